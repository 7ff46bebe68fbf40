// The stock caption bar on a stock panel's host: titles by domain and
// block, the code entry and the stock chosen there.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "quote/boards/small_pk.h"
#include "quote/boards/tests/strip_fixture.h"
#include "quote/facade/block_records.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/keyguy/key_guy.h"
#include "quote/services/pinyin.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;

class CaptionBar : public boardstest::StripFixture {
 protected:
  // The panel gets its stock before the bar is created, so the bar starts out with that stock's
  // title. It is shown because Qt reports children of a hidden widget as not visible, which would
  // spoil the checks on label and entry.
  CStockCaptionBar& bar(const tagCodeWithMultiNames& s) {
    COrvexWidget& host = addPanel(41, QSize(400, 80));
    panelOf<CPTSmallPK>(host).setPanelAttributeValue(kAttributeStock, s);
    auto* made = qobject_cast<CStockCaptionBar*>(host.createCaptionBar());
    EXPECT_NE(made, nullptr);
    made->show();
    return *made;
  }
  // sendEvent delivers the press before it returns, so a test can check the result on the next
  // line.
  void click(CStockCaptionBar& b, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, b.mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &press);
  }
  // Imitates what the wizard hands back for a stock: content type 3 and the key as a string. A
  // JSON number is a double and would lose digits of a 64-bit key above 2^53.
  static QJsonObject chosen(const tagCodeWithMultiNames& s) {
    QJsonObject o = BuildStock(s);
    o.insert("content_type", 3);
    o.insert("nkey", QString::number(s.nkey));
    return o;
  }
};

TEST_F(CaptionBar, TheFormAndItsTitlesByDomain) {
  CStockCaptionBar& b = bar(stock(1, "600000"));
  EXPECT_EQ(b.size(), QSize(563, 31));
  EXPECT_EQ(b.edit()->objectName(), "lineEdit");
  EXPECT_EQ(b.edit()->geometry(), QRect(0, 0, 60, 31));
  EXPECT_EQ(b.label()->objectName(), "label");
  EXPECT_EQ(b.edit()->property("filter").value<StockCodeType>(), StockCodeType::all);

  // One area and one concept block.
  CConfig& config = context->config();
  // The configuration lists blocks by code only; the block names expected further down do not come
  // from this text.
  ASSERT_TRUE(config.saveRemoteBlock(20261216, "<config><bigblock code=\"DYBK\"><block code=\"880380\" "
                                               "setcode=\"SH\"><SH600519/></block></bigblock><bigblock "
                                               "code=\"CONCEPT\"><block code=\"880952\" setcode=\"SH\">"
                                               "<SZ002415/></block></bigblock></config>"));
  ASSERT_TRUE(config.loadQuoteConfig());
  ASSERT_EQ(config.getAllAreaBlock().size(), 1);
  const QString firstArea = "酿酒";
  const QString concept1000;  // beyond the one configured block
  // Domain 100 stands for the first area and 300 for the first concept, so 1300 asks for concept
  // 1000. With one concept configured its title is empty, yet it still counts as a domain title.
  // From 1301 on, as for 99 and 6, the expected title comes from the GPType table, and -1 brings
  // back the stock's own.
  struct Case {
    int domain;
    QString title;
    bool titleShown;
  } cases[] = {
      {-1, "600000 浦发银行", false},
      {100, firstArea, true},
      {1300, concept1000, true},
      {300, "芯片", true},
      {1301, config.getGPType().value(1301), true},
      {99, config.getGPType().value(99), true},
      {6, config.getGPType().value(6), true},
  };
  // One bar runs through all cases, so each domain must also replace the title left by the one
  // before.
  for (const Case& c : cases) {
    b.setDomain(c.domain);
    EXPECT_EQ(b.title(), c.title) << c.domain;
    EXPECT_EQ(b.titleShown(), c.titleShown) << c.domain;
    EXPECT_TRUE(b.label()->isVisible());
    EXPECT_FALSE(b.edit()->isVisible());
  }
  // The expected title was read from the same table the case relies on; an empty entry there would
  // have let the case pass without proving anything.
  EXPECT_FALSE(config.getGPType().value(6).isEmpty());

  // A domain title stays over a new stock until the stock title returns.
  b.setDomain(100);
  // The new stock is taken in although the title hides it, as the return to -1 shows.
  b.setCurrentStock(stock(0, "000001"));
  EXPECT_EQ(b.title(), firstArea);
  click(b, QPoint(10, 10));  // no entry under a title
  EXPECT_FALSE(b.edit()->isVisible());
  b.setDomain(-1);
  EXPECT_EQ(b.title(), "000001 平安银行");
  // The invalid stock leaves everything as it was.
  b.setCurrentStock(context->invalidStock());
  // The bar does record that its stock is invalid; only the title keeps the last good one.
  EXPECT_FALSE(b.stockValid());
  EXPECT_EQ(b.title(), "000001 平安银行");
  // A block's title covers the stock title like a domain does, and a null block uncovers it.
  b.setBlock(&config.getAllAreaBlock().first());
  EXPECT_EQ(b.title(), firstArea);
  b.setBlock(nullptr);
  EXPECT_EQ(b.title(), "000001 平安银行");
}

