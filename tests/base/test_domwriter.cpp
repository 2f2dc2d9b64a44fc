/*
 * Checks that DomWriter gives the same text and bytes as Qt's own writer for the same
 * QDomDocument. The documents come from four sources: a table of hand-made cases, a sweep of every
 * UTF-16 unit, thousands of documents built from seeds, and the stored and generated inputs of
 * five fuzz corpora. Each document goes through ExpectWrittenAsQDomWritesIt, which runs both
 * writers at five indents and reports the first span where they differ. U+FFFE and U+FFFF are
 * turned into references on both sides before the texts are compared. Corpus inputs first pass
 * through Skipped, which parses each one into the caller's document and turns away those that
 * would stall Qt's parser or writer.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "domwriter.h"
#include "generatedinputs.h"
#include "sanitizerbuild.h"
#include "settingsfilereader.h"
#include "xmlnesting.h"

// The one-pass writer against Qt's own, on every kind of node and text a document can hold, on every
// stored file of the XML readers' fuzz corpora and on the generated ones: the same characters, the same
// bytes, at every indent.

namespace
{
// Where two texts first differ, and what each holds there as UTF-16 units (lone surrogates included);
// empty when they are the same.
std::u16string FirstDifference(const QString& written, const QString& expected)
{
    // Equal texts give the empty string, which is what every caller's EXPECT_EQ against u""
    // expects.
    if (written == expected)
        return {};
    // The scan stops at the first unit that differs, or at the shorter length when one text starts
    // the other; "abc" against "abd" stops at 2, and "ab" against "abc" stops at 2 as well.
    int at = 0;
    while (at < written.size() && at < expected.size() && written.at(at) == expected.at(at))
        ++at;
    // Each side is shown from 40 units before the difference, 120 units long; a difference at 10
    // starts the window at 0, because std::max keeps it from going negative.
    const auto around = [at](const QString& text)
    {
        const int from = std::max(0, at - 40);
        const QString part = text.mid(from, 120);
        // The units are copied as they are, with no conversion, so a lone surrogate on either side
        // stays visible in the failure message.
        return std::u16string(reinterpret_cast<const char16_t*>(part.utf16()),
                              static_cast<size_t>(part.size()));
    };
    // Both lengths are given because a difference at the end of one text shows up as an offset
    // equal to the shorter length; for example "at 5 of 12/13: ".
    const std::string head = "at " + std::to_string(at) + " of " + std::to_string(written.size()) + "/" +
                             std::to_string(expected.size()) + ": ";
    // The ASCII head is widened one char at a time into UTF-16, then the written window and Qt's
    // window are joined by a marker.
    return std::u16string(head.begin(), head.end()) + around(written) + u" | Qt: " + around(expected);
}

// The two characters Qt's parser takes for the end of its input, which this writer writes as
// references where Qt writes them as they are: both writers' texts with every one of them as the
// reference, so that the two compare equal for these characters and for nothing else.
const QString kEnd1 = QString(QChar(0xFFFE));
const QString kEnd2 = QString(QChar(0xFFFF));

// The text is taken by value, so the caller's text is untouched; each replace works in place and
// returns the same string, so the two can be chained.
QString WithEndsAsReferences(QString text)
{
    return text.replace(kEnd1, QLatin1String("&#xfffe;")).replace(kEnd2, QLatin1String("&#xffff;"));
}

// The byte form replaces the UTF-8 forms of the same two characters, so that the ToByteArray
// results can be compared in the same way.
QByteArray WithEndsAsReferences(QByteArray text)
{
    return text.replace("\xEF\xBF\xBE", "&#xfffe;").replace("\xEF\xBF\xBF", "&#xffff;");
}

// Qt's writer and this one, at the indents the program uses (1) and the others Qt treats apart: none
// (-1 breaks no element lines), 0, and wider ones.
void ExpectWrittenAsQDomWritesIt(const QDomDocument& document)
{
    // Indent 1 comes first because the program uses it, so a failure there is reported before the
    // others.
    for (const int indent : {1, -1, 0, 2, 4})
    {
        // The trace tags every failure below with the indent that produced it.
        SCOPED_TRACE("indent " + std::to_string(indent));
        // The texts go through FirstDifference so that a failure prints the place and its
        // neighbourhood rather than two whole documents.
        EXPECT_EQ(FirstDifference(WithEndsAsReferences(DomWriter::ToString(document, indent)),
                                  WithEndsAsReferences(document.toString(indent))),
                  u"");
        // The bytes get only a pass or a fail; when the bytes differ, the text comparison above
        // usually already shows where.
        EXPECT_TRUE(WithEndsAsReferences(DomWriter::ToByteArray(document, indent)) ==
                    WithEndsAsReferences(document.toByteArray(indent)));
    }
}

// A parse failure is reported along with Qt's message and the input, but the document is still
// returned, so the case goes on with whatever setContent left in it.
QDomDocument Parsed(const QByteArray& text, bool namespaces = false)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(document.setContent(text, namespaces, &error))
        << error.toStdString() << ": " << text.constData();
    return document;
}

// Parsed from characters, which the parser takes as they are, whatever encoding the text declares.
QDomDocument ParsedText(const QString& text)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(document.setContent(text, false, &error)) << error.toStdString();
    return document;
}

// A document whose root holds the nodes `add` appends to it.
QDomDocument Built(const std::function<void(QDomDocument&, QDomElement&)>& add)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("r"));
    document.appendChild(root);
    add(document, root);
    return document;
}

// A document whose XML declaration is `declaration`, with a root attribute Latin-1 cannot carry.
QDomDocument Declared(const QString& declaration)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), declaration));
    QDomElement root = document.createElement(QStringLiteral("r"));
    root.setAttribute(QStringLiteral("a"), QStringLiteral("\u0100"));
    document.appendChild(root);
    return document;
}

// The length of the long values. Qt's writer, which the written text is compared with, spends most of
// the hand-made cases' time on them, more than in proportion to their length: under the address
// sanitizer a quarter of the length is still thousands of escapes of each character, at about a sixth
// of the cost.
constexpr int kLongValue = kAddressSanitizer ? 5000 : 20000;

// A count of 0 gives an empty string; the text grows by one unit per pass.
QString Repeated(const QString& unit, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// One hand-made case: `make` builds a fresh document each time it is called, and `name` is used as
// the trace for that case's failures.
struct Case
{
    const char* name;
    std::function<QDomDocument()> make;
    // What Qt's writer gives for it at indent 1 shows the case does test what it is named for.
    std::vector<QString> shows;
};

// Each case is checked twice: its `shows` against Qt's indent-1 text, then both writers against
// each other at every indent.
std::vector<Case> HandMadeCases()
{
    // These are the characters the writers escape, including "]]>"; they head the every-character
    // case, so each escape is met before the units that are walked.
    const QString every = QStringLiteral("<>&\"'\t\n\r]]>");
    return {
        {"a document with no node", [] { return QDomDocument(); }, {}},
        {"a document of nodes made but not added",
         []
         {
             // A node that is created but never appended leaves the document empty, so both
             // writers must give the same empty output.
             QDomDocument document;
             document.createElement(QStringLiteral("loose"));
             return document;
         },
         {}},
        {"elements nested, empty and with children",
         [] { return Parsed("<r><a><b/><c/></a><d/><e><f><g/></f></e></r>"); },
         {QStringLiteral(
             "<r>\n <a>\n  <b/>\n  <c/>\n </a>\n <d/>\n <e>\n  <f>\n   <g/>\n  </f>\n </e>\n</r>\n")}},
        {"many attributes in the map's order",
         []
         {
             // The names are n<i*7919 % 1000>x: i=0 gives n0x, i=1 n919x and i=2 n838x. Since 919
             // and 1000 share no factor, the 60 names are all distinct and the parse accepts them,
             // while their order in the text is not their numeric order.
             QByteArray text = "<r><k";
             for (int i = 0; i < 60; ++i)
                 text += " n" + QByteArray::number(i * 7919 % 1000) + "x=\"" + QByteArray::number(i) + "\"";
             return Parsed(text + "/></r>");
         },
         {QStringLiteral("n0x=\"0\"")}},
        {"attributes set, replaced, removed and set again, and one added twice by node",
         []
         {
             return Built(
                 [](QDomDocument& document, QDomElement& root)
                 {
                     // Eight attributes are set; then Name is replaced, Start is removed and added
                     // back, and Band is replaced through a node, so the attribute map has been
                     // changed in every way before it is written.
                     QDomElement element = document.createElement(QStringLiteral("k"));
                     for (const char* name : {"Value", "Name", "Start", "End", "Band", "Step", "A", "B"})
                         element.setAttribute(QLatin1String(name), QLatin1String(name));
                     element.setAttribute(QStringLiteral("Name"), QStringLiteral("second"));
                     element.removeAttribute(QStringLiteral("Start"));
                     element.setAttribute(QStringLiteral("Start"), QStringLiteral("again"));
                     QDomAttr twice = document.createAttribute(QStringLiteral("Band"));
                     twice.setValue(QStringLiteral("by node"));
                     element.setAttributeNode(twice);
                     root.appendChild(element);
                 });
         },
         {QStringLiteral("Name=\"second\""), QStringLiteral("Band=\"by node\"")}},
        {"attribute values with every character written as a reference",
         [] { return Parsed("<r><k v=\"&lt;>&amp;&quot;'&#9;&#10;&#13;]]>\" w='\"'/></r>"); },
         {QStringLiteral("v=\"&lt;>&amp;&quot;'&#x9;&#xa;&#xd;]]&gt;\""), QStringLiteral("w=\"&quot;\"")}},
        {"brackets before '>' in values and texts",
         [] {
             // Runs of ']' before '>' are mixed with '&' and '<', in both attributes and text, so
             // each writer must decide where a "]]>" begins.
             return Parsed("<r v=\"]>]]]>] ]>]]x>>]]\" w=\"&amp;]]>&lt;]]>\">]>]]]&gt;] ]>&amp;]]&gt;]]</r>");
         },
         {QStringLiteral("]]]&gt;"), QStringLiteral("] ]>"), QStringLiteral("&amp;]]&gt;&lt;]]&gt;")}},
        {"text with its references, quotes kept in an element",
         [] { return Parsed("<r>a&lt;b&amp;c>d]]&gt;e\"f'g&#13;h&#9;i&#10;j</r>"); },
         {QStringLiteral("a&lt;b&amp;c>d]]&gt;e\"f'g&#xd;h\ti\nj")}},
        {"text outside an element quotes its quotes",
         []
         {
             // At document level Qt writes '"' as &quot;, while inside an element it leaves it
             // alone (see the earlier case); the shown text has both.
             QDomDocument document;
             document.appendChild(document.createTextNode(QStringLiteral("a\"b\rc<")));
             document.appendChild(document.createElement(QStringLiteral("r")));
             document.appendChild(document.createTextNode(QStringLiteral("\"")));
             return document;
         },
         {QStringLiteral("a&quot;b&#xd;c&lt;<r/>&quot;")}},
        {"text, elements, comments, instructions and CDATA side by side",
         []
         {
             // The shown text has Qt breaking lines and indenting before some nodes and not
             // others, depending on what comes before them; the writer has to reproduce each of
             // these breaks.
             return Parsed(
                 "<r>t1<a>t2<b/>t3</a><c/>t4<!--c--><?p "
                 "d?>t5<![CDATA[x<&]]><d/><![CDATA[y]]>t6<e>t7</e></r>");
         },
         {QStringLiteral("<r>t1<a>t2<b/>t3</a>\n <c/>t4<!--c-->\n<?p "
                         "d?>\nt5<![CDATA[x<&]]><d/><![CDATA[y]]>t6<e>t7</e>\n</r>")}},
        {"an element that starts with an element and ends with text, and the other way round",
         [] { return Parsed("<r><a><b/>t</a><c>t<d/></c></r>"); },
         {QStringLiteral(" <a>\n  <b/>t</a>"), QStringLiteral(" <c>t<d/>\n </c>")}},
        {"comments at every place, one ending in '-'",
         []
         {
             // The comments sit before the root, first in it, between text and after the root;
             // Qt's text shows the first comment followed by a line break.
             QDomDocument document =
                 Parsed("<!--first--><r><!-- in --><a/>t<!--after text-->u</r><!--last-->");
             QDomElement root = document.documentElement();
             // A comment ending in '-' comes out with a blank before "-->", as the shown
             // "<!--ends- -->" has it.
             root.appendChild(document.createComment(QStringLiteral("ends-")));
             // A null string gives an empty comment.
             root.appendChild(document.createComment(QString()));
             return document;
         },
         {QStringLiteral("<!--first-->\n<r>"), QStringLiteral("t<!--after text-->u"),
          QStringLiteral("<!--ends- -->")}},
        {"CDATA sections as they are, even holding their own end",
         []
         {
             return Built(
                 [](QDomDocument& document, QDomElement& root)
                 {
                     // The CDATA content, its own "]]>" included, is written unchanged, as the
                     // shown text has it, along with the CR and the quote.
                     root.appendChild(document.createCDATASection(QStringLiteral("a]]>b<&\r\"")));
                     QDomElement inner = document.createElement(QStringLiteral("i"));
                     root.appendChild(inner);
                     // An empty CDATA section comes out as "<![CDATA[]]>" inside its element.
                     inner.appendChild(document.createCDATASection(QString()));
                     root.appendChild(document.createCDATASection(QStringLiteral("z")));
                 });
         },
         {QStringLiteral("<![CDATA[a]]>b<&\r\"]]><i><![CDATA[]]></i><![CDATA[z]]>")}},
        {"processing instructions and the XML declaration",
         []
         { return Parsed("<?xml version=\"1.0\"?><?first a?><r><?in b c?>t<?after-text?><a/></r><?last?>"); },
         {QStringLiteral("<?xml version='1.0'?>\n<?first a?>\n<r>\n<?in b c?>\nt<?after-text ?>\n "
                         "<a/>\n</r>\n<?last ?>\n")}},
        {"an XML declaration naming ISO-8859-1: what Latin-1 lacks as references",
         []
         {
             // Under ISO-8859-1, ÿ and ä stay as characters while Ā and € become references; the
             // emoji becomes two references, one per surrogate, as the shown texts have it.
             return ParsedText(QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"&#255;&#256;&#8364;\u00e4\">"
                 "&#255;&#256;&#8364;\u00e4\U0001F600</r>"));
         },
         {QStringLiteral("a=\"\u00ff&#x100;&#x20ac;\u00e4\""), QStringLiteral("&#xd83d;&#xde00;")}},
        {"Latin-1 named otherwise, in single quotes, with blanks around '='",
         []
         { return ParsedText(QStringLiteral("<?xml version='1.0' encoding \t= 'latin1'?><r>\u0100</r>")); },
         {QStringLiteral("&#x100;")}},
        {"an encoding of one byte per character that is no Latin-1",
         []
         {
             // Under windows-1251 the Cyrillic stays as characters while the Japanese becomes
             // references, so the writer needs the codec's own repertoire rather than a Latin-1
             // range check.
             return ParsedText(QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?><r a=\"Окно\">日本 Окно</r>"));
         },
         {QStringLiteral("&#x65e5;&#x672c; Окно")}},
        {"a declared UTF-16 and an encoding Qt does not know",
         []
         {
             // Neither a declared UTF-16 nor an unknown codec makes ä or the emoji references; the
             // second document's root is imported to sit beside the first document's text.
             QDomDocument document = ParsedText(
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00e4\U0001F600</r>"));
             QDomDocument unknown = ParsedText(QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"x-no-such-codec\"?><r>\u00e4\U0001F600</r>"));
             document.documentElement().appendChild(document.importNode(unknown.documentElement(), true));
             return document;
         },
         {QStringLiteral("\u00e4\U0001F600")}},
        {"a declaration whose first encoding is unquoted or unclosed",
         []
         {
             QDomDocument document;
             // The shown &#x100; means the encoding taken is the quoted ISO-8859-1 at the end,
             // past the unquoted UTF-8, "encodingX" and the double quote that is never closed.
             document.appendChild(document.createProcessingInstruction(
                 QStringLiteral("xml"),
                 QStringLiteral("version=\"1.0\" encoding=UTF-8 encodingX encoding=\"UTF-8 "
                                "encoding\n=\n'ISO-8859-1'")));
             QDomElement root = document.createElement(QStringLiteral("r"));
             document.appendChild(root);
             root.setAttribute(QStringLiteral("a"), QStringLiteral("\u0100"));
             return document;
         },
         {QStringLiteral("a=\"&#x100;\"")}},
        {"an encoding that cannot carry ']' leaves the '>' after two of them as it is",
         []
         {
             QDomDocument document;
             // The shown text has the two ']' as references with '>' left as it is, since the '>'
             // no longer follows two literal brackets.
             document.appendChild(document.createProcessingInstruction(
                 QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"IBM420\"")));
             QDomElement root = document.createElement(QStringLiteral("r"));
             document.appendChild(root);
             root.setAttribute(QStringLiteral("a"), QStringLiteral("]]>"));
             root.appendChild(document.createTextNode(QStringLiteral("]]>")));
             return document;
         },
         {QStringLiteral("&#x5d;&#x5d;>")}},
        {"blanks beyond ASCII around '=' hide the encoding",
         [] { return Declared(QStringLiteral("version=\"1.0\" encoding\u3000=\u00a0\"ISO-8859-1\"")); },
         {QStringLiteral("a=\"\u0100\"")}},
        {"line separators around '=' hide it too",
         [] { return Declared(QStringLiteral("version=\"1.0\" encoding\u2028=\u0085\"ISO-8859-1\"")); },
         {QStringLiteral("a=\"\u0100\"")}},
        {"a vertical tab and a form feed around '=' do not",
         [] { return Declared(QStringLiteral("version=\"1.0\" encoding\u000b=\u000c\"ISO-8859-1\"")); },
         {QStringLiteral("a=\"&#x100;\"")}},
        {"half a surrogate pair anywhere in the declaration hides the encoding",
         [] { return Declared(QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\" ") + QChar(0xD800)); },
         {QStringLiteral("a=\"\u0100\"")}},
        {"a declaration after another node names nothing",
         []
         {
             // A declaration that follows a comment does not count, as the shown raw Ā has it.
             QDomDocument document;
             document.appendChild(document.createComment(QStringLiteral("c")));
             document.appendChild(document.createProcessingInstruction(
                 QStringLiteral("xml"), QStringLiteral("encoding=\"latin1\"")));
             QDomElement root = document.createElement(QStringLiteral("r"));
             root.setAttribute(QStringLiteral("a"), QStringLiteral("\u0100"));
             document.appendChild(root);
             return document;
         },
         {QStringLiteral("a=\"\u0100\"")}},
        {"characters beyond the basic plane and ones XML cannot carry",
         []
         {
             return Built(
                 [](QDomDocument& document, QDomElement& root)
                 {
                     // The attribute, the text and the comment each hold a control character,
                     // U+FFFE, U+FFFF, both lone surrogates and a NUL; only the emoji is checked
                     // against Qt's text, and the rest is left to the writer comparison.
                     const QString odd = QStringLiteral("\U0001F600") + QChar(0x1) + QChar(0xFFFE) +
                                         QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00) +
                                         QChar(0);
                     root.setAttribute(QStringLiteral("a"), odd);
                     root.appendChild(document.createTextNode(odd));
                     root.appendChild(document.createComment(odd));
                 });
         },
         {QStringLiteral("\U0001F600")}},
        {"references to entities the document never declares",
         [] { return Parsed("<r>&foo;<a/>&bar;t&baz;</r>"); },
         {QStringLiteral("<r>\n&foo; <a/>\n&bar;t&baz;</r>")}},
        {"a document type with its notations and entities",
         []
         {
             // The system literal holds an apostrophe, so Qt quotes it with '"' while the public
             // id takes single quotes; the entity value holds references and a non-ASCII
             // character.
             return Parsed(
                 "<?xml version=\"1.0\"?><!DOCTYPE r PUBLIC \"-//p\" \"sy's\" ["
                 "<!NOTATION n SYSTEM \"nsys\"><!NOTATION m PUBLIC \"mp\" \"ms\">"
                 "<!ENTITY e \"a&#37;b&#38;#38;c&#34;d\u00e4\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>"
                 "<!ENTITY x PUBLIC \"xp\" \"x'y\"><!ENTITY % pe \"p\">]><r>&e;</r>");
         },
         {QStringLiteral("<!DOCTYPE r PUBLIC '-//p' \"sy's\" [\n")}},
        {"a document type made by hand",
         []
         {
             // A null public id gives a SYSTEM-only document type, which the shown text has in
             // single quotes after the declaration.
             QDomImplementation implementation;
             QDomDocument document(
                 implementation.createDocumentType(QStringLiteral("r"), QString(), QStringLiteral("r.dtd")));
             document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                                       QStringLiteral("version=\"1.0\"")));
             document.appendChild(document.createComment(QStringLiteral("c")));
             document.appendChild(document.createElement(QStringLiteral("r")));
             // The second document is built with a name, and its root is imported deep into this
             // document; only the element comes across.
             QDomDocument named(QStringLiteral("n"));
             named.appendChild(named.createElement(QStringLiteral("n")));
             document.documentElement().appendChild(document.importNode(named.documentElement(), true));
             return document;
         },
         {QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM 'r.dtd'>\n<!--c-->")}},
        {"namespaces as the parser reads them",
         []
         {
             // Passing true makes the parser record prefixes and namespace URIs, so xmlns
             // declarations are written from what the parser read.
             return Parsed(
                 "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\" xmlns:q=\"urn:q&quot;\" a=\"1\" p:b=\"2\" q:c=\"3\" "
                 "q:d=\"4\"><x p:y=\"&quot;\"/><q:z/></p:r>",
                 true);
         },
         {QStringLiteral("xmlns:p=\"urn:p\"")}},
        {"namespaces made by hand",
         []
         {
             QDomDocument document;
             // The URI holds '"', '<' and a tab; the shown text escapes the first two but leaves
             // the tab as it is in the xmlns value, unlike attribute values, where a tab becomes
             // &#x9;.
             QDomElement root = document.createElementNS(QStringLiteral("urn:a\"<\t"), QStringLiteral("a:e"));
             document.appendChild(root);
             root.setAttributeNS(QStringLiteral("urn:b\t"), QStringLiteral("b:k"), QStringLiteral("v\t"));
             root.setAttributeNS(QStringLiteral("urn:b\t"), QStringLiteral("b:l"), QStringLiteral("w"));
             // An unprefixed attribute in its own namespace and a:k3, whose URI differs from the
             // root's prefix a, force each writer to choose which declarations to add.
             root.setAttributeNS(QStringLiteral("urn:c"), QStringLiteral("k2"), QStringLiteral("v"));
             root.setAttributeNS(QStringLiteral("urn:a"), QStringLiteral("a:k3"), QStringLiteral("v"));
             root.setAttribute(QStringLiteral("plain"), QStringLiteral("p"));
             QDomElement child = document.createElementNS(QStringLiteral("urn:d"), QStringLiteral("d"));
             root.appendChild(child);
             // A child made with a null namespace under a namespaced parent.
             child.appendChild(document.createElementNS(QString(), QStringLiteral("none")));
             return document;
         },
         {QStringLiteral("<a:e xmlns:a=\"urn:a&quot;&lt;\t\"")}},
        {"deep and wide",
         []
         {
             return Built(
                 [](QDomDocument& document, QDomElement& root)
                 {
                     // A chain 200 elements deep with text at the bottom, then 2000 siblings named
                     // w0 to w1999 on the root.
                     QDomElement parent = root;
                     for (int i = 0; i < 200; ++i)
                     {
                         QDomElement child = document.createElement(QStringLiteral("d"));
                         parent.appendChild(child);
                         parent = child;
                     }
                     parent.appendChild(document.createTextNode(QStringLiteral("bottom")));
                     for (int i = 0; i < 2000; ++i)
                         root.appendChild(document.createElement(QStringLiteral("w%1").arg(i)));
                 });
         },
         {QStringLiteral("<d>bottom</d>")}},
        {"long values of each character that is escaped",
         []
         {
             return Built(
                 [](QDomDocument& document, QDomElement& root)
                 {
                     // "x" is included as a unit that has no escape, alongside the units that do.
                     for (const QString& unit :
                          {QStringLiteral("\""), QStringLiteral("<"), QStringLiteral("&"),
                           QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\r"),
                           QStringLiteral("]]>"), QStringLiteral("x")})
                     {
                         QDomElement element = document.createElement(QStringLiteral("k"));
                         element.setAttribute(QStringLiteral("Value"), Repeated(unit, kLongValue));
                         element.appendChild(document.createTextNode(Repeated(unit, kLongValue)));
                         root.appendChild(element);
                     }
                 });
         },
         {Repeated(QStringLiteral("&quot;"), kLongValue)}},
        {"every character value as attribute and text",
         [every]
         {
             return Built(
                 [every](QDomDocument& document, QDomElement& root)
                 {
                     QString all = every;
                     // Every seventh unit from 1 to 0xFFFF: 1, 8, 15, …, 65535, which makes 9363
                     // units. The last is U+FFFF, which WithEndsAsReferences makes comparable, and
                     // lone surrogates come along the way.
                     for (int c = 1; c < 0x10000; c += 7)
                         all += QChar(c);
                     root.setAttribute(QStringLiteral("all"), all);
                     root.appendChild(document.createTextNode(all));
                 });
         },
         {QStringLiteral("&lt;>&amp;&quot;'&#x9;&#xa;&#xd;]]&gt;")}},
    };
}

// Runs the `shows` check on Qt's indent-1 text for each hand-made case, then compares both writers
// at every indent.
TEST(DomWriter, WritesEveryKindOfNodeAndTextAsQtsWriterDoes)
{
    for (const Case& c : HandMadeCases())
    {
        SCOPED_TRACE(c.name);
        const QDomDocument document = c.make();
        // Qt's own text is checked first, so a case that no longer tests what it is named for
        // fails even when the two writers agree.
        const QString written = document.toString(1);
        for (const QString& shown : c.shows)
            EXPECT_TRUE(written.contains(shown)) << "Qt's writer gave " << written.left(3000).toStdString();
        ExpectWrittenAsQDomWritesIt(document);
    }
}

// Qt's parser takes U+FFFE and U+FFFF, met as they are, for the end of its input, and their references
// for the characters (and a reference beyond U+FFFF for its last 16 bits): a document holding one read
// back from nothing Qt's writer gives. This writer gives their references wherever it writes references,
// in values, text and namespace names, in any encoding; comments, CDATA sections and instructions take
// no references and keep them. Everything else is written as Qt writes it.
TEST(DomWriter, WritesTheCharactersQtsParserTakesForTheEndOfItsInputAsReferences)
{
    // The attribute holds both characters by reference, plus &#x10FFFF;, which reads as U+FFFF;
    // the text holds them around an escaped "]]>".
    QDomDocument document = Parsed("<r a=\"x&#xFFFF;y&#xfffe;&#x10FFFF;]]\">&#xFFFF;]]&gt;&#xFFFE;</r>");
    QDomElement root = document.documentElement();
    // The assertion confirms the parser's reading before anything is written; its failure stops
    // the test.
    ASSERT_EQ(root.attribute(QStringLiteral("a")),
              QStringLiteral("x") + kEnd2 + QStringLiteral("y") + kEnd1 + kEnd2 + QStringLiteral("]]"));
    // The comment, the CDATA section and the instruction hold the raw characters, which the
    // expected text keeps raw.
    root.appendChild(document.createComment(kEnd2));
    root.appendChild(document.createCDATASection(kEnd1));
    root.appendChild(document.createProcessingInstruction(QStringLiteral("p"), kEnd2));
    // The namespace URIs hold the characters, so the xmlns values have to take references as well.
    QDomElement named = document.createElementNS(QStringLiteral("urn:") + kEnd2, QStringLiteral("p:e"));
    named.setAttributeNS(QStringLiteral("urn:") + kEnd1, QStringLiteral("q:b"), kEnd1);
    root.appendChild(named);
    // The expected text puts q:b before the xmlns:q declaration, and the raw characters inside the
    // comment, the CDATA section and the instruction.
    const QString written = DomWriter::ToString(document, 1);
    EXPECT_EQ(
        FirstDifference(
            written, QStringLiteral("<r a=\"x&#xffff;y&#xfffe;&#xffff;]]\">&#xffff;]]&gt;&#xfffe;<!--") +
                         kEnd2 + QStringLiteral("--><![CDATA[") + kEnd1 + QStringLiteral("]]><?p ") + kEnd2 +
                         QStringLiteral("?>\n <p:e xmlns:p=\"urn:&#xffff;\" q:b=\"&#xfffe;\" "
                                        "xmlns:q=\"urn:&#xfffe;\"/>\n</r>\n")),
        u"");
    // The bytes must be exactly the UTF-8 of the text, so no reference is added or dropped in the
    // byte path.
    EXPECT_TRUE(DomWriter::ToByteArray(document, 1) == written.toUtf8());
    // Qt's writer gives the same text but for these characters, which it writes as they are.
    const QString qts = document.toString(1);
    // Proves Qt's text differs here at all, so the comparison that follows, after replacement,
    // does test something.
    EXPECT_NE(qts, written);
    EXPECT_EQ(FirstDifference(WithEndsAsReferences(written), WithEndsAsReferences(qts)), u"");
    // An encoding that cannot carry them has Qt write the same references.
    const QDomDocument latin1 = ParsedText(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"&#xFFFF;\">&#xFFFE;</r>"));
    // Under ISO-8859-1 the two writers must agree with no replacement at all, since Qt itself
    // writes references for what Latin-1 lacks.
    EXPECT_EQ(FirstDifference(DomWriter::ToString(latin1, 1), latin1.toString(1)), u"");
    EXPECT_TRUE(latin1.toString(1).contains(QLatin1String("a=\"&#xffff;\">&#xfffe;<")));
}

// Whatever character a value or a text holds that the parser read, the text written of it reads back:
// every UTF-16 unit, each as an attribute and in text (between brackets: a text of blanks alone is
// dropped by the parser), written in UTF-8, parses again to what UTF-8 carries of it: a lone surrogate
// as the conversion gives it, everything else as itself.
TEST(DomWriter, EveryCharacterTheParserReadsReadsBackFromTheWrittenText)
{
    // 65536 elements, one for each unit from 0 up; each gets the unit by hex reference in its
    // attribute and, between parentheses, in its text.
    QByteArray text = "<r>";
    for (int c = 0; c <= 0xFFFF; ++c)
    {
        const QByteArray reference = "&#x" + QByteArray::number(c, 16) + ";";
        text += "<e a=\"" + reference + "\">(" + reference + ")</e>";
    }
    text += "</r>";
    // If this parse fails, the EXPECT inside Parsed reports it, and the reread below finds no
    // children.
    const QDomDocument document = Parsed(text);
    const QByteArray written = DomWriter::ToByteArray(document, 1);
    QDomDocument reread;
    QString error;
    int line = 0;
    // The error line is kept so that a failure points into the written text.
    ASSERT_TRUE(reread.setContent(written, false, &error, &line))
        << error.toStdString() << " at line " << line;
    int c = 0;
    int differing = 0;
    // The walk stops after ten mismatches; c counts elements, so it also gives the unit that each
    // element was built from.
    for (QDomElement e = reread.documentElement().firstChildElement(); !e.isNull() && differing < 10;
         e = e.nextSiblingElement(), ++c)
    {
        const QChar unit(c);
        // A lone surrogate cannot survive UTF-8, so it is expected as whatever QString's own round
        // trip through UTF-8 makes of it.
        const QString expected =
            unit.isSurrogate() ? QString::fromUtf8(QString(unit).toUtf8()) : QString(unit);
        if (e.attribute(QStringLiteral("a")) == expected &&
            e.text() == QLatin1Char('(') + expected + QLatin1Char(')'))
            continue;
        ADD_FAILURE() << "U+" << std::hex << c << " reads back otherwise";
        ++differing;
    }
    // The count is checked only when nothing differed, since the loop can stop early; 0x10000
    // means that no element was lost between writing and reading back.
    if (differing == 0)
    {
        EXPECT_EQ(c, 0x10000);
    }
}

// Documents built at random through the DOM calls the program and Qt's parser use (elements with and
// without namespaces, attributes set by name, by namespace and by node, removed and set again, text,
// CDATA, comments, instructions, entity references, fragments, imported and moved nodes, a document
// type, an XML declaration naming an encoding with blanks of every kind around its '='), from a fixed
// seed: each written as Qt writes it. The pieces of text hold what the writer escapes or cannot always
// encode.
class CRandomDocument
{
public:
    // mt19937's sequence is fixed by the C++ standard, but uniform_int_distribution's mapping is
    // left to the library, so a seed gives the same document from run to run on one standard
    // library.
    explicit CRandomDocument(unsigned seed) : m_random(seed) {}

    // Builds a document type and a declaration first, fills the document, then moves some of the
    // nodes it made and sometimes normalizes.
    QDomDocument Make()
    {
        QDomDocument document;
        // One document in three gets a document type: two in three of those are named "r", the
        // rest have a null name; the public id and the system id are each present half of the
        // time.
        if (Below(3) == 0)
            document = QDomDocument(
                QDomImplementation().createDocumentType(Below(3) != 0 ? QStringLiteral("r") : QString(),
                                                        Below(2) != 0 ? QString() : QStringLiteral("p"),
                                                        Below(2) != 0 ? QString() : QStringLiteral("s'")));
        if (Below(2) != 0)
            document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), Declaration()));
        // `made` gathers every node that Node returns at any depth, because Fill passes the same
        // vector down.
        std::vector<QDomNode> made;
        Fill(document, document, 0, &made);
        // Up to three moves, and only when there are two nodes or more, so Below never gets a size
        // below 1.
        for (int moves = Below(4); moves > 0 && made.size() > 1; --moves)
        {
            QDomNode node = made[Below(static_cast<int>(made.size()))];
            QDomNode target = made[Below(static_cast<int>(made.size()))];
            bool inside = false;
            // The walk up from target sets `inside` when node is the target or one of its
            // ancestors, so a node is never appended into itself or into its own subtree.
            for (QDomNode up = target; !up.isNull(); up = up.parentNode())
                inside = inside || up == node;
            if (target.isElement() && !inside)
                target.appendChild(node);
        }
        // One document in four is normalized, which merges neighbouring text nodes before writing.
        if (Below(4) == 0)
            document.normalize();
        return document;
    }

private:
    // Gives a number from 0 to n-1, so n must be at least 1; Below(1) is always 0.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        // Every vector passed in is non-empty, so Below receives a size of 1 or more.
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }

    // Zero to five pieces, so the text can be empty; the pieces include what gets escaped, "]]>",
    // "?>", '-', and units beyond Latin-1, beyond the basic plane or not carried by XML.
    QString Text()
    {
        static const std::vector<QString> pieces = {
            QStringLiteral("a"),      QStringLiteral("<"),      QStringLiteral(">"),
            QStringLiteral("&"),      QStringLiteral("\""),     QStringLiteral("'"),
            QStringLiteral("]"),      QStringLiteral("]]>"),    QStringLiteral("\t"),
            QStringLiteral("\n"),     QStringLiteral("\r"),     QStringLiteral("-"),
            QStringLiteral("?>"),     QStringLiteral("\u00e9"), QStringLiteral("\u0100"),
            QStringLiteral("\u20ac"), QStringLiteral("\u65e5"), QStringLiteral("\U0001F600"),
            QString(QChar(0xD800)),   QString(QChar(0xDC00)),   QString(QChar(0)),
            QString(QChar(0x1)),      QString(QChar(0x85)),     QString(QChar(0xFFFE))};
        QString text;
        for (int n = Below(6); n > 0; --n)
            text += Pick(pieces);
        return text;
    }

    // Prefixed names are also used with the calls that take no namespace, so a prefix can appear
    // with no namespace bound to it.
    QString Name()
    {
        static const std::vector<QString> names = {QStringLiteral("a"),   QStringLiteral("b"),
                                                   QStringLiteral("p:a"), QStringLiteral("q:b"),
                                                   QStringLiteral("p:c"), QStringLiteral("Value")};
        return Pick(names);
    }

    // A null string and an empty one are kept as separate cases; the last case takes any text as a
    // URI, including characters that need escapes.
    QString Namespace()
    {
        switch (Below(4))
        {
            case 0:
                return QString();
            case 1:
                return QStringLiteral("");
            case 2:
                return QStringLiteral("urn:p");
            default:
                return Text();
        }
    }

    // The blanks around '=' are none, XML's own, \v and \f, and ones beyond ASCII; by the
    // hand-made cases, those beyond ASCII hide the encoding while \v and \f do not. The last
    // encoding is empty, which gives encoding="".
    QString Declaration()
    {
        static const std::vector<QString> blanks = {QString(),
                                                    QStringLiteral(" "),
                                                    QStringLiteral("\t"),
                                                    QStringLiteral("\n"),
                                                    QStringLiteral("\v"),
                                                    QStringLiteral("\f"),
                                                    QStringLiteral("\u00a0"),
                                                    QStringLiteral("\u0085"),
                                                    QStringLiteral("\u2028"),
                                                    QStringLiteral("\u3000")};
        static const std::vector<QString> encodings = {
            QStringLiteral("UTF-8"),     QStringLiteral("ISO-8859-1"),
            QStringLiteral("UTF-16"),    QStringLiteral("KOI8-R"),
            QStringLiteral("Shift_JIS"), QStringLiteral("US-ASCII"),
            QStringLiteral("x-none"),    QString()};
        const QString quote = Below(2) != 0 ? QStringLiteral("\"") : QStringLiteral("'");
        QString declaration = QStringLiteral("version=\"1.0\" encoding") + Pick(blanks) + QLatin1Char('=') +
                              Pick(blanks) + quote + Pick(encodings) + quote;
        // One declaration in six gets trailing text, which can carry a lone surrogate and so hide
        // the encoding.
        if (Below(6) == 0)
            declaration += Text();
        return declaration;
    }

    // Zero to four operations, one kind in five of which is a removal by name; a name that is not
    // there is also tried.
    void SetAttributes(QDomDocument& document, QDomElement& element)
    {
        for (int n = Below(5); n > 0; --n)
        {
            switch (Below(5))
            {
                case 0:
                    element.setAttribute(Name(), Text());
                    break;
                case 1:
                    element.setAttributeNS(Namespace(), Name(), Text());
                    break;
                case 2:
                {
                    QDomAttr attribute = document.createAttribute(Name());
                    attribute.setValue(Text());
                    element.setAttributeNode(attribute);
                    break;
                }
                case 3:
                {
                    QDomAttr attribute = document.createAttributeNS(Namespace(), Name());
                    attribute.setValue(Text());
                    element.setAttributeNodeNS(attribute);
                    break;
                }
                default:
                    element.removeAttribute(Name());
                    break;
            }
        }
    }

    // Below depth 5 the choice is out of ten, three of which make an element; at depth 5 or more
    // it is out of seven, which leaves out elements, so the nesting of random elements ends there.
    QDomNode Node(QDomDocument& document, int depth, std::vector<QDomNode>* made)
    {
        switch (Below(depth > 4 ? 7 : 10))
        {
            case 0:
                return document.createTextNode(Text());
            case 1:
                return document.createCDATASection(Text());
            case 2:
                return document.createComment(Text());
            case 3:
                // One instruction in five is named "xml" and placed wherever the node lands, so
                // declarations that are not at the front are written as well.
                return document.createProcessingInstruction(
                    Below(5) != 0 ? QStringLiteral("pi") : QStringLiteral("xml"), Text());
            case 4:
                // A reference to an entity that is never declared.
                return document.createEntityReference(QStringLiteral("e"));
            case 5:
            {
                // Appending the fragment moves its text and its element into the parent; `made`
                // keeps the fragment itself.
                QDomDocumentFragment fragment = document.createDocumentFragment();
                fragment.appendChild(document.createTextNode(Text()));
                fragment.appendChild(document.createElement(QStringLiteral("f")));
                return fragment;
            }
            case 6:
            {
                // The element is built in another document and imported; a shallow import keeps
                // the attributes but drops the text, by the DOM's rules.
                QDomDocument other;
                QDomElement element = other.createElement(QStringLiteral("o"));
                element.setAttribute(QStringLiteral("k"), Text());
                element.appendChild(other.createTextNode(Text()));
                return document.importNode(element, Below(2) != 0);
            }
            default:
            {
                QDomElement element = Below(2) != 0 ? document.createElement(Name())
                                                    : document.createElementNS(Namespace(), Name());
                SetAttributes(document, element);
                Fill(document, element, depth + 1, made);
                return element;
            }
        }
    }

    // Zero to four children per parent, the document node included, so the document level can hold
    // several elements and text.
    void Fill(QDomDocument& document, QDomNode parent, int depth, std::vector<QDomNode>* made)
    {
        for (int n = Below(5); n > 0; --n)
        {
            const QDomNode child = Node(document, depth, made);
            made->push_back(child);
            // One child in eight goes before the first existing child rather than at the end.
            if (Below(8) == 0 && parent.hasChildNodes())
                parent.insertBefore(child, parent.firstChild());
            else
                parent.appendChild(child);
        }
    }

    std::mt19937 m_random;
};

// Qt's DOM leaks nodes on some of these calls (normalize(), attributes of one name set by node and by
// namespace), which nothing of the program makes: under the leak checker what Qt allocates while the
// document is built is not counted, what the writer allocates is.
QDomDocument MadeUncounted(unsigned seed)
{
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler qtLeaks;
#endif
    return CRandomDocument(seed).Make();
}

TEST(DomWriter, WritesDocumentsBuiltAtRandomAsQtsWriterDoes)
{
    constexpr unsigned kDocuments = 3000;
    int escapedByTheirEncoding = 0;
    // The loop stops at the first failure, so one broken seed reports once instead of failing for
    // every later seed.
    for (unsigned seed = 0; seed < kDocuments && !HasFailure(); ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QDomDocument document = MadeUncounted(seed);
        // The bool adds 0 or 1 per document: 1 when Qt writes Ā as a reference, which requires a
        // taken encoding that lacks it.
        escapedByTheirEncoding += document.toString(1).contains(QLatin1String("&#x100;"));
        ExpectWrittenAsQDomWritesIt(document);
    }
    // The declarations do change what is written, so the encodings are tried.
    EXPECT_GT(escapedByTheirEncoding, 10);
}

// What keeps an input of a corpus from Qt's writer, or empty: a parser that recurses as deep as the text
// goes, compares each attribute with every earlier one, or expands entities without bound would take
// the test down or hold it for minutes before Qt's writer ever ran; and Qt's writer itself spends the
// square of a value's length on its escapes.
QString Skipped(const QByteArray& text, QDomDocument* document)
{
    // The depth is handed to XmlNesting::Check. DocumentType and UnknownEncoding findings only
    // lead to a skip above 64 KiB, that is 65536 bytes; smaller inputs go on to be parsed.
    constexpr int kDeepestParsed = 1000;
    constexpr int kLargestDeclaring = 64 * 1024;
    const XmlNesting::Finding finding = XmlNesting::Check(text, kDeepestParsed);
    switch (finding)
    {
        case XmlNesting::Finding::TooDeep:
            return QStringLiteral("nested too deep for the parser");
        case XmlNesting::Finding::TooManyAttributes:
            return QStringLiteral("too many attributes for the parser");
        case XmlNesting::Finding::DocumentType:
            if (text.size() > kLargestDeclaring)
                return QStringLiteral("declarations the parser expands");
            break;
        case XmlNesting::Finding::UnknownEncoding:
            if (text.size() > kLargestDeclaring)
                return QStringLiteral("an encoding that hides how deep the parser goes");
            break;
        case XmlNesting::Finding::None:
            break;
    }
    // Millions of nodes, which the readers refuse before any is built, cost Qt's parser and writer
    // seconds; the children of the generated inputs, half a million, are still written.
    constexpr qint64 kMostNodes = 1000000;
    // Nodes are counted only when Check found nothing, and an input is skipped above one million.
    if (finding == XmlNesting::Finding::None && XmlNesting::Nodes(text, kMostNodes) > kMostNodes)
        return QStringLiteral("more nodes than a reader builds");
    // The parse fills the caller's document; the caller matches this exact phrase to drop inputs
    // that do not parse without recording them.
    if (!document->setContent(text, false))
        return QStringLiteral("does not parse");
    // Qt moves the rest of a value at each escape.
    constexpr qint64 kMostMoved = 2000000000;
    // Each value adds its escapes times its length: 1000 units holding 10 escapes add 10000. One
    // value of 100000 escapes adds 10^10, which is more than an int can hold, hence qint64.
    qint64 moved = 0;
    const auto count = [&moved](const QString& value)
    {
        qint64 escapes = 0;
        for (const QChar c : value)
            escapes += c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('&') ||
                       c == QLatin1Char('>') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                       c == QLatin1Char('\r');
        moved += escapes * value.size();
    };
    // A pre-order walk with no recursion, so inputs up to the allowed depth of 1000 add no stack
    // depth here.
    QDomNode node = document->firstChild();
    while (!node.isNull())
    {
        if (node.isText())
            count(node.nodeValue());
        // Nodes other than elements give an empty map, so only elements add attribute values.
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.length(); ++i)
            count(attributes.item(i).nodeValue());
        if (node.hasChildNodes())
        {
            node = node.firstChild();
            continue;
        }
        // Climbs until some ancestor has a next sibling; past the document node, parentNode is
        // null, which ends the walk.
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    if (moved > kMostMoved)
        return QStringLiteral("values Qt's writer escapes for minutes");
    return QString();
}

// The stored files of the target's corpus directory, then its generated and escaped inputs.
std::vector<std::pair<std::string, QByteArray>> CorpusInputs(const std::string& target)
{
    std::vector<std::pair<std::string, QByteArray>> inputs;
    const QDir corpus(QStringLiteral(FUZZ_CORPUS "/") + QString::fromStdString(target));
    for (const QString& name : corpus.entryList(QDir::Files))
    {
        QFile file(corpus.filePath(name));
        // A file that cannot be opened is reported but still added, with whatever readAll gives.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        inputs.emplace_back(name.toStdString(), file.readAll());
    }
    // An empty directory fails, so a wrong FUZZ_CORPUS path cannot make the test pass with nothing
    // compared.
    EXPECT_FALSE(inputs.empty()) << target;
    for (const auto& each : {GeneratedInputs::For(target), GeneratedInputs::Escaped(target)})
        for (const GeneratedInputs::Input& input : each)
            inputs.emplace_back(input.name, QByteArray::fromStdString(input.bytes));
    return inputs;
}

// The parameter is the corpus target's name.
class DomWriterCorpusTest : public testing::TestWithParam<std::string>
{
};

// Compares the writers on every corpus input that parses and is not skipped, and records what was
// compared and what was skipped.
TEST_P(DomWriterCorpusTest, WritesEveryInputThatParsesAsQtsWriterDoes)
{
    const std::string target = GetParam();
    int written = 0;
    std::string skipped;
    for (const auto& [name, bytes] : CorpusInputs(target))
    {
        SCOPED_TRACE(name);
        // A settings file holds its document in its array.
        QByteArray text = bytes;
        if (target == "settings")
        {
            // Only arrays that ReadArray judges to be a document are compared, and then its bytes
            // rather than the whole file.
            const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(bytes);
            if (array.verdict != CSettingsFileReader::Verdict::Document)
                continue;
            text = array.bytes;
        }
        QDomDocument document;
        const QString reason = Skipped(text, &document);
        // Inputs that do not parse are dropped without a record, while every other reason is
        // listed in the skipped property.
        if (reason == QLatin1String("does not parse"))
            continue;
        if (!reason.isEmpty())
        {
            skipped += " " + name + " (" + reason.toStdString() + ")";
            continue;
        }
        ExpectWrittenAsQDomWritesIt(document);
        ++written;
    }
    // At least three inputs must reach the comparison, so that a corpus whose inputs all fail to
    // parse or are all skipped cannot pass.
    EXPECT_GE(written, 3) << "too few inputs of " << target << " parse";
    // Both counts go into the test's recorded properties, the skipped ones as names with their
    // reasons, or "none".
    RecordProperty("compared", written);
    RecordProperty("skipped", skipped.empty() ? std::string("none") : skipped);
}

// One test per target, each named after its target through the name generator.
INSTANTIATE_TEST_SUITE_P(FuzzCorpora, DomWriterCorpusTest,
                         testing::Values("settings", "regionfile", "templatefile", "archive", "signallist"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
}  // namespace
