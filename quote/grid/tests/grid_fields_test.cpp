// The field catalogue over the loopback market's stocks: texts, colour and
// font keys of the snapshot, base-data, formula, block and statistics
// fields, the extended fields by their storage, and the graphic cells.
#include <cmath>
#include <cstring>
#include <limits>

#include "quote/comm/quote_comm.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;
using gridtest::columnSet;

namespace {

using Cell = CReportGrid::CellData_t;
using Row = CReportGrid::RowData_t;

// Slot k starts 4 * k bytes into the values, so slot 4 is at byte 16. Copying the bytes avoids
// reading or writing the buffer through a float pointer.
void putFloat(BaseInfo& base, int k, float v) { std::memcpy(base.values + 4 * k, &v, sizeof v); }

// The values as consecutive little-endian Ts.
template <typename T, typename... V>
QByteArray bytesOf(V... values) {
  QByteArray out;
  // Each value is converted to T before its bytes are taken, so bytesOf<uint16_t>(100, 30) gives 4
  // bytes although the literals are ints.
  for (T v : {T(values)...})
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  return out;
}

// A traded non-index quote with a full book and company accounts.
void fillTrading(Row& d) {
  // Several tests derive their expected texts from these numbers, so changing one here changes
  // results further down: 10.1 against a previous close of 10 gives the change 0.10 and 1.00
  // percent.
  CurrStockDataEx& q = d.quote;
  q.status = 20;
  q.quoteTime = 20261216103000000LL;
  q.preClosePrice = 10;
  q.openPrice = q.highPrice = 10.2;
  q.lowPrice = 9.9;
  q.nowPrice = 10.1;
  q.volume = 5000;
  q.nowVol = 30;
  q.inSide = 2000;
  q.outSide = 3000;
  q.totalBuyVolume = 800;
  q.totalSellVolume = 600;
  q.tickCount = 100;
  q.zengsu = 0.5;
  for (int i = 0; i < 3; ++i) {
    // Bids fall from 10.09 to 10.07 and asks rise from 10.10 to 10.12. The volumes 100, 101 and
    // 102 differ by level, so a mixed-up level would show.
    q.buyPriceArray[i] = 10.09 - 0.01 * i;
    q.sellPriceArray[i] = 10.1 + 0.01 * i;
    q.buyVolumeArray[i] = q.sellVolumeArray[i] = 100 + i;
  }
  d.handSize = 100;
  putFloat(d.baseInfo, 0, 50000);    // tradable A shares
  putFloat(d.baseInfo, 4, 80000);    // total shares
  putFloat(d.baseInfo, 11, 900000);  // total assets
  putFloat(d.baseInfo, 18, 20000);   // capital reserve
  putFloat(d.baseInfo, 19, 300000);  // equity
  putFloat(d.baseInfo, 30, 40000);   // net profit
  putFloat(d.baseInfo, 31, 64000);   // undistributed profit
  putFloat(d.baseInfo, 33, 9);       // months
  // The two dates are integers among the floats and fill bytes 8 to 15, which are slots 2 and 3.
  const int32_t dates[] = {19891231, 20261030};
  std::memcpy(d.baseInfo.values + 8, dates, sizeof dates);
}

class GridCells : public gridtest::GridFixture {
 protected:
  // The row is passed by reference because filling a cell can also write to it, as the percent
  // change and the volume ratio do. Tests read those members back after the call.
  Cell cell(int field, const char* code, Row& d, const QByteArray& bytes = QByteArray(),
            qint16 setcode = 1) {
    return cellOf(field, stock(setcode, code), d, bytes);
  }
};

TEST_F(GridCells, BeforeTheFirstTradeTheMatchedAuctionPriceGivesTheChange) {
  Row d = rowFor(stock(1, "600000"));
  d.quote.status = 20;
  d.quote.nowPrice = 0;
  d.quote.preClosePrice = 9.8;
  // With no last price yet, an equal best bid and ask stand for the matched price: 10.0 - 9.8 =
  // 0.20, and 0.20 / 9.8 = 2.04 percent.
  d.quote.buyPriceArray[0] = d.quote.sellPriceArray[0] = 10.0;
  const Cell change = cell(12, "600000", d);
  EXPECT_EQ(change.text, "0.20");
  EXPECT_EQ(change.colorKey, "UP");
  const Cell percent = cell(14, "600000", d);
  EXPECT_EQ(percent.text, "2.04");
  EXPECT_EQ(percent.colorKey, "UP");
  // The percentage is also kept in the row unrounded, which is what field 14 falls back on later
  // in this test.
  EXPECT_NEAR(d.changePct, 2.0408, 1e-4);
  // The matched price serves only the change fields here. The last price itself stays empty.
  EXPECT_EQ(cell(6, "600000", d).text, "--");

  // No matched price: 12 stays "--", 14 shows what the row kept.
  d.quote.sellPriceArray[0] = 10.01;
  EXPECT_EQ(cell(12, "600000", d).text, "--");
  // Set by hand to differ from the 2.04 computed before, so the text must come from the row and
  // not from a new calculation.
  d.changePct = -1.5;
  EXPECT_EQ(cell(14, "600000", d).text, "-1.50");
  EXPECT_EQ(cell(14, "600000", d).colorKey, "DOWN");
}

TEST_F(GridCells, AnIndexLeavesItsBookShareAndPerShareFieldsEmpty) {
  // Both rows get the same quote and accounts, so a difference between the cells can come only
  // from the kind of stock.
  Row index = rowFor(stock(1, "000001"));
  Row share = rowFor(stock(1, "600000"));
  fillTrading(index);
  fillTrading(share);
  for (int field : {7, 11, 18, 19, 20, 21, 22, 23, 24, 36, 37, 38, 39, 46, 47, 48, 49, 81, 82, 83,
                    84, 85, 86}) {
    // The flag goes into both rows, so it cannot be what tells index and share apart. It stays set
    // for the fields after 47.
    if (field == 47)
      index.quote.extFlag = share.quote.extFlag = 3;
    EXPECT_EQ(cell(field, "000001", index).text, "--") << field;
    EXPECT_NE(cell(field, "600000", share).text, "--") << field;
  }
  // Its code, name, prices, volume and amount show.
  index.quote.amount = 1e9;
  for (int field : {0, 1, 3, 4, 5, 6, 9, 10})
    EXPECT_NE(cell(field, "000001", index).text, "--") << field;
}

TEST_F(GridCells, BookAndShareFieldsOfAStock) {
  Row d = rowFor(stock(1, "600000"));
  fillTrading(d);
  struct Case {
    int field;
    const char* text;
    const char* color;
  };
  // Worked from the shared numbers: 18 is (800 - 600) / (800 + 600) = 14.29 percent, 21 is 2000 /
  // 3000, 36 is 5000 * 100 shares over 50000 * 10000, or 0.10 percent, and 48 is 5000 / 100. Of
  // the accounts, 81 is 40000 / 300000, 86 is 300000 / 900000, and 82 is 64000 thousand over 80000
  // ten thousand shares, 0.08. Prices take their colour from the previous close of 10.
  const Case cases[] = {
      {2, "10.00", "GRIDLEVEL"},   {3, "10.20", "UP"},         {5, "9.90", "DOWN"},
      {6, "10.10", "UP"},          {7, "10.09", "UP"},         {8, "10.10", "UP"},
      {12, "0.10", "UP"},          {14, "1.00", "UP"},         {15, "3.00", "GRIDOTHER"},
      {18, "14.29", "UP"},         {21, "0.67", "DOWN"},       {23, "100", "GRIDBUY"},
      {31, "10.07", "UP"},         {36, "0.10", "GRIDHSL"},    {48, "50.00", "GRIDVOLUME"},
      {50, "--", "GRIDLEVEL"},     {51, "20261030", "GRIDLEVEL"},
      {81, "13.33", "GRIDNAME"},  {82, "0.08", "GRIDNAME"},
      {86, "33.33", "GRIDNAME"},   {151, "--", "GRIDNUM"},     {283, "进入资讯", "GRIDF10"},
  };
  for (const Case& c : cases) {
    const Cell got = cell(c.field, "600000", d);
    EXPECT_EQ(got.text, QString::fromUtf8(c.text)) << c.field;
    EXPECT_EQ(got.colorKey, c.color) << c.field;
  }
  EXPECT_EQ(cell(15, "600000", d).fontKey, "GridZef");
  EXPECT_EQ(cell(0, "600000", d).fontKey, "GridCode");
  EXPECT_EQ(cell(1, "600000", d).text, "浦发银行");
  EXPECT_EQ(cell(1, "600000", d).fontKey, "GridName");

  // P/E: price / (profit x 1.2 / months / shares), in single precision.
  const float divisor = 40000.0f * 1.2f / 9.0f / 80000.0f;
  EXPECT_EQ(cell(17, "600000", d).text, QString::number(10.1 / double(divisor), 'f', 2));
  EXPECT_EQ(cell(17, "600000", d).colorKey, "GRIDSYL");

  // Levels of a zero volume show 0; a zero price stays "--" and keeps the
  // default colour.
  d.quote.buyVolumeArray[0] = 0;
  EXPECT_EQ(cell(23, "600000", d).text, "0");
  d.quote.preClosePrice = 0;
  EXPECT_EQ(cell(2, "600000", d).text, "--");
  EXPECT_EQ(cell(2, "600000", d).colorKey, "LEVEL");
}

TEST_F(GridCells, MendedOrderDifferenceAndUnguardedQuotients) {
  Row d = rowFor(stock(1, "600000"));
  fillTrading(d);
  // More asked than bid: a negative difference, not an empty cell.
  d.quote.totalBuyVolume = 100;
  d.quote.totalSellVolume = 300;
  EXPECT_EQ(cell(22, "600000", d).text, "-200");
  // A quotient over a zero reference writes "--", never "inf"; the percent
  // change keeps what the row held.
  d.quote.preClosePrice = 0;
  EXPECT_EQ(cell(15, "600000", d).text, "--");
  EXPECT_EQ(cell(15, "600000", d).colorKey, "GRIDOTHER");
  d.changePct = 0.75;
  EXPECT_EQ(cell(14, "600000", d).text, "0.75");
  // An exact comparison is right here, because the stored value must be left untouched and not
  // computed again.
  EXPECT_EQ(d.changePct, 0.75);
  // P/E over a zero month count divides by infinity: 0.
  putFloat(d.baseInfo, 33, 0);
  EXPECT_EQ(cell(17, "600000", d).text, "0.00");
}

TEST_F(GridCells, ASuspendedStockShowsItInTheBidColumn) {
  Row d = rowFor(stock(1, "600000"));
  fillTrading(d);
  // Only the status changes. The bid of 10.09 is still in the row, so the word replaces a price
  // that could have been shown.
  d.quote.status = 8;
  const Cell bid = cell(7, "600000", d);
  EXPECT_EQ(bid.text, "停牌");
  EXPECT_EQ(bid.colorKey, "GRIDLEVEL");
  EXPECT_EQ(cell(6, "600000", d).text, "10.10");
}

TEST_F(GridCells, EarningsPerShareCarriesTheReportQuarter) {
  Row d = rowFor(stock(1, "600000"));
  putFloat(d.baseInfo, 30, 50000);   // net profit, thousands
  putFloat(d.baseInfo, 4, 100000);   // total shares, ten thousands
  struct Case {
    float months;
    const char* mark;
  };
  // 50000 thousand over 100000 ten thousand shares is 0.05 for each case: the months choose only
  // the quarter mark and do not annualise the figure as the P/E does. 9.4 still counts as month 9,
  // and month 1 ends no quarter and gets no mark.
  for (const Case& c : {Case{6, "㈡"}, Case{3, "㈠"}, Case{12, "㈣"}, Case{9.4f, "㈢"}, Case{1, ""}}) {
    putFloat(d.baseInfo, 33, c.months);
    const Cell got = cell(83, "600000", d);
    // The leading blanks belong to the text, so the comparison covers them too.
    EXPECT_EQ(got.text, QString("          0.05") + QString::fromUtf8(c.mark)) << c.months;
    EXPECT_EQ(got.colorKey, "GRIDNAME");
  }
}

TEST_F(GridCells, TheVolumeRatioNeedsAMinuteOfTheDay) {
  Row d = rowFor(stock(1, "600000"));
  fillTrading(d);
  d.volumeBase = 10;
  // This call also stores the ratio in the row, so the checks of the row's value have to come
  // after it.
  const Cell ratio = cell(35, "600000", d);
  ASSERT_TRUE(std::isfinite(d.volumeRatio));
  EXPECT_EQ(ratio.text, QString::number(d.volumeRatio, 'f', 2));
  // 5000 over 10 a minute in about an hour of trading.
  EXPECT_GT(d.volumeRatio, 5000.0 / 10 / 62);
  EXPECT_LT(d.volumeRatio, 5000.0 / 10 / 59);
  EXPECT_EQ(ratio.colorKey, "UP");

  // Minute 0 would make the divisor zero. The row then holds NaN instead of the earlier ratio, so
  // a stale value cannot be taken for a current one.
  d.quote.quoteTime = 20261216000000000LL;  // minute 0
  EXPECT_EQ(cell(35, "600000", d).text, "--");
  EXPECT_TRUE(std::isnan(d.volumeRatio));
}

TEST_F(GridCells, WatchListFieldsAskTheBlockStore) {
  Row d = rowFor(stock(1, "600000"));
  const Cell outside = cell(117, "600000", d);
  EXPECT_EQ(outside.text, "-1");
  EXPECT_EQ(outside.colorKey, "GRIDLEVEL");
  EXPECT_EQ(cell(0, "600000", d).colorKey, "GRIDCODE");

  const tagCodeWithMultiNames s = stock(1, "600000");
  // The row is not touched by this, so the new date and colours below must come from the block
  // store.
  ASSERT_TRUE(comm().AddZXG(&s, 1, -1));
  EXPECT_EQ(cell(117, "600000", d).text.size(), 8);  // yyyymmdd
  EXPECT_EQ(cell(0, "600000", d).colorKey, "ZXGGRID");
  EXPECT_EQ(cell(1, "600000", d).colorKey, "ZXGGRID");
  GridColumn unmarked = columnSet(8301, {0});
  // The column set can switch the marking off: the stock is still in the watch list, yet its code
  // goes back to the plain colour.
  unmarked.zxg = false;
  ASSERT_TRUE(load(unmarked));
  EXPECT_EQ(panel->FillCellData(s, 0, d, 0).colorKey, "GRIDCODE");
}

TEST_F(GridCells, IndustryBlockAndFormulaValues) {
  Row d = rowFor(stock(1, "600000"));
  const Cell block = cell(118, "600000", d);
  EXPECT_EQ(block.text, "银行");
  EXPECT_EQ(block.colorKey, "GRIDBLOCK");
  EXPECT_EQ(block.fontKey, "GridTitle");
  // The row is the same but the stock is another, so the block is looked up by stock and not taken
  // from the row.
  EXPECT_EQ(cell(118, "600028", d).text, "--");

  GridColumn set = columnSet(8302, {0, 87});
  set.columns[1].name = "MA";
  ASSERT_TRUE(load(set));
  const tagCodeWithMultiNames s = stock(1, "600000");
  Cell value = panel->FillCellData(s, 0, d, 1);
  EXPECT_EQ(value.text, "--");  // not computed yet
  EXPECT_EQ(value.colorKey, "GRIDCODE");
  {
    // The results are shared under this mutex. The block ends the lock before the cell is filled.
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    // A result is filed under the formula key together with the stock, so one formula keeps a
    // separate value for each row. The key is that of item 1, the formula column.
    panel->m_zbResults.insert(calc_item{panel->m_zbKeys.value(1), s.nkey}, 12.34567);
  }
  EXPECT_EQ(panel->FillCellData(s, 0, d, 1).text, "12.346");
  {
    std::lock_guard<std::recursive_mutex> lock(panel->m_zbMutex);
    panel->m_zbResults.insert(calc_item{panel->m_zbKeys.value(1), s.nkey},
                              std::numeric_limits<double>::infinity());
  }
  // An infinite result counts as no value, just like one not computed yet.
  EXPECT_EQ(panel->FillCellData(s, 0, d, 1).text, "--");
}

TEST_F(GridCells, IntervalStatisticsOfTheStock) {
  Row d = rowFor(stock(1, "600000"));
  fillTrading(d);
  TJStock s;
  // 11 lies above the previous close of 10 in the row, which gives the closing price its UP
  // colour.
  s.close = 11;
  s.zf = "1.00 10.00%";
  s.zdv = 1;
  s.hsl = 2.5;
  s.vol = 0;
  // Statistics are found by the stock's key, so they apply to this stock alone and not to every
  // cell filled from the row.
  panel->m_tjInfo.stocks.insert(stock(1, "600000").nkey, s);
  EXPECT_EQ(cell(356, "600000", d).text, "11.00");
  EXPECT_EQ(cell(356, "600000", d).colorKey, "UP");
  // This text is passed on as it was stored, not formatted again from a number.
  EXPECT_EQ(cell(360, "600000", d).text, "1.00 10.00%");
  EXPECT_EQ(cell(360, "600000", d).colorKey, "UP");
  EXPECT_EQ(cell(362, "600000", d).text, "2.50");
  EXPECT_EQ(cell(357, "600000", d).colorKey, "GRIDVOLUME");  // set before the value test
  EXPECT_EQ(cell(353, "600000", d).text, "--");               // zero
  // A stock without statistics keeps every default.
  const Cell none = cell(362, "600036", d);
  EXPECT_EQ(none.text, "--");
  EXPECT_EQ(none.colorKey, "LEVEL");
}

TEST_F(GridCells, ExtendedFieldsByTheirStorage) {
  Row d = rowFor(stock(1, "600000"));
  struct Case {
    int field;
    QByteArray bytes;
    const char* text;
    const char* color;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Field 195 drops the zeros both parts share: 100 and 30 give 10:3, and 1200 and 3000 give
  // 12:30, not 2:5. Equal parts give 1:1, and a zero part leaves the cell empty. Scaling belongs
  // to the field, not to the storage: the float -0.0123 becomes -1.23 in 163, while 7.5 stays
  // 7.50% in 264, and 184 divides 12345 by 10000. A zero is likewise shown by 155 but hidden by
  // 162.
  const Case cases[] = {
      {195, bytesOf<uint16_t>(100, 30), "10:3", "ZB3"},
      {195, bytesOf<uint16_t>(5000, 5000), "1:1", "ZB3"},
      {195, bytesOf<uint16_t>(0, 7), "--", "LEVEL"},
      {195, bytesOf<uint16_t>(1200, 3000), "12:30", "ZB3"},
      {155, bytesOf<uint16_t>(40000), "40000", "GRIDVOLUME"},
      {155, bytesOf<uint16_t>(0), "0", "GRIDVOLUME"},
      {184, bytesOf<uint16_t>(12345), "1.23", "GRIDTITLETEXT"},
      {162, bytesOf<uint16_t>(0), "--", "LEVEL"},
      {201, bytesOf<int32_t>(-5), "--", "LEVEL"},
      {267, bytesOf<int32_t>(42), "42", "GRIDOTHER"},
      {163, bytesOf<float>(-0.0123f), "-1.23", "DOWN"},
      {163, bytesOf<float>(nan), "--", "LEVEL"},
      {263, bytesOf<float>(0.5f), "50.00%", "UP"},
      {264, bytesOf<float>(7.5f), "7.50%", "LEVEL"},
      {272, bytesOf<float>(1.23456f), "1.235", "LEVEL"},
      {205, bytesOf<float>(nan), "--", "GRIDOTHER"},
      {182, bytesOf<float>(25000.0f), "2.50万", "GRIDTITLETEXT"},
      {305, bytesOf<double>(12.5), "12.50", "GRIDUP"},
      {133, bytesOf<double>(-3.0), "-3.00", "GRIDDOWN"},
      {293, bytesOf<double>(0.25), "25.00", "UP"},
      {297, bytesOf<double>(1234567.0), "1.23457e+06", "UP"},
      {300, bytesOf<double>(9.876), "9.88", "GRIDUP"},
  };
  for (const Case& c : cases) {
    const Cell got = cell(c.field, "600000", d, c.bytes);
    EXPECT_EQ(got.text, QString::fromUtf8(c.text)) << c.field;
    EXPECT_EQ(got.colorKey, c.color) << c.field;
  }

  // The field is 32 bytes wide and the rest stays zero. The shown text must end at the first zero
  // and not carry the padding.
  QByteArray text(32, '\0');
  std::memcpy(text.data(), "招商银行", strlen("招商银行"));
  EXPECT_EQ(cell(161, "600000", d, text).text, "招商银行");
  EXPECT_EQ(cell(161, "600000", d, text).colorKey, "GRIDNAME");
  // This field shows a fixed word when it is filled, and its 128 bytes of content do not appear in
  // the cell.
  EXPECT_EQ(cell(188, "600000", d, QByteArray(128, 'x')).text, "公告");

  // The first byte is the market and the code follows, ended by the zeros left in the buffer. The
  // cell shows the name found for that stock, not the code.
  QByteArray identity(33, '\0');
  identity[0] = 1;
  std::memcpy(identity.data() + 1, "600519", 6);
  const Cell named = cell(153, "600000", d, identity);
  EXPECT_EQ(named.text, "贵州茅台");
  EXPECT_EQ(named.colorKey, "GRIDLZ");
  EXPECT_EQ(named.fontKey, "GridName");
  // Only the six code bytes are replaced. No stock of the market answers to this code, so there is
  // no name to show.
  std::memcpy(identity.data() + 1, "699999", 6);
  EXPECT_EQ(cell(153, "600000", d, identity).text, "--");
}

TEST_F(GridCells, GraphicCellsBindTheirDrawing) {
  Row d = rowFor(stock(1, "600000"));
  using Drawing = CReportGrid::CellDrawing;
  const Cell nothing = cell(156, "600000", d, bytesOf<uint16_t>(0, 0, 0));
  // Even without anything to draw the cell has a drawing bound, one whose kind is Nothing.
  ASSERT_TRUE(nothing.draw);
  EXPECT_EQ(nothing.draw.target<Drawing>()->kind, Drawing::Nothing);

  const Cell bar = cell(156, "600000", d, bytesOf<uint16_t>(3, 1, 0));
  // The target is the object held inside the cell's function and is null if another type is bound.
  // It lets the test check what would be drawn without painting, and it is valid only as long as
  // the cell lives.
  const Drawing* drawing = bar.draw.target<Drawing>();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->kind, Drawing::Bar);
  EXPECT_EQ(drawing->background, "BACK");
  ASSERT_EQ(drawing->bars.size(), 3);
  // Each part is divided by the sum 3 + 1 + 0 = 4. The zero part keeps its place with ratio 0, so
  // the three colours stay matched to their parts.
  EXPECT_DOUBLE_EQ(drawing->bars[0].ratio, 0.75);
  EXPECT_DOUBLE_EQ(drawing->bars[1].ratio, 0.25);
  EXPECT_DOUBLE_EQ(drawing->bars[2].ratio, 0);
  EXPECT_EQ(drawing->bars[0].colorKey, "GRIDZDUP");
  EXPECT_EQ(drawing->bars[1].colorKey, "GRIDZDLEVEL");
  EXPECT_EQ(drawing->bars[2].colorKey, "GRIDZDDOWN");

  const Cell level = cell(390, "600000", d, bytesOf<double>(95.5));
  EXPECT_EQ(level.draw.target<Drawing>()->kind, Drawing::PjLevel);
  EXPECT_EQ(level.draw.target<Drawing>()->first, 95.5);
  const Cell band = cell(387, "600000", d, bytesOf<double>(-5.0, 150.0));
  EXPECT_EQ(band.draw.target<Drawing>()->kind, Drawing::PjBar);
  // The value is handed on as it came, 150 and not cut to 100.
  EXPECT_EQ(band.draw.target<Drawing>()->second, 150.0);
  // This cell needs no record bytes. Its drawing refers to the panel instead.
  const Cell tip = cell(253, "600000", d);
  EXPECT_EQ(tip.draw.target<Drawing>()->kind, Drawing::FundTip);
  EXPECT_EQ(tip.draw.target<Drawing>()->grid, panel);
}

TEST_F(GridCells, ARecordOfAnotherSizeIsNotRead) {
  ASSERT_TRUE(load(columnSet(8303, {0, 195, 163})));
  const tagCodeWithMultiNames s = stock(1, "600000");
  Row d = rowFor(s);
  // The bytes follow the order of the columns: 4 for field 195, then 4 for field 163, 8 in all.
  const QByteArray record = bytesOf<uint16_t>(100, 30) + bytesOf<float>(0.5f);
  // The result tells whether the record changed, so a repeated record can be told from a new one.
  EXPECT_TRUE(panel->FillRawExField(d, record));
  EXPECT_FALSE(panel->FillRawExField(d, record));  // the same bytes: nothing changes
  EXPECT_EQ(panel->FillCellData(s, 0, d, 1).text, "10:3");
  EXPECT_EQ(panel->FillCellData(s, 0, d, 2).text, "50.00");

  // A ninth byte no longer fits the 4 + 4 of the set. The record still counts as changed, but its
  // fields read as missing, because their positions cannot be relied on when the size differs.
  EXPECT_TRUE(panel->FillRawExField(d, record + "x"));
  EXPECT_EQ(panel->GetFieldData(d, 195), nullptr);
  EXPECT_EQ(panel->FillCellData(s, 0, d, 1).text, "--");
  EXPECT_EQ(panel->FillCellData(s, 0, d, 2).text, "--");

  // Rebuilt on the client: the structured-fund family's empty values.
  d.exBytes.clear();
  // The record was emptied first, so the 8 bytes checked next must come from this call. They hold
  // equal parts for 195, shown as 1:1, and no value for 163.
  panel->CalcRawExField(s, d);
  EXPECT_EQ(d.exBytes.size(), 8);
  EXPECT_EQ(panel->FillCellData(s, 0, d, 1).text, "1:1");
  EXPECT_EQ(panel->FillCellData(s, 0, d, 2).text, "--");
}

TEST_F(GridCells, AStoredCellIsReadBackOrTheDefault) {
  ASSERT_TRUE(load(columnSet(8304, {0, 6})));
  const tagCodeWithMultiNames s = stock(1, "600000");
  Row d = rowFor(s);
  fillTrading(d);
  // This fills and stores the cells of the displayed columns, and the reads below depend on it
  // having run.
  panel->FillOneRow(s, 0, d);
  // The cell is asked for by field id and not by position: field 6 stands at position 1 of this
  // set.
  EXPECT_EQ(panel->GetCellData(d, 6).text, "10.10");
  EXPECT_EQ(panel->GetCellData(d, 0).text, "600000");
  // Field 9 is not in the set, so no cell was stored for it and the default comes back, with no
  // drawing bound.
  const Cell none = panel->GetCellData(d, 9);
  EXPECT_EQ(none.text, "--");
  EXPECT_EQ(none.colorKey, "LEVEL");
  EXPECT_EQ(none.fontKey, "GridPrice");
  EXPECT_FALSE(none.draw);
}

}  // namespace
