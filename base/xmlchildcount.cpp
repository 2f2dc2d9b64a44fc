#include "xmlchildcount.h"

#include <QDomElement>
#include <QXmlStreamReader>

namespace XmlChildCount
{
bool MoreThan(const QByteArray& text, int limit)
{
    QXmlStreamReader reader(text);
    // The formats have no namespaces, and the DOM parser is handed them without: a prefix nobody
    // declared must not stop the count.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int children = 0;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
            case QXmlStreamReader::DTD:
                // Its entities are the depth check's to refuse; none is expanded here.
                return false;
            case QXmlStreamReader::StartElement:
                if (++depth == 2 && ++children > limit)
                    return true;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    return false;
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
