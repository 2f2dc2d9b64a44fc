// The signal recorder serves one run at a time: the signal recorder window's playback and recording
// beside monitoring's recording, on the library's own recorder and monitoring, with real recording
// files in a temporary folder and the window's tick driven through its slot.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <vector>

#include "devicethread.h"
#include "filesizelimit.h"
#include "globals.h"
#include "ikelthar.h"
#include "imonitoring.h"
#include "isignalrecorder.h"
#include "monitoring2window.h"
#include "monitoringtaskdialog.h"
#include "monitoringwindow.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "signalrecorderwindow.h"
#include "ui_monitoringwindow.h"
#include "utils.h"
#include "veltrano.h"

namespace
{
const QString kUnableToPlay = QStringLiteral("Unable to play back file!");

// Every volume has room for as long as it lives.
struct SRoomyVolume
{
    SRoomyVolume()
    {
        CUtils::SetDiskFreeSpaceQuery(
            [](const QString&) {
                return std::optional<CUtils::DiskSpace>(CUtils::DiskSpace{1ull << 40, 1ull << 40});
            });
    }
    ~SRoomyVolume() { CUtils::SetDiskFreeSpaceQuery(nullptr); }
};

// Records one demo block into whatever the core's recorder records, as the device thread's read does;
// the block read.
std::vector<uint8_t> ReadInto(IKelthar* core, uint64_t timeMs)
{
    core->SetDemoMode(true);
    std::vector<uint8_t> block;
    EXPECT_TRUE(core->ReadData(block, timeMs, nullptr));
    return block;
}

// A recording of `blocks` blocks a second apart, made by a core of its own; the blocks.
std::vector<std::vector<uint8_t>> WriteRecording(const QString& path, int blocks)
{
    CPrivateCore core;
    std::vector<std::vector<uint8_t>> written;
    EXPECT_TRUE(core.Recorder()->StartRecording(path.toStdWString(), 0, 100.0, 200.0, false));
    for (int n = 0; n < blocks; ++n)
        written.push_back(ReadInto(core.Core(), 1000 * static_cast<uint64_t>(n)));
    core.Recorder()->StopRecording(1000 * blocks);
    return written;
}

MONITORING_TASK RecordingTask(const QString& path)
{
    MONITORING_TASK task;
    task.Enabled = true;
    task.Name = L"watch";
    task.RecordSignal = true;
    task.SignalFileName = path.toStdWString();
    task.Ranges = {{100.0, 200.0}};
    return task;
}

qint64 Size(const QString& path)
{
    return QFileInfo(path).size();
}
}  // namespace

