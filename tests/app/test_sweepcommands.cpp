// Commands that reach the receiver or the sweep from what the panes show, in demo mode through the main
// window: a frequency read on the range pane (a click, its maximum, an analysis row) tunes the receiver
// below a converter band's offset, which labels the range and band panes but not the demodulator's
// baseband; ending the analysis results in a sweep move tunes nothing; and ending the known ranges'
// multi-range sweep gives the synthesizer back the window the range pane shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "analysisspectrumgraphic.h"
#include "analysiswindow.h"
#include "demodview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "iknownfreqdetect.h"
#include "imonitoring.h"
#include "imultiadf4350.h"
#include "knownfreqrangeswindow.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumgraphic.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
// The radio window and tune the operator works in, MHz.
constexpr double kRadioFromMHz = 1000.0;
constexpr double kRadioToMHz = 1250.0;
constexpr double kRadioTuneMHz = 1100.0;
// "6-6.5 GHz": the converter sweeps the spectrum dialog's first window, 4500-5000 MHz, shown 1500 MHz up.
constexpr const char* kBand = "m_pLMX_Check_4";
constexpr double kBandOffsetMHz = 1500.0;
constexpr double kBandFromMHz = 4500.0;
constexpr double kBandToMHz = 5000.0;
// The receiver is set to the hertz.
constexpr double kHertzMHz = 1e-6;

double ReceiverMHz()
{
    return g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6;
}

std::pair<double, double> Sweep()
{
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    return {from, to};
}

class SweepCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        options = window->findChild<COptionsWindow*>();
        analysis = window->findChild<CAnalysisWindow*>();
        spec = dynamic_cast<CQSpectrumGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        rangeWaterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_TRUE(options && analysis && spec && rangeWaterfall);
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the demo sweeps";
    }

    void TearDown() override
    {
        if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(kBand)) : nullptr)
            if (box->isChecked())
                box->click();
        if (window)
        {
            window->OnCountersTimer();
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    // The operator's radio window and tune, taken by the sweep and the receiver.
    void SetRadioWindowAndTune()
    {
        range->SetXWindow(kRadioFromMHz, kRadioToMHz);
        window->OnChangeDdcFreq(kRadioTuneMHz);
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        ASSERT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        ASSERT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertzMHz);
    }

    // The converter band ticked and acted on, and its first sweeps shown.
    void ChooseBand()
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(kBand));
        ASSERT_NE(box, nullptr);
        box->click();
        window->OnCountersTimer();
        ASSERT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
        ASSERT_TRUE(WaitForSweeps(3));
        window->OnCountersTimer();
        ASSERT_EQ(Sweep(), std::make_pair(kBandFromMHz, kBandToMHz));
    }

    // Analyze over the live trace, its rows listed.
    QTreeWidget* Analyze()
    {
        if (!analysis->isVisible())
            window->OnAnalysisButton();
        EXPECT_TRUE(WaitForSweeps(2));
        analysis->Form().m_pAnalyzeButton->click();
        QTreeWidget* tree = analysis->Form().m_pTreeWidget;
        // It waits for a whole average of the sweep in force.
        EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }, 30000)) << "no results";
        return tree;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    COptionsWindow* options = nullptr;
    CAnalysisWindow* analysis = nullptr;
    CQSpectrumGraphic* spec = nullptr;
    CQWaterfallGraphic* rangeWaterfall = nullptr;
};

