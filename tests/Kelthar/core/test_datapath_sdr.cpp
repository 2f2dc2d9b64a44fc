#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fakeiiod.h"
#include "frontendlink.h"
#include "icalcfft.h"
#include "iddcwavwriter.h"
#include "inprocessiiobackend.h"
#include "isignalrecorder.h"
#include "kelthar_core.h"
#include "messagecapture.h"
#include "recordingfrontend.h"
#include "sdrlink.h"
#include "sweptchannel.h"
#include "tempdir.h"
#include "textcodec.h"

// ReadData against an SDR: the real libiio client talking to the test's own daemon on loopback (the
// configured address is the refused loopback port, and only the override leads to the daemon), and the
// in-process transceiver where the test needs to script many steps. The front-end unit is replaced by
// a recording of the commands the core gives it, with the process-wide status set to operational.

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
int Int16At(const std::vector<uint8_t>& block, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(block[at] | (block[at + 1] << 8)));
}

int Int24At(const std::vector<uint8_t>& block, size_t at)
{
    const uint32_t bits = block[at] | (block[at + 1] << 8) | (static_cast<uint32_t>(block[at + 2]) << 16);
    return static_cast<int>(bits ^ 0x800000u) - 0x800000;
}

// The radio input swept by the synthesizer, two captures from startMHz.
void SetUpSweptChannel(CKelthar& core, double startMHz)
{
    SetUpSweptChannel(core.ControlBits(), startMHz, startMHz + 122);
}

class DataPathDaemonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedUri = std::getenv("KELTHAR_SDR_URI");
        setenv("KELTHAR_SDR_URI", m_daemon.Uri().c_str(), 1);
        CSdrLink::Instance().ResetForTesting();
        CSdrLink::Instance().SetClock([this] { return m_nowMs; });
        CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
        m_core = MakeCore();
    }
    void TearDown() override
    {
        // The cores leave while the daemon still answers.
        m_core.reset();
        CSdrLink::Instance().ResetForTesting();
        setenv("KELTHAR_SDR_URI", m_savedUri.c_str(), 1);
    }

    std::unique_ptr<CKelthar> MakeCore()
    {
        auto core = std::make_unique<CKelthar>();
        core->SetFrontEndCommands(std::make_unique<CRecordingFrontEnd>(
            [this](const std::string& line)
            {
                TakeWrites();
                m_timeline.push_back(line);
            }));
        return core;
    }

    // Daemon writes as "<channel> <attr>=<value>", merged in order with the front-end commands.
    void TakeWrites()
    {
        const std::vector<CFakeIiod::Write> writes = m_daemon.Writes();
        for (; m_writesTaken < writes.size(); ++m_writesTaken)
        {
            const CFakeIiod::Write& w = writes[m_writesTaken];
            m_timeline.push_back(w.channel + " " + w.attr + "=" + w.value);
        }
    }
    std::vector<std::string> Timeline()
    {
        TakeWrites();
        return m_timeline;
    }
    void ClearRecord()
    {
        m_daemon.ClearRecord();
        m_writesTaken = 0;
        m_timeline.clear();
    }
    std::vector<size_t> OpenedSizes() const
    {
        std::vector<size_t> sizes;
        for (const auto& open : m_daemon.Opens())
            sizes.push_back(open.samples);
        return sizes;
    }

    CFakeIiod m_daemon;
    std::string m_savedUri;
    uint64_t m_nowMs = 1000;
    size_t m_writesTaken = 0;
    std::vector<std::string> m_timeline;
    std::unique_ptr<CKelthar> m_core;
};

