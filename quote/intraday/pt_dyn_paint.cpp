// The intraday chart's paint: background and border, then in one pass the
// frame, axes, call-auction strip, price, average and volume, lower-area
// lines and bars, overlays, earlier days, the information line, the
// formula objects and the indicator window's close button.
#include <QDateTime>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/chart/chart_painter.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/panel_load.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Appends the point when both coordinates are finite.
void addPoint(QVector<QPointF>& points, double x, double y) {
  if (std::isfinite(x) && std::isfinite(y))
    points.append(QPointF(x, y));
}

// A vertical bar, drawn only between finite ends.
void bar(OrvexSkin::CSkinImplement& skin, QPainter& painter, const QString& key, double x, double y1,
         double y2) {
  if (std::isfinite(x) && std::isfinite(y1) && std::isfinite(y2))
    skin.drawLine(painter, key, QPointF(x, y1), QPointF(x, y2), Qt::SolidLine, 1);
}

// Index bars are scaled by turnover rather than volume: an amount of 2,500,000 gives 250. Today's
// bars and the earlier days' bars share this, which keeps them on one scale.
double measureOf(const MinuteData& m, bool index) { return index ? m.amount / 10000 : double(m.volume); }

}  // namespace

void CPTDynPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QRectF panel(x(), y(), width(), height());
  skin->fillRect(painter, panel, QStringLiteral("BACK"));
  const QRectF border = panelStyle() == 6 ? panel : panel.adjusted(0, -1, 0, 0);
  skin->drawRect(painter, border, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  if (stock_.code[0] == '\0')
    return;
  painter.save();
  // DrawIt works in coordinates relative to the panel; the restore afterwards puts back the host's
  // origin for the failure notice, which takes the panel's own rectangle.
  painter.translate(panel.topLeft());
  DrawIt(painter);
  painter.restore();
  // A failed reload keeps the minutes already held on screen; the notice appears only when there
  // are none.
  if (minutesLoad_->isFailed() && minutes.isEmpty())
    drawLoadFailed(painter, panel);
  if (itemCount != 0)
    ShowSelfLine(painter);
  // The keyboard cursor is drawn at its stored point. A mouse cursor is read afresh at each paint
  // and shown only inside the plot, so it disappears once the pointer leaves.
  if (infoDrawn && !xPositions.isEmpty()) {
    if (keyCursor) {
      InSwimArea(painter, cursorPoint);
    } else {
      const QPointF mouse = host()->mapFromGlobal(QCursor::pos()) - panel.topLeft();
      if (QRectF(plotLeft, chartTop, plotRight - plotLeft, chartBottom - chartTop).contains(mouse))
        InSwimArea(painter, mouse);
    }
  }
}

bool CPTDynPanel::CheckAverageValue() const {
  // Bit 37 of the third word: market 1 codes beginning with 8.
  return !HasKind(stockType_, 128 + 37) && (!isIndex_ || leadLine);
}

// For these kinds DrawIt leaves out both the average line and the sell line of style 9, while the
// price and buy lines remain.
bool CPTDynPanel::averageLessKind() const {
  return (stockType_.words[0] & 0xff801c000ffff800ULL) != 0 || (stockType_.words[1] & 0x1e7ULL) != 0;
}

bool CPTDynPanel::excludedKind() const {
  return (stockType_.words[0] & 0x400800000000ULL) != 0 || (stockType_.words[1] & 0xfe000ULL) != 0;
}

// The single-colour setting wins over the comparison. The skin is used unchecked here, as
// paintEvent has already returned when there is none.
QString CPTDynPanel::volumeKey(double price, double previous) const {
  if (context().skin()->DynamicFrameVolUseSinleColor())
    return QStringLiteral("VOLZBLINE");
  if (price > previous)
    return QStringLiteral("VOLUP");
  if (price < previous)
    return QStringLiteral("VOLDOWN");
  return QStringLiteral("VOLLEVEL");
}

