// The pulse detector in demo mode, in-process with the real library and the main window: showing the
// window turns the range pane to the oscillogram, Start arms the pulse trigger and the main window's
// data tick feeds the search, a pulse added to the archive from the log brings the oscillogram's image
// along, and hiding the window gives the running spectrum back.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "ipulsedetect.h"
#include "isimplegraphic.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "veltrano.h"

namespace
{
// A block of samples with a burst of carrier that settles below the window's 5 mV threshold.
std::vector<double> BurstBlock()
{
    std::vector<double> block(600, 0.0);
    for (int i = 50; i < 150; ++i)
        block[i] = (i % 2 == 0) ? 0.5 : -0.5;
    for (size_t i = 150; i < block.size(); ++i)
        block[i] = 0.001;
    return block;
}

// The band receiver's frequency stored for the channel shown, MHz; -1 when none is.
double StoredDdcFreq()
{
    return g_Parameters.GetDouble(QStringLiteral("Device"),
                                  g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq"), -1.0);
}

TEST(PulseDemoTest, ASearchRunsOnTheDataTickAndAPulseGoesToTheArchiveWithItsImage)
{
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    ASSERT_EQ(g_DeviceThread.GetChannelType(), 0);
    CRangeView* view = WaitForRangeSpectrum(*window);
    ASSERT_NE(view, nullptr);
    auto* spec = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));

    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    window->OnPulseButton();
    ASSERT_TRUE(pulse->isVisible());
    EXPECT_EQ(view->GetPaneMode(), 3) << "the range pane shows the oscillogram";
    EXPECT_TRUE(view->IsTriggerEnabled());

    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    pulse->Form().m_pStartButton->click();
    ASSERT_TRUE(detector->IsRunning());
    EXPECT_TRUE(view->IsTriggerEnabled());
    EXPECT_TRUE(view->IsTriggerPauseSuppressed()) << "the pulse trigger does not pause the view";
    EXPECT_EQ(detector->GetCurrentFreq(), 500.0);
    // Only the data tick feeds the detector; it steps on through the range as blocks arrive.
    ASSERT_TRUE(QTest::qWaitFor([detector] { return detector->GetCurrentFreq() > 500.0; }, 5000))
        << "the detector was not fed";
    EXPECT_GT(view->GetTriggerLevel(), 0.0);

    // The receiver brings a burst at the frequency being searched.
    for (int block = 0; block < 20 && detector->GetPulseCount() == 0; ++block)
        detector->ProcessSamples(BurstBlock());
    ASSERT_GT(detector->GetPulseCount(), 0);
    QTest::qWait(300);  // a few more sweeps reach the oscillogram

    pulse->Form().m_pViewLogButton->click();
    CPulseLogWindow* log = pulse->LogWindow();
    ASSERT_TRUE(log->isVisible());
    QTreeWidget* tree = log->Form().m_pPulseLogTree;
    ASSERT_GT(tree->topLevelItemCount(), 0);
    tree->setCurrentItem(tree->topLevelItem(0));

    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    std::vector<ARCHIVE_SIGNAL_ENTRY> before;
    archive->GetSignalsOfGroup(before, -1);
    {
        CScriptedPrompt prompt;
        prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
        log->OnAddToArchive();
    }
    std::vector<ARCHIVE_SIGNAL_ENTRY> after;
    archive->GetSignalsOfGroup(after, -1);
    ASSERT_EQ(after.size(), before.size() + 1);
    const ARCHIVE_SIGNAL_ENTRY& entry = after.back();
    EXPECT_EQ(entry.Source, 3);
    EXPECT_EQ(entry.FreqPeak, tree->topLevelItem(0)->data(1, Qt::UserRole).toDouble() * 1e6);
    const QFileInfo image(QString::fromStdWString(entry.RangeImageFile));
    EXPECT_TRUE(image.fileName().endsWith(QStringLiteral("_rod.img"))) << image.fileName().toStdString();
    EXPECT_EQ(image.absolutePath(),
              QFileInfo(QString::fromStdWString(archive->GetFolder())).absoluteFilePath());
    EXPECT_TRUE(image.exists()) << "the oscillogram was not saved";
    EXPECT_GT(image.size(), 0);
    // The archive file holds the entry at once, not only after the next save of another window.
    QFile archiveFile(QStandardPaths::writableLocation(QStandardPaths::DataLocation) +
                      QStringLiteral("/archive.xml"));
    ASSERT_TRUE(archiveFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archiveFile.readAll().contains(image.fileName().toUtf8()));

