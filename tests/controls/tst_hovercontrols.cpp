/*
 * Checks that HyperLabel, HyperTextBox and HyperCheckBox show a hand cursor and swap their text
 * colour between ColorLeave and ColorEnter as the pointer enters and leaves. Each data-driven case
 * builds a fresh control from its row with createControl(). It then sends synthetic enter and
 * leave events straight to the control and reads the text colour from the Active palette group.
 * initTestCase first installs a dark green theme that the later checks compare against. The last
 * cases cover the edit box's cursor when read-only and the label's clicked signal.
 */
#include "controls/HyperCheckBox.h"
#include "controls/HyperLabel.h"
#include "controls/HyperTextBox.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace cardrel;

namespace {

constexpr ColorValue White = 0xFFFFFF;
constexpr ColorValue Silver = 0xC0C0C0;
// ColorValue keeps red in the low byte, so 0xFF0000 shows as Qt::blue, as the colour checks
// confirm.
constexpr ColorValue Blue = 0xFF0000;
constexpr ColorValue Red = 0x0000FF;

// Any class name other than the label and the edit box yields a check box.
std::unique_ptr<QWidget> makeControl(const QString &className)
{
    if (className == QLatin1String("THyperLabel"))
        return std::make_unique<HyperLabel>();
    if (className == QLatin1String("THyperTextBox"))
        return std::make_unique<HyperTextBox>();
    return std::make_unique<HyperCheckBox>();
}

void enter(QWidget &widget)
{
    // The event is sent synchronously, so no real pointer or shown window is needed for the colour
    // to switch.
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget &widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

// Every case runs against all three controls, which must behave alike; only the palette role that
// carries their text colour differs.
class TestHoverControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Each _data function fills the same three-row table through controls().
    void startsWithTheHandAndBlackValues_data() { controls(); }
    void startsWithTheHandAndBlackValues();
    void loadedLikeAFormShowsLeaveThenFollowsThePointer_data() { controls(); }
    void loadedLikeAFormShowsLeaveThenFollowsThePointer();
    void writingLeaveWhileHoveredShowsAtOnce_data() { controls(); }
    void writingLeaveWhileHoveredShowsAtOnce();
    void writingEnterWhileHoveredWaitsForTheNextEnter_data() { controls(); }
    void writingEnterWhileHoveredWaitsForTheNextEnter();
    void directFontColourIsReplacedAtTheNextMove_data() { controls(); }
    void directFontColourIsReplacedAtTheNextMove();
    void neverSetColoursTurnBlack_data() { controls(); }
    void neverSetColoursTurnBlack();
    void focusAndClicksChangeNoColour_data() { controls(); }
    void focusAndClicksChangeNoColour();
    void disabledTextStaysGrey_data() { controls(); }
    void disabledTextStaysGrey();

    void systemColoursFollowTheScheme_data() { controls(); }
    void systemColoursFollowTheScheme();
    void readOnlyEditKeepsTheHand();
    void labelReportsClicks_data();
    void labelReportsClicks();

private:
    void controls();
    void createControl();
    QColor fontColour() const;

    std::unique_ptr<QWidget> m_control;
    // This is the role fontColour() reads: Text for the edit box and WindowText otherwise, set
    // from each row by createControl().
    QPalette::ColorRole m_role = QPalette::WindowText;
};

void TestHoverControls::controls()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("role");
    QTest::newRow("label") << "THyperLabel" << int(QPalette::WindowText);
    QTest::newRow("edit box") << "THyperTextBox" << int(QPalette::Text);
    QTest::newRow("check box") << "THyperCheckBox" << int(QPalette::WindowText);
}

// A system colour written to a control comes from the desktop's scheme, not from the colour the
// control showed last.
void TestHoverControls::systemColoursFollowTheScheme()
{
    createControl();
    m_control->setProperty("ColorEnter", 0xFF0000u);
    // The leave colour is a system colour. After the pointer leaves, it resolves to the dark green
    // theme from initTestCase rather than the blue shown while hovered.
    m_control->setProperty("ColorLeave", SysColor::WindowText);
    enter(*m_control);
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::darkGreen));
}

void TestHoverControls::initTestCase()
{
    // A theme whose text is not black, so "black" below can only come from the controls.
    QPalette theme = QApplication::palette();
    theme.setColor(QPalette::WindowText, Qt::darkGreen);
    theme.setColor(QPalette::Text, Qt::darkGreen);
    QApplication::setPalette(theme);
}

// Each data-driven case starts from a fresh control of its row's class.
void TestHoverControls::createControl()
{
    // Reads the current row's data, so it works only inside a data-driven test function.
    QFETCH(QString, className);
    QFETCH(int, role);
    m_control = makeControl(className);
    m_role = QPalette::ColorRole(role);
}

QColor TestHoverControls::fontColour() const
{
    return m_control->palette().color(QPalette::Active, m_role);
}

