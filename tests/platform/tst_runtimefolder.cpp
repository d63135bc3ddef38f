/*
 * Tests RuntimeFolder::find, which picks the folder where starts of the program meet and refuses
 * one that others could reach. init points TMPDIR at a fresh temporary folder, and cleanup clears
 * TMPDIR and XDG_RUNTIME_DIR so no row leaks its environment into the next. make sets up what
 * stands at the expected path; find must then return that path with mode 0700, or an empty path
 * with the row's problem text.
 */
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace cardrel;

namespace {

// What stands where the program looks for its own folder, or in $XDG_RUNTIME_DIR, before it looks.
enum class Place { Missing, Private, OpenToOthers, OtherUsers, Link, File };

// elsewhere is used only for Link, as the real folder the link points at.
void make(Place place, const QString &path, const QString &elsewhere)
{
    const QByteArray name = QFile::encodeName(path);
    switch (place) {
    case Place::Missing:
        return;
    case Place::Private:
        QVERIFY(::mkdir(name.constData(), 0700) == 0);
        return;
    case Place::OpenToOthers:
        // Made 0700 and then changed with chmod, because mkdir's mode is reduced by the umask
        // while chmod sets the bits exactly.
        QVERIFY(::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), 0755) == 0);
        return;
    case Place::OtherUsers:
        // Giving a folder to another user works only as root; the test skips this row otherwise.
        QVERIFY(::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), 65534, 65534) == 0);
        return;
    case Place::Link:
        QVERIFY(::mkdir(QFile::encodeName(elsewhere).constData(), 0700) == 0);
        QVERIFY(QFile::link(elsewhere, path));
        return;
    case Place::File:
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        return;
    }
}

} // namespace

// The folder where starts of the program meet must be one no other local user can put a socket in.
class TestRuntimeFolder : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // emplace replaces the previous test's folder and so removes it, leaving each row an empty
        // TMPDIR.
        m_folder.emplace();
        QVERIFY(m_folder->isValid());
        qputenv("TMPDIR", QFile::encodeName(m_folder->path()));
    }
    void cleanup()
    {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void foundAndChecked_data()
    {
        QTest::addColumn<bool>("fromEnvironment");
        QTest::addColumn<int>("place");
        // Empty when the folder is to be used; otherwise what the refusal says.
        QTest::addColumn<QString>("problem");
        // The problem texts hold %1 for the path, filled with the expected path before comparing.
        QTest::newRow("runtime folder") << true << int(Place::Private) << "";
        QTest::newRow("runtime folder others may enter")
            << true << int(Place::OpenToOthers) << "%1 may be entered by other users (mode 0755)";
        // A missing runtime folder is refused, not created.
        QTest::newRow("runtime folder missing") << true << int(Place::Missing) << "%1: No such file or directory";
        // In TMPDIR, find makes its own folder, so a missing one is no problem.
        QTest::newRow("own folder made") << false << int(Place::Missing) << "";
        QTest::newRow("own folder from an earlier run") << false << int(Place::Private) << "";
        QTest::newRow("own folder others may enter")
            << false << int(Place::OpenToOthers) << "%1 may be entered by other users (mode 0755)";
        QTest::newRow("own folder of another user") << false << int(Place::OtherUsers) << "%1 belongs to another user";
        QTest::newRow("own folder a link") << false << int(Place::Link) << "%1 is a symbolic link";
        QTest::newRow("own folder a file") << false << int(Place::File) << "%1 is not a folder";
    }
    void foundAndChecked()
    {
        QFETCH(bool, fromEnvironment);
        QFETCH(int, place);
        QFETCH(QString, problem);
        // Without XDG_RUNTIME_DIR the folder is cardrel- followed by the effective user id, inside
        // TMPDIR.
        const QString expected = fromEnvironment ? m_folder->filePath(QStringLiteral("run"))
                                                 : m_folder->filePath(QStringLiteral("cardrel-%1").arg(::geteuid()));
        if (Place(place) == Place::OtherUsers && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        if (fromEnvironment)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(expected));
        make(Place(place), expected, m_folder->filePath(QStringLiteral("elsewhere")));
        // A failing QVERIFY inside make only returns from make, so a failed set-up has to be
        // caught here.
        if (QTest::currentTestFailed())
            return;

        const RuntimeFolder found = RuntimeFolder::find();

        QCOMPARE(found.problem, problem.isEmpty() ? QString() : problem.arg(expected));
        // Exactly one of path and problem is set.
        QCOMPARE(found.path, problem.isEmpty() ? expected : QString());
        if (problem.isEmpty()) {
            struct stat info { };
            QCOMPARE(::lstat(QFile::encodeName(expected).constData(), &info), 0);
            // lstat, so a link is not followed; only the permission bits are compared, leaving out
            // the file-type bits.
            QCOMPARE(info.st_mode & 07777, 0700u);
        }
    }

    // A relative $XDG_RUNTIME_DIR would put the socket wherever the program was started from.
    void relativeRuntimeFolderIsNoPlace()
    {
        // A relative value is passed over and the folder in TMPDIR is used instead.
        qputenv("XDG_RUNTIME_DIR", "run");
        QCOMPARE(RuntimeFolder::find().path, m_folder->filePath(QStringLiteral("cardrel-%1").arg(::geteuid())));
    }

private:
    std::optional<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
