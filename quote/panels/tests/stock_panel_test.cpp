// The stock panel over the loopback market: filling a stock, its kind
// flags, snapshots, the quick order and current-stock messages to the
// trade side, and its caption bar.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

#include <cstring>
#include <functional>

#include "quote/facade/block_records.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/panels/stock/stock_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;

namespace {

// The using declarations make these CStockPanel fields public in the probe, so a test can compare
// the state a fill leaves behind and not just what the fill returns.
class StockProbe : public panelstest::BareProbe<CStockPanel> {
 public:
  using BareProbe::BareProbe;
  using CStockPanel::closed_;
  using CStockPanel::hasBaseInfo_;
  using CStockPanel::hasStkInfo_;
  using CStockPanel::isBond_;
  using CStockPanel::isConvertible_;
  using CStockPanel::isFund_;
  using CStockPanel::isFutures_;
  using CStockPanel::isIndex_;
  using CStockPanel::isRepo_;
  using CStockPanel::isStar_;
  using CStockPanel::isTreasury_;
  using CStockPanel::market_;
  using CStockPanel::marketClosed_;
  using CStockPanel::referencePrice_;
  using CStockPanel::snapshot_;
  using CStockPanel::snapshotUpdated_;
  using CStockPanel::stkInfo_;
  using CStockPanel::baseInfo_;
};

class StockPanel : public panelstest::HostedPanelFixture<StockProbe> {
 protected:
  // The base set-up comes first because it provides the host used right after it. The group name
  // set here is where changeNowStock() sends its message, and quickEntrust() repeats it as
  // "screenId".
  void SetUp() override {
    HostedPanelFixture::SetUp();
    host->setScreenGroup("{screen-1}");
  }
  // The one message on "Trade" of `group` a call sends.
  QJsonObject tradeMessage(const QByteArray& group, const std::function<bool()>& send) {
    // The observer has to be subscribed and known to be listening before send() runs. A message
    // sent earlier would be missed, and the wait below would time out although the panel did its
    // work.
    BusObserver observer(context->RouterName());
    EXPECT_TRUE(observer.endpoint().subscribe(group, QByteArray("Trade")));
    EXPECT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), group, "Trade"));
    EXPECT_TRUE(send());
    // With no message the result is an empty object, so the caller's comparison fails cleanly and
    // first() is not called on an empty list.
    if (!observer.waitForCount(1))
      return {};
    EXPECT_EQ(observer.messages().first().group, group);
    return QJsonDocument::fromJson(observer.messages().first().msg).object();
  }
  // The full stock object without its key, which is checked apart: JSON
  // carries it as a double (about 17 digits of it reach the other side).
  static QJsonObject withoutKey(QJsonObject object, const tagCodeWithMultiNames& s) {
    // take() removes the key as well as returning it, and the object is a by-value copy, so the
    // caller's own stays whole. Expected and received objects both pass through here, so the key
    // is checked on each side before the rest is compared exactly.
    EXPECT_EQ(object.take("nkey").toDouble(), double(s.nkey));
    return object;
  }
};

}  // namespace

