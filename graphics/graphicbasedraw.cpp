// CQGraphicBase: grid, axis labels, scroll strips, the frame layer cache, the data-operation
// arithmetic with its correction hand-over, and the payload vector helpers.
#include <QFontMetrics>
#include <QIODevice>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#include "devicethread.h"
#include "globals.h"
#include "graphicbase.h"
#include "icommonfft.h"
#include "utils.h"

namespace
{
// Grid and label spacing in pixels: a zoom changes the values per step, not the number of lines.
constexpr int kXSpacing = 75;
// Horizontal grid rows and Y labels are this many pixels apart; YStep turns it into a value step.
constexpr int kYSpacing = 35;

// Packs a pen's colour with alpha, width and style into text, so that DrawFrame's cache key
// changes whenever any of them changes.
QString PenKey(const QPen& pen)
{
    return QString("%1/%2/%3").arg(pen.color().rgba()).arg(pen.widthF()).arg(int(pen.style()));
}

QString BrushKey(const QBrush& brush)
{
    return QString("%1/%2").arg(brush.color().rgba()).arg(int(brush.style()));
}
}  // namespace

// X value covered by one pixel column of the column map's current rect and view window. The result
// is 0 when the rect has no width, which makes every xStep test fail so that nothing is drawn.
// Example: a view of 0..1000 on 500 columns gives 2 per pixel, so a grid cell of 75 pixels spans
// 150.
double CQGraphicBase::XPerPixel() const
{
    const int width = m_columnMap.rect.width();
    if (width <= 0)
        return 0.0;
    return (m_columnMap.viewTo - m_columnMap.viewFrom) / width;
}

// Value between two horizontal grid rows. Example: Y window 0..100 on a 350-pixel rect gives
// 100/350*35 = 10 per row.
double CQGraphicBase::YStep() const
{
    const int height = m_columnMap.rect.height();
    if (height <= 0)
        return 0.0;
    return (m_columnMap.yTo - m_columnMap.yFrom) / height * kYSpacing;
}

// Example: plot.left 10, window -50..100 with 0.5 per pixel and a negative X minimum gives x0 =
// trunc(50/0.5 + 9) = 109, the column of value 0. A window that does not cross zero keeps column
// 9.
double CQGraphicBase::BaseColumn(const QRect& plot, double from, double to) const
{
    double x0 = plot.left() - 1;
    const double perPixel = XPerPixel();
    if (m_xMin < 0.0 && from < 0.0 && to > 0.0 && perPixel > 0.0)
        x0 = std::trunc(std::fabs(from) / perPixel + x0);
    return x0;
}

// Draws vertical lines every 75 pixels to the right of the base column, and also to its left when
// the window reaches into the negatives. It then draws horizontal lines every 35 pixels upward
// from y0, and downward too when centred. A zero step returns early with the clip left on the
// plot.
void CQGraphicBase::DrawGrid(QPainter* painter, const QRect& plot, double from, double to, bool centred)
{
    // The base row is the plot's middle when centred, otherwise the row just under the plot.
    const int y0 = centred ? plot.center().y() : plot.bottom() + 1;
    const double x0 = BaseColumn(plot, from, to);
    painter->setClipRect(plot, Qt::ReplaceClip);
    const double xStep = XPerPixel() * kXSpacing;
    if (!(xStep > 0.0))
        return;
    painter->setPen(m_gridPen);
    // Every loop is also bounded by the pixel position: at a deep zoom the step can fall below the
    // resolution of the value, which would never reach the end.
    double x = std::trunc(x0 + kXSpacing);
    // Starting at max(from + xStep, xStep) makes the first line on the right of a zero-crossing
    // window the one for value xStep, since x0 is then the column of zero.
    for (double value = std::max(from + xStep, xStep); value <= to && x <= plot.right();
         value += xStep, x = std::trunc(x + kXSpacing))
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    // The do-while draws the base column line at least once, then steps left while the line's
    // value stays above from + xStep.
    if (from + xStep < 0.0)
    {
        double counter = 0.0;
        x = x0;
        do
        {
            painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            x -= kXSpacing;
            counter -= xStep;
        } while (counter > from + xStep && x >= plot.left());
    }

    const double yStep = YStep();
    if (!(yStep > 0.0))
        return;
    const double base = centred ? (m_yFrom + m_yTo) / 2.0 : m_yFrom;
    // Example: base 0, step 10 and top 100 give rows for k = 0..8, because 9*10 is not below 90;
    // the topmost step is left free.
    for (int k = 0; base + k * yStep < m_yTo - yStep && y0 - k * kYSpacing >= plot.top(); ++k)
    {
        const int y = y0 - k * kYSpacing;
        painter->setClipRect(plot, Qt::ReplaceClip);
        painter->setPen(m_gridPen);
        painter->drawLine(plot.left(), y, plot.right(), y);
    }
    if (centred)
    {
        int y = y0 + kYSpacing;
        // Downward rows below the centre stop one step above the Y start, mirroring the upward
        // loop.
        for (double value = base - yStep; value > m_yFrom + yStep && y <= plot.bottom();
             value -= yStep, y += kYSpacing)
        {
            painter->setClipRect(plot, Qt::ReplaceClip);
            painter->setPen(m_gridPen);
            painter->drawLine(plot.left(), y, plot.right(), y);
        }
    }
}

