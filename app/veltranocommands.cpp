// The operator's commands: the pane buttons, the tool-window buttons, the menus and the reports of
// the tool windows.

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "aboutwindow.h"
#include "analysiswindow.h"
#include "archivewindow.h"
#include "ddcwavwriterwindow.h"
#include "devicethread.h"
#include "dockwindow.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "memorywindow.h"
#include "monitoring2window.h"
#include "octavefilterswindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "preferenceswindow.h"
#include "prompt.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scanerwindow.h"
#include "spectrumdialog.h"
#include "templateswindow.h"
#include "usermanualwindow.h"
#include "veltrano.h"
#include "videowindow.h"
#include "waterfallgraphic.h"
#include "zantigo.h"

// The click helper fits only slots that take no argument. Slots that take the checked flag or a
// combo index are connected directly or through a lambda. Every widget and tool window named here
// must already exist, because connect takes each pointer when it is made.
void Veltrano::ConnectPaneButtons()
{
    // Wraps QPushButton::clicked for a parameterless member slot, so the button's checked flag is
    // dropped.
    const auto click = [this](QPushButton* button, void (Veltrano::*slot)())
    { connect(button, &QPushButton::clicked, this, slot); };
    click(ui.m_pRangePauseButton, &Veltrano::OnRangePauseButton);
    click(ui.m_pRangeStepButton, &Veltrano::OnRangeStepButton);
    click(ui.m_pRangeOptionsButton, &Veltrano::OnRangeOptionsButton);
    click(ui.m_pRangeSpectrumButton, &Veltrano::OnRangeSpectrumButton);
    click(ui.m_pRangeWaterfallButton, &Veltrano::OnRangeWaterfallButton);
    click(ui.m_pRangeOscButton, &Veltrano::OnRangeOscButton);
    click(ui.m_pRangeResetButton, &Veltrano::OnRangeResetButton);
    click(ui.m_pRangeZeroButton, &Veltrano::OnRangeZeroButton);
    click(ui.m_pRangeAutoFitButton, &Veltrano::OnRangeAutoFitButton);
    click(ui.m_pDdcPauseButton, &Veltrano::OnDdcPauseButton);
    click(ui.m_pDdcStepButton, &Veltrano::OnDdcStepButton);
    click(ui.m_pDdcOptionsButton, &Veltrano::OnDdcOptionsButton);
    click(ui.m_pDdcSpectrumButton, &Veltrano::OnDdcSpectrumButton);
    click(ui.m_pDdcWaterfallButton, &Veltrano::OnDdcWaterfallButton);
    click(ui.m_pDdcOscButton, &Veltrano::OnDdcOscButton);
    click(ui.m_pDdcResetButton, &Veltrano::OnDdcResetButton);
    click(ui.m_pDdcZeroButton, &Veltrano::OnDdcZeroButton);
    click(ui.m_pDdcAutoFitButton, &Veltrano::OnDdcAutoFitButton);
    click(ui.m_pDemodPauseButton, &Veltrano::OnDemodPauseButton);
    click(ui.m_pDemodStepButton, &Veltrano::OnDemodStepButton);
    click(ui.m_pDemodOptionsButton, &Veltrano::OnDemodOptionsButton);
    click(ui.m_pDemodSpectrumButton, &Veltrano::OnDemodSpectrumButton);
    click(ui.m_pDemodWaterfallButton, &Veltrano::OnDemodWaterfallButton);
    click(ui.m_pDemodOscButton, &Veltrano::OnDemodOscButton);
    click(ui.m_pDemodResetButton, &Veltrano::OnDemodResetButton);
    click(ui.m_pDemodZeroButton, &Veltrano::OnDemodZeroButton);
    click(ui.m_pDemodAutoFitButton, &Veltrano::OnDemodAutoFitButton);
    click(ui.m_pRange1Button, &Veltrano::OnRange1Button);
    click(ui.m_pRange2Button, &Veltrano::OnRange2Button);
    click(ui.m_pRange3Button, &Veltrano::OnRange3Button);
    click(ui.m_pArchiveButton, &Veltrano::OnArchiveButton);
    click(ui.m_pAnalysisButton, &Veltrano::OnAnalysisButton);
    click(ui.m_pMonitoringButton, &Veltrano::OnMonitoringButton);
    // A lambda, so the clicked signal's checked flag never reaches OnMonitoring2Button's restart
    // argument. The call takes its default, which toggles the window.
    connect(ui.m_pMonitoring2Button, &QPushButton::clicked, this, [this] { OnMonitoring2Button(); });
    click(ui.m_pTemplatesButton, &Veltrano::OnTemplatesButton);
    click(ui.m_pPulseButton, &Veltrano::OnPulseButton);
    click(ui.m_pMemoryButton, &Veltrano::OnMemoryButton);
    click(ui.m_pLMX_Button, &Veltrano::OnLMX_Button);
    click(ui.m_pLMX_Button_2, &Veltrano::OnLMX_Button_2);
    click(ui.m_pPlutoTxButton, &Veltrano::OnPlutoTxButton);
    click(ui.m_pQuorrinButton, &Veltrano::OnQuorrinButton);
    click(ui.m_pBrisolaButton, &Veltrano::OnBrisolaButton);
    click(ui.m_pDdcWavWriteButton, &Veltrano::OnDdcWavWriteButton);

    click(ui.m_pDdcVecButton, &Veltrano::OnDdcVectorButton);
    // OnRemoteButton receives the checked flag, so the clock setting follows the button's checked
    // state.
    connect(ui.m_pRemoteButton, &QPushButton::clicked, this, &Veltrano::OnRemoteButton);
    click(ui.m_pGsmButton, &Veltrano::OnGsmAnalysisButton);
    click(ui.m_pKnownRangesButton, &Veltrano::OnRangesButton);
    click(ui.m_pKnownRanges2Button, &Veltrano::OnRanges2Button);
    // The button's checked flag goes straight to setVisible. The octave-filter window shows while
    // the button is checked, with no slot in between.
    connect(ui.m_pRangeOctButton, &QPushButton::clicked, m_pRangeOctaveFiltersWindow, &QWidget::setVisible);
    connect(ui.m_pDemodOctButton, &QPushButton::clicked, m_pDemodOctaveFiltersWindow, &QWidget::setVisible);
    // QComboBox::activated is emitted only on a user's choice, not on setCurrentIndex. Setting the
    // list from code therefore does not re-apply the band or demodulation through these
    // connections.
    connect(ui.m_pDdcBandwidthCombo, QOverload<int>::of(&QComboBox::activated), this,
            &Veltrano::OnDeviceBandwidthChanged);
    connect(ui.m_pDemodModeCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { OnDeviceDemodChanged(); });
    click(ui.m_pRangeSoundButton, &Veltrano::OnRangeSoundStatusChanged);
    click(ui.m_pDemodSoundButton, &Veltrano::OnDemodSoundStatusChanged);
    click(ui.m_pOnlyDdcButton, &Veltrano::OnOnlyDdcChanged);
    connect(ui.m_pVideoButton, &QPushButton::clicked, this, &Veltrano::OnDemodVideoButton);

    // These buttons stay hidden, but OnDeviceMasterMode still sets their checked and enabled
    // states.
    ui.m_pMasterButton->hide();
    ui.m_pSlaveButton->hide();
    ui.m_pStartButton->hide();
    ui.m_pStopButton->hide();
    ui.m_pVideoButton->hide();
}

