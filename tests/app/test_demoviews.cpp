// The views' common paths with live data: the main window in demo mode, driven as the operator does,
// through the views' menus, mouse and readouts.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "demodview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "exportedtext.h"
#include "globals.h"
#include "iadf4350.h"
#include "icalcfft.h"
#include "icontrolbits.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "optionswindow.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumdialog.h"
#include "tempdir.h"
#include "ui_knownfreqranges2window.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
// Where the demo signal's tone lies, in MHz.
constexpr double kDemoToneMHz = 305.06;

class DemoViewsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(spec, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    // The live range spectrum once the tone stands 20 dB over the median.
    std::vector<double> SettledSpectrum()
    {
        auto* data = dynamic_cast<ISimpleGraphic*>(spec);
        std::vector<double> shown;
        const bool settled = QTest::qWaitFor(
            [&]
            {
                const std::vector<double>* live = data->GetData(1);
                if (!live || live->empty())
                    return false;
                shown = *live;
                std::vector<double> sorted(shown);
                std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                                 sorted.end());
                return *std::max_element(shown.begin(), shown.end()) - sorted[sorted.size() / 2] > 20.0;
            },
            5000);
        EXPECT_TRUE(settled) << "the demo tone did not stand out";
        return shown;
    }

    // The known-ranges window with its first two ranges checked, once the range sweep lays them out;
    // the ranges as the sweep laid them out. The window's button hides it again.
    std::vector<KNOWN_RANGE_ITEM> ShowTwoKnownRanges(QPushButton** button)
    {
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        *button = window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"));
        EXPECT_TRUE(ranges && *button);
        if (!ranges || !*button)
            return {};
        (*button)->click();
        QTreeWidget* tree = ranges->Form().m_pTreeWidget;
        EXPECT_GE(tree->topLevelItemCount(), 2);
        if (tree->topLevelItemCount() < 2)
            return {};
        for (int row : {0, 1})
        {
            tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
            ranges->OnTreeItemClicked(tree->topLevelItem(row), 0);
        }
        const std::vector<double>& table = g_DeviceThread.m_FreqTable;
        const bool laidOut = QTest::qWaitFor(
            [&table]
            {
                const std::vector<KNOWN_RANGE_ITEM>& known = g_DeviceThread.m_KnownRanges;
                return known.size() == 2 && known[0].position >= 0 && known[1].position > known[0].position &&
                       std::any_of(table.begin(), table.end(), [](double f) { return f != 0.0; });
            },
            5000);
        EXPECT_TRUE(laidOut) << "no known-range frequency table came";
        return laidOut ? g_DeviceThread.m_KnownRanges : std::vector<KNOWN_RANGE_ITEM>();
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
};

TEST_F(DemoViewsTest, TheRangeSpectrumExportsEachPointAtTheFrequencyItIsDrawnAt)
{
    SettledSpectrum();
    const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
    ASSERT_GT(rows.size(), 1000u);
    const auto peak = std::max_element(rows.begin(), rows.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const double stepMHz = (spec->GetXMax() - spec->GetXMin()) / static_cast<double>(rows.size());
    EXPECT_NEAR(rows.front().first, spec->GetXMin(), 1e-6);
    EXPECT_NEAR(peak->first, kDemoToneMHz, 2 * stepMHz);
}

// Zoomed, the sweep covers the visible window: each exported point carries the frequency the pane's
// readout gives for the column it is drawn in, and the tone is exported where it is drawn.
TEST_F(DemoViewsTest, AZoomedRangeSpectrumExportsEachPointAtTheFrequencyItsColumnReads)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    range->SetXWindow(200.0, 450.0);
    ASSERT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
    ASSERT_DOUBLE_EQ(spec->GetXTo(), 450.0);
    // A few sweeps of the new window, so that none of the whole channel is left.
    auto* data = dynamic_cast<ISimpleGraphic*>(spec);
    std::vector<double> last;
    int sweeps = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            const std::vector<double>* live = data->GetData(1);
            if (live && !live->empty() && *live != last)
            {
                last = *live;
                ++sweeps;
            }
            return sweeps >= 4;
        },
        5000))
        << "no sweeps of the zoomed window came";
    range->grab();
    // The column the pane draws its highest level in, before the export reads the same sweep.
    const QRect plot = spec->GetPlotRect();
    ASSERT_GT(plot.width(), 0);
    int spikeColumn = 0;
    for (int c = 1; c < plot.width(); ++c)
        if (spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y())) >
            spec->GetMaxAtPoint(1, QPoint(plot.left() + spikeColumn, plot.center().y())))
            spikeColumn = c;

    const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
    ASSERT_GT(rows.size(), 1000u);
    const double n = static_cast<double>(rows.size());
    const double columnMHz = 250.0 / plot.width();
    const double pointMHz = 250.0 / n;
    int wrong = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int column = static_cast<int>(static_cast<double>(i) * plot.width() / n);
        const double read = range->FreqAtPixel(spec, plot, column);
        if (std::abs(rows[i].first - read) > columnMHz + pointMHz && wrong++ < 3)
            ADD_FAILURE() << "point " << i << " exported at " << rows[i].first << " MHz, its column reads "
                          << read << " MHz";
    }
    EXPECT_EQ(wrong, 0);
    const auto spike = std::max_element(rows.begin(), rows.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_NEAR(spike->first, range->FreqAtPixel(spec, plot, spikeColumn), columnMHz + pointMHz)
        << "the highest level is exported away from where it is drawn";
}

