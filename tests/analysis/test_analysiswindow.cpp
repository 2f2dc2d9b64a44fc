// The full-range analysis window over the library's result list: the rows it shows and their order,
// what the operator's actions write into the library's list and send on, the web-page report, the two
// dialogs it opens, and its form.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "analysislegenddialog.h"
#include "analysisoptionsdialog.h"
#include "analysiswindow.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "fftoptions.h"
#include "globals.h"
#include "htmlreport.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "programstart.h"
#include "recordinganalysis.h"
#include "scriptedprompt.h"
#include "spectrumgraphic.h"
#include "ui_analysislegenddialog.h"
#include "ui_analysisoptionsdialog.h"
#include "ui_newsignalentrydialog.h"

namespace
{
// Builds one result row as a finished analysis leaves it; the frequencies are in MHz, since the
// archive test expects them times 1e6 in Hertz. The level and excess take -50 and 6 when a case
// doesn't give them.
ANALYSIS_RESULT_ITEM Result(int status, double peak, double start, double end, double level = -50.0,
                            double excess = 6.0, const wchar_t* ident = L"")
{
    // The item starts default-built, so any field not set below keeps the type's own default.
    ANALYSIS_RESULT_ITEM item;
    item.status = status;
    item.peakFreq = peak;
    item.startFreq = start;
    item.endFreq = end;
    item.level = level;
    item.excess = excess;
    item.ident = ident;
    return item;
}

// Each test runs in its own process on a fresh settings document and a fresh library core; the
// results are written straight into the library's list, as a finished analysis leaves them.
class AnalysisWindowTest : public testing::Test
{
protected:
    // Reloads the program's start state before the window exists, so the window is built over a
    // fresh settings document and library core, and no earlier test's list or folder leaks in.
    void SetUp() override
    {
        LoadProgramStartState();
        m_window = std::make_unique<CAnalysisWindow>(nullptr);
        // The upper limit is set well above every frequency and harmonic the cases use; the
        // highest is 2400 MHz.
        m_window->m_dUpperLimit = 6000.0;
    }

    // Returns a reference to the library's own list, so assigning to it replaces what the window
    // reads on its next refill.
    static std::vector<ANALYSIS_RESULT_ITEM>& Library() { return g_DeviceThread.m_pAnalysis->GetResults(); }
    QTreeWidget* Tree() const { return m_window->Form().m_pTreeWidget; }
    // The list is replaced before FillTree runs, so the rows are rebuilt from the new results and
    // not from the old ones.
    void Show(const std::vector<ANALYSIS_RESULT_ITEM>& results)
    {
        Library() = results;
        m_window->FillTree();
    }
    // The library indexes of the rows, top to bottom.
    std::vector<int> RowIndexes() const
    {
        // Column 3 keeps the row's library index under Qt::UserRole; the tests identify rows by
        // it, whatever order the sort gives them.
        std::vector<int> indexes;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            indexes.push_back(Tree()->topLevelItem(i)->data(3, Qt::UserRole).toInt());
        return indexes;
    }
    // A linear search over the top-level rows; it returns nullptr when no row carries that index,
    // for example after a delete has hidden the row.
    QTreeWidgetItem* RowOf(int libraryIndex) const
    {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (Tree()->topLevelItem(i)->data(3, Qt::UserRole).toInt() == libraryIndex)
                return Tree()->topLevelItem(i);
        return nullptr;
    }
    // Makes these rows the selection, the first of them the current row.
    void Select(const std::vector<int>& libraryIndexes)
    {
        // Blocking the tree's signals keeps these selection changes from reaching the window's
        // slots. Each index must have a row, or RowOf returns nullptr and setSelected dereferences
        // it; the list must not be empty, because front() is read.
        const QSignalBlocker quiet(Tree());
        Tree()->clearSelection();
        // NoUpdate makes the first index current without touching the selection that the loop
        // builds next.
        Tree()->setCurrentItem(RowOf(libraryIndexes.front()), 0, QItemSelectionModel::NoUpdate);
        for (int index : libraryIndexes)
            RowOf(index)->setSelected(true);
    }
    // Flattens a menu to its entry texts, writing a separator as "-", so a whole menu can be
    // compared in one expectation.
    static QStringList MenuTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Owned here and rebuilt by each SetUp, so every test starts with a window that has never been
    // shown.
    std::unique_ptr<CAnalysisWindow> m_window;
};

// An analysis that runs, as the library does, only over a trace as long as its threshold, and then
// publishes the results it was given for that run.
class CScriptedAnalysis : public CRecordingAnalysis
{
public:
    // The threshold has the given length and holds -90 at every point; GetAverage hands it out,
    // and Start compares trace lengths against it.
    explicit CScriptedAnalysis(size_t thresholdLength) : m_threshold(thresholdLength, -90.0) {}

    // A trace whose length differs from the threshold's returns without publishing, so `published`
    // and `runs` stay as they were. A matching trace copies `nextRun` into `published` and counts
    // one run.
    void Start(const std::vector<double>& spectrum, const std::vector<ARCHIVE_SIGNAL_ENTRY>&, bool,
               const std::vector<double>&) override
    {
        if (spectrum.size() != m_threshold.size())
            return;
        published = nextRun;
        ++runs;
    }
    // Reports every run as finished at once, so a single poll always finds results ready.
    bool IsFinished() override { return true; }
    std::vector<ANALYSIS_RESULT_ITEM>& GetResults() override { return published; }
    const std::vector<double>& GetAverage(int*) override { return m_threshold; }

