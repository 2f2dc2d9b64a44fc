#pragma once

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <limits>

// Processor time this thread has used, in seconds. Unlike the wall clock it leaves out the time the
// thread waited for a processor while other builds and tests ran beside it, so a bound on it holds on
// a loaded machine.
inline double ThreadSeconds()
{
    timespec now{};
    EXPECT_EQ(clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now), 0) << "the thread's clock cannot be read";
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least processor time `work` took over `rounds` runs, after one run that is not counted: the
// first run pays for memory the process has not touched before, which the allocator then keeps. It
// stops early at a run that took no more than `enough` seconds, when a run that quick settles what the
// caller asks.
inline double LeastThreadSeconds(int rounds, const std::function<void()>& work, double enough = 0.0)
{
    work();
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < rounds; ++i)
    {
        const double start = ThreadSeconds();
        work();
        least = std::min(least, ThreadSeconds() - start);
        if (least <= enough)
            break;
    }
    return least;
}
