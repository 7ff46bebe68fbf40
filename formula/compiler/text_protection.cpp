/*
 * Turns formula source into its in-memory form and back: RC5 encryption with padding, then
 * unpadded Base64, and the reverse. The functions report no errors; malformed input mostly shows
 * up as an empty result. An empty key selects the GUID key in both directions, so both sides agree
 * without passing it.
 */
#include "formula/compiler/text_protection.h"

#include "formula/compiler/protection_keys.h"
#include "formula/compiler/rc5.h"

#include <array>
#include <cstdint>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Valid groups need only 24 bits, so OR-ing in one bad entry pushes the result above 0xFFFFFF. A
// single comparison thus checks all the characters of a group.
constexpr uint32_t kBad = 0xFFFFFFFFu;

// One table per position in a group of four: the 6-bit value already shifted
// into place, or all ones for a character outside the alphabet.
struct DecodeTables {
    std::array<std::array<uint32_t, 256>, 4> t;
    DecodeTables()
    {
        for (auto& row : t)
            row.fill(kBad);
        for (uint32_t v = 0; v < 64; ++v) {
            auto c = uint8_t(kAlphabet[v]);
            for (int pos = 0; pos < 4; ++pos)
                t[pos][c] = v << (18 - 6 * pos);
        }
    }
};

const DecodeTables& decodeTables()
{
    // Built on first use and then shared; C++ makes this initialisation thread-safe.
    static const DecodeTables tables;
    return tables;
}

Rc5Cipher cipherFor(const std::string& key)
{
    const std::string& k = key.empty() ? protectionKeys().guidKey : key;
    return Rc5Cipher(reinterpret_cast<const uint8_t*>(k.data()), k.size(), 16);
}

}  // namespace

void RC5_encrypt(std::string key, std::string& text)
{
    if (text.empty())
        return;
    // The pad is 1 to 8 and never 0, so the last byte always tells how much to remove: 5 bytes get
    // three bytes of value 3, 8 bytes get eight of value 8.
    size_t pad = 8 - text.size() % 8;
    text.append(pad, char(pad));
    Rc5Cipher cipher = cipherFor(key);
    auto* p = reinterpret_cast<uint8_t*>(&text[0]);
    for (size_t i = 0; i < text.size(); i += 8)
        cipher.encryptBlock(p + i, p + i);
}

void RC5_decrypt(std::string key, std::string& text)
{
    if (text.empty() || text.size() % 8 != 0)
        return;
    Rc5Cipher cipher = cipherFor(key);
    auto* p = reinterpret_cast<uint8_t*>(&text[0]);
    for (size_t i = 0; i < text.size(); i += 8)
        cipher.decryptBlock(p + i, p + i);
    size_t pad = uint8_t(text.back());
    // A pad outside 1 to 8 points to a wrong key or damaged text, and the text is emptied.
    if (pad == 0 || pad > 8 || pad > text.size()) {
        text.clear();
        return;
    }
    text.resize(text.size() - pad);
}

void Base64Encode(std::string input, std::string& output)
{
    output.clear();
    output.reserve((input.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const uint8_t*>(input.data());
    size_t n = input.size();
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        output += kAlphabet[v >> 18];
        output += kAlphabet[(v >> 12) & 63];
        output += kAlphabet[(v >> 6) & 63];
        output += kAlphabet[v & 63];
    }
    // A tail of one byte gives two characters and a tail of two gives three, with zero bits
    // filling up. "f" is 0x66: its top six bits are 25 (Z), the remaining two make 32 (g).
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        output += kAlphabet[v >> 18];
        output += kAlphabet[(v >> 12) & 63];
    } else if (n - i == 2) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8;
        output += kAlphabet[v >> 18];
        output += kAlphabet[(v >> 12) & 63];
        output += kAlphabet[(v >> 6) & 63];
    }
}

void Base64Decode(std::string input, std::string& output)
{
    output.clear();
    size_t n = input.size();
    // A single leftover character holds 6 bits, too few for a byte.
    if (n % 4 == 1)
        return;
    const auto& t = decodeTables().t;
    const auto* p = reinterpret_cast<const uint8_t*>(input.data());
    output.reserve(n / 4 * 3 + 2);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t v = t[0][p[i]] | t[1][p[i + 1]] | t[2][p[i + 2]] | t[3][p[i + 3]];
        if (v > 0xFFFFFF) {
            output.clear();
            return;
        }
        output += char(v >> 16);
        output += char(v >> 8);
        output += char(v);
    }
    size_t rest = n - i;
    if (rest == 0)
        return;
    // With two characters left, the third position counts as zero and only one byte is written.
    uint32_t v = t[0][p[i]] | t[1][p[i + 1]] | (rest == 3 ? t[2][p[i + 2]] : 0);
    if (v > 0xFFFFFF) {
        output.clear();
        return;
    }
    output += char(v >> 16);
    if (rest == 3)
        output += char(v >> 8);
}

std::string toMemoryForm(const std::string& plain)
{
    std::string cipher = plain;
    RC5_encrypt(protectionKeys().guidKey, cipher);
    std::string out;
    Base64Encode(cipher, out);
    return out;
}

std::string fromMemoryForm(const std::string& memoryForm)
{
    std::string bytes;
    Base64Decode(memoryForm, bytes);
    // A failed decode leaves bytes empty, which decryption passes through, so bad Base64 yields an
    // empty string.
    RC5_decrypt(protectionKeys().guidKey, bytes);
    return bytes;
}
