/*
 * Turns successive spectra into CSpectrumAverager's result, hold and history rows. Add folds each
 * spectrum into the maximum hold first, then handles it by kind. The mean kinds write one ring row
 * through ReplaceRow, which keeps m_sum running and re-sums one slice of bins per spectrum in
 * RefreshSumSlice. Only Reset sets the kind, and it gives the mean kinds at least one row, so
 * ReplaceRow never meets an empty ring.
 */
#include "spectrumaverager.h"

#include <algorithm>
#include <cstddef>

CSpectrumAverager::CSpectrumAverager() = default;

void CSpectrumAverager::SetSize(int bins)
{
    // A negative count gives an empty averager.
    m_bins = std::max(bins, 0);
    const size_t n = static_cast<size_t>(m_bins);
    m_result.assign(n, kFloorDb);
    m_hold.assign(n, kFloorDb);
    ClearHistory();
    // ClearHistory kept the row count of the last Reset, so sums exist only where that kind keeps
    // history.
    m_sum.assign(m_history.empty() ? 0 : n, 0.0);
    m_refreshBin = 0;
}

void CSpectrumAverager::Reset(int kind, int depth, bool clearHistory)
{
    m_kind = kind;
    m_depth = std::clamp(depth, 1, kMaxDepth);
    // Instant, peak and none read no rows, so their depth allocates nothing.
    const size_t rows = KeepsHistory(kind) ? static_cast<size_t>(m_depth) : 0;
    const size_t n = static_cast<size_t>(m_bins);
    if (clearHistory)
    {
        m_history.resize(rows);
        ClearHistory();
        std::fill(m_result.begin(), m_result.end(), kFloorDb);
        std::fill(m_hold.begin(), m_hold.end(), kFloorDb);
    }
    else
    {
        // Result and hold are kept here; only the rows follow the new depth.
        KeepNewestRows(rows);
    }
    m_history.shrink_to_fit();
    // The scratch row of per-bin sums serves the kinds with history only.
    m_sum.resize(rows > 0 ? n : 0);
    m_sum.shrink_to_fit();
    if (!m_history.empty())
    {
        // Rebuilt from the rows whichever branch ran: zeros after a clear, the kept rows after
        // KeepNewestRows.
        SumHistory();
    }
}

void CSpectrumAverager::ClearHistory()
{
    const size_t n = static_cast<size_t>(m_bins);
    for (std::vector<double>& row : m_history)
    {
        row.assign(n, 0.0);
    }
    m_writeRow = 0;
    m_received = 0;
}

void CSpectrumAverager::KeepNewestRows(size_t rows)
{
    const size_t n = static_cast<size_t>(m_bins);
    size_t received = std::min(static_cast<size_t>(m_received), m_history.size());
    // A full ring has its oldest row where the next is written: put the rows in the order received.
    if (received > 0 && received == m_history.size())
    {
        // Example: a full depth 8 with m_writeRow 3 moves old row 3 to row 0 and the newest, old
        // row 2, to row 7.
        std::rotate(m_history.begin(), m_history.begin() + m_writeRow, m_history.end());
    }
    if (received > rows)
    {
        // Continuing, a new depth of 5 drops the 3 oldest, leaving received 5 and m_writeRow 0, so
        // the next spectrum replaces the oldest kept row.
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<std::ptrdiff_t>(received - rows));
        received = rows;
    }
    m_history.resize(rows);
    for (size_t r = received; r < rows; ++r)
    {
        m_history[r].assign(n, 0.0);
    }
    m_received = static_cast<int>(received);
    m_writeRow = rows > 0 ? static_cast<int>(received % rows) : 0;
}

