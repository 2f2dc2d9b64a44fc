// The known-frequency windows in demo mode, in-process with the real library and the main window:
// "Frequency Ranges" shown by its button owns the antenna switch and hands its checked Europe ranges
// to the device, whose list the range view names on its axis; the regional window's "Select mobile"
// fills the multi-range panes through the main window.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "demowindow.h"
#include "devicethread.h"
#include "globals.h"
#include "icontrolbits.h"
#include "isimplegraphic.h"
#include "knownfreqranges2window.h"
#include "knownfreqrangeswindow.h"
#include "multirangesgraphicbase.h"
#include "rangeview.h"
#include "spectrumgraphicbase.h"
#include "veltrano.h"

TEST(KnownFreqDemoTest, RangesWindowsDriveTheDeviceAndTheMultiRangePanes)
{
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());

    // "Frequency Ranges" by its "Ranges" button: the antenna controls are marked not available.
    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    ASSERT_NE(ranges, nullptr);
    auto* button = window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Ranges"));
    button->click();
    ASSERT_TRUE(ranges->isVisible());
    auto* antenna = window->findChild<QLabel*>(QStringLiteral("m_pLabelAntenna"));
    ASSERT_NE(antenna, nullptr);
    EXPECT_FALSE(antenna->isHidden());
    EXPECT_EQ(antenna->text(), QStringLiteral("Not available"));

    // Checking two Europe rows hands exactly them to the device list the range view labels.
    QTreeWidget* tree = ranges->Form().m_pTreeWidget;
    ASSERT_EQ(tree->topLevelItemCount(), 24);
    for (int row : {0, 1})
    {
        tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
        ranges->OnTreeItemClicked(tree->topLevelItem(row), 0);
    }
    std::vector<KNOWN_RANGE_ITEM> known = g_DeviceThread.m_pControlBits->GetKnownRanges();
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0].name, "B1-2100-3G mobile");
    EXPECT_EQ(known[1].name, "B1-2100-3G base");
    button->click();
    EXPECT_FALSE(ranges->isVisible());
    EXPECT_EQ(g_DeviceThread.m_pControlBits->GetKnownRangeCount(), 0);

    // The regional window's "Select mobile" reaches the multi-range panes through the main window.
    auto* regional = window->findChild<CKnownFreqRangesWindow*>();
    ASSERT_NE(regional, nullptr);
    window->OnRangesButton();
    ASSERT_TRUE(regional->isVisible());
    ASSERT_EQ(regional->Form().m_pTreeWidget->topLevelItemCount(), 15);
    regional->Form().m_pMobileButton->click();
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    ASSERT_NE(view, nullptr);
    auto* multi = dynamic_cast<CQMultiRangesGraphicBase*>(view->GetGraphic(QStringLiteral("MultiSpec")));
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->GetRangeCount(), 6);
    EXPECT_EQ(multi->GetRange(0).name, QStringLiteral("CDMA 450 mobile"));
    EXPECT_EQ(multi->GetRange(5).name, QStringLiteral("4G LTE-2600 mobile"));
    EXPECT_EQ(g_DeviceThread.m_pKnownFreq1->GetSelectedRanges(), (std::vector<int>{0, 2, 4, 6, 10, 12}));
    window->OnRangesButton();
}

// Columns of the pane's plot that the X-axis pen fills over most of their height: the known-range
// lines (grid and trace cross a column only in places).
std::vector<int> RangeLineColumns(IGraphic* pane, const QSize& size, QColor pen)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        pane->Paint(&painter, 1);
    }
    const QRect plot = pane->GetPlotRect();
    std::vector<int> columns;
    for (int x = plot.left(); x <= plot.right(); ++x)
    {
        int lit = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            lit += image.pixelColor(x, y) == pen ? 1 : 0;
        if (lit * 5 > plot.height() * 4)
            columns.push_back(x);
    }
    return columns;
}

