// The monitoring window over the library's real monitoring object, whose calls are recorded on the
// way: Start and its call sequence, the one-second poll driven through its slot, Stop by the button,
// by hiding and by the object itself, and the stored column widths.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devicethread.h"
#include "failingwrites.h"
#include "fftoptions.h"
#include "filesizelimit.h"
#include "globals.h"
#include "imonitoring.h"
#include "isignalrecorder.h"
#include "itemplates.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "monitoringtasksfile.h"
#include "parameters.h"
#include "privatecore.h"
#include "programstart.h"
#include "qtmessages.h"
#include "scriptedprompt.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"

namespace
{
// Passes every call to the library's object and writes the ones the window's sequence is made of.
class CLoggingMonitoring : public IMonitoring
{
public:
    // Holds the pointer without owning it; the fixture's m_real owns the object, and because
    // members are destroyed in reverse order, the window and then this wrapper are gone before it.
    explicit CLoggingMonitoring(IMonitoring* real) : m_real(real) {}

    // One string per logged call, in call order; tests clear it just before the step they check
    // and compare it whole, so each push here is part of an expected sequence such as
    // RemoveAllTasks, AddTask, SetTask, Start.
    std::vector<std::string> log;
    // Cleared on every Start, so after a restart it holds only the latest call's entries.
    std::vector<double> startedTemplates;  // FreqBegin of the entries Start was given
    // Run inside Start before the call is passed on, so a test can see the state the window set up
    // just before Start; empty by default, hence the check before calling it.
    std::function<void()> onStart;

    int AddTask(const MONITORING_TASK& task) override
    {
        log.push_back("AddTask");
        return m_real->AddTask(task);
    }
    void SetTask(int id, const MONITORING_TASK& task) override
    {
        // std::to_string of the bool gives 1 or 0, so an enabled task with AverMode 3 is logged as
        // "SetTask enabled=1 aver=3".
        log.push_back("SetTask enabled=" + std::to_string(task.Enabled) +
                      " aver=" + std::to_string(task.AverMode));
        m_real->SetTask(id, task);
    }
    void RemoveAllTasks() override
    {
        log.push_back("RemoveAllTasks");
        m_real->RemoveAllTasks();
    }
    void Start(const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates, int64_t nowMs) override
    {
        // Only the entry count goes into the log, e.g. "Start 5" for three entries from one
        // template plus two from another.
        log.push_back("Start " + std::to_string(templates.size()));
        startedTemplates.clear();
        for (const ARCHIVE_SIGNAL_ENTRY& entry : templates)
            startedTemplates.push_back(entry.FreqBegin);
        if (onStart)
            onStart();
        m_real->Start(templates, nowMs);
    }
    void Stop(int64_t nowMs) override
    {
        log.push_back("Stop");
        m_real->Stop(nowMs);
    }

