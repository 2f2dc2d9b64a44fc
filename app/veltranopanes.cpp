// The DDC and demodulation panes: pause, step, axes, options pages and display modes, which the two
// panes share in shape; the DDC band and tuning, and the demodulator's sound and video.

#include <QComboBox>
#include <QCoreApplication>

#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "globals.h"
#include "optionswindow.h"
#include "parameters.h"
#include "prompt.h"
#include "rangeview.h"
#include "soundrecorderwindow.h"
#include "veltrano.h"
#include "videowindow.h"
#include "waterfallgraphic.h"

namespace
{
// Sample rates from this one up are too fast for the sound output.
constexpr int kMaxSoundRate = 384000;

int AudioDevice()
{
    return g_Parameters.GetInt(QStringLiteral("DemodOptions"), QStringLiteral("AudioDevice"), 0);
}

QString BandwidthKey()
{
    return g_DeviceThread.GetChannelPrefix() + QStringLiteral("Bandwidth");
}
}  // namespace

// DDC and demodulation panes ---------------------------------------------------------------------

void Veltrano::OnDdcPauseButton()
{
    // Toggles off the DDC view's own state: 0 means running, so it pauses (1); any nonzero state,
    // including the single step (2), resumes (0). Both panes and both pause buttons always end up
    // the same.
    const bool pause = ui.m_pDdcGraphView->GetPauseState() == 0;
    ui.m_pDdcPauseButton->setChecked(pause);
    ui.m_pDemodPauseButton->setChecked(pause);
    ui.m_pDdcGraphView->SetPauseState(pause ? 1 : 0);
    ui.m_pDemodGraphView->SetPauseState(pause ? 1 : 0);
}

void Veltrano::OnDdcStepButton()
{
    // A step checks both pause buttons and puts both views in state 2, so a later pause press
    // reads nonzero and resumes.
    ui.m_pDdcPauseButton->setChecked(true);
    ui.m_pDemodPauseButton->setChecked(true);
    ui.m_pDdcGraphView->SetPauseState(2);
    ui.m_pDemodGraphView->SetPauseState(2);
}

void Veltrano::OnDdcOptionsButton()
{
    // Page 1 is the page OnOptionsSelChanged ties to the DDC options button.
    m_pOptionsWindow->ShowPage(ui.m_pDdcOptionsButton->isChecked(), 1);
}

void Veltrano::OnDdcSpectrumButton()
{
    // UI modes 0 to 3 are spectrum, waterfall, oscillogram and vector; SetDdcPaneMode maps them to
    // the view's own pane modes.
    SetDdcPaneMode(ui.m_pDdcSpectrumButton, 0);
}

void Veltrano::OnDdcWaterfallButton()
{
    SetDdcPaneMode(ui.m_pDdcWaterfallButton, 1);
}

void Veltrano::OnDdcOscButton()
{
    SetDdcPaneMode(ui.m_pDdcOscButton, 2);
}

void Veltrano::OnDdcVectorButton()
{
    SetDdcPaneMode(ui.m_pDdcVecButton, 3);
}

void Veltrano::OnDdcResetButton()
{
    ui.m_pDdcGraphView->ResetAxes();
}

void Veltrano::OnDdcZeroButton()
{
    ui.m_pDdcGraphView->FitLevelToNoise();
}

void Veltrano::OnDdcAutoFitButton()
{
    ui.m_pDdcGraphView->AutoFit();
}

void Veltrano::OnDdcWriteWavButton()
{
    // Nothing is connected to it: the DDC WAV writer's window opens from its button through
    // OnDdcWavWriteButton, which shows and hides it.
}

