/*
 * Runs a dock window that lists monitoring tasks in a tree and drives their execution and
 * scheduling. Each tree item keeps its task's id in the Name column, and the task data itself
 * lives in IMonitoring. Add, edit and remove change IMonitoring first and then rewrite the tasks
 * file from the tree order. Starting copies the check states into the tasks and hands the enabled
 * templates' entries to IMonitoring; a 100 ms timer then refreshes the status and restores the
 * controls when the run ends. A one-second schedule timer starts and stops runs from m_Schedule,
 * which is persisted in g_Parameters; m_RefusedPeriod and m_WarnedPeriod keep it from retrying or
 * warning every tick.
 */
#include "monitoringwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTreeWidget>

#include <exception>
#include <vector>

#include "analysisoptionsdialog.h"
#include "devicethread.h"
#include "globals.h"
#include "ianalysis.h"
#include "ichannel.h"
#include "imonitoring.h"
#include "isignalrecorder.h"
#include "itemplates.h"
#include "monitoringlogwindow.h"
#include "monitoringtaskdialog.h"
#include "monitoringtasksfile.h"
#include "parameters.h"
#include "prompt.h"
#include "ui_monitoringwindow.h"

namespace
{
const QString kSection = QStringLiteral("MonitoringWindow");
const QString kScheduleSection = QStringLiteral("MonitoringWindowSchedule");
const QString kRangeSpectrum = QStringLiteral("RangeSpectrum");
// Index 0 is Monday, which matches the dayOfWeek() - 1 lookup in IsInSchedule, where Qt numbers
// Monday 1 through Sunday 7.
const char* const kDayKeys[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
// This is the progress timer's interval, started by StartMonitoring and stopped by OnStopButton.
constexpr int kProgressMs = 100;
constexpr int kScheduleMs = 1000;
// The older window's log is instance 1; this one keeps its own dock state.
constexpr int kLogInstance = 2;
// These defaults are copied into a new task by OnAddButton; the numeric modes are passed on
// exactly as written.
constexpr int kDefaultAverMode = 3;
constexpr int kDefaultWindow = 6;
constexpr int kAverageThresholdMode = 1;
constexpr double kDefaultAbsThreshold = -50.0;
constexpr double kDefaultAverThreshold = 20.0;
constexpr int kDefaultAverCoef = 5000;
constexpr double kDefaultHysteresisDb = 10.0;
constexpr int kDefaultWaitCycles = 5;

// This is the column order of the tasks tree. NameColumn also carries the check state and, under
// Qt::UserRole, the task id.
enum Column
{
    NameColumn,
    ChannelColumn,
    EventsColumn,
    StatusColumn,
};

QString AppName()
{
    return QCoreApplication::applicationName();
}

QString ExceptionText(const QString& message, const std::exception& error)
{
    // The result is the message, a space, then the exception text, for example "Failed to add new
    // task! " followed by what().
    return message + QStringLiteral(" ") + QString::fromLocal8Bit(error.what());
}

// Times of day are stored as that time on 1 January 2000, dates as their local midnight, both as
// seconds since 1970.
unsigned int TimeToSeconds(const QTime& time)
{
    return static_cast<unsigned int>(QDateTime(QDate(2000, 1, 1), time, Qt::LocalTime).toSecsSinceEpoch());
}

unsigned int DateToSeconds(const QDate& date)
{
    // Only .date() is read back after loading, so the stored midnight only needs to fall on the
    // right local day.
    return static_cast<unsigned int>(QDateTime(date, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch());
}

QDateTime FromSeconds(unsigned int seconds)
{
    // This reverses the two converters above in local time. The callers keep only the date part or
    // only the time part.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::LocalTime);
}
}  // namespace

// A null monitoring or analysis pointer falls back to g_DeviceThread's. m_pMonitoring can still
// end up null, which is why most handlers check it. An empty clock makes Now use the system time.
CMonitoringWindow::CMonitoringWindow(QWidget* parent, IMonitoring* monitoring, IAnalysis* analysis,
                                     Clock clock)
    : CQDockWindow(kSection, parent),
      m_ui(std::make_unique<Ui::CMonitoringWindow>()),
      m_pMonitoring(monitoring ? monitoring : g_DeviceThread.m_pMonitoring),
      m_pAnalysis(analysis ? analysis : g_DeviceThread.m_pAnalysis),
      m_Clock(std::move(clock))
{
    m_ui->setupUi(this);

    connect(m_ui->m_pAddButton, &QPushButton::clicked, this, &CMonitoringWindow::OnAddButton);
    connect(m_ui->m_pEditButton, &QPushButton::clicked, this, &CMonitoringWindow::OnEditButton);
    connect(m_ui->m_pRemoveButton, &QPushButton::clicked, this, &CMonitoringWindow::OnRemoveButton);
    connect(m_ui->m_pStartButton, &QPushButton::clicked, this, &CMonitoringWindow::OnStartButton);
    connect(m_ui->m_pStopButton, &QPushButton::clicked, this, &CMonitoringWindow::OnStopButton);
    connect(m_ui->m_pScheduleButton, &QPushButton::clicked, this, &CMonitoringWindow::OnScheduleButton);
    connect(m_ui->m_pViewLogButton, &QPushButton::clicked, this, &CMonitoringWindow::OnViewLogButton);
    connect(m_ui->m_pTasksTree, &QTreeWidget::itemClicked, this, &CMonitoringWindow::OnItemClicked);
    connect(m_ui->m_pTasksTree, &QTreeWidget::itemDoubleClicked, this,
            &CMonitoringWindow::OnItemDoubleClicked);
    connect(&m_ProgressTimer, &QTimer::timeout, this, &CMonitoringWindow::OnTimer);
    connect(&m_ScheduleTimer, &QTimer::timeout, this, &CMonitoringWindow::OnScheduleTimer);

    // The log window is parented to this window's parent, not to this window, so the destructor
    // saves its state and deletes it explicitly.
    m_pLogWindow = new CMonitoringLogWindow(parent, kLogInstance, m_pMonitoring);
    m_pLogWindow->RestoreState();

    // SaveTasks creates the folder for this path, because the data location may not exist yet.
    m_strTasksPath = QStandardPaths::writableLocation(QStandardPaths::DataLocation) +
                     QStringLiteral("/monitoring_tasks.xml");

    // New tasks start over the range the range view showed last.
    const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
    // Both values default to 0.0 when the range view has stored nothing under this channel prefix.
    m_dStartFreq = g_Parameters.GetDouble(kRangeSpectrum, prefix + QStringLiteral("StartXValue"), 0.0);
    m_dEndFreq = g_Parameters.GetDouble(kRangeSpectrum, prefix + QStringLiteral("EndXValue"), 0.0);

    // The schedule stored last goes on after a restart.
    LoadSchedule();
    // A disabled schedule is left alone, so the buttons and status label keep the state set up by
    // setupUi.
    if (m_Schedule.enable)
        UpdateScheduleState();
}

CMonitoringWindow::~CMonitoringWindow()
{
    // The state is saved before the delete so that the log window's dock layout survives.
    m_pLogWindow->SaveState();
    delete m_pLogWindow;
}

void CMonitoringWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // retranslateUi resets the status label to its designer text, so the live status is kept
        // and put back.
        const QString status = m_ui->m_pStatusLabel->text();
        m_ui->retranslateUi(this);
        m_ui->m_pStatusLabel->setText(status);
    }
    CQDockWindow::changeEvent(event);
}

