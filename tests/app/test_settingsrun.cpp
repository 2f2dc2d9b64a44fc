// The settings as the operator keeps them across runs of the program: each run is the program's own,
// as a child process with folders of its own, driven through its windows in demo mode from a first
// start's settings. A change reaches settings.ini soon after it is made, so a kill right after costs
// nothing; the temporary folder holds nothing of the settings; two runs at once keep each other's
// changes; a kill leaves nothing the next start does not remove.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <signal.h>

#include <functional>
#include <ostream>
#include <string>

#include "childrun.h"
#include "parameters.h"
#include "settingsfilereader.h"

namespace
{
// The settings file's keys as QSettings reads them, with their values.
QMap<QString, QVariant> KeysOf(const QString& path)
{
    QMap<QString, QVariant> keys;
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

// Every file and folder of the settings under `folder` (settings.ini, copies, their folders, lock and
// temporary files), by its path below it.
QStringList SettingsFiles(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = QDir(folder).relativeFilePath(it.next());
        if (path.startsWith("settings"))
            found << path;
    }
    found.sort();
    return found;
}

// The run of the program, as `settings_run` drives it.
class CSettingsRun : public CChildRun
{
public:
    using CChildRun::CChildRun;

    bool Start() { return CChildRun::Start(SETTINGS_RUN); }
    // Started and in demo mode.
    bool StartDemo() { return Start() && Command("demo"); }
    // The run's answer to `command` ("signals", "ticks", "tuned").
    std::string Ask(const QString& command)
    {
        if (!Command(command))
            return "<no answer>";
        return Last(command + QStringLiteral(": ")).toStdString();
    }
    // Ended through File > Exit, as the operator ends it.
    bool Exit()
    {
        return Command("exit") && WaitForFinished(kChildReadyBoundMs) &&
               Process().exitStatus() == QProcess::NormalExit && Process().exitCode() == 0;
    }
};

// The first start of the program on fresh folders, ended by Exit: what every test starts from.
void FirstStart(CSettingsRun& run)
{
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
}

// Within the bound the run's own keys reach the file; none of the tests waits for them by a clock of its
// own, but for the kill that follows the change by the time an operator takes.
constexpr int kKillAfterMs = 2000;

TEST(SettingsRunTest, AUserSignalAddedInTheGeneratorWindowSurvivesAKillRightAfter)
{
    CSettingsRun first;
    FirstStart(first);

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("add Kept signal"));
    // "Add" is a save of its own: settings.ini holds the signal before the handler returns.
    EXPECT_EQ(QSettings(run.SettingsPath(), QSettings::IniFormat).value("UserCombo/3/title").toString(),
              "Kept signal");
    run.Kill();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra|Kept signal");
    EXPECT_TRUE(next.Lines("box: ").isEmpty()) << next.Lines("box: ").join("; ").toStdString();
    ASSERT_TRUE(next.Exit());
}

TEST(SettingsRunTest, ATickInTheRangesWindowSurvivesAKillTwoSecondsLater)
{
    CSettingsRun first;
    FirstStart(first);

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_EQ(run.Ask("ticks"), "");
    ASSERT_TRUE(run.Command("tick 2"));
    QThread::msleep(kKillAfterMs);
    run.Kill();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("ticks"), "2");
    ASSERT_TRUE(next.Exit());
}

// The run's copy of the settings, or the temporary folder, taken away while the program runs: the
// exit saves every setting and keeps every key settings.ini held.
struct STakenCase
{
    const char* name;
    std::function<void(CSettingsRun&)> take;
};

void PrintTo(const STakenCase& c, std::ostream* out)
{
    *out << c.name;
}

// The run's own folder beside settings.ini, and the copy in it.
QString RunFolder(const CSettingsRun& run)
{
    const QStringList folders = QDir(run.SettingsFolder()).entryList({"settings-*"}, QDir::Dirs);
    return folders.size() == 1 ? run.SettingsFolder() + "/" + folders[0] : QString();
}

QString RunCopy(const CSettingsRun& run)
{
    const QStringList copies = QDir(RunFolder(run)).entryList({"settings-*.ini"}, QDir::Files);
    return copies.size() == 1 ? RunFolder(run) + "/" + copies[0] : QString();
}

class SettingsTakenTest : public testing::TestWithParam<STakenCase>
{
};

