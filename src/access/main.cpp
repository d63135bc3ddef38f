#include "CardrelApplication.h"
#include "FontCheck.h"
#include "Paths.h"
#include "StartUp.h"
#include "TopLevelHandler.h"
#include "Vault.h"

#include <QFile>

int main(int argc, char *argv[])
{
    cardrel::CardrelApplication application(argc, argv);
    try {
        cardrel::Vault vault;
        vault.dataFilePath = QFile::encodeName(cardrel::Paths::dataFilePath()).toStdString();
        cardrel::FontCheck fonts;
        return cardrel::StartUp(application, vault, fonts).run();
    } catch (...) {
        // What fails outside any event handler (a settings value of the wrong type while the
        // login is created) still reaches the user before the program ends.
        cardrel::showEscapedError(std::current_exception());
        return 1;
    }
}
