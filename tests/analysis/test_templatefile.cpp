#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <vector>

#include "templatefile.h"
#include "xmlnesting.h"

// The template file's reader and writer, without the window.

namespace
{
struct Range
{
    double begin;
    double end;
};

std::vector<Range> Bounds(const std::vector<ARCHIVE_SIGNAL_ENTRY>& entries)
{
    std::vector<Range> bounds;
    for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
        bounds.push_back({entry.FreqBegin, entry.FreqEnd});
    return bounds;
}

bool operator==(const Range& a, const Range& b)
{
    return a.begin == b.begin && a.end == b.end;
}

std::ostream& operator<<(std::ostream& out, const Range& r)
{
    return out << r.begin << ".." << r.end;
}

// A template file of `count` items from n to n + 0.5 MHz, after `first` (an element read as an item
// too).
QByteArray ItemsFile(int count, const QByteArray& first = QByteArray())
{
    QByteArray text = "<Templates>" + first;
    for (int n = 0; n < count; ++n)
        text += "<Item StartFreq=\"" + QByteArray::number(n) + "\" EndFreq=\"" + QByteArray::number(n + 0.5) +
                "\"/>";
    return text + "</Templates>";
}

QByteArray Children(int count)
{
    return "<Templates>" + QByteArray("<b/>").repeated(count) + "</Templates>";
}

// An attribute the DOM parser takes and a reader that does not recurse stops at: a character reference
// to a control character.
const QByteArray kStopsTheFirstCount = "<Item Name=\"&#1;\" StartFreq=\"-1\" EndFreq=\"-0.5\"/>";
}  // namespace

TEST(TemplateFile, ReadsEveryElementChildOfTheDocumentElement)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<Range> expected;
    };
    const Case cases[] = {
        {"as saved",
         "<Templates>\n <Item StartFreq=\"433.05\" EndFreq=\"434.79\"/>\n <Item StartFreq=\"1\" "
         "EndFreq=\"2\"/>\n</Templates>\n",
         {{433.05, 434.79}, {1.0, 2.0}}},
        {"declaration and comment first",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<Templates><Item "
         "StartFreq=\"100\" "
         "EndFreq=\"101\"/></Templates>",
         {{100.0, 101.0}}},
        {"names are not checked, text and comments between items are skipped",
         "<List>text<Range EndFreq=\"5\" StartFreq=\"4\"/><!-- c --><X StartFreq=\"6\" "
         "EndFreq=\"7\"/></List>",
         {{4.0, 5.0}, {6.0, 7.0}}},
        {"missing or non-numeric attributes read as 0",
         "<Templates><Item StartFreq=\"12.5\"/><Item StartFreq=\"abc\" EndFreq=\"\"/></Templates>",
         {{12.5, 0.0}, {0.0, 0.0}}},
        {"numbers that are not finite skip their item",
         "<Templates><Item StartFreq=\"nan\" EndFreq=\"1\"/><Item StartFreq=\"1\" EndFreq=\"inf\"/>"
         "<Item StartFreq=\"-inf\" EndFreq=\"1\"/><Item StartFreq=\"2\" EndFreq=\"3\"/></Templates>",
         {{2.0, 3.0}}},
        // A template file has the root and its items: anything deeper is no template file.
        {"grandchildren make it no template file",
         "<Templates><Group><Item StartFreq=\"1\" EndFreq=\"2\"/></Group></Templates>",
         {}},
        {"an entity that would nest an element in an item",
         "<!DOCTYPE T [<!ENTITY e \"<x/>\">]><Templates><Item StartFreq=\"1\" "
         "EndFreq=\"2\">&e;</Item></Templates>",
         {}},
        // No template file has a document type: one holding even a harmless entity is damaged.
        {"an entity of text",
         "<!DOCTYPE T [<!ENTITY e \"1.5\">]><Templates><Item StartFreq=\"&e;\" EndFreq=\"2\"/></Templates>",
         {}},
        {"an encoding that writes its markup as letters",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-Templates+AD4-+ADw-Item StartFreq=\"1\" "
         "EndFreq=\"2\"/+AD4-+ADw-/Templates+AD4-",
         {}},
        {"a declared ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Templates><Item Name=\"\xE4\" "
         "StartFreq=\"1\" EndFreq=\"2\"/></Templates>",
         {{1.0, 2.0}}},
        {"does not parse", "<Templates><Item StartFreq=\"1\" EndFreq=\"2\"></Templates>", {}},
        {"empty", "", {}},
        {"an empty root", "<Templates/>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bounds(CTemplateFile::Read(QByteArray(c.text))), c.expected) << c.what;

    // The reason for the check above: the text-to-number conversion takes these words as numbers.
    bool ok = false;
    EXPECT_TRUE(std::isnan(QStringLiteral("nan").toDouble(&ok)));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::isinf(QStringLiteral("inf").toDouble(&ok)));
    EXPECT_TRUE(ok);
}

