// The settings file on a full disk, as the operator meets it: the main window in demo mode closed while
// the last bytes of the settings file cannot be written; a data folder the start could not write.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QThread>
#include <QTreeWidget>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "childrun.h"
#include "demowindow.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "freshprocess.h"
#include "icontrolbits.h"
#include "knownfreqranges2window.h"
#include "messagecapture.h"
#include "messagesink.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "veltrano.h"
#include "zantigo.h"

namespace
{
const QString kLanguageNote = QStringLiteral("New setting will take effect after appication restart!");

class SettingsFullDiskTest : public testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    // A tune as the range view asks for one when the operator picks a frequency in it.
    void Tune(double mhz)
    {
        auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
        ASSERT_NE(view, nullptr);
        emit view->changeDdcFreq(mhz);
        ASSERT_NEAR(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6, mhz, 1e-6);
    }

    // The failure of a settings save on a disk that refuses the file's last bytes, as the operator reads it.
    static QString NotSaved(const QString& stored)
    {
        return QStringLiteral(
                   "The settings could not be saved to %1. The file there was left as it was. File too large")
            .arg(stored);
    }

    // One turn of the key saver. Turns come a second apart, and a box raised in one is shown before the
    // next: one the next turn raised again would be a second box, not the same one still waiting.
    static void KeySaverTurn()
    {
        g_Parameters.SaveChangedKeys();
        kplatform::DeliverPendingMessages();
    }

    // A tick in the first row of the Ranges window that has none, as a click on its check box puts it
    // there; the key it stores.
    QString Tick()
    {
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        ranges->show();
        auto* tree = ranges->findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked)
                continue;
            const int stored = row->data(0, Qt::UserRole).toInt();
            row->setCheckState(0, Qt::Checked);
            emit tree->itemClicked(row, 0);
            return QStringLiteral("KnownFreqRanges2/0_Enable_%1").arg(stored);
        }
        ADD_FAILURE() << "no row without a tick";
        return QString();
    }

    int UserSignalCount()
    {
        return window->findChild<Zantigo*>()->findChild<QComboBox*>(QStringLiteral("m_pUserCombo"))->count() -
               1;
    }

    // The generator window's "Add" of a user signal.
    void AddUserSignal(const QString& title)
    {
        auto* generator = window->findChild<Zantigo*>();
        generator->findChild<QLineEdit*>(QStringLiteral("m_pUserTitleEdit"))->setText(title);
        generator->findChild<QPushButton*>(QStringLiteral("m_pUserAddButton"))->click();
    }

    // The limit for a save whose last bytes cannot be written: inside the last 16 KB of the file as it
    // is, so that the flush inside the commit is what fails (QSettings and QSaveFile buffer 16 KB).
    static rlim_t InsideTheLastBlock(qint64 size)
    {
        const qint64 lastBlock = size / 16384 * 16384;
        return static_cast<rlim_t>(lastBlock + (size - lastBlock) / 2);
    }

    void ChooseLanguage(const char* action)
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kLanguageNote);
        window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    // File > Exit as the operator takes it, the window torn down as the program's entry tears it down,
    // then the end of the process with the settings' saves at its end.
    void Exit()
    {
        window->findChild<QAction*>(QStringLiteral("m_pFileExitAction"))->trigger();
        window.reset();
        EndProgramProcess();
    }

    QString Title(int n) const
    {
        return QSettings(g_Parameters.StoredFilePath(), QSettings::IniFormat)
            .value(QStringLiteral("UserCombo/%1/title").arg(n))
            .toString();
    }

    std::unique_ptr<Veltrano> window;
};

// For as long as it lives, the file or folder at `path` cannot be changed, by root either: a folder takes
// no new file, a file is neither rewritten nor replaced, as on a disk that takes nothing more. Released,
// room is made. A file system that does not allow it leaves it inactive.
class CUnchangeable
{
public:
    explicit CUnchangeable(const QString& path)
        : m_handle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_handle >= 0 && ::ioctl(m_handle, FS_IOC_GETFLAGS, &m_flags) == 0)
            m_active = SetFlags(m_flags | FS_IMMUTABLE_FL);
    }
    ~CUnchangeable()
    {
        Release();
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CUnchangeable(const CUnchangeable&) = delete;
    CUnchangeable& operator=(const CUnchangeable&) = delete;

    bool Active() const { return m_active; }
    void Release()
    {
        if (std::exchange(m_active, false))
            SetFlags(m_flags & ~FS_IMMUTABLE_FL);
    }

private:
    bool SetFlags(int flags) { return ::ioctl(m_handle, FS_IOC_SETFLAGS, &flags) == 0; }

    int m_handle;
    int m_flags = 0;
    bool m_active = false;
};

