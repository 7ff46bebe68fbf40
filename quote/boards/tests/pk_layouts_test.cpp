// The main quote board's layouts: the figures each one derives, its
// placeholders and colours, where it ends, the en_US labels, and
// screenshots of every layout in both shipped skins.
#include <QCoreApplication>
#include <QPainter>
#include <QTranslator>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "quote/boards/tests/board_fixture.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::BoardProbe;
using boardstest::Drawn;

namespace {

// A stock from market and code alone, zeroed first so that the shortened copy of the code keeps
// its terminating NUL. The key is the loopback market's, matching the market and code given.
tagCodeWithMultiNames anyStock(qint16 setcode, const char* code) {
  tagCodeWithMultiNames s{};
  s.setcode = int8_t(setcode);
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.nkey = orvex::testing::QuoteMarket::stockKey(setcode, code);
  return s;
}

// Byte offsets of the base data record.
constexpr int kCirculating = 33, kTotal = 49, kNetAssets = 109, kNetProfit = 153, kMonths = 165;

}  // namespace

class PKLayouts : public boardstest::BoardFixture {
 protected:
  // A style-1 board showing `stock` with the records as the loopback
  // market has them, traded today, then changed by `edit`.
  BoardProbe& show(const tagCodeWithMultiNames& stock, const std::function<void(BoardProbe&)>& edit = {}) {
    // The board belongs to the fixture's hosts, so the returned reference is good until
    // hosts.clear().
    COrvexWidget& host = addBoard(1);
    BoardProbe& b = board(host);
    b.setPanelAttributeValue(kAttributeStock, stock);
    // Set after the stock and before the edit: the board then counts as having its stock info and
    // as traded today, and an edit can still reverse either, as the "not traded today" case does.
    b.hasStkInfo_ = true;
    b.closed_ = false;
    if (edit)
      edit(b);
    // Runs last so that the figures are derived from the edited records and not from those the
    // market sent.
    b.CalcIt();
    return b;
  }
  QVector<Drawn> drawn(BoardProbe& b) { return paint(*b.orvexHost()); }
};

