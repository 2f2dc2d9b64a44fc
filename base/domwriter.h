#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// The text of a DOM document, written in one pass: the same characters QDomDocument::toString(indent)
// gives in this Qt (and the same bytes as toByteArray(indent)), in time proportional to the text, but
// for U+FFFE and U+FFFF in values and text (see below).
// Qt's own writer escapes a value by replacing each character in place, which moves the rest of the
// value every time: a value of a million quotes takes it half a minute. Every file the program keeps
// as a DOM text is written through here, so a file saved before reads and saves as it did.
//
// What it reproduces of Qt's writer, deliberate oddities included:
// - an element starts on a line of its own, `indent` spaces per level, unless text or CDATA comes
//   just before it; it ends its line unless text or CDATA follows; an element whose first child is
//   text opens without a line break, and one whose last child is text closes without indentation;
//   an indent of -1 writes no line breaks around elements (comments and processing instructions
//   still end their lines);
// - attributes in the order of the element's attribute map (QDomNamedNodeMap::item), values in
//   double quotes with '<', '"', '&', a '>' after "]]", tab, line feed and carriage return written as
//   references; text with '<', '&', the '>' of "]]>" and carriage return as references, and '"' too
//   in text outside an element;
// - a character the output encoding cannot carry written as a hexadecimal character reference, per
//   UTF-16 unit; the encoding is the one the document's XML declaration names (the leading
//   processing instruction "xml"), UTF-8 when it names none or one Qt does not know;
// - comments, CDATA sections and processing instructions as they are, a space before the end of a
//   comment that ends in '-', a line break after each processing instruction; entity references as
//   "&name;"; the document type, when it has a name, after the leading XML declarations.
//
// What it does not reproduce: Qt writes U+FFFE and U+FFFF as they are, and its parser takes either,
// met as it is, for the end of its input, so a document holding one (a range named by a reference to
// it, which the parser reads) would not read back. Here they are written as the references "&#xfffe;"
// and "&#xffff;" wherever references are written (values, text, namespace names), as Qt itself writes
// them in an encoding that cannot carry them. Comments, CDATA sections and instructions, which take no
// references, keep them as they are: no parsed document holds them there, and the program writes none.
namespace DomWriter
{
// As QDomDocument::toString(indent).
QString ToString(const QDomDocument& document, int indent = 1);
// As QDomDocument::toByteArray(indent): the text in UTF-8, whatever encoding it declares.
QByteArray ToByteArray(const QDomDocument& document, int indent = 1);
}  // namespace DomWriter
