/*
 * Dispatches every event through QApplication inside a catch-all, so an exception escaping any
 * handler is passed to showEscapedError; setUp fills in the title and help file name.
 */
#include "CardrelApplication.h"

#include "TopLevelHandler.h"

namespace cardrel {

const QString CardrelApplication::Title = QStringLiteral("Orvantic Cardrel");
const QString CardrelApplication::HelpFileName = QStringLiteral("Cardrel.hlp");

CardrelApplication::CardrelApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool CardrelApplication::notify(QObject *receiver, QEvent *event)
{
    // Any exception ends here instead of leaving the event loop, and that event then reports as
    // not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showEscapedError(std::current_exception());
    }
    return false;
}

void CardrelApplication::setUp()
{
    m_title = Title;
    m_helpFile = HelpFileName;
}

} // namespace cardrel