QDateTime CMonitoringWindow::Now() const
{
    // The injected clock only reaches the schedule logic. StartMonitoring and OnStopButton stamp
    // Start and Stop with the system clock directly.
    return m_Clock ? m_Clock() : QDateTime::currentDateTime();
}

bool CMonitoringWindow::IsRunning() const
{
    return m_pMonitoring && m_pMonitoring->IsRunning();
}

int CMonitoringWindow::TaskId(const QTreeWidgetItem* item)
{
    // OnAddButton stores the id returned by AddTask here; an item without data would read as 0.
    return item->data(NameColumn, Qt::UserRole).toInt();
}

// This only changes the range that later new tasks start with; existing tasks are not touched.
void CMonitoringWindow::SetFreqRange(double start, double end)
{
    m_dStartFreq = start;
    m_dEndFreq = end;
}

bool CMonitoringWindow::IsInSchedule(const SCHEDULE_PARAMS& schedule, const QDateTime& now)
{
    // Mode 0 matches every day, mode 1 only schedule.date, and mode 2 the checked weekdays; any
    // other mode never matches. The time window is half-open, so with start 08:00 and end 17:00,
    // 16:59:59 is inside and 17:00 is outside. An end at or before the start never matches.
    bool today = false;
    switch (schedule.mode)
    {
        case 0:
            today = true;
            break;
        case 1:
            today = now.date() == schedule.date;
            break;
        case 2:
            today = schedule.days[static_cast<size_t>(now.date().dayOfWeek() - 1)];
            break;
        default:
            break;
    }
    const QTime time = now.time();
    return today && schedule.start <= time && time < schedule.end;
}

