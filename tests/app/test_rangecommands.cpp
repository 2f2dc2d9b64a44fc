// Every command that moves the range pane's frequency window or the band receiver's tune, tried in the
// three layouts of the single range (spectrum alone, waterfall alone, spectrum above waterfall), in-process
// with the real library and the device loop stopped: afterwards the spectrum and the waterfall, shown or
// hidden, show one window, which is the one stored and swept; and once the device has taken the sweep
// (one block built), the receiver, the band pane's centre and the stored frequency name one frequency.
// A comparison with a held range spectrum goes on while the live spectra are of the held span.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QString>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commandwindow.h"
#include "ddcview.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ianalysis.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "parameters.h"
#include "programstart.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumdialog.h"
#include "tempdir.h"
#include "testdevice.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
class RangeCommandsTest : public CommandWindowTest
{
protected:
    // The first shown frequency pane, where the operator's mouse acts.
    IGraphic* Shown() const { return range->GetGraphicAt(0); }

    // `layout` shown, the receiver at 300 MHz and the sweep on 200-450 MHz, where the commands start.
    void SweepAround300(Layout layout)
    {
        ShowLayout(layout);
        window->OnChangeDdcFreq(300.0);
        range->SetXWindow(200.0, 450.0);
        ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
        ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
    }

    // One window, the one stored and swept; and once the device took the sweep, one frequency.
    void ExpectOneWindowAndOneFrequency()
    {
        const double from = spec->GetXFrom();
        const double to = spec->GetXTo();
        EXPECT_LT(from, to);
        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), to);
        EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), from);
        EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), to);
        range->OnTimer();
        const QString group = QStringLiteral("RangeSpectrum");
        EXPECT_NEAR(g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("StartXValue")), -1.0),
                    from, 1e-6);
        EXPECT_NEAR(g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("EndXValue")), -1.0),
                    to, 1e-6);

        Bits()->LoadFir();
        window->OnCountersTimer();
        const double tuned = Bits()->GetTuneFreq() / 1e6;
        EXPECT_NEAR(
            g_Parameters.GetDouble(QStringLiteral("Device"),
                                   g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0),
            tuned, 1e-6);
        EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, tuned, 1e-6);
    }
};

TEST_F(RangeCommandsTest, EveryCommandLeavesOneWindowAndOneFrequencyInEveryLayout)
{
    IChannel* input = Bits()->GetChannel(-1);
    ASSERT_NE(input, nullptr);
    const double channelStart = input->GetStartFreq();
    const double channelStop = input->GetStopFreq();
    const double channelViewStop = input->GetViewStopFreq();
    const int band = Bits()->GetBandwidthIndex();
    const auto axisDialog = [this]
    {
        range->grab();
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(QStringLiteral("250"), QStringLiteral("400")));
        const QPoint axis = Shown()->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    };
    const auto menuStart = [this]
    {
        QAction action;
        action.setData(260.0);
        QObject::connect(&action, &QAction::triggered, range, &CViewBase::OnXMinMenuValueSelected);
        action.trigger();
    };
    const auto oscillogramZoom = [this]
    {
        const int mode = range->GetPaneMode();
        window->OnRangeOscButton();
        IGraphic* osc = range->GetGraphicAt(0);
        const double span = osc->GetXMax() - osc->GetXMin();
        range->SetXWindow(osc->GetXMin() + span / 4.0, osc->GetXMin() + span * 3.0 / 4.0);
        if (mode == 0)
            window->OnRangeSpectrumButton();
        else
            window->OnRangeWaterfallButton();
    };
    const auto monitoring = [this]
    {
        auto* watch = window->findChild<CMonitoring2Window*>();
        ASSERT_NE(watch, nullptr);
        window->OnMonitoring2Button(0);
        EXPECT_DOUBLE_EQ(watch->GetStartFreq(), spec->GetXFrom());
        EXPECT_DOUBLE_EQ(watch->GetEndFreq(), spec->GetXTo());
        window->OnMonitoring2Button(0);
    };
    const auto converter = [this]
    {
        auto* dialog = window->findChild<CSpectrumDialog*>();
        ASSERT_NE(dialog, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pLMX_Button"))->click();
        ASSERT_TRUE(dialog->isVisible());
        dialog->m_nF0_Start = 4500;
        dialog->m_nF0_End = 5000;
        dialog->m_nApply = 1;
        window->OnCountersTimer();
        dialog->hide();
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"a wheel notch in the plot", [this] { Wheel(range, Shown()->GetPlotRect().center(), -120); }},
        {"a wheel notch on the axis' start",
         [this] { Wheel(range, Shown()->GetXLabelRect(0).center(), 120); }},
        {"a drag of the axis' start",
         [this]
         {
             const QPoint cell = Shown()->GetXLabelRect(0).center();
             Drag(range, cell, cell + QPoint(30, 0));
         }},
        {"a pan in the plot",
         [this]
         {
             const QPoint centre = Shown()->GetPlotRect().center();
             Drag(range, centre, centre - QPoint(40, 0));
         }},
        {"the range dialog", axisDialog},
        {"a start value from the menu", menuStart},
        {"the axis reset", [this] { window->OnRangeResetButton(); }},
        {"the first band button", [this] { window->OnRange1Button(); }},
        {"a tune inside the sweep", [this] { window->OnChangeDdcFreq(300.0); }},
        {"a tune above the sweep", [this] { window->OnChangeDdcFreq(1000.0); }},
        {"a tune below the sweep", [this] { window->OnChangeDdcFreq(100.0); }},
        {"an analysis result outside", [this] { window->OnAnalysisFreqChanged(2000.0, 0.01); }},
        {"a recording loaded", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); }},
        {"a signal playback", [&] { window->OnSignalPlaybackStarted(700e6, band, 650.0, 800.0); }},
        {"monitoring started", monitoring},
        {"a converter band's sweep", converter},
        {"the oscillogram zoomed between", oscillogramZoom},
        {"the channel set up again",
         [this] { window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true); }},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(LayoutName(layout));
            Adf()->SetEnabled(true);
            ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));

            c.command();

            ExpectOneWindowAndOneFrequency();
            // The band buttons narrow the channel: the next command starts on the whole one again.
            IChannel* channel = Bits()->GetChannel(-1);
            channel->SetStartFreq(channelStart);
            channel->SetStopFreq(channelStop);
            channel->SetViewStopFreq(channelViewStop);
            Adf()->SetFreqLimits(channelStart, channelStop);
            range->ApplyAxisSettings();
        }
    }
}

