#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakeiiod.h"
#include "frontendlink.h"
#include "generatortestblock.h"
#include "inprocessiiobackend.h"
#include "kelthar_core.h"
#include "messagecapture.h"
#include "recordingfrontend.h"
#include "sanitizerbuild.h"
#include "sdrlink.h"

// The generator through the core: the in-process transceiver records every write and keeps what is
// pushed; the test's own daemon on loopback carries the same through the real libiio client.

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
// The transmit settings as Configure writes them, in order.
std::vector<std::string> TransmitSettings(int gainDb, int64_t rateHz, int64_t loHz, int powerDown)
{
    return {"write ad9361-phy out voltage0 rf_port_select=A",
            "write ad9361-phy out voltage0 rf_bandwidth=8000000",
            "write ad9361-phy out voltage0 hardwaregain=" + std::to_string(gainDb),
            "write ad9361-phy out voltage0 sampling_frequency=" + std::to_string(rateHz),
            "write ad9361-phy out altvoltage1 frequency=" + std::to_string(loHz),
            "write ad9361-phy out altvoltage1 powerdown=" + std::to_string(powerDown)};
}

int Stored(int value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value << 4));
}

// Type 0 on preset 1 at 433.92 MHz, I and Q sent as computed.
GeneratorTestBlock ToneBlock(int level)
{
    return GeneratorTestBlock().Waveform(1, 0).OutputKHz(1, 433920).Set(212, 1).Level(level);
}

class GeneratorCoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Link().ResetForTesting();
        Link().SetBackend(m_backend);
        Link().SetClock([this] { return m_nowMs; });
        CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
        m_core = MakeCore();
    }
    void TearDown() override
    {
        m_core.reset();
        Link().ResetForTesting();
    }

    static CSdrLink& Link() { return CSdrLink::Instance(); }
    static std::unique_ptr<CKelthar> MakeCore()
    {
        auto core = std::make_unique<CKelthar>();
        core->SetFrontEndCommands(std::make_unique<CRecordingFrontEnd>());
        return core;
    }
    void ConnectAndClear()
    {
        ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
        m_backend->ClearLog();
    }
    std::vector<std::string> TransmitLog() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : m_backend->Log())
        {
            // The receive LO (altvoltage0) is an output channel too; it is left out.
            if (line.find("cf-ad9361-dds-core-lpc") != std::string::npos ||
                line.rfind("write ad9361-phy out voltage0", 0) == 0 ||
                line.rfind("write ad9361-phy out altvoltage1", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    std::vector<uint8_t> BlockCopy() const
    {
        return std::vector<uint8_t>(m_core->GeneratorBlock(), m_core->GeneratorBlock() + 224);
    }

    std::shared_ptr<CInProcessIioBackend> m_backend = std::make_shared<CInProcessIioBackend>();
    std::unique_ptr<CKelthar> m_core;
    uint64_t m_nowMs = 5000;
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST_F(GeneratorCoreTest, ConnectStartsTheTransmitterPoweredDownWithItsLoParked)
{
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));

    const std::vector<std::string> expected =
        TransmitSettings(-89, 2500000, 6000000000LL, 1) +
        std::vector<std::string>{
            "enable cf-ad9361-dds-core-lpc out voltage0", "enable cf-ad9361-dds-core-lpc out voltage1",
            "create cf-ad9361-dds-core-lpc 1048576 cyclic", "push cf-ad9361-dds-core-lpc"} +
        TransmitSettings(-89, 200000, 6000000000LL, 1);
    EXPECT_EQ(TransmitLog(), expected);
    const std::vector<int16_t> pushed = m_backend->LastPushed();
    EXPECT_EQ(pushed.size(), 2u * 1048576);
    EXPECT_EQ(std::count(pushed.begin(), pushed.end(), 0), static_cast<long>(pushed.size()));
    ASSERT_NE(m_core->PlainFft(), nullptr);
    EXPECT_EQ(m_core->PlainFft()->Size(), 64);

    // A second core shares the link and leaves the transmitter alone.
    m_backend->ClearLog();
    auto second = MakeCore();
    EXPECT_TRUE(second->Connect("Board", 2, 65536));
    EXPECT_THAT(TransmitLog(), IsEmpty());
    EXPECT_EQ(second->PlainFft(), nullptr);
}

TEST_F(GeneratorCoreTest, LevelsSetGainAmplitudeAndLo)
{
    ConnectAndClear();
    struct Case
    {
        int level;
        int gainDb;
        int amplitude;
        int64_t loHz;
        int powerDown;
    };
    const Case cases[] = {
        {7, -83, 2047, 433920000, 0},
        {3, -89, 255, 433920000, 0},
        {0, -89, 0, 6000000000LL, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        m_backend->ClearLog();
        ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(c.level).data()));
        EXPECT_EQ(TransmitLog(), std::vector<std::string>({"destroy cf-ad9361-dds-core-lpc",
                                                           "create cf-ad9361-dds-core-lpc 1048576 cyclic",
                                                           "push cf-ad9361-dds-core-lpc"}) +
                                     TransmitSettings(c.gainDb, 200000, c.loHz, c.powerDown));
        const std::vector<uint8_t> copy = BlockCopy();
        EXPECT_EQ(copy[220] | (copy[221] << 8), c.amplitude);
        EXPECT_EQ(copy[216] | (copy[217] << 8) | (copy[218] << 16), 200000);
        // The tone starts at (0, A) and reaches (A, 0) a quarter period on.
        const std::vector<int16_t> pushed = m_backend->LastPushed();
        ASSERT_EQ(pushed.size(), 2u * 1048576);
        EXPECT_THAT(std::vector<int16_t>(pushed.begin(), pushed.begin() + 2),
                    ElementsAre(0, Stored(c.amplitude)));
        EXPECT_EQ(pushed[2 * 262144], Stored(c.amplitude));
    }
}

