// The full-range view's context menu per pane, click-to-tune, the gates in front of the mouse while the
// converter band shifts the frequencies, its pane data files through the file dialogs, and the archive
// entries (with their recordings) filed from its menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archiveentryfactory.h"
#include "devicethread.h"
#include "filesizelimit.h"
#include "freshprocess.h"
#include "globals.h"
#include "iadf4350.h"
#include "ichannel.h"
#include "icontrolbits.h"
#include "isignalsarchive.h"
#include "multiplerangesspectrumgraphic.h"
#include "oscillogramgraphic.h"
#include "parameters.h"
#include "rangeview.h"
#include "recorderwindow.h"
#include "recordingrecorder.h"
#include "scriptedprompt.h"
#include "shortdisk.h"
#include "spectrumgraphic.h"
#include "tempdir.h"
#include "testdevice.h"
#include "viewchecks.h"
#include "viewinput.h"

namespace
{
class RangeMenusEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PrepareTestDevice({61.44e6});
        g_DeviceThread.GetChannel(0)->SetUpperLimit(6000.0);
    }
};
const ::testing::Environment* const kEnvironment = AddPerTestEnvironment(new RangeMenusEnvironment);

// The range view at a fixed size, painted once so that its panes know their pixel scale, with the
// spectrum window at 100 .. 500 MHz.
class RangeMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view.resize(640, 420);
        Show(0);
    }
    void TearDown() override
    {
        g_FreqOffset = 0.0;
        g_DeviceThread.m_pAdf->SetEnabled(false);
        g_DeviceThread.m_FreqTable.clear();
        CArchiveEntryFactory::SetQuestion({});
    }

    void Show(int mode)
    {
        m_view.SetPaneMode(mode);
        m_view.SetXWindow(100.0, 500.0);
        m_view.grab();
    }
    std::unique_ptr<QMenu> MenuAt(QPoint pos)
    {
        Send(&m_view, QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
        Send(&m_view, QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
        return std::unique_ptr<QMenu>(m_view.CreateContextMenu());
    }
    IGraphic* Pane(const char* name) { return m_view.GetGraphic(QLatin1String(name)); }
    QPoint PlotCenter(const char* name) { return Pane(name)->GetPlotRect().center(); }

    CRangeView m_view;
};

TEST_F(RangeMenusTest, EachPaneGetsItsOwnMenu)
{
    const QStringList common = {"( ) Enable Delta Cursor"};
    const QStringList tail = ViewMenuTail();
    struct Case
    {
        int mode;
        QStringList head;
    };
    const Case cases[] = {
        {0, {"( ) Enable Delta Cursor", "Set Max Freq As Band Window Center"}},
        // The menu is the last shown pane's: the waterfall below the spectrum, ticked as shown together.
        {2, {"[x] Show Spectrum", "( ) Enable Delta Cursor"}},
        {1, {"( ) Show Spectrum", "( ) Enable Delta Cursor"}},
        {3,
         {"[x] Enable autoscale", "( ) Enable trigger", "Set trigger level here", "( ) Enable Delta Cursor"}},
        {4, {"( ) Enable Delta Cursor", "Set Max Freq As Band Window Center"}},
        {5, {"( ) Enable Delta Cursor"}},
    };
    for (const Case& c : cases)
    {
        Show(c.mode);
        std::unique_ptr<QMenu> menu(m_view.CreateContextMenu());
        ASSERT_NE(menu, nullptr);
        // The multi-range panes keep nothing a data file could hold: no Save or Load there.
        QStringList expected = tail;
        if (c.mode >= 4)
        {
            expected.removeAll(QStringLiteral("Save Data..."));
            expected.removeAll(QStringLiteral("Load Data..."));
        }
        EXPECT_EQ(Entries(menu.get()), c.head + expected) << c.mode;
        // Without loaded data there is no operation to choose or cancel.
        EXPECT_FALSE(FindAction(menu.get(), "Pause")->parentWidget()->isEnabled()) << c.mode;
        EXPECT_FALSE(FindAction(menu.get(), "Cancel Data Operation")->isEnabled()) << c.mode;
    }
}

// The menu runs over the plot; an axis band belongs to the axis and offers none.
TEST_F(RangeMenusTest, TheMenuOpensOverThePlotOnly)
{
    const QRect plot = Pane("Spec")->GetPlotRect();
    const SShownMenus shown =
        ContextMenusAt(&m_view, {QPoint(plot.center().x(), plot.bottom() + 10), plot.center()});
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(shown.last.contains("Set Max Freq As Band Window Center"));
}

TEST_F(RangeMenusTest, EntriesActOnTheView)
{
    // "Show Spectrum" in the stacked mode leaves the waterfall alone.
    Show(2);
    std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Waterfall"));
    FindAction(menu.get(), "Show Spectrum")->trigger();
    EXPECT_EQ(m_view.GetPaneMode(), 1);
    EXPECT_EQ(m_view.GetShownCount(), 1);

    // The data operations go to the pane under the press and tick in the next menu.
    Show(0);
    menu = MenuAt(PlotCenter("Spec"));
    FindAction(menu.get(), "Combination")->trigger();
    EXPECT_EQ(Pane("Spec")->GetDataOperation(), 2);
    EXPECT_TRUE(m_view.IsLoadedData());
    menu = MenuAt(PlotCenter("Spec"));
    EXPECT_TRUE(FindAction(menu.get(), "Combination")->isChecked());
    EXPECT_FALSE(FindAction(menu.get(), "Pause")->isChecked());
    EXPECT_TRUE(FindAction(menu.get(), "Pause")->parentWidget()->isEnabled());
    EXPECT_TRUE(FindAction(menu.get(), "Cancel Data Operation")->isEnabled());
    FindAction(menu.get(), "Difference: signal-data")->trigger();
    EXPECT_EQ(Pane("Spec")->GetDataOperation(), 4);
    menu = MenuAt(PlotCenter("Spec"));
    FindAction(menu.get(), "Cancel Data Operation")->trigger();
    EXPECT_EQ(Pane("Spec")->GetDataOperation(), 0);
    EXPECT_FALSE(m_view.IsLoadedData());

    // The delta cursor and the trigger are switched from the menu and show their state in the next.
    menu = MenuAt(PlotCenter("Spec"));
    FindAction(menu.get(), "Enable Delta Cursor")->trigger();
    EXPECT_TRUE(m_view.IsDeltaCursorOn());
    Show(3);
    menu = MenuAt(PlotCenter("Osc"));
    FindAction(menu.get(), "Enable trigger")->trigger();
    EXPECT_TRUE(m_view.IsTriggerEnabled());
    menu = MenuAt(PlotCenter("Osc"));
    EXPECT_TRUE(FindAction(menu.get(), "Enable Delta Cursor")->isChecked());
    EXPECT_TRUE(FindAction(menu.get(), "Enable trigger")->isChecked());

    // Once the pulse detector was shown its trigger is no longer the operator's to switch.
    m_view.m_bPulseMode = true;
    menu = MenuAt(PlotCenter("Osc"));
    EXPECT_EQ(FindAction(menu.get(), "Enable trigger"), nullptr);
    EXPECT_NE(FindAction(menu.get(), "Set trigger level here"), nullptr);
}

TEST_F(RangeMenusTest, AClickTunesToTheFrequencyUnderIt)
{
    QSignalSpy tunes(&m_view, &CViewBase::changeDdcFreq);
    IGraphic* spec = Pane("Spec");
    const QRect plot = spec->GetPlotRect();
    ASSERT_GT(plot.width(), 100);
    const double mhzPerPixel = 400.0 / plot.width();

    const int columns[] = {0, 57, plot.width() / 2, plot.width() - 1};
    for (int px : columns)
    {
        Click(&m_view, QPoint(plot.left() + px, plot.center().y()));
        ASSERT_EQ(tunes.count(), 1) << px;
        EXPECT_NEAR(tunes.takeFirst().at(0).toDouble(), 100.0 + px * mhzPerPixel, 1e-9) << px;
    }

    // With a frequency table the columns spread over its entries.
    std::vector<double> table(static_cast<size_t>(plot.width()));
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = 2000.0 + 0.25 * static_cast<double>(i);
    g_DeviceThread.m_FreqTable = table;
    Click(&m_view, QPoint(plot.left() + 80, plot.center().y()));
    ASSERT_EQ(tunes.count(), 1);
    EXPECT_DOUBLE_EQ(tunes.takeFirst().at(0).toDouble(), 2020.0);
    g_DeviceThread.m_FreqTable.clear();

    // None of these tunes: a drag, the right button, tuning not allowed, another pane.
    Drag(&m_view, plot.center(), plot.center() + QPoint(30, 0));
    Click(&m_view, plot.center(), Qt::RightButton);
    m_view.m_bTuningEnabled = false;
    Click(&m_view, plot.center());
    m_view.m_bTuningEnabled = true;
    for (int mode : {1, 3, 4})
    {
        Show(mode);
        Click(&m_view, m_view.GetGraphicAt(0)->GetPlotRect().center());
    }
    EXPECT_EQ(tunes.count(), 0);
}

// Over the multi-range spectrum the readout gives the frequency the column under the pointer draws:
// each range's window across its own column, whichever range the pointer or the delta anchor is in.
TEST_F(RangeMenusTest, TheMultiRangeReadoutReadsEachRangesOwnAxis)
{
    Show(4);
    auto* multi = dynamic_cast<CQMultipleRangesSpectrumGraphic*>(Pane("MultiSpec"));
    ASSERT_NE(multi, nullptr);
    m_view.AddMultiRange(QStringLiteral("Low"), 400.0, 440.0);
    m_view.AddMultiRange(QStringLiteral("Mid"), 600.0, 700.0);
    m_view.AddMultiRange(QStringLiteral("High"), 900.0, 1000.0);
    ASSERT_TRUE(multi->SetRangeWindow(2, 920.0, 960.0));
    for (int r = 0; r < 3; ++r)
        multi->SetRangeData(r, std::vector<double>(50, -80.0));
    m_view.resize(641, 420);  // the columns follow the windows at the next layout
    m_view.grab();

    // The frequency a column draws: its range's window spread over the range's column.
    auto drawn = [&](int r, int x)
    {
        const GraphicRange& range = multi->GetRange(r);
        return range.windowFrom +
               (x - range.rect.left()) * (range.windowTo - range.windowFrom) / range.rect.width();
    };
    auto freqOf = [&](const QString& text) { return text.section('\n', 1, 1).section(' ', 1, 1).toDouble(); };
    for (bool indexAxis : {false, true})
    {
        multi->m_indexAxis = indexAxis;
        for (int r = 0; r < 3; ++r)
        {
            const QRect rect = multi->GetRange(r).rect;
            ASSERT_GT(rect.width(), 20) << r;
            for (int x : {rect.left() + 3, rect.center().x(), rect.right() - 1})
            {
                const QPoint p(x, rect.center().y());
                multi->SetHoverPoint(p);
                const QString text = m_view.CursorReadoutText(multi, p.x(), p.y());
                EXPECT_NEAR(freqOf(text), drawn(r, x), 0.02) << "range " << r << " x " << x << " index axis "
                                                             << indexAxis << ": " << text.toStdString();
            }
        }
        // Between two columns no axis is drawn, and no frequency given.
        const int gap = multi->GetRange(0).rect.right() + 1;
        ASSERT_LT(gap, multi->GetRange(1).rect.left());
        EXPECT_EQ(m_view.CursorReadoutText(multi, gap, multi->GetRange(0).rect.center().y()), QString());
        // The delta cursor: anchor in the first range, pointer in the last.
        const QRect low = multi->GetRange(0).rect;
        const QRect high = multi->GetRange(2).rect;
        Click(&m_view, low.center(), Qt::RightButton);
        m_view.OnEnableDeltaCursor();  // anchored at the press point
        ASSERT_TRUE(m_view.IsDeltaCursorOn());
        multi->SetHoverPoint(high.center());
        const QString delta = m_view.CursorReadoutText(multi, high.center().x(), high.center().y());
        const QString from = delta.section('\n', 1, 1);
        EXPECT_NEAR(from.section(' ', 2, 2).toDouble(), drawn(0, low.center().x()), 0.02)
            << delta.toStdString();
        EXPECT_NEAR(from.section(' ', 5, 5).toDouble(), drawn(2, high.center().x()), 0.02)
            << delta.toStdString();
        m_view.OnEnableDeltaCursor();
    }
    multi->m_indexAxis = false;
    m_view.ClearMultiRanges();
}

TEST_F(RangeMenusTest, TheSpectrumMaximumTunesOnlyWhileTuningIsAllowed)
{
    // A spectrum shown whose maximum lies at point 3 of a table that knows each point's frequency.
    g_DeviceThread.m_FreqTable = {430.0, 431.0, 432.0, 433.92, 434.0};
    const std::vector<double> spectrum = {-100.0, -90.0, -80.0, -20.0, -95.0};
    m_view.SetSpectrumData(spectrum);
    m_view.UpdateMeasurements({}, {}, spectrum);
    QSignalSpy tunes(&m_view, &CViewBase::changeDdcFreq);
    std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Spec"));
    FindAction(menu.get(), "Set Max Freq As Band Window Center")->trigger();
    ASSERT_EQ(tunes.count(), 1);
    EXPECT_DOUBLE_EQ(tunes.takeFirst().at(0).toDouble(), 433.92);
    m_view.m_bTuningEnabled = false;
    m_view.OnMaxFreqToDdc();
    EXPECT_EQ(tunes.count(), 0);
}

TEST_F(RangeMenusTest, TheConverterBandStopsMovesAndTheWheelButNotClicks)
{
    Show(4);
    auto* multi = dynamic_cast<CQMultipleRangesSpectrumGraphic*>(Pane("MultiSpec"));
    ASSERT_NE(multi, nullptr);
    Show(0);
    IGraphic* spec = Pane("Spec");
    const QRect plot = spec->GetPlotRect();
    // A zoomed plot pans with a drag; the wheel zooms around the pointer.
    const QPoint a = plot.center();
    const QPoint b = a + QPoint(-40, 0);

    g_FreqOffset = 6000.0;
    Drag(&m_view, a, b);
    Wheel(&m_view, a, 120);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), 100.0);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), 500.0);
    // Clicks still tune: the pane shows 6100 MHz there, which the receiver takes below the band's
    // offset; and the menu is still there.
    QSignalSpy tunes(&m_view, &CViewBase::changeDdcFreq);
    Click(&m_view, QPoint(plot.left(), a.y()));
    ASSERT_EQ(tunes.count(), 1);
    EXPECT_NEAR(tunes.takeFirst().at(0).toDouble(), 100.0, 1e-9);
    EXPECT_NE(MenuAt(a), nullptr);
    Show(4);
    const QPoint hover = multi->GetPlotRect().center();
    Send(&m_view, QEvent::MouseMove, hover, Qt::NoButton, Qt::NoButton);
    EXPECT_NE(multi->GetHoverPoint(), hover);

    // Without the offset the same gestures take effect.
    g_FreqOffset = 0.0;
    Send(&m_view, QEvent::MouseMove, hover, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(multi->GetHoverPoint(), hover);
    Show(0);
    Drag(&m_view, a, b);
    EXPECT_GT(spec->GetXFrom(), 100.0);
    const double width = spec->GetXTo() - spec->GetXFrom();
    Wheel(&m_view, a, 120);
    EXPECT_GT(spec->GetXTo() - spec->GetXFrom(), width);
}

