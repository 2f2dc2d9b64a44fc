#include "dockwindow.h"

#include <QEvent>
#include <QSignalBlocker>

#include "parameters.h"
#include "utils.h"

#include <algorithm>
#include <limits>

namespace
{
const QString kFloating = QStringLiteral("Floating");
const QString kVisible = QStringLiteral("Visible");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kRight = QStringLiteral("Right");
const QString kBottom = QStringLiteral("Bottom");

// The signal generator's window has a fixed size whatever was stored, and always starts hidden.
const QString kGeneratorWindow = QStringLiteral("ZantigoWindow");
constexpr int kGeneratorWidth = 719;
constexpr int kGeneratorHeight = 652;

// The spectrum dialog is opened only on request, never at start-up.
const QString kSpectrumDialog = QStringLiteral("SpectrumDialog");

int ToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QRect RectFromEdges(int left, int top, int right, int bottom)
{
    QRect rect;
    rect.setLeft(left);
    rect.setTop(top);
    rect.setRight(right);
    rect.setBottom(bottom);
    return rect;
}
}  // namespace

CQDockWindow::CQDockWindow(const QString& name, QWidget* parent, int index)
    : QDockWidget(parent, Qt::WindowFlags()),
      m_settingsName(index == 0 ? name : name + QStringLiteral("%1").arg(index))
{
    setObjectName(m_settingsName);
    hide();
    if (parent != nullptr)
        parent->installEventFilter(this);

    if (!g_Parameters.HasSection(m_settingsName))
    {
        const QRect rect = DefaultGeometry(m_settingsName);
        g_Parameters.SetInt(m_settingsName, kLeft, rect.left());
        g_Parameters.SetInt(m_settingsName, kTop, rect.top());
        g_Parameters.SetInt(m_settingsName, kRight, rect.right());
        g_Parameters.SetInt(m_settingsName, kBottom, rect.bottom());
    }
}

CQDockWindow::~CQDockWindow() = default;

void CQDockWindow::setVisible(bool visible)
{
    // Shown before its main window (restored open at start, or opened by a start argument), a floating
    // dock is held off the screen until the main window is on it, and then put there once. Mapped before
    // the window it belongs to, the window manager would take it for a window of its own, which the main
    // window covers at every click. Mapped first and then taken off and put back, it would be put back
    // while the window manager may still be withdrawing it, and could stay off the screen while the
    // program, and whatever follows its visibility reports, takes it for shown.
    QWidget* parent = parentWidget();
    const bool beforeParent = visible && parent != nullptr && !parent->isVisible();
    // Decided as a hidden dock is shown, and undone as it is hidden: a dock hidden again before its main
    // window came goes on the screen when it is next shown.
    if (!visible || isHidden())
        setAttribute(Qt::WA_DontShowOnScreen, beforeParent && isFloating());
    QDockWidget::setVisible(visible);
    m_bShowAfterParent = beforeParent;
    RaiseIfFloating();
}

void CQDockWindow::PutOnScreenInFront()
{
    if (!testAttribute(Qt::WA_DontShowOnScreen))
        return;
    setAttribute(Qt::WA_DontShowOnScreen, false);
    if (!isVisible())
        return;
    // Shown all along, it goes on the screen only as it is shown: hidden and shown once more, with
    // nothing on the screen to take off. No change of the operator's: no visibility report, and none
    // of what the subclasses do when they are shown or hidden.
    const QSignalBlocker blocker(this);
    QDockWidget::setVisible(false);
    QDockWidget::setVisible(true);
    raise();
}

void CQDockWindow::RaiseIfFloating()
{
    // A floating dock is a window of its own: shown, it comes up in front of the main window (which
    // may be maximised over it) rather than hidden behind it while its button says it is open.
    if (isVisible() && isFloating())
        raise();
}

bool CQDockWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A dock restored floating at start is shown before the main window: the main window, shown
    // later, would come up over it. Once the main window is on the screen, the dock held off it goes
    // there as its tool window.
    if (watched == parentWidget() && event->type() == QEvent::Show)
    {
        RaiseIfFloating();
        if (m_bShowAfterParent)
        {
            m_bShowAfterParent = false;
            QMetaObject::invokeMethod(
                this, [this] { PutOnScreenInFront(); }, Qt::QueuedConnection);
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

QRect CQDockWindow::DefaultGeometry(const QString& settingsName)
{
    if (settingsName == QLatin1String("VideoTVWindow"))
        return RectFromEdges(100, 100, 700, 450);
    return RectFromEdges(100, 100, 850, 700);
}

void CQDockWindow::RestoreState()
{
    const QString& section = m_settingsName;
    setFloating(g_Parameters.GetInt(section, kFloating, 0) != 0);

    const qint64 left = g_Parameters.GetInt(section, kLeft, 0);
    const qint64 top = g_Parameters.GetInt(section, kTop, 0);
    const bool isGenerator = section == kGeneratorWindow;
    const qint64 right = isGenerator ? left + kGeneratorWidth - 1 : g_Parameters.GetInt(section, kRight, 0);
    const qint64 bottom = isGenerator ? top + kGeneratorHeight - 1 : g_Parameters.GetInt(section, kBottom, 0);
    if (isFloating())
    {
        // A floating dock is a window of its own: off the desktop, or larger than it, it takes its
        // default place (the generator keeps its size).
        QRect fallback = DefaultGeometry(section);
        if (isGenerator)
            fallback.setSize(QSize(kGeneratorWidth, kGeneratorHeight));
        setGeometry(CUtils::FitOnDesktop(left, top, right, bottom, fallback));
    }
    else
    {
        // Docked, the main window's layout sizes it; only edges that make no rectangle are refused.
        setGeometry(RectFromEdges(ToInt(left), ToInt(top), ToInt(right), ToInt(bottom)));
    }

    if (isGenerator)
        setVisible(false);
    else
        setVisible(g_Parameters.GetInt(section, kVisible, 0) != 0);

    if (section == kSpectrumDialog)
        setVisible(false);
}

void CQDockWindow::SaveState()
{
    const QString& section = m_settingsName;
    g_Parameters.SetInt(section, kFloating, isFloating() ? 1 : 0);
    g_Parameters.SetInt(section, kVisible, isVisible() ? 1 : 0);
    const QRect rect = geometry();
    g_Parameters.SetInt(section, kLeft, rect.left());
    g_Parameters.SetInt(section, kTop, rect.top());
    g_Parameters.SetInt(section, kRight, rect.right());
    g_Parameters.SetInt(section, kBottom, rect.bottom());
}

void CQDockWindow::SetDefaultGeometry()
{
    setGeometry(DefaultGeometry(m_settingsName));
    setVisible(false);
}
