// The archive window's start on archive files that cost the loader more than their size, or run it out
// of memory: the start goes on, and the file is kept as a damaged one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "archivewindow.h"
#include "costratio.h"
#include "filereadingcost.h"
#include "isignalsarchive.h"
#include "privatecore.h"
#include "sanitizerbuild.h"
#include "scriptedprompt.h"
#include "ui_archivewindow.h"

namespace
{
class ArchiveStartTest : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("archive.xml")); }

    void Write(const QByteArray& text)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    }
    QByteArray Read() const { return ReadFile(Path()); }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static std::vector<ARCHIVE_SIGNAL_ENTRY> Entries(ISignalsArchive& archive)
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> out;
        archive.GetSignalsOfGroup(out, -1);
        return out;
    }
    // The groups-tree item of that user group id; null when there is none.
    static QTreeWidgetItem* UserGroupItem(const CArchiveWindow& window, int id)
    {
        const QTreeWidgetItem* users = window.Form().m_pGroupsTree->topLevelItem(2);
        for (int i = 0; i < users->childCount(); ++i)
        {
            if (users->child(i)->data(0, Qt::UserRole).toInt() == id)
                return users->child(i);
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
};

// A line of /proc/self/status in kilobytes ("VmHWM", "VmRSS"); -1 when it cannot be read.
qint64 StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(static_cast<int>(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
}  // namespace

// Five million levels (35 MB) held the reader of the start in 770 MB and seconds, and some more ended it
// for want of memory. The start refuses such a file as it refuses any damaged archive: set aside,
// reported, never overwritten; in time and memory of a few readings of the file, the time the best of
// three starts against the best of three plain readings, taken in turns.
TEST_F(ArchiveStartTest, AnArchiveMillionsDeepIsSetAsideAtStartQuicklyAndInLittleMemory)
{
    const int levels = kAddressSanitizer ? 1000000 : 5000000;
    const QByteArray text = "<SignalsArchive>" + QByteArray("<a>").repeated(levels) +
                            QByteArray("</a>").repeated(levels) + "</SignalsArchive>";
    Write(text);
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
    // The peak from here on: the kernel sets it back to what is resident now. Where it does not, the
    // peak so far stays and the growth can only read smaller.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = peak.open(QIODevice::WriteOnly) && peak.write("5") == 1;
    peak.close();
    const qint64 before = StatusKb(reset ? "VmRSS" : "VmHWM");
    {
        CArchiveWindow window(nullptr, m_core.Archive(), Path());
        if (!kAddressSanitizer)
        {
            // The sanitizer keeps freed memory aside, which no bound on the reader holds.
            ASSERT_GT(before, 0);
            EXPECT_LT((StatusKb("VmHWM") - before) * 1024, 6 * static_cast<qint64>(text.size()));
        }
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_TRUE(prompt.Asked()[0].text.contains(QLatin1String("nesting too deep")))
            << prompt.Asked()[0].text.left(200).toStdString();
        ASSERT_FALSE(window.GetSetAsidePath().isEmpty());
        EXPECT_TRUE(prompt.Asked()[0].text.contains(QDir::toNativeSeparators(window.GetSetAsidePath())));
        EXPECT_TRUE(ReadFile(window.GetSetAsidePath()) == text);
        EXPECT_TRUE(window.IsSaveHeld());
        EXPECT_EQ(Entries(*m_core.Archive()).size(), 0u);
        window.setVisible(true);
    }
    EXPECT_TRUE(Read() == text);
    EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".bak")));
    // Taken after the first start, so that their memory does not count in the peak above. The nested
    // reader took ten readings.
    const auto start = [&]
    {
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
        CArchiveWindow window(nullptr, m_core.Archive(), Path());
        EXPECT_TRUE(window.IsSaveHeld());
    };
    const CostRatio cost = LeastThreadSecondsInTurns(
        3, [&] { ReadFilePlainly(Path()); }, start);
    EXPECT_TRUE(cost.SecondWithin(4)) << "a reading, then the start: " << cost;
    EXPECT_EQ(prompt.Asked().size(), 5u);
    EXPECT_TRUE(Read() == text);
}

namespace
{
// The library's archive, except that its list of entries throws std::bad_alloc while `failures` is
// above 0, as any allocation of a load may.
class CFailingArchive : public ISignalsArchive
{
public:
    explicit CFailingArchive(ISignalsArchive& archive) : m_archive(archive) {}
    int failures = 0;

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
    int AddSignal(ARCHIVE_SIGNAL_ENTRY entry) override { return m_archive.AddSignal(std::move(entry)); }
    void SetSignalComment(int id, const std::wstring& comment) override
    {
        m_archive.SetSignalComment(id, comment);
    }
    void SetSignalGroup(int id, int groupId) override { m_archive.SetSignalGroup(id, groupId); }
    void DeleteSignal(int id) override { m_archive.DeleteSignal(id); }
    void GetSignalsOfGroup(std::vector<ARCHIVE_SIGNAL_ENTRY>& out, int groupId) override
    {
        if (failures > 0)
        {
            --failures;
            throw std::bad_alloc();
        }
        m_archive.GetSignalsOfGroup(out, groupId);
    }
    const ARCHIVE_SIGNAL_ENTRY& GetSignal(int id) override { return m_archive.GetSignal(id); }
    int AddRecording(const std::wstring& path) override { return m_archive.AddRecording(path); }
    const std::wstring& FindRecordingNo(int number) override { return m_archive.FindRecordingNo(number); }
    void DeleteSignals(const std::vector<int>& ids) override { m_archive.DeleteSignals(ids); }

private:
    ISignalsArchive& m_archive;
};
}  // namespace