void CMonitoringWindow::FillTaskItem(QTreeWidgetItem* item, const MONITORING_TASK& task)
{
    item->setCheckState(NameColumn, task.Enabled ? Qt::Checked : Qt::Unchecked);
    item->setText(NameColumn, QString::fromStdWString(task.Name));
    IChannel* channel = g_DeviceThread.GetChannel(task.Channel);
    // If GetChannel returns null for the task's channel type, the channel cell is left empty.
    item->setText(ChannelColumn, channel ? QString::fromStdWString(channel->GetName()) : QString());
}

void CMonitoringWindow::CheckOnlyItem(QTreeWidgetItem* item)
{
    // This keeps at most one task checked. A null item simply unchecks them all.
    QTreeWidget* tree = m_ui->m_pTasksTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setCheckState(NameColumn, Qt::Unchecked);
    if (item)
        item->setCheckState(NameColumn, Qt::Checked);
}

void CMonitoringWindow::ApplyTaskToAnalysis(QTreeWidgetItem* item)
{
    if (!item || !m_pMonitoring || !m_pAnalysis)
        return;
    // The task is read back by id, so edits already stored in IMonitoring reach the analysis. The
    // region comes from the analysis options dialog, not from the task.
    const MONITORING_TASK task = m_pMonitoring->GetTask(TaskId(item));
    m_pAnalysis->SetParameters(task.ThresholdMode, task.AbsThreshold, task.AverThreshold, task.AverCoef, 0.0,
                               task.DoMerge, CAnalysisOptionsDialog::StoredRegion());
}

void CMonitoringWindow::FillTaskTree()
{
    if (!m_pMonitoring)
        return;
    // The status is "Working" for a checked task during a run, "Scheduled" for a checked task
    // while the schedule is on, and empty otherwise. The events count is refreshed for every row.
    const bool running = m_pMonitoring->IsRunning();
    QTreeWidget* tree = m_ui->m_pTasksTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        item->setText(EventsColumn, QString::number(m_pMonitoring->GetTaskEventsCount(TaskId(item))));
        const bool checked = item->checkState(NameColumn) == Qt::Checked;
        QString state;
        if (checked && running)
            state = tr("Working");
        else if (checked && m_Schedule.enable)
            state = tr("Scheduled");
        item->setText(StatusColumn, state);
    }
}

void CMonitoringWindow::SaveTasks()
{
    if (!m_pMonitoring)
        return;
    std::vector<MONITORING_TASK> tasks;
    QTreeWidget* tree = m_ui->m_pTasksTree;
    try
    {
        // The tasks are collected in tree order. Any GetTask failure returns before writing, so
        // the file is left as it was.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tasks.push_back(m_pMonitoring->GetTask(TaskId(tree->topLevelItem(i))));
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), ExceptionText(tr("Failed to save tasks!"), error));
        return;
    }
    // The older window's format under a root of its own, written whole or not at all. Every change
    // saves, so a file that cannot be written is reported the first time only.
    QDir().mkpath(QFileInfo(m_strTasksPath).absolutePath());
    QString error;
    if (!CMonitoringTasksFile::Save(m_strTasksPath, tasks, &error, QStringLiteral("MonitoringTask")))
        m_SaveFailure.ShowOnce(this, error);
}