// Monitoring's start takes the recorder from the window's playback: the window ends it as its Stop
// does, at once where it hears of the start (as the main window connects it) and at its next tick
// otherwise; its Stop ends its own run without a word and never monitoring's recording, which it
// refuses only when it has no run of its own.
TEST(SignalRecorderRuns, MonitoringsStartEndsThePlaybackAsStopDoes)
{
    enum class Heard
    {
        AtOnce,
        AtTheTick,
        AtStop
    };
    for (const Heard heard : {Heard::AtOnce, Heard::AtTheTick, Heard::AtStop})
    {
        SCOPED_TRACE(static_cast<int>(heard));
        CScriptedPrompt prompt;
        SRoomyVolume volume;
        QTemporaryDir dir;
        const QString played = dir.filePath(QStringLiteral("played.rec"));
        const QString watched = dir.filePath(QStringLiteral("watch.rec"));
        WriteRecording(played, 5);
        // The device thread's own library, as both windows use it; the test stands for its loop.
        g_DeviceThread.Stop();
        ISignalRecorder* recorder = g_DeviceThread.m_pRecorder;
        IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
        ASSERT_NE(recorder, nullptr);
        ASSERT_NE(monitoring, nullptr);
        monitoring->RemoveAllTasks();
        CMonitoringWindow monitoringWindow(nullptr, nullptr, nullptr);
        monitoringWindow.SetTasksPath(dir.filePath(QStringLiteral("monitoring_tasks.xml")));
        monitoringWindow.SetFreqRange(100.0, 200.0);
        prompt.RunDialog(
            [&watched](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task = RecordingTask(watched);
                return int(QDialog::Accepted);
            });
        monitoringWindow.OnAddButton();
        ASSERT_EQ(monitoringWindow.Form().m_pTasksTree->topLevelItemCount(), 1);
        monitoringWindow.Form().m_pTasksTree->topLevelItem(0)->setCheckState(0, Qt::Checked);

        CSignalRecorderWindow window;
        if (heard == Heard::AtOnce)
            QObject::connect(&monitoringWindow, &CMonitoringWindow::takingRecorder, &window,
                             &CSignalRecorderWindow::EndPlaybackForMonitoring);
        QSignalSpy stopped(&window, &CSignalRecorderWindow::playbackStopped);
        window.StartPlayback(played, 5);
        ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing"));
        ASSERT_TRUE(recorder->IsPlaying());
        window.OnTimer();

        monitoringWindow.OnStartButton();
        ASSERT_TRUE(monitoring->IsRunning());
        ASSERT_TRUE(recorder->IsRecording()) << "monitoring records its task";
        const qint64 watchedAtStart = Size(watched);
        ASSERT_GT(watchedAtStart, 0);
        if (heard == Heard::AtTheTick)
            window.OnTimer();
        else if (heard == Heard::AtStop)
            window.OnStopButton();
        EXPECT_EQ(prompt.Pending(), 0u) << "the window's own run ends without a word";
        EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
        EXPECT_FALSE(window.IsTicking());
        EXPECT_FALSE(window.IsBusy());
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_TRUE(recorder->IsRecording());

        // With no run of its own, Stop refuses to touch monitoring's recording, and says so.
        prompt.Answer(QMessageBox::Ok, kUnableToPlay);
        window.OnStopButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_TRUE(recorder->IsRecording());
        ReadInto(g_DeviceThread.m_pKelthar, 1000);
        g_DeviceThread.m_pKelthar->SetDemoMode(false);
        EXPECT_GT(Size(watched), watchedAtStart) << "monitoring's recording goes on";

        monitoringWindow.OnStopButton();
        EXPECT_FALSE(recorder->IsRecording());
        RECORDING_FILE_INFO info;
        EXPECT_TRUE(recorder->CheckRecordingFile(watched.toStdWString(), info));
        monitoring->RemoveAllTasks();
        recorder->SetIdle();
    }
}

// The main window hands monitoring's start to the signal recorder window: the playback ends before
// monitoring runs, its file closed, and the recorder is left to live data.
TEST(SignalRecorderRuns, TheMainWindowEndsAPlaybackWhenMonitoringStarts)
{
    CScriptedPrompt prompt;
    SRoomyVolume volume;
    QTemporaryDir dir;
    const QString played = dir.filePath(QStringLiteral("played.rec"));
    WriteRecording(played, 5);
    g_DeviceThread.LoadCorrections();
    auto window = std::make_unique<Veltrano>(0, QString());
    g_DeviceThread.Stop();
    auto* signal = window->findChild<CSignalRecorderWindow*>();
    auto* monitoring = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(monitoring, nullptr);
    QSignalSpy stopped(signal, &CSignalRecorderWindow::playbackStopped);
    signal->StartPlayback(played, 5);
    ASSERT_EQ(signal->GetStatus(), QStringLiteral("Playing"));

    monitoring->StartForRange(100.0, 200.0);
    monitoring->OnStartButton();
    EXPECT_EQ(signal->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(signal->IsTicking());
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(g_DeviceThread.m_pRecorder->IsIdle());
    // The file is closed: the recorder has nothing open to read.
    std::vector<uint8_t> block;
    EXPECT_FALSE(g_DeviceThread.m_pRecorder->ReadBlock(block));
    EXPECT_LT(g_DeviceThread.m_pRecorder->GetFileSize(), 0);

    // While monitoring runs the window plays nothing again: the played file would be watched as live
    // signal.
    prompt.Answer(QMessageBox::Ok, kUnableToPlay);
    signal->StartPlayback(played, 5);
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(signal->GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(g_DeviceThread.m_pRecorder->IsIdle());
    monitoring->OnStopButton();
    window.reset();
    EXPECT_EQ(prompt.Pending(), 0u);
}

// While monitoring runs the window plays nothing, whether monitoring records or only watches: its own
// start and its play button are refused with the playback's message, and the recorder stays as
// monitoring has it. After monitoring's stop the same file plays.
TEST(SignalRecorderRuns, APlaybackAskedWhileMonitoringRunsIsRefused)
{
    for (const bool records : {false, true})
    {
        SCOPED_TRACE(records);
        CScriptedPrompt prompt;
        SRoomyVolume volume;
        QTemporaryDir dir;
        const QString played = dir.filePath(QStringLiteral("played.rec"));
        WriteRecording(played, 3);
        CPrivateCore core;
        std::unique_ptr<IMonitoring> monitoring(core.Get<IMonitoring>(16));
        ASSERT_NE(monitoring, nullptr);
        ISignalRecorder* recorder = core.Recorder();
        MONITORING_TASK task = RecordingTask(dir.filePath(QStringLiteral("watch.rec")));
        task.RecordSignal = records;
        monitoring->AddTask(task);
        monitoring->Start({}, 1000);
        ASSERT_TRUE(monitoring->IsRunning());
        ASSERT_EQ(recorder->IsRecording(), records);

        CSignalRecorderWindow window(nullptr, recorder, monitoring.get());
        QSignalSpy started(&window, &CSignalRecorderWindow::playbackStarted);
        prompt.Answer(QMessageBox::Ok, kUnableToPlay);
        window.StartPlayback(played, 3);
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(started.count(), 0);
        EXPECT_FALSE(recorder->IsPlaying());
        EXPECT_EQ(recorder->IsRecording(), records);
        EXPECT_FALSE(window.IsTicking());
        EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));

        monitoring->Stop(2000);
        recorder->SetIdle();
        window.StartPlayback(played, 3);
        ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing"));
        EXPECT_EQ(started.count(), 1);
        window.OnStopButton();

        // The play button replays the file through the same start.
        recorder->SetIdle();
        monitoring->Start({}, 3000);
        ASSERT_TRUE(monitoring->IsRunning());
        prompt.Answer(QMessageBox::Ok, kUnableToPlay);
        window.OnPlayButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(started.count(), 1);
        EXPECT_FALSE(recorder->IsPlaying());
        EXPECT_EQ(recorder->IsRecording(), records);
        EXPECT_FALSE(window.IsTicking());
        monitoring->Stop(4000);
        recorder->SetIdle();
    }
}

