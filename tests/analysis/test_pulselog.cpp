// The pulse log and its filter over a real pulse detector: the pulses are made the way the receiver
// makes them, as carrier bursts in the sample blocks the detector examines, at times of the test's
// choosing. The log's list, filter, archive entries, web page and the signals it sends are checked.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "igraphic.h"
#include "newsignalentrydialog.h"
#include "parameters.h"
#include "programstart.h"
#include "pulsedetect.h"
#include "pulselogfilterdialog.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "ui_newsignalentrydialog.h"
#include "veltrano.h"

namespace
{
// The fixed threshold the pulses are cut against, volts; every pulse's level stays below it.
constexpr double kThreshold = 0.05;
// Every block the tests feed holds this many samples, and a clicked row's envelope is checked to
// have the same length, since it is the envelope of the examined block.
constexpr int kBlockPoints = 600;
// The burst starts at this sample. A read at kBurstStart + 10 falls on an even offset inside the
// burst, where the sample is +0.5.
constexpr int kBurstStart = 50;
// Blocks after a retune that the detector lets pass before it examines one.
constexpr int kSettleBlocks = 5;

// One pulse as the receiver would deliver it. The default level of 10 mV stays below kThreshold
// (50 mV), so the envelope always falls through the threshold after the burst.
struct Burst
{
    // kBurstStart + points must stay within kBlockPoints, that is at most 550, for the burst to
    // fit in the block. The tests use 40 to 300.
    int points = 100;          // length of the carrier burst
    double levelVolts = 0.01;  // what the samples settle to after the burst: the pulse's level
};

// A block with a burst of carrier (both swings, so the envelope holds its amplitude) that then settles
// to the level, which stays below the threshold so the envelope falls through it; or a quiet block.
std::vector<double> Block(const Burst* burst)
{
    // Zero-filled, so a null burst gives a quiet block with nothing to cross the threshold.
    std::vector<double> block(kBlockPoints, 0.0);
    if (!burst)
        return block;
    // The samples alternate +0.5, -0.5, starting with +0.5 at the first burst sample.
    for (int i = 0; i < burst->points; ++i)
        block[kBurstStart + i] = (i % 2 == 0) ? 0.5 : -0.5;
    // The tail holds the level. With points = 100, samples 150 through 599 carry levelVolts, which
    // is what the detector reports as the pulse's level.
    for (int i = kBurstStart + burst->points; i < kBlockPoints; ++i)
        block[i] = burst->levelVolts;
    return block;
}

// Feeds a running search from a retune on: the settling blocks, the burst in the examined block, and
// a quiet block that moves the detector on to its next frequency.
void FeedOnePulse(IPulseDetect& detector, const Burst& burst, const std::function<void()>& beforeBurst = {},
                  const std::function<void()>& seenAgain = {})
{
    // Without these quiet blocks the burst would land in a block the detector skips after a
    // retune, and no pulse would be recorded.
    for (int i = 0; i < kSettleBlocks; ++i)
        detector.ProcessSamples(Block(nullptr));
    // This hook runs after settling and just before the examined block. PulseMaker passes an empty
    // one; a caller could use it to change the clock or state at that moment.
    if (beforeBurst)
        beforeBurst();
    // The examined block carries the burst, so the pulse is recorded at the detector's current
    // frequency and clock time.
    detector.ProcessSamples(Block(&burst));
    // PulseMaker passes this hook only when a pulse's end differs from its start. It moves the
    // clock so the renewed record carries the end time.
    if (seenAgain)
    {
        // The next block is examined too; the same pulse there renews the record.
        seenAgain();
        detector.ProcessSamples(Block(&burst));
    }
    // This block ends the pulse's feed, so the next Pulse's feed starts from a fresh retune with
    // its own settling blocks.
    detector.ProcessSamples(Block(nullptr));
}

// A pulse the test wants in the log. start and end feed the signal-duration column: equal values
// give 00:00:00, and a later end makes the pulse be seen a second time at that clock value.
struct Pulse
{
    double freqMHz;
    int64_t start;  // seconds since 1970
    // Seconds since 1970 as well. When it equals start, FeedOnePulse gets no second examined
    // block.
    int64_t end;
    Burst burst;
};

// A real detector holding the pulses the test asks for, each found at its own frequency at its own
// times.
class PulseMaker
{
public:
    // The detector is built on the device thread's control bits, so its retunes go through the
    // same object the rest of the program uses.
    PulseMaker() : m_detector(g_DeviceThread.m_pControlBits)
    {
        // The detector's clock reads m_now through this, so every timestamp it records is whatever
        // Make set just before the feed.
        m_detector.SetClock([this] { return m_now; });
    }

    // Gives each pulse a one-frequency range, begin equal to end, in the order given, and feeds
    // the pulses in that same order. Each row's frequency matching its own times relies on the
    // search visiting the ranges in order.
    void Make(const std::vector<Pulse>& pulses)
    {
        PULSE_DETECT_PARAMS params;
        for (const Pulse& pulse : pulses)
            params.ranges.push_back({pulse.freqMHz, pulse.freqMHz});
        // With 50 mV as the cut, every Burst level used here sits below it and every 0.5 V burst
        // sits above it.
        params.level = kThreshold;
        m_detector.SetSettings(params);
        // Started here and stopped at the end of Make, so the detector keeps its pulses but is no
        // longer running when the log reads it.
        m_detector.Start();
        for (const Pulse& pulse : pulses)
        {
            // Set before the settling blocks, so the pulse's record starts at this time.
            m_now = pulse.start;
            FeedOnePulse(
                m_detector, pulse.burst, [] {},
                pulse.end != pulse.start ? std::function<void()>([this, &pulse] { m_now = pulse.end; })
                                         : std::function<void()>());
        }
        // Stopping leaves the records in place; MakeLog then checks that each requested pulse gave
        // exactly one record.
        m_detector.Stop();
    }

    CPulseDetect& Detector() { return m_detector; }

private:
    CPulseDetect m_detector;
    // Seconds since 1970 for the detector's clock. It stays 0 until Make sets it.
    int64_t m_now = 0;
};

// Built in local time so the log's date column, which shows local time, reads back the same
// wall-clock text such as "03.05.2024 12:34:56" in any time zone.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

class PulseLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from the program's start state on channel type 0; archive entries are
        // later compared against GetChannelType.
        LoadProgramStartState();
        ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    }

    // Fills a fresh detector with the given pulses and opens a log on it. The count check catches
    // a pulse the detector failed to record before any row is examined.
    std::unique_ptr<CPulseLogWindow> MakeLog(const std::vector<Pulse>& pulses)
    {
        m_maker.Make(pulses);
        EXPECT_EQ(m_maker.Detector().GetPulseCount(), static_cast<int>(pulses.size()));
        // No parent, so the unique_ptr alone owns the window. Its destructor writes the filter and
        // column settings back.
        auto log = std::make_unique<CPulseLogWindow>(nullptr, &m_maker.Detector());
        log->FillList();
        return log;
    }

    // Returns one column's texts from top to bottom, in whatever order the tree is currently
    // sorted.
    static QStringList Column(const CPulseLogWindow& log, int column)
    {
        QStringList texts;
        const QTreeWidget* tree = log.Form().m_pPulseLogTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(column);
        return texts;
    }

    // A new detector for each test, because each fixture instance is constructed anew.
    PulseMaker m_maker;
};

