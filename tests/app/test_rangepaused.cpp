// The range pane paused on a sweep that a command then replaced, in demo mode through the main window with
// the settings of a first start: what the paused panes keep (their axis, its frequencies) and what the
// panes that run go on showing (the window swept) through a change of layout and of the converter band.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "isimplegraphic.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumgraphicbase.h"
#include "tempdir.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
std::pair<double, double> Sweep()
{
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    return {from, to};
}

std::pair<double, double> XWindow(IGraphic* pane)
{
    return {pane->GetXFrom(), pane->GetXTo()};
}

class RangePausedTest : public testing::Test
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
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
        options = window->findChild<COptionsWindow*>();
        ASSERT_TRUE(spec && data && waterfall && pause && options);
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the demo sweeps";
    }

    void TearDown() override
    {
        for (const char* name : {kFirstBand, kSecondBand})
            if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(name)) : nullptr)
                if (box->isChecked())
                    box->click();
        if (window)
        {
            window->OnCountersTimer();
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    // The operator's window over the range spectrum, as the range dialog leaves it, and its first trace.
    void ShowWindow(double fromMHz, double toMHz)
    {
        range->SetXWindow(fromMHz, toMHz);
        ASSERT_EQ(Sweep(), std::make_pair(fromMHz, toMHz));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce() &&
                       !data->GetData(1)->empty();
            },
            10000));
    }

    // A click on a converter band's check in the options window, acted on at the next counters tick.
    void ClickBand(const char* name)
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->click();
        window->OnCountersTimer();
    }

    // The first frequency "Export as Text..." writes for the spectrum, chosen from its context menu.
    double ExportedFirstMHz()
    {
        CTempDir dir;
        const QString path = QString::fromStdString(dir.File("spectrum.txt"));
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(path);
            Click(range, spec->GetPlotRect().center(), Qt::RightButton);
            std::unique_ptr<QMenu> menu(range->CreateContextMenu());
            for (QAction* item : menu ? menu->actions() : QList<QAction*>())
                if (item->text() == QLatin1String("Export as Text..."))
                    item->trigger();
            EXPECT_EQ(prompt.Pending(), 0u) << "no export at once";
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1.0;
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.size() > 1 ? lines[1].split(QLatin1Char('\t')).at(0).toDouble() : -1.0;
    }

    // "6-6.5 GHz" (offset 1500) and "12-12.5 GHz" (offset 7000) of the spectrum dialog.
    static constexpr const char* kFirstBand = "m_pLMX_Check_4";
    static constexpr const char* kSecondBand = "m_pLMX_Check_1";

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    ISimpleGraphic* data = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    QPushButton* pause = nullptr;
    COptionsWindow* options = nullptr;
};

// The spectrum shown alone and paused over 2875-3125 MHz, then a tune to 1100 MHz: the hidden waterfall
// runs on under the window swept, 975-1225. Shown under the paused spectrum it keeps that window (its
// rows are of that sweep), and so does the one window the monitoring and the band switch read; running
// again, both panes show it.
TEST_F(RangePausedTest, TheWaterfallShownUnderASpectrumPausedOnAnotherSweepKeepsTheWindowSwept)
{
    // The operator's layouts: the waterfall under the spectrum, then the spectrum alone.
    window->OnRangeWaterfallButton();
    if (range->GetPaneMode() == 1)
        range->OnWaterfallSpectrum();
    ASSERT_EQ(range->GetPaneMode(), 2);
    window->OnRangeSpectrumButton();
    ASSERT_EQ(range->GetPaneMode(), 0);
    ShowWindow(2875.0, 3125.0);
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_EQ(Sweep(), std::make_pair(975.0, 1225.0));
    ASSERT_TRUE(WaitForSweeps(2));
    ASSERT_EQ(XWindow(spec), std::make_pair(2875.0, 3125.0)) << "the paused spectrum keeps its span";
    ASSERT_EQ(XWindow(waterfall), std::make_pair(975.0, 1225.0)) << "the hidden waterfall runs";

    window->OnRangeWaterfallButton();
    ASSERT_EQ(range->GetPaneMode(), 2);
    ASSERT_TRUE(WaitForSweeps(2));
    ASSERT_GT(waterfall->GetPointCount(), 0) << "the waterfall takes rows";
    EXPECT_EQ(XWindow(spec), std::make_pair(2875.0, 3125.0));
    EXPECT_EQ(XWindow(waterfall), std::make_pair(975.0, 1225.0)) << "live rows under the paused span";
    EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(975.0, 1225.0));
    EXPECT_EQ(Sweep(), std::make_pair(975.0, 1225.0));

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_EQ(XWindow(spec), std::make_pair(975.0, 1225.0));
    EXPECT_EQ(XWindow(waterfall), std::make_pair(975.0, 1225.0));
    EXPECT_EQ(Sweep(), std::make_pair(975.0, 1225.0));
}