    // These calls are passed on without logging, so the window may make them freely without
    // changing the sequences the tests compare; only the five methods above leave a trace.
    void SetGarmConv(IGarmConv* conv) override { m_real->SetGarmConv(conv); }
    bool TaskNameExists(const std::wstring& name) override { return m_real->TaskNameExists(name); }
    const MONITORING_TASK& GetTask(int id) override { return m_real->GetTask(id); }
    const MONITORING_TASK& GetTaskByOrder(int index) override { return m_real->GetTaskByOrder(index); }
    int GetTasksCount() override { return m_real->GetTasksCount(); }
    void RemoveTask(int id) override { m_real->RemoveTask(id); }
    bool IsRunning() override { return m_real->IsRunning(); }
    void ProcessSpectrum(ICalcFft* a, ICalcFft* b) override { m_real->ProcessSpectrum(a, b); }
    void GetEvents(std::vector<MONITORING_EVENT>& out) override { m_real->GetEvents(out); }
    int GetTaskEventsCount(int id) override { return m_real->GetTaskEventsCount(id); }
    void RemoveEvent(uint32_t id) override { m_real->RemoveEvent(id); }
    void ClearEvents() override { m_real->ClearEvents(); }
    bool IsCoreStatusClear() override { return m_real->IsCoreStatusClear(); }
    void SetLevelCorrection(double correctionDb) override { m_real->SetLevelCorrection(correctionDb); }
    void GetEventsSince(uint64_t since, MONITORING_EVENT_CHANGES& out) override
    {
        m_real->GetEventsSince(since, out);
    }
    uint64_t GetDroppedEventsCount() override { return m_real->GetDroppedEventsCount(); }
    void ProcessRangeRow(const std::vector<double>& row, ICalcFft* a, ICalcFft* b) override
    {
        m_real->ProcessRangeRow(row, a, b);
    }
    bool WatchesSweep(const SWEEP_MARK& mark) override { return m_real->WatchesSweep(mark); }

private:
    IMonitoring* m_real;
};

// Builds the window over the logging wrapper, with the device thread's templates and recorder
// taken from the same core, and puts the globals back afterwards.
class Monitoring2WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadProgramStartState();
        // The object handed back is owned by m_real from here on; if none comes back, the ASSERT
        // ends SetUp and the test does not run.
        m_real.reset(m_core.Get<IMonitoring>(16));
        ASSERT_TRUE(m_real);
        m_monitoring = std::make_unique<CLoggingMonitoring>(m_real.get());
        // g_DeviceThread is process-wide, so its pointers are saved here and restored in TearDown;
        // otherwise later tests would see this core's objects.
        m_savedTemplates = g_DeviceThread.m_pTemplates;
        m_savedRecorder = g_DeviceThread.m_pRecorder;
        // The window's Start works through these, as the first test shows by checking the recorder
        // and templates it reaches.
        g_DeviceThread.m_pTemplates = m_core.Get<ITemplates>(22);
        g_DeviceThread.m_pRecorder = m_core.Recorder();
        // Stored before the window is built, so it finds a 100 to 200 MHz window already in the
        // settings.
        SetRange(100.0, 200.0);
        // No parent; every monitoring call the window makes goes through the wrapper and so into
        // its log.
        m_window = std::make_unique<CMonitoring2Window>(nullptr, m_monitoring.get());
    }
    void TearDown() override
    {
        // The window goes first, while the globals it was built with still point at this core's
        // objects; its destructor stores the column widths.
        m_window.reset();
        g_DeviceThread.m_pTemplates = m_savedTemplates;
        g_DeviceThread.m_pRecorder = m_savedRecorder;
    }

    // The range the range view keeps for the current input.
    static void SetRange(double start, double end)
    {
        // The keys are per channel, named after the prefix the device thread gives for -1.
        const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                               start);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), end);
    }
    // Hands a range in, presses Start, and clears the log, so later checks see only what follows;
    // an ASSERT failing here ends only this helper, not the calling test.
    void StartOver(double start, double end)
    {
        m_window->StartForRange(start, end);
        m_window->OnStartButton();
        ASSERT_TRUE(m_real->IsRunning());
        m_monitoring->log.clear();
    }
    QString Status() { return m_window->Form().m_pStatusLabel->text(); }
    // Uses EXPECT rather than ASSERT, so a count other than one is reported and the first task is
    // still read.
    const MONITORING_TASK& OnlyTask()
    {
        EXPECT_EQ(m_real->GetTasksCount(), 1);
        return m_real->GetTaskByOrder(0);
    }

    CPrivateCore m_core;
    std::unique_ptr<IMonitoring> m_real;
    std::unique_ptr<CLoggingMonitoring> m_monitoring;
    std::unique_ptr<CMonitoring2Window> m_window;
    ITemplates* m_savedTemplates = nullptr;
    ISignalRecorder* m_savedRecorder = nullptr;
};

