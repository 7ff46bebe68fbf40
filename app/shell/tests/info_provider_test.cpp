// The pop-up notice provider: polls the pop-up id service, keeps the ids in
// its SQLite cache (checked with the sqlite3 tool) and announces each new
// one once.
#include <gtest/gtest.h>


#include <QDir>

#include <atomic>
#include <mutex>

#include "app/shell/info_provider.h"
#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "quote/facade/system_config.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"
#include "testing/wait.h"

namespace {

using orvex::testing::damageFile;
using orvex::testing::HttpRequest;
using orvex::testing::LogCapture;
using orvex::testing::readFile;
using orvex::testing::HttpResponse;
using orvex::testing::waitUntil;

// Runs the provider against a loopback HTTP server that replies with the text in answer, and
// counts its NotifyPopup signals in notices. The provider is a process-wide instance, so what a
// test sets on it has to be undone in TearDown.
class InfoProviderTest : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    server = std::make_unique<orvex::testing::LoopbackHttpServer>([this](const HttpRequest&) {
      // Shares the mutex with setAnswer, because a test may change the answer while the server is
      // replying.
      std::lock_guard<std::mutex> lock(mutex);
      HttpResponse r;
      r.body = answer;
      return r;
    });
    QByteArray system = contexttest::kSystemXml;
    // The server's URL is part of the configuration, so the server has to be running before this
    // text is built.
    system.replace("</Soft>", "<Popup url=\"https://pop.example/page\"><Url right=\"0\" url=\"" +
                                  server->url("/popid") + "\"/></Popup></Soft>");
    writeApp("config/system.xml", system);
    makeContext();
    ASSERT_TRUE(context->Initialize(nullptr));
    Orvex::CSystemConfig::bindStore(&context->config());
    g_config = new Orvex::CSystemConfig;
    shellSettings().popupIntervalMs = 30;
    path = folders.homeFile("info").toUtf8();
    // The direct connection counts in the thread that emits, with no event loop needed, which is
    // why notices is atomic.
    QObject::connect(CInfoProvider::Instance(), &CInfoProvider::OnNewInfoNotify,
                     CInfoProvider::Instance(), [this](InfoProviderNotifyType t) {
                       if (t == NotifyPopup) ++notices;
                     }, Qt::DirectConnection);
  }
  void TearDown() override {
    // Polling ends before the configuration is deleted. The disconnect then drops the lambda,
    // which holds a pointer to this fixture and would otherwise stay connected to the shared
    // instance.
    CInfoProvider::Instance()->UnInit();
    CInfoProvider::Instance()->disconnect();
    delete g_config;
    g_config = nullptr;
    Orvex::CSystemConfig::bindStore(nullptr);
    resetShellSettings();
  }
  void setAnswer(const QByteArray& id) {
    std::lock_guard<std::mutex> lock(mutex);
    answer = id;
  }
  // Waits for `n` more polls.
  bool polls(int n) { return server->waitForRequests(server->requests().size() + n); }
  // The tool opens the file itself, so the result shows what is stored there and not what the
  // provider holds in memory. Trimming drops the final newline, so a single value compares
  // directly.
  QString sql(const QString& statement) {
    return QString::fromUtf8(orvex::testing::sqliteOutput(QString::fromUtf8(path), statement)).trimmed();
  }

  std::unique_ptr<orvex::testing::LoopbackHttpServer> server;
  std::mutex mutex;
  QByteArray answer = "101";
  QByteArray path;
  std::atomic<int> notices{0};

  // Expects exactly one file set aside. Otherwise it returns a text such as "(0 kept)", which
  // shows the count and names no real file.
  QString keptPath() const {
    const QStringList kept = orvex::testing::keptAside(folders.home(), "info");
    return kept.size() == 1 ? QDir(folders.home()).filePath(kept[0]) : QString("(%1 kept)").arg(kept.size());
  }
};

class DamagedInfoCache : public InfoProviderTest,
                         public ::testing::WithParamInterface<orvex::testing::Damage> {};

