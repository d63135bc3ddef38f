#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cardrel;

Q_DECLARE_METATYPE(MessageBoxes::Kind)

namespace {

const QString LockoutText = QStringLiteral("Security Lock Activated!\r\n\r\nYou have exceeded the maximum number of "
                                           "login attempts allowed.\r\n\r\nSecurity measures have been taken.");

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
    auto *poll = new QTimer;
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 500)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        if (modal)
            answer(modal);
    });
    poll->start(10);
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private:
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
        recorder.queueInput(std::nullopt);
        const QString title = QStringLiteral("Find");
        const QString label = QStringLiteral("Text:");
        QCOMPARE(MessageBoxes::inputPrompt(title, label, QString()), std::optional<QString>(QStringLiteral("typed")));
        QCOMPARE(MessageBoxes::inputPrompt(title, label, QString()), std::nullopt);
        QCOMPARE(MessageBoxes::inputPrompt(title, label, QString()), std::nullopt);
        QCOMPARE(recorder.shown().size(), 3);
        for (const MessageBoxes::Shown &prompt : recorder.shown()) {
            QCOMPARE(prompt.kind, MessageBoxes::Kind::InputPrompt);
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
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(seenText, QStringLiteral("Right?"));
    }

    void innermostRecorderRecords()
    {
        MessageBoxes::Recorder outer;
        {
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
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("accepted") << true << std::optional<QString>(QStringLiteral("new text"));
        QTest::newRow("cancelled") << false << std::optional<QString>();
    }
    void realPrompt()
    {
        QFETCH(bool, accept);
        QFETCH(std::optional<QString>, expected);
        QString seenTitle;
        QString seenLabel;
        QString seenValue;
        whenModalShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            seenTitle = dialog->windowTitle();
            seenLabel = dialog->labelText();
            seenValue = dialog->textValue();
            dialog->setTextValue(QStringLiteral("new text"));
            accept ? dialog->accept() : dialog->reject();
        });
        const auto answer
            = MessageBoxes::inputPrompt(QStringLiteral("Rename"), QStringLiteral("Name:"), QStringLiteral("old text"));
        QCOMPARE(answer, expected);
        QCOMPARE(seenTitle, QStringLiteral("Rename"));
        QCOMPARE(seenLabel, QStringLiteral("Name:"));
        QCOMPARE(seenValue, QStringLiteral("old text"));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
