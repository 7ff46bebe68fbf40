// "wss://" servers: the certificate is verified, whatever case the scheme has.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "rights/tests/auth_fixture.h"
#include "testing/rights_peer.h"

namespace orvex::rights::test {
namespace {

using orvex::testing::RightsServicePeer;

class AuthTlsTest : public AuthTest {
 protected:
  void SetUp() override {
    AuthTest::SetUp();
    authSettings().allowPlainWebSocket = false;
    authSettings().loginWaitMs = 3000;
  }
};

TEST_F(AuthTlsTest, UpperCaseSchemeIsTlsAndSignsIn) {
  RightsServicePeer peer(RightsServicePeer::Transport::Tls);
  authSettings().extraCaCertificates = {peer.certificate()};
  QString entry = peer.url();
  ASSERT_TRUE(entry.startsWith("wss://"));
  entry.replace(0, 3, "WSS");
  auto c = client({entry});
  const char* error = nullptr;
  EXPECT_TRUE(c->login("u", "p", "", "", &error)) << error;
  EXPECT_EQ(peer.commands("login").size(), 1);
  EXPECT_EQ(peer.paths().value(0), "/auth/u");
}

TEST_F(AuthTlsTest, UntrustedCertificateGetsNoLogin) {
  authSettings().loginWaitMs = 400;
  RightsServicePeer peer(RightsServicePeer::Transport::Tls);
  auto c = client({peer.url()});
  const char* error = nullptr;
  EXPECT_FALSE(c->login("u", "p", "", "", &error));
  EXPECT_STREQ(error, "连接认证服务器超时");
  EXPECT_EQ(peer.commands().size(), 0);
}

TEST_F(AuthTlsTest, CertificateForAnotherHostGetsNoLogin) {
  authSettings().loginWaitMs = 400;
  RightsServicePeer peer(RightsServicePeer::Transport::Tls);  // made out to 127.0.0.1
  authSettings().extraCaCertificates = {peer.certificate()};
  auto c = client({QStringLiteral("wss://localhost:%1/auth/").arg(peer.port())});
  EXPECT_FALSE(c->login("u", "p", "", "", nullptr));
  EXPECT_EQ(peer.commands().size(), 0);
}

}  // namespace
}  // namespace orvex::rights::test
