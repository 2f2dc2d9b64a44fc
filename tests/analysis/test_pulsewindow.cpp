// The pulse detector window on its form: the stored settings it starts from (including damaged ones),
// the range list and its add dialog, stepping, and the signal orders of a search that the main window
// relies on.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "ipulsedetect.h"
#include "parameters.h"
#include "programstart.h"
#include "pulselogfilterdialog.h"
#include "pulselogwindow.h"
#include "pulsewindow.h"
#include "rangedialogscript.h"
#include "scriptedprompt.h"

namespace
{
const QString kSection = QStringLiteral("PulseWindow");

// Each test runs in its own process on a fresh settings document and a fresh library core, on the
// first high-frequency input.
class PulseWindowTest : public testing::Test
{
protected:
    // Each test first loads the program's start state and switches to channel type 0. The ASSERTs
    // end the test before its body if that switch fails or no channel comes back. The channel's
    // start and view-stop frequencies are kept so the tests can compare the slider limits, labels
    // and range checks with them.
    void SetUp() override
    {
        LoadProgramStartState();
        // The channel is fetched only after the channel type has been set, and the test stops here
        // if setting it fails.
        ASSERT_TRUE(g_DeviceThread.SetChannelType(0));
        IChannel* channel = g_DeviceThread.GetChannel(-1);
        ASSERT_NE(channel, nullptr);
        // Both limits are in MHz, since the labels built from them end in " MHz". The slider's
        // minimum and maximum are these values truncated to int.
        m_lo = channel->GetStartFreq();
        m_hi = channel->GetViewStopFreq();
    }

    // Zero until SetUp fills them, so a test body never sees these defaults when SetUp succeeds.
    double m_lo = 0.0;
    double m_hi = 0.0;
};

// The names of the window's signals in the order they were emitted, with their argument.
class SignalLog
{
public:
    // Each connection turns one emission into a string. The tests then compare the exact sequence,
    // so both the order of the signals and their arguments are checked.
    explicit SignalLog(CPulseWindow& window)
    {
        QObject::connect(&window, &CPulseWindow::started, [this] { m_log.push_back("started"); });
        QObject::connect(&window, &CPulseWindow::stopped, [this] { m_log.push_back("stopped"); });
        // The divider is printed with std::to_string. A stored duration index of 3 therefore shows
        // up as "clkDivCntChanged 6".
        QObject::connect(&window, &CPulseWindow::clkDivCntChanged,
                         [this](int divider)
                         { m_log.push_back("clkDivCntChanged " + std::to_string(divider)); });
        QObject::connect(&window, &CPulseWindow::enableTrigger,
                         [this](bool on) { m_log.push_back(on ? "enableTrigger 1" : "enableTrigger 0"); });
        // QString::number uses six significant digits by default. 12.5 typed in the level edit
        // arrives as 0.0125 and prints as "triggerLevelChanged 0.0125".
        QObject::connect(&window, &CPulseWindow::triggerLevelChanged,
                         [this](double volts)
                         { m_log.push_back("triggerLevelChanged " + QString::number(volts).toStdString()); });
        // Only the envelope's size is recorded, not its samples.
        QObject::connect(&window, &CPulseWindow::viewPulse,
                         [this](const std::vector<double>& envelope)
                         { m_log.push_back("viewPulse " + std::to_string(envelope.size())); });
        QObject::connect(&window, &CPulseWindow::closeViewPulse,
                         [this] { m_log.push_back("closeViewPulse"); });
        QObject::connect(&window, &CPulseWindow::savePulse,
                         [this](const QString& path) { m_log.push_back("savePulse " + path.toStdString()); });
    }

    // Swapping with an empty vector leaves the log empty, so the next Take sees only later
    // signals. Calling Take and ignoring its result discards what came before, as the tests do
    // after timers and shows.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(m_log);
        return taken;
    }

private:
    std::vector<std::string> m_log;
};

using Names = std::vector<std::string>;

// The library's detector, its single retune done as soon as it is asked for, as a device thread that
// gets its block in before the window goes on would do it. Installed for as long as it lives.
class CRetuneAtOnce : public IPulseDetect
{
public:
    // Saves the detector that g_DeviceThread holds and puts this wrapper in its place; the
    // destructor puts the saved one back. Copying is deleted so that the original is restored
    // exactly once. The step test builds it after the window, so every call the window makes
    // through g_DeviceThread reaches the wrapper.
    CRetuneAtOnce() : m_real(g_DeviceThread.m_pPulseDetect) { g_DeviceThread.m_pPulseDetect = this; }
    ~CRetuneAtOnce() override { g_DeviceThread.m_pPulseDetect = m_real; }
    CRetuneAtOnce(const CRetuneAtOnce&) = delete;
    CRetuneAtOnce& operator=(const CRetuneAtOnce&) = delete;

