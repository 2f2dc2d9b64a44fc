#pragma once

#include <atomic>
#include <cstdint>

// The number of the sweep plan in force. Every command that changes what the sweep covers (the scan
// range, the limits, the clock divider, sweep on/off and only-band, the known ranges, the multi-range
// list and its mode, the channel) advances it when it changes a value. The writes the device loop
// makes within one plan (the next range of a multi-range sweep, the clamp into the limits, the
// converter's step) and those of the transform at fetch (group and point counts, the known ranges'
// places) do not: they would make every block a plan of its own.
//
// The device thread reads it just before it takes a block and keeps it with the samples; a block
// whose number is no longer the one in force was swept under a plan nobody shows any more.
class CSweepPlan
{
public:
    uint32_t Number() const { return m_number.load(); }
    void Advance();

private:
    std::atomic<uint32_t> m_number{1};
};
