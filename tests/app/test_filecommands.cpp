// The main window's file and archive commands offscreen, in-process with the real library: the
// parameter-file requests of the File menu, archive images routed by their type code, the go-to-time
// load with its progress dialog, and the known-ranges window's lock and multiple-range selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "archivewindow.h"
#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "iadf4350.h"
#include "icalcmultifft.h"
#include "icontrolbits.h"
#include "iknownfreqdetect.h"
#include "imultiadf4350.h"
#include "isimplegraphic.h"
#include "knownfreqrangeswindow.h"
#include "multirangesgraphicbase.h"
#include "optionswindow.h"
#include "parameters.h"
#include "programstart.h"
#include "progressdialog.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "settingsfilereader.h"
#include "veltrano.h"
#include "waterfallgraphicbase.h"

namespace
{
class CTestWindow : public Veltrano
{
public:
    CTestWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

// Scripted answers that also keep the widget each message box was raised for, so that a test can
// tell which view refused an archive image.
class CParentRecordingPrompt : public CScriptedPrompt
{
public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        parents.push_back(parent);
        return CScriptedPrompt::Message(parent, icon, title, text, buttons, defaultButton);
    }

    std::vector<QWidget*> parents;
};

const QString kFolderKey = QStringLiteral("Parameters/Folder");
const QString kLoadFileKey = QStringLiteral("Parameters/LoadFile");
const QString kSaveFileKey = QStringLiteral("Parameters/SaveFile");
const QString kKnownAnalysisKey = QStringLiteral("KnownFreqRanges/Analysis");

class FileCommandsTest : public testing::Test
{
protected:
    static void SetUpProcessState() { LoadProgramStartState(); }

    void SetUp() override
    {
        SetUpProcessState();
        g_DeviceThread.SetDemoMode(false);
        // A request left from another test would replace the settings file at its next save.
        ClearPlainKeys();
        window = std::make_unique<CTestWindow>();
    }

    void TearDown() override
    {
        window.reset();
        ClearPlainKeys();
        g_DeviceThread.SetDemoMode(false);
    }

    static void ClearPlainKeys()
    {
        QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        for (const QString& key : {kFolderKey, kLoadFileKey, kSaveFileKey, kKnownAnalysisKey})
            settings.remove(key);
        settings.sync();
    }

    static void SetPlain(const QString& key, const QVariant& value)
    {
        QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }

    // The stored value, or "<unset>" for a key that is not there.
    static QString Plain(const QString& key)
    {
        const QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        return settings.contains(key) ? settings.value(key).toString() : QStringLiteral("<unset>");
    }

    template <typename T>
    T* Child(const char* name) const
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }

    // The pane button of each row group that is checked, "" when none is.
    std::string CheckedOf(std::initializer_list<const char*> names) const
    {
        std::string checked;
        for (const char* name : names)
            if (Button(name)->isChecked())
                checked += name;
        return checked;
    }
    std::string RangeMode() const
    {
        return CheckedOf({"m_pRangeSpectrumButton", "m_pRangeWaterfallButton", "m_pRangeOscButton"});
    }
    std::string DdcMode() const
    {
        return CheckedOf({"m_pDdcSpectrumButton", "m_pDdcWaterfallButton", "m_pDdcOscButton"});
    }
    std::string DemodMode() const
    {
        return CheckedOf({"m_pDemodSpectrumButton", "m_pDemodWaterfallButton", "m_pDemodOscButton"});
    }

    static CProgressDialog* ProgressDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CProgressDialog*>(widget))
                return dialog;
        return nullptr;
    }

    CQWaterfallGraphicBase* RangeWaterfall() const
    {
        return dynamic_cast<CQWaterfallGraphicBase*>(
            window->ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Waterfall")));
    }

    std::unique_ptr<CTestWindow> window;
};

