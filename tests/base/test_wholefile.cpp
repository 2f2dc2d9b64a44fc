#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "failingwrites.h"
#include "filesizelimit.h"
#include "tempdir.h"
#include "wholefile.h"

namespace
{
QByteArray Pattern(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i % 61);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A full disk without root or a small file system: past `limit` bytes the kernel refuses every write
// with EFBIG, as it refuses one with ENOSPC when the disk is full. What is still in the file device's
// buffer when the file is put in place is written only then, by the flush inside the commit.
struct ShortWrite
{
    const char* name;
    int oldSize;
    int newSize;
    int pieceSize;  // the new bytes are written in pieces of this size
    rlim_t limit;   // how far the new file may grow
};

// The new bytes of a save through WholeFile::Commit, written as `write` describes. A piece the device
// took short ends the save as every writer of the program ends it: the file is dropped uncommitted.
bool SaveInPieces(const QString& path, const ShortWrite& write, QString* error)
{
    const QByteArray bytes = Pattern(write.newSize, 'a');
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int at = 0; at < bytes.size(); at += write.pieceSize)
    {
        const int size = std::min(write.pieceSize, bytes.size() - at);
        if (!WholeFile::Write(file, QByteArray::fromRawData(bytes.constData() + at, size), error))
            return false;
    }
    return WholeFile::Commit(file, error);
}
}  // namespace

TEST(WholeFile, ASaveWhoseBytesCannotAllReachTheDiskKeepsTheEarlierFileAndSaysWhy)
{
    const ShortWrite cases[] = {
        // The whole file is buffered and written only by the commit's flush.
        {"one write of 1,000 bytes", 500, 1000, 1000, 100},
        {"one write of 10,000 bytes", 20000, 10000, 10000, 4096},
        // Written in small pieces: every full buffer reaches the disk, the tail only at the commit.
        {"100,000 bytes in lines, the limit in its tail", 3000, 100000, 80, 100000 - 1000},
        // Written past the buffer at once: the write itself comes back short.
        {"one write of 40,000 bytes", 2000, 40000, 40000, 30000},
    };
    for (const ShortWrite& write : cases)
    {
        SCOPED_TRACE(write.name);
        CTempDir folder;
        const QString path = QString::fromStdString(folder.File("kept.xml"));
        const QByteArray old = Pattern(write.oldSize, 'A');
        WriteFile(path, old);

        QString error;
        bool saved = true;
        {
            CFileSizeLimit limit(write.limit);
            ASSERT_TRUE(limit.Active());
            saved = SaveInPieces(path, write, &error);
        }
        EXPECT_FALSE(saved);
        // The system's own reason, wherever the refusal met the save.
        EXPECT_EQ(error.toStdString(), std::strerror(EFBIG));
        EXPECT_EQ(FileBytes(path), old);
        // Nothing of the cancelled write stays beside it.
        EXPECT_EQ(QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files),
                  QStringList{"kept.xml"});

        // With room again the same save goes through.
        EXPECT_TRUE(SaveInPieces(path, write, &error)) << error.toStdString();
        EXPECT_EQ(FileBytes(path), Pattern(write.newSize, 'a'));
    }
}

TEST(WholeFile, SaveReportsAShortWriteAndAFolderThatCannotBeWritten)
{
    CTempDir folder;
    const QString path = QString::fromStdString(folder.File("tasks.xml"));
    const QByteArray old("<old/>");
    WriteFile(path, old);
    QString error;
    {
        CFileSizeLimit limit(2);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WholeFile::Save(path, QByteArray(3000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileBytes(path), old);

    // Past the buffer the write goes to the disk at once and comes back short, with no error set on the
    // file: the reason is the system's.
    {
        CFileSizeLimit limit(30000);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WholeFile::Save(path, QByteArray(40000, 'x'), &error));
    }
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(FileBytes(path), old);

    error.clear();
    EXPECT_FALSE(WholeFile::Save(QString::fromStdString(folder.File("missing/tasks.xml")), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_TRUE(WholeFile::Save(path, "<new/>", &error));
    EXPECT_EQ(FileBytes(path), QByteArray("<new/>"));
}