TEST_F(Monitoring2WindowTest, StartSetsTheRecorderIdleWritesTheTaskAndRunsWithTheEnabledTemplates)
{
    // This value should come back as aver=3 in the logged SetTask and as AverMode="3" in the tasks
    // file.
    g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("SpecAverMode"), 3);
    ITemplates* templates = g_DeviceThread.m_pTemplates;
    // Each template gets count entries starting at firstMHz and stepping by 1 MHz; "three" at 110
    // gives 110, 111 and 112. The ASSERT inside returns only from the lambda.
    auto add = [templates](const wchar_t* name, bool enabled, int count, double firstMHz)
    {
        TEMPLATE_ITEM item;
        item.name = name;
        item.enabled = enabled;
        for (int i = 0; i < count; ++i)
        {
            ARCHIVE_SIGNAL_ENTRY entry;
            entry.FreqBegin = firstMHz + i;
            entry.FreqEnd = firstMHz + i + 0.5;
            item.entries.push_back(entry);
        }
        ASSERT_TRUE(templates->Add(item));
    };
    add(L"three", true, 3, 110.0);
    // Disabled, so none of its 120 to 123 MHz entries may reach Start: 3 + 2 = 5 entries, logged
    // as "Start 5" with FreqBegin 110, 111, 112, 130 and 131.
    add(L"four", false, 4, 120.0);
    add(L"two", true, 2, 130.0);
    ISignalRecorder* recorder = g_DeviceThread.m_pRecorder;
    // The recorder starts out not idle, so a true idleAtStart proves Start made it idle before
    // calling the monitoring object.
    recorder->SetStopped();
    ASSERT_FALSE(recorder->IsIdle());

    const QString path = m_window->GetTasksPath();
    // Removed first, so a true fileAtStart proves the window wrote the tasks file before Start.
    QFile::remove(path);
    bool idleAtStart = false;
    bool fileAtStart = false;
    m_monitoring->onStart = [&]
    {
        idleAtStart = recorder->IsIdle();
        fileAtStart = QFile::exists(path);
    };
    m_window->StartForRange(100.0, 200.0);
    // StartForRange's own calls are dropped, leaving only the Start button's sequence to compare.
    m_monitoring->log.clear();
    m_window->OnStartButton();

    EXPECT_EQ(m_monitoring->log,
              (std::vector<std::string>{"RemoveAllTasks", "AddTask", "SetTask enabled=1 aver=3", "Start 5"}));
    EXPECT_EQ(m_monitoring->startedTemplates, (std::vector<double>{110.0, 111.0, 112.0, 130.0, 131.0}));
    EXPECT_TRUE(idleAtStart);
    EXPECT_TRUE(fileAtStart);
    EXPECT_TRUE(m_real->IsRunning());
    EXPECT_TRUE(OnlyTask().Enabled);
    EXPECT_EQ(Status(), QStringLiteral("Starting monitoring..."));
    // sendEvent delivers at once, so the status can be checked straight after; it must not fall
    // back to a default text.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_window.get(), &change);
    EXPECT_EQ(Status(), QStringLiteral("Starting monitoring..."))
        << "a language change keeps the state shown";
    EXPECT_TRUE(m_window->IsPolling());
    EXPECT_FALSE(m_window->Form().m_pStartButton->isEnabled());
    EXPECT_TRUE(m_window->Form().m_pStopButton->isEnabled());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    // The first Task element carries the range as written text: 100 and 200 with no decimals.
    const QDomElement task = document.documentElement().firstChildElement(QStringLiteral("Task"));
    EXPECT_EQ(task.attribute(QStringLiteral("Enabled")), QStringLiteral("1"));
    EXPECT_EQ(task.attribute(QStringLiteral("AverMode")), QStringLiteral("3"));
    EXPECT_EQ(task.attribute(QStringLiteral("StartFreq0")), QStringLiteral("100"));
    EXPECT_EQ(task.attribute(QStringLiteral("EndFreq0")), QStringLiteral("200"));

    // Nothing changed: the first poll compares with what Start used and restarts nothing.
    m_monitoring->log.clear();
    // The poll slot is called directly rather than waiting a second; with nothing changed it only
    // moves the status on and marks the task Working in column 3.
    m_window->OnTimer();
    EXPECT_TRUE(m_monitoring->log.empty());
    EXPECT_EQ(Status(), QStringLiteral("Monitoring in progress."));
    EXPECT_EQ(m_window->Form().m_pTasksTree->topLevelItem(0)->text(3), QStringLiteral("Working"));
}

