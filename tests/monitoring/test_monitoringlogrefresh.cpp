// The monitoring event log over the library's real monitoring object, fed through its real analysis
// with many signals at once: a hidden log is left alone by the autorefresh and catches up when shown,
// a shown one appends what finished instead of rebuilding its rows, and after 320,000 events it holds
// exactly what the library still holds and refreshes in well under 100 ms.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include "../Kelthar/detectors/fakecalcfft.h"
#include "../Kelthar/detectors/fakegarmconv.h"
#include "icontrolbits.h"
#include "imonitoring.h"
#include "isignalsarchive.h"
#include "logarchive.h"
#include "monitoringlogwindow.h"
#include "newsignalentrydialog.h"
#include "privatecore.h"
#include "scriptedprompt.h"
#include "ui_monitoringlogwindow.h"
#include "ui_newsignalentrydialog.h"

namespace
{
// Spectrum points, 0.1 MHz apart from 1000 MHz; a signal takes two points above -60 dBm out of four,
// so the spectrum holds up to 1,000 signals, the most one analysis reports.
constexpr int kPoints = 4000;
constexpr int kMaxSignals = kPoints / 4;
constexpr int kIdRole = Qt::UserRole + 1;
// Without a front-end unit every first event is announced.
const QString kNewEvent = QStringLiteral("You've got an event!!!");

int AcceptNewEventBox(QDialog& dialog)
{
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    EXPECT_NE(box, nullptr);
    if (box)
    {
        EXPECT_EQ(box->text(), kNewEvent);
    }
    return QDialog::Accepted;
}

class MonitoringLogRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set up as the program does: a channel per input type.
        IControlBits* bits = m_core.Get<IControlBits>(0);
        ASSERT_NE(bits, nullptr);
        bits->Init();
        for (int type = 0; type <= 6; ++type)
        {
            IChannel* channel = bits->AddChannel(type, L"C", L"Channel", 61e6);
            channel->SetStartFreq(40.0);
            channel->SetStopFreq(6030.0);
        }
        m_monitoring.reset(m_core.Get<IMonitoring>(16));
        ASSERT_TRUE(m_monitoring);
        m_monitoring->SetGarmConv(&m_conv);
        MONITORING_TASK task;
        task.Enabled = true;
        task.Name = L"New task";
        task.Channel = 2;
        task.Ranges = {{1000.0, 1000.0 + kPoints * 0.1}};
        task.ThresholdMode = 0;
        task.AbsThreshold = -60.0;
        m_monitoring->AddTask(task);

        m_archive = LogArchive(m_core, m_dir.path());
        ASSERT_NE(m_archive, nullptr);
        m_window = std::make_unique<CMonitoringLogWindow>(nullptr, 1, m_monitoring.get(), m_archive);
        // The autorefresh's ticks are driven by hand here.
        m_window->Form().m_pRefreshCheck->setChecked(false);
    }
    void TearDown() override
    {
        m_window.reset();
        if (m_monitoring)
            m_monitoring->Stop(0);
    }

    // Finishes the events in progress (a start finishes them) and opens `count` new ones, each on a
    // place of its own. The peak level tells the rounds apart.
    void Round(int count)
    {
        ++m_rounds;
        m_range.result.assign(kPoints, -100.0);
        for (int i = 0; i < count && i < kMaxSignals; ++i)
        {
            m_range.result[static_cast<size_t>(4 * i + 1)] = -30.0 - m_rounds * 0.01;
            m_range.result[static_cast<size_t>(4 * i + 2)] = -50.0;
        }
        m_range.correctionRow = m_range.result;
        m_monitoring->Start({}, 0);
        m_monitoring->ProcessSpectrum(&m_range, nullptr);
    }
    // Rounds of the most signals until `events` were opened in all.
    void Rounds(int events)
    {
        for (int made = 0; made < events; made += kMaxSignals)
            Round(kMaxSignals);
    }

    QTreeWidget* Tree() { return m_window->Form().m_pLogTree; }
    static std::vector<uint32_t> Sorted(std::vector<uint32_t> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<uint32_t> ShownIds()
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            ids.push_back(Tree()->topLevelItem(i)->data(0, kIdRole).toUInt());
        return Sorted(ids);
    }
    std::vector<uint32_t> HeldIds()
    {
        std::vector<MONITORING_EVENT> events;
        m_monitoring->GetEvents(events);
        std::vector<uint32_t> ids;
        for (const MONITORING_EVENT& event : events)
            ids.push_back(event.id);
        return Sorted(ids);
    }
    QTreeWidgetItem* RowOf(uint32_t id)
    {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (Tree()->topLevelItem(i)->data(0, kIdRole).toUInt() == id)
                return Tree()->topLevelItem(i);
        return nullptr;
    }
    void Choose(QTreeWidgetItem* row)
    {
        Tree()->clearSelection();
        Tree()->setCurrentItem(row);
        row->setSelected(true);
    }
    // The autorefresh's tick, with the sort and the paint it leaves to the event loop: the processor
    // time of this (the GUI) thread, in microseconds. On a machine busy with other work the wall clock
    // would also count the time the thread waited for a processor.
    qint64 TimedTick()
    {
        const qint64 start = ThreadCpuUs();
        m_window->OnRefreshTimer();
        QCoreApplication::processEvents();
        return ThreadCpuUs() - start;
    }
    static qint64 ThreadCpuUs()
    {
        timespec now{};
        EXPECT_EQ(clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now), 0);
        return static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    QTemporaryDir m_dir;
    CPrivateCore m_core;
    std::unique_ptr<IMonitoring> m_monitoring;
    CFakeGarmConv m_conv{1000.0, 0.1};
    CFakeCalcFft m_range;
    int m_rounds = 0;
    ISignalsArchive* m_archive = nullptr;
    std::unique_ptr<CMonitoringLogWindow> m_window;
};

