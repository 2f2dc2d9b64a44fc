/*
 * Runs a monitoring object over one frequency range and keeps a task list in step with it.
 * StartForRange or the Start button replaces every task with one automatic task over the range; a
 * start then enables the checked rows, gathers the entries of the enabled templates and starts the
 * monitoring. A one-second timer then polls three analysis parameters, restarts on any change and
 * refreshes each row's status and event count. Task edits go first to the monitoring object, then
 * to the row, then to an XML file in the data folder. Column widths are read from g_Parameters at
 * construction and written back at destruction.
 */
#include "monitoring2window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeWidget>

#include <cmath>
#include <exception>
#include <tuple>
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
#include "ui_monitoring2window.h"

namespace
{
const QString kSection = QStringLiteral("Monitoring2Window");
const QString kAnalysis = QStringLiteral("Analysis");
const QString kRangeOptions = QStringLiteral("RangeOptions");
// Matches the four values of Column; each column's width is kept under its own key.
constexpr int kColumnCount = 4;
constexpr int kDefaultColumnWidth = 150;
constexpr int kEventsColumnWidth = 70;
constexpr int kMinColumnWidth = 50;
constexpr int kPollMs = 1000;
constexpr int kLogInstance = 1;
constexpr int kAutoWindow = 6;
constexpr int kAverageThresholdMode = 1;
constexpr double kAutoHysteresisDb = 10.0;
constexpr int kAutoWaitCycles = 5;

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

// For example, column 2 gives the key "Column2".
QString ColumnKey(int column)
{
    return QStringLiteral("Column%1").arg(column);
}

// Equality for the change test: a value that is no number is the same as another one, so a stored
// NaN does not count as a change on every tick.
bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// For example, 100 to 200 is a range; 200 to 100, equal ends, or a NaN at either end is not.
bool IsRange(double start, double end)
{
    return !std::isnan(start) && !std::isnan(end) && end > start;
}

int SpecAverMode()
{
    return g_Parameters.GetInt(kRangeOptions, QStringLiteral("SpecAverMode"), 0);
}

double SquelchValue2()
{
    return g_Parameters.GetDouble(kAnalysis, QStringLiteral("SquelchValue2"), 0.0);
}

int AverValue()
{
    return g_Parameters.GetInt(kAnalysis, QStringLiteral("AverValue"), 0);
}
}  // namespace

CMonitoring2Window::CMonitoring2Window(QWidget* parent, IMonitoring* monitoring)
    : CQDockWindow(kSection, parent),
      m_ui(std::make_unique<Ui::CMonitoring2Window>()),
      m_pMonitoring(monitoring ? monitoring : g_DeviceThread.m_pMonitoring)
{
    m_ui->setupUi(this);

    QTreeWidget* tree = m_ui->m_pTasksTree;
    // A missing Column0 key means no widths were ever stored: every column gets 150, then the
    // events column is narrowed to 70.
    if (!g_Parameters.HasKey(kSection, ColumnKey(0)))
    {
        for (int column = 0; column < kColumnCount; ++column)
            g_Parameters.SetInt(kSection, ColumnKey(column), kDefaultColumnWidth);
        g_Parameters.SetInt(kSection, ColumnKey(EventsColumn), kEventsColumnWidth);
    }
    // qMax lifts a stored width below 50, or a missing key read as 0, to 50 so that no column
    // collapses.
    for (int column = 0; column < kColumnCount; ++column)
        tree->setColumnWidth(column,
                             qMax(g_Parameters.GetInt(kSection, ColumnKey(column), 0), kMinColumnWidth));

    connect(m_ui->m_pStartButton, &QPushButton::clicked, this, &CMonitoring2Window::OnStartButton);
    connect(m_ui->m_pStopButton, &QPushButton::clicked, this, &CMonitoring2Window::OnStopButton);
    connect(m_ui->m_pOptionsButton, &QPushButton::clicked, this, &CMonitoring2Window::OnOptionsButton);
    connect(m_ui->m_pViewLogButton, &QPushButton::clicked, this, &CMonitoring2Window::OnViewLogButton);
    connect(&m_Timer, &QTimer::timeout, this, &CMonitoring2Window::OnTimer);
    // The button passes 0, the operator's add with dialog and name check; NewTaskForRange passes 1
    // for the automatic task.
    connect(m_ui->m_pAddButton, &QPushButton::clicked, this, [this] { OnAddButton(0); });
    connect(m_ui->m_pEditButton, &QPushButton::clicked, this, &CMonitoring2Window::OnEditButton);
    connect(m_ui->m_pRemoveButton, &QPushButton::clicked, this, &CMonitoring2Window::OnRemoveButton);

    // Parented to this window's parent rather than to this window; the destructor saves its state
    // and deletes it.
    m_pLogWindow = new CMonitoringLogWindow(parent, kLogInstance, m_pMonitoring);
    m_pLogWindow->RestoreState();

    m_strTasksPath = QStandardPaths::writableLocation(QStandardPaths::DataLocation) +
                     QStringLiteral("/monitoring2_tasks.xml");

    tree->hide();
    m_ui->label->hide();
    m_ui->m_pAddButton->hide();
    m_ui->m_pEditButton->hide();
    m_ui->m_pRemoveButton->hide();
    m_ui->m_pScheduleButton->hide();
}

