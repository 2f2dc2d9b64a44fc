#include "xmlnesting.h"

#include <QLatin1String>
#include <QString>
#include <QTextCodec>

#include <algorithm>

namespace
{
// The text as the parser would decode it, as far as markup goes.
QString Decoded(const QByteArray& bytes)
{
    if (QTextCodec* codec = QTextCodec::codecForUtfText(bytes, nullptr))
        return codec->toUnicode(bytes);
    const char* name = nullptr;
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] != 0)
        name = "UTF-32BE";
    else if (bytes.size() >= 4 && bytes[0] != 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0)
        name = "UTF-32LE";
    else if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0)
        name = "UTF-16BE";
    else if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
        name = "UTF-16LE";
    if (name)
    {
        if (QTextCodec* codec = QTextCodec::codecForName(name))
            return codec->toUnicode(bytes);
    }
    // Markup is ASCII; bytes of other characters never read as '<', '>' or a quote in UTF-8 or in the
    // single-byte and East Asian encodings a declaration may name.
    return QString::fromLatin1(bytes);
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
// not close it.
int PastTag(const QString& text, int from, bool* empty)
{
    QChar quote;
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
        else if (c == QLatin1Char('>'))
        {
            *empty = i > from && text[i - 1] == QLatin1Char('/');
            return i + 1;
        }
    }
    *empty = false;
    return text.size();
}

// The levels an entity value may add: every '<' in it, and every character reference, which becomes
// markup when the entity is used.
int LevelsIn(const QString& text, int from, int end)
{
    int levels = 0;
    for (int i = from; i < end; ++i)
    {
        if (text[i] == QLatin1Char('<') ||
            (text[i] == QLatin1Char('&') && i + 1 < end && text[i + 1] == QLatin1Char('#')))
            ++levels;
    }
    return levels;
}

// Just past a declaration ("<!DOCTYPE ...>") whose keyword starts at `from`. The entities of its
// internal subset may hold elements, and an entity may use another, so the levels of all their values
// are added to *entityLevels.
int PastDeclaration(const QString& text, int from, int* entityLevels)
{
    bool subset = false;
    int i = from;
    while (i < text.size())
    {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        {
            const int close = text.indexOf(c, i + 1);
            const int end = close < 0 ? text.size() : close;
            if (subset)
                *entityLevels += LevelsIn(text, i + 1, end);
            i = end + 1;
        }
        else if (subset && Starts(text, i, QLatin1String("<!--")))
        {
            i = After(text, i + 4, QLatin1String("-->"));
        }
        else if (subset && Starts(text, i, QLatin1String("<?")))
        {
            i = After(text, i + 2, QLatin1String("?>"));
        }
        else
        {
            if (c == QLatin1Char('['))
                subset = true;
            else if (c == QLatin1Char(']'))
                subset = false;
            else if (c == QLatin1Char('>') && !subset)
                return i + 1;
            ++i;
        }
    }
    return text.size();
}
}  // namespace

namespace XmlNesting
{
bool WithinDepth(const QByteArray& text, int maxDepth)
{
    const QString decoded = Decoded(text);
    int depth = 0;
    int entityLevels = 0;
    int i = 0;
    while ((i = decoded.indexOf(QLatin1Char('<'), i)) >= 0)
    {
        if (Starts(decoded, i, QLatin1String("<!--")))
        {
            i = After(decoded, i + 4, QLatin1String("-->"));
        }
        else if (Starts(decoded, i, QLatin1String("<![CDATA[")))
        {
            i = After(decoded, i + 9, QLatin1String("]]>"));
        }
        else if (Starts(decoded, i, QLatin1String("<?")))
        {
            i = After(decoded, i + 2, QLatin1String("?>"));
        }
        else if (Starts(decoded, i, QLatin1String("<!")))
        {
            i = PastDeclaration(decoded, i + 2, &entityLevels);
            if (entityLevels > maxDepth)
                return false;
        }
        else if (Starts(decoded, i, QLatin1String("</")))
        {
            depth = std::max(0, depth - 1);
            i = After(decoded, i + 2, QLatin1String(">"));
        }
        else
        {
            // An element, empty or not, lies one level below the open ones, and the entities used in
            // it may add theirs.
            if (depth + 1 + entityLevels > maxDepth)
                return false;
            bool empty = false;
            i = PastTag(decoded, i + 1, &empty);
            if (!empty)
                ++depth;
        }
    }
    return true;
}
}  // namespace XmlNesting
