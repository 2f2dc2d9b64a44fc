/*
 * Tests the analysis dock windows through their public slots, signals and form widgets, against
 * the library objects held in g_DeviceThread and the settings kept by g_Parameters. Each test
 * prepares state in one of three ways: keys written straight into the settings file through
 * PlainKeys, g_Parameters setters, or the library objects' own setters. It then builds a window,
 * shows it or calls its slots, and checks four things: the widgets, the signals caught with
 * QSignalSpy, the library objects and the stored keys. Stored keys must be in place before a
 * window is built or shown, since the checks expect the window to pick them up at that point.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "analysiswindow.h"
#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "octavefilterswindow.h"
#include "parameters.h"
#include "programstart.h"
#include "pulsewindow.h"
#include "scriptedprompt.h"
#include "templateswindow.h"

namespace
{
// Each test runs in its own process on a fresh settings document and a fresh library core, with the
// channels created as at program start.
class AnalysisWindowsTest : public testing::Test
{
protected:
    // LoadProgramStartState restores the program-start channels and settings, which later tests
    // rely on, such as channel -1 and the GSM form defaults.
    void SetUp() override { LoadProgramStartState(); }

    // Opens the settings file itself in INI format, bypassing g_Parameters, so a test can plant
    // keys for a window or read what a window wrote. Each call makes a new object, and its
    // destructor writes pending changes, so a scoped use is on disk before the next window reads
    // the file.
    static QSettings PlainKeys() { return QSettings(g_Parameters.FilePath(), QSettings::IniFormat); }
};

// Builds one analysis row with a fixed level of -50 and an excess of 6, so the sort values stored
// for listed rows can be checked against known numbers; only status and frequencies vary per case.
ANALYSIS_RESULT_ITEM Result(int status, double peak, double start, double end)
{
    ANALYSIS_RESULT_ITEM item;
    item.status = status;
    item.peakFreq = peak;
    item.startFreq = start;
    item.endFreq = end;
    item.level = -50.0;
    item.excess = 6.0;
    return item;
}
}  // namespace

// Every window is expected to be built hidden, with its settings name also set as its object name;
// the octave window is built twice to show that both names and the title come from its arguments.
TEST_F(AnalysisWindowsTest, EveryWindowBuildsWithItsSettingsNameAndTitle)
{
    struct Case
    {
        std::function<CQDockWindow*()> make;
        const char* settingsName;
        const char* title;
    };
    const Case cases[] = {
        {[] { return new CAnalysisWindow(nullptr); }, "AnalysisWindow", "Full Range Analysis"},
        {[] { return new CGsmAnalysisWindow(30.0); }, "GsmAnalysisWindow", "GSM Analysis"},
        {[] { return new CTemplatesWindow; }, "TemplatesWindow", "Templates Window"},
        {[] { return new CPulseWindow; }, "PulseWindow", "Pulse Detector Window"},
        {[] { return new CKnownFreqRangesWindow; }, "KnownFreqRangesWindow", "Frequency Ranges OLD"},
        {[] { return new CKnownFreqRanges2Window; }, "KnownFreqRanges2Window", "Frequency Ranges"},
        {[]
         {
             return new COctaveFiltersWindow(QStringLiteral("Full Range Octave Filters"),
                                             QStringLiteral("OctaveFilters1"));
         },
         "OctaveFilters1", "Full Range Octave Filters"},
        {[]
         {
             return new COctaveFiltersWindow(QStringLiteral("Demodulation Octave Filters"),
                                             QStringLiteral("OctaveFilters2"));
         },
         "OctaveFilters2", "Demodulation Octave Filters"},
    };
    for (const Case& c : cases)
    {
        // The unique_ptr destroys each window before the next case builds one.
        std::unique_ptr<CQDockWindow> window(c.make());
        EXPECT_EQ(window->GetSettingsName(), QLatin1String(c.settingsName));
        EXPECT_EQ(window->objectName(), QLatin1String(c.settingsName));
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.title)) << c.settingsName;
        EXPECT_FALSE(window->isVisible()) << c.settingsName;
        // The window's section is expected to exist in g_Parameters once it is built.
        EXPECT_TRUE(g_Parameters.HasSection(QLatin1String(c.settingsName)));
    }
}

// Six results go in; rows 0 and 5 are listed and the other four are left out for the reasons noted
// beside them, while analysisFinished still carries all six.
TEST_F(AnalysisWindowsTest, AnalysisListsOnlyRealResultsUpToTheUpperLimitButSendsThemAll)
{
    std::vector<ANALYSIS_RESULT_ITEM>& results = g_DeviceThread.m_pAnalysis->GetResults();
    results = {
        Result(2, 100.0, 99.0, 101.0),     // listed, new
        Result(0, 0.0, 99.0, 101.0),       // no signal
        Result(0, 200.0, 200.0, 200.0),    // empty span
        Result(255, 300.0, 299.0, 301.0),  // deleted by the operator
        Result(0, 499.0, 498.0, 500.5),    // ends above the limit
        Result(3, 499.0, 498.0, 500.0),    // ends on the limit: listed, gone
    };
    // A negative excess on the last row makes its stored sort value differ from row 0's 6.0.
    results[5].excess = -2.5;
    CAnalysisWindow window(nullptr);
    // Set directly so that 500.5 lies above the limit and 500.0 lies exactly on it, showing the
    // limit is inclusive.
    window.m_dUpperLimit = 500.0;
    QSignalSpy finished(&window, &CAnalysisWindow::analysisFinished);
    // true refreshes from the library's result list; the tree and the signal are checked below.
    window.ApplyOptions(true);

    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Column 3's user data holds the row's index in the library list, here 0 and 5, so a listed
    // row still leads back to its result after filtering.
    EXPECT_EQ(tree->topLevelItem(0)->data(3, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(tree->topLevelItem(1)->data(3, Qt::UserRole).toInt(), 5);
    // Status 2 paints the row red and status 3 paints it with the colour (100, 100, 255).
    EXPECT_EQ(tree->topLevelItem(0)->background(0).color(), QColor(Qt::red));
    EXPECT_EQ(tree->topLevelItem(1)->background(0).color(), QColor(100, 100, 255));
    // Level and excess are sorted by their numbers, kept beside their texts.
    EXPECT_DOUBLE_EQ(tree->topLevelItem(0)->data(2, Qt::UserRole).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(tree->topLevelItem(1)->data(2, Qt::UserRole).toDouble(), -2.5);
    EXPECT_DOUBLE_EQ(tree->topLevelItem(1)->data(1, Qt::UserRole).toDouble(), -50.0);
    ASSERT_EQ(finished.count(), 1);
    // The emitted vector has all six entries, including the four that were not listed.
    EXPECT_EQ(finished.at(0).at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>().size(), results.size());

    // Not refreshing does nothing at all.
    window.ApplyOptions(false);
    EXPECT_EQ(finished.count(), 1);
}

// Once the window clears its results they must stay cleared even though the library list still
// holds the old row: the next refresh lists nothing and emits an empty vector.
TEST_F(AnalysisWindowsTest, ClearedAnalysisResultsDoNotComeBackOnTheNextShow)
{
    g_DeviceThread.m_pAnalysis->GetResults() = {Result(2, 100.0, 99.0, 101.0)};
    CAnalysisWindow window(nullptr);
    window.m_dUpperLimit = 1000.0;
    window.ApplyOptions(true);
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);

    QSignalSpy finished(&window, &CAnalysisWindow::analysisFinished);
    QSignalSpy tune(&window, &CAnalysisWindow::freqChange);
    // Selecting a row emits freqChange with the row's peak, 100, as its first argument and 0 as
    // its second.
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_EQ(tune.count(), 1);
    EXPECT_DOUBLE_EQ(tune.at(0).at(0).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(tune.at(0).at(1).toDouble(), 0.0);

    // A channel change clears the results; the library still publishes its old list.
    window.ClearResults();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // The library list still has one entry here, yet the tree stays empty after the refresh.
    window.ApplyOptions(true);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // The spy was created after the first refresh, so this single emission comes from the refresh
    // after clearing.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).value<std::vector<ANALYSIS_RESULT_ITEM>>().empty());
}

// The stored GsmMode picks the band tuned on show. No key or 0 tunes 948, and 1 or 5 tunes 1844.
// The mode actually used is written back as 0 or 1, so the out-of-range 5 is stored as 1.
TEST_F(AnalysisWindowsTest, GsmWindowRetunesToTheStoredBandWhenShown)
{
    struct Case
    {
        QVariant stored;  // invalid: no key
        double freqMHz;
        int written;
    };
    const Case cases[] = {{QVariant(), 948.0, 0}, {1, 1844.0, 1}, {5, 1844.0, 1}, {0, 948.0, 0}};
    for (const Case& c : cases)
    {
        {
            // The inner scope destroys this QSettings object, so the key is written before the
            // window reads the file.
            QSettings keys = PlainKeys();
            if (c.stored.isValid())
                keys.setValue(QStringLiteral("GsmAnalysisWindow/GsmMode"), c.stored);
            else
                keys.remove(QStringLiteral("GsmAnalysisWindow/GsmMode"));
        }
        CGsmAnalysisWindow window(30.0);
        QSignalSpy tune(&window, &CGsmAnalysisWindow::ddcFreqChanged);
        // Showing the window, not building it, is what emits ddcFreqChanged, once, with the band's
        // frequency.
        window.setVisible(true);
        ASSERT_EQ(tune.count(), 1) << c.stored.toString().toStdString();
        EXPECT_DOUBLE_EQ(tune.at(0).at(0).toDouble(), c.freqMHz);
        EXPECT_EQ(PlainKeys().value(QStringLiteral("GsmAnalysisWindow/GsmMode")).toInt(), c.written);
        // The radios follow the written mode: m_pG900Radio for 0, m_pG1800Radio for 1.
        EXPECT_EQ(window.Form().m_pG900Radio->isChecked(), c.written == 0);
        EXPECT_EQ(window.Form().m_pG1800Radio->isChecked(), c.written == 1);
        // Hidden again so that the next case's window is shown and tunes on its own.
        window.setVisible(false);
    }
}

// Starting the analysis is expected to disable m_pAdf and turn the button to Stop; hiding the
// window undoes both.
TEST_F(AnalysisWindowsTest, HidingARunningGsmAnalysisStopsItAndLetsTheSynthesiserScanAgain)
{
    CGsmAnalysisWindow window(30.0);
    window.setVisible(true);
    window.OnStartStopButton();
    ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
    EXPECT_EQ(window.Form().m_pStartStopButton->text(), QStringLiteral("Stop"));
    window.setVisible(false);
    EXPECT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());
    EXPECT_EQ(window.Form().m_pStartStopButton->text(), QStringLiteral("Start"));
    // After hiding, the file holds Channels as 80, the spin box's default.
    EXPECT_EQ(PlainKeys().value(QStringLiteral("GsmAnalysisWindow/Channels")).toInt(), 80);
}

// One enabled template makes the window emit templateActivated(true) and store 1 under the
// channel's Enable key. Switching it off emits false, clears the library entry's flag and stores
// 0.
TEST_F(AnalysisWindowsTest, TemplatesReportWhetherAnyTemplateIsOn)
{
    CTemplatesWindow window;
    QSignalSpy activated(&window, &CTemplatesWindow::templateActivated);
    // The key carries the prefix GetChannelPrefix gives for -1, so the flag is stored per channel
    // inside the TemplatesWindow section.
    const QString key = g_DeviceThread.GetChannelPrefix(-1) + QStringLiteral("Enable");

    TEMPLATE_ITEM named;
    named.name = L"airport";
    named.enabled = true;
    ARCHIVE_SIGNAL_ENTRY range;
    range.FreqBegin = 118.0;
    range.FreqEnd = 137.0;
    named.entries.push_back(range);
    // The template is added to the library directly; the tree only shows it after OnRefreshGroups.
    ASSERT_TRUE(g_DeviceThread.m_pTemplates->Add(named));
    window.OnRefreshGroups();
    window.OnChangedParams();
    ASSERT_EQ(activated.count(), 1);
    EXPECT_TRUE(activated.at(0).at(0).toBool());
    // -1 is the default passed to GetInt, so it would reveal a missing key.
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("TemplatesWindow"), key, -1), 1);

    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* row = tree->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("airport"));
    ASSERT_EQ(row->childCount(), 1);
    // The child row shows the range's start, 118.0, with two decimals.
    EXPECT_EQ(row->child(0)->text(0), QStringLiteral("118.00"));

    // Switching the only template off reports false and reaches the library.
    row->setCheckState(0, Qt::Unchecked);
    // The click handler is called by hand, as a real click would call it, to pass the unchecked
    // state on to the library and the settings.
    window.OnTreeWidgetItemClicked(row, 0);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_FALSE(activated.at(1).at(0).toBool());
    EXPECT_FALSE(g_DeviceThread.m_pTemplates->Get(0).enabled);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("TemplatesWindow"), key, -1), 0);
}

// While shown, the pulse window switches m_pAdf to DDC-only with the sweep off and enables the
// trigger; hiding gives back the two m_pAdf flags as they were before showing.
TEST_F(AnalysisWindowsTest, PulseWindowTakesOverTheHighFrequencyInputWhileShown)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    // MaxTime is stored before the window is built, so the divider emitted on show has a known
    // value, 4.
    g_Parameters.SetInt(QStringLiteral("PulseWindow"), QStringLiteral("MaxTime"), 2);
    CPulseWindow window;
    // The state before showing: sweep on, not DDC-only.
    g_DeviceThread.m_pAdf->SetOnlyDdc(false);
    g_DeviceThread.m_pAdf->SetEnabled(true);

    QSignalSpy trigger(&window, &CPulseWindow::enableTrigger);
    QSignalSpy level(&window, &CPulseWindow::triggerLevelChanged);
    QSignalSpy divider(&window, &CPulseWindow::clkDivCntChanged);
    // Showing emits each of enableTrigger, triggerLevelChanged and clkDivCntChanged exactly once.
    window.setVisible(true);
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsOnlyDdc());
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
    ASSERT_EQ(trigger.count(), 1);
    EXPECT_TRUE(trigger.at(0).at(0).toBool());
    ASSERT_EQ(level.count(), 1);
    EXPECT_DOUBLE_EQ(level.at(0).at(0).toDouble(), 0.005);  // the default 5 mV
    ASSERT_EQ(divider.count(), 1);
    EXPECT_EQ(divider.at(0).at(0).toInt(), 4);

    // Hiding emits enableTrigger(false) and a divider of 0.
    window.setVisible(false);
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsOnlyDdc());
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());
    ASSERT_EQ(trigger.count(), 2);
    EXPECT_FALSE(trigger.at(1).at(0).toBool());
    ASSERT_EQ(divider.count(), 2);
    EXPECT_EQ(divider.at(1).at(0).toInt(), 0);

    // Shown while only the DDC ran: hiding gives that mode back and leaves the sweep off.
    g_DeviceThread.m_pAdf->SetOnlyDdc(true);
    g_DeviceThread.m_pAdf->SetEnabled(false);
    // Shown and hidden at once; the window must give back the DDC-only state it found on show.
    window.setVisible(true);
    window.setVisible(false);
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsOnlyDdc());
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
}

// setTriggerLevel takes volts and shows millivolts, so 0.0125 V appears as 12.50.
// ApplyTriggerSettings then hands the detector that level in volts, with manual mode.
TEST_F(AnalysisWindowsTest, PulseTriggerLevelReachesTheDetectorInVolts)
{
    CPulseWindow window;
    QSignalSpy level(&window, &CPulseWindow::triggerLevelChanged);
    window.setTriggerLevel(0.0125);
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("m_pTriggerLevelEdit"))->text(),
              QStringLiteral("12.50"));
    ASSERT_EQ(level.count(), 1);
    EXPECT_DOUBLE_EQ(level.at(0).at(0).toDouble(), 0.0125);
    window.ApplyTriggerSettings();
    EXPECT_DOUBLE_EQ(g_DeviceThread.m_pPulseDetect->GetSettings().level, 0.0125);
    EXPECT_FALSE(g_DeviceThread.m_pPulseDetect->GetSettings().autoThreshold);
    EXPECT_FALSE(window.IsShowEnvelope());

    // A threshold that is no finite number counts as 0 V; the automatic choice goes with it.
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("m_pTriggerLevelEdit"));
    // None of these texts gives a finite number, so the detector level must be 0; EXPECT_EQ can
    // compare exactly because 0.0 is exact.
    for (const char* text : {"nan", "inf", "five"})
    {
        edit->setText(QLatin1String(text));
        window.ApplyTriggerSettings();
        EXPECT_EQ(g_DeviceThread.m_pPulseDetect->GetSettings().level, 0.0) << text;
    }
    // The automatic mode is read from the radio when the settings are applied.
    window.Form().m_pAutoRadio->setChecked(true);
    window.ApplyTriggerSettings();
    EXPECT_TRUE(g_DeviceThread.m_pPulseDetect->GetSettings().autoThreshold);
    // The range view's line sets the level back to manual.
    window.setTriggerLevel(0.002);
    EXPECT_TRUE(window.Form().m_pManualRadio->isChecked());
    window.ApplyTriggerSettings();
    EXPECT_FALSE(g_DeviceThread.m_pPulseDetect->GetSettings().autoThreshold);
    EXPECT_DOUBLE_EQ(g_DeviceThread.m_pPulseDetect->GetSettings().level, 0.002);
}

// A stored range reaches the detector only when three conditions hold: both ends are finite, both
// lie within the channel's start and view-stop frequencies, and the start is not above the end.
// Otherwise ApplyRanges returns false after a warning box, and the detector gets no ranges.
TEST_F(AnalysisWindowsTest, PulseRangesOutsideTheChannelOrNotNumbersNeverReachTheDetector)
{
    ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
    IChannel* channel = g_DeviceThread.GetChannel(-1);
    const double lo = channel->GetStartFreq();
    const double hi = channel->GetViewStopFreq();
    struct Case
    {
        QString start;
        QString end;
        bool accepted;
    };
    // The last case is a zero-width range at 900, inside channel 0's span, which is accepted, so
    // start may equal end.
    const Case cases[] = {
        {QString::number(lo), QString::number(hi), true},
        {QString::number(lo - 1.0), QString::number(hi), false},
        {QString::number(lo), QString::number(hi + 1.0), false},
        {QString::number(hi), QString::number(lo), false},
        {QStringLiteral("nan"), QString::number(hi), false},
        {QString::number(lo), QStringLiteral("nan"), false},
        {QStringLiteral("-inf"), QStringLiteral("inf"), false},
        {QStringLiteral("900"), QStringLiteral("900"), true},
    };
    for (const Case& c : cases)
    {
        // The keys are rewritten on each pass, so every case starts from one stored range at index
        // 0.
        g_Parameters.SetDouble(QStringLiteral("PulseWindow"), QStringLiteral("RangesCount"), 1.0);
        g_Parameters.SetString(QStringLiteral("PulseWindow"), QStringLiteral("StartFreq0"), c.start);
        g_Parameters.SetString(QStringLiteral("PulseWindow"), QStringLiteral("EndFreq0"), c.end);
        PULSE_DETECT_PARAMS before;
        // A default-built parameter set clears any ranges an earlier case pushed, so the size
        // check below sees only this case.
        g_DeviceThread.m_pPulseDetect->SetSettings(before);
        CPulseWindow window;
        // Rejected cases are expected to show the warning box; the scripted prompt answers it with
        // Ok so the test does not block.
        CScriptedPrompt prompt;
        if (!c.accepted)
            prompt.Answer(QMessageBox::Ok, QStringLiteral("Wrong frequency ranges specified!"));
        EXPECT_EQ(window.ApplyRanges(), c.accepted) << c.start.toStdString() << " " << c.end.toStdString();
        EXPECT_EQ(g_DeviceThread.m_pPulseDetect->GetSettings().ranges.size(), c.accepted ? 1u : 0u);
    }
}

// OnMobileButton and OnBaseButton each emit the indices of the rows they select, in list order.
// The four ranges differ only in name, so the selection depends on the name alone.
TEST_F(AnalysisWindowsTest, KnownRangesSelectionGoesOutInListOrder)
{
    CKnownFreqRangesWindow window;
    IKnownFreqDetect* detector = g_DeviceThread.m_pKnownFreq1;
    detector->ClearRanges();
    // Of these names, 'DCS Mobile' at index 2 is not picked by the mobile button, and 'GSM 900
    // base' is the only row the base button picks.
    for (const wchar_t* name : {L"GSM 900 mobile", L"GSM 900 base", L"DCS Mobile", L"UMTS mobile"})
    {
        KNOWN_FREQ_RANGE range;
        range.Name = name;
        range.StartFreq = 900.0;
        range.EndFreq = 915.0;
        range.Band = 0.2;
        range.Averaging = 3;
        detector->AddRange(range);
    }
    // FillTree reads the ranges added above into the tree before the buttons are pressed.
    window.FillTree();
    QSignalSpy selected(&window, &CKnownFreqRangesWindow::multipleFreqRangesSelected);
    window.OnMobileButton();
    ASSERT_EQ(selected.count(), 1);
    // Rows 0 and 3, in ascending order.
    EXPECT_EQ(selected.at(0).at(0).value<QVector<int>>(), (QVector<int>{0, 3}));
    window.OnBaseButton();
    ASSERT_EQ(selected.count(), 2);
    // The base button's selection replaces the mobile one: only row 1 is sent.
    EXPECT_EQ(selected.at(1).at(0).value<QVector<int>>(), QVector<int>{1});

    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    EXPECT_EQ(tree->topLevelItem(0)->text(8), QStringLiteral("x8"));
    // Unchecking the last checked row sends the empty selection, which ends the multi-range sweep.
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    window.OnTreeItemClicked(tree->topLevelItem(1), 0);
    ASSERT_EQ(selected.count(), 3);
    EXPECT_TRUE(selected.at(2).at(0).value<QVector<int>>().isEmpty());
}

// Only rows whose region mask shares a bit with the stored country are listed, and only listed
// rows with Enable 2 go to m_pControlBits while the window is shown; hiding empties that list.
TEST_F(AnalysisWindowsTest, RegionalRangesAreTheDeviceListOnlyWhileShown)
{
    {
        QSettings keys = PlainKeys();
        keys.setValue(QStringLiteral("KnownFreqRanges2/Country"), 3);  // Korea, bit 8
        keys.setValue(QStringLiteral("KnownFreqRanges2/0_Count"), 4);
        // Worked through with bit 8: masks 8, 8 and 31 contain it and 1 does not, so rows 0, 1 and
        // 3 are listed. Of those, rows 0 and 3 have Enable 2, giving two known ranges.
        const int masks[] = {8, 8, 1, 31};
        const int enables[] = {2, 0, 2, 2};
        for (int i = 0; i < 4; ++i)
        {
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_Name_%1").arg(i),
                          QStringLiteral("Range %1").arg(i));
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_StartFreq_%1").arg(i), 100.0 + i);
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_EndFreq_%1").arg(i), 100.5 + i);
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_Switch_%1").arg(i), i);
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_regionMask_%1").arg(i), masks[i]);
            keys.setValue(QStringLiteral("KnownFreqRanges2/0_Enable_%1").arg(i), enables[i]);
        }
    }
    CKnownFreqRanges2Window window;
    // The ranges reach m_pControlBits when the window is shown.
    window.setVisible(true);
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("m_pTreeWidget"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);  // rows 0, 1 and 3 belong to the region
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 2);

    window.setVisible(false);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);

    window.setVisible(true);
    QTreeWidgetItem* second = tree->topLevelItem(1);
    second->setCheckState(0, Qt::Checked);
    // Checking the second listed row stores Enable 2 for setting row 1. With rows 0, 1 and 3
    // enabled, the shown window then sends three ranges.
    window.OnTreeItemClicked(second, 0);
    EXPECT_EQ(PlainKeys().value(QStringLiteral("KnownFreqRanges2/0_Enable_1")).toInt(), 2);
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 3);
}

// Each octave window reads and writes Type and Range under its own section. The range combo picks
// the scale span: index 0 gives 60 dB and index 1 gives 120 dB, as worked out below.
TEST_F(AnalysisWindowsTest, OctaveWindowsKeepTypeAndRangeApartAndFitTheScale)
{
    // These are stored before either window is built, so only the demodulation window starts with
    // type 1 and range 1.
    g_Parameters.SetInt(QStringLiteral("OctaveFilters2"), QStringLiteral("Range"), 1);
    g_Parameters.SetInt(QStringLiteral("OctaveFilters2"), QStringLiteral("Type"), 1);
    {
        COctaveFiltersWindow range(QStringLiteral("Full Range Octave Filters"),
                                   QStringLiteral("OctaveFilters1"));
        COctaveFiltersWindow demod(QStringLiteral("Demodulation Octave Filters"),
                                   QStringLiteral("OctaveFilters2"));
        EXPECT_EQ(range.m_pTypeCombo->currentIndex(), 0);
        EXPECT_EQ(demod.m_pTypeCombo->currentIndex(), 1);
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dUpperLevel, -60.0);
        EXPECT_DOUBLE_EQ(demod.m_pDiagramWidget->m_dUpperLevel, 0.0);  // -120 + 120 dB

        range.SetLevels({{QStringLiteral("31.5 Hz"), -80.0},
                         {QStringLiteral("63 Hz"), -95.5},
                         {QStringLiteral("125 Hz"), -170.0}});
        // Auto zero leaves out -170, as the demodulation case below shows. It sets the lower level
        // 1 dB under the lowest remaining level, -95.5 - 1 = -96.5, and the upper level 60 dB
        // above it, -36.5.
        range.OnAutoZeroButton();
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dLowerLevel, -96.5);
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dUpperLevel, -36.5);
        range.m_pRangeCombo->setCurrentIndex(1);
        // Range 1 keeps the lower level and widens the span to 120 dB: -96.5 + 120 = 23.5.
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dUpperLevel, 23.5);
        range.m_pRangeCombo->setCurrentIndex(0);
        // Going back to range 0 restores the 60 dB span from the same lower level.
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dLowerLevel, -96.5);
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dUpperLevel, -36.5);

        // Without real levels the scale goes to 29 dB and keeps its span.
        demod.SetLevels({{QStringLiteral("1 kHz"), -170.0}});
        demod.OnAutoZeroButton();
        EXPECT_DOUBLE_EQ(demod.m_pDiagramWidget->m_dLowerLevel, 29.0);
        // With no real level the lower level is 29, and range 1's 120 dB span gives 149.
        EXPECT_DOUBLE_EQ(demod.m_pDiagramWidget->m_dUpperLevel, 149.0);

        // A change of type resets the diagram's scroll offset to 0.
        range.m_pDiagramWidget->m_nScrollOffset = 40;
        range.m_pTypeCombo->setCurrentIndex(1);
        EXPECT_EQ(range.m_pDiagramWidget->m_nScrollOffset, 0);
        demod.m_pTypeCombo->setCurrentIndex(0);
    }
    // With both windows gone, the file holds each combo's last value under its own section, so
    // neither window overwrote the other's keys.
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Type"), -1), 1);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Range"), -1), 0);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters2"), QStringLiteral("Type"), -1), 0);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters2"), QStringLiteral("Range"), -1), 1);

    // Indexes the combos do not have (a hand-edited file) count as the first item.
    g_Parameters.SetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Type"), 5);
    g_Parameters.SetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Range"), -1);
    {
        COctaveFiltersWindow range(QStringLiteral("Full Range Octave Filters"),
                                   QStringLiteral("OctaveFilters1"));
        EXPECT_EQ(range.m_pTypeCombo->currentIndex(), 0);
        EXPECT_EQ(range.m_pRangeCombo->currentIndex(), 0);
        EXPECT_DOUBLE_EQ(range.m_pDiagramWidget->m_dUpperLevel, -60.0);
    }
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Type"), -1), 0);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("OctaveFilters1"), QStringLiteral("Range"), -1), 0);
}
