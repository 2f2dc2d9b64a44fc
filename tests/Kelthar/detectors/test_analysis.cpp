#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fakegarmconv.h"
#include "fftanalysis.h"

// Spectra here are built from a flat floor with runs of points lifted above a fixed threshold, on a
// converter where point i lies at 100 + i MHz, so every expected frequency can be read off the run.
// A result ends on the first point back at or below the threshold (an exclusive end), so a run lifted
// over points 10..14 is reported from 110 to 115 MHz.

namespace
{
constexpr double kFloor = -100.0;
constexpr double kThreshold = -50.0;
// The level the engine gives a point with no signal, which a template's points were once set to.
constexpr double kNoSignal = -170.0;
// A quiet band: the noise, and a threshold over it less than 10 dB above kNoSignal.
constexpr double kQuietFloor = -180.0;
constexpr double kQuietThreshold = -169.0;

struct Lift
{
    int first;
    int last;
    double level;
};

std::vector<double> Spectrum(int n, const std::vector<Lift>& runs)
{
    std::vector<double> spectrum(static_cast<size_t>(n), kFloor);
    for (const Lift& run : runs)
    {
        for (int i = run.first; i <= run.last; ++i)
            spectrum[static_cast<size_t>(i)] = run.level;
    }
    return spectrum;
}

class AnalysisTest : public testing::Test
{
protected:
    AnalysisTest() : conv(100.0, 1.0)
    {
        analysis.SetGarmConv(&conv);
        analysis.SetParameters(0, kThreshold, 50.0, 5000, 0.0, false, 0);
    }

    // Feeds the spectrum and analyses it against the templates, with history.
    const std::vector<ANALYSIS_RESULT_ITEM>& Analyse(const std::vector<double>& spectrum,
                                                     const std::vector<ARCHIVE_SIGNAL_ENTRY>& templates = {},
                                                     bool noHistory = false)
    {
        analysis.AddSpectrum(spectrum, 0);
        analysis.Start(spectrum, templates, noHistory, spectrum);
        return analysis.GetResults();
    }

    // The published results as (status, first MHz, last MHz), in list order.
    std::vector<std::vector<double>> Summary() { return Summary(analysis.GetResults()); }
    static std::vector<std::vector<double>> Summary(const std::vector<ANALYSIS_RESULT_ITEM>& results)
    {
        std::vector<std::vector<double>> out;
        for (const ANALYSIS_RESULT_ITEM& item : results)
            out.push_back({static_cast<double>(item.status), item.startFreq, item.endFreq});
        return out;
    }

    CFakeGarmConv conv;
    CFftAnalysis analysis;
};

ARCHIVE_SIGNAL_ENTRY Span(double beginMHz, double endMHz)
{
    ARCHIVE_SIGNAL_ENTRY entry;
    entry.FreqBegin = beginMHz;
    entry.FreqEnd = endMHz;
    return entry;
}
}  // namespace

TEST_F(AnalysisTest, FollowingThresholdTracksTheTrendFromBothEnds)
{
    // A constant spectrum gives a constant trace at the offset above it, whatever the length.
    for (int n : {1, 10, 29, 30, 1000})
    {
        analysis.SetParameters(1, 0.0, 12.0, 64, 0.0, false, -1);
        analysis.AddSpectrum(std::vector<double>(static_cast<size_t>(n), -80.0), 7);
        int count = 0;
        const std::vector<double>& trace = analysis.GetAverage(&count);
        EXPECT_EQ(count, 7);
        ASSERT_EQ(trace.size(), static_cast<size_t>(n));
        for (double value : trace)
            EXPECT_DOUBLE_EQ(value, -68.0) << "n " << n;
    }

    // A step from -100 to -40 half way: the slow forward mean lags behind the step, the backward one
    // has already fallen on the low side, and the trace takes the lower of the two on each side.
    std::vector<double> step(3000, -100.0);
    std::fill(step.begin() + 1500, step.end(), -40.0);
    analysis.SetParameters(1, 0.0, 10.0, 50, 0.0, false, -1);
    analysis.AddSpectrum(step, 0);
    const std::vector<double>& trace = analysis.GetAverage(nullptr);
    EXPECT_NEAR(trace[100], -90.0, 1e-9);
    EXPECT_NEAR(trace[2900], -30.0, 1e-9);
    EXPECT_LT(trace[1500], -80.0) << "just past the step the forward mean is still low";
    EXPECT_LT(trace[1499], -80.0);
    for (size_t i = 1; i < trace.size(); ++i)
        ASSERT_GE(trace[i], trace[i - 1] - 1e-9) << "the trace of a rising step never falls, at " << i;

    // An averaging length below 1 would divide by zero: the trace follows the spectrum point by point.
    analysis.SetParameters(1, 0.0, 5.0, 0, 0.0, false, -1);
    analysis.AddSpectrum(step, 0);
    EXPECT_DOUBLE_EQ(analysis.GetAverage(nullptr)[10], -95.0);
    EXPECT_DOUBLE_EQ(analysis.GetAverage(nullptr)[2000], -35.0);

    // Fixed mode, and an empty spectrum leaves the trace alone.
    analysis.SetParameters(0, -42.0, 12.0, 64, 0.0, false, -1);
    analysis.AddSpectrum(std::vector<double>(5, -80.0), 0);
    analysis.AddSpectrum({}, 3);
    EXPECT_EQ(analysis.GetAverage(nullptr), std::vector<double>(5, -42.0));
}

