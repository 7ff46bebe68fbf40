// After the sign-in: heartbeat, sign-out, kick-out, destruction and
// reconnection, against the loopback rights service.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include "rights/tests/auth_fixture.h"
#include "testing/rights_peer.h"
#include "testing/wait.h"

namespace orvex::rights::test {
namespace {

using orvex::testing::RightsServicePeer;
using orvex::testing::settle;
using orvex::testing::waitUntil;

class AuthSessionTest : public AuthTest {
 protected:
  // Signs "u" in at a peer whose answers carry check_unique.
  std::unique_ptr<CAuthImplement> online(RightsServicePeer& peer, const QString& checkUnique = "60") {
    RightsServicePeer::Account account;
    account.nickname = "nick";
    account.checkUnique = checkUnique;
    peer.addAccount("u", account);
    auto c = client({peer.url()});
    EXPECT_TRUE(c->login("u", "pw", "", "", nullptr));
    return c;
  }
};

TEST_F(AuthSessionTest, UniqueGoesOutEveryPeriod) {
  RightsServicePeer peer;
  auto c = online(peer, "2");  // 2 units of 50 ms
  ASSERT_EQ(c->heartbeatIntervalMs(), 100);
  ASSERT_TRUE(peer.waitForCommands("unique", 4));
  // Counted from the sign-in, so a tick that arrives late under load cannot
  // make the next one look early; coarse timers may fire 5% early.
  const qint64 signedIn = peer.commands("login").value(0).atMs;
  const auto ticks = peer.commands("unique");
  for (int i = 0; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i].atMs - signedIn, (i + 1) * 100 * 90 / 100) << i;
  EXPECT_EQ(ticks[0].json, QByteArray("{\"cmd\":\"unique\",\"id\":\"nick\",\"online\":\"tok-1\"}"));
  EXPECT_TRUE(c->unique());
}

TEST_F(AuthSessionTest, UniqueEveryTwoRealSeconds) {
  authSettings().heartbeatUnitMs = 1000;
  RightsServicePeer peer;
  auto c = online(peer, "2");
  EXPECT_EQ(c->heartbeatIntervalMs(), 2000);
  const qint64 signedIn = peer.commands("login").value(0).atMs;
  ASSERT_TRUE(peer.waitForCommands("unique", 1));
  const qint64 first = peer.commands("unique").value(0).atMs - signedIn;
  EXPECT_GE(first, 2000 * 90 / 100);  // coarse timers may fire 5% early
  EXPECT_LT(first, 3000);
}

TEST_F(AuthSessionTest, ZeroAnswerToUniqueEndsTheSession) {
  RightsServicePeer peer;
  auto c = online(peer, "1");
  peer.setUniqueAnswer(false, QString::fromUtf8("您的账号已在其他地方登录"));
  ASSERT_TRUE(waitUntil([&] { return !c->unique(); }));
  EXPECT_EQ(QString::fromUtf8(c->error()), QString::fromUtf8("您的账号已在其他地方登录"));
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }));
  // The next tick finds the socket closed and stops the heartbeat; nothing reopens.
  EXPECT_TRUE(waitUntil([&] { return !c->heartbeatRunning(); }));
  settle(200);
  EXPECT_EQ(peer.connectionCount(), 1);
  EXPECT_FALSE(c->logout());
}

TEST_F(AuthSessionTest, KickOutPushedByTheService) {
  RightsServicePeer peer;
  auto c = online(peer);
  peer.kickOut(QString::fromUtf8("账号在别处登录"));
  ASSERT_TRUE(waitUntil([&] { return !c->unique(); }));
  EXPECT_EQ(QString::fromUtf8(c->error()), QString::fromUtf8("账号在别处登录"));
  settle(300);
  EXPECT_EQ(peer.connectionCount(), 1);
}

TEST_F(AuthSessionTest, AnswerWithoutNicknameEmptiesTheAccountId) {
  RightsServicePeer peer;
  auto c = online(peer, "1");
  peer.setResponder([](const RightsServicePeer::Command& cmd) {
    return cmd.cmd() == "unique" ? QByteArray(R"({"result":"1","online":"tok-1","check_unique":"1"})") : QByteArray();
  });
  ASSERT_TRUE(peer.waitForCommands("unique", 2));
  const auto ticks = peer.commands("unique");
  EXPECT_EQ(ticks[0].object.value("id").toString(), "nick");
  EXPECT_EQ(ticks[1].object.value("id").toString(), "");
  // That answer also reset what it left out.
  EXPECT_EQ(c->level(), 0);
  EXPECT_STREQ(c->rightInfo(), "");
  EXPECT_TRUE(c->unique());
}

