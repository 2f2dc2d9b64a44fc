#include "wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace WholeFile
{
bool Save(const QString& path, const QByteArray& bytes, QString* error, void (*beforeCommit)(QSaveFile& file))
{
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (saved && beforeCommit)
        beforeCommit(file);
    saved = saved && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

namespace
{
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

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
        if (Bytes(kept) == bytes)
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
