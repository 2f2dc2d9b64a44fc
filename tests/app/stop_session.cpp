// The program's own run (RunProgram), in a child process of the stop-signal tests, brought by the
// operator's paths to where a stop signal must not lose anything: demo mode entered through File >
// "Demo Mode" answered Yes in its real box, the band receiver tuned by the range pane, "Write to
// buffer" ticked with a path, and, as the environment asks, unsaved analyser memory and the real file
// dialog of File > "Load Parameters" left open. No answerer is installed: every box is Qt's own.
//
// Environment: STOP_SESSION_BUFFER (the buffer file's path), STOP_SESSION_MEMORY=1, STOP_SESSION_DIALOG=1.
// Standard output, one line each, flushed: "box" whenever a message box shows (from the application
// object's creation on, boxes of the start-up included), "tuned: <key> <MHz before> <MHz after>",
// "ready" once everything is in place (with the dialog: once it is shown), "closing" for each close
// event of the main window; "error: <what>" when a step could not be taken.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "devicethread.h"
#include "globals.h"
#include "optionswindow.h"
#include "parameters.h"
#include "programentry.h"
#include "rangeview.h"
#include "stopsession.h"

namespace
{
void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

bool Asked(const char* name)
{
    return qEnvironmentVariable(name) == QLatin1String("1");
}

// Runs `action` with the modal window once one is up: called before the code that opens it, from
// inside its modal loop.
void WhenModal(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(0,
                       [action]
                       {
                           if (QWidget* modal = QApplication::activeModalWidget())
                               action(modal);
                           else
                               WhenModal(action);
                       });
}

class CBoxReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr)
            Say(QStringLiteral("box"));
        return QObject::eventFilter(watched, event);
    }
};

// Called as the program's application object is made, before anything of the start-up can ask.
void ReportBoxes()
{
    QCoreApplication::instance()->installEventFilter(new CBoxReporter(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(ReportBoxes)

class CCloseCounter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            Say(QStringLiteral("closing"));
        return QObject::eventFilter(watched, event);
    }
};

void EnterDemoMode(QWidget* window)
{
    WhenModal(
        [](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr && box->text().contains(QStringLiteral("DEMO mode")))
                box->button(QMessageBox::Yes)->click();
            else
                Say(QStringLiteral("error: no demo question"));
        });
    window->findChild<QAction*>(QStringLiteral("m_pFileDemoModeAction"))->trigger();
    if (!g_DeviceThread.IsDemoMode())
        Say(QStringLiteral("error: not in demo mode"));
}

void Tune(QWidget* window)
{
    const QString key = g_DeviceThread.GetChannelPrefix() + QStringLiteral("DdcFreq");
    const double before = g_Parameters.GetDouble(QStringLiteral("Device"), key, 0.0);
    // A click on the range pane tunes the band receiver there.
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    emit view->changeDdcFreq(before + kTuneStepMHz);
    const double after = g_Parameters.GetDouble(QStringLiteral("Device"), key, 0.0);
    Say(QStringLiteral("tuned: %1 %2 %3").arg(key).arg(before, 0, 'f', 6).arg(after, 0, 'f', 6));
}

void WriteToBuffer(QWidget* window, const QString& path)
{
    auto* options = window->findChild<COptionsWindow*>();
    options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"))->setText(path);
    auto* check = options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
    if (!check->isChecked())
        check->click();
}

void Prepare(QWidget* window)
{
    EnterDemoMode(window);
    Tune(window);
    WriteToBuffer(window, qEnvironmentVariable("STOP_SESSION_BUFFER"));
    if (Asked("STOP_SESSION_MEMORY"))
    {
        // As a finished download leaves it: the image taken from the analyser and not saved yet.
        g_DeviceThread.m_MemoryImage = StopSessionMemoryImage();
        g_DeviceThread.m_nMemoryOrigin = 1;
    }
    if (!Asked("STOP_SESSION_DIALOG"))
    {
        Say(QStringLiteral("ready"));
        return;
    }
    WhenModal(
        [](QWidget* modal)
        {
            if (qobject_cast<QFileDialog*>(modal) == nullptr)
                Say(QStringLiteral("error: no file dialog"));
            Say(QStringLiteral("ready"));
        });
    // Returns once the dialog is gone.
    window->findChild<QAction*>(QStringLiteral("m_pFileLoadParamAction"))->trigger();
}
}  // namespace

int main(int argc, char* argv[])
{
    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:1", 1);
    setenv("KELTHAR_MESSAGES", "stderr", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return RunProgram(argc, argv,
                      [](QWidget* window)
                      {
                          window->installEventFilter(new CCloseCounter(window));
                          QTimer::singleShot(0, window, [window] { Prepare(window); });
                      });
}
