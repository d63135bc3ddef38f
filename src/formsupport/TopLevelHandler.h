#pragma once

#include <exception>
#include <utility>

namespace cardrel {

// The program's top-level handler: shows the text of what a handler threw in the error-kind box,
// and the program goes on.
void showEscapedError(std::exception_ptr error);

// Wraps an event handler of a form so that what it throws reaches the top-level handler at once,
// instead of unwinding through the toolkit's frames, which are not built to pass exceptions on
// (they would leak and could leave a pressed button stuck).
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() {
        try {
            handler();
        } catch (...) {
            showEscapedError(std::current_exception());
        }
    };
}

} // namespace cardrel
