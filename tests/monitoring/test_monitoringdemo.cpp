// Monitoring end to end in demo mode, in-process with the real library and the main window: the
// "Monitoring" button over a range around the demo tone, Start, and the event log listing the tone's
// event; the first event is announced once; Stop gives the range calculator back as the operator had
// it; an event filed in the archive reaches the archive file.

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "icalcfft.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "imonitoring.h"
#include "imultiadf4350.h"
#include "knownfreqrangeswindow.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "templaterange.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewbase.h"

namespace
{
constexpr double kFromMHz = 250.0;
constexpr double kToMHz = 350.0;

TEST(MonitoringDemoTest, StartOverTheDemoToneListsItsEventAndStopGivesTheCalculatorBack)
{
    // Thresholds the tone stands far above.
    g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
    g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 50);
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    ASSERT_NE(view, nullptr);

    // The range the operator looks at, shown and stored.
    const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"), kFromMHz);
    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), kToMHz);
    view->SetXWindow(kFromMHz, kToMHz);
    ASSERT_NE(view->GetGraphicAt(0), nullptr);
    ASSERT_DOUBLE_EQ(view->GetGraphicAt(0)->GetXFrom(), kFromMHz);

    // The operator's own averaging and window of the range calculator.
    ICalcFft* fft = g_DeviceThread.m_pRangeFft1;
    ASSERT_NE(fft, nullptr);
    fft->SetAveraging(2);
    fft->SetWindow(1);

    IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
    auto* monitoringWindow = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoringWindow, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    ASSERT_TRUE(monitoringWindow->isVisible());
    EXPECT_DOUBLE_EQ(monitoringWindow->GetStartFreq(), kFromMHz);
    EXPECT_DOUBLE_EQ(monitoringWindow->GetEndFreq(), kToMHz);

    CScriptedPrompt prompt;
    // Demo mode has no front-end unit: the first event is announced without a sector.
    prompt.RunDialog(
        [](QDialog& dialog)
        {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            EXPECT_NE(box, nullptr);
            if (box)
            {
                EXPECT_EQ(box->text(), QStringLiteral("You've got an event!!!"));
            }
            return int(QDialog::Accepted);
        });
    monitoringWindow->Form().m_pStartButton->click();
    ASSERT_TRUE(monitoring->IsRunning());

    auto eventInRange = [monitoring]
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        for (const MONITORING_EVENT& event : events)
            if (event.peakFreq >= kFromMHz && event.peakFreq <= kToMHz)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(eventInRange, 30000)) << "no event within 30 s of demo data";
    EXPECT_EQ(fft->GetWindow(), 6) << "monitoring runs with its own window";
    // The poll runs meanwhile without restarting: the range and settings stay as Start took them.
    monitoringWindow->OnTimer();
    EXPECT_TRUE(monitoring->IsRunning());

    // A new range while running: an enabled task over it runs on, and no event is lost.
    std::vector<MONITORING_EVENT> before;
    monitoring->GetEvents(before);
    monitoringWindow->StartForRange(kFromMHz + 5.0, kToMHz - 5.0);
    EXPECT_TRUE(monitoring->IsRunning());
    ASSERT_EQ(monitoring->GetTasksCount(), 1);
    EXPECT_TRUE(monitoring->GetTaskByOrder(0).Enabled);
    EXPECT_EQ(monitoring->GetTaskByOrder(0).Ranges[0].StartFreq, kFromMHz + 5.0);
    std::vector<MONITORING_EVENT> after;
    monitoring->GetEvents(after);
    for (const MONITORING_EVENT& event : before)
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&event](const MONITORING_EVENT& kept) { return kept.id == event.id; }))
            << "event " << event.id << " was dropped";
    // The poll takes no range of its own (the stored one is the input's, not always the one swept):
    // the range handed in stays until the next is handed in.
    monitoringWindow->OnTimer();
    EXPECT_EQ(monitoring->GetTaskByOrder(0).Ranges[0].StartFreq, kFromMHz + 5.0);
    EXPECT_TRUE(monitoring->IsRunning());

    monitoringWindow->Form().m_pViewLogButton->click();
    CMonitoringLogWindow* log = monitoringWindow->LogWindow();
    ASSERT_TRUE(log->isVisible());
    QTreeWidget* tree = log->Form().m_pLogTree;
    QTreeWidgetItem* toneRow = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        const double freq = tree->topLevelItem(i)->data(2, Qt::UserRole).toDouble();
        if (freq >= kFromMHz && freq <= kToMHz)
            toneRow = tree->topLevelItem(i);
    }
    ASSERT_NE(toneRow, nullptr);
    EXPECT_EQ(prompt.Asked().size(), 1u) << "the new-event box is asked once";

    monitoringWindow->Form().m_pStopButton->click();
    EXPECT_FALSE(monitoring->IsRunning());
    EXPECT_EQ(fft->GetAveraging(), 2);
    EXPECT_EQ(fft->GetWindow(), 1);
    EXPECT_EQ(monitoringWindow->Form().m_pStatusLabel->text(), QStringLiteral("Monitoring stopped"));

    // The event filed in the archive reaches the archive file.
    const QString archivePath =
        QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/archive.xml");
    QFile::remove(archivePath);
    tree->clearSelection();
    tree->setCurrentItem(toneRow);
    toneRow->setSelected(true);
    std::unique_ptr<QMenu> menu(log->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    prompt.RunDialog(
        [](QDialog& dialog)
        {
            static_cast<CNewSignalEntryDialog&>(dialog).accept();
            return dialog.result();
        },
        QStringLiteral("Add Signal to Archive"));
    menu->actions()[0]->trigger();
    QFile archive(archivePath);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    EXPECT_TRUE(archive.readAll().contains("Source=\"2\"")) << "the monitoring entry is in the file";

    menu.reset();
    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}

