// Painting of a chart object: the region's title pieces (the price
// object's stock and period, a formula's code, parameters and current
// output values) and its series through the chart painter.
#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "formula/compiler/ext_symbol_info.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/formular_c.h"
#include "quote/chart/chart_drawing.h"
#include "quote/chart/chart_painter.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/facade/config.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/hash_helpers.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kIntradayPeriod = 21;
// An output with this style is left out of the title, but paintSeries has no case for it and draws
// it as an ordinary line.
constexpr int kLineNoTitle = 254;
// The reverse of kLineNoTitle: paintSeries draws nothing for a plain output of this style, while
// the title still shows its value.
constexpr int kLineHidden = 255;
constexpr int kMaxTitleDecimals = 4;
// Also serves as "no word found" in formatTitleValue, since valid matches are 0 to 6. The eighth
// entry of the word list is not searched for.
constexpr int kScaledUnitWords = 7;  // the words looked for in a unit text
// Condition and colour pairs of FILLRGN and FLOATRGN; with two leading price arguments they take
// up argument slots 2 to 21.
constexpr int kFillPairs = 10;

QString tr(const char* text) { return QCoreApplication::translate("CChartSelfIndexObject", text); }

const ExtSymbolInfo& attributes(const OutVarInfo& out) {
  return *reinterpret_cast<const ExtSymbolInfo*>(out.extInfo);
}

int lineStyle(const OutVarInfo& out) { return attributes(out).value[kAttrLineStyle]; }

bool hasOwnColour(const OutVarInfo& out) { return attributes(out).flag[kAttrColor] != 0; }

long long ownColour(const OutVarInfo& out) { return GetRgbFromCOLORREF(attributes(out).value[kAttrColor]); }

QString unitText(const OutVarInfo& out) {
  // One byte longer than the field and zeroed, so a unit text that fills the whole field is still
  // terminated before it is converted.
  char text[kUnitTextSize + 1] = {};
  std::memcpy(text, extUnitText(&attributes(out)), kUnitTextSize);
  return fromGBK(text);
}

const void* dataPointer(const OutVarInfo& out) {
  const void* p;
  // The pointer is copied out bytewise from where pData leads. paintSeries uses the result only to
  // test for null; the values it draws come from outputs_.
  std::memcpy(&p, out.pData, sizeof p);
  return p;
}

// Reads the slot unchecked. paintFunction tests the slot with given or has before it dereferences
// the result; the same goes for textArgument.
const double* argument(const OutVarInfo& out, int n) { return static_cast<const double*>(out.pValues[n]); }

const char* textArgument(const OutVarInfo& out, int n) { return static_cast<const char*>(out.pValues[n]); }

// An empty name is fine here: the second character is read only when the first is an underscore.
bool startsHidden(const char* name) { return name[0] == '_' && name[1] == '_'; }

}  // namespace

int CChartSelfIndexObject::titleDecimals(const OutVarInfo& out) {
  constexpr size_t kDecimalsOffset = 62;
  int32_t d;
  // Copied rather than read through a cast pointer, because byte 62 is not a multiple of four and
  // the value may be misaligned.
  std::memcpy(&d, out.extInfo + kDecimalsOffset, sizeof d);
  // Clamped to 0..4, so a stored -1 gives 0 decimals and a stored 7 gives 4.
  return d < 0 ? 0 : d > kMaxTitleDecimals ? kMaxTitleDecimals : int(d);
}