// Memory can run out in the load for reasons no check foresees (a file of a gigabyte, a library
// allocation): the start goes on with what loaded, and the file is kept as a damaged one.
TEST_F(ArchiveStartTest, AStartThatRunsOutOfMemoryLoadingKeepsTheFile)
{
    const QByteArray text =
        "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"Radar\"/></UserGroups><SignalEntries>"
        "<SignalEntry Index=\"1\" GroupIndex=\"4\"/></SignalEntries></SignalsArchive>";
    Write(text);
    CFailingArchive archive(*m_core.Archive());
    archive.failures = 1;
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
    {
        CArchiveWindow window(nullptr, &archive, Path());
        EXPECT_EQ(archive.failures, 0);
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(prompt.Asked()[0].text.contains(QLatin1String("std::bad_alloc")))
            << prompt.Asked()[0].text.toStdString();
        ASSERT_FALSE(window.GetSetAsidePath().isEmpty());
        EXPECT_EQ(ReadFile(window.GetSetAsidePath()), text);
        EXPECT_TRUE(window.IsSaveHeld());
        // What loaded before the failure is shown.
        EXPECT_NE(UserGroupItem(window, 4), nullptr);
        window.setVisible(true);
        EXPECT_EQ(Read(), text);
    }
    EXPECT_EQ(Read(), text);
    EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".bak")));
}

// Above zero, the size beyond which an allocation through operator new fails, as it does when memory
// runs out: a load meets it where it would meet the end of memory with a file of large values. Not in a
// build with the address sanitizer, which keeps its own operator new.
static std::atomic<std::size_t> g_newFailsAbove{0};

#if defined(__SANITIZE_ADDRESS__)
#define VELTRANO_OWN_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANO_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef VELTRANO_OWN_OPERATOR_NEW
#define VELTRANO_OWN_OPERATOR_NEW 1
#endif

namespace
{
// Allocations above `size` fail for as long as it lives.
class CNewFailsAbove
{
public:
    explicit CNewFailsAbove(std::size_t size) { g_newFailsAbove = size; }
    ~CNewFailsAbove() { g_newFailsAbove = 0; }
    CNewFailsAbove(const CNewFailsAbove&) = delete;
    CNewFailsAbove& operator=(const CNewFailsAbove&) = delete;
};
}  // namespace

#if VELTRANO_OWN_OPERATOR_NEW
void* operator new(std::size_t size)
{
    const std::size_t limit = g_newFailsAbove.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#endif

// Memory runs out in the middle of the entries, at one whose comment is too large to hold: the copy
// set aside names the files of every entry that did not load, and deleting a loaded entry that shares
// them must leave them, as it does for an entry the archive refuses.
TEST_F(ArchiveStartTest, AStartThatRunsOutOfMemoryAmidTheEntriesKeepsTheFilesTheyName)
{
    if (!VELTRANO_OWN_OPERATOR_NEW)
        GTEST_SKIP() << "the address sanitizer keeps its own operator new";
    const QString recording = m_dir.filePath(QStringLiteral("shared.rec"));
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("recording"), 9);
    }
    // Eight million letters: 16 MB as the reader's text, 32 MB as the archive's.
    const QByteArray text =
        "<SignalsArchive><UserGroups/><SignalEntries>"
        "<SignalEntry Index=\"1\" GroupIndex=\"0\" SignalRecordingFile=\"shared.rec\"/>"
        "<SignalEntry Index=\"2\" GroupIndex=\"0\" SignalRecordingFile=\"shared.rec\" Comment=\"" +
        QByteArray(8 * 1024 * 1024, 'x') +
        "\"/>"
        "<SignalEntry Index=\"3\" GroupIndex=\"0\" SignalRecordingFile=\"shared.rec\"/>"
        "</SignalEntries></SignalsArchive>";
    Write(text);
    ISignalsArchive& archive = *m_core.Archive();
    archive.SetFolder(m_dir.path().toStdWString());
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
    std::unique_ptr<CArchiveWindow> window;
    {
        const CNewFailsAbove limit(24 * 1024 * 1024);
        window = std::make_unique<CArchiveWindow>(nullptr, &archive, Path());
    }
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_TRUE(prompt.Asked()[0].text.contains(QLatin1String("std::bad_alloc")))
        << prompt.Asked()[0].text.left(300).toStdString();
    ASSERT_FALSE(window->GetSetAsidePath().isEmpty());
    EXPECT_TRUE(ReadFile(window->GetSetAsidePath()) == text);
    EXPECT_TRUE(window->IsSaveHeld());
    const std::vector<ARCHIVE_SIGNAL_ENTRY> loaded = Entries(archive);
    ASSERT_FALSE(loaded.empty());
    ASSERT_EQ(loaded.front().Index, 1);
    archive.DeleteSignal(1);
    EXPECT_TRUE(QFile::exists(recording));
    window.reset();
    EXPECT_TRUE(Read() == text);
}
