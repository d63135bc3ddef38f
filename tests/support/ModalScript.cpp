/*
 * Polls every 5 ms for a new active modal dialog. Each new dialog is recorded by its object name
 * and handed the next queued action, or rejected when no action is left.
 */
#include "support/ModalScript.h"

#include <QApplication>
#include <QDialog>

namespace cardrel {

ModalScript::ModalScript()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    m_timer.start();
}

void ModalScript::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog == m_current)
        return;
    m_current = dialog;
    m_seen.append(dialog->objectName());
    if (m_actions.isEmpty()) {
        ++m_unexpected;
        dialog->done(QDialog::Rejected);
        return;
    }
    m_actions.takeFirst()(*dialog);
}

} // namespace cardrel
