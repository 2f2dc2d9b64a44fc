// The pane commands of the main window, in-process with the real library: the pane modes of the
// three panes, the shared pause of the two lower panes, the DDC band and its sound, video and
// tuning, tuning to an analysis result, bringing a frequency into the range pane, the tool-window
// toggles, and a library exception in a command.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysiswindow.h"
#include "archivewindow.h"
#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "dockwindow.h"
#include "fftoptions.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "igsmanalysis.h"
#include "imultiadf4350.h"
#include "ipulsedetect.h"
#include "isoundengine.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "parameters.h"
#include "programstart.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumdialog.h"
#include "templateswindow.h"
#include "veltrano.h"
#include "videowindow.h"
#include "waterfallgraphic.h"

namespace
{
// Drives the main window's pane commands against the running library, one table-driven test per
// behaviour: each row puts the global parameters, the control bits, the synthesizer and the
// widgets into a known state, fires a button or slot, then checks pane modes, stored settings,
// band combos, recorded sound calls and scripted message boxes. SetUp builds a fresh window for
// every test, stops the device thread so that only the command under test moves the tuning and the
// sweep, and routes the device thread's sound engine through a recording wrapper. TearDown puts
// back the real engine and resets the band lists, the multi-range ranges and the only-DDC flag, so
// tests do not depend on their order.
const QString kDevice = QStringLiteral("Device");
// Sample rates from this one up cannot be played.
constexpr int kSoundRateLimit = 384000;

// The real main window, built with a zero first argument and an empty string; the
// using-declaration makes the generated ui form reachable from the tests, which read and click its
// widgets directly.
class CPaneWindow : public Veltrano
{
public:
    CPaneWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

// The library's sound engine with every call written down: which rate the output is opened at is
// the whole point of the sound rules, and the engine keeps no record of it.
class CSoundLog : public ISoundEngine
{
public:
    // Holds the real engine without owning it. Every call is forwarded, so the library behaves as
    // it normally would while the log records what it asked for.
    explicit CSoundLog(ISoundEngine* real) : m_real(real) {}

    // Appended in call order as "Open(device,rate)", "ResetBuffers" or "Close". Tests clear it
    // just before the command and compare the whole vector, so the order of these three calls is
    // checked as well as their presence.
    std::vector<std::string> calls;

    // The entry is written before forwarding, so a failed open is recorded with the device and
    // rate it asked for.
    bool Open(int deviceId, int rate) override
    {
        calls.push_back("Open(" + std::to_string(deviceId) + "," + std::to_string(rate) + ")");
        return m_real->Open(deviceId, rate);
    }
    void ResetBuffers() override
    {
        calls.push_back("ResetBuffers");
        m_real->ResetBuffers();
    }
    void Close() override
    {
        calls.push_back("Close");
        m_real->Close();
    }
    // The remaining methods forward without a record: no test here checks them.
    void PlaySample(double sample) override { m_real->PlaySample(sample); }
    void StartRecording(const std::wstring& path) override { m_real->StartRecording(path); }
    void StopRecording() override { m_real->StopRecording(); }
    bool OpenPlayback(const std::wstring& path) override { return m_real->OpenPlayback(path); }
    void StopPlayback() override { m_real->StopPlayback(); }
    bool PlayNextBlock() override { return m_real->PlayNextBlock(); }
    int GetPlaybackLength() override { return m_real->GetPlaybackLength(); }
    void SetRangeSoundOn(bool on) override { m_real->SetRangeSoundOn(on); }
    bool IsRangeSoundOn() override { return m_real->IsRangeSoundOn(); }
    void SetUseAgc(bool on) override { m_real->SetUseAgc(on); }
    void SetSoundLevel(int level) override { m_real->SetSoundLevel(level); }
    int GetAgcLevel() override { return m_real->GetAgcLevel(); }
    bool IsOutputOn() override { return m_real->IsOutputOn(); }
    bool IsPlaying() override { return m_real->IsPlaying(); }
    bool IsRecording() override { return m_real->IsRecording(); }
    bool GetInterface(int id, void** out) override { return m_real->GetInterface(id, out); }

private:
    // Not owned; the fixture puts it back into the device thread in TearDown.
    ISoundEngine* m_real;
};

// Each test gets its own window, its own recording sound engine and a scripted prompt. The device
// thread's pointers and g_Parameters are process-wide, so everything a test changes there has to
// be reset either here or in the test itself.
class PaneCommandsTest : public testing::Test
{
protected:
    // The first step of SetUp, run before the prompt and the window exist.
    static void SetUpProcessState() { LoadProgramStartState(); }

    // The order matters. The prompt comes before the window so that boxes raised during
    // construction are caught. The sound engine is swapped only after construction, so the log
    // records only the calls made by the commands under test.
    void SetUp() override
    {
        SetUpProcessState();
        // Any message box a test does not script fails it instead of waiting for an operator.
        prompt = std::make_unique<CScriptedPrompt>();
        g_DeviceThread.SetDemoMode(false);
        // The library's own band lists, whatever an earlier test did to them.
        Bits()->Init();
        // Built only after the band lists are reset, so the combos are filled from the library's
        // own bands.
        window = std::make_unique<CPaneWindow>();
        // The acquisition loop rebuilds the control block, which moves the scan and the tuning: with
        // it stopped, only the commands under test change them.
        g_DeviceThread.Stop();
        // After show, any dock the window brought up is hidden. The tool-window tests assert that
        // each window starts hidden, and a dock restored as visible would break them.
        window->show();
        for (CQDockWindow* dock : window->findChildren<CQDockWindow*>())
            if (dock->isVisible())
                dock->hide();
        // Saved so that TearDown can hand the real engine back to the process-wide device thread.
        m_realSound = g_DeviceThread.m_pSoundEngine;
        sound = std::make_unique<CSoundLog>(m_realSound);
        g_DeviceThread.m_pSoundEngine = sound.get();
        // The channel prefix in front of "Bandwidth" and "DdcFreq" in the Device section; read
        // once here and used by the store helpers.
        prefix = g_DeviceThread.GetChannelPrefix();
        // Every test starts tuned to 100 MHz with band index 0.
        Bits()->SetTuneFreqAndBandwidth(100e6, 0);
    }

    // The window goes first, while the log is still installed and still alive, so any sound calls
    // made during its destruction land on a live object.
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.m_pSoundEngine = m_realSound;
        Bits()->Init();
        // Tests switch the multi-range synthesizer, its ranges and the only-DDC flag; these live
        // in the device thread and would otherwise carry over into the next test.
        g_DeviceThread.m_pMultiAdf->SetEnabled(false);
        g_DeviceThread.m_pMultiAdf->ClearRanges();
        Adf()->SetOnlyDdc(false);
        // Reset last, so a box raised anywhere in teardown still fails the test.
        prompt.reset();
    }

    static IControlBits* Bits() { return g_DeviceThread.m_pControlBits; }
    static IAdf4350* Adf() { return g_DeviceThread.m_pAdf; }
    // The generated form of the current window; after a test recreates the window, this follows
    // the new one.
    Ui::VeltranoClass& Form() const { return window->ui; }
    QComboBox* BandCombo() const { return window->ui.m_pDdcBandwidthCombo; }
    // Looked up by object name among the window's children. If it is missing, a failure is
    // recorded and null is returned.
    QComboBox* OptionsBandCombo() const
    {
        auto* combo = window->findChild<QComboBox*>(QStringLiteral("m_pDdcBandNameCombo"));
        EXPECT_NE(combo, nullptr);
        return combo;
    }
    // Looked up by object name; the name is streamed into the failure message so that a missing
    // button can be identified.
    QPushButton* Button(const char* name) const
    {
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // The -99 default cannot be a band index or the -1 of an empty combo, so a key that was never
    // written cannot pass for any expected band.
    int StoredBandwidth() const
    {
        return g_Parameters.GetInt(kDevice, prefix + QStringLiteral("Bandwidth"), -99);
    }
    // Writes the same key StoredBandwidth reads. Tests use it to put the stored band out of step
    // with the device before a command.
    void StoreBandwidth(int index) const
    {
        g_Parameters.SetInt(kDevice, prefix + QStringLiteral("Bandwidth"), index);
    }
    // The stored frequency is the tuning, and the DDC axis (pane `ddc`) is already the one a tune
    // there gives.
    void ExpectTuneFollowed(IGraphic* ddc, double tunedMHz)
    {
        EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), -1.0), tunedMHz);
        const double from = ddc->GetXFrom();
        const double to = ddc->GetXTo();
        // A second tune to the frequency already in force must leave the axis where it is. If the
        // first tune had not moved the axis, this one would move it and the equality checks that
        // follow would fail.
        window->OnChangeDdcFreq(tunedMHz);
        EXPECT_DOUBLE_EQ(ddc->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(ddc->GetXTo(), to);
    }
    // Index 0 of the range view is the first painter of the current mode: the spectrum in the
    // spectrum modes, the oscillogram in mode 3.
    IGraphic* FirstRangePainter() const
    {
        IGraphic* first = window->ui.m_pRangeGraphView->GetGraphicAt(0);
        EXPECT_NE(first, nullptr);
        return first;
    }

