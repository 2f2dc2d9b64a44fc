// The full-range analysis results belong to the sweep they were found on, in-process with the real
// library and the device loop stopped: while their markers fix the range spectrum, no operator's change
// moves the one window of the spectrum and the waterfall (shown or hidden), the sweep or the window stored;
// a command that moves the sweep ends them (the markers, the analysis window's rows) and the template
// markers they froze are placed again on the new sweep, while a tune inside the sweep keeps them.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <utility>
#include <vector>

#include "analysisspectrumgraphic.h"
#include "analysiswindow.h"
#include "commandwindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ianalysis.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "itemplates.h"
#include "parameters.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "spectrumdialog.h"
#include "viewinput.h"
#include "waterfallgraphic.h"

namespace
{
// The template whose markers the results freeze, MHz.
constexpr double kTemplateFrom = 320.0;
constexpr double kTemplateTo = 330.0;
// Points of a sweep as the tests hand it over.
constexpr int kPoints = 64;

class SweepResultsTest : public CommandWindowTest
{
protected:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        analysis = window->findChild<CAnalysisWindow*>();
        ASSERT_NE(analysis, nullptr);
        overlay = &dynamic_cast<CQAnalysisSpectrumGraphic&>(*spec).GetAnalysis();
        templateOverlay = &dynamic_cast<CQAnalysisSpectrumGraphic&>(*spec).GetTemplates();
        ITemplates* templates = g_DeviceThread.m_pTemplates;
        templates->Clear();
        TEMPLATE_ITEM item;
        item.name = L"T";
        item.enabled = true;
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.FreqBegin = kTemplateFrom;
        entry.FreqEnd = kTemplateTo;
        item.entries.push_back(entry);
        ASSERT_TRUE(templates->Add(item));
    }

    void TearDown() override
    {
        g_DeviceThread.m_pTemplates->Clear();
        g_DeviceThread.m_FreqTable.clear();
        CommandWindowTest::TearDown();
    }

    // `layout` shown, the receiver at 300 MHz and the sweep on 200-450 MHz, stored.
    void SweepAround300(Layout layout)
    {
        ShowLayout(layout);
        Adf()->SetEnabled(true);
        window->OnChangeDdcFreq(300.0);
        // A command's window: a zoom keeps inside the points the panes hold.
        range->ShowFrequencyWindow(200.0, 450.0, true);
        ASSERT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
        ASSERT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
        range->OnTimer();
        ASSERT_EQ(StoredWindow(), std::make_pair(200.0, 450.0));
        NextSweep();
    }

    // The next sweep as the device hands it over, with the frequency table of the range it swept.
    void NextSweep()
    {
        double start = 0.0;
        double stop = 0.0;
        Adf()->GetScanRange(&start, &stop);
        std::vector<double> table(kPoints);
        for (int i = 0; i < kPoints; ++i)
            table[static_cast<size_t>(i)] = start + (stop - start) * i / kPoints;
        g_DeviceThread.m_FreqTable = table;
        // The data tick hands the view only sweeps of the plan in force, with their mark and what they
        // were swept under (a whole average here), and the known ranges laid out in them.
        range->SetSweepMark(g_DeviceThread.SweepMarkInForce(), table, start, stop, {1, 1});
        range->SetKnownRanges(g_DeviceThread.m_pControlBits->GetKnownRanges());
        range->SetSpectrumData(std::vector<double>(kPoints, -100.0));
    }