TEST_F(FileCommandsTest, LoadParametersAsksInTheRememberedFolderAndOnlyRequestsTheFile)
{
    // The documents folder when it is there, else the home folder: a missing folder would be taken for
    // a file name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposedFirst = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QTemporaryDir params;
    ASSERT_TRUE(params.isValid());
    const QString stored = params.path() + QStringLiteral("/");
    const struct
    {
        const char*
            folder;  // "Parameters/Folder" beforehand ("<params>" the existing folder); nullptr: not stored
        const char* chosen;  // "" cancels the dialog
    } cases[] = {
        {nullptr, ""},
        {"<params>", ""},
        {"<params>", "/srv/params/night.ini"},
        {nullptr, "/home/op/day shift.ini"},
        {"/srv/params/", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.folder ? c.folder : "<no folder>") << " -> \"" << c.chosen << "\"");
        ClearPlainKeys();
        const QString folder = c.folder == nullptr                     ? QString()
                               : QLatin1String(c.folder) == "<params>" ? stored
                                                                       : QString::fromLatin1(c.folder);
        if (c.folder)
            SetPlain(kFolderKey, folder);
        const QString chosen = QString::fromLatin1(c.chosen);

        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(chosen, QStringLiteral("Load Parameters"));
        if (!chosen.isEmpty())
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Restart this Program to apply!!!"));
        window->OnFileLoadParamMenu();

        ASSERT_EQ(prompt.Asked().size(), chosen.isEmpty() ? 1u : 2u);
        const CScriptedPrompt::Record& dialog = prompt.Asked()[0];
        EXPECT_EQ(dialog.title, QStringLiteral("Load Parameters"));
        EXPECT_EQ(dialog.text, QStringLiteral("Parameter files (*.ini)"));
        EXPECT_EQ(dialog.initial, QFileInfo(folder).isDir() ? folder : proposedFirst);
        if (!chosen.isEmpty())
        {
            EXPECT_EQ(prompt.Asked()[1].icon, QMessageBox::Information);
            EXPECT_EQ(prompt.Asked()[1].title, QCoreApplication::applicationName());
        }
        // The file takes over at the next start; the remembered folder is the save command's.
        EXPECT_EQ(Plain(kLoadFileKey), chosen.isEmpty() ? QStringLiteral("<unset>") : chosen);
        EXPECT_EQ(Plain(kFolderKey), c.folder ? folder : QStringLiteral("<unset>"));
        EXPECT_EQ(Plain(kSaveFileKey), QStringLiteral("<unset>"));
    }
}

TEST_F(FileCommandsTest, SaveParametersRequestsTheCopyOnlyForANameWithAFolder)
{
    QTemporaryDir params;
    ASSERT_TRUE(params.isValid());
    const QString startFolder = params.path() + QStringLiteral("/");
    const QString pendingLoad = QStringLiteral("/srv/params/pending-load.ini");
    const QString pendingSave = QStringLiteral("/srv/params/pending-save.ini");
    const struct
    {
        const char* chosen;
        const char* folder;  // nullptr: nothing may change
    } cases[] = {
        {"", nullptr},
        {"night.ini", nullptr},
        {"/home/op/shift_a/night.ini", "/home/op/shift_a/"},
        {"/night.ini", "/"},
        // Typed without its suffix: the copy is requested under the filter's.
        {"/home/op/shift_a/night", "/home/op/shift_a/"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.chosen + "\"");
        SetPlain(kFolderKey, startFolder);
        SetPlain(kLoadFileKey, pendingLoad);
        SetPlain(kSaveFileKey, pendingSave);
        const QString chosen = QString::fromLatin1(c.chosen);

        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(chosen, QStringLiteral("Save Parameters As"));
        if (c.folder)
            prompt.Answer(QMessageBox::Ok,
                          QStringLiteral("Close this Program to save current parameters into a file!!!"));
        window->OnFileSaveParamMenu();

        ASSERT_EQ(prompt.Asked().size(), c.folder ? 2u : 1u);
        EXPECT_EQ(prompt.Asked()[0].title, QStringLiteral("Save Parameters As"));
        EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Parameter files (*.ini)"));
        EXPECT_EQ(prompt.Asked()[0].initial, startFolder);
        if (c.folder)
        {
            EXPECT_EQ(prompt.Asked()[1].icon, QMessageBox::Information);
            EXPECT_EQ(prompt.Asked()[1].title, QCoreApplication::applicationName());
            EXPECT_EQ(Plain(kFolderKey), QString::fromLatin1(c.folder));
            // A pending load would replace the settings before they are copied: it is withdrawn.
            EXPECT_EQ(Plain(kLoadFileKey), QString());
            EXPECT_EQ(Plain(kSaveFileKey), chosen.endsWith(QLatin1String(".ini")) ? chosen : chosen + ".ini");
        }
        else
        {
            EXPECT_EQ(Plain(kFolderKey), startFolder);
            EXPECT_EQ(Plain(kLoadFileKey), pendingLoad);
            EXPECT_EQ(Plain(kSaveFileKey), pendingSave);
        }
    }
}

TEST_F(FileCommandsTest, SaveParametersOnAFreshHomeProposesAFolderThatIsThere)
{
    // A fresh home has no documents folder: the dialog must start in a folder that exists, or an
    // immediate Save would write a file named after the missing folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    ClearPlainKeys();
    CScriptedPrompt prompt;
    prompt.AnswerSaveFile(QString(), QStringLiteral("Save Parameters As"));
    window->OnFileSaveParamMenu();
    qputenv("HOME", previousHome);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    const QString proposed = prompt.Asked()[0].initial;
    EXPECT_TRUE(QFileInfo(proposed).isDir()) << proposed.toStdString();
    EXPECT_EQ(proposed, home.path());
}

