// The K-line chart's bar information window: placing it, filling it for a
// bar and hiding it.
#include <QDateTime>
#include <QLocale>

#include "quote/comm/quote_comm.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr int kInfoTop = 40;
// The market whose futures take the previous close as their base.
constexpr short kCloseBaseMarket = 2;

// Codes 0 to 3, 7 and 8 show hours and minutes, the other codes up to 11 the date alone. A code
// above 11 or a negative time gives an empty string.
QString dateText(Period p, time_t t) {
  if (int(p) > 11 || t < 0)
    return QString();
  const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(t));
  switch (int(p)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
      return when.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    default:
      return when.toString(QStringLiteral("yyyy/MM/dd"));
  }
}

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

void CPTChart::CreateInfoDlg() {
  if (!infoDlg)
    return;
  // The window starts at the right edge of the left axis, its default place. stepInfoAside moves
  // it to the other side once the cursor comes near.
  infoDlg->setGeometry(int(leftAxisWidth), kInfoTop, CFxtInfoDlg::kWidth,
                       isIndex_ ? CFxtInfoDlg::kIndexHeight : CFxtInfoDlg::kHeight);
  infoDlg->show();
  FillInfoDlg(firstItem + cursorItem);
  infoShown = true;
}

void CPTChart::DeleteInfoDlg() {
  cursorItem = visibleCount - 1;
  // Hidden also while the host is not on screen, or it would come back
  // with the host.
  if (infoDlg && !infoDlg->isHidden())
    infoDlg->hide();
}

// i is an index into bars, so callers add firstItem to a cursor slot. An index outside the series
// returns early and leaves the previous bar's values in the window.
void CPTChart::FillInfoDlg(int i) {
  if (!infoDlg || itemCount == 0 || !bars || i < 0 || i >= itemCount)
    return;
  CFxtInfoDlg& d = *infoDlg;
  const Period p = basePeriod();
  const int factor = customPeriodOn ? customPeriod.factor : 1;
  const AnalyData& bar = bars[i];
  d.date = dateText(p, GetAnalyTime(context(), stock_, p, bar.time, factor, false));
  CQuoteComm* comm = communicator();
  // True for a bar of period code 4 whose time equals the market's open date. Close, amount and
  // volume then come from the live snapshot instead of the stored bar.
  const bool today = p == Period(4) && comm && int(bar.time) == comm->GetMarketOpenDate(stock_.setcode);

  // The first bar has no predecessor, so its own open stands in for the previous close.
  d.previousClose = i > 0 ? bars[i - 1].close : bars[0].open;
  d.market = stock_.setcode;
  // The length is bounded by the array size because the code may fill it without a terminating
  // zero.
  d.code = QString::fromLatin1(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  d.name = GetStockNameByLocale(stock_, QLocale());

  const int decimals = priceDecimals();
  const double close = today ? GetNowPrice(snapshot_, isFutures_) : bar.close;
  d.open = fixed(bar.open, decimals);
  d.high = fixed(bar.high, decimals);
  d.low = fixed(bar.low, decimals);
  d.close = fixed(close, decimals);
  d.amount = MakeJE(today ? snapshot_.amount : bar.amount);

  const QByteArray code = d.code.toLatin1();
  const bool index = testzs(code.constData(), stock_.setcode) || testzs_other(code.constData(), stock_.setcode);
  double v = today ? snapshot_.volume : bar.volume;
  if (index || !need_justcjl(stock_.setcode, code.constData())) {
    d.volume = MakeJE(v);
  } else {
    // A code-list record without a lot size counts single shares.
    const double lot = hasStkInfo_ && stkInfo_.unit > 0 ? stkInfo_.unit : 1;
    // The snapshot counts lots here and the bar shares, so today's figure is brought to shares
    // first. With 500 lots of 100, v becomes 50000: the window shows 500, while the turnover below
    // works from 50000.
    if (today)
      v *= lot;
    d.volume = MakeVol4(v / lot);
  }
  const double capital = hasBaseInfo_ ? double(baseInfo_.circulatingA()) : 0;
  // The factor 100 fits a capital held in units of ten thousand shares: 50000 shares against a
  // capital of 1000 give 50000 / 100000, shown as 0.50%. Indices and stocks without a known
  // capital get an empty field.
  d.turnover = !index && capital > 0 ? fixed(v / (capital * 100), 2) + tr("%") : QString();

  double base;
  if (isFutures_) {
    base = stock_.setcode == kCloseBaseMarket ? snapshot_.preClosePrice : snapshot_.settle;
    // Older futures bars measure from the preceding bar, by its reference price if it has one,
    // else by its close.
    if (i > 0 && !today) {
      if (bars[i - 1].reference > 0.01)
        base = bars[i - 1].reference;
      else if (bars[i - 1].close > 0.001)
        base = bars[i - 1].close;
    }
  } else {
    base = snapshot_.preClosePrice;
    if (i > 0 && !today && bars[i - 1].close > 0.001)
      base = bars[i - 1].close;
  }
  // Keeps a missing or zero base out of the division. With base 10, a close of 10.5 shows 5.00%,
  // and a high of 10.8 with a low of 10.2 shows an amplitude of 6.00%.
  if (base > 0.001) {
    d.change = fixed((close - base) * 100 / base, 2) + tr("%");
    d.amplitude = fixed((bar.high - bar.low) * 100 / base, 2) + tr("%");
  } else {
    d.change = d.amplitude = QStringLiteral("0.00%");
  }
  d.resize(CFxtInfoDlg::kWidth, isIndex_ ? CFxtInfoDlg::kIndexHeight : CFxtInfoDlg::kHeight);
  d.update();
}

}  // namespace Orvex
