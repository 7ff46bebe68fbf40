#include "trade/gateway/mv_gcfg_builder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTextCodec>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "trade/gateway/mv_codepage.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/tests/work_dir.h"

namespace zocomm {
namespace {

using Row = std::tuple<uint32_t, std::string, std::string, std::string>;

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::trunc) << text;
}

std::string sysText(const mv2018_gset_ctx_t* set, unsigned char tag) {
  const unsigned char* v = nullptr;
  int n = mv2018_gset_get_sys_data_ex(set, &tag, 1, &v);
  return n > 0 ? std::string(reinterpret_cast<const char*>(v), static_cast<size_t>(n)) : "<none>";
}

class Builder : public ::testing::Test {
 protected:
  Builder() { QDir().mkpath("src"); }
  ~Builder() override { mv2018_gcfg_ctx_free(&ctx); }

  // Builds from src/ and views the result.
  void build() {
    ASSERT_EQ(mv2018_gcfg_ctx_init(&ctx), 0);
    ASSERT_EQ(mv2018_gcfg_data_load_from_ini(&ctx, "src/"), 0);
    unsigned char* bytes = nullptr;
    int n = mv2018_gset_get_gset(&ctx.cfg_set, &bytes);
    ASSERT_GT(n, 0);
    ASSERT_GT(mv2018_gset_check_gset(bytes, n), 0);
    setBytes.assign(bytes, bytes + n);
    ASSERT_EQ(mv2018_gset_set_wk_gset(&view, setBytes.data(), n), 0);
    const unsigned char tag = 16;
    const unsigned char* table = nullptr;
    int len = mv2018_gset_get_app_data_ex(&view, &tag, 1, &table);
    ASSERT_GT(len, 0);
    ASSERT_EQ(mv2018_gset_table_check_table_ex(table, len), 1);
    ASSERT_EQ(mv2018_gset_table_set_wk_table(&tableView, table, len), 0);
  }
  std::string field(int r, int c) {
    const unsigned char* v = nullptr;
    int n = mv2018_gset_table_get_field_value(&tableView, r, c, &v);
    return n > 0 ? std::string(reinterpret_cast<const char*>(v), static_cast<size_t>(n - 1)) : "";
  }
  // Data rows of file `index` (all files when negative).
  std::vector<Row> rows(int index) {
    std::vector<Row> out;
    for (int r = 2; r < mv2018_gset_table_get_row_count(&tableView); ++r) {
      std::string i = field(r, 0);
      EXPECT_EQ(i.size(), 4u);
      uint32_t file = (uint32_t(uint8_t(i[0])) << 24) | (uint32_t(uint8_t(i[1])) << 16) |
                      (uint32_t(uint8_t(i[2])) << 8) | uint8_t(i[3]);
      EXPECT_EQ(field(r, 4) + field(r, 5) + field(r, 6), "IIII11111111");
      if (index < 0 || file == static_cast<uint32_t>(index))
        out.emplace_back(file, field(r, 1), field(r, 2), field(r, 3));
    }
    return out;
  }

  testref::WorkDir dir;
  mv2018_gcfg_ctx_t ctx;
  std::vector<unsigned char> setBytes;
  mv2018_gset_ctx_t view;
  mv2018_gset_table_ctx_t tableView;
};

TEST_F(Builder, TurnsListedIniFilesIntoTableRows) {
  write("src/mv2018_gcfg_ini_filelist.ini",
        "[0]\nfile_name=src/mv2018_gcfg_ini_filelist.ini\ngcfg_sign=Y\n"
        "[1]\nfile_name=app.ini\n"
        "[2]\nfile_name=other.bin\nfile_type=X\n"
        "[4]\nfile_name=late.ini\n");
  write("app.ini",
        "; heading\ntop=before any section\n[ main ]\nk = v ; note\nempty=\n"
        "  spaced key  =  spaced value  \n#hidden=1\n[second]\nk=w\n[" +
            std::string(90, 's') + "]\nlost=1\n");
  write("late.ini", "[x]\nlate=1\n");
  build();
  EXPECT_EQ(rows(1), (std::vector<Row>{{1, "main", "k", "v"},
                                       {1, "main", "spaced key", "spaced value"},
                                       {1, "second", "k", "w"}}));
  std::vector<Row> list = rows(0);
  EXPECT_EQ(list.front(), Row(0, "0", "file_name", "src/mv2018_gcfg_ini_filelist.ini"));
  EXPECT_EQ(list.size(), 6u);                   // every entry of the list, section 4 included
  EXPECT_EQ(rows(-1).size(), list.size() + 3);  // nothing of other.bin or late.ini

  // No key id: the sign flag falls back to 'N' although the list says 'Y'.
  EXPECT_EQ(sysText(&view, 27), std::string("N", 2));
  EXPECT_EQ(sysText(&view, 26), std::string(1, '\0'));
  EXPECT_EQ(sysText(&view, 17).size(), 18u);
  // Section 2 names its file under "file_name" only: no placeholder.
  EXPECT_EQ(mv2018_gset_get_app_data_count(&view), 1);
}

