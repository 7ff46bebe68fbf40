#include "quote/intraday/tests/intraday_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstring>

#include "quote/comm/wire_protocol.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

namespace intradaytest {

using orvex::testing::QuoteRequestFrame;

IntradayFixture::~IntradayFixture() {
  delete panel;  // before its host goes: it reads the host's context
  host.reset();
}

void IntradayFixture::startPanel(int style, QSize size) {
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  start();
  ASSERT_TRUE(context->skin() && context->skin()->ChangeSkin("dark"));
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  host->resize(size);
  panel = new Probe(host.get());
  panel->setPanelStyle(7, style);
  ASSERT_TRUE(panel->create());
  QResizeEvent resize(size, QSize());
  panel->resizeEvent(&resize);
}

void IntradayFixture::show(short setcode, const char* code) {
  panel->setPanelAttributeValue(6001, stockOf(setcode, code));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->minutes.isEmpty(); }, 10000)) << code;
  settle();
}

void IntradayFixture::settle() {
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->pendingAnswers() == 0; }, 10000));
  orvex::testing::waitUntil([] { return false; }, 50);  // pushes queued behind the answers
}

Orvex::CQuoteComm& IntradayFixture::comm() const { return context->communication(); }

const orvex::testing::MarketStock& IntradayFixture::marketStock(short setcode, const char* code) const {
  return stock(setcode, code);
}

QList<QuoteRequestFrame> IntradayFixture::requestsOf(qint16 type, int from) const {
  QList<QuoteRequestFrame> out;
  const QList<QuoteRequestFrame> all = server.requests();
  for (int i = from; i < all.size(); ++i)
    if (all[i].type == type)
      out.append(all[i]);
  return out;
}

int IntradayFixture::requestCount() const { return server.requests().size(); }

bool IntradayFixture::waitRequests(int count) const {
  return orvex::testing::waitUntil([&] { return requestCount() >= count; }, 5000);
}

QByteArray IntradayFixture::answer(int type, const QByteArray& body) {
  Orvex::tagAnsHeader h{};
  h.bodyLength = h.rawLength = uint32_t(body.size());
  h.type = type;
  return QByteArray(reinterpret_cast<const char*>(&h), int(sizeof h)) + body;
}

QByteArray IntradayFixture::minutesBody(int count, double reference, const Orvex::CurrStockDataEx& snapshot,
                                        const QVector<Orvex::MinuteData>& records) {
  QByteArray body(10, '\0');
  const int16_t n = int16_t(count);
  std::memcpy(body.data(), &n, 2);
  std::memcpy(body.data() + 2, &reference, 8);
  body.append(reinterpret_cast<const char*>(&snapshot), int(sizeof snapshot));
  body.append(reinterpret_cast<const char*>(records.constData()), records.size() * int(sizeof(Orvex::MinuteData)));
  return body;
}

QVector<Orvex::MinuteData> IntradayFixture::minuteRun(int count, int64_t date, double start, double step) {
  QVector<Orvex::MinuteData> out(count);
  for (int i = 0; i < count; ++i) {
    Orvex::MinuteData& m = out[i];
    m.date = date;
    m.minute = int16_t(571 + i);
    m.price = start + step * i;
    m.average = start + step * i / 2;
    m.volume = 100;
    m.amount = 100 * m.price;
  }
  return out;
}

void IntradayFixture::feed(const QByteArray& bytes) {
  panel->answersExpected = true;
  panel->ReadData(reinterpret_cast<const Orvex::tagAnsHeader*>(bytes.constData()));
}

void IntradayFixture::pushSnapshot(const Orvex::CurrStockDataEx& snapshot) {
  orvex::testing::QuoteAnswerFrame pushed;
  pushed.type = 1728;
  const int16_t one = 1;
  pushed.body = QByteArray(reinterpret_cast<const char*>(&one), 2) +
                QByteArray(reinterpret_cast<const char*>(&snapshot), int(sizeof snapshot));
  server.sendToAll(pushed.encode());
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    Orvex::CurrStockDataEx held{};
    return comm().GetCurrStockDataEx(snapshot.nkey, held) && held.quoteTime == snapshot.quoteTime &&
           held.tickCount == snapshot.tickCount;
  }));
}

Orvex::CurrStockDataEx IntradayFixture::snapshotOf(short setcode, const char* code) const {
  Orvex::CurrStockDataEx q{};
  comm().GetCurrStockDataEx(stockOf(setcode, code).nkey, q);
  return q;
}

void IntradayFixture::screenshot(const QString& name) {
  QImage image(host->size(), QImage::Format_ARGB32);
  image.fill(context->skin()->GetColor(QStringLiteral("BACKGROUND")));
  QPainter p(&image);
  p.setPen(QColor(90, 90, 90));
  p.drawRect(QRectF(panel->plotLeft, panel->chartTop, panel->plotRight - panel->plotLeft,
                    panel->chartBottom - panel->chartTop));
  p.drawLine(QPointF(panel->plotLeft, panel->priceMiddle), QPointF(panel->plotRight, panel->priceMiddle));
  p.drawLine(QPointF(panel->plotLeft, panel->priceBottom), QPointF(panel->plotRight, panel->priceBottom));
  const double top = panel->chartTop, bottom = panel->pricePlotBottom;
  const double r = panel->referencePrice_, h = panel->priceHalfRange;
  auto y = [&](double v) { return top + (r + h - v) * (bottom - top) / (2 * h); };
  auto x = [&](int i) { return i < panel->xPositions.size() ? panel->xPositions[i] : panel->plotRight; };
  for (int i = 1; i < panel->minutes.size(); ++i) {
    p.setPen(QColor(230, 230, 230));
    p.drawLine(QPointF(x(i - 1), y(panel->minutes[i - 1].price)), QPointF(x(i), y(panel->minutes[i].price)));
    p.setPen(QColor(230, 200, 40));
    p.drawLine(QPointF(x(i - 1), y(panel->minutes[i - 1].average)), QPointF(x(i), y(panel->minutes[i].average)));
  }
  const double vb = panel->volumeBottom, vt = panel->priceBottom;
  auto measure = [&](const Orvex::MinuteData& m) { return panel->isIndex_ ? m.amount / 10000 : double(m.volume); };
  p.setPen(QColor(200, 60, 60));
  for (int i = 0; i < panel->minutes.size(); ++i)
    p.drawLine(QPointF(x(i), vb), QPointF(x(i), vb - (vb - vt) * measure(panel->minutes[i]) / panel->volumeMax));
  p.setPen(QColor(200, 200, 200));
  p.drawText(QPointF(4, 16), QStringLiteral("%1 %2 ref %3 half %4 minutes %5")
                                 .arg(QString::fromLatin1(panel->currentStock().code))
                                 .arg(name)
                                 .arg(r, 0, 'f', 2)
                                 .arg(h, 0, 'f', 3)
                                 .arg(panel->minutes.size()));
  p.end();
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_%1.png").arg(name)));
}

}  // namespace intradaytest