// The receive settings as Configure writes them, in order.
std::vector<std::string> ReceiveSettings(int64_t bandwidthHz, int gainDb, int64_t rateHz, int64_t loHz)
{
    return {"voltage0 rf_port_select=A_BALANCED",
            "voltage0 gain_control_mode=manual",
            "voltage0 rf_bandwidth=" + std::to_string(bandwidthHz),
            "voltage0 hardwaregain=" + std::to_string(gainDb),
            "voltage0 sampling_frequency=" + std::to_string(rateHz),
            "altvoltage0 frequency=" + std::to_string(loHz)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST_F(DataPathDaemonTest, OneReadSetsTheFrontEndAndTunesEachLoStepThenTheDdc)
{
    SetUpSweptChannel(*m_core, 100);
    CSkyControl& sky = m_core->ControlBits().Sky();
    sky.SetFilter(2);  // 50 MHz analogue bandwidth
    sky.SetAmpl(22);   // 63 dB asked, 62 dB the most the transceiver takes
    sky.SetAttenuator(10);
    std::vector<int16_t> script;
    for (int n = 0; n < 1000; ++n)
    {
        script.push_back(static_cast<int16_t>(n - 500));
        script.push_back(static_cast<int16_t>(3 * n));
    }
    m_daemon.SetRxSamples(script);

    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    EXPECT_EQ(m_core->GetState(), 3);
    ClearRecord();

    std::vector<uint8_t> block;
    int bytes = 0;
    ASSERT_TRUE(m_core->ReadData(block, 0, &bytes));

    // The scan starts at the first capture's centre, 100 + 30.5 MHz rounded, and steps 61 MHz.
    const int64_t ddcLoHz = static_cast<int64_t>(m_core->ControlBits().Adf().GetDdcFreq() * 1e6);
    EXPECT_THAT(Timeline(),
                ElementsAreArray(
                    std::vector<std::string>{"sw(1)"} + ReceiveSettings(50000000, 62, 61000000, 131000000) +
                    std::vector<std::string>{"Set(5,5,0,10,8)", "altvoltage0 frequency=131000000",
                                             "Set(4,5,0,10,8)", "altvoltage0 frequency=192000000"} +
                    ReceiveSettings(30500000, 62, 61000000, ddcLoHz)))
        << "the DDC's analogue bandwidth is half its rate";
    EXPECT_THAT(OpenedSizes(), ElementsAre(16384u, 16384u, 4096u));
    EXPECT_EQ(bytes, 4 * (2 * 16384 + 4096));

    // The sweep holds the samples as served, step after step; the DDC part the next 4096 at decimation 1.
    ASSERT_EQ(block.size(), 131072u + 24576u);
    for (size_t k = 0; k < 32768; k += 1111)
    {
        EXPECT_EQ(Int16At(block, 4 * k), static_cast<int>(k % 1000) - 500) << k;
        EXPECT_EQ(Int16At(block, 4 * k + 2), static_cast<int16_t>(3 * (k % 1000))) << k;
    }
    for (size_t k = 0; k < 4096; k += 333)
        EXPECT_EQ(Int24At(block, 131072 + 6 * k), static_cast<int>((32768 + k) % 1000) - 500) << k;
    EXPECT_EQ(m_core->GetSweepCounter(), 2u);
}

TEST_F(DataPathDaemonTest, LoStepsClimbBy61MHzAndStopAt6GHzWithTheRestOfTheSweepSilent)
{
    const struct
    {
        double startMHz;
        int groupBlocks;
        std::vector<std::string> lo;
        size_t stepSamples;
    } kCases[] = {
        {100, 2, {"131000000", "192000000", "253000000", "314000000"}, 8192},
        // The first capture above 6000 - 61 MHz: its next step would pass 6 GHz.
        {5950, 1, {"5981000000"}, 16384},
        {5800, 3, {"5831000000", "5892000000", "5953000000"}, 4096},
    };
    m_daemon.SetRxSamples({1234, -4321});
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.startMHz);
        m_core = MakeCore();
        SetUpSweptChannel(*m_core, c.startMHz);
        m_core->ControlBits().Adf().SetGroupBlocks(c.groupBlocks);
        m_core->SetFlags(true, CKelthar::kFlagDdcOff);
        ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
        ClearRecord();

        std::vector<uint8_t> block(200000, 0x77);
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        std::vector<std::string> lo;
        for (const auto& write : m_daemon.WritesOf("ad9361-phy", "frequency"))
            lo.push_back(write.second);
        lo.erase(lo.begin());  // the receive settings tune the first capture before the sweep
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(OpenedSizes(), std::vector<size_t>(c.lo.size(), c.stepSamples));

        ASSERT_EQ(block.size(), 131072u + 24576u);
        const size_t filled = 4 * c.stepSamples * c.lo.size();
        EXPECT_EQ(Int16At(block, filled - 4), 1234);
        EXPECT_EQ(Int16At(block, filled - 2), -4321);
        EXPECT_THAT(std::vector<uint8_t>(block.begin() + static_cast<long>(filled), block.begin() + 131072),
                    Each(0))
            << "no step, no samples, and nothing of the previous block";
        EXPECT_EQ(m_core->ReceiveConfig().loHz, 0) << "DDC off";
    }
}

