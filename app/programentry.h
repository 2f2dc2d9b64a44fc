#pragma once

#include <functional>

class QWidget;

// The program's run from the command line to the end of the event loop: command line, application
// object, icon, settings file check, language, style sheet, correction tables and FFT option lists,
// then the main window with its stored rectangle for the life of the event loop. `shown` (when set)
// is called with the main window once it is shown, before the event loop starts.
int RunProgram(int argc, char* argv[], const std::function<void(QWidget*)>& shown = {});

// What a stop signal (SIGTERM, SIGHUP, SIGINT) does once the main window `window` is shown: nobody is
// there to answer from now on, and the window is closed from the event loop as the Exit command
// closes it, then the run ends.
void EndOnStopSignal(QWidget* window);
