#include "controls/DropDownPanel.h"

#include "controls/ColorValue.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace cardrel {

namespace dropDown {

bool pointerInside(QPoint topLeft, QSize panel, QPoint pointer)
{
    return topLeft.x() <= pointer.x() && pointer.x() <= topLeft.x() + panel.width() && topLeft.y() <= pointer.y()
        && pointer.y() <= topLeft.y() + panel.height();
}

QPoint placement(QPoint buttonTopLeft, int buttonHeight, QSize panel, QSize screen)
{
    int x = buttonTopLeft.x();
    int y = buttonTopLeft.y() + buttonHeight;
    if (screen.height() < y + panel.height())
        y = y - buttonHeight - panel.height();
    if (screen.width() < x + panel.width())
        x = screen.width() - panel.width();
    return { x, y };
}

bool inGripStrip(QPoint point, int width)
{
    return 3 < point.x() && point.x() < width - 3 && 1 < point.y() && point.y() < 9;
}

bool pastThreshold(QPoint start, QPoint now, int threshold)
{
    // 64 bits: while the mouse is held the pointer may report points far outside the panel.
    const qint64 dx = qint64(now.x()) - start.x();
    const qint64 dy = qint64(now.y()) - start.y();
    return std::sqrt(double(dx * dx + dy * dy)) > threshold;
}

QPoint floatingPlacement(QPoint pointer, int panelWidth)
{
    return { pointer.x() - panelWidth / 2, pointer.y() - 5 };
}

} // namespace dropDown

namespace {

// How far a torn-off window must have been from its dock position before it may snap back, and how
// close it must come again.
constexpr int AwayDistance = 40;
constexpr int SnapTop = 10;
constexpr int SnapLeft = 50;

// The borderless stay-on-top window the panel drops down in. However it closes, the panel goes home.
class DropDownHost final : public QWidget {
public:
    DropDownHost(QWidget *owner, std::function<void()> onClosing)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_onClosing(std::move(onClosing))
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_onClosing();
        QWidget::closeEvent(event);
    }

private:
    std::function<void()> m_onClosing;
};

} // namespace

FloatingPanelWindow::FloatingPanelWindow(QWidget *parent)
    : QWidget(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &FloatingPanelWindow::applicationStateChanged);
}

void FloatingPanelWindow::setDockPosition(QPoint topLeft)
{
    m_dockLeft = topLeft.x();
    m_dockTop = topLeft.y();
    m_movedAway = false;
    m_redockRequested = false;
}

bool FloatingPanelWindow::moving(QPoint proposed)
{
    if (!m_redockable)
        return false;
    const int offTop = std::abs(proposed.y() - m_dockTop);
    const int offLeft = std::abs(proposed.x() - m_dockLeft);
    if (!m_movedAway && (offTop > AwayDistance || offLeft > AwayDistance))
        m_movedAway = true;
    if (!m_movedAway || offTop >= SnapTop || offLeft >= SnapLeft)
        return false;
    m_redockRequested = true;
    return true;
}

void FloatingPanelWindow::discard()
{
    disconnect(qGuiApp, nullptr, this, nullptr);
    disconnect(this, &FloatingPanelWindow::closing, nullptr, nullptr);
    hide();
    deleteLater();
}

void FloatingPanelWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_hideInactive)
        setVisible(state == Qt::ApplicationActive);
}

void FloatingPanelWindow::closeEvent(QCloseEvent *event)
{
    // A closed window waits for its deletion hidden; a change of the active application must not show it.
    disconnect(qGuiApp, nullptr, this, nullptr);
    emit closing();
    QWidget::closeEvent(event);
}

DropDownPanel::DropDownPanel(QWidget *parent)
    : QWidget(parent)
{
    // Qt fills the background with the panel colour before the panel draws its own frame.
    setAutoFillBackground(true);
    // The grip lights up under a pointer that merely hovers.
    setMouseTracking(true);
    hide();
}

DropDownPanel::~DropDownPanel()
{
    // The windows are the panel's. One that holds the panel right now may be the one destroying it,
    // so that one goes at the next turn of the event loop.
    for (QWidget *window : { static_cast<QWidget *>(m_host), static_cast<QWidget *>(m_floating) }) {
        if (window && window == parentWidget())
            window->deleteLater();
        else
            delete window;
    }
}