// While the analysis window's results are marked on the range spectrum the operator cannot zoom it, but a
// command that moves the sweep is not held by them: the spectrum and the waterfall show the command's
// range, which is the one swept and stored.
TEST_F(RangeCommandsTest, AnalysisMarkersDoNotHoldTheWindowAgainstACommandsSweep)
{
    const int band = Bits()->GetBandwidthIndex();
    const struct
    {
        const char* what;
        std::function<void()> command;
        double from;
        double to;
    } commands[] = {
        {"a recording loaded", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); }, 2400.0, 2650.0},
        {"a signal playback", [&] { window->OnSignalPlaybackStarted(700e6, band, 650.0, 800.0); }, 650.0,
         800.0},
        {"a monitoring task's range", [this] { window->OnMonitoringAdfRangeChanged(600.0, 900.0); }, 600.0,
         900.0},
        {"a converter band's sweep",
         [this]
         {
             auto* dialog = window->findChild<CSpectrumDialog*>();
             ASSERT_NE(dialog, nullptr);
             window->findChild<QPushButton*>(QStringLiteral("m_pLMX_Button"))->click();
             ASSERT_TRUE(dialog->isVisible());
             dialog->m_nF0_Start = 4500;
             dialog->m_nF0_End = 5000;
             dialog->m_nApply = 1;
             window->OnCountersTimer();
             dialog->hide();
         },
         4500.0, 5000.0},
    };
    ANALYSIS_RESULT_ITEM result;
    result.startFreq = 299.0;
    result.peakFreq = 300.0;
    result.endFreq = 301.0;
    result.level = -40.0;
    result.status = 2;
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(LayoutName(layout));
            Adf()->SetEnabled(true);
            ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));
            window->OnAnalysisFinished({result});
            ASSERT_TRUE(spec->IsXFixed()) << "the markers hold the spectrum against a zoom";

            c.command();

            EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), c.from);
            EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), c.to);
            ExpectOneWindowAndOneFrequency();
            range->ClearAnalysisResults();
        }
    }
}

// A result of the analysis window tunes as any tune does: the stored frequency, the band pane and the
// sweep follow at once, so the set-up of a channel switch and back tunes the receiver where the result
// did.
TEST_F(RangeCommandsTest, AnAnalysisResultsTuneIsStoredAndSurvivesAChannelSwitchAndBack)
{
    const int type = g_DeviceThread.GetChannelType();
    // Another input when the device has one; the set-up of the same input otherwise, which is what the
    // way back runs.
    const int other = g_DeviceThread.HasChannel(1) && type != 1 ? 1 : type;
    const struct
    {
        const char* what;
        double freqMHz;
    } rows[] = {{"inside the sweep", 300.0}, {"outside the sweep", 2500.0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        window->OnChangeDdcFreq(100.0);
        ShowLayout(Layout::SpectrumAlone);
        Adf()->SetEnabled(true);
        range->SetXWindow(200.0, 450.0);
        ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);

        window->OnAnalysisFreqChanged(row.freqMHz, 0.01);

        const double tuned = Bits()->GetTuneFreq() / 1e6;
        ASSERT_NEAR(tuned, row.freqMHz, 0.01);
        EXPECT_DOUBLE_EQ(StoredDdcFreq(), tuned);
        EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, tuned, 1e-6) << "the band pane stayed";
        EXPECT_LE(Adf()->GetStartFreq(), tuned);
        EXPECT_GE(Adf()->GetStopFreq(), tuned);

        window->SetCurrentChannel(other, 0.0, true);
        window->SetCurrentChannel(type, 0.0, true);
        EXPECT_NEAR(Bits()->GetTuneFreq() / 1e6, tuned, 1e-6) << "the channel set-up tuned elsewhere";
    }
}

