/*
 * Tests the drop-down panel at two levels. The first covers the pure helpers in dropDown (hit
 * test, placement, grip strip, drag threshold) and the redock rule of FloatingPanelWindow. The
 * second drives the live widget inside a real form. Open blocks in its own wait loop, so
 * openAndRun queues the test steps to run inside it, with a five-second watchdog that closes the
 * panel. While open, the panel sits in a drop-down host, with a 10-pixel grip band when
 * undockable, and it goes back to the form on close. A tear-off moves the panel into a floating
 * window that can redock during the first drag.
 */
#include "controls/ColorValue.h"
#include "controls/DropDownPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cardrel;

namespace {

// Designed panel size. An undockable panel adds 10 rows of grip band while dropped down, giving
// 232 by 159.
constexpr QSize NotesSize(232, 149);
// Designed child positions, used to check that contents move down by the grip band while open and
// return to these exact points afterwards.
constexpr QPoint MemoAt(8, 8);
constexpr QPoint OkAt(150, 120);

// What the user does outside the dropped panel.
enum Input { LeftPress, RightPress, TitleBarPress, KeyPress };

// A form as the program has one: a button to open the panel under, another button elsewhere, and the
// panel holding a memo and an "OK" button that closes it.
struct Form {
    // The window is shown at once, so mapToGlobal gives real screen positions. The panel gets a
    // geometry here but stays hidden, as every new panel does, until Open.
    explicit Form(QPoint at = { 20, 20 }, QSize panelSize = NotesSize)
    {
        window.setGeometry(QRect(at, QSize(500, 300)));
        opener = new QPushButton(QStringLiteral("&Notes"), &window);
        opener->setGeometry(10, 10, 75, 25);
        other = new QPushButton(QStringLiteral("Other"), &window);
        other->setGeometry(300, 250, 80, 25);
        panel = new DropDownPanel(&window);
        panel->setGeometry(QRect(QPoint(100, 60), panelSize));
        memo = new QLabel(QStringLiteral("notes"), panel);
        memo->setGeometry(QRect(MemoAt, QSize(130, 100)));
        ok = new QPushButton(QStringLiteral("OK"), panel);
        ok->setGeometry(QRect(OkAt, QSize(75, 23)));
        // Clicking OK calls Close, which is how several tests end Open's wait loop.
        QObject::connect(ok, &QPushButton::clicked, panel, &DropDownPanel::Close);
        window.show();
    }

    // Screen position of the panel's top-left corner, whichever parent it is in at the moment:
    // form, host or floating window.
    QPoint panelTopLeft() const { return panel->mapToGlobal(QPoint(0, 0)); }

    QWidget window;
    QPushButton *opener;
    QPushButton *other;
    DropDownPanel *panel;
    QLabel *memo;
    QPushButton *ok;
};

// Puts the pointer where the panel's outside test will read it, and lets the move it causes arrive.
void pointAt(QPoint global)
{
    QCursor::setPos(global);
    QCoreApplication::processEvents();
}

// The offscreen platform reports a pointer move only now and then; the panel is told directly.
void hoverOver(QWidget *widget, QPoint local)
{
    pointAt(widget->mapToGlobal(local));
    // The move is sent synchronously with no button held, so the panel has updated its grip state
    // before the caller reads gripHot or grabs a pixel.
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &move);
}

void pressOn(QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    // The cursor is moved first, so the cursor position agrees with the press for any check that
    // reads it.
    pointAt(widget->mapToGlobal(local));
    QTest::mousePress(widget, button, {}, local);
}

// While the button is held, moves go to the panel, wherever its window is.
void dragTo(DropDownPanel *panel, QPoint global)
{
    QTest::mouseMove(panel, panel->mapFromGlobal(global));
}

void releaseAt(DropDownPanel *panel, QPoint global)
{
    // Like dragTo, this is aimed at the panel by mapping from global, because after a tear-off the
    // panel lives in another window.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromGlobal(global));
}

// Runs `steps` inside the wait loop of Open. Returns false if Open had to be ended by the watchdog.
bool openAndRun(DropDownPanel *panel, QWidget *button, const std::function<void()> &steps)
{
    bool timedOut = false;
    // Queued with zero delay, so the steps run only once Open has entered its wait loop. Run
    // directly, they would find the panel not yet open.
    QTimer::singleShot(0, panel, steps);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If nothing closes the panel, the watchdog does so and records it, so a hung test fails
    // instead of blocking forever.
    QObject::connect(&watchdog, &QTimer::timeout, panel, [&] {
        timedOut = true;
        panel->Close();
    });
    // Five seconds. The timer is a local, so it is destroyed when this function returns after
    // Open.
    watchdog.start(5000);
    // Open returns when the panel closes, or after the release that ends a tear-off drag, in which
    // case the floating window is still up.
    panel->Open(button);
    return !timedOut;
}

QRgb pixel(QWidget *widget, QPoint at)
{
    // Grabs the whole widget afresh on each call, so the pixel reflects the latest painting.
    return widget->grab().toImage().pixel(at);
}

QRgb systemColor(QWidget *widget, ColorValue value)
{
    // Resolved through this widget's own palette, the same one the panel paints with, so system
    // colours compare equal.
    return toQColor(value, widget->palette()).rgb();
}

} // namespace

class TestDropDownPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pointerInside_data();
    void pointerInside();
    void placement_data();
    void placement();
    void gripStrip_data();
    void gripStrip();
    void threshold_data();
    void threshold();
    void redockRule_data();
    void redockRule();

    void publishedProperties();
    void shiftContents();
    void paintsFrameAndGrip_data();
    void paintsFrameAndGrip();

    void dropsDownBelowButton_data();
    void dropsDownBelowButton();
    void dropsAboveOrLeft_data();
    void dropsAboveOrLeft();
    void clickNearEdge_data();
    void clickNearEdge();
    void clickOutsideStillReachesTarget();
    void quitCloses();
    void openWhileOpenReturnsAtOnce();
    void gripHighlightsUnderPointer();
    void notUndockableIgnoresMoves();
    void tearOffNeedsThreshold_data();
    void tearOffNeedsThreshold();
    void tearOffFloatsUnderPointer();
    void firstDragRedocks_data();
    void firstDragRedocks();
    void closeBoxGoesHomeSilently();
    void closeAndOpenFromFloating();
    void closeDuringFirstDragEndsOpen();
    void hideInactive_data();
    void hideInactive();
    // Must stay last: once the application has been told to exit, no event loop runs again.
    void applicationExitCloses();
};

void TestDropDownPanel::initTestCase()
{
    // A known starting cursor position away from every form. The comparison fails early if the
    // platform cannot move the pointer, which the live tests rely on.
    QCursor::setPos(5, 5);
    QCOMPARE(QCursor::pos(), QPoint(5, 5));
}

void TestDropDownPanel::cleanup()
{
    // Objects scheduled for deferred deletion during a test are destroyed here, before the next
    // test builds its form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDropDownPanel::pointerInside_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("inside");

    // The panel: 232 by 149 at (100, 200); its last column is 331, its last row 348.
    QTest::newRow("top-left corner") << QPoint(100, 200) << true;
    // One pixel past the right or bottom edge still counts as inside, so x 100 to 332 and y 200 to
    // 349 are in, and two past is out.
    QTest::newRow("one past the last column") << QPoint(332, 250) << true;
    QTest::newRow("one past the last row") << QPoint(150, 349) << true;
    QTest::newRow("one past both") << QPoint(332, 349) << true;
    QTest::newRow("two past the last column") << QPoint(333, 250) << false;
    QTest::newRow("two past the last row") << QPoint(150, 350) << false;
    QTest::newRow("left of the panel") << QPoint(99, 250) << false;
    QTest::newRow("above the panel") << QPoint(150, 199) << false;
}

void TestDropDownPanel::pointerInside()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, inside);
    QCOMPARE(dropDown::pointerInside(QPoint(100, 200), NotesSize, pointer), inside);
}

void TestDropDownPanel::placement_data()
{
    QTest::addColumn<QPoint>("button");
    QTest::addColumn<int>("buttonHeight");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("expected");

    // Fits below: top is 40 + 25 = 65 and the left stays at the button's.
    QTest::newRow("below") << QPoint(30, 40) << 25 << QSize(800, 600) << QPoint(30, 65);
    QTest::newRow("fits exactly below") << QPoint(30, 426) << 25 << QSize(800, 600) << QPoint(30, 451);
    // Below would need rows up to 427 + 25 + 149 = 601, past 600, so the panel goes above at 427 −
    // 149 = 278. One row earlier, at 426, it fits exactly.
    QTest::newRow("one row short: above") << QPoint(30, 427) << 25 << QSize(800, 600) << QPoint(30, 278);
    // The button's bottom 100 pixels above the screen's bottom: the panel ends at the button's top.
    QTest::newRow("100 above the bottom") << QPoint(30, 475) << 25 << QSize(800, 600) << QPoint(30, 326);
    // 700 + 232 runs past 800, so the panel is pulled left to 800 − 232 = 568.
    QTest::newRow("right edge") << QPoint(700, 40) << 25 << QSize(800, 600) << QPoint(568, 65);
    QTest::newRow("fits exactly right") << QPoint(568, 40) << 25 << QSize(800, 600) << QPoint(568, 65);
    // Both rules at once: the left becomes 568 and the top becomes 500 − 149 = 351.
    QTest::newRow("corner") << QPoint(700, 500) << 25 << QSize(800, 600) << QPoint(568, 351);
    // Only overflow on the right is corrected, so a negative left is left as it is.
    QTest::newRow("negative left kept") << QPoint(-50, 40) << 25 << QSize(800, 600) << QPoint(-50, 65);
    // On a 200 by 100 screen, the right rule gives 200 − 232 = −32 and going above gives 10 − 149
    // = −139. Neither result is clamped to zero.
    QTest::newRow("screen too small, goes negative") << QPoint(10, 10) << 25 << QSize(200, 100) << QPoint(-32, -139);
}

void TestDropDownPanel::placement()
{
    QFETCH(QPoint, button);
    QFETCH(int, buttonHeight);
    QFETCH(QSize, screen);
    QFETCH(QPoint, expected);
    QCOMPARE(dropDown::placement(button, buttonHeight, NotesSize, screen), expected);
}

