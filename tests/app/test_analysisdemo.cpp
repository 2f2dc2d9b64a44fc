// The full-range analysis in demo mode, in-process with the real library and the main window: Analyze
// over the live range spectrum lists the demo tone where the demo signal's formula puts it, the range
// view marks every result, a row retunes the receiver and hiding the window takes the marks away.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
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
#include "veltrano.h"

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
}
}  // namespace
