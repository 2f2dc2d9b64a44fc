// The monitoring and recording windows the main window creates, and what it calls on them.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLCDNumber>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "devicethread.h"
#include "fftoptions.h"
#include "filesizelimit.h"
#include "globals.h"
#include "imonitoring.h"
#include "isignalrecorder.h"
#include "isoundengine.h"
#include "monitoring2window.h"
#include "parameters.h"
#include "privatecore.h"
#include "programstart.h"
#include "scriptedprompt.h"
#include "signalrecorderwindow.h"
#include "soundrecorderwindow.h"
#include "ui_monitoring2window.h"
#include "utils.h"
#include "veltrano.h"
#include "wavfile.h"

// Failing comparisons show texts as text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{
// The disk every free-space question gets for as long as it lives; no value stands for a volume that
// cannot be asked. A bare byte count is both free and writable. The folders asked are kept.
class CFreeSpace
{
public:
    // Gives one count as both the free and the writable bytes through Both, so 9999 answers {9999,
    // 9999}; std::nullopt makes every query report a volume that cannot be asked. m_space is set
    // before Install, so the hook never answers with an unset value.
    explicit CFreeSpace(std::optional<quint64> bytes) : m_space(Both(bytes)) { Install(); }
    // Takes the free and the writable bytes apart, so a test can offer free blocks this user may
    // not write, as OnlyTheSpaceThisUserMayWriteCounts does with kReserved.
    explicit CFreeSpace(CUtils::DiskSpace space) : m_space(space) { Install(); }
    // Clears the hook because the installed lambda captures this and would otherwise be called on
    // a destroyed object. Instances do not stack: destroying an inner one clears the hook instead
    // of restoring an outer one still alive.
    ~CFreeSpace() { CUtils::SetDiskFreeSpaceQuery(nullptr); }
    // Copying is deleted because the hook holds this; two copies would share one hook, and each
    // destructor would clear it.
    CFreeSpace(const CFreeSpace&) = delete;
    CFreeSpace& operator=(const CFreeSpace&) = delete;

    // Changes what later queries return without installing the hook again. A test uses it to make
    // a volume unaskable while a recording runs.
    void Set(std::optional<quint64> bytes) { m_space = Both(bytes); }

    // Every folder passed to the query, in call order and with repeats. The free-space cases
    // expect exactly one entry: the recording's folder with a trailing slash.
    QStringList asked;

private:
    // The lambda reads m_space only when a query arrives, so a Set call takes effect at the very
    // next query.
    void Install()
    {
        CUtils::SetDiskFreeSpaceQuery(
            [this](const QString& folder)
            {
                asked.push_back(folder);
                return m_space;
            });
    }

    // Maps one count to a DiskSpace holding it in both fields. An absent count stays absent, which
    // queries report as a volume that cannot be asked.
    static std::optional<CUtils::DiskSpace> Both(std::optional<quint64> bytes)
    {
        if (!bytes)
            return std::nullopt;
        return CUtils::DiskSpace{*bytes, *bytes};
    }

    // Returned by every query; nullopt means the volume cannot be asked.
    std::optional<CUtils::DiskSpace> m_space;
};

// Far more free bytes than the largest threshold the cases probe (1000000000), so with this value
// no start is refused and no low-space warning appears.
constexpr quint64 kPlenty = 500000000000ull;

// A PCM WAV of 16-bit stereo frames of silence.
void WriteWav(const QString& path, int frames, int rate)
{
    // ASSERT_TRUE inside a void helper returns only from this helper on failure. The calling test
    // goes on and fails later when it plays the missing file.
    ASSERT_TRUE(WriteSilentWav(path, frames, rate));
}