TEST_F(GeneratorCoreTest, OffLowersTheGainUntilTheNextSendAppliesTheLevelAgain)
{
    ConnectAndClear();
    ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(9).data()));
    EXPECT_EQ(m_core->TransmitConfig().hardwareGainDb, -71);
    m_backend->ClearLog();

    EXPECT_TRUE(m_core->SetGeneratorOn(false));
    EXPECT_EQ(m_core->TransmitConfig().hardwareGainDb, -89);
    EXPECT_THAT(m_backend->Log(), IsEmpty());
    EXPECT_TRUE(m_core->SetGeneratorOn(true));
    EXPECT_EQ(m_core->TransmitConfig().hardwareGainDb, -71);

    EXPECT_TRUE(m_core->SetGeneratorOn(false));
    ASSERT_TRUE(m_core->SendGeneratorParams(nullptr));
    EXPECT_THAT(TransmitLog(), Contains("write ad9361-phy out voltage0 hardwaregain=-71"));
}

TEST_F(GeneratorCoreTest, RateComesFromTheTypeOrTheFixedRateFlag)
{
    ConnectAndClear();
    // Type 17 at sub-setting 2 transmits at 4 MHz and writes that into the block copy.
    ASSERT_TRUE(m_core->SendGeneratorParams(
        GeneratorTestBlock().Waveform(0, 17, 2).OutputKHz(0, 100000).Level(5).RateHz(123).data()));
    EXPECT_THAT(TransmitLog(), Contains("write ad9361-phy out voltage0 sampling_frequency=4000000"));
    GeneratorTestBlock copy;
    std::memcpy(copy.bytes.data(), m_core->GeneratorBlock(), 224);
    EXPECT_EQ(copy.RateHzField(), 4000000u);

    // Type 7 keeps the block's rate; the fixed-rate flag overrides it.
    m_backend->ClearLog();
    ASSERT_TRUE(
        m_core->SendGeneratorParams(GeneratorTestBlock().Waveform(0, 7).Level(5).RateHz(2500000).data()));
    EXPECT_THAT(TransmitLog(), Contains("write ad9361-phy out voltage0 sampling_frequency=2500000"));
    m_backend->ClearLog();
    ASSERT_TRUE(m_core->SendGeneratorParams(
        GeneratorTestBlock().Waveform(0, 7).Level(5).RateHz(2500000).Set(214, 1).data()));
    EXPECT_THAT(TransmitLog(), Contains("write ad9361-phy out voltage0 sampling_frequency=60000000"));
}