// The window stored for the input is not the range watched: under a converter band it is the radio
// input's, kept aside while the converter's window is swept. Whatever it holds, the poll restarts
// nothing and the task keeps the range handed in; a range handed in restarts once, over itself.
TEST_F(Monitoring2WindowTest, ThePollNeverTakesTheStoredWindowOnlyARangeHandedIn)
{
    // Many digits, so any rounding on the way into the task would fail the exact comparisons
    // below.
    const double start = 100.12345678901;
    const double end = 200.98765432109;
    StartOver(start, end);
    ASSERT_EQ(OnlyTask().Ranges[0].StartFreq, start);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A far band, a rounded copy of the start, the same start with another end, a NaN start and an
    // inverted window; none of them may restart the run.
    for (const auto& [storedStart, storedEnd] : std::vector<std::pair<double, double>>{
             {975.0, 1225.0}, {100.1234567, 200.0}, {start, 201.0}, {nan, 200.0}, {300.0, 250.0}})
    {
        SCOPED_TRACE(testing::Message() << storedStart << " .. " << storedEnd);
        SetRange(storedStart, storedEnd);
        // Several polls per stored window, so a change picked up late would still show in the log.
        for (int poll = 0; poll < 3; ++poll)
            m_window->OnTimer();
        EXPECT_TRUE(m_monitoring->log.empty());
        EXPECT_TRUE(m_real->IsRunning());
        EXPECT_EQ(OnlyTask().Ranges[0].StartFreq, start);
        EXPECT_EQ(OnlyTask().Ranges[0].EndFreq, end);
        EXPECT_EQ(Status(), QStringLiteral("Monitoring in progress."));
    }

    // The log is not cleared before this point, so both counts below are cumulative: one Stop for
    // the restart, and none added by the poll after it.
    m_window->StartForRange(start, 201.0);
    EXPECT_EQ(std::count(m_monitoring->log.begin(), m_monitoring->log.end(), std::string("Stop")), 1);
    EXPECT_EQ(OnlyTask().Ranges[0].EndFreq, 201.0);
    m_window->OnTimer();
    EXPECT_EQ(std::count(m_monitoring->log.begin(), m_monitoring->log.end(), std::string("Stop")), 1);
}

// Start watches the window swept when it is pressed, as its source gives it, not the range handed in
// before nor the window stored for the input.
TEST_F(Monitoring2WindowTest, StartTakesTheWindowItsSourceSweepsNow)
{
    // Captured by reference, so changing swept later changes what the source returns on the next
    // Start.
    std::pair<double, double> swept{4500.0, 5000.0};
    m_window->SetRangeSource([&swept] { return swept; });
    // Both the handed-in range and the stored one are 975 to 1225, so a task at 4500 to 5000 can
    // only have come from the source.
    m_window->StartForRange(975.0, 1225.0);
    SetRange(975.0, 1225.0);
    m_window->OnStartButton();
    ASSERT_TRUE(m_real->IsRunning());
    EXPECT_EQ(OnlyTask().Ranges[0].StartFreq, 4500.0);
    EXPECT_EQ(OnlyTask().Ranges[0].EndFreq, 5000.0);
    EXPECT_EQ(m_window->GetStartFreq(), 4500.0);

    // A source with no window to give refuses Start as a range handed in would be refused.
    m_window->OnStopButton();
    // A NaN start makes the source's window invalid, and Start must then refuse without calling
    // the monitoring object.
    swept = {std::numeric_limits<double>::quiet_NaN(), 5000.0};
    m_monitoring->log.clear();
    m_window->OnStartButton();
    EXPECT_EQ(Status(), QStringLiteral("Wrong frequency range!"));
    EXPECT_FALSE(m_real->IsRunning());
    EXPECT_TRUE(m_monitoring->log.empty());
}