void TestDropDownPanel::gripStrip_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("onGrip");

    // A panel 100 pixels wide: the strip is x 4 to 96, y 2 to 8.
    QTest::newRow("first corner") << QPoint(4, 2) << true;
    QTest::newRow("last corner") << QPoint(96, 8) << true;
    QTest::newRow("left of it") << QPoint(3, 5) << false;
    QTest::newRow("right of it") << QPoint(97, 5) << false;
    QTest::newRow("above it") << QPoint(50, 1) << false;
    QTest::newRow("below it") << QPoint(50, 9) << false;
}

void TestDropDownPanel::gripStrip()
{
    QFETCH(QPoint, point);
    QFETCH(bool, onGrip);
    // The panel width is 100, and the right end of the strip is taken from it.
    QCOMPARE(dropDown::inGripStrip(point, 100), onGrip);
}

void TestDropDownPanel::threshold_data()
{
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("tearsOff");

    // The comparison is strictly greater. 6² + 8² = 100 equals 10², so the panel stays, while 7² +
    // 8² = 113 is past it.
    QTest::newRow("(6, 8) is exactly 10") << QPoint(6, 8) << 10 << false;
    QTest::newRow("(7, 8) is past 10") << QPoint(7, 8) << 10 << true;
    // Direction does not matter, only the squared length of the travel.
    QTest::newRow("backwards (-6, -8)") << QPoint(-6, -8) << 10 << false;
    QTest::newRow("backwards (-7, 8)") << QPoint(-7, 8) << 10 << true;
    QTest::newRow("straight 11") << QPoint(0, 11) << 10 << true;
    // With a zero threshold, no travel is not past it, but a single pixel is.
    QTest::newRow("no travel, threshold 0") << QPoint(0, 0) << 0 << false;
    QTest::newRow("one pixel, threshold 0") << QPoint(1, 0) << 0 << true;
    // 50000² + 50000² = 5 000 000 000 exceeds a 32-bit int, so this row passes only if the squared
    // sum does not wrap.
    QTest::newRow("far beyond a 32-bit square") << QPoint(50000, 50000) << 10 << true;
}

void TestDropDownPanel::threshold()
{
    QFETCH(QPoint, travel);
    QFETCH(int, threshold);
    QFETCH(bool, tearsOff);
    const QPoint start(20, 5);
    QCOMPARE(dropDown::pastThreshold(start, start + travel, threshold), tearsOff);
}

void TestDropDownPanel::redockRule_data()
{
    QTest::addColumn<bool>("redockable");
    QTest::addColumn<QList<QPoint>>("offsets");
    QTest::addColumn<bool>("movedAway");
    QTest::addColumn<int>("redockAt");

    // Offsets of the proposed top-left corner from the dock position, as (left, top).
    QTest::newRow("away, back within 49 and 9") << true << QList<QPoint> { { 0, 41 }, { 49, 9 } } << true << 1;
    QTest::newRow("away upwards, back") << true << QList<QPoint> { { 0, -41 }, { -49, -9 } } << true << 1;
    QTest::newRow("back but 10 vertically") << true << QList<QPoint> { { 0, 41 }, { 0, 10 } } << true << -1;
    QTest::newRow("back but 50 horizontally") << true << QList<QPoint> { { 0, 41 }, { 50, 0 } } << true << -1;
    // Away sideways by 41 to 49 pixels is at once close enough again.
    QTest::newRow("41 sideways snaps at once") << true << QList<QPoint> { { 41, 0 } } << true << 0;
    QTest::newRow("40 is not away") << true << QList<QPoint> { { 40, 40 }, { 0, 0 } } << false << -1;
    QTest::newRow("close at once, never away") << true << QList<QPoint> { { 1, 1 } } << false << -1;
    QTest::newRow("away and back, later")
        << true << QList<QPoint> { { 0, 100 }, { 60, 60 }, { 30, 30 }, { 2, 2 } } << true << 3;
    // With redocking off, nothing counts as away either.
    QTest::newRow("not redockable") << false << QList<QPoint> { { 0, 41 }, { 0, 0 } } << false << -1;
}

void TestDropDownPanel::redockRule()
{
    QFETCH(bool, redockable);
    QFETCH(QList<QPoint>, offsets);
    QFETCH(bool, movedAway);
    QFETCH(int, redockAt);

    FloatingPanelWindow form;
    const QPoint dock(300, 200);
    form.setDockPosition(dock);
    form.setRedockable(redockable);
    for (qsizetype i = 0; i < offsets.size(); ++i)
        QCOMPARE(form.moving(dock + offsets[i]), i == redockAt);
    QCOMPARE(form.movedAway(), movedAway);
    QCOMPARE(form.redockRequested(), redockAt >= 0);

    // A new first drag starts afresh.
    form.setDockPosition(dock);
    QVERIFY(!form.movedAway());
    QVERIFY(!form.redockRequested());
}

void TestDropDownPanel::publishedProperties()
{
    DropDownPanel panel;
    // Defaults read by published name through the meta-object: undockable, threshold 10, docked,
    // hides when inactive, and redockable.
    QCOMPARE(panel.property("Undockable").toBool(), true);
    QCOMPARE(panel.property("UndockThreshold").toInt(), 10);
    QCOMPARE(panel.property("Undocked").toBool(), false);
    QCOMPARE(panel.property("HideInactive").toBool(), true);
    QCOMPARE(panel.property("Redockable").toBool(), true);
    // A new panel starts hidden and is shown only by Open.
    QVERIFY(panel.isHidden());

    QVERIFY(panel.setProperty("Undockable", false));
    QVERIFY(panel.setProperty("UndockThreshold", 4));
    QVERIFY(panel.setProperty("HideInactive", false));
    QVERIFY(panel.setProperty("Redockable", false));
    QVERIFY(panel.setProperty("Caption", QStringLiteral("Notes")));
    // Undocked cannot be written, so setProperty returns false and the value stays false.
    QVERIFY(!panel.setProperty("Undocked", true));
    QCOMPARE(panel.undockable(), false);
    QCOMPARE(panel.undockThreshold(), 4);
    QCOMPARE(panel.hideInactive(), false);
    QCOMPARE(panel.redockable(), false);
    QCOMPARE(panel.caption(), QStringLiteral("Notes"));
    QCOMPARE(panel.undocked(), false);
}

