// The monitoring event log and its filter dialog over a scripted list of events (where the exact
// rows matter) and a real library archive: the rows and their sorting, the filter, the new-event box,
// Clear, Delete, filing events in the archive and the web page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "devicethread.h"
#include "globals.h"
#include "idlemonitoring.h"
#include "isignalsarchive.h"
#include "iskycontrol.h"
#include "logarchive.h"
#include "monitoringlogfilterdialog.h"
#include "monitoringlogwindow.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_monitoringlogfilterdialog.h"
#include "ui_monitoringlogwindow.h"
#include "ui_newsignalentrydialog.h"

namespace
{
// 2026-03-02 10:00:00 UTC.
constexpr qint64 kTen = 1772445600;

// A monitoring object that holds a list of finished events and answers for the front-end unit.
class CScriptedMonitoring : public CIdleMonitoring
{
public:
    // GetEvents hands out this list whole, so each test sets it directly before a FillList or
    // refresh; RemoveEvent and ClearEvents edit it in place so the tests can check what Delete and
    // Clear did on the library's side.
    std::vector<MONITORING_EVENT> events;
    // IsCoreStatusClear returns this; the new-event test flips it to choose between the box that
    // names a sector and the generic one.
    bool coreStatusClear = true;

    // Replaces whatever `out` held with a copy of the whole list; finished and unfinished events
    // are not told apart here.
    void GetEvents(std::vector<MONITORING_EVENT>& out) override { out = events; }
    void RemoveEvent(uint32_t id) override
    {
        // Erase-remove drops every event with this id, so duplicates would all go, and an id not
        // in the list leaves it unchanged.
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [id](const MONITORING_EVENT& e) { return e.id == id; }),
                     events.end());
    }
    void ClearEvents() override { events.clear(); }
    bool IsCoreStatusClear() override { return coreStatusClear; }
};

// Builds one event with known numbers: Event(1, kTen, 65, 433.92) lasts 65 s (shown as 00:01:05),
// spans 433.82 to 434.02 MHz with its peak at 433.92, and has level -61.
MONITORING_EVENT Event(uint32_t id, qint64 start, qint64 seconds, double freq, int sector = 0)
{
    MONITORING_EVENT event;
    event.id = id;
    event.startTime = start;
    event.lastTime = start + seconds;
    event.taskName = L"New task";
    event.channel = 0;
    // The sector goes into iSwitch; column 4 shows it as text.
    event.iSwitch = sector;
    // The band runs 0.1 either side of the peak, so sorting by band start follows the peak order.
    event.startFreq = freq - 0.1;
    event.endFreq = freq + 0.1;
    event.peakFreq = freq;
    // The level falls with the id (-61, -62, -63 for ids 1 to 3), so the level sort has one known
    // order.
    event.level = -60.0 - id;
    // The ident stays "Band N" unless a test overwrites it.
    event.ident = L"Band " + std::to_wstring(id);
    return event;
}

// Each test gets a fresh temporary folder, core, archive in that folder, scripted monitoring and a
// log window. The window is declared last, so it is destroyed first, while the monitoring and
// archive it points at still exist.
class MonitoringLogTest : public ::testing::Test
{
protected:
    // TZ=UTC followed by tzset makes local time equal UTC, so kTen always formats as the same
    // clock text whatever the machine's zone.
    static void SetUpProcessState()
    {
        // The start times are shown in local time.
        qputenv("TZ", "UTC");
        tzset();
    }
    void SetUp() override
    {
        SetUpProcessState();
        // The archive lives in the temporary folder, so its files go with the folder at the end of
        // the test.
        m_archive = LogArchive(m_core, m_dir.path());
        ASSERT_NE(m_archive, nullptr);
        m_window = std::make_unique<CMonitoringLogWindow>(nullptr, 1, &m_monitoring, m_archive);
        // Refreshes are driven by hand here.
        m_window->Form().m_pRefreshCheck->setChecked(false);
    }

