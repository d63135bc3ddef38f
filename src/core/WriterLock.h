#pragma once

#include "core/FileHandle.h"

#include <chrono>
#include <memory>
#include <string>

namespace cardrel {

// One writer of a data file at a time: an exclusive advisory lock on a companion file beside it,
// "<data file>.lock", which is never deleted. The data file itself cannot carry the lock, since every
// save puts a new file in its place.
class WriterLock {
public:
    enum class State {
        Held, // this process writes the file now
        Busy, // another writer holds the lock
        Unlockable, // no lock file can be made there (a read-only folder): nobody can save there either
    };

    // Tries for the lock, waiting up to `patience` while another writer holds it.
    explicit WriterLock(const std::string &dataFilePath, std::chrono::milliseconds patience = {});
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    State state() const noexcept { return m_state; }
    static std::string lockFilePath(const std::string &dataFilePath) { return dataFilePath + ".lock"; }

private:
    FileHandle m_file;
    State m_state;
};

} // namespace cardrel
