#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace cardrel::cli {

// What generate and add/edit -g are asked for; no class chosen means all four.
struct GeneratorOptions {
    int length = 20;
    bool lower = false, upper = false, numeric = false, special = false, excludeSimilar = false;
};

// Random passwords made only of characters that the data file enciphers and a keyboard types.
class PasswordGenerator {
public:
    // Fills the bytes with random ones.
    using ByteSource = std::function<void(std::span<unsigned char> bytes)>;

    // The cipher's alphabet without carriage return, line feed and the blank, each character once.
    static const std::string &characters();
    // `length` characters, each drawn with equal chance from characters(): a byte that would favour
    // the first characters is thrown away and another drawn.
    static std::string generate(std::size_t length, const ByteSource &random = systemRandom);
    // The kernel's random bytes (getrandom, or /dev/urandom where the kernel lacks it).
    // Throws ToolError when neither can be read.
    static void systemRandom(std::span<unsigned char> bytes);
};

} // namespace cardrel::cli
