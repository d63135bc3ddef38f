#include "core/SafeFile.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testfiles;
using cardrel::SafeFile;

namespace {

std::span<const unsigned char> asBytes(const QByteArray &bytes)
{
    return { reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<std::size_t>(bytes.size()) };
}

enum class Outcome { Replaced, Refused, NoOrdinaryUser };

// Root may write any file, so as root the attempt runs in a child that has dropped to "nobody".
Outcome replaceAsOrdinaryUser(const QString &path, const QByteArray &bytes)
{
    if (::geteuid() != 0)
        return SafeFile().replace(local(path), asBytes(bytes)) ? Outcome::Replaced : Outcome::Refused;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(int(Outcome::NoOrdinaryUser));
        ::_exit(int(SafeFile().replace(local(path), asBytes(bytes)) ? Outcome::Replaced : Outcome::Refused));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? Outcome(WEXITSTATUS(status)) : Outcome::NoOrdinaryUser;
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;
    const QByteArray m_old = QByteArray(5000, 'o');
    const QByteArray m_new = QByteArray(9000, 'n');

    QStringList filesInFolder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &name : filesInFolder())
            QFile::remove(m_dir.filePath(name));
        m_path = m_dir.filePath("Cardrel.dat");
        QVERIFY(writeBytes(m_path, m_old));
    }

    void replacesTheWholeContent()
    {
        QVERIFY(SafeFile().replace(local(m_path), asBytes(m_new)));
        QCOMPARE(readBytes(m_path), m_new);
        QVERIFY(SafeFile().replace(local(m_path), asBytes(QByteArray("short"))));
        QCOMPARE(readBytes(m_path), QByteArray("short"));
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    // A symbolic link to the data file (say, into a synchronised folder) stays a link.
    void writesThroughASymbolicLink()
    {
        const QString link = m_dir.filePath("link.dat");
        QVERIFY(QFile::link(m_path, link));
        QVERIFY(SafeFile().replace(local(link), asBytes(m_new)));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(m_path), m_new);
    }

    // A data file the user made read-only is not replaced behind their back, though the folder
    // would allow the rename.
    void readOnlyFileIsLeftAlone()
    {
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0444), 0);
        QCOMPARE(replaceAsOrdinaryUser(m_path, m_new), Outcome::Refused);
        QCOMPARE(readBytes(m_path), m_old);
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    void failureLeavesTheOldContent_data()
    {
        QTest::addColumn<int>("failAfter");
        QTest::newRow("nothing written") << 0;
        QTest::newRow("part written") << 4096;
        QTest::newRow("all but one byte") << 8999;
    }
    void failureLeavesTheOldContent()
    {
        QFETCH(int, failAfter);
        const SafeFile file(failingAfter(static_cast<std::size_t>(failAfter)));
        QVERIFY(!file.replace(local(m_path), asBytes(m_new)));
        // The cause goes out with the failure: a full disk is told as a full disk.
        QCOMPARE(file.lastError(), ENOSPC);
        QCOMPARE(readBytes(m_path), m_old);
        QCOMPARE(filesInFolder(), QStringList { "Cardrel.dat" });
    }

    // The process dies part way through the write (no clean-up runs at all): the data file still
    // holds its old content whole; only an unfinished temporary file may stay beside it.
    void deathPartWayLeavesTheOldContent()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            SafeFile dying([](int fd, const void *data, std::size_t) -> ssize_t {
                if (::write(fd, data, 4096) == 4096)
                    ::kill(::getpid(), SIGKILL);
                ::_exit(1);
            });
            dying.replace(local(m_path), asBytes(m_new));
            ::_exit(2);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(readBytes(m_path), m_old);
        QStringList others = filesInFolder();
        others.removeOne("Cardrel.dat");
        QCOMPARE(others.size(), 1);
        QCOMPARE(readBytes(m_dir.filePath(others.first())).size(), 4096);
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
