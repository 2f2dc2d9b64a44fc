#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

#include "filesizelimit.h"

// A save the operator makes over a file already there, on a disk with room for all but the last byte
// of the new file. The file devices buffer what is written (up to 16 KB), so the last bytes meet the
// full disk only in the flush when the file is put in place: the one step a save can miss.
//
// `save` is what the operator does (the scripted prompt choosing `path`, the window's button or
// action) and is run twice: once with room, to learn the bytes it writes, then over `earlier` with
// every file of the process held one byte short of them (`shortDisk` true: the run that must tell its
// failure where the window tells one). Checked here: the save writes something else than `earlier`
// with room; on the short disk the file at `path` is `earlier` byte for byte and nothing of the
// cancelled write stays in its folder. The bytes written with room come back.
inline QByteArray ExpectShortDiskKeepsEarlierFile(const QString& path, const QByteArray& earlier,
                                                  const std::function<void(bool shortDisk)>& save)
{
    auto read = [&]
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto writeEarlier = [&]
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(earlier), earlier.size());
    };
    writeEarlier();
    save(false);
    const QByteArray written = read();
    EXPECT_FALSE(written.isEmpty()) << "the save wrote nothing with room";
    EXPECT_NE(written, earlier) << "a save of the earlier bytes shows nothing";

    writeEarlier();
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    {
        CFileSizeLimit limit(static_cast<rlim_t>(written.size() - 1));
        EXPECT_TRUE(limit.Active());
        save(true);
    }
    EXPECT_EQ(read(), earlier) << "the earlier file was replaced";
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before);
    return written;
}
