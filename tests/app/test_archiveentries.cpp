// The whole path of an archive entry in demo mode, in-process with the real library: the band view's
// "Add to Archive..." opens the new-entry dialog, files the entry with its pane image in the archive
// folder and starts the sound recorder; the archive window then lists the entry and shows its image.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "analysiswindow.h"
#include "archiveentryfactory.h"
#include "archivewindow.h"
#include "ddcview.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "ianalysis.h"
#include "igraphic.h"
#include "isignalsarchive.h"
#include "isimplegraphic.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "privatecore.h"
#include "programstart.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "soundrecorderwindow.h"
#include "ui_analysiswindow.h"
#include "ui_archivewindow.h"
#include "ui_newsignalentrydialog.h"
#include "veltrano.h"

namespace
{
class CArchiveMainWindow : public Veltrano
{
public:
    CArchiveMainWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

QAction* FindAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(ArchiveEntryDemoTest, TheBandViewFilesAnEntryWithItsImageAndItsSound)
{
    LoadProgramStartState();
    QTemporaryDir dir;
    // The device loop sets the archive folder from the settings whenever it initialises, which may
    // come after the switch to demo mode: the settings name the test's folder too.
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), dir.path());
    auto window = std::make_unique<CArchiveMainWindow>();
    window->show();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to DEMO mode?"));
        window->OnFileDemoModeMenu();
    }
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    // The window's start may have put the default folder into the settings, and an initialisation of the
    // loop before the switch hands the stored folder to the archive on the GUI thread, later: the
    // settings name the test's folder again.
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), dir.path());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    archive->SetFolder(dir.path().toStdWString());
    // A band narrow enough for its sound to be recorded.
    window->OnDeviceBandwidthChanged(8);
    QTest::qWait(600);

    CDdcView* view = window->ui.m_pDdcGraphView;
    const QPoint point = view->GetGraphicAt(0)->GetPlotRect().center();
    QTest::mousePress(view, Qt::RightButton, {}, point);
    QTest::mouseRelease(view, Qt::RightButton, {}, point);
    std::unique_ptr<QMenu> menu(view->CreateContextMenu(point));
    ASSERT_TRUE(menu);
    QAction* add = FindAction(menu.get(), QStringLiteral("Add to Archive..."));
    ASSERT_NE(add, nullptr);

    std::vector<ARCHIVE_SIGNAL_ENTRY> before;
    archive->GetSignalsOfGroup(before, -1);
    const QString sound = dir.filePath(QStringLiteral("tone.rec"));
    {
        CScriptedPrompt prompt;
        prompt
            .RunDialog(
                [](QDialog& dialog)
                {
                    auto& form = static_cast<CNewSignalEntryDialog&>(dialog).Form();
                    EXPECT_EQ(form.m_pImageCombo->currentText(), QStringLiteral("IF"));
                    form.m_pGroupCombo->setCurrentIndex(1);
                    form.m_pCommentEdit->setText(QStringLiteral("demo tone"));
                    form.m_pImageCheck->setChecked(true);
                    form.m_pSoundRecordingBrowseButton->click();
                    form.buttonBox->button(QDialogButtonBox::Ok)->click();
                    return dialog.result();
                },
                QStringLiteral("Add Signal to Archive"))
            .AnswerSaveFile(sound, QStringLiteral("Save Recording As"));
        add->trigger();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    menu.reset();

    std::vector<ARCHIVE_SIGNAL_ENTRY> after;
    archive->GetSignalsOfGroup(after, -1);
    ASSERT_EQ(after.size(), before.size() + 1);
    const ARCHIVE_SIGNAL_ENTRY& entry = after.back();
    EXPECT_EQ(entry.GroupIndex, 1);
    EXPECT_EQ(entry.Comment, L"demo tone");
    EXPECT_EQ(entry.Source, 0);
    const QFileInfo image(QString::fromStdWString(entry.DdcImageFile));
    EXPECT_TRUE(image.isFile());
    EXPECT_EQ(image.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(image.fileName().endsWith(QStringLiteral("_dsd.img"))) << image.fileName().toStdString();
    EXPECT_EQ(QString::fromStdWString(entry.SoundRecordingFile), sound);

    auto* recorder = window->findChild<CSoundRecorderWindow*>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));
    EXPECT_TRUE(QFileInfo(sound).isFile());
    QTest::qWait(300);
    recorder->OnStopButton();

    // The archive window lists the entry in its group and sends its image to the band view.
    auto* archiveWindow = window->findChild<CArchiveWindow*>();
    ASSERT_NE(archiveWindow, nullptr);
    window->OnArchiveButton();
    ASSERT_TRUE(archiveWindow->isVisible());
    QTreeWidget* list = archiveWindow->Form().m_pContentTree;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == entry.Index)
            row = list->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("Legal Signals"));
    EXPECT_EQ(row->text(6), QStringLiteral("demo tone"));
    EXPECT_EQ(row->text(8), QStringLiteral("Yes"));
    EXPECT_EQ(row->text(11), QStringLiteral("Yes"));
    list->setCurrentItem(row);
    {
        CScriptedPrompt prompt;  // nothing is asked
        archiveWindow->OnViewImageButton();
    }
    EXPECT_TRUE(view->IsLoadedData());

    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}

