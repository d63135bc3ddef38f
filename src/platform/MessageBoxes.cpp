/*
 * Shows the program's error, plain, question and text-entry dialogs. While a Recorder exists, each
 * one is appended to that recorder's list instead, and answers come from its queues first in,
 * first out. Recorders nest: each remembers the recorder it replaced and puts it back when it
 * goes, so only the newest is used.
 */
#include "platform/MessageBoxes.h"

#include "platform/ProgramTitle.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace cardrel {

namespace {

const QString ErrorTitle = QStringLiteral("Error");

// The width a window needs for the window manager to show its whole title.
int titleBarWidth(const QString &title, QFont font)
{
    // Window managers draw titles in bold, beside an icon and up to three buttons as tall as the bar.
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title 200 pixels wide in a font 15 pixels high needs 200 + 8 × 15 = 320 pixels.
    return metrics.horizontalAdvance(title) + 4 * 2 * metrics.height();
}

} // namespace

// Null while no Recorder exists, and dialogs are then shown for real.
MessageBoxes::Recorder *MessageBoxes::s_recorder = nullptr;

void MessageBoxes::show(Kind kind, const QString &title, const QString &text, QWidget *parent)
{
    // A recorded message returns at once, as if OK had been pressed.
    if (s_recorder) {
        s_recorder->m_shown.append({ kind, title, text });
        return;
    }
    // Plain messages carry no icon; the error kinds passed here get the critical icon.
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

void MessageBoxes::Recorder::queueAnswer(bool yes)
{
    m_answers.append(yes);
}

void MessageBoxes::errorBox(const QString &message, QWidget *parent)
{
    // The text gets an "Error: " prefix, while errorKind shows its text as given.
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

bool MessageBoxes::question(const QString &title, const QString &text, QWidget *parent)
{
    if (s_recorder) {
        s_recorder->m_shown.append({ Kind::Question, title, text });
        // With no queued answer the question counts as No, the same as the real box's default
        // button.
        return !s_recorder->m_answers.isEmpty() && s_recorder->m_answers.takeFirst();
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxes::inputPrompt(
    const QString &title, const QString &label, const QString &value, QWidget *parent, int maxLength)
{
    return prompt(Kind::InputPrompt, title, label, value, parent, maxLength);
}

std::optional<QString> MessageBoxes::passwordPrompt(
    const QString &title, const QString &label, QWidget *parent, int maxLength)
{
    // A password prompt never starts with text in it.
    return prompt(Kind::PasswordPrompt, title, label, QString(), parent, maxLength);
}

std::optional<QString> MessageBoxes::prompt(
    Kind kind, const QString &title, const QString &label, const QString &value, QWidget *parent, int maxLength)
{
    if (s_recorder) {
        s_recorder->m_shown.append({ kind, title, label });
        // An empty input queue reads as a cancelled prompt.
        if (s_recorder->m_inputs.isEmpty())
            return std::nullopt;
        const std::optional<QString> answer = s_recorder->m_inputs.takeFirst();
        // A queued answer is cut to maxLength, matching the limit the real edit box puts on
        // typing.
        return answer ? std::optional<QString>(answer->left(maxLength)) : std::nullopt;
    }
    QInputDialog prompt(parent);
    prompt.setWindowTitle(title);
    prompt.setLabelText(label);
    prompt.setTextEchoMode(kind == Kind::PasswordPrompt ? QLineEdit::Password : QLineEdit::Normal);
    prompt.setTextValue(value);
    // QInputDialog has no length limit of its own; its edit box has. Its layout sets the dialog's
    // width from its contents, so the edit box is what makes room for the title.
    auto *edit = prompt.findChild<QLineEdit *>();
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(titleBarWidth(title, prompt.font()));
    // Cancelling gives no value rather than an empty string, so callers can tell it from an empty
    // entry.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.textValue();
}

} // namespace cardrel
