#pragma once

#include <gtest/gtest.h>

#include <time.h>

// Processor time this thread has used, in seconds. Unlike the wall clock it leaves out the time the
// thread waited for a processor while other builds and tests ran beside it, so a bound on it holds on
// a loaded machine.
inline double ThreadSeconds()
{
    timespec now{};
    EXPECT_EQ(clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now), 0) << "the thread's clock cannot be read";
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
