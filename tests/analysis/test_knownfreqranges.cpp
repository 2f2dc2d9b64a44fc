// The range input dialog and the two known-frequency windows, each test on its own settings file and
// data folder: the dialog's checks and derived end channel, the settings-key list of the "Frequency
// Ranges" window with the device's known-range list, and the region files of the regional window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "bandtables.h"
#include "devicethread.h"
#include "failingwrites.h"
#include "fftoptions.h"
#include "generatedinputs.h"
#include "globals.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "inputknownfreqrange.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "knownfreqregionfile.h"
#include "messagecapture.h"
#include "parameters.h"
#include "programstart.h"
#include "sanitizerbuild.h"
#include "scriptedprompt.h"
#include "threadtime.h"

namespace
{
class KnownFreqWindowsTest : public testing::Test
{
protected:
    // Every test starts from the program's start state and keeps the frequency limits of channel
    // -1; the range dialog checks typed edges against them, and the cases below step one past
    // each.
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

    // A new QSettings on the parameters' ini file at each call, so the checks read the keys as
    // stored on disk rather than anything the window holds in memory.
    static QSettings PlainKeys() { return QSettings(g_Parameters.FilePath(), QSettings::IniFormat); }
    // Builds keys such as "KnownFreqRanges2/0_Enable_16": the row is the stored index kept in the
    // item's UserRole, not the item's position in the tree.
    static QString Key(const char* name, int row)
    {
        return QStringLiteral("KnownFreqRanges2/0_%1_%2").arg(QLatin1String(name)).arg(row);
    }
    static QByteArray Read(const QString& path)
    {
        // A file that cannot be opened reads as empty, so a missing file compares like an empty
        // one.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& data)
    {
        // The region file's folder may not exist yet in a fresh data folder, so it is made before
        // the open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    double m_low = 0.0;
    double m_high = 0.0;
};

// Typed input: the text goes into the edit as the operator's.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // Marking the edit as modified is what makes the dialog take the text;
    // RangeDialogShortFormAndUntouchedFields shows that an unmarked edit keeps the field's exact
    // value instead of its rounded text.
    edit->setModified(true);
}

struct Typed
{
    // The five edits of the full form, in the order TypeAll fills them.
    QString start, end, band, step, startChannel;
};

void TypeAll(const Ui::CInputKnownFreqRange& form, const Typed& typed)
{
    // All five edits are typed and marked, empty strings included.
    Type(form.m_pStartFreqEdit, typed.start);
    Type(form.m_pEndFreqEdit, typed.end);
    Type(form.m_pBandEdit, typed.band);
    Type(form.m_pStepEdit, typed.step);
    Type(form.m_pStartChannelEdit, typed.startChannel);
}

// Presses OK on the full form with the typed values; the warning shown, empty when it was accepted.
QString PressOk(CInputKnownFreqRange& dialog, const Typed& typed, const QString& expectedWarning)
{
    TypeAll(dialog.Form(), typed);
    // Only the expected warning gets a scripted answer; the prompt fails on any other question.
    CScriptedPrompt prompt;
    if (!expectedWarning.isEmpty())
        prompt.Answer(QMessageBox::Ok, expectedWarning);
    dialog.OnOkButton();
    if (prompt.Asked().empty())
        return dialog.result() == QDialog::Accepted ? QString() : QStringLiteral("(not accepted)");
    // The first question asked is returned, so an unexpected warning shows up in the comparison as
    // its own text.
    return prompt.Asked().front().text;
}

// Scripts one run of the range dialog: `fill` types into it, then OK is pressed.
void ScriptDialog(CScriptedPrompt& prompt, std::function<void(const Ui::CInputKnownFreqRange&)> fill)
{
    // Runs in place of the dialog's exec: the fill types, OK is clicked, and the dialog's result
    // becomes exec's result, so a refused fill leaves the dialog not accepted.
    prompt.RunDialog(
        [fill](QDialog& dialog)
        {
            auto& range = static_cast<CInputKnownFreqRange&>(dialog);
            fill(range.Form());
            range.Form().m_pOkButton->click();
            return dialog.result();
        });
}

// Names the first region in another language, as a loaded catalogue would.
class CRegionTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (QLatin1String(context) == QLatin1String("CKnownFreqRangesWindowClass") &&
            QLatin1String(sourceText) == QLatin1String("Russia"))
            return QStringLiteral("Rossiya");
        // An empty string from a translator means no translation, so every other text keeps its
        // source wording.
        return QString();
    }
};

QTreeWidget* TreeOf(QWidget& window)
{
    // Found by object name; null if the window has no such child.
    return window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
}
}  // namespace