    // Fails a test on any box it was not told to expect. Tests that expect a box create a local
    // CScriptedPrompt for that row.
    std::unique_ptr<CScriptedPrompt> prompt;
    std::unique_ptr<CPaneWindow> window;
    std::unique_ptr<CSoundLog> sound;
    QString prefix;

private:
    // Null until SetUp stores the device thread's engine here.
    ISoundEngine* m_realSound = nullptr;
};

// Pane modes ------------------------------------------------------------------------------------

TEST_F(PaneCommandsTest, ModeButtonsSetTheViewTheStoredModeTheFitButtonsAndTheOptionsPage)
{
    // Describes one pane: the settings section holding "GraphMode", the options section holding
    // "WaterfallSpectrum", the object names of its fit buttons, its waterfall check and mode
    // buttons, and a getter for the mode its view is in.
    struct Pane
    {
        const char* section;
        const char* options;
        const char* autoFit;
        const char* zero;
        const char* waterfallCheck;  // reloaded from the settings with the pane's options page
        std::vector<const char*> modeButtons;
        // Reads the view itself rather than any setting, so the test sees the mode the pane
        // actually took.
        std::function<int()> viewMode;
    };
    const Pane range{"RangePane",
                     "RangeOptions",
                     "m_pRangeAutoFitButton",
                     "m_pRangeZeroButton",
                     "m_pRangeWaterfallSpectrumCheck",
                     {"m_pRangeSpectrumButton", "m_pRangeWaterfallButton", "m_pRangeOscButton"},
                     [this] { return Form().m_pRangeGraphView->GetPaneMode(); }};
    const Pane ddc{"DdcPane",
                   "DdcOptions",
                   "m_pDdcAutoFitButton",
                   "m_pDdcZeroButton",
                   "m_pDdcWaterfallSpectrumCheck",
                   {"m_pDdcSpectrumButton", "m_pDdcWaterfallButton", "m_pDdcOscButton", "m_pDdcVecButton"},
                   [this] { return Form().m_pDdcGraphView->GetPaneMode(); }};
    const Pane demod{"DemodPane",
                     "DemodOptions",
                     "m_pDemodAutoFitButton",
                     "m_pDemodZeroButton",
                     "m_pDemodWaterfallSpectrumCheck",
                     {"m_pDemodSpectrumButton", "m_pDemodWaterfallButton", "m_pDemodOscButton"},
                     [this] { return Form().m_pDemodGraphView->GetPaneMode(); }};

    // One click per row; rows run in order on one window. View mode 1 is the waterfall alone and 2
    // the waterfall with the spectrum, yet both store GraphMode 1. For example, the range
    // waterfall button with WaterfallSpectrum 0 gives view 1 with auto-fit hidden, and with 1
    // gives view 2 with auto-fit shown. The DDC vector row (view 4, GraphMode 3) is the only one
    // that does not reload the options page.
    const struct
    {
        const Pane& pane;
        const char* button;
        int waterfallSpectrum;  // "WaterfallSpectrum" of the pane's options section
        int viewMode;
        int graphMode;
        bool autoFitShown;
        bool osc;         // hides the Zero button
        bool pageReload;  // the options page is set up again
    } rows[] = {
        {range, "m_pRangeSpectrumButton", 1, 0, 0, true, false, true},
        {range, "m_pRangeWaterfallButton", 0, 1, 1, false, false, true},
        {range, "m_pRangeWaterfallButton", 1, 2, 1, true, false, true},
        {range, "m_pRangeOscButton", 0, 3, 2, false, true, true},
        {range, "m_pRangeSpectrumButton", 0, 0, 0, true, false, true},
        {ddc, "m_pDdcSpectrumButton", 1, 0, 0, true, false, true},
        {ddc, "m_pDdcWaterfallButton", 0, 1, 1, false, false, true},
        {ddc, "m_pDdcWaterfallButton", 1, 2, 1, true, false, true},
        {ddc, "m_pDdcOscButton", 1, 3, 2, false, true, true},
        {ddc, "m_pDdcVecButton", 1, 4, 3, false, false, false},
        {ddc, "m_pDdcSpectrumButton", 0, 0, 0, true, false, true},
        {demod, "m_pDemodSpectrumButton", 1, 0, 0, true, false, true},
        {demod, "m_pDemodWaterfallButton", 0, 1, 1, false, false, true},
        {demod, "m_pDemodWaterfallButton", 1, 2, 1, true, false, true},
        {demod, "m_pDemodOscButton", 0, 3, 2, false, true, true},
        {demod, "m_pDemodSpectrumButton", 1, 0, 0, true, false, true},
    };
    // The rows of all three panes share one window, so each row must set up every value it checks.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.button) + " WaterfallSpectrum=" + std::to_string(row.waterfallSpectrum));
        const QString options = QString::fromLatin1(row.pane.options);
        // Written before the click because the mode button reads it to choose between waterfall
        // alone and waterfall with spectrum.
        g_Parameters.SetInt(options, QStringLiteral("WaterfallSpectrum"), row.waterfallSpectrum);
        // A sentinel, so a GraphMode left over from the previous row cannot pass for the expected
        // one.
        g_Parameters.SetInt(QString::fromLatin1(row.pane.section), QStringLiteral("GraphMode"), -1);
        // Each button must set the fit buttons itself: they start the other way round. Zero is shown
        // only where the mode must hide it; no mode may show it again.
        QPushButton* autoFit = Button(row.pane.autoFit);
        QPushButton* zero = Button(row.pane.zero);
        // Each starts in the state opposite to the one expected, so a command that leaves a button
        // alone fails the check.
        autoFit->setVisible(!row.autoFitShown);
        zero->setVisible(row.osc);
        auto* check = window->findChild<QCheckBox*>(QString::fromLatin1(row.pane.waterfallCheck));
        ASSERT_NE(check, nullptr);
        // Starts opposite to the stored setting. A page reload flips the check to match
        // "WaterfallSpectrum" (checked when it is non-zero); where no reload happens, as for the
        // vector row, the check keeps this starting state.
        check->setChecked(row.waterfallSpectrum == 0);

        Button(row.button)->click();

        EXPECT_EQ(row.pane.viewMode(), row.viewMode);
        EXPECT_EQ(g_Parameters.GetInt(QString::fromLatin1(row.pane.section), QStringLiteral("GraphMode"), -1),
                  row.graphMode);
        EXPECT_EQ(!autoFit->isHidden(), row.autoFitShown);
        EXPECT_TRUE(zero->isHidden());
        // For a reloading row with WaterfallSpectrum 1 the check must be on; for the vector row
        // with WaterfallSpectrum 1 it must stay off, as it was set.
        EXPECT_EQ(check->isChecked(),
                  row.pageReload ? row.waterfallSpectrum != 0 : row.waterfallSpectrum == 0);
        // The pane's mode buttons behave as a group: only the clicked one may end up checked.
        for (const char* name : row.pane.modeButtons)
            EXPECT_EQ(Button(name)->isChecked(), std::string(name) == row.button) << name;
    }
}

// The twin modes 4, 5 and 6 are used only when the known-ranges window is visible and the
// multi-range synthesizer has ranges. In every other combination the plain modes 0, 1 and 2 are
// chosen, while the stored GraphMode stays 0 or 1.
TEST_F(PaneCommandsTest, RangeModesTurnMultiRangeOnlyWithTheKnownRangesWindowAndRanges)
{
    auto* knownRanges = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(knownRanges, nullptr);
    // Trace: with the window shown and two ranges, the waterfall slot gives 5 with
    // WaterfallSpectrum 0 and 6 with 1. Hide the window and the same slot gives 1 or 2. With no
    // ranges, spectrum gives 0 even though the window is shown.
    const struct
    {
        bool windowShown;
        bool ranges;
        void (Veltrano::*slot)();
        int waterfallSpectrum;
        int viewMode;
    } rows[] = {
        {true, true, &Veltrano::OnRangeSpectrumButton, 0, 4},
        {true, true, &Veltrano::OnRangeWaterfallButton, 0, 5},
        {true, true, &Veltrano::OnRangeWaterfallButton, 1, 6},
        {true, false, &Veltrano::OnRangeSpectrumButton, 0, 0},
        {true, false, &Veltrano::OnRangeWaterfallButton, 1, 2},
        {false, true, &Veltrano::OnRangeSpectrumButton, 0, 0},
        {false, true, &Veltrano::OnRangeWaterfallButton, 0, 1},
        {false, true, &Veltrano::OnRangeWaterfallButton, 1, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "shown " << row.windowShown << ", ranges " << row.ranges
                                        << ", expected mode " << row.viewMode);
        // The main window is shown, so the tool window really becomes visible; the assert rules
        // out a parent that is still hidden.
        knownRanges->setVisible(row.windowShown);
        ASSERT_EQ(knownRanges->isVisible(), row.windowShown);
        // Cleared on every row so that the ranges of an earlier row cannot satisfy a row that has
        // none.
        g_DeviceThread.m_pMultiAdf->ClearRanges();
        if (row.ranges)
        {
            g_DeviceThread.m_pMultiAdf->AddRange(100.0, 200.0);
            g_DeviceThread.m_pMultiAdf->AddRange(900.0, 1000.0);
        }
        g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"),
                            row.waterfallSpectrum);
        (window.get()->*row.slot)();
        EXPECT_EQ(Form().m_pRangeGraphView->GetPaneMode(), row.viewMode);
        // The stored mode is the plain one: the multi-range twin follows the window at the next start.
        EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), -1),
                  row.slot == &Veltrano::OnRangeSpectrumButton ? 0 : 1);
    }
    knownRanges->hide();
}