// Finds a descendant by object name. A missing child is recorded as a non-fatal failure that names
// it, and nullptr is returned, so a caller must check the result before dereferencing it.
template <typename T>
T* Child(QWidget& window, const char* name)
{
    // findChild searches recursively, so widgets nested inside the LCD panel are found as well.
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Each window is parented to main and deleted by its unique_ptr at the end of its iteration, while
// main is still alive.
TEST(MonitoringWindows, BuildWithSettingsNameAndTitle)
{
    QMainWindow main;
    CPrivateCore core;
    // make builds a window for a given parent. Both recorder windows share the settings name
    // "RecorderWindow" and differ only in their title.
    struct Case
    {
        // The signal recorder's factory captures core by reference, because that window needs the
        // core's recorder.
        std::function<CQDockWindow*(QWidget*)> make;
        const char* settingsName;
        const char* title;
    } cases[] = {
        {[](QWidget* p) { return new CMonitoring2Window(p); }, "Monitoring2Window", "Monitoring Window"},
        {[&](QWidget* p) { return new CSignalRecorderWindow(p, core.Recorder()); }, "RecorderWindow",
         "Signal Recorder"},
        {[](QWidget* p) { return new CSoundRecorderWindow(p); }, "RecorderWindow", "Sound Recording"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.settingsName);
        std::unique_ptr<CQDockWindow> window(c.make(&main));
        EXPECT_EQ(window->GetSettingsName(), QString::fromLatin1(c.settingsName));
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
    }
}

// FormatClock takes whole seconds. 3661 is 1 h 1 min 1 s, and 86461 (86400 + 61) wraps past a day
// to 00:01:01, so the hour field shows only the hour within the day.
TEST(RecorderWindow, ClockShowsHoursMinutesSecondsAndWrapsAfterADay)
{
    struct Case
    {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {86399, "23:59:59"}, {86400 + 61, "00:01:01"}};
    for (const Case& c : cases)
        EXPECT_EQ(CRecorderWindow::FormatClock(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// The settings are written before the window is constructed, so the values read back afterwards
// show what the constructor did to them. g_Parameters is global and keeps these values after the
// test.
TEST(RecorderWindow, FormHoldsTheClocksStatusAndButtonsAndResetsTheStoredSize)
{
    // Left, Top, Right and Bottom under this section hold the stored rectangle of both recorder
    // windows.
    const QString section = QStringLiteral("RecorderWindow");
    g_Parameters.SetInt(section, QStringLiteral("Left"), 20);
    g_Parameters.SetInt(section, QStringLiteral("Top"), 30);
    g_Parameters.SetInt(section, QStringLiteral("Right"), 999);
    g_Parameters.SetInt(section, QStringLiteral("Bottom"), 888);
    CPrivateCore core;
    CSignalRecorderWindow window(nullptr, core.Recorder());
    // The place stays, the size is 310 x 127 again.
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Left"), 0), 20);
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Top"), 0), 30);
    // The stored size is reset to 310 x 127 while the place stays: Right is 20 + 310 = 330 and
    // Bottom is 30 + 127 = 157.
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Right"), 0), 330);
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Bottom"), 0), 157);

    // The live window is 400 x 145, a size of its own apart from the stored rectangle. Its maximum
    // height keeps it from growing taller.
    EXPECT_EQ(window.size(), QSize(400, 145));
    EXPECT_EQ(window.maximumHeight(), 145);
    // The window floats and has no allowed dock area, so it cannot be docked into the main window.
    EXPECT_TRUE(window.isFloating());
    EXPECT_EQ(window.allowedAreas(), Qt::NoDockWidgetArea);

    auto* panel = Child<QWidget>(window, "m_pRecorderLcdWidget");
    ASSERT_NE(panel, nullptr);
    // The style sheet is compared as a literal string, so even a change in spacing fails this
    // check.
    EXPECT_EQ(panel->styleSheet(),
              QStringLiteral("QWidget { border: 1px solid rgb(200,200,200);  color: black;  "
                             "background-color: rgb(100,149,237); } QLCDNumber { border: "
                             "0px; }QLabel { border: 0px; }"));
    EXPECT_EQ(panel->font().family(), QStringLiteral("Arial"));

    const struct
    {
        const char* name;
        const char* text;
    } labels[] = {{"label_41", "Time"}, {"label_42", "Length"}, {"m_pStatusLabel", "Idle"}};
    for (const auto& l : labels)
    {
        auto* label = Child<QLabel>(window, l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(l.text)) << l.name;
        EXPECT_EQ(label->parentWidget(), panel) << l.name;
    }
    EXPECT_TRUE(Child<QLabel>(window, "m_pStatusLabel")->wordWrap());

    // Eight digits fit the HH:MM:SS text that FormatClock produces.
    for (const char* name : {"m_pTimeLcd", "m_pLengthLcd"})
    {
        auto* lcd = Child<QLCDNumber>(window, name);
        ASSERT_NE(lcd, nullptr);
        EXPECT_EQ(lcd->digitCount(), 8) << name;
        EXPECT_EQ(lcd->segmentStyle(), QLCDNumber::Flat) << name;
        EXPECT_EQ(lcd->frameShape(), QFrame::NoFrame) << name;
        EXPECT_EQ(lcd->parentWidget(), panel) << name;
    }

    auto* slider = Child<QSlider>(window, "m_pPositionSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    // The slider stays hidden until a playback shows it, as the playback test checks with its
    // maximum.
    EXPECT_TRUE(slider->isHidden());

    // Rewind and fast-forward are hidden; Play and Stop are shown. All four buttons are fixed at
    // 30 x 30.
    const struct
    {
        const char* name;
        bool hidden;
    } buttons[] = {{"m_pRewindButton", true},
                   {"m_pPlayButton", false},
                   {"m_pStopButton", false},
                   {"m_pFFwdButton", true}};
    for (const auto& b : buttons)
    {
        auto* button = Child<QPushButton>(window, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->minimumSize(), QSize(30, 30)) << b.name;
        EXPECT_EQ(button->maximumSize(), QSize(30, 30)) << b.name;
        EXPECT_EQ(button->isHidden(), b.hidden) << b.name;
    }
    // Icons are compared by rendering both at 16 x 16 and comparing the images, because QIcon has
    // no equality operator.
    const QSize icon(16, 16);
    EXPECT_EQ(Child<QPushButton>(window, "m_pPlayButton")->icon().pixmap(icon).toImage(),
              window.style()->standardIcon(QStyle::SP_MediaPlay).pixmap(icon).toImage());
    EXPECT_EQ(Child<QPushButton>(window, "m_pStopButton")->icon().pixmap(icon).toImage(),
              window.style()->standardIcon(QStyle::SP_MediaStop).pixmap(icon).toImage());
}

// Translates the recorder texts as a second interface language would.
class GermanRecorderTexts : public QTranslator
{
public:
    // Returns German only for an exact context and source pair. Any other pair gets a null
    // QString, which Qt treats as no translation, so the source text is used.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        static const struct
        {
            const char* context;
            const char* source;
            const char* german;
        } texts[] = {
            {"CRecorderWindow", "Signal Recorder", "Signalrekorder"},
            {"CRecorderWindow", "Time", "Zeit"},
            {"CRecorderWindow", "Length", "Dauer"},
            {"CRecorderWindow", "Idle", "Bereit"},
            {"CSoundRecorderWindow", "Sound Recording", "Tonaufnahme"},
            {"CSoundRecorderWindow", "Recording sound", "Ton wird aufgenommen"},
        };
        // The context must match too: "Signal Recorder" is translated only in CRecorderWindow, and
        // "Sound Recording" only in CSoundRecorderWindow.
        for (const auto& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.german);
        return QString();
    }
    // Reports the translator as having texts, since no file is ever loaded into it.
    bool isEmpty() const override { return false; }
};

// A sound engine that records when the test lets it create its file. Unlike the library's engine, it
// may raise its recording flag without a file: the window asks for the file as well.
class CFakeSoundEngine : public ISoundEngine
{
public:
    // When false, StartRecording neither raises the flag nor creates a file, as when an engine
    // cannot create its file.
    bool canCreate = true;
    bool recording = false;
    bool Open(int, int) override { return true; }
    void ResetBuffers() override {}
    void Close() override {}
    void PlaySample(double) override {}
    void StartRecording(const std::wstring& path) override
    {
        // The flag follows canCreate, not whether the open below succeeded. With a directory at
        // the path, the flag goes up and no file appears; the sound window test relies on this
        // when it checks the file itself.
        recording = canCreate;
        // Opening WriteOnly creates an empty file. The QFile closes it when it goes out of scope
        // at the end of the call.
        QFile file(QString::fromStdWString(path));
        if (canCreate)
            (void)file.open(QIODevice::WriteOnly);
    }
    // Only lowers the flag and leaves any file that was created in place.
    void StopRecording() override { recording = false; }
    bool OpenPlayback(const std::wstring&) override { return false; }
    void StopPlayback() override {}
    bool PlayNextBlock() override { return false; }
    int GetPlaybackLength() override { return 0; }
    void SetRangeSoundOn(bool) override {}
    bool IsRangeSoundOn() override { return false; }
    void SetUseAgc(bool) override {}
    void SetSoundLevel(int) override {}
    int GetAgcLevel() override { return 0; }
    bool IsOutputOn() override { return true; }
    bool IsPlaying() override { return false; }
    bool IsRecording() override { return recording; }
};

// The signal window stays idle while the sound window runs a recording, so the test covers both an
// idle status and a running status.
TEST(RecorderWindow, LanguageChangeTranslatesTheFormAgainAndKeepsWhatTheWindowsSet)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    CSignalRecorderWindow signal(nullptr, core.Recorder());
    CFakeSoundEngine engine;
    CSoundRecorderWindow sound(nullptr, &engine);
    QTemporaryDir dir;
    // Starts a sound run first, so the sound window's status holds a run's text when the language
    // changes. kPlenty lets the free-space check pass.
    sound.StartRecording(dir.filePath(QStringLiteral("s.wav")), 0.0, 0.0, 0);
    ASSERT_EQ(sound.GetStatus(), QStringLiteral("Recording sound"));

    // One event object serves every send. sendEvent delivers it at once, so each check sees the
    // form after it has been translated again.
    QEvent change(QEvent::LanguageChange);
    GermanRecorderTexts german;
    QCoreApplication::installTranslator(&german);
    QCoreApplication::sendEvent(&signal, &change);
    QCoreApplication::sendEvent(&sound, &change);
    EXPECT_EQ(signal.windowTitle(), QStringLiteral("Signalrekorder"));
    EXPECT_EQ(Child<QLabel>(signal, "label_41")->text(), QStringLiteral("Zeit"));
    EXPECT_EQ(Child<QLabel>(signal, "label_42")->text(), QStringLiteral("Dauer"));
    EXPECT_EQ(signal.GetStatus(), QStringLiteral("Bereit"));
    EXPECT_EQ(sound.windowTitle(), QStringLiteral("Tonaufnahme"));
    // The form's own "Idle" does not replace the status of a run.
    EXPECT_EQ(sound.GetStatus(), QStringLiteral("Ton wird aufgenommen"));

    // After the translator is removed, the same event must bring back the English texts. This
    // shows the windows read the current translations on each change rather than keeping the first
    // ones.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::sendEvent(&signal, &change);
    QCoreApplication::sendEvent(&sound, &change);
    for (CRecorderWindow* window :
         {static_cast<CRecorderWindow*>(&signal), static_cast<CRecorderWindow*>(&sound)})
    {
        EXPECT_EQ(Child<QLabel>(*window, "label_41")->text(), QStringLiteral("Time"));
        EXPECT_EQ(Child<QLabel>(*window, "label_42")->text(), QStringLiteral("Length"));
    }
    EXPECT_EQ(signal.GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(signal.windowTitle(), QStringLiteral("Signal Recorder"));
    EXPECT_EQ(sound.windowTitle(), QStringLiteral("Sound Recording"));
    EXPECT_EQ(sound.GetStatus(), QStringLiteral("Recording sound"));
    // Ends the sound run, so the window is idle before it is destroyed.
    sound.OnStopButton();
}

TEST(SignalRecorderWindow, AFileThatCannotBeOpenedStartsNothing)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CPrivateCore core;
    CSignalRecorderWindow window(nullptr, core.Recorder());
    QSignalSpy started(&window, &CSignalRecorderWindow::playbackStarted);
    QSignalSpy stopped(&window, &CSignalRecorderWindow::playbackStopped);
    QTemporaryDir dir;
    // No file exists under this name in the new temporary folder. Playback fails at the open: the
    // status is set, playbackStarted is not emitted and the timer stays off.
    window.StartPlayback(dir.filePath(QStringLiteral("none.rec")), 10);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Could not open file"));
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(window.IsTicking());

    // The free space of a folder that does not exist cannot be asked: none is assumed.
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    // No CFreeSpace is alive yet, so this query is not hooked; the folder path does not exist.
    window.StartRecording(dir.filePath(QStringLiteral("no/such/folder/x.rec")), 100.0, 200.0, 0);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_FALSE(window.IsTicking());
    EXPECT_FALSE(window.IsBusy());
    // Pending 0 shows that the scripted "No free disk space!" box was actually shown.
    EXPECT_EQ(prompt.Pending(), 0u);

    // A folder where the file should be: the library refuses the file.
    CFreeSpace disk(kPlenty);
    // A directory with the file's name makes the create fail even though the free-space check
    // passes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.rec")));
    window.StartRecording(dir.filePath(QStringLiteral("taken.rec")), 100.0, 200.0, 0);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Could not create file"));
    EXPECT_FALSE(window.IsTicking());
    EXPECT_FALSE(window.IsBusy());

    // Stop with nothing running still tells the main window playback is over.
    window.OnStopButton();
    EXPECT_EQ(stopped.count(), 1);
    // Stop also replaces the status left by the earlier failure with Idle.
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
}

TEST(SignalRecorderWindow, ARecordingRunsUntilItsStopTime)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    CSignalRecorderWindow window(nullptr, core.Recorder());
    QSignalSpy stopped(&window, &CSignalRecorderWindow::playbackStopped);
    QTemporaryDir dir;
    // The last argument, 3, ends the run at the third OnTimer call. Other tests pass 0 and run
    // until they stop the recording themselves.
    window.StartRecording(dir.filePath(QStringLiteral("x.rec")), 100.0, 200.0, 3);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    EXPECT_TRUE(window.IsBusy());
    // Hiding is refused while recording.
    window.setVisible(false);
    EXPECT_TRUE(window.isVisible());
    // OnTimer is called directly, once per tick, so the test does not wait for real seconds.
    for (int tick = 0; tick < 3; ++tick)
        window.OnTimer();
    EXPECT_FALSE(window.IsBusy());
    EXPECT_FALSE(window.IsTicking());
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_EQ(stopped.count(), 0);  // a stopped recording is no playback
    // Once the run has ended, hiding works again.
    window.setVisible(false);
    EXPECT_FALSE(window.isVisible());
}

TEST(SignalRecorderWindow, PlayAfterARecordingPlaysItForItsRecordedLength)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    CSignalRecorderWindow window(nullptr, core.Recorder());
    QSignalSpy started(&window, &CSignalRecorderWindow::playbackStarted);
    QSignalSpy stopped(&window, &CSignalRecorderWindow::playbackStopped);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.rec"));
    // A stop time of 0 means the recording only ends when the test stops it.
    window.StartRecording(path, 100.0, 200.0, 0);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    for (int tick = 0; tick < 3; ++tick)
        window.OnTimer();
    auto* slider = Child<QSlider>(window, "m_pPositionSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 0) << "a recording has no length to move along";
    // Stopping a recording emits no playbackStopped; only a playback emits it.
    window.OnStopButton();
    EXPECT_EQ(stopped.count(), 0);

    // Play opens the file that was just recorded. The stop it calls before starting emits one
    // playbackStopped, so the count becomes 1.
    window.OnPlayButton();
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing"));
    EXPECT_EQ(stopped.count(), 1) << "the stop before the new start finds no recording";
    EXPECT_TRUE(window.IsTicking());
    EXPECT_FALSE(slider->isHidden());
    // The three ticks during recording gave the file a length of 3, which becomes the slider's
    // range.
    EXPECT_EQ(slider->maximum(), 3);
    ASSERT_EQ(started.count(), 1);
    // The band comes back from the file's header.
    EXPECT_EQ(started.at(0).at(2).toDouble(), 100.0);
    EXPECT_EQ(started.at(0).at(3).toDouble(), 200.0);
    window.OnTimer();
    window.OnTimer();
    // Each tick moves the slider by one, so two ticks give 2.
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Playing"));
    EXPECT_TRUE(window.IsBusy());
    // The third tick reaches the length of 3. It ends the playback and emits the second
    // playbackStopped.
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(window.IsTicking());
    EXPECT_EQ(stopped.count(), 2);
}

// While monitoring records, the window's Play and Stop are refused with "Unable to play back file!", as
// a play from the archive is: monitoring's recording goes on, and only monitoring's stop ends it.
TEST(SignalRecorderWindow, PlayAndStopAreRefusedWhileMonitoringRecords)
{
    CScriptedPrompt prompt;
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    // The monitoring object is owned by the test through unique_ptr. It records through the same
    // core recorder that the window is given below.
    std::unique_ptr<IMonitoring> monitoring(core.Get<IMonitoring>(16));
    ASSERT_NE(monitoring, nullptr);
    QTemporaryDir dir;
    const QString watched = dir.filePath(QStringLiteral("watch.rec"));
    // One enabled task that records the signal over 100 to 200 into watched. Starting it makes the
    // shared recorder record at once, which the assert after Start requires.
    MONITORING_TASK task;
    task.Enabled = true;
    task.Name = L"watch";
    task.RecordSignal = true;
    task.SignalFileName = watched.toStdWString();
    task.Ranges = {{100.0, 200.0}};
    monitoring->AddTask(task);
    monitoring->Start({}, 1000);
    ISignalRecorder* recorder = core.Recorder();
    ASSERT_TRUE(recorder->IsRecording());

    // The window is created while the recording runs, so the recording belongs to monitoring and
    // not to the window.
    CSignalRecorderWindow window(nullptr, recorder);
    QSignalSpy started(&window, &CSignalRecorderWindow::playbackStarted);
    EXPECT_FALSE(window.IsBusy()) << "the recording is not the window's";
    // Three warnings are queued, one each for Play, Stop and StartPlayback. Pending 0 afterwards
    // shows that every call was refused with a box.
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Unable to play back file!"))
        .Answer(QMessageBox::Ok, QStringLiteral("Unable to play back file!"))
        .Answer(QMessageBox::Ok, QStringLiteral("Unable to play back file!"));
    window.OnPlayButton();
    window.OnStopButton();
    window.StartPlayback(watched, 3);
    EXPECT_EQ(prompt.Pending(), 0u);
    for (const CScriptedPrompt::Record& asked : prompt.Asked())
        EXPECT_EQ(asked.icon, QMessageBox::Warning);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(window.IsTicking());
    // The window's Stop left monitoring's recording running, and no playback started on the shared
    // recorder.
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_FALSE(recorder->IsPlaying());

    // Only monitoring's own Stop ends the recording and closes the file, which can then be
    // checked.
    monitoring->Stop(5000);
    EXPECT_FALSE(recorder->IsRecording());
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(recorder->CheckRecordingFile(watched.toStdWString(), info));
    EXPECT_EQ(info.duration, 4) << "monitoring's own stop closed the recording";
}

// Starts a recording in each window with a disk of the given free bytes and reports what the operator
// saw; both windows work on the library's own recorder and sound engine.
TEST(RecorderWindow, FreeSpaceDecidesWhetherARecordingStartsAndWarns)
{
    // Sound starts from 10000 free bytes and never warns. Signal refuses at 999999 and below,
    // starts with a warning at 999999999 and starts quietly at 1000000000.
    const struct
    {
        bool sound;
        quint64 freeBytes;
        bool starts;
        bool warns;
    } cases[] = {
        {true, 9999, false, false},       {true, 10000, true, false},      {true, 999999, true, false},
        {true, 999999999, true, false},   {true, 1000000000, true, false}, {false, 9999, false, false},
        {false, 10000, false, false},     {false, 999999, false, false},   {false, 999999999, true, true},
        {false, 1000000000, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.sound ? "sound " : "signal ") << c.freeBytes);
        // Each case gets a new prompt, scripted with exactly the boxes its row expects: the
        // refusal, the low-space warning, or neither.
        CScriptedPrompt prompt;
        if (!c.starts)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
        if (c.warns)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Free disk space is too low!"));
        // The hook is installed before the core and the window exist, so every query made in this
        // case goes through it.
        CFreeSpace disk(c.freeBytes);
        CPrivateCore core;
        std::unique_ptr<CRecorderWindow> window;
        std::unique_ptr<QSignalSpy> soundStarted;
        if (c.sound)
        {
            // The spy is created from the concrete pointer, because recordingStarted belongs to
            // the sound window and not to the base class.
            auto* sound = new CSoundRecorderWindow(nullptr, core.Get<ISoundEngine>(10));
            soundStarted = std::make_unique<QSignalSpy>(sound, &CSoundRecorderWindow::recordingStarted);
            window.reset(sound);
        }
        else
        {
            window = std::make_unique<CSignalRecorderWindow>(nullptr, core.Recorder());
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("take.rec"));
        window->StartRecording(path, 100.0, 200.0, 0);

        // Exactly one query, for the recording's folder with a trailing '/', whether or not the
        // start succeeds.
        EXPECT_EQ(disk.asked, QStringList{dir.path() + QLatin1Char('/')});
        EXPECT_EQ(prompt.Pending(), 0u);
        // One refusal box if the start is refused, plus one warning if the row warns. For example,
        // signal at 999999999 expects exactly one box.
        ASSERT_EQ(prompt.Asked().size(), (c.starts ? 0u : 1u) + (c.warns ? 1u : 0u));
        if (!prompt.Asked().empty())
        {
            // The first box is Critical when the start is refused and Warning when it only warns
            // about low space.
            EXPECT_EQ(prompt.Asked()[0].icon, c.starts ? QMessageBox::Warning : QMessageBox::Critical);
        }
        EXPECT_EQ(window->IsBusy(), c.starts);
        EXPECT_EQ(window->IsTicking(), c.starts);
        // The file exists exactly when the recording started, so a refused start creates nothing.
        EXPECT_EQ(QFileInfo::exists(path), c.starts);
        if (soundStarted)
        {
            EXPECT_EQ(soundStarted->count(), c.starts ? 1 : 0) << "a refused recording is never announced";
        }
        const QString running =
            c.sound ? QStringLiteral("Recording sound") : QStringLiteral("Recording signal");
        EXPECT_EQ(window->GetStatus(), c.starts ? running : QStringLiteral("No free disk space"));
        // window is declared after core, so Stop runs and the window is destroyed before the
        // engine or recorder it uses.
        window->Stop();
    }
}

// Starting needs 10000 bytes, but a running sound recording must find 1000000 at each tick. So
// 10000 and 999999 start and then stop at the first tick, while 1000000 keeps recording.
TEST(SoundRecorderWindow, ARecordingBelowTheTickLimitStopsAtTheFirstTick)
{
    const struct
    {
        quint64 freeBytes;
        bool stops;
    } cases[] = {{10000, true}, {999999, true}, {1000000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.freeBytes);
        CScriptedPrompt prompt;
        if (c.stops)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
        CFreeSpace disk(c.freeBytes);
        CPrivateCore core;
        ISoundEngine* engine = core.Get<ISoundEngine>(10);
        CSoundRecorderWindow window(nullptr, engine);
        QSignalSpy stopped(&window, &CSoundRecorderWindow::recordingStopped);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("take.wav"));
        // The engine is the core's real sound engine, so the file is created and still exists
        // after the stop.
        window.StartRecording(path, 0.0, 0.0, 0);
        ASSERT_EQ(window.GetStatus(), QStringLiteral("Recording sound"));
        window.OnTimer();
        EXPECT_EQ(engine->IsRecording(), !c.stops);
        EXPECT_EQ(window.IsTicking(), !c.stops);
        EXPECT_EQ(stopped.count(), c.stops ? 1 : 0);
        EXPECT_EQ(window.GetStatus(),
                  c.stops ? QStringLiteral("No free disk space") : QStringLiteral("Recording sound"));
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_TRUE(QFileInfo(path).isFile()) << "what was recorded is kept";
        window.Stop();
    }
}

