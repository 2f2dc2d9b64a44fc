#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "controlbits.h"
#include "costratio.h"
#include "ddcfft.h"
#include "fakecalcfft.h"
#include "fakegarmconv.h"
#include "fftanalysis.h"
#include "frontendlink.h"
#include "igsmanalysis.h"
#include "kelthar_core.h"
#include "monitoring.h"
#include "signalrecorder.h"
#include "tempdir.h"
#include "textcodec.h"

// Monitoring tasks, the events made from the running task's analysis results, and what monitoring
// changes in the core (channel, synthesizer range, calculator settings, recording) and puts back.

namespace
{
// An analysis whose results a test scripts; it keeps what monitoring fed it.
class CScriptedAnalysis : public IAnalysis
{
public:
    void SetGarmConv(IGarmConv* conv) override { this->conv = conv; }
    void AddSpectrum(const std::vector<double>& spectrum, int count) override
    {
        added = spectrum;
        addedCount = count;
    }
    void Start(const std::vector<double>& spectrum, const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates,
               bool noHistory, const std::vector<double>& levels) override
    {
        ++starts;
        analysed = spectrum;
        this->templates = templates;
        this->noHistory = noHistory;
        this->levels = levels;
    }
    bool IsFinished() override { return starts > 0; }
    std::vector<ANALYSIS_RESULT_ITEM>& GetResults() override { return results; }
    void SetParameters(int thresholdMode, double fixedThreshold, double thresholdOffset, int averagingLength,
                       double hysteresis, bool merge, int region) override
    {
        parameters = {thresholdMode, fixedThreshold, thresholdOffset, averagingLength,
                      hysteresis,    merge,          region};
    }
    const std::vector<double>& GetAverage(int* count) override
    {
        *count = addedCount;
        return added;
    }
    void ClearResults() override {}

    struct Parameters
    {
        int thresholdMode = -1;
        double fixedThreshold = 0.0;
        double thresholdOffset = 0.0;
        int averagingLength = 0;
        double hysteresis = -1.0;
        bool merge = false;
        int region = 0;
    };

    IGarmConv* conv = nullptr;
    std::vector<double> added;
    int addedCount = 0;
    int starts = 0;
    std::vector<double> analysed;
    std::vector<ARCHIVE_SIGNAL_ENTRY> templates;
    bool noHistory = true;
    std::vector<double> levels;
    Parameters parameters;
    std::vector<ANALYSIS_RESULT_ITEM> results;
};

ANALYSIS_RESULT_ITEM Result(double startMHz, double peakMHz, double endMHz, double levelDbm, int iSwitch = 0,
                            int status = 2)
{
    ANALYSIS_RESULT_ITEM item;
    item.status = status;
    item.startFreq = startMHz;
    item.peakFreq = peakMHz;
    item.endFreq = endMHz;
    item.level = levelDbm;
    item.iSwitch = iSwitch;
    item.ident = L"band";
    return item;
}

// The core's control bits, counting the control-block builds made on the thread that created them
// (the GUI thread, in the program) apart from those of any other thread (the device loop's).
class CThreadCountingBits : public CControlBits
{
public:
    int LoadFir() override
    {
        if (std::this_thread::get_id() == m_owner)
            ++ownThreadLoads;
        else
            ++otherThreadLoads;
        return CControlBits::LoadFir();
    }

    std::atomic<int> ownThreadLoads{0};
    std::atomic<int> otherThreadLoads{0};

private:
    const std::thread::id m_owner = std::this_thread::get_id();
};

MONITORING_TASK Task(const std::wstring& name, bool enabled = true)
{
    MONITORING_TASK task;
    task.Enabled = enabled;
    task.Name = name;
    task.Channel = 0;
    task.Ranges = {{100.0, 200.0}};
    task.SignalFileName = L"/nowhere/" + name + L".rec";
    return task;
}

class MonitoringTest : public testing::Test
{
protected:
    MonitoringTest()
        : monitoring(
              &bits, &bits.Adf(), &recorder,
              [this]
              {
                  auto analysis = std::make_unique<CScriptedAnalysis>();
                  analyses.push_back(analysis.get());
                  return analysis;
              },
              [this] { return nowS; })
    {
        // The program's channels: one per input type, 40 to 6030 MHz, so that tuning has bands to keep.
        bits.Init();
        for (int type = 0; type <= 6; ++type)
        {
            IChannel* channel = bits.AddChannel(type, L"C", L"Channel", 61e6);
            channel->SetStartFreq(40.0);
            channel->SetStopFreq(6030.0);
        }
        // The tasks' channel and range are the sweep's already: a set-up that moves neither leaves the
        // spectrum in hand one of the task's sweep, and the task takes its first step on it.
        bits.SetCurrentChannel(0);
        bits.Adf().SetScanRange(100.0, 200.0);
        range.result = {-90.0, -80.0, -70.0};
        range.correctionRow = {-91.0, -81.0, -71.0};
        range.correctionShift = 4;
        range.averaging = 2;
        range.window = 3;
        ddc.averaging = 5;
        ddc.window = 1;
    }

    // One step at the given time with the running task's analysis answering `results`.
    void StepAt(int64_t timeS, std::vector<ANALYSIS_RESULT_ITEM> results, size_t analysis = 0)
    {
        nowS = timeS;
        analyses.at(analysis)->results = std::move(results);
        monitoring.ProcessSpectrum(&range, &ddc);
    }

    std::vector<MONITORING_EVENT> Events()
    {
        std::vector<MONITORING_EVENT> events;
        monitoring.GetEvents(events);
        return events;
    }

    CThreadCountingBits bits;
    CSignalRecorder recorder{L"adf1"};
    std::vector<CScriptedAnalysis*> analyses;
    int64_t nowS = 1000000;
    CMonitoring monitoring;
    CFakeCalcFft range;
    CFakeCalcFft ddc;
};
}  // namespace

TEST_F(MonitoringTest, TaskIdsOnlyGrowAndLookupsOfMissingTasksThrowTheirTexts)
{
    EXPECT_EQ(monitoring.AddTask(Task(L"a")), 0);
    EXPECT_EQ(monitoring.AddTask(Task(L"b")), 1);
    EXPECT_EQ(monitoring.AddTask(Task(L"c")), 2);
    monitoring.RemoveTask(1);
    EXPECT_EQ(monitoring.AddTask(Task(L"d")), 3);
    ASSERT_EQ(monitoring.GetTasksCount(), 3);
    EXPECT_EQ(monitoring.GetTaskByOrder(1).Name, L"c");
    EXPECT_EQ(monitoring.GetTask(3).Name, L"d");
    EXPECT_TRUE(monitoring.TaskNameExists(L"c"));
    EXPECT_FALSE(monitoring.TaskNameExists(L"C"));
    EXPECT_FALSE(monitoring.TaskNameExists(L"b"));

    MONITORING_TASK edited = Task(L"edited");
    edited.AverCoef = 77;
    monitoring.SetTask(0, edited);
    EXPECT_EQ(monitoring.GetTask(0).Name, L"edited");
    EXPECT_EQ(monitoring.GetTask(0).AverCoef, 77);

    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { monitoring.SetTask(1, Task(L"x")); }, "CMonitoring::SetTask: task ID not found!"},
        {[&] { monitoring.GetTask(1); }, "CMonitoring::GetTask: task ID not found!"},
        {[&] { monitoring.RemoveTask(-1); }, "CMonitoring::RemoveTask: task ID not found!"},
        {[&] { monitoring.GetTaskByOrder(-1); }, "CMonitoring::GetTaskByOrder: task not found!"},
        {[&] { monitoring.GetTaskByOrder(3); }, "CMonitoring::GetTaskByOrder: task not found!"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call();
            ADD_FAILURE() << "no exception, expected " << c.message;
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(monitoring.GetTasksCount(), 3) << c.message;
    }
    EXPECT_FALSE(monitoring.TaskNameExists(L"x"));
}

