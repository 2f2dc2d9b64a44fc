// The pulse detector's window opened at start (/w=Pulse) in demo mode, through the main window with the
// settings of a first start. While it is open the synthesizer stands on the search's frequency and every
// block is a capture there: the oscillogram shows it, and no range reader takes it as a sweep. The
// "Monitoring" button is locked with the other commands that would change the sweep, and a Monitoring
// window restored open neither switches the range pane back to the spectrum nor logs the captures; once
// the pulse window is closed the sweep runs again and monitoring watches it.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "iadf4350.h"
#include "icontrolbits.h"
#include "igsmanalysis.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "parameters.h"
#include "programstart.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_gsmanalysiswindow.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// Blocks watched while the pulse window is open.
constexpr int kCaptureBlocks = 20;
// The oscillogram's pane mode.
constexpr int kOscMode = 3;

class PulseCaptureTest : public testing::Test
{
protected:
    void TearDown() override { Stop(); }

    void Stop()
    {
        if (monitoringWindow != nullptr && monitoring->IsRunning())
            monitoringWindow->Form().m_pStopButton->click();
        monitoringWindow = nullptr;
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // The program started with "/w=Pulse" on a first start's settings, the Monitoring window left open
    // by the last exit or not, then File > "Demo Mode".
    void Start(bool monitoringLeftOpen, const QString& shownAtStart = QStringLiteral("Pulse"))
    {
        g_DeviceThread.SetDemoMode(false);
        LoadProgramStartState();
        g_Parameters.Load();
        g_Parameters.SetInt(QStringLiteral("Monitoring2Window"), QStringLiteral("Visible"),
                            monitoringLeftOpen ? 1 : 0);
        ASSERT_TRUE(g_Parameters.Save());
        window = std::make_unique<Veltrano>(0, shownAtStart);
        window->show();
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to DEMO mode?"));
            window->findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction"))->trigger();
        }
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        pulse = window->findChild<CPulseWindow*>();
        range = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
        monitoringWindow = window->findChild<CMonitoring2Window*>();
        monitoring = g_DeviceThread.m_pMonitoring;
        ASSERT_TRUE(pulse && range && monitoringWindow && monitoring);
        spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        ASSERT_NE(spec, nullptr);
        ASSERT_EQ(monitoringWindow->isVisible(), monitoringLeftOpen);
        if (shownAtStart.isEmpty())
            return;
        ASSERT_TRUE(QTest::qWaitFor([this] { return pulse->isVisible(); }, 3000))
            << "no pulse window at start";
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the pulse window did not take the input";
        ASSERT_EQ(range->GetPaneMode(), kOscMode);
        // The event log's box is not what this test is about: its autorefresh stays off.
        monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
        ASSERT_TRUE(WaitForBlocks(3)) << "no capture came";
    }

    static bool WaitForBlocks(int count)
    {
        const int32_t target = g_Cycle1Count.load() + count + 1;
        return QTest::qWaitFor([target] { return g_Cycle1Count.load() >= target; }, 30000);
    }

    // The events monitoring holds: those of an earlier start stay in the library's object.
    std::set<uint32_t> EventIds()
    {
        std::vector<MONITORING_EVENT> events;
        monitoring->GetEvents(events);
        std::set<uint32_t> ids;
        for (const MONITORING_EVENT& event : events)
            ids.insert(event.id);
        return ids;
    }

    std::unique_ptr<Veltrano> window;
    CPulseWindow* pulse = nullptr;
    CRangeView* range = nullptr;
    ISimpleGraphic* spec = nullptr;
    CMonitoring2Window* monitoringWindow = nullptr;
    IMonitoring* monitoring = nullptr;
};