TEST_F(Builder, OtherFilesBecomePlaceholdersAndTheKeyIdIsKept) {
  write("src/mv2018_gcfg_ini_filelist.ini",
        "[0]\nfile_name=src/mv2018_gcfg_ini_filelist.ini\ngcfg_sign=Y\ngcfg_sys=K9\n"
        "flie_name=src/mv2018_gcfg_ini_filelist.ini\n"
        "[1]\nfile_name=x.bin\nflie_name=x.bin\nfile_type=B\n");
  build();
  EXPECT_EQ(sysText(&view, 27), std::string("Y", 2));
  EXPECT_EQ(sysText(&view, 26), std::string("K9", 3));
  const unsigned char tag[2] = {0x01, 0x01};
  const unsigned char* v = nullptr;
  EXPECT_EQ(mv2018_gset_get_app_data_count(&view), 2);
  ASSERT_EQ(mv2018_gset_get_app_data_ex(&view, tag, 2, &v), 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(v), "8888");
}

TEST_F(Builder, UnreadableIniFileFailsTheBuild) {
  write("src/mv2018_gcfg_ini_filelist.ini",
        "[0]\nfile_name=src/mv2018_gcfg_ini_filelist.ini\n[1]\nfile_name=missing.ini\n");
  ASSERT_EQ(mv2018_gcfg_ctx_init(&ctx), 0);
  EXPECT_EQ(mv2018_gcfg_data_load_from_ini(&ctx, "src/"), -1);
  EXPECT_EQ(mv2018_gcfg_data_load_from_ini(&ctx, nullptr), -1);
  EXPECT_EQ(mv2018_gcfg_ctx_init(nullptr), -67);
}

TEST(CodePage, ConvertsBetweenUtf8AndGbkLikeQt) {
  const std::string utf8 = "委托买入 600000 中文";
  QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(QString::fromStdString(utf8));
  char out[64];
  int left = utg(utf8.c_str(), out, sizeof out);
  ASSERT_GE(left, 0);
  EXPECT_EQ(QByteArray(out), gbk);
  EXPECT_EQ(left, static_cast<int>(sizeof out) - 1 - gbk.size());
  char back[64];
  ASSERT_GE(gtu(out, back, sizeof back), 0);
  EXPECT_EQ(std::string(back), utf8);

  EXPECT_EQ(utg("", out, sizeof out), -1);
  EXPECT_EQ(utg(utf8.c_str(), out, 4), -1);
  EXPECT_EQ(utg("\xff\xfe", out, sizeof out), -1);
}

TEST(BuilderExports, TheToolInterfaceIsExportedAndTheInternalsStayHidden) {
  std::string path = qgetenv("ORVEX_APPDIR").toStdString() + "/libzocomm.so";
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"mv2018_gcfg_ctx_init", "mv2018_gcfg_data_load_from_ini",
                           "mv2018_gcfg_load_ini", "mv2018_gcfg_data_load_from_file_x",
                           "mv2018_gcfg_ctx_free", "mv2018_gset_get_gset", "utg", "gtu"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  for (const char* name : {"mv2018_sm2_do_sign_ex", "mv2018_gset_table_ctx_init",
                           "mv2018_load_user_gcfg", "mv2018_gcfg_set_root_pw"})
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  auto exported = reinterpret_cast<int (*)(const char*, char*, int)>(dlsym(lib, "utg"));
  char out[8];
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported("\xe4\xb8\xad", out, sizeof out), 5);
  EXPECT_EQ(std::string(out), "\xd6\xd0");
  dlclose(lib);
}

}  // namespace
}  // namespace zocomm
