/*
 * Keeps one WaterfallPage per range in m_pages, in step with the range list of
 * CQMultiRangesGraphicBase, and draws each range's column from its own page while every column
 * shares the frame's X data range, Y window and redraw flag. Lines reach a page through
 * SetRangeData. Layout hands column sizes to SetRangeRect, which rebuilds a page's image only when
 * its size changes. X window requests act on the range under the hover point, not on the frame
 * window. Paint wraps PaintPane so that any std::exception from any range turns the whole pane
 * into "No data" and leaves the redraw pending for the next paint.
 */
#include "multiplerangeswaterfallgraphic.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "devicethread.h"
#include "globals.h"
#include "imultiadf4350.h"

CQMultipleRangesWaterfallGraphic::CQMultipleRangesWaterfallGraphic() = default;

CQMultipleRangesWaterfallGraphic::~CQMultipleRangesWaterfallGraphic() = default;

void CQMultipleRangesWaterfallGraphic::SetRangeData(int index, const std::vector<double>& levels)
{
    // Since pages mirror ranges, a negative index or one past the last page is dropped without a
    // report.
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size())
        return;
    PushLine(*m_pages[static_cast<size_t>(index)], levels);
}

void CQMultipleRangesWaterfallGraphic::AddRange(const QString& name, double from, double to)
{
    // The page first: the layout of the new range list hands every page its column.
    m_pages.push_back(std::make_unique<WaterfallPage>());
    CQMultiRangesGraphicBase::AddRange(name, from, to);
}

void CQMultipleRangesWaterfallGraphic::ClearRanges()
{
    // The ranges are cleared before the pages are destroyed, so no range is ever left without its
    // page.
    CQMultiRangesGraphicBase::ClearRanges();
    m_pages.clear();
}

void CQMultipleRangesWaterfallGraphic::SetRangeRect(int index, const QRect& rect)
{
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size())
        return;
    WaterfallPage& page = *m_pages[static_cast<size_t>(index)];
    // Rebuilding drops the page's history in memory, so only a new column size does it.
    if (page.image.isNull() || page.image.size() != rect.size())
        RebuildImage(page, rect);
}

void CQMultipleRangesWaterfallGraphic::ResetTimePosition()
{
    // SetTimePosition runs once per page, in range order, each time with that page's last spilled
    // time.
    for (const std::unique_ptr<WaterfallPage>& page : m_pages)
        SetTimePosition(page->lastMappedTime);
}

void CQMultipleRangesWaterfallGraphic::SetRebuild(bool rebuild)
{
    for (const std::unique_ptr<WaterfallPage>& page : m_pages)
        page->rebuild = rebuild;
}

bool CQMultipleRangesWaterfallGraphic::SetBufferFile(const QString& baseName)
{
    m_bufferBaseName = baseName;
    // An empty base name closes the pages' files and opens none.
    for (size_t i = 0; i < m_pages.size(); ++i)
    {
        // Page i gets the base name with its index appended, so "buf" gives "buf0", "buf1" and so
        // on; the loop stops at the first failure and leaves later pages untouched.
        if (!m_pages[i]->SetFile(baseName.isEmpty() ? QString() : baseName + QString::number(i)))
            return false;
    }
    return true;
}

void CQMultipleRangesWaterfallGraphic::SetXFrom(double value)
{
    // Only the hovered range's window moves; the frame's m_xFrom is not changed here.
    SetHoverRangeFrom(value);
}

void CQMultipleRangesWaterfallGraphic::SetXTo(double value)
{
    SetHoverRangeTo(value);
}

void CQMultipleRangesWaterfallGraphic::SetXWindow(double from, double to)
{
    const int index = HoverRange();
    // A negative index means no range is hovered; NaN ends are refused here because the clipping
    // below would not remove them.
    if (index < 0 || std::isnan(from) || std::isnan(to))
        return;
    const GraphicRange& range = m_ranges[index];
    // The request is clipped to the range, so for a range 100..200 a request 90..150 becomes
    // 100..150; ApplyRangeWindow decides whether that window is accepted.
    ApplyRangeWindow(index, std::max(from, range.from), std::min(to, range.to));
}

void CQMultipleRangesWaterfallGraphic::SetYWindow(double from, double to)
{
    // Every page colours its levels through the one shared Y window, so each page is marked for
    // recolour.
    CQGraphicBase::SetYWindow(from, to);
    for (const std::unique_ptr<WaterfallPage>& page : m_pages)
        page->recolour = true;
}

void CQMultipleRangesWaterfallGraphic::SetRect(QRect rect)
{
    CQSpectrumGraphicBase::SetRect(rect);
    // The new pane rect changes every column, and the layout passes each column to its page
    // through SetRangeRect.
    LayoutRanges();
}

double CQMultipleRangesWaterfallGraphic::GetMinAtPoint(int, const QPoint&)
{
    // No per-column extremes are kept for a waterfall, so every trace and point gives 0.0.
    return 0.0;
}

double CQMultipleRangesWaterfallGraphic::GetMaxAtPoint(int, const QPoint&)
{
    return 0.0;
}

