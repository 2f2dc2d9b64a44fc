#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "igsmanalysis.h"
#include "iknownfreqdetect.h"
#include "imultiadf4350.h"
#include "parameters.h"
#include "scriptedcalc.h"

// The spectrum fetch and the point <-> frequency conversions on the program's device thread, bound to
// the real library core: its input controls give the level corrections, and calculators scripted here
// stand in for the FFT where a test needs a known spectrum or point table. The last test runs the real
// library in demo mode through the acquisition loop.

namespace
{
constexpr double kSentinel = -7777.0;

// Every input type gets a channel, so that every type can be selected; the gains are set to distinct
// non-zero values so that each correction term shows in the result.
class FetchTest : public testing::Test
{
protected:
    CDeviceThread& thread = g_DeviceThread;

    void SetUp() override
    {
        g_FreqOffset = 0.0;
        IControlBits* bits = thread.m_pControlBits;
        bits->ClearChannels();
        for (int type = 0; type <= 6; ++type)
            bits->AddChannel(type, L"T", L"Type", 61e6);
    }

    void TearDown() override { g_FreqOffset = 0.0; }

    // Selects the type, then sets the gains (selecting the wired-line type resets its gain stages).
    void SelectType(int type)
    {
        ASSERT_TRUE(thread.SetChannelType(type));
        thread.m_pSky->SetAttenuator(15);
        thread.m_pSky->SetAmplSwitch(1);
        thread.m_pSky->SetAmpl(12);
        thread.m_pSky->SetGain(1);
        thread.m_pDla->SetGainRow(9);
        thread.m_pAcoustic->SetGain(4);
        attenuatorDb = thread.m_pSky->GetAttenuator();
        skyGainDb = thread.m_pSky->GetGainDb();
        acousticGainDb = thread.m_pAcoustic->GetGainDb();
        dlaGainDb = thread.m_pDla->GetGainDb();
        ASSERT_NE(attenuatorDb, 0);
        ASSERT_NE(skyGainDb, 0);
        ASSERT_NE(acousticGainDb, 0);
        ASSERT_NE(dlaGainDb, 0);
    }