TEST_F(DataPathDaemonTest, DdcAveragesEachRunOfTheDecimation)
{
    SetUpSweptChannel(*m_core, 100);
    CControlBits& bits = m_core->ControlBits();
    bits.SetBandwidthIndex(6);  // "950 KHz": decimation 65
    ASSERT_EQ(bits.GetBandwidthIndex(), 6);
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    // Run one: I 0..64 and Q -2I (averages 32 and -64); run two: 12-bit full scale.
    std::vector<int16_t> script;
    for (int n = 0; n < 65; ++n)
    {
        script.push_back(static_cast<int16_t>(n));
        script.push_back(static_cast<int16_t>(-2 * n));
    }
    for (int n = 0; n < 65; ++n)
    {
        script.push_back(2047);
        script.push_back(-2048);
    }
    m_daemon.SetRxSamples(script);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    ClearRecord();

    std::vector<uint8_t> block;
    int bytes = 0;
    ASSERT_TRUE(m_core->ReadData(block, 0, &bytes));
    EXPECT_THAT(OpenedSizes(), ElementsAre(4096u * 65u)) << "the sweep is off";
    EXPECT_EQ(bytes, 4 * 4096 * 65);
    for (size_t k = 0; k < 4096; ++k)
    {
        const bool first = k % 2 == 0;
        ASSERT_EQ(Int24At(block, 131072 + 6 * k), first ? 32 : 2047) << k;
        ASSERT_EQ(Int24At(block, 131072 + 6 * k + 3), first ? -64 : -2048) << k;
    }

    // The same size next time: the buffer stays.
    ASSERT_TRUE(m_core->ReadData(block, 0, &bytes));
    EXPECT_EQ(m_daemon.Opens().size(), 1u);
    EXPECT_EQ(m_core->GetDdcBufferRecreations(), 1u);
}

TEST_F(DataPathDaemonTest, AFailedReadOrAFailedFrontEndReturnsFalse)
{
    SetUpSweptChannel(*m_core, 100);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));

    // A refused read leaves the link up; an I/O error says the transceiver is gone, and the loop's
    // reconnect builds a new link a second later.
    for (const int error : {EINVAL, EIO})
    {
        SCOPED_TRACE(error);
        m_daemon.SetReadError(error);
        EXPECT_FALSE(m_core->ReadData(block, 0, nullptr)) << "no samples are not old samples";
        m_daemon.SetReadError(0);
        EXPECT_EQ(CSdrLink::Instance().IsUsable(), error != EIO);
        if (error == EIO)
        {
            EXPECT_FALSE(m_core->ReadData(block, 0, nullptr)) << "no data from a lost link";
            m_nowMs += CSdrLink::kRetryIntervalMs;
            ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
        }
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    }

    ClearRecord();
    CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kNotFound);
    EXPECT_FALSE(m_core->ReadData(block, 0, nullptr));
    EXPECT_TRUE(m_daemon.Commands().empty()) << "the SDR is not touched";
}

