// A stop signal (SIGTERM from a shutdown or `kill`, SIGHUP from a logout, SIGINT from Ctrl+C) to the
// running program, as its own process: it ends as File > Exit ends it, with status 0 and within
// seconds. The settings changed since the start are stored, the range waterfall's buffer file is
// deleted, unsaved analyser memory is kept in a new file of the data folder and named in the messages,
// and no box holds the exit up, not even one open when the signal came.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <signal.h>

#include <cmath>
#include <ostream>

#include "childrun.h"
#include "parameters.h"
#include "stopsession.h"

namespace
{
// The bound the program must end within once signalled.
constexpr qint64 kExitBoundMs = 10000;

struct SStopCase
{
    const char* name;
    int signal;
    bool dialog;  // File > "Load Parameters" open when the signal comes
    bool memory;  // analyser memory downloaded and not saved
    int second;   // a signal sent over and over from the main window's close on; 0 for none
};

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The session as the child process it is, with folders of its own.
class CStopSession : public CChildRun
{
public:
    explicit CStopSession(const SStopCase& c)
    {
        m_bufferPath = Root() + "/buffer/range.rwb";
        QDir().mkpath(Root() + "/buffer");
        Environment().insert("STOP_SESSION_BUFFER", m_bufferPath);
        Environment().insert("STOP_SESSION_DIALOG", c.dialog ? "1" : "0");
        Environment().insert("STOP_SESSION_MEMORY", c.memory ? "1" : "0");
    }

    // Started and brought to where the signal is to come: the session's line `line`.
    bool Start(const QString& line = QStringLiteral("ready"), const QStringList& wrapper = QStringList())
    {
        return CChildRun::Start(STOP_SESSION, line, wrapper);
    }