TEST(RecorderWindow, AVolumeThatCannotBeAskedHasNoFreeSpace)
{
    QTemporaryDir dir;
    // At the start: refused in both windows.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"))
            .Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
        // nullopt makes every query report a volume that cannot be asked, and both windows must
        // treat that as no space.
        CFreeSpace disk(std::nullopt);
        CPrivateCore core;
        CSignalRecorderWindow signal(nullptr, core.Recorder());
        CFakeSoundEngine engine;
        CSoundRecorderWindow sound(nullptr, &engine);
        QSignalSpy soundStarted(&sound, &CSoundRecorderWindow::recordingStarted);
        signal.StartRecording(dir.filePath(QStringLiteral("a.rec")), 100.0, 200.0, 0);
        // Two starts, one in each window, use up the two scripted refusals.
        sound.StartRecording(dir.filePath(QStringLiteral("a.wav")), 0.0, 0.0, 0);
        for (CRecorderWindow* window :
             {static_cast<CRecorderWindow*>(&signal), static_cast<CRecorderWindow*>(&sound)})
        {
            EXPECT_EQ(window->GetStatus(), QStringLiteral("No free disk space"));
            EXPECT_FALSE(window->IsBusy());
            EXPECT_FALSE(window->IsTicking());
        }
        EXPECT_EQ(soundStarted.count(), 0);
        EXPECT_FALSE(engine.recording);
        // The folder holds no file at all, so neither window created one before refusing.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    // During a signal recording: stopped at the next tick, the file closed with its length.
    CScriptedPrompt prompt;
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    ISignalRecorder* recorder = core.Recorder();
    CSignalRecorderWindow window(nullptr, recorder);
    const QString path = dir.filePath(QStringLiteral("x.rec"));
    window.StartRecording(path, 100.0, 200.0, 0);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    // The first tick, with plenty of space, keeps the recording running.
    window.OnTimer();
    EXPECT_TRUE(recorder->IsRecording());
    // From here on the query reports an unaskable volume, which the next tick must treat as no
    // space.
    disk.Set(std::nullopt);
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    window.OnTimer();
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(window.IsTicking());
    EXPECT_EQ(window.GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_EQ(prompt.Pending(), 0u);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    // A stop during a run uses the Critical icon, as a refused start does.
    EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);

    // A second core reads the file, so the check does not depend on the state of the recorder that
    // wrote it.
    CPrivateCore reader;
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(reader.Recorder()->CheckRecordingFile(path.toStdWString(), info));
    ASSERT_TRUE(reader.Recorder()->OpenRecording(path.toStdWString(), 0, false));
    EXPECT_EQ(reader.Recorder()->GetFreqBegin(), 100.0);
    EXPECT_EQ(reader.Recorder()->GetFreqEnd(), 200.0);
}