// Menus ------------------------------------------------------------------------------------------

void Veltrano::OnHelpAboutMenu()
{
    // A modal dialog on the stack. It is destroyed when Exec returns.
    CAboutWindow about(nullptr);
    Prompt().Exec(about);
}

void Veltrano::OnHelpManualMenu()
{
    // Without a manual window the menu action keeps its checked state.
    if (!m_pUserManualWindow)
        return;
    // ToggleWindow's result is used throughout this file as "the window is now shown". The
    // action's check mark follows it.
    ui.m_pHelpManualAction->setChecked(ToggleWindow(m_pUserManualWindow));
}

namespace
{
// The folder the parameter-file dialogs start in, kept beside the settings document.
QString ParametersFolder()
{
    // A folder that is not there (the documents folder of a fresh home, a folder since removed) would
    // be proposed as a file name in its parent.
    return IPrompt::ExistingFolder(
        QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
            .value(QStringLiteral("Parameters/Folder"),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
}
}  // namespace

void Veltrano::OnFileLoadParamMenu()
{
    // A cancelled dialog returns an empty string.
    const QString file = Prompt().GetOpenFileName(this, tr("Load Parameters"), ParametersFolder(),
                                                  tr("Parameter files (*.ini)"));
    if (file.isEmpty())
        return;
    {
        // Opened once the dialog is closed: the settings file may have been written anew while it was
        // open, and a settings object opened before would write to the one that was.
        QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        // Taken over by the settings document at the next start; nothing changes now.
        settings.setValue(QStringLiteral("Parameters/LoadFile"), file);
    }
    // Only the settings entry has changed. The running parameters are untouched until a restart.
    Prompt().Information(this, QCoreApplication::applicationName(), tr("Restart this Program to apply!!!"));
}

void Veltrano::OnFileSaveParamMenu()
{
    const QString file = Prompt().GetSaveFileName(this, tr("Save Parameters As"), ParametersFolder(),
                                                  tr("Parameter files (*.ini)"));
    // The folder is everything up to and including the last slash. For example, "/home/op/p.ini"
    // gives slash 8 and folder "/home/op/". A cancelled dialog returns "", so lastIndexOf gives -1
    // and nothing is written.
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    {
        // Opened once the dialog is closed (see OnFileLoadParamMenu).
        QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        // The copy is written when the settings document is saved at exit.
        settings.setValue(QStringLiteral("Parameters/Folder"), file.left(slash + 1));
        // Clears any load recorded by OnFileLoadParamMenu, so the next start loads no file.
        settings.setValue(QStringLiteral("Parameters/LoadFile"), QString());
        settings.setValue(QStringLiteral("Parameters/SaveFile"), file);
    }
    Prompt().Information(this, QCoreApplication::applicationName(),
                         tr("Close this Program to save current parameters into a file!!!"));
}

void Veltrano::OnFileDefParamMenu()
{
    // Any answer but Yes, including closing the box, leaves every setting as it is.
    if (Prompt().Question(this, QCoreApplication::applicationName(),
                          tr("Do you want to reset all settings to default values?")) != QMessageBox::Yes)
        return;
    // The steps run in this order inside RunCommand, under the name given.
    RunCommand(
        "OnFileDefParamMenu",
        [&]
        {
            ResetPaneSizes();
            // All twelve dock windows go back to their default geometry before the parameters are
            // reset.
            for (CQDockWindow* dock : std::initializer_list<CQDockWindow*>{
                     m_pOptionsWindow, m_pAnalysisWindow, m_pGsmAnalysisWindow, m_pScanerWindow,
                     m_pUserManualWindow, m_pArchiveWindow, m_pSpectrumDialog, m_pMonitoring2Window,
                     m_pTemplatesWindow, m_pVideoWindow, m_pKnownFreqRangesWindow, m_pKnownFreqRanges2Window})
                dock->SetDefaultGeometry();
            // The current channel is re-set with the type in force, before SetDefaults replaces
            // the stored values.
            SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true);
            g_Parameters.SetDefaults();
            // The channel was set up with the band, tuning and demodulation in force: the list, the
            // device and the settings now take the defaults'.
            ui.m_pDemodModeCombo->setCurrentIndex(
                g_Parameters.GetInt(QStringLiteral("Device"), QStringLiteral("Demodulation"), 0));
            // The band must be re-applied before the demodulation settings and the pane states.
            // These follow from the defaults just written into the list and parameters.
            OnBandwidthsChanged();
            ApplyDemodSettings();
            RestorePaneStates();
            // Under a converter band the defaults are now the input's window and tune to give back.
            if (m_InputAside)
                KeepRestoredInputAside();
            // Rebuilds all three option pages, 0 to 2, from the reset parameters.
            for (int page = 0; page < 3; ++page)
                m_pOptionsWindow->SetupOptionsWindow(page, 0);
        });
}

void Veltrano::OnToolsPreferencesMenu()
{
    // While the dialog runs, its colour changes reach OnColorsChanged at once. The connection ends
    // when the dialog is destroyed.
    CPreferencesWindow preferences(nullptr);
    connect(&preferences, &CPreferencesWindow::colorsChanged, this, &Veltrano::OnColorsChanged);
    Prompt().Exec(preferences);
}

// Tool-window buttons ----------------------------------------------------------------------------

void Veltrano::OnMonitoringButton()
{
    // The button shows only this error box and changes no state.
    Prompt().Critical(this, QCoreApplication::applicationName(), tr("DO NOT WORK in this version!!!"));
}

void Veltrano::OnBrisolaButton()
{
    // Only an information box, with no other effect.
    Prompt().Information(this, QCoreApplication::applicationName(), tr("Under construction!"));
}

// The windows that need the full-range sweep switch the only-DDC mode off when they are shown.

void Veltrano::OnArchiveButton()
{
    // Only a window that is now shown switches only-DDC off. Hiding it leaves the mode as it is.
    if (ToggleWindow(m_pArchiveWindow))
        SwitchOnlyDdcOff();
}

void Veltrano::OnAnalysisButton()
{
    if (ToggleWindow(m_pAnalysisWindow))
        SwitchOnlyDdcOff();
}

void Veltrano::OnTemplatesButton()
{
    if (ToggleWindow(m_pTemplatesWindow))
        SwitchOnlyDdcOff();
}

void Veltrano::OnPulseButton()
{
    // Toggled by hand rather than through ToggleWindow, because showing first loads the window's
    // frequencies. Hiding returns before any of that.
    if (m_pPulseWindow->isVisible())
    {
        m_pPulseWindow->hide();
        return;
    }
    // Without the synthesizer the window keeps its previous start and end frequencies.
    if (IAdf4350* adf = g_DeviceThread.m_pAdf)
    {
        m_pPulseWindow->m_dStartFreq = adf->GetStartFreq();
        m_pPulseWindow->m_dEndFreq = adf->GetStopFreq();
    }
    if (g_DeviceThread.m_pControlBits)
        m_pPulseWindow->SetCurrentFreq(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1000000.0);
    SwitchOnlyDdcOff();
    m_pPulseWindow->show();
}

// A restart of 0 toggles the window. A nonzero restart leaves visibility alone and only restarts
// monitoring of the visible range, if the window is shown.
void Veltrano::OnMonitoring2Button(int restart)
{
    if (restart == 0)
        ToggleWindow(m_pMonitoring2Window);
    if (m_pMonitoring2Window->isVisible())
        RunCommand("OnMonitoring2Button", [this] { StartMonitoringForVisibleRange(); });
}

void Veltrano::OnMemoryButton()
{
    ToggleWindow(m_pMemoryWindow);
}

void Veltrano::OnPlutoTxButton()
{
    // The transmitter follows the window: it is never left on behind a hidden window.
    m_pPlutoTxWindow->SetPowerOn(!m_pPlutoTxWindow->isVisible());
    // The power is first set to the state the window will have after the toggle, and then to the
    // state ToggleWindow reports. From hidden, power goes on before the window shows. From shown,
    // power goes off before it hides.
    const bool shown = ToggleWindow(m_pPlutoTxWindow);
    m_pPlutoTxWindow->SetPowerOn(shown);
}

void Veltrano::OnGsmAnalysisButton()
{
    // Locked with its button while the pulse search holds the input.
    if (!ui.m_pGsmButton->isEnabled())
        return;
    // As with the archive, only showing the window leaves only-DDC mode.
    if (ToggleWindow(m_pGsmAnalysisWindow))
        SwitchOnlyDdcOff();
}

void Veltrano::OnRangesButton()
{
    ToggleWindow(m_pKnownFreqRangesWindow);
}

void Veltrano::OnRanges2Button()
{
    ToggleWindow(m_pKnownFreqRanges2Window);
}

void Veltrano::OnScanerButton()
{
    if (ToggleWindow(m_pScanerWindow))
        SwitchOnlyDdcOff();
}

void Veltrano::OnDdcWavWriteButton()
{
    ToggleWindow(m_pDdcWavWriterWindow);
}

// Range pane -------------------------------------------------------------------------------------

void Veltrano::OnRangePauseButton()
{
    // Pause state 0 runs and 1 holds. Any nonzero state, including the step state 2, resumes to 0.
    if (ui.m_pRangeGraphView->GetPauseState() == 0)
    {
        ui.m_pRangePauseButton->setChecked(true);
        ui.m_pRangeGraphView->SetPauseState(1);
    }
    else
    {
        ui.m_pRangePauseButton->setChecked(false);
        ui.m_pRangeGraphView->SetPauseState(0);
    }
}

void Veltrano::OnRangeStepButton()
{
    // A step sets state 2 and shows the Pause button checked, so the next Pause press resumes.
    ui.m_pRangePauseButton->setChecked(true);
    ui.m_pRangeGraphView->SetPauseState(2);
}

void Veltrano::OnRangeOptionsButton()
{
    // Page 0 is the range pane's page. The button's checked state decides whether it is shown.
    m_pOptionsWindow->ShowPage(ui.m_pRangeOptionsButton->isChecked(), 0);
}

void Veltrano::OnRangeSpectrumButton()
{
    ShowRangeSpectrum(IsMultiRangeShown());
}

// Range pane modes: 0 spectrum, 1 waterfall, 2 waterfall with spectrum, 3 oscillogram. Modes 4, 5
// and 6 are the multi-range forms of 0, 1 and 2. The stored GraphMode is 0, 1 or 2.
void Veltrano::ShowRangeSpectrum(bool multi)
{
    ui.m_pRangeSpectrumButton->setChecked(true);
    ui.m_pRangeWaterfallButton->setChecked(false);
    ui.m_pRangeOscButton->setChecked(false);
    m_pOptionsWindow->SetupOptionsWindow(0, 0);
    ui.m_pRangeGraphView->SetPaneMode(multi ? 4 : 0);
    // The stored GraphMode records the graph kind, not whether the multi-range form is shown.
    g_Parameters.SetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), 0);
    ui.m_pRangeAutoFitButton->show();
}

