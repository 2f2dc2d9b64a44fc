// The scheduled monitoring window and its schedule dialog, with the library's own monitoring object
// on a core of the test's and an injected clock: the schedule decision for every mode, start and stop
// by the schedule timer, the schedule switched off while running, one warning per period when nothing
// can start, the refused overnight period, the schedule kept across a restart, and the tasks file.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDomDocument>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>

#include <memory>
#include <ostream>
#include <vector>

#include "devicethread.h"
#include "failingwrites.h"
#include "globals.h"
#include "ianalysis.h"
#include "imonitoring.h"
#include "isignalrecorder.h"
#include "monitoringlogwindow.h"
#include "monitoringtaskdialog.h"
#include "monitoringtasksfile.h"
#include "monitoringwindow.h"
#include "parameters.h"
#include "privatecore.h"
#include "recordinganalysis.h"
#include "scheduledialog.h"
#include "scriptedprompt.h"
#include "ui_monitoringwindow.h"
#include "ui_scheduledialog.h"

// Failing comparisons show texts as text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{
// The warning the schedule dialog raises when OK is clicked with an end time not later than the
// start; the refusal test answers it twice, once per refused pair.
const QString kEndBeforeStart = QStringLiteral("The end time must be later than the start time!");
// The settings section the window keeps its schedule in; the fixture writes Enable=0 here around
// each test, and the restart and overnight tests read or write its keys directly.
const QString kScheduleSection = QStringLiteral("MonitoringWindowSchedule");
// 7 December 2026 is a Monday.
const QDate kMonday(2026, 12, 7);

// Builds a schedule dated kMonday. As the decision cases and the dialog's radios show, mode 0 is
// every day, 1 is the one date and 2 is the checked weekdays; the weekdays are left as the record
// has them.
SCHEDULE_PARAMS Schedule(int mode, QTime start, QTime end, bool enable = true)
{
    SCHEDULE_PARAMS schedule;
    schedule.enable = enable;
    schedule.mode = mode;
    schedule.date = kMonday;
    schedule.start = start;
    schedule.end = end;
    return schedule;
}

// The window on a monitoring object of its own, its clock in the test's hand, its tasks file in a
// folder of the test's.
class ScheduledMonitoring : public ::testing::Test
{
protected:
    // The stored schedule is switched off before the window is made, because a window reads the
    // stored schedule as it is built (see the restart test).
    void SetUp() override
    {
        // Every test starts without a stored schedule (a schedule that is off reads as none).
        g_Parameters.SetInt(kScheduleSection, QStringLiteral("Enable"), 0);
        // The monitoring object comes from the test's own core and is owned by m_monitoring. The
        // window only gets its raw pointer, so the window has to go before it.
        m_monitoring.reset(m_core.Get<IMonitoring>(16));
        ASSERT_TRUE(m_monitoring);
        m_window = MakeWindow();
    }
    void TearDown() override
    {
        // The window goes first because it holds m_monitoring and m_analysis by pointer; the
        // schedule is then switched off again so no later test finds one stored.
        m_window.reset();
        g_Parameters.SetInt(kScheduleSection, QStringLiteral("Enable"), 0);
    }

    // The clock the window is given returns m_now, so a test moves time by assigning m_now and
    // then calling OnScheduleTimer itself instead of waiting on real timers.
    std::unique_ptr<CMonitoringWindow> MakeWindow()
    {
        auto window = std::make_unique<CMonitoringWindow>(nullptr, m_monitoring.get(), &m_analysis,
                                                          [this] { return m_now; });
        window->SetTasksPath(m_dir.filePath(QStringLiteral("monitoring_tasks.xml")));
        // The range 100 to 200 becomes the range of each newly added task; the form test reads
        // StartFreq 100 back.
        window->SetFreqRange(100.0, 200.0);
        return window;
    }