// Fills the band that starts on the plot's last row. In mode 0 it writes the window ends and the
// step values; any other mode marks the known ranges instead. The X axis line along y0 is drawn in
// every mode.
void CQGraphicBase::DrawXAxisLabels(QPainter* painter, int mode, const QRect& plot, double from, double to,
                                    bool centred, bool showUnit)
{
    if (!m_showXAxis)
        return;
    double scale = 1.0;
    // The unit depends on the larger absolute end of the window; scale then multiplies every label
    // value.
    const QString unit = GetXUnit(std::max(std::fabs(from), std::fabs(to)), scale);
    const QRect band(plot.left(), plot.bottom(), plot.width(), m_xAxisHeight);
    painter->setClipRect(band, Qt::ReplaceClip);
    painter->fillRect(band, m_xAxisBrush);
    painter->setPen(Qt::gray);
    int unitWidth = 0;
    if (showUnit)
    {
        unitWidth = painter->fontMetrics().horizontalAdvance(unit);
        const QRect unitCell(band.right() - unitWidth, band.top(), unitWidth, band.height());
        // The unit's width is reserved in the right cell whenever showUnit is set, but the text
        // itself is drawn only in mode 0.
        if (mode == 0)
            painter->drawText(unitCell, Qt::AlignRight, unit);
    }

    const int y0 = centred ? plot.center().y() : plot.bottom() + 1;
    const double x0 = BaseColumn(plot, from, to);
    painter->setClipRect(plot, Qt::ReplaceClip);
    painter->setPen(Qt::white);
    painter->drawLine(plot.left(), y0, plot.right(), y0);

    const double xStep = XPerPixel() * kXSpacing;
    if (!(xStep > 0.0))
        return;
    auto text = [&](double value) { return CUtils::FormatFixed(value * scale, m_xPrecision); };
    const int leftFlags = Qt::AlignLeft | Qt::AlignTop;
    const int rightFlags = Qt::AlignRight | Qt::AlignTop;
    const QString fromText = text(from);
    const QString toText = text(to);
    // Measured, not drawn: each cell shrinks to its text so that the overlap test is exact.
    const QRect leftCell = painter->boundingRect(QRect(band.left() + 1, band.top(), kXSpacing, band.height()),
                                                 leftFlags, fromText);
    const QRect rightCell =
        painter->boundingRect(QRect(int(std::trunc(band.right() - 2 - unitWidth - double(kXSpacing))),
                                    band.top(), kXSpacing, band.height()),
                              rightFlags, toText);

    painter->setClipRect(band, Qt::ReplaceClip);
    painter->setPen(m_xAxisPen);
    if (mode == 0)
    {
        painter->drawText(leftCell, leftFlags, fromText);
        // On a narrow plot the end label would overlap the start label, so only the start label is
        // drawn.
        if (!leftCell.intersects(rightCell))
            painter->drawText(rightCell, rightFlags, toText);

        double x = std::trunc(x0 + kXSpacing);
        // A step label is dropped once its 75-pixel cell would reach the right end label, so the
        // loop also ends at the band's right side.
        for (double value = std::max(from + xStep, xStep); value <= to; value += xStep)
        {
            if (x + kXSpacing > rightCell.left())
                break;
            painter->drawText(QRectF(x + 5, band.top(), kXSpacing, band.height()), leftFlags, text(value));
            x = std::trunc(x + kXSpacing);
        }
        if (from + xStep < 0.0)
        {
            x = x0;
            // Labels leftward from the base column begin at 0 and stop when the next value is no
            // longer above from + xStep, or once the cell is a full spacing past the band's left
            // edge.
            for (double value = 0.0; x > band.left() - kXSpacing; value -= xStep, x -= kXSpacing)
            {
                painter->drawText(QRectF(x + 5, band.top(), kXSpacing, band.height()), leftFlags,
                                  text(value));
                if (!(value - xStep > from + xStep))
                    break;
            }
        }
        return;
    }

    // The range spectrum lays the known ranges side by side in one 32768-point spectrum; each
    // range's first point gets a line across plot and band and the range's name.
    painter->setClipRect(plot, Qt::ReplaceClip);
    for (const KNOWN_RANGE_ITEM& range : m_knownRanges)
    {
        // Not laid out yet: it has no place in the spectrum shown.
        if (range.position < 0)
            continue;
        painter->setPen(m_xAxisPen);
        // Example: a plot 800 wide and position 16384 put the line at plot.left + 400.
        const int x = plot.left() + int(std::trunc(double(plot.width()) * range.position / 32768.0));
        painter->setClipRect(plot, Qt::ReplaceClip);
        painter->drawLine(x, plot.top(), x, plot.bottom());
        painter->setClipRect(band, Qt::ReplaceClip);
        painter->drawLine(x, band.top(), x, band.bottom());
        painter->drawText(QRect(x + 5, band.top(), 100, band.height()), leftFlags,
                          QString::fromStdString(range.name));
        painter->setClipRect(plot, Qt::ReplaceClip);
    }
}

