#pragma once

#include "core/FileHandle.h"

#include <chrono>
#include <memory>
#include <string>

namespace cardrel {

// One writer of a data file at a time: an exclusive advisory lock on a companion file beside it,
// "<data file>.lock", which is never deleted. The data file itself cannot carry the lock, since every
// save puts a new file in its place. The path given is the data file's real path, so that every name
// of one file leads to one lock.
class WriterLock {
public:
    enum class State {
        Held, // this process writes the file now
        Busy, // another writer holds the lock
        Unlockable, // the lock file cannot be opened or locked: nobody may write the file then
    };

    // Tries for the lock, waiting up to `patience` while another writer holds it. Once held, the
    // temporary files that earlier writers of this data file left behind are removed.
    explicit WriterLock(const std::string &dataFilePath, std::chrono::milliseconds patience = {});
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    State state() const noexcept { return m_state; }
    // For an unlockable file: the lock file and why it cannot be locked, for example
    // "/home/me/Cardrel.dat.lock: Permission denied (it is owned by root)". Empty otherwise.
    const std::string &problem() const noexcept { return m_problem; }
    static std::string lockFilePath(const std::string &dataFilePath);

private:
    void refuse(const std::string &lockFile, int error);

    FileHandle m_file;
    State m_state;
    std::string m_problem;
};

} // namespace cardrel