// The row names read state 0 as running, 1 as paused and 2 as stepping. Both lower views are
// always set to the same starting state, and every action must leave both of them, and both pause
// buttons, in one common state.
TEST_F(PaneCommandsTest, PauseStepAndTriggerActOnBothLowerPanes)
{
    CDdcView* ddc = Form().m_pDdcGraphView;
    CDemodView* demod = Form().m_pDemodGraphView;
    // Pause toggles 0 to 1 and takes 1 or 2 back to 0. Step gives 2. The view's own pause signal
    // gives 1 from both 0 and 2. Each action is tried on each pane, so whichever pane starts it,
    // the other must follow.
    const struct
    {
        const char* name;
        int startState;  // of both views before the action
        std::function<void()> action;
        int state;
    } rows[] = {
        {"DDC pause while running", 0, [this] { Button("m_pDdcPauseButton")->click(); }, 1},
        {"demodulator pause while running", 0, [this] { Button("m_pDemodPauseButton")->click(); }, 1},
        {"DDC pause while paused", 1, [this] { Button("m_pDdcPauseButton")->click(); }, 0},
        {"demodulator pause while paused", 1, [this] { Button("m_pDemodPauseButton")->click(); }, 0},
        {"DDC pause while stepping", 2, [this] { Button("m_pDdcPauseButton")->click(); }, 0},
        {"demodulator pause while stepping", 2, [this] { Button("m_pDemodPauseButton")->click(); }, 0},
        {"DDC step", 0, [this] { Button("m_pDdcStepButton")->click(); }, 2},
        {"demodulator step while paused", 1, [this] { Button("m_pDemodStepButton")->click(); }, 2},
        {"DDC trigger", 0, [ddc] { emit ddc->pause(); }, 1},
        {"demodulator trigger while stepping", 2, [demod] { emit demod->pause(); }, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both views are set directly. Only the DDC view is asserted, since the rows rely on the
        // two views matching from the start.
        ddc->SetPauseState(row.startState);
        demod->SetPauseState(row.startState);
        ASSERT_EQ(ddc->GetPauseState(), row.startState);
        // The buttons start the other way round from where the action must leave them.
        Button("m_pDdcPauseButton")->setChecked(row.state == 0);
        Button("m_pDemodPauseButton")->setChecked(row.state == 0);

        row.action();

        EXPECT_EQ(ddc->GetPauseState(), row.state);
        EXPECT_EQ(demod->GetPauseState(), row.state);
        EXPECT_EQ(Button("m_pDdcPauseButton")->isChecked(), row.state != 0);
        EXPECT_EQ(Button("m_pDemodPauseButton")->isChecked(), row.state != 0);
    }
}

// DDC band ---------------------------------------------------------------------------------------

TEST_F(PaneCommandsTest, BandwidthChangeShowsAndStoresTheBandTheDeviceTook)
{
    // The expected text is kept exactly as the window shows it, spelling included, because the
    // scripted prompt matches the text.
    const QString warning = QStringLiteral("Too wide bandwidth! Switching to the nearest allowed bandwith.");
    IChannel* channel = Bits()->GetChannel(-1);
    ASSERT_NE(channel, nullptr);
    // At 100 MHz bands 9 and 0 both fit the channel. Tuned to 50 MHz, band 0 reaches below the
    // channel start; at 45 MHz, so does band 2; both of these requests are refused and replaced.
    // The last row empties the combo and triggers the audio-device command, which reads the combo.
    const struct
    {
        const char* name;
        double tuneMHz;
        int requested;  // -1: the combo was emptied
        bool refused;
    } rows[] = {
        {"a band that fits", 100.0, 9, false},
        {"the widest band that fits", 100.0, 0, false},
        {"a band sticking out below the channel", 50.0, 0, true},
        {"a band sticking out just below the channel", 45.0, 2, true},
        {"an emptied combo", 100.0, -1, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Refilled on every row because the previous row may have emptied the combo.
        window->OnBandwidthsChanged();
        // The device holds band 12 while the combos and the store hold 11. With the three sources
        // out of step, the test can see which of them a command wrote.
        Bits()->SetTuneFreqAndBandwidth(row.tuneMHz * 1e6, 12);
        BandCombo()->setCurrentIndex(11);
        OptionsBandCombo()->setCurrentIndex(11);
        StoreBandwidth(11);
        sound->calls.clear();
        // A local prompt for this row only. It is given the warning only for refused rows, so a
        // warning on a band that fits is an unscripted box and fails.
        CScriptedPrompt boxes;
        if (row.refused)
            boxes.Answer(QMessageBox::Ok, warning);

        // An empty combo gives the audio-device command no band to apply.
        if (row.requested < 0)
        {
            BandCombo()->clear();
            window->OnDemodAudioDeviceChanged();
        }
        else
        {
            window->OnDeviceBandwidthChanged(row.requested);
        }

        EXPECT_EQ(boxes.Pending(), 0u);
        if (row.requested < 0)
        {
            // With the combo empty, nothing may change: the device keeps 12, the store and the
            // options combo keep 11, no sound call is made and no box appears.
            EXPECT_EQ(Bits()->GetBandwidthIndex(), 12);
            EXPECT_EQ(StoredBandwidth(), 11);
            EXPECT_EQ(OptionsBandCombo()->currentIndex(), 11);
            EXPECT_TRUE(sound->calls.empty());
            EXPECT_TRUE(boxes.Asked().empty());
            continue;
        }
        const int taken = Bits()->GetBandwidthIndex();
        // The band taken differs from the one requested exactly on the refused rows.
        EXPECT_EQ(taken != row.requested, row.refused) << "taken " << taken;
        EXPECT_EQ(BandCombo()->currentIndex(), taken);
        EXPECT_EQ(OptionsBandCombo()->currentIndex(), taken);
        EXPECT_EQ(StoredBandwidth(), taken);
        if (row.refused)
        {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Warning);
            EXPECT_EQ(boxes.Asked()[0].text, warning);
            EXPECT_EQ(boxes.Asked()[0].title, QCoreApplication::applicationName());
            // What was taken lies inside the channel around the tuning.
            const double half = Bits()->GetBandwidth(-1, taken) * 0.5;
            const double tune = Bits()->GetTuneFreq();
            EXPECT_GE(tune - half, channel->GetStartFreq() * 1e6);
            EXPECT_LE(tune + half, channel->GetStopFreq() * 1e6);
        }
    }
}

TEST_F(PaneCommandsTest, TheNarrowestBandsSurviveAPaneButtonARestartAnAudioDeviceChangeAndAChannelSetUp)
{
    // The radio input's list names 13 bands, the last one "15 KHz", before its empty entry.
    const int narrowest = Bits()->GetDdcBandCount() - 2;
    ASSERT_EQ(Bits()->GetDdcBand(narrowest).Name, L"15 KHz");
    // Checks the two narrowest bands, 11 and 12 in the library's list, through every path that
    // reloads the band.
    for (const int band : {narrowest - 1, narrowest})
    {
        SCOPED_TRACE(band);
        const QString name = QString::fromStdWString(Bits()->GetDdcBand(band).Name);
        const auto expectInForce = [&](const char* after)
        {
            SCOPED_TRACE(after);
            EXPECT_EQ(Bits()->GetBandwidthIndex(), band);
            EXPECT_EQ(BandCombo()->currentText(), name);
            EXPECT_EQ(OptionsBandCombo()->currentIndex(), band);
            EXPECT_EQ(StoredBandwidth(), band);
        };
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand in
        // for a user's choice.
        BandCombo()->setCurrentIndex(band);
        emit BandCombo()->activated(band);
        expectInForce("the choice");

        // The Band page reloads from the stored band at every pane button.
        Button("m_pDdcWaterfallButton")->click();
        Button("m_pDdcSpectrumButton")->click();
        expectInForce("pane buttons");

        // Re-applies the combo's band and must keep the band in force.
        window->OnDemodAudioDeviceChanged();
        expectInForce("an audio device change");

        window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true);
        expectInForce("a channel set-up");

        // As the process ends and starts again: the window goes, the settings reach their file, and
        // the next window loads them.
        window.reset();
        // The old window is destroyed first, so whatever it writes on destruction reaches the file
        // before the file is saved.
        ASSERT_TRUE(g_Parameters.Save());
        window = std::make_unique<CPaneWindow>();
        // The new window's device thread is stopped as SetUp does, so that only the channel set-up
        // below moves the band.
        g_DeviceThread.Stop();
        window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true);
        expectInForce("a restart");
    }
}