TEST_F(KnownFreqWindowsTest, RangeDialogChecksInOrderAndDerivesTheEndChannel)
{
    const QString wrong = QStringLiteral("Wrong frequency range!");
    const QString wide = QStringLiteral("The band is too wide!");
    const QString big = QStringLiteral("The step is too big!");
    const QString zero = QStringLiteral("The step cannot be zero!");
    const QString small = QStringLiteral("The step is too small!");
    // One below the lowest frequency the channel allows and one above the highest, written with
    // ten significant digits so the text parses back to that value.
    const QString below = QString::number(m_low - 1.0, 'g', 10);
    const QString above = QString::number(m_high + 1.0, 'g', 10);
    struct Case
    {
        Typed typed;
        QString warning;  // empty: accepted
        // Pre-filled with 77 so an accepted case with no step shows the end channel left alone.
        int endChannel;   // after an accepted run; the dialog was filled with 77
    };
    // Accepted rows with a step derive the end channel as start channel plus whole steps minus
    // one. 1920–1980 at 5 is 12 steps, so 1+12−1=12. 1710–1785 at 0.2 is 375, so 512+375−1=886.
    // 1880–1900 at 1.728 is 11 whole steps, so 0+11−1=10. Equal, reversed or out-of-limit edges
    // are wrong ranges. A band of 500 on a 600 range passes, but 500.5 does not, and 100 on 100
    // fails. A step of 0 passes with start channel 0 and is refused with 5.
    const Case cases[] = {
        {{"100", "100", "0", "0", "0"}, wrong, 77},
        {{"200", "100", "0", "0", "0"}, wrong, 77},
        {{below, "500", "0", "0", "0"}, wrong, 77},
        {{"500", above, "0", "0", "0"}, wrong, 77},
        {{"1000", "1600", "500", "0", "0"}, QString(), 77},
        {{"1000", "1600", "500.5", "0", "0"}, wide, 77},
        {{"1000", "1100", "100", "0", "0"}, wide, 77},
        {{"1000", "1100", "0", "100", "0"}, big, 77},
        {{"1000", "1100", "0", "0", "5"}, zero, 77},
        {{"1920", "1980", "5", "5", "1"}, QString(), 12},
        {{"1710", "1785", "0.2", "0.2", "512"}, QString(), 886},
        {{"1880", "1900", "1.728", "1.728", "0"}, QString(), 10},
        {{"1000", "1100", "0", "1e-9", "0"}, small, 77},
        {{"1000", "1100", "0", "-1e-9", "0"}, small, 77},
        {{"1000", "1100", "inf", "0", "0"}, QString(), 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.typed.start.toStdString() << " " << c.typed.end.toStdString() << " "
                     << c.typed.band.toStdString() << " " << c.typed.step.toStdString());
        // Form 0 is the full form; form 1, in the next test, hides the band, averaging and end
        // channel edits.
        CInputKnownFreqRange dialog(0);
        // Each case gets a fresh dialog, so no field carries over from the case before.
        dialog.m_EndChannel = 77;
        EXPECT_EQ(PressOk(dialog, c.typed, c.warning), c.warning);
        if (c.warning.isEmpty())
        {
            EXPECT_EQ(dialog.m_EndChannel, c.endChannel);
        }
    }

    // Text that is no finite number counts as 0: "nan" as the start is checked as a start of 0.
    CInputKnownFreqRange nan(0);
    CInputKnownFreqRange zeroStart(0);
    // Whether a start of 0 is refused depends on the channel's lowest frequency, so the 0 case
    // runs first and "nan" must then do exactly what it did.
    const QString zeroOutcome =
        PressOk(zeroStart, {"0", "100", "0", "0", "0"}, m_low > 0.0 ? wrong : QString());
    EXPECT_EQ(PressOk(nan, {"nan", "100", "0", "0", "0"}, zeroOutcome), zeroOutcome);
    // The parsed 0 is in the field whether or not the check then refused it.
    EXPECT_EQ(nan.m_StartFreq, 0.0);
    CInputKnownFreqRange inf(0);
    PressOk(inf, {"1000", "1100", "inf", "0", "0"}, QString());
    // A band of "inf" is accepted as 0, like any text that is no finite number.
    EXPECT_EQ(inf.m_Band, 0.0);
}

TEST_F(KnownFreqWindowsTest, RangeDialogShortFormAndUntouchedFields)
{
    {
        CInputKnownFreqRange dialog(1);
        EXPECT_TRUE(dialog.Form().m_pBandEdit->isHidden());
        EXPECT_TRUE(dialog.Form().m_pAverCombo->isHidden());
        EXPECT_TRUE(dialog.Form().m_pEndChannelEdit->isHidden());
        EXPECT_FALSE(dialog.Form().m_pSwitchCombo->isHidden());
        CScriptedPrompt prompt;
        // The short form still takes the name, both edges and the switch combo; "2 ch" is stored
        // as switch 2.
        prompt.RunDialog(
            [](QDialog& run)
            {
                auto& range = static_cast<CInputKnownFreqRange&>(run);
                Type(range.Form().m_pNameEdit, QStringLiteral("X"));
                Type(range.Form().m_pStartFreqEdit, QStringLiteral("433"));
                Type(range.Form().m_pEndFreqEdit, QStringLiteral("434.8"));
                range.Form().m_pSwitchCombo->setCurrentText(QStringLiteral("2 ch"));
                range.Form().m_pOkButton->click();
                return run.result();
            });
        // Prompt() runs the scripted fill in place of a modal exec, so the test does not block.
        ASSERT_EQ(Prompt().Exec(dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.m_Name, QStringLiteral("X"));
        EXPECT_EQ(dialog.m_EndFreq, 434.8);
        EXPECT_EQ(dialog.m_Switch, 2);
        // The edits the short form hides leave their fields at 0.
        EXPECT_EQ(dialog.m_Band, 0.0);
        EXPECT_EQ(dialog.m_Step, 0.0);
        EXPECT_EQ(dialog.m_StartChannel, 0);
        EXPECT_EQ(dialog.m_EndChannel, 0);
    }
    {
        // The edit shows 1234.57; left alone, the field keeps its exact value.
        CInputKnownFreqRange dialog(0);
        dialog.m_StartFreq = 1234.5678;
        dialog.m_EndFreq = 1300.0;
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         // The edit shows the start rounded to 1234.57; only the name is typed, so
                         // the start edit stays unmarked.
                         EXPECT_EQ(form.m_pStartFreqEdit->text(), QStringLiteral("1234.57"));
                         Type(form.m_pNameEdit, QStringLiteral("renamed"));
                     });
        ASSERT_EQ(Prompt().Exec(dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.m_StartFreq, 1234.5678);
    }
}