    QTreeWidget* Tree() { return m_window->Form().m_pLogTree; }
    QString Label() { return m_window->Form().m_pEventsLabel->text(); }
    // Reads the event id stored under UserRole + 1 of column 0, row by row in the tree's current
    // order, so the result reflects whatever sort is in force.
    std::vector<uint32_t> ShownIds()
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            ids.push_back(Tree()->topLevelItem(i)->data(0, Qt::UserRole + 1).toUInt());
        return ids;
    }
    // Runs the filter dialog, setting its controls with `edit` and pressing OK.
    void Filter(const std::function<void(Ui::CMonitoringLogFilterDialog&)>& edit)
    {
        // The action is queued before OnFilterButton opens the dialog, and the prompt hands it
        // over as a plain QDialog, hence the cast. It clicks OK itself so the dialog's own accept
        // path runs, then reports Accepted.
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [&edit](QDialog& dialog)
            {
                auto& filter = static_cast<CMonitoringLogFilterDialog&>(dialog);
                edit(filter.Form());
                filter.Form().m_pOkButton->click();
                return int(QDialog::Accepted);
            });
        m_window->OnFilterButton();
    }
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        // Selecting all and then sending keystrokes replaces the text the way an operator would;
        // the dialog treats typed text differently from text it filled in itself.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static CScriptedPrompt::DialogAction NoBox()
    {
        // Accepts whatever dialog comes without looking at it; used where a new-event box may
        // appear but its contents are not under test.
        return [](QDialog&) { return int(QDialog::Accepted); };
    }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
    ISignalsArchive* m_archive = nullptr;
    CScriptedMonitoring m_monitoring;
    std::unique_ptr<CMonitoringLogWindow> m_window;
};

TEST_F(MonitoringLogTest, RowsShowTheEventsAndSortByTheirNumbers)
{
    // Event 1 lasts 65 s, event 2 starts an hour earlier and lasts 25 h, and event 3 starts 30 s
    // later and lasts 0 s, so every column has a different order.
    m_monitoring.events = {Event(1, kTen, 65, 433.92), Event(2, kTen - 3600, 25 * 3600, 101.5, 10),
                           Event(3, kTen + 30, 0, 2400.0, 9)};
    // The band names run opposite to the band starts.
    m_monitoring.events[0].ident = L"a";
    m_monitoring.events[1].ident = L"c";
    m_monitoring.events[2].ident = L"b";
    {
        // This answers the new-event box the first FillList may raise. The prompt's scope ends
        // before the checks.
        CScriptedPrompt prompt;
        prompt.RunDialog(NoBox());
        m_window->FillList();
    }
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Label(), QStringLiteral("3 events"));
    // A language change puts the form's texts back, but the count stays the list's.
    QEvent change(QEvent::LanguageChange);
    // The count shown after a language change must come from the list, not from the form's default
    // text.
    QCoreApplication::sendEvent(m_window.get(), &change);
    EXPECT_EQ(Label(), QStringLiteral("3 events"));

    // Sorted by duration at first.
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{3, 1, 2}));
    // In duration order (0 s, 65 s, 90000 s) the middle row is event 1.
    const QTreeWidgetItem* row = Tree()->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("02.03.2026 10:00:00"));
    // The display text is formatted, while UserRole holds the raw value that sorting uses.
    EXPECT_EQ(row->data(0, Qt::UserRole).toLongLong(), kTen);
    EXPECT_EQ(row->text(1), QStringLiteral("00:01:05"));
    EXPECT_EQ(row->data(1, Qt::UserRole).toInt(), 65);
    EXPECT_EQ(row->textAlignment(1), int(Qt::AlignRight));
    EXPECT_EQ(row->data(2, Qt::UserRole).toDouble(), 433.92);
    // Only the leading digits are pinned, so the number of decimals in the frequency text may
    // change.
    EXPECT_TRUE(row->text(2).contains(QStringLiteral("433.9"))) << row->text(2).toStdString();
    // The measured level with the correction it was measured under (none here).
    EXPECT_EQ(row->data(3, Qt::UserRole).toDouble(), -61.0);
    // Column 3 holds -60 - 1 for id 1, with no correction applied.
    EXPECT_EQ(row->text(4), QStringLiteral("0"));
    EXPECT_EQ(row->textAlignment(4), int(Qt::AlignCenter));
    EXPECT_EQ(row->text(5), QStringLiteral("a"));
    EXPECT_EQ(row->data(5, Qt::UserRole).toDouble(), 433.92 - 0.1);
    EXPECT_EQ(row->data(5, Qt::UserRole + 1).toDouble(), 433.92 + 0.1);
    // A day and more counts on in hours.
    EXPECT_EQ(Tree()->topLevelItem(2)->text(1), QStringLiteral("25:00:00"));

    // Column 0 sorts by start (kTen-3600, kTen, kTen+30 gives 2, 1, 3) and column 3 by level (-63,
    // -62, -61 gives 3, 2, 1). Column 4 compares text, where "10" comes before "9". Column 5
    // compares band starts (101.4, 433.82, 2399.9), although the names a, c, b would give 1, 3, 2.
    struct Sort
    {
        int column;
        std::vector<uint32_t> ascending;
    } sorts[] = {
        {0, {2, 1, 3}},  // start in seconds
        {2, {2, 1, 3}},  // frequency
        {3, {3, 2, 1}},  // corrected level
        {4, {1, 2, 3}},  // the sector's text: "0", "10", "9"
        {5, {2, 1, 3}},  // band start, not the band's name
    };
    for (const Sort& sort : sorts)
    {
        SCOPED_TRACE(sort.column);
        Tree()->sortByColumn(sort.column, Qt::AscendingOrder);
        EXPECT_EQ(ShownIds(), sort.ascending);
    }
    EXPECT_EQ(CMonitoringLogWindow::FormatDuration(0), QStringLiteral("00:00:00"));
    // 100 * 3600 + 59 = 360059 s gives 100:00:59; the hours field grows past two digits.
    EXPECT_EQ(CMonitoringLogWindow::FormatDuration(100 * 3600 + 59), QStringLiteral("100:00:59"));
}

