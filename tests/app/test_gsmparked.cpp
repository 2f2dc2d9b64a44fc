// The GSM analysis parks the synthesizer on the tuned frequency while it runs, in demo mode through the
// main window with the settings of a first start. The blocks are then captures at one frequency, which
// the analysis takes and no range reader does: the range pane holds the last trace of its sweep, the
// range waterfall goes on with empty rows (never a capture, never the last sweep again), monitoring ends
// its events at the Start and logs nothing until the sweep runs again at the Stop, and Analyze, the
// exports and the analysis threshold read none of them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "bufferrecords.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "histogramwidget.h"
#include "iadf4350.h"
#include "igsmanalysis.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_analysiswindow.h"
#include "ui_gsmanalysiswindow.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"
#include "waterfallpage.h"

namespace
{
// How far the range pane's maximum may stand from the picture before the Start, dB.
constexpr double kHeldPictureDb = 6.0;
// Blocks watched while the analysis runs.
constexpr int kParkedBlocks = 20;
// What GSM's Stop says of an action that waited for a sweep through the parked seconds.
const QString kNothingDone = QStringLiteral("No sweep came before GSM stopped; nothing was done.");

double Highest(const std::vector<double>* levels)
{
    return levels == nullptr || levels->empty() ? std::nan("")
                                                : *std::max_element(levels->begin(), levels->end());
}

class GsmParkedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        monitoringWindow = window->findChild<CMonitoring2Window*>();
        monitoring = g_DeviceThread.m_pMonitoring;
        gsm = window->findChild<CGsmAnalysisWindow*>();
        ASSERT_TRUE(spec && waterfall && monitoringWindow && monitoring && gsm);
    }

    void TearDown() override
    {
        if (g_DeviceThread.m_pGsmAnalysis->IsRunning())
            gsm->StopAnalysis();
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

    // The range waterfall shown, and monitoring running over the window swept with events of the demo's
    // carriers in progress.
    void WatchTheSweep()
    {
        window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
        window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        ASSERT_TRUE(monitoringWindow->isVisible());
        // The event log's box is not what this test is about: its autorefresh stays off.
        monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
        monitoringWindow->Form().m_pStartButton->click();
        ASSERT_TRUE(monitoring->IsRunning());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !InProgress().empty(); }, 60000))
            << "no event of the demo carriers";
        ASSERT_TRUE(WaitForSweeps(3));
        ASSERT_EQ(range->GetTraceMark(), g_DeviceThread.SweepMarkInForce());
    }

    std::vector<MONITORING_EVENT> InProgress()
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring->GetEventsSince(0, changes);
        return changes.inProgress;
    }

    std::set<uint32_t> EventIds()
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        std::set<uint32_t> ids;
        for (const MONITORING_EVENT& event : events)
            ids.insert(event.id);
        return ids;
    }

    // The GSM window opened by its button, unless it is open, and its analysis started.
    void StartGsm()
    {
        if (!gsm->isVisible())
            window->OnGsmAnalysisButton();
        ASSERT_TRUE(gsm->isVisible());
        gsm->Form().m_pStartStopButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the synthesizer was not parked";
    }

    // While `blocks` parked blocks come: the range pane's maximum farthest from `before` (dB), and the
    // waterfall rows made after the first of them that are not empty (a level above the floor the
    // pane can show).
    struct Parked
    {
        double worstDb = 0.0;
        int rowsAfter = 0;
        int rowsNotEmpty = 0;
    };
    Parked WatchParked(double before, int blocks)
    {
        Parked seen;
        EXPECT_TRUE(WaitForSweeps(2));
        const qint64 fromMs = QDateTime::currentMSecsSinceEpoch();
        const int32_t target = g_Cycle1Count.load() + blocks;
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                seen.worstDb = std::max(seen.worstDb, std::abs(Highest(spec->GetData(1)) - before));
                return g_Cycle1Count.load() >= target;
            },
            60000));
        for (const WaterfallLinePtr& line : waterfall->LivePage().lines)
        {
            if (line->timeMs <= fromMs)
                continue;
            ++seen.rowsAfter;
            if (*std::max_element(line->levels.begin(), line->levels.end()) >
                CQWaterfallGraphicBase::kFillerLevel)
                ++seen.rowsNotEmpty;
        }
        return seen;
    }

    // The rows the analysis window lists, each its columns' texts.
    QStringList Listed()
    {
        QStringList rows;
        QTreeWidget* tree = window->findChild<CAnalysisWindow*>()->Form().m_pTreeWidget;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            QStringList columns;
            for (int c = 0; c < tree->columnCount(); ++c)
                columns << tree->topLevelItem(i)->text(c);
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    ISimpleGraphic* spec = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    CMonitoring2Window* monitoringWindow = nullptr;
    IMonitoring* monitoring = nullptr;
    CGsmAnalysisWindow* gsm = nullptr;
};

