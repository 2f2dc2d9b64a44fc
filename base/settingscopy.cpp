#include "settingscopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "settingsfilereader.h"
#include "wholefile.h"

namespace
{
// The run's folder beside the stored file, and the file in it whose lock tells the run is alive.
const QString kFolderPattern = QStringLiteral("settings-XXXXXX");
const QString kFolderGlob = QStringLiteral("settings-??????");
const QString kRunLockName = QStringLiteral("run.lock");
const QString kArraySizeKey = QStringLiteral("configuration_xml/size");
const QString kArrayPrefix = QStringLiteral("configuration_xml/");
// A folder without its lock file is one being made, or one whose run died making it: only the latter
// lives this long.
constexpr qint64 kUnlockedFolderAgeMs = 60000;
// Another run holds the stored file's lock for the few milliseconds of its own put; one that held it
// longer hangs, and this run must not hang with it.
constexpr int kStoredLockWaitMs = 10000;

QString SystemReason(int failure)
{
    return QString::fromLocal8Bit(std::strerror(failure));
}

QSet<QString> LookedUpKeys(const QStringList& keys)
{
    const QStringList looked = CSettingsFileReader::LookedUpKeys(keys);
    return QSet<QString>(looked.cbegin(), looked.cend());
}

QSet<QString> KeysOf(const QByteArray& file)
{
    return LookedUpKeys(CSettingsFileReader::Keys(file));
}

// The file without the keys QSettings, once it has read them, writes as other keys or as none: a copy
// holding one would read back short at every save, and refuse them all. They are dropped as the copy is
// made, with a line in the messages.
QByteArray WithoutUnsavableKeys(const QByteArray& file)
{
    const QStringList unsavable = CSettingsFileReader::UnsavableKeys(file);
    if (unsavable.isEmpty())
        return file;
    int dropped = 0;
    const QByteArray kept = CSettingsFileReader::WithoutKeys(file, unsavable, &dropped);
    qWarning().noquote() << "Settings: dropped" << dropped << "line(s) of keys that cannot be written back as"
                         << "they are read:" << unsavable.join(QStringLiteral(", "));
    return kept;
}

// The entries of the document's array among `values`.
QMap<QString, QVariant> ArrayOf(const QMap<QString, QVariant>& values)
{
    QMap<QString, QVariant> array;
    for (auto it = values.lowerBound(kArrayPrefix); it != values.cend() && it.key().startsWith(kArrayPrefix);
         ++it)
        array.insert(it.key(), it.value());
    return array;
}

void RemoveArray(QMap<QString, QVariant>& values)
{
    auto it = values.lowerBound(kArrayPrefix);
    while (it != values.end() && it.key().startsWith(kArrayPrefix))
        it = values.erase(it);
}

// A folder without a lock file is a run's only when it holds nothing but files a run makes in it (the
// copies, the files read and written beside them and their temporary and lock files): a folder of the
// operator's that happens to be named alike is never removed.
bool IsRunFolder(const QString& path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return std::all_of(entries.cbegin(), entries.cend(),
                       [](const QFileInfo& entry)
                       {
                           static const QRegularExpression kRunFile(
                               QStringLiteral("^(settings|read|stored|probe)-[0-9]+\\.ini(\\..+)?$"));
                           return entry.isFile() && !entry.isSymLink() &&
                                  kRunFile.match(entry.fileName()).hasMatch();
                       });
}

// The folder's entries are gone with the folder; the folder itself is synced so a rename into it
// survives a power cut.
void SyncFolder(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}
}  // namespace

