/*
 * Builds the market, connection and board that the bid/ask board tests share, and reads back what
 * a paint draws. SetUp puts the extra stock and the clock into the served market before it
 * connects at the level the constructor chose. showMM then makes a host, gives its board a stock,
 * cuts it off from pushes and plants a blank snapshot, so a test fills in just the fields it
 * needs. record paints into a new device and refreshes the cached texts; text() and fills() answer
 * for that last paint and need one to have run.
 */
#include "quote/boards/tests/mm_fixture.h"

#include <QPainter>

#include "quote/services/context/orvex_context.h"
#include "testing/wait.h"

namespace boardstest {

void fillBook(Orvex::CurrStockDataEx& s) {
  for (int i = 0; i < 5; ++i) {
    s.sellPriceArray[i] = 10.01 + 0.01 * i;
    s.sellVolumeArray[i] = 100.0 * (i + 1);
    s.buyPriceArray[i] = 9.99 - 0.01 * i;
    s.buyVolumeArray[i] = 210.0 * (i + 1);
  }
}

void MMFixture::SetUp() {
  PanelFixture::SetUp();
  orvex::testing::MarketStock star;
  star.setcode = 1;
  star.code = "688002";
  star.name = QStringLiteral("科创测试");
  star.lastClose = 30000;
  market->stocks.append(star);
  market->serverClock = clock;
  if (level2)
    connectLevel2();
  else
    connectMarket();
}

void MMFixture::connectLevel2() {
  QVector<Orvex::QuoteServerInfo> servers = context->config().getAllQuoteServerInfo();
  ASSERT_FALSE(servers.isEmpty());
  Orvex::QuoteServerInfo deep = servers.first();
  deep.type = 2;
  servers.append(deep);
  ASSERT_TRUE(comm().Connect(servers, 2));
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return context->IsInitialized() && comm().QuoteType() == 2; }));
}

Orvex::COrvexWidget& MMFixture::addMM(int style, QSize size) {
  hosts.push_back(std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr));
  // The list owns the widget through a unique_ptr, so this reference stays valid when later boards
  // make the list grow.
  Orvex::COrvexWidget& host = *hosts.back();
  host.resize(size);
  EXPECT_TRUE(host.createPanel(3, style, nullptr));
  return host;
}

MMProbe& MMFixture::showMM(int style, const char* code, QSize size, qint16 setcode) {
  MMProbe& b = mm(addMM(style, size));
  b.setPanelAttributeValue(Orvex::kAttributeStock, stock(setcode, code));
  detachPushes(b);
  b.hasStkInfo_ = true;
  // Blanked only once detachPushes has let the queue drain; a push delivered later would overwrite
  // the test's book.
  b.snapshot_ = Orvex::CurrStockDataEx{};
  b.snapshot_.nkey = b.currentStock().nkey;
  b.snapshot_.preClosePrice = 10;
  b.referencePrice_ = 10;
  b.stkInfo_.precise = 2;
  return b;
}

void MMFixture::detachPushes(MMProbe& b) {
  QObject::disconnect(&comm(), &Orvex::CQuoteComm::quoteChanged, &b, nullptr);
  // Pushes queued before are delivered all the same.
  orvex::testing::settle(50);
}

orvex::testing::RecordingDevice& MMFixture::record(Orvex::COrvexWidget& host) {
  device = std::make_unique<orvex::testing::RecordingDevice>(host.size());
  {
    // The inner scope ends the painter before the device's records are read.
    QPainter painter(device.get());
    mm(host).paintEvent(painter);
  }
  drawn = texts();
  return *device;
}

QVector<Drawn> MMFixture::texts() const {
  QVector<Drawn> out;
  for (const auto& r : device->recordsOf(orvex::testing::RecordingDevice::Kind::Text))
    out.append({r.text, r.pen.color(), r.position});
  return out;
}

const Drawn* MMFixture::text(const QString& wanted) const { return find(drawn, wanted); }

QVector<orvex::testing::RecordingDevice::Record> MMFixture::fills() const {
  QVector<orvex::testing::RecordingDevice::Record> out;
  for (const auto& r : device->recordsOf(orvex::testing::RecordingDevice::Kind::Rect))
    if (r.brush.style() != Qt::NoBrush)
      out.append(r);
  return out;
}

}  // namespace boardstest
