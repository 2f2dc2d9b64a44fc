#include "waterfallpage.h"

#include <QDebug>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
void PutInt64(char* out, qint64 value)
{
    qToLittleEndian<qint64>(value, out);
}

void PutDouble(char* out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, out);
}

#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
double GetDouble(const char* in)
{
    const quint64 bits = qFromLittleEndian<quint64>(in);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
#endif

// Bytes written between two questions to the disk: about a second of the range waterfall.
constexpr qint64 kRequeryBytes = 8 * 1024 * 1024;
}  // namespace

void (*WaterfallPage::s_pBeforeWrite)(QFile& file) = nullptr;

WaterfallPage::WaterfallPage() = default;

WaterfallPage::~WaterfallPage()
{
    CloseFile();
}

bool WaterfallPage::SetFile(const QString& name)
{
    offsets.clear();
    lastMappedTime = 0;
    writePosition = kFirstRecordOffset;
    CloseFile();
    m_fileName = name;
    if (name.isEmpty())
        return true;
    m_endReason.clear();
    m_writtenSinceQuery = -1;
    m_file = std::make_unique<QFile>(name);
    // Unbuffered: every record is flushed as it is written anyway, and reading back takes only the
    // frame of a record whose line is still in memory, which a read-ahead buffer would only copy.
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
    {
        qDebug() << "Waterfall buffer file cannot be opened:" << name << m_file->errorString();
        m_file.reset();
        return false;
    }
    m_created = true;
    return true;
}

void WaterfallPage::CloseFile()
{
    offsets.clear();
    lastMappedTime = 0;
    ForgetKnownRecords();
    // A file that ended on its own goes now, as it would have had it not ended.
    if (!m_endedFile.isEmpty())
    {
        QFile::remove(m_endedFile);
        m_endedFile.clear();
    }
    if (!m_file)
        return;
    m_file->close();
    // Only a file this page created (and truncated) is ours to delete.
    if (m_created)
        QFile::remove(m_file->fileName());
    m_file.reset();
    m_created = false;
}

qint64 WaterfallPage::FileSize() const
{
    return m_file ? m_file->size() : 0;
}

QString WaterfallPage::TakeEndReason()
{
    QString reason;
    reason.swap(m_endReason);
    return reason;
}

void WaterfallPage::EndFile(const QString& reason)
{
    qDebug() << "Waterfall buffer file ends:" << m_fileName << reason;
    offsets.clear();
    lastMappedTime = 0;
    // The records known to be held in memory stay known: nothing is written to the file again, and its
    // newest records are read back once more when the page leaves it (ReadNewest). What was written
    // stays on disk until the buffer is switched off (which the end leads to) or the page goes; a file
    // this page did not create is never deleted.
    m_file->close();
    if (m_created)
        m_endedFile = m_file->fileName();
    m_file.reset();
    m_created = false;
    m_endReason = reason.isEmpty() ? qt_error_string(EIO) : reason;
}

bool WaterfallPage::RoomFor(qint64 bytes)
{
    // The disk is asked again after every few megabytes, and at every record once it comes near the
    // floor, so that the floor holds while others write on the same disk.
    const quint64 written = static_cast<quint64>(std::max<qint64>(0, m_writtenSinceQuery));
    const quint64 room = kFreeSpaceFloor + written + static_cast<quint64>(bytes);
    if (m_writtenSinceQuery < 0 || m_writtenSinceQuery >= kRequeryBytes ||
        m_freeBytes < room + static_cast<quint64>(kRequeryBytes))
    {
        // A disk that cannot be asked counts as full, as for the recorders.
        m_freeBytes = CUtils::GetDiskFreeSpace(QFileInfo(m_fileName).absolutePath() + QLatin1Char('/'));
        m_writtenSinceQuery = 0;
    }
    if (m_freeBytes < kFreeSpaceFloor + static_cast<quint64>(m_writtenSinceQuery + bytes))
        return false;
    m_writtenSinceQuery += bytes;
    return true;
}