// While the synthesizer sweeps the visible window, a paused spectrum keeps its window: the sweep
// would otherwise move away from the data on screen.
TEST_F(RangeMenusTest, APausedSweepIsNotZoomed)
{
    IGraphic* spec = Pane("Spec");
    const QPoint pos = spec->GetPlotRect().center();
    g_DeviceThread.m_pAdf->SetEnabled(true);
    m_view.SetPauseState(1);
    Wheel(&m_view, pos, 120);
    EXPECT_DOUBLE_EQ(spec->GetXFrom(), 100.0);
    EXPECT_DOUBLE_EQ(spec->GetXTo(), 500.0);
    m_view.SetPauseState(0);
    Wheel(&m_view, pos, 120);
    EXPECT_GT(spec->GetXTo() - spec->GetXFrom(), 400.0);
    g_DeviceThread.m_pAdf->SetEnabled(false);
}

class RangeFilesTest : public RangeMenusTest
{
protected:
    QString Path(const char* name) const { return QString::fromStdString(m_dir.Path()) + "/" + name; }
    QString Folder() const { return g_Parameters.GetString("FilePaths", "SaveRangeData", "<none>"); }
    void PressOn(const char* pane) { Click(&m_view, PlotCenter(pane), Qt::RightButton); }

    CTempDir m_dir;
};

