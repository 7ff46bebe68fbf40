// Reading auth.ini, the factory, the defaults and the class's own shape.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "rights/machine_identity.h"
#include "rights/tests/auth_fixture.h"

namespace orvex::rights::test {
namespace {

class AuthConfigTest : public AuthTest {
 protected:
  QString write(const QStringList& lines) {
    const QString path = folders_.appFile("config/auth.ini");
    writeAuthIni(path, lines);
    return path;
  }
  QStringList servers(const QStringList& lines) {
    CAuthImplement c;
    c.loadConfig(write(lines).toUtf8().constData());
    return c.servers();
  }
};

TEST_F(AuthConfigTest, FactoryGivesNoClientWithoutAServer) {
  const QStringList noServer[] = {
      {"Server1=wss://a/"},                             // "Total" missing
      {"Total=0", "Server1=wss://a/"},                  // "Total" 0
      {"Total=2", "Server1=", "Server2="},              // only empty entries
      {"Total=abc", "Server1=wss://a/"},                // not a number
      {"Total=-1", "Server1=wss://a/"},
  };
  for (const QStringList& lines : noServer) {
    const QByteArray path = write(lines).toUtf8();
    EXPECT_EQ(CreateAuthInterFace(path.constData()), nullptr) << qPrintable(lines.join(';'));
  }
  EXPECT_EQ(CreateAuthInterFace(folders_.appFile("config/missing.ini").toUtf8().constData()), nullptr);
  DestroyAuthInterFace(nullptr);
}

TEST_F(AuthConfigTest, EntriesAreReadInOrderUpToTotalSkippingEmptyOnes) {
  EXPECT_EQ(servers({"Total=3", "Server1=wss://one/", "Server2=", "Server3=wss://three/"}),
            QStringList({"wss://one/", "wss://three/"}));
  // Entries past "Total" and keys that only look like entries are not read.
  EXPECT_EQ(servers({"Total=2", "Server3=wss://c/", "Server2=wss://b/", "Server01=wss://x/", "Server1=wss://a/"}),
            QStringList({"wss://a/", "wss://b/"}));
  // A comma inside an entry keeps the whole text.
  EXPECT_EQ(servers({"Total=1", "Server1=wss://a/x?k=1,2/"}), QStringList({"wss://a/x?k=1,2/"}));
  // Other groups are not read.
  EXPECT_EQ(servers({"Total=1", "Server1=wss://a/", "[Other]", "Total=2", "Server2=wss://b/"}),
            QStringList({"wss://a/"}));
}

TEST_F(AuthConfigTest, HugeTotalCostsNothing) {
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(servers({"Total=2000000000", "Server1=wss://a/", "Server1999999999=wss://z/"}),
            QStringList({"wss://a/", "wss://z/"}));
  EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(AuthConfigTest, PasswordTypeDefaultsToOne) {
  CAuthImplement fresh;
  EXPECT_EQ(fresh.passwordType(), 0);  // until a configuration is read
  CAuthImplement c;
  ASSERT_TRUE(c.loadConfig(write({"Total=1", "Server1=wss://a/"}).toUtf8().constData()));
  EXPECT_EQ(c.passwordType(), 1);
  ASSERT_TRUE(c.loadConfig(write({"encodetype=3", "Total=1", "Server1=wss://a/"}).toUtf8().constData()));
  EXPECT_EQ(c.passwordType(), 3);
}

TEST_F(AuthConfigTest, NullPathMeansAuthIniInTheApplicationFolder) {
  writeAuthIni(folders_.appFile("auth.ini"), {"Total=1", "Server1=wss://app/"});
  IAuthInterFace* client = CreateAuthInterFace(nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(static_cast<CAuthImplement*>(client)->servers(), QStringList({"wss://app/"}));
  DestroyAuthInterFace(client);
}

TEST_F(AuthConfigTest, FreshClientReportsNothing) {
  CAuthImplement c;
  EXPECT_FALSE(c.unique());
  EXPECT_STREQ(c.error(), "");
  EXPECT_STREQ(c.nickname(), "");
  EXPECT_STREQ(c.token(), "");
  EXPECT_STREQ(c.rightInfo(), "");
  EXPECT_EQ(c.level(), 0);
  EXPECT_EQ(c.registerDate(), 0);
  EXPECT_EQ(c.expiredDate(), 0);
  EXPECT_FALSE(c.heartbeatRunning());
  EXPECT_EQ(c.socketState(), QAbstractSocket::UnconnectedState);
  EXPECT_EQ(c.mac(), machineMac());
  EXPECT_EQ(c.cpuId(), machineCpuId());
}

TEST(AuthSettingsTest, DefaultsAreTheDesignedValues) {
  resetAuthSettings();
  const AuthSettings& s = authSettings();
  EXPECT_EQ(s.loginWaitMs, 5000);
  EXPECT_EQ(s.reconnectDelayMs, 15000);
  EXPECT_EQ(s.minReconnectGapMs, 1000);
  EXPECT_EQ(s.heartbeatUnitMs, 1000);
  EXPECT_EQ(s.allowPlainWebSocket, qgetenv("ORVEX_AUTH_PLAIN_WS") == "1");
  EXPECT_TRUE(s.extraCaCertificates.isEmpty());
}

TEST(AuthShape, MetaObjectCarriesTheInterface) {
  CAuthImplement c;
  EXPECT_STREQ(c.metaObject()->className(), "CAuthImplement");
  EXPECT_EQ(c.qt_metacast("IAuthInterFace"), static_cast<void*>(static_cast<IAuthInterFace*>(&c)));
  // No signals or slots of its own.
  EXPECT_EQ(c.metaObject()->methodCount(), QObject::staticMetaObject.methodCount());
}

}  // namespace
}  // namespace orvex::rights::test
