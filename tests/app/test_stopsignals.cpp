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

#include "parameters.h"
#include "sanitizerbuild.h"
#include "stopsession.h"
#include "tempdir.h"

namespace
{
// The bound the program must end within once signalled.
constexpr qint64 kExitBoundMs = 10000;
// Starting the program in demo mode is no part of what is measured.
constexpr int kReadyBoundMs = kAddressSanitizer ? 180000 : 60000;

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
class CStopSession
{
public:
    explicit CStopSession(const SStopCase& c) : m_case(c)
    {
        const QString root = QString::fromStdString(m_dir.Path());
        m_dataHome = root + "/data";
        m_tempFolder = root + "/tmp";
        m_bufferPath = root + "/buffer/range.rwb";
        for (const char* folder : {"data", "config", "cache", "tmp", "runtime", "buffer"})
            QDir().mkpath(root + "/" + folder);
        // The runtime folder is the user's alone, or Qt makes one of its own in the temporary folder.
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", m_dataHome);
        environment.insert("XDG_CONFIG_HOME", root + "/config");
        environment.insert("XDG_CACHE_HOME", root + "/cache");
        environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
        environment.insert("TMPDIR", m_tempFolder);
        environment.insert("STOP_SESSION_BUFFER", m_bufferPath);
        environment.insert("STOP_SESSION_DIALOG", c.dialog ? "1" : "0");
        environment.insert("STOP_SESSION_MEMORY", c.memory ? "1" : "0");
        m_process.setProcessEnvironment(environment);
    }
    ~CStopSession()
    {
        if (m_process.state() != QProcess::NotRunning)
        {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Started and brought to where the signal is to come: the session's line `line`.
    bool Start(const QString& line = QStringLiteral("ready"))
    {
        QDir().mkpath(SettingsFolder());
        m_process.start(STOP_SESSION, QStringList());
        return m_process.waitForStarted(kReadyBoundMs) && WaitForLine(line, kReadyBoundMs);
    }

    // Waits for the session's line `what` (read as it comes); false when the process ended or the
    // bound passed first.
    bool WaitForLine(const QString& what, int boundMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_lines.contains(what))
        {
            const qint64 left = boundMs - waited.elapsed();
            if (left <= 0 || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(static_cast<int>(left));
            ReadLines();
        }
        return true;
    }

    void Send(int signalNumber) { ::kill(static_cast<pid_t>(m_process.processId()), signalNumber); }

    bool WaitForFinished(int boundMs)
    {
        const bool finished = m_process.waitForFinished(boundMs);
        ReadLines();
        m_errors += m_process.readAllStandardError();
        return finished;
    }

    int Count(const QString& what) const { return m_lines.count(what); }
    // The lines that begin with `prefix`, without it.
    QStringList Lines(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        return found;
    }

    QProcess& Process() { return m_process; }
    const QByteArray& Errors() const { return m_errors; }
    const QString& BufferPath() const { return m_bufferPath; }
    // What the run left in its temporary folder.
    QStringList TemporaryFiles() const
    {
        return QDir(m_tempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QString SettingsFolder() const { return m_dataHome + "/Tarvolen/Delvane Veltrano"; }

private:
    void ReadLines()
    {
        // The library writes to standard output too, from its own thread: only whole lines of the
        // session are taken.
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        m_errors += m_process.readAllStandardError();
    }

    SStopCase m_case;
    CTempDir m_dir;
    QString m_dataHome;
    QString m_tempFolder;
    QString m_bufferPath;
    QProcess m_process;
    QStringList m_lines;
    QByteArray m_errors;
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
}  // namespace