TEST_F(RangeFilesTest, SavedSpectrumLoadsBackAndIsHeld)
{
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    spec->SetData(1, {-70.0, -40.0, -65.0, -80.0});
    PressOn("Spec");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(Path("sweep.rsd"), QStringLiteral("(*.rsd)"));
        m_view.OnSaveData();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].title, QStringLiteral("Save data"));
    }
    EXPECT_EQ(Folder(), QString::fromStdString(m_dir.Path()));

    CRangeView other;
    other.resize(640, 420);
    other.SetPaneMode(0);
    other.grab();
    Click(&other, other.GetGraphic("Spec")->GetPlotRect().center(), Qt::RightButton);
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(Path("sweep.rsd"), QStringLiteral("(*.rsd)"));
        other.OnLoadData();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].title, QStringLiteral("Open saved data"));
        EXPECT_EQ(prompt.Asked()[0].initial, QString::fromStdString(m_dir.Path()));
    }
    auto* loaded = dynamic_cast<CQSpectrumGraphic*>(other.GetGraphic("Spec"));
    ASSERT_NE(loaded->GetData(2), nullptr);
    EXPECT_EQ(*loaded->GetData(2), (std::vector<double>{-70.0, -40.0, -65.0, -80.0}));
    EXPECT_EQ(loaded->GetDataOperation(), 1);
    EXPECT_TRUE(other.IsLoadedData());
}

