/*
 * Shows one day's figures by splitting the work in two: the attribute setters gather a stock and a
 * day, in either order, and once both are there ReadData copies the matching cached bar and the
 * previous close into members. Painting formats those members and fetches no bars itself. Page
 * keys look up the neighbouring bar's date and pass it to the host as an attribute, without
 * reading figures themselves.
 */
#include "quote/boards/hk_panel.h"

#include <QKeyEvent>
#include <QPainter>

#include "quote/chart/chart_data_cache.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/period.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(27, &MakePanel<CPTHKPanel>);

constexpr PanelAttibute kAttributeDay = 4001;
// As a signed byte 255 becomes -1, so a set code has to be narrowed the same way before it is
// compared with this.
constexpr qint8 kNoStock = qint8(255);
constexpr int kFirstGap = 27;
constexpr int kGap = 29;

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

CPTHKPanel::CPTHKPanel(COrvexWidget* host) : CStockPanel(host) { host->setFocusPolicy(Qt::NoFocus); }

bool CPTHKPanel::create() { return true; }

void CPTHKPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kAttributeDay)
    OnSetDate(value);
}

void CPTHKPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  // Kept even while no day is set, because OnSetDate later fills and reads from stock_.
  stock_ = value;
  if (m_nDate == 0)
    return;
  fillStockData(value);
  ReadData();
}

void CPTHKPanel::OnSetDate(int date) {
  // Stored before the stock check, so a stock that arrives later finds the day and triggers the
  // read itself.
  m_nDate = date;
  if (qint8(stock_.setcode) == kNoStock)
    return;
  fillStockData(stock_);
  ReadData();
}

// True guarantees at least one bar; a missing cache, a failed lookup and an empty result all come
// back as false.
bool CPTHKPanel::dayBars(std::vector<AnalyData>& bars) const {
  CChartDataCache* cache = context().ChartCache();
  return cache && cache->GetCacheData(stock_.setcode, stock_.code, PERIOD_DAY, 0, false, bars) && !bars.empty();
}

void CPTHKPanel::ReadData() {
  std::vector<AnalyData> bars;
  if (!dayBars(bars))
    return;
  // Scans from the end, so if two bars carried the same date the later one would win.
  for (size_t i = bars.size(); i-- > 0;) {
    if (bars[i].time != quint32(m_nDate))
      continue;
    m_dayData = bars[i];
    m_found = true;
    // The first cached bar has no predecessor; 0 marks that, and DrawRows then leaves change,
    // percent and amplitude blank. Futures compare with the previous bar's reference value instead
    // of its close.
    if (i == 0)
      m_dPreClose = 0;
    else
      m_dPreClose = isFutures_ ? bars[i - 1].reference : bars[i - 1].close;
    host()->update();
    return;
  }
}

void CPTHKPanel::OnPageUpOrDown(int key) {
  std::vector<AnalyData> bars;
  if (!dayBars(bars))
    return;
  size_t i = 0;
  while (i < bars.size() && bars[i].time != quint32(m_nDate))
    ++i;
  // A day that is not in the cache has no neighbours to step to, so the key does nothing.
  if (i == bars.size())
    return;
  // At either end of the cache neither branch applies, and the unchanged date is still sent to the
  // host.
  if (key == Qt::Key_PageUp && i > 0)
    m_nDate = qint32(bars[i - 1].time);
  else if (key == Qt::Key_PageDown && i + 1 < bars.size())
    m_nDate = qint32(bars[i + 1].time);
  orvexHost()->setPanelAttribute(kAttributeDay, m_nDate);
}

bool CPTHKPanel::preEvent(QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
    OnPageUpOrDown(key);
  return false;
}

void CPTHKPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (!hasStkInfo_)
    return;
  DrawRows(painter);
  skin->drawRect(painter, QRectF(x(), y(), width() - 1, height() - 1), QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTHKPanel::DrawRows(QPainter& painter) {
  if (height() < 20)
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString color = QStringLiteral("TXT");
  const QString font = QStringLiteral("PopupInfo");
  const double w = width();
  double rowY = 5;
  // A label at the left; its value (when there is one) right-aligned in
  // the right half.
  const auto row = [&](const QString& label, const QString& value) {
    skin->drawText(painter, QPointF(10, rowY), color, font, label);
    // The test is for a null string, not an empty one: passing QString() leaves the label standing
    // without a value. Before a day has been read, only labels appear.
    if (m_found && !value.isNull())
      skin->drawText(painter, QPointF(w / 2, rowY), w / 2 - 10, color, font, value);
  };
  // The next row; a gap with a separator draws it `separator` below the
  // row left.
  const auto next = [&](double gap, double separator = 0) {
    // The line is placed from the row just drawn, before the gap is added: with gap 27 and
    // separator 24 it lies 3 pixels above the next row.
    if (separator > 0)
      skin->drawLine(painter, QStringLiteral("AXIS"), QPointF(0, rowY + separator), QPointF(w, rowY + separator),
                     Qt::SolidLine, 1.0);
    rowY += gap;
  };
  const AnalyData& d = m_dayData;
  const int decimals = stkInfo_.precise;
  const BaseInfo& b = baseInfo_;
  const bool stock = !isIndex_;
  const double pre = m_dPreClose;
  // Also guards the divisions by pre in the percent and amplitude rows.
  const bool hasPre = pre > 0.001;

  row(tr("开盘价"), fixed(d.open, decimals));
  next(kRowStep);
  row(tr("最高价"), fixed(d.high, decimals));
  next(kRowStep);
  row(tr("最低价"), fixed(d.low, decimals));
  next(kRowStep);
  row(tr("收盘价"), fixed(d.close, decimals));
  if (stock) {
    next(kRowStep);
    // Divides by the trading unit only when the stock type asks for it and the unit is positive;
    // otherwise the raw volume is shown.
    const double lots = need_justcjl(stock_.setcode, stock_.code) && stkInfo_.unit > 0 ? d.volume / stkInfo_.unit
                                                                                      : d.volume;
    row(tr("成交量"), MakeVol(lots));
  }
  next(kRowStep);
  row(tr("成交额"), MakeJE(d.amount));
  next(kFirstGap, 24);
  row(tr("涨跌"), hasPre ? fixed(d.close - pre, decimals) : QString());
  next(kRowStep);
  row(tr("涨幅"), hasPre ? QStringLiteral("%1%").arg(fixed((d.close - pre) * 100 / pre, 2)) : QString());
  next(kRowStep);
  row(tr("振幅"), hasPre ? QStringLiteral("%1%").arg(fixed((d.high - d.low) * 100 / pre, 2)) : QString());
  next(kGap, 25);
  const double circulating = b.circulatingA();
  const double total = b.totalShares();
  const bool hasCirculating = stock && hasBaseInfo_ && circulating > 0;
  const bool hasTotal = stock && hasBaseInfo_ && total * 10 > 1;
  // Example: volume 5,000,000 with 10,000 circulating gives 5,000,000 / 1,000,000, shown as 5.00%.
  row(tr("换手率"), hasCirculating ? QStringLiteral("%1%").arg(fixed(d.volume / (circulating * 100), 2)) : QString());
  next(kRowStep);
  QString pe;
  if (hasTotal) {
    const double months = b.reportMonths();
    // Profit is scaled to twelve months before it is spread over the shares: profit 300 over 3
    // months with total 100 gives 1200 / 1000 = 1.2, and a close of 24 yields 20.00. Zero months
    // give 0, which the next line turns into "--", as it does a loss.
    const double eps = months > 0 ? b.netProfit() * 12 / months / (total * 10) : 0;
    pe = eps <= 0.001 || d.close <= 0.001 ? tr("--") : fixed(d.close / eps, 2);
  }
  row(tr("市盈率"), pe);
  next(kRowStep);
  row(tr("总股本"), hasTotal ? MakeGB(total) : QString());
  next(kRowStep);
  row(tr("流通股"), hasCirculating ? MakeGB(circulating) : QString());
  if (stock)
    return;
  next(kGap, 25);
  row(tr("涨家数"), QString::number(d.advancing));
  next(kRowStep);
  row(tr("跌家数"), QString::number(d.declining));
}

}  // namespace Orvex
