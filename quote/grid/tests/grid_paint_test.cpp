// The grid's painting, recorded: cell geometry, title band, rows, the
// change flash, the selection and the cell graphics; and screenshots of a
// filled grid in both skins.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::columnSet;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Fixture for the paint tests: a grid of six columns, each 60 px wide, whose drawing is captured
// as a list of records, so tests compare exact rectangles, colours and strings. A paint is not
// free of side effects: it stores the values it showed and may widen columns, so the number and
// order of paints in a test matter.
class PaintTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    ASSERT_TRUE(load(columnSet(8300, {151, 0, 1, 6, 9, 14})));
    // 228 px is the 28 px title band plus ten rows of 20 px.
    panel->setRect(QRectF(0, 0, 600, 228));
  }

  // Paints the grid, or runs `draw`, on a recording device.
  QVector<RecordingDevice::Record> record(const std::function<void(QPainter&)>& draw = {}) {
    // The device is larger than the panel's 600 x 228, so drawing that strays outside the panel
    // still falls on it.
    RecordingDevice device(QSize(800, 400));
    QPainter painter(&device);
    // With `draw` set, panel->paintEvent is skipped, so the records hold just what that one
    // drawing method did.
    if (draw)
      draw(painter);
    else
      panel->paintEvent(painter);
    painter.end();
    return device.records();
  }

  QColor color(const char* key, double alpha = 1) const {
    // QColor equality includes alpha. A flash is found only when asked for with its own 0.3, and
    // an opaque fill of the same key does not match it.
    QColor c = context->skin()->GetColor(key);
    c.setAlphaF(alpha);
    return c;
  }

  // Rectangles filled with exactly this colour, in paint order. Outlines drawn without a brush are
  // left out.
  static QVector<QRectF> filled(const QVector<RecordingDevice::Record>& records, const QColor& c) {
    QVector<QRectF> out;
    for (const auto& r : records)
      if (r.kind == Kind::Rect && r.brush.style() != Qt::NoBrush && r.brush.color() == c)
        out << r.rect;
    return out;
  }

  static QStringList texts(const QVector<RecordingDevice::Record>& records) {
    QStringList out;
    for (const auto& r : records)
      if (r.kind == Kind::Text)
        out << r.text;
    return out;
  }

  // Each call is a full paint and uses up the change it shows: a second call after one price move
  // returns 0. Call the direction you expect first.
  int upFlashes() { return filled(record(), color("GRIDUPFLASHBg", 0.3)).size(); }
  int downFlashes() { return filled(record(), color("GRIDDOWNFLASHBg", 0.3)).size(); }
};

TEST_F(PaintTest, CellsSitBelowTheTitleAndFixedColumnsStayPinned) {
  const double top = panel->gridRect().top();
  // Row -1 is the title and column -1 the whole row. Rows start at 28, so row 2 lies at 28 + 2 *
  // 20 = 68, and column 3 at 3 * 60 = 180.
  EXPECT_EQ(panel->GetCellRect(-1, 0), QRectF(0, top + 1, 60, 27));
  EXPECT_EQ(panel->GetCellRect(0, -1), QRectF(0, top + 28, 600, 20));
  EXPECT_EQ(panel->GetCellRect(2, 3), QRectF(180, top + 68, 60, 20));
  panel->SetDomain(6);
  panel->m_vOffset = -30;  // first visible row 1, drawn from 10 px above the band
  EXPECT_EQ(panel->GetFirstVisibleRow(), 1);
  // The row argument counts from the first visible row, so 0 now means row 1, at 28 + 20 - 30 =
  // 18.
  EXPECT_EQ(panel->GetCellRect(0, -1), QRectF(0, top + 18, 600, 20));

  Orvex::GridColumn set = columnSet(8301, {0, 1, 6});
  set.columns[0].fixed = true;
  set.columns[1].width = 40;
  ASSERT_TRUE(load(set));
  panel->m_hOffset = -40;
  EXPECT_EQ(panel->GetCellRect(0, 0).left(), 0);
  // Column 1 starts at 60 - 40 = 20 and ends at 60, exactly the right edge of the fixed column.
  // Column 2 then starts at 60 and stays in full view.
  EXPECT_EQ(panel->GetCellRect(0, 1), QRectF(20, panel->GetCellRect(0, -1).top(), 40, 20));
  // Column 1 lies wholly under the fixed column: neither title nor cell.
  const QStringList drawn = texts(record());
  EXPECT_TRUE(drawn.contains("0"));
  EXPECT_TRUE(drawn.contains("6"));
  EXPECT_FALSE(drawn.contains("1"));
  EXPECT_FALSE(drawn.contains(QString::fromUtf8(panel->GetAllGP()[1].name)));
}

