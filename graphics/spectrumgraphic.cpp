#include "spectrumgraphic.h"

#include <QColor>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "globals.h"

namespace
{
SpectrumTrace MakeTrace(Qt::GlobalColor colour, bool visible)
{
    SpectrumTrace trace;
    trace.pen = QPen(QColor(colour));
    trace.fillPen = QPen(QColor(colour).darker(200));
    trace.visible = visible;
    return trace;
}

bool Ordered(double from, double to)
{
    return std::isfinite(from) && std::isfinite(to) && from <= to;
}
}  // namespace

CQSpectrumGraphic::CQSpectrumGraphic()
{
    m_traces.push_back(MakeTrace(Qt::darkGray, false));
    m_traces.push_back(MakeTrace(Qt::cyan, true));
    m_traces.push_back(MakeTrace(Qt::green, false));
}

CQSpectrumGraphic::~CQSpectrumGraphic() = default;

void CQSpectrumGraphic::SetPen(int i, const QPen& pen)
{
    m_traces[static_cast<size_t>(i)].pen = pen;
}

void CQSpectrumGraphic::SetData(int i, const std::vector<double>& values)
{
    if (m_pauseState == 1)
        return;
    m_traces[static_cast<size_t>(i)].data = values;
    if (i == 1 && m_traces.size() > 2 && m_traces[1].unprocessed == 0)
    {
        ApplyVisibility();
        ApplyDataOperation(m_traces[1].data, m_traces[2].data);
    }
    if (m_pauseState == 2)
        m_pauseState = 1;
}

std::vector<double>* CQSpectrumGraphic::GetData(int i)
{
    return &m_traces[static_cast<size_t>(i)].data;
}

void CQSpectrumGraphic::ClearData(int i)
{
    m_traces[static_cast<size_t>(i)].data.clear();
}

int CQSpectrumGraphic::GetTraceCount()
{
    return static_cast<int>(m_traces.size());
}

int CQSpectrumGraphic::GetPointCount()
{
    return m_traces.empty() ? 0 : static_cast<int>(m_traces[0].data.size());
}

int CQSpectrumGraphic::GetZoomPointCount()
{
    size_t points = 0;
    for (const auto& trace : m_traces)
        points = std::max(points, trace.data.size());
    return static_cast<int>(points);
}

double CQSpectrumGraphic::GetMinAtPoint(int, const QPoint& point)
{
    const int c = point.x() - GetPlotRect().left();
    return c >= 0 && c < static_cast<int>(m_shownColumns.size())
               ? m_shownColumns[static_cast<size_t>(c)].minValue
               : 0.0;
}

double CQSpectrumGraphic::GetMaxAtPoint(int, const QPoint& point)
{
    const int c = point.x() - GetPlotRect().left();
    return c >= 0 && c < static_cast<int>(m_shownColumns.size())
               ? m_shownColumns[static_cast<size_t>(c)].maxValue
               : 0.0;
}

int CQSpectrumGraphic::ShownTrace() const
{
    // The live trace first; a data operation that emptied it shows the held spectrum, in trace 2 (hold,
    // combination) or, beside a difference, in trace 0. Only a trace drawn counts, and only one the
    // data operation handles: the view's further traces are not the spectrum.
    for (int i : {1, 2, 0})
    {
        if (static_cast<size_t>(i) >= m_traces.size())
            continue;
        const SpectrumTrace& trace = m_traces[static_cast<size_t>(i)];
        if (trace.visible && trace.unprocessed == 0 && !trace.data.empty())
            return i;
    }
    return -1;
}

const std::vector<double>& CQSpectrumGraphic::ShownSpectrum() const
{
    static const std::vector<double> kNone;
    const int i = ShownTrace();
    return i < 0 ? kNone : m_traces[static_cast<size_t>(i)].data;
}

void CQSpectrumGraphic::Paint(QPainter* painter, int mode)
{
    // A correction row the device thread kept locked at the last data operation goes out now.
    if (HasPendingCorrection())
        FlushCorrection();
    painter->save();
    PaintPane(painter, mode);
    painter->restore();
}

