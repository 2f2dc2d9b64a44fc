// The archive file and the archive window's load and save, on a fresh library archive per test and
// files in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSaveFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "archivefile.h"
#include "archivewindow.h"
#include "costratio.h"
#include "failingwrites.h"
#include "generatedinputs.h"
#include "isignalsarchive.h"
#include "parameters.h"
#include "privatecore.h"
#include "sanitizerbuild.h"
#include "scriptedprompt.h"
#include "ui_archivewindow.h"

// Load results by name in failure messages.
void PrintTo(CArchiveFile::LoadResult result, std::ostream* out)
{
    static const char* const names[] = {"Missing", "Complete", "Partial", "Unreadable"};
    *out << names[static_cast<int>(result)];
}

namespace
{
class ArchiveTest : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("archive.xml")); }

    void Write(const QByteArray& text)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray Read() const { return ReadFile(Path()); }
    // The predefined groups, as the window adds them before loading.
    static void AddPredefined(ISignalsArchive& archive)
    {
        for (int id = 0; id < 4; ++id)
            archive.AddPredefinedGroup(id, L"group");
    }
    static std::vector<ARCHIVE_SIGNAL_ENTRY> Entries(ISignalsArchive& archive)
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> out;
        archive.GetSignalsOfGroup(out, -1);
        return out;
    }
    // "4 6": the user group ids, in the archive's order.
    static std::string GroupIds(ISignalsArchive& archive)
    {
        QStringList ids;
        for (const ARCHIVE_GROUP& group : archive.GetUserGroups())
            ids << QString::number(group.id);
        return ids.join(QLatin1Char(' ')).toStdString();
    }
    // "7/0 9/1": id and group of every entry, in the archive's order.
    static std::string EntryIds(ISignalsArchive& archive)
    {
        QStringList ids;
        for (const ARCHIVE_SIGNAL_ENTRY& entry : Entries(archive))
            ids << QStringLiteral("%1/%2").arg(entry.Index).arg(entry.GroupIndex);
        return ids.join(QLatin1Char(' ')).toStdString();
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A small file of that name in the test folder; its path.
    QString MakeFile(const char* name) const
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return path;
    }
    // The groups-tree item of that group id under either folder; null when there is none.
    static QTreeWidgetItem* GroupItem(const CArchiveWindow& window, int id)
    {
        const QTreeWidget* tree = window.Form().m_pGroupsTree;
        for (int top = 1; top < tree->topLevelItemCount(); ++top)
        {
            for (int i = 0; i < tree->topLevelItem(top)->childCount(); ++i)
            {
                if (tree->topLevelItem(top)->child(i)->data(0, Qt::UserRole).toInt() == id)
                    return tree->topLevelItem(top)->child(i);
            }
        }
        return nullptr;
    }
    // Every name in the test folder, sorted, separated by blanks.
    std::string Files() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
};

TEST_F(ArchiveTest, RoundTripKeepsEveryValueExactly)
{
    ISignalsArchive& archive = *m_core.Archive();
    AddPredefined(archive);
    archive.AddUserGroup(4, L"Radar");
    archive.AddUserGroup(6, L"Links <&>");
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.GroupIndex = 6;
    entry.Timestamp = 1700000000;
    entry.FreqBegin = 2412345678.0;
    entry.FreqEnd = 2412345679.5;
    entry.FreqPeak = 2412345678.25;
    entry.Level = -73.123456789;
    entry.Excess = -1.0;
    entry.Comment = L"Пример \"<&>\"";
    entry.SoundRecordingFile = L"/tmp/s.wav";
    entry.Channel = 3;
    entry.Source = 4;
    entry.SignalRecordingNo = archive.AddRecording(L"/tmp/shared.rec");
    archive.AddSignal(entry);
    entry.SignalRecordingNo = archive.AddRecording(L"/tmp/shared.rec");
    entry.GroupIndex = 0;
    archive.AddSignal(entry);
    QString error;
    ASSERT_TRUE(CArchiveFile::Save(archive, Path(), &error)) << error.toStdString();

    CPrivateCore second;
    ISignalsArchive& loaded = *second.Archive();
    AddPredefined(loaded);
    ASSERT_EQ(CArchiveFile::Load(loaded, Path(), &error), CArchiveFile::LoadResult::Complete);
    ASSERT_EQ(loaded.GetUserGroups().size(), 2u);
    EXPECT_EQ(loaded.GetUserGroups()[1].id, 6);
    EXPECT_EQ(loaded.GetUserGroups()[1].name, L"Links <&>");
    const auto entries = Entries(loaded);
    ASSERT_EQ(entries.size(), 2u);
    const ARCHIVE_SIGNAL_ENTRY& e = entries[0];
    EXPECT_EQ(e.GroupIndex, 6);
    EXPECT_EQ(e.Timestamp, 1700000000);
    EXPECT_EQ(e.FreqBegin, 2412345678.0);
    EXPECT_EQ(e.FreqEnd, 2412345679.5);
    EXPECT_EQ(e.FreqPeak, 2412345678.25);
    EXPECT_EQ(e.Level, -73.123456789);
    EXPECT_EQ(e.Excess, -1.0);
    EXPECT_EQ(e.Comment, L"Пример \"<&>\"");
    EXPECT_EQ(e.SoundRecordingFile, L"/tmp/s.wav");
    EXPECT_EQ(e.Channel, 3);
    EXPECT_EQ(e.Source, 4);
    // Both entries name one recording.
    EXPECT_NE(e.SignalRecordingNo, -1);
    EXPECT_EQ(entries[1].SignalRecordingNo, e.SignalRecordingNo);
    EXPECT_EQ(loaded.FindRecordingNo(e.SignalRecordingNo), L"/tmp/shared.rec");
}

