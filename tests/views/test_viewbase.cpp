// The view spine on a small view with "Spec", "Waterfall" and "Osc": pane layouts and the window
// copy between stacked panes, the axis broadcast, the data entry points by pane name, the pause
// state, and the context-menu helpers.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

#include "sanitizerbuild.h"
#include "testview.h"

namespace
{
// Every pane gets the same roomy limits so that the windows the tests ask for are accepted.
void SetLimits(IGraphic* pane)
{
    // Every window the tests set lies inside these limits: X windows from 250 .. 500 to the 5 ..
    // 50 fixed range sit within 0 .. 1000, and Y windows down to the -150 .. 50 one in the sync
    // test sit within -150 .. 50.
    pane->SetXLimits(0.0, 1000.0, 1000.0);
    pane->SetYLimits(-150.0, 50.0);
}

// The four edges of a pane's visible window, taken as one value so that a whole window can be
// compared in a single check.
struct Windows
{
    double xFrom, xTo, yFrom, yTo;
    // Exact equality, no tolerance: a pane and its twin given the same call must end on the very
    // same edges.
    bool operator==(const Windows& o) const
    {
        return xFrom == o.xFrom && xTo == o.xTo && yFrom == o.yFrom && yTo == o.yTo;
    }
};

// Reads the window through the pane's getters, so the snapshot shows what the pane holds now, not
// what was last asked of it.
Windows WindowsOf(IGraphic* pane)
{
    return {pane->GetXFrom(), pane->GetXTo(), pane->GetYFrom(), pane->GetYTo()};
}

// Each test gets a fresh view whose three panes exist but none is shown until the test lays them
// out; several tests rely on that empty layout.
class ViewBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLimits(view.m_spec);
        SetLimits(view.m_waterfall);
        SetLimits(view.m_osc);
    }

    // Its panes are reached directly as m_spec, m_waterfall and m_osc, whether or not they are
    // shown.
    CTestView view;
};

TEST_F(ViewBaseTest, TwoPanesSplitTheHeightAndTheLowerTakesTheUppersWindows)
{
    // The windows are set before the layout so that the copy from the upper pane to the lower one
    // can be seen.
    view.m_spec->SetXWindow(100.0, 300.0);
    view.m_spec->SetYWindow(-120.0, -20.0);
    view.m_waterfall->SetXWindow(0.0, 1000.0);

    // The waterfall's own 0 .. 1000 X window is overwritten here by the spectrum's 100 .. 300.
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));

    // 301 rows: two panes of 150, the last row belongs to neither.
    EXPECT_EQ(view.m_spec->GetRect(), QRect(0, 0, 400, 150));
    EXPECT_EQ(view.m_waterfall->GetRect(), QRect(0, 150, 400, 150));
    // Row 149 is the spectrum's last and row 150 the waterfall's first; row 300 is the odd row
    // left over.
    EXPECT_EQ(view.GetGraphicAtPoint(QPoint(10, 149)), view.m_spec);
    EXPECT_EQ(view.GetGraphicAtPoint(QPoint(10, 150)), view.m_waterfall);
    EXPECT_EQ(view.GetGraphicAtPoint(QPoint(10, 300)), nullptr);

    EXPECT_TRUE((WindowsOf(view.m_waterfall) == Windows{100.0, 300.0, -120.0, -20.0}));
    // Of two stacked panes only the lower one carries an X scroll bar.
    EXPECT_FALSE(view.m_spec->IsXScrollBarShown());
    EXPECT_TRUE(view.m_waterfall->IsXScrollBarShown());

    EXPECT_EQ(view.GetShownCount(), 2);
    EXPECT_EQ(view.GetGraphicAt(0), view.m_spec);
    EXPECT_EQ(view.GetGraphicAt(1), view.m_waterfall);
    // An index past the shown count gives null rather than a hidden pane.
    EXPECT_EQ(view.GetGraphicAt(2), nullptr);
}

