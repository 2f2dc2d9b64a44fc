#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "imultiadf4350.h"

class CAdf4350;

// The scan ranges of the multi-range sweep. While enabled, every control-block build calls NextRange,
// which moves the synthesizer it was given on to the next range. Frequencies are MHz.
//
// The GUI thread refills the list while the device thread steps through it: every operation on the list
// is one step under the set's lock.
class CMultiAdf4350 : public IMultiAdf4350
{
public:
    // The synthesizer belongs to the same control-bits object and outlives this set. Without one,
    // NextRange only advances the index.
    explicit CMultiAdf4350(CAdf4350* adf = nullptr);

    void SetEnabled(bool on) override;
    void SetSelected(bool on) override;
    void AddRange(double start, double stop) override;
    // Indexes outside the list are ignored.
    void SetRange(int index, double start, double stop) override;
    int GetRangeCount() override;
    void ClearRanges() override;
    bool IsEnabled() override;
    bool IsSelected() override;
    // With no ranges the synthesizer keeps sweeping its own scan range, clamped to its limits.
    void NextRange() override;
    int GetCurrentRange() override;
    void SetRanges(const std::vector<SCAN_RANGE>& ranges) override;

    // --- Internal operations of the library ---

    void SetAdf(CAdf4350* adf) { m_adf = adf; }
    // NextRange, giving the clamped range the synthesizer now scans (left as they are without one).
    void SelectNextRange(double* start, double* stop);
    // Start and stop of a range in MHz, as clamped by the last NextRange that selected it; false for an
    // index outside the list.
    bool GetRange(int index, double* start, double* stop) const;

private:
    // The list and the mode are the sweep plan's: `write` changes either, and the synthesizer's plan
    // advances after it when it says it changed something.
    void ChangePlan(const std::function<bool()>& write);

    CAdf4350* m_adf;
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_selected{false};
    mutable std::mutex m_mutex;
    std::vector<SCAN_RANGE> m_ranges;
    int m_currentRange = -1;
};
