#include "trade/gateway/mv_gset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "trade/gateway/mv_gset_table.h"
#include "trade/gateway/tests/openssl_reference.h"

namespace zocomm {
namespace {

using testref::Bytes;

const unsigned char* u(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(GsetLv, LengthsUseSevenBitGroups) {
  struct Case {
    int valuelen;
    Bytes header;
  } cases[] = {{0, {0x01}},
               {126, {0x7F}},
               {127, {0x81, 0x00}},
               {16382, {0xFF, 0x7F}},
               {16383, {0x81, 0x80, 0x00}},
               {2097150, {0xFF, 0xFF, 0x7F}},
               {2097151, {0x81, 0x80, 0x80, 0x00}}};
  for (const Case& c : cases) {
    Bytes buf(static_cast<size_t>(c.valuelen) + 8);
    int h = mv2018_gset_set_lv_len(buf.data(), static_cast<int>(buf.size()), c.valuelen);
    ASSERT_EQ(h, static_cast<int>(c.header.size())) << c.valuelen;
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + h), c.header) << c.valuelen;

    Bytes value(static_cast<size_t>(c.valuelen), 'v');
    int total =
        mv2018_gset_set_lv(buf.data(), static_cast<int>(buf.size()), value.data(), c.valuelen);
    ASSERT_EQ(total, h + c.valuelen + 1);
    int hl = 0, vl = 0;
    const unsigned char* v = nullptr;
    EXPECT_EQ(mv2018_gset_get_lv_value(buf.data(), total, &hl, &vl, &v), total);
    EXPECT_EQ(hl, h);
    EXPECT_EQ(vl, c.valuelen + 1);
    EXPECT_EQ(v[c.valuelen], 0);
  }
  unsigned char small[8];
  EXPECT_EQ(mv2018_gset_set_lv_len(small, 8, 1), -1);
  EXPECT_EQ(mv2018_gset_set_lv_len(small, 8, -1), -1);
}

TEST(GsetLv, MalformedItemsAreRefused) {
  int h = 0, v = 0;
  const unsigned char* p = nullptr;
  const unsigned char fiveBytes[] = {0x81, 0x80, 0x80, 0x80, 0x00, 0x00};
  EXPECT_EQ(mv2018_gset_get_lv_value(fiveBytes, 6, &h, &v, &p), -573);
  const unsigned char longer[] = {0x05, 'a', 'b'};
  EXPECT_EQ(mv2018_gset_get_lv_value(longer, 3, &h, &v, &p), -581);
  EXPECT_EQ(mv2018_gset_get_lv_value(longer, 1, &h, &v, &p), -518);
  EXPECT_EQ(mv2018_gset_get_lv_value(nullptr, 3, &h, &v, &p), -516);
  EXPECT_EQ(mv2018_gset_get_lv_value(longer, 3, nullptr, &v, &p), -517);

  unsigned char items[32];
  int n = mv2018_gset_set_lv(items, 32, u("ab"), 2);
  n += mv2018_gset_set_lv(items + n, 32 - n, u("cde"), 3);
  EXPECT_EQ(mv2018_gset_get_lv_by_sno(items, n, 2, &h, &v, &p), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p)), "cde");
  EXPECT_EQ(mv2018_gset_get_lv_by_sno(items, n, 3, &h, &v, &p), -1);
  EXPECT_EQ(mv2018_gset_get_lv_by_sno(items, 2, 1, &h, &v, &p), -1);
}

class DataSet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mv2018_gset_ctx_init(&set), 0); }
  void TearDown() override { mv2018_gset_ctx_free(&set); }
  mv2018_gset_ctx_t set;
};

