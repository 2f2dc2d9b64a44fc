#include "unattendedprompt.h"

#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>

QMessageBox::StandardButton CUnattendedPrompt::Message(QWidget*, QMessageBox::Icon, const QString& title,
                                                       const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton)
{
    // Nobody reads the box: what it says (a save that failed at the end, for one) goes to the messages.
    qWarning().noquote() << title + QStringLiteral(": ") + text;
    return EscapeButton(buttons);
}

QMessageBox::StandardButton CUnattendedPrompt::EscapeButton(QMessageBox::StandardButtons buttons)
{
    // The message box's own choice, in its order; a box given no button shows OK.
    if (buttons == QMessageBox::NoButton)
        return QMessageBox::Ok;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    const QDialogButtonBox box{QDialogButtonBox::StandardButtons(int(buttons))};
    const QList<QAbstractButton*> shown = box.buttons();
    if (shown.size() == 1)
        return QMessageBox::StandardButton(int(box.standardButton(shown.front())));
    for (QDialogButtonBox::ButtonRole role : {QDialogButtonBox::RejectRole, QDialogButtonBox::NoRole})
    {
        // Only a role held by one button names it; two of them name none.
        QAbstractButton* found = nullptr;
        int count = 0;
        for (QAbstractButton* button : shown)
        {
            if (box.buttonRole(button) == role)
            {
                found = button;
                ++count;
            }
        }
        if (count == 1)
            return QMessageBox::StandardButton(int(box.standardButton(found)));
    }
    return QMessageBox::NoButton;
}

QString CUnattendedPrompt::GetOpenFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return QString();
}

QString CUnattendedPrompt::AskSaveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    return QString();
}

QString CUnattendedPrompt::GetExistingDirectory(QWidget*, const QString&, const QString&)
{
    return QString();
}

QString CUnattendedPrompt::GetText(QWidget*, const QString&, const QString&, QLineEdit::EchoMode,
                                   const QString&, bool* ok)
{
    if (ok)
        *ok = false;
    return QString();
}

QColor CUnattendedPrompt::GetColor(const QColor&, QWidget*, const QString&)
{
    return QColor();
}

int CUnattendedPrompt::Exec(QDialog& dialog)
{
    // As the Cancel button would: whoever listens to the dialog's rejection hears of it.
    dialog.reject();
    return QDialog::Rejected;
}
