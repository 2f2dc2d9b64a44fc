// What the archive window keeps of archive.xml and archive.xml.bak when the disk is full and when the
// file cannot be read at start: a save that cannot reach the disk leaves both files as they were and
// says so; a file that failed to load never takes the backup's place, and a file that gave nothing
// gives way to a backup that loads whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "archivefile.h"
#include "archivewindow.h"
#include "failingwrites.h"
#include "filesizelimit.h"
#include "isignalsarchive.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_archivewindow.h"

namespace
{
const QString kLoadFailure = QStringLiteral("Failed to load the archive!");
const QString kSaveFailure = QStringLiteral("Failed to save the archive!");
// An entry of the largest int, then one asking for the next id, which there is not.
const QByteArray kLargestThenNext =
    "<SignalsArchive><SignalEntries><SignalEntry Index=\"2147483647\" GroupIndex=\"0\"/>"
    "<SignalEntry Index=\"-1\" GroupIndex=\"0\"/></SignalEntries></SignalsArchive>";

// "1 2 5": the entry ids the archive holds, in its order.
std::string EntryIds(ISignalsArchive& archive)
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive.GetSignalsOfGroup(entries, -1);
    QStringList ids;
    for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
        ids << QString::number(entry.Index);
    return ids.join(QLatin1Char(' ')).toStdString();
}

// The same for the rows the window lists.
std::string ListedIds(const CArchiveWindow& window)
{
    const QTreeWidget* list = window.Form().m_pContentTree;
    QStringList ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    ids.sort();
    return ids.join(QLatin1Char(' ')).toStdString();
}

// An entry as a view files it before it asks for the save; its id.
int File(ISignalsArchive& archive, const wchar_t* comment)
{
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.GroupIndex = 1;
    entry.Timestamp = 1700000000;
    entry.FreqPeak = 433.92e6;
    entry.Comment = comment;
    return archive.AddSignal(entry);
}

class ArchiveKeptTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString Path() const { return m_dir.filePath(QStringLiteral("archive.xml")); }
    QString Backup() const { return Path() + QStringLiteral(".bak"); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Every name in the test folder but the copies set aside, sorted, separated by blanks.
    std::string Files() const
    {
        QStringList names;
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        {
            if (!name.contains(QLatin1String(".bad-")))
                names << name;
        }
        return names.join(QLatin1Char(' ')).toStdString();
    }
    // The bytes of the copies set aside, in the order of their names, each in quotes.
    std::string SetAside() const
    {
        std::string out;
        for (const QString& name :
             QDir(m_dir.path()).entryList({QStringLiteral("*.bad-*")}, QDir::Files, QDir::Name))
            out += Quoted(FileBytes(m_dir.filePath(name)));
        return out;
    }
    static std::string Quoted(const QByteArray& bytes) { return "\"" + bytes.toStdString() + "\""; }
    // A file's bytes as text, which a failure prints readably; empty when it cannot be read.
    static std::string Text(const QString& path) { return FileBytes(path).toStdString(); }

    // An archive as the program writes it: the group "Radar" (4) and the entries 1 and 2.
    static QByteArray GoodArchive()
    {
        QTemporaryDir dir;
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        for (int id = 0; id < 4; ++id)
            archive.AddPredefinedGroup(id, L"group");
        archive.AddUserGroup(4, L"Radar");
        for (int id : {1, 2})
        {
            ARCHIVE_SIGNAL_ENTRY entry;
            entry.Index = id;
            entry.GroupIndex = 4;
            entry.Comment = id == 1 ? L"earlier one" : L"earlier two";
            archive.AddSignal(entry);
        }
        const QString path = dir.filePath(QStringLiteral("archive.xml"));
        QString error;
        EXPECT_TRUE(CArchiveFile::Save(archive, path, &error)) << error.toStdString();
        return FileBytes(path);
    }

    QTemporaryDir m_dir;
};

