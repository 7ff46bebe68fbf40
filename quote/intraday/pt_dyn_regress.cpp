// The regression tools of the intraday chart: the least-squares line of the
// minute prices between two anchors and the band through the extreme
// residuals, written back into the line's record and drawn as rays.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/chart/chart_letters.h"
#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Finite and not absurdly far off the chart (see the line drawing).
constexpr double kFarOff = 1e9;
bool sane(QPointF p) { return std::fabs(p.x()) < kFarOff && std::fabs(p.y()) < kFarOff; }

}  // namespace

void CPTDynPanel::Forcast(QPainter& painter, double x1, double x2, int index, int kind,
                          QPainter::CompositionMode mode, bool selected) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (index < 0 || index >= lines.size() || kind < DRAW_REGRESS_BAND || kind > DRAW_REGRESS_LINE)
    return;
  DRAWLINE& line = lines[index];
  const int perDay = std::max(1, minutesPerDay);
  const int a = GetItemNoFromX(x1) % perDay, b = GetItemNoFromX(x2) % perDay;
  if (a < 0 || b < 0 || a > b)
    return;

  // The line's day: an earlier shown day by its date, else today (a line
  // dated no shown day is drawn on today's slot, so it takes today's prices).
  const int earlier = multiDay ? std::clamp(previousDays, 0, kMaxDays) : 0;
  const int64_t date = line.TimeR[1];
  const int slot = int(std::find(dayDate, dayDate + earlier, date) - dayDate);
  const MinuteData* records = minutes.constData();
  int recorded = minutes.size();
  if (slot < earlier) {
    records = dayMinutes.data() + size_t(slot) * kDayMinutes;
    recorded = std::min(perDay, int(kDayMinutes));
  }
  // Only minutes that have a record take part.
  const int last = std::min(b, recorded - 1);

  double sumPrice = 0, sumItem = 0, high = -99999.0, low = 99999.0;
  int highAt = a, lowAt = a, n = 0;
  for (int i = a; i <= last; ++i) {
    const double price = records[i].price;
    sumPrice += price;
    sumItem += i;
    ++n;
    if (price > high) {
      high = price;
      highAt = i;
    }
    if (price < low) {
      low = price;
      lowAt = i;
    }
  }
  if (n == 0)
    return;
  const double mi = sumItem / n, mp = sumPrice / n;
  double sxx = 0, sxy = 0;
  for (int i = a; i <= last; ++i) {
    sxx += (i - mi) * (i - mi);
    sxy += (i - mi) * (records[i].price - mp);
  }
  if (sxx < 0.0001)
    return;  // one minute: no fit, the record keeps its prices
  const double s = sxy / sxx, c = mp - s * mi;
  double cu = high - s * highAt, cl = low - s * lowAt;
  for (int i = a; i <= last; ++i) {
    const double r = records[i].price - s * i;
    if (r > cu)
      cu = r;
    if (r < cl)
      cl = r;
  }
  if (!std::isfinite(s) || !std::isfinite(c) || !std::isfinite(cu) || !std::isfinite(cl))
    return;
  line.fPriceS = c + s * a;
  line.fPriceE = c + s * b;
  line.fPriceR[9] = cu + s * a;
  line.fPriceR[8] = cu + s * b;
  line.fPriceR[7] = cl + s * a;
  line.fPriceR[6] = cl + s * b;

  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QPointF origin(x(), y());
  const auto Y = [&](double price) { return GetYPosOfRegion(drawRegion, price, 0) + origin.y(); };
  const double xa = x1 + origin.x(), xb = x2 + origin.x();
  const QPointF P(xa, Y(line.fPriceS)), Q(xb, Y(line.fPriceE));
  const QPointF Ua(xa, Y(line.fPriceR[9])), Ub(xb, Y(line.fPriceR[8]));
  const QPointF La(xa, Y(line.fPriceR[7])), Lb(xb, Y(line.fPriceR[6]));
  const QColor colour = QColor::fromRgb(QRgb(line.color));
  const QPen pen(colour, 1, Qt::SolidLine);
  const QPen dotted(QBrush(colour, Qt::SolidPattern), 1.0, Qt::DotLine);
  const auto ray = [&](QPointF from, QPointF to, const QPen& with) {
    if (sane(from) && sane(to))
      ClipLine(painter, QLineF(from, to), drawClipRect, with, mode);
  };
  const auto handle = [&](QPointF at) {
    if (sane(at))
      skin->fillRect(painter, QRectF(at.x() - 3, at.y() - 3, 6, 6), QStringLiteral("LEVEL"));
  };

  ray(P, Q, pen);
  if (selected) {
    handle(P);
    handle(Q);
  }
  if (kind == DRAW_REGRESS_LINE)
    return;
  ray(Ua, Ub, pen);
  ray(La, Lb, pen);
  if (kind != DRAW_REGRESS_EXT)
    return;
  // The dotted extensions run to the last shown item of the line's own day.
  const int64_t dayStart = int64_t(slot) * perDay;
  const int64_t m = std::min<int64_t>(int64_t(visibleCount) - 1, dayStart + perDay - 1);
  if (m < 0 || m >= itemX.size())
    return;
  const double xm = itemX[int(m)] + origin.x();
  const double minute = double(m - dayStart);
  if (!(xm > std::max(std::trunc(P.x()), std::trunc(Q.x()))))
    return;
  ray(Ub, QPointF(xm, Y(cu + s * minute)), dotted);
  ray(Q, QPointF(xm, Y(c + s * minute)), dotted);
  ray(Lb, QPointF(xm, Y(cl + s * minute)), dotted);
}

}  // namespace Orvex
