// A converter band chosen in the options window and left again, in demo mode through the main window:
// the radio input's window and tune are kept aside while the band is on (and stay the ones stored for
// the input, also when the program ends meanwhile) and come back when the band is left; the range and
// band waterfalls start anew at every change of the converter's offset.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumdialog.h"
#include "veltrano.h"
#include "waterfallgraphic.h"

namespace
{
// The radio window and tune the operator had before choosing a band, MHz.
constexpr double kRadioFromMHz = 1000.0;
constexpr double kRadioToMHz = 1250.0;
constexpr double kRadioTuneMHz = 1100.0;
// The settings document keeps a frequency to the hertz.
constexpr double kHertz = 1e-6;
// "6-6.5 GHz" (the spectrum dialog's first window, offset 1500) and "12-12.5 GHz" (its second, 7000).
constexpr const char* kFirstBand = "m_pLMX_Check_4";
constexpr const char* kSecondBand = "m_pLMX_Check_1";

double Stored(const char* key)
{
    return g_Parameters.GetDouble(QStringLiteral("RangeSpectrum"),
                                  g_DeviceThread.GetChannelPrefix(-1) + QLatin1String(key), -1.0);
}

double StoredDdcFreq()
{
    return g_Parameters.GetDouble(QStringLiteral("Device"),
                                  g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0);
}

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

class ConverterBandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        options = window->findChild<COptionsWindow*>();
        band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
        ASSERT_TRUE(options && band);
        rangeWaterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        bandWaterfall = dynamic_cast<CQWaterfallGraphic*>(band->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_TRUE(rangeWaterfall && bandWaterfall);
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the demo sweeps";
    }

    void TearDown() override
    {
        for (const char* name : {kFirstBand, kSecondBand})
            if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(name)) : nullptr)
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

    // The operator's radio window and tune, taken by the sweep, the receiver and the store.
    void SetRadioWindowAndTune()
    {
        range->SetXWindow(kRadioFromMHz, kRadioToMHz);
        window->OnChangeDdcFreq(kRadioTuneMHz);
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        range->OnTimer();
        ASSERT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        ASSERT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz);
        ExpectRadioStored();
    }

    // A click on a band check, acted on at the next counters tick.
    void ClickBand(const char* name)
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->click();
        window->OnCountersTimer();
    }

    static void ExpectRadioStored()
    {
        EXPECT_NEAR(Stored("StartXValue"), kRadioFromMHz, kHertz);
        EXPECT_NEAR(Stored("EndXValue"), kRadioToMHz, kHertz);
    }

    // Waits until both waterfalls hold rows, so that a restart shows.
    void WaitForRows()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return rangeWaterfall->LivePage().count > 0 && bandWaterfall->LivePage().count > 0; },
            10000))
            << "no waterfall rows came: range " << rangeWaterfall->LivePage().count << ", band "
            << bandWaterfall->LivePage().count;
    }

    // Right after the counters tick that saw the offset change, before any data tick: no rows yet.
    void ExpectWaterfallsRestarted(const char* when)
    {
        EXPECT_EQ(rangeWaterfall->LivePage().count, 0) << "range waterfall, " << when;
        EXPECT_EQ(bandWaterfall->LivePage().count, 0) << "band waterfall, " << when;
    }

    CSpectrumDialog* dialog() const { return window->findChild<CSpectrumDialog*>(); }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    COptionsWindow* options = nullptr;
    CDdcView* band = nullptr;
    CQWaterfallGraphic* rangeWaterfall = nullptr;
    CQWaterfallGraphic* bandWaterfall = nullptr;
};

