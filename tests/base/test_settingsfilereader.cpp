#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QSettings>
#include <QTextCodec>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "costratio.h"
#include "generatedinputs.h"
#include "sanitizerbuild.h"
#include "settingsfilereader.h"
#include "tempdir.h"
#include "xmlnesting.h"

namespace
{
using Reader = CSettingsFileReader;
using Verdict = Reader::Verdict;

const char* VerdictName(Verdict verdict)
{
    switch (verdict)
    {
        case Verdict::Empty:
            return "empty";
        case Verdict::Damaged:
            return "damaged";
        case Verdict::Document:
            return "document";
    }
    return "?";
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fuzz corpus of the settings reader: the stored files, then the generated ones, whose number goes
// to `generated` when asked (generating them again to count them would cost as much as the first time:
// megabytes each).
std::vector<std::pair<QString, QByteArray>> CorpusFiles(size_t* generated = nullptr)
{
    std::vector<std::pair<QString, QByteArray>> files;
    const QDir corpus(SETTINGS_CORPUS);
    for (const QString& name : corpus.entryList(QDir::Files))
        files.emplace_back(name, ReadBytes(corpus.filePath(name)));
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("settings");
    for (const GeneratedInputs::Input& input : inputs)
        files.emplace_back(QString::fromStdString(input.name), QByteArray::fromStdString(input.bytes));
    if (generated)
        *generated = inputs.size();
    return files;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The entries "<n>/b" of the array that QSettings finds, n counted from 1 and written as QSettings
// writes a number. The section's keys are listed once: asking for each group's key in turn costs a
// search per entry, and the generated files have more than a million of them.
QList<int> EntriesThroughQSettings(QSettings& settings)
{
    QList<int> entries;
    settings.beginGroup("configuration_xml");
    for (const QString& key : settings.allKeys())
    {
        if (!key.endsWith(QLatin1String("/b")))
            continue;
        const QString group = key.left(key.size() - 2);
        bool number = false;
        const int n = group.toInt(&number);
        if (number && n > 0 && QString::number(n) == group)
            entries << n;
    }
    settings.endGroup();
    return entries;
}

// The array as the loader read it through QSettings before it read the file's bytes itself: the size
// bounded by the file's length, then every entry through the settings object; an array cut short
// (entries without a size, fewer entries than the size) is damaged. Every file of a call must be new
// to the process, as QSettings keeps what it read of a path.
Reader::Array ReadThroughQSettings(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    const int size = settings.value("configuration_xml/size").toInt();
    const QList<int> entries = EntriesThroughQSettings(settings);
    if (size == 0)
        return {entries.isEmpty() ? Verdict::Empty : Verdict::Damaged, {}};
    if (size < 0 || size > QFileInfo(path).size() / Reader::kMinBytesPerEntry)
        return {Verdict::Damaged, {}};
    if (std::count_if(entries.begin(), entries.end(), [size](int n) { return n <= size; }) < size)
        return {Verdict::Damaged, {}};
    QByteArray bytes(size, '\0');
    settings.beginReadArray("configuration_xml");
    for (int i = 0; i < size; ++i)
    {
        settings.setArrayIndex(i);
        bytes[i] = static_cast<char>(settings.value("b").toInt());
    }
    settings.endArray();
    return {Verdict::Document, bytes};
}

// Qt's text of a document as the program saves it: U+FFFE and U+FFFF, which Qt writes as they are and
// its parser takes for the end of its input, as references.
QByteArray SavedText(const QDomDocument& document)
{
    return document.toByteArray(1).replace("\xEF\xBF\xBE", "&#xfffe;").replace("\xEF\xBF\xBF", "&#xffff;");
}

// The final verdict on the QSettings read: the array no deeper than root, section and key (deeper
// arrays would take the parser down with them), parsed, under our root, and a document that reads back
// as itself once saved.
Verdict FinalVerdict(const Reader::Array& array)
{
    if (array.verdict != Verdict::Document)
        return array.verdict;
    if (!XmlNesting::WithinDepth(array.bytes, 3))
        return Verdict::Damaged;
    QDomDocument document;
    if (!document.setContent(array.bytes, false) || document.documentElement().tagName() != Reader::kRootName)
        return Verdict::Damaged;
    QDomDocument reloaded;
    const QByteArray saved = SavedText(document);
    return reloaded.setContent(saved, false) && SavedText(reloaded) == saved ? Verdict::Document
                                                                             : Verdict::Damaged;
}

// Writes the document as the loader's save does: the array replaced whole, entry by entry.
void WriteArray(QSettings& settings, const QByteArray& document)
{
    settings.remove("configuration_xml");
    settings.beginWriteArray("configuration_xml", document.size());
    for (int i = 0; i < document.size(); ++i)
    {
        settings.setArrayIndex(i);
        settings.setValue("b", static_cast<int>(static_cast<signed char>(document[i])));
    }
    settings.endArray();
}

QByteArray EveryByte()
{
    QByteArray bytes = "<Veltrano><Raw Value=\"";
    for (int c = 0; c < 256; ++c)
        bytes.append(static_cast<char>(c));
    return bytes + "\"/></Veltrano>\n";
}

class SettingsFileReaderTest : public testing::Test
{
protected:
    QString NewPath() { return QString::fromStdString(m_dir.File(std::to_string(++m_files) + ".ini")); }

    // The reader on the file's bytes against the QSettings read of the same file.
    void ExpectSameAsQSettings(const QString& path)
    {
        ExpectReadAs(ReadBytes(path), ReadThroughQSettings(path));
    }

    // The reader on the file's bytes against the array that the file is known to hold.
    void ExpectReadAs(const QByteArray& file, const Reader::Array& expected)
    {
        const Reader::Array array = Reader::ReadArray(file);
        EXPECT_STREQ(VerdictName(array.verdict), VerdictName(expected.verdict))
            << file.left(2000).constData();
        EXPECT_EQ(array.bytes, expected.bytes);
        const Reader::Result result = Reader::Read(file);
        EXPECT_STREQ(VerdictName(result.verdict), VerdictName(FinalVerdict(expected)));
        EXPECT_EQ(result.document.isNull(), result.verdict != Verdict::Document);
    }

    CTempDir m_dir;
    int m_files = 0;
};

TEST_F(SettingsFileReaderTest, FilesWrittenByQSettingsReadAsQSettingsReadsThem)
{
    const QByteArray plain = "<Veltrano>\n <Device>\n  <Channel Value=\"3\"/>\n </Device>\n</Veltrano>\n";
    struct Case
    {
        const char* name;
        QByteArray document;  // empty: no array is written
        std::function<void(QSettings&)> otherKeys;
        const char* codec;  // nullptr: the default Latin-1 file
    };
    const auto none = [](QSettings&) {};
    const auto program = [](QSettings& s)
    {
        s.setValue("Global/Language", "ru_RU");
        s.setValue("Parameters/DefaultCode", 65476558);
        s.setValue("Parameters/LoadFile", "");
        s.setValue("Parameters/SaveFile", "");
    };
    const auto awkward = [](QSettings& s)
    {
        s.setValue("Parameters/SaveFile", QString::fromUtf8("/home/op/Мои файлы/a, b; \"c\"=d\\e.ini"));
        s.setValue("Parameters/LoadFile", "  blanks around  ");
        s.setValue("DebugWindow/Pos", QPoint(10, 20));
        s.setValue("DebugWindow/Names", QStringList{"a", "b,c", "@at", ""});
        s.setValue("DebugWindow/Raw", QByteArray("\0[configuration_xml]\nsize=1\n", 29));
        s.setValue("DebugWindow/Text", "line\n[configuration_xml]\nsize=1\r\n;x");
        s.setValue("DebugWindow/Quote", "\"");
        s.setValue("key without section", 1);
        s.setValue("general/Language", "en");
        s.setValue("configuration_xml_old/size", 5);
        s.setValue("configuration_xmk/1/b", 60);
        s.setValue("Configuration/size", 7);
        s.setValue(QString::fromUtf8("Раздел/ключ %/\\"), QString::fromUtf8("значение"));
    };
    const Case cases[] = {
        {"document alone", plain, none, nullptr},
        {"as the program writes it", plain, program, nullptr},
        {"every byte value", EveryByte(), program, nullptr},
        {"non-ASCII text",
         QString::fromUtf8("<Veltrano><T Value=\"Окно 日本 \xF0\x9F\x98\x80\"/></Veltrano>").toUtf8(),
         program, nullptr},
        {"awkward neighbours", plain, awkward, nullptr},
        {"awkward neighbours, UTF-8 file", plain, awkward, "UTF-8"},
        {"a thousand entries and more", "<Veltrano>" + QByteArray(1200, ' ') + "</Veltrano>", program,
         nullptr},
        {"one entry", "<", program, nullptr},
        {"not XML", "plain text, not a document", program, nullptr},
        {"another root", "<Other/>", program, nullptr},
        {"no array", QByteArray(), awkward, nullptr},
        {"nothing at all", QByteArray(), none, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = NewPath();
        {
            QSettings settings(path, QSettings::IniFormat);
            if (c.codec)
                settings.setIniCodec(c.codec);
            c.otherKeys(settings);
            if (!c.document.isEmpty())
                WriteArray(settings, c.document);
            settings.sync();
            ASSERT_EQ(settings.status(), QSettings::NoError);
        }
        ExpectSameAsQSettings(path);
        const Reader::Array array = Reader::ReadArray(ReadBytes(path));
        EXPECT_EQ(array.bytes, c.document) << "the array holds the document that was written";
    }
}

TEST_F(SettingsFileReaderTest, AShorterDocumentWrittenOverALongerOneReadsAsTheShorterOne)
{
    // The save replaces an array in place, with the other keys of the file kept where they were.
    const QString path = NewPath();
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Parameters/DefaultCode", 65476558);
        WriteArray(settings, "<Veltrano><Long Value=\"" + QByteArray(300, 'x') + "\"/></Veltrano>");
        settings.setValue("Zeta/After", 1);
    }
    const QByteArray shorter = "<Veltrano/>\n";
    {
        QSettings settings(path, QSettings::IniFormat);
        WriteArray(settings, shorter);
    }
    const Reader::Array array = Reader::ReadArray(ReadBytes(path));
    EXPECT_EQ(array.verdict, Verdict::Document);
    EXPECT_EQ(array.bytes, shorter);
    ExpectSameAsQSettings(path);
}

// Files as a hand or another tool may leave them. Where the array sits where QSettings puts it, the
// reader gives what QSettings gives, whatever the spelling of the values and the lines.
TEST_F(SettingsFileReaderTest, HandEditedFilesWithTheArrayInItsSectionReadAsQSettingsReadsThem)
{
    const QByteArray head = "[Parameters]\nDefaultCode=65476558\n";
    const struct
    {
        const char* name;
        QByteArray text;
        Verdict array;
    } cases[] = {
        {"entries in number order",
         head + "[configuration_xml]\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n", Verdict::Document},
        {"Windows line ends", "[configuration_xml]\r\n1\\b=60\r\n2\\b=86\r\n3\\b=47\r\n4\\b=62\r\nsize=4\r\n",
         Verdict::Document},
        {"old Mac line ends", "[configuration_xml]\r1\\b=60\r2\\b=86\r3\\b=47\r4\\b=62\rsize=4\r",
         Verdict::Document},
        {"blanks, tabs and comments",
         "  ; a comment\n[ configuration_xml ] trailing\n\t1\\b = 60 ; why\n2\\b\t=\t86\n;3\\b=0\n3\\b=47\n"
         "4\\b=62\nsize = 4\n",
         Verdict::Document},
        {"values spelled otherwise",
         "[configuration_xml]\n1\\b=\"60\"\n2\\b=\\x38\\x36\n3\\b=\\064\\067\n4\\b=@ByteArray(62)\n"
         "size=@String(4)\n",
         Verdict::Document},

        {"values out of a byte's range",
         "[configuration_xml]\n1\\b=316\n2\\b=-170\n3\\b=4294967343\n4\\b=62\n"
         "size=4\n",
         Verdict::Document},
        {"numbers with zeros ahead, ten digits, a sign",
         "[configuration_xml]\n1\\b=060\n2\\b=-000000170\n3\\b=1000000047\n4\\b=+62\nsize=0004\n",
         Verdict::Document},
        {"values that are no numbers",
         "[configuration_xml]\n1\\b=60\n2\\b=V\n3\\b=47, 48\n4\\b=@Invalid()\nsize=4\n", Verdict::Document},
        // An array cut short: the loader keeps it aside rather than starting afresh over it.
        {"a missing entry", "[configuration_xml]\n1\\b=60\n2\\b=86\n4\\b=62\nsize=4\n", Verdict::Damaged},
        {"entries beyond the size and entry 0",
         "[configuration_xml]\n0\\b=1\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\n5\\b=1\nsize=4\n",
         Verdict::Document},
        {"a later line wins",
         "[configuration_xml]\n1\\b=1\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=9\nsize=4\n",
         Verdict::Document},
        {"the section twice",
         "[configuration_xml]\n1\\b=60\n2\\b=86\n[Other]\nk=v\n[configuration_xml]\n"
         "3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"escaped header and keys",
         "[configuration%5Fxml]\n%31\\b=60\n%U0032\\b=86\n3%2Fb=47\n4\\b=62\nsize=4\n", Verdict::Document},
        // An escaped backslash is no separator: entry 3 is missing, and the array is cut short.
        {"an escaped backslash in a key",
         "[configuration%5Fxml]\n%31\\b=60\n%U0032\\b=86\n3%5Cb=47\n4\\b=62\nsize=4\n", Verdict::Damaged},
        {"a byte order mark", "\xEF\xBB\xBF[configuration_xml]\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"a quote that spans lines",
         "[Other]\nk=\"open\n[configuration_xml]\nsize=4\n\"\n[configuration_xml]\n"
         "1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"an escaped line break",
         "[configuration_xml]\n1\\b=60\\\n2\\b=86\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n", Verdict::Document},
        {"a header without its bracket", "[configuration_xml\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"lines without '='", "[configuration_xml]\n1\\b\njunk\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"no size", "[configuration_xml]\n1\\b=60\n", Verdict::Damaged},
        {"size zero", "[configuration_xml]\n1\\b=60\nsize=0\n", Verdict::Damaged},
        {"size no number", "[configuration_xml]\n1\\b=60\nsize=four\n", Verdict::Damaged},
        {"size cut to nothing", "[configuration_xml]\n1\\b=60\nsize=", Verdict::Damaged},
        {"a size and no entry", "[configuration_xml]\nsize=4\n", Verdict::Damaged},
        {"no entry and a size of zero", "[configuration_xml]\nsize=0\n", Verdict::Empty},
        {"only entry 0", "[configuration_xml]\n0\\b=60\n", Verdict::Empty},
        {"negative size", "[configuration_xml]\n1\\b=60\nsize=-5\n", Verdict::Damaged},
        {"size beyond the file", "[configuration_xml]\n1\\b=60\nsize=99999999\n", Verdict::Damaged},
        {"[General] is not the array's", "[General]\nsize=4\n[configuration_xml]\n1\\b=60\nsize=0\n",
         Verdict::Damaged},
        {"[General] holds no array", "[General]\nsize=4\n1\\b=60\n", Verdict::Empty},
        // A NUL byte is part of a header's name: this section is not [General].
        {"a NUL byte in a header",
         QByteArray("[General\0x]\nconfiguration_xml\\size=4\n", 37) + head +
             "[configuration_xml]\n1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\nsize=4\n",
         Verdict::Document},
        {"nothing but text", "just some words\nand more\n", Verdict::Empty},
        {"binary bytes", QByteArray("\0\x01\xFF\xFE=[]\"\\;", 11), Verdict::Empty},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = NewPath();
        WriteBytes(path, c.text);
        ExpectSameAsQSettings(path);
        EXPECT_STREQ(VerdictName(Reader::ReadArray(c.text).verdict), VerdictName(c.array));
    }
}

// Array sections put together at random from the spellings a hand or another tool may give its lines
// (keys escaped, quoted or signed, blanks, signs, zeros, numbers past an int, escapes, quotes, comments,
// line ends, lines repeated and in any order, the section in two parts, a byte order mark): each file
// reads as QSettings reads it, the lines the reader takes straight from the bytes among the others.
TEST_F(SettingsFileReaderTest, ArrayLinesSpelledAnyWayQSettingsReadsReadAsQSettingsReadsThem)
{
    std::mt19937 random(20261213);
    const auto below = [&random](size_t n) { return static_cast<int>(random() % n); };
    const auto pick = [&below](const std::vector<QByteArray>& from) { return from[below(from.size())]; };
    const auto digits = [&below](int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + below(10));
        return text;
    };
    const auto key = [&]
    {
        const QByteArray n = QByteArray::number(1 + below(4));
        return pick({n + "\\b", n + "\\b", n + "\\b", " " + n + "\\b\t", "%3" + n + "\\b", n + "/b",
                     "+" + n + "\\b", "-" + n + "\\b", "0\\b", "\"" + n + "\\b\"", n + "\\b\\x", "size",
                     "size "});
    };
    const auto value = [&]
    {
        return pick({digits(1 + below(3)),
                     digits(1 + below(3)),
                     "-" + digits(1 + below(3)),
                     "0" + digits(1 + below(3)),
                     "+" + digits(2),
                     digits(9),
                     "-" + digits(9),
                     digits(10),
                     "-" + digits(10),
                     "-2147483648",
                     "2147483648",
                     "4294967296",
                     "-0",
                     "-",
                     "",
                     "--5",
                     "\"" + digits(2) + "\"",
                     digits(2) + " ",
                     " " + digits(2),
                     digits(2) + "\t",
                     "6\\x30",
                     digits(2) + ";c",
                     "0x3c",
                     "1e2",
                     "1, 2",
                     "@Invalid()",
                     "@String(60)",
                     "\xEF\xBC\x91",
                     "\xA0" + digits(2)});
    };
    const std::vector<QByteArray> lineEnds = {"\n", "\n", "\n", "\r\n", "\r", " ;c\n"};
    const std::vector<QByteArray> headers = {"[configuration_xml]", "[ configuration_xml ]",
                                             "[configuration%5Fxml]", "[Other]", "[General]"};
    int documents = 0;
    for (int file = 0; file < (kAddressSanitizer ? 400 : 1500); ++file)
    {
        QByteArray text = below(6) == 0 ? "\xEF\xBB\xBF" : "";
        for (int part = 0; part < 1 + (below(5) == 0); ++part)
        {
            QList<QByteArray> lines = {part == 0 && below(5) != 0 ? headers[0] : pick(headers)};
            const int size = 1 + below(4);
            for (int n = 1; n <= size; ++n)
                if (below(12) != 0)
                    lines << QByteArray::number(n) + "\\b=" + QByteArray::number(below(256) - 128);
            for (int i = below(8); i > 0; --i)
                lines << key() + pick({"=", "=", " = ", "\t=", "=="}) + value();
            if (below(5) != 0)
                lines << "size=" + (below(5) == 0 ? value() : QByteArray::number(size));
            if (below(3) == 0)
                std::shuffle(lines.begin() + 1, lines.end(), random);
            for (const QByteArray& line : lines)
                text += line + pick(lineEnds);
        }
        SCOPED_TRACE(text.toStdString());
        const QString path = NewPath();
        WriteBytes(path, text);
        ExpectSameAsQSettings(path);
        documents += Reader::ReadArray(text).verdict == Verdict::Document;
    }
    EXPECT_GT(documents, 100) << "many files hold a whole array";
}

// The array as QSettings never writes it. Keys outside its section: QSettings would read some of them,
// or let them hide the array from its look-ups, depending on what was looked up before. Values in
// QDataStream form: QSettings decodes them trusting their counts, and a damaged one ends the process.
// Judged damaged, the file is kept aside by the loader rather than read one way or the other.
TEST_F(SettingsFileReaderTest, AnArrayLaidOutAsQSettingsNeverWritesItIsDamaged)
{
    const QByteArray entries = "1\\b=60\n2\\b=86\n3\\b=47\n4\\b=62\n";
    const struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"keys before any section",
         "configuration_xml\\size=4\n[configuration_xml]\n" + entries + "size=4\n"},
        {"keys under [General]",
         "[General]\nconfiguration_xml\\1\\b=60\n[configuration_xml]\n" + entries + "size=4\n"},
        {"a section below the array",
         "[configuration_xml]\n" + entries + "size=4\n[configuration_xml\\1]\nb=60\n"},
        {"the section in other case",
         "[Configuration_XML]\nsize=4\n[configuration_xml]\n" + entries + "size=4\n"},
        {"the size in other case", "[configuration_xml]\n" + entries + "Size=4\n"},
        {"an entry with a leading zero", "[configuration_xml]\n" + entries + "01\\b=60\nsize=4\n"},
        {"an entry with a doubled slash", "[configuration_xml]\n" + entries + "1\\\\b=60\nsize=4\n"},
        {"a key ending in slashes", "[configuration_xml]\n" + entries + "size\\\\=4\n"},
        {"the section ending in a slash", "[configuration_xml\\]\n" + entries + "size=4\n"},
        // QSettings writes numbers as text; it would decode these, trusting the counts in them.
        {"an entry in QDataStream form", "[configuration_xml]\n" + entries +
                                             "1\\b=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0<)\n"
                                             "size=4\n"},
        {"the size in QDataStream form",
         "[configuration_xml]\n" + entries + "size=@DateTime(\\0\\0\\0\\x2)\n"},
        {"another key of the section in QDataStream form",
         "[configuration_xml]\n" + entries + "note=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0<)\nsize=4\n"},
        {"an entry in a list in QDataStream form",
         "[configuration_xml]\n" + entries + "2\\b=1, @Variant()\nsize=4\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reader::ReadArray(c.text).verdict, Verdict::Damaged);
        const Reader::Result result = Reader::Read(c.text);
        EXPECT_EQ(result.verdict, Verdict::Damaged);
        EXPECT_TRUE(result.document.isNull());
    }
}

// The fuzz corpus holds the files that once mattered to the settings loader. The generated inputs are
// files of several megabytes each: each is a test of its own, the stored files one test together.
const std::vector<std::string> kGeneratedCorpusInputs = {
    "nesting-100000.ini",       "unclosed-200000.ini",
    "entity-element-60000.ini", "entity-reference-60000.ini",
    "utf7-60000.ini",           "declared-late-100000.ini",
    "attributes-80000.ini",     "entity-multiplied-300000.ini",
    "array-cut-half.ini"};
const std::string kStoredCorpus = "stored";

class SettingsFileReaderCorpusTest : public SettingsFileReaderTest,
                                     public testing::WithParamInterface<std::string>
{
};

TEST_P(SettingsFileReaderCorpusTest, TheFuzzCorpusReadsAsQSettingsReadsIt)
{
    size_t generatedInputs = 0;
    const std::vector<std::pair<QString, QByteArray>> corpus = CorpusFiles(&generatedInputs);
    QStringList files;
    for (const auto& [name, bytes] : corpus)
        files << name;
    ASSERT_GT(files.size(), 5) << SETTINGS_CORPUS;
    // Every generated input has its test here.
    ASSERT_EQ(generatedInputs, kGeneratedCorpusInputs.size());
    // Files that QSettings cannot read without ending the process; the reader keeps them aside.
    const QStringList stopQSettings = {"variant-value-huge-list.ini"};
    const bool stored = GetParam() == kStoredCorpus;
    const QStringList generated = []
    {
        QStringList names;
        for (const std::string& name : kGeneratedCorpusInputs)
            names << QString::fromStdString(name);
        return names;
    }();
    // The documents the generator wrote whole into its files' arrays, by file.
    std::map<QString, QByteArray> written;
    if (!stored)
        for (const GeneratedInputs::Input& document : GeneratedInputs::SettingsDocuments())
            written[QString::fromStdString(document.name)] = QByteArray::fromStdString(document.bytes);
    int checked = 0;
    for (const auto& [name, bytes] : corpus)
    {
        if (stored ? generated.contains(name) : name.toStdString() != GetParam())
            continue;
        ++checked;
        SCOPED_TRACE(name.toStdString());
        if (stopQSettings.contains(name))
        {
            EXPECT_EQ(Reader::Read(bytes).verdict, Verdict::Damaged);
            continue;
        }
        const QString path = NewPath();
        WriteBytes(path, bytes);
        const auto document = written.find(name);
        if (document == written.end())
        {
            ExpectSameAsQSettings(path);
            continue;
        }
        // A generated file holds its generator's document: QSettings reads just that, and so must the
        // reader. Under the address sanitizer QSettings is left out: reading a million entries through
        // it, one lookup each, took most of the test's time limit, and it is not the code the
        // sanitizer is there to check; the plain build has shown it reads the document.
        const Reader::Array generator = {Verdict::Document, document->second};
        if (!kAddressSanitizer)
        {
            const Reader::Array throughQSettings = ReadThroughQSettings(path);
            ASSERT_STREQ(VerdictName(throughQSettings.verdict), VerdictName(generator.verdict));
            ASSERT_EQ(throughQSettings.bytes, generator.bytes);
        }
        ExpectReadAs(bytes, generator);
    }
    EXPECT_GT(checked, 0) << GetParam();
    if (stored)
    {
        for (const QString& name : stopQSettings)
            EXPECT_TRUE(files.contains(name)) << name.toStdString();
    }
}

// Each named after its input ("nesting_100000"), so that a failure says which one.
INSTANTIATE_TEST_SUITE_P(Corpus, SettingsFileReaderCorpusTest,
                         testing::ValuesIn(
                             []
                             {
                                 std::vector<std::string> parts = {kStoredCorpus};
                                 parts.insert(parts.end(), kGeneratedCorpusInputs.begin(),
                                              kGeneratedCorpusInputs.end());
                                 return parts;
                             }()),
                         [](const testing::TestParamInfo<std::string>& info)
                         {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// QSettings writes the array's size after its entries, and the array's section last: a file cut
// anywhere in the array (an interrupted copy, a full disk) has entries and no size, or a size cut
// short. Such a file is damaged, for the loader to keep aside; one cut before any entry holds nothing
// of the document and is a first start; the whole file is the document.
TEST_F(SettingsFileReaderTest, AFileCutShortInTheArrayIsDamagedAndOneCutBeforeItIsAFirstStart)
{
    QByteArray document = "<Veltrano>\n";
    for (int i = 0; i < 150; ++i)
        document += " <S" + QByteArray::number(i) + ">\n  <K Value=\"" + QByteArray::number(i * 37) +
                    "\"/>\n </S" + QByteArray::number(i) + ">\n";
    document += "</Veltrano>\n";
    const QString path = NewPath();
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Global/Language", "ru_RU");
        settings.setValue("Parameters/DefaultCode", 65476558);
        settings.setValue("Parameters/LoadFile", "");
        WriteArray(settings, document);
    }
    const QByteArray whole = ReadBytes(path);
    // Where the first entry's '=' is: a file cut before it holds no entry yet.
    const int firstEquals = whole.indexOf("\n1\\b=") + 4;
    ASSERT_EQ(whole.at(firstEquals), '=');
    const int sizeAt = whole.lastIndexOf("size=");
    ASSERT_GT(whole.indexOf("[configuration_xml]"), whole.indexOf("[Parameters]")) << "the array comes last";
    ASSERT_TRUE(whole.endsWith("size=" + QByteArray::number(document.size()) + "\n"));
    const int sizeEnd = whole.size() - 1;
    ASSERT_EQ(Reader::Read(whole).verdict, Verdict::Document);

    // Every cut around the array's first entry and its size, and every 29th byte between.
    std::vector<int> cuts;
    for (int n = 0; n <= whole.size(); ++n)
        if (n % 29 == 0 || std::abs(n - firstEquals) < 30 || n >= sizeAt - 30)
            cuts.push_back(n);
    for (const int n : cuts)
    {
        SCOPED_TRACE("cut to " + std::to_string(n) + " of " + std::to_string(whole.size()));
        const QByteArray cut = whole.left(n);
        const Verdict expected =
            n <= firstEquals ? Verdict::Empty : (n < sizeEnd ? Verdict::Damaged : Verdict::Document);
        const Reader::Result result = Reader::Read(cut);
        ASSERT_STREQ(VerdictName(result.verdict), VerdictName(expected));
        // Before its size line the array itself is judged cut short.
        if (n > firstEquals && n < sizeAt)
        {
            ASSERT_STREQ(VerdictName(Reader::ReadArray(cut).verdict), VerdictName(Verdict::Damaged));
        }
    }
}

// The C library gives a block above its mapping threshold fresh pages, which the kernel clears on their
// first touch, and hands the top of its heap back beyond its trim threshold: every read of the longer
// value paid for its pages again while the shorter one's buffers came from the heap, and correct code
// read four times the quotes in seven to ten times as long. Held high while a growth is measured, the
// buffers of both sizes come from a heap the first reads grew. They are set back to their starting
// values after, but fixed from then on where the library adjusted them: no later measure in this
// process depends on that. The address sanitizer's allocator ignores them.
class HeapKeptForBothSizes
{
public:
    HeapKeptForBothSizes()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    }
    ~HeapKeptForBothSizes()
    {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
    HeapKeptForBothSizes(const HeapKeptForBothSizes&) = delete;
    HeapKeptForBothSizes& operator=(const HeapKeptForBothSizes&) = delete;
};

// A value of characters the writer escapes: the reader saves the document twice to check that it reads
// back as itself. An escape that moved the rest of the value every time spent the square of its length:
// 300,000 quotes (a settings file of 3.5 MB) held every start for five seconds, against one for as
// many letters. The reading of such a value grows with its length, that escape with its square. Held to
// two busy processors beside a build, four times the quotes took at most 4.95 times as long (5.76 under
// the address sanitizer) and that escape at least 14.3 (12.8); the bound sits between the two.
TEST(SettingsFileReaderCost, AValueOfQuotesReadsAsQuicklyAsOneOfLetters)
{
    const int length = kAddressSanitizer ? 25000 : 75000;
    const auto file = [](char c, int count)
    {
        return QByteArray::fromStdString(GeneratedInputs::SettingsFile(
            "<Veltrano><S><K Value='" + std::string(static_cast<size_t>(count), c) + "'/></S></Veltrano>"));
    };
    const QByteArray quotes = file('"', length);
    const QByteArray moreQuotes = file('"', 4 * length);
    for (const auto& [bytes, c, count] :
         {std::make_tuple(quotes, '"', length), std::make_tuple(moreQuotes, '"', 4 * length),
          std::make_tuple(file('x', 4 * length), 'x', 4 * length)})
    {
        const Reader::Result result = Reader::Read(bytes);
        ASSERT_EQ(result.verdict, Verdict::Document);
        EXPECT_EQ(
            result.document.documentElement().firstChildElement().firstChildElement().attribute("Value"),
            QString(count, QLatin1Char(c)));
    }

    // The shorter value is read four times a turn, so that both measures last about as long and a busy
    // machine's task switches fall on both alike.
    const HeapKeptForBothSizes heap;
    const CostRatio growth = LeastThreadSecondsInTurns(
        3, [&] { Reader::Read(quotes); }, [&] { Reader::Read(moreQuotes); }, 4);
    EXPECT_TRUE(growth.SecondWithin(11)) << "quotes at n and 4n: " << growth;
    RecordProperty("quotes_smaller_us", static_cast<int>(growth.first * 1e6));
    RecordProperty("quotes_larger_us", static_cast<int>(growth.second * 1e6));
}

TEST(SettingsFileReader, AStoredDocumentIsTakenWithItsRootAndNothingElse)
{
    const struct
    {
        const char* name;
        QByteArray document;
        Verdict verdict;
    } cases[] = {
        {"our root", "<Veltrano>\n <A>\n  <B Value=\"1\"/>\n </A>\n</Veltrano>\n", Verdict::Document},
        {"declaration and comment", "<?xml version=\"1.0\"?>\n<!-- c -->\n<Veltrano a=\"&amp;\"/>",
         Verdict::Document},
        // No settings document has a document type, whose entities could build any depth.
        {"declaration, comment, entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE Veltrano [<!ENTITY e \"x\">]>\n<!-- c -->\n<Veltrano "
         "a=\"&e;\"/>",
         Verdict::Damaged},
        {"an encoding that hides its markup", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Veltrano/>",
         Verdict::Damaged},
        {"another root", "<veltrano/>", Verdict::Damaged},
        {"truncated", "<Veltrano><A>", Verdict::Damaged},
        {"two roots", "<Veltrano/><Veltrano/>", Verdict::Damaged},
        // Saved, the instruction gets a line break after it, which the text takes in at the next load.
        {"an instruction before text", "<Veltrano><?pi x?>text<A/></Veltrano>", Verdict::Damaged},
        {"an instruction before an element", "<Veltrano>\n <?pi x?>\n <A/>\n</Veltrano>\n",
         Verdict::Document},
        {"text after a comment", "<Veltrano><!-- c -->text<A/></Veltrano>", Verdict::Document},
        // Saved as references, which read back; as they are, the parser would take them for the end of
        // its input.
        {"U+FFFF and U+FFFE by reference",
         "<Veltrano a=\"&#xFFFF;\"><A><B Value=\"x&#xFFFE;&#x10FFFF;\"/></A>&#xFFFF;</Veltrano>",
         Verdict::Document},
        {"an element below a key", "<Veltrano><A><B Value=\"1\"><C/></B></A></Veltrano>", Verdict::Damaged},
        {"50,000 nested elements",
         "<Veltrano>" + QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000) +
             "</Veltrano>",
         Verdict::Damaged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QByteArray text = "[configuration_xml]\n";
        for (int i = 0; i < c.document.size(); ++i)
            text += QByteArray::number(i + 1) +
                    "\\b=" + QByteArray::number(static_cast<signed char>(c.document[i])) + "\n";
        text += "size=" + QByteArray::number(c.document.size()) + "\n";
        const Reader::Result result = Reader::Read(text);
        EXPECT_EQ(result.verdict, c.verdict);
        if (c.verdict != Verdict::Document)
            continue;
        QDomDocument expected;
        ASSERT_TRUE(expected.setContent(c.document, false));
        EXPECT_EQ(result.document.toByteArray(1), expected.toByteArray(1));
    }
}
}  // namespace

namespace
{
// Lines whose value QSettings would decode from QDataStream form are cut wherever they stand; every
// other line, and every byte of the kept lines, stays as it was.
TEST(SettingsFileReaderSafety, ValuesInDataStreamFormAreCutAndEverythingElseKept)
{
    const struct
    {
        const char* file;
        const char* kept;
        int dropped;
    } cases[] = {
        {"[Global]\nLanguage=ru\n", "[Global]\nLanguage=ru\n", 0},
        {"[Global]\nHuge=@Variant(\\0\\0\\0\\v2\\0\\0\\0<)\nLanguage=ru\n", "[Global]\n\nLanguage=ru\n", 1},
        // Before any header, in a section of its own and in the document's array.
        {"Top=@DateTime(\\0\\0)\n[A]\nx=1\n", "\n[A]\nx=1\n", 1},
        {"[configuration_xml]\n1\\b=60\nsize=1\nz=@Variant(\\0\\0\\0\\x7f)\n",
         "[configuration_xml]\n1\\b=60\nsize=1\n\n", 1},
        // An item of a list decodes the same way; the escaped "@@" and the text forms are plain values.
        {"[A]\nList=a, @Variant(\\0), b\nPlain=@@Variant(x)\nPos=@Point(1 2)\nBytes=@ByteArray(abc)\n",
         "[A]\n\nPlain=@@Variant(x)\nPos=@Point(1 2)\nBytes=@ByteArray(abc)\n", 1},
        // Quotes do not keep QSettings from decoding the value.
        {"[A]\nq=\"@Variant(\\0)\"\nr=\"text\"\n", "[A]\n\nr=\"text\"\n", 1},
        // A comment after the value stays; a line without '=' is not a setting.
        {"[A]\nv=@Variant(\\0) ; note\nno equals\n", "[A]\n; note\nno equals\n", 1},
        {"\xEF\xBB\xBF[A]\nv=@Variant(\\0)\n", "\xEF\xBB\xBF[A]\n\n", 1},
        // An escape that gives the '@'.
        {"[A]\nh=\\x40Variant(\\0)\no=\\100DateTime(\\0)\nx=1\n", "[A]\n\n\nx=1\n", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        int dropped = -1;
        const QByteArray kept = Reader::WithoutUnsafeValues(QByteArray(c.file), &dropped);
        EXPECT_EQ(kept, QByteArray(c.kept));
        EXPECT_EQ(dropped, c.dropped);
    }
}

// What is kept, QSettings opens without decoding anything from QDataStream form; the fuzz corpus
// holds the values that end a process inside it.
TEST(SettingsFileReaderSafety, TheCorpusWithoutUnsafeValuesOpensInQSettings)
{
    CTempDir dir;
    for (const auto& [name, bytes] : CorpusFiles())
    {
        SCOPED_TRACE(name.toStdString());
        int dropped = 0;
        const QByteArray kept = Reader::WithoutUnsafeValues(bytes, &dropped);
        EXPECT_FALSE(kept.contains("@Variant(")) << kept.constData();
        const QString path = QString::fromStdString(dir.File(name.toStdString()));
        WriteBytes(path, kept);
        QSettings settings(path, QSettings::IniFormat);
        settings.allKeys();
        EXPECT_EQ(Reader::WithoutUnsafeValues(kept, &dropped), kept) << "nothing left to cut";
        EXPECT_EQ(dropped, 0);
    }
}

// Without the array, every layout of it the reader knows (its section, repeated or under another
// spelling, sections below it, its keys in other sections) is gone and the array reads as empty;
// every other line stays byte for byte, so the plain keys read as they did.
TEST(SettingsFileReaderSafety, WithoutTheArrayItReadsEmptyAndEveryOtherLineIsKept)
{
    const struct
    {
        const char* file;
        const char* kept;
    } cases[] = {
        {"[Parameters]\nDefaultCode=1\n[configuration_xml]\n1\\b=60\nsize=1\n[Global]\nLanguage=ru\n",
         "[Parameters]\nDefaultCode=1\n\n\n\n[Global]\nLanguage=ru\n"},
        // Twice, with a plain section between, and a comment and a line without '=' inside it.
        {"[configuration_xml]\nsize=2 ; n\n[A]\nx=1\n[configuration_xml]\n1\\b=60\nnote\n",
         "\n; n\n[A]\nx=1\n\n\nnote\n"},
        // Other spellings: another case, a section below it, its keys under [General]; a key that only
        // starts alike, or lies below another section, is plain.
        {"[Configuration_XML]\nsize=1\n[configuration_xml%2Fsub]\na=1\n[General]\nconfiguration_xml\\size=1\n"
         "[A]\n..\\..\\x=1\nconfiguration_xml_old=2\n",
         "\n\n\n\n[General]\n\n[A]\n..\\..\\x=1\nconfiguration_xml_old=2\n"},
        {"[configuration_xml]\n1\\b=60\n[A]\nconfiguration_xml\\1\\b=60\nx=1\n",
         "\n\n[A]\nconfiguration_xml\\1\\b=60\nx=1\n"},
        {"\xEF\xBB\xBF[configuration_xml]\nsize=1\n[A]\nx=1\n", "\xEF\xBB\xBF\n\n[A]\nx=1\n"},
        {"[A]\nx=1\n", "[A]\nx=1\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const QByteArray kept = Reader::WithoutArray(QByteArray(c.file));
        EXPECT_EQ(kept, QByteArray(c.kept));
        EXPECT_STREQ(VerdictName(Reader::ReadArray(kept).verdict), VerdictName(Verdict::Empty));
    }
}
}  // namespace
