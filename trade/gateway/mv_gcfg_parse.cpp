// Decrypting, parsing and checking one container.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <cstring>
#include <initializer_list>

#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/mv_sm2.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4_keyed.h"

namespace zocomm {
namespace {

// A container passes through two stages: mv2018_gcfg_f2m decrypts the file into an image, and
// mv2018_gcfg_f2m_set_wkset turns the image into nested views and compares the configuration's
// digest with the one in the sign set. The signature over that digest is a separate step, which
// callers must add before relying on any value. The getxyz functions then copy keys out of the INI
// table, and mv2018_gcfg_check_peer_scrt runs the whole chain, without decryption, on an image in
// memory.
constexpr int kDigest = 32;
constexpr int kKeyText = 88;
constexpr int kSerial = 32;
constexpr int kColSection = 1, kColName = 2, kColValue = 3;

// Key id and sign flag are system items of the outer set; 21 and 22 are its nested sets. Digest, R
// and S are read from the sign set, and the INI table from the configuration set.
const unsigned char kTagKeyId = 26, kTagSignFlag = 27, kTagCfg = 21, kTagSign = 22;
const unsigned char kTagDigest = 25, kTagR = 18, kTagS = 19, kTagIni = 16;

void copyShort(char* dst, const unsigned char* v, int len) {
  memset(dst, 0, 8);
  // Keeps byte 7 zero, so a 10 byte value is cut to its first 7 and still ends as a string. len
  // must not be negative.
  memcpy(dst, v, static_cast<size_t>(len < 7 ? len : 7));
}

// A nested data set: pointer, length and view, or the failing code.
int viewSet(const mv2018_gset_ctx_t* from, unsigned char tag, int missing, int empty, int bad,
            int view, mv2018_gset_ctx_t* out, unsigned char** ptr, int* len) {
  const unsigned char* v = nullptr;
  int n = mv2018_gset_get_app_data_ex(from, &tag, 1, &v);
  if (n <= 0) return missing;
  if (!v) return empty;
  // The nested set is checked before a view is put on it. The pointer handed back is the one found
  // in the outer set; nothing is copied here.
  if (mv2018_gset_check_gset(v, n) <= 0) return bad;
  *ptr = const_cast<unsigned char*>(v);
  *len = n;
  return mv2018_gset_set_wk_gset(out, v, n) == 0 ? 0 : view;
}

// Ties the configuration to the signature, which covers only the digest stored in the sign set.
// ctx->cfg_digest must have been computed before.
int checkSignDigest(mv2018_gcfg_ctx_t* ctx) {
  const unsigned char* v = nullptr;
  int n = mv2018_gset_get_app_data_ex(&ctx->sign_set, &kTagDigest, 1, &v);
  if (n <= 0) return -686;
  if (!v) return -687;
  unsigned char expected[88] = {0};
  memcpy(expected, ctx->cfg_digest, kDigest);
  // A value shorter than the digest would match on a prefix alone.
  if (n < kDigest || memcmp(v, expected, static_cast<size_t>(n < 87 ? n : 87)) != 0) return -688;
  return 0;
}

// Hex text of an application item of the sign set, read into `out`.
int readNumber(mv2018_gcfg_ctx_t* ctx, unsigned char tag, BIGNUM** out, int missing, int empty,
               int bad) {
  const unsigned char* v = nullptr;
  int n = mv2018_gset_get_app_data_ex(&ctx->sign_set, &tag, 1, &v);
  if (n <= 0) return missing;
  if (!v) return empty;
  char text[888] = {0};
  memcpy(text, v, static_cast<size_t>(n < 887 ? n : 887));
  // BN_hex2bn returns the number of digits read, so 0 means that no number was found. It reuses
  // the BIGNUM that *out already points to.
  return BN_hex2bn(out, text) > 0 ? 0 : bad;
}

// VALUE of the last row (row 1 excepted) whose SECTION, NAME or VALUE is
// `what`; row 0 when none matches. Returns the row.
int lastRowFor(const mv2018_gset_table_ctx_t* t, const char* what) {
  int rows = mv2018_gset_table_get_row_count(t);
  int found = 0;
  for (int r = 2; r < rows; ++r) {
    for (int c : {kColSection, kColName, kColValue}) {
      const unsigned char* v = nullptr;
      int n = mv2018_gset_table_get_field_value(t, r, c, &v);
      // n includes the stored zero, so a field "pax" is compared over 4 bytes and "paxy" does not
      // match.
      if (n > 0 && strncmp(reinterpret_cast<const char*>(v), what, static_cast<size_t>(n)) == 0) {
        found = r;
        // Leaves only the column loop. The rows go on, so with matches in rows 4 and 9 the result
        // is 9.
        break;
      }
    }
  }
  return found;
}

// Copies the row's VALUE with its zero into `out` of `size` bytes.
int copyValue(const mv2018_gset_table_ctx_t* t, int row, char* out, int size) {
  const unsigned char* v = nullptr;
  int n = mv2018_gset_table_get_field_value(t, row, kColValue, &v);
  if (n <= 0 || n > size) return -1;
  memcpy(out, v, static_cast<size_t>(n));
  out[n - 1] = '\0';
  return n;
}

}  // namespace

// Removes two layers with the same key: the file is decrypted, 32 leading bytes are skipped, and
// the rest is decrypted again. With outerlen 132, 100 bytes go into the second step. On success
// ctx owns the image; pass a context that holds none, because the pointer is overwritten.
int mv2018_gcfg_f2m(mv2018_gcfg_ctx_t* ctx, const unsigned char* key, int keylen,
                    const char* path) {
  unsigned char* outer = nullptr;
  int outerlen = 0;
  if (!ctx || mv2018_sm4_f2m(key, keylen, path, &outer, &outerlen) != 0 || outerlen <= kDigest) {
    mv2018_free_ppuc_output(&outer, outerlen);
    return -578;
  }
  unsigned char* image = nullptr;
  int imagelen = 0;
  int rc = mv2018_sm4_m2m_decrypt(key, keylen, reinterpret_cast<const char*>(outer + kDigest),
                                  outerlen - kDigest, &image, &imagelen);
  mv2018_free_ppuc_output(&outer, outerlen);
  if (rc != 0) {
    mv2018_free_ppuc_output(&image, imagelen);
    return -582;
  }
  if (!image) return -583;
  if (imagelen <= 0) {
    mv2018_free_ppuc_output(&image, imagelen);
    return -584;
  }
  ctx->image = image;
  ctx->image_len = imagelen;
  return 0;
}

// Success means that the structure is sound and the digests agree. An unsigned container passes
// too, so callers look at sign_flag and verify the signature themselves. On failure the image
// stays in ctx for the caller to release.
int mv2018_gcfg_f2m_set_wkset(mv2018_gcfg_ctx_t* ctx) {
  if (!ctx || !ctx->image) return -619;
  if (ctx->image_len <= kDigest) return -620;
  const unsigned char* set = ctx->image + kDigest;
  int setlen = ctx->image_len - kDigest;
  if (mv2018_gset_set_wk_gset(&ctx->gcfg_set, set, setlen) != 0) return -623;
  if (mv2018_gset_check_gset(set, setlen) <= 0) return -626;
  const unsigned char* v = nullptr;
  int n = mv2018_gset_get_sys_data_ex(&ctx->gcfg_set, &kTagKeyId, 1, &v);
  if (n <= 0) return -635;
  if (!v) return -636;
  copyShort(ctx->key_id, v, n);
  n = mv2018_gset_get_sys_data_ex(&ctx->gcfg_set, &kTagSignFlag, 1, &v);
  if (n <= 0) return -643;
  if (!v) return -644;
  copyShort(ctx->sign_flag, v, n);
  int rc = viewSet(&ctx->gcfg_set, kTagCfg, -651, -652, -656, -664, &ctx->cfg_set, &ctx->cfg_ptr,
                   &ctx->cfg_len);
  if (rc != 0) return rc;
  // Has to come before checkSignDigest, which reads this result.
  mv2018_sm3(ctx->cfg_ptr, ctx->cfg_len, ctx->cfg_digest);
  rc = viewSet(&ctx->gcfg_set, kTagSign, -670, -671, -674, -680, &ctx->sign_set, &ctx->sign_ptr,
               &ctx->sign_len);
  if (rc != 0) return rc;
  if ((rc = checkSignDigest(ctx)) != 0) return rc;
  n = mv2018_gset_get_app_data_ex(&ctx->cfg_set, &kTagIni, 1, &v);
  if (n <= 0) return -696;
  if (!v) return -697;
  if (mv2018_gset_table_check_table_ex(v, n) != 1) return -700;
  return mv2018_gset_table_set_wk_table(&ctx->ini_table, v, n) == 0 ? 0 : -703;
}

int mv2018_gcfg_set_name(mv2018_gcfg_ctx_t* ctx, const char* name, int length) {
  if (!ctx || !name || length < 0 || length > 87) return -1;
  memset(ctx->name, 0, sizeof ctx->name);
  memcpy(ctx->name, name, static_cast<size_t>(length));
  return 0;
}

int mv2018_gcfg_ctx_free(mv2018_gcfg_ctx_t* ctx) {
  if (!ctx) return -1;
  // With parts at 0 the sets are only cleared, not freed. The image is not freed here in either
  // case, so its owner must have released it or kept another pointer to it.
  if (ctx->parts > 0) {
    mv2018_gset_ctx_free(&ctx->cfg_set);
    mv2018_gset_ctx_free(&ctx->sign_set);
    mv2018_gset_ctx_free(&ctx->gcfg_set);
    mv2018_gset_table_ctx_free(&ctx->ini_table);
  }
  memset(ctx, 0, sizeof *ctx);
  return 0;
}

// Verifies the signature over the digest in the sign set and returns 32 on success. The set must
// have gone through mv2018_gcfg_f2m_set_wkset, which proves that this digest belongs to the
// configuration.
int mv2018_pubkey_verify_gset_sign(mv2018_gcfg_ctx_t* ctx, const char* x, const char* y) {
  if (!ctx || !x || !y) return -500;
  EC_GROUP* group = nullptr;
  if (mv2018_init_ec_group(&group) != 0) return -500;
  ECDSA_SIG* sig = ECDSA_SIG_new();
  EC_POINT* pub = EC_POINT_new(group);
  BN_CTX* bn = BN_CTX_new();
  BIGNUM *px = BN_new(), *py = BN_new(), *r = BN_new(), *s = BN_new();
  unsigned char digest[88] = {0};
  const unsigned char* v = nullptr;
  int n = 0;
  int rc = !sig ? -502 : !pub ? -505 : !bn ? -508 : (!px || !py || !r || !s) ? -512 : 0;
  if (rc == 0 && !BN_hex2bn(&px, x)) rc = -514;
  if (rc == 0 && !BN_hex2bn(&py, y)) rc = -515;
  if (rc == 0 && !EC_POINT_set_affine_coordinates(group, pub, px, py, bn)) rc = -516;
  if (rc == 0 && (n = mv2018_gset_get_app_data_ex(&ctx->sign_set, &kTagDigest, 1, &v)) <= 0)
    rc = -521;
  if (rc == 0 && !v) rc = -522;
  if (rc == 0) memcpy(digest, v, static_cast<size_t>(n < 87 ? n : 87));
  if (rc == 0) rc = readNumber(ctx, kTagR, &r, -528, -529, -531);
  if (rc == 0) rc = readNumber(ctx, kTagS, &s, -536, -537, -539);
  // After ECDSA_SIG_set0 the signature owns both numbers. Clearing the pointers keeps the BN_free
  // calls below from freeing them a second time.
  if (rc == 0 && ECDSA_SIG_set0(sig, r, s)) r = s = nullptr;
  if (rc == 0) rc = mv2018_sm2_do_verify_ex(group, digest, kDigest, sig, pub) == 1 ? 32 : -541;
  BN_free(px);
  BN_free(py);
  BN_free(r);
  BN_free(s);
  BN_CTX_free(bn);
  EC_POINT_free(pub);
  ECDSA_SIG_free(sig);
  EC_GROUP_free(group);
  return rc;
}

// x and y need 88 bytes, sno 32.
int mv2018_getxyz_from_pub_gcfg(mv2018_gcfg_ctx_t* ctx, char* x, char* y, char* sno, int* ylen) {
  if (!ctx || !x || !y || !sno || !ylen) return -1514;
  const mv2018_gset_table_ctx_t* t = &ctx->ini_table;
  int rx = lastRowFor(t, "pax"), ry = lastRowFor(t, "pay"), rs = lastRowFor(t, "sno");
  int rc = 0;
  if (rx == 0 || ry == 0)
    rc = -1514;
  else if (copyValue(t, rx, x, kKeyText) <= 0)
    rc = -1516;
  else if ((*ylen = copyValue(t, ry, y, kKeyText)) <= 0)
    rc = -1519;
  else if (copyValue(t, rs, sno, kSerial) <= 0)
    rc = -1523;
  // The table view is cleared on success and on failure, so the context must be parsed again
  // before another value can be read.
  memset(&ctx->ini_table, 0, sizeof ctx->ini_table);
  return rc;
}

int mv2018_getxyz_from_pri_gcfg(mv2018_gcfg_ctx_t* ctx, char* key, int* keylen) {
  if (!ctx || !key || !keylen) return -1560;
  int row = lastRowFor(&ctx->ini_table, "pri");
  int rc = 0;
  if (row == 0)
    rc = -1560;
  else if ((*keylen = copyValue(&ctx->ini_table, row, key, kKeyText)) <= 0)
    rc = -1562;
  memset(&ctx->ini_table, 0, sizeof ctx->ini_table);
  return rc;
}

int mv2018_gcfg_check_peer_scrt(const unsigned char* image, int length, const char* rootX,
                                const char* rootY, char* x, char* y, char* sno, int* ylen) {
  mv2018_gcfg_ctx_t ctx;
  memset(&ctx, 0, sizeof ctx);
  // The image is borrowed from the caller. The context is therefore only cleared at the end and
  // nothing is freed.
  ctx.image = const_cast<unsigned char*>(image);
  ctx.image_len = length;
  int rc = 0;
  if (!image || mv2018_gcfg_f2m_set_wkset(&ctx) != 0)
    rc = -401;
  else if (ctx.sign_flag[0] != 'Y')
    rc = -414;
  else if (mv2018_pubkey_verify_gset_sign(&ctx, rootX, rootY) != 32)
    rc = -409;
  else if (mv2018_getxyz_from_pub_gcfg(&ctx, x, y, sno, ylen) != 0)
    rc = -421;
  memset(&ctx, 0, sizeof ctx);
  return rc;
}

}  // namespace zocomm