TEST_F(ConverterBandTest, LeavingABandGivesBackTheRadioWindowAndTuneStoredAllAlong)
{
    const struct
    {
        const char* what;
        std::vector<const char*> bands;
        bool waterfallAlone;
    } cases[] = {
        {"one band", {kFirstBand}, false},
        {"one band, the spectrum hidden", {kFirstBand}, true},
        {"one band straight to another", {kFirstBand, kSecondBand}, false},
    };
    auto* dialog = window->findChild<CSpectrumDialog*>();
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both waterfalls shown, so that they take rows; the range one alone or under the spectrum.
        window->OnRangeWaterfallButton();
        if ((range->GetPaneMode() == 1) != c.waterfallAlone)
            range->OnWaterfallSpectrum();
        ASSERT_EQ(range->GetPaneMode(), c.waterfallAlone ? 1 : 2);
        window->OnDdcWaterfallButton();
        SetRadioWindowAndTune();
        for (const char* name : c.bands)
        {
            WaitForRows();
            ClickBand(name);
            ASSERT_GT(g_FreqOffset.load(), 0.0);
            ExpectWaterfallsRestarted("band chosen");
            const bool second = std::string(name) == kSecondBand;
            EXPECT_EQ(Sweep(),
                      std::make_pair(static_cast<double>(second ? dialog->m_nF1_Start : dialog->m_nF0_Start),
                                     static_cast<double>(second ? dialog->m_nF1_End : dialog->m_nF0_End)));
            // The converter's sweep goes on; the receiver follows it there.
            ASSERT_TRUE(WaitForSweeps(2));
            window->OnCountersTimer();
            range->OnTimer();
            ExpectRadioStored();
        }
        WaitForRows();
        ClickBand(c.bands.back());
        ASSERT_EQ(g_FreqOffset.load(), 0.0);
        ExpectWaterfallsRestarted("band left");
        EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
        EXPECT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz);
        EXPECT_NEAR(StoredDdcFreq(), kRadioTuneMHz, kHertz);
        range->OnTimer();
        ExpectRadioStored();
        // The device takes the window back without moving the receiver again.
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        EXPECT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz);
        EXPECT_EQ(Sweep(), std::make_pair(kRadioFromMHz, kRadioToMHz));
    }
}

// A band ticked or unticked moves the converter's offset and the sweep in the one click, so that the
// mark in force is never the new offset over the sweep before it: no trace of the radio sweep is taken
// as the converter's (labelled by its offset), nor one of the converter's sweep as the radio's. With the
// averaging off every trace is one sweep of its own.
TEST_F(ConverterBandTest, ABandSwitchMovesTheOffsetAndTheSweepInOneStep)
{
    auto* averaging = options->findChild<QComboBox*>(QStringLiteral("m_pRangeSpecAverCombo"));
    ASSERT_NE(averaging, nullptr);
    averaging->setCurrentIndex(0);
    ASSERT_EQ(averaging->currentText(), QStringLiteral("Instant"));
    SetRadioWindowAndTune();
    auto* box = options->findChild<QCheckBox*>(QLatin1String(kFirstBand));
    ASSERT_NE(box, nullptr);

    // Marks that must never label a trace: each click's new offset over the sweep before it.
    std::vector<SWEEP_MARK> mislabelled;
    std::vector<SWEEP_MARK> shown;
    const auto watchTraces = [&](int sweeps)
    {
        const int32_t target = g_Cycle1Count.load() + sweeps + 1;
        return QTest::qWaitFor(
            [&]
            {
                const SWEEP_MARK mark = range->GetTraceMark();
                if (std::find(shown.begin(), shown.end(), mark) == shown.end())
                    shown.push_back(mark);
                return g_Cycle1Count.load() >= target;
            },
            30000);
    };
    for (int click = 0; click < 28; ++click)
    {
        SCOPED_TRACE(click);
        const SWEEP_MARK before = g_DeviceThread.SweepMarkInForce();
        box->click();
        const SWEEP_MARK after = g_DeviceThread.SweepMarkInForce();
        ASSERT_NE(after.offsetMHz, before.offsetMHz);
        EXPECT_NE(after.plan, before.plan) << "the offset changed over the sweep before it";
        EXPECT_EQ(Sweep(), box->isChecked() ? std::make_pair(static_cast<double>(dialog()->m_nF0_Start),
                                                             static_cast<double>(dialog()->m_nF0_End))
                                            : std::make_pair(kRadioFromMHz, kRadioToMHz));
        mislabelled.push_back({before.plan, after.offsetMHz});
        ASSERT_TRUE(watchTraces(2));
    }
    for (const SWEEP_MARK& mark : mislabelled)
        EXPECT_TRUE(std::find(shown.begin(), shown.end(), mark) == shown.end())
            << "a trace of plan " << mark.plan << " was shown under the offset " << mark.offsetMHz;
    averaging->setCurrentIndex(3);
}