// Fills the band left of the plot with the unit at its top and the window's top value below it,
// then writes step labels upward from y0. When centred it adds the bottom value and the labels
// below the middle. The vertical Y axis line goes through the base column of the stored X window.
void CQGraphicBase::DrawYAxisLabels(QPainter* painter, const QRect& plot, bool centred)
{
    if (!m_showYAxis)
        return;
    double scale = 1.0;
    const QString unit = GetYUnit(std::max(std::fabs(m_yTo), std::fabs(m_yFrom)), scale);
    const int y0 = centred ? plot.center().y() : plot.bottom() + 1;
    const double x0 = BaseColumn(plot, m_xFrom, m_xTo);
    const int fontHeight = painter->fontMetrics().height();
    const QRect band(plot.left() - m_yAxisWidth, plot.top(), m_yAxisWidth, plot.height());
    painter->setClipRect(band, Qt::ReplaceClip);
    painter->fillRect(band, m_yAxisBrush);
    painter->setPen(Qt::gray);
    painter->drawText(QRect(band.left(), band.top(), band.width(), fontHeight), Qt::AlignRight | Qt::AlignTop,
                      unit);

    painter->setClipRect(plot, Qt::ReplaceClip);
    painter->setPen(Qt::white);
    painter->drawLine(QPointF(x0, plot.top()), QPointF(x0, plot.bottom()));

    const double yStep = YStep();
    if (!(yStep > 0.0))
        return;
    auto text = [&](double value) { return CUtils::FormatFixed(value * scale, m_yPrecision); };
    painter->setClipRect(band, Qt::ReplaceClip);
    painter->setPen(m_yAxisPen);
    painter->drawText(QRect(band.left(), band.top() + fontHeight + 1, band.width(), kYSpacing),
                      Qt::AlignRight | Qt::AlignTop, text(m_yTo));
    const double base = centred ? (m_yFrom + m_yTo) / 2.0 : m_yFrom;
    // The 32-pixel cell runs from y0 - 30 to y0 + 1, so bottom-aligned text sits just above its
    // grid row.
    int row = y0 - 30;
    for (double value = base; value < m_yTo - yStep && row > band.top() - kYSpacing;
         value += yStep, row -= kYSpacing)
        painter->drawText(QRect(band.left(), row, band.width(), 32), Qt::AlignRight | Qt::AlignBottom,
                          text(value));
    if (centred)
    {
        painter->drawText(QRect(band.left(), band.bottom() - 36, band.width(), kYSpacing),
                          Qt::AlignRight | Qt::AlignBottom, text(m_yFrom));
        // The first downward label goes under the grid row at y0 + 35, in a top-aligned cell 5
        // pixels below that row.
        row = y0 + 40;
        for (double value = base - yStep; value > m_yFrom + yStep && row < band.bottom() + kYSpacing;
             value -= yStep, row += kYSpacing)
            painter->drawText(QRect(band.left(), row, band.width(), kYSpacing), Qt::AlignRight | Qt::AlignTop,
                              text(value));
    }
}

