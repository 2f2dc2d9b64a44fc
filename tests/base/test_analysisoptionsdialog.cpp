// The analysis options dialog between the settings document and the library's analysis: what it shows
// for the stored values in each mode, what one Apply pushes and stores, and that the values it does not
// offer go through unchanged.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>

#include <functional>
#include <map>
#include <vector>

#include "analysisoptionsdialog.h"
#include "kelthar.h"
#include "parameters.h"
#include "recordinganalysis.h"
#include "scriptedprompt.h"
#include "ui_analysisoptionsdialog.h"

namespace
{
// All analysis values live under this one section of the settings document; the region key that
// the first test checks sits outside it, under the KnownFreqRanges2 group, and is read and written
// through QSettings directly.
const QString kSection = QStringLiteral("Analysis");

// The stored values as a freshly reset settings document holds them.
void StoreResetValues()
{
    // g_Parameters is a global document that every test shares, so each test and each table case
    // calls this first; otherwise a value stored by one Apply would leak into the next case's
    // expectations.
    g_Parameters.SetInt(kSection, QStringLiteral("TypeSquelch"), 1);
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue1"), -50.0);
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue2"), 12.0);
    g_Parameters.SetInt(kSection, QStringLiteral("AverValue"), 5000);
    // ShowAveraging has no visible control in either mode; the first test checks that it is still
    // 1 after every Apply.
    g_Parameters.SetInt(kSection, QStringLiteral("ShowAveraging"), 1);
    g_Parameters.SetInt(kSection, QStringLiteral("DoMerge"), 1);
    g_Parameters.SetInt(kSection, QStringLiteral("UseHysteresis"), 1);
    g_Parameters.SetDouble(kSection, QStringLiteral("Hysteresis"), 10.0);
}

// Runs the dialog through the prompt facade; `operate` works the form while it is open.
void RunOpen(CAnalysisOptionsDialog& dialog,
             const std::function<void(Ui::CAnalysisOptionsDialogClass&)>& operate)
{
    // The scripted prompt runs the given step while the dialog is open, so `operate` can work the
    // form inside the modal run. Pending() of 0 afterwards confirms that the Exec below used up
    // that step.
    CScriptedPrompt prompt;
    prompt.RunDialog(
        [&](QDialog&)
        {
            operate(dialog.Form());
            // Returning Rejected closes the dialog without accepting it, so anything pushed or
            // stored must come from Apply clicks made inside `operate`.
            return int(QDialog::Rejected);  // closed by its title bar
        },
        QStringLiteral("Analysis Options"));
    Prompt().Exec(dialog);
    EXPECT_EQ(prompt.Pending(), 0u);
}
}  // namespace