TEST_F(ViewBaseTest, OnePaneTakesTheWholeViewAndReplacesTheLayout)
{
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
    // The single pane replaces the two-pane layout outright, takes all 301 rows and carries the X
    // scroll bar itself.
    view.ShowPane(QStringLiteral("Osc"));

    EXPECT_EQ(view.GetShownCount(), 1);
    EXPECT_EQ(view.GetGraphicAt(0), view.m_osc);
    EXPECT_EQ(view.m_osc->GetRect(), QRect(0, 0, 400, 301));
    EXPECT_TRUE(view.m_osc->IsXScrollBarShown());
    EXPECT_EQ(view.GetGraphicAtPoint(QPoint(10, 10)), view.m_osc);
}

TEST_F(ViewBaseTest, UnknownPaneNamesLeaveTheLayoutAlone)
{
    view.ShowPane(QStringLiteral("Spec"));
    // Neither "Vec" nor "MultiWaterfall" is a pane of this view, so both calls are ignored; the
    // pair is not half applied with Spec alone.
    view.ShowPane(QStringLiteral("Vec"));
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("MultiWaterfall"));
    EXPECT_EQ(view.GetShownCount(), 1);
    EXPECT_EQ(view.GetGraphicAt(0), view.m_spec);
    EXPECT_EQ(view.GetGraphic(QStringLiteral("Vec")), nullptr);
    // A lookup never registers the name.
    EXPECT_EQ(view.GetGraphic(QStringLiteral("Vec")), nullptr);
}

TEST_F(ViewBaseTest, ChangingTheLayoutLeavesLoadedDataFirst)
{
    view.m_bLoadedData = true;
    // Laying out panes while loaded data is shown cancels it once and clears the flag.
    view.ShowPane(QStringLiteral("Spec"));
    EXPECT_EQ(view.m_cancels, 1);
    EXPECT_FALSE(view.m_bLoadedData);
    // With the flag already clear, the next layout change cancels nothing, so the count stays at
    // 1.
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
    EXPECT_EQ(view.m_cancels, 1);
}