// A refused request at the channel's top edge falls back either to a named band that still fits
// or, when none fits, to the band in force. Either way, the combos, the store and a later
// audio-device change all agree with what the device took.
TEST_F(PaneCommandsTest, BandwidthAtTheChannelTopIsANamedBandOrTheBandInForce)
{
    const QString warning = QStringLiteral("Too wide bandwidth! Switching to the nearest allowed bandwith.");
    IChannel* channel = Bits()->GetChannel(-1);
    ASSERT_NE(channel, nullptr);
    // The radio channel reaches past the 6000 MHz the DDC can tune, so its own top is never reached: a
    // channel that ends below it has a top edge the tuning can sit on.
    const double savedStopMHz = channel->GetStopFreq();
    // Restored at the end of the test, since the channel object belongs to the library's control
    // bits.
    channel->SetStopFreq(5000.0);
    const double stopHz = channel->GetStopFreq() * 1e6;
    // Trace: tuned 100 kHz under the 5000 MHz top with band 12 in force, a request for 5 or for 0
    // lands on 9. Sitting on the top edge itself, a request for 5 keeps 12.
    const struct
    {
        const char* name;
        double belowStopHz;
        int inForce;
        int requested;
        int taken;
    } rows[] = {
        // 100 kHz below the top "120 KHz" still fits, "230 KHz" does not.
        {"a narrower band fits", 100e3, 12, 5, 9},
        {"the widest band asked", 100e3, 12, 0, 9},
        // On the top edge only the narrowest band in force fits.
        {"nothing narrower fits", 0.0, 12, 5, 12},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The combo is refilled, then the band in force is applied through the command itself, so
        // that the combos and the store start in agreement with the device.
        window->OnBandwidthsChanged();
        Bits()->SetTuneFreqAndBandwidth(stopHz - row.belowStopHz, row.inForce);
        window->OnDeviceBandwidthChanged(row.inForce);
        ASSERT_EQ(BandCombo()->currentIndex(), row.inForce);
        CScriptedPrompt boxes;
        // Every row expects exactly one warning: the request is refused whether or not a narrower
        // band fits.
        boxes.Answer(QMessageBox::Ok, warning);

        window->OnDeviceBandwidthChanged(row.requested);

        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(Bits()->GetBandwidthIndex(), row.taken);
        EXPECT_EQ(BandCombo()->currentIndex(), row.taken);
        EXPECT_EQ(OptionsBandCombo()->currentIndex(), row.taken);
        EXPECT_EQ(StoredBandwidth(), row.taken);
        // The combos' band is read again (a new audio device re-applies it) without a failure.
        window->OnDemodAudioDeviceChanged();
        EXPECT_EQ(Bits()->GetBandwidthIndex(), row.taken);
        // Still one box: the audio-device change re-applies the taken band without warning again.
        EXPECT_EQ(boxes.Asked().size(), 1u);
    }
    channel->SetStopFreq(savedStopMHz);
}

TEST_F(PaneCommandsTest, BandwidthChangeOpensTheSoundOnlyForPlayableRates)
{
    // Device 2 is the first number in every expected "Open(2,...)" entry.
    g_Parameters.SetInt(QStringLiteral("DemodOptions"), QStringLiteral("AudioDevice"), 2);
    QPushButton* soundButton = Button("m_pDemodSoundButton");
    // Bands 0 and 7 run at a rate too fast to play, so the output is closed and then opened at
    // rate 0, and the button is turned off whatever was stored. For band 12 with the stored flag
    // off, the button keeps whatever state it had.
    const struct
    {
        int band;
        bool playable;
        int soundEnabled;  // "DemodSoundEnabled" of "Device"
        bool checkedBefore;
        bool checkedAfter;
    } rows[] = {
        {0, false, 1, true, false},   // 61 MHz
        {7, false, 1, true, false},   // the narrowest band still too fast
        {7, false, 0, true, false},   // the button goes off whatever was stored
        {8, true, 1, false, true},    // the widest playable band
        {12, true, 0, false, false},  // the stored off leaves the button alone
        {12, true, 0, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "band " << row.band << ", enabled " << row.soundEnabled
                                        << ", checked " << row.checkedBefore);
        g_Parameters.SetInt(kDevice, QStringLiteral("DemodSoundEnabled"), row.soundEnabled);
        soundButton->setChecked(row.checkedBefore);
        sound->calls.clear();

        window->OnDeviceBandwidthChanged(row.band);

        ASSERT_EQ(Bits()->GetBandwidthIndex(), row.band);
        const int rate = static_cast<int>(Bits()->GetSampleRate(-1));
        // Ties each row's playable flag to the rate the library reports, so the choice of expected
        // calls rests on the real rate.
        ASSERT_EQ(rate < kSoundRateLimit, row.playable) << rate;
        // A playable band opens at its own rate. ResetBuffers follows only when
        // "DemodSoundEnabled" is non-zero; an unplayable band gives Close and then Open at rate 0.
        std::vector<std::string> expected;
        if (!row.playable)
            expected = {"Close", "Open(2,0)"};
        else if (row.soundEnabled != 0)
            expected = {"Open(2," + std::to_string(rate) + ")", "ResetBuffers"};
        else
            expected = {"Open(2," + std::to_string(rate) + ")"};
        EXPECT_EQ(sound->calls, expected);
        EXPECT_EQ(soundButton->isChecked(), row.checkedAfter);
        // The prompt of the fixture fails the test on any box.
    }
}

TEST_F(PaneCommandsTest, RangeSoundOffLeavesTheDemodulatorSoundButtonShowingWhatPlays)
{
    g_Parameters.SetInt(QStringLiteral("DemodOptions"), QStringLiteral("AudioDevice"), 2);
    QPushButton* rangeSound = Button("m_pRangeSoundButton");
    QPushButton* demodSound = Button("m_pDemodSoundButton");
    // Band 12 with sound enabled ends with the demodulator button checked. The same band with
    // sound disabled, or band 0 with sound enabled, ends with it off.
    const struct
    {
        int band;
        int soundEnabled;  // "DemodSoundEnabled" of "Device"
        bool checkedAfter;
    } rows[] = {{12, 1, true}, {12, 0, false}, {0, 1, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "band " << row.band << ", enabled " << row.soundEnabled);
        // The combo is refilled and the band applied through the command before sound is enabled,
        // so the band change itself sees the enabled flag of the previous row.
        window->OnBandwidthsChanged();
        window->OnDeviceBandwidthChanged(row.band);
        g_Parameters.SetInt(kDevice, QStringLiteral("DemodSoundEnabled"), row.soundEnabled);
        // Switching range sound on has to clear the demodulator sound button; this is checked
        // before the switch-off under test.
        rangeSound->setChecked(true);
        window->OnRangeSoundStatusChanged();
        EXPECT_FALSE(demodSound->isChecked());
        sound->calls.clear();

        // The log was cleared after range sound went on, so only the calls made by switching it
        // off are examined.
        rangeSound->setChecked(false);
        window->OnRangeSoundStatusChanged();

        EXPECT_EQ(demodSound->isChecked(), row.checkedAfter);
        ASSERT_FALSE(sound->calls.empty());
        // The output is left open at the band's rate exactly when the button says the band plays.
        const int rate = static_cast<int>(Bits()->GetSampleRate(-1));
        const bool playable = rate < kSoundRateLimit;
        // The prefix test picks out Open entries whatever their rate. The last one is the output
        // state left behind, and it must match the band's rate when the band plays and 0 when it
        // does not.
        std::string lastOpen;
        for (const std::string& call : sound->calls)
            if (call.rfind("Open(", 0) == 0)
                lastOpen = call;
        EXPECT_EQ(lastOpen, "Open(2," + std::to_string(playable ? rate : 0) + ")");
        // A trailing Close would leave the output shut, whatever the last Open asked for.
        EXPECT_NE(sound->calls.back(), "Close");
        EXPECT_FALSE(sound->IsRangeSoundOn());
    }
}

