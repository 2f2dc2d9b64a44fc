// A parameter file taken over (File > "Load Parameters...", then the exit's save or File > "Default
// Parameters") as the operator meets it, the main window in demo mode from a first start's settings: it
// is what settings.ini holds after the exit, whatever the session did after the take-over, until the
// operator asks for a new load or save of a parameter file. And the defaults' save waiting for another
// run's lock on settings.ini leaves the settings readable by the device loop meanwhile.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "demowindow.h"
#include "devicethread.h"
#include "freshprocess.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "veltrano.h"
#include "zantigo.h"

namespace
{
const QString kLoadFileKey = QStringLiteral("Parameters/LoadFile");
const QString kSaveFileKey = QStringLiteral("Parameters/SaveFile");
const std::string kFirstStartSignals = "Car Remote 433MHz|Tetra";
const std::string kFileSignals = "Car Remote 433MHz|Tetra|P1|P2|P3";

// A settings file's keys as QSettings reads them, with their values.
QMap<QString, QVariant> KeysOf(const QString& path)
{
    QMap<QString, QVariant> keys;
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

// What settings.ini holds once `parameterFile` is taken over: every key of the file with the file's
// value, the two requests present and empty.
QMap<QString, QVariant> TakenOver(const QString& parameterFile)
{
    QMap<QString, QVariant> keys = KeysOf(parameterFile);
    keys.insert(kLoadFileKey, QString());
    keys.insert(kSaveFileKey, QString());
    return keys;
}

// The keys two settings files differ in, for a message.
std::string Difference(const QMap<QString, QVariant>& found, const QMap<QString, QVariant>& expected)
{
    QStringList keys;
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (expected.value(it.key(), QVariant(QStringLiteral("<none>"))) != it.value())
            keys << it.key() + "=" + it.value().toString();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (!found.contains(it.key()))
            keys << it.key() + " missing";
    return QString("%1 keys differ: %2").arg(keys.size()).arg(keys.mid(0, 8).join(", ")).toStdString();
}

QString NotSavedAfterTakeOver(const QString& parameterFile)
{
    return QStringLiteral(
               "The settings of this session are not saved: the parameters loaded from %1 take "
               "effect at the next start.")
        .arg(parameterFile);
}

class SettingsTakeOverTest : public testing::Test
{
public:
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    // The user signals the generator window lists.
    std::string Signals() const
    {
        auto* combo = window->findChild<Zantigo*>()->findChild<QComboBox*>(QStringLiteral("m_pUserCombo"));
        QStringList titles;
        for (int i = 1; i < combo->count(); ++i)
            titles << combo->itemText(i);
        return titles.join(QLatin1Char('|')).toStdString();
    }

    // The generator window's "Add" of a user signal; a save that works asks nothing.
    void AddUserSignal(const QString& title)
    {
        auto* generator = window->findChild<Zantigo*>();
        generator->findChild<QLineEdit*>(QStringLiteral("m_pUserTitleEdit"))->setText(title);
        generator->findChild<QPushButton*>(QStringLiteral("m_pUserAddButton"))->click();
    }

    void Trigger(const char* action) { window->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }

    void LoadParameters(const QString& file)
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file, QStringLiteral("Load Parameters"))
            .Answer(QMessageBox::Ok, QStringLiteral("Restart this Program to apply!!!"));
        Trigger("m_pFileLoadParamAction");
    }

