// The page factory as the shell and the page editor call it: the
// once-per-process set-up, the page table with its after-construction
// steps, and the shared endpoint's messages reaching the pages. The
// process's application folder holds the trade module stand-in
// (tests/trade_standin/full/libzocomm.so, journal ORVEX_TRADE_JOURNAL);
// set-ups that must be a process's first run in a child started anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <optional>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "common/controls/zo_trade_page.h"
#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/page_table.h"
#include "trade/credit/common/placeholder_page.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/entrust_widget.h"
#include "trade/credit/orders/entrust_with_market_info_view.h"
#include "trade/credit/common/zo_caption_bar.h"

extern "C" CZoTradePage* CreateModuleWidget(QString type, QString params, QelmTrade::ITrade* trade);

namespace {

const char kParams[] = R"({"custid":"120000888","needRefresh":true})";

// The stand-in module's folder, a home and a journal for the whole run.
class CreditEnvironment : public ::testing::Environment {
 public:
  // Made here, not with the environment, which is made before the run's
  // temporary folder and never deleted.
  void SetUp() override {
    home.emplace();
    qputenv("ORVEX_APPDIR", QByteArray(ORVEX_TEST_DIR "/trade_standin/full"));
    qputenv("ORVEX_HOME", home->path().toUtf8());
    qputenv("ORVEX_TRADE_JOURNAL", home->filePath("journal.txt").toUtf8());
  }
  void TearDown() override { home.reset(); }
  std::optional<QTemporaryDir> home;
};

QStringList journal() {
  QFile file(QString::fromLocal8Bit(qgetenv("ORVEX_TRADE_JOURNAL")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

std::unique_ptr<CZoTradePage> make(const QString& type, QelmTrade::ITrade* trade = nullptr) {
  return std::unique_ptr<CZoTradePage>(CreateModuleWidget(type, QString::fromLatin1(kParams), trade));
}

CPlaceholderPage* placeholder(const std::unique_ptr<CZoTradePage>& page) {
  return qobject_cast<CPlaceholderPage*>(page.get());
}

// The class a page stands for: its own, or the one its placeholder names.
QString pageClassOf(const std::unique_ptr<CZoTradePage>& page) {
  if (auto* p = placeholder(page)) return p->pageClass();
  return QString::fromLatin1(page->metaObject()->className());
}

const credit::PageRow* rowOf(const QString& type) {
  for (const credit::PageRow& row : credit::pageTable())
    if (row.type == type) return &row;
  return nullptr;
}

class CreditFactory : public ::testing::Test {
 protected:
  // The bus library cannot live on in a forked child: children run anew.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CreditFactory, EachCallLogsBothLinesAndTheSetUpRunsOnce) {
  orvex::testing::LogCapture log;
  auto first = make("buy");
  ASSERT_TRUE(first);
  EXPECT_EQ(log.count("credit 1"), 1);
  EXPECT_EQ(log.count("credit 2"), 1);
  LocalCommunication::EndPoint* endpoint = g_endpoint;
  ASSERT_NE(endpoint, nullptr);
  ASSERT_NE(g_sub_ptr, nullptr);
  ASSERT_NE(g_unsub_ptr, nullptr);
  ASSERT_NE(g_unsub_all_ptr, nullptr);
  EXPECT_EQ(IniManager::filePath(), orvex::platform::applicationHomePath() + "/config/history_data.ini");
  g_sub_ptr(first.get(), 1, {"600000", "300750"});
  g_unsub_all_ptr(first.get());
  EXPECT_TRUE(journal().contains("WT_FUNC_SUBSCRIBE 1 600000,300750"));
  EXPECT_TRUE(journal().contains("WT_FUNC_UNSUBALL"));

  // A later call binds nothing again: a pointer cleared stays cleared.
  g_sub_ptr = nullptr;
  auto unknown = make("no_such_page");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(log.count("credit 1"), 2);
  EXPECT_EQ(log.count("credit 2"), 2) << "also without a page";
  EXPECT_EQ(g_endpoint, endpoint);
  EXPECT_EQ(g_sub_ptr, nullptr);
  EXPECT_EQ(journal().count("loaded"), 1);
}

TEST_F(CreditFactory, TypeNamesMatchExactly) {
  for (const char* type : {"Buy", "BUY", " buy", "buy ", "", "batch_sell_sec_repayment", "query_margin",
                           "panel_delivery"})
    EXPECT_FALSE(make(type)) << type;
  auto batch = make("batch_selling_to_repayment");
  ASSERT_TRUE(batch);
  EXPECT_EQ(pageClassOf(batch), "CEntrustWidget");
  EXPECT_EQ(rowOf("batch_selling_to_repayment")->arguments, "buySell=1, creditType=1, batch=true");
}

// Every row: a page of its class, deleted on close, with the parameter
// text unchanged and the row's title.
TEST_F(CreditFactory, EveryRowBuildsItsPageDeletedOnClose) {
  struct Titled {
    const char* type;
    const char* windowTitle;
  } const titled[] = {{"panel_position", "持仓(信用)"},
                      {"panel_entrust", "当日委托(信用)"},
                      {"panel_trade", "当日成交(信用)"},
                      {"panel_delievery", "交割单(信用)"},
                      {"panel_margin", "保证金"},
                      {"query_margin_val", "CQueryMarginView"},
                      {"query_contract", "CQueryContractView"},
                      {"query_capital_detail", "CQueryContractView"},
                      {"query_debt_detail", "CQueryContractView"},
                      {"bank_transfer", "普通银证转账"},
                      {"cancel", "CEntrustTodayView"},
                      {"query_entrust", "CEntrustTodayView"},
                      {"query_deal", "CTradeTodayView"},
                      {"cash_repayment", "CRepaymentView"},
                      {"interest_repayment", "CRepaymentView"},
                      {"new_stock", "新股申购"}};  // the page's own form title
  orvex::testing::FakeTrade trade;
  trade.login("120000888");
  const QStringList types = credit::pageTypes();
  EXPECT_EQ(types.size(), 53);
  for (const QString& type : types) {
    auto page = make(type, &trade);
    ASSERT_TRUE(page) << qPrintable(type);
    EXPECT_EQ(pageClassOf(page), rowOf(type)->pageClass) << qPrintable(type);
    EXPECT_TRUE(page->testAttribute(Qt::WA_DeleteOnClose)) << qPrintable(type);
    EXPECT_EQ(page->parentWidget(), nullptr);
    EXPECT_EQ(page->GetParams(), QString::fromLatin1(kParams)) << qPrintable(type);
    if (placeholder(page)) {
      EXPECT_EQ(placeholder(page)->type(), type);
    }
    QString expected;
    for (const Titled& t : titled)
      if (type == t.type) expected = QString::fromUtf8(t.windowTitle);
    // The order forms title themselves (PanelFormsGetTheirTitleAndViewTypeOne).
    if (pageClassOf(page) != QLatin1String("CEntrustView")) {
      EXPECT_EQ(page->windowTitle(), expected) << qPrintable(type);
    }
  }
  QPointer<CZoTradePage> closing = make("query_fund_stock").release();
  closing->show();
  closing->close();
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
      },
      orvex::testing::kEventMs, 5));
}

// A registered class makes its rows' pages itself, with the row's
// arguments; without a maker the row's page is a placeholder again.
TEST_F(CreditFactory, ARegisteredMakerBuildsItsClassesPages) {
  const credit::PageMaker* own = credit::findPageMaker(QStringLiteral("CHistoryTradeView"));
  const credit::PageMaker saved = own ? *own : credit::PageMaker();
  QStringList seen;
  credit::registerPageMaker("CHistoryTradeView", [&](QelmTrade::ITrade* trade, const QString& params,
                                                     const credit::PageRow& row) -> CZoTradePage* {
    seen << row.type + QLatin1Char('|') + credit::pageArguments(row).value(QStringLiteral("title")) +
                QLatin1Char('|') + (credit::pageFlag(row, QStringLiteral("panel")) ? "panel" : "page") +
                QLatin1Char('|') + credit::pageTitle(row);
    auto* page = new CPlaceholderPage(trade, params, QStringLiteral("made"), QStringLiteral("by maker"), QString());
    page->setAttribute(Qt::WA_DeleteOnClose);
    return page;
  });
  auto history = make("panel_delievery");
  auto orders = make("query_history_entrust");
  auto other = make("query_deal");
  credit::registerPageMaker("CHistoryTradeView", saved);
  EXPECT_EQ(seen, QStringList({QStringLiteral("panel_delievery|交割单|panel|交割单(信用)"),
                               QStringLiteral("query_history_entrust|历史委托|page|")}));
  ASSERT_TRUE(placeholder(history));
  EXPECT_EQ(placeholder(history)->type(), "made");
  EXPECT_EQ(history->GetParams(), QString::fromLatin1(kParams));
  EXPECT_EQ(pageClassOf(other), "CTradeTodayView") << "another class's row keeps its own maker";
  if (!saved) {
    credit::registerPageMaker("CHistoryTradeView", {});
    EXPECT_EQ(placeholder(make("panel_delievery"))->pageClass(), "CHistoryTradeView");
  }
  const credit::PageRow odd{QStringLiteral("t"), QStringLiteral("C"), QStringLiteral(" a = 1 ,b=,flag, c=x=y")};
  const QHash<QString, QString> parsed = credit::pageArguments(odd);
  EXPECT_EQ(parsed.value("a"), "1");
  EXPECT_TRUE(parsed.contains("b") && parsed.value("b").isEmpty());
  EXPECT_TRUE(parsed.contains("flag"));
  EXPECT_EQ(parsed.value("c"), "x=y");
  EXPECT_TRUE(credit::pageFlag(odd, QStringLiteral("a")));
  EXPECT_FALSE(credit::pageFlag(odd, QStringLiteral("flag")));
}

TEST_F(CreditFactory, PanelFormsGetTheirTitleAndViewTypeOne) {
  struct Form {
    const char *type, *title, *windowTitle;
    int buySell, creditType;
  } const forms[] = {{"panel_buy", "普通买入", "信用买入", 0, 0},  {"panel_sell", "普通卖出", "信用卖出", 1, 0},
                     {"panel_rzmr", "融资买入", "融资买入", 0, 1}, {"panel_mqhk", "卖券还款", "卖券还款", 1, 1},
                     {"panel_mqhq", "买券还券", "买券还券", 0, 2}, {"panel_rqmc", "融券卖出", "融券卖出", 1, 2}};
  for (const Form& f : forms) {
    auto page = make(f.type);
    auto* form = qobject_cast<CEntrustView*>(page.get());
    ASSERT_TRUE(form) << f.type;
    EXPECT_EQ(form->title(), QString::fromUtf8(f.title));
    EXPECT_EQ(form->viewType(), 1);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(f.windowTitle)) << "ordinary forms carry the credit side";
    EXPECT_EQ(form->form().entrustBtn->text(), f.buySell == 0 ? "买入" : "卖出") << f.type;
    EXPECT_EQ(form->form().shortSellLbl->isHidden(), f.creditType != 2) << f.type;
    EXPECT_FALSE(form->getEntrustModel()->isBatch());
  }
  // The single-order page's form keeps view type 0.
  auto single = make("sell_sec_repayment");
  auto* entrust = qobject_cast<CEntrustWidget*>(single.get());
  ASSERT_TRUE(entrust);
  EXPECT_EQ(entrust->orderPanel()->getEntrustView()->viewType(), 0);
  EXPECT_EQ(entrust->orderPanel()->getEntrustView()->title(), "卖券还款");
  // The delivery panel is a page of its own class, titled by its maker.
  auto history = make("panel_delievery");
  EXPECT_EQ(pageClassOf(history), "CHistoryTradeView");
  EXPECT_EQ(history->windowTitle(), "交割单(信用)");
}

