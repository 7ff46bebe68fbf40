/*
 * Runs the library's chart cache against a server in the same process and lets tests look at both
 * ends of the exchange. start() has to come first: it writes the configuration, builds and
 * connects the context, and sets `cache`, which the reading helpers use. From then on each
 * dataCached signal is appended to `cached`, where the signal helpers count it, while the request
 * helpers decode the frames the server has recorded. The communicator's settings are shared by the
 * whole process, so they are changed for the life of one fixture and then put back.
 */
#include "quote/chart/tests/chart_cache_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

#include "quote/comm/stock_code.h"
#include "testing/bytes_at.h"
#include "testing/wait.h"

namespace charttest {

namespace {

using orvex::testing::bytesAt;

}  // namespace

// The initializer list copies the settings before the body changes them; in the other order the
// destructor would restore the changed values.
ChartCacheFixture::ChartCacheFixture() : savedSettings(Orvex::commSettings()) {
  Orvex::CommSettings& s = Orvex::commSettings();
  s.probeWait = std::chrono::milliseconds(100);
  s.noServerPause = std::chrono::milliseconds(100);
  s.noSocketPause = std::chrono::milliseconds(50);
}

ChartCacheFixture::~ChartCacheFixture() {
  // The context goes while the server still answers.
  if (context)
    context->UnInitialize();
  // The context belongs to the base class and would otherwise outlive this class's members, among
  // them the server and the `cached` list that its signals write to.
  context.reset();
  Orvex::commSettings() = savedSettings;
}

// Failures that leave nothing to return are thrown, because gtest's ASSERT macros need a function
// that returns void.
Orvex::CChartDataCache& ChartCacheFixture::start(Options options) {
  // The formula engine loads its function plug-ins once per process, from
  // the folder of the first test that starts it: every test has them.
  QDir(folders.app()).mkpath("extern");
  QFile::link(TARVO_PATH, folders.appFile("extern/libtarvo.so"));
  orvex::testing::serveMarket(server, market);
  // Both options reach the library as attributes of this configuration, and the server's current
  // port as that of the single quote server listed.
  writeApp("config/system.xml",
           "<config><Soft name=\"行情测试\" localTQ=\"" + QByteArray(options.localTQ ? "1" : "0") +
               "\" recentnum=\"" + QByteArray::number(options.recentNum) +
               "\"><Market setcode=\"0\" id=\"SZ\" name=\"深圳\"/><Market setcode=\"1\" id=\"SH\" "
               "name=\"上海\"/><Market setcode=\"2\" id=\"BJ\" name=\"北京\"/></Soft><QServer><Server name=\"local\" address=\"127.0.0.1\" port=\"" +
               QByteArray::number(server.port()) + "\" type=\"1\"/></QServer></config>");
  // The library's own cache, not the fixture's counting stand-in.
  adjustHooks = [](Orvex::ContextHooks& hooks) {
    // A default-constructed ContextHooks carries the library's own functions. Both are replaced
    // together, so the cache is deleted by the counterpart of the function that made it.
    const Orvex::ContextHooks defaults;
    hooks.newChartCache = defaults.newChartCache;
    hooks.deleteChartCache = defaults.deleteChartCache;
  };
  Orvex::COrvexGlobal& ctx = makeContextWithCommunicator();
  EXPECT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  cache = ctx.ChartCache();
  if (!cache)
    throw std::runtime_error("no chart data cache");
  // Connected before ctx.Connect(), so announcements made during start-up are recorded too.
  QObject::connect(cache, &Orvex::CChartDataCache::dataCached,
                   [this](short setcode, QString code, Orvex::Period period, int type) {
                     cached.append({setcode, code, int(period), type});
                   });
  ctx.Connect("", 1);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return ctx.IsInitialized() && ctx.SelfFace(); }));
  return *cache;
}

