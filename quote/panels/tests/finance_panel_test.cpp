// The finance panel (kind 17) over the loopback market: its rows from the
// base data, scrolling by resize, wheel and keys, what it paints, a panel
// made before the start-up ended, and screenshots in both skins.
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstring>

#include "quote/panels/finance/finance_panel.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// Writes at a byte offset through memcpy, because most of the offsets used here are odd and a
// float pointer there would be misaligned.
void putFloat(BaseInfo& base, int offset, float v) {
  std::memcpy(reinterpret_cast<char*>(&base) + offset, &v, sizeof v);
}

// Base data in the record's units: 10,000 shares and thousands of yuan.
BaseInfo accounts(const tagCode& stock, qint32 date, float total, float months) {
  // Zeroing first makes the fields not listed here read as 0. The figures are round so that the
  // expected ratios can be worked out in the head.
  BaseInfo b{};
  b.setcode = stock.setcode;
  std::memcpy(b.code, stock.code, sizeof b.code);
  // The report date is a plain integer, year x 10000 + month x 100 + day; 0 stands for no date.
  std::memcpy(reinterpret_cast<char*>(&b) + 41, &date, sizeof date);
  putFloat(b, 33, 600);     // circulating A
  putFloat(b, 49, total);   // total shares
  putFloat(b, 65, 100);     // circulating B
  putFloat(b, 69, 50);      // circulating H
  // There is no entry for total liabilities: the panel's 3000 come from these 5000 less the equity
  // of 2000.
  putFloat(b, 77, 5000);    // total assets
  putFloat(b, 97, 800);     // current liabilities
  putFloat(b, 105, 300);    // capital reserve
  putFloat(b, 109, 2000);   // shareholders' equity
  putFloat(b, 113, 4000);   // main business income
  putFloat(b, 117, 1500);   // main business profit
  putFloat(b, 129, 20);     // investment income
  putFloat(b, 153, 1000);   // net profit
  putFloat(b, 157, 700);    // undistributed profit
  // The number of months the report covers; the price-earnings row scales the profit to twelve
  // months with it.
  putFloat(b, 165, months);
  return b;
}

// The texts drawn, one string (Qt draws a text mixing scripts in runs).
QString textsOf(const RecordingDevice& device) {
  // A bar follows each record, so a test can look at separate runs or take the bars out to search
  // across them.
  QString out;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    out += r.text + "|";
  return out;
}

// Holds one host at a time and calls the panel's handlers directly. Connecting the market is left
// to the tests, because one of them needs a panel that exists before the start-up.
class FinancePanel : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    pufaJson = BuildStock(tagCode{1, "600000"});
  }
  void TearDown() override {
    // The host refers to the fixture's context and so goes first.
    host.reset();
    PanelFixture::TearDown();
  }
  // A shown host of `size` with a finance panel showing `stock`. The panel
  // is made at that size: it gets no resize event to fit its rows by.
  CFinancePanel* make(QSize size, const QJsonObject& stock) {
    // Assigning a new host destroys the previous one with its panel, so pointers from an earlier
    // make() are no longer valid.
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(size);
    host->show();
    const PanelAttibutes attributes{{kAttributeStock, stock}};
    if (!host->createPanel(17, 0, &attributes))
      return nullptr;
    return qobject_cast<CFinancePanel*>(host->panel());
  }
  // Clears the device first, so a device used for several paints holds the records of the latest
  // one.
  QString paint(CFinancePanel& panel, RecordingDevice& device) {
    device.clear();
    QPainter painter(&device);
    panel.paintEvent(painter);
    painter.end();
    return textsOf(device);
  }
  // Returns what the handler says: true if the panel took the key, even where nothing moved.
  bool key(CFinancePanel& panel, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    return panel.keyPressEvent(&e);
  }
  // The pair is half open: (0, 5) means rows 0 to 4.
  QPair<int, int> shown(const CFinancePanel& panel) { return {panel.firstRow(), panel.endRow()}; }
  // Base data and a last price for the current stock of `panel`.
  void give(CFinancePanel& panel, const BaseInfo& base, double price) {
    // A failed ASSERT leaves this helper but not the calling test. The base data is stored before
    // the panel is told to fill in, and the price follows as a snapshot; the tests then call
    // readData() before they compare rows.
    ASSERT_TRUE(comm().setBaseInfo(panel.currentStock().nkey, base));
    panel.fillStockData(panel.currentStock());
    CurrStockDataEx q{};
    q.nkey = panel.currentStock().nkey;
    q.nowPrice = price;
    // The handler takes raw bytes, here exactly one snapshot record. Its nkey has to match the
    // panel's stock, or the price is passed over.
    panel.quoteChanged(QByteArray(reinterpret_cast<const char*>(&q), sizeof q));
  }

  QJsonObject pufaJson;
  std::unique_ptr<COrvexWidget> host;
};

}  // namespace

