// The recording loader on recordings made in demo mode: one waterfall line per block at its time,
// the spectrum from the blocks of the archive entry's second, values equal to what calculators set up
// like the live pair give after the live post-processing, a fresh private core per load, a refused
// second load, a failed open, and a load that stops at once when the thread is destroyed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "demorecording.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icalcfft.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "lockholder.h"
#include "recorderloaderthread.h"
#include "recordingloader.h"
#include "scriptedcalc.h"

namespace
{
// Archive times are whole seconds; the blocks are 250 ms apart, four to a second.
constexpr int64_t kFirstMs = 1700000000000;
constexpr int64_t kStepMs = 250;
constexpr qint64 kEntrySecond = 1700000001;
// The converter's gain on the shown levels.
constexpr double kConverterGainDb = 30.0;

template <typename T>
T* Interface(IKelthar* core, int id)
{
    void* out = nullptr;
    return core->GetInterface(id, &out) ? static_cast<T*>(out) : nullptr;
}

// What a replay must show: the same blocks through a core and two calculators set up as the live
// device sets up its pair, from the live window and averaging, before the post-processing.
struct EXPECTED_REPLAY
{
    std::vector<qint64> times;
    std::vector<std::vector<double>> lines;
    std::vector<std::vector<double>> spectra;  // the spectrum calculator's result after each block
};

// `synthesizer`, when given, sets up the expected core's scanning synthesizer.
EXPECTED_REPLAY ReplayLikeTheLivePair(const QString& path,
                                      const std::function<void(IAdf4350*)>& synthesizer = nullptr)
{
    EXPECTED_REPLAY expected;
    IKelthar* raw = nullptr;
    FPGAQueryInterface(&raw);
    std::unique_ptr<IKelthar> core(raw);
    IChannel* live = g_DeviceThread.GetChannel(-1);
    auto* bits = Interface<IControlBits>(core.get(), 0);
    auto* recorder = Interface<ISignalRecorder>(core.get(), 12);
    if (!live || !bits || !recorder)
    {
        ADD_FAILURE() << "no core or no live channel";
        return expected;
    }
    bits->Reset();
    bits->Init();
    bits->AddChannel(live->GetType(), live->GetShortName(), live->GetName(), live->GetSampleRate());
    bits->SetCurrentChannel(live->GetType());
    // The live level corrections of the range spectrum.
    for (int k = 0; k < 3; ++k)
        bits->GetChannel(-1)->SetDbmCorrection(k, live->GetDbmCorrection(k));
    for (int j = 1; j <= 8; ++j)
        bits->GetChannel(0)->SetDbmCorrection2(
            j, g_DeviceThread.m_pControlBits->GetChannel(0)->GetDbmCorrection2(j));
    if (synthesizer)
    {
        void* out = nullptr;
        IAdf4350* adf = bits->GetInterface(1, &out) ? static_cast<IAdf4350*>(out) : nullptr;
        if (!adf)
        {
            ADD_FAILURE() << "no synthesizer";
            return expected;
        }
        synthesizer(adf);
    }
    std::unique_ptr<ICalcFft> first(Interface<ICalcFft>(core.get(), 5));
    std::unique_ptr<ICalcFft> second(Interface<ICalcFft>(core.get(), 5));
    // The radio inputs are scanned: rate index 1.
    const uint8_t rate = live->GetType() == 0 || live->GetType() == 3 ? 1 : 0;
    first->Init(rate);
    first->SetWindow(g_DeviceThread.m_pRangeFft1->GetWindow());
    first->SetAveraging(g_DeviceThread.m_pRangeFft1->GetAveraging());
    second->Init(rate);
    second->SetAveraging(0);
    second->SetWindow(g_DeviceThread.m_pRangeFft1->GetWindow());
    EXPECT_TRUE(recorder->OpenRecording(path.toStdWString(), 0, false));
    std::vector<uint8_t> block;
    std::vector<double> i;
    std::vector<double> q;
    while (recorder->ReadBlock(block))
    {
        expected.times.push_back(recorder->GetBlockTime());
        core->ProcessBlock(block, i, q);
        first->Calculate(i, q);
        expected.spectra.push_back(first->GetResult());
        second->Calculate(i, q);
        expected.lines.push_back(second->GetResult());
    }
    return expected;
}

// The live post-processing written out: corrections, then with a converter the gain, reversed for
// the inverted bands up to 7000 MHz.
std::vector<double> Finished(std::vector<double> levels, double offsetMHz)
{
    g_DeviceThread.CorrectLevels(levels);
    if (offsetMHz > 0.0)
    {
        for (double& level : levels)
            level += kConverterGainDb;
        if (offsetMHz <= 7000.0)
            std::reverse(levels.begin(), levels.end());
    }
    return levels;
}

// The live pair with an averaging and a window of the operator's, not the calculator's defaults, and
// level corrections of a calibrated device.
class RecordingLoader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The spies keep the spectra as values of their own type.
        qRegisterMetaType<std::vector<double>>("std::vector<double>");
        InitCalculatorsWithoutDevice(g_DeviceThread);
        m_window = g_DeviceThread.m_pRangeFft1->SetWindow(3);
        m_averaging = g_DeviceThread.m_pRangeFft1->SetAveraging(2);
        // Calibrated levels, as a device with its correction files has them.
        IChannel* live = g_DeviceThread.GetChannel(-1);
        IChannel* first = g_DeviceThread.m_pControlBits->GetChannel(0);
        ASSERT_TRUE(live && first);
        for (int k = 0; k < 3; ++k)
        {
            m_dbm[k] = live->GetDbmCorrection(k);
            live->SetDbmCorrection(k, 31.5 + k);
        }
        for (int j = 1; j <= 8; ++j)
        {
            m_bands[j] = first->GetDbmCorrection2(j);
            first->SetDbmCorrection2(j, 60.25 + j);
        }
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("demo.rec"));
    }
    void TearDown() override
    {
        g_DeviceThread.m_pRangeFft1->SetWindow(m_window);
        g_DeviceThread.m_pRangeFft1->SetAveraging(m_averaging);
        for (int k = 0; k < 3; ++k)
            g_DeviceThread.GetChannel(-1)->SetDbmCorrection(k, m_dbm[k]);
        for (int j = 1; j <= 8; ++j)
            g_DeviceThread.m_pControlBits->GetChannel(0)->SetDbmCorrection2(j, m_bands[j]);
        g_FreqOffset = 0.0;
    }

    QTemporaryDir m_dir;
    QString m_path;
    int m_window = 0;
    int m_averaging = 0;
    double m_dbm[3] = {};
    double m_bands[9] = {};
};

