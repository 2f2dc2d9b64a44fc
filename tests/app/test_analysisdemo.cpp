// The full-range analysis in demo mode, in-process with the real library and the main window: Analyze
// over the live range spectrum lists the demo tone where the demo signal's formula puts it, the range
// view marks every result, a row retunes the receiver and hiding the window takes the marks away. A
// carrier the operator covers with a template goes from the list and the marks, while the hysteresis
// still holds one that fell under the threshold.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysisspectrumgraphic.h"
#include "analysiswindow.h"
#include "demosignal.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "templaterange.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// Width of one synthesizer step of the sweep, MHz: the radio's capture.
constexpr double kCaptureMHz = 61.0;

// Where the demo puts its tone, and the width of one range point, MHz. The demo tone: 20 cycles in its
// 128-sample segment, I = sin and Q = cos (below the step's centre), in segment 9 of the sweep. A
// synthesizer step transforms 256 samples, two segments, and covers one capture from the scan's start on.
struct SDemoTone
{
    double toneMHz;
    double pointMHz;

    SDemoTone()
    {
        IAdf4350* adf = g_DeviceThread.m_pAdf;
        const double segmentSamples = adf->GetBlockSize() * 64.0;
        const double stepSamples = adf->GetBlockSize() * 128.0;
        const int step = static_cast<int>(CDemoSignal::kToneSegment * segmentSamples / stepSamples);
        toneMHz = adf->GetStartFreq() + kCaptureMHz * (step + 0.5) - kCaptureMHz * 20.0 / 128.0;
        pointMHz = (adf->GetStopFreq() - adf->GetStartFreq()) / adf->GetNumberGarms();
    }

    bool IsTone(double freqMHz) const { return std::fabs(freqMHz - toneMHz) <= pointMHz; }
    // The small carrier at the centre of each capture.
    double CaptureCentreError(double freqMHz) const
    {
        const double centres = (freqMHz - g_DeviceThread.m_pAdf->GetStartFreq()) / kCaptureMHz - 0.5;
        return std::fabs(centres - std::round(centres));
    }
    bool IsCaptureCentre(double freqMHz) const
    {
        return CaptureCentreError(freqMHz) <= 2.0 * pointMHz / kCaptureMHz;
    }
};

// The weak carriers the demo shows at the centre of two captures, and the template ranges an operator
// types over them, MHz.
constexpr double kTemplatedFromMHz = 1040.0;
constexpr double kTemplatedToMHz = 1055.0;
constexpr double kNeighbourFromMHz = 1100.0;
constexpr double kNeighbourToMHz = 1115.0;

// The results whose span reaches into [fromMHz, toMHz], deleted ones left out.
std::vector<ANALYSIS_RESULT_ITEM> ResultsWithin(const std::vector<ANALYSIS_RESULT_ITEM>& results,
                                                double fromMHz, double toMHz)
{
    std::vector<ANALYSIS_RESULT_ITEM> within;
    for (const ANALYSIS_RESULT_ITEM& item : results)
        if (item.status != 255 && item.endFreq >= fromMHz && item.startFreq <= toMHz)
            within.push_back(item);
    return within;
}

// The tree's rows whose frequency lies in [fromMHz, toMHz].
std::vector<QTreeWidgetItem*> RowsWithin(QTreeWidget* tree, double fromMHz, double toMHz)
{
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        const double freqMHz = tree->topLevelItem(i)->data(0, Qt::UserRole).toDouble();
        if (freqMHz >= fromMHz && freqMHz <= toMHz)
            rows.push_back(tree->topLevelItem(i));
    }
    return rows;
}

