/*
 * Checks the core's connect, read and block handling with no SDR, and its command exchange with
 * the board through a scripted connection. The fixture sets the process-wide front-end status to
 * "not found" and gives the SDR link a clock the test advances by hand, so retry timing does not
 * depend on real time. The link is reset after each test because it is shared by every core. The
 * TEST cases outside the fixture set the front-end status themselves, since the singleton keeps
 * whatever an earlier test left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontendlink.h"
#include "kelthar_core.h"
#include "messagecapture.h"
#include "sdrlink.h"

// The core's state machine and block handling without an SDR: Connect and ReadData against the refused
// loopback address, demo mode on a bare core, the block sizes, and the board's command exchange.

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr const char* kDeviceNotFound = CSdrLink::kDeviceNotFoundText;

// Counts exact matches, so a message logged twice shows up as 2 rather than being merged.
int Count(const std::vector<std::string>& texts, const std::string& text)
{
    int n = 0;
    for (const auto& t : texts)
        n += t == text ? 1 : 0;
    return n;
}

// The board connection as the command exchange uses it: records the calls, answers with a script.
class CScriptedConnection : public IConnection
{
public:
    bool Open(std::string, int, int) override { return true; }
    void Close() override { m_state = 0; }
    int GetState() override { return m_state; }
    void SetState(int state) override { m_state = state; }
    void Purge() override { m_calls.push_back("purge"); }
    // The reply is copied and then resized to the requested count: longer scripts are cut and
    // shorter ones padded with zeros. A nonzero m_readResult stands for the short read (1) and
    // failed read (2) cases in the SendBlock table.
    int Read(std::vector<uint8_t>& buffer, uint32_t count) override
    {
        m_calls.push_back("read " + std::to_string(count));
        buffer = m_reply;
        buffer.resize(count);
        return m_readResult;
    }
    int Write(const std::vector<uint8_t>& buffer) override
    {
        m_calls.push_back("write " + std::to_string(buffer.size()));
        m_written = buffer;
        return 0;
    }

    std::vector<std::string> m_calls;
    std::vector<uint8_t> m_written;
    std::vector<uint8_t> m_reply;
    int m_readResult = 0;
    // Starts at 1 so the connection looks open until Close sets it to 0.
    int m_state = 1;
};

// A reply with a frame at `offset`: 0xB6, length L, then 4L + 8 payload bytes and the checksum.
std::vector<uint8_t> Reply(size_t offset, uint8_t length, bool goodChecksum)
{
    std::vector<uint8_t> reply(1024, 0);
    reply[offset] = 0xB6;
    reply[offset + 1] = length;
    uint8_t sum = 0;
    // The header byte, the length byte and 4L + 8 payload bytes make 4L + 10 bytes, e.g. L = 3
    // gives 22 bytes with the checksum at offset + 22. For offset 10 and L = 200 the checksum sits
    // at 820, still inside the 1024 bytes.
    const size_t frame = 4 * static_cast<size_t>(length) + 10;
    for (size_t n = 2; n < frame; ++n)
        reply[offset + n] = static_cast<uint8_t>(n * 7);
    // The checksum is the modulo-256 sum of every frame byte, the 0xB6 header and the length byte
    // included; a bad checksum is that sum plus one.
    for (size_t n = 0; n < frame; ++n)
        sum = static_cast<uint8_t>(sum + reply[offset + n]);
    reply[offset + frame] = goodChecksum ? sum : static_cast<uint8_t>(sum + 1);
    return reply;
}

// A frame at 8 whose length byte (255) makes it run past the 1024-byte reply.
std::vector<uint8_t> Overlong()
{
    std::vector<uint8_t> reply = Reply(8, 3, true);
    // 4 × 255 + 10 = 1030 frame bytes from offset 8 would end at 1038, beyond the 1024-byte read.
    reply[9] = 255;
    return reply;
}

class DataPathWithoutSdrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No front-end unit on this machine: skip the port search, the status stays "not found".
        CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
        // Captures this, so a test moves the link's time by changing m_nowMs.
        CSdrLink::Instance().SetClock([this] { return m_nowMs; });
    }
    void TearDown() override { CSdrLink::Instance().ResetForTesting(); }

    uint64_t m_nowMs = 1000;
};
}  // namespace

TEST_F(DataPathWithoutSdrTest, ConnectFailsAndStaysInitialisingWithOneMessageAcrossRetries)
{
    CMessageCapture capture;
    CKelthar core;
    // Overrides SetUp's "not found" so ReadData gets past the front-end check and reaches the SDR
    // link.
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
    std::vector<uint8_t> block;
    int bytes = -1;

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(core.Connect("Board", 2, 65536));
        EXPECT_EQ(core.GetState(), 1) << "the program keeps connecting";
        EXPECT_FALSE(core.ReadData(block, 0, &bytes));
        EXPECT_EQ(bytes, 0);
        EXPECT_THAT(block, IsEmpty()) << "nothing was acquired, nothing is claimed";
        // Even attempts advance past the retry interval and odd ones by only 10 ms, so retries
        // both inside and after the interval still produce a single not-found message.
        m_nowMs += attempt % 2 == 0 ? CSdrLink::kRetryIntervalMs : 10;
    }
    EXPECT_EQ(Count(capture.Texts(), kDeviceNotFound), 1);

    // Connect did what it does even without an SDR.
    EXPECT_TRUE(core.IsConnected());
    EXPECT_NE(core.Demodulator(), nullptr);
    // Preset to -1 so the zeros checked below must have been written by the call.
    int max = -1;
    int lost = -1;
    core.TakeDdcSampleCounters(&max, &lost);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(core.GetProbeStatus(), 0);
    EXPECT_EQ(core.GetProbeStatus2(), 0);

    core.Disconnect();
    EXPECT_EQ(core.GetState(), 0);
    EXPECT_EQ(core.Demodulator(), nullptr);
}

TEST_F(DataPathWithoutSdrTest, DemoRunsOnABareCoreWithoutAnyHardware)
{
    CMessageCapture capture;
    CKelthar core;
    core.SetDemoMode(true);
    EXPECT_TRUE(core.IsProbeCheckOff());

    std::vector<uint8_t> block;
    std::vector<double> rangeI;
    std::vector<double> rangeQ;
    std::vector<std::vector<double>> ddcI;
    std::vector<std::vector<double>> ddcQ;
    std::vector<std::vector<double>> audio;
    for (int step = 0; step < 3; ++step)
    {
        int bytes = -1;
        ASSERT_TRUE(core.ReadData(block, 0, &bytes)) << "the front-end status is 1 and no SDR exists";
        EXPECT_EQ(bytes, 0) << "nothing came from the SDR";
        EXPECT_EQ(block.size(), CKelthar::kSweepBytes + CKelthar::kDdcBlockBytes);
        ASSERT_TRUE(core.ProcessBlock(block, rangeI, rangeQ));
        ASSERT_TRUE(core.ProcessDemod(block, ddcI, ddcQ, audio));
    }
    // One call per ReadData in the three-step loop.
    EXPECT_EQ(core.DemoSignal().GetCallCount(), 3.0);
    ASSERT_EQ(ddcI.size(), 1u);
    EXPECT_EQ(ddcI[0].size(), 4096u);
    EXPECT_EQ(core.GetState(), 1) << "demo mode leaves the device state alone";
    for (const auto& text : capture.Texts())
        EXPECT_NE(text, kDeviceNotFound) << "demo mode never reaches for the SDR";

    // The demo signal is the core's member, reached by its identifier.
    void* out = nullptr;
    // Both lookups return the same address, a member of the core, so the test does not delete it.
    ASSERT_TRUE(core.GetInterface(24, &out));
    auto* demo = static_cast<IDemoSignal*>(out);
    EXPECT_EQ(demo, static_cast<IDemoSignal*>(&core.DemoSignal()));
    EXPECT_EQ(demo->GetParams()[0], 3.0);
    void* again = nullptr;
    ASSERT_TRUE(core.GetInterface(24, &again));
    EXPECT_EQ(again, out);
}

TEST_F(DataPathWithoutSdrTest, WithoutDemoTheFrontEndStatusStopsEveryRead)
{
    CKelthar core;
    // The 0x5A fill shows that a refused read leaves the caller's block untouched, not even
    // resized.
    std::vector<uint8_t> block(16, 0x5A);
    int bytes = -1;
    EXPECT_FALSE(core.ReadData(block, 0, &bytes));
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(block, std::vector<uint8_t>(16, 0x5A));
}

TEST_F(DataPathWithoutSdrTest, BlockSizesFollowTheFhssTiming)
{
    // Sweep part: 4 bytes x block size x refill count while FHSS capture is on; then one DDC block.
    const struct
    {
        int mode;
        size_t sweepBytes;
    } kCases[] = {{0, 4u * 32768 * 37},  {1, 4u * 65536 * 19},  {2, 4u * 131072 * 9},  {3, 4u * 32768 * 74},
                  {4, 4u * 65536 * 38},  {5, 4u * 131072 * 18}, {6, 4u * 32768 * 148}, {7, 4u * 65536 * 76},
                  {8, 4u * 131072 * 36}, {9, 4u * 32768 * 37},  {-1, 4u * 32768 * 37}};
    CKelthar core;
    core.SetDemoMode(true);
    std::vector<uint8_t> block;
    ASSERT_TRUE(core.ReadData(block, 0, nullptr));
    // 131072 sweep bytes are 32768 four-byte words; 24576 is the DDC part, 6 bytes for each of the
    // 4096 DDC samples.
    EXPECT_EQ(block.size(), 131072u + 24576u) << "FHSS capture off";

    core.SetFlags(true, CKelthar::kFlagFhss | CKelthar::kFlagSweepOff);
    for (const auto& c : kCases)
    {
        core.SetFhssMode(c.mode);
        EXPECT_EQ(core.SweepPartBytes(), c.sweepBytes) << "mode " << c.mode;
    }
    core.SetFhssMode(0);
    ASSERT_TRUE(core.ReadData(block, 0, nullptr));
    EXPECT_EQ(block.size(), 4u * 32768 * 37 + 24576u);

    core.SetFlags(false, CKelthar::kFlagFhss);
    // The sweep-off bit is still set, yet the sweep part keeps its full size: turning the sweep
    // off does not shrink the block.
    EXPECT_EQ(core.SweepPartBytes(), 131072u) << "only the FHSS bit was cleared";
}

TEST_F(DataPathWithoutSdrTest, ABlockIsTakenApartByTheLayoutItWasBuiltWith)
{
    // The GUI turns FHSS capture on and off while the device thread holds a block of the other layout.
    CKelthar core;
    core.SetDemoMode(true);
    std::vector<uint8_t> block;
    std::vector<double> out1;
    std::vector<double> out2;
    std::vector<std::vector<double>> i;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> audio;
    for (const bool fhssBuilt : {false, true})
    {
        SCOPED_TRACE(fhssBuilt ? "built with FHSS" : "built without FHSS");
        core.SetFhssMode(3);
        core.SetFlags(fhssBuilt, CKelthar::kFlagFhss);
        ASSERT_TRUE(core.ReadData(block, 0, nullptr));
        const size_t sweepBytes = fhssBuilt ? 4u * 32768 * 74 : 131072u;
        ASSERT_EQ(block.size(), sweepBytes + 24576u);

        // The flag and mode are changed after the block was built, so processing must take its
        // layout from the block, not from the current settings.
        core.SetFlags(!fhssBuilt, CKelthar::kFlagFhss);
        core.SetFhssMode(8);
        ASSERT_TRUE(core.ProcessBlock(block, out1, out2));
        // Two values per four-byte sweep word: 131072 bytes give 65536, and 4 × 32768 × 74 bytes
        // give 4,849,664.
        EXPECT_EQ(out1.size(), 2 * sweepBytes / 4);
        ASSERT_TRUE(core.ProcessDemod(block, i, q, audio)) << "the DDC part is where the block put it";
        ASSERT_EQ(i.size(), 1u);
        // The demo DDC: I = 10000 sin plus a little noise, scaled by 10 with no bandwidth chosen.
        EXPECT_LT(*std::max_element(i[0].begin(), i[0].end()), 101000.0);
        EXPECT_GT(*std::max_element(i[0].begin(), i[0].end()), 99000.0);
    }
}

TEST(DataPathLayout, DdcBlockCountAndBlockLength)
{
    const struct
    {
        int decimation;
        bool rangeSound;
        int blocks;
    } kBlocks[] = {{1, false, 1},  {5000, false, 1}, {1, true, 700}, {70, true, 10},
                   {700, true, 1}, {701, true, 0},   {0, true, 700}};
    for (const auto& c : kBlocks)
        EXPECT_EQ(CKelthar::DdcBlockCount(c.decimation, c.rangeSound), c.blocks)
            << c.decimation << (c.rangeSound ? " with range sound" : "");

    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
    CKelthar core;
    // The length is 63448 shifted left by the code: code 6 gives 63448 × 64. The table expects
    // code 37 to act as shift 5 and code 31 to give 0.
    const std::pair<int, uint32_t> kLengths[] = {{0, 63448u}, {6, 63448u << 6}, {37, 63448u << 5}, {31, 0u}};
    for (const auto& c : kLengths)
    {
        core.ControlBits().SetPacketSizeCode(c.first);
        EXPECT_EQ(core.GetBlockLength(), c.second) << "code " << c.first;
    }
}

// When the read succeeds, the offset comes back as where the frame header was found, even if the
// checksum then fails. A failed or short read returns 0, and with no header the incoming 0 stays.
TEST(SendBlock, ChecksumsTheCommandAndChecksTheReplyFrame)
{
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
    const struct
    {
        const char* what;
        std::vector<uint8_t> reply;
        int readResult;
        int offsetIn;
        bool result;
        int offsetOut;
    } kCases[] = {
        {"frame at 8", Reply(8, 3, true), 0, 0, true, 8},
        {"frame at 10", Reply(10, 200, true), 0, 0, true, 10},
        {"offset kept from before", Reply(10, 1, true), 0, 10, true, 10},
        {"bad checksum", Reply(8, 3, false), 0, 0, false, 8},
        {"no frame header", std::vector<uint8_t>(1024, 0), 0, 0, false, 0},
        {"length beyond the reply", Overlong(), 0, 0, false, 8},
        {"short read", Reply(8, 3, true), 1, 0, false, 0},
        {"failed read", Reply(8, 3, true), 2, 0, false, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // A fresh core and board per case, so the recorded calls and written bytes belong to this
        // case alone.
        CKelthar core;
        auto connection = std::make_unique<CScriptedConnection>();
        CScriptedConnection& board = *connection;
        core.SetConnection(std::move(connection));
        board.m_reply = c.reply;
        board.m_readResult = c.readResult;

        // Byte n holds n's low byte, which gives the checksum checked below a known value.
        std::vector<uint8_t> command(1095, 0);
        for (size_t n = 0; n < command.size(); ++n)
            command[n] = static_cast<uint8_t>(n);
        std::vector<uint8_t> reply;
        int offset = c.offsetIn;
        EXPECT_EQ(core.SendBlock(command, reply, offset), c.result);
        EXPECT_EQ(offset, c.offsetOut);
        // The board is purged before the write, so stale bytes are not taken as the reply; the
        // whole 1024-byte reply is then read at once.
        EXPECT_THAT(board.m_calls, ElementsAre("purge", "write 1095", "read 1024"));
        // Bytes 64..585 sum to 0xAD modulo 256 (each byte is its index's low byte).
        EXPECT_EQ(board.m_written[586], 0xAD);
    }
}

TEST(SendBlock, DemoModeAndShortCommandsNeverReachTheBoard)
{
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
    CKelthar core;
    auto connection = std::make_unique<CScriptedConnection>();
    CScriptedConnection& board = *connection;
    core.SetConnection(std::move(connection));
    board.m_reply = Reply(8, 3, true);

    // 586 bytes end at index 585, one short of the checksum position 586.
    std::vector<uint8_t> shortCommand(586, 1);
    std::vector<uint8_t> reply;
    int offset = 0;
    EXPECT_FALSE(core.SendBlock(shortCommand, reply, offset));
    EXPECT_EQ(shortCommand, std::vector<uint8_t>(586, 1)) << "no byte 586 to write the checksum into";

    core.SetDemoMode(true);
    std::vector<uint8_t> command(1095, 1);
    EXPECT_FALSE(core.SendBlock(command, reply, offset));
    // Empty after both calls: neither the short command nor the demo-mode send reached the board.
    EXPECT_THAT(board.m_calls, IsEmpty());
}
