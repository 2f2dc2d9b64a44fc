#pragma once

// A test's core in the device loop's place for one scope. The loop is stopped before the swap and
// again before the library's core comes back, however the scope ends: a failed assertion that leaves
// the test early leaves no pointer to a core that died with it.

#include "devicethread.h"
#include "globals.h"
#include "kelthar.h"

class CLoopCore
{
public:
    explicit CLoopCore(IKelthar& core) : m_real(g_DeviceThread.m_pKelthar)
    {
        g_DeviceThread.Stop();
        g_DeviceThread.m_pKelthar = &core;
    }
    ~CLoopCore()
    {
        g_DeviceThread.Stop();
        g_DeviceThread.m_pKelthar = m_real;
    }
    CLoopCore(const CLoopCore&) = delete;
    CLoopCore& operator=(const CLoopCore&) = delete;

    // The library's own core, which the test's core may forward to.
    IKelthar* Real() const { return m_real; }

private:
    IKelthar* const m_real;
};
