#include "monitoring.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "commonfft.h"
#include "frontendlink.h"
#include "iadf4350.h"
#include "icalcfft.h"
#include "icontrolbits.h"
#include "igarmconv.h"
#include "signalrecorder.h"

CMonitoring::CMonitoring(IControlBits* controlBits, IAdf4350* adf4350, CSignalRecorder* recorder,
                         AnalysisFactory makeAnalysis, Clock clock)
    : m_pControlBits(controlBits),
      m_pAdf4350(adf4350),
      m_pRecorder(recorder),
      m_makeAnalysis(std::move(makeAnalysis)),
      m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

void CMonitoring::SetGarmConv(IGarmConv* conv)
{
    m_pGarmConv = conv;
    for (TaskRecord& record : m_tasks)
        record.analysis->SetGarmConv(conv);
}

int CMonitoring::AddTask(const MONITORING_TASK& task)
{
    TaskRecord record;
    record.id = m_nextTaskId++;
    record.task = task;
    record.analysis = m_makeAnalysis();
    record.analysis->SetGarmConv(m_pGarmConv);
    m_tasks.push_back(std::move(record));
    return m_tasks.back().id;
}

bool CMonitoring::TaskNameExists(const std::wstring& name)
{
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [&name](const TaskRecord& record) { return record.task.Name == name; });
}

CMonitoring::TaskRecord* CMonitoring::FindTask(int id)
{
    for (TaskRecord& record : m_tasks)
        if (record.id == id)
            return &record;
    return nullptr;
}

CMonitoring::TaskRecord& CMonitoring::TaskOrThrow(int id, const char* message)
{
    TaskRecord* record = FindTask(id);
    if (record == nullptr)
        throw std::runtime_error(message);
    return *record;
}

void CMonitoring::SetTask(int id, const MONITORING_TASK& task)
{
    TaskOrThrow(id, "CMonitoring::SetTask: task ID not found!").task = task;
}

const MONITORING_TASK& CMonitoring::GetTask(int id)
{
    return TaskOrThrow(id, "CMonitoring::GetTask: task ID not found!").task;
}

const MONITORING_TASK& CMonitoring::GetTaskByOrder(int index)
{
    if (index < 0 || index >= GetTasksCount())
        throw std::runtime_error("CMonitoring::GetTaskByOrder: task not found!");
    return m_tasks[static_cast<size_t>(index)].task;
}

int CMonitoring::GetTasksCount()
{
    return static_cast<int>(m_tasks.size());
}

void CMonitoring::AddFinished(MONITORING_EVENT&& event)
{
    ++m_finishedPerTask[event.taskName];
    m_finished.push_back({m_nextFinishedNumber++, std::move(event)});
    if (m_finished.size() > kMaxFinishedEvents)
    {
        // A dropped event still counts for its task: the task's count never goes down for the bound.
        m_finished.pop_front();
        ++m_droppedEvents;
    }
}

void CMonitoring::Uncount(const MONITORING_EVENT& event)
{
    auto count = m_finishedPerTask.find(event.taskName);
    if (count != m_finishedPerTask.end() && --count->second <= 0)
        m_finishedPerTask.erase(count);
}

void CMonitoring::FinishEvents(TaskRecord& record)
{
    for (MONITORING_EVENT& event : record.events)
        AddFinished(std::move(event));
    record.events.clear();
    record.tuned = false;
}

double CMonitoring::DeviceFreq(double shownMHz) const
{
    // Without a converter (no spectrum seen yet) no offset is known: the frequency is taken as it is.
    return m_pGarmConv != nullptr ? m_pGarmConv->ShownToDeviceFreq(shownMHz) : shownMHz;
}

