#pragma once

// RC5 block cipher with 32-bit words (RC5-32/r/b), blocks read and written
// as two little-endian words. Stateless apart from the key schedule.

#include <cstddef>
#include <cstdint>
#include <vector>

class Rc5Cipher {
public:
    // key may be empty; keys longer than 255 bytes are cut to 255.
    Rc5Cipher(const uint8_t* key, size_t keyLen, int rounds = 16);

    void encryptBlock(const uint8_t in[8], uint8_t out[8]) const;
    void decryptBlock(const uint8_t in[8], uint8_t out[8]) const;

private:
    int m_nRounds;
    std::vector<uint32_t> m_s;
};
