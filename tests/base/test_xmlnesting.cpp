#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QTextCodec>

#include <algorithm>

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
        {"entities that hold no element",
         "<!DOCTYPE r [<!ENTITY e \"x\"><!ENTITY f \"&e;&e;\">]><r a=\"&e;\"/>", 1},
        // Each use of the chain adds an element inside the one before; each '<' of the values counts.
        {"entities that hold elements",
         "<!DOCTYPE r [<!ENTITY e \"<x/>\"><!ENTITY f \"<y>&e;</y>\">]><r>&f;</r>", 4},
        {"a character reference that becomes markup", "<!DOCTYPE r [<!ENTITY e \"&#60;x/>\">]><r>&e;</r>", 2},
        {"a comment and an instruction in the subset",
         "<!DOCTYPE r [<!-- \"<a> --><?pi '?><!ENTITY e 'x'>]><r/>", 1},
        {"a public identifier", "<!DOCTYPE r PUBLIC \"-//x//[<y>\" \"x.dtd\"><r/>", 1},
        {"UTF-16LE with its mark", Encoded("UTF-16LE", "\xEF\xBB\xBF<r><i a=\"\xE4\xB8\xBC\"/></r>"), 2},
        {"UTF-16BE with its mark", Encoded("UTF-16BE", "\xEF\xBB\xBF<r><i/></r>"), 2},
        {"UTF-16LE without a mark", Encoded("UTF-16LE", "<r><i/><i/></r>"), 2},
        {"UTF-32BE without a mark", Encoded("UTF-32BE", "<r><i><j/></i></r>"), 3},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r><i a=\"\xD0\xAF\"/></r>", 2},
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
        "<!DOCTYPE r [<!ENTITY e \"<x><y/></x>\"><!ENTITY f \"<z>&e;</z>\">]><r><a>&f;</a></r>",
        "<!DOCTYPE r [<!ENTITY e \"&#60;x>&#60;y/>&#60;/x>\">]><r>&e;</r>",
        "<r><![CDATA[</a>]]><a><!-- </a> --><b/></a></r>",
        Encoded("UTF-16LE", "\xEF\xBB\xBF<r><a><b/></a></r>"),
        Nested(200),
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
