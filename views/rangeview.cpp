#include "rangeview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysisspectrumgraphic.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "measurementswindow.h"
#include "multiplerangesspectrumgraphic.h"
#include "multiplerangeswaterfallgraphic.h"
#include "optionswindow.h"
#include "oscillogramgraphic.h"
#include "parameters.h"
#include "prompt.h"
#include "waterfallgraphic.h"

namespace
{
const QString kSpectrumGroup = QStringLiteral("RangeSpectrum");
const QString kOscGroup = QStringLiteral("RangeOscilloscope");
constexpr int kThresholdTrace = 3;

// A pane of the sweep, whose points the next sweep brings over the window it is given; null for any
// other pane.
CQSpectrumGraphicBase* SweptPointsPane(IGraphic* pane)
{
    auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(pane);
    return spectrum != nullptr && spectrum->m_indexAxis ? spectrum : nullptr;
}
}  // namespace

CRangeView::CRangeView(QWidget* parent)
    : CViewBase(parent),
      m_pSpec(new CQAnalysisSpectrumGraphic),
      m_pMultiSpec(new CQMultipleRangesSpectrumGraphic),
      m_pWaterfall(new CQWaterfallGraphic),
      m_pMultiWaterfall(new CQMultipleRangesWaterfallGraphic),
      m_pOsc(new CQOscillogramGraphic),
      m_dWrittenXFrom(std::numeric_limits<double>::quiet_NaN()),
      m_dWrittenXTo(std::numeric_limits<double>::quiet_NaN()),
      m_dWindowFrom(std::numeric_limits<double>::quiet_NaN()),
      m_dWindowTo(std::numeric_limits<double>::quiet_NaN())
{
    // Every pane of the view has the band the waterfall's time labels need, so that the plots of
    // panes shown one over the other start at the same column.
    const int yBand = CQWaterfallGraphicBase::TimeAxisBandWidth(font(), 37);
    const QBrush band(m_AxisBandColor);
    const QPen white(Qt::white);
    auto setUp = [&](CQGraphicBase* pane)
    {
        pane->SetXAxisBand(20, 2);
        pane->SetYAxisBand(yBand, 3);
        pane->SetXAxisColors(band, white);
        pane->SetYAxisColors(band, white);
        pane->SetXPrecision(1);
    };

    // Trace 1 is the live sweep; trace 3 the threshold line, which the data operations leave alone.
    setUp(m_pSpec);
    m_pSpec->SetYPrecision(1);
    m_pSpec->SetTraceCount(4);
    m_pSpec->SetTraceVisible(kThresholdTrace, false);
    m_pSpec->SetTraceUnprocessed(kThresholdTrace, true);
    // Only this pane hands the data-operation correction to the range transform.
    if (g_DeviceThread.m_pRangeFft1 != nullptr)
        m_pSpec->SetCorrectionTarget(g_DeviceThread.m_pRangeFft1);
    AddGraphic(QStringLiteral("Spec"), m_pSpec);
    // A pane paused on a sweep since replaced is labelled with the converter band it was taken under.
    m_pSpec->SetDataOffsetSource([this] { return PausedDataOffset(m_pSpec); });
    // Between a command and the new sweep's first trace the live trace is drawn where its own sweep put
    // it, under the new window.
    m_pSpec->SetPointPlacementSource([this] { return ReplacedTracePlacement(); });
    // The analysis results and the known-frequency detections are of the live sweep whose data came last:
    // loaded data, or a trace paused on another sweep, show none of them.
    m_pSpec->SetLiveOverlaysSource(
        [this] {
            return m_pSpec->GetDataOperation() == 0 &&
                   (!m_bTraceMark || !m_bDataMark || m_TraceMark == m_DataMark);
        });

    setUp(m_pMultiSpec);
    m_pMultiSpec->SetYPrecision(1);
    AddGraphic(QStringLiteral("MultiSpec"), m_pMultiSpec);

    setUp(m_pWaterfall);
    AddGraphic(QStringLiteral("Waterfall"), m_pWaterfall);
    m_pWaterfall->SetDataOffsetSource([this] { return PausedDataOffset(m_pWaterfall); });

    setUp(m_pMultiWaterfall);
    // Its buffer files are written only when the operator turns the range buffer on.
    WatchWaterfallBuffer(m_pMultiWaterfall);
    AddGraphic(QStringLiteral("MultiWaterfall"), m_pMultiWaterfall);

    setUp(m_pOsc);
    m_pOsc->SetYPrecision(1);
    m_pOsc->SetTraceCount(2);
    m_pOsc->SetPen(0, QPen(Qt::yellow));
    m_pOsc->SetPen(1, QPen(Qt::blue));
    AddGraphic(QStringLiteral("Osc"), m_pOsc);

    m_pMeasurementsWindow = new CMeasurementsWindow(QStringLiteral("RangeMeasuresWindow"), this);
    m_pMeasurementsWindow->setWindowTitle(tr("Range Measurements"));
    m_pMeasurementsWindow->RestoreState();
    m_pMeasurementsWindow->setFloating(true);

    ApplyAxisSettings();

    connect(&m_Timer, &QTimer::timeout, this, &CRangeView::OnTimer);
    m_Timer.start(2000);
}