// Columns narrower than their title or a shown value grow to it after the
// paint that met it: nothing is cut short, nothing covers its neighbour,
// and a wide enough column keeps its width.
TEST_F(PaintTest, ColumnsGrowToTheirWidestShownText) {
  Orvex::GridColumn set = columnSet(8302, {0, 1, 9, 10, 14});
  const char* titles[] = {"代码", "名称", "总量", "总金额", "涨幅%"};
  for (int i = 0; i < set.columns.size(); ++i) {
    set.columns[i].title = QString::fromUtf8(titles[i]);
    set.columns[i].width = i == 4 ? 120 : 24;
  }
  ASSERT_TRUE(load(set));
  panel->SetDomain(6);
  ASSERT_GT(panel->GetTotalRow(), 0);
  // This paint still uses the 24 px widths and only triggers the growth, so its records are thrown
  // away.
  record();
  const QVector<RecordingDevice::Record> drawn = record();
  const QStringList faults = orvex::testing::textFaults(drawn);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  // The match is on the whole string, so a shortened title would fail here.
  EXPECT_TRUE(texts(drawn).contains("总金额"));
  for (int c = 0; c < 4; ++c)
    EXPECT_GT(panel->GetCellRect(-1, c).width(), 24) << c;
  EXPECT_EQ(panel->GetCellRect(-1, 4).width(), 120) << "wide enough already";
}

TEST_F(PaintTest, ARiseFlashesOnceAndTheRepaintASecondLaterDoesNot) {
  const tagCodeWithMultiNames bank = stock(1, "600000");
  panel->SetDomain(QVector<tagCodeWithMultiNames>{bank}, 9011);
  // A market answer arriving during the test would overwrite the prices set by hand below.
  panel->m_requestTimer->stop();
  // The reference is used to the end of the test, across another column load, so the row's entry
  // must stay in place.
  auto& data = panel->m_rowData[bank.nkey];
  ASSERT_TRUE(comm().GetCurrStockDataEx(bank.nkey, data.quote));
  data.quote.nowPrice = 10.00;
  EXPECT_EQ(upFlashes() + downFlashes(), 0);  // a first value does not flash
  EXPECT_FALSE(panel->m_repaintTimer->isActive());

  data.quote.nowPrice = 10.01;
  // One paint serves both the flash and the timer checks, since a second one would no longer
  // flash.
  const auto records = record();
  const QVector<QRectF> flashes = filled(records, color("GRIDUPFLASHBg", 0.3));
  ASSERT_EQ(flashes.size(), 1);
  // Display position 3 is field 6, the last price.
  const QRectF cell = panel->GetCellRect(0, 3);
  EXPECT_TRUE(cell.contains(flashes[0]));
  // The top pixel row of the cell is left out of the flash.
  EXPECT_EQ(flashes[0].top(), cell.top() + 1);
  EXPECT_TRUE(panel->m_repaintTimer->isActive());
  EXPECT_EQ(panel->m_repaintTimer->interval(), 1000);
  EXPECT_EQ(upFlashes(), 0);  // the repaint: nothing changed since

  data.quote.nowPrice = 9.99;
  EXPECT_EQ(downFlashes(), 1);
  // Any volume change flashes up, a drop too.
  data.quote.volume -= 100;
  EXPECT_EQ(upFlashes(), 1);
  data.quote.volume += 300;
  EXPECT_EQ(upFlashes(), 1);
  // A value that cannot be compared never flashes.
  ASSERT_TRUE(load(columnSet(8302, {0, 35})));
  // NaN differs from every number and from itself, so a plain "not equal" test would flash on
  // every paint. The check runs twice to cover the paints after the first as well.
  data.volumeRatio = std::nan("");
  data.prevVolumeRatio = 1.5;
  EXPECT_EQ(upFlashes() + downFlashes(), 0);
  EXPECT_EQ(upFlashes() + downFlashes(), 0);
}

