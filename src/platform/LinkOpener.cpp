/*
 * Opens a link with the desktop's handler through QDesktopServices.
 */
#include "platform/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace cardrel {

void DesktopLinkOpener::open(const QString &target)
{
    const QString trimmed = target.trimmed();
    const bool bareWeb = trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    QDesktopServices::openUrl(QUrl::fromUserInput(bareWeb ? QLatin1String("http://") + trimmed : target));
}

} // namespace cardrel