// A write that fails ends monitoring's recording whole: the window then plays a recording, and
// monitoring's later stop leaves that playback alone.
TEST(SignalRecorderRuns, APlaybackAfterAFailedMonitoringWriteSurvivesMonitoringsStop)
{
    CScriptedPrompt prompt;
    SRoomyVolume volume;
    QTemporaryDir dir;
    const QString played = dir.filePath(QStringLiteral("played.rec"));
    const QString watched = dir.filePath(QStringLiteral("watch.rec"));
    const std::vector<std::vector<uint8_t>> blocks = WriteRecording(played, 3);
    CPrivateCore core;
    std::unique_ptr<IMonitoring> monitoring(core.Get<IMonitoring>(16));
    ASSERT_NE(monitoring, nullptr);
    ISignalRecorder* recorder = core.Recorder();
    monitoring->AddTask(RecordingTask(watched));
    monitoring->Start({}, 1000);
    ASSERT_TRUE(recorder->IsRecording());
    ReadInto(core.Core(), 1500);
    {
        CFileSizeLimit limit(static_cast<rlim_t>(Size(watched)) + 100);
        ASSERT_TRUE(limit.Active());
        ReadInto(core.Core(), 2500);
    }
    EXPECT_FALSE(recorder->IsRecording());

    CSignalRecorderWindow window(nullptr, recorder);
    window.StartPlayback(played, 3);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing"));
    monitoring->Stop(4000);
    EXPECT_TRUE(recorder->IsPlaying());
    std::vector<uint8_t> block;
    for (const std::vector<uint8_t>& expected : blocks)
    {
        ASSERT_TRUE(recorder->ReadBlock(block));
        EXPECT_EQ(block, expected);
    }
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Playing"));
    window.OnStopButton();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(prompt.Pending(), 0u);

    // Monitoring's file is a whole recording of what it wrote, and a later run records anew.
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(recorder->CheckRecordingFile(watched.toStdWString(), info));
    ASSERT_TRUE(recorder->OpenRecording(watched.toStdWString(), 0, false));
    EXPECT_TRUE(recorder->ReadBlock(block));
    EXPECT_FALSE(recorder->ReadBlock(block)) << "nothing of the failed block";
    recorder->StopPlayback();
    recorder->SetIdle();
    monitoring->Start({}, 5000);
    EXPECT_TRUE(recorder->IsRecording());
    monitoring->Stop(6000);
    EXPECT_FALSE(recorder->IsRecording());
}

