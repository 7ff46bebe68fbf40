// What the credit pages show when every request they send ends with the
// session's time-out, or with an answer that is no JSON: their own words,
// never the text of the answer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include <memory>

#include "common/controls/zo_trade_page.h"
#include "testing/credit_functions.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/page_table.h"

namespace {

using orvex::testing::ScriptedTrade;

const QString kPageParams = QStringLiteral(R"({"custid":"120000888","needRefresh":true})");

// Signs of an answer's own text on screen.
bool looksLikeAnswerText(const QString& text) {
  for (const char* sign : {"RTS Time out", "network error!", "\"code\"", "\"msg\"", "{\"", "not json"})
    if (text.contains(QLatin1String(sign))) return true;
  return false;
}

// The texts a widget tree shows: labels and buttons with their tooltips.
QStringList shownTexts(const QWidget& root) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>()) texts << label->text() << label->toolTip();
  return texts;
}

class TimeOutTexts : public ::testing::TestWithParam<ScriptedTrade::Answer> {};

// Each page of the factory's table, made, refreshed and answered: its
// labels and every box it opened.
TEST_P(TimeOutTexts, NoPageShowsTheAnswersText) {
  ScriptedTrade trade;
  trade.login("120000888", "120000889", "120000887");
  for (const char* funcid : orvex::testing::kCreditPageFuncids) trade.answer(funcid, GetParam());
  orvex::testing::DialogResponder responder;
  QStringList boxes;
  responder.actOnAll([&boxes](QDialog* box) {
    boxes << shownTexts(*box);
    box->reject();
  });
  int made = 0;
  for (const credit::PageRow& row : credit::pageTable()) {
    const credit::PageMaker* maker = credit::findPageMaker(row.pageClass);
    if (!maker) continue;
    std::unique_ptr<CZoTradePage> page((*maker)(&trade, kPageParams, row));
    ASSERT_TRUE(page) << qPrintable(row.type);
    ++made;
    page->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAllAnswers()) << qPrintable(row.type);
    orvex::testing::settle(30);
    const QStringList shown = shownTexts(*page) + boxes;
    boxes.clear();
    for (const QString& text : shown) EXPECT_FALSE(looksLikeAnswerText(text)) << qPrintable(row.type) << ": " << qPrintable(text);
  }
  EXPECT_GT(made, 20) << "the table's pages were made";
  EXPECT_GT(trade.sentCount(), 20) << "the pages asked their queries";
}

ScriptedTrade::Answer noJsonAnswer() {
  ScriptedTrade::Answer a;
  a.raw = QStringLiteral("not json {");
  return a;
}

INSTANTIATE_TEST_SUITE_P(Answers, TimeOutTexts, ::testing::Values(ScriptedTrade::timeout(), noJsonAnswer()),
                         [](const ::testing::TestParamInfo<ScriptedTrade::Answer>& info) {
                           return std::string(info.param.raw.isEmpty() ? "TimeOut" : "NoJson");
                         });

}  // namespace