    // The list the window reads through GetResults; tests seed it to act as a previous run's
    // results.
    std::vector<ANALYSIS_RESULT_ITEM> published;
    // The results the next accepted Start publishes.
    std::vector<ANALYSIS_RESULT_ITEM> nextRun;
    // How many times Start accepted a trace.
    int runs = 0;

private:
    std::vector<double> m_threshold;
};

// Three signals in a library order that differs from every column's order.
std::vector<ANALYSIS_RESULT_ITEM> ThreeSignals()
{
    // The library order is 20, 100 and 3 MHz. Sorted by frequency it shows 2, 0, 1; by level (-70,
    // -40, -5) it shows 1, 0, 2; by excess (3.5, 12, 30) it shows 0, 2, 1. The statuses 0, 2 and 3
    // give the report's three colours.
    return {Result(0, 20.0, 19.0, 21.0, -40.0, 3.5, L"b"), Result(2, 100.0, 99.0, 101.0, -70.0, 30.0, L"c"),
            Result(3, 3.0, 2.5, 3.5, -5.0, 12.0, L"a")};
}
}  // namespace

// Checks the window's and both dialogs' forms: object names, widget classes, texts, fonts, sizes
// and tree settings.
TEST_F(AnalysisWindowTest, FormsCarryEveryObjectNameAndTheirSetUp)
{
    struct Named
    {
        const char* name;
        const char* className;
    };
    // Each named widget must be found under the window with exactly this class; a subclass would
    // fail the className comparison.
    const Named windowWidgets[] = {
        {"m_pAnalyzeButton", "QPushButton"}, {"m_pOptionsButton", "QPushButton"},
        {"m_pSaveButton", "QPushButton"},    {"m_pClearButton", "QPushButton"},
        {"m_pLegendButton", "QPushButton"},  {"m_pTreeWidget", "QTreeWidget"},
    };
    EXPECT_EQ(m_window->objectName(), QStringLiteral("AnalysisWindow"));
    // The window is a dock widget that floats and can dock nowhere.
    EXPECT_TRUE(m_window->isFloating());
    EXPECT_EQ(m_window->allowedAreas(), Qt::NoDockWidgetArea);
    for (const Named& w : windowWidgets)
    {
        // Searches by object name, so renaming a widget in the form breaks this lookup and every
        // Form() member that depends on it.
        const QWidget* found = m_window->findChild<QWidget*>(QLatin1String(w.name));
        ASSERT_NE(found, nullptr) << w.name;
        EXPECT_STREQ(found->metaObject()->className(), w.className);
        // Arial everywhere but on Clear.
        EXPECT_EQ(found->font().family() == QStringLiteral("Arial"),
                  QLatin1String(w.name) != "m_pClearButton")
            << w.name;
    }
    // The button captions are read in a fixed order and compared in one step.
    const QStringList texts = {
        m_window->Form().m_pAnalyzeButton->text(), m_window->Form().m_pOptionsButton->text(),
        m_window->Form().m_pSaveButton->text(), m_window->Form().m_pClearButton->text(),
        m_window->Form().m_pLegendButton->text()};
    EXPECT_EQ(texts, (QStringList{"Analyze", "Options...", "Save As HTML...", "Clear", "Legend..."}));

    const QTreeWidget* tree = Tree();
    // The rows are read-only, select whole rows and allow several rows at once; this is what
    // Select and the multi-row actions rely on.
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(tree->showDropIndicator());
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(tree->rootIsDecorated());
    EXPECT_FALSE(tree->itemsExpandable());
    EXPECT_FALSE(tree->expandsOnDoubleClick());
    EXPECT_TRUE(tree->isAnimated());
    EXPECT_TRUE(tree->isSortingEnabled());
    // A custom menu policy means the menu comes from the window's own CreateContextMenu, which the
    // later tests call directly.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(tree->styleSheet(),
              QStringLiteral("QTreeWidget { background: rgb(200,200,200); color: black }"));
    // There are four columns, and each one is checked below by its header text.
    ASSERT_EQ(tree->columnCount(), 4);
    const QTreeWidgetItem* header = tree->headerItem();
    EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
              (QStringList{"Frequency", "Level", "Excess", "Ident"}));
    // The last column stretches to the view's edge.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(tree->columnWidth(column), 100) << column;

    // The options dialog is built with argument 0, the same mode the window uses when it opens it
    // from its button.
    CAnalysisOptionsDialog options(0);
    EXPECT_EQ(options.objectName(), QStringLiteral("CAnalysisOptionsDialogClass"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Analysis Options"));
    EXPECT_EQ(options.size(), QSize(540, 202));
    const Named optionWidgets[] = {
        {"groupBox", "QGroupBox"},
        {"m_pSquelchRadio1", "QRadioButton"},
        {"m_pSquelchEdit1", "QLineEdit"},
        {"label_2", "QLabel"},
        {"m_pSquelchRadio2", "QRadioButton"},
        {"m_pSquelchEdit2", "QLineEdit"},
        {"label", "QLabel"},
        {"m_pAverEdit", "QLineEdit"},
        {"m_pHysteresisCheck", "QCheckBox"},
        {"m_pHysteresisEdit", "QLineEdit"},
        {"m_pDoMergeCheck", "QCheckBox"},
        {"m_pThresCheck", "QCheckBox"},
        {"m_pApplyButton", "QPushButton"},
    };
    for (const Named& w : optionWidgets)
    {
        const QWidget* found = options.findChild<QWidget*>(QLatin1String(w.name));
        ASSERT_NE(found, nullptr) << w.name;
        EXPECT_STREQ(found->metaObject()->className(), w.className);
        // Only the line edits are limited to 50 pixels wide.
        if (QLatin1String(w.className) == "QLineEdit")
        {
            EXPECT_EQ(found->maximumWidth(), 50) << w.name;
        }
    }
    EXPECT_EQ(options.Form().groupBox->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(options.Form().label->text(), QStringLiteral("dB, with coefficient of averaging"));

    // The legend explains the three row colours; its frames take their colours from style sheets,
    // which the dialog test checks.
    CAnalysisLegendDialog legend;
    EXPECT_EQ(legend.objectName(), QStringLiteral("CAnalysisLegendDialogClass"));
    EXPECT_EQ(legend.windowTitle(), QStringLiteral("Legend"));
    EXPECT_EQ(legend.size(), QSize(400, 133));
    // Each legend row pairs a frame with a label; the label texts are compared exactly as they are
    // shown.
    const struct
    {
        const char* frame;
        const char* label;
        const char* text;
    } rows[] = {
        {"m_pUnchangedFrame", "label", "- signals, which did not changed since last analysis"},
        {"m_pNewFrame", "label_2", "- signals, which did not present in the last analysis"},
        {"m_pDeleteFrame", "label_3", "- signals, which does not present int the new analysis"},
    };
    for (const auto& row : rows)
    {
        const auto* frame = legend.findChild<QFrame*>(QLatin1String(row.frame));
        ASSERT_NE(frame, nullptr) << row.frame;
        EXPECT_EQ(frame->width(), 26);
        EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
        EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
        const auto* label = legend.findChild<QLabel*>(QLatin1String(row.label));
        ASSERT_NE(label, nullptr) << row.label;
        EXPECT_EQ(label->text(), QLatin1String(row.text));
        EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
    }
    // The Close button is looked up by object name before Form() is used, so a missing button
    // fails here and does not crash.
    ASSERT_NE(legend.findChild<QPushButton*>(QStringLiteral("m_pCloseButton")), nullptr);
    EXPECT_EQ(legend.Form().m_pCloseButton->text(), QStringLiteral("Close"));
}

// Checks the numeric sorting of each column, and that FillTree resets the order to ascending.
TEST_F(AnalysisWindowTest, RowsSortByTheirNumbersAndARefillAlwaysAscends)
{
    // The initial fill sorts by frequency: 3 MHz (index 2), 20 MHz (index 0), 100 MHz (index 1).
    Show(ThreeSignals());
    // Frequency by value, not by text ("100.0 MHz" would come before "20.0 MHz").
    EXPECT_EQ(RowIndexes(), (std::vector<int>{2, 0, 1}));
    // Column 2 holds the excess as a number under UserRole, and that number is what the sort
    // compares; library index 1 has an excess of 30.
    EXPECT_DOUBLE_EQ(RowOf(1)->data(2, Qt::UserRole).toDouble(), 30.0);

    struct Case
    {
        int column;
        std::vector<int> ascending;
    };
    // Column 1 sorts by level (-70, -40, -5 give 1, 0, 2) and column 2 by excess (3.5, 12, 30 give
    // 0, 2, 1). Column 3 comes out in library order 0, 1, 2.
    const Case cases[] = {{1, {1, 0, 2}}, {2, {0, 2, 1}}, {3, {0, 1, 2}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        Tree()->sortByColumn(c.column, Qt::AscendingOrder);
        EXPECT_EQ(RowIndexes(), c.ascending);
        // The operator turns the column round; the next refill shows it ascending again.
        Tree()->sortByColumn(c.column, Qt::DescendingOrder);
        EXPECT_EQ(RowIndexes(), std::vector<int>(c.ascending.rbegin(), c.ascending.rend()));
        // The refill keeps the column the operator chose but sets its direction back to ascending.
        m_window->FillTree();
        EXPECT_EQ(RowIndexes(), c.ascending);
        EXPECT_EQ(Tree()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

// Checks that a delete asks first. A "No" leaves everything as it was; a "Yes" marks the selected
// results in place and sends the whole list on.
TEST_F(AnalysisWindowTest, DeletingAsksAndMarksTheResultsInTheLibrarysList)
{
    // Each pass calls Show again, so the "Yes" pass starts from the untouched list and not from
    // the "No" pass's leftovers.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes})
    {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        Show(ThreeSignals());
        // Selects library rows 0 and 2; row 1 stays unselected and must keep status 2.
        Select({0, 2});
        QSignalSpy finished(m_window.get(), &CAnalysisWindow::analysisFinished);
        {
            CScriptedPrompt prompt;
            // The prompt is scripted for this exact question text, so a changed wording fails the
            // test.
            prompt.Answer(answer, QStringLiteral("Do you really want to delete selected items?"));
            m_window->OnDeleteRecordMenu();
            ASSERT_EQ(prompt.Asked().size(), 1u);
            EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Question);
            EXPECT_EQ(prompt.Asked()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
        const bool yes = answer == QMessageBox::Yes;
        // A deleted result stays in the list with status 255, so the indexes held by the other
        // rows still point at the right entries.
        EXPECT_EQ(Library()[0].status, yes ? 255 : 0);
        EXPECT_EQ(Library()[1].status, 2);
        EXPECT_EQ(Library()[2].status, yes ? 255 : 3);
        // After "Yes" the marked rows leave the tree and only library row 1 remains; after "No"
        // all three stay, in frequency order.
        EXPECT_EQ(RowIndexes(), (yes ? std::vector<int>{1} : std::vector<int>{2, 0, 1}));
        ASSERT_EQ(finished.count(), yes ? 1 : 0);
        if (yes)
        {
            // The signal carries the full list of three, marked entries included, and not just the
            // rows that survive.
            const auto sent = finished.at(0).at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>();
            ASSERT_EQ(sent.size(), 3u);
            EXPECT_EQ(sent[0].status, 255);
            EXPECT_EQ(sent[2].status, 255);
        }
    }
}

// Checks when the context menu appears, and that its harmonic entries appear only when a single
// row is selected.
TEST_F(AnalysisWindowTest, TheContextMenuOffersHarmonicsForOneRowOnly)
{
    Show(ThreeSignals());
    Tree()->clearSelection();
    Tree()->setCurrentItem(nullptr);
    // With no current row, CreateContextMenu returns nullptr and builds no menu.
    EXPECT_EQ(std::unique_ptr<QMenu>(m_window->CreateContextMenu()), nullptr) << "no current row";

    Select({0});
    std::unique_ptr<QMenu> menu(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu.get()), (QStringList{"Add to Archive...", "Delete Record", "-",
                                                  "Goto 2nd Harmonic", "Goto 3rd Harmonic"}));
    QSignalSpy tune(m_window.get(), &CAnalysisWindow::freqChange);
    // Entry 2 is the separator, so entries 3 and 4 are the 2nd and 3rd harmonic.
    menu->actions().at(3)->trigger();
    menu->actions().at(4)->trigger();
    ASSERT_EQ(tune.count(), 2);
    // The current row is library row 0, at 20 MHz, so the harmonics are 2 × 20 = 40 and 3 × 20 =
    // 60 MHz. The signal's second argument is 0 in both cases.
    EXPECT_DOUBLE_EQ(tune.at(0).at(0).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(tune.at(1).at(0).toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(tune.at(0).at(1).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(tune.at(1).at(1).toDouble(), 0.0);

    // With three rows selected, the menu ends after Delete Record: no separator and no harmonics.
    Select({0, 1, 2});
    menu.reset(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu.get()), (QStringList{"Add to Archive...", "Delete Record"}));
}

// Checks that the archive dialog files one entry per selected row, in Hertz, and files nothing
// when cancelled.
TEST_F(AnalysisWindowTest, SelectedRowsGoToTheArchiveInHertz)
{
    Show(ThreeSignals());
    // Row 1 becomes current and then rows 1, 0 and 2 are selected, in that order.
    Select({1, 0, 2});
    QSignalSpy entries(m_window.get(), &CAnalysisWindow::addArchiveEntry);
    {
        CScriptedPrompt prompt;
        prompt.RunDialog([](QDialog&) { return int(QDialog::Rejected); },
                         QStringLiteral("Add Signal to Archive"));
        m_window->OnAddToArchive();
    }
    EXPECT_EQ(entries.count(), 0) << "a cancelled dialog files nothing";

    // The value -2 only fills the variable until the dialog's own group is read after accept, so
    // the check below compares against what the dialog chose.
    int group = -2;
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [&group](QDialog& dialog)
            {
                auto& entry = static_cast<CNewSignalEntryDialog&>(dialog);
                // Group and comment only: the image and recording choices are not offered.
                EXPECT_TRUE(entry.Form().m_pImageCheck->isHidden());
                EXPECT_EQ(dialog.parent(), nullptr);
                entry.Form().m_pCommentEdit->setText(QStringLiteral("seen at noon"));
                entry.accept();
                // The group is read after accept() because the dialog sets m_nGroup as it accepts.
                group = entry.m_nGroup;
                return dialog.result();
            },
            QStringLiteral("Add Signal to Archive"));
        m_window->OnAddToArchive();
    }
    ASSERT_EQ(entries.count(), 3);
    const std::vector<ANALYSIS_RESULT_ITEM> library = ThreeSignals();
    // The entries come in the order the rows were selected (1, 0, 2), not in the order the tree
    // shows them (2, 0, 1).
    const int order[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i)
    {
        const ANALYSIS_RESULT_ITEM& r = library[static_cast<size_t>(order[i])];
        const QList<QVariant>& e = entries.at(i);
        EXPECT_EQ(e.at(0).toInt(), group);
        EXPECT_EQ(e.at(1).toString(), QStringLiteral("seen at noon"));
        // Each frequency is multiplied by 1e6 from MHz; for row 1 the start of 99.0 becomes 99e6.
        EXPECT_DOUBLE_EQ(e.at(2).toDouble(), r.startFreq * 1e6);
        EXPECT_DOUBLE_EQ(e.at(3).toDouble(), r.endFreq * 1e6);
        EXPECT_DOUBLE_EQ(e.at(4).toDouble(), r.peakFreq * 1e6);
        EXPECT_DOUBLE_EQ(e.at(5).toDouble(), r.level);
        EXPECT_DOUBLE_EQ(e.at(6).toDouble(), r.excess);
        EXPECT_EQ(e.at(7).toInt(), 1);
        EXPECT_EQ(e.at(8).toInt(), -1);
    }
}

// A new analysis rebuilds the library's list at once; the rows wait for the next poll. Until then the
// rows past the new list's end stand for nothing.
TEST_F(AnalysisWindowTest, RowsOfALongerListActOnlyOnWhatTheListStillHolds)
{
    // Shows three rows, then shrinks the list under them without a refill, as a new analysis does
    // before the next poll.
    Show(ThreeSignals());
    // Only library row 0 (20 MHz) is left; rows 1 and 2 stay in the tree but point past the list's
    // end.
    Library().resize(1);
    QSignalSpy tune(m_window.get(), &CAnalysisWindow::freqChange);
    QSignalSpy entries(m_window.get(), &CAnalysisWindow::addArchiveEntry);
    QSignalSpy finished(m_window.get(), &CAnalysisWindow::analysisFinished);

    // A row whose index is past the end gives no menu, and both harmonic slots send nothing.
    Select({2});
    EXPECT_EQ(std::unique_ptr<QMenu>(m_window->CreateContextMenu()), nullptr);
    m_window->OnGoto2ndHarmMenu();
    m_window->OnGoto3rdHarmMenu();
    EXPECT_EQ(tune.count(), 0);
    Select({0});
    EXPECT_NE(std::unique_ptr<QMenu>(m_window->CreateContextMenu()), nullptr);
    // Row 0 is still inside the list: 3 × 20 MHz gives 60 MHz.
    m_window->OnGoto3rdHarmMenu();
    ASSERT_EQ(tune.count(), 1);
    EXPECT_DOUBLE_EQ(tune.at(0).at(0).toDouble(), 60.0);

    Select({1, 0, 2});
    {
        CScriptedPrompt prompt;
        // The dialog is accepted as it stands; only row 0 gets filed, as 20e6 Hz.
        prompt.AcceptDialog();
        m_window->OnAddToArchive();
    }
    ASSERT_EQ(entries.count(), 1);
    EXPECT_DOUBLE_EQ(entries.at(0).at(4).toDouble(), 20.0e6);

    {
        CScriptedPrompt prompt;
        // A "Yes" marks only the entry the list still holds; the list keeps its size of one.
        prompt.Answer(QMessageBox::Yes);
        m_window->OnDeleteRecordMenu();
    }
    ASSERT_EQ(Library().size(), 1u);
    EXPECT_EQ(Library()[0].status, 255);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>().size(), 1u);
}

// Checks that a comment becomes the result's ident in the library's list and in its row, and that
// a cancelled prompt changes nothing.
TEST_F(AnalysisWindowTest, ACommentReplacesTheIdentInTheLibrarysList)
{
    Show(ThreeSignals());
    Select({1});
    QSignalSpy finished(m_window.get(), &CAnalysisWindow::analysisFinished);
    {
        CScriptedPrompt prompt;
        // A cancelled text prompt must leave the ident untouched.
        prompt.CancelText(QStringLiteral("Comment:"));
        m_window->OnAddCommentMenu();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].title, QStringLiteral("Set Comment"));
        // The prompt starts from the row's current ident, which is "c" for library row 1.
        EXPECT_EQ(prompt.Asked()[0].initial, QStringLiteral("c"));
    }
    EXPECT_EQ(Library()[1].ident, L"c");
    {
        CScriptedPrompt prompt;
        prompt.AnswerText(QStringLiteral("radar"), QStringLiteral("Comment:"));
        m_window->OnAddCommentMenu();
    }
    EXPECT_EQ(Library()[1].ident, L"radar");
    ASSERT_NE(RowOf(1), nullptr);
    // The row's text is updated along with the library's list, without waiting for a refill.
    EXPECT_EQ(RowOf(1)->text(3), QStringLiteral("radar"));
    // Editing a comment does not send analysisFinished.
    EXPECT_EQ(finished.count(), 0);
}

namespace
{
// A library whose result list cannot be had.
class CFailingAnalysis : public IAnalysis
{
public:
    // Every member except GetResults does nothing or returns an empty value, so a refill fails
    // only at the moment it reads the list.
    void SetGarmConv(IGarmConv*) override {}
    void AddSpectrum(const std::vector<double>&, int) override {}
    void Start(const std::vector<double>&, const std::vector<ARCHIVE_SIGNAL_ENTRY>&, bool,
               const std::vector<double>&) override
    {
    }
    bool IsFinished() override { return true; }
    // The exception text is what the window must pass on to the operator.
    std::vector<ANALYSIS_RESULT_ITEM>& GetResults() override { throw std::runtime_error("results are gone"); }
    void SetParameters(int, double, double, int, double, bool, int) override {}
    const std::vector<double>& GetAverage(int*) override { return m_average; }
    void ClearResults() override {}

private:
    std::vector<double> m_average;
};
}  // namespace

TEST_F(AnalysisWindowTest, AFailedRefillSaysWhatTheLibraryReported)
{
    CFailingAnalysis failing;
    // The window is built over this library instead of the global one, so the failure stays within
    // this test.
    CAnalysisWindow window(nullptr, nullptr, &failing);
    CScriptedPrompt prompt;
    // The critical box is answered with Ok; the scripted prompt records the question so it can be
    // checked.
    prompt.Answer(QMessageBox::Ok);
    window.FillTree();
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
    // The message is a fixed prefix followed by the exception's what() text.
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Failed to fill the list of results! results are gone"));
    EXPECT_EQ(prompt.Asked()[0].title, QCoreApplication::applicationName());
    // A failed refill leaves the tree with no rows.
    EXPECT_EQ(window.Form().m_pTreeWidget->topLevelItemCount(), 0);
}

// Checks the report's exact bytes, its escaping, and that the folder is remembered once the page
// is written.
TEST_F(AnalysisWindowTest, TheReportIsTheKnownPageForPlainTextAndEscapesEverythingElse)
{
    QTemporaryDir dir;
    // The third ident holds HTML special characters and a non-ASCII character; the page must write
    // them as &lt;, &amp; and the numeric reference &#1046; (0x416 is 1046).
    const std::vector<ANALYSIS_RESULT_ITEM> results = {
        Result(0, 433.92, 433.9, 433.95, -61.5, 14.5, L"ISM"),
        Result(2, 100.0, 99.0, 101.0, -40.0, 22.0, L""),
        Result(3, 2400.0, 2399.0, 2401.0, -70.0, 3.0, L"<&\x0416"),
    };
    Show(results);
    // Sorting by excess gives 3.0, 14.5, 22.0, so the page lists 2400, 433.92 and then 100 MHz.
    // The row colours follow the status: 3 gives #6464ff, 0 gives #c8c8c8, 2 gives #ff0000, the
    // same as the legend's frames.
    Tree()->sortByColumn(2, Qt::AscendingOrder);  // the report keeps the order shown
    const QString path = dir.filePath(QStringLiteral("results.htm"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path, QStringLiteral("Web pages (*.htm *.html)"));
        m_window->OnSaveButton();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].title, QStringLiteral("Save Results As Web page"));
        // No folder is stored yet, so the save dialog proposes none.
        EXPECT_EQ(prompt.Asked()[0].initial, QString());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected =
        "<html>\r\n<head>\r\n<title>Detected frequencies</title>\r\n</head>\r\n<h1>Detected "
        "frequencies</h1>\r\n"
        "<table border=1 cellspacing=0><TR><TD align=middle>Freq</TD><TD align=middle>Level</TD>"
        "<TD align=middle>Excess</TD><TD align=middle>Ident</TD></TR>\r\n"
        "<TR><TD align=middle bgcolor=#6464ff>2400.0 MHz</TD><TD align=middle>-70.0 dBm</TD>"
        "<TD align=middle>3.0 dBm</TD><TD align=middle>&lt;&amp;&#1046;</TD></TR>\r\n"
        "<TR><TD align=middle bgcolor=#c8c8c8>433.92 MHz</TD><TD align=middle>-61.5 dBm</TD>"
        "<TD align=middle>14.5 dBm</TD><TD align=middle>ISM</TD></TR>\r\n"
        "<TR><TD align=middle bgcolor=#ff0000>100.00 MHz</TD><TD align=middle>-40.0 dBm</TD>"
        "<TD align=middle>22.0 dBm</TD><TD align=middle></TD></TR>\r\n"
        "</table></html>";
    EXPECT_EQ(file.readAll().toStdString(), expected.toStdString());
    // After a successful write, the folder of the written file becomes the stored folder.
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("AnalysisSave"), QString()),
              dir.path());
}

