// Archive entries under a converter band, in demo mode through the main window with the settings of a
// first start, "6-6.5 GHz" ticked in the options window as the operator ticks it: the range, band and
// pulse log entries hold the frequencies the operator saw, as the monitoring log's do, and "Go To This
// Frequency..." tunes the band receiver back to them, or refuses one the input cannot take, without
// making the converted tune the input's own.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archiveentryfactory.h"
#include "archivewindow.h"
#include "ddcview.h"
#include "demodview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "igraphic.h"
#include "imonitoring.h"
#include "ipulsedetect.h"
#include "isignalsarchive.h"
#include "monitoring2window.h"
#include "monitoringlogwindow.h"
#include "optionswindow.h"
#include "parameters.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_archivewindow.h"
#include "ui_monitoring2window.h"
#include "ui_monitoringlogwindow.h"
#include "ui_pulselogwindow.h"
#include "ui_pulsewindow.h"
#include "veltrano.h"

namespace
{
// "6-6.5 GHz": the converter's window, shown 1500 MHz above the device's.
constexpr const char* kBandCheck = "m_pLMX_Check_4";
constexpr double kBandOffsetMHz = 1500.0;
// Where the band shows the demo's tone, MHz.
constexpr double kToneShownMHz = 6226.4;
// A line the monitoring log lists under the band, MHz.
constexpr double kLogLineShownMHz = 6469.5;
// The radio input's tune before the band is ticked, MHz.
constexpr double kRadioTuneMHz = 1100.0;
// The receiver and the settings keep a frequency to the hertz.
constexpr double kHertz = 1e-6;
constexpr double kHzPerMHz = 1e6;
// The archive's source of a monitoring log entry.
constexpr int kMonitoringSource = 2;
constexpr const char* kOutside = "6226.40 MHz lies outside the receiver's range.";

double ReceiverMHz()
{
    return g_DeviceThread.m_pControlBits->GetTuneFreq() / kHzPerMHz;
}

double StoredDdcFreq(int type = -1)
{
    return g_Parameters.GetDouble(QStringLiteral("Device"),
                                  g_DeviceThread.GetChannelPrefix(type) + QStringLiteral("DdcFreq"), -1.0);
}

QAction* FindAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A block of samples with a burst of carrier that settles below the pulse window's threshold.
std::vector<double> BurstBlock()
{
    std::vector<double> block(600, 0.0);
    for (int i = 50; i < 150; ++i)
        block[i] = (i % 2 == 0) ? 0.5 : -0.5;
    for (size_t i = 150; i < block.size(); ++i)
        block[i] = 0.001;
    return block;
}

class ArchiveUnderBandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"),
                               QString::fromStdString(folder.Path()));
        g_DeviceThread.SetDemoMode(false);  // as the program starts, whatever ran before
        window = StartDemoWindow();
        ASSERT_TRUE(g_DeviceThread.IsDemoMode());
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        options = window->findChild<COptionsWindow*>();
        band = window->findChild<CDdcView*>(QStringLiteral("m_pDdcGraphView"));
        demod = window->findChild<CDemodView*>(QStringLiteral("m_pDemodGraphView"));
        archiveWindow = window->findChild<CArchiveWindow*>();
        archive = g_DeviceThread.m_pArchive;
        ASSERT_TRUE(options && band && demod && archiveWindow && archive);
        // The start may have handed the loop the default folder: the test's own again.
        g_Parameters.SetString(QStringLiteral("Preferences"), QStringLiteral("ArchiveFolder"),
                               QString::fromStdString(folder.Path()));
        archive->SetFolder(QString::fromStdString(folder.Path()).toStdWString());
        std::vector<ARCHIVE_SIGNAL_ENTRY> earlier;
        archive->GetSignalsOfGroup(earlier, -1);
        for (const ARCHIVE_SIGNAL_ENTRY& entry : earlier)
            archive->DeleteSignal(entry.Index);
        CArchiveEntryFactory::SetQuestion(
            [](int, ARCHIVE_ENTRY_REQUEST* request)
            {
                request->nGroup = 1;
                return true;
            });
    }

    void TearDown() override
    {
        CArchiveEntryFactory::SetQuestion({});
        if (options != nullptr)
            if (QCheckBox* box = Band(); box && box->isChecked())
                box->click();
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    QCheckBox* Band() const { return options->findChild<QCheckBox*>(QLatin1String(kBandCheck)); }

    // The operator's click on "6-6.5 GHz", ticking or unticking it.
    void ClickBand()
    {
        QCheckBox* box = Band();
        ASSERT_NE(box, nullptr);
        box->click();
        window->OnCountersTimer();
    }

    // The radio tune the operator had, then the band ticked and the demo's tone tuned by a click.
    void TuneToneUnderBand()
    {
        window->OnChangeDdcFreq(kRadioTuneMHz);
        ASSERT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz);
        ClickBand();
        ASSERT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
        ASSERT_TRUE(WaitForSweeps(2));
        window->OnCountersTimer();
        CScriptedPrompt prompt;  // nothing is asked
        range->TuneToShownFreq(kToneShownMHz);
        ASSERT_NEAR(ShownTuneMHz(), kToneShownMHz, BandResolutionMHz());
    }

    // The frequency the band pane's tune label shows, MHz.
    static double ShownTuneMHz() { return g_DeviceThread.DeviceToShownFreq(ReceiverMHz()); }

    static double BandResolutionMHz()
    {
        return g_DeviceThread.GetSampleRate(-1) / g_DeviceThread.GetDdcFftSize() / kHzPerMHz;
    }

    std::vector<ARCHIVE_SIGNAL_ENTRY> Entries() const
    {
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        archive->GetSignalsOfGroup(entries, -1);
        return entries;
    }

    // "Add to Archive..." from the context menu of the view's pane, opened over its plot; the entry filed.
    ARCHIVE_SIGNAL_ENTRY FileFromPane(CViewBase* view, IGraphic* pane)
    {
        const QPoint point = pane->GetPlotRect().center();
        QTest::mousePress(view, Qt::RightButton, {}, point);
        QTest::mouseRelease(view, Qt::RightButton, {}, point);
        std::unique_ptr<QMenu> menu(view == range  ? range->CreateContextMenu()
                                    : view == band ? band->CreateContextMenu(point)
                                                   : demod->CreateContextMenu());
        EXPECT_NE(menu, nullptr);
        QAction* add = menu ? FindAction(menu.get(), QStringLiteral("Add to Archive...")) : nullptr;
        EXPECT_NE(add, nullptr);
        const size_t before = Entries().size();
        if (add != nullptr)
        {
            CScriptedPrompt prompt;  // nothing is asked
            add->trigger();
        }
        const std::vector<ARCHIVE_SIGNAL_ENTRY> after = Entries();
        EXPECT_EQ(after.size(), before + 1);
        return after.empty() ? ARCHIVE_SIGNAL_ENTRY() : after.back();
    }

    // The archive window shown on "All Signals", listing every entry; the row of the entry `id`.
    QTreeWidgetItem* ListedRow(int id)
    {
        if (!archiveWindow->isVisible())
            window->OnArchiveButton();
        EXPECT_TRUE(archiveWindow->isVisible());
        QTreeWidget* groups = archiveWindow->Form().m_pGroupsTree;
        groups->setCurrentItem(groups->topLevelItem(0));
        archiveWindow->OnGroupsTreeClicked(groups->topLevelItem(0), 0);
        QTreeWidget* list = archiveWindow->Form().m_pContentTree;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return list->topLevelItem(i);
        ADD_FAILURE() << "entry " << id << " not listed";
        return nullptr;
    }

    // The frequency the archive's list shows for the entry, MHz.
    double ListedMHz(int id)
    {
        QTreeWidgetItem* row = ListedRow(id);
        if (row == nullptr)
            return -1.0;
        const QString text = row->text(2);
        EXPECT_TRUE(text.endsWith(QStringLiteral(" MHz"))) << text.toStdString();
        return text.section(QLatin1Char(' '), 0, 0).toDouble();
    }

    // "Go To This Frequency..." on the entry's row; a refusal, when expected, answered. The boxes asked.
    std::vector<QString> GoTo(int id, bool refused = false)
    {
        QTreeWidgetItem* row = ListedRow(id);
        if (row == nullptr)
            return {};
        archiveWindow->Form().m_pContentTree->setCurrentItem(row);
        CScriptedPrompt prompt;
        if (refused)
            prompt.Answer(QMessageBox::Ok, QString::fromLatin1(kOutside));
        archiveWindow->OnGotoFreqButton();
        std::vector<QString> asked;
        for (const auto& box : prompt.Asked())
            asked.push_back(box.text);
        return asked;
    }

    // An entry as the monitoring log files a line under the band: its frequencies as the log lists them.
    int FileLogLine(double shownMHz, int channel)
    {
        ARCHIVE_SIGNAL_ENTRY entry;
        entry.GroupIndex = 1;
        entry.FreqBegin = (shownMHz - 0.1) * kHzPerMHz;
        entry.FreqEnd = (shownMHz + 0.1) * kHzPerMHz;
        entry.FreqPeak = shownMHz * kHzPerMHz;
        entry.Channel = channel;
        entry.Source = kMonitoringSource;
        return archive->AddSignal(entry);
    }

    CTempDir folder;
    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CDdcView* band = nullptr;
    CDemodView* demod = nullptr;
    COptionsWindow* options = nullptr;
    CArchiveWindow* archiveWindow = nullptr;
    ISignalsArchive* archive = nullptr;
};

