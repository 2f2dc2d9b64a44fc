#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelthar.h"
#include "kelthar_core.h"
#include "signalsarchive.h"
#include "tempdir.h"
#include "textcodec.h"

namespace fs = std::filesystem;

namespace
{
ARCHIVE_SIGNAL_ENTRY Entry(int group, int id = -1)
{
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.Index = id;
    entry.GroupIndex = group;
    return entry;
}

std::wstring Wide(const std::string& text)
{
    return kplatform::Utf8ToWide(text);
}

// Everything the model holds, as text, to show that a refused call changed nothing.
std::string Snapshot(CSignalsArchive& archive)
{
    std::ostringstream text;
    for (const auto& g : archive.GetPredefinedGroups())
        text << "P" << g.id << kplatform::WideToUtf8(g.name) << ";";
    for (const auto& g : archive.GetUserGroups())
        text << "U" << g.id << kplatform::WideToUtf8(g.name) << ";";
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive.GetSignalsOfGroup(entries, -1);
    for (const auto& e : entries)
        text << "E" << e.Index << "/" << e.GroupIndex << "/" << e.SignalRecordingNo << ";";
    for (const auto& r : archive.GetRecordings())
        text << "R" << r.number << kplatform::WideToUtf8(r.path) << "x" << r.useCount << ";";
    return text.str();
}

// "range" for std::out_of_range, "rule" for the other std::exception kinds, with the message.
std::string Thrown(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::out_of_range& e)
    {
        return std::string("range: ") + e.what();
    }
    catch (const std::exception& e)
    {
        return std::string("rule: ") + e.what();
    }
    return "nothing";
}

void Touch(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << "data";
}

// Predefined groups 0-3, as the program sets them up.
void AddPredefined(CSignalsArchive& archive)
{
    for (int id = 0; id < 4; ++id)
        archive.AddPredefinedGroup(id, L"group " + std::to_wstring(id));
}
}  // namespace

TEST(SignalsArchive, GroupIdsAreAssignedAfterTheLastPredefinedThenTheLastUserGroup)
{
    CSignalsArchive archive;
    AddPredefined(archive);
    EXPECT_EQ(archive.AddUserGroup(-1, L"mine"), 4);
    EXPECT_EQ(archive.AddUserGroup(-1, L"next"), 5);
    EXPECT_EQ(archive.AddUserGroup(9, L"far"), 9);
    EXPECT_EQ(archive.AddUserGroup(-1, L"after far"), 10);

    EXPECT_EQ(archive.GetGroup(3).name, L"group 3");
    EXPECT_EQ(archive.GetGroup(9).name, L"far");
    archive.RenameUserGroup({9, L"renamed"});
    EXPECT_EQ(archive.GetUserGroup(9).name, L"renamed");

    // Without predefined groups the first user group gets 0; an explicit first id is kept.
    CSignalsArchive bare;
    EXPECT_EQ(bare.AddUserGroup(-1, L"first"), 0);
    CSignalsArchive loaded;
    EXPECT_EQ(loaded.AddUserGroup(42, L"restored"), 42);
    EXPECT_EQ(loaded.GetGroup(42).name, L"restored");
}

// A user group that took the id of a predefined group, or of a group that entries name without the
// archive listing it, would own those entries, and removing it would delete them with their files.
TEST(SignalsArchive, AUserGroupNeverTakesTheIdOfAGroupThatEntriesMayName)
{
    CSignalsArchive archive;
    AddPredefined(archive);
    for (int id : {-5, 0, 2, 3})
        EXPECT_EQ(Thrown([&] { archive.AddUserGroup(id, L"predefined id"); }),
                  "rule: CSignalsArchive::AddUserGroup: non-unique id")
            << id;
    EXPECT_TRUE(archive.GetUserGroups().empty());

    // Entries of groups 6 and 9, which the archive does not list.
    archive.AddSignal(Entry(9));
    archive.AddSignal(Entry(6));
    EXPECT_EQ(archive.AddUserGroup(-1, L"new"), 10);
    archive.AddSignal(Entry(14));
    EXPECT_EQ(archive.AddUserGroup(-1, L"newer"), 15);
    EXPECT_EQ(archive.AddUserGroup(20, L"explicit"), 20);

    // No id lies above a group of the largest int: the new group is refused and nothing changes.
    archive.AddSignal(Entry(std::numeric_limits<int>::max()));
    const std::string before = Snapshot(archive);
    EXPECT_EQ(Thrown([&] { archive.AddUserGroup(-1, L"none left"); }),
              "rule: CSignalsArchive::AddUserGroup: non-unique id");
    EXPECT_EQ(Snapshot(archive), before);
}

