// The chart object's interaction: hit test, mouse handling, tips and the
// context menu with its dialogs.
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstring>
#include <strings.h>

#include "formula/compiler/ext_symbol_info.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/chart/formula_list_dialog.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

// Answers the mouse for one object on the chart. hitTest maps a pixel to an output index or -1,
// and handleMouseMove picks a tip builder by kind_ and hands the text to the axis. A right press
// followed by a right release opens the menu, whose chosen position runChoice carries out.
// Coordinates, bar lookup and redraw requests go through axis_, while values come from titleValue,
// bars_ and the kernel's output list. Removal through the menu may destroy the object, so nothing
// may touch its members afterwards.
constexpr double kNear = 5;         // pixels
constexpr double kThunderStrip = 32;  // information marks sit below the caption
constexpr double kZero = 1e-6;
// runChoice looks up a formula record only for sets 0 to this number.
constexpr int kLastFormulaSet = 10;

QString tr(const char* text) { return QCoreApplication::translate("CChartSelfIndexObject", text); }

// Neither NaN nor zero.
bool marked(double v) { return !std::isnan(v) && std::fabs(v) >= kZero; }

// Output names are compared ignoring case, so ENTERLONG and EnterLong are the same signal.
bool nameIs(const QByteArray& name, const char* word) { return strcasecmp(name.constData(), word) == 0; }

// Six significant digits without trailing zeros: 0.5 stays 0.5, but 1234567 becomes 1.23457e+06.
QString number(double f) { return QString::number(f, 'g', 6); }

// Date form of a price tip by period; empty for periods without one.
QString dateForm(int period) {
  switch (period) {
    case 4: case 5: case 6: case 9: case 10: case 11:
      return tr("yyyy年MM月dd日");
    case 0: case 1: case 2: case 3: case 7: case 8: case 12: case 21:
      return tr("yyyy年MM月dd日 hh时mm分");
    default:
      return QString();
  }
}

}  // namespace

// The name comes back as raw GBK bytes; lineTip converts it for display. Without a kernel, or with
// an index outside the kernel's list, the result is empty and matches no signal name.
QByteArray CChartSelfIndexObject::outputName(int i) const {
  int n = 0;
  const OutVarInfo* out = kernel_ ? kernel_->GetOutPut(n) : nullptr;
  if (!out || i < 0 || i >= n)
    return QByteArray();
  // The length is bounded by the array, so a name that fills szName without a terminator is not
  // read past its end.
  return QByteArray(out[i].szName, int(strnlen(out[i].szName, sizeof out[i].szName)));
}

// Returns the first output within kNear pixels of y, so where two lines cross the lower index
// wins. A NaN value normally fails the comparison and is passed over.
int CChartSelfIndexObject::drawableHit(int bar, double y) const {
  for (int i = 0; i < outputCount_; ++i)
    if (outputs_[i] && std::fabs(axis_->getYpos(titleValue(i, bar), -1, -1) - y) <= kNear)
      return i;
  return -1;
}