    double attenuatorDb = 0.0;
    double skyGainDb = 0.0;
    double acousticGainDb = 0.0;
    double dlaGainDb = 0.0;
};

TEST_F(FetchTest, LevelCorrectionsFollowTheInputChainOfEachType)
{
    struct Row
    {
        int type;
        bool attenuator, skyGain, acousticGain, dlaGain;
    };
    const Row rows[] = {
        {0, true, true, false, false},  {1, false, true, false, false}, {2, false, true, false, false},
        {3, true, false, false, false}, {4, false, false, true, true},  {5, false, true, false, false},
        {6, false, false, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        SelectType(row.type);
        // The amplifier switch is on in every row: 20 dB off everywhere.
        const double expectedOffset =
            (row.attenuator ? attenuatorDb : 0.0) - 20.0 - (row.skyGain ? skyGainDb : 0.0) -
            (row.acousticGain ? acousticGainDb : 0.0) - (row.dlaGain ? dlaGainDb : 0.0);
        std::vector<double> levels{-100.0, 0.0, 12.5};
        thread.CorrectLevels(levels);
        EXPECT_DOUBLE_EQ(levels[0], -100.0 + expectedOffset);
        EXPECT_DOUBLE_EQ(levels[1], expectedOffset);
        EXPECT_DOUBLE_EQ(levels[2], 12.5 + expectedOffset);

        double one = -50.0;
        thread.CorrectLevel(&one);
        EXPECT_DOUBLE_EQ(one, -50.0 + expectedOffset);
    }
}

TEST_F(FetchTest, ConverterBandRaisesTheRangeSpectrumAndInvertsTheLowerBands)
{
    SelectType(0);
    CScriptedCalc calc;
    calc.result = {-90.0, -80.0, -70.0, -60.0};
    calc.freqTable = {100.0, 101.0, 102.0, 103.0};
    calc.intTable = {1, 1, 2, 2};
    std::vector<double> corrected = calc.result;
    thread.CorrectLevels(corrected);
    std::vector<double> reversed(corrected.rbegin(), corrected.rend());

    struct Row
    {
        double offsetMHz;
        double addedDb;
        bool inverted;
    };
    const Row rows[] = {{0.0, 0.0, false}, {5000.0, 30.0, true}, {7000.0, 30.0, true}, {7000.5, 30.0, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.offsetMHz);
        g_FreqOffset = row.offsetMHz;
        std::vector<double> out;
        std::vector<double> freqTable;
        std::vector<int> valueTable;
        const std::vector<double> i{1.0, 2.0};
        ASSERT_TRUE(thread.GetRangeSpectrum(&calc, nullptr, i, i, out, freqTable, valueTable));
        const std::vector<double>& base = row.inverted ? reversed : corrected;
        ASSERT_EQ(out.size(), base.size());
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_DOUBLE_EQ(out[k], base[k] + row.addedDb) << k;
        // The point tables keep the calculator's order: the views map points through them.
        EXPECT_EQ(freqTable, calc.freqTable);
        EXPECT_EQ(valueTable, calc.intTable);
    }
}

TEST_F(FetchTest, RangeSpectrumOfEmptySamplesOrAMultiRangeSweep)
{
    SelectType(0);
    CScriptedCalc calc;
    calc.result = {-90.0, -80.0};
    calc.freqTable = {100.0, 101.0};
    std::vector<double> out{1.0, 2.0, 3.0};
    std::vector<double> freqTable{55.0};
    std::vector<int> valueTable{7};
    EXPECT_FALSE(thread.GetRangeSpectrum(&calc, nullptr, {}, {}, out, freqTable, valueTable));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(calc.calculations, 0);

    // A multi-range sweep takes the current range's spectrum; its points carry no frequencies of their
    // own (the synthesizer's range gives them), whatever the last single-range spectrum's table held.
    CScriptedMultiCalc multi;
    multi.result = {-50.0, -40.0, -30.0};
    thread.m_pMultiAdf->AddRange(100.0, 150.0);
    thread.m_pMultiAdf->AddRange(200.0, 250.0);
    thread.m_pMultiAdf->SetEnabled(true);
    const std::vector<double> i{1.0};
    EXPECT_TRUE(thread.GetRangeSpectrum(&calc, &multi, i, i, out, freqTable, valueTable));
    thread.m_pMultiAdf->SetEnabled(false);
    EXPECT_EQ(multi.lastRange, thread.m_pMultiAdf->GetCurrentRange());
    EXPECT_EQ(calc.calculations, 0);
    std::vector<double> expected = multi.result;
    thread.CorrectLevels(expected);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(freqTable, std::vector<double>(3, 0.0));
    EXPECT_EQ(valueTable, std::vector<int>(3, 0));
}

TEST_F(FetchTest, BasebandInputsGetTheDdcSpectrumMirroredWithoutItsFirstBin)
{
    CScriptedCalc calc;
    calc.result = {-10.0, -20.0, -30.0, -40.0, -50.0};
    // The converter adds its 30 dB to the DDC spectrum too, but never inverts it.
    g_FreqOffset = 3000.0;
    for (int type = 0; type <= 6; ++type)
    {
        SCOPED_TRACE(type);
        SelectType(type);
        std::vector<double> expected =
            type == 0 || type == 3 ? calc.result : std::vector<double>{-50.0, -40.0, -30.0, -20.0};
        thread.CorrectLevels(expected);
        for (double& level : expected)
            level += 30.0;
        std::vector<double> out;
        const std::vector<double> i{1.0, 2.0};
        ASSERT_TRUE(thread.GetDdcData(&calc, i, i, out));
        EXPECT_EQ(out, expected);
    }
    std::vector<double> out{1.0};
    EXPECT_FALSE(thread.GetDdcData(&calc, {}, {}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(thread.GetDemodData(&calc, {}, out));
}

TEST_F(FetchTest, ConverterSweepFillsItsPanoramaSlots)
{
    SelectType(0);
    CScriptedCalc calc;
    // 504 points in 4 sweep steps: 252 slots of two points each.
    for (int k = 0; k < 504; ++k)
        calc.result.push_back(-150.0 + (k * 37 % 101));
    struct Row
    {
        int count;
        int steps;
        int filledSlots;  // from slot 0
        bool fromTheEnd;
    };
    const Row rows[] = {{0, 4, 0, false}, {2, 4, 252, false},  {1, 4, 252, true},
                        {2, 0, 0, false}, {2, 1009, 0, false}, {2, 1, 1008, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.count << " " << row.steps);
        std::fill(std::begin(g_LmxPanorama), std::end(g_LmxPanorama), kSentinel);
        thread.m_pControlBits->SetLMX2595_Struct(row.count, row.steps);
        std::vector<double> out;
        std::vector<double> freqTable;
        std::vector<int> valueTable;
        const std::vector<double> i{1.0};
        ASSERT_TRUE(thread.GetRangeSpectrum(&calc, nullptr, i, i, out, freqTable, valueTable));
        const int n = static_cast<int>(out.size());
        const double perSlot = row.filledSlots > 0 ? static_cast<double>(n) / row.filledSlots : 0.0;
        for (int slot = 0; slot < kLmxPanoramaSize; ++slot)
        {
            if (slot >= row.filledSlots)
            {
                ASSERT_EQ(g_LmxPanorama[slot], kSentinel) << slot;
                continue;
            }
            double maximum = -1000.0;
            for (int j = 0; j < perSlot; ++j)
            {
                const int offset = static_cast<int>(j + slot * perSlot);
                maximum =
                    std::max(maximum, out[static_cast<size_t>(row.fromTheEnd ? n - 1 - offset : offset)]);
            }
            ASSERT_DOUBLE_EQ(g_LmxPanorama[slot], maximum + 130.0) << slot;
        }
    }
    thread.m_pControlBits->SetLMX2595_Struct(0, 1);
}

// Fills the point tables through a range spectrum, as a fetch does.
void LoadTables(CDeviceThread& thread, const std::vector<double>& freqTable, const std::vector<int>& intTable)
{
    CScriptedCalc calc;
    calc.result.assign(freqTable.size(), -100.0);
    calc.freqTable = freqTable;
    calc.intTable = intTable;
    std::vector<double> out;
    const std::vector<double> i{1.0};
    thread.GetRangeSpectrum(&calc, nullptr, i, i, out, thread.m_FreqTable, thread.m_ValueTable);
}

// Several synthesizers: each block brings one range's row, and the known-frequency detector names its
// points through the device thread. The last single-range spectrum here was laid out over a known
// range of 290-320 MHz (its table holds their frequencies); the ranges now swept are 100-150 and
// 200-250 MHz. The row of 200-250 MHz is read under that range, not under the old layout: no signal of
// it is reported at 305 MHz, where the old table would put it. Without a device link the sweep has no
// point count yet, so every point of the range lies at its start (200 MHz).
TEST_F(FetchTest, TheKnownFrequencyDetectorReadsAMultiRangeRowUnderItsOwnRange)
{
    SelectType(0);
    constexpr int kPoints = 64;
    std::vector<double> knownLayout(kPoints);
    for (int k = 0; k < kPoints; ++k)
        knownLayout[static_cast<size_t>(k)] = 290.0 + k * 30.0 / kPoints;
    LoadTables(thread, knownLayout, std::vector<int>(kPoints, 0));
    ASSERT_DOUBLE_EQ(thread.IndexToFreq(kPoints / 2), 305.0);

    IAdf4350* adf = thread.m_pAdf;
    adf->SetFreqLimits(30.0, 6000.0);
    adf->SetScanRange(200.0, 250.0);
    adf->SetEnabled(true);
    IMultiAdf4350* multiAdf = thread.m_pMultiAdf;
    multiAdf->SetRanges({{100.0, 150.0}, {200.0, 250.0}});
    multiAdf->SetEnabled(true);
    multiAdf->NextRange();
    ASSERT_EQ(multiAdf->GetCurrentRange(), 1);

    // The row of 200-250 MHz with a signal on its middle points.
    CScriptedMultiCalc multi;
    multi.result.assign(kPoints, -100.0);
    for (int k = kPoints / 2 - 2; k <= kPoints / 2 + 2; ++k)
        multi.result[static_cast<size_t>(k)] = k == kPoints / 2 ? -40.0 : -60.0;
    CScriptedCalc calc;
    std::vector<double> out;
    const std::vector<double> i{1.0};
    ASSERT_TRUE(thread.GetRangeSpectrum(&calc, &multi, i, i, out, thread.m_FreqTable, thread.m_ValueTable));

    // 1 MHz channels centred on whole megahertz: range 0 over the old layout's 300-310 MHz, range 1 over
    // the swept range.
    auto band = [](double startMHz, double endMHz, double firstMHz)
    {
        KNOWN_FREQ_RANGE range;
        range.Name = L"range";
        range.StartFreq = firstMHz;
        range.EndFreq = endMHz;
        range.Band = 1.0;
        range.Step = 1.0;
        range.StartChannel = 0;
        range.EndChannel = static_cast<int>(endMHz - startMHz);
        return range;
    };
    IKnownFreqDetect* detector = thread.m_pKnownFreq1;
    detector->ClearRanges();
    detector->AddRange(band(300.0, 310.0, 299.5));
    detector->AddRange(band(200.0, 250.0, 199.5));
    detector->SelectRanges({0, 1});
    detector->ProcessSpectrum(&calc, &multi, {});
    const std::vector<KNOWN_FREQ_DETECTION> found = detector->GetDetections();

    detector->ClearRanges();
    multiAdf->SetEnabled(false);
    multiAdf->ClearRanges();
    adf->SetEnabled(false);
    LoadTables(thread, {}, {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rangeIndex, 1) << "named in the swept range, not at 305 MHz of the old layout";
}

TEST_F(FetchTest, FrequencyToPointTakesTheNearestAndTheLowerOfTwoEqual)
{
    LoadTables(thread, {100.0, 110.0, 120.0}, {4, 5, 6});
    struct Row
    {
        double freqMHz;
        int index;
    };
    const Row rows[] = {{105.0, 0}, {115.0, 1}, {115.1, 2}, {50.0, 0}, {500.0, 2}, {110.0, 1}};
    for (const Row& row : rows)
        EXPECT_EQ(thread.FreqToIndex(row.freqMHz), row.index) << row.freqMHz;
    EXPECT_EQ(thread.GetValue(1), 5);
    EXPECT_EQ(thread.GetValue(3), 0) << "outside the table";
    EXPECT_EQ(thread.GetValue(-1), 0);
}

TEST_F(FetchTest, FrequencyToPointsGivesOneIndexPerAscendingRun)
{
    struct Row
    {
        std::vector<double> table;
        double freqMHz;
        std::vector<int32_t> indices;
    };
    const Row rows[] = {
        {{100.0, 110.0, 120.0, 105.0, 115.0}, 112.0, {1, 4}},
        {{100.0, 110.0, 120.0, 105.0, 115.0}, 100.0, {0, 3}},
        {{100.0, 110.0, 120.0}, 119.0, {2}},
        {{100.0, 110.0, 90.0, 95.0, 80.0}, 92.5, {0, 2, 4}},
        {{100.0, 110.0, 120.0, 100.0, 110.0, 120.0}, 105.0, {0, 3}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.freqMHz);
        LoadTables(thread, row.table, std::vector<int>(row.table.size(), 0));
        EXPECT_EQ(thread.FreqToIndices(row.freqMHz), row.indices);
    }
}

TEST_F(FetchTest, PointToFrequencyFallsBackToTheScanRangeAtAZeroEntry)
{
    LoadTables(thread, {0.0, 110.0, 120.0}, {0, 0, 0});
    IAdf4350* adf = thread.m_pAdf;
    adf->SetScanRange(400.0, 460.0);
    adf->SetEnabled(true);
    // The point count comes from the device link; with none yet the scan step is 0 and the formula
    // gives the scan start.
    ASSERT_EQ(adf->GetNumberGarms(), 0);
    EXPECT_EQ(thread.GetScanStep(), 0.0);

    adf->SetFreqLimits(30.0, 6000.0);
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(1), 110.0);
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(0), 400.0);
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(7), 400.0) << "beyond the table: formula";
    g_FreqOffset = 9000.0;
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(1), 9110.0);
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(0), 9400.0);

