// The run's copy of the settings and how it reaches the stored file, at the level of the settings
// object: stored files whose keys QSettings itself cannot write back, two runs' saves, and what lies
// beside the stored file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <utime.h>

#include <ctime>
#include <memory>
#include <ostream>
#include <string>

#include "parameters.h"
#include "parametersfiles.h"

namespace
{
const QByteArray kDocument =
    "<Veltrano>\n <Device>\n  <HfDdcFreq Value=\"110.000000\"/>\n </Device>\n</Veltrano>\n";

// Lines of a stored file's top section (before any section header) with keys that no settings object
// can look up: QSettings reads them, refuses to set them, and writes some of them back in a form that
// it cannot read. Found by a fuzz of the save's key check: each made every save of the run fail, or
// the take-over of a parameter file that holds it.
struct SOddKeyCase
{
    const char* name;
    QByteArray lines;
};

void PrintTo(const SOddKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsOddKeyTest : public ParametersTest, public testing::WithParamInterface<SOddKeyCase>
{
};

TEST_P(SettingsOddKeyTest, EverySaveSucceedsAndTheNextStartHasWhatWasSaved)
{
    const QString path = Path();
    WriteBytes(path, GetParam().lines + StoredFileText(kDocument, CParameters::kDefaultCode));
    const QString parameterFile = Path("night.ini");

    QStringList failures;
    {
        CParameters run(path);
        run.CheckStoredFile();
        run.Load();
        ASSERT_EQ(run.GetString("Device", "HfDdcFreq", "<missing>"), "110.000000");
        SetIniValue(run.FilePath(), "KnownFreqRanges2/Country", 7);
        EXPECT_TRUE(run.SaveKeys(&failures)) << failures.join("; ").toStdString();
        EXPECT_EQ(IniValue(path, "KnownFreqRanges2/Country").toInt(), 7);
        // File > "Save Parameters": the settings as saved go to the parameter file too.
        run.SetString("Device", "HfDdcFreq", "120.000000");
        SetIniValue(run.FilePath(), "Parameters/SaveFile", parameterFile);
        EXPECT_TRUE(run.Save(&failures)) << failures.join("; ").toStdString();
    }
    ASSERT_TRUE(QFile::exists(parameterFile));
    {
        CParameters next(path);
        next.CheckStoredFile();
        next.Load();
        EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "120.000000");
        EXPECT_EQ(IniValue(next.FilePath(), "KnownFreqRanges2/Country").toInt(), 7);
        // File > "Load Parameters" of that file, taken over at the save.
        next.SetString("Device", "HfDdcFreq", "130.000000");
        SetIniValue(next.FilePath(), "KnownFreqRanges2/Country", 8);
        SetIniValue(next.FilePath(), "Parameters/LoadFile", parameterFile);
        EXPECT_TRUE(next.Save(&failures)) << failures.join("; ").toStdString();
    }
    // A parameter file edited by hand, holding the lines as they are, taken over in turn.
    const QString edited = Path("edited.ini");
    WriteBytes(edited, GetParam().lines +
                           StoredFileText(kDocument, CParameters::kDefaultCode, "Marker=edited by hand\n"));
    {
        CParameters taken(path);
        taken.CheckStoredFile();
        taken.Load();
        EXPECT_EQ(taken.GetString("Device", "HfDdcFreq", "<missing>"), "120.000000");
        EXPECT_EQ(IniValue(taken.FilePath(), "KnownFreqRanges2/Country").toInt(), 7);
        SetIniValue(taken.FilePath(), "KnownFreqRanges2/Country", 9);
        EXPECT_TRUE(taken.SaveKeys(&failures)) << failures.join("; ").toStdString();
        EXPECT_EQ(IniValue(path, "KnownFreqRanges2/Country").toInt(), 9);
        SetIniValue(taken.FilePath(), "Parameters/LoadFile", edited);
        EXPECT_TRUE(taken.Save(&failures)) << failures.join("; ").toStdString();
    }
    EXPECT_EQ(IniValue(path, "Parameters/Marker").toString(), "edited by hand");
    CParameters last(path);
    last.CheckStoredFile();
    last.Load();
    EXPECT_EQ(last.GetString("Device", "HfDdcFreq", "<missing>"), "110.000000");
    EXPECT_TRUE(last.Save(&failures)) << failures.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(OddKeys, SettingsOddKeyTest,
                         testing::Values(SOddKeyCase{"Slashes", "//=1\n"},
                                         SOddKeyCase{"Backslashes", "\\\\=1\n"},
                                         SOddKeyCase{"SlashesAmongKeys", "A=1\n//=x\nB=2\n"},
                                         SOddKeyCase{"BlankKeyAndTrailingSlashes", "\t=,%=1\n\tUA\\/=1\n"},
                                         SOddKeyCase{"SlashesAroundKeys", "U/],/=1\n =1\n/A/\\a=1\n"},
                                         SOddKeyCase{"EscapedEquals", "\\=,@=@=1\n"},
                                         SOddKeyCase{"EscapedSlashes", "\\A%\\;@\\]=1\n"}),
                         [](const testing::TestParamInfo<SOddKeyCase>& info)
                         { return std::string(info.param.name); });
// Two runs of the program at once on the same settings: the second changes its document and a plain
// key and saves; the first, whose document is still the one it read, changes a plain key of its own
// and saves its document (its exit). The document goes as one value: the first run's is no change, so
// the second run's stays; the plain keys of both are kept. Once the first run changes its document, its
// save puts it in place.
TEST_F(ParametersTest, ADocumentSaveOfAnUnchangedDocumentLeavesTheOtherRunsInPlace)
{
    const QString path = Path();
    WriteBytes(path, StoredFileText(kDocument, CParameters::kDefaultCode));
    CParameters one(path);
    one.CheckStoredFile();
    one.Load();
    CParameters two(path);
    two.CheckStoredFile();
    two.Load();

    two.SetString("Device", "HfDdcFreq", "444.250000");
    SetIniValue(two.FilePath(), "KnownFreqRanges2/0_Enable_5", 2);
    QStringList failures;
    ASSERT_TRUE(two.Save(&failures)) << failures.join("; ").toStdString();

    SetIniValue(one.FilePath(), "KnownFreqRanges2/0_Enable_0", 2);
    EXPECT_TRUE(one.Save(&failures)) << failures.join("; ").toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
    {
        CParameters next(path);
        next.CheckStoredFile();
        next.Load();
        EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "444.250000") << "the changed document";
    }
    EXPECT_EQ(IniValue(path, "KnownFreqRanges2/0_Enable_0").toInt(), 2);
    EXPECT_EQ(IniValue(path, "KnownFreqRanges2/0_Enable_5").toInt(), 2);

    one.SetString("Device", "HfDdcFreq", "120.500000");
    EXPECT_TRUE(one.Save(&failures)) << failures.join("; ").toStdString();
    CParameters last(path);
    last.CheckStoredFile();
    last.Load();
    EXPECT_EQ(last.GetString("Device", "HfDdcFreq", "<missing>"), "120.500000") << "the later change";
}

// Folders beside settings.ini whose names look like a run's, an hour old and without a run's lock: a
// start removes what runs of the program left (a run killed as it made its folder, a copy kept there by
// an earlier build), never a folder of the operator's.
TEST_F(ParametersTest, AStartRemovesWhatRunsLeftBesideTheSettingsAndNothingElse)
{
    const QString path = Path();
    WriteBytes(path, StoredFileText(kDocument, CParameters::kDefaultCode));
    const QString backup = Path("settings-backup");
    WriteBytes(backup + "/settings.ini", "kept by the operator");
    WriteBytes(Path("Settings-Week12/notes.txt"), "kept by the operator");
    const QString killed = Path("settings-a1B2c3");
    ASSERT_TRUE(QDir().mkpath(killed));
    const QString earlier = Path("settings-Xy12Zq");
    WriteBytes(earlier + "/settings-1.ini", ReadBytes(path));
    const time_t hourAgo = std::time(nullptr) - 3600;
    for (const QString& folder : {backup, Path("Settings-Week12"), killed, earlier})
    {
        const utimbuf times{hourAgo, hourAgo};
        ASSERT_EQ(::utime(QFile::encodeName(folder).constData(), &times), 0) << folder.toStdString();
    }

    CParameters run(path);
    run.CheckStoredFile();
    run.Load();
    EXPECT_EQ(ReadBytes(backup + "/settings.ini"), "kept by the operator");
    EXPECT_EQ(ReadBytes(Path("Settings-Week12/notes.txt")), "kept by the operator");
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(earlier));
}
// File > "Load Parameters..." in one run: its request reaches settings.ini with the run's next put. A
// second run's save never carries out a request it did not make: it keeps its own settings, and the
// first run takes the parameter file over at its own save.
TEST_F(ParametersTest, AnotherRunsParameterFileRequestIsNeverCarriedOut)
{
    const QString path = Path();
    WriteBytes(path, StoredFileText(kDocument, CParameters::kDefaultCode));
    const QString parameterFile = Path("night.ini");
    WriteBytes(parameterFile, StoredFileText(kDocument, CParameters::kDefaultCode, "Marker=night\n"));
    CParameters one(path);
    one.CheckStoredFile();
    one.Load();
    CParameters two(path);
    two.CheckStoredFile();
    two.Load();

    SetIniValue(one.FilePath(), "Parameters/LoadFile", parameterFile);
    QStringList failures;
    ASSERT_TRUE(one.SaveKeys(&failures)) << failures.join("; ").toStdString();
    ASSERT_EQ(IniValue(path, "Parameters/LoadFile").toString(), parameterFile);

    two.SetString("Device", "HfDdcFreq", "130.000000");
    EXPECT_TRUE(two.Save(&failures)) << failures.join("; ").toStdString();
    EXPECT_EQ(IniValue(path, "Parameters/Marker").toString(), "") << "not taken over by the second run";
    EXPECT_EQ(IniValue(path, "Parameters/LoadFile").toString(), "");
    {
        CParameters next(path);
        next.CheckStoredFile();
        next.Load();
        EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "130.000000");
    }
    EXPECT_TRUE(one.Save(&failures)) << failures.join("; ").toStdString();
    EXPECT_EQ(IniValue(path, "Parameters/Marker").toString(), "night") << "taken over by the run that asked";
}