// The band pane on the tone under the band: "Add to Archive..." of the range, band and demodulator
// panes each file the tone where the band pane's tune label shows it, whatever window the range pane
// shows, and the archive's list shows it so.
TEST_F(ArchiveUnderBandTest, PaneEntriesHoldTheFrequenciesTheBandPaneShows)
{
    TuneToneUnderBand();
    if (HasFatalFailure())
        return;
    const double shownHz = ShownTuneMHz() * kHzPerMHz;
    const double halfRateHz = g_DeviceThread.m_pControlBits->GetSampleRate(-1) * 0.5;
    window->OnDdcSpectrumButton();
    window->OnDemodSpectrumButton();
    const std::pair<const char*, std::pair<CViewBase*, IGraphic*>> panes[] = {
        {"range pane", {range, range->GetGraphic(QStringLiteral("Spec"))}},
        {"band pane", {band, band->GetGraphic(QStringLiteral("Spec"))}},
        {"demodulator pane", {demod, demod->GetGraphic(QStringLiteral("Spec"))}},
    };
    for (const auto& [what, pane] : panes)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(pane.second, nullptr);
        const ARCHIVE_SIGNAL_ENTRY entry = FileFromPane(pane.first, pane.second);
        EXPECT_NEAR(entry.FreqPeak, shownHz, 1.0);
        EXPECT_NEAR(entry.FreqBegin, shownHz - halfRateHz, 1.0);
        EXPECT_NEAR(entry.FreqEnd, shownHz + halfRateHz, 1.0);
        EXPECT_NEAR(entry.FreqPeak / kHzPerMHz, kToneShownMHz, BandResolutionMHz());
        EXPECT_NEAR(ListedMHz(entry.Index), kToneShownMHz, 0.1);
    }
}

