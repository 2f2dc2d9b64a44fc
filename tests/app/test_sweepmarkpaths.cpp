// The sweep plan's mark on the paths around the commands that change it, in demo mode through the main
// window: what acts on the range spectrum (Analyze, the exports) acts on a trace of the sweep in force,
// also when the pane shows one it kept from before the command.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "isimplegraphic.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_analysiswindow.h"
#include "veltrano.h"

namespace
{
std::pair<double, double> Sweep()
{
    double from = 0.0;
    double to = 0.0;
    g_DeviceThread.m_pAdf->GetScanRange(&from, &to);
    return {from, to};
}

class SweepMarkPathsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        analysis = window->findChild<CAnalysisWindow*>();
        spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        ASSERT_TRUE(analysis && spec);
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

    QAbstractButton* Button(const char* name)
    {
        return window->findChild<QAbstractButton*>(QLatin1String(name));
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CAnalysisWindow* analysis = nullptr;
    ISimpleGraphic* spec = nullptr;
};

// The range pane paused over 1000-1250 MHz keeps that sweep's trace while a tune outside the sweep moves
// it to 5775-6025 MHz: Analyze pressed then reads no frequencies of the new sweep into the kept trace.
// It runs once the pane, running again, shows the new sweep's trace, and its results lie in that sweep.
TEST_F(SweepMarkPathsTest, AnalyzeOnAPausedTraceOfTheSweepBeforeATuneWaitsForTheNewSweep)
{
    range->SetXWindow(1000.0, 1250.0);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(3));
    window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
    ASSERT_TRUE(analysis->isVisible());
    ASSERT_TRUE(WaitForSweeps(2));

    QAbstractButton* pause = Button("m_pRangePauseButton");
    ASSERT_NE(pause, nullptr);
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    const std::vector<double> kept = *spec->GetData(1);
    window->OnChangeDdcFreq(5900.0);
    const std::pair<double, double> sweep = Sweep();
    ASSERT_EQ(sweep, std::make_pair(5775.0, 6025.0)) << "the tune moved the sweep";
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_EQ(*spec->GetData(1), kept) << "the paused pane took a trace";

    // The kept trace holds its own span, where the exports act on it; the analysis, whose threshold and
    // frequencies are the new sweep's, waits for a trace of that sweep.
    EXPECT_TRUE(range->IsTraceInForce());
    EXPECT_FALSE(range->IsTraceOfSweepInForce())
        << "the kept trace of 1000-1250 MHz counts as the new sweep's";
    int finished = 0;
    bool finishedOnKeptTrace = false;
    std::vector<ANALYSIS_RESULT_ITEM> results;
    const QMetaObject::Connection watch =
        QObject::connect(analysis, &CAnalysisWindow::analysisFinished, range,
                         [&](const std::vector<ANALYSIS_RESULT_ITEM>& found)
                         {
                             ++finished;
                             finishedOnKeptTrace = finishedOnKeptTrace || *spec->GetData(1) == kept;
                             results = found;
                         });
    analysis->Form().m_pAnalyzeButton->click();
    ASSERT_TRUE(WaitForSweeps(2));
    EXPECT_EQ(finished, 0) << "Analyze read the kept trace under the new sweep's frequencies";

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    // It waits for a whole average of the sweep in force.
    const bool analysed = QTest::qWaitFor([&finished] { return finished > 0; }, 30000);
    QObject::disconnect(watch);
    ASSERT_TRUE(analysed) << "Analyze never ran";
    EXPECT_FALSE(finishedOnKeptTrace);
    EXPECT_TRUE(range->IsTraceOfSweepInForce());
    ASSERT_FALSE(results.empty());
    for (const ANALYSIS_RESULT_ITEM& result : results)
    {
        EXPECT_GE(result.peakFreq, sweep.first);
        EXPECT_LE(result.peakFreq, sweep.second);
    }
}

// "Export as Text..." chosen right after a tune outside the sweep waits for the new sweep's trace; demo
// mode left before it came ends the wait with the session. Demo mode entered again later asks for no
// file the operator chose nothing for there.
TEST_F(SweepMarkPathsTest, AnExportWaitingWhenDemoModeIsLeftAsksForNoFileWhenItIsEnteredAgain)
{
    range->SetXWindow(1000.0, 1250.0);
    window->OnChangeDdcFreq(1100.0);
    ASSERT_TRUE(WaitForSweeps(3));
    CTempDir dir;
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to online mode?"));
    prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you want to switch to DEMO mode?"));
    QAction* demo = window->findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction"));
    ASSERT_NE(demo, nullptr);

    window->OnChangeDdcFreq(5900.0);
    ASSERT_GT(Sweep().first, 1250.0) << "the tune moved the sweep";
    std::unique_ptr<QMenu> menu(range->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    QAction* exportText = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == QLatin1String("Export as Text..."))
            exportText = item;
    ASSERT_NE(exportText, nullptr);
    exportText->trigger();
    ASSERT_FALSE(range->IsTraceInForce()) << "the export did not wait";

    demo->trigger();
    ASSERT_FALSE(g_DeviceThread.IsDemoMode());
    demo->trigger();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_TRUE(QTest::qWaitFor([this] { return range->IsTraceInForce(); }, 10000));
    EXPECT_EQ(prompt.Pending(), 0u);
    int filesAsked = 0;
    for (const CScriptedPrompt::Record& asked : prompt.Asked())
        if (asked.kind == CScriptedPrompt::Kind::SaveFile)
            ++filesAsked;
    EXPECT_EQ(filesAsked, 0) << "the export chosen in the session before asked for its file";
}
}  // namespace
