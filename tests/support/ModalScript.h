#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;

namespace cardrel {

// Drives the modal dialogs that the code under test opens with exec(): each dialog that becomes
// the active modal widget gets the next scripted action, in order. A dialog that opens when no
// action is left is rejected and recorded as unexpected, so a wrong path fails instead of hanging.
class ModalScript : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void(QDialog &dialog)>;

    ModalScript();

    void add(Action action) { m_actions.append(std::move(action)); }
    // The object names of the dialogs met, in order ("SetupWizard", "LoginDialog").
    const QStringList &seen() const { return m_seen; }
    int unexpected() const { return m_unexpected; }

private:
    void poll();

    QTimer m_timer;
    QList<Action> m_actions;
    QStringList m_seen;
    // Cleared when that dialog is destroyed, so a new one at the same address is still met.
    QPointer<QDialog> m_current;
    int m_unexpected = 0;
};

} // namespace cardrel
