/*
 * Dialog for a new signal archive entry. The constructor fills the group combo, either fixes the
 * image pane or hides the image and sound controls, and always hides the signal-recording ones.
 * Browsing picks a .wav path and remembers its folder in the settings file. Touching the stop spin
 * ticks its box. accept copies the controls into the members the caller reads afterwards.
 */
#include "newsignalentrydialog.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include "archivegroupcombo.h"
#include "parameters.h"
#include "prompt.h"
#include "ui_newsignalentrydialog.h"

namespace
{
const QString kSoundFolderKey = QStringLiteral("NewSignalEntryDialog/SoundFolder");
}  // namespace

CNewSignalEntryDialog::CNewSignalEntryDialog(int nPane, QWidget* parent, ISignalsArchive* archive)
    : QDialog(parent), m_ui(std::make_unique<Ui::CNewSignalEntryDialog>())
{
    m_ui->setupUi(this);

    FillArchiveGroupCombo(m_ui->m_pGroupCombo, archive);

    // A pane of 0 to 2 preselects and locks the image combo; any other value, such as -1, hides
    // every image and sound control instead.
    if (nPane >= 0 && nPane <= 2)
    {
        // The pane is the caller's; it cannot be changed here.
        m_ui->m_pImageCombo->setCurrentIndex(nPane);
        m_ui->m_pImageCombo->setEnabled(false);
    }
    else
    {
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 m_ui->m_pImageCheck, m_ui->m_pImageCombo, m_ui->m_pSoundRecordingCheck,
                 m_ui->m_pStopSoundRecordCheck, m_ui->m_pStopSoundRecordSpin, m_ui->m_pStopSoundRecordCombo,
                 m_ui->label_5, m_ui->m_pSoundRecordingPathEdit, m_ui->m_pSoundRecordingBrowseButton,
                 m_ui->m_pTimeAvailableLabel})
            widget->hide();
    }

    connect(m_ui->m_pSoundRecordingBrowseButton, &QPushButton::clicked, this,
            &CNewSignalEntryDialog::OnSoundRecordingBrowseButton);
    connect(m_ui->m_pStopSoundRecordSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CNewSignalEntryDialog::OnStopSoundRecordSpin);

    // A signal recording is never offered here.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_ui->m_pSignalRecordingCheck, m_ui->m_pStopSignalRecordCheck, m_ui->m_pStopSignalRecordSpin,
             m_ui->m_pStopSignalRecordCombo, m_ui->label, m_ui->m_pSignalRecordingPathEdit,
             m_ui->m_pSignalRecordingBrowseButton})
        widget->hide();
    adjustSize();
}

CNewSignalEntryDialog::~CNewSignalEntryDialog() = default;

// Unit rows 0, 1 and 2 multiply by 1, 60 and 3600: 5 with row 1 gives 300 seconds. Any other row
// returns the value unchanged.
int CNewSignalEntryDialog::StopSeconds(int value, int unitRow)
{
    static const int factors[] = {1, 60, 3600};
    return unitRow >= 0 && unitRow < 3 ? value * factors[unitRow] : value;
}

void CNewSignalEntryDialog::OnSoundRecordingBrowseButton()
{
    // The start folder is the last one remembered, or the Documents location when none is stored
    // yet.
    const QString folder = IPrompt::ExistingFolder(
        QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
            .value(kSoundFolderKey, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
    const QString path =
        Prompt().GetSaveFileName(this, tr("Save Recording As"), folder, tr("Waveform Audio (*.wav)"));
    if (path.isEmpty())
        return;
    // Only the folder part is stored, slash included: "/data/rec.wav" stores "/data/". A path
    // without a slash stores nothing.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Opened once the dialog is closed: the settings file may have been written anew while it was open,
    // and a settings object opened before would write to the one that was.
    if (slash >= 0)
        QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
            .setValue(kSoundFolderKey, path.left(slash + 1));
    m_ui->m_pSoundRecordingPathEdit->setText(path);
    // Picking a file implies recording is wanted.
    m_ui->m_pSoundRecordingCheck->setChecked(true);
}

void CNewSignalEntryDialog::OnStopSoundRecordSpin()
{
    m_ui->m_pStopSoundRecordCheck->setChecked(true);
}

void CNewSignalEntryDialog::accept()
{
    m_nGroup = m_ui->m_pGroupCombo->currentData().toInt();
    m_strComment = m_ui->m_pCommentEdit->text();
    m_bImage = m_ui->m_pImageCheck->isChecked();
    m_nPane = m_ui->m_pImageCombo->currentIndex();
    // Reset to its defaults, because this dialog never offers a signal recording.
    m_SignalRecording = SIGNAL_RECORDING_PARAMS();

    m_SoundRecording.bRecord = m_ui->m_pSoundRecordingCheck->isChecked();
    if (m_SoundRecording.bRecord && m_ui->m_pSoundRecordingPathEdit->text().isEmpty())
    {
        Prompt().Critical(this, QCoreApplication::applicationName(),
                          tr("You should specify the path for the sound recording!"));
        // Returning without QDialog::accept keeps the dialog open. The group, comment and image
        // members are already updated by then.
        return;
    }
    // 0 when the stop box is unticked; otherwise the spin value is converted to seconds through
    // the unit combo.
    m_SoundRecording.nStopSeconds = m_ui->m_pStopSoundRecordCheck->isChecked()
                                        ? StopSeconds(m_ui->m_pStopSoundRecordSpin->value(),
                                                      m_ui->m_pStopSoundRecordCombo->currentIndex())
                                        : 0;
    m_SoundRecording.strPath = m_ui->m_pSoundRecordingPathEdit->text();
    QDialog::accept();
}
