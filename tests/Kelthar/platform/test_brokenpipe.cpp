/*
 * Checks that IgnoreBrokenPipe replaces the default SIGPIPE action with ignore, so a write to a
 * closed socket peer fails with EPIPE, and that it keeps a handler already installed.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "brokenpipe.h"

namespace
{
// Does nothing; only its address matters, compared in the second test.
void CountPipe(int)
{
}

struct sigaction CurrentPipeAction()
{
    struct sigaction current = {};
    sigaction(SIGPIPE, nullptr, &current);
    return current;
}
}  // namespace

TEST(BrokenPipe, AWriteToAClosedPeerFailsInsteadOfEndingTheProcess)
{
    // Start from the default action, so only IgnoreBrokenPipe can make it ignored.
    signal(SIGPIPE, SIG_DFL);
    kplatform::IgnoreBrokenPipe();
    EXPECT_EQ(CurrentPipeAction().sa_handler, SIG_IGN);

    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    close(pair[1]);
    // Without the call above this write ends the test process.
    const char byte = 1;
    EXPECT_EQ(write(pair[0], &byte, 1), -1);
    EXPECT_EQ(errno, EPIPE);
    close(pair[0]);
}

TEST(BrokenPipe, AHandlerThatTheProgramInstalledStays)
{
    signal(SIGPIPE, CountPipe);
    kplatform::IgnoreBrokenPipe();
    EXPECT_EQ(CurrentPipeAction().sa_handler, &CountPipe);
    // Restore the default so later tests start from it.
    signal(SIGPIPE, SIG_DFL);
}
