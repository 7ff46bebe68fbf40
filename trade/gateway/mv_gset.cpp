#include "trade/gateway/mv_gset.h"

#include <cstdlib>
#include <cstring>

#include "trade/gateway/mv_runtime.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_tlv.h"

namespace zocomm {
namespace {

constexpr int kInitialCapacity = 8888;
constexpr int kReserve = 88;
constexpr int kGrowth = 4444;
constexpr unsigned char kSetTag = 0x88;
constexpr unsigned char kAppTag = 0x89;

// Makes room for a value of `need` bytes behind `len` used bytes.
bool reserve(unsigned char** buf, unsigned char** pos, int* cap, unsigned len, int need) {
  if (*cap - static_cast<int>(len) - kReserve >= need) return true;
  int grow = need < kGrowth + 1 ? kGrowth : need + kGrowth;
  auto* bigger = static_cast<unsigned char*>(realloc(*buf, static_cast<size_t>(*cap + grow)));
  if (!bigger) return false;
  memset(bigger + *cap, 0, static_cast<size_t>(grow));
  *buf = bigger;
  *cap += grow;
  *pos = bigger + len;
  return true;
}

int append(unsigned char** buf, unsigned char** pos, int* cap, unsigned* len,
           const unsigned char* tag, int taglen, const unsigned char* value, int valuelen,
           int container, int allocCode, int refusedCode) {
  if (valuelen < 0 || !reserve(buf, pos, cap, *len, valuelen)) return allocCode;
  int n = mv2018_mk_tlv(*pos, valuelen + 66, tag, taglen, value, valuelen, container);
  if (n <= 0) return refusedCode;
  *pos += n;
  *len += static_cast<unsigned>(n);
  return n;
}

void release(unsigned char* buf, int cap) {
  if (!buf) return;
  mv2018_wipe(buf, static_cast<unsigned long>(cap));
  free(buf);
}

const tlv_t* appPart(const mv2018_gset_ctx_t* ctx) {
  return mv2018_tlv_get_tlv_by_tag(ctx->app_buf, &kAppTag, 1);
}

int itemBySno(const tlv_t* container, unsigned char* tag, int* taglen, int* valuelen,
              const unsigned char** value, int n) {
  unsigned char t[8] = {0};
  int size = 0, len = 0;
  const unsigned char* v = mv2018_tlv_get_tagvalue_by_sno(container, t, &size, &len, n);
  if (!v) return -1;
  memcpy(tag, t, sizeof t);
  *taglen = size;
  *valuelen = len;
  *value = v;
  return 0;
}

}  // namespace

int mv2018_gset_ctx_init(mv2018_gset_ctx_t* ctx) {
  if (!ctx) return -26;
  memset(ctx, 0, sizeof *ctx);
  ctx->owned = 1;
  ctx->sys_buf = static_cast<unsigned char*>(calloc(kInitialCapacity, 1));
  if (!ctx->sys_buf) {
    mv2018_gset_ctx_free(ctx);
    return -34;
  }
  ctx->app_buf = static_cast<unsigned char*>(calloc(kInitialCapacity, 1));
  if (!ctx->app_buf) {
    mv2018_gset_ctx_free(ctx);
    return -38;
  }
  ctx->sys_cap = ctx->app_cap = kInitialCapacity;
  ctx->sys_pos = ctx->sys_buf;
  ctx->app_pos = ctx->app_buf;
  mv2018_rand_bytes(ctx->filler, sizeof ctx->filler);
  return 0;
}

int mv2018_gset_ctx_free(mv2018_gset_ctx_t* ctx) {
  if (!ctx) return -1;
  if (ctx->owned) {
    release(ctx->sys_buf, ctx->sys_cap);
    release(ctx->app_buf, ctx->app_cap);
  }
  memset(ctx, 0, sizeof *ctx);
  return 0;
}

int mv2018_gset_add_app_data_ex(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char* value, int valuelen, int container) {
  if (!ctx || !ctx->owned || !ctx->app_buf) return -84;
  if (!value) return -85;
  return append(&ctx->app_buf, &ctx->app_pos, &ctx->app_cap, &ctx->app_len, tag, taglen, value,
                valuelen, container, -94, -101);
}

int mv2018_gset_add_app_data(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                             const unsigned char* value, int valuelen) {
  return mv2018_gset_add_app_data_ex(ctx, tag, taglen, value, valuelen, 0);
}

int mv2018_gset_add_sys_data_ex(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char* value, int valuelen, int container) {
  if (!ctx || !ctx->owned || !ctx->sys_buf) return -129;
  if (!value) return -133;
  return append(&ctx->sys_buf, &ctx->sys_pos, &ctx->sys_cap, &ctx->sys_len, tag, taglen, value,
                valuelen, container, -143, -150);
}

int mv2018_gset_add_sys_data(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                             const unsigned char* value, int valuelen) {
  return mv2018_gset_add_sys_data_ex(ctx, tag, taglen, value, valuelen, 0);
}

int mv2018_gset_add_app_data_end(mv2018_gset_ctx_t* ctx) {
  if (!ctx || !ctx->owned || !ctx->sys_buf) return -174;
  if (ctx->app_len == 0) return -178;
  int n = append(&ctx->sys_buf, &ctx->sys_pos, &ctx->sys_cap, &ctx->sys_len, &kAppTag, 1,
                 ctx->app_buf, static_cast<int>(ctx->app_len), 1, -178, -178);
  return n;
}

int mv2018_gset_add_sys_data_end(mv2018_gset_ctx_t* ctx) {
  if (!ctx || !ctx->owned || !ctx->sys_buf) return -195;
  if (ctx->sys_len == 0) return -203;
  int cap = static_cast<int>(ctx->sys_len) + kReserve;
  if (cap < ctx->app_cap) cap = ctx->app_cap;
  auto* out = static_cast<unsigned char*>(calloc(static_cast<size_t>(cap), 1));
  if (!out) return -203;
  int n = mv2018_mk_tlv(out, cap, &kSetTag, 1, ctx->sys_buf, static_cast<int>(ctx->sys_len), 1);
  if (n <= 0) {
    free(out);
    return -203;
  }
  release(ctx->app_buf, ctx->app_cap);
  ctx->app_buf = out;
  ctx->app_cap = cap;
  ctx->app_len = static_cast<unsigned>(n);
  ctx->app_pos = out + n;
  return n;
}

int mv2018_gset_get_gset(mv2018_gset_ctx_t* ctx, unsigned char** out) {
  if (!ctx) return -223;
  if (!out) return -224;
  if (!ctx->app_buf || ctx->app_len == 0) return -225;
  *out = ctx->app_buf;
  return static_cast<int>(ctx->app_len);
}

int mv2018_gset_check_gset(const unsigned char* bytes, int length) {
  if (!bytes) return -242;
  return mv2018_tlv_check_ex(bytes, length);
}

int mv2018_gset_set_wk_gset(mv2018_gset_ctx_t* ctx, const unsigned char* bytes, int length) {
  if (!ctx) return -255;
  if (!bytes || length <= 0) return -256;
  memset(ctx, 0, sizeof *ctx);
  ctx->app_buf = const_cast<unsigned char*>(bytes);
  ctx->app_pos = ctx->app_buf + length;
  ctx->app_cap = length;
  ctx->app_len = static_cast<unsigned>(length);
  return 0;
}

int mv2018_gset_get_sys_data_ex(const mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char** value) {
  if (!ctx || !ctx->app_buf) return -280;
  if (!tag || !value) return -281;
  int len = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(ctx->app_buf, tag, taglen, &len);
  if (!v || len <= 0) return -288;
  *value = v;
  return len;
}

int mv2018_gset_get_app_data_ex(const mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char** value) {
  if (!ctx || !ctx->app_buf) return -352;
  if (!tag || !value) return -353;
  const tlv_t* app = appPart(ctx);
  if (!app) return -361;
  int len = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(app, tag, taglen, &len);
  if (!v || len <= 0) return -369;
  *value = v;
  return len;
}

int mv2018_gset_get_app_data_count(const mv2018_gset_ctx_t* ctx) {
  if (!ctx || !ctx->app_buf) return -307;
  const tlv_t* app = appPart(ctx);
  if (!app) return -315;
  return mv2018_tlv_check_ex(app, 0);
}

int mv2018_gset_get_sys_data_count(const mv2018_gset_ctx_t* ctx) {
  if (!ctx || !ctx->app_buf) return -331;
  return mv2018_tlv_check_ex(ctx->app_buf, static_cast<int>(ctx->app_len));
}

int mv2018_gset_get_app_data_by_sno(const mv2018_gset_ctx_t* ctx, unsigned char* tag, int* taglen,
                                    int* valuelen, const unsigned char** value, int n) {
  if (!ctx || !ctx->app_buf) return -390;
  if (!tag || !taglen || !valuelen || !value) return -391;
  const tlv_t* app = appPart(ctx);
  if (!app) return -399;
  return itemBySno(app, tag, taglen, valuelen, value, n) == 0 ? 0 : -403;
}

int mv2018_gset_get_sys_data_by_sno(const mv2018_gset_ctx_t* ctx, unsigned char* tag, int* taglen,
                                    int* valuelen, const unsigned char** value, int n) {
  if (!ctx || !ctx->app_buf) return -424;
  if (!tag || !taglen || !valuelen || !value) return -425;
  return itemBySno(ctx->app_buf, tag, taglen, valuelen, value, n) == 0 ? 0 : -429;
}

}  // namespace zocomm