TEST_F(InfoProviderTest, PollsStoresAndAnnouncesEachNewPopupOnce) {
  CInfoProvider* provider = CInfoProvider::Instance();
  ASSERT_TRUE(provider->Init(path));
  // The tool prints table names in columns, so the output is split at runs of blanks.
  EXPECT_EQ(sql(".tables").split(QRegExp("\\s+"), Qt::SkipEmptyParts),
            QStringList({"info", "popup", "relate", "relate_r", "research"}));
  ASSERT_TRUE(waitUntil([&] { return notices == 1; }));
  EXPECT_TRUE(provider->HasPopup());
  EXPECT_EQ(provider->GetLastPopupID(), QByteArray("101"));
  EXPECT_EQ(sql("select id, open from popup;"), "101|0");
  // Shown once: marked open, and the same id again announces nothing.
  EXPECT_TRUE(provider->ClickPopup("101"));
  // An unknown id is refused and leaves the stored row as it was.
  EXPECT_FALSE(provider->ClickPopup("999"));
  EXPECT_FALSE(provider->HasPopup());
  EXPECT_EQ(sql("select id, open from popup;"), "101|1");
  ASSERT_TRUE(polls(3));
  EXPECT_EQ(notices, 1);

  // A, B, A: the first id comes back unshown.
  setAnswer("102");
  ASSERT_TRUE(waitUntil([&] { return notices == 2; }));
  setAnswer("101");
  ASSERT_TRUE(waitUntil([&] { return notices == 3; }));
  // The open mark of 101 went from 1 back to 0, so an id that returns after another one counts as
  // new.
  EXPECT_EQ(sql("select id, open from popup order by id;"), "101|0\n102|0");

  // A restart does not announce the newest stored id again.
  provider->UnInit();
  // The server still answers 101 although 102 is the larger stored id. No new notice means the
  // restart goes by the latest id, not by the highest.
  ASSERT_TRUE(provider->Init(path));
  ASSERT_TRUE(polls(3));
  EXPECT_EQ(notices, 3);

  // An id that is no number cannot be stored: announced, not kept.
  setAnswer("<html>oops</html>");
  ASSERT_TRUE(waitUntil([&] { return notices == 4; }));
  EXPECT_EQ(sql("select count(*) from popup;"), "2");
}

TEST_F(InfoProviderTest, UnreadableCacheFailsInitAndStartsNoWorker) {
  path = folders.homeFile("no/such/folder/info").toUtf8();
  LogCapture log;
  EXPECT_FALSE(CInfoProvider::Instance()->Init(path));
  EXPECT_FALSE(CInfoProvider::Instance()->isRunning());
  // With Init failed, this wait has to run out without a request.
  EXPECT_FALSE(server->waitForRequests(1, 300));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "cannot open pop-up notice cache " + QString::fromUtf8(path) +
                                              ": SQLITE_CANTOPEN[14]: unable to open database file"));
}

TEST_P(DamagedInfoCache, IsKeptAsideWithOneWarningAndStartsEmpty) {
  CInfoProvider* provider = CInfoProvider::Instance();
  // An empty answer announces nothing, so the single notice awaited at the end can come from 777
  // alone.
  setAnswer("");
  ASSERT_TRUE(provider->Init(path));
  provider->UnInit();
  // Counts i from 1 to 300 and stores a row for each value, so that the damage hits a cache with
  // content.
  sql("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
      "insert into popup([id],[time]) select i, i from n;");
  // The damaged bytes are remembered to prove that the file set aside is exactly the one Init met.
  const QByteArray damaged = damageFile(QString::fromUtf8(path), GetParam());

  LogCapture log;
  setAnswer("777");
  ASSERT_TRUE(provider->Init(path));
  EXPECT_EQ(readFile(keptPath()), damaged);
  EXPECT_EQ(log.count("was damaged"), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "pop-up notice cache " + QString::fromUtf8(path) + " was damaged"));
  // The new cache keeps what the next poll brings.
  ASSERT_TRUE(waitUntil([&] { return notices == 1; }));
  // A single row means that none of the 300 old ones were carried over.
  EXPECT_EQ(sql("select id from popup;"), "777");
  EXPECT_EQ(sql("pragma quick_check;"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedInfoCache, ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

// The open connection meets a damaged header at its next statement.
TEST_F(InfoProviderTest, AWriteThatMeetsTheDamageGoesToTheNewCache) {
  setAnswer("");
  CInfoProvider* provider = CInfoProvider::Instance();
  ASSERT_TRUE(provider->Init(path));
  provider->notePopup("5");
  const QByteArray damaged = damageFile(QString::fromUtf8(path), orvex::testing::Damage::RandomBytes);
  LogCapture log;
  // Success here means that the write was carried out on the new cache after the old one failed.
  EXPECT_TRUE(provider->SavePopup("6"));
  EXPECT_EQ(readFile(keptPath()), damaged);
  EXPECT_EQ(log.count("was damaged"), 1);
  EXPECT_TRUE(provider->HasPopup());
  EXPECT_EQ(provider->GetLastPopupID(), QByteArray("6"));
  EXPECT_TRUE(provider->ClickPopup("6"));
  // One row remains: id 5 was noted before the damage and is not copied across.
  EXPECT_EQ(sql("select id || ':' || open from popup;"), "6:1");
}

}  // namespace