// Free blocks that only the superuser may write are no room for a recording: the windows refuse, warn
// and stop on what this user can write.
TEST(RecorderWindow, OnlyTheSpaceThisUserMayWriteCounts)
{
    // Free space includes 2000000000 bytes only the superuser may write; that amount alone would
    // pass every limit. Each case therefore passes or fails on the writable bytes alone.
    constexpr quint64 kReserved = 2000000000;
    const struct
    {
        bool sound;
        quint64 availableBytes;
        bool starts;
        bool warns;
    } cases[] = {
        {false, 999999, false, false},
        {false, 999999999, true, true},
        {true, 9999, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.sound ? "sound " : "signal ") << c.availableBytes);
        CScriptedPrompt prompt;
        if (!c.starts)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
        if (c.warns)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Free disk space is too low!"));
        // The first field is the reserved bytes plus the row's bytes, and the second is the row's
        // bytes alone, the part this user may write.
        CFreeSpace disk(CUtils::DiskSpace{kReserved + c.availableBytes, c.availableBytes});
        CPrivateCore core;
        std::unique_ptr<CRecorderWindow> window;
        if (c.sound)
            window = std::make_unique<CSoundRecorderWindow>(nullptr, core.Get<ISoundEngine>(10));
        else
            window = std::make_unique<CSignalRecorderWindow>(nullptr, core.Recorder());
        QTemporaryDir dir;
        window->StartRecording(dir.filePath(QStringLiteral("take.rec")), 100.0, 200.0, 0);
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(window->IsBusy(), c.starts);
        window->Stop();
    }

    // A running recording whose writable space falls under the limit stops at the next tick.
    CScriptedPrompt prompt;
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    CSignalRecorderWindow window(nullptr, core.Recorder());
    QTemporaryDir dir;
    window.StartRecording(dir.filePath(QStringLiteral("take.rec")), 100.0, 200.0, 0);
    ASSERT_TRUE(core.Recorder()->IsRecording());
    // An inner CFreeSpace replaces disk's hook. Its writable part is one byte under the tick
    // limit, so the reserved bytes beside it must not keep the recording alive.
    CFreeSpace reserved(CUtils::DiskSpace{kReserved, CRecorderWindow::kTickFreeSpaceLimit - 1});
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    window.OnTimer();
    EXPECT_FALSE(core.Recorder()->IsRecording());
    EXPECT_EQ(window.GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_EQ(prompt.Pending(), 0u);
}