TEST_F(AuthSessionTest, LogoutSendsOnlyWhenOnlineAndConnected) {
  RightsServicePeer peer;
  auto c = client({peer.url()});
  EXPECT_FALSE(c->logout());  // never signed in
  settle(100);
  EXPECT_EQ(peer.connectionCount(), 0);

  c = online(peer);
  ASSERT_TRUE(c->logout());
  EXPECT_TRUE(c->unique());  // the call itself changes nothing
  ASSERT_TRUE(peer.waitForCommands("logout", 1));
  EXPECT_EQ(peer.commands("logout").value(0).json, QByteArray(R"({"cmd":"logout","id":"nick","online":"tok-1"})"));
}

TEST_F(AuthSessionTest, DestroyingAnOnlineClientSignsOut) {
  RightsServicePeer peer;
  auto c = online(peer);
  DestroyAuthInterFace(c.release());
  ASSERT_TRUE(peer.waitForCommands("logout", 1));
  EXPECT_EQ(peer.commands("logout").value(0).object.value("online").toString(), "tok-1");
  EXPECT_TRUE(waitUntil([&] { return peer.openConnections() == 0; }));
}

TEST_F(AuthSessionTest, DestroyingAnOfflineClientSendsNothing) {
  RightsServicePeer peer;
  peer.setMode(RightsServicePeer::Mode::Refuse);
  auto c = client({peer.url()});
  EXPECT_FALSE(c->login("u", "p", "", "", nullptr));
  c.reset();
  settle(200);
  EXPECT_EQ(peer.commands("logout").size(), 0);
}

TEST_F(AuthSessionTest, DropWhileOnlineSignsInAgainOnTheSameAddress) {
  authSettings().minReconnectGapMs = 300;
  RightsServicePeer peer;
  auto c = online(peer);
  peer.dropConnections();
  ASSERT_TRUE(peer.waitForCommands("login", 2));
  EXPECT_TRUE(c->unique());
  const auto logins = peer.commands("login");
  EXPECT_EQ(logins[1].connection, 2);
  EXPECT_EQ(peer.paths().value(1), peer.paths().value(0));
  EXPECT_EQ(logins[1].object.value("id").toString(), "nick");  // the current account id
  EXPECT_EQ(logins[1].object.value("pwd").toString(), logins[0].object.value("pwd").toString());
  // The peer stamps a login when its thread gets to it, which on a loaded
  // machine can be late for the first; a client that did not wait comes
  // back within a few ms.
  EXPECT_GE(logins[1].atMs - logins[0].atMs, 300 / 2);
}

TEST_F(AuthSessionTest, ServiceThatAcceptsAndDropsIsNotHammered) {
  authSettings().minReconnectGapMs = 200;
  RightsServicePeer peer;
  auto c = online(peer);
  peer.setMode(RightsServicePeer::Mode::DropOnLogin);
  peer.dropConnections();
  ASSERT_TRUE(peer.waitForCommands("login", 3));
  const int before = peer.connectionCount();
  settle(1000);
  const int during = peer.connectionCount() - before;
  EXPECT_GE(during, 2);  // it keeps trying
  EXPECT_LE(during, 7);  // but at most once per gap
  // The peer notes each login after its connection's hand-shake, whose
  // time varies (much under ThreadSanitizer); a client that hammered would
  // come back within a few milliseconds.
  const auto logins = peer.commands("login");
  for (int i = 2; i < logins.size(); ++i)
    EXPECT_GE(logins[i].atMs - logins[i - 1].atMs, 200 / 2) << i;
  EXPECT_TRUE(c->unique());
}

TEST_F(AuthSessionTest, ServerDownIsRetriedAfterTheDelay) {
  authSettings().reconnectDelayMs = 250;
  RightsServicePeer peer;
  auto c = online(peer, "1");
  peer.stopListening();
  peer.dropConnections();
  settle(700);  // refused attempts, one per delay
  EXPECT_TRUE(c->unique());  // while down, the sign-in still counts
  EXPECT_FALSE(c->heartbeatRunning());  // a tick found the socket down
  ASSERT_TRUE(peer.resumeListening());
  ASSERT_TRUE(peer.waitForCommands("login", 2));
  EXPECT_TRUE(c->unique());
  EXPECT_EQ(peer.connectionCount(), 2);
  // The heartbeat stays off until the next login.
  settle(200);
  EXPECT_FALSE(c->heartbeatRunning());
}

TEST_F(AuthSessionTest, DestroyWhileAReopenIsPending) {
  authSettings().reconnectDelayMs = 200;
  RightsServicePeer peer;
  auto c = online(peer);
  peer.stopListening();
  peer.dropConnections();
  settle(100);
  c.reset();
  ASSERT_TRUE(peer.resumeListening());
  settle(400);
  EXPECT_EQ(peer.connectionCount(), 1);
}

}  // namespace
}  // namespace orvex::rights::test