CMonitoring2Window::~CMonitoring2Window()
{
    for (int column = 0; column < kColumnCount; ++column)
        g_Parameters.SetInt(kSection, ColumnKey(column), m_ui->m_pTasksTree->columnWidth(column));
    m_pLogWindow->SaveState();
    // The log lives exactly as long as this window, whoever the parent of both is.
    delete m_pLogWindow;
}

void CMonitoring2Window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // The status line tells the state, not the form's first text; the next status is translated.
        const QString status = m_ui->m_pStatusLabel->text();
        m_ui->retranslateUi(this);
        m_ui->m_pStatusLabel->setText(status);
    }
    CQDockWindow::changeEvent(event);
}

bool CMonitoring2Window::IsRunning() const
{
    return m_pMonitoring && m_pMonitoring->IsRunning();
}

int CMonitoring2Window::TaskId(const QTreeWidgetItem* item)
{
    return item->data(NameColumn, Qt::UserRole).toInt();
}

void CMonitoring2Window::StartForRange(double start, double end)
{
    // The flag outlives this call: OnTimer keeps showing the same status while it is set.
    m_bWrongRange = !IsRange(start, end);
    if (m_bWrongRange)
    {
        m_ui->m_pStatusLabel->setText(tr("Wrong frequency range!"));
        return;
    }
    // A range counts as unchanged only when a task row exists, so the first call after an empty
    // list never keeps the old task.
    const bool sameRange =
        Same(start, m_dStartFreq) && Same(end, m_dEndFreq) && m_ui->m_pTasksTree->topLevelItemCount() > 0;
    m_dStartFreq = start;
    m_dEndFreq = end;
    if (IsRunning())
    {
        // A running object keeps its task, events and detector history unless the range moved or the
        // sweep its task reads was replaced (the task reads no other: the synthesizer parked and given
        // back, the sweep switched off and on); a new task watches then, started as the operator's
        // Start would.
        if (sameRange && m_pMonitoring->WatchesSweep(g_DeviceThread.SweepMarkInForce()))
            setVisible(true);
        else
            Restart();
        return;
    }
    // When monitoring is not running, only the task is replaced and the window shown; nothing is
    // started.
    NewTaskForRange();
}

void CMonitoring2Window::NewTaskForRange()
{
    // Every task goes from both the monitoring object and the list before the single automatic
    // task is added, so their ids stay matched.
    if (m_pMonitoring)
        m_pMonitoring->RemoveAllTasks();
    m_ui->m_pTasksTree->clear();
    OnAddButton(1);
    setVisible(true);
}

