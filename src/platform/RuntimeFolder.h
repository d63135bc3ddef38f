#pragma once

#include <QString>

namespace cardrel {

// The folder for this user's sockets: $XDG_RUNTIME_DIR, or where that is not set, a folder of our own
// in the temporary folder ($TMPDIR or /tmp), made with mode 0700. Either is used only once it is seen
// to be a real folder (not a link) of this user that no other user may enter, so that nobody else can
// put a socket of theirs where a later start of the program looks for the running one.
struct RuntimeFolder {
    static RuntimeFolder find();

    // Empty when there is no such folder.
    QString path;
    // Why there is none, for the user.
    QString problem;
};

} // namespace cardrel