// An event measured at -60 dBm with the amplifier off stays -60 dBm once the amplifier is on, in the
// list and in the entry "Add to Archive" files.
TEST_F(MonitoringLogTest, AnEventKeepsItsLevelAcrossAGainChange)
{
    // The global amplifier switch is saved here and put back at the end, because it changes the
    // current level correction for other tests.
    ISkyControl* sky = g_DeviceThread.m_pSky;
    ASSERT_NE(sky, nullptr);
    const uint8_t amplifier = sky->GetAmplSwitch();
    sky->SetAmplSwitch(0);
    MONITORING_EVENT event = Event(1, kTen, 5, 433.92);
    // What monitoring kept: the raw level and the correction in force when it was measured.
    event.levelCorrection = g_DeviceThread.LevelCorrectionDb();
    // The level is stored raw, so the stored level plus its stored correction gives -60.
    event.level = -60.0 - event.levelCorrection;
    m_monitoring.events = {event};
    m_window->OnRefreshButton();
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_DOUBLE_EQ(Tree()->topLevelItem(0)->data(3, Qt::UserRole).toDouble(), -60.0);

    sky->SetAmplSwitch(1);
    // This guards against a switch that leaves the correction unchanged, which would let the next
    // check pass trivially.
    ASSERT_NE(g_DeviceThread.LevelCorrectionDb(), event.levelCorrection);
    m_window->OnRefreshButton();
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    // The row still shows -60 because it applies the correction kept in the event, not the one in
    // force now.
    EXPECT_DOUBLE_EQ(Tree()->topLevelItem(0)->data(3, Qt::UserRole).toDouble(), -60.0);
    EXPECT_TRUE(Tree()->topLevelItem(0)->text(3).contains(QStringLiteral("-60")))
        << Tree()->topLevelItem(0)->text(3).toStdString();
    sky->SetAmplSwitch(amplifier);
}

