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
    // Tahoma is made available before any window opens, so the wizard and the login are drawn in
    // the font they were laid out for; its warning keeps its place after the login.
    m_fonts.check();
    const int status = runWindows();
    m_fonts.release();
    return status;
}

int StartUp::runWindows()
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
    // font warning, the first step of its creation.
    if (!m_fonts.fontAdded())
        MessageBoxes::errorKind(FontMissingText);
    return 0;
}

} // namespace cardrel
