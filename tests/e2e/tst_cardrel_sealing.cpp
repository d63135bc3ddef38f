/*
 * Checks sealing by the data file's size rather than by its contents. Ticking the seal box and
 * confirming the options dialog must grow the file by exactly SealedFile::Overhead. Every later
 * save must leave that same remainder when the size is divided by PasswordRecord::Size. A second
 * run then adds a record, the tool unseals the file, and a plain RecordTable with a FieldCipher
 * reads the result. Each stage runs in order in one slot, because it works on the file the stage
 * before it left.
 */
#include "core/FieldCipher.h"
#include "core/RecordTable.h"
#include "core/SealedFile.h"
#include "support/ProgramDriver.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace cardrel;

namespace {

const QString Password = QStringLiteral("seal it up 7");

} // namespace

// Runs the real program and the real tool on a private X server: a file sealed through the options
// dialog opens in the program and the tool, keeps what is added to it sealed, and unseals to a file
// that the ordinary reader opens.
class TestCardrelSealing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sealedThroughTheOptionsDialogThenUnsealedByTheTool();

private:
    qint64 fileSize() const { return QFileInfo(m_driver.dataFile()).size(); }
    int unseal();

    ProgramDriver m_driver;
};

void TestCardrelSealing::initTestCase()
{
    QVERIFY2(
        m_driver.setUp(QStringLiteral(CARDREL_BINARY), QStringLiteral(CARDREL_TOOL)), qPrintable(m_driver.error()));
    QVERIFY(testfiles::writeBytes(m_driver.dataFile(), testfiles::vaultBytes(3, Password.toStdString())));
}

// Sends the password and a newline on standard input, then closes the channel so the tool reads no
// further; returns the exit code, or -1 when the tool has not finished within 60 seconds.
int TestCardrelSealing::unseal()
{
    QProcess tool;
    tool.start(QStringLiteral(CARDREL_TOOL), { "unseal", m_driver.dataFile(), "--yes" });
    tool.write((Password + u'\n').toUtf8());
    tool.closeWriteChannel();
    return tool.waitForFinished(60000) ? tool.exitCode() : -1;
}

void TestCardrelSealing::sealedThroughTheOptionsDialogThenUnsealedByTheTool()
{
    // Taken before the program starts, so the comparison after sealing measures only what sealing
    // added.
    const qint64 ordinarySize = fileSize();
    QProcess program;
    m_driver.start(program, m_driver.environment());
    const std::optional<QString> main = m_driver.logIn(program, Password);
    QVERIFY2(main, m_driver.failure("the main window did not appear"));
    m_driver.clickInMainWindow("optionsLink");
    const std::optional<QString> options = m_driver.waitForWindow("^Options$");
    QVERIFY2(options, m_driver.failure("the options dialog did not appear"));
    m_driver.focus(*options);
    m_driver.clickWidget(*options, "access/OptionsDialog.ui", "sealBox");
    m_driver.key("Return");
    QVERIFY2(m_driver.waitUntilGone("^Options$"), m_driver.failure("the options dialog stayed"));
    // Checked while the program still runs: the sealed file is already written once the dialog
    // closes, before any exit.
    QCOMPARE(fileSize(), ordinarySize + static_cast<qint64>(SealedFile::Overhead));
    m_driver.focus(*main);
    m_driver.key("alt+x");
    m_driver.endWithZero(program);
    QCOMPARE(fileSize() % PasswordRecord::Size, static_cast<qint64>(SealedFile::Overhead));

    QProcess again;
    m_driver.start(again, m_driver.environment());
    QVERIFY2(m_driver.logIn(again, Password), m_driver.failure("the sealed file did not open"));
    m_driver.clickInMainWindow("addButton");
    m_driver.clickInMainWindow("nameBox");
    m_driver.type("added while sealed");
    m_driver.key("alt+x");
    m_driver.endWithZero(again);
    QCOMPARE(fileSize() % PasswordRecord::Size, static_cast<qint64>(SealedFile::Overhead));
    const QJsonArray listed = m_driver.listedRecords(Password);
    // The three records written in initTestCase plus the one named in the second run.
    QCOMPARE(listed.size(), 4);
    QCOMPARE(listed.last().toObject().value("name").toString(), QStringLiteral("added while sealed"));

    QCOMPARE(unseal(), 0);
    // Once unsealed, the size is a whole number of records again.
    QCOMPARE(fileSize() % PasswordRecord::Size, 0);
    FieldCipher cipher;
    cipher.setKey(Password.toStdString());
    RecordTable reader;
    QVERIFY(reader.loadDataFile(testfiles::local(m_driver.dataFile()), cipher));
    QVERIFY(reader.headerCheck());
    // Index 4 is the record added in the sealed run, the last of the four listed.
    QCOMPARE(reader.getRecord(4).name, std::string("added while sealed"));
}

QTEST_MAIN(TestCardrelSealing)
#include "tst_cardrel_sealing.moc"