// Waits until the thread's queued progress reached 100 and the thread ended.
bool WaitForEnd(CRecorderLoaderThread& loader, QSignalSpy& progress, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs)
    {
        if (!loader.isRunning() && !progress.isEmpty() && progress.last().at(0).toInt() == 100)
        {
            QTest::qWait(10);  // whatever else was queued before the end
            return true;
        }
        QTest::qWait(10);
    }
    return false;
}

TEST_F(RecordingLoader, EveryBlockGivesALineAtItsTimeAndTheEntrysSecondTheSpectrumTheLastWinning)
{
    constexpr int kBlocks = 12;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    const EXPECTED_REPLAY expected = ReplayLikeTheLivePair(m_path);
    ASSERT_EQ(expected.times.size(), static_cast<size_t>(kBlocks));

    CRecordingLoader loader;
    QSignalSpy lines(&loader, &CRecordingLoader::waterfallLineLoaded);
    QSignalSpy spectra(&loader, &CRecordingLoader::spectrumLoaded);
    QSignalSpy progress(&loader, &CRecordingLoader::progress);
    double tune = -1.0;
    int band = -1;
    double begin = 0.0;
    double end = 0.0;
    ASSERT_TRUE(loader.Open(m_path, &tune, &band, &begin, &end));
    EXPECT_EQ(begin, 100.0);
    EXPECT_EQ(end, 200.0);
    loader.Load(kEntrySecond);

    ASSERT_EQ(lines.count(), kBlocks);
    for (int n = 0; n < kBlocks; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(lines.at(n).at(0).toLongLong(), kFirstMs + n * kStepMs);
        EXPECT_EQ(lines.at(n).at(1).value<std::vector<double>>(), expected.lines[static_cast<size_t>(n)]);
    }
    // Blocks 4 to 7 lie in the entry's second; what stays shown is block 7's.
    ASSERT_EQ(spectra.count(), 4);
    EXPECT_EQ(spectra.last().at(0).value<std::vector<double>>(), expected.spectra[7]);
    EXPECT_NE(expected.spectra[7], expected.spectra[4]) << "the blocks differ, so the last one is told apart";

    // One progress per block, rising with the file position, then the extra 100.
    ASSERT_EQ(progress.count(), kBlocks + 1);
    for (int n = 1; n < kBlocks; ++n)
        EXPECT_LE(progress.at(n - 1).at(0).toInt(), progress.at(n).at(0).toInt());
    EXPECT_LT(progress.at(0).at(0).toInt(), progress.at(kBlocks - 1).at(0).toInt());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
}