TEST_F(PKLayouts, FiguresPlaceholdersAndColoursByLayout) {
  // The common starting point of the share cases, in round numbers that can be followed by hand.
  // Each edit calls it first and then changes the one or two fields it is about, because it resets
  // the whole snapshot and base record.
  const auto share = [](BoardProbe& b) {
    b.snapshot_ = CurrStockDataEx{};
    // Resetting the snapshot wiped its key too; it is put back so that the snapshot still belongs
    // to the board's stock.
    b.snapshot_.nkey = b.stock_.nkey;
    b.snapshot_.preClosePrice = 10;
    b.snapshot_.nowPrice = 10.8;
    b.stkInfo_.precise = 2;
    b.stkInfo_.unit = 100;
    b.baseInfo_ = BaseInfo{};
    b.hasBaseInfo_ = true;
    // Profit counts in thousands and shares in ten thousands: 120000 / 80000 / 10 = 0.15 a share
    // over 9 months. A full year makes 0.15 * 12 / 9 = 0.20, and 10.8 / 0.20 gives the P/E of
    // 54.00; a loss of the same size gives -54.00.
    boardstest::setBase(b.baseInfo_, kMonths, 9);
    boardstest::setBase(b.baseInfo_, kNetProfit, 120000);
    boardstest::setBase(b.baseInfo_, kTotal, 80000);
    // Values follow from the same unit: 10.8 * 50000 * 10000 = 5.4 billion, shown as 54.00亿; with
    // the total of 80000 it is 86.40亿.
    boardstest::setBase(b.baseInfo_, kCirculating, 50000);
    // Profit over net assets: 120000 / 400000 = 0.30, shown as 30.00 without a percent sign.
    boardstest::setBase(b.baseInfo_, kNetAssets, 400000);
  };
  // A case names the label to look for, the text expected right after it and, unless null, the
  // colour of that text as the skin names it.
  struct Case {
    const char* what;
    int style;  // skin stock-info style
    tagCodeWithMultiNames stock;
    std::function<void(BoardProbe&)> edit;
    QString label;
    QString value;
    const char* color;  // null: not checked
  };
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  // Turnover: 150000 lots of 100 over 50000 * 10000 shares is 3.00%. Volume ratio: minute index 59
  // means 60 minutes, so 150000 / (1500 * 60) = 1.67. With no last price the first bid stands in:
  // 10.79 - 10 = 0.79, or 7.90%. Amplitude: (11 - 9.5) / 10 = 15.00%. A missing divisor gives
  // dashes instead of a number.
  const Case cases[] = {
      {"earnings of 9 months", 0, pufa, share, "收益㈢", "0.15", "PanKouTxt"},
      {"dynamic P/E", 0, pufa, share, "市盈(动)", "54.00", nullptr},
      {"turnover", 0, pufa, [&](BoardProbe& b) { share(b); b.snapshot_.volume = 150000; }, "换手", "3.00%",
       "PanKouVolume"},
      {"no turnover without volume", 0, pufa, share, "换手", "--", "PanKouTxt"},
      {"volume ratio at minute 59", 1, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.volume = 150000; b.stkInfo_.volBase = 1500; }, "量比", "1.67",
       "UP"},
      {"no volume ratio without an average", 1, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.volume = 150000; b.stkInfo_.volBase = 0; }, "量比", "--",
       "PanKouTxt"},
      {"last from the first bid", 1, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.nowPrice = 0; b.snapshot_.buyPriceArray[0] = 10.79; }, "现价",
       "10.79", "UP"},
      {"change from the first bid", 1, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.nowPrice = 0; b.snapshot_.buyPriceArray[0] = 10.79; }, "涨跌",
       "0.79", "UP"},
      {"percent from the first bid", 1, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.nowPrice = 0; b.snapshot_.buyPriceArray[0] = 10.79; }, "涨幅",
       "7.90%", "UP"},
      {"no reference: no percent", 1, pufa, [&](BoardProbe& b) { share(b); b.snapshot_.preClosePrice = 0; },
       "涨幅", "--", "LEVEL"},
      {"not traded today", 1, pufa, [&](BoardProbe& b) { share(b); b.closed_ = true; }, "现价", "--", "LEVEL"},
      {"a bond's limits", 0, stock(0, "123001"),
       [&](BoardProbe& b) { share(b); b.snapshot_.limitUpPrice = 130; b.snapshot_.limitDownPrice = 70; }, "涨停",
       "--", "LEVEL"},
      {"a share's limits", 0, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.limitUpPrice = 11.88; b.snapshot_.limitDownPrice = 9.72; },
       "跌停", "9.72", "DOWN"},
      {"WBN amplitude", 2, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.highPrice = 11; b.snapshot_.lowPrice = 9.5; }, "振幅", "15.00%",
       "PanKouVolume"},
      {"WBN flat amplitude", 2, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.highPrice = 11; b.snapshot_.lowPrice = 11; }, "振幅", "--",
       "PanKouTxt"},
      {"WBN amplitude without reference", 2, pufa,
       [&](BoardProbe& b) { share(b); b.snapshot_.preClosePrice = 0; b.snapshot_.highPrice = 11; }, "振幅", "--",
       "PanKouTxt"},
      {"YRK profit over net assets", 3, pufa, share, "市净", "30.00", "PanKouTxt"},
      {"YRK loss-making P/E", 3, pufa,
       [&](BoardProbe& b) { share(b); boardstest::setBase(b.baseInfo_, kNetProfit, -120000); }, "市盈", "-54.00",
       "PanKouVolume"},
      {"Hong Kong float value", 0, stock(2, "430047"), share, "流通市值:", "54.00亿", "PanKouTxt"},
      {"Hong Kong total value", 3, stock(2, "430047"), share, "总市值:", "86.40亿", "PanKouTxt"},
      {"market 8 zero volume", 0, anyStock(8, "AU9999"), share, "总量:", "0", "PanKouTxt"},
      {"market 8 zero amount", 0, anyStock(8, "AU9999"), share, "总额:", "--", "PanKouTxt"},
      {"market 8 zero open interest", 0, anyStock(8, "AU9999"), share, "持仓量:", "--", "PanKouTxt"},
      {"market 8 high against settlement", 0, anyStock(8, "AU9999"),
       [&](BoardProbe& b) { share(b); b.snapshot_.settle = 11; b.snapshot_.highPrice = 11; }, "最高:", "11.00",
       "LEVEL"},
      {"index of zeros: no change percent", 2, stock(1, "000001"),
       [](BoardProbe& b) { b.snapshot_ = CurrStockDataEx{}; }, "指数涨幅", "指数振幅", nullptr},
      {"index of zeros: open dashed", 2, stock(1, "000001"), [](BoardProbe& b) { b.snapshot_ = CurrStockDataEx{}; },
       "今日开盘", "--", "TXT"},
      {"index change percent", 0, stock(1, "000001"),
       [](BoardProbe& b) {
         // 30 points on 3000 are 1%; the three decimals of 1.000% come from precise, not from a
         // fixed percent format.
         b.stkInfo_.precise = 3;
         b.snapshot_.preClosePrice = 3000;
         b.snapshot_.nowPrice = 3030;
       },
       "指数涨幅", "1.000%", "UP"},
  };
  int style = -1;
  for (const Case& c : cases) {
    // The skin's style is switched just when it differs from the case before. Starting at -1 makes
    // the first case set it, and it is in place before the board is created.
    if (c.style != style)
      useStockInfoStyle(style = c.style);
    BoardProbe& b = show(c.stock, c.edit);
    const QVector<Drawn> texts = drawn(b);
    // The text drawn next after the label. For the index of zeros that is the following label,
    // 指数振幅, which shows that no value was drawn at all.
    EXPECT_EQ(after(texts, c.label), c.value) << c.what;
    if (c.color) {
      const Drawn* label = find(texts, c.label);
      ASSERT_NE(label, nullptr) << c.what;
      // The value is drawn directly after its label, so the next entry carries its colour.
      EXPECT_EQ((label + 1)->color, color(c.color)) << c.what;
    }
    // The next case starts with a fresh board; `b` is invalid from here.
    hosts.clear();
  }
}