// A second recording is refused while one runs, the window's own or monitoring's: the first keeps
// growing, nothing is written to the second path, and the window said why itself.
TEST(SignalRecorderRuns, ASecondSignalRecordingIsRefusedAndTheFirstKeepsGrowing)
{
    CScriptedPrompt prompt;
    SRoomyVolume volume;
    QTemporaryDir dir;
    CPrivateCore core;
    ISignalRecorder* recorder = core.Recorder();
    CSignalRecorderWindow window(nullptr, recorder);
    const QString first = dir.filePath(QStringLiteral("first.rec"));
    const QString second = dir.filePath(QStringLiteral("second.rec"));
    std::vector<std::vector<uint8_t>> written;
    ASSERT_TRUE(window.StartRecording(first, 100.0, 200.0, 3));
    written.push_back(ReadInto(core.Core(), 1000));
    window.OnTimer();

    prompt.Answer(QMessageBox::Ok, QStringLiteral("The signal recording was not started!"));
    EXPECT_FALSE(window.StartRecording(second, 300.0, 400.0, 1));
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_TRUE(window.RefusalSaid()) << "the entry that asked names no recording and says nothing more";
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    EXPECT_EQ(window.GetElapsed(), 1);
    const qint64 before = Size(first);
    written.push_back(ReadInto(core.Core(), 2000));
    EXPECT_GT(Size(first), before);

    // The library refuses it too, also to the program that runs the first.
    EXPECT_FALSE(recorder->StartRecording(second.toStdWString(), 2000, 1.0, 2.0, false));
    EXPECT_FALSE(QFileInfo::exists(second));
    written.push_back(ReadInto(core.Core(), 3000));

    // The first runs to its own stop time, not the refused one's, and plays whole.
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    ASSERT_TRUE(recorder->OpenRecording(first.toStdWString(), 0, false));
    EXPECT_EQ(recorder->GetFreqBegin(), 100.0);
    std::vector<uint8_t> block;
    for (const std::vector<uint8_t>& expected : written)
    {
        ASSERT_TRUE(recorder->ReadBlock(block));
        EXPECT_EQ(block, expected);
    }
    EXPECT_FALSE(recorder->ReadBlock(block));
    recorder->StopPlayback();
    recorder->SetIdle();

    // While monitoring records, the window's recording is refused the same way.
    std::unique_ptr<IMonitoring> monitoring(core.Get<IMonitoring>(16));
    ASSERT_NE(monitoring, nullptr);
    const QString watched = dir.filePath(QStringLiteral("watch.rec"));
    monitoring->AddTask(RecordingTask(watched));
    monitoring->Start({}, 5000);
    ASSERT_TRUE(recorder->IsRecording());
    prompt.Answer(QMessageBox::Ok, QStringLiteral("The signal recording was not started!"));
    EXPECT_FALSE(window.StartRecording(second, 300.0, 400.0, 0));
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(second));
    const qint64 watchedBefore = Size(watched);
    ReadInto(core.Core(), 6000);
    EXPECT_GT(Size(watched), watchedBefore);
    monitoring->Stop(7000);
}

// A recording started while the window plays a file of its own ends the playback as Stop does and
// takes the recorder: Stop then ends the recording, with its duration, and leaves nothing running.
TEST(SignalRecorderRuns, ARecordingStartedOverThePlaybackIsWhatStopEnds)
{
    CScriptedPrompt prompt;
    SRoomyVolume volume;
    QTemporaryDir dir;
    const QString played = dir.filePath(QStringLiteral("played.rec"));
    const QString taken = dir.filePath(QStringLiteral("taken.rec"));
    WriteRecording(played, 3);
    CPrivateCore core;
    ISignalRecorder* recorder = core.Recorder();
    CSignalRecorderWindow window(nullptr, recorder);
    QSignalSpy stopped(&window, &CSignalRecorderWindow::playbackStopped);
    window.StartPlayback(played, 3);
    ASSERT_TRUE(recorder->IsPlaying());
    ASSERT_TRUE(window.StartRecording(taken, 100.0, 200.0, 0));
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    ReadInto(core.Core(), 1000);
    window.OnStopButton();
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(window.IsBusy());
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(stopped.count(), 1) << "a recording ended, not a playback";
    RECORDING_FILE_INFO info;
    EXPECT_TRUE(recorder->CheckRecordingFile(taken.toStdWString(), info));
    EXPECT_EQ(prompt.Pending(), 0u);
}

