// The band and demodulator panes holding data of a span of their own (a file, an archive image, held
// rows, a comparison with a file), in-process with the real library and the device loop stopped: through
// every tune, the operator's and the device's, and through a change of band they keep that span, and are
// drawn, read and exported where the data were taken, until the operator leaves the data; a comparison
// sets live spectra against the held data only while the live spectra are of their span.

#include <gtest/gtest.h>

#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commandwindow.h"
#include "ddcview.h"
#include "demodview.h"
#include "devicethread.h"
#include "exportedtext.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "isimplegraphic.h"
#include "parameters.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
class BandHeldSpanTest : public CommandWindowTest
{
};

// The band pane showing a spectrum loaded from its file keeps the span stored with it when the device
// moves the receiver (a range zoom above the tune raises it to the sweep's start): it is drawn and read
// where it was taken until the operator leaves it.
TEST_F(BandHeldSpanTest, ABandSpectrumLoadedFromItsFileKeepsItsSpanThroughATuneTheDeviceMakes)
{
    window->OnDdcSpectrumButton();
    CDdcView* bandView = window->ui.m_pDdcGraphView;
    window->OnChangeDdcFreq(300.0);
    range->SetXWindow(200.0, 450.0);
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("band.dsd"));
    bandView->SavePaneData(path, QStringLiteral("dsd"), bandSpec, 0);
    const double min = bandSpec->GetXMin();
    const double max = bandSpec->GetXMax();
    window->OnChangeDdcFreq(350.0);
    bandView->LoadPaneData(path, QStringLiteral("dsd"), bandSpec, 0);
    bandSpec->SetDataOperation(1);
    ASSERT_DOUBLE_EQ(bandSpec->GetXMin(), min);

    range->SetXWindow(1000.0, 1250.0);
    Bits()->LoadFir();
    window->OnCountersTimer();

    ASSERT_NEAR(Bits()->GetTuneFreq() / 1e6, 1000.0, 1e-6) << "the device did not raise the receiver";
    EXPECT_NEAR(StoredDdcFreq(), 1000.0, 1e-6);
    EXPECT_DOUBLE_EQ(bandSpec->GetXMin(), min) << "the loaded spectrum was relabelled";
    EXPECT_DOUBLE_EQ(bandSpec->GetXMax(), max) << "the loaded spectrum was relabelled";
}

// What the view reads at a quarter, the middle and three quarters of the pane's plot.
QStringList Readouts(CViewBase* view, IGraphic* pane)
{
    view->grab();
    const QRect plot = pane->GetPlotRect();
    QStringList read;
    for (int x : {plot.left() + plot.width() / 4, plot.center().x(), plot.left() + plot.width() * 3 / 4})
        read << view->CursorReadoutText(pane, x, plot.center().y());
    return read;
}

// The X window stored in `group` for DDC band `index` of the input shown; -1 for an end not stored.
std::pair<double, double> StoredBandWindow(const QString& group, int index)
{
    const QString key = g_DeviceThread.GetChannelPrefix(-1) +
                        QString::fromStdWString(g_DeviceThread.m_pControlBits->GetDdcBand(index).Name)
                            .remove(QLatin1Char(' '));
    return {g_Parameters.GetDouble(group, key + QStringLiteral("StartXValue"), -1.0),
            g_Parameters.GetDouble(group, key + QStringLiteral("EndXValue"), -1.0)};
}

// A flat spectrum of `count` points at -100 dBm with one line of -20 dBm at point `peak`.
std::vector<double> SpectrumWithLine(int count, int peak)
{
    std::vector<double> levels(static_cast<size_t>(count), -100.0);
    levels[static_cast<size_t>(peak)] = -20.0;
    return levels;
}

