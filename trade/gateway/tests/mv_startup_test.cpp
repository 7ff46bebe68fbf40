// Start-up and shutdown: the steps' codes, the mended process exits, the
// client sections and their link numbers, the slot limit, and a clean stop
// with every thread joined.
#include "trade/gateway/mv_startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "testing/gateway_server.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_key_settings.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/gateway/tests/client_fixture.h"

namespace zocomm {
namespace {

using orvex::testing::GatewayServer;
using orvex::testing::waitUntil;

class Startup : public testref::ClientFixture {
 protected:
  // The configuration with one file's text replaced.
  void writeWith(const std::string& file, const std::string& text, quint16 port = 1) {
    // Starts from the complete client set, so the named file is the only difference; its usual
    // text is dropped, not merged.
    testref::ConfFiles files = clientConf(port);
    files[file] = text;
    writeConf(files);
  }
  // MV_init's result and what it printed.
  int startCapturing(std::string& printed) {
    ::testing::internal::CaptureStdout();
    int rc = start();
    // Text still held in the C library's buffer would miss the capture, so it is flushed before
    // the capture ends.
    fflush(stdout);
    printed = ::testing::internal::GetCapturedStdout();
    return rc;
  }
  // The tests read this context after MV_clean as well, so it must outlive the clean-up.
  const st_mv2018_ctx& ctx() const { return *p_mv2018_ctx; }
};

TEST_F(Startup, WithoutTheListFileTheConfigurationStepFails) {
  // No rts/conf/mv_conf_file.ini at all.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(MV_init_run(), -48);
  fflush(stdout);
  std::string printed = ::testing::internal::GetCapturedStdout();
  // MV_init_run was called directly instead of through start, so the fixture's flag is set by hand
  // and cleared again after MV_clean.
  started = true;
  EXPECT_NE(printed.find("load conf error\n"), std::string::npos);
  // The loader's own code, -96, appears only in the log; the caller sees -48.
  EXPECT_EQ(logCount("load_all_conf_file error i_ret_error:-96"), 1);
  EXPECT_EQ(logCount("mv2018_ctx_group_init success:0"), 1);
  // The group step succeeded but no thread was started, and MV_clean must still cope with that
  // half-built state and return 0.
  EXPECT_FALSE(ctx().has_async || ctx().has_cleaner || ctx().has_receiver);
  EXPECT_EQ(MV_clean(), 0);
  started = false;
}

// One bad configuration: the file whose text is replaced, the code start must return, and a log
// text that must appear exactly once.
struct BadValue {
  const char* name;
  const char* file;
  const char* text;
  int code;
  const char* logged;
};

TEST_F(Startup, BadIdentityAndSetUpValuesFailTheirStepAndTheProcessLives) {
  // Rows with -371 fail while the identity and list values are read; rows with -385 get past that
  // and fail in the set-up values. The twenty nines are too large even for 64 bits, while
  // 99999999999 fits 64 bits but not a 32-bit int, so it must be refused rather than cut short.
  const BadValue cases[] = {
      {"no UnitID", "mv_local.ini", "[Main]\nUseProxy=No\n", -371, "m_mv_local_inifile:UnitID"},
      {"no NodeID.0", "mv2018_local.ini", "[Main]\nNodeID.1=N1\n", -371, "m_mv_local_inifile:NodeID.0"},
      {"long NodeID.1", "mv2018_local.ini", "[Main]\nNodeID.0=N0\nNodeID.1=NODE-0123456789AB\n", -371,
       "m_mv_local_inifile:NodeID.1"},
      {"MsgListCount overflow", "mv2018_local.ini",
       "[Main]\nNodeID.0=N0\nNodeID.1=N1\nMsgListCount=99999999999999999999\n", -371,
       "m_mv_local_inifile:MsgListCount"},
      {"slot count overflow", "mv2018_local.ini",
       "[Main]\nNodeID.0=N0\nNodeID.1=N1\nLocalClientCount=99999999999\n", -385,
       "mv2018_get_zo_init_setup error i_ret_error:99999999999"},
      {"per-slot overflow", "mv2018_local.ini",
       "[Main]\nNodeID.0=N0\nNodeID.1=N1\nLocalPerIOCP=-99999999999\n", -385,
       "mv2018_get_zo_init_setup error i_ret_error:-99999999999"},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(c.name);
    writeWith(c.file, c.text);
    std::string printed;
    EXPECT_EQ(startCapturing(printed), c.code);
    // The comparison works both ways: the message must be printed for -371 and must be absent for
    // -385.
    EXPECT_EQ(c.code == -371, printed.find("load conf error") != std::string::npos);
    // Each row looks for a different text, so a count of one holds even with the lines of earlier
    // rows still in the log.
    EXPECT_EQ(logCount(c.logged), 1);
    EXPECT_EQ(MV_clean(), 0);
    started = false;
    // The next row starts again in this same process, so the configuration state is reset before
    // its files are used.
    mvconfResetForTesting();
  }
  // Through the trade session's entry the code is -48.
  writeWith("mv_local.ini", "[Main]\nUseProxy=No\n");
  std::string printed;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(MV_init_run(), -48);
  fflush(stdout);
  printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("load conf error"), std::string::npos);
  EXPECT_EQ(MV_clean(), 0);
  // The process is still here, and a good configuration starts.
  writeConf(clientConf(1));
  EXPECT_EQ(start(), 0);
  EXPECT_STREQ(ctx().unit_id, "KRVOPC");
  EXPECT_STREQ(ctx().node_id0, "NODE0");
  EXPECT_NE(ctx().session_id0, ctx().session_id1);
}

TEST_F(Startup, WithoutKeyContainersTheKeysStepFails) {
  writeConf(clientConf(1));
  // The containers go after the configuration is written, so the earlier steps pass and the keys
  // step is the one that fails.
  QDir("rts/crt").removeRecursively();
  EXPECT_EQ(start(), -378);
  // The inner code -214 is only logged; start returns the step's own code, -378.
  EXPECT_EQ(logCount("mv2018_load_smx_crtkey error i_ret_error:-214"), 1);
}

// The log folder is not shipped: the start makes it, private to the user,
// and the start's own lines land in it.
TEST_F(Startup, TheLogFolderIsMadeAtStart) {
  ASSERT_TRUE(QDir("rts/mvlog").removeRecursively());
  writeConf(clientConf(1));
  std::string printed;
  ASSERT_EQ(startCapturing(printed), 0);
  // A complaint on the console would mean that the folder was checked before it had been made.
  EXPECT_EQ(printed.find("is not access"), std::string::npos);
  EXPECT_EQ(int(QFileInfo("rts/mvlog").permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)), 0);
  EXPECT_EQ(logCount("init_run_environment_path success:0"), 1);
}

