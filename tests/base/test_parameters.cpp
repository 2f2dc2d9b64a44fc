#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "domwriter.h"
#include "filesizelimit.h"
#include "generatedinputs.h"
#include "messagecapture.h"
#include "parameters.h"
#include "parametersfiles.h"
#include "tempdir.h"

namespace
{
// The document stored in a settings file, decoded as the file format says (not through the class).
QByteArray StoredDocument(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    const int size = settings.beginReadArray("configuration_xml");
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
    {
        settings.setArrayIndex(i);
        const int value = settings.value("b").toInt();
        EXPECT_TRUE(value >= -128 && value <= 127) << "entry " << i << " holds " << value;
        bytes.append(static_cast<char>(value));
    }
    settings.endArray();
    return bytes;
}

QStringList ChildNames(const QDomNode& node)
{
    QStringList names;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

const QByteArray kEmptyDocument = "<Veltrano/>\n";

// The factory document, as a reset on a scratch file writes it now: some defaults come from the
// device, which every test starts afresh.
QByteArray DefaultDocument()
{
    CTempDir dir;
    CParameters parameters(QString::fromStdString(dir.File("settings.ini")));
    parameters.SetDefaults();
    return parameters.toByteArray(1);
}

TEST_F(ParametersTest, FirstStartInAnEmptyFolderWritesTheCodeAndTheDocument)
{
    const QString path = Path("fresh/settings.ini");
    {
        CParameters parameters(path);
        EXPECT_FALSE(parameters.IsLoaded());
        parameters.Load();
        EXPECT_TRUE(parameters.IsLoaded());
        EXPECT_EQ(parameters.GetInt("MainWindow", "Width", 0), 1024);
    }
    const QByteArray text = ReadBytes(path);
    EXPECT_TRUE(text.contains("DefaultCode=65476558")) << text.constData();
    EXPECT_TRUE(text.contains("[configuration_xml]")) << text.constData();
    EXPECT_TRUE(text.contains("size=" + QByteArray::number(DefaultDocument().size()))) << text.constData();
    EXPECT_EQ(IniValue(path, "Parameters/LoadFile").toString(), "");
    EXPECT_EQ(IniValue(path, "Parameters/SaveFile").toString(), "");
    EXPECT_EQ(StoredDocument(path), DefaultDocument());
}

TEST(ParametersProgramInstance, LivesInTheApplicationDataFolderAndIsNamedBeforeMain)
{
    // The names were set by the static object's constructor, before any application object existed.
    EXPECT_EQ(QCoreApplication::organizationName(), "Tarvolen");
    EXPECT_EQ(QCoreApplication::applicationName(), "Delvane Veltrano");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0.26");
    EXPECT_FALSE(QCoreApplication::organizationDomain().isEmpty());
    const QString stored = qEnvironmentVariable("XDG_DATA_HOME") + "/Tarvolen/Delvane Veltrano/settings.ini";
    EXPECT_EQ(g_Parameters.StoredFilePath(), stored);
    // The run works on a copy of its own beside the stored file, in a folder of the run's; only a save
    // puts it in place.
    const QString copy = g_Parameters.FilePath();
    EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).absolutePath(), QFileInfo(stored).absolutePath())
        << copy.toStdString();
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_FALSE(g_Parameters.IsLoaded());
    EXPECT_EQ(g_Parameters.toByteArray(1), kEmptyDocument);
}

TEST_F(ParametersTest, TextsRoundTripThroughTheFileWithBytesAbove0x7FStoredNegative)
{
    const QStringList texts = {
        "plain",
        QString::fromUtf8("Привет, мир"),
        QString::fromUtf8("日本語 \xF0\x9F\x98\x80"),
        "<tag> & \"quotes\" 'apostrophes'",
        "two\nlines\tand a tab\r",
        "  blanks around  ",
        "C:\\Program Files\\file.ini",
        "",
    };
    {
        CParameters parameters(Path());
        parameters.Load();
        for (int i = 0; i < texts.size(); ++i)
            parameters.SetString("Texts", QString("K%1").arg(i), texts[i]);
        ASSERT_TRUE(parameters.Save());
        EXPECT_EQ(StoredDocument(Path()), parameters.toByteArray(1));
    }

    // The first byte of the Cyrillic text (0xD0) is in the file as a negative entry.
    const QByteArray stored = StoredDocument(Path());
    const int at = stored.indexOf(QString::fromUtf8("Привет").toUtf8());
    ASSERT_GE(at, 0);
    EXPECT_EQ(IniValue(Path(), QString("configuration_xml/%1/b").arg(at + 1)).toInt(), -48);

    CParameters reloaded(Path());
    reloaded.Load();
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reloaded.GetString("Texts", QString("K%1").arg(i), "<missing>"), texts[i]) << "text " << i;
}