// bAuto is read as a boolean: nonzero skips the dialog, the name check and the save.
void CMonitoring2Window::OnAddButton(int bAuto)
{
    if (!m_pMonitoring)
        return;
    MONITORING_TASK task;
    task.Enabled = false;
    task.Name = tr("New task").toStdWString();
    task.Channel = g_DeviceThread.GetChannelType();
    task.Ranges.push_back({m_dStartFreq, m_dEndFreq});
    task.SetAverMode = true;
    task.AverMode = 0;
    task.SetWindow = true;
    task.Window = kAutoWindow;
    task.ThresholdMode = kAverageThresholdMode;
    task.AbsThreshold = g_Parameters.GetDouble(kAnalysis, QStringLiteral("SquelchValue1"), 0.0);
    task.AverThreshold = SquelchValue2();
    task.AverCoef = AverValue();
    task.RecordSignal = false;
    task.UseHysteresis = true;
    task.HysteresisValue = kAutoHysteresisDb;
    task.WaitCycles = kAutoWaitCycles;
    task.DoMerge = true;

    // In the automatic case Exec is never called, so the task added is dialog.m_Task as it stands
    // after construction.
    CMonitoringTaskDialog dialog(task, nullptr);
    // The automatic task follows a removal of every task, so its name is free; only an operator's
    // name is checked (and asked again).
    while (!bAuto)
    {
        if (Prompt().Exec(dialog) != QDialog::Accepted)
            return;
        if (!m_pMonitoring->TaskNameExists(dialog.m_Task.Name))
            break;
        Prompt().Warning(
            this, AppName(),
            tr("Task named '") + QString::fromStdWString(dialog.m_Task.Name) + tr("' already exists!"));
    }
    // The id returned is stored under Qt::UserRole on the name column, where TaskId reads it back.
    const int id = m_pMonitoring->AddTask(dialog.m_Task);
    auto* item = new QTreeWidgetItem();
    FillTaskItem(item, dialog.m_Task);
    item->setData(NameColumn, Qt::UserRole, id);
    // FillTaskItem left the row unchecked because task.Enabled is false; checking it here is what
    // makes a start enable the automatic task.
    if (bAuto)
        item->setCheckState(NameColumn, Qt::Checked);
    m_ui->m_pTasksTree->addTopLevelItem(item);
    // Only an operator's add is written to the file; the automatic task is not.
    if (!bAuto)
        SaveTasks();
}

void CMonitoring2Window::FillTaskItem(QTreeWidgetItem* item, const MONITORING_TASK& task)
{
    item->setCheckState(NameColumn, task.Enabled ? Qt::Checked : Qt::Unchecked);
    item->setText(NameColumn, QString::fromStdWString(task.Name));
    IChannel* channel = g_DeviceThread.GetChannel(task.Channel);
    item->setText(ChannelColumn, channel ? QString::fromStdWString(channel->GetName()) : QString());
}

// Status reads "Working" only for checked rows while monitoring runs, so a stop clears it on every
// row; event counts are asked of the monitoring object per row.
void CMonitoring2Window::FillTaskTree()
{
    if (!m_pMonitoring)
        return;
    const bool running = m_pMonitoring->IsRunning();
    QTreeWidget* tree = m_ui->m_pTasksTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        const bool checked = item->checkState(NameColumn) == Qt::Checked;
        item->setText(StatusColumn, checked && running ? tr("Working") : QString());
        item->setText(EventsColumn, QString::number(m_pMonitoring->GetTaskEventsCount(TaskId(item))));
    }
}

// The item is not used: the stored analysis settings are pushed to the analysis object as a whole,
// whichever row asks.
void CMonitoring2Window::LoadOptions(QTreeWidgetItem* /*item*/)
{
    IAnalysis* analysis = g_DeviceThread.m_pAnalysis;
    if (!analysis)
        return;
    analysis->SetParameters(g_Parameters.GetInt(kAnalysis, QStringLiteral("TypeSquelch"), 0),
                            g_Parameters.GetDouble(kAnalysis, QStringLiteral("SquelchValue1"), 0.0),
                            SquelchValue2(), AverValue(), 0.0,
                            g_Parameters.GetInt(kAnalysis, QStringLiteral("DoMerge"), 0) != 0,
                            CAnalysisOptionsDialog::StoredRegion());
}

// Tasks are read back from the monitoring object in list order; if any read throws, nothing is
// written, so the file never holds part of the list.
void CMonitoring2Window::SaveTasks()
{
    if (!m_pMonitoring)
        return;
    std::vector<MONITORING_TASK> tasks;
    QTreeWidget* tree = m_ui->m_pTasksTree;
    try
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tasks.push_back(m_pMonitoring->GetTask(TaskId(tree->topLevelItem(i))));
    }
    catch (const std::exception& error)
    {
        qDebug() << "Monitoring tasks not saved:" << error.what();
        return;
    }
    // The data folder exists only once something was saved there. Every change saves, so a file that
    // cannot be written is reported the first time only.
    QDir().mkpath(QFileInfo(m_strTasksPath).absolutePath());
    QString error;
    if (!CMonitoringTasksFile::Save(m_strTasksPath, tasks, &error))
        m_SaveFailure.ShowOnce(this, error);
}