// Go To under the band tunes the band receiver to what the entry shows, the pane's entry and the
// monitoring log's alike; the band left, the radio input gets the tune it had before the band, and an
// entry it cannot take is refused with the click's message, nothing moved.
TEST_F(ArchiveUnderBandTest, GoToTunesTheBandReceiverToTheShownFrequencyAndKeepsTheRadioTune)
{
    TuneToneUnderBand();
    if (HasFatalFailure())
        return;
    const double toneShownMHz = ShownTuneMHz();
    const int toneId = FileFromPane(band, band->GetGraphic(QStringLiteral("Spec"))).Index;
    const int lineId = FileLogLine(kLogLineShownMHz, g_DeviceThread.GetChannelType());
    // The band pane elsewhere first.
    window->OnChangeDdcFreq(4600.0);
    ASSERT_NEAR(ReceiverMHz(), 4600.0, kHertz);

    EXPECT_TRUE(GoTo(toneId).empty());
    EXPECT_NEAR(ShownTuneMHz(), toneShownMHz, kHertz);
    EXPECT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    EXPECT_TRUE(GoTo(lineId).empty());
    EXPECT_NEAR(ShownTuneMHz(), kLogLineShownMHz, kHertz);
    EXPECT_EQ(g_DeviceThread.GetChannelType(), 0);

    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    EXPECT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz) << "the band left after a Go To";
    EXPECT_NEAR(StoredDdcFreq(), kRadioTuneMHz, kHertz);

    const std::pair<double, double> shown = range->GetFrequencyWindow();
    const std::vector<QString> asked = GoTo(toneId, true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toStdString(), kOutside);
    EXPECT_NEAR(ReceiverMHz(), kRadioTuneMHz, kHertz);
    EXPECT_NEAR(StoredDdcFreq(), kRadioTuneMHz, kHertz);
    EXPECT_EQ(range->GetFrequencyWindow(), shown);
    EXPECT_EQ(g_DeviceThread.GetChannelType(), 0);
    EXPECT_TRUE(archiveWindow->isVisible());
}