TEST_F(PaneCommandsTest, SoundButtonWarnsAboutFastBandsAndStoresItsState)
{
    const QString warning =
        QStringLiteral("Sound playback is available for \"Bandwidth\" below 192 kHz only!");
    QPushButton* soundButton = Button("m_pDemodSoundButton");
    const struct
    {
        const char* name;
        int band;
        bool checkedBefore;
        bool warns;
        std::vector<std::string> calls;
        bool checkedAfter;
    } rows[] = {
        {"switched on with a band too fast", 0, false, true, {"Close"}, false},
        {"switched on with the narrowest band too fast", 7, false, true, {"Close"}, false},
        {"switched on with a playable band", 8, false, false, {"ResetBuffers"}, true},
        {"switched off with a playable band", 8, true, false, {"Close"}, false},
        {"switched off with a band too fast", 0, true, false, {"Close"}, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Cleared before the band change so that the change itself leaves the button alone; the
        // button and the flag are then set to the row's starting state.
        g_Parameters.SetInt(kDevice, QStringLiteral("DemodSoundEnabled"), 0);
        window->OnDeviceBandwidthChanged(row.band);
        ASSERT_EQ(Bits()->GetBandwidthIndex(), row.band);
        // setChecked only sets the start; click below toggles it, which is what runs the command.
        soundButton->setChecked(row.checkedBefore);
        g_Parameters.SetInt(kDevice, QStringLiteral("DemodSoundEnabled"), row.checkedBefore ? 1 : 0);
        sound->calls.clear();
        // The warning is scripted only for the rows that switch the button on with a band too fast
        // to play. Switching off with such a band must raise no box.
        CScriptedPrompt boxes;
        if (row.warns)
            boxes.Answer(QMessageBox::Ok, warning);

        soundButton->click();

        EXPECT_EQ(boxes.Pending(), 0u);
        if (row.warns)
        {
            ASSERT_EQ(boxes.Asked().size(), 1u);
            EXPECT_EQ(boxes.Asked()[0].text, warning);
            EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Warning);
            EXPECT_EQ(boxes.Asked()[0].title, QCoreApplication::applicationName());
        }
        // Switching on with a playable band only resets the buffers. Every refusal and every
        // switch-off closes the output.
        EXPECT_EQ(sound->calls, row.calls);
        EXPECT_EQ(soundButton->isChecked(), row.checkedAfter);
        // The stored flag follows the button's final state, so a refused switch-on is stored as
        // off.
        EXPECT_EQ(g_Parameters.GetInt(kDevice, QStringLiteral("DemodSoundEnabled"), -1),
                  row.checkedAfter ? 1 : 0);
    }
}

TEST_F(PaneCommandsTest, BandListRefillSkipsUnnamedBandsAndFallsBackToTheFirst)
{
    // An unnamed band amid the list, besides the library's own unnamed last entry.
    ASSERT_TRUE(Bits()->InsertDdcBand(2, DDC_BAND_ITEM()));
    // The count now includes both unnamed entries: the inserted one at index 2 and the library's
    // empty last entry.
    const int bands = Bits()->GetDdcBandCount();
    int named = 0;
    for (int i = 0; i < bands; ++i)
        named += Bits()->GetDdcBand(i).Name.empty() ? 0 : 1;
    ASSERT_EQ(named, bands - 2);

    // Combo indices count only named bands. A stored index equal to the named count, 99 or -1 has
    // no combo item, so index 0 is selected.
    const struct
    {
        int stored;
        int selected;
    } rows[] = {{3, 3}, {named - 1, named - 1}, {named, 0}, {99, 0}, {-1, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "stored " << row.stored);
        // Starts away from 0, so the fallback to the first band is visible.
        BandCombo()->setCurrentIndex(1);
        StoreBandwidth(row.stored);

        window->OnBandwidthsChanged();

        // Both unnamed entries are left out of the combo, so its count equals the number of named
        // bands.
        ASSERT_EQ(BandCombo()->count(), named);
        for (int i = 0; i < BandCombo()->count(); ++i)
            EXPECT_FALSE(BandCombo()->itemText(i).isEmpty()) << i;
        // Item 2 is "15 MHz", not an empty text: the inserted gap at list index 2 was skipped and
        // the combo closes up behind it.
        EXPECT_EQ(BandCombo()->itemText(0), QStringLiteral("60 MHz"));
        EXPECT_EQ(BandCombo()->itemText(2), QStringLiteral("15 MHz"));
        EXPECT_EQ(BandCombo()->itemText(named - 1), QStringLiteral("15 KHz"));
        EXPECT_EQ(BandCombo()->currentIndex(), row.selected);
    }
}

// DDC tuning and video ---------------------------------------------------------------------------

TEST_F(PaneCommandsTest, DdcTuningMovesTheScanOnlyWhenItLeavesItAndKeepsItInsideTheChannel)
{
    // The channel bounds are in MHz; the DDC tuning is read back in Hz and divided by 1e6 before
    // comparing.
    IChannel* channel = Bits()->GetChannel(-1);
    ASSERT_NE(channel, nullptr);
    const double low = channel->GetStartFreq();
    const double high = channel->GetUpperLimit();
    // Wide enough that the range pane, which refuses to zoom in further than its points allow, can
    // show it as well.
    const double width = 1000.0;
    // The sweep is 2000 to 3000 MHz. Trace: 4500 is outside it, so the sweep is centred on the
    // tune at 4000 to 5000; 1000 gives 500 to 1500. Near the lower limit, centring would start
    // below low, so the sweep starts at low; near the upper limit it ends at high. The width of
    // 1000 is kept in every case.
    const double scanStart = 2000.0;
    enum Expect
    {
        Kept,
        Centred,
        AtLowerLimit,
        AtUpperLimit
    };
    // Kept rows leave the sweep exactly as it was; the other three cases say how a moved sweep is
    // placed.
    const struct
    {
        const char* name;
        double tuneMHz;
        Expect expect;
    } rows[] = {
        {"inside the scan", 2500.0, Kept},
        {"at the scan's start", 2000.0, Kept},
        {"above the scan", 4500.0, Centred},
        {"below the scan", 1000.0, Centred},
        {"near the channel's lower limit", low + 10.0, AtLowerLimit},
        // Below the transceiver's 6 GHz top, which lies under the channel's upper limit.
        {"near the channel's upper limit", high - 40.0, AtUpperLimit},
    };
    // The narrowest band: the device keeps the tuning where it was asked.
    BandCombo()->setCurrentIndex(12);
    // The range pane showing the whole channel isolates the scan's own move; showing the scan, as it
    // does in use, it must follow the scan to the same window.
    for (const bool paneShowsScan : {false, true})
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE(std::string(row.name) +
                         (paneShowsScan ? ", pane on the scan" : ", pane on the channel"));
            // Enabled and reset on every row, since a previous row's move changes the sweep.
            Adf()->SetEnabled(true);
            Adf()->SetScanRange(scanStart, scanStart + width);
            IGraphic* pane = FirstRangePainter();
            ASSERT_NE(pane, nullptr);
            // With the pane on the whole channel its window must not move at all. With the pane on
            // the sweep, its window must end up equal to the sweep after the move.
            if (paneShowsScan)
                pane->SetXWindow(scanStart, scanStart + width);
            else
                pane->SetXWindow(low, high);
            ASSERT_DOUBLE_EQ(pane->GetXFrom(), paneShowsScan ? scanStart : low);
            ASSERT_DOUBLE_EQ(pane->GetXTo(), paneShowsScan ? scanStart + width : high);

            // The tuning is checked to 0.01 MHz, so the device may round the frequency it was
            // asked for.
            window->OnChangeDdcFreq(row.tuneMHz);

            const double freq = Bits()->GetTuneFreq() / 1e6;
            EXPECT_NEAR(freq, row.tuneMHz, 0.01);
            EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), -1.0), freq);
            const double start = Adf()->GetStartFreq();
            const double stop = Adf()->GetStopFreq();
            EXPECT_DOUBLE_EQ(pane->GetXFrom(), paneShowsScan ? start : low);
            EXPECT_DOUBLE_EQ(pane->GetXTo(), paneShowsScan ? stop : high);
            // A tune inside the sweep, its start included, leaves the sweep untouched.
            if (row.expect == Kept)
            {
                EXPECT_EQ(start, scanStart);
                EXPECT_EQ(stop, scanStart + width);
                continue;
            }
            // The tolerance allows for rounding in the centred or clamped placement while holding
            // the width at 1000.
            EXPECT_NEAR(stop - start, width, 1e-9);
            EXPECT_LE(start, freq);
            EXPECT_GE(stop, freq);
            EXPECT_GE(start, low);
            EXPECT_LE(stop, high);
            // Each moved row adds its own placement rule to the shared checks: centred on the
            // tune, or pinned to one channel limit.
            switch (row.expect)
            {
                case Centred:
                    EXPECT_NEAR((start + stop) * 0.5, freq, 1e-9);
                    break;
                case AtLowerLimit:
                    EXPECT_DOUBLE_EQ(start, low);
                    break;
                case AtUpperLimit:
                    EXPECT_DOUBLE_EQ(stop, high);
                    break;
                case Kept:
                    break;
            }
        }
    }

    // Above the transceiver's top the DDC is held there, and the frequency in force is what is shown
    // and stored.
    window->OnChangeDdcFreq(high - 10.0);
    EXPECT_DOUBLE_EQ(Bits()->GetTuneFreq() / 1e6, 6000.0);
    EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), -1.0), 6000.0);
}

