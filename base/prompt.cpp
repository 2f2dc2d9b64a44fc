#include "prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "qtprompt.h"
#include "unattendedprompt.h"

namespace
{
IPrompt* g_installedPrompt = nullptr;
bool g_unattended = false;

// A window waiting for the operator, closed as the operator would close it without choosing.
void CloseUnanswered(QWidget* window)
{
    if (auto* box = qobject_cast<QMessageBox*>(window))
    {
        // Its escape button answers; a box without one can only be rejected.
        box->close();
        if (box->isVisible())
            box->reject();
    }
    else if (auto* dialog = qobject_cast<QDialog*>(window))
    {
        dialog->reject();
    }
    else
    {
        window->close();
    }
}

void CloseOpenPrompts()
{
    // A menu's exec() is a modal loop too.
    while (QWidget* popup = QApplication::activePopupWidget())
    {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    // The innermost first; one that will not close stops the walk rather than spinning on it.
    QSet<QWidget*> tried;
    while (QWidget* modal = QApplication::activeModalWidget())
    {
        if (tried.contains(modal))
            break;
        tried.insert(modal);
        CloseUnanswered(modal);
    }
}
}  // namespace

QString IPrompt::GetSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter)
{
    for (QString start = folder;;)
    {
        const QString answer = AskSaveFileName(parent, caption, start, filter);
        const QString completed = WithFilterSuffix(answer, filter);
        if (completed != answer && QFileInfo(completed).isDir())
        {
            // A folder is no file to replace: it is opened, as the dialog opens a folder named in full.
            start = completed;
            continue;
        }
        if (completed == answer || !QFileInfo::exists(completed) ||
            ReplaceConfirmed(parent, caption, completed))
            return completed;
        // No goes back to the dialog, at the name as it was given.
        start = answer;
    }
}

bool IPrompt::ReplaceConfirmed(QWidget* parent, const QString& caption, const QString& path)
{
    // The dialog's own question, in its words: the operator meets one question whichever name it is about.
    const QString text =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    return Warning(parent, caption, text.arg(QFileInfo(path).fileName()), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

QString IPrompt::FilterSuffix(const QString& filter)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([^\\s()*?\\[\\]]+)[\\s)]"));
    const QString firstEntry = filter.section(QStringLiteral(";;"), 0, 0);
    const QRegularExpressionMatch match = firstPattern.match(firstEntry);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString IPrompt::WithFilterSuffix(const QString& path, const QString& filter)
{
    const QString suffix = FilterSuffix(filter);
    const QFileInfo info(path);
    // A name that is a folder stays as it is: the dialog opens a folder rather than saving over it.
    // So does "name.": the dialog completes no name that holds a dot, so it asked about replacing the
    // name as typed, and a completed name could write over another file without that question.
    if (path.isEmpty() || suffix.isEmpty() || !info.suffix().isEmpty() || info.fileName().isEmpty() ||
        info.isDir() || path.endsWith(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString IPrompt::ExistingFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString IPrompt::RememberedFolder(const QString& folder)
{
    return folder.isEmpty() ? folder : ExistingFolder(folder);
}

QMessageBox::StandardButton IPrompt::Information(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return Message(parent, QMessageBox::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton IPrompt::Warning(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return Message(parent, QMessageBox::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton IPrompt::Critical(QWidget* parent, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return Message(parent, QMessageBox::Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton IPrompt::Question(QWidget* parent, const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return Message(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

IPrompt& Prompt()
{
    static CQtPrompt qtPrompt;
    static CUnattendedPrompt unattended;
    if (g_unattended)
        return unattended;
    return g_installedPrompt ? *g_installedPrompt : qtPrompt;
}

IPrompt* InstallPrompt(IPrompt* prompt)
{
    IPrompt* previous = g_installedPrompt;
    g_installedPrompt = prompt;
    return previous;
}

void SetPromptsUnattended(bool unattended)
{
    g_unattended = unattended;
    if (unattended)
        CloseOpenPrompts();
}

bool PromptsUnattended()
{
    return g_unattended;
}
