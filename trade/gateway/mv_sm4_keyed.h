#pragma once
// The keyed cipher: a key text of any length becomes two SM4 keys and an
// RC4 key; RC4 covers the leading length mod 16 bytes, SM4-CBC the rest
// (split in two halves under separate keys for long, 32-aligned runs).
// Output length equals input length. Protected text = lower-case hex of
// SM3(plain) || cipher(plain); a protected file is one such text and "\n".
// Decoded outputs hold the 32-byte digest followed by the plaintext and are
// released with mv2018_sm4_free_output / mv2018_free_ppuc_output.

namespace zocomm {

// Mode 1 encrypts, anything else decrypts. Always 0.
int mv2018_sm4(int mode, const unsigned char* key, int keylen, int length,
               const unsigned char* input, unsigned char* output);

// 0, or -556/-558 (allocation). *out is the caller's.
int mv2018_sm4_m2m_encrypt(const unsigned char* key, int keylen, const unsigned char* input,
                           int length, char** out, int* outlen);
// 0; -594 no text; -595 length <= 0; -600/-602 allocation; -621 fewer than
// 64 digits; -615 digest mismatch (wrong key or damaged text).
int mv2018_sm4_m2m_decrypt(const unsigned char* key, int keylen, const char* text,
                           int textlen, unsigned char** out, int* outlen);
// Appends one protected line to `path` (created 0600). 0; -486/-488
// allocation; -490 cannot open; -492 short write.
int mv2018_sm4_m2f(const unsigned char* key, int keylen, const unsigned char* input,
                   int length, const char* path);
// 0; -538 unreadable or too short; -515/-517 allocation; -534 mismatch.
int mv2018_sm4_f2m(const unsigned char* key, int keylen, const char* path,
                   unsigned char** out, int* outlen);

// Wipe `length` bytes, then free.
void mv2018_sm4_free_output(unsigned char* buffer, int length);
void mv2018_free_ppuc_output(unsigned char** buffer, int length);

}  // namespace zocomm
