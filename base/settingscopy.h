#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <optional>

#include "settingsmerge.h"

class QLockFile;
class QSettings;
class QTemporaryDir;

// The run's own copy of the settings file, which every QSettings user of the run reads and writes
// (Path()). QSettings never opens the stored file itself: a sync that a full disk cut short would be
// renamed over it and called done. The copy reaches the stored file only through PutInPlace, which
// checks it whole first and writes the stored file through the save step of every whole file.
//
// The copy lives beside the stored file, on its file system, in a folder of this run's own
// ("settings-XXXXXX"), which the run holds locked (flock) for its whole life: a start removes only the
// folders whose lock it can take, those of runs that were killed, and nothing of a running program.
// Nothing of the settings is kept in the temporary folder. Every temporary file of the copy, of the
// stored file's save and of the checks lies in that folder, so a kill at any moment leaves nothing the
// next start does not remove.
//
// Not thread-safe: the owner serialises every call.
class CSettingsCopy
{
public:
    CSettingsCopy();
    // Removes the run's folder with the copy in it.
    ~CSettingsCopy();

    CSettingsCopy(const CSettingsCopy&) = delete;
    CSettingsCopy& operator=(const CSettingsCopy&) = delete;

    // Makes `bytes` the copy, beside the stored file `storedPath`, and removes the folders of runs that
    // ended without removing theirs. `stored` is what the stored file holds now: the keys it holds that
    // `bytes` does not are taken out on purpose (a cleaned or damaged file), every other key must reach
    // the stored file again. False, with the reason in *error, when the copy could not be written.
    bool Make(const QString& storedPath, const QByteArray& bytes, const QByteArray& stored, QString* error);
    bool IsMade() const;
    // What the run read at its start, when the copy could be made only later (Make then read the stored
    // file as another run may have changed it meanwhile): the run's own values, so that what came from
    // another run never counts as this run's change.
    void SetReadAtStart(const QMap<QString, QVariant>& read);
    QString Path() const;
    QString StoredPath() const;

    // Makes `bytes` the run's copy in a new file (QSettings keeps what it read of a file by its path,
    // size and time, and a file replaced under it could read as the one it held). The keys the copy
    // held that `bytes` does not are taken out on purpose. The earlier copy stays when this fails.
    bool Replace(const QByteArray& bytes, QString* error);

    // QSettings' reading of the copy, held for the life of the copy: every settings object opened on
    // the copy shares it, so a copy that a sync left cut short is written whole again from it.
    QSettings& Settings();

    // Replaces the stored file by `bytes` through the save step of every whole file, its temporary
    // file in the run's folder (beside the target when the stored file is a link, which stays a link);
    // the stored file stays as it was on any failure, and one made unreadable or read-only is refused.
    bool WriteStored(const QByteArray& bytes, QString* error);
    // What the stored file held when this run last read or wrote it.
    const QByteArray& Stored() const;

    // A copy removed, emptied or left without its folder while the run goes on is written anew from
    // what the run holds (QSettings' reading of it and the stored file), before any settings object
    // reads it as empty. True when the copy is whole now.
    bool Restore(QString* error);

    // True when the copy changed since it was last put in place, or the last put failed, or a settings
    // object could not write its change to the copy (a full disk): that is written now when it can be.
    bool NeedsPut();

    // Puts the copy in place as the stored file, under a lock on the stored file against other runs:
    //  - the run's settings and the stored file are merged (CSettingsMerge): the run's own changes
    //    stay, every other key is as the stored file has it now, another run's changes included;
    //  - a stored file changed under the run that does not read whole (cut short, even at a line
    //    break; emptied to blanks; damaged; of another build) took nothing out: it is copied aside,
    //    told once, and the run's settings replace it whole;
    //  - keys no settings object can look up as written are left out, with a line in the messages;
    //  - the copy is written anew from the merge when it holds anything else, then read back: its last
    //    line whole, every key QSettings holds for it and every key of the merge, `document` as its
    //    array when the document is the run's change, and nothing the start would judge damaged;
    //  - then, unless `writeStored` is false, the stored file is replaced by it whole or not at all.
    // True with the bytes put in place in *written; false with the system's reason in *error when it
    // could find one. The stored file is left byte for byte as it was on any failure. A stored file
    // that is a link is written through to the file it names; one the operator made unreadable or
    // read-only is not replaced.
    // With `lockBusy` given, the lock is not waited for: *lockBusy then tells whether another run held
    // it, and nothing was done.
    bool PutInPlace(QByteArray* written, QString* error, bool writeStored = true,
                    const std::optional<QByteArray>& document = std::nullopt, bool* lockBusy = nullptr);

    // A parameter file taken over: `bytes`, with the `cleared` keys set empty, become the copy and
    // replace the stored file whole, nothing of the earlier settings merged in. On any failure the
    // earlier copy and the stored file stay as they were. `whole` tells whether the new copy read back
    // whole (a copy cut short gives no reason of its own).
    bool TakeOver(const QByteArray& bytes, const QStringList& cleared, bool writeStored, QString* error,
                  bool* whole);

