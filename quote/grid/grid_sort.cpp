// Row order: the sort column and its direction, client-side sorting of the
// user-defined lists, and the comparison of two rows by a field.
#include <stdlib.h>

#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/grid/grid_cells.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"

namespace Orvex {

using gridcells::baseInt;
using gridcells::baseValue;
using gridcells::read;

namespace {

// Adding this to a price or volume turns the whole sum into NaN, whereas adding 0 leaves the value
// alone.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both ends count, so in(field, 352, 362) covers eleven ids.
bool in(int id, int first, int last) { return id >= first && id <= last; }

// Takes a 64-bit value so that callers can pass a difference of 32-bit values without overflow,
// and returns only -1, 0 or 1, which directed() can negate.
int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A later-first order when `ascend`, else an earlier-first one.
int directed(int order, bool ascend) { return ascend ? -order : order; }

// Facts of one row that several keys need.
struct RowFacts {
  // Refers to the caller's row without copying it, so the facts must not outlive the comparison
  // they were made for.
  const CReportGrid::RowData_t& data;
  // Worked out only for the book fields; for other fields it is false even when the row is an
  // index.
  bool index;
  double now;
  // The base for changes and ratios: the settlement price for futures whose baseInfo.setcode is
  // not 2, else the previous close.
  double ref;
};

// Tells compareKeys() which comparison a key needs: ComparePrice for prices, CompareDouble for the
// rest.
enum class Kind { Price, Number };

// Per-share quotients are worked out in single precision, as the base
// values are floats.
float perShare(const BaseInfo& b, int k) { return baseValue(b, k) / baseValue(b, 4) / 10.0f; }

// Fetches the sort key of a field that comes from the live quote. False means the id is not a
// quote field; key is then untouched, though kind has been reset to Number, and compareRowData()
// goes on to baseKey(). The answer depends on the id alone, never on the row.
bool quoteKey(short id, const RowFacts& f, double& key, Kind& kind) {
  const CurrStockDataEx& q = f.data.quote;
  const double idx = f.index ? kNaN : 0;  // book fields of an index sort last
  kind = Kind::Number;
  switch (id) {
    case 2: kind = Kind::Price; key = q.preClosePrice; return true;
    case 3: kind = Kind::Price; key = q.openPrice; return true;
    case 4: kind = Kind::Price; key = q.highPrice; return true;
    case 5: kind = Kind::Price; key = q.lowPrice; return true;
    case 6: kind = Kind::Price; key = q.nowPrice; return true;
    case 7: case 25: kind = Kind::Price; key = q.buyPriceArray[0] + idx; return true;
    case 8: case 26: kind = Kind::Price; key = q.sellPriceArray[0] + idx; return true;
    case 27: kind = Kind::Price; key = q.buyPriceArray[1] + idx; return true;
    case 31: kind = Kind::Price; key = q.buyPriceArray[2] + idx; return true;
    case 29: kind = Kind::Price; key = q.sellPriceArray[1] + idx; return true;
    case 33: kind = Kind::Price; key = q.sellPriceArray[2] + idx; return true;
    case 9: key = q.volume; return true;
    case 10: key = q.amount; return true;
    case 11: key = q.nowVol; return true;
    case 12: key = f.now - f.ref; return true;
    case 13: key = q.priceDiff; return true;
    // Both operands are doubles, so a zero reference gives an infinity or NaN and does not trap.
    // With now 11 and ref 10 the key is about 0.1.
    case 14: key = f.now / f.ref - 1; return true;
    case 15: key = (q.highPrice - q.lowPrice) / f.ref; return true;
    case 18: key = (q.totalBuyVolume - q.totalSellVolume) / (q.totalBuyVolume + q.totalSellVolume); return true;
    case 19: key = q.inSide; return true;
    case 20: key = q.outSide; return true;
    case 21: key = q.inSide / q.outSide; return true;
    case 22: key = q.totalBuyVolume - q.totalSellVolume; return true;
    case 23: key = q.buyVolumeArray[0] + idx; return true;
    case 28: key = q.buyVolumeArray[1] + idx; return true;
    case 32: key = q.buyVolumeArray[2] + idx; return true;
    case 24: key = q.sellVolumeArray[0] + idx; return true;
    case 30: key = q.sellVolumeArray[1] + idx; return true;
    case 34: key = q.sellVolumeArray[2] + idx; return true;
    // Volume per minute relative to volumeBase: a volume of 6000 with a base of 50 after 60
    // minutes gives 2.
    case 35: key = q.volume / f.data.volumeBase / GetMinutesFromQuoteTime(q.quoteTime); return true;
    case 46: key = q.zengsu; return true;
    case 47: key = q.extFlag; return true;
    case 48: key = q.volume / q.tickCount; return true;
    case 89: kind = Kind::Price; key = q.extPrice3; return true;
    case 90: kind = Kind::Price; key = q.settle; return true;
    case 110: kind = Kind::Price; key = q.extPrice2; return true;
    case 143: case 145: key = q.openInterest; return true;
    case 144: key = q.openInterest - q.preOpenInterest; return true;
    case 146: key = q.preOpenInterest; return true;
    case 147: key = q.extValue; return true;
    default: return false;
  }
}

// Fetches the sort key of a field drawn from the base data, some of them combined with the quote.
// As in quoteKey(), false depends only on the id. These keys carry no kind, since the caller
// compares them all as plain numbers.
bool baseKey(short id, const RowFacts& f, double& key) {
  const CReportGrid::RowData_t& d = f.data;
  const BaseInfo& b = d.baseInfo;
  const double tradable = baseValue(b, 0);
  const double total = baseValue(b, 4);
  switch (id) {
    // compareRowData() works this field out itself before it gets here.
    case 16: return false;
    case 17: key = total * f.now * baseValue(b, 33) * 10 / baseValue(b, 30) / 12; return true;
    case 36: key = d.handSize * d.quote.volume / tradable; return true;
    case 37: key = tradable; return true;
    case 38: key = f.now * tradable; return true;
    case 39: key = f.now * total; return true;
    case 49: key = d.handSize * d.quote.volume / tradable / 100 / d.quote.tickCount; return true;
    case 50: key = baseInt(b, 2); return true;
    case 51: key = baseInt(b, 3); return true;
    case 81: key = baseValue(b, 30) / baseValue(b, 19); return true;
    case 82: key = perShare(b, 31); return true;
    case 83: key = perShare(b, 30); return true;
    case 84: key = perShare(b, 18); return true;
    case 85: key = perShare(b, 19); return true;
    case 86: key = baseValue(b, 19) / baseValue(b, 11); return true;
    default: break;
  }
  // This run of ids maps straight onto consecutive base values: 52 reads value 4, the same one as
  // total above, and 80 reads value 32. A new id inside the range needs its own case in the
  // switch, which is tried first.
  if (in(id, 52, 80)) {
    key = baseValue(b, id - 48);
    return true;
  }
  return false;
}

// The two switches together cover every id from 352 to 362, prices first and plain numbers second,
// so a field in that range always gets a key. Extending the range in compareRowData() means adding
// a case here as well.
bool statisticsKey(short id, const TJStock& s, double& key, Kind& kind) {
  kind = Kind::Price;
  switch (id) {
    case 352: key = s.pre_close; return true;
    case 353: key = s.open; return true;
    case 354: key = s.high; return true;
    case 355: key = s.low; return true;
    case 356: key = s.close; return true;
    case 359: key = s.average; return true;
    default: break;
  }
  kind = Kind::Number;
  switch (id) {
    case 357: key = s.vol; return true;
    case 358: key = s.amount; return true;
    case 360: key = s.zdf; return true;
    case 361: key = s.zeff; return true;
    case 362: key = s.hsl; return true;
    default: return false;
  }
}

// The code may fill its array with no terminator, so it is copied into a zeroed buffer one byte
// longer before the tests read it as a string.
bool isIndex(const tagCode& stock) {
  char code[sizeof stock.code + 1] = {};
  std::memcpy(code, stock.code, sizeof stock.code);
  return testzs(code, stock.setcode) || testzs_other(code, stock.setcode);
}

int compareKeys(double a, double b, Kind kind, bool ascend) {
  return kind == Kind::Price ? ComparePrice(a, b, ascend) : CompareDouble(a, b, ascend);
}

}  // namespace

// Handles a choice of sort column by position. Field 151 is no sort key: on domain 9002 it drops
// the sorting and sets the domain again, elsewhere it does nothing. The fields listed after it are
// ignored. Choosing the current column flips its direction; another column starts with ascend set,
// which directed() turns into later-first, so Z comes before A.
void CReportGrid::ChangeSortColunm(int column) {
  const int field = GetColumn(column).id;
  if (field == 151) {
    if (m_domain == 9002) {
      // Sort() returns at once for a negative column, so this has to be set before the domain is
      // loaded again for the rows to keep their given order.
      m_column.sort = -1;
      SetDomain(9002);
    }
    return;
  }
  if (field == 152 || field == 153 || field == 155 || field == 156 || field == 253)
    return;
  // Must run before the next assignment, because it compares the choice with the previous sort
  // column.
  m_column.ascend = column == m_column.sort ? !m_column.ascend : true;
  m_column.sort = column;
  m_vOffset = 0;
  m_multiSelect = false;
  m_multiSel.clear();
  // Only these cases try a sort on the client. Sort() applies its own test of domain and grid id
  // on top, so the call may still leave the rows as they are.
  if (field == kFormulaColumnId || in(field, 352, 362) || m_domain == 9002)
    Sort();
  MergeRequest();
}

// Sorts by field id with a given direction, so nothing is toggled and calling it twice gives the
// same setting. The first column showing the field wins; if there is none, the sort, scroll
// position and selection all stay unchanged.
void CReportGrid::ChangeSortColunm(int fieldId, bool ascend) {
  for (int p = 0; p < GetTotalColumn(); ++p) {
    if (GetColumn(p).id != fieldId)
      continue;
    m_column.sort = p;
    m_column.ascend = ascend;
    m_vOffset = 0;
    m_multiSelect = false;
    m_multiSel.clear();
    Sort();
    MergeRequest();
    return;
  }
}

// Orders m_rows in place, and only for user-defined lists or grid 9018. The field id is stored in
// m_sortField first, because sort_func() reads it from the grid for each pair.
void CReportGrid::Sort() {
  if (m_rows.isEmpty() || m_column.sort < 0 || (!IsUserDefined(m_domain) && m_gridId != 9018))
    return;
  // glibc's qsort_r hands the context last.
  m_sortField = short(GetColumn(m_column.sort).id);
  // qsort_r moves elements as raw bytes, so tagCodeWithMultiNames has to stay trivially copyable.
  // The lambda captures nothing, which lets it convert to a plain function pointer, and it puts
  // the context first for sort_func().
  qsort_r(m_rows.data(), size_t(m_rows.size()), sizeof(tagCodeWithMultiNames),
          [](const void* a, const void* b, void* grid) { return sort_func(grid, a, b); }, this);
  host()->update();
}

// Compares by the sort field and settles ties by stock code. qsort_r does not promise to be
// stable, so without the tie-break equal rows could change places from one sort to the next.
int CReportGrid::sort_func(void* context, const void* a, const void* b) {
  auto* grid = static_cast<CReportGrid*>(context);
  const auto& x = *static_cast<const tagCodeWithMultiNames*>(a);
  const auto& y = *static_cast<const tagCodeWithMultiNames*>(b);
  const short field = grid->m_sortField;
  const int order = grid->IsExField(field) ? grid->CompareExField(x, y, field)
                                           : grid->CompareRow(x, y, field);
  if (order != 0)
    return order;
  // Viewed as tagCode, the rows use that type's == and <. The direction flag plays no part here,
  // so tied rows keep the same code order both ways.
  const tagCode& cx = x;
  const tagCode& cy = y;
  if (cx == cy)
    return 0;
  return cx < cy ? -1 : 1;
}

// Map nodes stay where they are when others are inserted, so both rows
// can be held at once.
int CReportGrid::CompareRow(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                            short field) {
  RowData_t& ra = rowOf(a.nkey);
  RowData_t& rb = rowOf(b.nkey);
  return compareRowData(a, ra, b, rb, field);
}

// Settles special cases first and numeric keys last: missing statistics, closed stocks, text
// fields, then the key functions in turn. The rows are not const because sorting by field 1 stores
// the spelling in them.
int CReportGrid::compareRowData(const tagCodeWithMultiNames& a, RowData_t& ra,
                                const tagCodeWithMultiNames& b, RowData_t& rb, short field) {
  const bool ascend = m_column.ascend;
  const TJStock* ta = nullptr;
  const TJStock* tb = nullptr;
  if (in(field, 352, 362)) {
    // With no statistics loaded every pair ties, and sort_func() falls back to the code order.
    if (m_tjInfo.stocks.isEmpty())
      return 0;
    const auto fa = m_tjInfo.stocks.constFind(a.nkey);
    const auto fb = m_tjInfo.stocks.constFind(b.nkey);
    const bool hasA = fa != m_tjInfo.stocks.constEnd(), hasB = fb != m_tjInfo.stocks.constEnd();
    // Two rows without statistics tie. If just one has them, the result passes through directed(),
    // so the side on which the others gather changes with the direction.
    if (!hasA || !hasB)
      return hasA == hasB ? 0 : directed(hasA ? -1 : 1, ascend);
    ta = &*fa;
    tb = &*fb;
  }
  // A closed stock goes after an open one whatever the direction, and two closed ones tie. The
  // listed fields are exempt and order closed stocks like any other.
  if (field != 0 && field != 1 && field != 2 && field != 281 && field != 282) {
    const bool sa = IsStockClosed(ra.quote), sb = IsStockClosed(rb.quote);
    if (sa || sb)
      return sa == sb ? 0 : (sa ? 1 : -1);
  }
  switch (field) {
    case 0:
      return directed(sign(detail::asciiCaseCompare(a.code, b.code, sizeof a.code)), ascend);
    case 1: {
      auto spell = [this](RowData_t& row, const tagCodeWithMultiNames& stock) -> const QString& {
        // A null spelling means it has not been worked out yet. The result is kept in the row, so
        // the many later comparisons of one sort can reuse it.
        if (row.spell.isNull()) {
          const QString name = QString::fromUtf8(stock.name, int(qstrnlen(stock.name, sizeof stock.name)));
          row.spell = GetFirstLetterSpell(context().pytable(), name).value(0, QLatin1String(""));
        }
        return row.spell;
      };
      return directed(sign(QString::compare(spell(ra, a), spell(rb, b), Qt::CaseInsensitive)), ascend);
    }
    case 118: {
      const BlockData* ba = context().config().getIndustryBlockData(a.nkey);
      const BlockData* bb = context().config().getIndustryBlockData(b.nkey);
      // Stocks without an industry block go last in both directions, since this result bypasses
      // directed(); two of them tie.
      if (!ba || !bb)
        return ba == bb ? 0 : (ba ? -1 : 1);
      return directed(sign(QString::compare(ba->spellings.value(2), bb->spellings.value(2),
                                            Qt::CaseInsensitive)),
                      ascend);
    }
    default:
      break;
  }
  // Only the book fields ask whether a row is an index (a costly test).
  const bool book = in(field, 7, 8) || in(field, 23, 34);
  // The && skips isIndex() entirely unless the field is a book field.
  auto factsOf = [book](const tagCodeWithMultiNames& s, const RowData_t& d) {
    const bool futures = IsQHMarket(s.setcode);
    return RowFacts{d, book && isIndex(s), GetNowPrice(d.quote, futures),
                    futures && d.baseInfo.setcode != 2 ? d.quote.settle : d.quote.preClosePrice};
  };
  const RowFacts fa = factsOf(a, ra), fb = factsOf(b, rb);
  double ka = 0, kb = 0;
  Kind kind = Kind::Number;
  // ta and tb are set together or not at all, so testing ta covers both.
  if (ta && statisticsKey(field, *ta, ka, kind) && statisticsKey(field, *tb, kb, kind))
    return compareKeys(ka, kb, kind, ascend);
  if (field == 16) {
    ka = cal_averagetmp(ra.baseInfo.setcode, ra.baseInfo.code, ra.quote, ra.handSize);
    kb = cal_averagetmp(rb.baseInfo.setcode, rb.baseInfo.code, rb.quote, rb.handSize);
    return ComparePrice(ka, kb, ascend);
  }
  if (quoteKey(field, fa, ka, kind) && quoteKey(field, fb, kb, kind))
    return compareKeys(ka, kb, kind, ascend);
  if (baseKey(field, fa, ka) && baseKey(field, fb, kb))
    return CompareDouble(ka, kb, ascend);
  // A field without a key makes all rows equal here, which leaves them in code order.
  return 0;
}

// Compares two rows by the raw bytes stored for an extended field. The field id fixes the type and
// offset to read, so each case must match the layout in which the data is stored.
int CReportGrid::CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                                short field) {
  const RowData_t& ra = rowOf(a.nkey);
  const RowData_t& rb = rowOf(b.nkey);
  const char* pa = GetFieldData(ra, field);
  const char* pb = GetFieldData(rb, field);
  // A row without data goes before one with data in both directions; two without data tie.
  if (!pa || !pb)
    return pa == pb ? 0 : (pa ? 1 : -1);
  const bool ascend = m_column.ascend;
  switch (field) {
    // A leading signed byte decides first; only when it is equal does the text after it count.
    case 153: case 154: {
      const int8_t ma = read<int8_t>(pa), mb = read<int8_t>(pb);
      if (ma != mb)
        return directed(ma < mb ? -1 : 1, ascend);
      return directed(sign(detail::asciiCaseCompare(pa + 1, pb + 1, 32)), ascend);
    }
    case 155: case 157: case 158: case 159: case 162: case 164: case 169: case 172:
    case 178: case 180: case 184: case 185: case 225:
      // For 3 against 5 the difference is -2 and the sign -1; with ascend set this becomes 1, so 5
      // is placed first.
      return directed(sign(static_cast<long long>(read<uint16_t>(pa)) - read<uint16_t>(pb)), ascend);
    case 160: case 161: case 170: case 171: case 173: case 174: case 176: case 177: case 189:
      return directed(sign(detail::asciiCaseCompare(pa, pb, 32)), ascend);
    case 188: case 194: case 204:
      return directed(sign(detail::asciiCaseCompare(pa, pb, 128)), ascend);
    case 195: {
      // Two counts; the second weighs as the high half.
      auto value = [](const char* p) {
        // A low half of 10 and a high half of 2 give 2 * 65536 + 10 = 131082. Large high halves
        // exceed 32 bits, hence the long long.
        return static_cast<long long>(read<uint16_t>(p + 2)) * 65536 + read<uint16_t>(p);
      };
      return directed(sign(value(pa) - value(pb)), ascend);
    }
    case 201: case 202:
      // Widened before subtracting: 2000000000 minus -2000000000 is 4000000000, which an int
      // cannot hold.
      return directed(sign(static_cast<long long>(read<int32_t>(pa)) - read<int32_t>(pb)), ascend);
    case 324: return CompareDouble(read<int8_t>(pa) ? 1 : 0, read<int8_t>(pb) ? 1 : 0, ascend);
    case 325: return CompareDouble(double(read<int64_t>(pa + 1)), double(read<int64_t>(pb + 1)), ascend);
    case 326: case 327: case 328: {
      // The doubles follow a one-byte flag and an eight-byte integer, so fields 326, 327 and 328
      // sit at bytes 9, 17 and 25.
      const int at = 9 + 8 * (field - 326);
      return ComparePrice(read<double>(pa + at), read<double>(pb + at), ascend);
    }
    case 329: case 334: case 336: {
      const int at = field == 336 ? 16 : 0;
      return CompareDouble(double(read<int64_t>(pa + at)), double(read<int64_t>(pb + at)), ascend);
    }
    case 330: case 331: case 332: case 333: {
      // Here the doubles follow one eight-byte integer: field 330 is at byte 8 and field 333 at
      // byte 32.
      const int at = 8 + 8 * (field - 330);
      return ComparePrice(read<double>(pa + at), read<double>(pb + at), ascend);
    }
    case 335: return ComparePrice(read<double>(pa + 8), read<double>(pb + 8), ascend);
    case 337: return ComparePrice(read<double>(pa + 24), read<double>(pb + 24), ascend);
    case 338: case 339: {
      const int at = field == 338 ? 32 : 40;
      return CompareDouble(read<double>(pa + at), read<double>(pb + at), ascend);
    }
    default:
      break;
  }
  // The remaining ids hold a single float at the start of their data. An id in neither this list
  // nor the switch compares as equal.
  if (field == 163 || in(field, 165, 168) || field == 175 || field == 179 ||
      in(field, 181, 183) || field == 186 || field == 187 || in(field, 190, 193) ||
      in(field, 196, 200) || field == 203 || in(field, 205, 224) || field == 226)
    return CompareDouble(read<float>(pa), read<float>(pb), ascend);
  return 0;
}

}  // namespace Orvex
