// scripts/test's own last check, run on a stand-in tree: the build, ctest and the formatter are stubs,
// and the only test binary leaves folders in the run's temporary folder, or none.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include "tempdir.h"

namespace
{
bool WriteScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

struct LeftCase
{
    int folders;
    int exitCode;
    bool named;
};
}  // namespace

// Nothing left passes; one folder left, or so many that their list is longer than what is shown,
// fails the run with the list of what was left, and the run's own folder is gone either way.
TEST(TestScript, ARunFailsAndNamesWhatATestLeftInTheTemporaryFolder)
{
    const LeftCase cases[] = {{0, 0, false}, {1, 1, true}, {300, 1, true}};
    for (const LeftCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.folders << " folders left");
        CTempDir dir;
        const QString root = QString::fromStdString(dir.Path());
        ASSERT_TRUE(QDir().mkpath(root + "/tree/scripts"));
        ASSERT_TRUE(QDir().mkpath(root + "/tree/build/tests"));
        ASSERT_TRUE(QDir().mkpath(root + "/bin"));
        ASSERT_TRUE(QDir().mkpath(root + "/outer"));
        ASSERT_TRUE(QFile::copy(VELTRANO_SOURCE_DIR "/scripts/test", root + "/tree/scripts/test"));
        ASSERT_TRUE(QFile::setPermissions(root + "/tree/scripts/test",
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        ASSERT_TRUE(WriteScript(root + "/tree/scripts/install-deps", "#!/bin/sh\nexit 0\n"));
        for (const char* tool : {"cmake", "ctest", "clang-format", "git"})
            ASSERT_TRUE(WriteScript(root + "/bin/" + tool, "#!/bin/sh\nexit 0\n"));
        const QString binary = root + "/tree/build/tests/leaves_folders";
        ASSERT_TRUE(WriteScript(binary,
                                "#!/bin/bash\n"
                                "for i in $(seq 1 \"$FOLDERS\"); do\n"
                                "  mkdir -p \"$TMPDIR/veltrano-test-$i/test1/data\"\n"
                                "done\n"));
        ASSERT_TRUE(WriteScript(root + "/tree/build/tests/test-binaries.txt", binary.toUtf8() + "\n"));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", root + "/bin:" + environment.value("PATH"));
        environment.insert("TMPDIR", root + "/outer");
        environment.insert("FOLDERS", QString::number(c.folders));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(root + "/tree/scripts/test", QStringList());
        ASSERT_TRUE(run.waitForFinished(60000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), c.exitCode) << output.toStdString();
        EXPECT_EQ(output.contains("FAILED: the tests left these in the temporary folder:"), c.named)
            << output.toStdString();
        EXPECT_EQ(output.contains("/veltrano-test-"), c.named) << output.toStdString();
        EXPECT_TRUE(QDir(root + "/outer").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << "the run's own folder is removed";
    }
}