void TestDropDownPanel::shiftContents()
{
    Form form;
    // A positive shift grows the panel and moves every child down by the same amount, and the
    // negative shift restores both exactly.
    form.panel->ShiftContents(10);
    QCOMPARE(form.panel->size(), NotesSize + QSize(0, 10));
    QCOMPARE(form.memo->pos(), MemoAt + QPoint(0, 10));
    QCOMPARE(form.ok->pos(), OkAt + QPoint(0, 10));
    form.panel->ShiftContents(-10);
    QCOMPARE(form.panel->size(), NotesSize);
    QCOMPARE(form.memo->pos(), MemoAt);
    QCOMPARE(form.ok->pos(), OkAt);
}

void TestDropDownPanel::paintsFrameAndGrip_data()
{
    QTest::addColumn<bool>("undockable");
    QTest::addColumn<bool>("gripHot");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<quint32>("colour");

    // A panel 40 by 30.
    const quint32 black = 0x000000;
    QTest::newRow("face inside") << false << false << QPoint(20, 5) << SysColor::BtnFace;
    QTest::newRow("highlight top-left") << false << false << QPoint(1, 1) << SysColor::BtnHighlight;
    QTest::newRow("highlight down the left") << false << false << QPoint(1, 28) << SysColor::BtnHighlight;
    QTest::newRow("highlight along the top") << false << false << QPoint(37, 1) << SysColor::BtnHighlight;
    QTest::newRow("shadow at the top's end") << false << false << QPoint(38, 1) << SysColor::BtnShadow;
    QTest::newRow("shadow inside the right") << false << false << QPoint(38, 15) << SysColor::BtnShadow;
    QTest::newRow("shadow inside the bottom") << false << false << QPoint(15, 28) << SysColor::BtnShadow;
    QTest::newRow("black right edge from the top") << false << false << QPoint(39, 0) << black;
    QTest::newRow("black bottom edge") << false << false << QPoint(1, 29) << black;
    // The grip of an undockable panel is painted from (4, 2) to (35, 8) in the inactive caption
    // colour, and x 36 or y 9 is face again.
    QTest::newRow("grip start") << true << false << QPoint(4, 2) << SysColor::InactiveCaption;
    QTest::newRow("grip end") << true << false << QPoint(35, 8) << SysColor::InactiveCaption;
    QTest::newRow("right of the grip") << true << false << QPoint(36, 5) << SysColor::BtnFace;
    QTest::newRow("below the grip") << true << false << QPoint(20, 9) << SysColor::BtnFace;
    QTest::newRow("hot grip") << true << true << QPoint(20, 5) << SysColor::ActiveCaption;
}

void TestDropDownPanel::paintsFrameAndGrip()
{
    QFETCH(bool, undockable);
    QFETCH(bool, gripHot);
    QFETCH(QPoint, at);
    QFETCH(quint32, colour);

    Form form({ 20, 20 }, QSize(40, 30));
    // The memo and button are removed so the grab shows only the panel's own painting.
    delete form.memo;
    delete form.ok;
    form.panel->setUndockable(undockable);
    // The hot grip is checked while the panel is open and hovered, and Close then ends the wait.
    if (gripHot) {
        QVERIFY(openAndRun(form.panel, form.opener, [&] {
            hoverOver(form.panel, QPoint(20, 5));
            QCOMPARE(pixel(form.panel, at), systemColor(form.panel, colour));
            form.panel->Close();
        }));
        return;
    }
    // The black rows hold a plain value, which needs no palette.
    const QRgb expected = isSystemColor(colour) ? systemColor(form.panel, colour) : toQColor(colour, {}).rgb();
    QCOMPARE(pixel(form.panel, at), expected);
}

void TestDropDownPanel::dropsDownBelowButton_data()
{
    QTest::addColumn<bool>("undockable");
    QTest::addColumn<int>("band");

    // An undockable panel gains a 10-pixel grip band while dropped down, with its contents pushed
    // down by the same 10.
    QTest::newRow("undockable: grip band above the contents") << true << 10;
    QTest::newRow("notes panel: designed size") << false << 0;
}

