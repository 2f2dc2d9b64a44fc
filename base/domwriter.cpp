#include "domwriter.h"

#include <QDomNamedNodeMap>
#include <QSet>
#include <QTextCodec>

#include <vector>

namespace
{
// What an escaped text turns into references besides '<', '&' and the '>' of "]]>".
enum Escapes : unsigned
{
    Quotes = 0x1,           // '"'
    AttributeBlanks = 0x2,  // tab, line feed and carriage return, which attribute values lose otherwise
    CarriageReturns = 0x4,  // carriage return, which line-end handling turns into a line feed
};

class CTextWriter
{
public:
    CTextWriter(QString& out, int indent) : m_out(out), m_indent(indent) {}

    void SetCodec(QTextCodec* codec)
    {
        m_pCodec = codec;
        m_encodable.clear();
    }

    void Append(QLatin1String text) { m_out.append(text); }
    void Append(const QString& text) { m_out.append(text); }
    void Append(char c) { m_out.append(QLatin1Char(c)); }

    // Qt's writer ends a line with its stream's line end.
    void EndLine() { m_out.append(QLatin1Char('\n')); }

    void Indent(int depth)
    {
        if (m_indent >= 1)
            m_out.append(QString(depth * m_indent, QLatin1Char(' ')));
    }

    // Element lines are left unbroken at an indent of -1 only.
    bool BreaksLines() const { return m_indent != -1; }

    // The text with what `escapes` names written as references, in one pass: runs that need nothing
    // are copied whole.
    void AppendEscaped(const QString& text, unsigned escapes)
    {
        const QChar* const data = text.constData();
        const int size = text.size();
        int copiedUpTo = 0;
        for (int i = 0; i < size; ++i)
        {
            const ushort c = data[i].unicode();
            QLatin1String reference;
            switch (c)
            {
                case '<':
                    reference = QLatin1String("&lt;");
                    break;
                case '"':
                    if (escapes & Quotes)
                        reference = QLatin1String("&quot;");
                    break;
                case '&':
                    reference = QLatin1String("&amp;");
                    break;
                case '>':
                    // Qt looks at what it has written: two brackets written as they are.
                    if (i >= 2 && data[i - 1] == QLatin1Char(']') && data[i - 2] == QLatin1Char(']') &&
                        CanEncode(']'))
                        reference = QLatin1String("&gt;");
                    break;
                case 0x9:
                    if (escapes & AttributeBlanks)
                        reference = QLatin1String("&#x9;");
                    break;
                case 0xA:
                    if (escapes & AttributeBlanks)
                        reference = QLatin1String("&#xa;");
                    break;
                case 0xD:
                    if (escapes & (AttributeBlanks | CarriageReturns))
                        reference = QLatin1String("&#xd;");
                    break;
                default:
                    break;
            }
            if (reference.size() == 0 && CanEncode(c) && !EndsTheReadersInput(c))
                continue;
            m_out.append(data + copiedUpTo, i - copiedUpTo);
            copiedUpTo = i + 1;
            if (reference.size() != 0)
            {
                m_out.append(reference);
                continue;
            }
            m_out.append(QLatin1String("&#x"));
            m_out.append(QString::number(c, 16));
            m_out.append(QLatin1Char(';'));
        }
        m_out.append(data + copiedUpTo, size - copiedUpTo);
    }

private:
    // Qt's DOM parser takes these two characters, met as they are, for the end of its input, and a
    // document holding one would not read back; it takes their character references as the characters.
    // Written so, they are the only characters whose text departs from Qt's writer.
    static bool EndsTheReadersInput(ushort c) { return c == 0xFFFE || c == 0xFFFF; }

    // The codec's own answer for each UTF-16 unit, asked once per unit: asking costs a conversion.
    bool CanEncode(ushort c)
    {
        if (m_encodable.empty())
            m_encodable.assign(0x10000, kUnknown);
        signed char& known = m_encodable[c];
        if (known == kUnknown)
            known = m_pCodec->canEncode(QChar(c)) ? 1 : 0;
        return known == 1;
    }

    static constexpr signed char kUnknown = -1;

    QString& m_out;
    const int m_indent;
    QTextCodec* m_pCodec = nullptr;
    std::vector<signed char> m_encodable;
};

// The blanks Qt's pattern takes around the '=': ASCII ones only, not every character QChar calls a
// space.
bool IsPatternBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= 0x9 && u <= 0xD);
}