CRangeView::~CRangeView()
{
    m_Timer.stop();
    // The painters are read by the save, so they go after it.
    SaveAxisSettings();
    m_Shown.clear();
    m_Graphics.clear();
    delete m_pOsc;
    delete m_pMultiWaterfall;
    delete m_pWaterfall;
    delete m_pMultiSpec;
    delete m_pSpec;
}

void CRangeView::SetPaneMode(int mode)
{
    switch (mode)
    {
        case 0:
            ShowPane(QStringLiteral("Spec"));
            break;
        case 1:
            ShowPane(QStringLiteral("Waterfall"));
            break;
        case 2:
            ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
            break;
        case 3:
            ShowPane(QStringLiteral("Osc"));
            break;
        case 4:
            ShowPane(QStringLiteral("MultiSpec"));
            break;
        case 5:
            ShowPane(QStringLiteral("MultiWaterfall"));
            break;
        case 6:
            ShowTwoPanes(QStringLiteral("MultiSpec"), QStringLiteral("MultiWaterfall"));
            break;
        default:
            update();
            return;
    }
    m_nPaneMode = mode;
    if (mode == 3)
    {
        m_pMeasurementsWindow->SetCurrentList(CMeasurementsWindow::OscList);
        ShowRangeGroups(false, false);
    }
    else
    {
        const bool spectrum = mode == 0 || mode == 2 || mode == 4 || mode == 6;
        const bool waterfall = mode == 1 || mode == 2 || mode == 5 || mode == 6;
        m_pMeasurementsWindow->SetCurrentList(CMeasurementsWindow::SpectrumList);
        ShowRangeGroups(spectrum, waterfall);
        m_bTrigger = false;
    }
    update();
}

void CRangeView::OnWaterfallSpectrum()
{
    if (m_nPaneMode == 1)
    {
        g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"), 1);
        ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
        m_nPaneMode = 2;
        ShowRangeGroups(true, true);
    }
    else
    {
        g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"), 0);
        ShowPane(QStringLiteral("Waterfall"));
        m_nPaneMode = 1;
        ShowRangeGroups(false, true);
    }
    m_pMeasurementsWindow->SetCurrentList(CMeasurementsWindow::SpectrumList);
    m_bTrigger = false;
    update();
}

void CRangeView::ShowRangeGroups(bool spectrum, bool waterfall)
{
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetRangeGroupsVisible(spectrum, waterfall);
}

void CRangeView::SaveAxisSettings()
{
    if (!m_bAxesInitialised)
        return;
    const std::pair<double, double> window = m_HeldStoredWindow.value_or(GetFrequencyWindow());
    StoreAxisWindows(kSpectrumGroup, m_pSpec, kOscGroup, m_pOsc, false);
    // The spectrum may be showing a file or an image of its own span: the window stored is the one swept.
    WriteAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), window.first, false);
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), window.second, false);
}

void CRangeView::OnTimer()
{
    if (!m_bAxesInitialised)
        return;
    const auto [from, to] = m_HeldStoredWindow.value_or(GetFrequencyWindow());
    // A NaN never equals itself, so the first tick writes both ends.
    if (!(from == m_dWrittenXFrom))
    {
        m_dWrittenXFrom = from;
        WriteAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), from, false);
    }
    if (!(to == m_dWrittenXTo))
    {
        m_dWrittenXTo = to;
        WriteAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), to, false);
    }
}

void CRangeView::HoldStoredWindow(std::optional<std::pair<double, double>> window)
{
    m_HeldStoredWindow = window;
    // Written whatever was written last: the store may have been written past it.
    m_dWrittenXFrom = std::numeric_limits<double>::quiet_NaN();
    m_dWrittenXTo = std::numeric_limits<double>::quiet_NaN();
    OnTimer();
}

