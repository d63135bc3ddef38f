#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// The owner of a running process's memory file, or nothing once the process has gone.
std::optional<uid_t> memoryOwner(qint64 pid)
{
    struct stat info { };
    if (::stat(QByteArray("/proc/" + QByteArray::number(pid) + "/mem").constData(), &info) != 0)
        return std::nullopt;
    return info.st_uid;
}

QString procText(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The line of a /proc text that begins with the label, blanks made single.
QString procLine(qint64 pid, const char *name, const QString &label)
{
    for (const QString &line : procText(pid, name).split(u'\n')) {
        if (line.startsWith(label))
            return line.simplified();
    }
    return {};
}

} // namespace

// Runs the real program and the real tool as an ordinary user and looks at them while they wait for
// input: their memory belongs to root in /proc, so that no other process of that user can read it
// or attach a debugger, and they may write no core file.
class TestCardrelUnreadable : public QObject {
    Q_OBJECT

private slots:
    void runningProcessIsUnreadable_data();
    void runningProcessIsUnreadable();
};

void TestCardrelUnreadable::runningProcessIsUnreadable_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QStringList>("arguments");
    // The program waits in its first-run wizard, the tool for the new file's password.
    QTest::newRow("cardrel") << QStringLiteral(CARDREL_BINARY) << QStringList();
    QTest::newRow("cardrel-tool") << QStringLiteral(CARDREL_TOOL) << QStringList { "create", "new.dat" };
}

void TestCardrelUnreadable::runningProcessIsUnreadable()
{
    QFETCH(QString, binary);
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    program.setWorkingDirectory(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" })
        environment.insert(QLatin1String(name), home.path());
    program.setProcessEnvironment(environment);
    // Root reads every process whatever it is: the program runs as an ordinary user then.
    if (::geteuid() == 0) {
        QVERIFY(QFile::setPermissions(home.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                | QFileDevice::WriteOther | QFileDevice::ExeOther));
        program.start(QStringLiteral("setpriv"),
            QStringList { "--reuid=nobody", "--regid=nogroup", "--clear-groups", binary } + arguments);
    } else {
        program.start(binary, arguments);
    }
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const qint64 pid = program.processId();

    // Until the program has started, the process is setpriv, or the program before its first step.
    const QDeadlineTimer deadline(30000);
    while (!(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == binary && memoryOwner(pid) == 0u)
        && program.state() == QProcess::Running && !deadline.hasExpired())
        QTest::qWait(50);
    const QString user = procLine(pid, "status", QStringLiteral("Uid:"));
    const std::optional<uid_t> owner = memoryOwner(pid);
    const QString coreLimit = procLine(pid, "limits", QStringLiteral("Max core file size"));
    program.kill();
    program.waitForFinished();

    QVERIFY2(user.startsWith(QStringLiteral("Uid:")) && user.section(u' ', 1, 1) != u"0", qPrintable(user));
    QCOMPARE(owner, std::optional<uid_t>(0));
    QCOMPARE(coreLimit, QStringLiteral("Max core file size 0 0 bytes"));
}

QTEST_GUILESS_MAIN(TestCardrelUnreadable)
#include "tst_cardrel_unreadable.moc"
