#include "testing/fake_trade.h"

#include "common/dialogs/trade_config.h"

namespace orvex::testing {

namespace {

QStringList listed(const QHash<QString, QStringList>& holders, const char* market, char prefix) {
  if (!market) return {};
  const QString key = QString::fromUtf8(market);
  if (!key.isEmpty()) return holders.value(key);
  QStringList markets = holders.keys();
  markets.sort();
  QStringList all;
  for (const QString& m : markets)
    for (const QString& account : holders.value(m)) all << QString(prefix) + m + ':' + account;
  return all;
}

}  // namespace

void FakeSession::Release() { delete this; }

bool FakeSession::CheckPassword(const char* password) {
  const std::string& expected = info_.pwd_is_trdpwd ? info_.trdpwd : info_.sso_password;
  return password && *password && !expected.empty() && expected == password;
}

QStringList FakeSession::GetGdInfo(const char* market) { return listed(holders_, market, 'P'); }

void FakeSession::SetGdInfo(const char* market, const char* account) {
  if (market && account) holders_[QString::fromUtf8(market)] << QString::fromUtf8(account);
}

QStringList FakeSession::GetCreditGdInfo(const char* market) {
  return listed(creditHolders_, market, 'R');
}

void FakeSession::SetCreditGdInfo(const char* market, const char* account) {
  if (market && *market) creditHolders_[QString::fromUtf8(market)] << QString::fromUtf8(account ? account : "");
}

FakeTrade::FakeTrade() : config_(std::make_unique<QelmTrade::MyConfig>()) {}

FakeTrade::~FakeTrade() = default;

QelmTrade::ILoginSession* FakeTrade::login(const QString& custId) {
  std::shared_ptr<QelmTrade::ILoginSession> session(new FakeSession, Deleter());
  static_cast<FakeSession*>(session.get())->GetUserInfo()->custid = custId.toStdString();
  sessions_.insert(custId, session);
  if (!accounts_.contains(custId)) accounts_ << custId;
  return session.get();
}

void FakeTrade::logout(const QString& custId) {
  sessions_.remove(custId);
  accounts_.removeAll(custId);
}

QelmTrade::ILoginSession* FakeTrade::GetSession(const char* custId) {
  ++lookups_;
  // A null id asks for a fresh session that the caller owns.
  if (!custId) return new FakeSession();
  const QString key = QString::fromUtf8(custId);
  if (key.isEmpty()) return nullptr;
  auto it = sessions_.find(key);
  return it == sessions_.end() ? nullptr : it->get();
}

std::pair<bool, QelmTrade::ILoginSession*> FakeTrade::Login(QelmTrade::IRequest*) {
  ++sends_;
  return {false, nullptr};
}

bool FakeTrade::Logout(const char* custId) {
  if (!custId || !sessions_.contains(QString::fromUtf8(custId))) return false;
  logout(QString::fromUtf8(custId));
  return true;
}

bool FakeTrade::Request(QelmTrade::IRequest*) {
  ++sends_;
  return false;
}

int FakeTrade::RequestAsyn(QelmTrade::IRequest*) {
  ++sends_;
  return -1;
}

int FakeTrade::LtsRequestAsyn(QelmTrade::IRequest*) {
  ++sends_;
  return -1;
}

bool FakeTrade::addSession(QString custId, QelmTrade::ILoginSession* session) {
  if (sessions_.contains(custId)) return false;
  sessions_.insert(custId, std::shared_ptr<QelmTrade::ILoginSession>(session, Deleter()));
  if (custId != QLatin1String("*")) accounts_ << custId;
  return true;
}

}  // namespace orvex::testing
