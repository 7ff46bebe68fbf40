/*
 * Gives panel tests a running quote context whose server, market and skin are set up for the test.
 * SetUp serves a built market, writes a configuration holding the server's port and initializes
 * the context; connectMarket then connects and requests a quote for each stock, and needs SetUp to
 * have succeeded. The market is shared with the server through one pointer, so tests can work out
 * expected values from the data being served. The locale and the communication settings are
 * process-wide, so TearDown puts them back.
 */
#include "quote/panels/tests/panel_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

namespace panelstest {

namespace {

orvex::testing::QuoteMarket testMarket() {
  orvex::testing::QuoteMarket m = orvex::testing::QuoteMarket::standard();
  auto add = [&m](qint16 setcode, const char* code, const char* name, qint16 decimals) {
    orvex::testing::MarketStock s;
    s.setcode = setcode;
    s.code = code;
    s.name = QString::fromUtf8(name);
    s.decimals = decimals;
    s.lastClose = 100000;
    m.stocks.append(s);
  };
  add(0, "123001", "转债测试", 3);
  add(1, "204001", "GC001", 3);
  add(1, "600005", "整数测试", 0);
  m.markets[2].closedToday = true;  // Beijing
  return m;
}

}  // namespace

void PanelFixture::SetUp() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  Orvex::commSettings().probeWait = std::chrono::milliseconds(100);
  market = std::make_shared<orvex::testing::QuoteMarket>(testMarket());
  if (adjustMarket)
    adjustMarket(*market);
  orvex::testing::serveMarket(server, market);
  // The port comes from the running server and the context starts from this configuration, so the
  // write has to stand between serveMarket and Initialize.
  writeLoopbackSystem(server.port(), "<Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/>"
                                     "<Market setcode=\"1\" id=\"SH\" name=\"上海\"/>"
                                     "<Market setcode=\"2\" id=\"BJ\" name=\"北京\"/>",
                      quoteLevel == 2);
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  makeContextWithCommunicator();
  ASSERT_TRUE(context->Initialize(nullptr)) << qPrintable(context->errorMsg());
  ASSERT_TRUE(context->skin()->ChangeSkin("dark"));
}

void PanelFixture::TearDown() {
  // GoogleTest calls TearDown even when an ASSERT stopped SetUp early, so the context may not
  // exist yet.
  if (context)
    context->UnInitialize();
  context.reset();
  QLocale::setDefault(oldLocale);
  Orvex::commSettings() = savedComm;
}

bool PanelFixture::screenshotsInBothSkins(QWidget* widget, const QString& folder, const QString& name,
                                          bool styleSheet) {
  QDir().mkpath(folder);
  bool written = true;
  for (const char* skin : {"light", "dark"}) {
    context->skin()->ChangeSkin(QString::fromLatin1(skin));
    // The widgets were polished with the skin of their making.
    QPalette palette = QApplication::palette();
    context->skin()->polish(palette);
    QApplication::setPalette(palette);
    if (styleSheet)
      context->skin()->setStyleSheet(widget);
    QList<QWidget*> all = widget->findChildren<QWidget*>();
    all.prepend(widget);
    for (QWidget* w : all) {
      // Unpolishing first lets the style drop what it set under the previous skin; polish then
      // starts from the new palette.
      w->style()->unpolish(w);
      w->style()->polish(w);
      w->update();
    }
    const QImage image = widget->grab().toImage();
    written &= image.save(QStringLiteral("%1/%2_%3.png").arg(folder, name, QLatin1String(skin)));
  }
  return written;
}

void PanelFixture::connectMarket() {
  ASSERT_TRUE(context->Connect("", quoteLevel));
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return context->IsInitialized(); }));
  QVector<Orvex::tagCode> codes;
  for (const orvex::testing::MarketStock& s : market->stocks) {
    Orvex::tagCode c{};
    c.setcode = int8_t(s.setcode);
    std::memcpy(c.code, s.code.constData(), size_t(s.code.size()));
    codes << c;
  }
  // A request counts its codes in 16 bits: large markets go in parts.
  constexpr int kPart = 10000;
  // 25000 codes would go as 10000, 10000 and 5000, and each part is answered before the next is
  // sent.
  for (int first = 0; first < codes.size(); first += kPart) {
    const int n = std::min<int>(kPart, codes.size() - first);
    Orvex::CQuoteRequest* request = comm().GetMultiQuote(short(n), codes.constData() + first);
    ASSERT_NE(request, nullptr);
    std::atomic<bool> answered{false};
    // Connected before sending, so that a quick answer can't slip past the flag.
    QObject::connect(request, &Orvex::CQuoteRequest::response, [&answered] { answered = true; });
    ASSERT_TRUE(comm().SendRequest(request));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return answered.load(); }));
  }
}

Orvex::tagCodeWithMultiNames PanelFixture::stock(qint16 setcode, const char* code) const {
  Orvex::tagCodeWithMultiNames out;
  return Orvex::ParseStock(*context, QJsonObject{{"setcode", setcode}, {"code", code}}, out);
}

bool waitUntilListening(orvex::testing::BusObserver& observer, const QString& router,
                        const QByteArray& group, const QByteArray& topic) {
  orvex::testing::BusObserver pinger(router);
  // The ping is repeated on each try, because one sent before the pipe is up may be lost.
  const bool heard = orvex::testing::waitUntil([&] {
    pinger.endpoint().sendMessage(group, topic, "ping");
    return observer.waitForCount(1, 20);
  });
  // Pings still under way get time to arrive before the clear, so that they aren't counted later
  // as the test's own messages.
  orvex::testing::settle(20);
  observer.clear();
  return heard;
}

}  // namespace panelstest
