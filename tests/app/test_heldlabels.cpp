// The labels of the range spectrum paused on a trace whose sweep a command has replaced, in demo mode through
// the main window with the settings of a first start. A known range ticked or unticked and Pause pressed in
// the same moment, before the new sweep's first trace: the paused pane is labelled as its own trace was,
// with frequencies over a trace of the whole window and with the range's name over a trace of the range,
// whatever the sweep in force is laid out by; running again, it is labelled as the live sweep.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "knownfreqranges2window.h"
#include "rangeview.h"
#include "textrecorder.h"
#include "ui_knownfreqranges2window.h"
#include "veltrano.h"

namespace
{
class HeldLabelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_DeviceThread.SetDemoMode(false);
        window = StartDemoWindow();
        range = WaitForRangeSpectrum(*window);
        ASSERT_NE(range, nullptr) << "no range spectrum reached the view in time";
        spec = range->GetGraphic(QStringLiteral("Spec"));
        data = dynamic_cast<ISimpleGraphic*>(spec);
        pause = window->findChild<QPushButton*>(QStringLiteral("m_pRangePauseButton"));
        ranges = window->findChild<CKnownFreqRanges2Window*>();
        ASSERT_TRUE(spec && data && pause && ranges);
        window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
        ASSERT_TRUE(ranges->isVisible());
        QTreeWidgetItem* row = KnownRow();
        ASSERT_NE(row, nullptr) << "no 2110-2170 MHz range in the known ranges";
        name = row->text(1);
        ASSERT_FALSE(name.isEmpty());
    }

    void TearDown() override
    {
        if (window)
        {
            EXPECT_TRUE(window->close());
        }
        window.reset();
        g_DeviceThread.Stop();
        g_DeviceThread.SetDemoMode(false);
    }

    // The window fills its list anew at each tick: the row is looked up each time.
    QTreeWidgetItem* KnownRow()
    {
        QTreeWidget* tree = ranges->Form().m_pTreeWidget;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(2).toDouble() == 2110.0 &&
                tree->topLevelItem(i)->text(3).toDouble() == 2170.0)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // The range ticked or unticked as the operator clicks it, then Pause pressed before any tick of the
    // program's: the pane holds the trace of the sweep before.
    void ClickRangeAndPause(Qt::CheckState state)
    {
        const SWEEP_MARK before = range->GetTraceMark();
        ASSERT_EQ(before, g_DeviceThread.SweepMarkInForce());
        QTreeWidgetItem* row = KnownRow();
        ASSERT_NE(row, nullptr);
        row->setCheckState(0, state);
        ranges->OnTreeItemClicked(row, 0);
        pause->click();
        ASSERT_EQ(range->GetPauseState(), 1);
        ASSERT_NE(g_DeviceThread.SweepMarkInForce(), before) << "the click kept the sweep";
        ASSERT_EQ(range->GetTraceMark(), before) << "paused on a trace of the new sweep";
        // The new sweep's traces come meanwhile, laid out by its own ranges.
        ASSERT_TRUE(WaitForSweeps(3));
        ASSERT_EQ(range->GetTraceMark(), before);
    }

    // A trace of the sweep in force whose highest point stands well over its median.
    bool WaitForSettledTrace()
    {
        return QTest::qWaitFor(
            [this]
            {
                std::vector<double> trace = *data->GetData(1);
                if (range->GetTraceMark() != g_DeviceThread.SweepMarkInForce() || trace.size() < 2)
                    return false;
                const double top = *std::max_element(trace.begin(), trace.end());
                std::nth_element(trace.begin(), trace.begin() + trace.size() / 2, trace.end());
                return top > trace[trace.size() / 2] + 10.0;
            },
            30000);
    }

    // The texts the view draws in the spectrum's X axis band.
    std::vector<QString> AxisTexts()
    {
        CTextRecorder recorder(range->size());
        range->render(&recorder);
        const QRect band = spec->GetXAxisRect();
        std::vector<QString> texts;
        for (const CTextRecorder::Text& text : recorder.texts)
            if (band.adjusted(0, -2, 0, 2).contains(text.pos.toPoint()))
                texts.push_back(text.text);
        return texts;
    }

    bool NamesTheRange() { return Contains(AxisTexts(), name); }

    static bool Contains(const std::vector<QString>& texts, const QString& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The paint mode the view drew the spectrum's X axis band in: the band as shown set against the pane
    // painted in the same turn with frequency labels (0) and with the known ranges' names (1); -1 when it
    // is neither.
    int AxisMode()
    {
        const QRect band = spec->GetXAxisRect().adjusted(0, 1, 0, 0);
        const QImage shown = range->grab().toImage().convertToFormat(QImage::Format_ARGB32).copy(band);
        const auto painted = [&](int mode)
        {
            QImage image(range->size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("Arial"), 7));
            spec->Paint(&painter, mode);
            painter.end();
            return image.copy(band);
        };
        const auto differing = [&](const QImage& other)
        {
            int count = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    count += shown.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
            return count;
        };
        const int asFrequencies = differing(painted(0));
        const int asRanges = differing(painted(1));
        if (asFrequencies == asRanges)
            return -1;
        const int closer = std::min(asFrequencies, asRanges);
        if (closer * 4 > std::max(asFrequencies, asRanges))
            return -1;
        return asFrequencies < asRanges ? 0 : 1;
    }

    // The plot column the pane draws its highest level in, as the level box reads it.
    int ToneColumn()
    {
        range->grab();
        const QRect plot = spec->GetPlotRect();
        int best = -1;
        double top = -1e300;
        for (int c = 0; c < plot.width(); ++c)
        {
            const double max = spec->GetMaxAtPoint(1, QPoint(plot.left() + c, plot.center().y()));
            if (!std::isnan(max) && max > top)
            {
                top = max;
                best = c;
            }
        }
        return best;
    }

    std::unique_ptr<Veltrano> window;
    CRangeView* range = nullptr;
    IGraphic* spec = nullptr;
    ISimpleGraphic* data = nullptr;
    QPushButton* pause = nullptr;
    CKnownFreqRanges2Window* ranges = nullptr;
    QString name;
};

