// The JSON builders of stocks and analysis records, read back by the
// parsers; and the order price from the book.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

#include "quote/services/context/entrust_price.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/context/tests/context_fixture.h"

using namespace Orvex;

namespace {

// Comparing the whole sorted list makes a test fail on an extra key as well as on a missing one.
QStringList sortedKeys(const QJsonObject& o) {
  QStringList keys = o.keys();
  keys.sort();
  return keys;
}

// Gives each test a fresh context whose code list holds one stock, setcode 1 and code 600000. The
// English name is set on the test's own copy after the add.
class StockJson : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    makeContext();
    pufa = quotes->add(1, "600000", "浦发银行");
    std::strcpy(pufa.englishName, "SPDB");
  }
  tagCodeWithMultiNames pufa{};
};

}  // namespace

TEST_F(StockJson, StockObjectsCarryMarketAndCodeOnly) {
  // The same stock is passed under three static types. Each overload must yield the same two
  // members, so the key and names carried by the richer types stay out of the object.
  tagCodeWithNkey keyed = pufa;
  const QJsonObject o = BuildStock(keyed);
  EXPECT_EQ(o, (QJsonObject{{"setcode", 1}, {"code", "600000"}})) << "never the key";
  EXPECT_EQ(BuildStock(pufa), o);
  EXPECT_EQ(BuildStock(static_cast<const tagCode&>(pufa)), o);
  // A record for no stock still gives an object, with setcode -1 and an empty code, rather than an
  // empty object.
  EXPECT_EQ(BuildStock(invalidStockRecord()), (QJsonObject{{"setcode", -1}, {"code", ""}}));

  tagCode full{};
  full.setcode = 0;
  // With each byte filled there is no terminator, so the builder has to stop at the array's size.
  // Reading it as a plain C string would run into whatever follows.
  std::memset(full.code, 'Z', sizeof full.code);  // no NUL
  EXPECT_EQ(BuildStock(full).value("code").toString(), QString(32, 'Z'));

  tagCode chinese{};
  std::strcpy(chinese.code, "中文");
  EXPECT_EQ(BuildStock(chinese).value("code").toString(), QString::fromUtf8("中文"));
}

TEST_F(StockJson, FullStockObject) {
  const QJsonObject o = BuildFullStock(pufa);
  EXPECT_EQ(sortedKeys(o),
            (QStringList{"code", "english_name", "name", "nkey", "setcode", "traditional_name"}));
  // A JSON number is read back as a double, so the expected key is converted the same way before
  // comparing.
  EXPECT_EQ(o.value("nkey").toDouble(), double(pufa.nkey));
  EXPECT_EQ(o.value("name").toString(), QString::fromUtf8("浦发银行"));
  EXPECT_EQ(o.value("english_name").toString(), "SPDB");
  EXPECT_EQ(o.value("traditional_name").toString(), "");

  // The parser takes the code list's record, not the object's names.
  QJsonObject other = o;
  other.insert("name", "别的");
  tagCodeWithMultiNames back;
  ParseStock(*context, other, back);
  EXPECT_EQ(qint64(back.nkey), qint64(pufa.nkey));
  EXPECT_STREQ(back.name, "浦发银行");
}

