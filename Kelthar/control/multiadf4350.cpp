#include "multiadf4350.h"

#include "adf4350.h"

#include <algorithm>

CMultiAdf4350::CMultiAdf4350(CAdf4350* adf) : m_adf(adf)
{
}

void CMultiAdf4350::SetEnabled(bool on)
{
    ChangePlan([this, on] { return CSweepPlan::Store(m_enabled, on); });
}

void CMultiAdf4350::ChangePlan(const std::function<bool()>& write)
{
    if (m_adf != nullptr)
        m_adf->Plan().Change(write);
    else
        write();
}
void CMultiAdf4350::SetSelected(bool on)
{
    m_selected = on;
}

void CMultiAdf4350::AddRange(double start, double stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ChangePlan(
        [&]
        {
            m_ranges.push_back({start, stop});
            // Every new list starts its sweep from the first range.
            m_currentRange = 0;
            return true;
        });
}

void CMultiAdf4350::SetRanges(const std::vector<SCAN_RANGE>& ranges)
{
    // The copy is made before the lock: the sweep waits only for the exchange.
    std::vector<SCAN_RANGE> list = ranges;
    std::lock_guard<std::mutex> lock(m_mutex);
    ChangePlan(
        [&]
        {
            const auto same = [](const SCAN_RANGE& a, const SCAN_RANGE& b)
            { return a.start == b.start && a.stop == b.stop; };
            const bool changed =
                !std::equal(list.begin(), list.end(), m_ranges.begin(), m_ranges.end(), same);
            m_ranges.swap(list);
            m_currentRange = m_ranges.empty() ? -1 : 0;
            return changed;
        });
}

void CMultiAdf4350::SetRange(int index, double start, double stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= 0 && index < static_cast<int>(m_ranges.size()))
    {
        ChangePlan(
            [&]
            {
                const bool changed = m_ranges[index].start != start || m_ranges[index].stop != stop;
                m_ranges[index] = {start, stop};
                return changed;
            });
    }
}

int CMultiAdf4350::GetRangeCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_ranges.size());
}

void CMultiAdf4350::ClearRanges()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ChangePlan(
        [&]
        {
            const bool changed = !m_ranges.empty();
            m_ranges.clear();
            // No range is being swept any more; a stale index would point past the empty list.
            m_currentRange = -1;
            return changed;
        });
}

bool CMultiAdf4350::IsEnabled()
{
    return m_enabled;
}
bool CMultiAdf4350::IsSelected()
{
    return m_selected;
}

void CMultiAdf4350::NextRange()
{
    SelectNextRange(nullptr, nullptr);
}

void CMultiAdf4350::SelectNextRange(double* start, double* stop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ranges.empty())
    {
        // The sweep is switched on before its list is filled: keep the synthesizer on its own range,
        // clamped as the single-range scan does.
        if (m_adf != nullptr)
            m_adf->ClampOwnScanRange(start, stop);
        return;
    }
    ++m_currentRange;
    if (m_currentRange < 0 || m_currentRange >= static_cast<int>(m_ranges.size()))
    {
        m_currentRange = 0;
    }
    SCAN_RANGE& range = m_ranges[m_currentRange];
    if (m_adf != nullptr)
    {
        // Clamped in place: the list keeps what the synthesizer can actually sweep.
        m_adf->ClampScanRange(&range.start, &range.stop);
        m_adf->WriteScanRange(range.start, range.stop);
        if (start != nullptr)
            *start = range.start;
        if (stop != nullptr)
            *stop = range.stop;
    }
}

int CMultiAdf4350::GetCurrentRange()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentRange;
}

bool CMultiAdf4350::GetRange(int index, double* start, double* stop) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_ranges.size()))
    {
        return false;
    }
    *start = m_ranges[index].start;
    *stop = m_ranges[index].stop;
    return true;
}