// A file of more items than the templates hold together gives no range, as one that does not parse,
// whatever its children are called and wherever the first count stops; so does one of more than the
// room the caller names.
TEST(TemplateFile, GivesNoRangeForMoreItemsThanTheTemplatesHold)
{
    const int most = CTemplateFile::kMaxRanges;
    const struct
    {
        const char* what;
        QByteArray text;
        int room;
        int ranges;        // 0: refused
        double lastBegin;  // of the last range read
    } cases[] = {
        {"the most", ItemsFile(most), most, most, most - 1.0},
        {"the most, as empty children", Children(most), most, most, 0.0},
        {"the most, the first stopping the first count", ItemsFile(most - 1, kStopsTheFirstCount), most, most,
         most - 2.0},
        {"one more", ItemsFile(most + 1), most, 0, 0.0},
        {"one more, as empty children", Children(most + 1), most, 0, 0.0},
        {"500,000 empty children", Children(500000), most, 0, 0.0},
        {"one more, the first stopping the first count", ItemsFile(most, kStopsTheFirstCount), most, 0, 0.0},
        {"as many as the room", ItemsFile(3), 3, 3, 2.0},
        {"one more than the room", ItemsFile(3), 2, 0, 0.0},
        {"no room", ItemsFile(1), 0, 0, 0.0},
        {"no room for an empty root", "<Templates/>", 0, 0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<ARCHIVE_SIGNAL_ENTRY> ranges = CTemplateFile::Read(c.text, c.room);
        ASSERT_EQ(ranges.size(), static_cast<size_t>(c.ranges));
        if (c.ranges > 0)
        {
            EXPECT_EQ(ranges.back().FreqBegin, c.lastBegin);
        }
    }
    // The room left out is the most.
    EXPECT_EQ(CTemplateFile::Read(ItemsFile(most)).size(), static_cast<size_t>(most));
    EXPECT_TRUE(CTemplateFile::Read(Children(most + 1)).empty());
}

// What a DOM builds of a template file is bounded by the items it may hold: every node counts before
// the DOM is built, the items' elements and attributes, text, comments, instructions, CDATA sections
// and references to entities nobody declared, and a file of more than its room of items could carry
// (with a note beside each) gives no range, whatever the room. The count of a file the program writes
// is what it holds, three nodes an item.
TEST(TemplateFile, GivesNoRangeForMoreNodesThanItsItemsCarry)
{
    const int most = CTemplateFile::kMaxRanges;
    // One item and `count` times `unit` beside it.
    const auto nodes = [](const QByteArray& unit, int count)
    { return "<Templates><Item StartFreq=\"1\" EndFreq=\"2\"/>" + unit.repeated(count) + "</Templates>"; };
    QByteArray noted = "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<Templates>";
    for (int n = 0; n < most; ++n)
        noted += "\n <!-- note -->\n <Item StartFreq=\"" + QByteArray::number(n) + "\" EndFreq=\"" +
                 QByteArray::number(n + 0.5) + "\"/>";
    noted += "\n</Templates>\n";
    QByteArray wide = "<Item StartFreq=\"1\" EndFreq=\"2\"";
    for (int i = 0; i < 250; ++i)
        wide += " a" + QByteArray::number(i) + "=\"1\"";
    wide += "/>";
    // Past what the room's items could carry, each a node or more.
    const int many = 10 * most + 100;
    const struct
    {
        const char* what;
        QByteArray text;
        int room;
        int ranges;
    } cases[] = {
        {"the most, with a note beside each", noted, most, most},
        {"one item and references to an undeclared entity", nodes("&e;x", many), most, 0},
        {"one item and references side by side", nodes("&e;", many), most, 0},
        {"one item and comments", nodes("<!---->", many), most, 0},
        {"one item and processing instructions", nodes("<?p?>", many), most, 0},
        {"one item and CDATA sections", nodes("<![CDATA[]]>", many), most, 0},
        {"one item and comments past a room of three", nodes("<!---->", 100), 3, 0},
        {"one item and comments within a room of three", nodes("<!---->", 10), 3, 1},
        {"comments behind a first item that stops the first count",
         ItemsFile(1, kStopsTheFirstCount) + QByteArray("<!---->").repeated(many), most, 0},
        {"an item of 250 attributes in a room of ten", "<Templates>" + wide + "</Templates>", 10, 0},
        {"a tenth of the most, each of 250 attributes",
         "<Templates>" + wide.repeated(most / 10) + "</Templates>", most, 0},
        // Plain text is one node, whatever its length.
        {"one item and a megabyte of text", nodes("x", 1000000), 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CTemplateFile::Read(c.text, c.room).size(), static_cast<size_t>(c.ranges));
    }

    std::vector<ARCHIVE_SIGNAL_ENTRY> written(most);
    for (int n = 0; n < most; ++n)
        written[n].FreqEnd = n;
    EXPECT_EQ(XmlNesting::Nodes(CTemplateFile::Write(written), std::numeric_limits<int>::max()),
              1 + 3 * most);
}

TEST(TemplateFile, ReadRangesAreBareEntries)
{
    const std::vector<ARCHIVE_SIGNAL_ENTRY> ranges =
        CTemplateFile::Read("<Templates><Item StartFreq=\"1\" EndFreq=\"2\"/></Templates>");
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].SignalRecordingNo, -1);
    EXPECT_EQ(ranges[0].GroupIndex, 0);
    EXPECT_DOUBLE_EQ(ranges[0].FreqPeak, 0.0);
    EXPECT_TRUE(ranges[0].Comment.empty());
}