TEST_F(PaintTest, RowNumbersTitlesAndRowsWithoutData) {
  panel->SetDomain(6);
  ASSERT_GT(panel->GetTotalRow(), 12);
  // 200 px scroll ten rows away, so the first number drawn is 11.
  panel->m_vOffset = -200;
  const QStringList drawn = texts(record());
  EXPECT_TRUE(drawn.contains("11"));
  EXPECT_FALSE(drawn.contains("10"));
  EXPECT_EQ(panel->GetTitleLine(), "151,0,1,6,9,14");

  // A stock without a snapshot shows its code, name and number only.
  tagCodeWithMultiNames unknown = context->invalidStock();
  unknown.setcode = 1;
  qstrcpy(unknown.code, "999999");
  qstrcpy(unknown.name, "无名");
  // A key without a cached snapshot, which keeps the price and volume cells empty.
  unknown.nkey = 424242;
  panel->SetDomain(QVector<tagCodeWithMultiNames>{unknown}, 9011);
  // The first paint widens the code column to its text; the next shows it.
  record();
  const QStringList bare = texts(record());
  EXPECT_TRUE(bare.contains("1"));
  EXPECT_TRUE(bare.contains("999999")) << qPrintable(bare.join('|'));
  EXPECT_FALSE(bare.contains("--"));
  // Five commas separate six fields: empty cells keep their place in the line.
  EXPECT_EQ(panel->GetRowLine(0).count(','), 5);
}

TEST_F(PaintTest, TheTitleBandKeepsItsKeyForTheFixedSetsAndShowsTheSortArrow) {
  panel->SetTitleBgClr("GRIDUP");
  const QRectF band(1, panel->gridRect().top(), 599, 28);
  EXPECT_TRUE(filled(record(), color("GRIDUP")).contains(band));
  // The id alone decides whether the key given to SetTitleBgClr is used. Under 9200 the band falls
  // back to GRIDTITLEBACK.
  panel->m_gridId = 9200;
  EXPECT_FALSE(filled(record(), color("GRIDUP")).contains(band));
  EXPECT_TRUE(filled(record(), color("GRIDTITLEBACK")).contains(band));

  panel->ChangeSortColunm(6, true);
  EXPECT_TRUE(texts(record()).contains("↓"));
  panel->ChangeSortColunm(6, false);
  EXPECT_TRUE(texts(record()).contains("↑"));
  EXPECT_FALSE(texts(record()).contains("↓"));
}

TEST_F(PaintTest, SelectedRowsAreFilledOrTheMultiSelectionIs) {
  panel->SetDomain(6);
  panel->m_curRow = 2;
  EXPECT_TRUE(panel->IsSelRow(2));
  const QVector<QRectF> one = filled(record(), color("GRIDSELLINE"));
  ASSERT_EQ(one.size(), 1);
  // The fill starts one pixel below the row's top.
  EXPECT_EQ(one[0], panel->GetCellRect(2, -1).adjusted(0, 1, 0, 0));

  panel->m_multiSelect = true;
  // The multi-selection holds stocks, not row numbers, and while it is on the current row 2 no
  // longer counts as selected.
  panel->m_multiSel = {panel->GetAllGP()[4], panel->GetAllGP()[5]};
  EXPECT_FALSE(panel->IsSelRow(2));
  EXPECT_TRUE(panel->IsSelRow(4));
  EXPECT_EQ(filled(record(), color("GRIDSELLINE")).size(), 2);
}

