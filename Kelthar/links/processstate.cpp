/*
 * Gives every caller one shared CoreProcessState and lets tests return its flags to a fresh
 * process's values.
 */
#include "processstate.h"

CoreProcessState& TheCoreProcessState()
{
    // Constructed once, on the first call, even when threads race to it.
    static CoreProcessState state;
    return state;
}

void ResetCoreProcessStateForTesting()
{
    CoreProcessState& state = TheCoreProcessState();
    state.connected = false;
    state.probeRequested = 0;
    state.probeStatus = 0;
    state.probeStatus2 = 0;
    state.deviceNotFoundReported = false;
    state.transmitterStarted = false;
}