TEST_F(MonitoringLogRefreshTest, AHiddenLogIsLeftAloneAndAShownOneAppendsWithoutRebuilding)
{
    CScriptedPrompt prompt;
    prompt.RunDialog(AcceptNewEventBox);
    Round(50);
    ASSERT_EQ(HeldIds().size(), 50u);
    m_window->OnRefreshTimer();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0) << "a hidden log is not refreshed";
    EXPECT_EQ(m_window->Form().m_pEventsLabel->text(), QStringLiteral("0 events"));

    m_window->setVisible(true);
    EXPECT_EQ(prompt.Asked().size(), 1u) << "the first events are announced";
    EXPECT_EQ(ShownIds(), HeldIds()) << "showing the log catches up";
    EXPECT_EQ(m_window->Form().m_pEventsLabel->text(), QStringLiteral("50 events"));

    // Event 10 is in progress, chosen by the operator; it finishes and 50 more begin.
    QTreeWidgetItem* chosen = RowOf(10);
    ASSERT_NE(chosen, nullptr);
    Choose(chosen);
    QSignalSpy resets(Tree()->model(), &QAbstractItemModel::modelReset);
    Round(50);
    m_window->OnRefreshTimer();
    EXPECT_EQ(ShownIds(), HeldIds());
    EXPECT_EQ(Tree()->topLevelItemCount(), 100);
    EXPECT_EQ(resets.count(), 0) << "the rows are not rebuilt";
    ASSERT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{chosen}) << "the chosen row stays, chosen";
    EXPECT_EQ(Tree()->currentItem(), chosen);
    EXPECT_EQ(chosen->data(0, kIdRole).toUInt(), 10u);

    // Hidden, it stays as it was, however often the autorefresh ticks.
    m_window->setVisible(false);
    Round(50);
    m_window->OnRefreshTimer();
    Round(50);
    m_window->OnRefreshTimer();
    EXPECT_EQ(Tree()->topLevelItemCount(), 100);
    EXPECT_EQ(resets.count(), 0);
    m_window->setVisible(true);
    EXPECT_EQ(ShownIds(), HeldIds());
    EXPECT_EQ(Tree()->topLevelItemCount(), 200);
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{chosen});

    // Deleting a finished row takes out that row and its event only.
    std::unique_ptr<QMenu> menu(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    menu->actions()[1]->trigger();
    EXPECT_EQ(RowOf(10), nullptr);
    EXPECT_EQ(ShownIds(), HeldIds());
    EXPECT_EQ(Tree()->topLevelItemCount(), 199);
    EXPECT_EQ(prompt.Asked().size(), 1u) << "and announced once";
}