    // The stored file's lock against other runs' puts, for an owner that must not wait for it while it
    // holds locks of its own: it waits for the lock first (WaitForStoredLock, as long as a put waits),
    // then hands it to the copy (UseStoredLock) for the puts and take-overs it makes meanwhile. These
    // take no lock of their own then, and wait for none: when the owner could not take it they fail at
    // once, as a put that found it held. Null hands it back: they take their own again.
    static QString StoredLockPath(const QString& storedPath);
    static bool WaitForStoredLock(QLockFile& lock);
    void UseStoredLock(QLockFile* lock);

    // The keys of the array "configuration_xml", which the document's save rewrites whole.
    static bool IsArrayKey(const QString& lookedUpKey);

private:
    struct SStamp
    {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const SStamp& other) const;
    };
    static SStamp StampOf(const QString& path);

    // Writes to the copy what settings objects set and could not write (a full disk): QSettings keeps
    // it pending in its reading, which any settings object opened on the copy writes. False while it
    // still cannot be written.
    bool WritePending();
    // The run's folder, locked, made at the first use and again when it was removed under the run.
    bool EnsureFolder(QString* error);
    bool FolderIsHeld() const;
    void ReleaseFolder();
    // Removes the folders of runs that ended without removing theirs, and the temporary files a put
    // through a link left beside the link's target.
    void RemoveLeftovers() const;
    QString NewName(const QString& stem);
    // Writes `bytes` as a new copy and makes it the run's; the keys in `removed` are taken out.
    bool Switch(const QByteArray& bytes, QString* error);

    // The run's settings merged with the stored file's bytes `stored` (CSettingsMerge): `taken` tells
    // whether the stored file read whole and came in; otherwise `notWhole` says why, and nothing of it
    // came in.
    struct SMerged
    {
        CSettingsMerge::SResult result;
        CSettingsMerge::Values ours;
        bool taken = true;
        QString notWhole;
    };
    std::optional<SMerged> MergeWith(const QByteArray& stored, QString* error);
    // What the run's copy holds: QSettings' reading of it, which a copy removed or emptied under the
    // run keeps until something syncs it, and which a copy cut by a full disk never lost.
    CSettingsMerge::Values OursValues() const;
    // The values of m_stored, read once for each m_stored.
    const CSettingsMerge::Values* BaseValues(QString* error);
    // Writes the copy anew holding `values`.
    bool WriteCopy(const CSettingsMerge::Values& values, QString* error);
    // The copy holds the merge whole: its last line, every key QSettings holds for it and every key of
    // the merge, the run's document when it is the run's change, and nothing the start would judge
    // damaged.
    bool IsWhole(const QByteArray& copy, const SMerged& merged,
                 const std::optional<QByteArray>& document) const;
    // A stored file that did not read whole is copied aside and told, once for each file found.
    void KeepRefused(const QByteArray& stored, const QString& why);
    void SetStoredBytes(const QByteArray& bytes, const SStamp& stamp);
    // The stored file's bytes now, read again only when it changed on the disk; its stamp in *stamp. A
    // stored file gone or emptied reads as m_stored.
    QByteArray CurrentStored(SStamp* stamp) const;
    // The looked-up keys of m_stored that QSettings reads.
    const QSet<QString>& StoredKeys() const;
    // The file a put replaces: the stored file, or the file its link names.
    QString TargetPath() const;
    // Why a file of `size` bytes cannot be written beside the copy now: the system's reason for a write
    // of as many bytes (a full disk, a file-size limit, a read-only file system); empty when it can.
    QString ProbeReason(qint64 size);
    // The stored file's lock for a put: the owner's (UseStoredLock), else `own` waited for up to `waitMs`.
    // *locked tells whether it is held.
    QLockFile& StoredLock(QLockFile& own, int waitMs, bool* locked);

    QString m_storedPath;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    int m_lockHandle = -1;
    QString m_path;
    int m_names = 0;  // names given in the folder, which names the next one
    std::unique_ptr<QSettings> m_pSettings;
    QByteArray m_stored;
    SStamp m_storedStamp;  // the stored file on the disk when m_stored was read or written
    mutable std::optional<QSet<QString>> m_storedKeys;
    // Looked-up keys of m_stored that the run took out on purpose and that may stay out.
    QSet<QString> m_removed;
    // The run's own last value of each key: what it read at its start, or last put of its own.
    CSettingsMerge::Values m_own;
    std::optional<CSettingsMerge::Values> m_baseValues;  // m_stored's, once read
    bool m_baseHasDocument = false;                      // m_stored holds a document
    QByteArray m_refused;  // the last stored file found that did not read whole, told and kept aside
    SStamp m_putStamp;
    bool m_putFailed = false;
    QLockFile* m_pStoredLock = nullptr;  // the owner's, taken ahead of its puts
};