TEST_F(FinancePanel, TheRowsComeFromTheBaseData) {
  connectMarket();
  CFinancePanel* panel = make({300, 460}, pufaJson);
  ASSERT_NE(panel, nullptr);
  give(*panel, accounts(panel->currentStock(), 20260630, 1000, 6), 10);
  panel->readData();
  // Shares count in 10,000 and money in 1,000 yuan. Circulating shares are 600 + 100 + 50 = 750 of
  // 1000, or 75 %. Earnings per share are 1,000,000 yuan over 10,000,000 shares = 0.1, and net
  // assets 0.2 likewise. The profit of six months doubles to 0.2 a share for the year, so a price
  // of 10 gives 50.
  const QStringList expected[] = {
      {"时间", "2026年06月30日"},
      {"基本财务数据(单位: 元)", ""},
      {"总股本", MakeVol3(1000 * 10000.0)},
      {"流通股本A/B/H", MakeVol3(750 * 10000.0)},
      {"流通比例", "75.00%"},
      {"每股收益", MakeJE4(0.1)},
      {"每股净资产", MakeJE4(0.2)},
      {"每股未分配利润", MakeJE4(0.07)},
      {"资产总计", MakeJE(5000 * 1000.0)},
      {"流动负债", MakeJE(800 * 1000.0)},
      {"负债总计", MakeJE(3000 * 1000.0)},
      {"股东权益合计", MakeJE(2000 * 1000.0)},
      {"资本公积金", MakeJE(300 * 1000.0)},
      {"主营业务收入", MakeJE(4000 * 1000.0)},
      {"主营业务利润", MakeJE(1500 * 1000.0)},
      {"净利润", MakeJE(1000 * 1000.0)},
      {"投资收益", MakeJE(20 * 1000.0)},
      {"财务指标", ""},
      {"市盈率", MakeJE4(50)},  // 10 / (1000 x 12 / 6 / 10000)
      {"净益率", MakeJE4(50)},  // 1000 / 2000 x 100
  };
  // Runs to kRows and indexes the table above with it, so a row added to the panel needs an entry
  // there too.
  for (int i = 0; i < CFinancePanel::kRows; ++i)
    EXPECT_EQ((QStringList{panel->label(i), panel->value(i)}), expected[i]) << i;

  // No report date, no share capital.
  give(*panel, accounts(panel->currentStock(), 0, 0, 6), 10);
  panel->readData();
  EXPECT_EQ(panel->value(0), "--");
  for (int i : {4, 5, 6, 7})
    EXPECT_EQ(panel->value(i), "--") << i;
  // A report date that is no date shows no section title either.
  give(*panel, accounts(panel->currentStock(), 20261399, 1000, 6), 10);
  panel->readData();
  EXPECT_EQ(panel->value(0), "--");
}

// Sends a snapshot for another stock at twice the price. Had the panel taken it, the ratio in row
// 18 would be 20 / 0.2 = 100 instead of 50.
TEST_F(FinancePanel, OtherStocksSnapshotsLeaveThePriceAlone) {
  connectMarket();
  CFinancePanel* panel = make({300, 460}, pufaJson);
  ASSERT_NE(panel, nullptr);
  give(*panel, accounts(panel->currentStock(), 20260630, 1000, 6), 10);
  CurrStockDataEx other{};
  other.nkey = GetNKey(1, "600519");
  other.nowPrice = 20;
  // The 100 zero bytes are a tail shorter than a whole record; the reader has to stop before it
  // rather than read past the end.
  panel->quoteChanged(QByteArray(reinterpret_cast<const char*>(&other), sizeof other) +
                      QByteArray(100, '\0'));  // and a cut-off record
  panel->readData();
  EXPECT_EQ(panel->value(18), MakeJE4(50));
}