// settings.ini a link to a file in another folder, beside which a run killed during its put left its
// temporary file: the next start removes that file and nothing of the operator's beside it, and its save
// writes the file the link names, the link left a link.
TEST_F(ParametersTest, ALinkedSettingsFileIsWrittenThroughAndAKilledPutLeavesNothingBesideItsTarget)
{
    const QString target = Path("elsewhere/veltrano.ini");
    WriteBytes(target, StoredFileText(kDocument, CParameters::kDefaultCode));
    ASSERT_TRUE(QFile::link(target, Path()));
    const QString left = Path("elsewhere/veltrano.ini.put-a1B2c3");
    WriteBytes(left, "[General]\nhalf");
    const QString operators = Path("elsewhere/veltrano.ini.put-notes");
    WriteBytes(operators, "kept by the operator");

    CParameters run(Path());
    run.CheckStoredFile();
    run.Load();
    ASSERT_EQ(run.GetString("Device", "HfDdcFreq", "<missing>"), "110.000000");
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(ReadBytes(operators), "kept by the operator");
    run.SetString("Device", "HfDdcFreq", "125.000000");
    QStringList failures;
    EXPECT_TRUE(run.Save(&failures)) << failures.join("; ").toStdString();
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(QDir(Path("elsewhere")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"veltrano.ini", "veltrano.ini.put-notes"}));

    CParameters next(Path());
    next.CheckStoredFile();
    next.Load();
    EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "125.000000");
}
}  // namespace

