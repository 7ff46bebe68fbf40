// The proxy factory, the store's proxy settings across threads, and the
// system configuration facade.
#include <QNetworkProxyFactory>

#include <atomic>
#include <thread>
#include <vector>

#include "quote/comm/comm_config.h"
#include "quote/facade/proxy_factory.h"
#include "quote/facade/system_config.h"
#include "quote/facade/tests/config_fixture.h"

using namespace configtest;

namespace {

// Asks a factory of its own without installing it, so Qt's process-wide proxy stays untouched. The
// query only describes a connection; nothing is opened.
QList<QNetworkProxy> answerOf(const Orvex::ProxyInfo& info) {
  Orvex::CProxyFactory factory(info);
  return factory.queryProxy(QNetworkProxyQuery(QUrl("https://example.invalid/")));
}

Orvex::ProxyInfo proxyOf(int type, bool auth) {
  Orvex::ProxyInfo p;
  p.type = type;
  p.ip = "proxy.host";
  // 71080 does not fit a port: 71080 - 65536 = 5544 is what remains in 16 bits.
  p.port = 70000 + 1080;  // taken as 16 bits
  p.need_auth = auth;
  p.username = "用户";
  p.password = "secret";
  return p;
}

}  // namespace

TEST(ProxyFactory, AnswersByType) {
  EXPECT_EQ(answerOf(proxyOf(0, false)), QList<QNetworkProxy>({QNetworkProxy::NoProxy}));
  // Types without an explicit proxy, the unknown -1 among them, give an empty list, unlike type 0,
  // which gives one NoProxy entry.
  for (int type : {1, 2, 5, 6, -1})
    EXPECT_TRUE(answerOf(proxyOf(type, true)).isEmpty()) << type;

  const auto socks = answerOf(proxyOf(3, true));
  ASSERT_EQ(socks.size(), 1);
  EXPECT_EQ(socks[0].type(), QNetworkProxy::Socks5Proxy);
  EXPECT_EQ(socks[0].hostName(), QString("proxy.host"));
  EXPECT_EQ(socks[0].port(), quint16(70000 + 1080));
  EXPECT_EQ(socks[0].user(), QString("用户"));
  EXPECT_EQ(socks[0].password(), QString("secret"));

  // The record still holds a user name and password, but `need_auth` is false, so neither may
  // reach the proxy.
  const auto http = answerOf(proxyOf(4, false));
  ASSERT_EQ(http.size(), 1);
  EXPECT_EQ(http[0].type(), QNetworkProxy::HttpProxy);
  EXPECT_TRUE(http[0].user().isEmpty());
  EXPECT_TRUE(http[0].password().isEmpty());
}

using ProxySettings = ConfigFixture;

TEST_F(ProxySettings, SettingTheProxyAppliesItToQtNetworking) {
  auto& c = makeConfig();
  const QNetworkProxyQuery query(QUrl("https://example.invalid/"));
  // `proxyForQuery` asks whatever Qt has installed for the whole process, so this checks the
  // effect of the setter and not just the stored record.
  c.setProxyInfo(proxyOf(3, false));
  auto answer = QNetworkProxyFactory::proxyForQuery(query);
  ASSERT_EQ(answer.size(), 1);
  EXPECT_EQ(answer[0].type(), QNetworkProxy::Socks5Proxy);
  EXPECT_FALSE(QNetworkProxyFactory::usesSystemConfiguration());

  // Type 5 hands the choice to the system configuration. What the system answers depends on the
  // machine, so only the switch itself is checked.
  c.setProxyInfo(proxyOf(5, false));
  EXPECT_TRUE(QNetworkProxyFactory::usesSystemConfiguration());
  EXPECT_EQ(c.getProxyInfo().type, 5);

  // Going back from the system configuration must install an explicit factory again, one that
  // answers NoProxy.
  c.setProxyInfo(proxyOf(0, false));
  answer = QNetworkProxyFactory::proxyForQuery(query);
  ASSERT_EQ(answer.size(), 1);
  EXPECT_EQ(answer[0].type(), QNetworkProxy::NoProxy);
}

// Connection threads read the proxy while the GUI thread replaces it: each
// read is one whole record.
TEST_F(ProxySettings, ReadersOnOtherThreadsSeeWholeRecords) {
  auto& c = makeConfig();
  std::atomic<bool> stop{false};
  // Counted in atomics while the threads run and checked after they have joined.
  std::atomic<int> torn{0}, reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const Orvex::ProxyInfo p = c.getProxyInfo();
        const QByteArray n = QByteArray::number(p.port);
        // Every field is derived from the port, so a mix of two records shows. Port 7 needs
        // "host-7", "user-7" and 7 % 50 + 20 = 27 letters. Type 0 is skipped because the record
        // before the first write does not follow this pattern.
        if (p.type != 0 && (p.ip != "host-" + n || p.username != "user-" + n ||
                            p.password != QByteArray(p.port % 50 + 20, 'p')))
          ++torn;
        ++reads;
      }
    });
  }
  for (int i = 1; i <= 2000; ++i) {
    Orvex::ProxyInfo p;
    p.type = Orvex::PROXY_HTTP;
    p.port = i;
    p.ip = "host-" + QByteArray::number(i);
    p.username = "user-" + QByteArray::number(i);
    // The length runs from 20 to 69 and must match the readers' formula above.
    p.password = QByteArray(i % 50 + 20, 'p');
    p.need_auth = true;
    c.setProxyInfo(p);
  }
  // Must come before the joins, since the readers loop until they see it.
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(reads, 0);
}