// With known ranges the sweep lays the ranges side by side: each range's points are exported inside it.
TEST_F(DemoViewsTest, AKnownRangeExportPutsEachRangesPointsInsideIt)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    QPushButton* button = nullptr;
    const std::vector<KNOWN_RANGE_ITEM> known = ShowTwoKnownRanges(&button);
    ASSERT_EQ(known.size(), 2u);
    const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
    ASSERT_EQ(rows.size(), g_DeviceThread.m_FreqTable.size());
    const double offset = g_FreqOffset.load();
    for (size_t r = 0; r < known.size(); ++r)
    {
        SCOPED_TRACE(known[r].name);
        const size_t begin = static_cast<size_t>(known[r].position);
        const size_t end = r + 1 < known.size() ? static_cast<size_t>(known[r + 1].position) : rows.size();
        ASSERT_LT(begin, end);
        ASSERT_LE(end, rows.size());
        const double low = known[r].start + offset;
        const double high = std::max(known[r].end, known[r].coveredEnd) + offset;
        int outside = 0;
        for (size_t i = begin; i < end; ++i)
            if ((rows[i].first < low || rows[i].first > high) && outside++ < 3)
                ADD_FAILURE() << "point " << i << " exported at " << rows[i].first << " MHz, outside " << low
                              << " .. " << high;
        EXPECT_EQ(outside, 0);
    }
    button->click();
}