TEST_F(FileCommandsTest, DefaultParametersWhileALoadIsPendingLeavesTheParameterFileWholeAndLoadsIt)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString parameterFile = temp.path() + QStringLiteral("/P.ini");
    const auto readBytes = [](const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Ends the session as the process does: the window goes, then the settings document is saved.
    const auto exitProgram = [this]
    {
        window.reset();
        EXPECT_TRUE(g_Parameters.Save());
    };

    // Session 1: File > "Save Parameters" to P.ini, then exit.
    g_Parameters.SetString(QStringLiteral("SavedSession"), QStringLiteral("Marker"), QStringLiteral("P"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(parameterFile, QStringLiteral("Save Parameters As"));
        prompt.Answer(QMessageBox::Ok,
                      QStringLiteral("Close this Program to save current parameters into a file!!!"));
        window->OnFileSaveParamMenu();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    exitProgram();
    const QByteArray saved = readBytes(parameterFile);
    ASSERT_TRUE(CSettingsFileReader::Read(saved).document.toByteArray().contains("SavedSession"))
        << "the copy holds the session's settings";

    // Session 2: "Load Parameters" > P.ini, then "Default Parameters" > Yes, then exit.
    window = std::make_unique<CTestWindow>();
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(parameterFile, QStringLiteral("Load Parameters"));
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Restart this Program to apply!!!"));
        window->OnFileLoadParamMenu();
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("Do you want to reset all settings to default values?"));
        window->OnFileDefParamMenu();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    EXPECT_FALSE(g_Parameters.HasSection(QStringLiteral("SavedSession")))
        << "the session runs on the defaults";
    exitProgram();
    EXPECT_EQ(readBytes(parameterFile), saved) << "the parameter file must survive";

    // Session 3 starts on the parameter file that was asked for.
    window = std::make_unique<CTestWindow>();
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("SavedSession"), QStringLiteral("Marker"), QString()),
              QStringLiteral("P"));
    EXPECT_EQ(Plain(kLoadFileKey), QString());
    EXPECT_EQ(Plain(kSaveFileKey), QString());
    exitProgram();
    EXPECT_EQ(readBytes(parameterFile), saved);
    window = std::make_unique<CTestWindow>();
}

TEST_F(FileCommandsTest, DefaultParametersPutsTheListTheDeviceAndTheSettingsOnTheDefaultBandAndTuning)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const QString prefix = g_DeviceThread.GetChannelPrefix();
    QComboBox* bands = window->ui.m_pDdcBandwidthCombo;
    window->OnDeviceBandwidthChanged(5);
    window->OnChangeDdcFreq(433.92);
    window->ui.m_pDemodModeCombo->setCurrentIndex(0);
    ASSERT_EQ(bits->GetBandwidthIndex(), 5);
    ASSERT_DOUBLE_EQ(bits->GetTuneFreq(), 433.92e6);

    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to reset all settings to default values?"));
    window->OnFileDefParamMenu();
    EXPECT_EQ(prompt.Pending(), 0u);

    const int band = g_Parameters.GetInt(QStringLiteral("Device"), prefix + QStringLiteral("Bandwidth"), -1);
    const double freqMHz =
        g_Parameters.GetDouble(QStringLiteral("Device"), prefix + QStringLiteral("DdcFreq"), -1.0);
    EXPECT_EQ(band, 0) << "the defaults' band";
    EXPECT_DOUBLE_EQ(freqMHz, 100.0) << "the defaults' tuning";
    EXPECT_EQ(bits->GetBandwidthIndex(), band);
    EXPECT_EQ(bands->currentIndex(), band);
    EXPECT_EQ(bands->currentText(), QString::fromStdWString(bits->GetDdcBand(band).Name));
    EXPECT_DOUBLE_EQ(bits->GetTuneFreq(), freqMHz * 1e6);
    EXPECT_EQ(window->ui.m_pDemodModeCombo->currentIndex(),
              g_Parameters.GetInt(QStringLiteral("Device"), QStringLiteral("Demodulation"), -1));
}