// The program in demo mode with the analysis window shown over a settled demo spectrum.
class AnalysisDemoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        view = WaitForRangeSpectrum(*window);
        ASSERT_NE(view, nullptr);
        // The averaging settles; showing the window hands the stored analysis settings to the library,
        // whose threshold follows them from the next sweep on.
        ASSERT_TRUE(WaitForSweeps(5));
        analysis = window->findChild<CAnalysisWindow*>();
        ASSERT_NE(analysis, nullptr);
        window->OnAnalysisButton();
        ASSERT_TRUE(analysis->isVisible());
        ASSERT_TRUE(WaitForSweeps(2));
    }

    void TearDown() override
    {
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // "Analyze", and the window's poll that shows what it found; the library's list.
    const std::vector<ANALYSIS_RESULT_ITEM>& Analyze()
    {
        analysis->Form().m_pAnalyzeButton->click();
        // It runs on a whole average of the sweep in force.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !analysis->IsWaiting(); }, 30000)) << "Analyze never ran";
        analysis->OnCheckResultTimer();
        return g_DeviceThread.m_pAnalysis->GetResults();
    }

    // Whether the range view marks a result whose points reach into [fromMHz, toMHz].
    bool MarkedWithin(double fromMHz, double toMHz) const
    {
        auto* spec = dynamic_cast<CQAnalysisSpectrumGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
        if (spec == nullptr)
            return false;
        const int low = g_DeviceThread.FreqToIndex(fromMHz);
        const int high = g_DeviceThread.FreqToIndex(toMHz);
        for (const SPECTRUM_MARKER_ITEM& marker : spec->GetAnalysis().GetItems())
            if (marker.state != 255 && marker.highIndex >= low && marker.lowIndex <= high)
                return true;
        return false;
    }

    // Whether the range view's template band covers [fromMHz, toMHz].
    bool TemplateBandOver(double fromMHz, double toMHz) const
    {
        auto* spec = dynamic_cast<CQAnalysisSpectrumGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
        if (spec == nullptr)
            return false;
        const CTemplateSpectrum& band = spec->GetTemplates();
        if (!band.IsShown())
            return false;
        for (const SPECTRUM_MARKER_ITEM& marker : band.GetItems())
            if (marker.lowIndex <= g_DeviceThread.FreqToIndex(fromMHz) &&
                marker.highIndex >= g_DeviceThread.FreqToIndex(toMHz))
                return true;
        return false;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* view = nullptr;
    CAnalysisWindow* analysis = nullptr;
};

TEST_F(AnalysisDemoTest, AnalyzeListsAndMarksTheDemoToneAndARowRetunes)
{
    auto* spec = dynamic_cast<CQAnalysisSpectrumGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spec, nullptr);

    analysis->Form().m_pAnalyzeButton->click();
    QTreeWidget* tree = analysis->Form().m_pTreeWidget;
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }, 3000));

    ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());
    const SDemoTone demo;
    const double toneMHz = demo.toneMHz;

    const std::vector<ANALYSIS_RESULT_ITEM>& results = g_DeviceThread.m_pAnalysis->GetResults();
    QTreeWidgetItem* toneRow = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const double freqMHz = row->data(0, Qt::UserRole).toDouble();
        if (demo.IsTone(freqMHz))
        {
            toneRow = row;
            continue;
        }
        // Everything else is the small carrier at the centre of each capture.
        EXPECT_NEAR(demo.CaptureCentreError(freqMHz), 0.0, 2.0 * demo.pointMHz / kCaptureMHz) << freqMHz;
    }
    ASSERT_NE(toneRow, nullptr) << "no row at " << toneMHz << " MHz";
    const ANALYSIS_RESULT_ITEM& tone =
        results.at(static_cast<size_t>(toneRow->data(3, Qt::UserRole).toInt()));
    EXPECT_EQ(tone.status, 2);
    EXPECT_EQ(toneRow->background(0).color(), QColor(Qt::red));
    EXPECT_GT(tone.excess, 30.0);
    EXPECT_LE(tone.startFreq, toneMHz);
    EXPECT_GE(tone.endFreq, toneMHz);

    // The range view's overlay marks every result, the tone at its peak's point.
    const CAnalysisSpectrum& overlay = spec->GetAnalysis();
    EXPECT_TRUE(overlay.HasResults());
    ASSERT_EQ(overlay.GetItems().size(), static_cast<int>(results.size()));
    bool marked = false;
    for (const SPECTRUM_MARKER_ITEM& marker : overlay.GetItems())
        marked |= marker.peakIndex == g_DeviceThread.FreqToIndex(tone.peakFreq) &&
                  marker.lowIndex == g_DeviceThread.FreqToIndex(tone.startFreq) && marker.state == 2;
    EXPECT_TRUE(marked);

    // A click on the row tunes the receiver to the tone.
    tree->setCurrentItem(toneRow);
    EXPECT_NEAR(g_DeviceThread.m_pControlBits->GetTuneFreq(), tone.peakFreq * 1e6, 1000.0);

    // Hiding the window clears the marks.
    analysis->hide();
    EXPECT_FALSE(overlay.HasResults());
    EXPECT_TRUE(overlay.GetItems().isEmpty());
}