// A spectrum of the full sweep shown again while known ranges are swept - loaded from its data file or
// as an archive entry's range image - is read and exported over the span stored with it: the sweep's
// table describes only the live known-range sweep it came with.
TEST_F(DemoViewsTest, AFullSweepShownBesideKnownRangesReadsAndExportsOnItsOwnSpan)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    const double from = spec->GetXFrom();
    const double to = spec->GetXTo();
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("full.rsd"));
    const QString image = QString::fromStdString(dir.File("20260102030405006_rsd.img"));
    Click(range, spec->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(file);
        range->OnSaveData();
    }
    range->SavePaneData(image, QStringLiteral("rsd"), spec, 0);
    const std::vector<double>* savedLevels = dynamic_cast<ISimpleGraphic*>(spec)->GetData(1);
    ASSERT_NE(savedLevels, nullptr);
    const size_t points = savedLevels->size();
    ASSERT_GT(points, 1000u);

    QPushButton* button = nullptr;
    ASSERT_EQ(ShowTwoKnownRanges(&button).size(), 2u);
    const std::vector<std::pair<const char*, std::function<void()>>> shows = {
        {"Load Data...",
         [&]
         {
             Click(range, spec->GetPlotRect().center(), Qt::RightButton);
             CScriptedPrompt prompt;
             prompt.AnswerOpenFile(file);
             range->OnLoadData();
         }},
        {"View Image...",
         [&]
         {
             CScriptedPrompt prompt;  // nothing is refused
             window->OnLoadImageFromArchive(image);
         }},
    };
    for (const auto& [name, show] : shows)
    {
        SCOPED_TRACE(name);
        show();
        ASSERT_EQ(spec->GetDataOperation(), 1);
        ASSERT_EQ(range->GetPaneMode(), 0);
        range->grab();
        EXPECT_DOUBLE_EQ(spec->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(spec->GetXTo(), to);
        const double offset = g_FreqOffset.load();

        // The readout reads the axis the file's span is drawn under.
        const QRect plot = spec->GetPlotRect();
        ASSERT_GT(plot.width(), 0);
        for (int px : {plot.width() / 4, plot.width() / 2, plot.width() * 3 / 4})
            EXPECT_DOUBLE_EQ(range->FreqAtPixel(spec, plot, px), from + px * spec->GetXPerPixel() + offset)
                << px;

        // The export spreads the file's points over its span, the tone where it was taken.
        const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
        ASSERT_EQ(rows.size(), points);
        const double stepMHz = (to - from) / static_cast<double>(points);
        EXPECT_NEAR(rows.front().first, from + offset, 1e-6);
        EXPECT_NEAR(rows.back().first, to - stepMHz + offset, 1e-6);
        const auto peak = std::max_element(rows.begin(), rows.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_NEAR(peak->first, kDemoToneMHz + offset, 2 * stepMHz);

        window->OnCloseImages();
        range->CloseLoadedData();
        ASSERT_FALSE(range->IsLoadedData());
    }
    button->click();
}

// A fast flick on either end of the range axis, as far as the pane reaches, in one mouse move.
TEST_F(DemoViewsTest, AFlickOnTheAxisKeepsTheWindowAndTheSweepOrderedInsideTheChannel)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    IAdf4350* synthesiser = g_DeviceThread.m_pAdf;
    ASSERT_NE(synthesiser, nullptr);
    const double xMin = spec->GetXMin();
    const double limit = spec->GetXLimit();
    auto expectOrderedInside = [&](const char* what)
    {
        EXPECT_LE(xMin, spec->GetXFrom()) << what;
        EXPECT_LT(spec->GetXFrom(), spec->GetXTo()) << what;
        EXPECT_LE(spec->GetXTo(), limit) << what;
        if (synthesiser->IsEnabled())
        {
            EXPECT_LT(synthesiser->GetStartFreq(), synthesiser->GetStopFreq()) << what;
            EXPECT_LE(xMin, synthesiser->GetStartFreq()) << what;
            EXPECT_LE(synthesiser->GetStopFreq(), limit) << what;
        }
    };
    const QRect pane = spec->GetRect();
    for (int cell : {0, 1})
    {
        const QPoint start = spec->GetXLabelRect(cell).center();
        // The start label flicked to the far right, the end label to the far left.
        const QPoint end(cell == 0 ? pane.right() - 1 : pane.left() + 1, start.y());
        for (int flick = 0; flick < 3; ++flick)
        {
            Drag(range, start, end);
            expectOrderedInside(cell == 0 ? "start flicked right" : "end flicked left");
        }
    }

    // The live trace limits the zoom: a window narrower than a point of it is refused.
    const double from = spec->GetXFrom();
    const double to = spec->GetXTo();
    range->SetXWindow(305.0, 305.0001);
    EXPECT_EQ(spec->GetXFrom(), from);
    EXPECT_EQ(spec->GetXTo(), to);
}
// The range transform's correction shift as the device thread reads it.
int CorrectionShift()
{
    QMutexLocker lock(&g_DataMutex);
    return g_DeviceThread.m_pRangeFft1->GetCorrectionShift();
}