// Units as the filter reads them: duration in ms, frequency in MHz, level in volts. The amplitude
// bounds are in mV, so a level of 0.015 counts as 15 mV.
PULSE_ITEM Item(double durationMs, double freqMHz, double levelVolts)
{
    PULSE_ITEM item;
    item.duration = durationMs;
    item.frequency = freqMHz;
    item.level = levelVolts;
    return item;
}
}  // namespace

TEST(PulseLogFilterTest, TruthTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Enabled stays at its default, so with every criterion set and every maximum at -1 (which
    // would drop any pulse if it were on) this still lists all.
    PULSE_LOG_FILTER off;
    off.byDuration = off.byFreq = off.byAmpl = true;  // criteria set, filter off
    off.maxDuration = off.maxFreq = off.maxAmpl = -1.0;
    // Enabled with no criterion flag set, so even a duration of 1e9 ms and a negative frequency
    // pass.
    PULSE_LOG_FILTER noCriteria;
    noCriteria.enabled = true;
    // Both bounds are inclusive: 2.0 and 5.0 pass, while 1.999 and 5.001 fail.
    PULSE_LOG_FILTER duration;
    duration.enabled = duration.byDuration = true;
    duration.minDuration = 2.0;
    duration.maxDuration = 5.0;
    PULSE_LOG_FILTER freq;
    freq.enabled = freq.byFreq = true;
    freq.minFreq = 430.0;
    freq.maxFreq = 440.0;
    // Bounds of 10 to 20 mV against levels in volts: 0.015 V is 15 mV and passes, while 0.025 V
    // and 0.005 V fail.
    PULSE_LOG_FILTER ampl;
    ampl.enabled = ampl.byAmpl = true;
    ampl.minAmpl = 10.0;
    ampl.maxAmpl = 20.0;
    // Left at its default bounds of 0 to 0, so only a duration of exactly 0 passes.
    PULSE_LOG_FILTER fresh;  // a fresh document's bounds, duration switched on
    fresh.enabled = fresh.byDuration = true;
    // Copies the 2 to 5 ms duration criterion and adds frequency and amplitude. A pulse passes
    // only if all three hold, so a level of 25 mV alone drops it.
    PULSE_LOG_FILTER all = duration;
    all.byFreq = all.byAmpl = true;
    all.minFreq = 430.0;
    all.maxFreq = 440.0;
    all.minAmpl = 10.0;
    all.maxAmpl = 20.0;
    // A NaN maximum makes no comparison false, so a 50 ms pulse still passes.
    PULSE_LOG_FILTER nanBound = duration;
    nanBound.maxDuration = nan;

    const struct
    {
        const char* name;
        // Held by reference, so each row sees the filter objects declared above, which outlive the
        // table.
        const PULSE_LOG_FILTER& filter;
        PULSE_ITEM pulse;
        bool passes;
    } cases[] = {
        {"disabled lists all", off, Item(3.0, 433.0, 0.015), true},
        {"enabled without criteria lists all", noCriteria, Item(1e9, -5.0, 99.0), true},
        {"duration at its minimum", duration, Item(2.0, 0.0, 0.0), true},
        {"duration at its maximum", duration, Item(5.0, 0.0, 0.0), true},
        {"duration below", duration, Item(1.999, 0.0, 0.0), false},
        {"duration above", duration, Item(5.001, 0.0, 0.0), false},
        {"frequency at both bounds", freq, Item(0.0, 430.0, 0.0), true},
        {"frequency above", freq, Item(0.0, 440.5, 0.0), false},
        {"10 to 20 mV keeps 15 mV", ampl, Item(0.0, 0.0, 0.015), true},
        {"10 to 20 mV drops 25 mV", ampl, Item(0.0, 0.0, 0.025), false},
        {"10 to 20 mV drops 5 mV", ampl, Item(0.0, 0.0, 0.005), false},
        {"fresh 0 to 0 keeps duration 0", fresh, Item(0.0, 433.0, 0.01), true},
        {"fresh 0 to 0 drops any other", fresh, Item(0.001, 433.0, 0.01), false},
        {"every criterion holds", all, Item(3.0, 433.0, 0.015), true},
        {"one criterion fails", all, Item(3.0, 433.0, 0.025), false},
        {"a value that is no number passes", duration, Item(nan, 0.0, 0.0), true},
        {"a bound that is no number passes", nanBound, Item(50.0, 0.0, 0.0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesPulseLogFilter(c.filter, c.pulse), c.passes) << c.name;
}

TEST_F(PulseLogTest, TheFilterIsKeptInTheSettingsAndEditedInItsDialog)
{
    const QString section = QStringLiteral("PulseLog");
    // FilterByAmpl is stored as 2. It reads as on and is written back as "1".
    g_Parameters.SetInt(section, QStringLiteral("FilterEnabled"), 1);
    g_Parameters.SetInt(section, QStringLiteral("FilterByAmpl"), 2);
    g_Parameters.SetDouble(section, QStringLiteral("FilterMinAmpl"), 10.0);
    g_Parameters.SetDouble(section, QStringLiteral("FilterMaxAmpl"), 20.0);
    // Stored with nine decimals. The dialog shows 433.123, and the record reads and writes
    // 433.123457, six decimals.
    g_Parameters.SetDouble(section, QStringLiteral("FilterMaxFreq"), 433.123456789);
    // Levels of 15, 25 and 12 mV under the 10 to 20 mV filter: the 25 mV pulse at 434 MHz is
    // dropped, which leaves two rows.
    std::unique_ptr<CPulseLogWindow> log = MakeLog({
        {433.0, 1000, 1000, {100, 0.015}},
        {434.0, 2000, 2000, {100, 0.025}},
        {435.0, 3000, 3000, {100, 0.012}},
    });
    EXPECT_TRUE(log->m_Filter.enabled);
    EXPECT_TRUE(log->m_Filter.byAmpl);
    EXPECT_FALSE(log->m_Filter.byDuration);
    // The label counts the rows shown, and says they are filtered.
    EXPECT_EQ(Column(*log, 1), (QStringList{QStringLiteral("433.00 MHz"), QStringLiteral("435.00 MHz")}));
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("2 events filtered"));

    // The dialog shows the record; Apply hands the edited one over at once and leaves the dialog open,
    // and a Cancel after it keeps what was applied.
    {
        CScriptedPrompt prompt;
        // The lambda plays the operator while the "Pulse Log Filter" dialog is up, and its return
        // value becomes the dialog's result.
        prompt.RunDialog(
            [&log](QDialog& dialog)
            {
                const Ui::CPulseLogFilterDialog& form = static_cast<CPulseLogFilterDialog&>(dialog).Form();
                // The dialog is created without a parent.
                EXPECT_EQ(dialog.parent(), nullptr);
                EXPECT_TRUE(form.m_pEnableFilterCheck->isChecked());
                EXPECT_TRUE(form.m_pAmplCheck->isChecked());
                EXPECT_FALSE(form.m_pFreqCheck->isChecked());
                // Whole numbers show no decimals, while 433.123456789 shows three.
                EXPECT_EQ(form.m_pStartAmplEdit->text(), QStringLiteral("10"));
                EXPECT_EQ(form.m_pEndFreqEdit->text(), QStringLiteral("433.123"));
                // Raising the maximum to 30 mV lets the 25 mV pulse through, so Apply must bring
                // the label to 3 rows while the dialog stays open.
                form.m_pEndAmplEdit->setText(QStringLiteral("30"));
                form.m_pApplyButton->click();
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("3 events filtered"));
                // Edited and then cancelled: maxAmpl must stay at the applied 30, not 12.5.
                form.m_pEndAmplEdit->setText(QStringLiteral("12.5"));
                form.m_pCancelButton->click();
                return dialog.result();
            },
            QStringLiteral("Pulse Log Filter"));
        log->OnFilterButton();
    }
    EXPECT_DOUBLE_EQ(log->m_Filter.maxAmpl, 30.0);
    EXPECT_EQ(log->Form().m_pPulseLogTree->topLevelItemCount(), 3);

    // OK takes the dialog's record; text that is no number reads as 0, and switching the filter off
    // lists everything whatever the criteria.
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [](QDialog& dialog)
            {
                const Ui::CPulseLogFilterDialog& form = static_cast<CPulseLogFilterDialog&>(dialog).Form();
                // Text that is not a number is read as 0, so minAmpl becomes 0.0.
                form.m_pStartAmplEdit->setText(QStringLiteral("ten"));
                // With the filter off, the label loses its "filtered" suffix and shows all 3 rows.
                form.m_pEnableFilterCheck->setChecked(false);
                form.m_pOkButton->click();
                return dialog.result();
            });
        log->OnFilterButton();
    }
    EXPECT_FALSE(log->m_Filter.enabled);
    EXPECT_EQ(log->m_Filter.minAmpl, 0.0);
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("3 events"));
    // The fields nobody touched keep their values exactly, though they show six digits.
    EXPECT_EQ(log->m_Filter.maxFreq, 433.123457) << "as stored, not as shown (433.123)";
    EXPECT_EQ(log->m_Filter.maxAmpl, 30.0);

    // The record goes back at destruction: flags as ints, bounds as doubles.
    log.reset();
    EXPECT_EQ(g_Parameters.GetString(section, QStringLiteral("FilterEnabled"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(g_Parameters.GetString(section, QStringLiteral("FilterByAmpl"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(g_Parameters.GetString(section, QStringLiteral("FilterMaxAmpl"), QString()),
              QStringLiteral("30.000000"));
    EXPECT_EQ(g_Parameters.GetString(section, QStringLiteral("FilterMinDuration"), QString()),
              QStringLiteral("0.000000"));
    EXPECT_EQ(g_Parameters.GetString(section, QStringLiteral("FilterMaxFreq"), QString()),
              QStringLiteral("433.123457"));
}

TEST_F(PulseLogTest, ColumnWidthsStartAt120AndNeverShowBelow70)
{
    const QString section = QStringLiteral("PulseLogWindow");
    {
        // A window created with no stored widths uses 120 for all five columns and stores them at
        // once, since the parameters already hold 120 while the window is still alive.
        CPulseLogWindow log;
        for (int column = 0; column < 5; ++column)
        {
            EXPECT_EQ(log.Form().m_pPulseLogTree->columnWidth(column), 120) << column;
            EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Column%1").arg(column), 0), 120);
        }
        EXPECT_TRUE(log.Form().m_pRefreshCheck->isChecked());
        EXPECT_FALSE(log.isVisible());
        // Changed while the window lives and read back after it is destroyed, so widths are saved
        // on destruction.
        log.Form().m_pPulseLogTree->setColumnWidth(3, 150);
    }
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Column3"), 0), 150);
    // A stored width of 50 is raised to the minimum of 70, both on screen and in the value written
    // back.
    g_Parameters.SetInt(section, QStringLiteral("Column2"), 50);
    // Autorefresh off is read as an unchecked box; checking it stores 1 when the window goes.
    g_Parameters.SetInt(section, QStringLiteral("Autorefresh"), 0);
    {
        CPulseLogWindow log;
        EXPECT_EQ(log.Form().m_pPulseLogTree->columnWidth(2), 70);
        EXPECT_EQ(log.Form().m_pPulseLogTree->columnWidth(3), 150);
        EXPECT_FALSE(log.Form().m_pRefreshCheck->isChecked());
        log.Form().m_pRefreshCheck->setChecked(true);
    }
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Autorefresh"), 0), 1);
    EXPECT_EQ(g_Parameters.GetInt(section, QStringLiteral("Column2"), 0), 70);
}

TEST_F(PulseLogTest, RowsHoldTheirNumbersAndTheEnvelopeAndSortByThem)
{
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    // Listed by frequency 2000, 900.5 and 433.92, but started at start+60, start and start+30.
    // Signal lengths are 0 s, 2 h and 25 h, and burst lengths are 100, 160 and 40 samples.
    std::unique_ptr<CPulseLogWindow> log = MakeLog({
        {2000.0, start + 60, start + 60, {100, 0.02}},
        {900.5, start, start + 7200, {160, 0.015}},
        {433.92, start + 30, start + 25 * 3600 + 30, {40, 0.011}},
    });
    QTreeWidget* tree = log->Form().m_pPulseLogTree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("3 events"));
    // By start time at first.
    EXPECT_EQ(Column(*log, 0),
              (QStringList{QStringLiteral("03.05.2024 12:34:56"), QStringLiteral("03.05.2024 12:35:26"),
                           QStringLiteral("03.05.2024 12:35:56")}));
    // A signal of a day or more counts its hours on; the sort uses the full length.
    EXPECT_EQ(Column(*log, 3), (QStringList{QStringLiteral("02:00:00"), QStringLiteral("25:00:00"),
                                            QStringLiteral("00:00:00")}));
    tree->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(Column(*log, 3), (QStringList{QStringLiteral("00:00:00"), QStringLiteral("02:00:00"),
                                            QStringLiteral("25:00:00")}));
    // Sorted by number, not by text: "2000.0 MHz", which shows one decimal, would sort first as
    // text but comes last here.
    tree->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Column(*log, 1), (QStringList{QStringLiteral("433.92 MHz"), QStringLiteral("900.50 MHz"),
                                            QStringLiteral("2000.0 MHz")}));
    // Row data: column 0 holds the start in seconds, column 1 MHz, column 3 the signal length in
    // seconds (25 * 3600 = 90000), and column 4 the level in volts.
    const QTreeWidgetItem* first = tree->topLevelItem(0);
    EXPECT_EQ(first->data(0, Qt::UserRole).toLongLong(), start + 30);
    EXPECT_DOUBLE_EQ(first->data(1, Qt::UserRole).toDouble(), 433.92);
    EXPECT_EQ(first->data(3, Qt::UserRole).toLongLong(), 25 * 3600);
    EXPECT_DOUBLE_EQ(first->data(4, Qt::UserRole).toDouble(), 0.011);
    EXPECT_EQ(first->textAlignment(2), int(Qt::AlignCenter));
    // Longer bursts are longer pulses.
    tree->sortByColumn(2, Qt::AscendingOrder);
    // The 40-sample burst gives the shortest pulse and the 160-sample burst the longest.
    EXPECT_DOUBLE_EQ(tree->topLevelItem(0)->data(1, Qt::UserRole).toDouble(), 433.92);
    EXPECT_DOUBLE_EQ(tree->topLevelItem(2)->data(1, Qt::UserRole).toDouble(), 900.5);
    EXPECT_LT(tree->topLevelItem(0)->data(2, Qt::UserRole).toDouble(),
              tree->topLevelItem(2)->data(2, Qt::UserRole).toDouble());

    // A click sends the envelope the pulse was found in.
    std::vector<std::vector<double>> shown;
    QObject::connect(log.get(), &CPulseLogWindow::viewPulse,
                     [&shown](const std::vector<double>& envelope) { shown.push_back(envelope); });
    // A click on any column sends the envelope. The null item sent next sends nothing, so only one
    // envelope is collected.
    log->OnItemClicked(tree->topLevelItem(0), 3);
    log->OnItemClicked(nullptr, 0);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), static_cast<size_t>(kBlockPoints));
    EXPECT_DOUBLE_EQ(shown[0][kBurstStart + 10], 0.5);
    // A row without an envelope sends nothing.
    tree->topLevelItem(1)->setData(0, Qt::UserRole + 1, QVariantList());
    log->OnItemClicked(tree->topLevelItem(1), 0);
    EXPECT_EQ(shown.size(), 1u);
}

// Hours are not wrapped at 24 and may take more than two digits: 90000 s reads 25:00:00, and
// 360061 s reads 100:01:01.
TEST(PulseLogDurationTest, TheSignalDurationCountsItsHoursPastADay)
{
    const struct
    {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {59, "00:00:59"},
                 {3661, "01:01:01"},
                 {86399, "23:59:59"},
                 {86400, "24:00:00"},
                 {90000, "25:00:00"},
                 {100 * 3600 + 61, "100:01:01"}};
    for (const auto& c : cases)
        EXPECT_EQ(CPulseLogWindow::SignalDurationText(c.seconds), QLatin1String(c.text)) << c.seconds;
}

TEST_F(PulseLogTest, OpeningTheContextMenuAlwaysTurnsAutorefreshOff)
{
    // One pulse with the default burst, just so the tree has a row to select.
    std::unique_ptr<CPulseLogWindow> log = MakeLog({{433.92, 1000, 1000, {}}});
    QCheckBox* refresh = log->Form().m_pRefreshCheck;
    ASSERT_TRUE(refresh->isChecked());
    // No row selected: no menu, but the refresh is off all the same (through the real event).
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // Sent as a real event, so the window's context-menu handler runs. With no selection it shows
    // no menu but still clears the refresh box.
    QCoreApplication::sendEvent(log.get(), &event);
    EXPECT_FALSE(refresh->isChecked());
    refresh->setChecked(true);
    // With no row selected the factory returns null, and it turns the refresh off anyway.
    EXPECT_EQ(std::unique_ptr<QMenu>(log->CreateContextMenu()), nullptr);
    EXPECT_FALSE(refresh->isChecked());

    log->Form().m_pPulseLogTree->topLevelItem(0)->setSelected(true);
    refresh->setChecked(true);
    std::unique_ptr<QMenu> menu(log->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(refresh->isChecked());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Four actions, with the separator at index 1, so index 2 is "Clear...".
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Add to Archive..."), QStringLiteral("-"),
                                  QStringLiteral("Clear..."), QStringLiteral("Save...")}));
    // "Clear..." empties the detector's list and the window, without asking.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(m_maker.Detector().GetPulseCount(), 0);
    EXPECT_EQ(log->Form().m_pPulseLogTree->topLevelItemCount(), 0);
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("0 events"));
}