void CPTDynPanel::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const bool small = isPanelMultiSmall();
  if (height() < timeAxis + 40 || width() < (small ? 0 : leftAxis) + rightAxis + 20)
    return;
  DrawFrame(painter);
  const double r = referencePrice_;
  // Overlays are scaled by this price and the first volume bar is coloured against it, so without
  // it drawing stops after the frame.
  if (IsDoubleZero(r))
    return;
  // The rectangle needs more than 10 pixels of sideways movement: from x = 100 it appears at 111,
  // not at 110.
  if (rightDragging && rightDragPoint.x() + rightDragPoint.y() > 0 &&
      std::fabs(rightDragPoint.x() - rightDragStart.x()) > 10)
    skin.drawRect(painter, QRectF(rightDragStart, rightDragPoint).normalized(), QStringLiteral("StockChartArchor"),
                  Qt::SolidLine, 1);
  DrawAxisArea(painter, QPointF(plotRight, 0), 2, false, 0);
  DrawAxisArea(painter, QPointF(0, 0), 1, false, 0);
  DrawAxisArea(painter, QPointF(0, chartBottom), 0, false, 0);
  const int n = std::min(loadedMinutes, int(minutes.size()));
  if (minutes.isEmpty() || n <= 0)
    return;
  const double T = chartTop, M = priceMiddle, A = priceBottom, V = volumeBottom, I = indicatorTop,
               B = chartBottom, L = plotLeft, R = plotRight;
  // Slot of today's first minute. Earlier days fill the slots from 1 on, so two days of 240
  // minutes take 1 to 480 and today starts at 481.
  const int o = multiDay ? previousDays * minutesPerDay + 1 : 1;
  // A missing slot becomes NaN, which addPoint and bar drop, so a short position list shortens the
  // drawing instead of being read past its end.
  const auto X = [&](int k) { return k >= 0 && k < xPositions.size() ? xPositions[k] : std::nan(""); };

  QVector<QPointF> auctionLine;
  if (auctionView && !auctionEx.isEmpty())
    drawAuction(painter, auctionLine);

  CQuoteComm* comm = communicator();
  linesShown = true;
  if (!marketClosed_ && showDate_ == 0 && comm) {
    const QTime t = QDateTime::fromSecsSinceEpoch(comm->GetServerTime()).time();
    const int now = t.hour() * 60 + t.minute();
    // Hides today's lines from 8:50 (530) to 9:29 (569), both included, while the market is open.
    // The server's time is converted to the local time zone first.
    linesShown = now < 530 || now > 569;
  }
  const int style = panelStyle();
  QVector<QPointF> price, ratio, buy, sell, average;
  if (linesShown) {
    // An opening-price point starts the line at the auction strip, ahead of the first minute. It
    // is confined to today's single-day view and a stock that has opened.
    if (!multiDay && (showDate_ == 0 || (comm && showDate_ == comm->GetServerDate())) && snapshot_.nkey != 0 &&
        !IsStockClosed(stock_, snapshot_) && snapshot_.openPrice != 0)
      addPoint(price, auctionLeft(), GetYFromValue(snapshot_.openPrice));
    const bool noAverage = averageLessKind();
    for (int j = 0; j < n; ++j) {
      const MinuteData& m = minutes[j];
      const double x = X(o + j);
      addPoint(price, x, GetYFromValue(m.price));
      if (style == 8 && j < kRatioSize)
        addPoint(ratio, x, GetYLbFromValue(volumeRatio[size_t(j)]));
      if (style == 9 && powerMax > 1)
        addPoint(buy, x, GetYMmldFromValue(m.buyVol));
      if (!noAverage) {
        if (!isIndex_ || leadLine)
          addPoint(average, x, GetYFromValue(m.average));
        if (style == 9 && powerMax > 1)
          addPoint(sell, x, GetYMmldFromValue(m.sellVol));
      }
    }
  }
  if (!price.isEmpty()) {
    skin.fillLines(painter, QStringLiteral("BACK"), QStringLiteral("PriceLine1"), QStringLiteral("PriceLine2"), price,
                   QRectF(L, T, R - L, A - T), Qt::SolidLine, pricePen);
    skin.drawLines(painter, QStringLiteral("PriceLine"), price, Qt::SolidLine, pricePen);
  }
  if (auctionLine.size() > 1)
    skin.drawPointLines(painter, QStringLiteral("AuctionLine"), auctionLine, pricePen);
  if (!ratio.isEmpty())
    skin.drawLines(painter, QStringLiteral("PriceLine"), ratio, Qt::SolidLine, 1);
  if (!buy.isEmpty())
    skin.drawLines(painter, QStringLiteral("PriceLine"), buy, Qt::SolidLine, 1);
  if (!sell.isEmpty())
    skin.drawLines(painter, QStringLiteral("AveLine"), sell, Qt::SolidLine, 1);
  if (!average.isEmpty() && !excludedKind())
    skin.drawLines(painter, QStringLiteral("AveLine"), average, Qt::SolidLine, 1);

  // Overlays start on the reference-price line of the shown stock.
  for (int i = 0; i < overlays.size(); ++i) {
    auto it = overlayMinutes.constFind(overlays[i].nkey);
    StkInfo info{};
    if (it == overlayMinutes.cend() || !comm || !comm->GetStockCode(overlays[i], info) || info.close < 0.001)
      continue;
    QVector<QPointF> points;
    const int count = std::min(int(it->size()), n);
    // Rescales by percentage change: with r = 10 and an overlay close of 20, a price of 21 is
    // plotted at 10.5, 5 percent up like the overlay itself. The close was checked above because
    // it divides here.
    for (int j = 0; j < count; ++j)
      addPoint(points, X(o + j), GetYFromValue((*it)[j].price * r / info.close));
    // Eleven colours are reused in turn: overlay 0 takes 1, overlay 10 takes 11 and overlay 11
    // takes 1 again.
    skin.drawLines(painter, QStringLiteral("KLineOverlap%1").arg(i % 11 + 1), points, Qt::SolidLine, 1);
  }

  if (V > A && linesShown) {
    for (int j = 0; j < n; ++j) {
      const double y = GetYVolFromValue(measureOf(minutes[j], isIndex_), true);
      if (!std::isfinite(y) || IsEquals(y, V))
        continue;
      bar(skin, painter, volumeKey(minutes[j].price, j == 0 ? r : double(minutes[j - 1].price)), X(o + j), y, V);
    }
  }

  bool hasLead = false;
  for (int j = 0; j + 2 < n && !hasLead; ++j)
    hasLead = !IsDoubleZero(minutes[j].lead);
  if (hasLead || style == 9) {
    for (int j = 0; j < n; ++j) {
      const MinuteData& m = minutes[j];
      const double x = X(o + j);
      if (leadLine && !multiDay && hasLead)
        bar(skin, painter, m.lead > 0 ? QStringLiteral("KP") : QStringLiteral("KN"), x, GetYLxFromValue(m.lead), M);
      if (style == 9) {
        const int64_t d = m.buyVol - m.sellVol;
        bar(skin, painter, d > 0 ? QStringLiteral("KP") : QStringLiteral("KN"), x, GetYDiffFromValue(d), (I + B) / 2);
      }
    }
  }

  if (multiDay)
    drawEarlierDays(painter);
  else
    keptEarlierDays_ = EarlierDays();

  if (!infoDrawn)
    DrawInfoArea(painter, shownMinutes(), false);
  else
    DrawInfoArea(painter, keyCursor ? cursorItem : GetItemNoFromX(cursorPoint.x()), true);

  if (linesShown)
    DrawZBRegion(painter);

  if (closeButton.width() > 0 && closeButton.height() > 0) {
    skin.fillRect(painter, closeButton, QStringLiteral("ZBFOLD"));
    skin.drawText(painter, closeButton, 0x184, QStringLiteral("TXT"), QStringLiteral("StockText"), tr("X"));
  }
}