    void SaveParameters(const QString& file)
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(file, QStringLiteral("Save Parameters As"))
            .Answer(QMessageBox::Ok,
                    QStringLiteral("Close this Program to save current parameters into a file!!!"));
        Trigger("m_pFileSaveParamAction");
    }

    void DefaultParameters()
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes,
                      QStringLiteral("Do you want to reset all settings to default values?"));
        Trigger("m_pFileDefParamAction");
    }

    // File > Exit, the windows torn down as the program's entry tears them down, then the end of the
    // process with the settings' saves at its end. A save that works asks nothing.
    void Exit()
    {
        {
            CScriptedPrompt prompt;
            Trigger("m_pFileExitAction");
        }
        ASSERT_FALSE(window->isVisible());
        window.reset();
        EndProgramProcess();
    }

    // A parameter file of five user signals as the operator saves one: a session that added three to a
    // first start's two, saved through File > "Save Parameters..." at its exit. The next start is a
    // first start again.
    void MakeParameterFile(const QString& file)
    {
        window = StartDemoWindow();
        for (const char* title : {"P1", "P2", "P3"})
        {
            CScriptedPrompt prompt;
            AddUserSignal(QString::fromLatin1(title));
        }
        ASSERT_EQ(Signals(), kFileSignals);
        SaveParameters(file);
        ASSERT_NO_FATAL_FAILURE(Exit());
        ASSERT_TRUE(QFile::exists(file));
        // The file names itself as the target of a save, as every parameter file saved so does.
        ASSERT_EQ(KeysOf(file).value(kSaveFileKey).toString(), file);
        ASSERT_TRUE(QFile::remove(g_Parameters.StoredFilePath()));
    }

    std::unique_ptr<Veltrano> window;
    CTempDir files;
};

// The exit's save takes the file over; the windows then write their keys at close (the generator its
// list and working block, the regional window its region) and the document's end saves again.
TEST_F(SettingsTakeOverTest, AParameterFileLoadedBeforeTheExitIsTheSettingsAfterIt)
{
    const QString parameterFile = QString::fromStdString(files.File("five.ini"));
    ASSERT_NO_FATAL_FAILURE(MakeParameterFile(parameterFile));
    const QString stored = g_Parameters.StoredFilePath();

    window = StartDemoWindow();
    ASSERT_EQ(Signals(), kFirstStartSignals);
    {
        CScriptedPrompt prompt;
        AddUserSignal(QStringLiteral("S1"));
    }
    LoadParameters(parameterFile);
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QMap<QString, QVariant> expected = TakenOver(parameterFile);
    EXPECT_TRUE(KeysOf(stored) == expected) << Difference(KeysOf(stored), expected);

    window = StartDemoWindow();
    EXPECT_EQ(Signals(), kFileSignals);
}

// The defaults' save takes the file over: from then on the session's saves say they are not saved, and
// nothing of the session reaches settings.ini, the key saver's turns and the exit included.
TEST_F(SettingsTakeOverTest, AfterATakeOverByTheDefaultsTheSessionsSavesAreToldNotSaved)
{
    const QString parameterFile = QString::fromStdString(files.File("five.ini"));
    ASSERT_NO_FATAL_FAILURE(MakeParameterFile(parameterFile));
    const QString stored = g_Parameters.StoredFilePath();

    window = StartDemoWindow();
    LoadParameters(parameterFile);
    DefaultParameters();
    const QMap<QString, QVariant> expected = TakenOver(parameterFile);
    ASSERT_TRUE(KeysOf(stored) == expected) << Difference(KeysOf(stored), expected);

    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, NotSavedAfterTakeOver(parameterFile));
        AddUserSignal(QStringLiteral("After"));
        ASSERT_EQ(prompt.Asked().size(), 1u) << "the Add's box";
        EXPECT_EQ(prompt.Asked()[0].text, NotSavedAfterTakeOver(parameterFile));
        EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(KeysOf(stored) == expected) << "after the Add: " << Difference(KeysOf(stored), expected);
    // The key saver's turn.
    g_Parameters.SaveChangedKeys();
    EXPECT_TRUE(KeysOf(stored) == expected)
        << "after the key saver: " << Difference(KeysOf(stored), expected);
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(KeysOf(stored) == expected) << "after the exit: " << Difference(KeysOf(stored), expected);

    window = StartDemoWindow();
    EXPECT_EQ(Signals(), kFileSignals);
}

// The operator's next request of a parameter file ends the take-over: the session's saves count again.
struct SRequest
{
    const char* name;
    // What the operator asks for after the take-over, given the folder to choose a file in.
    void (SettingsTakeOverTest::*ask)(const QString& file);
    const char* file;
};

void PrintTo(const SRequest& r, std::ostream* out)
{
    *out << r.name;
}

class SettingsNewRequestTest : public SettingsTakeOverTest, public testing::WithParamInterface<SRequest>
{
};

