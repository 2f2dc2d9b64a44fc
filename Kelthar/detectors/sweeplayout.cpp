#include "sweeplayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    m_taken.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_taken[i] = conv.IndexToFreq(static_cast<int>(i));
    const bool changed =
        m_holding && !std::equal(m_taken.begin(), m_taken.end(), m_held.begin(), m_held.end(), SameFrequency);
    std::swap(m_held, m_taken);
    m_holding = true;
    return changed;
}

void CSweepLayout::Clear()
{
    m_holding = false;
}
