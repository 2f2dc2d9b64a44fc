#include <gtest/gtest.h>

#include <chrono>

#include "clock.h"
#include "costratio.h"

namespace
{
using Clock = std::chrono::steady_clock;

long long MsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}
}  // namespace

// Each reading of the library's clocks is taken between two readings of the reference, so that a
// preemption between them widens the window it must fall in rather than failing the test; the library
// counts whole milliseconds, one either way of the reference's.
TEST(Clock, CountsMillisecondsAcrossASleep)
{
    const auto startEarliest = Clock::now();
    const uint64_t before = kplatform::SteadyMs();
    const uint32_t tickBefore = kplatform::TickCountMs();
    const auto startLatest = Clock::now();
    kplatform::SleepMs(120);
    const auto endEarliest = Clock::now();
    const uint64_t elapsedMs = kplatform::SteadyMs() - before;
    const uint32_t tickElapsedMs = kplatform::TickCountMs() - tickBefore;
    const auto endLatest = Clock::now();
    const long long sleptMs = MsBetween(startLatest, endEarliest);
    const long long mostMs = MsBetween(startEarliest, endLatest);

    EXPECT_GE(sleptMs, 120);
    // A sleep counted in seconds, or one that never ends, takes a thousand times as long.
    EXPECT_LT(sleptMs, 3000);
    EXPECT_GE(elapsedMs, 120u);
    EXPECT_GE(elapsedMs + 1, static_cast<uint64_t>(sleptMs));
    EXPECT_LE(elapsedMs, static_cast<uint64_t>(mostMs) + 1);
    EXPECT_GE(tickElapsedMs, 120u);
    EXPECT_GE(tickElapsedMs + 1, static_cast<uint32_t>(sleptMs));
    EXPECT_LE(tickElapsedMs, static_cast<uint32_t>(mostMs) + 1);
}

TEST(Clock, TickCountIsTheLowWordOfTheSteadyClock)
{
    const uint64_t before = kplatform::SteadyMs();
    const uint32_t tick = kplatform::TickCountMs();
    const uint64_t after = kplatform::SteadyMs();
    EXPECT_LE(static_cast<uint32_t>(tick - static_cast<uint32_t>(before)),
              static_cast<uint32_t>(after - before));
}

// A sleep of nothing or less returns at once, where one of the wrapped or the absolute count would
// take a second or weeks: the best of three calls, which a preemption on a busy machine seldom holds
// up each time, stays far below that and far above the call's own microseconds.
TEST(Clock, SleepOfNothingReturnsAtOnce)
{
    for (int ms : {0, -1, -1000})
    {
        SCOPED_TRACE(ms);
        EXPECT_LT(LeastWallMs(3, [ms] { kplatform::SleepMs(ms); }), 200);
    }
}
