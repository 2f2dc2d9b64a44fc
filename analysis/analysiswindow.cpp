/*
 * A dock window that runs the analysis library on the spectrum pane's shown trace and lists the
 * results in a tree, one row per result. Each row stores its result's index in the library's list
 * under IdentColumn's UserRole, and menus look the result up again through ResultAt rather than
 * keeping pointers. A run starts at once, or once m_TraceWait reports that the average is ready,
 * and a timer then polls IsFinished before refilling. After Clear, m_bCleared hides whatever the
 * library still holds until the next run. Changes leave as signals: analysisFinished, freqChange
 * and the bracketed archive entries.
 */
#include "analysiswindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <exception>
#include <memory>

#include "analysislegenddialog.h"
#include "analysisoptionsdialog.h"
#include "devicethread.h"
#include "doubletreewidgetitem.h"
#include "globals.h"
#include "htmlreport.h"
#include "isimplegraphic.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "prompt.h"
#include "utils.h"

namespace
{
// Interval in milliseconds at which OnCheckResultTimer asks the library whether its run has
// finished.
constexpr int kPollMs = 500;
constexpr int kColumnWidth = 100;
// These are result statuses. 255 is set here by Delete Record and hides the row; 2 and 3 pick the
// new and gone colours; any other value gets the unchanged colour.
constexpr int kDeletedStatus = 255;
constexpr int kNewStatus = 2;
constexpr int kGoneStatus = 3;
// Archive entries filed from here: the source is the full-range analysis, the channel the current
// input type.
constexpr int kArchiveSource = 1;
constexpr int kCurrentChannel = -1;
// Factor applied to result frequencies when they are filed in the archive, so 100.5 becomes
// 100500000.
constexpr double kHzPerMHz = 1000000.0;
const QString kAnalysis = QStringLiteral("Analysis");

enum Column
{
    FrequencyColumn,
    LevelColumn,
    ExcessColumn,
    IdentColumn,
};

QString AppName()
{
    return QCoreApplication::applicationName();
}
}  // namespace

// When no analysis is given, the device thread's own analysis is used.
CAnalysisWindow::CAnalysisWindow(IGraphic* spectrumPane, QWidget* parent, IAnalysis* analysis)
    : CQDockWindow(QStringLiteral("AnalysisWindow"), parent),
      m_pSpectrumPane(spectrumPane),
      m_pAnalysis(analysis ? analysis : g_DeviceThread.m_pAnalysis)
{
    // Registration lets the result vector travel through queued signal connections such as
    // analysisFinished.
    qRegisterMetaType<std::vector<ANALYSIS_RESULT_ITEM>>();
    // The dock keeps its settings name as its object name; the form leaves a named dock alone.
    ui.setupUi(this);
    // The custom policy makes right-clicks arrive as customContextMenuRequested with a position
    // local to the tree.
    ui.m_pTreeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.m_pTreeWidget, &QWidget::customContextMenuRequested, this,
            &CAnalysisWindow::OnTreeContextMenu);
    connect(ui.m_pTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &CAnalysisWindow::OnTreeItemSelectionChanged);
    SetHeaderLabels();
    connect(&m_ResultTimer, &QTimer::timeout, this, &CAnalysisWindow::OnCheckResultTimer);
    connect(ui.m_pAnalyzeButton, &QPushButton::clicked, this, &CAnalysisWindow::OnAnalyzeButton);
    connect(ui.m_pOptionsButton, &QPushButton::clicked, this, &CAnalysisWindow::OnOptionsButton);
    connect(ui.m_pSaveButton, &QPushButton::clicked, this, &CAnalysisWindow::OnSaveButton);
    connect(ui.m_pClearButton, &QPushButton::clicked, this, &CAnalysisWindow::OnClearButton);
    connect(ui.m_pLegendButton, &QPushButton::clicked, this, &CAnalysisWindow::OnLegendButton);
    ui.m_pTreeWidget->setStyleSheet(
        QStringLiteral("QTreeWidget { background: rgb(200,200,200); color: black }"));
    // Between the buttons and the list, shown only while Analyze waits.
    m_pWaitLabel = new QLabel(ui.dockWidgetContents);
    m_pWaitLabel->setObjectName(QStringLiteral("m_pWaitLabel"));
    m_pWaitLabel->hide();
    ui.verticalLayout->insertWidget(1, m_pWaitLabel);
    // The library would otherwise analyse with its built-in threshold until the window is first shown.
    if (m_pAnalysis)
        PushStoredOptions();
}

