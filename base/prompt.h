#pragma once

#include <QColor>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Everything that waits for the operator goes through here: message boxes and questions, file,
// folder, text and colour dialogs, and the modal run of the program's own dialogs. The program answers
// with Qt's dialogs; tests install a scripted answerer, so no test ever blocks in a modal loop.
//
//   if (Prompt().Question(this, title, tr("Delete?"), QMessageBox::Yes | QMessageBox::No) ==
//   QMessageBox::Yes)
//
// The arguments mirror the Qt static functions they stand for. Prompts are asked on the GUI thread.
class IPrompt
{
public:
    virtual ~IPrompt() = default;

    // A message box; the button pressed, or the escape button's value when it was closed.
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // File and folder choosers: an empty text (or list) when the operator cancels.
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
    // The save chooser adds the filter's suffix to a name typed without one (WithFilterSuffix), so that
    // the open chooser with the same filter lists the file written. The dialog asked about replacing
    // the name it returned, not the completed one: when the completed name exists, the operator is
    // asked about replacing it, and No returns to the dialog.
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter);
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) = 0;

    // A line of text; *ok (when given) tells whether the dialog was accepted.
    virtual QString GetText(QWidget* parent, const QString& title, const QString& label,
                            QLineEdit::EchoMode mode, const QString& text, bool* ok) = 0;

    // The standard colour dialog: an invalid colour when the operator cancels.
    virtual QColor GetColor(const QColor& initial, QWidget* parent, const QString& title) = 0;

    // Runs a dialog of the program modally (its exec()) and returns its result code.
    virtual int Exec(QDialog& dialog) = 0;

    // The suffix of the first pattern of the filter's first entry ("rsd" for "Data files (*.rsd)",
    // "htm" for "Web pages (*.htm *.html)"); empty when that pattern names no plain suffix.
    static QString FilterSuffix(const QString& filter);
    // `path` with "." and the filter's suffix added when its file name has no suffix; unchanged when it
    // has one, when it is empty (cancelled), when it names a folder and when the filter names no suffix.
    static QString WithFilterSuffix(const QString& path, const QString& filter);
    // The folder a chooser is to start in: `folder` when it is an existing folder, else the home
    // folder. A folder that is missing would be taken for a file name in its parent.
    static QString ExistingFolder(const QString& folder);
    // The folder a chooser starts in from the one remembered for it: none remembered stays none (the
    // chooser's own start), one since removed gives way to the home folder as in ExistingFolder.
    static QString RememberedFolder(const QString& folder);

    QMessageBox::StandardButton Information(
        QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton Warning(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton Critical(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton Question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                                QMessageBox::No,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

protected:
    // The save chooser itself: the name as the operator gave it, empty when cancelled.
    virtual QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;

private:
    // Asks whether the existing file `path` is to be replaced, as the save dialog does; true for Yes.
    bool ReplaceConfirmed(QWidget* parent, const QString& caption, const QString& path);
};

// The answerer in use: Qt's dialogs unless another one was installed; nobody's while prompts are
// unattended.
IPrompt& Prompt();
// Makes `prompt` the answerer (nullptr: Qt's dialogs again) and returns the previous one, or nullptr
// when that was Qt's. The caller keeps ownership.
IPrompt* InstallPrompt(IPrompt* prompt);

// While the program ends on a stop signal nobody is there to answer. From SetPromptsUnattended(true)
// on, every prompt answers at once as closing it would, without showing (CUnattendedPrompt), whatever
// answerer is installed; and the menus and modal dialogs open at that moment are closed the same way
// (a message box as Escape closes it, any other dialog rejected), so that no modal loop holds the
// exit up. Their modal loops end when control returns to them. False gives the prompts back to the
// answerer installed.
void SetPromptsUnattended(bool unattended);
bool PromptsUnattended();