// The disk fills although it seemed to have room (the file size limit plays the full disk): the
// library's failed write stops the window with the full-disk message, and what was written plays.
TEST(SignalRecorderWindow, AWriteThatFailsStopsTheRecordingKeepingWhatWasWritten)
{
    CScriptedPrompt prompt;
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    // The test drives the blocks itself through the core's ReadData instead of a device loop.
    IKelthar* kelthar = core.Core();
    ASSERT_NE(kelthar, nullptr);
    kelthar->SetDemoMode(true);
    ISignalRecorder* recorder = core.Recorder();
    CSignalRecorderWindow window(nullptr, recorder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.rec"));
    window.StartRecording(path, 100.0, 200.0, 0);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Recording signal"));
    std::vector<uint8_t> block;
    ASSERT_TRUE(kelthar->ReadData(block, 1000, nullptr));
    // The first block is kept so it can be compared with what plays back later.
    const std::vector<uint8_t> first = block;
    // This tick writes the first block, and the file's size afterwards is the baseline for the
    // size limit.
    window.OnTimer();
    ASSERT_TRUE(window.IsTicking());
    const qint64 written = QFileInfo(path).size();
    ASSERT_GT(written, 0);

    {
        // The limit leaves only 100 bytes beyond what is on disk, and the test expects the next
        // block's write to fail. The limit ends with the scope, before the checks and the reader.
        CFileSizeLimit limit(static_cast<rlim_t>(written) + 100);
        ASSERT_TRUE(limit.Active());
        kelthar->ReadData(block, 2000, nullptr);
        prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
        window.OnTimer();
    }

    // The failed write must end the run, as a full disk found by the free-space check would, with
    // the same Critical message.
    EXPECT_FALSE(window.IsTicking());
    EXPECT_FALSE(window.IsBusy());
    EXPECT_EQ(window.GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_EQ(prompt.Pending(), 0u);
    CPrivateCore reader;
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(reader.Recorder()->CheckRecordingFile(path.toStdWString(), info));
    ASSERT_TRUE(reader.Recorder()->OpenRecording(path.toStdWString(), 0, false));
    std::vector<uint8_t> played;
    // The kept block is the first one the reader returns, and no partial second block follows it.
    ASSERT_TRUE(reader.Recorder()->ReadBlock(played));
    EXPECT_EQ(played, first) << "the block written before the disk filled is kept";
    EXPECT_FALSE(reader.Recorder()->ReadBlock(played)) << "nothing of the failed block";
}

TEST(SoundRecorderWindow, RecordingSignalsFrameTheEnginesRecording)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CFakeSoundEngine engine;
    CSoundRecorderWindow window(nullptr, &engine);
    QSignalSpy started(&window, &CSoundRecorderWindow::recordingStarted);
    QSignalSpy stopped(&window, &CSoundRecorderWindow::recordingStopped);
    QTemporaryDir dir;

    // A folder that does not exist has no free space to ask for: refused before the main window hears
    // of a recording.
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No free disk space!"));
    window.StartRecording(dir.filePath(QStringLiteral("no/such/folder/s.wav")), 0.0, 0.0, 0);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("No free disk space"));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(prompt.Pending(), 0u);

    // Queries are hooked from here on, so the engine failures below are not refused for lack of
    // space.
    CFreeSpace disk(kPlenty);
    // The engine could not create its file: the main window's reaction is undone.
    engine.canCreate = false;
    window.StartRecording(dir.filePath(QStringLiteral("s.wav")), 0.0, 0.0, 0);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Could not create file"));
    // started and stopped both go up: the window announces the start, then emits recordingStopped
    // when the engine reports that it is not recording.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(window.IsTicking());
    engine.canCreate = true;

    // A folder where the file should be: the engine says it records, yet there is no file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.wav")));
    window.StartRecording(dir.filePath(QStringLiteral("taken.wav")), 0.0, 0.0, 0);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Could not create file"));
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_FALSE(window.IsTicking());
    EXPECT_FALSE(engine.recording) << "the engine does not go on recording into nothing";

    // A stop time of 2: after the second tick the engine no longer records, and the third
    // recordingStopped is emitted.
    window.StartRecording(dir.filePath(QStringLiteral("s.wav")), 0.0, 0.0, 2);
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Recording sound"));
    EXPECT_EQ(started.count(), 3);
    window.OnTimer();
    EXPECT_TRUE(engine.recording);
    window.OnTimer();
    EXPECT_FALSE(engine.recording);
    EXPECT_EQ(stopped.count(), 3);

    // A new spy counts only the stops from here on. Stop with nothing running emits none, unlike
    // the signal window's playbackStopped.
    QSignalSpy idleStop(&window, &CSoundRecorderWindow::recordingStopped);
    window.OnStopButton();
    EXPECT_EQ(idleStop.count(), 0);
}