// The caption the page editor puts in the panel's caption row is the
// account caption bar, whose title follows the page's; the caller owns it.
TEST_F(CreditFactory, TheCaptionFollowsThePageTitle) {
  auto page = make("panel_margin");
  std::unique_ptr<QWidget> caption(page->GetCaption());
  auto* bar = qobject_cast<CZoCaptionBar*>(caption.get());
  ASSERT_TRUE(bar);
  QLabel* label = bar->form().title;
  EXPECT_EQ(label->text(), QString::fromUtf8("保证金"));
  page->setWindowTitle("X");
  EXPECT_EQ(label->text(), "X");
  EXPECT_EQ(caption->parentWidget(), nullptr);
}

// The shared endpoint is subscribed before the first page exists, so that
// page hears what is published afterwards.
TEST_F(CreditFactory, APageOfTheFirstCallHearsLaterGlobalMessages) {
  EXPECT_EXIT(
      {
        auto page = make("cancel");
        QSignalSpy heard(page.get(), SIGNAL(globalMessage(QString, QByteArray)));
        LocalCommunication::EndPoint sender;
        sender.connect(orvex::platform::applicationDirPath());
        sender.sendMessage("Global", "Stock", R"({"cmd":"RefreshTableData"})");
        sender.sendMessage("Global", "AccountChanged", R"({"cmd":"AccountChanged","accountList":["1"]})");
        sender.sendMessage("Global", "Trade", R"({"cmd":"openLogin"})");
        const bool both = orvex::testing::waitUntil([&] { return heard.count() >= 2; }, orvex::testing::kEventMs, 5);
        QCoreApplication::processEvents();
        const bool stock = both && heard.at(0).at(0).toString() == "Stock" &&
                           heard.at(0).at(1).toByteArray().contains("RefreshTableData");
        const bool account = both && heard.at(1).at(0).toString() == "AccountChanged";
        std::_Exit(!both ? 1 : !stock ? 2 : !account ? 3 : heard.count() != 2 ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CreditFactory, WithoutTheTradeModulePagesAreStillMade) {
  EXPECT_EXIT(
      {
        QTemporaryDir empty;
        qputenv("ORVEX_APPDIR", empty.path().toUtf8());
        auto page = make("margin_buy");
        const bool unbound = !g_sub_ptr && !g_unsub_ptr && !g_unsub_all_ptr;
        std::_Exit(!page ? 1 : !g_endpoint ? 2 : !unbound ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A library called "libzocomm.so" on the loader's search path is never
// taken for the trade module. The child starts with that search path.
TEST_F(CreditFactory, TheModuleIsTakenFromTheApplicationFolderOnly) {
  QTemporaryDir empty;
  const QByteArray app = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", empty.path().toUtf8());
  qputenv("LD_LIBRARY_PATH", QByteArray(ORVEX_TEST_DIR "/trade_standin/full"));
  EXPECT_EXIT(
      {
        auto page = make("buy");
        std::_Exit(!page ? 1 : g_sub_ptr ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  qunsetenv("LD_LIBRARY_PATH");
  qputenv("ORVEX_APPDIR", app);
}

// The first call installs the library's catalogue of the user's language:
// the English one, and the traditional one made at build time.
int titleInLanguage(const char* language, const char* expected) {
  const QString file = orvex::platform::applicationHomePath() + "/config/system_settings.ini";
  QDir().mkpath(QFileInfo(file).path());
  QSettings(file, QSettings::IniFormat).setValue("UI/language", language);
  auto page = make("panel_position");
  QFile::remove(file);
  return page && page->windowTitle() == QString::fromUtf8(expected) ? 0 : 1;
}

TEST_F(CreditFactory, TitlesFollowTheUsersLanguage) {
  EXPECT_EXIT(std::_Exit(titleInLanguage("zh_TW", "持倉(信用)")), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::_Exit(titleInLanguage("en_US", "Positions (Credit)")), ::testing::ExitedWithCode(0), "");
}

}  // namespace

int registered = (::testing::AddGlobalTestEnvironment(new CreditEnvironment), 0);