// The strip spans the 600 seconds from minute 15 to minute 25 of the hour;
// unmatched volume hangs from the volume area's top, matched volume stands
// on its bottom.
void CPTDynPanel::drawAuction(QPainter& painter, QVector<QPointF>& line) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const double A = priceBottom, V = volumeBottom, L = plotLeft;
  line.append(QPointF(L, priceMiddle));
  for (const AuctionDataBEx& a : auctionEx) {
    // The time packs hours, minutes, seconds and milliseconds as digits: 91620000 gives m = 16 and
    // s = 20. The offset is then 960 - 900 + 20 = 80 of the strip's 600 seconds; minutes before 16
    // count from the left edge.
    const int64_t t = a.time;
    const int m = int((t % 10000000) / 100000);
    const int s = int((t % 100000) / 1000);
    const int offset = m >= 16 ? m * 60 - 900 : 0;
    const double x = L + (offset + s) * (auctionWidth / 600);
    addPoint(line, x, GetYFromValue(a.price));
    QString key;
    switch (a.flag) {
      case 0: key = QStringLiteral("DOWN"); break;
      case 1: key = QStringLiteral("UP"); break;
      case 2: key = QStringLiteral("LEVEL"); break;
      default: break;
    }
    const double unmatched = GetYVolFromValue(a.unmatchedVolume, true);
    const double matched = GetYVolFromValue(a.matchedVolume, true);
    // Mirrors the bar into the area's top: with A = 100, V = 200 and unmatched at 180, the bar
    // runs from 100 to 120. A non-finite value is passed on so that bar drops it.
    bar(skin, painter, key, x, std::isfinite(unmatched) ? A + (V - unmatched) : unmatched, A);
    bar(skin, painter, key, x, matched, V);
  }
}

