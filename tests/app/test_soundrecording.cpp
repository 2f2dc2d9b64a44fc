// Sound recording and playback share one sound engine: the main window with the library's engine on
// ALSA's null device, real WAV files in a temporary folder, and the operator's triggers (the band view's
// archive entry, the archive's "Play Sound Recording...", a DDC bandwidth change, Stop). The device
// thread is stopped; the test hands the engine the demodulated values it would.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archivewindow.h"
#include "ddcview.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "filesizelimit.h"
#include "globals.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "isignalrecorder.h"
#include "isignalsarchive.h"
#include "parameters.h"
#include "programstart.h"
#include "scriptedprompt.h"
#include "signalrecorderwindow.h"
#include "soundengine.h"
#include "soundrecorderwindow.h"
#include "ui_archivewindow.h"
#include "utils.h"
#include "veltrano.h"
#include "wavfile.h"

namespace
{
// Two bands whose sound can be played, at different rates.
constexpr int kBand = 8;
constexpr int kOtherBand = 12;
// "470 KHz": too fast for the sound output.
constexpr int kTooFastBand = 7;
constexpr int kMaxSoundRate = 384000;
// The rate of the files played back, in frames a second: neither band's.
constexpr int kFileRate = 8000;

class CSoundMainWindow : public Veltrano
{
public:
    CSoundMainWindow() : Veltrano(0, QString()) {}
    using Veltrano::ui;
};

class SoundRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts on a fresh device thread and settings: the corrections and FFT lists are
        // loaded into them.
        LoadProgramStartState();
        ASSERT_TRUE(m_dir.isValid());
        m_engine.SetDeviceName("null");
        m_librarySound = g_DeviceThread.m_pSoundEngine;
        g_DeviceThread.m_pSoundEngine = &m_engine;
        g_DeviceThread.SetDemoMode(false);
        g_DeviceThread.m_pControlBits->Init();
        g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), m_dir.path());
        prompt = std::make_unique<CScriptedPrompt>();
        window = std::make_unique<CSoundMainWindow>();
        // The test stands for the device thread.
        g_DeviceThread.Stop();
        window->show();
        g_DeviceThread.m_pArchive->SetFolder(m_dir.path().toStdWString());
        recorder = window->findChild<CSoundRecorderWindow*>();
        ASSERT_NE(recorder, nullptr);
        archiveWindow = window->findChild<CArchiveWindow*>();
        ASSERT_NE(archiveWindow, nullptr);
        window->OnDeviceBandwidthChanged(kBand);
        ASSERT_EQ(m_engine.GetOpenedRate(), BandRate());
        ASSERT_NE(BandRate(), 2 * kFileRate);
    }

    void TearDown() override
    {
        // The windows end their runs before the engine they use is given back.
        window.reset();
        // The next window loads the archive file this one saved, into a library archive without entries.
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        g_DeviceThread.m_pArchive->GetSignalsOfGroup(entries, -1);
        for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
            g_DeviceThread.m_pArchive->DeleteSignal(entry.Index);
        g_DeviceThread.m_pSoundEngine = m_librarySound;
        g_DeviceThread.m_pControlBits->Init();
        prompt.reset();
    }

    QString File(const QString& name) const { return m_dir.filePath(name); }
    Ui::VeltranoClass& ui() { return window->ui; }
    static int BandRate() { return static_cast<int>(g_DeviceThread.m_pControlBits->GetSampleRate(-1)); }

    // What the device thread hands the engine: one frame per value.
    void Feed(int frames)
    {
        for (int n = 0; n < frames; ++n)
            m_engine.PlaySample(2000.0 * std::sin(++m_phase * 0.05));
    }

    // The band view's "Add to Archive..." with a sound recording into path, stopping after stopSeconds
    // (0: no limit); the new entry.
    ARCHIVE_SIGNAL_ENTRY FileEntryRecording(const QString& path, int stopSeconds = 0)
    {
        CDdcView* view = window->ui.m_pDdcGraphView;
        const QPoint point = view->GetGraphicAt(0)->GetPlotRect().center();
        QTest::mousePress(view, Qt::RightButton, {}, point);
        QTest::mouseRelease(view, Qt::RightButton, {}, point);
        SOUND_RECORDING_PARAMS sound;
        sound.bRecord = true;
        sound.strPath = path;
        sound.nStopSeconds = stopSeconds;
        view->AddEntryToArchive(false, 1, SIGNAL_RECORDING_PARAMS(), sound, 0, QStringLiteral("entry"), 1e6,
                                2e6, 1.5e6, -20.0, 3.0, 0);
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        g_DeviceThread.m_pArchive->GetSignalsOfGroup(entries, -1);
        EXPECT_FALSE(entries.empty());
        return entries.empty() ? ARCHIVE_SIGNAL_ENTRY() : entries.back();
    }

    // An archive entry whose sound recording is a file of `seconds` of silence, current in the
    // archive window's list.
    void ChooseEntryToPlay(const QString& path, int seconds = 3)
    {
        ASSERT_TRUE(WriteSilentWav(path, seconds * kFileRate, kFileRate));
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = 0;
        entry.SoundRecordingFile = path.toStdWString();
        const int id = g_DeviceThread.m_pArchive->AddSignal(entry);
        if (!archiveWindow->isVisible())
            window->OnArchiveButton();
        archiveWindow->setVisible(true);
        QTreeWidget* list = archiveWindow->Form().m_pContentTree;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                list->setCurrentItem(list->topLevelItem(i));
        ASSERT_NE(list->currentItem(), nullptr);
        ASSERT_EQ(list->currentItem()->data(0, Qt::UserRole).toInt(), id);
    }

    // The archive's "Play Sound Recording..." on the current row.
    void Play() { archiveWindow->OnPlaySoundRecordingButton(); }

    // A WAV file closed with the sizes of its frames.
    static void ExpectFinished(const QString& path, qint64 frames)
    {
        const SWavFile wav = ReadWavFile(path);
        ASSERT_TRUE(wav.read) << path.toStdString();
        EXPECT_EQ(wav.dataBytes, 4 * frames);
        EXPECT_EQ(wav.riffBytes, 36 + 4 * frames);
        EXPECT_EQ(wav.dataAvailable, 4 * frames) << "nothing written after the close";
    }

    CSoundEngine m_engine;  // first: the windows use it until they are gone
    std::unique_ptr<CScriptedPrompt> prompt;
    std::unique_ptr<CSoundMainWindow> window;
    CSoundRecorderWindow* recorder = nullptr;
    CArchiveWindow* archiveWindow = nullptr;