// Each case stores values over the reset ones and opens the dialog in its mode. It checks which
// controls are offered and which radio is set, applies the case's edit and clicks Apply once. It
// then compares the single push to the analysis and the values left in the document.
TEST(AnalysisOptionsDialog, ApplyPushesAndStoresWhatTheFormHolds)
{
    struct Case
    {
        const char* name;
        int mode;
        std::map<QString, QVariant> stored;  // over the reset values; an invalid value removes the key
        std::function<void(Ui::CAnalysisOptionsDialogClass&)> edit;
        // The expected push, compared field by field below. Where nothing is edited it mirrors the
        // reset values, with the coefficient at 5000.
        CRecordingAnalysis::Call sent;
        // What the document must hold afterwards, which can differ from what was sent. With
        // UseHysteresis 0, hysteresis 0.0 is sent but the stored 10.0 stays.
        int storedType;
        double storedValue1;
        double storedHysteresis;
    };
    // Cases built on this only check how the stored values load and pass through Apply untouched.
    const auto none = [](Ui::CAnalysisOptionsDialogClass&) {};
    // Traced examples. In mode 1 a stored type 0 is shown and sent as the average, type 1, because
    // the absolute level is hidden. In mode 0 an unknown type 5 also becomes type 1. The text
    // "abc" in the absolute level is sent and stored as 0.0, not refused.
    const Case cases[] = {
        {"mode 1 offers the average only",
         1,
         {{"TypeSquelch", 0}},
         none,
         {1, -50.0, 12.0, 5000, 10.0, true, 0},
         1,
         -50.0,
         10.0},
        {"mode 0 shows an unknown type as the average",
         0,
         {{"TypeSquelch", 5}},
         none,
         {1, -50.0, 12.0, 5000, 10.0, true, 0},
         1,
         -50.0,
         10.0},
        {"mode 0 absolute level",
         0,
         {{"TypeSquelch", 0}},
         [](Ui::CAnalysisOptionsDialogClass& ui) { ui.m_pSquelchEdit1->setText(QStringLiteral("-63.5")); },
         {0, -63.5, 12.0, 5000, 10.0, true, 0},
         0,
         -63.5,
         10.0},
        {"a threshold that is no number",
         0,
         {{"TypeSquelch", 0}},
         [](Ui::CAnalysisOptionsDialogClass& ui) { ui.m_pSquelchEdit1->setText(QStringLiteral("abc")); },
         {0, 0.0, 12.0, 5000, 10.0, true, 0},
         0,
         0.0,
         10.0},
        {"an empty threshold and one that is text count as 0; the hidden hysteresis as no number",
         0,
         {{"TypeSquelch", 0}},
         [](Ui::CAnalysisOptionsDialogClass& ui)
         {
             // An empty absolute level and "twelve" both become 0.0. "-inf" in the hidden
             // hysteresis field is sent and stored as 0.0, whereas the same text in a visible
             // threshold is refused in a later test. "1" is the smallest coefficient taken.
             ui.m_pSquelchEdit1->setText(QString());
             ui.m_pSquelchEdit2->setText(QStringLiteral("twelve"));
             ui.m_pHysteresisEdit->setText(QStringLiteral("-inf"));
             ui.m_pAverEdit->setText(QStringLiteral("1"));
         },
         {0, 0.0, 0.0, 1, 0.0, true, 0},
         0,
         0.0,
         0.0},
        {"no hysteresis sends 0 and keeps the stored value",
         0,
         {{"UseHysteresis", 0}, {"DoMerge", 0}},
         none,
         {1, -50.0, 12.0, 5000, 0.0, false, 0},
         1,
         -50.0,
         10.0},
        {"a missing type reads as 0",
         0,
         {{"TypeSquelch", QVariant()}},
         none,
         {0, -50.0, 12.0, 5000, 10.0, true, 0},
         0,
         -50.0,
         10.0},
        {"the region comes from the known ranges' key",
         0,
         {{"KnownFreqRanges2/Country", 3}},
         none,
         {1, -50.0, 12.0, 5000, 10.0, true, 3},
         1,
         -50.0,
         10.0},
    };
    // Every case starts again from the reset values and an empty KnownFreqRanges2 group, since the
    // document persists between cases.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreResetValues();
        // Removing the whole group leaves no region unless a case sets one, so the last check can
        // expect -1 by default.
        QSettings(g_Parameters.FilePath(), QSettings::IniFormat).remove(QStringLiteral("KnownFreqRanges2"));
        for (const auto& [key, value] : c.stored)
        {
            // Keys with a slash name another group and go straight through QSettings. Other keys
            // are stored as ints under Analysis. An invalid QVariant stores an empty string, which
            // the "missing type" case expects to be read as type 0.
            if (key.contains(QLatin1Char('/')))
                QSettings(g_Parameters.FilePath(), QSettings::IniFormat).setValue(key, value);
            else if (value.isValid())
                g_Parameters.SetInt(kSection, key, value.toInt());
            else
                g_Parameters.SetString(kSection, key, QString());
        }

        // Records each push from the dialog as a Call in m_calls, so the test can count and
        // inspect them.
        CRecordingAnalysis analysis;
        CAnalysisOptionsDialog dialog(c.mode, nullptr, &analysis);
        // Counts applyPressed emissions; each accepted Apply is expected to emit exactly one.
        QSignalSpy applied(&dialog, &CAnalysisOptionsDialog::applyPressed);
        RunOpen(
            dialog,
            [&](Ui::CAnalysisOptionsDialogClass& ui)
            {
                // Only the threshold group and Apply are offered, in mode 1 without the absolute level.
                EXPECT_EQ(ui.m_pSquelchRadio1->isHidden(), c.mode != 0);
                EXPECT_EQ(ui.m_pSquelchEdit1->isHidden(), c.mode != 0);
                EXPECT_EQ(ui.label_2->isHidden(), c.mode != 0);
                EXPECT_FALSE(ui.m_pSquelchRadio2->isHidden());
                EXPECT_FALSE(ui.m_pAverEdit->isHidden());
                // These controls are on the form but hidden in both modes. Their stored values,
                // such as UseHysteresis and DoMerge, must still reach the push and the document
                // unchanged.
                for (const QWidget* hidden :
                     {static_cast<QWidget*>(ui.m_pThresCheck), static_cast<QWidget*>(ui.m_pHysteresisCheck),
                      static_cast<QWidget*>(ui.m_pHysteresisEdit), static_cast<QWidget*>(ui.m_pDoMergeCheck)})
                    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
                // Checked before the edit, so this is what the stored values load to. The average
                // radio is set exactly when type 1 is sent, and the absolute radio only for type 0
                // in mode 0.
                EXPECT_EQ(ui.m_pSquelchRadio2->isChecked(), c.sent.type == 1);
                EXPECT_EQ(ui.m_pSquelchRadio1->isChecked(), c.sent.type == 0 && c.mode == 0);
                c.edit(ui);
                ui.m_pApplyButton->click();
            });

        // Exactly one push for the one Apply; the rejecting close afterwards adds none.
        ASSERT_EQ(analysis.m_calls.size(), 1u);
        const CRecordingAnalysis::Call& sent = analysis.m_calls[0];
        EXPECT_EQ(sent.type, c.sent.type);
        EXPECT_DOUBLE_EQ(sent.value1, c.sent.value1);
        EXPECT_DOUBLE_EQ(sent.value2, c.sent.value2);
        EXPECT_EQ(sent.averaging, c.sent.averaging);
        EXPECT_DOUBLE_EQ(sent.hysteresis, c.sent.hysteresis);
        EXPECT_EQ(sent.merge, c.sent.merge);
        EXPECT_EQ(sent.region, c.sent.region);
        EXPECT_EQ(applied.count(), 1);

        // The defaults (-1 and 1.0) differ from every expected value, so a key missing after Apply
        // fails here instead of matching by chance.
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("TypeSquelch"), -1), c.storedType);
        EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue1"), 1.0),
                         c.storedValue1);
        EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("Hysteresis"), 1.0),
                         c.storedHysteresis);
        // The coefficient and merge switch are stored as they were sent, with merge written as 1
        // or 0.
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("AverValue"), -1), c.sent.averaging);
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("DoMerge"), -1), c.sent.merge ? 1 : 0);
        // The threshold line is not offered: its stored switch goes back as it was.
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("ShowAveraging"), -1), 1);
        // The dialog never writes the region.
        EXPECT_EQ(QSettings(g_Parameters.FilePath(), QSettings::IniFormat)
                      .value(QStringLiteral("KnownFreqRanges2/Country"), -1)
                      .toInt(),
                  c.stored.count("KnownFreqRanges2/Country") ? c.sent.region : -1);
    }
}

