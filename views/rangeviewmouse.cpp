// The range view's gates in front of the view base's mouse handling and its click-to-tune.

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>

#include <exception>

#include "devicethread.h"
#include "globals.h"
#include "igraphic.h"
#include "multiplerangesspectrumgraphic.h"
#include "prompt.h"
#include "rangeview.h"
#include "spectrumgraphic.h"

namespace
{
// The converter band shifts every shown frequency; the view then takes no zoom or drag.
bool FrequenciesShifted()
{
    return g_FreqOffset.load() > 0.0;
}
}  // namespace

void CRangeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_Shown.isEmpty())
        return;
    CViewBase::mouseReleaseEvent(event);
    // Only a click tunes: a press and release at different points was a drag.
    if (!m_bTuningEnabled || event->button() != Qt::LeftButton || event->pos() != m_PressPoint)
        return;
    TuneToPixel(event->pos());
}

void CRangeView::TuneToPixel(QPoint point)
{
    try
    {
        IGraphic* pane = GetGraphicAtPoint(point);
        // The ranges of "MultiSpec" lie side by side, so its pixels map to no single window.
        if (pane == nullptr || dynamic_cast<CQMultipleRangesSpectrumGraphic*>(pane) != nullptr ||
            dynamic_cast<CQSpectrumGraphic*>(pane) == nullptr)
            return;
        const QRect plot = pane->GetPlotRect();
        const double shownMHz = FreqAtPixel(pane, plot, point.x() - plot.left());
        // A click beside the plot (the level axis' band, double-clicked for the level window) names no
        // point of the data: it is converted all the same and the receiver stops at the input's edge.
        if (point.x() < plot.left() || point.x() > plot.right())
        {
            emit changeDdcFreq(g_DeviceThread.ShownToDeviceFreq(shownMHz));
            return;
        }
        TuneToShownFreq(shownMHz);
    }
    catch (const std::exception&)
    {
        // A retune the device refused; the view stays as it was.
    }
}

void CRangeView::TuneToShownFreq(double shownMHz)
{
    // The axis reads above the converter band in force; the receiver is tuned below it. Data shown
    // under another band (loaded, or paused on a sweep since replaced) may name a frequency outside the
    // input's range, which the device would stop at the input's edge, somewhere the operator did not
    // click. Inside the range the device keeps the tune half a band within the edges, as for any click.
    const double deviceMHz = g_DeviceThread.ShownToDeviceFreq(shownMHz);
    if (!(deviceMHz >= g_DeviceThread.GetMinFreq(-1) && deviceMHz <= g_DeviceThread.GetUpperLimit()))
    {
        Prompt().Warning(this, QApplication::applicationName(),
                         tr("%1 MHz lies outside the receiver's range.").arg(shownMHz, 0, 'f', 2),
                         QMessageBox::Ok);
        return;
    }
    emit changeDdcFreq(deviceMHz);
}

void CRangeView::mouseMoveEvent(QMouseEvent* event)
{
    if (IsNoScreen())
    {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (FrequenciesShifted())
        return;
    if (!m_Shown.isEmpty())
    {
        // The per-range zoom and readouts act on the range under the pointer.
        if (auto* multi = dynamic_cast<CQMultipleRangesSpectrumGraphic*>(m_Shown.first()))
            multi->SetHoverPoint(event->pos());
    }
    CViewBase::mouseMoveEvent(event);
}

void CRangeView::wheelEvent(QWheelEvent* event)
{
    if (FrequenciesShifted())
        return;
    CViewBase::wheelEvent(event);
}
