#pragma once

// The records a waterfall's live page has written to its buffer file. Header-only, for the tests that
// read the file the operator's "Write to buffer" keeps.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "waterfallgraphic.h"
#include "waterfallpage.h"

// In file order: each line's time and its highest level. A file begun anew is written over from its
// start, and what lies past the page's write position is of the history before.
inline std::vector<std::pair<qint64, double>> BufferRecords(const QString& path,
                                                            const CQWaterfallGraphic& waterfall)
{
    std::vector<std::pair<qint64, double>> records;
    const int count = waterfall.LivePage().count;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || count <= 0)
        return records;
    const QByteArray bytes = file.readAll();
    const qint64 end = std::min<qint64>(bytes.size(), waterfall.LivePage().writePosition);
    const qint64 size = WaterfallPage::RecordSize(count);
    for (qint64 at = WaterfallPage::kFirstRecordOffset; at + size <= end; at += size)
    {
        const char* record = bytes.constData() + at;
        if (record[0] != 'T' || record[9] != 'F')
            break;
        qint64 timeMs = 0;
        std::memcpy(&timeMs, record + 1, sizeof(timeMs));
        double highest = -1e300;
        for (int k = 0; k < count; ++k)
        {
            double level = 0.0;
            std::memcpy(&level, record + 10 + 8 * k, sizeof(level));
            highest = std::max(highest, level);
        }
        records.emplace_back(timeMs, highest);
    }
    return records;
}
