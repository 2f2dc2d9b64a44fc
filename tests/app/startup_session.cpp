// The program's own start-up, as `Veltrano` runs it, in a child process of the start-up tests: once the
// main window is shown it prints "shown: <width> <height> <language>" and closes. The settings folder is the
// XDG_DATA_HOME of the caller.

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "apptranslator.h"
#include "globals.h"
#include "programentry.h"

int main(int argc, char* argv[])
{
    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:1", 1);
    setenv("KELTHAR_MESSAGES", "stderr", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunProgram(argc, argv,
                      [](QWidget* window)
                      {
                          QTimer::singleShot(0, window,
                                             [window]
                                             {
                                                 QTextStream(stdout) << "shown: " << window->width() << ' '
                                                                     << window->height() << ' '
                                                                     << g_Translator.GetLanguage() << '\n';
                                                 window->close();
                                                 QCoreApplication::quit();
                                             });
                      });
}