    // Adds a task through the task dialog under this name.
    void AddTask(const QString& name)
    {
        // The script answers the next modal dialog: the lambda names the task and returns Accepted
        // as if exec had returned it, so OnAddButton goes on and adds the task with no one at the
        // keyboard.
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [name](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task.Name = name.toStdWString();
                return int(QDialog::Accepted);
            });
        m_window->OnAddButton();
    }

    // The schedule dialog, its controls set by `edit`, then OK.
    void SetScheduleThroughTheDialog(const std::function<void(Ui::CScheduleDialog&)>& edit)
    {
        // This lambda clicks OK itself. The refusal test shows that the click decides the dialog's
        // result and the Rejected returned here does not.
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [edit](QDialog& dialog)
            {
                auto& schedule = static_cast<CScheduleDialog&>(dialog);
                edit(schedule.Form());
                schedule.Form().m_pOkButton->click();
                return int(QDialog::Rejected);
            },
            QStringLiteral("CScheduleDialog"));
        m_window->OnScheduleButton();
    }

    // m_now starts at Monday 09:00, inside 08:00 to 18:00, so the first OnScheduleTimer after this
    // call starts a run if a checked task exists.
    void ScheduleEveryDayFrom8To18()
    {
        SetScheduleThroughTheDialog(
            [](Ui::CScheduleDialog& ui)
            {
                ui.m_pEnableCheck->setChecked(true);
                ui.m_pEverydayRadio->setChecked(true);
                ui.m_pTimeFromEdit->setTime(QTime(8, 0));
                ui.m_pTimeToEdit->setTime(QTime(18, 0));
            });
    }

    Ui::CMonitoringWindow& Form() { return m_window->Form(); }
    // The status label is the window's one line of progress; most schedule steps are checked
    // through it.
    QString Status() { return Form().m_pStatusLabel->text(); }

    // The core is declared before the monitoring object it produces, so it is destroyed after it;
    // m_window, declared last, is destroyed first.
    CPrivateCore m_core;
    std::unique_ptr<IMonitoring> m_monitoring;
    CRecordingAnalysis m_analysis;
    QTemporaryDir m_dir;
    // Monday 09:00: inside the every-day period the fixture's helper sets, and an hour before the
    // 10:00 to 11:00 periods.
    QDateTime m_now{kMonday, QTime(9, 0)};
    std::unique_ptr<CMonitoringWindow> m_window;
};

TEST(ScheduleDecision, EachModeMatchesItsDaysWithinThePeriodOnly)
{
    // Every weekday case relies on this: Qt counts Monday as 1, and the Monday flag is days[0].
    ASSERT_EQ(kMonday.dayOfWeek(), 1);
    SCHEDULE_PARAMS onlyMonday = Schedule(2, QTime(10, 0), QTime(11, 0));
    onlyMonday.days[0] = true;
    const SCHEDULE_PARAMS everyDay = Schedule(0, QTime(10, 0), QTime(11, 0));
    const SCHEDULE_PARAMS onDate = Schedule(1, QTime(10, 0), QTime(11, 0));
    const SCHEDULE_PARAMS otherMode = Schedule(7, QTime(10, 0), QTime(11, 0));
    // 22:00 to 06:00 is neither inside at 23:00 nor at 05:00, so an overnight period never runs.
    const SCHEDULE_PARAMS overnight = Schedule(0, QTime(22, 0), QTime(6, 0));
    const QDate tuesday = kMonday.addDays(1);
    struct CASE
    {
        const char* name;
        // A reference is enough, since the schedules above live until the loop below ends.
        const SCHEDULE_PARAMS& schedule;
        QDateTime now;
        bool expected;
    };
    const CASE cases[] = {
        {"every day, inside", everyDay, {tuesday, QTime(10, 30)}, true},
        {"every day, at the start", everyDay, {tuesday, QTime(10, 0)}, true},
        {"every day, at the end", everyDay, {tuesday, QTime(11, 0)}, false},
        {"every day, a millisecond before the end", everyDay, {tuesday, QTime(10, 59, 59, 999)}, true},
        {"every day, before", everyDay, {tuesday, QTime(9, 59, 59, 999)}, false},
        {"on the date", onDate, {kMonday, QTime(10, 30)}, true},
        {"another date", onDate, {tuesday, QTime(10, 30)}, false},
        {"only Monday, a Monday inside", onlyMonday, {kMonday, QTime(10, 30)}, true},
        {"only Monday, a Monday outside", onlyMonday, {kMonday, QTime(12, 0)}, false},
        {"only Monday, a Tuesday inside", onlyMonday, {tuesday, QTime(10, 30)}, false},
        {"only Monday, the next Monday", onlyMonday, {kMonday.addDays(7), QTime(10, 30)}, true},
        {"a mode of no meaning", otherMode, {kMonday, QTime(10, 30)}, false},
        {"overnight, late", overnight, {kMonday, QTime(23, 0)}, false},
        {"overnight, early", overnight, {kMonday, QTime(5, 0)}, false},
    };
    // The case name goes into the failure message, so a failing row says which case it is.
    for (const CASE& c : cases)
        EXPECT_EQ(CMonitoringWindow::IsInSchedule(c.schedule, c.now), c.expected) << c.name;
}

