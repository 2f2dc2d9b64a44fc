/*
 * Maps record times to file offsets by storing entries as arithmetic runs rather than one by one.
 * Insert is the only writer: it trims whatever lies at or after the new time, then either extends
 * the last run or starts a new one, so runs stay ascending and disjoint. value and Nearest find
 * the run starting at or before the time with a binary search and compute a key's offset from its
 * index within that run.
 */
#include "waterfalloffsets.h"

#include <algorithm>
#include <limits>

WaterfallOffsets::WaterfallOffsets(std::initializer_list<std::pair<qint64, qint64>> entries)
{
    for (const auto& [timeMs, offset] : entries)
        Insert(timeMs, offset);
}

void WaterfallOffsets::Insert(qint64 timeMs, qint64 offset)
{
    // Drop what lies at or after timeMs: whole runs, then the tail of the run it falls into.
    while (!m_runs.empty() && m_runs.back().firstMs >= timeMs)
        m_runs.pop_back();
    if (!m_runs.empty() && m_runs.back().LastMs() >= timeMs)
    {
        Run& run = m_runs.back();
        // Keeps only the keys before timeMs; e.g. firstMs 0, step 100, count 10, timeMs 450 gives
        // 449 / 100 + 1 = 5 keys, 0 to 400.
        run.count = (timeMs - run.firstMs - 1) / run.timeStep + 1;
    }
    if (!m_runs.empty())
    {
        Run& run = m_runs.back();
        const qint64 lastOffset = run.firstOffset + (run.count - 1) * run.offsetStep;
        // A single entry has no step yet, so the second entry sets it, whatever the gap.
        if (run.count == 1)
        {
            run.timeStep = timeMs - run.firstMs;
            run.offsetStep = offset - run.firstOffset;
            run.count = 2;
            return;
        }
        // Extends the run only when both time and offset continue its steps; any other jump starts
        // a new run.
        if (timeMs - run.LastMs() == run.timeStep && offset - lastOffset == run.offsetStep)
        {
            ++run.count;
            return;
        }
    }
    Run run;
    run.firstMs = timeMs;
    run.firstOffset = offset;
    run.count = 1;
    m_runs.push_back(run);
}

qint64 WaterfallOffsets::value(qint64 timeMs, qint64 fallback) const
{
    // Finds the first run starting after timeMs, so the one before it is the only run that may
    // hold timeMs.
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), timeMs,
                                        [](qint64 t, const Run& run) { return t < run.firstMs; });
    if (after == m_runs.cbegin())
        return fallback;
    const Run& run = *std::prev(after);
    if (timeMs > run.LastMs())
        return fallback;
    if (run.count == 1)
        return timeMs == run.firstMs ? run.firstOffset : fallback;
    // A time between two grid points of the run is not a key.
    if ((timeMs - run.firstMs) % run.timeStep != 0)
        return fallback;
    return run.firstOffset + (timeMs - run.firstMs) / run.timeStep * run.offsetStep;
}

bool WaterfallOffsets::Nearest(qint64 timeMs, qint64& keyMs, qint64& offset) const
{
    if (m_runs.empty())
        return false;
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), timeMs,
                                        [](qint64 t, const Run& run) { return t < run.firstMs; });
    // Candidates: the keys either side of timeMs, both in the run that starts at or before it or
    // one of them the first key of the next run.
    quint64 bestDiff = std::numeric_limits<quint64>::max();
    auto consider = [&](const Run& run, qint64 k)
    {
        const qint64 key = run.firstMs + k * run.timeStep;
        // The difference is taken unsigned, so keys far from timeMs cannot overflow a signed
        // subtraction.
        const quint64 diff = key < timeMs ? static_cast<quint64>(timeMs) - static_cast<quint64>(key)
                                          : static_cast<quint64>(key) - static_cast<quint64>(timeMs);
        // Keys come in ascending order, so a tie keeps the earlier one.
        if (diff < bestDiff)
        {
            bestDiff = diff;
            keyMs = key;
            offset = run.firstOffset + k * run.offsetStep;
        }
    };
    if (after != m_runs.cbegin())
    {
        const Run& run = *std::prev(after);
        // Rounds down to the key at or below timeMs and clamps to the run's last key when timeMs
        // lies past the run's end.
        const qint64 below =
            run.count == 1 ? 0 : std::min(run.count - 1, (timeMs - run.firstMs) / run.timeStep);
        consider(run, below);
        if (below + 1 < run.count)
            consider(run, below + 1);
    }
    if (after != m_runs.cend())
        consider(*after, 0);
    return true;
}

qint64 WaterfallOffsets::size() const
{
    qint64 total = 0;
    for (const Run& run : m_runs)
        total += run.count;
    return total;
}

qint64 WaterfallOffsets::Bytes() const
{
    // Counts the vector's capacity, not its size, since reserved room is held too.
    return static_cast<qint64>(sizeof(WaterfallOffsets) + m_runs.capacity() * sizeof(Run));
}