// Under "6-6.5 GHz" the range pane reads 6000-6500 MHz over the converter's sweep of 4500-5000: what is
// read there tunes the receiver 1500 MHz below, inside the sweep, which stays where the band put it.
TEST_F(SweepCommandsTest, AFrequencyReadOnTheRangePaneTunesTheReceiverBelowTheConverterBand)
{
    ASSERT_NO_FATAL_FAILURE(SetRadioWindowAndTune());
    ASSERT_NO_FATAL_FAILURE(ChooseBand());
    range->grab();
    const QRect plot = spec->GetPlotRect();
    ASSERT_FALSE(plot.isEmpty());

    // What each command reads as shown, and does; NaN where the shown value is the view's own maximum.
    const struct
    {
        const char* what;
        std::function<double()> command;
    } commands[] = {
        {"a click on the range spectrum",
         [&]
         {
             const int px = plot.width() * 3 / 10;
             const double shown = range->FreqAtPixel(spec, plot, px);
             Click(range, QPoint(plot.left() + px, plot.center().y()));
             return shown;
         }},
        {"Set Max Freq As Band Window Center",
         [&]
         {
             std::unique_ptr<QMenu> menu(range->CreateContextMenu());
             for (QAction* action : menu ? menu->actions() : QList<QAction*>())
                 if (action->text() == QStringLiteral("Set Max Freq As Band Window Center"))
                 {
                     action->trigger();
                     return std::nan("");
                 }
             ADD_FAILURE() << "no such menu entry";
             return std::nan("");
         }},
        {"an analysis row chosen",
         [&]
         {
             // A finished run as the library leaves it, with a result at 6200 MHz as shown.
             if (!analysis->isVisible())
                 window->OnAnalysisButton();
             analysis->Form().m_pAnalyzeButton->click();
             // It runs on a whole average of the band's sweep.
             if (!QTest::qWaitFor([&] { return !analysis->IsWaiting(); }, 30000))
             {
                 ADD_FAILURE() << "Analyze never ran";
                 return std::nan("");
             }
             std::vector<ANALYSIS_RESULT_ITEM>& results = g_DeviceThread.m_pAnalysis->GetResults();
             results.clear();
             ANALYSIS_RESULT_ITEM item;
             item.startFreq = 6199.5;
             item.peakFreq = 6200.0;
             item.endFreq = 6200.5;
             item.level = -40.0;
             item.excess = 20.0;
             item.status = 2;
             results.push_back(item);
             analysis->OnCheckResultTimer();
             QTreeWidget* tree = analysis->Form().m_pTreeWidget;
             QTreeWidgetItem* row = tree->topLevelItem(0);
             if (row == nullptr)
             {
                 ADD_FAILURE() << "the result is not listed";
                 return std::nan("");
             }
             const double shown = row->data(0, Qt::UserRole).toDouble();
             tree->setCurrentItem(row);
             return shown;
         }},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.what);
        window->OnChangeDdcFreq(4600.0);
        ASSERT_NEAR(ReceiverMHz(), 4600.0, kHertzMHz);
        const double shown = c.command();
        if (!std::isnan(shown))
        {
            EXPECT_GE(shown, kBandFromMHz + kBandOffsetMHz);
            EXPECT_LE(shown, kBandToMHz + kBandOffsetMHz);
            EXPECT_NEAR(ReceiverMHz(), shown - kBandOffsetMHz, 1e-3);
        }
        EXPECT_GE(ReceiverMHz(), kBandFromMHz);
        EXPECT_LE(ReceiverMHz(), kBandToMHz);
        EXPECT_NE(ReceiverMHz(), 4600.0) << "nothing was tuned";
        EXPECT_EQ(Sweep(), std::make_pair(kBandFromMHz, kBandToMHz)) << "the sweep left the band";
    }

    // The analysis markers sit on the points of the results they mark.
    const std::vector<ANALYSIS_RESULT_ITEM> results = g_DeviceThread.m_pAnalysis->GetResults();
    const auto& overlay = dynamic_cast<CQAnalysisSpectrumGraphic&>(*spec).GetAnalysis();
    ASSERT_EQ(overlay.GetItems().size(), static_cast<int>(results.size()));
    const double pointMHz = g_DeviceThread.GetScanStep();
    for (int k = 0; k < overlay.GetItems().size(); ++k)
        EXPECT_NEAR(g_DeviceThread.IndexToFreq(overlay.GetItems()[k].peakIndex),
                    results[static_cast<size_t>(k)].peakFreq, pointMHz)
            << "marker " << k;
}

// The offset labels the range and band panes only: the demodulator's audio spectrum is baseband.
TEST_F(SweepCommandsTest, TheConverterBandLabelsTheRangeAndBandPanesButNotTheDemodulatorsBaseband)
{
    ASSERT_NO_FATAL_FAILURE(ChooseBand());
    auto* demod = window->findChild<CDemodView*>(QStringLiteral("m_pDemodGraphView"));
    ASSERT_NE(demod, nullptr);
    demod->grab();
    range->grab();
    for (const char* name : {"Spec", "Waterfall"})
    {
        SCOPED_TRACE(name);
        auto* pane = dynamic_cast<CQSpectrumGraphicBase*>(demod->GetGraphic(QLatin1String(name)));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->AxisOffsetMHz(), 0.0);
        const QRect plot = pane->GetPlotRect();
        EXPECT_NEAR(demod->FreqAtPixel(pane, plot, 0), pane->GetXFrom(), 1e-9) << "the readout is shifted";
    }
    EXPECT_EQ(spec->AxisOffsetMHz(), kBandOffsetMHz);
    EXPECT_EQ(rangeWaterfall->AxisOffsetMHz(), kBandOffsetMHz);
}

