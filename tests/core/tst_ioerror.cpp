/*
 * Checks IoError's two mappings: from a numeric code to its message text, and from an errno value
 * to a code. textForEachNumber builds an error from each code and expects code() to return that
 * code unchanged and what() to give the listed text. numberForEachErrno expects the static
 * codeForErrno and the error built by fromErrno to give the same code.
 */
#include "core/IoError.h"

#include <QtTest>

#include <cerrno>

using cardrel::IoError;

class TestIoError : public QObject {
    Q_OBJECT
private slots:
    void textForEachNumber_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << "File not found";
        QTest::newRow("3") << 3 << "Invalid filename";
        QTest::newRow("4") << 4 << "Too many open files";
        QTest::newRow("5") << 5 << "File access denied";
        QTest::newRow("100") << 100 << "Read beyond end of file";
        QTest::newRow("101") << 101 << "Disk full";
        // 30 has no text of its own, so the message falls back to the number itself; zero takes
        // the same fallback.
        QTest::newRow("any other") << 30 << "I/O error 30";
        QTest::newRow("zero") << 0 << "I/O error 0";
    }
    void textForEachNumber()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        const IoError error(code);
        QCOMPARE(error.code(), code);
        QCOMPARE(QString(error.what()), text);
    }

    void numberForEachErrno_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::newRow("ENOENT") << ENOENT << 2;
        QTest::newRow("ENOTDIR") << ENOTDIR << 3;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 3;
        QTest::newRow("EMFILE") << EMFILE << 4;
        QTest::newRow("ENFILE") << ENFILE << 4;
        QTest::newRow("EACCES") << EACCES << 5;
        QTest::newRow("EPERM") << EPERM << 5;
        QTest::newRow("EROFS") << EROFS << 5;
        QTest::newRow("EISDIR") << EISDIR << 5;
        QTest::newRow("ENOSPC") << ENOSPC << 101;
        QTest::newRow("EDQUOT") << EDQUOT << 101;
        // errno 5 is EIO; it must not read as "File access denied".
        QTest::newRow("EIO") << EIO << 30;
        // An errno with no mapping, whose number no listed code uses, passes through as its own
        // number.
        QTest::newRow("other") << EOVERFLOW << EOVERFLOW;
        QTest::newRow("EINTR, the number of another text") << EINTR << 30;
        QTest::newRow("ENETDOWN, the number of another text") << ENETDOWN << 30;
    }
    void numberForEachErrno()
    {
        QFETCH(int, error);
        QFETCH(int, code);
        QCOMPARE(IoError::codeForErrno(error), code);
        QCOMPARE(IoError::fromErrno(error).code(), code);
    }
};

QTEST_GUILESS_MAIN(TestIoError)
#include "tst_ioerror.moc"
