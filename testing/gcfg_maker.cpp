/*
 * Builds a container from INI texts in steps, with the caller passing the bytes from one to the
 * next. buildGcfgConfigSet turns the recipe's files into a configuration set, makeGcfgContainerSet
 * wraps it together with a sign set made from the same recipe, and writeGcfgFile encrypts the
 * result to disk while gcfgImage gives its in-memory form. The steps share no state except files
 * in the working directory. The macro must stand before the OpenSSL headers, or the low-level
 * EC_KEY calls bring deprecation warnings.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include "testing/gcfg_maker.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gcfg_builder.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_sm2.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4_keyed.h"

namespace orvex::testing {
namespace {

using namespace zocomm;

// The library calls differ in how they report success (zero, one or a positive count), so callers
// pass the finished comparison and not the bare return code.
void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("gcfg maker: ") + what);
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  require(out.good(), "cannot write a file");
}

void makeFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  require(!ec, "cannot make a folder");
}

// Holds the curve for one scope, so it is freed even when a later require throws. It must not be
// copied: both copies would free the same group.
struct Group {
  EC_GROUP* g = nullptr;
  Group() { require(mv2018_init_ec_group(&g) == 0, "curve"); }
  ~Group() { EC_GROUP_free(g); }
};

// A key or coordinate as the gateway's texts carry it: 64 digits, with
// leading zeros (one key in 256 would otherwise come out shorter).
std::string hex64(const BIGNUM* v) {
  // 64 digits and the final zero. snprintf writes two digits and a zero for each byte; the next
  // byte overwrites that zero, and the last one lands in buffer[64].
  char buffer[65];
  int n = BN_num_bytes(v);
  unsigned char bytes[32] = {0};
  require(n <= 32 && BN_bn2binpad(v, bytes, 32) == 32, "key size");
  for (int i = 0; i < 32; ++i) snprintf(buffer + 2 * i, 3, "%02X", bytes[i]);
  return std::string(buffer, 64);
}

// Unlike hex64 this does not pad: leading zero bytes are dropped, so a number below 2^248 gives
// fewer than 64 digits. The text belongs to OpenSSL and is copied before OPENSSL_free.
std::string hex(const BIGNUM* v) {
  char* t = BN_bn2hex(v);
  std::string s(t);
  OPENSSL_free(t);
  return s;
}

void addApp(mv2018_gset_ctx_t* set, unsigned char tag, const unsigned char* v, size_t n) {
  require(mv2018_gset_add_app_data(set, &tag, 1, v, static_cast<int>(n)) > 0, "app item");
}

void addText(mv2018_gset_ctx_t* set, unsigned char tag, const std::string& text, bool sys) {
  auto* v = reinterpret_cast<const unsigned char*>(text.c_str());
  // The terminating zero is stored as part of the item: "K1" takes three bytes.
  int n = static_cast<int>(text.size()) + 1;
  int rc = sys ? mv2018_gset_add_sys_data(set, &tag, 1, v, n)
               : mv2018_gset_add_app_data(set, &tag, 1, v, n);
  require(rc > 0, "text item");
}

// Ends the application items, then the system items, and copies the bytes out before the context
// is freed. The caller's set is used up afterwards and must not be touched again.
GcfgBytes closeSet(mv2018_gset_ctx_t* set) {
  require(mv2018_gset_add_app_data_end(set) > 0, "closing application items");
  require(mv2018_gset_add_sys_data_end(set) > 0, "closing the set");
  unsigned char* p = nullptr;
  int n = mv2018_gset_get_gset(set, &p);
  require(n > 0, "set bytes");
  GcfgBytes out(p, p + n);
  mv2018_gset_ctx_free(set);
  return out;
}

// Sign set: 25 = SM3(configuration set), 18/19 = r/s when a signer is given.
GcfgBytes signSet(const GcfgRecipe& recipe, const GcfgBytes& configSet) {
  // With a digestSource the digest belongs to other bytes than the configuration set in the
  // container, which gives a test a container whose digest does not match.
  const GcfgBytes& covered = recipe.digestSource.empty() ? configSet : recipe.digestSource;
  unsigned char digest[32];
  mv2018_sm3(covered.data(), static_cast<int>(covered.size()), digest);
  mv2018_gset_ctx_t set;
  require(mv2018_gset_ctx_init(&set) == 0, "sign set");
  // The length is also the number of bytes read from the 32-byte digest buffer, hence the upper
  // bound.
  require(recipe.digestLength > 0 && recipe.digestLength <= 32, "digest length");
  addApp(&set, 25, digest, static_cast<size_t>(recipe.digestLength));
  if (!recipe.signerPrivate.empty()) {
    Group group;
    BIGNUM* d = nullptr;
    require(BN_hex2bn(&d, recipe.signerPrivate.c_str()) > 0, "signer key");
    ECDSA_SIG* sig = ECDSA_SIG_new();
    // The signature is made over the full 32 bytes even when item 25 stores fewer, so digestLength
    // changes the stored item alone.
    int rc = mv2018_sm2_do_sign_ex(group.g, sig, digest, 32, d);
    BN_free(d);
    // r and s live inside sig, so their texts are taken before it is freed; rc is checked after
    // the frees so that a failed signing releases both objects too.
    std::string r = rc == 1 ? hex(ECDSA_SIG_get0_r(sig)) : "";
    std::string s = rc == 1 ? hex(ECDSA_SIG_get0_s(sig)) : "";
    ECDSA_SIG_free(sig);
    require(rc == 1, "signing");
    addText(&set, 18, r, false);
    addText(&set, 19, s, false);
  }
  return closeSet(&set);
}

}  // namespace

GcfgKeyPair makeGcfgKeyPair() {
  Group group;
  EC_KEY* key = EC_KEY_new();
  require(key && EC_KEY_set_group(key, group.g) && EC_KEY_generate_key(key), "key pair");
  BIGNUM* x = BN_new();
  BIGNUM* y = BN_new();
  bool ok = EC_POINT_get_affine_coordinates(group.g, EC_KEY_get0_public_key(key), x, y, nullptr);
  GcfgKeyPair pair{hex64(EC_KEY_get0_private_key(key)), hex64(x), hex64(y)};
  BN_free(x);
  BN_free(y);
  EC_KEY_free(key);
  // Checked only now, so that the key and both numbers are already released if it throws.
  require(ok, "public key");
  return pair;
}

GcfgKeyPair gcfgKeyPairOf(const std::string& pri) {
  Group group;
  BIGNUM* d = nullptr;
  require(BN_hex2bn(&d, pri.c_str()) > 0, "private key");
  EC_POINT* p = EC_POINT_new(group.g);
  BIGNUM* x = BN_new();
  BIGNUM* y = BN_new();
  // With no second point given, EC_POINT_mul computes d times the curve's generator, which is the
  // public key.
  bool ok = p && EC_POINT_mul(group.g, p, d, nullptr, nullptr, nullptr) &&
            EC_POINT_get_affine_coordinates(group.g, p, x, y, nullptr);
  // The private key is written anew from its number, so a text in lower case or without leading
  // zeros comes back as 64 upper-case digits.
  GcfgKeyPair pair{hex64(d), hex64(x), hex64(y)};
  BN_clear_free(d);
  BN_free(x);
  BN_free(y);
  EC_POINT_free(p);
  require(ok, "public key");
  return pair;
}

// Works through files with fixed names below the working directory, so two calls sharing that
// directory must not run at the same time.
GcfgBytes buildGcfgConfigSet(const GcfgRecipe& recipe) {
  const std::string folder = "gcfg_maker_src/";
  std::remove((folder + "mv2018_gcfg_ini_filelist.ini").c_str());
  makeFolder(folder);
  // Section [0] describes the list file itself and carries the sign flag and key id; the recipe's
  // files follow from [1], so files[0] is section [1].
  std::string list = "[0]\nfile_name=" + folder + "mv2018_gcfg_ini_filelist.ini\nfile_type=I\n" +
                     "gcfg_sign=" + (recipe.signFlag ? "Y" : "N") + "\ngcfg_sys=" + recipe.keyId +
                     "\n";
  for (size_t i = 0; i < recipe.files.size(); ++i) {
    list +=
        "[" + std::to_string(i + 1) + "]\nfile_name=" + recipe.files[i].name + "\nfile_type=I\n";
    writeText(recipe.files[i].name, recipe.files[i].text);
  }
  writeText(folder + "mv2018_gcfg_ini_filelist.ini", list);
  mv2018_gcfg_ctx_t ctx;
  require(mv2018_gcfg_ctx_init(&ctx) == 0, "builder context");
  int rc = mv2018_gcfg_data_load_from_ini(&ctx, folder.c_str());
  unsigned char* p = nullptr;
  // A failed load leaves n at -1 and the result empty; the error is thrown only after the context
  // and the recipe's files are cleaned up.
  int n = rc == 0 ? mv2018_gset_get_gset(&ctx.cfg_set, &p) : -1;
  GcfgBytes out = n > 0 ? GcfgBytes(p, p + n) : GcfgBytes();
  mv2018_gcfg_ctx_free(&ctx);
  // The INI texts go on success and failure alike. The list file stays behind until the next call
  // removes it.
  for (const GcfgIniFile& f : recipe.files) std::remove(f.name.c_str());
  require(rc == 0 && n > 0, "building the configuration set");
  return out;
}

GcfgBytes makeGcfgContainerSet(const GcfgRecipe& recipe, const GcfgBytes& configSet) {
  // The sign set is computed from the very bytes stored as item 21 below, unless the recipe names
  // a digestSource.
  GcfgBytes sign = signSet(recipe, configSet);
  mv2018_gset_ctx_t set;
  require(mv2018_gset_ctx_init(&set) == 0, "container set");
  addText(&set, 26, recipe.keyId, true);
  addText(&set, 27, recipe.signFlag ? "Y" : "N", true);
  addApp(&set, 21, configSet.data(), configSet.size());
  addApp(&set, 22, sign.data(), sign.size());
  return closeSet(&set);
}

GcfgBytes gcfgImage(const GcfgBytes& containerSet) {
  // Room for the digest comes first and the set is appended behind it: a set of 100 bytes gives an
  // image of 132.
  GcfgBytes image(32);
  mv2018_sm3(containerSet.data(), static_cast<int>(containerSet.size()), image.data());
  image.insert(image.end(), containerSet.begin(), containerSet.end());
  return image;
}

void writeGcfgFile(const std::string& path, const GcfgBytes& containerSet,
                   const std::string& password) {
  unsigned char key[32];
  // The 32-byte SM3 digest of the password is the key of both layers.
  mv2018_sm3(reinterpret_cast<const unsigned char*>(password.data()),
             static_cast<int>(password.size()), key);
  char* inner = nullptr;
  int innerlen = 0;
  require(mv2018_sm4_m2m_encrypt(key, 32, containerSet.data(),
                                 static_cast<int>(containerSet.size()), &inner, &innerlen) == 0,
          "inner layer");
  std::remove(path.c_str());
  // The outer layer encrypts the inner layer's output, not the set itself, so a reader has to undo
  // the outer layer first.
  int rc = mv2018_sm4_m2f(key, 32, reinterpret_cast<unsigned char*>(inner), innerlen, path.c_str());
  free(inner);
  require(rc == 0, "outer layer");
}

void writeGcfgFolderList(const std::string& folder,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
  makeFolder(folder);
  std::string list;
  // Numbering starts at [0] with the first entry; unlike the builder's list, this one has no
  // section for itself.
  for (size_t i = 0; i < entries.size(); ++i)
    list += "[" + std::to_string(i) + "]\nfile_name=" + entries[i].first +
            "\ngcfg_name=" + entries[i].second + "\n";
  writeText(folder + "/mv2018_gcfg_filelist.ini", list);
}

}  // namespace orvex::testing