    static std::pair<double, double> StoredWindow()
    {
        const QString group = QStringLiteral("RangeSpectrum");
        return {g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("StartXValue")), -1.0),
                g_Parameters.GetDouble(group, CViewBase::ChannelKey(QStringLiteral("EndXValue")), -1.0)};
    }

    // An analysis run over the range spectrum whose results are those at `peaks` (MHz), as the library
    // leaves a finished run: listed in the shown analysis window and marked on the spectrum.
    void MarkResults(const std::vector<double>& peaks)
    {
        if (!analysis->isVisible())
            window->OnAnalysisButton();
        ASSERT_TRUE(analysis->isVisible());
        g_DeviceThread.m_pAnalysis->AddSpectrum(std::vector<double>(kPoints, -100.0), 0);
        NextSweep();
        analysis->OnAnalyzeButton();
        std::vector<ANALYSIS_RESULT_ITEM>& results = g_DeviceThread.m_pAnalysis->GetResults();
        results.clear();
        for (double peak : peaks)
        {
            ANALYSIS_RESULT_ITEM item;
            item.startFreq = peak - 0.5;
            item.peakFreq = peak;
            item.endFreq = peak + 0.5;
            item.level = -40.0;
            item.excess = 20.0;
            item.status = 2;
            results.push_back(item);
        }
        analysis->m_dUpperLimit = 6000.0;
        // The poll that finds the run finished lists and marks its results.
        analysis->OnCheckResultTimer();
        ASSERT_EQ(Rows(), static_cast<int>(peaks.size()));
        ASSERT_EQ(overlay->GetItems().size(), static_cast<int>(peaks.size()));
        ASSERT_TRUE(range->IsAnalysisShown());
    }

    int Rows() const { return analysis->Form().m_pTreeWidget->topLevelItemCount(); }

    // The row of the result at `peak` MHz, or null.
    QTreeWidgetItem* Row(double peak) const
    {
        QTreeWidget* tree = analysis->Form().m_pTreeWidget;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).toDouble() == peak)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // The template markers as placed on the sweep in force: one per template range.
    static std::vector<std::pair<int, int>> TemplatePlaces()
    {
        const std::vector<int32_t> low = g_DeviceThread.FreqToIndices(kTemplateFrom);
        const std::vector<int32_t> high = g_DeviceThread.FreqToIndices(kTemplateTo);
        std::vector<std::pair<int, int>> places;
        for (size_t k = 0; k < low.size() && low.size() == high.size(); ++k)
            places.emplace_back(low[k], high[k]);
        return places;
    }

    std::vector<std::pair<int, int>> TemplateMarkers() const
    {
        std::vector<std::pair<int, int>> markers;
        for (const SPECTRUM_MARKER_ITEM& item : templateOverlay->GetItems())
            markers.emplace_back(item.lowIndex, item.highIndex);
        return markers;
    }

    CAnalysisWindow* analysis = nullptr;
    const CAnalysisSpectrum* overlay = nullptr;
    const CTemplateSpectrum* templateOverlay = nullptr;
};

std::vector<IGraphic*> FrequencyPanesShown(CRangeView* range)
{
    std::vector<IGraphic*> panes;
    for (int i = 0; range->GetGraphicAt(i) != nullptr; ++i)
        panes.push_back(range->GetGraphicAt(i));
    return panes;
}