TEST_F(Startup, ClientSectionsNumberTheirLinksFromOneAndALongServerNameStopsTheScan) {
  // NINECHARS is nine characters long and is refused. The scan ends there, so Client.3 is not
  // reached although its own server name is short, and slot 4 stays unused.
  writeWith("mv2018_init.ini",
            std::string(kTwoLinks) + "[Client.2]\nLinkCount=1\nUnitID=LATE\nSvrName=NINECHARS\n" +
                "[Client.3]\nLinkCount=1\nUnitID=NEVER\nSvrName=TRADE\n");
  // The refused section does not fail the start; the links found before it keep working.
  ASSERT_EQ(start(), 0);
  // Slot 0: the answer thread's registration (with a list); 1: the cleaner.
  EXPECT_NE(link(0).list.load(), nullptr);
  EXPECT_EQ(link(1).list.load(), nullptr);
  // client_no counts links from one, independent of the slot: the first two slots belong to
  // threads, so link 1 sits in slot 2.
  EXPECT_EQ(link(2).client_no, 1);
  EXPECT_STREQ(link(2).unit_id, "DIVEZ");
  EXPECT_EQ(link(3).client_no, 2);
  EXPECT_STREQ(link(3).unit_id, "RUZUR");
  EXPECT_FALSE(link(4).in_use.load());
  EXPECT_EQ(logCount("client unit client svr error  i_ret_error:-1"), 1);
  EXPECT_TRUE(ctx().has_async && ctx().has_cleaner && ctx().has_receiver);
  EXPECT_EQ(ctx().list_count, 6u);
}