// The device loop holds the data lock across a connection attempt, which can last as long as the
// transceiver's timeout, and sets the live values under it: a load meanwhile waits for the lock and then
// replays with the values as they stand; a cancel (quitting) ends the wait without a replay.
TEST_F(RecordingLoader, ALoadDuringAConnectionAttemptWaitsForTheDataLockAndACancelEndsTheWait)
{
    constexpr int kBlocks = 6;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    CRecordingLoader loader;
    std::atomic<int> lineCount{0};
    std::vector<std::vector<double>> lines;  // the load's thread only, until it is joined
    std::atomic<int> lastProgress{-1};
    QObject::connect(&loader, &CRecordingLoader::waterfallLineLoaded,
                     [&](qint64, const std::vector<double>& line)
                     {
                         lines.push_back(line);
                         ++lineCount;
                     });
    QObject::connect(&loader, &CRecordingLoader::progress, [&](int percent) { lastProgress = percent; });
    std::atomic<bool> done{false};
    auto startLoad = [&]
    {
        done = false;
        return std::thread(
            [&]
            {
                double tune = 0.0;
                int band = 0;
                double begin = 0.0;
                double end = 0.0;
                if (loader.Open(m_path, &tune, &band, &begin, &end))
                    loader.Load(kEntrySecond);
                done = true;
            });
    };

    {
        CLockHolder device(g_DataMutex, std::chrono::seconds(15));
        std::thread load = startLoad();
        // Far longer than the loop holds the lock for one block: nothing is replayed while it is held.
        EXPECT_FALSE(WaitFor([&] { return lineCount > 0 || done; }, std::chrono::seconds(1)))
            << "the load went on without the data lock";
        // What the connection leaves behind, written while the lock is held.
        g_DeviceThread.m_pRangeFft1->SetWindow(1);
        g_DeviceThread.m_pRangeFft1->SetAveraging(4);
        g_DeviceThread.GetChannel(-1)->SetDbmCorrection(0, 12.5);
        device.Release();
        load.join();
    }
    const EXPECTED_REPLAY expected = ReplayLikeTheLivePair(m_path);
    ASSERT_EQ(expected.lines.size(), static_cast<size_t>(kBlocks));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kBlocks));
    for (int n = 0; n < kBlocks; ++n)
        EXPECT_EQ(lines[static_cast<size_t>(n)], expected.lines[static_cast<size_t>(n)]) << "line " << n;

    lines.clear();
    lineCount = 0;
    {
        CLockHolder device(g_DataMutex, std::chrono::seconds(15));
        std::thread load = startLoad();
        loader.SetCancelled(true);
        EXPECT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(5)))
            << "a cancelled load still waited for the connection attempt";
        device.Release();
        load.join();
    }
    EXPECT_EQ(lineCount, 0);
    EXPECT_EQ(lastProgress, 100);
}

