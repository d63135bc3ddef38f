/*
 * Checks that each form's texts fit their controls when laid out in Tahoma. Before each case, init
 * builds a fresh FormFixture and writes its data file with one record, and cleanup drops it again.
 * Each case constructs one form from the fixture's parts and hands it to check, which shows the
 * form and waits until it is exposed. clippedTexts then measures every QLabel and QAbstractButton
 * under the form and collects a line for each control that needs more room than it has. If Tahoma
 * is missing, initTestCase skips every case, since the sizes depend on that font.
 */
#include "access/changeoptions.h"
#include "access/loginpassword.h"
#include "access/welcomefrm.h"
#include "browser/About.h"
#include "browser/Main.h"
#include "browser/hidecardrel.h"
#include "core/WorkingList.h"
#include "platform/FontCheck.h"
#include "search/finder.h"
#include "support/FormFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cardrel;

namespace {

// Formats one failure line with the object name, at most 40 characters of the text, then the
// needed and the actual size, for example "nameLabel "Name:": needs 52 x 14, has 48 x 14".
QString describe(const QWidget &widget, const QString &text, QSize needed)
{
    return QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
        .arg(widget.objectName(), text.left(40))
        .arg(needed.width())
        .arg(needed.height())
        .arg(widget.width())
        .arg(widget.height());
}

// The room a label's text needs, as the label itself measures it (margins, rich text, word wrap).
QSize neededByLabel(const QLabel &label)
{
    // A wrapped label's width is fixed by its layout, so only the height it needs at its present
    // width counts; a width of 0 can never exceed the label's own width.
    if (label.wordWrap())
        return { 0, label.heightForWidth(label.width()) };
    // An unwrapped label needs its whole size hint, which covers margins and rich text.
    return label.sizeHint();
}

// The room a button's caption and picture need inside the style's margins; a check box's own
// measure, which counts its box too.
QSize neededByButton(const QAbstractButton &button)
{
    // A check box's size hint already counts its indicator; only the font's height is required
    // vertically, so the style's padding is not demanded.
    if (qobject_cast<const QCheckBox *>(&button))
        return { button.sizeHint().width(), button.fontMetrics().height() };
    // Every '&' is dropped before measuring, so "&Save" is measured as "Save", as it is drawn with
    // an underline and no ampersand.
    const QString caption = QString(button.text()).remove(QLatin1Char('&'));
    const int captionWidth = button.fontMetrics().horizontalAdvance(caption);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width();
    // The 4-pixel gap applies only when both a caption and an icon are present, and 6 pixels are
    // added for margins: a 40-pixel caption with a 16-pixel icon needs 40 + 4 + 16 + 6 = 66.
    const int gap = captionWidth > 0 && iconWidth > 0 ? 4 : 0;
    return { captionWidth + gap + iconWidth + 6, button.fontMetrics().height() };
}

// Every text on the form that does not fit the control it stands in.
QStringList clippedTexts(const QWidget &form)
{
    QStringList clipped;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        const QSize needed = neededByLabel(*label);
        // Labels with empty text are skipped, because empty text can never be clipped.
        if (!label->text().isEmpty() && (needed.width() > label->width() || needed.height() > label->height()))
            clipped.append(describe(*label, label->text(), needed));
    }
    // Buttons are checked even with an empty caption; with no icon either, such a button still
    // needs 6 pixels by the font's height.
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        const QSize needed = neededByButton(*button);
        if (needed.width() > button->width() || needed.height() > button->height())
            clipped.append(describe(*button, button->text(), needed));
    }
    return clipped;
}

} // namespace

// Every text of every form fits its control in the font the forms are laid out for.
class TestFormTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wizard();
    void login();
    void mainWindow();
    void hideNotice();
    void aboutBox();
    void optionsDialog();
    void findDialog();

private:
    void check(QWidget &form);

    FontCheck m_fonts;
    // Rebuilt by init and dropped by cleanup, so each form starts from a newly written data file.
    std::unique_ptr<FormFixture> m_fixture;
};

void TestFormTexts::initTestCase()
{
    m_fonts.check();
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        QSKIP("Tahoma is not installed; the set-up scripts install it with fonts-wine");
}

void TestFormTexts::init()
{
    m_fixture = std::make_unique<FormFixture>();
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->writeDataFile({ { "www.example.com", "someone", "secret", "" } }));
}

void TestFormTexts::cleanup()
{
    // Dropping the fixture here lets the next init create a fresh one.
    m_fixture.reset();
}

void TestFormTexts::check(QWidget &form)
{
    form.show();
    // Geometry is final only once the window is exposed; measuring earlier would compare against
    // sizes the layout has not yet set.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList clipped = clippedTexts(form);
    // Each clipped text goes on its own line of the failure message, so a single run names every
    // control that does not fit.
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("\n"))));
}

void TestFormTexts::wizard()
{
    TinitDataFilesfrm wizard(m_fixture->vault, m_fixture->programEnd);
    check(wizard);
}

void TestFormTexts::login()
{
    TLoginfrm login(m_fixture->vault, m_fixture->settings, m_fixture->programEnd);
    check(login);
}

void TestFormTexts::mainWindow()
{
    // The main window is built on a vault the fixture has already logged into.
    m_fixture->logIn();
    TMainfrm window(m_fixture->vault, m_fixture->settings, m_fonts, m_fixture->programEnd);
    check(window);
}

void TestFormTexts::hideNotice()
{
    TCardrelHiddenfrm notice(m_fixture->settings);
    check(notice);
}

void TestFormTexts::aboutBox()
{
    TAboutfrm about;
    check(about);
}

void TestFormTexts::optionsDialog()
{
    WorkingList list;
    TOptionsfrm options(m_fixture->settings, m_fixture->vault, list);
    check(options);
}

void TestFormTexts::findDialog()
{
    WorkingList list;
    CopiedPassword copied;
    TFindfrm find(list, copied);
    check(find);
}

// QTEST_MAIN creates a full application object here, which these widgets need, unlike the GUI-less
// main of the tool tests.
QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
