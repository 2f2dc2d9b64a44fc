#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "archivesignalentry.h"

// The template file: one template's ranges as XML, a root element "Templates" holding one empty
// element "Item" per range with the attributes "StartFreq" and "EndFreq" in MHz. The template's name is
// not in the file but taken from the file's name. Reading needs QtCore and QtXml only, so the reader is
// tested and fuzzed without the window.
class CTemplateFile
{
public:
    // The most ranges the templates hold together, and so the most a file may hold: every range of
    // every template is read on each data tick (the known-frequency detector gets a copy of the enabled
    // ones, the range view compares them all with what it last drew), about 80 ns a range, and the
    // templates window shows each in its tree, rebuilt after every change. Ten thousand keep the tick's
    // share under a millisecond of its 10 ms; templates made by hand hold tens of ranges.
    static constexpr int kMaxRanges = 10000;

    // The ranges of a file's text, in file order: every element child of the document element counts,
    // whatever its name; a missing attribute or one that is not a number reads as 0.0 MHz, and an item
    // with a number that is not finite is skipped. Text that does not parse gives no range, and so does
    // text of more than `maxRanges` items, or of more DOM nodes (comments, instructions, entity
    // references, text, attributes) than so many items with a note beside each (refused whole, before
    // any range is built). Each range is an archive entry with only its bounds set.
    static std::vector<ARCHIVE_SIGNAL_ENTRY> Read(const QByteArray& text, int maxRanges = kMaxRanges);

    // The file's text for the given ranges: UTF-8 without a declaration, one space of indentation per
    // level, the bounds as the shortest text that reads back to the same number.
    static QByteArray Write(const std::vector<ARCHIVE_SIGNAL_ENTRY>& ranges);

    // The name of the template a file holds: the file's name up to its first dot, or the whole file
    // name when that part is empty (".xml"), since an empty name would stand for the unnamed template.
    static QString TemplateName(const QString& path);
};