TEST_F(AnalysisTest, SignalsAreNewThenPresentThenGoneThenDropped)
{
    EXPECT_FALSE(analysis.IsFinished());
    // Peak of A at point 12, with the first of two equal maxima winning.
    std::vector<double> first = Spectrum(200, {{10, 14, -30.0}, {50, 55, -20.0}});
    first[12] = -10.0;
    first[13] = -10.0;
    const std::vector<ANALYSIS_RESULT_ITEM>& results = Analyse(first);
    EXPECT_TRUE(analysis.IsFinished());
    ASSERT_EQ(Summary(), (std::vector<std::vector<double>>{{2, 110, 115}, {2, 150, 156}}));
    EXPECT_DOUBLE_EQ(results[0].peakFreq, 112.0);
    EXPECT_DOUBLE_EQ(results[0].level, -10.0);
    EXPECT_DOUBLE_EQ(results[0].excess, 40.0);
    EXPECT_DOUBLE_EQ(results[1].peakFreq, 150.0);

    // A stays (shifted by a point), B vanishes, C appears; the gone item comes after the found ones.
    Analyse(Spectrum(200, {{11, 14, -30.0}, {80, 85, -20.0}}));
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 111, 115}, {2, 180, 186}, {3, 150, 156}}));

    // Everything vanishes: each is reported gone once...
    Analyse(Spectrum(200, {}));
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{3, 111, 115}, {3, 180, 186}}));
    // ...and is gone from the list after that.
    Analyse(Spectrum(200, {}));
    EXPECT_TRUE(analysis.GetResults().empty());
    EXPECT_TRUE(analysis.IsFinished()) << "nothing clears the finished flag";
}

TEST_F(AnalysisTest, ClearingForgetsTheHistoryButKeepsThePublishedList)
{
    const std::vector<double> spectrum = Spectrum(200, {{10, 14, -30.0}, {50, 55, -20.0}});
    Analyse(spectrum);
    Analyse(spectrum);
    ASSERT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 110, 115}, {0, 150, 156}}));
    analysis.ClearResults();
    EXPECT_EQ(analysis.GetResults().size(), 2u);
    Analyse(spectrum);
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{2, 110, 115}, {2, 150, 156}}));
}

TEST_F(AnalysisTest, SpectraThatDoNotFitTheTraceChangeNothing)
{
    Analyse(Spectrum(200, {{10, 14, -30.0}}));
    const std::vector<std::vector<double>> before = Summary();
    const std::vector<double> other = Spectrum(150, {{60, 70, -30.0}});
    analysis.Start(other, {}, false, other);
    EXPECT_EQ(Summary(), before);

    // A level trace shorter than the spectrum would be read past its end.
    const std::vector<double> spectrum = Spectrum(200, {{60, 70, -30.0}});
    analysis.Start(spectrum, {}, false, std::vector<double>(100, -30.0));
    EXPECT_EQ(Summary(), before);

    CFftAnalysis fresh;
    fresh.SetGarmConv(&conv);
    fresh.Start(spectrum, {}, false, spectrum);
    EXPECT_FALSE(fresh.IsFinished()) << "no trace has been built yet";
    CFftAnalysis noConverter;
    noConverter.AddSpectrum(spectrum, 0);
    noConverter.Start(spectrum, {}, false, spectrum);
    EXPECT_FALSE(noConverter.IsFinished());
}