    // Hiding ends the search and gives the running spectrum back.
    window->OnPulseButton();
    EXPECT_FALSE(pulse->isVisible());
    EXPECT_FALSE(detector->IsRunning());
    EXPECT_EQ(view->GetPaneMode(), 0);
    EXPECT_EQ(view->GetPauseState(), 0);
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());
    const std::vector<double> last = *spec->GetData(1);
    EXPECT_TRUE(QTest::qWaitFor([spec, &last] { return *spec->GetData(1) != last; }, 3000))
        << "the spectrum does not run";

    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}

// The search tunes the receiver at its own steps and the operator's click tunes it in between; after
// both the tune label's frequency (the receiver's), the stored one and the band pane's axis agree at
// every step, also when a second search starts where the first one did and is stopped at once.
TEST(PulseDemoTest, TheSearchsTunesAndTheOperatorsAreFollowedAlike)
{
    auto window = StartDemoWindow();
    CRangeView* view = WaitForRangeSpectrum(*window);
    ASSERT_NE(view, nullptr);
    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    auto* ddcView = window->findChild<CViewBase*>(QStringLiteral("m_pDdcGraphView"));
    ASSERT_NE(ddcView, nullptr);
    IGraphic* band = ddcView->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(band, nullptr);
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    const auto tuned = [bits] { return bits->GetTuneFreq() / 1e6; };
    const auto stored = StoredDdcFreq;
    // The settings document keeps the frequency to the hertz (six decimals of MHz); the label shows ten
    // hertz. The band pane is centred on the tune it was last set up for.
    constexpr double kHertz = 1e-6;
    const auto agree = [&]
    {
        return std::abs(stored() - tuned()) < kHertz &&
               std::abs((band->GetXMin() + band->GetXMax()) / 2.0 - tuned()) < kHertz;
    };
    const auto expectAgree = [&]
    {
        EXPECT_NEAR(stored(), tuned(), kHertz);
        EXPECT_NEAR((band->GetXMin() + band->GetXMax()) / 2.0, tuned(), kHertz);
        // A plain retune there moves nothing: the pane already shows that tune.
        const double from = band->GetXMin();
        const double to = band->GetXMax();
        window->OnChangeDdcFreq(tuned());
        EXPECT_DOUBLE_EQ(band->GetXMin(), from);
        EXPECT_DOUBLE_EQ(band->GetXMax(), to);
    };
    const auto searchFirstStep = [&]
    {
        pulse->Form().m_pStartButton->click();
        ASSERT_TRUE(detector->IsRunning());
        ASSERT_EQ(detector->GetCurrentFreq(), 500.0);
        // Only the data tick feeds the detector, which tunes the receiver at its first block.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(tuned() - 500.0) < kHertz; }, 5000))
            << "the search did not tune";
    };

    window->OnPulseButton();
    ASSERT_TRUE(pulse->isVisible());
    searchFirstStep();
    EXPECT_TRUE(QTest::qWaitFor(agree, 2000));
    {
        SCOPED_TRACE("the search's first step");
        expectAgree();
    }
    // The search steps on through its range as blocks arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tuned() > 500.5; }, 5000)) << "the search did not step on";
    EXPECT_TRUE(QTest::qWaitFor(agree, 2000));
    pulse->Form().m_pStopButton->click();
    {
        SCOPED_TRACE("a later step");
        expectAgree();
    }

    // A click on the range pane tunes the band receiver: the view hands the frequency under the pointer
    // to the main window.
    emit view->changeDdcFreq(100.05854);
    ASSERT_NEAR(tuned(), 100.05854, kHertz);
    {
        SCOPED_TRACE("the click");
        expectAgree();
    }

    // The second search starts where the first did: its tune is followed as well.
    searchFirstStep();
    EXPECT_TRUE(QTest::qWaitFor(agree, 2000));
    pulse->Form().m_pStopButton->click();
    window->OnPulseButton();
    ASSERT_FALSE(pulse->isVisible());
    {
        SCOPED_TRACE("the second search, after the window closed");
        EXPECT_NEAR(tuned(), 500.0, kHertz);
        expectAgree();
    }

    // Opened again the window tunes to where the receiver is; a search that the closing ends leaves
    // the panes where it left the receiver.
    emit view->changeDdcFreq(100.05854);
    window->OnPulseButton();
    ASSERT_TRUE(pulse->isVisible());
    searchFirstStep();
    window->OnPulseButton();
    ASSERT_FALSE(detector->IsRunning());
    {
        SCOPED_TRACE("a search ended by closing its window");
        EXPECT_NEAR(tuned(), 500.0, kHertz);
        expectAgree();
    }

    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}