TEST_F(DataPathDaemonTest, ADaemonRestartTakesTheLinkDownAndTheNextConnectTunesTheNewOne)
{
    // The library, not the test, keeps a reset connection from ending the process.
    std::signal(SIGPIPE, SIG_DFL);
    SetUpSweptChannel(*m_core, 100);
    m_core->SetFlags(true, CKelthar::kFlagDdcOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    const int connectionsBefore = m_daemon.Connections();

    m_daemon.DropConnections();
    ClearRecord();
    EXPECT_FALSE(m_core->ReadData(block, 0, nullptr)) << "the settings did not reach the device";
    EXPECT_FALSE(CSdrLink::Instance().IsUsable());
    // The program reconnects at once, but the link tries a new context at most once a second.
    EXPECT_FALSE(m_core->Connect("Board", 2, 65536));
    EXPECT_FALSE(m_core->ReadData(block, 0, nullptr)) << "no data while the link is down";
    EXPECT_EQ(m_daemon.Connections(), connectionsBefore);

    m_nowMs += CSdrLink::kRetryIntervalMs;
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    EXPECT_GT(m_daemon.Connections(), connectionsBefore);
    ClearRecord();
    m_core->ControlBits().Adf().SetScanRange(400, 522);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    std::vector<std::string> lo;
    for (const auto& write : m_daemon.WritesOf("ad9361-phy", "frequency"))
        lo.push_back(write.second);
    EXPECT_THAT(lo, ElementsAre("431000000", "431000000", "492000000")) << "the sweep retunes";
}

TEST_F(DataPathDaemonTest, ASecondCoreComesAndGoesWhileTheFirstKeepsStreaming)
{
    SetUpSweptChannel(*m_core, 100);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));

    {
        std::unique_ptr<CKelthar> viewer = MakeCore();
        EXPECT_EQ(CSdrLink::Instance().CoreCount(), 2);
    }
    EXPECT_EQ(CSdrLink::Instance().CoreCount(), 1);
    ASSERT_TRUE(CSdrLink::Instance().IsUsable());

    ClearRecord();
    m_daemon.SetRxSamples({77, -77});
    int bytes = 0;
    ASSERT_TRUE(m_core->ReadData(block, 0, &bytes));
    EXPECT_EQ(bytes, 4 * (2 * 16384 + 4096));
    EXPECT_EQ(Int16At(block, 0), 77);
    EXPECT_EQ(Int24At(block, 131072 + 3), -77);
    EXPECT_EQ(OpenedSizes().size(), 3u);
}

namespace
{
// The in-process transceiver, for sweeps whose many steps the daemon would only slow down.
class DataPathInProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CSdrLink::Instance().ResetForTesting();
        CSdrLink::Instance().SetBackend(m_backend);
        CFrontEndLink::Instance().SetStatusForTesting(CFrontEndLink::kOperational);
        m_core = std::make_unique<CKelthar>();
        auto frontEnd = std::make_unique<CRecordingFrontEnd>();
        m_frontEnd = frontEnd.get();
        m_core->SetFrontEndCommands(std::move(frontEnd));
        SetUpSweptChannel(*m_core, 100);
    }
    void TearDown() override
    {
        m_core.reset();
        CSdrLink::Instance().ResetForTesting();
    }

    std::vector<std::string> LoWrites() const
    {
        std::vector<std::string> lo;
        for (const auto& w : m_backend->Writes())
        {
            if (w.attr == "frequency")
                lo.push_back(w.value);
        }
        return lo;
    }

    std::shared_ptr<CInProcessIioBackend> m_backend = std::make_shared<CInProcessIioBackend>();
    std::unique_ptr<CKelthar> m_core;
    CRecordingFrontEnd* m_frontEnd = nullptr;
};
}  // namespace

TEST_F(DataPathInProcessTest, KnownRangesSweepEachRangeFromItsFirstCentreWithItsSwitch)
{
    CControlBits& bits = m_core->ControlBits();
    bits.AddKnownRange("A", 100, 200, 2);    // two captures, centres 130.5 and 191.5 MHz, input 2
    bits.AddKnownRange("B", 3000, 3050, 0);  // one capture, the input left as it is
    bits.Sky().SetAmplSwitch(1);
    m_core->SetFlags(true, CKelthar::kFlagDdcOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    m_backend->ClearLog();
    m_frontEnd->Clear();

    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    // Three captures share the sweep as four steps of 8192 samples; the last quarter stays silent.
    EXPECT_THAT(m_frontEnd->Commands(),
                ElementsAre("sw(-1)", "Set(5,4,1,0,9)", "Set(4,4,1,0,9)", "Set(0,4,-1,0,9)"));
    EXPECT_THAT(LoWrites(), ElementsAre("131000000", "130500000", "191500000", "3030500000"));
    // One receive buffer per capture (the transmit buffer of Connect was made before the log was cleared).
    const auto log = m_backend->Log();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](const std::string& line) { return line.rfind("create cf-ad9361-lpc ", 0) == 0; }),
        3);
    EXPECT_EQ(m_core->GetRangeBufferRecreations(), 3u);
}