TEST(SignalsArchive, EntryIdsStartAtZeroAndOnlyGrow)
{
    CSignalsArchive archive;
    EXPECT_EQ(archive.AddSignal(Entry(0)), 0);
    EXPECT_EQ(archive.AddSignal(Entry(1)), 1);
    EXPECT_EQ(archive.AddSignal(Entry(1, 7)), 7);
    EXPECT_EQ(archive.AddSignal(Entry(2)), 8);
    EXPECT_EQ(archive.GetSignal(7).GroupIndex, 1);
    EXPECT_EQ(archive.GetSignal(8).Index, 8);

    CSignalsArchive loaded;
    EXPECT_EQ(loaded.AddSignal(Entry(0, 12)), 12);
}

// An entry asking for the next id (-1) gets one above every other, or none at all: after an id of the
// largest int there is no next one, and the entry is refused as a taken id is, changing nothing. The
// ids in a step are added in turn; each gives the id assigned, or the refusal.
TEST(SignalsArchive, AnEntryAskingForTheNextIdAfterTheLargestIntIsRefused)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const std::string refused = "rule: CSignalsArchive::AddSignal: non-unique id";
    struct Step
    {
        int id;                   // the id asked for; -1 asks for the next one
        std::string outcome;      // the id given, or what was thrown
        bool deleteLast = false;  // before the add, the last entry is deleted
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"ordinary: the first is 0, then each one more", {{-1, "0"}, {-1, "1"}, {7, "7"}, {-1, "8"}}},
        {"ordinary: below zero the next is one more",
         {{kMin, std::to_string(kMin)}, {-1, std::to_string(kMin + 1)}}},
        {"a file's ids: the largest int then one asking for the next",
         {{kMax, std::to_string(kMax)}, {-1, refused}}},
        {"a lone largest int, then entries added",
         {{kMax, std::to_string(kMax)}, {-1, refused}, {-1, refused}}},
        {"the largest int given out, then no more",
         {{kMax - 1, std::to_string(kMax - 1)}, {-1, std::to_string(kMax)}, {-1, refused}, {kMax, refused}}},
        {"the largest int deleted, the next id is there again",
         {{5, "5"}, {kMax, std::to_string(kMax)}, {-1, refused}, {-1, "6", true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSignalsArchive archive;
        AddPredefined(archive);
        for (const Step& step : c.steps)
        {
            if (step.deleteLast)
            {
                std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
                archive.GetSignalsOfGroup(entries, -1);
                archive.DeleteSignal(entries.back().Index);
            }
            const std::string before = Snapshot(archive);
            std::string outcome;
            const std::string thrown =
                Thrown([&] { outcome = std::to_string(archive.AddSignal(Entry(1, step.id))); });
            EXPECT_EQ(thrown == "nothing" ? outcome : thrown, step.outcome) << "id " << step.id;
            if (thrown != "nothing")
            {
                EXPECT_EQ(Snapshot(archive), before) << "id " << step.id;
            }
        }
        // Whatever was refused, the ids still rise.
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        archive.GetSignalsOfGroup(entries, -1);
        for (size_t i = 1; i < entries.size(); ++i)
            EXPECT_LT(entries[i - 1].Index, entries[i].Index);
    }
}

TEST(SignalsArchive, BrokenRulesAndUnknownIdsThrowTheirTextsAndChangeNothing)
{
    CSignalsArchive archive;
    AddPredefined(archive);
    archive.AddUserGroup(-1, L"user");
    archive.AddSignal(Entry(4, 5));
    archive.AddRecording(L"/rec/a.rec");

    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string thrown;
    };
    const std::vector<Case> cases = {
        {"predefined group after a user group", [&] { archive.AddPredefinedGroup(10, L"late"); },
         "rule: users list is not empty"},
        {"user group id below the last", [&] { archive.AddUserGroup(2, L"low"); },
         "rule: CSignalsArchive::AddUserGroup: non-unique id"},
        {"user group id equal to the last", [&] { archive.AddUserGroup(4, L"same"); },
         "rule: CSignalsArchive::AddUserGroup: non-unique id"},
        {"entry id equal to the last", [&] { archive.AddSignal(Entry(0, 5)); },
         "rule: CSignalsArchive::AddSignal: non-unique id"},
        {"entry id below the last", [&] { archive.AddSignal(Entry(0, 1)); },
         "rule: CSignalsArchive::AddSignal: non-unique id"},
        {"entry without a group", [&] { archive.AddSignal(Entry(-1)); },
         "rule: CSignalsArchive::AddSignal: no group index"},
        {"unknown user group", [&] { archive.GetUserGroup(2); },
         "range: CSignalsArchive::FindGroupNo: no such group"},
        {"unknown predefined group", [&] { archive.GetPredefinedGroup(4); },
         "range: CSignalsArchive::FindGroupNo: no such group"},
        {"group above every id", [&] { archive.GetGroup(99); },
         "range: CSignalsArchive::FindGroupNo: no such group"},
        {"renaming an unknown group",
         [&] {
             archive.RenameUserGroup({3, L"x"});
         },
         "range: CSignalsArchive::FindGroupNo: no such group"},
        {"removing an unknown group", [&] { archive.RemoveUserGroup(0); },
         "range: CSignalsArchive::FindGroupNo: no such group"},
        {"unknown entry", [&] { archive.GetSignal(4); },
         "range: CSignalsArchive::FindSignalNo: no such signal entry"},
        {"comment of an unknown entry", [&] { archive.SetSignalComment(6, L"x"); },
         "range: CSignalsArchive::FindSignalNo: no such signal entry"},
        {"group of an unknown entry", [&] { archive.SetSignalGroup(6, 0); },
         "range: CSignalsArchive::FindSignalNo: no such signal entry"},
        {"deleting an unknown entry", [&] { archive.DeleteSignal(6); },
         "range: CSignalsArchive::FindSignalNo: no such signal entry"},
        {"unknown recording", [&] { archive.FindRecordingNo(1); },
         "range: CSignalsArchive::FindRecordingNo: no such signal entry"},
    };
    const std::string before = Snapshot(archive);
    for (const Case& c : cases)
    {
        EXPECT_EQ(Thrown(c.call), c.thrown) << c.what;
        EXPECT_EQ(Snapshot(archive), before) << c.what;
    }

    CSignalsArchive predefinedOnly;
    predefinedOnly.AddPredefinedGroup(3, L"three");
    EXPECT_EQ(Thrown([&] { predefinedOnly.AddPredefinedGroup(3, L"again"); }),
              "rule: CSignalsArchive::AddPredefinedGroup: non-unique id");
    EXPECT_EQ(predefinedOnly.GetPredefinedGroups().size(), 1u);
}