TEST(TemplateFile, WritesExactNumbersThatReadBackTheSame)
{
    std::vector<ARCHIVE_SIGNAL_ENTRY> ranges(2);
    ranges[0].FreqBegin = 433.925;
    ranges[0].FreqEnd = 434.79;
    ranges[1].FreqBegin = 0.1 + 0.2;  // not 0.3
    ranges[1].FreqEnd = 1.0 / 3.0;
    const QByteArray text = CTemplateFile::Write(ranges);
    EXPECT_EQ(text.toStdString(),
              "<Templates>\n"
              " <Item StartFreq=\"433.925\" EndFreq=\"434.79\"/>\n"
              " <Item StartFreq=\"0.30000000000000004\" EndFreq=\"0.3333333333333333\"/>\n"
              "</Templates>\n");
    EXPECT_EQ(Bounds(CTemplateFile::Read(text)), Bounds(ranges));

    EXPECT_EQ(CTemplateFile::Write({}).toStdString(), "<Templates/>\n");
}

TEST(TemplateFile, TemplateNameIsTheBaseNameOrTheWholeFileName)
{
    struct Case
    {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/data/airport.xml", "airport"}, {"/data/ism.433.xml", "ism"},         {"relative/plain", "plain"},
        {"/data/.xml", ".xml"},           {"/data/.hidden.xml", ".hidden.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTemplateFile::TemplateName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name))
            << c.path;
}
