// The quote panel's form, its rows, the stock-information maps, the bus
// quotes with their colours, the clicks that hand a price to the form, the
// list delegate, and screenshots in both shipped skins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "skin/skin.h"
#include "testing/wait.h"
#include "trade/credit/common/color_font_manager.h"
#include "trade/credit/orders/tests/market_info_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using namespace marketinfotest;

// Each helper asks the colour manager again on every call, so expectations follow the skin in
// force. The result is compared with a label's whole style sheet, so it is complete style text and
// not a bare colour name.
QString up() { return CColorFontManager::instance()->getUpColor(); }
QString level() { return CColorFontManager::instance()->getLevelColor(); }
QString down() { return CColorFontManager::instance()->getDownColor(); }

// gtest builds a new fixture for each test, so mode 0 is set again before every test body creates
// its panel.
class Panel : public PanelTest {
 protected:
  Panel() { setMode(0); }
  // The panel's last price; the bus quote was shown when it is 10.00.
  static QString last(const CMarketInfoView& p) { return p.form().lastPriceShowLbl->text(); }
};

// Checks a panel that has been given no stock, map or quote. The other tests start from this
// state: "-" in the value labels and rows, two decimals, a unit of 100.
TEST_F(Panel, TheFormAndItsRowsAsLaidOut) {
  auto p = panel();
  const Ui_CMarketInfoView& ui = p->form();
  EXPECT_EQ(p->objectName(), "CMarketInfoView");
  EXPECT_EQ(p->windowTitle(), "Hqpk");
  EXPECT_EQ(p->minimumWidth(), 200);
  EXPECT_EQ(p->maximumWidth(), 200);
  EXPECT_EQ(ui.aksAndBidPriceList->height(), 215);
  EXPECT_EQ(ui.scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(ui.lastPriceLbl->text(), "现价:");
  EXPECT_EQ(ui.upLmtLbl->text(), "涨停:");
  EXPECT_EQ(ui.increasePercentLbl->text(), "涨幅:");
  EXPECT_EQ(ui.downLmtLbl->text(), "跌停:");
  EXPECT_EQ(ui.maxriserateLbl->text(), "涨跌幅限制：");
  EXPECT_EQ(ui.phVolumeLbl->text(), "盘后量");
  EXPECT_EQ(ui.phAmountLbl->text(), "盘后额");
  for (QLabel* value : {ui.lastPriceShowLbl, ui.upLmtShowLbl, ui.increasePercentShowLbl, ui.downLmtShowLbl})
    EXPECT_EQ(value->text(), "-") << qPrintable(value->objectName());
  // The percentage label is left out of this list. The other three values are prices, and clicking
  // one hands it to the form.
  for (QLabel* clickable : {ui.lastPriceShowLbl, ui.upLmtShowLbl, ui.downLmtShowLbl})
    EXPECT_EQ(clickable->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(p->priceDecimals(), 2);
  EXPECT_EQ(p->volumeUnit(), 100);

  // Asserted rather than expected, because the loop below reads the list's items by row without
  // checking them for null.
  ASSERT_EQ(ui.aksAndBidPriceList->count(), 10);
  // Asks run from the fifth down to the first, then bids from the first to the fifth, so the best
  // prices meet in the middle. Ask n sits in row 5 - n and bid n in row 4 + n: ask 1 is row 4, bid
  // 1 is row 5.
  const char* const sides[] = {"卖", "卖", "卖", "卖", "卖", "买", "买", "买", "买", "买"};
  const char* const levels[] = {"5", "4", "3", "2", "1", "1", "2", "3", "4", "5"};
  for (int row = 0; row < 10; ++row) {
    CItemWidget* item = p->item(row);
    ASSERT_TRUE(item) << row;
    EXPECT_EQ(item->sideLabel()->text(), sides[row]) << row;
    EXPECT_EQ(item->levelLabel()->text(), levels[row]) << row;
    // The side is also a dynamic property on the level label. A property that was never set reads
    // as an invalid variant, which toBool turns into false, so a missing mark fails here.
    EXPECT_TRUE(item->levelLabel()->property(row < 5 ? "sell" : "buy").toBool()) << row;
    EXPECT_EQ(item->GetPrice(), "-");
    EXPECT_EQ(item->getVolume(), "-");
    EXPECT_EQ(ui.aksAndBidPriceList->item(row)->sizeHint().height(), 20);
  }
  // One past the last row gives null, so callers can test the result instead of checking the range
  // first.
  EXPECT_FALSE(p->item(10));
  EXPECT_TRUE(qobject_cast<StyledDelegate*>(ui.aksAndBidPriceList->itemDelegate()));
}

// One row's value rules: "-" for no price, the volume kept unless both are
// empty, the colour against the previous close.
TEST_F(Panel, ARowShowsItsLevelAgainstThePreviousClose) {
  // A price of 9.9000005 against 9.9 is level, because a difference of 0.0000005 counts as equal,
  // yet its text is shown unrounded. "abc" reads as no price, and a real price with an empty
  // volume shows the volume as 0. Rows without a price take the level colour.
  struct Case {
    const char* price;
    const char* volume;
    double close;
    const char* shownPrice;
    const char* shownVolume;
    int colour;  // 0 up, 1 level, 2 down
  } cases[] = {
      {"0.00", "0", 9.9, "-", "-", 1},       {"0.00", "5", 9.9, "-", "5", 1},
      {"0.00", "", 9.9, "-", "-", 1},        {"abc", "7", 9.9, "-", "7", 1},
      {"9.90", "100", 9.9, "9.90", "100", 1}, {"10.01", "100", 9.9, "10.01", "100", 0},
      {"9.80", "100", 9.9, "9.80", "100", 2}, {"10.00", "", 9.9, "10.00", "0", 0},
      {"9.9000005", "1", 9.9, "9.9000005", "1", 1},
  };
  // One row serves all the cases, so each case also proves that the text and colour left by the
  // case before are replaced.
  CItemWidget row(1, true);
  for (const Case& c : cases) {
    row.setPriceColor(0);
    // The close goes in before the values, since the colours are checked straight after SetValue
    // with no further call to refresh them.
    row.setYesterdayClose(c.close);
    row.SetValue(c.price, c.volume);
    EXPECT_EQ(row.GetPrice(), c.shownPrice) << c.price << " " << c.volume;
    EXPECT_EQ(row.getVolume(), c.shownVolume) << c.price << " " << c.volume;
    const QString expected = c.colour == 0 ? up() : c.colour == 1 ? level() : down();
    EXPECT_EQ(row.priceLabel()->styleSheet(), expected) << c.price << " " << c.volume;
    EXPECT_EQ(row.volumeLabel()->styleSheet(), expected) << c.price << " " << c.volume;
  }
}

// Follows the code through a too short, a fitting and a too long entry. The market is taken only
// when its message names the stored code and is not empty, which is why 600001 and the empty
// market both leave it blank.
TEST_F(Panel, TypingACodeStoresOnlySixCharacters) {
  auto p = panel();
  p->stockChanged("60000");
  EXPECT_EQ(p->currentCode(), "");
  p->stockChanged("600000");
  EXPECT_EQ(p->currentCode(), "600000");
  p->subscribeMsgChanged("600001", "1");
  EXPECT_EQ(p->currentMarket(), "") << "another code's market is not taken";
  p->subscribeMsgChanged("600000", "");
  EXPECT_EQ(p->currentMarket(), "");
  p->subscribeMsgChanged("600000", "1");
  EXPECT_EQ(p->currentMarket(), "1");
  // A seventh character clears the stored code. Keeping 600000 would leave the panel following a
  // stock that the input no longer names.
  p->stockChanged("6000001");
  EXPECT_EQ(p->currentCode(), "");
}

// Stock-information maps: limits, the price-limit width of the funds that
// may move 20 %, the after-hours rows, the unit and the decimals.
TEST_F(Panel, StockInformationMapsShowLimitsAndMarks) {
  // The letters are compared with their case: "l" is not "L" and "y" is not "Y". The width shows
  // for types L and E at 20, but not for L at 10 or A at 20. A unit of 0 or one that is no number
  // falls back to 100.
  struct Case {
    Fields changes;
    bool rateShown;
    bool afterHours;
    int unit;
  } cases[] = {
      {{{"stk_type", "L"}, {"maxriserate", "20"}}, true, false, 100},
      {{{"stk_type", "E"}, {"maxriserate", "20"}}, true, false, 100},
      {{{"stk_type", "L"}, {"maxriserate", "10"}}, false, false, 100},
      {{{"stk_type", "A"}, {"maxriserate", "20"}}, false, false, 100},
      {{{"stk_type", "l"}, {"maxriserate", "20"}}, false, false, 100},
      {{{"unit", "0"}}, false, false, 100},
      {{{"unit", "1"}}, false, false, 1},
      {{{"unit", "abc"}}, false, false, 100},
      {{{"ph", "Y"}, {"ph_qty", "1200"}, {"ph_amt", "12000.00"}}, false, true, 100},
      {{{"ph", "y"}}, false, false, 100},
  };
  for (const Case& c : cases) {
    // Every case gets its own panel, so rows shown or units set by one case cannot carry over into
    // the next.
    auto p = following(c.changes);
    // Qt reports a child as invisible while its window is hidden, so without this call the checks
    // for shown labels would fail whatever the map said.
    p->show();
    const Ui_CMarketInfoView& ui = p->form();
    EXPECT_EQ(ui.maxriserateShowLbl->isVisible(), c.rateShown);
    EXPECT_EQ(ui.maxriserateLbl->isVisible(), c.rateShown);
    if (c.rateShown) {
      EXPECT_EQ(ui.maxriserateShowLbl->text(), "20%");
    }
    for (QLabel* label : {ui.phVolumeLbl, ui.phAmountLbl, ui.phVolumeShowLbl, ui.phAmountShowLbl})
      EXPECT_EQ(label->isVisible(), c.afterHours) << qPrintable(label->objectName());
    if (c.afterHours) {
      EXPECT_EQ(ui.phVolumeShowLbl->text(), "1200");
      EXPECT_EQ(ui.phAmountShowLbl->text(), "12000.00");
    }
    EXPECT_EQ(p->volumeUnit(), c.unit);
    // The limits are the same in every case, 10 % either side of the 9.90 close (9.90 x 1.1 =
    // 10.89, 9.90 x 0.9 = 8.91). A maxriserate of 20 does not move them, so they are not worked
    // out from that field.
    EXPECT_EQ(ui.upLmtShowLbl->text(), "10.89");
    EXPECT_EQ(ui.downLmtShowLbl->text(), "8.91");
  }
}

// The after-hours rows belong to the stock and not to a quote: a bus quote leaves them alone, and
// a new code hides them before any map for that code has arrived.
TEST_F(Panel, AfterHoursRowsStayUntilTheNextStock) {
  auto p = following({{"ph", "Y"}, {"ph_qty", "1200"}, {"ph_amt", "12000.00"}, {"decimals", "3"}});
  p->show();
  EXPECT_EQ(p->priceDecimals(), 3);
  // The quote carries ask 1 as 10.01. The map set three decimals, so the row must read 10.010,
  // which shows that bus prices are formatted again rather than copied as text.
  p->onModuleMessage("SH600000", bytesOf(busQuote("600000", "93000")));
  EXPECT_TRUE(p->form().phVolumeShowLbl->isVisible()) << "a quote keeps them";
  EXPECT_EQ(p->item(4)->GetPrice(), "10.010") << "bus prices printed with the stock's decimals";
  p->stockChanged("000001");
  EXPECT_FALSE(p->form().phVolumeShowLbl->isVisible());
  EXPECT_FALSE(p->form().phAmountLbl->isVisible());
  EXPECT_EQ(p->priceDecimals(), 3) << "a reset keeps the decimals";
}

TEST_F(Panel, AMapOfAnotherStockChangesNothingButIsPassedOn) {
  auto p = panel();
  p->stockChanged("600000");
  // Collects the emitted maps themselves, so the test can compare their content as well as count
  // them.
  QList<QMap<QString, QString>> passed;
  QObject::connect(p.get(), &CMarketInfoView::hqChange, [&](const QMap<QString, QString>& map) { passed << map; });
  const auto other = stockInfo({{"stock_code", "600001"}, {"unit", "1"}, {"decimals", "3"}});
  // The map differs from the current stock in code, unit and decimals. None of these may reach the
  // panel's own state, but listeners on hqChange still get the map unchanged.
  p->setMarketData(other);
  ASSERT_EQ(passed.count(), 1);
  EXPECT_TRUE(passed.first() == other);
  EXPECT_EQ(p->volumeUnit(), 100);
  EXPECT_EQ(p->priceDecimals(), 2);
  EXPECT_EQ(p->form().upLmtShowLbl->text(), "-");
  // No key "stock_code" reads as empty, which is no current code either.
  p->setMarketData({{"unit", "1"}});
  EXPECT_EQ(p->volumeUnit(), 100);
  // The map without a code was passed on too: the filter guards what the panel displays, not what
  // it emits.
  EXPECT_EQ(passed.count(), 2);
}

// The panel keeps one last time for all codes. A message whose time equals it is dropped, whatever
// code it carries, so the order of the messages below decides which of them are shown.
TEST_F(Panel, BusQuotesAreShownOncePerTimeAndOnlyForTheCurrentCode) {
  auto p = following();
  int shown = 0;
  // The signal hands out the quote by non-const reference. The slot counts the quotes that were
  // displayed and checks that no other code's quote is ever announced.
  QObject::connect(p.get(), &CMarketInfoView::quoteChange, [&](QJsonObject& json) {
    EXPECT_EQ(json.value("code").toString(), "600000");
    ++shown;
  });
  p->onModuleMessage("SH600000", bytesOf(busQuote("600000", "93000")));
  EXPECT_EQ(last(*p), "10.00");
  // The quote lists its asks from the first to the fifth while the rows run the other way, so the
  // first array entry, 10.01, ends in row 4. Bids keep their array order.
  EXPECT_EQ(prices(*p), QStringList({"10.05", "10.04", "10.03", "10.02", "10.01", "9.99", "9.98", "9.97", "9.96",
                                     "9.95"}));
  EXPECT_EQ(volumes(*p), QStringList({"50", "40", "30", "20", "10", "60", "70", "80", "90", "100"}));
  // Agrees with a last price of 10.00 over a close of 9.90: 0.10 / 9.90 is 1.01 %.
  EXPECT_EQ(p->form().increasePercentShowLbl->text(), "1.01%");
  EXPECT_EQ(p->form().upLmtShowLbl->text(), "10.89") << "the quote's limits of 0 are not shown";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(p->lastQuoteTime(), "93000");

  // The same time with another price: if the time were not compared, the label would change to
  // 10.50.
  auto again = busQuote("600000", "93000");
  again["now"] = "10.50";
  p->onModuleMessage("SH600000", bytesOf(again));
  EXPECT_EQ(last(*p), "10.00") << "a repeated time is not shown";

  // Another code's time is remembered, hiding the panel's own quote of that time.
  p->onModuleMessage("SH600001", bytesOf(busQuote("600001", "93003")));
  EXPECT_EQ(p->lastQuoteTime(), "93003");
  auto same = busQuote("600000", "93003");
  same["now"] = "10.30";
  p->onModuleMessage("SH600000", bytesOf(same));
  EXPECT_EQ(last(*p), "10.00");

  // A numeric time counts as its text.
  QJsonObject numeric = busQuote("600000", "x");
  numeric["time"] = 93006;
  numeric["now"] = "10.20";
  p->onModuleMessage("SH600000", bytesOf(numeric));
  EXPECT_EQ(last(*p), "10.20");
  EXPECT_EQ(p->lastQuoteTime(), "93006");
  // Only the quotes of 93000 and 93006 were announced. The repeated one, the one for 600001 and
  // the one hidden by its time emitted nothing.
  EXPECT_EQ(shown, 2);
}

// Covers text that is no JSON, a JSON array, a command in the wrong case, another command, an
// empty message and a cut-off object.
TEST_F(Panel, MessagesThatAreNoQuoteAreIgnored) {
  auto p = following();
  for (const QByteArray& message :
       {QByteArray("not json"), QByteArray("[1,2]"), QByteArray(R"({"cmd":"quotechanged","time":"1","code":"600000"})"),
        QByteArray(R"({"cmd":"StockChanged","time":"1","code":"600000"})"), QByteArray(), QByteArray("{")}) {
    p->onModuleMessage("SH600000", message);
    EXPECT_EQ(last(*p), "-") << message.constData();
    // Two of the rejected messages carry the time "1". It must not be remembered, or a message
    // that is no quote could hide a real one of the same time.
    EXPECT_EQ(p->lastQuoteTime(), "") << message.constData();
  }
  // Arrays too short or of the wrong kind read as empty levels.
  QJsonObject shortArrays = busQuote("600000", "93000");
  shortArrays["sell_price"] = QJsonArray{"10.01"};
  shortArrays["buy_vol"] = "oops";
  p->onModuleMessage("SH600000", bytesOf(shortArrays));
  // The single price is the first array entry, so it lands in row 4 as ask 1, and the four missing
  // entries read as no price.
  EXPECT_EQ(prices(*p).mid(0, 5), QStringList({"-", "-", "-", "-", "10.01"}));
  // The bid prices are still there, so their unreadable volumes show as 0. A "-" would need the
  // price to be empty as well.
  EXPECT_EQ(volumes(*p).mid(5), QStringList({"0", "0", "0", "0", "0"}));
}

TEST_F(Panel, AQuoteOfTenZeroPricesLeavesTheDisplay) {
  auto p = following();
  p->onModuleMessage("SH600000", bytesOf(busQuote("600000", "93000")));
  QJsonObject zero = busQuote("600000", "93003");
  const QJsonArray zeros{"0.00", "0.00", "0.00", "0.00", "0.00"};
  zero["buy_price"] = zeros;
  zero["sell_price"] = zeros;
  // A last price different from the one on display, so the check below would notice if any part of
  // the zero quote were taken over.
  zero["now"] = "11.00";
  p->onModuleMessage("SH600000", bytesOf(zero));
  EXPECT_EQ(last(*p), "10.00");
  EXPECT_EQ(p->item(4)->GetPrice(), "10.01");

  // One price left: every level is shown, the zero ones as "-".
  QJsonArray one = zeros;
  one[0] = "10.01";
  // Needs a new time, because a quote that repeats the last one is dropped before its prices
  // count.
  zero["time"] = "93006";
  zero["sell_price"] = one;
  // The third entry belongs to ask 3, which is row 2, so that row shows "-" with a volume of 5.
  // Ask 2 in row 3 has neither price nor volume and shows "-" for both.
  zero["sell_vol"] = QJsonArray{"10", "0", "5", "0", "0"};
  p->onModuleMessage("SH600000", bytesOf(zero));
  EXPECT_EQ(last(*p), "11.00");
  EXPECT_EQ(prices(*p), QStringList({"-", "-", "-", "-", "10.01", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(p->item(2)->getVolume(), "5") << "a level priced 0.00 keeps its volume";
  EXPECT_EQ(p->item(2)->priceLabel()->styleSheet(), level());
  EXPECT_EQ(p->item(2)->volumeLabel()->styleSheet(), level());
  EXPECT_EQ(p->item(3)->getVolume(), "-");
}

TEST_F(Panel, BusQuotesColourLevelsAndLabelsAgainstTheClose) {
  auto p = following();
  QJsonObject quote = busQuote("600000", "93000");
  // The entries are asks 1 to 5 and land in rows 4 to 0. Against the 9.90 close they are equal,
  // above, below, above and without a price, so each colour occurs at least once.
  quote["sell_price"] = QJsonArray{"9.90", "9.95", "9.80", "10.10", "0.00"};
  quote["now"] = "9.80";
  quote["zaf"] = "-1.01%";
  p->onModuleMessage("SH600000", bytesOf(quote));
  EXPECT_EQ(p->item(4)->priceLabel()->styleSheet(), level()) << "ask 1 equal to the close";
  EXPECT_EQ(p->item(3)->priceLabel()->styleSheet(), up()) << "ask 2 above";
  EXPECT_EQ(p->item(2)->priceLabel()->styleSheet(), down()) << "ask 3 below";
  EXPECT_EQ(p->item(1)->priceLabel()->styleSheet(), up());
  EXPECT_EQ(p->item(0)->priceLabel()->styleSheet(), level()) << "no price";
  const Ui_CMarketInfoView& ui = p->form();
  EXPECT_EQ(ui.lastPriceShowLbl->styleSheet(), down());
  EXPECT_EQ(ui.upLmtShowLbl->styleSheet(), up());
  EXPECT_EQ(ui.downLmtShowLbl->styleSheet(), down());
  EXPECT_EQ(ui.increasePercentShowLbl->styleSheet(), down());

  // The argument acts as the close for this call. The last price reads "9.80" as well, so its
  // colour turns from down to level.
  p->changeColor("9.80");
  EXPECT_EQ(ui.lastPriceShowLbl->styleSheet(), level()) << "the same text as the close";
  // The percentage label is coloured by its own text. The argument stays 9.80 in both calls, and
  // only the text moves the colour from level to up.
  ui.increasePercentShowLbl->setText("0.00%");
  p->changeColor("9.80");
  EXPECT_EQ(ui.increasePercentShowLbl->styleSheet(), level());
  ui.increasePercentShowLbl->setText("2.00%");
  p->changeColor("9.80");
  EXPECT_EQ(ui.increasePercentShowLbl->styleSheet(), up());
}

// Clicks hand the form a price and a quantity hint.
TEST_F(Panel, ClickingALevelOrALabelEmitsAPrice) {
  auto p = following();
  QJsonObject quote = busQuote("600000", "93000");
  quote["sell_vol"] = QJsonArray{"50", "40", "30", "20", "10"};  // rows 0-4 read 10, 20, 30, 40, 50
  p->onModuleMessage("SH600000", bytesOf(quote));
  ASSERT_EQ(volumes(*p).mid(0, 5), QStringList({"10", "20", "30", "40", "50"}));
  QListWidget* list = p->form().aksAndBidPriceList;
  QSignalSpy price(p.get(), &CMarketInfoView::changePrice);
  // A single click adds up the volumes from the best level to the clicked row: row 2 gives 50 + 40
  // + 30 = 120, and row 7 on the bid side gives 60 + 70 + 80 = 210. A double click sends the row's
  // own volume, 30 for row 2, and sets the flag.
  struct Case {
    int row;
    bool twice;
    QString text;
    bool entrust;
  } cases[] = {
      {2, false, "10.03:120", false}, {2, true, "10.03:30", true},  {0, false, "10.05:150", false},
      {4, false, "10.01:50", false},  {5, false, "9.99:60", false}, {7, false, "9.97:210", false},
      {9, true, "9.95:100", true},
  };
  for (const Case& c : cases) {
    price.clear();
    const QModelIndex index = list->model()->index(c.row, 0);
    if (c.twice)
      p->onPriceListClicked(index);
    else
      p->onPriceSingleClicked(index);
    ASSERT_EQ(price.count(), 1) << c.row;
    EXPECT_EQ(price.first().at(0).toString(), c.text) << c.row;
    EXPECT_EQ(price.first().at(1).toBool(), c.entrust) << c.row;
  }
  price.clear();
  p->onPriceSingleClicked(QModelIndex());
  ASSERT_EQ(price.count(), 1);
  EXPECT_EQ(price.first().at(0).toString(), ":0") << "no row: sum 0";

  // Real clicks on the shown list reach the same slots.
  p->show();
  // Mouse events need an exposed window, and the row rectangle used below depends on the list
  // having been laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get(), orvex::testing::kEventMs));
  price.clear();
  // visualItemRect answers in the viewport's coordinates, so the clicks go to the viewport and not
  // to the list itself.
  const QRect rect = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  ASSERT_GE(price.count(), 1);
  EXPECT_EQ(price.first().at(0).toString(), "10.03:120");
  price.clear();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  // The presses of a double click can also set off the single-click slot first, so the test looks
  // at the last emitted price and does not fix their number.
  ASSERT_FALSE(price.isEmpty());
  EXPECT_EQ(price.last().at(0).toString(), "10.03:30");
  EXPECT_TRUE(price.last().at(1).toBool());

  price.clear();
  // A label hands over its text alone, with no colon and no quantity, and leaves the flag false.
  QTest::mouseClick(p->form().lastPriceShowLbl, Qt::LeftButton);
  ASSERT_EQ(price.count(), 1);
  EXPECT_EQ(price.first().at(0).toString(), "10.00");
  EXPECT_FALSE(price.first().at(1).toBool());
}

// Clicks are not held back while there is no data. The "-" goes out as it stands, so whoever
// receives changePrice has to cope with text that is no number.
TEST_F(Panel, ClicksWithoutAQuoteEmitDashes) {
  auto p = panel();
  p->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get(), orvex::testing::kEventMs));
  QSignalSpy price(p.get(), &CMarketInfoView::changePrice);
  QTest::mouseClick(p->form().upLmtShowLbl, Qt::LeftButton);
  ASSERT_EQ(price.count(), 1);
  EXPECT_EQ(price.first().at(0).toString(), "-");
  price.clear();
  p->onPriceListClicked(p->form().aksAndBidPriceList->model()->index(3, 0));
  ASSERT_EQ(price.count(), 1);
  EXPECT_EQ(price.first().at(0).toString(), "-:-");
  EXPECT_TRUE(price.first().at(1).toBool());
}

TEST_F(Panel, TheDelegateFillsHoveredRowsAndDrawsNoFocus) {
  StyledDelegate delegate;
  QListWidget list;
  list.addItem(QString());
  // Paints the single item onto a white 40 x 20 image. The state is set after initFrom, which
  // would otherwise overwrite it with the widget's own state.
  const auto paint = [&](QStyle::State state) {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 40, 20);
    option.state = state;
    delegate.paint(&painter, option, list.model()->index(0, 0));
    // Painting ends here because the painter is destroyed only after the return value has been
    // made.
    painter.end();
    return image;
  };
  const QImage hovered = paint(QStyle::State_Enabled | QStyle::State_MouseOver);
  const QImage plain = paint(QStyle::State_Enabled);
  // Lets Qt blend the translucent hover colour over white instead of hard-coding the result. At an
  // alpha of 150 out of 255 it comes to about (211, 223, 234), and the tolerance of 12 leaves room
  // for rounding.
  QImage expected(1, 1, QImage::Format_ARGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.fillRect(0, 0, 1, 1, QColor(180, 200, 220, 150));
  }
  const QColor want = expected.pixelColor(0, 0);
  const QColor got = hovered.pixelColor(20, 10);
  EXPECT_NEAR(got.red(), want.red(), 12);
  EXPECT_NEAR(got.green(), want.green(), 12);
  EXPECT_NEAR(got.blue(), want.blue(), 12);
  // Without this the colour checks alone would not prove that hovering is what causes the fill.
  EXPECT_NE(plain.pixelColor(20, 10), got);
  // Focus is cleared: a focused item paints as an unfocused one.
  EXPECT_EQ(paint(QStyle::State_Enabled | QStyle::State_HasFocus), plain);
}

TEST_F(Panel, ScreenshotsInBothSkins) {
  credittest::shootInBothSkins([&](const char* skin) {
    auto p = following({{"ph", "Y"}, {"ph_qty", "1200"}, {"ph_amt", "12000.00"}, {"stk_type", "L"},
                        {"maxriserate", "20"}});
    OrvexSkin::CSkin::Instance()->setStyleSheet(p.get());
    // The panel is new for each skin and compares times as text, so the skin's name can be part of
    // the time.
    QJsonObject quote = busQuote("600000", QString("9300%1").arg(skin));
    // Mixes prices above the close, one equal to it and one missing, so the picture shows both
    // colours and a "-" row.
    quote["sell_price"] = QJsonArray{"10.01", "10.02", "0.00", "10.04", "9.90"};
    p->onModuleMessage("SH600000", bytesOf(quote));
    p->resize(200, 340);
    p->show();
    // A failed ASSERT leaves only this lambda and not the test, so nothing after it here may be
    // needed by the caller.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get(), orvex::testing::kEventMs));
    EXPECT_TRUE(p->grab().save(QString("%1/credit_quote_panel_%2.png").arg(SCREENSHOT_DIR, skin)));
  });
}

}  // namespace
