#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>

#include "costratio.h"
#include "xmlnesting.h"

namespace
{
QByteArray Nested(int levels, bool closed = true)
{
    QByteArray text = QByteArray("<a>").repeated(levels);
    if (closed)
        text += QByteArray("</a>").repeated(levels);
    return text;
}

QByteArray Encoded(const char* codec, const QByteArray& text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(QString::fromUtf8(text));
}

// The deepest element the DOM parser builds, by a walk that needs no recursion.
int DomDepth(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return -1;
    int deepest = 0;
    int depth = 0;
    QDomNode node = document.documentElement();
    while (!node.isNull())
    {
        if (node.isElement())
            deepest = std::max(deepest, depth + 1);
        if (!node.firstChild().isNull())
        {
            node = node.firstChild();
            ++depth;
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
        {
            node = node.parentNode();
            --depth;
            if (node == document)
                node = QDomNode();
        }
        if (!node.isNull())
            node = node.nextSibling();
    }
    return deepest;
}
}  // namespace

TEST(XmlNesting, CountsTheLevelsOfElementsAndOfNothingElse)
{
    const struct
    {
        const char* what;
        QByteArray text;
        int depth;  // the smallest limit the text passes
    } cases[] = {
        {"no element", "", 0},
        {"a root", "<Templates/>", 1},
        {"root and items", "<Templates>\n <Item StartFreq=\"1\" EndFreq=\"2\"/>\n <Item/>\n</Templates>", 2},
        {"a declaration and a comment first", "<?xml version=\"1.0\"?><!-- <a><b><c> --><r><i/></r>", 2},
        {"markup in a comment", "<r><!-- <a><b><c> --></r>", 1},
        {"markup in character data", "<r><![CDATA[<a><b><c>]]></r>", 1},
        {"markup in an instruction", "<r><?pi <a><b><c> ?></r>", 1},
        {"'>' and '/>' in attribute values", "<r a=\"/>\" b='>'><i c=\"x>\"/></r>", 2},
        {"siblings after a closed element", "<r><a><b/></a><a><b/></a></r>", 3},
        {"an unclosed text", Nested(5, false), 5},
        {"stray end tags close nothing below the root", "</a></a><r><i/></r>", 2},
        {"a character reference is text", "<r>&#60;a>&#60;a>&#60;a></r>", 1},
        {"UTF-16LE with its mark", Encoded("UTF-16LE", "\xEF\xBB\xBF<r><i a=\"\xE4\xB8\xBC\"/></r>"), 2},
        {"UTF-16BE with its mark", Encoded("UTF-16BE", "\xEF\xBB\xBF<r><i/></r>"), 2},
        {"UTF-16LE without a mark", Encoded("UTF-16LE", "<r><i/><i/></r>"), 2},
        {"UTF-32BE without a mark", Encoded("UTF-32BE", "<r><i><j/></i></r>"), 3},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r><i a=\"\xD0\xAF\"/></r>", 2},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><i a=\"\xD0\xAF\"/></r>", 2},
        {"ISO-8859-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><r><i a=\"\xE4\xFF\"/></r>", 2},
        {"UTF-16 declared, with its mark",
         Encoded("UTF-16LE", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><i><j/></i></r>"), 3},
        {"UTF-32 declared, with its mark",
         Encoded("UTF-32BE", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-32\"?><r><i/></r>"), 2},
        {"100,000 levels", Nested(100000), 100000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(XmlNesting::WithinDepth(c.text, c.depth));
        EXPECT_TRUE(XmlNesting::WithinDepth(c.text, c.depth + 1));
        if (c.depth > 0)
        {
            EXPECT_FALSE(XmlNesting::WithinDepth(c.text, c.depth - 1));
        }
    }
}

TEST(XmlNesting, NeverCountsLessThanTheParserBuilds)
{
    // Well-formed texts the parser takes, each checked against the depth of the tree it builds.
    const QByteArray texts[] = {
        "<r><a><b><c/></b></a><d/></r>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><a x='>' y=\"/>\"><b/></a></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a x='\xE4'><b/></a></r>",
        "<r><![CDATA[</a>]]><a><!-- </a> --><b/></a></r>",
        Encoded("UTF-16LE", "\xEF\xBB\xBF<r><a><b/></a></r>"),
        Nested(200),
        // The parser looks for the declaration in its first read of the text only: past that, the
        // encoding it names is not applied.
        "<?xml version=\"1.0\" encoding=\"UTF-16\"" + QByteArray(1100, ' ') + "?>" + Nested(200),
        "<?xml version=\"1.0\" encoding=\"UTF-32\"" + QByteArray(5000, ' ') + "?>" + Nested(200),
    };
    for (const QByteArray& text : texts)
    {
        SCOPED_TRACE(text.left(80).toStdString());
        const int built = DomDepth(text);
        ASSERT_GT(built, 0);
        EXPECT_TRUE(XmlNesting::WithinDepth(text, built + 100));
        EXPECT_FALSE(XmlNesting::WithinDepth(text, built - 1));
    }
}

// None of the program's formats uses a document type declaration, whose entities make elements the
// markup does not show, nor an encoding beyond the four the program's files come in, which can write the
// markup as other letters: such a text is refused whatever the limit, even when its parse would be
// shallow.
TEST(XmlNesting, RefusesDeclarationsAndEncodingsNoFileOfTheProgramHolds)
{
    const QByteArray utf7Nested = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-r+AD4-" +
                                  QByteArray("+ADw-a+AD4-").repeated(50) +
                                  QByteArray("+ADw-/a+AD4-").repeated(50) + "+ADw-/r+AD4-";
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"a declaration without entities", "<!DOCTYPE r><r/>"},
        {"entities that hold no element",
         "<!DOCTYPE r [<!ENTITY e \"x\"><!ENTITY f \"&e;&e;\">]><r a=\"&e;\"/>"},
        {"entities that hold elements",
         "<!DOCTYPE r [<!ENTITY e \"<x/>\"><!ENTITY f \"<y>&e;</y>\">]><r>&f;</r>"},
        {"an entity opening an element at each use", "<!DOCTYPE r [<!ENTITY e \"<a>\">]><r>" +
                                                         QByteArray("&e;").repeated(50) +
                                                         QByteArray("</a>").repeated(50) + "</r>"},
        {"a character reference that becomes markup", "<!DOCTYPE r [<!ENTITY e \"&#60;a>\">]><r>" +
                                                          QByteArray("&e;").repeated(50) +
                                                          QByteArray("</a>").repeated(50) + "</r>"},
        {"a comment and an instruction in the subset",
         "<!DOCTYPE r [<!-- \"<a> --><?pi '?><!ENTITY e 'x'>]><r/>"},
        {"a public identifier", "<!DOCTYPE r PUBLIC \"-//x//[<y>\" \"x.dtd\"><r/>"},
        {"a declaration after a comment", "<!-- x --><!DOCTYPE r><r/>"},
        {"UTF-7 writing its markup as letters", utf7Nested},
        {"UTF-7 with plain markup", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r/>"},
        {"a single-byte code page", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><r/>"},
        {"an East Asian encoding", "<?xml version='1.0' encoding='Shift_JIS'?><r/>"},
        {"a name no codec knows", "<?xml version=\"1.0\" encoding=\"x-none\"?><r/>"},
        {"UTF-7 in UTF-16",
         Encoded("UTF-16LE", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-7\"?><r/>")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(XmlNesting::WithinDepth(c.text, 1000000));
    }
    // The same document without the declaration is an ordinary text.
    EXPECT_TRUE(XmlNesting::WithinDepth(QByteArray("<r/>"), 1));
}

// The parser reads a text in the encoding it declares; the count reads what the parser reads.
TEST(XmlNesting, CountsTheTextTheParserReads)
{
    // In ISO-8859-1 the two bytes "\xC3\xBC" are two letters, in UTF-8 one: either way no markup, and
    // the count agrees with the tree the parser builds.
    const QByteArray latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a b=\"\xC3\xBC\"><c/></a></r>";
    EXPECT_EQ(DomDepth(latin1), 3);
    EXPECT_TRUE(XmlNesting::WithinDepth(latin1, 3));
    EXPECT_FALSE(XmlNesting::WithinDepth(latin1, 2));
    // A text handed over as characters already is counted as it is.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><a/></r>");
    EXPECT_TRUE(XmlNesting::WithinDepth(text, 2));
    EXPECT_FALSE(XmlNesting::WithinDepth(text, 1));
    EXPECT_FALSE(XmlNesting::WithinDepth(QStringLiteral("<!DOCTYPE r><r/>"), 5));
}

namespace
{
// `count` attributes, each named apart.
QByteArray Attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return text;
}
}  // namespace

// The check says what it found, so that a reader can name it; the first finding in the text decides.
TEST(XmlNesting, NamesWhatRefusedTheText)
{
    using XmlNesting::Finding;
    const int most = XmlNesting::kMaxAttributes;
    const struct
    {
        const char* what;
        QByteArray text;
        Finding finding;
    } cases[] = {
        {"a plain document", "<r><i a=\"1\" b='2'/></r>", Finding::None},
        {"a document type", "<!DOCTYPE r><r/>", Finding::DocumentType},
        {"entities that multiply",
         "<!DOCTYPE r [<!ENTITY a \"abcdefghij\"><!ENTITY b \"&a;&a;&a;\">]><r><i c=\"&b;&b;\"/></r>",
         Finding::DocumentType},
        {"an entity declared alone", "<r/><!ENTITY e \"x\">", Finding::DocumentType},
        {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r/>", Finding::UnknownEncoding},
        {"too deep", "<r><i><j/></i></r>", Finding::TooDeep},
        {"as many attributes as an element may carry", "<r><i" + Attributes(most) + "/></r>", Finding::None},
        {"one more", "<r><i" + Attributes(most + 1) + "/></r>", Finding::TooManyAttributes},
        {"one more on the root, left open", "<r" + Attributes(most + 1) + ">", Finding::TooManyAttributes},
        {"one more written apart", "<r><i" + Attributes(most + 1).replace("=", " = ") + "/></r>",
         Finding::TooManyAttributes},
        // Only an '=' outside a value marks an attribute.
        {"'=' inside values", "<r><i a=\"" + QByteArray("=").repeated(1000) + "\" b='==='/></r>",
         Finding::None},
        {"'=' in comments, data and instructions",
         "<r><!-- " + QByteArray("a=1 ").repeated(1000) + "--><![CDATA[" + QByteArray("a=1 ").repeated(1000) +
             "]]><?pi " + QByteArray("a=1 ").repeated(1000) + "?>" + QByteArray("a=1 ").repeated(1000) +
             "</r>",
         Finding::None},
        {"many elements of many attributes", "<r>" + ("<i" + Attributes(most) + "/>").repeated(50) + "</r>",
         Finding::None},
        {"many attributes in UTF-16",
         Encoded("UTF-16LE", "\xEF\xBB\xBF<r><i" + Attributes(most + 1) + "/></r>"),
         Finding::TooManyAttributes},
        {"many attributes behind a declaration the parser does not apply",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"" + QByteArray(1100, ' ') + "?><r><i" +
             Attributes(most + 1) + "/></r>",
         Finding::TooManyAttributes},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlNesting::Check(c.text, 2), c.finding);
        EXPECT_EQ(XmlNesting::WithinDepth(c.text, 2), c.finding == Finding::None);
    }
    // The markup alone, at any depth: the declarations, encodings and attributes all the same.
    EXPECT_EQ(XmlNesting::CheckMarkup(Nested(100000)), Finding::None);
    EXPECT_EQ(XmlNesting::CheckMarkup("<!DOCTYPE r><r/>"), Finding::DocumentType);
    EXPECT_EQ(XmlNesting::CheckMarkup("<?xml version=\"1.0\" encoding=\"UTF-7\"?><r/>"),
              Finding::UnknownEncoding);
    EXPECT_EQ(XmlNesting::CheckMarkup("<r><i" + Attributes(most + 1) + "/></r>"), Finding::TooManyAttributes);
    EXPECT_EQ(XmlNesting::Check(QString::fromLatin1("<r" + Attributes(most + 1) + "/>"), 1),
              Finding::TooManyAttributes);

    EXPECT_EQ(XmlNesting::Describe(Finding::DocumentType), QStringLiteral("document type declaration"));
    EXPECT_EQ(XmlNesting::Describe(Finding::UnknownEncoding), QStringLiteral("unknown encoding"));
    EXPECT_EQ(XmlNesting::Describe(Finding::TooDeep), QStringLiteral("nesting too deep"));
    EXPECT_EQ(XmlNesting::Describe(Finding::TooManyAttributes), QStringLiteral("too many attributes"));
    EXPECT_TRUE(XmlNesting::Describe(Finding::None).isEmpty());
}

// A parser compares each attribute of an element with every earlier one: 80,000 attributes held a
// reader for a quarter of a minute. The check refuses them in time proportional to the text, or less
// where it stops at the first attribute past the bound: four times the attributes take no more than
// about four times as long, where a comparison of each with every earlier one took sixteen; the bound
// sits between the two.
TEST(XmlNesting, RefusesAnElementOfTensOfThousandsOfAttributesQuickly)
{
    const auto element = [](int attributes)
    { return "<Templates><Item" + Attributes(attributes) + "/></Templates>"; };
    const QByteArray text = element(20000);
    const QByteArray moreText = element(80000);
    ASSERT_GT(moreText.size(), 1000000);
    const auto check = [](const QByteArray& bytes)
    {
        EXPECT_EQ(XmlNesting::Check(bytes, 2), XmlNesting::Finding::TooManyAttributes);
        EXPECT_EQ(XmlNesting::Check(QString::fromLatin1(bytes), 2), XmlNesting::Finding::TooManyAttributes);
        EXPECT_EQ(XmlNesting::CheckMarkup(bytes), XmlNesting::Finding::TooManyAttributes);
    };
    const CostRatio growth = LeastThreadSecondsInTurns(
        3, [&] { check(text); }, [&] { check(moreText); });
    EXPECT_TRUE(growth.SecondWithin(8)) << "20,000 and 80,000 attributes: " << growth;
    RecordProperty("n_us", static_cast<int>(growth.first * 1e6));
    RecordProperty("4n_us", static_cast<int>(growth.second * 1e6));
}

// The markup scan alone to a depth, for a reader that does not recurse but keeps each open level: it
// counts as the whole check does, and stops at the first level too deep, however many follow.
TEST(XmlNesting, ChecksTheMarkupAloneToADepth)
{
    using XmlNesting::Finding;
    const struct
    {
        const char* what;
        QByteArray text;
        int depth;  // the smallest limit the text passes
    } cases[] = {
        {"a root", "<r/>", 1},
        {"root and items", "<r><i a=\"1\"/><i/></r>", 2},
        {"markup in comments, data and instructions",
         "<r><!-- <a><b> --><![CDATA[<a><b>]]><?pi <a><b> ?></r>", 1},
        {"an unclosed text", Nested(5, false), 5},
        {"UTF-16LE with its mark", Encoded("UTF-16LE", "\xEF\xBB\xBF<r><i><j/></i></r>"), 3},
        {"nesting behind a declaration the parser does not apply",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"" + QByteArray(1100, ' ') + "?>" + Nested(9), 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlNesting::CheckMarkup(c.text, c.depth), Finding::None);
        EXPECT_EQ(XmlNesting::CheckMarkup(c.text, c.depth - 1), Finding::TooDeep);
        EXPECT_EQ(XmlNesting::CheckMarkup(c.text), Finding::None);
    }
    // What refuses a text at any depth still does.
    EXPECT_EQ(XmlNesting::CheckMarkup("<!DOCTYPE r><r/>", 8), Finding::DocumentType);
    EXPECT_EQ(XmlNesting::CheckMarkup("<r><i" + Attributes(XmlNesting::kMaxAttributes + 1) + "/></r>", 8),
              Finding::TooManyAttributes);
}

namespace
{
// `ascii` in the encoding named, without a byte order mark.
QByteArray Unmarked(QTextCodec* codec, const QByteArray& ascii)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QString::fromLatin1(ascii);
    return codec->fromUnicode(text.constData(), text.size(), &state);
}

// `body` behind a declaration in single bytes that names `encoding`, a comment opened in each of the
// two encodings between them: read whole in either, the text holds nothing past the declaration. The
// body starts at the character of the named reading that follows the declaration in the first.
QByteArray SwitchedMidway(const char* encoding, const QByteArray& body)
{
    QTextCodec* codec = QTextCodec::codecForName(encoding);
    const int width = Unmarked(codec, "<").size();
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>";
    QByteArray text = declaration + "<!--";
    while (text.size() % width != 0)
        text += ' ';
    text += Unmarked(codec, "<!--");
    while (codec->toUnicode(text).size() < declaration.size())
        text += Unmarked(codec, " ");
    EXPECT_EQ(codec->toUnicode(text).size(), declaration.size());
    return text + Unmarked(codec, body);
}

struct StreamReading
{
    int depth = 0;
    int attributes = 0;  // the most of one element
};

// What a stream reader handed the bytes opens, as the archive's reader reads them.
StreamReading StreamRead(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    StreamReading reading;
    int depth = 0;
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
        {
            reading.depth = std::max(reading.depth, ++depth);
            reading.attributes = std::max(reading.attributes, static_cast<int>(reader.attributes().size()));
        }
        else if (token == QXmlStreamReader::EndElement)
        {
            --depth;
        }
    }
    return reading;
}
}  // namespace