void CRangeView::SetIndexAxisMode(CQGraphicBase* single, CQGraphicBase* multi)
{
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    const bool sweep = adf != nullptr && adf->IsEnabled();
    const int count = sweep ? adf->GetNumberGarms() : 0;
    for (CQGraphicBase* pane : {single, multi})
    {
        auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(pane);
        if (!spectrum)
            continue;
        spectrum->m_indexAxis = sweep;
        if (count > 0)
            spectrum->m_indexCount = count;
    }
}

void CRangeView::SetSpectrumData(const std::vector<double>& spectrum)
{
    // The recording loader replays from its own thread; the painters belong to the GUI thread.
    if (QThread::currentThread() != thread())
    {
        QMetaObject::invokeMethod(
            this, [this, spectrum] { SetSpectrumData(spectrum); }, Qt::QueuedConnection);
        return;
    }
    SetIndexAxisMode(m_pSpec, m_pMultiSpec);
    if (m_bTemplatesActive && !m_bAnalysisShown)
        RebuildTemplateMarkers();
    SetSpectrumTraceData(spectrum);
}

void CRangeView::SetKnownRanges(const std::vector<KNOWN_RANGE_ITEM>& ranges)
{
    if (m_Layout.TakeKnownRanges(ranges))
        BeginNewLayout();
    m_LiveKnownRanges = ranges;
    // A pane paused on another sweep's data keeps the ranges laid out in them.
    for (IGraphic* graphic : std::as_const(m_Graphics))
        if (auto* pane = dynamic_cast<CQGraphicBase*>(graphic); pane != nullptr && !HoldsPausedSweep(graphic))
            pane->SetKnownRanges(ranges);
}

void CRangeView::SetPaintMode(int mode)
{
    CViewBase::SetPaintMode(mode);
    // The labelling of the data a pane takes: kept while it holds a sweep since replaced.
    if (!HoldsPausedSweep(m_pSpec))
        m_nSpecPaintMode = mode;
    if (!HoldsPausedSweep(m_pWaterfall))
        m_nRowsPaintMode = mode;
}

void CRangeView::SetSweepMark(const SWEEP_MARK& mark, const std::vector<double>& table, double fromMHz,
                              double toMHz, const AVERAGE_FILL& fill)
{
    // Another mark lays the points out anew only where it moved the range, the table or the offset (or,
    // handed in next, the known ranges): GSM's Start and Stop park the synthesizer and free it over the
    // same sweep, whose rows (the parked seconds' among them) and results stay. It is another sweep all
    // the same, which whoever reads one sweep only is told of.
    if (!m_bDataMark || mark != m_DataMark)
    {
        const bool newLayout = m_Layout.TakeSweep(table, fromMHz, toMHz, mark.offsetMHz);
        if (m_bDataMark && newLayout)
            BeginNewLayout();
        else if (m_bDataMark)
            emit sweepReplaced();
    }
    m_DataMark = mark;
    m_bDataMark = true;
    // A paused spectrum keeps the trace it has, and with it the mark it was taken under: the data
    // handed in now do not reach it.
    if (m_pSpec->GetPauseState() != 1)
    {
        m_TraceMark = mark;
        m_bTraceMark = true;
        m_TraceSweep.Take(table, fromMHz, toMHz, fill);
        m_bPlacedCurrent = false;
        // A single step takes this trace and then holds it, with the table of its points.
        if (m_pSpec->GetPauseState() == 2)
            KeepPointTable(m_pSpec);
    }
    if (m_pWaterfall->GetPauseState() != 1)
    {
        m_RowsMark = mark;
        m_bRowsMark = true;
    }
}

bool CRangeView::IsTraceInForce()
{
    return HoldsOwnSpan(m_pSpec) || IsTraceOfSweepInForce();
}

bool CRangeView::IsTraceOfSweepInForce()
{
    if (CViewBase::HoldsOwnSpan(m_pSpec) || !g_DeviceThread.isRunning())
        return true;
    return m_bTraceMark && m_TraceMark == g_DeviceThread.SweepMarkInForce();
}

void CRangeView::ActOnTraceInForce(QObject* context, std::function<void()> action)
{
    if (IsTraceInForce())
    {
        action();
        return;
    }
    m_WaitingActions.push_back({context, std::move(action), g_DeviceThread.SweepMarkInForce(), false, {}});
}