// Tests run from the cheapest rejection to the kind's own geometry. Pixel y grows downwards, so a
// higher price has a smaller y.
int CChartSelfIndexObject::hitTest(double x, double y) {
  const int bar = axis_->getItemNo(x);
  if (y < axis_->captionHeight())
    return -1;
  AnalyData chartBar;
  if (!axis_->getItemValue(bar, chartBar))
    return -1;
  const int kind = int(kind_);
  // These marks are hit only below axis_->height(), and only where output 0 is marked for the bar.
  if (kind == kKindExRights || kind == kKindMarks)
    return outputCount_ > 0 && outputs_[0] && marked(titleValue(0, bar)) && y > axis_->height() ? 0 : -1;
  // The caption was ruled out above, so only the lower edge needs testing: with a caption of 20
  // pixels, y from 20 up to but not including 52 hits.
  if (kind == kKindThunder)
    return y - axis_->captionHeight() < kThunderStrip && outputs_[0] && marked(titleValue(0, bar)) ? 0 : -1;
  if (kind == kKindPrice || kind == 3) {
    // The chart can have a bar here that this object's own bars_ lacks, so the index is checked
    // again before it is used.
    if (bar < 0 || bar >= int(bars_.size()))
      return -1;
    if (kind == kKindPrice && int(period_) == 21)
      return -1;
    const double yh = axis_->getYpos(bars_[size_t(bar)].high, -1, -1);
    const double yl = axis_->getYpos(bars_[size_t(bar)].low, -1, -1);
    // Both bounds are strict: with the high at y 100 and the low at y 140, 101 hits but 100 does
    // not. A bar whose high equals its low cannot be hit.
    return yh < y && y < yl ? 0 : -1;
  }
  // Signals have no line of their own to hit. Entries are tested at the bar's low and exits at its
  // high, taken from the chart's bar.
  if (kind == 2) {
    if (!kernel_)
      return -1;
    for (int i = 0; i < outputCount_; ++i) {
      const QByteArray name = outputName(i);
      const bool entry = nameIs(name, "EnterLong") || nameIs(name, "EnterShort");
      const bool exit = nameIs(name, "ExitLong") || nameIs(name, "ExitShort");
      if (!(entry || exit) || !marked(titleValue(i, bar)) || chartBar.low <= 0)
        continue;
      const double price = entry ? chartBar.low : chartBar.high;
      if (std::fabs(axis_->getYpos(price, -1, -1) - y) <= kNear)
        return i;
    }
    return -1;
  }
  return isDrawableObject() ? drawableHit(bar, y) : -1;
}

void CChartSelfIndexObject::handleMousePress(double, double) { leftButton_.store(true); }
// The flag makes the menu depend on a press seen by this object: handleMouseReleaseR does nothing
// more if it is not set.
void CChartSelfIndexObject::handleMousePressR(double, double) { rightButton_.store(true); }
void CChartSelfIndexObject::handleMouseRelease(double, double) { leftButton_.store(false); }

void CChartSelfIndexObject::handleMouseReleaseR(double, double) {
  if (!rightButton_.load()) {
    rightButton_.store(false);
    return;
  }
  // The QByteArrays own the UTF-8 text that items points into, so they must stay alive until
  // makeChoices returns. The order of the entries is the numbering used by runChoice, and both
  // lists end with nullptr.
  const QByteArray texts[] = {tr("用法注释(&S)").toUtf8(), tr("调整参数(&C)").toUtf8(),
                              tr("删除指标(&D)").toUtf8(), tr("修改指标公式(&M)").toUtf8()};
  const char* items[] = {texts[0].constData(), texts[1].constData(), texts[2].constData(),
                         texts[3].constData(), nullptr};
  const char* shortcuts[] = {"Alt+S", "Alt+C", "Alt+D", "Alt+M", nullptr};
  if (runChoice(axis_->makeChoices(items, shortcuts)))
    return;  // deleted by the chart
  rightButton_.store(false);
}

// Returns true only when the object was handed back for deletion; the caller must then leave its
// members alone.
bool CChartSelfIndexObject::runChoice(int choice) {
  ISelfFace* face = context_.SelfFace();
  const short set = formulaSet();
  // Without a record the note, parameter and edit choices do nothing, but deletion still works
  // because it does not need one.
  SelfIndex* record = face && set >= 0 && set <= kLastFormulaSet ? face->GetIt(set, code_) : nullptr;
  switch (choice) {
    case 0:
      if (record) {
        CDescZBDlg dialog(context_, nullptr);
        dialog.Init(record->nset, record->code);
        dialog.exec();
      }
      return false;
    case 1:
      if (record) {
        CAdjustParamDlg dialog(context_, nullptr);
        dialog.SetKernel(kernel_);
        // The dialog is the connection's context object, so the captured this is not called once
        // the dialog has gone. Connecting before Init also catches a change signalled during Init.
        QObject::connect(&dialog, &CAdjustParamDlg::dynChangeZbParam, &dialog,
                         [this] { axis_->objectChanged(this); });
        dialog.Init(record, int(period_));
        dialog.exec();
      }
      return false;
    case 2:
      // deleteObject only clears the names remembered in the context, and it reads members to do
      // so. It must therefore come before objectDeleted, after which the object may no longer
      // exist.
      deleteObject();
      axis_->objectDeleted(this);
      return true;
    case 3:
      if (record)
        context_.ModifyFormular(record->nset, record->code);
      return false;
    default:
      return false;
  }
}

