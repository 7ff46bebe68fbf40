// Signing in: servers tried in order, the login command, answers, refusals
// and time-outs, against the loopback rights service.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "rights/tests/auth_fixture.h"
#include "testing/log_capture.h"
#include "testing/peer_io.h"
#include "testing/rights_peer.h"
#include "testing/wait.h"

namespace orvex::rights::test {
namespace {

using orvex::testing::LogCapture;
using orvex::testing::RightsServicePeer;
using orvex::testing::settle;
using orvex::testing::waitUntil;

const char kConfigError[] = "认证服务器配置不正确";
const char kTimeout[] = "连接认证服务器超时";

QByteArray md5Hex(const QByteArray& s) { return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex(); }

class AuthLoginTest : public AuthTest {};

TEST_F(AuthLoginTest, AcceptedLoginReportsWhatTheServiceGranted) {
  RightsServicePeer peer;
  RightsServicePeer::Account account;
  account.password = "pw";
  account.nickname = "u-nick";
  account.name = QString::fromUtf8("张三");
  account.info = "1,2024-01-01,2024-12-31|0,2023-01-01,2023-06-30";
  account.level = "2";
  account.startDate = "2024-01-02 03:04:05";
  account.endDate = "2030-06-07 08:09:10";
  account.checkUnique = "30";
  peer.addAccount("13800000000", account);
  auto c = client({peer.url()});
  const char* error = "untouched";
  ASSERT_TRUE(c->login("13800000000", "pw", "", "", &error));
  EXPECT_STREQ(error, "");
  EXPECT_EQ(error, c->error());
  EXPECT_TRUE(c->unique());
  EXPECT_EQ(QString::fromUtf8(c->nickname()), QString::fromUtf8("张三"));
  EXPECT_STREQ(c->token(), "tok-1");
  EXPECT_EQ(c->level(), 2);
  EXPECT_STREQ(c->rightInfo(), "1,2024-01-01,2024-12-31|0,2023-01-01,2023-06-30");
  EXPECT_EQ(c->registerDate(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime).toSecsSinceEpoch());
  EXPECT_EQ(c->expiredDate(), QDateTime(QDate(2030, 6, 7), QTime(8, 9, 10), Qt::LocalTime).toSecsSinceEpoch());
  EXPECT_EQ(c->accountId(), "u-nick");  // later commands carry the service's nickname
  EXPECT_TRUE(c->heartbeatRunning());
  EXPECT_EQ(c->heartbeatIntervalMs(), 30 * authSettings().heartbeatUnitMs);
}

TEST_F(AuthLoginTest, LoginCommandHasItsMembersInOrder) {
  RightsServicePeer peer;
  auto c = client({peer.url()}, {"encodetype=3"});
  ASSERT_TRUE(c->login("user?1", QString::fromUtf8("密码~~>>?").toUtf8().constData(), "camp-7", "custom-9", nullptr));
  const auto logins = peer.commands("login");
  ASSERT_EQ(logins.size(), 1);
  const auto& cmd = logins[0];
  // URL-safe Base64 with padding of exactly this JSON text.
  const QByteArray expected = QByteArray("{\"cmd\":\"login\",\"encodetype\":\"3\",\"id\":\"user?1\",\"pwd\":\"") +
                              md5Hex(QString::fromUtf8("密码~~>>?").toUtf8()) + "\",\"mac\":\"" +
                              c->mac().toLatin1() + "\",\"cpu\":\"" + c->cpuId().toLatin1() +
                              "\",\"diskid\":\"\",\"campainid\":\"camp-7\",\"otherinfo\":\"\"}";
  EXPECT_EQ(cmd.json, expected);
  EXPECT_EQ(cmd.frame, expected.toBase64(QByteArray::Base64UrlEncoding));
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]*={0,2}$").match(QString::fromLatin1(cmd.frame)).hasMatch());
  EXPECT_EQ(cmd.frame.size() % 4, 0);
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(cmd.object.value("pwd").toString()).hasMatch());
  EXPECT_FALSE(cmd.json.contains("custom-9"));  // the custom id is not sent
}

