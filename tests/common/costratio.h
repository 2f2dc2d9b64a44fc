#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <ostream>

#include "threadtime.h"

// What the thread's processor clock may read on work that costs nothing: the scheduler's accounting
// of an interrupt or a page fault. A bound on a ratio of costs adds no more than this.
inline constexpr double kThreadClockNoiseSeconds = 0.001;

// The least processor time of two pieces of work, each the best of some turns, and how they compare:
// the same path at an input of n and at 4n, or a path against a reference of the same size.
struct CostRatio
{
    double first = std::numeric_limits<double>::infinity();
    double second = std::numeric_limits<double>::infinity();

    // Whether the second took within `times` the first. For the same path at n and at 4n, linear work
    // gives about 4; work that grows with the square of its input about 16.
    bool SecondWithin(double times) const { return second < times * first + kThreadClockNoiseSeconds; }
    double Ratio() const { return second / std::max(first, 1e-9); }
};

inline std::ostream& operator<<(std::ostream& out, const CostRatio& cost)
{
    return out << "first " << cost.first * 1000 << " ms, second " << cost.second * 1000 << " ms, ratio "
               << cost.Ratio();
}

// Both pieces of work `rounds` times, taken in turns after one uncounted run of each (which pays for
// memory the process has not touched before): a stretch of load, a cold cache or a busy neighbour
// falls on both alike, so a bound on their ratio holds on a fast machine and on a slow or busy one.
//
// When the second is the same work on `firstRunsPerTurn` times the input, the first runs that many
// times back to back in each turn and counts as their mean. The two measures then last about as long:
// on a busy machine every few milliseconds bring a switch to another task and back to cold caches, so
// the best of a few short runs often had none of them while the best of a few long ones always had
// several, and the ratio of the two best would grow with the load rather than with the work.
inline CostRatio LeastThreadSecondsInTurns(int rounds, const std::function<void()>& first,
                                           const std::function<void()>& second, int firstRunsPerTurn = 1)
{
    EXPECT_GE(firstRunsPerTurn, 1) << "the first work has to run at least once a turn";
    const int firstRuns = std::max(firstRunsPerTurn, 1);
    first();
    second();
    CostRatio cost;
    for (int i = 0; i < rounds; ++i)
    {
        double start = ThreadSeconds();
        for (int run = 0; run < firstRuns; ++run)
            first();
        cost.first = std::min(cost.first, (ThreadSeconds() - start) / firstRuns);
        start = ThreadSeconds();
        second();
        cost.second = std::min(cost.second, ThreadSeconds() - start);
    }
    return cost;
}

// The least wall-clock time, in milliseconds, `work` took over `rounds` runs: a call that should
// return at once is judged by its best run, which a preemption on a busy machine seldom reaches in
// every one of them.
inline long long LeastWallMs(int rounds, const std::function<void()>& work)
{
    long long least = std::numeric_limits<long long>::max();
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        least = std::min<long long>(least, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
    }
    return least;
}