// "Difference: signal-data" on a held spectrum hands the range transform a correction row; "Pause"
// switches it off at once, so that analysis and monitoring get the live spectrum again.
TEST_F(DemoViewsTest, LeavingTheDifferenceSwitchesTheRangeCorrectionOff)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    ASSERT_NE(g_DeviceThread.m_pRangeFft1, nullptr);
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("held.rsd"));
    Click(range, spec->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path).AnswerOpenFile(path);
        range->OnSaveData();
        range->OnLoadData();
    }
    ASSERT_EQ(spec->GetDataOperation(), 1);
    range->OnDataOpSignalData();
    ASSERT_TRUE(QTest::qWaitFor([] { return CorrectionShift() == 1; }, 3000)) << "no correction row came";

    range->OnDataOpPause();
    EXPECT_EQ(spec->GetDataOperation(), 1);
    // At once, or at the next paint when the device thread held the data lock just then.
    EXPECT_TRUE(QTest::qWaitFor(
        [this]
        {
            range->grab();
            return CorrectionShift() == 0;
        },
        1000));
    range->OnCancelOp();
}
// With known ranges the range sweep's frequency table describes the range spectrum's points; the band
// and demodulator panes keep reading their own axes.
TEST_F(DemoViewsTest, InKnownRangeModeOnlyTheRangeSpectrumReadsThroughTheSweepTable)
{
    QPushButton* button = nullptr;
    ASSERT_EQ(ShowTwoKnownRanges(&button).size(), 2u);
    const std::vector<double>& table = g_DeviceThread.m_FreqTable;

    for (const char* name : {"m_pDdcGraphView", "m_pDemodGraphView"})
    {
        SCOPED_TRACE(name);
        auto* view = window->findChild<CViewBase*>(QLatin1String(name));
        ASSERT_NE(view, nullptr);
        view->resize(640, 400);
        view->grab();
        IGraphic* pane = view->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(pane, nullptr);
        const QRect plot = pane->GetPlotRect();
        ASSERT_GT(plot.width(), 0);
        for (int px : {0, plot.width() / 3, plot.width() - 1})
            EXPECT_DOUBLE_EQ(view->FreqAtPixel(pane, plot, px),
                             pane->GetXFrom() + px * pane->GetXPerPixel() + g_FreqOffset.load())
                << px;
    }

    // The range spectrum itself still reads the table where it knows a frequency.
    const QRect plot = spec->GetPlotRect();
    ASSERT_GT(plot.width(), 0);
    const int px = plot.width() / 2;
    const double entry = table[static_cast<size_t>(static_cast<qint64>(px) *
                                                   static_cast<qint64>(table.size()) / plot.width())];
    if (entry != 0.0)
    {
        EXPECT_DOUBLE_EQ(range->FreqAtPixel(spec, plot, px), entry + g_FreqOffset.load());
    }
    button->click();
}

// The range waterfall draws the same laid-out sweep as the spectrum above it: at the same column both
// read the same frequency, inside the known ranges.
TEST_F(DemoViewsTest, InKnownRangeModeTheRangeWaterfallReadsAsTheSpectrumAboveIt)
{
    range->SetPaneMode(2);
    range->resize(800, 600);
    QPushButton* button = nullptr;
    const std::vector<KNOWN_RANGE_ITEM> known = ShowTwoKnownRanges(&button);
    ASSERT_EQ(known.size(), 2u);
    range->SetPaneMode(2);
    range->grab();
    IGraphic* waterfall = range->GetGraphic(QStringLiteral("Waterfall"));
    ASSERT_NE(waterfall, nullptr);
    const QRect specPlot = spec->GetPlotRect();
    const QRect waterfallPlot = waterfall->GetPlotRect();
    ASSERT_GT(specPlot.width(), 0);
    ASSERT_EQ(waterfallPlot.width(), specPlot.width());
    const double low = known[0].start + g_FreqOffset.load();
    const double high = std::max(known[1].end, known[1].coveredEnd) + g_FreqOffset.load();
    for (int px : {specPlot.width() / 4, specPlot.width() / 2, specPlot.width() * 3 / 4})
    {
        const double read = range->FreqAtPixel(waterfall, waterfallPlot, px);
        EXPECT_DOUBLE_EQ(read, range->FreqAtPixel(spec, specPlot, px)) << px;
        EXPECT_GE(read, low) << px;
        EXPECT_LE(read, high) << px;
    }
    button->click();
}

// Where the highest level of a line lies, as a fraction of its points.
double TopAt(const std::vector<double>& levels)
{
    const auto top = std::max_element(levels.begin(), levels.end()) - levels.begin();
    return static_cast<double>(top) / static_cast<double>(levels.size());
}