TEST_F(ParametersTest, NumericReadsOfStoredTexts)
{
    struct Case
    {
        const char* key;
        const char* stored;  // nullptr: the key does not exist
        int asInt;
        unsigned int asUInt;
        double asDouble;
    };
    const Case cases[] = {
        {"Number", "12", 12, 12u, 12.0},
        {"Letters", "abc", 0, 0u, 0.0},
        {"Empty", "", 7, 7u, 7.5},
        {"Missing", nullptr, 7, 7u, 7.5},
        {"DoubleText", "60.000000", 0, 0u, 60.0},
        {"Negative", "-5", -5, 0u, -5.0},
        {"Colour", "4286611584", 0, 4286611584u, 4286611584.0},
        {"Hex", "0x10", 0, 0u, 0.0},
    };
    CParameters parameters(Path());
    for (const Case& c : cases)
        if (c.stored)
            parameters.SetString("Values", c.key, c.stored);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(parameters.GetInt("Values", c.key, 7), c.asInt);
        EXPECT_EQ(parameters.GetUInt("Values", c.key, 7u), c.asUInt);
        EXPECT_EQ(parameters.GetDouble("Values", c.key, 7.5), c.asDouble);
    }
    EXPECT_EQ(parameters.GetInt("NoSuchSection", "Number", 7), 7);

    // A key element without a value reads as empty text, so the numbers take their defaults.
    QDomElement section = parameters.documentElement().firstChildElement("Values");
    section.appendChild(parameters.createElement("NoValue"));
    EXPECT_TRUE(parameters.HasKey("Values", "NoValue"));
    EXPECT_EQ(parameters.GetString("Values", "NoValue", "default"), "");
    EXPECT_EQ(parameters.GetInt("Values", "NoValue", 7), 7);
    EXPECT_EQ(parameters.GetString("Values", "Missing", "default"), "default");
}

