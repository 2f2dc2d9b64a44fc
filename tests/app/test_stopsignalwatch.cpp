// The stop signals turned into one call on the GUI thread: raised in this process, they end nothing,
// the first one reaches the watch through the event loop and the later ones are dropped, and the
// process's own handling is put back when the watch goes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <signal.h>

#include <atomic>
#include <vector>

#include "stopsignalwatch.h"

namespace
{
std::atomic<int> g_handled{0};

void CountingHandler(int)
{
    ++g_handled;
}

// Each stop signal handled by CountingHandler for as long as it lives, and handled as before after.
class CCountingHandlers
{
public:
    CCountingHandlers()
    {
        struct sigaction action = {};
        action.sa_handler = CountingHandler;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(CStopSignalWatch::kSignals); ++i)
            sigaction(CStopSignalWatch::kSignals[i], &action, &m_previous[i]);
        g_handled = 0;
    }
    ~CCountingHandlers()
    {
        for (size_t i = 0; i < std::size(CStopSignalWatch::kSignals); ++i)
            sigaction(CStopSignalWatch::kSignals[i], &m_previous[i], nullptr);
    }
    CCountingHandlers(const CCountingHandlers&) = delete;
    CCountingHandlers& operator=(const CCountingHandlers&) = delete;

private:
    struct sigaction m_previous[std::size(CStopSignalWatch::kSignals)] = {};
};

sighandler_t HandlerOf(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// The event loop's passes until `spy` has `count` calls, or a bounded number of passes: the byte the
// handler wrote is already waiting, so one pass normally takes it.
void ProcessUntil(const QSignalSpy& spy, int count)
{
    for (int pass = 0; pass < 100 && spy.count() < count; ++pass)
        QCoreApplication::processEvents();
}

TEST(StopSignalWatchTest, EachStopSignalReachesTheEventLoopOnceAndNothingEnds)
{
    for (int first : CStopSignalWatch::kSignals)
    {
        SCOPED_TRACE(first);
        CCountingHandlers before;
        {
            CStopSignalWatch watch;
            ASSERT_TRUE(watch.IsInstalled());
            QSignalSpy spy(&watch, &CStopSignalWatch::stopRequested);
            // Caught before Start: it waits for the event loop of the window that will take it.
            raise(first);
            QCoreApplication::processEvents();
            EXPECT_EQ(spy.count(), 0);
            EXPECT_FALSE(watch.IsStopRequested());
            watch.Start();
            ProcessUntil(spy, 1);
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toInt(), first);
            EXPECT_TRUE(watch.IsStopRequested());

            // Every further stop signal, of any kind, is read and dropped: one exit runs.
            for (int again : CStopSignalWatch::kSignals)
                raise(again);
            for (int pass = 0; pass < 10; ++pass)
                QCoreApplication::processEvents();
            EXPECT_EQ(spy.count(), 1);
            EXPECT_EQ(g_handled, 0) << "the handlers found before were not called";
        }
        // After a stop the exit under way is not cut short by another signal.
        for (int signalNumber : CStopSignalWatch::kSignals)
            EXPECT_EQ(HandlerOf(signalNumber), SIG_IGN) << signalNumber;
        raise(first);
        EXPECT_EQ(g_handled, 0);
    }
}

TEST(StopSignalWatchTest, AWatchThatTookNoSignalPutsTheHandlersBack)
{
    CCountingHandlers before;
    {
        CStopSignalWatch watch;
        watch.Start();
        for (int signalNumber : CStopSignalWatch::kSignals)
            EXPECT_NE(HandlerOf(signalNumber), CountingHandler);
    }
    for (int signalNumber : CStopSignalWatch::kSignals)
    {
        EXPECT_EQ(HandlerOf(signalNumber), CountingHandler) << signalNumber;
        raise(signalNumber);
    }
    EXPECT_EQ(g_handled, static_cast<int>(std::size(CStopSignalWatch::kSignals)));

    // A watch after it works as the first did.
    CStopSignalWatch next;
    ASSERT_TRUE(next.IsInstalled());
    QSignalSpy spy(&next, &CStopSignalWatch::stopRequested);
    next.Start();
    raise(SIGHUP);
    ProcessUntil(spy, 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST(StopSignalWatchTest, OneWatchAtATime)
{
    CCountingHandlers before;
    CStopSignalWatch first;
    CStopSignalWatch second;
    EXPECT_TRUE(first.IsInstalled());
    EXPECT_FALSE(second.IsInstalled()) << "the handler writes to one socket";
    QSignalSpy spy(&first, &CStopSignalWatch::stopRequested);
    first.Start();
    second.Start();
    raise(SIGTERM);
    ProcessUntil(spy, 1);
    EXPECT_EQ(spy.count(), 1);
}
}  // namespace
