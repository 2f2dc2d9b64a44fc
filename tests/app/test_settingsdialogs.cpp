// Plain settings keys written when a file dialog of the program closes, in demo mode: the dialog's modal
// loop runs the one-second saver of the settings, which may write the run's copy of the settings anew
// (another run saved meanwhile, or the copy was taken away). What the operator chose reaches
// settings.ini all the same.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include "demowindow.h"
#include "devicethread.h"
#include "monitoringtaskdialog.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "veltrano.h"

namespace
{
// Scripted answers, with what happens while the file dialog is open done before each answer.
class CWhileOpenPrompt : public CScriptedPrompt
{
public:
    std::function<void()> whileOpen;

    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        WhileOpen();
        return CScriptedPrompt::GetOpenFileName(parent, caption, folder, filter);
    }

protected:
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override
    {
        WhileOpen();
        return CScriptedPrompt::AskSaveFileName(parent, caption, folder, filter);
    }

private:
    void WhileOpen()
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
    }
};

// What the key saver meets while the dialog is open, before its turn comes.
struct SMeanwhile
{
    const char* name;
    std::function<void()> happen;
};

// A change of the operator's a moment before the dialog, not yet in settings.ini, and another run of
// the program that puts its own change in settings.ini.
const SMeanwhile kAnotherRunSaved{"AnotherRunSaved", []
                                  {
                                      QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
                                          .setValue(QStringLiteral("GsmAnalysisWindow/Channel"), 7);
                                      QSettings other(g_Parameters.StoredFilePath(), QSettings::IniFormat);
                                      other.setValue(QStringLiteral("KnownFreqRanges2/0_Enable_5"), 2);
                                  }};
// The run's folder beside settings.ini cleared, as someone clearing the leftovers of killed runs does.
const SMeanwhile kCopyTakenAway{
    "CopyTakenAway", [] { QDir(QFileInfo(g_Parameters.FilePath()).absolutePath()).removeRecursively(); }};

// One command with a file dialog: what the operator does, the key it writes and the value it must
// hold, given the folder the chosen file lies in.
struct SCommand
{
    const char* name;
    std::function<void(Veltrano&, CScriptedPrompt&, const QString& folder)> run;
    QString key;
    std::function<QString(const QString& folder)> value;
};

const SCommand kLoadParameters{
    "LoadParameters",
    [](Veltrano& window, CScriptedPrompt& prompt, const QString& folder)
    {
        prompt.AnswerOpenFile(folder + "/night.ini", QStringLiteral("Load Parameters"))
            .Answer(QMessageBox::Ok, QStringLiteral("Restart this Program to apply!!!"));
        window.findChild<QAction*>(QStringLiteral("m_pFileLoadParamAction"))->trigger();
    },
    QStringLiteral("Parameters/LoadFile"), [](const QString& folder) { return folder + "/night.ini"; }};
const SCommand kSaveParameters{
    "SaveParameters",
    [](Veltrano& window, CScriptedPrompt& prompt, const QString& folder)
    {
        prompt.AnswerSaveFile(folder + "/day.ini", QStringLiteral("Save Parameters As"))
            .Answer(QMessageBox::Ok,
                    QStringLiteral("Close this Program to save current parameters into a file!!!"));
        window.findChild<QAction*>(QStringLiteral("m_pFileSaveParamAction"))->trigger();
    },
    QStringLiteral("Parameters/SaveFile"), [](const QString& folder) { return folder + "/day.ini"; }};
const SCommand kTaskRecordingBrowse{
    "TaskRecordingBrowse",
    [](Veltrano&, CScriptedPrompt& prompt, const QString& folder)
    {
        MONITORING_TASK task;
        task.Name = L"Task";
        CMonitoringTaskDialog dialog(task);
        prompt.AnswerSaveFile(folder + "/task.rec", QStringLiteral("Save Recording As"));
        dialog.findChild<QPushButton*>(QStringLiteral("m_pBrowseButton"))->click();
    },
    QStringLiteral("MonitoringTaskDialog/SignalFolder"), [](const QString& folder) { return folder + "/"; }};
const SCommand kSignalSoundBrowse{
    "SignalSoundBrowse",
    [](Veltrano& window, CScriptedPrompt& prompt, const QString& folder)
    {
        CNewSignalEntryDialog dialog(0, &window);
        prompt.AnswerSaveFile(folder + "/sound.wav", QStringLiteral("Save Recording As"));
        dialog.findChild<QPushButton*>(QStringLiteral("m_pSoundRecordingBrowseButton"))->click();
    },
    QStringLiteral("NewSignalEntryDialog/SoundFolder"), [](const QString& folder) { return folder + "/"; }};

void PrintTo(const SMeanwhile& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(const SCommand& c, std::ostream* out)
{
    *out << c.name;
}

using SCase = std::tuple<SCommand, SMeanwhile>;

class SettingsDialogTest : public testing::TestWithParam<SCase>
{
protected:
    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    std::unique_ptr<Veltrano> window;
};

TEST_P(SettingsDialogTest, WhatTheOperatorChoseReachesSettingsIni)
{
    const SCommand& command = std::get<0>(GetParam());
    window = StartDemoWindow();
    // Everything of the start in settings.ini, as a second after it.
    g_Parameters.SaveChangedKeys();
    CTempDir files;
    const QString folder = QString::fromStdString(files.Path());
    {
        CWhileOpenPrompt prompt;
        prompt.whileOpen = [happen = std::get<1>(GetParam()).happen]
        {
            happen();
            // The key saver's turn in the dialog's modal loop.
            g_Parameters.SaveChangedKeys();
        };
        command.run(*window, prompt, folder);
        EXPECT_FALSE(prompt.whileOpen) << "the file dialog was asked";
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    EXPECT_EQ(
        QSettings(g_Parameters.FilePath(), QSettings::IniFormat).value(command.key).toString().toStdString(),
        command.value(folder).toStdString())
        << "what the run holds";
    g_Parameters.SaveChangedKeys();
    EXPECT_EQ(QSettings(g_Parameters.StoredFilePath(), QSettings::IniFormat)
                  .value(command.key)
                  .toString()
                  .toStdString(),
              command.value(folder).toStdString())
        << "what the next start finds";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsDialogTest,
                         testing::Combine(testing::Values(kLoadParameters, kSaveParameters,
                                                          kTaskRecordingBrowse, kSignalSoundBrowse),
                                          testing::Values(kAnotherRunSaved, kCopyTakenAway)),
                         [](const testing::TestParamInfo<SCase>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
}  // namespace