TEST_F(CaptionBar, TheCodeAreaOpensTheEntryAndOtherClicksCloseIt) {
  CStockCaptionBar& b = bar(stock(1, "600000"));
  // The entry is 60 pixels wide, so x = 59 is the last column that opens it and x = 60 the first
  // that closes it.
  click(b, QPoint(59, 10));
  EXPECT_TRUE(b.edit()->isVisible());
  EXPECT_FALSE(b.label()->isVisible());
  EXPECT_EQ(b.edit()->text(), "600000");
  // The whole code is selected, so typing replaces it.
  EXPECT_EQ(b.edit()->selectedText(), "600000");
  ASSERT_NE(b.keyGuy(), nullptr);
  CKeyGuy* wizard = b.keyGuy();
  click(b, QPoint(60, 10));
  EXPECT_FALSE(b.edit()->isVisible());
  EXPECT_TRUE(b.label()->isVisible());
  // The entry is already closed here, so this shows that a right click inside the code area does
  // not open it.
  click(b, QPoint(10, 10), Qt::RightButton);
  EXPECT_FALSE(b.edit()->isVisible());
  click(b, QPoint(10, 10));
  EXPECT_TRUE(b.edit()->isVisible());
  EXPECT_EQ(b.keyGuy(), wizard);  // made once

  // Both children follow the bar's height, including the label that is hidden at this point.
  b.resize(563, 40);
  EXPECT_EQ(b.edit()->height(), 40);
  EXPECT_EQ(b.label()->height(), 40);
}

TEST_F(CaptionBar, AStockChosenInTheWizardSwitchesThePanelAndIsAnnounced) {
  CStockCaptionBar& b = bar(stock(1, "600000"));
  auto& panel = panelOf<CPTSmallPK>(*hosts.back());
  // Both observers listen before anything is chosen, so the zero counts below cover the whole
  // sequence.
  BusObserver& inner = listen("msg", "in");
  BusObserver& outer = listen("msg", "out");
  click(b, QPoint(10, 10));

  // The shown stock: the entry closes and nothing is sent.
  b.keyguyFinished(chosen(stock(1, "600000")));
  EXPECT_FALSE(b.edit()->isVisible());
  // Something that is no stock only closes the entry.
  b.keyguyFinished(QJsonObject{{"content_type", 1}, {"code", "MACD"}});
  // Messages may arrive late. Without this pause the counts could be zero only because nothing had
  // been delivered yet.
  orvex::testing::settle(150);
  EXPECT_EQ(inner.count() + outer.count(), 0);

  b.keyguyFinished(chosen(stock(0, "000001")));
  // No message came before, so the first one seen on either side belongs to this choice.
  ASSERT_TRUE(inner.waitForCount(1));
  ASSERT_TRUE(outer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(outer.messages().first().msg).object();
  EXPECT_EQ(sent.value("cmd").toString(), "StockChanged");
  EXPECT_EQ(sent.value("stock").toObject().value("code").toString(), "000001");
  // The choice reaches the panel itself, not just the bar's title and the message.
  EXPECT_EQ(QString::fromLatin1(panel.currentStock().code), "000001");
  EXPECT_EQ(b.title(), "000001 平安银行");
}
