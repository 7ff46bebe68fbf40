#include "trade/gateway/mv_des.h"

#include "trade/gateway/des_core.h"

#include <cstdio>
#include <cstring>

namespace zocomm {
namespace {

constexpr int kEncryptLimit = 1000;
constexpr int kDecryptLimit = 4000;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

void readTextForm(const char* text, unsigned char block[8]) {
  for (int i = 0; i < 8; ++i)
    block[i] = static_cast<unsigned char>(hexValue(text[2 * i]) << 4 | hexValue(text[2 * i + 1]));
}

void writeTextForm(const unsigned char block[8], char* out) {
  snprintf(out, 17, "%02x%02x%02x%02x%02x%02x%02x%02x", block[0], block[1], block[2], block[3],
           block[4], block[5], block[6], block[7]);
}

void cryptBlock(const unsigned char* in, const unsigned char* key, unsigned char* out,
                bool decrypt) {
  char bits[64];
  unsigned char block[8];
  memcpy(block, in, 8);
  std::lock_guard<std::mutex> guard(desScheduleLock());
  expand0(key, bits);
  setkeystar(bits);
  if (decrypt)
    discrypt0(block, out);
  else
    encrypt0(block, out);
}

bool isEncryptMode(char mode) { return mode == 0 || mode == 'E' || mode == 'e'; }

}  // namespace

void DES(const unsigned char* input, unsigned char* output, const unsigned char* key, char mode) {
  unsigned char block[8];
  if (isEncryptMode(mode)) {
    cryptBlock(input, key, block, false);
    writeTextForm(block, reinterpret_cast<char*>(output));
  } else {
    readTextForm(reinterpret_cast<const char*>(input), block);
    cryptBlock(block, key, output, true);
  }
}

int encryptchar(char* text, int len, const char* key) {
  if (len > kEncryptLimit) return -1;
  if (len <= 0) {
    text[0] = '\0';
    return 0;
  }
  char work[2 * kEncryptLimit + 1] = {0};
  const auto* k = reinterpret_cast<const unsigned char*>(key);
  int count = 0;
  for (int at = 0; at < len; at += 8) {
    unsigned char block[8] = {0};
    memcpy(block, text + at, static_cast<size_t>(len - at < 8 ? len - at : 8));
    DES(block, reinterpret_cast<unsigned char*>(work + count), k, 0);
    count += 16;
  }
  memcpy(text, work, static_cast<size_t>(count));
  text[count] = '\0';
  return count;
}

int decryptchar(char* text, int len, const char* key) {
  if (len > kDecryptLimit || len < 0 || len % 16 != 0) return -1;
  unsigned char work[kDecryptLimit / 2 + 1] = {0};
  const auto* k = reinterpret_cast<const unsigned char*>(key);
  for (int group = 0; group < len / 16; ++group)
    DES(reinterpret_cast<const unsigned char*>(text + 16 * group), work + 8 * group, k, 'D');
  size_t plain = strlen(reinterpret_cast<char*>(work));
  memcpy(text, work, plain);
  text[plain] = '\0';
  return static_cast<int>(plain);
}

void des(const unsigned char* block, const unsigned char* key, unsigned char* out) {
  cryptBlock(block, key, out, false);
}

void undes(const unsigned char* block, const unsigned char* key, unsigned char* out) {
  cryptBlock(block, key, out, true);
}

int Des(const char* text, char* out, const unsigned char* key, int mode) {
  unsigned char block[8] = {0};
  unsigned char result[8];
  if (mode == 0) {
    size_t n = strlen(text);
    memcpy(block, text, n > 8 ? 8 : n);
    des(block, key, result);
    writeTextForm(result, out);
  } else if (mode == 1) {
    readTextForm(text, block);
    undes(block, key, reinterpret_cast<unsigned char*>(out));
  }
  return 0;
}

void MAC(const unsigned char* data, int len, unsigned char* out, const unsigned char* key,
         char flag) {
  memset(out, 0, 8);
  if (len <= 0) return;
  int lastStart = (len - 1) / 8 * 8;
  for (int at = 0; at < lastStart; at += 8) {
    Do_XOR(out, data + at, 8);
    if (flag == 0) {
      unsigned char chained[8];
      memcpy(chained, out, 8);
      DES(chained, out, key, 0);
    }
  }
  Do_XOR(out, data + lastStart, len - lastStart);
  unsigned char last[8];
  memcpy(last, out, 8);
  DES(last, out, key, 0);
}

int HostDes(const char* account, const char* key, char* pin, char* block, char mode) {
  bool encrypt = mode == 'E' || mode == 'e' || mode == 0;
  bool decrypt = mode == 'D' || mode == 'd' || mode == 1;
  if (!encrypt && !decrypt) return 0;
  if (!account || strnlen(account, 16) < 16) return -1;
  unsigned char k[8];
  DSP_2_HEX(key, k, 8);
  unsigned char accountField[8] = {0};
  DSP_2_HEX(account + 3, accountField + 2, 6);

  if (encrypt) {
    size_t n = strlen(pin);
    if (n > 14) return -1;
    char padded[17];
    memset(padded, 'F', 16);
    memcpy(padded, pin, n);
    unsigned char field[8];
    field[0] = static_cast<unsigned char>(n);
    DSP_2_HEX(padded, field + 1, 7);
    Do_XOR(field, accountField, 8);
    DES(field, reinterpret_cast<unsigned char*>(block), k, 0);
    return 0;
  }
  unsigned char field[8];
  DES(reinterpret_cast<const unsigned char*>(block), field, k, 'D');
  int length = field[0] & 0x0F;
  if (length > 14) return -1;
  Do_XOR(field + 1, accountField + 1, 7);
  HEX_2_DSP(field + 1, pin, 7);
  pin[length] = '\0';
  return 0;
}

void DSP_2_HEX(const char* text, unsigned char* out, int count) {
  for (int i = 0; i < count; ++i)
    out[i] = static_cast<unsigned char>(hexValue(text[2 * i]) << 4 | hexValue(text[2 * i + 1]));
}

void HEX_2_DSP(const unsigned char* bytes, char* out, int count) {
  static const char digits[] = "0123456789ABCDEF";
  for (int i = 0; i < count; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0x0F];
  }
}

void Do_XOR(unsigned char* target, const unsigned char* source, int length) {
  for (int i = 0; i < length; ++i) target[i] ^= source[i];
}

}  // namespace zocomm