// An input the synthesizer does not sweep has a frequency window of its own: its zooms, scrolls and tunes
// move its panes alone. The synthesizer keeps the radio input's sweep, which is swept again when that
// input comes back, and the range waterfall keeps the rows it shows.
TEST_F(RangeCommandsTest, OnAnInputTheSynthesizerDoesNotSweepTheWindowMovesThePanesAlone)
{
    // A second input, of the kind the synthesizer does not sweep.
    const double rates[] = {61e6, 61e6};
    PrepareTestDevice(rates);
    const int radio = g_DeviceThread.GetChannelType();
    ASSERT_NO_FATAL_FAILURE(SweepAround300(Layout::SpectrumAlone));
    window->SetCurrentChannel(1, 0.0, true);
    ASSERT_EQ(g_DeviceThread.GetChannelType(), 1);
    ASSERT_FALSE(Adf()->IsEnabled());
    EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0) << "the input's set-up moved the synthesizer";
    EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0) << "the input's set-up moved the synthesizer";

    const struct
    {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"a zoom", [this] { range->SetXWindow(1000.0, 1250.0); }},
        {"a start value", [this] { range->SetXFrom(spec->GetXFrom() + 10.0); }},
        {"a scroll", [this] { range->ScrollX(20.0); }},
        {"a tune outside the window", [this] { window->OnChangeDdcFreq(3000.0); }},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(LayoutName(layout));
            ShowLayout(layout);
            range->SetXWindow(500.0, 1500.0);
            range->grab();
            for (int i = 0; i < 3; ++i)
                range->AddWaterfallLine(std::vector<double>(256, -100.0 + i));
            const WaterfallLine* newest = waterfall->LivePage().newest.get();
            ASSERT_NE(newest, nullptr);
            const double from = spec->GetXFrom();

            c.command();

            EXPECT_NE(spec->GetXFrom(), from) << "the command did not move the window";
            EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), spec->GetXFrom());
            EXPECT_DOUBLE_EQ(waterfall->GetXTo(), spec->GetXTo());
            EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0) << "the synthesizer took the other input's window";
            EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0) << "the synthesizer took the other input's window";
            EXPECT_EQ(waterfall->LivePage().newest.get(), newest) << "the waterfall's rows were dropped";
        }
    }

    window->SetCurrentChannel(radio, 0.0, true);
    EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
    EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), 450.0);
    EXPECT_NEAR(Bits()->GetTuneFreq() / 1e6, 300.0, 1e-6);
}

// The live range spectra lie over the range swept while the synthesizer sweeps, and over the input's
// whole range while it does not: a comparison with a held spectrum is left out while a tune has moved the
// sweep off the held span, and goes on through a tune that moves only the panes of an input the
// synthesizer does not sweep.
TEST_F(RangeCommandsTest, ARangeComparisonGoesOnWhileTheLiveSpectraAreOfTheHeldSpan)
{
    // A second input, of the kind the synthesizer does not sweep.
    const double rates[] = {61e6, 61e6};
    PrepareTestDevice(rates);
    const int radio = g_DeviceThread.GetChannelType();
    auto* spectrum = dynamic_cast<ISimpleGraphic*>(spec);
    ASSERT_NE(spectrum, nullptr);
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("held.rsd"));
    std::vector<double> levels(1024, -100.0);
    levels[300] = -20.0;
    const struct
    {
        const char* what;
        int input;
        double tune;
        bool compares;
    } cases[] = {
        {"the input the synthesizer sweeps", radio, 1000.0, false},
        {"an input the synthesizer does not sweep", 1, 3000.0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        window->SetCurrentChannel(c.input, 0.0, true);
        ASSERT_EQ(Adf()->IsEnabled(), c.input == radio);
        ShowLayout(Layout::SpectrumAlone);
        window->OnChangeDdcFreq(300.0);
        range->SetXWindow(200.0, 450.0);
        range->SetSpectrumData(levels);
        range->SavePaneData(file, QStringLiteral("rsd"), spec, 0);
        range->LoadPaneData(file, QStringLiteral("rsd"), spec, 0);
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        range->OnDataOpCombination();
        ASSERT_EQ(spec->GetDataOperation(), 2);
        range->SetSpectrumData(levels);
        ASSERT_EQ(spectrum->GetData(1)->size(), levels.size()) << "no comparison on the held span";

        window->OnChangeDdcFreq(c.tune);
        ASSERT_GT(range->GetFrequencyWindow().first, 450.0) << "the tune did not move the window";
        range->SetSpectrumData(levels);

        EXPECT_EQ(spectrum->GetData(1)->size(), c.compares ? levels.size() : 0u);
        range->OnCancelOp();
        EXPECT_FALSE(range->IsLoadedData());
    }
    window->SetCurrentChannel(radio, 0.0, true);
}