void Veltrano::OnRangeWaterfallButton()
{
    ShowRangeWaterfall(IsMultiRangeShown());
}

void Veltrano::ShowRangeWaterfall(bool multi)
{
    ui.m_pRangeSpectrumButton->setChecked(false);
    ui.m_pRangeWaterfallButton->setChecked(true);
    ui.m_pRangeOscButton->setChecked(false);
    m_pOptionsWindow->SetupOptionsWindow(0, 0);
    // A nonzero WaterfallSpectrum option picks the combined mode, which keeps auto-fit. Otherwise
    // the plain waterfall hides auto-fit.
    if (g_Parameters.GetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"), 0) != 0)
    {
        ui.m_pRangeGraphView->SetPaneMode(multi ? 6 : 2);
        ui.m_pRangeAutoFitButton->show();
    }
    else
    {
        ui.m_pRangeAutoFitButton->hide();
        ui.m_pRangeGraphView->SetPaneMode(multi ? 5 : 1);
    }
    g_Parameters.SetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), 1);
    // If the graphic is missing or not a waterfall, the cast gives null and the time position is
    // left as it is.
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphicBase*>(
            ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Waterfall"))))
        waterfall->ResetTimePosition();
}

void Veltrano::OnRangeOscButton()
{
    ui.m_pRangeSpectrumButton->setChecked(false);
    ui.m_pRangeWaterfallButton->setChecked(false);
    ui.m_pRangeOscButton->setChecked(true);
    m_pOptionsWindow->SetupOptionsWindow(0, 0);
    // The oscillogram has no multi-range form. It hides both the auto-fit and the zero button.
    ui.m_pRangeGraphView->SetPaneMode(3);
    g_Parameters.SetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), 2);
    ui.m_pRangeAutoFitButton->hide();
    ui.m_pRangeZeroButton->hide();
}