TEST_F(RangeFilesTest, ANameTypedWithoutItsSuffixIsSavedWithItAndLoadListsIt)
{
    // Qt's dialog adds no suffix of its own: "range1" typed in "Save Data..." must still become a file
    // that "Load Data..." offers under its filter.
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    spec->SetData(1, {-70.0, -40.0, -65.0});
    PressOn("Spec");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(Path("range1"), QStringLiteral("(*.rsd)"));
        m_view.OnSaveData();
    }
    EXPECT_TRUE(QFileInfo::exists(Path("range1.rsd")));
    EXPECT_FALSE(QFileInfo::exists(Path("range1")));

    QString loadFilter;
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(QString(), QStringLiteral("(*.rsd)"));
        m_view.OnLoadData();
        ASSERT_EQ(prompt.Asked().size(), 1u);
        loadFilter = prompt.Asked()[0].text;
    }
    // The patterns between the filter's parentheses, as the open dialog matches them.
    const QString patterns = loadFilter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    const QStringList listed =
        QDir(QString::fromStdString(m_dir.Path()))
            .entryList(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), QDir::Files);
    EXPECT_EQ(listed, QStringList{QStringLiteral("range1.rsd")});
}

TEST_F(RangeFilesTest, AStoredFolderSinceRemovedIsNotProposedAsAFileName)
{
    // The dialogs start in the folder of the last file. Once that folder is gone, the dialog would
    // take its last part for a file name in its parent, and an immediate Save would write
    // "<folder>.rsd" there: the home folder is proposed instead. No folder stored stays as before.
    const QString existing = QString::fromStdString(m_dir.Path());
    const QString removed = existing + QStringLiteral("/gone");
    const struct
    {
        const char* name;
        QString stored;  // empty: nothing stored
        QString proposed;
    } cases[] = {
        {"existing folder", existing, existing},
        {"removed folder", removed, QDir::homePath()},
        {"nothing stored", QString(), QString()},
    };
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    spec->SetData(1, {-70.0, -40.0, -65.0});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Parameters.SetString("FilePaths", "SaveRangeData", c.stored);
        PressOn("Spec");
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(QString(), QStringLiteral("(*.rsd)"));
        prompt.AnswerOpenFile(QString(), QStringLiteral("(*.rsd)"));
        m_view.OnSaveData();
        m_view.OnLoadData();
        ASSERT_EQ(prompt.Asked().size(), 2u);
        EXPECT_EQ(prompt.Asked()[0].initial.toStdString(), c.proposed.toStdString());
        EXPECT_EQ(prompt.Asked()[1].initial.toStdString(), c.proposed.toStdString());
        // Only a file chosen moves the remembered folder.
        EXPECT_EQ(Folder(), c.stored);
    }
}

