// The field catalogue, extended fields: the bytes of a row's extended
// record shown by their storage (float, int32, uint16, double, text, stock
// identity) and presentation.
#include <QLocale>

#include <cmath>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/grid/grid_cells.h"
#include "quote/grid/report_grid.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

using namespace gridcells;

namespace {

QString text(const char* at, int size) { return QString::fromUtf8(at, int(qstrnlen(at, size))); }

// How a float field is shown (table E1).
enum class FloatForm { None, Pct, PctSign, PctOther, Plain2Percent, Sign2, Level2, Other2,
                       LevelDecimals, OtherDecimals, Level3, AmountOther, AmountTitle };

FloatForm floatForm(int id) {
  switch (id) {
    case 163: case 165: case 166: case 167: case 168: case 175: case 179: case 181: case 186:
    case 187: case 192: case 197: case 198: case 200: case 226: case 228: case 234: case 235:
    case 244: case 245: case 248: case 249: case 250: case 257:
      return FloatForm::Pct;
    case 263: return FloatForm::PctSign;
    case 274: case 279: case 280: return FloatForm::PctOther;
    case 264: case 268: return FloatForm::Plain2Percent;
    case 183: case 190: case 191: case 193: case 196: case 203: case 210: case 211: case 212:
    case 213: case 214: case 220: case 221: case 222: case 223: case 224: case 233: case 238:
    case 239:
      return FloatForm::Sign2;
    case 230: case 231: case 232: case 258: return FloatForm::Level2;
    case 259: case 277: return FloatForm::Other2;
    case 261: case 262: return FloatForm::LevelDecimals;
    case 265: case 266: case 269: case 270: return FloatForm::OtherDecimals;
    case 272: case 273: return FloatForm::Level3;
    case 205: case 206: case 207: case 208: case 209: case 215: case 216: case 217: case 218:
    case 219: case 242: case 243:
      return FloatForm::AmountOther;
    case 182: case 199: case 236: case 246: return FloatForm::AmountTitle;
    default: return FloatForm::None;
  }
}

void keyed(Cell& c, const QString& text, const char* color) {
  c.text = text;
  c.colorKey = QLatin1String(color);
}

bool floatCell(short id, const char* p, Cell& c, int decimals) {
  const FloatForm form = floatForm(id);
  if (form == FloatForm::None)
    return false;
  const float v = read<float>(p);
  const double percent = double(v * 100.0f);  // scaled in single precision
  if (form == FloatForm::AmountOther || form == FloatForm::AmountTitle) {
    keyed(c, MakeJE(v), form == FloatForm::AmountOther ? "GRIDOTHER" : "GRIDTITLETEXT");
    return true;
  }
  if (!std::isfinite(v))
    return true;
  switch (form) {
    case FloatForm::Pct: setBySign(c, percent, 2); break;
    case FloatForm::PctSign:
      c.text = fixed(percent, 2) + "%";
      c.colorKey = GetPriceColor(percent, 0);
      break;
    case FloatForm::PctOther: keyed(c, fixed(percent, 2) + "%", "GRIDOTHER"); break;
    case FloatForm::Plain2Percent: keyed(c, fixed(v, 2) + "%", "LEVEL"); break;
    case FloatForm::Sign2: setBySign(c, v, 2); break;
    case FloatForm::Level2: keyed(c, fixed(v, 2), "GRIDLEVEL"); break;
    case FloatForm::Other2: keyed(c, fixed(v, 2), "GRIDOTHER"); break;
    case FloatForm::LevelDecimals: keyed(c, fixed(v, decimals), "LEVEL"); break;
    case FloatForm::OtherDecimals: keyed(c, fixed(v, decimals), "GRIDOTHER"); break;
    case FloatForm::Level3: keyed(c, fixed(v, 3), "LEVEL"); break;
    default: break;
  }
  return true;
}

// Tables E2 and E5: 32- and 16-bit integers.
bool integerCell(short id, const char* p, Cell& c, int decimals) {
  switch (id) {
    case 201: case 202: case 227: case 241: case 251: case 260:
    case 267: case 271: case 275: case 276: {
      const int32_t v = read<int32_t>(p);
      const bool other = id == 267 || id == 271 || id == 275 || id == 276;
      if (v > 0)
        keyed(c, QString::number(v), other ? "GRIDOTHER" : "GRIDLEVEL");
      return true;
    }
    case 155: case 157: case 158: case 159:
      keyed(c, QString::number(read<uint16_t>(p)), "GRIDVOLUME");
      return true;
    case 184: case 185:
      if (const uint16_t v = read<uint16_t>(p))
        keyed(c, fixed(v / 10000.0, decimals), "GRIDTITLETEXT");
      return true;
    case 162: case 169: case 178: case 247: case 164: case 172: case 180: case 225: case 229:
    case 240:
      // A price x 10000 of the structured-fund pair; fund prices carry 3 decimals.
      if (const uint16_t v = read<uint16_t>(p))
        keyed(c, fixed(v / 10000.0, 3), "LEVEL");
      return true;
    case 195: {
      uint32_t a = read<uint16_t>(p), b = read<uint16_t>(p + 2);
      if (a == 0 || b == 0)
        return true;
      if (a == b) {
        keyed(c, QStringLiteral("1:1"), "ZB3");
        return true;
      }
      while (a % 10 == 0 && b % 10 == 0) {
        a /= 10;
        b /= 10;
      }
      keyed(c, QStringLiteral("%1:%2").arg(a).arg(b), "ZB3");
      return true;
    }
    default:
      return false;
  }
}

const char* signKey(double v) {
  if (IsDoubleZero(v))
    return "GRIDLEVEL";
  return v > 0 ? "GRIDUP" : "GRIDDOWN";
}

// Table E3, doubles without a graphic.
bool doubleCell(short id, const char* p, Cell& c, int decimals) {
  switch (id) {
    case 133: case 307: case 310: case 313: case 305: case 308: case 311: case 306: case 309:
    case 312: case 293: case 294: case 295: case 296: case 302: case 303: case 304: case 297:
    case 315: case 298: case 299: case 300: case 301:
      break;
    default:
      return false;
  }
  const double v = read<double>(p);
  if (!std::isfinite(v))
    return true;
  switch (id) {
    case 133: case 307: case 310: case 313: keyed(c, MakeJE4(v), signKey(v)); break;
    case 305: case 308: case 311: keyed(c, MakeJE4(v), "GRIDUP"); break;
    case 306: case 309: case 312: keyed(c, MakeJE4(v), "GRIDDOWN"); break;
    case 297: case 315:
      c.text = QString::number(v, 'g', 6);
      c.colorKey = GetPriceColor(v, 0);
      break;
    case 298: case 299: keyed(c, fixed(v, decimals), "GRIDNAME"); break;
    case 300: keyed(c, fixed(v, decimals), "GRIDUP"); break;
    case 301: keyed(c, fixed(v, decimals), "GRIDDOWN"); break;
    default: setBySign(c, v * 100, 2); break;
  }
  return true;
}

// Table E4, texts.
bool textCell(short id, const char* p, Cell& c) {
  switch (id) {
    case 160: case 170: case 173: case 176: case 254: keyed(c, text(p, 32), "GRIDCODE"); return true;
    case 161: case 171: case 174: case 177: case 189: case 255:
      keyed(c, text(p, 32), "GRIDNAME");
      return true;
    case 237: keyed(c, text(p, 32), "GRIDTITLETEXT"); return true;
    case 188: case 194: case 204: keyed(c, CReportGrid::tr("公告"), "GRIDTITLETEXT"); return true;
    default: return false;
  }
}

}  // namespace

