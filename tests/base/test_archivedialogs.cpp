// The new-entry dialog and the from-archive dialog over a real library archive: the group ids behind
// their rows, the recording answers, and what cancelling leaves.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "fromarchivedialog.h"
#include "isignalsarchive.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_fromarchivedialog.h"
#include "ui_newsignalentrydialog.h"

namespace
{
// Each test gets a fresh CPrivateCore, whose archive starts with predefined groups 0 to 3.
class ArchiveDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive pointer comes from m_core and is only used while the fixture lives.
        m_archive = m_core.Archive();
        // L'0' + id spells the digit, so id 2 gives "Group 2"; this works for the single-digit ids
        // 0 to 3.
        for (int id = 0; id < 4; ++id)
            m_archive->AddPredefinedGroup(id, std::wstring(L"Group ") + wchar_t(L'0' + id));
    }
    // User groups 4 and 6: 5 was removed, so the sixth row is group 6.
    void AddUserGroupsWithAGap()
    {
        // With the four predefined groups, the dialogs list six rows. Row 5 is "Six", whose id is
        // 6, so row index and id differ from there on.
        m_archive->AddUserGroup(-1, L"Four");
        m_archive->AddUserGroup(-1, L"Five");
        m_archive->AddUserGroup(-1, L"Six");
        m_archive->RemoveUserGroup(5);
    }
    static QString SoundFolder()
    {
        // Read from the file with the default "unset", to tell a folder that was never stored from
        // one that was.
        return QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
            .value("NewSignalEntryDialog/SoundFolder", "unset")
            .toString();
    }

    CPrivateCore m_core;
    ISignalsArchive* m_archive = nullptr;
};

// Both dialogs must turn the chosen row 5 into group id 6, not 5.
TEST_F(ArchiveDialogsTest, RowsGiveTheIdsOfTheirGroups)
{
    AddUserGroupsWithAGap();
    CNewSignalEntryDialog entry(0, nullptr, m_archive);
    QComboBox* groups = entry.Form().m_pGroupCombo;
    ASSERT_EQ(groups->count(), 6);
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(groups->itemText(5), QStringLiteral("Six"));
    groups->setCurrentIndex(5);
    // The comment must come back exactly as typed, spaces included.
    entry.Form().m_pCommentEdit->setText(QStringLiteral("  as typed "));
    entry.accept();
    EXPECT_EQ(entry.result(), QDialog::Accepted);
    EXPECT_EQ(entry.m_nGroup, 6);
    EXPECT_EQ(entry.m_strComment, QStringLiteral("  as typed "));

    CFromArchiveDialog from(nullptr, m_archive);
    ASSERT_EQ(from.Form().m_pGroupsCombo->count(), 6);
    from.Form().m_pGroupsCombo->setCurrentIndex(5);
    from.Form().m_pIncreaseCheck->setChecked(true);
    // OK is clicked rather than accept() called, so the button's own wiring is exercised.
    from.Form().m_pOkButton->click();
    EXPECT_EQ(from.result(), QDialog::Accepted);
    EXPECT_EQ(from.m_nGroup, 6);
    EXPECT_TRUE(from.m_bIncrease);
}