TEST_F(PulseLogTest, AddToArchiveSavesTheImageFirstAndFilesThePulseInHertz)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    // The archive writes into a temporary folder, so the image paths checked below are
    // predictable.
    archive->SetFolder(folder.path().toStdWString());
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    // Both pulses start in the same second, so their image names collide unless the second one
    // gets a suffix.
    std::unique_ptr<CPulseLogWindow> log = MakeLog({
        {433.92, start, start + 5, {100, 0.015}},
        {868.3, start, start, {100, 0.02}},
    });
    QTreeWidget* tree = log->Form().m_pPulseLogTree;
    ASSERT_EQ(tree->topLevelItemCount(), 2);

    // The image is written by whoever receives the path, before the entry is filed.
    std::vector<std::pair<QString, size_t>> saved;
    QObject::connect(log.get(), &CPulseLogWindow::savePulse,
                     [&saved, archive](const QString& path)
                     {
                         std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
                         archive->GetSignalsOfGroup(entries, -1);
                         // The archive's entry count at the moment the path is sent. It equals the
                         // count before filing, so the image is written before its entry exists.
                         saved.emplace_back(path, entries.size());
                         QFile image(path);
                         ASSERT_TRUE(image.open(QIODevice::WriteOnly));
                         image.write("image");
                     });
    std::vector<ARCHIVE_SIGNAL_ENTRY> before;
    archive->GetSignalsOfGroup(before, -1);
    QSignalSpy filed(log.get(), &CPulseLogWindow::saveArchive);

    // Cancelled: nothing saved, nothing filed; no current row: not even asked.
    tree->setCurrentItem(tree->topLevelItem(0));
    {
        CScriptedPrompt prompt;
        // Rejecting the entry dialog must neither emit savePulse nor file anything.
        prompt.RunDialog([](QDialog&) { return int(QDialog::Rejected); },
                         QStringLiteral("Add Signal to Archive"));
        log->OnAddToArchive();
    }
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(filed.count(), 0);

    const auto add = [&log](const QString& comment)
    {
        CScriptedPrompt prompt;
        prompt.RunDialog(
            [comment](QDialog& dialog)
            {
                auto& entry = static_cast<CNewSignalEntryDialog&>(dialog);
                // The dialog's image checkbox is hidden for pulses, since an image is always filed
                // with one.
                EXPECT_TRUE(entry.Form().m_pImageCheck->isHidden());
                entry.Form().m_pCommentEdit->setText(comment);
                entry.accept();
                return dialog.result();
            });
        log->OnAddToArchive();
    };
    for (int row = 0; row < 2; ++row)
    {
        tree->setCurrentItem(tree->topLevelItem(row));
        add(QStringLiteral("pulse %1").arg(row));
    }

    // Both names come from the pulse's local start of 2024-05-03 12:34:56; the second pulse of
    // that second gets "_2" before the extension.
    const QString first = folder.path() + QStringLiteral("/20240503123456000_rod.img");
    const QString second = folder.path() + QStringLiteral("/20240503123456000_rod_2.img");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].first, first);
    EXPECT_EQ(saved[0].second, before.size());
    // A second pulse of the same second keeps its own image.
    EXPECT_EQ(saved[1].first, second);
    EXPECT_EQ(saved[1].second, before.size() + 1);

    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive->GetSignalsOfGroup(entries, -1);
    ASSERT_EQ(entries.size(), before.size() + 2);
    // Each entry asks for the archive file to be written.
    EXPECT_EQ(filed.count(), 2);
    const ARCHIVE_SIGNAL_ENTRY& entry = entries[before.size()];
    // Filed in Hz: 433.92 MHz times 1e6 is 433920000 for begin, end and peak alike.
    EXPECT_EQ(entry.FreqBegin, 433920000.0);
    EXPECT_EQ(entry.FreqEnd, 433920000.0);
    EXPECT_EQ(entry.FreqPeak, 433920000.0);
    EXPECT_DOUBLE_EQ(entry.Level, 0.015);
    EXPECT_EQ(entry.Excess, -1.0);
    EXPECT_EQ(entry.Source, 3);
    EXPECT_EQ(entry.Channel, g_DeviceThread.GetChannelType());
    // The timestamp is the pulse's start, not its end at start + 5.
    EXPECT_EQ(entry.Timestamp, start);
    EXPECT_EQ(entry.Comment, L"pulse 0");
    EXPECT_EQ(QString::fromStdWString(entry.RangeImageFile), first);
    EXPECT_TRUE(entry.DdcImageFile.empty());
    EXPECT_TRUE(entry.DemodImageFile.empty());
    EXPECT_TRUE(entry.SoundRecordingFile.empty());
    EXPECT_EQ(entry.SignalRecordingNo, -1);
    EXPECT_EQ(entries[before.size() + 1].FreqPeak, 868300000.0);
    EXPECT_EQ(QString::fromStdWString(entries[before.size() + 1].RangeImageFile), second);

    tree->setCurrentItem(nullptr);
    {
        CScriptedPrompt prompt;  // nothing may be asked
        log->OnAddToArchive();
    }
    EXPECT_EQ(saved.size(), 2u);
}

