// What the range pane reads is what it draws, in demo mode through the main window with the settings of a
// first start: the level box under the pointer reads the spectrum the pane shows (not the threshold line
// the analysis or monitoring window adds, not a trace laid out over another axis), also with known ranges
// laid side by side and with a loaded spectrum.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "measurementlist.h"
#include "measurementswindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "pixelcolumnmap.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumgraphicbase.h"
#include "tempdir.h"
#include "ui_knownfreqranges2window.h"
#include "utils.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"
#include "waterfallpage.h"

namespace
{
// Where the demo's tone lies on the whole sweep, MHz.
constexpr double kDemoToneMHz = 305.06;

class RangeShownTest : public testing::Test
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
        ASSERT_TRUE(spec && data);
        ASSERT_TRUE(range->GetPaneMode() == 0 || range->GetPaneMode() == 2) << "the spectrum is shown";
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

    // The columns of `trace` as the pane lays its traces out: over the index axis while the sweep runs
    // on one, else over its frequency window.
    std::vector<PixelColumn> DrawnColumns(const std::vector<double>& trace)
    {
        auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(spec);
        CPixelColumnMap map;
        map.rect = spec->GetPlotRect();
        if (spectrum->m_indexAxis)
        {
            map.dataFrom = map.viewFrom = 0.0;
            map.dataTo = map.viewTo = spectrum->m_indexCount;
        }
        else
        {
            map.dataFrom = spec->GetXMin();
            map.dataTo = spec->GetXMax();
            map.viewFrom = spec->GetXFrom();
            map.viewTo = spec->GetXTo();
        }
        std::vector<PixelColumn> columns;
        EXPECT_TRUE(map.Build(trace, columns, false));
        return columns;
    }

    // The pane painted as it shows now; then, column by column, the level box's Min and Max under the
    // pointer against that column of the trace shown (trace `shown` of the pane). Returns the highest
    // column maximum, so that the caller can tell a signal was under the pointer somewhere.
    double ExpectBoxReadsTrace(int shown)
    {
        range->grab();
        const std::vector<double> trace = *data->GetData(shown);
        EXPECT_FALSE(trace.empty());
        const std::vector<PixelColumn> columns = DrawnColumns(trace);
        const QRect plot = spec->GetPlotRect();
        EXPECT_EQ(static_cast<int>(columns.size()), plot.width());
        double top = -1e9;
        int wrong = 0;
        for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        {
            const QPoint pointer(plot.left() + c, plot.center().y());
            const double max = spec->GetMaxAtPoint(1, pointer);
            const double min = spec->GetMinAtPoint(1, pointer);
            top = std::max(top, columns[static_cast<size_t>(c)].maxValue);
            if (std::abs(max - columns[static_cast<size_t>(c)].maxValue) > 0.1 ||
                std::abs(min - columns[static_cast<size_t>(c)].minValue) > 0.1)
            {
                if (wrong++ < 3)
                    ADD_FAILURE() << "column " << c << " reads " << min << " / " << max << ", drawn "
                                  << columns[static_cast<size_t>(c)].minValue << " / "
                                  << columns[static_cast<size_t>(c)].maxValue;
            }
        }
        EXPECT_EQ(wrong, 0) << "columns whose box reads another trace";
        return top;
    }

    // Averaging starts again with every sweep plan: the first traces of one are flat. True once the live
    // trace's highest point stands `db` over its median.
    bool WaitForSettledTrace(double db = 20.0)
    {
        return QTest::qWaitFor(
            [this, db]
            {
                std::vector<double> trace = *data->GetData(1);
                if (trace.size() < 2)
                    return false;
                const double top = *std::max_element(trace.begin(), trace.end());
                std::nth_element(trace.begin(), trace.begin() + trace.size() / 2, trace.end());
                return top > trace[trace.size() / 2] + db;
            },
            20000);
    }

    // The plot column that holds the frequency: the last whose readout does not lie above it.
    int ColumnAt(double freqMHz)
    {
        const QRect plot = spec->GetPlotRect();
        int column = 0;
        for (int c = 1; c < plot.width() && range->FreqAtPixel(spec, plot, c) <= freqMHz; ++c)
            column = c;
        return column;
    }

