// The field catalogue, non-extended fields: quote, base-data, formula,
// block and interval-statistics cells, from a row's snapshot, code-list and
// base values and the grid's state.
#include <QLocale>

#include <cmath>
#include <cstring>
#include <mutex>

#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/grid/grid_cells.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"

namespace Orvex {

using namespace gridcells;

namespace {

// A price with the row's decimals coloured against the reference; "--"
// when it is zero.
bool priceCell(Cell& c, double v, const Facts& f) {
  // Returns true even without a price so that the callers can pass it on as their own answer: the
  // id is dealt with.
  if (IsDoubleZero(v))
    return true;
  c.text = fixed(v, f.decimals);
  c.colorKey = GetPriceColor(v, f.ref);
  return true;
}

// "--" for an index, else the price.
bool bookPrice(Cell& c, double v, const Facts& f) { return f.index || priceCell(c, v, f); }

bool bookVolume(Cell& c, double v, const Facts& f, const char* color, bool zeroText) {
  // The colour is set for an index too, though its text stays the default. With zeroText an empty
  // book level reads "0" instead of whatever MakeVol makes of zero.
  c.colorKey = QLatin1String(color);
  if (!f.index)
    c.text = zeroText && IsDoubleZero(v) ? QStringLiteral("0") : MakeVol(v);
  return true;
}

// Field 12: the change, or before the first trade the matched auction price's.
bool changeCell(Cell& c, const Facts& f) {
  const CurrStockDataEx& q = f.q;
  double d = 0;
  // A last price of 10.50 against a reference of 10.00 gives 0.50; with no trade yet, a matched
  // auction price of 10.20 gives 0.20. Without either, the cell keeps its default text.
  if (!IsDoubleZero(q.nowPrice))
    d = q.nowPrice - f.ref;
  else if (f.auctionMatched())
    d = q.buyPriceArray[0] - f.ref;
  else
    return true;
  // Rounding residue becomes an exact 0, since a tiny negative rest would print with a minus sign.
  if (IsDoubleZero(d))
    d = 0;
  setBySign(c, d, f.decimals);
  return true;
}

// Field 14: the percent change, kept in the row; never "--".
bool changePctCell(Cell& c, const Facts& f, CReportGrid::RowData_t& d) {
  const CurrStockDataEx& q = f.q;
  // Without a usable price or reference the row's earlier changePct stays and is shown again. A
  // price of 10.50 over 10.00 gives 5.00.
  if (!IsDoubleZero(f.ref)) {
    if (!IsDoubleZero(q.nowPrice))
      d.changePct = (q.nowPrice - f.ref) / f.ref * 100;
    else if (f.auctionMatched())
      d.changePct = (q.buyPriceArray[0] - f.ref) / f.ref * 100;
  }
  if (IsDoubleZero(d.changePct))
    d.changePct = 0;
  setBySign(c, d.changePct, 2);
  return true;
}

bool peCell(Cell& c, const Facts& f, const BaseInfo& b) {
  c.colorKey = QStringLiteral("GRIDSYL");
  const float total = baseValue(b, 4), profit = baseValue(b, 30), months = baseValue(b, 33);
  // A loss or a missing profit has no ratio and keeps the default text, as does an index.
  if (f.index || IsDoubleZero(f.q.nowPrice) || IsDoubleZero(total) || profit <= 0)
    return true;
  // Profit over months times 12 is the yearly figure; the factor is 1.2 because profit counts
  // thousands and shares tens of thousands. Profit 30000 over 9 months on 10000 shares gives 0.40,
  // so a price of 8 gives 20.00.
  const float divisor = profit * 1.2f / months / total;
  c.text = fixed(f.q.nowPrice / double(divisor), 2);
  return true;
}

bool ratioToBase(Cell& c, const Facts& f, CReportGrid::RowData_t& d, int n) {
  // Cleared first, so a row without a minute count doesn't keep an old ratio.
  d.volumeRatio = std::numeric_limits<double>::quiet_NaN();
  if (n <= 0)
    return true;
  // Compares the average volume per minute so far with volumeBase: 30000 over a base of 100 after
  // 60 minutes gives 5.00. The colour is chosen against 1, the level of equal pace.
  d.volumeRatio = f.q.volume / d.volumeBase / n;
  c.text = fixed(d.volumeRatio, 2);
  c.colorKey = GetPriceColor(d.volumeRatio, 1.0);
  return true;
}

// Table N1, the snapshot's fields.
bool quoteCell(short id, Cell& c, const Facts& f, CReportGrid::RowData_t& d) {
  // False is given only while the cell is still untouched, so fillQuoteCell can hand the same cell
  // to the next table.
  const CurrStockDataEx& q = f.q;
  switch (id) {
    case 2:
      if (!IsDoubleZero(f.ref)) {
        c.text = fixed(f.ref, f.decimals);
        c.colorKey = QStringLiteral("GRIDLEVEL");
      }
      return true;
    case 3: return priceCell(c, q.openPrice, f);
    case 4: return priceCell(c, q.highPrice, f);
    case 5: return priceCell(c, q.lowPrice, f);
    case 6: return priceCell(c, q.nowPrice, f);
    case 7:
      // A suspended stock shows the word here instead of a bid; field 25, the same bid, has no
      // such rule.
      if (!f.index && f.suspended) {
        c.text = CReportGrid::tr("停牌");
        c.colorKey = QStringLiteral("GRIDLEVEL");
        return true;
      }
      return bookPrice(c, q.buyPriceArray[0], f);
    case 8: case 26: return bookPrice(c, q.sellPriceArray[0], f);
    case 25: return bookPrice(c, q.buyPriceArray[0], f);
    case 27: return bookPrice(c, q.buyPriceArray[1], f);
    case 29: return bookPrice(c, q.sellPriceArray[1], f);
    case 31: return bookPrice(c, q.buyPriceArray[2], f);
    case 33: return bookPrice(c, q.sellPriceArray[2], f);
    case 9:
      c.colorKey = QStringLiteral("GRIDVOLUME");
      c.text = MakeVol(q.volume);
      return true;
    case 10:
      c.colorKey = QStringLiteral("GRIDZJE");
      c.text = MakeJE(marketAmount(q.amount, f.stock.setcode));
      return true;
    case 11:
      if (!f.index) {
        c.text = MakeVol(q.nowVol);
        c.colorKey = q.inOutFlag == 0 ? QStringLiteral("GRIDUP") : QStringLiteral("GRIDDOWN");
      }
      return true;
    case 12: return changeCell(c, f);
    case 13:
      if (!IsDoubleZero(q.nowPrice))
        setBySign(c, q.priceDiff, f.decimals);
      return true;
    case 14: return changePctCell(c, f, d);
    case 15:
      c.colorKey = QStringLiteral("GRIDOTHER");
      c.fontKey = QStringLiteral("GridZef");
      // A high of 10.80 and a low of 10.20 over a reference of 10.00 give 6.00. A zero reference
      // needs no guard because fixed turns the resulting infinity or NaN into the placeholder.
      if (!IsDoubleZero(q.highPrice) && !IsDoubleZero(q.lowPrice))
        c.text = fixed((q.highPrice - q.lowPrice) / f.ref * 100, 2);
      return true;
    case 18: {
      const double sum = q.totalBuyVolume + q.totalSellVolume;
      // With volumes of 0 or more the result runs from -100 to 100: 300 bid and 100 asked give
      // 50.00. An empty book would divide by zero.
      if (!f.index && !IsDoubleZero(sum))
        setBySign(c, (q.totalBuyVolume - q.totalSellVolume) * 100 / sum, 2);
      return true;
    }
    case 19: return bookVolume(c, q.inSide, f, "GRIDDOWN", false);
    case 20: return bookVolume(c, q.outSide, f, "GRIDUP", false);
    case 21:
      if (!f.index && q.outSide > 0) {
        c.text = fixed(q.inSide / q.outSide, 2);
        c.colorKey = GetPriceColor(q.inSide, q.outSide);
      }
      return true;
    case 22:
      // The difference is signed: more asked than bid is a negative count.
      c.colorKey = QStringLiteral("GRIDOTHER");
      if (!f.index)
        c.text = MakeVol2(q.totalBuyVolume - q.totalSellVolume);
      return true;
    case 23: return bookVolume(c, q.buyVolumeArray[0], f, "GRIDBUY", true);
    case 24: return bookVolume(c, q.sellVolumeArray[0], f, "GRIDSELL", true);
    case 28: return bookVolume(c, q.buyVolumeArray[1], f, "GRIDVOLUME", false);
    case 32: return bookVolume(c, q.buyVolumeArray[2], f, "GRIDVOLUME", false);
    case 30: return bookVolume(c, q.sellVolumeArray[1], f, "GRIDVOLUME", false);
    case 34: return bookVolume(c, q.sellVolumeArray[2], f, "GRIDVOLUME", false);
    case 46:
      if (!f.index)
        setBySign(c, q.zengsu, 2);
      return true;
    case 47:
      c.colorKey = QStringLiteral("GRIDOTHER");
      if (!f.index && q.extFlag > 0)
        c.text = QString::number(q.extFlag);
      return true;
    case 48:
      c.colorKey = QStringLiteral("GRIDVOLUME");
      if (!f.index && q.tickCount > 0)
        c.text = fixed(q.volume / q.tickCount, 2);
      return true;
    default:
      return false;
  }
}

// Table N1, the fields over the base data, and table N2.
bool shareCell(short id, Cell& c, const Facts& f, const CReportGrid::RowData_t& d) {
  const BaseInfo& b = d.baseInfo;
  const double tradable = baseValue(b, 0), total = baseValue(b, 4);
  switch (id) {
    case 36:
      c.colorKey = QStringLiteral("GRIDHSL");
      // handSize times volume is a number of shares, tradable counts tens of thousands, and the
      // percent brings the divisor down to 100. With 50000 lots of 100 and tradable 20000 the
      // result is 2.50.
      if (!f.index && tradable > 0)
        c.text = fixed(d.handSize * f.q.volume / tradable / 100, 2);
      return true;
    case 37:
      c.colorKey = QStringLiteral("GRIDLEVEL");
      if (!f.index && tradable > 0)
        c.text = MakeJE(tradable * 10000);
      return true;
    case 38: case 39: {
      const double shares = id == 38 ? tradable : total;
      c.colorKey = QStringLiteral("GRIDOTHER");
      if (!f.index && shares > 0)
        c.text = MakeJE(f.now * shares * 10000);
      return true;
    }
    case 49:
      c.colorKey = QStringLiteral("GRIDVOLUME");
      // Field 36 spread over the trades: 2.50 over 50 trades gives 0.05.
      if (!f.index && f.q.tickCount > 0 && tradable > 0)
        c.text = fixed(d.handSize * f.q.volume / tradable / 100 / f.q.tickCount, 2);
      return true;
    case 50: case 51: {
      // Ids 50 and 51 become base values 2 and 3, the two stored as ints; reading them as floats
      // would give nonsense.
      const int32_t date = baseInt(b, id - 48);
      c.colorKey = QStringLiteral("GRIDLEVEL");
      // A lower bound for dates written as yyyymmdd, so 0 and stray small numbers keep the default
      // text.
      if (date >= 19900001)
        c.text = QString::number(date);
      return true;
    }
    default:
      return false;
  }
}

// "㈠" to "㈣" for a report of 3 to 14 months; none otherwise.
QString quarterMark(float months) {
  static const char* const kMarks[] = {"㈠", "㈡", "㈢", "㈣"};
  // Rounded to whole months, then cut to quarters: 6 gives 2, 14 still gives 4, while 2 and 15
  // fall outside and give no mark.
  const int q = int(std::lround(months)) / 3;
  return q >= 1 && q <= 4 ? QString::fromUtf8(kMarks[q - 1]) : QString();
}

bool perShareCell(short id, Cell& c, const Facts& f, const BaseInfo& b) {
  const float total = baseValue(b, 4), equity = baseValue(b, 19);
  if (f.index)
    return true;
  switch (id) {
    case 81:
      // Profit and equity share one unit, so 3000 over 20000 is 15.00 with no scale factor.
      if (equity > 1.0f)
        c.text = fixed(double(baseValue(b, 30) / equity * 100), 2);
      return true;
    case 86: {
      const float assets = baseValue(b, 11);
      if (assets > 0.1f)
        c.text = fixed(double(equity / assets * 100), 2);
      return true;
    }
    default:
      break;
  }
  // Guards the division by total in share below; fields 81 and 86 are settled above since they do
  // not need it.
  if (total <= 0.1f)
    return true;
  // The 10 turns thousands over tens of thousands into an amount per share: 30000 over 10000 gives
  // 0.30.
  const auto share = [&](int k) { return double(baseValue(b, k) / total / 10.0f); };
  switch (id) {
    case 82: c.text = fixed(share(31), 2); break;
    case 83:
      // The number is padded on the left to 14 characters before the mark is appended; 0.30 for 9
      // months ends in ㈢.
      c.text = QStringLiteral("%1%2").arg(fixed(share(30), 2), 14).arg(quarterMark(baseValue(b, 33)));
      break;
    case 84: c.text = fixed(share(18), 2); break;
    case 85: c.text = fixed(equity > 0 ? share(19) : double(baseValue(b, 32)), 2); break;
    default: break;
  }
  return true;
}

bool baseCell(short id, Cell& c, const Facts& f, const BaseInfo& b) {
  if (id < 52 || id > 86)
    return false;
  c.colorKey = QStringLiteral("GRIDNAME");
  // The id minus 48 is the base value: 52 reads value 4 and 79 reads value 31. Values 4 to 10
  // count tens of thousands and 11 to 31 thousands.
  if (id <= 58)
    c.text = MakeJE(double(baseValue(b, id - 48)) * 10000);
  else if (id <= 79)
    c.text = MakeJE(double(baseValue(b, id - 48)) * 1000);
  else if (id == 80)
    c.text = MakeJE(baseValue(b, 32));
  else
    perShareCell(id, c, f, b);
  return true;
}

bool settlementCell(short id, Cell& c, const Facts& f) {
  switch (id) {
    case 89: return priceCell(c, f.q.extPrice3, f);
    case 90: return priceCell(c, f.q.settle, f);
    case 110: return priceCell(c, f.q.extPrice2, f);
    case 281: return priceCell(c, f.q.limitUpPrice, f);
    case 282: return priceCell(c, f.q.limitDownPrice, f);
    case 143: case 144: case 145: case 146: case 147: {
      const CurrStockDataEx& q = f.q;
      c.colorKey = QStringLiteral("GRIDVOLUME");
      // Ids 143 and 145 both fall through to the plain open interest; 144 is its change, 12000
      // after 11500 giving 500.
      const double v = id == 144 ? q.openInterest - q.preOpenInterest
                       : id == 146 ? q.preOpenInterest
                       : id == 147 ? q.extValue
                                   : q.openInterest;
      c.text = MakeVol(v);
      return true;
    }
    case 151:
      // No row index reaches this method, so only the look is set and the text stays the default.
      c.colorKey = QStringLiteral("GRIDNUM");
      c.fontKey = QStringLiteral("GridRowNum");
      return true;
    case 283:
      c.text = CReportGrid::tr("进入资讯");
      c.colorKey = QStringLiteral("GRIDF10");
      return true;
    default:
      return false;
  }
}

// Table N4: the interval statistics of the stock.
void statisticsCell(short id, Cell& c, const Facts& f, const TJStock& s) {
  // The prices take their colour from the row's current reference, not from the interval's own
  // pre_close.
  switch (id) {
    case 352: priceCell(c, s.pre_close, f); return;
    case 353: priceCell(c, s.open, f); return;
    case 354: priceCell(c, s.high, f); return;
    case 355: priceCell(c, s.low, f); return;
    case 356: priceCell(c, s.close, f); return;
    case 357:
      c.colorKey = QStringLiteral("GRIDVOLUME");
      c.text = MakeVol(s.vol);
      return;
    case 358:
      c.colorKey = QStringLiteral("GRIDZJE");
      c.text = MakeJE(marketAmount(s.amount, f.stock.setcode));
      return;
    case 359:
      c.text = fixed(s.average, f.decimals);
      c.colorKey = GetPriceColor(s.average, f.ref);
      return;
    case 360:
      // zf and zef come as ready text; their number twins only choose the colour.
      c.text = s.zf;
      c.colorKey = GetPriceColor(s.zdv, 0);
      return;
    case 361:
      c.text = s.zef;
      c.colorKey = GetPriceColor(s.zefv, 0);
      return;
    case 362: setBySign(c, s.hsl, 2); return;
    default: return;
  }
}

}  // namespace

CReportGrid::CellData_t CReportGrid::FillCellData(const tagCodeWithMultiNames& stock, int,
                                                  RowData_t& data, int column) {
  // GetColumn answers id -1 for a position outside the set; no table claims it and the cell comes
  // out with its defaults.
  const short field = short(GetColumn(column).id);
  if (IsExField(field))
    return fillExtendedCell(stock, data, field);
  return fillQuoteCell(stock, data, field, column);
}

CReportGrid::CellData_t CReportGrid::fillQuoteCell(const tagCodeWithMultiNames& stock,
                                                   RowData_t& data, short field, int column) {
  Cell c;
  const Facts f = Facts::of(stock, data);
  // The chain stops at the first table that claims the id, so the switch below sees only unclaimed
  // ones.
  if (quoteCell(field, c, f, data) || shareCell(field, c, f, data) ||
      baseCell(field, c, f, data.baseInfo) || settlementCell(field, c, f))
    return c;
  CQuoteComm* comm = communicator();
  switch (field) {
    case 0: case 1: {
      const bool marked = m_column.zxg && comm && comm->IsInZXG(stock.nkey, -1);
      if (field == 0) {
        c.text = QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
        c.colorKey = marked ? QStringLiteral("ZXGGRID") : QStringLiteral("GRIDCODE");
        c.fontKey = QStringLiteral("GridCode");
      } else {
        c.text = GetStockNameByLocale(stock, QLocale());
        c.colorKey = marked ? QStringLiteral("ZXGGRID") : QStringLiteral("GRIDNAME");
        c.fontKey = QStringLiteral("GridName");
      }
      return c;
    }
    case 16: {
      // One byte longer than the record's code and zero-filled, so a code that fills its field
      // still ends in a terminator.
      char code[sizeof data.baseInfo.code + 1] = {};
      std::memcpy(code, data.baseInfo.code, sizeof data.baseInfo.code);
      data.avgPrice = cal_averagetmp(data.baseInfo.setcode, code, data.quote, data.handSize);
      c.text = fixed(data.avgPrice, f.decimals);
      c.colorKey = GetPriceColor(data.avgPrice, f.ref);
      return c;
    }
    case 17: peCell(c, f, data.baseInfo); return c;
    case 35: {
      const int minute = GetMinutesFromQuoteTime(data.quote.quoteTime);
      const bool known = !f.index && data.volumeBase > 0 && minute > 0 && comm;
      // The index counts from 0, so adding 1 makes it a number of minutes: index 59 is 60. A count
      // of 0 makes ratioToBase leave the cell without a ratio.
      const int n = known ? comm->GetMinuteIdxByMarket(stock, PERIOD_MIN1, short(minute)) + 1 : 0;
      ratioToBase(c, f, data, n);
      return c;
    }
    case kFormulaColumnId: {
      c.colorKey = QStringLiteral("GRIDCODE");
      const auto key = m_zbKeys.constFind(column);
      if (key == m_zbKeys.constEnd())
        return c;
      double value = std::numeric_limits<double>::quiet_NaN();
      {
        // The lock covers the lookup alone; a result not yet there leaves value at NaN, which
        // keeps the default text.
        std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
        value = m_zbResults.value(calc_item{*key, stock.nkey}, value);
      }
      if (std::isfinite(value))
        c.text = fixed(value, 3);
      return c;
    }
    case 117:
      c.colorKey = QStringLiteral("GRIDLEVEL");
      // Outside the list the lookup itself answers -1; asking is not needed.
      c.text = QString::number(comm && comm->IsInZXG(stock.nkey, -1) ? comm->GetZXGDate(stock.nkey, -1) : -1);
      return c;
    case 118:
      c.colorKey = QStringLiteral("GRIDBLOCK");
      c.fontKey = QStringLiteral("GridTitle");
      if (const BlockData* block = context().config().getIndustryBlockData(stock.nkey))
        c.text = GetStockNameByLocale(block->stock, QLocale());
      return c;
    case 253:
      c.draw = CellDrawing{this, CellDrawing::FundTip, {}, {}, 0, 0};
      return c;
    default:
      break;
  }
  if (field >= 352 && field <= 362) {
    // A stock absent from the statistics keeps the default cell.
    const auto s = m_tjInfo.stocks.constFind(stock.nkey);
    if (s != m_tjInfo.stocks.constEnd())
      statisticsCell(field, c, f, *s);
  }
  return c;
}

CReportGrid::CellData_t CReportGrid::GetCellData(RowData_t& data, short field) {
  // A field not filled yet gives a default cell; this neither computes nor stores one.
  return data.cells.value(field, CellData_t());
}

}  // namespace Orvex
