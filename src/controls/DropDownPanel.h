#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QEventLoop;

namespace cardrel {

// The geometry rules of the drop-down panel, kept apart from the event plumbing.
namespace dropDown {

// Height of the grip band added above the contents while an undockable panel is dropped.
constexpr int GripBand = 10;

// Whether a pointer at `pointer` counts as inside a panel whose top-left screen corner is `topLeft`.
// Both far edges are included: a click one pixel past the last column or row is still inside.
bool pointerInside(QPoint topLeft, QSize panel, QPoint pointer);

// Screen position of a panel dropped under a button whose top-left screen corner is `buttonTopLeft`:
// below the button, above it when the screen is too short, pulled left onto a too narrow screen.
QPoint placement(QPoint buttonTopLeft, int buttonHeight, QSize panel, QSize screen);

// Whether a point in panel coordinates lies on the grip strip of a panel `width` pixels wide.
bool inGripStrip(QPoint point, int width);

// Whether the pointer has travelled from `start` to `now` farther than `threshold` pixels.
bool pastThreshold(QPoint start, QPoint now, int threshold);

// Top-left corner of a freshly torn-off window, so that the pointer holds it by its title bar.
QPoint floatingPlacement(QPoint pointer, int panelWidth);

} // namespace dropDown

// The small tool window a torn-off panel floats in. During the first drag it remembers where the panel
// was torn from, so that it can be dropped back there.
class FloatingPanelWindow : public QWidget {
    Q_OBJECT

public:
    explicit FloatingPanelWindow(QWidget *parent = nullptr);

    int dockTop() const { return m_dockTop; }
    int dockLeft() const { return m_dockLeft; }
    bool movedAway() const { return m_movedAway; }
    bool redockRequested() const { return m_redockRequested; }
    bool redockable() const { return m_redockable; }
    bool hideInactive() const { return m_hideInactive; }

    // Starts a first drag from the drop-down host at `topLeft`.
    void setDockPosition(QPoint topLeft);
    void setRedockable(bool redockable) { m_redockable = redockable; }
    void setHideInactive(bool hideInactive) { m_hideInactive = hideInactive; }

    // The window is about to be moved so that its top-left corner lands on `proposed` (screen
    // coordinates). Returns true when this ends the drag on the dock position: the move must stop there.
    bool moving(QPoint proposed);

    // Destroys the window without running its closing handler: the panel has already left it.
    void discard();

public slots:
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    // The window is closing (its close box, or Close()); the panel goes home.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_dockTop = 0;
    int m_dockLeft = 0;
    bool m_movedAway = false;
    bool m_redockRequested = false;
    bool m_redockable = false;
    bool m_hideInactive = false;
};

// A container that is designed on a form but never shown in place: Open() drops it down under a button
// as a borderless stay-on-top window, and a click anywhere outside it closes it again. An undockable
// panel carries a grip strip; dragging the grip tears the panel off into a FloatingPanelWindow.
class DropDownPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Undockable READ undockable WRITE setUndockable)
    Q_PROPERTY(int UndockThreshold READ undockThreshold WRITE setUndockThreshold)
    Q_PROPERTY(bool Undocked READ undocked)
    Q_PROPERTY(bool HideInactive READ hideInactive WRITE setHideInactive)
    Q_PROPERTY(bool Redockable READ redockable WRITE setRedockable)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit DropDownPanel(QWidget *parent = nullptr);
    ~DropDownPanel() override;

    bool undockable() const { return m_undockable; }
    void setUndockable(bool undockable);
    int undockThreshold() const { return m_undockThreshold; }
    void setUndockThreshold(int threshold) { m_undockThreshold = threshold; }
    bool undocked() const { return m_undocked; }
    bool hideInactive() const { return m_hideInactive; }
    void setHideInactive(bool hideInactive) { m_hideInactive = hideInactive; }
    bool redockable() const { return m_redockable; }
    void setRedockable(bool redockable) { m_redockable = redockable; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    bool dragging() const { return m_dragging; }
    bool gripHot() const { return m_gripHot; }
    QWidget *homeParent() const { return m_homeParent; }
    QWidget *dropDownHost() const { return m_host; }
    FloatingPanelWindow *floatingWindow() const { return m_floating; }

    // Drops the panel down under `button` and returns once it has been closed or torn off for good.
    void Open(QWidget *button);
    void Close();
    void ShiftContents(int delta);

signals:
    // The panel's notify events, named as the forms name them; sender() is the panel.
    void OnClose(); // Close() took a visible panel away; not raised by the floating window's close box
    void OnOpen(); // Open() is about to show the panel
    void OnUndock(); // a drag of the grip starts the tear-off

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRect gripRect() const;
    QWidget *ownerWindow() const;
    void setGripHot(bool hot);
    void shiftIn();
    void shiftOut();
    void dropDownAt(QPoint topLeft);
    void waitWhileOpen();
    bool waitOver() const;
    void wakeWaitLoop();
    void endWait();
    void tearOff(QPoint pointer);
    void dragFloating(QPoint pointer);
    void endFirstDrag();
    void floatForGood();
    void redock();
    void hostClosing();
    void floatingClosing();

    bool m_undockable = true;
    int m_undockThreshold = 10;
    bool m_hideInactive = true;
    bool m_redockable = true;
    QString m_caption;
    bool m_dragging = false;
    bool m_undocked = false;
    bool m_gripHot = false;
    bool m_closing = false;
    QPoint m_dragStart;
    QPointer<QWidget> m_homeParent;

    bool m_shifted = false;
    bool m_firstDrag = false;
    QPoint m_dragOffset;
    QPointer<QWidget> m_host;
    QPointer<FloatingPanelWindow> m_floating;
    QEventLoop *m_waitLoop = nullptr;
};

} // namespace cardrel
