// The program's own start-up, as `Veltrano` runs it, in a child process of the start-up tests: once the
// main window is shown it prints "shown: <width> <height> <language>" and closes. The settings folder is the
// XDG_DATA_HOME of the caller. Nobody is there to close a box: each one is written to standard error as
// "box: <text>" and answered with OK (else Close, as nobody is there to retry; else its first button);
// every other prompt is cancelled.

#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "apptranslator.h"
#include "globals.h"
#include "programentry.h"
#include "prompt.h"

namespace
{
class CLoggedPrompt : public IPrompt
{
public:
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        QTextStream(stderr) << "box: " << text << '\n';
        if (buttons.testFlag(QMessageBox::Ok))
            return QMessageBox::Ok;
        if (buttons.testFlag(QMessageBox::Close))
            return QMessageBox::Close;
        for (int button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1)
        {
            if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(button)))
                return static_cast<QMessageBox::StandardButton>(button);
        }
        return QMessageBox::NoButton;
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString GetExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    QString GetText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode, const QString&,
                    bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
    QColor GetColor(const QColor&, QWidget*, const QString&) override { return {}; }
    int Exec(QDialog&) override { return QDialog::Rejected; }

protected:
    QString AskSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};
}  // namespace

int main(int argc, char* argv[])
{
    setenv("KELTHAR_SDR_URI", "ip:127.0.0.1:1", 1);
    setenv("KELTHAR_MESSAGES", "stderr", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CLoggedPrompt prompt;
    InstallPrompt(&prompt);
    const int result = RunProgram(argc, argv,
                                  [](QWidget* window)
                                  {
                                      QTimer::singleShot(0, window,
                                                         [window]
                                                         {
                                                             QTextStream(stdout)
                                                                 << "shown: " << window->width() << ' '
                                                                 << window->height() << ' '
                                                                 << g_Translator.GetLanguage() << '\n';
                                                             window->close();
                                                             QCoreApplication::quit();
                                                         });
                                  });
    InstallPrompt(nullptr);
    return result;
}