    // After forwarding the new frequency, a two-sample block is handed straight to the real
    // detector. Whatever that detector does on its next block therefore happens before
    // SetCurrentFreq returns, not later on the device thread.
    void SetCurrentFreq(double freqMHz) override
    {
        m_real->SetCurrentFreq(freqMHz);
        m_real->ProcessSamples({0.0, 1.0});
    }
    // Every other member forwards unchanged to the saved detector, so only the timing of a retune
    // differs from the library's own behaviour.
    void SetSettings(const PULSE_DETECT_PARAMS& params) override { m_real->SetSettings(params); }
    const PULSE_DETECT_PARAMS& GetSettings() override { return m_real->GetSettings(); }
    void Start() override { m_real->Start(); }
    void Stop() override { m_real->Stop(); }
    bool IsRunning() override { return m_real->IsRunning(); }
    void ProcessSpectrum(std::vector<double>& block) override { m_real->ProcessSpectrum(block); }
    void UpdateThreshold() override { m_real->UpdateThreshold(); }
    void ProcessSamples(const std::vector<double>& samples) override { m_real->ProcessSamples(samples); }
    double GetCurrentFreq() override { return m_real->GetCurrentFreq(); }
    double GetThresholdLevel() override { return m_real->GetThresholdLevel(); }
    int GetCounter() override { return m_real->GetCounter(); }
    void GetPulses(std::vector<PULSE_ITEM>& out) override { m_real->GetPulses(out); }
    int GetPulseCount() override { return m_real->GetPulseCount(); }
    void ClearPulses() override { m_real->ClearPulses(); }

private:
    // Not owned: it is the detector that was installed before this wrapper, and the destructor
    // reinstalls it.
    IPulseDetect* m_real;
};

// Types a range into the add dialog and accepts it; the texts the dialog showed are kept.
CScriptedPrompt::DialogAction TypeRange(const QString& start, const QString& end, QStringList* shown)
{
    // Wraps the six-argument TypeRange overload and appends three texts to *shown on every dialog
    // run. These are the title and the two fields as the dialog first showed them. So entries 0–2
    // belong to the first opening and 3–5 to a reopening, which the Add test indexes directly.
    return [=](QDialog& dialog)
    {
        QString title;
        QString first;
        QString second;
        // "m_pOkButton" is the button pressed to accept, and the returned int is that dialog's
        // result.
        const int result = TypeRange(start, end, &title, "m_pOkButton", &first, &second)(dialog);
        *shown << title << first << second;
        return result;
    };
}

// Joins columns 0 and 1 of each top-level row with "-", so the default row reads "500-2500".
// Column 2, the unit, is left out.
QStringList RowTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0) + QStringLiteral("-") + tree->topLevelItem(i)->text(1);
    return texts;
}
}  // namespace

// Looks up every named child of the window, of the log window it creates and of the standalone
// filter dialog by objectName. A missing name fails with that name in the message. Then the form's
// tree and slider flags are checked.
TEST_F(PulseWindowTest, EveryObjectOfTheThreeFormsIsThere)
{
    CPulseWindow window;
    for (const char* name : {"label_2",
                             "label_3",
                             "label_4",
                             "label_5",
                             "label_6",
                             "m_pRangesTree",
                             "m_pAddButton",
                             "m_pDeleteButton",
                             "m_pMaxTimeCombo",
                             "m_pEnvelopeCheck",
                             "m_pTriggerLevelEdit",
                             "m_pAutoRadio",
                             "m_pManualRadio",
                             "m_pFreqSlider",
                             "m_pStartFreqLabel",
                             "m_pCurrentFreqLabel",
                             "m_pEndFreqLabel",
                             "m_pStartButton",
                             "m_pStopButton",
                             "m_pPrevButton",
                             "m_pNextButton",
                             "m_pStatusLabel",
                             "m_pViewLogButton"})
        EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The log window is created by the pulse window itself and reached through LogWindow(). Its
    // settings go under "PulseLog", apart from kSection.
    CPulseLogWindow* log = window.LogWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetSettingsName(), QStringLiteral("PulseLog"));
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Pulse Detector Log Window"));
    for (const char* name : {"m_pPulseLogTree", "m_pFilterButton", "m_pClearButton", "m_pSaveButton",
                             "m_pEventsLabel", "m_pRefreshButton", "m_pRefreshCheck"})
        EXPECT_NE(log->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    CPulseLogFilterDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pulse Log Filter"));
    for (const char* name : {"m_pEnableFilterCheck", "m_pDurationCheck", "m_pStartDurationEdit", "label",
                             "m_pEndDurationEdit", "label_2", "m_pFreqCheck", "m_pStartFreqEdit", "label_3",
                             "m_pEndFreqEdit", "label_4", "m_pAmplCheck", "m_pStartAmplEdit", "label_5",
                             "m_pEndAmplEdit", "label_6", "m_pApplyButton", "m_pOkButton", "m_pCancelButton"})
        EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    // The form's own ranges and flags, before the channel's limits are applied.
    const Ui::CPulseWindow& form = window.Form();
    EXPECT_FALSE(form.m_pRangesTree->rootIsDecorated());
    EXPECT_TRUE(form.m_pRangesTree->uniformRowHeights());
    EXPECT_FALSE(form.m_pRangesTree->itemsExpandable());
    EXPECT_FALSE(form.m_pRangesTree->expandsOnDoubleClick());
    EXPECT_EQ(form.m_pFreqSlider->singleStep(), 1);
    EXPECT_EQ(form.m_pFreqSlider->pageStep(), 64);
    EXPECT_EQ(form.m_pFreqSlider->tickInterval(), 10);
    EXPECT_EQ(form.m_pFreqSlider->tickPosition(), QSlider::TicksBelow);
    // The slider limits are the channel limits truncated to whole megahertz. The exact fractional
    // values are kept by the detector, as the step test shows.
    EXPECT_EQ(form.m_pFreqSlider->minimum(), static_cast<int>(m_lo));
    EXPECT_EQ(form.m_pFreqSlider->maximum(), static_cast<int>(m_hi));
    EXPECT_EQ(form.m_pTriggerLevelEdit->maximumWidth(), 70);
    EXPECT_EQ(form.m_pMaxTimeCombo->minimumWidth(), 120);
}

