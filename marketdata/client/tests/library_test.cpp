// The library's exports, reached through libquorin.so alone: what callers
// outside the library may use, and that the helpers stay hidden.
#include "marketdata/client/aes_cipher.h"
#include "marketdata/client/base64.h"
#include "marketdata/client/client.h"
#include "marketdata/client/logger.h"
#include "marketdata/client/market_api.h"
#include "marketdata/client/mkt_util.h"
#include "testing/temp_folders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

// Looks at the library as an outside caller does: one test asks the dynamic linker for symbols by
// name, the others call the exported functions and classes directly. The tests that touch the log
// create TempFolders first and end with Logger::Release, so the log is closed while its folder
// still exists.
TEST(QuorinLibrary, ExportsTheListedEntriesAndHidesTheRest) {
  // A null name gives a handle for the running program together with the libraries loaded with it,
  // so dlsym searches them all. C++ functions have to be asked for by their mangled names, while
  // create_client is found under its plain one.
  void* self = dlopen(nullptr, RTLD_NOW);
  ASSERT_NE(self, nullptr);
  EXPECT_NE(dlsym(self, "create_client"), nullptr);
  EXPECT_NE(dlsym(self, "_Z9UTF8toGBKRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"), nullptr);
  EXPECT_EQ(dlsym(self, "_Z9is_base64h"), nullptr) << "is_base64 is not exported";
  EXPECT_NE(dlsym(self, "_ZN5HQAPI10CMarketApi16CreateCMarketApiEv"), nullptr);
  EXPECT_NE(dlsym(self, "_ZN5HQAPI10CMarketApi13GetApiVersionEv"), nullptr);
  EXPECT_EQ(dlsym(self, "_ZN13CMarketApiImp10GetHashKeyERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_"),
            nullptr)
      << "the implementation stays inside";
  dlclose(self);
}

TEST(QuorinLibrary, TheExportedUtilitiesWork) {
  orvex::testing::TempFolders folders;
  EXPECT_EQ(UTF8toGBK("中"), "\xD6\xD0");
  EXPECT_EQ(base64_decode(base64_encode(reinterpret_cast<const unsigned char*>("u:p"), 3)), "u:p");
  EXPECT_EQ(MktUtil::get_raw_string("\x01\x7f"), "hex: 1 7f");
  const uint8_t key[16] = {};
  cipher::AES_ECB_Cipher aes(key);
  uint8_t out[33];
  // Carries the buffer size in and the written size out: four bytes of text are padded to one AES
  // block, so 33 becomes 16.
  uint32_t capacity = sizeof out;
  EXPECT_EQ(aes.encode(reinterpret_cast<const uint8_t*>("text"), 4, out, capacity), 0);
  EXPECT_EQ(capacity, 16u);

  std::unique_ptr<fmdc::client> facade(create_client(2));
  int refused = 0;
  EXPECT_FALSE(facade->init("127.0.0.1:1", 0, 1000, [&](int code, const char*) { refused = code; }, {}));
  EXPECT_EQ(refused, 1002);
  // The callback refers to refused, which is declared after facade and would be destroyed before
  // it. Ending the facade here keeps that order from mattering.
  facade.reset();
  Logger::GetInstance()->GetLogger()->info("through the library");
  Logger::Release();
}

// OnError is left to the base class, which shows that a caller need not override it.
struct QuietSpi : HQAPI::CMarketSpi {
  void OnConnected() override {}
  void OnDisConnected() override {}
  void OnNtyMarketData(HQAPI::BUSITYPE, int, const void*, unsigned short) override {}
};

TEST(QuorinLibrary, TheMarketApiThroughItsFactory) {
  orvex::testing::TempFolders folders;
  EXPECT_STREQ(HQAPI::CMarketApi::GetApiVersion(), "1.1.1");
  QuietSpi spi;
  HQAPI::CMarketApi* api = HQAPI::CMarketApi::CreateCMarketApi();
  ASSERT_NE(api, nullptr);
  api->Init(&spi);
  EXPECT_FALSE(api->Start()) << "no server registered";
  EXPECT_FALSE(api->IsConnected());
  // The object is ended through the interface and not with delete. The spi is declared earlier, so
  // it outlives the api that was given its address.
  api->Release();
  Logger::Release();
}

}  // namespace
