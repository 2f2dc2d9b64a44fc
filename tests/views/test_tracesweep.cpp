// Where the points of a range trace lie by the sweep it was taken under, and which of them a frequency
// range (a template) reaches: the table's frequencies where it names them, else the sweep's range spread
// evenly; none for a range outside every run of points.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tracesweep.h"

namespace
{
using Spans = std::vector<std::pair<int, int>>;

TEST(TraceSweep, PointsLieAtTheTablesFrequenciesElseSpreadOverTheRange)
{
    const struct
    {
        const char* what;
        std::vector<double> table;
        int count;
        std::vector<double> expected;
    } cases[] = {
        {"no table", {}, 4, {1000.0, 1025.0, 1050.0, 1075.0}},
        {"a table of zeros", {0.0, 0.0, 0.0, 0.0}, 4, {1000.0, 1025.0, 1050.0, 1075.0}},
        {"a table naming some", {0.0, 791.5, 0.0, 802.0}, 4, {1000.0, 791.5, 1050.0, 802.0}},
        {"a table of other points", {791.0, 792.0}, 4, {1000.0, 1025.0, 1050.0, 1075.0}},
        {"no points", {}, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTraceSweep sweep;
        EXPECT_FALSE(sweep.HasRange());
        EXPECT_TRUE(sweep.PointFrequencies(c.count).empty()) << "no range, no places";
        EXPECT_TRUE(sweep.Fill().IsWhole()) << "a trace of no known sweep is taken as it is";
        sweep.Take(c.table, 1000.0, 1100.0, {3, 8});
        EXPECT_EQ(sweep.PointFrequencies(c.count), c.expected);
        EXPECT_EQ(sweep.Fill(), (AVERAGE_FILL{3, 8}));
    }
}

TEST(TraceSweep, AFrequencyRangeReachesThePointsWhoseSpanItMeets)
{
    // 2875-3125 MHz in ten points of 25 MHz; then two ascending runs, as known ranges lay them out.
    const std::vector<double> even = CTraceSweep::PointFrequencies({}, 2875.0, 3125.0, 10);
    const std::vector<double> runs = {791.0, 796.0, 801.0, 806.0, 460.0, 462.0, 464.0};
    const struct
    {
        const char* what;
        const std::vector<double>& freqs;
        double low;
        double high;
        Spans expected;
    } cases[] = {
        {"below the points", even, 1040.0, 1055.0, {}},
        {"above the points", even, 3200.0, 3300.0, {}},
        {"inside one point", even, 2940.0, 2945.0, {{2, 2}}},
        {"across three points", even, 2940.0, 2990.0, {{2, 4}}},
        {"over the first point's start", even, 2800.0, 2880.0, {{0, 0}}},
        {"ending where a point starts", even, 2800.0, 2900.0, {{0, 1}}},
        {"over the last point's end", even, 3110.0, 3200.0, {{9, 9}}},
        {"in the first run", runs, 797.0, 802.0, {{1, 2}}},
        {"in both runs", runs, 400.0, 900.0, {{0, 3}, {4, 6}}},
        {"between the runs", runs, 500.0, 700.0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CTraceSweep::PointsWithin(c.freqs, c.low, c.high), c.expected);
    }
}
}  // namespace