// Builds a text key from every value the grid and labels depend on. Whenever the key or the pane
// size differs, it redraws them into a transparent image the size of the pane, then copies the
// image in. Mode other than 0, or an empty pane, draws straight onto the painter.
void CQGraphicBase::DrawFrame(QPainter* painter, int mode, const QRect& plot, bool centred, bool showUnit)
{
    if (mode != 0 || m_rect.isEmpty())
    {
        DrawGrid(painter, plot, m_xFrom, m_xTo, centred);
        DrawXAxisLabels(painter, mode, plot, m_xFrom, m_xTo, centred, showUnit);
        DrawYAxisLabels(painter, plot, centred);
        painter->setClipRect(plot, Qt::ReplaceClip);
        return;
    }
    // Everything the layer's pixels depend on; the units are asked for because a painter may
    // switch them (index axis) without the frame knowing.
    double scale = 1.0;
    const QString xUnit = GetXUnit(std::max(std::fabs(m_xFrom), std::fabs(m_xTo)), scale);
    const QString yUnit = GetYUnit(std::max(std::fabs(m_yTo), std::fabs(m_yFrom)), scale);
    const QRect& mapRect = m_columnMap.rect;
    // Window values are written with 17 significant digits, so any change to a double changes the
    // key.
    const QStringList parts = {QString::number(mode),
                               QString::number(m_rect.x()),
                               QString::number(m_rect.y()),
                               QString::number(m_rect.width()),
                               QString::number(m_rect.height()),
                               QString::number(plot.x()),
                               QString::number(plot.y()),
                               QString::number(plot.width()),
                               QString::number(plot.height()),
                               QString::number(mapRect.width()),
                               QString::number(mapRect.height()),
                               QString::number(m_columnMap.viewFrom, 'g', 17),
                               QString::number(m_columnMap.viewTo, 'g', 17),
                               QString::number(m_columnMap.yFrom, 'g', 17),
                               QString::number(m_columnMap.yTo, 'g', 17),
                               QString::number(m_xFrom, 'g', 17),
                               QString::number(m_xTo, 'g', 17),
                               QString::number(m_xMin, 'g', 17),
                               QString::number(m_yFrom, 'g', 17),
                               QString::number(m_yTo, 'g', 17),
                               QString::number(m_xPrecision),
                               QString::number(m_yPrecision),
                               QString::number(m_showXAxis),
                               QString::number(m_showYAxis),
                               QString::number(m_xAxisHeight),
                               QString::number(m_yAxisWidth),
                               QString::number(centred),
                               QString::number(showUnit),
                               PenKey(m_gridPen),
                               PenKey(m_xAxisPen),
                               PenKey(m_yAxisPen),
                               BrushKey(m_xAxisBrush),
                               BrushKey(m_yAxisBrush),
                               painter->font().toString(),
                               xUnit,
                               yUnit};
    const QString key = parts.join('|');
    if (key != m_frameKey || m_frameLayer.size() != m_rect.size())
    {
        m_frameLayer = QImage(m_rect.size(), QImage::Format_ARGB32_Premultiplied);
        m_frameLayer.fill(Qt::transparent);
        QPainter layer(&m_frameLayer);
        layer.setFont(painter->font());
        // The layer's origin is the pane's top-left, so the translation lets the helpers keep
        // drawing in pane coordinates.
        layer.translate(-m_rect.topLeft());
        DrawGrid(&layer, plot, m_xFrom, m_xTo, centred);
        DrawXAxisLabels(&layer, mode, plot, m_xFrom, m_xTo, centred, showUnit);
        DrawYAxisLabels(&layer, plot, centred);
        layer.end();
        m_frameKey = key;
    }
    painter->setClipRect(m_rect, Qt::ReplaceClip);
    painter->drawImage(m_rect.topLeft(), m_frameLayer);
    painter->setClipRect(plot, Qt::ReplaceClip);
}

// A key that has been built is never empty, so clearing it makes the next mode-0 DrawFrame redraw
// the layer.
void CQGraphicBase::InvalidateFrame()
{
    m_frameKey.clear();
}

// Measures the thumb against the X limit, not the maximum, so the strip spans the part of the
// range that can be reached.
void CQGraphicBase::DrawXScrollBar(QPainter* painter)
{
    DrawXScrollBar(painter, GetPlotRect(), m_xMin, m_xFrom, m_xTo, m_xLimit);
}

