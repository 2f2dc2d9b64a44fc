// A range trace is drawn and read where its own sweep put it, in demo mode through the main window with the
// settings of a first start. Between a command that moves the sweep (a converter band ticked or left, the
// range dialog, a wheel notch, monitoring running or not) and the new sweep's first trace the axis already
// shows the new window: every paint meanwhile draws the old trace at its own frequencies or not at all, and
// the level box and a click read what is drawn. A pane paused on a sweep since replaced marks the templates
// where its own points lie.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "optionswindow.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "templaterange.h"
#include "ui_monitoring2window.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// Where the demo's tone lies on the whole sweep, MHz.
constexpr double kDemoToneMHz = 305.06;
// "6-6.5 GHz" in the options window (the spectrum dialog's first window, offset 1500 MHz).
constexpr const char* kBand = "m_pLMX_Check_4";

// A trace as the pane showed it before a command: its levels, the frequencies it was shown over (MHz as
// shown, its points spread evenly from the first) and the mark it was taken under.
struct ShownTrace
{
    std::vector<double> levels;
    double fromMHz = 0.0;
    double toMHz = 0.0;
    SWEEP_MARK mark;

    // The lowest and highest level of the points whose own span reaches fromMHz..toMHz; false for none.
    bool LevelsWithin(double lowMHz, double highMHz, double* lowest, double* highest) const
    {
        const double step = (toMHz - fromMHz) / static_cast<double>(levels.size());
        const double first = std::max(std::floor((lowMHz - fromMHz) / step), 0.0);
        const double last = std::min(std::floor((highMHz - fromMHz) / step), levels.size() - 1.0);
        if (!(first <= last))
            return false;
        const auto begin = levels.begin() + static_cast<long>(first);
        const auto end = levels.begin() + static_cast<long>(last) + 1;
        *lowest = *std::min_element(begin, end);
        *highest = *std::max_element(begin, end);
        return true;
    }
};

class RangeTracePlaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        data = dynamic_cast<ISimpleGraphic*>(spec);
        options = window->findChild<COptionsWindow*>();
        ASSERT_TRUE(spec && data && options);
        ASSERT_TRUE(range->GetPaneMode() == 0 || range->GetPaneMode() == 2) << "the spectrum is shown";
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the demo sweeps";
    }

    void TearDown() override
    {
        if (IMonitoring* monitoring = g_DeviceThread.m_pMonitoring; monitoring && monitoring->IsRunning())
            window->findChild<CMonitoring2Window*>()->Form().m_pStopButton->click();
        if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(kBand)) : nullptr)
            if (box->isChecked())
                box->click();
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    bool ShowsTraceInForce() { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }

    // A trace of the sweep in force whose highest point stands `db` over its median: the average has
    // settled since the sweep began.
    bool WaitForSettledTrace(double db = 20.0)
    {
        return QTest::qWaitFor(
            [this, db]
            {
                std::vector<double> trace = *data->GetData(1);
                if (!ShowsTraceInForce() || trace.size() < 2)
                    return false;
                const double top = *std::max_element(trace.begin(), trace.end());
                std::nth_element(trace.begin(), trace.begin() + trace.size() / 2, trace.end());
                return top > trace[trace.size() / 2] + db;
            },
            30000);
    }

    // The trace shown now, with the frequencies its readout names for its points.
    ShownTrace TakeShownTrace()
    {
        range->grab();
        ShownTrace shown;
        shown.levels = *data->GetData(1);
        shown.mark = range->GetTraceMark();
        const QRect plot = spec->GetPlotRect();
        shown.fromMHz = range->FreqAtPixel(spec, plot, 0);
        shown.toMHz = range->FreqAtPixel(spec, plot, plot.width());
        EXPECT_FALSE(shown.levels.empty());
        // A plain sweep: no point of it has a frequency of its own in the device's table.
        EXPECT_TRUE(std::all_of(g_DeviceThread.m_FreqTable.begin(), g_DeviceThread.m_FreqTable.end(),
                                [](double f) { return f == 0.0; }));
        return shown;
    }

    // The range dialog of a double-click on the X axis of the pane (the spectrum's by default), answered
    // with the range; before it the view asks once whether the waterfall shown may start anew.
    void TypeWindow(const char* from, const char* to, const char* pane = "Spec", bool resetAsked = false)
    {
        CScriptedPrompt prompt;
        if (resetAsked)
            prompt.Answer(QMessageBox::Yes,
                          QStringLiteral("The waterfall will be reset. Do you want to continue?"));
        prompt.RunDialog(TypeRange(QLatin1String(from), QLatin1String(to)));
        const QPoint axis = range->GetGraphic(QLatin1String(pane))->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    void ClickBand()
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(kBand));
        ASSERT_NE(box, nullptr);
        box->click();
    }

    // Every paint from now until the pane shows a trace of the sweep in force: while it shows a trace of
    // `shown`'s sweep, each column draws only levels that trace has at the frequencies `shown` was read at
    // before the command, and nothing where it has no point. A trace of that sweep may still come after
    // the command, with levels of its own but its points where `shown` had them. `onFirst` runs on the
    // first paint. Returns the paints of the old sweep's traces checked.
    int CheckPaintsUntilTheNewTrace(const ShownTrace& shown, const std::function<void()>& onFirst = {})
    {
        ShownTrace old = shown;
        int stalePaints = 0;
        int wrong = 0;
        const bool came = QTest::qWaitFor(
            [&]
            {
                range->grab();
                if (range->GetTraceMark() != old.mark)
                    return true;
                ++stalePaints;
                old.levels = *data->GetData(1);
                // A trace of no points draws nothing, which the columns below check.
                if (!old.levels.empty() && old.levels.size() != shown.levels.size())
                {
                    if (wrong++ < 5)
                        ADD_FAILURE() << "paint " << stalePaints << " draws " << old.levels.size()
                                      << " points of the old sweep, which had " << shown.levels.size();
                    return false;
                }
                const QRect plot = spec->GetPlotRect();
                const double columnMHz = spec->GetXPerPixel();
                for (int c = 0; c < plot.width(); ++c)
                {
                    const QPoint at(plot.left() + c, plot.center().y());
                    const double max = spec->GetMaxAtPoint(1, at);
                    const double min = spec->GetMinAtPoint(1, at);
                    const double fromMHz = range->FreqAtPixel(spec, plot, c);
                    double lowest = 0.0;
                    double highest = 0.0;
                    const bool own =
                        old.LevelsWithin(fromMHz - columnMHz, fromMHz + 2.0 * columnMHz, &lowest, &highest);
                    const bool drawn = !std::isnan(max);
                    if (!drawn || (own && min >= lowest - 1e-9 && max <= highest + 1e-9))
                        continue;
                    if (wrong++ < 5)
                        ADD_FAILURE() << "paint " << stalePaints << ", column " << c << " at " << fromMHz
                                      << " MHz draws " << min << " .. " << max << " dBm, where the old trace "
                                      << (own ? "has " + std::to_string(lowest) + " .. " +
                                                    std::to_string(highest) + " dBm"
                                              : std::string("has no point"));
                }
                if (stalePaints == 1 && onFirst)
                    onFirst();
                return false;
            },
            30000);
        EXPECT_TRUE(came) << "no trace of the new sweep came";
        EXPECT_EQ(wrong, 0) << "columns away from the old trace's own levels";
        return stalePaints;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    ISimpleGraphic* data = nullptr;
    COptionsWindow* options = nullptr;
};

