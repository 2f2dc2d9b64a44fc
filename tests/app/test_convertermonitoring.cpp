// Monitoring in demo mode, in-process with the real library and the main window: behind a converter
// band the first event tunes the receiver where the device sees the signal, and following that retune
// leaves the task's sweep and the range it watches where the operator put them, while the radio input's
// window stays the one stored for it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "imonitoring.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangeview.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewbase.h"

namespace
{
// The converter band "12-12.5 GHz" and what it adds to every device frequency, MHz.
constexpr const char* kBandCheck = "m_pLMX_Check_1";
constexpr double kBandOffsetMHz = 7000.0;
// The sweep the operator watches, device frequencies in MHz.
constexpr double kSweepStartMHz = 5000.0;
constexpr double kSweepEndMHz = 5500.0;

class ConverterMonitoringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Thresholds the demo's signals stand far above.
        g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
        g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 50);
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        view = WaitForRangeSpectrum(*window);
        ASSERT_NE(view, nullptr);
        options = window->findChild<COptionsWindow*>();
        ASSERT_NE(options, nullptr);
        monitoring = window->findChild<CMonitoring2Window*>();
        ASSERT_NE(monitoring, nullptr);
    }

    void TearDown() override
    {
        if (monitoring && g_DeviceThread.m_pMonitoring && g_DeviceThread.m_pMonitoring->IsRunning())
            monitoring->Form().m_pStopButton->click();
        if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(kBandCheck)) : nullptr)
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

    static void ExpectSweep(double start, double end)
    {
        double from = 0.0;
        double to = 0.0;
        g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
        EXPECT_DOUBLE_EQ(from, start);
        EXPECT_DOUBLE_EQ(to, end);
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* view = nullptr;
    COptionsWindow* options = nullptr;
    CMonitoring2Window* monitoring = nullptr;
};

TEST_F(ConverterMonitoringTest, BehindAConverterTheFirstEventTunesTheDeviceFrequencyAndTheSweepStays)
{
    // The radio input's window, stored for it before the band is chosen.
    const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
    const auto stored = [&prefix](const char* key)
    { return g_Parameters.GetDouble(QStringLiteral("RangeSpectrum"), prefix + QLatin1String(key), 0.0); };
    view->OnTimer();
    const double radioStart = stored("StartXValue");
    const double radioEnd = stored("EndXValue");
    auto* band = options->findChild<QCheckBox*>(QLatin1String(kBandCheck));
    ASSERT_NE(band, nullptr);
    band->click();
    ASSERT_DOUBLE_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    // The operator's window on the band: the sweep follows it.
    view->SetXWindow(kSweepStartMHz, kSweepEndMHz);
    IGraphic* spec = view->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(spec, nullptr);
    ASSERT_DOUBLE_EQ(spec->GetXFrom(), kSweepStartMHz);
    ASSERT_DOUBLE_EQ(spec->GetXTo(), kSweepEndMHz);
    ExpectSweep(kSweepStartMHz, kSweepEndMHz);
    ASSERT_TRUE(WaitForSweeps(3));
    // The converter's window is not the input's: the store keeps the radio's.
    view->OnTimer();
    ASSERT_DOUBLE_EQ(stored("StartXValue"), radioStart);
    ASSERT_DOUBLE_EQ(stored("EndXValue"), radioEnd);

    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double tuneBefore = bits->GetTuneFreq();
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    ASSERT_TRUE(monitoring->isVisible());
    // The event log's box is not what this test is about: its autorefresh stays off.
    monitoring->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    monitoring->Form().m_pStartButton->click();
    IMonitoring* watch = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(watch && watch->IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bits->GetTuneFreq() != tuneBefore; }, 30000))
        << "no event retuned the receiver within 30 s of demo data";
    const double tunedMHz = bits->GetTuneFreq() / 1e6;
    // A few more ticks: the panes follow the retune, and the poll looks at the stored range again.
    ASSERT_TRUE(WaitForSweeps(3));
    monitoring->OnTimer();

    // The receiver sits on the device frequency of an event, inside the watched sweep.
    std::vector<MONITORING_EVENT> events;
    watch->GetEvents(events);
    ASSERT_FALSE(events.empty());
    const auto first = std::min_element(events.begin(), events.end(),
                                        [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_GE(tunedMHz + kBandOffsetMHz, first->startFreq - 1.0);
    EXPECT_LE(tunedMHz + kBandOffsetMHz, first->endFreq + 1.0);
    EXPECT_GE(tunedMHz, kSweepStartMHz);
    EXPECT_LE(tunedMHz, kSweepEndMHz);
    // The panes and the stored frequency follow the retune; the sweep and the watched range stay.
    IGraphic* bandSpec =
        window->findChild<CViewBase*>(QStringLiteral("m_pDdcGraphView"))->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(bandSpec, nullptr);
    EXPECT_LE(bandSpec->GetXMin(), tunedMHz);
    EXPECT_GE(bandSpec->GetXMax(), tunedMHz);
    EXPECT_NEAR(g_Parameters.GetDouble(QStringLiteral("Device"), prefix + QStringLiteral("DdcFreq"), 0.0),
                tunedMHz, 1e-6);
    ExpectSweep(kSweepStartMHz, kSweepEndMHz);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), kSweepStartMHz);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), kSweepEndMHz);
    EXPECT_DOUBLE_EQ(stored("StartXValue"), radioStart);
    EXPECT_DOUBLE_EQ(stored("EndXValue"), radioEnd);
    EXPECT_TRUE(watch->IsRunning());
}

// A task's set-up sweeps the task's own range: the range spectrum and waterfall show that sweep under
// its axis, and the waterfall's rows of the operator's range are not drawn under it.
TEST_F(ConverterMonitoringTest, ATaskThatSweepsItsOwnRangeIsShownUnderItsAxis)
{
    view->SetXWindow(200.0, 450.0);
    ExpectSweep(200.0, 450.0);
    ASSERT_TRUE(WaitForSweeps(3));
    IGraphic* spec = view->GetGraphic(QStringLiteral("Spec"));
    IGraphic* waterfall = view->GetGraphic(QStringLiteral("Waterfall"));
    ASSERT_TRUE(spec && waterfall);

    IMonitoring* watch = g_DeviceThread.m_pMonitoring;
    ASSERT_NE(watch, nullptr);
    MONITORING_TASK task;
    task.Enabled = true;
    task.Name = L"own range";
    task.Channel = g_DeviceThread.m_pControlBits->GetCurrentChannelIndex();
    ASSERT_TRUE(task.Channel == 0 || task.Channel == 3);
    task.Ranges = {{100.0, 150.0}};
    // A threshold no demo signal reaches: no event retunes the receiver.
    task.AbsThreshold = 100.0;
    const int id = watch->AddTask(task);
    watch->Start({}, 0);
    ASSERT_TRUE(WaitForSweeps(3));
    watch->Stop(0);
    watch->RemoveTask(id);

    ExpectSweep(100.0, 150.0);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), 100.0);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), 150.0);
    EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), 100.0);
    EXPECT_DOUBLE_EQ(waterfall->GetXTo(), 150.0);
}
}  // namespace
