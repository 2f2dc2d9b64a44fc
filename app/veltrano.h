#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "deviceloopwatch.h"
#include "ianalysis.h"
#include "ui_veltrano.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QComboBox;

class COptionsWindow;
class CArchiveWindow;
class Zantigo;
class CMemoryWindow;
class CSpectrumDialog;
class CAnalysisWindow;
class CGsmAnalysisWindow;
class CScanerWindow;
class CInternalsWindow;
class CUserManualWindow;
class CVectorWindow;
class CVideoWindow;
class CNoiseQualityWindow;
class CMonitoring2Window;
class CTemplatesWindow;
class CPulseWindow;
class CKnownFreqRangesWindow;
class CKnownFreqRanges2Window;
class CSignalRecorderWindow;
class CSoundRecorderWindow;
class COctaveFiltersWindow;
class CDdcWavWriterWindow;
class CDebugWindow;
class CNoConnectionWindow;
class CProgressDialog;
class CRecorderLoaderThread;
class CViewBase;
class ISoundEngine;
class QPushButton;

// The program's one main window: three signal panes (full range, DDC band, demodulation) with their
// button rows, the tool windows around them, the menus and the status bar. It polls the device thread
// every 10 ms for new data, watches the connection once two seconds after each start of its
// connection timer, and switches between online and demo mode from the File menu.
//
// One class over several sources: construction, timers and the demo switch in veltrano.cpp; window
// state, title, language, key sequences and close in veltranostate.cpp; the tool windows and the
// status bar in veltranodocks.cpp; channel switching in veltranochannel.cpp; the range pane, tool and
// menu commands in veltranocommands.cpp; the DDC and demodulation panes in veltranopanes.cpp; the
// tool windows' reports in veltranoreports.cpp; analysis, archive images and loaded recordings in
// veltranoanalysis.cpp; the data tick in veltranodata.cpp.
class Veltrano : public QMainWindow
{
    Q_OBJECT

public:
    // The three panes of the main window; the same words name their settings sections.
    enum PanesEnum
    {
        RangePane = 0,
        DdcPane = 1,
        DemodPane = 2
    };

    Veltrano(int channelType, QString startWindow, QWidget* parent = nullptr,
             Qt::WindowFlags flags = Qt::WindowFlags());
    ~Veltrano() override;

    Veltrano(const Veltrano&) = delete;
    Veltrano& operator=(const Veltrano&) = delete;

    // The window rectangle kept in the settings section "mainWindow2" between runs: its four edges and
    // their sum. Restoring applies it to `window`; a set whose sum does not match gives the fixed
    // rectangle (30, 50)-(2100, 1300). An all-zero set (nothing stored yet) is not applied, so a first
    // start keeps the window state restored from "MainWindow" instead of a one-pixel window.
    static void RestoreGeometry(QWidget* window);
    static void StoreGeometry(const QWidget* window);

    // The title: application name, version, and " - DEMO mode" while the device is in demo mode.
    static QString WindowTitle(bool demoMode);
    // The recording time that `freeBytes` allow the range waterfall buffer, which grows by
    // bytesPerSecond and stops at the disk's floor of free space, and the same for the folder of a
    // buffer path ("n/a" for a path without a folder).
    static QString FormatRecordingTime(quint64 freeBytes, quint64 bytesPerSecond);
    static QString RecordingTimeText(const QString& bufferPath, quint64 bytesPerSecond);

    void RestoreWindowState();
    void SaveWindowState();
    // Saves the settings document at close; a failure is shown with a retry, or the close goes on.
    void SaveSettings();
    void ResetPaneSizes();
    void UpdateWindowTitle();
    // The device loop was found dead: it is started again after the watch's delay, and the operator
    // is told at the first death of a run (CDeviceLoopWatch). Nothing more while a restart is pending.
    void RestartDeviceThread();
    void ConnectPaneButtons();
    void CreateDockWindows();
    void CreateStatusBar(int channelType);
    void RestorePaneStates();
    void ApplyDemodSettings();
    void ShowFreqInRange(double freqMHz);

