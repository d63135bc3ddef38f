#include "platform/MessageBoxes.h"

#include "platform/ProgramTitle.h"

#include <QInputDialog>
#include <QMessageBox>

namespace cardrel {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
} // namespace

MessageBoxes::Recorder *MessageBoxes::s_recorder = nullptr;

void MessageBoxes::show(Kind kind, const QString &title, const QString &text, QWidget *parent)
{
    if (s_recorder) {
        s_recorder->m_shown.append({ kind, title, text });
        return;
    }
    QMessageBox box(
        kind == Kind::Plain ? QMessageBox::NoIcon : QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageBoxes::Recorder::Recorder()
    : m_previous(s_recorder)
{
    s_recorder = this;
}

MessageBoxes::Recorder::~Recorder()
{
    s_recorder = m_previous;
}

void MessageBoxes::Recorder::queueInput(std::optional<QString> answer)
{
    m_inputs.append(std::move(answer));
}

void MessageBoxes::errorBox(const QString &message, QWidget *parent)
{
    show(Kind::ErrorBox, ErrorTitle, QStringLiteral("Error: ") + message, parent);
}

void MessageBoxes::errorKind(const QString &text, QWidget *parent)
{
    show(Kind::ErrorKind, ErrorTitle, text, parent);
}

void MessageBoxes::plain(const QString &text, QWidget *parent)
{
    show(Kind::Plain, programTitle(), text, parent);
}

std::optional<QString> MessageBoxes::inputPrompt(
    const QString &title, const QString &label, const QString &value, QWidget *parent)
{
    if (s_recorder) {
        s_recorder->m_shown.append({ Kind::InputPrompt, title, label });
        return s_recorder->m_inputs.isEmpty() ? std::nullopt : s_recorder->m_inputs.takeFirst();
    }
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &accepted);
    return accepted ? std::optional<QString>(text) : std::nullopt;
}

} // namespace cardrel