TEST_F(AuthLoginTest, NullTextsCountAsEmpty) {
  RightsServicePeer peer;
  auto c = client({peer.url()});
  ASSERT_TRUE(c->login(nullptr, nullptr, nullptr, nullptr, nullptr));
  const auto o = peer.commands("login").value(0).object;
  EXPECT_EQ(o.value("id").toString(), "");
  EXPECT_EQ(o.value("pwd").toString(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(o.value("campainid").toString(), "");
  EXPECT_EQ(peer.paths().value(0), "/auth/");
}

TEST_F(AuthLoginTest, AccountIdIsOnePercentEncodedPathSegment) {
  RightsServicePeer peer;
  const QString id = QString::fromUtf8("a b/c?d#e%f中");
  auto c = client({peer.url("/auth/login/")});
  ASSERT_TRUE(c->login(id.toUtf8().constData(), "pw", "", "", nullptr));
  const QString path = peer.paths().value(0);
  EXPECT_EQ(path, "/auth/login/a%20b%2Fc%3Fd%23e%25f%E4%B8%AD");
  EXPECT_EQ(QUrl::fromPercentEncoding(path.mid(12).toLatin1()), id);
  EXPECT_EQ(peer.commands("login").value(0).object.value("id").toString(), id);
}

TEST_F(AuthLoginTest, TwoSilentServersTimeOutOneAfterTheOther) {
  authSettings().loginWaitMs = 300;
  RightsServicePeer first, second;
  first.setMode(RightsServicePeer::Mode::Silent);
  second.setMode(RightsServicePeer::Mode::Silent);
  auto c = client({first.url(), second.url()});
  QElapsedTimer t;
  t.start();
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));
  const qint64 took = t.elapsed();
  EXPECT_GE(took, 2 * 300 * 95 / 100);  // coarse timers may fire 5% early
  EXPECT_LT(took, 2 * 300 + 1500);
  EXPECT_STREQ(error, kTimeout);
  EXPECT_FALSE(c->unique());
  EXPECT_EQ(first.commands("login").size(), 1);
  EXPECT_EQ(second.commands("login").size(), 1);
  // The last socket is closed, and nothing is reopened.
  EXPECT_TRUE(waitUntil([&] { return second.openConnections() == 0; }));
  EXPECT_TRUE(waitUntil([&] { return c->socketState() == QAbstractSocket::UnconnectedState; }));
  settle(200);
  EXPECT_EQ(first.connectionCount() + second.connectionCount(), 2);
}

TEST_F(AuthLoginTest, SilentServerIsSkippedForTheNextOne) {
  authSettings().loginWaitMs = 300;
  RightsServicePeer silent, good;
  silent.setMode(RightsServicePeer::Mode::Silent);
  auto c = client({silent.url(), good.url()});
  const char* error = nullptr;
  EXPECT_TRUE(c->login("u", "p", "", "", &error));
  EXPECT_STREQ(error, "");
  EXPECT_EQ(good.commands("login").size(), 1);
}

TEST_F(AuthLoginTest, UnreachableServerCountsAsSilent) {
  authSettings().loginWaitMs = 300;
  const quint16 closedPort = orvex::testing::peer::refusingPort();
  RightsServicePeer good;
  auto c = client({QStringLiteral("ws://127.0.0.1:%1/auth/").arg(closedPort), good.url()});
  EXPECT_TRUE(c->login("u", "p", "", "", nullptr));
}

TEST_F(AuthLoginTest, NoServerConfigured) {
  CAuthImplement c;  // no configuration read
  const char* error = nullptr;
  EXPECT_FALSE(c.login("u", "p", "", "", &error));
  EXPECT_STREQ(error, kConfigError);
  EXPECT_STREQ(c.error(), kConfigError);
  EXPECT_FALSE(c.login("u", "p", "", "", nullptr));
}

TEST_F(AuthLoginTest, PlainServersAreRefusedUnlessAllowed) {
  authSettings().allowPlainWebSocket = false;
  RightsServicePeer peer;
  auto c = client({peer.url(), QString("http://127.0.0.1:%1/").arg(peer.port())});
  LogCapture log;
  QElapsedTimer t;
  t.start();
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));
  EXPECT_LT(t.elapsed(), authSettings().loginWaitMs / 2);  // nothing was waited for
  EXPECT_STREQ(error, kConfigError);
  settle(100);
  EXPECT_EQ(peer.connectionCount(), 0);
  EXPECT_EQ(log.count(QString::fromUtf8("认证服务器地址不安全")), 2);
  // The switch lets them through.
  authSettings().allowPlainWebSocket = true;
  EXPECT_TRUE(c->login("u", "p", "", "", nullptr));
}

