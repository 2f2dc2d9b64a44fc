// Mouse and wheel on a view, with hand-built events as the window system delivers them: edge drags
// in the axis cells and their speed factors, the wheel zoom around the pointer, the waterfall
// question, the range dialogs of a double-click, the stacking of panes on resize, and one paint per
// move.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QWheelEvent>

#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "rangedialogscript.h"
#include "scriptedprompt.h"
#include "testview.h"
#include "utils.h"

namespace
{
// Geometry used throughout: a 447 x 327 view with one pane has its plot at x 40..439 (400 px) and
// y 0..299 (300 px); the X band's two cells are x 40..239 and 240..439 at y 301..320; the Y band's
// three cells (40 px wide) are, from the bottom, rows 199..299, 99..199 and -1..99.
constexpr int kWidth = 447;
// The view is 327 rows tall: 300 plot rows, the X band at 301..320, and a few rows below it.
constexpr int kHeight = 327;
// This row lies inside the X band (rows 301..320). Every X-cell event in a one-pane view uses it,
// so only the x coordinate picks the left or right cell.
constexpr int kXBandY = 310;

// Test view built on CTestView. It gives all three panes the same band layout and limits, counts
// paints, and lets a test decide what CanZoomWhilePaused returns.
class CMouseView : public CTestView
{
public:
    CMouseView()
    {
        // Each pane gets a 20-row X band split into two cells and a 40-column Y band split into
        // three. These sizes produce the cell rectangles listed in the geometry note above.
        for (IGraphic* pane : {static_cast<IGraphic*>(m_spec), static_cast<IGraphic*>(m_waterfall),
                               static_cast<IGraphic*>(m_osc)})
        {
            pane->SetXAxisBand(20, 2);
            pane->SetYAxisBand(40, 3);
        }
        // The spectrum and waterfall share limits of 0..1000 on X. The X double-click test expects
        // the same 0 and 1000 in its rejection message.
        m_spec->SetXLimits(0.0, 1000.0, 1000.0);
        m_spec->SetYLimits(-150.0, 50.0);
        m_waterfall->SetXLimits(0.0, 1000.0, 1000.0);
        m_waterfall->SetYLimits(-150.0, 50.0);
        // The oscillogram's X limits are in seconds. The double-click dialog shows them in
        // milliseconds, so a window starting at 0.001 is expected to read "1.00".
        m_osc->SetXLimits(0.0, 0.01, 0.01);
        m_osc->SetYLimits(-2.0, 2.0);
        // Resizing to the constants gives the 400 x 300 plot that every pixel calculation in the
        // tests assumes.
        resize(kWidth, kHeight);
    }

    // Incremented by paintEvent. EachMoveIsPaintedOnce zeroes it before the move it measures.
    int m_paints = 0;
    // Starts true, so views zoom while paused by default. The pause test sets it to false to check
    // that X changes are refused.
    bool m_zoomWhilePaused = true;

    using CViewBase::m_LastPoint;
    using CViewBase::m_Shown;

