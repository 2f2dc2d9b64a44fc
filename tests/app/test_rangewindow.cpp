// The range pane's frequency window in demo mode, through the main window as the operator drives it:
// the spectrum and the range waterfall share one window, shown or hidden, which is the one stored and
// swept; the oscillogram's time axis is never swept; a pane holding a file, an archive image or a
// replay keeps its own span through a tune outside it, and compares the live sweep with held data only
// while the sweep is of their span; and the band receiver's tune, the band pane and the stored frequency
// move together whatever moved the receiver.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "demorecording.h"
#include "demowindow.h"
#include "devicethread.h"
#include "exportedtext.h"
#include "globals.h"
#include "iadf4350.h"
#include "icalcfft.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "ipulsedetect.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "parameters.h"
#include "programstart.h"
#include "pulsewindow.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
const QString kResetQuestion = QStringLiteral("The waterfall will be reset. Do you want to continue?");

// The settings document keeps a frequency to the hertz (six decimals of MHz).
constexpr double kHertz = 1e-6;

enum class Layout
{
    SpectrumAlone,
    WaterfallAlone,
    SpectrumAboveWaterfall,
    Oscillogram
};

const char* LayoutName(Layout layout)
{
    switch (layout)
    {
        case Layout::SpectrumAlone:
            return "spectrum alone";
        case Layout::WaterfallAlone:
            return "waterfall alone";
        case Layout::SpectrumAboveWaterfall:
            return "spectrum above waterfall";
        case Layout::Oscillogram:
            return "oscillogram";
    }
    return "";
}

// The band receiver's frequency stored for the channel shown, MHz; -1 when none is.
double StoredDdcFreq()
{
    return g_Parameters.GetDouble(QStringLiteral("Device"),
                                  g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0);
}

// The receiver's frequency, which the tune label and the tune dialog show, MHz.
double ReceiverMHz()
{
    return g_DeviceThread.m_pControlBits->GetTuneFreq() / 1e6;
}

// The range transform's correction shift, as the device thread reads it: 1 while it hands analysis and
// monitoring the difference row of "Difference: signal-data", 0 while its own spectrum.
int CorrectionShift()
{
    QMutexLocker lock(&g_DataMutex);
    return g_DeviceThread.m_pRangeFft1->GetCorrectionShift();
}

class RangeWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = StartDemoWindow();
        Bind();
    }

    void TearDown() override
    {
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    void Bind()
    {
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        osc = range->GetGraphic(QStringLiteral("Osc"));
        band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
        ASSERT_TRUE(spec && waterfall && osc && band);
        bandSpec = band->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(bandSpec, nullptr);
        adf = g_DeviceThread.m_pAdf;
        ASSERT_TRUE(adf->IsEnabled()) << "the demo sweeps";
    }

    // The layout through the main window's range pane buttons; the waterfall button shows the spectrum
    // above it as the context menu's "Show Spectrum" left it.
    void ShowLayout(Layout layout)
    {
        const int waterfallSpectrum = layout == Layout::SpectrumAboveWaterfall ? 1 : 0;
        switch (layout)
        {
            case Layout::SpectrumAlone:
                window->OnRangeSpectrumButton();
                ASSERT_EQ(range->GetPaneMode(), 0);
                break;
            case Layout::WaterfallAlone:
            case Layout::SpectrumAboveWaterfall:
                g_Parameters.SetInt(QStringLiteral("RangeOptions"), QStringLiteral("WaterfallSpectrum"),
                                    waterfallSpectrum);
                window->OnRangeWaterfallButton();
                ASSERT_EQ(range->GetPaneMode(), waterfallSpectrum ? 2 : 1);
                break;
            case Layout::Oscillogram:
                window->OnRangeOscButton();
                ASSERT_EQ(range->GetPaneMode(), 3);
                break;
        }
        range->grab();
    }

    // The range dialog of a double-click on the X axis of `pane`, the two values typed; a change that
    // resets a waterfall is confirmed the first time the view asks.
    void ZoomByDialog(IGraphic* pane, const QString& from, const QString& to)
    {
        range->grab();
        CScriptedPrompt prompt;
        const bool plain = range->GetShownCount() == 1 && pane != waterfall;
        if (!plain && !resetConfirmed)
        {
            prompt.Answer(QMessageBox::Yes, kResetQuestion);
            resetConfirmed = true;
        }
        prompt.RunDialog(TypeRange(from, to));
        const QPoint axis = pane->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    // A frequency typed into the band pane's tune dialog, opened by a click on its tune label.
    void TuneFromBandPane(const QString& mhz)
    {
        band->grab();
        ASSERT_FALSE(band->GetTuneLabelBox().isEmpty()) << "the band pane shows no tune label";
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(mhz, QString()), QStringLiteral("ChangeBandFrequency"));
        Click(band, band->GetTuneLabelBox().center());
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_NEAR(ReceiverMHz(), mhz.toDouble(), 0.01);
    }

    // The spectrum, the waterfall and the sweep on from..to.
    void ExpectOneWindow(double from, double to)
    {
        EXPECT_DOUBLE_EQ(spec->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(spec->GetXTo(), to);
        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), to);
        EXPECT_DOUBLE_EQ(adf->GetStartFreq(), from);
        EXPECT_DOUBLE_EQ(adf->GetStopFreq(), to);
    }

    // The spectrum and the waterfall on the window the synthesizer sweeps.
    void ExpectSweptWindow()
    {
        ExpectOneWindow(adf->GetStartFreq(), adf->GetStopFreq());
        EXPECT_LT(adf->GetStartFreq(), adf->GetStopFreq());
    }

    // The window stored for the channel, as the view's two-second timer writes it.
    std::pair<double, double> StoredWindow()
    {
        range->OnTimer();
        const QString group = QStringLiteral("RangeSpectrum");
        return {g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("StartXValue")), -1.0),
                g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("EndXValue")), -1.0)};
    }

    // The receiver, the band pane's centre and the stored frequency name one frequency.
    bool TuneAgrees()
    {
        const double tuned = ReceiverMHz();
        return std::abs(StoredDdcFreq() - tuned) < kHertz &&
               std::abs((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0 - tuned) < kHertz;
    }
    void ExpectTuneAgrees()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return TuneAgrees(); }, 2000));
        EXPECT_NEAR(StoredDdcFreq(), ReceiverMHz(), kHertz);
        EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, ReceiverMHz(), kHertz)
            << "the band pane is not centred on the receiver";
    }

    // Waits until the waterfall holds `count` rows of the sweep in force.
    void WaitForRows(int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return waterfall->LivePage().rows.size() >= count; }, 8000))
            << "no waterfall rows came";
    }

    // The spectrum at 1000-1250 MHz, then the waterfall alone zoomed on its own axis to 200-450 MHz.
    void ZoomTheWaterfallAloneAfterTheSpectrum()
    {
        ShowLayout(Layout::SpectrumAlone);
        ZoomByDialog(spec, QStringLiteral("1000"), QStringLiteral("1250"));
        ASSERT_DOUBLE_EQ(spec->GetXFrom(), 1000.0);
        ASSERT_DOUBLE_EQ(spec->GetXTo(), 1250.0);
        ShowLayout(Layout::WaterfallAlone);
        ZoomByDialog(waterfall, QStringLiteral("200"), QStringLiteral("450"));
        ASSERT_DOUBLE_EQ(waterfall->GetXFrom(), 200.0);
        ASSERT_DOUBLE_EQ(waterfall->GetXTo(), 450.0);
        ASSERT_DOUBLE_EQ(adf->GetStartFreq(), 200.0);
        ASSERT_DOUBLE_EQ(adf->GetStopFreq(), 450.0);
    }

    // What the pane reads at a quarter, the middle and three quarters of its plot.
    std::vector<double> Readouts(IGraphic* pane)
    {
        range->grab();
        const QRect plot = pane->GetPlotRect();
        std::vector<double> read;
        for (int px : {plot.width() / 4, plot.width() / 2, plot.width() * 3 / 4})
            read.push_back(range->FreqAtPixel(pane, plot, px));
        return read;
    }

    // A spectrum of a span of its own shown in "Spec", in a layout.
    struct HeldSpectrum
    {
        const char* what;
        Layout layout;
        std::function<void()> show;
    };

    // The spectrum alone zoomed to 200-450 MHz and swept, its spectrum saved into `dir` with "Save
    // Data..." and filed as an archive range image; into `shown`, the ways to show it again: "View
    // Image..." and "Load Data..." in the layouts that show the spectrum.
    void SaveSpectrumOf200To450(const CTempDir& dir, std::vector<HeldSpectrum>* shown)
    {
        ShowLayout(Layout::SpectrumAlone);
        ZoomByDialog(spec, QStringLiteral("200"), QStringLiteral("450"));
        ExpectOneWindow(200.0, 450.0);
        ASSERT_TRUE(WaitForSweeps(4));
        const QString file = QString::fromStdString(dir.File("zoomed.rsd"));
        const QString image = QString::fromStdString(dir.File("20260102030405006_rsd.img"));
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(file);
            range->OnSaveData();
        }
        range->SavePaneData(image, QStringLiteral("rsd"), spec, 0);

        const auto loadData = [this, file]
        {
            Click(range, spec->GetPlotRect().center(), Qt::RightButton);
            CScriptedPrompt prompt;
            prompt.AnswerOpenFile(file);
            range->OnLoadData();
        };
        const auto viewImage = [this, image]
        {
            CScriptedPrompt prompt;  // nothing is refused
            window->OnLoadImageFromArchive(image);
        };
        *shown = {
            {"View Image...", Layout::SpectrumAlone, viewImage},
            {"Load Data...", Layout::SpectrumAlone, loadData},
            {"Load Data...", Layout::SpectrumAboveWaterfall, loadData},
        };
    }

    // The held spectrum shown again in its layout, the live window and the sweep at 200-450 MHz.
    void ShowHeldSpectrum(const HeldSpectrum& held)
    {
        ShowLayout(held.layout);
        ZoomByDialog(spec, QStringLiteral("200"), QStringLiteral("450"));
        ExpectOneWindow(200.0, 450.0);
        held.show();
    }

    // The archive's "go to time" one second into the recording at `path`, replayed to its end.
    void GoToTime(const QString& path, int64_t firstMs)
    {
        window->OnGotoTime(0, static_cast<time_t>(firstMs / 1000 + 1), 0.0, path);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return waterfall->IsShowingLoadedData() && waterfall->LoadedPage().count > 0; }, 60000))
            << "the replay did not reach the waterfall";
        ASSERT_TRUE(QTest::qWaitFor(
            []
            {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (qstrcmp(widget->metaObject()->className(), "CProgressDialog") == 0 &&
                        widget->isVisible())
                        return false;
                return true;
            },
            60000))
            << "the replay did not end";
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    IGraphic* osc = nullptr;
    CDdcView* band = nullptr;
    IGraphic* bandSpec = nullptr;
    IAdf4350* adf = nullptr;
    bool resetConfirmed = false;
};

