#pragma once

#include "prompt.h"

// Nobody answers: the program is ending on a stop signal and no box may hold the exit up. Each prompt
// answers at once, without showing, as closing it would: a message box its escape button (Cancel,
// else its only button, else its one reject button such as Close, else its one No), a chooser
// nothing, a text or colour dialog cancelled, a dialog of the program rejected.
class CUnattendedPrompt : public IPrompt
{
public:
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) override;
    QString GetText(QWidget* parent, const QString& title, const QString& label, QLineEdit::EchoMode mode,
                    const QString& text, bool* ok) override;
    QColor GetColor(const QColor& initial, QWidget* parent, const QString& title) override;
    int Exec(QDialog& dialog) override;

    // The button a message box with `buttons` answers when it is closed (Escape, its close button);
    // NoButton for a box that cannot be closed that way.
    static QMessageBox::StandardButton EscapeButton(QMessageBox::StandardButtons buttons);

protected:
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
};
