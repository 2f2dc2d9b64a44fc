#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "frontendlink.h"
#include "kelthar_core.h"
#include "sweptchannel.h"

// The device thread reads blocks (and with them builds the control block, which steps the synthesizer
// through the multi-range list and clamps the scan range) while the GUI thread refills that list and
// zooms the range view. Run under the sanitizer build, a list read while it is refilled shows as a
// heap overflow; a zoom written over by the device thread shows as a scan range other than the last one.

namespace
{
constexpr int kRounds = 300;

class DeviceLoop
{
public:
    explicit DeviceLoop(CKelthar& core)
        : m_thread(
              [this, &core]
              {
                  std::vector<uint8_t> block;
                  while (!m_stop)
                  {
                      core.ReadData(block, 0, nullptr);
                      ++m_reads;
                  }
              })
    {
    }
    ~DeviceLoop()
    {
        m_stop = true;
        m_thread.join();
    }
    DeviceLoop(const DeviceLoop&) = delete;
    DeviceLoop& operator=(const DeviceLoop&) = delete;

    // Returns once the device thread has read this many whole blocks more: every one of them began
    // after the call.
    void WaitForReads(int count)
    {
        const int target = m_reads + count + 1;
        while (m_reads < target)
            std::this_thread::yield();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reads{0};
    std::thread m_thread;
};
}  // namespace

TEST(DataPathThreads, TheGuiRefillsTheRangeListAndZoomsWhileTheDeviceThreadSweeps)
{
    CKelthar core;
    StartScanningDemo(core);
    CControlBits& bits = core.ControlBits();
    CMultiAdf4350& multi = bits.MultiAdf();
    CAdf4350& adf = bits.Adf();
    DeviceLoop device(core);

    // The list as the regional ranges window hands it over, and as an older caller refills it range by
    // range. Every range of a list of n is 10 n MHz wide, so a range tells the list it came from.
    multi.SetEnabled(true);
    int count = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        count = 1 + round % 6;
        std::vector<SCAN_RANGE> list;
        for (int j = 0; j < count; ++j)
            list.push_back({1000.0 + 100.0 * j, 1000.0 + 100.0 * j + 10.0 * count});
        if (round % 2 == 0)
        {
            multi.SetRanges(list);
        }
        else
        {
            multi.ClearRanges();
            for (const SCAN_RANGE& range : list)
                multi.AddRange(range.start, range.stop);
        }
    }
    device.WaitForReads(2);
    ASSERT_EQ(multi.GetRangeCount(), count);
    // Both ends in one read: the device thread keeps stepping through the list, and two reads could
    // take the start of one range and the stop of the next.
    double start = 0.0;
    double stop = 0.0;
    adf.GetScanRange(&start, &stop);
    EXPECT_EQ(stop - start, 10.0 * count) << "the synthesizer sweeps a range of the last list";
    EXPECT_LT(multi.GetCurrentRange(), count);

    // Zooms of the range view while the device thread clamps the scan range: the last one holds.
    multi.SetEnabled(false);
    for (int round = 0; round < kRounds; ++round)
    {
        const double zoomStart = 200.0 + round;
        const double zoomStop = zoomStart + 50.0 + round % 7;
        adf.SetScanRange(zoomStart, zoomStop);
        device.WaitForReads(1);
        ASSERT_EQ(adf.GetStartFreq(), zoomStart) << round;
        ASSERT_EQ(adf.GetStopFreq(), zoomStop) << round;
    }
}
