// The K-line chart's data road over the loopback market: change of stock,
// arrivals and the recalculation tick, snapshots, market initialisation,
// module messages, attributes and the containing-blocks command.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>

#include "bus/endpoint.h"
#include "formula/editor/formular_notify.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/panels/grids/dgtl_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "testing/bus_observer.h"
#include "testing/block_dialog_standins.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

class KLineData : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    make(2);
  }
  QByteArray stockMessage(const char* sender, short setcode, const char* code) const {
    QJsonObject m{{"cmd", "StockChanged"}, {"stock", BuildStock(stockOf(setcode, code))}};
    if (sender)
      m.insert("sender", sender);
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
  }
};

TEST_F(KLineData, ChangeOfStockLoadsTheCachedBarsAndTellsTheChipPanel) {
  QSignalSpy told(context.get(), &COrvexGlobal::cbInfoChanged);
  CDGTLPanel::m_pKLine = false;
  show(1, "600036");
  EXPECT_TRUE(CDGTLPanel::m_pKLine);
  const std::vector<AnalyData> want = bars(1, "600036", PERIOD_DAY, 1);
  ASSERT_EQ(kline->itemCount, int(want.size()));
  for (int i = 0; i < kline->itemCount; ++i)
    ASSERT_EQ(kline->bars[i].time, want[size_t(i)].time) << i;
  EXPECT_EQ(kline->lastItem, kline->itemCount - 1);
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first().at(0).toInt(), 5);
  EXPECT_EQ(context->cbInfo().stock.nkey, kline->currentStock().nkey);

  // Another reload of the same stock's bars: 4; a cursor fill: 6.
  told.clear();
  kline->ReadData(1);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told.at(0).at(0).toInt(), 4);
  kline->FillCbInfo(100, kline->lastItem);
  EXPECT_EQ(told.last().at(0).toInt(), 6);
}

TEST_F(KLineData, AStockOfAnotherMarketSlotTakesThatSlotsLayout) {
  context->zbWinNum(2) = 2;
  context->zbMain(2) = IndicatorEntry{"MA", 0};
  context->zbFav(2, 0) = IndicatorEntry{"MACD", 0};
  show(1, "600000", false);
  ASSERT_EQ(kline->regionCount, 3);
  show(2, "430047", false);
  ASSERT_EQ(kline->regionCount, 2);
  EXPECT_TRUE(kcodes(0).contains("MA"));
  EXPECT_FALSE(kcodes(0).contains("MA2"));
  EXPECT_EQ(kcodes(1), QStringList{"MACD"});
}

TEST_F(KLineData, ABurstOfArrivalsRecalculatesOnce) {
  show(1, "600000");
  settle(300);
  const int before = kline->calcs;
  for (int i = 0; i < 10; ++i) {
    emit cache->dataCached(-1, QString(), PERIOD_DAY, 2);
    settle(10);
  }
  EXPECT_EQ(kline->calcs, before);
  ASSERT_TRUE(waitUntil([&] { return kline->calcs > before; }));
  settle(300);
  EXPECT_EQ(kline->calcs, before + 1);

  // Relative-strength records of another stock are not ours.
  emit cache->dataCached(1, "600036", PERIOD_DAY, 1);
  EXPECT_FALSE(kline->recalcTimer->isActive());
  // The embedded chart with a hidden host skips the tick.
  kline->setPanelStyle(8, 6);
  emit cache->dataCached(1, "600000", PERIOD_DAY, 1);
  settle(300);
  EXPECT_EQ(kline->calcs, before + 1);
}

TEST_F(KLineData, SnapshotsMoveTheLastBarOnlyWhenTheyChanged) {
  show(1, "600000");
  settle(300);
  orvex::testing::SnapshotMover mover(server, *market, stock(1, "600000"));
  const AnalyData last = kline->bars[kline->itemCount - 1];

  mover.push();  // the same tick count
  settle(300);
  EXPECT_FALSE(kline->recalcTimer->isActive());

  mover.move(10900, 500, QTime(10, 0));
  ASSERT_TRUE(waitUntil([&] { return kline->recalcTimer->isActive(); }));
  EXPECT_GE(kline->bars[kline->itemCount - 1].time, last.time);
  EXPECT_NEAR(kline->bars[kline->itemCount - 1].close, 10.9, 1e-9);

  // A snapshot of another stock does nothing.
  kline->recalcTimer->stop();
  orvex::testing::SnapshotMover other(server, *market, stock(1, "600036"));
  other.move(36000, 500, QTime(10, 1));
  settle(300);
  EXPECT_FALSE(kline->recalcTimer->isActive());
}

