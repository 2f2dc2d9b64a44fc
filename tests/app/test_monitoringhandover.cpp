// Monitoring across a command that moves the sweep, in demo mode through the main window with the
// settings of a first start: monitoring runs over 975-1225 MHz with the range averaging "Instant" chosen
// in Options while it runs, and a tune outside that window sweeps around the tune before the range
// pane's axis follows. The task is handed the window swept at the move, never reads a sweep of another
// window, and logs no event of 0 s at the carriers it watched all along.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "ddcview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "imonitoring.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "pulsewindow.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
constexpr double kWatchedFromMHz = 975.0;
constexpr double kWatchedToMHz = 1225.0;
// Inside the watched window: the band pane's tune before the command.
constexpr double kTuneInsideMHz = 1100.0;
// The start of the sweep a tune to 1240 MHz moves to (1115-1365 MHz).
constexpr double kNewSweepFromMHz = 1115.0;
// An event seen this long is a carrier present all along, not a flicker of the noise, s.
constexpr int64_t kLastingSeconds = 2;

std::pair<double, double> Sweep()
{
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    return {from, to};
}

std::string Described(const std::vector<MONITORING_EVENT>& events)
{
    std::ostringstream text;
    for (const MONITORING_EVENT& event : events)
        text << event.peakFreq << " MHz (" << event.startTime << "-" << event.lastTime << " s); ";
    return text.str();
}

class MonitoringHandOverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
        monitoringWindow = window->findChild<CMonitoring2Window*>();
        monitoring = g_DeviceThread.m_pMonitoring;
        ASSERT_TRUE(band && monitoringWindow && monitoring);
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

    // The window the operator looks at, shown and stored as a zoom leaves it, and swept; the band pane
    // tuned inside it.
    void Watch(double fromMHz, double toMHz)
    {
        const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                               fromMHz);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), toMHz);
        range->SetXWindow(fromMHz, toMHz);
        window->OnChangeDdcFreq(kTuneInsideMHz);
        ASSERT_EQ(Sweep(), std::make_pair(fromMHz, toMHz));
    }

    // Monitoring started over the window, with the averaging chosen in Options while it runs: the poll
    // starts it again with that averaging.
    void StartMonitoringWith(const QString& averaging)
    {
        if (!monitoringWindow->isVisible())
            window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        ASSERT_TRUE(monitoringWindow->isVisible());
        // The event log's box is not what this test is about: its autorefresh stays off.
        monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
        monitoringWindow->Form().m_pStartButton->click();
        ASSERT_TRUE(monitoring->IsRunning());
        auto* combo = window->findChild<COptionsWindow*>()->findChild<QComboBox*>(
            QStringLiteral("m_pRangeSpecAverCombo"));
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(averaging);
        ASSERT_GE(index, 0) << averaging.toStdString();
        combo->setCurrentIndex(index);
        monitoringWindow->OnTimer();
        ASSERT_TRUE(monitoring->IsRunning());
        ASSERT_EQ(g_DeviceThread.m_pRangeFft1->GetAveraging(), index);
    }

    // The events in progress that have lasted a while: the carriers present all along.
    std::vector<MONITORING_EVENT> Lasting()
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring->GetEventsSince(0, changes);
        std::vector<MONITORING_EVENT> lasting;
        for (const MONITORING_EVENT& event : changes.inProgress)
            if (event.lastTime - event.startTime >= kLastingSeconds)
                lasting.push_back(event);
        return lasting;
    }

    // Waits until carriers of the watched window that the new sweep covers too have lasting events.
    std::vector<MONITORING_EVENT> WaitForLastingCarriers()
    {
        const auto inBoth = [this]
        {
            const std::vector<MONITORING_EVENT> lasting = Lasting();
            return std::count_if(lasting.begin(), lasting.end(),
                                 [](const MONITORING_EVENT& event)
                                 { return event.peakFreq >= kNewSweepFromMHz; }) >= 2;
        };
        EXPECT_TRUE(QTest::qWaitFor(inBoth, 60000)) << "no lasting events of the demo carriers";
        return Lasting();
    }

    // The finished events numbered `since` or later.
    std::vector<MONITORING_EVENT> FinishedSince(uint64_t since)
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring->GetEventsSince(since, changes);
        std::vector<MONITORING_EVENT> finished;
        for (const MONITORING_FINISHED_EVENT& held : changes.finished)
            finished.push_back(held.event);
        return finished;
    }

    // The id the next event opened gets: ids only grow.
    uint32_t NextEventId()
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        uint32_t next = 0;
        for (const MONITORING_EVENT& event : events)
            next = std::max(next, event.id + 1);
        return next;
    }

    uint64_t NextFinished()
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring->GetEventsSince(0, changes);
        return changes.next;
    }

    // A frequency typed into the band pane's tune dialog, opened by a click on its tune label.
    void TypeTune(const QString& mhz)
    {
        band->grab();
        ASSERT_FALSE(band->GetTuneLabelBox().isEmpty()) << "the band pane shows no tune label";
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(mhz, QString()), QStringLiteral("ChangeBandFrequency"));
        Click(band, band->GetTuneLabelBox().center());
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    QPushButton* Pause() { return window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton")); }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CDdcView* band = nullptr;
    CMonitoring2Window* monitoringWindow = nullptr;
    IMonitoring* monitoring = nullptr;
};