TEST_P(SettingsTakenTest, TheExitSavesEverySettingAndKeepsEveryKeyTheFileHeld)
{
    CSettingsRun first;
    FirstStart(first);
    const QMap<QString, QVariant> held = KeysOf(first.SettingsPath());
    ASSERT_GT(held.size(), 500) << "the document and the windows' keys";

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 1"));
    // Long enough for the tick to reach settings.ini, as it has in a long run when a cleaner comes.
    QThread::msleep(kKillAfterMs);
    GetParam().take(run);
    // Changes after the loss: a tick, whose keys are all a settings object writes to the copy then.
    ASSERT_TRUE(run.Command("tick 3"));
    ASSERT_TRUE(run.Command("tune 444.25"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();

    const QMap<QString, QVariant> after = KeysOf(run.SettingsPath());
    QStringList lost;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!it.key().startsWith("configuration_xml/") && !after.contains(it.key()))
            lost << it.key();
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " keys lost: " << lost.mid(0, 10).join(", ").toStdString();
    EXPECT_EQ(after.value("Parameters/DefaultCode").toInt(), CParameters::kDefaultCode);

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "444.250000");
    EXPECT_EQ(next.Ask("ticks"), "1 3");
    ASSERT_TRUE(next.Exit());
    EXPECT_TRUE(next.TemporaryFiles().isEmpty()) << next.TemporaryFiles().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Taken, SettingsTakenTest,
    testing::Values(STakenCase{"CopyRemoved",
                               [](CSettingsRun& run) { ASSERT_TRUE(QFile::remove(RunCopy(run))); }},
                    STakenCase{"CopyEmptied",
                               [](CSettingsRun& run)
                               {
                                   QFile copy(RunCopy(run));
                                   ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
                               }},
                    STakenCase{"RunFolderRemoved",
                               [](CSettingsRun& run)
                               {
                                   ASSERT_FALSE(RunFolder(run).isEmpty());
                                   ASSERT_TRUE(QDir(RunFolder(run)).removeRecursively());
                               }},
                    STakenCase{"TemporaryFolderCleared", [](CSettingsRun& run)
                               { ASSERT_TRUE(QDir(run.TempFolder()).removeRecursively()); }},
                    // Made a file: the temporary folder takes nothing more from now on, as a full one.
                    STakenCase{"TemporaryFolderTakesNoFile",
                               [](CSettingsRun& run)
                               {
                                   ASSERT_TRUE(QDir(run.TempFolder()).removeRecursively());
                                   QFile blocker(run.TempFolder());
                                   ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                               }}),
    [](const testing::TestParamInfo<STakenCase>& info) { return std::string(info.param.name); });

// A temporary folder that takes no file from the start (/proc takes none, even for root): nothing of
// the settings needs it.
TEST(SettingsRunTest, ATemporaryFolderThatTakesNoFileFromTheStartCostsNothing)
{
    CSettingsRun first;
    FirstStart(first);
    CSettingsRun run(first.Root());
    run.Environment().insert("TMPDIR", "/proc");
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 4"));
    ASSERT_TRUE(run.Command("tune 222.5"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_TRUE(run.Lines("box: ").isEmpty()) << run.Lines("box: ").join("; ").toStdString();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "222.500000");
    EXPECT_EQ(next.Ask("ticks"), "4");
    ASSERT_TRUE(next.Exit());
}

// Two runs at once on the same folders: what each changed survives both exits, in either order.
TEST(SettingsRunTest, TwoRunsAtOnceKeepEachOthersChanges)
{
    for (const bool firstEndsFirst : {true, false})
    {
        SCOPED_TRACE(firstEndsFirst ? "the first run ends first" : "the second run ends first");
        CSettingsRun start;
        FirstStart(start);
        CSettingsRun one(start.Root());
        CSettingsRun two(start.Root());
        ASSERT_TRUE(one.StartDemo()) << one.Errors().constData();
        ASSERT_TRUE(two.StartDemo()) << two.Errors().constData();
        ASSERT_TRUE(one.Command("tick 0"));
        // At once, before the first run's tick reached settings.ini.
        ASSERT_TRUE(two.Command("tick 5"));
        ASSERT_TRUE((firstEndsFirst ? one : two).Exit());
        ASSERT_TRUE((firstEndsFirst ? two : one).Exit());

        CSettingsRun next(start.Root());
        ASSERT_TRUE(next.Start()) << next.Errors().constData();
        EXPECT_EQ(next.Ask("ticks"), "0 5");
        ASSERT_TRUE(next.Exit());
    }
}

// Ten runs ended by SIGKILL, at start-up and after a change, then one more that exits: nothing of the
// killed runs stays in the data folder or the temporary folder.
TEST(SettingsRunTest, KilledRunsLeaveNothingThatTheNextStartDoesNotRemove)
{
    CSettingsRun first;
    FirstStart(first);
    const QStringList before = SettingsFiles(first.SettingsFolder());
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        CSettingsRun run(first.Root());
        ASSERT_TRUE(i % 2 == 0 ? run.Start() : run.StartDemo()) << run.Errors().constData();
        if (i % 2 == 1)
        {
            ASSERT_TRUE(run.Command("tick " + QString::number(i)));
        }
        run.Kill();
    }
    // Each start removed what the killed run before it left; the last killed run's is still there.
    EXPECT_EQ(QDir(first.SettingsFolder()).entryList({"settings-*"}, QDir::Dirs).size(), 1);

    CSettingsRun last(first.Root());
    ASSERT_TRUE(last.StartDemo()) << last.Errors().constData();
    ASSERT_TRUE(last.Exit()) << last.Errors().constData();
    EXPECT_EQ(SettingsFiles(first.SettingsFolder()), before);
    EXPECT_TRUE(last.TemporaryFiles().isEmpty()) << last.TemporaryFiles().join(", ").toStdString();
}
// A settings.ini holding a key QSettings reads but cannot write back as itself (edited by hand, or a
// parameter file from elsewhere): the key is dropped as the run's copy is made, and every save of the run
// goes through, the code beside a key spelled like it included.
struct SUnsavableCase
{
    const char* name;
    QByteArray lines;  // put before the file's first line
};

