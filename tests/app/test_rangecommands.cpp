// Every command that moves the range pane's frequency window or the band receiver's tune, tried in the
// three layouts of the single range (spectrum alone, waterfall alone, spectrum above waterfall), in-process
// with the real library and the device loop stopped: afterwards the spectrum and the waterfall, shown or
// hidden, show one window, which is the one stored and swept; and once the device has taken the sweep
// (one block built), the receiver, the band pane's centre and the stored frequency name one frequency.
// The band and demodulator panes holding data of a span of their own keep it through those tunes until
// the operator leaves the data.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "dockwindow.h"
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
class CCommandWindow : public Veltrano
{
public:
    CCommandWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

enum class Layout
{
    SpectrumAlone,
    WaterfallAlone,
    SpectrumAboveWaterfall
};

class RangeCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LoadProgramStartState();
        g_DeviceThread.SetDemoMode(false);
        Bits()->Init();
        window = std::make_unique<CCommandWindow>();
        // The device loop would take the sweep at its own time: here the test builds the block.
        g_DeviceThread.Stop();
        window->show();
        for (CQDockWindow* dock : window->findChildren<CQDockWindow*>())
            if (dock->isVisible())
                dock->hide();
        range = window->ui.m_pRangeGraphView;
        spec = range->GetGraphic(QStringLiteral("Spec"));
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        bandSpec = window->ui.m_pDdcGraphView->GetGraphic(QStringLiteral("Spec"));
        ASSERT_TRUE(spec && waterfall && bandSpec);
        // The narrowest band: the device keeps the tuning where it is asked.
        window->OnDeviceBandwidthChanged(12);
        // The view asks once before a change that resets a waterfall; asked and answered here.
        ShowLayout(Layout::WaterfallAlone);
        range->grab();
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("The waterfall will be reset. Do you want to continue?"));
        Wheel(range, waterfall->GetXLabelRect(0).center(), -120);
        ASSERT_EQ(prompt.Pending(), 0u);
    }

    void TearDown() override
    {
        window.reset();
        Bits()->Init();
    }

    static IControlBits* Bits() { return g_DeviceThread.m_pControlBits; }
    static IAdf4350* Adf() { return g_DeviceThread.m_pAdf; }

    void ShowLayout(Layout layout)
    {
        if (layout == Layout::SpectrumAlone)
        {
            window->OnRangeSpectrumButton();
            ASSERT_EQ(range->GetPaneMode(), 0);
            return;
        }
        const bool above = layout == Layout::SpectrumAboveWaterfall;
        g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"),
                            above ? 1 : 0);
        window->OnRangeWaterfallButton();
        ASSERT_EQ(range->GetPaneMode(), above ? 2 : 1);
    }

    // The first shown frequency pane, where the operator's mouse acts.
    IGraphic* Shown() const { return range->GetGraphicAt(0); }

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

    static double StoredDdcFreq()
    {
        return g_Parameters.GetDouble(QStringLiteral("Device"),
                                      g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0);
    }

    std::unique_ptr<CCommandWindow> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    IGraphic* bandSpec = nullptr;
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
    for (Layout layout : {Layout::SpectrumAlone, Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall})
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(layout == Layout::SpectrumAlone    ? "spectrum alone"
                         : layout == Layout::WaterfallAlone ? "waterfall alone"
                                                            : "spectrum above waterfall");
            Adf()->SetEnabled(true);
            ShowLayout(layout);
            window->OnChangeDdcFreq(300.0);
            range->SetXWindow(200.0, 450.0);
            ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
            ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);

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
    for (Layout layout : {Layout::SpectrumAlone, Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall})
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(layout == Layout::SpectrumAlone    ? "spectrum alone"
                         : layout == Layout::WaterfallAlone ? "waterfall alone"
                                                            : "spectrum above waterfall");
            Adf()->SetEnabled(true);
            ShowLayout(layout);
            window->OnChangeDdcFreq(300.0);
            range->SetXWindow(200.0, 450.0);
            ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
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
    ShowLayout(Layout::SpectrumAlone);
    window->OnChangeDdcFreq(300.0);
    range->SetXWindow(200.0, 450.0);
    ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
    ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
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
    for (Layout layout : {Layout::SpectrumAlone, Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall})
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(layout == Layout::SpectrumAlone    ? "spectrum alone"
                         : layout == Layout::WaterfallAlone ? "waterfall alone"
                                                            : "spectrum above waterfall");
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

