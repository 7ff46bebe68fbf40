#include "trade/gateway/mv_tlv.h"

#include "trade/gateway/mv_runtime.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zocomm {
namespace {

constexpr int kSumLimit = 88;
constexpr int kWorkArea = 61888;
constexpr int kWorkCapacity = 61800;

int tagSize(const tlv_t* item) { return (item[0] >> 4) & 0x07; }
const tlv_t* lengthField(const tlv_t* item) { return item + tagSize(item) + 2; }
int lengthSize(const tlv_t* item) { return ((lengthField(item)[0] >> 4) & 0x03) + 1; }

uint32_t readBig(const tlv_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

void writeBig(tlv_t* p, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<tlv_t>(v);
}

uint32_t byteSum(const unsigned char* value, int length, int limit) {
  uint32_t sum = 0;
  for (int i = 0; i < length && i < limit; ++i) sum += value[i];
  return sum;
}

int sumSizeFor(uint32_t sum) {
  return sum <= 0xFF ? 1 : sum <= 0xFFFF ? 2 : sum <= 0xFFFFFF ? 3 : 4;
}

int lengthSizeFor(int length) {
  return length <= 15 ? 1 : length <= 4095 ? 2 : length <= 1048575 ? 3 : 4;
}

int headSize(const tlv_t* item) {
  return mv2018_tlv_get_taglen(item) + mv2018_tlv_get_lenlen(item) + mv2018_tlv_get_sumlen(item) +
         mv2018_tlv_get_pad16len(item);
}

// Length of the item at `pos`, or -1 when its header or body passes `end`.
long boundedLength(const tlv_t* pos, const tlv_t* end) {
  long room = end - pos;
  if (room < 1 || room < tagSize(pos) + 3) return -1;
  int s = ((lengthField(pos)[0] >> 6) & 0x03) + 1;
  if (room < tagSize(pos) + 2 + lengthSize(pos) + 1 + s) return -1;
  long length = mv2018_tlv_get_tlvlen(pos);
  return length <= room ? length : -1;
}

void fillPadding(tlv_t* pad, int p) {
  mv2018_rand_bytes(pad, p);
  for (int i = 1; i < p; i += 2) pad[i] = static_cast<tlv_t>(pad[i - 1] >> 1);
}

bool tagMatches(const tlv_t* item, const unsigned char* tag, int size) {
  return tagSize(item) == size && memcmp(item + 1, tag, static_cast<size_t>(size)) == 0;
}

// Walks a container's nested items, stopping at one whose header or body
// would end beyond it; calls visit(item) until it returns true. Returns that
// item or null.
template <typename Visit>
const tlv_t* walk(const tlv_t* container, Visit visit) {
  const tlv_t* end = container + mv2018_tlv_get_tlvlen(container);
  for (const tlv_t* pos = mv2018_get_first_tlv(container); pos < end;) {
    long length = boundedLength(pos, end);
    if (length < 0) return nullptr;
    if (visit(pos)) return pos;
    pos += length;
  }
  return nullptr;
}

}  // namespace

int mv2018_mk_tlv(tlv_t* out, int capacity, const unsigned char* tag, int taglen,
                  const unsigned char* value, int valuelen, int container) {
  if (valuelen < 0 || capacity < static_cast<long>(valuelen) + 28) return -1;
  if (valuelen == 0 || taglen < 1 || !value || !out || !tag || capacity == 0) return -2;
  if (taglen > 5) return -3;
  if (valuelen > 0x0FFFFFFF) return -1;

  uint32_t sum = byteSum(value, valuelen, kSumLimit);
  int s = sumSizeFor(sum);
  int d = lengthSizeFor(valuelen);
  int unpadded = taglen + 2 + d + 1 + s + valuelen;
  int p = (container && unpadded % 16) ? 16 - unpadded % 16 : 0;
  if (unpadded + p > capacity) return -1;

  tlv_t* w = out;
  *w++ = static_cast<tlv_t>((container ? 0x80 : 0) | (taglen << 4) | p);
  memcpy(w, tag, static_cast<size_t>(taglen));
  w += taglen;
  tlv_t r = static_cast<tlv_t>(mv2018_rand() % 255 + 1);
  *w++ = r;
  uint32_t codes = static_cast<uint32_t>(((s - 1) << 2) | (d - 1));
  writeBig(w, (codes << (8 * d - 4)) + static_cast<uint32_t>(valuelen), d);
  w += d;
  *w++ = static_cast<tlv_t>(r >> 1);
  writeBig(w, sum, s);
  w += s;
  if (p) fillPadding(w, p);
  w += p;
  memmove(w, value, static_cast<size_t>(valuelen));
  return unpadded + p;
}

int mv2018_tlv_have_tlv(const tlv_t* item) { return item[0] >> 7; }
int mv2018_tlv_get_pad16len(const tlv_t* item) { return item[0] & 0x0F; }
int mv2018_tlv_get_taglen(const tlv_t* item) { return tagSize(item) + 2; }
int mv2018_tlv_get_tag_rand(const tlv_t* item) { return item[tagSize(item) + 1]; }

const unsigned char* mv2018_tlv_get_tag(const tlv_t* item, int* size) {
  if (size) *size = tagSize(item);
  return item + 1;
}

int mv2018_tlv_get_lenlen(const tlv_t* item) { return lengthSize(item) + 1; }
int mv2018_tlv_get_len_rand(const tlv_t* item) { return lengthField(item)[lengthSize(item)]; }
int mv2018_tlv_get_sumlen(const tlv_t* item) { return ((lengthField(item)[0] >> 6) & 0x03) + 1; }

int mv2018_tlv_get_valuelen(const tlv_t* item) {
  int d = lengthSize(item);
  return static_cast<int>(readBig(lengthField(item), d) & ((1u << (8 * d - 4)) - 1));
}

unsigned mv2018_tlv_get_sum_value(const tlv_t* item) {
  return readBig(lengthField(item) + lengthSize(item) + 1, mv2018_tlv_get_sumlen(item));
}

int mv2018_tlv_get_tlvlen(const tlv_t* item) { return headSize(item) + mv2018_tlv_get_valuelen(item); }
const unsigned char* mv2018_tlv_get_value(const tlv_t* item) { return item + headSize(item); }

const tlv_t* mv2018_get_first_tlv(const tlv_t* item) {
  return mv2018_tlv_have_tlv(item) ? mv2018_tlv_get_value(item) : item;
}

int mv2018_get_tlv_count(const tlv_t* item) {
  int count = 0;
  const tlv_t* end = item + mv2018_tlv_get_tlvlen(item);
  for (const tlv_t* pos = mv2018_get_first_tlv(item); pos < end; pos += mv2018_tlv_get_tlvlen(pos))
    ++count;
  return count;
}

const tlv_t* mv2018_get_tlv_by_sno(const tlv_t* item, int n) {
  const tlv_t* end = item + mv2018_tlv_get_tlvlen(item);
  int index = 0;
  for (const tlv_t* pos = mv2018_get_first_tlv(item); pos < end; pos += mv2018_tlv_get_tlvlen(pos))
    if (++index == n) return pos;
  return nullptr;
}

int mv2018_tlv_check_rand_only(const tlv_t* item) {
  if (mv2018_tlv_get_len_rand(item) != (mv2018_tlv_get_tag_rand(item) >> 1)) return 0;
  int p = mv2018_tlv_get_pad16len(item);
  const tlv_t* pad = mv2018_tlv_get_value(item) - p;
  for (int i = 0; i < p / 2; ++i)
    if (pad[2 * i + 1] != (pad[2 * i] >> 1)) return 0;
  return 1;
}

int mv2018_tlv_check_sum_000(const tlv_t* item, int limit) {
  uint32_t sum = byteSum(mv2018_tlv_get_value(item), mv2018_tlv_get_valuelen(item), limit);
  return sum == mv2018_tlv_get_sum_value(item) ? 1 : 0;
}

int mv2018_tlv_check_sum(const tlv_t* item) { return mv2018_tlv_check_sum_000(item, kSumLimit); }

int mv2018_tlv_check_000(const tlv_t* item, int buflen, int limit) {
  if (!item) return 0;
  if (buflen > 0 && boundedLength(item, item + buflen) < 0) return 0;
  if (mv2018_tlv_get_len_rand(item) != (mv2018_tlv_get_tag_rand(item) >> 1)) return 0;
  if (!mv2018_tlv_check_sum_000(item, limit)) return 0;
  if (!mv2018_tlv_have_tlv(item)) return 1;
  const tlv_t* end = item + mv2018_tlv_get_tlvlen(item);
  long total = 0;
  int count = 0;
  for (const tlv_t* pos = mv2018_tlv_get_value(item); pos < end;) {
    long length = boundedLength(pos, end);
    if (length <= 0) return 0;
    total += length;
    ++count;
    pos += length;
  }
  return total == mv2018_tlv_get_valuelen(item) ? count : 0;
}

int mv2018_tlv_check(const tlv_t* item) { return mv2018_tlv_check_000(item, 0, kSumLimit); }
int mv2018_tlv_check_ex(const tlv_t* item, int buflen) {
  return mv2018_tlv_check_000(item, buflen, kSumLimit);
}

const tlv_t* mv2018_tlv_get_tlv_by_tag(const tlv_t* item, const unsigned char* tag, int size) {
  if (!mv2018_tlv_have_tlv(item)) return tagMatches(item, tag, size) ? item : nullptr;
  return walk(item, [&](const tlv_t* pos) { return tagMatches(pos, tag, size); });
}

const unsigned char* mv2018_tlv_get_value_by_tag(const tlv_t* item, const unsigned char* tag,
                                                 int size, int* valuelen) {
  const tlv_t* found = mv2018_tlv_get_tlv_by_tag(item, tag, size);
  if (!found) return nullptr;
  if (valuelen) *valuelen = mv2018_tlv_get_valuelen(found);
  return mv2018_tlv_get_value(found);
}

const unsigned char* mv2018_tlv_get_tagvalue_by_sno(const tlv_t* item, unsigned char* tagout,
                                                    int* tagsize, int* valuelen, int n) {
  const tlv_t* found = item;
  if (mv2018_tlv_have_tlv(item)) {
    int index = 0;
    found = walk(item, [&](const tlv_t*) { return ++index == n; });
    if (!found) return nullptr;
  }
  int t = tagSize(found);
  if (tagout) {
    int i = 0;
    for (; i < t && found[1 + i] != 0; ++i) tagout[i] = found[1 + i];
    for (; i < t; ++i) tagout[i] = 0;
  }
  if (tagsize) *tagsize = t;
  if (valuelen) *valuelen = mv2018_tlv_get_valuelen(found);
  return mv2018_tlv_get_value(found);
}

int mv2018_tlv_add_tlv(tlv_t* buffer, int capacity, const tlv_t* item, int n) {
  int at = mv2018_tlv_get_tlvlen(buffer);
  int copy = n > 0 ? n : mv2018_tlv_get_tlvlen(item);
  if (static_cast<long>(at) + copy > capacity) return -1;
  memmove(buffer + at, item, static_cast<size_t>(copy));
  return 0;
}

int mv2018_tlv_remove_tlv_by_tag(tlv_t* container, const unsigned char* tag, int size) {
  if (!mv2018_tlv_have_tlv(container)) return 0;
  const tlv_t* found = walk(container, [&](const tlv_t* pos) { return tagMatches(pos, tag, size); });
  if (!found) return 0;
  const tlv_t* value = mv2018_tlv_get_value(container);
  int valuelen = mv2018_tlv_get_valuelen(container);
  int before = static_cast<int>(found - value);
  int removed = mv2018_tlv_get_tlvlen(found);
  int remaining = valuelen - removed;
  if (remaining <= 0 || remaining > kWorkCapacity - 28) return 0;

  std::vector<tlv_t> rest(static_cast<size_t>(remaining));
  memcpy(rest.data(), value, static_cast<size_t>(before));
  memcpy(rest.data() + before, found + removed, static_cast<size_t>(remaining - before));
  std::vector<tlv_t> work(kWorkArea);
  int t = tagSize(container);
  int length = mv2018_mk_tlv(work.data(), kWorkCapacity, container + 1, t, rest.data(), remaining, 1);
  // An unpadded container can come back longer than it was: leave it alone.
  if (length <= 0 || length > mv2018_tlv_get_tlvlen(container)) return 0;
  memcpy(container, work.data(), static_cast<size_t>(length));
  return length;
}

}  // namespace zocomm
