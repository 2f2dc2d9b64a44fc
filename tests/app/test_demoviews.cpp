// The views' common paths with live data: the main window in demo mode, driven as the operator does,
// through the views' menus, mouse and readouts.

#include <gtest/gtest.h>

#include <QFile>
#include <QMutexLocker>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "ddcview.h"
#include "demodview.h"
#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "iadf4350.h"
#include "icalcfft.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "rangeview.h"
#include "scriptedprompt.h"
#include "tempdir.h"
#include "ui_knownfreqranges2window.h"
#include "veltrano.h"
#include "viewinput.h"

namespace
{
// Where the demo signal's tone lies, in MHz.
constexpr double kDemoToneMHz = 305.06;

class DemoViewsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(spec, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        g_DeviceThread.SetDemoMode(false);
    }

    // The live range spectrum once the tone stands 20 dB over the median.
    std::vector<double> SettledSpectrum()
    {
        auto* data = dynamic_cast<ISimpleGraphic*>(spec);
        std::vector<double> shown;
        const bool settled = QTest::qWaitFor(
            [&]
            {
                const std::vector<double>* live = data->GetData(1);
                if (!live || live->empty())
                    return false;
                shown = *live;
                std::vector<double> sorted(shown);
                std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                                 sorted.end());
                return *std::max_element(shown.begin(), shown.end()) - sorted[sorted.size() / 2] > 20.0;
            },
            5000);
        EXPECT_TRUE(settled) << "the demo tone did not stand out";
        return shown;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
};

TEST_F(DemoViewsTest, TheRangeSpectrumExportsEachPointAtTheFrequencyItIsDrawnAt)
{
    SettledSpectrum();
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("range.txt"));
    Click(range, spec->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path);
        range->OnExportText();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1000);
    EXPECT_EQ(lines[0], QStringLiteral("Freq, MHz\tLevel, dBm"));
    double peakMHz = 0.0;
    double peakLevel = -1e9;
    for (int i = 1; i < lines.size(); ++i)
    {
        const QStringList columns = lines[i].split(QLatin1Char('\t'));
        ASSERT_EQ(columns.size(), 2) << i;
        const double level = columns[1].toDouble();
        if (level > peakLevel)
        {
            peakLevel = level;
            peakMHz = columns[0].toDouble();
        }
    }
    const double stepMHz = (spec->GetXMax() - spec->GetXMin()) / (lines.size() - 1);
    EXPECT_NEAR(lines[1].split(QLatin1Char('\t'))[0].toDouble(), spec->GetXMin(), 1e-6);
    EXPECT_NEAR(peakMHz, kDemoToneMHz, 2 * stepMHz);
}
// A fast flick on either end of the range axis, as far as the pane reaches, in one mouse move.
TEST_F(DemoViewsTest, AFlickOnTheAxisKeepsTheWindowAndTheSweepOrderedInsideTheChannel)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    IAdf4350* synthesiser = g_DeviceThread.m_pAdf;
    ASSERT_NE(synthesiser, nullptr);
    const double xMin = spec->GetXMin();
    const double limit = spec->GetXLimit();
    auto expectOrderedInside = [&](const char* what)
    {
        EXPECT_LE(xMin, spec->GetXFrom()) << what;
        EXPECT_LT(spec->GetXFrom(), spec->GetXTo()) << what;
        EXPECT_LE(spec->GetXTo(), limit) << what;
        if (synthesiser->IsEnabled())
        {
            EXPECT_LT(synthesiser->GetStartFreq(), synthesiser->GetStopFreq()) << what;
            EXPECT_LE(xMin, synthesiser->GetStartFreq()) << what;
            EXPECT_LE(synthesiser->GetStopFreq(), limit) << what;
        }
    };
    const QRect pane = spec->GetRect();
    for (int cell : {0, 1})
    {
        const QPoint start = spec->GetXLabelRect(cell).center();
        // The start label flicked to the far right, the end label to the far left.
        const QPoint end(cell == 0 ? pane.right() - 1 : pane.left() + 1, start.y());
        for (int flick = 0; flick < 3; ++flick)
        {
            Drag(range, start, end);
            expectOrderedInside(cell == 0 ? "start flicked right" : "end flicked left");
        }
    }

    // The live trace limits the zoom: a window narrower than a point of it is refused.
    const double from = spec->GetXFrom();
    const double to = spec->GetXTo();
    range->SetXWindow(305.0, 305.0001);
    EXPECT_EQ(spec->GetXFrom(), from);
    EXPECT_EQ(spec->GetXTo(), to);
}
// The range transform's correction shift as the device thread reads it.
int CorrectionShift()
{
    QMutexLocker lock(&g_DataMutex);
    return g_DeviceThread.m_pRangeFft1->GetCorrectionShift();
}

