/*
 * Builds the generated form once and checks that each promoted control kept the properties set on
 * it by name. The controls checked are the gradient caption, the hover colours of three controls,
 * the link label and the drop-down panel. The widget and its Ui object are members, so every slot
 * reads the same form set up in initTestCase.
 */
#include "ui_controlsform.h"

#include <QTest>

using namespace cardrel;

// A Designer form places every control as a promoted widget and sets its published properties by name;
// the generated code must reach each one. Colour values above 0x7FFFFFFF only survive as <UInt>.
class TestControlsForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gradientPropertiesAsSet();
    void hoverColoursAsSet_data();
    void hoverColoursAsSet();
    void linkLabelPropertiesAsSet();
    void dropDownPanelAsSetAndHidden();

private:
    QWidget m_form;
    Ui::ControlsForm m_ui;
};

void TestControlsForm::initTestCase()
{
    // Runs once before every slot. The slots then read the same form, and only the last one shows
    // it.
    m_ui.setupUi(&m_form);
}

void TestControlsForm::gradientPropertiesAsSet()
{
    GradientCaption *bar = m_ui.captionBar;
    QCOMPARE(bar->autoSize(), true);
    QCOMPARE(bar->beginColor(), 0x0000FFu);
    // A system colour value above 0x7FFFFFFF comes back with its top bit intact, as stored through
    // <UInt>.
    QCOMPARE(bar->endColor(), SysColor::BtnFace);
    QCOMPARE(bar->fillDirection(), GradientCaption::fdRightToLeft);
    QCOMPARE(bar->numberOfColors(), quint8(64));
    // The font is compared only by family, point size and boldness.
    QCOMPARE(bar->captionFont().family(), QStringLiteral("Tahoma"));
    QCOMPARE(bar->captionFont().pointSize(), 18);
    QVERIFY(bar->captionFont().bold());
    QCOMPARE(bar->fontColor(), 0xFFFFFFu);
    QCOMPARE(bar->caption(), QStringLiteral("Orvantic Cardrel & Co"));
    QCOMPARE(bar->textTop(), 8);
    QCOMPARE(bar->textLeft(), 16);
    QCOMPARE(bar->geometry(), QRect(0, 0, 487, 41));

    // The fill runs right to left. The leftmost column shows the end colour resolved through the
    // palette's Button role, and column 486, the last of 487, shows begin colour 0x0000FF, which
    // is red because red sits in the lowest byte.
    const QImage image = bar->grab().toImage();
    QCOMPARE(QColor(image.pixel(0, 0)), bar->palette().color(QPalette::Button));
    QCOMPARE(QColor(image.pixel(486, 0)), QColor(Qt::red));
}

void TestControlsForm::hoverColoursAsSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<quint32>("leave");
    QTest::newRow("label") << "Optionslbl" << int(QPalette::WindowText) << 0xFFFFFFu;
    QTest::newRow("edit box") << "urlEdit" << int(QPalette::Text) << 0xC0C0C0u;
    QTest::newRow("check box") << "CaseCheck" << int(QPalette::WindowText) << 0x000000u;
}

void TestControlsForm::hoverColoursAsSet()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(quint32, leave);
    auto *control = m_form.findChild<QWidget *>(name);
    QVERIFY(control);
    // The property is read by its published name, and toUInt keeps the whole 32-bit value.
    QCOMPARE(control->property("ColorLeave").toUInt(), leave);
    // All three controls share enter colour 0xFF0000, which is blue under the lowest-byte-red
    // layout.
    QCOMPARE(control->property("ColorEnter").toUInt(), 0xFF0000u);
    // After setup the given palette role already shows the leave colour. A default palette
    // resolves it, since none of these leave values is a system colour.
    QCOMPARE(control->palette().color(QPalette::ColorRole(role)), toQColor(leave, QPalette()));
}

void TestControlsForm::linkLabelPropertiesAsSet()
{
    QCOMPARE(m_ui.WebLink->text(), QStringLiteral("www.orvantic.example"));
    QCOMPARE(m_ui.WebLink->url(), QStringLiteral("http://www.orvantic.example/"));
    QCOMPARE(m_ui.WebLink->activeColor(), 0x0000FFu);
}

// The panel is designed in place but never shown there: it waits, hidden, for Open().
void TestControlsForm::dropDownPanelAsSetAndHidden()
{
    DropDownPanel *panel = m_ui.NotesPanel;
    QCOMPARE(panel->undockable(), false);
    QCOMPARE(panel->undockThreshold(), 12);
    QCOMPARE(panel->hideInactive(), false);
    QCOMPARE(panel->redockable(), false);
    QCOMPARE(panel->caption(), QStringLiteral("Notes"));
    QCOMPARE(panel->size(), QSize(232, 149));
    // Children placed inside the panel in the form stay parented to it.
    QCOMPARE(m_ui.NotesOk->parentWidget(), panel);
    m_form.show();
    // Waiting for exposure makes sure the form has really been shown, so the hidden panel is
    // checked inside a visible parent.
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    QVERIFY(!panel->isVisible());
}

QTEST_MAIN(TestControlsForm)
#include "tst_controlsform.moc"
