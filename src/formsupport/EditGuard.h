#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace cardrel {

// Keeps what a user types, pastes or drops into an edit box within what its field of the data file
// can hold: characters that Windows-1252 has, and no more of them than the field keeps. A change
// that goes beyond is refused whole, the box keeps its text, and a hint beside it says why. Text
// that the program itself puts into a box is not checked.
namespace EditGuard {

inline constexpr int NoLimit = -1;

void guard(QLineEdit *edit, int maxLength = NoLimit);
// The memo shows line breaks as "\n"; the field keeps them as "\r\n", two characters each.
void guard(QPlainTextEdit *memo, int maxLength);

// Why a text cannot be kept, or nothing when it can.
QString refusal(const QString &text, int maxLength);

// A memo's text as its field keeps it, and back.
QString fieldText(const QString &memoText);
QString memoText(const QString &fieldText);

} // namespace EditGuard

} // namespace cardrel