// Full disk: what the operator asked for is told as the window tells a failed save, what the window
// saves on its own is logged; either way archive.xml and its backup stay byte for byte.
TEST_F(ArchiveKeptTest, ASaveWhoseBytesCannotReachTheDiskKeepsTheFileAndItsBackup)
{
    struct Case
    {
        const char* name;
        const char* asks;  // the label of the text the operator is asked for, if any
        bool told;         // the operator asked for the save and hears of its failure
        std::function<void(std::unique_ptr<CArchiveWindow>&, ISignalsArchive&)> action;
    } cases[] = {
        {"an entry filed by a view (Add to Archive...)", nullptr, true,
         [](std::unique_ptr<CArchiveWindow>& window, ISignalsArchive& archive)
         {
             File(archive, L"not saved");
             window->OnSignalsFiled();
         }},
        {"Add Group...", "New group name:", true,
         [](std::unique_ptr<CArchiveWindow>& window, ISignalsArchive&) { window->OnAddGroupButton(); }},
        {"Set Comment...", "Set comment", true,
         [](std::unique_ptr<CArchiveWindow>& window, ISignalsArchive&)
         {
             QTreeWidget* list = window->Form().m_pContentTree;
             list->setCurrentItem(list->topLevelItem(0));
             window->OnSetCommentButton();
         }},
        {"the window shown", nullptr, false,
         [](std::unique_ptr<CArchiveWindow>& window, ISignalsArchive&) { window->setVisible(true); }},
        {"the window closed at exit", nullptr, false,
         [](std::unique_ptr<CArchiveWindow>& window, ISignalsArchive&) { window.reset(); }},
    };
    // A file and a backup of the window's own making.
    const QByteArray good = GoodArchive();
    QByteArray saved;
    QByteArray previous;
    {
        Write(Path(), good);
        CPrivateCore core;
        CArchiveWindow window(nullptr, core.Archive(), Path());
        File(*core.Archive(), L"saved");
        ASSERT_TRUE(window.SaveArchive());
        saved = FileBytes(Path());
        previous = FileBytes(Backup());
        ASSERT_EQ(previous, good);
        ASSERT_NE(saved, previous);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(Path(), saved);
        Write(Backup(), previous);
        CPrivateCore core;
        auto window = std::make_unique<CArchiveWindow>(nullptr, core.Archive(), Path());
        ASSERT_FALSE(window->IsSaveHeld());
        CScriptedPrompt prompt;
        if (c.asks)
            prompt.AnswerText(QStringLiteral("a longer text than any before"), QString::fromUtf8(c.asks));
        if (c.told)
            prompt.Answer(QMessageBox::Ok, kSaveFailure);
        {
            // Short of the archive's size, however the change makes it grow: the last write of its
            // tail, made as the file is put in place, finds no room.
            CFileSizeLimit limit(static_cast<rlim_t>(saved.size() / 2));
            ASSERT_TRUE(limit.Active());
            c.action(window, *core.Archive());
        }
        EXPECT_EQ(prompt.Pending(), 0u) << "the failure was not told";
        if (c.told && prompt.Pending() == 0)
        {
            const CScriptedPrompt::Record& told = prompt.Asked().back();
            EXPECT_EQ(told.icon, QMessageBox::Critical);
            EXPECT_TRUE(told.text.startsWith(kSaveFailure + QLatin1Char(' '))) << told.text.toStdString();
            EXPECT_GT(told.text.size(), kSaveFailure.size() + 1) << "no reason follows";
        }
        EXPECT_EQ(Text(Path()), saved.toStdString());
        EXPECT_EQ(Text(Backup()), previous.toStdString());
        EXPECT_EQ(Files(), "archive.xml archive.xml.bak");
        window.reset();
    }
}

