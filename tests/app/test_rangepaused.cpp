// The range pane paused on a sweep that a command then replaced, in demo mode through the main window with
// the settings of a first start: what the paused panes keep (their axis, its frequencies) and what the
// panes that run go on showing (the window swept) through a change of layout and of the converter band.
// Paused after the command, before the new sweep's first trace (in the same turn, or while GSM keeps the
// synthesizer parked), the pane holds the old trace as if it had been paused before it.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <QMessageBox>
#include <QSignalSpy>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "iadf4350.h"
#include "igsmanalysis.h"
#include "imonitoring.h"
#include "isignalsarchive.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "newsignalentrydialog.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "savedspectrum.h"
#include "scriptedprompt.h"
#include "spectrumgraphicbase.h"
#include "tempdir.h"
#include "ui_gsmanalysiswindow.h"
#include "ui_monitoring2window.h"
#include "ui_newsignalentrydialog.h"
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

// The pixels of the range spectrum that its threshold line changes: the pane painted as it stands and again,
// in the same turn, with the line switched off. The pane alone: the view's captions blink from paint to
// paint.
int ThresholdLinePixels(CRangeView& view, IGraphic& pane)
{
    view.grab();
    const auto paint = [&]
    {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pane.Paint(&painter, view.GetPaintMode());
        return image;
    };
    const QImage shown = paint();
    view.SetThresholdLineVisible(false);
    const QImage without = paint();
    view.SetThresholdLineVisible(true);
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            changed += shown.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    return changed;
}

// The Monitoring window open, as the operator opens it: the threshold line of the live sweep stands over the
// live trace, paused or not. Over data of another sweep it would stand by the live sweep's points at the
// other data's frequencies: over a file saved at 2875-3125 MHz and loaded over the whole sweep, and over a
// pane paused on the whole sweep when "6-6.5 GHz" replaces it, it is not drawn; running again on the live
// sweep, it is.
TEST_F(RangePausedTest, TheLiveSweepsThresholdLineStandsOnlyOverTheLiveSweep)
{
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    ASSERT_TRUE(window->findChild<CMonitoring2Window*>()->isVisible());
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("narrow.rsd"));
    const auto choose = [this](const char* entry, const QString& file)
    {
        CScriptedPrompt prompt;
        if (std::string(entry) == "Save Data...")
            prompt.AnswerSaveFile(file);
        else if (std::string(entry) == "Load Data...")
            prompt.AnswerOpenFile(file);
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        QAction* action = menu ? FindAction(menu.get(), QLatin1String(entry)) : nullptr;
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        EXPECT_EQ(prompt.Pending(), 0u) << entry;
    };
    ShowWindow(2875.0, 3125.0);
    ASSERT_TRUE(WaitForSweeps(3));
    choose("Save Data...", path);
    ShowWindow(40.0, 6030.0);
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_GT(ThresholdLinePixels(*range, *spec), 0) << "no threshold line over the live sweep";

    choose("Load Data...", path);
    ASSERT_EQ(spec->GetDataOperation(), 1);
    ASSERT_EQ(XWindow(spec), std::make_pair(2875.0, 3125.0)) << "the file's span";
    EXPECT_EQ(ThresholdLinePixels(*range, *spec), 0)
        << "the live sweep's threshold line over the loaded file";
    choose("Cancel Data Operation", QString());
    ASSERT_EQ(spec->GetDataOperation(), 0);
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_GT(ThresholdLinePixels(*range, *spec), 0) << "no threshold line over the live sweep again";

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    EXPECT_GT(ThresholdLinePixels(*range, *spec), 0)
        << "no threshold line over the trace paused on the live sweep";
    ClickBand(kFirstBand);
    ASSERT_EQ(g_FreqOffset.load(), 1500.0);
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_EQ(XWindow(spec), std::make_pair(40.0, 6030.0)) << "the paused pane's own span";
    EXPECT_EQ(ThresholdLinePixels(*range, *spec), 0) << "the new sweep's threshold line over the paused pane";
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); },
                                30000));
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_GT(ThresholdLinePixels(*range, *spec), 0) << "no threshold line over the new sweep";
}