void TestHoverControls::startsWithTheHandAndBlackValues()
{
    createControl();
    QCOMPARE(m_control->cursor().shape(), Qt::PointingHandCursor);
    // Unset colours read back as 0, yet the control still shows the theme colour until the pointer
    // first crosses it.
    QCOMPARE(m_control->property("ColorLeave").toUInt(), 0u);
    QCOMPARE(m_control->property("ColorEnter").toUInt(), 0u);
    QCOMPARE(fontColour(), QColor(Qt::darkGreen));
}

void TestHoverControls::loadedLikeAFormShowsLeaveThenFollowsThePointer()
{
    createControl();
    QVERIFY(m_control->setProperty("ColorLeave", White));
    QVERIFY(m_control->setProperty("ColorEnter", Blue));
    // Writing ColorLeave shows at once in both the Active and Inactive groups, with no pointer
    // event needed.
    QCOMPARE(fontColour(), QColor(Qt::white));
    QCOMPARE(m_control->palette().color(QPalette::Inactive, m_role), QColor(Qt::white));

    enter(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::blue));
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::white));
    QCOMPARE(m_control->property("ColorLeave").toUInt(), White);
    QCOMPARE(m_control->property("ColorEnter").toUInt(), Blue);
}

void TestHoverControls::writingLeaveWhileHoveredShowsAtOnce()
{
    createControl();
    m_control->setProperty("ColorLeave", White);
    m_control->setProperty("ColorEnter", Blue);
    enter(*m_control);

    m_control->setProperty("ColorLeave", Silver);
    // A new leave colour takes effect at once even while the pointer is over the control, and it
    // remains after the pointer leaves.
    QCOMPARE(fontColour(), QColor(192, 192, 192));
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(192, 192, 192));
    enter(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::blue));
}

void TestHoverControls::writingEnterWhileHoveredWaitsForTheNextEnter()
{
    createControl();
    m_control->setProperty("ColorLeave", White);
    m_control->setProperty("ColorEnter", Blue);
    enter(*m_control);

    m_control->setProperty("ColorEnter", Red);
    // A new enter colour is not shown until the next enter event.
    QCOMPARE(fontColour(), QColor(Qt::blue));
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::white));
    enter(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::red));
}

void TestHoverControls::directFontColourIsReplacedAtTheNextMove()
{
    createControl();
    m_control->setProperty("ColorLeave", White);
    m_control->setProperty("ColorEnter", Blue);
    QPalette direct = m_control->palette();
    direct.setColor(m_role, Qt::yellow);
    m_control->setPalette(direct);

    // A palette set directly lasts only until the next enter or leave event, which writes the
    // stored colour over it.
    enter(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::blue));
    m_control->setPalette(direct);
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::white));
}

void TestHoverControls::neverSetColoursTurnBlack()
{
    createControl();
    // Colours never written are 0, which shows as black rather than the dark green theme.
    enter(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::black));
    leave(*m_control);
    QCOMPARE(fontColour(), QColor(Qt::black));
}

// Only the pointer switches colours: with the pointer over the control, focus, clicks and typing keep
// ColorEnter.
void TestHoverControls::focusAndClicksChangeNoColour()
{
    createControl();
    m_control->setProperty("ColorLeave", White);
    m_control->setProperty("ColorEnter", Blue);
    m_control->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_control.get()));
    enter(*m_control);
    m_control->activateWindow();
    m_control->setFocus();
    QTest::mouseClick(m_control.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClicks(m_control.get(), "ab ");
    // Neither the click nor the typed text may switch away from the enter colour.
    QCOMPARE(fontColour(), QColor(Qt::blue));
}

void TestHoverControls::disabledTextStaysGrey()
{
    createControl();
    const QColor themeDisabled = m_control->palette().color(QPalette::Disabled, m_role);
    m_control->setProperty("ColorLeave", White);
    m_control->setProperty("ColorEnter", Blue);
    enter(*m_control);
    // Hovering leaves the Disabled group at the theme's value.
    QCOMPARE(m_control->palette().color(QPalette::Disabled, m_role), themeDisabled);
}

void TestHoverControls::readOnlyEditKeepsTheHand()
{
    HyperTextBox edit;
    edit.setReadOnly(true);
    // The hand cursor survives switching read-only on and then back off.
    QCOMPARE(edit.cursor().shape(), Qt::PointingHandCursor);
    edit.setReadOnly(false);
    QCOMPARE(edit.cursor().shape(), Qt::PointingHandCursor);
}

void TestHoverControls::labelReportsClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    // clicked fires only for a left press that is released inside the label.
    QTest::newRow("left, released inside") << Qt::LeftButton << QPoint(5, 5) << 1;
    QTest::newRow("left, released outside") << Qt::LeftButton << QPoint(300, 5) << 0;
    QTest::newRow("right") << Qt::RightButton << QPoint(5, 5) << 0;
}

// The forms run their text commands from the label's click.
void TestHoverControls::labelReportsClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    HyperLabel label;
    label.setText(QStringLiteral("Options"));
    label.resize(80, 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicked(&label, &HyperLabel::clicked);

    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, button, {}, releaseAt);
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TestHoverControls)
#include "tst_hovercontrols.moc"
