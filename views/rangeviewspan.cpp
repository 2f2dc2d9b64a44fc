// The range view's panes paused on what they show, and the readings of the spectrum shown: a pane that
// stopped taking data keeps the table its points were taken with, and once a command has replaced that
// sweep it holds its span as loaded data do, so that its axis, readout, click and exports go on naming
// the frequencies it was taken at.

#include <QByteArray>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysisspectrumgraphic.h"
#include "devicethread.h"
#include "globals.h"
#include "rangeview.h"
#include "waterfallgraphic.h"

void CRangeView::SetPauseState(int state)
{
    // The pane shown keeps the table of the points it stops on: the device thread's is replaced with the
    // sweep.
    if (state == 1)
    {
        for (IGraphic* pane : {static_cast<IGraphic*>(m_pSpec), static_cast<IGraphic*>(m_pWaterfall)})
            if (m_Shown.contains(pane) && pane->GetPauseState() != 1)
                KeepPointTable(pane);
        // A replay shown keeps no live rows: they are not the ones on screen.
        if (m_Shown.contains(m_pWaterfall) && m_pWaterfall->GetPauseState() != 1)
            m_bPausedRowsShown = !m_pWaterfall->IsShowingLoadedData();
    }
    // Read while a pane that holds a span of its own still has it: the window swept.
    const std::pair<double, double> window = GetFrequencyWindow();
    const bool specHeld = HoldsPausedSweep(m_pSpec);
    const bool rowsHeld = HoldsPausedSweep(m_pWaterfall);
    // A command has replaced the trace's sweep already and the axis shows the new window: paused now,
    // the trace holds the span its own sweep spread it over, as if the pause had come before the command.
    const bool placedOverNewWindow = ShowsTraceOfReplacedSweep();
    CViewBase::SetPauseState(state);
    if (placedOverNewWindow && !specHeld && HoldsPausedSweep(m_pSpec))
    {
        SetXEnds(*m_pSpec, m_TraceSweep.FromMHz(), m_TraceSweep.ToMHz());
        update();
    }
    const bool specLeft = specHeld && m_pSpec->GetPauseState() != 1;
    const bool rowsLeft = rowsHeld && m_pWaterfall->GetPauseState() != 1;
    // Rows held over another mark of the same layout (GSM's Start and Stop, "Only DDC" on and off) go on
    // under the same axis: the paused seconds are filled as after any pause, and the buffer file goes on.
    const bool rowsOfLeftLayout = rowsLeft && m_bRowsOfLeftLayout;
    if (m_pWaterfall->GetPauseState() != 1)
    {
        m_bPausedRowsShown = false;
        m_bRowsOfLeftLayout = false;
    }
    // Running again on another sweep: its trace would be drawn under the new axis until the next one
    // comes, and the rows of a layout left meanwhile have no place under it.
    if (specLeft)
        m_pSpec->ClearData(1);
    if (rowsOfLeftLayout)
        m_pWaterfall->Restart();
    if (specLeft || rowsLeft)
        RestoreLiveWindows(window);
    // The panes that held another sweep's labels take the live ones again.
    if (specLeft)
        m_pSpec->SetKnownRanges(m_LiveKnownRanges);
    if (rowsLeft)
        m_pWaterfall->SetKnownRanges(m_LiveKnownRanges);
}

int CRangeView::PanePaintMode(IGraphic* pane)
{
    // A pane holding a sweep since replaced is labelled as its own data were: with the known ranges'
    // names or with frequencies, whatever the live sweep is laid out by now.
    if (pane == m_pSpec && HoldsPausedSweep(pane))
        return m_nSpecPaintMode;
    if (pane == m_pWaterfall && HoldsPausedSweep(pane))
        return m_nRowsPaintMode;
    return CViewBase::PanePaintMode(pane);
}

bool CRangeView::HoldsOwnSpan(IGraphic* pane)
{
    return CViewBase::HoldsOwnSpan(pane) || HoldsPausedSweep(pane);
}

bool CRangeView::HoldsPausedSweep(IGraphic* pane)
{
    if (pane == nullptr || pane->GetPauseState() != 1)
        return false;
    const SWEEP_MARK inForce = g_DeviceThread.SweepMarkInForce();
    if (pane == m_pSpec)
        return m_bTraceMark && m_TraceMark != inForce;
    if (pane == m_pWaterfall)
        return KeepsPausedRows() && m_bRowsMark && m_RowsMark != inForce;
    return false;
}

bool CRangeView::KeepsPausedRows()
{
    return m_pWaterfall->GetPauseState() == 1 && m_bPausedRowsShown;
}

std::optional<double> CRangeView::PausedDataOffset(IGraphic* pane)
{
    if (pane == m_pSpec && m_bImagingTraceSpan)
        return m_TraceMark.offsetMHz;
    // Loaded and held data keep the offset their own source gives (a file's stored one, else the one
    // in force): none of a paused sweep's.
    if (CViewBase::HoldsOwnSpan(pane) || !HoldsPausedSweep(pane))
        return std::nullopt;
    return (pane == m_pSpec ? m_TraceMark : m_RowsMark).offsetMHz;
}