// Outlines a strip m_margin tall under the X band, then fills a thumb in proportion to the window.
// Example: range 0..1000, window 250..500, plot width 400 at left 10 give a width of 100 and a
// left edge of 10 + 100 + 2 = 112. The thumb is at least 10 wide and is cut 1 pixel short of the
// plot's right edge.
void CQGraphicBase::DrawXScrollBar(QPainter* painter, QRect plot, double min, double from, double to,
                                   double max)
{
    if (!m_showXScrollBar || !m_showXAxis)
        return;
    const QRect strip(plot.left(), plot.bottom() + m_xAxisHeight, plot.width(), m_margin);
    // Widening the clip by one pixel keeps the outline's right and bottom edges visible.
    painter->setClipRect(strip.adjusted(0, 0, 1, 1), Qt::ReplaceClip);
    painter->setPen(Qt::white);
    painter->setBrush(Qt::transparent);
    painter->drawRect(strip);
    if (!(max > min) || !std::isfinite(from) || !std::isfinite(to))
        return;
    const double w = plot.width();
    double width = (to - from) * w / (max - min);
    if (width < 0.0)
        width = 1.0;
    double left = plot.left() + (from - min) * w / (max - min) + 2.0;
    // A window wider than the range fills the strip, inset by 2 pixels on each side.
    if (width > w)
    {
        width = w - 4.0;
        left = plot.left() + 2;
    }
    width = std::max(width, 10.0);
    if (left + width > plot.right())
        width = plot.right() - left - 1.0;
    painter->fillRect(QRectF(left, strip.top() + 2, width, strip.height() - 3), Qt::white);
}

void CQGraphicBase::DrawYScrollBar(QPainter* painter)
{
    DrawYScrollBar(painter, m_yMin, m_yFrom, m_yTo, m_yMax);
}

// Outlines a strip m_margin wide on the plot's right, then fills a thumb whose height is the
// window's share of the range and whose bottom tracks the window start. Example: range 0..100,
// window 20..60 and plot height 203 give h = 200, a height of 80, and a bottom 40 above the
// strip's bottom. A zero range gives a thumb of full height.
void CQGraphicBase::DrawYScrollBar(QPainter* painter, double min, double from, double to, double max)
{
    if (!m_showYAxis)
        return;
    const QRect plot = GetPlotRect();
    const QRect strip(plot.right(), plot.top(), m_margin, plot.height());
    painter->setClipRect(strip.adjusted(0, 0, 1, 1), Qt::ReplaceClip);
    painter->setPen(Qt::white);
    painter->setBrush(Qt::transparent);
    painter->drawRect(strip);
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(from) || !std::isfinite(to))
        return;
    const double h = plot.height() - 3;
    double height = h;
    double bottom = strip.bottom();
    if (max - min != 0.0)
    {
        height = (to - from) * h / (max - min);
        if (height < 0.0)
            height = h;
        bottom = strip.bottom() - (from - min) * h / (max - min);
    }
    height = std::max(height, 10.0);
    painter->fillRect(QRectF(strip.left() + 2, bottom - height, strip.width() - 3, height), Qt::white);
}

// Operation 1 empties live, and live rows whose size differs from held stay as they are. Operation
// 3 turns each point into held - live + the Y start. Operation 4 turns it into live - held + the Y
// start, and with a target it also builds a correction row. With a target, each call whose sizes
// match queues a shift (1 for operation 4, 0 otherwise) with that row and tries to write it at
// once.
void CQGraphicBase::ApplyDataOperation(std::vector<double>& live, const std::vector<double>& held)
{
    if (m_dataOperation == 1)
    {
        live.clear();
        return;
    }
    // The correction is switched off only while its shift is still on, so repeated mismatched rows
    // do not queue it again.
    if (live.size() != held.size())
    {
        // No difference can be made of a live row that is not the held data's (one left out while it
        // is of another span): the range transform goes on with its own rows until one can.
        if (m_dataOperation == 4 && m_pendingShift != 0.0)
            SwitchCorrectionOff();
        return;
    }
    std::vector<double> correction;
    // The row is only sized for operation 4 with a target; any other case queues an empty row, and
    // only the shift is written.
    if (m_dataOperation == 4 && m_pCorrectionTarget)
        correction.resize(held.size());
    for (size_t i = 0; i < held.size(); ++i)
    {
        if (m_dataOperation == 3)
        {
            // Example: held 7, live 5, Y start 10 gives 12.
            live[i] = held[i] - live[i] + m_yFrom;
        }
        else if (m_dataOperation == 4)
        {
            const double d = live[i] - held[i];
            live[i] = d + m_yFrom;
            // Deliberate: a rise is stored offset by the Y start, a fall as the Y start itself;
            // the range calculator expects the row in this form.
            double c = d < 0.0 ? m_yFrom : d;
            if (c > 0.0)
                c += m_yFrom;
            if (!correction.empty())
                correction[i] = c;
        }
    }
    if (!m_pCorrectionTarget)
        return;
    // The newest row replaces one still waiting for the lock.
    m_pendingShift = m_dataOperation == 4 ? 1.0 : 0.0;
    m_pendingCorrection = std::move(correction);
    m_correctionPending = true;
    FlushCorrection();
}