bool CRangeView::IsWholeTraceOfSweepInForce()
{
    if (CViewBase::HoldsOwnSpan(m_pSpec) || !g_DeviceThread.isRunning())
        return true;
    return IsTraceOfSweepInForce() && m_TraceSweep.Fill().IsWhole();
}

AVERAGE_FILL CRangeView::AverageFillInForce()
{
    AVERAGE_FILL fill = m_TraceSweep.Fill();
    if (!IsTraceOfSweepInForce())
        fill.held = 0;
    return fill;
}

void CRangeView::ActOnWholeAverage(QObject* context, std::function<void()> action,
                                   std::function<void(const AVERAGE_FILL&)> progress)
{
    if (IsWholeTraceOfSweepInForce())
    {
        action();
        return;
    }
    if (progress)
        progress(AverageFillInForce());
    m_WaitingActions.push_back(
        {context, std::move(action), g_DeviceThread.SweepMarkInForce(), true, std::move(progress)});
}

void CRangeView::DropWaitingActions()
{
    m_WaitingActions.erase(std::remove_if(m_WaitingActions.begin(), m_WaitingActions.end(),
                                          [](const WaitingAction& waiting) { return !waiting.whole; }),
                           m_WaitingActions.end());
}

void CRangeView::DropWaitingActions(QObject* context)
{
    m_WaitingActions.erase(
        std::remove_if(m_WaitingActions.begin(), m_WaitingActions.end(),
                       [context](const WaitingAction& waiting) { return waiting.context == context; }),
        m_WaitingActions.end());
}

void CRangeView::DropWaitingActionsAtGsmStop()
{
    // Those left unsaid would go at the next tick without a word; a whole-average wait goes on.
    const SWEEP_MARK inForce = g_DeviceThread.SweepMarkInForce();
    bool dropped = false;
    m_WaitingActions.erase(std::remove_if(m_WaitingActions.begin(), m_WaitingActions.end(),
                                          [&](const WaitingAction& waiting)
                                          {
                                              if (waiting.whole || waiting.mark == inForce)
                                                  return false;
                                              dropped = dropped || waiting.context;
                                              return true;
                                          }),
                           m_WaitingActions.end());
    if (dropped)
        Prompt().Warning(this, QApplication::applicationName(),
                         tr("No sweep came before GSM stopped; nothing was done."));
}

void CRangeView::RunWaitingActions()
{
    ReportWaitProgress();
    if (m_bWaitingActionsQueued || !WaitingActionsMayRun())
        return;
    m_bWaitingActionsQueued = true;
    QMetaObject::invokeMethod(this, &CRangeView::RunDueWaitingActions, Qt::QueuedConnection);
}

void CRangeView::ReportWaitProgress()
{
    // A label's text, no more: told inside the tick. Taken first, as a report may end a wait.
    std::vector<std::pair<QPointer<QObject>, std::function<void(const AVERAGE_FILL&)>>> reports;
    for (const WaitingAction& waiting : m_WaitingActions)
        if (waiting.whole && waiting.progress)
            reports.emplace_back(waiting.context, waiting.progress);
    if (reports.empty())
        return;
    const AVERAGE_FILL fill = AverageFillInForce();
    for (const auto& [context, progress] : reports)
        if (context)
            progress(fill);
}

void CRangeView::RunDueWaitingActions()
{
    m_bWaitingActionsQueued = false;
    if (!WaitingActionsMayRun())
        return;
    // An action may ask for another (or end the view's data): those due are taken before any runs.
    // The analysis waits on for a whole average of the sweep in force, which neither a trace of a
    // restarted average nor a paused pane holding its own span is.
    const bool whole = IsWholeTraceOfSweepInForce();
    std::vector<WaitingAction> actions;
    std::vector<WaitingAction> later;
    for (WaitingAction& waiting : m_WaitingActions)
        (waiting.whole && !whole ? later : actions).push_back(std::move(waiting));
    m_WaitingActions.swap(later);
    for (WaitingAction& waiting : actions)
        if (waiting.context)
            waiting.action();
}