void CQSpectrumGraphic::PaintPane(QPainter* painter, int mode)
{
    const QRect plot = GetPlotRect();
    painter->fillRect(plot, m_background);

    if (m_indexAxis)
    {
        m_indexMap.rect = plot;
        m_indexMap.dataFrom = m_indexMap.viewFrom = 0.0;
        m_indexMap.dataTo = m_indexMap.viewTo = m_indexCount;
        m_indexMap.yFrom = m_yFrom;
        m_indexMap.yTo = m_yTo;
    }
    m_columnMap.rect = plot;
    m_columnMap.dataFrom = m_xMin;
    m_columnMap.dataTo = m_xMax;
    m_columnMap.viewFrom = m_xFrom;
    m_columnMap.viewTo = m_xTo;
    m_columnMap.yFrom = m_yFrom;
    m_columnMap.yTo = m_yTo;
    CPixelColumnMap& map = m_indexAxis ? m_indexMap : m_columnMap;

    // Grid and labels come with the first trace that has columns, hidden or not.
    bool drawn = false;
    const int shown = ShownTrace();
    const std::vector<double>* placed = m_placement ? m_placement() : nullptr;
    m_shownColumns.clear();
    for (size_t i = 0; i < m_traces.size(); ++i)
    {
        const SpectrumTrace& trace = m_traces[i];
        std::vector<PixelColumn>& columns = static_cast<int>(i) == shown ? m_shownColumns : m_columns;
        bool built = false;
        if (placed != nullptr && !trace.data.empty() && trace.data.size() == placed->size())
        {
            built = PlaceColumns(trace.data, *placed, plot, columns);
        }
        else
        {
            built = map.Build(trace.data, columns, false);
            m_pixelsPerPoint = map.pixelsPerPoint;
        }
        if (!built)
        {
            if (i + 1 == m_traces.size() && !drawn)
            {
                painter->save();
                painter->setClipRect(m_rect);
                painter->fillRect(m_rect, m_background);
                painter->setPen(Qt::white);
                painter->drawText(m_rect, Qt::AlignCenter, tr("No data"));
                painter->restore();
                return;
            }
            continue;
        }
        if (!drawn)
        {
            drawn = true;
            // The cached frame layer labels plain frequencies; a converter band's offset is drawn
            // directly.
            const double offset = AxisOffsetMHz();
            if (offset == 0.0)
            {
                DrawFrame(painter, mode, plot, false, true);
            }
            else
            {
                DrawGrid(painter, plot, m_xFrom, m_xTo, false);
                DrawXAxisLabels(painter, mode, plot, m_xFrom + offset, m_xTo + offset, false, true);
                DrawYAxisLabels(painter, plot, false);
            }
        }
        DrawTrace(painter, trace.unprocessed, trace.visible, trace.pen, trace.fillPen, plot, columns);
    }

    painter->save();
    painter->setClipRect(m_rect);
    if (!IsXFixed())
        DrawXScrollBar(painter);
    if (!IsYFixed())
        DrawYScrollBar(painter);
    painter->restore();
}

void CQSpectrumGraphic::SetPointPlacementSource(std::function<const std::vector<double>*()> source)
{
    m_placement = std::move(source);
}

bool CQSpectrumGraphic::PlaceColumns(const std::vector<double>& data, const std::vector<double>& x,
                                     const QRect& plot, std::vector<PixelColumn>& columns)
{
    const int width = plot.width();
    const size_t n = data.size();
    if (width <= 0 || n == 0 || x.size() != n || !std::isfinite(m_xFrom) || !std::isfinite(m_xTo) ||
        !(m_xTo > m_xFrom))
        return false;
    const double perPixel = (m_xTo - m_xFrom) / width;
    constexpr double kNoLevel = std::numeric_limits<double>::quiet_NaN();
    columns.assign(static_cast<size_t>(width), PixelColumn{0, -1, kNoLevel, kNoLevel});
    m_spanningPoint.assign(static_cast<size_t>(width), -1);
    // A point spans up to the next one's X; the last, and the last of an ascending run, as far as the
    // step before it.
    double step = n > 1 && x[n - 1] > x[0] ? (x[n - 1] - x[0]) / static_cast<double>(n - 1) : perPixel;
    const auto columnOf = [&](double value)
    { return std::clamp(std::floor((value - m_xFrom) / perPixel), -1.0, static_cast<double>(width)); };
    for (size_t i = 0; i < n; ++i)
    {
        const double start = x[i];
        if (!std::isfinite(start))
            continue;
        if (i + 1 < n && x[i + 1] > start)
            step = x[i + 1] - start;
        const double first = columnOf(start);
        // The columns whose start the point's span covers, past the one it starts in.
        const double last = std::clamp(std::ceil((start + step - m_xFrom) / perPixel) - 1.0, -1.0,
                                       static_cast<double>(width - 1));
        for (double c = std::max(first + 1.0, 0.0); c <= last; ++c)
            m_spanningPoint[static_cast<size_t>(c)] = static_cast<int>(i);
        if (first < 0.0 || first >= width)
            continue;
        PixelColumn& column = columns[static_cast<size_t>(first)];
        const int index = static_cast<int>(i);
        if (column.firstIndex > column.lastIndex)
        {
            column = PixelColumn{index, index, data[i], data[i]};
            continue;
        }
        column.firstIndex = std::min(column.firstIndex, index);
        column.lastIndex = std::max(column.lastIndex, index);
        column.minValue = std::min(column.minValue, data[i]);
        column.maxValue = std::max(column.maxValue, data[i]);
    }
    for (size_t c = 0; c < columns.size(); ++c)
    {
        const int spanning = m_spanningPoint[c];
        if (columns[c].firstIndex <= columns[c].lastIndex || spanning < 0)
            continue;
        const double level = data[static_cast<size_t>(spanning)];
        columns[c] = PixelColumn{spanning, spanning, level, level};
    }
    const double pixelsPerPoint = std::trunc(step / perPixel);
    m_pixelsPerPoint = pixelsPerPoint >= 1.0 && pixelsPerPoint < width ? static_cast<int>(pixelsPerPoint) : 0;
    return true;
}

