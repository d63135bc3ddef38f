/*
 * Sets up each test's surroundings inside one temporary folder. The settings file and the data
 * file path both point into that folder. The data file is written and read back through the
 * testfiles helpers, and the vault is put into its logged-in state by hand.
 */
#include "support/FormFixture.h"

#include "support/TestFiles.h"

#include <QFile>

namespace cardrel {

FormFixture::FormFixture()
    : settings(folder.filePath(QStringLiteral("config/Orvantic/Cardrel.ini")))
{
    // Anything that still looks for the settings at the default place finds this folder too.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    // Set here so that writeDataFile, logIn and fileRecords all act on the same file in the
    // folder.
    vault.dataFilePath = QFile::encodeName(dataFile()).toStdString();
}

QString FormFixture::dataFile() const
{
    return folder.filePath(QStringLiteral("Cardrel.dat"));
}

bool FormFixture::writeDataFile(const std::vector<RecordFields> &records, const std::string &password)
{
    return testfiles::writeBytes(dataFile(), testfiles::vaultBytes(records, password));
}

void FormFixture::logIn(const std::string &password)
{
    vault.cipher.setKey(password);
    // The key is set before loading because the table is read through the cipher.
    vault.table.loadDataFile(vault.dataFilePath, vault.cipher);
    vault.accessKey = LockedText(password);
}

std::vector<RecordFields> FormFixture::fileRecords(const std::string &password) const
{
    // A file that cannot be read gives an empty list rather than a failure.
    return testfiles::fileRecords(dataFile(), password).value_or(std::vector<RecordFields> {});
}

QStringList FormFixture::shownTexts() const
{
    QStringList texts;
    for (const MessageBoxes::Shown &box : boxes.shown())
        texts.append(box.text);
    return texts;
}

} // namespace cardrel