bool CSettingsCopy::SStamp::operator==(const SStamp& other) const
{
    return exists == other.exists && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

CSettingsCopy::SStamp CSettingsCopy::StampOf(const QString& path)
{
    SStamp stamp;
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    return stamp;
}

CSettingsCopy::CSettingsCopy() = default;

CSettingsCopy::~CSettingsCopy()
{
    // Ended before its file goes, or its destructor could write the file again.
    m_pSettings.reset();
    ReleaseFolder();
}

bool CSettingsCopy::IsArrayKey(const QString& lookedUpKey)
{
    return lookedUpKey.startsWith(kArrayPrefix);
}

bool CSettingsCopy::IsMade() const
{
    return m_pSettings != nullptr;
}

QString CSettingsCopy::Path() const
{
    return m_path;
}

QString CSettingsCopy::StoredPath() const
{
    return m_storedPath;
}

QSettings& CSettingsCopy::Settings()
{
    return *m_pSettings;
}

const QByteArray& CSettingsCopy::Stored() const
{
    return m_stored;
}

bool CSettingsCopy::FolderIsHeld() const
{
    if (!m_pFolder || m_lockHandle < 0)
        return false;
    struct stat onDisk = {};
    struct stat held = {};
    return ::stat(QFile::encodeName(m_pFolder->filePath(kRunLockName)).constData(), &onDisk) == 0 &&
           ::fstat(m_lockHandle, &held) == 0 && onDisk.st_ino == held.st_ino && onDisk.st_dev == held.st_dev;
}

void CSettingsCopy::ReleaseFolder()
{
    // Removed while still locked, so no other start takes it for one of a run that died.
    m_pFolder.reset();
    if (m_lockHandle >= 0)
        ::close(m_lockHandle);
    m_lockHandle = -1;
}

void CSettingsCopy::RemoveLeftovers() const
{
    const QDir folder = QFileInfo(m_storedPath).absoluteDir();
    const QString own = m_pFolder ? QFileInfo(m_pFolder->path()).fileName() : QString();
    for (const QString& name :
         folder.entryList({kFolderGlob}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    {
        if (name == own)
            continue;
        const QString path = folder.filePath(name);
        const int handle =
            ::open(QFile::encodeName(path + QLatin1Char('/') + kRunLockName).constData(), O_RDWR | O_CLOEXEC);
        if (handle >= 0)
        {
            // The lock is free only once the run that took it has ended, however it ended.
            if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
                QDir(path).removeRecursively();
            ::close(handle);
            continue;
        }
        if (errno == ENOENT &&
            QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()) > kUnlockedFolderAgeMs &&
            IsRunFolder(path))
            QDir(path).removeRecursively();
    }
}

bool CSettingsCopy::EnsureFolder(QString* error)
{
    if (FolderIsHeld())
        return true;
    const QString storedFolder = QFileInfo(m_storedPath).absolutePath();
    QDir().mkpath(storedFolder);
    RemoveLeftovers();
    // Another start may take the lock file between its creation and its lock and remove the folder;
    // a folder whose lock file is still this one's after the lock is safe from then on.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        auto folder = std::make_unique<QTemporaryDir>(storedFolder + QLatin1Char('/') + kFolderPattern);
        if (!folder->isValid())
        {
            if (error)
                *error = folder->errorString();
            return false;
        }
        const QByteArray lockPath = QFile::encodeName(folder->filePath(kRunLockName));
        const int handle = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (handle < 0)
        {
            if (error)
                *error = SystemReason(errno);
            return false;
        }
        struct stat onDisk = {};
        struct stat held = {};
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::stat(lockPath.constData(), &onDisk) == 0 &&
            ::fstat(handle, &held) == 0 && onDisk.st_ino == held.st_ino)
        {
            ReleaseFolder();
            m_pFolder = std::move(folder);
            m_lockHandle = handle;
            return true;
        }
        ::close(handle);
    }
    if (error)
        *error = SystemReason(EAGAIN);
    return false;
}

QString CSettingsCopy::NewName(const QString& stem)
{
    return m_pFolder->filePath(QStringLiteral("%1-%2.ini").arg(stem).arg(++m_names));
}

bool CSettingsCopy::Make(const QString& storedPath, const QByteArray& bytes, const QByteArray& stored,
                         QString* error)
{
    m_storedPath = storedPath;
    SetStoredBytes(stored, StampOf(storedPath));
    const QByteArray copy = WithoutUnsavableKeys(bytes);
    m_removed = StoredKeys() - KeysOf(copy);
    return Switch(copy, error);
}

bool CSettingsCopy::Replace(const QByteArray& bytes, QString* error)
{
    const QByteArray copy = WithoutUnsavableKeys(bytes);
    const QSet<QString> removed = KeysOf(WholeFile::Read(m_path)) - KeysOf(copy);
    if (!Switch(copy, error))
        return false;
    m_removed += removed;
    return true;
}

bool CSettingsCopy::Switch(const QByteArray& bytes, QString* error)
{
    if (!EnsureFolder(error))
        return false;
    const QString path = NewName(QStringLiteral("settings"));
    if (!WholeFile::Save(path, bytes, error))
        return false;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_pSettings = std::move(settings);
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path = path;
    m_putStamp = StampOf(m_path);
    m_putFailed = false;
    return true;
}

