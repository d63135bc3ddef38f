#pragma once

#include "core/PasswordRecord.h"
#include "core/Vault.h"
#include "formsupport/ProgramEnd.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeHints.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeRestartService.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeTickers.h"
#include "support/FakeTrays.h"

#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace cardrel {

// What a form test needs around the form: a temporary folder for the data file and the settings,
// message boxes recorded instead of shown, and a fake for every desktop service. Made fresh for each
// test function, so nothing carries over from one to the next.
class FormFixture {
public:
    static constexpr const char *Password = "Open Sesame";
    // The day the fake clock shows: a Saturday.
    static QDate today() { return QDate(2026, 12, 12); }

    FormFixture();

    bool isValid() const { return folder.isValid(); }
    QString filePath(const QString &name) const { return folder.filePath(name); }
    QString dataFile() const;
    // The header record and then `records`, enciphered under `password`, as the data file.
    bool writeDataFile(const std::vector<RecordFields> &records, const std::string &password = Password);
    // The key set and the data file loaded, as a successful login leaves the vault.
    void logIn(const std::string &password = Password);
    // The user's records in the data file now, read with a vault of their own; nothing when it cannot be read.
    std::vector<RecordFields> fileRecords(const std::string &password = Password) const;
    // The texts of the message boxes shown so far, in order.
    QStringList shownTexts() const;

    QTemporaryDir folder;
    MessageBoxes::Recorder boxes;
    FakeRestartService restart;
    FakeSoundPlayer sounds;
    FakeClock clock { today() };
    FakeHints hints;
    FakeTickers tickers;
    FakeTrays trays;
    FakeClipboard clipboard;
    FakeLinkOpener links;
    SettingsStore settings;
    Vault vault;
    ProgramEnd programEnd;
};

} // namespace cardrel
