// The internals window on the process's real device thread and library: its form, what each control
// sends to the library (read back through the library's getters), and the three correction tables with
// their default files in a scratch data folder.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolBox>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "idlacontrol.h"
#include "ikelthar.h"
#include "internalsdevicestate.h"
#include "internalswindow.h"
#include "iskycontrol.h"
#include "scriptedprompt.h"
#include "shortdisk.h"

namespace
{
// ---- Helpers ------------------------------------------------------------------------------------------

template <typename T>
T* Child(const QObject& window, const std::string& name)
{
    // findChild searches every descendant, not only direct children, by object name. A name that
    // is not found records a non-fatal failure carrying that name, and null is still returned, so
    // the test goes on to its next check.
    T* child = window.findChild<T*>(QString::fromStdString(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Types the text and presses Enter, as the operator does.
void Enter(QLineEdit* edit, const QString& text)
{
    // The text is set first and Return pressed after it. Tests that call setText without this
    // helper use that to show that typing alone sends nothing.
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A field counts as marked when its style sheet mentions "red" anywhere. An empty style sheet, or
// any style without that word, counts as unmarked.
bool IsMarked(const QLineEdit* edit)
{
    return edit->styleSheet().contains(QLatin1String("red"));
}

// A cell with no item reads as an empty string, the same as a cell that holds empty text. Tests
// that must tell the two apart check item() for null themselves.
QString Cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// What the operator's edit in the cell's editor leaves behind.
void EditCell(QTableWidget* table, int row, int column, const QString& text)
{
    // Cells the window never filled, such as the second channel's per-band cells, have no item.
    // One is created first, and setItem hands its ownership to the table.
    if (table->item(row, column) == nullptr)
        table->setItem(row, column, new QTableWidgetItem);
    table->item(row, column)->setText(text);
}

// A file that is missing or cannot be opened reads as an empty array. Callers that need real
// content assert that the result is non-empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper. The calling test goes on with the
// failure recorded and without the file written.
void WriteAll(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// Gives the default file's path as the window's own code is expected to build it: the writable
// app-local data folder, a slash, then the name. For example, "adf_corr.dat" becomes <data
// folder>/adf_corr.dat.
QString DefaultFile(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/') +
           QLatin1String(name);
}

// The window over the program's one channel, as at start-up, with the default files in a scratch folder.
class InternalsWindowTest : public testing::Test
{
protected:
    // The scratch folders are made before the device state is captured and the corrections are
    // loaded, so LoadCorrections runs with the scratch folders already in place.
    void SetUp() override
    {
        m_folders = std::make_unique<CScratchFolders>();
        m_state.Capture();
        g_DeviceThread.LoadCorrections();
    }

    // Teardown runs in the reverse order of SetUp. The window goes first, then the folders it may
    // have written into, and the captured device state is put back last.
    void TearDown() override
    {
        m_window.reset();
        m_folders.reset();
        m_state.Restore();
    }

    // The window is built by each test, not by SetUp, so a test can set device values before
    // construction and see what the constructor reads. Calling it again replaces and destroys the
    // earlier window.
    CInternalsWindow& Build(IDlaControl* dla = nullptr)
    {
        m_window = std::make_unique<CInternalsWindow>(nullptr, dla);
        return *m_window;
    }

    // Looks only inside the window held in m_window, so Build must have run before the first Find.
    template <typename T>
    T* Find(const std::string& name) const
    {
        return Child<T>(*m_window, name);
    }

    // Held by pointer so that TearDown can remove the folders at a chosen point, after the window
    // and before the state is restored.
    std::unique_ptr<CScratchFolders> m_folders;
    // Capture in SetUp and Restore in TearDown bracket each test, so values a test sets on the
    // shared device thread are put back afterwards.
    CDeviceState m_state;
    // Outlives the window, which holds it when a test hands it in.
    CRecordingDla m_dla;
    // Declared after m_dla, so even without TearDown's reset the window is destroyed before the
    // recorder it may hold.
    std::unique_ptr<CInternalsWindow> m_window;
};

// ---- Form ---------------------------------------------------------------------------------------------

TEST_F(InternalsWindowTest, FormIsAFloatingDockWithFourPages)
{
    // The window is a dock widget that can be moved and floated but not docked anywhere:
    // allowedAreas is NoDockWidgetArea and it starts floating.
    CInternalsWindow& window = Build();
    EXPECT_EQ(window.objectName(), QStringLiteral("InternalsWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Internals"));
    EXPECT_EQ(window.size(), QSize(456, 599));
    EXPECT_EQ(window.features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(window.allowedAreas(), Qt::NoDockWidgetArea);
    EXPECT_TRUE(window.isFloating());
    EXPECT_EQ(window.widget(), Find<QWidget>("widget"));

    auto* toolBox = Find<QToolBox>("toolBox");
    ASSERT_NE(toolBox, nullptr);
    // Pages are listed in tool-box index order. The first entry of each pair is the page's object
    // name and the second is its tab caption.
    const char* const pages[][2] = {{"toolBoxPage1", "Information"},
                                    {"toolBoxPage2", "Calibration"},
                                    {"toolBoxPage3", "ADF"},
                                    {"toolBoxPage4", "Other"}};
    // The count is asserted first so that the loop's widget(i) never reaches past the last page.
    ASSERT_EQ(toolBox->count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(toolBox->widget(i)->objectName(), QLatin1String(pages[i][0]));
        EXPECT_EQ(toolBox->itemText(i), QString::fromUtf8(pages[i][1]));
    }
    EXPECT_EQ(Find<QPushButton>("m_pHideButton")->font().family(), QStringLiteral("Arial"));
}

// Every named control must exist and be of its listed class. Its captions and initial texts are
// then compared as UTF-8, so non-Latin text such as label_22's is checked exactly.
TEST_F(InternalsWindowTest, FormCarriesEveryNamedControlWithItsText)
{
    Build();
    // Object names by class, blank-separated.
    const std::pair<const char*, const char*> kinds[] = {
        {"QGroupBox", "groupBox_6 groupBox_3 groupBox_2 groupBox_5 groupBox"},
        {"QLabel",
         "label label_12 label_13 label_14 label_15 label_16 label_17 label_18 label_19 label_20 "
         "label_21 label_22"},
        {"QCheckBox",
         "m_pEnableAdf4350Check m_pQuasiIQCheck m_pQuasiIQDiffCheck m_pHalfBandEnableCheck "
         "m_pOnlyDdcCheck m_pWithoutDdcCheck m_pShowOscBtnCheck m_pUseDdcFftCorrCheck "
         "m_pAlterChannelCheck m_pIgnoreIdentCheck"},
        {"QPushButton",
         "m_pImpDbmButton m_pExpDbmButton m_pRestoreDbmButton m_pSaveDbmButton m_pImpOscButton "
         "m_pExpOscButton m_pRestoreOscButton m_pSaveOscButton m_pImpCorrButton m_pExpCorrButton "
         "m_pRestoreCorrButton m_pSaveCorrButton m_pTestButton m_pHideButton"},
        {"QLineEdit",
         "m_pDelayEdit m_pClkDivEdit m_pScanSpeedEdit m_pSkyStrobEdit m_pSkyAmplEdit m_pSkyGainEdit "
         "m_pSkyFreqEdit m_pSkyStepEdit m_pSkyStepStrobEdit m_pDevNameEdit m_pGainPwmEdit"},
        {"QTableWidget", "m_pTableWidget m_pDbmCorrTable m_pOscCorrTable m_pAdfCorrTable"},
        {"QComboBox", "m_pPackSizeCombo"}};
    // Each name list is split on single blanks. inherits matches the class name through the
    // meta-object, so a subclass of the listed class also passes.
    for (const auto& [className, names] : kinds)
    {
        for (const QString& name : QString::fromLatin1(names).split(QLatin1Char(' ')))
        {
            auto* widget = Find<QWidget>(name.toStdString());
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->inherits(className)) << name.toStdString();
        }
    }

    // Captions, group titles and the edits' initial texts (UTF-8).
    const std::pair<const char*, const char*> texts[] = {{"groupBox_6", "DBM Calibration"},
                                                         {"groupBox_3", "Osc Calibration"},
                                                         {"groupBox_2", "Corrections"},
                                                         {"groupBox_5", "Sky"},
                                                         {"groupBox", "Misc"},
                                                         {"label", "Scan Speed"},
                                                         {"label_12", "CycleDelay:"},
                                                         {"label_13", "Device Name:"},
                                                         {"label_14", "Gain_Pwm"},
                                                         {"label_15", "Strob"},
                                                         {"label_16", "Ampl"},
                                                         {"label_17", "Gain"},
                                                         {"label_18", "Freq"},
                                                         {"label_19", "Step"},
                                                         {"label_20", "Step_strob"},
                                                         {"label_21", "ClkDivCnt"},
                                                         {"label_22", "Пакет"},
                                                         {"m_pEnableAdf4350Check", "Enable ADF4350 Scanning"},
                                                         {"m_pQuasiIQCheck", "QuasiIQ Enable"},
                                                         {"m_pQuasiIQDiffCheck", "QuasiIQ Diff Enable"},
                                                         {"m_pHalfBandEnableCheck", "Half Band Enable"},
                                                         {"m_pOnlyDdcCheck", "Only DDC"},
                                                         {"m_pWithoutDdcCheck", "Without DDC"},
                                                         {"m_pShowOscBtnCheck", "Show Osc Button"},
                                                         {"m_pUseDdcFftCorrCheck", "Use DDC FFT Correction"},
                                                         {"m_pAlterChannelCheck", "Alternate channel"},
                                                         {"m_pIgnoreIdentCheck", "Ignore ident of probes"},
                                                         {"m_pImpDbmButton", "Import..."},
                                                         {"m_pExpOscButton", "Export..."},
                                                         {"m_pRestoreCorrButton", "Restore"},
                                                         {"m_pSaveDbmButton", "Save"},
                                                         {"m_pTestButton", "Test"},
                                                         {"m_pHideButton", "Hide"},
                                                         {"m_pDelayEdit", "0"},
                                                         {"m_pClkDivEdit", "0"}};
    for (const auto& [name, text] : texts)
    {
        auto* widget = Find<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        // Group boxes carry their caption in the "title" property and every other widget here in
        // "text". Both are read through the meta-object system by property name.
        const char* property = widget->inherits("QGroupBox") ? "title" : "text";
        EXPECT_EQ(widget->property(property).toString(), QString::fromUtf8(text)) << name;
    }
    // For each action the Osc and Corr buttons must read exactly like the Dbm one. For example,
    // m_pImpOscButton and m_pImpCorrButton must both read like m_pImpDbmButton.
    for (const char* prefix : {"m_pImp", "m_pExp", "m_pRestore", "m_pSave"})
    {
        const QString text = Find<QPushButton>((QByteArray(prefix) + "DbmButton").constData())->text();
        for (const char* table : {"OscButton", "CorrButton"})
            EXPECT_EQ(Find<QPushButton>((QByteArray(prefix) + table).constData())->text(), text)
                << prefix << table;
    }
    // Equal minimum and maximum widths of 50 fix the scan-speed field's width.
    EXPECT_EQ(Find<QLineEdit>("m_pScanSpeedEdit")->minimumWidth(), 50);
    EXPECT_EQ(Find<QLineEdit>("m_pScanSpeedEdit")->maximumWidth(), 50);
}

TEST_F(InternalsWindowTest, ChecksStartInTheFormsStatesAndThePacketComboOnItsFirstItem)
{
    Build();
    // The expected start state of each check box, in the same order the form lists them.
    const std::pair<const char*, bool> checks[] = {
        {"m_pEnableAdf4350Check", true},  {"m_pQuasiIQCheck", true},       {"m_pQuasiIQDiffCheck", true},
        {"m_pHalfBandEnableCheck", true}, {"m_pOnlyDdcCheck", false},      {"m_pWithoutDdcCheck", false},
        {"m_pShowOscBtnCheck", false},    {"m_pUseDdcFftCorrCheck", true}, {"m_pAlterChannelCheck", false},
        {"m_pIgnoreIdentCheck", false}};
    for (const auto& [name, checked] : checks)
        EXPECT_EQ(Find<QCheckBox>(name)->isChecked(), checked) << name;

    auto* combo = Find<QComboBox>("m_pPackSizeCombo");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The items are compared in order and must match exactly. The combo must start on index 0, the
    // largest packet.
    EXPECT_EQ(items, (QStringList{"4096 KB (132 ms)", "2048 KB (66 ms)", "1024 KB (33 ms)", "512 KB (16 ms)",
                                  "256 KB (8 ms)", "128 KB (3.6 ms)", "Other"}));
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(InternalsWindowTest, TablesHaveTheirHeadersFontsAndSizes)
{
    Build();
    // Collects header texts: one per row for vertical headers, one per column for horizontal ones.
    // A header with no item reads as an empty string, so a short header list shows up as blanks,
    // not as a shorter list.
    auto headers = [](const QTableWidget* table, Qt::Orientation orientation)
    {
        QStringList texts;
        const int count = orientation == Qt::Vertical ? table->rowCount() : table->columnCount();
        for (int i = 0; i < count; ++i)
        {
            const QTableWidgetItem* item =
                orientation == Qt::Vertical ? table->verticalHeaderItem(i) : table->horizontalHeaderItem(i);
            texts << (item != nullptr ? item->text() : QString());
        }
        return texts;
    };
    struct Case
    {
        const char* name;
        QStringList rows;
        int columnWidth;
        // A table with a fixed height must have equal minimum and maximum heights. The synthesizer
        // table has no fixed height, so those checks are skipped for it.
        int fixedHeight;  // 0: not fixed
    } cases[] = {{"m_pDbmCorrTable",
                  {"Full", "DDC", "Demod", "Full ADF 1", "Full ADF 2", "Full ADF 3", "Full ADF 4",
                   "Full ADF 5", "Full ADF 6", "Full ADF 7", "Full ADF 8"},
                  50,
                  199},
                 {"m_pOscCorrTable", {"Full", "DDC", "Demod"}, 50, 67},
                 {"m_pAdfCorrTable", {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, 100, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* table = Find<QTableWidget>(c.name);
        EXPECT_EQ(headers(table, Qt::Vertical), c.rows);
        EXPECT_EQ(table->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(table->font().pointSize(), 7);
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 25);
        // Every column, those the form made as well as those one per channel.
        ASSERT_GT(table->columnCount(), 0);
        // The width check covers every column, including those added one per channel after the
        // form was built.
        for (int column = 0; column < table->columnCount(); ++column)
            EXPECT_EQ(table->columnWidth(column), c.columnWidth) << column;
        if (c.fixedHeight != 0)
        {
            EXPECT_EQ(table->minimumHeight(), c.fixedHeight);
            EXPECT_EQ(table->maximumHeight(), c.fixedHeight);
        }
        // The three correction tables must stay editable. The information table below must not be.
        EXPECT_NE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    EXPECT_EQ(headers(Find<QTableWidget>("m_pAdfCorrTable"), Qt::Horizontal),
              (QStringList{"Ampl", "Frac", "Garm"}));

    // The information table is reached both as a public member and by object name, and the two
    // must be the same widget.
    QTableWidget* info = m_window->m_pTableWidget;
    EXPECT_EQ(info, Find<QTableWidget>("m_pTableWidget"));
    EXPECT_EQ(headers(info, Qt::Horizontal), (QStringList{"Parameter", "Value"}));
    // textAlignment returns an int, so the expected flag combination is converted to int before
    // comparing.
    EXPECT_EQ(info->horizontalHeaderItem(0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(info->horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignRight | Qt::AlignBottom));
    EXPECT_EQ(info->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(info->font().pointSize(), 8);
    EXPECT_EQ(info->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(info->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(info->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(info->verticalHeader()->isHidden());
    EXPECT_TRUE(info->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(info->verticalHeader()->defaultSectionSize(), 26);
    EXPECT_EQ(info->verticalHeader()->minimumSectionSize(), 8);
    EXPECT_EQ(info->sizePolicy().verticalStretch(), 2);
}

TEST(InternalsWindowMeta, SignalsAndOwnSlotsInTheirOrder)
{
    // Only the class's own methods are walked, from methodOffset up, so slots and signals
    // inherited from QDockWidget are left out. Both lists are compared in order, so reordering the
    // declarations fails this test.
    const QMetaObject& meta = CInternalsWindow::staticMetaObject;
    QStringList slotNames, signalNames;
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
    {
        const QMetaMethod method = meta.method(m);
        if (method.methodType() == QMetaMethod::Slot)
            slotNames << QString::fromLatin1(method.methodSignature());
        else if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.methodSignature());
    }
    // Exactly three signals are expected, each with its parameter type.
    EXPECT_EQ(signalNames,
              (QStringList{"showOscButton(bool)", "useDdcFftCorr(bool)", "clkDivCntChanged(int)"}));
    const QString expected = QStringLiteral(
        "OnDelayEdit() OnDevNameEdit() OnShowOscBtnCheck(bool) OnUseDdcFftCorrCheck(bool) "
        "OnPackSizeCombo(int) OnAlterChannelCheck(bool) OnClkDivEdit() OnIgnoreIdentCheck(bool) "
        "OnEnableAdf4350Check(bool) OnQuasiIQCheck(bool) OnQuasiIQDiffCheck(bool) "
        "OnOnHalfBandEnableCheck(bool) OnOnlyDdcCheck(bool) OnWithoutDdcCheck(bool) OnScanSpeedEdit() "
        "OnRestoreAdfButton() OnSaveAdfButton() OnImpAdfButton() OnExpAdfButton() "
        "OnRestoreOscButton() OnSaveOscButton() OnImpOscButton() OnExpOscButton() "
        "OnRestoreDbmButton() OnSaveDbmButton() OnImpDbmButton() OnExpDbmButton() "
        "OnSkyStrobEdit() OnSkyAmplEdit() OnSkyGainEdit() OnSkyFreqEdit() OnSkyStepEdit() "
        "OnSkyStepStrobEdit() OnGainPwmEdit() OnVisibilityChanged(bool) OnTestButton()");
    // The expected slot signatures are split on blanks and compared in their declared order, odd
    // names included.
    EXPECT_EQ(slotNames, expected.split(QLatin1Char(' ')));
}

// ---- Information page --------------------------------------------------------------------------------

TEST_F(InternalsWindowTest, SetInfoRowGrowsTheTableAndReplacesCells)
{
    // SetInfoRow must grow the table to row+1 rows on demand. Setting row 15 on an empty table
    // gives 16 rows, and rows 0 to 14 are left without items.
    CInternalsWindow& window = Build();
    QTableWidget* table = window.m_pTableWidget;
    ASSERT_EQ(table->rowCount(), 0);
    window.SetInfoRow(15, QStringLiteral("Add data"), QStringLiteral("7"));
    ASSERT_EQ(table->rowCount(), 16);
    EXPECT_EQ(Cell(table, 15, 0), QStringLiteral("Add data"));
    EXPECT_EQ(Cell(table, 15, 1), QStringLiteral("7"));
    for (int row = 0; row < 15; ++row)
        EXPECT_EQ(table->item(row, 0), nullptr) << row;

    // A lower row neither shrinks the table nor touches the other rows.
    window.SetInfoRow(2, QStringLiteral("Cycles"), QStringLiteral("1"));
    // Writing the same row a second time must replace its value in place. The row count stays 16
    // and row 15's "7" is untouched.
    window.SetInfoRow(2, QStringLiteral("Cycles"), QStringLiteral("2"));
    EXPECT_EQ(table->rowCount(), 16);
    EXPECT_EQ(Cell(table, 2, 1), QStringLiteral("2"));
    EXPECT_EQ(Cell(table, 15, 1), QStringLiteral("7"));
}

// ---- Other and ADF pages ------------------------------------------------------------------------------

TEST_F(InternalsWindowTest, ConstructionShowsTheDevicesValuesButNotItsDelay)
{
    // Each value is put on the device before Build, so the edits must show what the constructor
    // reads. The exception is the cycle delay, whose edit shows "0" even with 500 set.
    ISkyControl* sky = Sky();
    sky->SetAmpl(11);
    sky->SetGain(1);
    sky->SetFreq(13);
    sky->SetStep(14);
    sky->SetStepStrob(15);
    sky->SetStrob(10);
    g_DeviceThread.m_pControlBits->SetGainPwm(200);
    Adf()->SetScanSpeed(9);
    g_DeviceThread.SetDeviceName(QStringLiteral("Morvik A"));
    // A non-zero delay is set on purpose, to show that the delay edit does not take it up at
    // construction.
    g_DeviceThread.m_nExtraDelayMs = 500;

    Build();
    const std::pair<const char*, const char*> shown[] = {
        {"m_pSkyStrobEdit", "10"}, {"m_pSkyAmplEdit", "11"},  {"m_pSkyGainEdit", "1"},
        {"m_pSkyFreqEdit", "13"},  {"m_pSkyStepEdit", "14"},  {"m_pSkyStepStrobEdit", "15"},
        {"m_pGainPwmEdit", "200"}, {"m_pScanSpeedEdit", "9"}, {"m_pDevNameEdit", "Morvik A"},
        {"m_pDelayEdit", "0"}};
    for (const auto& [name, text] : shown)
        EXPECT_EQ(Find<QLineEdit>(name)->text(), QLatin1String(text)) << name;
}

// The eight byte registers: a whole number 0..255 on Enter is sent; anything else is not, and marks the
// field until an accepted value.
TEST_F(InternalsWindowTest, ByteRegistersTakeOnlyWholeNumbersUpTo255)
{
    // Each of the eight fields is driven through the same steps, with a setter and getter pair per
    // field, so a single loop covers Sky registers, gain PWM and scan speed alike.
    Build();
    ISkyControl* sky = Sky();
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    struct Case
    {
        const char* edit;
        std::function<void(uint8_t)> set;
        std::function<uint8_t()> get;
    } cases[] = {
        {"m_pSkyStrobEdit", [&](uint8_t v) { sky->SetStrob(v); }, [&] { return sky->GetStrob(); }},
        {"m_pSkyAmplEdit", [&](uint8_t v) { sky->SetAmpl(v); }, [&] { return sky->GetAmpl(); }},
        {"m_pSkyGainEdit", [&](uint8_t v) { sky->SetGain(v); }, [&] { return sky->GetGain(); }},
        {"m_pSkyFreqEdit", [&](uint8_t v) { sky->SetFreq(v); }, [&] { return sky->GetFreq(); }},
        {"m_pSkyStepEdit", [&](uint8_t v) { sky->SetStep(v); }, [&] { return sky->GetStep(); }},
        {"m_pSkyStepStrobEdit", [&](uint8_t v) { sky->SetStepStrob(v); },
         [&] { return sky->GetStepStrob(); }},
        {"m_pGainPwmEdit", [&](uint8_t v) { bits->SetGainPwm(v); }, [&] { return bits->GetGainPwm(); }},
        {"m_pScanSpeedEdit", [](uint8_t v) { Adf()->SetScanSpeed(v); },
         [] { return Adf()->GetScanSpeed(); }}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edit);
        auto* edit = Find<QLineEdit>(c.edit);
        // Starts each field from a known device value of 7, which differs from every value tried
        // afterwards, so any send that should not happen is visible.
        c.set(7);
        edit->setText(QStringLiteral("44"));
        EXPECT_EQ(c.get(), 7) << "sent without Enter";
        // Refused inputs: just over the byte (256, 300), negative, not a number, empty, and not
        // whole. After each one the device must still hold 7 and the field must be marked.
        for (const char* refused : {"300", "-1", "x", "", "4.5", "256"})
        {
            SCOPED_TRACE(refused);
            Enter(edit, QString::fromLatin1(refused));
            EXPECT_EQ(c.get(), 7);
            EXPECT_TRUE(IsMarked(edit));
        }
        Enter(edit, QStringLiteral("44"));
        EXPECT_EQ(c.get(), 44);
        EXPECT_FALSE(IsMarked(edit));
        // 255 is the top of the accepted range and must reach the device unchanged.
        Enter(edit, QStringLiteral("255"));
        EXPECT_EQ(c.get(), 255);
    }
}

// Entering an amplitude of 5 is expected to move the device's strobe from 3 to 255. The strobe
// edit keeps its old "3", because the window does not refill it from the device.
TEST_F(InternalsWindowTest, AmplitudeRaisesTheStrobeWhileTheStrobEditKeepsItsText)
{
    Sky()->SetStrob(3);
    Build();
    auto* strob = Find<QLineEdit>("m_pSkyStrobEdit");
    ASSERT_EQ(strob->text(), QStringLiteral("3"));
    Enter(Find<QLineEdit>("m_pSkyAmplEdit"), QStringLiteral("5"));
    EXPECT_EQ(Sky()->GetAmpl(), 5);
    EXPECT_EQ(Sky()->GetStrob(), 255);
    EXPECT_EQ(strob->text(), QStringLiteral("3"));
}

// Traced in order, refused values keep the previous value. "10001" after "600" leaves 600 and
// marks the field. "10000" is accepted as the limit. Text that is no number, such as "abc", "-5",
// "" or "12abc", gives 0 unmarked. " 40 " is read as 40.
TEST_F(InternalsWindowTest, CycleDelayIsZeroForTextAndRefusedBeyondTheLimit)
{
    Build();
    auto* edit = Find<QLineEdit>("m_pDelayEdit");
    struct Case
    {
        const char* text;
        int expectedMs;
        bool marked;
    } cases[] = {{"250", 250, false},     {"abc", 0, false},
                 {"300", 300, false},     {"-5", 0, false},
                 {"600", 600, false},     {"10001", 600, true},
                 {"10000", 10000, false}, {"99999999999999999999", 10000, true},
                 {"", 0, false},          {"12abc", 0, false},
                 {" 40 ", 40, false}};
    // Starts from 0 so the first case's 250 is clearly a change.
    g_DeviceThread.m_nExtraDelayMs = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Enter(edit, QString::fromLatin1(c.text));
        EXPECT_EQ(g_DeviceThread.m_nExtraDelayMs.load(), c.expectedMs);
        EXPECT_EQ(IsMarked(edit), c.marked);
    }
    // Typing alone changes nothing.
    edit->setText(QStringLiteral("700"));
    // The last case left 40. Typing 700 without Enter must not move it.
    EXPECT_EQ(g_DeviceThread.m_nExtraDelayMs.load(), 40);
}

// The name set before Build is shown in the field. Typing alone leaves the device's name
// unchanged, and only Return sends it.
TEST_F(InternalsWindowTest, DeviceNameIsTakenOnEnterOnly)
{
    g_DeviceThread.SetDeviceName(QStringLiteral("Morvik A"));
    Build();
    auto* edit = Find<QLineEdit>("m_pDevNameEdit");
    EXPECT_EQ(edit->text(), QStringLiteral("Morvik A"));
    edit->setText(QStringLiteral("Morvik B"));
    EXPECT_EQ(g_DeviceThread.GetDeviceName(), QStringLiteral("Morvik A"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(g_DeviceThread.GetDeviceName(), QStringLiteral("Morvik B"));
}

// Spies record each emission with its arguments, so both the number of emissions and the values
// they carry can be checked.
TEST_F(InternalsWindowTest, SignalsCarryTheOperatorsChoices)
{
    CInternalsWindow& window = Build();
    QSignalSpy clkDiv(&window, &CInternalsWindow::clkDivCntChanged);
    QSignalSpy showOsc(&window, &CInternalsWindow::showOscButton);
    QSignalSpy useCorr(&window, &CInternalsWindow::useDdcFftCorr);

    auto* clkDivEdit = Find<QLineEdit>("m_pClkDivEdit");
    // Setting "9" without Enter must emit nothing. The two Enters that follow give exactly two
    // emissions: 12, then 0 for the text "x".
    clkDivEdit->setText(QStringLiteral("9"));
    Enter(clkDivEdit, QStringLiteral("12"));
    Enter(clkDivEdit, QStringLiteral("x"));
    ASSERT_EQ(clkDiv.count(), 2);
    EXPECT_EQ(clkDiv.at(0).at(0).toInt(), 12);
    EXPECT_EQ(clkDiv.at(1).at(0).toInt(), 0);

    // setChecked changes the boxes without a click, so neither window signal may fire. The
    // window's signals follow clicks only.
    Find<QCheckBox>("m_pShowOscBtnCheck")->setChecked(true);
    Find<QCheckBox>("m_pUseDdcFftCorrCheck")->setChecked(false);
    EXPECT_EQ(showOsc.count() + useCorr.count(), 0) << "only a click counts";
    // The click unchecks the box that setChecked had checked, so showOscButton carries false. The
    // other box goes from unchecked to checked, so useDdcFftCorr carries true.
    Find<QCheckBox>("m_pShowOscBtnCheck")->click();
    Find<QCheckBox>("m_pUseDdcFftCorrCheck")->click();
    ASSERT_EQ(showOsc.count(), 1);
    ASSERT_EQ(useCorr.count(), 1);
    EXPECT_FALSE(showOsc.at(0).at(0).toBool());
    EXPECT_TRUE(useCorr.at(0).at(0).toBool());
}

// The clock divider is one byte of the control word: what lies outside it is refused and marked, and
// the sweep keeps a top frequency and a finite block duration; text that is no number is 0.
TEST_F(InternalsWindowTest, ClockDividerTakesOnlyTheValuesOfItsRegister)
{
    // The test wires the window's signal to the real register itself, so what reaches GetClkDivCnt
    // is exactly what the window emitted.
    CInternalsWindow& window = Build();
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    // Every emitted count is written to the control bits, including the 0 the window emits for
    // text that is no number.
    QObject::connect(&window, &CInternalsWindow::clkDivCntChanged,
                     [bits](int count) { bits->SetClkDivCnt(count); });
    auto* edit = Find<QLineEdit>("m_pClkDivEdit");
    const struct
    {
        const char* text;
        int expected;
        bool marked;
    } cases[] = {
        {"3", 3, false},     {"2147483647", 3, true}, {"1100", 3, true},
        {"256", 3, true},    {"-1", 3, true},         {"99999999999999999999", 3, true},
        {"255", 255, false}, {"x", 0, false},         {" 7 ", 7, false},
    };
    // Traced in order: 3 is taken. Values above 255 or below 0, including ones that overflow an
    // int, keep 3 and mark the field. 255 is taken. "x" gives 0 unmarked, and " 7 " gives 7.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Enter(edit, QString::fromLatin1(c.text));
        EXPECT_EQ(bits->GetClkDivCnt(), c.expected);
        EXPECT_EQ(IsMarked(edit), c.marked);
        // After every case, even with a divider of 0, the device must still report a positive top
        // frequency and a finite block duration.
        EXPECT_GT(g_DeviceThread.GetMaxFreq(-1), 0.0);
        EXPECT_TRUE(std::isfinite(g_DeviceThread.GetBlockDuration(-1)));
    }
    // Puts the register back to 0 before the test ends, since the connection above drives the
    // shared control bits directly.
    bits->SetClkDivCnt(0);
}

// The code sent is six minus the selected index. The last item ("Other", index 6) gives 0. The
// first gives 6. Index 3, "512 KB (16 ms)", gives 3.
TEST_F(InternalsWindowTest, PacketSizeSelectionSendsSixMinusTheIndex)
{
    Build();
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    auto* combo = Find<QComboBox>("m_pPackSizeCombo");
    // 4 is preset so that the first selection's result, 0, is visibly a change.
    bits->SetPacketSizeCode(4);
    QTest::keyClick(combo, Qt::Key_End);  // "Other"
    EXPECT_EQ(bits->GetPacketSizeCode(), 0);
    QTest::keyClick(combo, Qt::Key_Home);  // "4096 KB (132 ms)"
    EXPECT_EQ(bits->GetPacketSizeCode(), 6);
    // A programmatic index change must not send. The code stays 6 from the Home selection, and
    // index 2 becomes the starting point for the Down key.
    combo->setCurrentIndex(2);
    EXPECT_EQ(bits->GetPacketSizeCode(), 6) << "only the operator's selection counts";
    QTest::keyClick(combo, Qt::Key_Down);  // "512 KB (16 ms)"
    // Down from index 2 selects index 3, so 6 - 3 = 3 is sent.
    EXPECT_EQ(bits->GetPacketSizeCode(), 3);
}

// Each switch is checked through a setter and getter pair on the synthesizer interface, with the
// device first aligned to the form's state so that a click's effect can be seen.
TEST_F(InternalsWindowTest, SynthesizerSwitchesActOnAClickOnly)
{
    Build();
    IAdf4350* adf = Adf();
    struct Case
    {
        const char* check;
        std::function<void(bool)> set;
        std::function<bool()> get;
    } cases[] = {
        {"m_pEnableAdf4350Check", [=](bool on) { adf->SetEnabled(on); }, [=] { return adf->IsEnabled(); }},
        {"m_pQuasiIQCheck", [=](bool on) { adf->SetQuasiIQ(on); }, [=] { return adf->IsQuasiIQ(); }},
        {"m_pQuasiIQDiffCheck", [=](bool on) { adf->SetQuasiIQDiff(on); },
         [=] { return adf->IsQuasiIQDiff(); }},
        {"m_pHalfBandEnableCheck", [=](bool on) { adf->SetHalfBandEnable(on); },
         [=] { return adf->IsHalfBandEnable(); }},
        {"m_pOnlyDdcCheck", [=](bool on) { adf->SetOnlyDdc(on); }, [=] { return adf->IsOnlyDdc(); }},
        {"m_pWithoutDdcCheck", [=](bool on) { adf->SetWithoutDdc(on); },
         [=] { return adf->IsWithoutDdc(); }}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.check);
        auto* box = Find<QCheckBox>(c.check);
        const bool formState = box->isChecked();
        // The device is set to the box's own state, so the first click, which flips the box, must
        // send the opposite value.
        c.set(formState);
        box->click();
        EXPECT_EQ(c.get(), !formState);
        // Putting the box back without a click must leave the device at the clicked value. The
        // second click then flips the box to the opposite state again, and the box and the device
        // agree once more.
        box->setChecked(formState);
        EXPECT_EQ(c.get(), !formState) << "a programmatic change sends nothing";
        box->click();
        EXPECT_EQ(c.get(), !formState);
        EXPECT_EQ(box->isChecked(), !formState);
    }
}

// A click on the box switches the library's probe check off. Unchecking it without a click changes
// nothing, and only a click that unchecks the box turns the check back on.
TEST_F(InternalsWindowTest, IgnoreIdentOfProbesActsOnAClickOnly)
{
    // The test requires demo mode to be off, because demo mode switches the probe check off by
    // itself and would hide the click's effect.
    ASSERT_FALSE(g_DeviceThread.IsDemoMode()) << "demo mode switches the probe check off by itself";
    Build();
    IKelthar* core = g_DeviceThread.m_pKelthar;
    auto* box = Find<QCheckBox>("m_pIgnoreIdentCheck");
    ASSERT_FALSE(core->IsProbeCheckOff());
    box->click();
    EXPECT_TRUE(core->IsProbeCheckOff());
    box->setChecked(false);
    EXPECT_TRUE(core->IsProbeCheckOff());
    // The first of these two clicks checks the box again with the check already off. The second
    // unchecks it and must turn the check back on.
    box->click();  // checked again
    box->click();
    EXPECT_FALSE(core->IsProbeCheckOff());
}

TEST_F(InternalsWindowTest, VisibleWindowKeepsTheLineDebugModeOn)
{
    // Built with the recording line control, so each debug-mode call the window makes is appended
    // to m_dla.debugModes in order.
    CInternalsWindow& window = Build(&m_dla);
    EXPECT_TRUE(m_dla.debugModes.empty());
    window.show();
    // The window must be exposed before the first entry is checked. Showing it alone is expected
    // to record exactly one true.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(m_dla.debugModes, std::vector<bool>{true});

    // An ordinary key leaves the window open. Escape hides it, and hiding records false.
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_dla.debugModes, (std::vector<bool>{true, false}));

    // Showing the window again records true, and the Hide button records false, so the log reads
    // true, false, true, false.
    window.show();
    Find<QPushButton>("m_pHideButton")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_dla.debugModes, (std::vector<bool>{true, false, true, false}));
}

// ---- Correction tables ---------------------------------------------------------------------------------

// The program's channel and a second one added by the test, so the channel tables have two columns.
class InternalsTablesTest : public InternalsWindowTest
{
protected:
    // The base SetUp runs first. A fatal failure in either assert skips the test body.
    void SetUp() override
    {
        InternalsWindowTest::SetUp();
        ASSERT_EQ(g_DeviceThread.GetChannelCount(), 1);
        // Channel id 5 with short name "OPT" is added before Build, so both channel tables are
        // made with a second column headed "OPT".
        ASSERT_NE(g_DeviceThread.m_pControlBits->AddChannel(5, L"OPT", L"Optical", 1000000.0), nullptr);
        Build();
    }

    // Each accessor looks its table up by object name on every call, so it always returns the
    // current window's widget.
    QTableWidget* Dbm() const { return Find<QTableWidget>("m_pDbmCorrTable"); }
    QTableWidget* Osc() const { return Find<QTableWidget>("m_pOscCorrTable"); }
    QTableWidget* AdfTable() const { return Find<QTableWidget>("m_pAdfCorrTable"); }
    // Clicks the named push button directly, with no prompt scripted. Tests that expect a dialog
    // set up a CScriptedPrompt around the click.
    void Click(const std::string& button) const { Find<QPushButton>(button)->click(); }
};

// One of the three tables: its name in the table's object name, its name in the buttons' (the synthesizer
// table's say "Corr"), its default file and its word in the dialog captions.
struct TableCase
{
    // The word used in the table's object name, for example "Dbm" in m_pDbmCorrTable.
    const char* name;
    // The word used in the buttons' object names. It differs from name only for the synthesizer
    // table, whose buttons say "Corr".
    const char* buttonKey;
    // The default file's name in the app-local data folder.
    const char* file;
    // The word the file dialogs use in their captions.
    const char* captionWord;

    // For example, kOsc gives "m_pOscCorrTable".
    std::string Table() const { return std::string("m_p") + name + "CorrTable"; }
    // For example, kAdf with "Save" gives "m_pSaveCorrButton", while kDbm with "Imp" gives
    // "m_pImpDbmButton".
    std::string Button(const char* action) const
    {
        return std::string("m_p") + action + buttonKey + "Button";
    }
    // For example, kOsc with "Save" gives "Save oscilloscope corrections", and kAdf with "Open"
    // gives "Open ADF corrections".
    QString Caption(const char* verb) const
    {
        return QStringLiteral("%1 %2 corrections").arg(QLatin1String(verb), QLatin1String(captionWord));
    }
};

const TableCase kDbm{"Dbm", "Dbm", "dbm_corr.dat", "DBM"};
const TableCase kOsc{"Osc", "Osc", "osc_corr.dat", "oscilloscope"};
const TableCase kAdf{"Adf", "Corr", "adf_corr.dat", "ADF"};

// Column 0 is headed "HRF", the program's own channel, and column 1 "OPT", the channel this
// fixture added.
TEST_F(InternalsTablesTest, ChannelTablesAreHeadedByTheChannelsShortNames)
{
    // Both channel tables must have exactly one column per channel.
    for (QTableWidget* table : {Dbm(), Osc()})
    {
        ASSERT_EQ(table->columnCount(), 2);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("HRF"));
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("OPT"));
    }
    // The per-band rows belong to the first channel alone.
    for (int row = 3; row < 11; ++row)
    {
        // Rows 3 to 10 are the eight "Full ADF" rows. They must have items in the first channel's
        // column and none in the second's.
        EXPECT_NE(Dbm()->item(row, 0), nullptr) << row;
        EXPECT_EQ(Dbm()->item(row, 1), nullptr) << row;
    }
}

TEST_F(InternalsTablesTest, CellsShowTheirTablesDecimals)
{
    // The Restore clicks that follow refill each table from the device. The dBm table shows two
    // decimals, so 1.5 becomes "1.50" and -3.256 rounds to "-3.26". The other tables show six
    // decimals.
    g_DeviceThread.SetDbmCorrection(1, 2, 1.5);
    // Band index 8 appears in row 10, "Full ADF 8". A band's row is its index plus 2.
    g_DeviceThread.SetAdfDbmCorrection(0, 8, -3.256);
    g_DeviceThread.SetOscCorrection(1, 0, 1.5);
    Adf()->SetCorrAmpl(4, 1.5);
    Adf()->SetShiftFrac(4, 12);
    // 65535 is set here and must show whole as "65535.000000".
    Adf()->SetShiftGarm(4, 65535);
    Click("m_pRestoreDbmButton");
    Click("m_pRestoreOscButton");
    Click("m_pRestoreCorrButton");
    EXPECT_EQ(Cell(Dbm(), 2, 1), QStringLiteral("1.50"));
    EXPECT_EQ(Cell(Dbm(), 10, 0), QStringLiteral("-3.26"));
    EXPECT_EQ(Cell(Osc(), 0, 1), QStringLiteral("1.500000"));
    EXPECT_EQ(Cell(AdfTable(), 4, 0), QStringLiteral("1.500000"));
    EXPECT_EQ(Cell(AdfTable(), 4, 1), QStringLiteral("12.000000"));
    EXPECT_EQ(Cell(AdfTable(), 4, 2), QStringLiteral("65535.000000"));
}

// The device is loaded and the tables filled, then all three are edited and restored. The restore
// must bring back the device's values in both the cells and the device.
TEST_F(InternalsTablesTest, RestoreDiscardsAnEdit)
{
    g_DeviceThread.SetDbmCorrection(1, 1, 2.25);
    g_DeviceThread.SetOscCorrection(0, 2, 0.75);
    Adf()->SetShiftGarm(6, 3);
    Click("m_pRestoreDbmButton");
    Click("m_pRestoreOscButton");
    Click("m_pRestoreCorrButton");

    EditCell(Dbm(), 1, 1, QStringLiteral("9"));
    EditCell(Osc(), 2, 0, QStringLiteral("9"));
    EditCell(AdfTable(), 6, 2, QStringLiteral("9"));
    Click("m_pRestoreDbmButton");
    Click("m_pRestoreOscButton");
    Click("m_pRestoreCorrButton");
    EXPECT_EQ(Cell(Dbm(), 1, 1), QStringLiteral("2.25"));
    EXPECT_EQ(Cell(Osc(), 2, 0), QStringLiteral("0.750000"));
    EXPECT_EQ(Cell(AdfTable(), 6, 2), QStringLiteral("3.000000"));
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetDbmCorrection(1, 1), 2.25);
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetOscCorrection(0, 2), 0.75);
    EXPECT_EQ(Adf()->GetShiftGarm(6), 3);

    // The refilled cells count as untouched again: a save sends none of the discarded values.
    g_DeviceThread.SetDbmCorrection(1, 1, 4.0);
    Click("m_pSaveDbmButton");
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetDbmCorrection(1, 1), 4.0);
}

TEST_F(InternalsTablesTest, SaveTruncatesAShiftTowardZeroAndWritesTheDefaultFile)
{
    // A fractional shift cannot be held exactly, so on save it must be truncated toward zero: 12.9
    // becomes 12 and -0.5 becomes 0.
    EditCell(AdfTable(), 3, 1, QStringLiteral("12.9"));
    EditCell(AdfTable(), 5, 2, QStringLiteral("-0.5"));
    Click("m_pSaveCorrButton");
    EXPECT_EQ(Adf()->GetShiftFrac(3), 12);
    EXPECT_EQ(Adf()->GetShiftGarm(5), 0);
    const QList<QByteArray> lines = ReadAll(DefaultFile("adf_corr.dat")).split('\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[3].split(' ').value(1), QByteArray("12"));
    Click("m_pRestoreCorrButton");
    // After the save, restoring shows the truncated device value, not the 12.9 that was typed.
    EXPECT_EQ(Cell(AdfTable(), 3, 1), QStringLiteral("12.000000"));
}

// A bad cell stops its whole table: nothing reaches the device, the default file or an exported file,
// the table keeps the operator's text, and the warning names the cell by its headers.
TEST_F(InternalsTablesTest, ABadCellStopsTheWholeTable)
{
    // Each case pairs a bad cell with a good cell edited in the same table. The good cell's device
    // value shows whether anything at all was sent.
    struct Case
    {
        const TableCase& table;
        int badRow, badColumn;
        const char* badText;
        const char* cellName;  // row and column headers
        int goodRow, goodColumn;
        std::function<double()> goodDeviceValue;
    } cases[] = {{kAdf, 2, 2, "-1", "row \"2\", column \"Garm\"", 0, 0, [] { return Adf()->GetCorrAmpl(0); }},
                 {kAdf, 8, 1, "65536", "row \"8\", column \"Frac\"", 1, 2,
                  [] { return double(Adf()->GetShiftGarm(1)); }},
                 {kAdf, 4, 0, "abc", "row \"4\", column \"Ampl\"", 3, 1,
                  [] { return double(Adf()->GetShiftFrac(3)); }},
                 {kDbm, 2, 1, "abc", "row \"Demod\", column \"OPT\"", 0, 0,
                  [] { return g_DeviceThread.GetDbmCorrection(0, 0); }},
                 {kDbm, 7, 0, "", "row \"Full ADF 5\", column \"HRF\"", 1, 1,
                  [] { return g_DeviceThread.GetDbmCorrection(1, 1); }},
                 {kOsc, 1, 0, "nan", "row \"DDC\", column \"HRF\"", 2, 1,
                  [] { return g_DeviceThread.GetOscCorrection(1, 2); }},
                 {kOsc, 0, 1, "1e999", "row \"Full\", column \"OPT\"", 0, 0,
                  [] { return g_DeviceThread.GetOscCorrection(0, 0); }}};
    // The cases cover out-of-range shifts (-1, and 65536, one past the largest shown shift), text
    // that is not a number, an empty cell, "nan", and "1e999", which overflows a double.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.table.name) + " " + c.badText);
        // Restore and then Save give each case a clean table and a default file to compare with
        // afterwards.
        Click(c.table.Button("Restore"));
        Click(c.table.Button("Save"));  // a default file to keep
        const QByteArray fileBefore = ReadAll(DefaultFile(c.table.file));
        ASSERT_FALSE(fileBefore.isEmpty());
        // The good cell's device value is taken before the edits, since the blocked save must
        // leave it unchanged.
        const double goodBefore = c.goodDeviceValue();

        auto* table = Find<QTableWidget>(c.table.Table());
        EditCell(table, c.goodRow, c.goodColumn, QStringLiteral("7"));
        EditCell(table, c.badRow, c.badColumn, QString::fromLatin1(c.badText));
        // The warning names the cell by its headers. For kDbm row 2, column 1 that is "row
        // \"Demod\", column \"OPT\"".
        const QString warning = QStringLiteral("Wrong value in %1!").arg(QLatin1String(c.cellName));
        {
            // The scripted prompt answers only while it is in scope. The save must raise exactly
            // this one warning, with the application's name as title and a warning icon.
            CScriptedPrompt prompt;
            prompt.Answer(QMessageBox::Ok, warning);
            Click(c.table.Button("Save"));
            ASSERT_EQ(prompt.Asked().size(), 1u);
            EXPECT_EQ(prompt.Asked()[0].text, warning);
            EXPECT_EQ(prompt.Asked()[0].title, QCoreApplication::applicationName());
            EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Warning);
        }
        // Export is checked too: the file is chosen first, then the same warning must stop the
        // table before anything is written there.
        const QString exported = m_folders->Path("exported.dat");
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(exported, c.table.Caption("Save")).Answer(QMessageBox::Ok, warning);
            Click(c.table.Button("Exp"));
        }
        // Neither action may have reached the device, changed the default file or created the
        // exported file. Both edited cells must keep the operator's text.
        EXPECT_DOUBLE_EQ(c.goodDeviceValue(), goodBefore);
        EXPECT_EQ(ReadAll(DefaultFile(c.table.file)), fileBefore);
        EXPECT_FALSE(QFile::exists(exported));
        EXPECT_EQ(Cell(table, c.goodRow, c.goodColumn), QStringLiteral("7"));
        EXPECT_EQ(Cell(table, c.badRow, c.badColumn), QString::fromLatin1(c.badText));
    }
}

// An edit in the second channel's per-band cell is expected to go nowhere. The first channel's
// edit sets band 3 only, and its neighbours 2 and 4 keep 0.
TEST_F(InternalsTablesTest, PerBandRowsBelongToTheFirstChannel)
{
    const double secondBefore = g_DeviceThread.GetAdfDbmCorrection(1, 3);
    // This cell has no item. EditCell creates one, and the save must still ignore it.
    EditCell(Dbm(), 5, 1, QStringLiteral("7.25"));  // "Full ADF 3", second channel
    EditCell(Dbm(), 5, 0, QStringLiteral("3.5"));   // "Full ADF 3", first channel
    Click("m_pSaveDbmButton");
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetAdfDbmCorrection(0, 3), 3.5);
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetAdfDbmCorrection(0, 2), 0.0);
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetAdfDbmCorrection(0, 4), 0.0);
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetAdfDbmCorrection(1, 3), secondBefore);
    // Restore drops the second channel's per-band item again and shows the first channel's value
    // as "3.50".
    Click("m_pRestoreDbmButton");
    EXPECT_EQ(Dbm()->item(5, 1), nullptr);
    EXPECT_EQ(Cell(Dbm(), 5, 0), QStringLiteral("3.50"));
}

