#include "trade/gateway/mv_gset_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trade/gateway/mv_bytes.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_runtime.h"
#include "trade/gateway/mv_sm3.h"

namespace zocomm {
namespace {

constexpr int kInitialCapacity = 8888;
constexpr unsigned kHeadSize = 80;
constexpr int kReserve = 88;
constexpr size_t kKeptName = 62;
constexpr size_t kCutName = 8;

bool owned(const mv2018_gset_table_ctx_t* ctx) { return ctx && ctx->owned == 2; }

// Appends the current field length as the end offset of a finished row.
int completeRow(mv2018_gset_table_ctx_t* ctx) {
  if (static_cast<long>(ctx->head_cap) - ctx->head_len - kReserve < 4) {
    auto* bigger = static_cast<unsigned char*>(realloc(ctx->head, ctx->head_cap + 4444u));
    if (!bigger) return -796;
    ctx->head = bigger;
    ctx->head_cap += 4444u;
  }
  store32(ctx->field_len, ctx->head + ctx->head_len);
  ctx->head_len += 4;
  ctx->head_pos = ctx->head + ctx->head_len;
  ctx->rows += 1;
  return 0;
}

// Header numbers of a table that fits its capacity; false when it does not.
struct Header {
  uint32_t rows, cols, offset, length;
};
bool readHeader(const mv2018_gset_table_ctx_t* ctx, Header* h) {
  if (!ctx->head || ctx->head_cap < kHeadSize) return false;
  const unsigned char* p = ctx->head + 64;
  *h = {load32(p), load32(p + 4), load32(p + 8), load32(p + 12)};
  uint64_t rowsEnd = kHeadSize + 4ull * h->rows;
  return rowsEnd <= ctx->head_cap && uint64_t{h->offset} + h->length <= ctx->head_cap &&
         h->offset >= rowsEnd;
}

}  // namespace

int mv2018_gset_table_ctx_init(mv2018_gset_table_ctx_t* ctx, const char* name) {
  if (!ctx) return -635;
  memset(ctx, 0, sizeof *ctx);
  if (!name || !*name) return 0;
  ctx->head = static_cast<unsigned char*>(calloc(kInitialCapacity, 1));
  if (!ctx->head) return -647;
  ctx->field = static_cast<unsigned char*>(calloc(kInitialCapacity, 1));
  if (!ctx->field) {
    mv2018_gset_table_ctx_free(ctx);
    return -651;
  }
  ctx->owned = 2;
  ctx->head_cap = ctx->field_cap = kInitialCapacity;
  mv2018_rand_bytes(ctx->head, kHeadSize);
  size_t n = strlen(name);
  if (n > kKeptName) n = kCutName;
  if (mv2018_gset_set_lv(ctx->head, kHeadSize, reinterpret_cast<const unsigned char*>(name),
                         static_cast<int>(n)) <= 0) {
    mv2018_gset_table_ctx_free(ctx);
    return -660;
  }
  memcpy(ctx->name, name, n < sizeof ctx->name ? n : sizeof ctx->name - 1);
  ctx->head_len = kHeadSize;
  ctx->head_pos = ctx->head + kHeadSize;
  ctx->field_pos = ctx->field;
  return 0;
}

int mv2018_gset_table_ctx_free(mv2018_gset_table_ctx_t* ctx) {
  if (!ctx) return -1;
  if (owned(ctx)) {
    free(ctx->head);
    free(ctx->field);
  }
  memset(ctx, 0, sizeof *ctx);
  return 0;
}

int mv2018_gset_table_add_col(mv2018_gset_table_ctx_t* ctx, const char* name, char, int width,
                              int) {
  if (!owned(ctx)) return -708;
  if (!name) return -709;
  ctx->col_open += 1;
  if (mv2018_gset_table_add_field_value(ctx, reinterpret_cast<const unsigned char*>(name),
                                        static_cast<int>(strlen(name))) != 0)
    return -713;
  ctx->cols += 1;
  ctx->width_sum += width;
  return ctx->cols;
}

int mv2018_gset_table_add_col_end(mv2018_gset_table_ctx_t* ctx) {
  if (!owned(ctx)) return -729;
  if (ctx->cols <= 0) return -730;
  ctx->col_open = 0;
  if (completeRow(ctx) != 0) return -749;
  for (int c = 0; c < ctx->cols; ++c) {
    unsigned char filler[8];
    mv2018_rand_bytes(filler, sizeof filler);
    if (mv2018_gset_table_add_field_value(ctx, filler, 3) != 0) return -749;
  }
  return 0;
}

int mv2018_gset_table_add_field_value(mv2018_gset_table_ctx_t* ctx, const unsigned char* value,
                                      int length) {
  if (!owned(ctx)) return -767;
  if (!value || length < 0) return -768;
  if (ctx->field_cap - static_cast<long>(ctx->field_len) - kReserve < length) {
    size_t size = ctx->field_len + static_cast<size_t>(length) + 4532;
    auto* bigger = static_cast<unsigned char*>(realloc(ctx->field, size));
    if (!bigger) return -774;
    ctx->field = bigger;
    ctx->field_cap = static_cast<int>(size);
  }
  int n = mv2018_gset_set_lv(ctx->field + ctx->field_len,
                             ctx->field_cap - static_cast<int>(ctx->field_len), value, length);
  if (n <= 0) return -779;
  ctx->field_len += static_cast<unsigned>(n);
  ctx->field_pos = ctx->field + ctx->field_len;
  ctx->fields += 1;
  if (ctx->col_open == 0 && ctx->cols > 0 && ctx->fields % ctx->cols == 0) return completeRow(ctx);
  return 0;
}

int mv2018_gset_table_add_field_end(mv2018_gset_table_ctx_t* ctx) {
  if (!owned(ctx)) return -821;
  if (ctx->cols <= 0) return -822;
  if (ctx->rows <= 0) return -823;
  if (ctx->fields % ctx->cols != 0) return -824;
  unsigned char* p = ctx->head + 64;
  store32(static_cast<uint32_t>(ctx->rows), p);
  store32(static_cast<uint32_t>(ctx->cols), p + 4);
  store32(ctx->head_len, p + 8);
  store32(ctx->field_len, p + 12);
  if (static_cast<long>(ctx->head_cap) - ctx->head_len - kReserve < ctx->field_len) {
    unsigned size = ctx->head_len + ctx->field_len + kReserve;
    auto* bigger = static_cast<unsigned char*>(realloc(ctx->head, size));
    if (!bigger) return -834;
    ctx->head = bigger;
    ctx->head_cap = size;
  }
  memcpy(ctx->head + ctx->head_len, ctx->field, ctx->field_len);
  ctx->head_len += ctx->field_len;
  ctx->head_pos = ctx->head + ctx->head_len;
  mv2018_sm3(ctx->head + 64, static_cast<int>(ctx->head_len) - 64, ctx->head + 32);
  return static_cast<int>(ctx->head_len);
}

int mv2018_gset_table_get_table(mv2018_gset_table_ctx_t* ctx, unsigned char** out) {
  if (!ctx) return -856;
  if (!out) return -857;
  if (!ctx->head || ctx->head_len <= kHeadSize) return -858;
  *out = ctx->head;
  return static_cast<int>(ctx->head_len);
}

int mv2018_gset_table_set_wk_table(mv2018_gset_table_ctx_t* ctx, const unsigned char* bytes,
                                   int length) {
  if (!ctx) return -875;
  if (!bytes || length < static_cast<int>(kHeadSize)) return -876;
  memset(ctx, 0, sizeof *ctx);
  ctx->head = const_cast<unsigned char*>(bytes);
  ctx->head_cap = ctx->head_len = static_cast<unsigned>(length);
  ctx->head_pos = ctx->head + length;
  ctx->rows = static_cast<int>(load32(bytes + 64));
  ctx->cols = static_cast<int>(load32(bytes + 68));
  return 0;
}

int mv2018_gset_table_check_table_ex(const unsigned char* bytes, int length) {
  if (!bytes) return -910;
  if (length < static_cast<int>(kHeadSize)) return 0;
  uint32_t rows = load32(bytes + 64);
  uint64_t offset = load32(bytes + 72), fieldLength = load32(bytes + 76);
  if (rows == 0 || kHeadSize + 4ull * rows > static_cast<uint64_t>(length)) return 0;
  uint32_t last = load32(bytes + kHeadSize + 4 * (rows - 1)) & 0xFFFFFF;
  if (last != fieldLength || static_cast<uint64_t>(length) != offset + fieldLength) return 0;
  unsigned char digest[32];
  mv2018_sm3(bytes + 64, length - 64, digest);
  return memcmp(digest, bytes + 32, 32) == 0 ? 1 : 0;
}

int mv2018_gset_table_get_len(const mv2018_gset_table_ctx_t* ctx) {
  if (!ctx || !ctx->head || ctx->head_cap < kHeadSize) return -951;
  uint64_t len = uint64_t{load32(ctx->head + 72)} + load32(ctx->head + 76);
  return len > ctx->head_cap ? -958 : static_cast<int>(len);
}

int mv2018_gset_table_get_row_count(const mv2018_gset_table_ctx_t* ctx) {
  if (!ctx || !ctx->head || ctx->head_cap < kHeadSize) return -973;
  return static_cast<int>(load32(ctx->head + 64));
}

int mv2018_gset_table_get_col_count(const mv2018_gset_table_ctx_t* ctx) {
  if (!ctx || !ctx->head || ctx->head_cap < kHeadSize) return -990;
  return static_cast<int>(load32(ctx->head + 68));
}

int mv2018_gset_table_get_field_value(const mv2018_gset_table_ctx_t* ctx, int row, int col,
                                      const unsigned char** value) {
  if (!ctx || !ctx->head || !value || ctx->head_cap < kHeadSize) return -1014;
  Header h{};
  bool fits = readHeader(ctx, &h);
  if (row < 0 || static_cast<uint32_t>(row) >= h.rows) return -1015;
  if (col < 0 || static_cast<uint32_t>(col) >= h.cols) return -1016;
  if (!fits) return -1021;
  uint32_t start = row == 0 ? 0 : load32(ctx->head + kHeadSize + 4 * (row - 1));
  if (start > h.length) return -1033;
  int headlen = 0, len = 0;
  const unsigned char* p = nullptr;
  if (mv2018_gset_get_lv_by_sno(ctx->head + h.offset + start, static_cast<int>(h.length - start),
                                col + 1, &headlen, &len, &p) < 0)
    return -1043;
  *value = p;
  return len;
}

int mv2018_gset_table_get_col_sno_by_name(const mv2018_gset_table_ctx_t* ctx, const char* name) {
  if (!ctx || !ctx->head || !name) return -1060;
  int cols = mv2018_gset_table_get_col_count(ctx);
  size_t n = strlen(name);
  for (int c = 0; c < cols; ++c) {
    const unsigned char* v = nullptr;
    int len = mv2018_gset_table_get_field_value(ctx, 0, c, &v);
    if (len <= 0) return -1065;
    if (static_cast<size_t>(len) > n && memcmp(v, name, n) == 0) return c;
  }
  return -1;
}

int mv2018_gset_table_get_col_name_by_index(const mv2018_gset_table_ctx_t* ctx, int index,
                                            char* buffer, int size) {
  if (!ctx || !buffer || size <= 0) return -1085;
  const unsigned char* v = nullptr;
  int len = mv2018_gset_table_get_field_value(ctx, 0, index, &v);
  if (len <= 0) return -1088;
  size_t n = strnlen(reinterpret_cast<const char*>(v), static_cast<size_t>(len));
  if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  memcpy(buffer, v, n);
  buffer[n] = '\0';
  return 0;
}

int mv2018_gset_table_get_table2str(const mv2018_gset_table_ctx_t* ctx, char** out) {
  if (!ctx || !out) return -1121;
  int rows = mv2018_gset_table_get_row_count(ctx);
  int cols = mv2018_gset_table_get_col_count(ctx);
  if (rows < 0 || cols < 0) return -1121;
  std::string text;
  for (int r = 2; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const unsigned char *name = nullptr, *field = nullptr;
      int nl = mv2018_gset_table_get_field_value(ctx, 0, c, &name);
      int fl = mv2018_gset_table_get_field_value(ctx, r, c, &field);
      if (nl <= 0 || fl <= 0) return -1121;
      text.append(reinterpret_cast<const char*>(name),
                  strnlen(reinterpret_cast<const char*>(name), nl));
      text += '=';
      text.append(reinterpret_cast<const char*>(field),
                  strnlen(reinterpret_cast<const char*>(field), fl));
      text += '&';
    }
    text += ';';
  }
  char* copy = static_cast<char*>(malloc(text.size() + 1));
  if (!copy) return -1121;
  memcpy(copy, text.c_str(), text.size() + 1);
  *out = copy;
  return static_cast<int>(text.size());
}

int mv2018_gset_table_free_str(char* text) {
  free(text);
  return 0;
}

}  // namespace zocomm
