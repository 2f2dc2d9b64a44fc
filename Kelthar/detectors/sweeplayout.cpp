#include "sweeplayout.h"

#include "igarmconv.h"

bool CSweepLayout::Take(IGarmConv& conv, size_t count)
{
    const SWEEP_MARK mark = conv.GetSweepMark();
    const bool same = m_holding && mark == m_mark && count == m_frequencies.size();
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