// The squelch is set against the noise of the averaging in force. An average restarted (at the task's
// set-up, at a new sweep) holds fewer spectra for a while, noisier ones: the task steps once it holds
// its depth again, and on every spectrum from then on.
TEST_F(MonitoringTest, TheTaskStepsOnceItsRestartedAverageHoldsItsDepthAgain)
{
    CDdcFft calc(nullptr);
    calc.Init(1);
    MONITORING_TASK task = Task(L"a");
    task.SetAverMode = true;
    task.AverMode = 2;  // "x4"
    monitoring.AddTask(task);
    monitoring.Start({}, 0);
    const std::vector<double> quiet(4096, 0.0);
    std::vector<int> steps;
    const auto spectra = [&](int count)
    {
        steps.clear();
        for (int k = 0; k < count; ++k)
        {
            calc.Calculate(quiet, quiet);
            monitoring.ProcessSpectrum(&calc, &ddc);
            steps.push_back(analyses.at(0)->starts);
        }
        return steps;
    };
    // The first spectrum sets the task up, whose averaging restarts the average; four more fill it.
    EXPECT_EQ(spectra(7), (std::vector<int>{0, 0, 0, 0, 1, 2, 3}));
    calc.SetAveraging(2);
    EXPECT_EQ(spectra(5), (std::vector<int>{3, 3, 3, 4, 5})) << "restarted as at a new sweep";
    // A new window keeps the average, and the task steps on.
    calc.SetWindow(0);
    EXPECT_EQ(spectra(2), (std::vector<int>{6, 7}));
}

TEST_F(MonitoringTest, TheAnalysisGetsTheTaskSettingsAndTheCalculatorsSpectra)
{
    MONITORING_TASK task = Task(L"a");
    task.ThresholdMode = 1;
    task.AbsThreshold = -55.0;
    task.AverThreshold = 12.0;
    task.AverCoef = 300;
    task.HysteresisValue = 7.0;
    task.DoMerge = true;
    monitoring.AddTask(task);
    ARCHIVE_SIGNAL_ENTRY blanked;
    blanked.FreqBegin = 150.0;
    blanked.FreqEnd = 151.0;
    monitoring.Start({blanked}, 0);
    StepAt(nowS, {});

    const CScriptedAnalysis& analysis = *analyses[0];
    EXPECT_EQ(analysis.parameters.thresholdMode, 1);
    EXPECT_EQ(analysis.parameters.fixedThreshold, -55.0);
    EXPECT_EQ(analysis.parameters.thresholdOffset, 12.0);
    EXPECT_EQ(analysis.parameters.averagingLength, 300);
    // Hysteresis only when the task asks for it; the region stays the analysis's own.
    EXPECT_EQ(analysis.parameters.hysteresis, 0.0);
    EXPECT_TRUE(analysis.parameters.merge);
    EXPECT_EQ(analysis.parameters.region, -1);
    EXPECT_EQ(analysis.added, range.correctionRow);
    EXPECT_EQ(analysis.addedCount, 4);
    EXPECT_EQ(analysis.analysed, range.correctionRow);
    EXPECT_EQ(analysis.levels, range.result);
    EXPECT_FALSE(analysis.noHistory);
    ASSERT_EQ(analysis.templates.size(), 1u);
    EXPECT_EQ(analysis.templates[0].FreqBegin, 150.0);

    task.UseHysteresis = true;
    monitoring.SetTask(0, task);
    StepAt(nowS, {});
    EXPECT_EQ(analysis.parameters.hysteresis, 7.0);

    // A row the program made (laid out as its converter names the points) is read in place of the
    // calculator's spectrum: as the levels, and as what the threshold is compared with unless the
    // calculator's correction row stands in for it.
    const std::vector<double> row{-70.0, -80.0, -90.0};
    monitoring.ProcessRangeRow(row, &range, &ddc);
    EXPECT_EQ(analysis.analysed, range.correctionRow);
    EXPECT_EQ(analysis.levels, row);
    range.correctionShift = 0;
    monitoring.ProcessRangeRow(row, &range, &ddc);
    EXPECT_EQ(analysis.added, row);
    EXPECT_EQ(analysis.addedCount, 0);
    EXPECT_EQ(analysis.analysed, row);
    EXPECT_EQ(analysis.levels, row);
}

TEST_F(MonitoringTest, ASteadySignalExtendsOneEventAndAGapOf15SecondsOpensANewOne)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    const int64_t t0 = nowS;
    StepAt(t0, {Result(99.0, 100.0, 101.0, -50.0, 1)});
    // Louder and wider: the peak moves and the span grows.
    StepAt(t0 + 10, {Result(98.5, 100.2, 100.8, -45.0, 1)});
    // Quieter, 14 s after the last sighting: still the same event, the peak stays.
    StepAt(t0 + 24, {Result(99.5, 100.5, 101.5, -60.0, 1)});
    // 15 s after the last sighting: a new event.
    StepAt(t0 + 39, {Result(99.0, 100.0, 101.0, -52.0, 1)});

    const std::vector<MONITORING_EVENT> events = Events();
    ASSERT_EQ(events.size(), 2u);
    const MONITORING_EVENT& first = events[0];
    EXPECT_EQ(first.id, 0u);
    EXPECT_EQ(first.startTime, t0);
    EXPECT_EQ(first.lastTime, t0 + 24);
    EXPECT_EQ(first.startFreq, 98.5);
    EXPECT_EQ(first.endFreq, 101.5);
    EXPECT_EQ(first.peakFreq, 100.2);
    EXPECT_EQ(first.level, -45.0);
    EXPECT_EQ(first.iSwitch, 1);
    EXPECT_EQ(first.taskName, L"a");
    EXPECT_EQ(first.signalFileName, L"/nowhere/a.rec");
    EXPECT_EQ(first.ident, L"band");
    EXPECT_EQ(events[1].id, 1u);
    EXPECT_EQ(events[1].startTime, t0 + 39);
    EXPECT_EQ(events[1].lastTime, t0 + 39);
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), 2);
}