void Veltrano::OnRangeResetButton()
{
    ui.m_pRangeGraphView->ResetAxes();
}

void Veltrano::OnRangeZeroButton()
{
    ui.m_pRangeGraphView->FitLevelToNoise();
}

void Veltrano::OnRangeAutoFitButton()
{
    ui.m_pRangeGraphView->AutoFit();
}

namespace
{
// The range pane's band buttons, MHz. The first starts at 32, not at the 30 its text says.
struct RANGE_BAND
{
    double startMHz;
    double stopMHz;
};
// Rows 0, 1 and 2 belong to the Range1, Range2 and Range3 buttons, in that order.
constexpr RANGE_BAND kRangeBands[3] = {{32.0, 3616.0}, {816.0, 4400.0}, {2416.0, 6000.0}};
constexpr double kFirstBandViewStopMHz = 4400.0;

// The converter bands of the spectrum dialog: GHz for the title, MHz for the sweep.
struct LMX_BAND
{
    int fromGHz;
    int toGHz;
    int startMHz;
    int endMHz;
};
// Row 0 is for the LMX button and row 1 for LMX_Button_2. Each covers a 6000 MHz span, labelled
// with a 10 MHz step.
constexpr LMX_BAND kLmxBands[2] = {{6, 12, 6000, 12000}, {12, 18, 12000, 18000}};
constexpr double kLmxStepMHz = 10.0;

// The sound output's rate argument for the range sound.
constexpr int kRangeSoundRate = 31250;
}  // namespace

