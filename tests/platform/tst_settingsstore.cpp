/*
 * Tests the settings store that keeps on/off options as text in an INI file under the user's
 * config folder. initTestCase points XDG_CONFIG_HOME at a temporary folder, and init gives each
 * case and each data row a fresh folder for its own file, so inRow and iniPath work only after
 * init has run. Values are planted through QSettings or as raw INI bytes, then read back through
 * the store. When a read or write fails, a message box recorder counts how often the user is told.
 * Those cases also check that refused values are kept in memory and that the file is left alone.
 */
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <unistd.h>

using namespace cardrel;

namespace {

// How a stored text reads: off, on, or as whatever default the reader passes (both are tried).
enum Reads { Off, On, Default };

// Gives an empty array when the file cannot be opened, so a missing file and an unreadable one
// both compare as no content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the slash-separated key that QSettings uses for an option under the options path; the
// store's own key paths use backslashes instead.
QString optionsKey(const QString &name)
{
    return QStringLiteral("Software/Orvantic/Cardrel/") + name;
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private:
    // Dereferences m_row, which init fills before each case, so this must not be called from
    // initTestCase.
    QString inRow(const QString &name) const { return m_row->filePath(name); }
    QString iniPath() const { return inRow(QStringLiteral("Orvantic/Cardrel.ini")); }
    // The QSettings object is destroyed when the call returns, which writes the value to disk
    // before the store under test opens the file.
    void storeText(const QString &key, const QVariant &value)
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    // Writes the bytes exactly as given, for content that QSettings would never produce; a failing
    // QVERIFY returns from this helper only, but the case is still marked failed.
    void writeRawIni(const QByteArray &content)
    {
        QVERIFY(QDir().mkpath(inRow(QStringLiteral("Orvantic"))));
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Passes only on a RegistryError with exactly the expected message; returning normally reaches
    // QFAIL, and any other exception type propagates out of the case.
    static void verifyThrows(const std::function<void()> &action, const char *expected)
    {
        try {
            action();
            QFAIL("no RegistryError");
        } catch (const RegistryError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromUtf8(expected));
        }
    }

    // Serves as the config home for the whole run, so the default file location can be checked
    // against it.
    QTemporaryDir m_config;
    // Re-emplaced in init, which destroys the previous folder first, so no case sees files left by
    // another.
    std::optional<QTemporaryDir> m_row;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Must be set before any SettingsStore is built without a path, because the default
        // constructor resolves its file from this variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    // Each case gets a store of its own; QSettings keeps parsed files in a cache that a file rewritten
    // within the same instant with the same size could slip past.
    void init()
    {
        m_row.emplace();
        QVERIFY(m_row->isValid());
    }

    void defaultFileFollowsXdgConfigHome()
    {
        QCOMPARE(SettingsStore().fileName(), m_config.path() + QStringLiteral("/Orvantic/Cardrel.ini"));
    }

    void defaultsWithNoStore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<bool>("expected");
        // Backslash-separated, as the store's key paths are; NoReminder is kept under a different
        // path from the other five options.
        const QString options = QStringLiteral("Software\\Orvantic\\Cardrel");
        QTest::newRow("UseFade") << "UseFade" << options << true;
        QTest::newRow("CopyPassword") << "CopyPassword" << options << false;
        QTest::newRow("UseAutoSave") << "UseAutoSave" << options << true;
        QTest::newRow("UseSounds") << "UseSounds" << options << true;
        QTest::newRow("UseLockout") << "UseLockout" << options << true;
        QTest::newRow("NoReminder") << "NoReminder" << QStringLiteral("Orvantic\\Cardrel") << false;
    }
    void defaultsWithNoStore()
    {
        QFETCH(QString, name);
        QFETCH(QString, keyPath);
        QFETCH(bool, expected);
        // Finds the option by name in Settings::All, so each row also proves the option is listed
        // there.
        const auto setting = std::find_if(Settings::All.begin(), Settings::All.end(),
            [&](const BoolSetting &s) { return name == QLatin1String(s.name); });
        QVERIFY(setting != Settings::All.end());
        QCOMPARE(QString::fromLatin1(setting->keyPath), keyPath);
        QCOMPARE(setting->defaultValue, expected);
        // No file exists in the fresh folder, so the read must fall back to the option's default.
        QCOMPARE(SettingsStore(iniPath()).read(*setting), expected);
    }

