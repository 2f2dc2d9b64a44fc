#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

#include "iknownfreqdetect.h"

class QSaveFile;

// The regional window's file of one world region: a root element holding one element per range, the
// range's fields as attributes. Numbers are written with round-trip precision, so a range survives a
// save and a reload exactly.
namespace KnownFreqRegionFile
{
// What a region file may make the detector build, counted where it is spent. Channels: the detector
// builds each range a raster of up to kKnownFreqMaxChannelsPerRange channels of 24 bytes, so the
// rasters of a whole file are bounded by their channels, not by how many ranges hold them (a range of
// Band or Step 0 builds none): a million channels, 24 MB. The regions' defaults hold about a thousand.
constexpr int kMaxChannels = 1000000;
// Ranges: each is a DOM element while the file is read, a record in the detector and a row of the
// window's list, a few kilobytes in all whatever its channels; ten thousand take some tens of MB. The
// window disables "Add..." at this many and refuses a range whose channels would pass kMaxChannels, so
// it never writes a file it would refuse.
constexpr int kMaxRanges = 10000;

// The channels the detector builds for these ranges (KnownFreqChannelCount of each), counted up to a
// little past `most` at the most: the count stops once it is past it.
int64_t ChannelCount(const std::vector<KNOWN_FREQ_RANGE>& ranges, int64_t most = kMaxChannels);

// Parses a file's bytes. False when they are no well-formed XML, have no root element, give it more
// than kMaxRanges children or hold more DOM nodes (comments, instructions, entity references, text,
// attributes) than a file of that many ranges with a note beside each (refused whole, before any range
// is built), or ranges whose channels number more than kMaxChannels (refused whole, before the
// detector builds any); otherwise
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