TEST_F(KnownFreqWindowsTest, RangesWindowFirstStartWritesTheBandTableAndListsTheRegion)
{
    CKnownFreqRanges2Window window;
    QTreeWidget* tree = TreeOf(window);
    // The window's first construction writes the default table: 42 rows whose last is "ISM 433",
    // with country 0 shown.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/Country")).toInt(), 0);
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 42);
    EXPECT_EQ(PlainKeys().value(Key("Name", 41)).toString(), QStringLiteral("ISM 433"));
    ASSERT_EQ(tree->topLevelItemCount(), 24);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);
    // This window hides the mobile button and its label.
    EXPECT_TRUE(window.Form().label_3->isHidden());
    EXPECT_TRUE(window.Form().m_pMobileButton->isHidden());

    window.Form().m_pCountryCombo->setCurrentIndex(4);  // "Americas"
    ASSERT_EQ(tree->topLevelItemCount(), 18);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("B2-1900-2G mobile"));
    // The country is stored as soon as the combo changes, not only when the window closes.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/Country")).toInt(), 4);

    // A check in column 0 stores 2 and hands the range to the device; another column does nothing.
    QTreeWidgetItem* row = tree->topLevelItem(0);
    // The item's UserRole holds its stored row index, which the Enable key is written under.
    const int stored = row->data(0, Qt::UserRole).toInt();
    row->setCheckState(0, Qt::Checked);
    // A click in column 1 neither stores the check nor hands the range to the device.
    window.OnTreeItemClicked(row, 1);
    EXPECT_EQ(PlainKeys().value(Key("Enable", stored)).toInt(), 0);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);
    window.OnTreeItemClicked(row, 0);
    // The stored Enable is the Qt check state, so a check in column 0 is written as Qt::Checked,
    // which is 2.
    EXPECT_EQ(PlainKeys().value(Key("Enable", stored)).toInt(), 2);
    const std::vector<KNOWN_RANGE_ITEM> ranges = g_DeviceThread.m_pControlBits->GetKnownRanges();
    ASSERT_EQ(ranges.size(), 1u);

    // Takes a frequency in Hz as a float. Its answer depends on the region shown: 1920 MHz gives
    // 38 under Americas and 0 once region 0 is shown again.
    EXPECT_EQ(window.IsFreqDigitBand(1920e6f), 38);
    EXPECT_EQ(window.IsFreqDigitBand(100e6f), 255);
    window.Form().m_pCountryCombo->setCurrentIndex(0);
    EXPECT_EQ(window.IsFreqDigitBand(1920e6f), 0);
}

TEST_F(KnownFreqWindowsTest, RangesWindowAddEditDeleteKeepTheirRegionAndValues)
{
    CKnownFreqRanges2Window window;
    QTreeWidget* tree = TreeOf(window);
    // Index 3 is Korea. The test's masks match one bit per combo index: 3 gives 8, Italy at 1
    // gives 2, and 31 sets bits 0 to 4.
    window.Form().m_pCountryCombo->setCurrentIndex(3);  // "Korea"
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         Type(form.m_pNameEdit, QStringLiteral("Added"));
                         Type(form.m_pStartFreqEdit, QStringLiteral("1234.5678"));
                         Type(form.m_pEndFreqEdit, QStringLiteral("1300"));
                         form.m_pSwitchCombo->setCurrentIndex(3);
                     });
        window.OnAddButton();
    }
    // An added row is appended at stored index 42, after the 42 default rows, and tagged with the
    // shown region only.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 43);
    EXPECT_EQ(PlainKeys().value(Key("regionMask", 42)).toInt(), 8);
    // Switch combo index 3 is stored as switch 3 and shown in column 4 of the new last row.
    EXPECT_EQ(PlainKeys().value(Key("Switch", 42)).toInt(), 3);
    ASSERT_EQ(tree->topLevelItemCount(), 20);
    QTreeWidgetItem* added = tree->topLevelItem(19);
    EXPECT_EQ(added->text(4), QStringLiteral("3"));

    // Renaming only: the stored 1234.5678 stays exact.
    tree->setCurrentItem(added);
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange& form)
                     { Type(form.m_pNameEdit, QStringLiteral("Renamed")); });
        window.OnEditButton();
    }
    EXPECT_EQ(PlainKeys().value(Key("StartFreq", 42)).toDouble(), 1234.5678);
    EXPECT_EQ(PlainKeys().value(Key("Name", 42)).toString(), QStringLiteral("Renamed"));

    // Editing a row of all regions under "Italy" leaves it in Italy only.
    window.Form().m_pCountryCombo->setCurrentIndex(1);
    QTreeWidgetItem* everywhere = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        // Stored row 16 belongs to every region after the first start; it is looked up by stored
        // index because its tree position differs by region.
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 16)
            everywhere = tree->topLevelItem(i);
    }
    ASSERT_NE(everywhere, nullptr);
    tree->setCurrentItem(everywhere);
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange&) {});
        window.OnEditButton();
    }
    // Editing it while Italy is shown narrows its mask to Italy's bit; its frequencies stay as the
    // table had them.
    EXPECT_EQ(PlainKeys().value(Key("regionMask", 16)).toInt(), 2);
    EXPECT_EQ(PlainKeys().value(Key("StartFreq", 16)).toDouble(), 2510.0);

    // Delete asks nothing, keeps the count and marks the row.
    tree->setCurrentItem(tree->topLevelItem(0));
    const int first = tree->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    const int listed = tree->topLevelItemCount();
    window.OnDeleteButton();
    // Deleting writes Enable −1 and keeps both the count and the stored row, so indices of later
    // rows do not shift.
    EXPECT_EQ(PlainKeys().value(Key("Enable", first)).toInt(), -1);
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 43);
    EXPECT_EQ(tree->topLevelItemCount(), listed - 1);

    // Defaults rewrites rows 0 to 41 and no longer counts the added row.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you really want to reset the list to default?"));
        window.OnDefaultsButton();
    }
    // Defaults rewrites rows 0 to 41: the deleted row is live again, row 16 is back in every
    // region, and the appended row 43 is no longer counted.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 42);
    EXPECT_EQ(PlainKeys().value(Key("Enable", first)).toInt(), 0);
    EXPECT_EQ(PlainKeys().value(Key("regionMask", 16)).toInt(), 31);
    EXPECT_EQ(tree->topLevelItemCount(), 21);
}

