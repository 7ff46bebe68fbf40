#pragma once
// The shell's tests share the process-wide facade: each test gets a fake
// trader (lock time 0), the trade module's test application folder (the
// login library stand-in, the page stand-ins "stock" and "credit"), a home
// folder of its own (no trade-pad description unless written), a page
// journal, a bus observer on the group of screen "S1", and leaves no
// window, no running lock timer and no lock behind.

#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "testing/bus_observer.h"
#include "testing/fake_trade.h"
#include "trade/shell/trade_main_wnd.h"

namespace vantro_test {

// A fake trader whose login request logs the account ("inputid") in under
// that customer id, and whose command gate answers "RTS_MV_BUF_SM3" as the
// trade module's gate does (OpenSSL's SM3), keeping each command text.
class LoginTrade : public orvex::testing::FakeTrade {
 public:
  LoginTrade();
  ~LoginTrade() override;
  QelmTrade::IRequest* PrepareRequest(const char*, const char* funcid) override;
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest* request) override;
  bool requestZocomm(char* command, void* out, int size) override;

  QStringList gateCommands;
  // The credit fund account a login through the request gives.
  std::string loginCredit;

 private:
  std::vector<std::unique_ptr<QelmTrade::IRequest>> requests_;
};

// The login session the fixture's logIn fills.
QelmTrade::ILoginSession* logInto(orvex::testing::FakeTrade& trade, const QString& custid,
                                  const std::string& fundid = "310001");

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window the test owns (deleted at the end).
  CTradeMainWnd* makeWindow(const QString& id, int mode = 0);
  // Registers the customer with a session filled as a login would.
  QelmTrade::ILoginSession* logIn(const QString& custid, const std::string& fundid = "310001");
  // The "cmd" texts (with "custid"/"type" where present) seen on S1/Orvex.
  QStringList commands() const;
  // Compact JSON bodies seen on S1/Orvex.
  QStringList bodies() const;
  bool waitForCommands(int n) const;
  void sendGlobal(const QByteArray& topic, const QByteArray& body);
  // Lines of the login library stand-in's journal.
  QStringList loginJournal() const;
  // Writes the user's trade-pad description (wt/mv_tradepad.json).
  void writeTradepad(const QByteArray& json);
  // Lines of the page stand-ins' journal, and how many equal `line`.
  QStringList pageJournal() const;
  int pageCalls(const QString& line) const { return pageJournal().count(line); }

  LoginTrade trade;
  std::unique_ptr<orvex::testing::BusObserver> observer;
  QList<QPointer<QWidget>> owned;
  QTemporaryDir temp;
};

}  // namespace vantro_test