TEST_F(ConverterBandTest, AProgramEndedWhileABandIsOnKeepsTheRadioWindowAndTuneStored)
{
    SetRadioWindowAndTune();
    ClickBand(kFirstBand);
    ASSERT_TRUE(WaitForSweeps(2));
    window->OnCountersTimer();
    range->OnTimer();
    ASSERT_TRUE(window->close());
    window.reset();
    options = nullptr;
    ExpectRadioStored();
    EXPECT_NEAR(StoredDdcFreq(), kRadioTuneMHz, kHertz);
}
}  // namespace

namespace
{
// The input's set-up run again while a band is on (what a channel switch runs for the input it shows,
// and "Default Parameters" before it takes the defaults): the tune the receiver followed through the
// converter must not become the input's, and the converter's window, not the input's restored one, goes
// on being swept and shown while the band is on. Leaving the band gives back the radio window and tune,
// or the defaults when they were asked for meanwhile; never the converter's tune, outside the window.
TEST_F(ConverterBandTest, TheInputSetUpAgainWhileABandIsOnKeepsTheTuneToGiveBack)
{
    const struct
    {
        const char* what;
        bool defaults;
    } cases[] = {
        {"the input's set-up run again", false},
        {"Default Parameters", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetRadioWindowAndTune();
        ClickBand(kFirstBand);
        ASSERT_TRUE(WaitForSweeps(2));
        // The receiver followed into the converter's sweep, and the tune label with it.
        window->OnCountersTimer();
        range->OnTimer();
        ASSERT_GT(std::abs(ReceiverMHz() - kRadioTuneMHz), 1.0);
        if (c.defaults)
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Yes,
                          QStringLiteral("Do you want to reset all settings to default values?"));
            window->OnFileDefParamMenu();
        }
        else
        {
            window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true);
        }
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        const std::pair<double, double> converter{dialog()->m_nF0_Start, dialog()->m_nF0_End};
        EXPECT_EQ(Sweep(), converter);
        EXPECT_EQ(range->GetFrequencyWindow(), converter);
        ClickBand(kFirstBand);
        ASSERT_EQ(g_FreqOffset.load(), 0.0);
        range->OnTimer();
        const double from = c.defaults ? g_DeviceThread.GetMinFreq(-1) : kRadioFromMHz;
        const double to = c.defaults ? g_DeviceThread.GetMaxFreq(-1) : kRadioToMHz;
        // The defaults' tuning (the settings' own default, as the file commands' test reads it).
        const double tuneMHz = c.defaults ? 100.0 : kRadioTuneMHz;
        EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(from, to));
        EXPECT_EQ(Sweep(), std::make_pair(from, to));
        EXPECT_NEAR(ReceiverMHz(), tuneMHz, kHertz);
        EXPECT_NEAR(StoredDdcFreq(), tuneMHz, kHertz);
        EXPECT_NEAR(Stored("StartXValue"), from, kHertz);
        EXPECT_NEAR(Stored("EndXValue"), to, kHertz);
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        EXPECT_NEAR(ReceiverMHz(), tuneMHz, kHertz);
        EXPECT_EQ(Sweep(), std::make_pair(from, to));
    }
}
}  // namespace