private:
    QTemporaryDir m_dir;
    ISoundEngine* m_librarySound = nullptr;
    long m_phase = 0;
};

TEST_F(SoundRecordingTest, APlaybackAskedDuringASoundRecordingIsRefusedAndTheRecordingGoesOn)
{
    ChooseEntryToPlay(File("played.wav"));
    const QString recorded = File("recorded.wav");
    const ARCHIVE_SIGNAL_ENTRY entry = FileEntryRecording(recorded);
    EXPECT_EQ(QString::fromStdWString(entry.SoundRecordingFile), recorded);
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));
    Feed(1000);

    prompt->Answer(QMessageBox::Ok, QStringLiteral("Unable to play back file!"));
    Play();
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_TRUE(m_engine.IsRecording());
    EXPECT_FALSE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), BandRate());
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));

    // The file keeps growing (the frames after the refusal are in it), and its run keeps its clock.
    Feed(1000);
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetElapsed(), 1);
    EXPECT_TRUE(recorder->IsTicking());
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    recorder->OnStopButton();
    EXPECT_EQ(stopped.count(), 1);
    ExpectFinished(recorded, 2000);

    // The engine itself refuses it too, whoever asks.
    m_engine.StartRecording(File("again.wav").toStdWString());
    ASSERT_TRUE(m_engine.IsRecording());
    EXPECT_FALSE(m_engine.OpenPlayback(File("played.wav").toStdWString()));
    EXPECT_TRUE(m_engine.IsRecording());
    Feed(10);
    m_engine.StopRecording();
    ExpectFinished(File("again.wav"), 10);
}
TEST_F(SoundRecordingTest, ARecordingAskedDuringAPlaybackOrARecordingIsRefusedAndTheEntryNamesNoSound)
{
    ChooseEntryToPlay(File("played.wav"));
    Play();
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    ASSERT_TRUE(recorder->PlayThread().wait(10000)) << "three seconds are handed to the output at once";
    recorder->OnTimer();
    QSignalSpy started(recorder, &CSoundRecorderWindow::recordingStarted);

    // A new file and one that is there already: neither is written, nor named by the entry.
    const QString fresh = File("fresh.wav");
    const QString existing = File("existing.wav");
    ASSERT_TRUE(WriteSilentWav(existing, 10, kFileRate));
    const qint64 existingBytes = QFileInfo(existing).size();
    for (const QString& path : {fresh, existing})
    {
        SCOPED_TRACE(path.toStdString());
        prompt->Answer(QMessageBox::Ok, QStringLiteral("The sound recording was not started!"));
        const ARCHIVE_SIGNAL_ENTRY entry = FileEntryRecording(path);
        EXPECT_EQ(prompt->Pending(), 0u);
        EXPECT_EQ(entry.Comment, L"entry");
        EXPECT_TRUE(entry.SoundRecordingFile.empty());
        EXPECT_FALSE(m_engine.IsRecording());
        EXPECT_TRUE(m_engine.IsPlaying());
        EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
        EXPECT_EQ(recorder->GetElapsed(), 1) << "the playback's clock goes on";
        EXPECT_EQ(started.count(), 0) << "the main window hears of no recording";
    }
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(QFileInfo(existing).size(), existingBytes);

    // The playback runs to its end, and the output goes back to the band's rate.
    recorder->OnTimer();
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), BandRate());

    // A second recording while one runs is refused the same way; the first goes on.
    const QString first = File("first.wav");
    EXPECT_EQ(QString::fromStdWString(FileEntryRecording(first).SoundRecordingFile), first);
    Feed(500);
    prompt->Answer(QMessageBox::Ok, QStringLiteral("The sound recording was not started!"));
    EXPECT_TRUE(FileEntryRecording(File("second.wav")).SoundRecordingFile.empty());
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(File("second.wav")));
    EXPECT_EQ(started.count(), 1);
    Feed(500);
    recorder->OnStopButton();
    ExpectFinished(first, 1000);

    // The engine raises no flag for a file it did not make.
    ASSERT_TRUE(m_engine.OpenPlayback(File("played.wav").toStdWString()));
    m_engine.StartRecording(File("during.wav").toStdWString());
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_FALSE(QFileInfo::exists(File("during.wav")));
    m_engine.StopPlayback();
}
TEST_F(SoundRecordingTest, ABandChangeEndsARunAndItsWindowAtTheNextTickAsStopDoes)
{
    QPushButton* onlyDdc = window->ui.m_pOnlyDdcButton;
    ASSERT_FALSE(onlyDdc->isChecked());
    const QString recorded = File("recorded.wav");
    ASSERT_FALSE(FileEntryRecording(recorded).SoundRecordingFile.empty());
    EXPECT_TRUE(onlyDdc->isChecked()) << "the radio input records without the sweep";
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    Feed(700);

    window->OnDeviceBandwidthChanged(kOtherBand);
    const int otherRate = BandRate();
    EXPECT_EQ(m_engine.GetOpenedRate(), otherRate);
    EXPECT_FALSE(m_engine.IsRecording());
    ExpectFinished(recorded, 700);
    Feed(300);
    ExpectFinished(recorded, 700);

    // The window ends the run at its next tick, once, as its Stop button does.
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(onlyDdc->isChecked());
    recorder->OnStopButton();
    EXPECT_EQ(stopped.count(), 1);

    // A playback cut the same way ends as Stop ends it, with the output at the band's rate.
    ChooseEntryToPlay(File("played.wav"));
    Play();
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    ASSERT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    window->OnDeviceBandwidthChanged(kBand);
    EXPECT_FALSE(m_engine.IsPlaying());
    ASSERT_TRUE(recorder->PlayThread().wait(10000)) << "the loop ends with the file";
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(m_engine.GetOpenedRate(), BandRate());
    EXPECT_NE(BandRate(), otherRate);
    EXPECT_EQ(stopped.count(), 1);

    // A start that comes before the tick ends the cut run first.
    ASSERT_FALSE(FileEntryRecording(File("again.wav")).SoundRecordingFile.empty());
    window->OnDeviceBandwidthChanged(kOtherBand);
    Play();
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    recorder->OnStopButton();
    EXPECT_EQ(m_engine.GetOpenedRate(), otherRate);
    ExpectFinished(File("again.wav"), 0);
}
TEST_F(SoundRecordingTest, APlaybackStartedWhileOnePlaysStopsTheFirstAndStopRestoresTheBandsRate)
{
    ChooseEntryToPlay(File("played.wav"), 3);
    Play();
    ASSERT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    recorder->OnTimer();
    recorder->OnTimer();

    // "Play Sound Recording..." again while it plays: the same file from its start.
    Play();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    EXPECT_EQ(recorder->GetElapsed(), 0);
    EXPECT_TRUE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    EXPECT_EQ(m_engine.GetPlaybackLength(), 3);
    ASSERT_TRUE(recorder->PlayThread().wait(10000));
    recorder->OnTimer();
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording")) << "a new length to run";

    recorder->OnStopButton();
    EXPECT_FALSE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), BandRate()) << "the demodulated sound plays at its own speed";

    // The engine, asked by anyone, ends the first playback the same way.
    ASSERT_TRUE(WriteSilentWav(File("other.wav"), 100, 11025));
    ASSERT_TRUE(m_engine.OpenPlayback(File("played.wav").toStdWString()));
    ASSERT_TRUE(m_engine.OpenPlayback(File("other.wav").toStdWString()));
    EXPECT_EQ(m_engine.GetOpenedRate(), 2 * 11025);
    m_engine.StopPlayback();
    EXPECT_EQ(m_engine.GetOpenedRate(), BandRate());
}
TEST_F(SoundRecordingTest, ClosingTheMainWindowEndsBothRecordersAsTheirStopButtonsDo)
{
    auto* signalRecorder = window->findChild<CSignalRecorderWindow*>();
    ASSERT_NE(signalRecorder, nullptr);
    ASSERT_TRUE(signalRecorder->StartRecording(File("signal.rec"), 100.0, 200.0, 0));
    const QString recorded = File("recorded.wav");
    ASSERT_FALSE(FileEntryRecording(recorded).SoundRecordingFile.empty());
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    Feed(400);

    EXPECT_TRUE(window->close());
    for (CRecorderWindow* each :
         {static_cast<CRecorderWindow*>(signalRecorder), static_cast<CRecorderWindow*>(recorder)})
    {
        EXPECT_EQ(each->GetStatus(), QStringLiteral("Idle"));
        EXPECT_FALSE(each->IsTicking());
        EXPECT_FALSE(each->IsBusy());
    }
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(g_DeviceThread.m_pRecorder->IsRecording());
    ExpectFinished(recorded, 400);
}
// Each of the operator's sound commands in each state of the window: the window's state, the engine's
// flags and rate, the entry and the files afterwards, while the device thread goes on handing values.
TEST_F(SoundRecordingTest, EveryCommandInEveryStateOfTheWindow)
{
    enum class State
    {
        Idle,
        Recording,
        Playing
    };
    enum class Command
    {
        Record,
        Play,
        BandChange,
        Stop
    };
    enum class Rate
    {
        Band,
        OtherBand,
        File
    };
    const char* const kRecordRefused = "The sound recording was not started!";
    const char* const kPlayRefused = "Unable to play back file!";
    const struct
    {
        State state;
        Command command;
        const char* refusal;  // the warning the command gets, if any
        const char* status;
        bool recording;
        bool playing;
        Rate rate;
        int stopped;          // recordingStopped emitted by the command
        int firstFrames;      // frames in the recording the state began with, once it is closed
        bool entryNamesFile;  // a recording command: the entry names its file, which is written
    } cases[] = {
        {State::Idle, Command::Record, nullptr, "Recording sound", true, false, Rate::Band, 0, 0, true},
        {State::Idle, Command::Play, nullptr, "Playing recording", false, true, Rate::File, 0, 0, false},
        {State::Idle, Command::BandChange, nullptr, "Idle", false, false, Rate::OtherBand, 0, 0, false},
        {State::Idle, Command::Stop, nullptr, "Idle", false, false, Rate::Band, 0, 0, false},
        {State::Recording, Command::Record, kRecordRefused, "Recording sound", true, false, Rate::Band, 0,
         500, false},
        {State::Recording, Command::Play, kPlayRefused, "Recording sound", true, false, Rate::Band, 0, 500,
         false},
        {State::Recording, Command::BandChange, nullptr, "Idle", false, false, Rate::OtherBand, 1, 300,
         false},
        {State::Recording, Command::Stop, nullptr, "Idle", false, false, Rate::Band, 1, 300, false},
        {State::Playing, Command::Record, kRecordRefused, "Playing recording", false, true, Rate::File, 0, 0,
         false},
        {State::Playing, Command::Play, nullptr, "Playing recording", false, true, Rate::File, 0, 0, false},
        {State::Playing, Command::BandChange, nullptr, "Idle", false, false, Rate::OtherBand, 0, 0, false},
        {State::Playing, Command::Stop, nullptr, "Idle", false, false, Rate::Band, 0, 0, false},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << row << ": " << c.status);
        const QString first = File(QStringLiteral("first%1.wav").arg(row));
        const QString asked = File(QStringLiteral("asked%1.wav").arg(row));
        ++row;
        window->OnDeviceBandwidthChanged(kBand);
        const int bandRate = BandRate();
        ChooseEntryToPlay(File(QStringLiteral("play%1.wav").arg(row)));
        if (c.state == State::Recording)
            ASSERT_FALSE(FileEntryRecording(first).SoundRecordingFile.empty());
        else if (c.state == State::Playing)
            Play();
        Feed(300);
        QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
        if (c.refusal)
            prompt->Answer(QMessageBox::Ok, QString::fromUtf8(c.refusal));

        ARCHIVE_SIGNAL_ENTRY entry;
        switch (c.command)
        {
            case Command::Record:
                entry = FileEntryRecording(asked);
                break;
            case Command::Play:
                Play();
                break;
            case Command::BandChange:
                window->OnDeviceBandwidthChanged(kOtherBand);
                recorder->OnTimer();
                break;
            case Command::Stop:
                recorder->OnStopButton();
                break;
        }
        Feed(200);

        EXPECT_EQ(prompt->Pending(), 0u);
        EXPECT_EQ(recorder->GetStatus(), QString::fromUtf8(c.status));
        EXPECT_EQ(recorder->IsTicking(), c.recording || c.playing);
        EXPECT_EQ(m_engine.IsRecording(), c.recording);
        EXPECT_EQ(m_engine.IsPlaying(), c.playing);
        const int rate = c.rate == Rate::File ? 2 * kFileRate : c.rate == Rate::Band ? bandRate : BandRate();
        EXPECT_EQ(m_engine.GetOpenedRate(), rate);
        if (c.rate == Rate::OtherBand)
        {
            EXPECT_NE(rate, bandRate);
        }
        EXPECT_EQ(stopped.count(), c.stopped);
        if (c.command == Command::Record)
        {
            EXPECT_EQ(entry.SoundRecordingFile.empty(), !c.entryNamesFile);
            EXPECT_EQ(QFileInfo::exists(asked), c.entryNamesFile);
        }

        recorder->OnStopButton();
        EXPECT_FALSE(m_engine.IsRecording() || m_engine.IsPlaying());
        if (c.state == State::Recording)
            ExpectFinished(first, c.firstFrames);
        if (c.entryNamesFile)
            ExpectFinished(asked, 200);
    }
}