// A start whose archive.xml failed to load, then an entry filed and the exit, then the next start.
// The file that failed is kept aside and never becomes the backup; a file that gave nothing gives way
// to a backup that loads whole, which the box names and the next save writes as archive.xml; any
// other backup is left as it is, and so is a file read in part.
TEST_F(ArchiveKeptTest, AFileThatFailedToLoadNeverTakesTheBackupsPlace)
{
    const QByteArray good = GoodArchive();
    const QByteArray cut = good.left(good.indexOf("<SignalEntries>") + 30);
    struct Case
    {
        const char* name;
        QByteArray file;
        const char* backup;  // the backup's bytes, none when null
        bool readsBackup;
        bool backupAside;     // the backup, tried and not read, is kept aside too
        const char* atStart;  // the entry ids the start shows
    } cases[] = {
        {"emptied, with a backup", "", good.constData(), true, false, "1 2"},
        {"cut, with a backup", cut, good.constData(), true, false, "1 2"},
        {"not an archive, with a backup", "<Archive><SignalEntries/></Archive>", good.constData(), true,
         false, "1 2"},
        {"cut, without a backup", cut, nullptr, false, false, ""},
        {"emptied, with a cut backup", "", cut.constData(), false, true, ""},
        {"emptied, with a backup that loads in part", "",
         "<SignalsArchive><UserGroups><UserGroup Index=\"2\" Name=\"Mine\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"1\"/></SignalEntries></SignalsArchive>",
         false, true, ""},
        {"read in part, with a backup",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"5\" GroupIndex=\"1\"/>"
         "<SignalEntry Index=\"x\" GroupIndex=\"1\"/></SignalEntries></SignalsArchive>",
         good.constData(), false, false, "5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_dir.filePath(name));
        Write(Path(), c.file);
        const QByteArray backup = c.backup ? QByteArray(c.backup) : QByteArray();
        if (c.backup)
            Write(Backup(), backup);
        // The backup at a step: as it was, or a file the window wrote after this start, which the
        // next save keeps; never the file that failed.
        const auto expectBackup = [&](const char* step, const QByteArray* expected)
        {
            SCOPED_TRACE(step);
            ASSERT_EQ(QFile::exists(Backup()), expected != nullptr);
            if (expected)
            {
                EXPECT_EQ(Text(Backup()), expected->toStdString());
            }
        };
        const QByteArray* original = c.backup ? &backup : nullptr;
        // The files kept aside, in the order of their names.
        const std::string aside = Quoted(c.file) + (c.backupAside ? Quoted(backup) : std::string());
        const QString readFromBackup =
            QStringLiteral("The archive was read from %1 instead of %2.")
                .arg(QDir::toNativeSeparators(Backup()), QDir::toNativeSeparators(Path()));

        std::string atExit;
        {
            CPrivateCore core;
            ISignalsArchive& archive = *core.Archive();
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, kLoadFailure);
            auto window = std::make_unique<CArchiveWindow>(nullptr, &archive, Path());
            ASSERT_EQ(prompt.Asked().size(), 1u);
            const QString& text = prompt.Asked()[0].text;
            EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(text.startsWith(kLoadFailure + QLatin1Char(' '))) << text.toStdString();
            ASSERT_FALSE(window->GetSetAsidePath().isEmpty());
            EXPECT_TRUE(text.contains(QStringLiteral("The file was copied to %1.")
                                          .arg(QDir::toNativeSeparators(window->GetSetAsidePath()))))
                << text.toStdString();
            EXPECT_EQ(text.contains(readFromBackup), c.readsBackup) << text.toStdString();
            EXPECT_EQ(EntryIds(archive), c.atStart);
            EXPECT_EQ(ListedIds(*window), c.atStart);
            expectBackup("start", original);

            // Shown, the window writes the backup it read as archive.xml; what else failed waits for
            // a change of the operator.
            window->setVisible(true);
            EXPECT_EQ(Text(Path()), (c.readsBackup ? backup : c.file).toStdString());
            expectBackup("shown", original);

            // A view files an entry and asks for the save, as "Add to Archive..." does.
            const int added = File(archive, L"filed after the start");
            window->OnSignalsFiled();
            atExit = (QString::fromStdString(c.atStart) + (c.atStart[0] ? " " : "") + QString::number(added))
                         .toStdString();
            // The first save after such a start leaves the backup as it was. Where the show saved
            // first, this save keeps what the show wrote: the backup's own bytes again.
            expectBackup("filed", original);
            const QByteArray filed = FileBytes(Path());
            EXPECT_EQ(SetAside(), aside);
            window.reset();
            expectBackup("exit", &filed);
            EXPECT_EQ(prompt.Pending(), 0u);
            EXPECT_EQ(prompt.Asked().size(), 1u);
        }
        EXPECT_EQ(SetAside(), aside);

        // The next start reads archive.xml whole: the entries of the start and the one filed.
        CPrivateCore core;
        CScriptedPrompt quiet;
        CArchiveWindow next(nullptr, core.Archive(), Path());
        EXPECT_FALSE(next.IsSaveHeld());
        EXPECT_EQ(EntryIds(*core.Archive()), atExit);
    }
}

