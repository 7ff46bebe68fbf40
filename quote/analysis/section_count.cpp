#include "quote/analysis/section_count.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/facade/host/dialog_context.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace {

const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CSectionCount>();

// A minute-period bar time: minutes of the day in the low 16 bits, then
// month * 100 + day in 11 bits.
int minuteOfBar(uint32_t time) { return int(time & 0xFFFF); }
int monthDayOfBar(uint32_t time) { return int((time >> 16) & 0x7FF); }

}  // namespace

namespace Orvex {

CSectionCount::CSectionCount(QWidget* parent) : CSectionCount(contextFor(parent), parent) {}

CSectionCount::CSectionCount(COrvexGlobal& context, QWidget* parent)
    : CMovableUI<QDialog>(parent), context_(context) {
  (void)registered;
  stock_.setcode = -1;
  setFixedSize(kWidth, std::max(kHeight, contentHeight()));
  setSizeGripEnabled(false);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}

// The rows at the skin's text heights: three time rows, then up to eight
// label rows, each with the gap. Fonts taller than the designed ones make
// the window taller than 250 so that no row is cut off.
int CSectionCount::contentHeight() const {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return 0;
  const double label = skin->textSize(this, QStringLiteral("StockText"), tr("时间")).height();
  const double value = skin->textSize(this, QStringLiteral("StockPrice"), QStringLiteral("0.00")).height();
  const double row = std::max(label, value);
  return int(std::ceil(3 * row + 8 * (row + kHeight / 50 + 2) + 4));
}

void CSectionCount::SetStyle(int style) { style_ = style >= 0 && style <= 2 ? style : 0; }

QByteArray CSectionCount::packedBars() const {
  return QByteArray(reinterpret_cast<const char*>(bars_.constData()), int(bars_.size() * int(sizeof(AnalyData))));
}

void CSectionCount::setPackedBars(const QByteArray& bytes) {
  const int n = bytes.size() / int(sizeof(AnalyData));
  bars_.resize(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(bars_.data()), bytes.constData(), size_t(n) * sizeof(AnalyData));
}

bool CSectionCount::isIndex() const {
  return testzs(stock_.code, stock_.setcode) || testzs_other(stock_.code, stock_.setcode);
}

double CSectionCount::floatingCapital() const {
  BaseInfo base;
  std::memset(static_cast<void*>(&base), 0, sizeof base);
  if (!context_.communication().GetBaseInfo(stock_, base))
    return 0;
  return double(base.circulatingA());
}

// The floating capital is in units of 10,000 shares: the quantity over
// capital * 100 (taken in single precision) is the rate in percent.
double CSectionCount::turnoverOf(double volume) const {
  const float capital = float(floatingCapital());
  return capital != 0 ? volume / double(capital * 100.0f) : HUGE_VAL;
}

void CSectionCount::GetAnalyData() {
  const int n = bars_.size();
  figures_ = Figures();
  if (first_ >= n || first_ < 0) {
    bars_.clear();
    first_ = last_ = 0;
    return;
  }
  last_ = std::clamp(last_, first_, n - 1);
  Figures& f = figures_;
  f.first = bars_[first_].close;
  f.last = bars_[last_].close;
  f.high = f.low = f.last;
  double amount = 0;
  for (int i = first_; i <= last_; ++i) {
    f.high = std::max(f.high, bars_[i].high);
    f.low = std::min(f.low, bars_[i].low);
    f.volume += bars_[i].volume;
    amount += bars_[i].amount;
  }
  const double reference = bars_[first_ > 0 ? first_ - 1 : first_].close;
  f.change = f.last - reference;
  // A reference close of 0 has no percentage.
  f.percentValid = !IsDoubleZero(reference);
  f.percent = f.percentValid ? f.change / reference * 100 : 0;
  f.spread = f.high - f.low;
  f.average = f.volume > 0 ? amount / f.volume : 0;
  f.turnover = turnoverOf(f.volume);
}

void CSectionCount::GetMinuteData() {
  const int n = minutes_.size();
  figures_ = Figures();
  if (first_ >= n || first_ < 0) {
    minutes_.clear();
    first_ = last_ = 0;
    return;
  }
  last_ = std::clamp(last_, first_, n - 1);
  Figures& f = figures_;
  f.first = minutes_[first_].price;
  f.last = minutes_[last_].price;
  f.high = f.low = f.last;
  for (int i = first_; i <= last_; ++i) {
    const double price = minutes_[i].price;  // packed record
    f.high = std::max(f.high, price);
    f.low = std::min(f.low, price);
    f.volume += double(minutes_[i].volume);
  }
  f.change = f.last - f.first;
  f.percentValid = !IsDoubleZero(f.first);
  f.percent = f.percentValid ? f.change / f.first * 100 : 0;
  f.spread = f.high - f.low;
  f.turnover = turnoverOf(f.volume);
}

void CSectionCount::GetStrTimeFromAnalyNo(int i, QString& out) const {
  if (i < 0 || i >= bars_.size()) {
    out = tr("--");
    return;
  }
  const uint32_t time = bars_[i].time;
  if (minuteTimes_) {
    const int md = monthDayOfBar(time);
    out = GetCPTDateStr(long(2000 * 10000 + md), OrvexSkin::CSkinImplement::MonthDay) + QLatin1Char(' ') +
          GetCPTTimeStr(minuteOfBar(time));
  } else {
    out = GetCPTDateStr(long(time), OrvexSkin::CSkinImplement::YearMonthDay);
  }
}

void CSectionCount::GetStrTimeFromMinuteNo(int i, QString& out) const {
  out = i >= 0 && i < minutes_.size() ? GetCPTTimeStr(minutes_[i].minute) : QStringLiteral("00:00");
}

void CSectionCount::ChangeCode(const tagCodeWithMultiNames& stock) {
  stock_ = stock;
  StkInfo info;
  std::memset(static_cast<void*>(&info), 0, sizeof info);
  if (context_.communication().GetStockCode(stock_, info))
    decimals_ = info.precise;
  setWindowTitle(GetStockNameByLocale(stock_, QLocale::system()) + QStringLiteral("  ") + tr("区域统计"));
}

void CSectionCount::paintEvent(QPaintEvent*) {
  if (style_ != 1)
    return;
  QPainter painter(this);
  DrawFXT(painter);
}

void CSectionCount::DrawFXT(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return;
  const double w = width(), h = height();
  skin->fillRect(painter, QRectF(0, 0, w, h), QStringLiteral("BACK"));
  GetAnalyData();
  skin->drawRect(painter, QRectF(0, 0, w - 1, h - 1), QStringLiteral("FrameBorder"), Qt::SolidLine, 1);

  const QString txt = QStringLiteral("TXT"), label = QStringLiteral("StockText"), value = QStringLiteral("StockPrice");
  const double boxWidth = w - 11;
  const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
  double y = 0;
  const double t0 = skin->drawText(painter, QRectF(5, y, boxWidth, h - 1), Qt::AlignLeft | Qt::AlignTop, txt, label,
                                   tr("时间(共%1组数据)").arg(last_ - first_ + 1))
                        .height();
  QString time;
  GetStrTimeFromAnalyNo(first_, time);
  y += t0;
  double drawn = skin->drawText(painter, QRectF(5, y, boxWidth, t0), left, txt, label, time + tr(" ---")).height();
  GetStrTimeFromAnalyNo(last_, time);
  y += drawn;
  drawn = skin->drawText(painter, QRectF(5, y, boxWidth, t0), left, txt, label, tr("--- ") + time).height();
  // The gap of the designed height: taller fonts grow the window, not it.
  const double gap = kHeight / 50 + 2;

  const Figures& f = figures_;
  const auto row = [&](const QString& name) {
    y += drawn + gap;
    drawn = skin->drawText(painter, QRectF(5, y, boxWidth, t0), left, txt, label, name).height();
    return QRectF(5, y, boxWidth, t0);
  };
  const auto price = [&](const QString& name, double v, const QString& colour) {
    const QRectF box = row(name);
    skin->drawPrice(painter, box, right, colour, value, v, decimals_, false);
  };
  price(tr("开盘"), f.first, GetPriceColor(f.first, reference_));
  price(tr("最高"), f.high, GetPriceColor(f.high, reference_));
  price(tr("最低"), f.low, GetPriceColor(f.low, reference_));
  price(tr("收盘"), f.last, GetPriceColor(f.last, reference_));
  const bool index = isIndex();
  skin->drawText(painter, row(index ? tr("成交金额") : tr("成交量")), right, txt, value, MakeVol(f.volume));
  const QRectF rise = row(tr("涨幅"));
  if (f.percentValid)
    skin->drawPrice(painter, rise, right, GetPriceColor(f.percent, 0), value, f.percent, 2, true);
  else
    skin->drawText(painter, rise, right, txt, label, tr("--"));
  if (!index && !IsQHMarket(stock_.setcode)) {
    const QRectF box = row(tr("换手率"));
    if (std::isfinite(f.turnover))
      skin->drawPrice(painter, box, right, txt, value, f.turnover, 2, true);
    else
      skin->drawText(painter, box, right, txt, label, tr("--"));
  }
  price(tr("差价"), f.spread, GetPriceColor(f.high, f.low));
}

}  // namespace Orvex
