// The tool windows around the panes, created once with their connections, and the status bar.

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

#include "analysiswindow.h"
#include "archivewindow.h"
#include "ddcview.h"
#include "ddcwavwriterwindow.h"
#include "demodview.h"
#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "internalswindow.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "memorywindow.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "noisequalitywindow.h"
#include "octavefilterswindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scanerwindow.h"
#include "signalrecorderwindow.h"
#include "soundrecorderwindow.h"
#include "spectrumdialog.h"
#include "templateswindow.h"
#include "usermanualwindow.h"
#include "vectorwindow.h"
#include "veltrano.h"
#include "videowindow.h"
#include "zantigo.h"

// Builds the main window's tool windows and its status bar. CreateDockWindows makes each window
// with the main window as parent, connects its signals to the main window's handlers or straight
// to the range, band and demodulation panes, and hands some windows to the panes and the archive
// window as plain pointers. The stored state of the windows is restored only after every window
// and connection exists, so any signal a restore emits already has its receivers; then the options
// window gets its setup and several toolbar buttons are hidden. CreateStatusBar fills the status
// bar with a message label, a channel chooser bound to SetCurrentChannel, a rate label, a hidden
// spare label and a connection label.
void Veltrano::CreateDockWindows()
{
    // Created and wired in this order. Only the options window goes into a dock area; the others are
    // children of the main window that float, or sit over the panes, as their stored state says.
    m_pOptionsWindow = new COptionsWindow(this);
    // Whether the options window accepts input follows the device thread's declickerAvailable
    // signal, whose bool goes straight to setEnabled.
    connect(&g_DeviceThread, &CDeviceThread::declickerAvailable, m_pOptionsWindow, &QWidget::setEnabled);
    addDockWidget(Qt::RightDockWidgetArea, m_pOptionsWindow);
    // The main window reacts to the option pages through these handlers; the envelope settings
    // further down skip the main window and go to the panes directly.
    connect(m_pOptionsWindow, &COptionsWindow::selectionChanged, this, &Veltrano::OnOptionsSelChanged);
    connect(m_pOptionsWindow, &COptionsWindow::rangeWaterfallChanged, this,
            &Veltrano::OnRangeWaterfallButton);
    connect(m_pOptionsWindow, &COptionsWindow::rangeWaterfallBuffer, this, &Veltrano::OnRangeWaterfallBuffer);
    // The waterfallBufferEnded signal does not say which page it belongs to, so each pane gets its
    // own lambda naming the range, band or demodulation page. Passing m_pOptionsWindow as the
    // context object ties each connection to that window's lifetime.
    connect(ui.m_pRangeGraphView, &CViewBase::waterfallBufferEnded, m_pOptionsWindow,
            [this] { m_pOptionsWindow->EndWaterfallBuffer(COptionsWindow::RangePage); });
    connect(ui.m_pDdcGraphView, &CViewBase::waterfallBufferEnded, m_pOptionsWindow,
            [this] { m_pOptionsWindow->EndWaterfallBuffer(COptionsWindow::BandPage); });
    connect(ui.m_pDemodGraphView, &CViewBase::waterfallBufferEnded, m_pOptionsWindow,
            [this] { m_pOptionsWindow->EndWaterfallBuffer(COptionsWindow::DemodPage); });
    // The band and demodulation pages pair their waterfall toggle and buffer signals with their
    // own handlers, as the range page does above.
    connect(m_pOptionsWindow, &COptionsWindow::ddcWaterfallChanged, this, &Veltrano::OnDdcWaterfallButton);
    connect(m_pOptionsWindow, &COptionsWindow::ddcWaterfallBuffer, this, &Veltrano::OnDdcWaterfallBuffer);
    connect(m_pOptionsWindow, &COptionsWindow::demodWaterfallChanged, this,
            &Veltrano::OnDemodWaterfallButton);
    connect(m_pOptionsWindow, &COptionsWindow::demodWaterfallBuffer, this, &Veltrano::OnDemodWaterfallBuffer);
    // A band change on the options window is handled as a change of device bandwidth.
    connect(m_pOptionsWindow, &COptionsWindow::ddcBandChanged, this, &Veltrano::OnDeviceBandwidthChanged);
    connect(m_pOptionsWindow, &COptionsWindow::bandwidthsChanged, this, &Veltrano::OnBandwidthsChanged);
    // Each envelope signal reaches only its own pane's SetEnvelope, with no handler of the main
    // window in between.
    connect(m_pOptionsWindow, &COptionsWindow::rangeEnvelopeChanged, ui.m_pRangeGraphView,
            &CViewBase::SetEnvelope);
    connect(m_pOptionsWindow, &COptionsWindow::ddcEnvelopeChanged, ui.m_pDdcGraphView,
            &CViewBase::SetEnvelope);
    connect(m_pOptionsWindow, &COptionsWindow::demodEnvelopeChanged, ui.m_pDemodGraphView,
            &CViewBase::SetEnvelope);
    // The range pane takes the options window by direct field assignment, while the other two
    // panes use SetOptionsWindow. All three keep a pointer to the same window.
    ui.m_pRangeGraphView->m_pOptionsWindow = m_pOptionsWindow;
    ui.m_pDdcGraphView->SetOptionsWindow(m_pOptionsWindow);
    ui.m_pDemodGraphView->SetOptionsWindow(m_pOptionsWindow);

    // The archive, generator and memory windows are not docked either: the dock call the window
    // layout once had for them named no dock area, which docks nothing.
    m_pArchiveWindow = new CArchiveWindow(this);
    // visibilityChanged comes from QDockWidget, so this window reports being shown or hidden even
    // though it is not in a dock area. Most windows below follow the same pattern, each with its
    // own handler.
    connect(m_pArchiveWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnArchiveVisibilityChanged);
    // Loading an image, closing images, switching channel and jumping to a time are asked for by
    // the archive window but carried out by the main window.
    connect(m_pArchiveWindow, &CArchiveWindow::loadImage, this, &Veltrano::OnLoadImageFromArchive);
    connect(m_pArchiveWindow, &CArchiveWindow::closeImages, this, &Veltrano::OnCloseImages);
    connect(m_pArchiveWindow, &CArchiveWindow::changeChannel, this, &Veltrano::OnArchiveChangeChannel);
    connect(m_pArchiveWindow, &CArchiveWindow::gotoTime, this, &Veltrano::OnGotoTime);

    // Only the visibility of m_pPlutoTxWindow is connected here.
    m_pPlutoTxWindow = new Zantigo(this);
    connect(m_pPlutoTxWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnPlutoTxVisibilityChanged);

    m_pMemoryWindow = new CMemoryWindow(this);
    connect(m_pMemoryWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnMemoryVisibilityChanged);
    // AddEntryToArchive is overloaded. QOverload picks the version that takes an int, a QString,
    // five doubles and two ints, which matches addArchiveEntry; without it the member pointer is
    // ambiguous and the connect does not compile.
    connect(m_pMemoryWindow, &CMemoryWindow::addArchiveEntry, ui.m_pRangeGraphView,
            QOverload<int, QString, double, double, double, double, double, int, int>::of(
                &CViewBase::AddEntryToArchive));
    // Begin and end bracket a batch of entries that the memory window adds to the range pane's
    // archive.
    connect(m_pMemoryWindow, &CMemoryWindow::archiveEntriesBegin, ui.m_pRangeGraphView,
            &CViewBase::BeginArchiveEntries);
    connect(m_pMemoryWindow, &CMemoryWindow::archiveEntriesEnd, ui.m_pRangeGraphView,
            &CViewBase::EndArchiveEntries);

    // The analysis window works on the range pane's graphic looked up by the name Spec, so the
    // range pane must already exist at this point.
    m_pAnalysisWindow = new CAnalysisWindow(ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Spec")), this);
    // SetTraceWait takes two callbacks. The first passes an analysis action and a progress
    // callback, moved, to the range pane's ActOnWholeAverage, with the analysis window as their
    // owner. The second drops whatever the pane still holds waiting for that window.
    m_pAnalysisWindow->SetTraceWait(
        [this](CAnalysisWindow::AnalyzeAction analyze, CAnalysisWindow::FillProgress progress) {
            ui.m_pRangeGraphView->ActOnWholeAverage(m_pAnalysisWindow, std::move(analyze),
                                                    std::move(progress));
        },
        [this] { ui.m_pRangeGraphView->DropWaitingActions(m_pAnalysisWindow); });
    // A change of threshold visibility, a frequency chosen in the results and a finished analysis
    // each go to their own main-window handler.
    connect(m_pAnalysisWindow, &CAnalysisWindow::thresholdVisibilityChanged, this,
            &Veltrano::OnAnalysisThresholdVisibilityChanged);
    connect(m_pAnalysisWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnAnalysisVisibilityChanged);
    connect(m_pAnalysisWindow, &CAnalysisWindow::freqChange, this, &Veltrano::OnAnalysisFreqChanged);
    connect(m_pAnalysisWindow, &CAnalysisWindow::analysisFinished, this, &Veltrano::OnAnalysisFinished);
    // Results of a sweep laid out otherwise name other frequencies: the list ends with the markers, as at
    // a channel switch.
    connect(ui.m_pRangeGraphView, &CRangeView::sweepLayoutChanged, m_pAnalysisWindow,
            &CAnalysisWindow::ClearResults);
    // The analysis window's results reach the range pane's archive the same way the memory
    // window's do, with the same overload and the same begin and end bracket.
    connect(m_pAnalysisWindow, &CAnalysisWindow::addArchiveEntry, ui.m_pRangeGraphView,
            QOverload<int, QString, double, double, double, double, double, int, int>::of(
                &CViewBase::AddEntryToArchive));
    connect(m_pAnalysisWindow, &CAnalysisWindow::archiveEntriesBegin, ui.m_pRangeGraphView,
            &CViewBase::BeginArchiveEntries);
    connect(m_pAnalysisWindow, &CAnalysisWindow::archiveEntriesEnd, ui.m_pRangeGraphView,
            &CViewBase::EndArchiveEntries);

    // Half the sample rate of the current channel spans the spectrum the GSM analysis sees.
    m_pGsmAnalysisWindow = new CGsmAnalysisWindow(g_DeviceThread.GetSampleRate(-1) * 0.5 / 1000000.0, this);
    // The span given to the GSM window is in MHz: a sample rate of 20,000,000 gives 20e6 × 0.5 /
    // 1e6 = 10. Its visibility and the DDC frequency it picks go to the main window.
    connect(m_pGsmAnalysisWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnGsmAnalysisVisibilityChanged);
    connect(m_pGsmAnalysisWindow, &CGsmAnalysisWindow::ddcFreqChanged, this,
            &Veltrano::OnGsmAnalysisFreqChanged);

    // The scanner window reports visibility, frequency and model changes to main-window handlers.
    m_pScanerWindow = new CScanerWindow(this);
    connect(m_pScanerWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnScanerVisibilityChanged);
    connect(m_pScanerWindow, &CScanerWindow::freqChanged, this, &Veltrano::OnScanerFreqChanged);
    connect(m_pScanerWindow, &CScanerWindow::modelChanged, this, &Veltrano::OnScanerModelChanged);

    // The visibility of the spectrum dialog is handled by OnLMX_VisibilityChanged.
    m_pSpectrumDialog = new CSpectrumDialog(this);
    connect(m_pSpectrumDialog, &QDockWidget::visibilityChanged, this, &Veltrano::OnLMX_VisibilityChanged);

    m_pMonitoring2Window = new CMonitoring2Window(this);
    // The monitoring window gets a callback instead of a value, so each time it needs the range it
    // calls MonitoredWindow() and sees the current window.
    m_pMonitoring2Window->SetRangeSource([this] { return MonitoredWindow(); });
    // HandMonitoringTheWindow is connected to three events: a change of sweep layout, a replaced
    // sweep and a change in the GSM run state. Each of them hands the monitoring task a window.
    connect(ui.m_pRangeGraphView, &CRangeView::sweepLayoutChanged, this, &Veltrano::HandMonitoringTheWindow);
    // The task reads the sweep its first step took: one that stopped and runs again over the same window
    // (the sweep switched off and on, the pulse search's window closed) is a new one it has to be handed.
    connect(ui.m_pRangeGraphView, &CRangeView::sweepReplaced, this, &Veltrano::HandMonitoringTheWindow);
    // The GSM analysis parks the synthesizer and gives it back: the task of the sweep before reads
    // neither the captures nor the sweep after them, and a new one watches from there.
    connect(m_pGsmAnalysisWindow, &CGsmAnalysisWindow::runningChanged, this,
            &Veltrano::HandMonitoringTheWindow);
    // What the range pane was asked for in the parked seconds waits for a sweep the Stop replaces.
    connect(m_pGsmAnalysisWindow, &CGsmAnalysisWindow::runningChanged, this,
            [this](bool running)
            {
                // Only a stop drops the waiting actions. This lambda is connected after the
                // HandMonitoringTheWindow connection on the same signal, so on a stop Qt runs the
                // hand-off first and the drop second.
                if (!running)
                    ui.m_pRangeGraphView->DropWaitingActionsAtGsmStop();
            });
    // The monitoring window's visibility goes to its own handler.
    connect(m_pMonitoring2Window, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnMonitoring2VisibilityChanged);
    // Events the log files in the archive reach the archive file as the views' entries do.
    connect(m_pMonitoring2Window->LogWindow(), &CMonitoringLogWindow::saveArchive, this,
            &Veltrano::OnSaveArchive);

    // The archive window already exists, so its groupsChanged can refresh the template groups
    // here. An activated template goes straight to the range pane.
    m_pTemplatesWindow = new CTemplatesWindow(this);
    connect(m_pTemplatesWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnTemplatesVisibilityChanged);
    connect(m_pArchiveWindow, &CArchiveWindow::groupsChanged, m_pTemplatesWindow,
            &CTemplatesWindow::OnRefreshGroups);
    connect(m_pTemplatesWindow, &CTemplatesWindow::templateActivated, ui.m_pRangeGraphView,
            &CRangeView::SetTemplateActivated);

    // The pulse window's visibility goes to its own handler.
    m_pPulseWindow = new CPulseWindow(this);
    connect(m_pPulseWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnPulseVisibilityChanged);
    // A GSM run going when the pulse search takes the input ends first, as hiding its window ends it: the
    // search then keeps the sweep off, and gives it back at its close.
    connect(m_pPulseWindow, &CPulseWindow::takingInput, m_pGsmAnalysisWindow,
            &CGsmAnalysisWindow::StopAnalysis);
    // Pulse detection start and stop, trigger settings, pulse viewing and saving go to main-window
    // handlers. tuneChanged shares OnChangeDdcFreq, and clkDivCntChanged shares its handler with
    // the internals window below.
    connect(m_pPulseWindow, &CPulseWindow::started, this, &Veltrano::OnPulseDetectStarted);
    connect(m_pPulseWindow, &CPulseWindow::stopped, this, &Veltrano::OnPulseDetectStopped);
    connect(m_pPulseWindow, &CPulseWindow::clkDivCntChanged, this, &Veltrano::OnClkDivCntChanged);
    connect(m_pPulseWindow, &CPulseWindow::enableTrigger, this, &Veltrano::OnPulseEnableTrigger);
    connect(m_pPulseWindow, &CPulseWindow::triggerLevelChanged, this, &Veltrano::OnPulseTriggerLevelChanged);
    connect(m_pPulseWindow, &CPulseWindow::viewPulse, this, &Veltrano::OnPulseViewPulse);
    connect(m_pPulseWindow, &CPulseWindow::closeViewPulse, this, &Veltrano::OnPulseCloseViewPulse);
    connect(m_pPulseWindow, &CPulseWindow::savePulse, this, &Veltrano::OnPulseSavePulse);
    connect(m_pPulseWindow, &CPulseWindow::tuneChanged, this, &Veltrano::OnChangeDdcFreq);
    // Pulses the log files in the archive reach the archive file as the views' entries do.
    connect(m_pPulseWindow->LogWindow(), &CPulseLogWindow::saveArchive, this, &Veltrano::OnSaveArchive);

    // The known-ranges window reports visibility and the selection of several ranges at once.
    m_pKnownFreqRangesWindow = new CKnownFreqRangesWindow(this);
    connect(m_pKnownFreqRangesWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnKnownFreqRangesVisibilityChanged);
    connect(m_pKnownFreqRangesWindow, &CKnownFreqRangesWindow::multipleFreqRangesSelected, this,
            &Veltrano::OnKnownMultipleFreqRangesSelected);

    // The second known-ranges window has only its visibility connected.
    m_pKnownFreqRanges2Window = new CKnownFreqRanges2Window(this);
    connect(m_pKnownFreqRanges2Window, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnKnownFreqRanges2VisibilityChanged);

    // Starts and stops of signal playback go to the main window.
    m_pSignalRecorderWindow = new CSignalRecorderWindow(this);
    connect(m_pSignalRecorderWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnSignalRecorderVisibilityChanged);
    connect(m_pSignalRecorderWindow, &CSignalRecorderWindow::playbackStarted, this,
            &Veltrano::OnSignalPlaybackStarted);
    connect(m_pSignalRecorderWindow, &CSignalRecorderWindow::playbackStopped, this,
            &Veltrano::OnSignalPlaybackStopped);
    // When the monitoring window takes the recorder, EndPlaybackForMonitoring ends playback in the
    // signal recorder window.
    connect(m_pMonitoring2Window, &CMonitoring2Window::takingRecorder, m_pSignalRecorderWindow,
            &CSignalRecorderWindow::EndPlaybackForMonitoring);
    // The archive window and all three panes get the same signal recorder window by field
    // assignment. The same four holders get the sound recorder below.
    m_pArchiveWindow->m_pSignalRecorderWindow = m_pSignalRecorderWindow;
    ui.m_pRangeGraphView->m_pSignalRecorderWindow = m_pSignalRecorderWindow;
    ui.m_pDdcGraphView->m_pSignalRecorderWindow = m_pSignalRecorderWindow;
    ui.m_pDemodGraphView->m_pSignalRecorderWindow = m_pSignalRecorderWindow;

    // Starts and stops of sound recording go to the main window.
    m_pSoundRecorderWindow = new CSoundRecorderWindow(this);
    connect(m_pSoundRecorderWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnSoundRecorderVisibilityChanged);
    connect(m_pSoundRecorderWindow, &CSoundRecorderWindow::recordingStarted, this,
            &Veltrano::OnSoundRecordingStarted);
    connect(m_pSoundRecorderWindow, &CSoundRecorderWindow::recordingStopped, this,
            &Veltrano::OnSoundRecordingStopped);
    m_pArchiveWindow->m_pSoundRecorderWindow = m_pSoundRecorderWindow;
    ui.m_pRangeGraphView->m_pSoundRecorderWindow = m_pSoundRecorderWindow;
    ui.m_pDdcGraphView->m_pSoundRecorderWindow = m_pSoundRecorderWindow;
    ui.m_pDemodGraphView->m_pSoundRecorderWindow = m_pSoundRecorderWindow;

    // The noise quality window has no signals connected; only the range pane gets a pointer to it.
    m_pNoiseQualityWindow = new CNoiseQualityWindow(this);
    ui.m_pRangeGraphView->m_pNoiseQualityWindow = m_pNoiseQualityWindow;

    // One class is used twice. The two instances are told apart by their translated title and by
    // the second argument, and each has its own visibility handler.
    m_pRangeOctaveFiltersWindow =
        new COctaveFiltersWindow(tr("Full Range Octave Filters"), QStringLiteral("OctaveFilters1"), this);
    connect(m_pRangeOctaveFiltersWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnRangeOctaveFiltersVisibilityChanged);

    m_pDemodOctaveFiltersWindow =
        new COctaveFiltersWindow(tr("Demodulation Octave Filters"), QStringLiteral("OctaveFilters2"), this);
    connect(m_pDemodOctaveFiltersWindow, &QDockWidget::visibilityChanged, this,
            &Veltrano::OnDemodOctaveFiltersVisibilityChanged);

    // The user manual window has no connections; only its state is restored below.
    m_pUserManualWindow = new CUserManualWindow(this);

    m_pVectorWindow = new CVectorWindow(this);
    connect(m_pVectorWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnVectorVisibilityChanged);

    m_pVideoWindow = new CVideoWindow(this);
    connect(m_pVideoWindow, &QDockWidget::visibilityChanged, this, &Veltrano::OnVideoVisibilityChanged);

    // The DDC wav writer window has no connections here.
    m_pDdcWavWriterWindow = new CDdcWavWriterWindow(this);

    m_pInternalsWindow = new CInternalsWindow(this);
    // Either the internals window or the pulse window can change the clock divider count through
    // the same handler. The other two signals show or hide the range oscilloscope button and set
    // FFT correction on the DDC pane directly.
    connect(m_pInternalsWindow, &CInternalsWindow::clkDivCntChanged, this, &Veltrano::OnClkDivCntChanged);
    connect(m_pInternalsWindow, &CInternalsWindow::showOscButton, ui.m_pRangeOscButton, &QWidget::setVisible);
    connect(m_pInternalsWindow, &CInternalsWindow::useDdcFftCorr, ui.m_pDdcGraphView, &CDdcView::SetFftCorr);

    // Every window and connection exists before the restores start, so a visibilityChanged emitted
    // while restoring reaches its handler. ApplyRestoredChoices runs only after all of these
    // restores.
    m_pArchiveWindow->RestoreState();
    m_pPlutoTxWindow->RestoreState();
    m_pMemoryWindow->RestoreState();
    m_pOptionsWindow->RestoreState();
    m_pAnalysisWindow->RestoreState();
    m_pGsmAnalysisWindow->RestoreState();
    m_pScanerWindow->RestoreState();
    m_pSpectrumDialog->RestoreState();
    m_pMonitoring2Window->RestoreState();
    m_pTemplatesWindow->RestoreState();
    m_pPulseWindow->RestoreState();
    m_pKnownFreqRangesWindow->RestoreState();
    m_pKnownFreqRanges2Window->RestoreState();
    m_pUserManualWindow->RestoreState();
    m_pSignalRecorderWindow->RestoreState();
    m_pSoundRecorderWindow->RestoreState();
    m_pRangeOctaveFiltersWindow->RestoreState();
    m_pDemodOctaveFiltersWindow->RestoreState();
    m_pVectorWindow->RestoreState();
    m_pVideoWindow->RestoreState();
    m_pNoiseQualityWindow->RestoreState();
    m_pDdcWavWriterWindow->RestoreState();
    m_pVideoWindow->RestoreState();

    // The probe identification is not asked of the front-end unit in this program.
    if (g_DeviceThread.m_pKelthar)
        g_DeviceThread.m_pKelthar->SetIgnoreProbeIdent(true);

    // SetupOptionsWindow(0, 1) runs only when the second known-ranges button is unchecked; when
    // the button is checked, the options window keeps the setup it has.
    if (!ui.m_pKnownRanges2Button->isChecked())
    {
        ui.m_pKnownRanges2Button->setChecked(false);
        m_pOptionsWindow->SetupOptionsWindow(0, 1);
    }
    // The restored choices are applied in both cases, after SetupOptionsWindow when that ran.
    m_pOptionsWindow->ApplyRestoredChoices();

    // Only these toolbar buttons are hidden. The windows created above stay created and connected.
    ui.m_pMemoryButton->hide();
    ui.m_pMonitoringButton->hide();
    ui.m_pPulseButton->hide();
    ui.m_pPlutoTxButton->hide();
    ui.m_pBrisolaButton->hide();
    ui.m_pKnownRangesButton->hide();
}

// channelType is taken as an index into the channel list and becomes the chooser's first
// selection.
void Veltrano::CreateStatusBar(int channelType)
{
    QStatusBar* bar = ui.m_pStatusBar;

    m_pMessageLabel = new QLabel(tr("Ready"), bar);
    // The message label has stretch 1, so it takes the spare width; the widgets after it have
    // stretch 0 and keep their size, in the order they are added.
    bar->addWidget(m_pMessageLabel, 1);

    m_pChannelCombo = new QComboBox(bar);
    // There is one item per channel, in channel order, so a chooser index equals the index given
    // to GetChannel and SetCurrentChannel. A null channel still gets an empty item to keep that
    // match.
    const int count = g_DeviceThread.GetChannelCount();
    for (int i = 0; i < count; ++i)
    {
        IChannel* channel = g_DeviceThread.GetChannel(i);
        // GetName returns a wide string, which fromStdWString converts.
        m_pChannelCombo->addItem(channel ? QString::fromStdWString(channel->GetName()) : QString());
    }
    m_pChannelCombo->setCurrentIndex(channelType);
    m_pChannelCombo->setMinimumWidth(300);
    // The style sheet removes the chooser's border.
    m_pChannelCombo->setStyleSheet(QStringLiteral("QComboBox { border: 0px }"));
    // activated fires only on a user's choice, not on setCurrentIndex, so the selection set above
    // does not call SetCurrentChannel. QOverload<int> picks the int version of the signal.
    connect(m_pChannelCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { SetCurrentChannel(index); });
    bar->addWidget(m_pChannelCombo, 0);

    // The rate label starts at "0 B/s" and is right-aligned, so a longer text grows to the left.
    m_pRateLabel = new QLabel(tr("0 B/s"), bar);
    m_pRateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_pRateLabel, 0);

    // The spare label starts empty and hidden but already holds its slot between the rate and
    // status labels.
    m_pSpareLabel = new QLabel(bar);
    m_pSpareLabel->hide();
    bar->addWidget(m_pSpareLabel, 0);

    // The status label comes last and starts with "No connection".
    m_pStatusLabel = new QLabel(tr("No connection"), bar);
    bar->addWidget(m_pStatusLabel, 0);
}