// The backup is taken all or nothing: what loads in part is not taken at all, what loads whole is
// taken as a load takes it. Each text in part is one a plain load refuses a piece of.
TEST_F(ArchiveKeptTest, ABackupIsTakenOnlyWhole)
{
    const QByteArray open = "<SignalsArchive><UserGroups>";
    const QByteArray middle = "</UserGroups><SignalEntries>";
    const QByteArray end = "</SignalEntries></SignalsArchive>";
    struct Case
    {
        const char* name;
        QByteArray text;
        bool whole;
    } cases[] = {
        {"the program's own", GoodArchive(), true},
        {"ids the archive assigns",
         open + "<UserGroup Index=\"-1\" Name=\"A\"/>" + middle +
             "<SignalEntry Index=\"-1\" GroupIndex=\"5\"/><SignalEntry Index=\"-1\" GroupIndex=\"1\"/>" + end,
         true},
        {"nothing in it", "<SignalsArchive/>", true},
        {"a user group with a predefined id", open + "<UserGroup Index=\"2\" Name=\"A\"/>" + middle + end,
         false},
        {"a user group twice",
         open + "<UserGroup Index=\"4\" Name=\"A\"/><UserGroup Index=\"4\" Name=\"B\"/>" + middle + end,
         false},
        {"no id left for an assigned group",
         open + "<UserGroup Index=\"-1\" Name=\"A\"/>" + middle +
             "<SignalEntry Index=\"1\" GroupIndex=\"2147483647\"/>" + end,
         false},
        {"an entry twice",
         open + middle +
             "<SignalEntry Index=\"1\" GroupIndex=\"1\"/><SignalEntry Index=\"1\" GroupIndex=\"1\"/>" + end,
         false},
        {"an entry without a group", open + middle + "<SignalEntry Index=\"1\" GroupIndex=\"-1\"/>" + end,
         false},
        {"an entry of the largest id alone",
         open + middle + "<SignalEntry Index=\"2147483647\" GroupIndex=\"0\"/>" + end, true},
        {"no id left for an entry asking for the next", kLargestThenNext, false},
        {"an attribute of no archive",
         open + middle + "<SignalEntry Index=\"1\" GroupIndex=\"1\" Colour=\"red\"/>" + end, false},
    };
    const auto predefined = [](ISignalsArchive& archive)
    {
        for (int id = 0; id < 4; ++id)
            archive.AddPredefinedGroup(id, L"group");
    };
    const auto groups = [](ISignalsArchive& archive)
    {
        QStringList ids;
        for (const ARCHIVE_GROUP& group : archive.GetUserGroups())
            ids << QString::number(group.id);
        return ids.join(QLatin1Char(' ')).toStdString();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(Path(), c.text);
        CPrivateCore plain;
        predefined(*plain.Archive());
        QString error;
        EXPECT_EQ(CArchiveFile::Load(*plain.Archive(), Path(), &error),
                  c.whole ? CArchiveFile::LoadResult::Complete : CArchiveFile::LoadResult::Partial)
            << error.toStdString();

        CPrivateCore whole;
        predefined(*whole.Archive());
        error.clear();
        const CArchiveFile::LoadResult result = CArchiveFile::LoadWhole(*whole.Archive(), Path(), &error);
        if (c.whole)
        {
            EXPECT_EQ(result, CArchiveFile::LoadResult::Complete) << error.toStdString();
            EXPECT_EQ(groups(*whole.Archive()), groups(*plain.Archive()));
            EXPECT_EQ(EntryIds(*whole.Archive()), EntryIds(*plain.Archive()));
        }
        else
        {
            EXPECT_EQ(result, CArchiveFile::LoadResult::Unreadable);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(groups(*whole.Archive()), "");
            EXPECT_EQ(EntryIds(*whole.Archive()), "");
        }
        EXPECT_EQ(whole.Archive()->GetPredefinedGroups().size(), 4u);
    }
}

