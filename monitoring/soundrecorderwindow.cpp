#include "soundrecorderwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include "devicethread.h"
#include "globals.h"
#include "prompt.h"

namespace
{
const char* const kContext = "CSoundRecorderWindow";
}  // namespace

CSoundRecorderWindow::CSoundRecorderWindow(QWidget* parent, ISoundEngine* engine)
    : CRecorderWindow(parent),
      m_pEngine(engine ? engine : g_DeviceThread.m_pSoundEngine),
      m_PlayThread(m_pEngine)
{
    setWindowTitle(tr("Sound Recording"));
}

CSoundRecorderWindow::~CSoundRecorderWindow()
{
    m_PlayThread.End();
}

void CSoundRecorderWindow::changeEvent(QEvent* event)
{
    CRecorderWindow::changeEvent(event);
    // The shared form's caption would otherwise come back after a language change.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Sound Recording"));
}

bool CSoundRecorderWindow::StartRecording(const QString& path, double /*freqBegin*/, double /*freqEnd*/,
                                          int stopSeconds)
{
    m_bRefusalSaid = false;
    EndRunTheEngineEnded();
    // The engine records or plays one file at a time: a playback or a recording going on is left as it
    // is, its clock included, and nothing is written to the path. A band too fast for the output gives
    // no rate to record at.
    if (IsBusy() || !m_bBandPlayable)
    {
        m_bRefusalSaid = true;
        Prompt().Warning(this, QCoreApplication::applicationName(),
                         tr("The sound recording was not started!"));
        return false;
    }
    if (!RefuseBelow(FolderFreeSpace(path), kRefuseFreeSpace))
        return false;
    emit recordingStarted();
    m_nStopTime = stopSeconds;
    m_nElapsed = 0;
    m_nLength = 0;
    if (m_pEngine)
        m_pEngine->StartRecording(path.toStdWString());
    // An engine that raises its recording flag whether or not its file could be made is asked for the
    // file as well; the main window's reaction is undone when there is no recording.
    const bool created = m_pEngine && m_pEngine->IsRecording() && QFileInfo(path).isFile();
    if (!created)
    {
        if (m_pEngine)
            m_pEngine->StopRecording();
        SetStatus(kContext, QT_TR_NOOP("Could not create file"));
        emit recordingStopped();
        return false;
    }
    m_run = Run::Recording;
    BeginRun(path, true, kContext, QT_TR_NOOP("Recording sound"), 0, false);
    return true;
}

void CSoundRecorderWindow::StartPlayback(const QString& path, int /*length*/)
{
    EndRunTheEngineEnded();
    // The engine records or plays one file at a time: the recording goes on untouched.
    if (m_run == Run::Recording || (m_pEngine && m_pEngine->IsRecording()))
    {
        Prompt().Warning(this, QCoreApplication::applicationName(), tr("Unable to play back file!"));
        return;
    }
    // A playback going on ends as Stop ends it: its loop leaves the engine, and the output goes back to
    // the rate in force, which the new playback then keeps for its own end.
    if (m_run == Run::Playing || (m_pEngine && m_pEngine->IsPlaying()))
        OnStopButton();
    m_nStopTime = 0;
    m_nElapsed = 0;
    if (!m_pEngine || !m_pEngine->OpenPlayback(path.toStdWString()))
    {
        SetStatus(kContext, QT_TR_NOOP("Could not open recording"));
        return;
    }
    m_nLength = m_pEngine->GetPlaybackLength();
    m_run = Run::Playing;
    m_PlayThread.Begin();
    BeginRun(path, false, kContext, QT_TR_NOOP("Playing recording"), m_nLength, false);
}

bool CSoundRecorderWindow::Stop()
{
    // A recording that the engine ended (a new rate) is the window's to end: the main window hears of it.
    const bool wasRecording = m_run == Run::Recording || (m_pEngine && m_pEngine->IsRecording());
    m_run = Run::Idle;
    m_bEndedByBand = false;
    if (m_pEngine)
    {
        m_pEngine->StopRecording();
        // The play thread leaves the engine before the file is closed under it.
        m_PlayThread.End();
        m_pEngine->StopPlayback();
    }
    if (wasRecording)
        emit recordingStopped();
    return true;
}

bool CSoundRecorderWindow::EngineEndedTheRun()
{
    if (!m_pEngine)
        return m_run != Run::Idle;
    return (m_run == Run::Recording && !m_pEngine->IsRecording()) ||
           (m_run == Run::Playing && !m_pEngine->IsPlaying());
}

void CSoundRecorderWindow::EndRunTheEngineEnded()
{
    // A recording cut by a failed write is said before anything new starts.
    if (IsRecordingLost())
        EndFullDiskRun();
    else if (EngineEndedTheRun())
        OnStopButton();
}

bool CSoundRecorderWindow::IsRecordingLost()
{
    return m_run == Run::Recording && !m_bEndedByBand && m_pEngine && !m_pEngine->IsRecording();
}

void CSoundRecorderWindow::SetSoundBand(bool playable, bool runEnded)
{
    m_bBandPlayable = playable;
    if (runEnded && EngineEndedTheRun())
        m_bEndedByBand = true;
}

bool CSoundRecorderWindow::IsFinished()
{
    if (!m_pEngine)
        return true;
    // Opening the output at a new rate ends the engine's recording or playback; the tick ends the
    // window's run as Stop does.
    if (EngineEndedTheRun())
        return true;
    if (m_run == Run::Recording)
        return m_nStopTime > 0 && m_nElapsed == m_nStopTime;
    if (m_run != Run::Playing)
        return false;
    // The loop hands the last blocks to the output seconds before they have sounded, so a file of a
    // second or more plays for its length. A shorter one has length 0 and ends with its loop.
    return m_nLength > 0 ? m_nElapsed >= m_nLength : !m_PlayThread.isRunning();
}

bool CSoundRecorderWindow::IsBusy()
{
    return m_pEngine && (m_pEngine->IsRecording() || m_pEngine->IsPlaying());
}
