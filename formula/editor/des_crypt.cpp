#include "formula/editor/des_crypt.h"

#include <algorithm>
#include <cstring>

#include "trade/gateway/des_tables.h"

namespace {

using namespace zocomm;  // the standard tables, entries numbered from 1

// The state of one call: sub-keys and work bits live on the caller's
// stack, so calls on several threads do not meet.
using SubKeys = bool[16][48];

void byteToBit(bool* out, const char* in, int bits) {
  for (int i = 0; i < bits; ++i) out[i] = (in[i >> 3] >> (i & 7)) & 1;
}

void bitToByte(char* out, const bool* in, int bits) {
  std::memset(out, 0, size_t(bits + 7) / 8);
  for (int i = 0; i < bits; ++i) out[i >> 3] = char(out[i >> 3] | (in[i] << (i & 7)));
}

void transform(bool* out, const bool* in, const char* table, int len) {
  bool tmp[64];
  for (int i = 0; i < len; ++i) tmp[i] = in[table[i] - 1];
  std::memcpy(out, tmp, size_t(len));
}

void xorBits(bool* a, const bool* b, int len) {
  for (int i = 0; i < len; ++i) a[i] ^= b[i];
}

void rotateLeft(bool* in, int len, int loop) { std::rotate(in, in + loop, in + len); }

void sFunc(bool out[32], const bool in[48]) {
  for (int i = 0; i < 8; ++i, in += 6, out += 4) {
    const int row = (in[0] << 1) + in[5];
    const int col = (in[1] << 3) + (in[2] << 2) + (in[3] << 1) + in[4];
    const char value = SSS[i][row * 16 + col];
    byteToBit(out, &value, 4);
  }
}

void fFunc(bool in[32], const bool ki[48]) {
  bool mr[48];
  transform(mr, in, e_r, 48);
  xorBits(mr, ki, 48);
  sFunc(in, mr);
  transform(in, in, P, 32);
}

void setSubKey(SubKeys& subKeys, const char* key, int keyLength) {
  char buffer[16] = {};
  std::memcpy(buffer, key, size_t(std::clamp(keyLength, 0, 16)));
  bool k[56];
  bool bits[64];
  byteToBit(bits, buffer, 64);
  transform(k, bits, pc_1_c, 28);
  transform(k + 28, bits, pc_1_d, 28);
  for (int i = 0; i < 16; ++i) {
    rotateLeft(k, 28, ls_count[i]);
    rotateLeft(k + 28, 28, ls_count[i]);
    transform(subKeys[i], k, pc_2, 48);
  }
}

void desBlock(char out[8], const char in[8], const SubKeys& subKeys, bool decrypt) {
  bool m[64], tmp[32];
  bool* li = m;
  bool* ri = m + 32;
  byteToBit(m, in, 64);
  transform(m, m, ip_tab, 64);
  if (!decrypt) {
    for (int i = 0; i < 16; ++i) {
      std::memcpy(tmp, ri, 32);
      fFunc(ri, subKeys[i]);
      xorBits(ri, li, 32);
      std::memcpy(li, tmp, 32);
    }
  } else {
    for (int i = 15; i >= 0; --i) {
      std::memcpy(tmp, li, 32);
      fFunc(li, subKeys[i]);
      xorBits(li, ri, 32);
      std::memcpy(ri, tmp, 32);
    }
  }
  transform(m, m, _ip_tab, 64);
  bitToByte(out, m, 64);
}

}  // namespace

bool DES_CRYPT(char* out, char* in, long length, const char* key, int keyLength, bool decrypt) {
  const long blocks = (length + 7) / 8;
  if (!out || !in || !key || blocks <= 0) return false;
  SubKeys subKeys;
  setSubKey(subKeys, key, keyLength);
  for (long i = 0; i < blocks; ++i) desBlock(out + 8 * i, in + 8 * i, subKeys, decrypt);
  return true;
}