TEST_F(FileCommandsTest, ArchiveImageGoesToTheViewAndPaneItsTypeCodeNames)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The folder's own "_" must not be read as the file's: "mwd/..." would name the demodulator's
    // waterfall.
    const QString folder = temp.path() + QStringLiteral("/shots_mwd/");
    ASSERT_TRUE(QDir().mkpath(folder));

    // Real archive images, written the way the views file them: a pane file whose tag is the type
    // code ("rsd": range view, spectrum data).
    {
        Ui::VeltranoClass& ui = window->ui;
        const struct
        {
            CViewBase* view;
            const char* pane;
            const char* file;
            const char* tag;
        } images[] = {
            {ui.m_pRangeGraphView, "Spec", "20260102030405006_rsd.img", "rsd"},
            // The second image of one second, as the pulse log names it.
            {ui.m_pRangeGraphView, "Spec", "20260102030405006_rsd_2.img", "rsd"},
            {ui.m_pDdcGraphView, "Waterfall", "20260102030405007_dwd.img", "dwd"},
            {ui.m_pDemodGraphView, "Waterfall", "20260102030405008_mwd.img", "mwd"},
        };
        for (const auto& image : images)
        {
            const QString path = folder + QString::fromLatin1(image.file);
            image.view->SavePaneData(path, QString::fromLatin1(image.tag),
                                     image.view->GetGraphic(QString::fromLatin1(image.pane)), 0);
            ASSERT_TRUE(QFileInfo::exists(path)) << image.file;
        }
    }

    enum
    {
        None = -1,
        Range = 0,
        Ddc = 1,
        Demod = 2
    };
    const char* const spectrum[] = {"m_pRangeSpectrumButton", "m_pDdcSpectrumButton",
                                    "m_pDemodSpectrumButton"};
    const char* const waterfall[] = {"m_pRangeWaterfallButton", "m_pDdcWaterfallButton",
                                     "m_pDemodWaterfallButton"};
    const struct
    {
        const char* name;    // in the folder above unless it is empty or has a "/" of its own
        int view;            // the view handed the image
        bool loads;          // a real image of that code: shown; otherwise the view refuses it
        const char* paneTo;  // the pane button pressed for it, nullptr: the view's mode stays
    } cases[] = {
        {"20260102030405006_rsd.img", Range, true, spectrum[Range]},
        {"20260102030405006_rsd_2.img", Range, true, spectrum[Range]},
        {"20260102030405007_dwd.img", Ddc, true, waterfall[Ddc]},
        {"20260102030405008_mwd.img", Demod, true, waterfall[Demod]},
        // Two-letter codes choose the view and pane as well; no pane file carries so short a tag.
        {"n_rs.img", Range, false, spectrum[Range]},
        {"n_dw.img", Ddc, false, waterfall[Ddc]},
        {"n_r.img", Range, false, nullptr},
        {"n_mx.img", Demod, false, nullptr},
        // Nothing: another first letter, the code after the first "_", no code at all.
        {"n_xs.img", None, false, nullptr},
        {"a_b_mo.img", None, false, nullptr},
        {"x.img", None, false, nullptr},
        {"", None, false, nullptr},
        {"_", None, false, nullptr},
        {"a_", None, false, nullptr},
        {"_.img", None, false, nullptr},
    };
    // On the defaults a waterfall button shows the spectrum above the waterfall; with
    // "WaterfallSpectrum" = 0 the waterfall alone. Either way the image fills the pane of its kind.
    for (const bool spectrumAbove : {true, false})
        for (const auto& c : cases)
        {
            const QString name = QString::fromLatin1(c.name);
            const QString path = name.isEmpty() || name.contains(QLatin1Char('/')) ? name : folder + name;
            SCOPED_TRACE(path.toStdString() + (spectrumAbove ? " (defaults)" : " (waterfall alone)"));
            window = std::make_unique<CTestWindow>();
            // Only in memory: the next window reads the stored document again.
            if (!spectrumAbove)
                for (const char* options : {"RangeOptions", "DdcOptions", "DemodOptions"})
                    g_Parameters.SetInt(QString::fromLatin1(options), QStringLiteral("WaterfallSpectrum"), 0);
            Ui::VeltranoClass& ui = window->ui;
            CViewBase* const views[] = {ui.m_pRangeGraphView, ui.m_pDdcGraphView, ui.m_pDemodGraphView};
            // Every view starts on a pane that no image of the table names.
            window->OnRangeOscButton();
            window->OnDdcOscButton();
            window->OnDemodOscButton();
            ui.m_pDdcBandwidthCombo->setEnabled(true);
            std::string modes[] = {RangeMode(), DdcMode(), DemodMode()};
            if (c.view != None && c.paneTo)
                modes[c.view] = c.paneTo;

            CParentRecordingPrompt prompt;
            if (c.view != None && !c.loads)
                prompt.Answer(QMessageBox::Ok, QStringLiteral("Wrong file type!"));
            window->OnLoadImageFromArchive(path);

            EXPECT_EQ(RangeMode(), modes[Range]);
            EXPECT_EQ(DdcMode(), modes[Ddc]);
            EXPECT_EQ(DemodMode(), modes[Demod]);
            for (int v = Range; v <= Demod; ++v)
                EXPECT_EQ(views[v]->IsLoadedData(), c.loads && v == c.view) << "view " << v;
            if (c.view != None && !c.loads)
            {
                ASSERT_EQ(prompt.parents.size(), 1u);
                EXPECT_EQ(prompt.parents[0], views[c.view]);
            }
            // An image of the band receiver pins the band it was taken in.
            EXPECT_EQ(ui.m_pDdcBandwidthCombo->isEnabled(), c.view != Ddc && c.view != Demod);
        }
}