    // Below the synthesizer's minimum the point has no frequency, converter or not.
    adf->SetFreqLimits(500.0, 6000.0);
    EXPECT_EQ(thread.IndexToFreq(0), 0.0);
    EXPECT_DOUBLE_EQ(thread.IndexToFreq(2), 9120.0);

    // A zero first entry selects the formula, whose zero step must not produce an index from inf.
    EXPECT_EQ(thread.FreqToIndex(500.0), 0);
    EXPECT_EQ(thread.FreqToIndices(500.0), std::vector<int32_t>{0});
    adf->SetEnabled(false);
}

TEST_F(FetchTest, DdcAndDemodulatorFrequenciesMapToBinsOfTheDdcCalculator)
{
    SelectType(0);
    thread.m_pControlBits->SetTuneFreq(100e6);
    const double rateHz = thread.m_pControlBits->GetSampleRate(-1);
    const double tuneHz = thread.m_pControlBits->GetTuneFreq();
    ASSERT_GT(rateHz, 0.0);
    CScriptedCalc calc;
    calc.pointCount = 4096;
    ICalcFft* saved = thread.m_pDdcFft1;
    thread.m_pDdcFft1 = &calc;
    const double lowerMHz = (tuneHz - rateHz / 2) / 1e6;
    const double binMHz = rateHz / 1e6 / 4096;
    const int ddcLower = thread.DdcFreqToIndex(lowerMHz + 0.5 * binMHz);
    const int ddcTenth = thread.DdcFreqToIndex(lowerMHz + 10.5 * binMHz);
    const int demodTenth = thread.DemodFreqToIndex(10.5 * binMHz);
    // Without a point count there is no bin width: index 0, not a conversion of infinity.
    calc.pointCount = 0;
    const int ddcNoPoints = thread.DdcFreqToIndex(lowerMHz + 10.5 * binMHz);
    const int demodNoPoints = thread.DemodFreqToIndex(10.5 * binMHz);
    thread.m_pDdcFft1 = saved;
    EXPECT_EQ(ddcLower, 0);
    EXPECT_EQ(ddcTenth, 10);
    EXPECT_EQ(demodTenth, 10);
    EXPECT_EQ(ddcNoPoints, 0);
    EXPECT_EQ(demodNoPoints, 0);
}