bool CMonitoring::IsInsideRanges(const MONITORING_TASK& task, const ANALYSIS_RESULT_ITEM& result) const
{
    // Results carry the frequency shown, above the converter; the ranges are the device's, as the
    // synthesizer sweeps them. A hertz of slack absorbs the rounding of taking the offset off again.
    constexpr double kSlackMHz = 1e-6;
    const double deviceMHz = DeviceFreq(result.peakFreq);
    return std::any_of(
        task.Ranges.begin(), task.Ranges.end(),
        [deviceMHz](const MONITORING_RANGE& range)
        { return range.StartFreq - kSlackMHz <= deviceMHz && deviceMHz <= range.EndFreq + kSlackMHz; });
}

void CMonitoring::FinishQuietEvents(TaskRecord& record, int64_t now)
{
    // An event whose signal has not been seen for the gap can never be extended again: it leaves the
    // list that every result of every step walks, so that a step costs results x events in progress,
    // not results x every event of the run.
    auto quiet = [now](const MONITORING_EVENT& event) { return now - event.lastTime >= kEventGapSeconds; };
    auto firstQuiet = std::find_if(record.events.begin(), record.events.end(), quiet);
    if (firstQuiet == record.events.end())
        return;
    auto kept = firstQuiet;
    for (auto event = firstQuiet; event != record.events.end(); ++event)
    {
        if (quiet(*event))
            AddFinished(std::move(*event));
        else
            *kept++ = std::move(*event);
    }
    record.events.erase(kept, record.events.end());
}

size_t CMonitoring::GetOpenEventsCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const TaskRecord& record : m_tasks)
        count += record.events.size();
    return count;
}

void CMonitoring::RemoveTask(int id)
{
    TaskRecord& record = TaskOrThrow(id, "CMonitoring::RemoveTask: task ID not found!");
    std::lock_guard<std::mutex> lock(m_mutex);
    FinishEvents(record);
    m_tasks.erase(m_tasks.begin() + (&record - m_tasks.data()));
}

void CMonitoring::RemoveAllTasks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (TaskRecord& record : m_tasks)
        FinishEvents(record);
    m_tasks.clear();
}

void CMonitoring::Start(const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates, int64_t nowMs)
{
    // A start while running (the window restarts on a settings change) keeps what the first start
    // saved: the channel and calculator settings in force now are monitoring's own.
    if (!m_running)
        m_savedChannel = m_pControlBits->GetCurrentChannelIndex();
    if (m_recording)
    {
        m_pRecorder->StopRecordingAs(this, nowMs);
        m_recording = false;
    }
    m_firstStep = true;
    m_runMarkTaken = false;
    m_running = true;
    m_templates = templates;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (TaskRecord& record : m_tasks)
            FinishEvents(record);
    }

    m_currentTaskId = -1;
    for (const TaskRecord& record : m_tasks)
        if (record.task.Enabled)
        {
            m_currentTaskId = record.id;
            break;
        }
    TaskRecord* record = FindTask(m_currentTaskId);
    if (record != nullptr && record->task.RecordSignal && !record->task.Ranges.empty())
    {
        const MONITORING_RANGE& range = record->task.Ranges.front();
        m_recording = m_pRecorder->StartRecordingAs(this, record->task.SignalFileName, nowMs, range.StartFreq,
                                                    range.EndFreq, false);
    }
}

void CMonitoring::Stop(int64_t nowMs)
{
    // Stopping what does not run must leave the operator's channel and calculators alone.
    if (!m_running)
        return;
    m_running = false;
    if (m_recording)
    {
        m_pRecorder->StopRecordingAs(this, nowMs);
        m_recording = false;
    }
    AdoptChoicesMadeMeanwhile();
    for (const SavedFft& saved : m_savedFft)
    {
        saved.fft->SetAveraging(saved.averaging);
        saved.fft->SetWindow(saved.window);
    }
    m_savedFft.clear();
    m_pControlBits->SetCurrentChannel(m_savedChannel);
}

int CMonitoring::RunningTaskWaitCounter() const
{
    for (const TaskRecord& record : m_tasks)
        if (record.id == m_currentTaskId)
            return record.waitCounter;
    return -1;
}