// A stream reader handed the bytes reads the declaration in the encoding they begin in, then decodes
// the whole text again in the encoding it names and reads on from the character it had reached: what
// it reads is neither reading whole, and the markup check judges it too.
TEST(XmlNesting, ChecksTheMarkupAsAStreamReaderThatSwitchesEncodingReadsIt)
{
    using XmlNesting::Finding;
    const int most = XmlNesting::kMaxAttributes;
    for (const char* encoding : {"UTF-16", "UTF-32"})
    {
        SCOPED_TRACE(encoding);
        const QByteArray deep = SwitchedMidway(encoding, "<r>" + Nested(50) + "</r>");
        ASSERT_EQ(StreamRead(deep).depth, 51);
        EXPECT_EQ(XmlNesting::CheckMarkup(deep, 8), Finding::TooDeep);
        const QByteArray wide = SwitchedMidway(encoding, "<r><i" + Attributes(most + 1) + "/></r>");
        ASSERT_EQ(StreamRead(wide).attributes, most + 1);
        EXPECT_EQ(XmlNesting::CheckMarkup(wide), Finding::TooManyAttributes);
        // Within the bounds, the same shape passes.
        const QByteArray shallow = SwitchedMidway(encoding, "<r><i" + Attributes(most) + "/></r>");
        ASSERT_EQ(StreamRead(shallow).depth, 2);
        EXPECT_EQ(XmlNesting::CheckMarkup(shallow, 2), Finding::None);
    }
}
