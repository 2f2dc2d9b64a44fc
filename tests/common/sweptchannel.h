#pragma once

#include "controlbits.h"
#include "frontendlink.h"
#include "kelthar_core.h"

// Sets the control state up as the program does for the radio input swept by the synthesizer: the
// bandwidth lists, one channel of 61 MHz from 40 to 6030 MHz made current, the synthesizer held to the
// same limits and scanning startMHz to stopMHz.
inline void SetUpSweptChannel(CControlBits& bits, double startMHz, double stopMHz)
{
    bits.Init();
    IChannel* channel = bits.AddChannel(0, L"HF", L"HF", 61e6);
    channel->SetStartFreq(40);
    channel->SetStopFreq(6030);
    bits.SetCurrentChannel(0);
    bits.Adf().SetFreqLimits(40, 6030);
    bits.Adf().SetScanRange(startMHz, stopMHz);
}

// A core in demo mode on that input, scanning 100 to 160 MHz in the "950 KHz" band, with no front-end
// unit: every read builds the control block and so re-clamps the scan plan, as on the device thread.
inline void StartScanningDemo(CKelthar& core)
{
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
    SetUpSweptChannel(core.ControlBits(), 100, 160);
    core.ControlBits().SetBandwidthIndex(6);
    core.SetDemoMode(true);
}