void CMonitoring::AdoptChoicesMadeMeanwhile()
{
    // The options set the range calculator directly, also while monitoring runs: a value other than
    // the one monitoring left is the operator's newer choice. It stays in force as it was made, and
    // Stop leaves it rather than the one from before monitoring, so that the pane runs what the
    // options show. Looked at every step, a choice that comes back to monitoring's own value is seen
    // on its way there.
    for (SavedFft& saved : m_savedFft)
    {
        const int averaging = saved.fft->GetAveraging();
        if (averaging != saved.leftAveraging)
            saved.averaging = saved.leftAveraging = averaging;
        const int window = saved.fft->GetWindow();
        if (window != saved.leftWindow)
            saved.window = saved.leftWindow = window;
    }
}

void CMonitoring::SetUpTask(TaskRecord& record, ICalcFft* rangeFft, ICalcFft* secondFft)
{
    if (m_savedFft.empty())
        for (ICalcFft* fft : {rangeFft, secondFft})
            if (fft != nullptr)
            {
                const int averaging = fft->GetAveraging();
                const int window = fft->GetWindow();
                m_savedFft.push_back({fft, averaging, window, averaging, window});
            }

    const MONITORING_TASK& task = record.task;
    // Channels 0 and 3 sweep the synthesizer: it covers the whole of the task's ranges.
    if ((task.Channel == 0 || task.Channel == 3) && !task.Ranges.empty())
    {
        double startMHz = task.Ranges.front().StartFreq;
        double endMHz = task.Ranges.front().EndFreq;
        for (const MONITORING_RANGE& range : task.Ranges)
        {
            startMHz = std::min(startMHz, range.StartFreq);
            endMHz = std::max(endMHz, range.EndFreq);
        }
        m_pAdf4350->SetScanRange(startMHz, endMHz);
    }
    // A mode from a damaged task file that names no row of the averaging list means no averaging.
    if (task.SetAverMode)
        rangeFft->SetAveraging(task.AverMode >= 0 && task.AverMode < kAveragingModes ? task.AverMode : 0);
    if (task.SetWindow)
        rangeFft->SetWindow(task.Window);
    // The task's own settings are monitoring's, never a choice to keep after Stop.
    for (SavedFft& saved : m_savedFft)
    {
        saved.leftAveraging = saved.fft->GetAveraging();
        saved.leftWindow = saved.fft->GetWindow();
    }
    // The control block is the device loop's, rebuilt before every block it acquires: the next block
    // carries the task's channel and range. Built here, from the GUI thread's data tick, it would move a
    // multi-range sweep on, count the strobes down and take a filter reload the loop was asked for.
    m_pControlBits->SetCurrentChannel(task.Channel);
    record.waitCounter = task.WaitCycles;
}

void CMonitoring::ProcessSpectrum(ICalcFft* rangeFft, ICalcFft* secondFft)
{
    if (rangeFft != nullptr)
        ProcessRangeRow(rangeFft->GetResult(), rangeFft, secondFft);
}

void CMonitoring::ProcessRangeRow(const std::vector<double>& row, ICalcFft* rangeFft, ICalcFft* secondFft)
{
    if (!m_running || rangeFft == nullptr)
        return;
    // No enabled task, or the running task was removed meanwhile: nothing to watch.
    TaskRecord* record = FindTask(m_currentTaskId);
    if (record == nullptr)
        return;
    AdoptChoicesMadeMeanwhile();
    if (m_firstStep)
    {
        m_firstStep = false;
        // A set-up that moved the sweep (another range, another channel) leaves this spectrum one of
        // the sweep before it: the task's first step is on its own sweep's first spectrum.
        const uint32_t plan = m_pAdf4350 != nullptr ? m_pAdf4350->GetSweepPlan() : 0;
        SetUpTask(*record, rangeFft, secondFft);
        if (m_pAdf4350 != nullptr && m_pAdf4350->GetSweepPlan() != plan)
            return;
    }
    if (!TakesSweepOf(*record))
        return;
    // The squelch is set against the noise of the averaging in force. Restarted at a new sweep (or at
    // the set-up), the average holds fewer spectra for a while, and its noise, that of fewer, would
    // open events where no signal is: the task watches once the average is whole again.
    if (const auto* calc = dynamic_cast<const CCommonFft*>(rangeFft);
        calc != nullptr && !calc->IsAverageWhole())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    Step(*record, row, rangeFft);
}