namespace {

// The skin's keys an earlier day draws with.
const QString& earlierDayKey(int k) {
  // Callers pick these by position, so the order must stay: drawEarlierDays uses 0 to 4, and
  // earlierDays records the colours of all nine through kEarlierDayKeys.
  static const QString keys[] = {QStringLiteral("BACK"),      QStringLiteral("PriceLine1"), QStringLiteral("PriceLine2"),
                                 QStringLiteral("PriceLine"), QStringLiteral("AveLine"),    QStringLiteral("VOLUP"),
                                 QStringLiteral("VOLDOWN"),   QStringLiteral("VOLLEVEL"),   QStringLiteral("VOLZBLINE")};
  return keys[k];
}
constexpr int kEarlierDayKeys = 9;

bool samePoints(const QVector<QPointF>& a, const QVector<QPointF>& b) {
  // Compares coordinates exactly, where QPointF's own == allows a tolerance. The size test comes
  // first because std::equal would read b as far as a reaches.
  return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const QPointF& p, const QPointF& q) {
           return p.x() == q.x() && p.y() == q.y();
         });
}

// A layer is copied only onto a raster device at whole-pixel offsets, where
// it shows what drawing in place would.
bool layerFits(const QPainter& painter) {
  const QTransform& t = painter.worldTransform();
  return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
         t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

}  // namespace

// Compares what the kept image depends on; a new input to the drawing must be added here or a
// stale image will be shown. Colours are held as values, since a skin can change them under the
// same keys.
bool CPTDynPanel::EarlierDays::drawsAsDrawn(const EarlierDays& kept) const {
  if (kept.layer.isNull() || area != kept.area || pen != kept.pen || colours != kept.colours || hints != kept.hints ||
      pixelRatio != kept.pixelRatio || days.size() != kept.days.size())
    return false;
  for (int d = 0; d < days.size(); ++d) {
    const Day &a = days[d], &b = kept.days[d];
    if (!samePoints(a.price, b.price) || !samePoints(a.average, b.average) || a.bars.size() != b.bars.size())
      return false;
    for (int i = 0; i < a.bars.size(); ++i) {
      const Bar &p = a.bars[i], &q = b.bars[i];
      // The bottom's x is not compared because earlierDays gives both ends the same x.
      if (p.top.x() != q.top.x() || p.top.y() != q.top.y() || p.bottom.y() != q.bottom.y() || p.key != q.key)
        return false;
    }
  }
  return true;
}

CPTDynPanel::EarlierDays CPTDynPanel::earlierDays() const {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  EarlierDays e;
  e.area = QRectF(plotLeft, chartTop, plotRight - plotLeft, priceBottom - chartTop);
  e.pen = pricePen;
  for (int k = 0; k < kEarlierDayKeys; ++k)
    e.colours.append(skin.GetColor(earlierDayKey(k)));
  const int D = minutesPerDay;
  for (int d = 0; d < previousDays && d < kMaxDays - 1; ++d) {
    EarlierDays::Day day;
    for (int j = 0; j < D && j < kDayMinutes; ++j) {
      // Rows are stored kDayMinutes apart whatever the market's day length, while the slots below
      // are packed by that length: with D = 240, minute 5 of day 1 is slot 246.
      const MinuteData& m = dayMinutes[size_t(d) * kDayMinutes + size_t(j)];
      const int k = d * D + 1 + j;
      const double x = k < xPositions.size() ? xPositions[k] : std::nan("");
      const double yp = GetYFromValue(m.price);
      // Also false for NaN. Points below the price plot are left out of the line.
      if (yp <= pricePlotBottom)
        addPoint(day.price, x, yp);
      const double ya = GetYFromValue(m.average);
      if (!isIndex_ && ya <= pricePlotBottom)
        addPoint(day.average, x, ya);
      // The first minute of a day is coloured against that day's own reference price.
      const double previous =
          j == 0 ? dayReference[d] : double(dayMinutes[size_t(d) * kDayMinutes + size_t(j - 1)].price);
      const double y = GetYVolFromValue(measureOf(m, isIndex_), true);
      if (std::isfinite(x) && std::isfinite(y) && std::isfinite(volumeBottom))
        day.bars.append({QPointF(x, y), QPointF(x, volumeBottom), volumeKey(m.price, previous)});
    }
    e.days.append(day);
  }
  return e;
}

