// What settings.ini holds when something besides the run writes it while the program runs: a second
// run of the program on the same folders, a copy or a sync tool that cuts it short, a hand that edits
// it, a link the operator made it, or a mode the operator set on it. Each run is the program's own, as
// a child process with folders of its own, driven through its windows in demo mode from a first
// start's settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <functional>
#include <ostream>
#include <string>

#include "childrun.h"

namespace
{
// The run of the program, as `settings_run` drives it.
class CSettingsRun : public CChildRun
{
public:
    using CChildRun::CChildRun;

    bool Start() { return CChildRun::Start(SETTINGS_RUN); }
    bool StartDemo() { return Start() && Command("demo"); }
    // The run's answer to `command` ("signals", "ticks", "tuned", "save").
    std::string Ask(const QString& command)
    {
        const QString name = command.section(QLatin1Char(' '), 0, 0);
        const QString answer = name == QLatin1String("save") ? QStringLiteral("saved") : name;
        if (!Command(command))
            return "<no answer>";
        return Last(answer + QStringLiteral(": ")).toStdString();
    }
    bool Exit()
    {
        return Command("exit") && WaitForFinished(kChildReadyBoundMs) &&
               Process().exitStatus() == QProcess::NormalExit && Process().exitCode() == 0;
    }
    // How many lines of the run's messages hold `text`.
    int Told(const QByteArray& text) const { return Errors().count(text); }
};

QVariant StoredValue(const CSettingsRun& run, const QString& key)
{
    return QSettings(run.SettingsPath(), QSettings::IniFormat).value(key);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The first start of the program on fresh folders, ended by Exit: what every test starts from.
void FirstStart(CSettingsRun& run)
{
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
}

// The line the message of a settings.ini found changed and not whole says.
const QByteArray kNotWholeTold = "does not read whole";

// Two runs at once: A puts the generator's step, B puts another later, A puts again (a Ranges tick
// whose put finds B's step): after both exits, in either order, B's step, which A's window writing
// back its own at close does not undo.
TEST(SettingsMergeTest, AKeyTheLaterRunChangedStaysWhateverTheOtherRunPutsAfter)
{
    for (const bool aEndsFirst : {true, false})
    {
        SCOPED_TRACE(aEndsFirst ? "A ends first" : "B ends first");
        CSettingsRun start;
        FirstStart(start);
        CSettingsRun a(start.Root());
        CSettingsRun b(start.Root());
        ASSERT_TRUE(a.StartDemo()) << a.Errors().constData();
        ASSERT_TRUE(b.StartDemo()) << b.Errors().constData();

        ASSERT_TRUE(a.Command("step 5"));
        ASSERT_EQ(a.Ask("save"), "yes");
        ASSERT_TRUE(b.Command("step 6"));
        ASSERT_EQ(b.Ask("save"), "yes");
        EXPECT_EQ(StoredValue(b, "FreqStepSlider").toInt(), 6) << "B's own explicit save";
        ASSERT_TRUE(a.Command("tick 1"));
        ASSERT_EQ(a.Ask("save"), "yes");
        EXPECT_EQ(StoredValue(a, "FreqStepSlider").toInt(), 6) << "A's put after B's";
        ASSERT_TRUE((aEndsFirst ? a : b).Exit());
        ASSERT_TRUE((aEndsFirst ? b : a).Exit());
        EXPECT_EQ(StoredValue(start, "FreqStepSlider").toInt(), 6);

        CSettingsRun next(start.Root());
        ASSERT_TRUE(next.Start()) << next.Errors().constData();
        EXPECT_EQ(next.Ask("ticks"), "1");
        ASSERT_TRUE(next.Exit());
    }
}

// A changes the step twice, B putting a Ranges tick after each (taking A's step in): B's exit, whose
// window writes back the step it read at its start, leaves A's last step.
TEST(SettingsMergeTest, AWindowWritingBackWhatItReadChangesNothing)
{
    CSettingsRun start;
    FirstStart(start);
    CSettingsRun a(start.Root());
    CSettingsRun b(start.Root());
    ASSERT_TRUE(a.StartDemo()) << a.Errors().constData();
    ASSERT_TRUE(b.StartDemo()) << b.Errors().constData();

    ASSERT_TRUE(a.Command("step 5"));
    ASSERT_EQ(a.Ask("save"), "yes");
    ASSERT_TRUE(b.Command("tick 1"));
    ASSERT_EQ(b.Ask("save"), "yes");
    ASSERT_TRUE(a.Command("step 4"));
    ASSERT_EQ(a.Ask("save"), "yes");
    ASSERT_TRUE(b.Command("tick 2"));
    ASSERT_EQ(b.Ask("save"), "yes");
    ASSERT_TRUE(b.Exit());
    EXPECT_EQ(StoredValue(start, "FreqStepSlider").toInt(), 4);
    ASSERT_TRUE(a.Exit());
    EXPECT_EQ(StoredValue(start, "FreqStepSlider").toInt(), 4);
}

// A tunes and exits; B, started before and idle since, changes a plain key, puts it and exits: B's
// document is the one it loaded, so A's stays. The range pane's level axis, which is in the document,
// settles in the first seconds of demo data and moves again at a Ranges tick: the first start runs
// until it settled, and B changes the generator's step instead of ticking, or its document would be its
// change and go whole, as every change of the document does.
TEST(SettingsMergeTest, AnUnchangedDocumentLeavesTheOtherRunsInPlace)
{
    CSettingsRun start;
    ASSERT_TRUE(start.StartDemo()) << start.Errors().constData();
    QThread::msleep(8000);
    ASSERT_TRUE(start.Exit()) << start.Errors().constData();
    CSettingsRun a(start.Root());
    CSettingsRun b(start.Root());
    ASSERT_TRUE(a.StartDemo()) << a.Errors().constData();
    ASSERT_TRUE(b.StartDemo()) << b.Errors().constData();
    ASSERT_TRUE(a.Command("tune 433.5"));
    ASSERT_TRUE(a.Exit());
    ASSERT_TRUE(b.Command("step 2"));
    ASSERT_EQ(b.Ask("save"), "yes");
    ASSERT_TRUE(b.Exit());

    EXPECT_EQ(StoredValue(start, "FreqStepSlider").toInt(), 2);
    CSettingsRun next(start.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "433.500000");
    ASSERT_TRUE(next.Exit());
}

// The 224 bytes of a stored user signal.
QList<int> StoredBlock(const CSettingsRun& run, int n)
{
    QSettings settings(run.SettingsPath(), QSettings::IniFormat);
    QList<int> block;
    for (int i = 1; i <= 224; ++i)
        block << settings.value(QStringLiteral("User_%1/%2/b").arg(n).arg(i), -1).toInt();
    return block;
}

// Both runs "Add" a user signal, each from another built-in signal: the list after both exits, in
// either order, is the one of the run that added last, with its title over its own block.
TEST(SettingsMergeTest, TheUserSignalAddedLastKeepsItsTitleAndItsBlock)
{
    for (const bool aEndsFirst : {true, false})
    {
        SCOPED_TRACE(aEndsFirst ? "A ends first" : "B ends first");
        CSettingsRun start;
        FirstStart(start);
        CSettingsRun a(start.Root());
        CSettingsRun b(start.Root());
        ASSERT_TRUE(a.StartDemo()) << a.Errors().constData();
        ASSERT_TRUE(b.StartDemo()) << b.Errors().constData();
        const QList<int> carRemote = StoredBlock(start, 1);
        const QList<int> tetra = StoredBlock(start, 2);

        // Each "Add" is an explicit save: settings.ini holds the signal as the run added it.
        ASSERT_TRUE(a.Command("select 1"));
        ASSERT_TRUE(a.Command("add FromA"));
        EXPECT_EQ(StoredValue(start, "UserCombo/3/title").toString(), "FromA");
        const QList<int> fromA = StoredBlock(start, 3);
        ASSERT_TRUE(b.Command("select 2"));
        ASSERT_TRUE(b.Command("add FromB"));
        EXPECT_TRUE(b.Lines("box: ").isEmpty()) << b.Lines("box: ").join("; ").toStdString();
        EXPECT_EQ(StoredValue(start, "UserCombo/3/title").toString(), "FromB");
        const QList<int> fromB = StoredBlock(start, 3);
        ASSERT_NE(fromA, fromB) << "added from other signals";
        ASSERT_TRUE((aEndsFirst ? a : b).Exit());
        ASSERT_TRUE((aEndsFirst ? b : a).Exit());

        EXPECT_EQ(StoredValue(start, "UserComboSize").toInt(), 3);
        EXPECT_EQ(StoredValue(start, "UserCombo/1/title").toString(), "Car Remote 433MHz");
        EXPECT_EQ(StoredValue(start, "UserCombo/2/title").toString(), "Tetra");
        EXPECT_EQ(StoredValue(start, "UserCombo/3/title").toString(), "FromB");
        EXPECT_EQ(StoredBlock(start, 1), carRemote);
        EXPECT_EQ(StoredBlock(start, 2), tetra);
        EXPECT_EQ(StoredBlock(start, 3), fromB);

        CSettingsRun next(start.Root());
        ASSERT_TRUE(next.Start()) << next.Errors().constData();
        EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra|FromB");
        ASSERT_TRUE(next.Exit());
    }
}

// settings.ini cut short while the program runs (an interrupted copy, a sync tool, a disk error), then
// a Ranges tick, and a kill two seconds later or the exit: the next start has every setting the file
// held before the cut, and the tick.
struct SCutCase
{
    const char* name;
    std::function<QByteArray(const QByteArray&)> cut;
    bool exits;
};

void PrintTo(const SCutCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsCutTest : public testing::TestWithParam<SCutCase>
{
};

TEST_P(SettingsCutTest, TheNextStartHasEverySettingAndTheTick)
{
    CSettingsRun first;
    FirstStart(first);
    {
        // A tune, so a reset to the defaults shows.
        CSettingsRun tuned(first.Root());
        ASSERT_TRUE(tuned.StartDemo()) << tuned.Errors().constData();
        ASSERT_TRUE(tuned.Command("tune 433.5"));
        ASSERT_TRUE(tuned.Exit());
    }
    const QByteArray before = ReadFile(first.SettingsPath());
    QStringList held = QSettings(first.SettingsPath(), QSettings::IniFormat).allKeys();

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    const QByteArray cut = GetParam().cut(before);
    ASSERT_LT(cut.size(), before.size());
    ASSERT_TRUE(WriteFile(run.SettingsPath(), cut));
    ASSERT_TRUE(run.Command("tick 2"));
    if (GetParam().exits)
    {
        ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    }
    else
    {
        QThread::msleep(2000);
        run.Kill();
    }
    EXPECT_EQ(run.Told(kNotWholeTold), 1) << run.Errors().constData();
    EXPECT_EQ(QDir(run.SettingsFolder()).entryList({"settings.ini.bad-*"}, QDir::Files).size(), 1)
        << "the cut file kept aside";

    const QStringList after = QSettings(run.SettingsPath(), QSettings::IniFormat).allKeys();
    QStringList lost;
    for (const QString& key : held)
        if (!after.contains(key))
            lost << key;
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " keys lost: " << lost.mid(0, 10).join(", ").toStdString();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("tuned"), "433.500000");
    EXPECT_EQ(next.Ask("ticks"), "2");
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra");
    EXPECT_TRUE(next.Lines("box: ").isEmpty()) << next.Lines("box: ").join("; ").toStdString();
    ASSERT_TRUE(next.Exit());
}

QByteArray CutAt5000(const QByteArray& file)
{
    return file.left(5000);
}

QByteArray CutBeforeDocument(const QByteArray& file)
{
    const int header = file.indexOf("[configuration_xml]");
    return header < 0 ? file : file.left(header);
}

QByteArray OneLineBreak(const QByteArray&)
{
    return "\n";
}

INSTANTIATE_TEST_SUITE_P(Cut, SettingsCutTest,
                         testing::Values(SCutCase{"At5000BytesThenAKill", CutAt5000, false},
                                         SCutCase{"At5000BytesThenExit", CutAt5000, true},
                                         SCutCase{"BeforeTheDocumentThenAKill", CutBeforeDocument, false},
                                         SCutCase{"BeforeTheDocumentThenExit", CutBeforeDocument, true},
                                         SCutCase{"ToOneLineBreakThenAKill", OneLineBreak, false},
                                         SCutCase{"ToOneLineBreakThenExit", OneLineBreak, true}),
                         [](const testing::TestParamInfo<SCutCase>& info)
                         { return std::string(info.param.name); });

// A line no settings object can look up as written put into settings.ini under the run (by a hand,
// or another program): the run's saves go through, and the next start reads the file without a reset.
struct SOddLineCase
{
    const char* name;
    QByteArray after;  // the line goes right after this header
    QByteArray line;
};

void PrintTo(const SOddLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsOddLineTest : public testing::TestWithParam<SOddLineCase>
{
};

TEST_P(SettingsOddLineTest, TheRunsSavesGoThroughAndTheNextStartKeepsTheSettings)
{
    CSettingsRun first;
    FirstStart(first);

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    QByteArray bytes = ReadFile(run.SettingsPath());
    const int header = bytes.indexOf(GetParam().after);
    ASSERT_GE(header, 0);
    bytes.insert(header + GetParam().after.size(), GetParam().line);
    ASSERT_TRUE(WriteFile(run.SettingsPath(), bytes));

    ASSERT_TRUE(run.Command("tick 3"));
    EXPECT_EQ(run.Ask("save"), "yes");
    ASSERT_TRUE(run.Command("tune 333.25"));
    ASSERT_TRUE(run.Command("tick 5"));
    EXPECT_EQ(run.Ask("save"), "yes");
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_TRUE(run.Lines("box: ").isEmpty()) << run.Lines("box: ").join("; ").toStdString();

    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_TRUE(next.Lines("box: ").isEmpty()) << next.Lines("box: ").join("; ").toStdString();
    EXPECT_EQ(next.Ask("tuned"), "333.250000");
    EXPECT_EQ(next.Ask("ticks"), "3 5");
    EXPECT_EQ(next.Ask("signals"), "Car Remote 433MHz|Tetra");
    ASSERT_TRUE(next.Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsOddLineTest,
    testing::Values(SOddLineCase{"EmptyKey", "[General]\n", "=1\n"},
                    SOddLineCase{"EmptyKeyInTheDocumentsSection", "[configuration_xml]\n", "=0\n"},
                    SOddLineCase{"GeneralSpelledOtherwise", "[General]\n", "general\\x=1\n"}),
    [](const testing::TestParamInfo<SOddLineCase>& info) { return std::string(info.param.name); });

// Nothing but the run writes settings.ini: nothing is kept aside, and no message tells of a cut file.
TEST(SettingsMergeTest, AFirstStartKeepsNothingAsideAndTellsOfNoCutFile)
{
    CSettingsRun run;
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 1"));
    ASSERT_EQ(run.Ask("save"), "yes");
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();
    EXPECT_EQ(run.Told(kNotWholeTold), 0) << run.Errors().constData();
    EXPECT_TRUE(QDir(run.SettingsFolder()).entryList({"settings.ini.bad-*"}, QDir::Files).isEmpty());
}

// settings.ini a link to a file in another folder: the put writes the file it names, and the link
// stays a link.
TEST(SettingsMergeTest, ALinkedSettingsFileIsWrittenThroughTheLink)
{
    CSettingsRun first;
    FirstStart(first);
    const QString elsewhere = first.Root() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/veltrano.ini";
    ASSERT_TRUE(QFile::rename(first.SettingsPath(), target));
    ASSERT_TRUE(QFile::link(target, first.SettingsPath()));

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 4"));
    ASSERT_EQ(run.Ask("save"), "yes");
    ASSERT_TRUE(run.Command("tune 222.5"));
    ASSERT_TRUE(run.Exit()) << run.Errors().constData();

    EXPECT_TRUE(QFileInfo(first.SettingsPath()).isSymLink());
    EXPECT_EQ(QFileInfo(first.SettingsPath()).symLinkTarget(), target);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"veltrano.ini"})
        << "no temporary file left beside the target";
    CSettingsRun next(first.Root());
    ASSERT_TRUE(next.Start()) << next.Errors().constData();
    EXPECT_EQ(next.Ask("ticks"), "4");
    EXPECT_EQ(next.Ask("tuned"), "222.500000");
    ASSERT_TRUE(next.Exit());
    EXPECT_TRUE(QFileInfo(first.SettingsPath()).isSymLink());
}

// A settings.ini the operator made read-only: kept with its bytes and its mode, and the save is told as
// failed.
TEST(SettingsMergeTest, AReadOnlySettingsFileIsNotReplaced)
{
    CSettingsRun first;
    FirstStart(first);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(first.SettingsPath(), readOnly));
    const QByteArray bytes = ReadFile(first.SettingsPath());

    CSettingsRun run(first.Root());
    ASSERT_TRUE(run.StartDemo()) << run.Errors().constData();
    ASSERT_TRUE(run.Command("tick 4"));
    const std::string saved = run.Ask("save");
    EXPECT_EQ(saved.rfind("no ", 0), 0u) << saved;
    EXPECT_NE(saved.find(first.SettingsPath().toStdString()), std::string::npos) << saved;
    run.Kill();

    EXPECT_EQ(ReadFile(first.SettingsPath()), bytes);
    EXPECT_EQ(QFileInfo(first.SettingsPath()).permissions() & QFile::Permissions(0x7077), readOnly);
}
}  // namespace