// Whether the text is well-formed UTF-16: Qt's pattern matcher finds nothing at all in one that is not.
bool IsWellFormedUtf16(const QString& text)
{
    for (int i = 0; i < text.size(); ++i)
    {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

// The encoding an XML declaration names, found as Qt's writer finds it: the first "encoding" that
// blanks, '=', blanks and a name in double or single quotes follow. Each quote's last position settles
// at once whether a quote opened at a candidate closes, so the search stays linear.
QString DeclaredEncoding(const QString& data)
{
    if (!IsWellFormedUtf16(data))
        return QString();
    const QLatin1String key("encoding");
    const int size = data.size();
    const int lastDouble = data.lastIndexOf(QLatin1Char('"'));
    const int lastSingle = data.lastIndexOf(QLatin1Char('\''));
    for (int at = data.indexOf(key); at >= 0; at = data.indexOf(key, at + 1))
    {
        int i = at + key.size();
        while (i < size && IsPatternBlank(data.at(i)))
            ++i;
        if (i >= size || data.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < size && IsPatternBlank(data.at(i)))
            ++i;
        if (i >= size)
            continue;
        const QChar quote = data.at(i);
        const bool closes =
            (quote == QLatin1Char('"') && i < lastDouble) || (quote == QLatin1Char('\'') && i < lastSingle);
        if (!closes)
            continue;
        const int close = data.indexOf(quote, i + 1);
        return data.mid(i + 1, close - i - 1);
    }
    return QString();
}

bool IsXmlDeclaration(const QDomNode& node)
{
    return node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml");
}

// A public or system identifier in the quote it does not hold.
QString Quoted(const QString& value)
{
    const QChar quote = value.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
    return quote + value + quote;
}

void WriteNotation(CTextWriter& writer, const QDomNotation& notation)
{
    writer.Append(QLatin1String("<!NOTATION "));
    writer.Append(notation.nodeName());
    writer.Append(' ');
    if (!notation.publicId().isNull())
    {
        writer.Append(QLatin1String("PUBLIC "));
        writer.Append(Quoted(notation.publicId()));
        if (!notation.systemId().isNull())
        {
            writer.Append(' ');
            writer.Append(Quoted(notation.systemId()));
        }
    }
    else
    {
        writer.Append(QLatin1String("SYSTEM "));
        writer.Append(Quoted(notation.systemId()));
    }
    writer.Append('>');
    writer.EndLine();
}

// An internal entity's value goes out through UTF-8, with '%' written as "&#60;" (sic: Qt's writer
// does so), '"' as "&#34;" and the '&' of a character reference as "&#38;".
QString EntityValue(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    QByteArray encoded;
    encoded.reserve(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
    {
        const char c = bytes.at(i);
        if (c == '%')
            encoded.append("&#60;");
        else if (c == '"')
            encoded.append("&#34;");
        else if (c == '&' && i + 1 < bytes.size() && bytes.at(i + 1) == '#')
            encoded.append("&#38;");
        else
            encoded.append(c);
    }
    return QString::fromUtf8(encoded);
}

void WriteEntity(CTextWriter& writer, const QDomEntity& entity)
{
    QString name = entity.nodeName();
    if (name.startsWith(QLatin1Char('%')))
        name = QLatin1String("% ") + name.mid(1);
    writer.Append(QLatin1String("<!ENTITY "));
    writer.Append(name);
    if (entity.systemId().isNull() && entity.publicId().isNull())
    {
        writer.Append(QLatin1String(" \""));
        writer.Append(EntityValue(entity.nodeValue()));
        writer.Append(QLatin1String("\">"));
        writer.EndLine();
        return;
    }
    writer.Append(' ');
    if (entity.publicId().isNull())
    {
        writer.Append(QLatin1String("SYSTEM "));
        writer.Append(Quoted(entity.systemId()));
    }
    else
    {
        writer.Append(QLatin1String("PUBLIC "));
        writer.Append(Quoted(entity.publicId()));
        writer.Append(' ');
        writer.Append(Quoted(entity.systemId()));
    }
    if (!entity.notationName().isNull())
    {
        writer.Append(QLatin1String(" NDATA "));
        writer.Append(entity.notationName());
    }
    writer.Append('>');
    writer.EndLine();
}

void WriteDocumentType(CTextWriter& writer, const QDomDocumentType& type)
{
    if (type.isNull() || type.name().isEmpty())
        return;
    writer.Append(QLatin1String("<!DOCTYPE "));
    writer.Append(type.name());
    if (!type.publicId().isNull())
    {
        writer.Append(QLatin1String(" PUBLIC "));
        writer.Append(Quoted(type.publicId()));
        if (!type.systemId().isNull())
        {
            writer.Append(' ');
            writer.Append(Quoted(type.systemId()));
        }
    }
    else if (!type.systemId().isNull())
    {
        writer.Append(QLatin1String(" SYSTEM "));
        writer.Append(Quoted(type.systemId()));
    }
    const QDomNamedNodeMap entities = type.entities();
    const QDomNamedNodeMap notations = type.notations();
    if (entities.length() > 0 || notations.length() > 0)
    {
        writer.Append(QLatin1String(" ["));
        writer.EndLine();
        for (int i = 0; i < notations.length(); ++i)
            WriteNotation(writer, notations.item(i).toNotation());
        for (int i = 0; i < entities.length(); ++i)
            WriteEntity(writer, entities.item(i).toEntity());
        writer.Append(']');
    }
    writer.Append('>');
    writer.EndLine();
}

// The element's name as written, and with it the declaration of its namespace (elements made with
// namespaces only).
QString QualifiedName(const QDomElement& element, QString* declaration)
{
    if (element.namespaceURI().isNull())
        return element.tagName();
    if (element.prefix().isEmpty())
    {
        *declaration = QLatin1String(" xmlns");
        return element.tagName();
    }
    *declaration = QLatin1String(" xmlns:") + element.prefix();
    return element.prefix() + QLatin1Char(':') + element.tagName();
}

// The start tag up to its '>' or "/>": name, namespace declaration and attributes.
void WriteStartTag(CTextWriter& writer, const QDomElement& element, const QString& qualifiedName,
                   const QString& declaration)
{
    writer.Append('<');
    writer.Append(qualifiedName);
    if (!declaration.isNull())
    {
        writer.Append(declaration);
        writer.Append(QLatin1String("=\""));
        writer.AppendEscaped(element.namespaceURI(), Quotes);
        writer.Append('"');
    }

    // The map offers its items by index only, each walked to from its start: an element costs the
    // square of its attribute count. The readers refuse elements of more than a few hundred, and the
    // program's own carry a few dozen at most.
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.length();
    QSet<QString> declaredPrefixes;
    for (int i = 0; i < count; ++i)
    {
        const QDomAttr attribute = attributes.item(i).toAttr();
        writer.Append(' ');
        if (attribute.namespaceURI().isNull())
        {
            writer.Append(attribute.name());
        }
        else
        {
            writer.Append(attribute.prefix());
            writer.Append(':');
            writer.Append(attribute.name());
        }
        writer.Append(QLatin1String("=\""));
        writer.AppendEscaped(attribute.value(), Quotes | AttributeBlanks);
        writer.Append('"');
        if (attribute.namespaceURI().isNull())
            continue;
        // The prefix is declared where the element does not declare it already, once per element.
        const QString prefix = attribute.prefix();
        if (attribute.parentNode().prefix() != prefix && !declaredPrefixes.contains(prefix))
        {
            writer.Append(QLatin1String(" xmlns:"));
            writer.Append(prefix);
            writer.Append(QLatin1String("=\""));
            writer.AppendEscaped(attribute.namespaceURI(), Quotes | AttributeBlanks);
            writer.Append('"');
            declaredPrefixes.insert(prefix);
        }
    }
}

// An element whose end tag is still to come, or a node whose children are written at its own depth
// with nothing around them.
struct Open
{
    QDomNode node;
    int depth = 0;
    QString qualifiedName;  // null for a node with nothing around its children
};

// The children of the document, depth first, without recursion: the element at the top of `open` is
// the one whose children are being written.
void WriteChildren(CTextWriter& writer, const QDomDocument& document)
{
    std::vector<Open> open;
    bool typeWritten = false;
    QDomNode node = document.firstChild();
    int depth = 0;
    while (true)
    {
        if (node.isNull())
        {
            if (open.empty())
                return;
            const Open closed = open.back();
            open.pop_back();
            node = closed.node.nextSibling();
            depth = closed.depth;
            if (closed.qualifiedName.isNull())
                continue;
            if (!closed.node.lastChild().isText())
                writer.Indent(depth);
            writer.Append(QLatin1String("</"));
            writer.Append(closed.qualifiedName);
            writer.Append('>');
            if (!node.isText() && writer.BreaksLines())
                writer.EndLine();
            continue;
        }

        // The document type comes after the XML declarations at the head of the document.
        if (open.empty() && !typeWritten && !IsXmlDeclaration(node))
        {
            WriteDocumentType(writer, document.doctype());
            typeWritten = true;
        }

        const QDomNode next = node.nextSibling();
        switch (node.nodeType())
        {
            case QDomNode::ElementNode:
            {
                const QDomElement element = node.toElement();
                if (!node.previousSibling().isText())
                    writer.Indent(depth);
                QString declaration;
                const QString qualifiedName = QualifiedName(element, &declaration);
                WriteStartTag(writer, element, qualifiedName, declaration);
                if (node.hasChildNodes())
                {
                    writer.Append('>');
                    if (!node.firstChild().isText() && writer.BreaksLines())
                        writer.EndLine();
                    open.push_back({node, depth, qualifiedName});
                    node = node.firstChild();
                    ++depth;
                    continue;
                }
                writer.Append(QLatin1String("/>"));
                if (!next.isText() && writer.BreaksLines())
                    writer.EndLine();
                break;
            }
            case QDomNode::TextNode:
                writer.AppendEscaped(node.nodeValue(), node.parentNode().isElement()
                                                           ? CarriageReturns
                                                           : CarriageReturns | Quotes);
                break;
            case QDomNode::CDATASectionNode:
                writer.Append(QLatin1String("<![CDATA["));
                writer.Append(node.nodeValue());
                writer.Append(QLatin1String("]]>"));
                break;
            case QDomNode::CommentNode:
            {
                if (!node.previousSibling().isText())
                    writer.Indent(depth);
                const QString text = node.nodeValue();
                writer.Append(QLatin1String("<!--"));
                writer.Append(text);
                if (text.endsWith(QLatin1Char('-')))
                    writer.Append(' ');
                writer.Append(QLatin1String("-->"));
                if (!next.isText())
                    writer.EndLine();
                break;
            }
            case QDomNode::ProcessingInstructionNode:
                writer.Append(QLatin1String("<?"));
                writer.Append(node.nodeName());
                writer.Append(' ');
                writer.Append(node.nodeValue());
                writer.Append(QLatin1String("?>"));
                writer.EndLine();
                break;
            case QDomNode::EntityReferenceNode:
                writer.Append('&');
                writer.Append(node.nodeName());
                writer.Append(';');
                break;
            case QDomNode::DocumentTypeNode:
                WriteDocumentType(writer, node.toDocumentType());
                break;
            case QDomNode::EntityNode:
                WriteEntity(writer, node.toEntity());
                break;
            case QDomNode::NotationNode:
                WriteNotation(writer, node.toNotation());
                break;
            default:
                // Any other node stands for its children alone.
                if (node.hasChildNodes())
                {
                    open.push_back({node, depth, QString()});
                    node = node.firstChild();
                    continue;
                }
                break;
        }
        node = next;
    }
}
}  // namespace

namespace DomWriter
{
QString ToString(const QDomDocument& document, int indent)
{
    QString text;
    if (document.isNull())
        return text;
    CTextWriter writer(text, indent);
    QTextCodec* codec = nullptr;
    const QDomNode first = document.firstChild();
    if (IsXmlDeclaration(first))
    {
        const QString encoding = DeclaredEncoding(first.nodeValue());
        if (!encoding.isEmpty())
            codec = QTextCodec::codecForName(encoding.toLatin1());
    }
    if (codec == nullptr)
        codec = QTextCodec::codecForName("UTF-8");
    writer.SetCodec(codec);
    WriteChildren(writer, document);
    return text;
}

QByteArray ToByteArray(const QDomDocument& document, int indent)
{
    return ToString(document, indent).toUtf8();
}
}  // namespace DomWriter
