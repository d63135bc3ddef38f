#include "app/CardrelApplication.h"

#include "formsupport/TopLevelHandler.h"
#include "platform/ProgramTitle.h"

namespace cardrel {

const QString CardrelApplication::HelpFileName = QStringLiteral("Cardrel.hlp");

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
    m_helpFile = HelpFileName;
}

} // namespace cardrel