QByteArray CSettingsCopy::CurrentStored(SStamp* stamp) const
{
    *stamp = StampOf(m_storedPath);
    if (*stamp == m_storedStamp)
        return m_stored;
    const QByteArray bytes = WholeFile::Read(m_storedPath);
    // Gone, emptied or unreadable: no run of the program saves such a file (each writes its document
    // and code whole), so it took nothing out. It counts as what this run last read or wrote, and the
    // next put writes it whole again from what the run holds.
    return bytes.isEmpty() ? m_stored : bytes;
}

bool CSettingsCopy::Restore(QString* error)
{
    if (!m_pSettings)
        return false;
    const SStamp copy = StampOf(m_path);
    if (FolderIsHeld() && copy.exists && (copy.size > 0 || m_pSettings->allKeys().isEmpty()))
        return true;
    // Gone or emptied under the run: before any settings object reads it as empty and writes the
    // window's defaults into it, the copy is written anew from what the run holds.
    qWarning().noquote() << "Settings: the copy" << m_path << "was taken away; it is written anew";
    SStamp stamp;
    const QByteArray stored = CurrentStored(&stamp);
    if (!Rebuild(stored, error))
        return false;
    SetStoredBytes(stored, stamp);
    return true;
}

bool CSettingsCopy::WritePending()
{
    // A copy taken away is not opened: a settings object would read it as empty into the reading that
    // the copy is rebuilt from (pending changes and all).
    const SStamp copy = StampOf(m_path);
    if (!FolderIsHeld() || !copy.exists || copy.size == 0)
        return true;
    const QSettings settings(m_path, QSettings::IniFormat);
    return settings.status() != QSettings::AccessError;
}

bool CSettingsCopy::NeedsPut()
{
    if (!m_pSettings)
        return false;
    const bool written = WritePending();
    return !written || m_putFailed || !(StampOf(m_path) == m_putStamp);
}

std::optional<QMap<QString, QVariant>> CSettingsCopy::ValuesOf(const QByteArray& bytes, QString* error)
{
    QMap<QString, QVariant> values;
    int dropped = 0;
    const QByteArray safe = CSettingsFileReader::WithoutUnsafeValues(bytes, &dropped);
    if (safe.isEmpty())
        return values;
    // QSettings reads files only: the bytes are read from a file of their own, named once, as QSettings
    // keeps what it read of a file by its path.
    if (!EnsureFolder(error))
        return std::nullopt;
    const QString path = NewName(QStringLiteral("read"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !WholeFile::Write(file, safe, error) || !file.flush())
        {
            if (error && error->isEmpty())
                *error = file.errorString();
            file.close();
            QFile::remove(path);
            return std::nullopt;
        }
    }
    {
        const QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            values.insert(CSettingsFileReader::LookedUpKey(key), settings.value(key));
    }
    QFile::remove(path);
    return values;
}

bool CSettingsCopy::Rebuild(const QByteArray& stored, QString* error, bool savingDocument)
{
    // What the run holds of its copy: QSettings' reading of it, which a copy removed or emptied under
    // the run keeps until something syncs it, and which a copy cut by a full disk never lost.
    QMap<QString, QVariant> values;
    for (const QString& key : m_pSettings->allKeys())
        values.insert(CSettingsFileReader::LookedUpKey(key), m_pSettings->value(key));

    const std::optional<QMap<QString, QVariant>> nowRead = ValuesOf(stored, error);
    const std::optional<QMap<QString, QVariant>> beforeRead =
        stored != m_stored ? ValuesOf(m_stored, error) : QMap<QString, QVariant>();
    if (!nowRead || !beforeRead)
        return false;
    const QMap<QString, QVariant>& now = *nowRead;
    const QMap<QString, QVariant>& before = *beforeRead;

    if (stored != m_stored)
    {
        // Another run, or a hand, wrote the stored file since this run last did: its changes come in,
        // removals too. The document goes whole: the other run's, unless this run wrote its own since,
        // or is writing it now (a save of the document puts the run's own in place even when it is
        // still the one the run read).
        const bool ownDocument = savingDocument || ArrayOf(values) != ArrayOf(before);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
        {
            const auto was = before.constFind(it.key());
            if (!IsArrayKey(it.key()) && (was == before.cend() || was.value() != it.value()))
                values.insert(it.key(), it.value());
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!IsArrayKey(it.key()) && !now.contains(it.key()))
                values.remove(it.key());
        if (!ownDocument)
        {
            RemoveArray(values);
            const QMap<QString, QVariant> array = ArrayOf(now);
            for (auto it = array.cbegin(); it != array.cend(); ++it)
                values.insert(it.key(), it.value());
        }
    }

    // Keys of the stored file the copy lost, which the run did not take out: a copy removed or emptied
    // under the run, then written by a settings object with the keys it changed only. The stored
    // file's document comes whole, and only when the copy has none.
    const bool haveArray = values.contains(kArraySizeKey);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
    {
        if (values.contains(it.key()) || m_removed.contains(it.key()) || (haveArray && IsArrayKey(it.key())))
            continue;
        values.insert(it.key(), it.value());
    }

    if (!EnsureFolder(error))
        return false;
    const QString path = NewName(QStringLiteral("settings"));
    // Begun as an empty file: QSettings writes none for no keys.
    if (!WholeFile::Save(path, QByteArray(), error))
        return false;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();
    // From here the new reading holds everything, even where its file was cut short.
    m_pSettings = std::move(settings);
    QFile::remove(m_path);
    m_path = path;
    return true;
}

