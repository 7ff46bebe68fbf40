// Length-prefixed items: (value length + 1) in 7-bit big-endian groups,
// the high bit set on every header byte but the last.
#include <cstring>

#include "trade/gateway/mv_gset.h"

namespace zocomm {
namespace {

constexpr int kMaxStored = (1 << 28) - 1;

}  // namespace

int mv2018_gset_set_lv_len(unsigned char* buffer, int size, int valuelen) {
  if (!buffer || valuelen < 0 || valuelen >= kMaxStored) return -1;
  if (static_cast<long>(size) < static_cast<long>(valuelen) + 8) return -1;
  unsigned n = static_cast<unsigned>(valuelen) + 1;
  int groups = n < (1u << 7) ? 1 : n < (1u << 14) ? 2 : n < (1u << 21) ? 3 : 4;
  for (int i = 0; i < groups; ++i) {
    unsigned char g = static_cast<unsigned char>((n >> (7 * (groups - 1 - i))) & 0x7F);
    buffer[i] = i + 1 < groups ? static_cast<unsigned char>(g | 0x80) : g;
  }
  return groups;
}

int mv2018_gset_set_lv(unsigned char* buffer, int size, const unsigned char* value, int valuelen) {
  if (!value && valuelen > 0) return -1;
  int h = mv2018_gset_set_lv_len(buffer, size, valuelen);
  if (h <= 0) return -1;
  if (valuelen > 0) memcpy(buffer + h, value, static_cast<size_t>(valuelen));
  buffer[h + valuelen] = 0;
  return h + valuelen + 1;
}

int mv2018_gset_get_lv_value(const unsigned char* bytes, int available, int* headlen, int* valuelen,
                             const unsigned char** value) {
  if (!bytes) return -516;
  if (!headlen || !valuelen || !value) return -517;
  if (available < 2) return -518;
  long n = 0;
  int h = 0;
  for (;;) {
    if (h == 4) return -573;
    if (h >= available) return -581;
    unsigned char b = bytes[h++];
    n = (n << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  if (static_cast<long>(h) + n > available) return -581;
  *headlen = h;
  *valuelen = static_cast<int>(n);
  *value = bytes + h;
  return h + static_cast<int>(n);
}

int mv2018_gset_get_lv_by_sno(const unsigned char* bytes, int length, int n, int* headlen,
                              int* valuelen, const unsigned char** value) {
  if (!bytes || length <= 2 || n < 1) return -1;
  int offset = 0;
  for (int i = 1; offset < length; ++i) {
    int h = 0, v = 0;
    const unsigned char* p = nullptr;
    int size = mv2018_gset_get_lv_value(bytes + offset, length - offset, &h, &v, &p);
    if (size <= 0) return -1;
    if (i == n) {
      if (headlen) *headlen = h;
      if (valuelen) *valuelen = v;
      if (value) *value = p;
      return offset;
    }
    offset += size;
  }
  return -1;
}

}  // namespace zocomm
