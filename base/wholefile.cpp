#include "wholefile.h"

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
}  // namespace WholeFile