// Both panes paused under the first converter band (shown 6000-6500 MHz), then the second band chosen and
// then none: the paused trace and rows keep the frequencies they were taken at on their axes, in the
// readout and in "Export as Text...", not those of the band in force. Running again, they take the
// window swept and the offset in force.
TEST_F(RangePausedTest, PanesPausedUnderAConverterBandKeepItsFrequenciesThroughABandChange)
{
    window->OnRangeWaterfallButton();
    if (range->GetPaneMode() == 1)
        range->OnWaterfallSpectrum();
    ASSERT_EQ(range->GetPaneMode(), 2);
    ClickBand(kFirstBand);
    ASSERT_EQ(g_FreqOffset.load(), 1500.0);
    const std::pair<double, double> firstSweep = Sweep();
    ASSERT_TRUE(QTest::qWaitFor(
        [this]
        {
            return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce() && !data->GetData(1)->empty() &&
                   waterfall->GetPointCount() > 0;
        },
        10000));
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    range->grab();
    const QRect specPlot = spec->GetPlotRect();
    const QRect rowsPlot = waterfall->GetPlotRect();
    const auto readouts = [&]
    {
        return std::vector<double>{range->FreqAtPixel(spec, specPlot, 0),
                                   range->FreqAtPixel(spec, specPlot, specPlot.width() - 1),
                                   range->FreqAtPixel(waterfall, rowsPlot, 0),
                                   range->FreqAtPixel(waterfall, rowsPlot, rowsPlot.width() - 1)};
    };
    const std::vector<double> paused = readouts();
    ASSERT_NEAR(paused[0], firstSweep.first + 1500.0, 1e-6) << "shown above the band";
    const double exported = ExportedFirstMHz();
    ASSERT_NEAR(exported, paused[0], 0.01);

    const struct
    {
        const char* step;
        double offsetMHz;
    } steps[] = {{"the second band", 7000.0}, {"no band", 0.0}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        ClickBand(kSecondBand);
        ASSERT_EQ(g_FreqOffset.load(), step.offsetMHz);
        ASSERT_NE(Sweep(), firstSweep);
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        ASSERT_EQ(range->GetPauseState(), 1);
        EXPECT_EQ(dynamic_cast<CQSpectrumGraphicBase*>(spec)->AxisOffsetMHz(), 1500.0) << "the axis labels";
        EXPECT_EQ(waterfall->AxisOffsetMHz(), 1500.0) << "the waterfall's axis labels";
        EXPECT_EQ(readouts(), paused);
        EXPECT_NEAR(ExportedFirstMHz(), exported, 0.01);
    }

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    EXPECT_EQ(dynamic_cast<CQSpectrumGraphicBase*>(spec)->AxisOffsetMHz(), 0.0);
    EXPECT_EQ(XWindow(spec), Sweep());
    EXPECT_EQ(range->FreqAtPixel(spec, specPlot, 0), Sweep().first);
}
}  // namespace
