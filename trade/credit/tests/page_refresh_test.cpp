// When the credit pages ask their queries again by themselves: a page
// asks again once the gateway link comes back (a page inside another one
// is the outer page's business, one without a session asks nothing), and
// the pages showing an account's balances ask for them again after an
// action moved that account's money or securities, never for another
// account's.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <memory>
#include <vector>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/placeholder_page.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/funds/balance_view.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/queries/query_to_date_credit_view.h"

namespace {

using orvex::testing::ScriptedTrade;
using orvex::testing::settle;
using orvex::testing::waitUntil;

const QString kParams = QStringLiteral(R"({"custid":"120000888"})");
const QString kOtherParams = QStringLiteral(R"({"custid":"120000999"})");

class PageRefresh : public ::testing::Test {
 protected:
  PageRefresh() {
    credit::creditSettings().linkPollMs = 10;
    session = trade.login("120000888", "120000889", "120000887");
    other = trade.login("120000999", "120000990", "120000998");
    // Every query the pages ask is answered, empty: no failure notice.
    for (const char* funcid : {"420530", "410601", "410608", "410609", "420913", "420921", "420923", "410225",
                               "410224", "420410", "420503", "420502", "420920", "420433", "420512",
                               "420510"})
      trade.answer(funcid, ScriptedTrade::rows({}));
    // A security the account holds: the collateral page asks no question.
    trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "600036"}, {"stkname", "招商银行"}, {"market", "1"},
                                                  {"secuid", "E018880001"}, {"stkavl", "500"}}}));
  }
  ~PageRefresh() override { credit::creditSettings() = credit::CreditSettings(); }
  // Requests of `funcid` sent since `before`: waited for until there are
  // `expected`, or for a while when none is; then a little more, for any
  // beyond them.
  int sentSince(const QString& funcid, int before, int expected) {
    if (expected > 0)
      waitUntil([&] { return trade.sentCount(funcid) - before >= expected; });
    else
      settle(300);
    settle(30);
    return trade.sentCount(funcid) - before;
  }

  ScriptedTrade trade;
  // A box nobody expects fails the test instead of waiting.
  orvex::testing::DialogResponder responder;
  QelmTrade::ILoginSession* session = nullptr;
  QelmTrade::ILoginSession* other = nullptr;
};

TEST_F(PageRefresh, APageAsksAgainWhenTheLinkComesBack) {
  auto page = std::make_unique<CQueryToDateCreditView>(&trade, kParams);
  auto alone = std::make_unique<CQueryToDateCreditView>(&trade, QStringLiteral(R"({"custid":"nobody"})"));
  // Inside another credit page, whose refresh reaches it.
  CPlaceholderPage outer(&trade, kParams, QString(), QString(), QString());
  auto* inner = new CQueryToDateCreditView(&trade, kParams);
  inner->setParent(&outer);
  const struct {
    const char* what;
    bool linked;
    int asked;
  } steps[] = {
      {"the link up all along", true, 0},
      {"the link gone", false, 0},
      {"the link back", true, 1},
      {"the link still up", true, 0},
      {"gone again", false, 0},
      {"back again", true, 1},
  };
  for (const auto& step : steps) {
    const int before = trade.sentCount("420433");
    trade.setLinked(step.linked);
    EXPECT_EQ(sentSince("420433", before, step.asked), step.asked) << step.what << ": one page with a session, the outer one's";
  }
}

// The rows listed before the link went are marked old in the caption
// until the page's query after the link's return is answered; a caption
// still querying or showing a failure has no rows to mark.
TEST_F(PageRefresh, ACaptionSaysItsRowsAreOldWhileTheLinkIsGone) {
  // The first query gets the fixture's empty list, the one after the link's return two rows.
  trade.answer("420433", ScriptedTrade::rows({{{"stkcode", "600000"}}, {{"stkcode", "600036"}}}));
  CQueryToDateCreditView page(&trade, kParams);
  const QList<CCreditCaption*> captions = page.findChildren<CCreditCaption*>();
  ASSERT_FALSE(captions.isEmpty());
  CCreditCaption* caption = captions.first();  // the list's, above the search row's
  const auto shown = [caption] { return caption->form().queryResult->text(); };
  page.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return shown() == QStringLiteral("查询结果：共「0」条记录"); })) << qPrintable(shown());

  trade.setLinked(false);
  ASSERT_TRUE(waitUntil([&] { return caption->isOld(); }));
  EXPECT_EQ(shown(), QStringLiteral("查询结果：共「0」条记录（连接已断开，数据未更新）"));
  const int before = trade.sentCount("420433");
  trade.setLinked(true);
  ASSERT_EQ(sentSince("420433", before, 1), 1);
  ASSERT_TRUE(trade.waitForAllAnswers());
  EXPECT_FALSE(caption->isOld());
  EXPECT_EQ(shown(), QStringLiteral("查询结果：共「2」条记录"));

  for (int state : {-2, -1, -3}) {
    caption->setQueryCounts(state, QStringLiteral("失败"));
    const QString before = shown();
    caption->markOld();
    EXPECT_FALSE(caption->isOld()) << state;
    EXPECT_EQ(shown(), before) << state;
  }
}