// The band pane showing a spectrum loaded from its file keeps the span stored with it when the device
// moves the receiver (a range zoom above the tune raises it to the sweep's start): it is drawn and read
// where it was taken until the operator leaves it.
TEST_F(RangeCommandsTest, ABandSpectrumLoadedFromItsFileKeepsItsSpanThroughATuneTheDeviceMakes)
{
    window->OnDdcSpectrumButton();
    CDdcView* bandView = window->ui.m_pDdcGraphView;
    window->OnChangeDdcFreq(300.0);
    range->SetXWindow(200.0, 450.0);
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("band.dsd"));
    bandView->SavePaneData(path, QStringLiteral("dsd"), bandSpec, 0);
    const double min = bandSpec->GetXMin();
    const double max = bandSpec->GetXMax();
    window->OnChangeDdcFreq(350.0);
    bandView->LoadPaneData(path, QStringLiteral("dsd"), bandSpec, 0);
    bandSpec->SetDataOperation(1);
    ASSERT_DOUBLE_EQ(bandSpec->GetXMin(), min);

    range->SetXWindow(1000.0, 1250.0);
    Bits()->LoadFir();
    window->OnCountersTimer();

    ASSERT_NEAR(Bits()->GetTuneFreq() / 1e6, 1000.0, 1e-6) << "the device did not raise the receiver";
    EXPECT_NEAR(StoredDdcFreq(), 1000.0, 1e-6);
    EXPECT_DOUBLE_EQ(bandSpec->GetXMin(), min) << "the loaded spectrum was relabelled";
    EXPECT_DOUBLE_EQ(bandSpec->GetXMax(), max) << "the loaded spectrum was relabelled";
}

// What the view reads at a quarter, the middle and three quarters of the pane's plot.
QStringList Readouts(CViewBase* view, IGraphic* pane)
{
    view->grab();
    const QRect plot = pane->GetPlotRect();
    QStringList read;
    for (int x : {plot.left() + plot.width() / 4, plot.center().x(), plot.left() + plot.width() * 3 / 4})
        read << view->CursorReadoutText(pane, x, plot.center().y());
    return read;
}

// "Export as Text..." over the pane: the rows of the file as (MHz, dBm).
std::vector<std::pair<double, double>> ExportedRows(CViewBase* view, IGraphic* pane)
{
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("band.txt"));
    Click(view, pane->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        view->OnExportText();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<std::pair<double, double>> rows;
    for (int i = 1; i < lines.size(); ++i)
    {
        const QStringList columns = lines[i].split(QLatin1Char('\t'));
        if (columns.size() == 2)
            rows.emplace_back(columns[0].toDouble(), columns[1].toDouble());
    }
    return rows;
}

// The X window stored in `group` for DDC band `index` of the input shown; -1 for an end not stored.
std::pair<double, double> StoredBandWindow(const QString& group, int index)
{
    const QString key = g_DeviceThread.GetChannelPrefix(-1) +
                        QString::fromStdWString(g_DeviceThread.m_pControlBits->GetDdcBand(index).Name)
                            .remove(QLatin1Char(' '));
    return {g_Parameters.GetDouble(group, key + QStringLiteral("StartXValue"), -1.0),
            g_Parameters.GetDouble(group, key + QStringLiteral("EndXValue"), -1.0)};
}

