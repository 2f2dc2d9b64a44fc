#pragma once

#include "sweepmark.h"

// The program's converter between the points of the last range spectrum and frequencies. The
// analysis, monitoring and known-frequency objects call it back, on the GUI thread only, to put
// frequencies and switch numbers on the points they find.
class IGarmConv
{
public:
    // Frequency of a spectrum point, MHz.
    virtual double IndexToFreq(int index) = 0;
    // Switch number of a spectrum point (the calculator's per-point integer table); results found
    // under different switch numbers are never merged.
    virtual int GetValue(int index) = 0;
    // Nearest spectrum point of a frequency in MHz, as IndexToFreq gives it (the converter's offset
    // included): the two are one conversion, each the other's inverse.
    virtual int FreqToIndex(double freqMHz) = 0;
    // The mark of the sweep the last range spectrum was taken under. What a detector derived from an
    // earlier spectrum (an analysis history of point indexes, events in progress) belongs to that
    // spectrum's sweep; under another mark it names other frequencies.
    virtual SWEEP_MARK GetSweepMark() = 0;
    // A frequency as shown (the range and band axes, readouts, results: MHz above the converter band's
    // offset) as the receiver is tuned or the synthesizer sweeps it, and back. A shown frequency becomes
    // a command only through the first; IndexToFreq puts the offset on through the second.
    virtual double ShownToDeviceFreq(double shownMHz) = 0;
    virtual double DeviceToShownFreq(double deviceMHz) = 0;
    virtual ~IGarmConv() = default;
};