TEST_F(DataSet, BuildsAndReadsSystemAndApplicationItems) {
  const unsigned char t1 = 1, t2 = 2, t26 = 26;
  const unsigned char wide[3] = {0x01, 0x07, 0x09};
  Bytes big = testref::randomBytes(20000);  // forces buffer growth
  ASSERT_GT(mv2018_gset_add_app_data(&set, &t1, 1, u("one"), 4), 0);
  ASSERT_GT(mv2018_gset_add_app_data(&set, wide, 3, big.data(), static_cast<int>(big.size())), 0);
  ASSERT_GT(mv2018_gset_add_sys_data(&set, &t26, 1, u("K1"), 3), 0);
  ASSERT_GT(mv2018_gset_add_app_data_end(&set), 0);
  ASSERT_GT(mv2018_gset_add_sys_data(&set, &t2, 1, u("late"), 5), 0);
  int len = mv2018_gset_add_sys_data_end(&set);
  ASSERT_GT(len, 0);
  unsigned char* bytes = nullptr;
  ASSERT_EQ(mv2018_gset_get_gset(&set, &bytes), len);
  EXPECT_EQ(len % 16, 0);
  EXPECT_EQ(mv2018_gset_check_gset(bytes, len), 3);

  mv2018_gset_ctx_t view;
  ASSERT_EQ(mv2018_gset_set_wk_gset(&view, bytes, len), 0);
  const unsigned char* v = nullptr;
  EXPECT_EQ(mv2018_gset_get_sys_data_ex(&view, &t26, 1, &v), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(v), "K1");
  EXPECT_EQ(mv2018_gset_get_sys_data_ex(&view, &t2, 1, &v), 5);
  EXPECT_EQ(mv2018_gset_get_app_data_ex(&view, wide, 3, &v), 20000);
  EXPECT_EQ(Bytes(v, v + 20000), big);
  EXPECT_EQ(mv2018_gset_get_app_data_ex(&view, &t2, 1, &v), -369);
  EXPECT_EQ(mv2018_gset_get_app_data_count(&view), 2);
  EXPECT_EQ(mv2018_gset_get_sys_data_count(&view), 3);  // 26, 0x89, 2

  unsigned char tag[8];
  int taglen = 0, valuelen = 0;
  ASSERT_EQ(mv2018_gset_get_app_data_by_sno(&view, tag, &taglen, &valuelen, &v, 2), 0);
  EXPECT_EQ(Bytes(tag, tag + taglen), Bytes(wide, wide + 3));
  ASSERT_EQ(mv2018_gset_get_sys_data_by_sno(&view, tag, &taglen, &valuelen, &v, 2), 0);
  EXPECT_EQ(tag[0], 0x89);
  EXPECT_EQ(mv2018_gset_get_app_data_by_sno(&view, tag, &taglen, &valuelen, &v, 3), -403);

  EXPECT_EQ(mv2018_gset_check_gset(bytes, len - 16), 0);
  mv2018_gset_ctx_free(&view);
}

TEST_F(DataSet, RefusesEmptyValuesAndEmptyApplicationParts) {
  const unsigned char t = 5;
  EXPECT_EQ(mv2018_gset_add_app_data(&set, &t, 1, u("x"), 0), -101);
  EXPECT_EQ(mv2018_gset_add_sys_data(&set, &t, 1, u("x"), 0), -150);
  EXPECT_EQ(mv2018_gset_add_app_data(&set, &t, 1, nullptr, 1), -85);
  const unsigned char sixBytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(mv2018_gset_add_app_data(&set, sixBytes, 6, u("x"), 1), -101);
  EXPECT_EQ(mv2018_gset_add_app_data_end(&set), -178);
  EXPECT_EQ(mv2018_gset_add_sys_data_end(&set), -203);
  mv2018_gset_ctx_t view;
  memset(&view, 0, sizeof view);
  EXPECT_EQ(mv2018_gset_add_app_data(&view, &t, 1, u("x"), 1), -84);
}

class Table : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mv2018_gset_table_ctx_init(&t, "prices"), 0); }
  void TearDown() override { mv2018_gset_table_ctx_free(&t); }

  void columns(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_GT(mv2018_gset_table_add_col(&t, n, 'C', 18, 0), 0);
    ASSERT_EQ(mv2018_gset_table_add_col_end(&t), 0);
  }
  void row(std::initializer_list<const char*> fields) {
    for (const char* f : fields)
      ASSERT_EQ(mv2018_gset_table_add_field_value(&t, u(f), static_cast<int>(strlen(f))), 0);
  }
  Bytes close() {
    int n = mv2018_gset_table_add_field_end(&t);
    EXPECT_GT(n, 0);
    unsigned char* bytes = nullptr;
    EXPECT_EQ(mv2018_gset_table_get_table(&t, &bytes), n);
    return Bytes(bytes, bytes + n);
  }
  std::string field(const mv2018_gset_table_ctx_t* view, int r, int c) {
    const unsigned char* v = nullptr;
    int n = mv2018_gset_table_get_field_value(view, r, c, &v);
    return n > 0 ? std::string(reinterpret_cast<const char*>(v), static_cast<size_t>(n - 1)) : "";
  }

  mv2018_gset_table_ctx_t t;
};

