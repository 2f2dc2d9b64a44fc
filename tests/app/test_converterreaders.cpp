// The readers of the range spectrum under a converter band, in demo mode through the main window with
// the settings of a first start, the band ticked in the options window as the operator ticks it:
// monitoring and Analyze find the converter's signals where and as the range pane shows them,
// monitoring watches the window swept now (the converter's under the band, the radio input's again once
// it is left), and a move of the window replaces monitoring's task before the task reads a sweep of it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ianalysis.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "rangeview.h"
#include "spectrumdialog.h"
#include "ui_analysiswindow.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"

namespace
{
// "6-6.5 GHz": the spectrum dialog's first window, shown 1500 MHz higher.
constexpr const char* kBandCheck = "m_pLMX_Check_4";
constexpr double kBandOffsetMHz = 1500.0;
// The radio input's window and tune before the band, MHz.
constexpr double kRadioFromMHz = 975.0;
constexpr double kRadioToMHz = 1225.0;
constexpr double kRadioTuneMHz = 1100.0;
// How close a found signal lies to what the pane shows.
constexpr double kNearMHz = 1.0;
constexpr double kNearDb = 3.0;
// The sweeps within which the band's signals are found.
constexpr int kSweeps = 10;

std::pair<double, double> Sweep()
{
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    return {from, to};
}

std::vector<MONITORING_EVENT> Events()
{
    std::vector<MONITORING_EVENT> events;
    g_DeviceThread.m_pMonitoring->GetEvents(events);
    return events;
}

// Events numbered after `lastBefore` (all of them for -1).
std::vector<MONITORING_EVENT> EventsAfter(int64_t lastBefore)
{
    std::vector<MONITORING_EVENT> events = Events();
    events.erase(std::remove_if(events.begin(), events.end(),
                                [lastBefore](const MONITORING_EVENT& event)
                                { return static_cast<int64_t>(event.id) <= lastBefore; }),
                 events.end());
    return events;
}

int64_t LastEventId()
{
    int64_t last = -1;
    for (const MONITORING_EVENT& event : Events())
        last = std::max<int64_t>(last, event.id);
    return last;
}

// An event's level as the program shows it: measured before the input chain's correction, which it
// keeps beside.
double ShownLevel(const MONITORING_EVENT& event)
{
    return event.level + event.levelCorrection;
}

class ConverterReadersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        view = WaitForRangeSpectrum(*window);
        ASSERT_NE(view, nullptr);
        spec = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
        options = window->findChild<COptionsWindow*>();
        monitoring = window->findChild<CMonitoring2Window*>();
        dialog = window->findChild<CSpectrumDialog*>();
        ASSERT_TRUE(spec && options && monitoring && dialog);
        // The operator's radio window and tune.
        view->SetXWindow(kRadioFromMHz, kRadioToMHz);
        window->OnChangeDdcFreq(kRadioTuneMHz);
        ASSERT_TRUE(WaitForSweeps(2));
        ASSERT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    }

    void TearDown() override
    {
        IMonitoring* watch = g_DeviceThread.m_pMonitoring;
        if (monitoring && watch && watch->IsRunning())
            monitoring->Form().m_pStopButton->click();
        if (QCheckBox* box = Band())
            if (box->isChecked())
                box->click();
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    QCheckBox* Band() const
    {
        return options ? options->findChild<QCheckBox*>(QLatin1String(kBandCheck)) : nullptr;
    }

    // The operator's click on "6-6.5 GHz", ticking or unticking it.
    void ClickBand()
    {
        QCheckBox* box = Band();
        ASSERT_NE(box, nullptr);
        box->click();
    }

    std::pair<double, double> ConverterWindow() const
    {
        return {static_cast<double>(dialog->m_nF0_Start), static_cast<double>(dialog->m_nF0_End)};
    }

    void OpenMonitoring()
    {
        window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        ASSERT_TRUE(monitoring->isVisible());
        // The event log's box is not what these tests are about: its autorefresh stays off.
        monitoring->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    }

    void StartMonitoring()
    {
        monitoring->Form().m_pStartButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
    }

    // The one task monitoring runs: its range, in the sweep's frequencies.
    static std::pair<double, double> TaskRange()
    {
        IMonitoring* watch = g_DeviceThread.m_pMonitoring;
        if (watch->GetTasksCount() != 1 || watch->GetTaskByOrder(0).Ranges.size() != 1)
            return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        const MONITORING_RANGE& range = watch->GetTaskByOrder(0).Ranges[0];
        return {range.StartFreq, range.EndFreq};
    }

    // The highest level the range pane's trace shows within kNearMHz of a shown frequency; minus
    // infinity where it shows nothing.
    double PaneLevelNear(double shownMHz) const
    {
        const std::vector<double>* trace = spec->GetData(1);
        double best = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; trace && i < trace->size(); ++i)
            if (std::abs(g_DeviceThread.IndexToFreq(static_cast<int>(i)) - shownMHz) <= kNearMHz)
                best = std::max(best, (*trace)[i]);
        return best;
    }

    // The strongest line of the pane's trace: under the band the converter's tone. Frequency shown, MHz.
    std::pair<double, double> PaneTone() const
    {
        const std::vector<double>* trace = spec->GetData(1);
        if (!trace || trace->empty())
            return {0.0, -std::numeric_limits<double>::infinity()};
        const auto peak = std::max_element(trace->begin(), trace->end());
        return {g_DeviceThread.IndexToFreq(static_cast<int>(peak - trace->begin())), *peak};
    }

    // The data tick on the next sweep the device loop finishes, driven as its timer drives it but
    // without the event loop, so that no other timer runs meanwhile. False when none came in time.
    bool TickOnNextSweep()
    {
        QElapsedTimer waited;
        waited.start();
        while (!g_DeviceThread.IsDataReady())
        {
            if (waited.elapsed() > 30000)
                return false;
            QThread::msleep(2);
        }
        window->OnDeviceDataArrived();
        return true;
    }

    // Every event lies on a line the pane shows, at its level.
    void ExpectEventsOnThePanesLines(const std::vector<MONITORING_EVENT>& events) const
    {
        for (const MONITORING_EVENT& event : events)
        {
            const double pane = PaneLevelNear(event.peakFreq);
            EXPECT_NEAR(ShownLevel(event), pane, kNearDb)
                << "event " << event.id << " at " << event.peakFreq << " MHz; the pane shows " << pane;
        }
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* view = nullptr;
    ISimpleGraphic* spec = nullptr;
    COptionsWindow* options = nullptr;
    CMonitoring2Window* monitoring = nullptr;
    CSpectrumDialog* dialog = nullptr;
};

