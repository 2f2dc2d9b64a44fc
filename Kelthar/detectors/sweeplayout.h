#pragma once

#include <cstddef>
#include <vector>

class IGarmConv;

// The layout a range spectrum's points were taken under: how many there are and the frequency the
// converter gives each of them (its frequency table, the known-range layout and the converter band's
// offset all show there). What a detector derives from one sweep (an analysis history held as point
// indexes, events in progress) means nothing under another layout, so each detector keeps the layout
// its state belongs to and asks, for every spectrum, whether it still holds.
//
// Two buffers take turns: once both have a spectrum's size, a spectrum of the same size costs one pass
// of the converter and a comparison, and no allocation.
class CSweepLayout
{
public:
    // Reads the frequency of each of the count points from the converter and makes them the layout
    // held. True when a layout was held and this one differs from it (another count, or any point at
    // another frequency); the first layout, and one taken after Clear, differs from nothing.
    bool Take(IGarmConv& conv, size_t count);
    // The frequency of each point of the layout held, MHz.
    const std::vector<double>& Frequencies() const { return m_held; }
    // Forgets the layout held.
    void Clear();

private:
    std::vector<double> m_held;
    std::vector<double> m_taken;
    bool m_holding = false;
};