TEST_F(KLineData, MessagesChangeTheStockByGroup) {
  host->setProperty("__event__", QStringList{"left"});
  kline->setMessageGroup("screen1");
  ASSERT_TRUE(kline->setInnerGroup("inner"));
  ASSERT_TRUE(kline->setOuterGroup("outer"));
  show(1, "600000");
  settle(100);
  LocalCommunication::EndPoint* bus = context->endpoint();
  ASSERT_NE(bus, nullptr);

  // An unlisted sender and a body that is no object are ignored.
  bus->sendMessage("screen1", "inner", stockMessage("right", 1, "600036"));
  bus->sendMessage("screen1", "inner", "[1,2]");
  settle(300);
  EXPECT_EQ(QByteArray(kline->currentStock().code), "600000");

  // The same stock again: no reload.
  const int before = kline->calcs;
  bus->sendMessage("screen1", "inner", stockMessage("left", 1, "600000"));
  settle(300);
  EXPECT_EQ(kline->calcs, before);

  bus->sendMessage("screen1", "inner", stockMessage("left", 1, "600036"));
  ASSERT_TRUE(waitUntil([&] { return QByteArray(kline->currentStock().code) == "600036"; }));
  bus->sendMessage("screen1", "outer", stockMessage(nullptr, 0, "000001"));
  ASSERT_TRUE(waitUntil([&] { return kline->currentStock().setcode == 0; }));
}

// The chart lets go of its own subscription and takes it again; the cache
// reading its bars holds the stock all along, so the server is never told
// to stop pushing it.
TEST_F(KLineData, MarketInitialisationResubscribesAndReloads) {
  show(1, "600000");
  settle(200);
  CQuoteComm& comm = *context->quoteLink().communicator();
  const long long key = CQuoteComm::GetNKey(1, "600000");
  ASSERT_EQ(comm.PushHolders(key), 1);  // the cache
  const int unsubscribed = subscriptions(135, 1, "600000");
  kline->onMarketInit();
  EXPECT_EQ(kline->itemCount, 0);
  std::vector<AnalyData> none;
  EXPECT_FALSE(cache->GetCacheData(1, "600000", PERIOD_DAY, 1, false, none));
  EXPECT_EQ(comm.PushHolders(key), 2);
  kline->onMarketInit();
  EXPECT_EQ(comm.PushHolders(key), 2) << "the chart holds one subscription of its stock";
  settle(300);
  EXPECT_EQ(subscriptions(135, 1, "600000"), unsubscribed);
  // Another stock: the chart's own subscription of 600000 goes with it.
  show(1, "600036");
  ASSERT_TRUE(waitUntil([&] { return comm.PushHolders(key) == 0; }));
  EXPECT_TRUE(waitUntil([&] { return subscriptions(135, 1, "600000") > unsubscribed; }));
}

TEST_F(KLineData, AttributesForFormulasAxesAndOverlays) {
  kline->setPanelAttributeValue(PanelAttibute(4006), 1);
  ASSERT_EQ(kline->regionCount, 1);
  show(1, "600000");
  ISelfFace& store = face();
  SelfIndex* sub = store.GetIt(0, "SUB");
  ASSERT_NE(sub, nullptr);
  kline->setPanelAttributeValue(PanelAttibute(6005), sub);
  ASSERT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kcodes(1), QStringList{"SUB"});
  EXPECT_EQ(kline->selectedBar, -1);

  // The logarithmic axis is refused while a shown value is below 0.
  kline->OnSetAxis(0);
  kline->visibleLow = -1;
  kline->OnSetAxis(1);
  EXPECT_EQ(kline->axisMode, 0);
  kline->visibleLow = 1;
  kline->OnSetAxis(1);
  EXPECT_EQ(kline->axisMode, 1);

  kline->setPanelAttributeValue(PanelAttibute(4004), int(PERIOD_WEEK));
  EXPECT_EQ(kline->period, PERIOD_WEEK);
  kline->setPanelAttributeValue(PanelAttibute(4015), 1);
  EXPECT_EQ(kline->specialViewKind, 1);
}