TEST_F(PKLayouts, EachTwoColumnLayoutEndsWhereTheStripStarts) {
  // Where the layout ends for stock-info styles 0 to 3, in pixels. The strip hangs on this number:
  // with style 1 the link's picture has its top at 160 + 4 = 164.
  const int bottoms[] = {200, 160, 200, 220};
  for (int style = 0; style < 4; ++style) {
    useStockInfoStyle(style);
    COrvexWidget& host = addBoard(11);
    board(host).setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
    // The picture of the link appears once there are records, so painting earlier would find none.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !board(host).afterHoursRecords().isEmpty(); }));
    const QVector<Drawn> texts = paint(host);
    EXPECT_EQ(board(host).layoutBottom(), bottoms[style]) << style;
    orvex::testing::RecordingDevice device(host.size());
    {
      // The painter must be finished before the recorded images are read, hence the scope.
      QPainter painter(&device);
      board(host).paintEvent(painter);
    }
    const auto images = device.recordsOf(orvex::testing::RecordingDevice::Kind::Image);
    ASSERT_EQ(images.size(), 1) << style;
    EXPECT_EQ(images[0].rect, QRectF(host.width() - 16, bottoms[style] + 4, 12, 12)) << style;
    EXPECT_FALSE(images[0].image.isNull()) << style;
    const Drawn* strip = nullptr;
    for (const Drawn& d : texts)
      if (d.text.startsWith(QStringLiteral("盘后交易量")))
        strip = &d;
    ASSERT_NE(strip, nullptr) << style;
    EXPECT_GT(strip->at.y(), bottoms[style]) << style;
    EXPECT_LT(strip->at.y(), bottoms[style] + 20) << style;
    hosts.clear();
  }
  // Hong Kong, market 8 and indices get no strip, whatever the style.
  for (const tagCodeWithMultiNames& s : {stock(2, "430047"), stock(1, "000001")}) {
    // Style 11 is the one that drew the strip for 688001 above, so its absence here is down to the
    // stock.
    COrvexWidget& host = addBoard(11);
    board(host).setPanelAttributeValue(kAttributeStock, s);
    for (const Drawn& d : paint(host))
      EXPECT_FALSE(d.text.startsWith(QStringLiteral("盘后交易量"))) << s.code;
  }
}

