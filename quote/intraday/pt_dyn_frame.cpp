// The intraday chart's frame: borders, the call-auction strip, the grids of
// the price, volume and lower areas, the section and half-hour lines and
// the title line.
#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kAxis = QStringLiteral("AXIS2");
const QString kFont = QStringLiteral("StockChart");

}  // namespace

void CPTDynPanel::DrawFrame(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  CQuoteComm* comm = communicator();
  if (comm)
    comm->GetStockOpenClose(stock_, sections);
  InitRegion();
  calcAxis();
  CalcIt();

  const double T = chartTop, M = priceMiddle, P = pricePlotBottom, A = priceBottom, V = volumeBottom,
               I = indicatorTop, B = chartBottom, L = plotLeft, R = plotRight, x0 = auctionLeft();
  const auto line = [&](double x1, double y1, double x2, double y2, Qt::PenStyle style, double width) {
    skin.drawLine(painter, kAxis, QPointF(x1, y1), QPointF(x2, y2), style, width);
  };
  const Qt::PenStyle valueStyle = Qt::PenStyle(skin.DynamicFrameValueLineStyle());
  const Qt::PenStyle timeStyle = Qt::PenStyle(skin.DynamicFrameTimeLineStyle());
  const int style = panelStyle();

  if (isPanelMultiSmall())
    skin.drawLine(painter, QStringLiteral("BORDER"), QPointF(x(), y()), QPointF(x(), y() + height()), Qt::SolidLine,
                  1);
  if (auctionView)
    skin.fillRect(painter, QRectF(L, T, auctionWidth, B - T), QStringLiteral("AuctionBg"));
  line(L, T, L, B, Qt::SolidLine, 1);
  line(R, T, R, B, Qt::SolidLine, 1);
  line(L, B, R, B, Qt::SolidLine, 1);

  const int p = std::max(1, priceRows);
  line(L, T, R, T, Qt::SolidLine, 1);
  for (int i = 1; i < p; ++i)
    line(L, T + (M - T) * i / p, R, T + (M - T) * i / p, valueStyle, 1);
  line(L + 1, M, R, M, Qt::SolidLine, 2);
  for (int i = 1; i < p; ++i)
    line(L, M + (P - M) * i / p, R, M + (P - M) * i / p, valueStyle, 1);
  line(L, P, R, P, Qt::SolidLine, 1);

  const int v = std::max(1, volumeRows);
  line(L, A, R, A, Qt::SolidLine, 2);
  for (int i = 1; i < v; ++i)
    line(L, A + (V - A) * i / v, R, A + (V - A) * i / v, valueStyle, 1);

  if (style == 8 || style == 9 || indicatorOpened) {
    if (skin.DynamicFrameDrawBoldBaseLine())
      line(0, V + 2, R, V + 2, Qt::SolidLine, 2);
    else
      line(L, V + 1, R, V + 1, Qt::SolidLine, 1);
    const int k = std::max(1, indicatorRows);
    for (int i = 1; i < k; ++i)
      line(L, V + (B - I) * i / k, R, V + (B - I) * i / k, valueStyle, 1);
  }

  if (axisMinutes < 1)
    axisMinutes = 1;
  const int step = axisMinutes > 300 || isPanelMultiSmall() ? 60 : 30;
  const auto sectionLine = [&](double x, double top, double width, Qt::PenStyle pen) {
    line(x, top, x, P, pen, width);
    line(x, A + 1, x, V, pen, width);
  };
  sectionLine(x0, T, 1, Qt::SolidLine);
  int before = 0;
  for (int i = 0; i < sectionCount && i < 40; ++i) {
    const short open = axisSections[i][0], close = axisSections[i][1];
    const int span = TimeSpan(close, open);
    const double x = x0 + (R - x0) * (before + span) / axisMinutes;
    if (x <= R) {
      if (multiDay && i % 2 == 1) {
        sectionLine(x, T, 2, Qt::SolidLine);  // the end of a day
      } else if (i != sectionCount - 1) {
        sectionLine(x, T + 1, 2, Qt::SolidLine);
      }
    }
    for (int r = (30 - open % 30) % 30; r < span; r += step) {
      const int t = before + r;
      if (t == 0)
        continue;
      const Qt::PenStyle pen = style == 6 ? Qt::DashLine : t % 60 == 0 ? timeStyle : Qt::DashLine;
      sectionLine(x0 + (R - x0) * t / axisMinutes, T, 1, pen);
    }
    before += span;
  }

  if (!hasStkInfo_)
    return;
  if (style == 6)
    drawCompactTitle(painter);
  else
    drawTitle(painter);
}