// With the known ranges shown side by side, a range image has no pane of its kind among the
// multi-range ones (they hold no payload): the single-range pane of its kind is shown for it, as its
// own button shows it, and takes the image; the view is marked as holding loaded data only then.
TEST_F(FileCommandsTest, ARangeImageShownBesideTheKnownRangesGoesToTheSingleRangePaneOfItsKind)
{
    CDeviceThread& dev = g_DeviceThread;
    IKnownFreqDetect* known = dev.m_pKnownFreq1;
    ASSERT_NE(known, nullptr);
    ASSERT_NE(dev.m_pMultiAdf, nullptr);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    CRangeView* range = window->ui.m_pRangeGraphView;

    // A spectrum image whose levels no live sweep has.
    auto* spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spec, nullptr);
    const std::vector<double> levels = {-91.0, -42.5, -77.25, -60.0};
    range->SetSpectrumData(levels);
    const QString spectrumImage = temp.filePath(QStringLiteral("20260102030405006_rsd.img"));
    const QString waterfallImage = temp.filePath(QStringLiteral("20260102030405007_rwd.img"));
    range->SavePaneData(spectrumImage, QStringLiteral("rsd"), range->GetGraphic(QStringLiteral("Spec")), 0);
    range->SavePaneData(waterfallImage, QStringLiteral("rwd"), range->GetGraphic(QStringLiteral("Waterfall")),
                        0);
    range->SetSpectrumData({});

    known->ClearRanges();
    for (const auto& row : {std::make_pair(L"GSM mobile", 880.0), std::make_pair(L"DCS mobile", 1710.0)})
    {
        KNOWN_FREQ_RANGE item;
        item.Name = row.first;
        item.StartFreq = row.second;
        item.EndFreq = row.second + 35.0;
        item.Averaging = 1;
        known->AddRange(item);
    }
    auto* rangesWindow = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(rangesWindow, nullptr);
    rangesWindow->FillTree();
    window->OnRangesButton();
    rangesWindow->OnMobileButton();
    ASSERT_GT(dev.m_pMultiAdf->GetRangeCount(), 0);

    const struct
    {
        const char* button;  // pressed before the image comes: the multi-range panes it shows
        int multiMode;
        const QString* image;
        int shownMode;  // the single-range pane (or pair) shown for the image
        const char* paneButton;
    } cases[] = {
        {"m_pRangeSpectrumButton", 4, &spectrumImage, 0, "m_pRangeSpectrumButton"},
        {"m_pRangeWaterfallButton", 6, &spectrumImage, 0, "m_pRangeSpectrumButton"},
        {"m_pRangeSpectrumButton", 4, &waterfallImage, 2, "m_pRangeWaterfallButton"},
        {"m_pRangeWaterfallButton", 6, &waterfallImage, 2, "m_pRangeWaterfallButton"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + " then " + c.image->toStdString());
        range->CloseLoadedData();
        Button(c.button)->click();
        ASSERT_EQ(range->GetPaneMode(), c.multiMode);
        ASSERT_FALSE(range->IsLoadedData());

        CScriptedPrompt prompt;  // any message box would fail the test: nothing is refused
        window->OnLoadImageFromArchive(*c.image);

        EXPECT_EQ(range->GetPaneMode(), c.shownMode);
        EXPECT_EQ(RangeMode(), c.paneButton);
        EXPECT_TRUE(range->IsLoadedData());
        if (c.image == &spectrumImage)
        {
            ASSERT_NE(spec->GetData(2), nullptr);
            EXPECT_EQ(*spec->GetData(2), levels) << "the image is drawn by the shown spectrum";
        }

        // Closed again, the image leaves the known ranges' panes as they were: a single-range pane
        // would draw each range's sweep in turn under one axis.
        window->OnCloseImages();
        EXPECT_EQ(range->GetPaneMode(), c.multiMode) << "after the image was closed";
        EXPECT_EQ(RangeMode(), c.button) << "after the image was closed";
        EXPECT_FALSE(range->IsLoadedData());
    }

    range->CloseLoadedData();
    window->OnRangesButton();
    known->ClearRanges();
    dev.m_pMultiAdf->ClearRanges();
}

TEST_F(FileCommandsTest, ClosingTheArchiveFreesTheBandABandImageHeld)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    Ui::VeltranoClass& ui = window->ui;
    CViewBase* ddc = ui.m_pDdcGraphView;
    const QString image = temp.filePath(QStringLiteral("20260102030405007_dwd.img"));
    ddc->SavePaneData(image, QStringLiteral("dwd"), ddc->GetGraphic(QStringLiteral("Waterfall")), 0);
    ASSERT_TRUE(QFileInfo::exists(image));
    auto* archive = window->findChild<CArchiveWindow*>();
    ASSERT_NE(archive, nullptr);
    archive->show();
    ASSERT_TRUE(archive->isVisible());

    // "View Image..." of a band image: shown, and the band it was taken in is held.
    window->OnLoadImageFromArchive(image);
    ASSERT_TRUE(ddc->IsLoadedData());
    ASSERT_FALSE(ui.m_pDdcBandwidthCombo->isEnabled());

    archive->hide();
    EXPECT_FALSE(ddc->IsLoadedData());
    EXPECT_TRUE(ui.m_pDdcBandwidthCombo->isEnabled()) << "a band can be chosen again";
}

