// Logins, logouts and registered sessions against the loopback gateway,
// with what the trade manager publishes on the bus and the window shell
// stand-in sees.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/fake_trade.h"
#include "testing/vtable_slot.h"
#include "testing/wait.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_do.h"
#include "trade/session/rts_session.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::BusObserver;
using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;
using orvex::testing::settle;
using tradertest::TraderFixture;

// Each test starts with a running trader and an observer that hears four topics of the group
// Global. Message counts therefore speak of those topics alone.
class Logins : public TraderFixture {
 protected:
  void SetUp() override {
    startTrader();
    bus = std::make_unique<BusObserver>(orvex::platform::applicationDirPath());
    for (const char* topic : {"USERLOGIN", "AccountChanged", "CloseTrade", "Vantro"})
      ASSERT_TRUE(bus->endpoint().subscribe("Global", topic));
    // The subscriptions need a moment before the first login, or its announcement could be missed.
    settle(50);
  }
  // Topics of the messages so far.
  QStringList topics() const {
    // Keeps the order of arrival, so comparing the list checks the sequence as well as the
    // content.
    QStringList out;
    for (const auto& m : bus->messages()) out << QString::fromUtf8(m.topic);
    return out;
  }
  QJsonObject message(int i) const { return QJsonDocument::fromJson(bus->messages().at(i).msg).object(); }
  // The gateway answers logins as the credit account of the same customer.
  void creditLogins() {
    // Takes over from the standard login answer for all later logins of the test. Customer and
    // branch stay the same, while the fund account differs and creditflag is "1", so the trader
    // meets a known customer with a new kind of account.
    gateway->account().setHandler("410305", [](const QJsonObject&, GatewayAccountData& a) {
      GatewayAccount::Reply r;
      r.data.append(QJsonObject{{"custid", a.custid}, {"custname", a.custname}, {"fundid", "220000888"},
                                {"orgid", a.orgid}, {"bankcode", "2002"}, {"creditflag", "1"},
                                {"market", "1"}, {"secuid", "E999"}});
      return r;
    });
  }
  std::unique_ptr<BusObserver> bus;
};

TEST_F(Logins, WithoutBranchNothingIsSent) {
  // The guarded pointer turns null when the request is destroyed, which makes the deletion visible
  // without touching freed memory.
  QPointer<QelmTrade::IRequest> request = loginRequest(false);
  EXPECT_EQ(trader()->Login(request), std::make_pair(false, static_cast<QelmTrade::ILoginSession*>(nullptr)));
  // Deferred deletions normally wait for the event loop. They are carried out here by force, so
  // that the next check can see the result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(request.isNull()) << "an auto-delete request ends with the trader";
  EXPECT_EQ(trader()->Login(nullptr).second, nullptr);
  // Gives a request sent by mistake time to arrive before the zero counts are read.
  settle(100);
  EXPECT_EQ(received("410305"), 0);
  EXPECT_EQ(bus->count(), 0);
}

