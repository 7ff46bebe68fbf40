// The page plug-in loader: plain module names from the application folder,
// one factory per library, failures retried with a log line each time.
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "common/controls/zo_trade_page.h"
#include "testing/log_capture.h"
#include "testing/mapped_libraries.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/tradepad_module.h"
#include "trade/shell/vantro.h"

namespace vantro_test {
namespace {

class TradepadModuleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    qputenv("ORVEX_PAGE_JOURNAL", dir.filePath("pages.txt").toLocal8Bit());
  }
  void TearDown() override {
    qunsetenv("ORVEX_PAGE_JOURNAL");
    loader.Cleanup();
    ShellTest::TearDown();
  }
  QStringList journal() const {
    QFile file(dir.filePath("pages.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir dir;
  CTradepadModule loader;
};

TEST_F(TradepadModuleTest, EmptyNameIsTheShellsOwnFactoryUntilCleanup) {
  orvex::testing::LogCapture log;
  EXPECT_EQ(loader.LoadModuleWidget("", "sdmr", "{}"), nullptr);
  EXPECT_TRUE(log.lines().isEmpty()) << "no load attempt, no line";
  loader.Cleanup();
  EXPECT_EQ(loader.LoadModuleWidget("", "sdmr", "{}"), nullptr);
  EXPECT_TRUE(log.contains("Err Load: ")) << "after Cleanup the empty name is tried as a library";
}

TEST_F(TradepadModuleTest, UnknownModuleLogsOnEveryRequest) {
  orvex::testing::LogCapture log;
  EXPECT_EQ(loader.LoadModuleWidget("nosuchpages", "sdmr", "{}"), nullptr);
  EXPECT_EQ(loader.LoadModuleWidget("nosuchpages", "sdmr", "{}"), nullptr);
  EXPECT_EQ(log.count("Err Load: "), 2);
}

TEST_F(TradepadModuleTest, NamesThatAreNoPlainNamesAreRefused) {
  EXPECT_EQ(CTradepadModule::libraryPath("credit"),
            QString::fromUtf8(TRADE_MODULE_APP) + "/libcredit.so");
  for (const char* name : {"../x", "../trade_module_app/stock", "/tmp/libstock.so", "sub/stock",
                           "stock.so", "stock ", "st-ock", "股票"}) {
    orvex::testing::LogCapture log;
    EXPECT_EQ(CTradepadModule::libraryPath(name), QString()) << name;
    EXPECT_EQ(loader.LoadModuleWidget(name, "sdmr", R"({"custid":"C1"})"), nullptr) << name;
    EXPECT_EQ(log.count("Err Load: "), 1) << name;
  }
  EXPECT_TRUE(journal().isEmpty()) << "nothing was loaded";
}

TEST_F(TradepadModuleTest, ModuleAndItsLibraryBaseNameShareOneFactory) {
  std::unique_ptr<CZoTradePage> first(loader.LoadModuleWidget("credit", "sdmr", R"({"custid":"C1"})"));
  ASSERT_NE(first, nullptr);
  std::unique_ptr<CZoTradePage> second(loader.LoadModuleWidget("libcredit", "sdmc", R"({"custid":"C2"})"));
  ASSERT_NE(second, nullptr) << "the library's lower-case base name reaches the same factory";
  EXPECT_EQ(journal(), (QStringList{R"(create sdmr {"custid":"C1"})", R"(create sdmc {"custid":"C2"})"}));
  EXPECT_EQ(loader.LoadModuleWidget("credit", "nosuchtype", "{}"), nullptr)
      << "a type the plug-in lacks gives its null";
  // A page may outlive the loader's cleanup: its library stays mapped.
  loader.Cleanup();
  EXPECT_TRUE(orvex::testing::isMapped(QFile::encodeName(CTradepadModule::libraryPath("credit")).toStdString()));
  EXPECT_EQ(first->metaObject()->className(), second->metaObject()->className());
}

TEST_F(TradepadModuleTest, PagesAreMadeWithTheFacadesTrader) {
  logIn("C1");
  const int lookups = trade.lookups();
  std::unique_ptr<CZoTradePage> page(
      CVantro::Instance()->LoadModuleWidget("stock", "ptmr", R"({"custid":"C1"})"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(journal(), QStringList{R"(create ptmr {"custid":"C1"})"});
  EXPECT_GT(trade.lookups(), lookups) << "the page looked its session up with the shell's trader";
  std::unique_ptr<CZoTradePage> none(CVantro::Instance()->LoadModuleWidget("stock", "xyz", "{}"));
  EXPECT_EQ(none, nullptr);
}

// The shell's shutdown forgets the page libraries but leaves them mapped:
// what their pages made may outlive the shell. Run in a child, since the
// shell is gone after it.
TEST_F(TradepadModuleTest, ShutdownLeavesThePageLibrariesMapped) {
  const auto mapped = [] {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libstock.so");
  };
  // The bus library cannot live on in a forked child: the child runs anew.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  logIn("C1");
  EXPECT_EXIT(
      {
        std::unique_ptr<CZoTradePage> page(
            CVantro::Instance()->LoadModuleWidget("stock", "ptmr", R"({"custid":"C1"})"));
        const bool loaded = page && mapped();
        page.reset();
        CVantro::Instance()->shutdown();
        std::_Exit(!loaded ? 2 : mapped() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vantro_test
