// "custom.xml": connection settings, users, proxy, dates, and the move of
// remembered passwords into the credential store.
#include <QNetworkProxyFactory>

#include "quote/facade/blowfish.h"
#include "quote/facade/tests/config_fixture.h"
#include "testing/log_capture.h"

using namespace configtest;
using orvex::testing::LogCapture;

namespace {

// The scrambled password form of older files.
QByteArray legacyScramble(const QByteArray& password) {
  // The password is padded with zero bytes to 128, encrypted in place and written as Base64. "x",
  // for example, becomes 1 + 127 bytes and then 172 characters. A password must not be longer than
  // 128 bytes, or the padding length would turn negative. The fixed length also matters to the
  // reader, which refuses a block of 64 bytes in a test below.
  QByteArray block = password;
  block.append(QByteArray(128 - password.size(), '\0'));
  Orvex::CBlowfish().Encrypt(reinterpret_cast<unsigned char*>(block.data()), block.size());
  return block.toBase64();
}

// Answers every query with one marker proxy; tells whether it is installed.
class SentinelFactory : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
    return {QNetworkProxy(QNetworkProxy::HttpProxy, "sentinel", 1)};
  }
  // Asks Qt's application-wide factory which proxy it would use; no connection is made to the URL.
  // The marker host comes back only while a SentinelFactory is still the installed one, so false
  // means that something replaced it.
  static bool installed() {
    const auto list = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl("http://x/")));
    return list.size() == 1 && list[0].hostName() == "sentinel";
  }
};

}  // namespace

using UserFiles = ConfigFixture;

TEST_F(UserFiles, SavedFileHasTheDesignedShapeAndNoPassword) {
  installMinimal();
  // Two trade servers are needed so that index 1, chosen below, is inside the list. An index
  // outside it would be ignored and the file would not show current="1".
  writeApp("config/system.xml",
           "<c><TradeServer><Server name=\"t0\"/><Server name=\"t1\"/></TradeServer></c>");
  ASSERT_TRUE(makeConfig().load());
  config->setAutoConnect(true);
  config->setAutoSwitchServer(false);
  config->setCurrentTradeServer(1);
  config->setProxyInfo({Orvex::PROXY_SOCKS5, "proxy.local", 1080, true, "pu", "proxy-secret"});
  Orvex::QuoteUserInfo user;
  user.username = "13800000000";
  user.password = "user-secret";
  user.remember = true;
  ASSERT_TRUE(config->addUser(user));
  config->setCurrentUser("13800000000");  // saves
  ASSERT_TRUE(config->saveRemoteBlock(20240102, "<r/>"));
  // The start date goes first, because it is the call after it that saves. In the other order the
  // file would lack the new start date.
  config->setLastDownloadStartDate(20231201);
  config->setLastDownloadDate(20240101);  // saves again

  // The whole file is compared byte for byte, so the order of elements and attributes, the
  // indentation and the spelling of booleans are all fixed here. Type 3 is PROXY_SOCKS5. Both
  // passwords were set above, and neither may appear.
  const QByteArray expected =
      "<config>\n"
      "    <Soft skin=\"\" style=\"\" />\n"
      "    <QServer auto_connect=\"true\" auto_switch=\"false\" />\n"
      "    <TradeServer current=\"1\" />\n"
      "    <Proxy type=\"3\" ip=\"proxy.local\" port=\"1080\" need_auth=\"true\" username=\"pu\" />\n"
      "    <Login current=\"13800000000\">\n"
      "        <User username=\"13800000000\" remember=\"true\" />\n"
      "    </Login>\n"
      "    <Block date=\"20240102\" />\n"
      "    <Download date=\"20240101\" start_date=\"20231201\" />\n"
      "</config>\n";
  EXPECT_EQ(readHome("userdata/custom.xml"), expected);
  // The store's entries are addressed by a kind and a name: "quote-user" with the user's name, and
  // "proxy" with the fixed name "default". Changing either would leave passwords stored earlier
  // unfound.
  EXPECT_EQ(credentials->lookup("quote-user", "13800000000"),
            std::optional<QByteArray>("user-secret"));
  EXPECT_EQ(credentials->lookup("proxy", "default"), std::optional<QByteArray>("proxy-secret"));

  // A second run finds the passwords in the credential store.
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCurrentUser().password, QByteArray("user-secret"));
  EXPECT_TRUE(config->getCurrentUser().remember);
  EXPECT_EQ(config->getProxyInfo().password, QByteArray("proxy-secret"));
  EXPECT_EQ(config->getProxyInfo().port, 1080);
  EXPECT_EQ(config->getCurrentTradeServerIndex(), 1);
  EXPECT_FALSE(config->isAutoSwitchServer());
  EXPECT_TRUE(config->isAutoConnect());
  EXPECT_EQ(config->getBlockUpdateDate(), 20240102);
  EXPECT_EQ(config->getLastDownloadDate(), 20240101);
  EXPECT_EQ(config->getLastDownloadStartDate(), 20231201);
}

