// How the credit pages show what went wrong: the gateway's texts as the
// characters they are wherever they land, one notice at a time whichever
// pages they come from, and the order form's hint, holder row and button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>

#include "common/platform/program_ending.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/refusal_text.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/message_tooltip.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/queries/query_margin_view.h"

namespace noticedisplay {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::settle;
using orvex::testing::waitUntil;

const QString kMarkup = QStringLiteral("<b>系统</b><font color=red>繁忙</font><br>请稍后");

// The notices open now.
int openNotices() {
  int open = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<CZoDialog*>(window) && window->isVisible()) ++open;
  return open;
}

QString noticeText(QDialog* dialog) {
  const QLabel* label = dialog->findChild<QLabel*>("msg_lbl");
  return dialog->windowTitle() + "|" + (label ? label->text() : QString());
}

class Notices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  void TearDown() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(orvex::kProgramClosingProperty, false);
  }
};

// Pages not in view fail while a notice is open: their notices wait and
// come one after another, never stacked; the calls return at once; the
// same notice twice is one.
TEST_F(Notices, OneNoticeAtATimeWhicheverPagesTheyComeFrom) {
  DialogResponder responder;
  QStringList seen;
  int mostOpen = 0;
  bool returned = false;
  const auto record = [&](QDialog* dialog) {
    seen << noticeText(dialog);
    mostOpen = std::max(mostOpen, openNotices());
    dialog->accept();
  };
  responder.act([&](QDialog* dialog) {
    seen << noticeText(dialog);
    // Three other pages fail meanwhile, one of them twice.
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    CZoDialog::information("申购", "额度查询失败", "确定", nullptr);
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    CZoDialog::information("提示", "系统忙", "确定", nullptr);
    returned = true;
    mostOpen = std::max(mostOpen, openNotices());
    EXPECT_EQ(CZoDialog::queuedNoticeCount(), 3);
    dialog->accept();
  });
  responder.act(record);
  responder.act(record);
  responder.act(record);
  CZoDialog::information("委托", "委托失败：资金不足（错误代码：-1）", "确定", nullptr);
  EXPECT_TRUE(returned) << "the other pages' calls returned while the first notice was open";
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(seen, QStringList({"委托|委托失败：资金不足（错误代码：-1）", "还款|还款失败：柜台忙（错误代码：-5）",
                               "申购|额度查询失败", "提示|系统忙"}));
  EXPECT_EQ(CZoDialog::queuedNoticeCount(), 0);
}

// The "请求失败!" box runs no loop of its own: what waits for it follows
// from the event loop once it is closed.
TEST_F(Notices, NoticesWaitingForTheRequestFailedBoxFollowIt) {
  DialogResponder responder;
  QStringList seen;
  QPointer<QDialog> failed;
  responder.act([&](QDialog* dialog) { failed = dialog; });  // left open
  CZoDialog::requestError();
  ASSERT_TRUE(waitUntil([&] { return !failed.isNull(); }));
  responder.act([&](QDialog* dialog) {
    seen << noticeText(dialog);
    EXPECT_EQ(openNotices(), 1);
    dialog->accept();
  });
  CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
  EXPECT_TRUE(seen.isEmpty()) << "it waits while the box is open";
  failed->accept();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen.first(), "还款|还款失败：柜台忙（错误代码：-5）");
}

// At an end the open notice is declined and nothing that waited shows.
TEST_F(Notices, AtAnEndWaitingNoticesAreDropped) {
  DialogResponder responder;
  int shown = 0;
  responder.act([&](QDialog* dialog) {
    ++shown;
    CZoDialog::information("还款", "还款失败：柜台忙（错误代码：-5）", "确定", nullptr);
    QCoreApplication::instance()->setProperty(orvex::kProgramClosingProperty, true);
    CZoDialog::information("申购", "额度查询失败", "确定", nullptr);
    dialog->reject();  // as the program's end declines it
  });
  CZoDialog::information("委托", "委托失败：资金不足（错误代码：-1）", "确定", nullptr);
  settle(20);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CZoDialog::queuedNoticeCount(), 0);
}

