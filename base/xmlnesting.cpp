#include "xmlnesting.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace
{
// The encodings the program's files come in.
bool IsKnownEncoding(const QString& name)
{
    for (const char* known : {"UTF-8", "UTF-16", "UTF-32", "ISO-8859-1"})
    {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The codec the DOM parser starts with, before it has read a declaration: a byte order mark, or the
// zero bytes beside a first '<', tell UTF-32 and UTF-16 apart from the UTF-8 it assumes otherwise.
QTextCodec* FirstCodec(const QByteArray& bytes)
{
    const auto at = [&bytes](int i)
    { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100; };
    int mib = 106;  // UTF-8
    if ((at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) ||
        (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0))
        mib = 1017;  // UTF-32 with its mark
    else if (at(0) == '<' && at(1) == 0 && at(2) == 0 && at(3) == 0)
        mib = 1019;  // UTF-32LE
    else if (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<')
        mib = 1018;  // UTF-32BE
    else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0xFF && at(1) == 0xFE))
        mib = 1015;  // UTF-16 with its mark
    else if (at(0) == '<' && at(1) == 0)
        mib = 1014;  // UTF-16LE
    else if (at(0) == 0 && at(1) == '<')
        mib = 1013;  // UTF-16BE
    return QTextCodec::codecForMib(mib);
}

// The encoding named by the XML declaration at the very start of the text, as the DOM parser finds it:
// the first quoted value after "encoding" before the declaration's '>'. Empty when there is none.
QString DeclaredEncoding(const QString& text)
{
    if (!text.startsWith(QLatin1String("<?xml")))
        return QString();
    const int end = text.indexOf(QLatin1Char('>'));
    const int name = text.indexOf(QLatin1String("encoding"));
    if (end < 0 || name < 0 || name >= end)
        return QString();
    int open = name;
    while (open < end && text[open] != QLatin1Char('"') && text[open] != QLatin1Char('\''))
        ++open;
    int close = open + 1;
    while (close < end && text[close] != QLatin1Char('"') && text[close] != QLatin1Char('\''))
        ++close;
    return open < end ? text.mid(open + 1, close - open - 1) : QString();
}

bool Starts(const QString& text, int at, QLatin1String what)
{
    return text.midRef(at, what.size()) == what;
}

// Just past the first `end` at or after `from`; the end of the text when there is none.
int After(const QString& text, int from, QLatin1String end)
{
    const int at = text.indexOf(end, from);
    return at < 0 ? text.size() : at + end.size();
}

// Just past the '>' that closes the tag whose name starts at `from`; a '>' inside a quoted value does
// not close it. `attributes` counts the '=' outside quoted values: every attribute has one, so the
// count is never below what a parser reads of the tag before it stops.
int PastTag(const QString& text, int from, bool* empty, int* attributes)
{
    QChar quote;
    *attributes = 0;
    for (int i = from; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
        }
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        {
            quote = c;
        }
        else if (c == QLatin1Char('='))
        {
            ++*attributes;
        }
        else if (c == QLatin1Char('>'))
        {
            *empty = i > from && text[i - 1] == QLatin1Char('/');
            return i + 1;
        }
    }
    *empty = false;
    return text.size();
}

// What lies between two pieces of markup, or one piece that is neither an element nor a declaration.
enum class Piece
{
    Text,  // the text from one piece of markup to the next, perhaps empty
    Node,  // a comment, a CDATA section or a processing instruction: a node of its own
};

// Walks the markup of any text, well-formed or not, going on where a parser would stop at the first
// error: comments, CDATA sections and processing instructions are passed over, an end tag closes one
// level (a stray one closes nothing). `element(level, attributes)` is called at each element's start
// tag with its level (the document element is level 1) and the count of its attributes, and stops the
// walk by returning false; so does a declaration ("<!DOCTYPE", "<!ENTITY", ...), for which the walk
// returns false. `other(piece, from, to)` is called with the rest, text and comments alike, the
// characters from `from` up to `to`, and stops the walk by returning false too. Each character is
// looked at a bounded number of times.
template <typename Element, typename Other>
bool WalkMarkup(const QString& text, Element element, Other other)
{
    int depth = 0;
    int i = 0;
    while (true)
    {
        const int at = text.indexOf(QLatin1Char('<'), i);
        if (!other(Piece::Text, i, at < 0 ? text.size() : at))
            return true;
        if (at < 0)
            return true;
        i = at;
        if (Starts(text, i, QLatin1String("<!--")))
        {
            i = After(text, i + 4, QLatin1String("-->"));
            if (!other(Piece::Node, at, i))
                return true;
        }
        else if (Starts(text, i, QLatin1String("<![CDATA[")))
        {
            i = After(text, i + 9, QLatin1String("]]>"));
            if (!other(Piece::Node, at, i))
                return true;
        }
        else if (Starts(text, i, QLatin1String("<?")))
        {
            i = After(text, i + 2, QLatin1String("?>"));
            if (!other(Piece::Node, at, i))
                return true;
        }
        else if (Starts(text, i, QLatin1String("<!")))
        {
            return false;
        }
        else if (Starts(text, i, QLatin1String("</")))
        {
            depth = std::max(0, depth - 1);
            i = After(text, i + 2, QLatin1String(">"));
        }
        else
        {
            // An element, empty or not, lies one level below the open ones.
            bool empty = false;
            int attributes = 0;
            i = PastTag(text, i + 1, &empty, &attributes);
            if (!element(depth + 1, attributes))
                return true;
            if (!empty)
                ++depth;
        }
    }
}

template <typename Element>
bool WalkMarkup(const QString& text, Element element)
{
    return WalkMarkup(text, element, [](Piece, int, int) { return true; });
}

// The blanks the DOM parser drops when they are all a text holds.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Whether the '&' at `at` starts a reference the parser takes into the text around it: a character
// reference or one of the five entities XML defines.
bool IsReferenceInText(const QString& text, int at)
{
    for (const char* reference : {"&#", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
    {
        if (Starts(text, at, QLatin1String(reference)))
            return true;
    }
    return false;
}

// The nodes the DOM parser builds at most of the text between `from` and `to`, which holds no markup:
// none for blanks alone, which it drops, else one, and for each reference to any other entity two more,
// the reference and the text after it (a document without declarations declares no entity, and the
// parser keeps each such reference as a node of its own). It counts no further than past `limit`.
qint64 TextNodes(const QString& text, int from, int to, qint64 limit)
{
    qint64 nodes = 1;
    bool blank = true;
    for (int i = from; i < to && (blank || nodes <= limit); ++i)
    {
        const QChar c = text[i];
        if (c == QLatin1Char('&'))
        {
            blank = false;
            if (!IsReferenceInText(text, i))
                nodes += 2;
        }
        else if (blank && !IsBlank(c))
        {
            blank = false;
        }
    }
    return blank ? 0 : nodes;
}

// The text judged from the markup alone: a declaration refuses it, as does an element deeper than
// `maxDepth` or of more attributes than the parsers check cheaply.
XmlNesting::Finding MarkupCheck(const QString& text, int maxDepth)
{
    using XmlNesting::Finding;
    Finding finding = Finding::None;
    const bool declarationFree = WalkMarkup(text,
                                            [&finding, maxDepth](int level, int attributes)
                                            {
                                                if (level > maxDepth)
                                                    finding = Finding::TooDeep;
                                                else if (attributes > XmlNesting::kMaxAttributes)
                                                    finding = Finding::TooManyAttributes;
                                                return finding == Finding::None;
                                            });
    return declarationFree ? finding : Finding::DocumentType;
}

// The child elements of the document element in the markup, found as MarkupCheck finds elements: the
// walk goes on where a parser would stop, so it never finds fewer than a parser builds. It stops at the
// child past `limit`. A declaration, which the markup check refuses before anyone counts, counts as
// that child: what lies behind it is not known.
int MarkupRootChildren(const QString& text, int limit)
{
    int children = 0;
    const bool declarationFree =
        WalkMarkup(text, [&children, limit](int level, int) { return level != 2 || ++children <= limit; });
    return declarationFree ? children : std::max(children, limit + 1);
}

// The nodes of the text the DOM parser builds at most, found as MarkupCheck finds elements: every
// element and each of its attributes, every comment, CDATA section and processing instruction, the
// text between them and the references to undeclared entities in it. The walk goes on where a parser
// would stop, so it never finds fewer than a parser builds. It stops past `limit`; a declaration counts
// as that far, as in MarkupRootChildren.
qint64 MarkupNodes(const QString& text, qint64 limit)
{
    qint64 nodes = 0;
    const bool declarationFree = WalkMarkup(
        text,
        [&nodes, limit](int, int attributes)
        {
            nodes += 1 + attributes;
            return nodes <= limit;
        },
        [&nodes, &text, limit](Piece piece, int from, int to)
        {
            nodes += piece == Piece::Text ? TextNodes(text, from, to, limit - nodes) : 1;
            return nodes <= limit;
        });
    return declarationFree ? nodes : std::max(nodes, limit + 1);
}

// The depth as a parser that does not recurse reads it. It stops at the first error, where the DOM
// parser stops too; the markup count covers what lies beyond. Run only on a text whose markup passed,
// so that no element holds more attributes than the parser can check cheaply.
XmlNesting::Finding ReadCheck(const QString& text, int maxDepth)
{
    using XmlNesting::Finding;
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
            case QXmlStreamReader::StartDocument:
                if (!reader.documentEncoding().isEmpty() &&
                    !IsKnownEncoding(reader.documentEncoding().toString()))
                    return Finding::UnknownEncoding;
                break;
            case QXmlStreamReader::DTD:
                return Finding::DocumentType;
            case QXmlStreamReader::StartElement:
                if (++depth > maxDepth)
                    return Finding::TooDeep;
                if (reader.attributes().size() > XmlNesting::kMaxAttributes)
                    return Finding::TooManyAttributes;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    return Finding::None;
}

// One reading of the text: its declared encoding, its markup, then, when `read`, the reader's count.
XmlNesting::Finding DecodedCheck(const QString& text, int maxDepth, bool read)
{
    using XmlNesting::Finding;
    const QString declared = DeclaredEncoding(text);
    if (!declared.isEmpty() && !IsKnownEncoding(declared))
        return Finding::UnknownEncoding;
    const Finding markup = MarkupCheck(text, maxDepth);
    if (markup != Finding::None || !read)
        return markup;
    return ReadCheck(text, maxDepth);
}

XmlNesting::Finding BytesCheck(const QByteArray& text, int maxDepth, bool read)
{
    using XmlNesting::Finding;
    QTextCodec* codec = FirstCodec(text);
    const QString decoded = codec->toUnicode(text);
    const QString declared = DeclaredEncoding(decoded);
    if (!declared.isEmpty())
    {
        if (!IsKnownEncoding(declared))
            return Finding::UnknownEncoding;
        // The parser reads on in the declared encoding, from the first byte, when it finds the
        // declaration in its first read of the text (a kilobyte); a declaration that ends beyond that is
        // not applied, and the text stays in the first encoding. Either reading must pass.
        QTextCodec* named = QTextCodec::codecForName(declared.toLatin1());
        if (named != nullptr && named->mibEnum() != codec->mibEnum())
        {
            const QString renamed = named->toUnicode(text);
            const Finding finding = DecodedCheck(renamed, maxDepth, read);
            if (finding != Finding::None)
                return finding;
            // A stream reader handed the bytes goes over to the named encoding at the declaration's
            // end, wherever that lies: it decodes the whole text again and reads on from the character
            // it had reached. What it reads is then neither reading whole, and a comment opened in each
            // could hide from both what it reads.
            const int end = decoded.indexOf(QLatin1String("?>"));
            if (!read && end >= 0)
            {
                const Finding switched =
                    MarkupCheck(decoded.left(end + 2) + renamed.midRef(end + 2), maxDepth);
                if (switched != Finding::None)
                    return switched;
            }
        }
    }
    return DecodedCheck(decoded, maxDepth, read);
}
}  // namespace

namespace XmlNesting
{
Finding Check(const QByteArray& text, int maxDepth)
{
    return BytesCheck(text, maxDepth, true);
}

Finding Check(const QString& text, int maxDepth)
{
    return DecodedCheck(text, maxDepth, true);
}

Finding CheckMarkup(const QByteArray& text)
{
    return CheckMarkup(text, std::numeric_limits<int>::max());
}

Finding CheckMarkup(const QByteArray& text, int maxDepth)
{
    return BytesCheck(text, maxDepth, false);
}

int RootChildren(const QByteArray& text, int limit)
{
    // Both readings of the text, as BytesCheck judges them: the parser builds from one of them.
    QTextCodec* codec = FirstCodec(text);
    const QString decoded = codec->toUnicode(text);
    int children = MarkupRootChildren(decoded, limit);
    const QString declared = DeclaredEncoding(decoded);
    if (children <= limit && !declared.isEmpty() && IsKnownEncoding(declared))
    {
        QTextCodec* named = QTextCodec::codecForName(declared.toLatin1());
        if (named != nullptr && named->mibEnum() != codec->mibEnum())
            children = std::max(children, MarkupRootChildren(named->toUnicode(text), limit));
    }
    return children;
}

qint64 Nodes(const QByteArray& text, qint64 limit)
{
    // Both readings, as RootChildren counts them.
    QTextCodec* codec = FirstCodec(text);
    const QString decoded = codec->toUnicode(text);
    qint64 nodes = MarkupNodes(decoded, limit);
    const QString declared = DeclaredEncoding(decoded);
    if (nodes <= limit && !declared.isEmpty() && IsKnownEncoding(declared))
    {
        QTextCodec* named = QTextCodec::codecForName(declared.toLatin1());
        if (named != nullptr && named->mibEnum() != codec->mibEnum())
            nodes = std::max(nodes, MarkupNodes(named->toUnicode(text), limit));
    }
    return nodes;
}

bool WithinDepth(const QByteArray& text, int maxDepth)
{
    return Check(text, maxDepth) == Finding::None;
}

bool WithinDepth(const QString& text, int maxDepth)
{
    return Check(text, maxDepth) == Finding::None;
}

QString Describe(Finding finding)
{
    switch (finding)
    {
        case Finding::DocumentType:
            return QCoreApplication::translate("XmlNesting", "document type declaration");
        case Finding::UnknownEncoding:
            return QCoreApplication::translate("XmlNesting", "unknown encoding");
        case Finding::TooDeep:
            return QCoreApplication::translate("XmlNesting", "nesting too deep");
        case Finding::TooManyAttributes:
            return QCoreApplication::translate("XmlNesting", "too many attributes");
        case Finding::None:
            break;
    }
    return QString();
}
}  // namespace XmlNesting