void TestDropDownPanel::dropsDownBelowButton()
{
    QFETCH(bool, undockable);
    QFETCH(int, band);

    Form form;
    form.panel->setUndockable(undockable);
    QSignalSpy opened(form.panel, &DropDownPanel::OnOpen);
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QRect hostGeometry;
    // Stays true if Open returns before the queued steps run, meaning it never waited.
    bool returnedEarly = true;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        returnedEarly = false;
        QCOMPARE(opened.count(), 1);
        QVERIFY(form.panel->isVisible());
        // While open, the panel lives in the host and remembers the form as the place to return
        // to.
        QCOMPARE(form.panel->parentWidget(), form.panel->dropDownHost());
        QCOMPARE(form.panel->homeParent(), &form.window);
        hostGeometry = form.panel->dropDownHost()->geometry();
        QCOMPARE(form.panel->size(), NotesSize + QSize(0, band));
        QCOMPARE(form.memo->pos(), MemoAt + QPoint(0, band));
        // The panel fills its host from the host's own origin.
        QCOMPARE(form.panel->pos(), QPoint(0, 0));
        // OK's clicked signal calls Close, which ends Open.
        QTest::mouseClick(form.ok, Qt::LeftButton);
    }));
    QVERIFY(!returnedEarly);
    const QPoint button = form.opener->mapToGlobal(QPoint(0, 0));
    // The host sits right under the opener: its left is the button's left, its top is the button's
    // top plus 25, and its height includes any band.
    QCOMPARE(hostGeometry, QRect(button + QPoint(0, form.opener->height()), NotesSize + QSize(0, band)));
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
    // After closing, the panel is back on the form, hidden, at its designed size and with its
    // contents unshifted.
    QCOMPARE(form.panel->parentWidget(), &form.window);
    QCOMPARE(form.panel->size(), NotesSize);
    QCOMPARE(form.memo->pos(), MemoAt);
}

void TestDropDownPanel::dropsAboveOrLeft_data()
{
    QTest::addColumn<QPoint>("formAt");
    QTest::addColumn<bool>("above");
    QTest::addColumn<bool>("atRightEdge");

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The opener sits at (10, 10) in the form and is 25 pixels high.
    QTest::newRow("bottom 100 above the screen's bottom") << QPoint(20, screen.height() - 135) << true << false;
    // The form's left at width − 100 puts the opener at width − 90, and 232 columns from there
    // would run past the edge.
    QTest::newRow("near the right edge") << QPoint(screen.width() - 100, 20) << false << true;
}

void TestDropDownPanel::dropsAboveOrLeft()
{
    QFETCH(QPoint, formAt);
    QFETCH(bool, above);
    QFETCH(bool, atRightEdge);

    Form form(formAt);
    // Not undockable, so the host is exactly the designed size with no grip band.
    form.panel->setUndockable(false);
    QRect host;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        host = form.panel->dropDownHost()->geometry();
        form.panel->Close();
    }));
    const QRect button(form.opener->mapToGlobal(QPoint(0, 0)), form.opener->size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(host.size(), NotesSize);
    // Each pair checks a rule and its opposite. Above means the host's bottom meets the button's
    // top, and the right edge means the host is aligned with the screen's right instead of the
    // button's left.
    QCOMPARE(host.bottom() + 1 == button.top(), above);
    QCOMPARE(host.top() == button.bottom() + 1, !above);
    QCOMPARE(host.right() == screen.right(), atRightEdge);
    QCOMPARE(host.left() == button.left(), !atRightEdge);
}

void TestDropDownPanel::clickNearEdge_data()
{
    QTest::addColumn<QPoint>("fromBottomRight");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closes");

    // Offsets from the pixel just past the panel's last column and row.
    QTest::newRow("one past the last column") << QPoint(0, -5) << int(LeftPress) << false;
    QTest::newRow("one past the last row") << QPoint(-5, 0) << int(LeftPress) << false;
    QTest::newRow("two past the last column") << QPoint(1, -5) << int(LeftPress) << true;
    QTest::newRow("two past the last row") << QPoint(-5, 1) << int(LeftPress) << true;
    // Only left presses and title-bar presses outside close it. Right presses and key presses
    // leave it open.
    QTest::newRow("right button outside") << QPoint(50, 50) << int(RightPress) << false;
    QTest::newRow("title bar outside") << QPoint(50, 50) << int(TitleBarPress) << true;
    QTest::newRow("key press") << QPoint(50, 50) << int(KeyPress) << false;
}

void TestDropDownPanel::clickNearEdge()
{
    QFETCH(QPoint, fromBottomRight);
    QFETCH(int, kind);
    QFETCH(bool, closes);

    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    bool stillOpen = false;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        // The press itself goes to the form at (5, 5), but the outside test reads the cursor,
        // which is placed here relative to the panel's bottom-right corner.
        pointAt(form.panelTopLeft() + QPoint(form.panel->width(), form.panel->height()) + fromBottomRight);
        switch (Input(kind)) {
        case LeftPress:
        case RightPress: {
            const Qt::MouseButton button = kind == LeftPress ? Qt::LeftButton : Qt::RightButton;
            QTest::mouseClick(&form.window, button, {}, QPoint(5, 5));
            break;
        }
        case TitleBarPress: {
            // A non-client press, as on the title bar, at a point above the client area.
            QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, QPointF(5, -5), QCursor::pos(), Qt::LeftButton,
                Qt::LeftButton, {});
            QCoreApplication::sendEvent(&form.window, &press);
            break;
        }
        case KeyPress:
            QTest::keyClick(&form.window, Qt::Key_A);
            break;
        }
        stillOpen = form.panel->isVisible();
        // Close is called either way. A panel that is already closed must not emit OnClose again,
        // so the count stays at one.
        form.panel->Close();
    }));
    QCOMPARE(stillOpen, !closes);
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
}