void CPTDynPanel::drawEarlierDays(QPainter& painter, const EarlierDays& days) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  for (const EarlierDays::Day& day : days.days) {
    // Bars, then fill, then lines, so that the lines end up on top. Both the layer and direct
    // painting come through here, which keeps them alike.
    for (const EarlierDays::Bar& b : day.bars)
      skin.drawLine(painter, b.key, b.top, b.bottom, Qt::SolidLine, 1);
    if (!day.price.isEmpty()) {
      skin.fillLines(painter, earlierDayKey(0), earlierDayKey(1), earlierDayKey(2), day.price, days.area,
                     Qt::SolidLine, days.pen);
      skin.drawLines(painter, earlierDayKey(3), day.price, Qt::SolidLine, days.pen);
    }
    if (!day.average.isEmpty())
      skin.drawLines(painter, earlierDayKey(4), day.average, Qt::SolidLine, 1);
  }
}

void CPTDynPanel::drawEarlierDays(QPainter& painter) {
  EarlierDays wanted = earlierDays();
  // Set before the comparison, because antialiasing or another pixel ratio would change the image.
  wanted.hints = painter.renderHints();
  wanted.pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  if (!earlierDaysLayerOn || !layerFits(painter)) {
    keptEarlierDays_ = EarlierDays();
    drawEarlierDays(painter, wanted);
    return;
  }
  if (!wanted.drawsAsDrawn(keptEarlierDays_)) {
    // What the days draw reaches the fill's bottom and the pen's width
    // around their points; the layer covers that inside the panel.
    QRectF reach = wanted.area;
    for (const EarlierDays::Day& day : wanted.days) {
      for (const EarlierDays::Bar& b : day.bars)
        reach |= QRectF(b.top, b.bottom).normalized();
      reach |= QPolygonF(day.price).boundingRect() | QPolygonF(day.average).boundingRect();
    }
    // A pen of 1 gives a margin of 3. Clipping to the panel keeps the image from growing with
    // points that lie far outside.
    const double margin = wanted.pen + 2;
    wanted.bounds = reach.adjusted(-margin, -margin, margin, margin).toAlignedRect() &
                    QRect(0, 0, int(std::ceil(width())), int(std::ceil(height())));
    if (wanted.bounds.isEmpty()) {
      keptEarlierDays_ = EarlierDays();
      return;
    }
    // Allocated in device pixels: 300 by 200 at a ratio of 2 makes 600 by 400. Setting the ratio
    // on the image lets the painter go on in logical units.
    wanted.layer = QImage(wanted.bounds.size() * wanted.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    wanted.layer.setDevicePixelRatio(wanted.pixelRatio);
    // A new QImage has undefined contents.
    wanted.layer.fill(Qt::transparent);
    QPainter layer(&wanted.layer);
    layer.setRenderHints(wanted.hints);
    // Moves the bounds' corner to the image's origin; drawImage below puts it back at the same
    // place.
    layer.translate(-wanted.bounds.topLeft());
    drawEarlierDays(layer, wanted);
    // The painter must let go of the image before it is moved into the kept copy.
    layer.end();
    keptEarlierDays_ = std::move(wanted);
  }
  painter.drawImage(keptEarlierDays_.bounds.topLeft(), keptEarlierDays_.layer);
}

void CPTDynPanel::DrawZBRegion(QPainter& painter) {
  // Without a cursor the objects get the last item, otherwise the one under the keyboard or mouse
  // cursor.
  const int current = !infoDrawn ? itemCount - 1 : keyCursor ? cursorItem : GetItemNoFromX(cursorPoint.x());
  for (int g = 0; g < regionCount && g < kMaxRegions; ++g) {
    CChartPainter chartPainter(this, painter, g, current);
    if (g == 0) {
      chartPainter.changeZbColor();
      chartPainter.changeZbColor();
    }
    for (int i = 0; i < regions[g].objectCount && i < ChartRegion::kMaxObjects; ++i) {
      IChartObject* object = regions[g].objects[i];
      // Slots may be null; the index still advances, so each object is announced with its own slot
      // number.
      if (!object)
        continue;
      chartPainter.setCurrentObject(object, i);
      object->paintIt(chartPainter);
    }
  }
}

}  // namespace Orvex
