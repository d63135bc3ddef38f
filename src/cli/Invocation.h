#pragma once

#include <string>

namespace cardrel::cli {

// What one run of the tool was asked to do, as the command line gives it (UTF-8 texts).
struct Invocation {
    enum class Command { Help, Create, List, Show, Add, Passwd, Export };

    Command command = Command::Help;
    std::string file;
    int index = 0;
    bool json = false;
    bool force = false;
    bool resetVerifier = false;
    std::string name;
    std::string login;
    std::string password;
    std::string notes;
};

} // namespace cardrel::cli
