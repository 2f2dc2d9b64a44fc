// Painting of a signal view: the panes draw themselves, and the view draws the instrument overlays
// on top of them - the trigger line, the delta cursor, the highlight of the axis cell a drag would
// act on, the position lines with the readout box at the pointer, the information box at the plot's
// top right and the blinking caption. Or, on the wired channels without a probe, only a message.

#include <QCursor>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "devicethread.h"
#include "globals.h"
#include "igraphic.h"
#include "ikelthar.h"
#include "multirangesgraphicbase.h"
#include "oscillogramgraphic.h"
#include "spectrumgraphic.h"
#include "utils.h"
#include "vectorgraphic.h"
#include "viewbase.h"
#include "waterfallgraphic.h"

namespace
{
const QColor kBoxBrush(0, 0, 0, 200);
const QColor kCellHighlight(127, 127, 127, 80);
const QColor kDeltaShade(0, 0, 0, 50);

// The value right-aligned in a field of 12 characters, as the level box lines them up.
QString LevelField(double volts)
{
    return QStringLiteral("%1").arg(CUtils::FormatValue(volts, 3, 3), 12, QLatin1Char(' '));
}

// MHz of pane column x on a multi-range pane: the range whose column holds x spreads its window over
// that column, as its axis is drawn (without the converter's offset, as there); NaN between columns.
double MultiRangeFreqAt(const CQMultiRangesGraphicBase& multi, int x)
{
    for (int i = 0; i < multi.GetRangeCount(); ++i)
    {
        const GraphicRange& range = multi.GetRange(i);
        const QRect& rect = range.rect;
        if (rect.width() > 0 && rect.left() <= x && x <= rect.right())
            return range.windowFrom + (x - rect.left()) * (range.windowTo - range.windowFrom) / rect.width();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The inverse on a multi-range pane: the column of the first range whose window holds the frequency
// (its ends included), from plotLeft; none outside every range.
std::optional<int> MultiRangePixelAt(const CQMultiRangesGraphicBase& multi, double freqMHz, int plotLeft)
{
    for (int i = 0; i < multi.GetRangeCount(); ++i)
    {
        const GraphicRange& range = multi.GetRange(i);
        const QRect& rect = range.rect;
        const double span = range.windowTo - range.windowFrom;
        if (rect.width() <= 0 || !(span > 0.0) || freqMHz < range.windowFrom || freqMHz > range.windowTo)
            continue;
        const double column = std::floor((freqMHz - range.windowFrom) * rect.width() / span);
        return rect.left() - plotLeft + static_cast<int>(std::min<double>(column, rect.width() - 1));
    }
    return std::nullopt;
}

// The point of a frequency table that holds the frequency (MHz as the table has them): the last point
// at or below it within an ascending run of known points, when the frequency lies before the run's
// next point, or within one step past the run's last point. Runs are the ranges a sweep lays side by
// side; between them, and where no point is known (0.0), lies no point.
std::optional<qint64> TablePointAt(const std::vector<double>& table, double freqMHz)
{
    const auto n = static_cast<qint64>(table.size());
    for (qint64 k = 0; k < n; ++k)
    {
        const double here = table[static_cast<size_t>(k)];
        if (here == 0.0 || freqMHz < here)
            continue;
        const double next = k + 1 < n ? table[static_cast<size_t>(k + 1)] : 0.0;
        if (next > here)
        {
            if (freqMHz < next)
                return k;
            continue;
        }
        // The run ends here: its last point covers one step of the run.
        const double before = k > 0 ? table[static_cast<size_t>(k - 1)] : 0.0;
        const double step = before != 0.0 && before < here ? here - before : 0.0;
        if (freqMHz == here || freqMHz < here + step)
            return k;
    }
    return std::nullopt;
}

// The plot column (of `width`) whose readout names point `index` of `count` points spread over the
// plot: the first that reads it, or, where several points share a column, the column holding it.
int TableColumnOf(qint64 index, qint64 count, int width)
{
    // The readout reads point trunc(px × count / width) at column px.
    const qint64 first = (index * width + count - 1) / count;
    const qint64 column = first * count / width == index ? first : first - 1;
    return static_cast<int>(std::clamp<qint64>(column, 0, width - 1));
}
}  // namespace

double CViewBase::AxisOffsetOf(IGraphic* pane)
{
    // The converter band's offset labels the range and band axes; the demodulator's baseband has none.
    const auto* spectrumPane = dynamic_cast<const CQSpectrumGraphicBase*>(pane);
    return spectrumPane ? spectrumPane->AxisOffsetMHz() : g_FreqOffset.load();
}

void CViewBase::paintEvent(QPaintEvent* /*event*/)
{
    if (m_Shown.isEmpty())
        return;
    try
    {
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        QPainter painter(this);
        if (IsNoScreen())
        {
            DrawProbeScreen(&painter);
            return;
        }
        const QFont savedFont = painter.font();
        const bool active = isActiveWindow();
        // A copy: a pane reacting to its paint must not disturb the iteration.
        const QVector<IGraphic*> shown = m_Shown;
        for (IGraphic* pane : shown)
            PaintPane(&painter, pane, pointer, active);
        if (m_bLoadedData)
            DrawCaption(&painter, tr("Loaded data"));
        else if (!m_InfoText.isEmpty())
            DrawCaption(&painter, m_InfoText);
        painter.setFont(savedFont);
    }
    catch (const std::exception&)
    {
        // Nothing may leave a paint event; what was drawn so far stays.
    }
}

void CViewBase::DrawProbeScreen(QPainter* painter)
{
    QString text = QStringLiteral("No probe");
    const int type = g_DeviceThread.GetChannelType();
    IKelthar* core = g_DeviceThread.m_pKelthar;
    if ((type == 2 || type == 4) && core != nullptr)
    {
        switch (core->GetProbeStatus())
        {
            case 0:
            case 2:
                text = tr("Plug in the probe of the WIRE-channel");
                break;
            case 1:
                text = tr("Checking of the probe of WIRE-channel");
                break;
            case 3:
                text = tr("The wrong probe is plugged");
                break;
            default:
                break;
        }
    }
    const QFont savedFont = painter->font();
    painter->setFont(QFont(QStringLiteral("Arial"), 17));
    painter->setClipRect(rect());
    painter->fillRect(rect(), Qt::black);
    painter->setPen(Qt::white);
    painter->drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, text);
    painter->setFont(savedFont);
}

void CViewBase::PaintPane(QPainter* painter, IGraphic* pane, QPoint pointer, bool active)
{
    painter->setFont(QFont(QStringLiteral("Arial"), 7));
    try
    {
        pane->Paint(painter, PanePaintMode(pane));
    }
    catch (const std::exception&)
    {
        // A waterfall whose history is out of order: the pane stays blank this time.
    }
    painter->setFont(QFont(QStringLiteral("Arial"), 9));
    painter->setClipRect(rect(), Qt::ReplaceClip);
    const QRect plot = pane->GetPlotRect();

    if (m_bTrigger)
    {
        if (auto* osc = dynamic_cast<CQOscillogramGraphic*>(pane))
        {
            const double yFrom = pane->GetYFrom();
            const double span = pane->GetYTo() - yFrom;
            const double row =
                plot.bottom() +
                ((osc->GetTraceOffset(0) + m_dTriggerLevel - yFrom) * (plot.top() - plot.bottom())) / span;
            // No line for a flat Y window or a level that is not a number.
            if (span != 0.0 && !std::isnan(row))
            {
                const int y = static_cast<int>(std::trunc(
                    std::clamp(row, static_cast<double>(plot.top()), static_cast<double>(plot.bottom()))));
                painter->setPen(Qt::red);
                painter->drawLine(plot.left(), y, plot.right(), y);
            }
        }
    }

    if (m_bDeltaCursor)
    {
        painter->setPen(QPen(QBrush(m_DeltaCursorColor), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        const QPoint a = m_DeltaAnchor;
        painter->drawLine(a.x(), plot.bottom(), a.x(), plot.top());
        painter->drawLine(plot.left(), a.y(), plot.right(), a.y());
        if (active)
        {
            painter->drawLine(pointer.x(), plot.bottom(), pointer.x(), plot.top());
            painter->drawLine(plot.left(), pointer.y(), plot.right(), pointer.y());
        }
        painter->fillRect(QRect(a, pointer).normalized(), kDeltaShade);
    }

    if (!active)
        return;

    // While a button is held the highlight stays on the cell the drag started in.
    const QPoint reference = m_bButtonDown ? m_PressPoint : pointer;
    if (!IsXWindowHeld(pane))
    {
        for (int i = 0; i < 2; ++i)
        {
            if (pane->IsInXLabel(reference, i))
            {
                painter->fillRect(pane->GetXLabelRect(i), kCellHighlight);
                break;
            }
        }
    }
    if (!pane->IsYFixed())
    {
        // The cell that holds the point, as for X (a test of the whole band would always light
        // the bottom cell).
        for (int i = 0; i < 3; ++i)
        {
            if (pane->IsInYLabel(reference, i))
            {
                painter->fillRect(pane->GetYLabelRect(i), kCellHighlight);
                break;
            }
        }
    }

    QString readout;
    if (pane->IsInPlot(pointer))
    {
        m_PositionLinesColor.setAlpha(200);
        painter->setPen(QPen(QBrush(m_PositionLinesColor), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(plot.left(), pointer.y(), plot.right(), pointer.y());
        painter->drawLine(pointer.x(), plot.bottom(), pointer.x(), plot.top());
        readout = CursorReadoutText(pane, pointer.x(), pointer.y());
    }

    const QString information = InformationText(pane, pointer);

    if (!readout.isEmpty())
    {
        const QRect size =
            painter->boundingRect(QRect(pointer, QSize(0, 0)), Qt::AlignHCenter | Qt::AlignVCenter, readout);
        const int w = size.width();
        const int h = size.height();
        // Above right of the pointer; left of it near the plot's right edge, below it near the top.
        QRect r(pointer.x() + 10, pointer.y() - h - 10, w, h);
        if (r.right() + 10 > plot.right())
            r.translate(-(20 + w), 0);
        if (r.top() - 10 < plot.top())
            r.translate(0, h + 20);
        DrawTextBox(painter, r, readout);
    }

    if (!information.isEmpty())
    {
        const QRect r = painter->boundingRect(QRect(plot.right() - 10, plot.top() + 10, 0, 0),
                                              Qt::AlignRight | Qt::AlignTop, information);
        DrawTextBox(painter, r, information);
    }
}

QString CViewBase::InformationText(IGraphic* pane, QPoint pointer)
{
    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(pane))
    {
        const qint64 total = waterfall->GetRangeEnd() - waterfall->GetRangeStart();
        const qint64 visible = waterfall->GetWindowEnd() - waterfall->GetWindowStart();
        if (total == visible)
            return tr("Total time: %1").arg(CUtils::FormatValue(total, 4, 4));
        return tr("Total time: %1\nVisible time: %2")
            .arg(CUtils::FormatValue(total, 4, 4), CUtils::FormatValue(visible, 4, 4));
    }
    const bool inPlot = pane->IsInPlot(pointer);
    if (dynamic_cast<CQSpectrumGraphic*>(pane) != nullptr)
    {
        const double maxLevel = pane->GetMaxAtPoint(1, pointer);
        // A column the trace drawn has no point in has no level to give.
        if (!inPlot || std::isnan(maxLevel))
            return QString();
        return tr("Levels in current position\nMin Level: %1 dBm\nMax Level: %2 dBm")
            .arg(pane->GetMinAtPoint(1, pointer), 0, 'f', 1)
            .arg(maxLevel, 0, 'f', 1);
    }
    if (dynamic_cast<CQVectorGraphic*>(pane) != nullptr)
        return QString();
    if (dynamic_cast<CQOscillogramGraphic*>(pane) != nullptr && inPlot)
    {
        const double minQ = pane->GetMinAtPoint(2, pointer);
        const QString minI = LevelField(pane->GetMinAtPoint(0, pointer));
        const QString maxI = LevelField(pane->GetMaxAtPoint(0, pointer));
        // No Q channel: its minimum reads exactly 0.
        if (minQ == 0.0)
            return tr("Levels in current position\n Level min: %1\n Level max: %2").arg(minI, maxI);
        return tr("Levels in current position\nChannel I\n Level min: %1\n Level max: %2").arg(minI, maxI) +
               tr("\nChannel Q\n Level min: %1\n Level max: %2")
                   .arg(LevelField(minQ), LevelField(pane->GetMaxAtPoint(2, pointer)));
    }
    return QString();
}

void CViewBase::DrawTextBox(QPainter* painter, const QRect& textRect, const QString& text)
{
    painter->setPen(Qt::lightGray);
    painter->setBrush(QBrush(kBoxBrush, Qt::SolidPattern));
    painter->drawRect(textRect.adjusted(-5, -5, 5, 5));
    painter->drawText(textRect, Qt::AlignLeft, text);
}

void CViewBase::DrawCaption(QPainter* painter, const QString& text)
{
    int& c = m_nInfoBlink;
    if (c > 0)
    {
        --c;
        return;
    }
    if (c < -5)
        c = 2;
    const QRect size = painter->boundingRect(QRect(40, 0, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter, text);
    const int w = size.width();
    const int h = size.height();
    QRect r(50, -10 - h, w, h);
    if (r.right() + 10 > rect().right())
        r.translate(-(20 + w), 0);
    // Always true from the start above the widget: the caption's top lands at y = 10.
    if (r.top() - 10 < rect().top())
        r.translate(0, h + 20);
    DrawTextBox(painter, r, text);
    --c;
}

bool CViewBase::IsSweepSpectrum(IGraphic*)
{
    return false;
}

bool CViewBase::ShowsLiveSweep(IGraphic* pane)
{
    return IsSweepSpectrum(pane) && !HoldsOwnSpan(pane);
}

bool CViewBase::HoldsOwnSpan(IGraphic* pane)
{
    if (pane == nullptr)
        return false;
    if (pane->GetDataOperation() != 0)
        return true;
    // A waterfall replaying a recording shows rows of another sweep than the live one.
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(pane);
    return waterfall != nullptr && waterfall->IsShowingLoadedData();
}

bool CViewBase::SpansX(IGraphic* pane, double min, double max)
{
    return pane->GetXMin() == min && pane->GetXMax() == max;
}

bool CViewBase::SpansLiveSpectra(IGraphic*)
{
    return true;
}

const std::vector<double>* CViewBase::PointTable(IGraphic* pane)
{
    // The table describes the live range sweep's points only: a band or demodulator axis is linear,
    // and loaded, archived or held data are read over the span stored with them.
    return ShowsLiveSweep(pane) ? &g_DeviceThread.m_FreqTable : nullptr;
}

double CViewBase::FreqAtPixel(IGraphic* pane, QRect plot, int px)
{
    // The ranges lie side by side, each with its own axis: no single window maps the plot's columns.
    if (const auto* multi = dynamic_cast<const CQMultiRangesGraphicBase*>(pane))
        return MultiRangeFreqAt(*multi, plot.left() + px);
    const double offset = AxisOffsetOf(pane);
    const std::vector<double>* table = PointTable(pane);
    const auto n = table != nullptr ? static_cast<qint64>(table->size()) : 0;
    if (n > 0 && plot.width() > 0)
    {
        // While scanning the sweep covers exactly the visible window, so the table spreads over
        // the plot width; entries of 0.0 are points of no known frequency.
        const double index = std::trunc(static_cast<double>(px) * n / plot.width());
        if (index >= 0.0 && index < static_cast<double>(n))
        {
            const double freqMHz = (*table)[static_cast<size_t>(index)];
            if (freqMHz != 0.0)
                return freqMHz + offset;
        }
    }
    return pane->GetXFrom() + px * pane->GetXPerPixel() + offset;
}

std::optional<int> CViewBase::PixelAtFreq(IGraphic* pane, QRect plot, double freqMHz)
{
    const int width = plot.width();
    if (pane == nullptr || width <= 0 || !std::isfinite(freqMHz))
        return std::nullopt;
    if (const auto* multi = dynamic_cast<const CQMultiRangesGraphicBase*>(pane))
        return MultiRangePixelAt(*multi, freqMHz, plot.left());
    const double deviceMHz = freqMHz - AxisOffsetOf(pane);
    const std::vector<double>* table = PointTable(pane);
    const auto n = table != nullptr ? static_cast<qint64>(table->size()) : 0;
    if (n > 0)
    {
        if (const std::optional<qint64> point = TablePointAt(*table, deviceMHz))
            return TableColumnOf(*point, n, width);
    }
    const double perPixel = pane->GetXPerPixel();
    if (!(perPixel > 0.0))
        return std::nullopt;
    // Elsewhere the readout reads xFrom + px × X per pixel at column px: the column that reads the
    // frequency is the one it lies in; the window's end closes the last column.
    const double column = std::floor((deviceMHz - pane->GetXFrom()) / perPixel);
    if (!(column >= 0.0 && column <= width))
        return std::nullopt;
    const int px = static_cast<int>(std::min<double>(column, width - 1));
    // A column whose point the table knows reads the table, which does not hold the frequency.
    if (n > 0 && (*table)[static_cast<size_t>(static_cast<qint64>(px) * n / width)] != 0.0)
        return std::nullopt;
    return px;
}

QString CViewBase::CursorReadoutText(IGraphic* pane, int x, int y)
{
    if (pane == nullptr || !pane->IsInPlot(QPoint(x, y)))
        return QString();
    const QRect plot = pane->GetPlotRect();
    const int ax = m_DeltaAnchor.x();
    const int ay = m_DeltaAnchor.y();
    const bool delta = m_bDeltaCursor;
    const double xFrom = pane->GetXFrom();
    const double yFrom = pane->GetYFrom();
    const double xPerPixel = pane->GetXPerPixel();
    const double yPerPixel = pane->GetYPerPixel();
    auto level = [&](int row) { return yFrom + (plot.bottom() - row) * yPerPixel; };
    auto time = [&](int column) { return xFrom + (column - plot.left()) * xPerPixel; };
    auto freq = [&](int column) { return FreqAtPixel(pane, plot, column - plot.left()); };

    if (auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(pane))
    {
        // The time of the row drawn under the pointer, as its time label gives it; below the last row
        // drawn (a history younger than the plot) there is no time to give.
        auto stamp = [&](int row, qint64* timeMs)
        { return waterfall->GetDrawnRowTime(row - plot.top(), timeMs); };
        qint64 t1 = 0;
        const bool drawn1 = stamp(y, &t1);
        const QString time1 = drawn1 ? CUtils::FormatValue(t1, 4, 4) : QString();
        if (!delta)
            return tr("Cursor position\nFrequency: %1\nTime: %2")
                .arg(CUtils::FormatValue(freq(x), 2, 2), time1);
        qint64 t0 = 0;
        const bool drawn0 = stamp(ay, &t0);
        return tr("Delta cursor:\n from %1 to %2 = %3\n from %4 to %5 = %6")
            .arg(CUtils::FormatValue(freq(ax), 2, 2), CUtils::FormatValue(freq(x), 2, 2),
                 CUtils::FormatValue(freq(x) - freq(ax), 2, 2),
                 drawn0 ? CUtils::FormatValue(t0, 4, 4) : QString(), time1,
                 drawn0 && drawn1 ? CUtils::FormatValue(std::llabs(t1 - t0), 5, 4) : QString());
    }
    if (dynamic_cast<CQSpectrumGraphic*>(pane) != nullptr)
    {
        // Between the columns of a multi-range pane there is no frequency to give.
        if (std::isnan(freq(x)) || (delta && std::isnan(freq(ax))))
            return QString();
        const int decimals = pane->GetXPrecision();
        if (!delta)
            return tr("Cursor position\nFrequency: %1\nLevel: %2")
                .arg(CUtils::FormatValue(freq(x), 2, decimals), CUtils::FormatValue(level(y), 0, 2));
        return tr("Delta cursor:\n from %1 to %2 = %3\n from %4 to %5 = %6")
            .arg(CUtils::FormatValue(freq(ax), 2, decimals), CUtils::FormatValue(freq(x), 2, decimals),
                 CUtils::FormatValue(freq(x) - freq(ax), 2, decimals), CUtils::FormatValue(level(ay), 0, 2),
                 CUtils::FormatValue(level(y), 0, 2),
                 CUtils::FormatValue(std::abs(level(y) - level(ay)), 0, 2));
    }
    if (dynamic_cast<CQVectorGraphic*>(pane) != nullptr)
        return QString();
    if (dynamic_cast<CQOscillogramGraphic*>(pane) != nullptr)
    {
        if (!delta)
            return tr("Time: %1\nLevel: %2")
                .arg(CUtils::FormatValue(time(x), 1, 3), CUtils::FormatValue(level(y), 3, 3));
        const double period = std::abs(time(x) - time(ax));
        // The frequency whose period is the time difference; none for one column.
        const QString frequency =
            period > 0.0 ? CUtils::FormatValue((1.0 / period) / 1000000.0, 2, 2) : QString();
        return tr("Delta cursor:\n from %1 to %2 = %3 (%4)\n from %5 to %6 = %7")
            .arg(CUtils::FormatValue(time(ax), 1, 3), CUtils::FormatValue(time(x), 1, 3),
                 CUtils::FormatValue(time(x) - time(ax), 1, 3), frequency,
                 CUtils::FormatValue(level(ay), 3, 3), CUtils::FormatValue(level(y), 3, 3),
                 CUtils::FormatValue(std::abs(level(y) - level(ay)), 3, 3));
    }
    return QString();
}

void CViewBase::DrawCornerMark(QPainter* painter, IGraphic* pane, const QString& text)
{
    const QRect yAxis = pane->GetYAxisRect();
    const QRect xAxis = pane->GetXAxisRect();
    const QRect corner(yAxis.left(), xAxis.top(), yAxis.width(), xAxis.height());
    painter->setClipRect(corner);
    painter->setPen(Qt::white);
    painter->drawText(corner, Qt::AlignHCenter | Qt::AlignVCenter, text);
}