CAnalysisWindow::~CAnalysisWindow() = default;

// The labels come from tr() here rather than from the form, so a language change must set them
// again after retranslateUi.
void CAnalysisWindow::SetHeaderLabels()
{
    const QStringList labels = {tr("Frequency"), tr("Level"), tr("Excess"), tr("Ident")};
    ui.m_pTreeWidget->setColumnCount(labels.size());
    ui.m_pTreeWidget->setHeaderLabels(labels);
    for (int column = 0; column < labels.size(); ++column)
        ui.m_pTreeWidget->setColumnWidth(column, kColumnWidth);
}

void CAnalysisWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        ui.retranslateUi(this);
        SetHeaderLabels();
        return;
    }
    CQDockWindow::changeEvent(event);
}

// Showing the window refills the list, republishes the results and pushes the stored options.
// Hiding only calls off a pending wait, because ApplyOptions does nothing for false.
void CAnalysisWindow::setVisible(bool visible)
{
    // Results found for a hidden window would mark the pane behind the operator's back.
    if (!visible)
        CancelWait();
    CQDockWindow::setVisible(visible);
    ApplyOptions(visible);
}

// Returns a copy of the library's results, or none after Clear until the next run resets
// m_bCleared.
std::vector<ANALYSIS_RESULT_ITEM> CAnalysisWindow::Results() const
{
    if (m_bCleared || !m_pAnalysis)
        return {};
    return m_pAnalysis->GetResults();
}

// Points into the library's own list, so a change of status or ident made through it changes the
// result itself. It is null for -1, for any out-of-range index and after Clear.
ANALYSIS_RESULT_ITEM* CAnalysisWindow::ResultAt(int index) const
{
    if (m_bCleared || !m_pAnalysis || index < 0)
        return nullptr;
    std::vector<ANALYSIS_RESULT_ITEM>& results = m_pAnalysis->GetResults();
    return static_cast<size_t>(index) < results.size() ? &results[static_cast<size_t>(index)] : nullptr;
}

int CAnalysisWindow::RowIndex(const QTreeWidgetItem* row)
{
    // No row gives -1, which ResultAt and OnTreeItemSelectionChanged treat as nothing.
    return row ? row->data(IdentColumn, Qt::UserRole).toInt() : -1;
}

std::vector<int> CAnalysisWindow::SelectedIndexes() const
{
    std::vector<int> indexes;
    for (const QTreeWidgetItem* row : ui.m_pTreeWidget->selectedItems())
        indexes.push_back(RowIndex(row));
    return indexes;
}

int CAnalysisWindow::CurrentIndex() const
{
    return RowIndex(ui.m_pTreeWidget->currentItem());
}

void CAnalysisWindow::ClearResults()
{
    m_pAnalysis->ClearResults();
    m_bCleared = true;
    ClearRows();
}

void CAnalysisWindow::ClearRows()
{
    // The tree clears its selection before its current row, and reports the selection change in
    // between: it would read as the operator's choice of that row.
    const QSignalBlocker blocker(ui.m_pTreeWidget);
    ui.m_pTreeWidget->clear();
}

void CAnalysisWindow::ApplyOptions(bool refresh)
{
    if (!refresh)
        return;
    FillTree();
    emit analysisFinished(Results());
    PushStoredOptions();
}

// Settings missing from g_Parameters read as 0. The hysteresis is passed only while UseHysteresis
// is set, and 0.0 otherwise.
void CAnalysisWindow::PushStoredOptions()
{
    const int type = g_Parameters.GetInt(kAnalysis, QStringLiteral("TypeSquelch"), 0);
    const double value1 = g_Parameters.GetDouble(kAnalysis, QStringLiteral("SquelchValue1"), 0.0);
    const double value2 = g_Parameters.GetDouble(kAnalysis, QStringLiteral("SquelchValue2"), 0.0);
    const int averaging = g_Parameters.GetInt(kAnalysis, QStringLiteral("AverValue"), 0);
    const bool merge = g_Parameters.GetInt(kAnalysis, QStringLiteral("DoMerge"), 0) != 0;
    const bool useHysteresis = g_Parameters.GetInt(kAnalysis, QStringLiteral("UseHysteresis"), 0) != 0;
    const double hysteresis = g_Parameters.GetDouble(kAnalysis, QStringLiteral("Hysteresis"), 0.0);
    m_pAnalysis->SetParameters(type, value1, value2, averaging, useHysteresis ? hysteresis : 0.0, merge,
                               CAnalysisOptionsDialog::StoredRegion());
}