// The zoom made with the waterfall shown alone moved the hidden spectrum, the stored window and the
// sweep with it: whatever the next command reads, it finds 200-450 MHz, and a tune inside that sweep
// leaves the waterfall's rows alone.
TEST_F(RangeWindowTest, AZoomOfTheWaterfallAloneIsTheWindowTheNextCommandFinds)
{
    const struct
    {
        const char* what;
        std::function<void()> command;
        Layout shown;    // the layout after the command
        bool keepsRows;  // the waterfall button starts the waterfall's page anew
    } cases[] = {
        {"a band-pane tune to 300 MHz", [this] { TuneFromBandPane(QStringLiteral("300")); },
         Layout::WaterfallAlone, true},
        {"the spectrum button", [this] { ShowLayout(Layout::SpectrumAlone); }, Layout::SpectrumAlone, true},
        {"\"spectrum above waterfall\"", [this] { ShowLayout(Layout::SpectrumAboveWaterfall); },
         Layout::SpectrumAboveWaterfall, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZoomTheWaterfallAloneAfterTheSpectrum();
        ExpectOneWindow(200.0, 450.0);
        WaitForRows(3);
        const WaterfallLinePtr taken = waterfall->LivePage().rows.first();

        c.command();

        ExpectOneWindow(200.0, 450.0);
        const std::pair<double, double> stored = StoredWindow();
        EXPECT_NEAR(stored.first, 200.0, kHertz);
        EXPECT_NEAR(stored.second, 450.0, kHertz);
        const WaterfallLineList rows = waterfall->LivePage().rows;
        if (c.keepsRows)
        {
            EXPECT_TRUE(std::find(rows.begin(), rows.end(), taken) != rows.end())
                << "the rows of the sweep in force were dropped";
        }
        // The middle of each shown frequency pane reads the middle of the sweep.
        std::vector<IGraphic*> shown;
        if (c.shown != Layout::WaterfallAlone)
            shown.push_back(spec);
        if (c.shown != Layout::SpectrumAlone)
            shown.push_back(waterfall);
        for (IGraphic* pane : shown)
        {
            range->grab();
            const QRect plot = pane->GetPlotRect();
            ASSERT_GT(plot.width(), 0);
            EXPECT_NEAR(range->FreqAtPixel(pane, plot, plot.width() / 2), 325.0, 2.0 * 250.0 / plot.width())
                << (pane == spec ? "spectrum" : "waterfall");
        }
    }
}

// Monitoring started after that zoom watches the range on screen in every layout, the oscillogram's
// included, whose time axis is no frequency range.
TEST_F(RangeWindowTest, MonitoringStartsOverTheSweptWindowInEveryLayout)
{
    auto* monitoring = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoring, nullptr);
    for (Layout layout :
         {Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall, Layout::SpectrumAlone, Layout::Oscillogram})
    {
        SCOPED_TRACE(LayoutName(layout));
        ZoomTheWaterfallAloneAfterTheSpectrum();
        ShowLayout(layout);
        window->OnMonitoring2Button(0);
        ASSERT_TRUE(monitoring->isVisible());
        EXPECT_DOUBLE_EQ(monitoring->GetStartFreq(), 200.0);
        EXPECT_DOUBLE_EQ(monitoring->GetEndFreq(), 450.0);
        window->OnMonitoring2Button(0);
        ASSERT_FALSE(monitoring->isVisible());
    }
}

