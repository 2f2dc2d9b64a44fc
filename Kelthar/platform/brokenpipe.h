#pragma once

#include "platformexport.h"

namespace kplatform
{
// Makes a write to a socket whose peer has gone (a transceiver that rebooted, a daemon that restarted)
// fail with EPIPE instead of ending the process with SIGPIPE. Process-wide; a handler the program
// installed itself is left in place. Safe to call from any thread, any number of times.
KPLATFORM_API void IgnoreBrokenPipe();
}  // namespace kplatform