void CAnalysisWindow::FillTree()
{
    // Rows added before FillRows throws stay in the tree, and the exception's text is shown in a
    // critical box.
    ClearRows();
    try
    {
        FillRows();
    }
    catch (const std::exception& error)
    {
        Prompt().Critical(this, AppName(),
                          tr("Failed to fill the list of results!") + QStringLiteral(" ") +
                              QString::fromLocal8Bit(error.what()));
    }
}

void CAnalysisWindow::FillRows()
{
    const std::vector<ANALYSIS_RESULT_ITEM> results = Results();
    for (size_t i = 0; i < results.size(); ++i)
    {
        // The limit is the input's; a result is read as shown, above a converter band.
        if (g_DeviceThread.ShownToDeviceFreq(results[i].endFreq) > m_dUpperLimit)
            continue;
        // A skipped result keeps its place: if result 1 is over the limit, the rows for 0 and 2
        // still carry indexes 0 and 2.
        AddResultItem(static_cast<int>(i), results[i]);
    }
    // Whatever order the operator chose last, a refill shows the column ascending.
    ui.m_pTreeWidget->sortByColumn(ui.m_pTreeWidget->sortColumn(), Qt::AscendingOrder);
}

void CAnalysisWindow::AddResultItem(int index, const ANALYSIS_RESULT_ITEM& item)
{
    // Results with no peak, results deleted here and results with an empty range get no row, and
    // their indexes are not reused.
    if (item.peakFreq == 0.0 || item.status == kDeletedStatus || item.startFreq == item.endFreq)
        return;
    auto* row = new CQDoubleTreeWidgetItem;
    const QColor& colour = item.status == kNewStatus
                               ? m_NewColor
                               : (item.status == kGoneStatus ? m_DeleteColor : m_UnchangedColor);
    row->setBackground(FrequencyColumn, colour);
    row->setText(FrequencyColumn, CUtils::FormatValue(item.peakFreq, CUtils::KindFrequency, 4));
    // Each column keeps its raw number under UserRole beside the formatted text. The frequency is
    // read back from there when the selection changes.
    row->setData(FrequencyColumn, Qt::UserRole, item.peakFreq);
    row->setText(LevelColumn, CUtils::FormatValue(item.level, CUtils::KindLevel, 4));
    row->setData(LevelColumn, Qt::UserRole, item.level);
    row->setText(ExcessColumn, CUtils::FormatValue(item.excess, CUtils::KindLevel, 4));
    row->setData(ExcessColumn, Qt::UserRole, item.excess);
    // The index orders the rows by their place in the library's list when sorted by this column.
    row->setText(IdentColumn, QString::fromStdWString(item.ident));
    row->setData(IdentColumn, Qt::UserRole, index);
    for (int column = FrequencyColumn; column <= ExcessColumn; ++column)
        row->setTextAlignment(column, Qt::AlignCenter);
    ui.m_pTreeWidget->addTopLevelItem(row);
}

void CAnalysisWindow::OnAnalyzeButton()
{
    // A second press calls the wait off.
    if (m_bWaiting)
    {
        CancelWait();
        return;
    }
    // Without a wait hook, the shown trace is analysed at once.
    if (!m_TraceWait)
    {
        AnalyzeShownTrace();
        return;
    }
    m_bWaiting = true;
    // The hook gets two callbacks. The first ends the wait and analyses once the average is ready.
    // The second shows fill.held of fill.depth in the wait label, and is ignored once the wait has
    // been called off.
    m_TraceWait(
        [this]
        {
            EndWait();
            AnalyzeShownTrace();
        },
        [this](const AVERAGE_FILL& fill)
        {
            if (!m_bWaiting)
                return;
            m_pWaitLabel->setText(tr("Waiting for the average: %1 of %2").arg(fill.held).arg(fill.depth));
            m_pWaitLabel->show();
        });
}

void CAnalysisWindow::CancelWait()
{
    if (!m_bWaiting)
        return;
    // The wait state is cleared before the hook is asked to drop its callbacks, and that request
    // goes out only when m_DropTraceWait is set.
    EndWait();
    if (m_DropTraceWait)
        m_DropTraceWait();
}

void CAnalysisWindow::EndWait()
{
    m_bWaiting = false;
    m_pWaitLabel->hide();
}