// The stored Left and Top are 30 and 40. Construction writes Right 580 and Bottom 140, which is
// 550 and 100 beyond them. It also writes Visible 0 for both the window's section and the log's,
// even though Visible was stored as 1.
TEST_F(PulseWindowTest, AFreshDocumentGivesTheDefaultRangeAndThreshold)
{
    g_Parameters.SetInt(kSection, QStringLiteral("Left"), 30);
    g_Parameters.SetInt(kSection, QStringLiteral("Top"), 40);
    g_Parameters.SetInt(kSection, QStringLiteral("Visible"), 1);
    CPulseWindow window;
    // Written before the main window restores the dock: hidden, its own size from the stored corner.
    EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("Right"), 0), 580);
    EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("Bottom"), 0), 140);
    EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("Visible"), 1), 0);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("PulseLog"), QStringLiteral("Visible"), 1), 0);

    const Ui::CPulseWindow& form = window.Form();
    // A document with no stored ranges gives one default row, 500–2500 MHz. The trigger level
    // shows as "5.00", and the duration combo holds five entries with the first selected.
    EXPECT_EQ(RowTexts(form.m_pRangesTree), QStringList{QStringLiteral("500-2500")});
    EXPECT_EQ(form.m_pRangesTree->topLevelItem(0)->text(2), QStringLiteral("MHz"));
    EXPECT_EQ(form.m_pTriggerLevelEdit->text(), QStringLiteral("5.00"));
    EXPECT_EQ(form.m_pMaxTimeCombo->currentIndex(), 0);
    EXPECT_EQ(form.m_pMaxTimeCombo->count(), 5);
    EXPECT_EQ(form.m_pMaxTimeCombo->itemText(4), QStringLiteral("1 ms - 208 ms"));
    EXPECT_FALSE(form.m_pEnvelopeCheck->isChecked());
    EXPECT_TRUE(form.m_pManualRadio->isChecked());
    EXPECT_TRUE(form.m_pAutoRadio->isHidden());
    EXPECT_TRUE(form.m_pManualRadio->isHidden());
    EXPECT_FALSE(form.m_pStopButton->isEnabled());
    EXPECT_EQ(form.m_pStatusLabel->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(form.m_pCurrentFreqLabel->text().isEmpty());
    // The limits are formatted with 17 significant digits in 'g' form, so a whole-number limit
    // shows without decimals and a fractional one in full.
    EXPECT_EQ(form.m_pStartFreqLabel->text(), QString::number(m_lo, 'g', 17) + QStringLiteral(" MHz"));
    EXPECT_EQ(form.m_pEndFreqLabel->text(), QString::number(m_hi, 'g', 17) + QStringLiteral(" MHz"));
}

