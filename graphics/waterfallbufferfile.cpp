// The waterfall's end of its buffer file: a file that ended on its own is reported, and a page that
// leaves its file (switched off, or ended) keeps the newest lines it held, at their own times, read back
// off the GUI thread.

#include <QFile>
#include <QMetaObject>
#include <QString>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "waterfallgraphicbase.h"
#include "waterfallnewestread.h"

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
    // One reading a page: a buffer that ended on its own and is then switched off is read back once.
    if (m_newestReadPage == &page || !page.HasRecords() || page.count <= 0)
        return;
    // Opened before the page closes and deletes the file: the reading keeps it open.
    auto file = std::make_unique<QFile>(page.GetFileName());
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        file.reset();

    // While the window follows the newest line, memory holds the newest lines; scrolled back, it holds
    // those of another time, which go, and the newest line starts the history again.
    WaterfallTimeMarks& marks = Marks(page);
    const bool newestShown = marks.IsFollowing() && !page.lines.isEmpty() && page.newest &&
                             page.lines.first()->timeMs == page.newest->timeMs;
    WaterfallLineList release;
    if (!newestShown)
    {
        release.swap(page.lines);
        // With one line a row the rows are the lines themselves.
        if (m_linesPerRow >= 2)
            release += page.rows;
        page.rows.clear();
        if (page.newest && page.newest->levels.size() == static_cast<size_t>(page.count))
            page.lines.append(page.newest);
    }
    // The levels of the lines let go, where nothing else holds them, take the lines read back.
    std::vector<std::vector<double>> spare;
    spare.reserve(static_cast<size_t>(release.size()));
    for (const WaterfallLinePtr& line : std::as_const(release))
        if (line.use_count() == 1 && line->levels.size() == static_cast<size_t>(page.count))
            spare.push_back(std::move(line->levels));
    page.fill = WaterfallPage::RowFill();
    page.rebuild = false;
    m_redraw = true;
    if (!page.lines.isEmpty())
    {
        marks.rangeEnd = marks.windowEnd = page.lines.first()->timeMs;
        marks.rangeStart = marks.windowStart = page.lines.last()->timeMs;
    }
    else
    {
        marks.windowEnd = marks.rangeEnd;
        marks.rangeStart = marks.windowStart = marks.rangeEnd;
    }
    // A pause that began scrolled back ends on the newest line now.
    if (marks.pausedLines > 0)
        marks.wasFollowing = true;

    const int wanted = LineCapacity(page) - static_cast<int>(page.lines.size());
    if (!file || wanted <= 0)
        return;
    // Records are appended in time order: those older than the oldest line memory keeps lie before
    // its record, or, where its record is not known (a file that ended on its own), somewhere before
    // the newest one.
    const qint64 size = WaterfallPage::RecordSize(page.count);
    const qint64 beforeMs =
        page.lines.isEmpty() ? std::numeric_limits<qint64>::max() : page.lines.last()->timeMs;
    const qint64 known = page.lines.isEmpty() ? -1 : page.offsets.value(beforeMs, -1);
    const qint64 offset = known >= 0 ? known - size : page.writePosition - size;
    const quint64 reading = ++m_newestReading;
    m_newestReadPage = &page;
    m_newestRead = std::make_unique<CWaterfallNewestRead>(
        std::move(file), offset, page.count, wanted, beforeMs, std::move(release), std::move(spare),
        [this, reading]
        {
            QMetaObject::invokeMethod(
                this, [this, reading] { ApplyNewestLines(reading); }, Qt::QueuedConnection);
        });
}

void CQWaterfallGraphicBase::ApplyNewestLines(quint64 reading)
{
    if (!m_newestRead || reading != m_newestReading || m_newestReadPage == nullptr)
        return;
    WaterfallPage& page = *m_newestReadPage;
    const WaterfallLineList read = m_newestRead->Take();
    m_newestRead.reset();
    m_newestReadPage = nullptr;

    // Behind the lines that came meanwhile, going on back in time, as far as the history holds.
    const int capacity = LineCapacity(page);
    for (const WaterfallLinePtr& line : read)
    {
        if (page.lines.size() >= capacity)
            break;
        if (line->levels.size() != static_cast<size_t>(page.count) ||
            (!page.lines.isEmpty() && line->timeMs >= page.lines.last()->timeMs))
            continue;
        page.lines.append(line);
    }
    // Whole groups of lines, as the rows merge them from the newest on.
    const int lpr = std::max(1, m_linesPerRow);
    if (page.lines.size() >= lpr)
        while (page.lines.size() % lpr != 0)
            page.lines.removeLast();
    if (page.lines.isEmpty())
        return;
    if (!page.newest)
        page.newest = page.lines.first();
    // The rows are merged again, those of the lines that came meanwhile taken over as they are.
    m_redraw = true;
    WaterfallTimeMarks& marks = Marks(page);
    marks.rangeStart = page.lines.last()->timeMs;
    marks.windowStart = std::min(marks.rangeStart, marks.windowEnd);
    if (m_rowsPending)
        m_rowsPending();
}

void CQWaterfallGraphicBase::FinishNewestLines()
{
    ApplyNewestLines(m_newestReading);
}

void CQWaterfallGraphicBase::StopNewestLines(const WaterfallPage& page)
{
    if (m_newestReadPage != &page)
        return;
    m_newestRead.reset();
    m_newestReadPage = nullptr;
}
