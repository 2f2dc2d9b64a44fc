// The range view's own marks over its panes: where the band receiver is tuned and how wide its band
// is, on every shown spectrum pane (per range in the multi-range spectrum), and the "Full" label in
// the axis corner that tells this view from the band views.

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "multiplerangesspectrumgraphic.h"
#include "rangeview.h"
#include "spectrumgraphic.h"

namespace
{
// A pixel position as an int; false for what is not a number or lies far outside any screen, so
// that an odd axis (zero width per pixel) draws nothing instead of overflowing.
bool ToPixel(double value, int& pixel)
{
    constexpr double kLimit = 1.0e7;
    if (!std::isfinite(value) || value < -kLimit || value > kLimit)
        return false;
    pixel = static_cast<int>(value);  // truncation toward zero
    return true;
}
}  // namespace

void CRangeView::paintEvent(QPaintEvent* event)
{
    CViewBase::paintEvent(event);
    try
    {
        QPainter painter(this);
        if (!IsNoScreen() && m_bTuningEnabled && g_DeviceThread.m_pControlBits != nullptr)
        {
            double tune = 0.0;
            double band = 0.0;
            try
            {
                tune = g_DeviceThread.m_pControlBits->GetTuneFreq() / 1000000.0;
                band = g_DeviceThread.m_pControlBits->GetSampleRate(-1) / 1000000.0;
            }
            catch (const std::exception&)
            {
                // No band entry to take the rate from: no lines this time.
                tune = 0.0;
            }
            if (tune > 0.0 && band > 0.0)
            {
                const QVector<IGraphic*> shown = m_Shown;
                for (IGraphic* pane : shown)
                {
                    if (auto* multi = dynamic_cast<CQMultipleRangesSpectrumGraphic*>(pane))
                    {
                        for (int i = 0; i < multi->GetRangeCount(); ++i)
                        {
                            const GraphicRange& range = multi->GetRange(i);
                            if (!(range.windowFrom <= tune && tune <= range.windowTo) ||
                                range.rect.width() <= 0)
                                continue;
                            // Each range has its own scale; the pane's own one is that of whichever
                            // range it mapped last.
                            const double u = (range.windowTo - range.windowFrom) / range.rect.width();
                            painter.setClipRect(range.rect);
                            DrawTuningLine(&painter, range.rect, tune, u, range.windowFrom,
                                           multi->m_pixelsPerPoint);
                            DrawBandwidthLines(&painter, range.rect, tune, band, u, range.windowFrom);
                        }
                    }
                    else if (auto* spectrum = dynamic_cast<CQSpectrumGraphic*>(pane))
                    {
                        const QRect plot = spectrum->GetPlotRect();
                        painter.setClipRect(plot);
                        DrawSpectrumTuneLines(&painter, spectrum, plot, tune, band);
                    }
                }
            }
        }
        painter.setClipping(false);
        DrawOverloadWarning(&painter);
        if (!m_Shown.isEmpty())
            DrawCornerMark(&painter, m_Shown.last(), tr("Full"));
    }
    catch (const std::exception&)
    {
        // Nothing may leave a paint event; the panes are drawn already.
    }
}

void CRangeView::DrawSpectrumTuneLines(QPainter* painter, CQSpectrumGraphic* spectrum, const QRect& plot,
                                       double tuneMHz, double bandMHz)
{
    // Each line stands at the column whose readout reads its frequency, as shown above the converter
    // band: in known-range mode that is through the sweep's table, and none is drawn where the
    // frequency lies in no range the pane shows (a paused pane's span among them).
    const double offset = spectrum->AxisOffsetMHz();
    if (const std::optional<int> x = PixelAtFreq(spectrum, plot, tuneMHz + offset))
        DrawTuningLineAt(painter, plot, plot.left() + *x, spectrum->m_pixelsPerPoint);
    for (const double edgeMHz : {tuneMHz - bandMHz * 0.5, tuneMHz + bandMHz * 0.5})
        if (const std::optional<int> x = PixelAtFreq(spectrum, plot, edgeMHz + offset))
            DrawBandwidthLineAt(painter, plot, plot.left() + *x);
}

void CRangeView::DrawTuningLine(QPainter* painter, const QRect& r, double f, double u, double x0, int width)
{
    int x = 0;
    if (!ToPixel(r.left() + (f - x0) / u, x))
        return;
    DrawTuningLineAt(painter, r, x, width);
}

void CRangeView::DrawTuningLineAt(QPainter* painter, const QRect& r, int x, int width)
{
    QPen pen(m_TuningLineColor);
    pen.setCosmetic(true);
    painter->setPen(pen);
    // Columns past the plot are clipped anyway; the cap keeps a huge width from looping for long.
    const int n = std::min(width == 0 ? 1 : width, r.width() + 1);
    for (int i = 0; i < n; ++i)
        painter->drawLine(x + i, r.top(), x + i, r.bottom());
}

void CRangeView::DrawBandwidthLines(QPainter* painter, const QRect& r, double f, double band, double u,
                                    double x0)
{
    int w = 0;
    int x = 0;
    if (!ToPixel(band / u, w) || !ToPixel(r.left() + (f - x0) / u, x))
        return;
    const int h = w / 2;
    DrawBandwidthLineAt(painter, r, x - h);
    DrawBandwidthLineAt(painter, r, x + h);
}

void CRangeView::DrawBandwidthLineAt(QPainter* painter, const QRect& r, int x)
{
    painter->setPen(
        QPen(QBrush(m_BandwidthColor, Qt::SolidPattern), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(x, r.top(), x, r.bottom());
}