// The X window stored for the range spectrum of the input shown.
std::pair<double, double> StoredRangeWindow()
{
    const QString group = QStringLiteral("RangeSpectrum");
    return {g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("StartXValue")), -1.0),
            g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("EndXValue")), -1.0)};
}

// A range spectrum loaded from a file taken on another input holds that input's span above the live
// waterfall: the two panes are of two spans, and with the sweep off the zoom is taken. A zoom made on the
// held spectrum moves it alone: the live waterfall keeps its window and its rows, and the window stored
// and swept stays. A zoom of the live waterfall moves the live window, which is stored, and swept on the
// synthesizer's input, while the held spectrum keeps its window.
TEST_F(RangeCommandsTest, AZoomOfARangeSpectrumHeldFromAnotherInputMovesItAlone)
{
    const double rates[] = {61e6, 61e6};
    PrepareTestDevice(rates);
    const int radio = g_DeviceThread.GetChannelType();
    // The second input covers less than the radio input.
    IChannel* narrow = Bits()->GetChannel(1);
    ASSERT_NE(narrow, nullptr);
    const double narrowStop = narrow->GetStopFreq();
    narrow->SetStopFreq(3000.0);
    // The synthesizer reaches less far than the radio input's live window below: what it sweeps of that
    // window is not the window itself, so that asking for the window again would start the live
    // waterfall anew.
    const double synthesizerMin = Adf()->GetMinFreq();
    const double synthesizerMax = Adf()->GetMaxFreq();
    const double reach = 3500.0;
    Adf()->SetFreqLimits(synthesizerMin, reach);
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("held.rsd"));
    const struct
    {
        const char* what;
        int taken;
        int shown;
        // The live window of the input shown.
        double from;
        double to;
    } cases[] = {
        {"the radio input's spectrum over the narrower input", radio, 1, 1000.0, 2500.0},
        {"the narrower input's spectrum over the radio input, its sweep off", 1, radio, 2000.0, 4000.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        window->SetCurrentChannel(c.taken, 0.0, true);
        ShowLayout(Layout::SpectrumAlone);
        range->SetXWindow(500.0, 1500.0);
        range->SavePaneData(file, QStringLiteral("rsd"), spec, 0);
        window->SetCurrentChannel(c.shown, 0.0, true);
        ShowLayout(Layout::SpectrumAboveWaterfall);
        range->SetXWindow(c.from, c.to);
        // The device takes the sweep (one block built), then the sweep goes off.
        Bits()->LoadFir();
        Adf()->SetEnabled(false);
        if (c.shown == radio)
        {
            ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), reach) << "the synthesizer swept the whole window";
        }
        range->LoadPaneData(file, QStringLiteral("rsd"), spec, 0);
        ASSERT_EQ(spec->GetDataOperation(), 1);
        ASSERT_NE(spec->GetXMax(), waterfall->GetXMax()) << "not two spans";
        range->grab();
        for (int i = 0; i < 3; ++i)
            range->AddWaterfallLine(std::vector<double>(256, -100.0 + i));
        const WaterfallLine* newest = waterfall->LivePage().newest.get();
        ASSERT_NE(newest, nullptr);
        const double sweptFrom = Adf()->GetStartFreq();
        const double sweptTo = Adf()->GetStopFreq();
        const double liveFrom = waterfall->GetXFrom();
        const double liveTo = waterfall->GetXTo();
        const double heldWidth = spec->GetXTo() - spec->GetXFrom();
        range->OnTimer();
        ASSERT_NEAR(StoredRangeWindow().first, liveFrom, 1e-6);
        ASSERT_NEAR(StoredRangeWindow().second, liveTo, 1e-6);

        Wheel(range, spec->GetPlotRect().center(), -120);

        ASSERT_LT(spec->GetXTo() - spec->GetXFrom(), heldWidth) << "no zoom of the held spectrum";
        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), liveFrom) << "the live waterfall took the held span's window";
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), liveTo) << "the live waterfall took the held span's window";
        EXPECT_EQ(waterfall->LivePage().newest.get(), newest) << "the waterfall's rows were dropped";
        EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), sweptFrom) << "the held span's window was swept";
        EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), sweptTo) << "the held span's window was swept";
        range->OnTimer();
        EXPECT_NEAR(StoredRangeWindow().first, liveFrom, 1e-6) << "the held span's window was stored";
        EXPECT_NEAR(StoredRangeWindow().second, liveTo, 1e-6) << "the held span's window was stored";

        const double heldFrom = spec->GetXFrom();
        const double heldTo = spec->GetXTo();
        Wheel(range, waterfall->GetXLabelRect(0).center(), -120);

        ASSERT_GT(waterfall->GetXFrom(), liveFrom) << "no zoom of the live waterfall";
        EXPECT_DOUBLE_EQ(spec->GetXFrom(), heldFrom) << "the held spectrum took the live window";
        EXPECT_DOUBLE_EQ(spec->GetXTo(), heldTo) << "the held spectrum took the live window";
        range->OnTimer();
        EXPECT_NEAR(StoredRangeWindow().first, waterfall->GetXFrom(), 1e-6);
        EXPECT_NEAR(StoredRangeWindow().second, waterfall->GetXTo(), 1e-6);
        // Only the synthesizer's input is swept.
        EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), c.shown == radio ? waterfall->GetXFrom() : sweptFrom);
        EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), c.shown == radio ? waterfall->GetXTo() : sweptTo);
        range->CloseLoadedData();
    }
    Adf()->SetFreqLimits(synthesizerMin, synthesizerMax);
    window->SetCurrentChannel(radio, 0.0, true);
    narrow->SetStopFreq(narrowStop);
}

