#pragma once

#include "recorderwindow.h"

class IMonitoring;
class ISignalRecorder;

// Records the device stream of a band into a recording file, and plays one back: while it plays, the
// device thread takes its blocks from the file instead of the device.
class CSignalRecorderWindow : public CRecorderWindow
{
    Q_OBJECT

public:
    // Free bytes under which a recording is refused, and under which it starts with a warning.
    static constexpr quint64 kRefuseFreeSpace = 1000000;
    static constexpr quint64 kWarnFreeSpace = 1000000000;

    // `recorder` and `monitoring` are the device thread's when null.
    explicit CSignalRecorderWindow(QWidget* parent = nullptr, ISignalRecorder* recorder = nullptr,
                                   IMonitoring* monitoring = nullptr);
    ~CSignalRecorderWindow() override;

    bool StartRecording(const QString& path, double freqBegin, double freqEnd, int stopSeconds) override;
    void StartPlayback(const QString& path, int length) override;
    bool Stop() override;
    bool IsFinished() override;
    bool IsBusy() override;
    bool IsRecordingLost() override;
    bool IsPlaybackRefused() const override;

public slots:
    // Monitoring is about to take the recorder: the window's playback ends as its Stop ends it.
    void EndPlaybackForMonitoring();

signals:
    void playbackStarted(double tuneFreq, int bandwidthIndex, double freqBegin, double freqEnd);
    void playbackStopped();

private:
    // A recording that another part of the program runs (monitoring's) is not this window's to end or
    // to replay over: the library refuses, and the operator is told.
    void SayRefused();

    ISignalRecorder* m_pRecorder;
    IMonitoring* m_pMonitoring;
    // This window started the recording that runs; set until Stop, even when the library ended it first.
    bool m_bRecording = false;
    // This window started the playback that runs; set until Stop, even when monitoring ended it first.
    bool m_bPlaying = false;
};