void CMonitoringWindow::OnAddButton()
{
    if (!m_pMonitoring)
        return;
    try
    {
        // Enabled starts false even though CheckOnlyItem checks the new row; StartMonitoring later
        // copies check states into Enabled.
        MONITORING_TASK task;
        task.Enabled = false;
        task.Name = tr("New task").toStdWString();
        task.Channel = g_DeviceThread.GetChannelType();
        task.Ranges.push_back({m_dStartFreq, m_dEndFreq});
        task.SetAverMode = true;
        task.AverMode = kDefaultAverMode;
        task.SetWindow = true;
        task.Window = kDefaultWindow;
        task.ThresholdMode = kAverageThresholdMode;
        task.AbsThreshold = kDefaultAbsThreshold;
        task.AverThreshold = kDefaultAverThreshold;
        task.AverCoef = kDefaultAverCoef;
        task.RecordSignal = false;
        task.UseHysteresis = true;
        task.HysteresisValue = kDefaultHysteresisDb;
        task.WaitCycles = kDefaultWaitCycles;
        task.DoMerge = true;

        // The dialog's channel and range signals are relayed through this window's own signals.
        CMonitoringTaskDialog dialog(task, nullptr, m_pAnalysis);
        connect(&dialog, &CMonitoringTaskDialog::channelChanged, this, &CMonitoringWindow::OnChannelChanged);
        connect(&dialog, &CMonitoringTaskDialog::adfRangeChanged, this,
                &CMonitoringWindow::OnMonitoringAdfRangeChanged);
        // A name in use is refused and the dialog shown again with what was typed.
        for (;;)
        {
            // Cancelling at any point leaves both IMonitoring and the tree unchanged.
            if (Prompt().Exec(dialog) != QDialog::Accepted)
                return;
            if (!m_pMonitoring->TaskNameExists(dialog.m_Task.Name))
                break;
            Prompt().Warning(
                this, AppName(),
                tr("Task named '") + QString::fromStdWString(dialog.m_Task.Name) + tr("' already exists!"));
        }
        // The task is added only after the name check passes, and its returned id is what TaskId
        // later reads.
        const int id = m_pMonitoring->AddTask(dialog.m_Task);
        auto* item = new QTreeWidgetItem();
        FillTaskItem(item, dialog.m_Task);
        item->setData(NameColumn, Qt::UserRole, id);
        m_ui->m_pTasksTree->addTopLevelItem(item);
        CheckOnlyItem(item);
        SaveTasks();
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), ExceptionText(tr("Failed to add new task!"), error));
    }
}

void CMonitoringWindow::OnEditButton()
{
    QTreeWidgetItem* item = m_ui->m_pTasksTree->currentItem();
    if (!item || !m_pMonitoring)
        return;
    try
    {
        CMonitoringTaskDialog dialog(m_pMonitoring->GetTask(TaskId(item)), nullptr, m_pAnalysis);
        connect(&dialog, &CMonitoringTaskDialog::channelChanged, this, &CMonitoringWindow::OnChannelChanged);
        connect(&dialog, &CMonitoringTaskDialog::adfRangeChanged, this,
                &CMonitoringWindow::OnMonitoringAdfRangeChanged);
        if (Prompt().Exec(dialog) != QDialog::Accepted)
            return;
        // SetTask comes before SaveTasks because SaveTasks reads every task back from IMonitoring.
        m_pMonitoring->SetTask(TaskId(item), dialog.m_Task);
        FillTaskItem(item, dialog.m_Task);
        SaveTasks();
        // The analysis is updated last so that it picks up the thresholds just stored.
        ApplyTaskToAnalysis(item);
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), ExceptionText(tr("Failed to edit the task!"), error));
    }
}