bool CRangeView::WaitingActionsMayRun()
{
    // An action waits for the sweep that was in force when it was asked for. Once another command has
    // replaced that sweep it is dropped: it would otherwise act on a later sweep the operator did not
    // choose it for, or, with no sweep to come (the sweep switched off), at a surprising time later.
    // A whole-average wait takes the sweep in force whichever it is: the operator sees it wait.
    const SWEEP_MARK inForce = g_DeviceThread.SweepMarkInForce();
    m_WaitingActions.erase(
        std::remove_if(m_WaitingActions.begin(), m_WaitingActions.end(),
                       [&inForce](const WaitingAction& waiting)
                       { return !waiting.context || (!waiting.whole && waiting.mark != inForce); }),
        m_WaitingActions.end());
    return !m_WaitingActions.empty() && IsTraceInForce();
}

void CRangeView::AddWaterfallLine(const std::vector<double>& line)
{
    SetIndexAxisMode(m_pWaterfall, m_pMultiWaterfall);
    CViewBase::AddWaterfallLine(line);
}

void CRangeView::BeginNewLayout()
{
    // A waterfall paused on its rows keeps them until it runs again.
    if (KeepsPausedRows())
        m_bRowsOfLeftLayout = true;
    else
        m_pWaterfall->Restart();
    EndSweepResults();
}

void CRangeView::EndSweepResults()
{
    // The markers are point indexes of the sweep they were found on; the template markers frozen under
    // them are placed again on the next sweep.
    ClearAnalysisResults();
    emit sweepLayoutChanged();
}

void CRangeView::RestartSweepWaterfall(double from, double to)
{
    EndSweepResults();
    // A replay shown keeps the range it was recorded with; the live rows go all the same, unless the
    // waterfall is paused on them: they go when it runs again.
    if (ShowsLiveSweep(m_pWaterfall))
        SetXEnds(*m_pWaterfall, from, to);
    if (KeepsPausedRows())
        m_bRowsOfLeftLayout = true;
    else
        m_pWaterfall->Restart();
    // The rows begun now are of the new window's sweep, whose first data bring the rest of its layout.
    m_Layout.Expect(from, to, g_FreqOffset.load());
    update();
}

void CRangeView::AddWaterfallLineAt(qint64 timeMs, const std::vector<double>& line)
{
    if (QThread::currentThread() != thread())
    {
        QMetaObject::invokeMethod(
            this, [this, timeMs, line] { AddWaterfallLineAt(timeMs, line); }, Qt::QueuedConnection);
        return;
    }
    SetIndexAxisMode(m_pWaterfall, m_pMultiWaterfall);
    // The replay takes the pane: live rows paused under it are not the ones shown.
    m_bPausedRowsShown = false;
    CViewBase::AddWaterfallLineAt(timeMs, line);
}

void CRangeView::SetAveragingTrace(const std::vector<double>& average)
{
    if (average.empty())
    {
        m_pSpec->ClearData(kThresholdTrace);
        return;
    }
    m_AverageTrace.assign(average.begin(), average.end());
    m_pSpec->SetData(kThresholdTrace, m_AverageTrace);
}

void CRangeView::AddMultiRange(QString name, double startMHz, double endMHz)
{
    m_pMultiSpec->AddRange(name, startMHz, endMHz);
    m_pMultiWaterfall->AddRange(name, startMHz, endMHz);
}

void CRangeView::ClearMultiRanges()
{
    m_pMultiSpec->ClearRanges();
    m_pMultiWaterfall->ClearRanges();
}

void CRangeView::ResetMultiWaterfallRange()
{
    m_pMultiWaterfall->SetBufferFile(m_strMultiBufferBase);
}

void CRangeView::SetWaterfallBuffer(bool on, QString path)
{
    CViewBase::SetWaterfallBuffer(on, path);
    QString base;
    if (on && !path.isEmpty())
    {
        const QFileInfo file(QDir::fromNativeSeparators(path));
        base = QDir(file.absolutePath()).filePath(QStringLiteral("range_waterfall"));
    }
    // The files already written keep their records when the same buffer is applied again.
    if (base == m_strMultiBufferBase)
        return;
    m_strMultiBufferBase = base;
    m_pMultiWaterfall->SetBufferFile(base);
}

bool CRangeView::IsSweepSpectrum(IGraphic* pane)
{
    // The waterfall's lines are the same sweep's points, laid out as the spectrum lays them out.
    return pane != nullptr && (pane == m_pSpec || pane == m_pWaterfall);
}

bool CRangeView::SpansLiveSpectra(IGraphic* pane)
{
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    if (adf != nullptr && adf->IsEnabled())
    {
        // The pair is read whole: the device thread clamps it.
        double start = 0.0;
        double stop = 0.0;
        adf->GetScanRange(&start, &stop);
        return pane->GetXFrom() == start && pane->GetXTo() == stop;
    }
    return SpansX(pane, g_DeviceThread.GetMinFreq(-1), g_DeviceThread.GetMaxFreq(-1));
}

