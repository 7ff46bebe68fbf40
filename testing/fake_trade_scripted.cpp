// The scripted trader: answers built as the trade session's own objects.
#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/dialogs/trade_config.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"

namespace orvex::testing {

namespace {

// Records every text parameter in the order set.
class ScriptedRequest final : public CRtsRequest {
 public:
  explicit ScriptedRequest(int kind) : kind_(kind) {}
  using CRtsRequest::SetParam;
  void SetParam(const char* name, const char* value, bool header) override {
    params_.append({QString::fromUtf8(name ? name : ""), QString::fromUtf8(value ? value : "")});
    CRtsRequest::SetParam(name, value, header);
  }
  int kind() const { return kind_; }
  const QList<QPair<QString, QString>>& params() const { return params_; }

 private:
  int kind_;
  QList<QPair<QString, QString>> params_;
};

// The gateway's answer text for a scripted answer.
std::string answerText(const ScriptedTrade::Answer& answer, const QString& funcid, int serial) {
  if (!answer.raw.isEmpty()) return answer.raw.toStdString();
  if (answer.code == -9999) return R"({"code":-9999,"success":false,"msg":"RTS Time out!"})";
  QJsonObject object{{"code", answer.code},
                     {"msg", answer.msg},
                     {"funcid", funcid},
                     {"synid", QString::number(serial)},
                     {"data", answer.object.isEmpty() ? QJsonValue(answer.rows) : QJsonValue(answer.object)}};
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

// An answer on its way: its text is made and read where it is delivered
// (on the worker, as the real trader reads its answers on the gateway's
// thread), unless made at once for a delivery during the hand-over.
struct ScriptedTrade::Delivered {
  CRtsRequest* request = nullptr;
  CRtsResponse* answer = nullptr;
  Answer script;
  QString funcid;
  int serial = 0;
  CRtsResponse* made() {
    if (!answer) answer = new CRtsResponse(answerText(script, funcid, serial), "{}");
    return answer;
  }
};

QString ScriptedTrade::Sent::param(const QString& name) const {
  for (auto it = params.crbegin(); it != params.crend(); ++it)
    if (it->first == name) return it->second;
  return QString();
}

QStringList ScriptedTrade::Sent::names() const {
  QStringList all;
  for (const auto& p : params) all << p.first;
  return all;
}

ScriptedSession::ScriptedSession(ScriptedTrade* trade, QString custId) : trade_(trade) {
  holders_.GetUserInfo()->custid = custId.toStdString();
}

QelmTrade::IRequest* ScriptedSession::PrepareRequest(const char* funcid, int kind) {
  return trade_->newRequest(funcid, kind);
}

ScriptedTrade::ScriptedTrade()
    : config_(std::make_unique<QelmTrade::MyConfig>()), worker_([this] { run(); }) {}

ScriptedTrade::~ScriptedTrade() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
  auto drop = [](std::deque<Delivered>& items) {
    for (Delivered& item : items) {
      delete item.answer;
      if (item.request->IsAutoDelete()) delete item.request;
    }
    items.clear();
  };
  drop(held_);
  drop(queue_);
}

ScriptedSession* ScriptedTrade::login(const QString& custId, const QString& creditFund, const QString& fund) {
  auto& slot = sessions_[custId];
  if (!slot) {
    slot = std::make_unique<ScriptedSession>(this, custId);
    accounts_ << custId;
  }
  QelmTrade::UserInfo* info = slot->GetUserInfo();
  info->credit_fundid = creditFund.toStdString();
  info->fundid = fund.toStdString();
  return slot.get();
}

void ScriptedTrade::logout(const QString& custId) {
  sessions_.erase(custId);
  accounts_.removeAll(custId);
}

QelmTrade::ILoginSession* ScriptedTrade::GetSession(const char* custId) {
  if (!custId) return nullptr;
  auto found = sessions_.find(QString::fromUtf8(custId));
  return found == sessions_.end() ? nullptr : found->second.get();
}

bool ScriptedTrade::Logout(const char* custId) {
  if (!GetSession(custId)) return false;
  logout(QString::fromUtf8(custId));
  return true;
}

ScriptedTrade::Answer ScriptedTrade::rows(const QList<QJsonObject>& rows) {
  Answer a;
  for (const QJsonObject& row : rows) a.rows.append(row);
  return a;
}

ScriptedTrade::Answer ScriptedTrade::error(int code, const QString& msg) {
  Answer a;
  a.code = code;
  a.msg = msg;
  return a;
}

ScriptedTrade::Answer ScriptedTrade::timeout() { return error(-9999, QStringLiteral("RTS Time out!")); }

ScriptedTrade::Answer ScriptedTrade::generated(int n, const std::function<QJsonObject(int)>& row) {
  Answer a;
  for (int i = 0; i < n; ++i) a.rows.append(row(i));
  return a;
}

void ScriptedTrade::answer(const QString& funcid, Answer answer) {
  Script& script = script_[funcid];
  if (script.lastUsed) script.answers.clear();
  script.lastUsed = false;
  script.answers.push_back(std::move(answer));
}

void ScriptedTrade::answerOnly(const QString& funcid, Answer answer) {
  Script& script = script_[funcid];
  script.answers.clear();
  script.lastUsed = false;
  script.answers.push_back(std::move(answer));
}

ScriptedTrade::Delivery ScriptedTrade::deliveryOf(const QString& funcid) const {
  auto found = deliveries_.find(funcid);
  return found == deliveries_.end() ? delivery_ : found->second;
}

ScriptedTrade::Answer ScriptedTrade::nextAnswer(const QString& funcid) {
  auto found = script_.find(funcid);
  if (found == script_.end() || found->second.answers.empty())
    return error(-1, QStringLiteral("no script for ") + funcid);
  Script& script = found->second;
  Answer a = script.answers.front();
  if (script.answers.size() > 1)
    script.answers.pop_front();
  else
    script.lastUsed = true;
  return a;
}

QelmTrade::IRequest* ScriptedTrade::newRequest(const char* funcid, int kind) {
  auto* request = new ScriptedRequest(kind);
  request->SetParam("funcid", funcid ? funcid : "", true);
  return request;
}

QelmTrade::IRequest* ScriptedTrade::PrepareRequest(const char*, const char* funcid) { return newRequest(funcid, 0); }

int ScriptedTrade::RequestAsyn(QelmTrade::IRequest* request) {
  auto* scripted = dynamic_cast<ScriptedRequest*>(request);
  if (!scripted) return -1;
  Sent sent;
  sent.funcid = QString::fromUtf8(scripted->GetStringParam("funcid", ""));
  sent.kind = scripted->kind();
  for (const auto& p : scripted->params())
    if (p.first != QLatin1String("funcid")) sent.params.append(p);
  sent.refused = refusals_ > 0 || links_ != Links::Both;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.append(sent);
    if (sent.refused) ++refused_;
  }
  changed_.notify_all();
  if (sent.refused) {
    if (refusals_ > 0) --refusals_;
    if (scripted->IsAutoDelete()) scripted->deleteLater();
    return -1;
  }
  const int serial = ++serial_;
  const Delivery delivery = deliveryOf(sent.funcid);
  Delivered item{scripted, nullptr, nextAnswer(sent.funcid), sent.funcid, serial};
  switch (delivery) {
    case Delivery::During: {
      const bool autoDelete = scripted->IsAutoDelete();
      scripted->SetResponse(item.made());
      if (autoDelete) scripted->deleteLater();
      ++counts_->answered;
      break;
    }
    case Delivery::Worker:
      post(item);
      break;
    case Delivery::Held:
    case Delivery::Never:
      held_.push_back(item);
      break;
  }
  return serial;
}

bool ScriptedTrade::requestZocomm(char* command, void* out, int outSize) {
  if (!command || !out || outSize < 4) return false;
  const QJsonObject fields = QJsonDocument::fromJson(QByteArray(command)).object();
  const int kind = fields.value(QStringLiteral("kind")).toInt(-1);
  if (fields.value(QStringLiteral("cmd")).toString() != QLatin1String("REQUEST_LINK_STATUS") ||
      (kind != 1 && kind != 2))
    return false;
  const int status = links_ == Links::Both ? 0 : 1;
  std::memcpy(out, &status, sizeof status);
  return true;
}

int ScriptedTrade::refusedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refused_;
}