TEST_F(KnownFreqWindowsTest, RangesWindowDefaultsAskWheneverAnyRegionWouldLoseSomething)
{
    const QString question = QStringLiteral("Do you really want to reset the list to default?");
    // Rows stored over the band table; the shown region (0) lists none of them.
    struct Row
    {
        const char* name;
        int mask;
        int enable;
    };
    const struct
    {
        const char* what;
        std::vector<Row> rows;  // empty: the band table with region 0's rows deleted
        int checkedRow;         // a row of the band table checked, or -1
        bool asks;
    } cases[] = {
        {"another region's own rows", {{"Mine", 2, 0}, {"Also mine", 4, 1}}, -1, true},
        {"a check in another region", {}, 5, true},
        {"nothing but deleted rows", {}, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t tableRows = BandTableA.size();
        {
            QSettings keys = PlainKeys();
            keys.remove(QStringLiteral("KnownFreqRanges2"));
            // Own rows replace the table outright; otherwise the whole band table is copied in.
            const int count = c.rows.empty() ? static_cast<int>(tableRows) : static_cast<int>(c.rows.size());
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_Count"), count);
            for (int i = 0; i < count; ++i)
            {
                const bool own = !c.rows.empty();
                const FREQ_BAND_ITEM& item = BandTableA[static_cast<size_t>(i)];
                const int mask = own ? c.rows[i].mask : item.regionMask;
                int enable = own ? c.rows[i].enable : 0;
                // Band-table rows carrying region 0's bit are stored as deleted, so region 0 lists
                // none of them and the window opens with an empty tree.
                if (!own && (mask & 1) != 0)
                    enable = -1;
                // The checked row is stored as Qt::Checked so Defaults would lose that check in
                // another region.
                if (i == c.checkedRow)
                    enable = 2;
                keys.setValue(Key("Name", i),
                              own ? QString::fromLatin1(c.rows[i].name) : QString::fromStdWString(item.Name));
                keys.setValue(Key("StartFreq", i), own ? 100.0 + i : item.StartFreq);
                keys.setValue(Key("EndFreq", i), own ? 101.0 + i : item.EndFreq);
                keys.setValue(Key("Switch", i), 0);
                keys.setValue(Key("regionMask", i), mask);
                keys.setValue(Key("Enable", i), enable);
            }
        }
        if (c.checkedRow >= 0)
        {
            // The checked row must not belong to region 0, or the case would not be about another
            // region.
            ASSERT_EQ(BandTableA[static_cast<size_t>(c.checkedRow)].regionMask & 1, 0);
        }
        CKnownFreqRanges2Window window;
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 0);
        // Kept to show that answering No leaves every stored row as it was.
        const QString firstName = PlainKeys().value(Key("Name", 0)).toString();

        if (c.asks)
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::No, question);
            window.OnDefaultsButton();
            // No answered pending means the question was asked and refused, which must leave the
            // keys untouched.
            EXPECT_EQ(prompt.Pending(), 0u);
            // Nothing of any region is gone.
            EXPECT_EQ(PlainKeys().value(Key("Name", 0)).toString(), firstName);
            if (c.checkedRow >= 0)
                EXPECT_EQ(PlainKeys().value(Key("Enable", c.checkedRow)).toInt(), 2);
            else
                EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(),
                          static_cast<int>(c.rows.size()));
        }
        {
            CScriptedPrompt prompt;
            // The last case scripts no answer, so any question there fails the prompt.
            if (c.asks)
                prompt.Answer(QMessageBox::Yes, question);
            window.OnDefaultsButton();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        // Whatever was stored, Defaults leaves the full band table and region 0's 24 rows.
        EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(),
                  static_cast<int>(tableRows));
        EXPECT_EQ(tree->topLevelItemCount(), 24);
    }
}

TEST_F(KnownFreqWindowsTest, RangesWindowClearAndStoredCheckStates)
{
    {
        QSettings keys = PlainKeys();
        keys.setValue(QStringLiteral("KnownFreqRanges2/0_Count"), 3);
        // Stored Enable values are check states: 1 shows partly checked, 2 checked, and 7, no
        // state, shows unchecked.
        const int enables[] = {1, 2, 7};
        for (int i = 0; i < 3; ++i)
        {
            keys.setValue(Key("Name", i), QStringLiteral("Row %1").arg(i));
            keys.setValue(Key("StartFreq", i), 100.0 + i);
            keys.setValue(Key("EndFreq", i), 101.0 + i);
            keys.setValue(Key("regionMask", i), 1);
            keys.setValue(Key("Enable", i), enables[i]);
        }
    }
    CKnownFreqRanges2Window window;
    QTreeWidget* tree = TreeOf(window);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 1);  // only 2 goes to the device

    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::No, QStringLiteral("Do you really want to clear the list?"));
        window.OnClearButton();
    }
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you really want to clear the list?"));
        window.OnClearButton();
    }
    // Clear confirmed leaves the default table with nothing checked, and the device list empty,
    // rather than an empty table.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 42);
    EXPECT_EQ(tree->topLevelItemCount(), 24);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);
}

