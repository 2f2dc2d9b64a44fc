#pragma once

#include <cstdint>

// The windowed transform of 4096 points runs in a scratch on the stack instead of the caller's rows: the
// two rows (64 KB) do not fit the first-level cache, and wherever the caller's rows lie (back to back from
// the heap, a few bytes apart modulo 4 KB, or off 32-byte boundaries), every stage would pay for it. In
// the scratch the tiles write sixteen rows of 256 points, each a cache line further on than 2 KB, so that
// the sixteen rows that the last two stages combine fall into different cache sets; the imaginary rows
// start between the real ones modulo 4 KB.
class CRadix2Scratch
{
public:
    static constexpr int kSize = 4096;

    // CRadix2Fft::ForwardWindowed for kSize points, with that object's tables: the reversed middle bits of
    // every tile index, and the twiddle factors of the radix-4 stages from quarter span 16 on.
    static void ForwardWindowed(const double* inRe, const double* inIm, const double* window,
                                const uint32_t* reversedMiddle, const double* twiddles, double* re,
                                double* im);
};