void CRangeView::SetOscAutoScale(bool on)
{
    m_pOsc->SetAutoScale(on, false);
    if (!on)
        m_pOsc->SetYWindow(-0.05, 0.05);
}

std::pair<double, double> CRangeView::GetFrequencyWindow()
{
    for (IGraphic* pane : {static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pWaterfall)})
    {
        if (!ShowsLiveSweep(pane))
            continue;
        m_dWindowFrom = pane->GetXFrom();
        m_dWindowTo = pane->GetXTo();
        break;
    }
    return {m_dWindowFrom, m_dWindowTo};
}

bool CRangeView::SweepsInputShown()
{
    const int type = g_DeviceThread.GetChannelType();
    return type == 0 || type == 3;
}

void CRangeView::PlaceFrequencyWindow(IGraphic* first, double from, double to)
{
    bool placed = false;
    for (IGraphic* pane : {first, static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pWaterfall)})
    {
        if (pane == nullptr || !ShowsLiveSweep(pane))
            continue;
        if (!placed)
        {
            // The first pane takes the window as its limits and its points allow. Over a sweep the points
            // held are those of the window before: the sweep of the new one brings its own.
            const bool ordered = std::isfinite(from) && std::isfinite(to) && from < to;
            if (pane->GetXFrom() != from || pane->GetXTo() != to)
            {
                CQSpectrumGraphicBase* swept = SweptPointsPane(pane);
                if (swept != nullptr && ordered && !pane->IsXFixed())
                {
                    const auto [inFrom, inTo] = swept->InsideXRange(from, to);
                    SetXEnds(*pane, inFrom, inTo);
                }
                else
                {
                    pane->SetXWindow(from, to);
                }
            }
            from = pane->GetXFrom();
            to = pane->GetXTo();
            placed = true;
        }
        else if (pane->GetXFrom() != from || pane->GetXTo() != to)
        {
            SetXEnds(*pane, from, to);
        }
    }
    // With no pane of the live sweep the window is kept as asked, when it is one.
    if (!placed && !(std::isfinite(from) && std::isfinite(to) && from < to))
        return;
    m_dWindowFrom = from;
    m_dWindowTo = to;
}

void CRangeView::ShowFrequencyWindow(double from, double to, bool sweep)
{
    // A pane paused on the sweep keeps what it shows under its own axis: the sweep moves first, so that
    // the window placed next passes the pane by.
    const bool sweptFirst = sweep && PausedOnLiveSweep();
    if (sweptFirst)
        SweepRange(from, to);
    // Analysis markers hold the spectrum against the operator's zoom, not against a command's sweep:
    // end by end, the spectrum takes the window as a pane with no markers would.
    if (m_pSpec->IsXFixed() && ShowsLiveSweep(m_pSpec))
        SetXEnds(*m_pSpec, from, to);
    PlaceFrequencyWindow(nullptr, from, to);
    // A pane of the live sweep may have taken less than was asked; with none the window is swept.
    if (sweep && (!sweptFirst || AnyPaneOfLiveSweep()))
        SweepRange(m_dWindowFrom, m_dWindowTo);
    update();
}

IGraphic* CRangeView::SharedWindowPaneReached()
{
    const auto source =
        std::find_if(m_Shown.cbegin(), m_Shown.cend(),
                     [this](IGraphic* pane) { return ShowsLiveSweep(pane) && ReachesXChange(pane); });
    return source == m_Shown.cend() ? nullptr : *source;
}

bool CRangeView::RefusesSharedWindowChange()
{
    // The spectrum's painter refuses a window, not a single end: the waterfall or a hidden spectrum would
    // take the end, and the window would be relabelled over the sweep the markers hold.
    return m_pSpec->IsXFixed() && SharedWindowPaneReached() != nullptr;
}

bool CRangeView::IsXWindowHeld(IGraphic* pane)
{
    if (CViewBase::IsXWindowHeld(pane))
        return true;
    return (pane == m_pSpec || pane == m_pWaterfall) && ShowsLiveSweep(pane) && m_pSpec->IsXFixed();
}