// The library's archive, except that AddSignal fails for want of memory while `refusals` is above 0.
class CRefusingArchive : public ISignalsArchive
{
public:
    explicit CRefusingArchive(ISignalsArchive& archive) : m_archive(archive) {}
    int refusals = 0;

    int AddSignal(ARCHIVE_SIGNAL_ENTRY entry) override
    {
        if (refusals > 0)
        {
            --refusals;
            throw std::bad_alloc();
        }
        return m_archive.AddSignal(std::move(entry));
    }

    void SetFolder(const std::wstring& folder) override { m_archive.SetFolder(folder); }
    const std::wstring& GetFolder() override { return m_archive.GetFolder(); }
    int AddPredefinedGroup(int id, const std::wstring& name) override
    {
        return m_archive.AddPredefinedGroup(id, name);
    }
    int AddUserGroup(int id, const std::wstring& name) override { return m_archive.AddUserGroup(id, name); }
    void RenameUserGroup(const ARCHIVE_GROUP& group) override { m_archive.RenameUserGroup(group); }
    int RemoveUserGroup(int id) override { return m_archive.RemoveUserGroup(id); }
    const std::vector<ARCHIVE_GROUP>& GetPredefinedGroups() override
    {
        return m_archive.GetPredefinedGroups();
    }
    const std::vector<ARCHIVE_GROUP>& GetUserGroups() override { return m_archive.GetUserGroups(); }
    const ARCHIVE_GROUP& GetPredefinedGroup(int id) override { return m_archive.GetPredefinedGroup(id); }
    const ARCHIVE_GROUP& GetUserGroup(int id) override { return m_archive.GetUserGroup(id); }
    const ARCHIVE_GROUP& GetGroup(int id) override { return m_archive.GetGroup(id); }
    void SetSignalComment(int id, const std::wstring& comment) override
    {
        m_archive.SetSignalComment(id, comment);
    }
    void SetSignalGroup(int id, int groupId) override { m_archive.SetSignalGroup(id, groupId); }
    void DeleteSignal(int id) override { m_archive.DeleteSignal(id); }
    void GetSignalsOfGroup(std::vector<ARCHIVE_SIGNAL_ENTRY>& out, int groupId) override
    {
        m_archive.GetSignalsOfGroup(out, groupId);
    }
    const ARCHIVE_SIGNAL_ENTRY& GetSignal(int id) override { return m_archive.GetSignal(id); }
    int AddRecording(const std::wstring& path) override { return m_archive.AddRecording(path); }
    const std::wstring& FindRecordingNo(int number) override { return m_archive.FindRecordingNo(number); }
    void DeleteSignals(const std::vector<int>& ids) override { m_archive.DeleteSignals(ids); }

private:
    ISignalsArchive& m_archive;
};

