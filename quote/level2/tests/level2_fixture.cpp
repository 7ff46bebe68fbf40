/*
 * Gives the panel tests their shared tools: it builds the bodies of scripted trade answers, reads
 * numbers out of recorded requests, and hosts panels whose painting is recorded as data. Painting
 * goes through one recording device, from which the text helpers pick what they need. Panels
 * belong to the fixture and live until it is torn down or a test clears the list.
 */
#include "quote/level2/tests/level2_fixture.h"

#include <QPainter>

#include <cstring>

#include "testing/compact_coder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

namespace level2test {

namespace {

// Each price is sent as the difference from the one before, the first against zero: 1000, 1002,
// 1001 become 1000, 2, -1. Order therefore matters, and minute, milSec and flag must fit 16 bits.
QByteArray coded(const QVector<WireTick>& ticks) {
  QVector<orvex::testing::CodedTick> out;
  qint64 base = 0;
  for (const WireTick& t : ticks) {
    orvex::testing::CodedTick c;
    c.minute = qint16(t.minute);
    c.milSec = qint16(t.milSec);
    c.priceDelta = t.price - base;
    base = t.price;
    c.volume = t.volume;
    c.flags = quint16(t.flag);
    out << c;
  }
  return orvex::testing::codedTicks(out, false);
}

}  // namespace

QByteArray tickAnswer(const QVector<WireTick>& ticks) {
  const qint16 n = qint16(ticks.size());
  return QByteArray(reinterpret_cast<const char*>(&n), 2) + coded(ticks);
}

// The previous close sits between the count and the coded trades as a four-byte float.
QByteArray pastTickAnswer(const QVector<WireTick>& ticks, float previousClose) {
  const qint16 n = qint16(ticks.size());
  return QByteArray(reinterpret_cast<const char*>(&n), 2) +
         QByteArray(reinterpret_cast<const char*>(&previousClose), 4) + coded(ticks);
}

Orvex::TickDataB trade(int hh, int mm, int ss, int ms, double price, double volume, int flag) {
  Orvex::TickDataB t{};
  // Packs date and time into one decimal number, the time as hhmmssmmm: 09:30:05.120 adds
  // 93005120. The sum needs 64 bits.
  t.time = 20261216LL * 1000000000 + hh * 10000000LL + mm * 100000LL + ss * 1000LL + ms;
  t.price = price;
  t.volume = volume;
  t.directionFlag = int8_t(flag);
  return t;
}

qint16 payloadI16(const orvex::testing::QuoteRequestFrame& frame, int offset) {
  qint16 v = 0;
  // A payload too short for the field gives 0, so a test that expects 0 cannot tell the two apart.
  if (frame.payload.size() >= offset + 2)
    std::memcpy(&v, frame.payload.constData() + offset, 2);
  return v;
}

qint32 payloadI32(const orvex::testing::QuoteRequestFrame& frame, int offset) {
  qint32 v = 0;
  if (frame.payload.size() >= offset + 4)
    std::memcpy(&v, frame.payload.constData() + offset, 4);
  return v;
}

void Level2Fixture::TearDown() {
  // The hosts were built on the fixture's context, so they go before the base class starts its own
  // clean-up.
  panels.clear();
  BoardFixture::TearDown();
}

Orvex::COrvexWidget& Level2Fixture::addPanel(int kind, int style, QSize size) {
  // Each host is allocated on its own, so references handed out earlier stay valid when the list
  // grows.
  panels.push_back(std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr));
  Orvex::COrvexWidget& host = *panels.back();
  host.resize(size);
  EXPECT_TRUE(host.createPanel(kind, style, nullptr));
  return host;
}

QVector<orvex::testing::RecordingDevice::Record> Level2Fixture::paintRecords(Orvex::COrvexWidget& host) const {
  orvex::testing::RecordingDevice device(host.size());
  {
    // The inner scope ends the painter before the records are read.
    QPainter painter(&device);
    host.panel()->paintEvent(painter);
  }
  return device.records();
}

QVector<Drawn> Level2Fixture::texts(Orvex::COrvexWidget& host) const {
  QVector<Drawn> out;
  for (const auto& r : paintRecords(host))
    if (r.kind == orvex::testing::RecordingDevice::Kind::Text)
      out.append({r.text, r.pen.color(), r.position});
  return out;
}

// Keeps the paint order, which tests rely on when they take the first text as the title.
QStringList Level2Fixture::textsOnly(const QVector<Drawn>& drawn) {
  QStringList out;
  for (const Drawn& d : drawn)
    out << d.text;
  return out;
}

QList<orvex::testing::QuoteRequestFrame> Level2Fixture::asks(qint16 type) const {
  QList<orvex::testing::QuoteRequestFrame> out;
  for (const auto& f : server.requests())
    if (f.type == type)
      out << f;
  return out;
}

bool Level2Fixture::waitForAsks(qint16 type, int n, int timeoutMs) const {
  // More than n requests also pass, and success says nothing about whether the answers have
  // arrived.
  return orvex::testing::waitUntil([&] { return asks(type).size() >= n; }, timeoutMs);
}

}  // namespace level2test
