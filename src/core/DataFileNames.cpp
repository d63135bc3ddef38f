#include "core/DataFileNames.h"

#include <sodium.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace cardrel {

namespace {

namespace fs = std::filesystem;

// The most bytes one name in a folder may have on Linux file systems.
constexpr std::size_t NameMax = 255;
// As the kernel gives up on a chain of links.
constexpr int MaxLinks = 40;

// The path with its last component followed through every link, even one that leads nowhere.
fs::path followLinks(fs::path path)
{
    std::error_code error;
    for (int followed = 0; followed < MaxLinks && fs::is_symlink(path, error); ++followed) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

std::string digestOf(std::string_view name)
{
    std::array<unsigned char, 16> digest {};
    crypto_generichash(
        digest.data(), digest.size(), reinterpret_cast<const unsigned char *>(name.data()), name.size(), nullptr, 0);
    std::array<char, digest.size() * 2 + 1> hex {};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return hex.data();
}

} // namespace

std::string realDataFilePath(const std::string &path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const fs::path absolute = fs::absolute(followLinks(path), error);
    if (error)
        return path;
    const fs::path real = fs::weakly_canonical(absolute, error);
    return error ? path : real.string();
}

std::string companionPath(const std::string &realPath, std::string_view prefix, std::string_view suffix)
{
    const fs::path path(realPath);
    const std::string name = path.filename().string();
    std::string companion = std::string(prefix) + name + std::string(suffix);
    if (companion.size() > NameMax) {
        const std::string digest = "~" + digestOf(name);
        const std::size_t kept = NameMax - prefix.size() - suffix.size() - digest.size();
        companion = std::string(prefix) + name.substr(0, kept) + digest + std::string(suffix);
    }
    return (path.parent_path() / companion).string();
}

} // namespace cardrel