TEST_F(ProxySettings, FacadesForwardToTheBoundStore) {
  installMinimal();
  writeApp("config/system.xml",
           "<c><Soft name=\"App\"><Information url=\"i\"/><Popup interval=\"12\">"
           "<Url right=\"3\" url=\"u3\"/></Popup><Index code=\"000001\" setcode=\"1\"/></Soft></c>");
  ASSERT_TRUE(makeConfig().load());
  // The facades reach the store through this one static binding, so it must be made before they
  // are used.
  Orvex::CSystemConfig::bindStore(config.get());
  {
    Orvex::CSystemConfig first;
    Orvex::QuoteUserInfo user;
    user.username = "13800000000";
    ASSERT_TRUE(first.addUser(user));
    first.setCurrentUser("13800000000");
    // A second facade sees the user added and selected through the first, so the state lives in
    // the store and not in the facade.
    Orvex::CSystemConfig second;
    EXPECT_EQ(second.getCurrentUserName(), QString("13800000000"));
    EXPECT_EQ(second.getCurrentUser().username, QByteArray("13800000000"));
    EXPECT_EQ(second.getAllUser(), QStringList({"13800000000"}));
    EXPECT_EQ(second.userConfigPath().absolutePath(), config->userConfigPath().absolutePath());
    EXPECT_EQ(second.getAppName(), QString("App"));
    EXPECT_EQ(second.getInfoUrl(), QString("i"));
    EXPECT_EQ(second.getPopupInterval(), 12);
    EXPECT_EQ(second.getPopInfoUrl(3), QString("u3"));
    EXPECT_EQ(second.getGPType().value(9002), QString("自选股"));
    EXPECT_EQ(second.getAllStatusBarIndexCode().size(), 1);
    // Compares pointers: the facade passes on the store's own menu tree, not a copy.
    EXPECT_EQ(second.getMenuConfig(), config->getMenuConfig());
    second.setAutoConnect(true);
    EXPECT_TRUE(config->isAutoConnect());
    second.setOpenPush(true);
    EXPECT_TRUE(first.isOpenPush());
    EXPECT_TRUE(second.removeUser("13800000000"));
    EXPECT_TRUE(first.getCurrentUserName().isEmpty());
    EXPECT_NE(first.metaObject()->className(), nullptr);
    EXPECT_STREQ(first.metaObject()->className(), "Orvex::CSystemConfig");
  }
  // Unbinds while the store still exists. The fixture destroys it after the test, and a binding
  // left behind would dangle; both facades are already gone with the block above.
  Orvex::CSystemConfig::bindStore(nullptr);
}

// The quote communicator reads the store through its configuration seam.
TEST_F(ProxySettings, TheCommunicatorsSeamReadsTheStore) {
  const QByteArray previous = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", ORVEX_BIN_DIR);
  auto& c = makeConfig();
  // The result is kept until the environment is restored, because an ASSERT here could leave the
  // test with the shipped folder still set.
  const bool loaded = c.load();
  qputenv("ORVEX_APPDIR", previous);
  ASSERT_TRUE(loaded);
  Orvex::CommConfigOf<Orvex::CConfig> seam(c);

  c.setProxyInfo(proxyOf(3, true));
  // Follows one record through two conversions, from the store to the seam and on to the socket's
  // own type, where type 3 must come out as Socks5.
  const Orvex::SocketProxy socket = Orvex::ToSocketProxy(seam.getProxyInfo());
  EXPECT_EQ(socket.type, Orvex::SocketProxy::Socks5);
  EXPECT_EQ(socket.ip, "proxy.host");
  EXPECT_TRUE(socket.needAuth);
  EXPECT_EQ(socket.username, "用户");
  EXPECT_EQ(socket.password, "secret");
  // Compared with the stored port, since the number given by `proxyOf` is larger than 16 bits
  // hold.
  EXPECT_EQ(socket.port, c.getProxyInfo().port);

  EXPECT_EQ(seam.getCampaignId(), c.getCampaignId());
  EXPECT_FALSE(seam.getCampaignId().isEmpty());
  EXPECT_EQ(seam.CommunicationDllName(), c.CommunicationDllName());
  EXPECT_EQ(seam.isLocalTQ(), c.isLocalTQ());
  // Both values are tried, so a seam that returned a constant would fail one of them.
  c.setAutoSwitchServer(false);
  EXPECT_FALSE(seam.isAutoSwitchServer());
  c.setAutoSwitchServer(true);
  EXPECT_TRUE(seam.isAutoSwitchServer());
  EXPECT_EQ(seam.loadQuoteConfig(), c.loadQuoteConfig());  // the communicator ignores the result
}
