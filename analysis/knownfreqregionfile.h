#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "iknownfreqdetect.h"

class QSaveFile;

// The regional window's file of one world region: a root element holding one element per range, the
// range's fields as attributes. Numbers are written with round-trip precision, so a range survives a
// save and a reload exactly.
namespace KnownFreqRegionFile
{
// The most ranges a region file may hold: the window and the detector take every one, and the detector
// builds each range a channel raster of up to CKnownFreqDetect::kMaxChannels channels of 24 bytes
// (2.4 MB), so a hundred ranges cap the rasters at about 240 MB. The regions' defaults hold 15, 13 and
// no ranges, and the window disables "Add..." at this many, so it never writes a file it would refuse.
constexpr int kMaxRanges = 100;

// Parses a file's bytes. False when they are no well-formed XML, have no root element or give it more
// than kMaxRanges children, or hold more DOM nodes (comments, instructions, entity references, text,
// attributes) than a file of that many ranges with a note beside each (refused whole, before any range
// is built); otherwise
// true, with the ranges in file order: every element child of the root is a range, whatever its name.
// A missing attribute reads as empty or 0, a number that does not parse as 0; a range with a
// non-finite number or a start above its end is left out and counted in *refused (when given). A range
// of one frequency (start equal to end) is a beacon the detector watches on one channel.
bool Parse(const QByteArray& data, std::vector<KNOWN_FREQ_RANGE>* ranges, int* refused = nullptr);

// The file's bytes for the ranges, UTF-8 without an XML declaration.
QByteArray Serialize(const std::vector<KNOWN_FREQ_RANGE>& ranges);

// Replaces the file at `path` as a whole; false, with the reason in *error, when it could not be
// written, the old file then being left as it was.
bool Save(const QString& path, const std::vector<KNOWN_FREQ_RANGE>& ranges, QString* error = nullptr);

// For tests only: when set, Save calls it with the written file just before committing it, so a test
// can make the write fail there (QSaveFile::cancelWriting) as a full disk would.
extern void (*s_pBeforeCommit)(QSaveFile& file);
}  // namespace KnownFreqRegionFile