TEST_F(SweepResultsTest, AnalysisMarkersHoldTheOneWindowAgainstEveryChangeOfTheOperatorOnEveryPane)
{
    using Change = std::function<void(IGraphic*)>;
    const struct
    {
        const char* what;
        Change change;
    } changes[] = {
        {"the range dialog",
         [this](IGraphic* pane)
         {
             // Refused before it opens: the prompt has no step for it.
             const QPoint axis = pane->GetXLabelRect(0).center();
             Send(range, QEvent::MouseButtonDblClick, axis, Qt::LeftButton, Qt::LeftButton);
             Send(range, QEvent::MouseButtonRelease, axis, Qt::LeftButton, Qt::NoButton);
         }},
        {"a wheel notch on the axis' start",
         [this](IGraphic* pane) { Wheel(range, pane->GetXLabelRect(0).center(), 120); }},
        {"a wheel notch on the axis' end",
         [this](IGraphic* pane) { Wheel(range, pane->GetXLabelRect(1).center(), -120); }},
        {"a wheel notch in the plot",
         [this](IGraphic* pane) { Wheel(range, pane->GetPlotRect().center(), -120); }},
        {"a drag of the axis' start",
         [this](IGraphic* pane)
         {
             const QPoint cell = pane->GetXLabelRect(0).center();
             Drag(range, cell, cell + QPoint(30, 0));
         }},
        {"a drag of the axis' end",
         [this](IGraphic* pane)
         {
             const QPoint cell = pane->GetXLabelRect(1).center();
             Drag(range, cell, cell - QPoint(30, 0));
         }},
        {"a pan in the plot",
         [this](IGraphic* pane)
         {
             const QPoint centre = pane->GetPlotRect().center();
             Drag(range, centre, centre - QPoint(40, 0));
         }},
        {"a start value from the menu",
         [this](IGraphic* pane)
         {
             const QPoint at = pane->GetXLabelRect(0).center();
             Send(range, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
             Send(range, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
             QAction action;
             action.setData(260.0);
             QObject::connect(&action, &QAction::triggered, range, &CViewBase::OnXMinMenuValueSelected);
             action.trigger();
         }},
        {"the axis reset", [this](IGraphic*) { window->OnRangeResetButton(); }},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        SCOPED_TRACE(LayoutName(layout));
        ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));
        ASSERT_NO_FATAL_FAILURE(MarkResults({300.0, 410.0}));
        ASSERT_TRUE(spec->IsXFixed());
        range->grab();
        for (IGraphic* pane : FrequencyPanesShown(range))
        {
            SCOPED_TRACE(pane == spec ? "on the spectrum" : "on the waterfall");
            for (const auto& c : changes)
            {
                SCOPED_TRACE(c.what);
                CScriptedPrompt prompt;

                c.change(pane);

                EXPECT_TRUE(prompt.Asked().empty()) << "the operator was asked for a window";
                EXPECT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
                EXPECT_DOUBLE_EQ(spec->GetXTo(), 450.0);
                EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), 200.0);
                EXPECT_DOUBLE_EQ(waterfall->GetXTo(), 450.0);
                EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);
                EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), 450.0);
                range->OnTimer();
                EXPECT_EQ(StoredWindow(), std::make_pair(200.0, 450.0)) << "another window is stored";
                EXPECT_EQ(overlay->GetItems().size(), 2);
                // A window taken in spite of the markers is put back for the next change.
                if (spec->GetXFrom() != 200.0 || waterfall->GetXFrom() != 200.0 || spec->GetXTo() != 450.0 ||
                    waterfall->GetXTo() != 450.0)
                {
                    range->ClearAnalysisResults();
                    ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));
                    ASSERT_NO_FATAL_FAILURE(MarkResults({300.0, 410.0}));
                    range->grab();
                }
            }
        }
    }

    // The oscillogram's time axis is no part of the frequency window: it zooms under the markers.
    window->OnRangeOscButton();
    IGraphic* osc = range->GetGraphicAt(0);
    ASSERT_NE(osc, nullptr);
    range->grab();
    const double oscFrom = osc->GetXFrom();
    const double oscTo = osc->GetXTo();
    Wheel(range, osc->GetPlotRect().center(), -120);
    EXPECT_TRUE(osc->GetXFrom() != oscFrom || osc->GetXTo() != oscTo) << "the oscillogram did not zoom";
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), 200.0);
    EXPECT_DOUBLE_EQ(waterfall->GetXTo(), 450.0);
    EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0);

    // With the templates on, the results fix nothing: the waterfall's wheel moves the one window and the
    // sweep, which ends the results of the sweep before.
    ASSERT_NO_FATAL_FAILURE(SweepAround300(Layout::SpectrumAboveWaterfall));
    range->SetTemplateActivated(true);
    ASSERT_FALSE(spec->IsXFixed());
    range->grab();
    Wheel(range, waterfall->GetXLabelRect(0).center(), 120);
    EXPECT_NE(spec->GetXFrom(), 200.0) << "the wheel did not move the window";
    EXPECT_DOUBLE_EQ(waterfall->GetXFrom(), spec->GetXFrom());
    EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), spec->GetXFrom());
    EXPECT_DOUBLE_EQ(Adf()->GetStopFreq(), spec->GetXTo());
    EXPECT_TRUE(overlay->GetItems().isEmpty()) << "the results stayed on the moved sweep";
    EXPECT_EQ(Rows(), 0);
    range->SetTemplateActivated(false);
}

