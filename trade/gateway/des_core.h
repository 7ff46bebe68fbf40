#pragma once
// Bit-level DES building blocks. Bit arrays hold one 0/1 per byte, most
// significant bit of each byte first. setkeystar, encrypt0, discrypt0 and F
// share the process-wide key schedule C, D, K: callers serialise them
// (desScheduleLock()).

#include <mutex>

namespace zocomm {

extern char C[17][28];
extern char D[17][28];
extern char K[17][48];

std::mutex& desScheduleLock();

void expand0(const unsigned char* in, char* bits);       // 8 bytes -> 64 bits
void compress0(const char* bits, unsigned char* out);    // 64 bits -> 8 bytes
void compress016(const char* bits, char* out);           // 64 bits -> 16 chars '0'..'?'
void setkeystar(const char* bits);                       // 64 key bits -> C, D, K
void LS(const char* in, char* out, int count);           // rotate 28 entries left
void son(const char* c, const char* d, char* out);       // PC-2 of C || D
void ip(const unsigned char* text, char* left, char* right);
void _ip(char* out, const char* first, const char* second);
void F(int n, const char* l, const char* r, char* newL, char* newR);
void s_box(const char* in, char* out);                   // 48 bits -> 32 bits
void encrypt0(const unsigned char* in, unsigned char* out);
void discrypt0(const unsigned char* in, unsigned char* out);

// Bit n (from 1) = bit (n-1) mod 8 from the least significant end of byte
// (n-1) / 8.
int get_bit(const unsigned char* bytes, int n);
// ORs `value` into bit n; never clears.
void put_bit(unsigned char* bytes, int n, int value);
void transkey(const unsigned char* in, unsigned char* out, int count, const char* table);
void k64to56(const unsigned char* in, unsigned char* out);
void k56to48(const unsigned char* in, unsigned char* out);
void k64to64(const unsigned char* in, unsigned char* out);

}  // namespace zocomm