    const QString& BufferPath() const { return m_bufferPath; }

private:
    QString m_bufferPath;
};

void PrintTo(const SStopCase& c, std::ostream* out)
{
    *out << c.name;
}

class StopSignalTest : public testing::TestWithParam<SStopCase>
{
};

TEST_P(StopSignalTest, EndsAsExitDoesWithStatusZero)
{
    const SStopCase& c = GetParam();
    CStopSession session(c);
    ASSERT_TRUE(session.Start()) << session.Errors().constData();
    ASSERT_TRUE(session.Lines("error: ").isEmpty()) << session.Lines("error: ").join("; ").toStdString();
    ASSERT_TRUE(QFileInfo::exists(session.BufferPath())) << "the waterfall is writing its buffer";
    const QStringList tuned = session.Lines("tuned: ").value(0).split(' ');
    ASSERT_EQ(tuned.size(), 3);
    const double before = tuned[1].toDouble();
    const double after = tuned[2].toDouble();
    ASSERT_GT(std::abs(after - before), 1.0) << "the tune moved";

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    session.Send(c.signal);
    bool finished = false;
    if (c.second != 0)
    {
        // Sent again and again while the first exit runs, to its very end: none may start another
        // exit or cut this one short.
        ASSERT_TRUE(session.WaitForLine("closing", kExitBoundMs)) << session.Errors().constData();
        while (!finished && sinceSignal.elapsed() < kExitBoundMs)
        {
            session.Send(c.second);
            finished = session.WaitForFinished(2);
        }
    }
    else
    {
        finished = session.WaitForFinished(static_cast<int>(kExitBoundMs - sinceSignal.elapsed()));
    }
    ASSERT_TRUE(finished) << "still running " << sinceSignal.elapsed() << " ms after the signal\n"
                          << session.Errors().constData();
    ASSERT_EQ(session.Process().exitStatus(), QProcess::NormalExit)
        << "ended by signal " << session.Process().exitCode() << "\n"
        << session.Errors().constData();
    EXPECT_EQ(session.Process().exitCode(), 0) << session.Errors().constData();
    EXPECT_EQ(session.Count("closing"), 1) << "one exit";

    // The next start finds the tune.
    CParameters stored(session.SettingsFolder() + "/settings.ini");
    stored.Load();
    EXPECT_NEAR(stored.GetDouble("Device", tuned[0], -1.0), after, 1e-6);
    EXPECT_FALSE(QFileInfo::exists(session.BufferPath())) << "the buffer file is deleted";
    EXPECT_TRUE(session.TemporaryFiles().isEmpty())
        << "the run's working files are removed: " << session.TemporaryFiles().join(", ").toStdString();

    const QStringList kept = QDir(session.SettingsFolder()).entryList({"memory-*.mem"}, QDir::Files);
    if (!c.memory)
    {
        EXPECT_TRUE(kept.isEmpty()) << kept.join(", ").toStdString();
        return;
    }
    ASSERT_EQ(kept.size(), 1) << session.Errors().constData();
    const QString path = session.SettingsFolder() + "/" + kept[0];
    EXPECT_EQ(ReadBytes(path), StopSessionMemoryImage());
    EXPECT_TRUE(session.Errors().contains(path.toUtf8())) << "named in the messages\n"
                                                          << session.Errors().constData();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignalTest,
    testing::Values(SStopCase{"SIGTERM", SIGTERM, false, false, 0},
                    SStopCase{"SIGHUP", SIGHUP, false, false, 0},
                    SStopCase{"SIGINT", SIGINT, false, false, 0},
                    SStopCase{"SIGTERM_FileDialogOpen", SIGTERM, true, false, 0},
                    SStopCase{"SIGHUP_FileDialogOpen", SIGHUP, true, false, 0},
                    SStopCase{"SIGTERM_UnsavedMemory", SIGTERM, false, true, 0},
                    SStopCase{"SIGHUP_UnsavedMemoryAndFileDialogOpen", SIGHUP, true, true, 0},
                    SStopCase{"SIGTERM_ThenSIGTERMWhileClosing", SIGTERM, false, false, SIGTERM},
                    SStopCase{"SIGINT_ThenSIGHUPWhileClosing", SIGINT, false, true, SIGHUP}),
    [](const testing::TestParamInfo<SStopCase>& info) { return std::string(info.param.name); });

TEST(StopSignalAtStartTest, ABoxOfTheStartUpIsClosedUnansweredAndTheProgramEnds)
{
    // An archive that cannot be read: its box shows while the main window is being built.
    CStopSession session(SStopCase{"SIGTERM", SIGTERM, false, false, 0});
    QDir().mkpath(session.SettingsFolder());
    QFile archive(session.SettingsFolder() + "/archive.xml");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write("not an archive");
    archive.close();
    ASSERT_TRUE(session.Start("box")) << session.Errors().constData();

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    session.Send(SIGTERM);
    ASSERT_TRUE(session.WaitForFinished(static_cast<int>(kExitBoundMs)))
        << "still running " << sinceSignal.elapsed() << " ms after the signal\n"
        << session.Errors().constData();
    ASSERT_EQ(session.Process().exitStatus(), QProcess::NormalExit) << session.Errors().constData();
    EXPECT_EQ(session.Process().exitCode(), 0) << session.Errors().constData();
    EXPECT_EQ(session.Count("closing"), 1) << "the window, once built, closed as Exit closes it";
}
// A run started with a stop signal ignored, as `nohup` starts a long monitoring run so that it outlives
// its terminal, or as a script's background job ignores Ctrl+C: that signal is no stop, and the others
// still end the run as File > Exit does.
struct SIgnoredCase
{
    const char* name;
    int ignored;
    QStringList wrapper;  // the command that starts the session with the signal ignored
};

void PrintTo(const SIgnoredCase& c, std::ostream* out)
{
    *out << c.name;
}

class StopSignalIgnoredTest : public testing::TestWithParam<SIgnoredCase>
{
};

TEST_P(StopSignalIgnoredTest, ASignalIgnoredAtTheStartStaysIgnoredAndSIGTERMStillEndsTheRun)
{
    const SIgnoredCase& c = GetParam();
    CStopSession session(SStopCase{c.name, SIGTERM, false, false, 0});
    ASSERT_TRUE(session.Start(QStringLiteral("ready"), c.wrapper)) << session.Errors().constData();
    const QStringList tuned = session.Lines("tuned: ").value(0).split(' ');
    ASSERT_EQ(tuned.size(), 3);

    session.Send(c.ignored);
    // Time enough for an exit to run to its end: the run must still be there after it.
    EXPECT_FALSE(session.WaitForFinished(static_cast<int>(kExitBoundMs / 4))) << session.Errors().constData();
    EXPECT_EQ(session.Count("closing"), 0) << "the ignored signal closed the window";

    session.Send(SIGTERM);
    ASSERT_TRUE(session.WaitForFinished(static_cast<int>(kExitBoundMs))) << session.Errors().constData();
    ASSERT_EQ(session.Process().exitStatus(), QProcess::NormalExit) << session.Errors().constData();
    EXPECT_EQ(session.Process().exitCode(), 0) << session.Errors().constData();
    EXPECT_EQ(session.Count("closing"), 1);
    CParameters stored(session.SettingsFolder() + "/settings.ini");
    stored.Load();
    EXPECT_NEAR(stored.GetDouble("Device", tuned[0], -1.0), tuned[2].toDouble(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Ignored, StopSignalIgnoredTest,
    testing::Values(SIgnoredCase{"nohup", SIGHUP, {"nohup"}},
                    SIgnoredCase{"BackgroundJob", SIGINT, {"sh", "-c", "trap '' INT; exec \"$0\""}}),
    [](const testing::TestParamInfo<SIgnoredCase>& info) { return std::string(info.param.name); });
}  // namespace