// The device may not grant the requested index, so the band the device actually takes is shown,
// stored and used for the sound rate.
void Veltrano::OnDeviceBandwidthChanged(int index)
{
    // An emptied combo reports -1: there is no band to take.
    if (index < 0)
        return;
    // The axes of both views are saved before the band changes and applied after, so they carry
    // over the new sample rate.
    RunCommand("OnDeviceBandwidthChanged",
               [&]
               {
                   IControlBits* bits = g_DeviceThread.m_pControlBits;
                   ui.m_pDdcGraphView->SaveAxisSettings();
                   ui.m_pDemodGraphView->SaveAxisSettings();
                   bits->SetBandwidthIndex(index);
                   const int taken = bits->GetBandwidthIndex();
                   // Recorded before the early return, so ApplyBandIfChanged compares against the
                   // channel, index and rate in force even when the device took no band.
                   m_BandInForce = {g_DeviceThread.GetChannelType(), taken, bits->GetSampleRate(-1)};
                   // A device without bands takes none: nothing to warn of, show, store or play.
                   if (taken < 0)
                       return;
                   // A different index back from the device means the request was too wide and the
                   // device chose the nearest allowed band.
                   if (taken != index)
                       Prompt().Warning(this, QCoreApplication::applicationName(),
                                        tr("Too wide bandwidth! Switching to the nearest allowed bandwith."));
                   ui.m_pDdcBandwidthCombo->setCurrentIndex(taken);
                   if (m_pOptionsWindow)
                       m_pOptionsWindow->SetDdcBandIndex(taken);
                   // Stored under the channel's own key, so each channel keeps its own band.
                   g_Parameters.SetInt(QStringLiteral("Device"), BandwidthKey(), taken);
                   ui.m_pDdcGraphView->ApplyAxisSettings();
                   ui.m_pDemodGraphView->ApplyAxisSettings();

                   ISoundEngine* sound = g_DeviceThread.m_pSoundEngine;
                   if (!sound)
                       return;
                   const int rate = static_cast<int>(bits->GetSampleRate(-1));
                   // Example: 192000 Hz is below 384000 and is played; 384000 Hz or more takes the
                   // else branch.
                   if (rate < kMaxSoundRate)
                   {
                       OpenSoundOutput(sound, AudioDevice(), rate);
                       // Sound comes back on with the new rate only if the operator last left it
                       // enabled; OnDemodSoundStatusChanged stores that flag.
                       if (g_Parameters.GetInt(QStringLiteral("Device"), QStringLiteral("DemodSoundEnabled"),
                                               0) != 0)
                       {
                           sound->ResetBuffers();
                           ui.m_pDemodSoundButton->setChecked(true);
                       }
                   }
                   else
                   {
                       // Too fast to play: the output is kept open without a rate, the button off.
                       sound->Close();
                       OpenSoundOutput(sound, AudioDevice(), 0);
                       ui.m_pDemodSoundButton->setChecked(false);
                   }
               });
}

// Notes whether the engine was recording or playing before Open; ended is true only if Open
// stopped it. The recorder window is told whether the band can be recorded: rate 0 or 384000 and
// up count as no band.
void Veltrano::OpenSoundOutput(ISoundEngine* sound, int device, int rate)
{
    const bool running = sound->IsRecording() || sound->IsPlaying();
    sound->Open(device, rate);
    const bool ended = running && !sound->IsRecording() && !sound->IsPlaying();
    if (m_pSoundRecorderWindow)
        m_pSoundRecorderWindow->SetSoundBand(rate > 0 && rate < kMaxSoundRate, ended);
}

// A full OnDeviceBandwidthChanged runs unless the combo's index, the channel type, the index the
// device accepts again and its rate all match m_BandInForce.
void Veltrano::ApplyBandIfChanged()
{
    const int index = ui.m_pDdcBandwidthCombo->currentIndex();
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (bits && index >= 0 && index == m_BandInForce.index &&
        g_DeviceThread.GetChannelType() == m_BandInForce.channelType)
    {
        // The same band of the same channel, unless the channel's tuning no longer lets it fit or the
        // band table gave it another rate.
        bits->SetBandwidthIndex(index);
        // Setting the same index again is how the device reports whether it still fits the current
        // tuning.
        if (bits->GetBandwidthIndex() == index && bits->GetSampleRate(-1) == m_BandInForce.rateHz)
            return;
    }
    // An index of -1 from an emptied combo reaches the early return in OnDeviceBandwidthChanged.
    OnDeviceBandwidthChanged(index);
}