// The analysis compares its threshold with the range pane's corrected trace: every fetch feeds it the
// corrected levels, so an adaptive threshold lies where the trace lies and a fixed one stays at its
// dBm, whether the threshold is drawn (any number of times) or not.
TEST_F(FetchTest, TheAnalysisThresholdIsInTheTracesLevelsWhetherOrNotItIsDrawn)
{
    SelectType(0);
    CScriptedCalc calc;
    calc.result.assign(300, -100.0);
    calc.correctionRow = calc.result;
    ICalcFft* saved = thread.m_pRangeFft1;
    thread.m_pRangeFft1 = &calc;
    std::vector<double> correctedTrace = calc.result;
    thread.CorrectLevels(correctedTrace);
    const double offsetDb = correctedTrace[0] - calc.result[0];
    ASSERT_NE(offsetDb, 0.0);

    const struct
    {
        int mode;
        double expectedDb;
    } modes[] = {{1, correctedTrace[0] + 10.0}, {0, -150.0}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        thread.m_pAnalysis->SetParameters(m.mode, -150.0, 10.0, 5000, 0.0, false, -1);
        for (int draws : {0, 1, 3})
        {
            SCOPED_TRACE(draws);
            thread.m_RangeI.assign(300, 0.0);
            thread.m_RangeQ.assign(300, 0.0);
            thread.m_RangeMark = thread.SweepMarkInForce();
            ASSERT_TRUE(thread.FetchData());
            EXPECT_EQ(thread.m_RangeSpectrum, correctedTrace);
            for (int k = 0; k < draws; ++k)
                thread.GetAnalysisSpectrum();
            int shift = -1;
            const std::vector<double>& threshold = thread.m_pAnalysis->GetAverage(&shift);
            ASSERT_EQ(threshold.size(), correctedTrace.size());
            for (double value : threshold)
                ASSERT_NEAR(value, m.expectedDb, 1e-9);
            EXPECT_EQ(thread.GetAnalysisSpectrum(), &threshold) << "the drawn line is that threshold";
        }
    }
    EXPECT_EQ(calc.correctionRow, calc.result) << "the calculator's own row is left as it was";
    thread.m_pRangeFft1 = saved;
    thread.m_pAnalysis->SetParameters(1, -50.0, 50.0, 5000, 0.0, false, -1);
}