// Each broadcast must give the shown pane exactly what the same call gives a twin pane directly,
// and leave the hidden panes as they were.
TEST_F(ViewBaseTest, BroadcastsReachOnlyShownPanes)
{
    // Pairs a call on the whole view with the same call on a single pane, so that each broadcast
    // has a reference result.
    struct Case
    {
        const char* name;
        std::function<void(CViewBase&)> onView;
        std::function<void(IGraphic*)> onPane;
    };
    const std::vector<Case> cases = {
        {"SetXLimits", [](CViewBase& v) { v.SetXLimits(10.0, 900.0, 800.0); },
         [](IGraphic* g) { g->SetXLimits(10.0, 900.0, 800.0); }},
        {"SetFixedXRange", [](CViewBase& v) { v.SetFixedXRange(5.0, 50.0); },
         [](IGraphic* g) { g->SetFixedXRange(5.0, 50.0); }},
        {"SetXFrom", [](CViewBase& v) { v.SetXFrom(200.0); }, [](IGraphic* g) { g->SetXFrom(200.0); }},
        {"SetXTo", [](CViewBase& v) { v.SetXTo(600.0); }, [](IGraphic* g) { g->SetXTo(600.0); }},
        {"SetXWindow", [](CViewBase& v) { v.SetXWindow(250.0, 500.0); },
         [](IGraphic* g) { g->SetXWindow(250.0, 500.0); }},
        {"ScrollX", [](CViewBase& v) { v.ScrollX(-100.0); }, [](IGraphic* g) { g->ScrollX(-100.0); }},
        {"SetYLimits", [](CViewBase& v) { v.SetYLimits(-100.0, 0.0); },
         [](IGraphic* g) { g->SetYLimits(-100.0, 0.0); }},
        {"SetFixedYRange", [](CViewBase& v) { v.SetFixedYRange(-90.0, -10.0); },
         [](IGraphic* g) { g->SetFixedYRange(-90.0, -10.0); }},
        {"SetYWindow", [](CViewBase& v) { v.SetYWindow(-130.0, -60.0); },
         [](IGraphic* g) { g->SetYWindow(-130.0, -60.0); }},
        {"SetYFrom", [](CViewBase& v) { v.SetYFrom(-125.0); }, [](IGraphic* g) { g->SetYFrom(-125.0); }},
        {"SetYTo", [](CViewBase& v) { v.SetYTo(-5.0); }, [](IGraphic* g) { g->SetYTo(-5.0); }},
        {"ScrollY", [](CViewBase& v) { v.ScrollY(-7.0); }, [](IGraphic* g) { g->ScrollY(-7.0); }},
    };
    // Each case builds its own view and twin, so no case starts from what an earlier one left.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestView v;
        // A free-standing pane, never added to the view, that takes each call directly.
        CQSpectrumGraphic twin;
        // All three start from the same 300 .. 700 and -110 .. -30 windows, so any later
        // difference comes from the call alone.
        for (IGraphic* g : {static_cast<IGraphic*>(v.m_spec), static_cast<IGraphic*>(v.m_waterfall),
                            static_cast<IGraphic*>(&twin)})
        {
            SetLimits(g);
            g->SetXWindow(300.0, 700.0);
            g->SetYWindow(-110.0, -30.0);
        }
        v.ShowPane(QStringLiteral("Spec"));
        // The twin also takes the shown pane's rectangle, so both start from the same geometry as
        // well.
        twin.SetRect(v.m_spec->GetRect());
        const Windows hiddenBefore = WindowsOf(v.m_waterfall);
        const Windows shownBefore = WindowsOf(v.m_spec);

        c.onView(v);
        c.onPane(&twin);

        EXPECT_TRUE(WindowsOf(v.m_spec) == WindowsOf(&twin));
        // Guards against a case that would pass only because nothing moved.
        EXPECT_FALSE(WindowsOf(v.m_spec) == shownBefore) << "the case does not change the pane";
        // The waterfall is hidden in this layout and must keep its window.
        EXPECT_TRUE(WindowsOf(v.m_waterfall) == hiddenBefore);
    }
}

TEST_F(ViewBaseTest, ABroadcastWithNoShownPaneChangesNothing)
{
    // No layout is shown in this test, so the view-wide calls below have no pane to reach and the
    // spectrum keeps 300 as its X start.
    view.m_spec->SetXWindow(300.0, 700.0);
    view.SetXWindow(100.0, 200.0);
    view.SetYWindow(-100.0, -50.0);
    view.SetPauseState(1);
    EXPECT_EQ(view.m_spec->GetXFrom(), 300.0);
    EXPECT_EQ(view.m_spec->GetPauseState(), 0);
}

TEST_F(ViewBaseTest, PauseStateGoesToShownPanesAndIsReadFromTheFirst)
{
    // With nothing shown there is no first pane to read, and 0 is returned.
    EXPECT_EQ(view.GetPauseState(), 0) << "no pane shown yet";
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
    view.SetPauseState(1);
    EXPECT_EQ(view.m_spec->GetPauseState(), 1);
    EXPECT_EQ(view.m_waterfall->GetPauseState(), 1);
    // The oscillogram is not shown, so it stays running.
    EXPECT_EQ(view.m_osc->GetPauseState(), 0);
    EXPECT_EQ(view.GetPauseState(), 1);
    // Setting the first pane directly changes what the view reports: the state is read from the
    // pane each time, not kept by the view.
    view.m_spec->SetPauseState(2);
    EXPECT_EQ(view.GetPauseState(), 2);
}

