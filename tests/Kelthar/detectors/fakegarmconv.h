#pragma once

#include <cmath>
#include <vector>

#include "igarmconv.h"

// A point-to-frequency converter for the detector tests: point i sits at startMHz + i * stepMHz, as the
// device sweeps it; it is shown (IndexToFreq) above a converter band's offset when a test sets one.
// Switch numbers are 0 everywhere unless a test sets them per point with SetSwitch; points past the
// table answer 0. Every call is counted so a test can check that a detector asked or did not ask.
class CFakeGarmConv : public IGarmConv
{
public:
    explicit CFakeGarmConv(double startMHz = 0.0, double stepMHz = 1.0)
        : m_startMHz(startMHz), m_stepMHz(stepMHz)
    {
    }

    double IndexToFreq(int index) override
    {
        ++indexToFreqCalls;
        return DeviceToShownFreq(m_startMHz + index * m_stepMHz);
    }

    int GetValue(int index) override
    {
        ++getValueCalls;
        if (index < 0 || static_cast<size_t>(index) >= m_switches.size())
            return 0;
        return m_switches[static_cast<size_t>(index)];
    }

    int FreqToIndex(double freqMHz) override
    {
        ++freqToIndexCalls;
        return static_cast<int>(std::lround((ShownToDeviceFreq(freqMHz) - m_startMHz) / m_stepMHz));
    }

    double ShownToDeviceFreq(double shownMHz) override { return shownMHz - m_offsetMHz; }
    double DeviceToShownFreq(double deviceMHz) override { return deviceMHz + m_offsetMHz; }

    // The converter band's offset, MHz (0: no band).
    void SetOffset(double offsetMHz) { m_offsetMHz = offsetMHz; }

    // Gives the points first .. last (inclusive) the switch number `value`.
    void SetSwitch(int first, int last, int value)
    {
        if (last < first || first < 0)
            return;
        if (m_switches.size() <= static_cast<size_t>(last))
            m_switches.resize(static_cast<size_t>(last) + 1, 0);
        for (int i = first; i <= last; ++i)
            m_switches[static_cast<size_t>(i)] = value;
    }

    SWEEP_MARK GetSweepMark() override { return mark; }

    // Moves every point, as a sweep of another range, a known-range layout or a converter band does:
    // the spectra from here on are of another plan.
    void SetLayout(double startMHz, double stepMHz)
    {
        if (startMHz != m_startMHz || stepMHz != m_stepMHz)
            ++mark.plan;
        m_startMHz = startMHz;
        m_stepMHz = stepMHz;
    }

    // Moves every point within one plan, as the next range of a multi-range sweep does: the mark stays.
    void SetRangeOfPlan(double startMHz, double stepMHz)
    {
        m_startMHz = startMHz;
        m_stepMHz = stepMHz;
    }

    double StartMHz() const { return m_startMHz; }
    double StepMHz() const { return m_stepMHz; }

    int indexToFreqCalls = 0;
    int getValueCalls = 0;
    int freqToIndexCalls = 0;
    // The mark of the spectra the detector is handed; SetLayout moves it on.
    SWEEP_MARK mark{1, 0.0};

private:
    double m_startMHz;
    double m_stepMHz;
    double m_offsetMHz = 0.0;
    std::vector<int> m_switches;
};
