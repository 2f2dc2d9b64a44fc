// A new sweep's first trace has that sweep's levels, in demo mode through the main window with the
// settings of a first start (the range spectrum averaged "x8", the default thresholds): after a command
// that moves the sweep, the range pane, Analyze, the exports and monitoring see the new sweep at its own
// levels from its first trace on. What waits for the new sweep's trace runs after the data tick, so the
// sweep goes on while its file dialog is open.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysiswindow.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "imonitoring.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "parameters.h"
#include "rangedialogscript.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_analysiswindow.h"
#include "ui_knownfreqranges2window.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// How near the first trace of a sweep stands to the same sweep's steady trace, dB.
constexpr double kFirstTraceToleranceDb = 3.0;
// Sweeps after which the "x8" average of a sweep is steady.
constexpr int kSteadySweeps = 12;
// A signal stands this far above the middle of the trace it is shown in, dB.
constexpr double kShownSignalDb = 10.0;

double Highest(const std::vector<double>& levels)
{
    return levels.empty() ? std::nan("") : *std::max_element(levels.begin(), levels.end());
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "; ";
    return text;
}

class NewSweepLevelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = dynamic_cast<ISimpleGraphic*>(range->GetGraphic(QStringLiteral("Spec")));
        ASSERT_NE(spec, nullptr);
        ASSERT_EQ(g_Parameters.GetInt(QStringLiteral("RangeOptions"), QStringLiteral("SpecAverMode"), -1), 3)
            << "the first start's range averaging is \"x8\"";
    }

    void TearDown() override
    {
        if (IMonitoring* monitoring = g_DeviceThread.m_pMonitoring; monitoring && monitoring->IsRunning())
            window->findChild<CMonitoring2Window*>()->Form().m_pStopButton->click();
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // The operator's window, stored and shown, as the range dialog leaves it; then the sweep over it.
    void ShowWindow(double fromMHz, double toMHz)
    {
        const QString prefix = g_DeviceThread.GetChannelPrefix(-1);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("StartXValue"),
                               fromMHz);
        g_Parameters.SetDouble(QStringLiteral("RangeSpectrum"), prefix + QStringLiteral("EndXValue"), toMHz);
        range->SetXWindow(fromMHz, toMHz);
    }

    // The sweep over 1000-1250 MHz, steady, and then the tune to 5900 MHz that moves it to 5775-6025.
    void TuneOutsideTheSweep()
    {
        SweepAround1100MHz();
        TuneTo5900MHz();
    }
    void SweepAround1100MHz()
    {
        ShowWindow(1000.0, 1250.0);
        window->OnChangeDdcFreq(1100.0);
        ASSERT_TRUE(WaitForSweeps(3));
    }
    void TuneTo5900MHz()
    {
        window->OnChangeDdcFreq(5900.0);
        g_DeviceThread.m_pAdf->GetScanRange(&sweepFrom, &sweepTo);
        ASSERT_LE(sweepFrom, 5900.0);
        ASSERT_GE(sweepTo, 5900.0);
        ASSERT_GT(sweepFrom, 1250.0) << "the tune moved the sweep";
    }

    bool ShowsTraceInForce() { return range->GetTraceMark() == g_DeviceThread.SweepMarkInForce(); }

    // The first trace the pane shows of the sweep in force, once it shows one; empty when none came.
    std::vector<double> FirstTraceInForce()
    {
        std::vector<double> first;
        const bool came = QTest::qWaitFor(
            [&]
            {
                const std::vector<double>* levels = spec->GetData(1);
                if (ShowsTraceInForce() && levels != nullptr && !levels->empty())
                    first = *levels;
                return !first.empty();
            },
            30000);
        EXPECT_TRUE(came) << "no trace of the sweep in force came";
        return first;
    }

    // The highest level of the trace shown once the sweep in force has run long enough to be steady.
    double SteadyHighest()
    {
        EXPECT_TRUE(WaitForSweeps(kSteadySweeps));
        EXPECT_TRUE(ShowsTraceInForce());
        const std::vector<double>* levels = spec->GetData(1);
        return levels != nullptr ? Highest(*levels) : std::nan("");
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    ISimpleGraphic* spec = nullptr;
    double sweepFrom = 0.0;
    double sweepTo = 0.0;
};

