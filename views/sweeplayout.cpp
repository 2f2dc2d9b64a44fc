/*
 * Decides whether each new sweep mark keeps the layout already held or begins a new one. Expect
 * primes a command's range and offset. TakeSweep compares a mark's range, offset and table with
 * it. The one TakeKnownRanges call that follows compares the known ranges. A change in either is
 * reported as true.
 */
#include "sweeplayout.h"

#include <algorithm>

namespace
{
// The same ranges laid out: by name and span, whatever the calculator has filled in of their positions.
bool SameRanges(const std::vector<KNOWN_RANGE_ITEM>& a, const std::vector<KNOWN_RANGE_ITEM>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KNOWN_RANGE_ITEM& x, const KNOWN_RANGE_ITEM& y)
                      { return x.name == y.name && x.start == y.start && x.end == y.end; });
}
}  // namespace

void CSweepLayout::Expect(double fromMHz, double toMHz, double offsetMHz)
{
    m_known = true;
    m_fromMHz = fromMHz;
    m_toMHz = toMHz;
    m_offsetMHz = offsetMHz;
    m_hasTable = false;
    m_hasRanges = false;
    m_rangesDue = false;
}

bool CSweepLayout::TakeSweep(const std::vector<double>& table, double fromMHz, double toMHz, double offsetMHz)
{
    // After Expect no table is held, so only range and offset decide; Expect(100, 200, 0) then
    // TakeSweep(t, 100, 200, 0) is no change whatever t holds.
    const bool same = m_fromMHz == fromMHz && m_toMHz == toMHz && m_offsetMHz == offsetMHz &&
                      (!m_hasTable || m_table == table);
    const bool changed = m_known && !same;
    m_known = true;
    m_fromMHz = fromMHz;
    m_toMHz = toMHz;
    m_offsetMHz = offsetMHz;
    // An unchanged layout keeps the table it first took.
    if (!m_hasTable || changed)
        m_table.assign(table.begin(), table.end());
    m_hasTable = true;
    // A new layout takes whatever ranges its data bring.
    if (changed)
        m_hasRanges = false;
    // Lets exactly one following TakeKnownRanges call compare.
    m_rangesDue = true;
    return changed;
}

bool CSweepLayout::TakeKnownRanges(const std::vector<KNOWN_RANGE_ITEM>& ranges)
{
    if (!m_rangesDue)
        return false;
    m_rangesDue = false;
    // The first ranges after Expect or a change are never reported as a change.
    const bool changed = m_hasRanges && !SameRanges(m_ranges, ranges);
    m_ranges = ranges;
    m_hasRanges = true;
    return changed;
}
