#pragma once

#include <stdexcept>
#include <vector>

#include "idlemonitoring.h"
#include "iknownfreqdetect.h"
#include "ipulsedetect.h"
#include "itemplates.h"
#include "recordingviews.h"

// Stand-ins for the library's detectors that the data tick feeds: each records the tick's calls in
// the shared log and keeps what it was given. The calls the tick does not make do nothing.

class CRecordingMonitoring : public CIdleMonitoring
{
public:
    explicit CRecordingMonitoring(CCallLog& log) : m_log(log) {}

    // Monitoring starts running and pulse detection (below) does not, so any IsRunning check in
    // the tick sees that split until the test changes the fields.
    bool running = true;
    ICalcFft* lastRangeFft = nullptr;
    ICalcFft* lastSecondFft = nullptr;
    std::vector<double> lastRow;
    // The level correction in force at the last spectrum.
    double correctionDb = 0.0;
    // Copied from correctionDb inside ProcessRangeRow, so a later SetLevelCorrection changes
    // correctionDb but not this value: the two differ when a correction came after the last row.
    double correctionAtSpectrum = 0.0;

    bool IsRunning() override { return running; }
    void SetLevelCorrection(double correction) override { correctionDb = correction; }
    // Only marked: unlike ProcessRangeRow, the FFT arguments are not kept.
    void ProcessSpectrum(ICalcFft*, ICalcFft*) override { m_log.Mark("monitoring.ProcessSpectrum"); }
    void ProcessRangeRow(const std::vector<double>& row, ICalcFft* rangeFft, ICalcFft* secondFft) override
    {
        // Taken before anything else, so it holds the correction set when the row arrived.
        correctionAtSpectrum = correctionDb;
        m_log.Mark("monitoring.ProcessRangeRow");
        lastRow = row;
        lastRangeFft = rangeFft;
        lastSecondFft = secondFft;
    }

private:
    CCallLog& m_log;
};

class CRecordingPulseDetect : public IPulseDetect
{
public:
    explicit CRecordingPulseDetect(CCallLog& log) : m_log(log) {}

    bool running = false;
    double threshold = 0.25;

    bool IsRunning() override { return running; }
    void ProcessSamples(const std::vector<double>& samples) override
    {
        // Logged with the sample count, e.g. 1024 samples gives "pulse.ProcessSamples(1024)", and
        // an empty buffer gives "(0)".
        m_log.Add("pulse.ProcessSamples", samples.size());
    }
    void ProcessSpectrum(std::vector<double>& block) override
    {
        m_log.Add("pulse.ProcessSpectrum", block.size());
    }
    void UpdateThreshold() override { m_log.Mark("pulse.UpdateThreshold"); }
    double GetThresholdLevel() override { return threshold; }
    void SetSettings(const PULSE_DETECT_PARAMS& params) override
    {
        m_log.Mark("pulse.SetSettings");
        // Kept whole, so GetSettings hands back what the last SetSettings stored.
        m_params = params;
    }
    const PULSE_DETECT_PARAMS& GetSettings() override { return m_params; }

    // These calls keep and log nothing; the queries answer 0 or an empty result.
    void Start() override {}
    void SetCurrentFreq(double) override {}
    void Stop() override {}
    double GetCurrentFreq() override { return 0.0; }
    int GetCounter() override { return 0; }
    void GetPulses(std::vector<PULSE_ITEM>&) override {}
    int GetPulseCount() override { return 0; }
    void ClearPulses() override {}

private:
    CCallLog& m_log;
    PULSE_DETECT_PARAMS m_params;
};

class CRecordingKnownFreq : public IKnownFreqDetect
{
public:
    explicit CRecordingKnownFreq(CCallLog& log) : m_log(log) {}

    std::vector<KNOWN_FREQ_DETECTION> detections;
    std::vector<ARCHIVE_SIGNAL_ENTRY> lastTemplates;
    std::vector<double> lastRow;

    void ProcessSpectrum(ICalcFft*, ICalcMultiFft*, const std::vector<ARCHIVE_SIGNAL_ENTRY>&) override
    {
        m_log.Mark("known.ProcessSpectrum");
    }
    void ProcessRangeRow(const std::vector<double>& row,
                         const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates) override
    {
        // Logged with the number of templates, not the row length; the row and the templates are
        // both copied whole.
        m_log.Add("known.ProcessRangeRow", templates.size());
        lastRow = row;
        lastTemplates = templates;
    }
    // Returned as a copy, so the test fills detections before the tick that reads them.
    std::vector<KNOWN_FREQ_DETECTION> GetDetections() override { return detections; }

    void SetGarmConv(IGarmConv*, IMultiAdf4350*) override {}
    void AddRange(const KNOWN_FREQ_RANGE&) override {}
    const KNOWN_FREQ_RANGE* GetRange(int) override { return nullptr; }
    void SetRange(int, const KNOWN_FREQ_RANGE&) override {}
    int GetRangeCount() override { return 0; }
    void RemoveRange(int) override {}
    void ClearRanges() override {}
    void SelectRange(int) override {}
    void SelectRanges(const std::vector<int>&) override {}
    // m_selected stays empty; the reference lives as long as the object.
    const std::vector<int>& GetSelectedRanges() override { return m_selected; }

private:
    CCallLog& m_log;
    std::vector<int> m_selected;
};

// A fixed list of templates, read by index.
class CListTemplates : public ITemplates
{
public:
    std::vector<TEMPLATE_ITEM> items;

    bool Add(const TEMPLATE_ITEM& item) override
    {
        items.push_back(item);
        return true;
    }
    // at() throws std::out_of_range for an index past the end, and a negative index cast to size_t
    // is past the end too.
    void Set(int index, const TEMPLATE_ITEM& item) override { items.at(static_cast<size_t>(index)) = item; }
    const TEMPLATE_ITEM& Get(int index) override { return items.at(static_cast<size_t>(index)); }
    // The free index is always the end of the list, where the next Add puts its item.
    int GetFreeIndex() override { return static_cast<int>(items.size()); }
    int GetCount() override { return static_cast<int>(items.size()); }
    int Remove(int index) override
    {
        // Erases by position, and later items shift down one; 0 is returned in every case.
        items.erase(items.begin() + index);
        return 0;
    }
    void Clear() override { items.clear(); }
};