TEST_F(FileCommandsTest, GoToTimeShowsTheProgressAndTheLoadsEndFlipsThePausesAndMovesTheWaterfall)
{
    Ui::VeltranoClass& ui = window->ui;
    CRangeView* range = ui.m_pRangeGraphView;
    CProgressDialog* dialog = ProgressDialog();
    ASSERT_NE(dialog, nullptr);
    CViewBase* const views[] = {ui.m_pRangeGraphView, ui.m_pDdcGraphView, ui.m_pDemodGraphView};

    const qint64 timeS = 1767225600;  // the archive entry's time, s since 1970
    const std::vector<double> line(64, -90.0);
    const auto pushLines = [&](CViewBase* view, qint64 fromMs, int count)
    {
        for (int k = 0; k < count; ++k)
            view->AddWaterfallLineAt(fromMs + 200 * k, line);
    };

    // A previous load's lines are dropped when the next one starts.
    window->OnRangeWaterfallButton();
    for (CViewBase* view : views)
        pushLines(view, (timeS - 100) * 1000, 5);
    ASSERT_GT(RangeWaterfall()->GetRangeEnd(), 0);

    window->OnRangeSpectrumButton();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_EQ(ui.m_pDdcGraphView->GetPauseState(), 0);
    window->OnGotoTime(0, static_cast<time_t>(timeS), 433.92, QStringLiteral("/nonexistent/recording.sig"));

    EXPECT_TRUE(Button("m_pRangeWaterfallButton")->isChecked());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ui.m_pLabel->text(), QStringLiteral("Loading data"));
    EXPECT_EQ(range->GetInfoText(), QStringLiteral("Loaded data"));
    for (CViewBase* view : views)
    {
        auto* waterfall =
            dynamic_cast<CQWaterfallGraphicBase*>(view->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_NE(waterfall, nullptr);
        EXPECT_EQ(waterfall->GetRangeEnd(), 0) << view->objectName().toStdString();
    }

    // Below 100 the bar moves and nothing else; the loader's own 100 has not been delivered yet.
    window->OnProgress(40);
    EXPECT_EQ(dialog->ui.m_pProgressBar->value(), 40);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(range->GetPauseState(), 0);
    EXPECT_FALSE(Button("m_pRangePauseButton")->isChecked());
    EXPECT_EQ(ui.m_pDdcGraphView->GetPauseState(), 0);
    EXPECT_FALSE(Button("m_pDdcPauseButton")->isChecked());

    // A recording that cannot be opened ends the load at once with 100.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(dialog->ui.m_pProgressBar->value(), 100);
    EXPECT_EQ(range->GetPauseState(), 1);
    EXPECT_TRUE(Button("m_pRangePauseButton")->isChecked());
    EXPECT_EQ(ui.m_pDdcGraphView->GetPauseState(), 1);
    EXPECT_EQ(ui.m_pDemodGraphView->GetPauseState(), 1);
    EXPECT_TRUE(Button("m_pDdcPauseButton")->isChecked());
    EXPECT_TRUE(Button("m_pDemodPauseButton")->isChecked());

    // With lines around the asked time, 100 moves the waterfall's end to it and flips both pauses
    // back; 99 leaves everything where it was.
    window->OnRangePauseButton();
    ASSERT_EQ(range->GetPauseState(), 0);
    pushLines(range, timeS * 1000 - 400, 5);
    const qint64 newest = RangeWaterfall()->GetWindowEnd();
    ASSERT_GT(newest, timeS * 1000);
    ASSERT_LT(RangeWaterfall()->GetWindowStart(), timeS * 1000);
    dialog->show();

    window->OnProgress(99);
    EXPECT_EQ(RangeWaterfall()->GetWindowEnd(), newest);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(range->GetPauseState(), 0);
    EXPECT_EQ(ui.m_pDdcGraphView->GetPauseState(), 1);

    window->OnProgress(100);
    EXPECT_EQ(RangeWaterfall()->GetWindowEnd(), timeS * 1000);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(range->GetPauseState(), 1);
    EXPECT_TRUE(Button("m_pRangePauseButton")->isChecked());
    EXPECT_EQ(ui.m_pDdcGraphView->GetPauseState(), 0);
    EXPECT_EQ(ui.m_pDemodGraphView->GetPauseState(), 0);
    EXPECT_FALSE(Button("m_pDdcPauseButton")->isChecked());
    EXPECT_FALSE(Button("m_pDemodPauseButton")->isChecked());
}

