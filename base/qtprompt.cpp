/*
 * Answers each prompt with the Qt dialog it stands for, shown modally until the operator closes
 * it. Most methods pass their arguments straight to Qt's static functions. The save chooser builds
 * its own QFileDialog instead, so it can give the dialog a default suffix. Its answer goes back to
 * IPrompt::GetSaveFileName, which completes and checks the name.
 */
#include "qtprompt.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

QMessageBox::StandardButton CQtPrompt::Message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    // Question, Warning and Critical each get their own box; Information and NoIcon both fall
    // through to the information box below.
    switch (icon)
    {
        case QMessageBox::Question:
            return QMessageBox::question(parent, title, text, buttons, defaultButton);
        case QMessageBox::Warning:
            return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        case QMessageBox::Critical:
            return QMessageBox::critical(parent, title, text, buttons, defaultButton);
        case QMessageBox::Information:
        case QMessageBox::NoIcon:
            break;
    }
    return QMessageBox::information(parent, title, text, buttons, defaultButton);
}

QString CQtPrompt::GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString CQtPrompt::AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    // The dialog adds the filter's suffix itself, so that it asks about replacing the file that will
    // be written rather than the name as typed.
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An empty FilterSuffix gives the dialog no default suffix. With "Data files (*.rsd)", a typed
    // "notes" comes back as "notes.rsd", so WithFilterSuffix in GetSaveFileName finds a suffix and
    // asks no second replace question.
    dialog.setDefaultSuffix(FilterSuffix(filter));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString CQtPrompt::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString CQtPrompt::GetText(QWidget* parent, const QString& title, const QString& label,
                           QLineEdit::EchoMode mode, const QString& text, bool* ok)
{
    return QInputDialog::getText(parent, title, label, mode, text, ok);
}

QColor CQtPrompt::GetColor(const QColor& initial, QWidget* parent, const QString& title)
{
    return QColorDialog::getColor(initial, parent, title);
}

int CQtPrompt::Exec(QDialog& dialog)
{
    return dialog.exec();
}
