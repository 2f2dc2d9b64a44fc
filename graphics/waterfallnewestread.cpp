#include "waterfallnewestread.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

#include "waterfallpage.h"

namespace
{
// Records read between two looks at a request to stop: a few megabytes of the range waterfall.
constexpr int kRecordsPerStep = 64;
}  // namespace

CWaterfallNewestRead::CWaterfallNewestRead(std::unique_ptr<QFile> file, qint64 offset, int count,
                                           int maxRecords, qint64 beforeMs, WaterfallLineList release,
                                           std::vector<std::vector<double>> spare, std::function<void()> done)
    : m_file(std::move(file)),
      m_doneHandler(std::move(done)),
      m_release(std::move(release)),
      m_spare(std::move(spare))
{
    m_thread = std::thread([this, offset, count, maxRecords, beforeMs]
                           { Read(offset, count, maxRecords, beforeMs); });
}

CWaterfallNewestRead::~CWaterfallNewestRead()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

WaterfallLineList CWaterfallNewestRead::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    WaterfallLineList lines;
    lines.swap(m_lines);
    return lines;
}

void CWaterfallNewestRead::Read(qint64 offset, int count, int maxRecords, qint64 beforeMs)
{
    m_release.clear();
    const qint64 size = WaterfallPage::RecordSize(count);
    qint64 position = offset;
    // Records the caller still holds in memory are passed by their frame alone.
    while (m_file && count > 0 && position >= WaterfallPage::kFirstRecordOffset && !m_stop)
    {
        char frame[10];
        if (!m_file->seek(position) || m_file->read(frame, 10) != 10 || frame[0] != 'T' || frame[9] != 'F')
        {
            position = -1;
            break;
        }
        if (qFromLittleEndian<qint64>(frame + 1) < beforeMs)
            break;
        position -= size;
    }
    while (m_file && count > 0 && position >= WaterfallPage::kFirstRecordOffset &&
           m_lines.size() < maxRecords && !m_stop)
    {
        WaterfallLineList step;
        const int wanted = std::min(kRecordsPerStep, maxRecords - static_cast<int>(m_lines.size()));
        const int read = WaterfallPage::ReadRecordsBack(*m_file, position, count, wanted, step, m_spare);
        // Each step goes on back in time from where the one before stopped.
        if (read > 0 && !m_lines.isEmpty() && step.first()->timeMs >= m_lines.last()->timeMs)
            break;
        m_lines += step;
        if (read < wanted)
            break;
        position -= read * size;
    }
    // Closed here, but the file object goes with this one, on the thread it belongs to.
    if (m_file)
        m_file->close();
    m_spare.clear();
    const bool stopped = m_stop;
    m_done = true;
    if (!stopped && m_doneHandler)
        m_doneHandler();
}
