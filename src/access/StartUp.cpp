#include "StartUp.h"

#include "CardrelApplication.h"
#include "FontCheck.h"
#include "MessageBoxes.h"
#include "ProgramEnd.h"
#include "loginpassword.h"

namespace cardrel {

const QString StartUp::FontMissingText
    = QStringLiteral("The font \"Tahoma\" could not be located on your system.\r\n\r\nIt is highly recommended that "
                     "you install the font.");

StartUp::StartUp(CardrelApplication &application, Vault &vault, FontCheck &fonts)
    : m_application(application)
    , m_vault(vault)
    , m_fonts(fonts)
{
}

int StartUp::run()
{
    ProgramEnd programEnd;
    {
        TLoginfrm login(m_vault, programEnd);
        if (!programEnd.requested())
            login.exec();
    }
    if (programEnd.requested())
        return programEnd.status();

    m_application.setUp();
    // The main window takes over from here once it exists; until then the run ends after the
    // font check, which is its first step, and the release that its destruction makes.
    m_fonts.check();
    if (!m_fonts.fontAdded())
        MessageBoxes::errorKind(FontMissingText);
    m_fonts.release();
    return 0;
}

} // namespace cardrel