TEST(SoundRecorderWindow, AFileOfTwoAndAHalfSecondsStopsAtTheSecondTick)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    ISoundEngine* engine = core.Get<ISoundEngine>(10);
    CSoundRecorderWindow window(nullptr, engine);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    // 20000 frames at 8000 Hz make 2.5 s of sound.
    WriteWav(path, 20000, 8000);
    window.StartPlayback(path, 0);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing recording"));
    // The whole file is handed to the output long before it has sounded.
    ASSERT_TRUE(window.PlayThread().wait(10000));
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Playing recording"));
    EXPECT_TRUE(engine->IsPlaying());
    // The first tick, at 1 s, is still within the file's 2.5 s. The second, at 2 s, ends the
    // playback, so the end depends on ticks and not on the loop finishing.
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_FALSE(window.IsTicking());
}

// A sound engine with a file of `blocks` blocks, each of which waits while the test holds the engine.
class CHeldPlaybackEngine : public CFakeSoundEngine
{
public:
    // Returned as the playback length in seconds; 0 makes any tick past the start reach the end.
    int length = 0;
    int blocks = 1;
    bool OpenPlayback(const std::wstring&) override
    {
        m_playing = true;
        // The count of blocks left is reset on each open, so every playback plays blocks blocks.
        m_left = blocks;
        return true;
    }
    void StopPlayback() override { m_playing = false; }
    bool PlayNextBlock() override
    {
        // Each block first waits until the test releases the engine, then counts down.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_held; });
        // The comparison happens before the decrement: with blocks 1, the first call returns true
        // and the next returns false, which ends the loop.
        return m_left-- > 0;
    }
    int GetPlaybackLength() override { return length; }
    bool IsPlaying() override { return m_playing; }