// Older files carry the scrambled user password and the plain proxy
// password: both move to the credential store and leave the file.
TEST_F(UserFiles, LegacyPasswordsMoveToTheCredentialStore) {
  installMinimal();
  // The text is 9 bytes in UTF-8, so 119 zero bytes of padding follow it in the block. The
  // password read back must end where the padding begins.
  const QByteArray scrambled = legacyScramble("密码pw1");
  // need_auth must be set for the proxy password to be read at all, and "1" counts as true here
  // just as "true" does elsewhere.
  writeHome("userdata/custom.xml",
            "<config><Proxy type=\"4\" ip=\"p\" port=\"8080\" need_auth=\"1\" username=\"u\" "
            "password=\"plain-proxy\"/><Login current=\"u1\"><User username=\"u1\" "
            "remember=\"true\" password=\"" + scrambled + "\"/></Login></config>");
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCurrentUser().password, QByteArray("密码pw1"));
  EXPECT_TRUE(config->getCurrentUser().remember);
  EXPECT_EQ(config->getProxyInfo().password, QByteArray("plain-proxy"));
  // Moved at once, before any save.
  EXPECT_EQ(credentials->lookup("quote-user", "u1"), std::optional<QByteArray>("密码pw1"));
  EXPECT_EQ(credentials->lookup("proxy", "default"), std::optional<QByteArray>("plain-proxy"));

  ASSERT_TRUE(config->save());
  const QByteArray saved = readHome("userdata/custom.xml");
  EXPECT_FALSE(saved.contains("password"));
  EXPECT_FALSE(saved.contains(scrambled));
  EXPECT_FALSE(saved.contains("plain-proxy"));
  EXPECT_TRUE(saved.contains("<User username=\"u1\" remember=\"true\" />"));

  // The file no longer holds any password, so this run can only get it from the credential store.
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCurrentUser().password, QByteArray("密码pw1"));
}

// Three users fail for different reasons: "a" has text that is not Base64, "b" decodes to the
// wrong length, and "c" has a sound block but remember="false". Each stays in the list without
// password or remember flag. The entries with an empty or missing username are dropped altogether.
TEST_F(UserFiles, ScrambledPasswordsThatDoNotDecodeLoseTheirRemember) {
  installMinimal();
  // Valid Base64 of 64 bytes, half the 128 that a scrambled password has.
  const QByteArray short64 = QByteArray(64, 'x').toBase64();
  writeHome("userdata/custom.xml",
            "<config><Login><User username=\"a\" remember=\"true\" password=\"***\"/>"
            "<User username=\"b\" remember=\"true\" password=\"" + short64 + "\"/>"
            "<User username=\"c\" remember=\"false\" password=\"" + legacyScramble("x") + "\"/>"
            "<User username=\"\"/><User remember=\"true\"/></Login></config>");
  ASSERT_TRUE(makeConfig().load());
  QStringList users = config->getAllUser();
  // Sorted so that the test does not depend on the order in which users are returned.
  users.sort();
  EXPECT_EQ(users, QStringList({"a", "b", "c"}));
  for (const char* name : {"a", "b", "c"}) {
    config->setCurrentUser(name);
    EXPECT_FALSE(config->getCurrentUser().remember) << name;
    EXPECT_TRUE(config->getCurrentUser().password.isEmpty()) << name;
  }
  EXPECT_FALSE(credentials->lookup("quote-user", "c").has_value());
}

