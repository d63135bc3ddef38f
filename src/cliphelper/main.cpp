// cardrel-clip SECONDS: the clipboard helper of cardrel-tool's clip, which starts it with the
// password on standard input. It puts the password on the clipboard, answers on standard output,
// serves it for SECONDS and clears it then unless something else was copied since.
#include "cliphelper/ClipHelperProtocol.h"
#include "cliphelper/ClipboardSession.h"
#include "platform/EndSignals.h"
#include "platform/ProcessProtection.h"

#include <QGuiApplication>

#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using namespace cardrel::cliphelper;

void answer(std::string_view line)
{
    std::cout << line << '\n' << std::flush;
}

int copyAndServe(int &argc, char *argv[], const std::string &password, std::chrono::seconds timeout)
{
    if (!displayNamed()) {
        answer(NoDisplay);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", ClipboardSession::platforms());
    const QGuiApplication application(argc, argv);
    // Taken over before the copy: from then on a signal clears the clipboard instead of ending the
    // helper with the password on it.
    const cardrel::EndSignals endSignals;
    try {
        ClipboardSession clipboard;
        clipboard.copy(QString::fromStdString(password));
        answer(Copied);
        clipboard.waitAndClear(timeout, endSignals);
    } catch (const std::runtime_error &error) {
        answer(error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    cardrel::protectProcess();
    // The tool may be gone by the time the answer is written; the clipboard is cleared all the same.
    std::signal(SIGPIPE, SIG_IGN);
    int seconds = 0;
    const char *const end = argc == 2 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 2 || std::from_chars(argv[1], end, seconds).ptr != end || seconds <= 0) {
        std::cerr << "usage: cardrel-clip SECONDS, with the password on standard input\n";
        return 2;
    }
    const std::string password { std::istreambuf_iterator<char>(std::cin), {} };
    return copyAndServe(argc, argv, password, std::chrono::seconds(seconds));
}