// Two Applies in one session, then a second session closed without Apply.
TEST(AnalysisOptionsDialog, EveryApplyPushesStoresAndSignalsAndClosingWithoutOneChangesNothing)
{
    StoreResetValues();
    CRecordingAnalysis analysis;
    CAnalysisOptionsDialog dialog(0, nullptr, &analysis);
    QSignalSpy applied(&dialog, &CAnalysisOptionsDialog::applyPressed);
    std::vector<double> storedAfterEach;
    RunOpen(dialog,
            [&](Ui::CAnalysisOptionsDialogClass& ui)
            {
                // The value is read back right after each click, so the checks show that storing
                // happens on each Apply and not when the dialog closes.
                for (const char* text : {"9", "15.25"})
                {
                    ui.m_pSquelchEdit2->setText(QLatin1String(text));
                    ui.m_pApplyButton->click();
                    storedAfterEach.push_back(
                        g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0));
                }
            });
    // Each Apply pushes separately: 9 first, then 15.25, and the signal fires twice.
    ASSERT_EQ(analysis.m_calls.size(), 2u);
    EXPECT_DOUBLE_EQ(analysis.m_calls[0].value2, 9.0);
    EXPECT_DOUBLE_EQ(analysis.m_calls[1].value2, 15.25);
    EXPECT_EQ(storedAfterEach, (std::vector<double>{9.0, 15.25}));
    EXPECT_EQ(applied.count(), 2);

    // A second run loads the stored values again; closing it without Apply pushes and stores nothing.
    RunOpen(dialog,
            [&](Ui::CAnalysisOptionsDialogClass& ui)
            {
                // Whole values load without trailing decimals, as "-50" and "5000"; 15.25 is the
                // value left by the previous session's last Apply.
                EXPECT_EQ(ui.m_pSquelchEdit2->text(), QStringLiteral("15.25"));
                EXPECT_EQ(ui.m_pSquelchEdit1->text(), QStringLiteral("-50"));
                EXPECT_EQ(ui.m_pAverEdit->text(), QStringLiteral("5000"));
                // 40 is typed but never applied: the call count stays 2 and 15.25 stays stored.
                ui.m_pSquelchEdit2->setText(QStringLiteral("40"));
            });
    EXPECT_EQ(analysis.m_calls.size(), 2u);
    EXPECT_EQ(applied.count(), 2);
    EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0), 15.25);
}