bool CMonitoring::TakesSweepOf(TaskRecord& record)
{
    const SWEEP_MARK mark = m_pGarmConv != nullptr ? m_pGarmConv->GetSweepMark() : SWEEP_MARK{};
    if (!m_runMarkTaken)
    {
        m_runMark = mark;
        m_runMarkTaken = true;
        return true;
    }
    if (mark == m_runMark)
        return true;
    // Its places are not this sweep's, nor are its levels: the events seen on the task's sweep end with
    // it, and this one opens none. The program starts the task again over the window swept now.
    std::lock_guard<std::mutex> lock(m_mutex);
    FinishEvents(record);
    return false;
}

bool CMonitoring::WatchesSweep(const SWEEP_MARK& mark)
{
    return !m_running || FindTask(m_currentTaskId) == nullptr || !m_runMarkTaken || mark == m_runMark;
}

void CMonitoring::Step(TaskRecord& record, const std::vector<double>& row, ICalcFft* rangeFft)
{
    const MONITORING_TASK& task = record.task;
    IAnalysis& analysis = *record.analysis;
    // The correction row, written from the spectrum the program shows, stands in for the row while
    // a correction is set.
    const std::vector<double> spectrum =
        rangeFft->GetCorrectionShift() == 0 ? row : rangeFft->GetCorrectionRow();
    // A fixed threshold is in dBm as the range pane shows levels, corrected for the input chain, while
    // the analysis is fed the raw levels (events keep them raw, with their correction): the threshold
    // is moved by the correction in force, one offset for every point, so that monitoring fires where
    // Analyze does. A row with a correction shift is the calculator's own and is compared as it is.
    const double fixedThreshold =
        rangeFft->GetCorrectionShift() == 0 ? task.AbsThreshold - m_levelCorrectionDb : task.AbsThreshold;
    analysis.SetParameters(task.ThresholdMode, fixedThreshold, task.AverThreshold, task.AverCoef,
                           task.UseHysteresis ? task.HysteresisValue : 0.0, task.DoMerge, -1);
    analysis.AddSpectrum(spectrum, rangeFft->GetCorrectionShift());
    analysis.Start(spectrum, m_templates, false, row);
    // Events in progress belong to the sweep they were seen on. When its layout changed (a known range
    // ticked, a zoom, a converter band) the places they name are not this sweep's: they are finished,
    // and the signals of this sweep open events of their own. The receiver stays where the run's first
    // event put it, as it does when an event merely ends.
    if (m_pGarmConv != nullptr && record.layout.Take(*m_pGarmConv, spectrum.size()))
    {
        for (MONITORING_EVENT& event : record.events)
            AddFinished(std::move(event));
        record.events.clear();
    }

    if (task.Ranges.empty())
        return;

    FinishQuietEvents(record, m_clock());
    for (const ANALYSIS_RESULT_ITEM& result : analysis.GetResults())
    {
        if (result.status == 3 || result.status == 255)
            continue;
        // The sweep may reach past the task's ranges (a window of another input, the gap between two
        // ranges, a sweep another window moved): only what lies inside them is watched.
        if (!IsInsideRanges(task, result))
            continue;
        const int64_t now = m_clock();
        auto open = std::find_if(record.events.begin(), record.events.end(),
                                 [&](const MONITORING_EVENT& event)
                                 {
                                     return event.iSwitch == result.iSwitch &&
                                            event.startFreq <= result.peakFreq &&
                                            result.peakFreq <= event.endFreq &&
                                            now - event.lastTime < kEventGapSeconds;
                                 });
        if (open != record.events.end())
        {
            MONITORING_EVENT& event = *open;
            event.lastTime = now;
            event.startFreq = std::min(event.startFreq, result.startFreq);
            event.endFreq = std::max(event.endFreq, result.endFreq);
            // Levels measured under different corrections compare as the program shows them.
            if (result.level + m_levelCorrectionDb >= event.level + event.levelCorrection)
            {
                event.level = result.level;
                event.levelCorrection = m_levelCorrectionDb;
                event.peakFreq = result.peakFreq;
            }
            continue;
        }

        MONITORING_EVENT event;
        event.id = m_nextEventId++;
        event.startTime = now;
        event.lastTime = now;
        event.taskName = task.Name;
        event.channel = task.Channel;
        event.iSwitch = result.iSwitch;
        event.startFreq = result.startFreq;
        event.endFreq = result.endFreq;
        event.peakFreq = result.peakFreq;
        event.level = result.level;
        event.levelCorrection = m_levelCorrectionDb;
        event.signalFileName = task.SignalFileName;
        event.ident = result.ident;
        record.events.push_back(std::move(event));
        // The first event of a run tunes the receiver to it (MHz to Hz); later ones leave it. The
        // event's frequency is the one shown, above the converter; the receiver sits below it.
        if (!record.tuned)
        {
            record.tuned = true;
            m_pControlBits->SetTuneFreq(DeviceFreq(record.events.back().peakFreq) * 1e6);
        }
    }
}