// Each command that tunes outside the watched window moves the sweep there: the task watches the new
// sweep from the command on, the events of the window before end with it at their own lengths, and the
// carriers watched all along are not logged as events of 0 s.
TEST_F(MonitoringHandOverTest, ATuneOutsideTheWindowHandsTheTaskTheSweepAtTheMoveAndLogsNoEventOf0s)
{
    const struct
    {
        const char* what;
        const char* averaging;
        std::function<void()> command;
    } cases[] = {
        {"an analysis row's tune to 1240 MHz", "Instant",
         [this]
         {
             auto* analysis = window->findChild<CAnalysisWindow*>();
             ASSERT_NE(analysis, nullptr);
             emit analysis->freqChange(1240.0, 0.2);
         }},
        {"1240 MHz typed on the band pane's label", "Instant", [this] { TypeTune(QStringLiteral("1240")); }},
        {"1240 MHz typed, with the averaging \"Peak\"", "Peak", [this] { TypeTune(QStringLiteral("1240")); }},
        {"1240 MHz typed, with the range pane paused", "Instant",
         [this]
         {
             Pause()->click();
             ASSERT_EQ(range->GetPauseState(), 1);
             TypeTune(QStringLiteral("1240"));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Watch(kWatchedFromMHz, kWatchedToMHz);
        StartMonitoringWith(QLatin1String(c.averaging));
        const std::vector<MONITORING_EVENT> carriers = WaitForLastingCarriers();
        // Taken at the command itself, once the program has handled it: the tune dialog's own loop may
        // still pass rows of the window before, and what they open is that window's.
        uint64_t since = 0;
        uint32_t firstAfter = 0;
        bool commanded = false;
        const auto atCommand = [&]
        {
            if (commanded)
                return;
            commanded = true;
            since = NextFinished();
            firstAfter = NextEventId();
        };
        const QMetaObject::Connection tuned =
            QObject::connect(band, &CViewBase::changeDdcFreq, [&atCommand](double) { atCommand(); });
        const QMetaObject::Connection chosen =
            QObject::connect(window->findChild<CAnalysisWindow*>(), &CAnalysisWindow::freqChange,
                             [&atCommand](double, double) { atCommand(); });

        c.command();
        QObject::disconnect(tuned);
        QObject::disconnect(chosen);
        ASSERT_TRUE(commanded) << "the command tuned nowhere";
        const std::pair<double, double> swept = Sweep();
        ASSERT_GT(swept.second, kWatchedToMHz) << "the command did not move the sweep";
        // Handed over in the command itself: no tick of the new sweep reaches the task before it.
        EXPECT_DOUBLE_EQ(monitoringWindow->GetStartFreq(), swept.first);
        EXPECT_DOUBLE_EQ(monitoringWindow->GetEndFreq(), swept.second);
        ASSERT_TRUE(monitoring->IsRunning());
        ASSERT_EQ(monitoring->GetTasksCount(), 1);
        EXPECT_DOUBLE_EQ(monitoring->GetTaskByOrder(0).Ranges.at(0).StartFreq, swept.first);

        // The first sweeps of the new window reach the task, and the events it had end by then, each at
        // its own length. One opened after the command and finished as soon as it was seen was made of a
        // sweep its task was not started under: the carriers go on, and so would a true event of theirs.
        ASSERT_TRUE(WaitForSweeps(6));
        std::vector<MONITORING_EVENT> ofNoTime;
        for (const MONITORING_EVENT& event : FinishedSince(since))
            if (event.id >= firstAfter && event.lastTime == event.startTime)
                ofNoTime.push_back(event);
        EXPECT_TRUE(ofNoTime.empty()) << "events of 0 s made after the command: " << Described(ofNoTime)
                                      << "the carriers before it: " << Described(carriers);

        monitoringWindow->Form().m_pStopButton->click();
        if (range->GetPauseState() == 1)
            Pause()->click();
        // The next case starts from the watched window again.
        window->findChild<QComboBox*>(QStringLiteral("m_pRangeSpecAverCombo"))->setCurrentIndex(3);
    }
}
// The sweep switched off and on again over the same window while monitoring runs: "Only DDC" pressed and
// released, or the pulse detector's window opened and closed. The sweep that comes back is a new one of the
// same layout; the task is handed it and goes on logging the carriers it watched, on a first start's
// window and settings.
TEST_F(MonitoringHandOverTest, ASweepSwitchedOffAndOnAgainIsWatchedOnByTheTask)
{
    auto* onlyDdc = window->findChild<QPushButton*>(QStringLiteral("m_pOnlyDdcButton"));
    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_TRUE(onlyDdc && pulse);
    ASSERT_TRUE(onlyDdc->isVisible() && onlyDdc->isEnabled());
    const struct
    {
        const char* what;
        std::function<void()> off;
        std::function<void()> on;
    } cases[] = {
        {"\"Only DDC\" pressed and released", [onlyDdc] { onlyDdc->click(); },
         [onlyDdc] { onlyDdc->click(); }},
        {"the pulse window opened and closed", [this] { window->OnPulseButton(); },
         [this] { window->OnPulseButton(); }},
    };
    // The newest time a carrier was seen by the task, s.
    const auto newestSeen = [this]
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        int64_t newest = 0;
        for (const MONITORING_EVENT& event : events)
            newest = std::max(newest, event.lastTime);
        return newest;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!monitoringWindow->isVisible())
            window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        ASSERT_TRUE(monitoringWindow->isVisible());
        // The event log's box is not what this test is about: its autorefresh stays off.
        monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
        monitoringWindow->Form().m_pStartButton->click();
        ASSERT_TRUE(monitoring->IsRunning());
        const int64_t started = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return newestSeen() > started; }, 60000))
            << "no carrier of the demo logged";

        c.off();
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled() && !g_DeviceThread.m_pAdf->IsOnlyDdc())
            << "the sweep still runs";
        ASSERT_TRUE(WaitForSweeps(3));
        c.on();
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled() && !g_DeviceThread.m_pAdf->IsOnlyDdc())
            << "the sweep did not run again";
        ASSERT_TRUE(monitoring->IsRunning());
        const int64_t resumed = QDateTime::currentSecsSinceEpoch();
        EXPECT_TRUE(QTest::qWaitFor([&] { return newestSeen() > resumed + 1; }, 30000))
            << "the task logs nothing since the sweep ran again (last seen " << newestSeen() << ", resumed "
            << resumed << ")";
        monitoringWindow->Form().m_pStopButton->click();
    }
}
}  // namespace