void PrintTo(const SUnsavableCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsUnsavableKeyTest : public testing::TestWithParam<SUnsavableCase>
{
};

TEST_P(SettingsUnsavableKeyTest, TheRunsSavesGoThroughAndTheNextStartHasTheTune)
{
    CSettingsRun first;
    FirstStart(first);
    {
        QFile file(first.SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = GetParam().lines + file.readAll();
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 6"));
    ASSERT_TRUE(run.Command("tune 333.25"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_TRUE(run.Lines("box: ").isEmpty()) << run.Lines("box: ").join("; ").toStdString();

    EXPECT_EQ(QSettings(run.SettingsPath(), QSettings::IniFormat).value("Parameters/DefaultCode").toInt(),
              CParameters::kDefaultCode);
    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "333.250000");
    EXPECT_EQ(next.Ask("ticks"), "6");
    ASSERT_TRUE(next.Exit());
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsUnsavableKeyTest,
                         testing::Values(  // Looked up as the code itself: dropping it must not
                                           // take the code with it, or the next start would put every
                                           // setting back to its default.
                             SUnsavableCase{"KeyEndingInASlashBesideTheCode",
                                            "[Parameters]\nDefaultCode%2F=5\n\n"},
                             SUnsavableCase{"GeneralSpelledOtherwise", "[%general]\nx=1\n\n"}),
                         [](const testing::TestParamInfo<SUnsavableCase>& info)
                         { return std::string(info.param.name); });

// A settings.ini whose top section holds "//=1", a key no setting reads (put there by a hand): every save
// of the run succeeds without a word, and the next start has what the run saved.
TEST(SettingsRunTest, AKeyOfSlashesInTheTopSectionRefusesNoSave)
{
    CSettingsRun first;
    FirstStart(first);
    QFile stored(first.SettingsPath());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray bytes = stored.readAll();
    stored.close();
    ASSERT_TRUE(bytes.startsWith("[General]\n"));
    bytes.insert(static_cast<int>(qstrlen("[General]\n")), "//=1\n");
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(stored.write(bytes), bytes.size());
    stored.close();

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("add Kept signal"));
    ASSERT_TRUE(run.Command("tick 2"));
    ASSERT_TRUE(run.Command("tune 333.5"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_TRUE(run.Lines("box: ").isEmpty()) << run.Lines("box: ").join("; ").toStdString();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "333.500000");
    EXPECT_EQ(next.Ask("ticks"), "2");
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra|Kept signal");
    ASSERT_TRUE(next.Exit());
}

// settings.ini itself removed or emptied while the program runs (by a hand, by a cleaner): no run of the
// program saves such a file, so it takes nothing out of what the run holds, and the next put writes
// settings.ini whole again, with what the run changed after.
class StoredFileTakenTest : public testing::TestWithParam<STakenCase>
{
};

TEST_P(StoredFileTakenTest, TheNextPutWritesItWholeAgain)
{
    CSettingsRun first;
    FirstStart(first);
    const QMap<QString, QVariant> held = KeysOf(first.SettingsPath());

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("add Kept signal"));
    ASSERT_TRUE(run.Command("tick 1"));
    QThread::msleep(kKillAfterMs);
    GetParam().take(run);
    ASSERT_TRUE(run.Command("tick 3"));
    QThread::msleep(kKillAfterMs);
    run.Kill();

    const QMap<QString, QVariant> after = KeysOf(run.SettingsPath());
    QStringList lost;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!after.contains(it.key()))
            lost << it.key();
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " keys lost: " << lost.mid(0, 10).join(", ").toStdString();
    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("ticks"), "1 3");
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra|Kept signal");
    ASSERT_TRUE(next.Exit());
}

INSTANTIATE_TEST_SUITE_P(StoredTaken, StoredFileTakenTest,
                         testing::Values(STakenCase{"Removed", [](CSettingsRun& run)
                                                    { ASSERT_TRUE(QFile::remove(run.SettingsPath())); }},
                                         STakenCase{"Emptied",
                                                    [](CSettingsRun& run)
                                                    {
                                                        QFile stored(run.SettingsPath());
                                                        ASSERT_TRUE(stored.open(QIODevice::WriteOnly |
                                                                                QIODevice::Truncate));
                                                    }}),
                         [](const testing::TestParamInfo<STakenCase>& info)
                         { return std::string(info.param.name); });
}  // namespace