// Monitoring runs while the analysis starts. Whether the analysis ends by its Stop or by hiding its
// window, the pane keeps the picture it had, the waterfall's rows meanwhile are empty, monitoring logs
// nothing of the captures, and the sweep, the pane and monitoring run again afterwards.
TEST_F(GsmParkedTest, WhileTheSynthesizerIsParkedNoRangeReaderTakesTheCapture)
{
    const struct
    {
        const char* what;
        std::function<void()> stop;
    } ends[] = {
        {"Stop", [this] { gsm->Form().m_pStartStopButton->click(); }},
        {"the GSM window hidden", [this] { window->OnGsmAnalysisButton(); }},
    };
    WatchTheSweep();
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end.what);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !InProgress().empty(); }, 60000))
            << "no event of the demo carriers";
        const double before = Highest(spec->GetData(1));
        ASSERT_TRUE(std::isfinite(before));
        const SWEEP_MARK traceBefore = range->GetTraceMark();

        StartGsm();
        EXPECT_TRUE(InProgress().empty()) << "the events of the sweep went on into the captures";
        const std::set<uint32_t> idsAtStart = EventIds();

        const Parked parked = WatchParked(before, kParkedBlocks);
        EXPECT_LE(parked.worstDb, kHeldPictureDb) << "the pane showed something else than its last sweep";
        EXPECT_EQ(range->GetTraceMark(), traceBefore) << "the pane took a capture as a trace";
        EXPECT_GT(parked.rowsAfter, 0) << "the waterfall stood still";
        EXPECT_EQ(parked.rowsNotEmpty, 0) << "the waterfall showed a capture or repeated a sweep";
        EXPECT_EQ(EventIds(), idsAtStart) << "monitoring logged the captures";
        EXPECT_FALSE(gsm->Form().m_pHistogramView->m_Bars.empty()) << "the analysis was not fed";

        end.stop();
        ASSERT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the sweep did not run again";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
            << "no trace of the sweep after the Stop";
        EXPECT_NEAR(Highest(spec->GetData(1)), before, kHeldPictureDb);
        ASSERT_TRUE(monitoring->IsRunning());
        const auto newEvent = [&]
        {
            const std::set<uint32_t> ids = EventIds();
            return std::any_of(ids.begin(), ids.end(),
                               [&](uint32_t id) { return idsAtStart.count(id) == 0; });
        };
        EXPECT_TRUE(QTest::qWaitFor(newEvent, 60000)) << "monitoring did not run again";
    }
}