TEST_F(FileCommandsTest, KnownRangesWindowLocksTheSweepCommandsAndShowsTheSelectedRangesSideBySide)
{
    CDeviceThread& dev = g_DeviceThread;
    IKnownFreqDetect* known = dev.m_pKnownFreq1;
    ASSERT_NE(known, nullptr);
    ASSERT_NE(dev.m_pAdf, nullptr);
    ASSERT_NE(dev.m_pMultiAdf, nullptr);
    ASSERT_TRUE(dev.m_pAdf->IsEnabled());

    // The "mobile" rows are 0, 2 and 3: the first neither starts lowest nor ends highest.
    const struct
    {
        const wchar_t* name;
        double start, end;
        int averaging;
    } table[] = {
        {L"DCS mobile", 1710.0, 1785.0, 1},
        {L"GSM base", 925.0, 960.0, 2},
        {L"IMT mobile", 2500.0, 2570.0, 3},
        {L"GSM mobile", 880.0, 915.0, 4},
    };
    known->ClearRanges();
    for (const auto& row : table)
    {
        KNOWN_FREQ_RANGE range;
        range.Name = row.name;
        range.StartFreq = row.start;
        range.EndFreq = row.end;
        range.Averaging = row.averaging;
        known->AddRange(range);
    }
    auto* rangesWindow = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(rangesWindow, nullptr);
    rangesWindow->FillTree();
    auto* options = window->findChild<COptionsWindow*>();
    ASSERT_NE(options, nullptr);
    options->SetRangeAveragingEnabled(true);
    auto* averaging = Child<QComboBox>("m_pRangeSpecAverCombo");
    CRangeView* range = window->ui.m_pRangeGraphView;

    const char* const locked[] = {"m_pMemoryButton",     "m_pAnalysisButton",  "m_pArchiveButton",
                                  "m_pMonitoringButton", "m_pTemplatesButton", "m_pRange1Button",
                                  "m_pRange2Button",     "m_pRangeOscButton",  "m_pPulseButton"};
    for (const char* name : locked)
        ASSERT_TRUE(Button(name)->isEnabled()) << name;

    window->OnRangesButton();
    ASSERT_TRUE(rangesWindow->isVisible());
    for (const char* name : locked)
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_FALSE(averaging->isEnabled());

    const struct
    {
        int modeBefore, modeAfter;
        bool analysis;  // "KnownFreqRanges/Analysis"
    } modes[] = {{0, 4, true}, {1, 5, false}, {2, 6, true}, {3, 3, false}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(testing::Message() << "pane mode " << m.modeBefore);
        SetPlain(kKnownAnalysisKey, m.analysis);
        dev.m_pAdf->SetScanRange(100.0, 200.0);
        dev.m_pMultiAdf->SetEnabled(false);
        range->SetPaneMode(m.modeBefore);

        rangesWindow->OnMobileButton();

        EXPECT_EQ(known->GetSelectedRanges(), (std::vector<int>{0, 2, 3}));
        EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStartFreq(), 880.0);
        EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStopFreq(), 2570.0);
        EXPECT_TRUE(dev.m_pMultiAdf->IsEnabled());
        EXPECT_EQ(dev.m_pMultiAdf->IsSelected(), m.analysis);
        EXPECT_EQ(dev.m_pMultiAdf->GetRangeCount(), 3);
        EXPECT_EQ(range->GetPaneMode(), m.modeAfter);
        // Each selection replaces the previous one, in the window's order, in both multi-range panes.
        for (const char* paneName : {"MultiSpec", "MultiWaterfall"})
        {
            auto* pane =
                dynamic_cast<CQMultiRangesGraphicBase*>(range->GetGraphic(QString::fromLatin1(paneName)));
            ASSERT_NE(pane, nullptr) << paneName;
            ASSERT_EQ(pane->GetRangeCount(), 3) << paneName;
            int k = 0;
            for (int row : {0, 2, 3})
            {
                const GraphicRange& shown = pane->GetRange(k++);
                EXPECT_EQ(shown.name, QString::fromWCharArray(table[row].name)) << paneName;
                EXPECT_DOUBLE_EQ(shown.from, table[row].start) << paneName;
                EXPECT_DOUBLE_EQ(shown.to, table[row].end) << paneName;
            }
        }
    }

    // Without the synthesizer the sweep is left alone; the view still shows the ranges.
    range->SetPaneMode(0);
    dev.m_pAdf->SetScanRange(100.0, 200.0);
    dev.m_pMultiAdf->SetEnabled(false);
    dev.m_pAdf->SetEnabled(false);
    rangesWindow->OnBaseButton();
    dev.m_pAdf->SetEnabled(true);
    EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStartFreq(), 100.0);
    EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStopFreq(), 200.0);
    EXPECT_FALSE(dev.m_pMultiAdf->IsEnabled());
    EXPECT_EQ(range->GetPaneMode(), 4);
    EXPECT_EQ(known->GetSelectedRanges(), (std::vector<int>{1}));

    rangesWindow->OnMobileButton();
    ASSERT_TRUE(dev.m_pMultiAdf->IsEnabled());
    window->OnRangesButton();
    ASSERT_FALSE(rangesWindow->isVisible());
    for (const char* name : locked)
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    EXPECT_TRUE(averaging->isEnabled());
    EXPECT_FALSE(dev.m_pMultiAdf->IsEnabled());
    EXPECT_EQ(range->GetPaneMode(), 0);

    known->ClearRanges();
    dev.m_pMultiAdf->ClearRanges();
}