// What the start could not write, given settings.ini as a first start left it: it is made so before the
// program starts, and stays so until the room is made.
struct SStartFailure
{
    const char* name;
    std::function<std::unique_ptr<CUnchangeable>(const QString& stored)> make;
};

void PrintTo(const SStartFailure& c, std::ostream* out)
{
    *out << c.name;
}

// The data folder takes no file: not even the run's copy can be made, and the run works on the settings
// it read into memory.
const SStartFailure kNoCopy{"NoCopy", [](const QString& stored)
                            { return std::make_unique<CUnchangeable>(QFileInfo(stored).absolutePath()); }};
// settings.ini holds a value the start-up check drops, and cannot be replaced: the cleaned settings the
// start writes are not written, and the run works on its copy of them.
const SStartFailure kCleanedNotWritten{
    "CleanedNotWritten", [](const QString& stored)
    {
        QByteArray bytes = FileBytes(stored);
        bytes.replace("[Global]\n", "[Global]\nOdd=@Variant(\\0)\n");
        QFile file(stored);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "settings.ini could not be written";
        file.close();
        auto unchangeable = std::make_unique<CUnchangeable>(stored);
        // As the program's entry checks the file before anything reads it.
        g_Parameters.CheckStoredFile();
        return unchangeable;
    }};

class SettingsStartFailureTest : public SettingsFullDiskTest,
                                 public testing::WithParamInterface<SStartFailure>
{
protected:
    // A first start and its exit, then a start that could not write the settings: told once, with the
    // reason. Null when the folder cannot be made unchangeable here.
    std::unique_ptr<CUnchangeable> StartWithoutRoom()
    {
        window = StartDemoWindow();
        Exit();
        const QString stored = g_Parameters.StoredFilePath();
        CMessageCapture messages;
        std::unique_ptr<CUnchangeable> noRoom = GetParam().make(stored);
        if (!noRoom->Active())
            return nullptr;
        m_before = FileBytes(stored);
        EXPECT_FALSE(m_before.isEmpty());
        window = StartDemoWindow();
        const std::vector<std::string> told = messages.Texts();
        EXPECT_EQ(told.size(), 1u);
        for (const std::string& text : told)
            ExpectNotSavedWithReason(QString::fromStdString(text));
        return noRoom;
    }

    static void ExpectNotSavedWithReason(const QString& text)
    {
        const QString prefix =
            QStringLiteral("The settings could not be saved to %1. The file there was left as it was. ")
                .arg(g_Parameters.StoredFilePath());
        EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
        EXPECT_GT(text.size(), prefix.size()) << "the reason follows: " << text.toStdString();
    }

    QByteArray m_before;
};

// Scripted answers, with the room made when the box of the given number is asked, before its answer.
class CRoomMadePrompt : public CScriptedPrompt
{
public:
    CRoomMadePrompt(int box, CUnchangeable& noRoom) : m_box(box), m_noRoom(noRoom) {}

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (++m_asked == m_box)
            m_noRoom.Release();
        return CScriptedPrompt::Message(parent, icon, title, text, buttons, defaultButton);
    }

private:
    const int m_box;
    CUnchangeable& m_noRoom;
    int m_asked = 0;
};

