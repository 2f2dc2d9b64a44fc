/*
 * Holds a pulse-log filter in m_Filter and edits it through the dialog's check boxes and fields.
 * exec copies m_Filter into the widgets first. OK and Apply both read the widgets back into
 * m_Filter: OK then closes the dialog, while Apply emits applyFilter and leaves it open. Cancel
 * closes without reading the widgets.
 */
#include "pulselogfilterdialog.h"

#include <QEvent>
#include <QPushButton>

#include "utils.h"

namespace
{
// The field's value: the filter's own while the field shows it unchanged.
double EditValue(const QLineEdit* edit, double shown)
{
    return CUtils::FieldValue(edit->text(), shown);
}
}  // namespace

CPulseLogFilterDialog::CPulseLogFilterDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    connect(ui.m_pOkButton, &QPushButton::clicked, this, &CPulseLogFilterDialog::OnOkButton);
    connect(ui.m_pCancelButton, &QPushButton::clicked, this, &CPulseLogFilterDialog::reject);
    connect(ui.m_pApplyButton, &QPushButton::clicked, this, &CPulseLogFilterDialog::OnApplyButton);
}

CPulseLogFilterDialog::~CPulseLogFilterDialog() = default;

int CPulseLogFilterDialog::exec()
{
    // The widgets are filled from m_Filter on every run, so the dialog shows whatever the caller
    // set in m_Filter just before, not what it held when last closed.
    WriteFilter();
    return QDialog::exec();
}

void CPulseLogFilterDialog::WriteFilter()
{
    ui.m_pEnableFilterCheck->setChecked(m_Filter.enabled);
    ui.m_pDurationCheck->setChecked(m_Filter.byDuration);
    ui.m_pStartDurationEdit->setText(CUtils::FieldText(m_Filter.minDuration));
    ui.m_pEndDurationEdit->setText(CUtils::FieldText(m_Filter.maxDuration));
    ui.m_pFreqCheck->setChecked(m_Filter.byFreq);
    ui.m_pStartFreqEdit->setText(CUtils::FieldText(m_Filter.minFreq));
    ui.m_pEndFreqEdit->setText(CUtils::FieldText(m_Filter.maxFreq));
    ui.m_pAmplCheck->setChecked(m_Filter.byAmpl);
    ui.m_pStartAmplEdit->setText(CUtils::FieldText(m_Filter.minAmpl));
    ui.m_pEndAmplEdit->setText(CUtils::FieldText(m_Filter.maxAmpl));
}

void CPulseLogFilterDialog::ReadFilter()
{
    m_Filter.enabled = ui.m_pEnableFilterCheck->isChecked();
    m_Filter.byDuration = ui.m_pDurationCheck->isChecked();
    m_Filter.minDuration = EditValue(ui.m_pStartDurationEdit, m_Filter.minDuration);
    m_Filter.maxDuration = EditValue(ui.m_pEndDurationEdit, m_Filter.maxDuration);
    m_Filter.byFreq = ui.m_pFreqCheck->isChecked();
    m_Filter.minFreq = EditValue(ui.m_pStartFreqEdit, m_Filter.minFreq);
    m_Filter.maxFreq = EditValue(ui.m_pEndFreqEdit, m_Filter.maxFreq);
    m_Filter.byAmpl = ui.m_pAmplCheck->isChecked();
    m_Filter.minAmpl = EditValue(ui.m_pStartAmplEdit, m_Filter.minAmpl);
    m_Filter.maxAmpl = EditValue(ui.m_pEndAmplEdit, m_Filter.maxAmpl);
}

void CPulseLogFilterDialog::OnApplyButton()
{
    ReadFilter();
    // The dialog passes itself so the receiver can copy m_Filter while the dialog stays open. A
    // later Cancel does not undo what was applied.
    emit applyFilter(this);
}

void CPulseLogFilterDialog::OnOkButton()
{
    ReadFilter();
    accept();
}

void CPulseLogFilterDialog::changeEvent(QEvent* event)
{
    // Only a language change re-sets the form's texts; every event still reaches QDialog.
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
    QDialog::changeEvent(event);
}