    // State the tests and the tool windows look at.
    int GetEnlargedPane() const { return m_nEnlargedPane; }
    int GetServiceMode() const { return m_nServiceMode; }
    bool IsKeepWaiting() const { return m_bKeepWaiting; }
    const QTimer& ConnectionTimer() const { return m_ConnectionTimer; }
    const QTimer& RateTimer() const { return m_ConnectionTimer2; }
    const QTimer& CountersTimer() const { return m_CountersTimer; }
    const QTimer& LoopRestartTimer() const { return m_LoopRestartTimer; }
    const QTimer& DataTimer() const { return m_DataTimer; }
    QLabel* StatusLabel() const { return m_pStatusLabel; }
    QLabel* RateLabel() const { return m_pRateLabel; }
    QLabel* MessageLabel() const { return m_pMessageLabel; }
    QComboBox* ChannelCombo() const { return m_pChannelCombo; }
    CDebugWindow* DebugWindow() const { return m_pDebugWindow; }
    CNoConnectionWindow* NoConnectionWindow() const { return m_pNoConnectionWindow; }
    CUserManualWindow* UserManualWindow() const { return m_pUserManualWindow; }

public slots:
    void SetCurrentChannel(int type, double ddcFreq = 0.0, bool init = true);
    // An archive entry's input, and its frequency (MHz, as the panes showed it when it was filed; 0.0:
    // none) to tune to.
    void OnArchiveChangeChannel(int type, double shownMHz, bool init);

    // Timers.
    void OnConnectionTimer();
    void OnConnectionTimer2();
    void OnCountersTimer();
    void OnDeviceDataArrived();
    void SendDataToGraph(PanesEnum pane);
    void ApplySpectrumDialogRange(bool secondBand);
    // The options window's converter band, chosen or left: the sweep moves to the band's window (or
    // back to the radio input's) in the same step that set the offset.
    void OnConverterBandChanged(int window);

    // Menus.
    void OnFileDemoModeMenu();
    void OnFileLoadParamMenu();
    void OnFileSaveParamMenu();
    void OnFileDefParamMenu();
    void OnViewLanguageEnglishMenu();
    void OnViewLanguageRussianMenu();
    void OnToolsPreferencesMenu();
    void OnHelpManualMenu();
    void OnHelpAboutMenu();

    // Range pane.
    void OnRangePauseButton();
    void OnRangeStepButton();
    void OnRangeOptionsButton();
    void OnRangeSpectrumButton();
    void OnRangeWaterfallButton();
    void OnRangeOscButton();
    void OnRangeResetButton();
    void OnRangeZeroButton();
    void OnRangeAutoFitButton();
    void OnRange1Button();
    void OnRange2Button();
    void OnRange3Button();
    void OnLMX_Button();
    void OnLMX_Button_2();
    void OnRangeSoundStatusChanged();
    void OnRemoteButton(bool on);
    void OnChannelChanged();
    void OnMasterButton();
    void OnSlaveButton();
    void OnStartButton();
    void OnStopButton();

    // DDC pane.
    void OnDdcPauseButton();
    void OnDdcStepButton();
    void OnDdcOptionsButton();
    void OnDdcSpectrumButton();
    void OnDdcWaterfallButton();
    void OnDdcOscButton();
    void OnDdcVectorButton();
    void OnDdcResetButton();
    void OnDdcZeroButton();
    void OnDdcAutoFitButton();
    void OnDdcWavWriteButton();
    void OnDdcWriteWavButton();
    void OnDeviceBandwidthChanged(int index);
    void OnBandwidthsChanged();