// An event keeps the level correction its level was measured under; a louder sighting under another
// correction is louder as the program shows it.
TEST_F(MonitoringTest, AnEventKeepsTheCorrectionItsLevelWasMeasuredUnder)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    const int64_t t0 = nowS;
    monitoring.SetLevelCorrection(0.0);
    StepAt(t0, {Result(99.0, 100.0, 101.0, -60.0, 1)});
    // The amplifier on: raw -45 dB is -65 dBm as shown, quieter than -60, so the peak stays.
    monitoring.SetLevelCorrection(-20.0);
    StepAt(t0 + 1, {Result(99.0, 100.5, 101.0, -45.0, 1)});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].level, -60.0);
    EXPECT_EQ(Events()[0].levelCorrection, 0.0);
    EXPECT_EQ(Events()[0].peakFreq, 100.0);
    // Raw -35 dB under -20 dB is -55 dBm: louder, taken with its correction.
    StepAt(t0 + 2, {Result(99.0, 100.7, 101.0, -35.0, 1)});
    EXPECT_EQ(Events()[0].level, -35.0);
    EXPECT_EQ(Events()[0].levelCorrection, -20.0);
    EXPECT_EQ(Events()[0].peakFreq, 100.7);
    // A new event opens under the correction in force.
    monitoring.SetLevelCorrection(-5.0);
    StepAt(t0 + 30, {Result(99.0, 100.0, 101.0, -50.0, 1)});
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].levelCorrection, -5.0);
    EXPECT_EQ(Events()[0].levelCorrection, -20.0);
}

// The task's fixed threshold is in dBm as shown: the analysis, fed raw levels, gets it moved by the
// correction in force; a calculator's own correction row (a correction shift) is compared as it is.
TEST_F(MonitoringTest, TheFixedThresholdIsMovedByTheCorrectionOfARawRowOnly)
{
    struct Case
    {
        int shift;
        double correctionDb;
        double expected;
    } cases[] = {{0, -25.0, -55.0}, {0, 0.0, -80.0}, {0, 10.0, -90.0}, {4, -25.0, -80.0}};
    MONITORING_TASK task = Task(L"a");
    task.ThresholdMode = 0;
    task.AbsThreshold = -80.0;
    task.AverThreshold = 6.0;
    monitoring.AddTask(task);
    monitoring.Start({}, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << ", correction " << c.correctionDb);
        range.correctionShift = c.shift;
        monitoring.SetLevelCorrection(c.correctionDb);
        StepAt(nowS, {});
        EXPECT_EQ(analyses.at(0)->parameters.fixedThreshold, c.expected);
        EXPECT_EQ(analyses.at(0)->parameters.thresholdOffset, 6.0) << "a relative threshold stays";
    }
}

// The control block belongs to the device loop, which rebuilds it before every block: a monitoring
// start, fed from the GUI thread's data tick, sets the task's channel and range and leaves the
// rebuild to the loop, whose next block then carries them.
TEST_F(MonitoringTest, AStartWhileTheLoopRunsBuildsNoControlBlockOnTheGuiThread)
{
    std::atomic<bool> looping{true};
    // The device loop's block path as the library's acquisition runs it: a build before each block.
    std::thread loop(
        [&]
        {
            while (looping)
            {
                bits.LoadFir();
                std::this_thread::yield();
            }
        });
    MONITORING_TASK task = Task(L"a");
    task.Channel = 3;
    task.Ranges = {{400.0, 900.0}};
    monitoring.AddTask(task);
    for (int start = 0; start < 3; ++start)
    {
        monitoring.Start({}, 0);
        StepAt(nowS, {});
        StepAt(nowS + 1, {});
    }
    const int loopBuildsAtStart = bits.otherThreadLoads;
    while (bits.otherThreadLoads < loopBuildsAtStart + 2)
        std::this_thread::yield();
    looping = false;
    loop.join();

    EXPECT_EQ(bits.ownThreadLoads, 0) << "no build from the GUI thread";
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 3) << "the task's channel is in force for the loop's block";
    EXPECT_TRUE(bits.Adf().IsEnabled()) << "and the synthesizer sweeps";
    monitoring.Stop(0);
}

TEST_F(MonitoringTest, OnlyAResultAtTheSamePlaceAndSwitchExtendsAnEvent)
{
    struct Case
    {
        const char* what;
        std::vector<ANALYSIS_RESULT_ITEM> second;
        size_t events;
    };
    const Case cases[] = {
        {"same switch, peak inside", {Result(100.5, 101.0, 102.0, -50.0, 1)}, 1},
        {"peak on the event's edge", {Result(101.0, 101.0, 103.0, -50.0, 1)}, 1},
        {"other switch", {Result(99.0, 100.0, 101.0, -50.0, 2)}, 2},
        {"peak past the event", {Result(100.5, 101.5, 102.0, -50.0, 1)}, 2},
        {"gone", {Result(150.0, 151.0, 152.0, -50.0, 1, 3)}, 1},
        {"removed by the operator", {Result(150.0, 151.0, 152.0, -50.0, 1, 255)}, 1},
        {"present", {Result(150.0, 151.0, 152.0, -50.0, 1, 0)}, 2},
        {"two results", {Result(150.0, 151.0, 152.0, -50.0), Result(160.0, 161.0, 162.0, -50.0)}, 3},
    };
    for (const Case& c : cases)
    {
        analyses.clear();
        CMonitoring scripted(
            &bits, &bits.Adf(), &recorder,
            [this]
            {
                auto made = std::make_unique<CScriptedAnalysis>();
                analyses.push_back(made.get());
                return made;
            },
            [this] { return nowS; });
        scripted.AddTask(Task(L"a"));
        scripted.Start({}, 0);
        // The first result opens an event over 99..101 MHz on switch 1.
        analyses[0]->results = {Result(99.0, 100.0, 101.0, -50.0, 1)};
        scripted.ProcessSpectrum(&range, &ddc);
        nowS += 5;
        analyses[0]->results = c.second;
        scripted.ProcessSpectrum(&range, &ddc);
        std::vector<MONITORING_EVENT> events;
        scripted.GetEvents(events);
        EXPECT_EQ(events.size(), c.events) << c.what;
    }
}

TEST_F(MonitoringTest, ATaskWithoutRangesOpensNoEvent)
{
    MONITORING_TASK task = Task(L"a");
    task.Ranges.clear();
    monitoring.AddTask(task);
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0)});
    EXPECT_EQ(analyses[0]->starts, 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(MonitoringTest, OnlyTheFirstEventOfARunTunesTheReceiver)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0)});
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 100.0e6);
    StepAt(nowS + 1, {Result(99.0, 100.0, 101.0, -50.0), Result(149.0, 150.0, 151.0, -20.0)});
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 100.0e6);

    // A new run starts with no event in progress, so its first event tunes again.
    monitoring.Stop(0);
    monitoring.Start({}, 0);
    StepAt(nowS + 1, {Result(179.0, 180.0, 181.0, -50.0)});
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 180.0e6);
}

// Behind a converter band the results carry the band's offset, as the program shows them: the event
// keeps it, the receiver is tuned below it, where the device sees the signal.
TEST_F(MonitoringTest, TheFirstEventTunesTheReceiverWithoutTheConverterOffset)
{
    monitoring.AddTask(Task(L"a"));
    CFakeGarmConv conv;
    conv.SetOffset(7000.0);
    monitoring.SetGarmConv(&conv);
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(7129.0, 7130.5, 7132.0, -50.0)});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_DOUBLE_EQ(Events().front().peakFreq, 7130.5);
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 130.5e6);

    // The band switched off: the next run's first event tunes to its frequency as it is.
    monitoring.Stop(0);
    conv.SetOffset(0.0);
    monitoring.Start({}, 0);
    StepAt(nowS + 1, {Result(179.0, 180.0, 181.0, -50.0)});
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 180.0e6);
}