void TestDropDownPanel::clickOutsideStillReachesTarget()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QSignalSpy clicked(form.other, &QPushButton::clicked);
    bool closedBeforeTarget = false;
    // Records, at the moment the target button gets its press, whether the panel has already
    // closed.
    connect(form.other, &QPushButton::pressed, this, [&] { closedBeforeTarget = form.panel->isHidden(); });
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        pointAt(form.other->mapToGlobal(QPoint(10, 10)));
        // A click outside must both close the panel and still reach the button, with the close
        // coming first.
        QTest::mouseClick(form.other, Qt::LeftButton, {}, QPoint(10, 10));
    }));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(closedBeforeTarget);
}

void TestDropDownPanel::quitCloses()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        // A quit request reaching any object in the application; the test's own event loop lives on.
        QObject bystander;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(&bystander, &quit);
    }));
    // A quit event sent to an unrelated object is enough to end Open and close the panel.
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
}

void TestDropDownPanel::openWhileOpenReturnsAtOnce()
{
    Form form;
    QSignalSpy opened(form.panel, &DropDownPanel::OnOpen);
    bool secondReturned = false;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        QWidget *host = form.panel->dropDownHost();
        const QRect geometry = host->geometry();
        // A second Open while the panel is open must return without waiting and change nothing:
        // same host, same geometry, and only one OnOpen.
        form.panel->Open(form.other);
        secondReturned = true;
        QCOMPARE(form.panel->dropDownHost(), host);
        QCOMPARE(host->geometry(), geometry);
        // The default panel is undockable, so it is still 149 + 10 rows high.
        QCOMPARE(form.panel->size(), NotesSize + QSize(0, 10));
        QVERIFY(form.panel->isVisible());
        form.panel->Close();
    }));
    QVERIFY(secondReturned);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(form.panel->size(), NotesSize);
}

void TestDropDownPanel::gripHighlightsUnderPointer()
{
    Form form;
    QList<bool> hot;
    QList<QRgb> colours;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        // On the grip, below it at y 20, one column left of it at x 3, and at its first column x
        // 4. Both gripHot and the grip's colour at (50, 5) must follow each move.
        for (const QPoint at : { QPoint(50, 5), QPoint(50, 20), QPoint(3, 5), QPoint(4, 5) }) {
            hoverOver(form.panel, at);
            hot << form.panel->gripHot();
            colours << pixel(form.panel, QPoint(50, 5));
        }
        form.panel->Close();
    }));
    QCOMPARE(hot, QList<bool>({ true, false, false, true }));
    const QRgb active = systemColor(form.panel, SysColor::ActiveCaption);
    const QRgb inactive = systemColor(form.panel, SysColor::InactiveCaption);
    QCOMPARE(colours, QList<QRgb>({ active, inactive, inactive, active }));
}

void TestDropDownPanel::notUndockableIgnoresMoves()
{
    Form form;
    form.panel->setUndockable(false);
    QSignalSpy undocked(form.panel, &DropDownPanel::OnUndock);
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        pressOn(form.panel, QPoint(50, 5));
        // A drag from the grip area, which would tear off an undockable panel, does nothing here,
        // and that area keeps painting as button face.
        QTest::mouseMove(form.panel, QPoint(50, 60));
        QVERIFY(!form.panel->gripHot());
        QTest::mouseRelease(form.panel, Qt::LeftButton, {}, QPoint(50, 60));
        QCOMPARE(form.panel->size(), NotesSize);
        QCOMPARE(pixel(form.panel, QPoint(50, 5)), systemColor(form.panel, SysColor::BtnFace));
        form.panel->Close();
    }));
    QCOMPARE(undocked.count(), 0);
    QVERIFY(!form.panel->undocked());
}

void TestDropDownPanel::tearOffNeedsThreshold_data()
{
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<bool>("tearsOff");

    // Uses the default threshold of 10: a travel of 6² + 8² = 100 is not past it, and 7² + 8² =
    // 113 is.
    QTest::newRow("(6, 8) stays") << QPoint(6, 8) << false;
    QTest::newRow("(7, 8) tears off") << QPoint(7, 8) << true;
}

void TestDropDownPanel::tearOffNeedsThreshold()
{
    QFETCH(QPoint, travel);
    QFETCH(bool, tearsOff);

    Form form;
    QSignalSpy undocked(form.panel, &DropDownPanel::OnUndock);
    bool dragging = false;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        const QPoint start(50, 5);
        pressOn(form.panel, start);
        const QPoint pointer = form.panel->mapToGlobal(start + travel);
        dragTo(form.panel, pointer);
        // Read before the release. A drag below the threshold still reports dragging, while a
        // torn-off panel no longer does.
        dragging = form.panel->dragging();
        releaseAt(form.panel, pointer);
        QVERIFY(!form.panel->dragging());
        // A tear-off lets Open return after the release, so Close is needed only when the panel
        // stayed docked.
        if (!tearsOff)
            form.panel->Close();
    }));
    QCOMPARE(dragging, !tearsOff);
    QCOMPARE(undocked.count(), tearsOff ? 1 : 0);
    QCOMPARE(form.panel->undocked(), tearsOff);
    if (tearsOff)
        form.panel->floatingWindow()->close();
}