// The GSM window's band radios and the pulse window's steps tune as any tune does: the stored
// frequency and the DDC axis follow, so the next channel set-up does not jump back.
TEST_F(PaneCommandsTest, GsmBandRadiosAndPulseStepsTuneAsAnyTuneDoes)
{
    // Band 9 and 100 MHz give a known start, away from the GSM band the radio tunes to.
    BandCombo()->setCurrentIndex(9);
    window->OnDeviceBandwidthChanged(9);
    window->OnChangeDdcFreq(100.0);
    // The DDC pane's spectrum painter, whose axis ExpectTuneFollowed checks after each tune.
    IGraphic* ddc = Form().m_pDdcGraphView->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(ddc, nullptr);
    const auto expectFollowed = [&](double freqMHz)
    {
        const double tuned = Bits()->GetTuneFreq() / 1e6;
        EXPECT_NEAR(tuned, freqMHz, 0.01);
        ExpectTuneFollowed(ddc, tuned);
    };

    // The GSM window need not be shown: clicking its radio is enough to run the tune.
    auto* gsm = window->findChild<CGsmAnalysisWindow*>();
    ASSERT_NE(gsm, nullptr);
    gsm->findChild<QRadioButton*>(QStringLiteral("m_pG1800Radio"))->click();
    {
        SCOPED_TRACE("GSM 1800");
        expectFollowed(CGsmAnalysisWindow::kGsm1800FreqMHz);
    }

    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    // Each Next click steps the pulse detector. The expected frequency is read back from the
    // detector rather than worked out here.
    QPushButton* next = pulse->findChild<QPushButton*>(QStringLiteral("m_pNextButton"));
    ASSERT_NE(next, nullptr);
    next->click();
    next->click();
    {
        SCOPED_TRACE("two steps up");
        expectFollowed(g_DeviceThread.m_pPulseDetect->GetCurrentFreq());
    }
}

TEST_F(PaneCommandsTest, AConverterBandsSweepIsFollowedByTheStoredTuningAndTheDdcAxes)
{
    // The converter dialog is a child of the window. Its public fields are written directly,
    // standing in for the operator's entries.
    auto* dialog = window->findChild<CSpectrumDialog*>();
    ASSERT_NE(dialog, nullptr);
    IGraphic* ddc = Form().m_pDdcGraphView->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(ddc, nullptr);
    BandCombo()->setCurrentIndex(9);
    window->OnDeviceBandwidthChanged(9);
    // Restored at the end, because the sweep is applied only while the synthesizer is enabled.
    const bool wasEnabled = Adf()->IsEnabled();
    Adf()->SetEnabled(true);
    // Band mode 0 takes its limits from the F0 fields and mode 1 from the F1 fields. After the
    // sweep has been taken, the tuning is expected to sit at the sweep's start, 4500 or 3000 MHz.
    const struct
    {
        const char* button;
        int bandMode;
        double startMHz;
        double endMHz;
    } rows[] = {
        {"m_pLMX_Button", 0, 4500.0, 5000.0},
        {"m_pLMX_Button_2", 1, 3000.0, 3500.0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.button);
        // The tune to 100 MHz on every row means the start frequency can only come from the sweep.
        window->OnChangeDdcFreq(100.0);
        Button(row.button)->click();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->m_nBandMode, row.bandMode);
        (row.bandMode == 1 ? dialog->m_nF1_Start : dialog->m_nF0_Start) = static_cast<int>(row.startMHz);
        (row.bandMode == 1 ? dialog->m_nF1_End : dialog->m_nF0_End) = static_cast<int>(row.endMHz);
        // The flag is set by hand, so the timer tick below is what hands the sweep to the library.
        dialog->m_nApply = 1;
        window->OnCountersTimer();
        // The acquisition loop takes the sweep with the next block, pulling the tuning into it.
        Bits()->LoadFir();
        const double tuned = Bits()->GetTuneFreq() / 1e6;
        ASSERT_DOUBLE_EQ(tuned, row.startMHz);
        // A second tick after the acquisition step lets the window pick up the tuning that the
        // sweep produced.
        window->OnCountersTimer();

        // The label reads the tuning; the axis is the one a tune there gives.
        ExpectTuneFollowed(ddc, tuned);
        dialog->hide();
    }
    // Restores the enabled state found at the start of the test.
    Adf()->SetEnabled(wasEnabled);
}

TEST_F(PaneCommandsTest, ARestoredGsmWindowMeasuresTheBandItShowsAndAChannelSwitchStopsItsAnalysis)
{
    // Restored open at start on "GSM 900", with another frequency stored for the receiver.
    window.reset();
    // Written through g_Parameters and then saved, so the recreated window finds the GSM window
    // stored as visible and a receiver frequency other than the GSM one.
    g_Parameters.SetInt(QStringLiteral("GsmAnalysisWindow"), QStringLiteral("Visible"), 1);
    g_Parameters.SetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), 433.92);
    // Saved before the direct write below, so that a later save cannot overwrite the directly
    // written key in the file.
    ASSERT_TRUE(g_Parameters.Save());
    {
        // A plain QSettings on the same file writes the GSM mode key directly; it writes to the
        // file when it is destroyed at the end of the block, before the new window reads the file.
        QSettings plain(g_Parameters.FilePath(), QSettings::IniFormat);
        plain.setValue(QStringLiteral("GsmAnalysisWindow/GsmMode"), 0);
    }
    // Built only after the file holds both the stored tune and the GSM mode, so the new window's
    // start-up sees both.
    window = std::make_unique<CPaneWindow>();
    g_DeviceThread.Stop();
    auto* gsm = window->findChild<CGsmAnalysisWindow*>();
    ASSERT_NE(gsm, nullptr);
    ASSERT_FALSE(gsm->isHidden());
    EXPECT_TRUE(gsm->Form().m_pG900Radio->isChecked());
    const double tuned = Bits()->GetTuneFreq() / 1e6;
    EXPECT_NEAR(tuned, CGsmAnalysisWindow::kGsm900FreqMHz, 0.01) << "the band the window shows";
    EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), -1.0), tuned);

    // A running analysis stops at a channel set-up, as when its window is hidden.
    gsm->OnStartStopButton();
    // Starting the analysis disables the synthesizer, so the re-enable after the channel set-up
    // shows that the set-up ended the analysis.
    ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    ASSERT_FALSE(Adf()->IsEnabled());
    // The same channel set-up used at start; here it has to stop the analysis, reset the button
    // text and switch the synthesizer back on.
    window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true);
    EXPECT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    EXPECT_EQ(gsm->Form().m_pStartStopButton->text(), QStringLiteral("Start"));
    EXPECT_TRUE(Adf()->IsEnabled());
    // Hidden and stored as not visible, so the next window built from the settings does not
    // restore it open.
    gsm->hide();
    g_Parameters.SetInt(QStringLiteral("GsmAnalysisWindow"), QStringLiteral("Visible"), 0);
}

TEST_F(PaneCommandsTest, VideoTakesTheSecondBandAndTheDdcAloneAndGivesTheDdcStateBack)
{
    auto* video = window->findChild<CVideoWindow*>();
    ASSERT_NE(video, nullptr);
    QPushButton* onlyDdc = Button("m_pOnlyDdcButton");
    // Both starting states of only-DDC are tried, to show that closing the video restores whatever
    // was there before rather than always switching the mode off.
    for (const bool onlyDdcBefore : {false, true})
    {
        SCOPED_TRACE(onlyDdcBefore ? "only-DDC on before" : "only-DDC off before");
        // Band 9 first, so that the switch to band 1 on opening the video is a real change.
        window->OnDeviceBandwidthChanged(9);
        onlyDdc->setChecked(onlyDdcBefore);
        window->OnOnlyDdcChanged();
        ASSERT_EQ(Adf()->IsOnlyDdc(), onlyDdcBefore);

        // Opening the video forces band 1 into the device, the combo and the store, switches
        // only-DDC on and pauses the range pane.
        window->OnDemodVideoButton(true);

        EXPECT_TRUE(video->isVisible());
        EXPECT_EQ(BandCombo()->currentIndex(), 1);
        EXPECT_EQ(Bits()->GetBandwidthIndex(), 1);
        EXPECT_EQ(StoredBandwidth(), 1);
        EXPECT_TRUE(onlyDdc->isChecked());
        EXPECT_TRUE(Adf()->IsOnlyDdc());
        EXPECT_EQ(Form().m_pRangeGraphView->GetPauseState(), 1);

        // Closing gives back only-DDC and the range pause as they were, but leaves band 1 in
        // force.
        window->OnDemodVideoButton(false);

        EXPECT_FALSE(video->isVisible());
        EXPECT_EQ(onlyDdc->isChecked(), onlyDdcBefore);
        EXPECT_EQ(Adf()->IsOnlyDdc(), onlyDdcBefore);
        // The range pane stays paused only when only-DDC was already on before the video opened.
        EXPECT_EQ(Form().m_pRangeGraphView->GetPauseState(), onlyDdcBefore ? 1 : 0);
    }
}