TEST_F(MonitoringTest, TheFirstStepSetsTheTaskUpAndStopPutsTheOperatorsSettingsBack)
{
    bits.SetCurrentChannel(5);
    // Wide enough that the control block build keeps the scan range as monitoring set it.
    bits.Adf().SetFreqLimits(40.0, 6000.0);
    MONITORING_TASK task = Task(L"a");
    task.Channel = 0;
    task.Ranges = {{300.0, 400.0}, {250.0, 350.0}};
    task.SetAverMode = true;
    task.AverMode = 7;
    task.SetWindow = true;
    task.Window = 6;
    task.WaitCycles = 5;
    monitoring.AddTask(task);
    monitoring.Start({}, 0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 5) << "Start alone changes nothing";

    StepAt(nowS, {});
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 0);
    EXPECT_EQ(bits.Adf().GetStartFreq(), 250.0);
    EXPECT_EQ(bits.Adf().GetStopFreq(), 400.0);
    EXPECT_EQ(range.averaging, 7);
    EXPECT_EQ(range.window, 6);
    EXPECT_EQ(ddc.averaging, 5);
    EXPECT_EQ(ddc.window, 1);
    EXPECT_EQ(monitoring.RunningTaskWaitCounter(), 5);

    // The window restarts monitoring on a settings change without stopping it first: the settings it
    // saved are still the operator's, not monitoring's own. One the operator changed meanwhile is the
    // operator's newer choice.
    monitoring.Start({}, 0);
    ddc.window = 4;
    StepAt(nowS, {});
    monitoring.Stop(0);
    EXPECT_FALSE(monitoring.IsRunning());
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 5);
    EXPECT_EQ(range.averaging, 2);
    EXPECT_EQ(range.window, 3);
    EXPECT_EQ(ddc.averaging, 5);
    EXPECT_EQ(ddc.window, 4);

    // A second Stop, or hiding the window while idle, leaves what the operator chose since.
    bits.SetCurrentChannel(6);
    range.window = 9;
    monitoring.Stop(0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 6);
    EXPECT_EQ(range.window, 9);
}

// The operator's averaging and window are 2 and 3, the task's own 7 and 6. What the operator sets on
// the calculator while monitoring runs is in force at once, and Stop leaves it, not the setting from
// before monitoring; what the task set is never kept.
TEST_F(MonitoringTest, AChoiceMadeWhileMonitoringRunsIsWhatStopLeaves)
{
    constexpr int kUnchanged = -1;
    struct Change
    {
        int averaging = kUnchanged;
        int window = kUnchanged;
        bool step = true;      // a spectrum follows
        bool restart = false;  // then a Start while running and its first spectrum
    };
    struct Case
    {
        const char* what;
        bool setAverMode;
        bool setWindow;
        std::vector<Change> changes;
        int runningAveraging, runningWindow;  // on the calculator before Stop
        int stoppedAveraging, stoppedWindow;
    };
    const Case cases[] = {
        {"no change", true, true, {}, 7, 6, 2, 3},
        {"averaging over the task's", true, true, {{4}}, 4, 6, 4, 3},
        {"averaging just before Stop", true, true, {{0, kUnchanged, false}}, 0, 6, 0, 3},
        {"window, task sets none", false, false, {{kUnchanged, 9}}, 2, 9, 2, 9},
        {"averaging, task sets none", false, false, {{5}}, 5, 3, 5, 3},
        {"the task's own window after another", true, true, {{kUnchanged, 1}, {kUnchanged, 6}}, 7, 6, 2, 6},
        {"the task's own averaging after another", true, false, {{1}, {7}}, 7, 3, 7, 3},
        {"a change, then a restart", true, true, {{4, kUnchanged, true, true}}, 7, 6, 4, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        range.averaging = 2;
        range.window = 3;
        MONITORING_TASK task = Task(L"a");
        task.SetAverMode = c.setAverMode;
        task.AverMode = 7;
        task.SetWindow = c.setWindow;
        task.Window = 6;
        CMonitoring own(
            &bits, &bits.Adf(), &recorder, [] { return std::make_unique<CScriptedAnalysis>(); },
            [this] { return nowS; });
        own.AddTask(task);
        own.Start({}, 0);
        own.ProcessSpectrum(&range, &ddc);
        EXPECT_EQ(range.averaging, c.setAverMode ? 7 : 2);
        EXPECT_EQ(range.window, c.setWindow ? 6 : 3);
        for (const Change& change : c.changes)
        {
            if (change.averaging != kUnchanged)
                range.averaging = change.averaging;
            if (change.window != kUnchanged)
                range.window = change.window;
            if (change.step)
                own.ProcessSpectrum(&range, &ddc);
            if (change.restart)
            {
                own.Start({}, 0);
                own.ProcessSpectrum(&range, &ddc);
            }
        }
        EXPECT_EQ(range.averaging, c.runningAveraging);
        EXPECT_EQ(range.window, c.runningWindow);
        own.Stop(0);
        EXPECT_EQ(range.averaging, c.stoppedAveraging);
        EXPECT_EQ(range.window, c.stoppedWindow);
        EXPECT_EQ(ddc.averaging, 5) << "the second calculator keeps the operator's";
        EXPECT_EQ(ddc.window, 1);
    }
}

TEST_F(MonitoringTest, AnAveragingModeOutsideTheListMeansNoAveraging)
{
    struct Case
    {
        int averMode;
        int applied;
    };
    for (const Case& c : {Case{10, 10}, Case{11, 0}, Case{-1, 0}})
    {
        MONITORING_TASK task = Task(L"a");
        task.SetAverMode = true;
        task.AverMode = c.averMode;
        CMonitoring own(
            &bits, &bits.Adf(), &recorder, [] { return std::make_unique<CScriptedAnalysis>(); },
            [this] { return nowS; });
        own.AddTask(task);
        own.Start({}, 0);
        own.ProcessSpectrum(&range, nullptr);
        EXPECT_EQ(range.averaging, c.applied) << "mode " << c.averMode;
        own.Stop(0);
    }
}

TEST_F(MonitoringTest, TheSynthesizerRangeIsSetOnlyForSweptChannels)
{
    for (int channel : {0, 2, 3, 4})
    {
        bits.Adf().SetScanRange(1.0, 2.0);
        MONITORING_TASK task = Task(L"swept");
        task.Channel = channel;
        CMonitoring own(
            &bits, &bits.Adf(), &recorder, [] { return std::make_unique<CScriptedAnalysis>(); },
            [this] { return nowS; });
        own.AddTask(task);
        own.Start({}, 0);
        own.ProcessSpectrum(&range, nullptr);
        const bool swept = channel == 0 || channel == 3;
        EXPECT_EQ(bits.Adf().GetStartFreq(), swept ? 100.0 : 1.0) << "channel " << channel;
        EXPECT_EQ(bits.Adf().GetStopFreq(), swept ? 200.0 : 2.0) << "channel " << channel;
        own.Stop(0);
    }
}

TEST_F(MonitoringTest, OnlyTheFirstEnabledTaskRunsAndARemovedOneStopsBeingWatched)
{
    monitoring.AddTask(Task(L"off", false));
    monitoring.AddTask(Task(L"first"));
    monitoring.AddTask(Task(L"second"));
    monitoring.Start({}, 0);
    EXPECT_EQ(monitoring.RunningTaskId(), 1);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0)}, 1);
    EXPECT_EQ(analyses[0]->starts, 0);
    EXPECT_EQ(analyses[1]->starts, 1);
    EXPECT_EQ(analyses[2]->starts, 0);

    monitoring.RemoveTask(1);
    monitoring.ProcessSpectrum(&range, &ddc);
    EXPECT_EQ(monitoring.GetTasksCount(), 2);
    EXPECT_EQ(Events().size(), 1u);
    monitoring.RemoveAllTasks();
    monitoring.ProcessSpectrum(&range, &ddc);
    EXPECT_TRUE(monitoring.IsRunning());
}

