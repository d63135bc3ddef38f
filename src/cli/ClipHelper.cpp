/*
 * Runs the clipboard helper as a child process and talks to it through two pipes: the password
 * goes in on its standard input, written before it starts, and one answer line comes back on its
 * standard output. The constructor takes over interrupt, hang-up and termination and forwards them
 * to the running helper through the file-wide helperPid. copy starts the helper and reads its
 * answer, and waitUntilCleared or the destructor reaps it, which resets helperPid so that a later
 * signal acts as it would by default. The destructor puts back the handlers that the constructor
 * replaced.
 */
#include "cli/ClipHelper.h"

#include "cli/ToolError.h"
#include "cliphelper/ClipHelperProtocol.h"
#include "core/FileHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace cardrel::cli {

namespace {

// A signal handler reads this, hence volatile sig_atomic_t; it is nonzero only between copy
// setting it and reap clearing it.
volatile std::sig_atomic_t helperPid = 0;

void forward(int signal)
{
    if (helperPid > 0) {
        ::kill(helperPid, signal);
        return;
    }
    // Not started yet, or gone: the signal does what it would have done.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::string cannotRun(const std::filesystem::path &program, int error)
{
    return "clip cannot run its clipboard helper " + program.string() + ": " + std::strerror(error)
        + ". Nothing was copied.";
}

// The helper's one line, without its line break; empty when it ended without one.
std::string readAnswer(int fd)
{
    std::string line;
    char byte = 0;
    // The 4096-byte cap ends the read for a helper that never sends a line break; end of file (got
    // 0) or a read error stops it too, while EINTR from a forwarded signal retries.
    while (line.size() < 4096) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == '\n')
            break;
        line += byte;
    }
    return line;
}

std::string ended(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

std::filesystem::path ClipHelper::locate(const std::filesystem::path &toolFolder)
{
    const std::filesystem::path beside = toolFolder / cliphelper::ProgramName;
    std::error_code unreadable;
    // With an error_code, exists() does not throw; a folder that cannot be read counts as having
    // no helper beside the tool.
    if (std::filesystem::exists(beside, unreadable))
        return beside;
    return (toolFolder / CARDREL_CLIP_HELPER_FROM_TOOL / cliphelper::ProgramName).lexically_normal();
}

std::filesystem::path ClipHelper::find()
{
    std::error_code unread;
    // read_symlink with an error_code gives an empty path when /proc/self/exe cannot be read, and
    // locate then builds a path relative to the working folder.
    const std::filesystem::path helper = locate(std::filesystem::read_symlink("/proc/self/exe", unread).parent_path());
    if (::access(helper.c_str(), X_OK) != 0)
        throw ToolError(cannotRun(helper, errno));
    return helper;
}

ClipHelper::ClipHelper(std::filesystem::path program, std::chrono::seconds timeout)
    : m_program(std::move(program))
    , m_timeout(timeout)
{
    struct sigaction action { };
    action.sa_handler = &forward;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets most interrupted calls resume; the EINTR loops in readAnswer and reap cover
    // those that still fail.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Forwarded.size(); ++i)
        ::sigaction(Forwarded[i], &action, &m_previous[i]);
}

ClipHelper::~ClipHelper()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        reap();
    }
    for (std::size_t i = 0; i < Forwarded.size(); ++i)
        ::sigaction(Forwarded[i], &m_previous[i], nullptr);
}

void ClipHelper::copy(const std::string &password)
{
    int answerPipe[2];
    if (::pipe2(answerPipe, O_CLOEXEC) != 0)
        throw ToolError(cannotRun(m_program, errno));
    FileHandle answer(answerPipe[0]);
    {
        // The write end closes in the tool as soon as the child holds its copy, so readAnswer sees
        // end of file when the helper exits without answering instead of waiting forever.
        FileHandle helperEnd(answerPipe[1]);
        m_pid = start(password, helperEnd.fd());
    }
    helperPid = m_pid;
    const std::string line = readAnswer(answer.fd());
    if (line == cliphelper::Copied)
        return;
    // Any answer but Copied is a failure: the helper is reaped, and its own line becomes the
    // message, else how it ended.
    const int status = reap();
    throw ToolError(line.empty()
            ? "the clipboard helper " + m_program.string() + " " + ended(status) + "; nothing was copied."
            : line);
}

void ClipHelper::waitUntilCleared()
{
    const int status = reap();
    // Only a normal exit with status 0 counts as cleared; exit status 1, say, gives "ended with
    // status 1 while it held the password".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw ToolError(
            "the clipboard helper " + m_program.string() + " " + ended(status) + " while it held the password.");
    }
}

pid_t ClipHelper::start(const std::string &password, int answerFd)
{
    int inputPipe[2];
    if (::pipe2(inputPipe, O_CLOEXEC) != 0)
        throw ToolError(cannotRun(m_program, errno));
    FileHandle input(inputPipe[0]);
    // A record's password fits the pipe's buffer many times over: written before the start, it
    // cannot hold the tool up, nor end it by SIGPIPE should the helper not read it.
    {
        FileHandle output(inputPipe[1]);
        if (::write(output.fd(), password.data(), password.size()) != static_cast<ssize_t>(password.size()))
            throw ToolError(cannotRun(m_program, errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answerFd, STDOUT_FILENO);
    // A process group of its own: a Ctrl+C at the terminal reaches the tool alone, which passes it on
    // once, so that the helper ends cleanly whenever it comes.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the child the leader of a new group whose number is its own process
    // id.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string program = m_program.string();
    std::string seconds = std::to_string(m_timeout.count());
    char *argv[] = { program.data(), seconds.data(), nullptr };
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw ToolError(cannotRun(m_program, error));
    return pid;
}

int ClipHelper::reap()
{
    int status = 0;
    // A forwarded signal can interrupt waitpid, so EINTR retries; on any other failure status
    // stays 0.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    helperPid = 0;
    m_pid = -1;
    return status;
}

} // namespace cardrel::cli
