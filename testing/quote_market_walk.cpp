#include "testing/quote_market_walk.h"

#include <cstring>

namespace orvex::testing {

struct MarketWalk::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  int step = 0;
  std::shared_ptr<const QuoteMarket> market;
};

MarketWalk::MarketWalk(LoopbackQuoteServer& server, const QuoteMarket& start, std::chrono::milliseconds interval,
                       int firstStep)
    : server_(server), start_(start), interval_(interval), state_(std::make_shared<State>()) {
  state_->step = std::max(0, std::min(firstStep, start_.stepsToClose()));
  state_->market = std::make_shared<const QuoteMarket>(start_.atStep(state_->step));
  std::shared_ptr<State> state = state_;
  serveMarket(server_, [state] {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->market;
  });
  if (interval_.count() > 0)
    thread_ = std::thread([this] { run(); });
}

MarketWalk::~MarketWalk() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    stop_ = true;
  }
  state_->changed.notify_all();
  if (thread_.joinable())
    thread_.join();
}

int MarketWalk::step() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->step;
}

std::shared_ptr<const QuoteMarket> MarketWalk::current() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->market;
}

bool MarketWalk::waitForStep(int step, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state_->step >= step; });
}

void MarketWalk::run() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  while (!stop_ && state_->step < start_.stepsToClose()) {
    if (state_->changed.wait_for(lock, interval_, [this] { return stop_; }))
      break;
    lock.unlock();
    advance();
    lock.lock();
  }
}

void MarketWalk::advance() {
  std::shared_ptr<const QuoteMarket> market;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->step >= start_.stepsToClose())
      return;
    market = std::make_shared<const QuoteMarket>(start_.atStep(state_->step + 1));
    state_->market = market;
    ++state_->step;
  }
  state_->changed.notify_all();
  push(*market);
}

void MarketWalk::push(const QuoteMarket& market) {
  QMap<qint64, const MarketStock*> byKey;
  for (const MarketStock& s : market.stocks)
    byKey.insert(QuoteMarket::stockKey(s.setcode, s.code), &s);
  const QMap<int, QSet<qint64>> subscribed = server_.subscriptions();
  for (auto client = subscribed.cbegin(); client != subscribed.cend(); ++client) {
    QByteArray records;
    qint16 n = 0;
    for (qint64 key : client.value()) {
      if (const MarketStock* s = byKey.value(key)) {
        records += market.snapshotRecord(*s);
        ++n;
      }
    }
    if (n == 0)
      continue;
    QuoteAnswerFrame pushed;
    pushed.type = 1728;  // request id 0: pushed, not asked for
    pushed.body = QByteArray(2, '\0') + records;
    std::memcpy(pushed.body.data(), &n, sizeof n);
    server_.sendTo(client.key(), pushed.encode());
  }
}

bool MarketWalk::parseInterval(const QString& text, std::chrono::milliseconds& interval, QString* error) {
  if (text.isEmpty()) {
    interval = kDefaultInterval;
    return true;
  }
  bool ok = false;
  const qlonglong ms = text.toLongLong(&ok);
  if (!ok || ms < 0) {
    if (error)
      *error = QStringLiteral("not a number of milliseconds: \"%1\"").arg(text);
    return false;
  }
  interval = std::chrono::milliseconds(ms);
  return true;
}

}  // namespace orvex::testing