void CMonitoringWindow::OnRemoveButton()
{
    QTreeWidgetItem* item = m_ui->m_pTasksTree->currentItem();
    // An item whose id is -1 cannot be removed.
    if (!item || !m_pMonitoring || TaskId(item) == -1)
        return;
    try
    {
        // The task is removed from IMonitoring before its row is deleted, so a throwing RemoveTask
        // leaves the row in place.
        m_pMonitoring->RemoveTask(TaskId(item));
        delete item;
        SaveTasks();
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), ExceptionText(tr("Failed to remove the task!"), error));
    }
}

void CMonitoringWindow::OnItemClicked(QTreeWidgetItem* item, int /*column*/)
{
    // Clicking a row both loads its thresholds into the analysis and makes it the only checked
    // task.
    ApplyTaskToAnalysis(item);
    CheckOnlyItem(item);
}

void CMonitoringWindow::OnItemDoubleClicked(QTreeWidgetItem* /*item*/, int /*column*/)
{
    // The edit button is disabled during a run, so double-clicking does nothing while monitoring.
    if (m_ui->m_pEditButton->isEnabled())
        OnEditButton();
}

void CMonitoringWindow::OnViewLogButton()
{
    m_pLogWindow->setEnabled(true);
    m_pLogWindow->setVisible(true);
}

void CMonitoringWindow::OnChannelChanged(int type)
{
    emit channelChanged(type);
}

void CMonitoringWindow::OnMonitoringAdfRangeChanged(double start, double end)
{
    emit adfRangeChanged(start, end);
}

void CMonitoringWindow::OnStartButton()
{
    // With fromSchedule false, every failure shows its own message box.
    StartMonitoring(false);
}

QDateTime CMonitoringWindow::CurrentPeriod() const
{
    // Today's date at the schedule's start time identifies the current schedule period, for
    // example today at 08:00 for an 08:00 to 17:00 schedule.
    return QDateTime(Now().date(), m_Schedule.start);
}

bool CMonitoringWindow::HasCheckedTask() const
{
    const QTreeWidget* tree = m_ui->m_pTasksTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
            return true;
    return false;
}

void CMonitoringWindow::Warn(const QString& text, bool fromSchedule)
{
    // Schedule-driven warnings are shown once per period; for example, ticks at 08:00:01 and
    // 08:00:02 on the same day give only one box. Manual warnings are always shown.
    if (fromSchedule)
    {
        const QDateTime period = CurrentPeriod();
        if (m_WarnedPeriod == period)
            return;
        m_WarnedPeriod = period;
    }
    Prompt().Warning(this, AppName(), text);
}

bool CMonitoringWindow::StartMonitoring(bool fromSchedule)
{
    if (!m_pMonitoring)
        return false;
    try
    {
        // A playback's window ends it as its Stop does before the recorder turns to live data.
        emit takingRecorder();
        if (ISignalRecorder* recorder = g_DeviceThread.m_pRecorder)
            recorder->SetIdle();
        QTreeWidget* tree = m_ui->m_pTasksTree;
        int checkedCount = 0;
        // Every task's Enabled field is overwritten with its check state, unchecked ones included,
        // and the list is saved before the count checks. A refused start therefore still rewrites
        // the file.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            const bool checked = item->checkState(NameColumn) == Qt::Checked;
            if (checked)
            {
                ++checkedCount;
                ApplyTaskToAnalysis(item);
            }
            MONITORING_TASK task = m_pMonitoring->GetTask(TaskId(item));
            task.Enabled = checked;
            m_pMonitoring->SetTask(TaskId(item), task);
        }
        SaveTasks();
        // An empty tree is reported before an unchecked one, because with no rows checkedCount is
        // also 0.
        if (tree->topLevelItemCount() == 0)
        {
            Warn(tr("No tasks in the list!"), fromSchedule);
            return false;
        }
        if (checkedCount == 0)
        {
            Warn(tr("No tasks selected!"), fromSchedule);
            return false;
        }
        tree->setEnabled(false);
        m_ui->m_pAddButton->setEnabled(false);
        m_ui->m_pEditButton->setEnabled(false);
        m_ui->m_pRemoveButton->setEnabled(false);
        m_ui->m_pStartButton->setEnabled(false);
        // With the schedule on, the schedule stops monitoring.
        m_ui->m_pStopButton->setEnabled(!m_Schedule.enable);

        // Only the entries of enabled templates are collected, concatenated in template order.
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        if (ITemplates* templates = g_DeviceThread.m_pTemplates)
        {
            for (int i = 0; i < templates->GetCount(); ++i)
            {
                const TEMPLATE_ITEM& item = templates->Get(i);
                if (item.enabled)
                    entries.insert(entries.end(), item.entries.begin(), item.entries.end());
            }
        }
        m_pMonitoring->Start(entries, QDateTime::currentMSecsSinceEpoch());
        m_ui->m_pStatusLabel->setText(tr("Starting monitoring..."));
        // OnTimer then polls every 100 ms and calls OnStopButton once IMonitoring reports it is no
        // longer running.
        m_ProgressTimer.start(kProgressMs);
        return true;
    }
    catch (const std::exception& error)
    {
        // The schedule tries again every second: told like its warnings, once a period, rather than a
        // box stacked on the last one each second.
        const QString text = ExceptionText(tr("Failed to start monitoring!"), error);
        if (fromSchedule)
            Warn(text, true);
        else
            Prompt().Critical(this, AppName(), text);
    }
    return false;
}

