// The filter loads the bandwidth editor asks of the device thread: done by the loop between two
// blocks while the operator edits the bandwidth list, answered on the GUI thread, and never left
// unanswered when no loop runs or the loop ends first.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "devicethread.h"
#include "icontrolbits.h"
#include "scriptedcore.h"
#include "tempdir.h"

namespace
{
// A core whose every block comes from the library's own block path as in demo mode (the control
// block built from the bandwidth list, the demodulator scaled by the entry's correction), while the
// loop takes it for a device that runs: it steps without the demo pause. Neither a sweep nor DDC data
// is offered, so the loop never waits for one to be fetched.
class CBlockPathCore : public CScriptedCore
{
public:
    CBlockPathCore()
    {
        m_real->SetDemoMode(true);
        // The loop's initialisation finds the device at once, and it runs.
        connect = [this]
        {
            state = 3;
            return true;
        };
        processBlock = [this](std::vector<double>& i, std::vector<double>& q)
        {
            i.clear();
            q.clear();
            ++blocks;
            return false;
        };
    }

    // The library's demodulator runs over every block; its output is kept from the loop.
    bool ProcessDemod(const std::vector<uint8_t>& block, std::vector<std::vector<double>>& i,
                      std::vector<std::vector<double>>& q, std::vector<std::vector<double>>& audio) override
    {
        m_real->ProcessDemod(block, i, q, audio);
        i.clear();
        q.clear();
        audio.clear();
        return false;
    }

    std::atomic<int> blocks{0};
};

// A FIR file of 64 taps.
void WriteFirFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (int index = 63; index >= 0; --index)
        std::fprintf(file, "%d %d\n", index, index == 63 ? 2 : 1);
    std::fclose(file);
}

// Processes the GUI thread's events until the condition holds or five seconds are up.
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000)
    {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return condition();
}

class FirLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_core = new CBlockPathCore;
        m_thread = std::make_unique<CDeviceThread>(m_core);
        IControlBits* bits = Bits();
        // Every input with a channel that every built-in band fits into around 3 GHz.
        for (int type = 0; type <= 6; ++type)
        {
            IChannel* channel = bits->AddChannel(type, L"T", L"Type", 61e6);
            channel->SetStartFreq(0.0);
            channel->SetStopFreq(6000.0);
            channel->SetUpperLimit(6000.0);
        }
        ASSERT_TRUE(m_thread->SetChannelType(2));
        bits->SetTuneFreqAndBandwidth(3000e6, 3);
        WriteFirFile(m_dir.File("taps.fir"));
    }

    void TearDown() override { m_thread->Stop(); }

    IControlBits* Bits() const { return m_thread->m_pControlBits; }
    std::wstring FirFile(const char* name) const
    {
        const std::string path = m_dir.File(name);
        return std::wstring(path.begin(), path.end());
    }

    // Entry index of the list in force names a filter file that is not there, read on request.
    DDC_BAND_ITEM NameMissingFile(int index) const
    {
        DDC_BAND_ITEM band = Bits()->GetDdcBand(index);
        band.BypassFir = 0;
        band.DefaultFir = 0;
        band.FirName = FirFile("missing.fir");
        EXPECT_TRUE(Bits()->SetDdcBand(index, band));
        return band;
    }

    CTempDir m_dir;
    CBlockPathCore* m_core = nullptr;
    std::unique_ptr<CDeviceThread> m_thread;
};
}  // namespace