// The band must be 0 to 2, since it indexes both arrays unchecked. The buttons are set exclusively
// even when no channel is available.
void Veltrano::SetRangeBand(int band)
{
    QPushButton* const buttons[3] = {ui.m_pRange1Button, ui.m_pRange2Button, ui.m_pRange3Button};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(i == band);
    IChannel* channel =
        g_DeviceThread.m_pControlBits ? g_DeviceThread.m_pControlBits->GetChannel(-1) : nullptr;
    if (!channel)
        return;
    channel->SetStartFreq(kRangeBands[band].startMHz);
    channel->SetStopFreq(kRangeBands[band].stopMHz);
    if (band == 0)
        channel->SetViewStopFreq(kFirstBandViewStopMHz);
    // The synthesizer's limits are read back from the channel after it is set, so it gets the
    // channel's values, not the table's.
    if (g_DeviceThread.m_pAdf)
        g_DeviceThread.m_pAdf->SetFreqLimits(channel->GetStartFreq(), channel->GetStopFreq());
    // The input's range is another: the results found on the old one end, and the reset they would
    // refuse goes through.
    ui.m_pRangeGraphView->EndSweepResults();
    ui.m_pRangeGraphView->ResetAxes();
}

// Unchecks the other band's button and flips the spectrum dialog's visibility. For example, band 1
// gives the title "Spectrum 12-18 GHz", the range 12000 to 18000 MHz and "Step:10.00 MHz".
void Veltrano::ToggleLmxBand(int band)
{
    (band == 0 ? ui.m_pLMX_Button_2 : ui.m_pLMX_Button)->setChecked(false);
    const bool wasHidden = m_pSpectrumDialog->isHidden();
    const LMX_BAND& row = kLmxBands[band];
    m_pSpectrumDialog->m_nBandMode = band;
    m_pSpectrumDialog->setWindowTitle(tr("Spectrum %1-%2 GHz").arg(row.fromGHz).arg(row.toGHz));
    const QString mhz = tr("MHz");
    m_pSpectrumDialog->m_strSquelch = tr("Squelch:");
    m_pSpectrumDialog->m_strBegin = QStringLiteral("%1 %2").arg(row.startMHz).arg(mhz);
    m_pSpectrumDialog->m_strEnd = QStringLiteral("%1 %2").arg(row.endMHz).arg(mhz);
    m_pSpectrumDialog->m_strStep = tr("Step:") + QStringLiteral("%1 %2").arg(kLmxStepMHz, 0, 'f', 2).arg(mhz);
    m_pSpectrumDialog->m_nSweepStart = row.startMHz;
    m_pSpectrumDialog->m_nSweepEnd = row.endMHz;
    // Both panorama buffers are cleared on every press, including one that hides the dialog.
    std::fill(std::begin(g_LmxPanorama), std::end(g_LmxPanorama), 0.0);
    std::fill(std::begin(g_LmxPanorama2), std::end(g_LmxPanorama2), 0.0);
    m_pSpectrumDialog->setVisible(wasHidden);
}

