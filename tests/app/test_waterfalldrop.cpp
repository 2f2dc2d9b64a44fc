// The range waterfall's buffer file dropped while scrolled back, in demo mode through the main window
// with the settings of a first start: "Write to buffer" unticked holds the GUI thread no longer for a
// buffer that keeps more, so the live lines are stamped when they come and the rows over the seconds of
// the untick are the lines that came, none repeated; the lines memory can hold come back at their own
// times behind them, with the window shown, hidden or the pane paused.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "costratio.h"
#include "demowindow.h"
#include "devicethread.h"
#include "optionswindow.h"
#include "rangeview.h"
#include "tempdir.h"
#include "threadtime.h"
#include "veltrano.h"
#include "viewinput.h"
#include "waterfallgraphic.h"
#include "waterfallpage.h"

namespace
{
constexpr int kLinePeriodMs = CQWaterfallGraphicBase::kLinePeriodMs;

class WaterfallDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        ASSERT_NE(waterfall, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return waterfall->GetPointCount() > 0; }, 10000));
        points = waterfall->LivePage().count;
        ASSERT_GT(points, 1);
        auto* options = window->findChild<COptionsWindow*>();
        ASSERT_NE(options, nullptr);
        edit = options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"));
        check = options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
        ASSERT_TRUE(edit && check);
        // Lines come one line period apart until the clock follows the wall, as a fast input brings them.
        clockMs = waterfall->GetRangeEnd();
        waterfall->SetClock([this] { return Clock(); });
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

    qint64 Clock()
    {
        if (wallClock)
            return clockMs = wallBaseMs + wall.elapsed();
        return clockMs += kLinePeriodMs;
    }

    // From here on the lines are stamped with the time they come at, as the program stamps them.
    void FollowTheWall()
    {
        wallBaseMs = clockMs;
        wall.start();
        wallClock = true;
    }

    // The operator types the path and ticks "Write to buffer".
    void TickBuffer(const char* name)
    {
        edit->setText(QString::fromStdString(dir.File(name)));
        if (check->isChecked())
            check->click();
        check->click();
        ASSERT_TRUE(waterfall->HasBufferFile());
    }

    // Line `id`: the floor with one line at a point of its own and its number as its first level, so
    // that no two lines, and no two rows merged of different lines, are alike.
    std::vector<double> Line(int id) const
    {
        std::vector<double> levels(static_cast<size_t>(points), -160.0);
        levels[static_cast<size_t>(1 + (id * 37) % (points - 1))] = -20.0;
        levels[0] = 1000.0 + id;
        return levels;
    }

    // n lines handed to the view as the data tick hands them; those the pane takes (none while paused)
    // are noted at the time it gave them.
    void Push(int n)
    {
        for (int i = 0; i < n; ++i, ++pushed)
        {
            const WaterfallLinePtr before = waterfall->LivePage().newest;
            range->AddWaterfallLine(Line(pushed));
            const WaterfallLinePtr& newest = waterfall->LivePage().newest;
            if (newest && newest != before)
                came[newest->timeMs] = 1000.0 + pushed;
        }
    }

    // The wheel over the time axis's lowest cell, until a row merges `lines` lines.
    void SetLinesPerRow(int lines)
    {
        const QPoint axis = waterfall->GetYLabelRect(0).center();
        for (int notch = 0; notch < 100 && waterfall->GetLinesPerRow() != lines; ++notch)
            Wheel(range, axis, waterfall->GetLinesPerRow() > lines ? -120 : 120);
        ASSERT_EQ(waterfall->GetLinesPerRow(), lines);
    }

    // The wheel over the plot, back in time to the start of the record, and the pane painted there.
    void ScrollBackToTheStart()
    {
        range->grab();
        const QPoint inPlot = waterfall->GetPlotRect().center();
        for (int notch = 0; notch < 1000 && waterfall->GetWindowStart() > waterfall->GetRangeStart(); ++notch)
            Wheel(range, inPlot, -120);
        ASSERT_LT(waterfall->GetWindowEnd(), waterfall->GetRangeEnd()) << "not scrolled back";
        range->grab();
    }

    // The lines kept of the buffer file, read back meanwhile, in place. Only the calls queued to the
    // GUI thread are delivered while this waits, never a timer's: no data tick adds lines of its own.
    bool WaitForKeptLines()
    {
        QElapsedTimer waited;
        waited.start();
        while (waterfall->IsKeepingNewestLines() && waited.elapsed() < 30000)
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QTest::qSleep(1);
        }
        return !waterfall->IsKeepingNewestLines();
    }

    CTempDir dir;
    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* check = nullptr;
    int points = 0;
    qint64 clockMs = 0;
    bool wallClock = false;
    qint64 wallBaseMs = 0;
    QElapsedTimer wall;
    int pushed = 0;
    std::map<qint64, double> came;  // the lines the view was handed, by time, told by their first level
};

