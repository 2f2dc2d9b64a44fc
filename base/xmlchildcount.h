#pragma once

#include <QByteArray>

class QDomElement;

// How many elements a format's document element holds, and how many nodes the DOM parser would build
// in all, judged before the parser builds them. A DOM costs tens of bytes for every byte of a short
// empty element ("<b/>"), and a few hundred for every node whatever its text ("&e;", "<!---->"), so a
// reader that takes each child of its root as a record should know that there are too many before it
// parses the text.
namespace XmlChildCount
{
// The nodes a document may hold besides its records: the document element, an XML declaration, and a
// few comments or attributes around them.
constexpr int kNodesAroundRecords = 64;

// True when the document element of the text holds more than `limit` child elements, counted from the
// markup (XmlNesting::RootChildren) as far as the child past the limit, so a text of a million
// children is refused at the cost of `limit` of them; or when the DOM parser would build more nodes of
// the text (XmlNesting::Nodes: elements, attributes, text, comments, instructions, references) than
// `limit` records of `nodesPerChild` nodes each and kNodesAroundRecords more. It never counts fewer
// children or nodes than the DOM parser builds, wherever a stricter reader would stop. Run it on a
// text the markup check (XmlNesting) passed.
bool MoreThan(const QByteArray& text, int limit, int nodesPerChild);

// True when the element has more than `limit` child elements; counts no further. What the parser
// built, counted again.
bool MoreThan(const QDomElement& parent, int limit);
}  // namespace XmlChildCount
