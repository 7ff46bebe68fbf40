// The loopback market's walk: a pure function of the step count, moving
// every snapshot on, served and pushed to the clients that subscribed, read
// back here with the protocol's own byte layout over a plain socket.
#include <gtest/gtest.h>

#include <QTime>

#include <unistd.h>

#include <cstring>
#include <optional>

#include "testing/bytes_at.h"
#include "testing/peer_io.h"
#include "testing/quote_market.h"
#include "testing/quote_market_walk.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using orvex::testing::LoopbackQuoteServer;
using orvex::testing::MarketStock;
using orvex::testing::MarketWalk;
using orvex::testing::QuoteMarket;

namespace {

using orvex::testing::bytesAt;

QByteArray allSnapshots(const QuoteMarket& m) {
  QByteArray out;
  for (const MarketStock& s : m.stocks) out += m.snapshotRecord(s);
  return out;
}

// A client speaking the protocol's frames on a plain socket.
class RawClient {
 public:
  explicit RawClient(quint16 port) : fd_(orvex::testing::peer::connectLoopback(port)), wake_{-1, -1} {
    EXPECT_EQ(::pipe(wake_), 0);
  }
  ~RawClient() {
    ::close(fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  bool connected() const { return fd_ >= 0; }
  // One sub-request: type, then payload.
  void send(quint32 id, qint16 type, const QByteArray& payload) {
    QByteArray frame(29, '\0');
    frame[4] = 0x0C;
    const quint32 length = quint32(payload.size() + 2);
    std::memcpy(frame.data() + 12, &id, 4);
    std::memcpy(frame.data() + 20, &length, 4);
    std::memcpy(frame.data() + 24, &length, 4);
    frame.append(reinterpret_cast<const char*>(&type), 2).append(payload);
    ASSERT_TRUE(orvex::testing::peer::writeFull(fd_, frame.constData(), size_t(frame.size())));
  }
  void subscribe(qint16 type, const QVector<qint64>& keys) {
    QByteArray payload(2, '\0');
    const qint16 n = qint16(keys.size());
    std::memcpy(payload.data(), &n, 2);
    for (qint64 k : keys) payload.append(reinterpret_cast<const char*>(&k), 8);
    send(0, type, payload);
  }
  struct Answer {
    quint32 id;
    qint32 type;
    QByteArray body;
  };
  // The next answer within the bound (uncompressed bodies only).
  std::optional<Answer> next(int timeoutMs) {
    char head[37];
    if (!orvex::testing::peer::readFull(fd_, head, sizeof head, wake_[0], timeoutMs)) return std::nullopt;
    const QByteArray h(head, sizeof head);
    QByteArray body(int(bytesAt<quint32>(h, 8)), '\0');
    if (!body.isEmpty() &&
        !orvex::testing::peer::readFull(fd_, body.data(), size_t(body.size()), wake_[0], timeoutMs))
      return std::nullopt;
    return Answer{bytesAt<quint32>(h, 24), bytesAt<qint32>(h, 33), body};
  }

 private:
  int fd_;
  int wake_[2];
};

}  // namespace

// Step n is the same market every time: the clock n trading minutes on
// (over the lunch break, up to the close), step 0 the start market itself.
TEST(MarketWalkSteps, EachStepIsTheSameMarketEveryTime) {
  QuoteMarket start = QuoteMarket::standard();
  start.countIndexBreadth();
  EXPECT_EQ(allSnapshots(start.atStep(0)), allSnapshots(start));
  EXPECT_EQ(start.stepsToClose(), 60 + 120);  // 10:31 to 11:30, 13:01 to 15:00
  const struct {
    int step;
    QTime clock;
  } clocks[] = {{1, QTime(10, 31)}, {60, QTime(11, 30)}, {61, QTime(13, 1)}, {180, QTime(15, 0)}, {500, QTime(15, 0)}};
  for (const auto& c : clocks) {
    SCOPED_TRACE(c.step);
    const QuoteMarket m = start.atStep(c.step);
    EXPECT_EQ(m.serverClock, c.clock);
    EXPECT_EQ(allSnapshots(m), allSnapshots(start.atStep(c.step)));
    EXPECT_EQ(m.marketAnswer(), start.atStep(c.step).marketAnswer());
  }
  EXPECT_EQ(allSnapshots(start.atStep(500)), allSnapshots(start.atStep(180)));
  // The index breadth is counted at the step, as at the start.
  EXPECT_FALSE(start.atStep(30).indexBreadth.isEmpty());
  EXPECT_TRUE(QuoteMarket::standard().atStep(30).indexBreadth.isEmpty());
}

// Every step trades: volume, amount and tick count grow and the quote time
// moves on for every stock; the last prices walk (each within a tick of
// the step before) and do not stand still for long.
TEST(MarketWalkSteps, PricesAndVolumesWalkOnStepByStep) {
  const QuoteMarket start = QuoteMarket::standard();
  for (const MarketStock& s : start.stocks) {
    SCOPED_TRACE(s.code.constData());
    QByteArray before = start.snapshotRecord(s);
    int moves = 0;
    const qint64 tick = s.decimals >= 3 ? 1 : 10;
    for (int step = 1; step <= 30; ++step) {
      const QByteArray now = start.atStep(step).snapshotRecord(s);
      EXPECT_GT(bytesAt<double>(now, 152), bytesAt<double>(before, 152)) << step;  // volume
      EXPECT_GT(bytesAt<double>(now, 168), bytesAt<double>(before, 168)) << step;  // amount
      EXPECT_GT(bytesAt<qint32>(now, 28), bytesAt<qint32>(before, 28)) << step;    // ticks
      EXPECT_GT(bytesAt<qint64>(now, 16), bytesAt<qint64>(before, 16)) << step;    // quote time
      const double change = std::abs(bytesAt<double>(now, 64) - bytesAt<double>(before, 64)) * 1000;
      EXPECT_LE(change, double(tick) + 1e-6) << step;
      moves += change > 1e-6;
      before = now;
    }
    EXPECT_GE(moves, 10) << "of 30 steps";
  }
}

// A client that subscribed gets the snapshots of its stocks after each
// step, as pushed answers (no request id), and nothing once it cancelled;
// a client that subscribed nothing hears nothing. Answers come from the
// step reached.
TEST(MarketWalkServed, SubscribersGetTheirStocksPushedAfterEachStep) {
  LoopbackQuoteServer server;
  QuoteMarket start = QuoteMarket::standard();
  MarketWalk walk(server, start, std::chrono::milliseconds(0));
  RawClient watcher(server.port()), quiet(server.port());
  ASSERT_TRUE(watcher.connected() && quiet.connected());
  const MarketStock& pufa = *start.find(1, "600000");
  const MarketStock& cmb = *start.find(1, "600036");
  const qint64 keys[] = {QuoteMarket::stockKey(1, "600000"), QuoteMarket::stockKey(1, "600036")};
  watcher.subscribe(134, {keys[0], keys[1]});
  auto confirmed = watcher.next(5000);  // the subscription's answer: today's snapshots
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(confirmed->type, 134);
  EXPECT_EQ(confirmed->body.mid(2), start.snapshotRecord(pufa) + start.snapshotRecord(cmb));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return server.subscriptions().value(1).size() == 2; }));

  walk.advance();
  EXPECT_EQ(walk.step(), 1);
  auto pushed = watcher.next(5000);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->type, 1728);
  EXPECT_EQ(pushed->id, 0u);
  EXPECT_EQ(bytesAt<qint16>(pushed->body, 0), 2);
  const QuoteMarket one = start.atStep(1);
  const QByteArray records = pushed->body.mid(2);
  EXPECT_TRUE(records == one.snapshotRecord(pufa) + one.snapshotRecord(cmb) ||
              records == one.snapshotRecord(cmb) + one.snapshotRecord(pufa));
  EXPECT_FALSE(quiet.next(300)) << "a client that subscribed nothing";

  // Asked, the snapshot is the step's.
  QByteArray ask(2, '\0');
  ask[0] = 1;
  QByteArray code(33, '\0');
  code[0] = 1;
  std::memcpy(code.data() + 1, "600000", 6);
  quiet.send(7, 1728, ask + code);
  auto answer = quiet.next(5000);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->id, 7u);
  EXPECT_EQ(answer->body.mid(2), one.snapshotRecord(pufa));

  watcher.subscribe(135, {keys[1]});
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return server.subscriptions().value(1).size() == 1; }));
  walk.advance();
  pushed = watcher.next(5000);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->body.mid(2), start.atStep(2).snapshotRecord(pufa));
  QByteArray all(2, '\0');
  const qint16 minusOne = -1;
  std::memcpy(all.data(), &minusOne, 2);
  watcher.send(0, 135, all);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return server.subscriptions().value(1).isEmpty(); }));
  walk.advance();
  EXPECT_FALSE(watcher.next(300)) << "pushed after everything was cancelled";
}

