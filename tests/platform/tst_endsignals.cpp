#include "platform/EndSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace cardrel;

namespace {

const int Caught[] = { SIGTERM, SIGHUP, SIGINT };

using Handler = void (*)(int);

// How each of the signals is handled now.
QList<Handler> handlers()
{
    QList<Handler> all;
    for (const int signal : Caught) {
        struct sigaction current { };
        ::sigaction(signal, nullptr, &current);
        all.append(current.sa_handler);
    }
    return all;
}

} // namespace

// Signals that end the program reach it through its event loop, each one, in the order they came.
class TestEndSignals : public QObject {
    Q_OBJECT

private slots:
    void eachSignalReachesTheLoop()
    {
        EndSignals ending;
        QSignalSpy received(&ending, &EndSignals::received);
        for (const int signal : Caught)
            QCOMPARE(std::raise(signal), 0);
        // Nothing is done inside the handler itself.
        QVERIFY(received.isEmpty());
        QTRY_COMPARE(received.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(received.at(i).at(0).toInt(), Caught[i]);
    }

    // Once the object is gone, a signal is handled as it was before, never through a closed pipe.
    void earlierHandlingComesBack()
    {
        const QList<Handler> before = handlers();
        {
            const EndSignals ending;
            for (int i = 0; i < 3; ++i)
                QVERIFY(handlers()[i] != before[i]);
        }
        QCOMPARE(handlers(), before);
    }
};

QTEST_GUILESS_MAIN(TestEndSignals)
#include "tst_endsignals.moc"