void DropDownPanel::setUndockable(bool undockable)
{
    if (undockable == m_undockable)
        return;
    m_undockable = undockable;
    repaint();
}

void DropDownPanel::Open(QWidget *button)
{
    m_closing = false;
    if (!isHidden()) {
        if (!m_undocked)
            return;
        m_floating->close();
    }
    emit OnOpen();
    shiftIn();
    m_homeParent = parentWidget();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    dropDownAt(dropDown::placement(button->mapToGlobal(QPoint(0, 0)), button->height(), size(), screen));
    waitWhileOpen();
}

void DropDownPanel::Close()
{
    if (isHidden())
        return;
    if (m_undocked) {
        m_floating->close();
    } else {
        hide();
        if (m_host)
            m_host->close();
        m_dragging = false;
        m_closing = true;
        shiftOut();
    }
    emit OnClose();
    wakeWaitLoop();
}

void DropDownPanel::ShiftContents(int delta)
{
    resize(width(), height() + delta);
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->move(child->x(), child->y() + delta);
    }
}

// The grip band exists only while the panel is dropped, and comes off exactly once however the panel
// leaves, even if Undockable changed in between.
void DropDownPanel::shiftIn()
{
    if (!m_undockable || m_shifted)
        return;
    ShiftContents(dropDown::GripBand);
    m_shifted = true;
}

void DropDownPanel::shiftOut()
{
    if (!m_shifted)
        return;
    ShiftContents(-dropDown::GripBand);
    m_shifted = false;
}

QWidget *DropDownPanel::ownerWindow() const
{
    // Owned through the form, so that the windows go with it and stay above it.
    return m_homeParent ? m_homeParent->window() : nullptr;
}

void DropDownPanel::dropDownAt(QPoint topLeft)
{
    auto *host = new DropDownHost(ownerWindow(), [self = QPointer<DropDownPanel>(this)] {
        if (self)
            self->hostClosing();
    });
    m_host = host;
    host->setFont(font());
    setParent(host);
    host->resize(size());
    host->move(topLeft);
    move(0, 0);
    host->show();
    show();
    m_undocked = false;
    m_gripHot = false;
}

void DropDownPanel::hostClosing()
{
    hide();
    setParent(m_homeParent);
    shiftOut();
    wakeWaitLoop();
}

void DropDownPanel::floatingClosing()
{
    hide();
    setParent(m_homeParent);
    m_undocked = false;
    m_dragging = false;
    if (m_firstDrag)
        endFirstDrag();
    wakeWaitLoop();
}

void DropDownPanel::waitWhileOpen()
{
    QEventLoop loop;
    QEventLoop *outer = std::exchange(m_waitLoop, &loop);
    qApp->installEventFilter(this);
    const QPointer<DropDownPanel> self(this);
    while (!waitOver()) {
        // The loop is woken at every change of state and looks again. It refuses to run at all once the
        // application has been told to exit: that ends the wait as a quit message does.
        if (loop.exec() < 0) {
            endWait();
            break;
        }
        if (!self)
            return;
    }
    m_waitLoop = outer;
    if (outer)
        wakeWaitLoop();
    else
        qApp->removeEventFilter(this);
}

bool DropDownPanel::waitOver() const
{
    return m_closing || isHidden() || (m_undocked && !m_firstDrag);
}

void DropDownPanel::wakeWaitLoop()
{
    if (m_waitLoop)
        m_waitLoop->quit();
}

void DropDownPanel::endWait()
{
    m_closing = true;
    if (!m_undocked)
        Close();
    wakeWaitLoop();
}

bool DropDownPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        endWait();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && !dropDown::pointerInside(mapToGlobal(QPoint(0, 0)), size(), QCursor::pos()))
            endWait();
        break;
    default:
        break;
    }
    // Never eaten: the click that closed the panel still takes its normal effect.
    return QWidget::eventFilter(watched, event);
}

QRect DropDownPanel::gripRect() const
{
    // The grip's bar: from (4, 2) to three pixels short of the right edge, seven pixels high, with no
    // outline around it.
    return { 4, 2, width() - 8, 7 };
}

void DropDownPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const QColor face = toQColor(SysColor::BtnFace, colours);
    const int w = width();
    const int h = height();
    if (m_undocked) {
        painter.fillRect(QRect(2, 2, w - 5, h - 5), face);
    } else {
        // A shadow outline around the face, then highlight up the left edge and along the top, and black
        // down the right edge and back along the bottom, each line without its end point.
        painter.fillRect(QRect(1, 1, w - 2, h - 2), toQColor(SysColor::BtnShadow, colours));
        painter.fillRect(QRect(2, 2, w - 4, h - 4), face);
        const QColor highlight = toQColor(SysColor::BtnHighlight, colours);
        painter.fillRect(QRect(1, 1, 1, h - 2), highlight);
        painter.fillRect(QRect(1, 1, w - 3, 1), highlight);
        painter.fillRect(QRect(w - 1, 0, 1, h - 1), Qt::black);
        painter.fillRect(QRect(1, h - 1, w - 1, 1), Qt::black);
    }
    if (m_undockable && !m_undocked)
        painter.fillRect(
            gripRect(), toQColor(m_gripHot ? SysColor::ActiveCaption : SysColor::InactiveCaption, colours));
}

void DropDownPanel::setGripHot(bool hot)
{
    if (hot == m_gripHot)
        return;
    m_gripHot = hot;
    repaint(gripRect());
}

// Qt keeps sending the pointer to the pressed widget until the button is released: that is the
// mouse capture of a press on the grip, released with the button.
void DropDownPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !dropDown::inGripStrip(point, width()))
        return;
    m_dragging = true;
    m_dragStart = point;
}

void DropDownPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (m_firstDrag)
        floatForGood();
}

void DropDownPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_firstDrag) {
        dragFloating(event->globalPosition().toPoint());
        return;
    }
    if (!m_undockable || m_undocked)
        return;
    const QPoint point = event->position().toPoint();
    setGripHot(m_dragging || dropDown::inGripStrip(point, width()));
    if (m_dragging && m_host && dropDown::pastThreshold(m_dragStart, point, m_undockThreshold))
        tearOff(event->globalPosition().toPoint());
}

void DropDownPanel::tearOff(QPoint pointer)
{
    m_dragging = false;
    emit OnUndock();
    hide();
    auto *floating = new FloatingPanelWindow(ownerWindow());
    floating->setAttribute(Qt::WA_DeleteOnClose);
    connect(floating, &FloatingPanelWindow::closing, this, &DropDownPanel::floatingClosing);
    m_floating = floating;
    floating->move(dropDown::floatingPlacement(pointer, width()));
    floating->setDockPosition(m_host->pos());
    floating->setRedockable(m_redockable);
    floating->setHideInactive(m_hideInactive);
    m_host->close();
    floating->setWindowTitle(m_caption);
    floating->setFont(font());
    setParent(floating);
    floating->setFixedSize(size());
    move(0, 0);
    show();
    floating->show();
    m_undocked = true;
    // Qt has no move-by-caption loop that reports each proposed position, so the panel keeps the mouse
    // and moves its window with the pointer itself until the button comes up: the first drag.
    m_firstDrag = true;
    m_dragOffset = pointer - floating->pos();
    grabMouse();
}

void DropDownPanel::dragFloating(QPoint pointer)
{
    const QPoint proposed = pointer - m_dragOffset;
    if (m_floating->moving(proposed))
        redock();
    else
        m_floating->move(proposed);
}

void DropDownPanel::endFirstDrag()
{
    m_firstDrag = false;
    releaseMouse();
}

void DropDownPanel::floatForGood()
{
    endFirstDrag();
    m_floating->setRedockable(false);
    wakeWaitLoop();
}

// Back into a drop-down at the place it was torn from; the wait of Open goes on.
void DropDownPanel::redock()
{
    endFirstDrag();
    m_undocked = false;
    hide();
    shiftIn();
    FloatingPanelWindow *floating = m_floating;
    m_floating = nullptr;
    dropDownAt(QPoint(floating->dockLeft(), floating->dockTop()));
    floating->discard();
}

} // namespace cardrel
