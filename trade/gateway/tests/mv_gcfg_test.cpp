#include "trade/gateway/mv_gcfg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/gcfg_maker.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4_keyed.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/gateway/tests/work_dir.h"

namespace zocomm {
namespace {

using orvex::testing::GcfgBytes;
using orvex::testing::GcfgKeyPair;
using orvex::testing::GcfgRecipe;

struct UserKeys {
  char rootX[88], rootY[88], pri[88], x[88], y[88];
  int ylen = 0;
  unsigned char image[8888];
  int imagelen = 0;
  char notAfter[64], sno[32];
};

// Which containers are signed, and by whom.
struct Signing {
  bool rootSigned = true;
  bool rootByCa = true;
  bool pubSigned = true;
  bool pubByRoot = true;
  bool priSigned = true;
  std::string priKeyId = "K1";
};

class Gcfg : public ::testing::Test {
 protected:
  Gcfg()
      : ca(orvex::testing::makeGcfgKeyPair()),
        root(orvex::testing::makeGcfgKeyPair()),
        user(orvex::testing::makeGcfgKeyPair()),
        other(orvex::testing::makeGcfgKeyPair()) {
    gatewaySettings().caPublicKeyX = ca.x;
    gatewaySettings().caPublicKeyY = ca.y;
  }
  ~Gcfg() override { mv2018_gcfg_registry_reset(); }

  GcfgBytes container(const GcfgRecipe& recipe) {
    return orvex::testing::makeGcfgContainerSet(recipe, orvex::testing::buildGcfgConfigSet(recipe));
  }
  GcfgRecipe pubRecipe(bool sign, const std::string& signer) {
    GcfgRecipe s;
    s.files = {{"mv2018_upub", "[key]\npax=" + user.x + "\npay=" + user.y +
                                   "\n[time]\nnot_after=20301231\n[sno]\nsno=SN0042\n"}};
    s.signFlag = sign;
    s.signerPrivate = sign ? signer : "";
    return s;
  }
  void install(const Signing& o) {
    const std::string password = gatewaySettings().containerPassword;
    GcfgRecipe rootRecipe;
    rootRecipe.files = {{"mv2018_root_pub_key", "[K1]\npax=" + root.x + "\npay=" + root.y + "\n"}};
    rootRecipe.keyId = "CA";
    rootRecipe.signFlag = o.rootSigned;
    rootRecipe.signerPrivate = o.rootSigned ? (o.rootByCa ? ca.pri : other.pri) : "";
    writeFolder("rts/crt/gcfg_roots", {{"root_pub", container(rootRecipe)}}, password);

    userPub = container(pubRecipe(o.pubSigned, o.pubByRoot ? root.pri : other.pri));
    GcfgRecipe priRecipe;
    priRecipe.files = {{"mv2018_upri", "[key]\npri=" + user.pri + "\n"}};
    priRecipe.keyId = o.priKeyId;
    priRecipe.signFlag = o.priSigned;
    priRecipe.signerPrivate = o.priSigned ? root.pri : "";
    writeFolder("rts/crt/gcfg_users", {{"user_pub", userPub}, {"user_pri", container(priRecipe)}},
                password);
  }
  void writeFolder(const std::string& folder,
                   const std::vector<std::pair<std::string, GcfgBytes>>& sets,
                   const std::string& password) {
    std::vector<std::pair<std::string, std::string>> list;
    QDir().mkpath(QString::fromStdString(folder));
    for (const auto& [name, set] : sets) {
      std::string path = folder + "/" + name + ".gcfg";
      orvex::testing::writeGcfgFile(path, set, password);
      list.emplace_back(path, name);
    }
    orvex::testing::writeGcfgFolderList(folder, list);
  }
  int load(const std::string& password, UserKeys* k) {
    return mv2018_load_user_gcfg(reinterpret_cast<const unsigned char*>(password.data()),
                                 static_cast<int>(password.size()), k->rootX, k->rootY, k->pri,
                                 k->x, k->y, &k->ylen, k->image, &k->imagelen, k->notAfter, k->sno);
  }
  std::string logs() {
    std::string all;
    for (const QString& f : QDir("rts/mvlog").entryList(QDir::Files)) {
      QFile file("rts/mvlog/" + f);
      file.open(QIODevice::ReadOnly);
      all += file.readAll().toStdString();
    }
    return all;
  }

