#pragma once

#include <cstdint>

// What a block of sweep samples was taken under: the number of the sweep plan in force when the
// device thread began to read it, and the converter band's offset then (MHz; 0 on the radio input).
// Whatever is computed from the block (a spectrum, a detector's history, a pane's trace) carries it,
// and belongs to another sweep once the mark in force differs.
struct SWEEP_MARK
{
    uint32_t plan = 0;
    double offsetMHz = 0.0;

    bool operator==(const SWEEP_MARK& other) const
    {
        return plan == other.plan && offsetMHz == other.offsetMHz;
    }
    bool operator!=(const SWEEP_MARK& other) const { return !(*this == other); }
};