// Under a converter band the fetch makes one range row: the converter's gain and order are applied
// where it is made, and every reader takes that row. The pane shows it with the input chain's
// correction, the analysis threshold is built from the very trace the pane shows, the detectors read it
// before the correction, and the GSM analysis gets the sweep's unaveraged spectrum laid out alike.
TEST_F(FetchTest, UnderAConverterBandEveryRangeReaderTakesTheOneRangeRow)
{
    SelectType(0);
    constexpr int kPoints = 300;
    CScriptedCalc calc;
    // A slope with a peak near the start: laid out backwards, every reader must find the peak near
    // the end.
    for (int k = 0; k < kPoints; ++k)
        calc.result.push_back(k == 20 ? -40.0 : -140.0 + 0.1 * k);
    calc.correctionRow = calc.result;
    ICalcFft* saved = thread.m_pRangeFft1;
    thread.m_pRangeFft1 = &calc;
    // The GSM analysis takes the same sweep from a calculator of its own, which never averages.
    CScriptedCalc gsmCalc;
    gsmCalc.result = calc.result;
    ICalcFft* savedGsm = thread.m_pGsmRangeFft;
    thread.m_pGsmRangeFft = &gsmCalc;
    const double correctionDb = thread.LevelCorrectionDb();
    ASSERT_NE(correctionDb, 0.0);
    // A threshold that follows each point (an average over one point), 10 dB above it.
    thread.m_pAnalysis->SetParameters(1, 0.0, 10.0, 1, 0.0, false, -1);
    // Three GSM channels of 100 points each, the maximum of each, no averaging over spectra.
    IGsmAnalysis* gsm = thread.m_pGsmAnalysis;
    gsm->SetBand(0.0, 3, 100.0, kPoints);
    gsm->SetAveraging(1, 0, 0);
    gsm->Start();

    const struct
    {
        double offsetMHz;
        double gainDb;
        bool reversed;
    } bands[] = {{0.0, 0.0, false}, {1500.0, 30.0, true}, {11000.0, 30.0, false}};
    for (const auto& band : bands)
    {
        SCOPED_TRACE(band.offsetMHz);
        g_FreqOffset = band.offsetMHz;
        std::vector<double> row = calc.result;
        if (band.reversed)
            std::reverse(row.begin(), row.end());
        for (double& level : row)
            level += band.gainDb;
        thread.m_RangeI.assign(kPoints, 0.0);
        thread.m_RangeQ.assign(kPoints, 0.0);
        thread.m_RangeMark = thread.SweepMarkInForce();
        ASSERT_TRUE(thread.FetchData());

        ASSERT_EQ(thread.m_RangeRow.size(), row.size());
        ASSERT_EQ(thread.m_RangeSpectrum.size(), row.size());
        int shift = -1;
        const std::vector<double>& threshold = thread.m_pAnalysis->GetAverage(&shift);
        ASSERT_EQ(threshold.size(), row.size());
        for (size_t k = 0; k < row.size(); ++k)
        {
            ASSERT_DOUBLE_EQ(thread.m_RangeRow[k], row[k]) << k;
            ASSERT_DOUBLE_EQ(thread.m_RangeSpectrum[k], row[k] + correctionDb) << k;
            ASSERT_NEAR(threshold[k], thread.m_RangeSpectrum[k] + 10.0, 1e-9) << k;
        }
        const std::vector<double>& channels = gsm->GetResults();
        ASSERT_EQ(channels.size(), 3u);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(channels[c],
                             *std::max_element(row.begin() + 100 * c, row.begin() + 100 * (c + 1)))
                << "channel " << c;
    }
    EXPECT_EQ(gsmCalc.calculations, 3) << "one unaveraged spectrum per fetch";
    gsm->Stop();
    g_FreqOffset = 0.0;
    thread.m_pRangeFft1 = saved;
    thread.m_pGsmRangeFft = savedGsm;
    thread.m_pAnalysis->SetParameters(1, -50.0, 50.0, 5000, 0.0, false, -1);
}