TEST(AnalysisOptionsDialog, FieldsLeftAloneKeepTheirExactStoredValues)
{
    // Each field shows six significant digits of a value stored with six decimals; only what the
    // operator types is read from the text.
    StoreResetValues();
    // Six decimals are stored, but the field shows "-63.1235", six significant digits. An Apply
    // with that field untouched must push the stored double, not a parse of the shown text.
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue1"), -63.123457);
    g_Parameters.SetDouble(kSection, QStringLiteral("SquelchValue2"), 12.000001);
    g_Parameters.SetDouble(kSection, QStringLiteral("Hysteresis"), 10.123457);
    // Read back from the document, so the exact comparisons below use the same double the dialog
    // loads.
    const double value1 = g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue1"), 0.0);
    const double value2 = g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0);
    const double hysteresis = g_Parameters.GetDouble(kSection, QStringLiteral("Hysteresis"), 0.0);
    ASSERT_DOUBLE_EQ(value1, -63.123457);
    CRecordingAnalysis analysis;
    CAnalysisOptionsDialog dialog(0, nullptr, &analysis);
    RunOpen(dialog,
            [&](Ui::CAnalysisOptionsDialogClass& ui)
            {
                EXPECT_EQ(ui.m_pSquelchEdit1->text(), QStringLiteral("-63.1235"));
                ui.m_pApplyButton->click();
                // A second Apply after the operator typed one field keeps the others exact still.
                ui.m_pSquelchEdit2->setText(QStringLiteral("12.5"));
                ui.m_pApplyButton->click();
            });

    ASSERT_EQ(analysis.m_calls.size(), 2u);
    // EXPECT_EQ is exact. Taking value1 from the shown "-63.1235" would be off by 0.000043 and
    // fail here.
    EXPECT_EQ(analysis.m_calls[0].value1, value1);
    EXPECT_EQ(analysis.m_calls[0].value2, value2);
    EXPECT_EQ(analysis.m_calls[0].hysteresis, hysteresis);
    EXPECT_EQ(analysis.m_calls[1].value1, value1);
    EXPECT_EQ(analysis.m_calls[1].value2, 12.5);
    EXPECT_EQ(analysis.m_calls[1].hysteresis, hysteresis);
    EXPECT_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue1"), 0.0), value1);
    EXPECT_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0), 12.5);
    EXPECT_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("Hysteresis"), 0.0), hysteresis);
}

