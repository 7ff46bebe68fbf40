// The Level-2 ladder's paint: the order-imbalance strip, the ladder with
// its header and level rows, and the average-price strip.
#include <QPainter>

#include <algorithm>

#include "quote/level2/panel_support.h"
#include "quote/level2/pt_lv2_mm_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kTxt = QStringLiteral("TXT");
const QString kText = QStringLiteral("StockText");
const QString kPriceFont = QStringLiteral("StockPrice");

double sumOf(const double (&values)[10]) {
  double sum = 0;
  for (double v : values)
    sum += v;
  return sum;
}

}  // namespace

// Prices are coloured against this value: the snapshot's settle for futures outside market 2, the
// previous close for everything else, futures of market 2 included.
double CPTLV2MMPanel::referencePriceForColours() const {
  return isFutures_ && market_ != 2 ? snapshot_.settle : snapshot_.preClosePrice;
}

void CPTLV2MMPanel::paintEvent(QPainter& painter) {
  // The Draw methods fetch the skin again and use it untested, so they rely on this check.
  // Background and border are painted even when there is no ladder to show.
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
  if (hasStkInfo_ && !isIndex_)
    DrawIt(painter);
}

void CPTLV2MMPanel::DrawIt(QPainter& painter) {
  const double X = x(), Y = y(), W = width(), H = height();
  // 189 is two strips, the header and two default rows: 2 * 52 + 33 + 2 * 26. ReLayout needs the
  // same height to give any rows.
  if (H < 189 || W < 200)
    return;
  DrawWb(painter, QRectF(X, Y, W, H - kStrip));
  // The ladder's frame reaches down under the bottom strip, but its rows end at Y + H - 52 because
  // ReLayout left both strips out; the average strip is then painted over the rest.
  DrawMM(painter, QRectF(X, Y + kStrip, W, H - kStrip));
  DrawBsAverage(painter, QRectF(X, Y + H - kStrip, W, kStrip));
}

// Sums the ten snapshot levels of each side, in full-depth mode too. With 600 bid and 400 ask the
// ratio is 200 * 100 / 1000 = 20.00, the difference 200, and in a strip 300 wide the 290 bar
// splits into 174 and 116.
void CPTLV2MMPanel::DrawWb(QPainter& painter, const QRectF& rect) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X = rect.x(), Y = rect.y(), Wr = rect.width();
  skin->drawRect(painter, rect, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  const double sumBid = sumOf(snapshot_.buyVolumeArray);
  const double sumAsk = sumOf(snapshot_.sellVolumeArray);
  const double total = sumBid + sumAsk;
  const QString colour = GetPriceColor(sumBid, sumAsk);
  const double u = skin->drawText(painter, QRectF(X + 5, Y, Wr - 5, 26), kLeft, kTxt, kText, tr("委比: ")).width();
  const QRectF ratio(X + 5 + u, Y, Wr - 5 - u, 26);
  if (total != 0)
    skin->drawPrice(painter, ratio, kLeft, colour, kPriceFont, (sumBid - sumAsk) * 100 / total, 2, true, false);
  else
    skin->drawText(painter, ratio, kLeft, kTxt, kText, tr("--"));
  const double u2 = skin->drawText(painter, QRectF(X + 150, Y, Wr - 150, 26), kLeft, kTxt, kText, tr("委差: ")).width();
  const QRectF diff(X + 150 + u2, Y, Wr - 150 - u2, 26);
  if (total != 0)
    skin->drawText(painter, diff, kLeft, colour, kPriceFont, MakeVol2(sumBid - sumAsk));
  else
    skin->drawText(painter, diff, kLeft, kTxt, kText, tr("--"));
  const double wb = Wr - 10;
  const double bidW = total != 0 ? wb * sumBid / total : 0;
  skin->fillRect(painter, QRectF(X + 5, Y + 28, bidW, 16), QStringLiteral("MMFillBuyColor"));
  skin->fillRect(painter, QRectF(X + 5 + bidW, Y + 28, wb - bidW, 16), QStringLiteral("MMFillSellColor"));
  skin->drawText(painter, QRectF(X + 5, Y + 28, bidW - 5, 16), kRight, kTxt, kText, QString::number(sumBid, 'f', 0));
  skin->drawText(painter, QRectF(X + 5 + bidW, Y + 28, wb - bidW - 5, 16), kRight, kTxt, kText,
                 QString::number(sumAsk, 'f', 0));
}