// With an analysis row chosen, a command that moves the sweep ends the results; the list emptied
// then must not tune the receiver back to the row.
TEST_F(SweepCommandsTest, EndingTheResultsOfAChosenRowTunesNothing)
{
    const struct
    {
        const char* what;
        std::function<void()> command;
        double receiverMHz;
        std::pair<double, double> window;
    } commands[] = {
        {"a tune typed outside the sweep",
         [this] { window->OnChangeDdcFreq(5900.0); },
         5900.0,
         {5775.0, 6025.0}},
        {"a converter band chosen", [this] { ChooseBand(); }, -1.0, {kBandFromMHz, kBandToMHz}},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(SetRadioWindowAndTune());
        QTreeWidget* tree = Analyze();
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        const double rowMHz = row->data(0, Qt::UserRole).toDouble();
        tree->setCurrentItem(row);
        ASSERT_NEAR(ReceiverMHz(), rowMHz, 1e-3);

        c.command();
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();

        EXPECT_EQ(tree->topLevelItemCount(), 0) << "the results of the sweep before are listed";
        EXPECT_EQ(range->GetFrequencyWindow(), c.window);
        EXPECT_EQ(Sweep(), c.window);
        if (c.receiverMHz > 0.0)
        {
            EXPECT_NEAR(ReceiverMHz(), c.receiverMHz, kHertzMHz);
        }
        EXPECT_GE(ReceiverMHz(), c.window.first);
        EXPECT_LE(ReceiverMHz(), c.window.second);
        if (g_FreqOffset.load() > 0.0)
        {
            options->findChild<QCheckBox*>(QLatin1String(kBand))->click();
            window->OnCountersTimer();
        }
    }
}

// The known ranges' multi-range sweep over 453-457.5 and 463-467.5 MHz ends: the synthesizer sweeps the
// window the range pane shows (and stores) again, its waterfall restarted, as at any sweep move. Monitoring
// running meanwhile watches that window too, and its task sweeps nothing else.
TEST_F(SweepCommandsTest, EndingTheKnownRangesSweepSweepsTheWindowTheRangePaneShows)
{
    auto* known = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(known, nullptr);
    auto* tree = known->findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    ASSERT_NE(tree, nullptr);
    IMultiAdf4350* multi = g_DeviceThread.m_pMultiAdf;
    ASSERT_NE(multi, nullptr);
    const auto tick = [&](bool on)
    {
        QTreeWidgetItem* last = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            const KNOWN_FREQ_RANGE* listed =
                g_DeviceThread.m_pKnownFreq1->GetRange(row->data(0, Qt::UserRole).toInt());
            if (listed == nullptr || (listed->StartFreq != 453.0 && listed->StartFreq != 463.0))
                continue;
            row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            last = row;
        }
        ASSERT_NE(last, nullptr) << "no 450 MHz range listed";
        known->OnTreeItemClicked(last, 0);
    };
    const struct
    {
        const char* what;
        bool watching;
        std::function<void()> leave;
    } ends[] = {
        {"the window closed", false, [&] { window->OnRangesButton(); }},
        {"the last range unticked", false, [&] { tick(false); }},
        {"the window closed under monitoring", true, [&] { window->OnRangesButton(); }},
        {"the last range unticked under monitoring", true, [&] { tick(false); }},
    };
    auto* monitoring = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoring, nullptr);
    IMonitoring* watch = g_DeviceThread.m_pMonitoring;
    const auto watched = [watch]
    {
        if (watch->GetTasksCount() != 1 || watch->GetTaskByOrder(0).Ranges.size() != 1)
            return std::make_pair(-1.0, -1.0);
        const MONITORING_RANGE& task = watch->GetTaskByOrder(0).Ranges[0];
        return std::make_pair(task.StartFreq, task.EndFreq);
    };
    for (const auto& e : ends)
    {
        SCOPED_TRACE(e.what);
        ASSERT_NO_FATAL_FAILURE(SetRadioWindowAndTune());
        if (e.watching)
        {
            if (!monitoring->isVisible())
            {
                window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
                ASSERT_TRUE(monitoring->isVisible());
                // The event log's box is not what this test is about: its autorefresh stays off.
                monitoring->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
            }
            monitoring->Form().m_pStartButton->click();
            ASSERT_TRUE(watch->IsRunning());
            ASSERT_EQ(watched(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        }
        window->OnRangesButton();
        ASSERT_TRUE(known->isVisible());
        ASSERT_NO_FATAL_FAILURE(tick(true));
        ASSERT_TRUE(multi->IsEnabled());
        ASSERT_TRUE(WaitForSweeps(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rangeWaterfall->LivePage().count > 0; }, 10000) ||
                    range->GetPaneMode() >= 4);

        e.leave();

        EXPECT_FALSE(multi->IsEnabled());
        EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        EXPECT_EQ(rangeWaterfall->LivePage().count, 0) << "the waterfall goes on from the ranges' sweep";
        EXPECT_LT(range->GetPaneMode(), 4);
        // Three sweeps later the device still sweeps the window, and the spectrum is laid over it.
        ASSERT_TRUE(WaitForSweeps(3));
        window->OnCountersTimer();
        EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        const int middle = static_cast<int>(g_DeviceThread.m_FreqTable.size() / 2);
        EXPECT_GE(g_DeviceThread.IndexToFreq(middle), kRadioFromMHz);
        EXPECT_LE(g_DeviceThread.IndexToFreq(middle), kRadioToMHz);
        if (e.watching)
        {
            EXPECT_TRUE(watch->IsRunning());
            EXPECT_EQ(watched(), std::make_pair(kRadioFromMHz, kRadioToMHz));
            // Its events tune the receiver: the next case sets its own tune first.
            monitoring->Form().m_pStopButton->click();
        }
        if (known->isVisible())
            window->OnRangesButton();
    }
}
// A thread that clamps the synthesizer's sweep and the receiver without pause, as the device's blocks
// do. The device takes the sweep and clamps in one locked step; a clamp here that took the sweep before
// a command moved it and clamped after would raise the receiver where no device could, so it is told.
class ClampingThread
{
public:
    ClampingThread() : m_thread([this] { Run(); }) {}
    ~ClampingThread()
    {
        m_stop = true;
        m_thread.join();
    }
    ClampingThread(const ClampingThread&) = delete;
    ClampingThread& operator=(const ClampingThread&) = delete;