// Covers four save outcomes and checks the dialog's proposed folder, the error box, the stored
// folder and whether a file is left behind.
TEST_F(AnalysisWindowTest, TheReportsFolderIsKeptOnlyWhenThePageWasWritten)
{
    QTemporaryDir dir;
    Show(ThreeSignals());
    // A remembered folder that is there: one since removed is not proposed.
    QTemporaryDir kept;
    // This folder exists for the whole test, so it is proposed every time.
    const QString stored = kept.path();
    struct Case
    {
        const char* name;
        QString answer;
        bool failure;
        bool breaksOff;  // the write stops short, as on a full disk
        QString folder;
    };
    // Each case gives the saved path, whether an error box follows, whether the write is cut
    // short, and the folder expected to be stored afterwards.
    const Case cases[] = {
        {"cancelled", QString(), false, false, stored},
        {"cannot be opened", dir.filePath(QStringLiteral("missing/results.html")), true, false, stored},
        {"breaks off", dir.filePath(QStringLiteral("full.html")), true, true, stored},
        {"written", dir.filePath(QStringLiteral("results.html")), false, false, dir.path()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The stored folder is reset before each case, so one case's outcome doesn't change what
        // the next case is offered.
        g_Parameters.SetString(QStringLiteral("FilePaths"), QStringLiteral("AnalysisSave"), stored);
        CScriptedPrompt prompt;
        // The cancelled case answers with an empty path.
        prompt.AnswerSaveFile(c.answer);
        if (c.failure)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed open the file for writing!"));
        {
            // CFailingWrites is only created for the case that breaks off, and it hooks the
            // report's pre-commit point. The block ends before the checks, so the hook is released
            // first.
            std::unique_ptr<CFailingWrites> failing(
                c.breaksOff ? new CFailingWrites(CHtmlReport::s_pBeforeCommit) : nullptr);
            m_window->OnSaveButton();
        }
        // Every case is offered the stored folder, including the cases that go on to fail.
        EXPECT_EQ(prompt.Asked()[0].initial, stored);
        EXPECT_EQ(prompt.Asked().size(), c.failure ? 2u : 1u);
        if (c.failure)
        {
            EXPECT_EQ(prompt.Asked()[1].icon, QMessageBox::Critical);
        }
        EXPECT_EQ(
            g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("AnalysisSave"), QString()),
            c.folder);
        // Only the written case leaves a file. A write that breaks off leaves none in the folder,
        // and neither does a file that could not be opened.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.folder == stored ? 0 : 1);
    }
}

