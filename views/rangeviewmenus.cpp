// The range view's context menu and the actions behind it: pane data files, data operations,
// tuning to the spectrum maximum and archive entries.

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>

#include <memory>

#include "archiveentryfactory.h"
#include "devicethread.h"
#include "globals.h"
#include "igraphic.h"
#include "multirangesgraphicbase.h"
#include "oscillogramgraphic.h"
#include "rangeview.h"
#include "spectrumgraphic.h"
#include "waterfallgraphic.h"

namespace
{
const QString kPathKey = QStringLiteral("SaveRangeData");

// What a data file that could not be saved or loaded is reported with, before the reason.
QString FileFailure()
{
    return CRangeView::tr("Unexpected error occurred!") + QLatin1Char(' ');
}

// The single-range spectrum: the multi-range one is a spectrum painter too, but its data file would
// hold only its tag.
bool IsRangeSpectrum(IGraphic* pane)
{
    return dynamic_cast<CQSpectrumGraphic*>(pane) != nullptr &&
           dynamic_cast<CQMultiRangesGraphicBase*>(pane) == nullptr;
}
}  // namespace

QMenu* CRangeView::CreateContextMenu()
{
    if (m_Shown.isEmpty())
        return nullptr;
    IGraphic* pane = m_Shown.last();
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(pane);
    auto* osc = dynamic_cast<CQOscillogramGraphic*>(pane);
    auto* spectrum = dynamic_cast<CQSpectrumGraphic*>(pane);

    auto* menu = new QMenu(this);
    if (waterfall != nullptr)
        connect(AddCheckableAction(menu, tr("Show Spectrum"), m_nPaneMode == 2), &QAction::triggered, this,
                &CRangeView::OnWaterfallSpectrum);
    if (osc != nullptr)
    {
        connect(AddCheckableAction(menu, tr("Enable autoscale"), osc->IsAutoScale()), &QAction::triggered,
                this, &CViewBase::OnEnableAutoScale);
        // Once the pulse detector has been shown the trigger belongs to it.
        if (!m_bPulseMode)
            connect(AddCheckableAction(menu, tr("Enable trigger"), IsTriggerEnabled()), &QAction::triggered,
                    this, &CViewBase::OnEnableTrigger);
        connect(menu->addAction(tr("Set trigger level here")), &QAction::triggered, this,
                &CViewBase::OnSetTriggerLevelHere);
    }
    connect(AddCheckableAction(menu, tr("Enable Delta Cursor"), IsDeltaCursorOn()), &QAction::triggered, this,
            &CViewBase::OnEnableDeltaCursor);
    if (spectrum != nullptr)
        connect(menu->addAction(tr("Set Max Freq As Band Window Center")), &QAction::triggered, this,
                &CRangeView::OnMaxFreqToDdc);
    menu->addSeparator();
    connect(menu->addAction(tr("View measurements...")), &QAction::triggered, this,
            &CViewBase::OnViewMeasures);
    menu->addSeparator();
    menu->addAction(tr("Add to Archive..."), this, &CViewBase::OnAddToArchive, QKeySequence());
    // The text names each point of the sweep's panes by the sweep in force: a trace of the sweep before
    // waits for its own. Another pane's samples are written as they are.
    connect(menu->addAction(tr("Export as Text...")), &QAction::triggered, this,
            [this]
            {
                if (IsSweepSpectrum(GetGraphicAtPoint(m_PressPoint)))
                    ActOnTraceInForce(this, [this] { OnExportText(); });
                else
                    OnExportText();
            });
    connect(menu->addAction(tr("Export as Image...")), &QAction::triggered, this, &CViewBase::OnExportImage);
    menu->addSeparator();
    // A multi-range pane keeps no data of its own in a data file: it offers neither.
    if (dynamic_cast<CQMultiRangesGraphicBase*>(pane) == nullptr)
    {
        connect(menu->addAction(tr("Save Data...")), &QAction::triggered, this, &CRangeView::OnSaveData);
        connect(menu->addAction(tr("Load Data...")), &QAction::triggered, this, &CRangeView::OnLoadData);
    }

    const int operation = pane->GetDataOperation();
    QMenu* operations = menu->addMenu(tr("Data Operation"));
    operations->setEnabled(m_bLoadedData);
    connect(AddCheckableAction(operations, tr("Pause"), operation == 1), &QAction::triggered, this,
            &CRangeView::OnDataOpPause);
    connect(AddCheckableAction(operations, tr("Combination"), operation == 2), &QAction::triggered, this,
            &CRangeView::OnDataOpCombination);
    connect(AddCheckableAction(operations, tr("Difference: signal-data"), operation == 4),
            &QAction::triggered, this, &CRangeView::OnDataOpSignalData);
    QAction* cancel = menu->addAction(tr("Cancel Data Operation"));
    cancel->setEnabled(m_bLoadedData);
    connect(cancel, &QAction::triggered, this, &CRangeView::OnCancelOp);
    return menu;
}

