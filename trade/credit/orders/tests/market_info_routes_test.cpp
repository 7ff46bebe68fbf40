// The quote panel's two routes: the trade module's order-book records
// (window mode 2, calls seen in the module stand-in's journal) and the
// quote library's bus relay (messages seen by a bus observer), and what
// each does on a stock change and on destruction.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QSignalSpy>

#include <cstdint>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/exact_bytes.h"
#include "testing/wait.h"
#include "trade/credit/orders/tests/market_info_fixture.h"

namespace {

using namespace marketinfotest;
using orvex::testing::BusObserver;
using orvex::testing::ExactBytes;

class ModuleRoute : public PanelTest {
 protected:
  ModuleRoute() { setMode(2); }
};

TEST_F(ModuleRoute, SubscribesOnlyWhenTheStockInformationArrives) {
  auto p = panel();
  // Five digits do not make a complete code, and even the full code and its market cause no call
  // until setMarketData.
  p->stockChanged("60000");
  p->stockChanged("600000");
  p->subscribeMsgChanged("600000", "1");
  EXPECT_TRUE(journal().filter("WT_FUNC_SUBSCRIBE").isEmpty()) << "nothing before the stock information";
  p->setMarketData(stockInfo());
  // The line holds the business type 0 and then the exchange prefix joined to the code. Market "1"
  // gives SH, market "2" below gives SZ, and an unknown one such as "9" gives "--".
  EXPECT_EQ(journal().filter("WT_FUNC_SUBSCRIBE"), QStringList{"WT_FUNC_SUBSCRIBE 0 SH600000"});

  // The old subscription is dropped as soon as the code changes, without waiting for the new
  // stock's information.
  p->stockChanged("000001");
  EXPECT_EQ(journal().filter("WT_FUNC_UNSUBSCRIBE"), QStringList{"WT_FUNC_UNSUBSCRIBE 0 SH600000"});
  EXPECT_EQ(p->currentCode(), "000001");
  EXPECT_EQ(p->currentMarket(), "1") << "this route keeps the market";
  for (int row = 0; row < 10; ++row) EXPECT_EQ(p->item(row)->GetPrice(), "-");

  // A Shenzhen stock, and a market of neither exchange.
  p->subscribeMsgChanged("000001", "2");
  p->setMarketData(stockInfo({{"stock_code", "000001"}}));
  p->stockChanged("123456");
  p->subscribeMsgChanged("123456", "9");
  p->setMarketData(stockInfo({{"stock_code", "123456"}}));
  // The journal is compared as a whole, so a repeated or reordered subscription fails here too.
  EXPECT_EQ(journal().filter("WT_FUNC_SUBSCRIBE"),
            QStringList({"WT_FUNC_SUBSCRIBE 0 SH600000", "WT_FUNC_SUBSCRIBE 0 SZ000001", "WT_FUNC_SUBSCRIBE 0 --123456"}));
  p.reset();
  EXPECT_EQ(journal().filter("WT_FUNC_UNSUBALL"), QStringList{"WT_FUNC_UNSUBALL"});
}

// Volumes in units rounded half up, prices with the record's decimals or
// the panel's when the record has none.
TEST_F(ModuleRoute, RecordsShowVolumesInUnitsAndPricesInDecimals) {
  // With unit 100, 12345 shares are 123.45 units and show 123, while 12350 are 123.5 and show 124.
  // A unit of "0" counts as 100, so 150 shares show 2. Prices are stored times 10000: 100100 is
  // 10.01, or 10.010 with three decimals. A usable record value wins over the panel's, as 4 does
  // in "10.0100", and panel decimals of 99999 fall back to two.
  struct Case {
    const char* unit;
    const char* decimals;
    int recordDecimals;
    // At INT64_MAX, adding half a unit before dividing would overflow. INT64_MAX - 49 is the
    // smallest volume where adding 50 does, so the rounding has to avoid that sum.
    qint64 askVolume1;
    const char* ask1Volume;
    const char* ask1Price;
    const char* last;
  } cases[] = {
      {"100", "2", 2, 12345, "123", "10.01", "10.00"}, {"100", "2", 2, 12350, "124", "10.01", "10.00"},
      {"100", "3", 0, 49, "0", "10.010", "10.000"},    {"100", "3", 3, 50, "1", "10.010", "10.000"},
      {"1", "2", 2, 12345, "12345", "10.01", "10.00"}, {"0", "2", 2, 150, "2", "10.01", "10.00"},
      {"100", "2", 4, 100, "1", "10.0100", "10.0000"},
      // Damaged decimals: the panel's own are kept.
      {"100", "3", 1000000000, 100, "1", "10.010", "10.000"}, {"100", "3", -2, 100, "1", "10.010", "10.000"},
      {"100", "99999", 0, 100, "1", "10.01", "10.00"},
      // Volumes at the 64-bit limits, for units that halve evenly and not.
      {"100", "2", 2, INT64_MAX, "92233720368547758", "10.01", "10.00"},
      {"3", "2", 2, INT64_MAX, "3074457345618258602", "10.01", "10.00"},
      {"2147483647", "2", 2, INT64_MAX, "4294967298", "10.01", "10.00"},
      {"1", "2", 2, INT64_MAX, "9223372036854775807", "10.01", "10.00"},
      {"100", "2", 2, INT64_MAX - 49, "92233720368547758", "10.01", "10.00"},
      {"100", "2", 2, INT64_MIN, "-92233720368547757", "10.01", "10.00"},
  };
  for (const Case& c : cases) {
    // A new panel for each case, so no unit, decimals or price is left over from the case before.
    auto p = following({{"unit", c.unit}, {"decimals", c.decimals}});
    HQAPI::ST_HQStockDataField record = bookRecord(c.recordDecimals);
    record.askVol[0] = c.askVolume1;
    emit p->signal_HqData(0, bytesOf(record));
    // Rows 0 to 4 hold the asks from level 5 down to level 1, and rows 5 to 9 the bids from level
    // 1 to 5. Row 4 is therefore the first ask, filled from askVol[0].
    EXPECT_EQ(p->item(4)->getVolume(), c.ask1Volume) << c.unit << " " << c.askVolume1;
    EXPECT_EQ(p->item(4)->GetPrice(), c.ask1Price) << c.decimals << " " << c.recordDecimals;
    EXPECT_EQ(p->form().lastPriceShowLbl->text(), c.last);
  }
}

TEST_F(ModuleRoute, ARecordFillsEveryLevelAndTheRate) {
  auto p = following();
  emit p->signal_HqData(0, bytesOf(bookRecord()));
  // The record has ten levels a side and the panel shows five. Row 0 takes askPrice[4], 100100 +
  // 400 = 100500, shown as 10.05, and its volume is 5000 / 100 = 50.
  EXPECT_EQ(prices(*p), QStringList({"10.05", "10.04", "10.03", "10.02", "10.01", "9.99", "9.98", "9.97", "9.96",
                                     "9.95"}));
  EXPECT_EQ(volumes(*p), QStringList({"50", "40", "30", "20", "10", "20", "40", "60", "80", "100"}));
  // The rise from 9.90 to 10.00 is 0.10 / 9.90, or 1.0101 percent.
  EXPECT_EQ(p->form().increasePercentShowLbl->text(), "1.01%");
  EXPECT_EQ(p->item(0)->yesterdayClose(), 9.9);

  // Business types other than 0 are not order books.
  HQAPI::ST_HQStockDataField other = bookRecord();
  // Would show as 11.00 if the panel took the record in spite of its business type.
  other.lastPrice = 110000;
  emit p->signal_HqData(1, bytesOf(other));
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.00");
}

TEST_F(ModuleRoute, APayloadShowsItsWholeRecordsAndIgnoresTheRest) {
  auto p = following();
  HQAPI::ST_HQStockDataField first = bookRecord();
  HQAPI::ST_HQStockDataField second = bookRecord();
  first.lastPrice = 101000;
  second.lastPrice = 102000;
  // One and a half records in a block of exactly that size: a read past
  // the first record's end is an AddressSanitizer report.
  const ExactBytes half(bytesOf(first) + bytesOf(second).left(174));
  // fromRawData does not copy, so the panel reads the exactly sized block itself. The block must
  // outlive the call.
  p->newHqHandle(0, QByteArray::fromRawData(half.begin(), half.size()));
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.10");

  // Two whole records: the last stays shown.
  const ExactBytes two(bytesOf(second) + bytesOf(first));
  p->newHqHandle(0, QByteArray::fromRawData(two.begin(), two.size()));
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.10");

  // Less than one record, or nothing, changes nothing.
  const ExactBytes part(bytesOf(second).left(347));
  p->newHqHandle(0, QByteArray::fromRawData(part.begin(), part.size()));
  p->newHqHandle(0, QByteArray());
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.10");
}

// The panel subscribes on the module route, and then the mode changes underneath it. The next
// stock change and subscription must both follow the new mode.
TEST_F(ModuleRoute, TheRouteIsChosenAtEachSubscribe) {
  BusObserver observer(orvex::platform::applicationDirPath());
  observer.endpoint().subscribe("Global", "OrvexQuote");
  auto p = following();
  setMode(0);
  p->stockChanged("600001");
  p->subscribeMsgChanged("600001", "1");
  p->setMarketData(stockInfo({{"stock_code", "600001"}}));
  // The module's subscription is left to the unsubscribe-all at the end:
  // the stock change already took the bus route.
  EXPECT_EQ(journal().filter("WT_FUNC_SUBSCRIBE"), QStringList{"WT_FUNC_SUBSCRIBE 0 SH600000"});
  EXPECT_TRUE(journal().filter("WT_FUNC_UNSUBSCRIBE").isEmpty());
  ASSERT_TRUE(observer.waitForCount(2));
  const auto sent = [&](int i) { return QJsonDocument::fromJson(observer.messages().at(i).msg).object(); };
  // The bus is told to drop 600000 although that code was subscribed through the module, because
  // the mode is read when the stock changes.
  EXPECT_EQ(sent(0), (QJsonObject{{"cmd", "UnSubcribeStock"}, {"setcode", 1}, {"code", "600000"}}));
  EXPECT_EQ(sent(1), (QJsonObject{{"cmd", "SubcribeStock"}, {"setcode", 1}, {"code", "600001"}}));
}

// Runs the panel in mode 0 and listens on the topic its requests go to. The observer subscribes
// before a test builds a panel, so the first request is not missed.
class BusRoute : public PanelTest {
 protected:
  BusRoute() : observer(orvex::platform::applicationDirPath()) {
    setMode(0);
    observer.endpoint().subscribe("Global", "OrvexQuote");
  }
  // Parses the i-th message heard. The test must have waited for at least i + 1 messages first,
  // since at() does not accept an index past the end.
  QJsonObject message(int i) const { return QJsonDocument::fromJson(observer.messages().at(i).msg).object(); }

