// What the credit pages ask once the gateway can take requests again after
// its link was lost: every query of every page and form, the figures of a
// typed code (可买 and the other quantities) included, whichever way the
// link comes back: at once; one link at a time (the one that carries no
// credit request first, when the trader has a link but refuses every
// request); or with every query refused by the gateway. While only the
// other link is back nothing is asked, so that nothing is refused unsent
// and no "请求失败!" comes; each way ends with the new figures, or the
// empty mark beside the refusal.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>

#include <functional>
#include <memory>
#include <vector>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_page.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/page_table.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/tests/figure_pages.h"

namespace reconnect {

using figurepages::as;
using figurepages::bankFund;
using figurepages::collateralWithCode;
using figurepages::dueShown;
using figurepages::heldShare;
using figurepages::kParams;
using figurepages::repayment;

using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;
using Links = ScriptedTrade::Links;

const ScriptedTrade::Answer kRefusal = ScriptedTrade::error(-150, QStringLiteral("请联系营业部"));

enum class Return { AtOnce, OneAtATime, AllRefused };

struct Way {
  const char* what;
  Return how;
};

const Way kWays[] = {{"the link back at once", Return::AtOnce},
                     {"the links back one at a time", Return::OneAtATime},
                     {"the link back with every query refused", Return::AllRefused}};

class Reconnect : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  Reconnect() {
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    credit::creditSettings().linkPollMs = 10;
    session = trade.login("120000888", "120000889", "120000887");
    session->SetCreditGdInfo("1", "E018880001");
    session->SetGdInfo("1", "A018880001");
    // Every box is accepted, and its text kept.
    responder.actOnAll([this](QDialog* dialog) {
      boxes << orvex::testing::describeDialog(dialog).text;
      dialog->done(QDialog::Accepted);
    });
  }
  ~Reconnect() override {
    credit::creditSettings() = credit::CreditSettings();
    IniManager::resetForTests();
  }

  // Until every request sent is answered and handled, follow-ups included.
  void answerAll() {
    for (int round = 0; round < 3; ++round) {
      ASSERT_TRUE(waitUntil([&] { return trade.answered() >= trade.sentCount() - trade.refusedCount(); }));
      orvex::testing::settle(40);
    }
  }
  // The function ids asked (and taken) from the `from`th request on.
  QSet<QString> askedSince(int from) const {
    QSet<QString> ids;
    const QList<ScriptedTrade::Sent> sent = trade.sent();
    for (int i = from; i < sent.size(); ++i)
      if (!sent.at(i).refused) ids.insert(sent.at(i).funcid);
    return ids;
  }
  // The requests from the `from`th on, as the log of a failure.
  QString sentSince(int from) const {
    QStringList ids;
    const QList<ScriptedTrade::Sent> sent = trade.sent();
    for (int i = from; i < sent.size(); ++i) ids << sent.at(i).funcid + (sent.at(i).refused ? "(refused)" : "");
    return ids.join(' ');
  }
  int notSentBoxes() const {
    int n = 0;
    for (const QString& text : boxes)
      if (text.contains(QStringLiteral("请求失败"))) ++n;
    return n;
  }

  // The link taken away until the page has seen it, then brought back the
  // way given, `answers` (the new figures) scripted meanwhile; `refused`
  // are the queries the gateway refuses for Return::AllRefused. The
  // requests asked from the link's return on are answered.
  void reconnect(CCreditPage* page, Return how, const std::function<void()>& answers, const QSet<QString>& refused,
                 bool asks = true) {
    trade.setLinked(false);
    ASSERT_TRUE(waitUntil([&] { return !page->linkReady(); }));
    answers();
    if (how == Return::AllRefused)
      for (const QString& funcid : refused) trade.answerOnly(funcid, kRefusal);
    const int sent = trade.sentCount();
    const int refusedBefore = trade.refusedCount();
    const int notSent = notSentBoxes();
    if (how == Return::OneAtATime) {
      trade.setLinks(Links::OtherOnly);
      // The looks while the other link only is back ask nothing.
      for (int look = 0; look < 5; ++look) {
        EXPECT_FALSE(page->lookAtLink()) << look;
        orvex::testing::settle(20);
      }
      EXPECT_EQ(trade.sentCount(), sent) << "asked before the link for it was ready";
      EXPECT_FALSE(page->linkReady());
    }
    trade.setLinked(true);
    ASSERT_TRUE(waitUntil([&] { return page->linkReady(); }));
    if (asks) {
      ASSERT_TRUE(waitUntil([&] { return trade.sentCount() > sent; })) << "nothing asked again";
    }
    answerAll();
    EXPECT_EQ(trade.refusedCount(), refusedBefore) << "a request was refused unsent";
    EXPECT_EQ(notSentBoxes(), notSent) << "a \"请求失败!\" came";
  }

  orvex::testing::TempFolders folders;
  ScriptedTrade trade;
  orvex::testing::DialogResponder responder;
  orvex::testing::ScriptedSession* session = nullptr;
  QStringList boxes;
};