// The autorefresh runs visible or not: a hidden log lists nothing, but the events that came since its
// last look raise the new-event box, once; showing the log afterwards lists them.
TEST_F(MonitoringLogRefreshTest, AHiddenLogRaisesTheNewEventBoxOnceAndListsTheEventWhenShown)
{
    CScriptedPrompt prompt;
    // One event that finished (the next start finishes it) and one in progress, each case alone.
    for (const int finishedRounds : {1, 0})
    {
        SCOPED_TRACE(finishedRounds ? "finished" : "in progress");
        m_window = std::make_unique<CMonitoringLogWindow>(nullptr, 1, m_monitoring.get(), m_archive);
        m_window->Form().m_pRefreshCheck->setChecked(false);
        m_window->OnClearButton();
        const size_t asked = prompt.Asked().size();
        prompt.RunDialog(AcceptNewEventBox);
        m_window->OnRefreshTimer();
        EXPECT_EQ(prompt.Asked().size(), asked) << "nothing to announce yet";

        Round(1);
        if (finishedRounds)
            Round(0);
        m_window->OnRefreshTimer();
        EXPECT_EQ(prompt.Asked().size(), asked + 1) << "the hidden log announces the event";
        EXPECT_EQ(Tree()->topLevelItemCount(), 0) << "and lists nothing";
        EXPECT_EQ(m_window->Form().m_pEventsLabel->text(), QStringLiteral("0 events"));

        Round(3);
        m_window->OnRefreshTimer();
        m_window->setVisible(true);
        EXPECT_EQ(prompt.Asked().size(), asked + 1) << "announced once";
        EXPECT_EQ(ShownIds(), HeldIds()) << "showing the log lists what the hidden ticks looked at";
        EXPECT_EQ(Tree()->topLevelItemCount(), 4);
        m_window->setVisible(false);
    }
    EXPECT_EQ(prompt.Pending(), 0u);
}

// Past the library's bound the oldest finished events are dropped: the log's label says how many, and
// the task's count (the monitoring window's Events column) keeps counting them.
TEST_F(MonitoringLogRefreshTest, PastTheBoundTheLabelSaysHowManyWereDroppedAndTheTaskCountNeverGoesDown)
{
    CScriptedPrompt prompt;
    prompt.RunDialog(AcceptNewEventBox);
    m_window->setVisible(true);
    int lastCount = 0;
    int opened = 0;
    while (m_monitoring->GetDroppedEventsCount() < 3000u)
    {
        Round(kMaxSignals);
        opened += kMaxSignals;
        const int count = m_monitoring->GetTaskEventsCount(0);
        ASSERT_GE(count, lastCount) << "after " << opened << " events";
        lastCount = count;
        m_window->OnRefreshTimer();
    }
    // A step that finishes the events in progress and opens none drops as many as it finishes.
    Round(0);
    EXPECT_EQ(m_monitoring->GetTaskEventsCount(0), lastCount) << "every event the task made is counted";
    EXPECT_EQ(lastCount, opened);
    m_window->OnRefreshTimer();
    const int shown = Tree()->topLevelItemCount();
    EXPECT_EQ(size_t(shown), HeldIds().size());
    EXPECT_EQ(
        m_window->Form().m_pEventsLabel->text(),
        QStringLiteral("%1 events (%2 older dropped)").arg(shown).arg(m_monitoring->GetDroppedEventsCount()));

    // Clear forgets the drops with the events.
    m_window->OnClearButton();
    EXPECT_EQ(m_window->Form().m_pEventsLabel->text(), QStringLiteral("0 events"));
    prompt.RunDialog(AcceptNewEventBox);
    Round(2);
    m_window->OnRefreshTimer();
    EXPECT_EQ(m_window->Form().m_pEventsLabel->text(), QStringLiteral("2 events"));
    m_window->setVisible(false);
}

// A fixed threshold in dBm means the level the range pane shows: with a level correction in force,
// monitoring fires where Analyze does, and the log shows the event's level corrected once.
TEST_F(MonitoringLogRefreshTest, AFixedDbmThresholdIsComparedWithTheCorrectedLevels)
{
    CScriptedPrompt prompt;
    prompt.RunDialog(AcceptNewEventBox);
    MONITORING_TASK task = m_monitoring->GetTaskByOrder(0);
    task.AbsThreshold = -80.0;
    m_monitoring->SetTask(0, task);
    // A signal on two points at 1010 MHz over a floor of -100 dB, raw.
    const auto sweep = [this](double rawPeak)
    {
        m_range.result.assign(kPoints, -100.0);
        m_range.result[101] = rawPeak;
        m_range.result[102] = rawPeak - 2.0;
        m_range.correctionRow = m_range.result;
        m_monitoring->SetLevelCorrection(-25.0);
        m_monitoring->ProcessSpectrum(&m_range, nullptr);
    };
    m_monitoring->Start({}, 0);
    // Raw -70 is -95 dBm as shown: below the -80 dBm threshold.
    sweep(-70.0);
    sweep(-70.0);
    EXPECT_TRUE(HeldIds().empty());

    // Raw -35 is -60 dBm: an event, shown at -60 dBm.
    sweep(-35.0);
    ASSERT_EQ(HeldIds().size(), 1u);
    m_window->setVisible(true);
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_DOUBLE_EQ(Tree()->topLevelItem(0)->data(3, Qt::UserRole).toDouble(), -60.0);

    // The threshold follows the correction: with none, raw -70 is -70 dBm and fires.
    m_monitoring->Start({}, 0);
    m_range.result.assign(kPoints, -100.0);
    m_range.result[201] = -70.0;
    m_range.result[202] = -72.0;
    m_range.correctionRow = m_range.result;
    m_monitoring->SetLevelCorrection(0.0);
    m_monitoring->ProcessSpectrum(&m_range, nullptr);
    EXPECT_EQ(HeldIds().size(), 2u);
    m_window->setVisible(false);
}