// The operator clicks "Monitoring" (the button shown), or the Monitoring window was restored open and the
// main window's connection tick hands it the range; either way the operator then presses the window's
// Start where the window is there to press it. While the pulse window is open the pane keeps the
// oscillogram, the spectrum takes no capture (no sweep has been made in this start) and monitoring logs
// nothing. Closed, the sweep runs again: the spectrum shows it and monitoring, started as the operator
// starts it, logs the demo's carriers.
TEST_F(PulseCaptureTest, WhileThePulseWindowIsOpenMonitoringAndTheSpectrumTakeNoCapture)
{
    const struct
    {
        const char* what;
        bool monitoringLeftOpen;
    } cases[] = {{"Monitoring clicked", false}, {"the Monitoring window restored open", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start(c.monitoringLeftOpen);
        if (HasFatalFailure())
            return;
        auto* button = window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        const std::set<uint32_t> idsBefore = EventIds();
        const std::vector<double> thresholdBefore = *g_DeviceThread.GetAnalysisSpectrum();
        if (c.monitoringLeftOpen)
            window->OnConnectionTimer();
        else
            button->click();
        EXPECT_FALSE(button->isEnabled()) << "the Monitoring button is not locked";
        if (monitoringWindow->isVisible())
            monitoringWindow->Form().m_pStartButton->click();

        const int32_t target = g_Cycle1Count.load() + kCaptureBlocks;
        int leftOsc = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                if (range->GetPaneMode() != kOscMode)
                    ++leftOsc;
                return g_Cycle1Count.load() >= target;
            },
            60000));
        window->OnConnectionTimer();
        EXPECT_EQ(leftOsc, 0) << "the range pane left the oscillogram";
        EXPECT_EQ(range->GetPaneMode(), kOscMode);
        EXPECT_TRUE(spec->GetData(1)->empty()) << "the spectrum took a capture as a sweep";
        EXPECT_EQ(EventIds(), idsBefore) << "monitoring logged the captures";
        EXPECT_EQ(*g_DeviceThread.GetAnalysisSpectrum(), thresholdBefore) << "the analysis took the captures";

        // Closed: the sweep, the spectrum and the Monitoring button come back.
        window->OnPulseButton();
        ASSERT_FALSE(pulse->isVisible());
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the sweep did not run again";
        EXPECT_TRUE(button->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !spec->GetData(1)->empty(); }, 30000))
            << "no sweep reached the spectrum after the pulse window closed";
        if (!monitoring->IsRunning())
        {
            if (!monitoringWindow->isVisible())
                button->click();
            ASSERT_TRUE(monitoringWindow->isVisible());
            monitoringWindow->Form().m_pStartButton->click();
        }
        ASSERT_TRUE(monitoring->IsRunning());
        EXPECT_TRUE(QTest::qWaitFor([&] { return EventIds() != idsBefore; }, 60000))
            << "monitoring logged no carrier of the sweep";
        Stop();
    }
}
// While the pulse window holds the input the range pane shows the search's oscillogram: its "Export as
// Text..." and "Save Data..." write what it shows at once, as they do for any oscillogram. No sweep is to
// come while the window is open, so neither waits for one.
TEST_F(PulseCaptureTest, TheOscillogramsExportsRunWhileThePulseWindowIsOpen)
{
    Start(false);
    if (HasFatalFailure())
        return;
    IGraphic* osc = range->GetGraphic(QStringLiteral("Osc"));
    ASSERT_NE(osc, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([osc] { return !dynamic_cast<ISimpleGraphic*>(osc)->GetData(0)->empty(); }, 30000))
        << "no capture on the oscillogram";
    range->grab();
    CTempDir dir;
    const struct
    {
        const char* entry;
        const char* file;
        const char* begins;
    } cases[] = {{"Export as Text...", "osc.txt", "Sample\tLevel I, mV"},
                 {"Save Data...", "osc.rod", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        const QString path = QString::fromStdString(dir.File(c.file));
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(path);
            Click(range, osc->GetPlotRect().center(), Qt::RightButton);
            std::unique_ptr<QMenu> menu(range->CreateContextMenu());
            ASSERT_NE(menu, nullptr);
            QAction* action = FindAction(menu.get(), QLatin1String(c.entry));
            ASSERT_NE(action, nullptr);
            action->trigger();
            EXPECT_EQ(prompt.Pending(), 0u) << "no file asked for at once";
            ASSERT_TRUE(WaitForBlocks(3));
            EXPECT_EQ(prompt.Pending(), 0u) << "no file asked for while the window is open";
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing written";
        const QByteArray written = file.readAll();
        EXPECT_GT(written.size(), 1000) << "the oscillogram's samples are missing";
        if (c.begins != nullptr)
        {
            EXPECT_TRUE(written.startsWith(c.begins)) << written.left(40).toStdString();
        }
    }
    EXPECT_EQ(range->GetPaneMode(), kOscMode);
}

// The band receiver's tune, MHz.
double TuneMHz()
{
    return g_DeviceThread.m_pControlBits->GetTuneFreq() / 1000000.0;
}

// The GSM window shown beside the open pulse window, as a restored dock state shows it: its Start and its
// band choice are locked with the other commands that would change the sweep or the tune, and so is its
// button's slot. A click on either changes nothing: no analysis runs, the synthesizer stays where the
// search holds it, the receiver stays on the search's tune, and no range trace comes.
TEST_F(PulseCaptureTest, TheGsmWindowsCommandsWaitWhileThePulseWindowHoldsTheInput)
{
    Start(false);
    if (HasFatalFailure())
        return;
    auto* gsm = window->findChild<CGsmAnalysisWindow*>();
    auto* gsmButton = window->findChild<QPushButton*>(QStringLiteral("m_pGsmButton"));
    ASSERT_TRUE(gsm && gsmButton);
    const double tuneMHz = TuneMHz();
    const SWEEP_MARK markBefore = g_DeviceThread.SweepMarkInForce();
    gsm->show();
    ASSERT_TRUE(gsm->isVisible());
    const Ui::CGsmAnalysisWindowClass& form = gsm->Form();
    EXPECT_FALSE(form.m_pStartStopButton->isEnabled()) << "Start is not locked";
    EXPECT_FALSE(form.m_pG900Radio->isEnabled()) << "the band choice is not locked";
    EXPECT_FALSE(form.m_pG1800Radio->isEnabled()) << "the band choice is not locked";
    EXPECT_FALSE(gsmButton->isEnabled()) << "the GSM button is not locked";
    EXPECT_EQ(TuneMHz(), tuneMHz) << "the GSM window retuned the search's receiver";

    const bool g1800 = form.m_pG1800Radio->isChecked();
    form.m_pStartStopButton->click();
    QTest::mouseClick(g1800 ? form.m_pG900Radio : form.m_pG1800Radio, Qt::LeftButton);
    // Its button's slot, as the hidden button would call it.
    window->OnGsmAnalysisButton();
    EXPECT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning()) << "Start ran the analysis";
    EXPECT_EQ(form.m_pG1800Radio->isChecked(), g1800) << "the band choice changed";
    EXPECT_EQ(TuneMHz(), tuneMHz) << "the band choice retuned the search's receiver";
    EXPECT_TRUE(gsm->isVisible()) << "the slot hid the window";
    EXPECT_EQ(range->GetPaneMode(), kOscMode) << "the slot turned the range pane from the oscillogram";
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsOnlyDdc()) << "the slot switched \"Only DDC\" off";

    ASSERT_TRUE(WaitForBlocks(kCaptureBlocks));
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the sweep ran under the pulse window";
    EXPECT_EQ(g_DeviceThread.SweepMarkInForce(), markBefore)
        << "the sweep was changed under the pulse window";
    EXPECT_TRUE(spec->GetData(1)->empty()) << "a range trace came";

    // Closed, the GSM window's commands come back with the others, and it measures its band.
    window->OnPulseButton();
    ASSERT_FALSE(pulse->isVisible());
    EXPECT_TRUE(form.m_pStartStopButton->isEnabled());
    EXPECT_TRUE(form.m_pG900Radio->isEnabled() && form.m_pG1800Radio->isEnabled());
    EXPECT_TRUE(gsmButton->isEnabled());
    EXPECT_EQ(TuneMHz(), g1800 ? CGsmAnalysisWindow::kGsm1800FreqMHz : CGsmAnalysisWindow::kGsm900FreqMHz);
}

