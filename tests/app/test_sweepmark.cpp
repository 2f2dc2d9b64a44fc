// What a sweep gave belongs to the plan it was swept under, in demo mode through the main window: a
// command that changes the plan (a known range ticked or unticked, a narrower window, a tune outside
// the sweep) leaves the blocks swept before it to no reader. Monitoring logs only what the range pane
// shows of the sweep in force, and Analyze acts on the first trace of the new sweep, not the last of
// the old one.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "analysiswindow.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ianalysis.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_analysiswindow.h"
#include "ui_knownfreqranges2window.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// A signal stands this far above the middle of the trace it is shown in, dB: the demo's carriers stand
// some 15 dB above the middle of a trace, an event made from a sweep the pane does not show stands on noise.
constexpr double kShownSignalDb = 10.0;

class SweepMarkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Thresholds the demo's carriers stand far above, as the monitoring demo tests set them.
        g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
        g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 50);
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        monitoringWindow = window->findChild<CMonitoring2Window*>();
        ASSERT_TRUE(spec && monitoringWindow);
        monitoring = g_DeviceThread.m_pMonitoring;
    }

    void TearDown() override
    {
        if (monitoring && monitoring->IsRunning())
            monitoringWindow->Form().m_pStopButton->click();
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // The operator's window, stored and shown, as the range dialog leaves it; then the sweep over it.
    void ShowWindow(double fromMHz, double toMHz)
    {
        const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                               fromMHz);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), toMHz);
        range->SetXWindow(fromMHz, toMHz);
    }

    void StartMonitoring()
    {
        window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        ASSERT_TRUE(monitoringWindow->isVisible());
        // The event log's box is not what this test is about: its autorefresh stays off.
        monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
        monitoringWindow->Form().m_pStartButton->click();
        ASSERT_TRUE(monitoring->IsRunning());
    }

    // Whether the live trace the range pane shows was swept under the plan in force.
    bool ShowsTraceInForce() { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }

    std::vector<MONITORING_EVENT> Events()
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        return events;
    }

    // The ids of the events known so far: what a phase makes is what it adds to them.
    std::set<int64_t> EventIds()
    {
        std::set<int64_t> ids;
        for (const MONITORING_EVENT& event : Events())
            ids.insert(static_cast<int64_t>(event.id));
        return ids;
    }

    // The level the range pane shows at a frequency above the middle of its trace, dB; NaN when the
    // frequency lies on no point of the trace shown.
    double ShownExcessDb(double freqMHz)
    {
        const std::vector<double>* trace = spec->GetData(1);
        if (trace == nullptr || trace->empty())
            return std::nan("");
        const int index = g_DeviceThread.FreqToIndex(freqMHz);
        if (index < 0 || static_cast<size_t>(index) >= trace->size() ||
            std::abs(g_DeviceThread.IndexToFreq(index) - freqMHz) > 1.0)
            return std::nan("");
        std::vector<double> sorted(*trace);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        // A carrier spreads over a few points: the strongest of them is what the pane shows there.
        double level = (*trace)[static_cast<size_t>(index)];
        for (int k = std::max(0, index - 3);
             k <= std::min<int>(static_cast<int>(trace->size()) - 1, index + 3); ++k)
            level = std::max(level, (*trace)[static_cast<size_t>(k)]);
        return level - sorted[sorted.size() / 2];
    }

    // The events made since `before` whose frequency the pane, showing the sweep in force, shows no
    // signal at: the events of a sweep it does not show.
    std::vector<std::string> EventsOnNothingShown(const std::set<int64_t>& before)
    {
        std::vector<std::string> found;
        for (const MONITORING_EVENT& event : Events())
        {
            if (before.count(static_cast<int64_t>(event.id)) != 0)
                continue;
            const double excess = ShownExcessDb(event.peakFreq);
            if (!(excess >= kShownSignalDb))
            {
                std::ostringstream text;
                text << event.peakFreq << " MHz (" << event.level << " dB; the pane shows " << excess
                     << " dB)";
                found.push_back(text.str());
            }
        }
        return found;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    ISimpleGraphic* spec = nullptr;
    CMonitoring2Window* monitoringWindow = nullptr;
    IMonitoring* monitoring = nullptr;
};

std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "; ";
    return text;
}