    bool CanZoomWhilePaused() override { return m_zoomWhilePaused; }

protected:
    // The count goes up before the base paint runs. Paints triggered by grab() in Render are
    // counted too.
    void paintEvent(QPaintEvent* event) override
    {
        ++m_paints;
        CViewBase::paintEvent(event);
    }
};

// Fills in both the local and the global position, as a real event has them. sendEvent delivers
// the event synchronously, so the view's handler has finished when Send returns. `button` is the
// button that changed and `buttons` is the state after the event.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Move(QWidget* w, QPoint pos, bool leftHeld)
{
    // A move reports no changed button. The held-buttons mask alone tells the view whether a drag
    // is in progress.
    Send(w, QEvent::MouseMove, pos, Qt::NoButton, leftHeld ? Qt::LeftButton : Qt::NoButton);
}

void Press(QWidget* w, QPoint pos)
{
    // On a press the left button is both the changed button and the one now held.
    Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void Release(QWidget* w, QPoint pos)
{
    // On a release the left button is the changed one and nothing is held afterwards. This ends
    // the drag, so the next Drag starts from a clean state.
    Send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// A drag as the window system delivers it: the pointer arrives, the button goes down, it moves.
void Drag(QWidget* w, QPoint from, QPoint to)
{
    Move(w, from, false);
    Press(w, from);
    Move(w, to, true);
    // The release comes at the end point, after the single move. Each helper drag therefore makes
    // exactly one step of change.
    Release(w, to);
}

// Sends a vertical angle delta with no pixel delta. 120 is one notch; a positive value is what the
// test cases call a notch away.
void Wheel(QWidget* w, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void DoubleClick(QWidget* w, QPoint pos)
{
    // Only the double-click event is sent, with no press or release before it. The view must act
    // on this event alone.
    Send(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

class ViewMouseTest : public ::testing::Test
{
protected:
    // Every fixture test starts from one spectrum pane with a known window and fresh per-pixel
    // steps.
    void SetUp() override
    {
        // Cleared because the converter-offset test sets this process-wide value.
        g_FreqOffset = 0.0;
        view.ShowPane(QStringLiteral("Spec"));
        view.m_spec->SetXWindow(100.0, 300.0);   // 0.5 MHz per pixel
        view.m_spec->SetYWindow(-110.0, -50.0);  // 0.2 dB per pixel
        // Without this paint the steps listed above are unknown to the pane, and the drag and
        // wheel arithmetic in the tests would not hold.
        Render();
    }

    // Cleared again here so a failed offset test cannot leak 6000 into later tests.
    void TearDown() override { g_FreqOffset = 0.0; }

    // The panes learn their per-pixel steps from a paint.
    void Render() { view.grab(); }

    // A fresh view for each test, so pause state, answered questions and windows never carry over.
    CMouseView view;
};

// The factor rises linearly from 0.01 at the cell's outer edge, by 9/199 per pixel, to 9.01 at its
// inner edge 199 px away. For example, x = 106 is 66 px from edge 40, giving 66 x 9 / 199 + 0.01,
// about 2.995.
TEST(ViewDragFactor, RunsFromTheOuterToTheInnerEndOfTheCell)
{
    const QRect left(40, 301, 200, 20);    // left edge 40, right edge 239
    const QRect right(240, 301, 200, 20);  // left edge 240, right edge 439
    struct Case
    {
        const char* name;
        int x;
        QRect cell;
        bool fromRight;
        double factor;
    };
    // fromRight measures the distance from the cell's right edge. In the right cell the outer end
    // is therefore 439.
    const std::vector<Case> cases = {
        {"left cell, outer end", 40, left, false, 0.01},
        {"left cell, middle of the band", 239, left, false, 9.01},
        {"left cell, one third", 106, left, false, 66 * 9.0 / 199 + 0.01},
        {"left of the left cell stays at the minimum", 20, left, false, 0.01},
        {"right cell, outer end", 439, right, true, 0.01},
        {"right cell, middle of the band", 240, right, true, 9.01},
        {"right of the right cell", 460, right, true, 21 * 9.0 / 199 + 0.01},
        {"cell one pixel wide", 300, QRect(300, 0, 1, 5), false, 0.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(CViewBase::XDragFactor(c.x, c.cell, c.fromRight), c.factor);
    }

    // Y factors are measured upward from the cell's bottom row and top out at 0.91. Example: row
    // 199 is 100 rows up, so 100 x 0.9 / 100 + 0.01 = 0.91.
    const QRect yCell(0, 199, 40, 101);  // top 199, bottom 299
    EXPECT_DOUBLE_EQ(CViewBase::YDragFactor(299, yCell), 0.01);
    EXPECT_DOUBLE_EQ(CViewBase::YDragFactor(199, yCell), 0.91);
    EXPECT_DOUBLE_EQ(CViewBase::YDragFactor(10, QRect(0, 10, 40, 1)), 0.01);
}

TEST_F(ViewMouseTest, DragInTheLeftXCellMovesOnlyTheStart)
{
    CScriptedPrompt prompt;  // one plain pane: no question
    // 10 px right at 0.5 MHz per pixel: dx = -5 MHz, factor at x = 50.
    Drag(&view, QPoint(40, kXBandY), QPoint(50, kXBandY));
    // The start rises by -dx x factor: 5 x (10 x 9 / 199 + 0.01), about 2.31 MHz, giving about
    // 102.31. Dragging right in the left cell narrows the window from its start.
    EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 100.0 + 5.0 * (10 * 9.0 / 199 + 0.01));
    EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 300.0);
}

TEST_F(ViewMouseTest, PointerLeavingTheLeftCellKeepsTheDragDirection)
{
    // 10 px left, out of the band: the start still moves left (the range widens), at the slowest
    // speed, rather than running the other way.
    Drag(&view, QPoint(40, kXBandY), QPoint(30, kXBandY));
    // The pointer at x = 30 is left of the cell, so the factor clamps to 0.01. The start drops by
    // 5 x 0.01 to 99.95.
    EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 100.0 - 5.0 * 0.01);
    EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 300.0);
}

TEST_F(ViewMouseTest, DragToTheRightEdgeOfTheRightCellGrowsTheEndByItsSlowestFactor)
{
    // 10 px right ends at x = 439, the right cell's outer edge, where the factor is 0.01. The end
    // grows by 5 MHz x 0.01 = 0.05.
    Drag(&view, QPoint(429, kXBandY), QPoint(439, kXBandY));
    EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 300.05);
    EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 100.0);
}

TEST_F(ViewMouseTest, DragInsideAZoomedPlotMovesTheContentWithThePointer)
{
    // A drag inside the plot pans the window: both ends shift by the same amount and the span
    // stays 200 MHz.
    Drag(&view, QPoint(200, 150), QPoint(220, 150));
    // 20 px right at 0.5 MHz per pixel: the window moves 10 MHz down.
    EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 90.0);
    EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 290.0);
}