TEST_F(Logins, FirstLoginAnnouncesTheAccountAndFetchesTheServerId) {
  const GatewayAccountData account = GatewayAccount::standardData();
  QSignalSpy changed(CTradeMng::GetInstance(), &CTradeMng::accountsChanged);
  // The first half of the result tells whether this fund account was already logged in, the second
  // is the session. A first login therefore gives false and a session.
  auto [again, session] = trader()->Login(loginRequest());
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(again);
  EXPECT_TRUE(session->IsLogin());
  QelmTrade::UserInfo* info = session->GetUserInfo();
  EXPECT_EQ(QString::fromStdString(info->custid), account.custid);
  EXPECT_EQ(QString::fromStdString(info->fundid), account.fundid);
  EXPECT_EQ(info->trdpwd, "secret-pw");
  EXPECT_EQ(info->serverid, "1") << "the synchronous 410312 after the login";
  EXPECT_EQ(info->systype, "012");
  // An empty market asks for the holder accounts of all markets together.
  EXPECT_EQ(session->GetGdInfo("").size(), account.shareholders.size());
  EXPECT_EQ(trader()->GetAccountsList(), QStringList{account.custid});
  EXPECT_EQ(trader()->GetSession(account.custid.toUtf8().constData()), session);

  ASSERT_TRUE(bus->waitForCount(1));
  // Waiting for one message would not reveal a second, so extra time passes before the list is
  // compared.
  settle(200);
  ASSERT_EQ(topics(), QStringList{"USERLOGIN"}) << "no AccountChanged on a login";
  EXPECT_EQ(bus->messages().at(0).group, "Global");
  EXPECT_TRUE(bus->messages().at(0).msg.contains("\n    \"custid\"")) << "indented JSON";
  EXPECT_EQ(message(0), (QJsonObject{{"custid", account.custid}, {"fundId", account.fundid}}));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(Logins, SameAccountAgainKeepsTheSessionOtherKindRefreshesIt) {
  auto first = trader()->Login(loginRequest());
  ASSERT_NE(first.second, nullptr);
  // The same fund account again gives true and the very same session pointer, so callers may keep
  // the one they have.
  auto again = trader()->Login(loginRequest());
  EXPECT_EQ(again, std::make_pair(true, first.second));

  // Switched only now, so that both logins above are answered with the ordinary account.
  creditLogins();
  auto credit = trader()->Login(loginRequest());
  // False although the session already exists: the flag is about the kind of account, and the
  // credit side was still empty. The customer keeps one session that now holds both kinds.
  EXPECT_EQ(credit, std::make_pair(false, first.second));
  QelmTrade::UserInfo* info = first.second->GetUserInfo();
  EXPECT_EQ(info->credit_fundid, "220000888");
  EXPECT_EQ(info->credit_bankcode, "2002");
  EXPECT_EQ(first.second->GetCreditGdInfo("1"), QStringList{"E999"});
  EXPECT_EQ(trader()->GetAccountsList().size(), 1);

  // The three logins so far produce four messages in all. The tab change is at index 2, ahead of
  // the last USERLOGIN.
  ASSERT_TRUE(bus->waitForCount(4));
  settle(200);
  EXPECT_EQ(topics(), (QStringList{"USERLOGIN", "USERLOGIN", "Vantro", "USERLOGIN"}));
  EXPECT_EQ(message(2), (QJsonObject{{"cmd", "changeFuncTab"}, {"funcTabId", "1"},
                                     {"custid", QString::fromStdString(info->custid)}}));
  // The same credit login once more: that kind is filled, nothing announced.
  auto third = trader()->Login(loginRequest());
  EXPECT_TRUE(third.first) << "the credit fund account at the same branch";
}

// The demo customer's credit fund account, as the loopback gateway keeps
// it: a credit session without the sign-on, holder accounts per market.
TEST_F(Logins, TheDemoCreditFundAccountGivesACreditSession) {
  const orvex::testing::CreditBook book = orvex::testing::CreditBook::standard();
  // The credit account can be given by its short or its full id. Both must end in the same session
  // data, with the short id stored as credit_fundid.
  for (const QString& id : {book.fundid, book.fullFundid}) {
    QelmTrade::IRequest* request = loginRequest();
    // Setting a parameter again replaces the value that loginRequest put there.
    request->SetParam("inputid", id.toUtf8().constData(), false);
    request->SetParam("orgid", book.orgid.toUtf8().constData(), false);
    auto [added, session] = trader()->Login(request);
    ASSERT_NE(session, nullptr) << qPrintable(id);
    const QelmTrade::UserInfo* info = session->GetUserInfo();
    EXPECT_EQ(QString::fromStdString(info->custid), book.custid);
    EXPECT_EQ(QString::fromStdString(info->credit_fundid), book.fundid);
    EXPECT_TRUE(info->fundid.empty()) << "no ordinary account in this login";
    EXPECT_EQ(session->GetCreditGdInfo("1"), (QStringList{"E018880001", "E018880002"}));
    EXPECT_EQ(session->GetCreditGdInfo("2"), QStringList{"0608880001"});
    EXPECT_TRUE(session->GetGdInfo("1").isEmpty());
    // Ends the session so that the second id starts from nothing, as the first did.
    ASSERT_TRUE(trader()->Logout(book.custid.toUtf8().constData()));
  }
  // Same account as above with an empty password, so the password alone decides the refusal.
  QelmTrade::IRequest* refused = loginRequest();
  refused->SetParam("inputid", book.fundid.toUtf8().constData(), false);
  refused->SetParam("trdpwd", "", false);
  EXPECT_EQ(trader()->Login(refused).second, nullptr) << "a password is still needed";
}

TEST_F(Logins, FailedLoginKeepsNothing) {
  QelmTrade::IRequest* request = loginRequest();
  request->SetParam("trdpwd", "", false);
  // Without this the trader would delete the request, and the response read below would go with
  // it. The test owns the request from here and deletes it itself.
  request->SetAutoDelete(false);
  EXPECT_EQ(trader()->Login(request).second, nullptr);
  ASSERT_NE(request->GetResponse(), nullptr) << "the reason stays with the request";
  EXPECT_FALSE(request->GetResponse()->success());
  delete request;
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty());
  settle(100);
  EXPECT_EQ(bus->count(), 0);
}

