// The trade list, the price-volume table, the per-minute table, the
// Level-2 trade and order streams, the ranking boards, the quote list's
// pages and the main board's after-hours strip against a quote server that
// damages their answers: each asks again and then shows what a clean
// answer shows; with every answer damaged it shows its failed state and
// nothing it did not receive.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <initializer_list>

#include "quote/boards/ranking.h"
#include "quote/comm/panel_load.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/level2/pt_fj_panel.h"
#include "quote/level2/pt_fs_panel.h"
#include "quote/level2/pt_lv2_order.h"
#include "quote/level2/pt_lv2_tick.h"
#include "quote/level2/pt_tick.h"
#include "quote/level2/tests/level2_fixture.h"
#include "testing/quote_faults.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::faultName;
using orvex::testing::QuoteFault;
using orvex::testing::QuoteFaultPlan;
using orvex::testing::waitUntil;

namespace {

struct Kind {
  const char* name;
  int kind;
  qint16 type;
  // Panels of earlier cases would ask the same type again on a reconnect.
  bool alone = false;
};

constexpr int kGridKind = 34;  // the grid with its timer open to the test

const Kind kTradeList{"TradeList", 5, 4069};
const Kind kPriceTable{"PriceTable", 9, 1365};
const Kind kMinuteTable{"MinuteTable", 10, 1369};
const Kind kTradeStream{"TradeStream", 6, 1732};
const Kind kOrderStream{"OrderStream", 42, 10038};
const Kind kRanking{"Ranking", 26, 1205, true};
const Kind kGrid{"Grid", kGridKind, 1727, true};
const Kind kAfterHours{"AfterHours", 2, 10032, true};

constexpr int kGridColumns = 8300;

// Code, name, price and three more columns, sorted by price (column 3).
Orvex::GridColumn gridColumns() {
  Orvex::GridColumn set;
  set.id = kGridColumns;
  set.name = QStringLiteral("faults");
  set.sort = 3;
  for (int field : {151, 0, 1, 6, 9, 14}) {
    Orvex::GridColumnItem c;
    c.id = field;
    c.width = 60;
    c.title = QString::number(field);
    set.columns.append(c);
  }
  return set;
}

QByteArray floatBytes(float v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof v); }

// The nine lists as the boards hold them to draw; nothing without data.
QByteArray rankingShown(const CPTRanking& ranking) {
  if (!ranking.dataChanged())
    return QByteArray();
  QByteArray out;
  for (int list = 0; list < CPTRanking::kBoards; ++list) {
    out += QByteArray::number(ranking.lists().count(list)) + ':';
    for (int row = 0; row < ranking.lists().count(list); ++row) {
      const RankingItem& item = ranking.lists().item(list, row);
      out += QByteArray(item.code) + floatBytes(item.price) + floatBytes(item.value);
    }
  }
  return out;
}

template <class Record>
QByteArray bytesOf(const Record* records, int n) {
  return QByteArray(reinterpret_cast<const char*>(records), n * int(sizeof(Record)));
}

// The texts one paint of the grid draws in its rows (under the title
// line), row by row; the failed state's text is no row.
QByteArray gridShown(CReportGrid& grid) {
  // A first paint widens the columns whose texts did not fit.
  orvex::testing::RecordingDevice wide(grid.host()->size());
  {
    QPainter painter(&wide);
    grid.paintEvent(painter);
  }
  orvex::testing::RecordingDevice device(grid.host()->size());
  {
    QPainter painter(&device);
    grid.paintEvent(painter);
  }
  QByteArray out;
  const double top = grid.gridRect().y() + grid.columnSet().title;
  for (const auto& r : device.records())
    if (r.kind == orvex::testing::RecordingDevice::Kind::Text && r.position.y() > top &&
        r.text != CPanelLoad::failedText())
      out += r.text.toUtf8() + '|';
  return out;
}

