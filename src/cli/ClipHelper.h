#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace cardrel::cli {

// cardrel-clip, the helper program that holds a password on the desktop's clipboard for clip, so
// that the tool links no graphical library. The password reaches it through a pipe, never its
// command line or environment. One at a time in a process.
class ClipHelper {
public:
    // The helper of a tool in toolFolder: beside it, as in the build tree, else where it is installed.
    static std::filesystem::path locate(const std::filesystem::path &toolFolder);
    // The helper of this very tool. Throws ToolError when it cannot be run.
    static std::filesystem::path find();

    // From now on an interrupt, hang-up or termination signal goes to the helper once it runs, which
    // clears the clipboard and ends; the tool then ends with it.
    ClipHelper(std::filesystem::path program, std::chrono::seconds timeout);
    // A helper still running is told to clear the clipboard and end; the signals are put back.
    ~ClipHelper();
    ClipHelper(const ClipHelper &) = delete;
    ClipHelper &operator=(const ClipHelper &) = delete;

    // Starts the helper and returns once the clipboard holds the password. Throws ToolError with
    // the helper's reason when it does not.
    void copy(const std::string &password);
    // Waits until the helper has cleared the clipboard. Throws ToolError when it failed meanwhile.
    void waitUntilCleared();

private:
    static constexpr std::array<int, 3> Forwarded = { SIGINT, SIGHUP, SIGTERM };

    pid_t start(const std::string &password, int answerFd);
    // How the helper ended, as waitpid() gives it.
    int reap();

    std::filesystem::path m_program;
    std::chrono::seconds m_timeout;
    pid_t m_pid = -1;
    std::array<struct sigaction, Forwarded.size()> m_previous {};
};

} // namespace cardrel::cli
