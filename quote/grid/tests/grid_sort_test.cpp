// Row order of the quote list grid: title clicks and sort attributes, the
// client-side sort of user-defined lists, the comparisons of every kind of
// field with their tie-breaks and the place of missing and invalid values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "quote/comm/quote_comm.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;
using gridtest::columnSet;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

class GridSort : public gridtest::GridFixture {
 protected:
  // Shows `codes` ("s:code", s the market) as an explicit list.
  void show(const QStringList& codes) {
    QVector<tagCodeWithMultiNames> list;
    for (const QString& c : codes)
      list << stock(qint16(c.section(':', 0, 0).toInt()), c.section(':', 1).toLatin1().constData());
    panel->SetDomain(list, 9011);
  }
  CurrStockDataEx& quoteOf(const QString& code) { return rowOf(code).quote; }
  CReportGrid::RowData_t& rowOf(const QString& code) {
    return panel->m_rowData[stock(qint16(code.section(':', 0, 0).toInt()),
                                  code.section(':', 1).toLatin1().constData())
                                .nkey];
  }
  // The rows after sorting by `field` in both directions.
  QStringList sorted(int field, bool ascend) {
    panel->ChangeSortColunm(field, ascend);
    return rowCodes();
  }
};

TEST(GridCompare, InvalidValuesComeLastAndPricesMustNotBeNegative) {
  struct Case {
    double a, b;
    int ascending, descending;  // CompareDouble
    int priceAscending;         // ComparePrice, ascend
  };
  const Case cases[] = {
      {2, 1, -1, 1, -1},         {1, 2, 1, -1, 1},          {1, 1 + 1e-7, 0, 0, 0},
      {kNaN, 1, 1, 1, 1},        {1, kNaN, -1, -1, -1},     {kNaN, kInf, 0, 0, 0},
      {-kInf, 5, 1, 1, 1},       {-1, 0, 1, -1, 1},         {0, -1, -1, 1, -1},
      {0, 3, 1, -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareDouble(c.a, c.b, true), c.ascending) << c.a << " " << c.b;
    EXPECT_EQ(CompareDouble(c.a, c.b, false), c.descending) << c.a << " " << c.b;
    EXPECT_EQ(ComparePrice(c.a, c.b, true), c.priceAscending) << c.a << " " << c.b;
  }
  // A negative price is last in both directions; zero is a price.
  EXPECT_EQ(ComparePrice(-1, 0, false), 1);
  EXPECT_EQ(ComparePrice(0, -1, false), -1);
  EXPECT_EQ(ComparePrice(0, 2, false), -1);
}

TEST_F(GridSort, TitleClicksSortTheWatchListLargestFirstThenSmallest) {
  ASSERT_TRUE(load(columnSet(8401, {0, 1, 6})));
  showWatchList({stock(1, "600000"), stock(0, "000001"), stock(1, "600036"), stock(0, "000002")});
  quoteOf("1:600000").nowPrice = 10;
  quoteOf("0:000001").nowPrice = 10;
  quoteOf("1:600036").nowPrice = 12;
  quoteOf("0:000002").nowPrice = 8;

  panel->ChangeSortColunm(2);
  EXPECT_EQ(panel->GetCurrentSortType(), 2);
  EXPECT_TRUE(panel->IsAscendSort());
  // Ties by market, then code, in both directions.
  EXPECT_EQ(rowCodes(), QStringList({"1:600036", "0:000001", "1:600000", "0:000002"}));
  panel->ChangeSortColunm(2);
  EXPECT_FALSE(panel->IsAscendSort());
  EXPECT_EQ(rowCodes(), QStringList({"0:000002", "0:000001", "1:600000", "1:600036"}));
  EXPECT_EQ(panel->m_vOffset, 0);
  EXPECT_EQ(panel->m_requestTimer->interval(), 200);

  // The row-number column brings the list's own order back.
  GridColumn withNumbers = columnSet(8402, {151, 0, 6});
  ASSERT_TRUE(load(withNumbers));
  panel->ChangeSortColunm(2);
  ASSERT_NE(rowCodes()[0], "1:600000");
  panel->ChangeSortColunm(0);
  EXPECT_EQ(panel->GetCurrentSortType(), -1);
  EXPECT_EQ(rowCodes(), QStringList({"1:600000", "0:000001", "1:600036", "0:000002"}));
}