// Cases: 7, -3 and 5 (one past the last of five entries) all select entry 0, while 4 and 2 are
// kept. The divider emitted on the first show is twice the index, for example 4 gives 8. The
// corrected index is what ends up stored.
TEST_F(PulseWindowTest, AStoredDurationOutsideTheListCountsAsTheFirst)
{
    const struct
    {
        int stored;
        int index;
    } cases[] = {{7, 0}, {-3, 0}, {5, 0}, {4, 4}, {2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        g_Parameters.SetInt(kSection, QStringLiteral("MaxTime"), c.stored);
        {
            CPulseWindow window;
            EXPECT_EQ(window.Form().m_pMaxTimeCombo->currentIndex(), c.index);
            QSignalSpy divider(&window, &CPulseWindow::clkDivCntChanged);
            // Showing emits clkDivCntChanged exactly once. Hiding emits it again, as the hide test
            // below records.
            window.setVisible(true);
            ASSERT_EQ(divider.count(), 1);
            EXPECT_EQ(divider.at(0).at(0).toInt(), 2 * c.index);
            window.setVisible(false);
        }
        // Read after the window has been hidden and destroyed at the closing brace. The
        // out-of-range value has been written back as the index actually used.
        EXPECT_EQ(g_Parameters.GetInt(kSection, QStringLiteral("MaxTime"), -1), c.index);
    }
}

// The count is stored as text so that damaged values can be tried. "2.9" truncates to 2 rows.
// "0.5", "-5", "nan", "inf" and counts beyond int ("1e30", "3e9") give the single default row.
// "2147483647" and "5000" load 1000 rows, the most kept.
TEST_F(PulseWindowTest, TheStoredRangeCountIsCheckedBeforeItIsUsed)
{
    const struct
    {
        const char* count;
        int rows;
        bool defaultRow;
    } cases[] = {
        // A count beyond any int is damaged, a large one loads as many rows as are kept at most.
        {"2.9", 2, false},     {"1", 1, false},  {"nan", 1, true},
        {"1e30", 1, true},     {"3e9", 1, true}, {"2147483647", 1000, false},
        {"-5", 1, true},       {"0.5", 1, true}, {"inf", 1, true},
        {"5000", 1000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        g_Parameters.SetString(kSection, QStringLiteral("RangesCount"), QLatin1String(c.count));
        // Only entries 0 and 1 are written. They stay in the same document across all cases, so
        // the first rows are always 100.5–200.25 and 101.5–201.25.
        for (int i = 0; i < 2; ++i)
        {
            g_Parameters.SetDouble(kSection, QStringLiteral("StartFreq%1").arg(i), 100.5 + i);
            g_Parameters.SetDouble(kSection, QStringLiteral("EndFreq%1").arg(i), 200.25 + i);
        }
        // Each window is destroyed at the end of its loop pass. That destruction writes the count
        // back, which the checks after the loop rely on.
        CPulseWindow window;
        const QTreeWidget* tree = window.Form().m_pRangesTree;
        ASSERT_EQ(tree->topLevelItemCount(), c.rows);
        EXPECT_EQ(tree->topLevelItem(0)->text(0),
                  c.defaultRow ? QStringLiteral("500") : QStringLiteral("100.5"));
        EXPECT_EQ(tree->topLevelItem(0)->text(1),
                  c.defaultRow ? QStringLiteral("2500") : QStringLiteral("200.25"));
        if (c.rows == 2)
        {
            EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("101.5"));
        }
    }
    // The count and the rows go back as doubles.
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("RangesCount"), QString()),
              QStringLiteral("1000.000000"));
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("StartFreq1"), QString()),
              QStringLiteral("101.500000"));
}

