#include "analysisoptionsdialog.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

#include "devicethread.h"
#include "globals.h"
#include "parameters.h"
#include "ui_analysisoptionsdialog.h"
#include "utils.h"

namespace
{
const QString kSection = QStringLiteral("Analysis");

QString DoubleToText(double value)
{
    return QString::number(value, 'g', 6);
}

// A field shows its value to six digits: while its text is still what was shown, the value it stands
// for is the exact one. Anything else is a number typed by the operator; text that is none, "nan"
// and "inf" included, counts as 0.
double FieldValue(const QLineEdit* edit, double shown)
{
    const bool untouched = std::isfinite(shown) && edit->text() == DoubleToText(shown);
    return untouched ? shown : CUtils::TypedNumber(edit->text());
}

// Whether `text` is written as a number that no double holds: infinity, nan, or digits beyond the
// range of a double ("1e400"). A number too small for a double is 0, and text that is no number at
// all is not one of these.
bool IsNonFiniteNumberText(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:(inf(?:inity)?|nan)|(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch())
        return false;
    if (!match.captured(1).isEmpty())
        return true;
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (ok)
        return !std::isfinite(value);
    // Refused by the conversion: beyond the range of a double, or below its smallest value. The
    // decimal order of the leading digit tells which.
    qint64 order = match.captured(4).isEmpty() ? 0 : match.captured(4).toLongLong();
    const int firstWhole = whole.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (firstWhole >= 0)
        order += whole.size() - firstWhole;
    else
        order -= fraction.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    return order > 0;
}

// Widens `edit` so that `widest` shows whole at its font under the style in force (the program's style
// sheet pads line edits on both sides); never narrower than the form made it.
void FitFieldWidth(QLineEdit* edit, const QString& widest)
{
    edit->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = QRect(0, 0, edit->maximumWidth() < QWIDGETSIZE_MAX ? edit->maximumWidth() : edit->width(),
                        edit->sizeHint().height());
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // The line edit keeps two pixels a side inside its contents, and one more for the cursor.
    constexpr int kInnerMargins = 2 * 2 + 1;
    const int overhead =
        option.rect.width() - contents.width() + margins.left() + margins.right() + kInnerMargins;
    const int width = overhead + edit->fontMetrics().horizontalAdvance(widest);
    if (width > option.rect.width())
        edit->setFixedWidth(width);
}

// A refused field is marked as the internals window marks its refused registers.
void MarkRefused(QLineEdit* edit, bool refused)
{
    edit->setStyleSheet(refused ? QStringLiteral("color: red;") : QString());
}
}  // namespace

CAnalysisOptionsDialog::CAnalysisOptionsDialog(int mode, QWidget* parent, IAnalysis* analysis)
    : QDialog(parent),
      m_nMode(mode),
      m_ui(std::make_unique<Ui::CAnalysisOptionsDialogClass>()),
      m_pAnalysis(analysis ? analysis : g_DeviceThread.m_pAnalysis)
{
    m_ui->setupUi(this);
    connect(m_ui->m_pApplyButton, &QPushButton::clicked, this, &CAnalysisOptionsDialog::OnApplyButton);
    m_ui->m_pThresCheck->hide();
}

CAnalysisOptionsDialog::~CAnalysisOptionsDialog() = default;

void CAnalysisOptionsDialog::Load()
{
    m_nType = g_Parameters.GetInt(kSection, QStringLiteral("TypeSquelch"), 0);
    m_dValue1 = g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue1"), 0.0);
    m_dValue2 = g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0);
    m_nAveraging = g_Parameters.GetInt(kSection, QStringLiteral("AverValue"), 0);
    m_bShowThreshold = g_Parameters.GetInt(kSection, QStringLiteral("ShowAveraging"), 0) != 0;
    m_bMerge = g_Parameters.GetInt(kSection, QStringLiteral("DoMerge"), 0) != 0;
    m_bUseHysteresis = g_Parameters.GetInt(kSection, QStringLiteral("UseHysteresis"), 0) != 0;
    m_dHysteresis = g_Parameters.GetDouble(kSection, QStringLiteral("Hysteresis"), 0.0);

    Ui::CAnalysisOptionsDialogClass& ui = *m_ui;
    // The widest values the fields show, under the style in force when the dialog opens: a
    // coefficient of five digits, a level to six digits.
    FitFieldWidth(ui.m_pAverEdit, QStringLiteral("00000"));
    for (QLineEdit* edit : {ui.m_pSquelchEdit1, ui.m_pSquelchEdit2, ui.m_pHysteresisEdit})
        FitFieldWidth(edit, QStringLiteral("-000.000"));
    if (m_nMode != 0)
    {
        // Only the threshold over the averaged spectrum is offered.
        ui.m_pSquelchRadio1->hide();
        ui.m_pSquelchEdit1->hide();
        ui.label_2->hide();
        m_nType = 1;
    }
    ui.m_pSquelchRadio1->setChecked(m_nType == 0);
    ui.m_pSquelchRadio2->setChecked(m_nType != 0);

    ui.m_pSquelchEdit1->setText(DoubleToText(m_dValue1));
    ui.m_pSquelchEdit2->setText(DoubleToText(m_dValue2));
    ui.m_pHysteresisEdit->setText(DoubleToText(m_dHysteresis));
    ui.m_pAverEdit->setText(QString::number(m_nAveraging));
    ui.m_pThresCheck->setChecked(m_bShowThreshold);
    ui.m_pDoMergeCheck->setChecked(m_bMerge);
    ui.m_pHysteresisCheck->setChecked(m_bUseHysteresis);

    // Not offered to the operator; their stored values go out with every Apply as they are.
    ui.m_pHysteresisCheck->hide();
    ui.m_pHysteresisEdit->hide();
    ui.m_pDoMergeCheck->hide();
}

