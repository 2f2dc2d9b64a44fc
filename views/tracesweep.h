#pragma once

#include <utility>
#include <vector>

#include "averagefill.h"

// What a live range trace was taken under besides its mark: the frequency table of its sweep (device
// MHz per point, 0.0 where it names none), the range the sweep spread its points over, and how far the
// range average had filled. Copied with the trace at the data hand-over, so that the trace is read where
// its own sweep put it, whatever has moved since.
class CTraceSweep
{
public:
    // A trace of no known sweep: its points cannot be placed, and it is taken as it is (whole).
    CTraceSweep();
    // Takes what the trace handed over now was taken under; the table's room is kept from trace to trace.
    void Take(const std::vector<double>& table, double fromMHz, double toMHz, const AVERAGE_FILL& fill);

    const std::vector<double>& Table() const { return m_table; }
    const AVERAGE_FILL& Fill() const { return m_fill; }
    // Whether the sweep's range is known, which names the points its table does not.
    bool HasRange() const { return m_toMHz > m_fromMHz; }
    // The range the sweep spread its points over (device MHz).
    double FromMHz() const { return m_fromMHz; }
    double ToMHz() const { return m_toMHz; }
    // The device frequency of each of `count` points, MHz; empty without a range.
    std::vector<double> PointFrequencies(int count) const;

    // The device frequency of each of `count` points as `table` and a span lay them out: the table's
    // where it names one, else spread evenly over fromMHz..toMHz, point i at its start (as the readout
    // spreads them over the window they were swept for).
    static std::vector<double> PointFrequencies(const std::vector<double>& table, double fromMHz,
                                                double toMHz, int count);
    // The first and last point of each ascending run of `freqs` (each point spanning up to the next)
    // that lowMHz..highMHz reaches; none for a run it lies wholly outside.
    static std::vector<std::pair<int, int>> PointsWithin(const std::vector<double>& freqs, double lowMHz,
                                                         double highMHz);

private:
    std::vector<double> m_table;
    double m_fromMHz = 0.0;
    double m_toMHz = 0.0;
    AVERAGE_FILL m_fill;
};