void CReportGrid::CellDrawing::operator()(QPainter& painter, int row, int column) const {
  switch (kind) {
    case Nothing: grid->DrawNothing(painter, row, column); break;
    case Bar: grid->DrawBar(painter, row, column, background, bars); break;
    case PjLevel: grid->DrawPjLevel(painter, row, column, first); break;
    case PjBar: grid->DrawPjBar(painter, row, column, first, second); break;
    case FundTip: grid->DrawFundTip(painter, row, column); break;
  }
}

CReportGrid::CellData_t CReportGrid::fillExtendedCell(const tagCodeWithMultiNames&,
                                                      const RowData_t& data, short field) {
  Cell c;
  const char* p = GetFieldData(data, field);
  if (!p)
    return c;
  if (floatCell(field, p, c, data.precision) || integerCell(field, p, c, data.precision) ||
      doubleCell(field, p, c, data.precision) || textCell(field, p, c))
    return c;
  switch (field) {
    case 156: {
      const double up = read<uint16_t>(p), level = read<uint16_t>(p + 2), down = read<uint16_t>(p + 4);
      const double total = up + level + down;
      if (total == 0) {
        c.draw = CellDrawing{this, CellDrawing::Nothing, {}, {}, 0, 0};
        break;
      }
      const QVector<BarInfo_t> bars{{up / total, QStringLiteral("GRIDZDUP"), {}},
                                    {level / total, QStringLiteral("GRIDZDLEVEL"), {}},
                                    {down / total, QStringLiteral("GRIDZDDOWN"), {}}};
      c.draw = CellDrawing{this, CellDrawing::Bar, QStringLiteral("BACK"), bars, 0, 0};
      break;
    }
    case 390:
      c.draw = CellDrawing{this, CellDrawing::PjLevel, {}, {}, read<double>(p), 0};
      break;
    case 387: case 388:
      c.draw = CellDrawing{this, CellDrawing::PjBar, {}, {}, read<double>(p), read<double>(p + 8)};
      break;
    case 153: case 154: {
      CQuoteComm* comm = communicator();
      char code[33] = {};
      std::memcpy(code, p + 1, 32);
      tagCodeWithMultiNames stock;
      if (comm && comm->GetStock(GetNKey(read<int8_t>(p), code), stock)) {
        c.text = GetStockNameByLocale(stock, QLocale());
        c.colorKey = QStringLiteral("GRIDLZ");
        c.fontKey = QStringLiteral("GridName");
      }
      break;
    }
    default:
      break;
  }
  return c;
}

}  // namespace Orvex