TEST_F(Monitoring2WindowTest, SettingsChangedWithinOneSecondRestartOnceThroughStopAndStart)
{
    StartOver(100.0, 200.0);
    // Changed after Start, so the next poll sees a setting that differs from the one the run was
    // started with.
    g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("SpecAverMode"), 2);
    std::vector<QString> debugLines;
    {
        // Collects the debug lines sent while it exists; the block limits it to this one poll.
        const CQtMessages messages;
        m_window->OnTimer();
        debugLines = messages.DebugLines();
    }

    // The fixture's templates have no entries, hence "Start 0"; the restart repeats the whole
    // Start sequence after a Stop.
    EXPECT_EQ(m_monitoring->log, (std::vector<std::string>{"Stop", "RemoveAllTasks", "AddTask",
                                                           "SetTask enabled=1 aver=2", "Start 0"}));
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), QStringLiteral("OnStartButton 1")),
              debugLines.end());
    EXPECT_TRUE(m_real->IsRunning());
    EXPECT_EQ(OnlyTask().Ranges[0].EndFreq, 200.0);
    EXPECT_EQ(m_window->GetEndFreq(), 200.0);
    EXPECT_TRUE(m_window->IsPolling());

    // Pairs a settings key with the code expected in the restart's debug line; the code also picks
    // the int or the double setter.
    struct Change
    {
        const char* key;
        int code;
    } changes[] = {{"AverValue", 3}, {"SquelchValue2", 2}};
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.key);
        if (change.code == 3)
            g_Parameters.SetInt(QStringLiteral("Analysis"), QString::fromLatin1(change.key), 10);
        else
            g_Parameters.SetDouble(QStringLiteral("Analysis"), QString::fromLatin1(change.key), 9.0);
        m_monitoring->log.clear();
        std::vector<QString> debugLines;
        {
            const CQtMessages messages;
            // Two polls after one change must give exactly one Stop and one matching debug line:
            // the second poll sees nothing new.
            m_window->OnTimer();
            m_window->OnTimer();
            debugLines = messages.DebugLines();
        }
        EXPECT_EQ(std::count(m_monitoring->log.begin(), m_monitoring->log.end(), std::string("Stop")), 1);
        EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(),
                             QStringLiteral("OnStartButton %1").arg(change.code)),
                  1);
    }
    // The values written above end up in the task: AverValue 10 as AverCoef and SquelchValue2 9.0
    // as AverThreshold.
    EXPECT_EQ(OnlyTask().AverCoef, 10);
    EXPECT_EQ(OnlyTask().AverThreshold, 9.0);
}

TEST_F(Monitoring2WindowTest, ATasksFileThatCannotBeWrittenIsReportedOnceAndKeptWhole)
{
    // A full disk refuses the file where the written copy would take the old one's place, or takes
    // all but the bytes still buffered when it is put in place (half the earlier file's size here).
    for (const bool shortDisk : {false, true})
    {
        SCOPED_TRACE(shortDisk ? "the disk short of the file" : "the commit refused");
        // Each window tells its first failure.
        m_window.reset();
        m_window = std::make_unique<CMonitoring2Window>(nullptr, m_monitoring.get());
        StartOver(100.0, 200.0);
        // The file as it stood before the failing saves; it must be byte for byte the same at the
        // end.
        const QByteArray before = FileBytes(m_window->GetTasksPath());
        ASSERT_TRUE(before.contains("EndFreq0=\"200\""));

        // The operator's Start saves the list, and so does each move of the range, which restarts
        // with a new task; the disk refuses every save.
        m_window->Form().m_pStopButton->click();
        ASSERT_FALSE(m_real->IsRunning());
        {
            // Only one failure mode is active per round, and both are undone when the block ends,
            // before the file is read back.
            std::optional<CFailingWrites> failing;
            std::optional<CFileSizeLimit> limit;
            if (shortDisk)
                limit.emplace(static_cast<rlim_t>(before.size() / 2));
            else
                failing.emplace(CMonitoringTasksFile::s_pBeforeCommit);
            CScriptedPrompt prompt;
            // The scripted prompt answers Ok to the save-failure box; Pending then shows whether
            // that answer was used.
            prompt.Answer(QMessageBox::Ok, kSaveFailure);
            m_window->Form().m_pStartButton->click();
            EXPECT_TRUE(m_real->IsRunning());
            EXPECT_EQ(prompt.Asked().size(), 1u) << "Start told nothing";
            // Each move restarts with a new task and tries to save again; every try fails, yet the
            // prompt count must stay at one.
            for (double end : {250.0, 300.0, 350.0})
                m_window->StartForRange(100.0, end);
            EXPECT_EQ(prompt.Pending(), 0u);
            ASSERT_EQ(prompt.Asked().size(), 1u);
            ExpectSaveFailureWarning(prompt.Asked()[0]);
        }
        // The run carries on over the last range, 350 MHz, even though the file still holds the
        // 200 MHz task.
        EXPECT_TRUE(m_real->IsRunning());
        EXPECT_EQ(OnlyTask().Ranges[0].EndFreq, 350.0);
        EXPECT_EQ(FileBytes(m_window->GetTasksPath()), before);
    }
}

