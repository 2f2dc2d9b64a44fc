#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QString>

#include "scriptedprompt.h"

// For as long as it lives, every save through a file class's test hook (its s_pBeforeCommit) breaks
// off just before the written file would take the old one's place, as on a full disk.
//
//   CFailingWrites failing(CMonitoringTasksFile::s_pBeforeCommit);
class CFailingWrites
{
public:
    using Hook = void (*)(QSaveFile& file);

    explicit CFailingWrites(Hook& hook) : m_hook(hook)
    {
        m_hook = [](QSaveFile& file) { file.cancelWriting(); };
    }
    ~CFailingWrites() { m_hook = nullptr; }
    CFailingWrites(const CFailingWrites&) = delete;
    CFailingWrites& operator=(const CFailingWrites&) = delete;

private:
    Hook& m_hook;
};

// What a file holds, to compare before and after a save that failed; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text a save that failed is reported with, before its reason.
inline const QString kSaveFailure = QStringLiteral("Unexpected error occurred! ");

// A save failure as the operator sees it: a warning with the text and, after it, the reason.
inline void ExpectSaveFailureWarning(const CScriptedPrompt::Record& asked)
{
    EXPECT_EQ(asked.icon, QMessageBox::Warning);
    EXPECT_TRUE(asked.text.startsWith(kSaveFailure)) << asked.text.toStdString();
    EXPECT_GT(asked.text.size(), kSaveFailure.size()) << "no reason follows";
}