TEST_F(ViewMouseTest, YEdgeDragsChangeOnlyThePaneUnderThePointer)
{
    // Bottom cell, pointer 10 rows up from the cell's bottom edge: dy = 2 dB, factor 0.1 x 0.9 + 0.01.
    Drag(&view, QPoint(20, 299), QPoint(20, 289));
    // k works out to 0.1, so the start rises by 0.2 dB to -109.8. EXPECT_NEAR absorbs the rounding
    // in the factor.
    const double k = 10 * 0.9 / 100 + 0.01;
    EXPECT_NEAR(view.m_spec->GetYFrom(), -110.0 + k * 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(view.m_spec->GetYTo(), -50.0);
}

TEST_F(ViewMouseTest, WaterfallBottomCellDragChangesItsTimeScaleNotItsLevels)
{
    view.ShowPane(QStringLiteral("Waterfall"));
    view.m_waterfall->SetYWindow(-110.0, -50.0);
    // A waterfall without lines draws nothing and learns no steps.
    view.m_waterfall->SetClock([nowMs = qint64{1'700'000'000'000}]() mutable { return nowMs += 25; });
    view.m_waterfall->SetTimeScale(25);  // one line per image row
    for (int i = 0; i < 3; ++i)
        view.AddWaterfallLine(std::vector<double>(100, -80.0));
    Render();
    // Both readings come after the render, because the pane learns its per-row level step from a
    // paint.
    const int before = view.m_waterfall->GetMsPerRow();
    const double perRow = view.m_waterfall->GetYPerPixel();
    ASSERT_GT(perRow, 0.0);
    // 5 rows up: dy = 5 rows of levels, and ten milliseconds per image row for each unit of dy.
    Drag(&view, QPoint(20, 290), QPoint(20, 285));
    // The cast truncates the added milliseconds. Example: a step of 0.2 per row gives 5 x 0.2 x 10
    // = 10 ms more. The level window must stay as it was.
    EXPECT_EQ(view.m_waterfall->GetMsPerRow(), before + static_cast<int>(5 * perRow * 10.0));
    EXPECT_DOUBLE_EQ(view.m_waterfall->GetYFrom(), -110.0);
    EXPECT_DOUBLE_EQ(view.m_waterfall->GetYTo(), -50.0);
}

TEST_F(ViewMouseTest, MiddleYCellOfAnOscillogramWheelMovesTraceZeroDragMovesBoth)
{
    view.ShowPane(QStringLiteral("Osc"));
    // The window spans 3 V over 300 rows, so 0.01 V per row.
    view.m_osc->SetYWindow(-1.5, 1.5);  // 0.01 V per row
    Render();
    const QPoint middle(20, 150);

    // In the middle cell the wheel shifts trace 0 only. Trace 1 stays at zero.
    Wheel(&view, middle, 120);
    // dy = 1200 x 0.01 / 25
    EXPECT_NEAR(view.m_osc->GetTraceOffset(0), 0.48, 1e-9);
    EXPECT_DOUBLE_EQ(view.m_osc->GetTraceOffset(1), 0.0);

    // 10 rows up at 0.01 V per row is 0.1 V. It is added to both traces, on top of the 0.48
    // already on trace 0.
    Drag(&view, middle, QPoint(20, 140));
    EXPECT_NEAR(view.m_osc->GetTraceOffset(0), 0.48 + 0.1, 1e-9);
    EXPECT_NEAR(view.m_osc->GetTraceOffset(1), 0.1, 1e-9);
}

// Auto-scale over flat samples keeps a window with height, so that once auto-scale is off the drag and
// the wheel in the level cells can still widen it.
TEST_F(ViewMouseTest, AFlatOscillogramStaysWidenableAfterItsAutoScale)
{
    view.ShowPane(QStringLiteral("Osc"));
    // Both a zero level and a non-zero level are tried. A flat window around either value must
    // still have height.
    for (double level : {0.0, 0.25})
    {
        SCOPED_TRACE(level);
        // Auto-scale is switched back on for each level before the new data is set.
        view.m_osc->SetAutoScale(true, false);
        view.SetOscData(std::vector<double>(256, level));
        Render();
        EXPECT_LT(view.m_osc->GetYFrom(), level);
        EXPECT_GT(view.m_osc->GetYTo(), level);
        // OnEnableAutoScale acts as a toggle. The assertion checks that it turned auto-scale off,
        // which the drags below need.
        view.OnEnableAutoScale();
        ASSERT_FALSE(view.m_osc->IsAutoScale());

        // The top cell dragged up raises the window's end, the bottom cell dragged down lowers its start.
        const double from = view.m_osc->GetYFrom();
        const double to = view.m_osc->GetYTo();
        // Rows 50 and 40 are in the top cell (rows -1..99). Moving up raises the window's end.
        Drag(&view, QPoint(20, 50), QPoint(20, 40));
        EXPECT_GT(view.m_osc->GetYTo(), to);
        // Rows 250 and 260 are in the bottom cell (rows 199..299). Moving down lowers the window's
        // start.
        Drag(&view, QPoint(20, 250), QPoint(20, 260));
        EXPECT_LT(view.m_osc->GetYFrom(), from);
        const double span = view.m_osc->GetYTo() - view.m_osc->GetYFrom();
        // A notch towards the user in the top cell is expected to change the span. A window with
        // no height would make it a no-op.
        Wheel(&view, QPoint(20, 50), -120);
        EXPECT_NE(view.m_osc->GetYTo() - view.m_osc->GetYFrom(), span) << "the wheel changes nothing";
    }
}

TEST_F(ViewMouseTest, WheelZoomsAroundThePointer)
{
    struct Case
    {
        const char* name;
        QPoint pos;
        int delta;
        double xFrom, xTo, yFrom, yTo;
    };
    // 0.1 MHz per pixel over 400 px; the plot's last column is 439, so the right share is 199/400.
    const std::vector<Case> cases = {
        {"notch away at the centre widens", QPoint(240, 150), 120, 94.0, 140.0 + 5.97, -110.0, -50.0},
        {"notch towards narrows", QPoint(240, 150), -120, 106.0, 140.0 - 5.97, -110.0, -50.0},
        // Shares 100/4000 and 99/4000 of 120 MHz.
        {"left X cell moves the start only", QPoint(140, kXBandY), 120, 97.0, 140.0, -110.0, -50.0},
        {"right X cell moves the end only", QPoint(340, kXBandY), 120, 100.0, 142.97, -110.0, -50.0},
        // dy = 1200 x 0.2 / 25 = 9.6 dB; the pointer's row share is 250 / 300.
        {"bottom Y cell lowers the start", QPoint(20, 250), 120, 100.0, 140.0, -110.0 - 9.6 * 250 / 300,
         -50.0},
        {"top Y cell raises the end", QPoint(20, 50), 120, 100.0, 140.0, -110.0, -50.0 + 9.6 * 250 / 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case resets both windows and repaints. The cases then all start from the same 0.1
        // MHz per pixel and never add up.
        view.m_spec->SetXWindow(100.0, 140.0);
        view.m_spec->SetYWindow(-110.0, -50.0);
        Render();
        Wheel(&view, c.pos, c.delta);
        EXPECT_NEAR(view.m_spec->GetXFrom(), c.xFrom, 1e-9);
        EXPECT_NEAR(view.m_spec->GetXTo(), c.xTo, 1e-9);
        EXPECT_NEAR(view.m_spec->GetYFrom(), c.yFrom, 1e-9);
        EXPECT_NEAR(view.m_spec->GetYTo(), c.yTo, 1e-9);
    }
}

TEST_F(ViewMouseTest, WaterfallWheelStepsItsTimeScaleInTheBottomCell)
{
    view.ShowPane(QStringLiteral("Waterfall"));
    Render();
    const int before = view.m_waterfall->GetMsPerRow();
    // 120 x 10 = 1200; divided by 50 this gives 24 ms more per row in the bottom cell.
    Wheel(&view, QPoint(20, 250), 120);  // 1200 / 50 ms more per row
    EXPECT_EQ(view.m_waterfall->GetMsPerRow(), before + 24);
}

TEST_F(ViewMouseTest, WaterfallQuestionIsAskedUntilTheFirstYes)
{
    // With a waterfall also shown, an X change in the spectrum raises the reset question.
    view.ShowTwoPanes(QStringLiteral("Spec"), QStringLiteral("Waterfall"));
    view.SetXWindow(100.0, 140.0);
    Render();
    const QPoint inSpectrum(240, 80);
    const QString question = QStringLiteral("The waterfall will be reset. Do you want to continue?");
    {
        CScriptedPrompt prompt;
        // The first answer is No. Nothing may change, and the question will be asked again.
        prompt.Answer(QMessageBox::No, question);
        Wheel(&view, inSpectrum, 120);
        EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 100.0) << "No drops the change";
        EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 140.0);
    }
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, question);
        Wheel(&view, inSpectrum, 120);
        EXPECT_LT(view.m_spec->GetXFrom(), 100.0) << "Yes lets it through";
        // Once Yes is given, both panes get the same X start.
        EXPECT_DOUBLE_EQ(view.m_waterfall->GetXFrom(), view.m_spec->GetXFrom());
        // Only one question is asked under Yes, and it offers exactly Yes and No.
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    {
        // Never again for this view: an unscripted question would fail the test here.
        CScriptedPrompt prompt;
        const double before = view.m_spec->GetXFrom();
        Wheel(&view, inSpectrum, 120);
        const double afterWheel = view.m_spec->GetXFrom();
        // The upper pane's X band lies at rows 137..156.
        Drag(&view, QPoint(40, 145), QPoint(30, 145));
        EXPECT_LT(afterWheel, before);
        EXPECT_LT(view.m_spec->GetXFrom(), afterWheel);
        EXPECT_TRUE(prompt.Asked().empty());
    }
}

