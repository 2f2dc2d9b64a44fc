#include "veltrano.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>

#include <algorithm>
#include <exception>
#include <utility>

#include "ddcview.h"
#include "debugwindow.h"
#include "demodview.h"
#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "imultiadf4350.h"
#include "imultigraphic.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "noconnectionwindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "progressdialog.h"
#include "prompt.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "recorderloaderthread.h"
#include "splashwindow.h"
#include "utils.h"
#include "waterfallgraphic.h"

namespace
{
constexpr int kConnectionCheckMs = 2000;
constexpr int kRateMs = 2000;
constexpr int kCountersMs = 100;
constexpr int kDataTickMs = 10;
}  // namespace

Veltrano::Veltrano(int channelType, QString startWindow, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      m_pNoConnectionWindow(new CNoConnectionWindow),
      m_pRecorderLoaderThread(new CRecorderLoaderThread),
      m_pProgressDialog(new CProgressDialog(nullptr)),
      m_strServiceKeys(QStringLiteral("574"))
{
    // Seen while the rest is built: the library may take seconds to look for its devices.
    auto* splash = new CSplashWindow(this);
    splash->setWindowTitle(QCoreApplication::applicationName() + QLatin1Char(' ') +
                           QCoreApplication::applicationVersion());
    splash->showNormal();
    splash->repaint();

    setAttribute(Qt::WA_AlwaysShowToolTips);

    g_Parameters.Load();
    // A type the library has no channel for (an input this device lacks) is refused: the program
    // then starts on type 0, before anything of the window is built on the type.
    if (!g_DeviceThread.SetChannelType(channelType) && channelType != 0)
    {
        qDebug() << "Starting on channel type 0";
        g_DeviceThread.SetChannelType(0);
    }
    channelType = g_DeviceThread.GetChannelType();

    ui.setupUi(this);
    CreateDockWindows();

    connect(ui.m_pFileLoadParamAction, &QAction::triggered, this, &Veltrano::OnFileLoadParamMenu);
    connect(ui.m_pFileSaveParamAction, &QAction::triggered, this, &Veltrano::OnFileSaveParamMenu);
    connect(ui.m_pFileDefParamAction, &QAction::triggered, this, &Veltrano::OnFileDefParamMenu);
    connect(ui.m_pFileDemoModeAction, &QAction::triggered, this, &Veltrano::OnFileDemoModeMenu);
    connect(ui.m_pFileExitAction, &QAction::triggered, this, &Veltrano::close);
    connect(ui.m_pViewLanguageEnglishAction, &QAction::triggered, this, &Veltrano::OnViewLanguageEnglishMenu);
    connect(ui.m_pViewLanguageRussianAction, &QAction::triggered, this, &Veltrano::OnViewLanguageRussianMenu);
    connect(ui.m_pToolsPreferencesAction, &QAction::triggered, this, &Veltrano::OnToolsPreferencesMenu);
    connect(ui.m_pHelpManualAction, &QAction::triggered, this, &Veltrano::OnHelpManualMenu);
    connect(ui.m_pHelpAboutAction, &QAction::triggered, this, &Veltrano::OnHelpAboutMenu);

    ConnectPaneButtons();

    RestoreWindowState();
    CreateStatusBar(channelType);

    connect(&m_CountersTimer, &QTimer::timeout, this, &Veltrano::OnCountersTimer);
    m_LoopRestartTimer.setSingleShot(true);
    connect(&m_LoopRestartTimer, &QTimer::timeout, this,
            [this]
            {
                // A loop stopped and started on purpose meanwhile is left as it is.
                if (g_DeviceThread.isRunning())
                    return;
                g_DeviceThread.Start();
                m_LoopWatch.Started(m_LoopClock.elapsed());
            });
    m_LoopClock.start();
    connect(&m_ConnectionTimer, &QTimer::timeout, this, &Veltrano::OnConnectionTimer);
    connect(&m_ConnectionTimer2, &QTimer::timeout, this, &Veltrano::OnConnectionTimer2);
    connect(&m_DataTimer, &QTimer::timeout, this, &Veltrano::OnDeviceDataArrived);

    connect(ui.m_pRangeGraphView, &CViewBase::changeDdcFreq, this, &Veltrano::OnChangeDdcFreq);
    connect(ui.m_pDdcGraphView, &CViewBase::changeDdcFreq, this, &Veltrano::OnChangeDdcFreq);
    connect(ui.m_pRangeGraphView, &CViewBase::changedTriggerLevel, this,
            &Veltrano::OnRangeChangedTriggerLevel);
    connect(ui.m_pRangeGraphView, &CViewBase::saveArchive, this, &Veltrano::OnSaveArchive);
    connect(ui.m_pDdcGraphView, &CViewBase::saveArchive, this, &Veltrano::OnSaveArchive);
    connect(ui.m_pDemodGraphView, &CViewBase::saveArchive, this, &Veltrano::OnSaveArchive);
    connect(ui.m_pRangeGraphView, &CViewBase::pause, this, &Veltrano::OnRangeTriggerPause);
    connect(ui.m_pDdcGraphView, &CViewBase::pause, this, &Veltrano::OnDdcTriggerPause);
    connect(ui.m_pDemodGraphView, &CViewBase::pause, this, &Veltrano::OnDemodTriggerPause);
    connect(ui.m_pRangeGraphView, &CViewBase::pressCorner, this, &Veltrano::OnPressCornerRange);
    connect(ui.m_pDdcGraphView, &CViewBase::pressCorner, this, &Veltrano::OnPressCornerDdc);
    connect(ui.m_pDemodGraphView, &CViewBase::pressCorner, this, &Veltrano::OnPressCornerDemod);

    connect(m_pNoConnectionWindow, &CNoConnectionWindow::switchToDemo, this, &Veltrano::OnSwitchToDemo);
    connect(m_pNoConnectionWindow, &CNoConnectionWindow::keepWaiting, this, &Veltrano::OnKeepWaiting);
    connect(m_pRecorderLoaderThread, &CRecorderLoaderThread::progress, this, &Veltrano::OnProgress);
    connect(m_pRecorderLoaderThread, &CRecorderLoaderThread::dataLoaded, this, &Veltrano::OnDataLoaded);
    // The loader never touches a view from its own thread: what it reads reaches the range view
    // through the event queue.
    connect(m_pRecorderLoaderThread, &CRecorderLoaderThread::spectrumLoaded, ui.m_pRangeGraphView,
            &CRangeView::SetSpectrumData);
    // After the view took the sweep: the level window is fitted to what it shows.
    connect(m_pRecorderLoaderThread, &CRecorderLoaderThread::spectrumLoaded, this,
            [this] { FitReplayLevels(); });
    connect(m_pRecorderLoaderThread, &CRecorderLoaderThread::waterfallLineLoaded, ui.m_pRangeGraphView,
            &CRangeView::AddWaterfallLineAt);

    m_pStatusLabel->setText(tr("Connecting"));
    connect(&g_DeviceThread, &CDeviceThread::masterMode, this, &Veltrano::OnDeviceMasterMode);

    SetCurrentChannel(channelType, 0.0, true);
    // A GSM window restored open tuned its band before the channel set-up tuned the stored frequency:
    // it measures the band it shows only when it tunes last.
    if (m_pGsmAnalysisWindow && !m_pGsmAnalysisWindow->isHidden())
        m_pGsmAnalysisWindow->ApplyBand();

    // A converter band moves the sweep in the call that chooses it. One in force before this window
    // listened (its offset already set) takes its window now, over the input's window just restored,
    // and before the device loop takes a block under it.
    connect(m_pOptionsWindow, &COptionsWindow::converterBandChanged, this, &Veltrano::OnConverterBandChanged);
    if (g_FreqOffset.load() > 0.0)
        OnConverterBandChanged(m_pOptionsWindow->ConverterWindow());

    g_DeviceThread.Start();
    m_LoopWatch.Started(m_LoopClock.elapsed());

    m_CountersTimer.start(kCountersMs);
    m_ConnectionTimer.start(kConnectionCheckMs);
    m_ConnectionTimer2.start(kRateMs);
    m_DataTimer.start(kDataTickMs);

    splash->hide();

    OpenStartWindow(startWindow);

    // Nothing in the window shows the band buttons again; their slots stay connected.
    ui.m_pRange1Button->hide();
    ui.m_pRange2Button->hide();
    ui.m_pRange3Button->hide();

    m_pDebugWindow = new CDebugWindow(nullptr);
    delete splash;
}

Veltrano::~Veltrano()
{
    // The base destructor hides the children, and a dock shown until then reports that to slots of
    // this window, which by then is no longer one: nothing may reach them from here on.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    m_DataTimer.stop();
    m_LoopRestartTimer.stop();
    m_CountersTimer.stop();
    m_ConnectionTimer2.stop();
    m_ConnectionTimer.stop();
    delete m_pDebugWindow;
    delete m_pProgressDialog;
    delete m_pRecorderLoaderThread;
    delete m_pNoConnectionWindow;
}

void Veltrano::OpenStartWindow(const QString& name)
{
    if (name == QLatin1String("Archive"))
        OnArchiveButton();
    else if (name == QLatin1String("Analysis"))
        OnAnalysisButton();
    else if (name == QLatin1String("Templates"))
        OnTemplatesButton();
    else if (name == QLatin1String("Pulse"))
        OnPulseButton();
    else if (name == QLatin1String("Monitoring"))
        Prompt().Critical(this, QCoreApplication::applicationName(), tr("DO NOT WORK in this version!!!"));
}

bool Veltrano::ToggleWindow(QWidget* window)
{
    if (!window)
        return false;
    window->setVisible(!window->isVisible());
    return window->isVisible();
}

void Veltrano::ReportCommandError(const char* name, const std::exception& error)
{
    qDebug() << name << error.what();
    Prompt().Critical(this, QCoreApplication::applicationName(),
                      tr("Unexpected error occurred!") + QStringLiteral(" (%1)").arg(QLatin1String(name)));
}

void Veltrano::StartDemoLevelFit()
{
    m_bFitDemoLevels = true;
}

void Veltrano::FitDemoLevels()
{
    if (!m_bFitDemoLevels || !g_DeviceThread.IsDemoMode())
        return;
    // Waits for a sweep that reached the spectrum pane: a paused pane has none to fit to.
    auto* spec = dynamic_cast<ISimpleGraphic*>(ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Spec")));
    const std::vector<double>* shown = spec ? spec->GetData(1) : nullptr;
    if (!shown || shown->empty())
        return;
    ui.m_pRangeGraphView->FitLevelToNoise();
    m_bFitDemoLevels = false;
}

void Veltrano::FitReplayLevels()
{
    if (!m_bFitReplayLevels || !g_DeviceThread.IsDemoMode())
        return;
    m_bFitReplayLevels = false;
    ui.m_pRangeGraphView->FitLevelToNoise();
}

void Veltrano::SwitchOnlyDdcOff()
{
    ui.m_pOnlyDdcButton->setChecked(false);
    OnOnlyDdcChanged();
}

void Veltrano::OnConnectionTimer()
{
    try
    {
        // The range panes follow the synthesizer's sweep unless they hold or combine data: the one
        // window of the spectrum and the waterfall becomes the sweep's.
        IAdf4350* adf = g_DeviceThread.m_pAdf;
        IGraphic* spec = ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Spec"));
        if (adf && adf->IsEnabled() && spec && spec->GetDataOperation() == 0)
        {
            const double start = adf->GetStartFreq();
            const double stop = adf->GetStopFreq();
            if (start != stop)
                ui.m_pRangeGraphView->ShowFrequencyWindow(start, stop, false);
        }

        UpdateRecordingTimeText();
        m_ConnectionTimer.stop();

        if (!g_DeviceThread.isRunning())
            RestartDeviceThread();

        QString status;
        if (g_DeviceThread.IsOnline())
        {
            HideNoConnectionWindow();
            status = tr("Online mode");
            ui.m_pRangeSoundButton->setEnabled(true);
            ui.m_pDemodSoundButton->setEnabled(true);
        }
        else
        {
            status = tr("Connecting");
        }

        if (m_pMonitoring2Window->isVisible())
            StartMonitoringForVisibleRange();

        if (m_pStatusLabel->text() != status)
            m_pStatusLabel->setText(status);
        UpdateWindowTitle();
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(
            nullptr, QCoreApplication::applicationName(),
            tr("Unexpected reinitialization error occurred! ") + QString::fromLocal8Bit(error.what()));
        m_ConnectionTimer.stop();
    }
}

void Veltrano::RestartDeviceThread()
{
    // The ticks go on finding the loop dead until its restart: one death, one restart. The restart is
    // set before the message, so acquisition resumes while the operator leaves the box open, and the
    // ticks meanwhile (the box runs its own event loop) raise no second one.
    if (m_LoopRestartTimer.isActive())
        return;
    bool report = false;
    m_LoopRestartTimer.start(static_cast<int>(m_LoopWatch.Died(m_LoopClock.elapsed(), &report)));
    if (report)
        Prompt().Critical(nullptr, QCoreApplication::applicationName(), tr("Device exchange thread died!"));
}

QString Veltrano::FormatRecordingTime(quint64 freeBytes, quint64 bytesPerSecond)
{
    const quint64 floor = WaterfallPage::kFreeSpaceFloor;
    const quint64 room = freeBytes > floor ? freeBytes - floor : 0;
    // Whole days are counted, not shown as a day of the month: 0 bytes read "0 days 00:00:00".
    return CUtils::FormatCountedDays(tr("'Recording time available: 'd 'days' hh:mm:ss"),
                                     room / std::max<quint64>(1, bytesPerSecond));
}

QString Veltrano::RecordingTimeText(const QString& bufferPath, quint64 bytesPerSecond)
{
    // The options dock keeps the range buffer path in the platform's own form.
    const QString path = QDir::fromNativeSeparators(bufferPath);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return tr("Recording time available: n/a");
    return FormatRecordingTime(CUtils::GetDiskFreeSpace(path.left(slash + 1)), bytesPerSecond);
}

void Veltrano::UpdateRecordingTimeText()
{
    // The buffer's records hold the range spectrum's points: the waterfall's own count once lines
    // came, else the library's transform size.
    int points = 0;
    if (auto* waterfall =
            dynamic_cast<CQWaterfallGraphic*>(ui.m_pRangeGraphView->GetGraphic(QStringLiteral("Waterfall"))))
        points = waterfall->LivePage().count;
    if (points <= 0 && g_DeviceThread.m_pKelthar)
        points = g_DeviceThread.m_pKelthar->GetRangeFftSize();
    m_pOptionsWindow->SetRangeWaterfallTimeText(
        RecordingTimeText(m_pOptionsWindow->GetRangeWaterfallBufferPath(),
                          static_cast<quint64>(CQWaterfallGraphicBase::BufferBytesPerSecond(points))));
}

std::pair<double, double> Veltrano::MonitoredWindow()
{
    CRangeView* range = ui.m_pRangeGraphView;
    IGraphic* first = range->GetGraphicAt(0);
    // Over the single range the frequency window swept, whichever pane shows it (the oscillogram's
    // axis is time); over known ranges the first range's while they are swept. Their pane still shows
    // them for a moment once their sweep has ended, when the single window is swept again: a task over
    // their pane's window would then sweep its whole span.
    IMultiAdf4350* multi = g_DeviceThread.m_pMultiAdf;
    if (first != nullptr && dynamic_cast<IMultiGraphic*>(first) != nullptr && multi != nullptr &&
        multi->IsEnabled())
        return {first->GetXFrom(), first->GetXTo()};
    // The synthesizer's window is the one swept, whether or not it sweeps now: a command moves it
    // before the pane's axis follows (a tune outside the window sweeps around the tune first), and the
    // task handed the window at the move must be that sweep's, not the one the axis still names.
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    if (adf != nullptr && CRangeView::SweepsInputShown())
    {
        // The pair is read whole: the device thread clamps it.
        double start = 0.0;
        double stop = 0.0;
        adf->GetScanRange(&start, &stop);
        if (start < stop)
            return {start, stop};
    }
    return range->GetFrequencyWindow();
}

void Veltrano::StartMonitoringForVisibleRange()
{
    // While pulses are searched the synthesizer stands on the search's frequency and the range pane
    // shows its oscillogram: there is no sweep to watch, and the sweep is not switched back on.
    if (!ui.m_pRangeGraphView->GetGraphicAt(0) || (m_pPulseWindow && m_pPulseWindow->isVisible()))
        return;
    const auto [from, to] = MonitoredWindow();
    m_pMonitoring2Window->StartForRange(from, to);
    SwitchOnlyDdcOff();
}

void Veltrano::HandMonitoringTheWindow()
{
    if (!m_pMonitoring2Window || !m_pMonitoring2Window->isVisible() || !ui.m_pRangeGraphView->GetGraphicAt(0))
        return;
    RunCommand("HandMonitoringTheWindow",
               [this]
               {
                   const auto [from, to] = MonitoredWindow();
                   m_pMonitoring2Window->StartForRange(from, to);
               });
}

void Veltrano::OnConnectionTimer2()
{
    // The device thread only adds to its count; the rate is what it added since the last tick.
    // Counted modulo 2^32 so that a wrap of the count costs nothing.
    const auto received = static_cast<quint32>(g_DeviceThread.GetReceivedBytes());
    const quint32 bytes = received - m_nLastReceivedBytes;
    m_nLastReceivedBytes = received;
    m_pRateLabel->setText(
        tr("%1 MB/s").arg(static_cast<double>(bytes) / 2000000.0, 0, 'f', 2, QLatin1Char(' ')));
}

void Veltrano::OnFileDemoModeMenu()
{
    const QString title = QCoreApplication::applicationName();
    if (!g_DeviceThread.IsDemoMode())
    {
        if (Prompt().Question(this, title, tr("Do you want to switch to DEMO mode?")) == QMessageBox::Yes)
        {
            m_ConnectionTimer.stop();
            m_ConnectionTimer2.stop();
            g_DeviceThread.SetDemoMode(true);
            ui.m_pRangeGraphView->DropWaitingActions();
            ui.m_pFileDemoModeAction->setChecked(true);
            m_pStatusLabel->setText(tr("DEMO mode"));
            ui.m_pRangeSoundButton->setEnabled(false);
            StartDemoLevelFit();
        }
        else
        {
            ui.m_pFileDemoModeAction->setChecked(false);
        }
    }
    else
    {
        if (Prompt().Question(this, title, tr("Do you want to switch to online mode?")) == QMessageBox::Yes)
        {
            m_ConnectionTimer.start(kConnectionCheckMs);
            m_ConnectionTimer2.start(kRateMs);
            g_DeviceThread.SetDemoMode(false);
            // What waited for the demo's next trace is not for the device's first.
            ui.m_pRangeGraphView->DropWaitingActions();
            ui.m_pFileDemoModeAction->setChecked(false);
            m_pStatusLabel->setText(tr("Online mode"));
            ui.m_pRangeSoundButton->setEnabled(true);
            ui.m_pDemodSoundButton->setEnabled(true);
        }
        else
        {
            ui.m_pFileDemoModeAction->setChecked(true);
        }
    }
    UpdateWindowTitle();
}

void Veltrano::OnSwitchToDemo()
{
    m_ConnectionTimer.stop();
    g_DeviceThread.SetDemoMode(true);
    ui.m_pRangeGraphView->DropWaitingActions();
    m_pStatusLabel->setText(tr("DEMO mode"));
    ui.m_pFileDemoModeAction->setChecked(true);
    ui.m_pRangeSoundButton->setEnabled(false);
    // The loop still runs and builds the control block itself: the rebuild is asked of it.
    if (g_DeviceThread.m_pControlBits)
        g_DeviceThread.RequestFirLoad(false, nullptr, nullptr);
    StartDemoLevelFit();
    UpdateWindowTitle();
}

void Veltrano::OnKeepWaiting()
{
    m_bKeepWaiting = true;
}
