#pragma once

#include <string>
#include <vector>

namespace cardrel::cli {

// What generate, and add or edit with --generate, make: the length and the character classes.
struct GeneratorOptions {
    int length = 20;
    // The classes chosen; none chosen means all four.
    bool lower = false, upper = false, numeric = false, special = false;
    // Leaves out characters that are easily taken for one another when read: 0 O o, 1 l I i | !, quotes.
    bool excludeSimilar = false;
};

// Random passwords made only of characters that the data file enciphers and a keyboard types
// (printable ASCII without the blank).
class PasswordGenerator {
public:
    // options.length characters, drawn with equal chance from the chosen classes together (libsodium's
    // randombytes_uniform, without modulo bias) and drawn again until every chosen class is in it,
    // so that every such password is equally likely. Throws ToolError when the length cannot hold
    // one character of each class chosen.
    static std::string generate(const GeneratorOptions &options);

private:
    // The characters of each class chosen, look-alikes left out where asked.
    static std::vector<std::string> classes(const GeneratorOptions &options);
};

} // namespace cardrel::cli