// The commands that move the sweep, each from the steady trace of the sweep before: every paint until the
// new sweep's first trace shows the old trace only at its own frequencies (the 305 MHz tone nowhere else),
// and the level box reads nothing where nothing is drawn.
TEST_F(RangeTracePlaceTest, EveryPaintUntilTheNewSweepsFirstTraceShowsTheOldTraceAtItsOwnFrequencies)
{
    const struct
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> command;
    } cases[] = {
        {"\"6-6.5 GHz\" ticked", [] {}, [this] { ClickBand(); }},
        {"\"6-6.5 GHz\" unticked", [] {}, [this] { ClickBand(); }},
        {"the range dialog to 2875-3125 MHz", [] {}, [this] { TypeWindow("2875", "3125"); }},
        {"the range dialog back to 40-6030 MHz", [] {}, [this] { TypeWindow("40", "6030"); }},
        {"the range dialog to 200-450 MHz on the waterfall, the spectrum hidden",
         [this]
         {
             window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
             if (range->GetPaneMode() != 2)
                 range->OnWaterfallSpectrum();
             ASSERT_EQ(range->GetPaneMode(), 2);
         },
         [this]
         {
             range->OnWaterfallSpectrum();
             ASSERT_EQ(range->GetPaneMode(), 1);
             TypeWindow("200", "450", "Waterfall", true);
             // Shown again at once, over the old trace.
             range->OnWaterfallSpectrum();
             ASSERT_EQ(range->GetPaneMode(), 2);
         }},
        {"a wheel notch zooming into the window", [] {},
         [this] { Wheel(range, spec->GetPlotRect().center(), 120); }},
        {"the range dialog to 1000-1250 MHz while monitoring runs over the window",
         [this]
         {
             window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
             auto* monitoring = window->findChild<CMonitoring2Window*>();
             ASSERT_TRUE(monitoring && monitoring->isVisible());
             monitoring->Form().m_pStartButton->click();
             ASSERT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
         },
         [this] { TypeWindow("1000", "1250"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_TRUE(WaitForSettledTrace()) << "no steady trace before the command";
        const ShownTrace old = TakeShownTrace();
        const SWEEP_MARK before = g_DeviceThread.SweepMarkInForce();
        c.command();
        ASSERT_NE(g_DeviceThread.SweepMarkInForce(), before) << "the command kept the sweep";
        EXPECT_GT(CheckPaintsUntilTheNewTrace(old), 0) << "no paint of the old trace under the new axis";
    }
}

// The range dialog to 200-450 MHz from the whole sweep: right after it the old trace's tone stands at
// 305 MHz under the new axis, and a click on it tunes there.
TEST_F(RangeTracePlaceTest, AClickOnTheOldTraceUnderTheNewAxisTunesWhereItIsDrawn)
{
    ASSERT_TRUE(WaitForSettledTrace());
    const ShownTrace old = TakeShownTrace();
    ASSERT_LT(old.fromMHz, kDemoToneMHz);
    QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
    double toneColumnMHz = std::nan("");
    TypeWindow("200", "450");
    const int paints = CheckPaintsUntilTheNewTrace(
        old,
        [&]
        {
            // The highest column drawn is the tone, as the level box reads it.
            const QRect plot = spec->GetPlotRect();
            int peak = -1;
            double top = -1e9;
            for (int c = 0; c < plot.width(); ++c)
            {
                const double max = spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y()));
                if (!std::isnan(max) && max > top)
                {
                    top = max;
                    peak = c;
                }
            }
            ASSERT_GE(peak, 0) << "nothing drawn";
            toneColumnMHz = range->FreqAtPixel(spec, plot, peak);
            Click(range, QPoint(plot.left() + peak, plot.center().y()));
        });
    ASSERT_GT(paints, 0);
    EXPECT_NEAR(toneColumnMHz, kDemoToneMHz, 2.0) << "the old tone is drawn away from its frequency";
    ASSERT_EQ(tunes.count(), 1);
    EXPECT_NEAR(tunes.takeFirst().at(0).toDouble(), kDemoToneMHz, 2.0) << "the click tunes elsewhere";
}