// The device thread copies the list on every block while the window refills it: each copy is the list
// before a refill or the one after it, whole, never one being cleared or half refilled.
TEST_F(KnownFreqWindowsTest, RangesWindowRefillsHandTheDeviceWholeLists)
{
    {
        QSettings keys = PlainKeys();
        keys.setValue(QStringLiteral("KnownFreqRanges2/0_Count"), 3);
        for (int i = 0; i < 3; ++i)
        {
            keys.setValue(Key("Name", i), QStringLiteral("Row %1").arg(i));
            keys.setValue(Key("StartFreq", i), 100.0 + 100.0 * i);
            keys.setValue(Key("EndFreq", i), 150.0 + 100.0 * i);
            keys.setValue(Key("regionMask", i), 1);
            keys.setValue(Key("Enable", i), 2);
        }
    }
    CKnownFreqRanges2Window window;
    QTreeWidget* tree = TreeOf(window);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // The list is read straight through the control bits, as the device thread reads it.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    ASSERT_EQ(bits->GetKnownRangeCount(), 3);

    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::atomic<int> partial{0};
    std::thread device(
        [&]()
        {
            // Copies as fast as it can while the main thread refills, to catch a refill half done.
            while (!stop)
            {
                const std::vector<KNOWN_RANGE_ITEM> ranges = bits->GetKnownRanges();
                // The first two rows stay checked throughout; the third comes and goes.
                const bool whole = (ranges.size() == 2 || ranges.size() == 3) && ranges[0].name == "Row 0" &&
                                   ranges[1].name == "Row 1";
                if (!whole)
                    ++partial;
                ++copies;
            }
        });
    // Even rounds uncheck the third row and odd rounds check it, so each click refills the list at
    // two or three entries, and round 299 ends checked.
    for (int round = 0; round < 300; ++round)
    {
        QTreeWidgetItem* row = tree->topLevelItem(2);
        row->setCheckState(0, round % 2 == 0 ? Qt::Unchecked : Qt::Checked);
        window.OnTreeItemClicked(row, 0);
    }
    stop = true;
    // Joined before the counters are read, so no copy is still in progress.
    device.join();

    // At least one copy must have been taken, or a partial count of 0 would prove nothing.
    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(partial.load(), 0);
    // The last round checked the third row again.
    EXPECT_EQ(bits->GetKnownRangeCount(), 3);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowStartsRegionsFromTheirDefaults)
{
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    {
        CKnownFreqRangesWindow window;
        QTreeWidget* tree = TreeOf(window);
        // Region 0 starts from its 15 default ranges, written to its region file on the first
        // start.
        ASSERT_EQ(tree->topLevelItemCount(), 15);
        EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges/Country")).toInt(), 0);
        const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
        EXPECT_TRUE(russia.endsWith(QStringLiteral("/regionfreq_Russia.xml")));
        EXPECT_EQ(Read(russia).count("<Range "), 15);
        // The file is written with no XML declaration.
        EXPECT_FALSE(Read(russia).startsWith("<?xml"));

        QSignalSpy selected(&window, &CKnownFreqRangesWindow::multipleFreqRangesSelected);
        window.OnMobileButton();
        ASSERT_EQ(selected.count(), 1);
        // The mobile button sends the indices of the region's mobile rows in one signal.
        EXPECT_EQ(selected.at(0).at(0).value<QVector<int>>(), (QVector<int>{0, 2, 4, 6, 10, 12}));

        // Switching saves the old region (with a changed row) and loads the other's defaults.
        KNOWN_FREQ_RANGE changed = *detector->GetRange(0);
        // Changed through the detector, not the tree, to show that switching region saves what the
        // detector holds.
        changed.StartFreq = 1234.5678;
        changed.EndFreq = 1300.0;
        detector->SetRange(0, changed);
        window.Form().m_pCountryCombo->setCurrentIndex(1);
        EXPECT_EQ(tree->topLevelItemCount(), 13);
        EXPECT_EQ(detector->GetRangeCount(), 13);
        // The old region's file is saved before the new region loads, with the start written
        // exactly.
        EXPECT_TRUE(Read(russia).contains("StartFreq=\"1234.5678\""));

        window.Form().m_pCountryCombo->setCurrentIndex(2);
        // Region 2 has no defaults: the tree is empty, yet its file is written with a root and no
        // ranges.
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        std::vector<KNOWN_FREQ_RANGE> ranges;
        EXPECT_TRUE(KnownFreqRegionFile::Parse(Read(CKnownFreqRangesWindow::RegionFilePath(2)), &ranges));
        EXPECT_TRUE(ranges.empty());
        EXPECT_TRUE(Read(CKnownFreqRangesWindow::RegionFilePath(2)).contains("KnownFreqRanges"));
        // Defaults on an empty table ask nothing (the scripted prompt fails on any question).
        CScriptedPrompt prompt;
        window.OnDefaultsButton();
        EXPECT_EQ(tree->topLevelItemCount(), 0);

        window.Form().m_pCountryCombo->setCurrentIndex(0);
        ASSERT_EQ(detector->GetRangeCount(), 15);
        // The exact value survives the write and the read back; the tree still shows it rounded to
        // 1234.57.
        EXPECT_EQ(detector->GetRange(0)->StartFreq, 1234.5678);  // round trip through the file
        EXPECT_EQ(tree->topLevelItem(0)->text(2), QStringLiteral("1234.57"));
        // Left on region 1, so the destructor's stored country is 1.
        window.Form().m_pCountryCombo->setCurrentIndex(1);
    }
    // The destructor stores the region.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges/Country")).toInt(), 1);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowEditsThroughTheDialogAndAsks)
{
    CKnownFreqRangesWindow window;
    QTreeWidget* tree = TreeOf(window);
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt,
                     [](const Ui::CInputKnownFreqRange& form)
                     {
                         Type(form.m_pNameEdit, QStringLiteral("Added mobile"));
                         Type(form.m_pStartFreqEdit, QStringLiteral("1234.5678"));
                         Type(form.m_pEndFreqEdit, QStringLiteral("1300"));
                         Type(form.m_pStepEdit, QStringLiteral("5"));
                         Type(form.m_pStartChannelEdit, QStringLiteral("1"));
                         // Averaging combo index 8 is stored as averaging 8 and shown as "Peak
                         // x8".
                         form.m_pAverCombo->setCurrentIndex(8);
                     });
        window.OnAddButton();
    }
    ASSERT_EQ(detector->GetRangeCount(), 16);
    // 1234.5678–1300 at step 5 is 13.09 steps, 13 whole ones, so the end channel is 1+13−1=13.
    EXPECT_EQ(detector->GetRange(15)->EndChannel, 13);
    EXPECT_EQ(tree->topLevelItem(15)->text(8), QStringLiteral("Peak x8"));
    // Renaming in Edit keeps the exact edge.
    tree->setCurrentItem(tree->topLevelItem(15));
    {
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange& form)
                     { Type(form.m_pNameEdit, QStringLiteral("Renamed")); });
        window.OnEditButton();
    }
    EXPECT_EQ(detector->GetRange(15)->StartFreq, 1234.5678);
    EXPECT_EQ(detector->GetRange(15)->Averaging, 8);
    // Each edit saves the region file at once.
    EXPECT_TRUE(Read(CKnownFreqRangesWindow::RegionFilePath(0)).contains("Name=\"Renamed\""));

    tree->setCurrentItem(tree->topLevelItem(0));
    window.OnDeleteButton();
    EXPECT_EQ(detector->GetRangeCount(), 15);
    // Delete asks nothing here and saves 15 ranges.
    EXPECT_EQ(Read(CKnownFreqRangesWindow::RegionFilePath(0)).count("<Range "), 15);

    {
        CScriptedPrompt prompt;
        // Both answers sit in one prompt: Defaults is refused with No, then Clear is confirmed,
        // which leaves a file with no ranges.
        prompt.Answer(QMessageBox::No, QStringLiteral("Do you really want to reset the list to default?"));
        window.OnDefaultsButton();
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you really want to clear the list?"));
        window.OnClearButton();
    }
    EXPECT_EQ(detector->GetRangeCount(), 0);
    // Counting "<Range" without the space still excludes the root, since "<KnownFreqRanges" does
    // not contain it.
    EXPECT_EQ(Read(CKnownFreqRangesWindow::RegionFilePath(0)).count("<Range"), 0);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReadsFilesRobustlyAndKeepsABadOneAside)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    // Copies kept aside are named after the region file plus ".bad-" and a suffix.
    const auto aside = [&]
    { return folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}, QDir::Files); };
    const QByteArray partly =
        "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<Anything>\n"
        " <!-- a note -->\n"
        " <Range Name=\"No averaging\" StartFreq=\"100\" EndFreq=\"200\"/>\n"
        " <Other Name=\"NaN\" StartFreq=\"nan\" EndFreq=\"200\"/>\n"
        " <Range Name=\"Beacon\" StartFreq=\"406.025\" EndFreq=\"406.025\" Band=\"0.01\""
        " Step=\"0.01\"/>\n"
        " <Range Name=\"Reversed\" StartFreq=\"300\" EndFreq=\"200\"/>\n"
        " <Range Name=\"Junk\" StartFreq=\"x\" EndFreq=\"5\" StartChannel=\"q\"/>\n"
        "</Anything>\n";
    // The reader keeps "No averaging", "Beacon" with equal edges, and "Junk" with its unreadable
    // numbers as 0. It drops the non-Range element and "Reversed".
    Write(russia, partly);
    // Read twice (a region switch reads it again): the rows it refused are in one copy aside, made
    // before anything could save over them.
    for (int read = 0; read < 2; ++read)
    {
        CKnownFreqRangesWindow window;
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("No averaging"));
        EXPECT_EQ(tree->topLevelItem(0)->text(8), QStringLiteral("Instant"));
        EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("Beacon")) << "a range of one frequency";
        EXPECT_EQ(tree->topLevelItem(1)->text(3), QStringLiteral("406.025"));
        EXPECT_EQ(tree->topLevelItem(2)->text(2), QStringLiteral("0"));
        EXPECT_EQ(tree->topLevelItem(2)->text(6), QStringLiteral("0"));
        EXPECT_EQ(Read(russia), partly) << "not written back by the load";
        ASSERT_EQ(aside().size(), 1);
        EXPECT_EQ(Read(folder.filePath(aside().front())), partly);
    }

    // A cut-off file: nothing is read, and the file is left as it is.
    const QByteArray malformed = "<KnownFreqRanges><Range Name=\"cut";
    Write(russia, malformed);
    {
        CKnownFreqRangesWindow window;
        EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 0);
        // Not written back by the load; the first change overwrites it, but a copy stays aside.
        EXPECT_EQ(Read(russia), malformed);
        CScriptedPrompt prompt;
        // Defaults on the empty table asks nothing and saves 15 ranges over the bad file, which
        // stays in its own copy aside.
        window.OnDefaultsButton();
        EXPECT_EQ(Read(russia).count("<Range "), 15);
    }
    // Two copies aside, one per distinct bad content.
    ASSERT_EQ(aside().size(), 2);
    QStringList kept;
    for (const QString& name : aside())
        kept << QString::fromUtf8(Read(folder.filePath(name)));
    EXPECT_TRUE(kept.contains(QString::fromUtf8(malformed)));
    EXPECT_TRUE(kept.contains(QString::fromUtf8(partly)));
}

