/*
 * Groups a device loop's deaths into runs: Died returns a restart delay that doubles per death,
 * and the time Started records lets a quiet spell end the run.
 */
#include "deviceloopwatch.h"

#include <algorithm>

int64_t CDeviceLoopWatch::Died(int64_t nowMs, bool* report)
{
    // A death kQuietMs or more after the last start closes the run: started at 0 and dead at
    // 60000, it is reported and restarted after 100 ms.
    if (m_inRun && m_started && nowMs - m_startedMs >= kQuietMs)
    {
        m_inRun = false;
        m_nextDelayMs = kFirstDelayMs;
    }
    if (report)
        *report = !m_inRun;
    m_inRun = true;
    const int64_t delayMs = m_nextDelayMs;
    // Delays go 100, 200, 400 … 6400, then 12800 is capped at 10000.
    m_nextDelayMs = std::min(2 * m_nextDelayMs, kLongestDelayMs);
    return delayMs;
}

void CDeviceLoopWatch::Started(int64_t nowMs)
{
    m_started = true;
    m_startedMs = nowMs;
}