class PKLayoutsLate : public PKLayouts {
 protected:
  // Calls PanelFixture's SetUp directly and connects the market itself, so that the clock can be
  // set in between. At 11:30:01 the session that opened at 9:30 has 120 minutes behind it, index
  // 119 counted from zero.
  void SetUp() override {
    PanelFixture::SetUp();
    market->serverClock = QTime(11, 30, 1);  // minute index 119
    connectMarket();
  }
};

TEST_F(PKLayoutsLate, TheVolumeRatioCountsTheMinutesTradedSoFar) {
  // The same volume and average as in the ratio case at minute 59, so the clock alone makes the
  // difference.
  BoardProbe& b = show(stock(1, "600000"), [](BoardProbe& p) {
    p.snapshot_.volume = 150000;
    p.stkInfo_.volBase = 1500;
  });
  const QVector<Drawn> texts = drawn(b);
  // 150000 / (1500 * 120) = 0.83, half of the 1.67 reached after 60 minutes. Falling below 1 also
  // turns the colour from UP to DOWN.
  EXPECT_EQ(after(texts, "量比"), "0.83");
  EXPECT_EQ((find(texts, "量比") + 1)->color, color("DOWN"));
}

TEST_F(PKLayouts, TheEnglishLabelsComeFromTheEmbeddedTranslation) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_boards.qm")));
  // Installed before the boards are created, so that their labels are looked up in English.
  QCoreApplication::installTranslator(&english);
  useStockInfoStyle(1);
  QVector<Drawn> texts = drawn(show(stock(1, "600000")));
  EXPECT_NE(find(texts, "Newest"), nullptr);
  EXPECT_NE(find(texts, "P/E(TTM)"), nullptr);
  // The Chinese label must be gone, not drawn beside the English one.
  EXPECT_EQ(find(texts, "现价"), nullptr);
  hosts.clear();
  texts = drawn(show(anyStock(8, "AU9999")));
  EXPECT_NE(find(texts, "Position:"), nullptr);
  EXPECT_NE(find(texts, "Prev.Settle:"), nullptr);
  // The translator is global to the application; left installed, it would change the labels other
  // tests look for.
  QCoreApplication::removeTranslator(&english);
}

TEST_F(PKLayouts, ScreenshotsOfEveryLayoutInBothSkins) {
  struct Shot {
    const char* name;
    tagCodeWithMultiNames stock;
    int style;
  };
  // Four stocks that call for different layouts. The star board uses style 11 so that its strip
  // gets into the picture.
  const Shot shots[] = {{"share", stock(1, "600000"), 1},
                        {"index", stock(1, "000001"), 1},
                        {"star", stock(1, "688001"), 11},
                        {"hongkong", stock(2, "430047"), 1}};
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    // The fixture's skin name is kept in step with the skin the context has just changed to.
    skinName = skin;
    // Two skins, four stock-info styles and four stocks make 32 pictures.
    for (int infoStyle = 0; infoStyle < 4; ++infoStyle) {
      useStockInfoStyle(infoStyle);
      for (const Shot& s : shots) {
        COrvexWidget& host = addBoard(s.style, QSize(300, 240));
        BoardProbe& b = board(host);
        b.setPanelAttributeValue(kAttributeStock, s.stock);
        if (s.style == 11) {
          // Otherwise the picture could catch the strip with its dashes, depending on how fast the
          // answer comes.
          ASSERT_TRUE(orvex::testing::waitUntil([&] { return !b.afterHoursRecords().isEmpty(); }));
        }
        // Skin, style and stock are all in the name, as in pk_board_dark_style0_share, so no
        // picture overwrites another.
        screenshot(host, QStringLiteral("pk_board_%1_style%2_%3").arg(skin).arg(infoStyle).arg(s.name));
        hosts.clear();
      }
    }
  }
}