void CAnalysisWindow::AnalyzeShownTrace()
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> knownRanges;
    ITemplates* templates = g_DeviceThread.m_pTemplates;
    // Each enabled template contributes its entries as known ranges; with no template list, the
    // analysis runs with none.
    for (int i = 0; templates && i < templates->GetCount(); ++i)
    {
        const TEMPLATE_ITEM& item = templates->Get(i);
        if (item.enabled)
            knownRanges.insert(knownRanges.end(), item.entries.begin(), item.entries.end());
    }
    auto* pane = dynamic_cast<ISimpleGraphic*>(m_pSpectrumPane);
    // Trace 1 of the pane is analysed, and it is passed to Start as both arguments. A pane that is
    // not an ISimpleGraphic gives no trace.
    const std::vector<double>* spectrum = pane ? pane->GetData(1) : nullptr;
    // The library ignores a trace of another length than its threshold's: then nothing ran, and what
    // it still publishes is the old run's (cleared ones included).
    if (spectrum && !spectrum->empty() && spectrum->size() == m_pAnalysis->GetAverage(nullptr).size())
    {
        m_pAnalysis->Start(*spectrum, knownRanges, false, *spectrum);
        m_bCleared = false;
        // The run is finished when Start returns: rows naming the old run's indexes would make the
        // menus act on other signals until the next poll, and the marks would name the old signals.
        FillTree();
        emit analysisFinished(Results());
    }
    // The poll starts whether or not a run was started, and it stops on the first tick that finds
    // the library finished.
    m_ResultTimer.start(kPollMs);
}

void CAnalysisWindow::OnCheckResultTimer()
{
    if (!m_pAnalysis->IsFinished())
        return;
    m_ResultTimer.stop();
    FillTree();
    emit analysisFinished(Results());
}

void CAnalysisWindow::OnOptionsButton()
{
    // The dialog runs modally, and its Apply button refreshes this list through OnApplyPressed
    // while the dialog is open.
    CAnalysisOptionsDialog dialog(0, nullptr, m_pAnalysis);
    connect(&dialog, &CAnalysisOptionsDialog::applyPressed, this, &CAnalysisWindow::OnApplyPressed);
    Prompt().Exec(dialog);
}

void CAnalysisWindow::OnApplyPressed()
{
    // The threshold line's visibility follows the stored ShowAveraging setting as it stands when
    // Apply is pressed.
    emit thresholdVisibilityChanged(g_Parameters.GetInt(kAnalysis, QStringLiteral("ShowAveraging"), 0) != 0);
    FillTree();
}

void CAnalysisWindow::OnLegendButton()
{
    CAnalysisLegendDialog dialog(nullptr);
    dialog.m_UnchangedColor = m_UnchangedColor;
    dialog.m_NewColor = m_NewColor;
    dialog.m_DeleteColor = m_DeleteColor;
    Prompt().Exec(dialog);
}

void CAnalysisWindow::OnSaveButton()
{
    const QString section = QStringLiteral("FilePaths");
    const QString key = QStringLiteral("AnalysisSave");
    // The folder offered is the one remembered from the last successful save.
    const QString path =
        Prompt().GetSaveFileName(this, tr("Save Results As Web page"),
                                 IPrompt::RememberedFolder(g_Parameters.GetString(section, key, QString())),
                                 tr("Web pages (*.htm *.html)"));
    if (path.isEmpty())
        return;

    // The list as shown: its rows in their present order, the texts with their units.
    const QTreeWidget* tree = ui.m_pTreeWidget;
    CHtmlReport report(tr("Detected frequencies"));
    report.AddRow({tr("Freq"), tr("Level"), tr("Excess"), tr("Ident")});
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        // Each report row takes the background colour of its frequency cell, by colour name.
        report.AddRow({row->text(FrequencyColumn), row->text(LevelColumn), row->text(ExcessColumn),
                       row->text(IdentColumn)},
                      row->background(FrequencyColumn).color().name());
    }
    if (!report.Save(path))
    {
        Prompt().Critical(this, AppName(), tr("Failed open the file for writing!"));
        return;
    }
    // Only the folder is remembered, and only after a successful save. A path without a slash
    // stores an empty folder.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    g_Parameters.SetString(section, key, slash >= 0 ? path.left(slash) : QString());
}

void CAnalysisWindow::OnClearButton()
{
    CancelWait();
    ClearResults();
    // Listeners are sent an empty result list.
    emit analysisFinished({});
}