TEST(AnalysisOptionsDialog, ACoefficientNotAboveZeroOrAValueNotFiniteIsRefusedAndMarked)
{
    // A coefficient at or below 0 makes the average follow the noise itself, and a threshold that is
    // no finite number finds everything or nothing: Apply refuses them, marks the field and leaves
    // the dialog open with nothing pushed or stored. A missing coefficient reads as 0 and is refused
    // the same way until a real one is typed.
    struct Case
    {
        const char* name;
        int mode;
        // False replaces the coefficient with an empty string, so the dialog loads a missing one.
        bool storedCoefficient;
        const char* field;  // object name of the field typed into
        // nullptr leaves the loaded text in the field; used when the missing coefficient itself is
        // what Apply must refuse.
        const char* text;
    };
    // Both modes are covered. The absolute level is only typed into in mode 0, since mode 1 hides
    // it.
    const Case cases[] = {
        {"a negative coefficient", 0, true, "m_pAverEdit", "-5"},
        {"a coefficient of 0", 1, true, "m_pAverEdit", "0"},
        {"a coefficient too large to be a number", 0, true, "m_pAverEdit", "1e400"},
        {"a coefficient that is text", 0, true, "m_pAverEdit", "many"},
        {"no stored coefficient", 0, false, "m_pAverEdit", nullptr},
        {"an excess beyond any double", 1, true, "m_pSquelchEdit2", "1e400"},
        {"an excess below any double", 0, true, "m_pSquelchEdit2", "-1e400"},
        {"an excess of nan", 0, true, "m_pSquelchEdit2", "nan"},
        {"an absolute level of minus infinity", 0, true, "m_pSquelchEdit1", "-inf"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreResetValues();
        // Read back with default -1 after the optional clearing; this is the baseline that the
        // refused Applies must leave stored.
        if (!c.storedCoefficient)
            g_Parameters.SetString(kSection, QStringLiteral("AverValue"), QString());
        const int storedCoefficient = g_Parameters.GetInt(kSection, QStringLiteral("AverValue"), -1);
        CRecordingAnalysis analysis;
        CAnalysisOptionsDialog dialog(c.mode, nullptr, &analysis);
        QSignalSpy applied(&dialog, &CAnalysisOptionsDialog::applyPressed);
        RunOpen(dialog,
                [&](Ui::CAnalysisOptionsDialogClass& ui)
                {
                    // The field is looked up by the case's object name, so one table covers all
                    // three line edits.
                    QLineEdit* field = dialog.findChild<QLineEdit*>(QLatin1String(c.field));
                    ASSERT_NE(field, nullptr);
                    if (c.text)
                        field->setText(QLatin1String(c.text));
                    ui.m_pApplyButton->click();
                    // A refusal keeps the dialog open. The refused field alone gets a non-empty
                    // style sheet as its mark; the other two keep an empty one.
                    EXPECT_TRUE(dialog.isVisible());
                    for (const QLineEdit* edit : {ui.m_pSquelchEdit1, ui.m_pSquelchEdit2, ui.m_pAverEdit})
                        EXPECT_EQ(!edit->styleSheet().isEmpty(), edit == field)
                            << edit->objectName().toStdString();

                    // Pressing Apply again with the same text is refused again.
                    ui.m_pApplyButton->click();
                    // After two refused Applies: no push, no signal, and the coefficient and both
                    // thresholds still hold their stored values.
                    EXPECT_TRUE(analysis.m_calls.empty());
                    EXPECT_EQ(applied.count(), 0);
                    EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("AverValue"), -1),
                              storedCoefficient);
                    EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue1"), 0.0),
                                     -50.0);
                    EXPECT_DOUBLE_EQ(g_Parameters.GetDouble(kSection, QStringLiteral("SquelchValue2"), 0.0),
                                     12.0);

                    // A sound value in the field is taken, and the mark goes.
                    field->setText(QStringLiteral("7"));
                    // 7 is a sound coefficient and a finite threshold, so this Apply is taken and
                    // clears the mark. The loop expects exactly one push, carrying the reset
                    // values elsewhere.
                    ui.m_pApplyButton->click();
                    EXPECT_TRUE(field->styleSheet().isEmpty());
                });
        ASSERT_EQ(analysis.m_calls.size(), 1u);
        EXPECT_EQ(applied.count(), 1);
        const QString field = QLatin1String(c.field);
        // Only the corrected field carries 7. For "an excess of nan", the push holds coefficient
        // 5000, value2 7.0 and value1 -50.0.
        EXPECT_EQ(analysis.m_calls[0].averaging, field == QLatin1String("m_pAverEdit") ? 7 : 5000);
        EXPECT_DOUBLE_EQ(analysis.m_calls[0].value2, field == QLatin1String("m_pSquelchEdit2") ? 7.0 : 12.0);
        EXPECT_DOUBLE_EQ(analysis.m_calls[0].value1, field == QLatin1String("m_pSquelchEdit1") ? 7.0 : -50.0);
    }
}

