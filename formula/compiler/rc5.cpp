#include "formula/compiler/rc5.h"

#include <algorithm>

namespace {

constexpr uint32_t kP32 = 0xB7E15163u;
constexpr uint32_t kQ32 = 0x9E3779B9u;

inline uint32_t rotl(uint32_t x, uint32_t n)
{
    n &= 31;
    return n ? (x << n) | (x >> (32 - n)) : x;
}

inline uint32_t rotr(uint32_t x, uint32_t n)
{
    n &= 31;
    return n ? (x >> n) | (x << (32 - n)) : x;
}

inline uint32_t load32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void store32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

Rc5Cipher::Rc5Cipher(const uint8_t* key, size_t keyLen, int rounds) : m_nRounds(rounds)
{
    keyLen = std::min<size_t>(keyLen, 255);
    size_t c = std::max<size_t>(1, (keyLen + 3) / 4);
    std::vector<uint32_t> l(c, 0);
    for (size_t i = keyLen; i-- > 0;)
        l[i / 4] = (l[i / 4] << 8) + key[i];

    size_t t = 2 * size_t(rounds + 1);
    m_s.resize(t);
    m_s[0] = kP32;
    for (size_t i = 1; i < t; ++i)
        m_s[i] = m_s[i - 1] + kQ32;

    uint32_t a = 0, b = 0;
    size_t i = 0, j = 0;
    for (size_t k = 0; k < 3 * std::max(t, c); ++k) {
        a = m_s[i] = rotl(m_s[i] + a + b, 3);
        b = l[j] = rotl(l[j] + a + b, a + b);
        i = (i + 1) % t;
        j = (j + 1) % c;
    }
}

void Rc5Cipher::encryptBlock(const uint8_t in[8], uint8_t out[8]) const
{
    uint32_t a = load32(in) + m_s[0];
    uint32_t b = load32(in + 4) + m_s[1];
    for (int r = 1; r <= m_nRounds; ++r) {
        a = rotl(a ^ b, b) + m_s[2 * r];
        b = rotl(b ^ a, a) + m_s[2 * r + 1];
    }
    store32(out, a);
    store32(out + 4, b);
}

void Rc5Cipher::decryptBlock(const uint8_t in[8], uint8_t out[8]) const
{
    uint32_t a = load32(in);
    uint32_t b = load32(in + 4);
    for (int r = m_nRounds; r >= 1; --r) {
        b = rotr(b - m_s[2 * r + 1], a) ^ a;
        a = rotr(a - m_s[2 * r], b) ^ b;
    }
    store32(out, a - m_s[0]);
    store32(out + 4, b - m_s[1]);
}