TEST_F(DataPathInProcessTest, StoredRangesTheChannelCannotSweepAreRefusedAndTheReadEndsInOneBlock)
{
    // Rows as a damaged settings file may hold them, each checked, between two good ones.
    CControlBits& bits = m_core->ControlBits();
    bits.AddKnownRange("A", 100, 200, 0);
    const std::pair<double, double> kBad[] = {{-1e12, 100}, {std::nan(""), 100}, {300, 250},
                                              {5990, 6100}, {1e30, 2e30},        {400, 400}};
    for (const auto& row : kBad)
        bits.AddKnownRange("bad", row.first, row.second, 1);
    bits.AddKnownRange("B", 3000, 3050, 0);
    ASSERT_EQ(bits.GetKnownRangeCount(), 2) << "every bad row is refused";

    m_core->SetFlags(true, CKelthar::kFlagDdcOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    m_backend->ClearLog();
    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    // The good ranges' three captures and nothing else: the read is one block's worth of LO steps.
    EXPECT_THAT(LoWrites(), ElementsAre("131000000", "130500000", "191500000", "3030500000"));
    EXPECT_EQ(m_core->GetRangeBufferRecreations(), 3u);
}

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// The last value written to an attribute of the receive path, and the size of the last receive buffer.
std::string LastWrite(const CInProcessIioBackend& backend, const std::string& attr)
{
    std::string value;
    for (const auto& w : backend.Writes())
    {
        if (w.device == "ad9361-phy" && !w.output && w.attr == attr)
            value = w.value;
    }
    return value;
}

size_t LastReceiveBufferSamples(const CInProcessIioBackend& backend)
{
    const std::string prefix = "create cf-ad9361-lpc ";
    size_t samples = 0;
    for (const auto& line : backend.Log())
    {
        if (line.rfind(prefix, 0) == 0)
            samples = std::stoul(line.substr(prefix.size()));
    }
    return samples;
}
}  // namespace

TEST_F(DataPathInProcessTest, ATonesDdcFrequencyIsWhereTheReportedRatePutsItOnEveryBand)
{
    // The sky holds one tone above the DDC's tune, at 50 kHz where the band holds it, else at 0.3 of the
    // band. The transceiver samples it at the rate the core asks for; the DDC spectrum is read with the
    // rate the control state reports, as the DDC axis, the sound and the WAV header read it.
    CControlBits& bits = m_core->ControlBits();
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    void* out = nullptr;
    ASSERT_TRUE(m_core->GetInterface(6, &out));
    std::unique_ptr<ICalcFft> ddc(static_cast<ICalcFft*>(out));
    ddc->Init(1);
    ddc->SetAveraging(0);
    ddc->SetWindow(6);

    std::vector<uint8_t> block;
    std::vector<std::vector<double>> i;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> audio;
    for (int band = 0; band < 13; ++band)
    {
        bits.SetBandwidthIndex(band);
        ASSERT_EQ(bits.GetBandwidthIndex(), band);
        const double reportedHz = bits.GetSampleRate(-1);
        SCOPED_TRACE(reportedHz);
        // A first read sets the transceiver up for the band; the tone then fills its buffer with a whole
        // number of cycles.
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        const double sdrRateHz = std::stod(LastWrite(*m_backend, "sampling_frequency"));
        const size_t bufferSamples = LastReceiveBufferSamples(*m_backend);
        ASSERT_GT(bufferSamples, 0u);
        const double cycles = std::round(std::min(50e3, 0.3 * reportedHz) * bufferSamples / sdrRateHz);
        const double toneHz = cycles * sdrRateHz / bufferSamples;
        std::vector<int16_t> sky;
        for (size_t n = 0; n < bufferSamples; ++n)
        {
            const double phase = kTwoPi * cycles * static_cast<double>(n) / bufferSamples;
            sky.push_back(static_cast<int16_t>(std::lround(1000.0 * std::cos(phase))));
            sky.push_back(static_cast<int16_t>(std::lround(1000.0 * std::sin(phase))));
        }
        m_backend->SetRxSamples(sky);

        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        ASSERT_TRUE(m_core->ProcessDemod(block, i, q, audio));
        ddc->Calculate(i[0], q[0]);
        const std::vector<double>& spectrum = ddc->GetResult();
        ASSERT_EQ(spectrum.size(), 4096u);
        const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
        const double binHz = reportedHz / 4096;
        EXPECT_NEAR(static_cast<double>(peak - 2048) * binHz, toneHz, binHz)
            << "decimation " << sdrRateHz / reportedHz;
    }
}