// The close's save writes the working copy and then the stored file; a limit inside the last 16 KB of
// the file fails the flush inside both commits, which QSettings and QSaveFile alone took for done.
TEST_F(SettingsFullDiskTest, ACloseThatCannotWriteTheSettingsAsksAndLeavesTheFileAndTheNextSaveKeepsAll)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    Tune(110.0);
    ChooseLanguage("m_pViewLanguageEnglishAction");
    {
        CScriptedPrompt prompt;  // a save that works asks nothing
        ASSERT_TRUE(window->close());
    }
    const QByteArray before = FileBytes(stored);
    ASSERT_TRUE(before.contains("Language=en\n"));

    // A tune of as many digits and a language of as many letters: the file to write is as long as the
    // one there.
    window->show();
    Tune(120.0);
    ChooseLanguage("m_pViewLanguageRussianAction");
    const qint64 lastBlock = before.size() / 16384 * 16384;
    const qint64 limitBytes = lastBlock + (before.size() - lastBlock) / 2;
    const QString failure = NotSaved(stored);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Close, failure);
        {
            CFileSizeLimit limit(static_cast<rlim_t>(limitBytes));
            ASSERT_TRUE(limit.Active());
            EXPECT_TRUE(window->close()) << "the operator may quit without the settings";
        }
        EXPECT_EQ(prompt.Asked().size(), 1u) << "the close's box";
        for (const CScriptedPrompt::Record& asked : prompt.Asked())
        {
            EXPECT_EQ(asked.icon, QMessageBox::Critical);
            EXPECT_EQ(asked.buttons, QMessageBox::Retry | QMessageBox::Close);
        }
    }
    EXPECT_EQ(FileBytes(stored), before) << "the failed save left the file byte for byte";

    // With room again, the save at process end writes what the close could not.
    EXPECT_TRUE(g_Parameters.SaveSession());
    const QByteArray after = FileBytes(stored);
    EXPECT_GT(limitBytes, after.size() / 16384 * 16384) << "the limit lay inside the file's last 16 KB";
    EXPECT_LT(limitBytes, after.size()) << "the limit lay inside the file's last 16 KB";
    CParameters next(stored);
    next.Load();
    EXPECT_NEAR(next.GetDouble(QStringLiteral("Device"),
                               g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0),
                120.0, 1e-6);
    EXPECT_EQ(QSettings(stored, QSettings::IniFormat).value(QStringLiteral("Global/Language")).toString(),
              QStringLiteral("ru"));
}

// A plain key changed while the disk refuses the last bytes of the settings file: the change stays in
// the run, settings.ini stays byte for byte, the failure is told once with its reason, and the first put
// after room is made writes it.
TEST_F(SettingsFullDiskTest, APlainKeyThatCannotReachTheFileIsToldOnceAndWrittenOnceThereIsRoom)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    g_Parameters.SaveChangedKeys();
    const QByteArray before = FileBytes(stored);
    ASSERT_FALSE(before.isEmpty());
    const QString failure = NotSaved(stored);
    QStringList ticks;
    {
        CMessageCapture messages;
        {
            CFileSizeLimit limit(InsideTheLastBlock(before.size()));
            ASSERT_TRUE(limit.Active());
            ticks << Tick();
            KeySaverTurn();
            // Tried again at every turn of the key saver, told once.
            ticks << Tick();
            KeySaverTurn();
            KeySaverTurn();
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{failure.toStdString()});
        EXPECT_EQ(FileBytes(stored), before) << "the failed puts left the file byte for byte";
        g_Parameters.SaveChangedKeys();
        EXPECT_EQ(messages.Texts().size(), 1u) << "a put that works tells nothing";
    }
    ASSERT_EQ(ticks.size(), 2);
    const QSettings keys(stored, QSettings::IniFormat);
    for (const QString& tick : ticks)
        EXPECT_EQ(keys.value(tick).toInt(), 2) << tick.toStdString();
}

// The generator's "Add" is a save the operator asked for: on a disk that refuses the file's last bytes
// it says so at once, with the reason, each time; the signals reach the file with the first put that
// has room.
TEST_F(SettingsFullDiskTest, AUserSignalThatCannotBeSavedIsToldEachTimeAndSavedOnceThereIsRoom)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    ASSERT_TRUE(g_Parameters.SaveKeys(nullptr));
    const QByteArray before = FileBytes(stored);
    const int count = UserSignalCount();
    const QString failure = NotSaved(stored);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, failure).Answer(QMessageBox::Ok, failure);
        {
            CFileSizeLimit limit(InsideTheLastBlock(before.size()));
            ASSERT_TRUE(limit.Active());
            AddUserSignal(QStringLiteral("First"));
            AddUserSignal(QStringLiteral("Second"));
        }
        EXPECT_EQ(prompt.Asked().size(), 2u) << "each Add says it failed";
        EXPECT_EQ(FileBytes(stored), before) << "the failed saves left the file byte for byte";
    }
    {
        CScriptedPrompt prompt;  // a save that works asks nothing
        AddUserSignal(QStringLiteral("Third"));
    }
    const QSettings keys(stored, QSettings::IniFormat);
    const auto title = [&keys](int n)
    { return keys.value(QStringLiteral("UserCombo/%1/title").arg(n)).toString(); };
    EXPECT_EQ(title(count + 1), QStringLiteral("First"));
    EXPECT_EQ(title(count + 2), QStringLiteral("Second"));
    EXPECT_EQ(title(count + 3), QStringLiteral("Third"));
}