// Works with the row count and height ReLayout stored, the same that rowIndexAt uses, so a change
// to the slot formula or to where the rows begin must be made in both.
void CPTLV2MMPanel::DrawMM(QPainter& painter, const QRectF& rect) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X = rect.x(), Y = rect.y(), Wr = rect.width();
  skin->drawRect(painter, rect, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  skin->drawText(painter, QRectF(X + 5, Y, 45, kHeader), kCentre, kTxt, kText, tr("委买"));
  skin->drawText(painter, QRectF(X + 50, Y, 70, kHeader), kCentre, kTxt, kText, tr("价格"));
  skin->drawText(painter, QRectF(X + 120, Y, 40, kHeader), kCentre, kTxt, kText, tr("委卖"));
  skin->drawText(painter, QRectF(X + 160, Y, Wr - 160, kHeader), kCentre, kTxt, kText, tr("委托量"));
  const QString line = QStringLiteral("MMLineColor");
  skin->drawLine(painter, line, QPointF(X, Y + kHeader), QPointF(X + Wr, Y + kHeader), Qt::SolidLine, 1);
  // When the Level-2 data is reported missing, a notice two rows high replaces the level rows and
  // the header stays.
  if (fullDepth_ && Level2Missing(communicator())) {
    DrawLevel2Missing(painter, *skin, QRectF(X, Y + kHeader, Wr, 2 * rowHeight_));
    return;
  }
  // The scale is taken over the whole book, not the visible rows, so bars keep their length while
  // scrolling. With a maximum of 5000 and a panel 435 wide, a volume of 1250 gets a bar of 1250 *
  // 200 / 5000 = 50.
  double maxVol = 0;
  for (const QVector<PKData>* side : {&asks_, &bids_})
    for (const PKData& l : *side) {
      const double v = l.volume;  // a copy: the packed field may be misaligned
      maxVol = std::max(maxVol, v);
    }
  const double reference = referencePriceForColours();
  const double now = GetNowPrice(snapshot_, isFutures_);
  const int decimals = stkInfo_.precise;
  const int half = rowsPerPage_ / 2;
  for (int k = 0; k < rowsPerPage_; ++k) {
    const double r = Y + kHeader + k * rowHeight_;
    const int i = k - half + scrollPos_;
    // A slot without a level stays blank but still gets its dashed line below.
    if (namesLevel(i)) {
      const PKData& l = level(i);
      const bool bid = i >= 0;
      // The selection is held as a level index, so the highlight moves with its index when the
      // ladder scrolls. It is painted first, since it spans the whole row and would cover the
      // cells.
      if (i == selectedRow_)
        skin->fillRect(painter, QRectF(X, r, Wr, rowHeight_), QStringLiteral("MMSelected"));
      // A level has orders on one side; the opposite cell is given 0, which DrawBlock shows as
      // "--" without a marker.
      DrawBlock(painter, QRectF(X + 5, r, 45, rowHeight_), true, bid ? l.orderCount : 0);
      DrawBlock(painter, QRectF(X + 120, r, 45, rowHeight_), false, bid ? 0 : l.orderCount);
      const QRectF cell(X + 50, r, 70, rowHeight_);
      const QString colour = GetPriceColor(l.price, reference);
      // The limits are tested before the present price: a stock trading at its upper limit gets
      // the limit mark and fill, not the MMNowPrice fill.
      if (IsEquals(l.price, snapshot_.limitUpPrice)) {
        skin->fillRect(painter, cell, QStringLiteral("MMSelected"));
        skin->drawText(painter, QRectF(X + 100, r, 20, rowHeight_), Qt::AlignRight | Qt::AlignBottom, colour,
                       kPriceFont, tr("︾"));
      } else if (IsEquals(l.price, snapshot_.limitDownPrice)) {
        skin->fillRect(painter, cell, QStringLiteral("MMSelected"));
        skin->drawText(painter, QRectF(X + 100, r, 20, rowHeight_), kRight, colour, kPriceFont, tr("︽"));
      } else if (IsEquals(l.price, now)) {
        skin->fillRect(painter, cell, QStringLiteral("MMNowPrice"));
      }
      // Comes after the fills, which would otherwise cover the digits.
      skin->drawPrice(painter, cell, kCentre, colour, kPriceFont, l.price, decimals, false, false);
      skin->drawText(painter, QRectF(X + 160, r, 65, rowHeight_), kRight, kTxt, kText,
                     QString::number(l.volume, 'f', 0));
      const QRectF bar(X + 230, r + 8, Wr - 235, rowHeight_ - 16);
      skin->fillRect(painter, bar, QStringLiteral("MMVolumnBg"));
      if (maxVol > 0)
        skin->fillRect(painter, QRectF(bar.x(), bar.y(), l.volume * (Wr - 235) / maxVol, bar.height()),
                       QStringLiteral("MMVolumnColor"));
    }
    skin->drawLine(painter, line, QPointF(X, r + rowHeight_), QPointF(X + Wr, r + rowHeight_), Qt::DashLine, 1);
  }
}

