// The library's C boundary: the designed names are exported, the rest stays
// hidden, and calls through the exports reach the same code.
#include "trade/gateway/mv_crypto_types.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

class ZocommLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray dir = qgetenv("ORVEX_APPDIR");
    ASSERT_FALSE(dir.isEmpty());
    std::string path = dir.toStdString() + "/libzocomm.so";
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  void* symbol(const char* name) { return dlsym(handle_, name); }

  void* handle_ = nullptr;
};

TEST_F(ZocommLibrary, ExportsTheDesignedNamesOnly) {
  for (const char* name :
       {"mv2018_sm3", "mv2018_sm3_hmac", "mv2018_str2hex", "mv2018_sm4_cbc", "sm4_crypt_ecb",
        "MV2018_RC4", "mv2018_sm4", "mv2018_sm4_m2f", "mv2018_free_ppuc_output", "MV_mvconf",
        "MV_reload_allconf", "MV_R_Info", "MV_W_Info", "DES", "Des", "des", "undes",
        "encryptchar", "decryptchar", "MAC", "HostDes", "DSP_2_HEX", "setkeystar", "_ip"})
    EXPECT_NE(symbol(name), nullptr) << name;
  for (const char* name : {"mv2018_mk_tlv", "mv2018_mvlist_append_data", "write_log",
                           "mv2018_rand", "GetLine"})
    EXPECT_EQ(symbol(name), nullptr) << name;
}

TEST_F(ZocommLibrary, CallsReachTheImplementation) {
  using Sm3 = void (*)(const unsigned char*, int, unsigned char*);
  using Hex = int (*)(const unsigned char*, int, char*, int);
  auto sm3 = reinterpret_cast<Sm3>(symbol("mv2018_sm3"));
  auto hex = reinterpret_cast<Hex>(symbol("mv2018_str2hex"));
  ASSERT_TRUE(sm3 && hex);
  unsigned char digest[32];
  sm3(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
  char text[65];
  ASSERT_EQ(hex(digest, 32, text, sizeof text), 0);
  EXPECT_STREQ(text, "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0");

  using Crypt = int (*)(char*, int, const char*);
  auto encrypt = reinterpret_cast<Crypt>(symbol("encryptchar"));
  auto decrypt = reinterpret_cast<Crypt>(symbol("decryptchar"));
  ASSERT_TRUE(encrypt && decrypt);
  char buffer[64] = "password";
  EXPECT_EQ(encrypt(buffer, 8, "12345678"), 16);
  EXPECT_EQ(decrypt(buffer, 16, "12345678"), 8);
  EXPECT_STREQ(buffer, "password");
}

}  // namespace