bool CSettingsCopy::IsWhole(const QByteArray& copy, const QSet<QString>& storedKeys,
                            const std::optional<QByteArray>& document) const
{
    // What a full disk leaves of a file is its beginning. Every line QSettings writes ends with a line
    // break, so a file cut inside a line no longer ends with one; a file cut between lines lacks the
    // keys of the lines after the cut, and QSettings writes each of its keys once.
    if (!copy.isEmpty() && !copy.endsWith('\n'))
        return false;
    const QSet<QString> keys = KeysOf(copy);
    if (keys != LookedUpKeys(m_pSettings->allKeys()))
        return false;
    if (document)
    {
        const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(copy);
        if (array.verdict != CSettingsFileReader::Verdict::Document || array.bytes != *document)
            return false;
    }
    // Nothing the stored file holds is lost but what the run took out on purpose: an older document's
    // entries past the size of the one the copy holds, the lines the start-up check dropped.
    const bool haveArray = keys.contains(kArraySizeKey);
    return std::all_of(
        storedKeys.cbegin(), storedKeys.cend(),
        [&](const QString& key)
        { return keys.contains(key) || m_removed.contains(key) || (haveArray && IsArrayKey(key)); });
}

QString CSettingsCopy::ProbeReason(qint64 size)
{
    QString reason;
    if (!EnsureFolder(&reason))
        return reason;
    // Written as every whole file is, so the reason is the one a save of as many bytes meets.
    const QString path = NewName(QStringLiteral("probe"));
    if (WholeFile::Save(path, QByteArray(static_cast<int>(std::max<qint64>(size, 1)), '\n'), &reason))
        QFile::remove(path);
    return reason;
}

bool CSettingsCopy::WriteStored(const QByteArray& bytes, QString* error)
{
    if (m_storedPath.isEmpty())
        return false;
    // Written and synced in the run's folder, then renamed over the stored file: a kill at any moment
    // leaves the stored file whole and no temporary file beside it.
    if (!EnsureFolder(error))
        return false;
    const QString path = NewName(QStringLiteral("stored"));
    if (!WholeFile::Save(path, bytes, error))
        return false;
    const QFileInfo stored(m_storedPath);
    if (stored.exists())
        QFile::setPermissions(path, stored.permissions());
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(m_storedPath).constData()) != 0)
    {
        if (error)
            *error = SystemReason(errno);
        QFile::remove(path);
        return false;
    }
    SyncFolder(stored.absolutePath());
    SetStoredBytes(bytes, StampOf(m_storedPath));
    return true;
}

void CSettingsCopy::SetStoredBytes(const QByteArray& bytes, const SStamp& stamp)
{
    m_stored = bytes;
    m_storedStamp = stamp;
    m_storedKeys.reset();
}

const QSet<QString>& CSettingsCopy::StoredKeys() const
{
    if (!m_storedKeys)
    {
        int dropped = 0;
        m_storedKeys = KeysOf(CSettingsFileReader::WithoutUnsafeValues(m_stored, &dropped));
    }
    return *m_storedKeys;
}