// While pulses are searched the range pane shows the oscillogram, whose axis is time: a tune the panes
// follow (a step of the search, Step+, a click that tunes the band) leaves the part of the block the
// operator zoomed to where it is.
TEST(PulseDemoTest, AFollowedTuneLeavesTheOscillogramsTimeWindowAlone)
{
    auto window = StartDemoWindow();
    CRangeView* view = WaitForRangeSpectrum(*window);
    ASSERT_NE(view, nullptr);
    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const auto stored = StoredDdcFreq;

    window->OnPulseButton();
    ASSERT_TRUE(pulse->isVisible());
    IGraphic* osc = view->GetGraphicAt(0);
    ASSERT_NE(osc, nullptr);
    ASSERT_EQ(osc, view->GetGraphic(QStringLiteral("Osc")));
    // The search's stop resets the time axis to the block of the new clock divider: the zoom is made
    // anew before each tune.
    double from = 0.0;
    double to = 0.0;
    const auto zoom = [&]
    {
        const double span = osc->GetXMax() - osc->GetXMin();
        osc->SetXWindow(osc->GetXMin() + span * 0.1, osc->GetXMin() + span * 0.3);
        from = osc->GetXFrom();
        to = osc->GetXTo();
        ASSERT_GT(from, osc->GetXMin());
        ASSERT_LT(to, osc->GetXMax());
    };
    const auto expectKept = [&]
    {
        EXPECT_DOUBLE_EQ(osc->GetXFrom(), from);
        EXPECT_DOUBLE_EQ(osc->GetXTo(), to);
    };

    // Tuned below the search's range, so that only a followed step brings the stored frequency there.
    emit view->changeDdcFreq(100.05854);
    ASSERT_LT(stored(), 500.0);
    pulse->Form().m_pStartButton->click();
    zoom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored() > 500.5; }, 5000))
        << "no step of the search was followed";
    {
        SCOPED_TRACE("the search's steps");
        expectKept();
    }
    pulse->Form().m_pStopButton->click();

    zoom();
    pulse->Form().m_pNextButton->click();
    ASSERT_NEAR(stored(), bits->GetTuneFreq() / 1e6, 1e-6);
    {
        SCOPED_TRACE("Step+");
        expectKept();
    }
    emit view->changeDdcFreq(200.05854);
    ASSERT_NEAR(stored(), 200.05854, 1e-6);
    {
        SCOPED_TRACE("a tune of the band");
        expectKept();
    }

    window->OnPulseButton();
    ASSERT_FALSE(pulse->isVisible());
    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}
}  // namespace