// What the panel holds to show, as bytes.
QByteArray shown(const Kind& kind, CBasePanel& panel) {
  switch (kind.kind) {
    case 5: {
      const QList<TickData_new>& ticks = static_cast<CPTTick&>(panel).ticks();
      QByteArray out;
      for (const TickData_new& t : ticks)
        out += bytesOf(&t, 1);
      return out;
    }
    case 9: {
      const QVector<PriceVolTable>& rows = static_cast<CPTFJPanel&>(panel).rows();
      return bytesOf(rows.constData(), rows.size());
    }
    case 6: {
      const QVector<TickDataB>& ticks = static_cast<CPTLV2Tick&>(panel).ticks();
      return bytesOf(ticks.constData(), ticks.size());
    }
    case 42: {
      const QVector<OrderDataB>& orders = static_cast<CPTLV2Order&>(panel).records();
      return bytesOf(orders.constData(), orders.size());
    }
    case 26:
      return rankingShown(static_cast<CPTRanking&>(panel));
    case 2: {
      const QVector<KCBDataEx>& records = static_cast<CPTPKPanel&>(panel).afterHoursRecords();
      return bytesOf(records.constData(), records.size());
    }
    case kGridKind:
      return gridShown(static_cast<CReportGrid&>(panel));
    default: {
      const QVector<MinuteData>& minutes = static_cast<CPTFSPanel&>(panel).minutes();
      return bytesOf(minutes.constData(), minutes.size());
    }
  }
}

// What the panel shows once the snapshot the communicator holds has reached
// it. The per-minute table folds a snapshot into its current minute
// (average, bid and ask volumes), and whether one comes after the answer is
// up to the link: a dropped link's resubscription brings one that lands
// before the asked-again answer or after it. So the table is compared as
// the next snapshot shows it (the same snapshot again changes nothing).
QByteArray shownWithTheSnapshot(const Kind& kind, CBasePanel& panel, CQuoteComm& comm, qint64 key) {
  if (kind.kind == 10) {
    CurrStockDataEx s{};
    EXPECT_TRUE(comm.GetCurrStockDataEx(key, s));
    emit comm.quoteChanged(QByteArray(reinterpret_cast<const char*>(&s), sizeof s));
  }
  return shown(kind, panel);
}

const CPanelLoad& loadOf(const Kind& kind, CBasePanel& panel) {
  switch (kind.kind) {
    case 5:
      return static_cast<CPTTick&>(panel).pageLoad();
    case 9:
      return static_cast<CPTFJPanel&>(panel).tableLoad();
    case 6:
      return static_cast<CPTLV2Tick&>(panel).streamLoad();
    case 42:
      return static_cast<CPTLV2Order&>(panel).streamLoad();
    case 26:
      return static_cast<CPTRanking&>(panel).rankingLoad();
    case 2:
      return static_cast<CPTPKPanel&>(panel).afterHoursLoad();
    case kGridKind:
      return static_cast<CReportGrid&>(panel).pageLoad();
    default:
      return static_cast<CPTFSPanel&>(panel).minutesLoad();
  }
}

// The next refresh of a panel: the stock's next snapshot, the stream's
// next poll.
void refresh(const Kind& kind, CBasePanel& panel, CQuoteComm& comm, qint64 key) {
  if (kind.kind == 6) {
    static_cast<CPTLV2Tick&>(panel).OnTimerRequest();
    return;
  }
  if (kind.kind == 42) {
    static_cast<CPTLV2Order&>(panel).OnTimerRequest();
    return;
  }
  if (kind.kind == 26) {
    static_cast<CPTRanking&>(panel).OnReqData();
    return;
  }
  if (kind.kind == 2) {
    static_cast<CPTPKPanel&>(panel).OnTimerRequest();
    return;
  }
  if (kind.kind == kGridKind) {
    static_cast<CReportGrid&>(panel).Request();
    return;
  }
  CurrStockDataEx s{};
  ASSERT_TRUE(comm.GetCurrStockDataEx(key, s));
  emit comm.quoteChanged(QByteArray(reinterpret_cast<const char*>(&s), sizeof s));
}