// Checks that the options dialog applies its values from its button, and that the legend opens and
// closes.
TEST_F(AnalysisWindowTest, TheOptionsAndLegendDialogsRunFromTheirButtons)
{
    Show(ThreeSignals());
    QSignalSpy threshold(m_window.get(), &CAnalysisWindow::thresholdVisibilityChanged);
    // Runs with averaging shown and then hidden; each pass must emit exactly one visibility signal
    // carrying that setting.
    for (int show : {1, 0})
    {
        SCOPED_TRACE(show);
        g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("ShowAveraging"), show);
        g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 12.0);
        // The coefficient a settings document holds from its defaults on: the dialog refuses 0.
        g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 5000);
        // A one-row list that Apply's refill has to show.
        Library() = {Result(2, 100.0, 99.0, 101.0)};
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [](QDialog& dialog)
            {
                auto& options = static_cast<CAnalysisOptionsDialog&>(dialog);
                // Mode 0, no parent.
                EXPECT_FALSE(options.Form().m_pSquelchRadio1->isHidden());
                EXPECT_EQ(dialog.parent(), nullptr);
                options.Form().m_pSquelchEdit2->setText(QStringLiteral("17"));
                // Apply stores the values and refills the list even though the dialog is then
                // rejected.
                options.Form().m_pApplyButton->click();
                return int(QDialog::Rejected);
            },
            QStringLiteral("Analysis Options"));
        m_window->Form().m_pOptionsButton->click();
        ASSERT_EQ(threshold.count(), 1);
        EXPECT_EQ(threshold.takeFirst().at(0).toBool(), show == 1);
        // The 17 typed into the second squelch edit reached the settings through Apply.
        EXPECT_DOUBLE_EQ(
            g_Parameters.GetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 0.0), 17.0);
        // Apply refills the list from the library.
        EXPECT_EQ(RowIndexes(), std::vector<int>{0});
    }

    CScriptedPrompt prompt;
    prompt.RunDialog(
        [](QDialog& dialog)
        {
            auto& legend = static_cast<CAnalysisLegendDialog&>(dialog);
            EXPECT_EQ(legend.Form().m_pUnchangedFrame->styleSheet(),
                      QStringLiteral("QFrame { background: #c8c8c8}"));
            EXPECT_EQ(legend.Form().m_pNewFrame->styleSheet(),
                      QStringLiteral("QFrame { background: #ff0000}"));
            EXPECT_EQ(legend.Form().m_pDeleteFrame->styleSheet(),
                      QStringLiteral("QFrame { background: #6464ff}"));
            legend.Form().m_pCloseButton->click();
            // Close hides the dialog.
            EXPECT_FALSE(dialog.isVisible());
            return int(QDialog::Rejected);
        },
        QStringLiteral("Legend"));
    m_window->Form().m_pLegendButton->click();
    // No scripted dialog is left unused.
    EXPECT_EQ(prompt.Pending(), 0u);
}

