/*
 * Tests the process-wide CSdrLink against an in-process transceiver backend. The backend records
 * each context, attribute write, channel enable, buffer action and teardown as a text line, and it
 * can be told to fail chosen operations with an errno. Each fixture test resets the singleton,
 * installs that backend and a clock read from a member, then compares the backend's log and the
 * captured messages with exact expected sequences. The tests cover start-up order, per-direction
 * settings, paced retries, half-built starts, how errors are classified, shutdown order, core
 * counting and the sample layout. The last two tests use no fixture: one checks URI resolution
 * from the environment and one runs the real libiio backend.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inprocessiiobackend.h"
#include "messagecapture.h"
#include "sdrlink.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
// The link with the in-process transceiver and a hand-driven clock; the link is process-wide, so every
// test starts from a reset one and leaves it reset.
class SdrLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first, so settings left by an earlier test (backend, clock, started
        // state, reported messages) cannot carry over into this one.
        Link().ResetForTesting();
        Link().SetBackend(m_backend);
        // The link reads time only through this lambda, so time moves only when a test calls
        // AdvanceMs, and retry pacing can be checked to the millisecond.
        Link().SetClock([this] { return m_nowMs; });
    }
    void TearDown() override { Link().ResetForTesting(); }

    static CSdrLink& Link() { return CSdrLink::Instance(); }
    int Start() { return Link().Start("ip:127.0.0.1:1", m_rx, m_tx); }
    void AdvanceMs(uint64_t ms) { m_nowMs += ms; }

    // The pointer is shared with the link, so the test can read the log and inject errors on the
    // same object the link drives.
    std::shared_ptr<CInProcessIioBackend> m_backend = std::make_shared<CInProcessIioBackend>();
    CMessageCapture m_capture;
    SDR_STREAM_CONFIG m_rx;
    SDR_STREAM_CONFIG m_tx;
    uint64_t m_nowMs = 5000;
};

// These are the receive writes Start makes from the receiver's start values, in the order it makes
// them: port, gain mode, bandwidth, gain, sample rate and then the receive LO.
const std::vector<std::string> kReceiveSettingWrites = {
    "write ad9361-phy in voltage0 rf_port_select=A_BALANCED",
    "write ad9361-phy in voltage0 gain_control_mode=manual",
    "write ad9361-phy in voltage0 rf_bandwidth=61000000",
    "write ad9361-phy in voltage0 hardwaregain=45",
    "write ad9361-phy in voltage0 sampling_frequency=61000000",
    "write ad9361-phy out altvoltage0 frequency=100000000",
};

// The first argument is taken by value so it can be appended to and returned without touching the
// caller's vector.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST_F(SdrLinkTest, StartConfiguresTheReceiverThenEnablesItsStreamAndASecondStartCreatesNothing)
{
    // The field is set to 0 first, so the check below proves that Start itself writes 1 into the
    // transmit config.
    m_tx.powerDown = 0;
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_TRUE(Link().IsUsable());

    EXPECT_EQ(m_rx.hardwareGainDb, 45);
    EXPECT_EQ(m_rx.bandwidthHz, 61000000);
    EXPECT_EQ(m_rx.sampleRateHz, 61000000);
    EXPECT_EQ(m_rx.loHz, 100000000);
    EXPECT_EQ(m_rx.rfPort, "A_BALANCED");
    EXPECT_EQ(m_rx.gainControlMode, "manual");
    EXPECT_EQ(m_rx.flag, 1);
    EXPECT_EQ(m_tx.powerDown, 1) << "the transmitter starts powered down";

    const auto expected = Concat(Concat({"context"}, kReceiveSettingWrites),
                                 {"enable cf-ad9361-lpc in voltage0", "enable cf-ad9361-lpc in voltage1"});
    EXPECT_THAT(m_backend->Log(), ElementsAreArray(expected));

    // Time is moved well past the retry window, so the second Start is judged only on the link
    // already being up and not on pacing.
    AdvanceMs(10000);
    EXPECT_EQ(Start(), CSdrLink::kAlreadyStarted);
    EXPECT_THAT(m_backend->Log(), ElementsAreArray(expected)) << "a started link is left as it is";
    EXPECT_EQ(m_backend->LiveContexts(), 1);
    EXPECT_THAT(m_capture.Messages(), IsEmpty());
}

TEST_F(SdrLinkTest, EachDirectionWritesItsOwnSettingsInOrder)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    struct Case
    {
        int direction;
        std::vector<std::string> writes;
    };
    // The receive direction writes a gain-control mode and uses the altvoltage0 LO. The transmit
    // direction has no gain-mode write, uses altvoltage1 and ends with a powerdown write. One
    // config therefore gives two different sequences.
    const Case cases[] = {
        {CSdrLink::kReceive,
         {"write ad9361-phy in voltage0 rf_port_select=B_BALANCED",
          "write ad9361-phy in voltage0 gain_control_mode=slow_attack",
          "write ad9361-phy in voltage0 rf_bandwidth=5000000", "write ad9361-phy in voltage0 hardwaregain=-3",
          "write ad9361-phy in voltage0 sampling_frequency=3000000",
          "write ad9361-phy out altvoltage0 frequency=2400000000"}},
        {CSdrLink::kTransmit,
         {"write ad9361-phy out voltage0 rf_port_select=B_BALANCED",
          "write ad9361-phy out voltage0 rf_bandwidth=5000000",
          "write ad9361-phy out voltage0 hardwaregain=-3",
          "write ad9361-phy out voltage0 sampling_frequency=3000000",
          "write ad9361-phy out altvoltage1 frequency=2400000000",
          "write ad9361-phy out altvoltage1 powerdown=1"}},
    };
    SDR_STREAM_CONFIG config;
    config.rfPort = "B_BALANCED";
    config.gainControlMode = "slow_attack";
    config.bandwidthHz = 5000000;
    config.hardwareGainDb = -3;
    config.sampleRateHz = 3000000;
    // 2.4 GHz does not fit in 32 bits, so the literal is 64-bit, and the logged value shows it
    // arrives unchanged.
    config.loHz = 2400000000LL;
    config.powerDown = 1;
    for (const auto& c : cases)
    {
        m_backend->ClearLog();
        EXPECT_TRUE(Link().Configure(config, c.direction));
        EXPECT_THAT(m_backend->Log(), ElementsAreArray(c.writes)) << "direction " << c.direction;
    }
}

TEST_F(SdrLinkTest, LoStepsGoToTheDirectionsLoChannel)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    m_backend->ClearLog();
    // Repeated steps on the same direction each produce their own write. Nothing is cached or
    // skipped.
    EXPECT_TRUE(Link().WriteLo(CSdrLink::kReceive, 100000000));
    EXPECT_TRUE(Link().WriteLo(CSdrLink::kReceive, 161000000));
    EXPECT_TRUE(Link().WriteLo(CSdrLink::kTransmit, 6000000000LL));
    EXPECT_THAT(m_backend->Log(), ElementsAre("write ad9361-phy out altvoltage0 frequency=100000000",
                                              "write ad9361-phy out altvoltage0 frequency=161000000",
                                              "write ad9361-phy out altvoltage1 frequency=6000000000"));
}

TEST_F(SdrLinkTest, ARefusedContextIsReportedOnceAndRetriedAtMostOnceASecond)
{
    // The backend refuses every context with ECONNREFUSED until the error is cleared, which the
    // link treats as a device that cannot be found.
    m_backend->SetContextError(ECONNREFUSED);
    EXPECT_EQ(Start(), CSdrLink::kContextFailed);
    ASSERT_EQ(m_capture.Messages().size(), 1u);
    EXPECT_EQ(m_capture.Messages()[0].caption, "Delvane Veltrano");
    EXPECT_EQ(
        m_capture.Messages()[0].text,
        "The Delvane device not found!!!\nCheck teh USB connection and (or) the 'IP Address' section in "
        "the Tools->Preference of the Main Menu!");
    EXPECT_EQ(m_capture.Messages()[0].icon, kplatform::MessageIcon::Error);

    // The program retries every 200 ms; the link lets one attempt through per second.
    for (uint64_t stepMs : {200, 200, 200, 200})
    {
        // The failure happened at 5000 ms. Steps at 5200, 5400, 5600 and 5800 fall within one
        // second of it, so no context is attempted.
        AdvanceMs(stepMs);
        EXPECT_EQ(Start(), CSdrLink::kRetryLater);
    }
    // At 6000 ms a full second has passed, so a second real attempt is made. It fails, which is
    // why the log holds exactly two refusals.
    AdvanceMs(200);
    EXPECT_EQ(Start(), CSdrLink::kContextFailed);
    EXPECT_THAT(m_backend->Log(), ElementsAre("context refused", "context refused"));
    EXPECT_EQ(m_capture.Messages().size(), 1u) << "the message appears once per process";

    // The device comes back: the next permitted attempt brings the link up.
    m_backend->SetContextError(0);
    // The window runs from the last attempt at 6000 ms. At 6999 ms the start is still held back,
    // and at 7000 ms it goes through.
    AdvanceMs(999);
    EXPECT_EQ(Start(), CSdrLink::kRetryLater);
    AdvanceMs(1);
    EXPECT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_TRUE(Link().IsUsable());
}

TEST_F(SdrLinkTest, AStartThatStopsHalfWayDropsTheContextSilentlyAndIsRetried)
{
    struct Case
    {
        const char* what;
        void (*breakIt)(CInProcessIioBackend&);
    };
    const Case cases[] = {
        {"no devices",
         [](CInProcessIioBackend& b)
         {
             // Removing all three devices means the context opens but nothing on it can be
             // configured or streamed.
             for (const char* name : {"ad9361-phy", "cf-ad9361-lpc", "cf-ad9361-dds-core-lpc"})
                 b.RemoveDevice(name);
         }},
        {"no receive streaming device", [](CInProcessIioBackend& b) { b.RemoveDevice("cf-ad9361-lpc"); }},
        {"no PHY to configure", [](CInProcessIioBackend& b) { b.RemoveDevice("ad9361-phy"); }},
        {"no receive LO",
         [](CInProcessIioBackend& b) { b.RemoveChannel("ad9361-phy", "altvoltage0", true); }},
        {"no receive Q channel",
         [](CInProcessIioBackend& b) { b.RemoveChannel("cf-ad9361-lpc", "voltage1", false); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case builds its own broken backend, so the link is reset and rewired here instead
        // of relying on SetUp.
        Link().ResetForTesting();
        auto backend = std::make_shared<CInProcessIioBackend>();
        c.breakIt(*backend);
        Link().SetBackend(backend);
        Link().SetClock([this] { return m_nowMs; });

        // The context opened, so this is not a not-found failure. Start returns kIncomplete and
        // closes the context without showing a message.
        EXPECT_EQ(Start(), CSdrLink::kIncomplete);
        EXPECT_FALSE(Link().IsUsable());
        EXPECT_EQ(backend->LiveContexts(), 0) << "the half-built link is dropped";
        EXPECT_FALSE(Link().RecreateRxBuffer(4096)) << "an unusable link creates no buffer";
        EXPECT_EQ(backend->BuffersCreated(), 0);

        // After a second the next Start builds a context again. Two context lines and two
        // destroyed lines show that each attempt opens and closes exactly one.
        AdvanceMs(1000);
        EXPECT_EQ(Start(), CSdrLink::kIncomplete) << "the next start tries again";
        const auto log = backend->Log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "context"), 2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "context destroyed"), 2);
    }
    EXPECT_THAT(m_capture.Messages(), IsEmpty()) << "a device that answers is not 'not found'";
}

TEST_F(SdrLinkTest, AFailedValueWriteIsReportedOnceAndTheOtherWritesGoOn)
{
    // The two injected errors cover both kinds of write: rf_port_select is written as text and
    // rf_bandwidth as a number.
    m_backend->SetAttrError("rf_bandwidth", EINVAL);
    m_backend->SetAttrError("rf_port_select", EINVAL);
    ASSERT_EQ(Start(), CSdrLink::kStarted) << "refused values do not stop the start-up";

    std::vector<std::string> written;
    // All six attributes are still attempted after the two failures, so a failed write does not
    // cut the sequence short.
    for (const auto& w : m_backend->Writes())
        written.push_back(w.attr);
    EXPECT_THAT(written, ElementsAre("rf_port_select", "gain_control_mode", "rf_bandwidth", "hardwaregain",
                                     "sampling_frequency", "frequency"));
    ASSERT_EQ(m_capture.Messages().size(), 2u) << "text writes are not reported, value writes are";
    // Only the failed numeric write is reported, with the value it tried (61000000). After that
    // the device-not-found text is shown once.
    EXPECT_EQ(m_capture.Messages()[0].text, "wr_ch_lli: 61000000");
    EXPECT_EQ(m_capture.Messages()[0].caption, "Delvane Veltrano");
    EXPECT_EQ(m_capture.Messages()[1].text, CSdrLink::kDeviceNotFoundText);

    // Once the not-found text has been shown, further failed writes stay silent, although WriteLo
    // still returns false for its own failure.
    m_backend->SetAttrError("frequency", EINVAL);
    EXPECT_FALSE(Link().WriteLo(CSdrLink::kReceive, 161000000));
    EXPECT_TRUE(Link().Configure(m_rx, CSdrLink::kReceive));
    EXPECT_EQ(m_capture.Messages().size(), 2u) << "nothing more once the device-not-found text was shown";
}

TEST_F(SdrLinkTest, ShutdownReleasesEverythingInOrderAndForgetsTheHandles)
{
    // Both buffers are made before shutdown, so the release order of every kind of handle can be
    // checked.
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().StartTransmitter(m_tx));
    ASSERT_TRUE(Link().RecreateRxBuffer(1024));
    ASSERT_TRUE(Link().RecreateTxBuffer(64));
    m_backend->ClearLog();

    Link().Shutdown(0);
    // Buffers are destroyed first, then all four stream channels are disabled, and the context is
    // released last.
    EXPECT_THAT(m_backend->Log(),
                ElementsAre("destroy cf-ad9361-lpc", "destroy cf-ad9361-dds-core-lpc",
                            "disable cf-ad9361-lpc in voltage0", "disable cf-ad9361-lpc in voltage1",
                            "disable cf-ad9361-dds-core-lpc out voltage0",
                            "disable cf-ad9361-dds-core-lpc out voltage1", "context destroyed"));
    EXPECT_THAT(m_capture.Messages(), IsEmpty()) << "code 0 is silent";

    // Nothing is left to touch: every stream call fails cleanly instead of using a freed handle.
    EXPECT_FALSE(Link().IsUsable());
    EXPECT_FALSE(Link().IsTransmitterStarted());
    EXPECT_EQ(Link().RxBufferSamples(), 0u);
    // With no buffer left, stream calls return -ENOENT instead of reaching the backend.
    EXPECT_EQ(Link().RefillRx(), -ENOENT);
    EXPECT_EQ(Link().PushTx(), -ENOENT);
    EXPECT_EQ(Link().RxSamples().Count(), 0u);
    EXPECT_FALSE(Link().RecreateRxBuffer(1024));
    EXPECT_FALSE(Link().WriteLo(CSdrLink::kReceive, 100000000));
    m_backend->ClearLog();
    // The handles were forgotten by the first shutdown, so this call logs nothing.
    Link().Shutdown(0);
    EXPECT_THAT(m_backend->Log(), IsEmpty()) << "a second shutdown has nothing to release";

    // Moving past the retry window lets Start build a new link after a shutdown.
    AdvanceMs(1000);
    EXPECT_EQ(Start(), CSdrLink::kStarted) << "the link can be built again";
}

TEST_F(SdrLinkTest, AShutdownWithACodeIsReportedOnce)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    // A nonzero code is reported as "shutdown: <code>", followed by the not-found text.
    Link().Shutdown(3);
    EXPECT_THAT(m_capture.Texts(), ElementsAre("shutdown: 3", CSdrLink::kDeviceNotFoundText));
    AdvanceMs(1000);
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    // A second coded shutdown in the same process adds no messages, because both texts have
    // already been shown.
    Link().Shutdown(3);
    EXPECT_EQ(m_capture.Messages().size(), 2u);
}

TEST_F(SdrLinkTest, TheLastCoreToLeaveShutsTheLinkDownAndEarlierOnesLeaveItStreaming)
{
    // Two cores attach before the start, so the link stays up until both have detached.
    Link().AttachCore();
    Link().AttachCore();
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    m_backend->SetRxSamples({1, 2, 3, 4});
    ASSERT_TRUE(Link().RecreateRxBuffer(2));

    Link().DetachCore();
    EXPECT_EQ(Link().CoreCount(), 1);
    EXPECT_TRUE(Link().IsUsable());
    EXPECT_EQ(Link().RefillRx(), 8) << "the remaining core keeps streaming";
    EXPECT_EQ(m_backend->LiveContexts(), 1);

    Link().DetachCore();
    EXPECT_EQ(Link().CoreCount(), 0);
    EXPECT_FALSE(Link().IsUsable());
    EXPECT_EQ(m_backend->LiveContexts(), 0);
    EXPECT_EQ(m_backend->LiveBuffers(), 0);

    // Detaching with no cores attached keeps the count at zero.
    Link().DetachCore();
    EXPECT_EQ(Link().CoreCount(), 0) << "an extra detach does not go negative";
}

TEST_F(SdrLinkTest, ReceiveSamplesAreCopiedAsLittleEndianPairsAndContinueAcrossRefills)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    // The script holds three I/Q samples and the buffer holds two, so the second refill reads the
    // third sample and wraps back to the first.
    m_backend->SetRxSamples({1, -1, 300, -300, 2047, -2048});
    ASSERT_TRUE(Link().RecreateRxBuffer(2));
    EXPECT_EQ(Link().RxBufferSamples(), 2u);

    ASSERT_EQ(Link().RefillRx(), 8);
    const auto view = Link().RxSamples();
    EXPECT_EQ(view.Count(), 2u);
    EXPECT_EQ(view.step, 4);
    EXPECT_EQ(view.qOffset, 2);

    std::vector<uint8_t> block(12, 0xEE);
    // The caller asks for 3 samples but the buffer holds 2, so 8 bytes are written and the last 4
    // keep 0xEE. In little-endian order 300 (0x012C) becomes 2C 01 and -300 (0xFED4) becomes D4
    // FE.
    EXPECT_EQ(Link().CopyRxSamples(block.data(), 3), 2u) << "never more than the buffer holds";
    EXPECT_THAT(block, ElementsAre(0x01, 0x00, 0xFF, 0xFF, 0x2C, 0x01, 0xD4, 0xFE, 0xEE, 0xEE, 0xEE, 0xEE));

    ASSERT_EQ(Link().RefillRx(), 8);
    std::fill(block.begin(), block.end(), 0xEE);
    // The second refill starts with 2047 (0x07FF → FF 07) and -2048 (0xF800 → 00 F8). Only one
    // sample is copied because that is all the caller has room for.
    EXPECT_EQ(Link().CopyRxSamples(block.data(), 1), 1u) << "never more than the caller has room for";
    EXPECT_THAT(block, ElementsAre(0xFF, 0x07, 0x00, 0xF8, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE))
        << "the script wraps into the next refill";

    int visited = 0;
    // The visitor is called once with the whole buffer view, not once per sample. The Q of the
    // second sample is -1 because the script wrapped back to its first sample.
    Link().VisitRxSamples(
        [&](const CSdrLink::SampleView& v)
        {
            int16_t q = 0;
            std::memcpy(&q, v.first + v.step + v.qOffset, 2);
            EXPECT_EQ(q, -1);
            ++visited;
        });
    EXPECT_EQ(visited, 1);
}

TEST_F(SdrLinkTest, ReceiveFailuresAreReturnedNotHidden)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().RecreateRxBuffer(16));
    // A refill error comes back as the negated errno.
    m_backend->SetRefillError(EINVAL);
    EXPECT_EQ(Link().RefillRx(), -EINVAL);

    // The failed recreate releases the old buffer before it fails, so afterwards the link has no
    // buffer and reports zero samples.
    m_backend->SetBufferError(ENOMEM);
    EXPECT_FALSE(Link().RecreateRxBuffer(32));
    EXPECT_EQ(Link().RxBufferSamples(), 0u);
    EXPECT_EQ(Link().RefillRx(), -ENOENT) << "the old buffer is gone, not reused";
    EXPECT_EQ(m_backend->LiveBuffers(), 0);
}

// What a failed write or refill answers decides what the link does. A transceiver that is gone (its
// connection reset, a request timed out, an I/O error on its bus, the device unplugged) takes the link
// down without a word, and a new one is tried a second later; a value it refuses is reported once and
// the link streams on.
TEST_F(SdrLinkTest, ALostTransceiverTakesTheLinkDownAndARefusedValueDoesNot)
{
    struct Case
    {
        int error;
        bool lost;
    };
    // The first five errors mean the transceiver is gone. The last three are values it refused,
    // and the link keeps running after those.
    const Case cases[] = {{ECONNRESET, true}, {EPIPE, true},   {ETIMEDOUT, true}, {EIO, true},
                          {ENODEV, true},     {EINVAL, false}, {ERANGE, false},   {EBUSY, false}};
    enum class Operation
    {
        WriteLo,
        Configure,
        Refill,
        Push
    };
    for (const Case& c : cases)
    {
        for (const Operation operation :
             {Operation::WriteLo, Operation::Configure, Operation::Refill, Operation::Push})
        {
            // The trace names the errno and the operation, so a failing combination can be told
            // apart from the others.
            SCOPED_TRACE(std::string(std::strerror(c.error)) + " in operation " +
                         std::to_string(static_cast<int>(operation)));
            Link().ResetForTesting();
            // The member is replaced so that the fixture's helpers and the checks below all use
            // this case's backend.
            m_backend = std::make_shared<CInProcessIioBackend>();
            Link().SetBackend(m_backend);
            Link().SetClock([this] { return m_nowMs; });
            // A capture made for each case, so the message counts below start from zero for every
            // combination.
            CMessageCapture capture;
            ASSERT_EQ(Start(), CSdrLink::kStarted);
            ASSERT_TRUE(Link().RecreateRxBuffer(16));

            bool result = true;
            switch (operation)
            {
                case Operation::WriteLo:
                    m_backend->SetAttrError("frequency", c.error);
                    result = Link().WriteLo(CSdrLink::kReceive, 161000000);
                    break;
                case Operation::Configure:
                    m_backend->SetAttrError("hardwaregain", c.error);
                    result = Link().Configure(m_rx, CSdrLink::kReceive);
                    break;
                case Operation::Refill:
                    m_backend->SetRefillError(c.error);
                    EXPECT_EQ(Link().RefillRx(), -c.error) << "the failure is returned, not hidden";
                    result = false;
                    break;
                case Operation::Push:
                    // Push needs a started transmitter and a transmit buffer, so they are set up
                    // before the error is injected.
                    ASSERT_TRUE(Link().StartTransmitter(m_tx));
                    ASSERT_TRUE(Link().RecreateTxBuffer(16));
                    m_backend->SetPushError(c.error);
                    EXPECT_EQ(Link().PushTx(), -c.error) << "the failure is returned, not hidden";
                    result = false;
                    break;
            }
            // All injected errors are cleared before the checks, so the Start and RefillRx calls
            // below run against a healthy backend.
            m_backend->SetAttrError("frequency", 0);
            m_backend->SetAttrError("hardwaregain", 0);
            m_backend->SetRefillError(0);
            m_backend->SetPushError(0);

            EXPECT_EQ(Link().IsUsable(), !c.lost);
            if (c.lost)
            {
                EXPECT_FALSE(result);
                EXPECT_THAT(capture.Texts(), IsEmpty()) << "a lost transceiver is no refused value";
                EXPECT_EQ(m_backend->LiveContexts(), 0);
                // A lost link is paced like a refused context: an immediate start is held back,
                // and one after kRetryIntervalMs succeeds.
                EXPECT_EQ(Start(), CSdrLink::kRetryLater);
                AdvanceMs(CSdrLink::kRetryIntervalMs);
                EXPECT_EQ(Start(), CSdrLink::kStarted) << "the same one-second retry as a reset";
            }
            else
            {
                if (operation == Operation::Configure)
                {
                    EXPECT_TRUE(result) << "the other writes went on";
                }
                if (operation == Operation::WriteLo || operation == Operation::Configure)
                {
                    // A refused value write gives its value report followed by the not-found text.
                    // Refill and push failures show no message.
                    EXPECT_EQ(capture.Messages().size(), 2u) << "wr_ch_lli and the device-not-found text";
                }
                EXPECT_GT(Link().RefillRx(), 0) << "the link streams on";
            }
        }
    }
}

TEST_F(SdrLinkTest, TheTransmitterStartsOncePerLinkWithTheGeneratorsStartValues)
{
    // Before any Start there is no context, so the transmitter cannot start and stays marked as
    // not started.
    EXPECT_FALSE(Link().StartTransmitter(m_tx)) << "no context, no transmitter";
    EXPECT_FALSE(Link().IsTransmitterStarted());

    ASSERT_EQ(Start(), CSdrLink::kStarted);
    m_backend->ClearLog();
    ASSERT_TRUE(Link().StartTransmitter(m_tx));
    // The transmitter starts from fixed values: port A, 8 MHz bandwidth, -89 dB gain, 2.5 MHz rate
    // and a 6 GHz LO that is powered down. Both transmit channels are then enabled.
    EXPECT_THAT(m_backend->Log(), ElementsAre("write ad9361-phy out voltage0 rf_port_select=A",
                                              "write ad9361-phy out voltage0 rf_bandwidth=8000000",
                                              "write ad9361-phy out voltage0 hardwaregain=-89",
                                              "write ad9361-phy out voltage0 sampling_frequency=2500000",
                                              "write ad9361-phy out altvoltage1 frequency=6000000000",
                                              "write ad9361-phy out altvoltage1 powerdown=1",
                                              "enable cf-ad9361-dds-core-lpc out voltage0",
                                              "enable cf-ad9361-dds-core-lpc out voltage1"));
    m_backend->ClearLog();
    // The second call returns true without writing anything, because the transmitter is already
    // started on this link.
    EXPECT_TRUE(Link().StartTransmitter(m_tx));
    EXPECT_THAT(m_backend->Log(), IsEmpty());

    ASSERT_TRUE(Link().RecreateTxBuffer(3));
    const auto view = Link().TxSamples();
    ASSERT_EQ(view.Count(), 3u);
    for (size_t n = 0; n < 3; ++n)
    {
        // Sample n gets I = 16(n+1) and Q = -16(n+1), placed through the view's step and Q offset.
        // Three samples of 4 bytes give the 12 bytes pushed.
        const int16_t i = static_cast<int16_t>(16 * (n + 1));
        const int16_t q = static_cast<int16_t>(-16 * (n + 1));
        std::memcpy(view.first + n * view.step, &i, 2);
        std::memcpy(view.first + n * view.step + view.qOffset, &q, 2);
    }
    EXPECT_EQ(Link().PushTx(), 12);
    EXPECT_THAT(m_backend->LastPushed(), ElementsAre(16, -16, 32, -32, 48, -48));
    // The log shows the transmit buffer is created as cyclic and pushed once.
    EXPECT_THAT(m_backend->Log(),
                ElementsAre("create cf-ad9361-dds-core-lpc 3 cyclic", "push cf-ad9361-dds-core-lpc"));
}

TEST_F(SdrLinkTest, AMissingTransmitDeviceLeavesTheReceiverAlone)
{
    m_backend->RemoveDevice("cf-ad9361-dds-core-lpc");
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_FALSE(Link().StartTransmitter(m_tx));
    // The failed start is remembered, so a second call does not try the missing device again.
    EXPECT_FALSE(Link().StartTransmitter(m_tx)) << "the first result stands";
    // errno is cleared first, so ENODEV can only come from RecreateTxBuffer.
    errno = 0;
    EXPECT_FALSE(Link().RecreateTxBuffer(1024));
    EXPECT_EQ(errno, ENODEV);
    EXPECT_TRUE(Link().IsUsable());
    // The receiver keeps streaming although the transmit device is missing.
    EXPECT_TRUE(Link().RecreateRxBuffer(16));
}

TEST(SdrLinkUri, TheEnvironmentOverridesTheConfiguredUri)
{
    // The value already in the environment is saved here and put back at the end, so later tests
    // see it unchanged.
    const std::string pinned = std::getenv("KELTHAR_SDR_URI");
    EXPECT_EQ(CSdrLink::ResolveUri("ip:192.168.2.1"), pinned);

    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:2", 1);
    EXPECT_EQ(CSdrLink::ResolveUri("ip:192.168.2.1"), "ip:127.0.0.1:2");
    // Without the variable the configured URI is used. Only the text is checked: nothing connects here.
    unsetenv("KELTHAR_SDR_URI");
    EXPECT_EQ(CSdrLink::ResolveUri("ip:192.168.2.1"), "ip:192.168.2.1");
    setenv("KELTHAR_SDR_URI", pinned.c_str(), 1);
}

TEST(SdrLinkLibIio, ARefusedAddressFailsAtOnceWithOneMessageAcrossReconnects)
{
    // The real libiio backend on the pinned loopback port, where nothing listens.
    CSdrLink& link = CSdrLink::Instance();
    link.ResetForTesting();
    uint64_t nowMs = 0;
    // Only the clock is replaced. The existing comment above describes the backend used.
    link.SetClock([&nowMs] { return nowMs; });
    CMessageCapture capture;
    SDR_STREAM_CONFIG rx;
    SDR_STREAM_CONFIG tx;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        EXPECT_EQ(link.Start("ip:127.0.0.1:1", rx, tx), CSdrLink::kContextFailed);
        // Each loop step moves the clock by one full retry interval, so every Start really
        // connects and is refused, yet only one message appears across all three attempts.
        nowMs += CSdrLink::kRetryIntervalMs;
    }
    EXPECT_FALSE(link.IsUsable());
    EXPECT_THAT(capture.Texts(), ElementsAre(CSdrLink::kDeviceNotFoundText));
    link.ResetForTesting();
}