TEST_F(RangeFilesTest, DialogsByPaneAndCancelling)
{
    g_Parameters.SetString("FilePaths", "SaveRangeData", "/kept");
    Show(1);
    PressOn("Waterfall");
    {
        // A waterfall is not saved: no dialog at all. It can be loaded from its own file type.
        CScriptedPrompt prompt;
        m_view.OnSaveData();
        prompt.AnswerOpenFile(QString(), QStringLiteral("Data files (*.rwd)"));
        m_view.OnLoadData();
        EXPECT_EQ(prompt.Asked().size(), 1u);
    }
    Show(3);
    PressOn("Osc");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(QString(), QStringLiteral("Data files (*.rod)"));
        prompt.AnswerOpenFile(QString(), QStringLiteral("Data files (*.rod)"));
        m_view.OnSaveData();
        m_view.OnLoadData();
    }
    EXPECT_EQ(Folder(), QStringLiteral("/kept"));
    EXPECT_FALSE(m_view.IsLoadedData());
}

// The multi-range spectrum is a spectrum painter too, but holds nothing a data file keeps: a save
// there writes no tag-only file and reports nothing as done, and a spectrum file never claims to
// be loaded into it.
TEST_F(RangeFilesTest, TheMultiRangeSpectrumNeitherSavesNorLoads)
{
    Show(4);
    PressOn("MultiSpec");
    {
        // Neither asks for a file.
        CScriptedPrompt prompt;
        m_view.OnSaveData();
        m_view.OnLoadData();
        EXPECT_TRUE(prompt.Asked().empty());
    }
    EXPECT_FALSE(m_view.IsLoadedData());
    EXPECT_EQ(Pane("MultiSpec")->GetDataOperation(), 0);
    EXPECT_TRUE(m_view.GetInfoText().isEmpty());
}