TEST_F(StockJson, ListEntriesAndTheirRoundTrips) {
  // 2^53 + 1 = 9007199254740993 is the first positive integer a double cannot hold. Sent as a JSON
  // double it would come back as 9007199254740992, so the round trips below would show the loss.
  const qint64 beyondDouble = (qint64(1) << 53) + 1;

  CXQNtagEx cxqn{};
  cxqn.stock = pufa;
  cxqn.days = 12;
  cxqn.fex = 1.5;
  const QJsonObject c = BuildStock(cxqn);
  EXPECT_EQ(sortedKeys(c), (QStringList{"code", "days", "fex", "setcode"}));
  CXQNtagExnKey cBack;
  ParseStock(*context, c, cBack);
  EXPECT_EQ(qint64(cBack.nkey), qint64(pufa.nkey));
  EXPECT_EQ(int(cBack.days), 12);
  EXPECT_EQ(double(cBack.fex), 1.5);

  JHJJtagEx jhjj{};
  jhjj.stock = pufa;
  jhjj.selecttime = beyondDouble;
  jhjj.fState = 2;
  const QJsonObject j = BuildStock(jhjj);
  EXPECT_EQ(sortedKeys(j), (QStringList{"code", "fState", "selecttime", "setcode"}));
  // The text form is what carries the value past the 53-bit limit of a double.
  EXPECT_TRUE(j.value("selecttime").isString());
  JHJJtagExnKey jBack;
  ParseStock(*context, j, jBack);
  EXPECT_EQ(qint64(jBack.selecttime), beyondDouble) << "all 64 bits survive";

  ZTZYtagEx ztzy{};
  ztzy.stock = pufa;
  // This value is a multiple of 4, and doubles of this size are 4 apart, so a double would hold it
  // exactly. The case checks that the sign survives; beyondDouble checks the precision.
  ztzy.selecttime = -20240305093000000;
  ztzy.selectprice = 10.1;
  ztzy.selectzaf = 0.1;
  ztzy.fivezaf = -0.05;
  ZTZYtagExnKey zBack;
  ParseStock(*context, BuildStock(ztzy), zBack);
  EXPECT_EQ(qint64(zBack.selecttime), -20240305093000000);
  EXPECT_EQ(double(zBack.fivezaf), -0.05);

  StrategyPool_list pool{};
  pool.stock = pufa;
  pool.selecttime = beyondDouble;
  pool.fivedayszaf = 0.3;
  const QJsonObject p = BuildStock(pool);
  EXPECT_EQ(sortedKeys(p), (QStringList{"code", "fivedayszaf", "selectprice", "selecttime",
                                        "selectzaf", "setcode"}));
  StrategyPool_listnKey pBack;
  ParseStock(*context, p, pBack);
  EXPECT_EQ(qint64(pBack.selecttime), beyondDouble);
  EXPECT_EQ(double(pBack.fivedayszaf), 0.3);

  // The same entry twice must give two elements: the array builder keeps duplicates, and below it
  // also keeps the invalid record in its place.
  const QJsonArray pools = BuildStockArray(QVector<StrategyPool_list>{pool, pool});
  ASSERT_EQ(pools.size(), 2);
  EXPECT_EQ(pools[1].toObject(), p);
  EXPECT_EQ(BuildStockArray(QVector<tagCodeWithMultiNames>{pufa, invalidStockRecord()}),
            (QJsonArray{QJsonObject{{"setcode", 1}, {"code", "600000"}},
                        QJsonObject{{"setcode", -1}, {"code", ""}}}));
  EXPECT_TRUE(BuildStockArray(QVector<tagCode>{}).isEmpty());
}

TEST_F(StockJson, IntervalStatisticsRoundTrip) {
  TJInfo info;
  info.name = "区间";
  info.start = QDate(2024, 3, 1);
  info.end = QDate(2024, 3, 29);
  TJStock a;
  a.name = "甲";
  a.close = 10.5;
  a.zf = "+1.00";
  a.inc = 3;
  a.eq = -1;
  TJStock b = a;
  b.name = "乙";
  // The larger key goes in first, so the order checked below comes from the keys and not from the
  // order of insertion.
  info.stocks.insert(500, a);
  info.stocks.insert(-7, b);
  const QJsonObject o = BuildTJInfo(info);
  EXPECT_EQ(o.value("start").toString(), QDate(2024, 3, 1).toString(Qt::TextDate));
  const QJsonArray map = o.value("tjmap").toArray();
  ASSERT_EQ(map.size(), 2);
  EXPECT_EQ(map[0].toObject().value("key").toString(), "-7") << "ascending keys, as decimal text";
  EXPECT_EQ(map[1].toObject().value("key").toString(), "500");
  // Only a few fields were set above, yet 22 members are expected: fields left at their defaults
  // are written too.
  EXPECT_EQ(sortedKeys(map[1].toObject().value("value").toObject()).size(), 22);

  TJInfo back;
  ParseTJInfo(o, back);
  EXPECT_EQ(back.name, info.name);
  EXPECT_EQ(back.start, info.start);
  EXPECT_EQ(back.end, info.end);
  ASSERT_EQ(back.stocks.size(), 2);
  EXPECT_EQ(back.stocks[-7].name, QString::fromUtf8("乙"));
  EXPECT_EQ(back.stocks[500].zf, "+1.00");
  EXPECT_EQ(back.stocks[500].inc, 3);
  EXPECT_EQ(back.stocks[500].eq, -1);
  EXPECT_EQ(back.stocks[500].close, 10.5);
}