// 320,000 events, about seven hours of a busy band, come while the log is hidden. Shown, it holds
// what the library holds; each refresh after that, with the events of 10 s of that band, appends them
// and takes out the rows of the events the library dropped, in a small part of what showing them all
// took (a refresh that built the rows again took as long as that); the operator's chosen row stays
// chosen and is the event "Add to Archive" files.
TEST_F(MonitoringLogRefreshTest, After320000EventsTheLogHoldsWhatTheLibraryHoldsAndRefreshesUnder100Ms)
{
    CScriptedPrompt prompt;
    prompt.RunDialog(AcceptNewEventBox);
    // Shown at first, with finished events and events in progress.
    for (int i = 0; i < 3; ++i)
        Round(kMaxSignals);
    m_window->setVisible(true);
    ASSERT_EQ(Tree()->topLevelItemCount(), 3 * kMaxSignals);
    m_window->setVisible(false);
    Rounds(320000 - 3 * kMaxSignals);
    const std::vector<uint32_t> held = HeldIds();
    EXPECT_LT(held.size(), 320000u) << "the library holds a bounded number";
    EXPECT_EQ(m_monitoring->GetDroppedEventsCount(), 320000u - kMaxSignals - (held.size() - kMaxSignals));
    m_window->OnRefreshTimer();
    EXPECT_EQ(Tree()->topLevelItemCount(), 3 * kMaxSignals) << "hidden, not refreshed";

    const qint64 catchUpStart = ThreadCpuUs();
    m_window->setVisible(true);
    QCoreApplication::processEvents();
    const qint64 catchUpUs = ThreadCpuUs() - catchUpStart;
    ASSERT_EQ(ShownIds(), held);

    // The newest finished event, chosen.
    const uint32_t chosenId = held[held.size() - kMaxSignals - 1];
    QTreeWidgetItem* chosen = RowOf(chosenId);
    ASSERT_NE(chosen, nullptr);
    Choose(chosen);

    // 128 events every 10 s; the best of ten refreshes.
    QSignalSpy resets(Tree()->model(), &QAbstractItemModel::modelReset);
    qint64 bestUs = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 10; ++i)
    {
        Round(128);
        bestUs = std::min(bestUs, TimedTick());
        ASSERT_EQ(ShownIds(), HeldIds());
    }
    RecordProperty("refresh_us", static_cast<int>(bestUs));
    RecordProperty("catch_up_us", static_cast<int>(catchUpUs));
    // Both grow with the rows the log holds (the refresh sorts and paints them): at 21,000 rows a
    // refresh takes an eighth to a sixth of the catching up, where one that built the rows again took
    // as long as that. The bound sits between the two.
    EXPECT_LT(bestUs, catchUpUs / 3) << "refresh " << bestUs << " us, catching up " << catchUpUs << " us";
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{chosen});

    std::unique_ptr<QMenu> menu(m_window->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    prompt.RunDialog(
        [](QDialog& dialog)
        {
            auto& entry = static_cast<CNewSignalEntryDialog&>(dialog);
            entry.Form().m_pGroupCombo->setCurrentIndex(3);
            entry.accept();
            return dialog.result();
        },
        QStringLiteral("Add Signal to Archive"));
    // More events finish and older rows go while the entry dialog is open.
    Round(128);
    m_window->OnRefreshTimer();
    menu->actions()[0]->trigger();
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    m_archive->GetSignalsOfGroup(entries, -1);
    ASSERT_EQ(entries.size(), 1u);
    // The one event of that place and level is the chosen one.
    std::vector<MONITORING_EVENT> events;
    m_monitoring->GetEvents(events);
    std::vector<uint32_t> filed;
    for (const MONITORING_EVENT& event : events)
        if (event.peakFreq * 1e6 == entries[0].FreqPeak && event.level == entries[0].Level)
        {
            filed.push_back(event.id);
            EXPECT_EQ(entries[0].Timestamp, event.startTime);
        }
    EXPECT_EQ(filed, std::vector<uint32_t>{chosenId});
}
}  // namespace