template <class Base>
class FaultsOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    CommSettings& s = commSettings();
    s.panelRetries = 3;
    s.panelRetryPause = std::chrono::milliseconds(20);
    s.panelAnswerWait = std::chrono::milliseconds(400);
  }
  // A large panel of `kind` on 600000 (the ranking on its first domain,
  // the grid on the Shanghai and Shenzhen A shares sorted by price, the
  // main board on a STAR stock), once its load has ended. Timers and polls
  // are left to the test (refresh).
  CBasePanel& open(const Kind& kind) {
    if (kind.kind == 26)
      return openRanking();
    if (kind.kind == kGridKind)
      return openGrid();
    COrvexWidget& host = this->addPanel(kind.kind, kind.kind == 2 ? 11 : 2, QSize(720, 400));
    auto& panel = static_cast<CStockPanel&>(*host.panel());
    panel.setPanelAttributeValue(kAttributeStock, this->stock(1, kind.kind == 2 ? "688001" : "600000"));
    if (kind.kind == 42)
      static_cast<CPTLV2Order&>(panel).onSwitchFunctional(2);  // the order stream switched on
    if (kind.kind == 6)
      const_cast<QTimer*>(static_cast<CPTLV2Tick&>(panel).requestTimer())->stop();
    if (kind.kind == 42)
      const_cast<QTimer*>(static_cast<CPTLV2Order&>(panel).requestTimer())->stop();
    if (kind.kind == 2)
      const_cast<QTimer*>(static_cast<CPTPKPanel&>(panel).afterHoursTimer())->stop();
    EXPECT_TRUE(waitUntil([&] { return !loadOf(kind, panel).isLoading(); })) << kind.name;
    return panel;
  }
  CBasePanel& openRanking() {
    COrvexWidget& host = this->addPanel(26, 0, QSize(24 + 3 * 320, 600));
    auto& ranking = static_cast<CPTRanking&>(*host.panel());
    ranking.killTimer(ranking.refreshTimer());
    EXPECT_TRUE(waitUntil([&] { return !ranking.rankingLoad().isLoading(); })) << "Ranking";
    return ranking;
  }
  CBasePanel& openGrid() {
    COrvexWidget& host = this->addPanel(kGridKind, 0, QSize(600, 228));
    auto& grid = static_cast<gridtest::GridProbe&>(*host.panel());
    const Orvex::GridColumn set = gridColumns();
    this->context->config().saveReportGridColumn(set.id, set);
    EXPECT_TRUE(grid.LoadGridConfig(set.id));
    host.show();
    EXPECT_TRUE(waitUntil([&] { return host.isVisible(); }));
    grid.setRect(QRectF(0, 0, 600, 228));
    grid.SetDomain(6);
    EXPECT_TRUE(waitUntil([&] { return grid.pageLoad().isLoading(); })) << "Grid";
    grid.m_requestTimer->stop();
    EXPECT_TRUE(waitUntil([&] { return !grid.pageLoad().isLoading(); })) << "Grid";
    return grid;
  }
  // What a clean answer makes the panel show.
  QByteArray clean(const Kind& kind) {
    const QByteArray bytes =
        shownWithTheSnapshot(kind, open(kind), this->comm(), this->stock(1, "600000").nkey);
    EXPECT_FALSE(bytes.isEmpty()) << kind.name << ": the market's answer holds records";
    return bytes;
  }
  void damage(const Kind& kind, QuoteFault fault, int first) {
    QuoteFaultPlan plan;
    plan.add(kind.type, fault, first);
    this->server.setFaults(plan);
  }
  COrvexWidget& hostOf(CBasePanel& panel) const { return *static_cast<COrvexWidget*>(panel.host()); }
  // A rendered host that was never shown takes its pending resize first,
  // and a resize asks the boards again: they are painted as they stand.
  void shoot(const Kind& kind, CBasePanel& panel, const QString& name) {
    if (!kind.alone) {
      this->screenshot(hostOf(panel), name);
      return;
    }
    QImage image(hostOf(panel).size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      panel.paintEvent(painter);
    }
    QDir().mkpath(SCREENSHOT_DIR);
    image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name));
  }

  // The fault tables over the panel kinds.
  void damagedAnswersAreAskedAgain(std::initializer_list<Kind> kinds) {
    for (const Kind& kind : kinds) {
      const QByteArray expected = clean(kind);
      for (QuoteFault fault : orvex::testing::kQuoteFaults) {
        SCOPED_TRACE(std::string(kind.name) + " " + faultName(fault));
        if (kind.alone)
          this->panels.clear();
        const int before = this->asks(kind.type).size();
        damage(kind, fault, 1);
        CBasePanel& panel = open(kind);
        // A board whose tries end while the link is down loads again once
        // it is back.
        EXPECT_TRUE(waitUntil([&] { return loadOf(kind, panel).isLoaded(); }));
        EXPECT_GE(this->asks(kind.type).size(), before + 2) << "asked again after the damaged answer";
        const QByteArray seen = shownWithTheSnapshot(kind, panel, this->comm(), this->stock(1, "600000").nkey);
        EXPECT_EQ(seen, expected) << (kind.kind == kGridKind ? (seen + "\n" + expected).toStdString() : "");
        this->server.setFaults(QuoteFaultPlan());
        // A dropped link comes back before the next case.
        ASSERT_TRUE(waitUntil([&] { return this->comm().IsConnected(); }));
      }
    }
  }
  void everyAnswerDamagedFails(std::initializer_list<Kind> kinds) {
    for (const Kind& kind : kinds) {
      for (QuoteFault fault : {QuoteFault::Corrupt, QuoteFault::Short, QuoteFault::Empty, QuoteFault::Silent}) {
        SCOPED_TRACE(std::string(kind.name) + " " + faultName(fault));
        this->panels.clear();  // a failed panel loads again on its next refresh
        const int before = this->asks(kind.type).size();
        damage(kind, fault, QuoteFaultPlan::kEvery);
        CBasePanel& panel = open(kind);
        EXPECT_TRUE(loadOf(kind, panel).isFailed());
        // Requests still in the communicator's queue reach the server late.
        const int tries = before + 1 + commSettings().panelRetries;
        waitUntil([&] { return this->asks(kind.type).size() >= tries; });
        orvex::testing::settle(200);
        EXPECT_EQ(this->asks(kind.type).size(), tries) << "bounded tries";
        EXPECT_TRUE(shown(kind, panel).isEmpty()) << "nothing it did not receive";
        const QStringList drawn = this->textsOnly(this->texts(hostOf(panel)));
        EXPECT_TRUE(drawn.contains(CPanelLoad::failedText())) << drawn.join('|').toStdString();
        if (fault == QuoteFault::Corrupt)
          shoot(kind, panel, QStringLiteral("panel_failed_%1").arg(QString::fromLatin1(kind.name)));
      }
    }
    this->server.setFaults(QuoteFaultPlan());
  }
  void aFailedPanelLoadsAgainOnItsNextRefresh(std::initializer_list<Kind> kinds) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.name);
      const QByteArray expected = clean(kind);
      if (kind.alone)
        this->panels.clear();
      damage(kind, QuoteFault::Empty, QuoteFaultPlan::kEvery);
      CBasePanel& panel = open(kind);
      ASSERT_TRUE(loadOf(kind, panel).isFailed());
      this->server.setFaults(QuoteFaultPlan());
      refresh(kind, panel, this->comm(), this->stock(1, "600000").nkey);
      ASSERT_TRUE(waitUntil([&] { return loadOf(kind, panel).isLoaded(); }));
      EXPECT_EQ(shownWithTheSnapshot(kind, panel, this->comm(), this->stock(1, "600000").nkey), expected);
    }
  }
};