// The search's tune is filed as the operator saw it: with the converter band's offset in force when the
// log first saw the pulse, kept with it whatever band is ticked when it is filed.
TEST_F(PulseLogTest, APulseIsFiledWithTheConverterOffsetItWasFirstSeenUnder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    archive->SetFolder(folder.path().toStdWString());
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    const struct
    {
        const char* what;
        double seenUnderMHz;
        double filedUnderMHz;
    } cases[] = {
        {"seen under the band, filed after it was left", 1500.0, 0.0},
        {"seen without a band, filed under one", 0.0, 1500.0},
        {"seen and filed under the band", 7000.0, 7000.0},
    };
    // Each case sets the offset before the log first reads the pulse, then changes it before the
    // list is filled again and the pulse is filed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        g_FreqOffset = c.seenUnderMHz;
        std::unique_ptr<CPulseLogWindow> log = MakeLog({{433.92, start, start, {100, 0.015}}});
        g_FreqOffset = c.filedUnderMHz;
        log->FillList();
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // The row shows the search's tune.
        EXPECT_EQ(tree->topLevelItem(0)->data(1, Qt::UserRole).toDouble(), 433.92);
        tree->setCurrentItem(tree->topLevelItem(0));
        QObject::connect(log.get(), &CPulseLogWindow::savePulse,
                         [](const QString& path)
                         {
                             QFile image(path);
                             ASSERT_TRUE(image.open(QIODevice::WriteOnly));
                             image.write("image");
                         });
        std::vector<ARCHIVE_SIGNAL_ENTRY> before;
        archive->GetSignalsOfGroup(before, -1);
        {
            CScriptedPrompt prompt;
            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            log->OnAddToArchive();
        }
        std::vector<ARCHIVE_SIGNAL_ENTRY> after;
        archive->GetSignalsOfGroup(after, -1);
        ASSERT_EQ(after.size(), before.size() + 1);
        // The first case files 433.92 + 1500 = 1933.92 MHz, that is 1933920000 Hz, although no
        // offset is in force by then. The second case files 433920000 Hz although 1500 is in
        // force.
        const double shownHz = (433.92 + c.seenUnderMHz) * 1e6;
        EXPECT_DOUBLE_EQ(after.back().FreqBegin, shownHz);
        EXPECT_DOUBLE_EQ(after.back().FreqEnd, shownHz);
        EXPECT_DOUBLE_EQ(after.back().FreqPeak, shownHz);
    }
    // Reset because g_FreqOffset is a global the following tests would otherwise inherit.
    g_FreqOffset = 0.0;
}

