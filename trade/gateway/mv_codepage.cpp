#include "trade/gateway/mv_codepage.h"

#include <iconv.h>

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
  if (rc == static_cast<size_t>(-1)) return -1;
  *dst = '\0';
  return static_cast<int>(dstLeft);
}

}  // namespace

int utg(const char* in, char* out, int outsize) {
  return convert("gbk", "utf-8", in, out, outsize);
}

int gtu(const char* in, char* out, int outsize) {
  return convert("utf-8", "gbk", in, out, outsize);
}

}  // namespace zocomm