// What Analyze lists over the live demo spectrum: whether the demo tone is among the results, and
// whether every result is the tone or one of the small carriers at the centre of each capture.
struct SDemoAnalysis
{
    bool tone = false;
    bool onlyKnownSignals = true;
    size_t count = 0;
};

SDemoAnalysis AnalyzeDemo(CAnalysisWindow& analysis)
{
    const SDemoTone demo;
    g_DeviceThread.m_pAnalysis->ClearResults();
    analysis.Form().m_pAnalyzeButton->click();
    SDemoAnalysis found;
    for (const ANALYSIS_RESULT_ITEM& item : g_DeviceThread.m_pAnalysis->GetResults())
    {
        ++found.count;
        if (demo.IsTone(item.peakFreq))
            found.tone = true;
        else if (!demo.IsCaptureCentre(item.peakFreq))
            found.onlyKnownSignals = false;
    }
    return found;
}

// The threshold is compared with the range trace in the trace's own levels whether or not it is
// drawn: with the default radio gain, an adaptive threshold kept in uncorrected levels found nothing
// while hidden, and a fixed one corrected for drawing listed the noise while shown.
TEST_F(AnalysisDemoTest, TheResultDoesNotDependOnWhetherTheThresholdIsShown)
{
    auto* spec = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spec, nullptr);
    ASSERT_FALSE(window->findChild<CMonitoring2Window*>()->isVisible());

    // A fixed threshold 10 dB under the tone's peak, in the levels the range view shows.
    const std::vector<double>* shown = spec->GetData(1);
    ASSERT_TRUE(shown && !shown->empty());
    const double fixedDb = *std::max_element(shown->begin(), shown->end()) - 10.0;

    const QString section = QStringLiteral("Analysis");
    // The settings tried here are put back at the end: the tests after it in this process start on
    // what the window saved.
    const int typeSquelch = g_Parameters.GetInt(section, QStringLiteral("TypeSquelch"), 0);
    const double squelchValue1 = g_Parameters.GetDouble(section, QStringLiteral("SquelchValue1"), 0.0);
    const int showAveraging = g_Parameters.GetInt(section, QStringLiteral("ShowAveraging"), 0);
    for (int mode : {1, 0})
        for (int showThreshold : {1, 0})
        {
            SCOPED_TRACE(testing::Message()
                         << (mode == 0 ? "fixed" : "adaptive") << (showThreshold ? ", shown" : ", hidden"));
            g_Parameters.SetInt(section, QStringLiteral("TypeSquelch"), mode);
            g_Parameters.SetDouble(section, QStringLiteral("SquelchValue1"), fixedDb);
            g_Parameters.SetInt(section, QStringLiteral("ShowAveraging"), showThreshold);
            analysis->ApplyOptions(true);
            // A few sweeps rebuild the threshold under the new settings.
            ASSERT_TRUE(WaitForSweeps(3));
            const SDemoAnalysis found = AnalyzeDemo(*analysis);
            EXPECT_TRUE(found.tone) << found.count << " results";
            EXPECT_TRUE(found.onlyKnownSignals) << found.count << " results";
        }
    g_Parameters.SetInt(section, QStringLiteral("TypeSquelch"), typeSquelch);
    g_Parameters.SetDouble(section, QStringLiteral("SquelchValue1"), squelchValue1);
    g_Parameters.SetInt(section, QStringLiteral("ShowAveraging"), showAveraging);
    analysis->ApplyOptions(true);
}