TEST_F(PulseLogTest, APulseIsFiledOnlyWithAnImageAndLeavesNoImageWhenRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    // A regular file where the archive folder should be: nothing can be written below it, not even
    // by root.
    const QString notAFolder = folder.filePath(QStringLiteral("afile"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    std::unique_ptr<CPulseLogWindow> log = MakeLog({{433.92, start, start, {100, 0.015}}});
    QTreeWidget* tree = log->Form().m_pPulseLogTree;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0));
    // The main window's receiver: the range view writes its oscillogram pane to the path.
    CRangeView view;
    // Pane mode 3 is the one the pulse window selects; SaveOscData writes this pane, filled with
    // 64 samples at 10 mV.
    view.SetPaneMode(3);
    view.SetOscData(std::vector<double>(64, 0.01));
    // Connected as in the main window, so the image is written by the view and not by the test.
    QObject::connect(log.get(), &CPulseLogWindow::savePulse, &view, &CRangeView::SaveOscData);
    QSignalSpy filed(log.get(), &CPulseLogWindow::saveArchive);
    // Lists the range images in the temporary folder, to prove that a refused filing leaves none
    // behind.
    const auto images = [&folder]
    { return QDir(folder.path()).entryList({QStringLiteral("*_rod*.img")}, QDir::Files); };

    struct Case
    {
        const char* name;
        QString archiveFolder;
        bool knownGroup;  // the archive refuses an entry without a group
        const char* warning;
        bool filed;
    } cases[] = {
        {"unwritable image", notAFolder, true, "Unexpected error occurred! Could not write the file!", false},
        {"refused entry", folder.path(), false, "no group index", false},
        {"filed", folder.path(), true, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        archive->SetFolder(c.archiveFolder.toStdWString());
        std::vector<ARCHIVE_SIGNAL_ENTRY> before;
        archive->GetSignalsOfGroup(before, -1);
        const int savesBefore = filed.count();
        {
            CScriptedPrompt prompt;
            prompt.RunDialog(
                [&c](QDialog& dialog)
                {
                    auto& entry = static_cast<CNewSignalEntryDialog&>(dialog);
                    // A group whose data is -1 is added and selected, so the archive refuses the
                    // entry after the image step.
                    if (!c.knownGroup)
                    {
                        QComboBox* groups = entry.Form().m_pGroupCombo;
                        groups->addItem(QStringLiteral("none"), -1);
                        groups->setCurrentIndex(groups->count() - 1);
                    }
                    entry.accept();
                    return dialog.result();
                });
            // The expected warning is scripted; a Pending count of 0 afterwards shows it was
            // actually shown.
            if (c.warning)
                prompt.Answer(QMessageBox::Ok, QLatin1String(c.warning));
            log->OnAddToArchive();
            EXPECT_EQ(prompt.Pending(), 0u);
        }
        std::vector<ARCHIVE_SIGNAL_ENTRY> after;
        archive->GetSignalsOfGroup(after, -1);
        ASSERT_EQ(after.size(), before.size() + (c.filed ? 1 : 0));
        EXPECT_EQ(filed.count(), savesBefore + (c.filed ? 1 : 0));
        // A refused case must leave neither an entry nor an image file in the folder.
        if (!c.filed)
        {
            EXPECT_TRUE(images().isEmpty()) << images().join(QLatin1Char(' ')).toStdString();
            continue;
        }
        // The image the entry names is the view's pane file.
        const QString image = QString::fromStdWString(after.back().RangeImageFile);
        // Exactly one image is present, and it is the one the entry names.
        EXPECT_EQ(images().join(QLatin1Char(' ')).toStdString(), QFileInfo(image).fileName().toStdString());
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDataStream stream(&file);
        QString tag;
        // The view's pane file begins with a QDataStream string, which must read "rod".
        stream >> tag;
        EXPECT_EQ(tag, QStringLiteral("rod"));
    }
}

// In the program: the operator views pulse A, then files pulse B; the image filed with B is B's own
// envelope, as the range oscillogram shows it when B is viewed.
TEST_F(PulseLogTest, TheImageFiledWithAPulseIsThatPulsesEnvelope)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    m_maker.Make({{433.92, 1000, 1000, {100, 0.015}}, {868.3, 2000, 2000, {300, 0.04}}});
    IPulseDetect* const libraryDetector = g_DeviceThread.m_pPulseDetect;
    // The main window's log reads g_DeviceThread.m_pPulseDetect, so the maker's detector is put in
    // its place; the library's detector is put back at the end.
    g_DeviceThread.m_pPulseDetect = &m_maker.Detector();
    {
        Veltrano window(0, QString());
        // The folder in the settings too: the device loop hands the stored folder to the library.
        g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), folder.path());
        archive->SetFolder(folder.path().toStdWString());
        CPulseLogWindow* log = window.findChild<CPulseWindow*>()->LogWindow();
        log->FillList();
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* pulseA = tree->topLevelItem(0);
        QTreeWidgetItem* pulseB = tree->topLevelItem(1);

        // Files the current row and returns the image path named by the newest archive entry, or
        // an empty string if no entry exists.
        const auto fileCurrentRow = [&]
        {
            CScriptedPrompt prompt;
            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            log->OnAddToArchive();
            std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
            archive->GetSignalsOfGroup(entries, -1);
            return entries.empty() ? QString() : QString::fromStdWString(entries.back().RangeImageFile);
        };
        const auto bytes = [](const QString& path)
        {
            QFile file(path);
            // An unreadable file gives an empty array, which the checks that follow reject.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // What the oscillogram writes while it shows a row's pulse.
        const auto viewedImage = [&](QTreeWidgetItem* row, const QString& name)
        {
            // Viewing the row first makes the oscillogram hold that pulse's envelope, and the main
            // window then writes it to the given path.
            log->OnItemClicked(row, 0);
            const QString path = folder.filePath(name);
            window.OnPulseSavePulse(path);
            return bytes(path);
        };

        // Without a click the oscillogram holds live samples; after a click on A, A's pulse.
        for (QTreeWidgetItem* clicked : {static_cast<QTreeWidgetItem*>(nullptr), pulseA})
        {
            // With nothing viewed the oscillogram holds live samples; after a click on A it holds
            // A. In either case the image filed for B must match B's own view.
            SCOPED_TRACE(clicked ? "A viewed" : "nothing viewed");
            if (clicked)
                log->OnItemClicked(clicked, 0);
            // The current row is B whatever was clicked, so only B's envelope may end up in the
            // image.
            tree->setCurrentItem(pulseB);
            const QString filed = fileCurrentRow();
            ASSERT_FALSE(filed.isEmpty());
            const QByteArray image = bytes(filed);
            ASSERT_FALSE(image.isEmpty());
            EXPECT_EQ(image, viewedImage(pulseB, QStringLiteral("b.img"))) << "B's envelope";
            EXPECT_NE(image, viewedImage(pulseA, QStringLiteral("a.img"))) << "not A's";
        }
    }
    // Restored outside the scope, so the Veltrano window is destroyed while it still points at the
    // maker's detector.
    g_DeviceThread.m_pPulseDetect = libraryDetector;
}

