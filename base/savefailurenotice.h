#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// What the operator is told when a file could not be written: a warning box titled with the
// application name, "Unexpected error occurred!" and the reason. A save the operator asked for says so
// each time (Show); a window that saves on its own after every change keeps one notice and says so
// the first time only (ShowOnce), so a file that keeps failing does not raise a box at every change.
// Texts are translated in the context "CSaveFailureNotice".
class CSaveFailureNotice
{
    Q_DECLARE_TR_FUNCTIONS(CSaveFailureNotice)

public:
    static void Show(QWidget* parent, const QString& reason);

    void ShowOnce(QWidget* parent, const QString& reason);

private:
    bool m_bShown = false;
};