// Entry A records with a stop time; entry B asks for sound while A runs. B is refused and names no
// file; A's file keeps every frame up to its own stop time, and its clock and status stay A's.
TEST_F(SoundRecordingTest, ASecondRecordingIsRefusedAndTheFirstRunsToItsOwnStopTime)
{
    const QString first = File("first.wav");
    EXPECT_EQ(QString::fromStdWString(FileEntryRecording(first, 3).SoundRecordingFile), first);
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    Feed(400);
    recorder->OnTimer();

    const QString second = File("second.wav");
    prompt->Answer(QMessageBox::Ok, QStringLiteral("The sound recording was not started!"));
    EXPECT_TRUE(FileEntryRecording(second, 1).SoundRecordingFile.empty());
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(m_engine.IsRecording());
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));
    EXPECT_EQ(stopped.count(), 0);

    // The refused entry's stop time is not taken: A goes on past it, to its own.
    Feed(300);
    recorder->OnTimer();
    EXPECT_TRUE(m_engine.IsRecording());
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));
    Feed(300);
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetElapsed(), 3);
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(stopped.count(), 1);
    ExpectFinished(first, 1000);
}
// A sound file that cannot be made is said at once, the window hidden or not; the entry is filed
// without sound and nothing is left running.
TEST_F(SoundRecordingTest, ASoundFileThatCannotBeMadeIsReported)
{
    const QString taken = File("taken.wav");
    ASSERT_TRUE(QDir().mkdir(taken));
    recorder->setVisible(false);
    QSignalSpy started(recorder, &CSoundRecorderWindow::recordingStarted);
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    prompt->Answer(QMessageBox::Ok,
                   QStringLiteral("The sound recording was not started! Could not create file"));
    const ARCHIVE_SIGNAL_ENTRY entry = FileEntryRecording(taken);
    EXPECT_EQ(prompt->Pending(), 0u);
    ASSERT_FALSE(prompt->Asked().empty());
    EXPECT_EQ(prompt->Asked().back().icon, QMessageBox::Warning);
    EXPECT_EQ(entry.Comment, L"entry");
    EXPECT_TRUE(entry.SoundRecordingFile.empty());
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(started.count(), stopped.count()) << "the main window's reaction is undone";

    // A refusal the window said itself is not said twice.
    ChooseEntryToPlay(File("played.wav"));
    Play();
    prompt->Answer(QMessageBox::Ok, QStringLiteral("The sound recording was not started!"));
    EXPECT_TRUE(FileEntryRecording(File("during.wav")).SoundRecordingFile.empty());
    EXPECT_EQ(prompt->Pending(), 0u);
}
// A volume with 20,000 free bytes (a recording starts, and the tick finds the disk full) for as long
// as it lives.
struct SAlmostFullVolume
{
    SAlmostFullVolume()
    {
        CUtils::SetDiskFreeSpaceQuery(
            [](const QString&) {
                return std::optional<CUtils::DiskSpace>(CUtils::DiskSpace{20000, 20000});
            });
    }
    ~SAlmostFullVolume() { CUtils::SetDiskFreeSpaceQuery(nullptr); }
};
// A recording stopped by the disk limit can be played where it lies: the free-space stop is a
// recording's only.
TEST_F(SoundRecordingTest, APlaybackOnAFullVolumePlaysToItsEnd)
{
    SAlmostFullVolume volume;
    ChooseEntryToPlay(File("played.wav"), 3);
    Play();
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    recorder->OnTimer();
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    EXPECT_TRUE(m_engine.IsPlaying());
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(m_engine.IsPlaying());

    // A recording on the same volume is still stopped at its first tick.
    const QString recorded = File("recorded.wav");
    EXPECT_EQ(QString::fromStdWString(FileEntryRecording(recorded).SoundRecordingFile), recorded);
    Feed(BandRate());  // two seconds of frames
    prompt->Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    recorder->OnTimer();
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("No free disk space"));
    ExpectFinished(recorded, BandRate());

    // And the recording it left plays to its end on the full volume, from the window's own button.
    recorder->OnPlayButton();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
}
// What the archive does beside a playback: another row made current ("Delete All" makes each row
// current in turn), "View Image..." and "Go To This Frequency..." switching to the entry's own channel.
// The band in force stays, and so does the playback at the file's rate.
TEST_F(SoundRecordingTest, ArchiveRowsAndChannelSwitchesLeaveAPlaybackPlaying)
{
    ChooseEntryToPlay(File("other.wav"));
    ChooseEntryToPlay(File("played.wav"), 3);
    Play();
    ASSERT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    QTreeWidget* list = archiveWindow->Form().m_pContentTree;
    ASSERT_GE(list->topLevelItemCount(), 2);
    QTreeWidgetItem* other = list->itemBelow(list->currentItem());
    if (other == nullptr)
        other = list->itemAbove(list->currentItem());
    ASSERT_NE(other, nullptr);
    list->setCurrentItem(other);
    EXPECT_TRUE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);

    const int type = g_DeviceThread.GetChannelType();
    window->SetCurrentChannel(type, 0.0, false);
    // "Go To This Frequency..." names the frequency the band is tuned to.
    window->SetCurrentChannel(
        type,
        g_Parameters.GetDouble(QStringLiteral("Device"),
                               g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), 0.0),
        false);
    EXPECT_TRUE(m_engine.IsPlaying());
    EXPECT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));

    // Another band is still applied at once, and ends the playback as before.
    ui().m_pDdcBandwidthCombo->setCurrentIndex(kOtherBand);
    window->OnCloseImages();
    EXPECT_FALSE(m_engine.IsPlaying());
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetBandwidthIndex(), kOtherBand);
}
// A band too fast for the sound output is a rate change as any other: the recording or playback
// running ends as Stop ends it, the file closed with the sizes and the rate of its frames; a recording
// asked while the band is in force is refused, and a playback leaves the output without a rate.
TEST_F(SoundRecordingTest, ABandTooFastForSoundEndsTheRunAndRefusesARecording)
{
    const QString recorded = File("recorded.wav");
    ASSERT_FALSE(FileEntryRecording(recorded).SoundRecordingFile.empty());
    const int bandRate = BandRate();
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    Feed(700);

    window->OnDeviceBandwidthChanged(kTooFastBand);
    ASSERT_GE(BandRate(), kMaxSoundRate);
    EXPECT_FALSE(m_engine.IsRecording());
    Feed(300);  // at the new band's rate: none of it belongs in the file
    ExpectFinished(recorded, 700);
    EXPECT_EQ(ReadWavFile(recorded).rate, bandRate / 2);
    recorder->OnTimer();
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(stopped.count(), 1);

    // Asked under that band, from the entry or of the engine itself: nothing is recorded.
    QSignalSpy started(recorder, &CSoundRecorderWindow::recordingStarted);
    prompt->Answer(QMessageBox::Ok, QStringLiteral("The sound recording was not started!"));
    EXPECT_TRUE(FileEntryRecording(File("fast.wav")).SoundRecordingFile.empty());
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(File("fast.wav")));
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(started.count(), 0);
    m_engine.StartRecording(File("direct.wav").toStdWString());
    EXPECT_FALSE(m_engine.IsRecording());
    EXPECT_FALSE(QFileInfo::exists(File("direct.wav")));

    // A playback plays at its file's rate and is ended by the band the same way; stopped, it leaves
    // the output without a rate rather than at the file's.
    ChooseEntryToPlay(File("played.wav"));
    Play();
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    EXPECT_EQ(m_engine.GetOpenedRate(), 2 * kFileRate);
    window->OnDeviceBandwidthChanged(kTooFastBand - 1);
    ASSERT_GE(BandRate(), kMaxSoundRate);
    EXPECT_FALSE(m_engine.IsPlaying());
    ASSERT_TRUE(recorder->PlayThread().wait(10000));
    recorder->OnTimer();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(m_engine.GetOpenedRate(), 0);
    Play();
    ASSERT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    recorder->OnStopButton();
    EXPECT_EQ(m_engine.GetOpenedRate(), 0);
    EXPECT_FALSE(m_engine.HasOutput());

    // A band that sounds again records at its own rate.
    window->OnDeviceBandwidthChanged(kOtherBand);
    const QString again = File("again.wav");
    ASSERT_EQ(QString::fromStdWString(FileEntryRecording(again).SoundRecordingFile), again);
    Feed(100);
    recorder->OnStopButton();
    ExpectFinished(again, 100);
    EXPECT_EQ(ReadWavFile(again).rate, BandRate() / 2);
}
// A write the disk refuses ends the recording as a full disk does: the tick says so, and what reached
// the disk is a WAV file with the sizes of its frames, which plays.
TEST_F(SoundRecordingTest, ASoundRecordingCutByAFailedWriteSaysNoFreeDiskSpace)
{
    const QString recorded = File("recorded.wav");
    ASSERT_FALSE(FileEntryRecording(recorded).SoundRecordingFile.empty());
    QSignalSpy stopped(recorder, &CSoundRecorderWindow::recordingStopped);
    constexpr qint64 kLimitBytes = 44 + 4 * 3000;
    {
        CFileSizeLimit limit(kLimitBytes);
        ASSERT_TRUE(limit.Active());
        Feed(BandRate() / 2);  // a second of frames, far more than the limit takes
    }
    EXPECT_FALSE(m_engine.IsRecording());

    prompt->Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    recorder->OnTimer();
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_FALSE(recorder->IsTicking());
    EXPECT_EQ(stopped.count(), 1);
    const SWavFile wav = ReadWavFile(recorded);
    ASSERT_TRUE(wav.read);
    EXPECT_GT(wav.dataBytes, 0);
    EXPECT_LE(wav.fileBytes, kLimitBytes);
    EXPECT_EQ(wav.dataBytes, wav.dataAvailable);
    EXPECT_EQ(wav.riffBytes, 36 + wav.dataBytes);

    recorder->OnPlayButton();
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Playing recording"));
    EXPECT_TRUE(m_engine.IsPlaying());
    recorder->OnStopButton();

    // A second one cut the same way and asked about before the tick, by a new entry: told first.
    const QString second = File("second.wav");
    ASSERT_FALSE(FileEntryRecording(second).SoundRecordingFile.empty());
    {
        CFileSizeLimit limit(kLimitBytes);
        Feed(BandRate() / 2);
    }
    ASSERT_FALSE(m_engine.IsRecording());
    prompt->Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    const QString third = File("third.wav");
    EXPECT_EQ(QString::fromStdWString(FileEntryRecording(third).SoundRecordingFile), third);
    EXPECT_EQ(prompt->Pending(), 0u);
    EXPECT_EQ(recorder->GetStatus(), QStringLiteral("Recording sound"));
    recorder->OnStopButton();
}
// A recording the program never gets to close (a kill) keeps its sound: while it runs, its header
// counts all but the last second of what was recorded.
TEST_F(SoundRecordingTest, ARunningSoundRecordingsHeaderCountsAllButItsLastSecond)
{
    const QString recorded = File("running.wav");
    ASSERT_FALSE(FileEntryRecording(recorded).SoundRecordingFile.empty());
    const int second = BandRate() / 2;  // frames a second: the output's rate
    const int frames = 2 * second + second / 3;
    Feed(frames);
    ASSERT_TRUE(m_engine.IsRecording());

    const SWavFile wav = ReadWavFile(recorded);
    ASSERT_TRUE(wav.read);
    EXPECT_GE(wav.dataBytes, 4 * qint64{frames - second});
    EXPECT_EQ(wav.dataBytes % 4, 0);
    EXPECT_LE(wav.dataBytes, wav.dataAvailable);
    EXPECT_EQ(wav.riffBytes, 36 + wav.dataBytes);

    recorder->OnStopButton();
    ExpectFinished(recorded, frames);
}
// A channel re-selection turns the demodulator's sound button off, and the output with it.
TEST_F(SoundRecordingTest, AChannelSwitchClosesTheDemodulatorOutputWithItsButton)
{
    QPushButton* button = ui().m_pDemodSoundButton;
    button->click();
    ASSERT_TRUE(button->isChecked());
    ASSERT_TRUE(m_engine.IsOutputOn());
    window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, false);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("Device"), QStringLiteral("DemodSoundEnabled"), 1), 0);
    EXPECT_FALSE(m_engine.IsOutputOn());
}
}  // namespace
