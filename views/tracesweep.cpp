/*
 * Records the sweep a trace was taken under and places its points in frequency. PointFrequencies
 * takes a point's frequency from the table where the table names one, else spreads the point
 * evenly over the span. PointsWithin turns those frequencies into index runs that a frequency
 * window reaches.
 */
#include "tracesweep.h"

#include <cstddef>

CTraceSweep::CTraceSweep() : m_fill{1, 1}
{
}

void CTraceSweep::Take(const std::vector<double>& table, double fromMHz, double toMHz,
                       const AVERAGE_FILL& fill)
{
    m_table.assign(table.begin(), table.end());
    m_fromMHz = fromMHz;
    m_toMHz = toMHz;
    m_fill = fill;
}

std::vector<double> CTraceSweep::PointFrequencies(int count) const
{
    if (!HasRange())
        return {};
    return PointFrequencies(m_table, m_fromMHz, m_toMHz, count);
}

std::vector<double> CTraceSweep::PointFrequencies(const std::vector<double>& table, double fromMHz,
                                                  double toMHz, int count)
{
    std::vector<double> freqs;
    if (count <= 0)
        return freqs;
    freqs.resize(static_cast<size_t>(count));
    // A table of another length describes other points: the span alone places them.
    const bool tabled = table.size() == freqs.size();
    // For example, count 4 over 100..200 MHz gives a step of 25; with the table {0, 130, 0, 0} the
    // result is 100, 130, 150, 175.
    const double step = (toMHz - fromMHz) / count;
    for (int i = 0; i < count; ++i)
    {
        const double listed = tabled ? table[static_cast<size_t>(i)] : 0.0;
        freqs[static_cast<size_t>(i)] = listed != 0.0 ? listed : fromMHz + i * step;
    }
    return freqs;
}

std::vector<std::pair<int, int>> CTraceSweep::PointsWithin(const std::vector<double>& freqs, double lowMHz,
                                                           double highMHz)
{
    std::vector<std::pair<int, int>> spans;
    const size_t n = freqs.size();
    size_t runStart = 0;
    // Going to k == n closes the last run; any descending step also ends a run.
    for (size_t k = 1; k <= n; ++k)
    {
        if (k < n && freqs[k] >= freqs[k - 1])
            continue;
        // The run runStart .. k-1; its last point spans as far as the step before it.
        int first = -1;
        int last = -1;
        for (size_t p = runStart; p < k; ++p)
        {
            const double start = freqs[p];
            // A point ends at the next one; the last point of a run ends one previous step further
            // on; a run of a single point has no width.
            const double end = p + 1 < k      ? freqs[p + 1]
                               : p > runStart ? start + (start - freqs[p - 1])
                                              : start;
            // For freqs {100, 110, 120} with a window of 105..108, point 0 (100..110) is reached
            // and point 1 (start 110) is not, giving the span (0, 0).
            const bool reached = start <= highMHz && (end > lowMHz || (end == start && start >= lowMHz));
            if (!reached)
                continue;
            if (first < 0)
                first = static_cast<int>(p);
            last = static_cast<int>(p);
        }
        if (first >= 0)
            spans.emplace_back(first, last);
        runStart = k;
    }
    return spans;
}