// "Export as Text..." over the multi-range spectrum writes every range's latest points, range after
// range, each at the frequency its column draws it at: over the range's window while the sweep's
// index axis sweeps the windows, else over the channel's whole X range.
TEST_F(RangeFilesTest, TheMultiRangeSpectrumExportsEachRangesPointsAtTheirFrequencies)
{
    Show(4);
    auto* multi = dynamic_cast<CQMultipleRangesSpectrumGraphic*>(Pane("MultiSpec"));
    ASSERT_NE(multi, nullptr);
    m_view.AddMultiRange(QStringLiteral("Low"), 400.0, 440.0);
    m_view.AddMultiRange(QStringLiteral("High"), 900.0, 1000.0);
    ASSERT_TRUE(multi->SetRangeWindow(1, 920.0, 960.0));
    multi->SetRangeData(0, {-90.0, -30.0, -85.0, -88.0});
    multi->SetRangeData(1, {-70.0, -75.0, -20.0, -72.0, -71.0});
    m_view.grab();

    struct Row
    {
        double freq;
        double level;
    };
    struct Case
    {
        const char* name;
        bool indexAxis;
        std::vector<Row> rows;
    };
    const double xMin = multi->GetXMin();
    const double step = (multi->GetXMax() - xMin) / 4.0;
    const double stepHigh = (multi->GetXMax() - xMin) / 5.0;
    const std::vector<Case> cases = {
        {"the sweep's index axis",
         true,
         {{400.0, -90.0},
          {410.0, -30.0},
          {420.0, -85.0},
          {430.0, -88.0},
          {920.0, -70.0},
          {928.0, -75.0},
          {936.0, -20.0},
          {944.0, -72.0},
          {952.0, -71.0}}},
        {"the channel's X range",
         false,
         {{xMin, -90.0},
          {xMin + step, -30.0},
          {xMin + 2 * step, -85.0},
          {xMin + 3 * step, -88.0},
          {xMin, -70.0},
          {xMin + stepHigh, -75.0},
          {xMin + 2 * stepHigh, -20.0},
          {xMin + 3 * stepHigh, -72.0},
          {xMin + 4 * stepHigh, -71.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        multi->m_indexAxis = c.indexAxis;
        PressOn("MultiSpec");
        {
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(Path("ranges.txt"));
            m_view.OnExportText();
        }
        QFile file(Path("ranges.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), static_cast<int>(c.rows.size()) + 1);
        EXPECT_EQ(lines[0], QStringLiteral("Freq, MHz\tLevel, dBm"));
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            const QStringList columns = lines[static_cast<int>(i) + 1].split('\t');
            ASSERT_EQ(columns.size(), 2) << i;
            EXPECT_NEAR(columns[0].toDouble(), c.rows[i].freq, 1e-6) << i;
            EXPECT_NEAR(columns[1].toDouble(), c.rows[i].level, 1e-6) << i;
        }
    }
    m_view.ClearMultiRanges();
}

TEST_F(RangeFilesTest, AFileOfAnotherPaneIsRefusedAndChangesNothing)
{
    Show(3);
    PressOn("Osc");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(Path("samples.rod"));
        m_view.OnSaveData();
    }
    ASSERT_TRUE(QFile::exists(Path("samples.rod")));
    g_Parameters.SetString("FilePaths", "SaveRangeData", "/kept");

    Show(0);
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    spec->SetData(1, {-50.0, -60.0});
    PressOn("Spec");
    {
        CScriptedPrompt prompt;
        prompt.AnswerOpenFile(Path("samples.rod"), QStringLiteral("(*.rsd)"));
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Unexpected error occurred!"));
        m_view.OnLoadData();
        ASSERT_EQ(prompt.Asked().size(), 2u);
        EXPECT_EQ(prompt.Asked()[1].icon, QMessageBox::Warning);
        EXPECT_EQ(prompt.Asked()[1].title, QApplication::applicationName());
        // The operator is told why.
        EXPECT_TRUE(prompt.Asked()[1].text.contains("Wrong file type!"))
            << prompt.Asked()[1].text.toStdString();
    }
    EXPECT_EQ(spec->GetDataOperation(), 0);
    EXPECT_FALSE(m_view.IsLoadedData());
    EXPECT_EQ(*spec->GetData(1), (std::vector<double>{-50.0, -60.0}));
    EXPECT_EQ(Folder(), QStringLiteral("/kept"));

    // A save that cannot be written is reported the same way and stores no folder.
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(Path("missing/sub/sweep.rsd"));
        prompt.Answer(QMessageBox::Ok, QStringLiteral("Unexpected error occurred!"));
        m_view.OnSaveData();
    }
    EXPECT_EQ(Folder(), QStringLiteral("/kept"));
}

TEST_F(RangeFilesTest, AddToArchiveFilesTheBandWithItsRecording)
{
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    const std::wstring savedFolder = archive->GetFolder();
    archive->SetFolder(QString::fromStdString(m_dir.Path()).toStdWString());
    CRecordingRecorder signalRecorder;
    m_view.m_pSignalRecorderWindow = &signalRecorder;
    QSignalSpy saves(&m_view, &CViewBase::saveArchive);
    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive->GetSignalsOfGroup(entries, -1);
    const size_t before = entries.size();

    int askedPane = -1;
    CArchiveEntryFactory::SetQuestion(
        [&](int pane, ARCHIVE_ENTRY_REQUEST* request)
        {
            askedPane = pane;
            request->strComment = QStringLiteral("wide carrier");
            request->bImage = true;
            request->m_SignalRecording.bRecord = true;
            request->m_SignalRecording.nStopSeconds = 30;
            request->m_SignalRecording.strPath = Path("carrier.rec");
            return true;
        });
    std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Spec"));
    FindAction(menu.get(), "Add to Archive...")->trigger();

    EXPECT_EQ(askedPane, 0);
    ASSERT_EQ(signalRecorder.calls.size(), 1u);
    EXPECT_EQ(signalRecorder.calls[0].path, Path("carrier.rec"));
    EXPECT_DOUBLE_EQ(signalRecorder.calls[0].from, 100.0);
    EXPECT_DOUBLE_EQ(signalRecorder.calls[0].to, 500.0);
    EXPECT_EQ(signalRecorder.calls[0].stopSeconds, 30);

    IControlBits* bits = g_DeviceThread.m_pControlBits;
    const double tuneHz = bits->GetTuneFreq();
    const double rateHz = bits->GetSampleRate(-1);
    entries.clear();
    archive->GetSignalsOfGroup(entries, -1);
    ASSERT_EQ(entries.size(), before + 1);
    const ARCHIVE_SIGNAL_ENTRY& entry = entries.back();
    EXPECT_EQ(entry.Comment, L"wide carrier");
    EXPECT_DOUBLE_EQ(entry.FreqBegin, tuneHz - rateHz / 2);
    EXPECT_DOUBLE_EQ(entry.FreqEnd, tuneHz + rateHz / 2);
    EXPECT_DOUBLE_EQ(entry.FreqPeak, tuneHz);
    EXPECT_DOUBLE_EQ(entry.Level, -1.0);
    EXPECT_GE(entry.SignalRecordingNo, 0);
    // The full-range pane's image goes with it, named by the range spectrum's tag.
    EXPECT_TRUE(QString::fromStdWString(entry.RangeImageFile).endsWith("_rsd.img"));
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(entry.RangeImageFile)));
    EXPECT_EQ(saves.count(), 1);

    // Declined, nothing is filed or recorded.
    CArchiveEntryFactory::SetQuestion([](int, ARCHIVE_ENTRY_REQUEST*) { return false; });
    m_view.OnAddToArchive();
    entries.clear();
    archive->GetSignalsOfGroup(entries, -1);
    EXPECT_EQ(entries.size(), before + 1);
    EXPECT_EQ(signalRecorder.calls.size(), 1u);
    m_view.m_pSignalRecorderWindow = nullptr;
    archive->SetFolder(savedFolder);
}