// Analysis results and the range pane's window ----------------------------------------------------

TEST_F(PaneCommandsTest, AnalysisResultPicksTheNarrowestBandStillAsWideAsTheSignal)
{
    // Each name is read with its unit: "1.9 MHz" is 1900 kHz, wider than "950 KHz". A signal wider
    // than every band gets the widest.
    const struct
    {
        double widthMHz;
        int band;
    } rows[] = {{0.1, 9},  {0.5, 6}, {5.0, 3},  {0.01, 12}, {0.95, 6},
                {0.96, 5}, {1.5, 5}, {30.0, 1}, {45.0, 0},  {100.0, 0}};
    // Refilled so that combo indices match the library's band list; the "120 KHz" anchor at index
    // 9 confirms this.
    window->OnBandwidthsChanged();
    ASSERT_EQ(BandCombo()->itemText(9), QStringLiteral("120 KHz"));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "width " << row.widthMHz << " MHz");
        // Each row starts from band 3, both applied and stored, so any band other than 3 was
        // chosen by the command.
        window->OnDeviceBandwidthChanged(3);
        StoreBandwidth(3);

        // Trace: 0.1 MHz is 100 kHz, so "120 KHz" (band 9) is the narrowest band at least that
        // wide. 0.01 MHz is 10 kHz and gets band 12. 0.96 MHz is past "950 KHz" and takes band 5.
        window->OnAnalysisFreqChanged(123.4, row.widthMHz);

        EXPECT_NEAR(Bits()->GetTuneFreq(), 123.4e6, 1.0);
        EXPECT_EQ(Bits()->GetBandwidthIndex(), row.band);
        EXPECT_EQ(BandCombo()->currentIndex(), row.band);
        EXPECT_EQ(StoredBandwidth(), row.band);
    }
}

TEST_F(PaneCommandsTest, FrequencyIsBroughtIntoTheRangePaneOnlyFromOutside)
{
    // The pane shows 1000 to 2000 MHz. A frequency of 0, one inside this window or one on its end
    // leaves everything alone. A frequency outside re-centres a window of the same 1000 MHz width
    // on it: 4000 gives 3500 to 4500, and 600 gives 100 to 1100.
    const struct
    {
        const char* name;
        double freqMHz;
        bool scanning;
        bool moves;
    } rows[] = {
        {"no frequency", 0.0, true, false},
        {"inside the window", 1500.0, true, false},
        {"at the window's end", 2000.0, true, false},
        {"above the window, scanning", 4000.0, true, true},
        {"below the window, scanning", 600.0, true, true},
        {"above the window, not scanning", 4000.0, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        IGraphic* first = FirstRangePainter();
        ASSERT_NE(first, nullptr);
        // The pane's window and the synthesizer's sweep are reset on every row, since a moving row
        // shifts both.
        first->SetXWindow(1000.0, 2000.0);
        ASSERT_DOUBLE_EQ(first->GetXFrom(), 1000.0);
        ASSERT_DOUBLE_EQ(first->GetXTo(), 2000.0);
        Adf()->SetScanRange(1000.0, 2000.0);
        Adf()->SetEnabled(row.scanning);

        // The frequency is in MHz; 0 stands for no frequency and must leave everything as it was.
        window->ShowFreqInRange(row.freqMHz);

        if (!row.moves)
        {
            EXPECT_DOUBLE_EQ(first->GetXFrom(), 1000.0);
            EXPECT_DOUBLE_EQ(first->GetXTo(), 2000.0);
            EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 1000.0);
            EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 2000.0);
            continue;
        }
        // The re-centred window keeps the previous width of 1000 MHz, half of it on each side of
        // the frequency.
        EXPECT_DOUBLE_EQ(first->GetXFrom(), row.freqMHz - 500.0);
        EXPECT_DOUBLE_EQ(first->GetXTo(), row.freqMHz + 500.0);
        // Scanning or not, the synthesizer takes the window: a sweep switched on again sweeps it.
        EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), row.freqMHz - 500.0);
        EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), row.freqMHz + 500.0);
    }
    // The last row leaves scanning off; this switches it back on.
    Adf()->SetEnabled(true);
}

// Every command that moves the sweep moves it through the one path: the range waterfall starts anew
// under the new sweep, on the spectrum's axis; a command that leaves the sweep keeps its lines.
TEST_F(PaneCommandsTest, EveryCommandThatMovesTheSweepStartsTheRangeWaterfallAnewUnderItsAxis)
{
    // The range view's spectrum and waterfall painters, found by name. The waterfall is cast to
    // its concrete type so that its live page of lines can be read.
    CRangeView* range = Form().m_pRangeGraphView;
    IGraphic* spec = range->GetGraphic(QStringLiteral("Spec"));
    // A null result from the cast fails the ASSERT below, just as a missing painter would.
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_TRUE(spec && waterfall);
    // The narrowest band: the device keeps the tuning where it was asked.
    BandCombo()->setCurrentIndex(12);
    const int band = Bits()->GetBandwidthIndex();
    // The rows alternate between commands that move the sweep and commands that keep it. Each row
    // starts again from a 200 to 450 MHz sweep, so the channel reset has to produce a sweep that
    // takes in 1000 MHz.
    const struct
    {
        const char* what;
        std::function<void()> command;
        double freqMHz;  // what must lie in the sweep afterwards
        bool moves;
    } rows[] = {
        {"a band tune outside the sweep", [&] { window->OnChangeDdcFreq(1000.0); }, 1000.0, true},
        {"a band tune inside it", [&] { window->OnChangeDdcFreq(300.0); }, 300.0, false},
        {"the analysis window's frequency outside", [&] { window->OnAnalysisFreqChanged(2000.0, 0.01); },
         2000.0, true},
        {"the analysis window's frequency inside", [&] { window->OnAnalysisFreqChanged(400.0, 0.01); }, 400.0,
         false},
        {"a loaded recording of another range", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); },
         2500.0, true},
        {"the range pane's axis reset to the channel", [&] { range->ResetSpectrumXRange(); }, 1000.0, true},
        {"a loaded recording of the same range", [&] { window->OnDataLoaded(300e6, band, 200.0, 450.0); },
         300.0, false},
    };
    // The spectrum above the waterfall, or the waterfall alone with the spectrum hidden.
    for (const int waterfallSpectrum : {1, 0})
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.what);
            SCOPED_TRACE(waterfallSpectrum ? "spectrum above the waterfall" : "waterfall alone");
            g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"),
                                waterfallSpectrum);
            // Re-entering the waterfall mode on every row applies that row's WaterfallSpectrum: 1
            // gives mode 2 and 0 gives mode 1.
            window->OnRangeWaterfallButton();
            ASSERT_EQ(range->GetPaneMode(), waterfallSpectrum ? 2 : 1);
            Adf()->SetEnabled(true);
            // The spectrum, the waterfall and the view are all set to one window, and the
            // synthesizer follows the view, as the asserts confirm.
            spec->SetXWindow(200.0, 450.0);
            waterfall->SetXWindow(200.0, 450.0);
            range->SetXWindow(200.0, 450.0);
            ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
            ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
            // Three 64-point lines give the waterfall a non-empty live page; a move must empty it.
            for (int i = 0; i < 3; ++i)
                range->AddWaterfallLine(std::vector<double>(64, -100.0 + i));
            ASSERT_NE(waterfall->LivePage().count, 0) << "the waterfall took no line";

            // OnDataLoaded takes its first argument in Hz and the range limits in MHz; the 300e6
            // row matches the 200 to 450 sweep, so that load must keep it.
            row.command();

            const double start = Adf()->GetStartFreq();
            const double stop = Adf()->GetStopFreq();
            EXPECT_LE(start, row.freqMHz);
            EXPECT_GE(stop, row.freqMHz);
            EXPECT_DOUBLE_EQ(spec->GetXFrom(), start);
            EXPECT_DOUBLE_EQ(spec->GetXTo(), stop);
            EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), start);
            EXPECT_DOUBLE_EQ(waterfall->GetXTo(), stop);
            // The line counts tell a moved sweep from a kept one: lines drawn under the old axis
            // must go, while a kept sweep holds its lines.
            if (row.moves)
                EXPECT_EQ(waterfall->LivePage().count, 0) << "lines of the old sweep stayed";
            else
                EXPECT_NE(waterfall->LivePage().count, 0) << "the unchanged sweep's lines were dropped";
        }
}