TEST_F(AnalysisTest, TemplateSpansAreBlankedWithAMarginOfOneMegahertz)
{
    // The run covers points 20..24, 120..124 MHz, and ends at 125 MHz.
    struct Case
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> templates;
        std::vector<std::vector<double>> expected;
    };
    const std::vector<Case> cases = {
        {{}, {{2, 120, 125}}},
        {{Span(121.0, 123.0)}, {}},
        {{Span(125.0, 130.0)}, {{2, 120, 124}}},
        {{Span(125.5, 130.0)}, {{2, 120, 125}}},
        {{Span(110.0, 119.0)}, {{2, 121, 125}}},
        {{Span(110.0, 118.5)}, {{2, 120, 125}}},
        {{Span(110.0, 115.0), Span(122.0, 122.0)}, {{2, 120, 121}, {2, 124, 125}}},
        {{Span(130.0, 110.0)}, {{2, 120, 125}}},  // a reversed span blanks nothing
        // Spans in any order, nested, overlapping and reversed among each other blank their union.
        {{Span(124.0, 124.0), Span(130.0, 110.0), Span(110.0, 115.0), Span(111.0, 112.0)}, {{2, 120, 123}}},
        {{Span(123.0, 140.0), Span(110.0, 119.0), Span(119.5, 121.0)}, {}},
        {{Span(std::nan(""), 122.0), Span(122.0, std::nan(""))}, {{2, 120, 125}}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        CFftAnalysis fresh;
        fresh.SetGarmConv(&conv);
        fresh.SetParameters(0, kThreshold, 0.0, 1, 0.0, false, 0);
        const std::vector<double> spectrum = Spectrum(200, {{20, 24, -30.0}});
        fresh.AddSpectrum(spectrum, 0);
        fresh.Start(spectrum, c.templates, false, spectrum);
        EXPECT_EQ(Summary(fresh.GetResults()), c.expected) << "case " << i;
    }
}

// On a quiet band, or with a low offset, the threshold can lie under the level the engine gives a point
// with no signal. A template's points are no part of any result there either: the template alone makes
// no result, and a signal under it is not reported.
TEST_F(AnalysisTest, ATemplateTakesOutItsPointsUnderAThresholdBelowTheNoSignalLevel)
{
    // Points at -180 dBm under a threshold of -175 dBm; the signal covers points 20..24, 120..124 MHz.
    struct Case
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> templates;
        std::vector<std::vector<double>> expected;
    };
    const std::vector<Case> cases = {
        {{}, {{2, 120, 125}}},
        {{Span(121.0, 123.0)}, {}},
        {{Span(125.0, 130.0)}, {{2, 120, 124}}},
        {{Span(150.0, 160.0)}, {{2, 120, 125}}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        CFftAnalysis fresh;
        fresh.SetGarmConv(&conv);
        fresh.SetParameters(0, kNoSignal - 5.0, 0.0, 1, 0.0, false, 0);
        std::vector<double> spectrum(200, kNoSignal - 10.0);
        for (size_t p = 20; p <= 24; ++p)
            spectrum[p] = -150.0;
        fresh.AddSpectrum(spectrum, 0);
        fresh.Start(spectrum, c.templates, false, spectrum);
        EXPECT_EQ(Summary(fresh.GetResults()), c.expected) << "case " << i;
    }
}

