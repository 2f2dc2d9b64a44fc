#include "sweeplayout.h"

#include <cmath>

#include "igarmconv.h"

namespace
{
// A point without a number stays the same point: every spectrum would otherwise count as a new layout.
bool SameFrequency(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace

bool CSweepLayout::Take(IGarmConv& conv, size_t count)
{
    const SWEEP_MARK mark = conv.GetSweepMark();
    // Within one plan a multi-range sweep hands in its ranges in turn, each of as many points: the
    // frequencies of the two ends tell them apart without reading every point.
    const bool same =
        m_holding && mark == m_mark && count == m_frequencies.size() &&
        (count == 0 || (SameFrequency(conv.IndexToFreq(0), m_frequencies.front()) &&
                        SameFrequency(conv.IndexToFreq(static_cast<int>(count) - 1), m_frequencies.back())));
    if (same)
        return false;
    const bool changed = m_holding;
    m_frequencies.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_frequencies[i] = conv.IndexToFreq(static_cast<int>(i));
    m_mark = mark;
    m_holding = true;
    return changed;
}

void CSweepLayout::Clear()
{
    m_holding = false;
}