// A disk with no room even for the few bytes of the lock file beside settings.ini: the generator's
// "Add" fails and says why, as the system gives it.
TEST_F(SettingsFullDiskTest, ADiskWithNoRoomForTheLockFileIsToldWithTheSystemsReason)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    g_Parameters.SaveChangedKeys();
    const QByteArray before = FileBytes(stored);
    ASSERT_FALSE(before.isEmpty());
    const QString failure = NotSaved(stored);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, failure);
        {
            CFileSizeLimit limit(8);
            ASSERT_TRUE(limit.Active());
            AddUserSignal(QStringLiteral("First"));
        }
        EXPECT_EQ(prompt.Asked().size(), 1u) << "the Add's box";
    }
    EXPECT_EQ(FileBytes(stored), before) << "the failed save left the file byte for byte";
    EXPECT_FALSE(QFile::exists(stored + QStringLiteral(".lock")));
}

// A plain key changed on a disk with no room at all: the window's own write of it fails and leaves the
// copy as it was. The change stays in the run, the key saver tells the failure once, with its reason,
// and puts the change in settings.ini once there is room.
TEST_F(SettingsFullDiskTest, APlainKeyOnADiskWithNoRoomAtAllIsToldOnceAndWrittenOnceThereIsRoom)
{
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    g_Parameters.SaveChangedKeys();
    const QByteArray before = FileBytes(stored);
    ASSERT_FALSE(before.isEmpty());
    const QString failure = NotSaved(stored);
    QString tick;
    {
        CMessageCapture messages;
        {
            CFileSizeLimit limit(8);
            ASSERT_TRUE(limit.Active());
            tick = Tick();
            KeySaverTurn();
            KeySaverTurn();
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{failure.toStdString()});
        EXPECT_EQ(FileBytes(stored), before) << "the failed puts left the file byte for byte";
        g_Parameters.SaveChangedKeys();
        EXPECT_EQ(messages.Texts().size(), 1u) << "a put that works tells nothing";
    }
    EXPECT_EQ(QSettings(stored, QSettings::IniFormat).value(tick).toInt(), 2) << tick.toStdString();
}

// An explicit save while there is no room says so with the reason; once room is made the next one saves
// what the session changed meanwhile too, the exit saves the rest and asks nothing.
TEST_P(SettingsStartFailureTest, OnceThereIsRoomTheNextSaveAndTheExitSaveTheSession)
{
    const std::unique_ptr<CUnchangeable> noRoom = StartWithoutRoom();
    if (!noRoom)
        GTEST_SKIP() << "no file can be made unchangeable here";
    const QString stored = g_Parameters.StoredFilePath();
    const int count = UserSignalCount();
    Tune(110.0);
    const QString tick = Tick();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("The settings could not be saved to"));
        AddUserSignal(QStringLiteral("First"));
        ASSERT_EQ(prompt.Asked().size(), 1u) << "the Add's box";
        EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
        ExpectNotSavedWithReason(prompt.Asked()[0].text);
    }
    {
        CMessageCapture messages;
        KeySaverTurn();
        EXPECT_TRUE(messages.Texts().empty()) << "told already";
    }
    EXPECT_EQ(FileBytes(stored), m_before) << "left byte for byte";

    noRoom->Release();
    {
        CScriptedPrompt prompt;  // a save that works asks nothing
        AddUserSignal(QStringLiteral("Second"));
    }
    EXPECT_EQ(Title(count + 1).toStdString(), "First");
    EXPECT_EQ(Title(count + 2).toStdString(), "Second");
    EXPECT_EQ(QSettings(stored, QSettings::IniFormat).value(tick).toInt(), 2) << tick.toStdString();
    {
        CScriptedPrompt prompt;  // an exit that saves asks nothing
        Exit();
    }
    EXPECT_FALSE(FileBytes(stored).contains("@Variant")) << "the start's cleaning is written too";

    window = StartDemoWindow();
    EXPECT_NEAR(g_Parameters.GetDouble(QStringLiteral("Device"),
                                       g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0),
                110.0, 1e-6);
    EXPECT_EQ(UserSignalCount(), count + 2);
}

