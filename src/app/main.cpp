#include "app/CardrelApplication.h"
#include "app/ProgramOptions.h"
#include "app/StartUp.h"
#include "core/DataFileNames.h"
#include "core/Vault.h"
#include "formsupport/TopLevelHandler.h"
#include "platform/FontCheck.h"
#include "platform/Paths.h"
#include "platform/ProcessProtection.h"
#include "platform/SettingsStore.h"

#include <QFile>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char *argv[])
{
    cardrel::protectProcess();
    // A save past the file-size limit then fails as an error the user is told about, instead of
    // killing the program part way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before the application object, which needs a display.
    if (const std::optional<std::string> answer = cardrel::ProgramOptions::answer(argc, argv)) {
        std::cout << *answer << std::flush;
        return std::cout ? 0 : 1;
    }
    cardrel::CardrelApplication application(argc, argv);
    try {
        cardrel::Vault vault;
        // Resolved once: the lock, the saves and the hand-over all work on the file itself, whatever
        // link leads to it.
        vault.dataFilePath
            = cardrel::realDataFilePath(QFile::encodeName(cardrel::Paths::dataFilePathWithFolder()).toStdString());
        cardrel::SettingsStore settings;
        cardrel::FontCheck fonts;
        return cardrel::StartUp(application, vault, settings, fonts).run();
    } catch (...) {
        // What fails outside any event handler (a settings value of the wrong type while the
        // login is created) still reaches the user before the program ends.
        cardrel::showEscapedError(std::current_exception());
        return 1;
    }
}
