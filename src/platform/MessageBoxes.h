#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace cardrel {

// Every message box and input prompt of the program goes through here, so tests can answer
// them without showing anything.
class MessageBoxes {
public:
    enum class Kind { ErrorBox, ErrorKind, Plain, InputPrompt, PasswordPrompt, Question };

    // "Error: " + message, title "Error", error icon, OK.
    static void errorBox(const QString &message, QWidget *parent = nullptr);
    // The text unchanged, title "Error", error icon, OK.
    static void errorKind(const QString &text, QWidget *parent = nullptr);
    // Title "Orvantic Cardrel", no icon, OK.
    static void plain(const QString &text, QWidget *parent = nullptr);
    // A line of text, shown in clear and at most maxLength characters long, or nothing when cancelled.
    static std::optional<QString> inputPrompt(const QString &title, const QString &label, const QString &value,
        QWidget *parent = nullptr, int maxLength = 32767);
    // The same, empty at first, with what is typed masked.
    static std::optional<QString> passwordPrompt(
        const QString &title, const QString &label, QWidget *parent = nullptr, int maxLength = 32767);

    // Yes and No, No the default; true for Yes.
    static bool question(const QString &title, const QString &text, QWidget *parent = nullptr);

    struct Shown {
        Kind kind;
        QString title;
        QString text;
    };

    // While a Recorder lives, boxes are recorded instead of shown and prompts take the queued
    // answers (cancelled when none is left), questions the queued yes or no (no when none is left). A prompt is
    // recorded with its label as the text. Recorders nest: the innermost one records, and the one before it takes over
    // again when it ends.
    class Recorder {
    public:
        Recorder();
        ~Recorder();
        Recorder(const Recorder &) = delete;
        Recorder &operator=(const Recorder &) = delete;

        void queueInput(std::optional<QString> answer);
        void queueAnswer(bool yes);
        const QList<Shown> &shown() const { return m_shown; }
        void clear() { m_shown.clear(); }

    private:
        friend class MessageBoxes;
        QList<Shown> m_shown;
        QList<std::optional<QString>> m_inputs;
        QList<bool> m_answers;
        Recorder *m_previous;
    };

private:
    static void show(Kind kind, const QString &title, const QString &text, QWidget *parent);
    static std::optional<QString> prompt(
        Kind kind, const QString &title, const QString &label, const QString &value, QWidget *parent, int maxLength);
    static Recorder *s_recorder;
};

} // namespace cardrel