TEST_F(ViewMouseTest, XDoubleClickAsksAgainUntilTheRangeIsValid)
{
    CScriptedPrompt prompt;
    QString title;
    QString shown;
    // The expected text uses CUtils::FormatValue with the same arguments, so it matches the view's
    // own formatting of the 0 and 1000 limits.
    const QString limits = QStringLiteral("Wrong range specified! Acceptable range is %1 to %2")
                               .arg(CUtils::FormatValue(0.0, 2, 4), CUtils::FormatValue(1000.0, 2, 4));
    // The dialog is run three times. A start above the end is rejected, then an end above the 1000
    // limit, and then 150..250 is accepted. Each rejection shows the limits in an Ok box.
    prompt.RunDialog(TypeRange(QStringLiteral("10"), QStringLiteral("5"), &title, "m_pOkButton", &shown))
        .Answer(QMessageBox::Ok, limits)
        .RunDialog(TypeRange(QStringLiteral("150"), QStringLiteral("2000")))
        .Answer(QMessageBox::Ok, limits)
        .RunDialog(TypeRange(QStringLiteral("150"), QStringLiteral("250")));

    DoubleClick(&view, QPoint(100, kXBandY));

    EXPECT_EQ(title, QStringLiteral("Frequency Range Input"));
    // The first dialog opens showing the current start, 100, with two decimals.
    EXPECT_EQ(shown, QStringLiteral("100.00"));
    // Zero pending means every scripted dialog and answer was used. None were left over and none
    // were missing.
    EXPECT_EQ(prompt.Pending(), 0u);
    EXPECT_DOUBLE_EQ(view.m_spec->GetXFrom(), 150.0);
    EXPECT_DOUBLE_EQ(view.m_spec->GetXTo(), 250.0);
}

