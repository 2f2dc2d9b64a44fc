#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Files the program rewrites whole: written aside and put in place at the end (QSaveFile), so a write
// that fails at any point leaves the file that was there as it was.
namespace WholeFile
{
// Replaces the file at `path` with `bytes`. False, with the reason in *error (when given), when the
// file could not be written. `beforeCommit`, when set, is called with the written file just before it
// is put in place: tests make the write fail there (QSaveFile::cancelWriting) as a full disk would.
bool Save(const QString& path, const QByteArray& bytes, QString* error = nullptr,
          void (*beforeCommit)(QSaveFile& file) = nullptr);
}  // namespace WholeFile