// Checks that Clear empties the tree and that the old results don't come back through polls of
// traces the library would not analyse.
TEST_F(AnalysisWindowTest, ClearedResultsStayClearedUntilAnAnalysisReallyRuns)
{
    // The threshold has 4 points, so only a 4-point trace starts a run.
    CScriptedAnalysis analysis(4);
    analysis.published = {Result(2, 20.0, 19.0, 21.0)};
    analysis.nextRun = {Result(2, 50.0, 49.0, 51.0)};
    CQSpectrumGraphic pane;
    CAnalysisWindow window(&pane, nullptr, &analysis);
    window.m_dUpperLimit = 6000.0;
    auto* tree = window.Form().m_pTreeWidget;
    // Fills the tree from the 20 MHz result that has already been published.
    window.ApplyOptions(true);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    window.OnClearButton();
    ASSERT_EQ(tree->topLevelItemCount(), 0);

    // A trace of another length than the threshold's is not analysed: the old run must not come back.
    const struct
    {
        size_t points;
        int runs;
        int rows;
    } steps[] = {{3, 0, 0}, {0, 0, 0}, {4, 1, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.points << " points");
        pane.SetData(1, std::vector<double>(step.points, -80.0));
        QSignalSpy finished(&window, &CAnalysisWindow::analysisFinished);

        // An analysis and then a poll, in the order the window runs them.
        window.OnAnalyzeButton();
        window.OnCheckResultTimer();

        EXPECT_EQ(analysis.runs, step.runs);
        ASSERT_EQ(tree->topLevelItemCount(), step.rows);
        // A run that started sends its results at once and again with the poll.
        ASSERT_EQ(finished.count(), 1 + step.runs);
        for (const QList<QVariant>& sent : finished)
            EXPECT_EQ(sent.at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>().size(),
                      static_cast<size_t>(step.rows));
    }
    // The row that comes back is the new run's 50 MHz result and not the cleared 20 MHz one.
    EXPECT_DOUBLE_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toDouble(), 50.0);
}