// Ticked: the pane paused on the whole window's trace reads frequencies on its axis, not the range's name,
// and its tone stands over the frequency the level box names. Running again, and unticked the same way:
// the pane paused on the range's trace carries the range's name and none of the window's frequencies.
// Each time Pause is released the axis follows the live sweep.
TEST_F(HeldLabelsTest, APausedPaneIsLabelledAsItsOwnTraceWas)
{
    ASSERT_TRUE(WaitForSettledTrace()) << "no settled trace of the window";
    ASSERT_EQ(AxisMode(), 0) << "the live window's axis";

    ClickRangeAndPause(Qt::Checked);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(AxisMode(), 0) << "the paused trace of the window is not labelled with frequencies";
    EXPECT_FALSE(NamesTheRange()) << "the paused trace of the window carries the range's name";
    const int tone = ToneColumn();
    ASSERT_GE(tone, 0) << "nothing drawn";
    const QRect plot = spec->GetPlotRect();
    const double columnMHz = spec->GetXPerPixel();
    // The frequency labels stand linearly over the pane's X window.
    const double axisMHz = spec->GetXFrom() + (tone + 0.5) * columnMHz;
    EXPECT_NEAR(range->FreqAtPixel(spec, plot, tone), axisMHz, 2.0 * columnMHz)
        << "the tone does not stand over the axis' frequency its readout names";

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(WaitForSettledTrace()) << "no settled trace of the range";
    EXPECT_TRUE(NamesTheRange()) << "the live range's axis";
    EXPECT_EQ(AxisMode(), 1) << "the live range's axis";

    ClickRangeAndPause(Qt::Unchecked);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(NamesTheRange()) << "the paused trace of the range lost its name";
    EXPECT_EQ(AxisMode(), 1) << "the paused trace of the range is labelled with the window's frequencies";

    pause->click();
    ASSERT_EQ(range->GetPauseState(), 0);
    ASSERT_TRUE(WaitForSettledTrace()) << "no settled trace of the window";
    EXPECT_FALSE(NamesTheRange()) << "the live window's axis";
    EXPECT_EQ(AxisMode(), 0) << "the live window's axis";
}
}  // namespace