TEST_F(ViewBaseTest, DataReachesThePaneOfItsName)
{
    const std::vector<double> levels = {-90.0, -80.0, -70.0, -60.0};
    // No pane is shown in this test: data finds its pane by name, not by layout. Spectrum levels
    // land in trace 1.
    view.SetSpectrumTraceData(levels);
    ASSERT_NE(view.m_spec->GetData(1), nullptr);
    EXPECT_EQ(*view.m_spec->GetData(1), levels);

    view.SetOscData({0.1, 0.2, 0.3});
    EXPECT_EQ(*view.m_osc->GetData(0), (std::vector<double>{0.1, 0.2, 0.3}));

    // No "Vec" pane: the I and Q samples fill the oscillogram's traces 0 and 2 only.
    view.m_osc->SetTraceCount(4);
    view.SetOscIQData({1.0, 2.0}, {3.0, 4.0});
    EXPECT_EQ(*view.m_osc->GetData(0), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(*view.m_osc->GetData(2), (std::vector<double>{3.0, 4.0}));
    EXPECT_TRUE(view.m_osc->GetData(1)->empty());

    // A line without a time goes to the live page and leaves the waterfall showing live data.
    view.AddWaterfallLine(levels);
    EXPECT_GT(view.m_waterfall->LivePage().count, 0);
    EXPECT_EQ(view.m_waterfall->LoadedPage().count, 0);
    EXPECT_FALSE(view.m_waterfall->IsShowingLoadedData());
    // A line with a time goes to the loaded page and switches the waterfall to show it.
    view.AddWaterfallLineAt(1700000000000, levels);
    EXPECT_GT(view.m_waterfall->LoadedPage().count, 0);
    EXPECT_TRUE(view.m_waterfall->IsShowingLoadedData());
}

TEST_F(ViewBaseTest, APausedPaneDropsTheData)
{
    view.ShowPane(QStringLiteral("Spec"));
    view.SetSpectrumTraceData({1.0, 2.0});
    view.SetPauseState(1);
    // Paused at 1, the new block is dropped and the old levels stay.
    view.SetSpectrumTraceData({5.0, 6.0});
    EXPECT_EQ(*view.m_spec->GetData(1), (std::vector<double>{1.0, 2.0}));
    // A single step takes one block, then holds again.
    view.SetPauseState(2);
    view.SetSpectrumTraceData({7.0, 8.0});
    // The second block comes after the single step is spent, so it is dropped and the state is
    // back at 1.
    view.SetSpectrumTraceData({9.0, 10.0});
    EXPECT_EQ(*view.m_spec->GetData(1), (std::vector<double>{7.0, 8.0}));
    EXPECT_EQ(view.GetPauseState(), 1);
}

TEST(ViewBaseWithoutPanes, DataForMissingPanesIsANoOp)
{
    // Both arguments are false; the pane objects can still be read below, yet none of the calls
    // reaches them by name.
    CTestView view(false, false);
    const std::vector<double> levels = {-90.0, -80.0};
    view.SetSpectrumTraceData(levels);
    view.SetMultiRangeData(0, levels);
    view.SetOscData(levels);
    view.SetOscIQData(levels, levels);
    view.AddWaterfallLine(levels);
    view.AddWaterfallLineAt(1700000000000, levels);
    view.ClearWaterfall();
    view.ResetWaterfallTime();
    // A path that cannot exist: neither a caption nor a buffer file follows.
    view.SetWaterfallBuffer(true, QStringLiteral("/nonexistent/x.rwb"));
    view.SetEnvelope(true);
    EXPECT_TRUE(view.m_spec->GetData(1)->empty());
    EXPECT_TRUE(view.m_osc->GetData(0)->empty());
    EXPECT_EQ(view.m_waterfall->LivePage().count, 0);
    EXPECT_FALSE(view.m_spec->m_envelope);
    EXPECT_EQ(view.GetPauseState(), 0);
    EXPECT_EQ(view.GetGraphicAt(0), nullptr);
    EXPECT_EQ(view.GetGraphicAtPoint(QPoint(1, 1)), nullptr);
    EXPECT_TRUE(view.GetInfoText().isEmpty());
}

TEST_F(ViewBaseTest, ResetAxesRunsTheResetsInOrderUnlessLoadedDataIsShown)
{
    view.m_bLoadedData = true;
    view.ResetAxes();
    // While loaded data is shown, reset does nothing at all, so no reset is recorded.
    EXPECT_TRUE(view.m_resets.isEmpty());

    view.m_bLoadedData = false;
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
    view.m_spec->SetYWindow(-100.0, -40.0);
    view.ResetAxes();
    // The test view records each reset it runs: both X resets come before both Y resets, spectrum
    // first in each pair.
    EXPECT_EQ(view.m_resets, QStringLiteral("SX OX SY OY "));
    // The waterfall's colour scale follows the spectrum's level window.
    EXPECT_EQ(view.m_waterfall->GetYFrom(), -100.0);
    EXPECT_EQ(view.m_waterfall->GetYTo(), -40.0);
}

TEST_F(ViewBaseTest, SyncPanesOnlyForSpectrumAboveWaterfall)
{
    view.m_osc->SetYWindow(-1.0, 1.0);
    view.m_waterfall->SetYWindow(-150.0, 50.0);
    // The waterfall takes the oscillogram's -1 .. 1 from the layout copy; the later -2 .. 2 is not
    // passed on by SyncPanes, so it stays at -1.
    view.ShowTwoPanes(QStringLiteral("Osc"), QStringLiteral("Waterfall"));
    view.m_osc->SetYWindow(-2.0, 2.0);
    view.SyncPanes();
    EXPECT_EQ(view.m_waterfall->GetYFrom(), -1.0);
}

TEST_F(ViewBaseTest, WaterfallBufferCaption)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("live.rwb"));

    // An empty path starts no recording: no file and no caption.
    view.SetWaterfallBuffer(true, QString());
    EXPECT_TRUE(view.GetInfoText().isEmpty());
    EXPECT_FALSE(view.m_waterfall->HasBufferFile());

    // The path may come in the platform's own form; the file lands where it names.
    view.SetWaterfallBuffer(true, QDir::toNativeSeparators(path));
    EXPECT_EQ(view.GetInfoText(), QStringLiteral("Recording waterfall"));
    EXPECT_TRUE(view.m_waterfall->HasBufferFile());
    EXPECT_TRUE(QFileInfo::exists(path));

    // Turning recording off drops both the caption and the file.
    view.SetWaterfallBuffer(false, path);
    EXPECT_TRUE(view.GetInfoText().isEmpty());
    EXPECT_FALSE(view.m_waterfall->HasBufferFile());

    // A file that cannot be created must not be announced as recording.
    view.SetWaterfallBuffer(true, dir.filePath(QStringLiteral("missing/folder/live.rwb")));
    // The earlier recording was already stopped, so an empty caption shows this failed start
    // announced nothing.
    EXPECT_TRUE(view.GetInfoText().isEmpty());
}