// A main-chart formula by its attribute takes region 0's place and is
// remembered for the market; a chart that opens with it (the next chart,
// or the program started again) and then gets the attribute again, as a
// restored view gives it, keeps showing it.
TEST_F(KLineData, AMainChartFormulaByItsAttributeStaysWhenGivenAgain) {
  show(1, "600000");
  SelfIndex* ma2 = face().GetIt(0, "MA2");
  ASSERT_NE(ma2, nullptr);
  kline->setPanelAttributeValue(PanelAttibute(6005), ma2);
  EXPECT_EQ(kcodes(0).count("MA2"), 1);
  EXPECT_FALSE(kcodes(0).contains("MA"));
  EXPECT_EQ(kline->selectedBar, -1);

  kline->setPanelAttributeValue(PanelAttibute(6005), ma2);
  EXPECT_EQ(kcodes(0).count("MA2"), 1) << "the same formula again";

  make(2);
  show(1, "600000");
  ASSERT_EQ(kcodes(0).count("MA2"), 1) << "the remembered main indicator";
  kline->setPanelAttributeValue(PanelAttibute(6005), ma2);
  EXPECT_EQ(kcodes(0).count("MA2"), 1) << "on a chart that opened with it";

  // Another main-chart formula still takes its place.
  kline->setPanelAttributeValue(PanelAttibute(6005), face().GetIt(0, "MA"));
  EXPECT_EQ(kcodes(0).count("MA"), 1);
  EXPECT_FALSE(kcodes(0).contains("MA2"));
}

// A period set by its attribute registers that period's bars and shows
// them once they arrive; going back shows the cached days at once.
TEST_F(KLineData, APeriodSetByItsAttributeLoadsThatPeriodsBars) {
  show(1, "600036");
  const int days = kline->itemCount;
  kline->setPanelAttributeValue(PanelAttibute(4004), int(PERIOD_MIN1));
  EXPECT_EQ(kline->period, PERIOD_MIN1);
  ASSERT_TRUE(waitUntil([&] { return !bars(1, "600036", PERIOD_MIN1, 1).empty(); }));
  const std::vector<AnalyData> minutes = bars(1, "600036", PERIOD_MIN1, 1);
  ASSERT_TRUE(waitUntil([&] { return kline->itemCount == int(minutes.size()); }));
  EXPECT_EQ(kline->bars[kline->itemCount - 1].time, minutes.back().time);
  EXPECT_EQ(kline->lastItem, kline->itemCount - 1);

  kline->setPanelAttributeValue(PanelAttibute(4004), int(PERIOD_DAY));
  EXPECT_EQ(kline->period, PERIOD_DAY);
  ASSERT_TRUE(waitUntil([&] { return kline->itemCount == days; }));
  EXPECT_EQ(kline->bars[days - 1].time, bars(1, "600036", PERIOD_DAY, 1).back().time);
}

TEST_F(KLineData, FormulaNoticesShowTheFormulaOnlyInTheFullChart) {
  show(1, "600000", false);
  LocalCommunication::EndPoint* bus = context->endpoint();
  ASSERT_NE(bus, nullptr);
  const QByteArray notice = R"({"set":0,"key":"sub"})";  // codes match without regard to case
  bus->sendMessage("Global", "SelfIndexChanged", notice);
  ASSERT_TRUE(waitUntil([&] { return kcodes(kline->selectedRegion).contains("SUB"); }));

  make(3);
  show(1, "600000", false);
  bus->sendMessage("Global", "SelfIndexChanged", notice);
  bus->sendMessage("Global", "SelfIndexChanged", "not json");
  settle(300);
  EXPECT_EQ(kcodes(1), QStringList{"VOL"});
}