TEST_F(DataPathInProcessTest, WithTheSweepOffThereIsNoRangeData)
{
    std::vector<int16_t> script(2 * 4096, 300);
    m_backend->SetRxSamples(script);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    std::vector<double> out1;
    std::vector<double> out2;
    std::vector<std::vector<double>> i;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> audio;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    ASSERT_TRUE(m_core->ProcessBlock(block, out1, out2));
    EXPECT_EQ(out1[0], 300.0);

    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    for (int read = 0; read < 2; ++read)
    {
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        EXPECT_FALSE(m_core->ProcessBlock(block, out1, out2)) << "the last sweep is not served again";
        EXPECT_TRUE(out1.empty() && out2.empty());
        EXPECT_TRUE(m_core->ProcessDemod(block, i, q, audio)) << "the DDC goes on";
    }
    m_core->SetFlags(false, CKelthar::kFlagSweepOff);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    EXPECT_TRUE(m_core->ProcessBlock(block, out1, out2));
}

// A read with the sweep off leaves the block's sweep part silent, so a recording made meanwhile holds
// no sweep; played back, such a block gives no range data whether the sweep is on or off by then, and
// its DDC part still plays.
TEST_F(DataPathInProcessTest, ARecordingMadeWithTheSweepOffPlaysNoRangeData)
{
    std::vector<int16_t> script(2 * 4096, 300);
    m_backend->SetRxSamples(script);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    std::vector<double> out1;
    std::vector<double> out2;
    std::vector<std::vector<double>> i;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> audio;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    ASSERT_TRUE(m_core->ProcessBlock(block, out1, out2)) << "the block now holds a sweep";

    CTempDir dir;
    const std::wstring path = kplatform::Utf8ToWide(dir.File("sweepoff.rec"));
    void* out = nullptr;
    ASSERT_TRUE(m_core->GetInterface(12, &out));
    auto* recorder = static_cast<ISignalRecorder*>(out);
    ASSERT_TRUE(recorder->StartRecording(path, 0, 100.0, 200.0, false));
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    const size_t sweepBytes = m_core->SweepPartBytes();
    ASSERT_GT(sweepBytes, 0u);
    for (int read = 0; read < 2; ++read)
    {
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        ASSERT_GE(block.size(), sweepBytes);
        EXPECT_TRUE(std::all_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(sweepBytes),
                                [](uint8_t b) { return b == 0; }))
            << "no earlier sweep is left in the block";
    }
    recorder->StopRecording(1000);

    for (const bool sweepOn : {false, true})
    {
        SCOPED_TRACE(sweepOn ? "sweep on at playback" : "sweep off at playback");
        m_core->SetFlags(!sweepOn, CKelthar::kFlagSweepOff);
        ASSERT_TRUE(recorder->OpenRecording(path, 0, false));
        for (int read = 0; read < 2; ++read)
        {
            ASSERT_TRUE(m_core->ReadData(block, 1000000, nullptr));
            EXPECT_FALSE(m_core->ProcessBlock(block, out1, out2));
            EXPECT_TRUE(out1.empty() && out2.empty());
            EXPECT_TRUE(m_core->ProcessDemod(block, i, q, audio)) << "the DDC part plays";
        }
        recorder->StopPlayback();
        recorder->SetIdle();
    }
    // A live read with the sweep on has range data again.
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    EXPECT_TRUE(m_core->ProcessBlock(block, out1, out2));
}

