#include "cli/PasswordGenerator.h"

#include "cli/ToolError.h"
#include "core/FieldCipher.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/random.h>

namespace cardrel::cli {

namespace {

void readUrandom(std::span<unsigned char> bytes)
{
    std::ifstream source("/dev/urandom", std::ios::binary);
    if (!source.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ToolError("The system's random source /dev/urandom could not be read.");
}

} // namespace

const std::string &PasswordGenerator::characters()
{
    static const std::string typable = [] {
        std::string text = FieldCipher::alphabet();
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == ' '; });
        return text;
    }();
    return typable;
}

std::string PasswordGenerator::generate(std::size_t length, const ByteSource &random)
{
    const std::string &pool = characters();
    // The largest multiple of the pool's size that a byte can hold: bytes from it up are refused.
    const unsigned limit = 256 - 256 % static_cast<unsigned>(pool.size());
    std::string password;
    std::array<unsigned char, 64> bytes {};
    while (password.size() < length) {
        random(bytes);
        for (const unsigned char byte : bytes) {
            if (byte < limit && password.size() < length)
                password.push_back(pool[byte % pool.size()]);
        }
    }
    return password;
}

void PasswordGenerator::systemRandom(std::span<unsigned char> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got >= 0) {
            done += static_cast<std::size_t>(got);
        } else if (errno == ENOSYS) {
            return readUrandom(bytes.subspan(done));
        } else if (errno != EINTR) {
            throw ToolError(std::string("The system's random source failed: ") + std::strerror(errno) + '.');
        }
    }
}

} // namespace cardrel::cli
