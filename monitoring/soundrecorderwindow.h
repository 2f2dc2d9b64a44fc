#pragma once

#include "playfilethread.h"
#include "recorderwindow.h"

class ISoundEngine;

// Records the demodulated sound into a WAV file and plays one back on the sound output.
class CSoundRecorderWindow : public CRecorderWindow
{
    Q_OBJECT

public:
    static constexpr quint64 kRefuseFreeSpace = 10000;

    // `engine` is the device thread's sound engine when null.
    explicit CSoundRecorderWindow(QWidget* parent = nullptr, ISoundEngine* engine = nullptr);
    ~CSoundRecorderWindow() override;

    bool StartRecording(const QString& path, double freqBegin, double freqEnd, int stopSeconds) override;
    void StartPlayback(const QString& path, int length) override;
    bool Stop() override;
    bool IsFinished() override;
    bool IsBusy() override;
    bool IsRecordingLost() override;

    // The main window opened the sound output for the band in force. playable: the output takes the
    // band's rate (a recording asked under one it cannot take is refused); runEnded: that opening ended
    // the engine's run, which is then a band change and no lost recording.
    void SetSoundBand(bool playable, bool runEnded);

    // The loop that hands the file being played to the output; it ends at the end of the file or at
    // Stop, which waits for it.
    CPlayFileThread& PlayThread() { return m_PlayThread; }

signals:
    // Emitted before the engine starts, so the main window's reaction comes first.
    void recordingStarted();
    void recordingStopped();

protected:
    void changeEvent(QEvent* event) override;

private:
    // What the window started, which the engine may end on its own (a new rate).
    enum class Run
    {
        Idle,
        Recording,
        Playing
    };
    bool EngineEndedTheRun();
    // A run the engine ended ends in the window as Stop ends it, before anything new starts.
    void EndRunTheEngineEnded();

    ISoundEngine* m_pEngine;
    CPlayFileThread m_PlayThread;
    Run m_run = Run::Idle;
    bool m_bBandPlayable = true;
    // The engine ended the window's run because the band changed, not because a write failed.
    bool m_bEndedByBand = false;
};