// A value finer than its table shows comes in by Import; another cell is edited and the table saved:
// the untouched value stays exact in the device, and in the default file as far as its format carries.
TEST_F(InternalsTablesTest, UntouchedCellsKeepTheDevicesValue)
{
    // Each import brings in a value with more precision than its cell shows. Another cell is then
    // edited and the table saved, and the untouched value must stay exact.
    struct Case
    {
        const TableCase& table;
        QByteArray file;
        const char* shown;  // the fine value as the table shows it
        int fineRow, fineColumn;
        int editRow, editColumn;
        std::function<double()> fineValue;
        double fine;
        // Null where the file's format rounds the value, so only the device is checked. Otherwise
        // the field must appear in the default file exactly as given.
        const char* savedField;  // the fine value's field in the default file; null: the format rounds it
    } cases[] = {{kDbm, "1.234 0 0\r\n0 0 0 0 0 0 0 0\r\n0 0 0\r\n", "1.23", 0, 0, 1, 0,
                  [] { return g_DeviceThread.GetDbmCorrection(0, 0); }, 1.234, nullptr},
                 {kOsc, "1.2345678 1 1\r\n1 1 1\r\n", "1.234568", 0, 0, 2, 1,
                  [] { return g_DeviceThread.GetOscCorrection(0, 0); }, 1.2345678, nullptr},
                 {kAdf, "4e-07 0 0\n1.234 0 0\n", "0.000000", 0, 0, 1, 1,
                  [] { return Adf()->GetCorrAmpl(0); }, 4e-07, "4e-07"},
                 {kAdf, "4e-07 0 0\n1.234 0 0\n", "1.234000", 1, 0, 2, 0,
                  [] { return Adf()->GetCorrAmpl(1); }, 1.234, "1.234"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.table.name) + " " + c.shown);
        const QString path = m_folders->Path("fine.dat");
        // The same scratch file is overwritten for each case before it is imported through the
        // scripted Open dialog.
        WriteAll(path, c.file);
        {
            CScriptedPrompt prompt;
            prompt.AnswerOpenFile(path, c.table.Caption("Open"));
            Click(c.table.Button("Imp"));
        }
        auto* table = Find<QTableWidget>(c.table.Table());
        // The cell shows the rounded text while the device holds the exact value. Both are
        // asserted before the save.
        ASSERT_EQ(Cell(table, c.fineRow, c.fineColumn), QLatin1String(c.shown));
        ASSERT_DOUBLE_EQ(c.fineValue(), c.fine);

        EditCell(table, c.editRow, c.editColumn, QStringLiteral("2"));
        Click(c.table.Button("Save"));
        // Compared exactly, not within a tolerance. Any round trip through the shown text, such as
        // 1.234 becoming 1.23, would fail.
        EXPECT_EQ(c.fineValue(), c.fine);
        // Where the format keeps the value, the field is taken from the default file's line for
        // the row and the position for the column.
        if (c.savedField != nullptr)
        {
            const QList<QByteArray> lines = ReadAll(DefaultFile(c.table.file)).split('\n');
            ASSERT_GT(lines.size(), c.fineRow);
            EXPECT_EQ(lines[c.fineRow].split(' ').value(c.fineColumn), QByteArray(c.savedField));
        }
    }
}

