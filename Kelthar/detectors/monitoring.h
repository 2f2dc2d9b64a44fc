#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ianalysis.h"
#include "imonitoring.h"
#include "sweeplayout.h"

class IAdf4350;
class IControlBits;
class CSignalRecorder;

// Watches frequency ranges over time. The operator's tasks each hold their own full-range analysis and
// their events in progress; while monitoring runs, every range spectrum goes through the running task's
// analysis and each result opens an event or extends one open at the same place. Events in progress
// move to the finished list, never dropped, when monitoring starts again or their task is removed, so
// the operator's log survives restarts. The finished list keeps the newest kMaxFinishedEvents. Made new for
// each request; the caller owns it, and it must not outlive the core whose members it was given.
//
// Every call comes from the GUI thread; the mutex guards the events, which a log window may read.
class CMonitoring : public IMonitoring
{
public:
    // Seconds since 1970.
    using Clock = std::function<int64_t()>;
    // Makes a task's analysis; the converter is set on it afterwards.
    using AnalysisFactory = std::function<std::unique_ptr<IAnalysis>()>;

    // An event whose signal has not been seen for this long is left alone; the signal opens a new one.
    static constexpr int64_t kEventGapSeconds = 15;
    // Rows of the calculators' averaging list.
    static constexpr int kAveragingModes = 11;
    // A busy band finishes some 45,000 events an hour, and a run lasts as long as the program. Each
    // event held costs some 2.5 KB here and in the log's row, and every refresh of the log sorts all
    // its rows: past this many (about 50 MB, a refresh of some 20 ms), the oldest finished events are
    // dropped and counted, so memory and the log's refresh stay bounded however long monitoring runs.
    static constexpr size_t kMaxFinishedEvents = 20000;

    // controlBits and adf4350 are the core's (adf4350 the synthesizer model inside the control bits);
    // none is owned. A null clock reads the system clock.
    CMonitoring(IControlBits* controlBits, IAdf4350* adf4350, CSignalRecorder* recorder,
                AnalysisFactory makeAnalysis, Clock clock = nullptr);
    CMonitoring(const CMonitoring&) = delete;
    CMonitoring& operator=(const CMonitoring&) = delete;

    void SetGarmConv(IGarmConv* conv) override;
    int AddTask(const MONITORING_TASK& task) override;
    bool TaskNameExists(const std::wstring& name) override;
    void SetTask(int id, const MONITORING_TASK& task) override;
    const MONITORING_TASK& GetTask(int id) override;
    const MONITORING_TASK& GetTaskByOrder(int index) override;
    int GetTasksCount() override;
    void RemoveTask(int id) override;
    void RemoveAllTasks() override;
    // A start while running keeps the channel and calculator settings saved by the first one, so that
    // Stop still puts back the operator's own.
    void Start(const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates, int64_t nowMs) override;
    // Does nothing while stopped. Ends only a recording that monitoring started itself. The calculators
    // get back their settings from before monitoring, or the ones the operator chose on them since.
    void Stop(int64_t nowMs) override;
    bool IsRunning() override { return m_running; }
    void ProcessSpectrum(ICalcFft* rangeFft, ICalcFft* secondFft) override;
    void GetEvents(std::vector<MONITORING_EVENT>& out) override;
    // The task's events in progress plus the finished events under its name; 0 for an unknown id.
    // Looked up, not counted: the monitoring window asks every second.
    int GetTaskEventsCount(int id) override;
    void RemoveEvent(uint32_t eventId) override;
    void ClearEvents() override;
    bool IsCoreStatusClear() override;
    void SetLevelCorrection(double correctionDb) override;
    void GetEventsSince(uint64_t since, MONITORING_EVENT_CHANGES& out) override;
    uint64_t GetDroppedEventsCount() override;
    void ProcessRangeRow(const std::vector<double>& row, ICalcFft* rangeFft, ICalcFft* secondFft) override;
    bool WatchesSweep(const SWEEP_MARK& mark) override;

    // Id of the task that Start chose, -1 when none was enabled.
    int RunningTaskId() const { return m_currentTaskId; }
    // Events still in progress, over all tasks (seen by tests).
    size_t GetOpenEventsCount();
    // The running task's wait counter (its WaitCycles once the first step set the task up); -1 when no
    // task runs.
    int RunningTaskWaitCounter() const;

private:
    struct TaskRecord
    {
        int32_t id = 0;
        MONITORING_TASK task;
        std::vector<MONITORING_EVENT> events;  // in progress
        // An event of this run has tuned the receiver; cleared whenever no event is in progress any more
        // by a start, a removal or a clearing (an event that merely ends leaves it set).
        bool tuned = false;
        std::unique_ptr<IAnalysis> analysis;
        // The layout of the sweep the events in progress were seen on.
        CSweepLayout layout;
        int32_t waitCounter = 0;
    };