TEST_F(KLineData, AnOverlaidStocksBarsAreReadWhenTheyArrive) {
  make(2, [](CPTChart& chart) {
    chart.overlayCount = 1;
    chart.overlays[0].market = 1;
    qstrncpy(chart.overlays[0].code, "600036", sizeof chart.overlays[0].code);
  });
  show(1, "600000");
  CChartSelfIndexObject* overlay = nullptr;
  const ChartRegion& main = kline->regions[0];
  for (int j = 1; j < main.objectCount; ++j) {
    auto* o = static_cast<CChartSelfIndexObject*>(main.objects[j]);
    if (o->isOverlapObject())
      overlay = o;
  }
  ASSERT_NE(overlay, nullptr);
  const std::vector<AnalyData> own = bars(1, "600036", PERIOD_DAY, 1);
  ASSERT_FALSE(own.empty());
  // Aligned to the main bars by time: the newest bars carry its closes.
  ASSERT_TRUE(waitUntil(
      [&] {
        const std::vector<AnalyData>& read = overlay->hisData();
        return int(read.size()) >= kline->itemCount && kline->itemCount > 0 &&
               read[size_t(kline->itemCount - 1)].close == own.back().close;
      }));
  settle(300);

  // New bars of the overlaid stock alone: the object reads them at once,
  // without waiting for the recalculation tick.
  Orvex::ChartData& data = charttest::Access::data(*cache, key(1, "600036", PERIOD_DAY));
  for (auto* series : {&data.bars, &data.forwardBars, &data.backwardBars})
    if (!series->empty())
      series->back().close = 77.25;
  emit cache->dataCached(1, "600036", PERIOD_DAY, 0);
  EXPECT_FALSE(kline->recalcTimer->isActive());
  EXPECT_EQ(overlay->hisData()[size_t(kline->itemCount - 1)].close, 77.25);
}

TEST_F(KLineData, FillRegionDataKeepsTheNewestBars) {
  show(1, "600000");
  const std::vector<AnalyData> all = bars(1, "600000", PERIOD_DAY, 1);
  ASSERT_GT(all.size(), 5u);
  kline->itemCount = 5;
  kline->RejustAllObject(5);
  kline->FillRegionData(false);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(kline->bars[i].time, all[all.size() - 5 + size_t(i)].time) << i;
}

TEST_F(KLineData, ContainingBlocksOpensTheDialogAndAsksTheScreenToShowTheBlock) {
  kline->setScreenGroup("screen7");
  show(1, "600000", false);
  // Nothing registered yet: no dialog, nothing sent.
  orvex::testing::BusObserver observer(context->RouterName());
  observer.endpoint().subscribe("screen7", "SwitchView");
  kline->OnInBlock();
  settle(200);
  EXPECT_EQ(observer.count(), 0);

  using orvex::testing::RecordingDialog;
  RecordingDialog::reset();
  orvex::testing::registerBlockDialogStandIns();
  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Rejected);
  kline->OnInBlock();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  settle(200);
  EXPECT_EQ(observer.count(), 0);

  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, {{"selectedBlock", 880471}});
  kline->OnInBlock();
  ASSERT_EQ(RecordingDialog::openings().size(), 2);
  const auto stock = RecordingDialog::openings().last().inputs.value("stock").value<tagCodeWithMultiNames>();
  EXPECT_STREQ(stock.code, "600000");
  ASSERT_TRUE(observer.waitForCount(1));
  const orvex::testing::BusMessage sent = observer.messages().first();
  EXPECT_EQ(sent.group, "screen7");
  EXPECT_EQ(sent.msg, QByteArray(R"({"param1":880471,"param2":14,"param3":1,"type":1})"));
  orvex::testing::RecordingDialog::reset();
}

}  // namespace

