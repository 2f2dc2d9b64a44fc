#pragma once

#include <cstdint>

// When a device loop that ended by itself is started again, and whether the operator is told. A loop
// that dies at every start would otherwise be restarted at once and reported at every death, a box
// after each OK. Deaths come in runs: the first death of a run is reported, later ones are not, and
// each restart of the run waits twice as long as the one before (kFirstDelayMs up to kLongestDelayMs).
// A loop that ran kQuietMs without dying ends the run: its next death is reported again and restarted
// after kFirstDelayMs. Times are milliseconds on any steady clock of the caller's.
class CDeviceLoopWatch
{
public:
    static constexpr int64_t kFirstDelayMs = 100;
    static constexpr int64_t kLongestDelayMs = 10000;
    static constexpr int64_t kQuietMs = 60000;

    // The loop was found dead at `nowMs`: how long to wait before starting it again. `report` (when
    // given) is set when the operator is to be told.
    int64_t Died(int64_t nowMs, bool* report);
    // The loop was started again at `nowMs`.
    void Started(int64_t nowMs);

private:
    bool m_inRun = false;  // a death was reported and the loop has not run quietly since
    bool m_started = false;
    int64_t m_startedMs = 0;
    int64_t m_nextDelayMs = kFirstDelayMs;
};