// The first event of a run tunes the receiver to it: the band and demodulator panes follow as they do
// a retune from the operator (axis and readout at the new frequency), and the close stores it.
TEST(MonitoringDemoTest, TheRetuneOfTheFirstEventReachesTheBandPaneAndIsStoredAtTheClose)
{
    g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
    g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 50);
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
    const QString storedKey = prefix + QStringLiteral("DdcFreq");
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    auto* ddcView = window->findChild<CViewBase*>(QStringLiteral("m_pDdcGraphView"));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(ddcView, nullptr);
    IGraphic* ddcSpec = ddcView->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(ddcSpec, nullptr);
    // Tuned well away from the range monitoring watches.
    window->OnChangeDdcFreq(1000.0);
    const double oldTune = bits->GetTuneFreq() / 1e6;
    ASSERT_GT(ddcSpec->GetXMin(), kToMHz);

    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"), kFromMHz);
    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), kToMHz);
    view->SetXWindow(kFromMHz, kToMHz);
    auto* monitoringWindow = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoringWindow, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    // The event log's box is not what this test is about: its autorefresh stays off.
    monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    monitoringWindow->Form().m_pStartButton->click();
    IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(monitoring->IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([bits, oldTune] { return bits->GetTuneFreq() / 1e6 != oldTune; }, 30000))
        << "no event retuned the receiver within 30 s of demo data";
    const double tune = bits->GetTuneFreq() / 1e6;
    EXPECT_GE(tune, kFromMHz);
    EXPECT_LE(tune, kToMHz);
    // The data tick that retuned, on this thread, has handed the retune on to the panes.
    EXPECT_LE(ddcSpec->GetXMin(), tune);
    EXPECT_GE(ddcSpec->GetXMax(), tune);
    EXPECT_NEAR(g_Parameters.GetDouble(QStringLiteral("Device"), storedKey, 0.0), tune, 1e-6);

    monitoringWindow->Form().m_pStopButton->click();
    EXPECT_FALSE(monitoring->IsRunning());
    EXPECT_LE(ddcSpec->GetXMin(), tune) << "after Stop too";
    EXPECT_GE(ddcSpec->GetXMax(), tune);
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_NEAR(g_Parameters.GetDouble(QStringLiteral("Device"), storedKey, 0.0), tune, 1e-6)
        << "stored at the close";
    g_DeviceThread.Stop();
}