    // Demodulation pane.
    void OnDemodPauseButton();
    void OnDemodStepButton();
    void OnDemodOptionsButton();
    void OnDemodSpectrumButton();
    void OnDemodWaterfallButton();
    void OnDemodOscButton();
    void OnDemodResetButton();
    void OnDemodZeroButton();
    void OnDemodAutoFitButton();
    void OnDeviceDemodChanged();
    void OnDemodAudioDeviceChanged();
    void OnDemodSoundStatusChanged();
    void OnOnlyDdcChanged();
    void OnDemodVideoButton(bool on);

    // Tool-window buttons.
    void OnArchiveButton();
    void OnAnalysisButton();
    void OnMonitoringButton();
    void OnMonitoring2Button(int restart = 0);
    void OnTemplatesButton();
    void OnPulseButton();
    void OnMemoryButton();
    void OnPlutoTxButton();
    void OnQuorrinButton();
    void OnBrisolaButton();
    void OnGsmAnalysisButton();
    void OnRangesButton();
    void OnRanges2Button();
    void OnScanerButton();

    // Views.
    void OnChangeDdcFreq(double freqMHz);
    void OnRangeChangedTriggerLevel(double level);
    void OnSaveArchive();
    void OnRangeTriggerPause();
    void OnDdcTriggerPause();
    void OnDemodTriggerPause();
    void OnPressCornerRange();
    void OnPressCornerDdc();
    void OnPressCornerDemod();

    // Shell windows, loader and device thread.
    void OnSwitchToDemo();
    void OnKeepWaiting();
    void OnProgress(int percent);
    void OnDataLoaded(double freq, int bandwidth, double start, double stop);
    void OnDeviceMasterMode(bool master);
    void OnStatusMessage(QString text);