TEST(SignalsArchive, RecordingsAreSharedByTheirNormalisedPath)
{
    CSignalsArchive archive;
    archive.SetFolder(L"/data/archive/");
    EXPECT_EQ(archive.AddRecording(L""), -1);
    EXPECT_TRUE(archive.GetRecordings().empty());

    EXPECT_EQ(archive.AddRecording(L"/data/archive/a.rec"), 0);
    EXPECT_EQ(archive.AddRecording(L"/data/archive/./a.rec"), 0);
    EXPECT_EQ(archive.AddRecording(L"a.rec"), 0);  // relative names lie in the archive folder
    EXPECT_EQ(archive.AddRecording(L"/data/other/a.rec"), 1);
    EXPECT_EQ(archive.AddRecording(L"/data/archive/A.rec"), 2);  // case matters

    ASSERT_EQ(archive.GetRecordings().size(), 3u);
    EXPECT_EQ(archive.GetRecordings()[0].useCount, 3);
    EXPECT_EQ(archive.FindRecordingNo(0), L"/data/archive/a.rec");
    EXPECT_EQ(archive.FindRecordingNo(1), L"/data/other/a.rec");
    EXPECT_EQ(archive.GetRecordings()[1].useCount, 1);

    // A relative name follows the folder: under another folder it names the file there.
    EXPECT_EQ(archive.AddRecording(L"b.rec"), 3);
    archive.SetFolder(L"/data/moved");
    EXPECT_EQ(archive.AddRecording(L"/data/moved/b.rec"), 3);
    EXPECT_EQ(archive.AddRecording(L"/data/archive/b.rec"), 4);
    EXPECT_EQ(archive.AddRecording(L"/data/archive/a.rec"), 0);
    EXPECT_EQ(archive.GetRecordings()[3].useCount, 2);
}

