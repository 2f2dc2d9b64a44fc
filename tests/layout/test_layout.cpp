/*
 * Checks the source tree against the README's Layout section through CLayoutCheck: ReadReadme must
 * succeed before Order, Outside or Check are used, and a refused README leaves Order empty. The
 * tree tests read the real README and walk the real top-level folders. The fixture test pins the
 * exact violation strings Check returns for a prepared tree, in the order it returns them. The
 * refusal cases each write their own README into a temporary folder. A separate test caps every
 * library source file at 850 lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layoutcheck.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace
{
// Joins the violations one per line, so a failing expectation prints each on its own line; no
// violations gives an empty string.
std::string Report(const std::vector<LAYOUT_VIOLATION>& violations)
{
    std::string report;
    for (const LAYOUT_VIOLATION& violation : violations)
        report += violation.ToString() + "\n";
    return report;
}
}  // namespace

TEST(Layout, EveryIncludeOfTheTreePointsDownTheReadmesOrder)
{
    CLayoutCheck check;
    std::string error;
    ASSERT_TRUE(check.ReadReadme(fs::path(VELTRANO_SOURCE_DIR) / "README.md", &error)) << error;

    const std::vector<LAYOUT_VIOLATION> violations = check.Check(VELTRANO_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << Report(violations);
}

TEST(Layout, TheReadmeListsEveryTopLevelFolderAndOnlyFoldersThatExist)
{
    CLayoutCheck check;
    std::string error;
    ASSERT_TRUE(check.ReadReadme(fs::path(VELTRANO_SOURCE_DIR) / "README.md", &error)) << error;

    // Starts from the folders listed outside the order; each ordered entry then adds only its
    // first path part, so "lib/inner" counts as listing "lib".
    std::vector<std::string> listed = check.Outside();
    for (const std::string& folder : check.Order())
    {
        EXPECT_TRUE(fs::is_directory(fs::path(VELTRANO_SOURCE_DIR) / folder)) << folder;
        listed.push_back(folder.substr(0, folder.find('/')));
    }
    for (const std::string& folder : check.Outside())
        EXPECT_TRUE(fs::is_directory(fs::path(VELTRANO_SOURCE_DIR) / folder)) << folder;

    for (const fs::directory_entry& entry : fs::directory_iterator(VELTRANO_SOURCE_DIR))
    {
        const std::string name = entry.path().filename().string();
        // Hidden folders and any folder holding a CMakeCache.txt, which marks a build tree, need
        // not be listed in the README.
        if (!entry.is_directory() || name[0] == '.' || fs::exists(entry.path() / "CMakeCache.txt"))
            continue;
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end())
            << name << "/ is missing from the README's Layout section";
    }
}

// The library's source files are kept short enough to read whole: at most 850 lines each.
TEST(Layout, NoLibraryFileIsOver850Lines)
{
    const fs::path library = fs::path(VELTRANO_SOURCE_DIR) / "Kelthar";
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(library))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++files;
        std::ifstream in(entry.path());
        // Counts newline characters in the file, so a file ending in a newline counts each of its
        // lines once.
        const long lines =
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
        EXPECT_LE(lines, 850) << entry.path().lexically_relative(VELTRANO_SOURCE_DIR).string();
    }
    // Fails if the walk found no .cpp or .h file at all, so a missing or renamed library folder
    // cannot pass with nothing checked.
    EXPECT_GT(files, 0);
}

TEST(LayoutCheck, FixtureTreeReportsEveryBreakAndNothingElse)
{
    CLayoutCheck check;
    std::string error;
    ASSERT_TRUE(check.ReadReadme(fs::path(VELTRANO_LAYOUT_FIXTURE) / "README.md", &error)) << error;
    // Order keeps the README's order and keeps nested entries whole, with their slash, while
    // Outside holds the folders listed apart from the order.
    EXPECT_EQ(check.Order(), (std::vector<std::string>{"top", "middle", "lib/inner", "lib/low"}));
    EXPECT_EQ(check.Outside(), (std::vector<std::string>{"outside"}));

    // Relative, nested and downward includes pass; includes the tree cannot answer (generated forms,
    // system headers) are not judged; the folder outside the order, the build tree and the hidden
    // folder are not read.
    const std::vector<std::string> expected = {
        "lib/inner/helper.cpp:4: #include \"twice.h\": names more than one header: lib/low/twice.h, "
        "middle/twice.h",
        "lib/low/engine.cpp:3: #include \"helper.h\": lib/inner/helper.h lies in lib/inner/, above lib/low/",
        "lib/stray.cpp: lies in no folder of the layout",
        "middle/panel.cpp:4: #include \"window.h\": top/window.h lies in top/, above middle/",
    };
    // Collected as strings so that both the text of each report and their order are compared.
    std::vector<std::string> reported;
    for (const LAYOUT_VIOLATION& violation : check.Check(VELTRANO_LAYOUT_FIXTURE))
        reported.push_back(violation.ToString());
    EXPECT_EQ(reported, expected);
}

TEST(LayoutCheck, ReadmeWithoutAnOrderIsRefused)
{
    struct Case
    {
        const char* name;
        const char* text;  // nullptr: no README at all
        const char* error;
    };
    // The last case shows that a numbered list under a later heading is not taken as the Layout
    // section's order.
    const Case cases[] = {
        {"missing file", nullptr, "cannot read"},
        {"no section", "# Project\n\n1. `app/`\n", "has no \"## Layout\" section"},
        {"only folders outside", "## Layout\n\n- `tests/`\n", "lists no folder in order"},
        {"order after the section", "## Layout\n\nText.\n\n## Next\n\n1. `app/`\n",
         "lists no folder in order"},
    };
    for (const Case& c : cases)
    {
        CTempDir dir;
        const fs::path readme = fs::path(dir.Path()) / "README.md";
        // With no text nothing is written, so ReadReadme meets a missing file.
        if (c.text != nullptr)
            std::ofstream(readme) << c.text;
        CLayoutCheck check;
        std::string error;
        EXPECT_FALSE(check.ReadReadme(readme, &error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(check.Order().empty()) << c.name;
    }
}
