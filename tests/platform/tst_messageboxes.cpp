/*
 * Tests MessageBoxes in two modes: while a Recorder lives, each box, prompt and question is
 * recorded instead of shown and takes its answer from queues; without one, a real modal dialog
 * opens and its exec() blocks. For the real case, whenModalShown arms a polling timer before the
 * call; it finds the modal widget from inside the dialog's own event loop, reads what it shows and
 * presses a button or accepts it, so the call returns. boxKinds feeds both modes, so the recorded
 * and the shown form of each kind are checked against the same title, text and icon.
 */
#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cardrel;

// Lets Kind be a column type in QTest data and be fetched with QFETCH.
Q_DECLARE_METATYPE(MessageBoxes::Kind)

namespace {

// The \r\n breaks stay as given: the error-kind row expects this exact text back, with no prefix
// added.
const QString LockoutText = QStringLiteral("Security Lock Activated!\r\n\r\nYou have exceeded the maximum number of "
                                           "login attempts allowed.\r\n\r\nSecurity measures have been taken.");

// Dispatches by Kind to the matching box function; any other kind, the prompt and question ones
// included, goes to plain.
void showBox(MessageBoxes::Kind kind, const QString &text)
{
    switch (kind) {
    case MessageBoxes::Kind::ErrorBox:
        MessageBoxes::errorBox(text);
        break;
    case MessageBoxes::Kind::ErrorKind:
        MessageBoxes::errorKind(text);
        break;
    default:
        MessageBoxes::plain(text);
    }
}

// Hands the next modal dialog to answer while exec() runs it; gives up after a while so that a box
// that never comes fails the test instead of hanging it.
void whenModalShown(const std::function<void(QWidget *)> &answer)
{
    // On the heap, because the lambda outlives this function and runs from the event loop inside
    // the dialog's exec().
    auto *poll = new QTimer;
    // Shared by every copy of the by-value lambda; the lambda frees it once polling stops.
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // At 10 ms per tick, 500 tries allow about five seconds before polling stops without
        // answering.
        if (!modal && ++*tries < 500)
            return;
        poll->stop();
        // deleteLater rather than delete, because the timer is still emitting the signal whose
        // slot is running.
        poll->deleteLater();
        delete tries;
        // When time ran out with no modal widget, nothing is answered and the test's own checks
        // fail on the empty results.
        if (modal)
            answer(modal);
    });
    poll->start(10);
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private:
    // Shared rows for the recorded and the real tests. The error box puts "Error: " before its
    // text while the error kind shows the text as given; both have the "Error" title and a
    // critical icon, and plain has no icon and the program's own title.
    void boxKinds()
    {
        QTest::addColumn<MessageBoxes::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("icon");
        const QString missing = QStringLiteral("The file you are trying to open does not exist.");
        QTest::newRow("error box") << MessageBoxes::Kind::ErrorBox << missing << "Error"
                                   << QStringLiteral("Error: ") + missing << int(QMessageBox::Critical);
        QTest::newRow("error kind") << MessageBoxes::Kind::ErrorKind << LockoutText << "Error" << LockoutText
                                    << int(QMessageBox::Critical);
        QTest::newRow("plain") << MessageBoxes::Kind::Plain << "Record saved."
                               << "Orvantic Cardrel"
                               << "Record saved." << int(QMessageBox::NoIcon);
    }