bool WaterfallPage::WriteRecord(qint64 offset, const WaterfallLine& line)
{
    // Whatever line stood for this record does no longer.
    if (KnownRecord* slot = KnownSlot(offset); slot && slot->offset == offset)
        *slot = KnownRecord();
    const qint64 size = RecordSize(static_cast<int>(line.levels.size()));
    // One record's room, kept: a line is written at every data tick.
    std::vector<char>& record = m_record;
    record.resize(static_cast<size_t>(size));
    record[0] = 'T';
    PutInt64(record.data() + 1, line.timeMs);
    record[9] = 'F';
    for (size_t i = 0; i < line.levels.size(); ++i)
        PutDouble(record.data() + 10 + 8 * i, line.levels[i]);
    // Only a record past the end takes room on the disk.
    if (offset + size > m_file->size() && !RoomFor(size))
    {
        EndFile(qt_error_string(ENOSPC));
        return false;
    }
    if (s_pBeforeWrite)
        s_pBeforeWrite(*m_file);
    if (!m_file->seek(offset) || m_file->write(record.data(), size) != size || !m_file->flush())
    {
        EndFile(m_file->errorString());
        return false;
    }
    return true;
}

bool WaterfallPage::WriteLine(const WaterfallLine& line)
{
    if (!m_file)
        return false;
    const qint64 offset = writePosition;
    if (!WriteRecord(offset, line))
        return false;
    if (line.timeMs != lastMappedTime)
    {
        offsets.Insert(line.timeMs, offset);
        lastMappedTime = line.timeMs;
    }
    writePosition += RecordSize(static_cast<int>(line.levels.size()));
    return true;
}

bool WaterfallPage::WriteLine(const WaterfallLinePtr& line)
{
    const qint64 offset = writePosition;
    if (!line || !WriteLine(*line))
        return false;
    Remember(offset, line);
    return true;
}

bool WaterfallPage::RewriteLine(const WaterfallLine& line)
{
    if (!m_file)
        return false;
    const qint64 offset = offsets.value(line.timeMs, -1);
    if (offset < 0)
        return false;
    return WriteRecord(offset, line);
}

bool WaterfallPage::RewriteLine(const WaterfallLinePtr& line)
{
    if (!line || !m_file)
        return false;
    const qint64 offset = offsets.value(line->timeMs, -1);
    if (!RewriteLine(*line))
        return false;
    Remember(offset, line);
    return true;
}

void WaterfallPage::SetKnownRecords(int records)
{
    const size_t size = static_cast<size_t>(std::clamp(records, 0, 65536));
    if (m_known.size() != size)
        m_known.assign(size, KnownRecord());
}

WaterfallPage::KnownRecord* WaterfallPage::KnownSlot(qint64 offset)
{
    if (m_known.empty() || count <= 0 || offset < kFirstRecordOffset)
        return nullptr;
    const qint64 record = (offset - kFirstRecordOffset) / RecordSize(count);
    return &m_known[static_cast<size_t>(record % static_cast<qint64>(m_known.size()))];
}

void WaterfallPage::Remember(qint64 offset, const WaterfallLinePtr& line)
{
    if (!m_file || static_cast<int>(line->levels.size()) != count)
        return;
    if (KnownRecord* slot = KnownSlot(offset))
    {
        slot->offset = offset;
        slot->content = line->content;
        slot->line = line;
    }
}

void WaterfallPage::ForgetKnownRecords()
{
    std::fill(m_known.begin(), m_known.end(), KnownRecord());
}

qint64 WaterfallPage::FindOffset(qint64 timeMs) const
{
    qint64 keyMs = 0;
    qint64 offset = -1;
    if (!offsets.Nearest(timeMs, keyMs, offset))
        return -1;
    const quint64 diff = keyMs < timeMs ? static_cast<quint64>(timeMs) - static_cast<quint64>(keyMs)
                                        : static_cast<quint64>(keyMs) - static_cast<quint64>(timeMs);
    return diff >= 1001 ? -1 : offset;
}