// A value typed back over one a Save or an Export applied is a change again: it reaches the device and
// the default file, in all three tables.
TEST_F(InternalsTablesTest, AValueTypedBackAfterAnApplyReachesTheDeviceAndTheFile)
{
    // The cell is first set to 2 by a Save or an Export, then the text from the last fill is typed
    // back. Because it differs from what was last applied, it must count as a change.
    struct Case
    {
        const TableCase& table;
        const char* applyAction;  // the first apply: "Save" or "Exp"
        int row, column;
        std::function<void(double)> setDevice;
        std::function<double()> device;
        std::function<bool(const QString&)> exportAll;
    } cases[] = {
        {kDbm, "Save", 1, 1, [](double v) { g_DeviceThread.SetDbmCorrection(1, 1, v); },
         [] { return g_DeviceThread.GetDbmCorrection(1, 1); },
         [](const QString& path) { return g_DeviceThread.ExportDbmCorrections(path); }},
        {kDbm, "Exp", 9, 0, [](double v) { g_DeviceThread.SetAdfDbmCorrection(0, 7, v); },
         [] { return g_DeviceThread.GetAdfDbmCorrection(0, 7); },
         [](const QString& path) { return g_DeviceThread.ExportDbmCorrections(path); }},
        {kOsc, "Save", 2, 0, [](double v) { g_DeviceThread.SetOscCorrection(0, 2, v); },
         [] { return g_DeviceThread.GetOscCorrection(0, 2); },
         [](const QString& path) { return g_DeviceThread.ExportOscCorrections(path); }},
        {kAdf, "Save", 4, 0, [](double v) { Adf()->SetCorrAmpl(4, v); }, [] { return Adf()->GetCorrAmpl(4); },
         [](const QString& path) { return g_DeviceThread.ExportAdfCorrections(path); }},
        {kAdf, "Exp", 3, 1, [](double v) { Adf()->SetShiftFrac(3, static_cast<uint16_t>(v)); },
         [] { return double(Adf()->GetShiftFrac(3)); },
         [](const QString& path) { return g_DeviceThread.ExportAdfCorrections(path); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.table.name) + " " + c.applyAction);
        // A shift keeps 1 of it.
        c.setDevice(1.5);
        // The device's value after the set. For a shift the device keeps 1 of 1.5, so first is
        // 1.0.
        const double first = c.device();
        Click(c.table.Button("Restore"));
        auto* table = Find<QTableWidget>(c.table.Table());
        // The text the last Restore put in the cell, for example "1.50" in the dBm table or
        // "1.000000" for a shift.
        const QString shown = Cell(table, c.row, c.column);

        EditCell(table, c.row, c.column, QStringLiteral("2"));
        {
            CScriptedPrompt prompt;
            // Export asks for a file name, so a save-file answer is scripted only for that action.
            if (std::string(c.applyAction) == "Exp")
                prompt.AnswerSaveFile(m_folders->Path("exported.dat"), c.table.Caption("Save"));
            Click(c.table.Button(c.applyAction));
        }
        // The first apply must have sent the 2 typed into the cell.
        ASSERT_DOUBLE_EQ(c.device(), 2.0);

        // The text of the last fill, typed back.
        EditCell(table, c.row, c.column, shown);
        Click(c.table.Button("Save"));
        // Typing the old text back and saving must restore the device to its first value, not be
        // skipped as unchanged.
        EXPECT_DOUBLE_EQ(c.device(), first);
        const QString expected = m_folders->Path("expected.dat");
        // The device's own export of the whole table is the reference the default file must match
        // byte for byte.
        ASSERT_TRUE(c.exportAll(expected));
        EXPECT_EQ(ReadAll(DefaultFile(c.table.file)), ReadAll(expected));
    }
}