void CRangeView::ShareShownWindow(bool follow)
{
    // Only a change that reached the live window moves it: one made on a pane holding data of another
    // span moves that pane alone.
    IGraphic* pane = SharedWindowPaneReached();
    if (pane == nullptr)
        return;
    PlaceFrequencyWindow(pane, pane->GetXFrom(), pane->GetXTo());
    // An input the synthesizer does not sweep has a window of its panes alone.
    if (!follow || !SweepsInputShown())
        return;
    const double from = m_dWindowFrom;
    const double to = m_dWindowTo;
    // Only an ordered window inside the channel is swept.
    if (pane->IsXFixed() || !(pane->GetXMin() <= from && from < to && to <= pane->GetXLimit()))
        return;
    SweepRange(from, to);
}

void CRangeView::RestoreLiveWindows(std::pair<double, double> window)
{
    const double min = g_DeviceThread.GetMinFreq(-1);
    const double max = g_DeviceThread.GetMaxFreq(-1);
    const double limit = g_DeviceThread.GetUpperLimit();
    for (IGraphic* pane : {static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pWaterfall)})
    {
        if (!ShowsLiveSweep(pane))
            continue;
        // A file or an image brought its own limits.
        if (pane->GetXMin() != min || pane->GetXMax() != max || pane->GetXLimit() != limit)
            pane->SetXLimits(min, max, limit);
        if (pane->GetXFrom() != window.first || pane->GetXTo() != window.second)
            SetXEnds(*pane, window.first, window.second);
    }
    update();
}

void CRangeView::CloseLoadedData()
{
    // Read before any pane is let go: a pane back on live data still has the span it held.
    const std::pair<double, double> window = GetFrequencyWindow();
    CViewBase::CloseLoadedData();
    RestoreLiveWindows(window);
}

void CRangeView::ResetWaterfallTime()
{
    const std::pair<double, double> window = GetFrequencyWindow();
    // The replay asked for takes the waterfall: live rows it was paused on go if the sweep they were
    // taken under went, and none is held under the replay.
    if (HoldsPausedSweep(m_pWaterfall))
        m_pWaterfall->Restart();
    m_bPausedRowsShown = false;
    CViewBase::ResetWaterfallTime();
    m_pWaterfall->ShowLiveData();
    RestoreLiveWindows(window);
}

void CRangeView::SweepRange(double from, double to)
{
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    if (adf == nullptr)
        return;
    // The pair is read whole: the device thread clamps it.
    double start = 0.0;
    double stop = 0.0;
    adf->GetScanRange(&start, &stop);
    // An empty or reversed range is refused and changes nothing.
    const bool changed = from < to && (from != start || to != stop);
    g_DeviceThread.SetScanRange(from, to);
    if (!changed)
        return;
    // With both panes paused on what they show, the window is the one swept.
    if (!AnyPaneOfLiveSweep())
    {
        m_dWindowFrom = from;
        m_dWindowTo = to;
    }
    // The waterfall's rows of the old range would be drawn under the new axis.
    RestartSweepWaterfall(from, to);
}

void CRangeView::SetXFrom(double value)
{
    if (RefusesSharedWindowChange())
        return;
    CViewBase::SetXFrom(value);
    ShareShownWindow(true);
}

void CRangeView::SetXTo(double value)
{
    if (RefusesSharedWindowChange())
        return;
    CViewBase::SetXTo(value);
    ShareShownWindow(m_bTuningEnabled);
}

void CRangeView::SetXWindow(double from, double to)
{
    if (RefusesSharedWindowChange())
        return;
    CViewBase::SetXWindow(from, to);
    ShareShownWindow(m_bTuningEnabled);
}

void CRangeView::ScrollX(double delta)
{
    if (RefusesSharedWindowChange())
        return;
    CViewBase::ScrollX(delta);
    ShareShownWindow(m_bTuningEnabled);
}

