#include "support/Login1StandIn.h"

#include <QFile>

namespace cardrel {

Login1StandIn::Login1StandIn(QString recordFile, QObject *parent)
    : QObject(parent)
    , m_recordFile(std::move(recordFile))
{
}

// Written and closed before the reply goes out, so a caller that has its reply finds the line.
void Login1StandIn::Reboot(bool interactive)
{
    QFile record(m_recordFile);
    if (record.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        record.write(interactive ? "Reboot(true)\n" : "Reboot(false)\n");
}

} // namespace cardrel