TEST_F(GeneratorCoreTest, InvalidBlocksAreRefusedWithNothingSentAndTheCopyKept)
{
    ConnectAndClear();
    ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(7).data()));
    m_backend->ClearLog();
    const std::vector<uint8_t> before = BlockCopy();
    const GeneratorTestBlock invalid[] = {
        ToneBlock(7).Set(199, 7),
        ToneBlock(7).Set(201, 20),
        GeneratorTestBlock().Waveform(0, 4, 1).Set(174, 2).Level(7),
        GeneratorTestBlock().Waveform(0, 17, 9).Level(7),
        GeneratorTestBlock().Waveform(0, 3).Set(173, 200).Level(7),
        GeneratorTestBlock().Waveform(0, 6).Set(5, 255).Set(6, 255).Set(9, 255).Set(10, 255).Level(7),
    };
    for (const GeneratorTestBlock& block : invalid)
        EXPECT_FALSE(m_core->SendGeneratorParams(block.data()));
    EXPECT_THAT(m_backend->Log(), IsEmpty());
    EXPECT_EQ(BlockCopy(), before);
}

// The window's Off (its block at level 0, also the one sent as the program closes) in a block the
// generator refuses (a signal list on disk with a value out of range): nothing of the block is taken,
// but the transmitter that was sending is powered down all the same.
TEST_F(GeneratorCoreTest, OffInABlockThatIsRefusedStillPowersTheTransmitterDown)
{
    const GeneratorTestBlock refusedOffs[] = {
        ToneBlock(0).Set(199, 7),
        ToneBlock(0).Set(201, 20),
        GeneratorTestBlock().Waveform(0, 4, 1).Set(174, 2).Level(0),
        GeneratorTestBlock().Waveform(0, 17, 9).Level(0),
    };
    ConnectAndClear();
    for (size_t n = 0; n < std::size(refusedOffs); ++n)
    {
        SCOPED_TRACE(n);
        const GeneratorTestBlock& off = refusedOffs[n];
        ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(9).data()));
        ASSERT_EQ(TransmitLog().back(), "write ad9361-phy out altvoltage1 powerdown=0");
        const std::vector<uint8_t> held = BlockCopy();
        m_backend->ClearLog();
        EXPECT_TRUE(m_core->SendGeneratorParams(off.data())) << "the Off was carried out";
        EXPECT_EQ(TransmitLog(),
                  TransmitSettings(-89, m_core->TransmitConfig().sampleRateHz, 6000000000LL, 1));
        EXPECT_EQ(BlockCopy(), held) << "nothing of the refused block is taken";
        m_backend->ClearLog();
    }
}

TEST_F(GeneratorCoreTest, WithoutALinkNothingIsSent)
{
    EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(7).data()));
    EXPECT_FALSE(m_core->SetGeneratorOn(true));
    EXPECT_FALSE(m_core->SetGeneratorOn(false));
    EXPECT_THAT(m_backend->Log(), IsEmpty());
    EXPECT_EQ(BlockCopy(), std::vector<uint8_t>(224, 0));
}

// A transmit stream that fails disables the generator and leaves reception up: a transceiver without
// the transmit device, a transmit buffer another client holds at the start, or a burst larger than
// the device takes. The generator comes back with the next link.
TEST_F(GeneratorCoreTest, ATransmitFailureDisablesTheGeneratorAndLeavesReceptionUp)
{
    enum class Fault
    {
        NoTransmitDevice,
        BufferBusyAtStart,
        BurstTooLarge
    };
    for (const Fault fault : {Fault::NoTransmitDevice, Fault::BufferBusyAtStart, Fault::BurstTooLarge})
    {
        SCOPED_TRACE(static_cast<int>(fault));
        TearDown();
        m_backend = std::make_shared<CInProcessIioBackend>();
        SetUp();
        CMessageCapture capture;
        if (fault == Fault::NoTransmitDevice)
            m_backend->RemoveDevice("cf-ad9361-dds-core-lpc");
        if (fault == Fault::BufferBusyAtStart)
            m_backend->SetBufferError(EBUSY);
        ASSERT_TRUE(m_core->Connect("Board", 2, 65536)) << "the receiver starts";
        m_backend->SetBufferError(0);
        if (fault == Fault::BurstTooLarge)
        {
            m_backend->SetBufferError(ENOMEM);
            EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(7).data()));
            m_backend->SetBufferError(0);
        }
        EXPECT_TRUE(Link().IsUsable());
        ASSERT_TRUE(Link().RecreateRxBuffer(4096)) << "reception goes on";
        EXPECT_GT(Link().RefillRx(), 0);
        EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(7).data())) << "the generator is disabled";
        EXPECT_FALSE(m_core->SetGeneratorOn(true));
        EXPECT_THAT(capture.Texts(), IsEmpty()) << "nothing says the device is gone";
    }

    // A new link brings the generator back.
    Link().Shutdown(0);
    m_nowMs += CSdrLink::kRetryIntervalMs;
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    EXPECT_TRUE(m_core->SendGeneratorParams(ToneBlock(7).data()));
    EXPECT_TRUE(m_core->SetGeneratorOn(true));
}