TEST_F(MonitoringTest, WithNoEnabledTaskNothingIsSetUp)
{
    bits.SetCurrentChannel(4);
    monitoring.AddTask(Task(L"off", false));
    monitoring.Start({}, 0);
    EXPECT_EQ(monitoring.RunningTaskId(), -1);
    monitoring.ProcessSpectrum(&range, &ddc);
    EXPECT_EQ(analyses[0]->starts, 0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 4);
    monitoring.Stop(0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 4);
    EXPECT_EQ(range.window, 3);
}

TEST_F(MonitoringTest, EventsSurviveRestartsAndTheRemovalOfTheirTask)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.AddTask(Task(L"b", false));
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0)});
    monitoring.Stop(0);
    ASSERT_EQ(Events().size(), 1u) << "Stop keeps the events in progress";

    // The restart finishes event 0; the signal, still there, opens event 1.
    monitoring.Start({}, 0);
    StepAt(nowS + 1, {Result(99.0, 100.0, 101.0, -50.0), Result(149.0, 150.0, 151.0, -50.0)});
    std::vector<MONITORING_EVENT> events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, 0u);
    EXPECT_EQ(events[1].id, 1u);
    EXPECT_EQ(events[2].id, 2u);
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), 3);
    EXPECT_EQ(monitoring.GetTaskEventsCount(1), 0);
    EXPECT_EQ(monitoring.GetTaskEventsCount(99), 0);

    // The finished event is no longer extended: the signal at 100 MHz extends event 1 only.
    StepAt(nowS + 1, {Result(99.0, 100.0, 101.0, -40.0)});
    events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].level, -50.0);
    EXPECT_EQ(events[1].level, -40.0);

    monitoring.RemoveTask(0);
    EXPECT_EQ(Events().size(), 3u);
    const int again = monitoring.AddTask(Task(L"a"));
    EXPECT_EQ(monitoring.GetTaskEventsCount(again), 3) << "finished events count under the task's name";
    monitoring.Start({}, 0);
    StepAt(nowS + 1, {Result(179.0, 180.0, 181.0, -50.0)}, 2);
    monitoring.RemoveAllTasks();
    events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].id, 3u);
    EXPECT_EQ(events[3].peakFreq, 180.0);
}

TEST_F(MonitoringTest, RemovingAndClearingEvents)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0)});
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(99.0, 100.0, 101.0, -50.0), Result(149.0, 150.0, 151.0, -50.0)});
    // Event 0 is finished, 1 and 2 in progress.
    monitoring.RemoveEvent(7);
    ASSERT_EQ(Events().size(), 3u);
    monitoring.RemoveEvent(0);
    monitoring.RemoveEvent(2);
    std::vector<MONITORING_EVENT> events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 1u);

    monitoring.ClearEvents();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), 0);
    StepAt(nowS + 1, {Result(99.0, 100.0, 101.0, -50.0)});
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 3u) << "event ids are never reused";
}

TEST_F(MonitoringTest, ARecordingTaskRecordsWhileMonitoringRuns)
{
    CTempDir dir;
    const std::wstring path = kplatform::Utf8ToWide(dir.File("watch.rec"));
    MONITORING_TASK task = Task(L"rec");
    task.RecordSignal = true;
    task.SignalFileName = path;
    task.Ranges = {{120.0, 130.0}, {10.0, 300.0}};
    monitoring.AddTask(task);
    monitoring.Start({}, 1000);
    ASSERT_TRUE(recorder.IsRecording());
    EXPECT_EQ(recorder.GetFreqBegin(), 120.0);
    EXPECT_EQ(recorder.GetFreqEnd(), 130.0);
    monitoring.Stop(5000);
    EXPECT_FALSE(recorder.IsRecording());
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(recorder.CheckRecordingFile(path, info));
    EXPECT_EQ(info.duration, 4);
}

TEST_F(MonitoringTest, StopLeavesARecordingMonitoringDidNotStart)
{
    CTempDir dir;
    monitoring.AddTask(Task(L"quiet"));
    ASSERT_TRUE(recorder.StartRecording(kplatform::Utf8ToWide(dir.File("own.rec")), 0, 1.0, 2.0, false));
    monitoring.Start({}, 0);
    monitoring.Stop(0);
    EXPECT_TRUE(recorder.IsRecording());
    recorder.StopRecording(0);
}

TEST_F(MonitoringTest, SetGarmConvReachesEveryTasksAnalysis)
{
    monitoring.AddTask(Task(L"a"));
    CFakeGarmConv conv;
    monitoring.SetGarmConv(&conv);
    monitoring.AddTask(Task(L"b"));
    EXPECT_EQ(analyses[0]->conv, &conv);
    EXPECT_EQ(analyses[1]->conv, &conv);
}

TEST_F(MonitoringTest, CoreStatusFollowsTheFrontEndLink)
{
    CFrontEndLink::Instance().SetStatusForTesting(1);
    EXPECT_FALSE(monitoring.IsCoreStatusClear());
    CFrontEndLink::Instance().SetStatusForTesting(0);
    EXPECT_TRUE(monitoring.IsCoreStatusClear());
}

