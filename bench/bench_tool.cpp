// cardrel-tool as a whole process, the way a script meets it: list, search and import of 300 records,
// beside --help, the floor of starting the process at all.

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace cardrel;

const std::string Password = "bench password 1";
const std::string Tool = CARDREL_TOOL;

std::filesystem::path folder()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "cardrel-toolbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return path;
}

// A data file of the header record (with its password check) and `records` records.
std::string dataFile(const std::string &name, int records)
{
    Vault vault;
    vault.dataFilePath = (folder() / name).string();
    vault.cipher.setKey(Password);
    WorkingList list;
    list.append({ RecordTable::HeaderText, RecordTable::HeaderText, RecordTable::HeaderText,
        PasswordVerifier::make(Password) });
    for (int i = 1; i <= records; ++i) {
        const std::string n = std::to_string(i);
        list.append({ "https://mail" + n + ".example.com", "user" + n, "secret-" + n, "notes " + n });
    }
    if (!vault.save(list))
        std::abort();
    return vault.dataFilePath;
}

std::string csvFile(int rows)
{
    const std::string path = (folder() / "import.csv").string();
    std::ofstream csv(path);
    csv << "name,login,password,notes\r\n";
    for (int i = 1; i <= rows; ++i)
        csv << "site" << i << ".example.com,user" << i << ",secret-" << i << ",\"notes, " << i << "\"\r\n";
    return path;
}

// Runs the tool with the password on its standard input and its output thrown away; its exit status.
int runTool(const std::vector<std::string> &arguments)
{
    int input[2];
    if (::pipe(input) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv { const_cast<char *>(Tool.c_str()) };
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, Tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    const std::string line = Password + "\n";
    if (spawned == 0 && ::write(input[1], line.data(), line.size()) < 0)
        std::abort();
    ::close(input[1]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void run(benchmark::State &state, const std::vector<std::string> &arguments)
{
    for (auto _ : state) {
        if (runTool(arguments) != 0)
            state.SkipWithError("the tool failed");
    }
}

void help(benchmark::State &state)
{
    run(state, { "--help" });
}
BENCHMARK(help)->Unit(benchmark::kMillisecond);

void list300(benchmark::State &state)
{
    static const std::string file = dataFile("list.dat", 300);
    run(state, { "list", file });
}
BENCHMARK(list300)->Unit(benchmark::kMillisecond);

void search300(benchmark::State &state)
{
    static const std::string file = dataFile("search.dat", 300);
    run(state, { "search", file, "mail1" });
}
BENCHMARK(search300)->Unit(benchmark::kMillisecond);

void import300(benchmark::State &state)
{
    static const std::string csv = csvFile(300);
    static const std::string empty = dataFile("empty.dat", 0);
    const std::string target = (folder() / "import.dat").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(empty, target, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (runTool({ "import", target, csv }) != 0)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(import300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
