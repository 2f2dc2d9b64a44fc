// Pane files and archive images made under a converter band, in demo mode through the main window with
// the settings of a first start, the band ticked in the options window as the operator ticks it: a file
// keeps the device's window and the band's offset beside it, so that the spectrum it holds is shown,
// read and exported where it was taken, in a new start without the band and with the band unticked while
// it is shown; a file written before the offset was stored reads as it always did.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ddcview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "exportedtext.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "isignalsarchive.h"
#include "isimplegraphic.h"
#include "newsignalentrydialog.h"
#include "optionswindow.h"
#include "parameters.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_newsignalentrydialog.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
// "6-6.5 GHz": the converter's window, shown 1500 MHz above the device's 4500-5000 MHz.
constexpr const char* kBandCheck = "m_pLMX_Check_4";
// Where the range pane shows the demo's tone under the band, MHz, and the device frequency it is taken at.
constexpr double kToneShownMHz = 6226.6;
constexpr double kBandOffsetMHz = 1500.0;
// A few columns of the plot either way.
constexpr double kNearMHz = 1.5;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class BandPaneFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto home = [](const char* name)
        {
            const char* value = std::getenv(name);
            return std::string(value != nullptr ? value : "");
        };
        homes = {home("XDG_DATA_HOME"), home("XDG_CONFIG_HOME")};
        Start();
    }

    void TearDown() override
    {
        if (options != nullptr)
            if (QCheckBox* box = Band(); box && box->isChecked())
                box->click();
        Stop();
        g_FreqOffset = 0.0;
        // The settings of a new start are saved when the next test begins, into the folders named
        // then: the test's own, which the test main removes, not those of a start removed with it.
        setenv("XDG_DATA_HOME", homes.first.c_str(), 1);
        setenv("XDG_CONFIG_HOME", homes.second.c_str(), 1);
    }

    // The program started in demo mode, its range spectrum shown.
    void Start()
    {
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        data = dynamic_cast<ISimpleGraphic*>(spec);
        options = window->findChild<COptionsWindow*>();
        ASSERT_TRUE(spec && data && options);
    }

    void Stop()
    {
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        options = nullptr;
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // The program closed and started again on settings no start wrote before: a first start.
    void StartAnew()
    {
        Stop();
        const std::string folder = settings.File("start" + std::to_string(++starts));
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        Start();
    }

    QCheckBox* Band() const { return options->findChild<QCheckBox*>(QLatin1String(kBandCheck)); }

    // The operator's click on "6-6.5 GHz", ticking or unticking it.
    void ClickBand()
    {
        QCheckBox* box = Band();
        ASSERT_NE(box, nullptr);
        box->click();
    }

    // Averaging starts again with every sweep plan: the first traces of one are flat. Until the live
    // trace is of the plan in force and its highest point stands 20 dB over its median.
    void WaitForSettledTrace()
    {
        const bool settled = QTest::qWaitFor(
            [this]
            {
                if (range->GetTraceMark() != g_DeviceThread.SweepMarkInForce())
                    return false;
                std::vector<double> trace = *data->GetData(1);
                if (trace.size() < 2)
                    return false;
                const double top = *std::max_element(trace.begin(), trace.end());
                std::nth_element(trace.begin(), trace.begin() + trace.size() / 2, trace.end());
                return top > trace[trace.size() / 2] + 20.0;
            },
            30000);
        ASSERT_TRUE(settled) << "no settled trace of the sweep in force";
    }

    // The entry of the range spectrum's context menu, opened over the plot, chosen; a file dialog it
    // opens is answered with `path`.
    void ChooseMenuEntry(const QString& entry, const QString& path = QString())
    {
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* item : menu->actions())
            if (item->text() == entry)
                action = item;
        ASSERT_NE(action, nullptr) << entry.toStdString();
        CScriptedPrompt prompt;
        if (entry == QStringLiteral("Save Data..."))
            prompt.AnswerSaveFile(path);
        else if (entry == QStringLiteral("Load Data..."))
            prompt.AnswerOpenFile(path);
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&prompt] { return prompt.Pending() == 0; }, 10000))
            << entry.toStdString();
    }

    void Load(const QString& path)
    {
        ChooseMenuEntry(QStringLiteral("Load Data..."), path);
        ASSERT_EQ(spec->GetDataOperation(), 1) << "the file was not loaded";
    }

    // The frequency the pane shows its strongest line at: the readout of the column whose drawn maximum
    // is the highest.
    double ToneShownMHz()
    {
        range->grab();
        const QRect plot = spec->GetPlotRect();
        int best = 0;
        double top = -1e300;
        for (int c = 0; c < plot.width(); ++c)
        {
            const double max = spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y()));
            if (max > top)
            {
                top = max;
                best = c;
            }
        }
        return range->FreqAtPixel(spec, plot, best);
    }

    CTempDir dir;
    CTempDir settings;
    std::pair<std::string, std::string> homes;
    int starts = 0;
    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    ISimpleGraphic* data = nullptr;
    COptionsWindow* options = nullptr;
};