bool CSettingsCopy::PutInPlace(QByteArray* written, QString* error, bool writeStored,
                               const std::optional<QByteArray>& document, bool* lockBusy)
{
    if (lockBusy)
        *lockBusy = false;
    if (!m_pSettings)
        return false;
    QString reason;
    QByteArray copy;
    QByteArray stored;
    const bool put = [&]
    {
        // Against another run's put of the same file, which would otherwise lose what this one brings.
        QLockFile own(StoredLockPath(m_storedPath));
        bool locked = false;
        QLockFile& lock = StoredLock(own, lockBusy ? 0 : kStoredLockWaitMs, &locked);
        if (!locked)
        {
            // Held by another run; otherwise the lock file could not be written (a full disk), whose
            // reason the write beside the copy below finds.
            if (lock.error() == QLockFile::LockFailedError)
            {
                reason = SystemReason(EWOULDBLOCK);
                if (lockBusy)
                    *lockBusy = true;
            }
            return false;
        }
        // A copy that lacks a change its settings object could not write is not put in place.
        if (!WritePending())
            return false;
        // The stored file is read again only when it changed on the disk since this run read or wrote
        // it: a put runs every second while keys change.
        SStamp stamp;
        stored = CurrentStored(&stamp);
        if (stored == m_stored)
            m_storedStamp = stamp;
        copy = WholeFile::Read(m_path);
        if (stored != m_stored || !FolderIsHeld() || !IsWhole(copy, StoredKeys(), document))
        {
            if (!Rebuild(stored, &reason, document.has_value()))
                return false;
            SetStoredBytes(stored, stamp);
            copy = WholeFile::Read(m_path);
            if (!IsWhole(copy, StoredKeys(), document))
                return false;
        }
        if (writeStored)
        {
            if (!WriteStored(copy, &reason))
                return false;
            m_removed.clear();
        }
        return true;
    }();
    if (!put)
    {
        m_putFailed = true;
        // QSettings says nothing of a sync the disk cut short: a write of as many bytes beside it says why.
        if (reason.isEmpty())
            reason = ProbeReason(std::max<qint64>(
                {copy.size(), stored.size(), m_stored.size(), static_cast<qint64>(StampOf(m_path).size)}));
        if (error)
            *error = reason;
        return false;
    }
    m_putStamp = StampOf(m_path);
    m_putFailed = false;
    if (written)
        *written = copy;
    return true;
}

bool CSettingsCopy::TakeOver(const QByteArray& bytes, const QStringList& cleared, bool writeStored,
                             QString* error, bool* whole)
{
    *whole = true;
    if (!EnsureFolder(error))
        return false;
    const QString path = NewName(QStringLiteral("settings"));
    if (!WholeFile::Save(path, WithoutUnsavableKeys(bytes), error))
        return false;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setAtomicSyncRequired(true);
    for (const QString& key : cleared)
        settings->setValue(key, QString());
    settings->sync();
    const QByteArray copy = WholeFile::Read(path);
    // A line QSettings could not read in the file leaves FormatError, which says nothing of the write:
    // only a write it could not make counts, with the checks for a file cut short: its last line, and
    // every key QSettings holds.
    // A key the file holds beyond those is no sign of a cut: QSettings writes some keys of a file that
    // no program wrote (escapes, empty parts) in another form than it read them.
    *whole = settings->status() != QSettings::AccessError && (copy.isEmpty() || copy.endsWith('\n')) &&
             KeysOf(copy).contains(LookedUpKeys(settings->allKeys()));
    const bool put = [&]
    {
        if (!*whole)
            return false;  // a copy cut short gives no reason of its own
        QLockFile own(StoredLockPath(m_storedPath));
        bool locked = false;
        QLockFile& lock = StoredLock(own, kStoredLockWaitMs, &locked);
        if (!locked)
        {
            // Held by another run, or not written (see PutInPlace).
            QString reason;
            if (lock.error() != QLockFile::LockFailedError)
                reason = ProbeReason(bytes.size());
            if (error)
                *error = reason.isEmpty() ? SystemReason(EWOULDBLOCK) : reason;
            return false;
        }
        return !writeStored || WriteStored(copy, error);
    }();
    if (!put)
    {
        settings.reset();
        QFile::remove(path);
        return false;
    }
    m_pSettings = std::move(settings);
    QFile::remove(m_path);
    m_path = path;
    m_removed.clear();
    m_putStamp = StampOf(m_path);
    m_putFailed = false;
    return true;
}

QString CSettingsCopy::StoredLockPath(const QString& storedPath)
{
    return storedPath + QStringLiteral(".lock");
}

bool CSettingsCopy::WaitForStoredLock(QLockFile& lock)
{
    return lock.tryLock(kStoredLockWaitMs);
}

void CSettingsCopy::UseStoredLock(QLockFile* lock)
{
    m_pStoredLock = lock;
}

QLockFile& CSettingsCopy::StoredLock(QLockFile& own, int waitMs, bool* locked)
{
    if (m_pStoredLock != nullptr)
    {
        *locked = m_pStoredLock->isLocked();
        return *m_pStoredLock;
    }
    *locked = own.tryLock(waitMs);
    return own;
}