// A GSM run going when the pulse window opens ends as hiding the GSM window ends it, before the search takes
// the input: the synthesizer stays off while the pulse window is open, no range trace comes, and the sweep
// and its traces come back when it closes.
TEST_F(PulseCaptureTest, AGsmRunGoingWhenThePulseWindowOpensStopsAndTheSweepWaitsForItsClose)
{
    Start(false, QString());
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !spec->GetData(1)->empty(); }, 30000)) << "no sweep";
    auto* gsm = window->findChild<CGsmAnalysisWindow*>();
    ASSERT_NE(gsm, nullptr);
    gsm->show();
    gsm->Form().m_pStartStopButton->click();
    ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
    ASSERT_TRUE(WaitForBlocks(3));

    window->findChild<QPushButton*>(QStringLiteral("m_pPulseButton"))->click();
    ASSERT_TRUE(pulse->isVisible());
    EXPECT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning()) << "the GSM run went on under the pulse window";
    EXPECT_EQ(gsm->Form().m_pStartStopButton->text(), QStringLiteral("Start"));
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the sweep ran under the pulse window";
    const SWEEP_MARK held = g_DeviceThread.SweepMarkInForce();
    const SWEEP_MARK traceMark = range->GetTraceMark();
    ASSERT_TRUE(WaitForBlocks(kCaptureBlocks));
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled()) << "the sweep ran under the pulse window";
    EXPECT_EQ(g_DeviceThread.SweepMarkInForce(), held) << "the sweep was changed under the pulse window";
    EXPECT_EQ(range->GetTraceMark(), traceMark) << "a range trace came under the pulse window";

    window->OnPulseButton();
    ASSERT_FALSE(pulse->isVisible());
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsEnabled()) << "the pulse window's close did not give the sweep back";
    EXPECT_TRUE(QTest::qWaitFor(
        [this]
        { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce() && !spec->GetData(1)->empty(); },
        30000))
        << "no range trace after the pulse window closed";
}
}  // namespace