    // Saved averaging mode and window of one calculator, put back by Stop, and the ones monitoring last
    // left on it: a calculator that holds others was set since by the operator.
    struct SavedFft
    {
        ICalcFft* fft = nullptr;
        int averaging = 0;
        int window = 0;
        int leftAveraging = 0;
        int leftWindow = 0;
    };

    TaskRecord* FindTask(int id);
    // Numbers the event and appends it to the finished list, dropping the oldest past the bound. Call
    // under the mutex.
    void AddFinished(MONITORING_EVENT&& event);
    // Takes a finished event that leaves the list out of the per-task counts. Call under the mutex.
    void Uncount(const MONITORING_EVENT& event);
    // Throws std::runtime_error(message) when no task has the id.
    TaskRecord& TaskOrThrow(int id, const char* message);
    // Moves the task's events in progress to the finished list. Call under the mutex.
    void FinishEvents(TaskRecord& record);
    // Whether the result's peak lies inside one of the task's ranges (which hold device frequencies).
    bool IsInsideRanges(const MONITORING_TASK& task, const ANALYSIS_RESULT_ITEM& result) const;
    // A result's frequency as shown (above a converter band) as the device sees it, MHz.
    double DeviceFreq(double shownMHz) const;
    // Moves the task's events that have been quiet for the gap to the finished list, in their order.
    void FinishQuietEvents(TaskRecord& record, int64_t now);
    // The first step after Start: saves the calculators' settings and applies the task's.
    void SetUpTask(TaskRecord& record, ICalcFft* rangeFft, ICalcFft* secondFft);
    // Takes a setting chosen on a calculator since monitoring last set it as the one Stop puts back.
    void AdoptChoicesMadeMeanwhile();
    // Whether the spectrum in hand is of the sweep the run's task reads (the first one it is handed
    // after its set-up is); one of another sweep finishes the task's events in progress.
    bool TakesSweepOf(TaskRecord& record);
    // Runs the task's analysis on the row and turns its results into events. Call under the mutex.
    void Step(TaskRecord& record, const std::vector<double>& row, ICalcFft* rangeFft);

    IControlBits* m_pControlBits;
    IAdf4350* m_pAdf4350;
    // Monitoring owns the recordings it starts: nothing else stops them or replays over them.
    CSignalRecorder* m_pRecorder;
    AnalysisFactory m_makeAnalysis;
    Clock m_clock;
    IGarmConv* m_pGarmConv = nullptr;

    std::vector<TaskRecord> m_tasks;
    // In finishing order, so numbers grow from front to back.
    std::deque<MONITORING_FINISHED_EVENT> m_finished;
    // Finished events held per task name, kept as the list changes.
    std::map<std::wstring, int> m_finishedPerTask;
    uint64_t m_nextFinishedNumber = 0;
    uint64_t m_droppedEvents = 0;
    std::vector<ARCHIVE_SIGNAL_ENTRY> m_templates;

    bool m_running = false;
    double m_levelCorrectionDb = 0.0;
    bool m_firstStep = true;
    // The sweep the run's task reads, taken with the first spectrum after its set-up: a command that
    // replaced it (another range, a parked synthesizer, a converter band) leaves the task nothing to
    // read until it is started again over what is swept then.
    SWEEP_MARK m_runMark;
    bool m_runMarkTaken = false;
    // Whether monitoring started the recording that Stop ends; the operator's own recording is not
    // monitoring's to stop.
    bool m_recording = false;
    // Held by id, not by position: tasks may be removed while monitoring runs.
    int32_t m_currentTaskId = -1;
    // The channel index before monitoring, put back by Stop.
    int32_t m_savedChannel = 2;
    // Filled at the first step of a run, emptied when Stop has put the settings back.
    std::vector<SavedFft> m_savedFft;
    int32_t m_nextTaskId = 0;
    uint32_t m_nextEventId = 0;

    // Guards the events. Nothing called under it (the analysis, the converter) calls back into this
    // object, so a plain mutex serves.
    std::mutex m_mutex;
};