// The device loop marks each block with the plan in force when it began to read it. A command that
// changes the plan (a range, the limits, a known range, the channel, a converter band, the multi-range
// list or mode) leaves the blocks taken before it to no range reader: the fetch computes no spectrum,
// feeds no analysis and hands the tick no samples. The first block of the new plan restarts the
// averaging of every range calculator; the blocks after it average on.
TEST_F(FetchTest, ABlockOfAPlanNoLongerInForceReachesNoRangeReaderAndTheNewPlansFirstRestartsTheAveraging)
{
    SelectType(0);
    CScriptedCalc calc;
    calc.result.assign(300, -100.0);
    calc.correctionRow = calc.result;
    CScriptedMultiCalc multi;
    ICalcFft* saved = thread.m_pRangeFft1;
    ICalcMultiFft* savedMulti = thread.m_pMultiRangeFft1;
    thread.m_pRangeFft1 = &calc;
    thread.m_pMultiRangeFft1 = &multi;
    IControlBits* bits = thread.m_pControlBits;
    IAdf4350* adf = thread.m_pAdf;
    IMultiAdf4350* multiAdf = thread.m_pMultiAdf;
    // Channels that tune the known range.
    for (int type = 0; type <= 6; ++type)
    {
        bits->GetChannel(type)->SetStartFreq(40.0);
        bits->GetChannel(type)->SetStopFreq(6030.0);
    }
    const int channel = bits->GetCurrentChannelIndex();
    const bool sweeping = adf->IsEnabled();
    const bool onlyDdc = adf->IsOnlyDdc();
    const int clockDivider = bits->GetClkDivCnt();
    const double minMHz = adf->GetMinFreq();
    const double maxMHz = adf->GetMaxFreq();
    const auto takeBlock = [&]
    {
        thread.m_RangeI.assign(300, 1.0);
        thread.m_RangeQ.assign(300, 1.0);
        thread.m_RangeMark = thread.SweepMarkInForce();
    };
    takeBlock();
    ASSERT_TRUE(thread.FetchData());
    double start = 0.0;
    double stop = 0.0;
    adf->GetScanRange(&start, &stop);

    const struct
    {
        const char* command;
        std::function<void()> change;
    } commands[] = {
        {"the scan range", [&] { adf->SetScanRange(start + 10.0, stop); }},
        {"the limits", [&] { adf->SetFreqLimits(adf->GetMinFreq() + 1.0, adf->GetMaxFreq()); }},
        {"the clock divider", [&] { bits->SetClkDivCnt(bits->GetClkDivCnt() == 8 ? 0 : 8); }},
        {"the sweep switched off", [&] { adf->SetEnabled(!adf->IsEnabled()); }},
        {"only the band", [&] { adf->SetOnlyDdc(!adf->IsOnlyDdc()); }},
        {"a known range ticked",
         [&] {
             bits->SetKnownRanges({KNOWN_RANGE_ITEM{"k", 290.0, 320.0}});
         }},
        {"the known ranges cleared", [&] { bits->ClearKnownRanges(); }},
        {"the multi-range list",
         [&] {
             multiAdf->SetRanges({{453.0, 457.5}, {463.0, 467.5}});
         }},
        {"the multi-range sweep switched on", [&] { multiAdf->SetEnabled(true); }},
        {"the multi-range sweep switched off", [&] { multiAdf->SetEnabled(false); }},
        {"another channel", [&] { bits->SetCurrentChannel(bits->GetCurrentChannelIndex() == 3 ? 0 : 3); }},
        {"a converter band", [&] { g_FreqOffset = g_FreqOffset.load() == 0.0 ? 1500.0 : 0.0; }},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.command);
        takeBlock();
        c.change();
        const int calculations = calc.calculations;
        const int averagingSets = calc.averagingSets;
        const int multiClears = multi.clears;
        thread.m_DdcI.assign(1, std::vector<double>(8, 1.0));
        ASSERT_TRUE(thread.FetchData());
        EXPECT_TRUE(thread.m_RangeI.empty()) << "the tick would hand the old plan's samples on";
        EXPECT_TRUE(thread.m_RangeSpectrum.empty());
        EXPECT_EQ(calc.calculations, calculations) << "a spectrum computed of the old plan's samples";
        EXPECT_FALSE(thread.IsFetchedSweepInForce());

        takeBlock();
        ASSERT_TRUE(thread.FetchData());
        EXPECT_FALSE(thread.m_RangeI.empty());
        EXPECT_TRUE(thread.IsFetchedSweepInForce());
        EXPECT_EQ(thread.GetSweepMark(), thread.SweepMarkInForce());
        EXPECT_EQ(calc.averagingSets, averagingSets + 1)
            << "the new plan's first block averaged with the old";
        EXPECT_EQ(multi.clears, multiClears + 1);

        takeBlock();
        ASSERT_TRUE(thread.FetchData());
        EXPECT_EQ(calc.averagingSets, averagingSets + 1)
            << "a block of the same plan restarted the averaging";
    }
    // What the loop's own blocks write within one plan advances none.
    const SWEEP_MARK inForce = thread.SweepMarkInForce();
    bits->SetKnownRangePositions(bits->GetKnownRanges(), {});
    adf->SetGroupBlocks(adf->GetGroupBlocks() + 1);
    adf->SetScanRange(start, stop);
    const SWEEP_MARK moved = thread.SweepMarkInForce();
    adf->SetScanRange(start, stop);
    bits->SetCurrentChannel(bits->GetCurrentChannelIndex());
    EXPECT_EQ(thread.SweepMarkInForce(), moved) << "the same values set again";
    EXPECT_NE(moved, inForce);

    multiAdf->SetEnabled(false);
    multiAdf->ClearRanges();
    bits->SetCurrentChannel(channel);
    adf->SetEnabled(sweeping);
    adf->SetOnlyDdc(onlyDdc);
    adf->SetFreqLimits(minMHz, maxMHz);
    bits->SetClkDivCnt(clockDivider);
    g_FreqOffset = 0.0;
    thread.m_pRangeFft1 = saved;
    thread.m_pMultiRangeFft1 = savedMulti;
}