// Rebuilds the band combo from the device's band table and selects the stored band of the current
// channel.
void Veltrano::OnBandwidthsChanged()
{
    RunCommand("OnBandwidthsChanged",
               [&]
               {
                   IControlBits* bits = g_DeviceThread.m_pControlBits;
                   ui.m_pDdcBandwidthCombo->clear();
                   const int count = bits->GetDdcBandCount();
                   for (int i = 0; i < count; ++i)
                   {
                       const std::wstring name = bits->GetDdcBand(i).Name;
                       // Bands with an empty name get no entry in the combo.
                       if (!name.empty())
                           ui.m_pDdcBandwidthCombo->addItem(QString::fromStdWString(name));
                   }
                   // A stored index the refilled list does not hold selects the first band, as the
                   // default does.
                   int stored = g_Parameters.GetInt(QStringLiteral("Device"), BandwidthKey(), -1);
                   // Example: a stored 5 with three entries, or the default -1, selects index 0.
                   if (stored < 0 || stored >= ui.m_pDdcBandwidthCombo->count())
                       stored = 0;
                   ui.m_pDdcBandwidthCombo->setCurrentIndex(stored);
               });
}

void Veltrano::OnDemodAudioDeviceChanged()
{
    // Reopens the sound output on the device just chosen.
    OnDeviceBandwidthChanged(ui.m_pDdcBandwidthCombo->currentIndex());
}

void Veltrano::OnDemodPauseButton()
{
    OnDdcPauseButton();
}

void Veltrano::OnDemodStepButton()
{
    OnDdcStepButton();
}

void Veltrano::OnDemodOptionsButton()
{
    // Page 2 is the page OnOptionsSelChanged ties to the demodulator options button.
    m_pOptionsWindow->ShowPage(ui.m_pDemodOptionsButton->isChecked(), 2);
}

void Veltrano::OnDemodSpectrumButton()
{
    SetDemodPaneMode(ui.m_pDemodSpectrumButton, 0);
}

void Veltrano::OnDemodWaterfallButton()
{
    SetDemodPaneMode(ui.m_pDemodWaterfallButton, 1);
}

void Veltrano::OnDemodOscButton()
{
    SetDemodPaneMode(ui.m_pDemodOscButton, 2);
}

void Veltrano::OnDemodResetButton()
{
    ui.m_pDemodGraphView->ResetAxes();
}

void Veltrano::OnDemodZeroButton()
{
    ui.m_pDemodGraphView->FitLevelToNoise();
}

void Veltrano::OnDemodAutoFitButton()
{
    ui.m_pDemodGraphView->AutoFit();
}

void Veltrano::OnDeviceDemodChanged()
{
    const QString device = QStringLiteral("Device");
    // The device is handed the value read back from the parameters, so device and store hold the
    // same demodulation.
    g_Parameters.SetInt(device, QStringLiteral("Demodulation"), ui.m_pDemodModeCombo->currentIndex());
    if (g_DeviceThread.m_pControlBits)
        g_DeviceThread.m_pControlBits->SetDemodType(
            g_Parameters.GetInt(device, QStringLiteral("Demodulation"), 0));
}

void Veltrano::OnDemodSoundStatusChanged()
{
    RunCommand("OnDemodSoundStatusChanged",
               [&]
               {
                   // Sound plays only when the rate is below kMaxSoundRate and the button is
                   // checked. Otherwise the output is closed, and a checked button is unchecked
                   // with a warning.
                   const int rate = static_cast<int>(g_DeviceThread.m_pControlBits->GetSampleRate(-1));
                   ISoundEngine* sound = g_DeviceThread.m_pSoundEngine;
                   if (rate < kMaxSoundRate && ui.m_pDemodSoundButton->isChecked())
                   {
                       if (sound)
                           sound->ResetBuffers();
                   }
                   else
                   {
                       if (ui.m_pDemodSoundButton->isChecked())
                       {
                           Prompt().Warning(
                               this, QCoreApplication::applicationName(),
                               tr("Sound playback is available for \"Bandwidth\" below 192 kHz only!"));
                           ui.m_pDemodSoundButton->setChecked(false);
                       }
                       if (sound)
                           sound->Close();
                   }
                   // Read by OnDeviceBandwidthChanged to decide whether sound comes back after a
                   // band change.
                   g_Parameters.SetInt(QStringLiteral("Device"), QStringLiteral("DemodSoundEnabled"),
                                       ui.m_pDemodSoundButton->isChecked() ? 1 : 0);
               });
}