// A flat spectrum of `count` points at -100 dBm with one line of -20 dBm at point `peak`.
std::vector<double> SpectrumWithLine(int count, int peak)
{
    std::vector<double> levels(static_cast<size_t>(count), -100.0);
    levels[static_cast<size_t>(peak)] = -20.0;
    return levels;
}

// The band and demodulator panes holding data of a span of their own (a file, an archive image, held
// rows, a comparison with a file) keep that span through every tune, the operator's and the device's,
// and through a change of band: they are drawn, read and exported where they were taken. The live panes
// beside them follow the receiver as before, and once the operator leaves the data the pane is back on
// the live axis of the band in force.
TEST_F(RangeCommandsTest, BandPanesHoldingDataOfTheirOwnSpanKeepItUntilTheOperatorLeavesIt)
{
    CDdcView* band = window->ui.m_pDdcGraphView;
    CDemodView* demod = window->ui.m_pDemodGraphView;
    auto* bandWaterfall = dynamic_cast<CQWaterfallGraphic*>(band->GetGraphic(QStringLiteral("Waterfall")));
    IGraphic* bandOsc = band->GetGraphic(QStringLiteral("Osc"));
    IGraphic* demodSpec = demod->GetGraphic(QStringLiteral("Spec"));
    ASSERT_TRUE(bandWaterfall && bandOsc && demodSpec);
    const int points = g_DeviceThread.GetDdcFftSize();
    ASSERT_GT(points, 16);
    const int peak = points * 3 / 8;
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("band.dat"));
    const QString image = QString::fromStdString(dir.File("20260102030405006_dsd.img"));
    const auto bandLayout = [this](bool withSpectrum)
    {
        g_Parameters.SetInt(QStringLiteral("DdcOptions"), QStringLiteral("WaterfallSpectrum"),
                            withSpectrum ? 1 : 0);
        window->OnDdcWaterfallButton();
    };
    // "Load Data..." of `file` into the pane under the pointer.
    const auto loadData = [&file](CViewBase* view, IGraphic* pane, const std::function<void()>& load)
    {
        Click(view, pane->GetPlotRect().center(), Qt::RightButton);
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file);
        load();
    };
    const auto loadBand = [&] { loadData(band, bandSpec, [band] { band->OnLoadData(); }); };
    const auto cancelBand = [band] { band->OnCancelOp(); };

    const struct
    {
        const char* what;
        CViewBase* view;
        IGraphic* pane;
        // Shows the layout and leaves data in the pane, taken at the tune in force.
        std::function<void()> take;
        // Shows what was taken (at another tune by then).
        std::function<void()> show;
        std::function<void()> leave;
        // A spectrum's export carries frequencies.
        bool exported;
    } cases[] = {
        {"a band spectrum loaded from its file", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         loadBand, cancelBand, true},
        {"a band spectrum loaded above the live waterfall, left by the spectrum button", band, bandSpec,
         [&]
         {
             bandLayout(true);
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         loadBand, [this] { window->OnDdcSpectrumButton(); }, true},
        {"an archive band image", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(image, QStringLiteral("dsd"), bandSpec, 0);
         },
         [&]
         {
             CScriptedPrompt prompt;  // nothing is refused
             window->OnLoadImageFromArchive(image);
         },
         [&] { window->OnCloseImages(); }, true},
        {"a comparison of live spectra with a file, left by a channel switch", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         [&]
         {
             loadBand();
             band->OnDataOpCombination();
         },
         [this] { window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true); }, true},
        {"the band waterfall's held rows", band, bandWaterfall,
         [&]
         {
             bandLayout(false);
             band->grab();
             for (int i = 0; i < 4; ++i)
                 band->AddWaterfallLine(SpectrumWithLine(points, peak + i));
             band->SavePaneData(file, QStringLiteral("dwd"), bandWaterfall, 0);
         },
         [&]
         {
             loadData(band, bandWaterfall, [band] { band->OnLoadData(); });
             band->OnDataOpPause();
         },
         cancelBand, false},
        {"a band oscillogram loaded zoomed", band, bandOsc,
         [&]
         {
             window->OnDdcOscButton();
             std::vector<double> i(1024);
             for (size_t k = 0; k < i.size(); ++k)
                 i[k] = std::sin(static_cast<double>(k) / 10.0);
             band->SetOscData(i, i);
             const double span = bandOsc->GetXMax() - bandOsc->GetXMin();
             bandOsc->SetXWindow(bandOsc->GetXMin() + span / 4.0, bandOsc->GetXMin() + span / 2.0);
             band->SavePaneData(file, QStringLiteral("dod"), bandOsc, 0);
             band->ApplyOscXRange();
         },
         [&] { loadData(band, bandOsc, [band] { band->OnLoadData(); }); }, cancelBand, false},
        {"a demodulator spectrum loaded from its file", demod, demodSpec,
         [&]
         {
             window->OnDemodSpectrumButton();
             demod->SetSpectrumTraceData(SpectrumWithLine(points / 2, peak / 2));
             demod->SavePaneData(file, QStringLiteral("msd"), demodSpec, 0);
         },
         [&] { loadData(demod, demodSpec, [demod] { demod->OnLoadData(); }); },
         [demod] { demod->OnCancelOp(); }, true},
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"the operator's tune", [this] { window->OnChangeDdcFreq(350.0); }},
        {"a tune the device makes",
         [this]
         {
             range->SetXWindow(1000.0, 1250.0);
             Bits()->LoadFir();
             window->OnCountersTimer();
             ASSERT_NEAR(Bits()->GetTuneFreq() / 1e6, 1000.0, 1e-6)
                 << "the device did not raise the receiver";
         }},
        {"another band",
         [this]
         {
             const double rate = Bits()->GetSampleRate(-1);
             window->OnDeviceBandwidthChanged(Bits()->GetBandwidthIndex() - 1);
             ASSERT_NE(Bits()->GetSampleRate(-1), rate);
         }},
    };
    const int firstBand = Bits()->GetBandwidthIndex();
    // The live windows stored, for the two bands the cases go through, in the group of the pane holding
    // the data (no window of the waterfall's is stored).
    const auto storedWindows = [&](const auto& c)
    {
        if (c.pane == bandWaterfall)
            return std::vector<std::pair<double, double>>();
        const QLatin1String group(c.view == demod     ? "DemodSpectrum"
                                  : c.pane == bandOsc ? "DdcOscilloscope"
                                                      : "DdcSpectrum");
        return std::vector<std::pair<double, double>>{StoredBandWindow(group, firstBand),
                                                      StoredBandWindow(group, firstBand - 1)};
    };
    // One case at a time: a case that stops early leaves the next ones to run.
    const auto holdThroughTunes = [&](const auto& c)
    {
        window->OnDeviceBandwidthChanged(firstBand);
        window->OnChangeDdcFreq(300.0);
        range->SetXWindow(200.0, 450.0);
        band->SetSpectrumData(SpectrumWithLine(points, peak));
        band->SaveAxisSettings();
        demod->SaveAxisSettings();
        band->ApplyAxisSettings();
        demod->ApplyAxisSettings();
        // Where the line was taken: the band's point at the tune in force.
        const double lineMHz = band->IndexToX(peak);
        c.take();
        const std::vector<std::pair<double, double>> stored = storedWindows(c);
        c.show();
        ASSERT_TRUE(c.view->IsLoadedData());
        const double min = c.pane->GetXMin();
        const double max = c.pane->GetXMax();
        const double from = c.pane->GetXFrom();
        const double to = c.pane->GetXTo();
        const QStringList read = Readouts(c.view, c.pane);
        ASSERT_FALSE(read.contains(QString())) << "no readout over the data";
        const std::vector<std::pair<double, double>> exported =
            c.exported ? ExportedRows(c.view, c.pane) : std::vector<std::pair<double, double>>();
        if (c.view == band && c.exported)
        {
            ASSERT_EQ(exported.size(), static_cast<size_t>(points));
            EXPECT_NEAR(exported[static_cast<size_t>(peak)].first, lineMHz, 1e-6)
                << "the line is exported away from where it was taken";
        }
        const WaterfallLine* newest = bandWaterfall->LivePage().newest.get();
        if (c.pane == bandWaterfall)
        {
            ASSERT_NE(newest, nullptr) << "no rows held";
        }
        if (c.pane == bandOsc)
        {
            ASSERT_LT(to - from, max - min) << "the file's zoom was not shown";
        }

        for (const auto& command : commands)
        {
            SCOPED_TRACE(command.what);
            command.command();
            band->SetSpectrumData(SpectrumWithLine(points, peak));
            EXPECT_DOUBLE_EQ(c.pane->GetXMin(), min) << "the data were relabelled";
            EXPECT_DOUBLE_EQ(c.pane->GetXMax(), max) << "the data were relabelled";
            EXPECT_DOUBLE_EQ(c.pane->GetXFrom(), from);
            EXPECT_DOUBLE_EQ(c.pane->GetXTo(), to);
            EXPECT_EQ(Readouts(c.view, c.pane), read) << "the data are read under another axis";
            if (c.exported)
            {
                const std::vector<std::pair<double, double>> after = ExportedRows(c.view, c.pane);
                ASSERT_EQ(after.size(), exported.size());
                EXPECT_EQ(after.front().first, exported.front().first);
                EXPECT_EQ(after.back().first, exported.back().first);
                if (c.view == band)
                {
                    EXPECT_NEAR(after[static_cast<size_t>(peak)].first, lineMHz, 1e-6)
                        << "the line is exported away from where it was taken";
                }
            }
            if (c.pane == bandWaterfall)
            {
                EXPECT_EQ(bandWaterfall->LivePage().newest.get(), newest) << "the held rows were dropped";
            }
            // A live pane beside the data follows the receiver.
            if (band->GetShownCount() == 2 && c.pane == bandSpec)
            {
                EXPECT_NEAR(bandWaterfall->GetXMin(), g_DeviceThread.GetDdcLowerFreq(-1), 1e-9);
                EXPECT_NEAR(bandWaterfall->GetXMax(), g_DeviceThread.GetDdcUpperFreq(-1), 1e-9);
            }
        }

        c.leave();
        EXPECT_FALSE(c.view->IsLoadedData());
        EXPECT_EQ(c.pane->GetDataOperation(), 0);
        EXPECT_EQ(storedWindows(c), stored) << "the data's window was stored as a live one";
        if (c.view == band && c.pane != bandOsc)
        {
            EXPECT_NEAR(c.pane->GetXMin(), g_DeviceThread.GetDdcLowerFreq(-1), 1e-9)
                << "not on the live tune";
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetDdcUpperFreq(-1), 1e-9)
                << "not on the live tune";
            band->grab();
            EXPECT_FALSE(band->GetTuneLabelBox().isEmpty()) << "no tune label over live data";
        }
        if (c.view == demod)
        {
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetDemodSpan(-1), 1e-9) << "not on the live band";
        }
        if (c.pane == bandWaterfall)
        {
            EXPECT_TRUE(bandWaterfall->LivePage().lines.empty())
                << "rows of another span under the live axis";
        }
        if (c.pane == bandOsc)
        {
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetOscDuration(-1) * band->GetCombineCount(),
                        1e-12);
        }
        if (c.exported && c.view == band)
        {
            band->SetSpectrumData(SpectrumWithLine(points, peak));
            const std::vector<std::pair<double, double>> live = ExportedRows(band, bandSpec);
            ASSERT_EQ(live.size(), static_cast<size_t>(points));
            EXPECT_NEAR(live[static_cast<size_t>(peak)].first, band->IndexToX(peak), 1e-6);
        }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        holdThroughTunes(c);
    }
}

