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
#include <QTemporaryFile>
#include <QVariant>
#include <QtDebug>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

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

// The file without the keys no settings object can look up as written, and those QSettings, once it
// has read them, writes as other keys or as none: a copy holding one would read back short at every
// save, and refuse them all, or be written back as a key the start judges damaged. They are dropped as
// the copy is made, with a line in the messages.
QByteArray WithoutUnsavableKeys(const QByteArray& file)
{
    const QStringList unlookable = CSettingsFileReader::UnlookableKeys(file);
    if (unlookable.isEmpty())
        return file;
    int dropped = 0;
    const QByteArray kept = CSettingsFileReader::WithoutKeys(file, unlookable, &dropped);
    qWarning().noquote() << "Settings: dropped" << dropped << "line(s) of keys that cannot be looked up or"
                         << "written back as they are read:" << unlookable.join(QStringLiteral(", "));
    return kept;
}

// QSettings hands back what a settings object of the run set in the type it was set in; a file read
// gives its text. Both are compared as the file would hold them.
QVariant AsRead(const QVariant& value)
{
    switch (static_cast<QMetaType::Type>(value.type()))
    {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return QVariant(value.toString());
        default:
            return value;
    }
}

// Where a put through a link leaves its temporary file: beside the link's target, named after it.
QString LinkPutPattern(const QString& target)
{
    return target + QStringLiteral(".put-XXXXXX");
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

void CSettingsCopy::SetReadAtStart(const QMap<QString, QVariant>& read)
{
    m_own.clear();
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        m_own.insert(CSettingsFileReader::LookedUpKey(it.key()), AsRead(it.value()));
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

    // A put through a link writes beside the link's target; a run killed there left its file, which
    // is no run's once no put holds the stored file's lock.
    const QString target = TargetPath();
    if (target == m_storedPath)
        return;
    QLockFile lock(m_storedPath + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return;
    const QFileInfo targetInfo(target);
    const QString glob = targetInfo.fileName() + QStringLiteral(".put-??????");
    const QDir targetFolder = targetInfo.absoluteDir();
    for (const QFileInfo& left : targetFolder.entryInfoList({glob}, QDir::Files | QDir::Hidden))
        if (!left.isSymLink())
            QFile::remove(left.absoluteFilePath());
}

QString CSettingsCopy::TargetPath() const
{
    const QFileInfo stored(m_storedPath);
    if (!stored.isSymLink())
        return m_storedPath;
    // A link to a link is followed to its end; a link to nothing names the file a put creates.
    const QString canonical = stored.canonicalFilePath();
    return canonical.isEmpty() ? stored.symLinkTarget() : canonical;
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
    if (!Switch(copy, error))
        return false;
    // What the run read at its start is its own: a window writing it back changes nothing.
    m_own = OursValues();
    return true;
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
    const std::optional<SMerged> merged = MergeWith(stored, error);
    if (!merged || !WriteCopy(merged->result.values, error))
        return false;
    // A stored file that did not read whole is found again, kept aside and replaced at the next put.
    if (merged->taken)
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

CSettingsMerge::Values CSettingsCopy::OursValues() const
{
    CSettingsMerge::Values values;
    for (const QString& key : m_pSettings->allKeys())
        values.insert(CSettingsFileReader::LookedUpKey(key), AsRead(m_pSettings->value(key)));
    return values;
}

const CSettingsMerge::Values* CSettingsCopy::BaseValues(QString* error)
{
    if (!m_baseValues)
    {
        if (!EnsureFolder(error))
            return nullptr;
        std::optional<CSettingsMerge::Values> values =
            CSettingsMerge::ReadStored(m_stored, NewName(QStringLiteral("read")), error);
        if (!values)
            return nullptr;
        m_baseValues = std::move(values);
    }
    return &*m_baseValues;
}

std::optional<CSettingsCopy::SMerged> CSettingsCopy::MergeWith(const QByteArray& stored, QString* error)
{
    const CSettingsMerge::Values* const base = BaseValues(error);
    if (base == nullptr)
        return std::nullopt;
    SMerged merged;
    CSettingsMerge::SInput input;
    input.base = *base;
    input.theirs = *base;
    if (stored != m_stored)
    {
        // Another run, or a hand, wrote the stored file since this run last read or wrote it.
        QStringList dropped;
        std::optional<CSettingsMerge::Values> theirs =
            CSettingsMerge::ReadStored(stored, NewName(QStringLiteral("read")), error, &dropped);
        if (!theirs)
            return std::nullopt;
        merged.notWhole = CSettingsMerge::WhyNotWhole(stored, *theirs, m_baseHasDocument);
        merged.taken = merged.notWhole.isEmpty();
        if (merged.taken)
        {
            input.theirs = std::move(*theirs);
            if (!dropped.isEmpty())
                qWarning().noquote() << "Settings: left out the keys of" << m_storedPath
                                     << "that cannot be looked up as written:"
                                     << dropped.join(QStringLiteral(", "));
        }
    }
    merged.ours = OursValues();
    input.ours = merged.ours;
    input.own = m_own;
    input.removed = m_removed;
    merged.result = CSettingsMerge::Merge(input);
    if (!merged.result.dropped.isEmpty())
        qWarning().noquote() << "Settings: left out keys the start would take for a damaged document:"
                             << merged.result.dropped.join(QStringLiteral(", "));
    return merged;
}

bool CSettingsCopy::WriteCopy(const CSettingsMerge::Values& values, QString* error)
{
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

bool CSettingsCopy::IsWhole(const QByteArray& copy, const SMerged& merged,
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
    const CSettingsMerge::Values& values = merged.result.values;
    if (!std::all_of(values.keyBegin(), values.keyEnd(),
                     [&](const QString& key) { return keys.contains(key); }))
        return false;
    if (document && merged.result.changed.contains(CSettingsMerge::UnitOf(kArraySizeKey)))
    {
        const CSettingsFileReader::Array array = CSettingsFileReader::ReadArray(copy);
        if (array.verdict != CSettingsFileReader::Verdict::Document || array.bytes != *document)
            return false;
    }
    return CSettingsFileReader::Read(copy).verdict != CSettingsFileReader::Verdict::Damaged;
}

void CSettingsCopy::KeepRefused(const QByteArray& stored, const QString& why)
{
    if (stored == m_refused)
        return;
    m_refused = stored;
    const QString aside = WholeFile::CopyAside(m_storedPath);
    if (aside.isEmpty())
        qWarning().noquote() << "Settings:" << m_storedPath
                             << "was changed and does not read whole (" + why +
                                    "): it is replaced by this run's settings; it could not be copied aside";
    else
        qWarning().noquote() << "Settings:" << m_storedPath
                             << "was changed and does not read whole (" + why +
                                    "): it is replaced by this run's settings; the file found was kept as"
                             << aside;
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
    const QString target = TargetPath();
    struct stat status = {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0)
    {
        // Made unreadable or read-only by the operator: kept as it is, and the save is told as failed.
        const bool readable = (status.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0;
        const bool writable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
        if (!readable || !writable || ::access(QFile::encodeName(target).constData(), R_OK | W_OK) != 0)
        {
            if (error)
                *error = SystemReason(EACCES);
            return false;
        }
    }
    // Written and synced in the run's folder (beside the target, when the stored file is a link that
    // stays one), then renamed over the stored file: a kill at any moment leaves the stored file whole
    // and no temporary file that the next start does not remove.
    QString path;
    if (target == m_storedPath)
    {
        if (!EnsureFolder(error))
            return false;
        path = NewName(QStringLiteral("stored"));
        if (!WholeFile::Save(path, bytes, error))
            return false;
    }
    else
    {
        QTemporaryFile file(LinkPutPattern(target));
        file.setAutoRemove(false);
        if (!file.open())
        {
            if (error)
                *error = file.errorString();
            return false;
        }
        path = file.fileName();
        const bool written =
            WholeFile::Write(file, bytes, error) && file.flush() && ::fsync(file.handle()) == 0;
        if (!written && error && error->isEmpty())
            *error = SystemReason(errno);
        file.close();
        if (!written)
        {
            QFile::remove(path);
            return false;
        }
    }
    const QFileInfo stored(target);
    if (stored.exists())
        QFile::setPermissions(path, stored.permissions());
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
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
    if (bytes != m_stored)
    {
        m_baseValues.reset();
        m_baseHasDocument =
            CSettingsFileReader::ReadArray(bytes).verdict == CSettingsFileReader::Verdict::Document;
    }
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
        std::optional<SMerged> merged = MergeWith(stored, &reason);
        if (!merged)
            return false;
        copy = WholeFile::Read(m_path);
        if (merged->result.values != merged->ours || !FolderIsHeld() || !IsWhole(copy, *merged, document))
        {
            if (!WriteCopy(merged->result.values, &reason))
                return false;
            copy = WholeFile::Read(m_path);
            // Written whole (a full disk cuts it short, which the check below finds) and yet a document
            // the start would take for damaged: no put writes it, the document goes.
            if (copy.endsWith('\n') && KeysOf(copy) == LookedUpKeys(m_pSettings->allKeys()) &&
                CSettingsFileReader::Read(copy).verdict == CSettingsFileReader::Verdict::Damaged)
            {
                qWarning().noquote() << "Settings: left out a document the start would take for damaged";
                for (auto it = merged->result.values.begin(); it != merged->result.values.end();)
                    it = IsArrayKey(it.key()) ? merged->result.values.erase(it) : std::next(it);
                if (!WriteCopy(merged->result.values, &reason))
                    return false;
                copy = WholeFile::Read(m_path);
            }
        }
        // From here the copy holds what came in from the stored file.
        if (merged->taken)
            SetStoredBytes(stored, stamp);
        if (!IsWhole(copy, *merged, document))
            return false;
        if (!merged->taken)
            KeepRefused(stored, merged->notWhole);
        if (writeStored)
        {
            if (!WriteStored(copy, &reason))
                return false;
            // What this put wrote of the run's own is the run's own last value now.
            m_baseValues = merged->result.values;
            m_own = merged->result.own;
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
    // The parameter file's values are the run's own from here, as if it had read them at its start.
    m_own = OursValues();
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