    // Tool-window reports.
    void OnOptionsSelChanged(int page);
    void OnRangeWaterfallBuffer(bool on, const QString& path);
    void OnDdcWaterfallBuffer(bool on, const QString& path);
    void OnDemodWaterfallBuffer(bool on, const QString& path);
    void OnArchiveVisibilityChanged(bool visible);
    void OnLoadImageFromArchive(QString name);
    void OnCloseImages();
    void OnGotoTime(int type, time_t time, double freq, const QString& file);
    void OnPlutoTxVisibilityChanged(bool visible);
    void OnMemoryVisibilityChanged(bool visible);
    void OnAnalysisThresholdVisibilityChanged(bool visible);
    void OnAnalysisVisibilityChanged(bool visible);
    void OnAnalysisFreqChanged(double freqMHz, double widthMHz);
    void OnAnalysisFinished(const std::vector<ANALYSIS_RESULT_ITEM>& results);
    void OnGsmAnalysisVisibilityChanged(bool visible);
    void OnGsmAnalysisFreqChanged(double freqMHz);
    void OnScanerVisibilityChanged(bool visible);
    void OnScanerFreqChanged(double freqMHz, int mode);
    void OnScanerModelChanged();
    void OnLMX_VisibilityChanged(bool visible);
    void OnMonitoring2VisibilityChanged(bool visible);
    void OnMonitoringVisibilityChanged(bool visible);
    void OnTemplatesVisibilityChanged(bool visible);
    void OnPulseVisibilityChanged(bool visible);
    void OnPulseDetectStarted();
    void OnPulseDetectStopped();
    void OnClkDivCntChanged(int value);
    void OnPulseEnableTrigger(bool on);
    void OnPulseTriggerLevelChanged(double level);
    void OnPulseViewPulse(const std::vector<double>& samples);
    void OnPulseCloseViewPulse();
    void OnPulseSavePulse(const QString& file);
    void OnKnownFreqRangesVisibilityChanged(bool visible);
    void OnKnownMultipleFreqRangesSelected(const QVector<int>& indices);
    void OnKnownFreqRanges2VisibilityChanged(bool visible);
    void OnSignalRecorderVisibilityChanged(bool visible);
    void OnSignalPlaybackStarted(double freq, int bandwidth, double start, double stop);
    void OnSignalPlaybackStopped();
    void OnSoundRecorderVisibilityChanged(bool visible);
    void OnSoundRecordingStarted();
    void OnSoundRecordingStopped();
    void OnRangeOctaveFiltersVisibilityChanged(bool visible);
    void OnDemodOctaveFiltersVisibilityChanged(bool visible);
    void OnVectorVisibilityChanged(bool visible);
    void OnVideoVisibilityChanged(bool visible);
    void OnColorsChanged();
    void OnRecorderEnableDdcTuning(bool enable);
    void OnMonitoringAdfRangeChanged(double startMHz, double stopMHz);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The known ranges' multi-range sweep ends (their window hidden, or no range ticked): the
    // synthesizer sweeps the window the range pane shows again, as any sweep move does.
    void LeaveMultipleRanges();
    // The receiver to `freqHz` on band `index`, the sweep moved first over the frequency it takes: at
    // every block the device thread raises a receiver below the sweep to the sweep's start, and would
    // raise a tune taken before the sweep followed it to the start of the sweep it is leaving.
    void TuneTo(double freqHz, int index);
    // A frequency outside the sweep moves the sweep over it, at its width and inside the channel.
    void SweepOver(double freqMHz);
    // What follows every tune: the stored frequency, the sweep over it and the DDC and demodulator axes.
    void FollowTune(double freqMHz);
    // What follows a tune that must leave the sweep where it is (a running monitoring task's): the
    // stored frequency and the DDC and demodulator axes.
    void ShowTune(double freqMHz);
    // The device moves the receiver itself: a sweep that starts above the tuning raises the tuning to
    // the sweep's start when the device next takes the sweep (a zoom, a converter band, a sweep switched
    // back on). The tune label reads the receiver; here, on the counters tick, the stored frequency and
    // the DDC and demodulator axes follow it, so that all of them name one frequency.
    void FollowDeviceTune();
    // A converter band chosen, changed or left, `window` the spectrum dialog's window it sweeps (0:
    // none): the radio input's window and tune are kept aside at the first band and given back when
    // the last is left, and the range and band waterfalls start anew, their rows having been taken
    // through another offset.
    void FollowConverter(int window);
    void KeepInputAside();
    // The input set up again under a converter band (a channel switch, "Default Parameters"): the window
    // and tune it restored are the ones to give back, and the band's window is swept again in place of
    // the restored one, which the offset would otherwise label as the converter's.
    void KeepRestoredInputAside();
    void GiveInputBack();
    // Under a converter band: the tune kept aside, not the converter's followed meanwhile, stored as the
    // input's, before the input is left, set up again or the program ends.
    void StoreInputAsideTune();
    // Lets the band be chosen again once no band image holds it, and applies the band in force.
    void ReleaseImageBand();
    // Runs a command's body. A library exception must not end the program: the operator gets
    // "Unexpected error occurred!" with the command's name, and the command stops where it was.
    template <typename Body>
    void RunCommand(const char* name, Body&& body)
    {
        try
        {
            body();
        }
        catch (const std::exception& error)
        {
            ReportCommandError(name, error);
        }
    }
    void ReportCommandError(const char* name, const std::exception& error);
    // The twenty steps of a channel switch, for a type the library has a channel for.
    void SwitchChannel(int type, double ddcFreq, bool init);
    // The receiver of the input `type` tuned to a shown frequency, refused with a message when the
    // input cannot be tuned there under the converter band in force.
    void GoToShownFreq(int type, double shownMHz, bool init);
    // A freshly started demo shows its signal at once: the range pane's level window is fitted to
    // the first demo sweep, once per start of demo mode.
    void StartDemoLevelFit();
    void FitDemoLevels();
    // The same for a replay in demo mode: fitted once to the replay's first sweep.
    void FitReplayLevels();
    // Tunes to a recording's frequency and band and shows its range in the range view; `clamp` first
    // fits the range to the synthesizer's limits.
    void ShowRecordedRange(double tuneHz, int bandwidthIndex, double start, double stop, bool clamp);
    // The index of the narrowest DDC band whose name still reads at least widthMHz × 1000.
    int PickBandwidth(double widthMHz);
    // The start-up tool window named on the command line.
    void OpenStartWindow(const QString& name);
    // Flips a tool window's visibility; true when it is shown afterwards.
    bool ToggleWindow(QWidget* window);
    // Unchecks the only-DDC button and applies it: the full-range sweep runs again.
    void SwitchOnlyDdcOff();
    // The bandwidth combo's band, applied only when it is not the band in force: reopening the sound
    // output at the band's rate would end a sound playback going on.
    void ApplyBandIfChanged();
    // Opens the sound output at rate (0: the band is too fast to sound) and tells the sound recorder
    // window, whose run a new rate ends as Stop does, rather than as a lost recording.
    void OpenSoundOutput(ISoundEngine* sound, int device, int rate);
    // Service sequence: one key of it; true when the whole sequence has just been typed.
    bool MatchServiceKey(const QString& text);
    void ShowServiceWidgets();
    // Debug sequence: one key press of it.
    void MatchDebugKey(int key);
    void UpdateRecordingTimeText();
    // The range pane's band buttons (0..2) and the spectrum dialog's converter bands (0, 1).
    void SetRangeBand(int band);
    void ToggleLmxBand(int band);
    // The range spectrum's threshold line shows while the analysis or the monitoring window does.
    void UpdateThresholdLine();
    // The known-ranges window shows several ranges side by side.
    bool IsMultiRangeShown() const;
    // The range pane buttons' work: the multi-range panes or the single-range ones. An archive image
    // is shown in a single-range pane, which alone takes one.
    void ShowRangeSpectrum(bool multi);
    void ShowRangeWaterfall(bool multi);
    void ShowSingleRangeSpectrum() { ShowRangeSpectrum(false); }
    void ShowSingleRangeWaterfall() { ShowRangeWaterfall(false); }
    // Mode switches of the DDC and demodulation panes: 0 spectrum, 1 waterfall, 2 oscillogram, and
    // 3 I/Q vector for the DDC pane (the "GraphMode" values).
    void SetDdcPaneMode(QPushButton* pressed, int graphMode);
    void SetDemodPaneMode(QPushButton* pressed, int graphMode);
    static void RestartWaterfall(CViewBase* view);
    // Monitoring of the range the first painter of the range view shows, with only-DDC off.
    void StartMonitoringForVisibleRange();
    // The one range monitoring watches: the window the range pane sweeps now (the first known range's
    // over known ranges), MHz as the synthesizer sweeps it, also while the pane is paused.
    std::pair<double, double> MonitoredWindow();
    // The range pane's sweep moved (a zoom, a converter band chosen or left, a task's range): a shown
    // monitoring window takes the new window at once, before any sweep of it reaches the task before.
    void HandMonitoringTheWindow();
    void HideNoConnectionWindow();

protected:
    // The form: a window derived for a test may put a watching view in place of a pane's view.
    Ui::VeltranoClass ui;

private:
    QTimer m_ConnectionTimer;
    QTimer m_ConnectionTimer2;
    QTimer m_CountersTimer;
    QTimer m_DataTimer;
    // Starts a dead device loop again once its delay has passed.
    QTimer m_LoopRestartTimer;
    CDeviceLoopWatch m_LoopWatch;
    QElapsedTimer m_LoopClock;