// Rows read back from the buffer file after a resize take several paints; the view asks for them
// itself, so the whole screen is drawn again without a new line arriving.
TEST_F(ViewBaseTest, WaterfallRowsFromTheBufferFileArriveWithoutNewData)
{
    QTemporaryDir dir;
    view.SetWaterfallBuffer(true, dir.filePath(QStringLiteral("live.rwb")));
    ASSERT_TRUE(view.m_waterfall->HasBufferFile());
    view.ShowPane(QStringLiteral("Waterfall"));
    view.show();
    CQWaterfallGraphic& waterfall = *view.m_waterfall;
    // A fixed clock, advanced by one line period per line, makes each line's time known rather
    // than taken from the machine.
    qint64 nowMs = 1'700'000'000'000;
    waterfall.SetClock([&nowMs] { return nowMs; });
    waterfall.SetTimeScale(200);
    // More 32768-point lines than the history keeps in memory (about a thousand, half a screen), a
    // screen and a half of rows; under the address sanitizer a screen and a quarter, of which the older
    // half still comes back from the file. The levels repeat every hundred lines; each line is made
    // once, not at every push.
    std::vector<std::vector<double>> levels;
    // A hundred distinct lines of 32768 points; line i sits at -120 + (37 i mod 100), e.g. i = 3
    // gives -120 + 11 = -109.
    for (int i = 0; i < 100; ++i)
        levels.emplace_back(32768, -120.0 + (i * 37) % 100);
    const int screen = waterfall.GetRowCount() * waterfall.GetLinesPerRow();
    // At 8 bytes a point plus one, the history budget keeps fewer lines than half a screen, so the
    // oldest rows on screen can only come back from the file.
    ASSERT_GT(screen, 2 * CQWaterfallGraphicBase::kHistoryBudgetBytes / (32768 * 8 + 1));
    // A screen and a quarter under the sanitizer, else a screen and a half: e.g. a 1000-line
    // screen gets 1250 or 1500 lines.
    const int lines = kAddressSanitizer ? screen * 5 / 4 : screen * 3 / 2;
    for (int i = 0; i < lines; ++i)
    {
        nowMs += CQWaterfallGraphicBase::kLinePeriodMs;
        view.AddWaterfallLine(levels[static_cast<size_t>(i % 100)]);
    }

    // Ten more rows make the waterfall build its page again from history and file.
    view.resize(view.width(), view.height() + 10);
    // Each paint reads a share of the rows, however long it takes on a loaded machine: the bound is
    // for a view that stopped asking.
    const bool filled = QTest::qWaitFor(
        [&waterfall] { return !waterfall.LivePage().rows.isEmpty() && waterfall.LivePage().fill.offset < 0; },
        60000);
    EXPECT_TRUE(filled) << "rows still waiting for a paint";
    EXPECT_LT(waterfall.LivePage().fill.offset, 0);
    EXPECT_EQ(waterfall.LivePage().rows.size(), waterfall.GetRowCount());
}

