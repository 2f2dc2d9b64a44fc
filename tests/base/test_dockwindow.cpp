#include <gtest/gtest.h>

#include <QDomElement>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QToolBox>
#include <QWindow>
#include <limits>
#include <vector>

#include "docktoolboxwindow.h"
#include "dockwindow.h"
#include "parameters.h"
#include "screenlog.h"

namespace
{
const QRect kDefaultRect(QPoint(100, 100), QPoint(850, 700));

// Records what reaches an override of setVisible, as the program's docks have them.
class CRecordingDock : public CQDockWindow
{
public:
    using CQDockWindow::CQDockWindow;

    void setVisible(bool visible) override
    {
        m_visibleCalls.push_back(visible);
        CQDockWindow::setVisible(visible);
    }

    std::vector<bool> m_visibleCalls;
};

// A tool-box dock built the way the options window is: the form creates the tool box after the base
// has taken the address of the member.
class CToolBoxDock : public CQDockToolboxWindow
{
public:
    CToolBoxDock(const QString& name, QWidget* parent, int formPage)
        : CQDockToolboxWindow(name, &m_pToolBox, parent)
    {
        m_pToolBox = new QToolBox(this);
        for (int i = 0; i < 4; ++i)
            m_pToolBox->addItem(new QWidget, QStringLiteral("Page %1").arg(i));
        m_pToolBox->setCurrentIndex(formPage);
        setWidget(m_pToolBox);
        connect(m_pToolBox, &QToolBox::currentChanged, this, &CQDockToolboxWindow::OnToolBoxPageChanged);
    }

    QToolBox* m_pToolBox = nullptr;
};

QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class DockWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_mainWindow.resize(1600, 1000);
        m_mainWindow.show();
    }

    // Each case starts from a document without its sections, as on a first start.
    static void RemoveSections(std::initializer_list<const char*> names)
    {
        QDomElement root = g_Parameters.documentElement();
        for (const char* name : names)
        {
            QDomElement section = root.firstChildElement(QString::fromLatin1(name));
            if (!section.isNull())
                root.removeChild(section);
        }
    }

    static void StoreState(const QString& section, const QRect& rect, int floating, int visible)
    {
        g_Parameters.SetInt(section, "Left", rect.left());
        g_Parameters.SetInt(section, "Top", rect.top());
        g_Parameters.SetInt(section, "Right", rect.right());
        g_Parameters.SetInt(section, "Bottom", rect.bottom());
        g_Parameters.SetInt(section, "Floating", floating);
        g_Parameters.SetInt(section, "Visible", visible);
    }

    static QRect StoredRect(const QString& section)
    {
        return Edges(g_Parameters.GetInt(section, "Left", -1), g_Parameters.GetInt(section, "Top", -1),
                     g_Parameters.GetInt(section, "Right", -1), g_Parameters.GetInt(section, "Bottom", -1));
    }

    QMainWindow m_mainWindow;
};
}  // namespace

TEST_F(DockWindowTest, ANewDockGetsTheDefaultRectangleAndRestoresDockedAndHidden)
{
    RemoveSections({"ToolsWindow", "VideoTVWindow", "MonitoringLog", "MonitoringLog2"});
    const struct
    {
        const char* name;
        int index;
        const char* settingsName;
        QRect rect;
    } cases[] = {
        {"ToolsWindow", 0, "ToolsWindow", kDefaultRect},
        {"VideoTVWindow", 0, "VideoTVWindow", Edges(100, 100, 700, 450)},
        {"MonitoringLog", 2, "MonitoringLog2", kDefaultRect},
        {"MonitoringLog", 0, "MonitoringLog", kDefaultRect},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settingsName);
        CQDockWindow dock(c.name, &m_mainWindow, c.index);
        EXPECT_EQ(dock.GetSettingsName(), c.settingsName);
        EXPECT_EQ(dock.objectName(), c.settingsName);
        EXPECT_TRUE(dock.isHidden());
        EXPECT_EQ(StoredRect(c.settingsName), c.rect);
        EXPECT_FALSE(g_Parameters.HasKey(c.settingsName, "Floating"));
        EXPECT_FALSE(g_Parameters.HasKey(c.settingsName, "Visible"));

        dock.RestoreState();
        EXPECT_FALSE(dock.isFloating());
        EXPECT_FALSE(dock.isVisible());
        EXPECT_EQ(dock.geometry(), c.rect);
    }
}