TEST(RefusalText, WordsReasonAndCode) {
  const struct {
    const char* text;
    int code;
    const char* said;
  } cases[] = {
      {"[-150]证券600036不允许办理该业务", -150, "委托失败：证券600036不允许办理该业务（错误代码：-150）"},
      {"[-251011]转入数量超过可用数量", -1, "委托失败：转入数量超过可用数量（错误代码：-251011）"},
      {"-990[-150906090]委托已成交，不能撤单", 0, "委托失败：委托已成交，不能撤单（错误代码：-150906090）"},
      {"{系统忙}", -1, "委托失败：系统忙（错误代码：-1）"},
      {"柜台忙", 0, "委托失败：柜台忙"},
      {"", -7, "委托失败（错误代码：-7）"},
      {"<b>x</b>", 12, "委托失败：<b>x</b>（错误代码：12）"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(credit::refusalText("委托失败", QString::fromUtf8(c.text), c.code).toStdString(), c.said) << c.text;
}

class Display : public entrusttest::FormTest {};

// Every place a gateway text lands shows it as the characters it is.
TEST_F(Display, GatewayTextsArePlainTextWherever) {
  struct Shown {
    Qt::TextFormat format;
    QString text;
  };
  const struct {
    const char* place;
    std::function<Shown()> show;
  } cases[] = {
      {"the transfer page's caption",
       [] {
         ScriptedTrade local;
         local.login("c1", "880001", "880000");
         local.answer("420530", ScriptedTrade::error(-1, kMarkup));
         CBankTransfer page(&local, R"({"custid":"c1"})");
         EXPECT_TRUE(local.waitForAnswers(1));
         const auto* label = page.findChild<QLabel*>("label_result");
         return Shown{label->textFormat(), label->text()};
       }},
      {"a list page's caption",
       [] {
         ScriptedTrade local;
         local.login("120000888", "120000889");
         local.answer("420911", ScriptedTrade::error(-1, kMarkup));
         CQueryMarginView page(&local, R"({"custid":"120000888"})", false);
         page.RefreshFormInfo();
         EXPECT_TRUE(local.waitForAnswers(1));
         const QLabel* label = page.caption()->form().queryResult;
         return Shown{label->textFormat(), label->text()};
       }},
      {"the subscription page's caption",
       [] {
         ScriptedTrade local;
         local.login("c1", "880001", "770001");
         local.answer("410225", ScriptedTrade::error(-1, kMarkup));
         local.answer("410224", ScriptedTrade::rows({}));
         CNewStock page(&local, QStringLiteral(R"({"custid":"c1"})"));
         page.RefreshFormInfo();
         EXPECT_TRUE(local.waitForAnswers(2));
         const QLabel* label = page.form()->resultLbl;
         return Shown{label->textFormat(), label->text()};
       }},
      {"the order form's hint",
       [this] {
         auto view = form(0, 1);
         trade.answer("420421", ScriptedTrade::error(-1, kMarkup));
         const int before = trade.answered();
         view->form().stockCodeLedt->setText("600001");
         EXPECT_TRUE(trade.waitForAnswers(before + 1));
         const QLabel* label = view->messageTip()->messageLabel();
         return Shown{label->textFormat(), label->text()};
       }},
      {"the order form's maximum",
       [this] {
         trade.setDelivery("420410", ScriptedTrade::Delivery::Worker);
         trade.answer("420410", ScriptedTrade::error(-1, kMarkup));
         auto view = form(0, 1);
         load(*view, entrusttest::stockRow());
         const QLabel* label = view->form().availableVolumeShowLbl;
         EXPECT_TRUE(waitUntil([&] { return label->text() != "-"; }));
         // Too wide for the label: it ends in "…", its tool tip shows it all.
         const QString whole = label->toolTip().isEmpty()
                                   ? label->text()
                                   : QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText();
         return Shown{label->textFormat(), whole};
       }},
      {"a notice",
       [] {
         DialogResponder responder;
         Shown shown{Qt::AutoText, QString()};
         responder.act([&](QDialog* dialog) {
           const QLabel* label = dialog->findChild<QLabel*>("msg_lbl");
           shown = {label->textFormat(), label->text()};
           dialog->accept();
         });
         CZoDialog::information("提示", kMarkup, "确定", nullptr);
         return shown;
       }},
      {"a result box",
       [] {
         CTradeMessageBox box("撤单");
         box.SetTotalCounts(1);
         box.SetMessages(kMarkup);
         return Shown{Qt::PlainText, box.form().textBrowser->toPlainText().mid(QString("第1笔：").size())};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    const Shown shown = c.show();
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text.toStdString(), kMarkup.toStdString());
  }
}

// A refused code's reason stays readable under the code field: without
// the gateway's code, every line of it, and no fading.
TEST_F(Display, TheOrderFormsHintKeepsTheReasonReadable) {
  auto view = form(0, 1);
  const QString reason = QStringLiteral("证券600036不允许办理该业务，请携带身份证件到开户营业部办理相关业务的开通手续后再委托，"
                                        "详情请咨询客服热线或您的客户经理");
  trade.answer("420421", ScriptedTrade::error(-150, "[-150]" + reason));
  const int before = trade.answered();
  view->form().stockCodeLedt->setText("600036");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  CMessageToolTip* tip = view->messageTip();
  const QLabel* label = tip->messageLabel();
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(label->text(), reason);
  EXPECT_GT(label->heightForWidth(label->width()), 2 * label->fontMetrics().lineSpacing()) << "several lines";
  EXPECT_GE(tip->height(), label->y() + label->heightForWidth(label->width())) << "no line cut off";
  EXPECT_LE(tip->width(), view->width());
  EXPECT_EQ(tip->graphicsEffect(), nullptr) << "no fading";
  // Another code puts it away.
  trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
  view->form().stockCodeLedt->setText("600000");
  EXPECT_FALSE(tip->isVisible());
}

// The holder row has its place before the first stock shows it: the
// fields below stay where the user may be clicking.
TEST_F(Display, TheHolderRowIsReservedBeforeTheFirstStock) {
  auto view = form(0, 1);
  settle(20);
  const QWidget* price = view->form().entrustPriceDsbx;
  const int before = price->mapTo(view.get(), QPoint()).y();
  ASSERT_FALSE(view->form().secuidCombx->isVisible());
  load(*view, entrusttest::stockRow());
  settle(20);
  ASSERT_TRUE(view->form().secuidCombx->isVisible()) << "two holder accounts in Shanghai";
  EXPECT_EQ(price->mapTo(view.get(), QPoint()).y(), before);
}

// Every single-order form's button names its limit type once a stock is
// in, the short sale's as well.
TEST_F(Display, EveryFormsButtonNamesTheLimitType) {
  const struct {
    int bs, creditType;
    const char* text;
  } cases[] = {{0, 0, "限价买入"}, {1, 0, "限价卖出"}, {0, 1, "限价买入"},
               {1, 1, "限价卖出"}, {0, 2, "限价买入"}, {1, 2, "限价卖出"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bs << "/" << c.creditType);
    auto view = form(c.bs, c.creditType);
    load(*view, entrusttest::stockRow());
    EXPECT_EQ(view->form().entrustBtn->text().toStdString(), c.text);
  }
}

}  // namespace noticedisplay