// The threshold offset the operator has set, dB over the trend of the spectrum: none keeps the first
// start's.
class AnalysisDemoOffsetTest : public AnalysisDemoTest, public testing::WithParamInterface<double>
{
protected:
    void SetUp() override
    {
        AnalysisDemoTest::SetUp();
        if (HasFatalFailure() || GetParam() == 0.0)
            return;
        g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), GetParam());
        analysis->ApplyOptions(true);
        ASSERT_TRUE(WaitForSweeps(3));
    }
};

// With the first start's thresholds the weak demo carriers stand a few dB over a threshold that lies
// less than the hysteresis above the level the engine gives a point with no signal; 2 dB lower the
// threshold lies under that level. A carrier the operator then covers with a template is told gone
// once and then is neither listed nor marked, the template's points no part of any result; its
// neighbour, not covered, stays as it was.
TEST_P(AnalysisDemoOffsetTest, ACarrierATemplateCoversIsReportedGoneOnceThenLeavesWithItsMarker)
{
    const std::vector<ANALYSIS_RESULT_ITEM> first = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> carrier =
        ResultsWithin(first, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_EQ(carrier.size(), 1u) << "the weak carrier is listed";
    ASSERT_EQ(carrier[0].status, 2);
    ASSERT_EQ(ResultsWithin(first, kNeighbourFromMHz, kNeighbourToMHz).size(), 1u);
    QTreeWidget* tree = analysis->Form().m_pTreeWidget;
    ASSERT_EQ(RowsWithin(tree, kTemplatedFromMHz, kTemplatedToMHz).size(), 1u);

    AddTemplateRange(*window, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_TRUE(WaitForSweeps(1));
    ASSERT_TRUE(TemplateBandOver(kTemplatedFromMHz, kTemplatedToMHz));

    // The next analysis tells it gone, in the colour of a vanished signal.
    const std::vector<ANALYSIS_RESULT_ITEM> second = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> gone = ResultsWithin(second, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].status, 3) << "at " << gone[0].peakFreq << " MHz, " << gone[0].level << " dBm";
    EXPECT_DOUBLE_EQ(gone[0].peakFreq, carrier[0].peakFreq);
    const std::vector<QTreeWidgetItem*> goneRows = RowsWithin(tree, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_EQ(goneRows.size(), 1u);
    EXPECT_EQ(goneRows[0]->background(0).color(), QColor(100, 100, 255));
    const std::vector<ANALYSIS_RESULT_ITEM> neighbour =
        ResultsWithin(second, kNeighbourFromMHz, kNeighbourToMHz);
    ASSERT_EQ(neighbour.size(), 1u);
    EXPECT_EQ(neighbour[0].status, 0);

    // The one after lists it no more, and nothing is marked over the template (with its margin).
    const std::vector<ANALYSIS_RESULT_ITEM> third = Analyze();
    EXPECT_TRUE(ResultsWithin(third, kTemplatedFromMHz - 1.0, kTemplatedToMHz + 1.0).empty());
    EXPECT_TRUE(RowsWithin(tree, kTemplatedFromMHz - 1.0, kTemplatedToMHz + 1.0).empty());
    EXPECT_FALSE(MarkedWithin(kTemplatedFromMHz - 1.0, kTemplatedToMHz + 1.0));
    EXPECT_TRUE(MarkedWithin(kNeighbourFromMHz, kNeighbourToMHz));
    EXPECT_EQ(ResultsWithin(third, kNeighbourFromMHz, kNeighbourToMHz).size(), 1u);
    if (GetParam() != 0.0)
    {
        const std::vector<double>& threshold = g_DeviceThread.m_pAnalysis->GetAverage(nullptr);
        EXPECT_LT(threshold.at(static_cast<size_t>(g_DeviceThread.FreqToIndex(carrier[0].peakFreq))), -170.0)
            << "the threshold lies under the level of a point with no signal";
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, AnalysisDemoOffsetTest, testing::Values(0.0, 10.0),
                         [](const testing::TestParamInfo<double>& info)
                         { return info.param == 0.0 ? std::string("FirstStart") : std::string("Lower"); });

// The hysteresis still holds a carrier whose own level fell under the threshold, while in the same
// analysis a carrier a template now covers goes. The threshold rises to just under the level of a
// point with no signal plus the hysteresis, so that the hysteresis reaches it from such a point as from
// the carrier: the two are told apart by the template's span, not by a level.
TEST_F(AnalysisDemoTest, TheHysteresisHoldsACarrierThatFellUnderTheThresholdNotOneATemplateCovers)
{
    // The level the engine gives a point with no signal, dBm.
    constexpr double kNoSignalDbm = -170.0;
    const std::vector<ANALYSIS_RESULT_ITEM> first = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> covered =
        ResultsWithin(first, kTemplatedFromMHz, kTemplatedToMHz);
    const std::vector<ANALYSIS_RESULT_ITEM> weakened =
        ResultsWithin(first, kNeighbourFromMHz, kNeighbourToMHz);
    ASSERT_EQ(covered.size(), 1u);
    ASSERT_EQ(weakened.size(), 1u);
    const ANALYSIS_RESULT_ITEM held = weakened[0];
    const size_t peak = static_cast<size_t>(g_DeviceThread.FreqToIndex(held.peakFreq));

    const QString section = QStringLiteral("Analysis");
    ASSERT_EQ(g_Parameters.GetInt(section, QStringLiteral("UseHysteresis"), 0), 1);
    const double hysteresisDb = g_Parameters.GetDouble(section, QStringLiteral("Hysteresis"), 0.0);
    ASSERT_DOUBLE_EQ(hysteresisDb, 10.0);
    // The demo's weak carrier stands only about 1-1.5 dB under that point, depending on how far its
    // noise has run in this process: the threshold goes just under it, and the carrier must stay below.
    const double raisedDbm = kNoSignalDbm + hysteresisDb - 0.1;
    ASSERT_LT(held.level, raisedDbm - 0.5) << "the carrier stands too high to fall under the threshold";
    const double thresholdDbm = g_DeviceThread.m_pAnalysis->GetAverage(nullptr).at(peak);
    const double offsetDb = g_Parameters.GetDouble(section, QStringLiteral("SquelchValue2"), 0.0);
    g_Parameters.SetDouble(section, QStringLiteral("SquelchValue2"), offsetDb + raisedDbm - thresholdDbm);
    analysis->ApplyOptions(true);
    AddTemplateRange(*window, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_TRUE(WaitForSweeps(3));

    const std::vector<ANALYSIS_RESULT_ITEM> second = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> gone = ResultsWithin(second, kTemplatedFromMHz, kTemplatedToMHz);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].status, 3);
    const std::vector<ANALYSIS_RESULT_ITEM> kept = ResultsWithin(second, kNeighbourFromMHz, kNeighbourToMHz);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].status, 0);
    // Held, not found again: the item of the first analysis, unchanged, over a trace now under the
    // threshold at its peak.
    EXPECT_DOUBLE_EQ(kept[0].level, held.level);
    EXPECT_DOUBLE_EQ(kept[0].peakFreq, held.peakFreq);
    auto* spec = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    const std::vector<double>* trace = spec->GetData(1);
    const std::vector<double>& threshold = g_DeviceThread.m_pAnalysis->GetAverage(nullptr);
    ASSERT_TRUE(trace && peak < trace->size() && peak < threshold.size());
    EXPECT_LT((*trace)[peak], threshold[peak]);
    const size_t coveredPeak = static_cast<size_t>(g_DeviceThread.FreqToIndex(covered[0].peakFreq));
    EXPECT_LT(threshold.at(coveredPeak), kNoSignalDbm + hysteresisDb)
        << "the hysteresis reaches a point with no signal";
    EXPECT_TRUE(MarkedWithin(kNeighbourFromMHz, kNeighbourToMHz));
}