void Veltrano::OnRange1Button()
{
    SetRangeBand(0);
}

void Veltrano::OnRange2Button()
{
    SetRangeBand(1);
}

void Veltrano::OnRange3Button()
{
    SetRangeBand(2);
}

void Veltrano::OnLMX_Button()
{
    ToggleLmxBand(0);
}

void Veltrano::OnLMX_Button_2()
{
    ToggleLmxBand(1);
}

void Veltrano::OnRangeSoundStatusChanged()
{
    // Only one of the two sound paths plays at a time.
    ui.m_pDemodSoundButton->setChecked(false);
    const bool on = ui.m_pRangeSoundButton->isChecked();
    // Channel type 6 locks tuning and both lower panes while the range sound plays, and unlocks
    // them when it stops.
    const bool acoustic = g_DeviceThread.GetChannelType() == 6;
    ISoundEngine* sound = g_DeviceThread.m_pSoundEngine;
    if (acoustic)
    {
        ui.m_pRangeGraphView->m_bTuningEnabled = !on;
        ui.m_pDdcPane->setEnabled(!on);
        ui.m_pDemodPane->setEnabled(!on);
    }
    // The control bits learn the state before the sound engine is checked, so they follow the
    // button even without an engine.
    if (g_DeviceThread.m_pControlBits)
        g_DeviceThread.m_pControlBits->SetRangeSoundOn(on);
    if (on)
    {
        if (!sound)
            return;
        // The output opens on the device stored under DemodOptions/AudioDevice, with
        // kRangeSoundRate. The buffers are reset after the range sound is switched on.
        OpenSoundOutput(sound,
                        g_Parameters.GetInt(QStringLiteral("DemodOptions"), QStringLiteral("AudioDevice"), 0),
                        kRangeSoundRate);
        sound->SetRangeSoundOn(true);
        sound->ResetBuffers();
        return;
    }
    if (sound)
    {
        sound->SetRangeSoundOn(false);
        sound->Close();
    }
    // The band's own sound comes back last, so the demodulator's sound button shows what plays: the
    // re-applied band opens the output again and checks the button when that sound was on.
    OnDeviceBandwidthChanged(ui.m_pDdcBandwidthCombo->currentIndex());
}