    // Takes effect at the next block; a block already past the wait is not held.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // notify_all runs under the lock, so a block waiting in PlayNextBlock cannot miss the
        // change.
        m_held = false;
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false;
    int m_left = 0;
    // Atomic because the test thread reads it while the play loop sets it.
    std::atomic<bool> m_playing{false};
};

TEST(SoundRecorderWindow, AFileShorterThanASecondEndsAtTheFirstTickAfterItsLoop)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CHeldPlaybackEngine engine;
    engine.length = 0;
    engine.blocks = 1;
    CSoundRecorderWindow window(nullptr, &engine);
    // Holding before the start keeps the loop inside its only block. The first tick then sees a
    // loop still running, even though the length is 0.
    engine.Hold();
    window.StartPlayback(QStringLiteral("short.wav"), 0);
    ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing recording"));
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Playing recording")) << "its block is still being played";
    EXPECT_TRUE(window.IsTicking());
    engine.Release();
    // Release lets the block return and the loop end; the wait makes the next tick see the loop
    // finished.
    ASSERT_TRUE(window.PlayThread().wait(10000));
    window.OnTimer();
    EXPECT_EQ(window.GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(engine.IsPlaying());
    EXPECT_FALSE(window.IsTicking());

    // The real engine with half a second of sound.
    CFreeSpace disk(kPlenty);
    CPrivateCore core;
    ISoundEngine* real = core.Get<ISoundEngine>(10);
    CSoundRecorderWindow realWindow(nullptr, real);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.wav"));
    // 4000 frames at 8000 Hz make half a second, under one tick.
    WriteWav(path, 4000, 8000);
    realWindow.StartPlayback(path, 0);
    ASSERT_EQ(realWindow.GetStatus(), QStringLiteral("Playing recording"));
    ASSERT_TRUE(realWindow.PlayThread().wait(10000));
    realWindow.OnTimer();
    EXPECT_EQ(realWindow.GetStatus(), QStringLiteral("Idle"));
    EXPECT_FALSE(real->IsPlaying());
}

// A sound engine that plays an endless file and catches its file being closed under a block: the block
// reads the file's buffer, which StopPlayback frees.
class CCheckedPlaybackEngine : public CFakeSoundEngine
{
public:
    // Frees whatever buffer the last playback left.
    ~CCheckedPlaybackEngine() override { delete m_file.exchange(nullptr); }
    bool OpenPlayback(const std::wstring&) override
    {
        // Each open installs a new buffer of 4096 ones and frees the previous one. played restarts
        // at 0, so WaitForBlocks counts per round.
        delete m_file.exchange(new std::vector<int>(4096, 1));
        played = 0;
        m_playing = true;
        return true;
    }
    void StopPlayback() override
    {
        // A nonzero inside means a PlayNextBlock is between its increment and decrement, reading
        // the buffer this call is about to free. overlaps counts each such case.
        if (inside.load() != 0)
            ++overlaps;
        m_playing = false;
        // exchange makes a concurrent load see either the old pointer or nullptr, never a
        // half-written value.
        delete m_file.exchange(nullptr);
    }
    bool PlayNextBlock() override
    {
        ++inside;
        // Once the buffer is freed, loads see nullptr and the block returns false, which ends the
        // loop.
        const std::vector<int>* file = m_file.load();
        long sum = 0;
        if (file != nullptr)
            for (int value : *file)
                sum += value;
        // Every element is read and the total is kept, so the read cannot be dropped as unused.
        m_sum += sum;
        --inside;
        ++played;
        // Yielding between blocks gives a Stop on the test thread room to run between two blocks.
        std::this_thread::yield();
        return file != nullptr;
    }
    bool IsPlaying() override { return m_playing; }

    // Number of PlayNextBlock calls currently reading the buffer; the play loop changes it, the
    // test and StopPlayback read it.
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    // Blocks played since the last open, counted after the buffer read is done.
    std::atomic<int> played{0};

private:
    std::atomic<std::vector<int>*> m_file{nullptr};
    std::atomic<bool> m_playing{false};
    std::atomic<long> m_sum{0};
};

