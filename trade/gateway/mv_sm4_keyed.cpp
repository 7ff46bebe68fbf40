#include "trade/gateway/mv_sm4_keyed.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_sm4.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zocomm {
namespace {

struct Ivs {
  unsigned char iv1[16];
  unsigned char iv2[16];
};

Ivs ivsFromCaX() {
  Ivs ivs{};
  const std::string& cax = gatewaySettings().caPublicKeyX;
  memcpy(ivs.iv1, cax.data(), std::min<size_t>(16, cax.size()));
  if (cax.size() > 1) memcpy(ivs.iv2, cax.data() + 1, std::min<size_t>(16, cax.size() - 1));
  return ivs;
}

// Wipes and frees both work buffers; returns `code`.
int release(unsigned char* a, size_t aSize, unsigned char* b, size_t bSize, int code) {
  mv2018_sm4_free_output(a, static_cast<int>(aSize));
  mv2018_sm4_free_output(b, static_cast<int>(bSize));
  return code;
}

// Digest and cipher of the plaintext as hex text into `hex` (hexSize bytes).
void protect(const unsigned char* key, int keylen, const unsigned char* input, int length,
             unsigned char* bytes, char* hex, int hexSize) {
  mv2018_sm3(input, length, bytes);
  mv2018_sm4(SM4_ENCRYPT, key, keylen, length, input, bytes + 32);
  mv2018_str2hex(bytes, 32 + length, hex, hexSize);
}

// Decodes `chars` digits of protected text and checks the digest; on success
// the result buffer is handed over and `bytes` is left for the caller to free.
int unprotect(const unsigned char* key, int keylen, const char* text, int chars,
              unsigned char* bytes, unsigned char* result, int mismatchCode, int* outlen) {
  int n = chars / 2;
  for (int i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(mv2018_hexchar2i(text[2 * i]) << 4 |
                                          mv2018_hexchar2i(text[2 * i + 1]));
  memcpy(result, bytes, 32);
  mv2018_sm4(SM4_DECRYPT, key, keylen, n - 32, bytes + 32, result + 32);
  unsigned char digest[32];
  mv2018_sm3(result + 32, n - 32, digest);
  if (memcmp(digest, result, 32) != 0) return mismatchCode;
  *outlen = n;
  return 0;
}

}  // namespace

int mv2018_sm4(int mode, const unsigned char* key, int keylen, int length,
               const unsigned char* input, unsigned char* output) {
  Ivs ivs = ivsFromCaX();
  unsigned char k[32];
  mv2018_sm3_context_t hash;
  mv2018_sm3_starts(&hash);
  mv2018_sm3_update(&hash, ivs.iv1, 16);
  mv2018_sm3_update(&hash, ivs.iv2, 16);
  mv2018_sm3_update(&hash, key, keylen);
  mv2018_sm3_finish(&hash, k);

  mv2018_sm4_split(mode, k, k + 16, k + 8, ivs.iv1, ivs.iv2, length, input, output);
  mv2018_wipe(k, sizeof k);
  mv2018_wipe(&hash, sizeof hash);
  return 0;
}

int mv2018_sm4_m2m_encrypt(const unsigned char* key, int keylen, const unsigned char* input,
                           int length, char** out, int* outlen) {
  *out = nullptr;
  *outlen = 0;
  size_t size = 4 * static_cast<size_t>(length) + 1776;
  auto* bytes = static_cast<unsigned char*>(calloc(size, 1));
  if (!bytes) return -556;
  auto* hex = static_cast<unsigned char*>(calloc(size, 1));
  if (!hex) return release(bytes, size, nullptr, 0, -558);
  protect(key, keylen, input, length, bytes, reinterpret_cast<char*>(hex), 2 * length + 88);
  release(bytes, size, nullptr, 0, 0);
  *out = reinterpret_cast<char*>(hex);
  *outlen = 2 * length + 64;
  return 0;
}

int mv2018_sm4_m2m_decrypt(const unsigned char* key, int keylen, const char* text,
                           int textlen, unsigned char** out, int* outlen) {
  *out = nullptr;
  *outlen = 0;
  if (!text) return -594;
  if (textlen <= 0) return -595;
  size_t size = 2 * static_cast<size_t>(textlen) + 888;
  auto* bytes = static_cast<unsigned char*>(calloc(size, 1));
  if (!bytes) return -600;
  auto* result = static_cast<unsigned char*>(calloc(size, 1));
  if (!result) return release(bytes, size, nullptr, 0, -602);
  if (textlen / 2 < 32) return release(bytes, size, result, size, -621);
  int code = unprotect(key, keylen, text, textlen, bytes, result, -615, outlen);
  if (code != 0) return release(bytes, size, result, size, code);
  release(bytes, size, nullptr, 0, 0);
  *out = result;
  return 0;
}

int mv2018_sm4_m2f(const unsigned char* key, int keylen, const unsigned char* input,
                   int length, const char* path) {
  size_t size = 4 * static_cast<size_t>(length) + 1776;
  auto* bytes = static_cast<unsigned char*>(calloc(size, 1));
  if (!bytes) return -486;
  auto* hex = static_cast<unsigned char*>(calloc(size, 1));
  if (!hex) return release(bytes, size, nullptr, 0, -488);
  char* text = reinterpret_cast<char*>(hex);
  protect(key, keylen, input, length, bytes, text, 2 * length + 88);
  size_t n = strlen(text);
  text[n++] = '\n';
  int fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  if (fd < 0) return release(bytes, size, hex, size, -490);
  ssize_t written = write(fd, text, n);
  int closed = close(fd);
  int code = (written == static_cast<ssize_t>(n) && closed == 0) ? 0 : -492;
  return release(bytes, size, hex, size, code);
}

int mv2018_sm4_f2m(const unsigned char* key, int keylen, const char* path,
                   unsigned char** out, int* outlen) {
  *out = nullptr;
  *outlen = 0;
  struct stat info {};
  if (!path || stat(path, &info) != 0) return -538;
  size_t size = 2 * static_cast<size_t>(info.st_size) + 888;
  auto* text = static_cast<unsigned char*>(calloc(size, 1));
  if (!text) return -515;
  auto* result = static_cast<unsigned char*>(calloc(size, 1));
  if (!result) return release(text, size, nullptr, 0, -517);
  FILE* file = nullptr;
  if (S_OpenFile(path, "r", &file) != 0) return release(text, size, result, size, -538);
  long limit = 2 * static_cast<long>(info.st_size) - 2;
  long chars = 0;
  int c;
  while (chars < limit && (c = fgetc(file)) != EOF && c != 255) text[chars++] = static_cast<unsigned char>(c);
  fclose(file);
  if (chars > 0) --chars;  // the line end
  if (chars / 2 < 32) return release(text, size, result, size, -538);
  // The digits are decoded in place: byte i only needs digits 2i and 2i+1.
  int code = unprotect(key, keylen, reinterpret_cast<char*>(text), static_cast<int>(chars), text,
                       result, -534, outlen);
  if (code != 0) return release(text, size, result, size, code);
  release(text, size, nullptr, 0, 0);
  *out = result;
  return 0;
}

void mv2018_sm4_free_output(unsigned char* buffer, int length) {
  if (!buffer) return;
  if (length > 0) mv2018_wipe(buffer, static_cast<unsigned long>(length));
  free(buffer);
}

void mv2018_free_ppuc_output(unsigned char** buffer, int length) {
  if (!buffer || !*buffer) return;
  mv2018_sm4_free_output(*buffer, length);
  *buffer = nullptr;
}

}  // namespace zocomm