// The range spectrum saved under "6-6.5 GHz" shows its tone where it was taken: loaded back under the
// band, after the band is unticked while the file is shown, and in a new start without the band, where
// its export names the band's frequencies too. The same file cut after its levels, as files were written
// before the offset was stored, reads as such files always did: with the offset in force, none.
TEST_F(BandPaneFilesTest, ARangeSpectrumSavedUnderTheBandShowsItsToneWhereItWasTaken)
{
    ClickBand();
    WaitForSettledTrace();
    const double liveMHz = ToneShownMHz();
    ASSERT_NEAR(liveMHz, kToneShownMHz, kNearMHz) << "the demo's tone under the band";
    const QString path = QString::fromStdString(dir.File("band.rsd"));
    ChooseMenuEntry(QStringLiteral("Save Data..."), path);

    Load(path);
    EXPECT_NEAR(ToneShownMHz(), liveMHz, kNearMHz) << "loaded under the band";
    // Unticked while the file is shown: the live sweep goes back to the radio's window, the file stays.
    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    ASSERT_TRUE(WaitForSweeps(2));
    ASSERT_EQ(spec->GetDataOperation(), 1);
    EXPECT_NEAR(ToneShownMHz(), liveMHz, kNearMHz) << "the band unticked while the file is shown";

    StartAnew();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(Band()->isChecked());
    Load(path);
    EXPECT_NEAR(ToneShownMHz(), kToneShownMHz, kNearMHz) << "in a new start without the band";
    const std::vector<std::pair<double, double>> rows = ExportedSpectrumRows(range, spec);
    ASSERT_FALSE(rows.empty());
    const auto strongest = std::max_element(rows.begin(), rows.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_NEAR(strongest->first, kToneShownMHz, kNearMHz) << "exported";
    EXPECT_GE(rows.front().first, 6000.0 - kNearMHz);
    EXPECT_LE(rows.back().first, 6500.0 + kNearMHz);

    // Written before the offset was stored: the file ends with the levels.
    const QByteArray saved = ReadAll(path);
    const QString before = QString::fromStdString(dir.File("before.rsd"));
    WriteAll(before, saved.left(saved.size() - 8));
    Load(before);
    EXPECT_NEAR(ToneShownMHz(), kToneShownMHz - kBandOffsetMHz, kNearMHz)
        << "a file of before, without the band";
}

// The range pane paused under "6-6.5 GHz" keeps the band's trace when the band is unticked; saved then,
// its file holds the offset that trace was taken under, not the one in force, and a new start without
// the band shows the tone where it was taken.
TEST_F(BandPaneFilesTest, APausedSpectrumSavedAfterTheBandIsUntickedKeepsItsOffset)
{
    ClickBand();
    WaitForSettledTrace();
    auto* pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
    ASSERT_NE(pause, nullptr);
    pause->click();
    ASSERT_TRUE(pause->isChecked());
    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    ASSERT_TRUE(WaitForSweeps(2));
    ASSERT_NEAR(ToneShownMHz(), kToneShownMHz, kNearMHz) << "the paused pane after the untick";
    const QString path = QString::fromStdString(dir.File("paused.rsd"));
    ChooseMenuEntry(QStringLiteral("Save Data..."), path);
    ASSERT_TRUE(QFile::exists(path));

    StartAnew();
    if (HasFatalFailure())
        return;
    Load(path);
    EXPECT_NEAR(ToneShownMHz(), kToneShownMHz, kNearMHz) << "in a new start without the band";
}

// The band view's spectrum under "6-6.5 GHz", saved with "Save Data..." and filed with its image by "Add
// to Archive...", reads where it was taken once the band is unticked: the file and the image alike. Its
// waterfall's file is its tag alone, as ever, and loads.
TEST_F(BandPaneFilesTest, TheBandViewsFileAndArchiveImageReadWhereTheyWereTakenAfterTheBand)
{
    CTempDir archiveFolder;
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"),
                           QString::fromStdString(archiveFolder.Path()));
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    archive->SetFolder(QString::fromStdString(archiveFolder.Path()).toStdWString());
    ClickBand();
    WaitForSettledTrace();
    auto* band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
    ASSERT_NE(band, nullptr);
    window->OnDdcSpectrumButton();
    IGraphic* bandSpec = band->GetGraphic(QStringLiteral("Spec"));
    auto* bandWaterfall = dynamic_cast<CQWaterfallGraphic*>(band->GetGraphic(QStringLiteral("Waterfall")));
    ASSERT_TRUE(bandSpec && bandWaterfall);
    auto* bandData = dynamic_cast<ISimpleGraphic*>(bandSpec);
    // The band receiver tuned into the converter's window (its device frequencies) and its spectrum there.
    ASSERT_TRUE(QTest::qWaitFor(
        [bandSpec, bandData]
        {
            return bandSpec->GetXMin() > 4500.0 - 50.0 && bandSpec->GetXMax() < 5000.0 + 50.0 &&
                   !bandData->GetData(1)->empty();
        },
        10000));

    // What the pointer reads at a quarter, the middle and three quarters of the plot.
    const auto readouts = [band, bandSpec]
    {
        band->grab();
        const QRect plot = bandSpec->GetPlotRect();
        QStringList read;
        for (int x : {plot.left() + plot.width() / 4, plot.center().x(), plot.left() + plot.width() * 3 / 4})
            read << band->CursorReadoutText(bandSpec, x, plot.center().y());
        return read.join(QStringLiteral(" | ")).toStdString();
    };
    const auto menuEntry = [band](IGraphic* pane, const QString& entry)
    {
        const QPoint point = pane->GetPlotRect().center();
        Click(band, point, Qt::RightButton);
        std::unique_ptr<QMenu> menu(band->CreateContextMenu(point));
        QAction* action = menu ? FindAction(menu.get(), entry) : nullptr;
        EXPECT_NE(action, nullptr) << entry.toStdString();
        if (action != nullptr)
            action->trigger();
    };
    const std::string taken = readouts();
    ASSERT_NE(taken.find("Frequency"), std::string::npos) << taken;
    const std::vector<std::pair<double, double>> exported = ExportedSpectrumRows(band, bandSpec);
    ASSERT_FALSE(exported.empty());
    const QString file = QString::fromStdString(dir.File("band.dsd"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(file);
        menuEntry(bandSpec, QStringLiteral("Save Data..."));
        EXPECT_EQ(prompt.Pending(), 0u);
    }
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
        menuEntry(bandSpec, QStringLiteral("Add to Archive..."));
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    std::vector<ARCHIVE_SIGNAL_ENTRY> after;
    archive->GetSignalsOfGroup(after, -1);
    ASSERT_EQ(after.size(), before.size() + 1);
    const QString image = QString::fromStdWString(after.back().DdcImageFile);
    ASSERT_TRUE(image.endsWith(QStringLiteral("_dsd.img"))) << image.toStdString();
    const QString rows = QString::fromStdString(dir.File("band.dwd"));
    window->OnDdcWaterfallButton();
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(rows);
        menuEntry(bandWaterfall, QStringLiteral("Save Data..."));
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    EXPECT_EQ(ReadAll(rows).size(), 10) << "a waterfall's file holds its tag alone";

    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    {
        CScriptedPrompt prompt;  // nothing is refused
        prompt.AnswerOpenFile(rows);
        menuEntry(bandWaterfall, QStringLiteral("Load Data..."));
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    EXPECT_TRUE(band->IsLoadedData());
    band->OnCancelOp();
    window->OnDdcSpectrumButton();
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file);
        menuEntry(bandSpec, QStringLiteral("Load Data..."));
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    ASSERT_EQ(bandSpec->GetDataOperation(), 1);
    EXPECT_EQ(readouts(), taken) << "the band's file";
    const std::vector<std::pair<double, double>> again = ExportedSpectrumRows(band, bandSpec);
    ASSERT_EQ(again.size(), exported.size());
    EXPECT_NEAR(again.front().first, exported.front().first, 0.01) << "the band's file exported";
    EXPECT_NEAR(again.back().first, exported.back().first, 0.01) << "the band's file exported";
    band->OnCancelOp();
    {
        CScriptedPrompt prompt;  // nothing is refused
        window->OnLoadImageFromArchive(image);
    }
    ASSERT_TRUE(band->IsLoadedData());
    EXPECT_EQ(readouts(), taken) << "the band's archive image";
    window->OnCloseImages();
}

// Loaded data beside the live spectrum under another converter band than theirs, and clicks on loaded data
// that name a frequency the input cannot be tuned to.
class BandBesideLiveTest : public BandPaneFilesTest
{
protected:
    const QString kOtherBand = QStringLiteral(
        "The data were saved under another converter band; they cannot be shown with the live spectrum.");

    // The plot column of the strongest line the pane shows.
    int ToneColumn()
    {
        range->grab();
        const QRect plot = spec->GetPlotRect();
        int best = 0;
        double top = -1e300;
        for (int c = 0; c < plot.width(); ++c)
        {
            const double max = spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y()));
            if (max > top)
            {
                top = max;
                best = c;
            }
        }
        return best;
    }

    // The width of one point of the live sweep, MHz.
    static double PointMHz()
    {
        IAdf4350* adf = g_DeviceThread.m_pAdf;
        return (adf->GetStopFreq() - adf->GetStartFreq()) / adf->GetNumberGarms();
    }

    static double TuneMHz() { return g_DeviceThread.m_pControlBits->GetTuneFreq() / 1000000.0; }

    // The window the device sweeps under "6-6.5 GHz", MHz: the band ticked and unticked again.
    std::pair<double, double> BandDeviceWindow()
    {
        ClickBand();
        std::pair<double, double> window;
        g_DeviceThread.m_pAdf->GetScanRange(&window.first, &window.second);
        ClickBand();
        return window;
    }

    // The range dialog opened on the spectrum's axis and `from` .. `to` typed.
    void TypeWindow(double from, double to)
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(TypeRange(QString::number(from, 'f', 1), QString::number(to, 'f', 1)));
        const QPoint axis = spec->GetXLabelRect(0).center();
        Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
        Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(prompt.Pending(), 0u);
    }

    // "Data Operation" > `entry` chosen over the spectrum; `told` is the message it is answered with, none
    // when empty.
    void ChooseOperation(const QString& entry, const QString& told = QString())
    {
        Click(range, spec->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = FindAction(menu.get(), entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        CScriptedPrompt prompt;
        if (!told.isEmpty())
            prompt.Answer(QMessageBox::Ok, told);
        action->trigger();
        EXPECT_EQ(prompt.Pending(), 0u) << entry.toStdString() << ": not told";
    }
};

// A file saved without a band over the window the device sweeps under "6-6.5 GHz" is shown alone under
// the band at its own frequencies. Combination and the difference would lay the live spectrum over the
// file's axis, where its tone reads 1500 MHz low and a click tunes the device 1500 MHz below the tone:
// both are refused with the message, and the live tone reads where it is.
TEST_F(BandBesideLiveTest, LiveDataBesideAFileOfAnotherBandAreRefusedAndTheLiveToneStaysWhereItIs)
{
    const auto [from, to] = BandDeviceWindow();
    ASSERT_LT(from, to);
    ASSERT_TRUE(WaitForSweeps(2));
    TypeWindow(from, to);
    WaitForSettledTrace();
    const double fileToneMHz = ToneShownMHz();
    ASSERT_TRUE(fileToneMHz >= from && fileToneMHz <= to) << fileToneMHz << " " << from << " " << to;
    const QString path = QString::fromStdString(dir.File("noband.rsd"));
    ChooseMenuEntry(QStringLiteral("Save Data..."), path);

    ClickBand();
    WaitForSettledTrace();
    const double liveMHz = ToneShownMHz();
    ASSERT_NEAR(liveMHz, kToneShownMHz, kNearMHz) << "the live tone under the band";
    // One point as the pane shows it: a sweep's point, or a column where the plot draws several in one.
    const double point = std::max(PointMHz(), spec->GetXPerPixel());
    for (const char* operation : {"Combination", "Difference: signal-data"})
    {
        SCOPED_TRACE(operation);
        Load(path);
        EXPECT_NEAR(ToneShownMHz(), fileToneMHz, kNearMHz) << "the file shown alone";
        ChooseOperation(QLatin1String(operation), kOtherBand);
        EXPECT_EQ(spec->GetDataOperation(), 0);
        EXPECT_FALSE(range->IsLoadedData());
        ASSERT_TRUE(WaitForSweeps(2));
        EXPECT_NEAR(ToneShownMHz(), liveMHz, point) << "the live tone";
    }
}

// Data saved under the band in force are combined with the live spectrum as ever; the band ticked or
// unticked while they are shown so ends the operation with the message, and the live pane comes back.
TEST_F(BandBesideLiveTest, ABandChangeWhileLiveDataAreShownBesideAFileEndsTheOperation)
{
    const struct
    {
        const char* what;
        bool savedUnderTheBand;
    } cases[] = {
        {"saved without the band, the band ticked", false},
        {"saved under the band, the band unticked", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.savedUnderTheBand)
            ClickBand();
        WaitForSettledTrace();
        const QString path = QString::fromStdString(dir.File(c.savedUnderTheBand ? "band.rsd" : "full.rsd"));
        ChooseMenuEntry(QStringLiteral("Save Data..."), path);
        Load(path);
        ChooseOperation(QStringLiteral("Combination"));
        ASSERT_EQ(spec->GetDataOperation(), 2) << "the file's own band was refused";

        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, kOtherBand);
            ClickBand();
            EXPECT_EQ(prompt.Pending(), 0u) << "not told";
        }
        EXPECT_EQ(spec->GetDataOperation(), 0);
        EXPECT_FALSE(range->IsLoadedData());
        WaitForSettledTrace();
        if (!c.savedUnderTheBand)
        {
            EXPECT_NEAR(ToneShownMHz(), kToneShownMHz, kNearMHz) << "the live tone under the band";
            ClickBand();
            ASSERT_EQ(g_FreqOffset.load(), 0.0);
        }
    }
}