TEST_F(Monitoring2WindowTest, ARangeThatIsNoRangeIsRefusedInsteadOfRestartingEveryTick)
{
    // No range handed in yet: nothing to watch.
    m_window->OnStartButton();
    EXPECT_EQ(Status(), QStringLiteral("Wrong frequency range!"));
    EXPECT_FALSE(m_real->IsRunning());
    EXPECT_TRUE(m_monitoring->log.empty());

    StartOver(100.0, 200.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN start, a zero-width range and an inverted range.
    for (const auto& [start, end] :
         std::vector<std::pair<double, double>>{{nan, 200.0}, {300.0, 300.0}, {300.0, 250.0}})
    {
        SCOPED_TRACE(start);
        m_window->StartForRange(start, end);
        // Three ticks with no restart and an unchanged status show the bad range is refused once,
        // not retried on each tick.
        for (int tick = 0; tick < 3; ++tick)
            m_window->OnTimer();
        EXPECT_TRUE(m_monitoring->log.empty());
        EXPECT_EQ(Status(), QStringLiteral("Wrong frequency range!"));
        EXPECT_TRUE(m_real->IsRunning());
        // The earlier run over 100 to 200 keeps going untouched.
        EXPECT_EQ(OnlyTask().Ranges[0].StartFreq, 100.0);
    }
}

TEST_F(Monitoring2WindowTest, StopHidingAndTheObjectStoppingItselfEachLeaveTheWindowIdle)
{
    struct Case
    {
        const char* name;
        std::function<void(CMonitoring2Window&, IMonitoring&)> stop;
    } cases[] = {
        {"Stop", [](CMonitoring2Window& w, IMonitoring&) { w.Form().m_pStopButton->click(); }},
        {"hiding", [](CMonitoring2Window& w, IMonitoring&) { w.hide(); }},
        {"by itself",
         [](CMonitoring2Window& w, IMonitoring& real)
         {
             // Stops the object directly, bypassing the wrapper, so the window can learn of it
             // only at its next poll.
             real.Stop(0);
             w.OnTimer();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartOver(100.0, 200.0);
        c.stop(*m_window, *m_real);
        EXPECT_FALSE(m_real->IsRunning());
        EXPECT_FALSE(m_window->IsPolling());
        EXPECT_EQ(Status(), QStringLiteral("Monitoring stopped"));
        EXPECT_TRUE(m_window->Form().m_pStartButton->isEnabled());
        EXPECT_FALSE(m_window->Form().m_pStopButton->isEnabled());
        // Column 3 showed "Working" while running and must be emptied.
        EXPECT_EQ(m_window->Form().m_pTasksTree->topLevelItem(0)->text(3), QString());
    }
}

TEST_F(Monitoring2WindowTest, StoredColumnWidthsBelowFiftyShowFifty)
{
    // Destroyed first, because destroying a window writes its widths back and would overwrite the
    // values stored below.
    m_window.reset();
    const QString section = QStringLiteral("Monitoring2Window");
    // 10, 0 and 49 are under 50 and show as 50, while 200 is kept.
    const int stored[] = {10, 200, 0, 49};
    for (int column = 0; column < 4; ++column)
        g_Parameters.SetInt(section, QStringLiteral("Column%1").arg(column), stored[column]);
    // The log window's width follows the same floor of 50.
    g_Parameters.SetInt(QStringLiteral("MonitoringLogWindow"), QStringLiteral("Column0"), 30);
    m_window = std::make_unique<CMonitoring2Window>(nullptr, m_monitoring.get());
    const QTreeWidget* tree = m_window->Form().m_pTasksTree;
    EXPECT_EQ(tree->columnWidth(0), 50);
    EXPECT_EQ(tree->columnWidth(1), 200);
    EXPECT_EQ(tree->columnWidth(2), 50);
    EXPECT_EQ(tree->columnWidth(3), 50);
    EXPECT_EQ(m_window->LogWindow()->Form().m_pLogTree->columnWidth(0), 50);
    EXPECT_EQ(m_window->LogWindow()->GetSettingsName(), QStringLiteral("MonitoringLog1"));
    // The widths go back at destruction.
    m_window->Form().m_pTasksTree->setColumnWidth(1, 123);
    m_window.reset();
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Column1"), 0), 123);
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Column0"), 0), 50);
}
}  // namespace