TEST_F(ArchiveDialogsTest, FromArchiveListsThePredefinedGroupsAndCancelGivesNothing)
{
    CFromArchiveDialog dialog(nullptr, m_archive);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add From Archive"));
    // The dialog has a fixed title and a size of 265 by 138.
    EXPECT_EQ(dialog.size(), QSize(265, 138));
    ASSERT_EQ(dialog.Form().m_pGroupsCombo->count(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(dialog.Form().m_pGroupsCombo->itemText(row), QStringLiteral("Group %1").arg(row));
    dialog.Form().m_pGroupsCombo->setCurrentIndex(2);
    dialog.Form().m_pIncreaseCheck->setChecked(true);
    CScriptedPrompt prompt;
    prompt.RunDialog(
        [](QDialog& running)
        {
            // Cancel is clicked inside the modal run; the step hands back the dialog's own result,
            // which Exec must return.
            static_cast<CFromArchiveDialog&>(running).Form().m_pCancelButton->click();
            return running.result();
        });
    EXPECT_EQ(Prompt().Exec(dialog), QDialog::Rejected);
    // Cancelling resets the outputs to group -1 and no increase, though row 2 and the box were
    // set.
    EXPECT_EQ(dialog.m_nGroup, -1);
    EXPECT_FALSE(dialog.m_bIncrease);
}

// Units by index: 0 seconds, 1 minutes, 2 hours. So 5 in unit 1 gives 300, 1 in unit 2 gives 3600,
// and 7 in unit 0 gives 7; an unticked stop or a value of 0 gives 0.
TEST_F(ArchiveDialogsTest, TheStopTimeCountsInTheChosenUnit)
{
    struct Case
    {
        int value;
        int unit;
        bool stop;
        int seconds;
    } cases[] = {{5, 1, true, 300}, {1, 2, true, 3600}, {7, 0, true, 7}, {9, 2, false, 0}, {0, 1, true, 0}};
    for (const Case& c : cases)
    {
        // Labels the case as value*10+unit, so 5 minutes reads 51.
        SCOPED_TRACE(c.value * 10 + c.unit);
        // No case ticks a recording, so both recording flags stay false.
        CNewSignalEntryDialog dialog(1, nullptr, m_archive);
        dialog.Form().m_pStopSoundRecordCombo->setCurrentIndex(c.unit);
        dialog.Form().m_pStopSoundRecordSpin->setValue(c.value);
        dialog.Form().m_pStopSoundRecordCheck->setChecked(c.stop);
        dialog.accept();
        EXPECT_EQ(dialog.m_SoundRecording.nStopSeconds, c.seconds);
        EXPECT_FALSE(dialog.m_SoundRecording.bRecord);
        EXPECT_FALSE(dialog.m_SignalRecording.bRecord);
    }

    // Turning the spin ticks the stop box; unticking it afterwards holds.
    CNewSignalEntryDialog dialog(1, nullptr, m_archive);
    QCheckBox* stop = dialog.Form().m_pStopSoundRecordCheck;
    EXPECT_FALSE(stop->isChecked());
    // Stepping the spin ticks the stop box by itself. Unticking it afterwards is kept, so the stop
    // time comes out as 0.
    dialog.Form().m_pStopSoundRecordSpin->stepUp();
    EXPECT_TRUE(stop->isChecked());
    stop->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.m_SoundRecording.nStopSeconds, 0);
}

TEST_F(ArchiveDialogsTest, ThePaneDecidesWhatIsAsked)
{
    CNewSignalEntryDialog none(-1, nullptr, m_archive);
    // show() is needed because isVisible() is false for every child of a window that was never
    // shown.
    none.show();
    EXPECT_EQ(none.windowTitle(), QStringLiteral("Add Signal to Archive"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             none.Form().m_pImageCheck, none.Form().m_pImageCombo, none.Form().m_pSoundRecordingCheck,
             none.Form().m_pSoundRecordingBrowseButton, none.Form().m_pTimeAvailableLabel,
             none.Form().m_pSignalRecordingCheck})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(none.Form().m_pGroupCombo->isVisible());
    EXPECT_TRUE(none.Form().m_pCommentEdit->isVisible());
    none.accept();
    EXPECT_FALSE(none.m_bImage);
    // Pane -1 is reported as pane 0 after accepting.
    EXPECT_EQ(none.m_nPane, 0);
    EXPECT_FALSE(none.m_SoundRecording.bRecord);

    CNewSignalEntryDialog demod(2, nullptr, m_archive);
    demod.show();
    // For pane 2 the image source is fixed to "Demodulation" and locked; sound recording is
    // offered, signal recording is not.
    EXPECT_EQ(demod.Form().m_pImageCombo->currentText(), QStringLiteral("Demodulation"));
    EXPECT_FALSE(demod.Form().m_pImageCombo->isEnabled());
    EXPECT_TRUE(demod.Form().m_pSoundRecordingCheck->isVisible());
    EXPECT_TRUE(demod.Form().m_pTimeAvailableLabel->isVisible());
    EXPECT_FALSE(demod.Form().m_pSignalRecordingCheck->isVisible());
    EXPECT_FALSE(demod.Form().m_pSignalRecordingBrowseButton->isVisible());
    demod.Form().m_pImageCheck->setChecked(true);
    demod.accept();
    EXPECT_TRUE(demod.m_bImage);
    EXPECT_EQ(demod.m_nPane, 2);
}

TEST_F(ArchiveDialogsTest, ASoundRecordingNeedsAPathFromTheFileDialog)
{
    QTemporaryDir dir;
    CNewSignalEntryDialog dialog(1, nullptr, m_archive);
    auto& form = dialog.Form();

    // Ticked by hand without a path: OK says so and the dialog stays open.
    CScriptedPrompt prompt;
    // The box is ticked without choosing a path, so OK brings up a message box. The Answer queued
    // below replies to it, and the dialog must still be open afterwards.
    prompt.RunDialog(
        [&](QDialog& running)
        {
            form.m_pSoundRecordingCheck->setChecked(true);
            form.buttonBox->button(QDialogButtonBox::Ok)->click();
            EXPECT_TRUE(running.isVisible());
            return int(QDialog::Rejected);
        });
    // Queued before Exec, so it is ready when OK raises the message.
    prompt.Answer(QMessageBox::Ok, QStringLiteral("You should specify the path for the sound recording!"));
    EXPECT_EQ(Prompt().Exec(dialog), QDialog::Rejected);
    // Asked() records each prompt shown; the last one must be critical.
    EXPECT_EQ(prompt.Asked().back().icon, QMessageBox::Critical);

    // Cancel in the file dialog changes nothing. It opens in the documents folder at first, and on a
    // fresh home without one in the home folder: a missing folder would be proposed as a file name.
    form.m_pSoundRecordingCheck->setChecked(false);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME points at a fresh temporary folder, so the documents location falls inside it and can
    // be left absent or created; it is restored after the loop.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    for (const bool withDocuments : {false, true})
    {
        SCOPED_TRACE(withDocuments);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        ASSERT_TRUE(documents.startsWith(home.path()));
        if (withDocuments)
        {
            ASSERT_TRUE(QDir().mkpath(documents));
        }
        // An empty answer cancels the save-file dialog.
        prompt.AnswerSaveFile(QString(), QStringLiteral("Save Recording As"));
        form.m_pSoundRecordingBrowseButton->click();
        EXPECT_EQ(prompt.Asked().back().initial, withDocuments ? documents : home.path());
    }
    qputenv("HOME", previousHome);
    // The file named is a WAV: the sound files' own filter, not the signal recordings'.
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("Waveform Audio (*.wav)"));
    EXPECT_FALSE(form.m_pSoundRecordingCheck->isChecked());
    EXPECT_TRUE(form.m_pSoundRecordingPathEdit->text().isEmpty());
    // Cancelling stores no folder.
    EXPECT_EQ(SoundFolder(), QStringLiteral("unset"));

    // A chosen file: its path, the box ticked, its folder remembered for the next time. A name typed
    // without a suffix is a WAV file's.
    const QString path = dir.filePath("snd1.wav");
    // "snd1" is answered without a suffix and must come back as snd1.wav. Its folder is stored
    // with a trailing slash.
    prompt.AnswerSaveFile(dir.filePath("snd1"));
    form.m_pSoundRecordingBrowseButton->click();
    EXPECT_TRUE(form.m_pSoundRecordingCheck->isChecked());
    EXPECT_EQ(form.m_pSoundRecordingPathEdit->text(), path);
    EXPECT_TRUE(form.m_pSoundRecordingPathEdit->isReadOnly());
    EXPECT_EQ(SoundFolder(), dir.path() + QLatin1Char('/'));
    dialog.accept();
    EXPECT_TRUE(dialog.m_SoundRecording.bRecord);
    EXPECT_EQ(dialog.m_SoundRecording.strPath, path);

    // A new dialog opens its file dialog in the remembered folder instead of the documents folder.
    CNewSignalEntryDialog next(1, nullptr, m_archive);
    prompt.AnswerSaveFile(QString());
    next.Form().m_pSoundRecordingBrowseButton->click();
    EXPECT_EQ(prompt.Asked().back().initial, dir.path() + QLatin1Char('/'));
}
}  // namespace