TEST_F(AuthLoginTest, RefusalEndsTheLoginWithoutTryingFurtherServers) {
  RightsServicePeer refusing, other;
  refusing.setMode(RightsServicePeer::Mode::Refuse);
  refusing.setRefusalReason(QString::fromUtf8("账号已停用"));
  auto c = client({refusing.url(), other.url()});
  QElapsedTimer t;
  t.start();
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));
  EXPECT_LT(t.elapsed(), authSettings().loginWaitMs);
  EXPECT_EQ(QString::fromUtf8(error), QString::fromUtf8("账号已停用"));
  EXPECT_FALSE(c->unique());
  EXPECT_FALSE(c->heartbeatRunning());
  EXPECT_TRUE(waitUntil([&] { return refusing.openConnections() == 0; }));  // the client closed it
  settle(200);
  EXPECT_EQ(other.connectionCount(), 0);
  EXPECT_EQ(refusing.connectionCount(), 1);
}

TEST_F(AuthLoginTest, WrongPasswordIsRefusedByTheService) {
  RightsServicePeer peer;
  RightsServicePeer::Account account;
  account.password = "right";
  peer.addAccount("u", account);
  auto c = client({peer.url()});
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "wrong", "", "", &error));
  EXPECT_EQ(QString::fromUtf8(error), QString::fromUtf8("用户名或密码错误"));
  EXPECT_TRUE(c->login("u", "right", "", "", &error));
}

TEST_F(AuthLoginTest, FirstAnswerThatIsNoJsonObjectEndsTheLogin) {
  RightsServicePeer odd, other;
  odd.setResponder([](const RightsServicePeer::Command&) { return QByteArray("[\"not an object\"]"); });
  auto c = client({odd.url(), other.url()});
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));
  EXPECT_STREQ(error, kConfigError);
  settle(100);
  EXPECT_EQ(other.connectionCount(), 0);
}

TEST_F(AuthLoginTest, PercentEncodedAnswersAreReadLikePlainOnes) {
  RightsServicePeer peer;
  peer.setPercentEncodedAnswers(true);
  RightsServicePeer::Account account;
  account.name = QString::fromUtf8("李四>>>??");  // gives '+' and '/' in the Base64 text
  account.info = "1,2024-01-01,2099-12-31";
  peer.addAccount("u", account);
  auto c = client({peer.url()});
  ASSERT_TRUE(c->login("u", "p", "", "", nullptr));
  EXPECT_EQ(QString::fromUtf8(c->nickname()), QString::fromUtf8("李四>>>??"));
  EXPECT_STREQ(c->rightInfo(), "1,2024-01-01,2099-12-31");
}

TEST_F(AuthLoginTest, NumbersInsteadOfStringsReadAsZero) {
  RightsServicePeer peer;
  peer.setResponder([](const RightsServicePeer::Command&) {
    return QByteArray(R"({"result":1,"reason":"numbers","lvl":2,"check_unique":5,"name":"n"})");
  });
  auto c = client({peer.url()});
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));  // result 1 as a number is a refusal
  EXPECT_STREQ(error, "numbers");
  EXPECT_EQ(c->level(), 0);
  EXPECT_STREQ(c->nickname(), "n");
}

TEST_F(AuthLoginTest, HeartbeatPeriodFromTheAnswer) {
  struct Case {
    QString checkUnique;  // null: member left out
    bool running;
    int seconds;
  } cases[] = {{QString(), true, 60}, {"0", false, 0}, {"abc", false, 0}, {"-5", false, 0}, {"7", true, 7}};
  for (const Case& k : cases) {
    RightsServicePeer peer;
    RightsServicePeer::Account account;
    account.checkUnique = k.checkUnique;
    peer.addAccount("u", account);
    auto c = client({peer.url()});
    ASSERT_TRUE(c->login("u", "p", "", "", nullptr));
    EXPECT_EQ(c->heartbeatRunning(), k.running) << qPrintable(k.checkUnique);
    if (k.running) {
      EXPECT_EQ(c->heartbeatIntervalMs(), k.seconds * authSettings().heartbeatUnitMs);
    }
  }
}