// A transmit stream that fails under a transmitter that was sending powers the transmit chain down
// before the generator stops: the bottom gain, the LO parked and power-down 1 reach the transceiver.
// While the generator is disabled the window's Off (a block at level 0, also the one sent at exit) and
// SetGeneratorOn(false) still reach it; anything that would transmit is refused until a new link.
TEST_F(GeneratorCoreTest, ATransmitFailurePowersTheTransmitterDownAndOffStillReachesIt)
{
    enum class Fault
    {
        BurstTooLarge,
        BufferBusy,
        PushRefused
    };
    // The last value written to a transmit setting: (channel, attribute).
    const auto last = [this](const std::string& channel, const std::string& attr)
    {
        std::string value = "none";
        for (const auto& w : m_backend->Writes())
            if (w.device == "ad9361-phy" && w.output && w.channel == channel && w.attr == attr)
                value = w.value;
        return value;
    };
    for (const Fault fault : {Fault::BurstTooLarge, Fault::BufferBusy, Fault::PushRefused})
    {
        SCOPED_TRACE(static_cast<int>(fault));
        TearDown();
        m_backend = std::make_shared<CInProcessIioBackend>();
        SetUp();
        ConnectAndClear();
        ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(9).data()));
        ASSERT_EQ(last("altvoltage1", "powerdown"), "0");
        ASSERT_EQ(last("altvoltage1", "frequency"), "433920000");

        if (fault == Fault::BurstTooLarge)
            m_backend->SetBufferError(ENOMEM);
        if (fault == Fault::BufferBusy)
            m_backend->SetBufferError(EBUSY);
        if (fault == Fault::PushRefused)
            m_backend->SetPushError(EINVAL);
        m_backend->ClearLog();
        EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(12).data()));
        m_backend->SetBufferError(0);
        m_backend->SetPushError(0);
        EXPECT_EQ(last("altvoltage1", "powerdown"), "1");
        EXPECT_EQ(last("voltage0", "hardwaregain"), "-89");
        EXPECT_EQ(last("altvoltage1", "frequency"), "6000000000");
        const std::vector<std::string> log = TransmitLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "write ad9361-phy out altvoltage1 powerdown=1") << "powered down last";
        EXPECT_TRUE(Link().IsUsable()) << "reception goes on";

        // Off reaches the transceiver, from the window and from the core's switch alike.
        for (int off = 0; off < 2; ++off)
        {
            m_backend->ClearLog();
            if (off == 0)
                EXPECT_TRUE(m_core->SendGeneratorParams(ToneBlock(0).data()));
            else
                EXPECT_TRUE(m_core->SetGeneratorOn(false));
            EXPECT_EQ(TransmitLog(),
                      TransmitSettings(-89, m_core->TransmitConfig().sampleRateHz, 6000000000LL, 1));
        }

        // Nothing that would transmit gets through.
        m_backend->ClearLog();
        EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(7).data()));
        EXPECT_FALSE(m_core->SendGeneratorParams(nullptr));
        EXPECT_FALSE(m_core->SetGeneratorOn(true));
        EXPECT_THAT(m_backend->Log(), IsEmpty());
    }
}

