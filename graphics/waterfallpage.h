#pragma once

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "utils.h"
#include "waterfallline.h"
#include "waterfalloffsets.h"

// One waterfall history with its image and its optional buffer file. The buffer file is a plain run
// of fixed-size little-endian records from offset 4 on (bytes 0-3 are never written):
//   'T' | int64 time in ms | 'F' | count doubles
// with no header: the reader takes count from the page.
class WaterfallPage
{
public:
    WaterfallPage();
    ~WaterfallPage();
    WaterfallPage(const WaterfallPage&) = delete;
    WaterfallPage& operator=(const WaterfallPage&) = delete;

    static constexpr qint64 kFirstRecordOffset = 4;
    static qint64 RecordSize(int count) { return 10 + 8 * static_cast<qint64>(count); }

    // Starts a new buffer file (truncated). The previous file of this page is closed and, when this
    // page created it, deleted. An empty name leaves the page without a file and returns true.
    bool SetFile(const QString& name);
    // Closes the buffer file and deletes it from disk, also one that ended on its own.
    void CloseFile();
    // Why the buffer file ended on its own (a write that failed, or the disk down to its floor of
    // free space), once: the reason is forgotten when taken. Empty when it did not.
    QString TakeEndReason();
    bool HasFile() const { return m_file != nullptr; }
    QString GetFileName() const { return m_fileName; }
    // Current size of the buffer file in bytes; 0 without a file.
    qint64 FileSize() const;

    // Free bytes the buffer file leaves on its disk: a record that would go below ends the buffer,
    // as a recording stops there.
    static constexpr quint64 kFreeSpaceFloor = CUtils::kRecordingFreeSpaceFloor;
    // Test hook: called before every record is written, with the open file.
    static void (*s_pBeforeWrite)(QFile& file);

    // Appends the record of a line (count points) and maps its time to the record's offset. A write
    // that fails, or one the disk has no room for above its floor, ends the buffer: the file is
    // closed and kept with every record written before, and the history stays in memory.
    bool WriteLine(const WaterfallLine& line);
    // The same, and the line object stands for its record when the record is read back while the
    // line is still held (see ReadBack).
    bool WriteLine(const WaterfallLinePtr& line);
    // Rewrites the record of a line already in the file (after its levels were raised by a merge).
    bool RewriteLine(const WaterfallLine& line);
    bool RewriteLine(const WaterfallLinePtr& line);
    // Offset of the record whose time is nearest to timeMs, -1 when none lies within 1000 ms.
    qint64 FindOffset(qint64 timeMs) const;

    // Reads up to maxRecords records of count points backwards in time, starting with the record at
    // offset, newest first, into lines. Stops at the first record that is short, not framed by 'T' and
    // 'F', not older than the one read before, or at the first record of the file. Returns the number
    // of lines appended.
    static int ReadRecordsBack(QIODevice& device, qint64 offset, int count, int maxRecords,
                               WaterfallLineList& lines);
    // The same, the levels of each line read into a vector taken from `spare` while it has any: memory
    // already in use needs no new pages, which cost more than the read itself on a large history.
    static int ReadRecordsBack(QIODevice& device, qint64 offset, int count, int maxRecords,
                               WaterfallLineList& lines, std::vector<std::vector<double>>& spare);
    // ReadRecordsBack on the buffer file, except that a record whose line is still held in memory
    // (written or read back before, with the same time and content) hands over that line instead
    // of reading and decoding its levels again; its frame and time are still read and checked. The
    // file is written by this page only, which forgets a record's line whenever it writes the
    // record.
    int ReadBack(qint64 offset, int maxRecords, WaterfallLineList& lines);
    // How many recent records ReadBack may recognise (the lines a history can hold); at most 65536.
    void SetKnownRecords(int records);
    // Whether records of this page are on disk to read back: a buffer file open, or one that ended on
    // its own and is not deleted yet.
    bool HasRecords() const { return m_file != nullptr || !m_endedFile.isEmpty(); }
    // Reads up to maxRecords of the newest records back in time, newest first, into lines, from the
    // buffer file or from one that ended on its own; as ReadBack. Returns the number appended.
    int ReadNewest(int maxRecords, WaterfallLineList& lines);

    // Forgets the whole history: lines, rows, newest line, offsets and count; the file content is
    // logically discarded (the next record goes to the first offset again).
    void Clear();

    WaterfallLineList lines;  // newest first
    WaterfallLineList rows;   // merged image rows, newest first
    WaterfallLinePtr newest;  // the most recent line, the merge target
    // Rows older than the lines in memory still to be merged from the buffer file, a few per paint:
    // the record read next (-1: none), the time it must lie before, and the row being merged.
    struct RowFill
    {
        qint64 offset = -1;
        qint64 beforeMs = 0;
        WaterfallLinePtr row;
        int lines = 0;
    };
    RowFill fill;
    WaterfallOffsets offsets;
    qint64 writePosition = kFirstRecordOffset;
    QImage image;
    int count = 0;
    bool rebuild = false;
    bool recolour = false;
    qint64 lastMappedTime = 0;

private:
    // A record whose line may still be in memory. A weak reference: the history alone decides
    // what stays in memory.
    struct KnownRecord
    {
        qint64 offset = -1;
        quint64 content = 0;
        std::weak_ptr<WaterfallLine> line;
    };

    bool WriteRecord(qint64 offset, const WaterfallLine& line);
    bool RoomFor(qint64 bytes);
    void EndFile(const QString& reason);
    KnownRecord* KnownSlot(qint64 offset);
    void Remember(qint64 offset, const WaterfallLinePtr& line);
    void ForgetKnownRecords();
    static int ReadBackFrom(QIODevice& device, qint64 offset, int count, int maxRecords,
                            WaterfallLineList& lines, WaterfallPage* known,
                            std::vector<std::vector<double>>* spare = nullptr);

    QString m_fileName;
    std::unique_ptr<QFile> m_file;
    bool m_created = false;  // this page created m_fileName, so it may delete it
    QString m_endedFile;     // a file this page created that ended on its own, deleted at CloseFile
    QString m_endReason;
    // Free bytes of the file's disk when last asked, and the bytes written since.
    quint64 m_freeBytes = 0;
    qint64 m_writtenSinceQuery = -1;   // -1: not asked yet
    std::vector<KnownRecord> m_known;  // by record number modulo its size
    std::vector<char> m_record;        // the record being written
};