void Veltrano::OnDemodVideoButton(bool on)
{
    if (m_pVideoWindow)
        m_pVideoWindow->setVisible(on);
    // Only channel types 0 and 3 change band and only-DDC for video; for the others only the
    // window is shown or hidden.
    const int type = g_DeviceThread.GetChannelType();
    if (type != 0 && type != 3)
        return;
    if (on)
    {
        // Video needs the second band and the DDC to itself; the only-DDC state is put back after.
        ui.m_pDdcBandwidthCombo->setCurrentIndex(1);
        // Called directly as well as through the combo, so the band is applied before only-DDC is
        // forced.
        OnDeviceBandwidthChanged(1);
        m_bOnlyDdcBeforeVideo = ui.m_pOnlyDdcButton->isChecked();
        ui.m_pOnlyDdcButton->setChecked(true);
    }
    else
    {
        ui.m_pOnlyDdcButton->setChecked(m_bOnlyDdcBeforeVideo);
    }
    // Runs in both branches so the only-DDC button's state takes effect.
    OnOnlyDdcChanged();
}

// A trigger holds both panes in state 1, as a pause press would.
void Veltrano::OnDdcTriggerPause()
{
    ui.m_pDdcPauseButton->setChecked(true);
    ui.m_pDemodPauseButton->setChecked(true);
    ui.m_pDdcGraphView->SetPauseState(1);
    ui.m_pDemodGraphView->SetPauseState(1);
}

void Veltrano::OnDemodTriggerPause()
{
    OnDdcTriggerPause();
}

void Veltrano::OnChangeDdcFreq(double freqMHz)
{
    RunCommand("OnChangeDdcFreq",
               [&]
               {
                   // MHz become Hz for the device. Example: 100.5 MHz is tuned as 100500000 Hz.
                   TuneTo(freqMHz * 1000000.0, ui.m_pDdcBandwidthCombo->currentIndex());
                   // The device's actual tune frequency, not the requested one, drives the sweep
                   // and the displays.
                   FollowTune(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1000000.0);
               });
}

void Veltrano::TuneTo(double freqHz, int index)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    // The sweep is moved over the in-channel frequency before the device is retuned.
    SweepOver(bits->TuneFreqInChannel(freqHz, index) / 1000000.0);
    bits->SetTuneFreqAndBandwidth(freqHz, index);
}

void Veltrano::FollowTune(double freq)
{
    SweepOver(freq);
    ShowTune(freq);
    ShowFreqInRange(freq);
}

// Only when the sweep is enabled and freq lies outside its range is a window of the same width
// centred on freq. It is then pushed back inside the channel's limits.
void Veltrano::SweepOver(double freq)
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    double sweepStart = 0.0;
    double sweepStop = 0.0;
    if (adf)
        adf->GetScanRange(&sweepStart, &sweepStop);
    if (adf && adf->IsEnabled() && (freq < sweepStart || freq > sweepStop))
    {
        // Example: a range of 100 to 140 gives half 20; freq 150 gives 130 to 170, and an upper
        // limit of 160 shifts it to 120 to 160.
        const double half = (sweepStop - sweepStart) * 0.5;
        double start = freq - half;
        double stop = freq + half;
        if (IChannel* channel = bits->GetChannel(-1))
        {
            if (start < channel->GetStartFreq())
            {
                stop += channel->GetStartFreq() - start;
                start = channel->GetStartFreq();
            }
            if (stop > channel->GetUpperLimit())
            {
                start -= stop - channel->GetUpperLimit();
                stop = channel->GetUpperLimit();
            }
        }
        ui.m_pRangeGraphView->SweepRange(start, stop);
    }
}

