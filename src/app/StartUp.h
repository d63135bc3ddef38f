#pragma once

#include <QString>

namespace cardrel {

class CardrelApplication;
class FontCheck;
class SettingsStore;
struct Vault;

// The program's start-up in its fixed order: the login (with the first-run wizard inside its
// creation) before anything else, then the application set-up, the main window and its event loop.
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

    CardrelApplication &m_application;
    Vault &m_vault;
    SettingsStore &m_settings;
    FontCheck &m_fonts;
};

} // namespace cardrel