// Where the demo's tone lies on the whole sweep, and where "6-6.5 GHz" shows it, MHz.
constexpr double kDemoToneMHz = 305.06;
constexpr double kBandToneMHz = 6226.6;
// How closely those are known, MHz.
constexpr double kToneKnownMHz = 0.1;

// Pause pressed after a command that replaced the sweep and before the new sweep's first trace: what is
// done first (the trace then settles), the command, where the old trace shows its tone and under which
// converter offset, and whether a click on the tone tunes there (a receiver tuned below the converter band
// in force, or above its range once the band is left, cannot).
class PausedInTheGapTest;

struct GapCase
{
    const char* what;
    void (*before)(PausedInTheGapTest& test);
    void (*command)(PausedInTheGapTest& test);
    double toneMHz;
    double offsetMHz;
    bool tunes;
};

void PrintTo(const GapCase& gap, std::ostream* os)
{
    *os << gap.what;
}

class PausedInTheGapTest : public RangePausedTest, public testing::WithParamInterface<GapCase>
{
protected:
    void TearDown() override
    {
        if (auto* gsm = window ? window->findChild<CGsmAnalysisWindow*>() : nullptr)
            if (g_DeviceThread.m_pGsmAnalysis->IsRunning())
                gsm->StopAnalysis();
        if (IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
            window && monitoring && monitoring->IsRunning())
            window->findChild<CMonitoring2Window*>()->Form().m_pStopButton->click();
        RangePausedTest::TearDown();
    }

    // Runs the case's steps before its command, then waits for a settled trace of the sweep they leave.
    void Prepare(const GapCase& gap)
    {
        if (gap.before != nullptr)
            gap.before(*this);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForSettledTrace()) << "no settled trace before the command";
    }

public:
    // The range dialog of a double-click on the spectrum's X axis, answered with the window.
    void TypeWindow(const char* from, const char* to)
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(QLatin1String(from), QLatin1String(to)));
        const QPoint axis = spec->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    // The GSM window opened by its button and its analysis started: the synthesizer is parked.
    void StartGsm()
    {
        auto* gsm = window->findChild<CGsmAnalysisWindow*>();
        ASSERT_NE(gsm, nullptr);
        if (!gsm->isVisible())
            window->OnGsmAnalysisButton();
        gsm->Form().m_pStartStopButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the synthesizer was not parked";
    }

    // "6-6.5 GHz" ticked or unticked as the operator clicks it; Pause follows before any tick of the
    // program's.
    void ClickFirstBand()
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(kFirstBand));
        ASSERT_NE(box, nullptr);
        box->click();
        ASSERT_EQ(g_FreqOffset.load(), box->isChecked() ? 1500.0 : 0.0);
    }

    // The Monitoring window opened by its button and its task started over the window shown.
    void StartMonitoring()
    {
        window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
        auto* monitoring = window->findChild<CMonitoring2Window*>();
        ASSERT_TRUE(monitoring && monitoring->isVisible());
        monitoring->Form().m_pStartButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pMonitoring->IsRunning());
    }