// The record fills the controls, and OK writes them back into m_Schedule. The weekday flags run
// Monday to Sunday, so days[0] is Mo and days[6] is Su, as the check boxes below show.
TEST(ScheduleDialog, FormShowsTheRecordAndOkWritesItBack)
{
    SCHEDULE_PARAMS record = Schedule(1, QTime(8, 15), QTime(17, 45));
    record.days = {true, false, true, false, false, false, true};
    CScheduleDialog dialog(&record, nullptr);
    auto& ui = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Schedule"));
    EXPECT_EQ(dialog.size(), QSize(361, 244));
    EXPECT_EQ(ui.grp->title(), QStringLiteral("Enable Schedule"));
    EXPECT_TRUE(ui.m_pEnableCheck->isChecked());
    EXPECT_TRUE(ui.m_pOnDateRadio->isChecked());
    EXPECT_EQ(ui.m_pDateEdit->date(), kMonday);
    EXPECT_TRUE(ui.m_pDateEdit->calendarPopup());
    EXPECT_TRUE(ui.m_pMoCheck->isChecked());
    EXPECT_FALSE(ui.m_pTuCheck->isChecked());
    EXPECT_TRUE(ui.m_pSuCheck->isChecked());
    EXPECT_LE(ui.m_pSaCheck->maximumWidth(), 40);
    EXPECT_EQ(ui.m_pTimeFromEdit->time(), QTime(8, 15));
    EXPECT_EQ(ui.label->text(), QStringLiteral("Time period: from"));
    EXPECT_EQ(ui.label_2->text(), QStringLiteral("to"));

    // After OK, switching to the weekday radio gives mode 2, checking Tu sets days[1], Sunday's
    // days[6] stays set, and only the end time changes.
    ui.m_pOnDaysRadio->setChecked(true);
    ui.m_pTuCheck->setChecked(true);
    ui.m_pTimeToEdit->setTime(QTime(18, 0));
    ui.m_pOkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_Schedule.mode, 2);
    EXPECT_TRUE(dialog.m_Schedule.days[1]);
    EXPECT_TRUE(dialog.m_Schedule.days[6]);
    EXPECT_EQ(dialog.m_Schedule.end, QTime(18, 0));
    EXPECT_EQ(dialog.m_Schedule.start, QTime(8, 15));
}

// Mode 7 has no radio, so none is checked. OK then keeps mode 7 instead of forcing one, and with
// no weekday checked OK is still accepted and leaves the flags as they were.
TEST(ScheduleDialog, NoWeekdayIsAcceptedAndAModeWithoutRadioIsKept)
{
    for (int mode : {2, 7})
    {
        SCOPED_TRACE(mode);
        const SCHEDULE_PARAMS record = Schedule(mode, QTime(8, 0), QTime(9, 0));
        CScheduleDialog dialog(&record, nullptr);
        auto& ui = dialog.Form();
        EXPECT_EQ(ui.m_pOnDaysRadio->isChecked(), mode == 2);
        EXPECT_FALSE(ui.m_pEverydayRadio->isChecked());
        EXPECT_FALSE(ui.m_pOnDateRadio->isChecked());
        ui.m_pOkButton->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_Schedule.mode, mode);
        EXPECT_EQ(dialog.m_Schedule.days, record.days);
    }
}

// Inside the shown dialog, 22:00 to 06:00 and 06:00 to 06:00 are each refused with one warning and
// the dialog stays open; 05:00 to 06:00 is taken and the dialog closes.
TEST(ScheduleDialog, AnEndNotAfterTheStartIsRefusedAndTheDialogStaysOpen)
{
    const SCHEDULE_PARAMS record = Schedule(0, QTime(8, 0), QTime(9, 0));
    CScheduleDialog dialog(&record, nullptr);
    CScriptedPrompt prompt;
    prompt
        .RunDialog(
            [](QDialog& shown)
            {
                auto& ui = static_cast<CScheduleDialog&>(shown).Form();
                for (const QTime& start : {QTime(22, 0), QTime(6, 0)})
                {
                    ui.m_pTimeFromEdit->setTime(start);
                    ui.m_pTimeToEdit->setTime(QTime(6, 0));
                    ui.m_pOkButton->click();
                    EXPECT_TRUE(shown.isVisible());
                }
                ui.m_pTimeFromEdit->setTime(QTime(5, 0));
                ui.m_pOkButton->click();
                EXPECT_FALSE(shown.isVisible());
                return int(QDialog::Rejected);
            })
        .Answer(QMessageBox::Ok, kEndBeforeStart)
        .Answer(QMessageBox::Ok, kEndBeforeStart);
    // The result comes from the OK click, not from the Rejected the lambda returns; no answer left
    // pending means both warnings were raised.
    EXPECT_EQ(Prompt().Exec(dialog), QDialog::Accepted);
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(dialog.m_Schedule.start, QTime(5, 0));
    EXPECT_EQ(dialog.m_Schedule.end, QTime(6, 0));
}