// Monitoring under the band retunes the band receiver to its first line: that line filed from the
// monitoring log and the band pane's entry of the same signal list one frequency.
TEST_F(ArchiveUnderBandTest, TheMonitoringLogAndTheBandPaneFileOneSignalAtOneFrequency)
{
    g_Parameters.SetDouble(QStringLiteral("Analysis"), QStringLiteral("SquelchValue2"), 10.0);
    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    ASSERT_TRUE(WaitForSweeps(2));
    auto* monitoring = window->findChild<CMonitoring2Window*>();
    ASSERT_NE(monitoring, nullptr);
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double tuneBefore = bits->GetTuneFreq();
    window->findChild<QPushButton*>(QStringLiteral("m_pMonitoring2Button"))->click();
    ASSERT_TRUE(monitoring->isVisible());
    CMonitoringLogWindow* log = monitoring->LogWindow();
    log->Form().m_pRefreshCheck->setChecked(false);
    // The first line is announced once, by a box, whenever the log first looks.
    CScriptedPrompt announced;
    announced.RunDialog([](QDialog&) { return int(QDialog::Accepted); });
    monitoring->Form().m_pStartButton->click();
    IMonitoring* watch = g_DeviceThread.m_pMonitoring;
    ASSERT_TRUE(watch && watch->IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bits->GetTuneFreq() != tuneBefore; }, 30000))
        << "no line retuned the receiver within 30 s of demo data";
    monitoring->Form().m_pStopButton->click();
    const double sweepStepMHz = g_DeviceThread.GetScanStep();

    // The first line: the one the receiver went to.
    std::vector<MONITORING_EVENT> events;
    watch->GetEvents(events);
    ASSERT_FALSE(events.empty());
    const uint32_t firstId = std::min_element(events.begin(), events.end(),
                                              [](const auto& a, const auto& b) { return a.id < b.id; })
                                 ->id;
    log->FillList();
    EXPECT_EQ(announced.Pending(), 0u);
    QTreeWidget* tree = log->Form().m_pLogTree;
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, Qt::UserRole + 1).toUInt() == firstId)
            first = tree->topLevelItem(i);
    ASSERT_NE(first, nullptr) << "the first line is not listed";
    tree->clearSelection();
    first->setSelected(true);
    std::unique_ptr<QMenu> menu(log->CreateContextMenu());
    ASSERT_NE(menu, nullptr);
    {
        CScriptedPrompt prompt;
        prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
        log->OnAddToArchiveAction();
        EXPECT_EQ(prompt.Pending(), 0u);
    }
    menu.reset();
    const std::vector<ARCHIVE_SIGNAL_ENTRY> logged = Entries();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Source, kMonitoringSource);

    window->OnDdcSpectrumButton();
    const ARCHIVE_SIGNAL_ENTRY filed = FileFromPane(band, band->GetGraphic(QStringLiteral("Spec")));
    EXPECT_NEAR(filed.FreqPeak / kHzPerMHz, logged[0].FreqPeak / kHzPerMHz, sweepStepMHz);
    EXPECT_NEAR(ListedMHz(filed.Index), ListedMHz(logged[0].Index), std::max(sweepStepMHz, 0.1));
}