template <class Base>
class BoardFaultsOf : public FaultsOf<Base> {
 protected:
  // The market ranks and sorts whole domains for these answers: on a busy
  // machine they take longer than a single stock's (over 4 s seen under
  // the thread checker on a loaded machine). Four silent tries still end
  // within open()'s bound.
  void SetUp() override {
    FaultsOf<Base>::SetUp();
    commSettings().panelAnswerWait = std::chrono::milliseconds(6000);
  }

 private:
  panelstest::PanelKindScope<gridtest::GridProbe> gridKind{kGridKind};
};

using PanelFaults = FaultsOf<level2test::Level2Fixture>;
using BoardFaults = BoardFaultsOf<level2test::Level2Fixture>;
using StreamFaults = FaultsOf<level2test::Level2StreamFixture>;

TEST_F(PanelFaults, ADamagedAnswerIsAskedAgainAndTheRightDataShown) {
  damagedAnswersAreAskedAgain({kTradeList, kPriceTable, kMinuteTable});
}

TEST_F(PanelFaults, EveryAnswerDamagedShowsTheFailedStateAndNoValues) {
  everyAnswerDamagedFails({kTradeList, kPriceTable, kMinuteTable});
}

// The next refresh (the stock's next snapshot) loads a failed panel again.
TEST_F(PanelFaults, AFailedPanelLoadsAgainOnTheNextSnapshot) {
  aFailedPanelLoadsAgainOnItsNextRefresh({kTradeList, kPriceTable, kMinuteTable});
}

