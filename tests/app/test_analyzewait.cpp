// Analyze waits for a whole average of the sweep in force, in demo mode through the main window with the
// settings of a first start (the range spectrum averaged "x8"): pressed right after a tune, while the pane
// shows the first traces of the restarted average, the analysis window says it waits and how far the average
// has come, and then lists what a press long after lists. A second press, Clear or hiding the window calls
// the wait off; with "Instant" it waits only for the new sweep's first trace.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangeview.h"
#include "ui_analysiswindow.h"
#include "veltrano.h"

namespace
{
// Sweeps after which the "x8" average of a sweep has long been whole.
constexpr int kSteadySweeps = 24;

// What an analysis lists: the signals it found (not those it reports gone, nor the deleted ones).
std::vector<ANALYSIS_RESULT_ITEM> Listed(const std::vector<ANALYSIS_RESULT_ITEM>& results)
{
    std::vector<ANALYSIS_RESULT_ITEM> listed;
    for (const ANALYSIS_RESULT_ITEM& result : results)
        if (result.peakFreq != 0.0 && result.startFreq != result.endFreq && result.status != 3 &&
            result.status != 255)
            listed.push_back(result);
    return listed;
}

std::string Text(const std::vector<ANALYSIS_RESULT_ITEM>& results)
{
    std::string text;
    for (const ANALYSIS_RESULT_ITEM& result : results)
        text += std::to_string(result.startFreq) + "-" + std::to_string(result.endFreq) + " MHz " +
                std::to_string(result.level) + " dBm; ";
    return text;
}

class AnalyzeWaitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        ASSERT_EQ(g_Parameters.GetInt(QStringLiteral("RangeOptions"), QStringLiteral("SpecAverMode"), -1), 3)
            << "the first start's range averaging is \"x8\"";
        analysis = window->findChild<CAnalysisWindow*>();
        ASSERT_NE(analysis, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
        ASSERT_TRUE(analysis->isVisible());
        label = analysis->findChild<QLabel*>(QStringLiteral("m_pWaitLabel"));
        ASSERT_NE(label, nullptr);
        QObject::connect(analysis, &CAnalysisWindow::analysisFinished, range,
                         [this](const std::vector<ANALYSIS_RESULT_ITEM>& results)
                         {
                             ++finished;
                             reports.push_back(results);
                             finishedOn.emplace_back(
                                 range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(),
                                 range->GetTraceAverage());
                         });
        // The window reports its results once when shown.
        finished = 0;
        finishedOn.clear();
        reports.clear();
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

    // The sweep over 1000-1250 MHz around a tune to 1100 MHz, run until steady, then the tune to 5900
    // MHz that moves it to 5775-6025; back once the pane shows the new sweep's first trace.
    void TuneOutsideTheSweep()
    {
        range->SetXWindow(1000.0, 1250.0);
        window->OnChangeDdcFreq(1100.0);
        ASSERT_TRUE(WaitForSweeps(kSteadySweeps / 2));
        window->OnChangeDdcFreq(5900.0);
        double from = 0.0;
        double to = 0.0;
        g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
        ASSERT_GT(from, 1250.0) << "the tune moved the sweep";
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 30000))
            << "no trace of the new sweep came";
    }

    // The count the label gives, as (held, depth); (-1, -1) when it shows no count.
    std::pair<int, int> LabelCount() const
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Waiting for the average: (\\d+) of (\\d+)$"))
                .match(label->text());
        if (!label->isVisible() || !match.hasMatch())
            return {-1, -1};
        return {match.captured(1).toInt(), match.captured(2).toInt()};
    }

    QPushButton* Analyze() const { return analysis->Form().m_pAnalyzeButton; }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CAnalysisWindow* analysis = nullptr;
    QLabel* label = nullptr;
    int finished = 0;
    // For each report of results: whether the pane showed a trace of the sweep in force, and its
    // average's fill; and the results.
    std::vector<std::pair<bool, AVERAGE_FILL>> finishedOn;
    std::vector<std::vector<ANALYSIS_RESULT_ITEM>> reports;
};

// Pressed while the pane shows the first trace of the new sweep: the window waits, counting the average
// up to 8, analyses the whole average, and lists the carriers a press long after lists, at their levels.
TEST_F(AnalyzeWaitTest, AnalyzeRightAfterATuneWaitsForTheWholeAverageAndListsWhatALaterPressLists)
{
    TuneOutsideTheSweep();
    ASSERT_FALSE(range->GetTraceAverage().IsWhole()) << "the average of the new sweep is whole already";
    Analyze()->click();
    EXPECT_EQ(finished, 0) << "Analyze read the first traces of the restarted average";
    EXPECT_TRUE(analysis->IsWaiting());
    const std::pair<int, int> first = LabelCount();
    EXPECT_EQ(first.second, 8) << label->text().toStdString();
    EXPECT_GE(first.first, 1);
    EXPECT_LT(first.first, 8);

    // The count climbs with the traces until the analysis runs.
    std::vector<int> counts{first.first};
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            const int held = LabelCount().first;
            if (held >= 0 && held != counts.back())
                counts.push_back(held);
            return finished > 0;
        },
        60000))
        << "Analyze never ran";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_GT(counts.size(), 1u) << "the count never moved";
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(analysis->IsWaiting());
    ASSERT_FALSE(finishedOn.empty());
    EXPECT_TRUE(finishedOn.front().first) << "the analysis read a trace of another sweep";
    EXPECT_EQ(finishedOn.front().second, (AVERAGE_FILL{8, 8})) << "the analysis read a restarted average";
    const std::vector<ANALYSIS_RESULT_ITEM> atOnce = Listed(reports.front());

    ASSERT_TRUE(WaitForSweeps(kSteadySweeps));
    const size_t before = reports.size();
    Analyze()->click();
    ASSERT_GT(reports.size(), before) << "a whole average is analysed at once";
    EXPECT_FALSE(analysis->IsWaiting());
    const std::vector<ANALYSIS_RESULT_ITEM> later = Listed(reports[before]);
    ASSERT_FALSE(later.empty()) << "the demo's carriers around 5900 MHz were not found";
    // The same signals: each of one press overlaps one of the other, at its level.
    const auto missing =
        [](const std::vector<ANALYSIS_RESULT_ITEM>& from, const std::vector<ANALYSIS_RESULT_ITEM>& in)
    {
        std::vector<ANALYSIS_RESULT_ITEM> absent;
        for (const ANALYSIS_RESULT_ITEM& result : from)
            if (std::none_of(in.begin(), in.end(),
                             [&result](const ANALYSIS_RESULT_ITEM& other)
                             {
                                 return other.startFreq <= result.endFreq &&
                                        result.startFreq <= other.endFreq &&
                                        std::abs(other.level - result.level) < 3.0;
                             }))
                absent.push_back(result);
        return absent;
    };
    EXPECT_TRUE(missing(atOnce, later).empty()) << "listed at once only: " << Text(missing(atOnce, later));
    EXPECT_TRUE(missing(later, atOnce).empty()) << "listed later only: " << Text(missing(later, atOnce));
}