// The operator applies, inserts and removes entries, each with its filter load, while the loop builds
// block after block from the list: every load is done on the loop's thread and its result comes back
// to the GUI thread, one per request, in order. A load reads the file of the entry in force when the
// loop takes it, so a missing file is reported once: by the first request that meets its entry in
// force, or, when the library's own rebuild before a block met it first, by the next request's answer
// (the entry then bypasses its filter).
TEST_F(FirLoadTest, EditsDuringTheBlockPathAreLoadedByTheLoopAndAnswered)
{
    m_thread->Start();
    ASSERT_TRUE(ProcessEventsUntil([this] { return m_core->blocks > 2; }));
    QObject window;
    std::vector<int> results;
    std::vector<int> answeredRounds;
    std::vector<int> expected;
    std::atomic<int> wrongThread{0};
    int answeredAtOnce = 0;
    const int builtIn = Bits()->GetDdcBandCount();
    const int rounds = 300;
    // At least 300 rounds, and on until the loop has built 300 blocks meanwhile. Rounds go in threes
    // (apply, insert, remove) and end only after a removal: the loop's blocks are counted on its own
    // thread, so on a busy machine they can reach their count right after an insert, which would
    // leave that entry and its missing file in the list checked below.
    const int blocksBefore = m_core->blocks;
    for (int round = 0;
         round % 3 != 0 || round < rounds || (m_core->blocks - blocksBefore < rounds && round < 100000);
         ++round)
    {
        const int at = 1 + round % 10;
        const bool missing = round % 3 == 1;
        DDC_BAND_ITEM band = Bits()->GetDdcBand(at);
        band.Name = L"Edited " + std::to_wstring(round);
        band.BypassFir = 0;
        band.DefaultFir = 0;
        band.TapCount = 64;
        // The same file under an ever longer name, so that every write of the entry replaces its
        // text's storage.
        band.FirName = FirFile(missing ? "missing.fir" : "taps.fir");
        band.FirName.insert(band.FirName.rfind(L'/'), static_cast<size_t>(round % 2000), L'/');
        // The removal, which moves the entries behind it, waits for the requests before it to be
        // answered. Apply and Insert requests pile up.
        if (round % 3 == 2)
        {
            ASSERT_TRUE(ProcessEventsUntil([&] { return results.size() == expected.size(); })) << round;
        }
        switch (round % 3)
        {
            case 0:  // Apply
                ASSERT_TRUE(Bits()->SetDdcBand(at, band));
                break;
            case 1:  // Insert
                ASSERT_TRUE(Bits()->InsertDdcBand(at, band));
                break;
            default:  // Remove the entry the last Insert added, then apply the one now in its place
                ASSERT_TRUE(Bits()->RemoveDdcBand(1 + (round - 1) % 10));
                ASSERT_TRUE(Bits()->SetDdcBand(at, band));
                break;
        }
        Bits()->SetBandwidthIndex(at);
        ASSERT_EQ(Bits()->GetBandwidthIndex(), at);
        expected.push_back(missing ? 1 : 0);
        const size_t answered = results.size();
        m_thread->RequestFirLoad(true, &window,
                                 [&, round](int result)
                                 {
                                     if (QThread::currentThread() != window.thread())
                                         ++wrongThread;
                                     results.push_back(result);
                                     answeredRounds.push_back(round);
                                 });
        if (results.size() != answered)
            ++answeredAtOnce;
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return results.size() == expected.size(); }));
    const int blocks = m_core->blocks;
    m_thread->Stop();

    std::vector<int> requested(expected.size());
    std::iota(requested.begin(), requested.end(), 0);
    EXPECT_EQ(answeredRounds, requested) << "one answer per request, in order";
    EXPECT_EQ(std::count(results.begin(), results.end(), 1), std::count(expected.begin(), expected.end(), 1))
        << "each missing file is reported once";
    EXPECT_EQ(std::count(results.begin(), results.end(), 0) + std::count(results.begin(), results.end(), 1),
              static_cast<long>(results.size()));
    EXPECT_EQ(answeredAtOnce, 0) << "the loop loads, not the GUI thread";
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_GE(blocks - blocksBefore, rounds);
    EXPECT_EQ(Bits()->GetDdcBandCount(), builtIn);
    // The last round's file was there: the loop read it.
    EXPECT_EQ(Bits()->GetDdcBand(Bits()->GetBandwidthIndex()).BypassFir, 0);
}

// The operator applies a band in the editor and, before the loop has done the editor's filter request,
// picks another band in the main window: the band picked last is the one in force after the loop's
// pass, and the request rebuilt the filter of that band.
TEST_F(FirLoadTest, ABandPickedAfterAnEditorRequestStaysInForce)
{
    // The loop is held inside its read, after this pass took its requests, until the test lets it go.
    std::atomic<bool> reading{false};
    std::atomic<bool> release{false};
    m_core->readData = [&](std::vector<uint8_t>&, int*)
    {
        reading = true;
        QElapsedTimer held;
        held.start();
        while (!release && held.elapsed() < 5000)
            QThread::msleep(1);
        return true;
    };
    // Band 7 names a filter file that is not there; band 5 bypasses its filter.
    NameMissingFile(7);
    ASSERT_NE(Bits()->GetDdcBand(5).BypassFir, 0);
    m_thread->Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return reading.load(); }));

    QObject editor;
    std::vector<int> results;
    Bits()->SetBandwidthIndex(5);
    m_thread->RequestFirLoad(true, &editor, [&results](int result) { results.push_back(result); });
    Bits()->SetBandwidthIndex(7);
    ASSERT_EQ(Bits()->GetBandwidthIndex(), 7);
    const int blocks = m_core->blocks;
    release = true;
    // The answer comes once the loop has done the request; a further block shows the pass is over.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !results.empty() && m_core->blocks > blocks + 1; }));
    EXPECT_EQ(Bits()->GetBandwidthIndex(), 7) << "the band picked last is in force";
    EXPECT_EQ(results, std::vector<int>{1}) << "the filter of band 7 was asked for";
    EXPECT_EQ(Bits()->GetDdcBand(7).BypassFir, 1);
}

