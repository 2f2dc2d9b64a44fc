#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QTextCodec>

#include "xmlchildcount.h"
#include "xmlnesting.h"

namespace
{
QByteArray Encoded(const char* codec, const QByteArray& text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(QString::fromUtf8(text));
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
        EXPECT_TRUE(XmlChildCount::MoreThan(c.text, built - 1));
        EXPECT_FALSE(XmlChildCount::MoreThan(c.text, built));
        EXPECT_TRUE(XmlChildCount::MoreThan(c.text, 100));
    }
}
