/*
 * Sets up an intraday chart on the loopback market and gives tests the means to drive it.
 * startPanel comes first, because it starts the market and creates the host and panel that show,
 * settle, feed and screenshot use; show then applies a stock and waits for its minutes. Data
 * reaches the chart by two paths: feed hands bytes built by answer and minutesBody straight to the
 * chart's parser, while pushSnapshot sends a frame over the server's link and waits for the
 * communicator to hold it.
 */
#include "quote/intraday/tests/intraday_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QResource>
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

// With `dynamic` empty the dark skin is used as shipped. Otherwise its files are copied out of the
// package, skin.xml is edited and rcc builds a new package from them. A failed ASSERT only leaves
// this method, so a caller has to check HasFatalFailure before it uses the panel.
void IntradayFixture::startPanel(int style, QSize size, const QMap<QByteArray, QByteArray>& dynamic) {
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  // The skin engine lives as long as the process: a variant of the dark
  // skin is a package of its own name, loaded beside the shipped ones.
  static int variants = 0;
  const QString variant = QStringLiteral("darkvariant%1").arg(++variants);
  const QString package = folders.appFile(variant + ".skin");
  if (!dynamic.isEmpty()) {
    const QDir from(SKIN_PACKAGE_DIR);
    const QString root = QStringLiteral("/intraday_dark_source");
    // Mapping the package under a root of its own keeps its paths apart from resources registered
    // elsewhere.
    ASSERT_TRUE(QResource::registerResource(from.filePath("dark.skin"), root));
    const QString source = folders.appFile("dark_source");
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">\n");
    QDirIterator it(":" + root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The 2 drops the leading colon and the slash after the root:
      // ":/intraday_dark_source/skin.xml" becomes "skin.xml".
      const QString relative = path.mid(root.size() + 2);
      QFile in(path);
      ASSERT_TRUE(in.open(QIODevice::ReadOnly));
      QByteArray bytes = in.readAll();
      if (relative == QLatin1String("skin.xml")) {
        bytes.replace("<skin name=\"dark\"", "<skin name=\"" + variant.toLatin1() + "\"");
        const int at = bytes.indexOf("<dynamic ");
        ASSERT_GE(at, 0);
        for (auto d = dynamic.cbegin(); d != dynamic.cend(); ++d) {
          const QByteArray name = " " + d.key() + "=\"";
          // The search begins at <dynamic so that an earlier element with the same attribute is
          // left alone. The leading space in the name keeps "flag" from matching inside
          // "axis_flag". An attribute the skin lacks fails the test instead of being added.
          const int found = bytes.indexOf(name, at);
          ASSERT_GE(found, 0) << d.key().constData();
          const int start = found + name.size();
          bytes.replace(start, bytes.indexOf('"', start) - start, d.value());
        }
      }
      const QString target = source + "/" + relative;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
      QFile out(target);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
      qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n").arg(relative, target);
    }
    QResource::unregisterResource(from.filePath("dark.skin"), root);
    qrc += QStringLiteral("</qresource></RCC>\n");
    QFile qrcFile(source + ".qrc");
    ASSERT_TRUE(qrcFile.open(QIODevice::WriteOnly));
    qrcFile.write(qrc.toUtf8());
    // Closed before rcc starts, so that the buffered text is on disk when rcc reads it.
    qrcFile.close();
    QProcess rcc;
    rcc.start(QStringLiteral(ORVEX_RCC), {QStringLiteral("-binary"), qrcFile.fileName(), QStringLiteral("-o"), package});
    ASSERT_TRUE(rcc.waitForFinished(30000) && rcc.exitCode() == 0) << rcc.readAllStandardError().constData();
  }
  start();
  ASSERT_TRUE(context->skin());
  if (!dynamic.isEmpty()) {
    ASSERT_TRUE(context->skin()->LoadSkin(QFileInfo(package)));
  }
  ASSERT_TRUE(context->skin()->ChangeSkin(dynamic.isEmpty() ? QStringLiteral("dark") : variant));
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  host->resize(size);
  panel = new Probe(host.get());
  panel->setPanelStyle(7, style);
  ASSERT_TRUE(panel->create());
  // The panel is built here and not by the host, so its size is handed to it in a resize event.
  QResizeEvent resize(size, QSize());
  panel->resizeEvent(&resize);
}

void IntradayFixture::show(short setcode, const char* code) {
  panel->setPanelAttributeValue(6001, stockOf(setcode, code));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->minutes.isEmpty(); })) << code;
  settle();
}

void IntradayFixture::settle() {
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->pendingAnswers() == 0; }));
  // The condition is never true, so this wait runs its full time and its result is ignored.
  orvex::testing::waitUntil([] { return false; }, 50);  // pushes queued behind the answers
}

Orvex::CQuoteComm& IntradayFixture::comm() const { return context->communication(); }

const orvex::testing::MarketStock& IntradayFixture::marketStock(short setcode, const char* code) const {
  return stock(setcode, code);
}

// Take requestCount() before an action and pass it as `from` to see just the requests made since:
// with 12 before, the scan starts at index 12.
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
  return orvex::testing::waitUntil([&] { return requestCount() >= count; });
}

QByteArray IntradayFixture::answer(int type, const QByteArray& body) {
  Orvex::tagAnsHeader h{};
  h.bodyLength = h.rawLength = uint32_t(body.size());
  h.type = type;
  return QByteArray(reinterpret_cast<const char*>(&h), int(sizeof h)) + body;
}

// The count fills bytes 0 and 1 and the reference bytes 2 to 9. `count` is written as given and
// not compared with the number of records.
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
    // 571 is 9 * 60 + 31. From a start of 10 with step 0.01, i = 2 gives minute 573, price 10.02,
    // average 10.01 and amount 1002.
    m.minute = int16_t(571 + i);
    m.price = start + step * i;
    m.average = start + step * i / 2;
    m.volume = 100;
    m.amount = 100 * m.price;
  }
  return out;
}

void IntradayFixture::feed(const QByteArray& bytes) {
  // Set by hand because no request of the chart precedes this answer.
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
  // Only the key, quote time and tick count are compared. A snapshot equal to the held one in
  // these passes at once, so a test should change one of them, as by raising tickCount.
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
  // A new QImage holds undefined pixels, so it is filled before the chart paints on it.
  image.fill(Qt::black);
  QPainter p(&image);
  panel->paintEvent(p);
  p.end();
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_%1.png").arg(name)));
}

}  // namespace intradaytest