protected:
    // A trace of the sweep in force whose highest point stands 20 dB over its median.
    bool WaitForSettledTrace()
    {
        return QTest::qWaitFor(
            [this]
            {
                std::vector<double> trace = *data->GetData(1);
                if (range->GetTraceMark() != g_DeviceThread.SweepMarkInForce() || trace.size() < 2)
                    return false;
                const double top = *std::max_element(trace.begin(), trace.end());
                std::nth_element(trace.begin(), trace.begin() + trace.size() / 2, trace.end());
                return top > trace[trace.size() / 2] + 20.0;
            },
            30000);
    }

    // The plot column the pane draws its highest level in, as the level box reads it.
    int ToneColumn()
    {
        range->grab();
        const QRect plot = spec->GetPlotRect();
        int best = -1;
        double top = -1e300;
        for (int c = 0; c < plot.width(); ++c)
        {
            const double max = spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y()));
            if (!std::isnan(max) && max > top)
            {
                top = max;
                best = c;
            }
        }
        return best;
    }

    // The entry of the spectrum's context menu chosen, its file dialog answered with `path`; the file
    // is written at once.
    void ChooseMenuEntry(const char* entry, const QString& path)
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = FindAction(menu.get(), QLatin1String(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        EXPECT_EQ(prompt.Pending(), 0u) << entry << " waited";
    }

    // The frequency of the strongest row of "Export as Text...".
    double ExportedToneMHz()
    {
        CTempDir dir;
        const QString path = QString::fromStdString(dir.File("spectrum.txt"));
        ChooseMenuEntry("Export as Text...", path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nan("");
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        double toneMHz = std::nan("");
        double top = -1e300;
        for (int i = 1; i < lines.size(); ++i)
        {
            const QStringList columns = lines[i].split(QLatin1Char('\t'));
            if (columns.size() == 2 && columns[1].toDouble() > top)
            {
                top = columns[1].toDouble();
                toneMHz = columns[0].toDouble();
            }
        }
        return toneMHz;
    }

    // "Save Data..." read back.
    SavedSpectrum Saved()
    {
        CTempDir dir;
        const QString path = QString::fromStdString(dir.File("spectrum.rsd"));
        ChooseMenuEntry("Save Data...", path);
        return ReadSavedSpectrum(path);
    }

    // The archive keeps its entries and images in a folder of the test's own.
    void UseArchiveFolder(const CTempDir& folder)
    {
        const QString path = QString::fromStdString(folder.Path());
        g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), path);
        ASSERT_NE(g_DeviceThread.m_pArchive, nullptr);
        g_DeviceThread.m_pArchive->SetFolder(path.toStdWString());
    }

    // "Add to Archive..." of the spectrum's context menu with an image: the entry is filed before the
    // action returns. The image's file; empty when none was filed.
    QString AddToArchiveWithImage()
    {
        ISignalsArchive* archive = g_DeviceThread.m_pArchive;
        std::vector<ARCHIVE_SIGNAL_ENTRY> before;
        archive->GetSignalsOfGroup(before, -1);
        {
            CScriptedPrompt prompt;
            prompt.RunDialog(
                [](QDialog& dialog)
                {
                    auto& form = static_cast<CNewSignalEntryDialog&>(dialog).Form();
                    form.m_pImageCheck->setChecked(true);
                    form.buttonBox->button(QDialogButtonBox::Ok)->click();
                    return dialog.result();
                },
                QStringLiteral("Add Signal to Archive"));
            Click(range, spec->GetPlotRect().center(), Qt::RightButton);
            std::unique_ptr<QMenu> menu(range->CreateContextMenu());
            QAction* action = menu ? FindAction(menu.get(), QStringLiteral("Add to Archive...")) : nullptr;
            EXPECT_NE(action, nullptr);
            if (action != nullptr)
                action->trigger();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        std::vector<ARCHIVE_SIGNAL_ENTRY> after;
        archive->GetSignalsOfGroup(after, -1);
        EXPECT_EQ(after.size(), before.size() + 1) << "no entry filed at once";
        return after.size() > before.size() ? QString::fromStdWString(after.back().RangeImageFile)
                                            : QString();
    }
};

