#pragma once

// Binary-to-text encoding safe inside SQL string literals (no zero byte, no
// single quote). It is a stored format of the formula stores.

#include <cstddef>

// out must hold n * 257 / 254 + 3 bytes; returns the encoded length without
// the terminator.
int sqlite3_encode_binary(const unsigned char* in, int n, unsigned char* out);
// Decodes a zero-terminated text (in place allowed); -1 when malformed.
int sqlite3_decode_binary(const unsigned char* in, unsigned char* out);

// A value that holds either its bytes or their encoding and converts on demand.
class SQLite3Binary {
public:
    SQLite3Binary() = default;
    ~SQLite3Binary();
    SQLite3Binary(const SQLite3Binary&) = delete;
    SQLite3Binary& operator=(const SQLite3Binary&) = delete;

    void setBinary(const unsigned char* bytes, int n);
    void setEncoded(const unsigned char* text);
    // Null for a fresh object.
    const unsigned char* getEncoded();
    // Throws "Cannot decode binary" for a malformed encoding.
    const unsigned char* getBinary();
    int getBinaryLength();
    void clear();

private:
    unsigned char* allocBuffer(int size);

    unsigned char* m_pBuf = nullptr;
    int m_nBinaryLen = 0;
    int m_nBufferLen = 0;
    int m_nEncodedLen = 0;
    bool m_bEncoded = true;
};