// A recording of a scanned input replays with the live synthesizer's gathering and harmonic row, so its
// levels are those shown live.
TEST_F(RecordingLoader, AScannedRecordingReplaysWithTheLiveSynthesizer)
{
    constexpr int kBlocks = 4;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    const int liveType = g_DeviceThread.GetChannelType();
    // Channels are held one per input type, in type order; type 0 is scanned by the synthesizer.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    if (bits->GetChannelCount() == 0)
        bits->AddChannel(0, L"T", L"Input", 61000000.0);
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    IAdf4350* live = g_DeviceThread.m_pAdf;
    const bool flag3 = live->IsFlag3();
    const double start = live->GetStartFreq();
    const double stop = live->GetStopFreq();
    const double ampl = live->GetCorrAmpl(2);
    // Live: the long scan over a span of four captures, with a correction of its own.
    const double reference = g_DeviceThread.GetSampleRate(0);
    const auto setUp = [reference](IAdf4350* adf)
    {
        adf->SetReferenceFreq(reference);
        adf->SetFlag3(true);
        double from = 400.0;
        double to = 600.0;
        adf->ClampScanRange(&from, &to);
        adf->SetScanRange(from, to);
        adf->SetCorrAmpl(2, 3.5);
    };
    setUp(live);
    const EXPECTED_REPLAY expected = ReplayLikeTheLivePair(m_path, setUp);
    const EXPECTED_REPLAY unset = ReplayLikeTheLivePair(m_path);

    CRecordingLoader loader;
    QSignalSpy lines(&loader, &CRecordingLoader::waterfallLineLoaded);
    double tune = 0.0;
    int band = 0;
    double begin = 0.0;
    double end = 0.0;
    const bool opened = loader.Open(m_path, &tune, &band, &begin, &end);
    if (opened)
        loader.Load(kEntrySecond);

    live->SetFlag3(flag3);
    live->SetScanRange(start, stop);
    live->SetCorrAmpl(2, ampl);
    g_DeviceThread.SetChannelType(liveType);
    ASSERT_TRUE(opened);
    ASSERT_EQ(lines.count(), kBlocks);
    ASSERT_EQ(expected.lines.size(), static_cast<size_t>(kBlocks));
    ASSERT_EQ(unset.lines.size(), static_cast<size_t>(kBlocks));
    EXPECT_NE(expected.lines[0], unset.lines[0]) << "the synthesizer's state shows in the levels";
    for (int n = 0; n < kBlocks; ++n)
        EXPECT_EQ(lines.at(n).at(1).value<std::vector<double>>(), expected.lines[static_cast<size_t>(n)])
            << "line " << n;
}

// Through the thread the lines and the spectrum are finished as the live ones are: corrected, and
// with a converter raised by its gain and, up to the inversion limit, reversed.
TEST_F(RecordingLoader, ThreadFinishesTheSpectraAsTheLivePathDoesForEachConverterOffset)
{
    constexpr int kBlocks = 8;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    const EXPECTED_REPLAY expected = ReplayLikeTheLivePair(m_path);
    ASSERT_EQ(expected.lines.size(), static_cast<size_t>(kBlocks));

    for (double offset : {0.0, 5000.0, 7000.0, 9000.0})
    {
        SCOPED_TRACE(offset);
        g_FreqOffset = offset;
        CRecorderLoaderThread loader;
        QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
        QSignalSpy loaded(&loader, &CRecorderLoaderThread::dataLoaded);
        QSignalSpy lines(&loader, &CRecorderLoaderThread::waterfallLineLoaded);
        QSignalSpy spectra(&loader, &CRecorderLoaderThread::spectrumLoaded);
        ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
        ASSERT_TRUE(WaitForEnd(loader, progress));
        EXPECT_EQ(loaded.count(), 1);
        ASSERT_EQ(lines.count(), kBlocks);
        for (int n = 0; n < kBlocks; ++n)
            EXPECT_EQ(lines.at(n).at(1).value<std::vector<double>>(),
                      Finished(expected.lines[static_cast<size_t>(n)], offset))
                << "line " << n;
        ASSERT_FALSE(spectra.isEmpty());
        EXPECT_EQ(spectra.last().at(0).value<std::vector<double>>(), Finished(expected.spectra[7], offset));
    }
}

// An input that is not scanned takes its level correction from its own channel: the replay's copy of
// the channel carries the live one's.
TEST_F(RecordingLoader, AnInputThatIsNotScannedReplaysWithItsChannelsCalibration)
{
    constexpr int kType = 2;
    const int liveType = g_DeviceThread.GetChannelType();
    // Channels are held one per input type, in type order.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    while (bits->GetChannelCount() <= kType)
        bits->AddChannel(bits->GetChannelCount(), L"T", L"Input", 61000000.0);
    ASSERT_TRUE(g_DeviceThread.SetChannelType(kType));
    g_DeviceThread.GetChannel(-1)->SetDbmCorrection(0, 31.5);
    ASSERT_EQ(WriteDemoRecording(m_path, 4, kFirstMs, kStepMs), 4);
    const EXPECTED_REPLAY expected = ReplayLikeTheLivePair(m_path);

    CRecorderLoaderThread loader;
    QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
    QSignalSpy lines(&loader, &CRecorderLoaderThread::waterfallLineLoaded);
    ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
    ASSERT_TRUE(WaitForEnd(loader, progress));
    g_DeviceThread.GetChannel(-1)->SetDbmCorrection(0, 0.0);
    g_DeviceThread.SetChannelType(liveType);
    ASSERT_EQ(lines.count(), 4);
    ASSERT_EQ(expected.lines.size(), 4u);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(lines.at(n).at(1).value<std::vector<double>>(),
                  Finished(expected.lines[static_cast<size_t>(n)], 0.0))
            << "line " << n;
}

