#include "programentry.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QTimer>

#include "apptranslator.h"
#include "commandline.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "messagehandler.h"
#include "parameters.h"
#include "prompt.h"
#include "stopsignalwatch.h"
#include "veltrano.h"

void EndOnStopSignal(QWidget* window)
{
    SetPromptsUnattended(true);
    // The window closes from the event loop rather than from inside the call that took the signal;
    // quitting then ends every event loop, nested ones too, even with another window still open. A
    // window the operator's own exit already closed (the signal came while that exit asked something)
    // is not closed again: a second close would store every docked window as closed.
    QTimer::singleShot(0, window,
                       [window]
                       {
                           if (window->isVisible())
                               window->close();
                           QCoreApplication::quit();
                       });
}

int RunProgram(int argc, char* argv[], const std::function<void(QWidget*)>& shown)
{
    CCommandLine commandLine(argc, argv);
    QApplication app(argc, argv);
    // From here on a stop signal ends the run through the main window rather than where it found the
    // process. Nobody is there to answer from then on: the boxes open are closed unanswered and later
    // ones answer at once, those of the start-up too; the window, once there is one, is closed.
    CStopSignalWatch stopSignals;
    QWidget* mainWindow = nullptr;
    QObject::connect(&stopSignals, &CStopSignalWatch::stopRequested, &app,
                     [&mainWindow]
                     {
                         if (mainWindow != nullptr)
                             EndOnStopSignal(mainWindow);
                         else
                             SetPromptsUnattended(true);
                     });
    stopSignals.Start();
    // Messages the library raised while the process started (no front-end unit, for one) are shown
    // now, and later ones from the device thread reach the operator without stopping it.
    CMessageHandler::Install();

    app.setWindowIcon(QIcon(QApplication::applicationDirPath() + QStringLiteral("/Veltrano.ico")));

    // Before the first QSettings on the file: a damaged value there would end the program inside it.
    g_Parameters.CheckStoredFile();
    QString language;
    {
        QSettings settings(g_Parameters.FilePath(), QSettings::IniFormat);
        language = settings.value(QStringLiteral("Global/Language"), QLocale::system().name()).toString();
    }
    g_Translator.Load(language, false);

    QFile styleSheet(QStringLiteral(":/veltrano.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    g_DeviceThread.LoadCorrections();
    g_FftOptions.Init();

    int result = 0;
    {
        Veltrano window(commandLine.StartChannelType(), commandLine.StartWindow());
        Veltrano::RestoreGeometry(&window);
        window.show();
        mainWindow = &window;
        if (stopSignals.IsStopRequested())
            EndOnStopSignal(&window);
        if (shown)
            shown(&window);
        result = app.exec();
        mainWindow = nullptr;
        Veltrano::StoreGeometry(&window);
    }
    CMessageHandler::Uninstall();
    return result;
}