void CMonitoring2Window::SetRunningControls(bool running)
{
    // Running locks the list and its editing buttons; Stop is the only button enabled then.
    m_ui->m_pTasksTree->setEnabled(!running);
    m_ui->m_pAddButton->setEnabled(!running);
    m_ui->m_pEditButton->setEnabled(!running);
    m_ui->m_pRemoveButton->setEnabled(!running);
    m_ui->m_pStartButton->setEnabled(!running);
    m_ui->m_pStopButton->setEnabled(running);
}

void CMonitoring2Window::OnStartButton()
{
    // The operator's Start watches the window swept now: under a converter band the converter's, not
    // the radio input's kept aside for it.
    if (m_RangeSource)
        std::tie(m_dStartFreq, m_dEndFreq) = m_RangeSource();
    StartOverRange();
}

// Order matters: tasks are rebuilt, the recorder is freed, tasks are enabled and saved, and only
// then the monitoring is started and polled.
void CMonitoring2Window::StartOverRange()
{
    if (!m_pMonitoring)
        return;
    // Nothing can be watched over no range (NaN or reversed).
    m_bWrongRange = !IsRange(m_dStartFreq, m_dEndFreq);
    if (m_bWrongRange)
    {
        m_ui->m_pStatusLabel->setText(tr("Wrong frequency range!"));
        return;
    }
    NewTaskForRange();
    try
    {
        // A playback's window ends it as its Stop does before the recorder turns to live data.
        emit takingRecorder();
        if (ISignalRecorder* recorder = g_DeviceThread.m_pRecorder)
            recorder->SetIdle();
        QTreeWidget* tree = m_ui->m_pTasksTree;
        int checkedCount = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* item = tree->topLevelItem(i);
            const bool checked = item->checkState(NameColumn) == Qt::Checked;
            if (checked)
            {
                ++checkedCount;
                LoadOptions(item);
            }
            // Each row's task is fetched, given its enabled state from the checkbox and the
            // averaging mode from the range options, then written back before the save.
            MONITORING_TASK task = m_pMonitoring->GetTask(TaskId(item));
            task.Enabled = checked;
            task.AverMode = SpecAverMode();
            m_pMonitoring->SetTask(TaskId(item), task);
        }
        SaveTasks();
        if (tree->topLevelItemCount() == 0)
        {
            Prompt().Warning(this, AppName(), tr("No tasks in the list!"));
            return;
        }
        if (checkedCount == 0)
        {
            Prompt().Warning(this, AppName(), tr("No tasks selected!"));
            return;
        }
        SetRunningControls(true);

        // Entries of every enabled template are joined in template order and handed to Start.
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
        // The poll compares with what this start used.
        m_nAverMode = SpecAverMode();
        m_dSquelchValue = SquelchValue2();
        m_nAverValue = AverValue();
        // The start time is passed in milliseconds since the epoch, as Stop receives its own.
        m_pMonitoring->Start(entries, QDateTime::currentMSecsSinceEpoch());
        m_ui->m_pStatusLabel->setText(tr("Starting monitoring..."));
        m_Timer.start(kPollMs);
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(
            this, AppName(),
            tr("Failed to start monitoring!") + QStringLiteral(" ") + QString::fromLocal8Bit(error.what()));
    }
}

void CMonitoring2Window::OnStopButton()
{
    // The recorder goes idle and the timer stops before the monitoring itself, so no poll runs
    // against a stopping object.
    if (ISignalRecorder* recorder = g_DeviceThread.m_pRecorder)
        recorder->SetIdle();
    m_Timer.stop();
    if (m_pMonitoring)
        m_pMonitoring->Stop(QDateTime::currentMSecsSinceEpoch());
    m_ui->m_pStatusLabel->setText(tr("Monitoring stopped"));
    FillTaskTree();
    SetRunningControls(false);
}

void CMonitoring2Window::Restart()
{
    // Restart uses StartOverRange, not OnStartButton, so the stored range is kept and the range
    // source is not read again.
    OnStopButton();
    StartOverRange();
}