QByteArray CRangeView::ArchiveImageContent(const QString& tag, IGraphic* pane)
{
    if (pane != m_pSpec || !ShowsTraceOfReplacedSweep())
        return CViewBase::ArchiveImageContent(tag, pane);
    // For as long as the image is taken, the pane lies over the trace's own span and is labelled with the
    // trace's converter offset; then it shows the window again.
    struct SpanForImage
    {
        explicit SpanForImage(CRangeView& owner)
            : view(owner), from(owner.m_pSpec->GetXFrom()), to(owner.m_pSpec->GetXTo())
        {
            view.m_bImagingTraceSpan = true;
            SetXEnds(*view.m_pSpec, view.m_TraceSweep.FromMHz(), view.m_TraceSweep.ToMHz());
        }
        ~SpanForImage()
        {
            SetXEnds(*view.m_pSpec, from, to);
            view.m_bImagingTraceSpan = false;
        }
        SpanForImage(const SpanForImage&) = delete;
        SpanForImage& operator=(const SpanForImage&) = delete;

        CRangeView& view;
        double from;
        double to;
    } span(*this);
    return CViewBase::ArchiveImageContent(tag, pane);
}

const std::vector<double>* CRangeView::PointTable(IGraphic* pane)
{
    if (HoldsPausedSweep(pane))
        return pane == m_pSpec ? &m_SpecPointTable : &m_WaterfallPointTable;
    if (pane == m_pSpec && ShowsLiveSweep(pane) && m_bTraceMark)
    {
        // The trace of a replaced sweep lies at its own frequencies under the window's linear axis; the
        // readouts read that axis, as the columns they name were drawn.
        if (ShowsTraceOfReplacedSweep())
            return nullptr;
        return &m_TraceSweep.Table();
    }
    return CViewBase::PointTable(pane);
}

bool CRangeView::ShowsTraceOfReplacedSweep()
{
    // Only a trace laid out over the sweep's points moves with the axis; one over the channel's span is
    // drawn at its own frequencies anyway.
    return m_bTraceMark && m_pSpec->m_indexAxis && m_TraceSweep.HasRange() && ShowsLiveSweep(m_pSpec) &&
           m_TraceMark != g_DeviceThread.SweepMarkInForce();
}

const std::vector<double>* CRangeView::ReplacedTracePlacement()
{
    if (!ShowsTraceOfReplacedSweep())
        return nullptr;
    const std::vector<double>* trace = m_pSpec->GetData(1);
    const size_t count = trace != nullptr ? trace->size() : 0;
    // The pane's X is the device's frequency under the offset its axis adds; the trace was taken under
    // its own offset.
    const double shift = m_TraceMark.offsetMHz - m_pSpec->AxisOffsetMHz();
    if (!m_bPlacedCurrent || m_nPlacedCount != count || !(m_dPlacedShift == shift))
    {
        m_PlacedX = m_TraceSweep.PointFrequencies(static_cast<int>(count));
        for (double& x : m_PlacedX)
            x += shift;
        m_bPlacedCurrent = true;
        m_nPlacedCount = count;
        m_dPlacedShift = shift;
    }
    return &m_PlacedX;
}

void CRangeView::KeepPointTable(IGraphic* pane)
{
    // The table that came with the trace: the device thread's may already be that of a sweep a command
    // put in its place. Rows handed in with that trace are of its sweep too.
    const bool ofTrace = m_bTraceMark && (pane == m_pSpec || (m_bRowsMark && m_RowsMark == m_TraceMark));
    std::vector<double>& kept = pane == m_pSpec ? m_SpecPointTable : m_WaterfallPointTable;
    kept = ofTrace ? m_TraceSweep.Table() : g_DeviceThread.m_FreqTable;
}

bool CRangeView::PausedOnLiveSweep()
{
    return (m_pSpec->GetPauseState() == 1 && ShowsLiveSweep(m_pSpec)) ||
           (KeepsPausedRows() && ShowsLiveSweep(m_pWaterfall));
}

bool CRangeView::AnyPaneOfLiveSweep()
{
    return ShowsLiveSweep(m_pSpec) || ShowsLiveSweep(m_pWaterfall);
}

int CRangeView::PointAtPixel(IGraphic* pane, QRect plot, int px, int count)
{
    if (!IsSweepSpectrum(pane) || count <= 0 || plot.width() <= 0)
        return CViewBase::PointAtPixel(pane, plot, px, count);
    // Where a table describes the points, they are spread over the plot as the readout reads them.
    const std::vector<double>* table = PointTable(pane);
    if (table != nullptr && table->size() == static_cast<size_t>(count))
        return static_cast<int>(std::trunc(static_cast<double>(px) * count / plot.width()));
    if (!HoldsOwnSpan(pane))
        return CViewBase::PointAtPixel(pane, plot, px, count);
    // Data of a span of their own lie over the window on the index axis, over the data span otherwise,
    // as the text export names them.
    auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(pane);
    const bool indexAxis = spectrum != nullptr && spectrum->m_indexAxis;
    const double from = indexAxis ? pane->GetXFrom() : pane->GetXMin();
    const double to = indexAxis ? pane->GetXTo() : pane->GetXMax();
    if (!(to > from))
        return CViewBase::PointAtPixel(pane, plot, px, count);
    const double x = pane->GetXFrom() + px * pane->GetXPerPixel();
    const double index = std::floor((x - from) * count / (to - from));
    return static_cast<int>(std::clamp(index, -1.0, static_cast<double>(count)));
}

double CRangeView::MeasuredFrequency(int index, int count)
{
    return ExportFrequency(m_pSpec, index, count);
}

void CRangeView::UpdateMeasurements(const std::vector<double>& i, const std::vector<double>& q,
                                    const std::vector<double>& /*spectrum*/)
{
    CViewBase::UpdateMeasurements(i, q, m_pSpec->ShownSpectrum());
}
