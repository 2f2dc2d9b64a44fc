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
#include "iadf4350.h"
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
    void Start(bool monitoringLeftOpen)
    {
        g_DeviceThread.SetDemoMode(false);
        LoadProgramStartState();
        g_Parameters.Load();
        g_Parameters.SetInt(QStringLiteral("Monitoring2Window"), QStringLiteral("Visible"),
                            monitoringLeftOpen ? 1 : 0);
        ASSERT_TRUE(g_Parameters.Save());
        window = std::make_unique<Veltrano>(0, QStringLiteral("Pulse"));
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
        ASSERT_TRUE(QTest::qWaitFor([this] { return pulse->isVisible(); }, 3000))
            << "no pulse window at start";
        ASSERT_EQ(monitoringWindow->isVisible(), monitoringLeftOpen);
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
}  // namespace