    void firstReadCreatesTheStore()
    {
        QVERIFY(!QFile::exists(iniPath()));
        // A read alone, with no write, is enough to make the file appear.
        QCOMPARE(SettingsStore(iniPath()).readBool(QStringLiteral("UseFade"), true), true);
        QVERIFY(QFile::exists(iniPath()));
    }

    void readRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reads");
        // Whole decimal text, or hex after 0x or 0X, reads as off only when zero and as on
        // otherwise; blanks, a sign before hex, "$", words and fractions fall back to the caller's
        // default, and so does any value out of range.
        QTest::newRow("one") << "1" << int(On);
        QTest::newRow("zero") << "0" << int(Off);
        QTest::newRow("any other number") << "42" << int(On);
        QTest::newRow("negative") << "-1" << int(On);
        QTest::newRow("minus zero") << "-0" << int(Off);
        QTest::newRow("plus sign") << "+7" << int(On);
        QTest::newRow("hex 0x") << "0x10" << int(On);
        QTest::newRow("hex 0X mixed case") << "0X1f" << int(On);
        QTest::newRow("hex zero") << "0x0" << int(Off);
        QTest::newRow("dollar hex") << "$10" << int(Default);
        // Hex may use all 32 bits, but decimal must fit a signed 32-bit value: "2147483648" falls
        // back to the default, while "-2147483648" fits and reads as on.
        QTest::newRow("hex 32 bits") << "0xFFFFFFFF" << int(On);
        QTest::newRow("leading blanks") << "  1" << int(Default);
        QTest::newRow("x without the 0") << "x10" << int(Default);
        QTest::newRow("empty") << "" << int(Default);
        QTest::newRow("blanks only") << "  " << int(Default);
        QTest::newRow("word") << "abc" << int(Default);
        QTest::newRow("0x without digits") << "0x" << int(Default);
        QTest::newRow("dollar without digits") << "$" << int(Default);
        QTest::newRow("sign without digits") << "-" << int(Default);
        QTest::newRow("trailing blank") << "1 " << int(Default);
        QTest::newRow("digits then letters") << "12abc" << int(Default);
        QTest::newRow("bad hex digit") << "0x1g" << int(Default);
        QTest::newRow("sign before hex") << "-0x10" << int(Default);
        QTest::newRow("decimal point") << "1.0" << int(Default);
        QTest::newRow("word true") << "true" << int(Default);
        QTest::newRow("past 32 bits") << "2147483648" << int(Default);
        QTest::newRow("most negative") << "-2147483648" << int(On);
        QTest::newRow("hex past 32 bits") << "0x100000000" << int(Default);
        QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661") << int(Default);
    }
    void readRules()
    {
        QFETCH(QString, text);
        QFETCH(int, reads);
        storeText(optionsKey(QStringLiteral("UseFade")), text);
        const SettingsStore store(iniPath());
        // Each text is read with both defaults, so an On or Off row proves the text was parsed
        // rather than that the default happened to match.
        for (const bool defaultValue : { false, true }) {
            const bool expected = reads == Default ? defaultValue : reads == On;
            QCOMPARE(store.readBool(QStringLiteral("UseFade"), defaultValue), expected);
        }
    }

    void valueWrittenByHandIsRead()
    {
        // The first path segment sits in the section header and the rest in the key; QSettings
        // joins them into the keys the store reads, and 0x10 is nonzero hex, so NoReminder reads
        // as on.
        writeRawIni("[Software]\nOrvantic\\Cardrel\\UseLockout=0\n[Orvantic]\nCardrel\\NoReminder=0x10\n");
        const SettingsStore store(iniPath());
        QCOMPARE(store.read(Settings::UseLockout), false);
        QCOMPARE(store.read(Settings::NoReminder), true);
    }

    // Each value makes QSettings decode a list or a typed value instead of a plain string, and
    // reading it must throw a RegistryError that names the key.
    void notPlainTextRaises_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("list") << QByteArray("a, b");
        QTest::newRow("byte array") << QByteArray("@ByteArray(1)");
        QTest::newRow("variant") << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)");
        QTest::newRow("point") << QByteArray("@Point(1 2)");
        QTest::newRow("invalid") << QByteArray("@Invalid()");
    }
    void notPlainTextRaises()
    {
        QFETCH(QByteArray, line);
        writeRawIni("[Software]\nOrvantic\\Cardrel\\CopyPassword=" + line + '\n');
        const SettingsStore store(iniPath());
        verifyThrows(
            [&] { store.readBool(QStringLiteral("CopyPassword"), false); }, "Invalid data type for 'CopyPassword'");
    }

    // Writes under one key path must not appear under another with the same value name.
    void keyPathsAreDistinct()
    {
        SettingsStore store(iniPath());
        store.writeBool(SettingsStore::OptionsKey, QStringLiteral("NoReminder"), true);
        // The default given is false, so if the true written under the options path leaked here,
        // the check would fail.
        QCOMPARE(store.readBool(QStringLiteral("NoReminder"), false, SettingsStore::ReminderKey), false);

        store.writeBool(SettingsStore::ReminderKey, QStringLiteral("NoReminder"), false);
        store.writeBool(SettingsStore::ViewerKey, QStringLiteral("UseFade"), false);
        QCOMPARE(store.readBool(QStringLiteral("NoReminder"), false, SettingsStore::OptionsKey), true);
        // UseFade was written only under the viewer path, so the options path still gives the
        // default true.
        QCOMPARE(store.readBool(QStringLiteral("UseFade"), true, SettingsStore::OptionsKey), true);
        QCOMPARE(store.readBool(QStringLiteral("NoReminder"), true, SettingsStore::ReminderKey), false);
    }

    void writesOneAndZero_data()
    {
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("on") << true << "1";
        QTest::newRow("off") << false << "0";
    }
    void writesOneAndZero()
    {
        QFETCH(bool, value);
        QFETCH(QString, stored);
        SettingsStore store(iniPath());
        // Writes every option through the store, then reopens the file with a separate QSettings
        // to see the text actually stored.
        for (const BoolSetting &setting : Settings::All)
            store.write(setting, value);
        const QSettings settings(iniPath(), QSettings::IniFormat);
        for (const BoolSetting &setting : Settings::All) {
            // Turns a key path such as A\B into A/B/name, the form QSettings expects.
            const QString key = QString::fromLatin1(setting.keyPath).replace(u'\\', u'/') + u'/' + setting.name;
            // Each value is stored as the text "1" or "0", not as a bool.
            QCOMPARE(settings.value(key), QVariant(stored));
            QCOMPARE(store.read(setting), value);
        }
    }

    // A regular file where the folder should be stops every user, root included.
    void blockFolder()
    {
        // Opening with WriteOnly creates an empty file where the store's folder should be, so
        // creating that folder fails.
        QFile blocker(inRow(QStringLiteral("Orvantic")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Fills %1 in a message template with this case's file path, the way the store's message is
    // expected to read.
    QString told(const QString &text) const { return text.arg(iniPath()); }

    void refusedWriteKeepsTheValuesAndTellsOnce_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("folder is a file") << "folder";
        QTest::newRow("read-only file") << "read-only";
    }
    void refusedWriteKeepsTheValuesAndTellsOnce()
    {
        QFETCH(QString, blocker);
        if (blocker == "folder") {
            blockFolder();
        } else {
            if (geteuid() == 0)
                QSKIP("root writes read-only files anyway");
            // Writes one value first so that a file exists to be made read-only; with only
            // ReadOwner, the owner can no longer write.
            SettingsStore(iniPath()).write(Settings::UseFade, true);
            QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner));
        }
        // Snapshot of the file before the refused write; a missing file counts as empty, like
        // readAll's failure case.
        const QByteArray before = QFile::exists(iniPath()) ? readAll(iniPath()) : QByteArray();
        // From here on, boxes collects every message box the store raises, so the checks below can
        // count them.
        MessageBoxes::Recorder boxes;
        SettingsStore store(iniPath());
        // All three values go in one batch, and the one failed save is expected to tell the user
        // once.
        store.write({ { Settings::UseFade, false }, { Settings::CopyPassword, true }, { Settings::NoReminder, true } });
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().kind, MessageBoxes::Kind::ErrorKind);
        QCOMPARE(boxes.shown().first().text, told(SettingsStore::NotSavedText));
        // The refused values are kept in the store and read back, while UseSounds, never written,
        // still reads as its default.
        QCOMPARE(store.read(Settings::UseFade), false);
        QCOMPARE(store.read(Settings::CopyPassword), true);
        QCOMPARE(store.read(Settings::NoReminder), true);
        QCOMPARE(store.read(Settings::UseSounds), true);
        // Reading after the failed save raises no further box.
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(QFile::exists(iniPath()) ? readAll(iniPath()) : QByteArray(), before);
    }

    // What the program records by itself is told about once a run; each choice of the user again.
    void eachChoiceIsToldTheViewerPathOnce()
    {
        blockFolder();
        MessageBoxes::Recorder boxes;
        SettingsStore store(iniPath());
        // Two viewer path recordings fail to save, yet only one box is shown for both.
        store.recordViewerPath(QStringLiteral("/opt/cardrel/cardrel"));
        store.recordViewerPath(QStringLiteral("/usr/bin/cardrel"));
        QCOMPARE(boxes.shown().size(), 1);
        // Each write of a user choice adds its own box, so this write and the next one raise the
        // count from 1 to 3.
        store.write(Settings::UseSounds, false);
        store.writeBool(SettingsStore::ReminderKey, QStringLiteral("NoReminder"), true);
        QCOMPARE(boxes.shown().size(), 3);
        for (const MessageBoxes::Shown &box : boxes.shown())
            QCOMPARE(box.text, told(SettingsStore::NotSavedText));
        // Values that failed to save are still read back from memory.
        QCOMPARE(store.read(Settings::UseSounds), false);
        QCOMPARE(store.read(Settings::NoReminder), true);
    }

    void keptValuesReachTheFileOnceItTakesWrites()
    {
        blockFolder();
        MessageBoxes::Recorder boxes;
        SettingsStore store(iniPath());
        store.write(Settings::UseLockout, false);
        // Removing the blocking file lets the next write create the folder.
        QVERIFY(QFile::remove(inRow(QStringLiteral("Orvantic"))));
        // This write succeeds and also saves the UseLockout value kept from the refused write,
        // adding no box.
        store.write(Settings::CopyPassword, true);
        QCOMPARE(boxes.shown().size(), 1);
        // A new store reads only the file, so it proves both values reached the disk.
        const SettingsStore fresh(iniPath());
        QCOMPARE(fresh.read(Settings::UseLockout), false);
        QCOMPARE(fresh.read(Settings::CopyPassword), true);
    }

    // A folder in the file's place cannot be read, by root neither; what the user had there stays.
    void unreadableFileReadsDefaultsAndIsToldOnce()
    {
        // A folder at the file's own path makes the file unreadable.
        QVERIFY(QDir().mkpath(iniPath()));
        MessageBoxes::Recorder boxes;
        SettingsStore store(iniPath());
        for (const BoolSetting &setting : Settings::All)
            QCOMPARE(store.read(setting), setting.defaultValue);
        // All the reads together give one box, not one box per read.
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown().first().text, told(SettingsStore::NotReadText));
        // A viewer path recording after the failed read shows no box; the user write that follows
        // does, with the not-saved text.
        store.recordViewerPath(QStringLiteral("/opt/cardrel/cardrel"));
        QCOMPARE(boxes.shown().size(), 1);
        store.write(Settings::UseFade, false);
        QCOMPARE(boxes.shown().size(), 2);
        QCOMPARE(boxes.shown().last().text, told(SettingsStore::NotSavedText));
        QCOMPARE(store.read(Settings::UseFade), false);
        // The folder standing at the file's path is never removed or replaced.
        QVERIFY(QFileInfo(iniPath()).isDir());
    }

    void brokenFileReadsDefaultsAndIsRewritten()
    {
        // The explicit length keeps the embedded zero bytes, which would otherwise end the array
        // at the first one.
        writeRawIni(QByteArray("\xff\xfe[\x01garbage\n=\n[[[\nUseFade\n\0\0\0", 30));
        SettingsStore store(iniPath());
        // Each default comes back unchanged, so the broken file gives no value for UseFade.
        QCOMPARE(store.readBool(QStringLiteral("UseFade"), true), true);
        QCOMPARE(store.readBool(QStringLiteral("UseFade"), false), false);
        // The write replaces the broken content, so the value reads back regardless of the
        // default.
        store.write(Settings::UseFade, false);
        QCOMPARE(store.readBool(QStringLiteral("UseFade"), true), false);
    }

    void viewerPathRecorded()
    {
        // Spaces and a non-ASCII letter check that the path is stored exactly as given.
        const QString path = QStringLiteral("/opt/Orvantic Tools/bin/cardrel \u00e9");
        SettingsStore(iniPath()).recordViewerPath(path);
        const QSettings settings(iniPath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Software/Orvantic/ViewerPath")), QVariant(path));
        // Recording the viewer path writes this single key and no other.
        QCOMPARE(settings.allKeys(), QStringList { QStringLiteral("Software/Orvantic/ViewerPath") });
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