TEST_F(ViewMouseTest, DoubleClickDialogsByPaneAndBand)
{
    struct Case
    {
        const char* name;
        const char* pane;
        QPoint pos;
        const char* title;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"spectrum levels", "Spec", QPoint(20, 150), "Amplitude Range Input", "-110.00"},
        {"oscillogram time in ms", "Osc", QPoint(100, kXBandY), "Time Range Input", "1.00"},
        {"oscillogram levels in mV", "Osc", QPoint(20, 150), "Amplitude Range Input", "-1000.00"},
    };
    // Both oscillogram windows are set before the loop, so its dialogs show known starts: 1 ms and
    // -1 V (-1000 mV).
    view.m_osc->SetXWindow(0.001, 0.005);
    view.m_osc->SetYWindow(-1.0, 1.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.ShowPane(QLatin1String(c.pane));
        Render();
        // Both starts are read before the dialog and compared after it. Cancel must leave both
        // axes unchanged.
        IGraphic* pane = view.GetGraphic(QLatin1String(c.pane));
        const double xFrom = pane->GetXFrom();
        const double yFrom = pane->GetYFrom();
        CScriptedPrompt prompt;
        QString title;
        QString shown;
        prompt.RunDialog(
            TypeRange(QStringLiteral("1"), QStringLiteral("2"), &title, "m_pCancelButton", &shown));
        DoubleClick(&view, c.pos);
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(shown, QLatin1String(c.shown));
        EXPECT_DOUBLE_EQ(pane->GetXFrom(), xFrom) << "Cancel changes nothing";
        EXPECT_DOUBLE_EQ(pane->GetYFrom(), yFrom);
    }

    // A typed level range reaches every shown pane.
    view.ShowPane(QStringLiteral("Spec"));
    Render();
    CScriptedPrompt prompt;
    prompt.RunDialog(TypeRange(QStringLiteral("-120"), QStringLiteral("-30")));
    DoubleClick(&view, QPoint(20, 150));
    EXPECT_DOUBLE_EQ(view.m_spec->GetYFrom(), -120.0);
    EXPECT_DOUBLE_EQ(view.m_spec->GetYTo(), -30.0);
}

