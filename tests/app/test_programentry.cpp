// The program's start-up path in a child process, on settings files it must survive.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>

#include <algorithm>

#include "parameters.h"
#include "tempdir.h"

namespace
{
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SStart
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    QByteArray errors;
};

// `tempFolder`, when given, is the child's temporary folder (TMPDIR).
SStart RunStart(const QString& dataHome, const QString& tempFolder = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    if (!tempFolder.isEmpty())
        environment.insert("TMPDIR", tempFolder);
    process.setProcessEnvironment(environment);
    process.start(STARTUP_SESSION, QStringList());
    SStart start;
    start.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    start.exitCode = process.exitCode();
    // The session's own line; the library prints to standard output too, from its own thread.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("shown: ")))
            start.output = line.mid(7).trimmed();
    start.errors = process.readAllStandardError();
    return start;
}

// Settings as a session leaves them: a stored main-window rectangle, and Russian as the language.
void WriteStoredSettings(const QString& path)
{
    CParameters stored(path);
    stored.Load();
    const QString rect = QStringLiteral("mainWindow2");
    stored.SetInt(rect, "Left", 10);
    stored.SetInt(rect, "Top", 20);
    stored.SetInt(rect, "Right", 709);
    stored.SetInt(rect, "Bottom", 519);
    stored.SetInt(rect, "CheckSum", 10 + 20 + 709 + 519);
    {
        // As the translator stores it: in the settings file the session works on.
        QSettings settings(stored.FilePath(), QSettings::IniFormat);
        settings.setValue("Global/Language", "ru");
    }
    ASSERT_TRUE(stored.Save());
}

// A value in QDataStream form whose list count asks for gigabytes: QSettings ends the process with
// std::bad_alloc when it decodes it, and it decodes every value of a file it opens.
const QByteArray kHugeListValue = "@Variant(\\0\\0\\0\\v2\\0\\0\\0<)";

// Where the value sits: a plain section the program reads, the parameter requests, the document's
// own array and a section nobody reads. Each is a test of its own: each starts the program four times.
class ProgramStartHugeValueTest : public testing::TestWithParam<const char*>
{
};