TEST_F(StockJson, SimilarKRecordsRoundTrip) {
  // Zeroing the record first gives the bytes not assigned below a known value, which the memcmp
  // further down depends on.
  SKMatchData m{};
  m.code = pufa;
  m.match_code = pufa;
  m.match_start = 20230101;
  m.match_end = 20230301;
  m.match = 0.93;
  m.origin_end = 20240301;
  m.zaf = -1.25;
  const QJsonObject o = BuildSKMatchData(m);
  EXPECT_EQ(o.value("code").toObject(), BuildStock(m.code));
  EXPECT_EQ(sortedKeys(o).size(), 11);
  SKMatchData back;
  ParseSKMatchData(*context, o, back);
  // The comparison covers the whole record, including fields never assigned above and bytes behind
  // a text's terminator. The parser therefore has to fill those as well, since back is declared
  // without an initializer.
  EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);

  SKForeData f{};
  // Each cell gets its own value, so swapped rows and columns would show: row 2, column 14 is 200
  // + 14 + 0.5 = 214.5. Halves are exact in binary, which lets the bytes be compared later.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 15; ++c)
      f.data[r][c] = r * 100 + c + 0.5;
  const QJsonArray a = BuildSKForeData(f);
  ASSERT_EQ(a.size(), 3);
  for (const QJsonValue row : a)
    EXPECT_EQ(row.toArray().size(), 15);
  EXPECT_EQ(a[2].toArray()[14].toDouble(), 214.5);
  SKForeData fBack;
  ParseSKForeData(a, fBack);
  EXPECT_EQ(std::memcmp(&fBack, &f, sizeof f), 0);
  EXPECT_EQ(BuildSKForeData(SKForeData{}).at(0).toArray().size(), 15) << "always 3 rows of 15";
}

TEST_F(StockJson, EntrustPriceWalksTheBook) {
  StkInfo record{};
  record.unit = 100;
  quotes->setStockRecord(pufa.nkey, record);
  CurrStockDataEx q;
  // Zeroing also clears the levels after the third, so they add no volume when the walk goes past
  // the three filled below.
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.nkey = pufa.nkey;
  // The totals are in shares, while the level volumes below are in trading units of 100. The three
  // asks hold 57 units, or 5700 shares, so the check against the total and the walk through the
  // levels can fail separately.
  q.totalSellVolume = 10000;
  q.totalBuyVolume = 10000;
  const double asks[] = {10.01, 10.02, 10.03}, askVol[] = {3, 4, 50};
  const double bids[] = {9.99, 9.98, 9.97}, bidVol[] = {2.5, 2.9, 100};
  for (int i = 0; i < 3; ++i) {
    q.sellPriceArray[i] = asks[i];
    q.sellVolumeArray[i] = askVol[i];
    q.buyPriceArray[i] = bids[i];
    q.buyVolumeArray[i] = bidVol[i];
  }
  double price = 0;
  // The stock record is already in place, so the missing snapshot alone makes this call fail.
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 350, true, price)) << "no snapshot yet";
  quotes->setSnapshot(pufa.nkey, q);

  // 350 shares: 300 whole, doubled 600, 6 units; 3 + 4 reach it at 10.02.
  EXPECT_TRUE(CalcEntrustPrice(*context, pufa, 350, true, price));
  EXPECT_EQ(price, 10.02);
  // Sell 200: 4 units; 2.5 leaves 1.5, truncated to 1; 2.9 covers it.
  EXPECT_TRUE(CalcEntrustPrice(*context, pufa, 200, false, price));
  EXPECT_EQ(price, 9.98);
  // No real price is -1, so the final check shows that none of the failing calls in between wrote
  // to the output.
  price = -1;
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 99, true, price)) << "below one trading unit";
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 0, true, price));
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, -300, true, price));
  // 4000 shares double to 8000, and 1.3 times that is 10400, above the 10000 on offer.
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 4000, true, price))
      << "1.3 x 8000 exceeds the asks";
  // 3500 shares double to 7000, and 1.3 times that is 9100, which passes the total of 10000. The
  // walk then needs 70 units and finds only 3 + 4 + 50 = 57.
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 3500, true, price))
      << "the ten levels do not reach 70 units";
  EXPECT_EQ(price, -1);

  // The snapshot is still set and the same order of 350 succeeded above, so the zero unit is the
  // only cause of this failure.
  record.unit = 0;
  quotes->setStockRecord(pufa.nkey, record);
  EXPECT_FALSE(CalcEntrustPrice(*context, pufa, 350, true, price)) << "a record without a unit";
}
