#pragma once

#include <QByteArray>
#include <QString>

// How deep the elements of an XML text go, judged before a DOM parser sees it. The DOM parser builds
// and frees its tree by recursion, one stack frame per level, so a file of a few hundred kilobytes
// nesting tens of thousands of elements ends the process; every file format read through the DOM has a
// fixed, small depth, and a text deeper than that is no file of the format.
namespace XmlNesting
{
// The most attributes one element of the program's formats may carry: the richest element written,
// a monitoring task, has about twenty-five. The parsers compare each attribute of an element with every
// earlier one, so an element of tens of thousands would cost minutes; a few hundred costs nothing.
constexpr int kMaxAttributes = 256;

// What refused a text, or None.
enum class Finding
{
    None,
    DocumentType,       // a document type or entity declaration
    UnknownEncoding,    // an encoding other than UTF-8, UTF-16, UTF-32 and ISO-8859-1
    TooDeep,            // an element deeper than the limit
    TooManyAttributes,  // an element with more than kMaxAttributes attributes
};

// Whether the text is one the DOM parser can be handed safely, and if not why. The text is decoded
// as the DOM parser decodes it: by a byte order mark or the zero bytes around the first '<' of a UTF-16
// or UTF-32 text, else as UTF-8, then in the encoding its XML declaration names (the parser applies
// that only to a declaration within its first read; both readings are judged).
// None of the program's formats has a document type declaration (whose entities add elements the
// markup does not show, and multiply text without bound) or an encoding other than UTF-8, UTF-16,
// UTF-32 and ISO-8859-1 (others may write the markup as other letters): a text with either is refused
// whatever its depth. No element may lie deeper than `maxDepth` levels (the document element is level
// 1) or carry more than kMaxAttributes attributes. The markup is scanned first, in time proportional
// to the text, and refuses what it can before any parser runs; the depth is then counted again by a
// reader that does not recurse. The text need not be well-formed: an unclosed element counts as open
// to the end, a stray end tag closes nothing, and the count never falls short of what the parser would
// build.
Finding Check(const QByteArray& text, int maxDepth);
// The same for a text the DOM parser is handed as characters, which it takes as they are.
Finding Check(const QString& text, int maxDepth);
// The markup scan alone, both readings, at any depth: for a reader that does not recurse and stops at
// a document type itself, which needs the declarations, encodings and attribute counts judged before
// it reads the text. Such a reader, handed the bytes, reads on in the declared encoding from the
// character after the declaration of the first reading: that text is judged as well.
Finding CheckMarkup(const QByteArray& text);
// The same with no element deeper than `maxDepth` levels. A reader that does not recurse still keeps
// every open element, a hundred bytes or so each: a text of millions of levels costs it gigabytes, and
// the markup never shows fewer levels than a reader of a text without a document type opens.
Finding CheckMarkup(const QByteArray& text, int maxDepth);

// How many child elements the document element of the text holds, counted from the markup of both
// readings that Check judges: it goes on where a parser stops, so it never counts fewer than the DOM
// parser builds. It counts no further than one past `limit`. Run it on a text that Check passed.
int RootChildren(const QByteArray& text, int limit);

// How many nodes the DOM parser builds of the text at most, counted from the markup of both readings
// as RootChildren counts: each element and each of its attributes, each comment, CDATA section and
// processing instruction, each text between them that is not blanks alone, and each reference to an
// undeclared entity with the text after it. Each costs the DOM a few hundred bytes, whatever few bytes
// of text it takes: five megabytes of "&e;x" build half a gigabyte. The count never falls short of what
// the parser builds, and is exact for a text of elements, attributes and blanks alone (as the program
// writes its files). It counts no further than past `limit`. Run it on a text that Check passed.
qint64 Nodes(const QByteArray& text, qint64 limit);

// True when Check finds nothing.
bool WithinDepth(const QByteArray& text, int maxDepth);
bool WithinDepth(const QString& text, int maxDepth);

// What was found, as the operator reads it in a report ("too many attributes"); empty for None.
QString Describe(Finding finding);
}  // namespace XmlNesting
