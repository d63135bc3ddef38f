#include "core/CipherKernel.h"

#include "core/FieldCipher.h"

#include <array>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CARDREL_HAVE_AVX512_KERNEL 1
#endif

namespace cardrel::cipherkernel {

namespace {

constexpr int Size = FieldCipher::AlphabetSize;
constexpr unsigned char NoPosition = 0xFF;

struct Tables {
    // Alphabet position of each byte value, NoPosition outside it.
    alignas(64) std::array<unsigned char, 256> positions {};
    // The alphabet, padded to two 64-byte permute tables.
    alignas(64) std::array<unsigned char, 128> alphabet {};
    // For each key index, the whole-byte substitution: the scalar path's one lookup.
    std::array<std::array<unsigned char, 256>, Size> rows {};
};

Tables buildTables()
{
    Tables t;
    t.positions.fill(NoPosition);
    const std::string &alphabet = FieldCipher::alphabet();
    for (int i = 0; i < Size; ++i) {
        const auto c = static_cast<unsigned char>(alphabet[static_cast<std::size_t>(i)]);
        t.positions[c] = static_cast<unsigned char>(i);
        t.alphabet[static_cast<std::size_t>(i)] = c;
    }
    for (int q = 0; q < Size; ++q) {
        for (int byte = 0; byte < 256; ++byte) {
            const int p = t.positions[static_cast<std::size_t>(byte)];
            t.rows[q][byte] = p == NoPosition ? static_cast<unsigned char>(byte) : t.alphabet[(q - p + Size) % Size];
        }
    }
    return t;
}

const Tables &tables()
{
    static const Tables t = buildTables();
    return t;
}

} // namespace

int positionOf(unsigned char byte) noexcept
{
    const unsigned char p = tables().positions[byte];
    return p == NoPosition ? -1 : p;
}

void substituteScalar(unsigned char *text, const unsigned char *keyIndexes, std::size_t size)
{
    const auto &rows = tables().rows;
    for (std::size_t i = 0; i < size; ++i)
        text[i] = rows[keyIndexes[i]][text[i]];
}

#ifdef CARDREL_HAVE_AVX512_KERNEL

#define CARDREL_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// The tables as 128-byte permutes: two registers each.
struct VectorTables {
    __m512i positionsLow;
    __m512i positionsHigh;
    __m512i alphabetLow;
    __m512i alphabetHigh;
};

CARDREL_AVX512_TARGET VectorTables loadVectorTables()
{
    const Tables &t = tables();
    return { _mm512_load_si512(t.positions.data()), _mm512_load_si512(t.positions.data() + 64),
        _mm512_load_si512(t.alphabet.data()), _mm512_load_si512(t.alphabet.data() + 64) };
}

// Writes the substitution of 64 bytes, or of the `live` ones among them, back in place: only
// bytes of the alphabet are stored, so every other byte stays as it was.
CARDREL_AVX512_TARGET inline void substitute64(
    const VectorTables &v, unsigned char *text, __m512i bytes, __m512i key, __mmask64 live)
{
    const __m512i size97 = _mm512_set1_epi8(Size);
    // Positions of bytes below 0x80 by a 128-entry permute; bytes from 0x80 up have none.
    const __m512i position = _mm512_permutex2var_epi8(v.positionsLow, bytes, v.positionsHigh);
    const __mmask64 inAlphabet = ~_mm512_movepi8_mask(bytes) & _mm512_cmplt_epu8_mask(position, size97) & live;
    // (key - position) mod 97 without division: key + 97 - position lies in 1..193, and the
    // unsigned minimum with itself less 97 brings it into 0..96.
    const __m512i sum = _mm512_sub_epi8(_mm512_add_epi8(key, size97), position);
    const __m512i index = _mm512_min_epu8(sum, _mm512_sub_epi8(sum, size97));
    const __m512i result = _mm512_permutex2var_epi8(v.alphabetLow, index, v.alphabetHigh);
    _mm512_mask_storeu_epi8(text, inAlphabet, result);
}

} // namespace

CARDREL_AVX512_TARGET void substituteVector(unsigned char *text, const unsigned char *keyIndexes, std::size_t size)
{
    const VectorTables v = loadVectorTables();
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64)
        substitute64(v, text + i, _mm512_loadu_si512(text + i), _mm512_loadu_si512(keyIndexes + i), ~__mmask64(0));
    if (i < size) {
        const __mmask64 live = (__mmask64(1) << (size - i)) - 1;
        const __m512i bytes = _mm512_maskz_loadu_epi8(live, text + i);
        substitute64(v, text + i, bytes, _mm512_maskz_loadu_epi8(live, keyIndexes + i), live);
    }
}

bool vectorAvailable() noexcept
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vbmi");
}

#else

void substituteVector(unsigned char *text, const unsigned char *keyIndexes, std::size_t size)
{
    substituteScalar(text, keyIndexes, size);
}

bool vectorAvailable() noexcept
{
    return false;
}

#endif

Substitute best() noexcept
{
    static const Substitute chosen = vectorAvailable() ? substituteVector : substituteScalar;
    return chosen;
}

} // namespace cardrel::cipherkernel
