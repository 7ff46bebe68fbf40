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

void IntradayFixture::startPanel(int style, QSize size, const QMap<QByteArray, QByteArray>& dynamic) {
  if (dynamic.isEmpty()) {
    ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  } else {
    // The packages linked in, the dark one's description rewritten.
    const QDir from(SKIN_PACKAGE_DIR);
    ASSERT_TRUE(QDir().mkpath(folders.appFile("skin/dark")));
    for (const QString& entry : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      if (entry != QLatin1String("dark"))
        ASSERT_TRUE(QFile::link(from.filePath(entry), folders.appFile("skin/" + entry)));
    const QDir dark(from.filePath("dark"));
    for (const QString& entry : dark.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      if (entry != QLatin1String("skin.xml"))
        ASSERT_TRUE(QFile::link(dark.filePath(entry), folders.appFile("skin/dark/" + entry)));
    QFile in(dark.filePath("skin.xml"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray xml = in.readAll();
    const int at = xml.indexOf("<dynamic ");
    ASSERT_GE(at, 0);
    for (auto it = dynamic.cbegin(); it != dynamic.cend(); ++it) {
      const QByteArray name = " " + it.key() + "=\"";
      const int from = xml.indexOf(name, at);
      ASSERT_GE(from, 0) << it.key().constData();
      const int start = from + name.size();
      xml.replace(start, xml.indexOf('"', start) - start, it.value());
    }
    QFile out(folders.appFile("skin/dark/skin.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
  }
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
  image.fill(Qt::black);
  QPainter p(&image);
  panel->paintEvent(p);
  p.end();
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_%1.png").arg(name)));
}

}  // namespace intradaytest