// A new window while the analysis runs moves the sweep it will make at the Stop: monitoring is handed that
// window at once and still logs nothing, the pane holds its last sweep's levels, and the waterfall, begun
// anew under the new window, goes on with empty rows until the sweep runs again there.
TEST_F(GsmParkedTest, ANewWindowWhileTheSynthesizerIsParkedMovesTheSweepToComeAndNothingReadsTheCapture)
{
    WatchTheSweep();
    const double before = Highest(spec->GetData(1));
    StartGsm();
    const std::set<uint32_t> idsAtStart = EventIds();

    {
        // The range dialog, opened on the axis; the waterfall shown asks before it starts anew under the
        // new window.
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("The waterfall will be reset. Do you want to continue?"));
        prompt.RunDialog(TypeRange(QStringLiteral("802.8"), QStringLiteral("1093.2")));
        const QPoint axis = range->GetGraphicAt(0)->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    ASSERT_EQ(from, 802.8) << "the dialog did not move the window";
    EXPECT_DOUBLE_EQ(monitoringWindow->GetStartFreq(), from);
    EXPECT_DOUBLE_EQ(monitoringWindow->GetEndFreq(), to);
    ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());

    const Parked parked = WatchParked(before, kParkedBlocks);
    EXPECT_LE(parked.worstDb, kHeldPictureDb);
    EXPECT_GT(parked.rowsAfter, 0) << "the waterfall stood still";
    EXPECT_EQ(parked.rowsNotEmpty, 0) << "the waterfall showed a capture";
    EXPECT_EQ(EventIds(), idsAtStart) << "monitoring logged the captures";

    gsm->Form().m_pStartStopButton->click();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
        << "no trace of the new window's sweep after the Stop";
    const auto newEvent = [&]
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        return std::any_of(
            events.begin(), events.end(),
            [&](const MONITORING_EVENT& event)
            { return idsAtStart.count(event.id) == 0 && from <= event.peakFreq && event.peakFreq <= to; });
    };
    EXPECT_TRUE(QTest::qWaitFor(newEvent, 60000)) << "monitoring did not run again over the new window";
}

// Analyze and the range menu's exports asked for while the analysis runs have no trace of a sweep to act
// on: they wait for one, and the Stop, a command that replaces the sweep, drops them. None reads the
// captures meanwhile, and the analysis threshold stays the sweep's.
TEST_F(GsmParkedTest, AnalyzeTheExportsAndTheThresholdTakeNothingFromTheCapture)
{
    auto* analysis = window->findChild<CAnalysisWindow*>();
    ASSERT_NE(analysis, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
    ASSERT_TRUE(analysis->isVisible());
    ASSERT_TRUE(WaitForSweeps(3));
    analysis->Form().m_pAnalyzeButton->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Listed().empty(); }, 30000)) << "Analyze listed nothing";
    const QStringList listed = Listed();

    StartGsm();
    const std::vector<double> threshold = *g_DeviceThread.GetAnalysisSpectrum();
    ASSERT_FALSE(threshold.empty());
    {
        // Any file asked for is a prompt nobody scripted.
        CScriptedPrompt prompt;
        analysis->Form().m_pAnalyzeButton->click();
        IGraphic* pane = range->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(pane, nullptr);
        for (const char* action : {"Export as Text...", "Save Data..."})
        {
            // The menu acts on the pane it was opened over.
            Click(range, pane->GetPlotRect().center(), Qt::RightButton);
            std::unique_ptr<QMenu> menu(range->CreateContextMenu());
            ASSERT_NE(menu, nullptr);
            QAction* item = FindAction(menu.get(), QLatin1String(action));
            ASSERT_NE(item, nullptr) << action;
            item->trigger();
        }
        const int32_t target = g_Cycle1Count.load() + kParkedBlocks;
        ASSERT_TRUE(QTest::qWaitFor([target] { return g_Cycle1Count.load() >= target; }, 60000));
        EXPECT_EQ(Listed(), listed) << "Analyze read a capture";
        EXPECT_TRUE(prompt.Asked().empty()) << "an export was about to write a capture";
        const size_t askedParked = prompt.Asked().size();
        EXPECT_EQ(*g_DeviceThread.GetAnalysisSpectrum(), threshold) << "the threshold took the captures";

        // The Stop says once that the exports waited for nothing.
        prompt.Answer(QMessageBox::Ok, kNothingDone);
        gsm->Form().m_pStartStopButton->click();
        EXPECT_EQ(prompt.Pending(), 0u) << "the Stop dropped the exports without a word";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
            << "no trace of the sweep after the Stop";
        ASSERT_TRUE(WaitForSweeps(2));
        EXPECT_EQ(prompt.Asked().size(), askedParked + 1) << "an export ran on a sweep it was not asked for";
    }
}