// A zoom of the oscillogram's time axis moves the oscillogram alone: the sweep, the spectrum and the
// waterfall stay on their frequency window, as the spectrum shows it again afterwards.
TEST_F(RangeWindowTest, AZoomOfTheOscillogramsTimeAxisIsNeverSwept)
{
    ShowLayout(Layout::SpectrumAlone);
    ZoomByDialog(spec, QStringLiteral("200"), QStringLiteral("450"));
    ExpectOneWindow(200.0, 450.0);
    ShowLayout(Layout::Oscillogram);
    ASSERT_EQ(range->GetGraphicAt(0), osc);
    const double span = osc->GetXMax() - osc->GetXMin();
    ASSERT_GT(span, 0.0);
    // The middle half of the block, typed in milliseconds.
    const double from = osc->GetXMin() + span / 4.0;
    const double to = osc->GetXMin() + span * 3.0 / 4.0;
    ZoomByDialog(osc, QString::number(from * 1000.0, 'f', 9), QString::number(to * 1000.0, 'f', 9));
    EXPECT_NEAR(osc->GetXFrom(), from, span * 1e-6);
    EXPECT_NEAR(osc->GetXTo(), to, span * 1e-6);

    ExpectOneWindow(200.0, 450.0);
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_DOUBLE_EQ(adf->GetStartFreq(), 200.0);
    EXPECT_DOUBLE_EQ(adf->GetStopFreq(), 450.0);
    ShowLayout(Layout::SpectrumAlone);
    ExpectOneWindow(200.0, 450.0);
    EXPECT_NEAR(osc->GetXFrom(), from, span * 1e-6) << "the hidden oscillogram kept its zoom";
}