// Each import must set both the device and the table. The dBm file's second line gives bands 1 to
// 8, so its second field, 2, shows in row 4 ("Full ADF 2"). The third line gives the second
// channel's rows, so -3 lands in row 2, column 1.
TEST_F(InternalsTablesTest, AGoodImportChangesDeviceAndTable)
{
    struct Case
    {
        const TableCase& table;
        QByteArray file;
        int row, column;
        const char* shown;
        std::function<double()> deviceValue;
        double value;
    } cases[] = {{kDbm, "0.5 1.5 2.5\r\n1 2 3 4 5 6 7 8\r\n-1 -2 -3\r\n", 4, 0, "2.00",
                  [] { return g_DeviceThread.GetAdfDbmCorrection(0, 2); }, 2.0},
                 {kDbm, "0.5 1.5 2.5\r\n1 2 3 4 5 6 7 8\r\n-1 -2 -3\r\n", 2, 1, "-3.00",
                  [] { return g_DeviceThread.GetDbmCorrection(1, 2); }, -3.0},
                 {kOsc, "0.5 0.25 0.125\r\n2 4 8\r\n", 1, 1, "4.000000",
                  [] { return g_DeviceThread.GetOscCorrection(1, 1); }, 4.0},
                 {kAdf, "1.5 12 3\n0.25 100 7\n", 1, 2, "7.000000",
                  [] { return double(Adf()->GetShiftGarm(1)); }, 7.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.table.name) + " " + c.shown);
        const QString path = m_folders->Path("good.dat");
        WriteAll(path, c.file);
        auto* table = Find<QTableWidget>(c.table.Table());
        // An unapplied edit is replaced by the file's value.
        EditCell(table, c.row, c.column, QStringLiteral("99"));
        {
            CScriptedPrompt prompt;
            prompt.AnswerOpenFile(path, c.table.Caption("Open"));
            Click(c.table.Button("Imp"));
            // The Open dialog must be asked once, starting in the home folder with the ".dat"
            // filter.
            EXPECT_EQ(prompt.Asked().size(), 1u);
            EXPECT_EQ(prompt.Asked()[0].initial, QDir::homePath());
            EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Corrections files (*.dat)"));
        }
        EXPECT_DOUBLE_EQ(c.deviceValue(), c.value);
        EXPECT_EQ(Cell(table, c.row, c.column), QLatin1String(c.shown));
    }
}