// The key saver tries again at each turn, silently, and its first turn with room writes what the session
// changed while there was none.
TEST_P(SettingsStartFailureTest, TheKeySaverSavesTheSessionsChangesOnceThereIsRoom)
{
    const std::unique_ptr<CUnchangeable> noRoom = StartWithoutRoom();
    if (!noRoom)
        GTEST_SKIP() << "no file can be made unchangeable here";
    const QString stored = g_Parameters.StoredFilePath();
    const QString tick = Tick();
    CMessageCapture messages;
    KeySaverTurn();
    EXPECT_EQ(FileBytes(stored), m_before) << "left byte for byte";
    noRoom->Release();
    KeySaverTurn();
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_EQ(QSettings(stored, QSettings::IniFormat).value(tick).toInt(), 2) << tick.toStdString();
    EXPECT_FALSE(FileBytes(stored).contains("@Variant")) << "the start's cleaning is written too";
}

// File > "Load Parameters..." while the start's settings could not be written: once there is room, the
// exit takes the parameter file over, as it would have with room from the start.
TEST_P(SettingsStartFailureTest, ParametersLoadedWithoutRoomAreTheSettingsAfterTheExitOnceThereIsRoom)
{
    const std::unique_ptr<CUnchangeable> noRoom = StartWithoutRoom();
    if (!noRoom)
        GTEST_SKIP() << "no file can be made unchangeable here";
    const QString stored = g_Parameters.StoredFilePath();
    const QString parameterFile = QFileInfo(stored).absolutePath() + QStringLiteral("-params/night.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(parameterFile).absolutePath()));
    {
        QByteArray bytes = m_before;
        bytes.replace("[Global]\n", "[Global]\nMarker=night\n");
        QFile file(parameterFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(parameterFile, QStringLiteral("Load Parameters"))
            .Answer(QMessageBox::Ok, QStringLiteral("Restart this Program to apply!!!"));
        window->findChild<QAction*>(QStringLiteral("m_pFileLoadParamAction"))->trigger();
    }
    noRoom->Release();
    {
        CScriptedPrompt prompt;  // an exit that saves asks nothing
        Exit();
    }
    const QSettings settings(stored, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Global/Marker")).toString(), "night");
    EXPECT_EQ(settings.value(QStringLiteral("Parameters/LoadFile")).toString(), "");
    QDir(QFileInfo(parameterFile).absolutePath()).removeRecursively();
}

// Without room the exit asks, with the reason; Retry saves once room is made.
TEST_P(SettingsStartFailureTest, WithoutRoomTheExitAsksAndRetrySavesOnceThereIsRoom)
{
    const std::unique_ptr<CUnchangeable> noRoom = StartWithoutRoom();
    if (!noRoom)
        GTEST_SKIP() << "no file can be made unchangeable here";
    const QString stored = g_Parameters.StoredFilePath();
    Tune(120.0);
    {
        CRoomMadePrompt prompt(2, *noRoom);
        prompt.Answer(QMessageBox::Retry, QStringLiteral("The settings could not be saved to"))
            .Answer(QMessageBox::Retry, QStringLiteral("The settings could not be saved to"));
        window->findChild<QAction*>(QStringLiteral("m_pFileExitAction"))->trigger();
        ASSERT_EQ(prompt.Asked().size(), 2u) << "the exit's box, asked again after the first Retry";
        for (const CScriptedPrompt::Record& asked : prompt.Asked())
        {
            EXPECT_EQ(asked.icon, QMessageBox::Critical);
            EXPECT_EQ(asked.buttons, QMessageBox::Retry | QMessageBox::Close);
            ExpectNotSavedWithReason(asked.text);
        }
        EXPECT_FALSE(window->isVisible());
        // Saved by the second Retry, before the process ends.
        CParameters saved(stored);
        saved.Load();
        EXPECT_NEAR(saved.GetDouble(QStringLiteral("Device"),
                                    g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0),
                    120.0, 1e-6);
    }
}

// The program's run as a child process (see settings_run.cpp) whose data folder can be a file system of
// its own, full from the start: the run's own mount of a small file system over the folder, holding the
// folder's files and a file that takes the rest of its room. What the folder holds when the run ends is
// kept beside it ("<folder>.after"), as the file system goes with the run.
class CFullFolderRun : public CChildRun
{
public:
    using CChildRun::CChildRun;

    bool Start() { return CChildRun::Start(SETTINGS_RUN); }
    bool StartDemo() { return Start() && Command("demo"); }
    // False with the exit code kNoMount when no file system can be mounted here.
    bool StartFullDemo()
    {
        Environment().insert("FULL_FOLDER", SettingsFolder());
        const QString script =
            QStringLiteral(
                "d=\"$FULL_FOLDER\"; rm -rf \"$d.first\" \"$d.after\"; cp -a \"$d\" \"$d.first\" && "
                "mkdir \"$d.after\" || exit 90; mount -t tmpfs -o size=1m tmpfs \"$d\" || exit %1; "
                "cp -a \"$d.first/.\" \"$d/\" || exit 90; dd if=/dev/zero of=\"$d/filler\" bs=4k >/dev/null "
                "2>&1; "
                "\"$0\"; rc=$?; cp -a \"$d/.\" \"$d.after/\"; exit $rc")
                .arg(kNoMount);
        return CChildRun::Start(SETTINGS_RUN, QStringLiteral("ready"),
                                {"unshare", "--mount", "--propagation", "private", "sh", "-c", script}) &&
               Command("demo");
    }
    bool NoMount()
    {
        WaitForFinished(kChildReadyBoundMs);
        return Process().exitStatus() == QProcess::NormalExit && Process().exitCode() == kNoMount;
    }
    // Room made: the file that took it removed, in the folder as the run sees it.
    bool MakeRoom()
    {
        return QFile::remove(
            QStringLiteral("/proc/%1/root%2/filler").arg(Process().processId()).arg(SettingsFolder()));
    }
    bool Exit()
    {
        return Command("exit") && WaitForFinished(kChildReadyBoundMs) &&
               Process().exitStatus() == QProcess::NormalExit && Process().exitCode() == 0;
    }
    // The settings file the full run left, put where the next start finds it.
    bool KeepWhatTheFullRunLeft()
    {
        QFile::remove(SettingsPath());
        return QFile::copy(SettingsFolder() + ".after/settings.ini", SettingsPath());
    }
    // The run's boxes telling the settings not saved, with the full file system's reason.
    int NotSavedBoxes() const
    {
        return Count(
            QStringLiteral("box: The settings could not be saved to %1. The file there was left as it "
                           "was. No space left on device")
                .arg(SettingsPath()));
    }
    std::string Ask(const QString& command)
    {
        return Command(command) ? Last(command + QStringLiteral(": ")).toStdString() : "<no answer>";
    }

    static constexpr int kNoMount = 91;
};

TEST(SettingsFullFolderTest, AFolderFullAtTheStartSavesTheSessionOnceThereIsRoom)
{
    CFullFolderRun first;
    ASSERT_TRUE(first.StartDemo()) << first.Errors().constData();
    ASSERT_TRUE(first.Exit()) << first.Errors().constData();

    CFullFolderRun run(first.Root());
    if (!run.StartFullDemo())
    {
        if (run.NoMount())
            GTEST_SKIP() << "no file system can be mounted here";
        FAIL() << run.Errors().constData();
    }
    const int atStart = run.NotSavedBoxes();
    ASSERT_TRUE(run.Command("add First"));
    EXPECT_EQ(run.NotSavedBoxes(), atStart + 1) << "the Add tells it, with the reason";
    ASSERT_TRUE(run.MakeRoom());
    ASSERT_TRUE(run.Command("add Second"));
    ASSERT_TRUE(run.Command("tune 222.5"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_EQ(run.NotSavedBoxes(), atStart + 1) << "the Add and the exit once there is room say nothing";

    ASSERT_TRUE(run.KeepWhatTheFullRunLeft());
    CFullFolderRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra|First|Second");
    EXPECT_EQ(next.Ask("tuned"), "222.500000");
    ASSERT_TRUE(next.Exit());
}

TEST(SettingsFullFolderTest, WithoutRoomTheExitAsksAndRetrySavesOnceThereIsRoom)
{
    CFullFolderRun first;
    ASSERT_TRUE(first.StartDemo()) << first.Errors().constData();
    ASSERT_TRUE(first.Exit()) << first.Errors().constData();

    CFullFolderRun run(first.Root());
    if (!run.StartFullDemo())
    {
        if (run.NoMount())
            GTEST_SKIP() << "no file system can be mounted here";
        FAIL() << run.Errors().constData();
    }
    ASSERT_TRUE(run.Command("tune 333.25"));
    const int before = run.NotSavedBoxes();
    // The box is answered Retry, its default, as soon as it shows: it comes again while there is no room.
    ASSERT_TRUE(run.Command("exit"));
    QElapsedTimer waited;
    waited.start();
    while (run.NotSavedBoxes() < before + 2 && waited.elapsed() < kChildReadyBoundMs &&
           run.Process().state() == QProcess::Running)
        run.WaitForFinished(100);
    ASSERT_GE(run.NotSavedBoxes(), before + 2)
        << "the exit's box, again after Retry" << run.Errors().constData();
    ASSERT_TRUE(run.MakeRoom());
    ASSERT_TRUE(run.WaitForFinished(kChildReadyBoundMs));
    EXPECT_EQ(run.Process().exitCode(), 0);

    ASSERT_TRUE(run.KeepWhatTheFullRunLeft());
    CFullFolderRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "333.250000");
    ASSERT_TRUE(next.Exit());
}

INSTANTIATE_TEST_SUITE_P(Start, SettingsStartFailureTest, testing::Values(kNoCopy, kCleanedNotWritten),
                         [](const testing::TestParamInfo<SStartFailure>& info)
                         { return std::string(info.param.name); });
}  // namespace

// A run whose copy could not be made at its start, and a second run that tunes and exits meanwhile,
// its settings.ini found by the first once there is room: the first run never changed its document, so
// its exit leaves the second run's tune in place, as the exit of any run that changed nothing does. The
// first start runs until the range pane's level axis, which is in the document, settled.
TEST(SettingsFullFolderTest, ACopyMadeOnceThereIsRoomLeavesAnotherRunsDocumentInPlace)
{
    CFullFolderRun first;
    ASSERT_TRUE(first.StartDemo()) << first.Errors().constData();
    QThread::msleep(8000);
    ASSERT_TRUE(first.Exit()) << first.Errors().constData();

    CFullFolderRun full(first.Root());
    if (!full.StartFullDemo())
    {
        if (full.NoMount())
            GTEST_SKIP() << "no file system can be mounted here";
        FAIL() << full.Errors().constData();
    }
    CFullFolderRun other(first.Root());
    ASSERT_TRUE(other.StartDemo()) << other.Errors().constData();
    ASSERT_TRUE(other.Command("tune 433.5"));
    ASSERT_TRUE(other.Exit()) << other.Errors().constData();

    // The other run's settings.ini, as the full run's folder holds it: written over the bytes there,
    // which needs no room the folder lacks.
    QFile written(first.SettingsPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray others = written.readAll();
    QFile seen(QStringLiteral("/proc/%1/root%2").arg(full.Process().processId()).arg(first.SettingsPath()));
    ASSERT_TRUE(seen.open(QIODevice::ReadWrite)) << seen.errorString().toStdString();
    ASSERT_EQ(seen.write(others), others.size()) << seen.errorString().toStdString();
    ASSERT_TRUE(seen.resize(others.size()));
    seen.close();
    ASSERT_TRUE(full.MakeRoom());
    ASSERT_TRUE(full.Exit()) << full.Errors().constData();

    ASSERT_TRUE(full.KeepWhatTheFullRunLeft());
    CFullFolderRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "433.500000");
    ASSERT_TRUE(next.Exit());
}