// A spectrum shown from its data file or as an archive range image keeps the span stored with it
// through a band-pane tune outside it: it is drawn, read and exported where it was taken, while the
// live windows and the sweep move over the tune. Left, the spectrum shows the live window again.
TEST_F(RangeWindowTest, ASpectrumOfItsOwnSpanKeepsItThroughATuneOutsideIt)
{
    CTempDir dir;
    std::vector<HeldSpectrum> cases;
    ASSERT_NO_FATAL_FAILURE(SaveSpectrumOf200To450(dir, &cases));
    for (const HeldSpectrum& c : cases)
    {
        SCOPED_TRACE(LayoutName(c.layout));
        SCOPED_TRACE(c.what);
        ShowHeldSpectrum(c);
        ASSERT_EQ(spec->GetDataOperation(), 1);
        ASSERT_EQ(range->GetPaneMode(), c.layout == Layout::SpectrumAlone ? 0 : 2);
        const std::vector<double> read = Readouts(spec);
        const std::vector<std::pair<double, double>> exported = ExportedSpectrumRows(range, spec);
        ASSERT_GT(exported.size(), 1000u);

        TuneFromBandPane(QStringLiteral("1000"));

        EXPECT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
        EXPECT_DOUBLE_EQ(spec->GetXTo(), 450.0);
        EXPECT_EQ(Readouts(spec), read) << "the data is read under another axis";
        const std::vector<std::pair<double, double>> after = ExportedSpectrumRows(range, spec);
        ASSERT_EQ(after.size(), exported.size());
        EXPECT_EQ(after.front().first, exported.front().first);
        EXPECT_EQ(after.back().first, exported.back().first);
        // The sweep went over the tune, and the live waterfall with it.
        EXPECT_LE(adf->GetStartFreq(), 1000.0);
        EXPECT_GE(adf->GetStopFreq(), 1000.0);
        if (c.layout == Layout::SpectrumAboveWaterfall)
        {
            EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), adf->GetStartFreq());
            EXPECT_DOUBLE_EQ(waterfall->GetXTo(), adf->GetStopFreq());
        }

        window->OnCloseImages();
        range->CloseLoadedData();
        ASSERT_FALSE(range->IsLoadedData());
        ExpectSweptWindow();
        EXPECT_DOUBLE_EQ(spec->GetXMin(), g_DeviceThread.GetMinFreq(-1));
        EXPECT_DOUBLE_EQ(spec->GetXMax(), g_DeviceThread.GetMaxFreq(-1));
        const std::pair<double, double> stored = StoredWindow();
        EXPECT_NEAR(stored.first, adf->GetStartFreq(), kHertz);
        EXPECT_NEAR(stored.second, adf->GetStopFreq(), kHertz);
    }
}