// The operator hears of a region file read in part or not at all, once, with the copy kept aside; a
// region switch that reads it again says nothing more, and a whole file says nothing.
TEST_F(KnownFreqWindowsTest, RegionalWindowTellsOnceThatAFileWasReadInPart)
{
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    const struct
    {
        const char* what;
        QByteArray text;
        bool told;
    } cases[] = {
        {"read in part",
         "<KnownFreqRanges><Range Name=\"A\" StartFreq=\"100\" EndFreq=\"200\"/>"
         "<Range Name=\"B\" StartFreq=\"nan\" EndFreq=\"200\"/></KnownFreqRanges>",
         true},
        {"not read at all", "<KnownFreqRanges><Range Name=\"cut", true},
        {"with a document type", "<!DOCTYPE r><KnownFreqRanges/>", true},
        {"read whole",
         "<KnownFreqRanges><Range Name=\"A\" StartFreq=\"100\" EndFreq=\"200\"/></KnownFreqRanges>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Copies from the previous case are removed, so each case sees only its own.
        for (const QString& name :
             folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}))
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        Write(russia, c.text);
        CMessageCapture messages;
        CKnownFreqRangesWindow window;
        // Away to another region and back: the file is read again.
        window.OnCountryComboChanged(2);
        window.OnCountryComboChanged(0);
        const QStringList aside =
            folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")}, QDir::Files);
        if (!c.told)
        {
            EXPECT_TRUE(aside.isEmpty());
            // gtest builds the streamed text only on failure, so front() is only read when the
            // message list is not empty.
            EXPECT_TRUE(messages.Messages().empty()) << messages.Messages().front().text;
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        // A file with a document type counts as read in part like the others, so it gets one
        // message and one copy aside.
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  QStringLiteral("Some regional ranges could not be read. The file as it was is kept as %1.")
                      .arg(folder.filePath(aside[0]))
                      .toStdString());
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowStartsOnFilesNestedDeeperThanRegionFilesAndKeepsThemAside)
{
    // The fuzz replay's generated cases: 100,000 nested elements, 200,000 never closed, and 60,000
    // levels that only an entity (as markup or as a character reference) or the UTF-7 encoding makes,
    // 100,000 behind a declared encoding the parser does not apply, an element of 80,000 attributes and
    // entities that multiply into gigabytes.
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QDir folder = QFileInfo(russia).absoluteDir();
    // Eight generated inputs, each over 400,000 bytes.
    const std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For("regionfile");
    ASSERT_EQ(inputs.size(), 8u);
    for (const GeneratedInputs::Input& input : inputs)
    {
        SCOPED_TRACE(input.name);
        const QByteArray deep = QByteArray::fromStdString(input.bytes);
        ASSERT_GT(deep.size(), 400000);
        Write(russia, deep);
        {
            CKnownFreqRangesWindow window;
            EXPECT_EQ(TreeOf(window)->topLevelItemCount(), 0);
            // The window opens with an empty list and leaves the file as written.
            EXPECT_EQ(Read(russia), deep);
        }
        const QStringList aside = folder.entryList({QFileInfo(russia).fileName() + QStringLiteral(".bad-*")});
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(Read(folder.filePath(aside.front())), deep);
        // The copy is removed so the next input's check of exactly one copy aside holds.
        ASSERT_TRUE(QFile::remove(folder.filePath(aside.front())));
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReportsAFileItCannotWriteOnceAndKeepsTheOldOne)
{
    CKnownFreqRangesWindow window;
    QTreeWidget* tree = TreeOf(window);
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QByteArray before = Read(russia);
    ASSERT_EQ(before.count("<Range "), 15);

    // Every change saves; the disk refuses each one as a full disk would.
    {
        // Every save of the region file fails before it commits.
        CFailingWrites failing(KnownFreqRegionFile::s_pBeforeCommit);
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok, kSaveFailure)
            .Answer(QMessageBox::Yes, QStringLiteral("Do you really want to clear the list?"));
        tree->setCurrentItem(tree->topLevelItem(0));
        // Two deletes and a clear each try to save; only the first failure is told, so the prompt
        // holds just that warning and the clear question.
        window.OnDeleteButton();
        tree->setCurrentItem(tree->topLevelItem(0));
        window.OnDeleteButton();
        window.OnClearButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        ASSERT_EQ(prompt.Asked().size(), 2u);
        ExpectSaveFailureWarning(prompt.Asked()[0]);
    }
    // The detector keeps the changes in memory while the file on disk keeps the old 15 ranges.
    EXPECT_EQ(g_DeviceThread.m_pKnownFreq1->GetRangeCount(), 0);
    EXPECT_EQ(Read(russia), before);
}