QString CChartSelfIndexObject::formatTitleValue(double v, int decimals, int format, const QString& unit) {
  // Snaps a value within the tolerance to exact zero, so that rounding residue does not reach the
  // text.
  if (IsDoubleZero(v))
    v = 0;
  const auto number = [](double x, int p) { return QString::number(x, 'f', p); };
  if (format == 1)
    return tr(":") + number(v, decimals) + unit;
  if (format != 2)
    return tr(":") + number(v, decimals);
  // Powers of ten from 1 to 10000, then larger units. An index step of one up to 万 is therefore a
  // factor of ten, which the scaling loop below relies on.
  static const char* const words[] = {"个", "十", "百", "千", "万", "亿", "兆", "京"};
  int u = kScaledUnitWords;
  for (int i = 0; i < kScaledUnitWords; ++i)
    if (unit.contains(tr(words[i]))) {
      // The search runs from the smallest word and stops at the first hit, so a unit that contains
      // several words counts as the smallest of them.
      u = i;
      break;
    }
  const QString first = unit.left(1);
  // Stands when the unit has none of the words up to 万: the value is then printed with one
  // decimal, whatever `decimals` says.
  QString result = number(v, 1) + unit;
  bool divided = false;
  // Divides by ten and moves up one word until the value is at most 100. With unit 个, two decimals
  // and 25000, v goes 2500, 250, 25 while u reaches 3; 25 is then shown as 2.5 of the next word,
  // "2.50万个". A value of 5 stays "5.00个".
  while (u <= 3) {
    if (std::fabs(v) <= 100) {
      result = std::fabs(v) < 10 ? number(v, decimals) + unit : number(v / 10, decimals) + tr(words[u + 1]) + first;
      return tr(":") + result;
    }
    v /= 10;
    ++u;
    // Tells a value that was scaled up to 万 from one whose unit already was 万; the latter keeps
    // its unit text unchanged.
    divided = true;
  }
  // Reached with v counted in 万. For unit 个, 1000000 arrives here as 100 and prints "100.00万个";
  // 300000000 arrives as 30000 and prints "3.00亿个".
  if (u == 4) {
    if (std::fabs(v) >= 10000)
      result = number(v / 10000, decimals) + tr("亿") + first;
    else if (divided)
      result = number(v, decimals) + tr("万") + first;
    else
      result = number(v, decimals) + unit;
  }
  return tr(":") + result;
}

bool CChartSelfIndexObject::paintIt(IChartPainter& painter) {
  const int saved = painter.saveZbColor();
  if (kind_ != kKindOutside)
    paintTitle(painter);
  // The title and the series both move the painter's colour on with changeZbColor. Without this
  // rewind the series would begin with the colour at which the title ended.
  painter.restoreZbColor(saved);

  // Kinds without a case, such as 35 or the formulas that are loaded but not computed, draw no
  // series here; that is not an error and the result is still true.
  switch (int(kind_)) {
    case kKindExRights:
      if (outputs_[0])
        painter.drawGbbq(outputs_[0]);
      break;
    case kKindThunder:
      // Both arrays are handed over together, so a missing one suppresses the marks altogether.
      if (outputs_[0] && outputs_[2])
        painter.drawThunder(outputs_[0], outputs_[2]);
      break;
    case kKindMarks:
      if (outputs_[0])
        painter.drawGgbw(outputs_[0]);
      break;
    case kKindPrice:
      if (period_ != kIntradayPeriod)
        painter.drawHisLine(bars_.data(), outputs_, codeIs("OVERLAPK"));
      break;
    case kKindOutside:
      if (outputs_[0]) {
        painter.drawZbLine(0, outputs_[0], 1.0);
        // Here the colour moves on after the line is drawn, whereas paintSeries moves it on before
        // an output.
        painter.changeZbColor();
      }
      break;
    case kKindSpecialLine:
      painter.drawSpecialLine(int(index_));
      break;
    case 0:
    case 1:
    case 10:
      if (kernel_)
        paintSeries(painter);
      break;
    case 2:
      // Trading signals are held back while the chart has an overlaid stock.
      if (kernel_ && !painter.hasOverlapedStock())
        paintSignals(painter);
      break;
    default:
      break;
  }
  return true;
}

double CChartSelfIndexObject::titleValue(int output, int bar) const {
  const double* series = outputs_[output];
  // The limit is the allocated length, not the bar count: with arrayCount_ 200, bars 0 to 559 can
  // be read. Beyond that the result is NaN, which paintTitle shows as no value.
  if (!series || bar < 0 || bar >= arrayCount_ + kSpareValues)
    return std::numeric_limits<double>::quiet_NaN();
  return series[bar];
}