void TestDropDownPanel::tearOffFloatsUnderPointer()
{
    // An odd width checks how the window is centred on the pointer: 233 / 2 rounds down to 116.
    Form form({ 20, 20 }, QSize(233, 149));
    form.panel->setCaption(QStringLiteral("Notes"));
    form.panel->setHideInactive(false);
    QSignalSpy undocked(form.panel, &DropDownPanel::OnUndock);
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QPoint pointer;
    QPoint dock;
    bool returnedDuringDrag = true;
    bool returned = false;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        dock = form.panel->dropDownHost()->pos();
        pressOn(form.panel, QPoint(60, 5));
        // A travel of (0, 11) is just past the 10-pixel threshold, so this move tears the panel
        // off.
        pointer = form.panel->mapToGlobal(QPoint(60, 16));
        dragTo(form.panel, pointer);
        // The release is queued to run later from the event loop. If Open had already returned by
        // then, returnedDuringDrag would be true, so its being false shows Open waits until the
        // release.
        QTimer::singleShot(0, form.panel, [&] {
            returnedDuringDrag = returned;
            releaseAt(form.panel, pointer);
        });
    }));
    returned = true;
    QVERIFY(!returnedDuringDrag);
    QCOMPARE(undocked.count(), 1);
    QCOMPARE(closed.count(), 0);
    FloatingPanelWindow *floating = form.panel->floatingWindow();
    QVERIFY(floating);
    QVERIFY(floating->isVisible());
    // The window is placed with the pointer 116 across, the middle of 233, and 5 down, whatever
    // spot on the grip was pressed.
    QCOMPARE(floating->pos(), pointer - QPoint(116, 5));
    // The floating window keeps the host position it came from as its dock position.
    QCOMPARE(QPoint(floating->dockLeft(), floating->dockTop()), dock);
    QCOMPARE(floating->windowTitle(), QStringLiteral("Notes"));
    // Redocking applies only to the first drag and is off once the button is released.
    // HideInactive is copied from the panel.
    QVERIFY(!floating->redockable());
    QVERIFY(!floating->hideInactive());
    QCOMPARE(form.panel->parentWidget(), floating);
    // The panel fills the floating window at its designed size, with no grip band and unshifted
    // contents.
    QCOMPARE(form.panel->pos(), QPoint(0, 0));
    QCOMPARE(form.panel->size(), QSize(233, 149));
    QCOMPARE(form.memo->pos(), MemoAt);
    QVERIFY(form.panel->undocked());
    QVERIFY(form.panel->isVisible());
    floating->close();
}

void TestDropDownPanel::firstDragRedocks_data()
{
    QTest::addColumn<bool>("redockable");
    QTest::addColumn<QList<QPoint>>("offsets");
    QTest::addColumn<bool>("redocks");

    // Offsets of the floating window from the dock position while the button is held.
    QTest::newRow("away, back within 49 and 9") << true << QList<QPoint> { { 0, 41 }, { 49, 9 } } << true;
    QTest::newRow("away, back to 10 vertically") << true << QList<QPoint> { { 0, 41 }, { 0, 10 } } << false;
    QTest::newRow("away, back to 50 horizontally") << true << QList<QPoint> { { 0, -41 }, { -50, 0 } } << false;
    QTest::newRow("never farther than 40") << true << QList<QPoint> { { 40, 40 }, { 3, 3 } } << false;
    QTest::newRow("not redockable") << false << QList<QPoint> { { 0, 41 }, { 0, 0 } } << false;
}

void TestDropDownPanel::firstDragRedocks()
{
    QFETCH(bool, redockable);
    QFETCH(QList<QPoint>, offsets);
    QFETCH(bool, redocks);

    Form form;
    form.panel->setRedockable(redockable);
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QPoint dock;
    QPoint lastOffset;
    bool redockedBeforeRelease = false;
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        dock = form.panel->dropDownHost()->pos();
        // Torn off from the middle of the grip, the window starts 11 pixels below the dock position.
        const QPoint grip(form.panel->width() / 2, 5);
        pressOn(form.panel, grip);
        // 11 rows of travel is just past the threshold, so this first move tears the panel off.
        const QPoint tornAt = form.panel->mapToGlobal(grip + QPoint(0, 11));
        dragTo(form.panel, tornAt);
        QCOMPARE(form.panel->floatingWindow()->pos(), dock + QPoint(0, 11));
        QPoint pointer = tornAt;
        for (const QPoint offset : offsets) {
            // Offsets are measured from the dock, so the 11 rows of the tear-off are taken back
            // off.
            pointer = tornAt + offset - QPoint(0, 11);
            dragTo(form.panel, pointer);
            lastOffset = offset;
        }
        // The redock happens during the drag, before the release: the panel is back in the host at
        // the dock position with its grip band.
        redockedBeforeRelease = !form.panel->undocked() && form.panel->isVisible()
            && form.panel->parentWidget() == form.panel->dropDownHost() && form.panel->dropDownHost()->pos() == dock
            && form.panel->size() == NotesSize + QSize(0, 10);
        releaseAt(form.panel, pointer);
        // After a redock the panel is a drop-down again, so Open keeps waiting until something
        // closes it.
        if (redocks) {
            // A drop-down again: the wait goes on until something closes it.
            QVERIFY(!form.panel->undocked());
            form.panel->Close();
        }
    }));
    QCOMPARE(redockedBeforeRelease, redocks);
    QCOMPARE(form.panel->undocked(), !redocks);
    QCOMPARE(closed.count(), redocks ? 1 : 0);
    if (redocks) {
        // After a redock, no floating window is left.
        QVERIFY(!form.panel->floatingWindow());
        return;
    }
    FloatingPanelWindow *floating = form.panel->floatingWindow();
    QCOMPARE(floating->pos(), dock + lastOffset);
    // After the first drag redocking is off, so moving onto the dock position no longer requests
    // it.
    QVERIFY(!floating->redockable());
    QVERIFY(!floating->moving(dock));
    floating->close();
}