TEST_F(PaintTest, BarsBadgesAndBands) {
  Orvex::GridColumn set = columnSet(8303, {156});
  set.columns[0].width = 100;
  ASSERT_TRUE(load(set));
  panel->SetDomain(6);
  const QRectF cell = panel->GetCellRect(0, 0);
  const QVector<CReportGrid::BarInfo_t> bars{{0.3, "GRIDZDUP", {}}, {0.1, "GRIDZDLEVEL", {}}, {0.6, "GRIDZDDOWN", "x"}};
  auto drawn = record([&](QPainter& p) { panel->DrawBar(p, 0, 0, "BACK", bars); });
  // The bar keeps 4 px free at the sides and 2 px above and below: 100 - 8 = 92 wide, 20 - 4 = 16
  // high. The parts take their share of 92 and follow one another, so 0.3 gives 27.6 and 0.1 gives
  // 9.2.
  EXPECT_EQ(filled(drawn, color("BACK")), QVector<QRectF>{QRectF(cell.x() + 4, cell.y() + 2, 92, 16)});
  const QRectF up = filled(drawn, color("GRIDZDUP")).value(0);
  const QRectF level = filled(drawn, color("GRIDZDLEVEL")).value(0);
  const QRectF down = filled(drawn, color("GRIDZDDOWN")).value(0);
  EXPECT_DOUBLE_EQ(up.width(), 27.6);
  EXPECT_DOUBLE_EQ(level.left(), up.right());
  EXPECT_DOUBLE_EQ(level.width(), 9.2);
  EXPECT_DOUBLE_EQ(down.width(), 55.2);
  EXPECT_TRUE(texts(drawn).contains("x"));
  // A low cell: the bar takes its full height.
  panel->m_column.cell = 14;
  drawn = record([&](QPainter& p) { panel->DrawBar(p, 0, 0, "BACK", bars); });
  EXPECT_EQ(filled(drawn, color("BACK")).value(0).height(), 14);
  // `cell` was measured at a row height of 20 and is used again below.
  panel->m_column.cell = 20;

  // The upper limit belongs to the lower grade: 95.0 is still B, and 95.5 is A.
  for (auto [score, grade] : {std::pair{95.0, "B"}, {95.5, "A"}, {20.0, "G"}, {76.0, "C"}}) {
    drawn = record([&](QPainter& p) { panel->DrawPjLevel(p, 0, 0, score); });
    EXPECT_EQ(texts(drawn), QStringList{grade}) << score;
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.first().kind, Kind::Image);
    EXPECT_EQ(drawn.first().rect, QRectF(cell.center().x() - 8, cell.y() + 2, 16, 16));
  }

  // Values beyond either end are held at the band's ends: -5 puts its marker at the left edge and
  // 150 at the right edge.
  drawn = record([&](QPainter& p) { panel->DrawPjBar(p, 0, 0, -5, 150); });
  QVector<QRectF> images;
  for (const auto& r : drawn)
    if (r.kind == Kind::Image)
      images << r.rect;
  ASSERT_EQ(images.size(), 3);
  const QRectF band = cell.adjusted(5, 5, -5, -5);
  EXPECT_EQ(images[0], band);
  EXPECT_EQ(images[1], QRectF(band.left(), band.top(), 4, band.height()));
  // The marker's left side sits on the band's right edge, so it covers 95 to 99 in a 100 px cell,
  // inside the 5 px margin.
  EXPECT_EQ(images[2], QRectF(band.right(), band.top(), 4, band.height()));

  // No graded-fund record: no asterisks, no tip, nothing drawn beside.
  EXPECT_TRUE(record([&](QPainter& p) {
                panel->DrawFundTip(p, 0, 0);
                panel->DrawNothing(p, 0, 0);
                panel->DrawMineIcon(p, 0, 0, 1);
              }).isEmpty());
  EXPECT_EQ(panel->FundLimitUpDown(0), 0);
  EXPECT_EQ(panel->Zhejia(0), 0);
  EXPECT_TRUE(panel->FundTip(0).isEmpty());

  drawn = record([&](QPainter& p) { panel->DrawBarZf(p, 0, 0, "BACK", bars, "1.25%"); });
  const QRectF zfBar = filled(drawn, color("BACK")).value(0);
  EXPECT_EQ(zfBar, QRectF(cell.x() + 10, cell.y() + 2, 10, 16));
  EXPECT_TRUE(texts(drawn).contains("1.25%"));
  // The value stands right of the bar, its ink within the bar's height.
  for (const auto& r : drawn)
    if (r.kind == Kind::Text && r.text == "1.25%") {
      const QRectF ink = orvex::testing::renderedInkBox(r);
      EXPECT_GE(ink.left(), zfBar.right() + 8);
      EXPECT_GE(ink.top(), zfBar.top());
      EXPECT_LE(ink.bottom(), zfBar.bottom());
    }
}

TEST_F(PaintTest, Screenshots) {
  ASSERT_TRUE(load(columnSet(8304, {151, 0, 1, 6, 14, 9, 156, 390, 387})));
  QDir().mkpath(SCREENSHOT_DIR);
  host->resize(900, 320);
  panel->setPanelAttributeValue(4010, 0);
  panel->setPanelAttributeValue(3002, true);
  panel->setPanelAttributeValue(3003, true);
  panel->setPanelAttributeValue(4008, 6);
  host->show();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
  // Each pass sends a refresh and gives the answer 100 ms. The wait ends once the first stock has
  // its extended bytes and row 0 is selected, so the pictures show a filled grid.
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    panel->OnRequestTimer();
    orvex::testing::settle(100);
    return !panel->m_rowData[panel->GetAllGP()[0].nkey].exBytes.isEmpty() && panel->m_curRow == 0;
  }));
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    // This grab stores the current values as the ones to compare with. The changes below then
    // flash in the next grab, which is the one saved.
    host->grab();
    panel->m_rowData[panel->GetAllGP()[1].nkey].quote.nowPrice += 0.05;  // flashes up
    panel->m_rowData[panel->GetAllGP()[2].nkey].quote.nowPrice -= 0.05;  // flashes down
    const QImage image = host->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/report_grid_rows_%1.png").arg(skin)));
    // A pixel in the title band must have the new skin's colour, which shows that the switch
    // reached the painting.
    EXPECT_EQ(QColor(image.pixel(305, 3)), context->skin()->GetColor("GRIDTITLEBACK")) << skin;
  }
}

}  // namespace
