// When a device loop that died is started again and reported, on a scripted clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deviceloopwatch.h"

namespace
{
// One death: when it was found, and what the watch is expected to answer. Each restart follows its
// death after the delay answered.
struct SDeath
{
    int64_t atMs;
    int64_t delayMs;
    bool report;
};

void Play(const char* what, const std::vector<SDeath>& deaths)
{
    SCOPED_TRACE(what);
    CDeviceLoopWatch watch;
    watch.Started(0);
    for (size_t i = 0; i < deaths.size(); ++i)
    {
        SCOPED_TRACE(i);
        bool report = !deaths[i].report;
        const int64_t delayMs = watch.Died(deaths[i].atMs, &report);
        EXPECT_EQ(delayMs, deaths[i].delayMs);
        EXPECT_EQ(report, deaths[i].report);
        watch.Started(deaths[i].atMs + delayMs);
    }
}
}  // namespace

TEST(DeviceLoopWatch, ReportsTheFirstDeathOfARunAndDoublesTheDelayUpToItsLimit)
{
    // A loop that dies at once after every start: over a minute and more, one report.
    std::vector<SDeath> everyStart;
    int64_t nowMs = 5;
    const int64_t delays[] = {100, 200, 400, 800, 1600, 3200, 6400, 10000, 10000, 10000, 10000, 10000, 10000};
    for (size_t i = 0; i < std::size(delays); ++i)
    {
        everyStart.push_back({nowMs, delays[i], i == 0});
        nowMs += delays[i];
    }
    ASSERT_GT(nowMs, CDeviceLoopWatch::kQuietMs);
    Play("dies at every start", everyStart);

    Play("a quiet minute ends the run",
         {{1000, 100, true}, {1100, 200, false}, {1300 + 60000, 100, true}, {61400, 200, false}});
    Play("less than a quiet minute does not",
         {{1000, 100, true}, {1100 + 59999, 200, false}, {61299, 400, false}});
}