// A monitoring task on the radio input while the panes show another input lends the device's input to
// the task until it stops: the blocks built for the task leave the other input's tuning field holding the
// synthesizer's offset, and the input comes back on its first band. The input shown is no tune of the
// operator's then: it takes its stored frequency and band again, which stay stored.
TEST_F(RangeCommandsTest, AnInputLentToAMonitoringTaskComesBackOnItsStoredTune)
{
    const double rates[] = {61e6, 61e6};
    PrepareTestDevice(rates);
    const int radio = g_DeviceThread.GetChannelType();
    window->SetCurrentChannel(1, 0.0, true);
    ASSERT_EQ(g_DeviceThread.GetChannelType(), 1);
    window->OnDeviceBandwidthChanged(1);
    window->OnChangeDdcFreq(700.0);
    const int band = Bits()->GetBandwidthIndex();
    ASSERT_NE(band, 0);
    ASSERT_DOUBLE_EQ(Bits()->GetTuneFreq(), 700e6);
    window->OnCountersTimer();

    // The task's set-up switches the device to its input; the device builds blocks for it; Stop puts
    // the input back. The counters tick runs in between as it will.
    Bits()->SetCurrentChannel(radio);
    Bits()->LoadFir();
    window->OnCountersTimer();
    Bits()->LoadFir();
    Bits()->SetCurrentChannel(1);
    ASSERT_NE(Bits()->GetTuneFreq(), 700e6) << "the task left the input's tuning alone";

    window->OnCountersTimer();

    EXPECT_DOUBLE_EQ(Bits()->GetTuneFreq(), 700e6) << "the input shown stayed on the task's leavings";
    EXPECT_EQ(Bits()->GetBandwidthIndex(), band);
    EXPECT_NEAR(StoredDdcFreq(), 700.0, 1e-6) << "the stored frequency was given up";
    EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, 700.0, 1e-6);
    // Away and back, the input is tuned where it was.
    window->SetCurrentChannel(radio, 0.0, true);
    window->SetCurrentChannel(1, 0.0, true);
    EXPECT_DOUBLE_EQ(Bits()->GetTuneFreq(), 700e6);
}