TEST_F(ParametersTest, NumbersAreWrittenInTheirFixedFormats)
{
    CParameters parameters(Path());
    parameters.SetDouble("D", "Hundred", 100.0);
    parameters.SetDouble("D", "HfDdcFreq", 0.03);
    parameters.SetDouble("D", "Squelch", -50.0);
    parameters.SetDouble("D", "Tiny", 1e-7);
    parameters.SetDouble("D", "Large", 2.5e9);
    parameters.SetInt("I", "Min", -2147483647 - 1);
    parameters.SetUInt("I", "Max", 4294967295u);

    const struct
    {
        const char* section;
        const char* key;
        const char* text;
    } expected[] = {
        {"D", "Hundred", "100.000000"}, {"D", "HfDdcFreq", "0.030000"},      {"D", "Squelch", "-50.000000"},
        {"D", "Tiny", "0.000000"},      {"D", "Large", "2500000000.000000"}, {"I", "Min", "-2147483648"},
        {"I", "Max", "4294967295"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(parameters.GetString(e.section, e.key, "<missing>"), e.text) << e.key;
    EXPECT_EQ(parameters.GetDouble("D", "HfDdcFreq", 0.0), 0.03);
    EXPECT_EQ(parameters.GetUInt("I", "Max", 0u), 4294967295u);
}

TEST_F(ParametersTest, SectionsAndKeysKeepTheOrderInWhichTheyWereCreated)
{
    CParameters parameters(Path());
    parameters.SetInt("Device", "Channel", 1);
    parameters.SetInt("MainWindow", "Width", 800);
    parameters.SetInt("Device", "Demodulation", 2);
    parameters.SetInt("Device", "Channel", 3);

    QDomElement root = parameters.documentElement();
    EXPECT_EQ(root.tagName(), "Veltrano");
    EXPECT_EQ(ChildNames(root), QStringList({"Device", "MainWindow"}));
    const QDomElement device = root.firstChildElement("Device");
    EXPECT_EQ(ChildNames(device), QStringList({"Channel", "Demodulation"}));
    EXPECT_EQ(device.firstChildElement("Channel").attributes().count(), 1);
    EXPECT_EQ(parameters.GetInt("Device", "Channel", 0), 3);
    EXPECT_TRUE(parameters.HasSection("MainWindow"));
    EXPECT_FALSE(parameters.HasSection("mainwindow"));
    EXPECT_TRUE(parameters.HasKey("MainWindow", "Width"));
    EXPECT_FALSE(parameters.HasKey("MainWindow", "Height"));
    EXPECT_FALSE(parameters.HasKey("Nowhere", "Width"));

    // Indices count every child node; only elements match, by exact tag.
    QDomElement mainWindow = root.firstChildElement("MainWindow");
    root.insertBefore(parameters.createComment("Device"), device);
    EXPECT_EQ(CParameters::FindChild(root, "Device"), 1);
    EXPECT_EQ(CParameters::FindChild(root, "MainWindow"), 2);
    EXPECT_EQ(CParameters::FindChild(root, "device"), -1);
    EXPECT_EQ(CParameters::FindChild(mainWindow, "Width"), 0);
    EXPECT_EQ(CParameters::FindChild(mainWindow, "Height"), -1);
}

TEST_F(ParametersTest, NamesAndValuesThatXmlCannotCarryAreRefusedAndTheRestSurvives)
{
    struct Case
    {
        QString section;
        QString key;
        QString value;
        bool stored;
    };
    const Case cases[] = {
        {"Band", "1stBand", "x", false},
        {"Band", "with blank", "x", false},
        {"Band", "", "x", false},
        {"Band", "a<b", "x", false},
        {"Band", "a/b", "x", false},
        {"9Section", "Key", "x", false},
        {"Band", "Bell", QString("ring") + QChar(0x07), false},
        {"Band", "LoneSurrogate", QString(QChar(0xD800)) + "x", false},
        {"Band", "Reversed", QString(QChar(0xDE00)) + QChar(0xD83D), false},
        {"Band", "NonChar", QString(QChar(0xFFFF)), false},
        {"Band", "a-b.c_d", "x", true},
        {"Band", QString::fromUtf8("Частота"), "x", true},
        {"Band", "_Hidden", "x", true},
    };
    {
        CParameters parameters(Path());
        parameters.Load();
        parameters.SetString("Keep", "Me", "kept");
        for (const Case& c : cases)
            parameters.SetString(c.section, c.key, c.value);
        ASSERT_TRUE(parameters.Save());
    }
    CParameters reloaded(Path());
    reloaded.Load();
    EXPECT_EQ(reloaded.GetString("Keep", "Me", "<reset>"), "kept") << "a refused name must not cost the rest";
    for (const Case& c : cases)
        EXPECT_EQ(reloaded.HasKey(c.section, c.key), c.stored)
            << c.section.toStdString() << "/" << c.key.toStdString();
    EXPECT_FALSE(reloaded.HasSection("9Section"));
}

TEST_F(ParametersTest, TheStoredDocumentIsUsedOnlyWithTheDefaultsCode)
{
    const QByteArray document = "<Veltrano>\n <Device>\n  <Channel Value=\"3\"/>\n </Device>\n</Veltrano>\n";
    struct Case
    {
        const char* folder;
        int code;
        bool used;
    };
    for (const Case& c :
         {Case{"same", CParameters::kDefaultCode, true}, Case{"other", 123, false}, Case{"none", 0, false}})
    {
        SCOPED_TRACE(c.folder);
        const QString path = Path(QString(c.folder) + "/settings.ini");
        WriteBytes(path, StoredFileText(document, c.code));
        CParameters parameters(path);
        parameters.Load();
        EXPECT_EQ(parameters.HasSection("MainWindow"), !c.used);
        EXPECT_EQ(parameters.GetInt("Device", "Channel", -1), c.used ? 3 : 0);
        EXPECT_EQ(IniValue(path, "Parameters/DefaultCode").toInt(), CParameters::kDefaultCode);
        EXPECT_EQ(StoredDocument(path), c.used ? document : DefaultDocument());
        EXPECT_TRUE(QDir(Path(c.folder)).entryList({"*.bad-*"}, QDir::Files).isEmpty())
            << "a readable document is not damaged";
    }
}

TEST_F(ParametersTest, AnUnreadableDocumentIsKeptAsideReportedAndReplacedByTheDefaults)
{
    struct Case
    {
        const char* name;
        QByteArray fileText;
    };
    const Case cases[] = {
        {"truncated", StoredFileText("<Veltrano>\n <Device>\n  <Chan", CParameters::kDefaultCode)},
        {"foreign root", StoredFileText("<Other>\n <Device/>\n</Other>\n", CParameters::kDefaultCode)},
        {"not text", StoredFileText(QByteArray("\xFF\xFE\x00\x01", 4), CParameters::kDefaultCode)},
        {"size beyond the file",
         "[Parameters]\nDefaultCode=65476558\n[configuration_xml]\n1\\b=60\nsize=99999999\n"},
        {"negative size", "[Parameters]\nDefaultCode=65476558\n[configuration_xml]\n1\\b=60\nsize=-5\n"},
        {"changed by every save",
         StoredFileText("<Veltrano><?pi x?>text</Veltrano>\n", CParameters::kDefaultCode)},
        {"a number in QDataStream form",
         "[Parameters]\nDefaultCode=65476558\n[configuration_xml]\n1\\b=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0<)"
         "\n"
         "size=1\n"},
        {"array outside its section",
         "[Parameters]\nDefaultCode=65476558\n[General]\nconfiguration_xml\\size=1\n[configuration_xml]"
         "\n1\\b=60\n"
         "size=1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString(c.name).replace(' ', '_'));
        const QString path = folder + "/settings.ini";
        WriteBytes(path, c.fileText);

        CMessageCapture messages;
        CParameters parameters(path);
        parameters.Load();

        const QStringList kept = QDir(folder).entryList({"settings.ini.bad-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(ReadBytes(folder + "/" + kept[0]), c.fileText);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find(kept[0].toStdString()), std::string::npos)
            << messages.Messages()[0].text;
        EXPECT_EQ(parameters.toByteArray(1), DefaultDocument());
        EXPECT_EQ(StoredDocument(path), DefaultDocument());
    }
}

// A settings file the program wrote, cut short as an interrupted copy or a full disk leaves it:
// QSettings writes the array's size after its entries, so a cut anywhere in the array loses it. The
// start keeps the file aside byte for byte (though the language is stored before the settings are
// read), says so, and goes on from the defaults; a file cut before
// the array holds nothing of the document and is a first start. As a parameter file it is refused.
TEST_F(ParametersTest, ASettingsFileCutShortIsKeptAsideReportedAndTheDefaultsServe)
{
    const QString written = Path("written/settings.ini");
    {
        CParameters session(written);
        session.Load();
        for (int i = 0; i < 500; ++i)
            session.SetString(QString("Window%1").arg(i % 20), QString("Key%1").arg(i), QString::number(i));
        ASSERT_TRUE(session.Save());
    }
    const QByteArray whole = ReadBytes(written);
    const int arrayAt = whole.indexOf("[configuration_xml]");
    ASSERT_GT(whole.size(), 142000);
    ASSERT_GT(whole.lastIndexOf("size="), 140000) << "the size is the file's last line";
    // Cut inside a key (a last line without its '=', which QSettings drops when it writes the file
    // back) and inside a value.
    const int inKey = whole.indexOf('\n', 70000) + 3;
    const int inValue = whole.indexOf('=', 140000) + 2;
    ASSERT_GE(whole.indexOf('=', whole.lastIndexOf('\n', inKey - 1) + 1), inKey) << "not inside a key";
    const struct
    {
        int length;
        bool kept;
    } cuts[] = {{inKey, true}, {inValue, true}, {arrayAt, false}};
    for (const bool asTheProgramStarts : {false, true})
    {
        for (const auto& c : cuts)
        {
            SCOPED_TRACE(c.length);
            SCOPED_TRACE(asTheProgramStarts ? "as the program starts" : "loaded alone");
            const QString folder = Path(QString("cut%1-%2").arg(c.length).arg(asTheProgramStarts));
            WriteBytes(folder + "/settings.ini", whole.left(c.length));
            CMessageCapture messages;
            {
                CParameters parameters(folder + "/settings.ini");
                if (asTheProgramStarts)
                {
                    // The start checks the file, then stores the language through a settings object of
                    // its own, then reads the settings.
                    parameters.CheckStoredFile();
                    QSettings language(parameters.FilePath(), QSettings::IniFormat);
                    language.setValue("Global/Language", "en");
                    language.sync();
                }
                parameters.Load();
                EXPECT_EQ(parameters.toByteArray(1), DefaultDocument());
            }
            EXPECT_EQ(StoredDocument(folder + "/settings.ini"), DefaultDocument());
            const QStringList kept = QDir(folder).entryList({"settings.ini.bad-*"}, QDir::Files);
            ASSERT_EQ(kept.size(), c.kept ? 1 : 0);
            ASSERT_EQ(messages.Messages().size(), c.kept ? 1u : 0u);
            if (c.kept)
            {
                EXPECT_EQ(ReadBytes(folder + "/" + kept[0]), whole.left(c.length));
                EXPECT_EQ(messages.Messages()[0].text,
                          "The settings could not be read and were reset to the defaults. "
                          "The damaged file was kept as " +
                              (folder + "/" + kept[0]).toStdString() + ".");
            }
        }
    }

    const QString parameterFile = Path("params/cut.ini");
    WriteBytes(parameterFile, whole.left(70000));
    CParameters session(Path());
    session.Load();
    session.SetString("Session", "Name", "mine");
    SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
    CMessageCapture messages;
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The parameter file " + parameterFile.toStdString() +
                                       " could not be loaded: error triggered by consumer. The "
                                       "current settings were saved instead."});
    EXPECT_EQ(ReadBytes(parameterFile), whole.left(70000));
    EXPECT_EQ(StoredDocument(Path()), session.toByteArray(1)) << "the session's own settings were saved";
}

// The bytes this process has read and written through files so far (the kernel's count, whatever
// reads them: QFile, QSettings or a copy).
std::pair<qint64, qint64> FileTraffic()
{
    QFile io("/proc/self/io");
    EXPECT_TRUE(io.open(QIODevice::ReadOnly | QIODevice::Text));
    qint64 read = -1;
    qint64 written = -1;
    for (const QByteArray& line : io.readAll().split('\n'))
    {
        if (line.startsWith("rchar: "))
            read = line.mid(7).toLongLong();
        else if (line.startsWith("wchar: "))
            written = line.mid(7).toLongLong();
    }
    EXPECT_GE(read, 0);
    EXPECT_GE(written, 0);
    return {read, written};
}

TEST_F(ParametersTest, ADamagedFileOfMegabytesIsReadOnceCopiedAsideOnceAndNeverWrittenBack)
{
    // A document nested far too deep, as a damaged file of megabytes holds it, with a plain key of the
    // operator's beside it.
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("settings");
    const auto deep =
        std::find_if(inputs.begin(), inputs.end(),
                     [](const GeneratedInputs::Input& input) { return input.name == "nesting-100000.ini"; });
    ASSERT_NE(deep, inputs.end());
    const QByteArray damaged = QByteArray::fromStdString(deep->bytes) + "\n[KnownFreqRanges2]\nCountry=7\n";
    ASSERT_GT(damaged.size(), 1000000);
    WriteBytes(Path(), damaged);
    const QByteArray defaults = DefaultDocument();

    CMessageCapture messages;
    CParameters parameters(Path());
    const std::pair<qint64, qint64> before = FileTraffic();
    parameters.Load();
    const std::pair<qint64, qint64> after = FileTraffic();

    // The load reads the file once; keeping it aside reads it to compare with earlier copies and
    // copies it once. Reading it again, or writing the damaged document back into settings.ini
    // before the defaults replace it, costs as much again each time: seconds for a file like this.
    const qint64 size = damaged.size();
    EXPECT_LT(after.first - before.first, 3 * size + size / 2) << "read " << after.first - before.first;
    EXPECT_LT(after.second - before.second, size + size / 2) << "written " << after.second - before.second;

    const QStringList kept = QDir(m_dir.Path().c_str()).entryList({"settings.ini.bad-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadBytes(Path(kept[0])), damaged);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find(kept[0].toStdString()), std::string::npos);
    EXPECT_EQ(parameters.toByteArray(1), defaults);
    EXPECT_EQ(StoredDocument(Path()), defaults);
    EXPECT_EQ(IniValue(Path(), "Parameters/DefaultCode").toInt(), CParameters::kDefaultCode);
    EXPECT_EQ(IniValue(Path(), "KnownFreqRanges2/Country").toInt(), 7) << "the operator's plain keys stay";
    EXPECT_LT(ReadBytes(Path()).size(), size / 10) << "nothing of the damaged array stays behind";
}

TEST_F(ParametersTest, StoredDocumentsOfEveryKindAreKeptAndSaveAndReloadUnchanged)
{
    const struct
    {
        const char* name;
        QByteArray document;
        const char* keptText;  // a value the document holds
    } cases[] = {
        {"plain", "<Veltrano>\n <A>\n  <B Value=\"1\"/>\n </A>\n</Veltrano>\n", "1"},
        {"declaration, comment, instruction, CDATA",
         "<?xml version=\"1.0\"?>\n<!-- kept -->\n<Veltrano>\n <?pi x?>\n <A>\n  <![CDATA[raw]]>\n"
         "  <B Value=\"a&amp;b&#10;c\"/>\n </A>\n</Veltrano>\n",
         "a&b\nc"},
        // A document type, even one whose entity holds only text, makes a settings file damaged.
        {"declared UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Veltrano>\n <A>\n  <B Value=\"\xC3\xA4\"/>\n"
         " </A>\n</Veltrano>\n",
         "\xC3\xA4"},
        {"non-ASCII",
         QString::fromUtf8("<Veltrano><A><B Value=\"Окно 日本 \xF0\x9F\x98\x80\"/></A></Veltrano>").toUtf8(),
         "Окно 日本 \xF0\x9F\x98\x80"},
        // Characters the parser takes, by reference, and would take for the end of its input as they are.
        {"U+FFFF and U+FFFE", "<Veltrano>\n <A>\n  <B Value=\"x&#xFFFF;&#xFFFE;\"/>\n </A>\n</Veltrano>\n",
         "x\xEF\xBF\xBF\xEF\xBF\xBE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString(c.name).replace(' ', '_').replace(',', '_'));
        const QString path = folder + "/settings.ini";
        WriteBytes(path, StoredFileText(c.document, CParameters::kDefaultCode));

        QByteArray loaded;
        {
            CParameters parameters(path);
            parameters.Load();
            EXPECT_EQ(parameters.GetString("A", "B", "<missing>"), QString::fromUtf8(c.keptText));
            loaded = DomWriter::ToByteArray(parameters, 1);
            ASSERT_TRUE(parameters.Save());
        }
        EXPECT_TRUE(QDir(folder).entryList({"*.bad-*"}, QDir::Files).isEmpty());
        EXPECT_EQ(StoredDocument(path), loaded);
        CParameters reloaded(path);
        reloaded.Load();
        EXPECT_EQ(DomWriter::ToByteArray(reloaded, 1), loaded);
        EXPECT_EQ(reloaded.GetString("A", "B", "<missing>"), QString::fromUtf8(c.keptText));
    }
}

TEST_F(ParametersTest, LoadingAParameterFileReplacesTheSettingsAndLeavesTheFileAlone)
{
    const QByteArray document =
        "<Veltrano>\n <FromFile>\n  <Value Value=\"5\"/>\n </FromFile>\n</Veltrano>\n";
    // A parameter file saved by a session that asked for it carries that request itself.
    for (const int code : {CParameters::kDefaultCode, 4711})
    {
        SCOPED_TRACE(code);
        const QString folder = Path(QString("code%1").arg(code));
        const QString parameterFile = folder + "/saved.ini";
        const QString path = folder + "/settings.ini";
        const QByteArray fileText =
            StoredFileText(document, code, "SaveFile=" + parameterFile.toUtf8() + "\nLoadFile=\n");
        WriteBytes(parameterFile, fileText);

        {
            CParameters session(path);
            session.Load();
            session.SetInt("ThisSession", "Changed", 1);
            SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
        }
        // The settings file is the parameter file, without the request that came inside it.
        EXPECT_EQ(StoredDocument(path), document);
        EXPECT_EQ(IniValue(path, "Parameters/DefaultCode").toInt(), code);
        EXPECT_EQ(IniValue(path, "Parameters/SaveFile").toString(), "");

        {
            CParameters next(path);
            next.Load();
            EXPECT_EQ(IniValue(path, "Parameters/LoadFile").toString(), "");
            EXPECT_EQ(IniValue(path, "Parameters/SaveFile").toString(), "");
            EXPECT_FALSE(next.HasSection("ThisSession"));
            EXPECT_EQ(next.GetInt("FromFile", "Value", -1), code == CParameters::kDefaultCode ? 5 : -1);
        }
        EXPECT_EQ(ReadBytes(parameterFile), fileText) << "the parameter file must survive being loaded";
    }
}

TEST_F(ParametersTest, AParameterFileTakenOverWaitsForTheNextStartThroughLaterSaves)
{
    // As a session that asked for it saved it: the file names itself as the target of a save.
    const QByteArray document =
        "<Veltrano>\n <FromFile>\n  <Value Value=\"5\"/>\n </FromFile>\n</Veltrano>\n";
    const QString parameterFile = Path("params/P.ini");
    const QByteArray fileText =
        StoredFileText(document, CParameters::kDefaultCode, "SaveFile=" + parameterFile.toUtf8() + "\n");
    WriteBytes(parameterFile, fileText);

    {
        CParameters session(Path());
        session.Load();
        SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
        // The defaults' own save takes the file over; neither it nor the exit save may write the
        // defaults over it, or over the parameter file through the request it carries.
        session.SetDefaults();
        session.SetInt("AfterDefaults", "Value", 1);
        EXPECT_TRUE(session.Save());
    }
    EXPECT_EQ(ReadBytes(parameterFile), fileText);
    {
        CParameters next(Path());
        next.Load();
        EXPECT_EQ(next.GetInt("FromFile", "Value", -1), 5) << "the load that was asked for happened";
        EXPECT_FALSE(next.HasSection("AfterDefaults"));
    }

    // A save the operator asks for after a take-over is carried out.
    const QString other = Path("params/Q.ini");
    {
        CParameters session(Path());
        session.Load();
        SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
        ASSERT_TRUE(session.Save());
        session.SetInt("Later", "Value", 7);
        SetIniValue(session.FilePath(), "Parameters/SaveFile", other);
    }
    EXPECT_EQ(ReadBytes(parameterFile), fileText);
    CParameters saved(other);
    saved.Load();
    EXPECT_EQ(saved.GetInt("Later", "Value", -1), 7);
}

// A value read by reference as U+FFFF (a character the parser takes for the end of its input as it is)
// is saved in a form that reads back: the settings file, and the parameter file saved from it, which a
// later session then loads.
TEST_F(ParametersTest, AValueOfAnyCharacterTheParserTakesSavesToFilesThatLoadAgain)
{
    const QString value = QStringLiteral("x") + QChar(0xFFFF);
    const QString parameterFile = Path("params/P.ini");
    ASSERT_TRUE(QDir().mkpath(Path("params")));
    WriteBytes(Path(), StoredFileText("<Veltrano><A><B Value=\"x&#xFFFF;\"/></A></Veltrano>",
                                      CParameters::kDefaultCode));
    CMessageCapture messages;
    {
        CParameters session(Path());
        session.Load();
        EXPECT_EQ(session.GetString("A", "B", "<missing>"), value);
        SetIniValue(session.FilePath(), "Parameters/SaveFile", parameterFile);
    }
    {
        CParameters session(Path());
        session.Load();
        EXPECT_EQ(session.GetString("A", "B", "<missing>"), value);
        session.SetInt("ThisSession", "Changed", 1);
        SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
    }
    CParameters next(Path());
    next.Load();
    EXPECT_EQ(next.GetString("A", "B", "<missing>"), value);
    EXPECT_FALSE(next.HasSection("ThisSession")) << "the parameter file was not loaded";
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_TRUE(QDir(Path("")).entryList({"*.bad-*"}, QDir::Files).isEmpty());
}

TEST_F(ParametersTest, SaveFileReceivesTheFreshSettingsUntilTheNextStart)
{
    const QString saved = Path("out/saved.ini");
    WriteBytes(saved, "older parameter file");
    {
        CParameters session(Path());
        session.Load();
        SetIniValue(session.FilePath(), "Parameters/SaveFile", saved);
        session.SetString("Session", "Name", "first");
    }
    EXPECT_EQ(ReadBytes(saved), ReadBytes(Path()));
    EXPECT_TRUE(ReadBytes(saved).contains("SaveFile=" + saved.toUtf8()));

    const QByteArray copy = ReadBytes(saved);
    {
        CParameters next(Path());
        next.Load();
        EXPECT_EQ(next.GetString("Session", "Name", ""), "first");
        next.SetString("Session", "Name", "second");
    }
    EXPECT_EQ(ReadBytes(saved), copy) << "the request ended with the start that read it";
}

TEST_F(ParametersTest, FailedRequestsAreReportedAndTheSessionIsStillSaved)
{
    CParameters parameters(Path());
    parameters.Load();
    parameters.SetString("Session", "Name", "kept");

    SetIniValue(parameters.FilePath(), "Parameters/LoadFile", Path("no-such-file.ini"));
    {
        CMessageCapture messages;
        EXPECT_FALSE(parameters.Save());
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find("no-such-file.ini"), std::string::npos);
    }
    EXPECT_EQ(StoredDocument(Path()), parameters.toByteArray(1));

    // A parameter file under a regular file cannot be created.
    SetIniValue(parameters.FilePath(), "Parameters/LoadFile", QString());
    SetIniValue(parameters.FilePath(), "Parameters/SaveFile", Path("settings.ini/saved.ini"));
    {
        CMessageCapture messages;
        EXPECT_FALSE(parameters.Save());
        EXPECT_EQ(messages.Messages().size(), 1u);
    }
    EXPECT_EQ(StoredDocument(Path()), parameters.toByteArray(1));
}

TEST_F(ParametersTest, AFailedSaveLeavesThePreviousFileByteIdenticalAndIsReported)
{
    CParameters parameters(Path());
    parameters.Load();
    parameters.SetString("Session", "Name", "before");
    ASSERT_TRUE(parameters.Save());
    const QByteArray before = ReadBytes(Path());

    // The grown document takes about 40 kB more than the file holds now.
    for (int i = 0; i < 100; ++i)
        parameters.SetInt("Grown", QString("Key%1").arg(i), i);
    {
        CMessageCapture messages;
        CFileSizeLimit limit(static_cast<rlim_t>(before.size()) + 4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(parameters.Save());
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find(Path().toStdString()), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_TRUE(QDir(m_dir.Path().c_str()).entryList(QDir::Files | QDir::Hidden) ==
                QStringList{"settings.ini"})
        << "no temporary file may stay behind";

    // Where there is no file to write at all: the path names a folder.
    ASSERT_TRUE(QDir().mkpath(Path("folder/settings.ini")));
    CParameters misplaced(Path("folder/settings.ini"));
    misplaced.SetString("Session", "Name", "lost");
    CMessageCapture messages;
    EXPECT_FALSE(misplaced.Save());
    EXPECT_EQ(messages.Messages().size(), 1u);

    // The same document saves once the limit is gone.
    EXPECT_TRUE(parameters.Save());
    EXPECT_EQ(StoredDocument(Path()), parameters.toByteArray(1));
}

TEST_F(ParametersTest, ADamagedFileThatCannotBeCopiedAsideIsLeftAlone)
{
    const QByteArray fileText =
        StoredFileText("<Veltrano>\n <Unclosed>" + QByteArray(800, 'x'), CParameters::kDefaultCode);
    ASSERT_GT(fileText.size(), 4096);
    WriteBytes(Path(), fileText);
    {
        CParameters parameters(Path());
        {
            CMessageCapture messages;
            CFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active());
            parameters.Load();
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_NE(messages.Messages()[0].text.find(Path().toStdString()), std::string::npos);
        }
        EXPECT_TRUE(parameters.IsLoaded());
        EXPECT_EQ(parameters.toByteArray(1), DefaultDocument());
        parameters.SetInt("Session", "Changed", 1);
    }
    EXPECT_EQ(ReadBytes(Path()), fileText) << "neither the load nor the end of the session may overwrite it";
    EXPECT_EQ(QDir(m_dir.Path().c_str()).entryList(QDir::Files), QStringList{"settings.ini"});
}

TEST_F(ParametersTest, ASmallerDocumentLeavesNoEntriesBeyondItsSize)
{
    CParameters parameters(Path());
    parameters.Load();
    for (int i = 0; i < 20; ++i)
        parameters.SetInt("Many", QString("Key%1").arg(i), i);
    ASSERT_TRUE(parameters.Save());
    const int largeSize = IniValue(Path(), "configuration_xml/size").toInt();

    parameters.SetDefaults();
    QSettings settings(Path(), QSettings::IniFormat);
    settings.beginGroup("configuration_xml");
    EXPECT_LT(settings.value("size").toInt(), largeSize);
    EXPECT_EQ(settings.childGroups().size(), settings.value("size").toInt());
    settings.endGroup();
    EXPECT_EQ(StoredDocument(Path()), DefaultDocument());
}

TEST_F(ParametersTest, SetDefaultsReplacesTheDocumentAndSaves)
{
    CParameters parameters(Path());
    parameters.SetInt("DockWindow", "Left", 10);
    parameters.SetInt("MainWindow", "Width", 800);
    parameters.SetDefaults();
    EXPECT_FALSE(parameters.HasSection("DockWindow"));
    EXPECT_EQ(parameters.toByteArray(1), DefaultDocument());
    EXPECT_EQ(StoredDocument(Path()), DefaultDocument());
}

TEST_F(ParametersTest, ReadersOnAnotherThreadSeeWholeValuesWhileTheDocumentGrows)
{
    CParameters parameters(Path());
    std::atomic<bool> done{false};
    std::atomic<int> wrongReads{0};
    std::thread reader(
        [&]
        {
            while (!done)
                for (int k = 0; k < 50; ++k)
                {
                    const int value = parameters.GetInt(QString("S%1").arg(k % 5), QString("K%1").arg(k), -1);
                    if (value != -1 && value != k)
                        ++wrongReads;
                }
        });
    for (int round = 0; round < 40; ++round)
    {
        for (int k = 0; k < 50; ++k)
            parameters.SetInt(QString("S%1").arg(k % 5), QString("K%1").arg(k), k);
        parameters.SetDefaults();
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrongReads, 0);
}

// The program's own settings object across real process starts and ends.
class ParametersSessionTest : public ParametersTest
{
protected:
    QString RunSession(const QStringList& arguments, QByteArray* errors = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", Path("data"));
        // The session's working copy lives there, and goes with the session.
        const QString temporary = Path("tmp");
        EXPECT_TRUE(QDir().mkpath(temporary));
        environment.insert("TMPDIR", temporary);
        process.setProcessEnvironment(environment);
        process.start(SETTINGS_SESSION, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().constData();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList())
            << "the session left its working copy behind";
        if (errors)
            *errors = process.readAllStandardError();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    QString SettingsFile() const { return Path("data/Tarvolen/Delvane Veltrano/settings.ini"); }
};

TEST_F(ParametersSessionTest, ASecondRunLeavesTheFileUnchanged)
{
    RunSession({});
    const QByteArray first = ReadBytes(SettingsFile());
    ASSERT_TRUE(first.contains("DefaultCode=65476558"));
    RunSession({});
    EXPECT_EQ(ReadBytes(SettingsFile()), first);
}

TEST_F(ParametersSessionTest, ValuesSetInOneRunAreReadInTheNext)
{
    RunSession({"--set", QString::fromUtf8("MainWindow/Title=Окно")});
    EXPECT_EQ(RunSession({"--get", "MainWindow/Title"}), QString::fromUtf8("Окно"));
}

TEST_F(ParametersSessionTest, ARunThatNeverLoadedWritesNothing)
{
    RunSession({"--set", "MainWindow/Width=800"});
    const QByteArray before = ReadBytes(SettingsFile());
    RunSession({"--no-load"});
    EXPECT_EQ(ReadBytes(SettingsFile()), before);

    QFile::remove(SettingsFile());
    RunSession({"--no-load"});
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}
// The fuzz replay's generated cases: 100,000 nested elements, 200,000 never closed, and 60,000 levels
// that only an entity (as markup or as a character reference) or the UTF-7 encoding makes, and 100,000
// behind a declared encoding the parser does not apply, an element of 80,000 attributes and entities
// that multiply into gigabytes, each as the whole array of a settings file (or of a parameter file
// taken over at the last save), and a file of megabytes cut in the middle of its array. Each is a
// session, and a test, of its own: a session works through a file of several megabytes.
const std::vector<std::string> kGeneratedSettingsInputs = {
    "nesting-100000.ini",       "unclosed-200000.ini",
    "entity-element-60000.ini", "entity-reference-60000.ini",
    "utf7-60000.ini",           "declared-late-100000.ini",
    "attributes-80000.ini",     "entity-multiplied-300000.ini",
    "array-cut-half.ini"};

// Each named after its input ("nesting_100000"), so that a failure says which one.
std::string InputTestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.rfind('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The generated input of that name; the list above is checked to hold every one of them.
GeneratedInputs::Input GeneratedSettingsInput(const std::string& wanted)
{
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("settings");
    std::vector<std::string> names;
    for (const GeneratedInputs::Input& each : inputs)
        names.push_back(each.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> listed = kGeneratedSettingsInputs;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(names, listed) << "every generated input has its test here";
    const auto input =
        std::find_if(inputs.begin(), inputs.end(),
                     [&wanted](const GeneratedInputs::Input& each) { return each.name == wanted; });
    return input == inputs.end() ? GeneratedInputs::Input{} : *input;
}

class ParametersSessionDeepFileTest : public ParametersSessionTest,
                                      public testing::WithParamInterface<std::string>
{
};

TEST_P(ParametersSessionDeepFileTest, AFileNestedDeeperThanTheDocumentIsKeptAsideReportedAndTheDefaultsServe)
{
    const GeneratedInputs::Input input = GeneratedSettingsInput(GetParam());
    ASSERT_EQ(input.name, GetParam());
    const QByteArray deep = QByteArray::fromStdString(input.bytes);
    ASSERT_GT(deep.size(), 1000000);
    const QString folder = QFileInfo(SettingsFile()).absolutePath();
    QDir(folder).removeRecursively();
    WriteBytes(SettingsFile(), deep);

    QByteArray errors;
    EXPECT_EQ(RunSession({"--get", "MainWindow/Width"}, &errors), QStringLiteral("1024"));
    const QStringList kept = QDir(folder).entryList({"settings.ini.bad-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadBytes(folder + "/" + kept[0]), deep);
    EXPECT_TRUE(errors.contains(kept[0].toUtf8())) << errors.left(2000).constData();
    // The defaults were saved in its place: the session read its width from them.
    EXPECT_TRUE(StoredDocument(SettingsFile()).contains("<Width Value=\"1024\"/>"));
}

INSTANTIATE_TEST_SUITE_P(GeneratedSettings, ParametersSessionDeepFileTest,
                         testing::ValuesIn(kGeneratedSettingsInputs), InputTestName);

// Each generated input as a parameter file, a test of its own: each works through several megabytes.
class ParametersRefusedFileTest : public ParametersTest, public testing::WithParamInterface<std::string>
{
};

TEST_P(ParametersRefusedFileTest, AParameterFileTheDomCannotReadSafelyIsNotTakenOver)
{
    // The generated deep documents as parameter files: ones whose elements only an entity or the
    // encoding makes, and the plain deep ones. Taken over, each would end or reset every later start.
    const GeneratedInputs::Input input = GeneratedSettingsInput(GetParam());
    ASSERT_EQ(input.name, GetParam());
    const QString parameterFile = Path("params/" + QString::fromStdString(input.name));
    WriteBytes(parameterFile, QByteArray::fromStdString(input.bytes));
    {
        CMessageCapture messages;
        {
            CParameters session(Path());
            session.Load();
            session.SetString("Session", "Name", QString::fromStdString(input.name));
            // As the "Load Parameters" command asks for it during the session.
            SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
            EXPECT_FALSE(session.Save());
        }
        // Refused once: the save at the session's end neither tries the file again nor reports it twice.
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find("The parameter file " + parameterFile.toStdString()),
                  std::string::npos)
            << messages.Messages()[0].text;
    }
    EXPECT_EQ(ReadBytes(parameterFile), QByteArray::fromStdString(input.bytes)) << "left as it is";
    // The settings file holds this session's settings and reads at the next start.
    CParameters next(Path());
    next.Load();
    EXPECT_EQ(next.GetString("Session", "Name", "<missing>"), QString::fromStdString(input.name));
    EXPECT_EQ(IniValue(Path(), "Parameters/LoadFile").toString(), QString());
    EXPECT_TRUE(QDir(m_dir.Path().c_str()).entryList({"settings.ini.bad-*"}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(GeneratedSettings, ParametersRefusedFileTest,
                         testing::ValuesIn(kGeneratedSettingsInputs), InputTestName);

// The report of a parameter file that is not taken over says what is wrong with it, in the file's terms.
TEST_F(ParametersTest, ARefusedParameterFileIsReportedWithWhatIsWrongInIt)
{
    QByteArray attributes;
    for (int i = 0; i < 300; ++i)
        attributes += " V" + QByteArray::number(i) + "=\"1\"";
    const struct
    {
        const char* name;
        QByteArray document;
        const char* reason;
    } cases[] = {
        {"document-type", "<!DOCTYPE Veltrano><Veltrano/>", "document type declaration"},
        {"entities", "<!DOCTYPE Veltrano [<!ENTITY e \"x\">]><Veltrano><S><K Value=\"&e;\"/></S></Veltrano>",
         "document type declaration"},
        {"utf7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Veltrano/>", "unknown encoding"},
        {"deep", "<Veltrano><S><K><V/></K></S></Veltrano>", "nesting too deep"},
        {"attributes", "<Veltrano><S><K" + attributes + "/></S></Veltrano>", "too many attributes"},
        {"syntax", "<Veltrano>\n <S>\n  <K Value=\"1\"></S>\n</Veltrano>\n",
         "tag mismatch at line 3, column 19"},
        {"unclosed", "<Veltrano>\n <S>\n", "unexpected end of file at line 3, column 1"},
        // A document the parser takes but the program does not.
        {"another-root", "<Other/>", "error triggered by consumer"},
    };
    CParameters session(Path());
    session.Load();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString parameterFile = Path(QStringLiteral("params/%1.ini").arg(QLatin1String(c.name)));
        WriteBytes(parameterFile,
                   QByteArray::fromStdString(GeneratedInputs::SettingsFile(c.document.toStdString())));
        SetIniValue(session.FilePath(), "Parameters/LoadFile", parameterFile);
        CMessageCapture messages;
        EXPECT_FALSE(session.Save());
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, "The parameter file " + parameterFile.toStdString() +
                                                   " could not be loaded: " + c.reason +
                                                   ". The current settings were saved instead.");
    }
}
}  // namespace
