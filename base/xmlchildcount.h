#pragma once

#include <QByteArray>

class QDomElement;

// How many elements a format's document element holds, judged before a DOM parser builds them. A DOM
// costs tens of bytes for every byte of a short empty element ("<b/>"), so a reader that takes each
// child of its root as a record should know that there are too many before it parses the text.
namespace XmlChildCount
{
// True when the document element of the text holds more than `limit` child elements, counted from
// the markup (XmlNesting::RootChildren) as far as the child past the limit, so a text of a million
// children is refused at the cost of `limit` of them. It never counts fewer children than the DOM
// parser builds, wherever a stricter reader would stop. Run it on a text the markup check (XmlNesting)
// passed.
bool MoreThan(const QByteArray& text, int limit);

// True when the element has more than `limit` child elements; counts no further. What the parser
// built, counted again.
bool MoreThan(const QDomElement& parent, int limit);
}  // namespace XmlChildCount