// The add dialog opens prefilled from m_dStartFreq and m_dEndFreq, formatted with five decimals,
// for example "433.00000". The channel limits themselves are accepted, and so is a range whose
// start equals its end.
TEST_F(PulseWindowTest, AddTakesRangesInsideTheChannelAndAsksAgainWithWhatWasTyped)
{
    CPulseWindow window;
    window.m_dStartFreq = 433.0;
    window.m_dEndFreq = 435.5;
    QTreeWidget* tree = window.Form().m_pRangesTree;
    const QString lo = QString::number(m_lo, 'f', 5);
    const QString hi = QString::number(m_hi, 'f', 5);
    {
        // The channel's limits themselves, and a range of one frequency, are taken.
        QStringList shown;
        CScriptedPrompt prompt;
        // The two scripted dialogs are used in order, one for each OnAddButton call. The new rows
        // follow the default row, at indices 1 and 2.
        prompt.RunDialog(TypeRange(lo, hi, &shown), QStringLiteral("FrequencyRange"))
            .RunDialog(TypeRange(QStringLiteral("868"), QStringLiteral("868"), &shown),
                       QStringLiteral("FrequencyRange"));
        window.OnAddButton();
        window.OnAddButton();
        EXPECT_EQ(shown.mid(0, 3), (QStringList{QStringLiteral("Frequency Range"),
                                                QStringLiteral("433.00000"), QStringLiteral("435.50000")}));
    }
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Rows show their bounds with six significant digits in 'g' form, so a typed "868" stays
    // "868".
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString::number(m_lo, 'g', 6));
    EXPECT_EQ(tree->topLevelItem(1)->text(1), QString::number(m_hi, 'g', 6));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("868"));
    EXPECT_EQ(tree->topLevelItem(2)->text(2), QStringLiteral("MHz"));

    // Each case breaks exactly one rule: a start below m_lo, an end above m_hi, or a start greater
    // than its end. Each has its own warning text.
    const struct
    {
        QString start;
        QString end;
        const char* warning;
    } refused[] = {
        {QString::number(m_lo - 1.0, 'f', 5), QStringLiteral("900"), "Wrong start frequency!"},
        {QStringLiteral("900"), QString::number(m_hi + 1.0, 'f', 5), "Wrong end frequency!"},
        {QStringLiteral("900"), QStringLiteral("800"), "Wrong range!"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.warning);
        QStringList shown;
        CScriptedPrompt prompt;
        // The warning is acknowledged and the dialog opens again, and rejecting it then adds
        // nothing. Pending() being 0 proves all three scripted steps were used, so the reopening
        // really happened.
        prompt.RunDialog(TypeRange(c.start, c.end, &shown), QStringLiteral("FrequencyRange"))
            .Answer(QMessageBox::Ok, QLatin1String(c.warning))
            .RunDialog([](QDialog&) { return int(QDialog::Rejected); }, QStringLiteral("FrequencyRange"));
        window.OnAddButton();
        EXPECT_EQ(prompt.Pending(), 0u);
        // Cancelled after the warning: nothing added.
        EXPECT_EQ(tree->topLevelItemCount(), 3);
    }

    // After a warning the dialog shows what was typed; correcting it adds the range.
    QStringList shown;
    CScriptedPrompt prompt;
    prompt.RunDialog(TypeRange(QStringLiteral("900"), QStringLiteral("800"), &shown))
        .Answer(QMessageBox::Ok, QStringLiteral("Wrong range!"))
        .RunDialog(TypeRange(QStringLiteral("800"), QStringLiteral("900"), &shown));
    window.OnAddButton();
    // Six texts means the dialog opened twice. Entries 4 and 5 show the rejected input as it was
    // typed, reformatted to five decimals: "900" becomes "900.00000".
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.at(4), QStringLiteral("900.00000"));
    EXPECT_EQ(shown.at(5), QStringLiteral("800.00000"));
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QStringLiteral("800"));

    // Delete takes the current row away, and nothing without one.
    tree->setCurrentItem(tree->topLevelItem(0));
    window.Form().m_pDeleteButton->click();
    EXPECT_EQ(RowTexts(tree).first(),
              QString::number(m_lo, 'g', 6) + QStringLiteral("-") + QString::number(m_hi, 'g', 6));
    tree->setCurrentItem(nullptr);
    window.OnDeleteButton();
    EXPECT_EQ(tree->topLevelItemCount(), 3);
}

// Next and Prev move the detector by 61 MHz and clamp to the channel's limits. From m_lo+100 the
// result is m_lo+161. From m_hi-30 it stops at m_hi, since 31 MHz past the top is cut off. A
// fractional start keeps its fraction: m_lo+100.25 gives m_lo+161.25.
TEST_F(PulseWindowTest, StepsMoveBy61MHzWithinTheChannel)
{
    CPulseWindow window;
    CRetuneAtOnce retune;
    // Read after the wrapper is installed, so this is the wrapper. Every retune through it is
    // applied at once.
    IPulseDetect* detector = g_DeviceThread.m_pPulseDetect;
    const struct
    {
        const char* name;
        double from;
        bool up;
        double to;
    } cases[] = {
        {"Step+ near the top", m_hi - 30.0, true, m_hi},
        {"Step+ inside", m_lo + 100.0, true, m_lo + 161.0},
        {"Step+ from a fraction", m_lo + 100.25, true, m_lo + 161.25},
        {"Step- near the start", m_lo + 10.0, false, m_lo},
        {"Step- inside", m_lo + 200.0, false, m_lo + 139.0},
        {"Step- from a fraction", m_lo + 200.75, false, m_lo + 139.75},
    };
    QSlider* slider = window.Form().m_pFreqSlider;
    // The detector at a frequency, and the slider showing it as a search leaves it.
    auto tuneTo = [&](double freqMHz)
    {
        detector->SetCurrentFreq(freqMHz);
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(freqMHz));
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tuneTo(c.from);
        (c.up ? window.Form().m_pNextButton : window.Form().m_pPrevButton)->click();
        // The detector keeps the exact value; the slider shows its whole megahertz.
        EXPECT_DOUBLE_EQ(detector->GetCurrentFreq(), c.to);
        EXPECT_EQ(window.Form().m_pFreqSlider->value(), static_cast<int>(c.to));
    }

    // A channel that starts at a fraction: Step- stops on its start, not on the whole megahertz below.
    IChannel* channel = g_DeviceThread.GetChannel(-1);
    channel->SetStartFreq(m_lo + 0.5);
    tuneTo(m_lo + 10.0);
    window.Form().m_pPrevButton->click();
    EXPECT_DOUBLE_EQ(detector->GetCurrentFreq(), m_lo + 0.5);
    channel->SetStartFreq(m_lo);
}