// With the exclusive end, a result of one point (start == end) is a run that opens on the last point.
TEST_F(AnalysisTest, RunsFromTheFirstPointAndOnePointResultsAreDroppedOnlyWithHistory)
{
    const std::vector<double> spectrum =
        Spectrum(200, {{0, 4, -30.0}, {30, 30, -30.0}, {60, 62, -30.0}, {199, 199, -30.0}});
    Analyse(spectrum);
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{2, 130, 131}, {2, 160, 163}}));

    CFftAnalysis plain;
    plain.SetGarmConv(&conv);
    plain.SetParameters(0, kThreshold, 0.0, 1, 0.0, false, 0);
    plain.AddSpectrum(spectrum, 0);
    plain.Start(spectrum, {}, true, spectrum);
    EXPECT_EQ(Summary(plain.GetResults()),
              (std::vector<std::vector<double>>{{0, 100, 105}, {0, 130, 131}, {0, 160, 163}, {0, 299, 299}}));

    // A run still open at the last point ends there.
    const std::vector<double> edge = Spectrum(200, {{195, 199, -30.0}});
    Analyse(edge);
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{2, 295, 299}, {3, 130, 131}, {3, 160, 163}}));
}

TEST_F(AnalysisTest, HysteresisKeepsAWeakenedSignalPresent)
{
    // The signal drops from 30 dB above the threshold to 5 dB below it.
    struct Case
    {
        double hysteresisDb;
        int expectedStatus;
    };
    for (const Case& c : std::vector<Case>{{0.0, 3}, {4.9, 3}, {5.1, 0}, {20.0, 0}})
    {
        CFftAnalysis fresh;
        fresh.SetGarmConv(&conv);
        fresh.SetParameters(0, kThreshold, 0.0, 1, c.hysteresisDb, false, 0);
        const std::vector<double> strong = Spectrum(200, {{40, 45, -20.0}});
        fresh.AddSpectrum(strong, 0);
        fresh.Start(strong, {}, false, strong);
        fresh.Start(strong, {}, false, strong);
        std::vector<double> weak = Spectrum(200, {{40, 45, -56.0}});
        weak[43] = -55.0;
        fresh.Start(weak, {}, false, weak);
        ASSERT_EQ(fresh.GetResults().size(), 1u) << c.hysteresisDb;
        EXPECT_EQ(fresh.GetResults()[0].status, c.expectedStatus) << c.hysteresisDb;
        EXPECT_DOUBLE_EQ(fresh.GetResults()[0].startFreq, 140.0);
    }
}

TEST_F(AnalysisTest, ASignalHeldByTheHysteresisIsStillKnownWhenItComesBack)
{
    analysis.SetParameters(0, kThreshold, 0.0, 1, 10.0, false, 0);
    Analyse(Spectrum(200, {{40, 45, -20.0}, {100, 105, -20.0}, {150, 155, -20.0}}));
    // A dips below the threshold and is held after B and C, which were found again: the history is no
    // longer in point order.
    Analyse(Spectrum(200, {{40, 45, -55.0}, {100, 105, -20.0}, {150, 155, -20.0}}));
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 200, 206}, {0, 250, 256}, {0, 140, 146}}));
    Analyse(Spectrum(200, {{42, 45, -20.0}, {100, 105, -20.0}, {150, 155, -20.0}}));
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 142, 146}, {0, 200, 206}, {0, 250, 256}}));
}

