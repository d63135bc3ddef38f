// cardrel-tool as a whole process, the way a script meets it: list, search and import of 300 records,
// beside --help, the floor of starting the process at all, and beside keepassxc-cli listing the same
// 300 entries where it is installed. Each row counts the peak memory of the processes it ran and the
// processor time they took, which a busy machine disturbs less than the time on the clock; the
// ratios the tool is held to are printed after the table.

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace cardrel;

const std::string Password = "bench password 1";
const std::string Tool = CARDREL_TOOL;
constexpr int Records = 300;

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

std::string recordName(int i)
{
    return "https://mail" + std::to_string(i) + ".example.com";
}

// A data file of the header record and `records` records; the header holds the check of the whole
// password unless `withCheck` is false, as in files that older versions wrote.
std::string dataFile(const std::string &name, int records, bool withCheck = true)
{
    Vault vault;
    vault.dataFilePath = (folder() / name).string();
    vault.cipher.setKey(Password);
    WorkingList list;
    list.append({ RecordTable::HeaderText, RecordTable::HeaderText, RecordTable::HeaderText,
        withCheck ? PasswordVerifier::make(Password) : RecordTable::HeaderText });
    for (int i = 1; i <= records; ++i) {
        const std::string n = std::to_string(i);
        list.append({ recordName(i), "user" + n, "secret-" + n, "notes " + n });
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

struct Finished {
    int exitStatus = -1;
    long peakKiB = 0;
    double processorMs = 0;
};

double milliseconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// Runs the program with `input` on its standard input and its output thrown away.
Finished runProcess(const std::string &program, const std::vector<std::string> &arguments, const std::string &input)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::abort();
    // Written before the start, into the pipe's buffer: a program that never reads it cannot end the
    // writer by SIGPIPE.
    if (::write(pipeFds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    ::close(pipeFds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv { const_cast<char *>(program.c_str()) };
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    Finished finished;
    int status = 0;
    rusage usage {};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child)
        return finished;
    finished.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.peakKiB = usage.ru_maxrss;
    finished.processorMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return finished;
}

void run(benchmark::State &state, const std::string &program, const std::vector<std::string> &arguments)
{
    long peakKiB = 0;
    double processorMs = 0;
    for (auto _ : state) {
        const Finished finished = runProcess(program, arguments, Password + "\n");
        if (finished.exitStatus != 0)
            state.SkipWithError(("failed: " + program).c_str());
        peakKiB = std::max(peakKiB, finished.peakKiB);
        processorMs += finished.processorMs;
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["process_cpu_ms"] = benchmark::Counter(processorMs, benchmark::Counter::kAvgIterations);
}

void help(benchmark::State &state)
{
    run(state, Tool, { "--help" });
}
BENCHMARK(help)->Unit(benchmark::kMillisecond);

void list300(benchmark::State &state)
{
    static const std::string file = dataFile("list.dat", Records);
    run(state, Tool, { "list", file });
}
BENCHMARK(list300)->Unit(benchmark::kMillisecond);

void search300(benchmark::State &state)
{
    static const std::string file = dataFile("search.dat", Records);
    run(state, Tool, { "search", file, "mail1" });
}
BENCHMARK(search300)->Unit(benchmark::kMillisecond);

void import300(benchmark::State &state)
{
    static const std::string csv = csvFile(Records);
    static const std::string empty = dataFile("empty.dat", 0);
    const std::string target = (folder() / "import.dat").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(empty, target, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (runProcess(Tool, { "import", target, csv }, Password + "\n").exitStatus != 0)
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(import300)->Unit(benchmark::kMillisecond);

// The same list on a file without the check of the whole password: what list costs beyond --help
// apart from that check's key derivation, which every command opening such a file makes.
void list300WithoutCheck(benchmark::State &state)
{
    static const std::string file = dataFile("unchecked.dat", Records, false);
    run(state, Tool, { "list", file });
}
BENCHMARK(list300WithoutCheck)->Unit(benchmark::kMillisecond);

// The program's full path when it is on PATH; empty when it is not.
std::string onPath(const std::string &program)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string directory; std::getline(path, directory, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(directory) / program;
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The records of list300 as a KeePass database made by keepassxc-cli itself, with its default key
// derivation.
std::string keepassDatabase(const std::string &keepassxc)
{
    const std::string xml = (folder() / "list.xml").string();
    std::ofstream out(xml);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KeePassFile><Meta><Generator>bench</Generator></Meta>"
           "<Root><Group><Name>Root</Name>\n";
    for (int i = 1; i <= Records; ++i) {
        const std::string n = std::to_string(i);
        out << "<Entry><String><Key>Title</Key><Value>" << recordName(i)
            << "</Value></String><String><Key>UserName</Key><Value>user" << n
            << "</Value></String><String><Key>Password</Key><Value>secret-" << n
            << "</Value></String><String><Key>Notes</Key><Value>notes " << n << "</Value></String></Entry>\n";
    }
    out << "</Group></Root></KeePassFile>\n";
    out.close();
    const std::string database = (folder() / "list.kdbx").string();
    if (runProcess(keepassxc, { "import", "-q", "-p", xml, database }, Password + "\n" + Password + "\n").exitStatus
        != 0)
        std::abort();
    return database;
}

void keepassxcList300(benchmark::State &state, const std::string &keepassxc)
{
    static const std::string database = keepassDatabase(keepassxc);
    run(state, keepassxc, { "ls", "-q", database });
}

// The console table, then the ratios of the tool's list to its --help and to keepassxc-cli's ls, by
// the time on the clock and by the processes' processor time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool colour)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions the mean comes after the single runs, and stands for them.
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && run.aggregate_name != "mean"))
                continue;
            const auto processor = run.counters.find("process_cpu_ms");
            m_times[run.run_name.function_name] = { run.GetAdjustedRealTime(),
                processor == run.counters.end() ? run.GetAdjustedCPUTime() : processor->second.value };
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("list300", "help", 2);
        ratio("list300", "keepassxc_ls300", 0.2);
        ratio("list300WithoutCheck", "help", 2);
    }

private:
    void ratio(const std::string &measured, const std::string &against, double target)
    {
        if (m_times.count(measured) == 0 || m_times.count(against) == 0)
            return;
        const auto [clock, processor] = m_times[measured];
        const auto [clockAgainst, processorAgainst] = m_times[against];
        std::cout << measured << " / " << against << ": " << clock / clockAgainst << " by the clock, "
                  << processor / processorAgainst << " by processor time (at most " << target << ")\n";
    }

    // Per benchmark: the time on the clock and the processes' processor time.
    std::map<std::string, std::pair<double, double>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string keepassxc = onPath("keepassxc-cli");
    if (!keepassxc.empty()) {
        benchmark::RegisterBenchmark("keepassxc_ls300", keepassxcList300, keepassxc)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter(::isatty(STDOUT_FILENO) == 1);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
