// The waterfall's end of its buffer file: a file that ended on its own is reported, and a page that
// leaves its file (switched off, or ended) keeps the newest lines it held, at their own times.

#include <QString>

#include <algorithm>
#include <limits>

#include "waterfallgraphicbase.h"

void CQWaterfallGraphicBase::ReportBufferEnd(WaterfallPage& page)
{
    const QString reason = page.TakeEndReason();
    if (reason.isEmpty())
        return;
    LeaveEndedBuffer(page);
    if (m_bufferEnded)
        m_bufferEnded(reason);
}

void CQWaterfallGraphicBase::LeaveEndedBuffer(WaterfallPage&)
{
}

void CQWaterfallGraphicBase::KeepNewestLines(WaterfallPage& page)
{
    if (!page.HasRecords() || page.count <= 0)
        return;
    const int capacity = LineCapacity(page);
    WaterfallLineList kept;
    page.SetKnownRecords(capacity);
    page.ReadNewest(capacity, kept);
    // Lines newer than the newest record (the one whose write ended the file) are in memory only.
    const qint64 fileNewest = kept.isEmpty() ? std::numeric_limits<qint64>::min() : kept.first()->timeMs;
    WaterfallLineList newer;
    const auto takeNewer = [&](const WaterfallLinePtr& line)
    {
        if (line && line->timeMs > fileNewest && line->levels.size() == static_cast<size_t>(page.count) &&
            !newer.contains(line))
            newer.append(line);
    };
    takeNewer(page.newest);
    for (const WaterfallLinePtr& line : std::as_const(page.lines))
        takeNewer(line);
    std::sort(newer.begin(), newer.end(),
              [](const WaterfallLinePtr& a, const WaterfallLinePtr& b) { return a->timeMs > b->timeMs; });
    kept = newer + kept;
    // Whole groups of lines, as the rows merge them from the newest on.
    const int lpr = std::max(1, m_linesPerRow);
    int keep = std::min(static_cast<int>(kept.size()), capacity);
    if (keep >= lpr)
        keep -= keep % lpr;
    while (kept.size() > keep)
        kept.removeLast();
    if (kept.isEmpty())
        return;

    // Painted as lines read back are; the rows are merged again from them.
    for (const WaterfallLinePtr& line : std::as_const(kept))
        line->colours.clear();
    page.lines = kept;
    page.rows.clear();
    page.fill = WaterfallPage::RowFill();
    page.rebuild = false;
    if (!page.newest || page.newest->timeMs < kept.first()->timeMs)
        page.newest = kept.first();
    m_redraw = true;
    WaterfallTimeMarks& marks = Marks(page);
    marks.rangeEnd = marks.windowEnd = page.newest->timeMs;
    marks.rangeStart = marks.windowStart = kept.last()->timeMs;
    // A pause that began scrolled back ends on the newest line now.
    if (marks.pausedLines > 0)
        marks.wasFollowing = true;
}