// Drops any pending row, so that a row built for the previous target is never written to the new
// one.
void CQGraphicBase::SetCorrectionTarget(ICommonFft* fft)
{
    m_pCorrectionTarget = fft;
    m_correctionPending = false;
    m_pendingCorrection.clear();
}

// Queues a zero shift with no row and tries to write it now; a busy lock leaves it for the next
// FlushCorrection.
void CQGraphicBase::SwitchCorrectionOff()
{
    if (!m_pCorrectionTarget)
        return;
    m_pendingShift = 0.0;
    m_pendingCorrection.clear();
    m_correctionPending = true;
    FlushCorrection();
}

// Writes the shift with index -1, then one call per point with its index. When the lock is busy
// the pending state is kept, so a later call retries.
void CQGraphicBase::FlushCorrection()
{
    if (!m_correctionPending || !m_pCorrectionTarget)
        return;
    // The device thread reads the row while it holds the data mutex; never wait for it here.
    if (!g_DataMutex.tryLock())
        return;
    m_pCorrectionTarget->SetCorrection(m_pendingShift, -1);
    for (size_t i = 0; i < m_pendingCorrection.size(); ++i)
        m_pCorrectionTarget->SetCorrection(m_pendingCorrection[i], static_cast<int>(i));
    g_DataMutex.unlock();
    m_correctionPending = false;
    m_pendingCorrection.clear();
}

// Compares only name and position, in order. An unchanged list keeps the cached frame; any
// difference replaces the list and forces a redraw.
void CQGraphicBase::SetKnownRanges(const std::vector<KNOWN_RANGE_ITEM>& ranges)
{
    const auto same = [](const KNOWN_RANGE_ITEM& a, const KNOWN_RANGE_ITEM& b)
    { return a.name == b.name && a.position == b.position; };
    if (std::equal(ranges.begin(), ranges.end(), m_knownRanges.begin(), m_knownRanges.end(), same))
        return;
    m_knownRanges = ranges;
    InvalidateFrame();
}

// Writes the count as qint32, followed by each value in order.
void WriteDoubleVector(QDataStream& stream, const std::vector<double>& data)
{
    stream << static_cast<qint32>(data.size());
    for (double v : data)
        stream << v;
}

// Reads into a separate vector, so data is replaced only after every value has been read.
void ReadDoubleVector(QDataStream& stream, std::vector<double>& data)
{
    qint32 count = 0;
    stream >> count;
    // A failed count read, a zero or a negative count returns here; a count of 0 does not empty
    // data.
    if (stream.status() != QDataStream::Ok || count < 1)
        return;
    // A damaged file can claim billions of points: never allocate more than the stream can hold.
    const QIODevice* device = stream.device();
    constexpr qint32 kMaxSequentialCount = 1 << 24;
    // Example: a random-access device with 80 bytes left accepts a count of 10 (80 bytes) and
    // refuses 11 (88 bytes). A sequential device, or no device at all, is capped at 1 << 24
    // values.
    const bool tooMany = device && !device->isSequential() ? qint64(count) * 8 > device->bytesAvailable()
                                                           : count > kMaxSequentialCount;
    if (tooMany)
    {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    std::vector<double> values(static_cast<size_t>(count));
    for (double& v : values)
        stream >> v;
    // A short read sets a failing status here; it is turned into ReadCorruptData, and data stays
    // unchanged.
    if (stream.status() != QDataStream::Ok)
    {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    data = std::move(values);
}