TEST_F(StockPanel, FillingAStockLoadsItsRecordsAndSnapshot) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  EXPECT_TRUE(panel->closed_) << "no stock yet";
  // The result is the closed state: false for a stock with prices, true for the unknown code
  // further down.
  EXPECT_FALSE(panel->fillStockData(pufa));
  EXPECT_EQ(panel->currentStock().nkey, pufa.nkey);
  EXPECT_TRUE(panel->hasStkInfo_);
  EXPECT_TRUE(panel->hasBaseInfo_);
  EXPECT_EQ(QByteArray(panel->baseInfo_.code), "600000");
  // The unary plus passes a plain value. EXPECT_EQ takes its arguments by reference, which a field
  // of a packed record does not allow.
  EXPECT_EQ(+panel->stkInfo_.unit, 100);
  EXPECT_EQ(panel->market_, 1);
  EXPECT_FALSE(panel->marketClosed_);
  EXPECT_FALSE(panel->isFutures_);
  EXPECT_EQ(+panel->snapshot_.nkey, pufa.nkey);
  EXPECT_DOUBLE_EQ(panel->referencePrice_, 10.25);
  // The market counts prices in thousandths and the snapshot in whole units, so 10250 there has to
  // read as 10.25 here.
  EXPECT_DOUBLE_EQ(panel->snapshot_.nowPrice,
                   market->nowPrice(*market->find(1, "600000")) / 1000.0);

  // Unknown: no records (the copies stay), an empty snapshot, closed.
  tagCodeWithMultiNames unknown = pufa;
  // Code and key have to change together, since the key is derived from market and code. The other
  // fields remain those of 600000.
  std::strcpy(unknown.code, "600999");
  unknown.nkey = GetNKey(1, "600999");
  EXPECT_TRUE(panel->fillStockData(unknown));
  EXPECT_FALSE(panel->hasStkInfo_);
  EXPECT_FALSE(panel->hasBaseInfo_);
  // The record still reads 600000 although hasStkInfo_ is now false, so code using stkInfo_ has to
  // check the flag first.
  EXPECT_EQ(QByteArray(panel->stkInfo_.stkcode), "600000");
  EXPECT_EQ(+panel->snapshot_.nkey, 0);
  EXPECT_DOUBLE_EQ(panel->referencePrice_, 10.25) << "kept: nothing replaces it";

  // A market closed for the day.
  panel->fillStockData(stock(2, "430047"));
  EXPECT_TRUE(panel->marketClosed_);
}

TEST_F(StockPanel, KindFlagsFollowTheCode) {
  // One stock and the full set of flags it must give. The market number matters as much as the
  // code, because the same digits can name different things on two markets.
  struct Row {
    qint16 setcode;
    const char* code;
    bool index, star, treasury, bond, convertible, repo, fund;
  };
  // Flags can combine: 123001 is both a bond and a convertible. 204001, in contrast, sets the repo
  // flag without the bond flag.
  const Row rows[] = {
      {1, "600000", false, false, false, false, false, false, false},
      {1, "000001", true, false, false, false, false, false, false},
      {0, "399001", true, false, false, false, false, false, false},
      {1, "688001", false, true, false, false, false, false, false},
      {0, "123001", false, false, false, true, true, false, false},
      {1, "204001", false, false, false, false, false, true, false},
      {1, "510050", false, false, false, false, false, false, true},
      {0, "159915", false, false, false, false, false, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const tagCodeWithMultiNames s = stock(r.setcode, r.code);
    // A zero key ends the whole test here, before flags are compared for something that is not the
    // stock meant.
    ASSERT_NE(s.nkey, 0);
    // The same panel is used for all rows, so a flag that is not reset shows up in the next one.
    // For example, 399001 sets isIndex_ and 688001 right after it must clear it.
    panel->fillStockData(s);
    EXPECT_EQ(panel->isIndex_, r.index);
    EXPECT_EQ(panel->isStar_, r.star);
    EXPECT_EQ(panel->isTreasury_, r.treasury);
    EXPECT_EQ(panel->isBond_, r.bond);
    EXPECT_EQ(panel->isConvertible_, r.convertible);
    EXPECT_EQ(panel->isRepo_, r.repo);
    EXPECT_EQ(panel->isFund_, r.fund);
  }
}

TEST_F(StockPanel, TheSameStockKeepsItsSnapshotCopyAndANewOneStartsEmpty) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  // A copy by value, taken before the panel's own snapshot is replaced below. It stands for what
  // the cache still holds.
  CurrStockDataEx cached = panel->snapshot_;
  CurrStockDataEx older = cached;
  older.quoteTime -= 100000;  // a minute earlier
  // The tick count has to differ too. An older time alone would not make the cache's snapshot an
  // update, because a newer snapshot with the same tick count is not one.
  older.tickCount = cached.tickCount + 1;
  panel->fillQuoteData(older);

  // The cache's snapshot is newer than the kept copy: an update.
  panel->fillStockData(pufa);
  EXPECT_TRUE(panel->snapshotUpdated_);
  EXPECT_EQ(+panel->snapshot_.quoteTime, cached.quoteTime);

  // Another stock starts from an empty copy: nothing to compare with.
  panel->fillQuoteData(older);
  // The copy held at this point is the older one of 600000. Had it been carried over, the
  // comparison would have been between two different stocks.
  panel->fillStockData(stock(1, "600519"));
  EXPECT_FALSE(panel->snapshotUpdated_);
}