// Above about 3 GHz the demo's weak carriers, one capture (61 MHz) apart, lie closer than 2 % of their
// point index and the first start's merging joins them into one result. A template the operator puts
// between two of them takes out no carrier: when the threshold is then raised a few dB over all of
// them, the hysteresis holds that result as it holds the single carriers below 3 GHz.
TEST_F(AnalysisDemoTest, TheHysteresisHoldsMergedCarriersWithATemplateBetweenThem)
{
    constexpr double kBetweenFromMHz = 4000.0;
    constexpr double kBetweenToMHz = 4010.0;
    const std::vector<ANALYSIS_RESULT_ITEM> first = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> merged = ResultsWithin(first, kBetweenFromMHz, kBetweenToMHz);
    ASSERT_EQ(merged.size(), 1u);
    // It holds the carriers of the captures on either side of the template.
    ASSERT_LT(merged[0].startFreq, kBetweenFromMHz - 20.0);
    ASSERT_GT(merged[0].endFreq, kBetweenToMHz + 20.0);

    AddTemplateRange(*window, kBetweenFromMHz, kBetweenToMHz);
    ASSERT_TRUE(WaitForSweeps(1));
    const std::vector<ANALYSIS_RESULT_ITEM> second = Analyze();
    const std::vector<ANALYSIS_RESULT_ITEM> across = ResultsWithin(second, kBetweenFromMHz, kBetweenToMHz);
    ASSERT_EQ(across.size(), 1u);
    ASSERT_EQ(across[0].status, 0);

    const QString section = QStringLiteral("Analysis");
    const double hysteresisDb = g_Parameters.GetDouble(section, QStringLiteral("Hysteresis"), 0.0);
    ASSERT_DOUBLE_EQ(hysteresisDb, 10.0);
    const double offsetDb = g_Parameters.GetDouble(section, QStringLiteral("SquelchValue2"), 0.0);
    g_Parameters.SetDouble(section, QStringLiteral("SquelchValue2"), offsetDb + hysteresisDb);
    analysis->ApplyOptions(true);
    ASSERT_TRUE(WaitForSweeps(3));

    const std::vector<ANALYSIS_RESULT_ITEM> third = Analyze();
    // No point of the result, the template's aside, stands over the raised threshold, and its highest
    // lies within the hysteresis of it.
    auto* spec = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spec, nullptr);
    const std::vector<double>* trace = spec->GetData(1);
    const std::vector<double>& threshold = g_DeviceThread.m_pAnalysis->GetAverage(nullptr);
    ASSERT_TRUE(trace != nullptr && trace->size() == threshold.size());
    const int templateLow = g_DeviceThread.FreqToIndex(kBetweenFromMHz - 1.0);
    const int templateHigh = g_DeviceThread.FreqToIndex(kBetweenToMHz + 1.0);
    double highestExcessDb = -1e9;
    for (int i = g_DeviceThread.FreqToIndex(across[0].startFreq);
         i < g_DeviceThread.FreqToIndex(across[0].endFreq); ++i)
        if (i < templateLow || i > templateHigh)
            highestExcessDb = std::max(
                highestExcessDb, trace->at(static_cast<size_t>(i)) - threshold.at(static_cast<size_t>(i)));
    ASSERT_LT(highestExcessDb, 0.0) << "a carrier still stands over the raised threshold";
    ASSERT_GT(highestExcessDb, -hysteresisDb);

    const std::vector<ANALYSIS_RESULT_ITEM> held = ResultsWithin(third, kBetweenFromMHz, kBetweenToMHz);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].status, 0) << "at " << held[0].peakFreq << " MHz, " << held[0].level << " dBm";
    EXPECT_DOUBLE_EQ(held[0].peakFreq, across[0].peakFreq);
    EXPECT_DOUBLE_EQ(held[0].level, across[0].level);
}