TEST_F(InternalsTablesTest, ImportWarnsOnlyWhenALoadFails)
{
    // A file that does not exist must fail to load for every table.
    const QString missing = m_folders->Path("missing.dat");
    const QString wrongShape = m_folders->Path("wrong.dat");
    // Four values on the first line and three on the second are expected to be the wrong shape for
    // a channel table.
    WriteAll(wrongShape, "1 2 3 4\r\n1 2 3\r\n");
    for (const TableCase* t : {&kDbm, &kOsc, &kAdf})
    {
        SCOPED_TRACE(t->name);
        auto* table = Find<QTableWidget>(t->Table());
        // An unapplied edit of 5 is placed in cell 0,0. None of the failing imports may touch it.
        EditCell(table, 0, 0, QStringLiteral("5"));
        {
            CScriptedPrompt prompt;
            // An empty file name stands for a cancelled dialog. Only the Open dialog itself may be
            // asked.
            prompt.AnswerOpenFile(QString(), t->Caption("Open"));
            Click(t->Button("Imp"));  // cancelled: nothing to report
            EXPECT_EQ(prompt.Asked().size(), 1u);
        }
        // A file of the wrong shape for a channel table; the synthesizer table's reader is left to its
        // own tests.
        QStringList failing{missing};
        if (t != &kAdf)
            failing << wrongShape;
        // Each failing load must raise exactly the load warning, answered here with Ok.
        for (const QString& path : failing)
        {
            CScriptedPrompt prompt;
            prompt.AnswerOpenFile(path).Answer(QMessageBox::Ok,
                                               QStringLiteral("Failed to load corrections data file!"));
            Click(t->Button("Imp"));
        }
        // The table keeps its cells, the unapplied edit included.
        EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("5"));
    }
}