// Without an archive folder the image would go to the file system's root: refused as the views refuse
// it, before the entry dialog, and nothing is written or filed.
TEST_F(PulseLogTest, AnEmptyArchiveFolderIsRefusedBeforeAnythingIsAsked)
{
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    // An empty folder, with which an image path would start at the file system's root.
    archive->SetFolder(std::wstring());
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    std::unique_ptr<CPulseLogWindow> log = MakeLog({{433.92, start, start, {100, 0.015}}});
    QTreeWidget* tree = log->Form().m_pPulseLogTree;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0));
    QSignalSpy images(log.get(), &CPulseLogWindow::savePulse);
    QSignalSpy filed(log.get(), &CPulseLogWindow::saveArchive);
    std::vector<ARCHIVE_SIGNAL_ENTRY> before;
    archive->GetSignalsOfGroup(before, -1);
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok,
                      QStringLiteral("Could not save the archive image! No archive folder is set."));
        log->OnAddToArchive();
        EXPECT_EQ(prompt.Pending(), 0u);
        // The single prompt is the warning, so the entry dialog was never opened.
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked().front().icon, QMessageBox::Warning);
    }
    EXPECT_EQ(images.count(), 0);
    EXPECT_EQ(filed.count(), 0);
    std::vector<ARCHIVE_SIGNAL_ENTRY> after;
    archive->GetSignalsOfGroup(after, -1);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(PulseLogTest, TheWebPageHoldsTheRowsShownInTheirOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int64_t start = LocalTime(2024, 5, 3, 12, 34, 56);
    // The 2400 MHz pulse at 25 mV falls outside the 10 to 20 mV filter; the others span 25 h and
    // 60 s.
    std::unique_ptr<CPulseLogWindow> log = MakeLog({
        {433.92, start, start + 90000, {100, 0.015}},
        {868.3, start + 1, start + 61, {200, 0.012}},
        {2400.0, start + 2, start + 2, {100, 0.025}},
    });
    // The filter drops the 25 mV pulse; the list is shown by frequency, highest first.
    log->m_Filter.enabled = log->m_Filter.byAmpl = true;
    log->m_Filter.minAmpl = 10.0;
    log->m_Filter.maxAmpl = 20.0;
    // Filled again so the filter set directly on m_Filter takes effect.
    log->FillList();
    // Sorted descending by frequency, so the page lists 868.30 MHz first; the page follows the
    // tree's order.
    log->Form().m_pPulseLogTree->sortByColumn(1, Qt::DescendingOrder);
    // The bursts and the fall of the envelope after them, at the core's sample rate.
    ASSERT_EQ(Column(*log, 2), (QStringList{QStringLiteral("5.93 us"), QStringLiteral("4.36 us")}));

    const QString path = folder.path() + QStringLiteral("/log.html");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path, QStringLiteral("Save Log As Web page"));
        log->OnSaveButton();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("Web pages (*.htm *.html)"));
        // The initial folder is empty because no save folder has been stored yet.
        EXPECT_TRUE(prompt.Asked()[0].initial.isEmpty());
    }
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page uses CRLF line ends and shows levels in mV with one decimal (0.012 V reads 12.0
    // mV). It holds only the rows the filter kept, in their displayed order.
    const QByteArray expected =
        "<html>\r\n<head>\r\n<title>Discovered signals</title>\r\n</head>\r\n<h1>Discovered signals</h1>\r\n"
        "<table border=1 cellspacing=0><TR><TD align=middle>Date/time</TD><TD align=middle>Freq. (+/- 32 "
        "MHz)</TD><TD align=middle>Pulse Duration</TD><TD align=middle>Signal Duration</TD><TD "
        "align=middle>Peak Level</TD></TR>\r\n"
        "<TR><TD align=middle>03.05.2024 12:34:57</TD><TD align=middle>868.30 MHz</TD><TD align=middle>5.93 "
        "us</TD>"
        "<TD align=middle>00:01:00</TD><TD align=middle>12.0 mV</TD></TR>\r\n"
        "<TR><TD align=middle>03.05.2024 12:34:56</TD><TD align=middle>433.92 MHz</TD><TD align=middle>4.36 "
        "us</TD>"
        "<TD align=middle>25:00:00</TD><TD align=middle>15.0 mV</TD></TR>\r\n"
        "</table></html>";
    EXPECT_EQ(page.readAll(), expected);
    // After a successful save the folder of the chosen file is stored for the next save.
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("PulseLogSave"), QString()),
              folder.path());

    // A page that cannot be written says so and leaves the stored folder alone.
    {
        CScriptedPrompt prompt;
        // A path in a folder that does not exist cannot be written, so the error message is
        // scripted; the dialog opens at the stored folder.
        prompt.AnswerSaveFile(folder.path() + QStringLiteral("/missing/log.html"))
            .Answer(QMessageBox::Ok, QStringLiteral("Error saving pulse detection results!"));
        log->OnSaveButton();
        EXPECT_EQ(prompt.Asked()[0].initial, folder.path());
    }
    EXPECT_EQ(g_Parameters.GetString(QStringLiteral("FilePaths"), QStringLiteral("PulseLogSave"), QString()),
              folder.path());
    // Cancelled: nothing written.
    {
        CScriptedPrompt prompt;
        // An empty answer stands for the operator cancelling the save dialog.
        prompt.AnswerSaveFile(QString());
        log->OnSaveButton();
    }
}