TEST(KnownFreqDemoTest, RangeNamesAndLinesStandWhereTheRangeSpectrumLaysTheRangesOut)
{
    g_DeviceThread.SetDemoMode(false);
    auto window = StartDemoWindow();
    ASSERT_TRUE(g_DeviceThread.IsDemoMode());
    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    ASSERT_NE(ranges, nullptr);
    auto* button = window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(ranges->isVisible());
    QTreeWidget* tree = ranges->Form().m_pTreeWidget;
    for (int row : {0, 1, 2})
    {
        tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
        ranges->OnTreeItemClicked(tree->topLevelItem(row), 0);
    }
    const std::vector<KNOWN_RANGE_ITEM> checked = g_DeviceThread.m_pControlBits->GetKnownRanges();
    ASSERT_EQ(checked.size(), 3u);

    // The range spectrum gives each range a share of its 32768 points in proportion to its width.
    double total = 0.0;
    for (const KNOWN_RANGE_ITEM& range : checked)
        total += range.end - range.start;
    std::vector<int> laidOut;
    double before = 0.0;
    for (const KNOWN_RANGE_ITEM& range : checked)
    {
        laidOut.push_back(static_cast<int>(std::floor(32768.0 * before / total)));
        before += range.end - range.start;
    }
    ASSERT_GT(laidOut[1], 0);

    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    ASSERT_NE(view, nullptr);
    IGraphic* spec = view->GetGraphic(QStringLiteral("Spec"));
    ASSERT_NE(spec, nullptr);
    const QColor pen(255, 0, 255);
    spec->SetXAxisColors(QBrush(Qt::darkGray), QPen(pen));
    const QRect plot = spec->GetPlotRect();
    std::vector<int> expected;
    for (int position : laidOut)
        expected.push_back(plot.left() +
                           static_cast<int>(std::trunc(double(plot.width()) * position / 32768.0)));

    // Drawn once the range spectrum that lays them out has reached the view, and only then.
    std::vector<int> drawn;
    const bool arrived = QTest::qWaitFor(
        [&]
        {
            drawn = RangeLineColumns(spec, view->size(), pen);
            return drawn == expected;
        },
        5000);
    EXPECT_TRUE(arrived) << "drawn at " << ::testing::PrintToString(drawn) << ", laid out at "
                         << ::testing::PrintToString(expected);
    std::vector<int> stored;
    for (const KNOWN_RANGE_ITEM& range : g_DeviceThread.m_pControlBits->GetKnownRanges())
        stored.push_back(range.position);
    EXPECT_EQ(stored, laidOut);
    button->click();
}

TEST(KnownFreqDemoTest, RangesLeftOpenWithCheckedRowsAreSweptAfterARestartInDemoMode)
{
    // Session 1: "Frequency Ranges" opened by its button, two rows checked, the program closed with
    // the window open.
    g_DeviceThread.SetDemoMode(false);
    {
        auto window = StartDemoWindow();
        auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
        ASSERT_NE(ranges, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
        ASSERT_TRUE(ranges->isVisible());
        QTreeWidget* tree = ranges->Form().m_pTreeWidget;
        for (int row : {0, 1})
        {
            tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
            ranges->OnTreeItemClicked(tree->topLevelItem(row), 0);
        }
        ASSERT_TRUE(window->close());
    }
    g_DeviceThread.SetDemoMode(false);

    // Session 2: the window comes back open and hands its rows over, and in demo mode the range pane
    // shows the spectrum laid out over them: every point of it on the pane's index axis.
    auto window = StartDemoWindow();
    auto* ranges = window->findChild<CKnownFreqRanges2Window*>();
    ASSERT_NE(ranges, nullptr);
    EXPECT_TRUE(ranges->isVisible());
    auto* view = window->findChild<CRangeView*>(QStringLiteral("m_pRangeGraphView"));
    ASSERT_NE(view, nullptr);
    auto* spec = dynamic_cast<CQSpectrumGraphicBase*>(view->GetGraphic(QStringLiteral("Spec")));
    auto* data = dynamic_cast<ISimpleGraphic*>(view->GetGraphic(QStringLiteral("Spec")));
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(data, nullptr);
    const auto laidOut = [&]
    {
        const std::vector<KNOWN_RANGE_ITEM> known = g_DeviceThread.m_pControlBits->GetKnownRanges();
        return known.size() == 2u && known[0].position == 0 && known[1].position > 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(laidOut, 5000)) << "the checked rows were not swept";
    const std::vector<KNOWN_RANGE_ITEM> known = g_DeviceThread.m_pControlBits->GetKnownRanges();
    EXPECT_EQ(known[0].name, "B1-2100-3G mobile");
    EXPECT_EQ(known[1].name, "B1-2100-3G base");

    // The spectrum that reaches the pane after the layout: mapped whole, not "No data".
    int points = 0;
    const bool mapped = QTest::qWaitFor(
        [&]
        {
            const std::vector<double>* trace = data->GetData(1);
            points = trace ? static_cast<int>(trace->size()) : 0;
            return points > 0 && spec->m_indexAxis && spec->m_indexCount == points;
        },
        5000);
    EXPECT_TRUE(mapped) << "index axis " << spec->m_indexAxis << ", " << spec->m_indexCount << " of "
                        << points << " points";
    window->findChild<QPushButton*>(QStringLiteral("m_pKnownRanges2Button"))->click();
    EXPECT_FALSE(ranges->isVisible());
}
