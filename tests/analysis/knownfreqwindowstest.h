#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QString>
#include <QTreeWidget>

#include <functional>

#include "devicethread.h"
#include "globals.h"
#include "ichannel.h"
#include "inputknownfreqrange.h"
#include "parameters.h"
#include "programstart.h"
#include "scriptedprompt.h"

// The known-frequency windows' tests, each on its own settings file and data folder from the program's
// start state, with the input limits of the device's channel; and the helpers of their range dialog.
class KnownFreqWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        LoadProgramStartState();
        IChannel* channel = g_DeviceThread.GetChannel(-1);
        ASSERT_NE(channel, nullptr);
        m_low = channel->GetStartFreq();
        m_high = channel->GetStopFreq();
        // The cases below need the mobile bands inside the input's limits.
        ASSERT_LE(m_low, 100.0);
        ASSERT_GE(m_high, 2000.0);
    }

    static QSettings PlainKeys() { return QSettings(g_Parameters.FilePath(), QSettings::IniFormat); }
    static QString Key(const char* name, int row)
    {
        return QStringLiteral("KnownFreqRanges2/0_%1_%2").arg(QLatin1String(name)).arg(row);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    double m_low = 0.0;
    double m_high = 0.0;
};

// Typed input: the text goes into the edit as the operator's.
inline void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setModified(true);
}

// Scripts one run of the range dialog: `fill` types into it, then OK is pressed.
inline void ScriptDialog(CScriptedPrompt& prompt, std::function<void(const Ui::CInputKnownFreqRange&)> fill)
{
    prompt.RunDialog(
        [fill](QDialog& dialog)
        {
            auto& range = static_cast<CInputKnownFreqRange&>(dialog);
            fill(range.Form());
            range.Form().m_pOkButton->click();
            return dialog.result();
        });
}

inline QTreeWidget* TreeOf(QWidget& window)
{
    return window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
}