QMenu* CAnalysisWindow::CreateContextMenu()
{
    // No menu is built when the current row names no result, for instance when there is no current
    // row or after Clear.
    if (!ResultAt(CurrentIndex()))
        return nullptr;
    auto* menu = new QMenu(this);
    menu->addAction(tr("Add to Archive..."), this, &CAnalysisWindow::OnAddToArchive);
    menu->addAction(tr("Delete Record"), this, &CAnalysisWindow::OnDeleteRecordMenu);
    // The harmonics multiply a single result's peak, so they are offered only when exactly one row
    // is selected.
    if (ui.m_pTreeWidget->selectedItems().size() == 1)
    {
        menu->addSeparator();
        menu->addAction(tr("Goto 2nd Harmonic"), this, &CAnalysisWindow::OnGoto2ndHarmMenu);
        menu->addAction(tr("Goto 3rd Harmonic"), this, &CAnalysisWindow::OnGoto3rdHarmMenu);
    }
    return menu;
}

void CAnalysisWindow::OnTreeContextMenu(const QPoint& pos)
{
    // The caller owns the menu, and the unique_ptr deletes it once exec returns.
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    if (menu)
        menu->exec(ui.m_pTreeWidget->mapToGlobal(pos));
}

void CAnalysisWindow::OnTreeItemSelectionChanged()
{
    const QTreeWidgetItem* row = ui.m_pTreeWidget->currentItem();
    // The current row sets the frequency, not the whole selection, and a row without an index
    // sends nothing.
    if (!row || RowIndex(row) == -1)
        return;
    emit freqChange(row->data(FrequencyColumn, Qt::UserRole).toDouble(), 0.0);
}

void CAnalysisWindow::GotoHarmonic(int harmonic)
{
    // Multiplies the current result's peak, so a peak of 100 gives 200 for the 2nd harmonic and
    // 300 for the 3rd.
    if (const ANALYSIS_RESULT_ITEM* result = ResultAt(CurrentIndex()))
        emit freqChange(harmonic * result->peakFreq, 0.0);
}

void CAnalysisWindow::OnGoto2ndHarmMenu()
{
    GotoHarmonic(2);
}

void CAnalysisWindow::OnGoto3rdHarmMenu()
{
    GotoHarmonic(3);
}

// The rows are read before any question: the result poll may refill the list while it is open.
void CAnalysisWindow::OnDeleteRecordMenu()
{
    const std::vector<int> indexes = SelectedIndexes();
    if (Prompt().Question(this, AppName(), tr("Do you really want to delete selected items?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (const int index : indexes)
    {
        // An index the refilled list no longer has is passed over. A found result is only marked,
        // and AddResultItem then leaves it out.
        if (ANALYSIS_RESULT_ITEM* result = ResultAt(index))
            result->status = kDeletedStatus;
    }
    FillTree();
    emit analysisFinished(Results());
}

void CAnalysisWindow::OnAddCommentMenu()
{
    // The index is taken before the text prompt and the result looked up again after it, because a
    // poll may refill the list while the prompt is open.
    const int index = CurrentIndex();
    const ANALYSIS_RESULT_ITEM* current = ResultAt(index);
    if (!current)
        return;
    bool ok = false;
    const QString comment = Prompt().GetText(this, tr("Set Comment"), tr("Comment:"), QLineEdit::Normal,
                                             QString::fromStdWString(current->ident), &ok);
    if (!ok)
        return;
    if (ANALYSIS_RESULT_ITEM* result = ResultAt(index))
        result->ident = comment.toStdWString();
    FillTree();
}

void CAnalysisWindow::OnAddToArchive()
{
    const std::vector<int> indexes = SelectedIndexes();
    CNewSignalEntryDialog dialog(-1, nullptr);
    if (Prompt().Exec(dialog) != QDialog::Accepted)
        return;
    // The dialog's recording choices have no use here. All the results are filed first; the archive
    // is saved once after them.
    emit archiveEntriesBegin();
    for (const int index : indexes)
    {
        // Indexes with no result are skipped. Each found result is filed with the dialog's group
        // and comment, and its three frequencies are scaled by kHzPerMHz.
        if (const ANALYSIS_RESULT_ITEM* result = ResultAt(index))
            emit addArchiveEntry(dialog.m_nGroup, dialog.m_strComment, result->startFreq * kHzPerMHz,
                                 result->endFreq * kHzPerMHz, result->peakFreq * kHzPerMHz, result->level,
                                 result->excess, kArchiveSource, kCurrentChannel);
    }
    emit archiveEntriesEnd();
}