TEST_F(DockWindowTest, AnExistingSectionIsLeftAsItIs)
{
    RemoveSections({"ArchiveWindow"});
    g_Parameters.SetInt("ArchiveWindow", "Left", 5);

    CQDockWindow dock("ArchiveWindow", &m_mainWindow);
    EXPECT_EQ(g_Parameters.GetInt("ArchiveWindow", "Left", 0), 5);
    EXPECT_FALSE(g_Parameters.HasKey("ArchiveWindow", "Top"));
    EXPECT_FALSE(g_Parameters.HasKey("ArchiveWindow", "Right"));
}

TEST_F(DockWindowTest, SaveThenRestoreGivesBackFloatingStateRectangleAndVisibility)
{
    const struct
    {
        const char* name;
        bool floating;
        bool visible;
        QRect rect;
    } cases[] = {
        {"DockedHidden", false, false, QRect(10, 20, 300, 200)},
        {"DockedShown", false, true, QRect(40, 60, 500, 400)},
        {"FloatingShown", true, true, QRect(200, 150, 420, 310)},
        {"FloatingHidden", true, false, QRect(250, 120, 380, 260)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RemoveSections({c.name});
        {
            CQDockWindow before(c.name, &m_mainWindow);
            before.setFloating(c.floating);
            before.setGeometry(c.rect);
            before.setVisible(c.visible);
            before.SaveState();
        }
        EXPECT_EQ(g_Parameters.GetInt(c.name, "Floating", -1), c.floating ? 1 : 0);
        EXPECT_EQ(g_Parameters.GetInt(c.name, "Visible", -1), c.visible ? 1 : 0);
        EXPECT_EQ(StoredRect(c.name), c.rect);

        CQDockWindow after(c.name, &m_mainWindow);
        after.RestoreState();
        EXPECT_EQ(after.isFloating(), c.floating);
        EXPECT_EQ(after.isVisible(), c.visible);
        EXPECT_EQ(after.geometry(), c.rect);
    }
}

// A floating dock is a window of its own: stored larger than the desktop, or off it, it opens within
// the desktop (the generator's edges near the end of int do not overflow either).
TEST_F(DockWindowTest, AFloatingDockOpensWithinTheDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const int maxInt = std::numeric_limits<int>::max();
    const struct
    {
        const char* name;
        QRect stored;
    } cases[] = {
        {"HugeFloating", Edges(0, 0, 29999, 29999)},
        {"FarFloating", Edges(20000, 20000, 20300, 20200)},
        {"ReversedFloating", Edges(300, 300, 10, 10)},
        {"ZantigoWindow", Edges(maxInt - 10, maxInt - 10, 0, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RemoveSections({c.name});
        StoreState(c.name, c.stored, 1, 1);
        CQDockWindow dock(c.name, &m_mainWindow);
        dock.RestoreState();
        EXPECT_TRUE(dock.isFloating());
        EXPECT_TRUE(desktop.contains(dock.geometry()))
            << dock.geometry().width() << "x" << dock.geometry().height();
        EXPECT_FALSE(dock.geometry().isEmpty());
    }
}

TEST_F(DockWindowTest, ADockRestoredFloatingComesUpInFrontOfTheMainWindowShownAfterIt)
{
    // Counts the raises a dock gets (each sends it a z-order change).
    struct RaiseCounter : QObject
    {
        int raises = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            raises += event->type() == QEvent::ZOrderChange ? 1 : 0;
            return false;
        }
    };
    const struct
    {
        const char* name;
        int floating;
        int visible;
        bool raised;
    } cases[] = {
        {"RaiseFloatingShown", 1, 1, true},
        {"RaiseFloatingHidden", 1, 0, false},
        {"RaiseDockedShown", 0, 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // At start the docks are restored before the main window is shown (maximised, over them).
        m_mainWindow.hide();
        RemoveSections({c.name});
        StoreState(c.name, QRect(200, 150, 420, 310), c.floating, c.visible);
        CQDockWindow dock(c.name, &m_mainWindow);
        dock.RestoreState();
        RaiseCounter counter;
        dock.installEventFilter(&counter);
        m_mainWindow.show();
        EXPECT_EQ(counter.raises > 0, c.raised);
    }
}

TEST_F(DockWindowTest, AFloatingDockShownBeforeItsMainWindowIsShownAgainAfterItWithoutReportingIt)
{
    // A window manager takes a window mapped before its main window for one of its own, which the main
    // window then covers at every click. Shown again after the main window, the dock is the main
    // window's tool window and stays in front of it. The second showing is no change of the
    // operator's: no visibility report, nothing through the subclass's setVisible.
    struct ShowOrder : QObject
    {
        QObject* mainWindow = nullptr;
        QString shown;  // "M" for each showing of the main window, "D" for each of the dock
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                shown += watched == mainWindow ? QLatin1Char('M') : QLatin1Char('D');
            return false;
        }
    };
    const struct
    {
        const char* name;
        int floating;
        int visible;
        bool mainShownFirst;
        const char* shown;  // at the main window's first showing, then at a later one
    } cases[] = {
        {"AgainFloatingShown", 1, 1, false,
         "MD"
         "M"},
        {"AgainFloatingHidden", 1, 0, false,
         "M"
         "M"},
        // A docked one is part of the main window and shown with it each time.
        {"AgainDockedShown", 0, 1, false,
         "DM"
         "DM"},
        {"AgainMainAlreadyShown", 1, 1, true,
         ""
         "M"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_mainWindow.setVisible(c.mainShownFirst);
        RemoveSections({c.name});
        StoreState(c.name, QRect(200, 150, 420, 310), c.floating, c.visible);
        CRecordingDock dock(c.name, &m_mainWindow);
        dock.RestoreState();
        const std::vector<bool> restoreCalls = dock.m_visibleCalls;
        QSignalSpy reports(&dock, &QDockWidget::visibilityChanged);
        ShowOrder order;
        order.mainWindow = &m_mainWindow;
        dock.installEventFilter(&order);
        m_mainWindow.installEventFilter(&order);
        m_mainWindow.show();
        QCoreApplication::processEvents();
        // A later showing of the main window (after it was minimised, say) leaves a floating dock alone.
        m_mainWindow.hide();
        m_mainWindow.show();
        QCoreApplication::processEvents();
        m_mainWindow.removeEventFilter(&order);

        EXPECT_EQ(order.shown, QLatin1String(c.shown));
        EXPECT_EQ(dock.isVisible(), c.visible != 0);
        if (c.floating)
        {
            EXPECT_EQ(reports.count(), 0);
        }
        EXPECT_EQ(dock.m_visibleCalls, restoreCalls);
    }
}

TEST_F(DockWindowTest, AFloatingDockShownBeforeItsMainWindowGoesOnTheScreenOnceAfterIt)
{
    // What the window system is asked, in order: each putting on the screen (+) and taking off it (-) of
    // the main window (M) and of the dock (D). A dock shown before its main window goes on the screen
    // once, after the main window. Put there first and then taken off and put back, it would be put
    // back while the window manager may still be withdrawing it, and could stay off the screen while
    // the program, and what follows the dock's reports, take it for shown.
    const struct
    {
        const char* name;
        bool hiddenBeforeMain;  // shown, then hidden again before the main window is (a channel switch)
        const char* expected;   // at the main window's showing, then at two toggles of the dock
    } cases[] = {
        {"ScreenShownBeforeMain", false,
         "M+D+"
         "D-D+"},
        {"ScreenHiddenBeforeMain", true,
         "M+"
         "D+D-"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_mainWindow.hide();
        RemoveSections({c.name});
        StoreState(c.name, QRect(200, 150, 420, 310), 1, 1);
        CRecordingDock dock(c.name, &m_mainWindow);
        dock.RestoreState();
        if (c.hiddenBeforeMain)
            dock.hide();
        QWindow* handle = dock.windowHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_FALSE(handle->isVisible()) << "on the screen before its main window";

        CScreenLog screen;
        screen.Follow(m_mainWindow.windowHandle(), QLatin1Char('M'));
        screen.Follow(handle, QLatin1Char('D'));
        QSignalSpy reports(&dock, &QDockWidget::visibilityChanged);
        m_mainWindow.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(reports.count(), 0);
        EXPECT_EQ(dock.isVisible(), !c.hiddenBeforeMain);
        EXPECT_EQ(handle->isVisible(), dock.isVisible());

        // Closed and opened again by the operator, the dock goes off and on the screen with each, and
        // reports each.
        for (int toggle = 0; toggle < 2; ++toggle)
        {
            dock.setVisible(!dock.isVisible());
            EXPECT_EQ(handle->isVisible(), dock.isVisible()) << toggle;
            ASSERT_FALSE(reports.isEmpty());
            EXPECT_EQ(reports.takeLast().at(0).toBool(), dock.isVisible()) << toggle;
        }
        EXPECT_EQ(screen.log.toStdString(), c.expected);
    }
}

TEST_F(DockWindowTest, GeneratorAndSpectrumDialogAlwaysRestoreHidden)
{
    const struct
    {
        const char* name;
        QRect expectedRect;
        bool expectedVisible;
    } cases[] = {
        // the generator window has a fixed size of 719 x 652 from its stored corner
        {"ZantigoWindow", Edges(10, 20, 728, 671), false},
        {"SpectrumDialog", Edges(10, 20, 900, 800), false},
        {"PulseLogWindow", Edges(10, 20, 900, 800), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RemoveSections({c.name});
        StoreState(c.name, Edges(10, 20, 900, 800), 0, 1);

        CRecordingDock dock(c.name, &m_mainWindow);
        dock.RestoreState();
        EXPECT_EQ(dock.geometry(), c.expectedRect);
        EXPECT_EQ(dock.isVisible(), c.expectedVisible);
        // Hiding goes through the subclass's override, which the windows rely on to stop their work.
        ASSERT_FALSE(dock.m_visibleCalls.empty());
        EXPECT_EQ(dock.m_visibleCalls.back(), c.expectedVisible);
    }
}

TEST_F(DockWindowTest, DefaultGeometryHidesThroughTheOverrideAndLeavesTheSettings)
{
    const struct
    {
        const char* name;
        QRect expectedRect;
    } cases[] = {{"ScanerWindow", kDefaultRect}, {"VideoTVWindow", Edges(100, 100, 700, 450)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RemoveSections({c.name});
        StoreState(c.name, QRect(30, 40, 200, 100), 0, 1);

        CRecordingDock dock(c.name, &m_mainWindow);
        dock.RestoreState();
        ASSERT_TRUE(dock.isVisible());

        dock.SetDefaultGeometry();
        EXPECT_EQ(dock.geometry(), c.expectedRect);
        EXPECT_FALSE(dock.isVisible());
        EXPECT_EQ(dock.m_visibleCalls.back(), false);
        EXPECT_EQ(StoredRect(c.name), QRect(30, 40, 200, 100));
        EXPECT_EQ(g_Parameters.GetInt(c.name, "Visible", -1), 1);
    }
}

TEST_F(DockWindowTest, ToolBoxPageIsKeptOnlyWhileTheDockIsShown)
{
    const struct
    {
        const char* what;
        bool shownAtSave;
        int pageAtSave;
        int storedBefore;  // -2: nothing stored before, as on a first start
        int formPage;
        int expectedStored;
        int expectedPage;
    } cases[] = {
        {"first start keeps the form's page", false, 2, -2, 2, -1, 2},
        {"saved while shown", true, 2, 1, 0, 2, 2},
        {"saved while hidden keeps the stored page", false, 3, 1, 0, 1, 1},
        {"stored -1 leaves the form's page", false, 3, -1, 3, -1, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RemoveSections({"OptionsWindowToolBox"});
        if (c.storedBefore != -2)
            g_Parameters.SetInt("OptionsWindowToolBox", "ToolBoxPos", c.storedBefore);
        {
            CToolBoxDock before("OptionsWindow", &m_mainWindow, 0);
            EXPECT_EQ(before.GetSettingsName(), "OptionsWindowToolBox");
            before.m_pToolBox->setCurrentIndex(c.pageAtSave);
            before.setVisible(c.shownAtSave);
            before.SaveState();
        }
        EXPECT_EQ(g_Parameters.GetInt("OptionsWindowToolBox", "ToolBoxPos", -100), c.expectedStored);

        CToolBoxDock after("OptionsWindow", &m_mainWindow, c.formPage);
        after.RestoreState();
        EXPECT_EQ(after.m_pToolBox->currentIndex(), c.expectedPage);
    }
}

TEST_F(DockWindowTest, ToolBoxDockReportsTheShownPageOrNone)
{
    RemoveSections({"OptionsWindowToolBox"});
    CToolBoxDock dock("OptionsWindow", &m_mainWindow, 1);
    QSignalSpy selection(&dock, &CQDockToolboxWindow::selectionChanged);

    dock.show();
    dock.m_pToolBox->setCurrentIndex(3);
    dock.hide();

    const std::vector<int> expected = {1, 3, -1};
    ASSERT_EQ(selection.count(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(selection.at(static_cast<int>(i)).at(0).toInt(), expected[i]) << "signal " << i;
}