// On a quiet band the threshold lies a few dB over the noise, less than the hysteresis above the level
// of a point with no signal (-170 dBm + 10 dB is above -169 dBm), which a template's points were once
// read at. A signal a template now takes out must still go: the hysteresis holds only a signal whose
// own level fell under the threshold, also one whose real level sits exactly at the no-signal level,
// and one whose run a template cut short from the start (its end lies on the template's first point).
TEST_F(AnalysisTest, TheHysteresisHoldsAWeakenedSignalButNotOneATemplateTookOut)
{
    analysis.SetParameters(0, kQuietThreshold, 0.0, 1, 10.0, false, 0);
    struct Levels
    {
        double a;  // points 40..45
        double b;  // points 80..85
        double c;  // points 120..125
        double d;  // points 160..170; a template takes out 166 and up
    };
    auto spectrum = [](const Levels& levels)
    {
        std::vector<double> out(200, kQuietFloor);
        for (const Lift& run : {Lift{40, 45, levels.a}, Lift{80, 85, levels.b}, Lift{120, 125, levels.c},
                                Lift{160, 170, levels.d}})
        {
            for (int i = run.first; i <= run.last; ++i)
                out[static_cast<size_t>(i)] = run.level;
        }
        return out;
    };
    const ARCHIVE_SIGNAL_ENTRY overD = Span(267.0, 280.0);  // with its margin from 266 MHz, point 166
    const ARCHIVE_SIGNAL_ENTRY overA = Span(141.0, 144.0);  // with its margin exactly A's points

    const Levels strong{-150.0, -150.0, -150.0, -150.0};
    Analyse(spectrum(strong), {overD});
    ASSERT_EQ(Analyse(spectrum(strong), {overD}).size(), 4u);
    ASSERT_EQ(Summary(),
              (std::vector<std::vector<double>>{{0, 140, 146}, {0, 180, 186}, {0, 220, 226}, {0, 260, 266}}));

    // A keeps its level under a new template; B, C and D fall under the threshold, C exactly to the
    // no-signal level.
    const Levels weak{-150.0, -172.0, kNoSignal, -172.0};
    Analyse(spectrum(weak), {overD, overA});
    EXPECT_EQ(Summary(),
              (std::vector<std::vector<double>>{{0, 180, 186}, {0, 220, 226}, {0, 260, 266}, {3, 140, 146}}));
    Analyse(spectrum(weak), {overD, overA});
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 180, 186}, {0, 220, 226}, {0, 260, 266}}));

    // Once under a template a signal coming back stays unreported; the held ones still count as known.
    Analyse(spectrum(strong), {overD, overA});
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 180, 186}, {0, 220, 226}, {0, 260, 266}}));
}

// What a template takes out is told point by point: its points neither hold nor drop a signal beside
// them. Two neighbours merged into one result across a template, and a signal whose first points a new
// template's margin clips, are held when they fall just under the threshold, as without the template;
// a signal whose peak a template now covers goes. Each signal is found twice (new, then present) and
// then falls 3 dB under the threshold in the analysis that brings the templates of `after`.
TEST_F(AnalysisTest, TheHysteresisHoldsWhatLiesBesideATemplateInTheSameResult)
{
    struct Case
    {
        const char* name;
        std::vector<Lift> strong;
        std::vector<Lift> weak;
        std::vector<ARCHIVE_SIGNAL_ENTRY> before;
        std::vector<ARCHIVE_SIGNAL_ENTRY> after;
        std::vector<std::vector<double>> expected;
    };
    // Neighbours at points 150..154 and 158..162 (the peak at 160), merged as 3 points is under 2 % of
    // 158; the template over 256 MHz takes out the points between them, 155..157, with its margin.
    const std::vector<Lift> neighbours{{150, 154, -150.0}, {158, 162, -150.0}, {160, 160, -140.0}};
    const std::vector<Lift> weakNeighbours{{150, 154, -172.0}, {158, 162, -172.0}};
    const ARCHIVE_SIGNAL_ENTRY between = Span(256.0, 256.0);
    // One signal over points 150..160, its peak at 156.
    const std::vector<Lift> wide{{150, 160, -150.0}, {156, 156, -140.0}};
    const std::vector<Lift> weakWide{{150, 160, -172.0}, {156, 156, -171.0}};
    const std::vector<Case> cases = {
        {"merged across a template", neighbours, weakNeighbours, {between}, {between}, {{0, 250, 263}}},
        {"a template put between merged neighbours",
         neighbours,
         weakNeighbours,
         {},
         {between},
         {{0, 250, 263}}},
        {"a template put over the lower neighbour",
         neighbours,
         weakNeighbours,
         {},
         {Span(251.0, 253.0)},
         {{0, 250, 263}}},
        {"a template's margin clips the first points",
         wide,
         weakWide,
         {},
         {Span(248.0, 251.0)},
         {{0, 250, 261}}},
        {"a template over the peak", wide, weakWide, {}, {Span(256.0, 256.0)}, {{3, 250, 261}}},
    };
    auto quiet = [](const std::vector<Lift>& runs)
    {
        std::vector<double> out(300, kQuietFloor);
        for (const Lift& run : runs)
        {
            for (int i = run.first; i <= run.last; ++i)
                out[static_cast<size_t>(i)] = run.level;
        }
        return out;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFftAnalysis fresh;
        fresh.SetGarmConv(&conv);
        fresh.SetParameters(0, kQuietThreshold, 0.0, 1, 10.0, true, 0);
        const std::vector<double> strong = quiet(c.strong);
        fresh.AddSpectrum(strong, 0);
        fresh.Start(strong, c.before, false, strong);
        fresh.Start(strong, c.before, false, strong);
        ASSERT_EQ(Summary(fresh.GetResults()).size(), 1u);
        ASSERT_EQ(fresh.GetResults()[0].status, 0);
        const std::vector<double> weak = quiet(c.weak);
        fresh.Start(weak, c.after, false, weak);
        EXPECT_EQ(Summary(fresh.GetResults()), c.expected);
    }
}