TEST_F(StockPanel, ASnapshotIsAnUpdateOnlyWhenNewerWithOtherTicks) {
  panel->fillStockData(stock(1, "600000"));
  // Each step below changes this one snapshot further and hands it in again, so every call is
  // compared with the one before it.
  CurrStockDataEx q = panel->snapshot_;
  panel->fillQuoteData(q);
  EXPECT_FALSE(panel->snapshotUpdated_) << "the same snapshot again";
  // Only the time moves here. In the next step time and tick count both move, and that alone
  // raises the flag.
  q.quoteTime += 1000;
  panel->fillQuoteData(q);
  EXPECT_FALSE(panel->snapshotUpdated_) << "newer, same tick count";
  q.quoteTime += 1000;
  q.tickCount += 1;
  EXPECT_FALSE(panel->fillQuoteData(q));
  EXPECT_TRUE(panel->snapshotUpdated_);
  // Time and ticks advance as in the step that counted as an update, so the foreign key is the
  // only reason left for the flag to stay down.
  q.nkey += 1;
  q.quoteTime += 1000;
  q.tickCount += 1;
  panel->fillQuoteData(q);
  EXPECT_FALSE(panel->snapshotUpdated_) << "another stock's";

  // No prices at all: closed.
  CurrStockDataEx empty{};
  // The panel's own key is kept so that the missing prices, and not a foreign key, decide the
  // result.
  empty.nkey = panel->currentStock().nkey;
  EXPECT_TRUE(panel->fillQuoteData(empty));
}

TEST_F(StockPanel, AQuickOrderOnlyAsksTheTradeSideToFillAForm) {
  struct Row {
    const char* code;
    const char* tick;
  };
  // The expected tick depends on the stock: 0.001 for the fund 510050, 0.01 for 600000 and 1 for
  // 600005. It is sent as text, like price and volume.
  for (const Row& r : {Row{"510050", "0.001"}, Row{"600000", "0.01"}, Row{"600005", "1"}}) {
    SCOPED_TRACE(r.code);
    const tagCodeWithMultiNames s = stock(1, r.code);
    panel->fillStockData(s);
    // The panel's object name is what the message carries as "sender".
    panel->setObjectName("quoteBoard");
    const QJsonObject m =
        tradeMessage("Global", [&] { return panel->quickEntrust("10.50", "100", 1, 0, false); });
    // Whole objects are compared, so a field that is missing, added or of another JSON type fails.
    // That is why "vol" is a string here while "unit" is a number.
    QJsonObject expected = withoutKey(BuildFullStock(s), s);
    expected.insert("cmd", "Entrust");
    expected.insert("price", "10.50");
    expected.insert("price_tick", r.tick);
    expected.insert("vol", "100");
    expected.insert("unit", 100);
    expected.insert("bs", 1);
    expected.insert("flag", 0);
    expected.insert("screenId", "{screen-1}");
    expected.insert("sender", "quoteBoard");
    // "fill" is present because the last argument is false. The call with true, below, must leave
    // the field out entirely.
    expected.insert("fill", true);
    EXPECT_EQ(withoutKey(m, s), expected);
  }
  // The panel still shows 600005 from the last row. The third argument becomes "bs", here 0
  // instead of 1.
  const QJsonObject sell =
      tradeMessage("Global", [&] { return panel->quickEntrust("9.99", "200", 0, 0, true); });
  EXPECT_EQ(sell.value("bs"), 0);
  EXPECT_FALSE(sell.contains("fill"));
}