TEST_F(ViewMouseTest, WithAConverterOffsetTheXDoubleClickOnlyWarns)
{
    // A non-zero converter offset turns the X double-click into a single warning for both pane
    // kinds.
    g_FreqOffset = 6000.0;
    view.m_osc->SetXWindow(0.001, 0.005);
    for (const char* name : {"Spec", "Osc"})
    {
        SCOPED_TRACE(name);
        view.ShowPane(QLatin1String(name));
        Render();
        IGraphic* pane = view.GetGraphic(QLatin1String(name));
        const double xFrom = pane->GetXFrom();
        const double xTo = pane->GetXTo();
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Not available in the '6-18 GHz' mode!"));
        DoubleClick(&view, QPoint(100, kXBandY));
        // The single scripted warning was used, and no range dialog opened.
        EXPECT_EQ(prompt.Pending(), 0u);
        ASSERT_EQ(prompt.Asked().size(), 1u) << "no range dialog";
        EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Warning);
        EXPECT_DOUBLE_EQ(pane->GetXFrom(), xFrom);
        EXPECT_DOUBLE_EQ(pane->GetXTo(), xTo);
    }
}

TEST_F(ViewMouseTest, PausedPaneWithTheSweepOnRefusesXChangesInAViewThatCannotZoomPaused)
{
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    // The test needs the process-wide synthesizer object and is skipped when it is absent.
    if (adf == nullptr)
        GTEST_SKIP() << "no synthesizer control in this process";
    adf->SetEnabled(true);
    // The view refuses to zoom while paused, and the sweep is enabled. Drag, wheel and
    // double-click on X must all be ignored.
    view.m_zoomWhilePaused = false;
    view.SetPauseState(1);
    CScriptedPrompt prompt;  // the X double-click must not open a dialog either

    Drag(&view, QPoint(40, kXBandY), QPoint(50, kXBandY));
    Wheel(&view, QPoint(240, 150), 120);
    DoubleClick(&view, QPoint(100, kXBandY));
    // The move goes over the X band. The cursor shape read next shows whether the view offers an X
    // drag.
    Move(&view, QPoint(100, kXBandY), false);
    const Qt::CursorShape shape = view.cursor().shape();
    const double refusedFrom = view.m_spec->GetXFrom();
    const double refusedTo = view.m_spec->GetXTo();

    // Only the view's answer changes. Pause state and sweep stay as they are, to show that this
    // one setting lets the wheel zoom.
    view.m_zoomWhilePaused = true;
    Wheel(&view, QPoint(240, 150), 120);
    const double zoomedFrom = view.m_spec->GetXFrom();
    // The synthesizer is switched back off before any expectation, so the shared device state is
    // left as it was found.
    adf->SetEnabled(false);

    // Over an X cell the cursor is normally SizeHor. An arrow shows that the drag is refused.
    EXPECT_EQ(shape, Qt::ArrowCursor);
    EXPECT_DOUBLE_EQ(refusedFrom, 100.0);
    EXPECT_DOUBLE_EQ(refusedTo, 300.0);
    EXPECT_LT(zoomedFrom, 100.0) << "a view that zooms while paused still zooms";
    EXPECT_TRUE(prompt.Asked().empty());
}