// After each command that moves the sweep, the pane's first trace of the new sweep stands where the
// same sweep stands once its average is full.
TEST_F(NewSweepLevelsTest, TheFirstTraceOfANewSweepHasTheSweepsSteadyLevels)
{
    const struct
    {
        const char* what;
        std::function<void()> before;
        std::function<void()> command;
    } cases[] = {
        {"a tune from 1000-1250 MHz to 5900 MHz", [this] { SweepAround1100MHz(); },
         [this] { TuneTo5900MHz(); }},
        {"a wheel notch zooming into 40-1040 MHz",
         [this]
         {
             ShowWindow(40.0, 1040.0);
             ASSERT_TRUE(WaitForSweeps(3));
         },
         [this] { Wheel(range, range->GetGraphic(QStringLiteral("Spec"))->GetPlotRect().center(), 120); }},
        {"\"R\"", [] {},
         [this] { window->findChild<QPushButton*>(QStringLiteral("m_pRangeResetButton"))->click(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.before();
        const SWEEP_MARK before = g_DeviceThread.SweepMarkInForce();
        c.command();
        ASSERT_NE(g_DeviceThread.SweepMarkInForce(), before) << "the command kept the sweep";
        const std::vector<double> first = FirstTraceInForce();
        ASSERT_FALSE(first.empty()) << "no trace of the new sweep came";
        EXPECT_NEAR(Highest(first), SteadyHighest(), kFirstTraceToleranceDb);
    }
}

// Analyze pressed right after the tune lists the carriers of the new sweep, as it does pressed again once
// the sweep has run a while.
TEST_F(NewSweepLevelsTest, AnalyzeRightAfterATuneListsTheCarriersALaterPressLists)
{
    auto* analysis = window->findChild<CAnalysisWindow*>();
    ASSERT_NE(analysis, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
    ASSERT_TRUE(analysis->isVisible());
    TuneOutsideTheSweep();

    // The spans of the carriers a press lists, MHz.
    using Spans = std::vector<std::pair<double, double>>;
    const auto analyze = [&]
    {
        Spans found;
        bool done = false;
        const QMetaObject::Connection watch =
            QObject::connect(analysis, &CAnalysisWindow::analysisFinished, range,
                             [&](const std::vector<ANALYSIS_RESULT_ITEM>& results)
                             {
                                 done = true;
                                 for (const ANALYSIS_RESULT_ITEM& result : results)
                                     found.emplace_back(result.startFreq, result.endFreq);
                             });
        analysis->Form().m_pAnalyzeButton->click();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 30000)) << "Analyze never ran";
        QObject::disconnect(watch);
        return found;
    };
    const Spans atOnce = analyze();
    ASSERT_TRUE(WaitForSweeps(kSteadySweeps));
    const Spans later = analyze();
    ASSERT_FALSE(later.empty()) << "the demo's carriers around 5900 MHz were not found";
    // The same carriers: each span of one press overlaps a span of the other.
    const auto missing = [](const Spans& from, const Spans& in)
    {
        std::vector<std::string> absent;
        for (const auto& span : from)
            if (std::none_of(in.begin(), in.end(),
                             [&span](const auto& other)
                             { return other.first <= span.second && span.first <= other.second; }))
                absent.push_back(std::to_string(span.first) + "-" + std::to_string(span.second) + " MHz");
        return absent;
    };
    EXPECT_EQ(missing(later, atOnce), std::vector<std::string>()) << "found later only";
    EXPECT_EQ(missing(atOnce, later), std::vector<std::string>()) << "found at once only";
}

// A prompt that, asked for a file, notes what the range pane shows then and keeps the dialog open for
// a few sweeps before it answers: the sweeps go on meanwhile, and the file is what was asked for.
class CHeldFilePrompt : public CScriptedPrompt
{
public:
    explicit CHeldFilePrompt(ISimpleGraphic* spec) : m_spec(spec) {}

    std::vector<double> levelsWhenAsked;
    QByteArray paneWhenAsked;
    bool sweptWhileOpen = false;

protected:
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        if (const std::vector<double>* levels = m_spec->GetData(1))
            levelsWhenAsked = *levels;
        QBuffer buffer(&paneWhenAsked);
        buffer.open(QIODevice::WriteOnly);
        CViewBase::WritePaneFile(&buffer, QStringLiteral("rsd"), dynamic_cast<IGraphic*>(m_spec), 0);
        sweptWhileOpen = WaitForSweeps(3, 20000);
        return CScriptedPrompt::AskSaveFileName(parent, caption, folder, filter);
    }

private:
    ISimpleGraphic* m_spec;
};

// The range menu's exports asked for right after the tune: each waits for the new sweep's first trace,
// the sweep goes on while its file dialog is open, and the file holds that trace, at the new sweep's
// levels, not one that came while the dialog was open.
TEST_F(NewSweepLevelsTest, AnExportRightAfterATuneWritesTheNewSweepsFirstTraceWhileTheSweepGoesOn)
{
    IGraphic* pane = range->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(pane, nullptr);
    CTempDir dir;
    const struct
    {
        const char* action;
        const char* file;
    } exports[] = {{"Export as Text...", "first.txt"}, {"Save Data...", "first.rsd"}};
    for (const auto& e : exports)
    {
        SCOPED_TRACE(e.action);
        TuneOutsideTheSweep();
        // The menu acts on the pane it was opened over.
        Click(range, pane->GetPlotRect().center(), Qt::RightButton);
        std::unique_ptr<QMenu> menu(range->CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        QAction* action = FindAction(menu.get(), QLatin1String(e.action));
        ASSERT_NE(action, nullptr);
        const QString path = QString::fromStdString(dir.File(e.file));
        CHeldFilePrompt prompt(spec);
        prompt.AnswerSaveFile(path);
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&prompt] { return prompt.Pending() == 0; }, 30000)) << "no file asked";
        EXPECT_TRUE(prompt.sweptWhileOpen) << "the sweep stopped while the file dialog was open";
        ASSERT_FALSE(prompt.levelsWhenAsked.empty());

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        if (QString::fromLatin1(e.file).endsWith(QLatin1String(".txt")))
        {
            const QStringList lines =
                QString::fromUtf8(written).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            std::vector<double> levels;
            for (int i = 1; i < lines.size(); ++i)
                levels.push_back(lines[i].section(QLatin1Char('\t'), 1, 1).toDouble());
            ASSERT_EQ(levels.size(), prompt.levelsWhenAsked.size());
            for (size_t i = 0; i < levels.size(); ++i)
                ASSERT_NEAR(levels[i], prompt.levelsWhenAsked[i], 1e-6) << "point " << i;
        }
        else
        {
            EXPECT_TRUE(written == prompt.paneWhenAsked) << "the file holds a trace that came later";
        }
        EXPECT_NEAR(Highest(prompt.levelsWhenAsked), SteadyHighest(), kFirstTraceToleranceDb);
    }
}

