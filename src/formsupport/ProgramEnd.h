#pragma once

namespace cardrel {

// Ending the program at once from inside a dialog (the wizard's "&Cancel", the login's "&Exit",
// the lock-out). The request is recorded and the dialogs on the way out close, so the entry
// returns the status before any later step of the start-up runs. Unwinding this way, instead of
// exiting from deep inside a modal loop, lets every destructor run and lets tests assert it.
class ProgramEnd {
public:
    void request(int status);
    bool requested() const { return m_requested; }
    int status() const { return m_status; }

private:
    bool m_requested = false;
    int m_status = 0;
};

} // namespace cardrel