TEST_F(ViewMouseTest, CursorShapeTellsWhatADragWouldDo)
{
    struct Case
    {
        const char* name;
        QPoint pos;
        Qt::CursorShape shape;
    };
    const std::vector<Case> cases = {
        {"X cell", QPoint(300, kXBandY), Qt::SizeHorCursor},
        {"Y cell", QPoint(20, 50), Qt::SizeVerCursor},
        {"zoomed plot", QPoint(200, 150), Qt::OpenHandCursor},
        {"corner", QPoint(20, kXBandY), Qt::ArrowCursor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Move(&view, c.pos, false);
        EXPECT_EQ(view.cursor().shape(), c.shape);
    }
}

TEST(ViewResize, PanesAreStackedInEqualRowsAndTheRestStaysUncovered)
{
    CMouseView view;
    // All three panes are put in the shown list directly, bypassing ShowPane.
    view.m_Shown = {view.m_spec, view.m_waterfall, view.m_osc};
    view.resize(400, 301);
    // The view is never shown. The resize event is sent by hand so that the view runs its layout.
    QResizeEvent event(QSize(400, 301), QSize(447, 327));
    QApplication::sendEvent(&view, &event);
    // 301 rows split three ways gives 100 rows per pane. The last row, 300, is covered by no pane.
    EXPECT_EQ(view.m_spec->GetRect(), QRect(0, 0, 400, 100));
    EXPECT_EQ(view.m_waterfall->GetRect(), QRect(0, 100, 400, 100));
    EXPECT_EQ(view.m_osc->GetRect(), QRect(0, 200, 400, 100));

    view.ShowPane(QStringLiteral("Osc"));
    // After ShowPane leaves only one pane, the same event gives it the full 301 rows.
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(view.m_osc->GetRect(), QRect(0, 0, 400, 301));
}

TEST_F(ViewMouseTest, EachMoveIsPaintedOnce)
{
    view.show();
    // Waiting for the window to be exposed means the updates below lead to real paint events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    // The hover case runs first. Its pass ends with no button held, so the drag pass starts with a
    // fresh press.
    for (bool leftHeld : {false, true})
    {
        SCOPED_TRACE(leftHeld ? "dragging" : "hovering");
        Move(&view, QPoint(200, 150), false);
        if (leftHeld)
            Press(&view, QPoint(200, 150));
        // Pending paints from the press and the starting move are flushed before the counter is
        // zeroed. Only the next move is measured.
        QApplication::processEvents();
        view.m_paints = 0;
        Move(&view, QPoint(210, 140), leftHeld);
        QApplication::processEvents();
        EXPECT_EQ(view.m_paints, 1);
        // The view records the pointer's last position whether or not a button is held.
        EXPECT_EQ(view.m_LastPoint, QPoint(210, 140));
        if (leftHeld)
            Release(&view, QPoint(210, 140));
    }
}
}  // namespace