// Memory runs out as the backup that loaded whole on trial goes into the archive: what went in stays
// and is shown, the box says so with the reason, and the backup is kept as a damaged file is; the
// file that gave nothing still waits for a change of the operator.
TEST_F(ArchiveKeptTest, ABackupTakenInPartAfterAllIsKeptAside)
{
    const QByteArray good = GoodArchive();
    Write(Path(), "");
    Write(Backup(), good);
    CPrivateCore core;
    CRefusingArchive archive(*core.Archive());
    archive.refusals = 1;
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, kLoadFailure);
    auto window = std::make_unique<CArchiveWindow>(nullptr, &archive, Path());
    EXPECT_EQ(archive.refusals, 0);
    ASSERT_EQ(prompt.Asked().size(), 1u);
    const QString& text = prompt.Asked()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("The archive was read from %1 instead of %2.")
                                  .arg(QDir::toNativeSeparators(Backup()), QDir::toNativeSeparators(Path()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("std::bad_alloc"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("The file was copied to")), 2) << text.toStdString();
    EXPECT_EQ(EntryIds(archive), "2");
    EXPECT_TRUE(window->IsSaveHeld());
    window->setVisible(true);
    EXPECT_EQ(Text(Path()), "");

    const int added = File(archive, L"filed");
    window->OnSignalsFiled();
    EXPECT_EQ(Text(Backup()), good.toStdString());
    const QByteArray filed = FileBytes(Path());
    window.reset();
    EXPECT_EQ(Text(Backup()), filed.toStdString());
    EXPECT_EQ(SetAside(), Quoted("") + Quoted(good));
    CPrivateCore next;
    CArchiveWindow again(nullptr, next.Archive(), Path());
    EXPECT_FALSE(again.IsSaveHeld());
    EXPECT_EQ(EntryIds(*next.Archive()), "2 " + std::to_string(added));
}

// Without a copy of the file that gave nothing, no save replaces it, whatever the backup gave.
TEST_F(ArchiveKeptTest, AFileThatCannotBeSetAsideStaysAlsoAfterTheBackupWasRead)
{
    struct FailingCopies
    {
        FailingCopies()
        {
            CArchiveFile::s_pCopy = [](const QString&, const QString&) { return false; };
        }
        ~FailingCopies() { CArchiveFile::s_pCopy = nullptr; }
    };
    auto failing = std::make_unique<FailingCopies>();
    const QByteArray good = GoodArchive();
    Write(Path(), "");
    Write(Backup(), good);
    CPrivateCore core;
    ISignalsArchive& archive = *core.Archive();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, kLoadFailure);
    auto window = std::make_unique<CArchiveWindow>(nullptr, &archive, Path());
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_TRUE(prompt.Asked()[0].text.contains(QStringLiteral("The archive was read from")));
    EXPECT_FALSE(prompt.Asked()[0].text.contains(QStringLiteral("copied")));
    EXPECT_EQ(EntryIds(archive), "1 2");
    EXPECT_TRUE(window->IsSaveHeld());
    window->setVisible(true);
    File(archive, L"filed");
    prompt.Answer(QMessageBox::Ok, kSaveFailure);
    window->OnSignalsFiled();
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(Text(Path()), "");
    EXPECT_EQ(Text(Backup()), good.toStdString());

    // Once the copy can be made, the next save makes it and writes the archive held.
    failing.reset();
    File(archive, L"filed again");
    window->OnSignalsFiled();
    EXPECT_EQ(SetAside(), Quoted(""));
    EXPECT_EQ(Text(Backup()), good.toStdString());
    CPrivateCore next;
    CArchiveWindow again(nullptr, next.Archive(), Path());
    EXPECT_EQ(EntryIds(*next.Archive()), "1 2 3 4");
}
}  // namespace
