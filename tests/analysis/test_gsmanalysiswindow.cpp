/*
 * Tests the GSM analysis window's form, stored settings and polling against g_DeviceThread's GSM
 * analysis object. Settings go into the file through SetKey before a window is built. Spectra are
 * fed straight into the analysis with Process, and OnTimer is called by hand to move finished
 * results into the histogram widget. Edits are driven through Edit, which imitates a user
 * finishing an edit, and the results are read back from the file with Key. The last test watches
 * the settings directory with inotify to count how often one change rewrites the file.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include <vector>

#include "devicethread.h"
#include "fftoptions.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "histogramwidget.h"
#include "parameters.h"
#include "programstart.h"

// The GSM analysis window on its form, over the library's real GSM analysis. Each test runs in its own
// process on a fresh settings file and library core.

namespace
{
// The window's spectrum width: 300 points of a test spectrum make 0.1 MHz per point.
constexpr double kSpectrumWidth = 30.0;

class GsmAnalysisWindowTest : public testing::Test
{
protected:
    // The analysis pointer is taken after the program-start state is loaded, from the core that
    // state set up.
    void SetUp() override
    {
        LoadProgramStartState();
        gsm = g_DeviceThread.m_pGsmAnalysis;
    }

    static QSettings PlainKeys() { return QSettings(g_Parameters.FilePath(), QSettings::IniFormat); }
    // Reads one key of the GsmAnalysisWindow section from the file. An absent key gives an invalid
    // QVariant, which the form test uses to show that nothing was stored.
    static QVariant Key(const char* key)
    {
        return PlainKeys().value(QStringLiteral("GsmAnalysisWindow/") + QLatin1String(key));
    }
    // The temporary QSettings is destroyed at the end of the statement, which writes the key to
    // the file before a window is built.
    static void SetKey(const char* key, const QVariant& value)
    {
        PlainKeys().setValue(QStringLiteral("GsmAnalysisWindow/") + QLatin1String(key), value);
    }

    IGsmAnalysis* gsm = nullptr;
};

// QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to run the
// window's handler as a finished user edit would.
void Edit(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}
}  // namespace

// Checks object names, titles, tips, widths and spin limits, then the defaults of a first start on
// an empty settings file.
TEST_F(GsmAnalysisWindowTest, FormHasEveryObjectNameTextAndTip)
{
    CGsmAnalysisWindow window(kSpectrumWidth);
    EXPECT_EQ(window.objectName(), QStringLiteral("GsmAnalysisWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("GSM Analysis"));
    EXPECT_EQ(window.minimumSize(), QSize(256, 555));
    EXPECT_TRUE(window.isFloating());
    EXPECT_EQ(window.allowedAreas(), Qt::NoDockWidgetArea);
    for (const char* name : {"m_pHistogramView", "groupBox_4",        "m_pG900Radio",
                             "m_pG1800Radio",    "groupBox",          "label",
                             "label_2",          "label_4",           "label_5",
                             "m_pStartFreqEdit", "m_pChannelsSpin",   "m_pBandwidthEdit",
                             "groupBox_3",       "m_pHistAverOff",    "m_pHistAverPeak",
                             "m_pHistAver1",     "m_pHistAver2",      "label_3",
                             "m_pAverCountEdit", "groupBox_2",        "m_pChAverPeak",
                             "m_pChAver1",       "m_pStartStopButton"})
        EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    const Ui::CGsmAnalysisWindowClass& ui = window.Form();
    EXPECT_EQ(ui.groupBox_4->title(), QStringLiteral("GSM Mode"));
    EXPECT_EQ(ui.groupBox->title(), QStringLiteral("Settings"));
    EXPECT_EQ(ui.groupBox_3->title(), QStringLiteral("Histogram Averaging"));
    EXPECT_EQ(ui.groupBox_2->title(), QStringLiteral("Averaging in channel"));
    EXPECT_EQ(ui.label->text(), QStringLiteral("Start Freq.:"));
    EXPECT_EQ(ui.label_5->text(), QStringLiteral("MHz"));
    EXPECT_EQ(ui.m_pStartFreqEdit->toolTip(), QStringLiteral("Start frequency for analysis, MHz"));
    EXPECT_EQ(ui.m_pChannelsSpin->toolTip(), QStringLiteral("Channels to display"));
    EXPECT_EQ(ui.m_pBandwidthEdit->toolTip(), QStringLiteral("Channel bandwidth, MHz"));
    EXPECT_EQ(ui.m_pAverCountEdit->toolTip(), QStringLiteral("Count of samples for histogram averaging"));
    for (QLineEdit* edit : {ui.m_pStartFreqEdit, ui.m_pBandwidthEdit, ui.m_pAverCountEdit})
    {
        EXPECT_EQ(edit->minimumWidth(), 50);
        EXPECT_EQ(edit->maximumWidth(), 50);
    }
    EXPECT_EQ(ui.m_pChannelsSpin->minimum(), 0);
    EXPECT_EQ(ui.m_pChannelsSpin->maximum(), 99);

    // A first start: the defaults, nothing pushed and nothing stored.
    EXPECT_EQ(ui.m_pStartFreqEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(ui.m_pBandwidthEdit->text(), QStringLiteral("0.2"));
    EXPECT_EQ(ui.m_pChannelsSpin->value(), 80);
    EXPECT_EQ(ui.m_pAverCountEdit->text(), QStringLiteral("4"));
    EXPECT_TRUE(ui.m_pHistAverPeak->isChecked());
    EXPECT_TRUE(ui.m_pChAverPeak->isChecked());
    // The Channels key is absent, so building the window alone writes nothing.
    EXPECT_FALSE(Key("Channels").isValid());
    // The histogram starts with a 30 dB span.
    EXPECT_DOUBLE_EQ(ui.m_pHistogramView->m_dUpperLevel, ui.m_pHistogramView->m_dLowerLevel + 30.0);
    EXPECT_EQ(ui.m_pHistogramView->m_nMinBarWidth, 10);
    EXPECT_FALSE(ui.m_pHistogramView->m_bShowValues);
}

// Every form text is overwritten, and then a LanguageChange event must set each one back. The
// analysis is started first because the Start/Stop button must keep Stop rather than fall back to
// Start.
TEST_F(GsmAnalysisWindowTest, LanguageChangeSetsEveryFormTextAgain)
{
    CGsmAnalysisWindow window(kSpectrumWidth);
    window.setVisible(true);
    window.OnStartStopButton();
    const Ui::CGsmAnalysisWindowClass& ui = window.Form();
    for (QGroupBox* box : {ui.groupBox, ui.groupBox_2, ui.groupBox_3, ui.groupBox_4})
        box->setTitle(QStringLiteral("x"));
    for (QLabel* label : {ui.label, ui.label_2, ui.label_3, ui.label_4, ui.label_5})
        label->setText(QStringLiteral("x"));
    for (QWidget* widget : std::vector<QWidget*>{ui.m_pStartFreqEdit, ui.m_pChannelsSpin, ui.m_pBandwidthEdit,
                                                 ui.m_pAverCountEdit})
        widget->setToolTip(QStringLiteral("x"));
    ui.m_pG900Radio->setText(QStringLiteral("x"));
    window.setWindowTitle(QStringLiteral("x"));

    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event synchronously, so the checks below see its effect.
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("GSM Analysis"));
    EXPECT_EQ(ui.groupBox->title(), QStringLiteral("Settings"));
    EXPECT_EQ(ui.groupBox_2->title(), QStringLiteral("Averaging in channel"));
    EXPECT_EQ(ui.groupBox_3->title(), QStringLiteral("Histogram Averaging"));
    EXPECT_EQ(ui.groupBox_4->title(), QStringLiteral("GSM Mode"));
    EXPECT_EQ(ui.label->text(), QStringLiteral("Start Freq.:"));
    EXPECT_EQ(ui.label_2->text(), QStringLiteral("Channels:"));
    EXPECT_EQ(ui.label_3->text(), QStringLiteral("Aver. Count:"));
    EXPECT_EQ(ui.label_4->text(), QStringLiteral("Bandwidth:"));
    EXPECT_EQ(ui.label_5->text(), QStringLiteral("MHz"));
    EXPECT_EQ(ui.m_pStartFreqEdit->toolTip(), QStringLiteral("Start frequency for analysis, MHz"));
    EXPECT_EQ(ui.m_pChannelsSpin->toolTip(), QStringLiteral("Channels to display"));
    EXPECT_EQ(ui.m_pBandwidthEdit->toolTip(), QStringLiteral("Channel bandwidth, MHz"));
    EXPECT_EQ(ui.m_pAverCountEdit->toolTip(), QStringLiteral("Count of samples for histogram averaging"));
    EXPECT_EQ(ui.m_pG900Radio->text(), QStringLiteral("GSM 900"));
    // The running analysis keeps its button.
    EXPECT_EQ(ui.m_pStartStopButton->text(), QStringLiteral("Stop"));
    // Hiding stops the running analysis before the window is destroyed.
    window.setVisible(false);
}

// The destructor must stop a running analysis and enable m_pAdf again, while a window that never
// started must leave m_pAdf as it is.
TEST_F(GsmAnalysisWindowTest, DestroyingARunningWindowStopsTheAnalysisAndLetsTheSynthesiserScan)
{
    {
        CGsmAnalysisWindow window(kSpectrumWidth);
        window.setVisible(true);
        window.OnStartStopButton();
        ASSERT_TRUE(gsm->IsRunning());
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
    }
    EXPECT_FALSE(gsm->IsRunning());
    EXPECT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());

    // A window that did not run leaves the synthesiser as it is.
    g_DeviceThread.m_pAdf->SetEnabled(false);
    {
        CGsmAnalysisWindow window(kSpectrumWidth);
        window.setVisible(true);
    }
    EXPECT_FALSE(g_DeviceThread.m_pAdf->IsEnabled());
}

// Stored texts that are not finite numbers show as 0. Typed ones store 0, and the spectrum fed in
// shows that the analysis also got a start of 0.
TEST_F(GsmAnalysisWindowTest, StartOrBandwidthThatIsNoFiniteNumberPushesAndStoresZero)
{
    SetKey("StartFreq", QStringLiteral("nan"));
    SetKey("Bandwidth", QStringLiteral("inf"));
    SetKey("TotalAver", 0);  // every spectrum completes a cycle
    CGsmAnalysisWindow window(kSpectrumWidth);
    const Ui::CGsmAnalysisWindowClass& ui = window.Form();
    EXPECT_EQ(ui.m_pStartFreqEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(ui.m_pBandwidthEdit->text(), QStringLiteral("0"));

    // Three channels of 0.2 MHz over points 0.1 MHz wide: each channel covers two points.
    ui.m_pChannelsSpin->setValue(3);
    for (const char* text : {"nan", "inf", "-inf", "junk"})
    {
        // The bandwidth is reset first so every pass measures channels of two points.
        Edit(ui.m_pBandwidthEdit, QStringLiteral("0.2"));
        Edit(ui.m_pStartFreqEdit, QLatin1String(text));
        EXPECT_EQ(Key("StartFreq").toDouble(), 0.0) << text;
        // Channels from point 0, two points each: a start that is not a number would read -80.
        gsm->Process(std::vector<double>(300, -45.0));
        // Three channels, each the flat -45; with a start of 0 they begin at point 0.
        EXPECT_EQ(gsm->GetResults(), (std::vector<double>{-45.0, -45.0, -45.0})) << text;

        Edit(ui.m_pStartFreqEdit, QStringLiteral("1"));
        // Now the bandwidth gets the bad text, while the start keeps the valid 1 just stored.
        Edit(ui.m_pBandwidthEdit, QLatin1String(text));
        EXPECT_EQ(Key("Bandwidth").toDouble(), 0.0) << text;
        EXPECT_DOUBLE_EQ(Key("StartFreq").toDouble(), 1.0);
    }
}

// A stored TotalAver of 7 and BandAver of 3 leave the form on m_pHistAverPeak and m_pChAver1. The
// file keeps 7 until a setting changes, and then both modes are written as the radios show them,
// here 1 and 1.
TEST_F(GsmAnalysisWindowTest, StoredHistogramModeOutsideTheRadiosLeavesPeak)
{
    SetKey("TotalAver", 7);
    SetKey("BandAver", 3);
    CGsmAnalysisWindow window(kSpectrumWidth);
    const Ui::CGsmAnalysisWindowClass& ui = window.Form();
    EXPECT_TRUE(ui.m_pHistAverPeak->isChecked());
    EXPECT_TRUE(ui.m_pChAver1->isChecked());
    EXPECT_EQ(Key("TotalAver").toInt(), 7);
    // Changing the channel count writes these mode keys too, not just Channels.
    ui.m_pChannelsSpin->setValue(12);
    EXPECT_EQ(Key("TotalAver").toInt(), 1);
    EXPECT_EQ(Key("BandAver").toInt(), 1);
    EXPECT_EQ(Key("Channels").toInt(), 12);
}

// With AverCount 2 and TotalAver 2, a cycle takes two spectra and gives their mean per channel.
// OnTimer shows the last finished cycle, and it fits the scale to the bars shown before it
// replaces them.
TEST_F(GsmAnalysisWindowTest, EachPollShowsOneBarPerChannelFromTheLastFinishedCycle)
{
    SetKey("StartFreq", 0.0);
    SetKey("AverCount", 2);
    SetKey("TotalAver", 2);  // the mean over two spectra
    CGsmAnalysisWindow window(kSpectrumWidth);
    const Ui::CGsmAnalysisWindowClass& ui = window.Form();
    CQHistogramWidget* histogram = ui.m_pHistogramView;
    // Start 0 and the default bandwidth of 0.2 give three channels of two points each, from point
    // 0.
    ui.m_pChannelsSpin->setValue(3);
    window.setVisible(true);
    window.OnStartStopButton();

    gsm->Process(std::vector<double>(300, -40.0));
    window.OnTimer();
    EXPECT_TRUE(histogram->m_Bars.empty());  // the cycle is not finished
    gsm->Process(std::vector<double>(300, -60.0));
    const double lowerBefore = histogram->m_dLowerLevel;
    window.OnTimer();
    ASSERT_EQ(histogram->m_Bars.size(), 3u);
    // Bars are labelled from 1, not 0.
    EXPECT_EQ(histogram->m_Bars[0].label, QStringLiteral("1"));
    EXPECT_EQ(histogram->m_Bars[2].label, QStringLiteral("3"));
    // The mean of -40 and -60 is -50.
    EXPECT_DOUBLE_EQ(histogram->m_Bars[1].level, -50.0);
    // The scale was fitted to the bars shown before (none), not to the new ones.
    EXPECT_NE(lowerBefore, 29.0);
    EXPECT_DOUBLE_EQ(histogram->m_dLowerLevel, 29.0);

    // The next poll fits the scale to the levels it showed.
    gsm->Process(std::vector<double>(300, -70.0));
    gsm->Process(std::vector<double>(300, -70.0));
    window.OnTimer();
    // Fitted to the previous poll's bars at -50: 1 dB below gives -51.
    EXPECT_DOUBLE_EQ(histogram->m_dLowerLevel, -51.0);
    EXPECT_DOUBLE_EQ(histogram->m_Bars[0].level, -70.0);

    // No channels, no bars.
    ui.m_pChannelsSpin->setValue(0);
    // Two spectra again finish a cycle, now with no channels.
    gsm->Process(std::vector<double>(300, -70.0));
    gsm->Process(std::vector<double>(300, -70.0));
    window.OnTimer();
    EXPECT_TRUE(histogram->m_Bars.empty());
    window.setVisible(false);
}

// Each change of a setting writes the settings file once, not once per key.
TEST_F(GsmAnalysisWindowTest, ASettingsChangeWritesTheSettingsFileOnce)
{
    CGsmAnalysisWindow window(kSpectrumWidth);
    // Written first so that the file exists before its directory is watched.
    SetKey("Channels", 80);
    const QString path = g_Parameters.FilePath();
    ASSERT_TRUE(QFileInfo::exists(path));
    // QSettings writes a new file and renames it over the old one: one rename is one write. The new
    // files' creations are watched too, so that the kernel does not fold repeated renames into one event.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFileInfo(path).absolutePath().toLocal8Bit().constData(),
                                IN_MOVED_TO | IN_CREATE),
              0);
    // Form() returns a const reference, so the edit is cast to non-const to drive it. The handler
    // runs synchronously, so every write is done before the events are read.
    Edit(const_cast<QLineEdit*>(window.Form().m_pBandwidthEdit), QStringLiteral("0.3"));

    int writes = 0;
    // Aligned for inotify_event, since the events are read in place from this buffer.
    alignas(inotify_event) char buffer[16384];
    ssize_t length = 0;
    while ((length = read(watch, buffer, sizeof buffer)) > 0)
    {
        for (char* at = buffer; at < buffer + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Only renames onto the settings file's own name count; the IN_CREATE events of new
            // files are read but not counted.
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 &&
                QString::fromLocal8Bit(event->name) == QFileInfo(path).fileName())
                ++writes;
            // Each record is the fixed header followed by len bytes of name.
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(writes, 1);
    // The one write held the new bandwidth.
    EXPECT_EQ(Key("Bandwidth").toDouble(), 0.3);
}