void CChartSelfIndexObject::paintTitle(IChartPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const auto skinRgb = [skin](const char* key) -> long long {
    // The detour through uint32_t keeps the colour non-negative in 64 bits, so it cannot be
    // mistaken for the -1 that stands for "no own colour" below. Without a skin the colour is 0.
    return skin ? (long long)uint32_t(skin->GetColor(QString::fromLatin1(key)).rgba()) : 0;
  };
  if (kind_ == kKindPrice) {
    // Matches paintIt, which draws no price bars in this period either.
    if (period_ == kIntradayPeriod)
      return;
    if (std::strcmp(code_, "OVERLAPK") == 0) {
      painter.drawStockInfo(stock_);
      return;
    }
    const QString periodName = custom_ ? customPeriod_.name
                                       : context_.config().getPeriodString(period_);
    const QString title = tr("%1(%2)").arg(GetStockNameByLocale(stock_, QLocale()), periodName);
    painter.drawTitleText(title.toUtf8().constData(), skinRgb("TXT"));
    return;
  }
  if (!isDrawableObject() || !kernel_)
    return;
  ISelfFace* face = context_.SelfFace();
  // The formula must still be found in the store under its set and code; otherwise neither the
  // parameters nor the values are shown, even though the kernel is there.
  if (!face || !face->GetIt(formulaSet(), code_))
    return;
  int on = 0, n = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(on);
  ParamInfoEx** params = kernel_->GetRegPara(n);
  QString title = fromGBK(code_);
  if (n > 0 && params) {
    title += QLatin1Char('(');
    // Builds a list such as "(12,26,9)" without decimals. A parameter that is infinite or NaN is
    // shown as ∞, and the closing bracket comes with the last entry.
    for (int i = 0; i < n; ++i) {
      const double v = params[i]->dValue;
      const bool last = i == n - 1;
      if (std::isfinite(v))
        title += QString::number(v, 'f', 0) + (last ? tr(")") : tr(","));
      else
        title += last ? tr("∞)") : tr("∞,");
    }
  }
  painter.drawTitleText(title.toUpper().toUtf8().constData(), skinRgb("TXT"));

  const int b = painter.currentBar();
  bool first = true;
  int previousLine = 0;
  // Bounded by both counts, because the kernel's outputs and the object's arrays are separate and
  // either may be the shorter.
  for (int i = 0; outputs && i < std::min(on, outputCount_); ++i) {
    const OutVarInfo& out = outputs[i];
    if (startsHidden(out.szName) || lineStyle(out) == kLineNoTitle)
      continue;
    QString text;
    // A drawing function (kind 1) contributes no text, yet it goes through the colour step below
    // just as it does in paintSeries, which keeps the two in pace.
    if (out.cDrawKind != 1 && outputs_[i]) {
      // A bar outside the output's values shows no value, as NaN does.
      const double v = titleValue(i, b);
      text = fromGBK(out.szName) +
             (std::isfinite(v) ? formatTitleValue(v, titleDecimals(out), extUnitKind(&attributes(out)),
                                                  unitText(out))
                               : tr(":--"));
    }
    // Stays -1 for an output without a colour of its own. The painter's colour then moves on only
    // when nLineNo differs from that of the output before, so neighbours with the same nLineNo
    // share a colour.
    long long colour = -1;
    if (hasOwnColour(out)) {
      colour = ownColour(out);
    } else if (first || out.nLineNo != previousLine) {
      painter.changeZbColor();
    }
    first = false;
    previousLine = out.nLineNo;
    painter.drawTitleText(text.toUpper().toUtf8().constData(), colour);
    // The arrow needs an earlier bar and two real values. It compares the unrounded values, so it
    // can appear although both bars would print the same text; equal values give none.
    if (b > 0) {
      const double now = titleValue(i, b), before = titleValue(i, b - 1);
      if (!std::isnan(now) && !std::isnan(before) && now != before)
        painter.drawTitleText(now > before ? tr("↑").toUtf8().constData() : tr("↓").toUtf8().constData(),
                              skinRgb(now > before ? "KP" : "KN"));
    }
  }
}