// The pane paused right after the command holds the old trace over its own span (40-6030 MHz on a first
// start) with its own offset and table: the axis, the level box, "Export as Text..." and "Save Data..."
// read the tone where it was taken (305 MHz, not stretched over the new window, where it stood at 2885.8
// or 4521.6 MHz), and a click on it tunes there where the receiver can. Running again, the pane shows the
// window swept.
TEST_P(PausedInTheGapTest, APanePausedBeforeTheNewSweepsFirstTraceHoldsTheOldTraceOverItsOwnSpan)
{
    const GapCase& gap = GetParam();
    Prepare(gap);
    if (HasFatalFailure())
        return;
    const std::pair<double, double> span = XWindow(spec);
    ASSERT_EQ(span, Sweep());
    const SWEEP_MARK before = g_DeviceThread.SweepMarkInForce();
    gap.command(*this);
    if (HasFatalFailure())
        return;
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    ASSERT_NE(g_DeviceThread.SweepMarkInForce(), before) << "the command kept the sweep";
    ASSERT_EQ(range->GetTraceMark(), before) << "paused on a trace of the new sweep";
    // The new sweep's traces (or the parked captures) come meanwhile and reach no paused pane.
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_EQ(range->GetPauseState(), 1);

    EXPECT_EQ(XWindow(spec), span) << "the paused pane's span";
    EXPECT_EQ(dynamic_cast<CQSpectrumGraphicBase*>(spec)->AxisOffsetMHz(), gap.offsetMHz)
        << "the axis labels";
    const int tone = ToneColumn();
    ASSERT_GE(tone, 0) << "nothing drawn";
    const QRect plot = spec->GetPlotRect();
    const double columnMHz = spec->GetXPerPixel();
    EXPECT_NEAR(range->FreqAtPixel(spec, plot, 0), span.first + gap.offsetMHz, columnMHz);
    EXPECT_NEAR(range->FreqAtPixel(spec, plot, tone), gap.toneMHz, 2.0 * columnMHz) << "the level box";

    // Two points either way, and no closer than the tone is known.
    const double pointMHz = (span.second - span.first) / static_cast<double>(data->GetData(1)->size());
    const double nearMHz = std::max(2.0 * pointMHz, kToneKnownMHz);
    EXPECT_NEAR(ExportedToneMHz(), gap.toneMHz, nearMHz) << "\"Export as Text...\"";
    const SavedSpectrum saved = Saved();
    ASSERT_TRUE(saved.read) << "\"Save Data...\" wrote no spectrum";
    EXPECT_EQ(std::make_pair(saved.xFrom, saved.xTo), span) << "\"Save Data...\"";
    EXPECT_EQ(saved.offsetMHz, gap.offsetMHz) << "\"Save Data...\"";
    EXPECT_NEAR(saved.StrongestMHz(), gap.toneMHz, nearMHz) << "\"Save Data...\"";

    QSignalSpy tunes(range, &CViewBase::changeDdcFreq);
    {
        CScriptedPrompt prompt;
        if (!gap.tunes)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("MHz lies outside the receiver's range."));
        Click(range, QPoint(plot.left() + tone, plot.center().y()));
        if (gap.tunes)
        {
            ASSERT_EQ(tunes.count(), 1) << "the click did not tune";
            EXPECT_NEAR(tunes.front().at(0).toDouble(), gap.toneMHz, 2.0 * columnMHz) << "the click";
        }
        else
        {
            // The tone read less the offset in force lies outside the receiver's range: the click tunes
            // nowhere and says so, naming the tone where it reads (the trace stretched over the band's
            // window tuned it to 3021.6 MHz).
            EXPECT_EQ(tunes.count(), 0)
                << "the click tuned to " << tunes.value(0).value(0).toDouble() << " MHz";
            ASSERT_EQ(prompt.Asked().size(), 1u);
            EXPECT_NEAR(prompt.Asked().front().text.section(QLatin1Char(' '), 0, 0).toDouble(), gap.toneMHz,
                        2.0 * columnMHz)
                << prompt.Asked().front().text.toStdString();
        }
    }

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    EXPECT_EQ(XWindow(spec), Sweep()) << "running again";
    EXPECT_TRUE(data->GetData(1)->empty() || range->GetTraceMark() == g_DeviceThread.SweepMarkInForce())
        << "the old trace under the window swept";
}