// Each table saved to its default file or exported over a file already there, on a disk with room for
// all but the new file's last byte.
TEST_F(InternalsTablesTest, ATableThatCannotAllReachTheDiskIsReportedAndTheEarlierFileKept)
{
    // Each table is saved and exported. ExpectShortDiskKeepsEarlierFile writes "an earlier table"
    // first, then calls save twice: once with room, and once on a disk one byte short of the new
    // file.
    for (const TableCase* t : {&kDbm, &kOsc, &kAdf})
    {
        for (const char* action : {"Save", "Exp"})
        {
            SCOPED_TRACE(std::string(t->name) + " " + action);
            // Export writes to a file chosen through the dialog. Save writes to the table's
            // default file.
            const bool chosen = std::string(action) == "Exp";
            const QString path = chosen ? m_folders->Path("exported.dat") : DefaultFile(t->file);
            // The folder is created so the earlier file can be placed there before either save
            // runs.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            // The write-failure warning is scripted only for the short-disk run. Pending must
            // reach 0, so every scripted answer was used and no extra dialog was expected.
            auto save = [&](bool shortDisk)
            {
                CScriptedPrompt prompt;
                if (chosen)
                    prompt.AnswerSaveFile(path);
                if (shortDisk)
                    prompt.Answer(QMessageBox::Ok, QStringLiteral("Failed to write corrections data file!"));
                Click(t->Button(action));
                EXPECT_EQ(prompt.Pending(), 0u);
            };
            ExpectShortDiskKeepsEarlierFile(path, "an earlier table\n", save);
        }
    }
}

