// The loopback rights service, driven by a bare WebSocket.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include "testing/rights_peer.h"
#include "testing/wait.h"

using namespace orvex::testing;

namespace {

struct BareClient {
  QWebSocket socket;
  QStringList frames;
  bool dropped = false;
  explicit BareClient(const QString& url) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& t) { frames << t; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { dropped = true; });
    socket.open(QUrl(url));
  }
  bool send(const QByteArray& json) {
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
      return false;
    socket.sendTextMessage(QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding)));
    return true;
  }
  QJsonObject answer(int i) const {
    return QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromPercentEncoding(frames.value(i).toLatin1())))
        .object();
  }
};

const QByteArray kLogin = R"({"cmd":"login","id":"u","pwd":"x"})";

TEST(RightsPeer, AnswersLoginWithStringMembersInStandardBase64) {
  RightsServicePeer peer;
  BareClient c(peer.url("/a/u"));
  ASSERT_TRUE(c.send(kLogin));
  ASSERT_TRUE(waitUntil([&] { return c.frames.size() == 1; }));
  const QJsonObject a = c.answer(0);
  for (const char* key : {"result", "reason", "nickname", "name", "usertype", "online", "startdate", "enddate", "info",
                          "lvl", "customid", "check_unique", "mobile"})
    EXPECT_TRUE(a.value(key).isString()) << key;
  EXPECT_EQ(a.value("result").toString(), "1");
  EXPECT_EQ(a.value("online").toString(), "tok-1");
  EXPECT_EQ(c.frames[0].toLatin1(), QJsonDocument(a).toJson(QJsonDocument::Compact).toBase64());
  EXPECT_EQ(peer.paths(), QStringList({"/a/u"}));
  ASSERT_EQ(peer.commands("login").size(), 1);
  EXPECT_EQ(peer.commands("login")[0].json, kLogin);
}

TEST(RightsPeer, PercentEncodesAnswersWhenAsked) {
  RightsServicePeer peer;
  RightsServicePeer::Account account;
  account.name = QString::fromUtf8("李四>>>??");
  peer.addAccount("u", account);
  peer.setPercentEncodedAnswers(true);
  BareClient c(peer.url());
  ASSERT_TRUE(c.send(kLogin));
  ASSERT_TRUE(waitUntil([&] { return c.frames.size() == 1; }));
  EXPECT_TRUE(c.frames[0].contains('%'));
  EXPECT_FALSE(c.frames[0].contains('+') || c.frames[0].contains('/') || c.frames[0].contains('='));
  EXPECT_EQ(c.answer(0).value("name").toString(), QString::fromUtf8("李四>>>??"));
}

TEST(RightsPeer, KnobsSilenceRefuseDropAndKickOut) {
  RightsServicePeer peer;
  peer.setMode(RightsServicePeer::Mode::Silent);
  BareClient silent(peer.url());
  ASSERT_TRUE(silent.send(kLogin));
  ASSERT_TRUE(peer.waitForCommands("login", 1));
  settle(100);
  EXPECT_TRUE(silent.frames.isEmpty());

  peer.setMode(RightsServicePeer::Mode::Refuse);
  peer.setRefusalReason("no");
  BareClient refused(peer.url());
  ASSERT_TRUE(refused.send(kLogin));
  ASSERT_TRUE(waitUntil([&] { return refused.frames.size() == 1; }));
  EXPECT_EQ(refused.answer(0).value("result").toString(), "0");
  EXPECT_EQ(refused.answer(0).value("reason").toString(), "no");

  peer.setMode(RightsServicePeer::Mode::DropOnLogin);
  BareClient dropped(peer.url());
  ASSERT_TRUE(dropped.send(kLogin));
  EXPECT_TRUE(waitUntil([&] { return dropped.dropped; }));

  peer.setMode(RightsServicePeer::Mode::Answer);
  BareClient kicked(peer.url());
  ASSERT_TRUE(kicked.send(kLogin));
  ASSERT_TRUE(waitUntil([&] { return kicked.frames.size() == 1; }));
  peer.kickOut("elsewhere");
  ASSERT_TRUE(waitUntil([&] { return kicked.frames.size() == 2; }));
  EXPECT_EQ(kicked.answer(1).value("result").toString(), "0");
  EXPECT_EQ(kicked.answer(1).value("reason").toString(), "elsewhere");
  EXPECT_TRUE(silent.frames.isEmpty());  // never signed in, so not kicked

  peer.dropConnections();
  EXPECT_TRUE(waitUntil([&] { return kicked.dropped && peer.openConnections() == 0; }));
  EXPECT_EQ(peer.connectionCount(), 4);
}

}  // namespace