// Filing a pulse while the search runs shows and files the row's envelope and leaves the search, the
// trigger and the clock divider as they were, the pulse window shown or hidden.
TEST_F(PulseLogTest, FilingAPulseDuringASearchLeavesTheSearchRunning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    archive->SetFolder(folder.path().toStdWString());
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    // Run once with the pulse window hidden and once shown, since filing must not depend on its
    // visibility.
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "pulse window shown" : "pulse window hidden");
        CPulseWindow window;
        if (shown)
            window.show();
        window.OnStartButton();
        ASSERT_TRUE(detector->IsRunning());
        // A level of 1 mV settles below the window's 5 mV threshold, so the burst is recorded at
        // the search's current frequency.
        FeedOnePulse(*detector, Burst{100, 0.001});
        CPulseLogWindow* log = window.LogWindow();
        // Refreshed by hand so the tree holds the pulse just found.
        log->OnRefreshButton();
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        tree->setCurrentItem(tree->topLevelItem(0));

        std::vector<std::string> order;
        QObject::connect(&window, &CPulseWindow::stopped, [&order] { order.push_back("stopped"); });
        QObject::connect(&window, &CPulseWindow::clkDivCntChanged,
                         [&order](int divider)
                         { order.push_back("clkDivCntChanged " + std::to_string(divider)); });
        QObject::connect(&window, &CPulseWindow::enableTrigger,
                         [&order](bool on) { order.push_back("enableTrigger " + std::to_string(on)); });
        QObject::connect(&window, &CPulseWindow::viewPulse,
                         [&order](const std::vector<double>& envelope)
                         { order.push_back("viewPulse " + std::to_string(envelope.size())); });
        QObject::connect(&window, &CPulseWindow::savePulse,
                         [&order](const QString& path)
                         {
                             order.push_back("savePulse");
                             QFile image(path);
                             ASSERT_TRUE(image.open(QIODevice::WriteOnly));
                             image.write("image");
                         });
        std::vector<ARCHIVE_SIGNAL_ENTRY> before;
        archive->GetSignalsOfGroup(before, -1);
        {
            CScriptedPrompt prompt;
            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            log->OnAddToArchive();
        }
        // Only the view and the save: no stopped, clkDivCntChanged or enableTrigger signal, so the
        // search, the clock divider and the trigger are untouched.
        EXPECT_EQ(order,
                  (std::vector<std::string>{"viewPulse " + std::to_string(kBlockPoints), "savePulse"}));
        std::vector<ARCHIVE_SIGNAL_ENTRY> after;
        archive->GetSignalsOfGroup(after, -1);
        EXPECT_EQ(after.size(), before.size() + 1) << "the pulse is filed";
        EXPECT_TRUE(detector->IsRunning()) << "the search goes on";
        // The buttons still show a running search: Start off, Stop on.
        EXPECT_FALSE(window.Form().m_pStartButton->isEnabled());
        EXPECT_TRUE(window.Form().m_pStopButton->isEnabled());

        // A left click on the row still stops the search before the pulse is shown.
        order.clear();
        // A click, unlike filing, ends the search, and stopped must come before anything else.
        log->OnItemClicked(tree->topLevelItem(0), 0);
        EXPECT_FALSE(detector->IsRunning());
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), "stopped");
    }
}