// The oscillogram shown over the range pane hides both frequency panes. A command that moves the sweep
// or the tune moves the hidden spectrum and waterfall with it; a change made on the oscillogram's time
// axis, whichever way the mouse makes it, moves the oscillogram alone and is never swept. Shown again,
// the frequency panes read the window swept.
TEST_F(RangeCommandsTest, CommandsWithTheOscillogramShownLeaveOneWindowAndOneFrequency)
{
    const int band = Bits()->GetBandwidthIndex();
    IGraphic* osc = range->GetGraphic(QStringLiteral("Osc"));
    ASSERT_NE(osc, nullptr);
    // The oscillogram zoomed to its middle half, so that a pan has room.
    const auto zoomOsc = [this, osc]
    {
        const double span = osc->GetXMax() - osc->GetXMin();
        range->SetXWindow(osc->GetXMin() + span / 4.0, osc->GetXMin() + span * 3.0 / 4.0);
    };
    // What a command moves: the oscillogram's time axis, nothing, or the sweep.
    enum class Moves
    {
        TimeAxis,
        Nothing,
        TheSweep
    };
    const auto axisDialog = [this, osc]
    {
        range->grab();
        const double span = osc->GetXMax() - osc->GetXMin();
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(QString::number((osc->GetXMin() + span / 8.0) * 1000.0, 'f', 9),
                                   QString::number((osc->GetXMin() + span / 2.0) * 1000.0, 'f', 9)));
        const QPoint axis = osc->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
        Moves moves;
    } commands[] = {
        {"a wheel notch in the plot", [this, osc] { Wheel(range, osc->GetPlotRect().center(), -120); },
         Moves::TimeAxis},
        {"a wheel notch on the axis' start",
         [this, osc] { Wheel(range, osc->GetXLabelRect(0).center(), -120); }, Moves::TimeAxis},
        {"a wheel notch on the axis' end",
         [this, osc] { Wheel(range, osc->GetXLabelRect(1).center(), -120); }, Moves::TimeAxis},
        {"a drag of the axis' start",
         [this, osc]
         {
             const QPoint cell = osc->GetXLabelRect(0).center();
             Drag(range, cell, cell + QPoint(30, 0));
         },
         Moves::TimeAxis},
        {"a pan in the plot",
         [this, osc]
         {
             const QPoint centre = osc->GetPlotRect().center();
             Drag(range, centre, centre - QPoint(40, 0));
         },
         Moves::TimeAxis},
        {"the range dialog", axisDialog, Moves::TimeAxis},
        {"the axis reset", [this] { window->OnRangeResetButton(); }, Moves::TheSweep},
        {"a tune inside the sweep", [this] { window->OnChangeDdcFreq(300.0); }, Moves::Nothing},
        {"a tune above the sweep", [this] { window->OnChangeDdcFreq(1000.0); }, Moves::TheSweep},
        {"a tune below the sweep", [this] { window->OnChangeDdcFreq(100.0); }, Moves::TheSweep},
        {"an analysis result outside", [this] { window->OnAnalysisFreqChanged(2000.0, 0.01); },
         Moves::TheSweep},
        {"a recording loaded", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); }, Moves::TheSweep},
        {"a signal playback", [&] { window->OnSignalPlaybackStarted(700e6, band, 650.0, 800.0); },
         Moves::TheSweep},
        {"a monitoring task's range", [this] { window->OnMonitoringAdfRangeChanged(600.0, 900.0); },
         Moves::TheSweep},
        {"the channel set up again",
         [this] { window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true); }, Moves::TheSweep},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(LayoutName(layout));
            Adf()->SetEnabled(true);
            ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));
            window->OnRangeOscButton();
            ASSERT_EQ(range->GetGraphicAt(0), osc);
            zoomOsc();
            range->grab();
            const double oscFrom = osc->GetXFrom();
            const double oscTo = osc->GetXTo();

            c.command();

            if (c.moves == Moves::TimeAxis)
            {
                EXPECT_TRUE(osc->GetXFrom() != oscFrom || osc->GetXTo() != oscTo) << "the time axis stayed";
            }
            if (c.moves != Moves::TheSweep)
            {
                EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0) << "the sweep moved";
                EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0) << "the sweep moved";
            }
            ExpectOneWindowAndOneFrequency();
            // The channel's set-up shows a frequency layout of its own.
            if (range->GetPaneMode() == 3)
            {
                ASSERT_NO_FATAL_FAILURE(ShowLayout(layout));
            }
            ExpectOneWindowAndOneFrequency();
            range->grab();
            const double middle = (Adf()->GetStartFreq() + Adf()->GetStopFreq()) / 2.0;
            const double width = Adf()->GetStopFreq() - Adf()->GetStartFreq();
            for (int i = 0; i < range->GetShownCount(); ++i)
            {
                IGraphic* pane = range->GetGraphicAt(i);
                const QRect plot = pane->GetPlotRect();
                ASSERT_GT(plot.width(), 0);
                EXPECT_NEAR(range->FreqAtPixel(pane, plot, plot.width() / 2), middle,
                            2.0 * width / plot.width())
                    << (pane == spec ? "spectrum" : "waterfall");
            }
        }
    }
}