TEST(MonitoringCore, TheCoreHandsOutNewObjectsThatWatchWithItsOwnAnalysis)
{
    setenv("KELTHAR_FRONTEND_PORT", "/dev/veltrano-no-such-port", 1);
    CKelthar core;
    void* gsmOut = nullptr;
    void* gsmAgain = nullptr;
    ASSERT_TRUE(core.GetInterface(15, &gsmOut));
    ASSERT_TRUE(core.GetInterface(15, &gsmAgain));
    std::unique_ptr<IGsmAnalysis> gsm(static_cast<IGsmAnalysis*>(gsmOut));
    std::unique_ptr<IGsmAnalysis> gsm2(static_cast<IGsmAnalysis*>(gsmAgain));
    EXPECT_NE(gsm.get(), gsm2.get());

    void* first = nullptr;
    void* second = nullptr;
    ASSERT_TRUE(core.GetInterface(16, &first));
    ASSERT_TRUE(core.GetInterface(16, &second));
    std::unique_ptr<IMonitoring> monitoring(static_cast<IMonitoring*>(first));
    std::unique_ptr<IMonitoring> other(static_cast<IMonitoring*>(second));
    EXPECT_NE(monitoring.get(), other.get());

    // Set up as the program does: band lists and a channel per input type.
    IControlBits& bits = core.ControlBits();
    bits.Init();
    for (int type = 0; type <= 6; ++type)
    {
        IChannel* channel = bits.AddChannel(type, L"C", L"Channel", 61e6);
        channel->SetStartFreq(40.0);
        channel->SetStopFreq(6030.0);
    }
    bits.SetCurrentChannel(5);

    // 200 points from 1000 MHz in steps of 0.1 MHz; a signal at -30 dBm over points 80..84, peak at 82.
    CFakeGarmConv conv(1000.0, 0.1);
    monitoring->SetGarmConv(&conv);
    MONITORING_TASK task = Task(L"core");
    task.Channel = 2;
    task.Ranges = {{1000.0, 1020.0}};
    task.ThresholdMode = 0;
    task.AbsThreshold = -60.0;
    monitoring->AddTask(task);
    CFakeCalcFft range;
    range.result.assign(200, -100.0);
    for (int i = 80; i <= 84; ++i)
        range.result[static_cast<size_t>(i)] = i == 82 ? -30.0 : -40.0;
    range.correctionRow = range.result;
    monitoring->Start({}, 0);
    // The set-up switches the channel: the spectrum in hand was swept before it, and is not watched.
    monitoring->ProcessSpectrum(&range, nullptr);
    std::vector<MONITORING_EVENT> events;
    monitoring->GetEvents(events);
    EXPECT_TRUE(events.empty()) << "an event of the sweep before the task's set-up";
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 2);
    monitoring->ProcessSpectrum(&range, nullptr);

    monitoring->GetEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].peakFreq, 1008.2, 1e-9);
    EXPECT_NEAR(events[0].startFreq, 1008.0, 1e-9);
    // The analysis ends a run at the first point back below the threshold.
    EXPECT_NEAR(events[0].endFreq, 1008.5, 1e-9);
    EXPECT_EQ(events[0].level, -30.0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 2);
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 1008.2e6);
    monitoring->Stop(0);
    EXPECT_EQ(bits.GetCurrentChannelIndex(), 5);
}

// An event quiet for the gap is finished as soon as a step passes it: the steps that follow walk only
// the events in progress, however long the run. It keeps its place among the events, and the receiver
// is not retuned by the next event of the run.
TEST_F(MonitoringTest, AnEventQuietForTheGapIsFinishedByTheNextStep)
{
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    const int64_t t0 = nowS;
    StepAt(t0, {Result(99.0, 100.0, 101.0, -50.0), Result(149.0, 150.0, 151.0, -40.0)});
    StepAt(t0 + 10, {Result(149.0, 150.0, 151.0, -40.0)});
    EXPECT_EQ(monitoring.GetOpenEventsCount(), 2u);

    StepAt(t0 + 15, {});
    EXPECT_EQ(monitoring.GetOpenEventsCount(), 1u) << "the event at 100 MHz was last seen 15 s ago";
    StepAt(t0 + 25, {Result(179.0, 180.0, 181.0, -30.0)});
    EXPECT_EQ(monitoring.GetOpenEventsCount(), 1u) << "150 MHz has gone quiet, 180 MHz is new";
    EXPECT_DOUBLE_EQ(bits.GetTuneFreq(), 100.0e6);

    std::vector<uint32_t> ids;
    for (const MONITORING_EVENT& event : Events())
        ids.push_back(event.id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), 3);
}

// Events in progress belong to the sweep they were seen on, and a task reads only the sweep its first
// step took. A spectrum of another sweep (its points at other frequencies) finishes them, kept in the
// list, and opens none: the task watches nothing more until it is started again, then over the sweep in
// force. Another number of points within the sweep (the layout, not the sweep, changed) finishes them
// too, and a signal at the same place opens an event of its own.
TEST_F(MonitoringTest, EventsInProgressAreFinishedWhenTheSweepsLayoutChanges)
{
    struct Case
    {
        const char* name;
        double startMHz;  // of the second sweep's point 0; the first sweep's lies at 100 MHz
        size_t points;    // of the second sweep; the first has 3
        size_t inProgress;
        bool anotherSweep;
    };
    const Case cases[] = {
        {"the same layout", 100.0, 3, 1, false},
        {"another sweep of as many points", 290.0, 3, 0, true},
        {"another count", 100.0, 4, 0, false},
    };
    CFakeGarmConv conv;
    monitoring.SetGarmConv(&conv);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        monitoring.RemoveAllTasks();
        monitoring.ClearEvents();
        monitoring.AddTask(Task(L"a"));
        const size_t analysis = analyses.size() - 1;
        monitoring.Start({}, 0);
        conv.SetLayout(100.0, 1.0);
        range.correctionRow.assign(3, -91.0);
        StepAt(nowS, {Result(149.0, 150.0, 151.0, -50.0)}, analysis);
        ASSERT_EQ(monitoring.GetOpenEventsCount(), 1u);
        const SWEEP_MARK first = conv.mark;

        conv.SetLayout(c.startMHz, 1.0);
        range.correctionRow.assign(c.points, -91.0);
        StepAt(nowS + 1, {}, analysis);
        EXPECT_EQ(monitoring.GetOpenEventsCount(), c.inProgress);
        EXPECT_EQ(Events().size(), 1u) << "finished, never dropped";
        StepAt(nowS + 2, {Result(149.0, 150.0, 151.0, -50.0)}, analysis);
        EXPECT_EQ(monitoring.WatchesSweep(conv.mark), !c.anotherSweep);
        EXPECT_TRUE(monitoring.WatchesSweep(first));
        if (c.anotherSweep)
        {
            EXPECT_EQ(Events().size(), 1u) << "the task read a sweep it was not started under";
            EXPECT_EQ(monitoring.GetOpenEventsCount(), 0u);
            monitoring.Start({}, 0);
            EXPECT_TRUE(monitoring.WatchesSweep(conv.mark)) << "a task started again takes the next sweep";
            StepAt(nowS + 3, {Result(149.0, 150.0, 151.0, -50.0)}, analysis);
            EXPECT_FALSE(monitoring.WatchesSweep(first));
        }
        EXPECT_EQ(Events().size(), c.inProgress == 1 ? 1u : 2u);
        EXPECT_EQ(monitoring.GetOpenEventsCount(), 1u);
    }
}

// The sweep a task reads is the one in force once its set-up is done: a set-up that moved the sweep
// leaves the spectrum in hand one of the sweep before, which the task skips, and the next one is the
// task's. Stopped, monitoring refuses no sweep.
TEST_F(MonitoringTest, ATaskReadsTheSweepItsSetUpLeftAndNoOther)
{
    CFakeGarmConv conv(100.0, 1.0);
    monitoring.SetGarmConv(&conv);
    MONITORING_TASK task = Task(L"a");
    task.Ranges = {{120.0, 180.0}};
    monitoring.AddTask(task);
    EXPECT_TRUE(monitoring.WatchesSweep(conv.mark)) << "nothing runs";
    monitoring.Start({}, 0);
    const SWEEP_MARK before = conv.mark;
    StepAt(nowS, {Result(149.0, 150.0, 151.0, -50.0)});
    ASSERT_EQ(bits.Adf().GetStartFreq(), 120.0) << "the set-up sweeps the task's range";
    EXPECT_TRUE(Events().empty()) << "the spectrum of the sweep before the set-up was read";
    EXPECT_TRUE(monitoring.WatchesSweep(before)) << "no sweep taken yet: the next one is the task's";

    conv.SetLayout(120.0, 0.5);
    StepAt(nowS + 1, {Result(149.0, 150.0, 151.0, -50.0)});
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_TRUE(monitoring.WatchesSweep(conv.mark));
    EXPECT_FALSE(monitoring.WatchesSweep(before));
    monitoring.Stop(0);
    EXPECT_TRUE(monitoring.WatchesSweep(before)) << "stopped";
}