QDataStream& CQSpectrumGraphic::Save(QDataStream& stream)
{
    stream << m_xMin << m_xMax << m_xFrom << m_xTo << m_yFrom << m_yTo << m_indexAxis;
    WriteDoubleVector(stream, ShownSpectrum());
    // The window above is the device's: a converter band's offset says where the data were shown.
    stream << AxisOffsetMHz();
    return stream;
}

QDataStream& CQSpectrumGraphic::Load(QDataStream& stream)
{
    double window[6] = {};
    bool indexAxis = false;
    qint32 count = 0;
    for (double& value : window)
        stream >> value;
    stream >> indexAxis >> count;
    if (stream.status() != QDataStream::Ok)
        return stream;
    const bool windowsValid = Ordered(window[0], window[1]) && Ordered(window[2], window[3]) &&
                              Ordered(window[4], window[5]) && window[0] <= window[2];
    // A count the stream cannot hold is refused before anything is allocated for it.
    const QIODevice* device = stream.device();
    const qint64 available = device != nullptr && !device->isSequential() ? device->bytesAvailable() : -1;
    const bool countValid = count >= 0 && (available < 0 || static_cast<qint64>(count) * 8 <= available);
    if (!windowsValid || !countValid || m_traces.size() < 3)
    {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    std::vector<double> levels;
    levels.reserve(static_cast<size_t>(count));
    for (qint32 k = 0; k < count && stream.status() == QDataStream::Ok; ++k)
    {
        double level = 0.0;
        stream >> level;
        levels.push_back(level);
    }
    if (stream.status() != QDataStream::Ok)
        return stream;
    // Levels of -inf (log of zero) are what the device delivers for silence and save as such; NaN is
    // never written by the program.
    if (std::any_of(levels.begin(), levels.end(), [](double v) { return std::isnan(v); }))
    {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // The converter offset follows the levels; a file written before it was stored ends there. A part
    // of one leaves the stream past its end.
    std::optional<double> offset;
    if (!stream.atEnd())
    {
        double value = 0.0;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            return stream;
        if (!(std::isfinite(value) && value >= 0.0 && std::isfinite(std::max(window[1], window[3]) + value)))
        {
            stream.setStatus(QDataStream::ReadCorruptData);
            return stream;
        }
        offset = value;
    }

    m_xMin = window[0];
    m_xMax = window[1];
    m_xFrom = window[2];
    m_xTo = window[3];
    m_yFrom = window[4];
    m_yTo = window[5];
    m_indexAxis = indexAxis;
    SetStoredOffset(offset);
    // A count of zero keeps the held trace as it was, like every pane payload.
    if (count > 0)
        m_traces[2].data = std::move(levels);
    m_traces[0].data = m_traces[2].data;
    SetDataOperation(1);
    // Show the loaded spectrum now: while paused or offline no live block would apply the hold row.
    ApplyVisibility();
    ApplyDataOperation(m_traces[1].data, m_traces[2].data);
    return stream;
}

void CQSpectrumGraphic::SetTracePen(int i, const QPen& pen)
{
    m_traces[static_cast<size_t>(i)].fillPen = pen;
}

void CQSpectrumGraphic::SetTraceUnprocessed(int i, int value)
{
    m_traces[static_cast<size_t>(i)].unprocessed = value;
}

void CQSpectrumGraphic::SetTraceVisible(int i, bool visible)
{
    m_traces[static_cast<size_t>(i)].visible = visible;
}

void CQSpectrumGraphic::SetTraceCount(int n)
{
    m_traces.resize(static_cast<size_t>(std::max(n, 0)));
    for (SpectrumTrace& trace : m_traces)
    {
        trace.visible = true;
        trace.unprocessed = 0;
    }
}

void CQSpectrumGraphic::ApplyVisibility()
{
    // Which of live (1), held (2) and difference (0) the data operation shows.
    static const bool kShown[5][3] = {{false, true, false},
                                      {false, false, true},
                                      {false, true, true},
                                      {true, true, false},
                                      {true, true, false}};
    const int op = m_dataOperation >= 0 && m_dataOperation <= 4 ? m_dataOperation : 0;
    for (size_t i = 0; i < 3 && i < m_traces.size(); ++i)
        m_traces[i].visible = kShown[op][i];
}