void CMonitoring2Window::OnTimer()
{
    // code holds the last parameter found changed, for the debug line only: if both squelch and
    // averaging value changed, it is 3.
    int code = 0;
    const int averMode = SpecAverMode();
    if (averMode != m_nAverMode)
    {
        m_nAverMode = averMode;
        code = 1;
    }
    const double squelch = SquelchValue2();
    if (!Same(squelch, m_dSquelchValue))
    {
        m_dSquelchValue = squelch;
        code = 2;
    }
    const int averValue = AverValue();
    if (averValue != m_nAverValue)
    {
        m_nAverValue = averValue;
        code = 3;
    }
    // The range is not polled: the main window hands in every move of the window swept, at the move,
    // so that the task before never reads a sweep of the window after it. The window stored for the
    // input is not the one swept under a converter band.
    if (code != 0)
    {
        // StartOverRange stores the three values again, so the next poll compares with the values
        // this restart used.
        Restart();
        qDebug().noquote() << QStringLiteral("OnStartButton %1").arg(code);
    }
    // Rows are refreshed before the running check, so a monitoring that ended on its own still
    // leaves its final counts shown.
    FillTaskTree();
    if (!IsRunning())
    {
        // A monitoring that stopped by itself is taken through the same stop as the button,
        // unlocking the controls.
        OnStopButton();
        return;
    }
    if (m_bWrongRange)
    {
        m_ui->m_pStatusLabel->setText(tr("Wrong frequency range!"));
        return;
    }
    // The progress text appears only when at least one row is checked; otherwise the status is
    // left as it was.
    QTreeWidget* tree = m_ui->m_pTasksTree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        if (tree->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
        {
            m_ui->m_pStatusLabel->setText(tr("Monitoring in progress."));
            break;
        }
    }
}

void CMonitoring2Window::setVisible(bool visible)
{
    // Hiding a running window stops the monitoring first.
    if (!visible && IsRunning())
        OnStopButton();
    if (visible)
    {
        // Showing pushes the stored analysis settings once per checked row.
        QTreeWidget* tree = m_ui->m_pTasksTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
                LoadOptions(tree->topLevelItem(i));
    }
    CQDockWindow::setVisible(visible);
}

void CMonitoring2Window::OnOptionsButton()
{
    CAnalysisOptionsDialog dialog(1, nullptr);
    Prompt().Exec(dialog);
}

void CMonitoring2Window::OnViewLogButton()
{
    m_pLogWindow->setEnabled(true);
    m_pLogWindow->setVisible(true);
}

void CMonitoring2Window::OnEditButton()
{
    QTreeWidgetItem* item = m_ui->m_pTasksTree->currentItem();
    if (!item || !m_pMonitoring)
        return;
    try
    {
        // The dialog opens on the monitoring object's copy of the task, not on the row's text.
        CMonitoringTaskDialog dialog(m_pMonitoring->GetTask(TaskId(item)), nullptr);
        if (Prompt().Exec(dialog) != QDialog::Accepted)
            return;
        m_pMonitoring->SetTask(TaskId(item), dialog.m_Task);
        FillTaskItem(item, dialog.m_Task);
        SaveTasks();
        // The analysis settings are pushed again after each accepted edit.
        LoadOptions(item);
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), QString::fromLocal8Bit(error.what()));
    }
}

void CMonitoring2Window::OnRemoveButton()
{
    QTreeWidgetItem* item = m_ui->m_pTasksTree->currentItem();
    // A row whose id is -1 is ignored.
    if (!item || !m_pMonitoring || TaskId(item) == -1)
        return;
    try
    {
        m_pMonitoring->RemoveTask(TaskId(item));
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(), QString::fromLocal8Bit(error.what()));
        return;
    }
    // The row is deleted only after the monitoring object removed its task, so a failed removal
    // leaves both in place.
    delete item;
    SaveTasks();
}

void CMonitoring2Window::OnItemDoubleClicked(QTreeWidgetItem* /*item*/, int /*column*/)
{
    // The Edit button is disabled while monitoring runs, so a double-click edits only when
    // stopped.
    if (m_ui->m_pEditButton->isEnabled())
        OnEditButton();
}
