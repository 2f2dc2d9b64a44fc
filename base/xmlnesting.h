#pragma once

#include <QByteArray>

// How deep the elements of an XML text go, judged from its markup alone, before a DOM parser sees it.
// The DOM parser builds and frees its tree by recursion, one stack frame per level, so a file of a few
// hundred kilobytes nesting tens of thousands of elements ends the process; every file format read
// through the DOM has a fixed, small depth, and a text deeper than that is no file of the format.
namespace XmlNesting
{
// True when no element of `text` lies deeper than `maxDepth` levels (the document element is level 1),
// counting the levels that entities declared in the text can add. The text need not be well-formed: an
// unclosed element counts as open to the end, a stray end tag closes nothing. The count never falls
// short of what a parser would build; it may exceed it for texts no parser accepts. The encoding is
// told by a byte order mark or, without one, by the zero bytes of a UTF-16 or UTF-32 text; any other
// text is read byte by byte, which every encoding that keeps ASCII markup as single bytes allows.
bool WithinDepth(const QByteArray& text, int maxDepth);
}  // namespace XmlNesting