// A new sweep range, from the converter's band buttons or the range dialog, starts the range
// waterfall anew: its axis is the new sweep's, every row it shows has the tone where the spectrum
// above has it, and both read the same frequency there.
TEST_F(DemoViewsTest, ANewSweepRangeStartsTheRangeWaterfallAnewUnderItsAxis)
{
    SettledSpectrum();
    window->OnRangeWaterfallButton();
    ASSERT_EQ(range->GetPaneMode(), 2) << "the spectrum above the waterfall, as on the defaults";
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_NE(waterfall, nullptr);
    auto* live = dynamic_cast<ISimpleGraphic*>(spec);
    const auto press = [this](const char* name)
    {
        return [this, name]
        {
            auto* button = window->findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            button->click();
        };
    };
    const auto rangeDialog = [this]
    {
        CScriptedPrompt prompt;
        prompt
            .Answer(QMessageBox::Yes, QStringLiteral("The waterfall will be reset. Do you want to continue?"))
            .RunDialog(TypeRange(QStringLiteral("200"), QStringLiteral("450")));
        const QPoint axis = spec->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    };
    // A tune outside the zoomed sweep moves the sweep over it.
    const auto tuneBand = [this]
    {
        auto* band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
        ASSERT_NE(band, nullptr);
        band->grab();
        ASSERT_FALSE(band->GetTuneLabelBox().isEmpty()) << "the band pane shows no tune label";
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(QStringLiteral("1000"), QString()), QStringLiteral("ChangeBandFrequency"));
        Click(band, band->GetTuneLabelBox().center());
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_NEAR(g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6, 1000.0, 0.01);
    };
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool newRange;  // the sweep moves (the converter's at the next tick of the counters)
    } cases[] = {
        {"range dialog 200-450 MHz", rangeDialog, true},
        {"1000 MHz typed into the band pane's frequency box", tuneBand, true},
        {"\"6-12 GHz\"", press("m_pLMX_Button"), true},
        // The second press closes the converter's window; the sweep stays where it is.
        {"\"6-12 GHz\" again", press("m_pLMX_Button"), false},
        {"\"12-18 GHz\"", press("m_pLMX_Button_2"), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const double fromBefore = spec->GetXFrom();
        const double toBefore = spec->GetXTo();
        const SWEEP_MARK markBefore = range->GetTraceMark();
        c.change();
        if (c.newRange)
        {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return spec->GetXFrom() != fromBefore || spec->GetXTo() != toBefore; }, 3000))
                << "the sweep range did not change";
        }
        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), spec->GetXFrom());
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), spec->GetXTo());

        // A few rows of the new sweep, and the first trace the spectrum shows of it. The spectrum's
        // averaging (x8) starts again with the new sweep, from that sweep alone: its first trace has the
        // sweep's own levels, its peaks standing out where the waterfall, which takes each sweep as it
        // comes, has its rows' highest levels (the demo's steps give several peaks, which take turns to
        // be the highest).
        std::vector<double> held;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const std::vector<double>* levels = live->GetData(1);
                const SWEEP_MARK shown = range->GetTraceMark();
                if (held.empty() && levels && !levels->empty() &&
                    shown == g_DeviceThread.SweepMarkInForce() && (shown != markBefore || !c.newRange))
                    held = *levels;
                return !held.empty() && waterfall->LivePage().rows.size() >= 4;
            },
            30000))
            << "no waterfall rows came";
        ASSERT_FALSE(held.empty());
        std::vector<double> sorted(held);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double peakLevel = sorted[sorted.size() / 2] + 10.0;
        const WaterfallLineList rows = waterfall->LivePage().rows;
        for (int r = 0; r < rows.size(); ++r)
        {
            ASSERT_EQ(rows[r]->levels.size(), held.size());
            const auto top =
                std::max_element(rows[r]->levels.begin(), rows[r]->levels.end()) - rows[r]->levels.begin();
            EXPECT_GT(held[static_cast<size_t>(top)], peakLevel)
                << "row " << r << " has its highest level at point " << top
                << ", where the new sweep has no peak";
        }
        const double tone = TopAt(held);

        range->grab();
        const QRect specPlot = spec->GetPlotRect();
        const QRect waterfallPlot = waterfall->GetPlotRect();
        const int column = static_cast<int>(tone * specPlot.width());
        EXPECT_DOUBLE_EQ(range->FreqAtPixel(waterfall, waterfallPlot, column),
                         range->FreqAtPixel(spec, specPlot, column));
    }
}

