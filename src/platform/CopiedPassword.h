#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace cardrel {

class Ticker;

// A password put on the desktop's clipboard for a short while: marked as a secret for clipboard
// managers, and cleared ForgetAfter later or when this object goes at the end of the program. What
// the user has copied since stays.
class CopiedPassword {
public:
    static constexpr std::chrono::seconds ForgetAfter { 10 };

    CopiedPassword();
    ~CopiedPassword();
    CopiedPassword(const CopiedPassword &) = delete;
    CopiedPassword &operator=(const CopiedPassword &) = delete;

    // Each copy waits the whole time again.
    void copy(const QString &password);

private:
    void forget();

    std::unique_ptr<Ticker> m_ticker;
    QString m_copied;
};

} // namespace cardrel
