#pragma once

#include <QObject>
#include <QString>

namespace cardrel {

// Plays org.freedesktop.login1.Manager on a private bus: Reboot only writes a line
// "Reboot(<interactive>)" to the record file and does nothing else.
class Login1StandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit Login1StandIn(QString recordFile, QObject *parent = nullptr);

public slots:
    Q_SCRIPTABLE void Reboot(bool interactive);

private:
    QString m_recordFile;
};

} // namespace cardrel