// Besides the labels, this checks that the last task added is the only checked row, and that
// clicking another row moves the check and hands that task's thresholds to the analysis.
TEST_F(ScheduledMonitoring, FormHasTheButtonsAndAClickedRowIsTheOnlyCheckedOneWithItsThresholds)
{
    EXPECT_EQ(Form().m_pAddButton->text(), QStringLiteral("Add..."));
    EXPECT_EQ(Form().m_pScheduleButton->text(), QStringLiteral("Schedule..."));
    EXPECT_EQ(Form().m_pViewLogButton->text(), QStringLiteral("View Log..."));
    EXPECT_TRUE(Form().m_pScheduleButton->isVisibleTo(m_window.get()));

    AddTask(QStringLiteral("First"));
    AddTask(QStringLiteral("Second"));
    QTreeWidget* tree = Form().m_pTasksTree;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Rows keep the library's order: the running task is found by its row.
    EXPECT_FALSE(tree->isSortingEnabled());
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("First"));
    // The task added last is the checked one, with the default task's settings.
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);
    // Order 1 is the second row. These are the values a new task gets when the task dialog changes
    // nothing but its name.
    const MONITORING_TASK& task = m_monitoring->GetTaskByOrder(1);
    EXPECT_EQ(task.AverMode, 3);
    EXPECT_EQ(task.Window, 6);
    EXPECT_EQ(task.AbsThreshold, -50.0);
    EXPECT_EQ(task.AverThreshold, 20.0);
    EXPECT_EQ(task.AverCoef, 5000);
    ASSERT_EQ(task.Ranges.size(), 1u);
    EXPECT_EQ(task.Ranges[0].StartFreq, 100.0);

    // The first task is changed in the library directly, found by the id kept in the row's
    // UserRole, so the click below can only have read it from the library.
    MONITORING_TASK first = m_monitoring->GetTaskByOrder(0);
    first.AverThreshold = 12.5;
    first.AverCoef = 300;
    m_monitoring->SetTask(tree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), first);
    // The calls are cleared first so that only the click's own call is counted.
    m_analysis.m_calls.clear();
    m_window->OnItemClicked(tree->topLevelItem(0), 0);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);
    ASSERT_EQ(m_analysis.m_calls.size(), 1u);
    // value2 carries AverThreshold and averaging carries AverCoef: 12.5 and 300 as set above.
    EXPECT_EQ(m_analysis.m_calls[0].value2, 12.5);
    EXPECT_EQ(m_analysis.m_calls[0].averaging, 300);
}

TEST_F(ScheduledMonitoring, ByHandStartStopsEditRemoveAndTheLog)
{
    AddTask(QStringLiteral("First"));
    AddTask(QStringLiteral("Second"));
    QTreeWidget* tree = Form().m_pTasksTree;
    // The row's UserRole holds the library's task id; it stays valid for GetTask after the row
    // above it is removed, where the order would not.
    const int secondId = tree->topLevelItem(1)->data(0, Qt::UserRole).toInt();

    // A start by hand enables in the library only the checked task and disables the tree. Stop
    // stays enabled, because with no schedule only the operator ends the run.
    Form().m_pStartButton->click();
    ASSERT_TRUE(m_monitoring->IsRunning());
    // Only the checked task is enabled in the library; without a schedule the operator stops.
    EXPECT_FALSE(m_monitoring->GetTaskByOrder(0).Enabled);
    EXPECT_TRUE(m_monitoring->GetTaskByOrder(1).Enabled);
    EXPECT_TRUE(Form().m_pStopButton->isEnabled());
    EXPECT_FALSE(tree->isEnabled());
    // OnTimer is the progress tick; it names the running task in the status.
    m_window->OnTimer();
    EXPECT_EQ(Status(), QStringLiteral("Monitoring in progress. Executing 'Second'"));
    Form().m_pStopButton->click();
    EXPECT_FALSE(m_monitoring->IsRunning());
    EXPECT_FALSE(m_window->IsProgressTimerActive());
    EXPECT_TRUE(Form().m_pStartButton->isEnabled());
    EXPECT_TRUE(tree->isEnabled());

    // Edit takes the dialog's task and hands its thresholds to the analysis.
    tree->setCurrentItem(tree->topLevelItem(1));
    {
        // Edit opens the task dialog on the current row (Second); the script raises AverThreshold
        // to 7 and accepts.
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task.AverThreshold = 7.0;
                return int(QDialog::Accepted);
            });
        m_analysis.m_calls.clear();
        Form().m_pEditButton->click();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    // The edited task is looked up by id, and the last analysis call carries the new threshold,
    // since the dialog also sent the old one while opening.
    EXPECT_EQ(m_monitoring->GetTask(secondId).AverThreshold, 7.0);
    // The task dialog hands the old thresholds over as it opens; the edited ones come last.
    ASSERT_FALSE(m_analysis.m_calls.empty());
    EXPECT_EQ(m_analysis.m_calls.back().value2, 7.0);

    // Remove takes the current row from the library, the list and the file.
    Form().m_pRemoveButton->click();
    // Remove acts on the current row, Second, so First is left in the library, the tree and the
    // rewritten file.
    EXPECT_EQ(m_monitoring->GetTasksCount(), 1);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("First"));
    QFile file(m_window->GetTasksPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    EXPECT_EQ(document.documentElement().elementsByTagName(QStringLiteral("Task")).count(), 1);

    // The log window stays hidden until View Log shows it; it is hidden again so it does not
    // outlast the test.
    EXPECT_FALSE(m_window->LogWindow()->isVisible());
    Form().m_pViewLogButton->click();
    EXPECT_TRUE(m_window->LogWindow()->isVisible());
    EXPECT_TRUE(m_window->LogWindow()->isEnabled());
    m_window->LogWindow()->hide();
}