// The columns of the spectrum's plot that a template band covers, told by its colour (the first
// template's red) over the black background at the plot's top.
std::vector<int> TemplateBandColumns(CRangeView* range, IGraphic* spec)
{
    QCursor::setPos(range->mapToGlobal(QPoint(-50, -50)));
    const QImage image = range->grab().toImage();
    const QRect plot = spec->GetPlotRect();
    std::vector<int> columns;
    for (int x = plot.left(); x <= plot.right(); ++x)
    {
        int red = 0;
        for (int k = 1; k <= 5; ++k)
        {
            const QColor pixel = image.pixelColor(x, plot.top() + k * plot.height() / 40);
            red += pixel.red() > 100 && pixel.green() < 60 && pixel.blue() < 60 ? 1 : 0;
        }
        if (red >= 3)
            columns.push_back(x - plot.left());
    }
    return columns;
}

// The Templates window open with a template at 1040-1055 MHz and one at 3050-3065 MHz, the range pane
// paused on 2875-3125 MHz, then a tune to 1100 MHz that moves the sweep to 975-1225: the paused pane marks
// each template where its own points lie (3050-3065 MHz as its readout reads them, none for 1040-1055 MHz,
// outside its span), and running again the pane marks them where the live sweep's points lie.
TEST_F(RangeTracePlaceTest, APausedPanesTemplateBandsStandAtTheirOwnFrequencies)
{
    using Ranges = std::vector<std::pair<double, double>>;
    const Ranges templates = {{1040.0, 1055.0}, {3050.0, 3065.0}};
    auto* pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
    ASSERT_NE(pause, nullptr);
    // Every banded column reads a frequency of a template the pane spans, and each of those is banded over
    // its width.
    const auto expectBands = [this](const Ranges& spanned, const char* pane)
    {
        SCOPED_TRACE(pane);
        const std::vector<int> band = TemplateBandColumns(range, spec);
        const QRect plot = spec->GetPlotRect();
        const double columnMHz = spec->GetXPerPixel();
        std::vector<int> banded(spanned.size(), 0);
        std::vector<double> stray;
        for (const int c : band)
        {
            const double freqMHz = range->FreqAtPixel(spec, plot, c);
            const auto within = std::find_if(
                spanned.begin(), spanned.end(),
                [&](const std::pair<double, double>& r)
                { return freqMHz >= r.first - 2.0 * columnMHz && freqMHz <= r.second + columnMHz; });
            if (within == spanned.end())
                stray.push_back(freqMHz);
            else
                ++banded[static_cast<size_t>(within - spanned.begin())];
        }
        EXPECT_EQ(stray, std::vector<double>()) << "banded columns outside every template";
        for (size_t k = 0; k < spanned.size(); ++k)
            EXPECT_GE(banded[k], (spanned[k].second - spanned[k].first) / columnMHz - 2.0)
                << "the template at " << spanned[k].first << "-" << spanned[k].second << " MHz";
    };

    range->SetXWindow(2875.0, 3125.0);
    window->OnChangeDdcFreq(3000.0);
    for (const auto& [fromMHz, toMHz] : templates)
        AddTemplateRange(*window, fromMHz, toMHz);
    ASSERT_TRUE(WaitForSettledTrace());
    ASSERT_TRUE(WaitForSweeps(1));
    expectBands({templates[1]}, "live over 2875-3125 MHz");

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    window->OnChangeDdcFreq(1100.0);
    double sweepFrom = 0.0;
    double sweepTo = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&sweepFrom, &sweepTo);
    ASSERT_EQ(std::make_pair(sweepFrom, sweepTo), std::make_pair(975.0, 1225.0));
    // The markers are placed again at every tick.
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_EQ(std::make_pair(spec->GetXFrom(), spec->GetXTo()), std::make_pair(2875.0, 3125.0));
    expectBands({templates[1]}, "paused on 2875-3125 MHz");

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(WaitForSettledTrace());
    ASSERT_TRUE(WaitForSweeps(1));
    ASSERT_EQ(std::make_pair(spec->GetXFrom(), spec->GetXTo()), std::make_pair(975.0, 1225.0));
    expectBands({templates[0]}, "running over 975-1225 MHz");
}
}  // namespace