// Checks that OnAnalyzeButton refills the tree at once, so the rows, menu and harmonics act on the
// new run before any poll.
TEST_F(AnalysisWindowTest, RowsNameTheNewRunAsSoonAsAnalyzeReturns)
{
    CScriptedAnalysis analysis(4);
    analysis.published = {Result(2, 20.0, 19.0, 21.0), Result(2, 30.0, 29.0, 31.0)};
    // The new run finds one signal, at the old first one's index.
    analysis.nextRun = {Result(2, 50.0, 49.0, 51.0)};
    CQSpectrumGraphic pane;
    pane.SetData(1, std::vector<double>(4, -80.0));
    CAnalysisWindow window(&pane, nullptr, &analysis);
    window.m_dUpperLimit = 6000.0;
    auto* tree = window.Form().m_pTreeWidget;
    window.ApplyOptions(true);
    ASSERT_EQ(tree->topLevelItemCount(), 2);

    // No poll in between: the rows, the marks, the menu and its harmonic already belong to the new run.
    QSignalSpy finished(&window, &CAnalysisWindow::analysisFinished);
    // The 4-point trace matches the threshold, so Start publishes the single 50 MHz result.
    window.OnAnalyzeButton();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>().size(), 1u);

    ASSERT_EQ(analysis.runs, 1);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* row = tree->topLevelItem(0);
    // The only row's frequency, read from its UserRole data, is the new 50 MHz result.
    EXPECT_DOUBLE_EQ(row->data(0, Qt::UserRole).toDouble(), 50.0);
    {
        // The current row is set with the tree's signals blocked, so the window sees the change
        // only through the calls that follow.
        const QSignalBlocker quiet(tree);
        tree->setCurrentItem(row);
    }
    std::unique_ptr<QMenu> menu(window.CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    QSignalSpy tune(&window, &CAnalysisWindow::freqChange);
    window.OnGoto2ndHarmMenu();
    ASSERT_EQ(tune.count(), 1);
    // 2 × 50 MHz gives 100 MHz; with the old list the harmonic would have come from 20 MHz
    // instead.
    EXPECT_DOUBLE_EQ(tune.at(0).at(0).toDouble(), 100.0);
}