// A second task named Watch brings the warning and then the dialog again with the typed name;
// rejecting that second showing leaves only the first task.
TEST_F(ScheduledMonitoring, ANameInUseIsRefusedAndTheDialogShownAgain)
{
    AddTask(QStringLiteral("Watch"));
    CScriptedPrompt prompt;
    prompt
        .RunDialog(
            [](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task.Name = L"Watch";
                return int(QDialog::Accepted);
            })
        .Answer(QMessageBox::Ok, QStringLiteral("Task named 'Watch' already exists!"))
        .RunDialog(
            [](QDialog& dialog)
            {
                // Shown again with what was typed.
                EXPECT_EQ(static_cast<CMonitoringTaskDialog&>(dialog).m_Task.Name, L"Watch");
                return int(QDialog::Rejected);
            });
    m_window->OnAddButton();
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(m_monitoring->GetTasksCount(), 1);
}

// The root is MonitoringTask and each row is a Task element, in row order, with its fields as
// attributes; the name with <, & and > is read back as written.
TEST_F(ScheduledMonitoring, TheTasksFileHoldsOneTaskElementPerRowUnderItsOwnRoot)
{
    AddTask(QStringLiteral("First"));
    AddTask(QStringLiteral("Second <&>"));
    QFile file(m_window->GetTasksPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("MonitoringTask"));
    const QDomNodeList tasks = root.elementsByTagName(QStringLiteral("Task"));
    ASSERT_EQ(tasks.count(), 2);
    EXPECT_EQ(tasks.at(0).toElement().attribute(QStringLiteral("Name")), QStringLiteral("First"));
    EXPECT_EQ(tasks.at(1).toElement().attribute(QStringLiteral("Name")), QStringLiteral("Second <&>"));
    EXPECT_EQ(tasks.at(1).toElement().attribute(QStringLiteral("AverCoef")), QStringLiteral("5000"));
}

// With every commit failing, the script expects the Second dialog, one warning and the Third
// dialog, so the saves after the first failure (the third add and the remove) raise no warning of
// their own.
TEST_F(ScheduledMonitoring, ATasksFileThatCannotBeWrittenIsReportedOnceAndKeptWhole)
{
    AddTask(QStringLiteral("First"));
    const QByteArray before = FileBytes(m_window->GetTasksPath());
    ASSERT_TRUE(before.contains("Name=\"First\""));

    // Every change saves the list; the disk refuses each save as a full disk would.
    {
        // CFailingWrites hooks s_pBeforeCommit for this block only, so every save in it fails
        // before it is committed.
        CFailingWrites failing(CMonitoringTasksFile::s_pBeforeCommit);
        CScriptedPrompt prompt;
        const auto name = [](const wchar_t* text)
        {
            return [text](QDialog& dialog)
            {
                static_cast<CMonitoringTaskDialog&>(dialog).m_Task.Name = text;
                return int(QDialog::Accepted);
            };
        };
        prompt.RunDialog(name(L"Second")).Answer(QMessageBox::Ok, kSaveFailure).RunDialog(name(L"Third"));
        m_window->OnAddButton();
        m_window->OnAddButton();
        Form().m_pTasksTree->setCurrentItem(Form().m_pTasksTree->topLevelItem(0));
        Form().m_pRemoveButton->click();
        EXPECT_EQ(prompt.Pending(), 0u);
        ASSERT_EQ(prompt.Asked().size(), 3u);
        ExpectSaveFailureWarning(prompt.Asked()[1]);
    }
    // The library still took each change: First, Second and Third added, then row 0 removed, gives
    // 2. The file keeps the bytes it had before the block.
    EXPECT_EQ(m_monitoring->GetTasksCount(), 2);
    EXPECT_EQ(FileBytes(m_window->GetTasksPath()), before);
}