// Boundary inputs that must be accepted. Coefficient 1 is the smallest above zero and 2147483647
// is the largest int. " 20000 " with surrounding spaces is taken as 20000. Thresholds of -1e30 and
// 1e300 are finite, and "-0" compares equal to 0.0.
TEST(AnalysisOptionsDialog, AnySoundCoefficientAndFiniteThresholdIsTaken)
{
    const struct
    {
        const char* coefficient;
        const char* excess;
        int sentCoefficient;
        double sentExcess;
    } cases[] = {
        {"1", "12", 1, 12.0},
        {"5000", "-1e30", 5000, -1e30},
        {" 20000 ", "1e300", 20000, 1e300},
        {"2147483647", "-0", 2147483647, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.coefficient);
        StoreResetValues();
        CRecordingAnalysis analysis;
        CAnalysisOptionsDialog dialog(0, nullptr, &analysis);
        RunOpen(dialog,
                [&](Ui::CAnalysisOptionsDialogClass& ui)
                {
                    ui.m_pAverEdit->setText(QLatin1String(c.coefficient));
                    ui.m_pSquelchEdit2->setText(QLatin1String(c.excess));
                    ui.m_pApplyButton->click();
                    // Accepted fields get no mark.
                    EXPECT_TRUE(ui.m_pAverEdit->styleSheet().isEmpty());
                    EXPECT_TRUE(ui.m_pSquelchEdit2->styleSheet().isEmpty());
                });
        ASSERT_EQ(analysis.m_calls.size(), 1u);
        EXPECT_EQ(analysis.m_calls[0].averaging, c.sentCoefficient);
        EXPECT_DOUBLE_EQ(analysis.m_calls[0].value2, c.sentExcess);
        // The stored coefficient equals the one sent, including the int maximum.
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("AverValue"), -1), c.sentCoefficient);
    }
}

TEST(AnalysisOptionsDialog, FieldsAreWideEnoughForTheirValuesUnderTheProgramsStyle)
{
    // The program's style sheet pads every line edit on both sides; a field must still show the values
    // it holds whole at the default font: the stored coefficient 5000 and one a digit longer, and
    // thresholds such as -170.5 dBm or a stored one shown to six digits.
    QFile sheet(QStringLiteral(":/veltrano.qss"));
    // The program's style sheet comes from a Qt resource; without it the test cannot measure under
    // that style and fails here.
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    StoreResetValues();
    CRecordingAnalysis analysis;
    CAnalysisOptionsDialog dialog(0, nullptr, &analysis);
    // Set on the dialog, so its rules cascade to the line edits inside.
    dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    const struct
    {
        const char* field;
        const char* text;
    } cases[] = {
        {"m_pAverEdit", "5000"},         {"m_pAverEdit", "20000"},      {"m_pSquelchEdit1", "-170.5"},
        {"m_pSquelchEdit1", "-63.1235"}, {"m_pSquelchEdit2", "-170.5"}, {"m_pSquelchEdit2", "12.0001"},
    };
    RunOpen(dialog,
            [&](Ui::CAnalysisOptionsDialogClass& ui)
            {
                // The stored coefficient loads as "5000", the first value measured below.
                EXPECT_EQ(ui.m_pAverEdit->text(), QStringLiteral("5000"));
                for (const auto& c : cases)
                {
                    SCOPED_TRACE(testing::Message() << c.field << " " << c.text);
                    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(c.field));
                    ASSERT_NE(edit, nullptr);
                    // Polishing applies the style sheet before measuring; otherwise padding and
                    // font would not yet be in effect.
                    edit->ensurePolished();
                    // What the line edit itself leaves for its text: the style's contents rectangle
                    // less the text margins and its own two pixels a side.
                    QStyleOptionFrame option;
                    // The option is filled as the line edit fills its own, so subElementRect
                    // subtracts the frame and the style sheet's padding the same way.
                    option.initFrom(edit);
                    option.rect = edit->rect();
                    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                                              QStyle::PM_DefaultFrameWidth, &option, edit)
                                                        : 0;
                    option.midLineWidth = 0;
                    option.state |= QStyle::State_Sunken;
                    const QRect contents =
                        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
                    const QMargins margins = edit->textMargins();
                    // For example, a 60 px contents rectangle with no text margins leaves 56 px
                    // after the 2 px on each side.
                    const int room = contents.width() - margins.left() - margins.right() - 2 * 2;
                    // One pixel more than the text's advance is required.
                    const int needed = edit->fontMetrics().horizontalAdvance(QLatin1String(c.text)) + 1;
                    // The field's full width is printed to help size it when the check fails.
                    EXPECT_GE(room, needed) << "field " << edit->width() << " px";
                }
            });
}