// A range pane holding data of a span of its own (a spectrum loaded from its file, a replay in the
// waterfall) keeps that span through every command that moves the window from outside the pane: the
// sweep moved by a tune with the sweep on or off, an analysis result, a recording or a playback shown, a
// monitoring task's range, a converter band. The live pane beside it, shown or hidden, takes the window,
// which is the one stored and swept; left, the data's pane shows that window again.
TEST_F(RangeCommandsTest, APaneHoldingItsOwnSpanKeepsItThroughEveryCommandsWindow)
{
    const int band = Bits()->GetBandwidthIndex();
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("held.rsd"));
    const auto holdSpectrum = [&]
    {
        range->SetSpectrumData(std::vector<double>(32768, -100.0));
        range->SavePaneData(file, QStringLiteral("rsd"), spec, 0);
        range->LoadPaneData(file, QStringLiteral("rsd"), spec, 0);
        ASSERT_EQ(spec->GetDataOperation(), 1);
    };
    const auto replay = [this]
    {
        range->AddWaterfallLineAt(1700000000000, std::vector<double>(256, -100.0));
        ASSERT_TRUE(waterfall->IsShowingLoadedData());
    };
    const struct
    {
        const char* what;
        Layout layout;
        IGraphic* held;
        std::function<void()> hold;
    } holders[] = {
        {"a spectrum loaded alone", Layout::SpectrumAlone, spec, holdSpectrum},
        {"a spectrum loaded above the waterfall", Layout::SpectrumAboveWaterfall, spec, holdSpectrum},
        {"a replay in the waterfall alone", Layout::WaterfallAlone, waterfall, replay},
        {"a replay below the spectrum", Layout::SpectrumAboveWaterfall, waterfall, replay},
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"a tune above the sweep", [this] { window->OnChangeDdcFreq(1000.0); }},
        {"a tune with the sweep off",
         [this]
         {
             Adf()->SetEnabled(false);
             window->OnChangeDdcFreq(1000.0);
         }},
        {"an analysis result outside", [this] { window->OnAnalysisFreqChanged(2000.0, 0.01); }},
        {"a recording loaded", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); }},
        {"a signal playback", [&] { window->OnSignalPlaybackStarted(700e6, band, 650.0, 800.0); }},
        {"a monitoring task's range", [this] { window->OnMonitoringAdfRangeChanged(600.0, 900.0); }},
    };
    for (const auto& h : holders)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(h.what);
            Adf()->SetEnabled(true);
            ASSERT_NO_FATAL_FAILURE(SweepAround300(h.layout));
            range->grab();
            ASSERT_NO_FATAL_FAILURE(h.hold());
            ASSERT_FALSE(range->ShowsLiveSweep(h.held));
            IGraphic* live = h.held == spec ? static_cast<IGraphic*>(waterfall) : spec;
            const double min = h.held->GetXMin();
            const double max = h.held->GetXMax();

            c.command();

            EXPECT_FALSE(range->ShowsLiveSweep(h.held)) << "the data were left";
            EXPECT_DOUBLE_EQ(h.held->GetXFrom(), 200.0) << "the data were moved";
            EXPECT_DOUBLE_EQ(h.held->GetXTo(), 450.0) << "the data were moved";
            EXPECT_DOUBLE_EQ(h.held->GetXMin(), min);
            EXPECT_DOUBLE_EQ(h.held->GetXMax(), max);
            EXPECT_NE(live->GetXFrom(), 200.0) << "the command did not move the live window";
            EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), live->GetXFrom());
            EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), live->GetXTo());
            range->OnTimer();
            const QString group = QStringLiteral("RangeSpectrum");
            EXPECT_NEAR(
                g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("StartXValue")), -1.0),
                live->GetXFrom(), 1e-6);

            range->CloseLoadedData();
            ASSERT_TRUE(range->ShowsLiveSweep(h.held));
            Adf()->SetEnabled(true);
            ExpectOneWindowAndOneFrequency();
        }
    }
}