    QLabel* m_pMessageLabel = nullptr;
    QComboBox* m_pChannelCombo = nullptr;
    QLabel* m_pRateLabel = nullptr;
    QLabel* m_pSpareLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;

    CNoConnectionWindow* m_pNoConnectionWindow = nullptr;
    CRecorderLoaderThread* m_pRecorderLoaderThread = nullptr;
    CProgressDialog* m_pProgressDialog = nullptr;

    QString m_strServiceKeys;
    int m_nServiceKeyPos = 0;
    int m_nServiceMode = 0;
    bool m_bOnlyDdcBeforeVideo = false;
    // The GSM window asked for its band's tune while the pulse search held the input.
    bool m_bGsmBandDue = false;
    bool m_bKeepWaiting = false;
    bool m_bFitDemoLevels = false;
    bool m_bFitReplayLevels = false;
    // The multi-range pane mode the range view showed before an archive image took a single-range
    // pane in its place; closing the images shows it again. -1: none.
    int m_nRangeModeBeforeImage = -1;
    // The converter band and offset of the last converter sweep applied (-1 and NaN before the first).
    int m_nAppliedLmxBand = -1;
    double m_dAppliedFreqOffset = std::numeric_limits<double>::quiet_NaN();
    // The radio input's window and tune (MHz) while a converter band is chosen; none without a band.
    struct SInputAside
    {
        double from = 0.0;
        double to = 0.0;
        double tuneMHz = 0.0;
    };
    std::optional<SInputAside> m_InputAside;
    // The converter offset the waterfalls' rows are being taken through, MHz (0: none).
    double m_dRowsFreqOffset = 0.0;
    // The tuning the stored frequency and the DDC and demodulator axes were last set for, MHz; NaN
    // before the first.
    double m_dShownTuneMHz = std::numeric_limits<double>::quiet_NaN();
    // A monitoring task switched the device to another input than the one shown, which is then
    // tuned again from the settings when it comes back.
    bool m_bInputLent = false;
    int m_nEnlargedPane = 0;
    // Device thread's byte count at the last rate tick: the rate is the growth since then.
    quint32 m_nLastReceivedBytes = 0;
    // The band last applied: the channel type it was taken in, its index and its sample rate (Hz).
    struct SBandInForce
    {
        int channelType = -1;
        int index = -1;
        double rateHz = 0.0;
    } m_BandInForce;