// "Add to Archive..." of 204 selected analysis results: all are filed, the archive is written once and
// a save that fails is reported once, not once per signal.
TEST(ArchiveEntryDemoTest, ManySelectedResultsAreFiledAndSavedOnce)
{
    LoadProgramStartState();
    QTemporaryDir dir;
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), dir.path());
    // An archive of its own: neither entries nor an archive file of an earlier window.
    const QString archiveFile =
        QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/archive.xml");
    QFile::remove(archiveFile);
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    std::vector<ARCHIVE_SIGNAL_ENTRY> earlier;
    archive->GetSignalsOfGroup(earlier, -1);
    for (const ARCHIVE_SIGNAL_ENTRY& entry : earlier)
        archive->DeleteSignal(entry.Index);
    auto window = std::make_unique<CArchiveMainWindow>();
    g_DeviceThread.Stop();
    archive->SetFolder(dir.path().toStdWString());
    auto* analysis = window->findChild<CAnalysisWindow*>();
    ASSERT_NE(analysis, nullptr);

    // An analysis run on the range spectrum, whose results the test then writes, as a finished
    // analysis leaves them. The run starts only on a trace as long as the threshold fed before it.
    const std::vector<double> trace(64, -100.0);
    g_DeviceThread.m_pAnalysis->AddSpectrum(trace, 0);
    auto* spectrum =
        dynamic_cast<ISimpleGraphic*>(window->ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spectrum, nullptr);
    spectrum->SetData(1, trace);
    analysis->OnAnalyzeButton();
    constexpr int kCount = 204;
    std::vector<ANALYSIS_RESULT_ITEM>& results = g_DeviceThread.m_pAnalysis->GetResults();
    results.clear();
    for (int i = 0; i < kCount; ++i)
    {
        ANALYSIS_RESULT_ITEM item;
        item.startFreq = 100.0 + i;
        item.peakFreq = 100.25 + i;
        item.endFreq = 100.5 + i;
        item.level = -60.0;
        item.excess = 10.0;
        results.push_back(item);
    }
    analysis->m_dUpperLimit = 6000.0;
    analysis->FillTree();
    QTreeWidget* tree = analysis->Form().m_pTreeWidget;
    ASSERT_EQ(tree->topLevelItemCount(), kCount);
    tree->selectAll();

    // The archive file cannot be written: a folder stands where it goes.
    QFile::remove(archiveFile);
    ASSERT_TRUE(QDir().mkpath(archiveFile));

    std::vector<ARCHIVE_SIGNAL_ENTRY> before;
    archive->GetSignalsOfGroup(before, -1);
    QSignalSpy saves(window->ui.m_pRangeGraphView, &CViewBase::saveArchive);
    {
        CScriptedPrompt prompt;
        prompt
            .RunDialog(
                [](QDialog& dialog)
                {
                    static_cast<CNewSignalEntryDialog&>(dialog).Form().m_pCommentEdit->setText(
                        QStringLiteral("city scan"));
                    dialog.accept();
                    return dialog.result();
                },
                QStringLiteral("Add Signal to Archive"))
            .Answer(QMessageBox::Ok, QStringLiteral("Failed to save the archive!"));
        analysis->OnAddToArchive();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    EXPECT_EQ(saves.count(), 1);
    std::vector<ARCHIVE_SIGNAL_ENTRY> after;
    archive->GetSignalsOfGroup(after, -1);
    ASSERT_EQ(after.size(), before.size() + kCount);
    EXPECT_EQ(after.back().Comment, L"city scan");

    // Writable again: the next single add saves the whole archive, all 204 in it.
    ASSERT_TRUE(QDir(archiveFile).removeRecursively());
    tree->clearSelection();
    tree->topLevelItem(0)->setSelected(true);
    {
        CScriptedPrompt prompt;
        prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
        analysis->OnAddToArchive();
    }
    EXPECT_EQ(saves.count(), 2);
    QFile file(archiveFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_GE(file.readAll().count("city scan"), kCount);
    window.reset();
    results.clear();
}

// The archive window open on "All Signals" with one entry the operator selected; the range pane's "Add
// to Archive..." files two more. The window lists all three at once, counts them and writes them into
// its page, with the operator's row still selected.
TEST(ArchiveEntryDemoTest, EntriesFiledFromTheRangePaneAreListedInTheOpenArchiveWindow)
{
    LoadProgramStartState();
    QTemporaryDir dir;
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), dir.path());
    const QString archiveFile =
        QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/archive.xml");
    QFile::remove(archiveFile);
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    std::vector<ARCHIVE_SIGNAL_ENTRY> earlier;
    archive->GetSignalsOfGroup(earlier, -1);
    for (const ARCHIVE_SIGNAL_ENTRY& entry : earlier)
        archive->DeleteSignal(entry.Index);
    auto window = std::make_unique<CArchiveMainWindow>();
    g_DeviceThread.Stop();
    archive->SetFolder(dir.path().toStdWString());
    ARCHIVE_SIGNAL_ENTRY first;
    first.GroupIndex = 0;
    first.Comment = L"first";
    const int firstId = archive->AddSignal(first);
    window->show();

    auto* archiveWindow = window->findChild<CArchiveWindow*>();
    ASSERT_NE(archiveWindow, nullptr);
    window->OnArchiveButton();
    ASSERT_TRUE(archiveWindow->isVisible());
    QTreeWidget* groups = archiveWindow->Form().m_pGroupsTree;
    groups->setCurrentItem(groups->topLevelItem(0));
    archiveWindow->OnGroupsTreeClicked(groups->topLevelItem(0), 0);
    QTreeWidget* list = archiveWindow->Form().m_pContentTree;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(archiveWindow->Form().m_pCountLabel->text(), QStringLiteral("1 signals"));
    list->setCurrentItem(list->topLevelItem(0));

    CRangeView* view = window->ui.m_pRangeGraphView;
    const QPoint point = view->GetGraphic(QStringLiteral("Spec"))->GetPlotRect().center();
    QTest::mousePress(view, Qt::RightButton, {}, point);
    QTest::mouseRelease(view, Qt::RightButton, {}, point);
    CArchiveEntryFactory::SetQuestion(
        [](int, ARCHIVE_ENTRY_REQUEST* request)
        {
            request->nGroup = 1;
            request->strComment = QStringLiteral("filed from the range");
            return true;
        });
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<QMenu> menu(view->CreateContextMenu());
        ASSERT_TRUE(menu);
        QAction* add = FindAction(menu.get(), QStringLiteral("Add to Archive..."));
        ASSERT_NE(add, nullptr);
        CScriptedPrompt prompt;  // nothing is asked
        add->trigger();
    }
    CArchiveEntryFactory::SetQuestion({});

    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive->GetSignalsOfGroup(entries, -1);
    ASSERT_EQ(entries.size(), 3u);
    QFile file(archiveFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("filed from the range"), 2);
    EXPECT_EQ(archiveWindow->Form().m_pCountLabel->text().toStdString(), "3 signals");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(6), QStringLiteral("filed from the range"));
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().at(0)->data(0, Qt::UserRole).toInt(), firstId);
    const QString page = dir.filePath(QStringLiteral("archive.html"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(page, QStringLiteral("Save Archive As Web page"));
        archiveWindow->OnSaveButton();
    }
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll().count("<TR>"), 4);

    window.reset();
    g_DeviceThread.Stop();
}
}  // namespace