// The wait called off three ways: no analysis runs when the average is whole, and the window no longer
// says it waits.
TEST_F(AnalyzeWaitTest, ASecondPressClearOrHidingTheWindowCallsTheWaitOff)
{
    const struct
    {
        const char* what;
        std::function<void()> callOff;
    } ways[] = {
        {"a second press", [this] { Analyze()->click(); }},
        {"Clear", [this] { analysis->Form().m_pClearButton->click(); }},
        {"the window hidden",
         [this] { window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        if (!analysis->isVisible())
            window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
        ASSERT_TRUE(analysis->isVisible());
        TuneOutsideTheSweep();
        finished = 0;
        Analyze()->click();
        ASSERT_TRUE(analysis->IsWaiting());
        ASSERT_TRUE(label->isVisible());
        way.callOff();
        EXPECT_FALSE(analysis->IsWaiting());
        EXPECT_FALSE(label->isVisible());
        const int reported = finished;
        // Long enough for the average to be whole: nothing runs.
        ASSERT_TRUE(WaitForSweeps(12));
        EXPECT_TRUE(range->GetTraceAverage().IsWhole());
        EXPECT_EQ(finished, reported) << "the wait called off still analysed";
        EXPECT_FALSE(label->isVisible());
    }
}

// With "Instant" (and "Peak") every trace is a whole average: pressed right after the tune, Analyze waits
// only for the new sweep's first trace.
TEST_F(AnalyzeWaitTest, WithInstantAnalyzeRightAfterATuneTakesTheNewSweepsFirstTrace)
{
    auto* averaging =
        window->findChild<COptionsWindow*>()->findChild<QComboBox*>(QStringLiteral("m_pRangeSpecAverCombo"));
    ASSERT_NE(averaging, nullptr);
    for (const char* mode : {"Instant", "Peak"})
    {
        SCOPED_TRACE(mode);
        averaging->setCurrentIndex(averaging->findText(QLatin1String(mode)));
        ASSERT_EQ(averaging->currentText(), QLatin1String(mode));
        range->SetXWindow(1000.0, 1250.0);
        window->OnChangeDdcFreq(1100.0);
        ASSERT_TRUE(WaitForSweeps(3));
        finished = 0;
        finishedOn.clear();
        window->OnChangeDdcFreq(5900.0);
        Analyze()->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return finished > 0; }, 30000)) << "Analyze never ran";
        ASSERT_FALSE(finishedOn.empty());
        EXPECT_TRUE(finishedOn.front().first);
        EXPECT_EQ(finishedOn.front().second, (AVERAGE_FILL{1, 1}));
        EXPECT_FALSE(label->isVisible());
    }
    averaging->setCurrentIndex(3);
}

// The fill travels with the trace, as its mark does: the pane paused on the first traces of the new
// sweep keeps theirs, and Analyze pressed then waits at that count however far the live average goes,
// until the pane runs again and shows a whole average.
TEST_F(AnalyzeWaitTest, APausedPaneKeepsTheFillOfItsTraceAndAnalyzeWaitsUntilItRunsAgain)
{
    auto* pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
    ASSERT_NE(pause, nullptr);
    TuneOutsideTheSweep();
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    const AVERAGE_FILL kept = range->GetTraceAverage();
    ASSERT_FALSE(kept.IsWhole());
    Analyze()->click();
    ASSERT_TRUE(analysis->IsWaiting());
    EXPECT_EQ(LabelCount(), std::make_pair(kept.held, kept.depth));
    ASSERT_TRUE(WaitForSweeps(12));
    EXPECT_EQ(range->GetTraceAverage(), kept) << "the paused trace took the live average's fill";
    EXPECT_EQ(LabelCount(), std::make_pair(kept.held, kept.depth));
    EXPECT_EQ(finished, 0) << "Analyze read the paused trace of a restarted average";

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return finished > 0; }, 30000)) << "Analyze never ran";
    ASSERT_FALSE(finishedOn.empty());
    EXPECT_TRUE(finishedOn.front().first);
    EXPECT_TRUE(finishedOn.front().second.IsWhole());
    EXPECT_FALSE(label->isVisible());
}
}  // namespace
