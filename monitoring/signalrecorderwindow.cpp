#include "signalrecorderwindow.h"

#include <QCoreApplication>
#include <QDateTime>

#include "devicethread.h"
#include "globals.h"
#include "imonitoring.h"
#include "prompt.h"

namespace
{
const char* const kContext = "CSignalRecorderWindow";

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
}  // namespace

CSignalRecorderWindow::CSignalRecorderWindow(QWidget* parent, ISignalRecorder* recorder,
                                             IMonitoring* monitoring)
    : CRecorderWindow(parent),
      m_pRecorder(recorder ? recorder : g_DeviceThread.m_pRecorder),
      m_pMonitoring(monitoring ? monitoring : g_DeviceThread.m_pMonitoring)
{
}

CSignalRecorderWindow::~CSignalRecorderWindow() = default;

bool CSignalRecorderWindow::StartRecording(const QString& path, double freqBegin, double freqEnd,
                                           int stopSeconds)
{
    m_bRefusalSaid = false;
    // A recording of the window's that a failed write ended is over, not a second one: it is told and
    // ended as the tick would, before anything new starts.
    if (IsRecordingLost())
        EndFullDiskRun();
    // The recorder serves one recording at a time: the one running (this window's or monitoring's)
    // goes on, its clock included, and nothing is written to the path.
    if (m_bRecording || (m_pRecorder && m_pRecorder->IsRecording()))
    {
        m_bRefusalSaid = true;
        Prompt().Warning(this, QCoreApplication::applicationName(),
                         tr("The signal recording was not started!"));
        return false;
    }
    const quint64 freeBytes = FolderFreeSpace(path);
    if (!RefuseBelow(freeBytes, kRefuseFreeSpace))
        return false;
    if (freeBytes < kWarnFreeSpace)
        Prompt().Warning(this, QCoreApplication::applicationName(), tr("Free disk space is too low!"));
    // A playback of the window's own ends as Stop ends it: the recording takes the recorder, and the
    // played file is not left standing for a run that is over.
    if (m_bPlaying)
    {
        m_Timer.stop();
        Stop();
    }
    m_nStopTime = stopSeconds;
    m_nElapsed = 0;
    m_nLength = 0;
    // A file the library refuses to create (a folder of that name, no write permission) must not look
    // like a running recording that writes nothing.
    if (!m_pRecorder || !m_pRecorder->StartRecording(path.toStdWString(), NowMs(), freqBegin, freqEnd, false))
    {
        SetStatus(kContext, QT_TR_NOOP("Could not create file"));
        return false;
    }
    m_bRecording = true;
    BeginRun(path, true, kContext, QT_TR_NOOP("Recording signal"), 0, false);
    return true;
}

bool CSignalRecorderWindow::IsPlaybackRefused() const
{
    return (m_pRecorder && m_pRecorder->IsRecording()) || (m_pMonitoring && m_pMonitoring->IsRunning());
}

void CSignalRecorderWindow::StartPlayback(const QString& path, int length)
{
    // Monitoring reads every spectrum the device thread brings: a played file would be watched as
    // live signal and its events stamped with the present time.
    if (m_pMonitoring && m_pMonitoring->IsRunning())
    {
        SayRefused();
        return;
    }
    m_nElapsed = 0;
    m_nLength = length;
    if (!m_pRecorder || !m_pRecorder->OpenRecording(path.toStdWString(), NowMs(), false))
    {
        if (m_pRecorder && m_pRecorder->IsRecording())
        {
            SayRefused();
            return;
        }
        SetStatus(kContext, QT_TR_NOOP("Could not open file"));
        return;
    }
    m_bPlaying = true;
    BeginRun(path, false, kContext, QT_TR_NOOP("Playing"), length, true);
    emit playbackStarted(m_pRecorder->GetTuneFreq(), m_pRecorder->GetBandwidthIndex(),
                         m_pRecorder->GetFreqBegin(), m_pRecorder->GetFreqEnd());
}

bool CSignalRecorderWindow::Stop()
{
    // The window's own playback ends here, also when monitoring's start has already taken the
    // recorder from it; a recording that runs meanwhile (monitoring's) is left alone.
    if (m_bPlaying)
    {
        m_bPlaying = false;
        if (m_pRecorder && m_pRecorder->IsPlaying())
            m_pRecorder->StopPlayback();
        emit playbackStopped();
        return true;
    }
    // A recording the library ended after a failed write still gets its final duration here.
    if (m_bRecording)
    {
        if (m_pRecorder)
            m_pRecorder->StopRecording(NowMs());
        m_bRecording = false;
        // The play button then replays the new file with its recorded length.
        m_nLength = m_nElapsed;
        return true;
    }
    // No run of the window's own: monitoring's recording is not the window's to end.
    if (m_pRecorder && m_pRecorder->IsRecording())
    {
        SayRefused();
        return false;
    }
    if (m_pRecorder && m_pRecorder->IsPlaying())
        m_pRecorder->StopPlayback();
    emit playbackStopped();
    return true;
}

void CSignalRecorderWindow::EndPlaybackForMonitoring()
{
    if (m_bPlaying)
        OnStopButton();
}

void CSignalRecorderWindow::SayRefused()
{
    Prompt().Warning(this, QCoreApplication::applicationName(), tr("Unable to play back file!"));
}

bool CSignalRecorderWindow::IsFinished()
{
    if (m_bRecording)
        return m_nStopTime > 0 && m_nElapsed == m_nStopTime;
    // A playback that monitoring's start took the recorder from is over.
    if (m_bPlaying && m_pRecorder && !m_pRecorder->IsPlaying())
        return true;
    // A playback of unknown length (0) runs until Stop.
    return m_nElapsed == m_nLength;
}

bool CSignalRecorderWindow::IsBusy()
{
    return m_pRecorder && (m_pRecorder->IsPlaying() || (m_bRecording && m_pRecorder->IsRecording()));
}

bool CSignalRecorderWindow::IsRecordingLost()
{
    return m_bRecording && m_pRecorder && !m_pRecorder->IsRecording();
}
