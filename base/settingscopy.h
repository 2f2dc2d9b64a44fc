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
    // file in the run's folder; the stored file stays as it was on any failure.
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
    //  - the keys another run (or a hand) changed in the stored file since this run last read or wrote
    //    it come into the copy, removals too; the copy's own changes stay;
    //  - a copy that is not whole (gone, emptied, cut by a full disk, or lacking keys of the stored file
    //    that this run did not take out on purpose) is written anew from what the run holds: QSettings'
    //    reading of it and the stored file;
    //  - the copy is read back: every key QSettings holds for it, its last line whole, every key of
    //    the stored file (but those of an older document's array), and, when given, `document` as its
    //    array;
    //  - then, unless `writeStored` is false, the stored file is replaced by it whole or not at all.
    // True with the bytes put in place in *written; false with the system's reason in *error when it
    // could find one. The stored file is left byte for byte as it was on any failure.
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
    // Removes the folders of runs that ended without removing theirs.
    void RemoveLeftovers() const;
    QString NewName(const QString& stem);
    // Writes `bytes` as a new copy and makes it the run's; the keys in `removed` are taken out.
    bool Switch(const QByteArray& bytes, QString* error);
    // Writes the copy anew from QSettings' reading of it and the stored file `stored`. `savingDocument`:
    // the run is saving its document, which is then the one the copy keeps.
    bool Rebuild(const QByteArray& stored, QString* error, bool savingDocument = false);
    bool IsWhole(const QByteArray& copy, const QSet<QString>& storedKeys,
                 const std::optional<QByteArray>& document) const;
    void SetStoredBytes(const QByteArray& bytes, const SStamp& stamp);
    // The stored file's bytes now, read again only when it changed on the disk; its stamp in *stamp. A
    // stored file gone or emptied reads as m_stored.
    QByteArray CurrentStored(SStamp* stamp) const;
    // The looked-up keys of m_stored that QSettings reads.
    const QSet<QString>& StoredKeys() const;
    // The keys and values QSettings reads from `bytes`, by the key as QSettings looks it up.
    // Nothing, with the reason in *error, when they could not be read.
    std::optional<QMap<QString, QVariant>> ValuesOf(const QByteArray& bytes, QString* error);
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
    SStamp m_putStamp;
    bool m_putFailed = false;
    QLockFile* m_pStoredLock = nullptr;  // the owner's, taken ahead of its puts
};