// With only Monday from 10:00 to 11:00 set, the window waits with Start disabled and the row
// marked Scheduled until a tick on a Monday inside the period.
TEST_F(ScheduledMonitoring, OnlyMondayStartsOnAMondayInsideThePeriodAndStopsAtItsEnd)
{
    AddTask(QStringLiteral("Watch"));
    SetScheduleThroughTheDialog(
        [](Ui::CScheduleDialog& ui)
        {
            ui.m_pEnableCheck->setChecked(true);
            ui.m_pOnDaysRadio->setChecked(true);
            ui.m_pMoCheck->setChecked(true);
            ui.m_pTimeFromEdit->setTime(QTime(10, 0));
            ui.m_pTimeToEdit->setTime(QTime(11, 0));
        });
    EXPECT_EQ(Status(), QStringLiteral("Start scheduled"));
    EXPECT_TRUE(m_window->IsScheduleTimerActive());
    EXPECT_FALSE(Form().m_pStartButton->isEnabled());
    EXPECT_EQ(Form().m_pTasksTree->topLevelItem(0)->text(3), QStringLiteral("Scheduled"));

    // A Tuesday inside the period, and a Monday before it, start nothing.
    m_now = QDateTime(kMonday.addDays(1), QTime(10, 30));
    m_window->OnScheduleTimer();
    m_now = QDateTime(kMonday, QTime(9, 59, 59));
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());

    // At exactly 10:00 the tick starts the run, and the progress timer begins feeding the status.
    m_now = QDateTime(kMonday, QTime(10, 0));
    m_window->OnScheduleTimer();
    ASSERT_TRUE(m_monitoring->IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Starting monitoring..."));
    EXPECT_TRUE(m_window->IsProgressTimerActive());
    // The schedule stops it, not the operator.
    EXPECT_FALSE(Form().m_pStopButton->isEnabled());
    EXPECT_FALSE(Form().m_pAddButton->isEnabled());
    m_window->OnTimer();
    EXPECT_EQ(Status(), QStringLiteral("Monitoring in progress. Executing 'Watch'"));
    EXPECT_EQ(Form().m_pTasksTree->topLevelItem(0)->text(3), QStringLiteral("Working"));

    // One millisecond before 11:00 it still runs; at 11:00 it stops. Start stays disabled because
    // the schedule is still on, and a further tick after the end starts nothing.
    m_now = QDateTime(kMonday, QTime(10, 59, 59, 999));
    m_window->OnScheduleTimer();
    EXPECT_TRUE(m_monitoring->IsRunning());
    m_now = QDateTime(kMonday, QTime(11, 0));
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Monitoring stopped"));
    EXPECT_FALSE(Form().m_pStartButton->isEnabled());
    EXPECT_TRUE(Form().m_pAddButton->isEnabled());
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());
}

// Cancel with the check cleared keeps the schedule on and the run going; OK with it cleared stops
// the run and the schedule timer, and gives Start back to the operator.
TEST_F(ScheduledMonitoring, TurningTheScheduleOffWhileRunningStopsAndCancelChangesNothing)
{
    AddTask(QStringLiteral("Watch"));
    ScheduleEveryDayFrom8To18();
    m_window->OnScheduleTimer();
    ASSERT_TRUE(m_monitoring->IsRunning());

    {
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [](QDialog& dialog)
            {
                static_cast<CScheduleDialog&>(dialog).Form().m_pEnableCheck->setChecked(false);
                static_cast<CScheduleDialog&>(dialog).Form().m_pCancelButton->click();
                return int(QDialog::Rejected);
            });
        m_window->OnScheduleButton();
    }
    EXPECT_TRUE(m_window->GetSchedule().enable);
    EXPECT_TRUE(m_monitoring->IsRunning());

    SetScheduleThroughTheDialog([](Ui::CScheduleDialog& ui) { ui.m_pEnableCheck->setChecked(false); });
    EXPECT_FALSE(m_monitoring->IsRunning());
    EXPECT_FALSE(m_window->IsScheduleTimerActive());
    // The stop that follows tells the last word.
    EXPECT_EQ(Status(), QStringLiteral("Monitoring stopped"));
    EXPECT_TRUE(Form().m_pStartButton->isEnabled());
    EXPECT_FALSE(Form().m_pStopButton->isEnabled());
}

// With no tasks, five ticks from 09:00:01 to 09:00:05 raise one warning. The next day's period
// raises its own warning once over two ticks, while a click on Start warns each time.
TEST_F(ScheduledMonitoring, NothingToStartWarnsOncePerPeriod)
{
    ScheduleEveryDayFrom8To18();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks in the list!"));
    for (int tick = 0; tick < 5; ++tick)
    {
        m_now = m_now.addSecs(1);
        m_window->OnScheduleTimer();
    }
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_FALSE(m_monitoring->IsRunning());

    // The next day's period warns again; a click always does.
    AddTask(QStringLiteral("Unchecked"));
    Form().m_pTasksTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks selected!"));
    m_now = m_now.addDays(1);
    m_window->OnScheduleTimer();
    m_window->OnScheduleTimer();
    EXPECT_EQ(prompt.Pending(), 0u);
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks selected!"));
    m_window->OnStartButton();
    EXPECT_EQ(prompt.Pending(), 0u);
}

