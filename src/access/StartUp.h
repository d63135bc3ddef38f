#pragma once

#include <QString>

namespace cardrel {

class CardrelApplication;
class FontCheck;
class ProgramEnd;
struct Vault;

// The program's start-up in its fixed order: the login (with the first-run wizard inside its
// creation) before anything else, then the application set-up and the font warning.
class StartUp {
public:
    static const QString FontMissingText;

    StartUp(CardrelApplication &application, Vault &vault, FontCheck &fonts);

    // The program's exit status.
    int run();

private:
    int runWindows();

    CardrelApplication &m_application;
    Vault &m_vault;
    FontCheck &m_fonts;
};

} // namespace cardrel
