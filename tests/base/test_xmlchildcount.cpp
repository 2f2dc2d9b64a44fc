#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QTextCodec>

#include <limits>
#include <vector>

#include "xmlchildcount.h"
#include "xmlnesting.h"

namespace
{
QByteArray Encoded(const char* codec, const QByteArray& text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(QString::fromUtf8(text));
}

// Every node the DOM parser builds of the text, each attribute included; -1 when it takes no text.
int DomNodes(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return -1;
    int nodes = 0;
    std::vector<QDomNode> open = {document};
    while (!open.empty())
    {
        const QDomNode node = open.back();
        open.pop_back();
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        {
            nodes += 1 + child.attributes().length();
            open.push_back(child);
        }
    }
    return nodes;
}

// The child elements of the document element that the DOM parser builds; -1 when it takes no text.
int DomChildren(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return -1;
    int children = 0;
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        ++children;
    return children;
}
}  // namespace

// The count made before the DOM parser runs finds every child element the parser would build, whatever
// comes first: a text the parser takes must never pass the count with more children than the limit,
// and one of as many children as the limit always passes.
TEST(XmlChildCount, CountsTheChildrenTheParserBuildsWhateverComesFirst)
{
    const QByteArray children = QByteArray("<b/>").repeated(101);
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"children only", "<r>" + children + "</r>"},
        {"comments, instructions, character data and text around them",
         "<?xml version=\"1.0\"?><!-- <x/> --><r>text<!-- <y/> --><?pi <z/>?><![CDATA[<w/>]]>" + children +
             " <c>t<d/><e/></c>\n</r>"},
        {"prefixes nobody declared", "<r><p:a q:x=\"1\"/>" + children + "</r>"},
        {"'>' and '/>' in values", "<r><a x=\"/>\" y='>'/>" + children + "</r>"},
        {"UTF-16LE with its mark", Encoded("UTF-16LE", "\xEF\xBB\xBF<r>" + children + "</r>")},
        {"ISO-8859-1 declared",
         "<?xml version='1.0' encoding='ISO-8859-1'?><r><a x='\xE4'/>" + children + "</r>"},
        // Texts the parser takes and a reader that does not recurse stops in.
        {"a character reference to a control character first", "<r><a x=\"&#1;\"/>" + children + "</r>"},
        {"a control character first", "<r><a x=\"\x01\"/>" + children + "</r>"},
        {"an attribute twice first", "<r><a x=\"1\" x=\"2\"/>" + children + "</r>"},
        {"an undefined entity first", "<r><a x=\"&u;\"/>" + children + "</r>"},
        {"an encoding declared where the parser does not apply it",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"" + QByteArray(1100, ' ') + "?><r>" + children + "</r>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(XmlNesting::WithinDepth(c.text, 3));
        const int built = DomChildren(c.text);
        ASSERT_GT(built, 100);
        // Room for every node beside them: the children alone are counted here.
        const int roomy = 4;
        EXPECT_TRUE(XmlChildCount::MoreThan(c.text, built - 1, roomy));
        EXPECT_FALSE(XmlChildCount::MoreThan(c.text, built, roomy));
        EXPECT_TRUE(XmlChildCount::MoreThan(c.text, 100, roomy));
    }
}

// The count before the DOM parser runs finds every node the parser would build, of every kind the
// parser builds, wherever it stands and whatever comes first: a text of a few bytes a node must never
// pass with more nodes than the bound. A text of elements, attributes and blanks alone, as the program
// writes its files, counts exactly what the parser builds.
TEST(XmlChildCount, CountsEveryNodeTheParserBuildsWhateverKind)
{
    const int many = 2000;
    QByteArray attributes;
    for (int i = 0; i < 200; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    const QByteArray mixed = "&e;x<!---->y<?p?><![CDATA[]]>&amp;&#60;z&f; \t\r\n<b/>";
    const struct
    {
        const char* what;
        QByteArray text;
        bool exact;
    } cases[] = {
        {"references to undeclared entities between letters",
         "<r><a/>" + QByteArray("&e;x").repeated(many) + "</r>", false},
        {"references side by side and between blanks",
         "<r><a/>" + QByteArray("&e;&f; &g;\n").repeated(many) + "</r>", false},
        {"comments", "<r><a/>" + QByteArray("<!---->").repeated(many) + "</r>", false},
        {"processing instructions", "<r><a/>" + QByteArray("<?p?>").repeated(many) + "</r>", false},
        {"CDATA sections", "<r><a/>" + QByteArray("<![CDATA[]]>").repeated(many) + "</r>", false},
        {"text between elements", "<r>" + QByteArray("<a/>x").repeated(many) + "</r>", false},
        {"comments after the document element", "<r/>" + QByteArray("<!--c-->").repeated(many), false},
        {"every kind, behind a first child that stops a stricter reader",
         "<r><a x=\"&#1;\"/>" + mixed.repeated(many / 4) + "</r>", false},
        {"every kind in UTF-16", Encoded("UTF-16LE", "\xEF\xBB\xBF<r>" + mixed.repeated(many / 4) + "</r>"),
         false},
        {"every kind behind a declared ISO-8859-1",
         "<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xE4'>" + mixed.repeated(many / 4) + "</r>",
         false},
        {"elements of many attributes", "<r>" + ("<a" + attributes + "/>").repeated(20) + "</r>", true},
        {"elements, attributes and blanks, as the program writes them",
         "<r>\n" + QByteArray(" <a x=\"1\" y=\"&lt;&#xffff;\"/>\n").repeated(many) + "</r>\n", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(XmlNesting::WithinDepth(c.text, 3));
        const int built = DomNodes(c.text);
        ASSERT_GT(built, many);
        const qint64 counted = XmlNesting::Nodes(c.text, std::numeric_limits<int>::max());
        EXPECT_GE(counted, built);
        if (c.exact)
        {
            EXPECT_EQ(counted, built);
        }
        EXPECT_GT(XmlNesting::Nodes(c.text, built - 1), built - 1);
        // Records of one node each, as many as leave the nodes built just over the bound, or (counted
        // exactly) just within it; never fewer than the children.
        const int records = built - XmlChildCount::kNodesAroundRecords;
        ASSERT_GE(records - 1, DomChildren(c.text));
        EXPECT_TRUE(XmlChildCount::MoreThan(c.text, records - 1, 1));
        if (c.exact)
        {
            EXPECT_FALSE(XmlChildCount::MoreThan(c.text, records, 1));
        }
    }
}