// hitTest is not consulted here: most tips depend on the bar alone, so they appear at any height.
// Only lineTip looks at y.
void CChartSelfIndexObject::handleMouseMove(double x, double y) {
  const int bar = axis_->getItemNo(x);
  AnalyData chartBar;
  if (!axis_->getItemValue(bar, chartBar))
    return;
  QString tip;
  const int kind = int(kind_);
  if (kind == kKindPrice)
    tip = priceTip(bar);
  else if (kind == 2 && kernel_)
    tip = signalTip(bar);
  else if (kind == 3)
    tip = fromGBK(code_);
  else if (kind == kKindExRights)
    tip = exRightsTip(bar);
  else if (isDrawableObject() && kernel_)
    tip = lineTip(bar, y);
  if (!tip.isEmpty())
    axis_->showTip(tip.toUtf8().constData());
}

QString CChartSelfIndexObject::priceTip(int bar) const {
  if (bar < 0 || bar >= int(bars_.size()))
    return QString();
  StkInfo info{};
  if (!context_.quoteLink().GetStockCode(stock_, info))
    return QString();
  // A unit of 0 would divide the volume by zero, so it counts as 1.
  const double lot = info.unit ? info.unit : 1;
  const int decimals = info.precise;
  const AnalyData& own = bars_[size_t(bar)];
  // The base for the change and the range is the previous bar's reference or close, whichever
  // applies, and the bar's own open when there is none. With a base of 10, a close of 10.5 gives
  // 5.00 and a range from 9.8 to 10.6 gives 8.00.
  double base = own.open;
  if (bar > 0) {
    const AnalyData& previous = bars_[size_t(bar) - 1];
    // Futures prefer the previous bar's reference; when that is 0 they fall back to its close like
    // other markets.
    if (IsQHMarket(stock_.setcode) && previous.reference != 0)
      base = previous.reference;
    else if (previous.close != 0)
      base = previous.close;
  }
  const QString form = dateForm(int(period_));
  if (form.isEmpty())
    return QString();
  const auto price = [decimals](double v) {
    return decimals < 1 ? QStringLiteral("%1").arg(v, 6, 'f', 0) : QStringLiteral("%1").arg(v, 7, 'f', decimals);
  };
  const QString values =
      tr("\n开盘:  %1\n最高:  %2\n最低:  %3\n收盘:  %4\n总量:  %5\n总额:  %6\n涨幅:  %7%\n振幅:  %8%")
          .arg(price(own.open), price(own.high), price(own.low), price(own.close), MakeJE(own.volume / lot),
               MakeJE(own.amount), QString::number((own.close - base) * 100 / base, 'f', 2),
               QString::number((own.high - own.low) * 100 / base, 'f', 2));
  // The stored bar time is turned into a time_t using the market, period and factor, then
  // formatted as local time.
  const time_t when = GetAnalyTime(context_, stock_, period_, own.time, factor_, false);
  const QString date = QDateTime::fromTime_t(uint(when)).toString(form);
  return QStringLiteral("%1\n%2%3").arg(GetStockNameByLocale(stock_, QLocale()), date, values);
}

// There is no early exit, so with several signals on one bar the last named output decides the
// text. A marked output with another name leaves the tip as it was.
QString CChartSelfIndexObject::signalTip(int bar) const {
  QString tip;
  for (int i = 0; i < outputCount_; ++i) {
    if (!marked(titleValue(i, bar)))
      continue;
    const QByteArray name = outputName(i);
    if (nameIs(name, "EnterLong"))
      tip = tr("多头买入");
    else if (nameIs(name, "EnterShort"))
      tip = tr("空头买入");
    else if (nameIs(name, "ExitLong"))
      tip = tr("多头卖出");
    else if (nameIs(name, "ExitShort"))
      tip = tr("空头卖出");
  }
  return tip;
}