// With no credential store answering, nothing is remembered, and never in
// the file.
TEST_F(UserFiles, ClosedCredentialStoreKeepsPasswordsOutOfTheFile) {
  const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // Names a socket that does not exist, and only while the store is created. The old address is
  // put back at once so that other users of the session bus are not affected.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(folders.home() + "/nobus"));
  auto closed = orvex::platform::createSystemCredentialStore();
  qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
  ASSERT_FALSE(closed->available());

  installMinimal();
  writeHome("userdata/custom.xml",
            "<config><Login><User username=\"u1\" remember=\"true\" password=\"" +
                legacyScramble("pw") + "\"/></Login></config>");
  // Must happen before load(), because load() is what moves the password out of the file.
  makeConfig().setCredentialStore(closed.get());
  LogCapture log;
  ASSERT_TRUE(config->load());
  EXPECT_TRUE(log.contains(QtWarningMsg, "remembered password was not kept"));
  ASSERT_TRUE(config->save());
  // The capture spans the load and the save, so a count of 1 means the save does not warn a second
  // time.
  EXPECT_EQ(log.count("remembered password was not kept"), 1);
  EXPECT_FALSE(readHome("userdata/custom.xml").contains("password"));
  // The config outlives this function as a member of the fixture, while the store it points to is
  // a local. It is therefore released first.
  config.reset();
}

TEST_F(UserFiles, ForgettingAUserRemovesItsPassword) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  Orvex::QuoteUserInfo user;
  user.username = "u1";
  user.password = "pw";
  user.remember = true;
  ASSERT_TRUE(config->addUser(user));
  ASSERT_TRUE(config->save());
  ASSERT_TRUE(credentials->lookup("quote-user", "u1").has_value());
  // Adding a user under an existing name updates that user. With remember off, the next save takes
  // the password out of the store.
  user.remember = false;
  ASSERT_TRUE(config->addUser(user));
  ASSERT_TRUE(config->save());
  EXPECT_FALSE(credentials->lookup("quote-user", "u1").has_value());

  user.remember = true;
  user.username = "u2";
  ASSERT_TRUE(config->addUser(user));
  ASSERT_TRUE(config->save());
  ASSERT_TRUE(credentials->lookup("quote-user", "u2").has_value());
  // No save follows: the password has to be gone as soon as removeUser returns.
  EXPECT_TRUE(config->removeUser("u2"));
  EXPECT_FALSE(credentials->lookup("quote-user", "u2").has_value());
}

TEST_F(UserFiles, ConnectionSettingsDefaultsAndLimits) {
  // Once "QServer" is present it decides both flags, and an absent attribute then means false,
  // although auto switch is true without the element. Two trade servers exist, so an index of 2 or
  // -1 falls back to 0. A download date without a start date also serves as the start date, but a
  // start date alone leaves the download date at 0.
  struct Case {
    const char* xml;
    bool autoSwitch;
    bool autoConnect;
    int tradeServer;
    int downloadDate;
    int downloadStart;
  } cases[] = {
      {"", true, true, 0, 0, 0},  // no file: defaults, auto connect from system.xml
      {"<config><QServer auto_connect=\"true\"/></config>", false, true, 0, 0, 0},
      {"<config><QServer/></config>", false, false, 0, 0, 0},
      {"<config><TradeServer current=\"2\"/></config>", true, true, 0, 0, 0},
      {"<config><TradeServer current=\"-1\"/></config>", true, true, 0, 0, 0},
      {"<config><TradeServer current=\"1\"/></config>", true, true, 1, 0, 0},
      {"<x><Download date=\"20240101\"/></x>", true, true, 0, 20240101, 20240101},
      {"<x><Download start_date=\"7\"/></x>", true, true, 0, 0, 7},
  };
  for (const Case& t : cases) {
    installMinimal();
    writeApp("config/system.xml",
             "<c><QServer auto_connect=\"true\"/><TradeServer><Server/><Server/></TradeServer></c>");
    // Rows share one folder, so the file of the previous row has to go. An empty string in the
    // table means no file at all, not an empty one.
    QFile::remove(userRoot() + "/custom.xml");
    if (*t.xml)
      writeHome("userdata/custom.xml", t.xml);
    ASSERT_TRUE(makeConfig().load()) << t.xml;
    EXPECT_EQ(config->isAutoSwitchServer(), t.autoSwitch) << t.xml;
    EXPECT_EQ(config->isAutoConnect(), t.autoConnect) << t.xml;
    EXPECT_EQ(config->getCurrentTradeServerIndex(), t.tradeServer) << t.xml;
    EXPECT_EQ(config->getLastDownloadDate(), t.downloadDate) << t.xml;
    EXPECT_EQ(config->getLastDownloadStartDate(), t.downloadStart) << t.xml;
  }
}

