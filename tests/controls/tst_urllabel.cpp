/*
 * Checks UrlLabel, a clickable link label, against fake link-opening and clipboard services that
 * each test builds afresh in init and tears down in cleanup. The tests cover its starting look and
 * properties, its hand cursor, and which text a click opens. They also cover how a left press
 * swaps to the active colour and back on release, and the context menu's copy action. Tests that
 * need real mouse events first show the label and wait until it is exposed. Clicks made from code
 * run on a label that is never shown. What was opened or copied is read back from the fakes, not
 * from the label.
 */
#include "controls/UrlLabel.h"
#include "support/FakeClipboard.h"
#include "support/FakeLinkOpener.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace cardrel;

namespace {

// Purple is the default active colour, shown as (128, 0, 128) while the left button is down.
constexpr ColorValue Purple = 0x800080;
// The label reports a saved colour of 0xFF0000 while its font shows (0, 0, 255), so this value
// holds blue in its high byte, the reverse of QColor's red-first order.
constexpr ColorValue Blue = 0xFF0000;

// Reads the colour the label's text is drawn in: the active-group window text colour of its
// palette, which setFontColor and the press handling change.
QColor fontColour(const UrlLabel &label)
{
    return label.palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

class TestUrlLabel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAsABlueUnderlinedLink();
    void cursorIsTheFingertipHand();

    void clickOpensUrlElseCaption_data();
    void clickOpensUrlElseCaption();
    void mouseClickOpensTheLinkOnce();
    void releaseOutsideOpensNothing();

    void leftButtonShowsActiveColourUntilRelease();
    void otherButtonsChangeNoColour_data();
    void otherButtonsChangeNoColour();

    void copyMenuCopiesTheCaption();

private:
    // Constructing the fakes is what routes the label's link opening and clipboard writes to them;
    // the label is never handed either, yet their records fill.
    std::unique_ptr<FakeLinkOpener> m_opener;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<UrlLabel> m_label;
};

void TestUrlLabel::init()
{
    m_opener = std::make_unique<FakeLinkOpener>();
    m_clipboard = std::make_unique<FakeClipboard>();
    m_label = std::make_unique<UrlLabel>();
    // A size of 120 by 20 puts the press point (5, 5) inside the label and x = 300 or 400 outside
    // it.
    m_label->resize(120, 20);
}

void TestUrlLabel::cleanup()
{
    // Objects are destroyed in reverse order of creation, so the label goes before the fakes made
    // ahead of it.
    m_label.reset();
    m_clipboard.reset();
    m_opener.reset();
}

void TestUrlLabel::startsAsABlueUnderlinedLink()
{
    // URL and ActiveColor can be reached through the Qt property system as well as through their
    // accessors. A fresh label has no URL, the purple active colour and a saved colour of 0.
    QCOMPARE(m_label->property("URL").toString(), QString());
    QCOMPARE(m_label->property("ActiveColor").toUInt(), Purple);
    QCOMPARE(m_label->savedColor(), 0u);
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));
    QVERIFY(m_label->font().underline());
    QVERIFY(!m_label->font().bold());
    QVERIFY(!m_label->font().italic());
    QVERIFY(!m_label->font().strikeOut());

    // setProperty returns true only for declared properties, so these checks also prove that both
    // names are real properties and not dynamic ones.
    QVERIFY(m_label->setProperty("URL", "http://example.org/"));
    QVERIFY(m_label->setProperty("ActiveColor", 0x00FF00u));
    QCOMPARE(m_label->url(), QStringLiteral("http://example.org/"));
    QCOMPARE(m_label->activeColor(), 0x00FF00u);
    // Changing the active colour does not recolour the idle text, which stays blue.
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));
}

void TestUrlLabel::cursorIsTheFingertipHand()
{
    const QCursor cursor = m_label->cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    // The hot spot (5, 0) lies on a black pixel, the tip of the drawn pointer, which is where the
    // click lands.
    QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.pixel(5, 0), qRgb(0, 0, 0));

    // Two colours and the transparent surround, with white inside the black outline.
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            // Every visible pixel is pure black or pure white, with no blended edge colours.
            QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
            white += pixel == qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    // More than 100 white pixels means the hand is filled in, not just drawn as an outline.
    QVERIFY(white > 100);
    // The shared cursor handed out by the class has the same hot spot as the one the label uses.
    QCOMPARE(UrlLabel::urlHandCursor().hotSpot(), QPoint(5, 0));
}

void TestUrlLabel::clickOpensUrlElseCaption_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("url") << "http://example.org/"
                         << "example.org" << QStringList { "http://example.org/" };
    QTest::newRow("mailto url, bare caption") << "mailto:info@example.org"
                                              << "info@example.org" << QStringList { "mailto:info@example.org" };
    // When the URL is empty or only whitespace, the caption is opened instead.
    QTest::newRow("empty url opens caption") << ""
                                             << "www.example.org" << QStringList { "www.example.org" };
    QTest::newRow("blank url opens caption") << "   "
                                             << "www.example.org" << QStringList { "www.example.org" };
    // Tab, 0x01, carriage return and line feed all count as blank.
    QTest::newRow("control characters are blank") << "\t\x01\r\n"
                                                  << "caption" << QStringList { "caption" };
    // A URL that is not blank is passed on exactly as it stands, leading and trailing spaces
    // included.
    QTest::newRow("url keeps its spaces") << "  http://example.org/ "
                                          << "x" << QStringList { "  http://example.org/ " };
    QTest::newRow("caption keeps its spaces") << ""
                                              << " www.example.org\t" << QStringList { " www.example.org\t" };
    // U+00A0 is not treated as blank, so a URL made of just that character is opened.
    QTest::newRow("no-break space is not blank")
        << QString(QChar(0xA0)) << "caption" << QStringList { QString(QChar(0xA0)) };
    // With both URL and caption blank nothing is opened, yet clicked is still emitted once, as
    // every row checks.
    QTest::newRow("both blank") << " "
                                << "  " << QStringList();
    QTest::newRow("both empty") << ""
                                << "" << QStringList();
}