// Monitoring's start and stop turn the recorder to live data, yet the window's own recording is a run
// of its own: it keeps its file and its clock, its tick says nothing of a full disk, and a task that
// records is refused the recorder (its file is never made) as any second recording is.
TEST(SignalRecorderRuns, MonitoringLeavesTheWindowsRecordingAlone)
{
    for (const bool taskRecords : {false, true})
    {
        SCOPED_TRACE(taskRecords ? "a task that records" : "a task that only watches");
        CScriptedPrompt prompt;
        SRoomyVolume volume;
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.rec"));
        const QString watched = dir.filePath(QStringLiteral("watch.rec"));
        g_DeviceThread.Stop();
        ISignalRecorder* recorder = g_DeviceThread.m_pRecorder;
        IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
        ASSERT_NE(recorder, nullptr);
        ASSERT_NE(monitoring, nullptr);
        monitoring->RemoveAllTasks();
        CMonitoringWindow monitoringWindow(nullptr, nullptr, nullptr);
        monitoringWindow.SetTasksPath(dir.filePath(QStringLiteral("monitoring_tasks.xml")));
        monitoringWindow.SetFreqRange(100.0, 200.0);
        MONITORING_TASK task = RecordingTask(watched);
        task.RecordSignal = taskRecords;
        prompt.RunDialog(
            [&task](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task = task;
                return int(QDialog::Accepted);
            });
        monitoringWindow.OnAddButton();
        ASSERT_EQ(monitoringWindow.Form().m_pTasksTree->topLevelItemCount(), 1);
        monitoringWindow.Form().m_pTasksTree->topLevelItem(0)->setCheckState(0, Qt::Checked);

        CSignalRecorderWindow window;
        ASSERT_TRUE(window.StartRecording(kept, 100.0, 200.0, 0));
        std::vector<std::vector<uint8_t>> written;
        written.push_back(ReadInto(g_DeviceThread.m_pKelthar, 1000));

        monitoringWindow.OnStartButton();
        ASSERT_TRUE(monitoring->IsRunning());
        EXPECT_FALSE(QFileInfo::exists(watched)) << "monitoring's recording would cut the window's";
        qint64 before = Size(kept);
        written.push_back(ReadInto(g_DeviceThread.m_pKelthar, 2000));
        EXPECT_GT(Size(kept), before) << "the window's recording goes on under monitoring";
        window.OnTimer();
        EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));

        monitoringWindow.OnStopButton();
        before = Size(kept);
        written.push_back(ReadInto(g_DeviceThread.m_pKelthar, 3000));
        g_DeviceThread.m_pKelthar->SetDemoMode(false);
        EXPECT_GT(Size(kept), before) << "monitoring's stop is not the window's";
        window.OnTimer();
        EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(prompt.Asked().size(), 1u) << "only the task dialog: no word of a full disk";

        window.OnStopButton();
        EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
        EXPECT_FALSE(recorder->IsRecording());
        ASSERT_TRUE(recorder->OpenRecording(kept.toStdWString(), 0, false));
        std::vector<uint8_t> block;
        for (const std::vector<uint8_t>& expected : written)
        {
            ASSERT_TRUE(recorder->ReadBlock(block));
            EXPECT_EQ(block, expected);
        }
        EXPECT_FALSE(recorder->ReadBlock(block));
        recorder->StopPlayback();
        monitoring->RemoveAllTasks();
        recorder->SetIdle();
    }
}

// A recording asked before the tick has seen the last one cut by a failed write is no second
// recording: the cut one is told ("No free disk space!") and ended, and the new one runs.
TEST(SignalRecorderRuns, ARecordingAskedAfterAFailedWriteTellsTheCutAndRuns)
{
    CScriptedPrompt prompt;
    SRoomyVolume volume;
    QTemporaryDir dir;
    CPrivateCore core;
    ISignalRecorder* recorder = core.Recorder();
    CSignalRecorderWindow window(nullptr, recorder);
    const QString cut = dir.filePath(QStringLiteral("cut.rec"));
    const QString next = dir.filePath(QStringLiteral("next.rec"));
    ASSERT_TRUE(window.StartRecording(cut, 100.0, 200.0, 0));
    ReadInto(core.Core(), 1000);
    {
        CFileSizeLimit limit(static_cast<rlim_t>(Size(cut)) + 100);
        ASSERT_TRUE(limit.Active());
        ReadInto(core.Core(), 2000);
    }
    ASSERT_FALSE(recorder->IsRecording());

    prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    EXPECT_TRUE(window.StartRecording(next, 300.0, 400.0, 0));
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    const qint64 before = Size(next);
    ReadInto(core.Core(), 3000);
    EXPECT_GT(Size(next), before);
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    window.OnStopButton();
    RECORDING_FILE_INFO info;
    EXPECT_TRUE(recorder->CheckRecordingFile(cut.toStdWString(), info));
    EXPECT_TRUE(recorder->CheckRecordingFile(next.toStdWString(), info));
}