// Output 0 tells whether the bar has an event, 1 holds its type, 2 its date and 3 to 6 the four
// figures. What the figures mean depends on the type, so the shared endings are built first and
// the switch picks one.
QString CChartSelfIndexObject::exRightsTip(int bar) const {
  if (!marked(titleValue(0, bar)))
    return QString();
  const QString date = GetCPTDateStr(long(titleValue(2, bar)), DateFormatType(6));
  // The type is stored as a floating value; rounding keeps 10.9999 from being read as 10.
  const long type = std::lround(titleValue(1, bar));
  const double f1 = titleValue(3, bar), f2 = titleValue(4, bar), f3 = titleValue(5, bar), f4 = titleValue(6, bar);
  const QString capital = tr("\n上市前：总股本") + MakeGB(f2) + tr("股，流通股本") + MakeGB(f1) + tr("股") +
                          tr("\n上市后：总股本") + MakeGB(f4) + tr("股，流通股本") + MakeGB(f3) + tr("股");
  // A factor of 1.5 reads as an expansion and 0.5 as a contraction; exactly 1 counts as an
  // expansion.
  const QString ratio = (f3 >= 1 ? tr("\n扩股比例：") : tr("\n缩股比例：")) + number(f3) + tr("倍");
  const QString exercise = tr("\n行权价：") + number(f1) + tr("元") + tr("\n行权数量：") + number(f3) + tr("股");
  const auto titled = [&date](const char* title) { return tr(title) + date; };
  switch (type) {
    case 1: {
      // Only the figures that are neither zero nor NaN get a line, so a pure cash dividend shows
      // just the cash.
      QString tip = titled("除权,除息 ");
      if (marked(f1))
        tip += tr(" \n每10股派现金") + number(f1) + tr("元");
      if (marked(f2))
        tip += tr("\n每股配股价") + number(f2) + tr("元");
      if (marked(f3))
        tip += tr("\n每10股送") + number(f3) + tr("股");
      if (marked(f4))
        tip += tr("\n每10股配") + number(f4) + tr("股");
      return tip;
    }
    case 2: return titled("送配股上市 ") + capital;
    case 3: return titled("非流通股上市 ") + capital;
    case 4:
      return titled("国家股配售 ") + tr("\n每股配股价") + number(f2) + tr("元") + tr("\n每10股配") + number(f4) +
             tr("股");
    case 5: return titled("其它股本变化 ") + capital;
    case 6: return titled("增发新股 ") + tr("\n增发价格") + number(f2) + tr("元") + tr("\n增发额度") + MakeGB(f3) + tr("股");
    case 7: return titled("股份回购 ") + capital;
    case 8: return titled("增发新股上市 ") + capital;
    case 9: return titled("转配股上市 ") + capital;
    case 10: return titled("可转债上市 ") + capital;
    case 11: return titled("扩缩股 ") + ratio;
    case 12: return titled("非流通股缩股 ") + ratio;
    case 13: return titled("认购权证 ") + exercise;
    case 14: return titled("认沽权证 ") + exercise;
    default: return tr("股本变迁");
  }
}

QString CChartSelfIndexObject::lineTip(int bar, double y) const {
  const int i = drawableHit(bar, y);
  if (i < 0)
    return QString();
  int n = 0;
  const OutVarInfo* out = kernel_->GetOutPut(n);
  // The index is checked against the kernel's current list, since outputCount_ is kept separately;
  // outside it the value is shown without decimals.
  const int decimals = out && i < n ? titleDecimals(out[i]) : 0;
  const QString value = QString::number(titleValue(i, bar), 'f', decimals);
  const QByteArray name = outputName(i);
  const QString code = fromGBK(code_);
  // Names starting with two underscores are hidden from the user. Otherwise code MA with output
  // ma5 at 10.234 and two decimals reads MA(MA5):10.23.
  if (name.startsWith("__"))
    return code + ":" + value;
  return code + "(" + fromGBK(name.constData()).toUpper() + "):" + value;
}

}  // namespace Orvex