  BusObserver observer;
};

TEST_F(BusRoute, SubscribingAsksTheQuoteLibraryAndHearsTheStocksTopic) {
  auto p = following();
  ASSERT_TRUE(observer.waitForCount(1));
  const orvex::testing::BusMessage sent = observer.messages().first();
  EXPECT_EQ(sent.group, "Global");
  EXPECT_EQ(sent.topic, "OrvexQuote");
  EXPECT_EQ(QJsonDocument::fromJson(sent.msg).object(),
            (QJsonObject{{"cmd", "SubcribeStock"}, {"setcode", 1}, {"code", "600000"}}));
  // Comparing parsed objects hides the layout, so the raw bytes are checked for the line break and
  // the four spaces.
  EXPECT_TRUE(sent.msg.contains("\n    \"cmd\"")) << "the indented form";
  EXPECT_TRUE(journal().filter("WT_FUNC_SUBSCRIBE").isEmpty());

  // The library's quote on topic SH600000 reaches the panel.
  observer.endpoint().sendMessage("Global", "SH600000", bytesOf(busQuote("600000", "93000")));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return p->form().lastPriceShowLbl->text() == "10.00"; }));
  EXPECT_EQ(p->item(4)->GetPrice(), "10.01");
}

TEST_F(BusRoute, ChangingTheStockUnsubscribesAndResets) {
  auto p = following();
  // Hands the quote straight to the panel, so the reset below starts from shown values without
  // waiting for the bus.
  p->onModuleMessage("SH600000", bytesOf(busQuote("600000", "93000")));
  ASSERT_EQ(p->form().lastPriceShowLbl->text(), "10.00");
  p->stockChanged("000001");
  ASSERT_TRUE(observer.waitForCount(2));
  EXPECT_EQ(message(1), (QJsonObject{{"cmd", "UnSubcribeStock"}, {"setcode", 1}, {"code", "600000"}}));
  EXPECT_EQ(p->currentCode(), "000001");
  // Differs from the module route, which keeps the old market after a stock change.
  EXPECT_EQ(p->currentMarket(), "") << "empty until the form reports one";
  EXPECT_EQ(p->lastQuoteTime(), "");
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(p->item(row)->GetPrice(), "-") << row;
    EXPECT_EQ(p->item(row)->getVolume(), "-") << row;
    EXPECT_EQ(p->item(row)->yesterdayClose(), 0) << row;
  }
  for (QLabel* label : {p->form().lastPriceShowLbl, p->form().upLmtShowLbl, p->form().increasePercentShowLbl,
                        p->form().downLmtShowLbl})
    EXPECT_EQ(label->text(), "-");

  p->subscribeMsgChanged("000001", "2");
  p->setMarketData(stockInfo({{"stock_code", "000001"}}));
  ASSERT_TRUE(observer.waitForCount(3));
  // The bus has its own market numbers: the form's market "2" is sent as setcode 0, while "1"
  // stays 1.
  EXPECT_EQ(message(2), (QJsonObject{{"cmd", "SubcribeStock"}, {"setcode", 0}, {"code", "000001"}}));

  // SH600000 is no longer heard: a quote of the new code on the old topic
  // would be shown if it were.
  int shown = 0;
  QObject::connect(p.get(), &CMarketInfoView::quoteChange, [&](QJsonObject&) { ++shown; });
  // Carries the current code on the old topic, so a check of the code alone would let it through.
  // Only the dropped topic keeps 11.11 off the panel.
  QJsonObject stray = busQuote("000001", "93003");
  stray["now"] = "11.11";
  observer.endpoint().sendMessage("Global", "SH600000", bytesOf(stray));
  observer.endpoint().sendMessage("Global", "SZ000001", bytesOf(busQuote("000001", "93006")));
  // The valid quote is sent after the stray one, so once its time is shown the stray one would
  // have arrived as well, and the count of 1 is meaningful.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return p->lastQuoteTime() == "93006"; }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.00");
}