// `count` attributes, each named apart.
QByteArray Attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"1\"";
    return text;
}

TEST_F(ArchiveTest, HandEditedFilesLoadWhatTheyCan)
{
    const QByteArray entries = "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\"";
    const QByteArray end = "/></SignalEntries></SignalsArchive>";
    struct Case
    {
        const char* name;
        QByteArray text;
        CArchiveFile::LoadResult result;
        const char* groups;   // GroupIds after loading
        const char* entries;  // EntryIds after loading
        const char* refused;  // a text the report must hold, when not complete
    } cases[] = {
        {"declaration and comment first",
         "<?xml version=\"1.0\"?><!-- x --><SignalsArchive><UserGroups/><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"0\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "1/0", nullptr},
        {"ids out of order",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"5\" GroupIndex=\"1\"/>"
         "<SignalEntry Index=\"3\" GroupIndex=\"2\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "3/2 5/1", nullptr},
        {"missing attributes read as 0",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry "
         "Index=\"2\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "2/0", nullptr},
        {"a duplicate id and a group of -1 are skipped, the rest loads",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" GroupIndex=\"0\"/>"
         "<SignalEntry Index=\"1\" GroupIndex=\"0\"/><SignalEntry Index=\"2\" GroupIndex=\"-1\"/>"
         "<SignalEntry Index=\"4\" GroupIndex=\"3\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "1/0 4/3", "non-unique id"},
        {"only the entries: no list is taken for the groups",
         "<SignalsArchive><SignalEntries><SignalEntry Index=\"7\" GroupIndex=\"1\"/>"
         "<SignalEntry Index=\"9\" GroupIndex=\"2\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "7/1 9/2", nullptr},
        {"only the groups",
         "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/><UserGroup Index=\"6\" "
         "Name=\"B\"/></UserGroups></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "4 6", "", nullptr},
        {"an id that is not a number takes no other entry's place",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" GroupIndex=\"1\"/>"
         "<SignalEntry Index=\"x1\" GroupIndex=\"2\"/><SignalEntry Index=\"3\" GroupIndex=\"3\"/>"
         "</SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "1/1 3/3", "x1"},
        {"a group that is not a number moves no entry to New Signals",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" GroupIndex=\"two\"/>"
         "<SignalEntry Index=\"2\" GroupIndex=\"3\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "2/3", "two"},
        {"a user group id that is not a number",
         "<SignalsArchive><UserGroups><UserGroup Index=\"four\" Name=\"A\"/><UserGroup Index=\"5\" "
         "Name=\"B\"/></UserGroups><SignalEntries/></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "5", "", "four"},
        {"an id of -1 takes the next free id, not one of the file",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"-1\" GroupIndex=\"1\"/>"
         "<SignalEntry Index=\"0\" GroupIndex=\"2\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "0/2 1/1", nullptr},
        {"an entry of an unknown group",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" GroupIndex=\"17\"/>"
         "</SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "1/17", nullptr},
        {"a second list of entries loses nothing",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"2\"/></SignalEntries>"
         "<SignalEntries><SignalEntry Index=\"1\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "", "1/0 2/0", nullptr},
        {"lists under other names are not taken for empty ones",
         "<SignalsArchive><Groups><Group Index=\"4\" Name=\"A\"/></Groups><Entries><Entry Index=\"1\"/>"
         "</Entries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "", "line 1: <Groups> and 1 more were not read"},
        {"an attribute the loader does not know",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" Coment=\"typo\"/>"
         "</SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "1/0", "entry 1: attribute \"Coment\" was not read"},
        {"content inside an entry",
         "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\"><Note><b/></Note>"
         "</SignalEntry></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "1/0", "<Note> was not read"},
        {"text beside the lists", "<SignalsArchive>note<UserGroups/></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "", "text was not read"},
        {"an attribute of the top element", "<SignalsArchive Version=\"2\"><UserGroups/></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "", "Version"},
        {"a comment inside the archive",
         "<SignalsArchive><UserGroups><!-- radar --></UserGroups></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "", "", "comment"},
        {"a user group with a predefined id",
         "<SignalsArchive><UserGroups><UserGroup Index=\"2\" Name=\"A\"/><UserGroup Index=\"5\" "
         "Name=\"B\"/></UserGroups></SignalsArchive>",
         CArchiveFile::LoadResult::Partial, "5", "", "group 2: CSignalsArchive::AddUserGroup: non-unique id"},
        {"a group without an id takes none that an entry names",
         "<SignalsArchive><UserGroups><UserGroup Index=\"-1\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"7\"/></SignalEntries></SignalsArchive>",
         CArchiveFile::LoadResult::Complete, "8", "1/7", nullptr},
        {"truncated", "<SignalsArchive><UserGroups><UserGroup Index=\"4\"",
         CArchiveFile::LoadResult::Unreadable, "", "", "line"},
        {"empty", "", CArchiveFile::LoadResult::Unreadable, "", "", "line"},
        {"another document", "<Parameters/>", CArchiveFile::LoadResult::Unreadable, "", "", "Parameters"},
        {"another document holding the archive's lists",
         "<Archive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\"/></SignalEntries></Archive>",
         CArchiveFile::LoadResult::Unreadable, "", "", "Archive"},
        // No archive has a document type; its entities would be expanded into the entries.
        {"a document type",
         "<!DOCTYPE SignalsArchive><SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/>"
         "</UserGroups></SignalsArchive>",
         CArchiveFile::LoadResult::Unreadable, "", "", "document type declaration"},
        {"an entity in a comment",
         "<!DOCTYPE SignalsArchive [<!ENTITY a \"abcdefghij\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + entries +
             " Comment=\"&b;&b;\"" + end,
         CArchiveFile::LoadResult::Unreadable, "", "", "document type declaration"},
        {"an encoding no archive comes in",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + entries + end,
         CArchiveFile::LoadResult::Unreadable, "", "", "unknown encoding"},
        // The attributes an element may carry, most of them unknown to the loader; one more is no archive.
        {"as many attributes as an element may carry", entries + Attributes(255) + end,
         CArchiveFile::LoadResult::Partial, "", "1/0",
         "entry 1: attribute \"a0\" and 254 more were not read"},
        {"more attributes than an element may carry", entries + Attributes(256) + end,
         CArchiveFile::LoadResult::Unreadable, "", "", "too many attributes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        AddPredefined(archive);
        Write(c.text);
        QString error;
        EXPECT_EQ(CArchiveFile::Load(archive, Path(), &error), c.result);
        EXPECT_EQ(GroupIds(archive), c.groups);
        EXPECT_EQ(EntryIds(archive), c.entries);
        EXPECT_EQ(error.isEmpty(), c.result == CArchiveFile::LoadResult::Complete) << error.toStdString();
        if (c.refused)
        {
            EXPECT_TRUE(error.contains(QLatin1String(c.refused))) << error.toStdString();
        }
    }
}

TEST_F(ArchiveTest, ADeeplyNestedFileIsReadWithoutExhaustingTheStack)
{
    // Far deeper than a reader that recurses per level survives on the main thread's stack.
    const int depth = 200000;
    const QByteArray open = QByteArray("<a>").repeated(depth);
    const QByteArray close = QByteArray("</a>").repeated(depth);
    const QByteArray head = "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\">";
    const QByteArray tail = "</UserGroup></UserGroups></SignalsArchive>";
    // A group holds the levels below the third.
    const auto inGroup = [&](int levels)
    { return head + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) + tail; };
    struct Case
    {
        const char* name;
        QByteArray text;
        CArchiveFile::LoadResult result;
        const char* groups;
        const char* report;
    } cases[] = {
        // The group loads; what it holds is not read, which a save would lose.
        {"as deep as an archive may go", inGroup(CArchiveFile::kMaxDepth - 3),
         CArchiveFile::LoadResult::Partial, "4", "<a> was not read"},
        // Deeper, the file is no archive and nothing of it is taken.
        {"a level deeper", inGroup(CArchiveFile::kMaxDepth - 2), CArchiveFile::LoadResult::Unreadable, "",
         "nesting too deep"},
        {"closed", head + open + close + tail, CArchiveFile::LoadResult::Unreadable, "", "nesting too deep"},
        {"never closed", head + open, CArchiveFile::LoadResult::Unreadable, "", "nesting too deep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        AddPredefined(archive);
        Write(c.text);
        QString error;
        EXPECT_EQ(CArchiveFile::Load(archive, Path(), &error), c.result);
        EXPECT_EQ(GroupIds(archive), c.groups);
        EXPECT_TRUE(error.contains(QLatin1String(c.report))) << error.toStdString();
    }
}

// The generated files of the fuzz replay, among them entities that multiply a 900 KB file into a comment
// of gigabytes, an entry of 80,000 attributes (a quarter of a minute for a reader that compares each
// with every earlier one) and five million levels (gigabytes for a reader that keeps each), also behind
// a declaration that switches the reader's encoding midway: each is refused, and nothing of it taken,
// in time that grows no faster than the file. The growth is taken on the same files at a sixteenth and
// a quarter of their counts, best of three in turns: four times the counts within 8 times the time (4
// for a reading of the file, less where a fixed cost dominates; a comparison of each attribute with
// every earlier one gives 16). The file of millions of levels is refused at its first levels, after a
// reading of all its text: at a sixteenth and a quarter (2 and 9 MB, decoded 4 and 18 MB) the larger
// left the processor's caches where the smaller did not, and a correct loader came to 6.75 on two busy
// processors. It is taken at a sixty-fourth and a sixteenth instead, sizes the caches serve alike.
// Whole, the file of five million levels (35 MB) lands in memory the allocator maps afresh at each
// reading, at a cost the smaller files never meet, whatever the reader. The address sanitizer's
// allocator does so past a few hundred kilobytes, and its shadow memory leaves the caches sooner:
// there the other files are taken at half and twice their counts, so that each is served alike at
// both sizes, best of five, within 11 times. Held to two busy processors with a build beside them,
// correct code came to at most 4.7 on any file (7.2 under the sanitizer), and a loader that compares
// each attribute with every earlier one to at least 14.1 (under the sanitizer, one that compares only
// every sixteenth attribute with the earlier ones, whose cost grows less, to 11.2).
TEST_F(ArchiveTest, GeneratedFilesAreRefusedOrReadQuicklyWithoutExpandingEntities)
{
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("archive");
    std::vector<GeneratedInputs::Input> smaller = GeneratedInputs::ArchiveFiles(kAddressSanitizer ? 8 : 1);
    std::vector<GeneratedInputs::Input> larger = GeneratedInputs::ArchiveFiles(kAddressSanitizer ? 32 : 4);
    ASSERT_EQ(inputs.size(), 11u);
    ASSERT_EQ(smaller.size(), inputs.size());
    ASSERT_EQ(larger.size(), inputs.size());
    {
        const std::vector<GeneratedInputs::Input> deepSmaller = GeneratedInputs::ArchiveFiles(1, 64);
        const std::vector<GeneratedInputs::Input> deepLarger = GeneratedInputs::ArchiveFiles(4, 64);
        ASSERT_EQ(deepSmaller.size(), inputs.size());
        ASSERT_EQ(deepLarger.size(), inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            if (inputs[i].name != "nesting-5000000.xml")
                continue;
            smaller[i] = deepSmaller[i];
            larger[i] = deepLarger[i];
        }
    }
    const QString smallerPath = Path() + QStringLiteral(".smaller");
    const QString largerPath = Path() + QStringLiteral(".larger");
    const auto write = [](const QString& path, const std::string& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    };
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        SCOPED_TRACE(inputs[i].name);
        const QByteArray text = QByteArray::fromStdString(inputs[i].bytes);
        Write(text);
        write(smallerPath, smaller[i].bytes);
        write(largerPath, larger[i].bytes);
        ASSERT_LT(3 * smaller[i].bytes.size(), larger[i].bytes.size());
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        AddPredefined(archive);
        const auto load = [&archive](const QString& path)
        {
            QString error;
            const CArchiveFile::LoadResult result = CArchiveFile::Load(archive, path, &error);
            EXPECT_EQ(result, CArchiveFile::LoadResult::Unreadable) << error.left(200).toStdString();
        };
        load(Path());
        const CostRatio growth = LeastThreadSecondsInTurns(
            kAddressSanitizer ? 5 : 3, [&] { load(smallerPath); }, [&] { load(largerPath); });
        EXPECT_TRUE(growth.SecondWithin(kAddressSanitizer ? 11 : 8))
            << "smaller, then four times larger: " << growth;
        RecordProperty(inputs[i].name + "_smaller_us", static_cast<int>(growth.first * 1e6));
        RecordProperty(inputs[i].name + "_larger_us", static_cast<int>(growth.second * 1e6));
        EXPECT_EQ(Entries(archive).size(), 0u);
        EXPECT_EQ(Read(), text);
    }
    ASSERT_TRUE(QFile::remove(smallerPath));
    ASSERT_TRUE(QFile::remove(largerPath));
    // What each is found to be.
    for (const auto& expected : {std::make_pair("attributes-80000.xml", "too many attributes"),
                                 std::make_pair("entity-multiplied-300000.xml", "document type declaration"),
                                 std::make_pair("nesting-100000.xml", "nesting too deep"),
                                 std::make_pair("nesting-5000000.xml", "nesting too deep"),
                                 std::make_pair("switched-nesting-100000.xml", "nesting too deep"),
                                 std::make_pair("switched-attributes-80000.xml", "too many attributes")})
    {
        const auto input =
            std::find_if(inputs.begin(), inputs.end(),
                         [&](const GeneratedInputs::Input& i) { return i.name == expected.first; });
        ASSERT_NE(input, inputs.end()) << expected.first;
        Write(QByteArray::fromStdString(input->bytes));
        CPrivateCore core;
        QString error;
        EXPECT_EQ(CArchiveFile::Load(*core.Archive(), Path(), &error), CArchiveFile::LoadResult::Unreadable);
        EXPECT_EQ(error, QLatin1String(expected.second));
    }
}

// The copy of the file set aside still names the files of the entries that did not load: deleting a
// loaded entry that shares them leaves them.
TEST_F(ArchiveTest, ARefusedEntryKeepsTheFilesItNamesInUse)
{
    const char* const refused[] = {
        "<SignalEntry Index=\"1\" GroupIndex=\"2\" %1/>",    // the id of the loaded entry
        "<SignalEntry Index=\"2\" GroupIndex=\"-1\" %1/>",   // no group
        "<SignalEntry Index=\"x\" GroupIndex=\"2\" %1/>",    // an id that is not a number
        "<SignalEntry Index=\"2\" GroupIndex=\"two\" %1/>",  // a group that is not a number
    };
    for (const char* entry : refused)
    {
        SCOPED_TRACE(entry);
        const QString recording = MakeFile("shared.rec");
        const QString image = MakeFile("shared.img");
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        AddPredefined(archive);
        archive.SetFolder(m_dir.path().toStdWString());
        Write(
            "<SignalsArchive><UserGroups/><SignalEntries>"
            "<SignalEntry Index=\"1\" SignalRecordingFile=\"shared.rec\" DdcImageFile=\"shared.img\"/>" +
            QString::fromLatin1(entry)
                .arg(QStringLiteral("SignalRecordingFile=\"shared.rec\" RangeImageFile=\"shared.img\""))
                .toUtf8() +
            "</SignalEntries></SignalsArchive>");
        QString error;
        ASSERT_EQ(CArchiveFile::Load(archive, Path(), &error), CArchiveFile::LoadResult::Partial);
        ASSERT_EQ(EntryIds(archive), "1/0");
        archive.DeleteSignal(1);
        EXPECT_TRUE(QFile::exists(recording));
        EXPECT_TRUE(QFile::exists(image));
    }
}

TEST_F(ArchiveTest, SavesAreStableAndKeepTheFileTheyReplaced)
{
    // As an operator may leave it: attributes in any order, other spacing, a declaration.
    const QByteArray handEdited =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SignalsArchive>\n<UserGroups>"
        "<UserGroup Name=\"Radar &amp; links\" Index=\"4\"/></UserGroups>\n<SignalEntries>\n"
        "<SignalEntry Source=\"2\" Comment=\"line&#10;two\" FreqPeak=\"433920000.5\" Index=\"3\" "
        "GroupIndex=\"4\" Level=\"-71.25\" SignalRecordingFile=\"/tmp/a.rec\" Timestamp=\"-5\"/>\n"
        "<SignalEntry Index=\"8\" Excess=\"0.1\" SignalRecordingFile=\"/tmp/a.rec\" Channel=\"6\"/>\n"
        "</SignalEntries></SignalsArchive>";
    Write(handEdited);
    const QString backup = Path() + QStringLiteral(".bak");
    QByteArray saves[2];
    for (QByteArray& save : saves)
    {
        CPrivateCore core;
        ISignalsArchive& archive = *core.Archive();
        AddPredefined(archive);
        const QByteArray before = Read();
        QString error;
        ASSERT_EQ(CArchiveFile::Load(archive, Path(), &error), CArchiveFile::LoadResult::Complete)
            << error.toStdString();
        ASSERT_TRUE(CArchiveFile::Save(archive, Path(), &error)) << error.toStdString();
        save = Read();
        EXPECT_EQ(ReadFile(backup), before);
    }
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(Files(), "archive.xml archive.xml.bak");

    // The attributes stand in the order of the format, whatever the process's hash seed.
    QXmlStreamReader reader(saves[0]);
    while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == QLatin1String("SignalEntry")))
        reader.readNext();
    ASSERT_FALSE(reader.hasError());
    ASSERT_TRUE(reader.isStartElement());
    QStringList names;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        names << attribute.name().toString();
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              "Index GroupIndex Timestamp FreqBegin FreqEnd FreqPeak Level Excess Comment RangeImageFile "
              "DdcImageFile DemodImageFile SignalRecordingFile SoundRecordingFile Channel Source");
    EXPECT_TRUE(saves[0].startsWith("<SignalsArchive>\n <UserGroups>\n  <UserGroup Index=\"4\""));
}

TEST_F(ArchiveTest, TextThatXmlCannotHoldIsSavedReadably)
{
    ISignalsArchive& archive = *m_core.Archive();
    AddPredefined(archive);
    // A control character and a lone surrogate half, as a pasted comment may bring them.
    std::wstring comment = L"a";
    comment += wchar_t(0x01);
    comment += wchar_t(0xD800);
    comment += L"b";
    archive.AddUserGroup(4, std::wstring(L"g") + wchar_t(0x1F));
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.Comment = comment;
    entry.DdcImageFile = L"tab\tline\nreturn\r";
    archive.AddSignal(entry);
    QString error;
    ASSERT_TRUE(CArchiveFile::Save(archive, Path(), &error)) << error.toStdString();

    CPrivateCore second;
    ISignalsArchive& loaded = *second.Archive();
    AddPredefined(loaded);
    ASSERT_EQ(CArchiveFile::Load(loaded, Path(), &error), CArchiveFile::LoadResult::Complete)
        << error.toStdString();
    const auto entries = Entries(loaded);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Comment, L"a\uFFFD\uFFFDb");
    EXPECT_EQ(entries[0].DdcImageFile, L"tab\tline\nreturn\r");
    ASSERT_EQ(loaded.GetUserGroups().size(), 1u);
    EXPECT_EQ(loaded.GetUserGroups()[0].name, L"g\uFFFD");
}

TEST_F(ArchiveTest, FirstStartHasThePredefinedGroupsAndSavesAnEmptyArchive)
{
    CArchiveWindow window(nullptr, m_core.Archive(), Path());
    EXPECT_EQ(window.GetSettingsName(), QStringLiteral("ArchiveWindow1"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Signals Archive"));
    QTreeWidget* groups = window.Form().m_pGroupsTree;
    ASSERT_EQ(groups->topLevelItemCount(), 3);
    EXPECT_EQ(groups->topLevelItem(0)->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(groups->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(groups->topLevelItem(1)->childCount(), 4);
    EXPECT_EQ(groups->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(groups->topLevelItem(2)->childCount(), 0);
    EXPECT_EQ(groups->currentItem(), groups->topLevelItem(0));
    EXPECT_EQ(window.GetShownGroup(), -1);
    EXPECT_EQ(window.Form().m_pCountLabel->text(), QStringLiteral("0 signals"));
    ASSERT_EQ(window.Form().m_pContentTree->columnCount(), 13);
    for (int column = 0; column < 13; ++column)
    {
        EXPECT_EQ(window.Form().m_pContentTree->columnWidth(column), 120) << column;
        EXPECT_EQ(g_Parameters.GetInt("ArchiveWindow", QStringLiteral("Column%1").arg(column), 0), 120);
    }
    EXPECT_EQ(g_Parameters.GetInt("ArchiveWindow", "Group", 0), -1);
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(window.SaveArchive());
    const QByteArray text = Read();
    EXPECT_TRUE(text.contains("<UserGroups/>"));
    EXPECT_TRUE(text.contains("<SignalEntries/>"));

    // A width stored below the least shows the least; the others come back as stored.
    g_Parameters.SetInt("ArchiveWindow", "Column5", 30);
    g_Parameters.SetInt("ArchiveWindow", "Column6", 200);
    CPrivateCore second;
    CArchiveWindow next(nullptr, second.Archive(), Path());
    EXPECT_EQ(next.Form().m_pContentTree->columnWidth(5), 50);
    EXPECT_EQ(next.Form().m_pContentTree->columnWidth(6), 200);
}

TEST_F(ArchiveTest, ADamagedFileIsKeptAsideAndNotOverwrittenUntilAChange)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        int userGroups;       // what loaded all the same
        const char* refused;  // what the message names
    } cases[] = {
        {"truncated", "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"Radar\"/>", 0, "line 1"},
        {"empty", "", 0, "line 1"},
        {"another document",
         "<Archive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups></Archive>", 0, "<Archive>"},
        {"an id that is not a number",
         "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"x\"/></SignalEntries></SignalsArchive>",
         1, "entry \"x\""},
        {"a duplicate id",
         "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/><UserGroup Index=\"4\" Name=\"B\"/>"
         "</UserGroups></SignalsArchive>",
         1, "group 4"},
        {"a user group with a predefined id",
         "<SignalsArchive><UserGroups><UserGroup Index=\"2\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"2\"/></SignalEntries></SignalsArchive>",
         0, "group 2"},
        {"lists under other names",
         "<SignalsArchive><Groups><Group Index=\"4\" Name=\"A\"/></Groups><Entries>"
         "<Entry Index=\"1\" GroupIndex=\"4\"/></Entries></SignalsArchive>",
         0, "<Groups>"},
        // A comment of 400,000 letters from a file of a few hundred bytes.
        {"entities that multiply",
         "<!DOCTYPE SignalsArchive [<!ENTITY a \"abcdefghij\"><!ENTITY b \"" +
             QByteArray("&a;").repeated(10) + "\"><!ENTITY c \"" + QByteArray("&b;").repeated(10) +
             "\"><!ENTITY d \"" + QByteArray("&c;").repeated(4) +
             "\">]><SignalsArchive><UserGroups><UserGroup Index=\"4\" "
             "Name=\"A\"/></UserGroups><SignalEntries>"
             "<SignalEntry Index=\"1\" GroupIndex=\"4\" Comment=\"" +
             QByteArray("&d;").repeated(100) + "\"/></SignalEntries></SignalsArchive>",
         0, "document type declaration"},
        {"an entry of 80,000 attributes",
         "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"4\"" +
             Attributes(80000) + "/></SignalEntries></SignalsArchive>",
         0, "too many attributes"},
        {"an entry holding 100,000 levels",
         "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups><SignalEntries>"
         "<SignalEntry Index=\"1\" GroupIndex=\"4\">" +
             QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) +
             "</SignalEntry></SignalEntries></SignalsArchive>",
         0, "nesting too deep"},
    };
    // Every copy, checked again at the end: several are made within the same second.
    std::vector<std::pair<QString, QByteArray>> copies;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Write(c.text);
        {
            CPrivateCore core;
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
            CArchiveWindow window(nullptr, core.Archive(), Path());
            ASSERT_FALSE(window.GetSetAsidePath().isEmpty());
            ASSERT_EQ(prompt.Asked().size(), 1u);
            EXPECT_TRUE(prompt.Asked()[0].text.contains(QLatin1String(c.refused)))
                << prompt.Asked()[0].text.toStdString();
            EXPECT_TRUE(prompt.Asked()[0].text.contains(
                QStringLiteral("The file was copied to %1.")
                    .arg(QDir::toNativeSeparators(window.GetSetAsidePath()))));
            EXPECT_EQ(ReadFile(window.GetSetAsidePath()), c.text);
            EXPECT_TRUE(window.IsSaveHeld());
            EXPECT_EQ(window.Form().m_pGroupsTree->topLevelItem(2)->childCount(), c.userGroups);
            copies.emplace_back(window.GetSetAsidePath(), c.text);
            // Showing the window, like the exit below, leaves the file as it was.
            for (int show = 0; show < 2; ++show)
            {
                window.setVisible(true);
                EXPECT_EQ(Read(), c.text);
            }
        }
        EXPECT_EQ(Read(), c.text);
        EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".bak")));
    }
    for (const auto& copy : copies)
        EXPECT_EQ(ReadFile(copy.first), copy.second) << copy.first.toStdString();

    // A change the operator made is saved; the damaged file stays in its copy aside and never becomes
    // the backup.
    const QByteArray damaged = cases[0].text;
    Write(damaged);
    CPrivateCore core;
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
    CArchiveWindow window(nullptr, core.Archive(), Path());
    ARCHIVE_SIGNAL_ENTRY entry;
    core.Archive()->AddSignal(entry);
    EXPECT_TRUE(window.SaveArchive());
    EXPECT_FALSE(window.IsSaveHeld());
    EXPECT_TRUE(Read().contains("<SignalEntry"));
    EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".bak")));
    EXPECT_EQ(ReadFile(window.GetSetAsidePath()), damaged);
}

// While the save is held the file stays as it was, so every start finds it partial again: a copy kept
// at an earlier start, under the name of another second, is the copy; one of other bytes is not.
TEST_F(ArchiveTest, APartialArchiveIsCopiedAsideOnceOverManyStarts)
{
    const QByteArray partial = "<SignalsArchive><UserGroups><!-- radar --></UserGroups></SignalsArchive>";
    Write(partial);
    const QString other = Path() + QStringLiteral(".bad-19990101-000000");
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<SignalsArchive><UserGroups><!-- another --></UserGroups></SignalsArchive>");
    }
    const QString earlier = Path() + QStringLiteral(".bad-20000101-000000");
    for (int start = 0; start < 3; ++start)
    {
        SCOPED_TRACE(start);
        CPrivateCore core;
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
        CArchiveWindow window(nullptr, core.Archive(), Path());
        EXPECT_TRUE(window.IsSaveHeld());
        ASSERT_FALSE(window.GetSetAsidePath().isEmpty());
        EXPECT_EQ(ReadFile(window.GetSetAsidePath()), partial);
        if (start == 0)
        {
            // As if made at an earlier start, in another second.
            ASSERT_TRUE(QFile::rename(window.GetSetAsidePath(), earlier));
            continue;
        }
        EXPECT_EQ(window.GetSetAsidePath(), earlier);
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_TRUE(prompt.Asked()[0].text.contains(QDir::toNativeSeparators(earlier)))
            << prompt.Asked()[0].text.toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("archive.xml.bad-*")}, QDir::Files),
              (QStringList{QFileInfo(other).fileName(), QFileInfo(earlier).fileName()}));
    EXPECT_EQ(Read(), partial);
}

TEST_F(ArchiveTest, AUserGroupThatClaimsAPredefinedIdTakesNoEntryWithIt)
{
    ISignalsArchive& archive = *m_core.Archive();
    archive.SetFolder(m_dir.path().toStdWString());
    const QStringList dangerous = {MakeFile("danger.img"), MakeFile("danger.rec"), MakeFile("danger.wav")};
    const QString other = MakeFile("other.img");
    const QByteArray text =
        "<SignalsArchive><UserGroups><UserGroup Index=\"2\" Name=\"Mine\"/><UserGroup Index=\"5\" "
        "Name=\"Other\"/></UserGroups><SignalEntries>"
        "<SignalEntry Index=\"1\" GroupIndex=\"2\" RangeImageFile=\"danger.img\" "
        "SignalRecordingFile=\"danger.rec\" SoundRecordingFile=\"danger.wav\"/>"
        "<SignalEntry Index=\"2\" GroupIndex=\"5\" RangeImageFile=\"other.img\"/>"
        "</SignalEntries></SignalsArchive>";
    Write(text);
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("group 2"));
    CArchiveWindow window(nullptr, &archive, Path());
    EXPECT_TRUE(window.IsSaveHeld());
    EXPECT_EQ(ReadFile(window.GetSetAsidePath()), text);
    EXPECT_EQ(GroupIds(archive), "5");

    // "Delete Group..." on every group the tree holds: only the user group asks, and goes.
    for (int id : {0, 1, 2, 3, 5})
    {
        SCOPED_TRACE(id);
        QTreeWidgetItem* item = GroupItem(window, id);
        ASSERT_NE(item, nullptr);
        window.Form().m_pGroupsTree->setCurrentItem(item);
        if (id == 5)
            prompt.Answer(QMessageBox::Yes, QStringLiteral("Are you sure you want to delete 'Other'?"));
        window.OnDeleteGroupButton();
    }
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(EntryIds(archive), "1/2");
    for (const QString& path : dangerous)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(ArchiveTest, ANewGroupTakesNoIdThatAnEntryOfAnUnknownGroupCarries)
{
    ISignalsArchive& archive = *m_core.Archive();
    archive.SetFolder(m_dir.path().toStdWString());
    const QStringList files = {MakeFile("four.img"), MakeFile("four.rec")};
    Write(
        "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"1\" GroupIndex=\"4\" "
        "DemodImageFile=\"four.img\" SignalRecordingFile=\"four.rec\"/></SignalEntries></SignalsArchive>");
    CArchiveWindow window(nullptr, &archive, Path());
    ASSERT_FALSE(window.IsSaveHeld());
    {
        CScriptedPrompt prompt;
        prompt.AnswerText(QStringLiteral("Radar"), QStringLiteral("New group name:"));
        window.OnAddGroupButton();
    }
    ASSERT_EQ(archive.GetUserGroups().size(), 1u);
    const int radar = archive.GetUserGroups()[0].id;
    EXPECT_GT(radar, 4);

    window.Form().m_pGroupsTree->setCurrentItem(GroupItem(window, radar));
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Are you sure you want to delete 'Radar'?"));
        window.OnDeleteGroupButton();
    }
    EXPECT_TRUE(archive.GetUserGroups().empty());
    EXPECT_EQ(EntryIds(archive), "1/4");
    for (const QString& path : files)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// Without a copy aside, the damaged file alone holds what did not load: no change replaces it, until a
// copy can be made.
TEST_F(ArchiveTest, ADamagedFileThatCannotBeSetAsideIsNotReplaced)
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
    const QByteArray damaged =
        "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"Radar\"/></UserGroups><SignalEntries>"
        "<SignalEntry Index=\"1\" GroupIndex=\"1\"/><SignalEntry Index=\"x\" GroupIndex=\"4\"/>"
        "</SignalEntries></SignalsArchive>";
    Write(damaged);
    ISignalsArchive& archive = *m_core.Archive();
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to load the archive!"));
    CArchiveWindow window(nullptr, &archive, Path());
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_FALSE(prompt.Asked()[0].text.contains(QStringLiteral("copied")));
    EXPECT_TRUE(window.GetSetAsidePath().isEmpty());

    // Three changes of the operator: the first skipped save says so, the others do not.
    prompt.AnswerText(QStringLiteral("Links"), QStringLiteral("New group name:"))
        .Answer(QMessageBox::Ok, QStringLiteral("Failed to save the archive!"));
    window.OnAddGroupButton();
    EXPECT_EQ(Read(), damaged);
    window.Form().m_pGroupsTree->setCurrentItem(GroupItem(window, 4));
    prompt.AnswerText(QStringLiteral("Radar 2"), QStringLiteral("New group name:"));
    window.OnRenameGroupButton();
    EXPECT_EQ(Read(), damaged);
    prompt.Answer(QMessageBox::Yes, QStringLiteral("Are you sure you want to delete 'Radar 2'?"));
    window.OnDeleteGroupButton();
    EXPECT_EQ(Read(), damaged);
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_EQ(prompt.Asked().size(), 5u);
    EXPECT_TRUE(window.IsSaveHeld());
    EXPECT_EQ(Files(), "archive.xml");

    // Once the copy can be made, the next change makes it and is saved.
    failing.reset();
    prompt.AnswerText(QStringLiteral("Radar 3"), QStringLiteral("New group name:"));
    window.OnAddGroupButton();
    ASSERT_FALSE(window.GetSetAsidePath().isEmpty());
    EXPECT_EQ(ReadFile(window.GetSetAsidePath()), damaged);
    EXPECT_FALSE(window.IsSaveHeld());
    EXPECT_TRUE(Read().contains("Radar 3"));
}

TEST_F(ArchiveTest, AFailedSaveIsReported)
{
    CArchiveWindow window(nullptr, m_core.Archive(), m_dir.filePath(QStringLiteral("missing/archive.xml")));
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to save the archive!"));
    EXPECT_FALSE(window.SaveArchive());
}

TEST_F(ArchiveTest, ASaveThatFailsLeavesTheArchiveAndItsPredecessorAsTheyWere)
{
    Write(
        "<SignalsArchive><UserGroups><UserGroup Index=\"4\" Name=\"A\"/></UserGroups><SignalEntries>"
        "<SignalEntry Index=\"1\" GroupIndex=\"4\"/></SignalEntries></SignalsArchive>");
    ISignalsArchive& archive = *m_core.Archive();
    CArchiveWindow window(nullptr, &archive, Path());
    ASSERT_TRUE(window.SaveArchive());
    const QByteArray saved = Read();
    const QByteArray previous = ReadFile(Path() + QStringLiteral(".bak"));
    ASSERT_FALSE(previous.isEmpty());

    // The write breaks off before the new file replaces the old one, as on a full disk.
    const CFailingWrites failing(CArchiveFile::s_pBeforeCommit);
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.Comment = L"not saved";
    archive.AddSignal(entry);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to save the archive!"));
        EXPECT_FALSE(window.SaveArchive());
    }
    EXPECT_EQ(Read(), saved);
    EXPECT_EQ(ReadFile(Path() + QStringLiteral(".bak")), previous);
    // Nothing half-written is left behind.
    EXPECT_EQ(Files(), "archive.xml archive.xml.bak");
}

TEST_F(ArchiveTest, AnEntryOfAnUnknownGroupFromTheFileListsTheGroupId)
{
    Write(
        "<SignalsArchive><UserGroups/><SignalEntries><SignalEntry Index=\"3\" GroupIndex=\"17\" "
        "FreqPeak=\"1e8\"/></SignalEntries></SignalsArchive>");
    CArchiveWindow window(nullptr, m_core.Archive(), Path());
    EXPECT_FALSE(window.IsSaveHeld());
    window.setVisible(true);
    ASSERT_EQ(window.Form().m_pContentTree->topLevelItemCount(), 1);
    EXPECT_EQ(window.Form().m_pContentTree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(window.Form().m_pContentTree->topLevelItem(0)->text(1), QStringLiteral("#17"));
}

TEST_F(ArchiveTest, ListShowsTheEntriesOfTheShownGroup)
{
    ISignalsArchive& archive = *m_core.Archive();
    CArchiveWindow window(nullptr, &archive, Path());
    // Source 0 to 5 in turn, the peaks chosen so that their texts sort otherwise than their values, and
    // the widths (column 3) in yet another order.
    struct Row
    {
        int source;
        double peakHz;
        double widthHz;
        double level;
        double excess;
        const char* sourceText;
        const char* levelText;
        const char* excessText;
    } rows[] = {
        {0, 9.5e6, 3000.0, -1.0, -1.0, "Normal mode", "n/a", "n/a"},
        {1, 100e6, 25.0, -50.0, 6.5, "Analysis mode", "-50.0 dBm", "6.5 dBm"},
        {2, 1200e6, 200000.0, -1.0, 3.0, "Monitoring mode", "n/a", "3.0 dBm"},
        {3, 45e6, 1e6, -73.34, -1.0, "Pulse detect mode", "-73.3 dBm", "n/a"},
        {4, 433.92e6, 12.5, -20.0, 0.0, "Device memory mode", "-20.0 dBm", "0.0 dBm"},
        {5, 2e9, 50.0, 0.0, 0.0, "", "0.0 dBm", "0.0 dBm"},
    };
    for (const Row& row : rows)
    {
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = 1;
        entry.Source = row.source;
        entry.FreqPeak = row.peakHz;
        entry.FreqBegin = row.peakHz - row.widthHz / 2;
        entry.FreqEnd = row.peakHz + row.widthHz / 2;
        entry.Level = row.level;
        entry.Excess = row.excess;
        archive.AddSignal(entry);
    }
    ARCHIVE_SIGNAL_ENTRY unknown;
    unknown.GroupIndex = 17;  // a group the archive does not know
    archive.AddSignal(unknown);
    window.setVisible(true);
    QTreeWidget* list = window.Form().m_pContentTree;
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(window.Form().m_pCountLabel->text(), QStringLiteral("7 signals"));
    EXPECT_EQ(list->topLevelItem(6)->text(1), QStringLiteral("#17"));
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), i);
        EXPECT_EQ(item->text(1), QStringLiteral("Legal Signals"));
        EXPECT_EQ(item->text(4), QString::fromUtf8(rows[i].levelText));
        EXPECT_EQ(item->text(5), QString::fromUtf8(rows[i].excessText));
        EXPECT_EQ(item->text(12), QString::fromUtf8(rows[i].sourceText));
        for (int column : {2, 3, 4, 7, 8, 9, 10})
            EXPECT_EQ(item->textAlignment(column), int(Qt::AlignLeft)) << column;
    }

    // Sorted by value, not by text: the ids in the order of each column's numbers.
    auto order = [&](int column)
    {
        list->sortByColumn(column, Qt::AscendingOrder);
        QStringList ids;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            ids << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return ids.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(order(2), "6 0 3 1 4 2 5");
    EXPECT_EQ(order(3), "6 4 1 5 0 2 3");
    EXPECT_EQ(order(0), "0 1 2 3 4 5 6");
}
}  // namespace
