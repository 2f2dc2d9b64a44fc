/*
 * Checks the FFT engine's spectrum path: a complex tone from AddTone or Tone goes through a CCfft
 * set up by MakeEngine, Transform receives it with an FftDeviceState, and the published or result
 * row is compared with the level LevelDb predicts. MakeEngine sets size, rate index, window and
 * averaging mode and only then calls Reset(true), since a new window type is taken only at a
 * reset. Zooms (trim, scan range, long-scan span) and quasi-IQ stitching are checked by index
 * mapping against an engine fed the same input without them, not against absolute levels. Hold
 * modes and known-ranges mode are checked by what they leave untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cfft.h"
#include "quasiiqstitch.h"

namespace
{
// The level a bin with no signal reads, whatever window or corrections are set, as the zero-input
// tests check.
constexpr double kFloor = -170.0;
constexpr double kPi = 3.14159265358979323846;

// Adds a complex tone of amplitude `amplitude` exactly on bin `bin` (negative: below the centre) of the
// `count` points from `first` on.
void AddTone(double bin, double amplitude, int first, int count, std::vector<double>& i,
             std::vector<double>& q)
{
    for (int t = 0; t < count; ++t)
    {
        // The tone turns exactly `bin` whole cycles over `count` points, so all its energy lands
        // on one bin with no leakage; for example bin 300 over 4096 points makes 300 turns. A
        // negative bin turns the other way and lands below the centre.
        const double phase = 2.0 * kPi * bin * t / count;
        // Adding rather than assigning lets tones be stacked in different blocks of one capture,
        // as the long-scan tests do.
        i[first + t] += amplitude * std::cos(phase);
        q[first + t] += amplitude * std::sin(phase);
    }
}

void Tone(int n, double bin, double amplitude, std::vector<double>& i, std::vector<double>& q)
{
    // assign both resizes and zeroes, so vectors reused across cases carry no earlier tone.
    i.assign(n, 0.0);
    q.assign(n, 0.0);
    AddTone(bin, amplitude, 0, n, i, q);
}

// The engine's level of a tone whose transform has magnitude m.
double LevelDb(double magnitude, double correctionDb)
{
    // Worked example: Hanning (gain 0.5, 5.9 dB) on amplitude 2000 over 4096 points gives m =
    // 4096000, 20·log10(512000) ≈ 114.19, and 114.19 + 5.9 − 170 ≈ −49.91 dB.
    return 20.0 * std::log10(magnitude * 0.125) + correctionDb - 170.0;
}

// Averaging mode 0 maps to the instant kind of depth 1, so by default each spectrum is shown
// alone. A refused SetSize is recorded as a failure but the engine is still returned.
CCfft MakeEngine(int fftSize, int resultSize, int rateIndex, int window, int averagingMode = 0)
{
    CCfft engine(nullptr);
    EXPECT_TRUE(engine.SetSize(fftSize, resultSize));
    engine.SetRateIndex(rateIndex);
    engine.SetWindowType(window);
    engine.SetAveragingMode(averagingMode);
    engine.Reset(true);
    return engine;
}

int PeakBin(const std::vector<double>& spectrum)
{
    // max_element returns the first maximum, so a tie reports the lowest bin.
    return static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}
}  // namespace

TEST(CfftEngine, AToneReadsItsLevelPlusTheWindowCorrection)
{
    const int n = 4096;
    const int bin = 300;
    const double amplitude = 2000.0;
    // Coherent gain (mean of the window) of the windows whose sum over a period is known exactly.
    struct Case
    {
        int type;
        double gain;
        double correctionDb;
    };
    // Each case is a window type, its coherent gain and the correction the engine must report; a
    // bin-centred tone's transform magnitude is amplitude · n · gain.
    const Case cases[] = {{0, 1.0, 0.0}, {2, 0.281, 10.8}, {3, 0.54, 5.3},    {4, 0.5, 5.9},
                          {6, 0.5, 5.9}, {9, 0.423, 7.3},  {10, 0.35875, 8.8}};
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, bin, amplitude, i, q);
    for (const Case& c : cases)
    {
        // Rate index 0 with a result of n/2 keeps the uncentred first half, so a positive bin
        // appears at its own index.
        CCfft engine = MakeEngine(n, n / 2, 0, c.type);
        EXPECT_EQ(engine.GetWindowCorrection(), c.correctionDb);
        EXPECT_EQ(engine.Transform(i, q, FftDeviceState{}), CCfft::Outcome::kPublished);
        const std::vector<double>& spectrum = engine.GetPublished();
        ASSERT_EQ(spectrum.size(), static_cast<size_t>(n / 2));
        EXPECT_EQ(PeakBin(spectrum), bin) << c.type;
        EXPECT_NEAR(spectrum[bin], LevelDb(amplitude * n * c.gain, c.correctionDb), 1e-9)
            << "window " << c.type;
    }
}

TEST(CfftEngine, ChannelCorrectionIsAddedToEveryBinButTheFloor)
{
    const int n = 1024;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 10, 1.0, i, q);
    // The impulse sits at the middle of the Hanning window, where it is not tapered to zero, so
    // every bin gets some level and the 3.5 dB difference can be checked on every bin rather than
    // on floor bins.
    i[n / 2] += 0.25;  // an impulse puts something in every bin
    FftDeviceState state;
    state.levelCorrectionDb = 3.5;

    CCfft plain = MakeEngine(n, n / 2, 0, 6);
    CCfft corrected = MakeEngine(n, n / 2, 0, 6);
    plain.Transform(i, q, FftDeviceState{});
    corrected.Transform(i, q, state);
    for (int k = 0; k < n / 2; ++k)
    {
        ASSERT_NEAR(corrected.GetResult()[k] - plain.GetResult()[k], 3.5, 1e-9) << k;
    }

    // No signal reads exactly -170, whatever the window and corrections say.
    const std::vector<double> zero(n, 0.0);
    // The same 3.5 dB correction with zero input leaves every bin at the floor: the floor is never
    // shifted.
    corrected.Transform(zero, zero, state);
    EXPECT_EQ(corrected.GetResult(), std::vector<double>(n / 2, kFloor));
}

TEST(CfftEngine, ZeroInputGivesTheFloorEverywhere)
{
    for (int window = 0; window < 11; ++window)
    {
        // Rate index 1 keeps all 4096 points, so the floor is checked over the centred spectrum
        // too.
        CCfft engine = MakeEngine(4096, 4096, 1, window);
        const std::vector<double> zero(4096, 0.0);
        engine.Transform(zero, zero, FftDeviceState{});
        EXPECT_EQ(engine.GetPublished(), std::vector<double>(4096, kFloor)) << window;
    }
}

TEST(CfftEngine, RateIndexOneCentresTheSpectrum)
{
    const int n = 2048;
    std::vector<double> i;
    std::vector<double> q;
    for (int bin : {100, -100})
    {
        Tone(n, bin, 1.0, i, q);
        CCfft half = MakeEngine(n, n / 2, 0, 0);
        CCfft whole = MakeEngine(n, n, 1, 0);
        half.Transform(i, q, FftDeviceState{});
        whole.Transform(i, q, FftDeviceState{});
        // Centring puts bin 0 at n/2, so bin 100 reads at 1124 and bin −100 at 924.
        EXPECT_EQ(PeakBin(whole.GetResult()), n / 2 + bin) << bin;
        // A negative bin has no place in the uncentred first half, so only the positive tone is
        // checked there.
        if (bin > 0)
        {
            EXPECT_EQ(PeakBin(half.GetResult()), bin);
        }
    }
}

TEST(CfftEngine, ShortInputChangesNothing)
{
    CCfft engine = MakeEngine(1024, 512, 0, 0);
    std::vector<double> i;
    std::vector<double> q;
    Tone(1024, 5, 1.0, i, q);
    engine.Transform(i, q, FftDeviceState{});
    const std::vector<double> before = engine.GetPublished();
    const std::vector<double> shortRow(1023, 1.0);
    EXPECT_EQ(engine.Transform(shortRow, i, FftDeviceState{}), CCfft::Outcome::kSkipped);
    EXPECT_EQ(engine.Transform(i, shortRow, FftDeviceState{}), CCfft::Outcome::kSkipped);
    EXPECT_EQ(engine.GetPublished(), before);
}

TEST(CfftEngine, InvalidSizesAreRefused)
{
    CCfft engine(nullptr);
    EXPECT_EQ(engine.GetFftSize(), 32768);
    EXPECT_EQ(engine.GetResultSize(), 32768);
    // Each refusal (1000 points, a result longer than the FFT, an empty result) leaves the sizes
    // unchanged.
    EXPECT_FALSE(engine.SetSize(1000, 500));
    EXPECT_FALSE(engine.SetSize(1024, 2048));
    EXPECT_FALSE(engine.SetSize(1024, 0));
    EXPECT_EQ(engine.GetFftSize(), 32768);
    EXPECT_TRUE(engine.SetSize(4096, 2048));
    // A size that is taken resets the published row to the floor at the new result length.
    EXPECT_EQ(engine.GetPublished(), std::vector<double>(2048, kFloor));
}

TEST(CfftEngine, NewSizesKeepTheAveragingAndStartItAnew)
{
    // Averaging mode 2 is the mean over 4 spectra.
    CCfft engine = MakeEngine(1024, 512, 0, 0, 2);
    std::vector<double> i;
    std::vector<double> q;
    Tone(1024, 5, 1.0, i, q);
    engine.Transform(i, q, FftDeviceState{});
    ASSERT_TRUE(engine.SetSize(2048, 1024));
    EXPECT_EQ(engine.GetAveragingKind(), CSpectrumAverager::kMean);
    Tone(2048, 5, 1.0, i, q);
    engine.Transform(i, q, FftDeviceState{});
    // The new size starts a new average: its first spectrum is shown alone, at its own level.
    EXPECT_NEAR(engine.GetResult()[5], LevelDb(2048, 0.0), 1e-9);
}

TEST(CfftEngine, ADifferentWindowTypeIsTakenOnlyAtReset)
{
    CCfft engine = MakeEngine(256, 128, 0, 6);
    // Copied, so the later resets cannot change the row compared against.
    const std::vector<double> hanning = engine.GetWindow();
    engine.SetWindowType(0);
    EXPECT_EQ(engine.GetWindow(), hanning);
    engine.Reset(false);
    EXPECT_EQ(engine.GetWindow(), std::vector<double>(256, 1.0));
    EXPECT_EQ(engine.GetWindowCorrection(), 0.0);

    // An unknown type keeps the window but drops its correction.
    engine.SetWindowType(6);
    engine.Reset(false);
    // Type 42 is unknown: after this reset the Hanning window from the reset just before stays,
    // but its correction drops to 0.
    engine.SetWindowType(42);
    engine.Reset(false);
    EXPECT_EQ(engine.GetWindow(), hanning);
    EXPECT_EQ(engine.GetWindowCorrection(), 0.0);
}

TEST(CfftEngine, X4AveragesTheLastFourSpectraAndFewerUntilFourCame)
{
    const int n = 512;
    CCfft engine = MakeEngine(n, n / 2, 0, 0, 2);
    std::vector<double> i;
    std::vector<double> q;
    // Each amplitude is ten times the last, so levels are 20 dB apart and a mean over the wrong
    // count is easy to tell.
    const double amplitudes[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    std::vector<double> levels;
    for (double a : amplitudes)
    {
        levels.push_back(LevelDb(a * n, 0.0));
    }
    for (int step = 0; step < 5; ++step)
    {
        Tone(n, 7, amplitudes[step], i, q);
        engine.Transform(i, q, FftDeviceState{});
        // Until four spectra came, the mean is over those that did: no row stands in at -170.
        double sum = 0.0;
        int count = 0;
        // Looks back at most four steps and never before step 0: at step 1 the expected value is
        // the mean of two levels (levels[0] + 10 dB), at step 4 the mean of levels 1 to 4.
        for (int back = 0; back < 4 && step - back >= 0; ++back)
        {
            sum += levels[step - back];
            ++count;
        }
        EXPECT_NEAR(engine.GetResult()[7], sum / count, 1e-9) << step;
    }
}

TEST(CfftEngine, HeldTransformsLeaveTheAveragingAndThePublishedSpectrumAlone)
{
    const int n = 256;
    CCfft engine = MakeEngine(n, n / 2, 0, 0, 0);
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 3, 1.0, i, q);
    // A restart-hold sweep reports kHeld: the published row stays at the floor while the hold row
    // takes the tone.
    engine.SetHoldMode(CSpectrumAverager::kHoldRestart);
    EXPECT_EQ(engine.Transform(i, q, FftDeviceState{}), CCfft::Outcome::kHeld);
    EXPECT_EQ(engine.GetPublished(), std::vector<double>(n / 2, kFloor));
    EXPECT_NEAR(engine.GetHold()[3], LevelDb(n, 0.0), 1e-9);

    Tone(n, 9, 4.0, i, q);
    // The use step publishes the maximum of the held and new spectra, so both bin 3 and bin 9
    // appear.
    engine.SetHoldMode(CSpectrumAverager::kHoldUse);
    EXPECT_EQ(engine.Transform(i, q, FftDeviceState{}), CCfft::Outcome::kPublished);
    EXPECT_NEAR(engine.GetPublished()[3], LevelDb(n, 0.0), 1e-9);
    EXPECT_NEAR(engine.GetPublished()[9], LevelDb(4.0 * n, 0.0), 1e-9);
}

TEST(CfftEngine, A32768PointSpectrumPublishesZeroTablesUnlessKnownRangesAreHeld)
{
    const int n = 32768;
    CCfft engine = MakeEngine(n, n, 0, 0);
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 1000, 1.0, i, q);
    EXPECT_EQ(engine.Transform(i, q, FftDeviceState{}), CCfft::Outcome::kPublished);
    // A plain 32768-point spectrum publishes all-zero frequency and integer tables.
    EXPECT_EQ(engine.GetFreqTable(), std::vector<double>(n, 0.0));
    EXPECT_EQ(engine.GetIntTable(), std::vector<int>(n, 0));
    const std::vector<double> published = engine.GetPublished();

    // The known-range layout owns the published row and the tables; the engine only averages.
    engine.GetFreqTable()[5] = 123.0;
    FftDeviceState known;
    known.knownRanges = true;
    Tone(n, 2000, 1.0, i, q);
    EXPECT_EQ(engine.Transform(i, q, known), CCfft::Outcome::kKnownRanges);
    EXPECT_EQ(engine.GetPublished(), published);
    EXPECT_EQ(engine.GetFreqTable()[5], 123.0);
    // The result row still averages the new tone even though nothing is published.
    EXPECT_EQ(PeakBin(engine.GetResult()), 2000);

    // Nor do the held blocks of a sweep write it.
    engine.SetHoldMode(CSpectrumAverager::kHoldRestart);
    EXPECT_EQ(engine.Transform(i, q, known), CCfft::Outcome::kHeld);
    EXPECT_EQ(engine.GetPublished(), published);
}

TEST(CfftEngine, TrimEndsZoomsACentred4096PointSpectrum)
{
    const int n = 4096;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 100, 1.0, i, q);  // bin 2048 + 100 of the centred spectrum
    FftDeviceState state;
    // Trimming 1024 points from each end of a centred 4096-point spectrum spreads its middle half
    // over all points: output k reads plain bin 1024 + k/2, so the tone at 2148 fills outputs 2248
    // and 2249.
    state.trimCount = 1024;
    CCfft plain = MakeEngine(n, n, 1, 0);
    CCfft zoomed = MakeEngine(n, n, 1, 0);
    plain.Transform(i, q, FftDeviceState{});
    zoomed.Transform(i, q, state);
    for (int k = 0; k < n; ++k)
    {
        ASSERT_EQ(zoomed.GetResult()[k], plain.GetResult()[1024 + k / 2]) << k;
    }
    // The trim zoom stores no point count.
    EXPECT_EQ(zoomed.GetStoredPointCount(), -1);

    // Rate index 0 (2048 points) has no zoom.
    CCfft uncentred = MakeEngine(n, n / 2, 0, 0);
    CCfft uncentredZoom = MakeEngine(n, n / 2, 0, 0);
    uncentred.Transform(i, q, FftDeviceState{});
    uncentredZoom.Transform(i, q, state);
    EXPECT_EQ(uncentredZoom.GetResult(), uncentred.GetResult());
}

TEST(CfftEngine, KeepRangeSpreadsTheScanRangeOverTheRangeSpectrum)
{
    const int n = 32768;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 1234, 1.0, i, q);
    FftDeviceState state;
    // 8192 points spread over 32768, four outputs each: output k reads plain bin 16384 + k/4.
    state.rangeFirst = 16384;
    state.rangeEnd = 16384 + 8192;
    CCfft plain = MakeEngine(n, n, 1, 0);
    CCfft zoomed = MakeEngine(n, n, 1, 0);
    plain.Transform(i, q, FftDeviceState{});
    zoomed.Transform(i, q, state);
    for (int k = 0; k < n; ++k)
    {
        ASSERT_EQ(zoomed.GetResult()[k], plain.GetResult()[16384 + k / 4]) << k;
    }
    EXPECT_EQ(zoomed.GetStoredPointCount(), n);
}

namespace
{
// A long scan of four blocks of 8192 points in a 32768-point capture.
FftDeviceState LongScan(int spanMHz)
{
    // Four blocks of 8192 points fill the 32768-point capture.
    FftDeviceState state;
    state.longScanBlockLength = 8192;
    state.scanSpanMHz = spanMHz;
    return state;
}
}  // namespace

TEST(CfftLongScan, FourBlocksOver122MHzKeepTheFirst16384Points)
{
    const int n = 32768;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 3000, 1.0, i, q);
    // Puts some energy into block 0's bins besides the tone.
    q[77] += 0.5;
    CCfft whole = MakeEngine(n, n, 1, 6);
    CCfft zoomed = MakeEngine(n, n, 1, 6);
    // 244 MHz over four 61 MHz blocks keeps every point: the same spectrum without the zoom.
    whole.Transform(i, q, LongScan(244));
    // 122 of the four blocks' 244 MHz keeps half the points, each written twice: output k reads
    // bin k/2.
    zoomed.Transform(i, q, LongScan(122));
    for (int k = 0; k < n; ++k)
    {
        ASSERT_EQ(zoomed.GetResult()[k], whole.GetResult()[k / 2]) << k;
    }
    EXPECT_EQ(zoomed.GetStoredPointCount(), n);
    EXPECT_EQ(whole.GetStoredPointCount(), n);
}

TEST(CfftLongScan, EachBlockIsTransformedOnItsOwnWithoutTheWindowCorrection)
{
    const int n = 32768;
    const int block = 8192;
    std::vector<double> i(n, 0.0);
    std::vector<double> q(n, 0.0);
    // Blocks 0, 2 and 3 carry nothing; the tone's bin 100 of block 1 lands at 8292.
    AddTone(100, 3.0, block, block, i, q);  // only in block 1
    CCfft engine = MakeEngine(n, n, 0, 6);
    FftDeviceState state = LongScan(244);
    state.levelCorrectionDb = 2.0;
    engine.Transform(i, q, state);
    const std::vector<double>& spectrum = engine.GetResult();
    EXPECT_EQ(PeakBin(spectrum), block + 100);
    // Hanning has a coherent gain of one half; its 5.9 dB is not added in a long scan.
    EXPECT_NEAR(spectrum[block + 100], LevelDb(3.0 * block * 0.5, 2.0), 1e-9);
    for (int k : {0, 100, block - 1, 2 * block + 100, 4 * block - 1})
    {
        // Each block is transformed apart, so nothing from block 1 reaches bins of the other
        // blocks.
        EXPECT_EQ(spectrum[k], kFloor) << k;
    }
}

TEST(CfftLongScan, KnownRangesModeTransformsTheCaptureAsOneBlock)
{
    const int n = 32768;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 4321, 1.0, i, q);
    CCfft plain = MakeEngine(n, n, 1, 3);
    CCfft known = MakeEngine(n, n, 1, 3);
    known.SetKnownRangesMode(true);
    plain.Transform(i, q, FftDeviceState{});
    // The long-scan state is ignored in known-ranges mode: the result equals a plain transform of
    // the whole capture.
    known.Transform(i, q, LongScan(122));
    EXPECT_EQ(known.GetResult(), plain.GetResult());
}

TEST(CfftLongScan, QuasiIqStitchesInDbAndKeepsWhatTheSpanCovers)
{
    const int n = 32768;
    const int block = 8192;
    std::vector<double> i(n, 0.0);
    std::vector<double> q(n, 0.0);
    AddTone(1500, 1.0, 0, block, i, q);
    // Tones in blocks 0 and 1 only; blocks 2 and 3 stay empty.
    AddTone(2500, 2.0, block, block, i, q);
    // Without stitching and with the span of all four blocks: the dB spectra of the blocks side by side.
    CCfft plain = MakeEngine(n, n, 1, 0);
    plain.Transform(i, q, LongScan(244));

    FftDeviceState state = LongScan(122);
    state.quasiIq = true;
    state.gatherStep = block;  // every carrying block whole: 16384 points gathered
    CCfft stitched = MakeEngine(n, n, 1, 0);
    stitched.Transform(i, q, state);

    std::vector<double> expected = plain.GetResult();
    std::vector<double> im(n, 0.0);
    std::vector<double> spare(n, 0.0);
    CQuasiIqStitch::Params params;
    params.blocks = 4;
    params.blockLength = block;
    params.gatherStep = block;
    // The expected row is the stitch helper run on the plain engine's dB spectrum, so the engine
    // must stitch in dB the same way; it gathers 16384 points.
    ASSERT_EQ(CQuasiIqStitch::Run(expected, im, spare, params), 2 * block);
    // 122 MHz of 16384 points over four 61 MHz blocks: the first 8192 points, each written four times.
    for (int k = 0; k < n; ++k)
    {
        ASSERT_EQ(stitched.GetResult()[k], expected[k / 4]) << k;
    }
}

TEST(CfftLongScan, QuasiIqWithOneBlockGathersNothingAndKeepsTheSpectrum)
{
    const int n = 32768;
    std::vector<double> i;
    std::vector<double> q;
    Tone(n, 999, 1.0, i, q);
    FftDeviceState single;
    // One block spanning the whole capture and its 61 MHz; the quasi-IQ state below differs only
    // in the stitching fields.
    single.longScanBlockLength = n;
    single.scanSpanMHz = 61;
    FftDeviceState quasi = single;
    quasi.quasiIq = true;
    quasi.gatherStep = 1000.0;
    CCfft plain = MakeEngine(n, n, 1, 0);
    CCfft engine = MakeEngine(n, n, 1, 0);
    plain.Transform(i, q, single);
    engine.Transform(i, q, quasi);
    EXPECT_EQ(engine.GetResult(), plain.GetResult());
}
