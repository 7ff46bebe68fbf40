/*
 * Turns bytes into text free of zero bytes and single quotes, and back. The encoder picks an
 * offset, stores it as the first output byte and subtracts it from every input byte; results of 0,
 * 1 or a quote become two-byte escapes. SQLite3Binary keeps one buffer for both forms, with a flag
 * telling which it holds, and converts in that buffer when the other is asked for.
 */
#include "formula/compiler/sqlite_binary.h"

#include "formula/compiler/sqlite_db.h"

#include <cstdlib>
#include <cstring>

int sqlite3_encode_binary(const unsigned char* in, int n, unsigned char* out)
{
    if (n <= 0) {
        out[0] = 'x';
        out[1] = 0;
        return 1;
    }
    int cnt[256] = {};
    for (int i = 0; i < n; ++i)
        cnt[in[i]]++;
    int e = 0;
    int best = n;
    for (int i = 1; i < 256; ++i) {
        if (i == '\'')
            continue;
        // Counts the bytes that offset i would force into escapes: those equal to i, i + 1 or i +
        // 39 (modulo 256). The 254 candidates share at most 3n hits, so the best one adds no more
        // than 3n / 254 bytes, hence the 257 / 254 buffer size.
        int sum = cnt[i] + cnt[(i + 1) & 0xff] + cnt[(i + '\'') & 0xff];
        if (sum < best) {
            best = sum;
            e = i;
            if (sum == 0)
                break;
        }
    }
    out[0] = static_cast<unsigned char>(e);
    int j = 1;
    for (int i = 0; i < n; ++i) {
        // Bytes 0 and 39 get offset 1 and are stored as 1, 255, 38; a byte 40 under that offset
        // would give 39 and be written as 1, 3.
        int x = (in[i] - e) & 0xff;
        if (x == 0 || x == 1 || x == '\'') {
            out[j++] = 1;
            out[j++] = static_cast<unsigned char>(x == 0 ? 1 : x == 1 ? 2 : 3);
        } else {
            out[j++] = static_cast<unsigned char>(x);
        }
    }
    out[j] = 0;
    return j;
}

int sqlite3_decode_binary(const unsigned char* in, unsigned char* out)
{
    int e = *(in++);
    int i = 0;
    int c;
    while ((c = *(in++)) != 0) {
        if (c == 1) {
            c = *(in++);
            if (c == 1)
                c = 0;
            else if (c == 2)
                c = 1;
            else if (c == 3)
                c = '\'';
            else
                return -1;
        }
        // Each output byte uses up at least one input byte after the offset, so writing never
        // overtakes reading when both share a buffer.
        out[i++] = static_cast<unsigned char>((c + e) & 0xff);
    }
    return i;
}

SQLite3Binary::~SQLite3Binary()
{
    clear();
}

unsigned char* SQLite3Binary::allocBuffer(int size)
{
    clear();
    m_pBuf = static_cast<unsigned char*>(malloc(size_t(size)));
    if (!m_pBuf)
        throw SQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
    m_nBufferLen = size;
    return m_pBuf;
}

void SQLite3Binary::setBinary(const unsigned char* bytes, int n)
{
    if (n < 0)
        n = 0;
    unsigned char* buf = allocBuffer(n * 257 / 254 + 3);
    if (n > 0)
        memcpy(buf, bytes, size_t(n));
    m_nBinaryLen = n;
    m_bEncoded = false;
}

void SQLite3Binary::setEncoded(const unsigned char* text)
{
    size_t len = strlen(reinterpret_cast<const char*>(text));
    unsigned char* buf = allocBuffer(int(len) + 1);
    memcpy(buf, text, len + 1);
    m_nEncodedLen = int(len);
    m_bEncoded = true;
}

const unsigned char* SQLite3Binary::getEncoded()
{
    if (!m_bEncoded) {
        // The encoder writes ahead of its input, so it reads from a copy. Size 1 for no bytes
        // keeps a null from malloc(0) from looking like a failure.
        unsigned char* tmp = static_cast<unsigned char*>(malloc(size_t(m_nBinaryLen > 0 ? m_nBinaryLen : 1)));
        if (!tmp)
            throw SQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
        if (m_nBinaryLen > 0)
            memcpy(tmp, m_pBuf, size_t(m_nBinaryLen));
        m_nEncodedLen = sqlite3_encode_binary(tmp, m_nBinaryLen, m_pBuf);
        free(tmp);
        m_bEncoded = true;
    }
    return m_pBuf;
}

const unsigned char* SQLite3Binary::getBinary()
{
    if (m_bEncoded && m_pBuf) {
        int n = sqlite3_decode_binary(m_pBuf, m_pBuf);
        if (n < 0)
            throw SQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
        m_nBinaryLen = n;
        m_bEncoded = false;
    }
    return m_pBuf;
}

int SQLite3Binary::getBinaryLength()
{
    // The length is known only after decoding, so this call may convert the buffer or throw.
    getBinary();
    return m_nBinaryLen;
}

void SQLite3Binary::clear()
{
    free(m_pBuf);
    m_pBuf = nullptr;
    m_nBinaryLen = 0;
    m_nBufferLen = 0;
    m_nEncodedLen = 0;
}