// The device loop hands the stored folder over about every 400 ms: the folder in use again costs
// nothing, however many recordings the archive names (a new folder rebuilds the index of them all).
TEST(SignalsArchive, TheFolderInUseSetAgainLeavesTheRecordingIndexAsItIs)
{
    CSignalsArchive archive;
    archive.SetFolder(L"/data/archive");
    for (int k = 0; k < 20000; ++k)
        archive.AddRecording(L"rec" + std::to_wstring(k) + L".rec");
    const size_t builds = archive.GetIndexBuildCount();
    for (int round = 0; round < 100; ++round)
        archive.SetFolder(L"/data/archive");
    // A rebuild walks all 20,000 paths: the folder in use again makes none.
    EXPECT_EQ(archive.GetIndexBuildCount(), builds);
    EXPECT_EQ(archive.AddRecording(L"/data/archive/rec7.rec"), 7);
    archive.SetFolder(L"/data/elsewhere");
    EXPECT_EQ(archive.GetIndexBuildCount(), builds + 1) << "a new folder rebuilds the index once";
}

TEST(SignalsArchive, GetSignalsOfGroupReplacesForAllAndAppendsForOneGroup)
{
    CSignalsArchive archive;
    AddPredefined(archive);
    for (int group : {1, 2, 1})
        archive.AddSignal(Entry(group));
    archive.SetSignalGroup(0, 3);
    archive.SetSignalComment(2, L"seen twice");

    std::vector<ARCHIVE_SIGNAL_ENTRY> out(5, Entry(0, 99));
    archive.GetSignalsOfGroup(out, 1);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[5].Index, 2);
    EXPECT_EQ(out[5].Comment, L"seen twice");

    archive.GetSignalsOfGroup(out, -1);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].GroupIndex, 3);
    EXPECT_EQ(out[1].Index, 1);
}

// An archive folder with the files of its entries, and the core handing out the archive.
class ArchiveFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_dir.File("archive");
        fs::create_directory(m_folder);
        m_archive.SetFolder(Wide(m_folder));
        AddPredefined(m_archive);
    }

    std::string InFolder(const std::string& name) const { return m_folder + "/" + name; }
    static bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

    CTempDir m_dir;
    std::string m_folder;
    CSignalsArchive m_archive;
};