TEST_F(Logins, LastLogoutClosesTheTradeWindows) {
  auto login = trader()->Login(loginRequest());
  ASSERT_NE(login.second, nullptr);
  // Lets the login's own message arrive first, so the logout messages start at index 1.
  ASSERT_TRUE(bus->waitForCount(1));
  // Copied while the session is still registered, because the id is needed again after Logout has
  // removed it.
  const QByteArray custid = QByteArray::fromStdString(login.second->GetUserInfo()->custid);
  // An unknown customer is refused, and the exact topic list below shows that nothing is announced
  // for it.
  EXPECT_FALSE(trader()->Logout("nobody"));
  EXPECT_TRUE(trader()->Logout(custid.constData()));
  EXPECT_EQ(trader()->GetSession(custid.constData()), nullptr);
  // One message from the login and two from the logout. The empty account list goes out before the
  // command to close.
  ASSERT_TRUE(bus->waitForCount(3));
  settle(200);
  EXPECT_EQ(topics(), (QStringList{"USERLOGIN", "AccountChanged", "CloseTrade"}));
  EXPECT_EQ(message(1), (QJsonObject{{"cmd", "AccountChanged"}, {"accountList", QJsonArray()}}));
  EXPECT_EQ(message(2), (QJsonObject{{"cmd", "CloseTrade"}}));
  // The windows close once, and only because no account is left.
  EXPECT_EQ(shell.journal.calls(), QStringList{"closeMainWnd"});
  EXPECT_TRUE(CTradeMng::GetInstance()->accounts().isEmpty());
}

TEST_F(Logins, RegisteredSessions) {
  // Every call with a null id makes another session. It stays unregistered until addSession
  // accepts it.
  QelmTrade::ILoginSession* guest = trader()->GetSession(nullptr);
  QelmTrade::ILoginSession* other = trader()->GetSession(nullptr);
  EXPECT_NE(guest, other);
  EXPECT_TRUE(trader()->addSession("*", guest));
  // The key is taken, so the guest stays. The refused session remains usable and is registered
  // under C7 further down.
  EXPECT_FALSE(trader()->addSession("*", other));
  EXPECT_EQ(trader()->GetSession("*"), guest);
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty());
  settle(150);
  EXPECT_EQ(bus->count(), 0) << "the guest is not announced";

  // Filled in before addSession, because the USERLOGIN message is built from these two fields.
  other->GetUserInfo()->custid = "C7";
  other->GetUserInfo()->fundid = "F7";
  QSignalSpy changed(CTradeMng::GetInstance(), &CTradeMng::accountsChanged);
  EXPECT_TRUE(trader()->addSession("C7", other));
  // Read without any waiting, so the signal has to be emitted inside addSession itself.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toStringList(), QStringList{"C7"});
  ASSERT_TRUE(bus->waitForCount(2));
  settle(100);
  EXPECT_EQ(topics(), (QStringList{"AccountChanged", "USERLOGIN"}));
  EXPECT_EQ(message(1), (QJsonObject{{"custid", "C7"}, {"fundId", "F7"}}));
  // Both announcements leave their mark: the account list sets C7, and the login adds it once
  // more.
  EXPECT_EQ(CTradeMng::GetInstance()->accounts(), (QStringList{"C7", "C7"})) << "as announced";

  // A session the trader did not make cannot be owned (nor released) by it.
  orvex::testing::FakeSession* foreign = new orvex::testing::FakeSession();
  EXPECT_FALSE(trader()->addSession("C8", foreign));
  EXPECT_EQ(trader()->GetSession("C8"), nullptr);
  // The trader refused this session and did not take it over, so releasing it is left to the test.
  foreign->Release();
}