    void Forget() { m_stale = false; }
    // Whether a clamp since Forget took the sweep before a move: the one under way is waited for.
    bool MetAStaleClamp()
    {
        const unsigned clampsRead = m_clamps;
        while (m_clamps < clampsRead + 2)
            std::this_thread::yield();
        return m_stale;
    }

private:
    void Run()
    {
        IAdf4350* adf = g_DeviceThread.m_pAdf;
        while (!m_stop)
        {
            const std::pair<double, double> taken = Sweep();
            double start = taken.first;
            double end = taken.second;
            adf->ClampScanRange(&start, &end);
            if (Sweep() != taken)
                m_stale = true;
            ++m_clamps;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stale{false};
    std::atomic<unsigned> m_clamps{0};
    std::thread m_thread;
};

// Commands in turns at `low` and `high` MHz (each a little further on), each made from a sweep the one
// before left elsewhere, while a device clamps without pause: the receiver ends on the frequency the
// channel gives the one asked, with the sweep over it. About half the commands meet a clamp across their
// sweep's move; on until 60 did not, of at most 2000.
void ExpectEveryTuneHolds(const std::function<void(double)>& tune, double low, double high)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const int kCounted = 60;
    const int kMostRounds = 2000;
    ClampingThread device;
    int counted = 0;
    int missed = 0;
    for (int round = 0; counted < kCounted && round < kMostRounds; ++round)
    {
        const double asked = (round % 2 == 0 ? low : high) + round % 500;
        const double taken = bits->TuneFreqInChannel(asked * 1e6, bits->GetBandwidthIndex()) / 1e6;
        device.Forget();
        tune(asked);
        const double receiver = ReceiverMHz();
        const std::pair<double, double> sweep = Sweep();
        if (device.MetAStaleClamp())
            continue;
        ++counted;
        if (std::abs(receiver - taken) > kHertzMHz || sweep.first > taken || sweep.second < taken)
        {
            if (missed++ == 0)
                ADD_FAILURE() << "asked " << asked << " MHz, which the channel gives as " << taken
                              << " MHz: the receiver is on " << receiver << " MHz and the sweep on "
                              << sweep.first << " - " << sweep.second;
        }
    }
    EXPECT_EQ(missed, 0) << "of " << counted << " commands";
    EXPECT_EQ(counted, kCounted) << "too few commands without a clamp across their sweep's move";
}

// The device clamps the receiver to the sweep at every block, wherever the block falls in a command: a
// tune below the sweep leaves the receiver on the frequency asked and the sweep over it, and so does one
// above it, whether typed, an analysis row's, or a recording's loaded or played back.
TEST_F(SweepCommandsTest, ATuneOutsideTheSweepHoldsWhereverTheDevicesClampFalls)
{
    ASSERT_NO_FATAL_FAILURE(SetRadioWindowAndTune());
    const int band = g_DeviceThread.m_pControlBits->GetBandwidthIndex();
    const struct
    {
        const char* what;
        std::function<void(double)> tune;
    } commands[] = {
        {"the band pane's tune", [this](double mhz) { window->OnChangeDdcFreq(mhz); }},
        {"an analysis row", [this](double mhz) { window->OnAnalysisFreqChanged(mhz, 0.01); }},
        {"a recording loaded",
         [this, band](double mhz) { window->OnDataLoaded(mhz * 1e6, band, mhz - 50.0, mhz + 50.0); }},
        {"a signal played back", [this, band](double mhz)
         { window->OnSignalPlaybackStarted(mhz * 1e6, band, mhz - 50.0, mhz + 50.0); }},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.what);
        // Below the radio window's sweep and above it, in turns.
        ExpectEveryTuneHolds(c.tune, 300.0, 2000.0);
    }
}