TEST_F(ConverterReadersTest, MonitoringRunningWhenTheBandIsTickedLogsTheConverterToneAsThePaneShowsIt)
{
    OpenMonitoring();
    StartMonitoring();
    ASSERT_TRUE(WaitForSweeps(2));
    const int64_t lastBefore = LastEventId();

    ClickBand();
    ASSERT_DOUBLE_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    // Monitoring watches the converter's window now swept, in the sweep's frequencies.
    EXPECT_EQ(Sweep(), ConverterWindow());
    EXPECT_EQ(TaskRange(), ConverterWindow());

    bool found = false;
    std::pair<double, double> tone;
    for (int sweep = 0; sweep < kSweeps && !found; ++sweep)
    {
        ASSERT_TRUE(WaitForSweeps(1));
        tone = PaneTone();
        for (const MONITORING_EVENT& event : EventsAfter(lastBefore))
            found |= std::abs(event.peakFreq - tone.first) <= kNearMHz &&
                     std::abs(ShownLevel(event) - tone.second) <= kNearDb;
    }
    EXPECT_GT(tone.first, ConverterWindow().first + kBandOffsetMHz);
    EXPECT_LT(tone.first, ConverterWindow().second + kBandOffsetMHz);
    EXPECT_TRUE(found) << "no event within " << kSweeps << " sweeps at the tone the pane shows, "
                       << tone.first << " MHz, " << tone.second << " dBm";
    ExpectEventsOnThePanesLines(EventsAfter(lastBefore));
    EXPECT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
}

