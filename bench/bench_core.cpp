// Throughput of the field cipher and of loading and saving a full data file, ordinary and sealed,
// and the time a sealed file's key takes to derive. The plain read of the same file's bytes runs in
// the same process as the floor a load is measured against.

#include "core/CipherKernel.h"
#include "core/FieldCipher.h"
#include "core/PasswordRecord.h"
#include "core/PasswordVerifier.h"
#include "core/RecordTable.h"
#include "core/SealedFile.h"
#include "core/Vault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace cardrel;

const std::string Password = "Tr0ub4dor &3";
// The least a seal asks for; what a sealed load or save costs beyond an ordinary one does not
// depend on it, since the key is derived once per run.
constexpr SealCost LeastSealCost { 1, 64 * 1024 };

// The benchmarks' files live in a folder of their own, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cardrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

const ScratchFolder &scratch()
{
    static const ScratchFolder folder;
    return folder;
}

std::string textOf(std::size_t length, unsigned seed)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(FieldCipher::alphabet()[(i * 31 + seed) % FieldCipher::AlphabetSize]);
    return text;
}

// Record i of a full table: every field at its longest, or lengths a user would type.
RecordFields recordOf(int index, bool longest)
{
    if (index == 0)
        return { "ClearText", "ClearText", "ClearText", "ClearText" };
    const auto seed = static_cast<unsigned>(index);
    if (longest)
        return { textOf(700, seed), textOf(150, seed), textOf(100, seed), textOf(1000, seed) };
    return { textOf(40, seed), textOf(20, seed), textOf(16, seed), textOf(120, seed) };
}

FieldCipher keyedCipher()
{
    FieldCipher cipher;
    cipher.setKey(Password);
    return cipher;
}

void fillTable(RecordTable &table, bool longest)
{
    for (int i = 0; i < RecordTable::Capacity; ++i)
        table.setRecord(i, recordOf(i, longest));
}

// The key every sealed file of the benchmarks is sealed and opened with, derived once.
const SealKey &sealKey()
{
    static const SealKey key = SealKey::derive(Password, LeastSealCost);
    return key;
}

SealKey copyOfSealKey()
{
    return SealKey::derive(Password, sealKey().cost(), sealKey().salt());
}

// A full 301-record data file, written once per kind of content, ordinary or sealed.
std::string fullFile(bool longest, bool sealed = false)
{
    const std::string path
        = scratch().file(std::string(longest ? "longest" : "typical") + (sealed ? "-sealed.dat" : ".dat"));
    if (!std::filesystem::exists(path)) {
        RecordTable table;
        fillTable(table, longest);
        if (sealed)
            table.seal(copyOfSealKey());
        if (!table.saveDataFile(path, RecordTable::Capacity - 1, keyedCipher()))
            std::abort();
    }
    return path;
}

void transformInPlace(benchmark::State &state)
{
    FieldCipher cipher;
    cipher.setKey(textOf(static_cast<std::size_t>(state.range(0)), 7));
    std::string field = textOf(1000, 3);
    for (auto _ : state) {
        cipher.transformInPlace({ reinterpret_cast<unsigned char *>(field.data()), field.size() });
        benchmark::DoNotOptimize(field.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(field.size()));
}
BENCHMARK(transformInPlace)->ArgName("keyLength")->Arg(1)->Arg(12)->Arg(64);

void transformToNewString(benchmark::State &state)
{
    const FieldCipher cipher = keyedCipher();
    const std::string field = textOf(1000, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.transform(field));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(field.size()));
}
BENCHMARK(transformToNewString);

// The portable kernel alone, as it runs on processors without AVX-512 byte permutes.
void scalarKernel(benchmark::State &state)
{
    std::string field = textOf(1000, 3);
    const std::vector<unsigned char> keyIndexes(field.size(), 42);
    for (auto _ : state) {
        cipherkernel::substituteScalar(
            reinterpret_cast<unsigned char *>(field.data()), keyIndexes.data(), field.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(field.size()));
}
BENCHMARK(scalarKernel);

void plainRead(benchmark::State &state)
{
    const std::string path = fullFile(state.range(0) != 0);
    std::vector<char> buffer(RecordTable::Capacity * PasswordRecord::Size + 1);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t got = 1; got > 0; total += static_cast<std::size_t>(got))
            got = ::read(fd, buffer.data() + total, buffer.size() - total);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        if (total != buffer.size() - 1)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size() - 1));
}
BENCHMARK(plainRead)->ArgName("longestFields")->Arg(1)->Arg(0);

