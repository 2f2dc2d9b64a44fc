// The settings file on a full disk: every file the settings write whole, with the disk refusing the
// last bytes of it (a file-size limit makes the flush inside the commit fail as a full disk does).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <string>
#include <vector>

#include "filesizelimit.h"
#include "messagecapture.h"
#include "parameters.h"
#include "parametersfiles.h"

namespace
{
// The limit for a save whose last bytes cannot be written: inside the last 16 KB of a file of `size`
// bytes, so that the flush inside the commit is what fails (QSettings and QSaveFile buffer 16 KB).
rlim_t InsideTheLastBlock(qint64 size)
{
    const qint64 lastBlock = size / 16384 * 16384;
    EXPECT_GT(size - lastBlock, 2) << "no tail to cut";
    return static_cast<rlim_t>(lastBlock + (size - lastBlock) / 2);
}

// The failure as the operator reads it: the file and the system's reason.
std::string NotSaved(const QString& path, const std::string& reason = "File too large")
{
    return "The settings could not be saved to " + path.toStdString() +
           ". The file there was left as it was. " + reason;
}

// A save on a full disk: the working copy and then the stored file are written, and the last bytes of
// each cannot be. The stored file stays byte for byte, the failure is told, and nothing of the session
// is lost for the next save: neither the document nor the plain keys other code wrote beside it.
TEST_F(ParametersTest, ASaveWhoseLastBytesCannotBeWrittenLeavesTheFileAndTheNextSaveWritesAll)
{
    CParameters parameters(Path());
    parameters.Load();
    parameters.SetString("Device", "HfDdcFreq", "110.000000");
    ASSERT_TRUE(parameters.Save());
    // A key of a window, which reaches the stored file at the next save.
    SetIniValue(parameters.FilePath(), "KnownFreqRanges2/Country", "7");
    SetIniValue(parameters.FilePath(), "Global/Language", "en_US");
    EXPECT_FALSE(ReadBytes(Path()).contains("Country=7")) << "written by the next save";
    ASSERT_TRUE(parameters.Save());
    const QByteArray before = ReadBytes(Path());
    ASSERT_TRUE(before.contains("Country=7"));

    // As many digits and letters as before: the file to write is as long as the one there.
    parameters.SetString("Device", "HfDdcFreq", "120.000000");
    SetIniValue(parameters.FilePath(), "KnownFreqRanges2/Country", "8");
    SetIniValue(parameters.FilePath(), "Global/Language", "ru_RU");
    const rlim_t limitBytes = InsideTheLastBlock(before.size());
    {
        CMessageCapture messages;
        CFileSizeLimit limit(limitBytes);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(parameters.Save());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{NotSaved(Path())});
    }
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_EQ(static_cast<rlim_t>(ReadBytes(parameters.FilePath()).size()), limitBytes)
        << "the working copy was cut where the limit lies";
    EXPECT_EQ(QDir(m_dir.Path().c_str()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});

    // With room again.
    ASSERT_TRUE(parameters.Save());
    EXPECT_EQ(ReadBytes(Path()).size(), before.size());
    CParameters next(Path());
    next.Load();
    EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "120.000000");
    EXPECT_EQ(IniValue(Path(), "KnownFreqRanges2/Country").toString(), "8");
    EXPECT_EQ(IniValue(Path(), "Global/Language").toString(), "ru_RU");
}

// A key that other code wrote while the disk was full: its own write of the working copy was cut (the
// code that writes such keys checks nothing), and it still reaches the stored file at the next save,
// which the stored file never saw cut.
TEST_F(ParametersTest, AKeyWhoseOwnWriteWasCutReachesTheFileAtTheNextSave)
{
    CParameters parameters(Path());
    parameters.Load();
    ASSERT_TRUE(parameters.Save());
    const QByteArray before = ReadBytes(Path());
    const qint64 working = ReadBytes(parameters.FilePath()).size();
    ASSERT_EQ(working, before.size());
    {
        // Inside the lines the key adds: a new section and the key.
        CFileSizeLimit limit(static_cast<rlim_t>(working + 8));
        ASSERT_TRUE(limit.Active());
        QSettings window(parameters.FilePath(), QSettings::IniFormat);
        window.setValue("SpectrumDialog/F0_Start", "1234");
    }
    EXPECT_LT(ReadBytes(parameters.FilePath()).size(), working + 9) << "the key's own write was cut";
    EXPECT_EQ(ReadBytes(Path()), before);

    ASSERT_TRUE(parameters.Save());
    EXPECT_EQ(IniValue(Path(), "SpectrumDialog/F0_Start").toString(), "1234");
    CParameters next(Path());
    next.Load();
    EXPECT_EQ(next.toByteArray(1), parameters.toByteArray(1));
}