TEST_F(Startup, EightSlotsRunOutAfterThreadsLinksAndOneRegistration) {
  std::string five = "[Client.0]\nLinkCount=5\nUnitID=DIVEZ\nSvrName=TRADE\n";
  for (int i = 1; i < 5; ++i)
    five += "[Client." + std::to_string(i) + "]\nUnitID=DIVEZ\nSvrName=TRADE\n";
  writeWith("mv2018_init.ini", five);
  ASSERT_EQ(start(), 0);
  int handle = MV_zo_login();
  // Slots 0 and 1 are taken by the threads and 2 to 6 by the five links, which leaves 7, the last
  // of the eight, for this login.
  EXPECT_EQ(handle, 7);
  EXPECT_NE(link(handle).list.load(), nullptr);
  // Both logins fail on the full table, but each entry point has its own code.
  EXPECT_EQ(MV_rts_login(), -63);
  EXPECT_EQ(MV_zo_login(), -77);
}

TEST_F(Startup, CleanJoinsEveryThreadAndReleasesTheTables) {
  GatewayServer gateway(identity);
  writeConf(clientConf(gateway.port()));
  ASSERT_EQ(start(), 0);
  ASSERT_TRUE(waitReady("DIVEZ"));
  ASSERT_TRUE(waitReady("RUZUR"));
  // This registration is still open when MV_clean runs, so the clean-up has to deal with a handle
  // that was never given back.
  EXPECT_GE(MV_zo_login(), 0);
  EXPECT_EQ(MV_clean(), 0);
  started = false;
  EXPECT_FALSE(ctx().has_async || ctx().has_cleaner || ctx().has_receiver);
  // The pointers must be cleared as well as released, since the context itself can still be read
  // afterwards.
  EXPECT_EQ(ctx().lists, nullptr);
  EXPECT_EQ(ctx().net.records, nullptr);
  EXPECT_EQ(ctx().own_pri, nullptr);
  EXPECT_EQ(ctx().group, nullptr);
  for (const char* line : {"MV_clean :2060", "mv_clean i_mvlist_count :6", "new version for connect timeout :2080",
                           "server thread exit safe", "async thread:0 thread exit safe"})
    EXPECT_EQ(logCount(line), 1) << line;
  // One line for each of the two client links. The connection count below shows that neither link
  // connected a second time.
  EXPECT_EQ(logCount("client thread close for test"), 2);
  EXPECT_EQ(gateway.connections(), 2);
}

// Copies a folder tree.
void copyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString file = it.next();
    // Keeps the part of the path below the source folder: with from "a" and file "a/b/c.ini", the
    // target is to + "/b/c.ini".
    QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
  }
}

TEST_F(Startup, TheShippedFilesTalkToTheGatewayProgram) {
  // ORVEX_APPDIR must name the folder that holds the gatewayserver program and its rts folder.
  const QString app = qEnvironmentVariable("ORVEX_APPDIR");
  QProcess server;
  server.start(app + "/gatewayserver", QStringList());
  ASSERT_TRUE(server.waitForStarted(5000));
  // Waits for a whole line, because readLine could otherwise return just the first part of the
  // port message.
  ASSERT_TRUE(waitUntil([&] { return server.canReadLine(); }));
  QByteArray line = server.readLine().trimmed();
  ASSERT_TRUE(line.startsWith("port ")) << line.toStdString();
  // Skips the five characters of "port ", so "port 9000" gives 9000; text that is no number gives
  // 0 and fails the next check.
  const int port = line.mid(5).toInt();
  ASSERT_GT(port, 0);

  // The shipped folders and the settings' own keys, not the test's.
  QDir("rts/crt").removeRecursively();
  // Only rts/crt is emptied beforehand. In rts/conf, files of the same name are replaced and
  // others stay.
  copyTree(app + "/rts/conf", "rts/conf");
  copyTree(app + "/rts/crt", "rts/crt");
  GatewaySettings& s = gatewaySettings();
  // A newly built GatewaySettings holds the built-in values, so copying from it undoes the test
  // CA.
  s.caPublicKeyX = GatewaySettings().caPublicKeyX;
  s.caPublicKeyY = GatewaySettings().caPublicKeyY;
  // The port is known only once the program has printed it, so the address is set here, before the
  // start.
  s.gatewayAddress = "127.0.0.1:" + std::to_string(port);
  mvconfResetForTesting();
  started = true;
  ASSERT_EQ(MV_init_run(), 0);
  EXPECT_TRUE(waitReady("DIVEZ", 20000));
  EXPECT_TRUE(waitReady("RUZUR", 20000));
  int handle = MV_zo_login();
  std::string body = R"({"funcid":"410305","synid":"1","inputid":"110000888","trdpwd":"x"})";
  ASSERT_EQ(MV_send_request(handle, nullptr, nullptr, "RUZUR", "RTS", body.data(),
                            static_cast<int>(body.size()), 0, nullptr),
            0);
  int length = 0, flag = 0;
  char* answer = MV_recv_answer(handle, 0, 20, &length, &flag, nullptr);
  ASSERT_NE(answer, nullptr);
  EXPECT_NE(std::string(answer).find("\"custname\":\"测试客户\""), std::string::npos) << answer;
  // The answer belongs to the caller and is released through MV_free_ans, after the last look at
  // its text.
  MV_free_ans(answer);
  EXPECT_EQ(MV_clean(), 0);
  started = false;
  // On Unix this sends SIGTERM, so an exit code of 0 requires the program to catch the signal and
  // finish in its own way.
  server.terminate();
  EXPECT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.exitCode(), 0);
}

