#pragma once

#include "platform/EndSignals.h"

#include <QString>

namespace cardrel {

class CardrelApplication;
class FontCheck;
class SettingsStore;
class Vault;

// The program's start-up in its fixed order: the hand-over to a copy already running on the data
// file, the login (with the first-run wizard inside its creation), then the application set-up, the
// main window and its event loop. SIGTERM, SIGHUP and SIGINT end the run the way "E&xit Cardrel" does.
class StartUp {
public:
    static const QString AlreadyRunningText;
    static const QString UnlockableText;
    // Status of a start refused because another Cardrel works on the same data file.
    static constexpr int AlreadyRunningStatus = 1;
    // Status of a start refused because the data file's lock cannot be taken.
    static constexpr int UnlockableStatus = 1;

    StartUp(CardrelApplication &application, Vault &vault, SettingsStore &settings, FontCheck &fonts);

    // The program's exit status.
    int run();

private:
    int runWindows();
    // Asks a copy already running on the data file to come to the front; true when it answered.
    bool handOver() const;

    CardrelApplication &m_application;
    Vault &m_vault;
    SettingsStore &m_settings;
    FontCheck &m_fonts;
    // Where starts of the program meet; empty when there is no safe place for that.
    QString m_socketFolder;
    EndSignals m_endSignals;
};

} // namespace cardrel
