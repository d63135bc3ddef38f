#include "access/LoginDialog.h"
#include "access/OptionsDialog.h"
#include "access/SetupWizard.h"
#include "core/Windows1252.h"
#include "core/WorkingList.h"
#include "mainwindow/AboutDialog.h"
#include "mainwindow/HideNotice.h"
#include "mainwindow/MainWindow.h"
#include "platform/FontCheck.h"
#include "search/FindDialog.h"
#include "support/FakeClock.h"
#include "support/FormFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cardrel;

namespace {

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
    if (label.wordWrap())
        return { 0, label.heightForWidth(label.width()) };
    return label.sizeHint();
}

// The room a button's caption and picture need inside the style's margins; a check box's own
// measure, which counts its box too.
QSize neededByButton(const QAbstractButton &button)
{
    if (qobject_cast<const QCheckBox *>(&button))
        return { button.sizeHint().width(), button.fontMetrics().height() };
    const QString caption = QString(button.text()).remove(QLatin1Char('&'));
    const int captionWidth = button.fontMetrics().horizontalAdvance(caption);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width();
    const int gap = captionWidth > 0 && iconWidth > 0 ? 4 : 0;
    return { captionWidth + gap + iconWidth + 6, button.fontMetrics().height() };
}

// Every text on the form that does not fit the control it stands in, or that lies outside the form.
QStringList clippedTexts(const QWidget &form)
{
    QStringList clipped;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        const QSize needed = neededByLabel(*label);
        if (!label->text().isEmpty() && (needed.width() > label->width() || needed.height() > label->height()))
            clipped.append(describe(*label, label->text(), needed));
        const QRect onForm(label->mapTo(&form, QPoint(0, 0)), label->size());
        if (!label->text().isEmpty() && label->isVisible() && !form.rect().contains(onForm))
            clipped.append(describe(*label, label->text(), QSize(onForm.right() + 1, onForm.bottom() + 1))
                + QStringLiteral(" from the form's corner"));
    }
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        const QSize needed = neededByButton(*button);
        if (needed.width() > button->width() || needed.height() > button->height())
            clipped.append(describe(*button, button->text(), needed));
    }
    return clipped;
}

// The widest character the data file can hold up to `lastByte`, as `metrics` draws it.
QChar widestCharacter(const QFontMetrics &metrics, int lastByte = 0xFF)
{
    QChar widest = u' ';
    for (int byte = 0x20; byte <= lastByte; ++byte) {
        const QString character = QString::fromStdString(fromWindows1252(std::string(1, char(byte))));
        if (character.size() == 1 && metrics.horizontalAdvance(character) > metrics.horizontalAdvance(widest))
            widest = character.front();
    }
    return widest;
}

// The widest date of a year in the main window's form of it.
QDate widestDate(const QFontMetrics &metrics)
{
    const auto width = [&](QDate day) {
        return metrics.horizontalAdvance(QLocale().toString(day, QStringLiteral("dddd, MMMM d, yyyy")));
    };
    QDate widest(2026, 1, 1);
    for (QDate day = widest; day.year() == 2026; day = day.addDays(1))
        widest = width(day) > width(widest) ? day : widest;
    return widest;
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
    void wizardLastPage();
    void login();
    void mainWindow();
    void hideNotice();
    void aboutBox();
    void optionsDialog();
    void findDialog();

private:
    void check(QWidget &form);

    FontCheck m_fonts;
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
    m_fixture.reset();
}

void TestFormTexts::check(QWidget &form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList clipped = clippedTexts(form);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("\n"))));
}

void TestFormTexts::wizard()
{
    SetupWizard wizard(m_fixture->vault, m_fixture->programEnd);
    check(wizard);
}

// The last page, with the longest password it shows and a data file deep in long folder names.
void TestFormTexts::wizardLastPage()
{
    SetupWizard wizard(m_fixture->vault, m_fixture->programEnd);
    wizard.show();
    QLabel *shown = wizard.findChild<QLabel *>("shownPassword");
    shown->ensurePolished();
    const QString password(255, widestCharacter(shown->fontMetrics()));
    // A folder name holds at most 255 bytes: ASCII only.
    const QString folder(250, widestCharacter(shown->fontMetrics(), 0x7E));
    const QString deep = m_fixture->filePath(folder + u'/' + folder + u'/' + folder);
    QVERIFY2(QDir().mkpath(deep), qPrintable(deep));
    m_fixture->vault.dataFilePath = QFile::encodeName(deep + QStringLiteral("/Cardrel.dat")).toStdString();
    for (const char *name : { "nextButton", "nextButton" })
        wizard.findChild<QPushButton *>(name)->click();
    for (const char *name : { "passwordBox", "verifyBox" })
        wizard.findChild<QLineEdit *>(name)->setText(password);
    wizard.findChild<QPushButton *>("nextButton")->click();
    QVERIFY(wizard.findChild<QWidget *>("donePage")->isVisible());
    check(wizard);
}

void TestFormTexts::login()
{
    LoginDialog login(m_fixture->vault, m_fixture->settings, m_fixture->programEnd);
    check(login);
}

void TestFormTexts::mainWindow()
{
    m_fixture->logIn();
    QDate widest;
    {
        MainWindow measured(m_fixture->vault, m_fixture->settings, m_fonts, m_fixture->programEnd);
        QLabel *date = measured.findChild<QLabel *>("dateLabel");
        date->ensurePolished();
        widest = widestDate(date->fontMetrics());
    }
    // The window's end released the font for the run.
    m_fonts.check();
    const FakeClock widestDay(widest);
    MainWindow window(m_fixture->vault, m_fixture->settings, m_fonts, m_fixture->programEnd);
    check(window);
}

void TestFormTexts::hideNotice()
{
    HideNotice notice(m_fixture->settings);
    check(notice);
}

void TestFormTexts::aboutBox()
{
    AboutDialog about;
    check(about);
}

void TestFormTexts::optionsDialog()
{
    WorkingList list;
    OptionsDialog options(m_fixture->settings, m_fixture->vault, list);
    check(options);
}

void TestFormTexts::findDialog()
{
    WorkingList list;
    CopiedPassword copied;
    FindDialog find(list, copied);
    check(find);
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