TEST_F(StreamFaults, ADamagedAnswerIsAskedAgainAndTheRightDataShown) { damagedAnswersAreAskedAgain({kTradeStream, kOrderStream}); }

TEST_F(StreamFaults, EveryAnswerDamagedShowsTheFailedStateAndNoValues) { everyAnswerDamagedFails({kTradeStream, kOrderStream}); }

// The stream's next poll asks a failed stream again.
TEST_F(StreamFaults, AFailedStreamLoadsAgainOnTheNextPoll) { aFailedPanelLoadsAgainOnItsNextRefresh({kTradeStream, kOrderStream}); }

TEST_F(BoardFaults, ADamagedAnswerIsAskedAgainAndTheRightDataShown) {
  damagedAnswersAreAskedAgain({kRanking, kGrid, kAfterHours});
}

TEST_F(BoardFaults, EveryAnswerDamagedShowsTheFailedStateAndNoValues) {
  everyAnswerDamagedFails({kRanking, kGrid, kAfterHours});
}

// The next tick, page request or poll loads a failed board again.
TEST_F(BoardFaults, AFailedBoardLoadsAgainOnItsNextRefresh) {
  aFailedPanelLoadsAgainOnItsNextRefresh({kRanking, kGrid, kAfterHours});
}

// A lost link: the list reloads whether or not the markets changed, and
// its newest row is the server's newest trade, those of the outage too.
TEST_F(PanelFaults, AfterALostLinkTheTradeListHoldsTheServersNewestTrade) {
  auto& list = static_cast<CPTTick&>(open(kTradeList));
  ASSERT_TRUE(list.pageLoad().isLoaded());
  const orvex::testing::MarketStock& spdb = *market->find(1, "600000");
  const int before = asks(4069).size();
  market->serverClock = market->serverClock.addSecs(10 * 60);  // ten more minutes of trades
  server.dropClients();
  ASSERT_TRUE(waitUntil([&] { return asks(4069).size() > before && list.pageLoad().isLoaded(); }));
  const auto trades = market->dayTrades(spdb, market->tradingDate);
  ASSERT_FALSE(trades.isEmpty());
  ASSERT_FALSE(list.ticks().isEmpty());
  const TickData_new& newest = list.ticks().last();
  EXPECT_EQ(newest.minute, trades.last().minute);
  EXPECT_EQ(uint16_t(newest.milSec), uint16_t(trades.last().second * 1000));
}

}  // namespace