TEST_F(MonitoringLogTest, TheFilterKeepsItsBoundsAndSaysSo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_monitoring.events = {Event(1, kTen, 60, 100.0), Event(2, kTen, 60, 200.0), Event(3, kTen, 60, 99.9999),
                           Event(4, kTen, 60, 200.0001), Event(5, kTen + 120, 60, nan)};
    // The cases run in order against one window, and each dialog opens on the filter the previous
    // case left; case 4 therefore still has the range off.
    struct Case
    {
        const char* name;
        std::function<void(Ui::CMonitoringLogFilterDialog&)> edit;
        std::vector<uint32_t> shown;
        const char* label;
    } cases[] = {
        {"on, both parts off",
         [](Ui::CMonitoringLogFilterDialog& f) { f.m_pFilterCheck->setChecked(true); },
         {1, 2, 3, 4, 5},
         "5 events [filtered]"},
        {"100 to 200 MHz",
         [](Ui::CMonitoringLogFilterDialog& f)
         {
             // The bounds are inclusive: 100.0 and 200.0 stay, 99.9999 and 200.0001 go, and the
             // NaN peak of event 5 is kept.
             f.m_pRangeCheck->setChecked(true);
             TypeInto(f.m_pFreqFromEdit, QStringLiteral("100"));
             TypeInto(f.m_pFreqToEdit, QStringLiteral("200"));
         },
         {1, 2, 5},
         "3 events [filtered]"},
        {"the period of the first four, range off",
         [](Ui::CMonitoringLogFilterDialog& f)
         {
             // Events 1 to 4 start at kTen, inside kTen..kTen+60; event 5 starts at kTen+120 and
             // drops out.
             f.m_pRangeCheck->setChecked(false);
             f.m_pPeriodCheck->setChecked(true);
             f.m_pStartDateTimeEdit->setDateTime(QDateTime::fromSecsSinceEpoch(kTen));
             f.m_pEndDateTimeEdit->setDateTime(QDateTime::fromSecsSinceEpoch(kTen + 60));
         },
         {1, 2, 3, 4},
         "4 events [filtered]"},
        {"From after To",
         [](Ui::CMonitoringLogFilterDialog& f)
         {
             // An inverted period is not swapped; it hides every event.
             f.m_pStartDateTimeEdit->setDateTime(QDateTime::fromSecsSinceEpoch(kTen + 60));
             f.m_pEndDateTimeEdit->setDateTime(QDateTime::fromSecsSinceEpoch(kTen));
         },
         {},
         "0 events [filtered]"},
        {"off",
         [](Ui::CMonitoringLogFilterDialog& f) { f.m_pFilterCheck->setChecked(false); },
         {1, 2, 3, 4, 5},
         "5 events"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Filter(c.edit);
        // The ids are sorted again after reading, so each case compares the set of rows, not their
        // order.
        Tree()->sortByColumn(0, Qt::AscendingOrder);
        std::vector<uint32_t> ids = ShownIds();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.shown);
        EXPECT_EQ(Label(), QString::fromLatin1(c.label));
    }
}

TEST_F(MonitoringLogTest, TheFilterDialogEditsACopyAndKeepsExactBoundsUnlessTyped)
{
    const QDateTime before = QDateTime::currentDateTime();
    // The log's own starting filter.
    {
        // The first dialog shows the log's own filter: off, the period check disabled, both
        // frequencies 0, and From and To equal and within 5 s of now.
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [&before](QDialog& dialog)
            {
                auto& f = static_cast<CMonitoringLogFilterDialog&>(dialog).Form();
                EXPECT_FALSE(f.m_pFilterCheck->isChecked());
                EXPECT_FALSE(f.m_pPeriodCheck->isEnabled());
                EXPECT_EQ(f.m_pFreqFromEdit->text(), QStringLiteral("0"));
                EXPECT_EQ(f.m_pFreqToEdit->text(), QStringLiteral("0"));
                EXPECT_LE(std::llabs(f.m_pStartDateTimeEdit->dateTime().secsTo(before)), 5);
                EXPECT_EQ(f.m_pStartDateTimeEdit->dateTime(), f.m_pEndDateTimeEdit->dateTime());
                // The check is ticked but the dialog returns Rejected, so the line after it proves
                // that only a copy was edited.
                f.m_pFilterCheck->setChecked(true);
                return int(QDialog::Rejected);
            });
        m_window->OnFilterButton();
        EXPECT_FALSE(m_window->GetFilter().Enabled) << "Cancel keeps the log's filter";
    }

    MONITORING_LOG_FILTER filter;
    filter.FreqFrom = 433.123456;
    filter.FreqTo = 433.92;
    CMonitoringLogFilterDialog dialog(filter);
    // The edit shows three decimals, yet accepting without typing keeps 433.123456 exactly rather
    // than reading back the text.
    EXPECT_EQ(dialog.Form().m_pFreqFromEdit->text(), QStringLiteral("433.123"));
    EXPECT_EQ(dialog.Form().m_pFreqToEdit->text(), QStringLiteral("433.92"));
    dialog.accept();
    EXPECT_EQ(dialog.GetFilter().FreqFrom, 433.123456);
    EXPECT_EQ(dialog.GetFilter().FreqTo, 433.92);

    CMonitoringLogFilterDialog typed(filter);
    typed.Form().m_pFilterCheck->setChecked(true);
    // Typed text is parsed: "abc" reads as 0.0 and "500.5" as 500.5.
    TypeInto(typed.Form().m_pFreqFromEdit, QStringLiteral("abc"));
    TypeInto(typed.Form().m_pFreqToEdit, QStringLiteral("500.5"));
    typed.accept();
    EXPECT_EQ(typed.GetFilter().FreqFrom, 0.0);
    EXPECT_EQ(typed.GetFilter().FreqTo, 500.5);
}