TEST_F(ArchiveFiles, ASharedRecordingIsDeletedWithItsLastEntry)
{
    const std::string rec = InFolder("shared.rec");
    Touch(rec);
    ARCHIVE_SIGNAL_ENTRY first = Entry(0);
    first.SignalRecordingNo = m_archive.AddRecording(Wide(rec));
    ARCHIVE_SIGNAL_ENTRY second = Entry(1);
    second.SignalRecordingNo = m_archive.AddRecording(L"shared.rec");
    ASSERT_EQ(first.SignalRecordingNo, second.SignalRecordingNo);
    const int firstId = m_archive.AddSignal(first);
    const int secondId = m_archive.AddSignal(second);

    m_archive.DeleteSignal(firstId);
    EXPECT_TRUE(Exists(rec));
    EXPECT_EQ(m_archive.GetRecordings()[0].useCount, 1);
    m_archive.DeleteSignal(secondId);
    EXPECT_FALSE(Exists(rec));
    // The recording stays listed, unused.
    ASSERT_EQ(m_archive.GetRecordings().size(), 1u);
    EXPECT_EQ(m_archive.GetRecordings()[0].useCount, 0);

    // Use counts rebuilt short (two entries, one registration): the file stays while an entry uses it.
    const std::string loaded = InFolder("loaded.rec");
    Touch(loaded);
    ARCHIVE_SIGNAL_ENTRY user = Entry(0);
    user.SignalRecordingNo = m_archive.AddRecording(Wide(loaded));
    const int thirdId = m_archive.AddSignal(user);
    const int fourthId = m_archive.AddSignal(user);
    m_archive.DeleteSignal(thirdId);
    EXPECT_TRUE(Exists(loaded));
    m_archive.DeleteSignal(fourthId);
    EXPECT_FALSE(Exists(loaded));
}

TEST_F(ArchiveFiles, AnImageOrSoundFileIsKeptWhileAnotherEntryNamesIt)
{
    const std::string image = InFolder("20240131235959123_rsd.img");
    const std::string sound = InFolder("voice.wav");
    const std::string own = InFolder("own_ddc.img");
    for (const auto& path : {image, sound, own})
        Touch(path);

    ARCHIVE_SIGNAL_ENTRY first = Entry(0);
    first.RangeImageFile = Wide(image);
    first.DdcImageFile = Wide(own);
    first.SoundRecordingFile = Wide(sound);
    ARCHIVE_SIGNAL_ENTRY second = Entry(0);
    // The same files, named differently.
    second.DemodImageFile = L"20240131235959123_rsd.img";
    second.SoundRecordingFile = Wide(m_folder + "/./voice.wav");
    const int firstId = m_archive.AddSignal(first);
    const int secondId = m_archive.AddSignal(second);

    m_archive.DeleteSignal(firstId);
    EXPECT_TRUE(Exists(image));
    EXPECT_TRUE(Exists(sound));
    EXPECT_FALSE(Exists(own));
    EXPECT_THROW(m_archive.GetSignal(firstId), std::out_of_range);

    m_archive.DeleteSignal(secondId);
    EXPECT_FALSE(Exists(image));
    EXPECT_FALSE(Exists(sound));

    // A recording registered for an entry still to come keeps its file as well.
    const std::string pending = InFolder("pending.rec");
    Touch(pending);
    m_archive.AddRecording(Wide(pending));
    ARCHIVE_SIGNAL_ENTRY stray = Entry(0);
    stray.SoundRecordingFile = Wide(pending);
    m_archive.DeleteSignal(m_archive.AddSignal(stray));
    EXPECT_TRUE(Exists(pending));
}

TEST_F(ArchiveFiles, AnUnlistedRecordingNumberIsRefusedBeforeAnythingChanges)
{
    const int group = m_archive.AddUserGroup(-1, L"mine");
    // A sound-and-recording entry of the group ahead of the broken one.
    const std::string sound = InFolder("b.wav");
    const std::string rec = InFolder("b.rec");
    Touch(sound);
    Touch(rec);
    ARCHIVE_SIGNAL_ENTRY good = Entry(group);
    good.SoundRecordingFile = Wide(sound);
    good.SignalRecordingNo = m_archive.AddRecording(Wide(rec));
    m_archive.AddSignal(good);

    const std::string image = InFolder("a_rsd.img");
    Touch(image);
    ARCHIVE_SIGNAL_ENTRY broken = Entry(group);
    broken.RangeImageFile = Wide(image);
    broken.SignalRecordingNo = 3;
    const int id = m_archive.AddSignal(broken);
    const std::string before = Snapshot(m_archive);

    EXPECT_EQ(Thrown([&] { m_archive.DeleteSignal(id); }),
              "range: CSignalsArchive::FindRecordingNo: no such signal entry");
    EXPECT_EQ(Thrown([&] { m_archive.RemoveUserGroup(group); }),
              "range: CSignalsArchive::FindRecordingNo: no such signal entry");
    for (const auto& path : {image, sound, rec})
        EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(Snapshot(m_archive), before);
}

