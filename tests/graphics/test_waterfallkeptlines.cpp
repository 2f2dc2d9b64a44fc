// The lines a waterfall keeps of a buffer file it leaves, read back off the GUI thread: in place behind
// the lines that came meanwhile, at their own times; dropped with the history when the page is reset,
// gets lines of another size, or the pane goes; and whole before a new file is written from them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "waterfallgraphic.h"
#include "waterfallpage.h"

namespace
{
constexpr int kPoints = 16;
constexpr int kLinePeriodMs = CQWaterfallGraphicBase::kLinePeriodMs;

// A pane of 50 rows, one line a row, writing a buffer file of 200 lines; line i has level i at point 0.
struct KeptPane
{
    KeptPane()
    {
        pane = std::make_unique<CQWaterfallGraphic>();
        pane->SetClock([this] { return nowMs; });
        pane->SetRect(QRect(0, 0, 227, 77));
        pane->SetFixedXRange(0.0, 100.0);
        pane->SetFixedYRange(-120.0, 0.0);
        pane->SetTimeScale(kLinePeriodMs);
        path = dir.filePath(QStringLiteral("kept.rwb"));
        EXPECT_TRUE(pane->SetBufferFile(true, path));
        Push(200);
    }

    // n lines, one a line period after the one before.
    void Push(int n)
    {
        for (int i = 0; i < n; ++i, ++pushed)
        {
            if (pane->LivePage().newest)
                nowMs = pane->LivePage().newest->timeMs + 1;
            std::vector<double> levels(kPoints, -100.0);
            levels[0] = pushed;
            pane->AddLine(levels);
        }
    }

    // Back to the oldest lines, read back there as a paint reads them.
    void ScrollBack()
    {
        pane->ScrollY(-1e6);
        ASSERT_GT(pane->GetPointCount(), 0);
        ASSERT_LT(pane->LivePage().lines.first()->timeMs, pane->GetRangeEnd() - 100 * kLinePeriodMs);
    }

    // The reading's result delivered as the event loop delivers it.
    bool WaitForKeptLines()
    {
        return QTest::qWaitFor([this] { return !pane->IsKeepingNewestLines(); }, 10000);
    }

    // The history in memory, newest first, is lines `newest`, `newest` - 1, ... at one line period apart.
    void ExpectLinesFrom(int newest, int count)
    {
        const WaterfallLineList& lines = pane->LivePage().lines;
        ASSERT_EQ(lines.size(), count);
        for (int i = 0; i < lines.size(); ++i)
        {
            EXPECT_EQ(lines[i]->levels[0], newest - i) << i;
            EXPECT_EQ(lines[i]->timeMs, lines.first()->timeMs - i * kLinePeriodMs) << i;
        }
        EXPECT_EQ(pane->GetRangeStart(), lines.last()->timeMs);
        EXPECT_EQ(pane->GetWindowEnd(), pane->GetRangeEnd());
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CQWaterfallGraphic> pane;
    qint64 nowMs = 1'700'000'000'000;
    int pushed = 0;
};

TEST(WaterfallKeptLines, ComeBehindTheLinesThatCameMeanwhileAtTheirOwnTimes)
{
    KeptPane p;
    p.ScrollBack();
    p.pane->SetBufferFile(false, p.path);
    // At once: the file is gone, the window follows the newest line, which alone is in memory.
    EXPECT_FALSE(QFileInfo::exists(p.path));
    ASSERT_TRUE(p.pane->IsKeepingNewestLines());
    p.ExpectLinesFrom(199, 1);
    p.Push(3);
    ASSERT_TRUE(p.WaitForKeptLines());
    // A screen of lines: the three that came and the newest the file held before them.
    p.ExpectLinesFrom(202, 50);
    EXPECT_GT(p.pane->GetPointCount(), 0);
}

TEST(WaterfallKeptLines, AreDroppedWithTheHistory)
{
    const struct
    {
        const char* what;
        std::function<void(KeptPane&)> drop;
    } cases[] = {
        {"a restart", [](KeptPane& p) { p.pane->Restart(); }},
        {"lines of another size",
         [](KeptPane& p)
         {
             // The first is dropped and ends the count; the next starts a new history.
             for (int i = 0; i < 2; ++i)
             {
                 p.nowMs += kLinePeriodMs + 1;
                 p.pane->AddLine(std::vector<double>(kPoints * 2, -50.0));
             }
         }},
        {"a new plot size", [](KeptPane& p) { p.pane->SetRect(QRect(0, 0, 227, 90)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        KeptPane p;
        p.ScrollBack();
        p.pane->SetBufferFile(false, p.path);
        ASSERT_TRUE(p.pane->IsKeepingNewestLines());
        c.drop(p);
        EXPECT_FALSE(p.pane->IsKeepingNewestLines());
        const int before = p.pane->LivePage().lines.size();
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_EQ(p.pane->LivePage().lines.size(), before) << "lines of the history dropped came back";
    }
}

// Ticked again while the lines are read: the new file is written from the whole history kept, so that
// scrolling back reads them from it.
TEST(WaterfallKeptLines, AreWholeBeforeANewFileIsWrittenFromThem)
{
    KeptPane p;
    p.ScrollBack();
    p.pane->SetBufferFile(false, p.path);
    ASSERT_TRUE(p.pane->SetBufferFile(true, p.path));
    EXPECT_FALSE(p.pane->IsKeepingNewestLines());
    p.ExpectLinesFrom(199, 50);
    EXPECT_EQ(p.pane->LivePage().FileSize(),
              WaterfallPage::kFirstRecordOffset + 50 * WaterfallPage::RecordSize(kPoints));
    p.Push(10);
    p.pane->ScrollY(-1e6);
    ASSERT_GT(p.pane->GetPointCount(), 0);
    const WaterfallLineList& lines = p.pane->LivePage().lines;
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.first()->levels[0], 199);
    EXPECT_EQ(lines.last()->levels[0], 150);
}

// The pane goes while its lines are read: the reading stops with it, and nothing is delivered to it.
TEST(WaterfallKeptLines, StopWithThePane)
{
    KeptPane p;
    p.ScrollBack();
    p.pane->SetBufferFile(false, p.path);
    p.pane.reset();
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(QFileInfo::exists(p.path));
}
}  // namespace