TEST_F(MonitoringLogTest, TheNewEventBoxComesOncePerClearWithTheSectorOrTheGenericText)
{
    // This is the exact style sheet the new-event box must carry.
    const QString sheet = QStringLiteral(
        "QLabel{min-width:500 px; font-size: 48px;} QPushButton{ width:100px; font-size: 18px; }");
    struct Case
    {
        bool coreStatusClear;
        const char* text;
    } cases[] = {{true, "You've got an event in the sector 3 !!!"}, {false, "You've got an event!!!"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Clear empties the list and re-arms the box for the next new event.
        m_monitoring.coreStatusClear = c.coreStatusClear;
        m_window->OnClearButton();
        EXPECT_EQ(Label(), QStringLiteral("0 events"));
        // A sector-0 event raises the generic box only when the front end is not clear; in that
        // case NoBox answers it.
        m_monitoring.events = {Event(1, kTen, 5, 100.0, 0)};
        {
            // A sector-0 event with a working front end is no news.
            CScriptedPrompt prompt;
            if (!c.coreStatusClear)
                prompt.RunDialog(NoBox());
            m_window->FillList();
        }
        m_monitoring.events.push_back(Event(2, kTen, 5, 200.0, 3));
        m_monitoring.events.push_back(Event(3, kTen, 5, 300.0, 4));
        // With a clear front end, the first event with a sector (event 2, sector 3) raises the
        // box. The nested FillList inside the box's action checks that a refresh arriving while
        // the box is open adds no row twice.
        if (c.coreStatusClear)
        {
            CScriptedPrompt prompt;
            prompt.RunDialog(
                [this, &sheet, &c](QDialog& dialog)
                {
                    auto* box = qobject_cast<QMessageBox*>(&dialog);
                    EXPECT_NE(box, nullptr);
                    EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
                    EXPECT_EQ(box->styleSheet(), sheet);
                    EXPECT_EQ(box->windowTitle(), QString());
                    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                    EXPECT_EQ(dialog.parent(), nullptr);
                    // The autorefresh fires while the box is open.
                    m_window->FillList();
                    return int(QDialog::Accepted);
                });
            m_window->FillList();
        }
        else
        {
            // Without a clear status, the box came with event 1 in this cycle, so nothing is
            // queued here.
            CScriptedPrompt quiet;
            m_window->FillList();
        }
        EXPECT_EQ(Tree()->topLevelItemCount(), 3) << "no row twice";
        // Until the next Clear there is no box.
        CScriptedPrompt quiet;
        // The quiet prompt has nothing queued; zero questions asked proves that no box came before
        // the next Clear.
        m_monitoring.events.push_back(Event(4, kTen, 5, 400.0, 5));
        m_window->FillList();
        EXPECT_EQ(quiet.Asked().size(), 0u);
        EXPECT_EQ(Label(), QStringLiteral("4 events"));
    }
    // Clear empties the library's list too.
    m_window->OnClearButton();
    // The scripted library's list is empty, so Clear reached the library and not just the tree.
    EXPECT_TRUE(m_monitoring.events.empty());
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

TEST_F(MonitoringLogTest, TheMenuWorksOnTheRowsItOpenedOnAndDeletesTheCurrentOnly)
{
    m_monitoring.events = {Event(1, kTen, 5, 100.0), Event(2, kTen, 6, 200.0), Event(3, kTen, 7, 300.0)};
    m_window->FillList();
    // CreateContextMenu switches the autorefresh off even when it returns no menu.
    m_window->Form().m_pRefreshCheck->setChecked(true);
    // Without a selection there is no menu, but the autorefresh is off all the same.
    EXPECT_EQ(m_window->CreateContextMenu(), nullptr);
    EXPECT_FALSE(m_window->Form().m_pRefreshCheck->isChecked());

    // Row 0 is only selected, and row 1 is both current and selected; the delete must affect the
    // current row alone.
    Tree()->topLevelItem(0)->setSelected(true);
    Tree()->setCurrentItem(Tree()->topLevelItem(1), 0, QItemSelectionModel::Select);
    std::unique_ptr<QMenu> menu(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Add to Archive..."));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Delete..."));
    // A refresh rebuilds the rows under the open menu; the delete still means the row it opened on.
    m_window->FillList();
    // The default duration sort (5, 6, 7 s) puts id 2 in row 1. After the rebuild, the delete
    // still removes event 2 from both the tree and the library.
    menu->actions()[1]->trigger();
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{1, 3}));
    ASSERT_EQ(m_monitoring.events.size(), 2u);
}