  testref::WorkDir dir;
  GcfgKeyPair ca, root, user, other;
  GcfgBytes userPub;
};

TEST_F(Gcfg, LoadsTheClientKeysWithTheRightPassword) {
  install({});
  UserKeys k;
  ASSERT_EQ(load(gatewaySettings().containerPassword, &k), 0);
  EXPECT_EQ(k.pri, user.pri);
  EXPECT_EQ(k.x, user.x);
  EXPECT_EQ(k.y, user.y);
  EXPECT_EQ(k.ylen, static_cast<int>(user.y.size()) + 1);
  EXPECT_EQ(k.rootX, root.x);
  EXPECT_EQ(k.rootY, root.y);
  EXPECT_STREQ(k.notAfter, "20301231");
  EXPECT_STREQ(k.sno, "SN0042");
  EXPECT_EQ(GcfgBytes(k.image, k.image + k.imagelen), orvex::testing::gcfgImage(userPub));
  // Every context read was cleared again.
  EXPECT_EQ(mv2018_gcfg_get_gcfg_st("crt/gcfg_users", "user_pri", "mv2018_upri"), nullptr);
}

TEST_F(Gcfg, WrongPasswordFailsWithoutLoggingThePassword) {
  install({});
  UserKeys k;
  EXPECT_EQ(load("123456", &k), -1400);
  std::string log = logs();
  EXPECT_NE(log.find("mv2018_gcfg_load_gcfg"), std::string::npos);
  EXPECT_EQ(log.find("123456"), std::string::npos);
  EXPECT_EQ(log.find(gatewaySettings().containerPassword), std::string::npos);
}

TEST_F(Gcfg, UnsignedOrWronglySignedContainersAreRefused) {
  struct Case {
    const char* what;
    Signing setup;
    int code;
  } cases[] = {
      {"user_pub unsigned",
       [] {
         Signing s;
         s.pubSigned = false;
         return s;
       }(),
       -1422},
      {"user_pub by another key",
       [] {
         Signing s;
         s.pubByRoot = false;
         return s;
       }(),
       -1422},
      {"user_pri unsigned",
       [] {
         Signing s;
         s.priSigned = false;
         return s;
       }(),
       -1430},
      {"root unsigned",
       [] {
         Signing s;
         s.rootSigned = false;
         return s;
       }(),
       -1414},
      {"root not by the CA",
       [] {
         Signing s;
         s.rootByCa = false;
         return s;
       }(),
       -1414},
      {"key ids differ",
       [] {
         Signing s;
         s.priKeyId = "K2";
         return s;
       }(),
       -1411},
  };
  for (const Case& c : cases) {
    install(c.setup);
    UserKeys k;
    EXPECT_EQ(load(gatewaySettings().containerPassword, &k), c.code) << c.what;
    mv2018_gcfg_registry_reset();
  }
}

TEST_F(Gcfg, PeerCertificateMustBeSignedByTheRoot) {
  char x[88], y[88], sno[32];
  int ylen = 0;
  GcfgBytes good = orvex::testing::gcfgImage(container(pubRecipe(true, root.pri)));
  ASSERT_EQ(mv2018_gcfg_check_peer_scrt(good.data(), static_cast<int>(good.size()), root.x.c_str(),
                                        root.y.c_str(), x, y, sno, &ylen),
            0);
  EXPECT_EQ(x, user.x);
  EXPECT_EQ(y, user.y);
  EXPECT_STREQ(sno, "SN0042");

  GcfgBytes unsigned_ = orvex::testing::gcfgImage(container(pubRecipe(false, "")));
  EXPECT_EQ(mv2018_gcfg_check_peer_scrt(unsigned_.data(), static_cast<int>(unsigned_.size()),
                                        root.x.c_str(), root.y.c_str(), x, y, sno, &ylen),
            -414);
  GcfgBytes forged = orvex::testing::gcfgImage(container(pubRecipe(true, other.pri)));
  EXPECT_EQ(mv2018_gcfg_check_peer_scrt(forged.data(), static_cast<int>(forged.size()),
                                        root.x.c_str(), root.y.c_str(), x, y, sno, &ylen),
            -409);
  GcfgBytes broken = good;
  broken[100] ^= 0x10;
  EXPECT_EQ(mv2018_gcfg_check_peer_scrt(broken.data(), static_cast<int>(broken.size()),
                                        root.x.c_str(), root.y.c_str(), x, y, sno, &ylen),
            -401);
}

TEST_F(Gcfg, DamagedCertificatesAreRefusedWithoutReadingPastThem) {
  GcfgBytes good = orvex::testing::gcfgImage(container(pubRecipe(true, root.pri)));
  char x[88], y[88], sno[32];
  int ylen = 0;
  GcfgBytes noise = testref::randomBytes(3 * 400);
  for (int i = 0; i < 400; ++i) {
    GcfgBytes damaged = good;
    size_t at = (noise[3 * i] << 8 | noise[3 * i + 1]) % damaged.size();
    damaged[at] ^= static_cast<unsigned char>(noise[3 * i + 2] | 1);
    int rc = mv2018_gcfg_check_peer_scrt(damaged.data(), static_cast<int>(damaged.size()),
                                         root.x.c_str(), root.y.c_str(), x, y, sno, &ylen);
    EXPECT_TRUE(rc == 0 || rc == -401 || rc == -409 || rc == -414 || rc == -421) << at << " " << rc;
    if (rc == 0) {
      EXPECT_EQ(x, user.x);  // only the leading digest and filler bytes pass unnoticed
    }
  }
  for (size_t cut : {size_t{0}, size_t{31}, size_t{33}, good.size() / 2, good.size() - 1}) {
    GcfgBytes shortImage(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_EQ(mv2018_gcfg_check_peer_scrt(shortImage.data(), static_cast<int>(cut), root.x.c_str(),
                                          root.y.c_str(), x, y, sno, &ylen),
              -401)
        << cut;
  }
}

TEST_F(Gcfg, SignSetMustCoverTheConfigurationSet) {
  GcfgRecipe recipe = pubRecipe(true, root.pri);
  GcfgBytes configSet = orvex::testing::buildGcfgConfigSet(recipe);
  recipe.digestSource = GcfgBytes(configSet.begin(), configSet.end() - 1);
  GcfgBytes image =
      orvex::testing::gcfgImage(orvex::testing::makeGcfgContainerSet(recipe, configSet));
  mv2018_gcfg_ctx_t ctx;
  memset(&ctx, 0, sizeof ctx);
  ctx.image = image.data();
  ctx.image_len = static_cast<int>(image.size());
  EXPECT_EQ(mv2018_gcfg_f2m_set_wkset(&ctx), -688);

  // A digest prefix alone does not pass for the digest.
  GcfgRecipe shortDigest = pubRecipe(false, "");
  shortDigest.digestLength = 4;
  image = orvex::testing::gcfgImage(orvex::testing::makeGcfgContainerSet(shortDigest, configSet));
  memset(&ctx, 0, sizeof ctx);
  ctx.image = image.data();
  ctx.image_len = static_cast<int>(image.size());
  EXPECT_EQ(mv2018_gcfg_f2m_set_wkset(&ctx), -688);
}

TEST_F(Gcfg, FileWithoutItsFinalNewlineFailsTheDigest) {
  GcfgBytes set = container(pubRecipe(true, root.pri));
  const std::string password = "pw";
  unsigned char key[32];
  mv2018_sm3(reinterpret_cast<const unsigned char*>(password.data()), 2, key);
  orvex::testing::writeGcfgFile("c.gcfg", set, password);
  mv2018_gcfg_ctx_t ctx;
  memset(&ctx, 0, sizeof ctx);
  ASSERT_EQ(mv2018_gcfg_f2m(&ctx, key, 32, "c.gcfg"), 0);
  EXPECT_EQ(GcfgBytes(ctx.image, ctx.image + ctx.image_len), orvex::testing::gcfgImage(set));
  free(ctx.image);

  std::ifstream in("c.gcfg");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(text.back(), '\n');
  std::ofstream("c.gcfg", std::ios::trunc) << text.substr(0, text.size() - 1);
  memset(&ctx, 0, sizeof ctx);
  EXPECT_EQ(mv2018_gcfg_f2m(&ctx, key, 32, "c.gcfg"), -578);
  EXPECT_EQ(ctx.image, nullptr);
}

TEST_F(Gcfg, LookupsSelectBySectionAndFindNamesByPrefix) {
  GcfgRecipe recipe;
  recipe.files = {{"mv2018_demo", "[a]\nk=1\n[b]\nk=2\nk=3\n"}};
  const std::string password = "pw";
  writeFolder("rts/crt/demo", {{"demo_main", container(recipe)}}, password);
  unsigned char key[32];
  mv2018_sm3(reinterpret_cast<const unsigned char*>(password.data()), 2, key);
  ASSERT_EQ(mv2018_gcfg_add_dir_name("crt/demo/", 9), 0);
  ASSERT_EQ(mv2018_gcfg_load_init(key, 32), 0);

  const char* v = nullptr;
  int n = 0;
  ASSERT_EQ(
      mv2018_gcfg_get_key_value("crt/demo", "demo_main", "mv2018_demo", "a", "INI", "k", &v, &n),
      0);
  EXPECT_STREQ(v, "1");
  EXPECT_EQ(n, 2);
  ASSERT_EQ(mv2018_gcfg_get_key_value("crt/demo", "demo", "mv2018_demo", "b", "INI", "k", &v, &n),
            0);
  EXPECT_STREQ(v, "2");
  EXPECT_EQ(
      mv2018_gcfg_get_key_value("crt/demo", "demo_main", "mv2018_demo", "c", "INI", "k", &v, &n),
      -1);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(
      mv2018_gcfg_get_key_value("crt/demo", "demo_main", "mv2018_other", "a", "INI", "k", &v, &n),
      -1);
  EXPECT_EQ(
      mv2018_gcfg_get_key_value("crt/none", "demo_main", "mv2018_demo", "a", "INI", "k", &v, &n),
      -1);
}

TEST_F(Gcfg, OnlyTheFirstEighteenContainersOfAFolderAreFoundByName) {
  GcfgRecipe recipe;
  recipe.files = {{"mv2018_demo", "[a]\nk=1\n"}};
  GcfgBytes set = container(recipe);
  std::vector<std::pair<std::string, GcfgBytes>> sets;
  for (int i = 0; i < 19; ++i) sets.emplace_back("c" + std::to_string(10 + i), set);
  writeFolder("rts/crt/many", sets, "pw");
  unsigned char key[32];
  mv2018_sm3(reinterpret_cast<const unsigned char*>("pw"), 2, key);
  ASSERT_EQ(mv2018_gcfg_add_dir_name("crt/many/", 9), 0);
  ASSERT_EQ(mv2018_gcfg_load_init(key, 32), 0);
  mv2018_gcfg_ctx_t* array = mv2018_gcfg_get_root_ctx_by_index(0);
  ASSERT_NE(array, nullptr);
  EXPECT_NE(mv2018_gcfg_get_ctx_wk_by_gcfg_name(array, "c27", 3), nullptr);
  EXPECT_EQ(mv2018_gcfg_get_ctx_wk_by_gcfg_name(array, "c28", 3), nullptr);
}

TEST_F(Gcfg, TheTwentyNinthFolderReusesTheFirstSlot) {
  for (int i = 0; i < 29; ++i) {
    std::string name = "dir" + std::to_string(i) + "/";
    ASSERT_EQ(mv2018_gcfg_add_dir_name(name.c_str(), static_cast<int>(name.size())), 0);
  }
  EXPECT_EQ(mv2018_gcfg_get_ctx_index_by_dir_name("dir28/", 6), 0);
  EXPECT_EQ(mv2018_gcfg_get_ctx_index_by_dir_name("dir0/", 5), -1);
  EXPECT_EQ(mv2018_gcfg_get_ctx_index_by_dir_name("dir27/", 6), 27);
  EXPECT_EQ(mv2018_gcfg_add_dir_name(std::string(87, 'd').c_str(), 87), -1);
}

TEST_F(Gcfg, RootPasswordStoreGivesBackTheDigestOfThePassword) {
  ASSERT_EQ(mv2018_gcfg_root_pw_init(), 0);
  const std::string password = gatewaySettings().containerPassword;
  ASSERT_EQ(mv2018_gcfg_set_root_pw(reinterpret_cast<const unsigned char*>(password.data()),
                                    static_cast<int>(password.size())),
            0);
  unsigned char* out = nullptr;
  int outlen = 0;
  ASSERT_EQ(mv2018_gcfg_get_root_pw(&out, &outlen), 0);
  ASSERT_EQ(outlen, 64);
  unsigned char digest[32];
  mv2018_sm3(reinterpret_cast<const unsigned char*>(password.data()),
             static_cast<int>(password.size()), digest);
  EXPECT_EQ(memcmp(out + 32, digest, 32), 0);
  mv2018_free_ppuc_output(&out, outlen);
  mv2018_gcfg_root_relase();
  EXPECT_EQ(mv2018_gcfg_get_root_pw(&out, &outlen), -1250);
}

}  // namespace
}  // namespace zocomm