TEST_F(ArchiveFiles, RemovingAUserGroupDeletesTheFilesOfItsEntriesOnly)
{
    const int group = m_archive.AddUserGroup(-1, L"mine");
    const int other = m_archive.AddUserGroup(-1, L"theirs");
    std::vector<std::string> goes;
    std::vector<std::string> stays;
    for (int i = 0; i < 4; ++i)
    {
        const bool mine = i % 2 == 0;
        const std::string image = InFolder("img" + std::to_string(i) + ".img");
        const std::string rec = InFolder("rec" + std::to_string(i) + ".rec");
        Touch(image);
        Touch(rec);
        ARCHIVE_SIGNAL_ENTRY entry = Entry(mine ? group : other);
        entry.DemodImageFile = Wide(image);
        entry.SignalRecordingNo = m_archive.AddRecording(Wide(rec));
        m_archive.AddSignal(entry);
        for (const auto& path : {image, rec})
            (mine ? goes : stays).push_back(path);
    }

    EXPECT_EQ(m_archive.RemoveUserGroup(group), 0);
    for (const auto& path : goes)
        EXPECT_FALSE(Exists(path)) << path;
    for (const auto& path : stays)
        EXPECT_TRUE(Exists(path)) << path;
    std::vector<ARCHIVE_SIGNAL_ENTRY> left;
    m_archive.GetSignalsOfGroup(left, -1);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Index, 1);
    EXPECT_EQ(left[1].Index, 3);
    ASSERT_EQ(m_archive.GetUserGroups().size(), 1u);
    EXPECT_EQ(m_archive.GetUserGroups()[0].id, other);
}

// Entry file names come from an archive file the operator can edit: nothing but the regular files
// they name goes, relative names lie in the archive folder, and a name that climbs out is refused.
TEST_F(ArchiveFiles, NothingOutsideTheRegisteredFilesIsDeleted)
{
    const std::string outside = m_dir.File("outside");
    fs::create_directory(outside);
    const std::string victim = outside + "/victim.img";
    Touch(victim);
    fs::create_directory(InFolder("sub"));
    fs::create_symlink(victim, InFolder("link.img"));
    const std::string neighbour = InFolder("not_named.img");
    Touch(neighbour);

    // The working folder holds a file named like a monitoring event id; the archive knows "17" only
    // as a name inside its folder.
    const fs::path previous = fs::current_path();
    fs::current_path(outside);
    const std::string decoy = outside + "/17";
    Touch(decoy);

    struct Case
    {
        const char* what;
        std::wstring name;
        std::string survivor;
    };
    const std::vector<Case> cases = {
        {"event id as a recording name", L"17", decoy},
        {"climbing out of the folder", Wide(m_folder + "/../outside/victim.img"), victim},
        {"relative climb", L"../outside/victim.img", victim},
        {"a folder", Wide(InFolder("sub")), InFolder("sub")},
        {"the archive folder itself", Wide(m_folder), m_folder},
        // A link is left alone, whatever it points to.
        {"a link", L"link.img", InFolder("link.img")},
    };
    for (const Case& c : cases)
    {
        ARCHIVE_SIGNAL_ENTRY entry = Entry(0);
        entry.RangeImageFile = c.name;
        entry.SoundRecordingFile = c.name;
        entry.SignalRecordingNo = m_archive.AddRecording(c.name);
        m_archive.DeleteSignal(m_archive.AddSignal(entry));
        EXPECT_TRUE(Exists(c.survivor)) << c.what;
        EXPECT_TRUE(Exists(neighbour)) << c.what;
    }

    // Without an archive folder a relative name means nothing and deletes nothing.
    CSignalsArchive unset;
    ARCHIVE_SIGNAL_ENTRY entry = Entry(0);
    entry.SignalRecordingNo = unset.AddRecording(L"17");
    entry.DemodImageFile = L"17";
    unset.DeleteSignal(unset.AddSignal(entry));
    EXPECT_TRUE(Exists(decoy));
    fs::current_path(previous);

    // A registered recording in a recording folder of its own is the archive's to delete.
    const std::string recording = outside + "/signal.rec";
    Touch(recording);
    ARCHIVE_SIGNAL_ENTRY recorded = Entry(0);
    recorded.SignalRecordingNo = m_archive.AddRecording(Wide(recording));
    m_archive.DeleteSignal(m_archive.AddSignal(recorded));
    EXPECT_FALSE(Exists(recording));
}