int CAnalysisOptionsDialog::StoredRegion()
{
    return QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
        .value(QStringLiteral("KnownFreqRanges2/Country"), 0)
        .toInt();
}

int CAnalysisOptionsDialog::exec()
{
    Load();
    return QDialog::exec();
}

bool CAnalysisOptionsDialog::RefuseUnsoundFields()
{
    // A coefficient at or below 0 makes the average follow the noise itself, and a threshold that is
    // no finite number finds either every bin or none: such values are not taken, and each field that
    // holds one says so until it holds a sound value. Text that is no number in a threshold field still
    // counts as 0, as it always did.
    Ui::CAnalysisOptionsDialogClass& ui = *m_ui;
    bool ok = false;
    const int averaging = ui.m_pAverEdit->text().trimmed().toInt(&ok);
    const bool refuseAveraging = !ok || averaging <= 0;
    const bool refuseValue1 = m_nMode == 0 && IsNonFiniteNumberText(ui.m_pSquelchEdit1->text());
    const bool refuseValue2 = IsNonFiniteNumberText(ui.m_pSquelchEdit2->text());
    MarkRefused(ui.m_pAverEdit, refuseAveraging);
    MarkRefused(ui.m_pSquelchEdit1, refuseValue1);
    MarkRefused(ui.m_pSquelchEdit2, refuseValue2);
    return refuseAveraging || refuseValue1 || refuseValue2;
}

void CAnalysisOptionsDialog::OnApplyButton()
{
    if (RefuseUnsoundFields())
        return;
    const Ui::CAnalysisOptionsDialogClass& ui = *m_ui;
    m_nType = ui.m_pSquelchRadio1->isChecked() ? 0 : 1;
    m_dValue1 = FieldValue(ui.m_pSquelchEdit1, m_dValue1);
    m_dValue2 = FieldValue(ui.m_pSquelchEdit2, m_dValue2);
    m_nAveraging = ui.m_pAverEdit->text().trimmed().toInt();
    m_bShowThreshold = ui.m_pThresCheck->isChecked();
    m_bMerge = ui.m_pDoMergeCheck->isChecked();
    m_bUseHysteresis = ui.m_pHysteresisCheck->isChecked();
    m_dHysteresis = FieldValue(ui.m_pHysteresisEdit, m_dHysteresis);

    if (m_pAnalysis)
        m_pAnalysis->SetParameters(m_nType, m_dValue1, m_dValue2, m_nAveraging,
                                   m_bUseHysteresis ? m_dHysteresis : 0.0, m_bMerge, StoredRegion());

    g_Parameters.SetInt(kSection, QStringLiteral("TypeSquelch"), m_nType);
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue1"), m_dValue1);
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue2"), m_dValue2);
    g_Parameters.SetInt(kSection, QStringLiteral("AverValue"), m_nAveraging);
    g_Parameters.SetInt(kSection, QStringLiteral("ShowAveraging"), m_bShowThreshold ? 1 : 0);
    g_Parameters.SetInt(kSection, QStringLiteral("UseHysteresis"), m_bUseHysteresis ? 1 : 0);
    g_Parameters.SetDouble(kSection, QStringLiteral("Hysteresis"), m_dHysteresis);
    g_Parameters.SetInt(kSection, QStringLiteral("DoMerge"), m_bMerge ? 1 : 0);
    emit applyPressed();
}