// The range view's oscillogram holds a filed pulse's envelope only for its image: a search that goes on
// after the filing shows its live samples again, as it did before; with the search stopped by a click
// the oscillogram keeps showing a logged pulse.
TEST_F(PulseLogTest, AfterFilingDuringASearchTheOscillogramShowsTheLiveSamplesAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    // For each case, the oscillogram's data operation and the view's info text expected after
    // filing.
    const struct
    {
        const char* name;
        bool clickFirst;
        int heldAfterFiling;
        const char* infoAfterFiling;
    } cases[] = {
        {"search running", false, 0, ""},
        {"search stopped by a click", true, 1, "Saved data"},
    };
    // One main window for both cases; each case starts a search, and the loop's end stops any
    // search still running.
    Veltrano window(0, QString());
    g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"), folder.path());
    archive->SetFolder(folder.path().toStdWString());
    auto* view = window.findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    ASSERT_NE(view, nullptr);
    IGraphic* osc = view->GetGraphic(QStringLiteral("Osc"));
    ASSERT_NE(osc, nullptr);
    auto* pulseWindow = window.findChild<CPulseWindow*>();
    ASSERT_NE(pulseWindow, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        pulseWindow->OnStartButton();
        ASSERT_TRUE(detector->IsRunning());
        // Before filing, the oscillogram must be in the mode it uses while a search runs.
        ASSERT_EQ(osc->GetDataOperation(), 0) << "the search shows live samples";
        FeedOnePulse(*detector, Burst{100, 0.001});
        CPulseLogWindow* log = pulseWindow->LogWindow();
        log->OnRefreshButton();
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        tree->setCurrentItem(tree->topLevelItem(0));
        // A click stops the search and makes the oscillogram show the logged pulse, which filing
        // must then leave in place.
        if (c.clickFirst)
            log->OnItemClicked(tree->topLevelItem(0), 0);

        CScriptedPrompt prompt;
        prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
        log->OnAddToArchive();
        EXPECT_EQ(prompt.Pending(), 0u);
        // Filing alone keeps the search running; only the click stops it.
        EXPECT_EQ(detector->IsRunning(), !c.clickFirst);
        EXPECT_EQ(osc->GetDataOperation(), c.heldAfterFiling);
        EXPECT_EQ(view->GetInfoText(), QString::fromUtf8(c.infoAfterFiling));
        // Stopped so the next case can start the search afresh.
        if (detector->IsRunning())
            pulseWindow->OnStopButton();
    }
}

TEST_F(PulseLogTest, AClickInTheLogStopsTheSearchBeforeThePulseIsShown)
{
    CPulseWindow window;
    window.OnStartButton();
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    ASSERT_TRUE(detector->IsRunning());
    // The search is at its first frequency; the receiver brings a burst there that settles below the
    // window's 5 mV threshold.
    FeedOnePulse(*detector, Burst{100, 0.001});
    // The window's search ran from its first frequency; one burst gives exactly one record.
    ASSERT_EQ(detector->GetPulseCount(), 1);

    CPulseLogWindow* log = window.LogWindow();
    ASSERT_NE(log, nullptr);
    log->OnRefreshButton();
    ASSERT_EQ(log->Form().m_pPulseLogTree->topLevelItemCount(), 1);
    // The label does not change its wording for a single row.
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("1 events"));

    std::vector<std::string> order;
    QObject::connect(&window, &CPulseWindow::stopped, [&order] { order.push_back("stopped"); });
    QObject::connect(&window, &CPulseWindow::clkDivCntChanged,
                     [&order](int divider)
                     { order.push_back("clkDivCntChanged " + std::to_string(divider)); });
    QObject::connect(&window, &CPulseWindow::viewPulse,
                     [&order, detector](const std::vector<double>& envelope)
                     {
                         // Checked inside the handler, so the search is already stopped by the
                         // time the envelope reaches the view.
                         EXPECT_FALSE(detector->IsRunning());
                         order.push_back("viewPulse " + std::to_string(envelope.size()));
                     });
    log->OnItemClicked(log->Form().m_pPulseLogTree->topLevelItem(0), 0);
    // Stopping emits stopped, then the clock divider change to 0, and only then the 600-sample
    // envelope.
    EXPECT_EQ(order, (std::vector<std::string>{"stopped", "clkDivCntChanged 0",
                                               "viewPulse " + std::to_string(kBlockPoints)}));
    // Start is enabled again after the click, since the search has ended.
    EXPECT_TRUE(window.Form().m_pStartButton->isEnabled());
}