// Waits until the play loop has played `blocks` blocks.
bool WaitForBlocks(const CCheckedPlaybackEngine& engine, int blocks)
{
    // Spins with yield for up to 10 s, then returns false so the caller can fail with ASSERT
    // instead of hanging.
    const QDeadlineTimer deadline(10000);
    while (engine.played.load() < blocks)
    {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(SoundRecorderWindow, StopNeverClosesTheFileUnderTheBlockBeingPlayed)
{
    CScriptedPrompt prompt;  // any message box fails the test instead of waiting
    CCheckedPlaybackEngine engine;
    CSoundRecorderWindow window(nullptr, &engine);
    // 200 rounds vary the timing. round % 4 waits for 0 to 3 blocks, and rounds 1, 4, 7 and so on
    // add a tick before the Stop.
    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE(round);
        window.StartPlayback(QStringLiteral("endless.wav"), 0);
        ASSERT_EQ(window.GetStatus(), QStringLiteral("Playing recording"));
        // From a Stop before the loop has begun to one after a few blocks.
        ASSERT_TRUE(WaitForBlocks(engine, round % 4));
        if (round % 3 == 1)
            window.OnTimer();
        window.OnStopButton();
        // ASSERT stops at the first overlap, since every later round would only repeat the
        // failure.
        ASSERT_EQ(engine.overlaps.load(), 0);
        EXPECT_EQ(engine.inside.load(), 0);
        EXPECT_FALSE(engine.IsPlaying());
        // When OnStopButton returns, the play thread has finished, so no block runs after the
        // stop.
        EXPECT_FALSE(window.PlayThread().isRunning());
    }
}

TEST(SoundRecorderWindow, DestroyingAPlayingWindowJoinsItsLoop)
{
    CCheckedPlaybackEngine engine;
    // engine is declared first, so it outlives the window and the loop the window's destruction
    // must end.
    auto window = std::make_unique<CSoundRecorderWindow>(nullptr, &engine);
    window->StartPlayback(QStringLiteral("endless.wav"), 0);
    ASSERT_TRUE(WaitForBlocks(engine, 3));
    // Destroying the window while its loop plays must stop the loop and join it before the window
    // is gone.
    window.reset();
    EXPECT_EQ(engine.inside.load(), 0);
    const int played = engine.played.load();
    // A 20 ms pause lets a loop still running play more blocks, which would change the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(engine.played.load(), played) << "no block is played after the window is gone";
}

TEST(Monitoring2Window, StartForRangeKeepsOneAutomaticTaskOverTheRange)
{
    CPrivateCore core;
    std::unique_ptr<IMonitoring> monitoring(core.Get<IMonitoring>(16));
    ASSERT_TRUE(monitoring);
    CMonitoring2Window window(nullptr, monitoring.get());
    // The second range replaces the first instead of adding a second task.
    window.StartForRange(100.0, 200.0);
    window.StartForRange(300.0, 400.0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(monitoring->GetTasksCount(), 1);
    const MONITORING_TASK& task = monitoring->GetTaskByOrder(0);
    ASSERT_EQ(task.Ranges.size(), 1u);
    EXPECT_EQ(task.Ranges[0].StartFreq, 300.0);
    EXPECT_EQ(task.Ranges[0].EndFreq, 400.0);
    // The automatic task gets these fixed settings; the test checks them as they are.
    EXPECT_EQ(task.Window, 6);
    EXPECT_EQ(task.ThresholdMode, 1);
    EXPECT_EQ(task.WaitCycles, 5);
    EXPECT_TRUE(task.DoMerge);
    ASSERT_EQ(window.Form().m_pTasksTree->topLevelItemCount(), 1);
    EXPECT_EQ(window.Form().m_pTasksTree->topLevelItem(0)->checkState(0), Qt::Checked);

    // A range that is no range leaves the task alone.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN start and an empty range whose start equals its end are both ignored, so the task
    // stays at 300 to 400.
    window.StartForRange(nan, 400.0);
    window.StartForRange(500.0, 500.0);
    EXPECT_EQ(monitoring->GetTaskByOrder(0).Ranges[0].StartFreq, 300.0);
    EXPECT_DOUBLE_EQ(window.GetStartFreq(), 300.0);

    // While it runs, the same range keeps the task; a new one is watched by an enabled task over it.
    window.OnStartButton();
    ASSERT_TRUE(monitoring->IsRunning());
    // The task id is kept in the tree item's UserRole data.
    const int taskId = window.Form().m_pTasksTree->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    window.StartForRange(300.0, 400.0);
    // The same range while running keeps the item's id, so the task was not replaced.
    EXPECT_EQ(window.Form().m_pTasksTree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), taskId);
    // A new range while running still leaves one task, enabled and over 350 to 450, and monitoring
    // keeps running.
    window.StartForRange(350.0, 450.0);
    EXPECT_TRUE(monitoring->IsRunning());
    ASSERT_EQ(monitoring->GetTasksCount(), 1);
    EXPECT_TRUE(monitoring->GetTaskByOrder(0).Enabled);
    EXPECT_EQ(monitoring->GetTaskByOrder(0).Ranges[0].StartFreq, 350.0);
    EXPECT_EQ(monitoring->GetTaskByOrder(0).Ranges[0].EndFreq, 450.0);
    // Hiding the window stops monitoring.
    window.hide();
    EXPECT_FALSE(monitoring->IsRunning());
}

// The main window as the program builds it, in demo mode: the device thread writes the demo blocks
// into a signal recording, and closing the window must leave a recording that plays to its end.
TEST(SignalRecorderWindow, ClosingTheMainWindowInDemoModeLeavesARecordingThatPlaysWhole)
{
    CFreeSpace disk(kPlenty);
    // Loads the state the main window is built from before the window is created.
    LoadProgramStartState();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.rec"));
    auto window = std::make_unique<Veltrano>(0, QString());
    window->show();
    {
        // The prompt lives only while the program asks about switching to demo mode, and Yes
        // answers it.
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to DEMO mode?"));
        window->OnFileDemoModeMenu();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    // The main window owns the recorder window as a child, so findChild reaches the one the
    // program built.
    auto* recorderWindow = window->findChild<CSignalRecorderWindow*>();
    ASSERT_NE(recorderWindow, nullptr);
    QElapsedTimer clock;
    clock.start();
    recorderWindow->StartRecording(path, 100.0, 200.0, 0);
    // The start time is taken after StartRecording returns, so the lower bound on the duration is
    // never too high.
    const qint64 started = clock.elapsed();
    ASSERT_EQ(recorderWindow->GetStatus(), QStringLiteral("Recording signal"));
    const QDeadlineTimer deadline(20000);
    // qWait runs the event loop, so the window's timer can tick, until 2 seconds have elapsed or
    // 20 s have passed.
    while (recorderWindow->GetElapsed() < 2 && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_GE(recorderWindow->GetElapsed(), 2);

    // closing and closed bracket the close, so the checks on the duration allow for the time close
    // itself takes.
    const qint64 closing = clock.elapsed();
    EXPECT_TRUE(window->close());
    const qint64 closed = clock.elapsed();
    // Closing the main window must already have ended the recording on the device thread's
    // recorder.
    EXPECT_FALSE(g_DeviceThread.m_pRecorder->IsRecording());
    const qint64 sizeAtClose = QFileInfo(path).size();
    // The device loop goes on until the window is gone; nothing more reaches the file.
    QTest::qWait(300);
    window.reset();
    g_DeviceThread.Stop();
    // The size after the device thread has stopped equals the size at close, so no block was
    // written after the close.
    EXPECT_EQ(QFileInfo(path).size(), sizeAtClose);

    CPrivateCore core;
    ISignalRecorder* player = core.Recorder();
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(player->CheckRecordingFile(path.toStdWString(), info));
    // The recording's length is the time from its start to the close, in whole seconds.
    EXPECT_GE(info.duration, (closing - started) / 1000);
    EXPECT_LE(info.duration, (closed + 999) / 1000);
    ASSERT_TRUE(player->OpenRecording(path.toStdWString(), 0, false));
    EXPECT_EQ(player->GetFreqBegin(), 100.0);
    EXPECT_EQ(player->GetFreqEnd(), 200.0);
    std::vector<uint8_t> block;
    int blocks = 0;
    // Each block read must hold data; at least two blocks show that the demo blocks were written
    // during the run.
    while (player->ReadBlock(block))
    {
        EXPECT_FALSE(block.empty());
        ++blocks;
    }
    EXPECT_GT(blocks, 1);
    // Every block read: the last one ends where the trailer begins, not at a damaged block.
    EXPECT_EQ(player->GetFilePosition(), player->GetFileSize() - 8);
}
}  // namespace