// Combination and the difference set the live sweep against held data point by point, on the held
// data's axis: a sweep of another range has no place there. While a band-pane tune outside the held span
// has moved the sweep, the spectrum shows and exports the held data alone, the operation stays chosen and
// the range transform gives analysis and monitoring its own rows; a tune that brings the sweep back on
// the held span resumes the comparison.
TEST_F(RangeWindowTest, AComparisonSetsTheLiveSweepAgainstHeldDataOnlyOnTheirSpan)
{
    CTempDir dir;
    std::vector<HeldSpectrum> sources;
    ASSERT_NO_FATAL_FAILURE(SaveSpectrumOf200To450(dir, &sources));
    auto* spectrum = dynamic_cast<ISimpleGraphic*>(spec);
    ASSERT_NE(spectrum, nullptr);
    const auto live = [spectrum] { return *spectrum->GetData(1); };
    const struct
    {
        const char* text;
        int operation;
    } operations[] = {{"Combination", 2}, {"Difference: signal-data", 4}};
    for (const HeldSpectrum& source : sources)
    {
        for (const auto& operation : operations)
        {
            SCOPED_TRACE(operation.text);
            SCOPED_TRACE(LayoutName(source.layout));
            SCOPED_TRACE(source.what);
            ShowHeldSpectrum(source);
            ASSERT_TRUE(range->IsLoadedData());
            const std::vector<double> held = *spectrum->GetData(2);
            ASSERT_GT(held.size(), 1000u);
            // The operation chosen from the context menu over the spectrum.
            Click(range, spec->GetPlotRect().center(), Qt::RightButton);
            {
                std::unique_ptr<QMenu> menu(range->CreateContextMenu());
                ASSERT_NE(menu, nullptr);
                QAction* action = FindAction(menu.get(), QLatin1String(operation.text));
                ASSERT_NE(action, nullptr);
                action->trigger();
            }
            ASSERT_EQ(spec->GetDataOperation(), operation.operation);
            ASSERT_TRUE(WaitForSweeps(3));
            ASSERT_EQ(live().size(), held.size()) << "no comparison on the held span";
            if (operation.operation == 4)
            {
                ASSERT_TRUE(QTest::qWaitFor([] { return CorrectionShift() == 1; }, 3000))
                    << "no difference row reached the range transform";
            }

            TuneFromBandPane(QStringLiteral("1000"));
            ASSERT_LE(adf->GetStartFreq(), 1000.0);
            ASSERT_GE(adf->GetStopFreq(), 1000.0);
            ASSERT_TRUE(WaitForSweeps(3));

            EXPECT_TRUE(live().empty()) << "a sweep of another range drawn on the held axis";
            EXPECT_EQ(spec->GetDataOperation(), operation.operation) << "the operation was left";
            EXPECT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
            EXPECT_DOUBLE_EQ(spec->GetXTo(), 450.0);
            const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
            ASSERT_EQ(rows.size(), held.size()) << "not the held data exported";
            EXPECT_DOUBLE_EQ(rows.front().first, 200.0);
            for (size_t k = 0; k < rows.size(); k += rows.size() / 8)
                EXPECT_NEAR(rows[k].second, held[k], 1e-6) << "not the held data exported at point " << k;
            if (operation.operation == 4)
            {
                EXPECT_TRUE(QTest::qWaitFor(
                    [this]
                    {
                        range->grab();
                        return CorrectionShift() == 0;
                    },
                    3000))
                    << "analysis and monitoring are fed a difference of another range";
            }

            // The tune's window of the same width, centred on 325 MHz, is the held span again.
            TuneFromBandPane(QStringLiteral("325"));
            ASSERT_DOUBLE_EQ(adf->GetStartFreq(), 200.0);
            ASSERT_DOUBLE_EQ(adf->GetStopFreq(), 450.0);
            ASSERT_TRUE(WaitForSweeps(3));
            EXPECT_EQ(live().size(), held.size()) << "the comparison did not come back";
            if (operation.operation == 4)
            {
                EXPECT_TRUE(QTest::qWaitFor([] { return CorrectionShift() == 1; }, 3000))
                    << "the difference did not come back to the range transform";
            }

            window->OnCloseImages();
            range->CloseLoadedData();
            ASSERT_FALSE(range->IsLoadedData());
            EXPECT_EQ(spec->GetDataOperation(), 0);
        }
    }
}

// A go-to-time replay shown in the range waterfall keeps the recording's range through a band-pane
// tune outside it, in either waterfall layout; closed, the waterfall shows the live sweep's window.
TEST_F(RangeWindowTest, AReplayedWaterfallKeepsTheRecordingsRangeThroughATuneOutsideIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString replay = dir.filePath(QStringLiteral("replay.rec"));
    const int64_t firstMs = (QDateTime::currentMSecsSinceEpoch() / 1000 - 3600) * 1000;
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    ASSERT_EQ(WriteDemoRecording(replay, 40, firstMs, 100, 250.0, 350.0, bits->GetTuneFreq(),
                                 bits->GetBandwidthIndex()),
              40);
    for (Layout layout : {Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall})
    {
        SCOPED_TRACE(LayoutName(layout));
        ShowLayout(layout);
        GoToTime(replay, firstMs);
        ASSERT_DOUBLE_EQ(waterfall->GetXFrom(), 250.0);
        ASSERT_DOUBLE_EQ(waterfall->GetXTo(), 350.0);
        const std::vector<double> read = Readouts(waterfall);

        TuneFromBandPane(QStringLiteral("1000"));

        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), 250.0);
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), 350.0);
        EXPECT_EQ(Readouts(waterfall), read) << "the replay is read under another axis";
        EXPECT_LE(adf->GetStartFreq(), 1000.0);
        EXPECT_GE(adf->GetStopFreq(), 1000.0);

        range->CloseLoadedData();
        EXPECT_FALSE(waterfall->IsShowingLoadedData());
        EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), adf->GetStartFreq());
        EXPECT_DOUBLE_EQ(waterfall->GetXTo(), adf->GetStopFreq());
        // The replay paused the panes; the next layout runs live again.
        window->OnRangePauseButton();
        window->OnDdcPauseButton();
    }
}

