#pragma once

// Nothing in a benchmark may wait for an operator: the one question the run means to answer is
// answered Yes, every other prompt is closed unanswered and kept, so that the run can say it did not go
// as intended.

#include <QColor>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <utility>

#include "prompt.h"

class CBenchPrompt : public IPrompt
{
public:
    // Questions whose text contains `yesTo` are answered Yes.
    explicit CBenchPrompt(QString yesTo) : m_yesTo(std::move(yesTo)), m_previous(InstallPrompt(this)) {}
    ~CBenchPrompt() override { InstallPrompt(m_previous); }
    CBenchPrompt(const CBenchPrompt&) = delete;
    CBenchPrompt& operator=(const CBenchPrompt&) = delete;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        if (icon == QMessageBox::Question && text.contains(m_yesTo) && buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Yes;
        m_unexpected << text;
        if (buttons.testFlag(QMessageBox::No))
            return QMessageBox::No;
        if (buttons.testFlag(QMessageBox::Cancel))
            return QMessageBox::Cancel;
        return QMessageBox::Ok;
    }
    QString GetOpenFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        m_unexpected << caption;
        return {};
    }
    QString GetExistingDirectory(QWidget*, const QString& caption, const QString&) override
    {
        m_unexpected << caption;
        return {};
    }
    QString GetText(QWidget*, const QString& title, const QString&, QLineEdit::EchoMode, const QString&,
                    bool* ok) override
    {
        m_unexpected << title;
        if (ok)
            *ok = false;
        return {};
    }
    QColor GetColor(const QColor&, QWidget*, const QString& title) override
    {
        m_unexpected << title;
        return {};
    }
    int Exec(QDialog& dialog) override
    {
        m_unexpected << dialog.objectName();
        return QDialog::Rejected;
    }

    const QStringList& Unexpected() const { return m_unexpected; }

protected:
    QString AskSaveFileName(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        m_unexpected << caption;
        return {};
    }

private:
    QString m_yesTo;
    IPrompt* m_previous = nullptr;
    QStringList m_unexpected;
};
