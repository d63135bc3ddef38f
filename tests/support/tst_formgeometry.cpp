/*
 * Checks FormGeometry against the program's own .ui forms and against a small form written here. A
 * data-driven test pairs each form and widget with the window it is shown in and its rectangle
 * there, read through read() with paths under src. readFile() is tried on a file in a temporary
 * folder. There it checks the lower placement inside a panel that can be torn off, and it rejects
 * a truncated form, a missing form and widgets whose place the form does not give.
 */
#include "support/FormGeometry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace cardrel;

namespace {

// A panel that can be torn off, designed on a form: dropped down, it shows its contents lower.
const QByteArray UndockablePanelForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <widget class="cardrel::DropDownPanel" name="panel">
   <property name="geometry"><rect><x>40</x><y>30</y><width>120</width><height>80</height></rect></property>
   <property name="Undockable"><bool>true</bool></property>
   <widget class="QPushButton" name="button">
    <property name="geometry"><rect><x>5</x><y>6</y><width>50</width><height>20</height></rect></property>
   </widget>
  </widget>
 </widget>
</ui>
)";

} // namespace

// The places the end-to-end tests click, read from the program's own forms: a widget moved on its
// form must fail here as well as in the test that clicks it.
class TestFormGeometry : public QObject {
    Q_OBJECT

private slots:
    // Supplies the rows; Qt runs the slot below once for each of them.
    void widgetsLieWhereTheFormsPutThem_data();
    void widgetsLieWhereTheFormsPutThem();
    void panelThatCanBeTornOffShowsItsContentsBelowTheGrip();
    void formThatCannotBeReadGivesNoGeometry();
};

void TestFormGeometry::widgetsLieWhereTheFormsPutThem_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("expected");
    // Paths are relative to src, as read() takes them; the first one equals
    // ProgramDriver::MainForm.
    const QString main = QStringLiteral("mainwindow/MainWindow.ui");
    const QString options = QStringLiteral("access/OptionsDialog.ui");
    const QString find = QStringLiteral("search/FindDialog.ui");
    // The window itself lies at 0,0 in its own frame with its form's size.
    QTest::newRow("the window itself") << main << "MainWindow"
                                       << "MainWindow" << QRect(0, 0, 487, 333);
    QTest::newRow("on the window") << main << "nameBox"
                                   << "MainWindow" << QRect(25, 147, 237, 19);
    QTest::newRow("in a frame") << main << "optionsLink"
                                << "MainWindow" << QRect(9, 66, 60, 14);
    QTest::newRow("hidden until a link is typed") << main << "openLink"
                                                  << "MainWindow" << QRect(206, 167, 56, 16);
    // This button is placed relative to the notes panel, the window it shows in, not relative to
    // MainWindow.
    QTest::newRow("in the notes panel's window") << main << "notesOkButton"
                                                 << "notesPanel" << QRect(166, 121, 59, 23);
    QTest::newRow("the notes panel's box") << main << "notesBox"
                                           << "notesPanel" << QRect(8, 9, 214, 103);
    QTest::newRow("on a dialog") << options << "sealBox"
                                 << "OptionsDialog" << QRect(13, 151, 290, 17);
    QTest::newRow("the result list") << find << "resultList"
                                     << "FindDialog" << QRect(8, 177, 405, 145);
}

void TestFormGeometry::widgetsLieWhereTheFormsPutThem()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, window);
    QFETCH(QRect, expected);
    // QVERIFY stops the row before a missing geometry is dereferenced.
    const std::optional<FormGeometry> geometry = FormGeometry::read(form);
    QVERIFY(geometry);
    // expected is wrapped in an optional so both sides have the same type; a nullopt result fails
    // the comparison.
    QCOMPARE(geometry->rectInWindow(name), std::optional(expected));
    QCOMPARE(geometry->windowOf(name), window);
}

void TestFormGeometry::panelThatCanBeTornOffShowsItsContentsBelowTheGrip()
{
    QTemporaryDir folder;
    // The file lives in the temporary folder and is removed with it at the end of the test.
    QFile file(folder.filePath("Form.ui"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(UndockablePanelForm);
    file.close();
    const std::optional<FormGeometry> geometry = FormGeometry::readFile(file.fileName());
    QVERIFY(geometry);
    QCOMPARE(geometry->windowOf("button"), QStringLiteral("panel"));
    // The form puts the button at y 6, but dropped down it lies 10 lower: 6 + 10 = 16, while x
    // stays 5.
    QCOMPARE(geometry->rectInWindow("button"), std::optional(QRect(5, 16, 50, 20)));
    // The panel is a window of its own, so it starts at 0,0 with its form size of 120x80 rather
    // than at 40,30.
    QCOMPARE(geometry->rectInWindow("panel"), std::optional(QRect(0, 0, 120, 80)));
}

void TestFormGeometry::formThatCannotBeReadGivesNoGeometry()
{
    QVERIFY(!FormGeometry::read("mainwindow/NoSuchForm.ui"));
    QTemporaryDir folder;
    QFile file(folder.filePath("Cut.ui"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text is cut just before the button's element, leaving the panel and form elements
    // unclosed; readFile() must then give nothing rather than a partial geometry.
    file.write(UndockablePanelForm.left(UndockablePanelForm.indexOf("<widget class=\"QPushButton\"")));
    file.close();
    QVERIFY(!FormGeometry::readFile(file.fileName()));
    // A widget the form has not, and one on a tab page, whose place Qt decides.
    const std::optional<FormGeometry> find = FormGeometry::read("search/FindDialog.ui");
    QVERIFY(find);
    QCOMPARE(find->rectInWindow("noSuchWidget"), std::nullopt);
    QCOMPARE(find->rectInWindow("loginCriterion"), std::nullopt);
}

// Runs without a GUI application object, since the test only reads form files.
QTEST_GUILESS_MAIN(TestFormGeometry)
#include "tst_formgeometry.moc"