bool CSpectrumAverager::Add(const double* levelsDb)
{
    const int n = m_bins;
    const double* v = levelsDb;
    if (m_holdMode != kHoldOff)
    {
        if (m_holdMode == kHoldRestart)
        {
            // After the fold below, the hold equals this spectrum alone.
            std::fill(m_hold.begin(), m_hold.end(), kFloorDb);
        }
        for (int k = 0; k < n; ++k)
        {
            m_hold[k] = std::max(m_hold[k], v[k]);
        }
        if (m_holdMode != kHoldUse)
        {
            return false;
        }
        // The averaging below then sees the whole hold so far, not this spectrum.
        v = m_hold.data();
    }

    switch (m_kind)
    {
        case kInstant:
            std::copy(v, v + n, m_result.begin());
            break;
        case kMean:
        {
            ReplaceRow(v);
            // The new row is already counted, so depth 4 after -80 and -60 dB gives -70 dB, not
            // -35.
            const double received = m_received;
            for (int k = 0; k < n; ++k)
            {
                m_result[k] = m_sum[k] / received;
            }
            break;
        }
        case kPeak:
            for (int k = 0; k < n; ++k)
            {
                m_result[k] = std::max(m_result[k], v[k]);
            }
            break;
        case kPeakDecay:
        {
            ReplaceRow(v);
            // The received rows are the first m_received until the ring is full, then all of them.
            const size_t rows = static_cast<size_t>(m_received);
            const double received = m_received;
            for (int k = 0; k < n; ++k)
            {
                if (v[k] <= m_result[k])
                {
                    m_result[k] = m_sum[k] / received;
                }
                else
                {
                    // A new maximum is taken at once and becomes the whole memory of the bin.
                    m_result[k] = v[k];
                    for (size_t r = 0; r < rows; ++r)
                    {
                        m_history[r][k] = v[k];
                    }
                    // Every received row now holds v; e.g. three rows and a new -60 dB peak give a
                    // sum of -180.
                    m_sum[k] = v[k] * received;
                }
            }
            break;
        }
        default:  // kNone: the result stays until a reset chooses a kind
            break;
    }
    return true;
}

void CSpectrumAverager::SumHistory()
{
    const int n = m_bins;
    std::copy(m_history[0].begin(), m_history[0].end(), m_sum.begin());
    for (size_t r = 1; r < m_history.size(); ++r)
    {
        const double* row = m_history[r].data();
        double* sum = m_sum.data();
        for (int k = 0; k < n; ++k)
        {
            sum[k] += row[k];
        }
    }
}

void CSpectrumAverager::ReplaceRow(const double* levelsDb)
{
    double* row = m_history[m_writeRow].data();
    double* sum = m_sum.data();
    for (int k = 0; k < m_bins; ++k)
    {
        // Adding the difference takes out the replaced value; a row not yet received holds 0.0 and
        // takes out nothing.
        sum[k] += levelsDb[k] - row[k];
        row[k] = levelsDb[k];
    }
    // Capped at the row count, which is then the divisor of the means.
    m_received = std::min(m_received + 1, static_cast<int>(m_history.size()));
    ++m_writeRow;
    if (m_writeRow >= static_cast<int>(m_history.size()))
    {
        m_writeRow = 0;
    }
    RefreshSumSlice();
}

void CSpectrumAverager::RefreshSumSlice()
{
    const int rows = static_cast<int>(m_history.size());
    // Ceiling of bins over rows, so every bin is re-summed once per `depth` spectra; 32768 bins
    // and 64 rows give slices of 512.
    const int slice = (m_bins + rows - 1) / rows;
    if (m_refreshBin >= m_bins)
    {
        m_refreshBin = 0;
    }
    const int first = m_refreshBin;
    const int end = std::min(m_bins, first + slice);
    double* sum = m_sum.data();
    std::copy(m_history[0].begin() + first, m_history[0].begin() + end, sum + first);
    for (int r = 1; r < rows; ++r)
    {
        const double* row = m_history[static_cast<size_t>(r)].data();
        for (int k = first; k < end; ++k)
        {
            sum[k] += row[k];
        }
    }
    // Once this reaches m_bins, the check above restarts at bin 0.
    m_refreshBin = end;
}