// A result opens or extends an event only when its peak lies inside one of the task's ranges, which
// hold device frequencies: behind a converter band the results carry its offset.
TEST_F(MonitoringTest, OnlyAResultInsideTheTasksRangesMakesAnEvent)
{
    struct Case
    {
        const char* name;
        double peakMHz;
        double offsetMHz;
        size_t events;
    };
    const Case cases[] = {
        {"inside the first range", 120.0, 0.0, 1},
        {"on the second range's upper edge", 200.0, 0.0, 1},
        {"between the ranges", 165.0, 0.0, 0},
        {"below the first range", 99.5, 0.0, 0},
        {"above the last range", 250.0, 0.0, 0},
        {"inside, behind a converter band", 7120.0, 7000.0, 1},
        {"the device frequency is outside behind the band", 120.0, 7000.0, 0},
    };
    MONITORING_TASK task = Task(L"a");
    task.Ranges = {{100.0, 150.0}, {180.0, 200.0}};
    monitoring.AddTask(task);
    CFakeGarmConv conv;
    monitoring.SetGarmConv(&conv);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        monitoring.ClearEvents();
        conv.SetOffset(c.offsetMHz);
        monitoring.Start({}, 0);
        StepAt(nowS, {Result(c.peakMHz - 0.5, c.peakMHz, c.peakMHz + 0.5, -50.0)});
        EXPECT_EQ(Events().size(), c.events);
    }
    // An event in progress is not extended by a result outside the ranges either.
    monitoring.ClearEvents();
    conv.SetOffset(0.0);
    monitoring.Start({}, 0);
    StepAt(nowS, {Result(140.0, 150.0, 160.0, -50.0)});
    StepAt(nowS + 1, {Result(140.0, 155.0, 160.0, -20.0)});
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_DOUBLE_EQ(Events().front().peakFreq, 150.0);
    EXPECT_DOUBLE_EQ(Events().front().level, -50.0);
}

// The operator's run: monitoring over the whole band with the automatic task's settings (a hysteresis
// of 10 dB that reaches the quiet floor here), a known range ticked (the sweep's points laid over
// 290-320 MHz) with a signal in it, then unticked. The signal's event is finished at the untick, and
// nothing is logged on the whole band where its point indexes would land.
TEST(MonitoringLayout, ASignalOfATickedRangeIsNotLoggedOnTheWholeBandAfterIt)
{
    CControlBits bits;
    bits.Init();
    for (int type = 0; type <= 6; ++type)
    {
        IChannel* channel = bits.AddChannel(type, L"C", L"Channel", 61e6);
        channel->SetStartFreq(40.0);
        channel->SetStopFreq(6030.0);
    }
    CSignalRecorder recorder{L"adf1"};
    int64_t nowS = 1000000;
    CMonitoring monitoring(
        &bits, &bits.Adf(), &recorder, [] { return std::make_unique<CFftAnalysis>(); },
        [&nowS] { return nowS; });
    // 300 points over 40-6020 MHz.
    CFakeGarmConv conv(40.0, 20.0);
    monitoring.SetGarmConv(&conv);
    MONITORING_TASK task = Task(L"auto");
    task.Channel = 2;
    task.Ranges = {{40.0, 6030.0}};
    task.ThresholdMode = 0;
    task.AbsThreshold = -95.0;
    task.UseHysteresis = true;
    task.HysteresisValue = 10.0;
    task.DoMerge = true;
    monitoring.AddTask(task);
    monitoring.Start({}, 0);

    CFakeCalcFft range;
    const std::vector<double> quiet(300, -100.0);
    std::vector<double> signal = quiet;
    for (size_t i = 140; i <= 150; ++i)
        signal[i] = -40.0;
    auto step = [&](const std::vector<double>& spectrum)
    {
        range.result = spectrum;
        range.correctionRow = spectrum;
        monitoring.ProcessSpectrum(&range, nullptr);
        ++nowS;
    };
    step(quiet);
    // Each sweep is watched by the task started over it, as the program's hand-over of the window does.
    conv.SetLayout(290.0, 0.1);
    monitoring.Start({}, 0);
    step(signal);
    step(signal);
    ASSERT_EQ(monitoring.GetOpenEventsCount(), 1u);
    conv.SetLayout(40.0, 20.0);
    step(quiet);
    EXPECT_EQ(monitoring.GetOpenEventsCount(), 0u) << "the event outlived the sweep it was seen on";
    monitoring.Start({}, 0);
    for (int i = 0; i < 3; ++i)
        step(quiet);

    EXPECT_EQ(monitoring.GetOpenEventsCount(), 0u);
    std::vector<MONITORING_EVENT> events;
    monitoring.GetEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].peakFreq, 304.0, 1e-9);
    monitoring.Stop(0);
}

// Monitoring owns the recording it starts: the program's stop, playback or state change through the
// recorder's interface is refused while it runs, the file keeps growing, and monitoring's own stop
// ends it with its duration.
TEST_F(MonitoringTest, ARecordingOfMonitoringIsEndedByMonitoringAlone)
{
    CTempDir dir;
    const std::wstring path = kplatform::Utf8ToWide(dir.File("watch.rec"));
    const std::wstring other = kplatform::Utf8ToWide(dir.File("other.rec"));
    MONITORING_TASK task = Task(L"rec");
    task.RecordSignal = true;
    task.SignalFileName = path;
    monitoring.AddTask(task);
    monitoring.Start({}, 1000);
    ASSERT_TRUE(recorder.IsRecording());
    const std::vector<uint8_t> block(64, 7);
    ASSERT_TRUE(recorder.WriteBlock(block, 1500, 1e8, 0, 1e6));

    ISignalRecorder& program = recorder;
    EXPECT_FALSE(program.OpenRecording(path, 2000, false)) << "no replay over the recording";
    program.StopPlayback();
    program.StopRecording(2000);
    program.SetStopped();
    program.SetIdle();
    EXPECT_FALSE(program.StartRecording(other, 2000, 1.0, 2.0, false));
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_TRUE(recorder.WriteBlock(block, 2500, 1e8, 0, 1e6)) << "the recording keeps growing";
    const int64_t sizeWhileRunning = recorder.GetFileSize();

    monitoring.Stop(4000);
    EXPECT_FALSE(recorder.IsRecording());
    RECORDING_FILE_INFO info;
    ASSERT_TRUE(recorder.CheckRecordingFile(path, info));
    EXPECT_EQ(info.duration, 3);
    EXPECT_EQ(info.size, sizeWhileRunning);
    // Once monitoring's recording is over, the program plays it.
    EXPECT_TRUE(program.OpenRecording(path, 5000, false));
    program.StopPlayback();
}

