#include "wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace WholeFile
{
namespace
{
// The file's bytes on the disk itself. A file system without a sync (EINVAL, ENOTSUP) has nothing more
// to give, which is no failure; any other error is (a delayed write that found no room).
bool SyncToDisk(int handle, QString* reason)
{
    if (handle < 0 || ::fsync(handle) == 0)
        return true;
    const int failure = errno;
    if (failure == EINVAL || failure == ENOTSUP || failure == EROFS)
        return true;
    *reason = QString::fromLocal8Bit(std::strerror(failure));
    return false;
}

// Why a write or flush failed. The file's own text says "Unknown error" for one the disk took only part
// of, so the system's reason for the part refused goes first.
QString Reason(const QFileDevice& file, int failure)
{
    return failure != 0 ? QString::fromLocal8Bit(std::strerror(failure)) : file.errorString();
}
}  // namespace

bool Commit(QSaveFile& file, QString* error)
{
    if (!file.isOpen())
    {
        // Nothing was written: the open failed and said why.
        if (error)
            *error = file.errorString();
        return false;
    }
    QString reason;
    errno = 0;
    const bool flushed = file.flush();
    const int failure = errno;
    if (!flushed || file.error() != QFileDevice::NoError)
        reason = Reason(file, failure);
    else
        SyncToDisk(file.handle(), &reason);
    if (reason.isEmpty() && file.commit())
        return true;
    if (!reason.isEmpty())
    {
        // Cancelled, the commit removes the written file and leaves the one in place alone.
        file.cancelWriting();
        file.commit();
    }
    else
    {
        reason = file.errorString();
    }
    if (error)
        *error = reason;
    return false;
}

bool Write(QFileDevice& file, const QByteArray& bytes, QString* error)
{
    errno = 0;
    const qint64 written = file.write(bytes);
    const int failure = errno;
    if (written == bytes.size())
        return true;
    if (error)
        *error = Reason(file, failure);
    return false;
}

bool Save(const QString& path, const QByteArray& bytes, QString* error, void (*beforeCommit)(QSaveFile& file))
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!Write(file, bytes, error))
        return false;
    if (beforeCommit)
        beforeCommit(file);
    return Commit(file, error);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString CopyAside(const QString& path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files))
    {
        const QString kept = folder.filePath(name);
        if (Read(kept) == bytes)
            return kept;
    }
    const QString base = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("-%1").arg(n);
    if (QFile::copy(path, target))
        return target;
    QFile::remove(target);
    return QString();
}
}  // namespace WholeFile
