#pragma once

#include <QtGlobal>

#include "threadtime.h"

// The processor time the calling thread spends from its construction on, for a bound on the work of
// the GUI thread: on a machine busy with other work the wall clock would also count the time the thread
// waited for a processor. A check fails if the thread's clock cannot be read.
class CThreadCpuTimer
{
public:
    CThreadCpuTimer() : m_start(ThreadSeconds()) {}

    qint64 ElapsedMs() const { return static_cast<qint64>((ThreadSeconds() - m_start) * 1000.0); }

private:
    const double m_start;
};