// With the oscillogram shown the sweep goes on under the hidden spectrum: a tune outside it moves the
// sweep and the spectrum over the tune, and the oscillogram's time axis is no frequency window.
TEST_F(PaneCommandsTest, ATuneOutsideTheSweepUnderTheOscillogramMovesTheSpectrumNotTheOscillogram)
{
    CRangeView* range = Form().m_pRangeGraphView;
    IGraphic* spec = range->GetGraphic(QStringLiteral("Spec"));
    IGraphic* osc = range->GetGraphic(QStringLiteral("Osc"));
    ASSERT_TRUE(spec && osc);
    // The narrowest band, so that the device keeps the tune at 1000 MHz.
    BandCombo()->setCurrentIndex(12);
    // The window is set in spectrum mode, where the first painter is the spectrum, before
    // switching to the oscillogram.
    range->SetPaneMode(0);
    Adf()->SetEnabled(true);
    // A sweep of 200 to 450 MHz, 250 wide, which the move must keep.
    range->SetXWindow(200.0, 450.0);
    ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
    // Mode 3 puts the oscillogram first, as the assert confirms, so it is the painter the range
    // pane's window commands meet first.
    range->SetPaneMode(3);
    ASSERT_EQ(range->GetGraphicAt(0), osc);
    const double oscFrom = osc->GetXFrom();
    const double oscTo = osc->GetXTo();

    // Trace: 1000 lies outside 200 to 450, so the sweep moves to a 250-wide span containing 1000,
    // and the hidden spectrum follows it.
    window->OnChangeDdcFreq(1000.0);

    EXPECT_LE(Adf()->GetStartFreq(), 1000.0);
    EXPECT_GE(Adf()->GetStopFreq(), 1000.0);
    EXPECT_DOUBLE_EQ(Adf()->GetStopFreq() - Adf()->GetStartFreq(), 250.0);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), Adf()->GetStartFreq());
    EXPECT_DOUBLE_EQ(spec->GetXTo(), Adf()->GetStopFreq());
    // The oscillogram's time axis must keep the values it had before the tune.
    EXPECT_DOUBLE_EQ(osc->GetXFrom(), oscFrom);
    EXPECT_DOUBLE_EQ(osc->GetXTo(), oscTo);
    // Puts the range view back into spectrum mode.
    range->SetPaneMode(0);
}

// Tool windows -------------------------------------------------------------------------------------

TEST_F(PaneCommandsTest, ToolButtonsToggleTheirWindowsAndOnlyShowingEndsOnlyDdc)
{
    QPushButton* onlyDdc = Button("m_pOnlyDdcButton");
    // Four of the windows end only-DDC when they are shown; the second known-ranges window does
    // not. None of them changes only-DDC when hidden.
    const struct
    {
        const char* button;
        std::function<QWidget*()> window;
        bool endsOnlyDdc;
    } rows[] = {
        {"m_pTemplatesButton", [this] { return window->findChild<CTemplatesWindow*>(); }, true},
        {"m_pGsmButton", [this] { return window->findChild<CGsmAnalysisWindow*>(); }, true},
        {"m_pAnalysisButton", [this] { return window->findChild<CAnalysisWindow*>(); }, true},
        {"m_pArchiveButton", [this] { return window->findChild<CArchiveWindow*>(); }, true},
        {"m_pKnownRanges2Button", [this] { return window->findChild<CKnownFreqRanges2Window*>(); }, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.button);
        QWidget* tool = row.window();
        ASSERT_NE(tool, nullptr);
        ASSERT_FALSE(tool->isVisible());
        // setChecked does not run the slot, so the slot is called directly to switch the mode on.
        onlyDdc->setChecked(true);
        window->OnOnlyDdcChanged();

        // The first click shows the window and checks its button.
        Button(row.button)->click();

        EXPECT_TRUE(tool->isVisible());
        EXPECT_TRUE(Button(row.button)->isChecked());
        EXPECT_EQ(onlyDdc->isChecked(), !row.endsOnlyDdc);
        EXPECT_EQ(Adf()->IsOnlyDdc(), !row.endsOnlyDdc);

        // Hiding leaves the only-DDC mode as it is.
        onlyDdc->setChecked(true);
        window->OnOnlyDdcChanged();
        // The second click hides the window with only-DDC on, so the test can confirm that hiding
        // leaves the mode as it is.
        Button(row.button)->click();

        EXPECT_FALSE(tool->isVisible());
        EXPECT_FALSE(Button(row.button)->isChecked());
        EXPECT_TRUE(onlyDdc->isChecked());
        EXPECT_TRUE(Adf()->IsOnlyDdc());
    }
}

TEST_F(PaneCommandsTest, OctaveButtonsShowAndHideTheirOwnFilterWindow)
{
    // Each octave button drives its own dock, found by object name; the other dock has to stay
    // hidden.
    const struct
    {
        const char* button;
        const char* window;
        const char* other;
    } rows[] = {
        {"m_pRangeOctButton", "OctaveFilters1", "OctaveFilters2"},
        {"m_pDemodOctButton", "OctaveFilters2", "OctaveFilters1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.button);
        // Looked up as dock windows by object name, separate from the docks hidden in SetUp.
        auto* filters = window->findChild<CQDockWindow*>(QString::fromLatin1(row.window));
        auto* other = window->findChild<CQDockWindow*>(QString::fromLatin1(row.other));
        ASSERT_NE(filters, nullptr);
        ASSERT_NE(other, nullptr);
        QPushButton* button = Button(row.button);
        ASSERT_FALSE(filters->isVisible());

        // The clicks alternate: show, hide, then show again for the close-from-outside check.
        button->click();
        EXPECT_TRUE(filters->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_TRUE(button->isChecked());

        button->click();
        EXPECT_FALSE(filters->isVisible());
        EXPECT_FALSE(button->isChecked());

        // Hidden by other means, the window takes the button's check with it.
        button->click();
        ASSERT_TRUE(filters->isVisible());
        // Hiding the dock directly, not through the button, must still clear the button's check.
        filters->hide();
        EXPECT_FALSE(button->isChecked());
    }
}

// A library exception in a command ---------------------------------------------------------------

TEST_F(PaneCommandsTest, LibraryExceptionBecomesTheErrorBoxAndTheWindowGoesOn)
{
    // Each row leaves a band index in the combo that no longer exists in the library's list. The
    // command then reaches the library, which throws, and the window has to show one critical box
    // naming the slot and keep running.
    const struct
    {
        const char* slot;
        std::function<void()> command;
    } rows[] = {
        {"OnAnalysisFreqChanged", [this] { window->OnAnalysisFreqChanged(150.0, 0.1); }},
        {"OnChangeDdcFreq", [this] { window->OnChangeDdcFreq(150.0); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.slot);
        // Restores the full band list that the previous row cut down.
        Bits()->Init();
        window->OnBandwidthsChanged();
        // Band 0 in the device while the combo selects 12, so the checks can tell a band taken by
        // the command from one that was already there.
        window->OnDeviceBandwidthChanged(0);
        BandCombo()->setCurrentIndex(12);
        // A sentinel tune of -5, so any tuning stored by the command would show up.
        g_Parameters.SetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), -5.0);
        // The options window edits the list under the combo: only three bands are left.
        while (Bits()->GetDdcBandCount() > 3)
            ASSERT_TRUE(Bits()->RemoveDdcBand(Bits()->GetDdcBandCount() - 1));
        // With three bands left, index 3 is already out of range; combo index 12 is well past the
        // end.
        ASSERT_THROW(Bits()->GetDdcBand(3), std::out_of_range);

        // The expected text carries the slot's name; the command has to catch the exception and
        // raise exactly this box.
        const QString text = QStringLiteral("Unexpected error occurred! (%1)").arg(QLatin1String(row.slot));
        // One answer is scripted for the whole row: the recovery commands below must not use up a
        // second one.
        CScriptedPrompt boxes;
        boxes.Answer(QMessageBox::Ok, text);
        row.command();
        EXPECT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.Asked()[0].text, text);
        EXPECT_EQ(boxes.Asked()[0].title, QCoreApplication::applicationName());
        // The command stopped where the library threw: no band taken, no tuning stored.
        EXPECT_EQ(Bits()->GetBandwidthIndex(), 0);
        EXPECT_EQ(BandCombo()->currentIndex(), 12);
        EXPECT_EQ(g_Parameters.GetDouble(kDevice, prefix + QStringLiteral("DdcFreq"), 0.0), -5.0);

        // Refilled from the list as it now is, the combo works with the same commands again, and
        // without a box.
        window->OnBandwidthsChanged();
        // Index 0 of the refilled three-band combo is a valid band, so the commands below reach
        // the library with a band it has.
        BandCombo()->setCurrentIndex(0);
        // 20 kHz against the three bands left: "15 MHz" is the narrowest still as wide.
        window->OnAnalysisFreqChanged(150.0, 0.02);
        // Trace: 0.02 MHz is 20 kHz, and among the three remaining bands "15 MHz" at index 2 is
        // the narrowest at least that wide.
        EXPECT_EQ(BandCombo()->currentIndex(), 2);
        EXPECT_EQ(Bits()->GetBandwidthIndex(), 2);
        // A plain tune after the recovery; it has to reach 160 MHz to within 1 Hz.
        window->OnChangeDdcFreq(160.0);
        EXPECT_NEAR(Bits()->GetTuneFreq(), 160e6, 1.0);
        // Still one box: the recovered commands raised none.
        EXPECT_EQ(boxes.Asked().size(), 1u);
    }
}
}  // namespace
