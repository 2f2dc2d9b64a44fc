// The range waterfall paused and run again, in demo mode through the main window with the settings of a
// first start and "Write to buffer" on: a new sweep mark that keeps the layout (GSM's Start and Stop, "Only
// DDC" pressed and released) keeps the rows and the buffer file the operator paused to look at, and the
// waterfall goes on after them; a new layout begun while paused (a converter band, a known range) starts
// them anew when it runs again. "Only DDC" released gives the pane back the state of its Pause button.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bufferrecords.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "gsmanalysiswindow.h"
#include "iadf4350.h"
#include "igsmanalysis.h"
#include "knownfreqranges2window.h"
#include "optionswindow.h"
#include "rangeview.h"
#include "tempdir.h"
#include "ui_gsmanalysiswindow.h"
#include "ui_knownfreqranges2window.h"
#include "veltrano.h"
#include "waterfallgraphic.h"

namespace
{
// "6-6.5 GHz" in the options window (offset 1500 MHz).
constexpr const char* kBand = "m_pLMX_Check_4";
// How much history the waterfall holds before the pause, and runs after it, ms.
constexpr qint64 kRowsBeforeMs = 4000;
constexpr qint64 kRowsAfterMs = 3000;

class PausedRowsTest;

// One way through the pause: what is done between Pause pressed and released. Where a mark keeps the
// layout, `held` says whether Pause is pressed at all; where a new layout begins, whether Pause stays pressed
// until the new sweep's data have come, or is released in the same turn.
struct RowsCase
{
    const char* what;
    bool held;
    std::function<void(PausedRowsTest&)> meanwhile;
};

void PrintTo(const RowsCase& rows, std::ostream* os)
{
    *os << rows.what;
}

class PausedRowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        waterfall = dynamic_cast<CQWaterfallGraphic*>(range->GetGraphic(QStringLiteral("Waterfall")));
        pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
        onlyDdc = window->findChild<QPushButton*>(QStringLiteral("m_pOnlyDdcButton"));
        options = window->findChild<COptionsWindow*>();
        gsm = window->findChild<CGsmAnalysisWindow*>();
        ASSERT_TRUE(waterfall && pause && onlyDdc && options && gsm);
        ASSERT_TRUE(onlyDdc->isVisible() && onlyDdc->isEnabled());

        window->findChild<QPushButton*>(QStringLiteral("m_pRangeWaterfallButton"))->click();
        path = QString::fromStdString(dir.File("history.rwb"));
        auto* edit = options->findChild<QLineEdit*>(QStringLiteral("m_pRangeWaterfallBufferPathEdit"));
        auto* check = options->findChild<QCheckBox*>(QStringLiteral("m_pRangeWaterfallWriteToBufferCheck"));
        ASSERT_TRUE(edit && check);
        edit->setText(path);
        if (check->isChecked())
            check->click();
        check->click();
        ASSERT_TRUE(waterfall->HasBufferFile());
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return waterfall->GetRangeEnd() - waterfall->GetRangeStart() >= kRowsBeforeMs; }, 30000))
            << "no rows of the sweep";
        firstMs = waterfall->GetRangeStart();
        const std::vector<std::pair<qint64, double>> records = BufferRecords(path, *waterfall);
        ASSERT_FALSE(records.empty());
        ASSERT_EQ(records.front().first, firstMs) << "the buffer file does not hold the rows";
    }

    void TearDown() override
    {
        if (g_DeviceThread.m_pGsmAnalysis->IsRunning())
            gsm->StopAnalysis();
        if (auto* box = options ? options->findChild<QCheckBox*>(QLatin1String(kBand)) : nullptr)
            if (box->isChecked())
                box->click();
        if (window)
        {
            window->OnCountersTimer();
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
        g_FreqOffset = 0.0;
    }

    // The waterfall has run `ms` past `sinceMs`.
    bool RowsRunFor(qint64 sinceMs, qint64 ms)
    {
        return QTest::qWaitFor([this, sinceMs, ms] { return waterfall->GetRangeEnd() >= sinceMs + ms; },
                               30000);
    }

    qint64 BufferFirstMs()
    {
        const std::vector<std::pair<qint64, double>> records = BufferRecords(path, *waterfall);
        return records.empty() ? -1 : records.front().first;
    }

public:
    // The GSM window shown as a restored dock state shows it; its analysis started and, some parked
    // blocks later, stopped.
    void GsmStartAndStop()
    {
        gsm->show();
        ASSERT_TRUE(gsm->isVisible());
        gsm->Form().m_pStartStopButton->click();
        ASSERT_TRUE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        ASSERT_TRUE(WaitForSweeps(10));
        gsm->Form().m_pStartStopButton->click();
        ASSERT_FALSE(g_DeviceThread.m_pGsmAnalysis->IsRunning());
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsEnabled());
    }

    // "Only DDC" pressed, some blocks taken without the sweep, and released.
    void OnlyDdcOnAndOff()
    {
        onlyDdc->click();
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsOnlyDdc());
        ASSERT_TRUE(WaitForSweeps(5));
        onlyDdc->click();
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsOnlyDdc());
    }

    // "Only DDC" pressed, some blocks taken without the sweep, and switched off by the Analysis window
    // opened, as every window that needs the sweep switches it off.
    void OnlyDdcOffByTheAnalysisWindow()
    {
        onlyDdc->click();
        ASSERT_TRUE(g_DeviceThread.m_pAdf->IsOnlyDdc());
        ASSERT_TRUE(WaitForSweeps(5));
        window->findChild<QPushButton*>(QStringLiteral("m_pAnalysisButton"))->click();
        ASSERT_FALSE(g_DeviceThread.m_pAdf->IsOnlyDdc());
        ASSERT_FALSE(onlyDdc->isChecked());
    }

    // The converter band ticked, acted on at the counters tick.
    void TickBand()
    {
        auto* box = options->findChild<QCheckBox*>(QLatin1String(kBand));
        ASSERT_NE(box, nullptr);
        box->click();
        window->OnCountersTimer();
        ASSERT_EQ(g_FreqOffset.load(), 1500.0);
    }

    // The 791-821 MHz known range ticked in the Ranges window.
    void TickKnownRange()
    {
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        ASSERT_NE(ranges, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
        QTreeWidget* tree = ranges->Form().m_pTreeWidget;
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && row == nullptr; ++i)
            if (tree->topLevelItem(i)->text(2).toDouble() == 791.0 &&
                tree->topLevelItem(i)->text(3).toDouble() == 821.0)
                row = tree->topLevelItem(i);
        ASSERT_NE(row, nullptr) << "no 791-821 MHz range in the known ranges";
        row->setCheckState(0, Qt::Checked);
        ranges->OnTreeItemClicked(row, 0);
    }

    CTempDir dir;
    QString path;
    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    CQWaterfallGraphic* waterfall = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* onlyDdc = nullptr;
    COptionsWindow* options = nullptr;
    CGsmAnalysisWindow* gsm = nullptr;
    qint64 firstMs = 0;
};