// A click on loaded data tunes to the frequency it shows less the band in force; where that lies outside
// the input's range (40 .. 6030 MHz) the receiver is not tuned and the operator is told which frequency.
TEST_F(BandBesideLiveTest, AClickOnLoadedDataOutsideTheInputsRangeDoesNotTuneAndSaysSo)
{
    // Without the band: the whole input with its tone at 305 MHz.
    WaitForSettledTrace();
    const QString full = QString::fromStdString(dir.File("full.rsd"));
    ChooseMenuEntry(QStringLiteral("Save Data..."), full);
    ClickBand();
    WaitForSettledTrace();
    const QString band = QString::fromStdString(dir.File("band.rsd"));
    ChooseMenuEntry(QStringLiteral("Save Data..."), band);

    const struct
    {
        const char* what;
        const QString& path;
        bool underTheBand;
    } cases[] = {
        {"saved without the band, loaded under it", full, true},
        {"saved under the band, loaded without it", band, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (Band()->isChecked() != c.underTheBand)
            ClickBand();
        ASSERT_TRUE(WaitForSweeps(2));
        Load(c.path);
        const double tuned = TuneMHz();
        const int column = ToneColumn();
        const QRect plot = spec->GetPlotRect();
        const double shown = range->FreqAtPixel(spec, plot, column);
        const QPoint at(plot.left() + column, plot.center().y());
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, QString::number(shown, 'f', 2) +
                                               QStringLiteral(" MHz lies outside the receiver's range."));
            Click(range, at);
            EXPECT_EQ(prompt.Pending(), 0u) << "not told";
        }
        EXPECT_EQ(TuneMHz(), tuned) << "the receiver was tuned to " << TuneMHz();

        if (!c.underTheBand)
            continue;
        // A point whose frequency less the band in force lies inside the input tunes there.
        const double insideMHz = 3000.0;
        const int inside = static_cast<int>((insideMHz - spec->GetXFrom() - range->AxisOffsetOf(spec)) /
                                            spec->GetXPerPixel());
        ASSERT_TRUE(inside >= 0 && inside < plot.width()) << inside;
        const double insideShown = range->FreqAtPixel(spec, plot, inside);
        {
            CScriptedPrompt prompt;  // nothing to tell
            Click(range, QPoint(plot.left() + inside, plot.center().y()));
        }
        EXPECT_NEAR(TuneMHz(), insideShown - kBandOffsetMHz, 0.01);
        range->OnCancelOp();
    }
}