// Forty seconds of lines into the buffer, the pane scrolled back to their start, "Write to buffer"
// unticked while lines go on coming as the wall clock brings them: over the seconds around the untick no
// row is the one before it again. A stall of the GUI thread would stamp the next line late, and the gap
// would be filled with copies of the newest line: rows of four lines each show them within a few.
TEST_F(WaterfallDropTest, TheRowsOverAnUntickWhileScrolledBackAreTheLinesThatCame)
{
    SetLinesPerRow(4);
    TickBuffer("history.rwb");
    Push(40 * 1000 / kLinePeriodMs);
    ScrollBackToTheStart();
    if (HasFatalFailure())
        return;
    // A paint's time of this pane scrolled back, on this machine as busy as it is now: a wheel notch
    // forward and one back, each painted as the operator's notch is.
    qint64 notchPaintMs = 0;
    for (const int delta : {120, -120})
    {
        Wheel(range, waterfall->GetPlotRect().center(), delta);
        QElapsedTimer paint;
        paint.start();
        range->grab();
        notchPaintMs = std::max(notchPaintMs, paint.elapsed());
    }
    ASSERT_LT(waterfall->GetWindowEnd(), waterfall->GetRangeEnd()) << "not scrolled back";

    FollowTheWall();
    const qint64 startMs = clockMs;
    qint64 untickMs = 0;
    int due = 0;
    // Where this loop itself came late to its next line (a busy machine, a paint): the view fills such
    // a gap with copies of the line before, as it should. The untick's own turns (the click, and the one
    // in which the lines kept come back) may take a paint's time, no more: no longer than a notch's
    // paint or the longest gap between two lines before the untick.
    std::vector<std::pair<qint64, qint64>> lateGaps;
    qint64 lastLineMs = startMs;
    qint64 longestBeforeMs = 0;
    std::vector<qint64> untickTurnsMs;
    const auto pushOne = [&](bool untickTurn)
    {
        Push(1);
        const qint64 gapMs = clockMs - lastLineMs;
        if (untickMs == 0)
            longestBeforeMs = std::max(longestBeforeMs, gapMs);
        if (untickTurn)
            untickTurnsMs.push_back(gapMs);
        if (gapMs > 2 * kLinePeriodMs && (!untickTurn || gapMs <= std::max(longestBeforeMs, notchPaintMs)))
            lateGaps.emplace_back(lastLineMs, clockMs);
        lastLineMs = clockMs;
        due = static_cast<int>(wall.elapsed() / kLinePeriodMs) + 1;
    };
    while (wall.elapsed() < 3200)
    {
        if (untickMs == 0 && wall.elapsed() >= 1000)
        {
            // A line right before the click and one right after it: only the click lies between them.
            pushOne(false);
            untickMs = Clock();
            check->click();
            ASSERT_FALSE(waterfall->HasBufferFile());
            pushOne(true);
        }
        // A line at each line period of the wall clock; a late one is stamped late.
        if (wall.elapsed() >= static_cast<qint64>(due) * kLinePeriodMs)
            pushOne(false);
        const bool keeping = waterfall->IsKeepingNewestLines();
        QTest::qWait(1);
        if (keeping && !waterfall->IsKeepingNewestLines())
            pushOne(true);
    }
    // What comes while the kept lines are awaited (the demo's own lines, late on a busy machine) is
    // past the seconds of the untick.
    const qint64 lastPushedMs = lastLineMs;
    ASSERT_TRUE(WaitForKeptLines());
    range->grab();

    const WaterfallLineList& rows = waterfall->LivePage().rows;
    ASSERT_GT(rows.size(), 1);
    const auto inLateGap = [&lateGaps](qint64 olderMs, qint64 newerMs)
    {
        return std::any_of(lateGaps.begin(), lateGaps.end(),
                           [&](const std::pair<qint64, qint64>& gap)
                           { return olderMs >= gap.first && newerMs <= gap.second; });
    };
    int repeats = 0;
    for (int i = 0; i + 1 < rows.size(); ++i)
    {
        if (rows[i + 1]->timeMs < startMs || rows[i]->timeMs > lastPushedMs ||
            rows[i]->levels != rows[i + 1]->levels || inLateGap(rows[i + 1]->timeMs, rows[i]->timeMs))
            continue;
        if (repeats++ < 3)
            ADD_FAILURE() << "the row of " << rows[i]->timeMs - untickMs
                          << " ms after the untick repeats the one " << rows[i]->timeMs - rows[i + 1]->timeMs
                          << " ms before it";
    }
    EXPECT_EQ(repeats, 0) << "rows over the untick that repeat the one before; the untick's turns took "
                          << testing::PrintToString(untickTurnsMs) << " ms, a notch's paint " << notchPaintMs
                          << " ms, the longest gap before it " << longestBeforeMs << " ms";
    // The history memory can hold came back behind the lines of the untick's seconds.
    EXPECT_LT(rows.last()->timeMs, startMs) << "no row older than the untick's seconds";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("history.rwb"))));
}