void TestDropDownPanel::closeBoxGoesHomeSilently()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        pressOn(form.panel, QPoint(50, 5));
        const QPoint pointer = form.panel->mapToGlobal(QPoint(50, 60));
        dragTo(form.panel, pointer);
        releaseAt(form.panel, pointer);
    }));
    QVERIFY(form.panel->undocked());
    // The close box puts the panel back on the form, hidden and docked, without emitting OnClose.
    QVERIFY(form.panel->floatingWindow()->close());
    QCOMPARE(closed.count(), 0);
    QVERIFY(form.panel->isHidden());
    QVERIFY(!form.panel->undocked());
    QCOMPARE(form.panel->parentWidget(), &form.window);
    QCOMPARE(form.panel->size(), NotesSize);
    QCOMPARE(form.memo->pos(), MemoAt);
    // With the panel already home, Close has nothing to close and emits nothing.
    form.panel->Close();
    QCOMPARE(closed.count(), 0);
}

void TestDropDownPanel::closeAndOpenFromFloating()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    const auto tearOff = [&] {
        QVERIFY(openAndRun(form.panel, form.opener, [&] {
            pressOn(form.panel, QPoint(50, 5));
            const QPoint pointer = form.panel->mapToGlobal(QPoint(50, 60));
            dragTo(form.panel, pointer);
            releaseAt(form.panel, pointer);
        }));
        QVERIFY(form.panel->undocked());
    };

    tearOff();
    // Close on a floating panel docks it home and emits OnClose, unlike the window's close box.
    form.panel->Close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
    QCOMPARE(form.panel->parentWidget(), &form.window);

    tearOff();
    // Guarded, because the floating window may be gone once the panel is opened again.
    QPointer<FloatingPanelWindow> floating = form.panel->floatingWindow();
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        // Opening a floating panel docks it into a new drop-down with its band. The old window is
        // gone or hidden.
        QVERIFY(!floating || !floating->isVisible());
        QVERIFY(!form.panel->undocked());
        QCOMPARE(form.panel->parentWidget(), form.panel->dropDownHost());
        QCOMPARE(form.panel->size(), NotesSize + QSize(0, 10));
        form.panel->Close();
    }));
    QCOMPARE(closed.count(), 2);
    QCOMPARE(form.panel->size(), NotesSize);
}

void TestDropDownPanel::closeDuringFirstDragEndsOpen()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        pressOn(form.panel, QPoint(50, 5));
        dragTo(form.panel, form.panel->mapToGlobal(QPoint(50, 60)));
        // Torn off while the button is still held. Close now ends both Open and the first drag.
        QVERIFY(form.panel->undocked());
        form.panel->Close();
    }));
    // This release arrives after the close and must change nothing.
    QTest::mouseRelease(form.panel, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
    QVERIFY(!form.panel->undocked());
    QCOMPARE(form.panel->parentWidget(), &form.window);
    QCOMPARE(form.panel->size(), NotesSize);
}

void TestDropDownPanel::hideInactive_data()
{
    QTest::addColumn<bool>("hideInactive");

    QTest::newRow("hides while inactive") << true;
    QTest::newRow("stays visible") << false;
}

void TestDropDownPanel::hideInactive()
{
    QFETCH(bool, hideInactive);

    Form form;
    form.panel->setHideInactive(hideInactive);
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    QVERIFY(openAndRun(form.panel, form.opener, [&] {
        pressOn(form.panel, QPoint(50, 5));
        const QPoint pointer = form.panel->mapToGlobal(QPoint(50, 60));
        dragTo(form.panel, pointer);
        releaseAt(form.panel, pointer);
    }));
    const QPointer<FloatingPanelWindow> floating = form.panel->floatingWindow();
    QVERIFY(floating->isVisible());
    // State changes are emitted directly on the application object rather than waited for from the
    // platform.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(floating->isVisible(), !hideInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(floating->isVisible());

    // Closed while the application is inactive, and the window stays closed when it comes back.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    form.panel->Close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
    QCOMPARE(form.panel->parentWidget(), &form.window);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // The window may have been deleted by now, so the guarded pointer is checked before it is
    // used.
    QVERIFY(!floating || !floating->isVisible());
}

void TestDropDownPanel::applicationExitCloses()
{
    Form form;
    QSignalSpy closed(form.panel, &DropDownPanel::OnClose);
    // exit ends the test's event loop as well as Open's wait, and the panel still closes and
    // reports it.
    QVERIFY(openAndRun(form.panel, form.opener, [] { QCoreApplication::exit(0); }));
    QCOMPARE(closed.count(), 1);
    QVERIFY(form.panel->isHidden());
    // The grip band is removed again on this way out too.
    QCOMPARE(form.panel->size(), NotesSize);
}

QTEST_MAIN(TestDropDownPanel)
#include "tst_dropdownpanel.moc"
