#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controlbits.h"
#include "fakecalcfft.h"
#include "fakegarmconv.h"
#include "fftanalysis.h"
#include "monitoring.h"
#include "signalrecorder.h"

// Monitoring with the library's own analysis on a quiet band, where its 10 dB hysteresis reaches from
// the level of a point with no signal (-170 dBm) over the threshold: a signal it has logged and a template
// now covers ends as a signal that vanished does, and no event opens over the template; signals beside
// a template stay logged while they fall just under the threshold.

namespace
{
constexpr double kFloorDbm = -180.0;
constexpr double kThresholdDbm = -169.0;
constexpr double kSignalDbm = -150.0;
// Point i lies at 100 + i MHz. A covers points 40..45, B points 80..85.
constexpr double kFirstMHz = 100.0;
constexpr double kCoveredFromMHz = 139.0;
constexpr double kCoveredToMHz = 147.0;

std::vector<double> Spectrum(bool withA)
{
    std::vector<double> spectrum(200, kFloorDbm);
    for (int i = 80; i <= 85; ++i)
        spectrum[static_cast<size_t>(i)] = kSignalDbm;
    if (withA)
        for (int i = 40; i <= 45; ++i)
            spectrum[static_cast<size_t>(i)] = kSignalDbm;
    return spectrum;
}

ARCHIVE_SIGNAL_ENTRY Span(double beginMHz, double endMHz)
{
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.FreqBegin = beginMHz;
    entry.FreqEnd = endMHz;
    return entry;
}

bool Within(const MONITORING_EVENT& event, double fromMHz, double toMHz)
{
    return event.endFreq >= fromMHz && event.startFreq <= toMHz;
}

// The automatic task's settings (hysteresis, merging) with a fixed threshold, over the whole sweep, on
// a monitoring of its own that runs on a clock of whole seconds, one per step.
class QuietBandMonitoring
{
public:
    QuietBandMonitoring()
        : monitoring(
              &bits, &bits.Adf(), &recorder, [] { return std::make_unique<CFftAnalysis>(); },
              [this] { return nowS; })
    {
        bits.Init();
        IChannel* channel = bits.AddChannel(0, L"C", L"Channel", 61e6);
        channel->SetStartFreq(40.0);
        channel->SetStopFreq(6030.0);
        bits.SetCurrentChannel(0);
        bits.Adf().SetScanRange(kFirstMHz, kFirstMHz + 199.0);
        monitoring.SetGarmConv(&conv);
        MONITORING_TASK task;
        task.Enabled = true;
        task.Name = L"quiet band";
        task.Channel = 0;
        task.Ranges = {{kFirstMHz, kFirstMHz + 199.0}};
        task.ThresholdMode = 0;
        task.AbsThreshold = kThresholdDbm;
        task.UseHysteresis = true;
        task.HysteresisValue = 10.0;
        task.DoMerge = true;
        monitoring.AddTask(task);
    }

    void Step(const std::vector<double>& spectrum)
    {
        range.result = spectrum;
        range.correctionRow = spectrum;
        monitoring.ProcessSpectrum(&range, nullptr);
        ++nowS;
    }

    std::vector<MONITORING_EVENT> InProgress(double fromMHz, double toMHz)
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring.GetEventsSince(0, changes);
        std::vector<MONITORING_EVENT> within;
        for (const MONITORING_EVENT& event : changes.inProgress)
            if (Within(event, fromMHz, toMHz))
                within.push_back(event);
        return within;
    }

    CControlBits bits;
    CSignalRecorder recorder{L"adf1"};
    int64_t nowS = 1000000;
    CMonitoring monitoring;
    CFakeGarmConv conv{kFirstMHz, 1.0};
    CFakeCalcFft range;
};
}  // namespace

