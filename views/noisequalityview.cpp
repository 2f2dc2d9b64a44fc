/*
 * Shows a list of values as one yellow trace in a single oscillogram pane with both axis bands
 * hidden. SetData replaces the trace and spans X over the value indexes, so X and index are the
 * same number. Of the axis hooks, only the Y one does anything: it turns autoscaling on.
 */
#include "noisequalityview.h"

#include <QMouseEvent>
#include <QPen>

#include "devicethread.h"
#include "globals.h"
#include "oscillogramgraphic.h"

CNoiseQualityView::CNoiseQualityView(QWidget* parent) : CViewBase(parent), m_pOsc(new CQOscillogramGraphic)
{
    m_pOsc->SetXAxisBand(15, 3);
    m_pOsc->SetYAxisBand(30, 3);
    m_pOsc->SetXAxisColors(QBrush(m_AxisBandColor), QPen(Qt::white));
    m_pOsc->SetYAxisColors(QBrush(m_AxisBandColor), QPen(Qt::white));
    m_pOsc->ShowXAxis(false);
    m_pOsc->ShowYAxis(false);
    m_pOsc->SetPen(0, QPen(Qt::yellow));
    AddGraphic(QStringLiteral("Osc"), m_pOsc);
    ShowPane(QStringLiteral("Osc"));
    ApplyAxisSettings();
}

// Both lists are emptied before the pane is deleted, so neither keeps a pointer to it.
CNoiseQualityView::~CNoiseQualityView()
{
    m_Shown.clear();
    m_Graphics.clear();
    delete m_pOsc;
}

void CNoiseQualityView::SetData(const std::vector<double>& values)
{
    // An empty histogram has no bins to lay out: the trace goes, the X range stays.
    if (values.empty())
    {
        m_pOsc->ClearData(0);
        return;
    }
    m_pOsc->SetData(0, values);
    // X runs from the first to the last index: 64 values give 0 to 63. The empty check above keeps
    // size() - 1 from wrapping around.
    m_pOsc->SetXRange(0.0, static_cast<double>(values.size() - 1));
}

void CNoiseQualityView::ApplySpectrumXRange()
{
}

void CNoiseQualityView::ApplySpectrumYRange()
{
}

void CNoiseQualityView::ApplyOscXRange()
{
}

void CNoiseQualityView::ApplyOscYRange()
{
    // Reset and apply both end here, so Y always follows the data.
    m_pOsc->SetAutoScale(true, false);
}

void CNoiseQualityView::ResetSpectrumXRange()
{
    ApplySpectrumXRange();
}

void CNoiseQualityView::ResetOscXRange()
{
    ApplyOscXRange();
}

void CNoiseQualityView::ResetSpectrumYRange()
{
    ApplySpectrumYRange();
}

void CNoiseQualityView::ResetOscYRange()
{
    ApplyOscYRange();
}

void CNoiseQualityView::FitLevelToNoise()
{
}

double CNoiseQualityView::IndexToX(int index)
{
    // X is the bin index itself, matching the range SetData sets.
    return index;
}

int CNoiseQualityView::XToIndex(double x)
{
    return g_DeviceThread.FreqToIndex(g_DeviceThread.DeviceToShownFreq(x));
}

bool CNoiseQualityView::CanZoomWhilePaused()
{
    return true;
}

void CNoiseQualityView::OnCancelOp()
{
    // This view never shows loaded data, so there is no live display to return to.
}

void CNoiseQualityView::mouseMoveEvent(QMouseEvent* event)
{
    // Accepting the move keeps Qt from passing it on to the parent widget.
    event->accept();
}