// What the view writes at the operator's asking, over a file already there, on a disk with room for
// all but the last byte of the new file: the failure is told as the window tells it (a data file with
// the system's reason), and the earlier file stays as it was.
TEST_F(RangeFilesTest, ASaveWhoseLastBytesCannotReachTheDiskKeepsTheEarlierFileAndSaysSo)
{
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    const QString dataFailure = QStringLiteral("Unexpected error occurred! Could not write the file! ");
    struct Case
    {
        const char* action;
        const char* file;
        int points;
        QString failure;
    } cases[] = {
        // Under the 16 KB the file device keeps: the disk is met only in the flush when the file is
        // put in place.
        {"Save Data...", "sweep.rsd", 200, dataFailure},
        // Past them: the one write of the file comes back short, with no error of the file's own; the
        // reason told is the system's.
        {"Save Data...", "long.rsd", 4000, dataFailure + QString::fromLocal8Bit(std::strerror(EFBIG))},
        {"Export as Text...", "sweep.txt", 200, QStringLiteral("Error exporting signal data!")},
        // Written in pieces, tens of kilobytes: only the tail is still buffered when the file is put
        // in place.
        {"Export as Image...", "view.jpg", 200, QStringLiteral("Could not save an image!")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " " + c.file);
        std::vector<double> levels;
        for (int i = 0; i < c.points; ++i)
            levels.push_back(-90.0 + (i % 17));
        spec->SetData(1, levels);
        m_view.grab();
        const QString path = Path(c.file);
        auto save = [&](bool shortDisk)
        {
            std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Spec"));
            CScriptedPrompt prompt;
            prompt.AnswerSaveFile(path);
            if (shortDisk)
                prompt.Answer(QMessageBox::Ok, c.failure);
            FindAction(menu.get(), c.action)->trigger();
            EXPECT_EQ(prompt.Pending(), 0u);
            if (shortDisk && !prompt.Asked().empty())
            {
                EXPECT_EQ(prompt.Asked().back().icon, QMessageBox::Warning);
            }
        };
        const QByteArray written = ExpectShortDiskKeepsEarlierFile(path, "the earlier file\n", save);
        if (c.points > 1000)
        {
            EXPECT_GT(written.size(), 16384);
        }
    }
}