private slots:
    void recordedNotShown_data() { boxKinds(); }
    void recordedNotShown()
    {
        QFETCH(MessageBoxes::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        MessageBoxes::Recorder recorder;
        showBox(kind, text);
        // No top-level widget at all, so the recorder stopped the window from being made, not
        // merely from being shown.
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.shown().first().kind, kind);
        QCOMPARE(recorder.shown().first().title, title);
        QCOMPARE(recorder.shown().first().text, shown);
    }

    void promptsTakeQueuedAnswers()
    {
        MessageBoxes::Recorder recorder;
        recorder.queueInput(QStringLiteral("typed"));
        // A queued nullopt stands for a cancelled prompt.
        recorder.queueInput(std::nullopt);
        const QString title = QStringLiteral("Find");
        const QString label = QStringLiteral("Text:");
        QCOMPARE(MessageBoxes::inputPrompt(title, label, QString()), std::optional<QString>(QStringLiteral("typed")));
        QCOMPARE(MessageBoxes::inputPrompt(title, label, QString()), std::nullopt);
        recorder.queueInput(QStringLiteral("secret"));
        // The fourth argument, 3, cuts the queued answer to its first three characters: "secret"
        // comes back as "sec".
        QCOMPARE(MessageBoxes::passwordPrompt(title, label, nullptr, 3), std::optional<QString>(QStringLiteral("sec")));
        // The queue is empty now, so this prompt answers as cancelled; it is still recorded,
        // making four in all.
        QCOMPARE(MessageBoxes::passwordPrompt(title, label), std::nullopt);
        QCOMPARE(recorder.shown().size(), 4);
        const MessageBoxes::Kind kinds[] = { MessageBoxes::Kind::InputPrompt, MessageBoxes::Kind::InputPrompt,
            MessageBoxes::Kind::PasswordPrompt, MessageBoxes::Kind::PasswordPrompt };
        for (int index = 0; index < 4; ++index) {
            const MessageBoxes::Shown &prompt = recorder.shown()[index];
            QCOMPARE(prompt.kind, kinds[index]);
            QCOMPARE(prompt.title, title);
            QCOMPARE(prompt.text, label);
        }
    }

    void questionsTakeQueuedAnswersAndDefaultToNo()
    {
        MessageBoxes::Recorder recorder;
        recorder.queueAnswer(true);
        recorder.queueAnswer(false);
        const QString title = QStringLiteral("Change Password");
        const QString text = QStringLiteral("Do these names look right?");
        QCOMPARE(MessageBoxes::question(title, text), true);
        QCOMPARE(MessageBoxes::question(title, text), false);
        // With the queue used up, the question answers no.
        QCOMPARE(MessageBoxes::question(title, text), false);
        QCOMPARE(recorder.shown().size(), 3);
        for (const MessageBoxes::Shown &question : recorder.shown()) {
            QCOMPARE(question.kind, MessageBoxes::Kind::Question);
            QCOMPARE(question.title, title);
            QCOMPARE(question.text, text);
        }
    }

    void realQuestion_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
        // -1 marks pressing Return instead of clicking, which must pick No as the default button.
        QTest::newRow("Enter takes the default") << -1 << false;
    }
    void realQuestion()
    {
        QFETCH(int, pressed);
        QFETCH(bool, expected);
        QList<QAbstractButton *> buttons;
        QString seenText;
        whenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                // Closing any other modal widget keeps the call from blocking; the empty results
                // then fail the checks.
                modal->close();
                return;
            }
            buttons = box->buttons();
            seenText = box->text();
            if (pressed < 0)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::StandardButton(pressed))->click();
        });
        QCOMPARE(MessageBoxes::question(QStringLiteral("Change Password"), QStringLiteral("Right?")), expected);
        // Only Yes and No are offered.
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(seenText, QStringLiteral("Right?"));
    }

    void innermostRecorderRecords()
    {
        MessageBoxes::Recorder outer;
        {
            // The innermost recorder takes the box; the outer one gets nothing while the inner one
            // lives and records again once it is gone.
            MessageBoxes::Recorder inner;
            MessageBoxes::plain(QStringLiteral("inner"));
            QCOMPARE(inner.shown().size(), 1);
        }
        QCOMPARE(outer.shown().size(), 0);
        MessageBoxes::plain(QStringLiteral("outer"));
        QCOMPARE(outer.shown().size(), 1);
        QCOMPARE(outer.shown().first().text, QStringLiteral("outer"));
    }

    void realBoxIsModalWithOneOk_data() { boxKinds(); }
    void realBoxIsModalWithOneOk()
    {
        QFETCH(MessageBoxes::Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(int, icon);
        QMessageBox *seen = nullptr;
        QString seenTitle;
        QString seenText;
        int seenIcon = -1;
        QList<QAbstractButton *> buttons;
        whenModalShown([&](QWidget *modal) {
            seen = qobject_cast<QMessageBox *>(modal);
            if (!seen) {
                modal->close();
                return;
            }
            seenTitle = seen->windowTitle();
            seenText = seen->text();
            seenIcon = seen->icon();
            buttons = seen->buttons();
            // Clicking the only button ends exec(), so showBox returns and the checks below can
            // run.
            seen->button(QMessageBox::Ok)->click();
        });
        showBox(kind, text);
        QVERIFY(seen);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, shown);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(buttons.size(), 1);
    }

    void realPrompt_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> typed = QStringLiteral("new text");
        QTest::newRow("accepted") << true << false << "Rename" << typed;
        QTest::newRow("cancelled") << false << false << "Rename" << std::optional<QString>();
        QTest::newRow("password accepted") << true << true << "Change Password" << typed;
        QTest::newRow("password cancelled") << false << true << "Change Password" << std::optional<QString>();
        // A 70-character title checks that the dialog is sized for its title, not only for its
        // label.
        QTest::newRow("long title") << true << false << QString(70, u'W') << typed;
    }
    void realPrompt()
    {
        QFETCH(bool, accept);
        QFETCH(bool, password);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, expected);
        QString seenTitle;
        QString seenLabel;
        QString seenValue;
        int seenEcho = -1;
        int seenWidth = 0;
        whenModalShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            seenTitle = dialog->windowTitle();
            seenLabel = dialog->labelText();
            seenValue = dialog->textValue();
            // The line edit's echo mode tells a password prompt from a plain one.
            seenEcho = dialog->findChild<QLineEdit *>()->echoMode();
            seenWidth = dialog->width();
            dialog->setTextValue(QStringLiteral("new text"));
            accept ? dialog->accept() : dialog->reject();
        });
        const QString label = QStringLiteral("Name:");
        const auto answer = password ? MessageBoxes::passwordPrompt(title, label)
                                     : MessageBoxes::inputPrompt(title, label, QStringLiteral("old text"));
        QCOMPARE(answer, expected);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenLabel, label);
        // The password prompt starts empty; the plain prompt starts with the old text it was
        // given.
        QCOMPARE(seenValue, password ? QString() : QStringLiteral("old text"));
        QCOMPARE(seenEcho, int(password ? QLineEdit::Password : QLineEdit::Normal));
        // The title in bold, beside an icon and three buttons as tall as a title bar.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // By this test's own measure eight line heights cover the icon and three title-bar
        // buttons; the bold title plus that margin is the least width accepted.
        QVERIFY2(seenWidth >= metrics.horizontalAdvance(title) + 8 * metrics.height(),
            qPrintable(QStringLiteral("%1 px wide").arg(seenWidth)));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