TEST_F(Table, StoresRowsBehindItsDigestAndReadsThemBack) {
  columns({"NAME", "VALUE"});
  row({"abcd", "x"});
  std::vector<std::string> many;
  for (int i = 0; i < 600; ++i) many.push_back(std::string(30, static_cast<char>('a' + i % 26)));
  for (const std::string& s : many) row({s.c_str(), "y"});
  Bytes bytes = close();
  ASSERT_EQ(mv2018_gset_table_check_table_ex(bytes.data(), static_cast<int>(bytes.size())), 1);
  EXPECT_EQ(testref::sm3(Bytes(bytes.begin() + 64, bytes.end())),
            Bytes(bytes.begin() + 32, bytes.begin() + 64));

  mv2018_gset_table_ctx_t view;
  ASSERT_EQ(mv2018_gset_table_set_wk_table(&view, bytes.data(), static_cast<int>(bytes.size())), 0);
  EXPECT_EQ(mv2018_gset_table_get_row_count(&view), 603);
  EXPECT_EQ(mv2018_gset_table_get_col_count(&view), 2);
  EXPECT_EQ(mv2018_gset_table_get_len(&view), static_cast<int>(bytes.size()));
  const unsigned char* v = nullptr;
  EXPECT_EQ(mv2018_gset_table_get_field_value(&view, 2, 0, &v), 5);  // "abcd" and its zero
  EXPECT_EQ(field(&view, 0, 1), "VALUE");
  EXPECT_EQ(field(&view, 2, 1), "x");
  EXPECT_EQ(field(&view, 602, 0), many.back());
  EXPECT_EQ(mv2018_gset_table_get_field_value(&view, 1, 0, &v), 4);  // filler: 3 bytes
  EXPECT_EQ(mv2018_gset_table_get_field_value(&view, 603, 0, &v), -1015);
  EXPECT_EQ(mv2018_gset_table_get_field_value(&view, 2, 2, &v), -1016);
  EXPECT_EQ(mv2018_gset_table_get_col_sno_by_name(&view, "VAL"), 1);
  EXPECT_EQ(mv2018_gset_table_get_col_sno_by_name(&view, "PRICE"), -1);
  char name[3];
  EXPECT_EQ(mv2018_gset_table_get_col_name_by_index(&view, 1, name, sizeof name), 0);
  EXPECT_STREQ(name, "VA");
}

TEST_F(Table, AnyChangedByteFailsTheCheck) {
  columns({"A"});
  row({"value"});
  Bytes bytes = close();
  int len = static_cast<int>(bytes.size());
  for (size_t at : {size_t{40}, size_t{64}, size_t{80}, bytes.size() - 2}) {
    Bytes changed = bytes;
    changed[at] ^= 0x01;
    EXPECT_EQ(mv2018_gset_table_check_table_ex(changed.data(), len), 0) << at;
  }
  EXPECT_EQ(mv2018_gset_table_check_table_ex(bytes.data(), len - 1), 0);
  EXPECT_EQ(mv2018_gset_table_check_table_ex(bytes.data(), 40), 0);
  EXPECT_EQ(mv2018_gset_table_check_table_ex(nullptr, len), -910);
  Bytes huge = bytes;
  huge[64] = 0x7F;  // row count far beyond the bytes
  EXPECT_EQ(mv2018_gset_table_check_table_ex(huge.data(), len), 0);
}

TEST_F(Table, TextFormSkipsNameAndFillerRows) {
  columns({"A", "B"});
  row({"x", "y"});
  row({"1", "2"});
  close();
  char* text = nullptr;
  int n = mv2018_gset_table_get_table2str(&t, &text);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(text, "A=x&B=y&;A=1&B=2&;");
  EXPECT_EQ(n, static_cast<int>(strlen(text)));
  mv2018_gset_table_free_str(text);
}

TEST_F(Table, IncompleteRowsAndMissingColumnsAreRefused) {
  EXPECT_EQ(mv2018_gset_table_add_col_end(&t), -730);
  EXPECT_EQ(mv2018_gset_table_add_field_end(&t), -822);
  columns({"A", "B"});
  row({"only one"});
  EXPECT_EQ(mv2018_gset_table_add_field_end(&t), -824);
}

TEST(TableName, LongNamesKeepTheirFirstEightCharacters) {
  struct Case {
    std::string name;
    std::string stored;
  } cases[] = {{std::string(62, 'n'), std::string(62, 'n')},
               {"ABCDEFGH" + std::string(55, 'z'), "ABCDEFGH"},
               {"no_table_name", "no_table_name"}};
  for (const Case& c : cases) {
    mv2018_gset_table_ctx_t t;
    ASSERT_EQ(mv2018_gset_table_ctx_init(&t, c.name.c_str()), 0);
    int h = 0, v = 0;
    const unsigned char* p = nullptr;
    ASSERT_GT(mv2018_gset_get_lv_value(t.head, 80, &h, &v, &p), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p)), c.stored);
    mv2018_gset_table_ctx_free(&t);
  }
  mv2018_gset_table_ctx_t empty;
  EXPECT_EQ(mv2018_gset_table_ctx_init(&empty, ""), 0);
  EXPECT_EQ(empty.head, nullptr);
  EXPECT_EQ(mv2018_gset_table_add_col(&empty, "A", 'C', 1, 0), -708);
}

}  // namespace
}  // namespace zocomm