void CMonitoring::SetLevelCorrection(double correctionDb)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_levelCorrectionDb = correctionDb;
}

void CMonitoring::GetEvents(std::vector<MONITORING_EVENT>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    out.reserve(m_finished.size());
    for (const MONITORING_FINISHED_EVENT& finished : m_finished)
        out.push_back(finished.event);
    for (const TaskRecord& record : m_tasks)
        out.insert(out.end(), record.events.begin(), record.events.end());
}

void CMonitoring::GetEventsSince(uint64_t since, MONITORING_EVENT_CHANGES& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto first = std::lower_bound(m_finished.begin(), m_finished.end(), since,
                                  [](const MONITORING_FINISHED_EVENT& finished, uint64_t number)
                                  { return finished.number < number; });
    out.finished.assign(first, m_finished.end());
    out.inProgress.clear();
    for (const TaskRecord& record : m_tasks)
        out.inProgress.insert(out.inProgress.end(), record.events.begin(), record.events.end());
    out.firstHeld = m_finished.empty() ? m_nextFinishedNumber : m_finished.front().number;
    out.next = m_nextFinishedNumber;
}

uint64_t CMonitoring::GetDroppedEventsCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_droppedEvents;
}

int CMonitoring::GetTaskEventsCount(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const TaskRecord* record = FindTask(id);
    if (record == nullptr)
        return 0;
    const auto finished = m_finishedPerTask.find(record->task.Name);
    return static_cast<int>(record->events.size()) +
           (finished != m_finishedPerTask.end() ? finished->second : 0);
}

void CMonitoring::RemoveEvent(uint32_t eventId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto finished =
        std::find_if(m_finished.begin(), m_finished.end(),
                     [eventId](const MONITORING_FINISHED_EVENT& held) { return held.event.id == eventId; });
    if (finished != m_finished.end())
    {
        Uncount(finished->event);
        m_finished.erase(finished);
        return;
    }
    for (TaskRecord& record : m_tasks)
    {
        auto open = std::find_if(record.events.begin(), record.events.end(),
                                 [eventId](const MONITORING_EVENT& event) { return event.id == eventId; });
        if (open != record.events.end())
        {
            record.events.erase(open);
            if (record.events.empty())
                record.tuned = false;
            return;
        }
    }
}

void CMonitoring::ClearEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The numbering goes on: a log that looked before the clearing asks on from where it was.
    m_finished.clear();
    m_finishedPerTask.clear();
    m_droppedEvents = 0;
    for (TaskRecord& record : m_tasks)
    {
        record.events.clear();
        record.tuned = false;
    }
}

bool CMonitoring::IsCoreStatusClear()
{
    return CFrontEndLink::Instance().GetStatus() == 0;
}