TEST_F(StockPanel, TheCurrentStockGoesToTheTradeSideOfItsScreen) {
  const tagCodeWithMultiNames s = stock(0, "000001");
  panel->fillStockData(s);
  // This message is awaited on the screen's own group, whereas the quick order goes out on
  // "Global".
  const QJsonObject m = tradeMessage("{screen-1}", [&] { return panel->changeNowStock(); });
  QJsonObject expected = withoutKey(BuildFullStock(s), s);
  expected.insert("cmd", "NowStock");
  EXPECT_EQ(withoutKey(m, s), expected);
}

TEST_F(StockPanel, SendingOffTheBusFails) {
  // With its endpoint disconnected the panel cannot send, and both calls have to report that
  // through their result.
  panel->endpoint().disconnect();
  EXPECT_FALSE(panel->quickEntrust("1", "1", 1, 0, false));
  EXPECT_FALSE(panel->changeNowStock());
}

TEST_F(StockPanel, TheCaptionBarTitlesTheStockADomainOrABlock) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  auto* bar = qobject_cast<CStockCaptionBar*>(host->createCaptionBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "CStockCaptionBar");
  EXPECT_EQ(bar->title(), "600000 浦发银行");
  EXPECT_TRUE(bar->stockValid());
  auto* edit = bar->findChild<QLineEdit*>("lineEdit");
  ASSERT_NE(edit, nullptr);
  // The edit stays hidden but already holds the code, and it follows the stock even while the
  // title shows something else.
  EXPECT_TRUE(edit->isHidden());
  EXPECT_EQ(edit->text(), "600000");

  // A new stock reaches the bar through the panel.
  panel->fillStockData(stock(1, "600519"));
  EXPECT_EQ(bar->title(), "600519 贵州茅台");

  // Domain names from the configuration; the stock comes back with -1.
  const QHash<int, QString>& names = context->config().getGPType();
  // Without this check a missing entry would give an empty name, and the title comparisons below
  // would say little.
  ASSERT_TRUE(names.contains(6));
  panel->fillDomain(6);
  EXPECT_EQ(bar->title(), names.value(6));
  EXPECT_TRUE(bar->titleShown());
  panel->fillStockData(pufa);
  EXPECT_EQ(bar->title(), names.value(6)) << "the domain title stays";
  EXPECT_EQ(edit->text(), "600000");
  // -1 ends the domain title and brings back the stock filled in the meantime.
  panel->fillDomain(-1);
  EXPECT_EQ(bar->title(), "600000 浦发银行");
  EXPECT_FALSE(bar->titleShown());

  // Blocks: by number within their list, nothing beyond it.
  const QVector<BlockData>& industries = context->config().getAllIndustryBlock();
  ASSERT_FALSE(industries.isEmpty());
  // Numbers from 200 count through the industry list: 200 is entry 0, so 299 asks for entry 99,
  // which lies beyond the list and gives an empty title.
  panel->fillDomain(200);
  EXPECT_EQ(bar->title(), QString::fromUtf8(industries[0].stock.name));
  panel->fillDomain(299);
  EXPECT_EQ(bar->title(), "");
  panel->fillBlock(&industries[0]);
  EXPECT_EQ(bar->title(), QString::fromUtf8(industries[0].stock.name));
  // A null block works like domain -1: the title returns to the current stock.
  panel->fillBlock(nullptr);
  EXPECT_EQ(bar->title(), "600000 浦发银行");

  // The invalid stock changes nothing but the valid flag.
  bar->setCurrentStock(context->invalidStock());
  EXPECT_FALSE(bar->stockValid());
  EXPECT_EQ(bar->title(), "600000 浦发银行");
}