// "Add to Archive..." with an image right after the command (before the new sweep's first trace: for
// GSM, while it parks) and again from the pane paused there: the entries are filed at once, and each image
// holds the old trace over its own span with its own offset, its tone where it was taken (305 MHz) and none
// elsewhere (the trace stretched over the new window put it at 2886 MHz although the pane drew only noise
// there). Shown from the archive, the first reads its tone where it was taken.
TEST_P(PausedInTheGapTest, AnArchiveImageOfTheOldTraceHoldsItOverItsOwnSpan)
{
    const GapCase& gap = GetParam();
    CTempDir archiveFolder;
    UseArchiveFolder(archiveFolder);
    Prepare(gap);
    if (HasFatalFailure())
        return;
    const std::pair<double, double> span = XWindow(spec);
    const SWEEP_MARK before = g_DeviceThread.SweepMarkInForce();
    gap.command(*this);
    if (HasFatalFailure())
        return;
    ASSERT_NE(g_DeviceThread.SweepMarkInForce(), before) << "the command kept the sweep";

    // An image of the old trace, or, where the new sweep's first trace came while the entry's dialog was
    // open, of that trace under its window.
    const auto expectImage = [&](const QString& image, bool ofOldTrace, const char* which)
    {
        SCOPED_TRACE(which);
        const SavedSpectrum saved = ReadSavedSpectrum(image);
        ASSERT_TRUE(saved.read) << "no image: " << image.toStdString();
        if (!ofOldTrace)
        {
            EXPECT_EQ(std::make_pair(saved.xFrom, saved.xTo), Sweep()) << "an image of the new sweep";
            return;
        }
        EXPECT_EQ(std::make_pair(saved.xFrom, saved.xTo), span);
        EXPECT_EQ(saved.offsetMHz, gap.offsetMHz);
        const double pointMHz = (span.second - span.first) / static_cast<double>(saved.levels.size());
        EXPECT_NEAR(saved.StrongestMHz(), gap.toneMHz, std::max(2.0 * pointMHz, kToneKnownMHz));
        const double tone = *std::max_element(saved.levels.begin(), saved.levels.end());
        EXPECT_LT(saved.HighestAwayFrom(gap.toneMHz, 10.0), tone - 20.0) << "a tone elsewhere";
    };

    const QString inTheGap = AddToArchiveWithImage();
    expectImage(inTheGap, range->GetTraceMark() == before, "taken in the gap");
    if (range->GetTraceMark() == before)
    {
        window->OnLoadImageFromArchive(inTheGap);
        ASSERT_TRUE(range->IsLoadedData()) << "the image was not shown";
        const int tone = ToneColumn();
        ASSERT_GE(tone, 0);
        const QRect plot = spec->GetPlotRect();
        EXPECT_NEAR(range->FreqAtPixel(spec, plot, tone), gap.toneMHz, 2.0 * spec->GetXPerPixel())
            << "the image shown from the archive";
        window->OnCloseImages();
        ASSERT_FALSE(range->IsLoadedData());
    }

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    const bool pausedOnOld = range->GetTraceMark() == before;
    expectImage(AddToArchiveWithImage(), pausedOnOld, "taken from the paused pane");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PausedInTheGapTest,
    testing::Values(
        GapCase{"RangeDialog", nullptr, [](PausedInTheGapTest& test) { test.TypeWindow("2875", "3125"); },
                kDemoToneMHz, 0.0, true},
        GapCase{"RangeDialogWhileGsmParks", nullptr,
                [](PausedInTheGapTest& test)
                {
                    test.StartGsm();
                    if (testing::Test::HasFatalFailure())
                        return;
                    test.TypeWindow("2875", "3125");
                    ASSERT_TRUE(WaitForSweeps(3));
                },
                kDemoToneMHz, 0.0, true},
        GapCase{"RangeDialogWhileMonitoring", [](PausedInTheGapTest& test) { test.StartMonitoring(); },
                [](PausedInTheGapTest& test) { test.TypeWindow("2875", "3125"); }, kDemoToneMHz, 0.0, true},
        GapCase{"ConverterBandTicked", nullptr, [](PausedInTheGapTest& test) { test.ClickFirstBand(); },
                kDemoToneMHz, 0.0, false},
        GapCase{"ConverterBandUnticked", [](PausedInTheGapTest& test) { test.ClickFirstBand(); },
                [](PausedInTheGapTest& test) { test.ClickFirstBand(); }, kBandToneMHz, 1500.0, false}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.what); });
}  // namespace