// Each action of the range menu that waits for a trace of the sweep in force, asked while GSM parks the
// synthesizer: GSM's Stop, by its button or by hiding its window, replaces that sweep, and the operator is
// told that nothing was done, once. No file is asked for and no tune is made, then or with the sweep after
// the Stop.
TEST_F(GsmParkedTest, AWaitThatGsmsStopDropsIsTold)
{
    const struct
    {
        const char* action;
        const char* end;
        std::function<void()> stop;
    } cases[] = {
        {"Save Data...", "Stop", [this] { gsm->Form().m_pStartStopButton->click(); }},
        {"Export as Text...", "the GSM window hidden", [this] { window->OnGsmAnalysisButton(); }},
        {"Set Max Freq As Band Window Center", "Stop", [this] { gsm->Form().m_pStartStopButton->click(); }},
    };
    IGraphic* pane = range->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitForSweeps(3));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.end);
        SCOPED_TRACE(c.action);
        StartGsm();
        QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
        CScriptedPrompt prompt;
        Click(range, pane->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* item = FindAction(menu.get(), QLatin1String(c.action));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_TRUE(WaitForSweeps(3));
        EXPECT_TRUE(prompt.Asked().empty()) << "acted on the parked seconds";

        prompt.Answer(QMessageBox::Ok, kNothingDone);
        c.stop();
        ASSERT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        EXPECT_EQ(prompt.Pending(), 0u) << "the Stop dropped it without a word";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
            << "no trace of the sweep after the Stop";
        ASSERT_TRUE(WaitForSweeps(2));
        ASSERT_EQ(prompt.Asked().size(), 1u) << "it ran on the sweep after the Stop";
        EXPECT_EQ(prompt.Asked().front().icon, QMessageBox::Warning);
        EXPECT_EQ(tunes.count(), 0);
    }
}

