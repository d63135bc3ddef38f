#include "core/SafeFile.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testfiles;
using cardrel::SafeFile;

Q_DECLARE_METATYPE(SafeFile::Permissions)

namespace {

std::span<const unsigned char> asBytes(const QByteArray &bytes)
{
    return { reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<std::size_t>(bytes.size()) };
}

// The temporary file that a writer of `path` killed part way leaves behind; empty when none was left.
std::string leftoverOf(const std::string &path)
{
    const QDir folder = QFileInfo(QString::fromStdString(path)).dir();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    const pid_t child = ::fork();
    if (child == 0) {
        SafeFile dying([](int, const void *, std::size_t) -> ssize_t {
            ::kill(::getpid(), SIGKILL);
            return -1;
        });
        dying.replace(path, asBytes("new"));
        ::_exit(1);
    }
    ::waitpid(child, nullptr, 0);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!before.contains(name))
            return folder.filePath(name).toStdString();
    }
    return {};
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

    // Only a regular file is replaced: a pipe or a folder in its place stays, and so does a link,
    // which the caller resolves to the file it leads to.
    void onlyARegularFileIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("pipe") << "pipe" << EPERM;
        QTest::newRow("folder") << "folder" << EISDIR;
        QTest::newRow("link to the data file") << "link" << EPERM;
    }
    void onlyARegularFileIsReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        const QString other = m_dir.filePath("other");
        const std::string path = local(other);
        if (kind == "pipe")
            QCOMPARE(::mkfifo(path.c_str(), 0666), 0);
        else if (kind == "folder")
            QVERIFY(QDir(m_dir.path()).mkdir("other"));
        else
            QVERIFY(QFile::link(m_path, other));
        const SafeFile file;
        QVERIFY(!file.replace(path, asBytes(m_new)));
        QCOMPARE(file.lastError(), error);
        struct stat info { };
        QCOMPARE(::lstat(path.c_str(), &info), 0);
        QVERIFY(kind != "pipe" || S_ISFIFO(info.st_mode));
        QVERIFY(kind != "folder" || S_ISDIR(info.st_mode));
        QVERIFY(kind != "link" || S_ISLNK(info.st_mode));
        QCOMPARE(readBytes(m_path), m_old);
        QDir(other).removeRecursively();
        QFile::remove(other);
    }

    // A file made anew, or made anew over another, is the owner's alone, whatever the mask or the
    // file before; a replaced file otherwise keeps its permissions.
    void permissionsOfTheNewFile_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<SafeFile::Permissions>("permissions");
        QTest::addColumn<int>("mode");
        QTest::newRow("new file") << false << SafeFile::Permissions::Kept << 0600;
        QTest::newRow("kept") << true << SafeFile::Permissions::Kept << 0664;
        QTest::newRow("owner only over a shared file") << true << SafeFile::Permissions::OwnerOnly << 0600;
    }
    void permissionsOfTheNewFile()
    {
        QFETCH(bool, existing);
        QFETCH(SafeFile::Permissions, permissions);
        QFETCH(int, mode);
        const std::string path = local(m_path);
        if (existing)
            QCOMPARE(::chmod(path.c_str(), 0664), 0);
        else
            QVERIFY(QFile::remove(m_path));
        const mode_t mask = ::umask(0);
        const bool replaced = SafeFile().replace(path, asBytes(m_new), permissions);
        ::umask(mask);
        QVERIFY(replaced);
        struct stat info { };
        QCOMPARE(::stat(path.c_str(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), mode);
    }

    // The temporary file names its data file, so that the leftovers of one data file are told
    // from another's, however long the names; the files of other data files stay.
    void leftoversOfTheDataFileAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "Cardrel.dat";
        QTest::newRow("longest name") << QString(251, u'n') + ".dat";
    }
    void leftoversOfTheDataFileAreRemoved()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(writeBytes(path, m_old));
        const QString sibling = m_dir.filePath(QString(name).replace(name.size() - 5, 1, u'm'));
        const std::string leftover = leftoverOf(local(path));
        const std::string siblings = leftoverOf(local(sibling));
        QVERIFY(!leftover.empty() && !siblings.empty());
        QVERIFY(leftover != siblings);
        QVERIFY(QFileInfo(QString::fromStdString(leftover)).fileName().size() <= 255);
        QVERIFY(QFileInfo(QString::fromStdString(leftover)).fileName().startsWith("." + name.left(100)));
        const QString otherProgram = m_dir.filePath(".cardrel-Ab12Cd");
        QVERIFY(writeBytes(otherProgram, "x"));

        SafeFile::removeLeftovers(local(path));
        QVERIFY(!QFile::exists(QString::fromStdString(leftover)));
        QVERIFY(QFile::exists(QString::fromStdString(siblings)));
        QVERIFY(QFile::exists(otherProgram));
        QCOMPARE(readBytes(path), m_old);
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
        QVERIFY2(others.first().startsWith(".Cardrel.dat.cardrel-"), qPrintable(others.first()));
        QCOMPARE(readBytes(m_dir.filePath(others.first())).size(), 4096);
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