TEST_F(AuthLoginTest, HugeHeartbeatPeriodIsCapped) {
  authSettings().heartbeatUnitMs = 1000;
  RightsServicePeer peer;
  RightsServicePeer::Account account;
  account.checkUnique = "2000000000";
  peer.addAccount("u", account);
  auto c = client({peer.url()});
  ASSERT_TRUE(c->login("u", "p", "", "", nullptr));
  EXPECT_TRUE(c->heartbeatRunning());
  EXPECT_EQ(c->heartbeatIntervalMs(), INT_MAX);
}

TEST_F(AuthLoginTest, SecondLoginSignsOutFirst) {
  RightsServicePeer peer;
  auto c = client({peer.url()});
  ASSERT_TRUE(c->login("first", "p1", "", "", nullptr));
  ASSERT_TRUE(c->login("second", "p2", "", "", nullptr));
  ASSERT_TRUE(peer.waitForCommands("login", 2));
  const auto all = peer.commands();
  ASSERT_GE(all.size(), 3);
  EXPECT_EQ(all[0].cmd(), "login");
  EXPECT_EQ(all[1].cmd(), "logout");
  EXPECT_EQ(all[1].object.value("id").toString(), "first");
  EXPECT_EQ(all[1].object.value("online").toString(), "tok-1");
  EXPECT_EQ(all[2].cmd(), "login");
  EXPECT_EQ(all[2].object.value("id").toString(), "second");
  EXPECT_EQ(all[2].object.value("pwd").toString(), QString::fromLatin1(md5Hex("p2")));
  EXPECT_EQ(all[2].connection, 2);
  EXPECT_TRUE(c->unique());
  EXPECT_STREQ(c->token(), "tok-2");
}

TEST_F(AuthLoginTest, LoginCalledWhileOneWaitsIsTurnedAway) {
  RightsServicePeer peer;
  peer.setMode(RightsServicePeer::Mode::Silent);
  auto c = client({peer.url()});
  bool nested = true;
  // Answer the first login only once the nested call was made.
  QTimer::singleShot(50, [&] {
    nested = c->login("other", "x", "", "", nullptr);
    peer.sendFrame(QByteArray(R"({"result":"1","nickname":"u"})").toBase64());
  });
  EXPECT_TRUE(c->login("u", "p", "", "", nullptr));
  EXPECT_FALSE(nested);
  EXPECT_EQ(peer.connectionCount(), 1);
  EXPECT_EQ(c->accountId(), "u");
}

TEST_F(AuthLoginTest, LogsCarryNoSecretsOrAccountIds) {
  RightsServicePeer peer;
  RightsServicePeer::Account account;
  account.checkUnique = "1";
  peer.addAccount("13912345678", account);
  LogCapture log;
  auto c = client({peer.url()});
  ASSERT_TRUE(c->login("13912345678", "s3cret-pass", "", "", nullptr));
  ASSERT_TRUE(peer.waitForCommands("unique", 1));
  peer.dropConnections();
  ASSERT_TRUE(peer.waitForCommands("login", 2));
  // Let the client read the answer to its second sign-in first: closing a
  // socket with unread input resets the connection, and the peer could then
  // lose the sign-out frame sent just before.
  ASSERT_TRUE(waitUntil([&] { return qstrcmp(c->token(), "tok-2") == 0; }));
  c.reset();
  ASSERT_TRUE(peer.waitForCommands("logout", 1));
  const auto frames = peer.commands();
  EXPECT_TRUE(log.contains(QString::fromUtf8("连上认证服务器")));
  EXPECT_TRUE(log.contains(QString("ws://127.0.0.1:%1").arg(peer.port())));
  for (const auto& line : log.lines()) {
    EXPECT_FALSE(line.text.contains("13912345678")) << qPrintable(line.text);
    EXPECT_FALSE(line.text.contains("s3cret")) << qPrintable(line.text);
    EXPECT_FALSE(line.text.contains(QString::fromLatin1(md5Hex("s3cret-pass")))) << qPrintable(line.text);
    EXPECT_FALSE(line.text.contains("tok-1")) << qPrintable(line.text);
    for (const auto& f : frames)
      EXPECT_FALSE(line.text.contains(QString::fromLatin1(f.frame.left(24)))) << qPrintable(line.text);
  }
}

}  // namespace
}  // namespace orvex::rights::test