void Veltrano::ShowTune(double freq)
{
    // Stored per channel, and the x ranges of both panes are reapplied from the new tune.
    m_dShownTuneMHz = freq;
    g_Parameters.SetDouble(QStringLiteral("Device"),
                           g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), freq);
    ui.m_pDdcGraphView->ApplySpectrumXRange();
    ui.m_pDdcGraphView->ApplyOscXRange();
    ui.m_pDemodGraphView->ApplySpectrumXRange();
    ui.m_pDemodGraphView->ApplyOscXRange();
    ui.m_pRangeGraphView->update();
}

void Veltrano::SetDdcPaneMode(QPushButton* pressed, int graphMode)
{
    // Exactly one mode button stays checked: the one pressed.
    for (QPushButton* button :
         {ui.m_pDdcSpectrumButton, ui.m_pDdcWaterfallButton, ui.m_pDdcOscButton, ui.m_pDdcVecButton})
        button->setChecked(button == pressed);
    // The vector mode leaves the options window's DDC page as it was.
    if (graphMode != 3)
        m_pOptionsWindow->SetupOptionsWindow(1, 0);
    switch (graphMode)
    {
        case 0:
            ui.m_pDdcGraphView->SetPaneMode(0);
            ui.m_pDdcAutoFitButton->show();
            break;
        case 1:
        {
            // With the spectrum option on, the waterfall uses view mode 2 and the auto-fit button
            // applies; otherwise it uses mode 1 and the button is hidden.
            const bool withSpectrum = g_Parameters.GetInt(QStringLiteral("DdcOptions"),
                                                          QStringLiteral("WaterfallSpectrum"), 0) != 0;
            ui.m_pDdcGraphView->SetPaneMode(withSpectrum ? 2 : 1);
            ui.m_pDdcAutoFitButton->setVisible(withSpectrum);
            break;
        }
        case 2:
            ui.m_pDdcGraphView->SetPaneMode(3);
            // The oscillogram takes its axes from the saved axis settings.
            ui.m_pDdcGraphView->ApplyAxisSettings();
            ui.m_pDdcAutoFitButton->hide();
            ui.m_pDdcZeroButton->hide();
            break;
        default:
            ui.m_pDdcGraphView->SetPaneMode(4);
            ui.m_pDdcAutoFitButton->hide();
            break;
    }
    // The UI mode (0 to 3) is stored, not the view's pane mode.
    g_Parameters.SetInt(QStringLiteral("DdcPane"), QStringLiteral("GraphMode"), graphMode);
    if (graphMode == 1)
        RestartWaterfall(ui.m_pDdcGraphView);
}

void Veltrano::SetDemodPaneMode(QPushButton* pressed, int graphMode)
{
    // The demodulator pane has no vector mode, so its mode 2 and anything above map to view mode
    // 3.
    for (QPushButton* button : {ui.m_pDemodSpectrumButton, ui.m_pDemodWaterfallButton, ui.m_pDemodOscButton})
        button->setChecked(button == pressed);
    m_pOptionsWindow->SetupOptionsWindow(2, 0);
    switch (graphMode)
    {
        case 0:
            ui.m_pDemodGraphView->SetPaneMode(0);
            ui.m_pDemodAutoFitButton->show();
            break;
        case 1:
        {
            const bool withSpectrum = g_Parameters.GetInt(QStringLiteral("DemodOptions"),
                                                          QStringLiteral("WaterfallSpectrum"), 0) != 0;
            ui.m_pDemodGraphView->SetPaneMode(withSpectrum ? 2 : 1);
            ui.m_pDemodAutoFitButton->setVisible(withSpectrum);
            break;
        }
        default:
            ui.m_pDemodGraphView->SetPaneMode(3);
            ui.m_pDemodAutoFitButton->hide();
            ui.m_pDemodZeroButton->hide();
            break;
    }
    g_Parameters.SetInt(QStringLiteral("DemodPane"), QStringLiteral("GraphMode"), graphMode);
    if (graphMode == 1)
        RestartWaterfall(ui.m_pDemodGraphView);
}

// Does nothing if the view has no graphic named "Waterfall" or it is not a CQWaterfallGraphic.
void Veltrano::RestartWaterfall(CViewBase* view)
{
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(view->GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->Restart();
}