// The replay is no live sweep: the converter's panorama keeps what the live spectra put there.
TEST_F(RecordingLoader, AReplayLeavesTheConverterPanoramaAlone)
{
    ASSERT_EQ(WriteDemoRecording(m_path, 4, kFirstMs, kStepMs), 4);
    LMX2595_STRUCT saved;
    g_DeviceThread.m_pControlBits->GetLMX2595_Struct(&saved);
    g_DeviceThread.m_pControlBits->SetLMX2595_Struct(2, 4);
    std::fill(std::begin(g_LmxPanorama), std::end(g_LmxPanorama), 7.0);

    CRecorderLoaderThread loader;
    QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
    QSignalSpy lines(&loader, &CRecorderLoaderThread::waterfallLineLoaded);
    ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
    ASSERT_TRUE(WaitForEnd(loader, progress));
    EXPECT_EQ(lines.count(), 4);
    EXPECT_TRUE(std::all_of(std::begin(g_LmxPanorama), std::end(g_LmxPanorama),
                            [](double value) { return value == 7.0; }));

    // The live path with the same converter state does fill it.
    std::vector<double> out;
    std::vector<double> freqTable;
    std::vector<int> valueTable;
    const std::vector<double> samples(65536, 0.001);
    g_DeviceThread.GetRangeSpectrum(g_DeviceThread.m_pRangeFft2, g_DeviceThread.m_pMultiRangeFft2, samples,
                                    samples, out, freqTable, valueTable);
    EXPECT_FALSE(std::all_of(std::begin(g_LmxPanorama), std::end(g_LmxPanorama),
                             [](double value) { return value == 7.0; }));
    g_DeviceThread.m_pControlBits->SetLMX2595_Struct(saved.count, saved.lmx2);
}

// Every load runs on a core of its own: the averaging of one load does not reach the next.
TEST_F(RecordingLoader, ASecondLoadStartsAfreshAndOneDuringALoadIsRefused)
{
    constexpr int kBlocks = 60;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    const QString other = m_dir.filePath(QStringLiteral("other.rec"));
    CRecorderLoaderThread loader;
    QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
    QSignalSpy spectra(&loader, &CRecorderLoaderThread::spectrumLoaded);
    ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
    // A go-to-time while the load runs changes neither the file nor the time.
    if (loader.isRunning())
    {
        EXPECT_FALSE(loader.Load(other, kEntrySecond + 5));
        EXPECT_EQ(loader.m_strFile, m_path);
        EXPECT_EQ(loader.m_nTime, kEntrySecond);
    }
    ASSERT_TRUE(WaitForEnd(loader, progress));
    ASSERT_FALSE(spectra.isEmpty());
    const auto first = spectra.last().at(0).value<std::vector<double>>();
    spectra.clear();
    progress.clear();

    ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
    ASSERT_TRUE(WaitForEnd(loader, progress));
    ASSERT_FALSE(spectra.isEmpty());
    EXPECT_EQ(spectra.last().at(0).value<std::vector<double>>(), first);
}

