#pragma once

// How far an averaged spectrum has filled: the spectra it averages (those calculated since its history
// was last cleared) and the count its averaging asks for. A restarted average holds fewer for a while,
// and its noise is that of fewer: a threshold made for the whole average reads it as signals.
struct AVERAGE_FILL
{
    int held = 0;
    int depth = 1;

    bool IsWhole() const { return held >= depth; }
    bool operator==(const AVERAGE_FILL& other) const { return held == other.held && depth == other.depth; }
    bool operator!=(const AVERAGE_FILL& other) const { return !(*this == other); }
};