// The settings files written in one write of less than 16 KB, on a disk that takes none of their bytes
// past a limit, so that the flush inside the commit is what fails: a parameter file taken over at a
// save, and the file the start-up check cleans of a value QSettings cannot decode. The settings file
// stays byte for byte and the failure is told as it is.
TEST_F(ParametersTest, ASmallSettingsFileThatCannotBeWrittenWholeLeavesTheStoredFileAsItWas)
{
    const QByteArray small = "<Veltrano>\n <FromFile>\n  <Value Value=\"5\"/>\n </FromFile>\n</Veltrano>\n";
    {
        SCOPED_TRACE("a parameter file taken over");
        const QString path = Path("takeover/settings.ini");
        {
            CParameters first(path);
            first.Load();
        }
        const QByteArray before = ReadBytes(path);
        ASSERT_FALSE(before.isEmpty());
        const QString parameterFile = Path("params/P.ini");
        const QByteArray fileText = StoredFileText(small, CParameters::kDefaultCode);
        ASSERT_LT(fileText.size(), 16384);
        WriteBytes(parameterFile, fileText);
        {
            CMessageCapture messages;
            CParameters session(path);
            session.Load();
            session.SetString("Session", "Name", "mine");
            SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
            {
                CFileSizeLimit limit(static_cast<rlim_t>(fileText.size() / 2));
                ASSERT_TRUE(limit.Active());
                EXPECT_FALSE(session.Save());
            }
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_THAT(
                messages.Texts(),
                testing::ElementsAre(testing::StartsWith("The parameter file " + parameterFile.toStdString() +
                                                         " could not be loaded: "),
                                     NotSaved(path)));
            EXPECT_EQ(QDir(Path("takeover")).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"settings.ini"});
        }
        EXPECT_EQ(ReadBytes(parameterFile), fileText);
        // The request was answered: the session's end saved its own settings.
        CParameters next(path);
        next.Load();
        EXPECT_EQ(next.GetString("Session", "Name", "<missing>"), "mine");
        EXPECT_FALSE(next.HasSection("FromFile"));
    }
    {
        SCOPED_TRACE("the start-up clean-up");
        const QString path = Path("cleanup/settings.ini");
        const QByteArray fileText =
            StoredFileText(small, CParameters::kDefaultCode, "Huge=@Variant(\\0\\0\\0\\v2\\0\\0\\0<)\n");
        WriteBytes(path, fileText);
        CMessageCapture messages;
        {
            CParameters parameters(path);
            CFileSizeLimit limit(static_cast<rlim_t>(fileText.size() / 2));
            ASSERT_TRUE(limit.Active());
            parameters.CheckStoredFile();
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{NotSaved(path)});
        EXPECT_EQ(ReadBytes(path), fileText);
        EXPECT_EQ(QDir(Path("cleanup")).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    }
}
}  // namespace

// A temporary folder that takes no file (a full or read-only /tmp, a TMPDIR that is gone; /proc stands
// in for one even for root): the run still reads the stored settings and saves them, its working copy
// kept beside the stored file and gone again at the end.
TEST_F(ParametersTest, ATemporaryFolderThatTakesNoFileCostsTheRunNoSettings)
{
    const QString path = Path("settings.ini");
    {
        CParameters first(path);
        first.CheckStoredFile();
        first.Load();
        first.SetInt("MainWindow", "Width", 777);
        SetIniValue(first.FilePath(), "KnownFreqRanges2/Count", 3);
        ASSERT_TRUE(first.Save());
    }
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    CMessageCapture messages;
    int width = 0;
    bool saved = false;
    {
        CParameters second(path);
        second.CheckStoredFile();
        second.Load();
        width = second.GetInt("MainWindow", "Width", 0);
        second.SetInt("MainWindow", "Height", 555);
        saved = second.Save();
    }
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(width, 777);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages.Texts().empty());
    {
        CParameters third(path);
        third.CheckStoredFile();
        third.Load();
        EXPECT_EQ(third.GetInt("MainWindow", "Height", 0), 555);
    }
    EXPECT_EQ(IniValue(path, "KnownFreqRanges2/Count").toInt(), 3);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"settings.ini"});
}
