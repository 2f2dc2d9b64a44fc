// The range input dialog and the "Frequency Ranges" window of the known frequencies, each test on its
// own settings file and data folder: the dialog's checks and derived end channel, and the window's
// settings-key list with the device's known-range list. The regional window and its region files are
// tested in test_knownfreqregionfile.cpp.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTreeWidget>

#include <atomic>
#include <thread>
#include <vector>

#include "bandtables.h"
#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "inputknownfreqrange.h"
#include "knownfreqranges2window.h"
#include "knownfreqwindowstest.h"
#include "scriptedprompt.h"

namespace
{
struct Typed
{
    QString start, end, band, step, startChannel;
};

void TypeAll(const Ui::CInputKnownFreqRange& form, const Typed& typed)
{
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
    CScriptedPrompt prompt;
    if (!expectedWarning.isEmpty())
        prompt.Answer(QMessageBox::Ok, expectedWarning);
    dialog.OnOkButton();
    if (prompt.Asked().empty())
        return dialog.result() == QDialog::Accepted ? QString() : QStringLiteral("(not accepted)");
    return prompt.Asked().front().text;
}
}  // namespace

TEST_F(KnownFreqWindowsTest, RangeDialogChecksInOrderAndDerivesTheEndChannel)
{
    const QString wrong = QStringLiteral("Wrong frequency range!");
    const QString wide = QStringLiteral("The band is too wide!");
    const QString big = QStringLiteral("The step is too big!");
    const QString zero = QStringLiteral("The step cannot be zero!");
    const QString small = QStringLiteral("The step is too small!");
    const QString below = QString::number(m_low - 1.0, 'g', 10);
    const QString above = QString::number(m_high + 1.0, 'g', 10);
    struct Case
    {
        Typed typed;
        QString warning;  // empty: accepted
        int endChannel;   // after an accepted run; the dialog was filled with 77
    };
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
        CInputKnownFreqRange dialog(0);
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
    const QString zeroOutcome =
        PressOk(zeroStart, {"0", "100", "0", "0", "0"}, m_low > 0.0 ? wrong : QString());
    EXPECT_EQ(PressOk(nan, {"nan", "100", "0", "0", "0"}, zeroOutcome), zeroOutcome);
    EXPECT_EQ(nan.m_StartFreq, 0.0);
    CInputKnownFreqRange inf(0);
    PressOk(inf, {"1000", "1100", "inf", "0", "0"}, QString());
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
        ASSERT_EQ(Prompt().Exec(dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.m_Name, QStringLiteral("X"));
        EXPECT_EQ(dialog.m_EndFreq, 434.8);
        EXPECT_EQ(dialog.m_Switch, 2);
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
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/Country")).toInt(), 0);
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 42);
    EXPECT_EQ(PlainKeys().value(Key("Name", 41)).toString(), QStringLiteral("ISM 433"));
    ASSERT_EQ(tree->topLevelItemCount(), 24);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);
    EXPECT_TRUE(window.Form().label_3->isHidden());
    EXPECT_TRUE(window.Form().m_pMobileButton->isHidden());

    window.Form().m_pCountryCombo->setCurrentIndex(4);  // "Americas"
    ASSERT_EQ(tree->topLevelItemCount(), 18);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("B2-1900-2G mobile"));
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/Country")).toInt(), 4);

    // A check in column 0 stores 2 and hands the range to the device; another column does nothing.
    QTreeWidgetItem* row = tree->topLevelItem(0);
    const int stored = row->data(0, Qt::UserRole).toInt();
    row->setCheckState(0, Qt::Checked);
    window.OnTreeItemClicked(row, 1);
    EXPECT_EQ(PlainKeys().value(Key("Enable", stored)).toInt(), 0);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);
    window.OnTreeItemClicked(row, 0);
    EXPECT_EQ(PlainKeys().value(Key("Enable", stored)).toInt(), 2);
    const std::vector<KNOWN_RANGE_ITEM> ranges = g_DeviceThread.m_pControlBits->GetKnownRanges();
    ASSERT_EQ(ranges.size(), 1u);

    EXPECT_EQ(window.IsFreqDigitBand(1920e6f), 38);
    EXPECT_EQ(window.IsFreqDigitBand(100e6f), 255);
    window.Form().m_pCountryCombo->setCurrentIndex(0);
    EXPECT_EQ(window.IsFreqDigitBand(1920e6f), 0);
}

TEST_F(KnownFreqWindowsTest, RangesWindowAddEditDeleteKeepTheirRegionAndValues)
{
    CKnownFreqRanges2Window window;
    QTreeWidget* tree = TreeOf(window);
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
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 43);
    EXPECT_EQ(PlainKeys().value(Key("regionMask", 42)).toInt(), 8);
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
    EXPECT_EQ(PlainKeys().value(Key("regionMask", 16)).toInt(), 2);
    EXPECT_EQ(PlainKeys().value(Key("StartFreq", 16)).toDouble(), 2510.0);

    // Delete asks nothing, keeps the count and marks the row.
    tree->setCurrentItem(tree->topLevelItem(0));
    const int first = tree->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    const int listed = tree->topLevelItemCount();
    window.OnDeleteButton();
    EXPECT_EQ(PlainKeys().value(Key("Enable", first)).toInt(), -1);
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Count")).toInt(), 43);
    EXPECT_EQ(tree->topLevelItemCount(), listed - 1);

    // Defaults rewrites rows 0 to 41 and no longer counts the added row.
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Yes, QStringLiteral("Do you really want to reset the list to default?"));
        window.OnDefaultsButton();
    }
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
            const int count = c.rows.empty() ? static_cast<int>(tableRows) : static_cast<int>(c.rows.size());
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_Count"), count);
            for (int i = 0; i < count; ++i)
            {
                const bool own = !c.rows.empty();
                const FREQ_BAND_ITEM& item = BandTableA[static_cast<size_t>(i)];
                const int mask = own ? c.rows[i].mask : item.regionMask;
                int enable = own ? c.rows[i].enable : 0;
                if (!own && (mask & 1) != 0)
                    enable = -1;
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
            ASSERT_EQ(BandTableA[static_cast<size_t>(c.checkedRow)].regionMask & 1, 0);
        }
        CKnownFreqRanges2Window window;
        QTreeWidget* tree = TreeOf(window);
        ASSERT_EQ(tree->topLevelItemCount(), 0);
        const QString firstName = PlainKeys().value(Key("Name", 0)).toString();

        if (c.asks)
        {
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::No, question);
            window.OnDefaultsButton();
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
            if (c.asks)
                prompt.Answer(QMessageBox::Yes, question);
            window.OnDefaultsButton();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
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
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    ASSERT_EQ(bits->GetKnownRangeCount(), 3);

    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::atomic<int> partial{0};
    std::thread device(
        [&]()
        {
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
    for (int round = 0; round < 300; ++round)
    {
        QTreeWidgetItem* row = tree->topLevelItem(2);
        row->setCheckState(0, round % 2 == 0 ? Qt::Unchecked : Qt::Checked);
        window.OnTreeItemClicked(row, 0);
    }
    stop = true;
    device.join();

    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(partial.load(), 0);
    // The last round checked the third row again.
    EXPECT_EQ(bits->GetKnownRangeCount(), 3);
}
