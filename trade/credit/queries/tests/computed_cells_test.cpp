// The cells the reservation queries compute from an answer's fields: the
// quantities of 预约结果查询 (locked less returned, less used) and the
// rates of 预约申请查询 in percent. A field that holds no number gives
// "--", never an invented 0 or "nan"; a blank counts as 0; numbers of any
// length are exact (no binary floating point).
#include <gtest/gtest.h>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/queries/tests/reserve_fixture.h"

namespace {

using orvex::testing::ScriptedTrade;

using ComputedCells = credittest::ReserveFixture;

TEST_F(ComputedCells, ReservationQuantitiesAreExactOrMissing) {
  struct Case {
    const char* lock;
    const char* back;
    const char* used;
    const char* quantity;  // 证券数量
    const char* unused;    // 未使用数量
  };
  const Case cases[] = {
      {"500", "100", "150", "400", "250"},
      {"300", "", "", "300", "300"},
      {"", "", "", "0", "0"},
      {"abc", "0", "0", "--", "--"},
      {"500", "nan", "0", "--", "--"},
      {"500", "0", "inf", "500", "--"},
      {"1e999", "0", "0", "--", "--"},
      {"-12345678901234567890", "0", "0", "-12345678901234567890", "-12345678901234567890"},
      {"99999999999999999999", "1", "99999999999999999998", "99999999999999999998", "0"},
  };
  QList<QJsonObject> rows;
  for (const Case& c : cases)
    rows << QJsonObject{{"sysdate", "20240110"}, {"sno", "L1"}, {"stkcode", "600036"}, {"lockqty", c.lock},
                        {"backqty", c.back},    {"usedqty", c.used}, {"unusedqty", "7"}, {"hsstatus", "0"}};
  CQueryReserveResultModel model(&trade, session, nullptr);
  trade.answer("420618", ScriptedTrade::rows(rows));
  model.setQueryDate("20240101", "20240131");
  model.checkAndRequest(QString());
  ASSERT_TRUE(trade.waitForAnswers(1));
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), int(std::size(cases)));
  for (int r = 0; r < grid->rowCount(); ++r) {
    const Case& c = cases[r];
    EXPECT_EQ(grid->getData(r, 6), c.quantity) << c.lock << " - " << c.back;
    EXPECT_EQ(grid->getData(r, 8), c.unused) << c.lock << " - " << c.back << " - " << c.used;
    // What the grid shows of it: the text, never a number made of it.
    EXPECT_EQ(grid->data(grid->index(r, 6), Qt::DisplayRole).toString(), c.quantity) << c.lock;
  }
}

TEST_F(ComputedCells, ReservationRatesInPercentAreExactOrMissing) {
  struct Case {
    const char* rate;
    const char* shown;
  };
  const Case cases[] = {
      {"0.01", "1.00"},   {".5", "50.00"},   {"", "0.00"},  {"abc", "--"},   {"nan", "--"},
      {"inf", "--"},      {"-inf", "--"},    {"1e999", "--"}, {"0.123456", "12.35"},
      {"12345678901234567890", "1234567890123456789000.00"},
  };
  QList<QJsonObject> rows;
  for (const Case& c : cases)
    rows << QJsonObject{{"tradeDate", "20240105"}, {"kx_sNo", "S1"},       {"stkCode", "600036"},
                        {"kx_usedFeeRate", c.rate}, {"kx_unusedFeeRate", c.rate}, {"kx_status", "0"},
                        {"kx_chkStatus", "0"},      {"kx_market", "1"}};
  CQueryPreCreditModel model(&trade, session, nullptr);
  model.resultBox()->setProperty("answersItself", true);
  trade.answer("11360032", ScriptedTrade::rows(rows));
  model.setQueryDate("20240101", "20240131");
  model.checkAndRequest(QString());
  ASSERT_TRUE(trade.waitForAnswers(1));
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), int(std::size(cases)));
  for (int r = 0; r < grid->rowCount(); ++r) {
    EXPECT_EQ(grid->getData(r, 6), cases[r].shown) << cases[r].rate;
    EXPECT_EQ(grid->getData(r, 7), cases[r].shown) << cases[r].rate;
  }
}

}  // namespace