TEST_F(ViewBaseTest, CloseLoadedDataCancelsClearsTheCaptionAndShowsLiveLines)
{
    // A timed line puts the waterfall on its loaded page before closing.
    view.AddWaterfallLineAt(1700000000000, {1.0, 2.0});
    ASSERT_TRUE(view.m_waterfall->IsShowingLoadedData());
    view.SetInfoText(QStringLiteral("Playback"), true);
    view.m_bLoadedData = true;

    view.CloseLoadedData();

    EXPECT_EQ(view.m_cancels, 1);
    EXPECT_FALSE(view.m_bLoadedData);
    EXPECT_TRUE(view.GetInfoText().isEmpty());
    // Closing sends the waterfall back to its live lines as well.
    EXPECT_FALSE(view.m_waterfall->IsShowingLoadedData());
}

TEST_F(ViewBaseTest, ApplyAxisSettingsAppliesAllFourAndMarksTheAxesInitialised)
{
    // The spectrum windows checked below come from the settings the test view applies; the
    // oscillogram's X setting is counted once in m_oscXApplied.
    view.ApplyAxisSettings();
    EXPECT_EQ(view.m_oscXApplied, 1);
    EXPECT_EQ(view.m_spec->GetXFrom(), 0.0);
    EXPECT_EQ(view.m_spec->GetXTo(), 100.0);
    EXPECT_EQ(view.m_spec->GetYFrom(), -110.0);
    EXPECT_EQ(view.m_spec->GetYTo(), -40.0);
}

TEST_F(ViewBaseTest, EnvelopeReachesTheSpectrum)
{
    view.SetEnvelope(true);
    EXPECT_TRUE(view.m_spec->m_envelope);
    view.SetEnvelope(false);
    EXPECT_FALSE(view.m_spec->m_envelope);
}

TEST_F(ViewBaseTest, ContextMenuIsAcceptedOnAnAxisBandOnly)
{
    view.ShowPane(QStringLiteral("Spec"));
    const QRect plot = view.m_spec->GetPlotRect();
    ASSERT_TRUE(plot.isValid());

    QContextMenuEvent inPlot(QContextMenuEvent::Mouse, plot.center());
    // Accepted before sending: the view itself must turn it down inside the plot.
    inPlot.accept();
    QApplication::sendEvent(&view, &inPlot);
    EXPECT_FALSE(inPlot.isAccepted());

    const QPoint onXBand(plot.center().x(), plot.bottom() + 5);
    ASSERT_FALSE(view.m_spec->IsInPlot(onXBand));
    QContextMenuEvent onBand(QContextMenuEvent::Mouse, onXBand);
    // Ignored before sending: only the view can have accepted it on the X band.
    onBand.ignore();
    QApplication::sendEvent(&view, &onBand);
    EXPECT_TRUE(onBand.isAccepted());
}