void CMonitoringWindow::OnStopButton()
{
    // This also runs when the schedule period ends and when OnTimer finds that a run has ended on
    // its own. Start stays disabled while the schedule is on.
    if (ISignalRecorder* recorder = g_DeviceThread.m_pRecorder)
        recorder->SetIdle();
    m_ProgressTimer.stop();
    if (m_pMonitoring)
        m_pMonitoring->Stop(QDateTime::currentMSecsSinceEpoch());
    m_ui->m_pStatusLabel->setText(tr("Monitoring stopped"));
    // The tree is refreshed before it is re-enabled, so the statuses already reflect the stopped
    // run.
    FillTaskTree();
    m_ui->m_pTasksTree->setEnabled(true);
    m_ui->m_pAddButton->setEnabled(true);
    m_ui->m_pEditButton->setEnabled(true);
    m_ui->m_pRemoveButton->setEnabled(true);
    m_ui->m_pStartButton->setEnabled(!m_Schedule.enable);
    m_ui->m_pStopButton->setEnabled(false);
}

void CMonitoringWindow::OnTimer()
{
    FillTaskTree();
    if (!IsRunning())
    {
        OnStopButton();
        return;
    }
    try
    {
        QTreeWidget* tree = m_ui->m_pTasksTree;
        int row = -1;
        // The loop stops at the first checked row, and that row is looked up by its position
        // rather than by its id.
        for (int i = 0; i < tree->topLevelItemCount() && row < 0; ++i)
            if (tree->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
                row = i;
        const MONITORING_TASK& task = m_pMonitoring->GetTaskByOrder(row);
        m_ui->m_pStatusLabel->setText(
            tr("Monitoring in progress. Executing '%1'").arg(QString::fromStdWString(task.Name)));
    }
    catch (const std::exception& error)
    {
        m_ui->m_pStatusLabel->setText(ExceptionText(tr("Task status retrieval error!"), error));
    }
}

void CMonitoringWindow::OnScheduleButton()
{
    // The dialog edits its own copy of the schedule, which replaces m_Schedule only when accepted.
    CScheduleDialog dialog(&m_Schedule, nullptr);
    if (Prompt().Exec(dialog) != QDialog::Accepted)
        return;
    m_Schedule = dialog.m_Schedule;
    // A schedule set again tries and tells afresh in the period that is running.
    m_RefusedPeriod = QDateTime();
    m_WarnedPeriod = QDateTime();
    // The state is applied, then the status column refreshed, then the schedule stored, so a
    // restart resumes with the new schedule.
    UpdateScheduleState();
    FillTaskTree();
    StoreSchedule();
}

void CMonitoringWindow::UpdateScheduleState()
{
    // Turning the schedule off stops any run, including one started by hand.
    if (m_Schedule.enable)
    {
        m_ui->m_pStatusLabel->setText(tr("Start scheduled"));
        m_ui->m_pStartButton->setEnabled(false);
        m_ScheduleTimer.start(kScheduleMs);
        return;
    }
    m_ui->m_pStatusLabel->setText(tr("Schedule turned off"));
    m_ui->m_pStartButton->setEnabled(true);
    m_ScheduleTimer.stop();
    if (IsRunning())
        OnStopButton();
}

void CMonitoringWindow::OnScheduleTimer()
{
    const QDateTime now = Now();
    if (IsRunning())
    {
        // Only the time of day is compared, so a run stops at the first tick at or after the end
        // time.
        if (now.time() >= m_Schedule.end)
            OnStopButton();
        return;
    }
    // Not running inside the period: no run started yet, or the run ended on its own; either way it is
    // started. After a start refused for want of a checked task, the period is tried again only once a
    // task is checked: a refused start still sets the recorder idle and rewrites the tasks file, which
    // must not happen every second until the period ends.
    const QDateTime period(now.date(), m_Schedule.start);
    // For example, with an 08:00 to 17:00 schedule, a start refused at 08:00:03 marks today's
    // 08:00 period. Later ticks skip it until a task is checked, and the next day's period is
    // tried again.
    if (IsInSchedule(m_Schedule, now) && (period != m_RefusedPeriod || HasCheckedTask()))
    {
        if (StartMonitoring(true))
            m_RefusedPeriod = QDateTime();
        else
            m_RefusedPeriod = period;
    }
    // The status column is refreshed on every tick, whether a start was tried or not.
    FillTaskTree();
}

void CMonitoringWindow::StoreSchedule()
{
    g_Parameters.SetInt(kScheduleSection, QStringLiteral("Enable"), m_Schedule.enable ? 1 : 0);
    g_Parameters.SetInt(kScheduleSection, QStringLiteral("Mode"), m_Schedule.mode);
    g_Parameters.SetUInt(kScheduleSection, QStringLiteral("Date"), DateToSeconds(m_Schedule.date));
    for (size_t day = 0; day < m_Schedule.days.size(); ++day)
        g_Parameters.SetInt(kScheduleSection, QLatin1String(kDayKeys[day]), m_Schedule.days[day] ? 1 : 0);
    g_Parameters.SetUInt(kScheduleSection, QStringLiteral("StartTime"), TimeToSeconds(m_Schedule.start));
    g_Parameters.SetUInt(kScheduleSection, QStringLiteral("EndTime"), TimeToSeconds(m_Schedule.end));
}

void CMonitoringWindow::LoadSchedule()
{
    // Without a stored section the schedule keeps its defaults. Missing start and end times load
    // as midnight, and a missing date leaves m_Schedule.date as it was.
    if (!g_Parameters.HasSection(kScheduleSection))
        return;
    m_Schedule.enable = g_Parameters.GetInt(kScheduleSection, QStringLiteral("Enable"), 0) != 0;
    m_Schedule.mode = g_Parameters.GetInt(kScheduleSection, QStringLiteral("Mode"), 0);
    if (g_Parameters.HasKey(kScheduleSection, QStringLiteral("Date")))
        m_Schedule.date =
            FromSeconds(g_Parameters.GetUInt(kScheduleSection, QStringLiteral("Date"), 0)).date();
    for (size_t day = 0; day < m_Schedule.days.size(); ++day)
        m_Schedule.days[day] = g_Parameters.GetInt(kScheduleSection, QLatin1String(kDayKeys[day]), 0) != 0;
    m_Schedule.start = FromSeconds(g_Parameters.GetUInt(kScheduleSection, QStringLiteral("StartTime"),
                                                        TimeToSeconds(QTime(0, 0))))
                           .time();
    m_Schedule.end = FromSeconds(g_Parameters.GetUInt(kScheduleSection, QStringLiteral("EndTime"),
                                                      TimeToSeconds(QTime(0, 0))))
                         .time();
}