void CRangeView::contextMenuEvent(QContextMenuEvent* event)
{
    // The base accepts the event on an axis band, where the view offers no menu.
    CViewBase::contextMenuEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    if (menu)
        menu->exec(event->globalPos());
}

void CRangeView::OnDataOpPause()
{
    SetPressedDataOperation(1);
}

void CRangeView::OnDataOpCombination()
{
    SetPressedDataOperation(2);
}

void CRangeView::OnDataOpDataSignal()
{
    SetPressedDataOperation(3);
}

void CRangeView::OnDataOpSignalData()
{
    SetPressedDataOperation(4);
}

void CRangeView::OnSaveData()
{
    // The file keeps the trace with the window of the sweep in force: a trace of the sweep before
    // waits for the first one of its own. The oscillogram's samples are no sweep's (while the pulse
    // search holds the input no sweep comes at all): they are saved at once.
    if (IsSweepSpectrum(GetGraphicAtPoint(m_PressPoint)) && !IsTraceInForce())
    {
        ActOnTraceInForce(this, [this] { OnSaveData(); });
        return;
    }
    // The waterfall's history is not saved, only panes with traces of their own.
    const std::vector<PaneFileType> types = {
        {&IsRangeSpectrum, tr("Data files (*.rsd)"), QStringLiteral("rsd"), 0},
        {&IsPaneOf<CQOscillogramGraphic>, tr("Data files (*.rod)"), QStringLiteral("rod"), 0}};
    SavePressedPane(types, kPathKey, tr("Save data"), FileFailure());
}

void CRangeView::OnLoadData()
{
    const std::vector<PaneFileType> types = {
        {&IsPaneOf<CQWaterfallGraphic>, tr("Data files (*.rwd)"), QStringLiteral("rwd"), 0},
        {&IsRangeSpectrum, tr("Data files (*.rsd)"), QStringLiteral("rsd"), 0},
        {&IsPaneOf<CQOscillogramGraphic>, tr("Data files (*.rod)"), QStringLiteral("rod"), 0}};
    // The operator is told why a file was refused.
    LoadPressedPane(types, kPathKey, tr("Open saved data"), FileFailure());
}

bool CRangeView::SaveOscData(QString path)
{
    if (path.isEmpty())
        return false;
    return SavePaneDataReported(path, QStringLiteral("rod"), m_pOsc, 1, FileFailure());
}

void CRangeView::OnMaxFreqToDdc()
{
    // The maximum is read as shown, above the converter band; the receiver is tuned below it. It is
    // the maximum of the sweep in force: right after a command moved the sweep, of its first trace.
    if (m_bTuningEnabled)
        ActOnTraceInForce(this,
                          [this]
                          {
                              if (m_bTuningEnabled)
                                  TuneToShownFreq(m_dMaxFreq);
                          });
}

void CRangeView::OnAddToArchive()
{
    // The band receiver's band, filed from the full-range pane.
    CArchiveEntryFactory::AddBandEntry(this, 0);
}
