#pragma once

#include <QString>

class ISignalsArchive;
class QSaveFile;

// The signals archive on disk ("archive.xml"): user groups and entries as attributes of one XML
// document; the predefined groups are fixed in the program and not stored. Loading fills the
// library's archive; saving rewrites the whole file from it, atomically, and keeps the file it
// replaced as "<name>.bak".
class CArchiveFile
{
public:
    // The deepest element an archive file may hold. The archive is three levels deep (the archive, its
    // two lists, their groups and entries); what else an archive holds is passed over and reported,
    // so a few levels more are still read. A file nested deeper is unreadable: refused before it is
    // read, it cannot make the reader hold one open element per level, gigabytes for a file of
    // millions of levels.
    static constexpr int kMaxDepth = 8;

    enum class LoadResult
    {
        Missing,     // no file: a first start
        Complete,    // every group and entry was taken
        Partial,     // some content was refused or not read (see the error text); the rest was taken
        Unreadable,  // the file exists but is no archive document; nothing was taken
    };

    // Reads the file into the archive. The two lists are found by their names ("UserGroups",
    // "SignalEntries"); a missing list reads as empty. Groups and entries are taken in id order,
    // whatever their order in the file; an element whose "Index" or "GroupIndex" is not a number, or
    // that the archive refuses, is skipped and named in *error, the others load, and the files a
    // skipped entry names stay in use. A missing attribute reads as 0 or empty. Anything else under the
    // top element (another element, an unknown attribute, text, a comment) is not taken, and a save
    // would lose it: the load is partial then, its first such item named in *error.
    static LoadResult Load(ISignalsArchive& archive, const QString& path, QString* error);

    // Load, but all or nothing: the file is taken only when every group and entry of it loads (tried
    // first on an archive that keeps only their ids). Unreadable, with the reason in *error, for a
    // file that would load in part: nothing of it was taken. Partial only when the archive then
    // refused what the trial took (memory running out): what loaded stays, as after Load.
    static LoadResult LoadWhole(ISignalsArchive& archive, const QString& path, QString* error);

    // What becomes of "<path>.bak" when a save replaces the file.
    enum class Backup
    {
        FromReplaced,  // the file replaced takes its place
        Untouched,     // it stays as it is: the file replaced was not read, and is no good copy
    };

    // Writes the archive's user groups and entries, attributes in a fixed order, so that the same
    // archive always gives the same bytes; numbers are written exactly. The old file stays untouched
    // unless every byte of the new one reached the disk, and then remains as "<path>.bak" as `backup`
    // says. False with the reason in *error.
    static bool Save(ISignalsArchive& archive, const QString& path, QString* error,
                     Backup backup = Backup::FromReplaced);

    // Copies a file that could not be read completely beside itself as "<name>.bad-<yyyyMMdd-hhmmss>"
    // (with "-2", "-3"... when another file took that name in the same second), so that no later save
    // loses what it held; returns the copy's path, empty when the copy failed.
    static QString SetAside(const QString& path);

    // For tests only: when set, Save calls it with the written file just before committing it, so a
    // test can make the write fail there (QSaveFile::cancelWriting) as a full disk would.
    static void (*s_pBeforeCommit)(QSaveFile& file);
    // For tests only: when set, SetAside copies the file through it instead of QFile::copy, so a test
    // can make the copy fail as a full disk would. It answers whether the copy was made.
    static bool (*s_pCopy)(const QString& from, const QString& to);
};
