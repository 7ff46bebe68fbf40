// The root password store and the start-up loading of the client's keys.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_runtime.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4_keyed.h"

namespace zocomm {

// The password store below is shared by init, set, get and release, which run in that order.
// Setting hashes the password, encrypts the digest under a random memory key and keeps the
// ciphertext; getting decrypts it again. The two loaders at the end use that result to open the
// container folders, check signatures against a root key and copy single values out. Both loaders
// release the store and wipe the containers they used before returning.
unsigned char* puc_gcfg_root_rand = nullptr;
unsigned char* puc_gcfg_root_pw = nullptr;
unsigned char* puc_gcfg_root_pwpw = nullptr;
char* puc_gcfg_root_pw_sm4_m2m_output = nullptr;
int i_gcfg_root_pw_sm4_m2m_output = 0;

namespace {

constexpr int kMemoryKey = 16;
constexpr int kDigest = 32;
// Allocated sizes, which releaseBuffer needs to wipe a whole block before freeing it. They count
// only while the matching pointer is not null.
int g_randSize, g_pwSize, g_pwpwSize;

void releaseBuffer(unsigned char*& buffer, int size) {
  if (!buffer) return;
  mv2018_wipe(buffer, static_cast<unsigned long>(size));
  free(buffer);
  buffer = nullptr;
}

void releaseKeptOutput() {
  if (!puc_gcfg_root_pw_sm4_m2m_output) return;
  mv2018_wipe(puc_gcfg_root_pw_sm4_m2m_output,
              static_cast<unsigned long>(i_gcfg_root_pw_sm4_m2m_output));
  free(puc_gcfg_root_pw_sm4_m2m_output);
  puc_gcfg_root_pw_sm4_m2m_output = nullptr;
  i_gcfg_root_pw_sm4_m2m_output = 0;
}

// The container key, kept in the store; the caller wipes `*key`.
int storeAndFetch(const unsigned char* password, int length, unsigned char** key, int* keylen) {
  if (mv2018_gcfg_root_pw_init() != 0 || mv2018_gcfg_set_root_pw(password, length) != 0 ||
      mv2018_gcfg_get_root_pw(key, keylen) != 0)
    return -1;
  return 0;
}

// Registers "<name>/" and reloads every registered folder with the key.
int loadFolder(const char* name, const unsigned char* key, int keylen) {
  char folder[32];
  // n is the untruncated length and is passed on as it is, so a name may have at most 30
  // characters here. "crt/gcfg_users" gives n = 15 with the slash.
  int n = snprintf(folder, sizeof folder, "%s/", name);
  if (mv2018_gcfg_add_dir_name(folder, n) != 0) return -1;
  // The first 32 bytes of the decrypted result are skipped and the rest is the key.
  // mv2018_gcfg_get_root_pw has already refused results of 32 bytes or less.
  return mv2018_gcfg_load_init(key + kDigest, keylen - kDigest);
}

// Copies the value with its zero into `out` of `size` bytes; its length.
int copyKeyValue(const char* folder, const char* container, const char* ini, const char* section,
                 const char* key, char* out, int size) {
  const char* v = nullptr;
  int n = 0;
  // n counts the stored zero: a value of 12 characters has n = 13 and needs a size of at least 13.
  // A longer value is refused, not cut.
  if (mv2018_gcfg_get_key_value(folder, container, ini, section, "INI", key, &v, &n) != 0 || !v ||
      n <= 0 || n > size)
    return -1;
  memcpy(out, v, static_cast<size_t>(n));
  out[n - 1] = '\0';
  return n;
}

// Clears a loaded context once its values are copied out.
void wipeContext(mv2018_gcfg_ctx_t* ctx) {
  if (!ctx) return;
  if (ctx->image) {
    mv2018_wipe(ctx->image, static_cast<unsigned long>(ctx->image_len));
    free(ctx->image);
  }
  // The registry still holds this entry. With image and name cleared, a later release does not
  // free the image twice and the name lookup passes over it.
  memset(ctx, 0, sizeof *ctx);
}

int checkSigned(mv2018_gcfg_ctx_t* ctx, const char* x, const char* y) {
  // Unsigned containers are refused: the signature is what binds them.
  if (ctx->sign_flag[0] != 'Y') return -1;
  // The verification reports success as 32, not 0; its error codes are negative.
  return mv2018_pubkey_verify_gset_sign(ctx, x, y) == 32 ? 0 : -1;
}

}  // namespace

int mv2018_gcfg_root_pw_init() {
  // Drops what an earlier init left, so calling init on a filled store does not leak.
  mv2018_gcfg_root_relase();
  // A non-negative draw gives 32 to 380 bytes. mv2018_gcfg_set_root_pw hashes the first 32 bytes,
  // so the block must not get smaller than that.
  g_randSize = 4 * (8 + mv2018_rand() % 88);
  if (!(puc_gcfg_root_rand = static_cast<unsigned char*>(calloc(g_randSize, 1)))) return -1118;
  g_pwSize = 8 * (88 + mv2018_rand() % 8);
  if (!(puc_gcfg_root_pw = static_cast<unsigned char*>(calloc(g_pwSize, 1)))) return -1125;
  g_pwpwSize = 8 * (88 + mv2018_rand() % 8);
  if (!(puc_gcfg_root_pwpw = static_cast<unsigned char*>(calloc(g_pwpwSize, 1)))) return -1132;
  // Fills bytes 0 to 15, exactly the kMemoryKey bytes used for encryption, four per round with the
  // high byte first.
  for (int i = 0; i < 4; ++i) {
    uint32_t r = static_cast<uint32_t>(mv2018_rand()) ^ (static_cast<uint32_t>(mv2018_rand()) << 1);
    for (int b = 0; b < 4; ++b)
      puc_gcfg_root_pwpw[4 * i + b] = static_cast<unsigned char>(r >> (24 - 8 * b));
  }
  return 0;
}

int mv2018_gcfg_set_root_pw(const unsigned char* password, int length) {
  if (!puc_gcfg_root_pw || !puc_gcfg_root_pwpw || !puc_gcfg_root_rand || !password) return -1200;
  mv2018_sm3(password, length, puc_gcfg_root_pw);
  // A second call replaces the ciphertext, so the earlier one is wiped and freed first.
  releaseKeptOutput();
  char* out = nullptr;
  int outlen = 0;
  int rc = mv2018_sm4_m2m_encrypt(puc_gcfg_root_pwpw, kMemoryKey, puc_gcfg_root_pw, kDigest, &out,
                                  &outlen);
  // Overwrites the password digest as soon as it has been encrypted. This stands before the test
  // of rc so that the digest is also replaced when encryption failed.
  mv2018_sm3(puc_gcfg_root_rand, kDigest, puc_gcfg_root_pw);
  if (rc != 0) {
    free(out);
    return -1200;
  }
  if (!out) return -1201;
  if (outlen <= 0) {
    free(out);
    return -1202;
  }
  // The store owns the ciphertext from here on; releaseKeptOutput frees it.
  puc_gcfg_root_pw_sm4_m2m_output = out;
  i_gcfg_root_pw_sm4_m2m_output = outlen;
  return 0;
}

// On success the caller owns *out and has to wipe and free it. The failure paths after a
// decryption leave nothing to free.
int mv2018_gcfg_get_root_pw(unsigned char** out, int* outlen) {
  if (!out || !outlen || !puc_gcfg_root_pwpw || !puc_gcfg_root_pw_sm4_m2m_output) return -1250;
  if (mv2018_sm4_m2m_decrypt(puc_gcfg_root_pwpw, kMemoryKey, puc_gcfg_root_pw_sm4_m2m_output,
                             i_gcfg_root_pw_sm4_m2m_output, out, outlen) != 0) {
    mv2018_free_ppuc_output(out, *outlen);
    return -1250;
  }
  if (!*out) return -1251;
  if (*outlen <= kDigest) {
    mv2018_free_ppuc_output(out, *outlen);
    return -1252;
  }
  return 0;
}

// Null buffers are skipped, so this also works after an init that failed halfway, and a second
// call does nothing.
void mv2018_gcfg_root_relase() {
  releaseBuffer(puc_gcfg_root_rand, g_randSize);
  releaseBuffer(puc_gcfg_root_pw, g_pwSize);
  releaseBuffer(puc_gcfg_root_pwpw, g_pwpwSize);
  releaseKeptOutput();
}

// Checks the root container against the CA key from the settings, then copies the pair found in
// section keyId. x and y need 100 bytes each, and *ylen counts the closing zero. The outputs count
// only when 0 is returned.
int mv2018_load_root_gcfg_pub(const char* keyId, const unsigned char* password, int length, char* x,
                              char* y, int* ylen) {
  unsigned char* key = nullptr;
  int keylen = 0;
  int rc = 0;
  if (!keyId || !x || !y || !ylen || storeAndFetch(password, length, &key, &keylen) != 0) {
    rc = -1339;
  } else {
    rc = loadFolder("crt/gcfg_roots", key, keylen) == 0 ? 0 : -1346;
    mv2018_free_ppuc_output(&key, keylen);
  }
  mv2018_gcfg_ctx_t* root = nullptr;
  const char* kFolder = "crt/gcfg_roots";
  if (rc == 0 && !(root = mv2018_gcfg_get_gcfg_st(kFolder, "root_pub", "mv2018_root_pub_key")))
    rc = -1350;
  const GatewaySettings& s = gatewaySettings();
  if (rc == 0 && checkSigned(root, s.caPublicKeyX.c_str(), s.caPublicKeyY.c_str()) != 0) rc = -1352;
  if (rc == 0 && copyKeyValue(kFolder, "root_pub", "mv2018_root_pub_key", keyId, "pax", x, 100) < 0)
    rc = -1354;
  if (rc == 0 &&
      (*ylen = copyKeyValue(kFolder, "root_pub", "mv2018_root_pub_key", keyId, "pay", y, 100)) < 0)
    rc = -1360;
  mv2018_gcfg_root_relase();
  wipeContext(root);
  return rc;
}

// Steps run while rc is 0, so the first failure decides the code and the cleanup at the end is
// still reached. Some outputs are written before the signatures are checked; the caller may use
// them only when 0 is returned.
int mv2018_load_user_gcfg(const unsigned char* password, int length, char* rootX, char* rootY,
                          char* pri, char* pubX, char* pubY, int* pubYlen, unsigned char* image,
                          int* imagelen, char* notAfter, char* sno) {
  const char* kFolder = "crt/gcfg_users";
  unsigned char* key = nullptr;
  int keylen = 0;
  int rc = 0;
  if (!rootX || !rootY || !pri || !pubX || !pubY || !pubYlen || !image || !imagelen || !notAfter ||
      !sno || storeAndFetch(password, length, &key, &keylen) != 0) {
    rc = -1393;
  } else {
    rc = loadFolder(kFolder, key, keylen) == 0 ? 0 : -1400;
    mv2018_free_ppuc_output(&key, keylen);
  }
  mv2018_gcfg_ctx_t* pub = nullptr;
  mv2018_gcfg_ctx_t* priCtx = nullptr;
  if (rc == 0 && !(pub = mv2018_gcfg_get_gcfg_st(kFolder, "user_pub", "mv2018_upub"))) rc = -1404;
  // 8888 is the room the caller must provide in image. The copy is made now because the reload
  // below frees the array that pub points into.
  if (rc == 0 && (pub->image_len > 8888 || pub->image_len <= 0)) rc = -1404;
  if (rc == 0) {
    memcpy(image, pub->image, static_cast<size_t>(pub->image_len));
    *imagelen = pub->image_len;
  }
  if (rc == 0 && !(priCtx = mv2018_gcfg_get_gcfg_st(kFolder, "user_pri", "mv2018_upri")))
    rc = -1408;
  // The public and the private container must name the same key id, since that id picks the
  // section of the root container whose key verifies both.
  if (rc == 0 && strncmp(pub->key_id, priCtx->key_id, sizeof pub->key_id) != 0) rc = -1411;
  char keyId[8] = {0};
  if (rc == 0) memcpy(keyId, pub->key_id, sizeof keyId);
  char x[100] = {0}, y[100] = {0};
  int ylen = 0;
  // Loading the roots reloads every folder: look the user containers up again.
  if (rc == 0) {
    if (mv2018_load_root_gcfg_pub(keyId, password, length, x, y, &ylen) != 0) rc = -1414;
    // Done even when the roots failed to load: the old pointers may refer to freed arrays, and
    // wipeContext uses both below. A failed lookup gives null, which wipeContext accepts.
    pub = mv2018_gcfg_get_gcfg_st(kFolder, "user_pub", "mv2018_upub");
    priCtx = mv2018_gcfg_get_gcfg_st(kFolder, "user_pri", "mv2018_upri");
    if (rc == 0 && (!pub || !priCtx)) rc = -1414;
  }
  // x and y hold up to 99 characters here, but rootX and rootY take 88 bytes, so 87 characters
  // plus the zero is the limit.
  if (rc == 0 && (strlen(x) >= 88 || strlen(y) >= 88)) rc = -1414;
  if (rc == 0) {
    memcpy(rootX, x, strlen(x) + 1);
    memcpy(rootY, y, strlen(y) + 1);
  }
  // Both signatures are checked before any value is read from the two containers.
  if (rc == 0 && checkSigned(pub, x, y) != 0) rc = -1422;
  if (rc == 0 && checkSigned(priCtx, x, y) != 0) rc = -1430;
  if (rc == 0 && copyKeyValue(kFolder, "user_pri", "mv2018_upri", "key", "pri", pri, 88) < 0)
    rc = -1437;
  if (rc == 0 && copyKeyValue(kFolder, "user_pub", "mv2018_upub", "key", "pax", pubX, 88) < 0)
    rc = -1443;
  if (rc == 0 &&
      (*pubYlen = copyKeyValue(kFolder, "user_pub", "mv2018_upub", "key", "pay", pubY, 88)) < 0)
    rc = -1449;
  if (rc == 0 &&
      copyKeyValue(kFolder, "user_pub", "mv2018_upub", "time", "not_after", notAfter, 64) < 0)
    rc = -1457;
  if (rc == 0 && copyKeyValue(kFolder, "user_pub", "mv2018_upub", "sno", "sno", sno, 32) < 0)
    rc = -1464;
  mv2018_gcfg_root_relase();
  wipeContext(pub);
  wipeContext(priCtx);
  mv2018_wipe(x, sizeof x);
  mv2018_wipe(y, sizeof y);
  return rc;
}

}  // namespace zocomm
