/*
 * Converts texts between UTF-8 and GBK through iconv, with a converter opened and closed inside
 * each call, so calls share no state. The strict pair gives up at the first bad sequence, while
 * the lenient one puts U+FFFD in its place and goes on.
 */
#include "trade/gateway/mv_codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace zocomm {
namespace {

int convert(const char* to, const char* from, const char* in, char* out, int outsize) {
  if (!in || !*in || !out || outsize < 2) return -1;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* src = const_cast<char*>(in);
  size_t srcLeft = strlen(in);
  char* dst = out;
  size_t dstLeft = static_cast<size_t>(outsize) - 1;  // room for the zero
  size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // A failure may leave converted bytes in out without a closing zero.
  if (rc == static_cast<size_t>(-1)) return -1;
  *dst = '\0';
  return static_cast<int>(dstLeft);
}

constexpr unsigned char kReplacement[] = {0xEF, 0xBF, 0xBD};

}  // namespace

int utg(const char* in, char* out, int outsize) {
  return convert("gbk", "utf-8", in, out, outsize);
}

int gtu(const char* in, char* out, int outsize) {
  return convert("utf-8", "gbk", in, out, outsize);
}

int mv2018_gbk_to_utf8_lenient(const unsigned char* in, int length, char* out, int outsize) {
  if (!out || outsize < 1 || length < 0 || (length > 0 && !in)) return -1;
  iconv_t cd = iconv_open("utf-8", "gbk");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  size_t srcLeft = static_cast<size_t>(length);
  char* dst = out;
  size_t dstLeft = static_cast<size_t>(outsize) - 1;  // room for the zero
  bool fits = true;
  while (srcLeft > 0 && fits) {
    // iconv moves src and dst past all it converted before it fails, so src stands on the bad
    // byte.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    // Too little room ends the loop with -1, not with a cut text.
    if (errno == E2BIG || dstLeft < sizeof kReplacement) {
      fits = false;
    } else {
      // EILSEQ or a sequence cut off at the end: one byte becomes U+FFFD.
      memcpy(dst, kReplacement, sizeof kReplacement);
      dst += sizeof kReplacement;
      dstLeft -= sizeof kReplacement;
      ++src;
      --srcLeft;
      // Back to the initial shift state before the next attempt.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  if (!fits) return -1;
  *dst = '\0';
  return static_cast<int>(dst - out);
}

}  // namespace zocomm
