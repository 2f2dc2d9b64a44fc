#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

// Files the program rewrites whole: written aside and put in place at the end (QSaveFile), so a write
// that fails at any point leaves the file that was there as it was.
namespace WholeFile
{
// Puts a file written through `file` in place, only once all its bytes reached the disk: the tail
// still buffered is flushed, the file's error state read and the file synced (where the file system
// offers a sync) before the commit. QSaveFile::commit() alone would rename a file whose last flush
// failed (a full disk) over the old one and call it done. On any failure the write is cancelled, the
// file that was there stays byte for byte as it was, and false comes back with the reason in *error
// (when given). Every file the program rewrites whole is put in place through here.
bool Commit(QSaveFile& file, QString* error = nullptr);

// Writes `bytes` to `file`; false, with the reason in *error (when given), when the file took less. A
// write the disk took only part of sets no error on the file (it reads "Unknown error"): the reason is
// then the system's for the part refused ("No space left on device", "File too large").
bool Write(QFileDevice& file, const QByteArray& bytes, QString* error = nullptr);

// Replaces the file at `path` with `bytes`. False, with the reason in *error (when given), when the
// file could not be written. `beforeCommit`, when set, is called with the written file just before it
// is put in place: tests make the write fail there (QSaveFile::cancelWriting) as a full disk would.
bool Save(const QString& path, const QByteArray& bytes, QString* error = nullptr,
          void (*beforeCommit)(QSaveFile& file) = nullptr);

// The bytes of the file at `path`; empty when it cannot be read, which counts as empty, as it does
// for QSettings.
QByteArray Read(const QString& path);

// Keeps a copy of the file at `path` beside it as "<name>.bad-<yyyyMMdd-hhmmss>" (a counter added when
// that name is taken), for a file the program could not read whole and may later replace. A copy of
// the same bytes kept earlier is the copy: a file is kept aside once however often it is read. The
// copy's path, or an empty string when none could be made.
QString CopyAside(const QString& path);
}  // namespace WholeFile