// The band and demodulator panes holding data of a span of their own (a file, an archive image, held
// rows, a comparison with a file) keep that span through every tune, the operator's and the device's,
// and through a change of band: they are drawn, read and exported where they were taken. The live panes
// beside them follow the receiver as before, and once the operator leaves the data the pane is back on
// the live axis of the band in force.
TEST_F(BandHeldSpanTest, BandPanesHoldingDataOfTheirOwnSpanKeepItUntilTheOperatorLeavesIt)
{
    CDdcView* band = window->ui.m_pDdcGraphView;
    CDemodView* demod = window->ui.m_pDemodGraphView;
    auto* bandWaterfall = dynamic_cast<CQWaterfallGraphic*>(band->GetGraphic(QStringLiteral("Waterfall")));
    IGraphic* bandOsc = band->GetGraphic(QStringLiteral("Osc"));
    IGraphic* demodSpec = demod->GetGraphic(QStringLiteral("Spec"));
    ASSERT_TRUE(bandWaterfall && bandOsc && demodSpec);
    const int points = g_DeviceThread.GetDdcFftSize();
    ASSERT_GT(points, 16);
    const int peak = points * 3 / 8;
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("band.dat"));
    const QString image = QString::fromStdString(dir.File("20260102030405006_dsd.img"));
    const auto bandLayout = [this](bool withSpectrum)
    {
        g_Parameters.SetInt(QStringLiteral("DdcOptions"), QStringLiteral("WaterfallSpectrum"),
                            withSpectrum ? 1 : 0);
        window->OnDdcWaterfallButton();
    };
    // "Load Data..." of `file` into the pane under the pointer.
    const auto loadData = [&file](CViewBase* view, IGraphic* pane, const std::function<void()>& load)
    {
        Click(view, pane->GetPlotRect().center(), Qt::RightButton);
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file);
        load();
    };
    const auto loadBand = [&] { loadData(band, bandSpec, [band] { band->OnLoadData(); }); };
    const auto cancelBand = [band] { band->OnCancelOp(); };

    const struct
    {
        const char* what;
        CViewBase* view;
        IGraphic* pane;
        // Shows the layout and leaves data in the pane, taken at the tune in force.
        std::function<void()> take;
        // Shows what was taken (at another tune by then).
        std::function<void()> show;
        std::function<void()> leave;
        // A spectrum's export carries frequencies.
        bool exported;
    } cases[] = {
        {"a band spectrum loaded from its file", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         loadBand, cancelBand, true},
        {"a band spectrum loaded above the live waterfall, left by the spectrum button", band, bandSpec,
         [&]
         {
             bandLayout(true);
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         loadBand, [this] { window->OnDdcSpectrumButton(); }, true},
        {"an archive band image", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(image, QStringLiteral("dsd"), bandSpec, 0);
         },
         [&]
         {
             CScriptedPrompt prompt;  // nothing is refused
             window->OnLoadImageFromArchive(image);
         },
         [&] { window->OnCloseImages(); }, true},
        {"a comparison of live spectra with a file, left by a channel switch", band, bandSpec,
         [&]
         {
             window->OnDdcSpectrumButton();
             band->SavePaneData(file, QStringLiteral("dsd"), bandSpec, 0);
         },
         [&]
         {
             loadBand();
             band->OnDataOpCombination();
         },
         [this] { window->SetCurrentChannel(g_DeviceThread.GetChannelType(), 0.0, true); }, true},
        {"the band waterfall's held rows", band, bandWaterfall,
         [&]
         {
             bandLayout(false);
             band->grab();
             for (int i = 0; i < 4; ++i)
                 band->AddWaterfallLine(SpectrumWithLine(points, peak + i));
             band->SavePaneData(file, QStringLiteral("dwd"), bandWaterfall, 0);
         },
         [&]
         {
             loadData(band, bandWaterfall, [band] { band->OnLoadData(); });
             band->OnDataOpPause();
         },
         cancelBand, false},
        {"a band oscillogram loaded zoomed", band, bandOsc,
         [&]
         {
             window->OnDdcOscButton();
             std::vector<double> i(1024);
             for (size_t k = 0; k < i.size(); ++k)
                 i[k] = std::sin(static_cast<double>(k) / 10.0);
             band->SetOscData(i, i);
             const double span = bandOsc->GetXMax() - bandOsc->GetXMin();
             bandOsc->SetXWindow(bandOsc->GetXMin() + span / 4.0, bandOsc->GetXMin() + span / 2.0);
             band->SavePaneData(file, QStringLiteral("dod"), bandOsc, 0);
             band->ApplyOscXRange();
         },
         [&] { loadData(band, bandOsc, [band] { band->OnLoadData(); }); }, cancelBand, false},
        {"a demodulator spectrum loaded from its file", demod, demodSpec,
         [&]
         {
             window->OnDemodSpectrumButton();
             demod->SetSpectrumTraceData(SpectrumWithLine(points / 2, peak / 2));
             demod->SavePaneData(file, QStringLiteral("msd"), demodSpec, 0);
         },
         [&] { loadData(demod, demodSpec, [demod] { demod->OnLoadData(); }); },
         [demod] { demod->OnCancelOp(); }, true},
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"the operator's tune", [this] { window->OnChangeDdcFreq(350.0); }},
        {"a tune the device makes",
         [this]
         {
             range->SetXWindow(1000.0, 1250.0);
             Bits()->LoadFir();
             window->OnCountersTimer();
             ASSERT_NEAR(Bits()->GetTuneFreq() / 1e6, 1000.0, 1e-6)
                 << "the device did not raise the receiver";
         }},
        {"another band",
         [this]
         {
             const double rate = Bits()->GetSampleRate(-1);
             window->OnDeviceBandwidthChanged(Bits()->GetBandwidthIndex() - 1);
             ASSERT_NE(Bits()->GetSampleRate(-1), rate);
         }},
    };
    const int firstBand = Bits()->GetBandwidthIndex();
    // The live windows stored, for the two bands the cases go through, in the group of the pane holding
    // the data (no window of the waterfall's is stored).
    const auto storedWindows = [&](const auto& c)
    {
        if (c.pane == bandWaterfall)
            return std::vector<std::pair<double, double>>();
        const QLatin1String group(c.view == demod     ? "DemodSpectrum"
                                  : c.pane == bandOsc ? "DdcOscilloscope"
                                                      : "DdcSpectrum");
        return std::vector<std::pair<double, double>>{StoredBandWindow(group, firstBand),
                                                      StoredBandWindow(group, firstBand - 1)};
    };
    // One case at a time: a case that stops early leaves the next ones to run.
    const auto holdThroughTunes = [&](const auto& c)
    {
        window->OnDeviceBandwidthChanged(firstBand);
        window->OnChangeDdcFreq(300.0);
        range->SetXWindow(200.0, 450.0);
        band->SetSpectrumData(SpectrumWithLine(points, peak));
        band->SaveAxisSettings();
        demod->SaveAxisSettings();
        band->ApplyAxisSettings();
        demod->ApplyAxisSettings();
        // Where the line was taken: the band's point at the tune in force.
        const double lineMHz = band->IndexToX(peak);
        c.take();
        const std::vector<std::pair<double, double>> stored = storedWindows(c);
        c.show();
        ASSERT_TRUE(c.view->IsLoadedData());
        const double min = c.pane->GetXMin();
        const double max = c.pane->GetXMax();
        const double from = c.pane->GetXFrom();
        const double to = c.pane->GetXTo();
        const QStringList read = Readouts(c.view, c.pane);
        ASSERT_FALSE(read.contains(QString())) << "no readout over the data";
        const std::vector<std::pair<double, double>> exported =
            c.exported ? ExportedSpectrumRows(c.view, c.pane) : std::vector<std::pair<double, double>>();
        if (c.view == band && c.exported)
        {
            ASSERT_EQ(exported.size(), static_cast<size_t>(points));
            EXPECT_NEAR(exported[static_cast<size_t>(peak)].first, lineMHz, 1e-6)
                << "the line is exported away from where it was taken";
        }
        const WaterfallLine* newest = bandWaterfall->LivePage().newest.get();
        if (c.pane == bandWaterfall)
        {
            ASSERT_NE(newest, nullptr) << "no rows held";
        }
        if (c.pane == bandOsc)
        {
            ASSERT_LT(to - from, max - min) << "the file's zoom was not shown";
        }

        for (const auto& command : commands)
        {
            SCOPED_TRACE(command.what);
            command.command();
            band->SetSpectrumData(SpectrumWithLine(points, peak));
            EXPECT_DOUBLE_EQ(c.pane->GetXMin(), min) << "the data were relabelled";
            EXPECT_DOUBLE_EQ(c.pane->GetXMax(), max) << "the data were relabelled";
            EXPECT_DOUBLE_EQ(c.pane->GetXFrom(), from);
            EXPECT_DOUBLE_EQ(c.pane->GetXTo(), to);
            EXPECT_EQ(Readouts(c.view, c.pane), read) << "the data are read under another axis";
            if (c.exported)
            {
                const std::vector<std::pair<double, double>> after = ExportedSpectrumRows(c.view, c.pane);
                ASSERT_EQ(after.size(), exported.size());
                EXPECT_EQ(after.front().first, exported.front().first);
                EXPECT_EQ(after.back().first, exported.back().first);
                if (c.view == band)
                {
                    EXPECT_NEAR(after[static_cast<size_t>(peak)].first, lineMHz, 1e-6)
                        << "the line is exported away from where it was taken";
                }
            }
            if (c.pane == bandWaterfall)
            {
                EXPECT_EQ(bandWaterfall->LivePage().newest.get(), newest) << "the held rows were dropped";
            }
            // A live pane beside the data follows the receiver.
            if (band->GetShownCount() == 2 && c.pane == bandSpec)
            {
                EXPECT_NEAR(bandWaterfall->GetXMin(), g_DeviceThread.GetDdcLowerFreq(-1), 1e-9);
                EXPECT_NEAR(bandWaterfall->GetXMax(), g_DeviceThread.GetDdcUpperFreq(-1), 1e-9);
            }
        }

        c.leave();
        EXPECT_FALSE(c.view->IsLoadedData());
        EXPECT_EQ(c.pane->GetDataOperation(), 0);
        EXPECT_EQ(storedWindows(c), stored) << "the data's window was stored as a live one";
        if (c.view == band && c.pane != bandOsc)
        {
            EXPECT_NEAR(c.pane->GetXMin(), g_DeviceThread.GetDdcLowerFreq(-1), 1e-9)
                << "not on the live tune";
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetDdcUpperFreq(-1), 1e-9)
                << "not on the live tune";
            band->grab();
            EXPECT_FALSE(band->GetTuneLabelBox().isEmpty()) << "no tune label over live data";
        }
        if (c.view == demod)
        {
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetDemodSpan(-1), 1e-9) << "not on the live band";
        }
        if (c.pane == bandWaterfall)
        {
            EXPECT_TRUE(bandWaterfall->LivePage().lines.empty())
                << "rows of another span under the live axis";
        }
        if (c.pane == bandOsc)
        {
            EXPECT_NEAR(c.pane->GetXMax(), g_DeviceThread.GetOscDuration(-1) * band->GetCombineCount(),
                        1e-12);
        }
        if (c.exported && c.view == band)
        {
            band->SetSpectrumData(SpectrumWithLine(points, peak));
            const std::vector<std::pair<double, double>> live = ExportedSpectrumRows(band, bandSpec);
            ASSERT_EQ(live.size(), static_cast<size_t>(points));
            EXPECT_NEAR(live[static_cast<size_t>(peak)].first, band->IndexToX(peak), 1e-6);
        }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        holdThroughTunes(c);
    }
}