// Two go-to-times back to back while the GUI thread is busy: the first load has ended with its lines and
// its end still queued when the second starts. None of it reaches the views reset for the second. The
// GUI thread waits for each load to end, so every round has all of the first load queued; the rounds
// repeat it against what thread timing could still change. Each costs two private cores and seven
// blocks of replay (a 32768-point range transform and line each), the whole time of this test.
TEST_F(RecordingLoader, ASecondLoadNeverGetsWhatTheFirstLeftQueued)
{
    constexpr int kRounds = 40;
    constexpr int kFirstBlocks = 4;
    constexpr int kSecondBlocks = 3;
    constexpr int64_t kSecondFirstMs = kFirstMs + 3600000;
    ASSERT_EQ(WriteDemoRecording(m_path, kFirstBlocks, kFirstMs, kStepMs), kFirstBlocks);
    const QString second = m_dir.filePath(QStringLiteral("second.rec"));
    ASSERT_EQ(WriteDemoRecording(second, kSecondBlocks, kSecondFirstMs, kStepMs), kSecondBlocks);

    CRecorderLoaderThread loader;
    QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
    QSignalSpy loaded(&loader, &CRecorderLoaderThread::dataLoaded);
    QSignalSpy lines(&loader, &CRecorderLoaderThread::waterfallLineLoaded);
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        progress.clear();
        loaded.clear();
        lines.clear();
        ASSERT_TRUE(loader.Load(m_path, kEntrySecond));
        ASSERT_TRUE(loader.wait(20000));
        ASSERT_TRUE(loader.Load(second, kSecondFirstMs / 1000));
        ASSERT_TRUE(loader.wait(20000));
        QCoreApplication::processEvents();

        EXPECT_EQ(loaded.count(), 1);
        ASSERT_EQ(lines.count(), kSecondBlocks);
        for (int n = 0; n < kSecondBlocks; ++n)
            EXPECT_GE(lines.at(n).at(0).toLongLong(), kSecondFirstMs) << "line " << n;
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(std::count_if(progress.begin(), progress.end(),
                                [](const QList<QVariant>& args) { return args.at(0).toInt() == 100; }),
                  1);
        if (HasFailure())
            break;
    }
}

TEST(RecorderLoaderThread, AMissingRecordingStillReportsItsEnd)
{
    CRecorderLoaderThread loader;
    QSignalSpy progress(&loader, &CRecorderLoaderThread::progress);
    QSignalSpy loaded(&loader, &CRecorderLoaderThread::dataLoaded);
    QSignalSpy lines(&loader, &CRecorderLoaderThread::waterfallLineLoaded);
    QTemporaryDir dir;
    ASSERT_TRUE(loader.Load(dir.filePath(QStringLiteral("none.rec")), 1700000000));
    ASSERT_TRUE(WaitForEnd(loader, progress));
    // No tuning reaches the device from a file that was never read; only the end is reported.
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(lines.count(), 0);
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    EXPECT_EQ(loader.m_nTime, 1700000000);
}

// The worker is held at its second line until the destroy has asked it to stop (the first block of a
// loop that looks at the request only every so many blocks would pass at the first), so what it makes
// after that is what the destroy lets through, however the machine shares its processors between the
// two threads: the block in hand and no more, where a load that ran on to the end of the file would make
// every line. The destroy waits for that block alone, so it takes less than the start of the load, which
// opened a core and made two blocks: a destroy that went on reading the file without showing it would
// take the rest of the file's blocks, hundreds of times one block.
TEST_F(RecordingLoader, DestroyingTheThreadDuringALongLoadStopsAtTheBlockInHand)
{
    constexpr int kBlocks = 600;
    constexpr int kHeldAt = 2;
    ASSERT_EQ(WriteDemoRecording(m_path, kBlocks, kFirstMs, kStepMs), kBlocks);
    // Declared before the loader, whose destroy stops the worker that counts in them.
    std::atomic<int> made{0};
    std::atomic<bool> held{false};
    auto loader = std::make_unique<CRecorderLoaderThread>();
    CRecordingLoader& worker = loader->Loader();
    QObject::connect(
        &worker, &CRecordingLoader::waterfallLineLoaded, &worker,
        [&]
        {
            if (++made != kHeldAt)
                return;
            held = true;
            // Let go in any case after a while, so a destroy that never asks fails here instead of
            // hanging the run.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!worker.IsCancelled() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        Qt::DirectConnection);
    QElapsedTimer start;
    start.start();
    ASSERT_TRUE(loader->Load(m_path, kEntrySecond));
    while (!held && loader->isRunning() && start.elapsed() < 60000)
        QTest::qWait(1);
    const qint64 startMs = start.elapsed();
    ASSERT_TRUE(held);
    QElapsedTimer destroy;
    destroy.start();
    loader.reset();
    const qint64 destroyMs = destroy.elapsed();
    EXPECT_EQ(made.load(), kHeldAt);
    EXPECT_LT(destroyMs, startMs) << "the load's start took " << startMs << " ms";
}
}  // namespace