TEST_F(MonitoringLogTest, ArchivedEventsAreMonitoringEntriesWithTheirOwnRecording)
{
    // An empty file is enough for the archive to register a recording path.
    const QString recording = m_dir.filePath(QStringLiteral("run.rec"));
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MONITORING_EVENT recorded = Event(17, kTen, 5, 433.92);
    recorded.signalFileName = recording.toStdWString();
    recorded.channel = 3;
    m_monitoring.events = {recorded, Event(18, kTen + 10, 5, 868.3)};
    m_window->FillList();
    // The rows are sorted by start and all selected, so the menu covers both events, with event 17
    // first.
    Tree()->sortByColumn(0, Qt::AscendingOrder);
    Tree()->selectAll();
    std::unique_ptr<QMenu> menu(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    // The spy counts saveArchive, which should fire once per filing, not once per entry.
    QSignalSpy saves(m_window.get(), &CMonitoringLogWindow::saveArchive);
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [](QDialog& dialog)
            {
                auto& entry = static_cast<CNewSignalEntryDialog&>(dialog);
                // The answer picks group 3 and comment "two" and reports the dialog's own result,
                // so both entries must carry them.
                entry.Form().m_pGroupCombo->setCurrentIndex(3);
                entry.Form().m_pCommentEdit->setText(QStringLiteral("two"));
                entry.accept();
                return dialog.result();
            },
            QStringLiteral("Add Signal to Archive"));
        // The rows are replaced while the dialog is open.
        m_window->FillList();
        // The FillList just before this replaced the rows; the menu still files the two events it
        // opened on.
        menu->actions()[0]->trigger();
    }
    // Two entries are filed with a single save.
    EXPECT_EQ(saves.count(), 1);
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    m_archive->GetSignalsOfGroup(entries, -1);
    ASSERT_EQ(entries.size(), 2u);
    for (const ARCHIVE_SIGNAL_ENTRY& entry : entries)
    {
        EXPECT_EQ(entry.Source, 2);
        EXPECT_EQ(entry.GroupIndex, 3);
        EXPECT_EQ(entry.Excess, -1.0);
        EXPECT_EQ(entry.Comment, L"two");
        EXPECT_TRUE(entry.RangeImageFile.empty() && entry.SoundRecordingFile.empty());
    }
    EXPECT_EQ(entries[0].Timestamp, kTen);
    // Frequencies are kept in MHz in the event and in Hz in the archive: 433.92 becomes 433.92e6.
    EXPECT_DOUBLE_EQ(entries[0].FreqPeak, 433.92e6);
    EXPECT_DOUBLE_EQ(entries[0].FreqBegin, (433.92 - 0.1) * 1e6);
    EXPECT_DOUBLE_EQ(entries[0].FreqEnd, (433.92 + 0.1) * 1e6);
    EXPECT_EQ(entries[0].Channel, 3);
    ASSERT_NE(entries[0].SignalRecordingNo, -1);
    EXPECT_EQ(QString::fromStdWString(m_archive->FindRecordingNo(entries[0].SignalRecordingNo)), recording);
    // Event 18 has no recording, so its entry holds -1, never its event number 18.
    EXPECT_EQ(entries[1].SignalRecordingNo, -1) << "no recording, and never the event's number";

    // Deleting the entry without a recording leaves a file named like its event alone.
    const QString cwd = QDir::currentPath();
    // The working folder is switched so that a relative name "18" would land in the temporary
    // folder; deleting the entry must not remove that file.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    QFile decoy(QStringLiteral("18"));
    ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
    decoy.close();
    m_archive->DeleteSignal(entries[1].Index);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("18"))));
    QDir::setCurrent(cwd);

    // A cancelled entry dialog files nothing.
    CScriptedPrompt prompt;
    // Rejected must file nothing: only the entry left after the delete remains, and the save count
    // stays 1.
    prompt.RunDialog([](QDialog&) { return int(QDialog::Rejected); });
    menu->actions()[0]->trigger();
    m_archive->GetSignalsOfGroup(entries, -1);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(saves.count(), 1);
}