// Every page of the factory's table asks every query of its refresh again.
TEST_F(Reconnect, EveryPageAsksItsQueriesAgainOnceTheGatewayCanTakeThem) {
  int made = 0;
  for (const Way& way : kWays) {
    for (const credit::PageRow& row : credit::pageTable()) {
      const credit::PageMaker* maker = credit::findPageMaker(row.pageClass);
      if (!maker) continue;
      std::unique_ptr<CZoTradePage> made_page((*maker)(&trade, kParams, row));
      auto* page = qobject_cast<CCreditPage*>(made_page.get());
      ASSERT_NE(page, nullptr) << qPrintable(row.type);
      page->show();
      answerAll();
      int before = trade.sentCount();
      page->RefreshFormInfo();
      answerAll();
      QSet<QString> queries = askedSince(before);
      if (way.how == Return::AllRefused) {
        // What the refresh asks with every query refused (no follow-up of an answer).
        for (const QString& funcid : queries) trade.answerOnly(funcid, kRefusal);
        before = trade.sentCount();
        page->RefreshFormInfo();
        answerAll();
        queries = askedSince(before);
      }
      const int since = trade.sentCount();
      reconnect(page, way.how, [] {}, queries, !queries.isEmpty());
      const QSet<QString> again = askedSince(since);
      EXPECT_TRUE(again.contains(queries)) << way.what << ", " << qPrintable(row.type) << ": asked "
                                           << qPrintable(QStringList(again.values()).join(' ')) << " of "
                                           << qPrintable(QStringList(queries.values()).join(' ')) << "; since "
                                           << qPrintable(sentSince(before));
      ++made;
      // Each page's own answers again for the next.
      for (const QString& funcid : queries) trade.answerOnly(funcid, ScriptedTrade::rows({}));
    }
  }
  EXPECT_GE(made, 3 * 40) << "pages made";
}

QJsonObject issue(const QString& code, const QString& price, const QString& maxqty) {
  return QJsonObject{{"stkcode", code},        {"stkname", "新股一"},  {"market", "1"},
                     {"fixprice", price},      {"substktype", "0"},   {"sbstatus", "0"},
                     {"newmaxqty", maxqty},    {"newminqty", "500"}};
}

// A page or form with figures: what it shows of them.
struct FiguresCase {
  const char* page;
  std::function<std::unique_ptr<CCreditPage>(ScriptedTrade*)> make;
  // Answers before the link goes, and those of the gateway that comes back.
  QList<QPair<QString, ScriptedTrade::Answer>> before;
  QList<QPair<QString, ScriptedTrade::Answer>> after;
  std::function<QStringList(CCreditPage*)> shown;
  QStringList first;
  QStringList fresh;
  // Beside the refusal of every query.
  QStringList blank;
};

std::function<std::unique_ptr<CCreditPage>(ScriptedTrade*)> orderForm(int bs, int creditType) {
  return [bs, creditType](ScriptedTrade* t) {
    auto form = std::make_unique<CEntrustView>(t, kParams, bs, creditType, false);
    form->show();
    form->form().stockCodeLedt->setText("600000");
    return std::unique_ptr<CCreditPage>(std::move(form));
  };
}

QStringList orderFigures(CCreditPage* p) {
  const auto& ui = as<CEntrustView>(p)->form();
  return {ui.availableVolumeShowLbl->text(), ui.upperPriceShowLbl->text(), ui.shortSellShowLbl->text()};
}