void CRangeView::ApplySpectrumXRange()
{
    const double min = g_DeviceThread.GetMinFreq(-1);
    const double max = g_DeviceThread.GetMaxFreq(-1);
    const double limit = g_DeviceThread.GetUpperLimit();
    const double from = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), 0.0, false, false);
    const double to = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), 0.0, false, false);
    // The synthesizer sweeps only the window, and takes it whether or not it sweeps now, so that a
    // sweep switched on again sweeps the window shown; another input's window is not the synthesizer's.
    const bool sweep = m_bTuningEnabled && SweepsInputShown();
    // A pane paused on the sweep keeps its span, as in ShowFrequencyWindow.
    const bool sweptFirst = sweep && PausedOnLiveSweep();
    if (sweptFirst)
        SweepRange(from, to);
    // A pane showing data of its own span keeps it until the operator leaves the data.
    for (IGraphic* pane : {static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pWaterfall)})
        if (ShowsLiveSweep(pane))
            pane->SetXLimits(min, max, limit);
    m_pMultiSpec->SetXLimits(min, max, limit);
    m_pMultiSpec->SetXWindow(from, to);
    PlaceFrequencyWindow(nullptr, from, to);
    if (!HoldsPausedSweep(m_pWaterfall))
        m_pWaterfall->ResetTimePosition();
    if (sweep && (!sweptFirst || AnyPaneOfLiveSweep()))
        SweepRange(m_dWindowFrom, m_dWindowTo);
    m_pMultiWaterfall->SetXLimits(min, max, limit);
    m_pMultiWaterfall->SetXWindow(from, to);
    m_pMultiWaterfall->ResetTimePosition();
}

void CRangeView::ApplySpectrumYRange()
{
    const double from = ReadAxisValue(kSpectrumGroup, QStringLiteral("StartYValue"), 0.0, false, false);
    const double to = ReadAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, false, false);
    for (IGraphic* pane : {static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pMultiSpec),
                           static_cast<IGraphic*>(m_pWaterfall), static_cast<IGraphic*>(m_pMultiWaterfall)})
    {
        pane->SetYLimits(-170.0, 30.0);
        pane->SetYWindow(from, to);
    }
    m_pWaterfall->ResetTimePosition();
    m_pMultiWaterfall->ResetTimePosition();
}

void CRangeView::ApplyOscXRange()
{
    m_pOsc->SetXRange(0.0, g_DeviceThread.GetBlockDuration(-1));
    m_pOsc->SetXWindow(ReadAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, false, false),
                       ReadAxisValue(kOscGroup, QStringLiteral("EndXValue"), 0.0, false, false));
}

void CRangeView::ApplyOscYRange()
{
    m_pOsc->SetYLimits(-5.0, 5.0);
    m_pOsc->SetYWindow(ReadAxisValue(kOscGroup, QStringLiteral("StartYValue"), 0.0, false, false),
                       ReadAxisValue(kOscGroup, QStringLiteral("EndYValue"), 0.0, false, false));
    for (int i = 0; i < 2; ++i)
        m_pOsc->MoveTrace(i, -m_pOsc->GetTraceOffset(i));
    m_pOsc->SetAutoScale(true, false);
}

void CRangeView::ResetSpectrumXRange()
{
    // The reset would store the whole range while the markers keep the sweep where they were found.
    if (m_pSpec->IsXFixed())
        return;
    WriteAxisValue(kSpectrumGroup, QStringLiteral("StartXValue"), g_DeviceThread.GetMinFreq(-1), false);
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndXValue"), g_DeviceThread.GetMaxFreq(-1), false);
    if (!m_Shown.isEmpty() && m_Shown.first() == m_pMultiSpec)
        m_pMultiSpec->ResetXWindows();
    ApplySpectrumXRange();
    // The reset went through the store: a window held for the input goes back there.
    if (m_HeldStoredWindow)
        HoldStoredWindow(m_HeldStoredWindow);
}

void CRangeView::ResetOscXRange()
{
    WriteAxisValue(kOscGroup, QStringLiteral("StartXValue"), 0.0, false);
    WriteAxisValue(kOscGroup, QStringLiteral("EndXValue"), g_DeviceThread.GetBlockDuration(-1), false);
    ApplyOscXRange();
}

void CRangeView::ResetSpectrumYRange()
{
    WriteAxisValue(kSpectrumGroup, QStringLiteral("EndYValue"), 0.0, false);
    ApplySpectrumYRange();
    FitLevelToNoise();
}

void CRangeView::ResetOscYRange()
{
    ApplyOscYRange();
}

void CRangeView::FitLevelToNoise()
{
    FitSpectrumLevelToNoise();
}

double CRangeView::IndexToX(int index)
{
    return g_DeviceThread.IndexToFreq(index);
}

int CRangeView::XToIndex(double x)
{
    // The panes' X is the device's frequency; the point conversion takes one as shown.
    return g_DeviceThread.FreqToIndex(g_DeviceThread.DeviceToShownFreq(x));
}

bool CRangeView::CanZoomWhilePaused()
{
    return false;
}

void CRangeView::OnCancelOp()
{
    const std::pair<double, double> window = GetFrequencyWindow();
    CancelDataOperations();
    RestoreLiveWindows(window);
}