TEST_F(KnownFreqWindowsTest, RegionalWindowKeepsItsSelectionAcrossALanguageChange)
{
    CKnownFreqRangesWindow window;
    QTreeWidget* tree = TreeOf(window);
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    const QByteArray before = Read(russia);
    QSignalSpy selected(&window, &CKnownFreqRangesWindow::multipleFreqRangesSelected);
    tree->topLevelItem(2)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(5)->setCheckState(0, Qt::Checked);
    // One click sends every checked row, not just the clicked one, in a single signal.
    window.OnTreeItemClicked(tree->topLevelItem(5), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QVector<int>>(), (QVector<int>{2, 5}));

    QEvent change(QEvent::LanguageChange);
    // Retranslation keeps the checks, sends no new selection and writes no file.
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree->topLevelItem(5)->checkState(0), Qt::Checked);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frequency Ranges OLD"));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(Read(russia), before);

    // A double click unchecks every row and sends nothing.
    window.OnTreeItemActivated(tree->topLevelItem(2), 1);
    EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(selected.count(), 1);
}

TEST(KnownFreqRegionFile, WritesRoundTripNumbersAndReadsThemBack)
{
    KNOWN_FREQ_RANGE range;
    // The name mixes non-Latin letters with the characters XML must escape.
    range.Name = L"\u0413\u0421\u041c <&\"> mobile";
    range.StartFreq = 1234.5678;
    range.EndFreq = 1785.0000001;
    range.Band = 0.2;
    range.Step = 1.728;
    range.StartChannel = -5;
    // The largest 32-bit channel must survive the text form.
    range.EndChannel = std::numeric_limits<int32_t>::max();
    range.Averaging = 10;
    // Two copies, so the check of the second also shows the first ended cleanly.
    const QByteArray data = KnownFreqRegionFile::Serialize({range, range});
    EXPECT_FALSE(data.startsWith("<?xml"));
    std::vector<KNOWN_FREQ_RANGE> back;
    ASSERT_TRUE(KnownFreqRegionFile::Parse(data, &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, range.Name);
    EXPECT_EQ(back[1].StartFreq, range.StartFreq);
    EXPECT_EQ(back[1].EndFreq, range.EndFreq);
    EXPECT_EQ(back[1].Band, range.Band);
    EXPECT_EQ(back[1].Step, range.Step);
    EXPECT_EQ(back[1].StartChannel, range.StartChannel);
    EXPECT_EQ(back[1].EndChannel, range.EndChannel);
    EXPECT_EQ(back[1].Averaging, range.Averaging);

    EXPECT_FALSE(KnownFreqRegionFile::Parse("", &back));
    // Empty text and mismatched tags fail to parse.
    EXPECT_FALSE(KnownFreqRegionFile::Parse("<a><b></a>", &back));
    // A region file has the root and its ranges: anything deeper is no region file.
    EXPECT_FALSE(KnownFreqRegionFile::Parse("<KnownFreqRanges><Range><x/></Range></KnownFreqRanges>", &back));
    EXPECT_TRUE(back.empty());
    // Each failed parse leaves the output empty, though the earlier successful parse had filled
    // it.
    EXPECT_TRUE(back.empty());
    // A file that cannot be written leaves nothing behind and says why.
    QString error;
    // A save into a missing folder fails and fills in the error text.
    EXPECT_FALSE(KnownFreqRegionFile::Save(QStringLiteral("/nonexistent-folder/x.xml"), {range}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Every edit of the regional window saves its list. A name of characters the writer escapes cost the
// square of its length when each escape moved the rest of the name: a million quotes held the save for
// half a minute. Each costs about what a name of as many letters costs, and reads back as it was.
TEST(KnownFreqRegionFile, ANameOfEscapedCharactersSavesAsQuicklyAsOneOfLetters)
{
    // Half the length under AddressSanitizer, where each save runs slower.
    const int length = kAddressSanitizer ? 500000 : 1000000;
    const wchar_t escaped[] = {L'"', L'<', L'&', L'\t', L'\n', L'\r'};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("regionfreq_test.xml"));
    const auto rangeNamed = [](wchar_t c, int length)
    {
        KNOWN_FREQ_RANGE range{};
        range.Name = std::wstring(static_cast<size_t>(length), c);
        range.StartFreq = 900;
        range.EndFreq = 960;
        return range;
    };
    const std::vector<KNOWN_FREQ_RANGE> letters = {rangeNamed(L'x', length)};
    // The save of a name of plain letters sets the time base for the escaped names.
    const double lettersSeconds = LeastThreadSeconds(3, [&] { KnownFreqRegionFile::Save(path, letters); });
    // Each character is written as a reference of up to six characters, in memory the allocator fetches
    // afresh at each save, which costs more here than the writing. Escapes that each moved the rest of
    // the name cost hundreds of times the letters' time.
    const double bound = 40 * lettersSeconds + 0.05;
    RecordProperty("letters_ms", static_cast<int>(lettersSeconds * 1000));
    for (const wchar_t c : escaped)
    {
        SCOPED_TRACE(static_cast<int>(c));
        const std::vector<KNOWN_FREQ_RANGE> name = {rangeNamed(c, length)};
        const double escapedSeconds = LeastThreadSeconds(
            3, [&] { ASSERT_TRUE(KnownFreqRegionFile::Save(path, name)); }, bound);
        EXPECT_LT(escapedSeconds, bound)
            << "escaped " << escapedSeconds << " s, letters " << lettersSeconds << " s";
        RecordProperty("code_" + std::to_string(static_cast<int>(c)) + "_ms",
                       static_cast<int>(escapedSeconds * 1000));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<KNOWN_FREQ_RANGE> back;
        ASSERT_TRUE(KnownFreqRegionFile::Parse(file.readAll(), &back));
        ASSERT_EQ(back.size(), 1u);
        // Compared with EXPECT_TRUE, so a failure prints no million-character names.
        EXPECT_TRUE(back[0].Name == name[0].Name);
    }
}

TEST_F(KnownFreqWindowsTest, RegionalWindowReadsAListSavedUnderTheTranslatedNameOnce)
{
    CRegionTranslator translator;
    // Installed before the window is built, so the region combo and the file looked for carry the
    // translated name.
    QCoreApplication::installTranslator(&translator);
    const QString russia = CKnownFreqRangesWindow::RegionFilePath(0);
    // A list saved under the translated region name, which the window reads at start.
    const QString translated = QFileInfo(russia).absolutePath() + QStringLiteral("/regionfreq_Rossiya.xml");
    Write(translated,
          "<KnownFreqRanges><Range Name=\"Own\" StartFreq=\"100\" EndFreq=\"200\"/></KnownFreqRanges>");
    {
        CKnownFreqRangesWindow window;
        EXPECT_EQ(window.Form().m_pCountryCombo->itemText(0), QStringLiteral("Rossiya"));
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("Own"));
        tree->setCurrentItem(tree->topLevelItem(0));
        CScriptedPrompt prompt;
        ScriptDialog(prompt, [](const Ui::CInputKnownFreqRange& form)
                     { Type(form.m_pNameEdit, QStringLiteral("Own list")); });
        // The edit saves under the fixed region name, not the translated one.
        window.OnEditButton();
    }
    QCoreApplication::removeTranslator(&translator);
    // Saved under the fixed name, so the list is found again in any language.
    EXPECT_TRUE(Read(russia).contains("Name=\"Own list\""));
    // Without the translator, a new window finds the edited list under the fixed name.
    CKnownFreqRangesWindow window;
    ASSERT_EQ(TreeOf(window)->topLevelItemCount(), 1);
    EXPECT_EQ(TreeOf(window)->topLevelItem(0)->text(1), QStringLiteral("Own list"));
}