TEST_F(ViewBaseTest, DeltaCursorTogglesAndAnchorsAtThePressPoint)
{
    view.m_PressPoint = QPoint(120, 40);
    // The first call turns the delta cursor on and anchors it where the pointer was last pressed.
    view.OnEnableDeltaCursor();
    EXPECT_TRUE(view.IsDeltaCursorOn());
    EXPECT_EQ(view.m_DeltaAnchor, QPoint(120, 40));
    view.m_PressPoint = QPoint(7, 8);
    // The second call turns it off; the new press point plays no part.
    view.OnEnableDeltaCursor();
    EXPECT_FALSE(view.IsDeltaCursorOn());
}

// A view that records the X start it is given, as the range view extends SetXFrom.
class CRecordingView : public CTestView
{
public:
    // Records the value, then passes it on so that the shown pane still moves.
    void SetXFrom(double value) override
    {
        m_xFromCalls.push_back(value);
        CTestView::SetXFrom(value);
    }
    std::vector<double> m_xFromCalls;
};

TEST(ViewBaseMenus, MenuValuesGoThroughTheVirtualSetters)
{
    CRecordingView view;
    SetLimits(view.m_spec);
    view.ShowPane(QStringLiteral("Spec"));

    // The text says 120 but the data holds 120.5: the value is taken from the action's data, not
    // its text.
    QAction xMin(QStringLiteral("120"));
    xMin.setData(120.5);
    QObject::connect(&xMin, &QAction::triggered, &view, &CViewBase::OnXMinMenuValueSelected);
    xMin.trigger();
    EXPECT_EQ(view.m_xFromCalls, std::vector<double>{120.5});
    EXPECT_EQ(view.m_spec->GetXFrom(), 120.5);

    QAction yMax(QStringLiteral("-20"));
    // The data is a string here, and still reaches the Y end as a number.
    yMax.setData(QStringLiteral("-20.25"));
    QObject::connect(&yMax, &QAction::triggered, &view, &CViewBase::OnYMaxMenuValueSelected);
    yMax.trigger();
    EXPECT_EQ(view.m_spec->GetYTo(), -20.25);

    // Called directly, with no action behind it, nothing happens.
    view.OnXMinMenuValueSelected();
    EXPECT_EQ(view.m_xFromCalls.size(), 1u);
}

TEST(ViewBaseSlots, CancelAndArchiveSlotsReachTheDerivedView)
{
    CTestView view;
    view.m_bLoadedData = true;
    // Called by name through the meta-object, so both must be slots; cancel also clears the
    // loaded-data flag.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "OnCancelOp"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "OnAddToArchive"));
    EXPECT_EQ(view.m_cancels, 1);
    EXPECT_FALSE(view.m_bLoadedData);
    EXPECT_EQ(view.m_archiveRequests, 1);
}

TEST(ViewBaseState, InitialValues)
{
    CTestView view;
    EXPECT_TRUE(view.hasMouseTracking());
    // Defaults a new view starts with before any settings are applied.
    EXPECT_EQ(view.GetAxisBandColor(), QColor(17, 17, 27));
    EXPECT_EQ(view.GetDeltaCursorColor(), QColor(Qt::lightGray));
    EXPECT_EQ(view.GetPositionLinesColor(), QColor(Qt::lightGray));
    EXPECT_EQ(view.GetTriggerLevel(), 10.0);
    EXPECT_FALSE(view.IsTriggerEnabled());
    EXPECT_FALSE(view.IsDeltaCursorOn());
    EXPECT_TRUE(view.CanZoomWhilePaused());
}
}  // namespace