// Checks that building the window passes the stored analysis options to the library exactly once,
// without the window being shown.
TEST_F(AnalysisWindowTest, TheStoredOptionsReachTheLibraryWhenTheWindowIsBuilt)
{
    const QString section = QStringLiteral("Analysis");
    g_Parameters.SetInt(section, QStringLiteral("TypeSquelch"), 0);
    g_Parameters.SetDouble(section, QStringLiteral("SquelchValue1"), -72.5);
    g_Parameters.SetDouble(section, QStringLiteral("SquelchValue2"), 9.0);
    g_Parameters.SetInt(section, QStringLiteral("AverValue"), 300);
    g_Parameters.SetInt(section, QStringLiteral("DoMerge"), 1);
    g_Parameters.SetInt(section, QStringLiteral("UseHysteresis"), 1);
    g_Parameters.SetDouble(section, QStringLiteral("Hysteresis"), 4.0);
    // The recording library stores each SetParameters call, so its arguments can be checked one by
    // one.
    CRecordingAnalysis analysis;

    CAnalysisWindow window(nullptr, nullptr, &analysis);

    EXPECT_FALSE(window.isVisible());
    // Exactly one call is recorded, and it is made while the window is being built.
    ASSERT_EQ(analysis.m_calls.size(), 1u);
    const CRecordingAnalysis::Call& sent = analysis.m_calls[0];
    EXPECT_EQ(sent.type, 0);
    EXPECT_DOUBLE_EQ(sent.value1, -72.5);
    EXPECT_DOUBLE_EQ(sent.value2, 9.0);
    EXPECT_EQ(sent.averaging, 300);
    EXPECT_DOUBLE_EQ(sent.hysteresis, 4.0);
    EXPECT_TRUE(sent.merge);
    // The region has to match the one the options dialog reads from the settings.
    EXPECT_EQ(sent.region, CAnalysisOptionsDialog::StoredRegion());
}

