#include "xmlchildcount.h"

#include <QDomElement>

#include <algorithm>

#include "xmlnesting.h"

namespace XmlChildCount
{
bool MoreThan(const QByteArray& text, int limit, int nodesPerChild)
{
    // Counted from the markup, which a reader that stops at the first error would leave unread where
    // the DOM parser goes on (a control character, an attribute given twice, an undefined entity, an
    // encoding declared too late to apply).
    if (XmlNesting::RootChildren(text, limit) > limit)
        return true;
    const qint64 nodes =
        kNodesAroundRecords + static_cast<qint64>(std::max(limit, 0)) * std::max(nodesPerChild, 1);
    return XmlNesting::Nodes(text, nodes) > nodes;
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
