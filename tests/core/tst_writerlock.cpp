#include "core/WriterLock.h"

#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using cardrel::WriterLock;

namespace {

struct Attempt {
    WriterLock::State state = WriterLock::State::Held;
    QString problem;
};

// Root may open any file, so as root the attempt runs in a child that has dropped to "nobody".
// Nothing when there is no such user to drop to.
std::optional<Attempt> lockAsOrdinaryUser(const std::string &dataFile)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        const WriterLock lock(dataFile);
        const std::string report = std::to_string(int(lock.state())) + lock.problem();
        ::_exit(::write(channel[1], report.data(), report.size()) == ssize_t(report.size()) ? 0 : 100);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.isEmpty())
        return std::nullopt;
    return Attempt { WriterLock::State(report.at(0) - '0'), QString::fromLocal8Bit(report.mid(1)) };
}

} // namespace

// One writer of a data file at a time; a lock that cannot be taken is told with its cause, and the
// holder of the lock clears what killed writers of the same file left behind.
class TestWriterLock : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::string m_data;
    QString m_lock;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_dir.path()));
        // Open to the ordinary user that some cases run as.
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
        m_data = QFile::encodeName(m_dir.filePath("Cardrel.dat")).toStdString();
        m_lock = m_dir.filePath("Cardrel.dat.lock");
    }

    void oneWriterAtATime()
    {
        const WriterLock first(m_data);
        QCOMPARE(first.state(), WriterLock::State::Held);
        QVERIFY(first.problem().empty());
        const WriterLock second(m_data, std::chrono::milliseconds(100));
        QCOMPARE(second.state(), WriterLock::State::Busy);
        QVERIFY(QFileInfo::exists(m_lock));
    }

    // A writer that cannot take the lock says which file is in the way and why.
    void unlockableLockNamesItsCause_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder in its place") << "folder"
                                               << "it is a folder";
        QTest::newRow("a lock file of root, as an ordinary user")
            << "root's file" << QString::fromLocal8Bit(std::strerror(EACCES)) + " (it is owned by root)";
    }
    void unlockableLockNamesItsCause()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, cause);
        if (inTheWay == "folder") {
            QVERIFY(QDir(m_dir.path()).mkdir("Cardrel.dat.lock"));
        } else {
            if (::geteuid() != 0)
                QSKIP("only root can leave a lock file of root's");
            QFile lock(m_lock);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QVERIFY(lock.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        const std::optional<Attempt> attempt = lockAsOrdinaryUser(m_data);
        QVERIFY2(attempt, "no ordinary user to try as");
        QCOMPARE(attempt->state, WriterLock::State::Unlockable);
        QCOMPARE(attempt->problem, m_lock + ": " + cause);
    }

    // Only the holder sweeps, and only the leftovers of its own data file.
    void holderRemovesItsLeftovers()
    {
        const QString leftover = m_dir.filePath(".Cardrel.dat.cardrel-a1B2c3");
        const QString another = m_dir.filePath(".Other.dat.cardrel-a1B2c3");
        for (const QString &file : { leftover, another })
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        {
            const WriterLock running(m_data);
            QVERIFY(!QFileInfo::exists(leftover));
            QVERIFY(QFile(leftover).open(QIODevice::WriteOnly)); // the running writer's own
            const WriterLock waiting(m_data);
            QCOMPARE(waiting.state(), WriterLock::State::Busy);
            QVERIFY(QFileInfo::exists(leftover));
        }
        QVERIFY(QFileInfo::exists(another));
    }
};

QTEST_GUILESS_MAIN(TestWriterLock)
#include "tst_writerlock.moc"