// The marker strip sits on the outer edge, left for bids and right for asks. In a cell 45 wide the
// strip takes 10 and the text 33, with a one-pixel margin around both. A count below 1 changes the
// fill and leaves out the glyph.
void CPTLV2MMPanel::DrawBlock(QPainter& painter, const QRectF& rect, bool left, int count) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double Xc = rect.x(), Yc = rect.y(), Wc = rect.width(), Hc = rect.height();
  const bool some = count >= 1;
  const QRectF inner(Xc + 1, Yc + 1, Wc - 2, Hc - 2);
  const QRectF strip = left ? QRectF(Xc + 1, Yc + 1, 10, Hc - 2) : QRectF(Xc + Wc - 11, Yc + 1, 10, Hc - 2);
  const QRectF text = left ? QRectF(Xc + 11, Yc + 1, Wc - 12, Hc - 2) : QRectF(Xc + 1, Yc + 1, Wc - 12, Hc - 2);
  skin->fillRect(painter, inner,
                 left ? (some ? QStringLiteral("MMPKUPQ") : QStringLiteral("MMPKUPD"))
                      : (some ? QStringLiteral("MMPKDOWNQ") : QStringLiteral("MMPKDOWND")));
  skin->fillRect(painter, strip, left ? QStringLiteral("MMPKUPS") : QStringLiteral("MMPKDOWNS"));
  if (some)
    skin->drawText(painter, strip, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom,
                   QStringLiteral("BLACK"), kText, PKFlag[left ? 0 : 1]);
  skin->drawText(painter, text, kCentre, kTxt, kText, some ? QString::number(count) : tr("--"));
}

// Repeats the geometry of the count version but draws no glyph, so a change to the cell layout
// must be made in both.
void CPTLV2MMPanel::DrawBlock(QPainter& painter, const QRectF& rect, bool left, const QString& text) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double Xc = rect.x(), Yc = rect.y(), Wc = rect.width(), Hc = rect.height();
  skin->fillRect(painter, QRectF(Xc + 1, Yc + 1, Wc - 2, Hc - 2),
                 left ? QStringLiteral("MMPKUPQ") : QStringLiteral("MMPKDOWNQ"));
  skin->fillRect(painter, left ? QRectF(Xc + 1, Yc + 1, 10, Hc - 2) : QRectF(Xc + Wc - 11, Yc + 1, 10, Hc - 2),
                 left ? QStringLiteral("MMPKUPS") : QStringLiteral("MMPKDOWNS"));
  skin->drawText(painter, left ? QRectF(Xc + 11, Yc + 1, Wc - 12, Hc - 2) : QRectF(Xc + 1, Yc + 1, Wc - 12, Hc - 2),
                 kCentre, kTxt, kText, text);
}

// Each bar shows one side's share of both totals. With 300 to sell, 100 to buy and a bar width of
// 200, the fills are 150 and 50.
void CPTLV2MMPanel::DrawBsAverage(QPainter& painter, const QRectF& rect) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X = rect.x(), Y = rect.y(), Wr = rect.width();
  skin->drawRect(painter, rect, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  const double total = snapshot_.totalBuyVolume + snapshot_.totalSellVolume;
  struct Line {
    QString label;
    double average, volume;
    QString colour;
  };
  const Line lines[2] = {
      {tr("卖均:"), snapshot_.sellAveragePrice, snapshot_.totalSellVolume, QStringLiteral("MMFillSellColor")},
      {tr("买均:"), snapshot_.buyAveragePrice, snapshot_.totalBuyVolume, QStringLiteral("MMFillBuyColor")}};
  for (int n = 0; n < 2; ++n) {
    const Line& line = lines[n];
    const double t = Y + 26 * n;
    const double lw = skin->drawText(painter, QRectF(X + 5, t, Wr - 5, 26), kLeft, kTxt, kText, line.label).width();
    const double pw = skin->drawPrice(painter, QRectF(X + lw + 10, t, Wr - lw - 10, 26), kLeft, line.colour, kText,
                                      line.average, stkInfo_.precise, false, false)
                          .width();
    // Label and price are measured as drawn: 10 and 5 pixels separate the parts and 5 stay free on
    // the right, so xb + wb ends at X + Wr - 5.
    const double xb = X + lw + pw + 15;
    const double wb = Wr - lw - pw - 20;
    const double f = IsDoubleZero(total) ? 0 : wb * line.volume / total;
    skin->fillRect(painter, QRectF(xb, t + 5, wb, 16), QStringLiteral("MMVolumnBg"));
    skin->fillRect(painter, QRectF(xb, t + 5, f, 16), line.colour);
    skin->drawText(painter, QRectF(xb, t + 5, f - 5, 16), kRight, kTxt, kText, QString::number(line.volume, 'f', 0));
  }
}

}  // namespace Orvex