// Combination and the difference set live spectra against the held ones point by point, on the held
// data's axis: a live spectrum of another span has no place there. While the receiver is tuned away (the
// band pane) or another band is in force (both panes) the pane shows and exports the held data alone;
// back on their span the comparison goes on.
TEST_F(BandHeldSpanTest, AComparisonSetsLiveSpectraAgainstHeldDataOnlyOnTheirSpan)
{
    CDdcView* band = window->ui.m_pDdcGraphView;
    CDemodView* demod = window->ui.m_pDemodGraphView;
    IGraphic* demodSpec = demod->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(demodSpec, nullptr);
    const int points = g_DeviceThread.GetDdcFftSize();
    ASSERT_GT(points, 16);
    const int firstBand = Bits()->GetBandwidthIndex();
    CTempDir dir;
    const QString file = QString::fromStdString(dir.File("held.dat"));
    window->OnDdcSpectrumButton();
    window->OnDemodSpectrumButton();
    const struct
    {
        const char* what;
        CViewBase* view;
        IGraphic* pane;
        QString tag;
        int points;
        std::function<void(const std::vector<double>&)> feed;
        std::function<void()> away;
    } panes[] = {
        {"the band pane, the receiver tuned away", band, bandSpec, QStringLiteral("dsd"), points,
         [band](const std::vector<double>& levels) { band->SetSpectrumData(levels); },
         [this] { window->OnChangeDdcFreq(300.2); }},
        {"the band pane, another band", band, bandSpec, QStringLiteral("dsd"), points,
         [band](const std::vector<double>& levels) { band->SetSpectrumData(levels); },
         [this, firstBand] { window->OnDeviceBandwidthChanged(firstBand - 1); }},
        {"the demodulator pane, another band", demod, demodSpec, QStringLiteral("msd"), points / 2,
         [demod](const std::vector<double>& levels) { demod->SetSpectrumTraceData(levels); },
         [this, firstBand] { window->OnDeviceBandwidthChanged(firstBand - 1); }},
    };
    const struct
    {
        const char* what;
        int operation;
    } operations[] = {{"Combination", 2}, {"Difference: signal-data", 4}};
    const auto compare = [&](const auto& c, const auto& operation)
    {
        const int peak = c.points / 4;
        const auto back = [&]
        {
            window->OnDeviceBandwidthChanged(firstBand);
            window->OnChangeDdcFreq(300.0);
        };
        back();
        c.feed(SpectrumWithLine(c.points, peak));
        c.view->SavePaneData(file, c.tag, c.pane, 0);
        c.view->LoadPaneData(file, c.tag, c.pane, 0);
        Click(c.view, c.pane->GetPlotRect().center(), Qt::RightButton);
        c.view->SetPressedDataOperation(operation.operation);
        auto* spectrum = dynamic_cast<ISimpleGraphic*>(c.pane);
        ASSERT_NE(spectrum, nullptr);
        const std::vector<double> live = SpectrumWithLine(c.points, peak + 5);
        c.feed(live);
        ASSERT_EQ(spectrum->GetData(1)->size(), live.size()) << "no comparison on the data's own span";

        c.away();
        c.feed(live);
        EXPECT_TRUE(spectrum->GetData(1)->empty()) << "a spectrum of another span drawn on the held axis";
        const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(c.view, c.pane);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.points));
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(peak)].second, -20.0) << "not the held data exported";
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(peak) + 5].second, -100.0) << "not the held data exported";

        back();
        c.feed(live);
        EXPECT_EQ(spectrum->GetData(1)->size(), live.size()) << "the comparison did not come back";
        c.view->OnCancelOp();
        EXPECT_FALSE(c.view->IsLoadedData());
    };
    for (const auto& c : panes)
    {
        for (const auto& operation : operations)
        {
            SCOPED_TRACE(operation.what);
            SCOPED_TRACE(c.what);
            compare(c, operation);
        }
    }
}
}  // namespace