TEST(MonitoringTemplates, ALoggedSignalATemplateNowCoversEndsAsAVanishedOneDoes)
{
    struct Case
    {
        const char* name;
        bool aStays;                                  // A's level after the restart
        std::vector<ARCHIVE_SIGNAL_ENTRY> templates;  // given to the restart
    };
    const std::vector<Case> cases = {
        {"A vanishes", false, {}},
        {"a template covers A", true, {Span(141.0, 144.0)}},
        {"A lies within the margin of a template's edge", true, {Span(110.0, 144.0)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuietBandMonitoring quiet;
        CMonitoring& monitoring = quiet.monitoring;

        monitoring.Start({}, 0);
        for (int i = 0; i < 3; ++i)
            quiet.Step(Spectrum(true));
        const std::vector<MONITORING_EVENT> logged = quiet.InProgress(kCoveredFromMHz, kCoveredToMHz);
        ASSERT_EQ(logged.size(), 1u);
        monitoring.Stop(0);

        // Templates reach monitoring with its start; the task, and its analysis with what it has seen,
        // go on across it.
        monitoring.Start(c.templates, 0);
        // Longer than the gap after which a quiet event can no longer be extended.
        std::vector<int64_t> stepsWithAnEventOverA;
        for (int64_t s = 0; s <= CMonitoring::kEventGapSeconds + 1; ++s)
        {
            quiet.Step(Spectrum(c.aStays));
            if (!quiet.InProgress(kCoveredFromMHz - 1.0, kCoveredToMHz + 1.0).empty())
                stepsWithAnEventOverA.push_back(s);
            ASSERT_EQ(quiet.InProgress(179.0, 187.0).size(), 1u) << "B is still logged, step " << s;
        }
        EXPECT_TRUE(stepsWithAnEventOverA.empty())
            << stepsWithAnEventOverA.size() << " steps with an event over A, from step "
            << stepsWithAnEventOverA.front();
        MONITORING_EVENT_CHANGES changes;
        monitoring.GetEventsSince(0, changes);
        size_t finishedA = 0;
        for (const MONITORING_FINISHED_EVENT& finished : changes.finished)
            if (Within(finished.event, kCoveredFromMHz, kCoveredToMHz))
            {
                ++finishedA;
                EXPECT_EQ(finished.event.id, logged[0].id);
            }
        EXPECT_EQ(finishedA, 1u);
        monitoring.Stop(0);
    }
}

// Two signals at points 150..154 and 158..162, 3 points apart (under 2 % of 158), are merged into one
// result and logged as one event. A template between them takes out neither: when both fall 3 dB
// under the threshold the hysteresis holds them, and their event goes on as it would without the
// template.
TEST(MonitoringTemplates, ALoggedPairMergedAcrossATemplateIsHeldByTheHysteresis)
{
    auto spectrum = [](double levelDbm)
    {
        std::vector<double> out(200, kFloorDbm);
        for (int i : {150, 151, 152, 153, 154, 158, 159, 160, 161, 162})
            out[static_cast<size_t>(i)] = levelDbm;
        return out;
    };
    for (const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates :
         {std::vector<ARCHIVE_SIGNAL_ENTRY>{}, std::vector<ARCHIVE_SIGNAL_ENTRY>{Span(256.0, 256.0)}})
    {
        SCOPED_TRACE(templates.empty() ? "no template" : "a template between them");
        QuietBandMonitoring quiet;
        quiet.monitoring.Start(templates, 0);
        for (int i = 0; i < 3; ++i)
            quiet.Step(spectrum(kSignalDbm));
        const std::vector<MONITORING_EVENT> logged = quiet.InProgress(250.0, 263.0);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_LE(logged[0].startFreq, 250.0);
        EXPECT_GE(logged[0].endFreq, 262.0);

        for (int64_t s = 0; s <= CMonitoring::kEventGapSeconds + 1; ++s)
        {
            quiet.Step(spectrum(kThresholdDbm - 3.0));
            const std::vector<MONITORING_EVENT> held = quiet.InProgress(250.0, 263.0);
            ASSERT_EQ(held.size(), 1u) << "step " << s;
            EXPECT_EQ(held[0].id, logged[0].id) << "step " << s;
        }
        quiet.monitoring.Stop(0);
    }
}