// On sets the clock divider count to 8 and the Sky frequency to 29. Off sets them to 0 and 27.
void Veltrano::OnRemoteButton(bool on)
{
    if (g_DeviceThread.m_pControlBits)
        g_DeviceThread.m_pControlBits->SetClkDivCnt(on ? 8 : 0);
    if (g_DeviceThread.m_pSky)
        g_DeviceThread.m_pSky->SetFreq(on ? 29 : 27);
    // Another clock gives the points other frequencies: the results found under the old one end, and
    // the reset they would refuse lays the axis out anew.
    ui.m_pRangeGraphView->EndSweepResults();
    ui.m_pRangeGraphView->ResetSpectrumXRange();
    ui.m_pRangeGraphView->ResetOscXRange();
}

void Veltrano::OnOnlyDdcChanged()
{
    const bool onlyDdc = ui.m_pOnlyDdcButton->isChecked();
    if (g_DeviceThread.m_pAdf)
        g_DeviceThread.m_pAdf->SetOnlyDdc(onlyDdc);
    // Mode 3 is the oscillogram. When only-DDC is turned off, the pane leaves it for the spectrum.
    if (!onlyDdc && ui.m_pRangeGraphView->GetPaneMode() == 3)
        OnRangeSpectrumButton();
    // Without the sweep there is nothing to show in the range pane: it stays paused meanwhile. Back, it
    // is paused as its Pause button says.
    if (onlyDdc)
        ui.m_pRangeGraphView->SetPauseState(1);
    else if (!ui.m_pRangePauseButton->isChecked())
        ui.m_pRangeGraphView->SetPauseState(0);
    // While only-DDC holds, the Pause button is disabled, so its checked state is kept for the
    // return.
    ui.m_pRangePauseButton->setEnabled(!onlyDdc);
}

void Veltrano::OnRangeTriggerPause()
{
    // A trigger does not pause the range pane while the Pulse button is checked.
    if (ui.m_pPulseButton->isChecked())
        return;
    ui.m_pRangePauseButton->setChecked(true);
    ui.m_pRangeGraphView->SetPauseState(1);
}

void Veltrano::OnRangeChangedTriggerLevel(double level)
{
    // The level reaches the pulse window only while it is shown.
    if (m_pPulseWindow->isVisible())
        m_pPulseWindow->setTriggerLevel(level);
}

// Views, loader and device thread ----------------------------------------------------------------

void Veltrano::OnSaveArchive()
{
    // Filing the archive's signals runs as a named command.
    RunCommand("OnSaveArchive", [this] { m_pArchiveWindow->OnSignalsFiled(); });
}

void Veltrano::OnDeviceMasterMode(bool master)
{
    ui.m_pMasterButton->setChecked(master);
    ui.m_pSlaveButton->setChecked(!master);
    // Start and Stop are usable only in master mode.
    ui.m_pStartButton->setEnabled(master);
    ui.m_pStopButton->setEnabled(master);
}

bool Veltrano::IsMultiRangeShown() const
{
    // All four conditions must hold. Only then do the spectrum and waterfall buttons pick the
    // multi-range pane modes 4, 5 and 6.
    return m_pKnownFreqRangesWindow && m_pKnownFreqRangesWindow->isVisible() && g_DeviceThread.m_pMultiAdf &&
           g_DeviceThread.m_pMultiAdf->GetRangeCount() > 0;
}

void Veltrano::OnStatusMessage(QString text)
{
    m_pMessageLabel->setText(text);
}
