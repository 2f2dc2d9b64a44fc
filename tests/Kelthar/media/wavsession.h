#pragma once

#include <cstddef>
#include <cstdint>

// Byte `at` of frame `frame` of the sound that wavwriter_session writes: no two neighbouring frames
// alike, so a test can tell every frame in its place.
inline uint8_t SessionFrameByte(uint64_t frame, size_t at)
{
    return static_cast<uint8_t>((frame * 7 + at * 31 + (frame >> 8)) & 0xFF);
}