// Monitoring over the whole band while a known range is ticked and unticked: each sweep's events lie
// where the pane shows that sweep's signals, none where the sweep before had one.
TEST_F(SweepMarkTest, MonitoringLogsOnlyWhatThePaneShowsWhileAKnownRangeIsTickedAndUnticked)
{
    ShowWindow(40.0, 6030.0);
    ASSERT_TRUE(WaitForSweeps(3));
    StartMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Events().empty(); }, 30000)) << "no event of the demo tone";
    ASSERT_TRUE(WaitForSweeps(2));

    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    auto* button = window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"));
    ASSERT_TRUE(ranges && button);
    button->click();
    // The window fills its list anew at each tick: the row is looked up each time.
    QTreeWidget* tree = ranges->Form().m_pTreeWidget;
    const auto knownRow = [tree]() -> QTreeWidgetItem*
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(2).toDouble() == 791.0 &&
                tree->topLevelItem(i)->text(3).toDouble() == 821.0)
                return tree->topLevelItem(i);
        return nullptr;
    };
    ASSERT_NE(knownRow(), nullptr) << "no 791-821 MHz range in the known ranges";

    const struct
    {
        const char* what;
        Qt::CheckState state;
    } phases[] = {{"ticked", Qt::Checked},
                  {"unticked", Qt::Unchecked},
                  {"ticked again", Qt::Checked},
                  {"unticked again", Qt::Unchecked}};
    for (const auto& phase : phases)
    {
        SCOPED_TRACE(phase.what);
        const std::set<int64_t> before = EventIds();
        QTreeWidgetItem* row = knownRow();
        ASSERT_NE(row, nullptr);
        row->setCheckState(0, phase.state);
        ranges->OnTreeItemClicked(row, 0);
        ASSERT_TRUE(WaitForSweeps(4));
        EXPECT_EQ(EventsOnNothingShown(before), std::vector<std::string>())
            << Listed(EventsOnNothingShown(before));
    }
    EXPECT_TRUE(monitoring->IsRunning());
}

// Monitoring runs over one window and a narrower range is handed in: the task starts anew over it,
// and its set-up moves the sweep there. No event is made from the last sweep of the old window, taken
// before the set-up.
TEST_F(SweepMarkTest, MonitoringStartedOverANarrowerRangeLogsNoCarrierOfTheWiderSweep)
{
    ShowWindow(40.0, 1040.0);
    ASSERT_TRUE(WaitForSweeps(3));
    StartMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Events().empty(); }, 30000)) << "no event of the demo carriers";
    ASSERT_TRUE(WaitForSweeps(2));

    const std::set<int64_t> before = EventIds();
    monitoringWindow->StartForRange(300.0, 550.0);
    ASSERT_TRUE(monitoring->IsRunning());
    ASSERT_TRUE(WaitForSweeps(5));
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    ASSERT_EQ(from, 300.0);
    ASSERT_EQ(to, 550.0);
    EXPECT_EQ(EventsOnNothingShown(before), std::vector<std::string>())
        << Listed(EventsOnNothingShown(before));
}

// Analyze pressed right after a tune outside the sweep moved it: the results are those of the new
// sweep's trace, each where the pane shows a signal, not the old sweep's read under the new table.
TEST_F(SweepMarkTest, AnalyzeRightAfterATuneOutsideTheSweepAnalysesTheNewSweep)
{
    ShowWindow(1000.0, 1250.0);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(3));
    auto* analysis = window->findChild<CAnalysisWindow*>();
    ASSERT_NE(analysis, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
    ASSERT_TRUE(analysis->isVisible());
    ASSERT_TRUE(WaitForSweeps(2));

    window->OnChangeDdcFreq(5900.0);
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    ASSERT_LE(from, 5900.0);
    ASSERT_GE(to, 5900.0);
    ASSERT_GT(from, 1250.0) << "the tune moved the sweep";
    // What the pane shows when the analysis reports is what it read.
    int finished = 0;
    bool finishedOnTraceInForce = true;
    const QMetaObject::Connection watch =
        QObject::connect(analysis, &CAnalysisWindow::analysisFinished, range,
                         [&](const std::vector<ANALYSIS_RESULT_ITEM>&)
                         {
                             ++finished;
                             finishedOnTraceInForce = finishedOnTraceInForce && ShowsTraceInForce();
                         });
    analysis->Form().m_pAnalyzeButton->click();
    // It waits for a whole average of the new sweep.
    const bool analysed = QTest::qWaitFor([&finished] { return finished > 0; }, 30000);
    QObject::disconnect(watch);
    ASSERT_TRUE(analysed) << "Analyze never ran";
    EXPECT_TRUE(finishedOnTraceInForce) << "Analyze read the last trace of the sweep before the tune";
    QTreeWidget* tree = analysis->Form().m_pTreeWidget;
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }, 10000)) << "no results";
    // The results came with the trace they were found in, which the pane still shows.
    std::vector<std::string> onNothing;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        const double freqMHz = tree->topLevelItem(i)->data(0, Qt::UserRole).toDouble();
        const double excess = ShownExcessDb(freqMHz);
        if (!(excess >= kShownSignalDb) || freqMHz < from || freqMHz > to)
            onNothing.push_back(std::to_string(freqMHz) + " MHz (" + std::to_string(excess) + " dB)");
    }
    EXPECT_EQ(onNothing, std::vector<std::string>()) << Listed(onNothing);
}
// A prompt that notes, at each file it is asked for, whether the range pane then shows a trace of the
// sweep in force: what the file is filled from.
class CTraceNotingPrompt : public CScriptedPrompt
{
public:
    explicit CTraceNotingPrompt(CRangeView* view) : m_view(view) {}
    std::vector<bool> traceInForce;

protected:
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        traceInForce.push_back(m_view->GetTraceMark() == g_DeviceThread.SweepMarkInForce());
        return CScriptedPrompt::AskSaveFileName(parent, caption, folder, filter);
    }