void CPTDynPanel::drawCompactTitle(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  skin.drawLine(painter, kAxis, QPointF(x(), 28), QPointF(x() + width(), 28), Qt::SolidLine, 1);
  const QString name = GetStockNameByLocale(stock_, QLocale());
  const double top = (28 - skin.textSize(host(), kFont, name).height()) / 2;
  QWidget* h = host();
  const bool focused = h && h->window() && h->window()->focusWidget() == h;
  if (focused) {
    skin.fillRect(painter, QRectF(x() + 1, y() + 1, width() - 1, 28 - y()), QStringLiteral("DGTLTitleSel"));
    skin.drawRect(painter, QRectF(x() + 1, y() + 2, width() - 2, height() - 2), QStringLiteral("DGTLTitleSel"),
                  Qt::SolidLine, 1);
  }
  const auto colour = [&](const QString& key) { return focused ? QStringLiteral("WHITE") : key; };
  const QString title = tr("%1 (%2)").arg(name, QString::fromLatin1(codeOf(stock_)));
  double at = skin.drawText(painter, QPointF(9, top), colour(QStringLiteral("DGTLTXT")), kFont, title).width() + 29;

  CurrStockDataEx quote{};
  if (CQuoteComm* comm = communicator())
    comm->GetCurrStockDataEx(stock_.nkey, quote);
  const double reference = isFutures_ && market_ != 2 ? quote.settle : quote.preClosePrice;
  const double now = GetNowPrice(quote, isFutures_);
  at += skin.drawPrice(painter, QPointF(at, top), colour(GetPriceColor(now, reference)), kFont, now, priceDecimals(), 0,
                       false, false)
            .width() +
        10;
  const double change = (now - reference) / reference * 100;
  if (!std::isfinite(change))
    at += skin.drawText(painter, QPointF(at, top), QStringLiteral("WHITE"), kFont, tr("--")).width() + 15;
  else
    at += skin.drawPrice(painter, QPointF(at, top), colour(GetPriceColor(change, 0)), kFont, change, 2, 50, true, false)
              .width() +
          15;
  skin.drawText(painter, QPointF(at, top), 60, colour(QStringLiteral("VOL")), kFont, MakeJE4(quote.amount));
}

void CPTDynPanel::drawTitle(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const double top = regions[0].rect.top() - topMargin;
  double at = leftAxis + 2;
  const auto item = [&](const QString& key, const QString& text, double gap, double y) {
    at += skin.drawText(painter, QPointF(at, y), key, kFont, text).width() + gap;
  };
  item(QStringLiteral("TXT"), GetStockNameByLocale(stock_, QLocale()), 10, top);
  CurrStockDataEx quote{};
  CQuoteComm* comm = communicator();
  if (comm && comm->GetCurrStockDataEx(stock_.nkey, quote) && IsStockClosed(quote))
    item(QStringLiteral("TXT"), tr("停牌"), 10, top);
  if (!wholeDayAxis)
    item(QStringLiteral("TXT"),
         tr("区段") + GetCPTTimeStr(axisSections[0][0]) + tr("--") + GetCPTTimeStr(axisSections[0][1]), 4, top);
  const int style = panelStyle();
  if (style == 1)
    return;
  item(QStringLiteral("PriceLine"), tr("分时走势"), 4, top);
  if (CheckAverageValue())
    item(QStringLiteral("AveLine"), isIndex_ ? tr("领先线") : tr("均线"), 4, top);
  if (showDate_ == 0)
    for (int i = 0; i < overlays.size(); ++i)
      item(QStringLiteral("KLineOverlap%1").arg(i % 11 + 1), GetStockNameByLocale(overlays[i], QLocale()), 4, top);
  if (width() <= 300)
    return;
  at = 0;
  if (style == 8)
    item(QStringLiteral("LEVEL"), isIndex_ ? tr("多空") : tr("量比"), 4, volumeBottom + 2);
  else if (style == 9)
    item(QStringLiteral("LEVEL"), isIndex_ ? tr("涨跌率") : tr("买卖力道"), 4, volumeBottom + 2);
  if (isFutures_)
    item(QStringLiteral("ZB5"), tr("订货量"), 4, top);
}

}  // namespace Orvex