TEST_F(Reconnect, EveryFigureOfAPageAndATypedCodeIsAskedAgain) {
  const QJsonObject fund = bankFund();
  const QJsonObject held = heldShare();
  QJsonObject heldLater = held;
  heldLater["stkavl"] = "800";
  const auto quantity = [](CCreditPage* p) {
    const QString text = as<CCollateralAndRepaymentView>(p)->form().availableVolumeLbl->text();
    for (const char* figure : {"500", "700", "800", "900"})
      if (text.contains(figure)) return QStringList{figure};
    return QStringList{text};
  };
  const auto stock = [](entrusttest::Fields changes) { return ScriptedTrade::rows({entrusttest::stockRow(changes)}); };
  const std::vector<FiguresCase> cases = {
      {"融资买入: 可买 of 600000", orderForm(0, 1),
       {{"420421", stock({})}, {"420410", ScriptedTrade::rows({{{"maxstkqty", "1954700"}}})},
        {"420625", ScriptedTrade::rows({})}},
       {{"420421", stock({{"upprice", "11.500"}})}, {"420410", ScriptedTrade::rows({{{"maxstkqty", "1200"}}})}},
       orderFigures, {"1954700", "11.00", "-"}, {"1200", "11.50", "-"}, {"-", "-", "-"}},
      {"普通买入: 可买 of 600000", orderForm(0, 0),
       {{"420421", stock({})}, {"420410", ScriptedTrade::rows({{{"maxstkqty", "30000"}}})}},
       {{"420410", ScriptedTrade::rows({{{"maxstkqty", "400"}}})}}, orderFigures, {"30000", "11.00", "-"},
       {"400", "11.00", "-"}, {"-", "-", "-"}},
      {"融券卖出: 可卖 and 可融 of 600000", orderForm(1, 2),
       {{"420421", stock({})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"maxpayqty", "0"}, {"sepremqty", "3000"}}})}},
       {{"420410", ScriptedTrade::rows({{{"maxstkqty", "600"}, {"maxpayqty", "0"}, {"sepremqty", "100"}}})}},
       orderFigures, {"5000", "11.00", "3000股"}, {"600", "11.00", "100股"}, {"-", "-", "-"}},
      {"直接还款: 还款金额", repayment("RZ"), {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})}},
       {{"420913", ScriptedTrade::rows({{{"fpaybal", "20.58"}}})}}, dueShown, {"10.29"}, {"20.58"}, {""}},
      {"息费还款: 还款金额", repayment("RQ"), {{"420913", ScriptedTrade::rows({{{"fpaybal", "10.29"}}})}},
       {{"420913", ScriptedTrade::rows({{{"fpaybal", "3.10"}}})}}, dueShown, {"10.29"}, {"3.10"}, {""}},
      {"新股申购: 额度 and 最大可申购", [](ScriptedTrade* t) { return std::make_unique<CNewStock>(t, kParams); },
       {{"410225", ScriptedTrade::rows({issue("780001", "12.50", "10000")})},
        {"410224", ScriptedTrade::rows({{{"secuid", "E018880001"}, {"market", "1"}, {"maxqty", "5000"},
                                          {"maxqty1", "3000"}}})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}})}},
       {{"410225", ScriptedTrade::rows({issue("780001", "13.00", "10000")})},
        {"410224", ScriptedTrade::rows({{{"secuid", "E018880001"}, {"market", "1"}, {"maxqty", "6000"},
                                          {"maxqty1", "3000"}}})},
        {"420410", ScriptedTrade::rows({{{"maxstkqty", "6000"}, {"sgmaxstkqty", "0"}}})}},
       [](CCreditPage* p) {
         const Ui_CNewStock* ui = as<CNewStock>(p)->form();
         return QStringList{ui->label_hu_v->text(), ui->lineEdit_price->text(), ui->label_maxcanbuy_v->text()};
       },
       {"5,000", "12.50", "5000"}, {"6,000", "13.00", "6000"}, {"--", "", ""}},
      {"担保品转入: the code's quantity", collateralWithCode("DBZR"), {{"420421", ScriptedTrade::rows({held})}},
       {{"420421", ScriptedTrade::rows({heldLater})}}, quantity, {"500"}, {"800"}, {""}},
      {"直接还券: the quantity to repay with", collateralWithCode("XQHQ"),
       {{"420421", ScriptedTrade::rows({held})}, {"420410", ScriptedTrade::rows({{{"maxstkqty", "700"}}})}},
       {{"420410", ScriptedTrade::rows({{{"maxstkqty", "900"}}})}}, quantity, {"700"}, {"900"}, {""}},
      {"银证转账: 资金查询", [](ScriptedTrade* t) { return std::make_unique<CBankTransfer>(t, kParams); },
       {{"420530", ScriptedTrade::rows({fund})}}, {{"420530", ScriptedTrade::rows({fund, fund})}},
       [](CCreditPage* p) { return QStringList{QString::number(as<CBankTransfer>(p)->fundModel()->rowCount())}; },
       {"1"}, {"2"}, {"0"}},
  };
  for (const Way& way : kWays) {
    for (const FiguresCase& c : cases) {
      // What the pages ask beside the queries under test: answered, empty
      // (also what an earlier case had refused).
      for (const ScriptedTrade::Sent& sent : trade.sent()) trade.answerOnly(sent.funcid, ScriptedTrade::rows({}));
      for (const char* funcid : {"410601", "410608", "410609", "420503", "420502", "420510", "420512", "420920",
                                 "420433", "420921", "420923", "411518", "411519", "420625", "420530"})
        trade.answerOnly(funcid, ScriptedTrade::rows({}));
      for (const auto& answer : c.before) trade.answerOnly(answer.first, answer.second);
      const int opened = trade.sentCount();
      const std::unique_ptr<CCreditPage> page = c.make(&trade);
      page->show();
      answerAll();
      page->RefreshFormInfo();
      answerAll();
      ASSERT_EQ(c.shown(page.get()), c.first) << c.page;
      // Every query the page asked while open is refused in the last way.
      reconnect(page.get(), way.how, [&] { for (const auto& answer : c.after) trade.answerOnly(answer.first, answer.second); },
                askedSince(opened));
      EXPECT_EQ(c.shown(page.get()), way.how == Return::AllRefused ? c.blank : c.fresh) << way.what << ", " << c.page;
    }
  }
}

}  // namespace reconnect