int ScriptedTrade::releaseHeld() {
  int n = 0;
  std::deque<Delivered> kept;
  for (Delivered& item : held_) {
    // Never-answered requests stay until the trader ends.
    if (deliveryOf(QString::fromUtf8(item.request->GetStringParam("funcid", ""))) == Delivery::Never) {
      kept.push_back(item);
      continue;
    }
    post(item);
    ++n;
  }
  held_.swap(kept);
  return n;
}

void ScriptedTrade::post(Delivered item) {
  ++counts_->inFlight;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(item);
  }
  changed_.notify_all();
}

namespace {

// Counts one worker answer as delivered when its delivery starts on the
// request's thread, or when the posted call is dropped (its request went
// first, or the trader ended with it queued).
class Arrival {
 public:
  template <class Counts>
  explicit Arrival(std::shared_ptr<Counts> counts)
      : done_([counts] {
          ++counts->answered;
          --counts->inFlight;
        }) {}
  Arrival(const Arrival&) = delete;
  Arrival& operator=(const Arrival&) = delete;
  ~Arrival() { arrived(); }
  void arrived() {
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    done();
  }

 private:
  std::function<void()> done_;
};

}  // namespace

void ScriptedTrade::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Delivered item = queue_.front();
    queue_.pop_front();
    lock.unlock();
    // As the trader does: attached and emitted on the request's thread,
    // and only then an auto-delete request's deletion scheduled.
    // An answer whose request goes first goes with the posted call.
    auto answer = std::make_shared<std::unique_ptr<CRtsResponse>>(item.made());
    QMetaObject::invokeMethod(
        item.request,
        [request = item.request, answer, arrival = std::make_shared<Arrival>(counts_)] {
          // Counted before the handler runs: a wait made inside it (from
          // a dialog it shows) sees this answer as come.
          arrival->arrived();
          const bool autoDelete = request->IsAutoDelete();
          request->SetResponse(answer->release());
          if (autoDelete) request->deleteLater();
        },
        Qt::QueuedConnection);
    ++counts_->handedOver;
    lock.lock();
  }
}

QList<ScriptedTrade::Sent> ScriptedTrade::sent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

int ScriptedTrade::sentCount(const QString& funcid) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Sent& s : sent_)
    if (funcid.isEmpty() || s.funcid == funcid) ++n;
  return n;
}

int ScriptedTrade::answered() const { return counts_->answered; }

int ScriptedTrade::inFlight() const { return counts_->inFlight; }

int ScriptedTrade::handedOver() const { return counts_->handedOver; }

bool ScriptedTrade::waitForSent(int n, int timeoutMs) const {
  return waitUntil([&] { return sentCount() >= n; }, timeoutMs);
}

bool ScriptedTrade::waitForAnswers(int n, int timeoutMs) const {
  return waitUntil(
      [&] {
        if (answered() < n || inFlight() != 0) return false;
        // What the deliveries posted (handlers connected as queued), in
        // order, and only then the requests' ends.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return inFlight() == 0;
      },
      timeoutMs);
}

bool ScriptedTrade::waitForAllAnswers(int timeoutMs) const {
  // Follow-ups are sent, and so in flight, before their answer's handler
  // returns.
  return waitForAnswers(0, timeoutMs);
}

}  // namespace orvex::testing