TEST(MarketWalkServed, ItStepsByItselfAndStopsAtTheClose) {
  LoopbackQuoteServer server;
  QuoteMarket start = QuoteMarket::standard();
  start.serverClock = QTime(14, 58);
  MarketWalk walk(server, start, std::chrono::milliseconds(20));
  ASSERT_TRUE(walk.waitForStep(2, 5000));
  EXPECT_EQ(walk.current()->serverClock, QTime(15, 0));
  EXPECT_FALSE(walk.waitForStep(3, 300));
  walk.advance();
  EXPECT_EQ(walk.step(), 2);
}

TEST(MarketWalkServed, TheIntervalSettingIsMillisecondsOrNothing) {
  const struct {
    const char* text;
    bool ok;
    long long ms;
  } cases[] = {{"", true, 3000}, {"0", true, 0}, {"250", true, 250},
               {"-1", false, 0}, {"fast", false, 0}, {"1.5", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::chrono::milliseconds interval{-7};
    QString error;
    EXPECT_EQ(MarketWalk::parseInterval(QString::fromLatin1(c.text), interval, &error), c.ok);
    if (c.ok)
      EXPECT_EQ(interval.count(), c.ms);
    else
      EXPECT_TRUE(error.contains(QString::fromLatin1(c.text))) << error.toStdString();
  }
}
