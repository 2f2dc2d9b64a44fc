#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <utility>
#include <vector>

// Where each line's record lies in a waterfall buffer file: line time (ms) to byte offset. Records
// are appended in time order on a regular time grid, one after the other, so the table keeps runs
// of evenly spaced entries rather than one entry per line: an hour of lines on one grid is one run,
// and only a jump in time (input that stopped for long) starts another. Its memory follows the
// number of jumps, not the length of the recording.
class WaterfallOffsets
{
public:
    WaterfallOffsets() = default;
    WaterfallOffsets(std::initializer_list<std::pair<qint64, qint64>> entries);

    // Maps timeMs to offset. Times are expected in ascending order; an entry at or before the last
    // one drops every entry from its time on first, so the table stays ordered.
    void Insert(qint64 timeMs, qint64 offset);
    // The offset of exactly timeMs, or fallback.
    qint64 value(qint64 timeMs, qint64 fallback = 0) const;
    // The time key nearest to timeMs (the earlier one on a tie) and its offset; false when empty.
    bool Nearest(qint64 timeMs, qint64& keyMs, qint64& offset) const;
    void clear() { m_runs.clear(); }
    bool isEmpty() const { return m_runs.empty(); }
    // Entries mapped, and the bytes the table holds for them.
    qint64 size() const;
    qint64 Bytes() const;

private:
    // count entries: time first + k × timeStep at offset first + k × offsetStep, k = 0 .. count - 1.
    struct Run
    {
        qint64 firstMs = 0;
        qint64 firstOffset = 0;
        qint64 timeStep = 0;
        qint64 offsetStep = 0;
        qint64 count = 0;
        qint64 LastMs() const { return firstMs + (count - 1) * timeStep; }
    };

    std::vector<Run> m_runs;  // ascending by time, runs do not overlap
};