// The first tick of the period tries the start once, writing the tasks file on the way. The ticks
// after it skip the attempt, which shows as the file not coming back after its removal.
TEST_F(ScheduledMonitoring, ANothingToStartPeriodIsTriedOnceNotEverySecond)
{
    AddTask(QStringLiteral("Unchecked"));
    Form().m_pTasksTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    ScheduleEveryDayFrom8To18();
    const QString path = m_window->GetTasksPath();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks selected!"));
    m_window->OnScheduleTimer();
    ASSERT_TRUE(QFile::exists(path));

    // The rest of the period neither sets the recorder idle nor rewrites the tasks file.
    ASSERT_TRUE(QFile::remove(path));
    // The recorder may be absent in this process, so it is only checked when present; it was set
    // stopped so a later attempt would show as idle.
    ISignalRecorder* recorder = g_DeviceThread.m_pRecorder;
    if (recorder)
        recorder->SetStopped();
    for (int tick = 0; tick < 5; ++tick)
    {
        m_now = m_now.addSecs(1);
        m_window->OnScheduleTimer();
    }
    EXPECT_FALSE(QFile::exists(path));
    if (recorder)
    {
        EXPECT_FALSE(recorder->IsIdle());
    }
    EXPECT_EQ(prompt.Pending(), 0u);

    // The next period tries once again.
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks selected!"));
    // A day later is a new period, so the attempt and its warning happen once more and the file is
    // written again.
    m_now = m_now.addDays(1);
    m_window->OnScheduleTimer();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(prompt.Pending(), 0u);
}

// The period counts as started only once a run started: a task checked after a refused start runs
// at the next tick, and a run that ended on its own inside the period is started again.
TEST_F(ScheduledMonitoring, ATaskCheckedAfterARefusedStartAndARunThatEndedStartAtTheNextTick)
{
    // Time runs 09:00:00 for the refused start, 09:00:01 for a tick that tries nothing, 09:00:30
    // for the click that checks the row, and 09:00:31 for the tick that starts it.
    AddTask(QStringLiteral("Watch"));
    QTreeWidgetItem* row = Form().m_pTasksTree->topLevelItem(0);
    row->setCheckState(0, Qt::Unchecked);
    ScheduleEveryDayFrom8To18();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No tasks selected!"));
    m_window->OnScheduleTimer();
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());
    EXPECT_EQ(prompt.Pending(), 0u);

    // Checked at 09:00:30, it runs at the next tick of the same period.
    m_now = m_now.addSecs(29);
    m_window->OnItemClicked(row, 0);
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    ASSERT_TRUE(m_monitoring->IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Starting monitoring..."));

    // The library ends the run on its own: the progress tick stops the window, the next schedule
    // tick inside the period starts it again; a tick that finds it running changes nothing.
    m_monitoring->Stop(0);
    m_window->OnTimer();
    EXPECT_EQ(Status(), QStringLiteral("Monitoring stopped"));
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    EXPECT_TRUE(m_monitoring->IsRunning());
    EXPECT_EQ(Status(), QStringLiteral("Starting monitoring..."));
    EXPECT_FALSE(Form().m_pStopButton->isEnabled());
    // Ended on its own without a progress tick in between: started again all the same.
    m_monitoring->Stop(0);
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    EXPECT_TRUE(m_monitoring->IsRunning());
    EXPECT_EQ(prompt.Pending(), 0u);

    // The end of the period still stops it, and the ticks after it start nothing.
    m_now = QDateTime(kMonday, QTime(18, 0));
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    EXPECT_FALSE(m_monitoring->IsRunning());
}

// A start the library refuses is tried again at every tick of the period but said once per period.
TEST_F(ScheduledMonitoring, AFailedScheduledStartIsSaidOncePerPeriodAndTriedAgain)
{
    AddTask(QStringLiteral("Watch"));
    const int id = Form().m_pTasksTree->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    // The row stays while the library no longer knows its task: every start throws.
    m_monitoring->RemoveTask(id);
    ScheduleEveryDayFrom8To18();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to start monitoring! "
                                                  "CMonitoring::GetTask: task ID not found!"));
    // Four ticks from 09:00:01 to 09:00:04 each try again, and exactly one warning is raised.
    for (int tick = 0; tick < 4; ++tick)
    {
        m_now = m_now.addSecs(1);
        m_window->OnScheduleTimer();
    }
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(prompt.Asked().size(), 1u);
    EXPECT_FALSE(m_monitoring->IsRunning());

    // The next period says it again, once.
    prompt.Answer(QMessageBox::Ok);
    m_now = m_now.addDays(1);
    m_window->OnScheduleTimer();
    m_now = m_now.addSecs(1);
    m_window->OnScheduleTimer();
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(prompt.Asked().size(), 2u);
}