// Analyze through a wait that holds what it is given: meanwhile the window says how far the average has
// come, and the wait is called off by a second press, Clear or hiding the window, each of which tells the
// wait to drop it; a wait that ends runs the analysis once and the window no longer says it waits.
TEST_F(AnalysisWindowTest, AnalyzeSaysItWaitsForTheAverageUntilItRunsOrIsCalledOff)
{
    // A 4-point trace against a 4-point threshold, so a finished wait really runs the analysis.
    CScriptedAnalysis analysis(4);
    CQSpectrumGraphic pane;
    pane.SetData(1, std::vector<double>(4, -80.0));
    CAnalysisWindow window(&pane, nullptr, &analysis);
    window.m_dUpperLimit = 6000.0;
    // The action and the progress callback handed to the wait; the drop callback clears both so a
    // stale call can't run.
    CAnalysisWindow::AnalyzeAction held;
    CAnalysisWindow::FillProgress progress;
    int drops = 0;
    // The first function accepts the wait and reports 0 of 8 at once; the second counts each time
    // the window tells the wait to drop it.
    window.SetTraceWait(
        [&](CAnalysisWindow::AnalyzeAction action, CAnalysisWindow::FillProgress told)
        {
            held = std::move(action);
            progress = std::move(told);
            progress({0, 8});
        },
        [&]
        {
            ++drops;
            held = nullptr;
            progress = nullptr;
        });
    // The window is shown first, so the label's visibility checks mean something.
    window.show();
    auto* label = window.findChild<QLabel*>(QStringLiteral("m_pWaitLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());

    // The first three ways call the wait off; the last one ends it by running the held action.
    const struct
    {
        const char* what;
        std::function<void()> callOff;  // none: the wait ends with a whole average
    } ways[] = {
        {"a second press", [&] { window.OnAnalyzeButton(); }},
        {"Clear", [&] { window.Form().m_pClearButton->click(); }},
        {"the window hidden", [&] { window.hide(); }},
        {"a whole average", nullptr},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        window.show();
        const int dropsBefore = drops;
        // Pressing Analyze starts a wait rather than a run: no run is counted until the held
        // action is called.
        window.Form().m_pAnalyzeButton->click();
        ASSERT_TRUE(window.IsWaiting());
        ASSERT_TRUE(held && progress);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), QStringLiteral("Waiting for the average: 0 of 8"));
        // Each progress report rewrites the label as "done of total".
        progress({3, 8});
        EXPECT_EQ(label->text(), QStringLiteral("Waiting for the average: 3 of 8"));
        EXPECT_EQ(analysis.runs, 0);
        if (way.callOff)
        {
            way.callOff();
            EXPECT_EQ(drops, dropsBefore + 1);
            EXPECT_EQ(analysis.runs, 0);
        }
        else
        {
            const int runsBefore = analysis.runs;
            // Calling the held action runs the analysis once and ends the wait without telling the
            // wait to drop it.
            held();
            EXPECT_EQ(analysis.runs, runsBefore + 1);
            EXPECT_EQ(drops, dropsBefore) << "an ended wait is dropped again";
        }
        EXPECT_FALSE(window.IsWaiting());
        EXPECT_FALSE(label->isVisible());
    }
    // Not waiting, Clear and hiding tell the wait nothing.
    const int dropsBefore = drops;
    window.Form().m_pClearButton->click();
    window.hide();
    EXPECT_EQ(drops, dropsBefore);
}