TEST_F(PageRefresh, ThePagesShowingBalancesAskAgainAfterTheirAccountMoved) {
  struct Case {
    const char* page;
    std::function<std::unique_ptr<QWidget>(const QString& params)> make;
    const char* funcid;  // asked again
  };
  const std::vector<Case> cases = {
      {"银证转账: its funds", [&](const QString& p) { return std::make_unique<CBankTransfer>(&trade, p); }, "420530"},
      {"直接还款: what is owed", [&](const QString& p) { return std::make_unique<CRepaymentView>(&trade, p, "RZ"); },
       "420913"},
      {"新股申购: today's issues", [&](const QString& p) { return std::make_unique<CNewStock>(&trade, p); }, "410225"},
      {"资金股份: the summary", [&](const QString& p) {
         return std::make_unique<CQueryAssetStockView>(&trade, p, false, true, nullptr, false);
       }, "420530"},
      {"资产负债: the sheet", [&](const QString& p) { return std::make_unique<BalanceView>(&trade, p); }, "420920"},
      {"担保品转入: the code's quantity", [&](const QString& p) {
         auto page = std::make_unique<CCollateralAndRepaymentView>(&trade, p, "DBZR");
         const QSignalBlocker quiet(page->form().stkCodeLedt);
         page->form().stkCodeLedt->setText("600036");
         return page;
       }, "420421"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> page = c.make(kParams);
    const std::unique_ptr<QWidget> another = c.make(kOtherParams);
    settle(30);
    int before = trade.sentCount(c.funcid);
    credit::AccountMoves::tell(other);
    EXPECT_EQ(sentSince(c.funcid, before, 1), 1) << c.page << ": the other account's page only";
    before = trade.sentCount(c.funcid);
    credit::AccountMoves::tell(session);
    EXPECT_EQ(sentSince(c.funcid, before, 1), 1) << c.page;
  }
}

// A move while the link is gone asks nothing (it could not go, and every
// refusal would bring a notice); the link back, the page asks again.
TEST_F(PageRefresh, AMoveWithoutALinkWaitsForTheLink) {
  BalanceView page(&trade, kParams);
  settle(30);
  trade.setLinked(false);
  settle(30);
  int before = trade.sentCount("420920");
  credit::AccountMoves::tell(session);
  EXPECT_EQ(sentSince("420920", before, 0), 0);
  before = trade.sentCount("420920");
  trade.setLinked(true);
  EXPECT_EQ(sentSince("420920", before, 1), 1) << "asked once the link is back";
}

// A move while only the other link is back (the one that carries no
// credit request): nothing is asked, so nothing is refused unsent; the
// page owes the query and asks at its first look with the link ready,
// even one that never found the link gone.
TEST_F(PageRefresh, AMoveWhileTheOtherLinkOnlyIsBackIsAskedOnceTheLinkIsReady) {
  credit::creditSettings().linkPollMs = 1000000;  // the test looks itself
  BalanceView page(&trade, kParams);
  settle(30);
  ASSERT_TRUE(page.linkReady());
  int before = trade.sentCount("420920");
  trade.setLinks(ScriptedTrade::Links::OtherOnly);
  credit::AccountMoves::tell(session);
  EXPECT_EQ(sentSince("420920", before, 0), 0) << "asked before the link for it was ready";
  EXPECT_EQ(trade.refusedCount(), 0);
  trade.setLinks(ScriptedTrade::Links::Both);
  before = trade.sentCount("420920");
  EXPECT_FALSE(page.lookAtLink()) << "the look never found it gone";
  EXPECT_EQ(sentSince("420920", before, 1), 1) << "the owed query";
  before = trade.sentCount("420920");
  page.lookAtLink();
  EXPECT_EQ(sentSince("420920", before, 0), 0) << "owed once";
  EXPECT_EQ(trade.refusedCount(), 0);
}

}  // namespace