    // The columns of the spectrum's plot that the tuning line covers, as the view draws it now.
    std::vector<int> TuneLineColumns()
    {
        // A colour of its own, as the preferences set it, so that no other line is taken for it.
        g_Parameters.SetInt(QStringLiteral("Colors"), QStringLiteral("CustomMainCursor"), 1);
        g_Parameters.SetInt(QStringLiteral("Colors"), QStringLiteral("CustomMainCursorColor"), 0x00ff00);
        range->ApplyColors();
        // The pointer away from the plot: no position line or box over the one looked for.
        QCursor::setPos(range->mapToGlobal(QPoint(-50, -50)));
        const QImage image = range->grab().toImage();
        const QRect plot = spec->GetPlotRect();
        const QRgb line = range->GetTuningLineColor().rgb() & 0xffffff;
        std::vector<int> columns;
        for (int x = plot.left(); x <= plot.right(); ++x)
        {
            int lit = 0;
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                lit += (image.pixel(x, y) & 0xffffff) == line ? 1 : 0;
            // Most of the column: the blinking "Overload" box may cover its foot.
            if (lit * 2 > plot.height())
                columns.push_back(x - plot.left());
        }
        return columns;
    }

    // The operator's window over the range spectrum, stored as the range dialog leaves it, and the first
    // trace swept over it.
    void ShowWindow(double fromMHz, double toMHz)
    {
        const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                               fromMHz);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), toMHz);
        range->SetXWindow(fromMHz, toMHz);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }, 10000));
    }

    // The entry of the range spectrum's context menu, opened over the plot, chosen.
    void ChooseMenuEntry(const QString& entry)
    {
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* item : menu->actions())
            if (item->text() == entry)
                action = item;
        ASSERT_NE(action, nullptr) << entry.toStdString();
        action->trigger();
    }

    // The live spectrum saved as a pane file and loaded back: the pane then holds it.
    void SaveAndLoadSpectrum(const QString& path)
    {
        for (const bool save : {true, false})
        {
            CScriptedPrompt prompt;
            if (save)
                prompt.AnswerSaveFile(path);
            else
                prompt.AnswerOpenFile(path);
            ChooseMenuEntry(save ? QStringLiteral("Save Data...") : QStringLiteral("Load Data..."));
            ASSERT_TRUE(QTest::qWaitFor([&prompt] { return prompt.Pending() == 0; }, 10000)) << save;
        }
        ASSERT_EQ(spec->GetDataOperation(), 1);
    }

    // The known ranges of the given names ticked in "Frequency Ranges", and their first spectrum shown.
    void TickKnownRanges(const std::vector<QString>& names)
    {
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        ASSERT_NE(ranges, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
        ASSERT_TRUE(ranges->isVisible());
        for (const QString& name : names)
        {
            // The tree is filled again after each click: the row is looked up each time.
            QTreeWidget* tree = ranges->Form().m_pTreeWidget;
            const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly, 1);
            ASSERT_EQ(rows.size(), 1) << name.toStdString();
            rows.first()->setCheckState(0, Qt::Checked);
            ranges->OnTreeItemClicked(rows.first(), 0);
        }
        ASSERT_EQ(g_DeviceThread.m_pControlBits->GetKnownRanges().size(), names.size());
        auto* spectrum = dynamic_cast<CQSpectrumGraphicBase*>(spec);
        const bool laidOut = QTest::qWaitFor(
            [&]
            {
                const std::vector<double>* trace = data->GetData(1);
                return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce() && trace &&
                       !trace->empty() && spectrum->m_indexAxis &&
                       spectrum->m_indexCount == static_cast<int>(trace->size());
            },
            10000);
        ASSERT_TRUE(laidOut) << "no spectrum of the known ranges came";
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    ISimpleGraphic* data = nullptr;
};

// With the analysis or the monitoring window shown the pane draws their threshold line over the
// spectrum; the box goes on reading the spectrum, the demo tone at its own level.
TEST_F(RangeShownTest, TheLevelBoxReadsTheSpectrumUnderTheThresholdLine)
{
    for (const char* button : {"m_pAnalysisButton", "m_pMonitoring2Button"})
    {
        SCOPED_TRACE(button);
        auto* shows = window->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(shows, nullptr);
        shows->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !data->GetData(3)->empty(); }, 10000))
            << "no threshold line";
        ASSERT_TRUE(WaitForSettledTrace());
        const double top = ExpectBoxReadsTrace(1);
        // The tone is the trace's highest point, in the column the readout puts 305 MHz in.
        const std::vector<double>& trace = *data->GetData(1);
        EXPECT_EQ(top, *std::max_element(trace.begin(), trace.end()));
        EXPECT_EQ(DrawnColumns(trace)[static_cast<size_t>(ColumnAt(kDemoToneMHz))].maxValue, top)
            << "the tone is not where the readout puts it";
        shows->click();
    }
}