// Checking known ranges lays them side by side in the sweep, and closing their window takes the
// whole channel back: either way the range waterfall starts anew, so that no row of the other layout
// is drawn (and read through the sweep table) under the axis of this one.
TEST_F(DemoViewsTest, AKnownRangeLayoutChangeStartsTheRangeWaterfallAnew)
{
    SettledSpectrum();
    window->OnRangeWaterfallButton();
    ASSERT_EQ(range->GetPaneMode(), 2);
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_NE(waterfall, nullptr);
    QPushButton* button = nullptr;
    const struct
    {
        const char* what;
        std::function<bool()> change;  // true once the sweep has the new layout
    } cases[] = {
        {"two known ranges checked", [&] { return ShowTwoKnownRanges(&button).size() == 2; }},
        {"their window closed",
         [&]
         {
             button->click();
             return QTest::qWaitFor([] { return g_DeviceThread.m_KnownRanges.empty(); }, 5000);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->LivePage().rows.size() >= 6; }, 5000))
            << "no rows before the change";
        ASSERT_TRUE(c.change());
        // The sweeps handed over from here on have the new layout; the view took the first of them.
        const qint64 laidOut = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const WaterfallLineList& rows = waterfall->LivePage().rows;
                return rows.size() >= 4 && rows.first()->timeMs > laidOut + 400;
            },
            5000))
            << "no rows of the new layout came";
        // A row's time is that of its newest line; its oldest line is lines-per-row periods older.
        const qint64 rowSpan =
            static_cast<qint64>(waterfall->GetLinesPerRow() - 1) * CQWaterfallGraphicBase::kLinePeriodMs;
        const WaterfallLineList rows = waterfall->LivePage().rows;
        int older = 0;
        for (const WaterfallLinePtr& row : rows)
            older += row->timeMs - rowSpan < laidOut - 300;
        EXPECT_EQ(older, 0) << "of " << rows.size() << " rows, taken before the layout changed";
    }
}

// The converter's window shown again on the band it already sweeps applies the same range: the sweep
// does not move, and the range waterfall keeps the rows it took of it.
TEST_F(DemoViewsTest, TheSameSweepRangeAppliedAgainKeepsTheRangeWaterfall)
{
    SettledSpectrum();
    window->OnRangeWaterfallButton();
    ASSERT_EQ(range->GetPaneMode(), 2);
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    auto* converter = window->findChild<CSpectrumDialog*>();
    auto* band = window->findChild<QPushButton*>(QStringLiteral("m_pLMX_Button"));
    ASSERT_TRUE(waterfall && converter && band);
    const auto pressAndApply = [&]
    {
        band->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return converter->isHidden() || converter->m_nApply == 0; }, 3000))
            << "the converter's range was not applied";
    };
    pressAndApply();  // the converter's band: a new sweep range
    ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->LivePage().rows.size() >= 4; }, 5000))
        << "no rows of the converter's sweep came";
    const double from = spec->GetXFrom();
    const double to = spec->GetXTo();
    const WaterfallLinePtr oldest = waterfall->LivePage().rows.last();

    band->click();  // the window closes; the sweep stays
    ASSERT_TRUE(converter->isHidden());
    pressAndApply();  // shown again on the same band
    ASSERT_FALSE(converter->isHidden());
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), from);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), to);
    EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), from);
    EXPECT_DOUBLE_EQ(waterfall->GetXTo(), to);
    const WaterfallLineList rows = waterfall->LivePage().rows;
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), oldest) != rows.end())
        << "the rows of the unchanged sweep were dropped";

    // Another converter offset over the same range and band is another sweep: the rows go.
    auto* options = window->findChild<COptionsWindow*>();
    ASSERT_NE(options, nullptr);
    for (const char* check : {"m_pLMX_Check_1", "m_pLMX_Check_23"})
    {
        SCOPED_TRACE(check);
        auto* box = options->findChild<QCheckBox*>(QLatin1String(check));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->LivePage().rows.size() >= 2; }, 5000));
        const WaterfallLinePtr before = waterfall->LivePage().rows.last();
        const double offsetBefore = g_FreqOffset.load();
        box->click();
        ASSERT_NE(g_FreqOffset.load(), offsetBefore);
        const WaterfallLineList now = waterfall->LivePage().rows;
        EXPECT_TRUE(std::find(now.begin(), now.end(), before) == now.end())
            << "rows of another converter offset stayed";
    }
}
}  // namespace