TEST_F(SweepResultsTest, ACommandThatMovesTheSweepEndsItsResultsAndATuneInsideKeepsThem)
{
    const int band = Bits()->GetBandwidthIndex();
    const auto clickRow = [this](double peak)
    {
        QTreeWidgetItem* row = Row(peak);
        ASSERT_NE(row, nullptr) << "no row at " << peak;
        analysis->Form().m_pTreeWidget->setCurrentItem(row);
    };
    const struct
    {
        const char* what;
        std::function<void()> command;
        bool moves;
        std::function<void()> undo;
    } commands[] = {
        {"a tune inside the sweep", [this] { window->OnChangeDdcFreq(320.0); }, false, {}},
        {"a result's tune inside the sweep", [&] { clickRow(410.0); }, false, {}},
        {"a tune outside the sweep", [this] { window->OnChangeDdcFreq(1000.0); }, true, {}},
        {"a result's tune outside the sweep", [&] { clickRow(2000.0); }, true, {}},
        {"a recording's range shown", [&] { window->OnDataLoaded(2500e6, band, 2400.0, 2650.0); }, true, {}},
        {"a monitoring task's range",
         [this] { window->OnMonitoringAdfRangeChanged(600.0, 900.0); },
         true,
         {}},
        {"a converter band's sweep",
         [this]
         {
             auto* dialog = window->findChild<CSpectrumDialog*>();
             ASSERT_NE(dialog, nullptr);
             window->findChild<QPushButton*>(QStringLiteral("m_pLMX_Button"))->click();
             ASSERT_TRUE(dialog->isVisible());
             dialog->m_nF0_Start = 4500;
             dialog->m_nF0_End = 5000;
             dialog->m_nApply = 1;
             window->OnCountersTimer();
             dialog->hide();
         },
         true,
         {}},
        // As the known ranges window ticks one: the sweep lays the range out from its next block on.
        {"a known range ticked",
         []
         {
             KNOWN_RANGE_ITEM known{};
             known.name = "k";
             known.start = 300.0;
             known.end = 330.0;
             g_DeviceThread.m_pControlBits->SetKnownRanges({known});
         },
         true, [] { g_DeviceThread.m_pControlBits->SetKnownRanges({}); }},
    };
    for (Layout layout : kSingleRangeLayouts)
    {
        for (const auto& c : commands)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(LayoutName(layout));
            ASSERT_NO_FATAL_FAILURE(SweepAround300(layout));
            range->SetTemplateActivated(true);
            NextSweep();
            ASSERT_FALSE(TemplateMarkers().empty());
            ASSERT_EQ(TemplateMarkers(), TemplatePlaces());
            ASSERT_NO_FATAL_FAILURE(MarkResults({300.0, 410.0, 2000.0}));
            const std::vector<std::pair<int, int>> frozen = TemplateMarkers();
            const int rows = Rows();

            c.command();
            // The next sweep, and the analysis window's poll after it.
            NextSweep();
            analysis->OnCheckResultTimer();
            NextSweep();

            if (c.moves)
            {
                EXPECT_FALSE(overlay->HasResults()) << "the markers stayed on the moved sweep";
                EXPECT_TRUE(overlay->GetItems().isEmpty());
                EXPECT_EQ(Rows(), 0) << "the analysis window lists the sweep before";
                EXPECT_EQ(TemplateMarkers(), TemplatePlaces()) << "the template markers stayed frozen";
            }
            else
            {
                EXPECT_TRUE(overlay->HasResults());
                EXPECT_EQ(overlay->GetItems().size(), 3);
                EXPECT_EQ(Rows(), rows);
                EXPECT_EQ(TemplateMarkers(), frozen);
                EXPECT_DOUBLE_EQ(Adf()->GetStartFreq(), 200.0) << "the tune moved the sweep";
            }
            if (c.undo)
                c.undo();
            range->SetTemplateActivated(false);
            range->ClearAnalysisResults();
        }
    }
}