void CChartSelfIndexObject::paintSeries(IChartPainter& painter) {
  int on = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(on);
  // Starts at -1 so that a first output with nLineNo 0 also moves the colour on; paintTitle uses a
  // flag for the same purpose.
  int previousLine = -1;
  // For the formula with this code only the plain outputs are drawn; its drawing functions are
  // passed over in the loop.
  const bool volume = std::strcmp(code_, "VOL") == 0;
  for (int i = 0; outputs && i < std::min(on, outputCount_); ++i) {
    const OutVarInfo& out = outputs[i];
    const double* series = outputs_[i];
    // Skips before the colour step, so an output without data does not use up a colour.
    if (!series || !dataPointer(out))
      continue;
    long long colour = -1;
    if (hasOwnColour(out)) {
      colour = ownColour(out);
      // The colour is set on the painter as well as kept here, because only drawVolStick takes it
      // as an argument.
      painter.changeZbColor(colour);
    } else if (out.nLineNo != previousLine) {
      painter.changeZbColor();
    }
    previousLine = out.nLineNo;
    const double w = attributes(out).value[kAttrThick];
    const int s = lineStyle(out);
    if (out.cDrawKind == 0) {
      switch (s) {
        case 1: painter.drawVolStick(i, series, colour); break;
        case 2: painter.drawColorStick(i, series); break;
        case 3:
        case 6: painter.drawCircleDot(i, series, w); break;
        case 4: painter.drawStick(i, series, w); break;
        case 5: painter.drawLineStick(i, series, w); break;
        case 7: painter.drawCrossDot(i, series, w); break;
        case 8: painter.drawPointDot(i, series, w); break;
        case kLineHidden: break;
        // Styles that are not listed, including kLineNoTitle, end up as a line.
        default: painter.drawZbLine(i, series, w); break;
      }
    } else if (out.cDrawKind == 1 && !volume) {
      paintFunction(painter, i, out, series, w, s);
    }
  }
}

