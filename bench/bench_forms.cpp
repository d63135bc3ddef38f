// How long the main window takes from a loaded 300-record file to its first paint, beside the login
// dialog, the window a user waits for before it.

#include "access/LoginDialog.h"
#include "core/Vault.h"
#include "core/WorkingList.h"
#include "formsupport/ProgramEnd.h"
#include "mainwindow/MainWindow.h"
#include "platform/FontCheck.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace cardrel;

const std::string Password = "Tr0ub4dor &3";

// A data file of the header record and 300 records, and the vault a successful login leaves.
struct Session {
    Session()
        : settings(folder.filePath(QStringLiteral("config/Cardrel.ini")))
    {
        vault.dataFilePath = QFile::encodeName(folder.filePath(QStringLiteral("Cardrel.dat"))).toStdString();
        vault.cipher.setKey(Password);
        WorkingList list;
        list.append(
            { RecordTable::HeaderText, RecordTable::HeaderText, RecordTable::HeaderText, RecordTable::HeaderText });
        for (int i = 1; i <= RecordTable::MaxUserRecords; ++i) {
            const std::string n = std::to_string(i);
            list.append({ "https://www.example.com/site/" + n, "user" + n + "@example.com", "s3cret-" + n,
                "Notes of record " + n + "\r\nwith a second line" });
        }
        if (!vault.save(list) || !vault.table.loadDataFile(vault.dataFilePath, vault.cipher))
            std::abort();
        fonts.check();
    }

    QTemporaryDir folder;
    SettingsStore settings;
    FontCheck fonts;
    Vault vault;
};

Session &session()
{
    static Session instance;
    return instance;
}

void loginDialog(benchmark::State &state)
{
    Session &s = session();
    for (auto _ : state) {
        ProgramEnd end;
        LoginDialog login(s.vault, s.settings, end);
        benchmark::DoNotOptimize(login.grab());
    }
}
BENCHMARK(loginDialog)->Unit(benchmark::kMillisecond);

// The second load and header check, the working list, the window and its first paint.
void mainWindowFrom300Records(benchmark::State &state)
{
    Session &s = session();
    ProgramEnd end;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(s.vault, s.settings, s.fonts, end);
        if (window->workingList().count() != RecordTable::Capacity)
            state.SkipWithError("the records did not load");
        benchmark::DoNotOptimize(window->grab());
        // The final save as the window is destroyed belongs to the end of a run, not to its start.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(mainWindowFrom300Records)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
