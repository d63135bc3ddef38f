/*
 * Builds a new QMimeData holding the text plus the password-manager hint "secret"; the caller owns
 * it.
 */
#include "platform/SecretMimeData.h"

#include <QMimeData>

namespace cardrel {

QMimeData *secretMimeData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    return data;
}

} // namespace cardrel