// A spectrum saved and loaded again is held in trace 2 while the live trace is emptied at every sweep; the
// threshold line is drawn over it, and the box reads the loaded spectrum.
TEST_F(RangeShownTest, TheLevelBoxReadsALoadedSpectrum)
{
    window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !data->GetData(3)->empty(); }, 10000)) << "no threshold line";
    ASSERT_TRUE(WaitForSettledTrace());
    CTempDir dir;
    SaveAndLoadSpectrum(QString::fromStdString(dir.File("tone.rsd")));
    ASSERT_TRUE(WaitForSweeps(1));
    ASSERT_TRUE(data->GetData(1)->empty()) << "holding empties the live trace";
    const double top = ExpectBoxReadsTrace(2);
    const std::vector<double>& loaded = *data->GetData(2);
    EXPECT_EQ(top, *std::max_element(loaded.begin(), loaded.end())) << "the loaded tone";
}

// The spectrum saved over the whole sweep and loaded while the sweep runs over 1000-1250 MHz: the
// measurements describe the loaded spectrum, and its maximum (the demo tone at 305 MHz) becomes the
// band's centre, not the live sweep's.
TEST_F(RangeShownTest, TheMeasurementsAndTheMaximumToTheBandTakeALoadedSpectrum)
{
    ASSERT_TRUE(WaitForSettledTrace());
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("whole.rsd"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        ChooseMenuEntry(QStringLiteral("Save Data..."));
        ASSERT_EQ(prompt.Pending(), 0u);
    }
    range->SetXWindow(1000.0, 1250.0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return range->IsTraceInForce(); }, 10000));
    ASSERT_TRUE(WaitForSweeps(2));
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(path);
        ChooseMenuEntry(QStringLiteral("Load Data..."));
        ASSERT_EQ(prompt.Pending(), 0u);
    }
    ASSERT_EQ(spec->GetDataOperation(), 1);
    ASSERT_TRUE(WaitForSweeps(1));
    const std::vector<double>& loaded = *data->GetData(2);
    ASSERT_FALSE(loaded.empty());
    const double peak = *std::max_element(loaded.begin() + 1, loaded.end());

    MeasurementList& list = range->m_pMeasurementsWindow->GetList(0);
    EXPECT_EQ(list.GetValue(list.IndexOf(QStringLiteral("FreqLevelMax"))), CUtils::FormatValue(peak, 0, 1));
    QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
    ChooseMenuEntry(QStringLiteral("Set Max Freq As Band Window Center"));
    ASSERT_TRUE(QTest::qWaitFor([&tunes] { return tunes.count() > 0; }, 10000)) << "no tune";
    EXPECT_NEAR(tunes.takeFirst().at(0).toDouble(), kDemoToneMHz, 0.5);
}

// Known ranges lie side by side over the pane's points, read through the sweep's table: the box reads
// the range spectrum's columns, the bump of 791-821 MHz and the noise beside it, with one range and with
// two, and with the analysis window's threshold line over them.
TEST_F(RangeShownTest, TheLevelBoxReadsTheKnownRangesSpectrum)
{
    const struct
    {
        std::vector<QString> names;
        bool threshold;
    } cases[] = {
        {{QStringLiteral("B20-800-4G base")}, false},
        {{QStringLiteral("B20-800-4G base"), QStringLiteral("B31-450-3G base")}, false},
        {{QStringLiteral("B20-800-4G base")}, true},
    };
    auto* analysis = window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"));
    ASSERT_NE(analysis, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.names.size() << " ranges, threshold " << c.threshold);
        if (c.threshold)
            analysis->click();
        TickKnownRanges(c.names);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForSettledTrace(10.0)) << "no bump over the noise";
        ASSERT_EQ(data->GetData(3)->empty(), !c.threshold) << "the threshold line";
        const double top = ExpectBoxReadsTrace(1);
        // The bump stands out of the noise: a pointer on it reads it.
        std::vector<double> sorted(*data->GetData(1));
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        EXPECT_GT(top, sorted[sorted.size() / 2] + 10.0);
        // Unticked again, for the next case to tick its own.
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        for (const QString& name : c.names)
        {
            const QList<QTreeWidgetItem*> rows =
                ranges->Form().m_pTreeWidget->findItems(name, Qt::MatchExactly, 1);
            ASSERT_EQ(rows.size(), 1);
            rows.first()->setCheckState(0, Qt::Unchecked);
            ranges->OnTreeItemClicked(rows.first(), 0);
        }
        window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
        ASSERT_FALSE(ranges->isVisible());
        if (c.threshold)
            analysis->click();
    }
}