// A sweep narrower than the band, and a tune near the channel's top: the channel lowers the frequency
// by up to half the band, or the synthesizer to the top of its transceiver on a narrow band, and the
// sweep goes over the frequency the receiver takes, not the one asked.
TEST_F(SweepCommandsTest, ATuneTheChannelLowersIsSweptWhereTheReceiverGoes)
{
    IChannel* channel = g_DeviceThread.m_pControlBits->GetChannel(-1);
    ASSERT_NE(channel, nullptr);
    const double top = channel->GetUpperLimit();
    range->ShowFrequencyWindow(1000.0, 1010.0, true);
    window->OnDeviceBandwidthChanged(0);
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    ASSERT_EQ(bits->GetBandwidthIndex(), 0);
    const double halfBand = bits->GetBandwidth(-1, 0) / 2e6;
    ASSERT_GT(halfBand, 5.0) << "the band is wider than the sweep";
    EXPECT_NEAR(bits->TuneFreqInChannel((top - 5.0) * 1e6, 0) / 1e6, top - halfBand, kHertzMHz);
    ExpectEveryTuneHolds([this](double mhz) { window->OnChangeDdcFreq(mhz); }, 1005.0, top - 5.0);

    int narrowest = 0;
    for (int index = 1; index < bits->GetDdcBandCount(); ++index)
        if (bits->GetBandwidth(-1, index) < bits->GetBandwidth(-1, narrowest))
            narrowest = index;
    range->ShowFrequencyWindow(1000.0, 1010.0, true);
    window->OnDeviceBandwidthChanged(narrowest);
    ASSERT_EQ(bits->GetBandwidthIndex(), narrowest);
    ASSERT_GT(top - std::max(bits->GetBandwidth(-1, narrowest) / 2e6, 5.0), 6000.0)
        << "on this band the channel reaches above the transceiver's top";
    EXPECT_NEAR(bits->TuneFreqInChannel((top - 5.0) * 1e6, narrowest) / 1e6, 6000.0, kHertzMHz);
    ExpectEveryTuneHolds([this](double mhz) { window->OnChangeDdcFreq(mhz); }, 1005.0, top - 5.0);
}

// A recording that names a band the list in force lacks (one made on another input) ends in the error
// box before anything moves: the sweep, the receiver and the band stay as they were.
TEST_F(SweepCommandsTest, ARecordingOfABandTheListLacksMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(SetRadioWindowAndTune());
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const int band = bits->GetBandwidthIndex();
    const int missing = bits->GetDdcBandCount();
    const struct
    {
        const char* slot;
        std::function<void()> command;
    } rows[] = {
        {"OnDataLoaded", [this, missing] { window->OnDataLoaded(3000e6, missing, 2900.0, 3100.0); }},
        {"OnSignalPlaybackStarted",
         [this, missing] { window->OnSignalPlaybackStarted(3000e6, missing, 2900.0, 3100.0); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.slot);
        CScriptedPrompt boxes;
        boxes.Answer(QMessageBox::Ok,
                     QStringLiteral("Unexpected error occurred! (%1)").arg(QLatin1String(row.slot)));
        row.command();
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        EXPECT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertzMHz);
        EXPECT_EQ(bits->GetBandwidthIndex(), band);
    }
}
}  // namespace
