#pragma once

#include <vector>

#include "icontrolbits.h"

// How a sweep lays out its points: the range swept (device MHz), the converter's offset, the point table
// and the known ranges laid out in it. The range waterfall's rows and the analysis results belong to one
// layout: a new sweep mark that keeps it (GSM's Start and Stop park the synthesizer and free it over the
// same sweep) keeps them, one that changes any of it begins a new layout.
class CSweepLayout
{
public:
    // A command's new range and offset: the table and the known ranges come with its first data.
    void Expect(double fromMHz, double toMHz, double offsetMHz);
    // The layout of the data of a new mark, handed in now; true when it is another than the one held
    // (a part still to come matches whatever comes). The first layout taken is no change.
    bool TakeSweep(const std::vector<double>& table, double fromMHz, double toMHz, double offsetMHz);
    // The known ranges laid out in the data of the mark TakeSweep took last, handed in after it: true
    // when they are others than the layout held had. Later calls within that mark change nothing: the
    // range calculator fills in the ranges' positions as it builds the spectrum.
    bool TakeKnownRanges(const std::vector<KNOWN_RANGE_ITEM>& ranges);

private:
    bool m_known = false;
    double m_fromMHz = 0.0;
    double m_toMHz = 0.0;
    double m_offsetMHz = 0.0;
    bool m_hasTable = false;
    std::vector<double> m_table;
    bool m_hasRanges = false;
    std::vector<KNOWN_RANGE_ITEM> m_ranges;
    // TakeSweep took a mark whose known ranges are still to be handed in.
    bool m_rangesDue = false;
};
