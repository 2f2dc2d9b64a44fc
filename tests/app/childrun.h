#pragma once

// The program's own run as a child process of a test, with folders of its own (data, configuration,
// cache, temporary, runtime) under one private root, read line by line as it prints them. Header-only:
// the session programs it starts are separate executables.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <signal.h>

#include "sanitizerbuild.h"
#include "tempdir.h"

// Starting the program in demo mode is no part of what a test measures.
inline constexpr int kChildReadyBoundMs = kAddressSanitizer ? 180000 : 60000;

class CChildRun
{
public:
    // Folders under `root` (a fresh private folder when empty), shared by every run made on it: a
    // second run at once, or the next start, finds the first one's files.
    explicit CChildRun(const QString& root = QString())
        : m_root(root.isEmpty() ? QString::fromStdString(m_dir.Path()) : root)
    {
        for (const char* folder : {"data", "config", "cache", "tmp", "runtime"})
            QDir().mkpath(m_root + "/" + folder);
        // The runtime folder is the user's alone, or Qt makes one of its own in the temporary folder.
        QFile::setPermissions(m_root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("XDG_DATA_HOME", m_root + "/data");
        m_environment.insert("XDG_CONFIG_HOME", m_root + "/config");
        m_environment.insert("XDG_CACHE_HOME", m_root + "/cache");
        m_environment.insert("XDG_RUNTIME_DIR", m_root + "/runtime");
        m_environment.insert("TMPDIR", TempFolder());
        QDir().mkpath(SettingsFolder());
    }
    ~CChildRun()
    {
        if (m_process.state() != QProcess::NotRunning)
        {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    CChildRun(const CChildRun&) = delete;
    CChildRun& operator=(const CChildRun&) = delete;

    const QString& Root() const { return m_root; }
    QString TempFolder() const { return m_root + "/tmp"; }
    QString SettingsFolder() const { return m_root + "/data/Tarvolen/Delvane Veltrano"; }
    QString SettingsPath() const { return SettingsFolder() + "/settings.ini"; }
    QProcessEnvironment& Environment() { return m_environment; }

    // Started (through `wrapper`, a program that runs the rest of the command line, when given) and
    // brought to the line `line`.
    bool Start(const QString& program, const QString& line = QStringLiteral("ready"),
               const QStringList& wrapper = QStringList())
    {
        m_process.setProcessEnvironment(m_environment);
        if (wrapper.isEmpty())
            m_process.start(program, QStringList());
        else
            m_process.start(wrapper.front(), wrapper.mid(1) + QStringList{program});
        return m_process.waitForStarted(kChildReadyBoundMs) && WaitForLine(line, kChildReadyBoundMs);
    }

    // Waits for the line `what` (read as it comes); false when the process ended or the bound passed
    // first.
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

    // One command line to the run, then its "done <command>".
    bool Command(const QString& line, int boundMs = kChildReadyBoundMs)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const int before = m_lines.count(QStringLiteral("done ") + command);
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        QElapsedTimer waited;
        waited.start();
        while (m_lines.count(QStringLiteral("done ") + command) == before)
        {
            const qint64 left = boundMs - waited.elapsed();
            if (left <= 0 || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(static_cast<int>(left));
            ReadLines();
        }
        return true;
    }

    // Only to a run still there: the process id of one that ended reads 0, which kill(2) takes for the
    // whole process group, the test among it.
    void Send(int signalNumber)
    {
        const pid_t pid = static_cast<pid_t>(m_process.processId());
        if (pid > 0 && m_process.state() != QProcess::NotRunning)
            ::kill(pid, signalNumber);
    }

    // Killed as a power cut or the out-of-memory killer ends it: nothing of it runs after.
    void Kill()
    {
        Send(SIGKILL);
        WaitForFinished(30000);
    }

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
    QString Last(const QString& prefix) const { return Lines(prefix).value(Lines(prefix).size() - 1); }

    QProcess& Process() { return m_process; }
    const QByteArray& Errors() const { return m_errors; }
    // What the run left in its temporary folder.
    QStringList TemporaryFiles() const
    {
        return QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    void ReadLines()
    {
        // The library writes to standard output too, from its own thread: only whole lines of the
        // session are taken.
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        m_errors += m_process.readAllStandardError();
    }

    CTempDir m_dir;
    QString m_root;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QStringList m_lines;
    QByteArray m_errors;
};