TEST_F(FetchTest, FetchGivesUpWhileTheBuffersAreBusy)
{
    thread.m_RangeI = {1.0, 2.0};
    thread.m_RangeQ = {3.0, 4.0};
    g_DataMutex.lock();
    EXPECT_FALSE(thread.FetchData());
    g_DataMutex.unlock();
    EXPECT_EQ(thread.m_RangeI, (std::vector<double>{1.0, 2.0})) << "nothing scaled";
}

TEST_F(FetchTest, FetchScalesEachSampleBufferOverItsOwnLength)
{
    SelectType(2);
    CScriptedCalc calc;
    calc.result = {-90.0, -80.0};
    ICalcFft* saved = thread.m_pRangeFft1;
    thread.m_pRangeFft1 = &calc;
    thread.m_RangeI = {1000.0, -2000.0, 3000.0};
    thread.m_RangeQ = {4000.0};
    thread.m_RangeMark = thread.SweepMarkInForce();
    const bool fetched = thread.FetchData();
    thread.m_pRangeFft1 = saved;
    ASSERT_TRUE(fetched);

    const double factor = 6.25e-05 * thread.m_pKelthar->GetChannelOscCorr0() / thread.m_pSky->GetGainScale();
    ASSERT_NE(factor, 0.0);
    ASSERT_EQ(thread.m_RangeI.size(), 3u);
    ASSERT_EQ(thread.m_RangeQ.size(), 1u);
    EXPECT_DOUBLE_EQ(thread.m_RangeI[2], 3000.0 * factor);
    EXPECT_DOUBLE_EQ(thread.m_RangeQ[0], 4000.0 * factor);
    std::vector<double> expected = calc.result;
    thread.CorrectLevels(expected);
    EXPECT_EQ(thread.m_RangeSpectrum, expected);
    // The mutex is free again.
    ASSERT_TRUE(g_DataMutex.tryLock());
    g_DataMutex.unlock();
}

