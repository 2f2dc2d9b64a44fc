/*
 * Raises the save-failure warning through Prompt(); ShowOnce marks its notice shown before asking,
 * so each later call returns at once.
 */
#include "savefailurenotice.h"

#include "prompt.h"

void CSaveFailureNotice::Show(QWidget* parent, const QString& reason)
{
    Prompt().Warning(parent, QCoreApplication::applicationName(),
                     tr("Unexpected error occurred!") + QLatin1Char(' ') + reason);
}

void CSaveFailureNotice::ShowOnce(QWidget* parent, const QString& reason)
{
    if (m_bShown)
        return;
    m_bShown = true;
    Show(parent, reason);
}
