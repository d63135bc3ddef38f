#include "app/CardrelApplication.h"

#include "formsupport/TopLevelHandler.h"
#include "platform/ProgramTitle.h"

namespace cardrel {

CardrelApplication::CardrelApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool CardrelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showEscapedError(std::current_exception());
    }
    return false;
}

void CardrelApplication::setUp()
{
    // The name, not the display name: that one would be appended to every window's title.
    setApplicationName(programTitle());
}

} // namespace cardrel
