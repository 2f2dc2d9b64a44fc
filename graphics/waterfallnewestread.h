#pragma once

#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "waterfallline.h"

// The newest records of a waterfall buffer file read back on a thread of its own. A page that leaves
// its buffer keeps the lines memory can hold, which may be hundreds of megabytes of records: read on
// the GUI thread they would hold the paints and the data tick behind them for seconds. The reading
// owns its open file, so the file may be closed and deleted by the page meanwhile.
class CWaterfallNewestRead
{
public:
    // Reads up to maxRecords records of count points back in time from the record at offset, newest
    // first, as WaterfallPage::ReadRecordsBack does, skipping records not older than beforeMs. `done`
    // is called on the reading thread when the lines are ready, unless the reading was stopped.
    // `release`: lines the caller is done with, freed on the reading thread (hundreds of megabytes of
    // them take as long as reading them). `spare`: level vectors taken from them, which the lines read
    // are read into: fresh memory costs a page fault every few kilobytes, more than the read itself.
    CWaterfallNewestRead(std::unique_ptr<QFile> file, qint64 offset, int count, int maxRecords,
                         qint64 beforeMs, WaterfallLineList release, std::vector<std::vector<double>> spare,
                         std::function<void()> done);
    // Stops the reading at its next step and waits for it.
    ~CWaterfallNewestRead();
    CWaterfallNewestRead(const CWaterfallNewestRead&) = delete;
    CWaterfallNewestRead& operator=(const CWaterfallNewestRead&) = delete;

    bool IsDone() const { return m_done.load(); }
    // Waits for the reading to end and hands its lines over, newest first.
    WaterfallLineList Take();

private:
    void Read(qint64 offset, int count, int maxRecords, qint64 beforeMs);

    std::unique_ptr<QFile> m_file;
    std::function<void()> m_doneHandler;
    WaterfallLineList m_release;
    std::vector<std::vector<double>> m_spare;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    WaterfallLineList m_lines;  // the reading thread's until it is done
    std::thread m_thread;
};