// Five rows in 100 pixels means 20 pixels a row. The lower mark shows while rows follow, the upper
// one once the first row has scrolled off.
TEST_F(FinancePanel, AHundredPixelsShowFiveRowsAndTheMarkBelow) {
  connectMarket();
  CFinancePanel* panel = make({300, 100}, pufaJson);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->visibleRows(), 5);
  EXPECT_EQ(shown(*panel), qMakePair(0, 5));
  RecordingDevice device({300, 100});
  // Qt may split a label into several text runs; without the separators it can be found again as
  // one string.
  const QString texts = paint(*panel, device).remove('|');
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(texts.contains(panel->label(i))) << i;
  EXPECT_FALSE(texts.contains(panel->label(5)));
  EXPECT_TRUE(texts.contains("▼"));
  EXPECT_FALSE(texts.contains("▲"));

  ASSERT_TRUE(key(*panel, Qt::Key_Down));
  EXPECT_TRUE(paint(*panel, device).contains("▲"));
}

// A page is the five visible rows, and the first row stays between 0 and 20 - 5 = 15. Scroll keys
// count as taken at the ends too, whereas Left and A are handed back.
TEST_F(FinancePanel, KeysAndTheWheelScrollWithinTheTwentyRows) {
  connectMarket();
  CFinancePanel* panel = make({300, 100}, pufaJson);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(key(*panel, Qt::Key_PageDown));
  EXPECT_TRUE(key(*panel, Qt::Key_PageDown));
  EXPECT_EQ(shown(*panel), qMakePair(10, 15));
  EXPECT_TRUE(key(*panel, Qt::Key_PageDown));
  EXPECT_EQ(shown(*panel), qMakePair(15, 20));
  EXPECT_TRUE(key(*panel, Qt::Key_PageDown)) << "taken though nothing moves";
  EXPECT_EQ(shown(*panel), qMakePair(15, 20));
  EXPECT_TRUE(key(*panel, Qt::Key_Down));
  EXPECT_EQ(shown(*panel), qMakePair(15, 20));
  EXPECT_TRUE(key(*panel, Qt::Key_Up));
  EXPECT_EQ(shown(*panel), qMakePair(14, 19));
  // From row 14 a full page would lead to 19; the limit of 15 keeps five rows on show.
  EXPECT_TRUE(key(*panel, Qt::Key_PageDown));
  EXPECT_EQ(shown(*panel), qMakePair(15, 20)) << "a short page ends at the last row";
  EXPECT_TRUE(key(*panel, Qt::Key_PageUp));
  EXPECT_TRUE(key(*panel, Qt::Key_PageUp));
  EXPECT_EQ(shown(*panel), qMakePair(5, 10));
  EXPECT_TRUE(key(*panel, Qt::Key_PageUp));
  EXPECT_EQ(shown(*panel), qMakePair(0, 5)) << "a short page starts at the first row";
  EXPECT_FALSE(key(*panel, Qt::Key_Left));
  EXPECT_FALSE(key(*panel, Qt::Key_A));

  auto wheel = [&](int dy) {
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt events start out accepted, so the event is ignored first; an accepted event afterwards is
    // the handler's doing.
    e.ignore();
    const bool taken = panel->wheelEvent(&e);
    return taken && e.isAccepted();
  };
  EXPECT_TRUE(wheel(120)) << "up at the first row is still taken";
  EXPECT_EQ(shown(*panel), qMakePair(0, 5));
  // A delta of 120 is one notch of a usual wheel and moves the list by one row, downwards when
  // negative.
  EXPECT_TRUE(wheel(-120));
  EXPECT_EQ(shown(*panel), qMakePair(1, 6));

  // Taller: more rows from the same first one; all twenty from the top.
  host->resize(300, 200);
  EXPECT_EQ(panel->visibleRows(), 10);
  EXPECT_EQ(shown(*panel), qMakePair(1, 11));
  host->resize(300, 500);
  // The height has room for 25 rows, more than exist, so the first row is pulled back from 1 to 0
  // instead of leaving a gap below.
  EXPECT_EQ(shown(*panel), qMakePair(0, 20));

  // A new stock starts at the first row.
  host->resize(300, 100);
  // Scrolls away from the top first; otherwise the return to row 0 for the new stock could not be
  // seen.
  key(*panel, Qt::Key_PageDown);
  host->setPanelAttribute(kAttributeStock, BuildStock(tagCode{1, "600519"}));
  EXPECT_EQ(shown(*panel), qMakePair(0, 5));
}

