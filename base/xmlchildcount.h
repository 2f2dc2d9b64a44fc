#pragma once

#include <QByteArray>

class QDomElement;

// How many elements a format's document element holds, judged before a DOM parser builds them. A DOM
// costs tens of bytes for every byte of a short empty element ("<b/>"), so a reader that takes each
// child of its root as a record should know that there are too many before it parses the text.
namespace XmlChildCount
{
// True when the document element of the text holds more than `limit` child elements among those a
// reader that does not recurse finds before its first error or a document type declaration. It reads
// only as far as the child past the limit, so a text of a million children is refused at the cost of
// `limit` of them. False says nothing about the rest of a text it stopped in: the DOM parser takes
// some texts this reader stops at (an undefined entity, a character reference to a control
// character), so a reader counts what its parser built too (the overload below). Run it on a text
// the markup check (XmlNesting) passed: it reads every attribute of the elements it meets, and checks
// each against the earlier ones of its element.
bool MoreThan(const QByteArray& text, int limit);

// True when the element has more than `limit` child elements; counts no further.
bool MoreThan(const QDomElement& parent, int limit);
}  // namespace XmlChildCount