    COptionsWindow* m_pOptionsWindow = nullptr;
    CArchiveWindow* m_pArchiveWindow = nullptr;
    Zantigo* m_pPlutoTxWindow = nullptr;
    CMemoryWindow* m_pMemoryWindow = nullptr;
    CSpectrumDialog* m_pSpectrumDialog = nullptr;
    CAnalysisWindow* m_pAnalysisWindow = nullptr;
    CGsmAnalysisWindow* m_pGsmAnalysisWindow = nullptr;
    CScanerWindow* m_pScanerWindow = nullptr;
    CInternalsWindow* m_pInternalsWindow = nullptr;
    CUserManualWindow* m_pUserManualWindow = nullptr;
    CVectorWindow* m_pVectorWindow = nullptr;
    CVideoWindow* m_pVideoWindow = nullptr;
    CNoiseQualityWindow* m_pNoiseQualityWindow = nullptr;
    CMonitoring2Window* m_pMonitoring2Window = nullptr;
    CTemplatesWindow* m_pTemplatesWindow = nullptr;
    CPulseWindow* m_pPulseWindow = nullptr;
    CKnownFreqRangesWindow* m_pKnownFreqRangesWindow = nullptr;
    CKnownFreqRanges2Window* m_pKnownFreqRanges2Window = nullptr;
    CSignalRecorderWindow* m_pSignalRecorderWindow = nullptr;
    CSoundRecorderWindow* m_pSoundRecorderWindow = nullptr;
    COctaveFiltersWindow* m_pRangeOctaveFiltersWindow = nullptr;
    COctaveFiltersWindow* m_pDemodOctaveFiltersWindow = nullptr;
    CDdcWavWriterWindow* m_pDdcWavWriterWindow = nullptr;

    CDebugWindow* m_pDebugWindow = nullptr;
};
