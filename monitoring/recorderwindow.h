#pragma once

#include <QString>
#include <QTimer>

#include <memory>

#include "dockwindow.h"
#include "utils.h"

namespace Ui
{
class CRecorderWindow;
}

// What the signal and the sound recorder share: the elapsed and length clocks, the status line, play
// and stop, and the one-second tick that counts the time, ends a finished run and stops a run whose
// disk is full. Subclasses decide what is recorded or played, through which library interface.
class CRecorderWindow : public CQDockWindow
{
    Q_OBJECT

public:
    // Free bytes under which a running recording or playback is stopped.
    static constexpr quint64 kTickFreeSpaceLimit = CUtils::kRecordingFreeSpaceFloor;

    explicit CRecorderWindow(QWidget* parent = nullptr);
    ~CRecorderWindow() override;

    // Starts recording into path; stops after stopSeconds (0 = no limit). The frequencies describe the
    // recorded band (MHz); the sound recorder ignores them. True when the recording runs; a refusal has
    // said why itself and made no file.
    virtual bool StartRecording(const QString& path, double freqBegin, double freqEnd, int stopSeconds) = 0;
    // Plays path; length is its length in seconds where the caller knows it.
    virtual void StartPlayback(const QString& path, int length) = 0;
    // Ends the run; false (and the operator told why) when the run is not this window's to end.
    virtual bool Stop() = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsBusy() = 0;
    // A recording this window started that the library ended on its own (a write failed).
    virtual bool IsRecordingLost() { return false; }
    // No playback may start now: what holds the recorder (a recording, monitoring) would be fed the
    // played file.
    virtual bool IsPlaybackRefused() const { return false; }

    // Hiding is refused while a run is on.
    void setVisible(bool visible) override;

    // "hh:mm:ss" of a second count, wrapping after a day as a clock does.
    static QString FormatClock(int seconds);

    QString GetStatus() const;
    // After a refused start: whether the window told the operator itself. A file that could not be made
    // is only shown on the status line, which the caller asking for the recording then reports.
    bool RefusalSaid() const { return m_bRefusalSaid; }
    int GetElapsed() const { return m_nElapsed; }
    bool IsTicking() const { return m_Timer.isActive(); }

public slots:
    void OnTimer();
    void OnPlayButton();
    void OnStopButton();

protected:
    // A language change translates the form and the status line again; it goes no further, so the
    // subclasses put back what they set in place of the form's texts.
    void changeEvent(QEvent* event) override;

    // The free bytes of the folder that holds path; a folder that cannot be asked has none. A bare
    // file name names no folder and is never short of space.
    static quint64 FolderFreeSpace(const QString& path);
    // Below limit: "No free disk space!", the status to match, and false.
    bool RefuseBelow(quint64 freeBytes, quint64 limit);
    // The status line shows source translated in context; it is kept untranslated so that a language
    // change can translate it again. Subclasses pass their own class name with QT_TR_NOOP texts.
    void SetStatus(const char* context, const char* source);
    // The tick and both clocks from zero, the file remembered, the window shown. Only a recording
    // fills its disk, so only a recording is watched for free space.
    void BeginRun(const QString& path, bool recording, const char* context, const char* status,
                  int lengthSeconds, bool showSlider);
    // A recording that the disk ended (full, or a write refused): stopped as Stop does, then
    // "No free disk space!" and the status to match.
    void EndFullDiskRun();

    QTimer m_Timer;
    QString m_strFile;
    int m_nStopTime = 0;
    int m_nElapsed = 0;
    int m_nLength = 0;
    // Cleared by each start, set by a refusal that showed a message.
    bool m_bRefusalSaid = false;
    // The run the tick counts writes a file.
    bool m_bRecordingRun = false;

private:
    void ShowStatus();

    std::unique_ptr<Ui::CRecorderWindow> m_ui;
    const char* m_statusContext = nullptr;
    const char* m_statusSource = nullptr;
};