TEST_F(MonitoringLogTest, APageNamedWithoutASuffixIsSavedAsAWebPage)
{
    // "log" typed in the save dialog: the page is written under the first of the filter's suffixes,
    // and the filter lists it.
    CScriptedPrompt prompt;
    // The answer omits the suffix, and the title ties it to the save dialog.
    prompt.AnswerSaveFile(m_dir.filePath(QStringLiteral("log")), QStringLiteral("Save Log As Web page"));
    m_window->OnSaveButton();
    ASSERT_EQ(prompt.Asked().size(), 1u);
    // The page is written as log.htm, and no bare "log" file is created.
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("log.htm"))));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("log"))));
    // The patterns are taken from between the parentheses of the filter text ("*.htm *.html") and
    // used to list the folder, proving the written name matches the offered filter.
    const QString patterns =
        prompt.Asked()[0].text.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    EXPECT_EQ(QDir(m_dir.path()).entryList(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), QDir::Files),
              QStringList{QStringLiteral("log.htm")});
}

TEST_F(MonitoringLogTest, TheWebPageOfAnEmptyListHasTheSixHeadingsAndNoRows)
{
    // The stored folder is set first, so the save dialog opens there.
    g_Parameters.SetString(QStringLiteral("FilePaths"), QStringLiteral("MonitoringSave"), m_dir.path());
    const QString path = m_dir.filePath(QStringLiteral("pages/log.html"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("pages"))));
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path, QStringLiteral("Save Log As Web page"));
        m_window->OnSaveButton();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].initial, m_dir.path());
        EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Web pages (*.htm *.html)"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty list still writes the full page: CRLF line ends, the six heading cells, and the
    // closing tags with no rows.
    EXPECT_EQ(file.readAll(),
              QByteArray("<html>\r\n<head>\r\n<title>Discovered signals</title>\r\n</head>\r\n"
                         "<h1>Discovered signals</h1>\r\n<table border=1 cellspacing=0>"
                         "<TR><TD align=middle>Start Time</TD><TD align=middle>Duration</TD>"
                         "<TD align=middle>Frequency</TD><TD align=middle>Peak Level</TD>"
                         "<TD align=middle>Sector</TD><TD align=middle>Ident</TD></TR>\r\n"
                         "</table></html>"));
    // After a successful save, the stored folder becomes the folder of the page written.
    EXPECT_EQ(
        g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("MonitoringSave"), QString()),
        m_dir.filePath(QStringLiteral("pages")));

    // A page that cannot be written is told, and the stored folder stays.
    CScriptedPrompt prompt;
    // The "none" folder does not exist, so the write fails; the error box is answered with Ok and
    // matched by its text.
    prompt.AnswerSaveFile(m_dir.filePath(QStringLiteral("none/log.html")))
        .Answer(QMessageBox::Ok, QStringLiteral("Error saving monitoring results! "));
    // A failed save leaves the stored folder as it was.
    m_window->OnSaveButton();
    EXPECT_EQ(
        g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("MonitoringSave"), QString()),
        m_dir.filePath(QStringLiteral("pages")));
}
}  // namespace