// The sizes lie one pixel below a width of 180 and a height of 40; the third row has enough room
// but a stock without records. In these cases the paint must consist of two rectangles, background
// first and border on top.
TEST_F(FinancePanel, SmallPanelsAndPanelsWithoutRecordsShowOnlyBackAndBorder) {
  connectMarket();
  OrvexSkin::CSkinImplement* skin = context->skin();
  struct Row {
    QSize size;
    QJsonObject stock;
  };
  const Row rows[] = {{{179, 300}, pufaJson},
                      {{300, 39}, pufaJson},
                      {{300, 300}, BuildStock(tagCode{1, "600999"})}};
  for (const Row& r : rows) {
    // Packs both sides into one number for the trace: 179 x 300 reads 179300.
    SCOPED_TRACE(r.size.width() * 1000 + r.size.height());
    CFinancePanel* panel = make(r.size, r.stock);
    ASSERT_NE(panel, nullptr);
    RecordingDevice device(r.size);
    EXPECT_TRUE(paint(*panel, device).isEmpty());
    const auto rects = device.recordsOf(RecordingDevice::Kind::Rect);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].brush.color(), skin->GetColor("BACK"));
    EXPECT_EQ(rects[0].rect, QRectF(QPointF(0, 0), r.size));
    EXPECT_EQ(rects[1].pen.color(), skin->GetColor("BORDER"));
    // Counts records of all kinds, so stray lines or marks would show up here as well as texts.
    EXPECT_EQ(device.records().size(), 2);
  }
}

// Unlike a stock without records, this one is known and lacks just the accounts, so the panel
// draws a single notice in place of the rows.
TEST_F(FinancePanel, AStockWithoutAccountsSaysSo) {
  connectMarket();
  CFinancePanel* panel = make({300, 300}, BuildStock(tagCode{1, "000001"}));
  ASSERT_NE(panel, nullptr);
  RecordingDevice device({300, 300});
  EXPECT_EQ(paint(*panel, device), "无财务数据|");
}

// Builds the panel before the market is connected and expects it to catch up by itself once the
// data arrives.
TEST_F(FinancePanel, APanelMadeBeforeTheStartUpFillsInAfterIt) {
  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  host->resize(300, 460);
  auto* panel = new CFinancePanel(host.get());
  ASSERT_TRUE(panel->create());
  // Filled by hand, as no code list is loaded yet to look the stock up in. The key is derived from
  // market and code, so both have to be set before GetNKey().
  tagCodeWithMultiNames pufa{};
  pufa.setcode = 1;
  std::strcpy(pufa.code, "600000");
  pufa.nkey = GetNKey(pufa);
  panel->setPanelAttributeValue(kAttributeStock, pufa);
  RecordingDevice device({300, 460});
  EXPECT_TRUE(paint(*panel, device).isEmpty()) << "nothing known yet";

  connectMarket();
  // The data comes in later, so the test paints repeatedly until a row label appears; it makes no
  // call to the panel to refresh it.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return paint(*panel, device).contains("总股本"); }));
  // All twenty rows fit: no scroll marks.
  const QString texts = paint(*panel, device).remove('|');
  // With the separators removed, a value must follow directly on its label, which also checks that
  // the two are drawn in that order.
  for (int i = 0; i < CFinancePanel::kRows; ++i)
    EXPECT_TRUE(texts.contains(panel->label(i) + panel->value(i))) << i;
  EXPECT_FALSE(texts.contains("▲"));
  EXPECT_FALSE(texts.contains("▼"));
}

TEST_F(FinancePanel, Screenshots) {
  connectMarket();
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    // The skin changes before the window is built, so its palette and the panel take up the new
    // colours from the start.
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    QWidget window;  // stands for the frame around a panel and its caption
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, context->skin()->GetColor("PanelCaption"));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made without a parent; adding it to the layout hands it to `window`, which destroys it at
    // the end of each round.
    auto* h = new COrvexWidget(*context, nullptr, nullptr);
    h->setFixedSize(300, 330);
    const PanelAttibutes attributes{{kAttributeStock, pufaJson}};
    ASSERT_TRUE(h->createPanel(17, 0, &attributes));
    layout->addWidget(h->createCaptionBar());
    layout->addWidget(h);
    // The panel's fixed height of 330 leaves 31 pixels for the caption bar.
    window.resize(300, 361);
    window.show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return h->isVisible(); }));
    const QImage image = window.grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/finance_panel_%1.png").arg(skin)));
    // The panel's background is the skin's.
    const QImage panelImage = h->grab().toImage();
    // The sample point lies just inside the left border, so it should show plain background rather
    // than text.
    EXPECT_EQ(QColor(panelImage.pixel(2, 160)), context->skin()->GetColor("BACK")) << skin;
  }
}