// The range pane, spectrum over waterfall, paused over 2875-3125 MHz, then a tune to 1100 MHz moves the
// sweep to 975-1225: the paused trace and rows keep their axis, the readout reads the carrier where it
// read it and a click there tunes to it, no tuning line stands outside them, and "Export as Text..."
// writes them at once at their own frequencies. The window swept is 975-1225 meanwhile; running again, both
// panes show it with a new trace.
TEST_F(RangeShownTest, APausedPaneOfAnotherSweepKeepsItsSpan)
{
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_NE(waterfall, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
    if (range->GetPaneMode() == 1)
        range->OnWaterfallSpectrum();
    ASSERT_EQ(range->GetPaneMode(), 2);
    ShowWindow(2875.0, 3125.0);
    ASSERT_TRUE(WaitForSettledTrace());
    ASSERT_TRUE(QTest::qWaitFor([waterfall] { return waterfall->GetPointCount() > 0; }, 10000));

    auto* pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
    ASSERT_NE(pause, nullptr);
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    range->grab();
    const std::vector<double> kept = *data->GetData(1);
    const std::vector<PixelColumn> columns = DrawnColumns(kept);
    const int peak = static_cast<int>(std::max_element(columns.begin(), columns.end(),
                                                       [](const PixelColumn& a, const PixelColumn& b)
                                                       { return a.maxValue < b.maxValue; }) -
                                      columns.begin());
    const QRect plot = spec->GetPlotRect();
    const double peakMHz = range->FreqAtPixel(spec, plot, peak);
    ASSERT_GT(peakMHz, 2875.0);
    ASSERT_LT(peakMHz, 3125.0);
    const qint64 newestRowMs = waterfall->LivePage().newest->timeMs;
    const int rows = waterfall->LivePage().lines.size();

    window->OnChangeDdcFreq(1100.0);
    double sweepFrom = 0.0;
    double sweepTo = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&sweepFrom, &sweepTo);
    ASSERT_EQ(std::make_pair(sweepFrom, sweepTo), std::make_pair(975.0, 1225.0))
        << "the tune moved the sweep";
    ASSERT_TRUE(WaitForSweeps(2));

    EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(975.0, 1225.0)) << "the window swept";
    for (IGraphic* pane : {spec, static_cast<IGraphic*>(waterfall)})
    {
        EXPECT_EQ(pane->GetXFrom(), 2875.0);
        EXPECT_EQ(pane->GetXTo(), 3125.0);
    }
    EXPECT_EQ(*data->GetData(1), kept);
    ASSERT_TRUE(waterfall->LivePage().newest);
    EXPECT_EQ(waterfall->LivePage().newest->timeMs, newestRowMs) << "the paused rows were restarted";
    EXPECT_EQ(waterfall->LivePage().lines.size(), rows);
    EXPECT_EQ(range->FreqAtPixel(spec, plot, peak), peakMHz) << "the carrier reads another frequency";
    EXPECT_TRUE(TuneLineColumns().empty()) << "a tuning line over the paused span";

    // At once: no prompt waits for a sweep the paused pane will not take.
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("paused.txt"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        ChooseMenuEntry(QStringLiteral("Export as Text..."));
        EXPECT_EQ(prompt.Pending(), 0u) << "the export waits";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<int>(kept.size()) + 1);
    const double firstMHz = lines[1].split(QLatin1Char('\t')).at(0).toDouble();
    const double lastMHz = lines.last().split(QLatin1Char('\t')).at(0).toDouble();
    EXPECT_GE(firstMHz, 2875.0 - 1.0);
    EXPECT_LE(lastMHz, 3125.0);
    EXPECT_NEAR(lines.last().split(QLatin1Char('\t')).at(1).toDouble(), kept.back(), 1e-5);

    // A click on the carrier tunes to the frequency the paused axis shows there.
    {
        QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
        Click(range, QPoint(plot.left() + peak, plot.center().y()));
        ASSERT_EQ(tunes.count(), 1);
        EXPECT_DOUBLE_EQ(tunes.takeFirst().at(0).toDouble(), peakMHz);
    }
    // That tune moved the sweep over the carrier; back to 1100 MHz before the pane runs again.
    window->OnChangeDdcFreq(1100.0);
    EXPECT_EQ(std::make_pair(spec->GetXFrom(), spec->GetXTo()), std::make_pair(2875.0, 3125.0));

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    for (IGraphic* pane : {spec, static_cast<IGraphic*>(waterfall)})
    {
        EXPECT_EQ(pane->GetXFrom(), 975.0);
        EXPECT_EQ(pane->GetXTo(), 1225.0);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [this]
        { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce() && !data->GetData(1)->empty(); },
        10000));
    EXPECT_NE(*data->GetData(1), kept);
}