// The remote button changes the clock divider, and with it the frequencies the input's points stand
// for: no change of the operator's window but another layout, whose axis the panes take while results
// are shown too, and which ends those results. The harness has the first input only; its range is made
// to start at 0 as the remote input's does, so that the divided range is one.
TEST_F(SweepResultsTest, TheRemoteButtonsNewClockEndsTheResultsAndLaysTheAxisOutAnew)
{
    IChannel* input = Bits()->GetChannel(-1);
    ASSERT_NE(input, nullptr);
    const double startFreq = input->GetStartFreq();
    input->SetStartFreq(0.0);
    Adf()->SetEnabled(false);
    for (Layout layout : kSingleRangeLayouts)
    {
        SCOPED_TRACE(LayoutName(layout));
        ASSERT_NO_FATAL_FAILURE(ShowLayout(layout));
        for (const bool on : {true, false})
        {
            SCOPED_TRACE(on ? "remote on" : "remote off");
            const double maxBefore = g_DeviceThread.GetMaxFreq(-1);
            ASSERT_NO_FATAL_FAILURE(MarkResults({0.5 * maxBefore}));
            ASSERT_TRUE(spec->IsXFixed());

            window->OnRemoteButton(on);

            const double max = g_DeviceThread.GetMaxFreq(-1);
            ASSERT_NE(max, maxBefore) << "the clock divider did not change the range";
            EXPECT_FALSE(overlay->HasResults()) << "the markers stayed under the new clock";
            EXPECT_EQ(Rows(), 0) << "the analysis window lists the points of the old clock";
            for (IGraphic* pane : {spec, static_cast<IGraphic*>(waterfall)})
            {
                SCOPED_TRACE(pane == spec ? "the spectrum" : "the waterfall");
                EXPECT_DOUBLE_EQ(pane->GetXMax(), max) << "the axis keeps the old clock's range";
            }
        }
    }
    input->SetStartFreq(startFreq);
}

// A result's row clicked or reached with the keyboard tunes outside the sweep: the sweep moves and
// the list the click is being handled in is emptied from inside the tree's own selection handling.
TEST_F(SweepResultsTest, ARowClickedOrKeyedOutsideTheSweepEmptiesTheListItIsHandledIn)
{
    for (const bool keyboard : {false, true})
    {
        SCOPED_TRACE(keyboard ? "the keyboard" : "a click");
        ASSERT_NO_FATAL_FAILURE(SweepAround300(Layout::SpectrumAlone));
        ASSERT_NO_FATAL_FAILURE(MarkResults({300.0, 2000.0, 2100.0}));
        QTreeWidget* tree = analysis->Form().m_pTreeWidget;
        tree->setFocus();
        tree->grab();
        if (keyboard)
        {
            // From the first row (inside the sweep) down to the next, outside it.
            tree->setCurrentItem(Row(300.0));
            ASSERT_EQ(Rows(), 3);
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(tree, &down);
        }
        else
        {
            QTreeWidgetItem* row = Row(2000.0);
            ASSERT_NE(row, nullptr);
            const QPoint at = tree->visualItemRect(row).center();
            Send(tree->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Send(tree->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        EXPECT_GT(Adf()->GetStartFreq(), 1000.0) << "the row's tune did not move the sweep";
        EXPECT_EQ(Rows(), 0);
        EXPECT_FALSE(overlay->HasResults());
        // The emptied list takes the next run's rows.
        ASSERT_NO_FATAL_FAILURE(MarkResults({1950.0}));
        range->ClearAnalysisResults();
    }
}
}  // namespace