TEST_F(GridSort, SomeTitlesDoNotSort) {
  ASSERT_TRUE(load(columnSet(8403, {151, 152, 153, 155, 156, 253, 6})));
  panel->SetDomain(6);
  for (int column = 0; column < 6; ++column) {
    panel->ChangeSortColunm(column);
    EXPECT_EQ(panel->GetCurrentSortType(), -1) << column;
  }
  // Outside the watch list a click on the row numbers does nothing.
  const QStringList before = rowCodes();
  panel->ChangeSortColunm(0);
  EXPECT_EQ(rowCodes(), before);
  EXPECT_EQ(panel->GetDomain(), 6);

  // A title click ends a multi-selection.
  panel->m_multiSelect = true;
  panel->m_multiSel << stock(1, "600000");
  panel->ChangeSortColunm(6);
  EXPECT_EQ(panel->GetCurrentSortType(), 6);
  EXPECT_FALSE(panel->IsMultiSel());
  EXPECT_TRUE(panel->m_multiSel.isEmpty());
}

TEST_F(GridSort, ServerPagesAreNotSortedHereExceptWithSet9018) {
  ASSERT_TRUE(load(columnSet(8404, {0, 6})));
  panel->SetDomain(6);
  const QStringList server = rowCodes();
  ASSERT_GT(server.size(), 3);
  EXPECT_EQ(sorted(0, false), server);  // ascending codes already
  EXPECT_EQ(sorted(0, true), server);

  ASSERT_TRUE(load(columnSet(9018, {0, 6})));
  QStringList reversed = server;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(sorted(0, true), reversed);
}

TEST_F(GridSort, InvalidKeysComeLastBothWays) {
  ASSERT_TRUE(load(columnSet(8405, {0, 21})));
  show({"1:600000", "1:600036", "0:000001", "0:000002"});
  auto set = [this](const char* code, double in, double out) {
    quoteOf(code).inSide = in;
    quoteOf(code).outSide = out;
  };
  set("1:600000", 2, 1);   // 2
  set("1:600036", 0, 0);   // NaN
  set("0:000001", 1, 0);   // infinite
  set("0:000002", 1, 2);   // 0.5
  EXPECT_EQ(sorted(21, true), QStringList({"1:600000", "0:000002", "0:000001", "1:600036"}));
  EXPECT_EQ(sorted(21, false), QStringList({"0:000002", "1:600000", "0:000001", "1:600036"}));
}

TEST_F(GridSort, SuspendedStocksComeLastExceptForIdentityAndFixedPrices) {
  ASSERT_TRUE(load(columnSet(8406, {0, 1, 2, 6, 281, 283})));
  show({"1:600000", "1:600036", "0:000001"});
  for (const char* code : {"1:600000", "1:600036", "0:000001"}) {
    quoteOf(code).status = 20;
    quoteOf(code).preClosePrice = 10;
    quoteOf(code).limitUpPrice = 11;
  }
  quoteOf("1:600000").nowPrice = 9;
  quoteOf("1:600036").nowPrice = 11;
  quoteOf("0:000001").nowPrice = 50;
  quoteOf("0:000001").preClosePrice = 50;
  quoteOf("0:000001").limitUpPrice = 55;
  quoteOf("0:000001").status = 8;  // suspended, with the largest values
  EXPECT_EQ(sorted(6, true), QStringList({"1:600036", "1:600000", "0:000001"}));
  EXPECT_EQ(sorted(6, false), QStringList({"1:600000", "1:600036", "0:000001"}));
  EXPECT_EQ(sorted(2, true)[0], "0:000001");
  EXPECT_EQ(sorted(2, false)[2], "0:000001");
  EXPECT_EQ(sorted(0, false)[0], "0:000001");
  // Fields without a rule order by market and code, after the suspended
  // stocks unless the field is exempt.
  EXPECT_EQ(sorted(283, true), QStringList({"1:600000", "1:600036", "0:000001"}));
  EXPECT_EQ(sorted(281, true), QStringList({"0:000001", "1:600000", "1:600036"}));
}

TEST_F(GridSort, IndicesHaveNoBookAndSortLastByItsFields) {
  ASSERT_TRUE(load(columnSet(8407, {0, 7, 23})));
  show({"1:000001", "1:600000", "1:600036"});
  quoteOf("1:000001").buyPriceArray[0] = 3000;
  quoteOf("1:000001").buyVolumeArray[0] = 1e9;
  quoteOf("1:600000").buyPriceArray[0] = 10;
  quoteOf("1:600036").buyPriceArray[0] = 35;
  quoteOf("1:600000").buyVolumeArray[0] = 5;
  quoteOf("1:600036").buyVolumeArray[0] = 7;
  for (int field : {7, 23}) {
    EXPECT_EQ(sorted(field, true).last(), "1:000001") << field;
    EXPECT_EQ(sorted(field, false).last(), "1:000001") << field;
  }
}