// Runs the loop until `done` holds, fetching and clearing every data-ready, as the GUI does.
template <typename Done>
bool FetchUntil(CDeviceThread& thread, int timeoutMs, Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs)
    {
        if (thread.IsDataReady())
        {
            const bool fetched = thread.FetchData();
            thread.ClearDataReady();
            if (fetched && done())
                return true;
        }
        QThread::msleep(5);
    }
    return false;
}

TEST_F(FetchTest, DemoModeDeliversRangeThenDdcAndDemodulatorSpectra)
{
    ASSERT_TRUE(thread.SetChannelType(0));
    InitCalculatorsWithoutDevice(thread);
    g_Parameters.SetInt("RangePane", "GraphMode", 1);
    g_Parameters.SetInt("DdcPane", "GraphMode", 1);
    g_Parameters.SetInt("DemodPane", "GraphMode", 1);
    thread.SetDemoMode(true);
    thread.Start();

    EXPECT_TRUE(FetchUntil(thread, 2000, [&] { return !thread.m_RangeSpectrum.empty(); }));
    EXPECT_FALSE(thread.m_RangeSpectrum2.empty());
    EXPECT_TRUE(FetchUntil(thread, 5000,
                           [&] { return !thread.m_DdcSpectrum.empty() && !thread.m_DemodSpectrum.empty(); }));
    ASSERT_FALSE(thread.m_DdcSpectra2.empty());
    EXPECT_EQ(thread.m_DdcSpectra2[0].size(), thread.m_DdcSpectrum.size());
    ASSERT_FALSE(thread.m_DemodSpectra2.empty());
    EXPECT_EQ(thread.m_DemodSpectra2[0].size(), thread.m_DemodSpectrum.size());

    // A library exception during a fetch drops the sweep and clears data ready.
    CScriptedCalc failing;
    failing.throwOnCalculate = true;
    // The loop itself never uses the range calculators: only the fetch does.
    ICalcFft* saved = thread.m_pRangeFft1;
    thread.m_pRangeFft1 = &failing;
    bool threw = false;
    for (int attempt = 0; attempt < 400 && !threw; ++attempt)
    {
        if (thread.IsDataReady())
        {
            // While data ready is set the loop takes no block, so the buffers are never busy here.
            threw = !thread.FetchData();
            if (threw)
            {
                EXPECT_FALSE(thread.IsDataReady());
            }
            thread.ClearDataReady();
        }
        QThread::msleep(5);
    }
    thread.m_pRangeFft1 = saved;
    thread.Stop();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(thread.IsFinished());
}
}  // namespace