void CChartSelfIndexObject::paintFunction(IChartPainter& painter, int i, const OutVarInfo& out,
                                          const double* series, double w, int s) {
  // Upper-cased so that the comparisons below do not depend on how the name is written.
  const QByteArray name = QByteArray(out.szFuncName).toUpper();
  const auto a = [&out](int n) { return argument(out, n); };
  // An argument exists when the output's value kinds list it: slots past
  // them are not the formula's.
  const auto given = [&out](int n) { return out.szOutTypes[n] != 0 && out.pValues[n] != nullptr; };
  const auto has = [&given](std::initializer_list<int> ns) {
    for (int n : ns)
      if (!given(n))
        return false;
    return true;
  };
  // For arguments that are one number for the whole drawing: element 0 of the series is taken for
  // it. Call it only after has or given, since it dereferences the slot.
  const auto first = [&a](int n) { return a(n)[0]; };
  const auto int64At = [&first](int n) { return (long long)double2int64(first(n)); };
  const auto intAt = [&first](int n) { return double2int(first(n)); };

  if (name == "DRAWKLINE") {
    // The painter takes argument 1 ahead of argument 0; the order is not a slip to be
    // straightened.
    if (has({0, 1, 2, 3}))
      painter.drawKLine(i, a(1), a(0), a(2), a(3), w);
  } else if (name == "POLYLINE" || name == "PLOYLINE") {
    if (has({0, 1}))
      painter.drawPolyLine(i, a(0), a(1), s, w);
  } else if (name == "DRAWLINE") {
    if (has({0, 1, 2, 3, 4}))
      painter.drawLine(i, a(0), a(1), a(2), a(3), a(4), s, w);
  } else if (name == "DRAWBAND") {
    // The formula alternates series and colour, while the painter wants both series first and then
    // both colours.
    if (has({0, 1, 2, 3}))
      painter.drawBand(i, a(0), a(2), int64At(1), int64At(3));
  } else if (name == "DRAWNUMBER") {
    if (has({0, 1, 2, 3}))
      painter.drawNumber(i, a(0), a(1), a(2), chartdraw::numberDecimals(first(3)));
  } else if (name == "DRAWNUMBER_FIX") {
    // Arguments 0 and 4 go over as series, while 1, 2 and 3 are single numbers.
    if (has({0, 1, 2, 3, 4}))
      painter.drawNumberFix(i, a(0), first(1), first(2), intAt(3), a(4));
  } else if (name == "DRAWTEXT") {
    if (has({0, 1, 2}))
      painter.drawText(i, a(0), a(1), textArgument(out, 2));
  } else if (name == "DRAWTEXT_FIX") {
    if (has({0, 1, 2, 3, 4}))
      painter.drawTextFix(i, a(0), first(1), first(2), intAt(3), textArgument(out, 4));
  } else if (name == "DRAWTEXTABS") {
    if (has({0, 1, 2}))
      painter.drawTextAbs(i, first(0), first(1), textArgument(out, 2));
  } else if (name == "DRAWTEXTREL") {
    if (has({0, 1, 2}))
      painter.drawTextRelate(i, first(0), first(1), textArgument(out, 2));
  } else if (name == "FILLRGN" || name == "FLOATRGN") {
    if (!has({0, 1}))
      return;
    // A null condition marks an unused pair. Pairs keep their own index, so a gap in the middle
    // stays a gap and is not closed up.
    double* conds[kFillPairs] = {};
    long long colours[kFillPairs] = {};
    for (int k = 0; k < kFillPairs; ++k) {
      // Pair 0 sits in slots 2 and 3, pair 9 in slots 20 and 21.
      const int c = 2 + 2 * k;
      // A pair the formula leaves out keeps unwritten (NaN) slots.
      if (given(c) && given(c + 1) && std::isfinite(first(c + 1))) {
        conds[k] = static_cast<double*>(out.pValues[c]);
        colours[k] = int64At(c + 1);
      }
    }
    if (name == "FILLRGN")
      painter.fillRgn(i, a(0), a(1), conds, colours);
    else
      painter.fillFloatRgn(i, a(0), a(1), conds, colours);
  } else if (name == "STICKLINE") {
    if (has({0, 1, 2, 3, 4}))
      painter.drawStickLine(i, a(0), a(1), a(2), first(3), a(4));
  } else if (name == "STICKLINE3D") {
    if (has({0, 1, 2, 3, 4}))
      painter.draw3DStickLine(i, a(0), a(1), a(2), first(3), a(4));
  } else if (name == "STICKLINE3DEX") {
    if (has({0, 1, 2, 3, 4, 5}))
      painter.draw3DStickLineEx(i, a(0), a(1), a(2), first(3), a(4), textArgument(out, 5));
  } else if (name == "DRAWOX") {
    if (has({0, 1, 2}))
      painter.drawOX(i, a(0), a(1), first(2));
  } else if (name == "FILLBACK") {
    if (has({0, 1, 2, 3, 4}))
      painter.fillBackground(i, a(0), a(1), a(2), int64At(3), int64At(4));
  } else if (name == "FILLALLBACK") {
    // The condition is a single number here, and what is passed on is whether it is zero.
    if (has({0, 1, 2}))
      painter.fillAllBackground(i, IsDoubleZero(first(0)), int64At(1), int64At(2));
  } else if (name == "DRAWICON") {
    // Without a fourth argument (or an unwritten one) the icon goes above
    // the price.
    if (has({0, 1, 2}))
      painter.drawIcon(i, a(0), a(1), intAt(2), !given(3) || !std::isfinite(first(3)) || IsDoubleZero(first(3)));
  } else if (name == "DRAWBMP" || name == "PARTLINE" || name == "STRIP" || name == "TIPTEXT" ||
             name == "VERTLINE" || name == "PLOTNUMERIC") {
    // Not drawn on the chart.
  } else {
    // A function name that is not known here still shows its result, as a plain line of the
    // output's series.
    painter.drawZbLine(i, series, w);
  }
}

void CChartSelfIndexObject::paintSignals(IChartPainter& painter) {
  int on = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(on);
  for (int i = 0; outputs && i < std::min(on, outputCount_); ++i) {
    const double* series = outputs_[i];
    if (!series)
      continue;
    // Signals are recognised by output name in either case of letters. Both kinds of entry go to
    // drawBuySignal and both exits to drawSellSignal, with the flag true for long; outputs with
    // other names are not drawn.
    const QByteArray name = QByteArray(outputs[i].szName).toLower();
    if (name == "enterlong")
      painter.drawBuySignal(true, series);
    else if (name == "entershort")
      painter.drawBuySignal(false, series);
    else if (name == "exitlong")
      painter.drawSellSignal(true, series);
    else if (name == "exitshort")
      painter.drawSellSignal(false, series);
  }
}

}  // namespace Orvex