private:
    CRangeView* m_view;
};

// Right after a tune outside the sweep moved it, what the range spectrum's menu does acts on the new
// sweep's trace: the exports ask for their file once the pane shows it, and the maximum that becomes
// the band's centre is the new sweep's, inside it.
TEST_F(SweepMarkTest, TheRangeMenusActionsRightAfterATuneOutsideTheSweepActOnTheNewSweep)
{
    ShowWindow(1000.0, 1250.0);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(3));
    IGraphic* pane = range->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(pane, nullptr);
    CTempDir dir;
    const struct
    {
        const char* action;
        const char* file;  // the file it asks for; none for the maximum
    } actions[] = {
        {"Export as Text...", "spectrum.txt"},
        {"Save Data...", "spectrum.rsd"},
        {"Set Max Freq As Band Window Center", nullptr},
    };
    // Each action follows a tune that moves the sweep: to 5900 MHz, back to 1100, and to 5900 again.
    double tune = 1100.0;
    for (const auto& a : actions)
    {
        SCOPED_TRACE(a.action);
        tune = tune == 5900.0 ? 1100.0 : 5900.0;
        window->OnChangeDdcFreq(tune);
        double from = 0.0;
        double to = 0.0;
        g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
        ASSERT_LE(from, tune);
        ASSERT_GE(to, tune);
        // The menu acts on the pane it was opened over.
        Click(range, pane->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* item : menu->actions())
            if (item->text() == QLatin1String(a.action))
                action = item;
        ASSERT_NE(action, nullptr);
        CTraceNotingPrompt prompt(range);
        if (a.file != nullptr)
        {
            const QString path = QString::fromStdString(dir.File(a.file));
            prompt.AnswerSaveFile(path);
            action->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&prompt] { return prompt.Pending() == 0; }, 10000))
                << "no file asked";
            ASSERT_EQ(prompt.traceInForce.size(), 1u);
            EXPECT_TRUE(prompt.traceInForce[0])
                << "the file was asked for while the old sweep's trace showed";
            EXPECT_TRUE(QFile::exists(path));
        }
        else
        {
            QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
            action->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&tunes] { return tunes.count() > 0; }, 10000)) << "no tune";
            const double maxMHz = tunes.takeFirst().at(0).toDouble();
            EXPECT_GE(maxMHz, from) << "the maximum of the sweep before the tune";
            EXPECT_LE(maxMHz, to);
        }
    }
}
// An action asked for right after a command waits for that command's sweep. A second command that
// replaces the sweep before its trace came ends the wait: the action is not carried over to a sweep it
// was not chosen for (nor, with no sweep to come, to whenever one comes again).
TEST_F(SweepMarkTest, AnExportWaitingForASweepThatAnotherCommandReplacesAsksForNoFile)
{
    ShowWindow(1000.0, 1250.0);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(3));
    IGraphic* pane = range->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(pane, nullptr);
    Click(range, pane->GetPlotRect().center(), Qt::RightButton);
    std::unique_ptr<QMenu> menu(range->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    QAction* exportText = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == QLatin1String("Export as Text..."))
            exportText = item;
    ASSERT_NE(exportText, nullptr);

    CTempDir dir;
    CTraceNotingPrompt prompt(range);
    window->OnChangeDdcFreq(5900.0);
    exportText->trigger();
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(4));
    EXPECT_TRUE(prompt.Asked().empty()) << "the export waited for one sweep and ran on another";

    // Asked for again, it runs on the sweep in force.
    prompt.AnswerSaveFile(QString::fromStdString(dir.File("spectrum.txt")));
    exportText->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&prompt] { return prompt.Pending() == 0; }, 10000)) << "no file asked";
    ASSERT_EQ(prompt.traceInForce.size(), 1u);
    EXPECT_TRUE(prompt.traceInForce[0]);
}
}  // namespace