class KeptRowsTest : public PausedRowsTest, public testing::WithParamInterface<RowsCase>
{
};

// A new mark over the same window, table and offset: 3 s after the waterfall runs again, its oldest row and
// the buffer file's first record are still those from before, and it has gone on after them. Pause pressed
// throughout stays pressed: the pane is still paused when "Only DDC" is released.
TEST_P(KeptRowsTest, ANewMarkOfTheSameLayoutKeepsTheRowsAndTheBufferFile)
{
    const RowsCase& c = GetParam();
    if (c.held)
    {
        pause->click();
        ASSERT_EQ(range->GetPauseState(), 1);
    }
    c.meanwhile(*this);
    if (HasFatalFailure())
        return;
    if (c.held)
    {
        EXPECT_TRUE(pause->isChecked());
        EXPECT_EQ(range->GetPauseState(), 1) << "the pane runs although its Pause button is pressed";
        EXPECT_EQ(waterfall->GetRangeStart(), firstMs) << "the paused rows went";
        pause->click();
        ASSERT_EQ(range->GetPauseState(), 0);
    }
    const qint64 resumedMs = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(RowsRunFor(resumedMs, kRowsAfterMs)) << "the waterfall did not run again";
    EXPECT_EQ(waterfall->GetRangeStart(), firstMs) << "the rows from before the pause went";
    EXPECT_EQ(BufferFirstMs(), firstMs) << "the buffer file was written anew";
}

INSTANTIATE_TEST_SUITE_P(
    Marks, KeptRowsTest,
    testing::Values(RowsCase{"GsmStartAndStopWhilePaused", true,
                             [](PausedRowsTest& t) { t.GsmStartAndStop(); }},
                    RowsCase{"OnlyDdc", false, [](PausedRowsTest& t) { t.OnlyDdcOnAndOff(); }},
                    RowsCase{"OnlyDdcWhilePaused", true, [](PausedRowsTest& t) { t.OnlyDdcOnAndOff(); }},
                    RowsCase{"OnlyDdcOffByAWindowWhilePaused", true,
                             [](PausedRowsTest& t) { t.OnlyDdcOffByTheAnalysisWindow(); }}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.what); });

class NewLayoutRowsTest : public PausedRowsTest, public testing::WithParamInterface<RowsCase>
{
};

// A new layout begun while the waterfall was paused: the paused rows stay until it runs again, and then the
// rows and the buffer file begin anew, whether the new sweep's data came while it was paused or come only
// after it runs again.
TEST_P(NewLayoutRowsTest, ANewLayoutWhilePausedStartsTheRowsAnewWhenTheyRunAgain)
{
    const RowsCase& c = GetParam();
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 1);
    const qint64 pausedMs = QDateTime::currentMSecsSinceEpoch();
    c.meanwhile(*this);
    if (HasFatalFailure())
        return;
    if (c.held)
    {
        ASSERT_TRUE(WaitForSweeps(4));
        EXPECT_EQ(waterfall->GetRangeStart(), firstMs) << "the paused rows went before the pane ran again";
    }
    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(WaitForSweeps(3));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return waterfall->GetRangeEnd() > waterfall->GetRangeStart(); }, 30000));
    EXPECT_GT(waterfall->GetRangeStart(), pausedMs) << "rows of the layout before stayed";
    EXPECT_GT(BufferFirstMs(), pausedMs) << "the buffer file kept rows of the layout before";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NewLayoutRowsTest,
    testing::Values(RowsCase{"ConverterBand", true, [](PausedRowsTest& t) { t.TickBand(); }},
                    RowsCase{"KnownRange", true, [](PausedRowsTest& t) { t.TickKnownRange(); }},
                    RowsCase{"ConverterBandResumedAtOnce", false, [](PausedRowsTest& t) { t.TickBand(); }},
                    RowsCase{"KnownRangeResumedAtOnce", false,
                             [](PausedRowsTest& t) { t.TickKnownRange(); }}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.what); });
}  // namespace