TEST_F(Logins, ConnectionCheckAndQuietOperations) {
  // With both links up, argument 1 still gives false. Argument 0 gives true as long as one link is
  // ready, so it takes both disconnects below to turn it false.
  EXPECT_FALSE(trader()->CheckConnect(1));
  EXPECT_TRUE(trader()->CheckConnect(0));
  char divez[] = "DIVEZ";
  RtsDo::disconnectAllConnection(divez);
  EXPECT_EQ(RtsDo::checkConnection(divez), 0);
  EXPECT_TRUE(trader()->CheckConnect(0)) << "RUZUR alone";
  char ruzur[] = "RUZUR";
  RtsDo::disconnectAllConnection(ruzur);
  EXPECT_FALSE(trader()->CheckConnect(0));

  EXPECT_EQ(trader()->checkLocalCert(nullptr, nullptr, nullptr, 0), 0);
  // The pointer is untyped and leads to the trader's own record, not to a copy. What is written
  // through it is seen by the next caller, as field[2] shows.
  void* manage = trader()->GetManageInfo();
  ASSERT_NE(manage, nullptr);
  EXPECT_EQ(trader()->GetManageInfo(), manage);
  auto* fields = static_cast<CRtsTrader::ManageInfo*>(manage);
  fields->field[2] = "13800000000";
  EXPECT_EQ(static_cast<CRtsTrader::ManageInfo*>(trader()->GetManageInfo())->field[2], "13800000000");
  EXPECT_TRUE(fields->field[0].empty());
  trader()->SetChoseCustId("C1");
  EXPECT_EQ(trader()->GetChoseCustId(), "C1");
}

}  // namespace

namespace {

// The binary interfaces: ITrade's operations from slot 2 (0 and 1 are the
// destructors), ILoginSession's from slot 0 (it has no virtual destructor).
TEST_F(Logins, InterfaceSlotsAsDesigned) {
  using orvex::testing::callSlot;
  // Calls go through the interface type, whose table of virtual functions is the one being
  // checked.
  QelmTrade::ITrade* t = trader();
  t->SetChoseCustId("C5");
  // Slot numbers are part of the contract with separately built callers. Adding or moving a
  // virtual function shifts the slots after it, so each slot call is compared with the named
  // method or a known result.
  EXPECT_EQ(callSlot<QString>(t, 12), "C5");
  callSlot<void, QString>(t, 13, QString("C6"));
  EXPECT_EQ(t->GetChoseCustId(), "C6");
  EXPECT_EQ(callSlot<QelmTrade::MyConfig*>(t, 14), t->GetConfig());
  // The extra parentheses keep the macro from splitting its argument at the comma in the template
  // list.
  EXPECT_FALSE((callSlot<bool, int>(t, 17, 1)));
  EXPECT_TRUE((callSlot<bool, int>(t, 17, 0)));
  EXPECT_EQ((callSlot<int, char*, char*, char*, int>(t, 18, nullptr, nullptr, nullptr, 0)), 0);
  EXPECT_EQ(callSlot<void*>(t, 20), t->GetManageInfo());
  EXPECT_EQ(callSlot<QStringList>(t, 11), t->GetAccountsList());
  auto* s = static_cast<QelmTrade::ILoginSession*>(callSlot<QelmTrade::ILoginSession*, const char*>(t, 5, nullptr));
  ASSERT_NE(s, nullptr);
  // Slot 3 checks a password, so the session needs one to compare with: "pw" is set here and
  // passed there.
  s->GetUserInfo()->trdpwd = "pw";
  s->GetUserInfo()->pwd_is_trdpwd = 1;
  // The session went through no login, so slot 1 answers false and slot 2 an empty string.
  EXPECT_FALSE(callSlot<bool>(s, 1));
  EXPECT_STREQ(callSlot<const char*>(s, 2), "");
  EXPECT_TRUE((callSlot<bool, const char*>(s, 3, "pw")));
  EXPECT_EQ(callSlot<QelmTrade::UserInfo*>(s, 9), s->GetUserInfo());
  auto* request = callSlot<QelmTrade::IRequest*, const char*, int>(s, 8, "801", 0);
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->GetStringParam("funcid", ""), "801");
  // The session made the request, but the caller owns it.
  delete request;
  // Comes last because it ends the session. This one was never registered, so nobody else would
  // release it.
  callSlot<void>(s, 0);  // Release
}

}  // namespace