TEST_F(GeneratorCoreTest, MultiCarrierSymbolsComeFromTheCoresFft)
{
    ConnectAndClear();
    ASSERT_FALSE(m_core->PlainFft()->HasResult());
    ASSERT_TRUE(
        m_core->SendGeneratorParams(GeneratorTestBlock().Waveform(0, 19, 5).Set(212, 1).Level(6).data()));
    ASSERT_TRUE(m_core->PlainFft()->HasResult());
    const std::vector<int16_t> pushed = m_backend->LastPushed();
    // Four samples a symbol; symbol 4 is carrier sum 94.177 + 94.177i, scaled by 2047 / 156.25.
    const int expected = static_cast<int>(m_core->PlainFft()->RealResult()[4] * 2047 / 156.25);
    EXPECT_NEAR(expected, 1233, 1);
    EXPECT_EQ(pushed[2 * 16], Stored(expected));
    EXPECT_EQ(pushed[2 * 16 + 1],
              Stored(static_cast<int>(m_core->PlainFft()->ImaginaryResult()[4] * 2047 / 156.25)));
}

namespace
{
class GeneratorDaemonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedUri = std::getenv("KELTHAR_SDR_URI");
        setenv("KELTHAR_SDR_URI", m_daemon.Uri().c_str(), 1);
        CSdrLink::Instance().ResetForTesting();
        CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
        m_core = std::make_unique<CKelthar>();
        m_core->SetFrontEndCommands(std::make_unique<CRecordingFrontEnd>());
    }
    void TearDown() override
    {
        m_core.reset();
        CSdrLink::Instance().ResetForTesting();
        setenv("KELTHAR_SDR_URI", m_savedUri.c_str(), 1);
    }

    CFakeIiod m_daemon;
    std::string m_savedUri;
    std::unique_ptr<CKelthar> m_core;
};
}  // namespace

TEST_F(GeneratorDaemonTest, LevelsReachTheTransceiverWithTheirTone)
{
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    struct Case
    {
        int level;
        const char* gainDb;
        const char* loHz;
        const char* powerDown;
        int amplitude;
    };
    const Case cases[] = {
        {7, "-83", "433920000", "0", 2047},
        {3, "-89", "433920000", "0", 255},
        {0, "-89", "6000000000", "1", 0},
    };
    using Writes = std::vector<std::pair<std::string, std::string>>;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        m_daemon.ClearRecord();
        ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(c.level).data()));

        EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "hardwaregain"), (Writes{{"voltage0", c.gainDb}}));
        EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "frequency"), (Writes{{"altvoltage1", c.loHz}}));
        EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "powerdown"), (Writes{{"altvoltage1", c.powerDown}}));
        const std::vector<CFakeIiod::Open> opens = m_daemon.Opens();
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].device, "cf-ad9361-dds-core-lpc");
        EXPECT_EQ(opens[0].samples, 1048576u);
        EXPECT_TRUE(opens[0].cyclic);
        // The tone starts at (0, A) and reaches (A, 0) a quarter period on.
        const std::vector<int16_t> written = m_daemon.LastWritten();
        ASSERT_EQ(written.size(), 2u * 1048576);
        EXPECT_THAT(std::vector<int16_t>(written.begin(), written.begin() + 2),
                    ElementsAre(0, Stored(c.amplitude)));
        EXPECT_THAT(std::vector<int16_t>(written.begin() + 2 * 262144, written.begin() + 2 * 262144 + 2),
                    ElementsAre(Stored(c.amplitude), 0));
    }
}

// Through the real client: a burst the transceiver has no room for leaves its transmit chain powered
// down, and the window's Off still reaches it afterwards.
TEST_F(GeneratorDaemonTest, ATransmitFailureLeavesTheTransmitterPoweredDownAndOffIsSent)
{
    using Writes = std::vector<std::pair<std::string, std::string>>;
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(9).data()));
    ASSERT_EQ(m_daemon.WritesOf("ad9361-phy", "powerdown").back(),
              std::make_pair(std::string("altvoltage1"), std::string("0")));

    m_daemon.SetOpenError(ENOMEM);
    m_daemon.ClearRecord();
    EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(12).data()));
    EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "hardwaregain"), (Writes{{"voltage0", "-89"}}));
    EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "frequency"), (Writes{{"altvoltage1", "6000000000"}}));
    EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "powerdown"), (Writes{{"altvoltage1", "1"}}));

    m_daemon.SetOpenError(0);
    m_daemon.ClearRecord();
    EXPECT_TRUE(m_core->SendGeneratorParams(ToneBlock(0).data())) << "Off";
    EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "powerdown"), (Writes{{"altvoltage1", "1"}}));
    EXPECT_TRUE(m_daemon.Opens().empty()) << "no buffer for an Off";
    EXPECT_FALSE(m_core->SendGeneratorParams(ToneBlock(9).data())) << "the generator stays off";
    EXPECT_TRUE(m_daemon.Opens().empty());
}