// Monitoring runs over the whole band and the regional ranges window's "Select mobile" has several
// synthesizers sweep the mobile ranges, one range's row per block. The range calculator monitoring
// reads gets no row meanwhile: no event is made from it under the ranges' frequencies, and the events
// already made stay as they were.
TEST(MonitoringDemoTest, ASweepOfSeveralSynthesizersMakesNoEventsFromTheIdleRangeCalculator)
{
    g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
    g_Parameters.SetInt(QStringLiteral("Analysis"), QStringLiteral("AverValue"), 50);
    g_DeviceThread.SetDemoMode(false);
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    CRangeView* view = WaitForRangeSpectrum(*window);
    ASSERT_NE(view, nullptr);
    // The mobile ranges (450 MHz up to 2.6 GHz) lie inside the watched band.
    constexpr double kBandFromMHz = 40.0;
    constexpr double kBandToMHz = 6030.0;
    const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                           kBandFromMHz);
    g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), kBandToMHz);
    view->SetXWindow(kBandFromMHz, kBandToMHz);
    ASSERT_TRUE(WaitForSweeps(3));

    auto* monitoringWindow = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoringWindow, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    // The event log's box is not what this test is about: its autorefresh stays off.
    monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    monitoringWindow->Form().m_pStartButton->click();
    IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(monitoring->IsRunning());
    auto events = [monitoring]
    {
        std::vector<MONITORING_EVENT> all;
        monitoring->GetEvents(all);
        return all;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events().empty(); }, 30000)) << "no event within 30 s";
    ASSERT_TRUE(WaitForSweeps(2));

    auto* regional = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(regional, nullptr);
    window->OnRangesButton();
    ASSERT_TRUE(regional->isVisible());
    regional->Form().m_pMobileButton->click();
    ASSERT_TRUE(g_DeviceThread.m_pMultiAdf->IsEnabled());
    const std::vector<MONITORING_EVENT> before = events();
    ASSERT_TRUE(WaitForSweeps(6));
    const std::vector<MONITORING_EVENT> after = events();
    EXPECT_EQ(after.size(), before.size()) << "events made while several synthesizers swept";
    for (size_t k = 0; k < std::min(before.size(), after.size()); ++k)
    {
        EXPECT_EQ(after[k].id, before[k].id);
        EXPECT_DOUBLE_EQ(after[k].peakFreq, before[k].peakFreq);
    }
    EXPECT_TRUE(monitoring->IsRunning());

    window->OnRangesButton();
    EXPECT_FALSE(g_DeviceThread.m_pMultiAdf->IsEnabled());
    monitoringWindow->Form().m_pStopButton->click();
    EXPECT_FALSE(monitoring->IsRunning());
    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}
// With the first start's thresholds monitoring over the whole band logs the weak demo carriers. The
// operator covers one of them with a template and starts monitoring again: the carrier's event has
// ended and none opens over the template, while the carrier beside it is logged anew.
TEST(MonitoringDemoTest, AfterATemplateCoversALoggedCarrierItsEventEndsAndNoneOpensThere)
{
    constexpr double kCoveredFromMHz = 1040.0;
    constexpr double kCoveredToMHz = 1055.0;
    constexpr double kBesideFromMHz = 1100.0;
    constexpr double kBesideToMHz = 1115.0;
    g_DeviceThread.SetDemoMode(false);
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    ASSERT_NE(WaitForRangeSpectrum(*window), nullptr);
    ASSERT_TRUE(WaitForSweeps(3));

    auto* monitoringWindow = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoringWindow, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    // The event log's box is not what this test is about: its autorefresh stays off.
    monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    monitoringWindow->Form().m_pStartButton->click();
    IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(monitoring->IsRunning());
    auto inProgress = [monitoring](double fromMHz, double toMHz)
    {
        MONITORING_EVENT_CHANGES changes;
        monitoring->GetEventsSince(0, changes);
        std::vector<MONITORING_EVENT> within;
        for (const MONITORING_EVENT& event : changes.inProgress)
            if (event.endFreq >= fromMHz && event.startFreq <= toMHz)
                within.push_back(event);
        return within;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inProgress(kCoveredFromMHz, kCoveredToMHz).empty(); }, 30000))
        << "the weak carrier was not logged within 30 s";
    const uint32_t logged = inProgress(kCoveredFromMHz, kCoveredToMHz).front().id;

    AddTemplateRange(*window, kCoveredFromMHz, kCoveredToMHz);
    monitoringWindow->Form().m_pStopButton->click();
    monitoringWindow->Form().m_pStartButton->click();
    ASSERT_TRUE(monitoring->IsRunning());
    // The carrier beside it is logged again: the task has analysed sweeps under the template.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inProgress(kBesideFromMHz, kBesideToMHz).empty(); }, 30000));
    ASSERT_TRUE(WaitForSweeps(3));
    for (const MONITORING_EVENT& event : inProgress(kCoveredFromMHz - 1.0, kCoveredToMHz + 1.0))
        ADD_FAILURE() << "event " << event.id << " in progress at " << event.peakFreq << " MHz";
    MONITORING_EVENT_CHANGES changes;
    monitoring->GetEventsSince(0, changes);
    EXPECT_TRUE(std::any_of(changes.finished.begin(), changes.finished.end(),
                            [logged](const MONITORING_FINISHED_EVENT& finished)
                            { return finished.event.id == logged; }))
        << "the carrier's event has ended";

    monitoringWindow->Form().m_pStopButton->click();
    EXPECT_TRUE(window->close());
    window.reset();
    g_DeviceThread.Stop();
}
}  // namespace
