#pragma once

#include <QByteArray>
#include <QString>

// How deep the elements of an XML text go, judged before a DOM parser sees it. The DOM parser builds
// and frees its tree by recursion, one stack frame per level, so a file of a few hundred kilobytes
// nesting tens of thousands of elements ends the process; every file format read through the DOM has a
// fixed, small depth, and a text deeper than that is no file of the format.
namespace XmlNesting
{
// True when no element of `text` lies deeper than `maxDepth` levels (the document element is level 1).
// The text is decoded as the DOM parser decodes it: by a byte order mark or the zero bytes around the
// first '<' of a UTF-16 or UTF-32 text, else as UTF-8, then in the encoding its XML declaration names
// (the parser applies that only to a declaration within its first read; both readings are counted).
// None of the program's formats has a document type declaration (whose entities add elements the
// markup does not show) or an encoding other than UTF-8, UTF-16, UTF-32 and ISO-8859-1 (others may
// write the markup as other letters): a text with either is refused whatever its depth. The depth is
// counted by a reader that does not recurse; the text need not be well-formed: an unclosed element
// counts as open to the end, a stray end tag closes nothing, and the count never falls short of what
// the parser would build.
bool WithinDepth(const QByteArray& text, int maxDepth);
// The same for a text the DOM parser is handed as characters, which it takes as they are.
bool WithinDepth(const QString& text, int maxDepth);
}  // namespace XmlNesting