// A pulse the search found under the band, filed from the pulse log: the search's tune plus the band's
// offset, with the band still ticked and with the band unticked before filing.
TEST_F(ArchiveUnderBandTest, APulseFoundUnderTheBandIsFiledWithTheBandsOffset)
{
    for (const bool untickFirst : {false, true})
    {
        SCOPED_TRACE(untickFirst ? "the band unticked before filing" : "the band ticked");
        ClickBand();
        ASSERT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
        auto* pulse = window->findChild<CPulseWindow*>();
        ASSERT_NE(pulse, nullptr);
        window->OnPulseButton();
        ASSERT_TRUE(pulse->isVisible());
        IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
        pulse->Form().m_pStartButton->click();
        ASSERT_TRUE(detector->IsRunning());
        for (int block = 0; block < 20 && detector->GetPulseCount() == 0; ++block)
            detector->ProcessSamples(BurstBlock());
        ASSERT_GT(detector->GetPulseCount(), 0);
        // The search's poll.
        pulse->OnTimer();
        pulse->Form().m_pStopButton->click();
        std::vector<PULSE_ITEM> pulses;
        detector->GetPulses(pulses);
        ASSERT_FALSE(pulses.empty());
        if (untickFirst)
        {
            ClickBand();
            ASSERT_EQ(g_FreqOffset.load(), 0.0);
        }

        pulse->Form().m_pViewLogButton->click();
        CPulseLogWindow* log = pulse->LogWindow();
        ASSERT_TRUE(log->isVisible());
        log->FillList();
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        tree->setCurrentItem(row);
        const double searchMHz = row->data(1, Qt::UserRole).toDouble();
        EXPECT_TRUE(std::any_of(pulses.begin(), pulses.end(),
                                [searchMHz](const PULSE_ITEM& p) { return p.frequency == searchMHz; }));
        const size_t before = Entries().size();
        {
            CScriptedPrompt prompt;
            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            log->OnAddToArchive();
        }
        const std::vector<ARCHIVE_SIGNAL_ENTRY> after = Entries();
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_NEAR(after.back().FreqPeak / kHzPerMHz, searchMHz + kBandOffsetMHz, kHertz);
        EXPECT_NEAR(ListedMHz(after.back().Index), searchMHz + kBandOffsetMHz, 0.1);
        log->hide();
        window->OnPulseButton();
        ASSERT_FALSE(pulse->isVisible());
        if (!untickFirst)
            ClickBand();
        ASSERT_EQ(g_FreqOffset.load(), 0.0);
    }
}