TEST_F(GridSort, NamesSortByTheirPinyinInitials) {
  ASSERT_TRUE(load(columnSet(8408, {0, 1})));
  // PFYX, ZSYX, GSYX, ZGPA (the first reading of 行 is xing)
  show({"1:600000", "1:600036", "1:601398", "1:601318"});
  EXPECT_EQ(sorted(1, true), QStringList({"1:600036", "1:601318", "1:600000", "1:601398"}));
  EXPECT_EQ(rowOf("1:600036").spell.toUpper(), "ZSYX");
  EXPECT_EQ(sorted(1, false), QStringList({"1:601398", "1:600000", "1:601318", "1:600036"}));
  EXPECT_EQ(sorted(0, true), QStringList({"1:601398", "1:601318", "1:600036", "1:600000"}));
}

TEST_F(GridSort, StocksWithoutStatisticsComeFirstWhenLargerValuesDo) {
  ASSERT_TRUE(load(columnSet(8409, {0, 356})));
  show({"1:600000", "1:600036", "1:601398"});
  // No statistics at all: every row ties.
  EXPECT_EQ(sorted(356, true), QStringList({"1:600000", "1:600036", "1:601398"}));
  panel->m_tjInfo.stocks[stock(1, "600000").nkey].close = 10;
  panel->m_tjInfo.stocks[stock(1, "601398").nkey].close = 5;
  EXPECT_EQ(sorted(356, true), QStringList({"1:600036", "1:600000", "1:601398"}));
  EXPECT_EQ(sorted(356, false), QStringList({"1:601398", "1:600000", "1:600036"}));
}

TEST_F(GridSort, ExtendedFieldsCompareOnTheirStoredTypes) {
  // Rows without bytes first, both ways; unsigned 16-bit values; 32-bit
  // values far apart; two counts with the second as the high half.
  struct Case {
    int field;
    QByteArray big, small;
  };
  const Case cases[] = {
      {155, bytesOf<uint16_t>(40000), bytesOf<uint16_t>(100)},
      {201, bytesOf<int32_t>(2000000000), bytesOf<int32_t>(-2000000000)},
      {195, bytesOf<uint32_t>(1 + (2u << 16)), bytesOf<uint32_t>(60000 + (1u << 16))},
      {163, bytesOf<float>(0.5f), bytesOf<float>(-0.25f)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(load(columnSet(8500 + c.field, {0, c.field})));
    show({"1:600000", "1:600036", "1:601398"});
    panel->FillRawExField(rowOf("1:600000"), c.small);
    panel->FillRawExField(rowOf("1:600036"), c.big);
    rowOf("1:601398").exBytes.clear();  // the client's rebuild gave every row a record
    EXPECT_EQ(sorted(c.field, true), QStringList({"1:601398", "1:600036", "1:600000"})) << c.field;
    EXPECT_EQ(sorted(c.field, false), QStringList({"1:601398", "1:600000", "1:600036"})) << c.field;
  }
}

// The strategy grids' record fields have no bytes here: no read, a tie.
TEST_F(GridSort, FieldsWithoutBytesTieAndReadNothing) {
  ASSERT_TRUE(load(columnSet(8602, {0, 324, 330, 338, 278})));
  show({"1:600036", "0:000001", "1:600000"});
  EXPECT_EQ(panel->GetFieldData(rowOf("1:600000"), 324), nullptr);
  for (int field : {324, 330, 338})
    EXPECT_EQ(sorted(field, true), QStringList({"0:000001", "1:600000", "1:600036"})) << field;
  // A 24-byte field without a comparison rule ties too.
  EXPECT_NE(panel->GetFieldData(rowOf("1:600000"), 278), nullptr);
  EXPECT_EQ(sorted(278, false), QStringList({"0:000001", "1:600000", "1:600036"}));
}

TEST_F(GridSort, TextAndIdentityFieldsCompareIgnoringCase) {
  ASSERT_TRUE(load(columnSet(8601, {0, 160})));
  show({"1:600000", "1:600036", "1:601398"});
  auto text = [](const char* t) {
    QByteArray b(32, '\0');
    std::memcpy(b.data(), t, std::strlen(t));
    return b;
  };
  panel->FillRawExField(rowOf("1:600000"), text("abc"));
  panel->FillRawExField(rowOf("1:600036"), text("ABD"));
  panel->FillRawExField(rowOf("1:601398"), text("Abc"));
  EXPECT_EQ(sorted(160, true), QStringList({"1:600036", "1:600000", "1:601398"}));
  EXPECT_EQ(sorted(160, false), QStringList({"1:600000", "1:601398", "1:600036"}));
}

}  // namespace