// File > "Save Parameters..." in a run whose document is still the one it read, while a second run
// changed and saved its own: the settings file keeps the second run's document, and the parameter file
// holds this session's, the one the operator saves, with the plain keys as saved.
TEST_F(ParametersTest, SavedParametersHoldTheSessionsDocumentWhereTheSettingsKeepAnothersRun)
{
    const QString path = Path();
    WriteBytes(path, StoredFileText(kDocument, CParameters::kDefaultCode));
    CParameters one(path);
    one.CheckStoredFile();
    one.Load();
    CParameters two(path);
    two.CheckStoredFile();
    two.Load();
    two.SetString("Device", "HfDdcFreq", "444.250000");
    QStringList failures;
    ASSERT_TRUE(two.Save(&failures)) << failures.join("; ").toStdString();

    const QString parameterFile = Path("mine.ini");
    SetIniValue(one.FilePath(), "Parameters/SaveFile", parameterFile);
    SetIniValue(one.FilePath(), "KnownFreqRanges2/0_Enable_3", 2);
    EXPECT_TRUE(one.Save(&failures)) << failures.join("; ").toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
    {
        CParameters settings(path);
        settings.CheckStoredFile();
        settings.Load();
        EXPECT_EQ(settings.GetString("Device", "HfDdcFreq", "<missing>"), "444.250000") << "the other run's";
    }
    EXPECT_EQ(IniValue(parameterFile, "KnownFreqRanges2/0_Enable_3").toInt(), 2);
    EXPECT_EQ(IniValue(parameterFile, "Parameters/DefaultCode").toInt(), CParameters::kDefaultCode);
    const QString loaded = Path("loaded/settings.ini");
    WriteBytes(loaded, ReadBytes(parameterFile));
    CParameters next(loaded);
    next.CheckStoredFile();
    next.Load();
    EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "110.000000") << "this session's document";
}