TEST_P(ProgramStartHugeValueTest, AValueQSettingsCannotDecodeIsDroppedOnceAndEverythingElseIsKept)
{
    const char* section = GetParam();
    // The same settings twice, one of them with the value: the program must start on it as on
    // the other.
    CTempDir dir;
    const QString homes[] = {QString::fromStdString(dir.Path()) + "/clean",
                             QString::fromStdString(dir.Path()) + "/hostile"};
    QByteArray planted;
    for (const QString& home : homes)
    {
        const QString folder = home + "/Tarvolen/Delvane Veltrano";
        const QString path = folder + "/settings.ini";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_NO_FATAL_FAILURE(WriteStoredSettings(path));
        if (home != homes[1])
            continue;
        planted = ReadBytes(path);
        const QByteArray header = "[" + QByteArray(section) + "]\n";
        if (planted.contains(header))
            planted.replace(header, header + "Huge=" + kHugeListValue + "\n");
        else
            planted += "\n" + header + "Huge=" + kHugeListValue + "\n";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(planted);
    }

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const SStart clean = RunStart(homes[0]);
        const SStart start = RunStart(homes[1]);
        ASSERT_TRUE(clean.finished && start.finished) << start.errors.constData();
        EXPECT_EQ(start.exitCode, 0) << start.errors.constData();
        EXPECT_TRUE(start.output.endsWith(" ru")) << start.output.toStdString();
        EXPECT_EQ(start.output, clean.output) << "the stored size and language are in force";
        EXPECT_EQ(start.errors.count("Delvane Veltrano: Some settings could not be read"), run == 0 ? 1 : 0)
            << start.errors.constData();
    }

    const QString folder = homes[1] + "/Tarvolen/Delvane Veltrano";
    const QString path = folder + "/settings.ini";
    const QStringList copies = QDir(folder).entryList({"settings.ini.bad-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    EXPECT_EQ(ReadBytes(folder + "/" + copies[0]), planted) << "the file as it was";

    EXPECT_FALSE(ReadBytes(path).contains("@Variant"));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("Global/Language").toString(), "ru");
    CParameters hostile(path);
    hostile.Load();
    CParameters clean(homes[0] + "/Tarvolen/Delvane Veltrano/settings.ini");
    clean.Load();
    // The stored rectangle is kept, and every section of the document is there (values the
    // session changes as it runs, counters and states, may differ between two runs).
    for (const char* key : {"Left", "Top", "Right", "Bottom", "CheckSum"})
        EXPECT_EQ(hostile.GetString("mainWindow2", key, "<missing>"),
                  clean.GetString("mainWindow2", key, "?"))
            << key;
    QStringList hostileSections;
    QStringList cleanSections;
    for (QDomElement e = hostile.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        hostileSections << e.tagName();
    for (QDomElement e = clean.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        cleanSections << e.tagName();
    EXPECT_EQ(hostileSections, cleanSections);
}

INSTANTIATE_TEST_SUITE_P(Sections, ProgramStartHugeValueTest,
                         testing::Values("Global", "Parameters", "configuration_xml", "Hostile"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

constexpr int kPathMax = 4096;  // with its terminating zero

// A folder path under `base` that is `length` characters long.
QString FolderOfLength(const QString& base, int length)
{
    QString folder = base;
    while (folder.size() + 201 < length)
        folder += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    folder += QLatin1Char('/') + QString(length - folder.size() - 1, QLatin1Char('e'));
    return folder;
}

// A data folder in which no file can be made, for root too: its path is so long that the settings
// file's own name still fits in a path and no longer name does (the save's temporary file, a copy kept
// aside, a lock file). The settings file there can be read and written in place, nothing else.
QString UnwritableHome(const QString& base)
{
    const QString tail = QStringLiteral("/Tarvolen/Delvane Veltrano/settings.ini");
    return FolderOfLength(base, kPathMax - 1 - tail.size());
}

// A damaged settings file the start-up check cannot rewrite: the program starts all the same, on the
// cleaned settings (its size and language), says so once per start, and leaves the file as it was.
TEST(ProgramStartTest, ADamagedSettingsFileThatCannotBeRewrittenStillStartsTheProgram)
{
    CTempDir dir;
    const QString clean = QString::fromStdString(dir.Path()) + "/clean";
    const QString cleanPath = clean + "/Tarvolen/Delvane Veltrano/settings.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cleanPath).absolutePath()));
    ASSERT_NO_FATAL_FAILURE(WriteStoredSettings(cleanPath));
    QByteArray planted = ReadBytes(cleanPath);
    planted.replace("[Global]\n", "[Global]\nHuge=" + kHugeListValue + "\n");
    ASSERT_TRUE(planted.contains(kHugeListValue));

    const QString home = UnwritableHome(QString::fromStdString(dir.Path()) + "/locked");
    const QString folder = home + "/Tarvolen/Delvane Veltrano";
    const QString path = folder + "/settings.ini";
    ASSERT_LT(path.toUtf8().size(), 4096);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(planted), planted.size());
    }
    ASSERT_FALSE(QFile(path + ".bad-x").open(QIODevice::WriteOnly)) << "the folder takes no new file";

    const SStart reference = RunStart(clean);
    ASSERT_TRUE(reference.finished) << reference.errors.constData();
    ASSERT_TRUE(reference.output.endsWith(" ru")) << reference.output.toStdString();
    // The run's copy of the settings lives beside the stored file, never in the temporary folder; where
    // that folder takes no new file either, the run still never reads the damaged file with QSettings,
    // works on the cleaned settings held in memory, says once that they cannot be saved, and leaves the
    // file alone. The close tries again and, as it still cannot, asks (answered Close). A temporary
    // folder that takes no new name changes nothing.
    const QString noTemporary = FolderOfLength(QString::fromStdString(dir.Path()) + "/tmp", kPathMax - 5);
    ASSERT_TRUE(QDir().mkpath(noTemporary));
    for (const QString& tempFolder : {QString(), noTemporary})
    {
        for (int run = 0; run < 2; ++run)
        {
            SCOPED_TRACE(testing::Message()
                         << (tempFolder.isEmpty() ? "a temporary folder" : "none") << ", start " << run);
            const SStart start = RunStart(home, tempFolder);
            ASSERT_TRUE(start.finished) << start.errors.constData();
            EXPECT_EQ(start.exitCode, 0) << start.errors.constData();
            EXPECT_EQ(start.output, reference.output) << "the stored size and language are in force";
            EXPECT_EQ(start.errors.count("Delvane Veltrano: The settings could not be saved to"), 1)
                << start.errors.constData();
            // In the stored language: the box names the file.
            int closeBoxes = 0;
            for (const QByteArray& line : start.errors.split('\n'))
                closeBoxes += line.startsWith("box: ") && line.contains(path.toUtf8()) ? 1 : 0;
            EXPECT_EQ(closeBoxes, 1) << "the close's box" << start.errors.constData();
            EXPECT_EQ(ReadBytes(path), planted) << "left as it was";
            EXPECT_EQ(QDir(folder).entryList({"settings*"}, QDir::AllEntries | QDir::Hidden),
                      QStringList{"settings.ini"})
                << "no copy aside, no leftover of a save";
        }
    }
}

// A stored rectangle far larger than the screen (the program once stored one wider than its screen)
// would need a backing store of gigabytes or end in the painter at every start: the window starts as
// it does from a rectangle that fits, and so does a floating dock stored as large.
TEST(ProgramStartTest, AHugeStoredRectangleStartsWithinTheDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    CTempDir dir;
    struct SRun
    {
        QString home;
        int right;
        int bottom;
        QStringList output;
    };
    SRun runs[] = {{QString::fromStdString(dir.Path()) + "/fits", 600, 400, {}},
                   {QString::fromStdString(dir.Path()) + "/huge", 29999, 29999, {}}};
    for (SRun& run : runs)
    {
        const QString folder = run.home + "/Tarvolen/Delvane Veltrano";
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            CParameters stored(folder + "/settings.ini");
            stored.Load();
            const QString rect = QStringLiteral("mainWindow2");
            stored.SetInt(rect, "Left", 0);
            stored.SetInt(rect, "Top", 0);
            stored.SetInt(rect, "Right", run.right);
            stored.SetInt(rect, "Bottom", run.bottom);
            stored.SetInt(rect, "CheckSum", run.right + run.bottom);
            stored.SetInt("MainWindow", "Maximized", 0);
            const QString dock = QStringLiteral("ArchiveWindow1");
            stored.SetInt(dock, "Floating", 1);
            stored.SetInt(dock, "Visible", 1);
            stored.SetInt(dock, "Left", 0);
            stored.SetInt(dock, "Top", 0);
            stored.SetInt(dock, "Right", run.right - 1);
            stored.SetInt(dock, "Bottom", run.bottom - 1);
            ASSERT_TRUE(stored.Save());
        }
        const SStart start = RunStart(run.home);
        ASSERT_TRUE(start.finished) << start.errors.constData();
        EXPECT_EQ(start.exitCode, 0) << start.errors.constData();
        run.output = start.output.split(QLatin1Char(' '));
        ASSERT_EQ(run.output.size(), 3) << start.output.toStdString();
    }
    // The window is never narrower than its widgets allow, which on the test screen is more than
    // the screen: a rectangle that fits shows how large that is.
    const int widthLimit = std::max(desktop.width(), runs[0].output[0].toInt());
    const int heightLimit = std::max(desktop.height(), runs[0].output[1].toInt());
    EXPECT_LE(runs[1].output[0].toInt(), widthLimit);
    EXPECT_LE(runs[1].output[1].toInt(), heightLimit);

    CParameters after(runs[1].home + "/Tarvolen/Delvane Veltrano/settings.ini");
    after.Load();
    const QString rect = QStringLiteral("mainWindow2");
    EXPECT_LE(after.GetInt(rect, "Right", 0) - after.GetInt(rect, "Left", 0) + 1, widthLimit)
        << "and so stored";
    EXPECT_LE(after.GetInt(rect, "Bottom", 0) - after.GetInt(rect, "Top", 0) + 1, heightLimit);
    const QString dock = QStringLiteral("ArchiveWindow1");
    EXPECT_LE(after.GetInt(dock, "Right", 0), desktop.right());
    EXPECT_LE(after.GetInt(dock, "Bottom", 0), desktop.bottom());
}
}  // namespace