// The image of "Add to Archive..." that cannot all reach the disk: its failure is told, and the entry
// is filed without it, naming no file.
TEST_F(RangeFilesTest, AnArchiveImageThatCannotAllReachTheDiskIsToldAndTheEntryFiledWithoutIt)
{
    ISignalsArchive* archive = g_DeviceThread.m_pArchive;
    ASSERT_NE(archive, nullptr);
    const std::wstring savedFolder = archive->GetFolder();
    archive->SetFolder(QString::fromStdString(m_dir.Path()).toStdWString());
    dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"))->SetData(1, {-70.0, -40.0, -65.0, -80.0});
    CArchiveEntryFactory::SetQuestion(
        [](int, ARCHIVE_ENTRY_REQUEST* request)
        {
            request->strComment = QStringLiteral("carrier");
            request->bImage = true;
            return true;
        });
    QSignalSpy saves(&m_view, &CViewBase::saveArchive);
    auto add = [&]
    {
        std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Spec"));
        FindAction(menu.get(), "Add to Archive...")->trigger();
        std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
        archive->GetSignalsOfGroup(entries, -1);
        return entries.empty() ? ARCHIVE_SIGNAL_ENTRY() : entries.back();
    };

    // With room, to learn how long the image is.
    const qint64 imageSize = QFileInfo(QString::fromStdWString(add().RangeImageFile)).size();
    EXPECT_GT(imageSize, 0);
    const QDir folder(QString::fromStdString(m_dir.Path()));
    const QStringList before = folder.entryList(QDir::Files);

    std::vector<ARCHIVE_SIGNAL_ENTRY> entries;
    archive->GetSignalsOfGroup(entries, -1);
    const size_t count = entries.size();
    ARCHIVE_SIGNAL_ENTRY filed;
    {
        CScriptedPrompt prompt;
        prompt.Answer(QMessageBox::Ok,
                      QStringLiteral("Could not save the archive image! Could not write the file! "));
        {
            CFileSizeLimit limit(static_cast<rlim_t>(imageSize - 1));
            EXPECT_TRUE(limit.Active());
            filed = add();
        }
        EXPECT_EQ(prompt.Pending(), 0u);
        EXPECT_EQ(prompt.Asked().size(), 1u);
        if (!prompt.Asked().empty())
        {
            EXPECT_EQ(prompt.Asked()[0].icon, QMessageBox::Warning);
        }
    }
    entries.clear();
    archive->GetSignalsOfGroup(entries, -1);
    EXPECT_EQ(entries.size(), count + 1);
    EXPECT_EQ(filed.Comment, L"carrier");
    EXPECT_TRUE(filed.RangeImageFile.empty());
    EXPECT_EQ(folder.entryList(QDir::Files), before);
    EXPECT_EQ(saves.count(), 2);
    archive->SetFolder(savedFolder);
}
}  // namespace

namespace
{
// Spectrum over waterfall with a file loaded into the spectrum: the cancel entry, a pane-mode change
// and closing the loaded data, each started with the mouse last pressed over the waterfall, bring the
// spectrum back to live data.
TEST_F(RangeFilesTest, LoadedDataIsLetGoWhereverTheMouseWasPressed)
{
    auto* spec = dynamic_cast<CQSpectrumGraphic*>(Pane("Spec"));
    spec->SetData(1, {-70.0, -40.0, -65.0, -80.0});
    Show(2);
    PressOn("Spec");
    {
        CScriptedPrompt prompt;
        prompt.AnswerSaveFile(Path("sweep.rsd"));
        m_view.OnSaveData();
    }
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Cancel Data Operation",
         [this]
         {
             std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Waterfall"));
             QAction* cancel = FindAction(menu.get(), "Cancel Data Operation");
             ASSERT_TRUE(cancel->isEnabled());
             cancel->trigger();
         }},
        {"pane mode", [this] { m_view.SetPaneMode(0); }},
        {"close loaded data", [this] { m_view.CloseLoadedData(); }},
    };
    for (const auto& [what, leave] : exits)
    {
        Show(2);
        PressOn("Spec");
        {
            CScriptedPrompt prompt;
            prompt.AnswerOpenFile(Path("sweep.rsd"));
            m_view.OnLoadData();
        }
        ASSERT_EQ(spec->GetDataOperation(), 1) << what;
        PressOn("Waterfall");
        leave();
        EXPECT_EQ(spec->GetDataOperation(), 0) << what;
        EXPECT_FALSE(m_view.IsLoadedData()) << what;
        std::unique_ptr<QMenu> menu = MenuAt(PlotCenter("Spec"));
        EXPECT_FALSE(FindAction(menu.get(), "Cancel Data Operation")->isEnabled()) << what;
    }
}
}  // namespace