// Another archive entry's recording replayed while the first replay is still shown: the waterfall shows
// the new recording's rows over the new recording's range, in either waterfall layout.
TEST_F(RangeWindowTest, ASecondReplayIsShownOverItsOwnRecordingsRange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int64_t firstMs = (QDateTime::currentMSecsSinceEpoch() / 1000 - 3600) * 1000;
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const struct
    {
        QString path;
        double from;
        double to;
    } recordings[] = {{dir.filePath(QStringLiteral("first.rec")), 250.0, 350.0},
                      {dir.filePath(QStringLiteral("second.rec")), 600.0, 700.0}};
    for (const auto& r : recordings)
        ASSERT_EQ(WriteDemoRecording(r.path, 40, firstMs, 100, r.from, r.to, bits->GetTuneFreq(),
                                     bits->GetBandwidthIndex()),
                  40);
    for (Layout layout : {Layout::WaterfallAlone, Layout::SpectrumAboveWaterfall})
    {
        SCOPED_TRACE(LayoutName(layout));
        ShowLayout(layout);
        for (const auto& r : recordings)
        {
            SCOPED_TRACE(r.path.toStdString());
            GoToTime(r.path, firstMs);
            EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), r.from);
            EXPECT_DOUBLE_EQ(waterfall->GetXTo(), r.to);
            const std::vector<double> read = Readouts(waterfall);
            EXPECT_NEAR(read[1], (r.from + r.to) / 2.0, 1.0) << "the replay is read under another axis";
        }
        range->CloseLoadedData();
        // The replay paused the panes; the next layout runs live again.
        window->OnRangePauseButton();
        window->OnDdcPauseButton();
    }
}

// One wheel notch towards the operator on the range spectrum: the new sweep may leave the band
// receiver below its start, where the device raises it to the start, or above its end, where it stays.
// Either way the receiver (the tune label), the band pane's centre and the stored frequency name one
// frequency once the device took the sweep.
TEST_F(RangeWindowTest, AWheelZoomLeavesTheTuneTheBandPaneAndTheStoredFrequencyTogether)
{
    const struct
    {
        const char* what;
        const char* tune;
        bool belowTheSweep;
    } cases[] = {
        {"tune below the new sweep", "100", true},
        {"tune above the new sweep", "5900", false},
    };
    ShowLayout(Layout::SpectrumAboveWaterfall);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        range->ResetAxes();
        ExpectSweptWindow();
        TuneFromBandPane(QLatin1String(c.tune));
        ExpectTuneAgrees();
        range->grab();
        const QRect plot = spec->GetPlotRect();
        const int x = plot.left() + static_cast<int>((1130.0 - spec->GetXFrom()) / spec->GetXPerPixel());
        ASSERT_TRUE(plot.contains(QPoint(x, plot.center().y())));
        {
            CScriptedPrompt prompt;
            if (!resetConfirmed)
                prompt.Answer(QMessageBox::Yes, kResetQuestion);
            resetConfirmed = true;
            Wheel(range, QPoint(x, plot.center().y()), -120);
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        const double start = adf->GetStartFreq();
        const double stop = adf->GetStopFreq();
        ASSERT_TRUE(c.belowTheSweep ? start > 100.0 : stop < 5900.0)
            << "the notch left the tune inside " << start << " .. " << stop;
        ExpectSweptWindow();
        // The device takes the new sweep with its next block.
        ASSERT_TRUE(WaitForSweeps(3));
        if (c.belowTheSweep)
            EXPECT_NEAR(ReceiverMHz(), start, kHertz) << "the device raises the receiver to the sweep";
        else
            EXPECT_NEAR(ReceiverMHz(), 5900.0, 0.01) << "a receiver above the sweep stays";
        ExpectTuneAgrees();
    }
}

