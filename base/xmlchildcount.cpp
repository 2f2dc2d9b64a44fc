#include "xmlchildcount.h"

#include <QDomElement>

#include "xmlnesting.h"

namespace XmlChildCount
{
bool MoreThan(const QByteArray& text, int limit)
{
    // Counted from the markup, which a reader that stops at the first error would leave unread where
    // the DOM parser goes on (a control character, an attribute given twice, an undefined entity, an
    // encoding declared too late to apply).
    return XmlNesting::RootChildren(text, limit) > limit;
}

bool MoreThan(const QDomElement& parent, int limit)
{
    int children = 0;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        if (++children > limit)
            return true;
    }
    return false;
}
}  // namespace XmlChildCount
