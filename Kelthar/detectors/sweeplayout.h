#pragma once

#include <cstddef>
#include <vector>

#include "sweepmark.h"

class IGarmConv;

// The layout a range spectrum's points were taken under: the mark of its sweep (the plan and the
// converter band's offset), how many points it has, and the frequency the converter gives each of
// them. What a detector derives from one sweep (an analysis history held as point indexes, events in
// progress) means nothing under another layout, so each detector keeps the layout its state belongs to
// and asks, for every spectrum, whether it still holds.
//
// The mark tells, with the two ends: a sweep of the same plan has the same points but for the ranges
// of a multi-range sweep, which take turns under one plan and differ at their ends. The frequencies of
// every point are read from the converter only when the layout changes, not for every spectrum.
class CSweepLayout
{
public:
    // Makes the layout of the converter's last spectrum, of count points, the one held. True when a
    // layout was held and this one differs from it (another mark, another count, or another frequency
    // at either end); the first layout, and one taken after Clear, differs from nothing.
    bool Take(IGarmConv& conv, size_t count);
    // The frequency of each point of the layout held, MHz.
    const std::vector<double>& Frequencies() const { return m_frequencies; }
    // Forgets the layout held.
    void Clear();

private:
    std::vector<double> m_frequencies;
    SWEEP_MARK m_mark;
    bool m_holding = false;
};