// While the synthesizer sweeps, each sweep brings as many points over the window swept whatever its
// width: the points the panes hold of the sweep before limit no window a command gives, which the next
// sweep fills. From a zoom of 1 MHz or from the whole input, a tune outside the sweep moves the sweep
// over the tune at its width, and a playback, a recording or a monitoring task of 1 MHz shows and sweeps
// its own range, in every layout.
TEST_F(RangeCommandsTest, ACommandsWindowIsTakenWhateverPointsTheSweepBeforeHad)
{
    const int band = Bits()->GetBandwidthIndex();
    const struct
    {
        const char* what;
        std::function<void()> show;
    } starts[] = {
        {"a zoom of 1 MHz, by the range dialog",
         [this]
         {
             range->SetXFrom(299.5);
             range->SetXTo(300.5);
         }},
        {"the whole input", [this] { window->OnRangeResetButton(); }},
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
        // The window the command gives; for a tune, its frequency, outside the sweep or not.
        double from;
        double to;
    } commands[] = {
        {"a tune above the zoom", [this] { window->OnChangeDdcFreq(1000.0); }, 1000.0, 1000.0},
        {"a tune below the zoom", [this] { window->OnChangeDdcFreq(100.0); }, 100.0, 100.0},
        {"an analysis result", [this] { window->OnAnalysisFreqChanged(2000.0, 0.01); }, 2000.0, 2000.0},
        {"a signal playback", [&] { window->OnSignalPlaybackStarted(700e6, band, 699.5, 700.5); }, 699.5,
         700.5},
        {"a recording loaded", [&] { window->OnDataLoaded(2500e6, band, 2499.5, 2500.5); }, 2499.5, 2500.5},
        {"a monitoring task's range", [this] { window->OnMonitoringAdfRangeChanged(599.5, 600.5); }, 599.5,
         600.5},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& start : starts)
        {
            for (const auto& c : commands)
            {
                SCOPED_TRACE(c.what);
                SCOPED_TRACE(start.what);
                SCOPED_TRACE(LayoutName(layout));
                Adf()->SetEnabled(true);
                ASSERT_NO_FATAL_FAILURE(ShowLayout(layout));
                window->OnChangeDdcFreq(300.0);
                start.show();
                const double from = Adf()->GetStartFreq();
                const double to = Adf()->GetStopFreq();
                ASSERT_DOUBLE_EQ(spec->GetXFrom(), from);
                ASSERT_DOUBLE_EQ(spec->GetXTo(), to);
                // A sweep of that window, drawn.
                range->SetSpectrumData(std::vector<double>(32768, -100.0));
                range->AddWaterfallLine(std::vector<double>(32768, -100.0));
                range->grab();

                c.command();

                double expectedFrom = c.from;
                double expectedTo = c.to;
                if (c.from == c.to)
                {
                    // A tune: inside the sweep it changes nothing; outside, the sweep moves over it.
                    const bool inside = from <= c.from && c.from <= to;
                    expectedFrom = inside ? from : c.from - (to - from) / 2.0;
                    expectedTo = inside ? to : c.from + (to - from) / 2.0;
                }
                EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), expectedFrom) << "not the command's window swept";
                EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), expectedTo) << "not the command's window swept";
                ExpectOneWindowAndOneFrequency();
                const double tuned = Bits()->GetTuneFreq() / 1e6;
                EXPECT_LE(Adf()->GetStartFreq(), tuned) << "the tune was left outside the sweep";
                EXPECT_GE(Adf()->GetStopFreq(), tuned) << "the tune was left outside the sweep";
            }
        }
    }
}

// The tune is stored per input: a tune made on one input, by the operator, by an analysis result or by
// the device raising the receiver into a zoomed sweep, is where that input comes back after a switch to
// the other input, tuned elsewhere there, and back.
TEST_F(RangeCommandsTest, EachInputComesBackOnTheTuneLastMadeOnIt)
{
    const double rates[] = {61e6, 61e6};
    PrepareTestDevice(rates);
    const int radio = g_DeviceThread.GetChannelType();
    const struct
    {
        const char* what;
        int input;
        std::function<void()> tune;
        double tuned;
    } tunes[] = {
        {"an analysis result on the radio input", radio,
         [this] { window->OnAnalysisFreqChanged(2500.0, 0.01); }, 2500.0},
        {"the device raising the receiver into a zoom on the radio input", radio,
         [this]
         {
             window->OnChangeDdcFreq(100.0);
             range->SetXWindow(1000.0, 1250.0);
             Bits()->LoadFir();
             window->OnCountersTimer();
         },
         1000.0},
        {"an analysis result on the other input", 1, [this] { window->OnAnalysisFreqChanged(700.0, 0.01); },
         700.0},
        {"the operator's tune on the other input", 1, [this] { window->OnChangeDdcFreq(3000.0); }, 3000.0},
    };
    for (const auto& t : tunes)
    {
        SCOPED_TRACE(t.what);
        const int other = t.input == radio ? 1 : radio;
        window->SetCurrentChannel(t.input, 0.0, true);
        ShowLayout(Layout::SpectrumAlone);
        t.tune();
        ASSERT_NEAR(Bits()->GetTuneFreq() / 1e6, t.tuned, 0.01);
        const double tuned = Bits()->GetTuneFreq() / 1e6;

        window->SetCurrentChannel(other, 0.0, true);
        window->OnChangeDdcFreq(t.tuned + 123.0);
        window->SetCurrentChannel(t.input, 0.0, true);

        EXPECT_NEAR(Bits()->GetTuneFreq() / 1e6, tuned, 1e-6) << "the input came back elsewhere";
        EXPECT_NEAR(StoredDdcFreq(), tuned, 1e-6);
        EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, tuned, 1e-6);
        Bits()->LoadFir();
        window->OnCountersTimer();
        EXPECT_NEAR(Bits()->GetTuneFreq() / 1e6, tuned, 1e-6) << "the device moved the tune it came back on";
        EXPECT_NEAR(StoredDdcFreq(), Bits()->GetTuneFreq() / 1e6, 1e-6);
    }
    window->SetCurrentChannel(radio, 0.0, true);
}
}  // namespace