TEST_F(DataPathInProcessTest, ADdcWavEndsAtABandwidthChangeWithOneRateAndItsSizes)
{
    CTempDir dir;
    const std::string path = dir.File("ddc.wav");
    CControlBits& bits = m_core->ControlBits();
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    void* out = nullptr;
    ASSERT_TRUE(m_core->GetInterface(21, &out));
    auto* writer = static_cast<IDdcWavWriter*>(out);
    bits.SetBandwidthIndex(6);  // "950 KHz"
    const int rate = static_cast<int>(bits.GetSampleRate(-1));
    ASSERT_TRUE(writer->Start(kplatform::Utf8ToWide(path), rate, false, false));

    std::vector<uint8_t> block;
    std::vector<std::vector<double>> i;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> audio;
    for (int n = 0; n < 2; ++n)
    {
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        ASSERT_TRUE(m_core->ProcessDemod(block, i, q, audio));
    }
    EXPECT_TRUE(writer->IsWriting());
    bits.SetBandwidthIndex(9);  // "120 KHz"
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    ASSERT_TRUE(m_core->ProcessDemod(block, i, q, audio));
    EXPECT_FALSE(writer->IsWriting()) << "the file ends at the new rate";

    // The header names the rate of every sample in it, and the sizes count the two blocks written.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    const auto u32 = [&bytes](size_t at)
    {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(u32(24), static_cast<uint32_t>(rate));
    EXPECT_EQ(u32(40), 2u * 4096 * 6);
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.size(), 44u + 2 * 4096 * 6);
}

TEST_F(DataPathInProcessTest, TheDdcTunesNoHigherThanTheTransceiverAndShowsWhereItIs)
{
    CControlBits& bits = m_core->ControlBits();
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    const struct
    {
        double askedMHz;
        int64_t loHz;
    } kCases[] = {{5990.0, 5990000000}, {6000.0, 6000000000}, {6025.0, 6000000000}, {6029.0, 6000000000}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.askedMHz);
        bits.SetTuneFreqAndBandwidth(c.askedMHz * 1e6, 9);  // "120 KHz"
        m_backend->ClearLog();
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
        const std::vector<std::string> lo = LoWrites();
        ASSERT_FALSE(lo.empty());
        EXPECT_EQ(lo.back(), std::to_string(c.loHz));
        EXPECT_EQ(bits.GetTuneFreq(), static_cast<double>(c.loHz))
            << "the pane's frequency is the one in force";
    }
}