// The pulse window opened at start (/w=Pulse) on a session that ended sweeping 5000-5500 MHz tuned
// inside it: a search started and stopped, Step+ and the window closed leave the receiver, the band
// pane and the stored frequency on the tune of Step+, and the spectrum on the window swept.
TEST(RangeWindowPulseTest, StepPlusWithThePulseWindowOpenedAtStartLeavesOneFrequency)
{
    LoadProgramStartState();
    // A settings file of an earlier session, stored for the first input, on which the window starts.
    g_Parameters.Load();
    const QString prefix = g_DeviceThread.GetChannelPrefix(0);
    const QString group = QStringLiteral("RangeSpectrum");
    g_Parameters.SetDouble(group, prefix + QStringLiteral("StartXValue"), 5000.0);
    g_Parameters.SetDouble(group, prefix + QStringLiteral("EndXValue"), 5500.0);
    g_Parameters.SetDouble(QStringLiteral("Device"), prefix + QStringLiteral("DdcFreq"), 5250.0);
    ASSERT_TRUE(g_Parameters.Save());
    auto window = std::make_unique<Veltrano>(0, QStringLiteral("Pulse"));
    window->show();
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to DEMO mode?"));
        window->findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction"))->trigger();
    }
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([pulse] { return pulse->isVisible(); }, 3000)) << "no pulse window at start";
    auto* range = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    auto* band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
    ASSERT_TRUE(range && band);
    IGraphic* spec = range->GetGraphic(QStringLiteral("Spec"));
    IGraphic* bandSpec = band->GetGraphic(QStringLiteral("Spec"));
    ASSERT_TRUE(spec && bandSpec);
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    IAdf4350* adf = g_DeviceThread.m_pAdf;

    pulse->Form().m_pStartButton->click();
    ASSERT_TRUE(detector->IsRunning());
    // The data tick feeds the search, which tunes the receiver to its first step.
    ASSERT_TRUE(QTest::qWaitFor([] { return std::abs(ReceiverMHz() - 500.0) < kHertz; }, 5000))
        << "the search did not tune";
    pulse->Form().m_pStopButton->click();
    ASSERT_FALSE(detector->IsRunning());
    pulse->Form().m_pNextButton->click();
    const double stepped = ReceiverMHz();
    window->OnPulseButton();
    ASSERT_FALSE(pulse->isVisible());
    ASSERT_TRUE(adf->IsEnabled());
    // The device takes the sweep back with its next blocks.
    ASSERT_TRUE(WaitForSweeps(3));

    const auto agree = [&]
    {
        const double tuned = ReceiverMHz();
        return std::abs(StoredDdcFreq() - tuned) < kHertz &&
               std::abs((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0 - tuned) < kHertz;
    };
    EXPECT_TRUE(QTest::qWaitFor(agree, 2000));
    EXPECT_NEAR(StoredDdcFreq(), ReceiverMHz(), kHertz);
    EXPECT_NEAR((bandSpec->GetXMin() + bandSpec->GetXMax()) / 2.0, ReceiverMHz(), kHertz);
    EXPECT_NEAR(ReceiverMHz(), stepped, kHertz) << "the tune of Step+ was left";
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), adf->GetStartFreq());
    EXPECT_DOUBLE_EQ(spec->GetXTo(), adf->GetStopFreq());
    EXPECT_LE(adf->GetStartFreq(), ReceiverMHz());
    EXPECT_GE(adf->GetStopFreq(), ReceiverMHz());

    window.reset();
    g_DeviceThread.Stop();
    g_DeviceThread.SetDemoMode(false);
}
}  // namespace
