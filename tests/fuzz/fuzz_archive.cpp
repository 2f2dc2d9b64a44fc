// Hands arbitrary bytes to the archive loader as its "archive.xml", over the library's real archive,
// and checks what the loader promises: it never throws, it reports exactly when it did not take
// everything, a file it cannot read leaves the archive empty, it changes no file (neither the archive
// file nor the images and recordings it names), the entry ids it took rise, an entry filed afterwards
// gets an id above every other or is refused with nothing changed, and what it took saves and loads
// back whole: the second save is byte-identical to the first, which stays beside it as the ".bak".
// The same bytes are then the backup that the archive window reads after an archive.xml that gave
// nothing: taken whole or not at all, never throwing, and when whole, as the plain load takes them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "archivefile.h"
#include "isignalsarchive.h"
#include "kelthar.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

// Files in the archive folder that the seeds name as images and recordings.
const char* const kNamedFiles[] = {"a.rec", "b.png", "c.wav", "d.png"};

// A fresh library core per archive: its ids only grow, so no archive serves two loads.
class CArchive
{
public:
    explicit CArchive(const QString& folder)
    {
        IKelthar* core = nullptr;
        FPGAQueryInterface(&core);
        m_core.reset(core);
        void* archive = nullptr;
        Check(m_core && m_core->GetInterface(13, &archive));
        m_archive = static_cast<ISignalsArchive*>(archive);
        m_archive->SetFolder(folder.toStdWString());
        // As the archive window does before loading.
        for (int id = 0; id < 4; ++id)
            m_archive->AddPredefinedGroup(id, L"predefined");
    }
    ISignalsArchive& operator*() { return *m_archive; }

private:
    std::unique_ptr<IKelthar> m_core;
    ISignalsArchive* m_archive = nullptr;
};

std::vector<ARCHIVE_SIGNAL_ENTRY> Entries(ISignalsArchive& archive)
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive.GetSignalsOfGroup(entries, -1);
    return entries;
}

size_t EntryCount(ISignalsArchive& archive)
{
    return Entries(archive).size();
}

// The archive keeps its entry ids rising.
void CheckIdsRise(ISignalsArchive& archive)
{
    const std::vector<ARCHIVE_SIGNAL_ENTRY> entries = Entries(archive);
    for (size_t i = 1; i < entries.size(); ++i)
        Check(entries[i - 1].Index < entries[i].Index);
}

// An entry filed as the program files one, asking for the next id: it gets an id above every other,
// or is refused and the archive stays as it was.
void CheckNextEntry(ISignalsArchive& archive)
{
    const std::vector<ARCHIVE_SIGNAL_ENTRY> before = Entries(archive);
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.Index = -1;
    entry.GroupIndex = 0;
    int id = 0;
    try
    {
        id = archive.AddSignal(entry);
    }
    catch (const std::exception&)
    {
        Check(Entries(archive).size() == before.size());
        return;
    }
    for (const ARCHIVE_SIGNAL_ENTRY& earlier : before)
        Check(earlier.Index < id);
    CheckIdsRise(archive);
}

// The file the archive holds, as a save writes it.
QByteArray Saved(ISignalsArchive& archive, const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".bak"));
    QString error;
    Check(CArchiveFile::Save(archive, path, &error));
    return ReadBytes(path);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const bool prepared = []
    {
        for (const char* name : kNamedFiles)
            WriteBytes(folder.path() + QLatin1Char('/') + QLatin1String(name), name);
        return true;
    }();
    Check(prepared && folder.isValid());

    const QString dir = folder.path();
    const QString path = dir + QStringLiteral("/archive.xml");
    const QString saved = dir + QStringLiteral("/saved.xml");
    QFile::remove(saved);
    QFile::remove(saved + QStringLiteral(".bak"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    WriteBytes(path, input);

    CArchive archive(dir);
    QString error;
    const CArchiveFile::LoadResult result = CArchiveFile::Load(*archive, path, &error);
    Check(result != CArchiveFile::LoadResult::Missing);
    Check(error.isEmpty() == (result == CArchiveFile::LoadResult::Complete));
    if (result == CArchiveFile::LoadResult::Unreadable)
        Check((*archive).GetUserGroups().empty() && EntryCount(*archive) == 0);
    Check(ReadBytes(path) == input);
    for (const char* name : kNamedFiles)
        Check(ReadBytes(dir + QLatin1Char('/') + QLatin1String(name)) == name);
    CheckIdsRise(*archive);

    // The same bytes as the backup, over an archive that holds the predefined groups only, as after an
    // archive.xml that gave nothing. A load in part cannot come of it: the trial and the archive
    // refuse alike.
    const QString backup = dir + QStringLiteral("/backup.xml.bak");
    WriteBytes(backup, input);
    CArchive whole(dir);
    QString wholeError;
    const CArchiveFile::LoadResult wholeResult = CArchiveFile::LoadWhole(*whole, backup, &wholeError);
    Check(wholeResult == CArchiveFile::LoadResult::Complete ||
          wholeResult == CArchiveFile::LoadResult::Unreadable);
    Check((wholeResult == CArchiveFile::LoadResult::Complete) ==
          (result == CArchiveFile::LoadResult::Complete));
    Check(wholeError.isEmpty() == (wholeResult == CArchiveFile::LoadResult::Complete));
    if (wholeResult == CArchiveFile::LoadResult::Unreadable)
        Check((*whole).GetUserGroups().empty() && EntryCount(*whole) == 0);
    else
        Check(Saved(*whole, saved) == Saved(*archive, saved));
    Check(ReadBytes(backup) == input);
    CheckNextEntry(*whole);

    if (result == CArchiveFile::LoadResult::Unreadable)
        return 0;

    QString saveError;
    Check(CArchiveFile::Save(*archive, saved, &saveError));
    const QByteArray first = ReadBytes(saved);

    CArchive reloaded(dir);
    QString reloadError;
    Check(CArchiveFile::Load(*reloaded, saved, &reloadError) == CArchiveFile::LoadResult::Complete);
    Check((*reloaded).GetUserGroups().size() == (*archive).GetUserGroups().size());
    Check(EntryCount(*reloaded) == EntryCount(*archive));
    Check(CArchiveFile::Save(*reloaded, saved, &saveError));
    Check(ReadBytes(saved) == first);
    Check(ReadBytes(saved + QStringLiteral(".bak")) == first);
    CheckNextEntry(*archive);
    return 0;
}