TEST_P(SettingsNewRequestTest, EndsTheTakeOverAndTheSessionsSavesCountAgain)
{
    const QString parameterFile = QString::fromStdString(files.File("five.ini"));
    ASSERT_NO_FATAL_FAILURE(MakeParameterFile(parameterFile));
    const QString stored = g_Parameters.StoredFilePath();
    // Another parameter file to load: the one first loaded, as the operator may load it again.
    const QString requested =
        GetParam().file == nullptr ? parameterFile : QString::fromStdString(files.File(GetParam().file));

    window = StartDemoWindow();
    LoadParameters(parameterFile);
    DefaultParameters();
    (this->*GetParam().ask)(requested);
    {
        CScriptedPrompt prompt;  // a save that works asks nothing
        AddUserSignal(QStringLiteral("Later"));
    }
    const QSettings keys(stored, QSettings::IniFormat);
    EXPECT_TRUE(keys.value(QStringLiteral("UserCombo/3/title")).toString() == QStringLiteral("Later"))
        << "the Add reached settings.ini";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SettingsNewRequestTest,
    testing::Values(SRequest{"SaveParameters", &SettingsTakeOverTest::SaveParameters, "day.ini"},
                    SRequest{"LoadParameters", &SettingsTakeOverTest::LoadParameters, nullptr}),
    [](const testing::TestParamInfo<SRequest>& info) { return std::string(info.param.name); });

// settings.ini's lock as another run holds it while its put runs: a lock file naming a process of its
// own that is alive. Released when that process ends, as the lock of a run that ended.
class CLockOfAnotherRun
{
public:
    explicit CLockOfAnotherRun(const QString& path)
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        if (!m_process.waitForStarted())
            return;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        // What QLockFile writes: the process, its program's name, the machine and its boot.
        file.write(QByteArray::number(m_process.processId()) + "\nsleep\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() + "\n" +
                   QSysInfo::bootUniqueId() + "\n");
    }
    ~CLockOfAnotherRun() { Release(); }
    CLockOfAnotherRun(const CLockOfAnotherRun&) = delete;
    CLockOfAnotherRun& operator=(const CLockOfAnotherRun&) = delete;

    void Release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

TEST_F(SettingsTakeOverTest, DefaultParametersWaitingForAnotherRunsLockLetTheDeviceLoopReadTheSettings)
{
    constexpr auto kHeld = std::chrono::milliseconds(4000);
    window = StartDemoWindow();
    const QString stored = g_Parameters.StoredFilePath();
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    emit view->changeDdcFreq(123.5);
    const QString tuneKey = g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq");
    ASSERT_NEAR(g_Parameters.GetDouble(QStringLiteral("Device"), tuneKey, 0.0), 123.5, 1e-6);

    CLockOfAnotherRun other(stored + QStringLiteral(".lock"));
    {
        QLockFile probe(stored + QStringLiteral(".lock"));
        ASSERT_FALSE(probe.tryLock(0)) << "the lock is held";
        ASSERT_EQ(probe.error(), QLockFile::LockFailedError);
    }

    // The read the device loop's fetch makes at every sweep, on a thread of its own, over and over. A
    // read that waited for the other run's lock would stop the count for as long as the lock is held:
    // counted once a quarter into the hold and again just before its release, it must have gone on.
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::atomic<qint64> reads{0};
    std::thread fetches(
        [&]
        {
            while (!done)
            {
                g_Parameters.GetInt(QStringLiteral("RangePane"), QStringLiteral("GraphMode"), 0);
                ++reads;
            }
        });
    qint64 readsEarly = 0;
    qint64 readsLate = 0;
    std::thread release(
        [&]
        {
            std::this_thread::sleep_for(kHeld / 4);
            readsEarly = reads;
            std::this_thread::sleep_for(kHeld - kHeld / 4);
            readsLate = reads;
            other.Release();
        });
    DefaultParameters();
    const qint64 took = clock.elapsed();
    done = true;
    fetches.join();
    release.join();

    EXPECT_GE(took, kHeld.count()) << "the defaults' save waited for the other run";
    EXPECT_GT(readsLate, readsEarly) << "a read waited for the other run's lock";
    // The defaults were saved once the lock was free.
    CParameters next(stored);
    next.Load();
    EXPECT_NEAR(next.GetDouble(QStringLiteral("Device"), tuneKey, 0.0), 100.0, 1e-6);
}
}  // namespace
