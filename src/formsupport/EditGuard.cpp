/*
 * Keeps edit boxes within what refusal() allows. A line edit gets a validator that rejects a
 * refused change before it lands. A memo gets a guard object that remembers the last accepted text
 * and puts it back when a change is refused. Both show the reason as a hint beside the box. The
 * memo's text is checked in field form, so a line break counts as two characters.
 */
#include "formsupport/EditGuard.h"

#include "platform/AnsiText.h"
#include "platform/Hints.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace cardrel::EditGuard {

namespace {

// A line edit refuses an invalid change before it lands, typed or pasted alike.
class FieldValidator final : public QValidator {
public:
    // Parented to the edit, so the validator is destroyed along with it.
    FieldValidator(QLineEdit *edit, int maxLength)
        : QValidator(edit)
        , m_edit(edit)
        , m_maxLength(maxLength)
    {
    }

    // Invalid makes the line edit reject the change outright, and the hint is shown on every
    // refusal.
    State validate(QString &input, int &) const override
    {
        const QString why = refusal(input, m_maxLength);
        if (why.isEmpty())
            return Acceptable;
        Hints::instance().show(m_edit, why);
        return Invalid;
    }

private:
    QLineEdit *m_edit;
    int m_maxLength;
};

// A memo has no validator: a change that cannot be kept is taken back as soon as it lands.
class MemoGuard final : public QObject {
public:
    // Parented to the memo, and it starts from the memo's text at the moment it is guarded.
    MemoGuard(QPlainTextEdit *memo, int maxLength)
        : QObject(memo)
        , m_memo(memo)
        , m_maxLength(maxLength)
        , m_accepted(memo->toPlainText())
    {
        connect(memo, &QPlainTextEdit::textChanged, this, &MemoGuard::changed);
    }

private:
    void changed()
    {
        const QString text = m_memo->toPlainText();
        const QString why = refusal(fieldText(text), m_maxLength);
        if (why.isEmpty()) {
            m_accepted = text;
            return;
        }
        // The cursor is moved back by however much the text grew: accepted 10 characters with 5
        // pasted at 3 leaves the cursor at 8, and 8 − 5 gives 3. The clamp keeps a shrinking
        // change in range.
        const int position = m_memo->textCursor().position() - int(text.size() - m_accepted.size());
        // Putting the text back fires textChanged again; that text passes the check, so the second
        // call only stores it and stops.
        m_memo->setPlainText(m_accepted);
        QTextCursor cursor = m_memo->textCursor();
        cursor.setPosition(std::clamp(position, 0, int(m_accepted.size())));
        m_memo->setTextCursor(cursor);
        Hints::instance().show(m_memo, why);
    }

    QPlainTextEdit *m_memo;
    int m_maxLength;
    QString m_accepted;
};

} // namespace

void guard(QLineEdit *edit, int maxLength)
{
    edit->setValidator(new FieldValidator(edit, maxLength));
}

void guard(QPlainTextEdit *memo, int maxLength)
{
    new MemoGuard(memo, maxLength);
}

// Characters that cannot be encoded are reported before length, and the length is counted in
// QString units.
QString refusal(const QString &text, int maxLength)
{
    const QString refused = AnsiText::unencodable(text);
    if (!refused.isEmpty())
        return QStringLiteral("Cardrel cannot keep these characters: %1").arg(refused);
    if (maxLength != NoLimit && text.size() > maxLength)
        return QStringLiteral("This field holds at most %1 characters.").arg(maxLength);
    return {};
}

// "a\nb" becomes "a\r\nb", four characters in its field.
QString fieldText(const QString &memoText)
{
    QString text = memoText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString memoText(const QString &fieldText)
{
    QString text = fieldText;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace cardrel::EditGuard
