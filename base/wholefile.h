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

// Keeps a copy of the file at `path` beside it as "<name>.bad-<yyyyMMdd-hhmmss>" (a counter added when
// that name is taken), for a file the program could not read whole and may later replace. A copy of
// the same bytes kept earlier is the copy: a file is kept aside once however often it is read. The
// copy's path, or an empty string when none could be made.
QString CopyAside(const QString& path);
}  // namespace WholeFile
