#pragma once

#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"

// What the program's entry loads before it builds its windows, and so what a test of a window starts
// from: the library's correction tables, which give the device its channels, then the FFT option lists.
// Each test runs on fresh process-wide objects, so each loads them again.
inline void LoadProgramStartState()
{
    g_DeviceThread.LoadCorrections();
    g_FftOptions.Init();
}