// (The working folder puts the settings back when a test ends.)
class KeySettings : public Startup {
 protected:
  // The in-memory store is installed after the base set-up and removed before the base tear-down,
  // so no test's password reaches the default store or a later test.
  void SetUp() override {
    Startup::SetUp();
    setTradeCredentialStore(store);
  }
  void TearDown() override {
    setTradeCredentialStore(nullptr);
    Startup::TearDown();
  }
  // Binary mode keeps the line ends as they are, so the tests can compare files byte for byte. A
  // file that cannot be opened reads as empty.
  static std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Looks under the same kind and account constants as the gateway code; an empty optional means
  // that nothing is stored.
  std::optional<QByteArray> stored() const {
    return store->lookup(QLatin1String(kContainerKind), QLatin1String(kContainerAccount));
  }

  // googletest builds a new fixture for each test, so each one begins with an empty store.
  std::shared_ptr<orvex::platform::CredentialStore> store = orvex::platform::createMemoryCredentialStore();
  // The built-in keys, as a client starts with.
  static void builtIn() {
    // Copies back just the five key values; other settings, such as the gateway address, keep what
    // the fixture gave them.
    const GatewaySettings defaults;
    GatewaySettings& s = gatewaySettings();
    s.caPublicKeyX = defaults.caPublicKeyX;
    s.caPublicKeyY = defaults.caPublicKeyY;
    s.gatewayPublicKeyX = defaults.gatewayPublicKeyX;
    s.gatewayPublicKeyY = defaults.gatewayPublicKeyY;
    s.containerPassword = defaults.containerPassword;
  }
  // The client's configuration with a "Keys" section.
  void writeWithKeys(const std::string& keys, quint16 port) {
    testref::ConfFiles files = clientConf(port);
    // The section is added after the usual text of mv_local.ini, so the identity values there
    // still load; keys must bring its own line ends.
    files["mv_local.ini"] += "[Keys]\n" + keys;
    writeConf(files);
  }
};

// A gateway with its own CA, encryption key and container password: the
// client reaches it through its configuration file alone.
TEST_F(KeySettings, OtherGatewayKeysComeFromTheConfiguration) {
  const orvex::testing::GcfgKeyPair encryption = orvex::testing::makeGcfgKeyPair();
  identity.encryptionPri = encryption.pri;
  GatewaySettings& s = gatewaySettings();
  // The new CA is in the settings only while the containers are written. builtIn then takes it out
  // again, so a successful link proves that the keys were read from mv_local.ini.
  s.caPublicKeyX = identity.ca.x;
  s.caPublicKeyY = identity.ca.y;
  orvex::testing::writeGatewayClientContainers(identity, "other-container-pw");
  builtIn();
  GatewayServer server(identity);
  // Written in lower case on purpose: the loader has to turn it into upper case, as checked after
  // the start.
  const std::string lower = QString::fromStdString(identity.ca.x).toLower().toStdString();
  writeWithKeys("CaPublicKeyX=" + lower + "\nCaPublicKeyY=" + identity.ca.y + "\nGatewayPublicKeyX=" +
                    encryption.x + "\nGatewayPublicKeyY=" + encryption.y +
                    "\nContainerPassword=other-container-pw\n",
                server.port());
  ASSERT_EQ(start(), 0);
  EXPECT_TRUE(waitReady("DIVEZ"));
  EXPECT_TRUE(waitReady("RUZUR"));
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(server.failures().empty()) << server.failures().front();
  EXPECT_EQ(s.caPublicKeyX, identity.ca.x) << "kept in upper case";
  EXPECT_EQ(gatewayLog().find("other-container-pw"), std::string::npos);
}