// The labels of the analysis results the range spectrum drew that do not stand where its axis reads their
// frequency, each as its text and the frequency the axis gives it there. A label kept inside the plot at
// its edge may stand half its width beside its point.
std::vector<std::string> MisplacedLabels(CRangeView& view, CQAnalysisSpectrumGraphic& spec)
{
    view.grab();
    const CAnalysisSpectrum& overlay = spec.GetAnalysis();
    const QRect plot = spec.GetPlotRect();
    std::vector<std::string> misplaced;
    for (int i = 0; i < overlay.GetLabelTexts().size(); ++i)
    {
        const QString& text = overlay.GetLabelTexts()[i];
        const QRect& box = overlay.GetLabelBoxes()[i];
        const double labelMHz = text.section(QLatin1Char(' '), 0, 0).toDouble();
        const double axisMHz = view.FreqAtPixel(&spec, plot, box.center().x() - plot.left());
        if (std::fabs(labelMHz - axisMHz) > (box.width() / 2 + 2) * spec.GetXPerPixel())
            misplaced.push_back(text.toStdString() + " at " + std::to_string(axisMHz));
    }
    return misplaced;
}

// Analysis results shown over the live sweep, then "Load Data..." of a range file saved under "6-6.5 GHz":
// the results name points of the live sweep, which the file's do not follow, so no label stands over the
// file; back on live data they stand where the axis reads them again.
TEST_F(AnalysisDemoTest, NoResultLabelStandsOverLoadedDataWhereTheirAxisDoesNotReadIt)
{
    auto* spec = dynamic_cast<CQAnalysisSpectrumGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    auto* band = window->findChild<QCheckBox*>(QStringLiteral("m_pLMX_Check_4"));
    ASSERT_TRUE(spec && band);
    // The tests after this one in the process start without the band, whatever happens here.
    struct SBandLeft
    {
        QCheckBox* box;
        ~SBandLeft()
        {
            if (box->isChecked())
                box->click();
        }
    } bandLeft{band};
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("band.rsd"));
    const auto choose = [this, spec](const QString& entry, const QString& file)
    {
        Click(view, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(view->CreateContextMenu());
        QAction* action = menu ? FindAction(menu.get(), entry) : nullptr;
        ASSERT_NE(action, nullptr) << entry.toStdString();
        CScriptedPrompt prompt;
        if (entry == QStringLiteral("Save Data..."))
            prompt.AnswerSaveFile(file);
        else if (entry == QStringLiteral("Load Data..."))
            prompt.AnswerOpenFile(file);
        action->trigger();
        EXPECT_EQ(prompt.Pending(), 0u) << entry.toStdString();
    };

    band->click();
    ASSERT_GT(g_FreqOffset.load(), 0.0);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return view->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000));
    ASSERT_TRUE(WaitForSweeps(3));
    choose(QStringLiteral("Save Data..."), path);
    band->click();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    ASSERT_TRUE(WaitForSweeps(5));

    ASSERT_FALSE(Analyze().empty());
    ASSERT_TRUE(spec->GetAnalysis().HasResults());
    ASSERT_TRUE(MisplacedLabels(*view, *spec).empty());
    ASSERT_FALSE(spec->GetAnalysis().GetLabelTexts().isEmpty()) << "no result labelled over the live sweep";

    choose(QStringLiteral("Load Data..."), path);
    ASSERT_EQ(spec->GetDataOperation(), 1);
    const std::vector<std::string> overFile = MisplacedLabels(*view, *spec);
    EXPECT_TRUE(overFile.empty()) << overFile.size() << " labels, the first " << overFile.front();

    view->OnCancelOp();
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_TRUE(spec->GetAnalysis().HasResults());
    EXPECT_TRUE(MisplacedLabels(*view, *spec).empty());
    EXPECT_FALSE(spec->GetAnalysis().GetLabelTexts().isEmpty()) << "the results no longer labelled";
}
}  // namespace