namespace
{
// `count` results at once (up to 1,000), each on its own tenth of a megahertz inside the task's range,
// so that each opens an event of its own.
std::vector<ANALYSIS_RESULT_ITEM> Results(int count)
{
    std::vector<ANALYSIS_RESULT_ITEM> results;
    for (int i = 0; i < count; ++i)
        results.push_back(Result(100.0 + i * 0.1, 100.05 + i * 0.1, 100.09 + i * 0.1, -50.0));
    return results;
}

std::vector<uint32_t> Ids(const std::vector<MONITORING_FINISHED_EVENT>& finished)
{
    std::vector<uint32_t> ids;
    for (const MONITORING_FINISHED_EVENT& held : finished)
        ids.push_back(held.event.id);
    return ids;
}

std::vector<uint32_t> Range(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> ids(count);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = first + i;
    return ids;
}
}  // namespace

// However long monitoring runs, the finished events it holds stay at the bound: the oldest go first
// and are counted, the numbers a log asks from go on across the drops, and a log that asks from a
// number already dropped gets everything still held, with no gap and nothing twice.
TEST_F(MonitoringTest, TheFinishedEventsStayAtTheirBoundAndALogGetsExactlyWhatFinishedSince)
{
    constexpr uint32_t kBound = CMonitoring::kMaxFinishedEvents;
    constexpr int kPerStep = 500;
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    // Each step opens kPerStep events; the next one, 15 s later, finishes them first.
    const auto step = [this](int count)
    {
        StepAt(nowS + CMonitoring::kEventGapSeconds, Results(count));
        return count;
    };
    uint32_t opened = 0;
    while (opened < kBound)
        opened += step(kPerStep);
    MONITORING_EVENT_CHANGES changes;
    monitoring.GetEventsSince(0, changes);
    ASSERT_EQ(changes.finished.size(), kBound - kPerStep) << "just under the bound: nothing dropped yet";
    EXPECT_EQ(monitoring.GetDroppedEventsCount(), 0u);
    EXPECT_EQ(changes.firstHeld, 0u);
    EXPECT_EQ(changes.inProgress.size(), size_t(kPerStep));
    const uint64_t seen = changes.next;
    EXPECT_EQ(seen, kBound - kPerStep);

    // 1,500 more finish: 1,000 of the oldest are dropped and counted.
    for (int i = 0; i < 3; ++i)
        opened += step(kPerStep);
    std::vector<MONITORING_EVENT> events;
    monitoring.GetEvents(events);
    ASSERT_EQ(events.size(), kBound + kPerStep);
    EXPECT_EQ(events.front().id, 1000u) << "the oldest went first";
    EXPECT_EQ(monitoring.GetDroppedEventsCount(), 1000u);
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), int(opened)) << "the dropped ones still count for the task";

    struct Case
    {
        const char* what;
        uint64_t since;
        std::vector<uint32_t> ids;
    } cases[] = {
        {"what finished since the last look", seen, Range(kBound - kPerStep, 1500)},
        {"from a number already dropped", 10, Range(1000, kBound)},
        {"from the start", 0, Range(1000, kBound)},
        {"nothing new", kBound + 1000, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        monitoring.GetEventsSince(c.since, changes);
        EXPECT_EQ(Ids(changes.finished), c.ids);
        EXPECT_EQ(changes.firstHeld, 1000u);
        EXPECT_EQ(changes.next, kBound + 1000u);
        ASSERT_EQ(changes.inProgress.size(), size_t(kPerStep));
        EXPECT_EQ(changes.inProgress.front().id, kBound + 1000u) << "the events of the last step";
        // Finished events are numbered in the order they finish; here that is their ids' order.
        for (const MONITORING_FINISHED_EVENT& held : changes.finished)
            EXPECT_EQ(held.number, held.event.id);
    }

    // A removed event leaves the list and its count (a dropped one left only the list); the numbers go
    // on after a clearing.
    monitoring.RemoveEvent(5000);
    monitoring.RemoveEvent(1000);
    monitoring.GetEventsSince(5000, changes);
    EXPECT_EQ(changes.finished.front().event.id, 5001u);
    EXPECT_EQ(changes.firstHeld, 1001u);
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), int(opened - 2));
    monitoring.ClearEvents();
    EXPECT_EQ(monitoring.GetDroppedEventsCount(), 0u);
    EXPECT_EQ(monitoring.GetTaskEventsCount(0), 0);
    step(2);
    step(0);
    monitoring.GetEventsSince(kBound + 1000, changes);
    EXPECT_EQ(Ids(changes.finished), Range(kBound + 1500, 2));
    EXPECT_EQ(changes.firstHeld, kBound + 1000u);
    EXPECT_EQ(changes.next, kBound + 1002u);
}

// The monitoring window asks for each task's count every second: at the bound, with a second task's
// events among the finished ones, the count is looked up, not counted over the list.
TEST_F(MonitoringTest, ATasksEventCountAtTheBoundCostsNoWalkOverTheEvents)
{
    monitoring.AddTask(Task(L"b"));
    monitoring.Start({}, 0);
    StepAt(nowS, Results(100));
    monitoring.RemoveAllTasks();
    monitoring.AddTask(Task(L"a"));
    monitoring.Start({}, 0);
    // The second task's analysis is the second made.
    for (int i = 0; i < 60; ++i)
        StepAt(nowS + CMonitoring::kEventGapSeconds, Results(500), 1);
    monitoring.Stop(0);
    std::vector<MONITORING_EVENT> events;
    monitoring.GetEvents(events);
    EXPECT_EQ(events.size(), CMonitoring::kMaxFinishedEvents + 500) << "the first task's events were dropped";
    const int taskA = monitoring.RunningTaskId();
    // Dropped events still count for their task: every event the task made.
    EXPECT_EQ(monitoring.GetTaskEventsCount(taskA), 60 * 500);
    const int taskB = monitoring.AddTask(Task(L"b"));
    EXPECT_EQ(monitoring.GetTaskEventsCount(taskB), 100) << "counted under the name, dropped or not";

    // Counting over the list walks every event at each call; a look-up costs well under a microsecond.
    // The calls are bounded by walks over the same list measured in this run (a copy of it), best of
    // three each in turns on the thread's processor clock, so a slower or busier machine moves both
    // alike: the calls may take what a walk in every thousandth call would, where counting walks at
    // every one.
    constexpr int kCalls = 20000;
    int64_t sum = 0;
    const CostRatio cost = LeastThreadSecondsInTurns(
        3,
        [&]
        {
            std::vector<MONITORING_EVENT> copy;
            monitoring.GetEvents(copy);
            EXPECT_EQ(copy.size(), events.size());
        },
        [&]
        {
            sum = 0;
            for (int i = 0; i < kCalls; ++i)
                sum += monitoring.GetTaskEventsCount(taskA);
        });
    EXPECT_EQ(sum, int64_t(kCalls) * 60 * 500);
    EXPECT_TRUE(cost.SecondWithin(kCalls / 1000))
        << "a walk over the events, then " << kCalls << " counts: " << cost;
}