// Gives the bar requests in the order the server recorded them and skips other frame types. Fields
// the request type does not carry stay 0.
QList<BarAsk> ChartCacheFixture::barAsks() const {
  QList<BarAsk> asks;
  for (const orvex::testing::QuoteRequestFrame& r : server.requests()) {
    if (r.type != 1366 && r.type != 1370 && r.type != 1367)
      continue;
    BarAsk a;
    a.type = r.type;
    a.setcode = bytesAt<qint16>(r.payload, 0);
    // The code fills a fixed field of 32 bytes from offset 2, up to the period at 34. The bounded
    // length also handles a code that uses the whole field and has no terminating zero.
    a.code = QByteArray(r.payload.constData() + 2, int(strnlen(r.payload.constData() + 2, 32)));
    a.period = bytesAt<qint16>(r.payload, 34);
    if (r.type == 1367) {
      a.from = bytesAt<quint32>(r.payload, 38);
      a.to = bytesAt<quint32>(r.payload, 42);
    } else {
      a.start = bytesAt<qint16>(r.payload, 38);
      a.count = bytesAt<qint16>(r.payload, 40);
    }
    asks.append(a);
  }
  return asks;
}

// A frame holds a 16-bit number of keys and then 8 bytes per key, so key 1 starts at offset 10.
// Occurrences are counted, not frames: a stock named twice in one frame counts twice.
int ChartCacheFixture::subscriptions(qint16 type, qint16 setcode, const char* code) const {
  const qint64 key = Orvex::GetNKey(setcode, code);
  int n = 0;
  for (const orvex::testing::QuoteRequestFrame& r : server.requests()) {
    if (r.type != type)
      continue;
    const int keys = bytesAt<qint16>(r.payload, 0);
    for (int i = 0; i < keys; ++i)
      n += bytesAt<qint64>(r.payload, 2 + 8 * i) == key ? 1 : 0;
  }
  return n;
}

int ChartCacheFixture::signalCount(int type) const {
  int n = 0;
  for (const Cached& c : cached)
    n += c.type == type ? 1 : 0;
  return n;
}

QList<Cached> ChartCacheFixture::cachedOf(int type) const {
  QList<Cached> out;
  for (const Cached& c : cached)
    if (c.type == type)
      out.append(c);
  return out;
}

// `count` is the total since start(), not the number of new signals, and a higher total passes as
// well.
bool ChartCacheFixture::waitSignals(int type, int count, int timeoutMs) const {
  return orvex::testing::waitUntil([&] { return signalCount(type) >= count; }, timeoutMs);
}

const orvex::testing::MarketStock& ChartCacheFixture::stock(qint16 setcode, const char* code) const {
  const orvex::testing::MarketStock* s = market->find(setcode, code);
  if (!s)
    throw std::runtime_error("no such stock in the market");
  return *s;
}

// Drops the cache's return value, so callers judge a read by the bars they get.
std::vector<Orvex::AnalyData> ChartCacheFixture::bars(short setcode, const char* code, Orvex::Period period,
                                                      int adjust, bool similarK) {
  std::vector<Orvex::AnalyData> out;
  cache->GetCacheData(setcode, code, period, adjust, similarK, out);
  return out;
}

// The server's prices are thousandths, so 10330 must match 10.33. The amount may differ by a
// millionth of its own size, and the volume not at all. A wrong size ends this helper but not the
// test that called it.
void expectSameBars(const std::vector<Orvex::AnalyData>& got, const QVector<CodedBar>& want, double tolerance) {
  ASSERT_EQ(got.size(), size_t(want.size()));
  for (int i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const Orvex::AnalyData& g = got[size_t(i)];
    const CodedBar& w = want[i];
    EXPECT_EQ(g.time, w.time);
    EXPECT_NEAR(g.open, double(w.open) / 1000, tolerance);
    EXPECT_NEAR(g.high, double(w.high) / 1000, tolerance);
    EXPECT_NEAR(g.low, double(w.low) / 1000, tolerance);
    EXPECT_NEAR(g.close, double(w.close) / 1000, tolerance);
    EXPECT_EQ(g.volume, double(w.volume));
    EXPECT_NEAR(g.amount, double(w.amount), std::abs(double(w.amount)) * 1e-6);
  }
}

}  // namespace charttest