// A sealed file is opened first, deriving its key, as the login does; each load after that opens it
// under the kept key.
void loadAndHeaderCheck(benchmark::State &state)
{
    const bool sealed = state.range(1) != 0;
    const std::string path = fullFile(state.range(0) != 0, sealed);
    const FieldCipher cipher = keyedCipher();
    RecordTable table;
    if (sealed && table.loadSealedFile(path, Password, cipher) != SealedFile::Status::Opened)
        state.SkipWithError("the sealed file did not open");
    for (auto _ : state) {
        const bool ok = table.loadDataFile(path, cipher) && table.headerCheck();
        if (!ok || table.recordCount() != RecordTable::Capacity)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * RecordTable::Capacity * static_cast<int64_t>(PasswordRecord::Size));
}
BENCHMARK(loadAndHeaderCheck)->ArgNames({ "longestFields", "sealed" })->ArgsProduct({ { 1, 0 }, { 0, 1 } });

// As the login opens a file that carries a check of the whole access password: the load, then the
// header check and that check, whose own derivation is the same for a sealed file and an ordinary
// one. A sealed file's key is derived once, before, as for loadAndHeaderCheck.
void openAsTheLoginDoes(benchmark::State &state)
{
    const bool sealed = state.range(0) != 0;
    const std::string path = scratch().file(sealed ? "checked-sealed.dat" : "checked.dat");
    Vault vault(path);
    vault.cipher = keyedCipher();
    fillTable(vault.table, true);
    vault.table.setRecord(0, { "ClearText", "ClearText", "ClearText", PasswordVerifier::make(Password) });
    if (sealed)
        vault.table.seal(copyOfSealKey());
    if (!vault.table.saveDataFile(path, RecordTable::Capacity - 1, vault.cipher))
        state.SkipWithError("the file could not be written");
    for (auto _ : state) {
        if (!vault.table.loadDataFile(path, vault.cipher) || !vault.opensWith(Password))
            state.SkipWithError("the file did not open");
    }
}
BENCHMARK(openAsTheLoginDoes)->ArgName("sealed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// As every save runs: the records set from the working list, then the table written safely,
// synced to the disk; sealed under the kept key with a fresh nonce for a sealed file.
void setRecordsAndSave(benchmark::State &state)
{
    const bool longest = state.range(0) != 0;
    const std::string path = scratch().file("saved.dat");
    const FieldCipher cipher = keyedCipher();
    RecordTable table;
    if (state.range(1) != 0)
        table.seal(copyOfSealKey());
    for (auto _ : state) {
        fillTable(table, longest);
        if (!table.saveDataFile(path, RecordTable::Capacity - 1, cipher))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * RecordTable::Capacity * static_cast<int64_t>(PasswordRecord::Size));
}
BENCHMARK(setRecordsAndSave)
    ->ArgNames({ "longestFields", "sealed" })
    ->ArgsProduct({ { 1, 0 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// The slow step of opening a sealed file, alone: at the cost calibrated on this machine, and at the
// least a seal asks for. The counters give the cost measured.
void deriveSealKey(benchmark::State &state)
{
    static const SealCost calibrated = SealKey::calibrate();
    const SealCost cost = state.range(0) != 0 ? calibrated : LeastSealCost;
    const SealKey::Salt salt {};
    for (auto _ : state)
        benchmark::DoNotOptimize(SealKey::derive(Password, cost, salt));
    state.counters["passes"] = cost.opsLimit;
    state.counters["memoryMiB"] = cost.memLimitKiB / 1024.0;
}
BENCHMARK(deriveSealKey)->ArgName("calibrated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