// The untick's own time on the GUI thread does not grow with what the pane keeps: four times the lines
// memory holds (a row of four lines instead of one, over the same plot and the same buffer file) cost
// the untick within twice its processor time. Reading them back there grows with them.
TEST_F(WaterfallDropTest, TheUntickHoldsTheGuiThreadNoLongerForAHistoryFourTimesAsLong)
{
    // A buffer of more than twice the longer history, so that scrolled back to its start memory holds
    // none of the lines kept.
    int files = 0;
    const auto untickCost = [&](int linesPerRow)
    {
        SetLinesPerRow(linesPerRow);
        const std::string name = "cost" + std::to_string(files++) + ".rwb";
        TickBuffer(name.c_str());
        const int history = waterfall->GetRowCount() * 4;
        Push(2 * history + 40);
        ScrollBackToTheStart();
        const double before = ThreadSeconds();
        check->click();
        const double cost = ThreadSeconds() - before;
        EXPECT_TRUE(WaitForKeptLines());
        return cost;
    };
    // A small plot: a screen of rows of four lines is soon filled.
    window->resize(900, 600);
    QCoreApplication::processEvents();
    range->grab();
    ASSERT_GT(waterfall->GetRowCount(), 20);
    CostRatio cost;
    for (int round = 0; round < 4; ++round)
    {
        cost.first = std::min(cost.first, untickCost(1));
        cost.second = std::min(cost.second, untickCost(4));
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(cost.SecondWithin(2.0)) << cost;
}

// The lines kept come back at their own times whatever the pane is doing while they are read: shown, in
// a window hidden (no paint asks for them) or paused. Every row is a line that came, at its time, none
// the one before again; the newest is the last line that came.
TEST_F(WaterfallDropTest, TheLinesKeptComeBackAtTheirOwnTimesShownHiddenOrPaused)
{
    // A row for every line.
    SetLinesPerRow(1);
    auto* pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
    ASSERT_NE(pause, nullptr);
    enum class While
    {
        Shown,
        Hidden,
        Paused
    };
    const struct
    {
        While what;
        const char* name;
        const char* file;
    } cases[] = {{While::Shown, "shown", "shown.rwb"},
                 {While::Hidden, "hidden", "hidden.rwb"},
                 {While::Paused, "paused", "paused.rwb"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TickBuffer(c.file);
        Push(waterfall->GetRowCount() * 3);
        ScrollBackToTheStart();
        if (HasFatalFailure())
            return;
        if (c.what == While::Hidden)
            window->hide();
        if (c.what == While::Paused)
            pause->click();
        check->click();
        ASSERT_FALSE(waterfall->HasBufferFile());
        // Lines go on coming while the history is read back (dropped while paused).
        Push(10);
        ASSERT_TRUE(WaitForKeptLines());
        if (c.what == While::Hidden)
            window->show();
        if (c.what == While::Paused)
            pause->click();
        Push(2);
        range->grab();

        const WaterfallLineList& rows = waterfall->LivePage().lines;
        ASSERT_GT(rows.size(), waterfall->GetRowCount() / 2) << "the history did not come back";
        int strays = 0;
        int repeats = 0;
        for (int i = 0; i < rows.size(); ++i)
        {
            const auto line = came.find(rows[i]->timeMs);
            if (line == came.end() || rows[i]->levels[0] != line->second)
                ++strays;
            if (i + 1 < rows.size() && rows[i]->levels == rows[i + 1]->levels)
                ++repeats;
        }
        EXPECT_EQ(strays, 0) << "rows at times no line came at, or of another line";
        EXPECT_EQ(repeats, 0) << "rows that repeat the one before";
        EXPECT_EQ(rows.first()->levels[0], 1000.0 + pushed - 1) << "the newest line";
        EXPECT_EQ(waterfall->GetRangeStart(), rows.last()->timeMs) << "\"Total time\" is what the rows span";
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File(c.file))));
    }
}
// What may come while the kept lines are still being read: "Write to buffer" ticked again on another
// file, which is written from the whole history, oldest line first, so that scrolling back later reads
// the lines that came at their own times from it; or the program closed, which ends the reading with
// the pane and leaves no file behind.
TEST_F(WaterfallDropTest, ANewFileOrTheProgramsEndWhileTheLinesKeptAreRead)
{
    SetLinesPerRow(1);
    TickBuffer("left.rwb");
    const int history = waterfall->GetRowCount() * 3;
    Push(history);
    ScrollBackToTheStart();
    if (HasFatalFailure())
        return;
    check->click();
    ASSERT_TRUE(waterfall->IsKeepingNewestLines());
    TickBuffer("next.rwb");
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(waterfall->IsKeepingNewestLines());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("left.rwb"))));
    const int kept = waterfall->LivePage().lines.size();
    ASSERT_GE(kept, waterfall->GetRowCount()) << "the history did not come back before the new file";
    EXPECT_EQ(waterfall->LivePage().FileSize(),
              WaterfallPage::kFirstRecordOffset + kept * WaterfallPage::RecordSize(points))
        << "the new file does not hold the history kept";

    // More lines than memory holds: back at the start of the record, the lines come from the new file.
    const int keptOldestLevel = static_cast<int>(waterfall->LivePage().lines.last()->levels[0]);
    Push(history);
    ScrollBackToTheStart();
    if (HasFatalFailure())
        return;
    const WaterfallLineList& rows = waterfall->LivePage().lines;
    ASSERT_FALSE(rows.isEmpty());
    int strays = 0;
    for (const WaterfallLinePtr& row : rows)
    {
        const auto line = came.find(row->timeMs);
        if (line == came.end() || row->levels[0] != line->second)
            ++strays;
    }
    EXPECT_EQ(strays, 0) << "rows at times no line came at, or of another line";
    EXPECT_EQ(rows.last()->levels[0], keptOldestLevel) << "the oldest line kept, read from the new file";

    // Unticked again, the program closed at once.
    check->click();
    ASSERT_TRUE(waterfall->IsKeepingNewestLines());
    EXPECT_TRUE(window->close());
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("next.rwb"))));
}
}  // namespace