TEST_F(BusRoute, CodesOfOtherLengthsSubscribeNothing) {
  auto p = panel();
  // Five digits, seven digits, nothing, and six digits with a trailing space, which is not trimmed
  // and so counts as seven characters.
  for (const char* code : {"60000", "6000001", "", "600000 "}) {
    p->stockChanged(code);
    p->subscribeMsgChanged(code, "1");
    p->setMarketData(stockInfo({{"stock_code", code}}));
    EXPECT_EQ(p->currentCode(), "") << code;
  }
  // A message that must not come cannot be waited for, so the bus gets a fixed time to deliver one
  // before the count is read.
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 0);
}

TEST_F(BusRoute, DestructionDropsTheModuleSubscriptionsAndSendsNoMessage) {
  auto p = following();
  ASSERT_TRUE(observer.waitForCount(1));
  p.reset();
  // The module's unsubscribe-all is called in this mode too, which also covers a panel that
  // subscribed there before the mode changed.
  EXPECT_EQ(journal().filter("WT_FUNC_UNSUBALL"), QStringList{"WT_FUNC_UNSUBALL"});
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 1) << "no UnSubcribeStock";
}

TEST_F(BusRoute, WithoutTheModuleEntriesBothRoutesStillWork) {
  // Cleared after the fixture saved the original pointers, which its destructor puts back.
  // Subscribing, changing the stock and destroying the panel must each cope with a null entry.
  g_sub_ptr = nullptr;
  g_unsub_ptr = nullptr;
  g_unsub_all_ptr = nullptr;
  setMode(2);
  auto p = following();
  emit p->signal_HqData(0, bytesOf(bookRecord()));
  EXPECT_EQ(p->form().lastPriceShowLbl->text(), "10.00");
  p->stockChanged("000001");
  p.reset();
  EXPECT_TRUE(journal().filter("WT_FUNC").isEmpty());
  orvex::testing::settle(100);
  // Without its entries the module route stays silent and does not fall back to the bus.
  EXPECT_EQ(observer.count(), 0);
}

}  // namespace