int WaterfallPage::ReadRecordsBack(QIODevice& device, qint64 offset, int count, int maxRecords,
                                   WaterfallLineList& lines)
{
    return ReadBackFrom(device, offset, count, maxRecords, lines, nullptr);
}

int WaterfallPage::ReadRecordsBack(QIODevice& device, qint64 offset, int count, int maxRecords,
                                   WaterfallLineList& lines, std::vector<std::vector<double>>& spare)
{
    return ReadBackFrom(device, offset, count, maxRecords, lines, nullptr, &spare);
}

int WaterfallPage::ReadBack(qint64 offset, int maxRecords, WaterfallLineList& out)
{
    if (!m_file)
        return 0;
    return ReadBackFrom(*m_file, offset, count, maxRecords, out, this);
}

int WaterfallPage::ReadNewest(int maxRecords, WaterfallLineList& lines)
{
    if (count <= 0)
        return 0;
    // Records are appended in time order: the newest ends where the next would be written.
    const qint64 newest = writePosition - RecordSize(count);
    if (m_file)
        return ReadBack(newest, maxRecords, lines);
    if (m_endedFile.isEmpty())
        return 0;
    QFile ended(m_endedFile);
    if (!ended.open(QIODevice::ReadOnly))
        return 0;
    return ReadBackFrom(ended, newest, count, maxRecords, lines, this);
}

int WaterfallPage::ReadBackFrom(QIODevice& device, qint64 offset, int count, int maxRecords,
                                WaterfallLineList& lines, WaterfallPage* known,
                                std::vector<std::vector<double>>* spare)
{
    if (count <= 0 || maxRecords <= 0 || offset < kFirstRecordOffset)
        return 0;
    const qint64 size = RecordSize(count);
    // Records lie on a grid from the first offset; anything else is not one of ours.
    if ((offset - kFirstRecordOffset) % size != 0)
        return 0;
    const qint64 levelBytes = size - 10;
    const qint64 end = device.size();
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
    std::vector<char> record(static_cast<size_t>(levelBytes));
#endif
    int read = 0;
    qint64 previousTime = 0;
    for (qint64 position = offset; position >= kFirstRecordOffset && read < maxRecords; position -= size)
    {
        char frame[10];
        if (position + size > end || !device.seek(position) || device.read(frame, 10) != 10)
            break;
        if (frame[0] != 'T' || frame[9] != 'F')
            break;
        const qint64 timeMs = qFromLittleEndian<qint64>(frame + 1);
        if (read > 0 && timeMs >= previousTime)
            break;
        WaterfallLinePtr line;
        if (KnownRecord* slot = known ? known->KnownSlot(position) : nullptr;
            slot && slot->offset == position)
        {
            line = slot->line.lock();
            if (line && (line->content != slot->content || line->timeMs != timeMs ||
                         line->levels.size() != static_cast<size_t>(count)))
                line.reset();
        }
        if (!line)
        {
            line = std::make_shared<WaterfallLine>();
            line->timeMs = timeMs;
            if (spare != nullptr && !spare->empty())
            {
                line->levels = std::move(spare->back());
                spare->pop_back();
            }
            line->levels.resize(static_cast<size_t>(count));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            // The file's byte order is the machine's: the levels are read in place.
            if (device.read(reinterpret_cast<char*>(line->levels.data()), levelBytes) != levelBytes)
                break;
#else
            if (device.read(record.data(), levelBytes) != levelBytes)
                break;
            for (int i = 0; i < count; ++i)
                line->levels[static_cast<size_t>(i)] = GetDouble(record.data() + 8 * static_cast<qint64>(i));
#endif
            if (known)
                known->Remember(position, line);
        }
        lines.append(line);
        previousTime = timeMs;
        ++read;
    }
    return read;
}

void WaterfallPage::Clear()
{
    ForgetKnownRecords();
    lines.clear();
    rows.clear();
    newest.reset();
    fill = RowFill();
    offsets.clear();
    count = 0;
    lastMappedTime = 0;
    writePosition = kFirstRecordOffset;
}
