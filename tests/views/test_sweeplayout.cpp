// When the data of a new sweep mark lay their points out anew: another range, converter offset, point
// table or set of known ranges does; a mark that keeps them all (the synthesizer parked and freed over the
// same sweep) does not, and what a command's new range leaves to its first data matches whatever they bring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sweeplayout.h"

namespace
{
KNOWN_RANGE_ITEM Range(const char* name, double start, double end, int position)
{
    KNOWN_RANGE_ITEM item;
    item.name = name;
    item.start = start;
    item.end = end;
    item.position = position;
    return item;
}

TEST(SweepLayout, ANewMarkIsANewLayoutOnlyWhereItsRangeOffsetTableOrKnownRangesMoved)
{
    const std::vector<double> table = {0.0, 0.0, 0.0, 0.0};
    const std::vector<KNOWN_RANGE_ITEM> ranges = {Range("a", 300.0, 330.0, -1)};
    const struct
    {
        const char* what;
        std::vector<double> table;
        double fromMHz;
        double toMHz;
        double offsetMHz;
        std::vector<KNOWN_RANGE_ITEM> ranges;
        bool sweepChanged;
        bool rangesChanged;
    } cases[] = {
        {"the same sweep parked and freed", table, 40.0, 6030.0, 0.0, ranges, false, false},
        {"the known ranges' positions filled in",
         table,
         40.0,
         6030.0,
         0.0,
         {Range("a", 300.0, 330.0, 17)},
         false,
         false},
        {"another range", table, 2875.0, 3125.0, 0.0, ranges, true, false},
        {"another offset", table, 40.0, 6030.0, 1500.0, ranges, true, false},
        {"another table", {0.0, 791.5, 0.0, 0.0}, 40.0, 6030.0, 0.0, ranges, true, false},
        {"a table of other points", {0.0, 0.0}, 40.0, 6030.0, 0.0, ranges, true, false},
        {"a known range ticked",
         table,
         40.0,
         6030.0,
         0.0,
         {ranges[0], Range("b", 900.0, 960.0, -1)},
         false,
         true},
        {"the known ranges left", table, 40.0, 6030.0, 0.0, {}, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSweepLayout layout;
        EXPECT_FALSE(layout.TakeSweep(table, 40.0, 6030.0, 0.0)) << "the first layout";
        EXPECT_FALSE(layout.TakeKnownRanges(ranges)) << "the first known ranges";
        EXPECT_EQ(layout.TakeSweep(c.table, c.fromMHz, c.toMHz, c.offsetMHz), c.sweepChanged);
        EXPECT_EQ(layout.TakeKnownRanges(c.ranges), c.rangesChanged);
        // Within the mark, what the calculator writes into the ranges changes no layout.
        EXPECT_FALSE(layout.TakeKnownRanges({}));
        // The layout taken is the one the next mark is held against.
        EXPECT_FALSE(layout.TakeSweep(c.table, c.fromMHz, c.toMHz, c.offsetMHz));
        EXPECT_FALSE(layout.TakeKnownRanges(c.ranges));
    }
}

// A command's new range begins a layout whose table and known ranges its first data bring: data of that
// range and offset keep it whatever table and ranges they bring; data of another range or offset do not.
TEST(SweepLayout, ACommandsRangeWaitsForTheTableAndKnownRangesOfItsFirstData)
{
    const std::vector<double> before = {0.0, 0.0, 0.0, 0.0};
    const std::vector<double> after = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const struct
    {
        const char* what;
        double fromMHz;
        double offsetMHz;
        bool changed;
    } cases[] = {
        {"its own range", 2875.0, 0.0, false},
        {"another range", 2800.0, 0.0, true},
        {"another offset", 2875.0, 1500.0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSweepLayout layout;
        layout.TakeSweep(before, 40.0, 6030.0, 0.0);
        layout.TakeKnownRanges({});
        layout.Expect(2875.0, 3125.0, 0.0);
        EXPECT_EQ(layout.TakeSweep(after, c.fromMHz, 3125.0, c.offsetMHz), c.changed);
        EXPECT_FALSE(layout.TakeKnownRanges({Range("a", 3000.0, 3050.0, -1)}));
        EXPECT_TRUE(layout.TakeSweep(before, c.fromMHz, 3125.0, c.offsetMHz)) << "its table is held now";
    }
}
}  // namespace
