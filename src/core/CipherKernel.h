#pragma once

#include <cstddef>

namespace cardrel::cipherkernel {

// The substitution at the heart of the field cipher, over whole runs of bytes:
// text[i] = alphabet[(keyIndexes[i] - position of text[i]) mod 97] for a byte in the alphabet;
// any other byte is left as it is. keyIndexes holds one alphabet index (0..96) per text byte.
using Substitute = void (*)(unsigned char *text, const unsigned char *keyIndexes, std::size_t size);

// One table lookup per byte; runs everywhere.
void substituteScalar(unsigned char *text, const unsigned char *keyIndexes, std::size_t size);
// 64 bytes per step with AVX-512 byte permutes; only where vectorAvailable() says so.
void substituteVector(unsigned char *text, const unsigned char *keyIndexes, std::size_t size);
bool vectorAvailable() noexcept;

// The fastest substitution this processor runs.
Substitute best() noexcept;

// The alphabet position of a byte, or -1 when it is not in the alphabet.
int positionOf(unsigned char byte) noexcept;

} // namespace cardrel::cipherkernel