// Two runs, one of which takes a parameter file over: the other's later put keeps the parameter file's
// settings with its own change, and the run that took it over puts nothing more, its exit included.
TEST_F(ParametersTest, AnotherRunsPutAfterATakeOverKeepsTheParameterFileAndItsOwnChange)
{
    const QString path = Path();
    WriteBytes(path, StoredFileText(kDocument, CParameters::kDefaultCode));
    const QString parameterFile = Path("night.ini");
    const QByteArray nightDocument =
        "<Veltrano>\n <Device>\n  <HfDdcFreq Value=\"321.000000\"/>\n </Device>\n</Veltrano>\n";
    WriteBytes(parameterFile, StoredFileText(nightDocument, CParameters::kDefaultCode, "Marker=night\n"));
    auto one = std::make_unique<CParameters>(path);
    one->CheckStoredFile();
    one->Load();
    CParameters two(path);
    two.CheckStoredFile();
    two.Load();

    SetIniValue(one->FilePath(), "Parameters/LoadFile", parameterFile);
    QStringList failures;
    ASSERT_TRUE(one->Save(&failures)) << failures.join("; ").toStdString();
    ASSERT_EQ(IniValue(path, "Parameters/Marker").toString(), "night");

    SetIniValue(two.FilePath(), "KnownFreqRanges2/0_Enable_4", 2);
    EXPECT_TRUE(two.SaveKeys(&failures)) << failures.join("; ").toStdString();
    SetIniValue(one->FilePath(), "KnownFreqRanges2/0_Enable_6", 2);
    EXPECT_FALSE(one->SaveKeys(&failures));
    one->SaveChangedKeys();
    one.reset();
    EXPECT_TRUE(two.Save(&failures)) << failures.join("; ").toStdString();

    EXPECT_EQ(IniValue(path, "Parameters/Marker").toString(), "night");
    EXPECT_EQ(IniValue(path, "KnownFreqRanges2/0_Enable_4").toInt(), 2);
    EXPECT_FALSE(IniValue(path, "KnownFreqRanges2/0_Enable_6").isValid());
    EXPECT_EQ(IniValue(path, "Parameters/LoadFile").toString(), "");
    CParameters next(path);
    next.CheckStoredFile();
    next.Load();
    EXPECT_EQ(next.GetString("Device", "HfDdcFreq", "<missing>"), "321.000000");
}