// The band view's spectrum saved under "6-6.5 GHz" is combined with the live band spectrum under it, until
// the band is unticked: that ends the operation with the message. Loaded without the band it is shown alone
// at its own frequencies; Combination, which would lay the band receiver's live spectrum over its axis, is
// refused with the message and the live pane comes back.
TEST_F(BandBesideLiveTest, TheBandViewRefusesLiveDataBesideItsFileOfAnotherBand)
{
    ClickBand();
    WaitForSettledTrace();
    auto* band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
    ASSERT_NE(band, nullptr);
    window->OnDdcSpectrumButton();
    IGraphic* bandSpec = band->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(bandSpec, nullptr);
    auto* bandData = dynamic_cast<ISimpleGraphic*>(bandSpec);
    ASSERT_TRUE(QTest::qWaitFor([bandData] { return !bandData->GetData(1)->empty(); }, 10000));
    const auto menuEntry = [band, bandSpec](const QString& entry, CScriptedPrompt& prompt)
    {
        const QPoint point = bandSpec->GetPlotRect().center();
        Click(band, point, Qt::RightButton);
        std::unique_ptr<QMenu> menu(band->CreateContextMenu(point));
        QAction* action = menu ? FindAction(menu.get(), entry) : nullptr;
        ASSERT_NE(action, nullptr) << entry.toStdString();
        action->trigger();
        EXPECT_EQ(prompt.Pending(), 0u) << entry.toStdString();
    };
    const QString file = QString::fromStdString(dir.File("band.dsd"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(file);
        menuEntry(QStringLiteral("Save Data..."), prompt);
    }
    // Under its own band the file is combined with the live spectrum; the untick ends that.
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file);
        menuEntry(QStringLiteral("Load Data..."), prompt);
    }
    {
        CScriptedPrompt prompt;
        menuEntry(QStringLiteral("Combination"), prompt);
    }
    ASSERT_EQ(bandSpec->GetDataOperation(), 2);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kOtherBand);
        ClickBand();
        EXPECT_EQ(prompt.Pending(), 0u) << "the untick was not told";
    }
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    EXPECT_EQ(bandSpec->GetDataOperation(), 0);
    EXPECT_FALSE(band->IsLoadedData());
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(file);
        menuEntry(QStringLiteral("Load Data..."), prompt);
    }
    ASSERT_EQ(bandSpec->GetDataOperation(), 1);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kOtherBand);
        menuEntry(QStringLiteral("Combination"), prompt);
    }
    EXPECT_EQ(bandSpec->GetDataOperation(), 0);
    EXPECT_FALSE(band->IsLoadedData());
}
// A double-click on the spectrum's level axis, as the operator sets the level window, on a first start's
// window (40-6030 MHz): the axis band beside the plot names no point of the spectrum, so neither of the
// double-click's two releases is told that a frequency lies outside the receiver's range, and the level
// dialog takes the typed window.
TEST_F(BandBesideLiveTest, ADoubleClickOnTheLevelAxisSaysNothingOfTheReceiversRange)
{
    WaitForSettledTrace();
    range->grab();
    const QPoint axis = spec->GetYAxisRect().center();
    ASSERT_LT(axis.x(), spec->GetPlotRect().left()) << "the level axis lies beside the plot";
    ASSERT_LT(range->FreqAtPixel(spec, spec->GetPlotRect(), axis.x() - spec->GetPlotRect().left()),
              g_DeviceThread.GetMinFreq(-1))
        << "the axis band names no frequency below the input's";
    CScriptedPrompt prompt;
    prompt.RunDialog(TypeRange(QStringLiteral("-120"), QStringLiteral("-20")));
    Send(range, QEvent::MouseButtonPress, axis, Qt::LeftButton, Qt::LeftButton);
    Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
    Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
    Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(prompt.Pending(), 0u) << "the level dialog was not run";
    EXPECT_EQ(prompt.Asked().size(), 1u) << "told more than the dialog";
    EXPECT_EQ(spec->GetYFrom(), -120.0);
    EXPECT_EQ(spec->GetYTo(), -20.0);
}
}  // namespace