TEST_F(PulseWindowTest, StartLocksTheSettingsAndStopFreesThemInTheirSignalOrder)
{
    g_Parameters.SetInt(kSection, QStringLiteral("MaxTime"), 3);
    CPulseWindow window;
    const Ui::CPulseWindow& form = window.Form();
    QWidget* const settings[] = {form.m_pRangesTree,       form.m_pAddButton,  form.m_pDeleteButton,
                                 form.m_pMaxTimeCombo,     form.m_pAutoRadio,  form.m_pManualRadio,
                                 form.m_pTriggerLevelEdit, form.m_pFreqSlider, form.m_pPrevButton,
                                 form.m_pNextButton,       form.m_pStartButton};
    SignalLog log(window);
    form.m_pTriggerLevelEdit->setText(QStringLiteral("12.5"));
    form.m_pStartButton->click();
    ASSERT_TRUE(g_DeviceThread.m_pPulseDetect->IsRunning());
    EXPECT_EQ(log.Take(), (Names{"triggerLevelChanged 0.0125", "closeViewPulse", "started"}));
    for (QWidget* widget : settings)
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(form.m_pStopButton->isEnabled());
    EXPECT_EQ(form.m_pStatusLabel->text(), QStringLiteral("Digital signals detection started"));
    // The detector receives the single default range 500–2500 and the level computed from the
    // edit.
    const PULSE_DETECT_PARAMS& params = g_DeviceThread.m_pPulseDetect->GetSettings();
    ASSERT_EQ(params.ranges.size(), 1u);
    EXPECT_EQ(params.ranges[0].start, 500.0);
    EXPECT_EQ(params.ranges[0].end, 2500.0);
    EXPECT_DOUBLE_EQ(params.level, 0.0125);

    // While searching, the slider only shows where the detector is.
    const double searching = g_DeviceThread.m_pPulseDetect->GetCurrentFreq();
    window.OnFreqSliderMoved(1234);
    EXPECT_EQ(form.m_pCurrentFreqLabel->text(), QStringLiteral("1234 MHz"));
    EXPECT_EQ(g_DeviceThread.m_pPulseDetect->GetCurrentFreq(), searching);
    window.OnTimer();
    EXPECT_EQ(form.m_pStatusLabel->text(),
              QStringLiteral("Searching for digital signals. 0 signals found so far..."));
    EXPECT_EQ(form.m_pCurrentFreqLabel->text(), QStringLiteral("500 MHz"));
    // Discards anything the timer tick emitted, so the next check sees only what Stop emits.
    log.Take();

    // Stop emits stopped and then the divider for the stored duration, 2 × 3 = 6. It enables the
    // settings again and disables Stop itself.
    form.m_pStopButton->click();
    EXPECT_FALSE(g_DeviceThread.m_pPulseDetect->IsRunning());
    EXPECT_EQ(log.Take(), (Names{"stopped", "clkDivCntChanged 6"}));
    for (QWidget* widget : settings)
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_FALSE(form.m_pStopButton->isEnabled());
    EXPECT_EQ(form.m_pStatusLabel->text(), QStringLiteral("Ready"));
}

// The ranges show six digits; what the detector searches and what is stored is the exact frequency
// (as the settings store it, to six decimals), whether it was stored or typed.
TEST_F(PulseWindowTest, RangesNobodyEditedAreSearchedAndStoredExactly)
{
    // The range is stored with more digits than the row shows. The row reads "5800.12", yet the
    // detector must receive 5800.12345.
    g_Parameters.SetDouble(kSection, QStringLiteral("RangesCount"), 1);
    g_Parameters.SetDouble(kSection, QStringLiteral("StartFreq0"), 5800.12345);
    g_Parameters.SetDouble(kSection, QStringLiteral("EndFreq0"), 5800.98765);
    {
        CPulseWindow window;
        QTreeWidget* tree = window.Form().m_pRangesTree;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("5800.12"));
        {
            QStringList shown;
            CScriptedPrompt prompt;
            prompt.RunDialog(TypeRange(QStringLiteral("433.123456"), QStringLiteral("433.654321"), &shown),
                             QStringLiteral("FrequencyRange"));
            window.OnAddButton();
        }
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        // Start is pressed and the ranges are copied before Stop is pressed, so the detector's
        // settings are read while it is running.
        window.Form().m_pStartButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pPulseDetect->IsRunning());
        const std::vector<PULSE_RANGE> ranges = g_DeviceThread.m_pPulseDetect->GetSettings().ranges;
        window.Form().m_pStopButton->click();
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0].start, 5800.12345);
        EXPECT_EQ(ranges[0].end, 5800.98765);
        EXPECT_EQ(ranges[1].start, 433.123456);
        EXPECT_EQ(ranges[1].end, 433.654321);

        // An edited cell counts as typed.
        tree->topLevelItem(1)->setText(1, QStringLiteral("434"));
    }
    // Read after the window was destroyed at the closing brace, when it saved each bound with six
    // decimals.
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("StartFreq0"), QString()),
              QStringLiteral("5800.123450"));
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("EndFreq0"), QString()),
              QStringLiteral("5800.987650"));
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("StartFreq1"), QString()),
              QStringLiteral("433.123456"));
    EXPECT_EQ(g_Parameters.GetString(kSection, QStringLiteral("EndFreq1"), QString()),
              QStringLiteral("434.000000"));
}