TEST_F(InternalsTablesTest, ExportAppliesTheTableAndReportsAFileItCannotWrite)
{
    // The export must apply the edited cell to the device and write the whole table to the chosen
    // file.
    const QString written = m_folders->Path("osc.dat");
    EditCell(Osc(), 1, 1, QStringLiteral("0.5"));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(written, QStringLiteral("Save oscilloscope corrections"));
        Click("m_pExpOscButton");
        ASSERT_EQ(prompt.Asked().size(), 1u);
        // The Save dialog must start at the table's default name in the home folder.
        EXPECT_EQ(prompt.Asked()[0].initial, QDir::homePath() + QStringLiteral("/osc_corr.dat"));
        EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Corrections files (*.dat)"));
    }
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetOscCorrection(1, 1), 0.5);
    EXPECT_EQ(ReadAll(written).split('\n').value(1), QByteArray("1.000000 0.500000 1.000000\r"));
    {
        CScriptedPrompt prompt;
        // A path inside folders that do not exist cannot be written, so the write warning must
        // follow the chosen name.
        prompt.AnswerSaveFile(m_folders->Path("no/such/folder/osc.dat"))
            .Answer(QMessageBox::Ok, QStringLiteral("Failed to write corrections data file!"));
        Click("m_pExpOscButton");
    }
    {
        // Cancelled: nothing applied, nothing written.
        EditCell(Osc(), 0, 0, QStringLiteral("0.25"));
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(QString(), QStringLiteral("Save oscilloscope corrections"));
        Click("m_pExpOscButton");
        EXPECT_EQ(prompt.Asked().size(), 1u);
    }
    // The 0.25 edited before the cancelled export was never applied, so the device keeps 1.0.
    EXPECT_DOUBLE_EQ(g_DeviceThread.GetOscCorrection(0, 0), 1.0);
}
}  // namespace