// The waterfall shown alone and paused over 2875-3125 MHz, the spectrum hidden and running: the tune to
// 1100 MHz moves the hidden spectrum with the sweep, the paused rows keep their axis; running again, the
// waterfall starts anew under the window swept.
TEST_F(RangeShownTest, APausedWaterfallAloneKeepsItsRowsWhileTheHiddenSpectrumFollows)
{
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_NE(waterfall, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
    if (range->GetPaneMode() == 2)
        range->OnWaterfallSpectrum();
    ASSERT_EQ(range->GetPaneMode(), 1);
    ShowWindow(2875.0, 3125.0);
    ASSERT_TRUE(QTest::qWaitFor([waterfall] { return waterfall->GetPointCount() > 0; }, 10000));
    window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"))->click();
    ASSERT_EQ(waterfall->GetPauseState(), 1);
    ASSERT_EQ(spec->GetPauseState(), 0) << "the hidden spectrum runs";
    const qint64 newestRowMs = waterfall->LivePage().newest->timeMs;

    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_EQ(std::make_pair(waterfall->GetXFrom(), waterfall->GetXTo()), std::make_pair(2875.0, 3125.0));
    ASSERT_TRUE(waterfall->LivePage().newest);
    EXPECT_EQ(waterfall->LivePage().newest->timeMs, newestRowMs) << "the paused rows were restarted";
    EXPECT_EQ(std::make_pair(spec->GetXFrom(), spec->GetXTo()), std::make_pair(975.0, 1225.0));
    EXPECT_EQ(range->GetFrequencyWindow(), std::make_pair(975.0, 1225.0));

    window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"))->click();
    ASSERT_EQ(waterfall->GetPauseState(), 0);
    EXPECT_EQ(std::make_pair(waterfall->GetXFrom(), waterfall->GetXTo()), std::make_pair(975.0, 1225.0));
    EXPECT_FALSE(waterfall->LivePage().newest) << "rows of the sweep before under the new axis";
}

// "B20-800-4G base" (791-821 MHz) ticked lies over the whole plot, read through the sweep's table: the
// receiver tuned to 800 and to 818 MHz, the tuning line stands where the readout reads each.
TEST_F(RangeShownTest, TheTuningLineStandsWhereTheReadoutReadsTheTuneInAKnownRange)
{
    TickKnownRanges({QStringLiteral("B20-800-4G base")});
    if (HasFatalFailure())
        return;
    for (const double tuneMHz : {800.0, 818.0})
    {
        SCOPED_TRACE(tuneMHz);
        window->OnChangeDdcFreq(tuneMHz);
        ASSERT_EQ(g_DeviceThread.m_pControlBits->GetTuneFreq(), tuneMHz * 1e6);
        const int readout = ColumnAt(tuneMHz);
        ASSERT_GT(range->FreqAtPixel(spec, spec->GetPlotRect(), readout + 1), tuneMHz);
        const std::vector<int> line = TuneLineColumns();
        ASSERT_FALSE(line.empty()) << "no tuning line";
        EXPECT_LE(std::abs(line.front() - readout), 1)
            << "the line stands at column " << line.front() << ", the readout reads " << tuneMHz << " at "
            << readout;
    }
}

// The delta cursor across the bump of "B20-800-4G base": its span is the points drawn between its ends, so
// the measurements give the bump's level and a frequency the readout reads between the ends.
TEST_F(RangeShownTest, TheDeltaCursorSpansThePointsDrawnBetweenItsEndsInAKnownRange)
{
    TickKnownRanges({QStringLiteral("B20-800-4G base")});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForSettledTrace(10.0)) << "no bump over the noise";
    range->grab();
    std::vector<PixelColumn> columns = DrawnColumns(*data->GetData(1));
    const auto highest = [](const PixelColumn& a, const PixelColumn& b) { return a.maxValue < b.maxValue; };
    const int bump =
        static_cast<int>(std::max_element(columns.begin(), columns.end(), highest) - columns.begin());
    const QRect plot = spec->GetPlotRect();
    const int from = std::max(bump - 40, 1);
    const int to = std::min(bump + 40, plot.width() - 2);
    ASSERT_LT(from, bump);
    ASSERT_GT(to, bump);

    // The anchor where the menu was opened, the pointer on the other side of the bump.
    Click(range, QPoint(plot.left() + from, plot.center().y()), Qt::RightButton);
    std::unique_ptr<QMenu> menu(range->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    for (QAction* item : menu->actions())
        if (item->text() == QLatin1String("Enable Delta Cursor"))
            item->trigger();
    ASSERT_TRUE(range->IsDeltaCursorOn());
    QCursor::setPos(range->mapToGlobal(QPoint(plot.left() + to, plot.center().y())));
    MeasurementList& list = range->m_pMeasurementsWindow->GetList(0);
    const auto value = [&list](const char* id) { return list.GetValue(list.IndexOf(QLatin1String(id))); };
    ASSERT_TRUE(WaitForSweeps(2));
    // Between two data ticks the trace is the one the measurements were made on.
    columns = DrawnColumns(*data->GetData(1));
    const double spanMax = std::max_element(columns.begin() + from, columns.begin() + to, highest)->maxValue;
    EXPECT_EQ(value("FreqLevelCursorMax").toStdString(), CUtils::FormatValue(spanMax, 0, 1).toStdString());
    const double freqMHz = value("FreqCursorMax").split(QLatin1Char(' ')).first().toDouble();
    EXPECT_GE(freqMHz, range->FreqAtPixel(spec, plot, from) - 0.01) << value("FreqCursorMax").toStdString();
    EXPECT_LE(freqMHz, range->FreqAtPixel(spec, plot, to) + 0.01) << value("FreqCursorMax").toStdString();
}

// Every write to the buffer file fails from here on, as on a disk that went away.
void FailWrites(QFile& file)
{
    if (!file.isWritable())
        return;
    const QString name = file.fileName();
    file.close();
    file.setFileName(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
}

// The range waterfall writes its buffer file; scrolled back, lines go on into the file alone; then the
// buffer is left, "Write to buffer" unticked, a write failing or another file chosen to write on, and the
// pane scrolled forward: the rows are the lines that came, at their own times, no row a copy of the one
// before over the span scrolled back, and "Total time" covers them.
TEST_F(RangeShownTest, TheWaterfallLeftByItsBufferKeepsTheLinesThatCame)
{
    auto* waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_NE(waterfall, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
    // A small pane: a screen of rows is soon filled.
    window->resize(800, 420);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([waterfall] { return waterfall->GetPointCount() > 0; }, 10000));
    // A row for every line, by the wheel over the time axis's lowest cell.
    for (int notch = 0; notch < 10 && waterfall->GetMsPerRow() > 25; ++notch)
        Wheel(range, waterfall->GetYLabelRect(0).center(), -120);
    ASSERT_EQ(waterfall->GetMsPerRow(), 25);

    // Each line from here on is one line period after the one before, as a fast input brings them.
    qint64 clockMs = waterfall->GetRangeEnd() - 23;
    waterfall->SetClock([&clockMs] { return clockMs += 25; });
    auto* options = window->findChild<COptionsWindow*>();
    ASSERT_NE(options, nullptr);
    auto* edit = options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"));
    auto* check = options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
    ASSERT_TRUE(edit && check);
    CTempDir dir;

    // The lines the view is handed, each told by its first level. No data tick runs in between: only the
    // calls queued to the GUI thread are delivered, never a timer's.
    std::map<qint64, double> came;
    const int points = waterfall->LivePage().count;
    ASSERT_GT(points, 1);
    std::vector<double> levels(static_cast<size_t>(points), -160.0);
    int pushed = 0;
    const auto push = [&](int n)
    {
        for (int i = 0; i < n; ++i, ++pushed)
        {
            levels[0] = 1000.0 + pushed;
            range->AddWaterfallLine(levels);
            came[waterfall->LivePage().newest->timeMs] = levels[0];
        }
    };
    const QPoint inPlot = waterfall->GetPlotRect().center();
    enum class Leave
    {
        Unticked,
        WriteFailed,
        AnotherFileChosen
    };
    const struct
    {
        Leave how;
        const char* what;
        const char* file;
    } ways[] = {{Leave::Unticked, "unticked", "first.rwb"},
                {Leave::WriteFailed, "a write failed", "second.rwb"},
                {Leave::AnotherFileChosen, "another file chosen", "third.rwb"}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        edit->setText(QString::fromStdString(dir.File(way.file)));
        if (check->isChecked())
            check->click();
        check->click();
        ASSERT_TRUE(waterfall->HasBufferFile());

        push(waterfall->GetRowCount() + 40);
        range->grab();
        for (int notch = 0; notch < 10; ++notch)
            Wheel(range, inPlot, -120);
        ASSERT_LT(waterfall->GetWindowEnd(), waterfall->GetRangeEnd()) << "not scrolled back";
        range->grab();
        const qint64 scrolledBackMs = waterfall->GetWindowEnd();
        push(40);
        if (way.how == Leave::WriteFailed)
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, kSaveFailure);
            WaterfallPage::s_pBeforeWrite = &FailWrites;
            push(1);
            WaterfallPage::s_pBeforeWrite = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            EXPECT_EQ(prompt.Pending(), 0u) << "the end was not told";
        }
        else if (way.how == Leave::AnotherFileChosen)
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(QString::fromStdString(dir.File("other.rwb")));
            options->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallBrowseButton"))->click();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        else
        {
            check->click();
        }
        ASSERT_EQ(waterfall->HasBufferFile(), way.how == Leave::AnotherFileChosen);
        ASSERT_EQ(check->isChecked(), way.how == Leave::AnotherFileChosen);
        push(2);
        // The lines kept of the file left are read back off the GUI thread, and put in place by a call
        // queued to it.
        QElapsedTimer waited;
        waited.start();
        while (waterfall->IsKeepingNewestLines() && waited.elapsed() < 30000)
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QTest::qSleep(1);
        }
        ASSERT_FALSE(waterfall->IsKeepingNewestLines());
        for (int notch = 0; notch < 10; ++notch)
            Wheel(range, inPlot, 120);
        range->grab();

        const WaterfallLineList& rows = waterfall->LivePage().lines;
        ASSERT_GT(rows.size(), 40);
        int copies = 0;
        for (int i = 0; i < rows.size(); ++i)
        {
            const auto line = came.find(rows[i]->timeMs);
            ASSERT_NE(line, came.end()) << "row " << i << " at a time no line came at";
            EXPECT_EQ(rows[i]->levels[0], line->second) << "row " << i;
            if (i + 1 < rows.size() && rows[i + 1]->timeMs >= scrolledBackMs &&
                rows[i]->levels == rows[i + 1]->levels)
                ++copies;
        }
        EXPECT_EQ(copies, 0) << "rows repeating the one before over the span scrolled back";
        // Every line that came between the oldest row and the newest is one of them: none went with the
        // file left, or the rows would run on over the gap and the time labels with them.
        const auto between = std::count_if(
            came.cbegin(), came.cend(),
            [&rows](const std::pair<const qint64, double>& line)
            { return line.first >= rows.last()->timeMs && line.first <= rows.first()->timeMs; });
        EXPECT_EQ(between, rows.size()) << "lines that came missing from the rows";
        EXPECT_GE(waterfall->GetRangeEnd() - waterfall->GetRangeStart(),
                  rows.first()->timeMs - rows.last()->timeMs)
            << "\"Total time\" shorter than the rows kept";
        EXPECT_EQ(rows.first()->levels[0], 1000.0 + pushed - 1) << "the newest line";
    }
}
}  // namespace