TEST_F(PulseWindowTest, StartWithoutRangesWarnsAndStaysIdle)
{
    CPulseWindow window;
    // Deleting the only top-level item removes it from the tree. Start then finds no range, shows
    // the scripted warning and emits nothing.
    delete window.Form().m_pRangesTree->topLevelItem(0);
    SignalLog log(window);
    CScriptedPrompt prompt;
    prompt.Answer(QMessageBox::Ok, QStringLiteral("No one frequency range specified!"));
    window.OnStartButton();
    EXPECT_FALSE(g_DeviceThread.m_pPulseDetect->IsRunning());
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(window.Form().m_pStartButton->isEnabled());
    EXPECT_TRUE(window.Form().m_pRangesTree->isEnabled());
}

TEST_F(PulseWindowTest, HidingDuringASearchStopsItBeforeGivingTheInputBack)
{
    // MaxTime 1 makes the divider 2. Hiding during a search stops it first and emits stopped and
    // divider 2. It then emits enableTrigger 0 and divider 0 while giving the input back.
    g_Parameters.SetInt(kSection, QStringLiteral("MaxTime"), 1);
    CPulseWindow window;
    window.setVisible(true);
    window.OnStartButton();
    ASSERT_TRUE(g_DeviceThread.m_pPulseDetect->IsRunning());
    SignalLog log(window);
    window.setVisible(false);
    EXPECT_FALSE(g_DeviceThread.m_pPulseDetect->IsRunning());
    EXPECT_EQ(log.Take(), (Names{"stopped", "clkDivCntChanged 2", "enableTrigger 0", "clkDivCntChanged 0"}));
    EXPECT_TRUE(window.Form().m_pStartButton->isEnabled());

    // On another input the window is only shown and hidden.
    IControlBits* bits = g_DeviceThread.m_pControlBits;
    // Channels are added until index 2 exists, so SetChannelType(2) can succeed. On that input,
    // showing and hiding the window emit no signals.
    while (bits->GetChannelCount() <= 2)
        bits->AddChannel(bits->GetChannelCount(), L"T", L"Type", 61e6);
    ASSERT_TRUE(g_DeviceThread.SetChannelType(2));
    window.setVisible(true);
    window.setVisible(false);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(PulseWindowTest, HidingTheHiddenWindowLeavesTheInputAsOthersSetIt)
{
    CPulseWindow window;
    IAdf4350* adf = g_DeviceThread.m_pAdf;
    SignalLog log(window);
    // Another window has the synthesiser off and only-DDC on, as a running GSM analysis does.
    adf->SetEnabled(false);
    adf->SetOnlyDdc(true);

    // Every channel switch hides the pulse window, shown or not.
    window.setVisible(false);
    window.setVisible(false);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(adf->IsEnabled());
    EXPECT_TRUE(adf->IsOnlyDdc());

    // Shown and hidden once, it gives back what it found; a second hide changes nothing more.
    adf->SetOnlyDdc(false);
    adf->SetEnabled(true);
    // The first show saves the synthesiser state and turns it off with only-DDC on; a second show
    // saves nothing new. The hide then restores the state found at the first show, enabled and not
    // only-DDC. A second hide leaves the synthesiser's enabled flag, just set to false here,
    // alone.
    window.setVisible(true);
    window.setVisible(true);
    EXPECT_FALSE(adf->IsEnabled());
    EXPECT_TRUE(adf->IsOnlyDdc());
    window.setVisible(false);
    EXPECT_TRUE(adf->IsEnabled());
    EXPECT_FALSE(adf->IsOnlyDdc());
    log.Take();
    adf->SetEnabled(false);
    window.setVisible(false);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(adf->IsEnabled());
    // Re-enables the synthesiser so the shared device object is left enabled after the test.
    adf->SetEnabled(true);
}

TEST_F(PulseWindowTest, TheThresholdRadiosAskForTheTrigger)
{
    CPulseWindow window;
    SignalLog log(window);
    window.Form().m_pTriggerLevelEdit->setText(QStringLiteral("7.5"));
    // Only a checked Auto radio asks for the trigger. Unchecking it, as the call with false stands
    // for, emits nothing.
    window.OnAutoRadioClicked(true);
    window.OnAutoRadioClicked(false);
    EXPECT_EQ(log.Take(), (Names{"enableTrigger 1"}));
    // A checked Manual radio asks for the trigger and also sends the level, 7.5 divided by 1000
    // giving 0.0075. Return in the edit sends only the level.
    window.OnManualRadioClicked(true);
    window.OnManualRadioClicked(false);
    EXPECT_EQ(log.Take(), (Names{"enableTrigger 1", "triggerLevelChanged 0.0075"}));
    QTest::keyClick(window.Form().m_pTriggerLevelEdit, Qt::Key_Return);
    EXPECT_EQ(log.Take(), (Names{"triggerLevelChanged 0.0075"}));
    // Emitting activated(4) directly acts like picking the fifth duration, so the divider goes out
    // at once as 2 × 4 = 8.
    window.Form().m_pMaxTimeCombo->activated(4);
    EXPECT_EQ(log.Take(), (Names{"clkDivCntChanged 8"}));
}

TEST_F(PulseWindowTest, TheLogOpensFromTheWindowAndItsClosingEndsTheShownPulse)
{
    QWidget parent;
    // The window is allocated on the heap so the test can delete it before the parent goes. The
    // log window is created under the same parent, not under the pulse window.
    auto* window = new CPulseWindow(&parent);
    CPulseLogWindow* logWindow = window->LogWindow();
    ASSERT_NE(logWindow, nullptr);
    // Created beside the window, under the same parent.
    EXPECT_EQ(logWindow->parent(), &parent);
    EXPECT_FALSE(logWindow->isVisible());
    // The parent has to be shown before the View Log click can make the log window visible.
    parent.show();
    SignalLog log(*window);
    window->Form().m_pViewLogButton->click();
    EXPECT_TRUE(logWindow->isVisible());
    EXPECT_TRUE(log.Take().empty());
    // Hiding the log makes the pulse window emit closeViewPulse. Opening the log emitted nothing.
    logWindow->hide();
    EXPECT_EQ(log.Take(), (Names{"closeViewPulse"}));

    // What the log asks of the main window goes out unchanged.
    emit logWindow->savePulse(QStringLiteral("/tmp/a_rod.img"));
    EXPECT_EQ(log.Take(), (Names{"savePulse /tmp/a_rod.img"}));

    // The window saves the log's dock state when it goes.
    logWindow->setGeometry(40, 50, 300, 200);
    // Deleting the pulse window stores the log window's geometry under "PulseLog", here Left 40
    // and Top 50.
    delete window;
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("PulseLog"), QStringLiteral("Left"), 0), 40);
    EXPECT_EQ(g_Parameters.GetInt(QStringLiteral("PulseLog"), QStringLiteral("Top"), 0), 50);
}