TEST(SignalsArchive, TheCoreHandsOutItsArchiveAndTemplates)
{
    // No front-end unit on this machine: the port the library is told to use does not exist.
    setenv("KELTHAR_FRONTEND_PORT", "/dev/veltrano-no-such-port", 1);
    IKelthar* raw = nullptr;
    ASSERT_TRUE(FPGAQueryInterface(&raw));
    std::unique_ptr<IKelthar> core(raw);
    for (int id : {13, 22})
    {
        void* first = nullptr;
        void* second = nullptr;
        ASSERT_TRUE(core->GetInterface(id, &first)) << id;
        ASSERT_TRUE(core->GetInterface(id, &second)) << id;
        EXPECT_EQ(first, second) << id;
    }
    void* out = nullptr;
    ASSERT_TRUE(core->GetInterface(13, &out));
    auto* archive = static_cast<ISignalsArchive*>(out);
    archive->AddPredefinedGroup(0, L"zero");
    EXPECT_EQ(archive->AddUserGroup(-1, L"one"), 1);
    void* unused = nullptr;
    EXPECT_FALSE(archive->GetInterface(0, &unused));
    ASSERT_TRUE(core->GetInterface(22, &out));
    EXPECT_TRUE(static_cast<ITemplates*>(out)->Add(TEMPLATE_ITEM{true, L"t", {}}));
    EXPECT_EQ(static_cast<ITemplates*>(out)->GetCount(), 1);
}

// Many entries deleted in one call: their files go unless an entry that stays names them, and an id
// that is not listed changes nothing at all.
TEST_F(ArchiveFiles, ManyEntriesDeletedAtOnceTakeOnlyTheFilesNothingElseNames)
{
    const std::string rec = InFolder("shared.rec");
    const std::string image = InFolder("own_rsd.img");
    Touch(rec);
    Touch(image);
    std::vector<int> ids;
    for (int n = 0; n < 3; ++n)
    {
        ARCHIVE_SIGNAL_ENTRY entry = Entry(0);
        entry.SignalRecordingNo = m_archive.AddRecording(Wide(rec));
        if (n == 0)
            entry.RangeImageFile = Wide(image);
        ids.push_back(m_archive.AddSignal(entry));
    }

    EXPECT_THROW(m_archive.DeleteSignals({ids[0], 999}), std::out_of_range);
    std::vector<ARCHIVE_SIGNAL_ENTRY> left;
    m_archive.GetSignalsOfGroup(left, -1);
    EXPECT_EQ(left.size(), 3u) << "nothing changes when one id is not listed";
    EXPECT_TRUE(Exists(image));

    m_archive.DeleteSignals({ids[0], ids[1]});
    EXPECT_FALSE(Exists(image));
    EXPECT_TRUE(Exists(rec)) << "the third entry still uses the recording";
    EXPECT_EQ(m_archive.GetRecordings()[0].useCount, 1);
    left.clear();
    m_archive.GetSignalsOfGroup(left, -1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Index, ids[2]);

    m_archive.DeleteSignals({ids[2]});
    EXPECT_FALSE(Exists(rec));
    left.clear();
    m_archive.GetSignalsOfGroup(left, -1);
    EXPECT_TRUE(left.empty());
}
