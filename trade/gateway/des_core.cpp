/*
 * Runs 64-bit blocks through the sixteen DES rounds, with the bits unpacked to one per char.
 * setkeystar must fill the schedule first; encrypt0 and discrypt0 then both go through rounds(),
 * where ip splits the block, F mixes in one row of K per round, and _ip and compress0 rebuild the
 * bytes. One hold of desScheduleLock() has to span setting the key and the blocks that use it. The
 * get_bit and transkey group works on packed bytes and leaves the schedule alone.
 */
#include "trade/gateway/des_core.h"

#include "trade/gateway/des_tables.h"

#include <cstring>

namespace zocomm {

// Row 0 of C and D is the permuted key before any rotation; round keys stand in rows 1 to 16 of K.
char C[17][28];
char D[17][28];
char K[17][48];

std::mutex& desScheduleLock() {
  static std::mutex lock;
  return lock;
}

void expand0(const unsigned char* in, char* bits) {
  for (int i = 0; i < 64; ++i) bits[i] = static_cast<char>((in[i / 8] >> (7 - i % 8)) & 1);
}

void compress0(const char* bits, unsigned char* out) {
  memset(out, 0, 8);
  for (int i = 0; i < 64; ++i)
    if (bits[i]) out[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
}

void compress016(const char* bits, char* out) {
  for (int i = 0; i < 16; ++i) {
    // Bits 1,0,1,0 give 10 and so the character ':', not a hex letter.
    int v = bits[4 * i] << 3 | bits[4 * i + 1] << 2 | bits[4 * i + 2] << 1 | bits[4 * i + 3];
    out[i] = static_cast<char>(48 + v);
  }
}

void LS(const char* in, char* out, int count) {
  // `in` and `out` must not overlap: the last entries read in[0] onwards again.
  for (int j = 0; j < 28; ++j) out[j] = in[(j + count) % 28];
}

void son(const char* c, const char* d, char* out) {
  char cd[56];
  memcpy(cd, c, 28);
  memcpy(cd + 28, d, 28);
  for (int i = 0; i < 48; ++i) out[i] = cd[pc_2[i] - 1];
}

void setkeystar(const char* bits) {
  for (int j = 0; j < 28; ++j) {
    C[0][j] = bits[pc_1_c[j] - 1];
    D[0][j] = bits[pc_1_d[j] - 1];
  }
  for (int i = 1; i <= 16; ++i) {
    LS(C[i - 1], C[i], ls_count[i - 1]);
    LS(D[i - 1], D[i], ls_count[i - 1]);
    son(C[i], D[i], K[i]);
  }
}

void ip(const unsigned char* text, char* left, char* right) {
  char bits[64];
  expand0(text, bits);
  for (int i = 0; i < 32; ++i) {
    left[i] = bits[ip_tab[i] - 1];
    right[i] = bits[ip_tab[i + 32] - 1];
  }
}

void _ip(char* out, const char* first, const char* second) {
  char joined[64];
  memcpy(joined, first, 32);
  memcpy(joined + 32, second, 32);
  for (int i = 0; i < 64; ++i) out[i] = joined[_ip_tab[i] - 1];
}

void s_box(const char* in, char* out) {
  for (int box = 0; box < 8; ++box) {
    const char* b = in + 6 * box;
    // The outer two bits choose the row, the inner four the column: 0,1,1,0,1,1 gives row 1,
    // column 13, entry 29.
    int row = b[0] << 1 | b[5];
    int column = b[1] << 3 | b[2] << 2 | b[3] << 1 | b[4];
    int v = SSS[box][row * 16 + column];
    for (int k = 0; k < 4; ++k) out[4 * box + k] = static_cast<char>((v >> (3 - k)) & 1);
  }
}

void F(int n, const char* l, const char* r, char* newL, char* newR) {
  char expanded[48];
  for (int i = 0; i < 48; ++i) expanded[i] = r[e_r[i] - 1] ^ K[n][i];
  char substituted[32];
  s_box(expanded, substituted);
  // rounds() passes the same arrays as input and output, so the new right half is built aside
  // before `l` is overwritten, and newL takes `r` before newR replaces it.
  char right[32];
  for (int i = 0; i < 32; ++i) right[i] = l[i] ^ substituted[P[i] - 1];
  memcpy(newL, r, 32);
  memcpy(newR, right, 32);
}

namespace {

void rounds(const unsigned char* in, unsigned char* out, bool decrypt) {
  char l[32], r[32];
  ip(in, l, r);
  for (int i = 1; i <= 16; ++i) F(decrypt ? 17 - i : i, l, r, l, r);
  char bits[64];
  // The halves go in swapped, which lets the same rounds decrypt when the keys run from 16 down to
  // 1.
  _ip(bits, r, l);
  compress0(bits, out);
}

}  // namespace

void encrypt0(const unsigned char* in, unsigned char* out) { rounds(in, out, false); }
void discrypt0(const unsigned char* in, unsigned char* out) { rounds(in, out, true); }

int get_bit(const unsigned char* bytes, int n) { return (bytes[(n - 1) / 8] >> ((n - 1) % 8)) & 1; }

void put_bit(unsigned char* bytes, int n, int value) {
  bytes[(n - 1) / 8] |= static_cast<unsigned char>((value & 1) << ((n - 1) % 8));
}

void transkey(const unsigned char* in, unsigned char* out, int count, const char* table) {
  for (int i = 0; i < count; ++i) put_bit(out, i + 1, get_bit(in, table[i]));
}

void k64to56(const unsigned char* in, unsigned char* out) {
  char table[56];
  memcpy(table, pc_1_c, 28);
  memcpy(table + 28, pc_1_d, 28);
  // put_bit only sets bits, so the output must start at zero.
  memset(out, 0, 7);
  transkey(in, out, 56, table);
}

void k56to48(const unsigned char* in, unsigned char* out) {
  memset(out, 0, 6);
  transkey(in, out, 48, pc_2);
}

void k64to64(const unsigned char* in, unsigned char* out) {
  memset(out, 0, 8);
  transkey(in, out, 64, ip_tab);
}

}  // namespace zocomm