// A damaged file of the user's is refused before TinyXML reads it, kept
// aside and named in the log; the defaults stand in for it, the load goes
// on, and the next save writes a sound file in its place.
TEST_F(UserFiles, NotWellFormedFileIsKeptAsideAndTheDefaultsUsed) {
  installMinimal();
  const QString path = folders.homeFile("userdata/custom.xml");
  QList<DamagedXml> cases = {{"cut inside a tag", "<config><Login>"}};
  for (const DamagedXml& d : kDamagedXml) cases << d;
  for (const DamagedXml& d : cases) {
    SCOPED_TRACE(d.what);
    writeHome("userdata/custom.xml", d.bytes);
    LogCapture log;
    ASSERT_TRUE(makeConfig().load());
    EXPECT_FALSE(config->isAutoConnect()) << "the default";
    EXPECT_TRUE(config->getAllUser().isEmpty());
    const QStringList kept = keptAside(path);
    ASSERT_EQ(kept.size(), 1);
    // The user's data must survive unchanged, so the kept copy is compared with the exact bytes
    // written.
    EXPECT_EQ(readFile(kept[0]), d.bytes);
    EXPECT_TRUE(log.contains(QtWarningMsg, path + " refused:")) << qPrintable(log.lines().value(0).text);
    EXPECT_TRUE(log.contains(QtWarningMsg, "kept as " + kept[0]));
    EXPECT_FALSE(homeHas("userdata/custom.xml"));
    ASSERT_TRUE(config->save());
    // Starts empty although the first capture is still alive, so the earlier refusal is not
    // counted against the saved file.
    LogCapture again;
    ASSERT_TRUE(makeConfig().load());
    EXPECT_FALSE(again.contains("refused")) << "the saved file is sound";
    // Removes the kept copy, since the next row expects to find exactly one.
    ASSERT_TRUE(QFile::remove(kept[0]));
  }
}

TEST_F(UserFiles, ProxyOfTypeZeroOrWithoutTypeInstallsNothing) {
  for (const char* xml : {"<config><Proxy type=\"0\" ip=\"x\"/></config>",
                          "<config><Proxy ip=\"x\" port=\"1\"/></config>"}) {
    installMinimal();
    writeHome("userdata/custom.xml", xml);
    // Qt takes ownership of the factory and deletes the one before it, so each round needs a new
    // object. If the marker still answers after load(), the load installed no proxy.
    QNetworkProxyFactory::setApplicationProxyFactory(new SentinelFactory);
    ASSERT_TRUE(makeConfig().load()) << xml;
    EXPECT_TRUE(SentinelFactory::installed()) << xml;
    EXPECT_EQ(config->getProxyInfo().type, 0);
    EXPECT_TRUE(config->getProxyInfo().ip.isEmpty());
  }
  // A proxy without authentication reads neither user nor password.
  writeHome("userdata/custom.xml",
            "<config><Proxy type=\"4\" ip=\"h\" username=\"u\" password=\"p\"/></config>");
  // The marker of the last round is still installed here, so its disappearance shows that a proxy
  // of type 4 was applied.
  ASSERT_TRUE(makeConfig().load());
  EXPECT_FALSE(SentinelFactory::installed());
  EXPECT_EQ(config->getProxyInfo().type, 4);
  EXPECT_EQ(config->getProxyInfo().port, 0);
  EXPECT_TRUE(config->getProxyInfo().username.isEmpty());
  EXPECT_TRUE(config->getProxyInfo().password.isEmpty());
}

// With an empty list the current server is a default record with no name and port 0. Later the
// list is filled on the same object, which makes index 1 valid. A refused index leaves the old
// choice in place: after -1 the index is still 1, not 0.
TEST_F(UserFiles, TradeServerIndexNeverReadsOutsideTheList) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  ASSERT_TRUE(config->getAllTradeServerInfo().isEmpty());
  EXPECT_TRUE(config->getCurrentTradeServer().name.isEmpty());
  EXPECT_EQ(config->getCurrentTradeServer().port, 0);
  config->setCurrentTradeServer(3);
  EXPECT_EQ(config->getCurrentTradeServerIndex(), 0);

  writeApp("config/system.xml",
           "<c><TradeServer><Server name=\"a\" port=\"1\"/><Server name=\"b\" port=\"2\"/>"
           "</TradeServer></c>");
  ASSERT_TRUE(config->loadSystemConfig());
  config->setCurrentTradeServer(1);
  EXPECT_EQ(config->getCurrentTradeServer().name, QByteArray("b"));
  config->setCurrentTradeServer(-1);
  EXPECT_EQ(config->getCurrentTradeServerIndex(), 1);
}