int CQMultipleRangesWaterfallGraphic::GetTraceCount()
{
    return 1;
}

int CQMultipleRangesWaterfallGraphic::GetPointCount()
{
    // Counts range 0's data vector; with no ranges the count is 0.
    return m_ranges.isEmpty() ? 0 : static_cast<int>(m_ranges[0].data.size());
}

QDataStream& CQMultipleRangesWaterfallGraphic::Save(QDataStream& stream)
{
    return stream;
}

QDataStream& CQMultipleRangesWaterfallGraphic::Load(QDataStream& stream)
{
    return stream;
}

void CQMultipleRangesWaterfallGraphic::Paint(QPainter* painter, int mode)
{
    // The merged rows of every page must be rebuilt, not only those of the first page drawn: the
    // redraw flag is one for all pages, and each page's row rebuild consumes it.
    const bool redraw = m_redraw;
    // No row counts as already drawn from an earlier paint, so each page decides afresh which rows
    // to rebuild.
    ForgetDrawnRows();
    painter->save();
    try
    {
        PaintPane(painter, mode);
        // Cleared only once every range has drawn; a throw skips this line.
        m_redraw = false;
    }
    catch (const std::exception&)
    {
        ForgetDrawnRows();
        // Restores the flag if a range consumed it before the throw, so the next paint rebuilds
        // every page again.
        m_redraw = m_redraw || redraw;
        // PaintPane may have left a single column's clip in place; the message needs the whole
        // pane.
        painter->setClipRect(m_rect, Qt::ReplaceClip);
        painter->fillRect(m_rect, m_background);
        painter->setPen(Qt::white);
        painter->drawText(m_rect, Qt::AlignHCenter | Qt::AlignVCenter, tr("No data"));
    }
    painter->restore();
}

void CQMultipleRangesWaterfallGraphic::PaintPane(QPainter* painter, int mode)
{
    if (m_ranges.isEmpty())
        return;
    const bool redraw = m_redraw;
    for (int i = 0; i < m_ranges.size(); ++i)
    {
        const GraphicRange& range = m_ranges[i];
        WaterfallPage& page = *m_pages[static_cast<size_t>(i)];
        const QRect rect = range.rect;
        // Re-raised before each range because the previous page's row rebuild cleared it.
        if (redraw)
            m_redraw = true;
        const WaterfallLineList lines = LoadShownLines(page);
        // Caught in Paint: one range without lines, or an empty X data range, blanks every range.
        if (!(m_xMin < m_xMax) || lines.isEmpty())
            throw std::runtime_error("No lines in a range");

        if (m_indexAxis)
        {
            m_indexMap.rect = rect;
            // On the index axis, data and view both run from 0 to m_indexCount, so the map shows
            // whole sweep indices without zoom.
            m_indexMap.dataFrom = m_indexMap.viewFrom = 0.0;
            m_indexMap.dataTo = m_indexMap.viewTo = m_indexCount;
            m_indexMap.yFrom = m_yFrom;
            m_indexMap.yTo = m_yTo;
        }
        // Outside the sweep's index axis a line covers the channel's whole X range, of which the
        // range shows its window.
        m_columnMap.rect = rect;
        m_columnMap.dataFrom = m_xMin;
        m_columnMap.dataTo = m_xMax;
        m_columnMap.viewFrom = range.windowFrom;
        m_columnMap.viewTo = range.windowTo;
        m_columnMap.yFrom = m_yFrom;
        m_columnMap.yTo = m_yTo;
        ColorizeLines(page.recolour, lines, rect);

        // The grid is spaced over the frame's window while the labels show the range's.
        DrawGrid(painter, rect, m_xFrom, m_xTo, false);
        // The last argument is true only for the last range.
        DrawXAxisLabels(painter, mode, rect, range.windowFrom, range.windowTo, false,
                        i + 1 == m_ranges.size());
        // Time is shared by all pages, so its axis is drawn once, beside the first range.
        if (i == 0)
            DrawTimeAxis(painter, rect, lines);

        painter->setClipRect(rect, Qt::ReplaceClip);
        DrawImage(painter, page.image, lines, rect, static_cast<int>(page.image.bytesPerLine()),
                  static_cast<int>(lines.size()));
        // The clip goes back to the whole pane so the scroll bar below the column is not cut off.
        painter->setClipRect(m_rect, Qt::ReplaceClip);
        DrawXScrollBar(painter, rect, range.from, range.windowFrom, range.windowTo, range.to);
    }
    // One Y scroll bar for the whole pane, taken from the shared time marks.
    const WaterfallTimeMarks& marks = ShownMarks();
    DrawYScrollBar(painter, static_cast<double>(marks.rangeStart), static_cast<double>(marks.windowStart),
                   static_cast<double>(marks.windowEnd), static_cast<double>(marks.rangeEnd));
}

void CQMultipleRangesWaterfallGraphic::RangeWindowApplied(int index)
{
    m_pages[static_cast<size_t>(index)]->recolour = true;
}