// The generator builds long bursts on its own thread while the device thread keeps finding the
// transceiver gone (its daemon restarted) and connecting again, which starts the generator afresh on
// the device thread. Under the sanitizer build a burst written into a transmit buffer the teardown
// freed, or a multi-carrier FFT replaced under the build, shows at once; here the generator must also
// come out of it working.
TEST_F(GeneratorDaemonTest, BurstsBuiltWhileTheDeviceThreadLosesAndReconnectsTheTransceiver)
{
    // Without the sanitizers a freed buffer shows only when a write lands on memory already reused,
    // which takes many rounds; the address sanitizer sees the first write, within the first rounds,
    // and there each round costs several times as much.
    constexpr int kRounds = kAddressSanitizer ? 20 : 200;
    // Every attempt of the device thread may build a new link at once.
    std::atomic<uint64_t> nowMs{0};
    CSdrLink::Instance().SetClock([&nowMs] { return nowMs += CSdrLink::kRetryIntervalMs; });
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));

    // A 20-ms burst (1,226,993 samples) and a multi-carrier symbol stream, which runs the core's FFT.
    const GeneratorTestBlock bursts[] = {
        GeneratorTestBlock().Waveform(2, 6).Set(5, 1).Set(9, 1).OutputKHz(2, 433920).RateHz(2500000).Level(7),
        GeneratorTestBlock().Waveform(0, 19, 5).OutputKHz(0, 868000).Set(212, 1).Level(6),
    };
    // One send a round, begun as the device thread begins its round, so that builds and teardowns meet.
    std::atomic<int> round{0};
    std::atomic<bool> stop{false};
    std::atomic<int> sends{0};
    std::thread generator(
        [&]
        {
            for (int served = 0; !stop;)
            {
                if (round == served)
                {
                    std::this_thread::yield();
                    continue;
                }
                served = round;
                m_core->SendGeneratorParams(bursts[served % 2].data());
                ++sends;
            }
        });

    CSdrLink& link = CSdrLink::Instance();
    int lost = 0;
    int reconnected = 0;
    for (int r = 1; r <= kRounds; ++r)
    {
        round = r;
        // The device thread streams until a refill finds the daemon gone.
        if (link.RecreateRxBuffer(4096))
            link.RefillRx();
        m_daemon.DropConnections();
        link.RefillRx();
        if (!link.IsUsable())
            ++lost;
        for (int attempt = 0; attempt < 50 && !m_core->Connect("Board", 2, 65536); ++attempt)
        {
        }
        if (link.IsUsable())
            ++reconnected;
    }
    const int sendsDuringRounds = sends;
    stop = true;
    generator.join();

    EXPECT_EQ(lost, kRounds) << "every restart of the daemon was noticed";
    EXPECT_EQ(reconnected, kRounds) << "and every new link came up";
    EXPECT_GT(sendsDuringRounds, 0) << "the generator built while the link came and went";

    // The generator works on the last link as on a first one.
    ASSERT_TRUE(link.IsUsable());
    m_daemon.ClearRecord();
    ASSERT_TRUE(m_core->SendGeneratorParams(ToneBlock(7).data()));
    const std::vector<int16_t> written = m_daemon.LastWritten();
    ASSERT_EQ(written.size(), 2u * 1048576);
    EXPECT_THAT(std::vector<int16_t>(written.begin(), written.begin() + 2), ElementsAre(0, Stored(2047)));
    using Writes = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(m_daemon.WritesOf("ad9361-phy", "powerdown"), (Writes{{"altvoltage1", "0"}}));
}