TEST_F(ConverterReadersTest, AnalyzeUnderTheBandListsTheConverterToneAsThePaneShowsIt)
{
    auto* analysis = window->findChild<CAnalysisWindow*>();
    ASSERT_NE(analysis, nullptr);
    window->OnAnalysisButton();
    ASSERT_TRUE(analysis->isVisible());
    ClickBand();
    ASSERT_TRUE(WaitForSweeps(3));

    analysis->Form().m_pAnalyzeButton->click();
    QTreeWidget* tree = analysis->Form().m_pTreeWidget;
    // Analyze waits for a whole average of the band's sweep.
    EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }, 30000))
        << "Analyze listed nothing";
    const std::pair<double, double> tone = PaneTone();
    std::ostringstream listed;
    bool found = false;
    for (const ANALYSIS_RESULT_ITEM& item : g_DeviceThread.m_pAnalysis->GetResults())
    {
        listed << item.peakFreq << " MHz " << item.level << " dBm; ";
        found |=
            std::abs(item.peakFreq - tone.first) <= kNearMHz && std::abs(item.level - tone.second) <= kNearDb;
    }
    EXPECT_TRUE(found) << "the pane's tone at " << tone.first << " MHz, " << tone.second
                       << " dBm, is not listed: " << listed.str();
}