TEST_F(PulseWindowTest, ALanguageChangeKeepsWhatTheLabelsShow)
{
    CPulseWindow window;
    const Ui::CPulseWindow& form = window.Form();
    const QString start = form.m_pStartFreqLabel->text();
    ASSERT_FALSE(start.isEmpty());
    // Start and one timer tick give the status and frequency texts that the language change must
    // keep.
    window.OnStartButton();
    window.OnTimer();
    const QString status = form.m_pStatusLabel->text();
    QEvent change(QEvent::LanguageChange);
    // Retranslating must not reset the labels. The status, the start label and the current
    // frequency stay as they were, and only the translatable title is set again.
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(form.m_pStatusLabel->text(), status);
    EXPECT_EQ(form.m_pStartFreqLabel->text(), start);
    EXPECT_EQ(form.m_pCurrentFreqLabel->text(), QStringLiteral("500 MHz"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pulse Detector Window"));
    window.OnStopButton();
    // Once stopped, a language change shows "Ready" again.
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(form.m_pStatusLabel->text(), QStringLiteral("Ready"));

    // The log's count stays the list's, filtered or not.
    CPulseLogWindow* log = window.LogWindow();
    // With the filter on and an empty list, the events label must still read "0 events filtered"
    // after the language change.
    log->m_Filter.enabled = true;
    log->FillList();
    QCoreApplication::sendEvent(log, &change);
    EXPECT_EQ(log->Form().m_pEventsLabel->text(), QStringLiteral("0 events filtered"));
}