// Without the section the built-in keys stay; a malformed value fails with
// the key named, never the value, and leaves every key as it was.
TEST_F(KeySettings, MissingKeysKeepTheBuiltInOnesAndBadOnesAreRefused) {
  const GatewaySettings defaults;
  // The bad values are made from this one: substr(1) leaves 63 digits, one too few, and adding a G
  // restores the length of 64 but is no hex digit.
  const std::string x = defaults.caPublicKeyX, other(64, 'a');
  // caX and password are the values expected after the load. In the "not hex" row CaPublicKeyX is
  // valid but must still keep its old value, because one bad key rejects the whole section.
  struct Case {
    const char* name;
    std::string keys;
    int rc;
    const char* logged;
    std::string caX, password;
  } const cases[] = {
      {"no section", "", 0, nullptr, x, defaults.containerPassword},
      {"one key", "[Keys]\nCaPublicKeyX=" + other + "\n", 0, nullptr, std::string(64, 'A'),
       defaults.containerPassword},
      {"short X", "[Keys]\nCaPublicKeyX=" + other.substr(1) + "\n", -1, "key setting CaPublicKeyX is not 64", x,
       defaults.containerPassword},
      {"not hex", "[Keys]\nCaPublicKeyX=" + other + "\nGatewayPublicKeyY=" + other.substr(1) + "G\n", -1,
       "key setting GatewayPublicKeyY is not 64", x, defaults.containerPassword},
      {"empty password", "[Keys]\nContainerPassword=\n", -1, "key setting ContainerPassword is empty", x,
       defaults.containerPassword},
      {"password", "[Keys]\nContainerPassword=p-1\n", 0, nullptr, x, "p-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row keeps a password moved by one row from being found by another.
    setTradeCredentialStore(orvex::platform::createMemoryCredentialStore());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream("keys.ini", std::ios::trunc) << "[Main]\nUnitID=KRVOPC\n" << c.keys;
    // Starts out with the built-in values, so a key that the load leaves alone compares equal to
    // the defaults.
    GatewaySettings read;
    EXPECT_EQ(mv2018_load_key_settings("keys.ini", read), c.rc);
    EXPECT_EQ(read.caPublicKeyX, c.caX);
    EXPECT_EQ(read.gatewayPublicKeyY, defaults.gatewayPublicKeyY);
    EXPECT_EQ(read.containerPassword, c.password);
    if (c.logged) {
      EXPECT_EQ(logCount(c.logged), 1);
    }
  }
  // The 63 digits are also part of the 64-digit value, so a single search covers the short and the
  // full form.
  EXPECT_EQ(gatewayLog().find(other.substr(1)), std::string::npos) << "values are never logged";
  EXPECT_EQ(gatewayLog().find("p-1"), std::string::npos);

  setTradeCredentialStore(store);
  // At start-up a refused value is its own step's failure.
  writeWithKeys("CaPublicKeyX=" + other.substr(1) + "\n", 1);
  std::string printed;
  // The loader's -1 shows only in the log; the start reports -356 for this step.
  EXPECT_EQ(startCapturing(printed), -356);
  EXPECT_EQ(logCount("mv2018_load_key_settings error i_ret_error:-1"), 1);
}

// A container password in the file goes to the credential store, and the
// file is rewritten without it (the other lines, other sections' keys of
// that name and the file's permissions kept); later starts read the store,
// and a new value put in the file replaces the stored one.
TEST_F(KeySettings, TheContainerPasswordMovesFromTheFileToTheCredentialStore) {
  const std::string x(64, 'B');
  // The spaces inside the section brackets and around the key, and the remark after the semicolon,
  // must not hide the setting or become part of the value, which is just c-9.
  const std::string before = "[Main]\nUnitID=KRVOPC\n[ Keys ]\nCaPublicKeyX=" + x +
                             "\n ContainerPassword = c-9 ; moved\n[Other]\nContainerPassword=left\n";
  std::ofstream("keys.ini", std::ios::trunc) << before;
  // Set explicitly so that the check further down can tell whether the rewritten file took over
  // the old permissions.
  ASSERT_EQ(::chmod("keys.ini", 0640), 0);
  GatewaySettings read;
  ASSERT_EQ(mv2018_load_key_settings("keys.ini", read), 0);
  EXPECT_EQ(read.containerPassword, "c-9");
  EXPECT_EQ(read.caPublicKeyX, x);
  EXPECT_EQ(stored(), QByteArray("c-9"));
  // The whole password line goes, its remark included, while the key of the same name under
  // [Other] stays.
  EXPECT_EQ(fileText("keys.ini"),
            "[Main]\nUnitID=KRVOPC\n[ Keys ]\nCaPublicKeyX=" + x + "\n[Other]\nContainerPassword=left\n");
  struct stat st {};
  ASSERT_EQ(::stat("keys.ini", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // No helper file may remain beside the rewritten one.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("keys.ini.next")));
  EXPECT_EQ(logCount("key setting ContainerPassword moved from keys.ini to the credential store"), 1);

  // The file no longer holds the password and this object begins with the built-in one, so c-9 can
  // only have come from the store.
  GatewaySettings again;
  ASSERT_EQ(mv2018_load_key_settings("keys.ini", again), 0);
  EXPECT_EQ(again.containerPassword, "c-9") << "from the store";

  // The store still holds c-9 here, so this shows that a value in the file wins over the stored
  // one and then replaces it.
  std::ofstream("keys.ini", std::ios::trunc) << "[Keys]\nContainerPassword=c-10\n";
  GatewaySettings changed;
  ASSERT_EQ(mv2018_load_key_settings("keys.ini", changed), 0);
  EXPECT_EQ(changed.containerPassword, "c-10");
  EXPECT_EQ(stored(), QByteArray("c-10"));
  EXPECT_EQ(fileText("keys.ini"), "[Keys]\n");
  EXPECT_EQ(gatewayLog().find("c-9"), std::string::npos) << "the password is never logged";
  EXPECT_EQ(gatewayLog().find("c-10"), std::string::npos);
}

// Without a store that answers nothing is lost: the password stays in the
// file, is used from there, and the log says why.
TEST_F(KeySettings, WithoutACredentialStoreTheContainerPasswordStaysInTheFile) {
  // Stands for a system without a usable store: each call reports failure or finds nothing.
  struct Refusing : orvex::platform::CredentialStore {
    bool available() override { return false; }
    bool store(const QString&, const QString&, const QByteArray&) override { return false; }
    std::optional<QByteArray> lookup(const QString&, const QString&) override { return std::nullopt; }
    bool remove(const QString&, const QString&) override { return false; }
  };
  setTradeCredentialStore(std::make_shared<Refusing>());
  const std::string text = "[Keys]\nContainerPassword=c-9\n";
  std::ofstream("keys.ini", std::ios::trunc) << text;
  GatewaySettings read;
  ASSERT_EQ(mv2018_load_key_settings("keys.ini", read), 0);
  EXPECT_EQ(read.containerPassword, "c-9");
  // The file must be unchanged byte for byte, since removing the line without a stored copy would
  // lose the password.
  EXPECT_EQ(fileText("keys.ini"), text);
  EXPECT_EQ(logCount("key setting ContainerPassword stays in keys.ini: no credential store answers"), 1);
  // Nothing in the file and nothing stored: the built-in password.
  std::ofstream("keys.ini", std::ios::trunc) << "[Keys]\n";
  GatewaySettings builtIn;
  ASSERT_EQ(mv2018_load_key_settings("keys.ini", builtIn), 0);
  EXPECT_EQ(builtIn.containerPassword, GatewaySettings().containerPassword);
}

}  // namespace
}  // namespace zocomm