// Monitoring started over the window shown: the window then zoomed and given back, by the wheel, the
// range dialog and "R", and a known range ticked and unticked. Every event of the new sweep lies where the
// pane, showing that sweep, shows a signal, and none has a level below the pane's noise floor.
TEST_F(NewSweepLevelsTest, MonitoringLogsNoLevelThatNeverWasAroundTheCommandsThatMoveTheSweep)
{
    auto* monitoringWindow = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoringWindow, nullptr);
    IMonitoring* monitoring = g_DeviceThread.m_pMonitoring;
    const auto events = [monitoring]
    {
        std::vector<MONITORING_EVENT> all;
        monitoring->GetEvents(all);
        return all;
    };
    // The excess over the middle of the trace shown at a frequency, dB; NaN where no point shows it.
    const auto shownExcessDb = [this](double freqMHz)
    {
        const std::vector<double>* trace = spec->GetData(1);
        if (trace == nullptr || trace->empty())
            return std::nan("");
        const int index = g_DeviceThread.FreqToIndex(freqMHz);
        if (index < 0 || static_cast<size_t>(index) >= trace->size() ||
            std::abs(g_DeviceThread.IndexToFreq(index) - freqMHz) > 1.0)
            return std::nan("");
        std::vector<double> sorted(*trace);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        // A carrier spreads over a few points: the strongest of them is what the pane shows there.
        double level = (*trace)[static_cast<size_t>(index)];
        for (int k = std::max(0, index - 3);
             k <= std::min<int>(static_cast<int>(trace->size()) - 1, index + 3); ++k)
            level = std::max(level, (*trace)[static_cast<size_t>(k)]);
        return level - sorted[sorted.size() / 2];
    };
    const auto wheel = [this](int delta)
    {
        return [this, delta]
        { Wheel(range, range->GetGraphic(QStringLiteral("Spec"))->GetPlotRect().center(), delta); };
    };
    const auto rangeDialog = [this](const char* from, const char* to)
    {
        return [this, from, to]
        {
            CScriptedPrompt prompt;
            prompt.RunDialog(TypeRange(QLatin1String(from), QLatin1String(to)));
            const QPoint axis = range->GetGraphic(QStringLiteral("Spec"))->GetXLabelRect(0).center();
            Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
            Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(prompt.Pending(), 0u);
        };
    };
    QTreeWidget* tree = nullptr;
    const auto tickKnownRange = [this, &tree](Qt::CheckState state)
    {
        return [this, &tree, state]
        {
            auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
            ASSERT_NE(ranges, nullptr);
            if (tree == nullptr)
            {
                window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
                tree = ranges->Form().m_pTreeWidget;
            }
            // The window fills its list anew at each tick: the row is looked up each time.
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
            {
                QTreeWidgetItem* row = tree->topLevelItem(i);
                if (row->text(2).toDouble() == 791.0 && row->text(3).toDouble() == 821.0)
                {
                    row->setCheckState(0, state);
                    ranges->OnTreeItemClicked(row, 0);
                    return;
                }
            }
            ADD_FAILURE() << "no 791-821 MHz range in the known ranges";
        };
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
    } phases[] = {
        {"a wheel notch in", wheel(120)},
        {"a wheel notch out", wheel(-120)},
        {"the range dialog to 200-450 MHz", rangeDialog("200", "450")},
        {"the range dialog back to 40-1040 MHz", rangeDialog("40", "1040")},
        {"\"R\"",
         [this] { window->findChild<QPushButton*>(QStringLiteral("m_pRangeResetButton"))->click(); }},
        {"a known range ticked", tickKnownRange(Qt::Checked)},
        {"the known range unticked", tickKnownRange(Qt::Unchecked)},
    };

    ShowWindow(40.0, 1040.0);
    ASSERT_TRUE(WaitForSweeps(3));
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    ASSERT_TRUE(monitoringWindow->isVisible());
    // The event log's box is not what this test is about: its autorefresh stays off.
    monitoringWindow->LogWindow()->Form().m_pRefreshCheck->setChecked(false);
    monitoringWindow->Form().m_pStartButton->click();
    ASSERT_TRUE(monitoring->IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events().empty(); }, 30000)) << "no event of the demo carriers";
    for (const auto& phase : phases)
    {
        SCOPED_TRACE(phase.what);
        std::set<uint32_t> before;
        for (const MONITORING_EVENT& event : events())
            before.insert(event.id);
        const SWEEP_MARK markBefore = g_DeviceThread.SweepMarkInForce();
        phase.command();
        ASSERT_NE(g_DeviceThread.SweepMarkInForce(), markBefore) << "the command kept the sweep";
        // The task follows the window (the monitoring window's poll sets it up again over it), and the
        // carriers open their events of the new layout once the new sweep's average is whole.
        const auto madeSince = [&]
        {
            const std::vector<MONITORING_EVENT> all = events();
            return std::any_of(all.begin(), all.end(),
                               [&before](const MONITORING_EVENT& event)
                               { return before.count(event.id) == 0; });
        };
        ASSERT_TRUE(QTest::qWaitFor(madeSince, 60000)) << "monitoring logged nothing of the new sweep";
        ASSERT_TRUE(WaitForSweeps(3));
        const std::vector<double>* trace = spec->GetData(1);
        ASSERT_TRUE(trace != nullptr && !trace->empty());
        std::vector<double> sorted(*trace);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double paneFloorDb = sorted[sorted.size() / 2];
        std::vector<std::string> wrong;
        for (const MONITORING_EVENT& event : events())
        {
            if (before.count(event.id) != 0)
                continue;
            // The level as the log shows it, corrected as the pane's levels are.
            const double shownDb = event.level + event.levelCorrection;
            const double excess = shownExcessDb(event.peakFreq);
            if (shownDb < paneFloorDb || !(excess >= kShownSignalDb))
            {
                std::ostringstream text;
                text << event.peakFreq << " MHz at " << shownDb << " dBm (the pane's floor " << paneFloorDb
                     << " dBm; it shows " << excess << " dB there)";
                wrong.push_back(text.str());
            }
        }
        EXPECT_EQ(wrong, std::vector<std::string>()) << Listed(wrong);
    }
    EXPECT_TRUE(monitoring->IsRunning());
}
}  // namespace