namespace {

// A formula stored again or deleted, as the editor and the manager tell the
// process: every chart style follows the store.
class KLineFormulaStore : public KLineData, public ::testing::WithParamInterface<int> {
 protected:
  CChartSelfIndexObject* shownIn(int region, const char* code) const {
    return ChartObjectFixture::shownIn(kline->regions[region], code);
  }
  double lastValue(const char* code, int output = 0) const {
    CChartSelfIndexObject* f = shownIn(1, code);
    const std::vector<double> v = f ? values(*f, output, kline->itemCount) : std::vector<double>{};
    return v.empty() ? std::nan("") : v.back();
  }
  double lastCloseMinusOpen() const {
    const AnalyData& b = kline->bars[kline->itemCount - 1];
    return b.close - b.open;
  }
};

TEST_P(KLineFormulaStore, AChangedFormulaIsCalculatedAgainAndADeletedOneLeaves) {
  make(GetParam());
  show(1, "600000");
  kline->selectedRegion = 1;
  char sub[] = "SUB";
  kline->ChangeZB(sub);
  ASSERT_NE(shownIn(1, "SUB"), nullptr);
  ASSERT_DOUBLE_EQ(lastValue("SUB"), lastCloseMinusOpen());

  // A line more: the pane draws both.
  editFormula(0, "SUB", "S:C-O+100;T:C;");
  notifyStored(0, "SUB");
  ASSERT_TRUE(waitUntil([&] { return lastValue("SUB") == lastCloseMinusOpen() + 100; }))
      << "still " << lastValue("SUB");
  ASSERT_TRUE(waitUntil([&] { return lastValue("SUB", 1) == kline->bars[kline->itemCount - 1].close; }));

  // The market moves on: the new definition goes with it.
  orvex::testing::SnapshotMover mover(server, *market, stock(1, "600000"));
  mover.move(10900, 500, QTime(10, 0));
  ASSERT_TRUE(waitUntil([&] { return std::abs(kline->bars[kline->itemCount - 1].close - 10.9) < 1e-9; }));
  ASSERT_TRUE(waitUntil([&] { return lastValue("SUB") == lastCloseMinusOpen() + 100; }))
      << "still " << lastValue("SUB");
  EXPECT_DOUBLE_EQ(lastValue("SUB", 1), 10.9);

  // Deleted from the store: the pane's formula is dropped.
  ASSERT_TRUE(face().DelOne(0, "SUB"));
  notifyDeleted(0);
  ASSERT_TRUE(waitUntil([&] { return shownIn(1, "SUB") == nullptr; })) << kcodes(1).join(',').toStdString();
  host->repaint();
}

TEST_P(KLineFormulaStore, AfterADeletionAPaneStillNamesItsOwnFormula) {
  make(GetParam());
  show(1, "600000");
  kline->selectedRegion = 1;
  char kdj[] = "KDJ";
  kline->ChangeZB(kdj);
  CChartSelfIndexObject* shown = shownIn(1, "KDJ");
  ASSERT_NE(shown, nullptr);
  // DMI stands before KDJ in the set.
  ASSERT_TRUE(face().DelOne(0, "DMI"));
  notifyDeleted(0);
  char code[] = "KDJ";
  const int now = face().GetIndexNo(0, code);
  ASSERT_TRUE(waitUntil([&] { return shown->locateObject(OBJECT_TYPE(0), now); }));
  ASSERT_NE(shown->selfindex(), nullptr);
  EXPECT_STREQ(shown->selfindex()->code, "KDJ");
  EXPECT_EQ(shownIn(1, "KDJ"), shown);
}

// A pane whose formula refers to another: the other deleted, the pane shows
// no value at once; a pane whose own formula left is removed, with a line in
// the log.
TEST_P(KLineFormulaStore, APaneOverAFormulaReferringToADeletedOneShowsNoValue) {
  make(GetParam());
  addFormula(0, "KREFD", "X:C-O;");
  addFormula(0, "KREFS", "Y:KREFD.X;");
  show(1, "600000");
  kline->selectedRegion = 1;
  char refs[] = "KREFS";
  kline->ChangeZB(refs);
  ASSERT_NE(shownIn(1, "KREFS"), nullptr);
  ASSERT_DOUBLE_EQ(lastValue("KREFS"), lastCloseMinusOpen());
  orvex::testing::LogCapture log;
  ASSERT_TRUE(face().DelOne(0, "KREFD"));
  notifyDeleted(0);
  ASSERT_TRUE(waitUntil([&] { return std::isnan(lastValue("KREFS")); })) << lastValue("KREFS");
  ASSERT_NE(shownIn(1, "KREFS"), nullptr) << "the pane stays";
  ASSERT_TRUE(face().DelOne(0, "KREFS"));
  notifyDeleted(0);
  ASSERT_TRUE(waitUntil([&] { return shownIn(1, "KREFS") == nullptr; }));
  EXPECT_EQ(log.count("formula 0/KREFS is no longer in the catalogue, its pane is removed"), 1);
  host->repaint();
}

// A window whose only formula is deleted from the store closes: no empty
// framed box stays; the windows below move up, and every window keeps its
// formulas and, with the others, takes the closed one's height in its
// proportion, the chart filled from the same top to the same bottom. The
// full chart's count and window formulas for the market follow; enlarged
// by a double click, the emptied window closes among the others.
TEST_P(KLineFormulaStore, AWindowWhoseFormulaIsDeletedClosesAndTheOthersTakeItsPlace) {
  const int style = GetParam();
  // A paint lays the windows out as the screen shows them.
  const auto paint = [&] {
    QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    kline->paintEvent(painter);
  };
  const struct Case {
    const char* what;
    bool enlarged;
  } cases[] = {{"shown with the others", false}, {"enlarged", true}};
  for (const Case& c : cases) {
    if (c.enlarged && style != 2)
      continue;  // only the full chart enlarges a window
    SCOPED_TRACE(c.what);
    addFormula(0, "KGONE", "X:C-O;");
    make(style);
    show(1, "600000");
    if (style == 2)
      kline->OnSelNum(4);
    const int count = kline->regionCount;
    ASSERT_GE(count, 2);
    const int target = count >= 3 ? 2 : 1;
    kline->selectedRegion = int16_t(target);
    char gone[] = "KGONE";
    kline->ChangeZB(gone);
    ASSERT_EQ(kcodes(target), QStringList{"KGONE"});
    paint();
    std::vector<QStringList> before;
    std::vector<double> shares;
    for (int i = 0; i < count; ++i) {
      if (i == target)
        continue;
      before.push_back(kcodes(i));
      shares.push_back(kline->ratios[i]);
    }
    const double top = kline->regions[0].rect.top(), bottom = kline->regions[count - 1].rect.bottom();
    ASSERT_GT(kline->regions[count - 1].rect.height(), 50) << "laid out";
    const int slot = BigIndexofSetCode(kline->currentStock().setcode);
    const IndicatorEntry below = context->zbFav(slot, target);  // the window under it
    if (c.enlarged) {
      ASSERT_TRUE(kline->LButtonDblClk(kline->regions[target].rect.center()));
      ASSERT_EQ(kline->doubleClickZoom, 1);
      ASSERT_EQ(kline->regionCount, 2);
      paint();
    }

    ASSERT_TRUE(face().DelOne(0, "KGONE"));
    notifyDeleted(0);
    ASSERT_TRUE(waitUntil([&] { return kline->regionCount == count - 1; })) << kline->regionCount;
    paint();
    EXPECT_EQ(kline->doubleClickZoom, 0);
    double sum = 0;
    for (int i = 0; i < count - 1; ++i) {
      EXPECT_EQ(kcodes(i), before[size_t(i)]) << "window " << i;
      EXPECT_GT(kline->regions[i].objectCount, 0) << "window " << i << " is an empty box";
      EXPECT_NEAR(kline->ratios[i] / kline->ratios[0], shares[size_t(i)] / shares[0], 1e-9) << "window " << i;
      sum += kline->ratios[i];
      if (i > 0) {
        EXPECT_NEAR(kline->regions[i].rect.top(), kline->regions[i - 1].rect.bottom(), 1e-6) << "window " << i;
      }
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(kline->regions[0].rect.top(), top);
    EXPECT_NEAR(kline->regions[count - 2].rect.bottom(), bottom, 1.0) << "the chart filled to its old bottom";
    EXPECT_LT(kline->selectedRegion, kline->regionCount);
    if (style == 2) {
      EXPECT_EQ(context->zbWinNum(slot), count - 1);
      EXPECT_EQ(context->zbFav(slot, target - 1).name, below.name) << "the window below took its place";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, KLineFormulaStore, ::testing::Values(2, 3));

}  // namespace
