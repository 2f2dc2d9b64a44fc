#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adf4350.h"
#include "controlbits.h"
#include "multiadf4350.h"

namespace
{
// The control-bits object with its synthesizers, and a watch on the plan number: every advance is
// counted, and at each one the command's values are read as a device loop that has just taken the new
// number would read them (lock-free), before the command returns.
class SweepPlanOrder : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int type = 0; type <= 6; ++type)
        {
            IChannel* channel = bits.AddChannel(type, L"C", L"Channel", 61e6);
            channel->SetStartFreq(40.0);
            channel->SetStopFreq(6030.0);
        }
        void* out = nullptr;
        ASSERT_TRUE(bits.GetInterface(1, &out));
        adf = dynamic_cast<CAdf4350*>(static_cast<IAdf4350*>(out));
        ASSERT_TRUE(bits.GetInterface(20, &out));
        multi = static_cast<IMultiAdf4350*>(out);
        ASSERT_NE(adf, nullptr);
        adf->Plan().SetAdvanceHook(
            [this](uint32_t number)
            {
                ++advances;
                EXPECT_EQ(number, adf->GetSweepPlan()) << "the hook sees the number in force";
                if (readAtAdvance)
                    seenAtAdvance.push_back(readAtAdvance());
            });
    }

    void TearDown() override { adf->Plan().SetAdvanceHook(nullptr); }

    CControlBits bits;
    CAdf4350* adf = nullptr;
    IMultiAdf4350* multi = nullptr;
    int advances = 0;
    std::function<std::string()> readAtAdvance;
    std::vector<std::string> seenAtAdvance;
};

std::string Flag(bool on)
{
    return on ? "on" : "off";
}
}  // namespace

// The values the device loop reads without a lock: a block taken under the new plan number must be
// taken with the new values, so each command writes every value before the number advances, and
// advances it once, only when a value changed.
TEST_F(SweepPlanOrder, ACommandWritesItsValuesBeforeThePlanAdvancesOnce)
{
    struct Case
    {
        const char* command;
        std::function<void()> apply;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"sweep on", [this] { adf->SetEnabled(true); }, [this] { return Flag(adf->IsEnabled()); }, "on"},
        {"only the band", [this] { adf->SetOnlyDdc(true); }, [this] { return Flag(adf->IsOnlyDdc()); }, "on"},
        {"clock divider", [this] { bits.SetClkDivCnt(5); },
         [this] { return std::to_string(bits.GetClkDivCnt()); }, "5"},
        // Channel, sweep on/off and line input are one plan: all of them are written when it advances.
        {"the radio channel", [this] { bits.SetCurrentChannel(0); },
         [this]
         {
             return std::to_string(bits.GetCurrentChannelIndex()) + " sweep " + Flag(adf->IsEnabled()) +
                    " line " + Flag(bits.IsLineInput());
         },
         "0 sweep on line off"},
        {"the line channel", [this] { bits.SetCurrentChannel(4); },
         [this]
         {
             return std::to_string(bits.GetCurrentChannelIndex()) + " sweep " + Flag(adf->IsEnabled()) +
                    " line " + Flag(bits.IsLineInput());
         },
         "4 sweep off line on"},
        {"multi-range sweep on", [this] { multi->SetEnabled(true); },
         [this] { return Flag(multi->IsEnabled()); }, "on"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        advances = 0;
        seenAtAdvance.clear();
        readAtAdvance = c.read;
        const uint32_t before = adf->GetSweepPlan();
        c.apply();
        EXPECT_EQ(advances, 1);
        EXPECT_EQ(adf->GetSweepPlan(), before + 1);
        EXPECT_EQ(seenAtAdvance, std::vector<std::string>{c.expected}) << "read at the advance";

        // The same command again changes nothing and leaves the plan in force.
        c.apply();
        EXPECT_EQ(advances, 1);
        EXPECT_EQ(adf->GetSweepPlan(), before + 1);
    }
}

// The commands whose values sit behind a lock go through the same step: one advance for a change, none
// for the same values again.
TEST_F(SweepPlanOrder, LockedCommandsAdvanceOnceForAChangeAndNotForTheSameValues)
{
    bits.SetCurrentChannel(0);
    const std::vector<KNOWN_RANGE_ITEM> known = [this]
    {
        bits.AddKnownRange("A", 100.0, 150.0, 1);
        std::vector<KNOWN_RANGE_ITEM> ranges = bits.GetKnownRanges();
        bits.ClearKnownRanges();
        return ranges;
    }();
    ASSERT_EQ(known.size(), 1u);
    struct Case
    {
        const char* command;
        std::function<void()> apply;
        int advancesOnRepeat;
    };
    const Case cases[] = {
        {"scan range", [this] { adf->SetScanRange(300.0, 400.0); }, 0},
        {"limits", [this] { adf->SetFreqLimits(50.0, 5000.0); }, 0},
        {"known ranges set", [this, &known] { bits.SetKnownRanges(known); }, 0},
        {"known ranges cleared", [this] { bits.ClearKnownRanges(); }, 0},
        // A range added is always a new list.
        {"known range added", [this] { bits.AddKnownRange("B", 200.0, 260.0, 2); }, 1},
        {"multi-ranges set",
         [this] {
             multi->SetRanges({{100.0, 200.0}, {300.0, 400.0}});
         },
         0},
        {"one multi-range moved", [this] { multi->SetRange(1, 350.0, 450.0); }, 0},
        {"multi-range added", [this] { multi->AddRange(500.0, 600.0); }, 1},
        {"multi-ranges cleared", [this] { multi->ClearRanges(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        advances = 0;
        c.apply();
        EXPECT_EQ(advances, 1);
        c.apply();
        EXPECT_EQ(advances, 1 + c.advancesOnRepeat);
    }
}