TEST_F(DataPathInProcessTest, AKnownRangeCutShortAt6GHzKeepsTheNextRangeInItsPlace)
{
    // 5950-6030 MHz takes two captures, of which the second would pass 6 GHz; 100-161 MHz takes one.
    // Three captures make four steps of 8192 samples: the top range in steps 0 and 1, the other in 2.
    CControlBits& bits = m_core->ControlBits();
    bits.AddKnownRange("top", 5950, 6030, 0);
    bits.AddKnownRange("low", 100, 161, 0);
    m_backend->SetRxSamples(std::vector<int16_t>(2 * 1000, 500));
    m_core->SetFlags(true, CKelthar::kFlagDdcOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    m_backend->ClearLog();
    std::vector<uint8_t> block(131072 + 24576, 0xEE);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    EXPECT_THAT(LoWrites(), ElementsAre("131000000", "5980500000", "130500000"));

    constexpr size_t kStepBytes = 4 * 8192;
    const auto stepHolds = [&block](size_t step, uint8_t low, uint8_t high)
    {
        for (size_t at = step * kStepBytes; at < (step + 1) * kStepBytes; at += 2)
        {
            if (block[at] != low || block[at + 1] != high)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(stepHolds(0, 0xF4, 0x01)) << "the top range's capture (500 = 0x01F4)";
    EXPECT_TRUE(stepHolds(1, 0, 0)) << "the step beyond 6 GHz stays silent";
    EXPECT_TRUE(stepHolds(2, 0xF4, 0x01)) << "100-161 MHz in its own place";
    EXPECT_TRUE(stepHolds(3, 0, 0));
}

TEST_F(DataPathInProcessTest, AKnownRangeWhoseFirstCaptureLiesAbove6GHzStaysSilent)
{
    // 6005-6030 MHz takes one capture centred at 6035.5 MHz, which the transceiver cannot tune: held at
    // 6 GHz it would bring 5969.5-6030.5 MHz under the range's name. 100-161 MHz takes one capture. Two
    // captures make two steps of 16384 samples.
    CControlBits& bits = m_core->ControlBits();
    bits.AddKnownRange("above", 6005, 6030, 0);
    bits.AddKnownRange("low", 100, 161, 0);
    m_backend->SetRxSamples(std::vector<int16_t>(2 * 1000, 500));
    m_core->SetFlags(true, CKelthar::kFlagDdcOff);
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    m_backend->ClearLog();
    m_frontEnd->Clear();
    std::vector<uint8_t> block(131072 + 24576, 0xEE);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    EXPECT_THAT(LoWrites(), ElementsAre("131000000", "130500000")) << "nothing is captured at 6 GHz";
    EXPECT_EQ(m_core->GetRangeBufferRecreations(), 1u);

    constexpr size_t kStepBytes = 4 * 16384;
    EXPECT_THAT(std::vector<uint8_t>(block.begin(), block.begin() + kStepBytes), Each(0))
        << "the range above the transceiver's top shows no data";
    std::vector<uint8_t> low(kStepBytes);
    for (size_t at = 0; at < kStepBytes; at += 2)
    {
        low[at] = 0xF4;
        low[at + 1] = 0x01;
    }
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + kStepBytes, block.begin() + 2 * kStepBytes), low)
        << "100-161 MHz in its own place (500 = 0x01F4)";
}

TEST_F(DataPathInProcessTest, TheMicrowaveSynthesizerStepsThroughItsBandAndDropsUnknownSelections)
{
    CControlBits& bits = m_core->ControlBits();
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;

    // The operator's one-off selection is loaded once, and only when the synthesizer has it.
    bits.Sky().SetLMX(85);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    bits.Sky().SetLMX(87);
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    EXPECT_EQ(bits.Sky().GetLMX(), 0);

    // A sweep over four positions of the 11 GHz band (count 2), then of the 7 GHz band (count 1).
    bits.SetLMX2595_Struct(2, 4);
    for (int n = 0; n < 5; ++n)
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    bits.SetLMX2595_Struct(1, 30);
    for (int n = 0; n < 27; ++n)
        ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));

    std::vector<std::string> loads;
    for (const auto& command : m_frontEnd->Commands())
    {
        if (command.rfind("LMX", 0) == 0)
            loads.push_back(command);
    }
    std::vector<std::string> expected = {"LMX(85)",  "LMX(115)", "LMX(120)",
                                         "LMX(125)", "LMX(110)", "LMX(115)"};
    for (int n = 1; n <= 27; ++n)
        expected.push_back("LMX(" + std::to_string(std::min(70 + 5 * n, 200)) + ")");
    EXPECT_EQ(loads, expected);
}

TEST_F(DataPathInProcessTest, AShortDdcRefillLeavesTheRestOfTheDdcPartSilent)
{
    m_core->SetFlags(true, CKelthar::kFlagSweepOff);
    m_backend->SetRxSamples({300, -300});
    ASSERT_TRUE(m_core->Connect("Board", 2, 65536));
    std::vector<uint8_t> block;
    ASSERT_TRUE(m_core->ReadData(block, 0, nullptr));
    ASSERT_EQ(block.size(), 131072u + 24576u);
    ASSERT_EQ(Int24At(block, block.size() - 6), 300) << "a full refill fills the DDC part";

    // The device delivers half the buffer: 2048 of the 4096 samples at decimation 1.
    m_backend->SetShortRefill(2048);
    m_backend->SetRxSamples({-7, 7});
    int bytes = 0;
    ASSERT_TRUE(m_core->ReadData(block, 0, &bytes));
    EXPECT_EQ(bytes, 4 * 2048);
    const size_t ddcAt = 131072;
    EXPECT_EQ(Int24At(block, ddcAt), -7);
    EXPECT_EQ(Int24At(block, ddcAt + 6 * 2047 + 3), 7);
    EXPECT_THAT(std::vector<uint8_t>(block.begin() + static_cast<long>(ddcAt + 6 * 2048), block.end()),
                Each(0))
        << "nothing of the previous block's DDC samples";
}
