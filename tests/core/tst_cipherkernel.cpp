/*
 * Checks the byte substitution kernels against the cipher's closed form, taken directly from
 * FieldCipher's alphabet. Each data-driven test runs on the scalar kernel and, where the machine
 * offers it, the vector kernel, passed in as a function-pointer column. A kernel takes text bytes
 * and key indices 0 to 96 side by side and rewrites the text in place. Bytes outside the alphabet
 * pass through unchanged.
 */
#include "core/CipherKernel.h"
#include "core/FieldCipher.h"

#include <QtTest>

#include <random>
#include <vector>

using namespace cardrel;

namespace {

// The closed form byte by byte, straight from the alphabet.
unsigned char expectedByte(unsigned char text, unsigned char keyIndex)
{
    const std::string &alphabet = FieldCipher::alphabet();
    const std::size_t p = alphabet.find(static_cast<char>(text));
    if (p == std::string::npos)
        return text;
    // Position p under key index k becomes (k − p) mod 97; 97 is added first so the unsigned sum
    // never goes negative. For example, key index 0 sends position 1 to (0 + 97 − 1) mod 97 = 96.
    return static_cast<unsigned char>(alphabet[(keyIndex + 97 - p) % 97]);
}

} // namespace

// Lets a kernel function pointer travel in a QTest data column.
Q_DECLARE_METATYPE(cardrel::cipherkernel::Substitute)

class TestCipherKernel : public QObject {
    Q_OBJECT
private:
    void addKernels()
    {
        QTest::addColumn<cipherkernel::Substitute>("substitute");
        QTest::newRow("scalar") << &cipherkernel::substituteScalar;
        // The vector row is added only where vectorAvailable reports support, so on other machines
        // only the scalar kernel runs.
        if (cipherkernel::vectorAvailable())
            QTest::newRow("vector") << &cipherkernel::substituteVector;
    }

private slots:
    void positionsAreThoseOfTheAlphabet()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const auto found = FieldCipher::alphabet().find(static_cast<char>(byte));
            // positionOf must agree with a search of the alphabet for all 256 byte values, giving
            // −1 for bytes outside it.
            QCOMPARE(cipherkernel::positionOf(static_cast<unsigned char>(byte)),
                found == std::string::npos ? -1 : static_cast<int>(found));
        }
    }

    void everyByteUnderEveryKeyIndex_data() { addKernels(); }
    void everyByteUnderEveryKeyIndex()
    {
        QFETCH(cipherkernel::Substitute, substitute);
        std::vector<unsigned char> text;
        std::vector<unsigned char> keys;
        // 97 key indices times 256 bytes gives 24,832 pairs; each block of 256 holds every byte
        // once under one key index.
        for (int key = 0; key < 97; ++key) {
            for (int byte = 0; byte < 256; ++byte) {
                text.push_back(static_cast<unsigned char>(byte));
                keys.push_back(static_cast<unsigned char>(key));
            }
        }
        substitute(text.data(), keys.data(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            QCOMPARE(text[i], expectedByte(static_cast<unsigned char>(i % 256), keys[i]));
    }

    // Runs of every length around the 64-byte steps: the bytes just past a run stay untouched.
    void runsOfAnyLengthStopAtTheirEnd_data() { addKernels(); }
    void runsOfAnyLengthStopAtTheirEnd()
    {
        QFETCH(cipherkernel::Substitute, substitute);
        // A fixed seed keeps the random text and keys the same on every run.
        std::mt19937 random(97);
        for (std::size_t length = 0; length <= 200; ++length) {
            // The 64 bytes past each run act as a guard and must come back unchanged.
            std::vector<unsigned char> text(length + 64);
            std::vector<unsigned char> keys(length + 64);
            for (std::size_t i = 0; i < text.size(); ++i) {
                text[i] = static_cast<unsigned char>(random());
                // Key indices are kept below 97, the range the kernels expect.
                keys[i] = static_cast<unsigned char>(random() % 97);
            }
            const std::vector<unsigned char> before = text;
            substitute(text.data(), keys.data(), length);
            for (std::size_t i = 0; i < text.size(); ++i)
                QCOMPARE(text[i], i < length ? expectedByte(before[i], keys[i]) : before[i]);
        }
    }
};

QTEST_GUILESS_MAIN(TestCipherKernel)
#include "tst_cipherkernel.moc"