// A selection whose engines and averaging would pass the multi-range scan's memory budget is refused
// before anything is made, with a message that names the budget; the scan in force goes on as it was
// (its ranges, the detector's selection, the sweep and both panes), and the window's check boxes show
// that scan again, not the rows refused. Forty-two ranges at the deepest averaging are within the
// budget; a hundred are not, and neither is the first row checked past it one at a time.
TEST_F(FileCommandsTest, ASelectionPastTheScanBudgetIsRefusedAndTheScanInForceStays)
{
    CDeviceThread& dev = g_DeviceThread;
    IKnownFreqDetect* known = dev.m_pKnownFreq1;
    ASSERT_NE(known, nullptr);
    ASSERT_TRUE(dev.m_pAdf->IsEnabled());
    constexpr int kDeepest = 6;  // "x64"
    constexpr int kBase = 42;
    constexpr int kMobile = 100;
    known->ClearRanges();
    for (int n = 0; n < kBase + kMobile; ++n)
    {
        KNOWN_FREQ_RANGE range;
        const bool base = n < kBase;
        range.Name =
            (QStringLiteral("R%1 ").arg(n) + (base ? QStringLiteral("base") : QStringLiteral("mobile")))
                .toStdWString();
        range.StartFreq = 1000.0 + 10.0 * n;
        range.EndFreq = range.StartFreq + 5.0;
        range.Averaging = kDeepest;
        known->AddRange(range);
    }
    auto* rangesWindow = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(rangesWindow, nullptr);
    rangesWindow->FillTree();
    window->OnRangesButton();
    ASSERT_TRUE(rangesWindow->isVisible());
    CRangeView* range = window->ui.m_pRangeGraphView;

    std::vector<int> baseRows;
    for (int n = 0; n < kBase; ++n)
        baseRows.push_back(n);
    QTreeWidget* tree = rangesWindow->Form().m_pTreeWidget;
    // The rows the window shows checked.
    auto checkedRows = [tree]
    {
        std::vector<int> rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
                rows.push_back(i);
        }
        return rows;
    };
    auto expectTheBaseScan = [&]
    {
        EXPECT_EQ(known->GetSelectedRanges(), baseRows);
        EXPECT_EQ(checkedRows(), baseRows);
        EXPECT_EQ(dev.m_pMultiAdf->GetRangeCount(), kBase);
        EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStartFreq(), 1000.0);
        EXPECT_DOUBLE_EQ(dev.m_pAdf->GetStopFreq(), 1000.0 + 10.0 * (kBase - 1) + 5.0);
        for (ICalcMultiFft* multi : {dev.m_pMultiRangeFft1, dev.m_pMultiRangeFft2})
        {
            EXPECT_EQ(multi->GetResult(kBase - 1).size(), 32768u);
            EXPECT_TRUE(multi->GetResult(kBase).empty());
        }
        for (const char* paneName : {"MultiSpec", "MultiWaterfall"})
        {
            auto* pane =
                dynamic_cast<CQMultiRangesGraphicBase*>(range->GetGraphic(QString::fromLatin1(paneName)));
            ASSERT_NE(pane, nullptr) << paneName;
            ASSERT_EQ(pane->GetRangeCount(), kBase) << paneName;
            EXPECT_EQ(pane->GetRange(kBase - 1).name, QStringLiteral("R%1 base").arg(kBase - 1)) << paneName;
        }
    };
    {
        CScriptedPrompt prompt;  // any message box would fail the test: nothing is refused
        rangesWindow->OnBaseButton();
    }
    expectTheBaseScan();

    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok,
                      QStringLiteral("more memory than the multi-range scan may take (%1 MB)")
                          .arg(CDeviceThread::kMultiRangeBudgetMB));
        rangesWindow->OnMobileButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].text,
                  QStringLiteral("The selected ranges need more memory than the multi-range scan may take "
                                 "(%1 MB). The previous selection stays in force.")
                      .arg(CDeviceThread::kMultiRangeBudgetMB));
    }
    expectTheBaseScan();

    // Checked one at a time, mobile rows join the scan until one would pass the budget: that one is
    // refused and shown unchecked again, and the rows in force stay checked, so the next click builds
    // on the scan in force, not on the row refused.
    std::vector<int> inForce = baseRows;
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("(%1 MB)").arg(CDeviceThread::kMultiRangeBudgetMB));
        for (int row = kBase; row < kBase + kMobile && prompt.Pending() > 0; ++row)
        {
            QTreeWidgetItem* item = tree->topLevelItem(row);
            item->setCheckState(0, Qt::Checked);
            rangesWindow->OnTreeItemClicked(item, 0);
            if (prompt.Pending() > 0)
                inForce.push_back(row);
        }
        ASSERT_EQ(prompt.Pending(), 0u) << "no row passed the budget";
    }
    ASSERT_GT(inForce.size(), baseRows.size());
    EXPECT_EQ(known->GetSelectedRanges(), inForce);
    EXPECT_EQ(dev.m_pMultiAdf->GetRangeCount(), static_cast<int>(inForce.size()));
    EXPECT_EQ(checkedRows(), inForce);

    window->OnRangesButton();
    known->ClearRanges();
    dev.m_pMultiAdf->ClearRanges();
    dev.SetMultipleRanges({});
}
}  // namespace