// Called from code on a label that was never shown, as the main window opens records' links.
void TestUrlLabel::clickOpensUrlElseCaption()
{
    QFETCH(QString, url);
    QFETCH(QString, caption);
    QFETCH(QStringList, opened);
    m_label->setURL(url);
    m_label->setText(caption);
    QSignalSpy clicked(m_label.get(), &UrlLabel::clicked);

    // click() called from code emits clicked once and opens a link without any mouse event.
    m_label->click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_opener->opened(), opened);
}

void TestUrlLabel::mouseClickOpensTheLinkOnce()
{
    m_label->setText(QStringLiteral("example"));
    m_label->setURL(QStringLiteral("http://example.org/"));
    m_label->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));
    QSignalSpy clicked(m_label.get(), &UrlLabel::clicked);

    // A full left click at (5, 5) opens the URL once and leaves the text blue again after the
    // release.
    QTest::mouseClick(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_opener->opened(), QStringList { "http://example.org/" });
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));

    // A double-click arrives as a click, then a double-click press and its release: one more open.
    QTest::mouseClick(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // After the second plain click the total is two, so the double-click press and its release add
    // no third open.
    QCOMPARE(m_opener->opened().size(), 2);
}

void TestUrlLabel::releaseOutsideOpensNothing()
{
    m_label->setURL(QStringLiteral("http://example.org/"));
    m_label->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));
    QSignalSpy clicked(m_label.get(), &UrlLabel::clicked);

    QTest::mousePress(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // (300, 5) lies beyond the label's 120-pixel width, so releasing there cancels the click.
    QTest::mouseRelease(m_label.get(), Qt::LeftButton, {}, QPoint(300, 5));
    QCOMPARE(clicked.count(), 0);
    QVERIFY(m_opener->opened().isEmpty());
}

// The release restores what was shown at the press, whatever code did in between and wherever the
// pointer went.
void TestUrlLabel::leftButtonShowsActiveColourUntilRelease()
{
    m_label->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));

    QTest::mousePress(m_label.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // The press switches the text to the active colour and keeps the previous colour as the saved
    // colour.
    QCOMPARE(fontColour(*m_label), QColor(128, 0, 128));
    QCOMPARE(m_label->savedColor(), Blue);

    // Code changes the colour during the press and the pointer leaves the label, yet the release
    // must still bring back the blue saved at the press.
    m_label->setFontColor(0x00FF00);
    QTest::mouseMove(m_label.get(), QPoint(400, 40));
    QTest::mouseRelease(m_label.get(), Qt::LeftButton, {}, QPoint(400, 40));
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));
}

void TestUrlLabel::otherButtonsChangeNoColour_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestUrlLabel::otherButtonsChangeNoColour()
{
    QFETCH(Qt::MouseButton, button);
    m_label->setURL(QStringLiteral("http://example.org/"));
    m_label->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));

    // Right and middle presses neither swap the colour nor save one, so savedColor stays at 0.
    QTest::mousePress(m_label.get(), button, {}, QPoint(5, 5));
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));
    QTest::mouseRelease(m_label.get(), button, {}, QPoint(5, 5));
    QCOMPARE(fontColour(*m_label), QColor(0, 0, 255));
    QCOMPARE(m_label->savedColor(), 0u);
    QVERIFY(m_opener->opened().isEmpty());
    // A right press may leave a context menu open as a child of the label; closing it keeps it
    // from reaching the next test.
    if (auto *menu = m_label->findChild<QMenu *>())
        menu->close();
}

void TestUrlLabel::copyMenuCopiesTheCaption()
{
    m_label->setText(QStringLiteral("info@example.org"));
    m_label->setURL(QStringLiteral("mailto:info@example.org"));
    m_label->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_label.get()));

    // The context menu is requested directly, with a mouse-reason event at (5, 5) given in both
    // local and global coordinates.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), m_label->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_label.get(), &request);
    // sendEvent returns while the menu exists, so the menu is shown without a blocking loop and
    // can be found as a child of the label.
    auto *menu = m_label->findChild<QMenu *>();
    QVERIFY(menu);
    // QTRY_VERIFY keeps processing events until the menu becomes visible or the timeout ends.
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), QStringLiteral("Copy"));

    actions.first()->trigger();
    // Copy takes the caption, not the mailto URL, and opens nothing.
    QCOMPARE(m_clipboard->text(), QStringLiteral("info@example.org"));
    QVERIFY(m_opener->opened().isEmpty());
    menu->close();
}

// QTEST_MAIN builds a full GUI application, which widgets need.
QTEST_MAIN(TestUrlLabel)
#include "tst_urllabel.moc"
