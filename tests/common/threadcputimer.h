#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

#include <ctime>

// The processor time the calling thread spends from its construction on, for a bound on the work of
// the GUI thread: on a machine busy with other work the wall clock would also count the time the thread
// waited for a processor. A check fails if the thread's clock cannot be read.
class CThreadCpuTimer
{
public:
    CThreadCpuTimer() : m_startUs(NowUs()) {}

    qint64 ElapsedMs() const { return (NowUs() - m_startUs) / 1000; }

private:
    static qint64 NowUs()
    {
        timespec now{};
        EXPECT_EQ(clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now), 0);
        return static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    const qint64 m_startUs;
};
