/*
 * Tests the SDR link singleton against a fake IIO daemon on loopback, which the link reaches only
 * through the KELTHAR_SDR_URI override. The fixture resets the singleton before and after every
 * test and gives it a clock that reads m_nowMs, so retry timing moves only when a test advances
 * that field. The checks cover the PHY attribute writes in order, the buffers the daemon is asked
 * to open and the samples they carry, and refused values that are reported. They also cover a
 * missing device or a silent daemon, which drop the link without a message, and core attach and
 * detach counts that decide when the link goes down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "fakeiiod.h"
#include "frontendlink.h"
#include "kelthar_core.h"
#include "messagecapture.h"
#include "sdrlink.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace
{
// The real libiio client against the test's own daemon on loopback. The configured URI is the refused
// loopback port: only the override can lead the link to the daemon, and nothing can lead it off this
// machine.
class SdrLinkDaemonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedUri = std::getenv("KELTHAR_SDR_URI");
        // The override must be in place before the reset, so whatever the link opens next goes to
        // this test's daemon.
        setenv("KELTHAR_SDR_URI", m_daemon.Uri().c_str(), 1);
        Link().ResetForTesting();
        // The lambda captures the fixture, so adding to m_nowMs is how tests pass a retry interval
        // without sleeping.
        Link().SetClock([this] { return m_nowMs; });
    }
    void TearDown() override
    {
        // Released while the daemon still answers.
        Link().ResetForTesting();
        // Restores the saved value so later tests in the process see the environment as it was.
        setenv("KELTHAR_SDR_URI", m_savedUri.c_str(), 1);
    }

    static CSdrLink& Link() { return CSdrLink::Instance(); }
    // Port 1 on loopback is refused, so a link that ignored the override would fail instead of
    // reaching some other daemon.
    int Start() { return Link().Start("ip:127.0.0.1:1", m_rx, m_tx); }

    // Declared first so the daemon is constructed before SetUp reads its URI.
    CFakeIiod m_daemon;
    CMessageCapture m_capture;
    std::string m_savedUri;
    SDR_STREAM_CONFIG m_rx;
    SDR_STREAM_CONFIG m_tx;
    // Starts at 0; only tests advance it.
    uint64_t m_nowMs = 0;
};

using W = CFakeIiod::Write;
}  // namespace

TEST_F(SdrLinkDaemonTest, StartWritesTheReceiveSettingsToThePhyInOrder)
{
    // The phy attributes arrive in this exact order, and the receive LO goes to altvoltage0.
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_THAT(m_daemon.Writes(),
                ElementsAre(W{"ad9361-phy", "INPUT", "voltage0", "rf_port_select", "A_BALANCED"},
                            W{"ad9361-phy", "INPUT", "voltage0", "gain_control_mode", "manual"},
                            W{"ad9361-phy", "INPUT", "voltage0", "rf_bandwidth", "61000000"},
                            W{"ad9361-phy", "INPUT", "voltage0", "hardwaregain", "45"},
                            W{"ad9361-phy", "INPUT", "voltage0", "sampling_frequency", "61000000"},
                            W{"ad9361-phy", "OUTPUT", "altvoltage0", "frequency", "100000000"}));
    EXPECT_THAT(m_capture.Messages(), IsEmpty());

    // Snapshot of the connection count, to show that the second start reuses the open context.
    const int connections = m_daemon.Connections();
    EXPECT_EQ(Start(), CSdrLink::kAlreadyStarted);
    EXPECT_EQ(m_daemon.Connections(), connections) << "a second start opens nothing";
}

TEST_F(SdrLinkDaemonTest, TransmitConfigurationWritesPowerdownAndNoGainMode)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    // Drops the receive writes from Start, so only the transmitter's writes are compared.
    m_daemon.ClearRecord();
    ASSERT_TRUE(Link().StartTransmitter(m_tx));
    // The transmit side sets powerdown on altvoltage1 last and writes no gain_control_mode.
    EXPECT_THAT(m_daemon.Writes(),
                ElementsAre(W{"ad9361-phy", "OUTPUT", "voltage0", "rf_port_select", "A"},
                            W{"ad9361-phy", "OUTPUT", "voltage0", "rf_bandwidth", "8000000"},
                            W{"ad9361-phy", "OUTPUT", "voltage0", "hardwaregain", "-89"},
                            W{"ad9361-phy", "OUTPUT", "voltage0", "sampling_frequency", "2500000"},
                            W{"ad9361-phy", "OUTPUT", "altvoltage1", "frequency", "6000000000"},
                            W{"ad9361-phy", "OUTPUT", "altvoltage1", "powerdown", "1"}));
}

TEST_F(SdrLinkDaemonTest, LoStepsReachTheReceiveLoOneWriteEach)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    m_daemon.ClearRecord();
    // Steps of 61 MHz give 5878000000, 5939000000 and 6000000000; the expected list ends there, so
    // the next step, 6061000000, is past kMaxLoHz and the loop stops.
    for (int64_t loHz = 5878000000LL; loHz <= CSdrLink::kMaxLoHz; loHz += 61000000)
        EXPECT_TRUE(Link().WriteLo(CSdrLink::kReceive, loHz));
    EXPECT_THAT(m_daemon.WritesOf("ad9361-phy", "frequency"),
                ElementsAre(Pair("altvoltage0", "5878000000"), Pair("altvoltage0", "5939000000"),
                            Pair("altvoltage0", "6000000000")));
}

TEST_F(SdrLinkDaemonTest, ReceiveBuffersStreamTheDaemonsSamples)
{
    std::vector<int16_t> script;
    for (int n = 0; n < 64; ++n)
    {
        // 64 I/Q pairs, 128 int16 values: I = n*32-1000 and Q = -n*16, so each position has a
        // distinct value.
        script.push_back(static_cast<int16_t>(n * 32 - 1000));
        script.push_back(static_cast<int16_t>(-n * 16));
    }
    m_daemon.SetRxSamples(script);
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().RecreateRxBuffer(48));
    ASSERT_EQ(m_daemon.Opens().size(), 1u);
    EXPECT_EQ(m_daemon.Opens()[0].device, "cf-ad9361-lpc");
    EXPECT_EQ(m_daemon.Opens()[0].samples, 48u);
    // Mask bits 0 and 1 stand for the two receive channels.
    EXPECT_EQ(m_daemon.Opens()[0].mask, "00000003") << "both receive channels enabled";
    EXPECT_FALSE(m_daemon.Opens()[0].cyclic);

    // Two refills of 48 samples walk through the 64-sample script and wrap.
    std::vector<int16_t> received(2 * 96);
    for (int refill = 0; refill < 2; ++refill)
    {
        // The return is in bytes: 48 samples of two int16 values is 48 * 4 = 192.
        ASSERT_EQ(Link().RefillRx(), 48 * 4);
        // The second refill lands 96 int16 values, or 48 pairs, into the vector.
        ASSERT_EQ(Link().CopyRxSamples(reinterpret_cast<uint8_t*>(received.data() + refill * 96), 48), 48u);
    }
    for (size_t n = 0; n < 96; ++n)
    {
        // Index modulo 128 checks the wrap: pair 64 (the 17th of the second refill) must equal
        // script pair 0.
        EXPECT_EQ(received[2 * n], script[(2 * n) % script.size()]) << n;
        EXPECT_EQ(received[2 * n + 1], script[(2 * n + 1) % script.size()]) << n;
    }

    m_daemon.SetReadError(EIO);
    // The error is set after the good refills, so only this read fails.
    EXPECT_LT(Link().RefillRx(), 0) << "a failed read is not passed off as samples";
}

TEST_F(SdrLinkDaemonTest, ARefusedValueIsReportedOnceAndTheRestIsStillWritten)
{
    m_daemon.SetAttrError("hardwaregain", EINVAL);
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_EQ(m_daemon.Writes().size(), 6u);
    // The refused gain of 45 gives exactly two messages, and the other five writes still happen.
    EXPECT_THAT(m_capture.Texts(), ElementsAre("wr_ch_lli: 45", CSdrLink::kDeviceNotFoundText));
    EXPECT_TRUE(Link().Configure(m_rx, CSdrLink::kReceive));
    // Configuring again with the same rejected value adds no message.
    EXPECT_EQ(m_capture.Messages().size(), 2u);
}

TEST_F(SdrLinkDaemonTest, ADaemonWithoutTheReceiveDeviceIsDroppedAndRetriedQuietly)
{
    m_daemon.RemoveDevice("cf-ad9361-lpc");
    EXPECT_EQ(Start(), CSdrLink::kIncomplete);
    EXPECT_FALSE(Link().IsUsable());
    // An immediate second start is turned away until the injected clock has moved a full interval.
    EXPECT_EQ(Start(), CSdrLink::kRetryLater);
    m_nowMs += CSdrLink::kRetryIntervalMs;
    const int connections = m_daemon.Connections();
    EXPECT_EQ(Start(), CSdrLink::kIncomplete);
    // Each permitted retry opens exactly one new connection, which shows the failed context was
    // dropped.
    EXPECT_EQ(m_daemon.Connections(), connections + 1) << "a new context each permitted attempt";
    EXPECT_THAT(m_capture.Messages(), IsEmpty());
}

TEST_F(SdrLinkDaemonTest, ASecondCoreLeavingKeepsTheFirstCoresLinkStreaming)
{
    // The first core is attached before Start, so the count is 1 while the link streams.
    Link().AttachCore();
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().RecreateRxBuffer(256));
    // 256 samples at 4 bytes each.
    ASSERT_EQ(Link().RefillRx(), 1024);

    // The recording viewer's core comes and goes.
    Link().AttachCore();
    // The second core's detach leaves the count at 1, so the link must keep its buffer and
    // context.
    Link().DetachCore();

    EXPECT_TRUE(Link().IsUsable());
    for (int refill = 0; refill < 3; ++refill)
        EXPECT_EQ(Link().RefillRx(), 1024);
    EXPECT_TRUE(Link().WriteLo(CSdrLink::kReceive, 161000000));

    // The count now falls to 0, which takes the link down.
    Link().DetachCore();
    EXPECT_FALSE(Link().IsUsable());
}

TEST_F(SdrLinkDaemonTest, TheTransmitBufferIsCyclicAndPushesItsSamples)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().StartTransmitter(m_tx));
    ASSERT_TRUE(Link().RecreateTxBuffer(128));
    const auto view = Link().TxSamples();
    ASSERT_EQ(view.Count(), 128u);
    for (size_t n = 0; n < 128; ++n)
    {
        // n << 4 reaches at most 2032 for n = 127, well inside int16.
        const int16_t i = static_cast<int16_t>(n << 4);
        const int16_t q = static_cast<int16_t>(-static_cast<int>(n << 4));
        std::memcpy(view.first + n * view.step, &i, 2);
        std::memcpy(view.first + n * view.step + view.qOffset, &q, 2);
    }
    // 128 samples at 4 bytes each.
    EXPECT_EQ(Link().PushTx(), 512);

    const auto opens = m_daemon.Opens();
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(opens.back().device, "cf-ad9361-dds-core-lpc");
    EXPECT_TRUE(opens.back().cyclic);
    const auto written = m_daemon.LastWritten();
    ASSERT_EQ(written.size(), 256u);
    EXPECT_EQ(written[0], 0);
    EXPECT_EQ(written[2], 16);
    EXPECT_EQ(written[3], -16);
    EXPECT_EQ(written[254], 127 << 4);
    EXPECT_EQ(written[255], -(127 << 4));
}

TEST_F(SdrLinkDaemonTest, DestroyingASecondCoreLeavesTheFirstCoresLinkUp)
{
    // Puts the front-end link in operational status before any core connects.
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
    auto live = std::make_unique<CKelthar>();
    ASSERT_TRUE(live->Connect("live", 0, 0));
    ASSERT_TRUE(Link().IsUsable());
    const int connections = m_daemon.Connections();

    // The recording viewer makes a private core for one load and deletes it.
    {
        CKelthar viewer;
        EXPECT_TRUE(viewer.Connect("viewer", 0, 0)) << "it shares the running link";
    }
    // Destroying the viewer core releases its attachment, leaving the live core as the only one.
    EXPECT_EQ(Link().CoreCount(), 1);
    EXPECT_TRUE(Link().IsUsable());
    ASSERT_TRUE(Link().RecreateRxBuffer(1024));
    EXPECT_EQ(Link().RefillRx(), 4096);
    // The viewer's Connect opened no connection; the one new connection is the receive buffer's.
    EXPECT_EQ(m_daemon.Connections(), connections + 1) << "only the buffer's own connection is new";
    EXPECT_EQ(live->GetState(), 3);

    live.reset();
    // Destroying the last core detaches it, and the link goes down with it.
    EXPECT_FALSE(Link().IsUsable()) << "the last core takes the link down";
}

// A transceiver that stops answering without resetting its connection (hung, or powered off behind a
// switch) is noticed when a write times out: the link goes down quietly and the next start, a second
// later, reaches the daemon again. The daemon resets a connection left unanswered past its bound, so
// a client that never times out fails here instead of hanging.
TEST_F(SdrLinkDaemonTest, ADaemonThatStopsAnsweringIsNoticedAndRetriedASecondLater)
{
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    ASSERT_TRUE(Link().WriteLo(CSdrLink::kReceive, 161000000));

    m_daemon.SetSilent(true);
    const auto before = std::chrono::steady_clock::now();
    // The write fails while the daemon is silent, so the link has to detect the loss by its own
    // timeout.
    EXPECT_FALSE(Link().WriteLo(CSdrLink::kReceive, 222000000));
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before)
            .count();
    EXPECT_LT(waitedMs, CFakeIiod::kSilenceBoundMs) << "the client's own timeout, not the daemon's reset";
    EXPECT_FALSE(Link().IsUsable()) << "a transceiver that does not answer is lost";
    EXPECT_THAT(m_capture.Messages(), IsEmpty()) << "a lost transceiver is no refused value";

    m_daemon.SetSilent(false);
    // Even with the daemon answering again, the retry waits for the injected clock.
    EXPECT_EQ(Start(), CSdrLink::kRetryLater);
    m_nowMs += CSdrLink::kRetryIntervalMs;
    const int connections = m_daemon.Connections();
    ASSERT_EQ(Start(), CSdrLink::kStarted);
    EXPECT_GT(m_daemon.Connections(), connections);
    // Clears the writes from the restart, so only the new LO write is compared.
    m_daemon.ClearRecord();
    EXPECT_TRUE(Link().WriteLo(CSdrLink::kReceive, 222000000));
    EXPECT_THAT(m_daemon.WritesOf("ad9361-phy", "frequency"), ElementsAre(Pair("altvoltage0", "222000000")));
}