// "Difference: signal-data" on a held spectrum hands the range transform a correction row; "Pause"
// switches it off at once, so that analysis and monitoring get the live spectrum again.
TEST_F(DemoViewsTest, LeavingTheDifferenceSwitchesTheRangeCorrectionOff)
{
    SettledSpectrum();
    range->SetPaneMode(0);
    range->grab();
    ASSERT_NE(g_DeviceThread.m_pRangeFft1, nullptr);
    CTempDir dir;
    const QString path = QString::fromStdString(dir.File("held.rsd"));
    Click(range, spec->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(path).AnswerOpenFile(path);
        range->OnSaveData();
        range->OnLoadData();
    }
    ASSERT_EQ(spec->GetDataOperation(), 1);
    range->OnDataOpSignalData();
    ASSERT_TRUE(QTest::qWaitFor([] { return CorrectionShift() == 1; }, 3000)) << "no correction row came";

    range->OnDataOpPause();
    EXPECT_EQ(spec->GetDataOperation(), 1);
    // At once, or at the next paint when the device thread held the data lock just then.
    EXPECT_TRUE(QTest::qWaitFor(
        [this]
        {
            range->grab();
            return CorrectionShift() == 0;
        },
        1000));
    range->OnCancelOp();
}
// With known ranges the range sweep's frequency table describes the range spectrum's points; the band
// and demodulator panes keep reading their own axes.
TEST_F(DemoViewsTest, InKnownRangeModeOnlyTheRangeSpectrumReadsThroughTheSweepTable)
{
    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    auto* button = window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"));
    ASSERT_TRUE(ranges && button);
    button->click();
    QTreeWidget* tree = ranges->Form().m_pTreeWidget;
    ASSERT_GE(tree->topLevelItemCount(), 2);
    for (int row : {0, 1})
    {
        tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
        ranges->OnTreeItemClicked(tree->topLevelItem(row), 0);
    }
    const std::vector<double>& table = g_DeviceThread.m_FreqTable;
    ASSERT_TRUE(QTest::qWaitFor(
        [&table] { return std::any_of(table.begin(), table.end(), [](double f) { return f != 0.0; }); },
        5000))
        << "no known-range frequency table came";

    for (const char* name : {"m_pDdcGraphView", "m_pDemodGraphView"})
    {
        SCOPED_TRACE(name);
        auto* view = window->findChild<CViewBase*>(QLatin1String(name));
        ASSERT_NE(view, nullptr);
        view->resize(640, 400);
        view->grab();
        IGraphic* pane = view->GetGraphic(QStringLiteral("Spec"));
        ASSERT_NE(pane, nullptr);
        const QRect plot = pane->GetPlotRect();
        ASSERT_GT(plot.width(), 0);
        for (int px : {0, plot.width() / 3, plot.width() - 1})
            EXPECT_DOUBLE_EQ(view->FreqAtPixel(pane, plot, px),
                             pane->GetXFrom() + px * pane->GetXPerPixel() + g_FreqOffset.load())
                << px;
    }

    // The range spectrum itself still reads the table where it knows a frequency.
    const QRect plot = spec->GetPlotRect();
    ASSERT_GT(plot.width(), 0);
    const int px = plot.width() / 2;
    const double entry = table[static_cast<size_t>(static_cast<qint64>(px) *
                                                   static_cast<qint64>(table.size()) / plot.width())];
    if (entry != 0.0)
    {
        EXPECT_DOUBLE_EQ(range->FreqAtPixel(spec, plot, px), entry + g_FreqOffset.load());
    }
    button->click();
}
}  // namespace