// The history is held as point indexes of the sweep it was taken on. A sweep of another layout (its
// points at other frequencies, or another number of them) drops it: nothing of the old sweep is
// published under the new table, and what the new sweep holds is new. The hysteresis reaches the floor
// here (-100 + 10 dB above -95), as the automatic monitoring task's does on a quiet band, so an old
// item carried over would stay present for ever.
TEST_F(AnalysisTest, AHistoryBelongsToTheLayoutItWasTakenOn)
{
    struct Case
    {
        const char* name;
        double startMHz;  // where point 0 of the second sweep lies; the first lies at 100 MHz
        int points;       // of the second sweep; the first has 200
        // (status, first MHz, last MHz) of the second sweep's analyses
        std::vector<std::vector<double>> expected;
    };
    const std::vector<Case> cases = {
        {"the same layout keeps the signal held by the hysteresis",
         100.0,
         200,
         {{2, 200, 206}, {0, 140, 146}}},
        {"another table of as many points", 3000.0, 200, {{2, 3100, 3106}}},
        {"a converter band's offset on the same points", 7100.0, 200, {{2, 7200, 7206}}},
        {"another count", 100.0, 150, {{2, 200, 206}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        conv.SetLayout(100.0, 1.0);
        CFftAnalysis fresh;
        fresh.SetGarmConv(&conv);
        fresh.SetParameters(0, -95.0, 0.0, 1, 10.0, false, 0);
        auto analyse = [&fresh](const std::vector<double>& spectrum)
        {
            fresh.AddSpectrum(spectrum, 0);
            fresh.Start(spectrum, {}, false, spectrum);
            return Summary(fresh.GetResults());
        };
        analyse(Spectrum(200, {{40, 45, -20.0}}));
        ASSERT_EQ(analyse(Spectrum(200, {{40, 45, -20.0}})),
                  (std::vector<std::vector<double>>{{0, 140, 146}}));

        conv.SetLayout(c.startMHz, 1.0);
        // The old signal is not in the new sweep; another one is, at another point.
        EXPECT_EQ(analyse(Spectrum(c.points, {{100, 105, -20.0}})), c.expected);
    }
}

TEST_F(AnalysisTest, MergingJoinsNeighboursOfOneSwitchWithinTwoPercent)
{
    struct Case
    {
        int secondFirst;  // the second run covers secondFirst .. secondFirst + 4
        int secondSwitch;
        std::vector<std::vector<double>> expected;
    };
    const std::vector<Case> cases = {
        // The first result ends at point 105. A gap of 2 points against a start of 107: 1.9 %.
        {107, 0, {{2, 200, 212}}},
        // A gap of 3 against 108: 2.8 %.
        {108, 0, {{2, 200, 205}, {2, 208, 213}}},
        {107, 1, {{2, 200, 205}, {2, 207, 212}}},
    };
    for (const Case& c : cases)
    {
        CFakeGarmConv switches(100.0, 1.0);
        switches.SetSwitch(c.secondFirst, c.secondFirst + 4, c.secondSwitch);
        CFftAnalysis fresh;
        fresh.SetGarmConv(&switches);
        fresh.SetParameters(0, kThreshold, 0.0, 1, 0.0, true, 0);
        std::vector<double> spectrum =
            Spectrum(300, {{100, 104, -30.0}, {c.secondFirst, c.secondFirst + 4, -30.0}});
        spectrum[static_cast<size_t>(c.secondFirst + 2)] = -10.0;
        fresh.AddSpectrum(spectrum, 0);
        fresh.Start(spectrum, {}, false, spectrum);
        ASSERT_EQ(Summary(fresh.GetResults()), c.expected) << c.secondFirst << " " << c.secondSwitch;
        if (c.expected.size() == 1)
        {
            EXPECT_DOUBLE_EQ(fresh.GetResults()[0].peakFreq, 100.0 + c.secondFirst + 2) << "the higher peak";
            EXPECT_DOUBLE_EQ(fresh.GetResults()[0].level, -10.0);
        }
    }
}

TEST_F(AnalysisTest, MergingAPresentNeighbourMakesANewItemPresent)
{
    analysis.SetParameters(0, kThreshold, 0.0, 1, 0.0, true, 0);
    Analyse(Spectrum(300, {{107, 111, -30.0}}));
    Analyse(Spectrum(300, {{100, 104, -30.0}, {107, 111, -30.0}}));
    EXPECT_EQ(Summary(), (std::vector<std::vector<double>>{{0, 200, 212}}));
}

TEST_F(AnalysisTest, ResultListIsCappedAtOneThousandAndOne)
{
    // 1500 two-point runs; the second spectrum moves every run so that all are new and all old gone.
    std::vector<Lift> runs;
    std::vector<Lift> moved;
    for (int k = 0; k < 1500; ++k)
    {
        runs.push_back({8 * k + 1, 8 * k + 2, -30.0});
        moved.push_back({8 * k + 5, 8 * k + 6, -30.0});
    }
    Analyse(Spectrum(12004, runs));
    ASSERT_EQ(analysis.GetResults().size(), 1001u);
    EXPECT_DOUBLE_EQ(analysis.GetResults().back().startFreq, 100.0 + 8 * 1000 + 1);
    Analyse(Spectrum(12004, moved));
    ASSERT_EQ(analysis.GetResults().size(), 1001u) << "new items fill the list; no gone item fits";
    EXPECT_EQ(analysis.GetResults().back().status, 2);
}

TEST_F(AnalysisTest, BandNamesFollowTheRegionMask)
{
    // 1950 MHz lies in a 3G uplink of regions 0..3 and a 2G downlink of region 4.
    const struct
    {
        int region;
        std::wstring ident;
    } cases[] = {
        {0, L"B1-2100-3G mobile"}, {3, L"B1-2100-3G mobile"}, {4, L"B2-1900-2G base"}, {5, L""}, {40, L""}};
    CFakeGarmConv high(1900.0, 1.0);
    for (const auto& c : cases)
    {
        CFftAnalysis fresh;
        fresh.SetGarmConv(&high);
        fresh.SetParameters(0, kThreshold, 0.0, 1, 0.0, false, c.region);
        std::vector<double> spectrum = Spectrum(200, {{45, 55, -30.0}});
        spectrum[50] = -20.0;
        fresh.AddSpectrum(spectrum, 0);
        fresh.Start(spectrum, {}, false, spectrum);
        ASSERT_EQ(fresh.GetResults().size(), 1u);
        EXPECT_EQ(fresh.GetResults()[0].ident, c.ident) << "region " << c.region;
        // -1 keeps the region.
        fresh.SetParameters(0, kThreshold, 0.0, 1, 0.0, false, -1);
        fresh.Start(spectrum, {}, false, spectrum);
        EXPECT_EQ(fresh.GetResults()[0].ident, c.ident) << "region " << c.region;
    }
    EXPECT_EQ(CFftAnalysis::BandName(433.5, 0), L"ISM 433");
    EXPECT_EQ(CFftAnalysis::BandName(10.0, 0), L"");
}

TEST_F(AnalysisTest, SwitchNumberIsThePeakPointsAndAsksTheConverterPerPointOnce)
{
    conv.SetSwitch(0, 199, 1);
    conv.SetSwitch(33, 33, 7);
    std::vector<double> spectrum = Spectrum(200, {{30, 36, -30.0}});
    spectrum[33] = -25.0;
    conv.indexToFreqCalls = 0;
    Analyse(spectrum, {Span(500.0, 501.0), Span(502.0, 503.0), Span(600.0, 700.0)});
    ASSERT_EQ(analysis.GetResults().size(), 1u);
    EXPECT_EQ(analysis.GetResults()[0].iSwitch, 7);
    EXPECT_LE(conv.indexToFreqCalls, 200 + 3) << "one call per point plus the published positions";
}