// Combination and the difference set live spectra against the held ones point by point, on the held
// data's axis: a live spectrum of another span has no place there. While the receiver is tuned away (the
// band pane) or another band is in force (both panes) the pane shows and exports the held data alone;
// back on their span the comparison goes on.
TEST_F(RangeCommandsTest, AComparisonSetsLiveSpectraAgainstHeldDataOnlyOnTheirSpan)
{
    CDdcView* band = window->ui.m_pDdcGraphView;
    CDemodView* demod = window->ui.m_pDemodGraphView;
    IGraphic* demodSpec = demod->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(demodSpec, nullptr);
    const int points = g_DeviceThread.GetDdcFftSize();
    ASSERT_GT(points, 16);
    const int firstBand = Bits()->GetBandwidthIndex();
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("held.dat"));
    window->OnDdcSpectrumButton();
    window->OnDemodSpectrumButton();
    const struct
    {
        const char* what;
        CViewBase* view;
        IGraphic* pane;
        QString tag;
        int points;
        std::function<void(const std::vector<double>&)> feed;
        std::function<void()> away;
    } panes[] = {
        {"the band pane, the receiver tuned away", band, bandSpec, QStringLiteral("dsd"), points,
         [band](const std::vector<double>& levels) { band->SetSpectrumData(levels); },
         [this] { window->OnChangeDdcFreq(300.2); }},
        {"the band pane, another band", band, bandSpec, QStringLiteral("dsd"), points,
         [band](const std::vector<double>& levels) { band->SetSpectrumData(levels); },
         [this, firstBand] { window->OnDeviceBandwidthChanged(firstBand - 1); }},
        {"the demodulator pane, another band", demod, demodSpec, QStringLiteral("msd"), points / 2,
         [demod](const std::vector<double>& levels) { demod->SetSpectrumTraceData(levels); },
         [this, firstBand] { window->OnDeviceBandwidthChanged(firstBand - 1); }},
    };
    const struct
    {
        const char* what;
        int operation;
    } operations[] = {{"Combination", 2}, {"Difference: signal-data", 4}};
    const auto compare = [&](const auto& c, const auto& operation)
    {
        const int peak = c.points / 4;
        const auto back = [&]
        {
            window->OnDeviceBandwidthChanged(firstBand);
            window->OnChangeDdcFreq(300.0);
        };
        back();
        c.feed(SpectrumWithLine(c.points, peak));
        c.view->SavePaneData(file, c.tag, c.pane, 0);
        c.view->LoadPaneData(file, c.tag, c.pane, 0);
        Click(c.view, c.pane->GetPlotRect().center(), Qt::RightButton);
        c.view->SetPressedDataOperation(operation.operation);
        auto* spectrum = dynamic_cast<ISimpleGraphic*>(c.pane);
        ASSERT_NE(spectrum, nullptr);
        const std::vector<double> live = SpectrumWithLine(c.points, peak + 5);
        c.feed(live);
        ASSERT_EQ(spectrum->GetData(1)->size(), live.size()) << "no comparison on the data's own span";

        c.away();
        c.feed(live);
        EXPECT_TRUE(spectrum->GetData(1)->empty()) << "a spectrum of another span drawn on the held axis";
        const std::vector<std::pair<double, double>> rows = ExportedRows(c.view, c.pane);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.points));
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(peak)].second, -20.0) << "not the held data exported";
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(peak) + 5].second, -100.0) << "not the held data exported";

        back();
        c.feed(live);
        EXPECT_EQ(spectrum->GetData(1)->size(), live.size()) << "the comparison did not come back";
        c.view->OnCancelOp();
        EXPECT_FALSE(c.view->IsLoadedData());
    };
    for (const auto& c : panes)
    {
        for (const auto& operation : operations)
        {
            SCOPED_TRACE(operation.what);
            SCOPED_TRACE(c.what);
            compare(c, operation);
        }
    }
}
}  // namespace
