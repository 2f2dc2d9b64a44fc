/*
 * Sets SIGPIPE to be ignored process-wide, but only while it still has its plain default
 * disposition.
 */
#include "brokenpipe.h"

#include <signal.h>

namespace kplatform
{
void IgnoreBrokenPipe()
{
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0)
        return;
    // A disposition installed with SA_SIGINFO is also left in place.
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0)
        return;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
}  // namespace kplatform