// Stop and Start with the band ticked watch the converter's window, which stays swept; unticked, the
// radio input's window and tune come back and monitoring follows them.
TEST_F(ConverterReadersTest, MonitoringStartedUnderTheBandWatchesTheConverterWindowAndFollowsItBack)
{
    OpenMonitoring();
    ClickBand();
    ASSERT_TRUE(WaitForSweeps(2));
    StartMonitoring();
    monitoring->Form().m_pStopButton->click();
    ASSERT_FALSE(g_DeviceThread.m_pMonitoring->IsRunning());
    const int64_t lastBefore = LastEventId();
    StartMonitoring();
    EXPECT_EQ(TaskRange(), ConverterWindow());
    ASSERT_TRUE(WaitForSweeps(kSweeps));
    EXPECT_EQ(Sweep(), ConverterWindow());
    EXPECT_EQ(view->GetFrequencyWindow(), ConverterWindow());
    const std::vector<MONITORING_EVENT> underBand = EventsAfter(lastBefore);
    EXPECT_FALSE(underBand.empty());
    ExpectEventsOnThePanesLines(underBand);

    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    EXPECT_EQ(view->GetFrequencyWindow(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    EXPECT_NEAR(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6, kRadioTuneMHz, 1e-6);
    EXPECT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
    EXPECT_EQ(TaskRange(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    const int64_t lastUnderBand = LastEventId();
    ASSERT_TRUE(WaitForSweeps(kSweeps));
    EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    ExpectEventsOnThePanesLines(EventsAfter(lastUnderBand));
}

// Whichever command moves the window swept, monitoring running takes it at the move, under the band
// and when the band is left: the band ticked while the range pane is paused or shows the waterfall
// alone, a zoom under the band, one band straight to another.
TEST_F(ConverterReadersTest, MonitoringTakesTheWindowSweptWhicheverCommandMovesIt)
{
    OpenMonitoring();
    StartMonitoring();
    const std::pair<double, double> radio{kRadioFromMHz, kRadioToMHz};
    const std::pair<double, double> second{static_cast<double>(dialog->m_nF1_Start),
                                           static_cast<double>(dialog->m_nF1_End)};
    auto* secondBand = options->findChild<QCheckBox*>(QStringLiteral("m_pLMX_Check_1"));
    ASSERT_NE(secondBand, nullptr);
    const struct
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> move;
        std::function<std::pair<double, double>()> expected;
        std::function<void()> leave;
        std::function<void()> after;
    } cases[] = {
        {"the band ticked while the pane is paused", [this] { view->SetPauseState(1); },
         [this] { ClickBand(); }, [this] { return ConverterWindow(); }, [this] { ClickBand(); },
         [this] { view->SetPauseState(0); }},
        {"the band ticked over the waterfall alone",
         [this]
         {
             window->OnRangeWaterfallButton();
             if (view->GetPaneMode() != 1)
                 view->OnWaterfallSpectrum();
         },
         [this] { ClickBand(); }, [this] { return ConverterWindow(); }, [this] { ClickBand(); },
         [this] { window->OnRangeSpectrumButton(); }},
        {"a zoom under the band",
         [this]
         {
             ClickBand();
             ASSERT_TRUE(WaitForSweeps(1));
         },
         [this] { view->SetXWindow(ConverterWindow().first + 100.0, ConverterWindow().second - 100.0); },
         [this] { return std::make_pair(ConverterWindow().first + 100.0, ConverterWindow().second - 100.0); },
         [this] { ClickBand(); }, [] {}},
        {"one band straight to another",
         [this]
         {
             ClickBand();
             ASSERT_TRUE(WaitForSweeps(1));
         },
         [secondBand] { secondBand->click(); }, [second] { return second; },
         [secondBand] { secondBand->click(); }, [] {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.before();
        c.move();
        ASSERT_GT(g_FreqOffset.load(), 0.0);
        EXPECT_EQ(Sweep(), c.expected());
        EXPECT_EQ(TaskRange(), c.expected());
        ASSERT_TRUE(WaitForSweeps(1));
        EXPECT_EQ(Sweep(), c.expected());
        c.leave();
        ASSERT_EQ(g_FreqOffset.load(), 0.0);
        EXPECT_EQ(Sweep(), radio);
        EXPECT_EQ(TaskRange(), radio);
        c.after();
        ASSERT_TRUE(WaitForSweeps(1));
        EXPECT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
        EXPECT_EQ(TaskRange(), radio);
    }
}

// A move of the window while monitoring runs replaces the task at the move: the task before it never
// reads a sweep of the new window, so no event it would open there is finished by the restart as soon
// as it opened (a 0 s event in the log). The data tick, the range pane's store and monitoring's poll
// are driven as their timers drive them, and nothing else runs meanwhile: the store and the poll come
// right after the tick that opened the first event over the new window.
TEST_F(ConverterReadersTest, AWindowMovedWhileMonitoringRunsLeavesNoZeroSecondEvent)
{
    OpenMonitoring();
    StartMonitoring();
    IMonitoring* watch = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(QTest::qWaitFor([] { return !Events().empty(); }, 30000)) << "no event within 30 s";
    ASSERT_TRUE(WaitForSweeps(3));
    const int64_t lastBefore = LastEventId();

    const std::pair<double, double> moved{1000.0, 1200.0};
    view->SetXWindow(moved.first, moved.second);
    ASSERT_EQ(Sweep(), moved);
    EXPECT_EQ(TaskRange(), moved);
    for (int tick = 0; tick < 100 && LastEventId() <= lastBefore; ++tick)
        ASSERT_TRUE(TickOnNextSweep()) << "the device loop finished no sweep";
    ASSERT_GT(LastEventId(), lastBefore) << "no event over the moved window";
    view->OnTimer();
    monitoring->OnTimer();

    MONITORING_EVENT_CHANGES changes;
    watch->GetEventsSince(0, changes);
    for (const MONITORING_FINISHED_EVENT& finished : changes.finished)
    {
        const MONITORING_EVENT& event = finished.event;
        if (static_cast<int64_t>(event.id) <= lastBefore)
            continue;
        EXPECT_GT(event.lastTime, event.startTime)
            << "event " << event.id << " at " << event.peakFreq << " MHz finished as soon as it opened";
    }
    EXPECT_TRUE(watch->IsRunning());
    EXPECT_EQ(TaskRange(), moved);
}
}  // namespace