// The editor's request is done while the band in force needs no file, and the request stays with the
// library; the operator then picks a band whose file is missing, and the loop's own rebuild before the
// next block meets it first and switches it to bypass, telling nobody. The editor's next request is
// told, once.
TEST_F(FirLoadTest, AFileTheLoopsRebuildMetFirstIsReportedToTheNextRequest)
{
    NameMissingFile(7);
    ASSERT_NE(Bits()->GetDdcBand(5).BypassFir, 0);
    Bits()->SetBandwidthIndex(5);
    m_thread->Start();

    QObject editor;
    std::vector<int> results;
    const auto request = [&]
    {
        const size_t answers = results.size();
        m_thread->RequestFirLoad(true, &editor, [&results](int result) { results.push_back(result); });
        return ProcessEventsUntil([&] { return results.size() > answers; });
    };
    ASSERT_TRUE(request());
    Bits()->SetBandwidthIndex(7);
    ASSERT_EQ(Bits()->GetBandwidthIndex(), 7);
    const int blocks = m_core->blocks;
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_core->blocks > blocks + 1; }));
    ASSERT_EQ(Bits()->GetDdcBand(7).BypassFir, 1) << "the loop's rebuild met the file first";
    ASSERT_TRUE(request());
    ASSERT_TRUE(request());
    EXPECT_EQ(results, (std::vector<int>{0, 1, 0}));
}

// Without a loop to take it, a request is done by its caller and answered before the call returns;
// one handed in as the loop ends is done by the loop on its way out. Either way the answer comes once,
// and none is given to a receiver that is gone.
TEST_F(FirLoadTest, RequestsWithoutALoopOrAsTheLoopEndsAreStillAnswered)
{
    DDC_BAND_ITEM band = NameMissingFile(3);
    struct Case
    {
        const char* what;
        bool startLoop;
        bool stopBeforeAnswer;
        bool keepReceiver;
        int answers;
    };
    const Case cases[] = {
        {"never started", false, false, true, 1},
        {"stopped", true, true, true, 1},
        {"receiver gone", true, false, false, 0},
        {"running", true, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.startLoop)
        {
            const int before = m_core->blocks;
            m_thread->Start();
            ASSERT_TRUE(ProcessEventsUntil([&] { return m_core->blocks > before; }));
        }
        auto window = std::make_unique<QObject>();
        std::vector<int> results;
        m_thread->RequestFirLoad(true, window.get(), [&results](int result) { results.push_back(result); });
        if (!c.startLoop)
            EXPECT_EQ(results, std::vector<int>{1}) << "answered before the call returned";
        else
            EXPECT_TRUE(results.empty()) << "answered through the event queue";
        if (c.stopBeforeAnswer)
            m_thread->Stop();
        if (!c.keepReceiver)
            window.reset();
        // Answers come in the order of the requests: once a later one is answered, so is this one.
        QObject marker;
        bool marked = false;
        m_thread->RequestFirLoad(false, &marker, [&marked](int) { marked = true; });
        ASSERT_TRUE(ProcessEventsUntil([&marked] { return marked; }));
        m_thread->Stop();
        QCoreApplication::processEvents();
        EXPECT_EQ(static_cast<int>(results.size()), c.answers);
        if (c.answers > 0)
        {
            EXPECT_EQ(results.front(), 1);
        }
        // Each load switched the failed entry to bypass; the next case asks for the file again.
        band.BypassFir = 0;
        ASSERT_TRUE(Bits()->SetDdcBand(3, band));
    }

    // A request without a receiver or an answer (the switch to demo mode) just rebuilds the block.
    Bits()->SetAuxFlag(false);
    m_thread->RequestFirLoad(false, nullptr, nullptr);
    EXPECT_EQ(Bits()->GetDdcBand(3).BypassFir, 0) << "no file was read";
}