// The schedule is stored under its section: flags as 0 or 1, times as seconds since the epoch on 1
// January 2000, and the date as its midnight. A new window reads it back and resumes waiting.
TEST_F(ScheduledMonitoring, TheScheduleSurvivesARestart)
{
    SetScheduleThroughTheDialog(
        [](Ui::CScheduleDialog& ui)
        {
            ui.m_pEnableCheck->setChecked(true);
            ui.m_pOnDaysRadio->setChecked(true);
            ui.m_pMoCheck->setChecked(true);
            ui.m_pFrCheck->setChecked(true);
            ui.m_pDateEdit->setDate(QDate(2027, 3, 14));
            ui.m_pTimeFromEdit->setTime(QTime(8, 15, 30));
            ui.m_pTimeToEdit->setTime(QTime(17, 45));
        });
    EXPECT_EQ(g_Parameters.GetInt(kScheduleSection, QStringLiteral("Enable"), -1), 1);
    EXPECT_EQ(g_Parameters.GetInt(kScheduleSection, QStringLiteral("Mode"), -1), 2);
    EXPECT_EQ(g_Parameters.GetInt(kScheduleSection, QStringLiteral("Fr"), -1), 1);
    EXPECT_EQ(g_Parameters.GetInt(kScheduleSection, QStringLiteral("Tu"), -1), 0);
    // 08:15:30 is stored as the local time 2000-01-01 08:15:30 turned into epoch seconds, so the
    // seconds of the start survive.
    EXPECT_EQ(g_Parameters.GetUInt(kScheduleSection, QStringLiteral("StartTime"), 0),
              QDateTime(QDate(2000, 1, 1), QTime(8, 15, 30)).toSecsSinceEpoch());
    EXPECT_EQ(g_Parameters.GetUInt(kScheduleSection, QStringLiteral("Date"), 0),
              QDateTime(QDate(2027, 3, 14), QTime(0, 0)).toSecsSinceEpoch());

    const SCHEDULE_PARAMS written = m_window->GetSchedule();
    m_window.reset();
    // The rebuilt window finds the schedule on and starts its schedule timer at once, with the
    // same status as after the dialog.
    m_window = MakeWindow();
    const SCHEDULE_PARAMS& read = m_window->GetSchedule();
    EXPECT_TRUE(read.enable);
    EXPECT_EQ(read.mode, written.mode);
    EXPECT_EQ(read.date, QDate(2027, 3, 14));
    EXPECT_EQ(read.days, written.days);
    EXPECT_EQ(read.start, QTime(8, 15, 30));
    EXPECT_EQ(read.end, QTime(17, 45));
    EXPECT_TRUE(m_window->IsScheduleTimerActive());
    EXPECT_EQ(Status(), QStringLiteral("Start scheduled"));
}

// A period stored before the dialog refused it (or written by hand) still never starts.
TEST_F(ScheduledMonitoring, AStoredOvernightPeriodNeverStarts)
{
    // The period is written straight into the settings, 22:00 to 06:00 as 2000-01-01 times, before
    // a window is built to read it.
    g_Parameters.SetInt(kScheduleSection, QStringLiteral("Enable"), 1);
    g_Parameters.SetInt(kScheduleSection, QStringLiteral("Mode"), 0);
    g_Parameters.SetUInt(
        kScheduleSection, QStringLiteral("StartTime"),
        static_cast<unsigned>(QDateTime(QDate(2000, 1, 1), QTime(22, 0)).toSecsSinceEpoch()));
    g_Parameters.SetUInt(kScheduleSection, QStringLiteral("EndTime"),
                         static_cast<unsigned>(QDateTime(QDate(2000, 1, 1), QTime(6, 0)).toSecsSinceEpoch()));
    // This replaces the window SetUp made, which was built before the overnight period was stored.
    m_window = MakeWindow();
    AddTask(QStringLiteral("Night"));
    // Late evening, the middle of the night and one minute before the end all lie outside a period
    // whose end is earlier than its start.
    for (const QTime& time : {QTime(23, 0), QTime(2, 0), QTime(5, 59)})
    {
        m_now = QDateTime(kMonday, time);
        m_window->OnScheduleTimer();
        EXPECT_FALSE(m_monitoring->IsRunning()) << time.toString().toStdString();
    }
}
}  // namespace