// A pulse found after the search's last poll keeps the band in force when it was found, whatever band
// is ticked or left before the next poll or before the log is looked at.
TEST_F(ArchiveUnderBandTest, APulseFoundAfterTheLastPollKeepsTheBandItWasFoundUnder)
{
    struct Case
    {
        const char* what;
        bool foundUnderBand;
        bool clickWhileSearching;  // else after the search is stopped
    };
    const Case cases[] = {
        {"found under the band, stopped, the band unticked", true, false},
        {"found under the band, the band unticked while searching", true, true},
        {"found without a band, the band ticked while searching", false, true},
    };
    auto* pulse = window->findChild<CPulseWindow*>();
    ASSERT_NE(pulse, nullptr);
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.foundUnderBand)
            ClickBand();
        ASSERT_EQ(g_FreqOffset.load(), c.foundUnderBand ? kBandOffsetMHz : 0.0);
        window->OnPulseButton();
        ASSERT_TRUE(pulse->isVisible());
        pulse->Form().m_pStartButton->click();
        ASSERT_TRUE(detector->IsRunning());
        // The search's poll before any pulse.
        pulse->OnTimer();
        for (int block = 0; block < 20 && detector->GetPulseCount() == 0; ++block)
            detector->ProcessSamples(BurstBlock());
        ASSERT_GT(detector->GetPulseCount(), 0);
        if (c.clickWhileSearching)
        {
            ClickBand();
            pulse->OnTimer();
        }
        pulse->Form().m_pStopButton->click();
        if (!c.clickWhileSearching)
            ClickBand();

        pulse->Form().m_pViewLogButton->click();
        CPulseLogWindow* log = pulse->LogWindow();
        ASSERT_TRUE(log->isVisible());
        QTreeWidget* tree = log->Form().m_pPulseLogTree;
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        tree->setCurrentItem(row);
        const double searchMHz = row->data(1, Qt::UserRole).toDouble();
        const size_t before = Entries().size();
        {
            CScriptedPrompt prompt;
            prompt.AcceptDialog(QStringLiteral("Add Signal to Archive"));
            log->OnAddToArchive();
        }
        const std::vector<ARCHIVE_SIGNAL_ENTRY> after = Entries();
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_NEAR(after.back().FreqPeak / kHzPerMHz, searchMHz + (c.foundUnderBand ? kBandOffsetMHz : 0.0),
                    kHertz);
        log->hide();
        window->OnPulseButton();
        ASSERT_FALSE(pulse->isVisible());
        if (!c.foundUnderBand)
            ClickBand();
        ASSERT_EQ(g_FreqOffset.load(), 0.0);
    }
}

// A second radio input beside the first, as the correction tables of such a device give it.
void AddSecondRadioInput()
{
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double rateHz = bits->GetChannel(0)->GetSampleRate();
    for (int type = bits->GetChannelCount(); type <= 3; ++type)
    {
        IChannel* channel = bits->AddChannel(type, L"C", L"Channel", rateHz);
        channel->SetStartFreq(40.0);
        channel->SetStopFreq(6030.0);
        channel->SetViewStopFreq(6030.0);
    }
}

// With the band ticked on the radio input, Go To of an entry filed from the other radio input sets that
// input up and tunes its band receiver; the band unticked, the input gets its own stored tune, not the
// converted one.
TEST_F(ArchiveUnderBandTest, GoToAnotherInputUnderTheBandKeepsThatInputsOwnTune)
{
    constexpr int kOther = 3;
    constexpr double kOtherTuneMHz = 2000.0;
    AddSecondRadioInput();
    g_Parameters.SetDouble(QStringLiteral("Device"),
                           g_DeviceThread.GetChannelPrefix(kOther) + QStringLiteral("DdcFreq"),
                           kOtherTuneMHz);
    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    const int id = FileLogLine(kLogLineShownMHz, kOther);

    EXPECT_TRUE(GoTo(id).empty());
    ASSERT_EQ(g_DeviceThread.GetChannelType(), kOther);
    EXPECT_EQ(g_FreqOffset.load(), kBandOffsetMHz);
    EXPECT_TRUE(Band()->isChecked());
    EXPECT_NEAR(ShownTuneMHz(), kLogLineShownMHz, kHertz);

    ClickBand();
    ASSERT_EQ(g_FreqOffset.load(), 0.0);
    EXPECT_NEAR(ReceiverMHz(), kOtherTuneMHz, kHertz);
    EXPECT_NEAR(StoredDdcFreq(kOther), kOtherTuneMHz, kHertz);
    window->SetCurrentChannel(0, 0.0, false);
}
}  // namespace