// An archive someone else kept, whose last entry id is the largest int: the range pane's "Add to
// Archive..." finds no id above it. The entry is refused and told as a refused entry is, its image
// goes, and the archive and its file keep what they held, which the next start reads.
TEST(ArchiveEntryDemoTest, AnEntryAfterTheLargestIdIsRefusedAndToldAndTheArchiveKept)
{
    LoadProgramStartState();
    QTemporaryDir dir;
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), dir.path());
    const QString archiveFile =
        QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/archive.xml");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archiveFile).absolutePath()));
    const QByteArray kept =
        "<SignalsArchive><SignalEntries><SignalEntry Index=\"2147483647\" GroupIndex=\"0\" "
        "Comment=\"kept elsewhere\"/></SignalEntries></SignalsArchive>";
    {
        QFile file(archiveFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(kept), kept.size());
    }
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    std::vector<ARCHIVE_SIGNAL_ENTRY> earlier;
    archive->GetSignalsOfGroup(earlier, -1);
    for (const ARCHIVE_SIGNAL_ENTRY& entry : earlier)
        archive->DeleteSignal(entry.Index);
    const auto ids = [](ISignalsArchive& from)
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        from.GetSignalsOfGroup(entries, -1);
        QStringList out;
        for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
            out << QString::number(entry.Index);
        return out.join(QLatin1Char(' ')).toStdString();
    };
    auto window = std::make_unique<CArchiveMainWindow>();
    g_DeviceThread.Stop();
    archive->SetFolder(dir.path().toStdWString());
    ASSERT_EQ(ids(*archive), "2147483647");
    window->show();

    CRangeView* view = window->ui.m_pRangeGraphView;
    const QPoint point = view->GetGraphic(QStringLiteral("Spec"))->GetPlotRect().center();
    QTest::mousePress(view, Qt::RightButton, {}, point);
    QTest::mouseRelease(view, Qt::RightButton, {}, point);
    CArchiveEntryFactory::SetQuestion(
        [](int, ARCHIVE_ENTRY_REQUEST* request)
        {
            request->nGroup = 1;
            request->strComment = QStringLiteral("no id left");
            request->bImage = true;
            return true;
        });
    QSignalSpy saves(view, &CViewBase::saveArchive);
    {
        std::unique_ptr<QMenu> menu(view->CreateContextMenu());
        ASSERT_TRUE(menu);
        QAction* add = FindAction(menu.get(), QStringLiteral("Add to Archive..."));
        ASSERT_NE(add, nullptr);
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to add an entry to the archive! "
                                                      "CSignalsArchive::AddSignal: non-unique id"));
        add->trigger();
        EXPECT_EQ(prompt.Pending(), 0u);
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
    }
    CArchiveEntryFactory::SetQuestion({});
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(ids(*archive), "2147483647");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty())
        << "an image of the refused entry was left";

    // The exit writes what the archive holds; the next start reads it whole.
    window.reset();
    g_DeviceThread.Stop();
    CPrivateCore next;
    CScriptedPrompt quiet;
    CArchiveWindow again(nullptr, next.Archive(), archiveFile);
    EXPECT_EQ(ids(*next.Archive()), "2147483647");
    EXPECT_EQ(next.Archive()->GetSignal(2147483647).Comment, L"kept elsewhere");
    archive->DeleteSignal(2147483647);
}