// The range waterfall shown with "Write to buffer" on, then GSM started and stopped: the Start and the
// Stop replace the sweep's mark but neither its window, nor its table, nor its offset. The rows from
// before the Start stay, in the pane and in the buffer file, with the parked seconds' empty rows after
// them and the sweep's again after the Stop, each at its own time, and the wheel scrolls back to them.
TEST_F(GsmParkedTest, GsmsStartAndStopKeepTheWaterfallsRowsAndItsBufferFile)
{
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("history.rwb"));
    window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
    auto* options = window->findChild<COptionsWindow*>();
    ASSERT_NE(options, nullptr);
    auto* edit = options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"));
    auto* check = options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
    ASSERT_TRUE(edit && check);
    edit->setText(path);
    if (check->isChecked())
        check->click();
    check->click();
    ASSERT_TRUE(waterfall->HasBufferFile());
    const auto sweptRow = [](const std::pair<qint64, double>& record)
    { return record.second > CQWaterfallGraphicBase::kFillerLevel; };
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            const auto records = BufferRecords(path, *waterfall);
            return std::count_if(records.begin(), records.end(), sweptRow) > 40;
        },
        30000))
        << "no rows of the sweep in the buffer file";
    const int count = waterfall->LivePage().count;
    const std::vector<std::pair<qint64, double>> before = BufferRecords(path, *waterfall);
    const qint64 firstMs = before.front().first;
    const qint64 startMs = before.back().first;
    ASSERT_EQ(waterfall->GetRangeStart(), firstMs);

    StartGsm();
    ASSERT_TRUE(WaitForSweeps(kParkedBlocks / 2));
    gsm->Form().m_pStartStopButton->click();
    ASSERT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
        << "no trace of the sweep after the Stop";
    ASSERT_TRUE(WaitForSweeps(3));
    const qint64 stopMs = waterfall->GetRangeEnd();

    EXPECT_EQ(waterfall->GetRangeStart(), firstMs) << "the pane's record begins later";
    ASSERT_EQ(waterfall->LivePage().count, count);
    const std::vector<std::pair<qint64, double>> after = BufferRecords(path, *waterfall);
    ASSERT_GE(after.size(), before.size());
    // The newest record before the Start may have been raised by a later line of its period.
    int kept = 0;
    for (size_t i = 0; i + 1 < before.size(); ++i)
        kept += after[i] == before[i] ? 1 : 0;
    EXPECT_EQ(kept, static_cast<int>(before.size()) - 1) << "the buffer file lost the rows before the Start";
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                               [](const auto& a, const auto& b) { return a.first <= b.first; }) &&
                std::adjacent_find(after.begin(), after.end(),
                                   [](const auto& a, const auto& b)
                                   { return a.first == b.first; }) == after.end())
        << "rows out of their time order";
    EXPECT_TRUE(std::any_of(after.begin() + static_cast<long>(before.size()), after.end(),
                            [&](const auto& record) { return !sweptRow(record); }))
        << "no empty row of the parked seconds";
    EXPECT_TRUE(sweptRow(after.back())) << "no row of the sweep after the Stop";

    // The wheel over the rows, back in time as far as they go.
    const QPoint inPlot = waterfall->GetPlotRect().center();
    for (int notch = 0; notch < 2000 && waterfall->GetWindowStart() > waterfall->GetRangeStart(); ++notch)
        Wheel(range, inPlot, -120);
    EXPECT_EQ(waterfall->GetWindowStart(), firstMs) << "the wheel does not reach the first row";
    EXPECT_LE(waterfall->GetWindowEnd(), stopMs);
    range->grab();
    const WaterfallLineList& shown = waterfall->LivePage().lines;
    EXPECT_TRUE(std::any_of(
        shown.begin(), shown.end(),
        [&](const WaterfallLinePtr& line)
        {
            return line->timeMs<startMs&& * std::max_element(line->levels.begin(), line->levels.end())>
                CQWaterfallGraphicBase::kFillerLevel;
        }))
        << "scrolled back, the pane shows no row of the sweep from before the Start";

    // A new window while GSM parks lays the points out anew: the rows begin again at the command, in the
    // pane and in the file. The Stop after it keeps those.
    StartGsm();
    ASSERT_TRUE(WaitForSweeps(2));
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("The waterfall will be reset. Do you want to continue?"));
        prompt.RunDialog(TypeRange(QStringLiteral("802.8"), QStringLiteral("1093.2")));
        const QPoint axis = range->GetGraphicAt(0)->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    ASSERT_EQ(from, 802.8) << "the dialog did not move the window";
    ASSERT_TRUE(WaitForSweeps(kParkedBlocks / 2));
    const qint64 windowFirstMs = waterfall->GetRangeStart();
    EXPECT_GT(windowFirstMs, stopMs) << "the rows of the window before stayed";
    ASSERT_GT(waterfall->LivePage().count, 0) << "no parked row under the new window";
    ASSERT_FALSE(BufferRecords(path, *waterfall).empty());
    EXPECT_EQ(BufferRecords(path, *waterfall).front().first, windowFirstMs) << "the file did not begin anew";

    gsm->Form().m_pStartStopButton->click();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
        << "no trace of the new window's sweep after the Stop";
    ASSERT_TRUE(WaitForSweeps(3));
    EXPECT_EQ(waterfall->GetRangeStart(), windowFirstMs)
        << "the Stop dropped the rows begun under the window";
    const std::vector<std::pair<qint64, double>> underWindow = BufferRecords(path, *waterfall);
    ASSERT_FALSE(underWindow.empty());
    EXPECT_EQ(underWindow.front().first, windowFirstMs) << "the Stop began the file anew";
    EXPECT_TRUE(sweptRow(underWindow.back())) << "no row of the new window's sweep after the Stop";
}
}  // namespace
