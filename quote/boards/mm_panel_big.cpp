// The bid/ask board's Level-2 layout (style 7): level counts, imbalance,
// the ten-level ladders around the force bar, averages and totals, and the
// order queues at the best ask and the best bid.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/boards/board_cells.h"
#include "quote/boards/mm_draw.h"
#include "quote/boards/mm_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kVCentre = Qt::AlignVCenter;
const QString kTxt = QStringLiteral("TXT");
const QString kName = QStringLiteral("PankouName");
const QString kFont = QStringLiteral("StockText");
const QString kPriceFont = QStringLiteral("StockPrice");

// Draws through the skin with the layout's fonts; separators span 1..W-1.
class Big {
 public:
  Big(OrvexSkin::CSkinImplement& skin, QPainter& p, double w, int decimals, double reference)
      : skin_(skin), p_(p), w_(w), decimals_(decimals), reference_(reference) {}

  void separator(double y) {
    skin_.drawLine(p_, QStringLiteral("BORDER"), QPointF(1, y), QPointF(w_ - 1, y), Qt::SolidLine, 1.0);
  }
  // Returns the drawn width, which callers use to place the next text beside this one.
  double text(const QRectF& r, int align, const QString& color, const QString& text) {
    return skin_.drawText(p_, r, align, color, kFont, text).width();
  }
  void price(const QRectF& r, int align, double value) {
    skin_.drawPrice(p_, r, align, GetPriceColor(value, reference_), kPriceFont, value, decimals_, false, false);
  }
  // The header of a queue: its name, order count and best price.
  void queueHeader(double y, const QString& name, int orders, double best) {
    const QRectF row(5, y, w_ - 12, 20);
    text(row, kAlignLeft, kTxt, name);
    text(row, kAlignRight, kTxt, CPTMMPanel::tr("总笔 %1").arg(orders));
    const double third = w_ / 3;
    // The price caption starts a third of the way across, and the price itself begins 3 pixels
    // after the caption's measured width, so a longer translation pushes it right.
    const double t = text(QRectF(third + 5, y, w_ - 12 - third, 20), kAlignLeft, kTxt, CPTMMPanel::tr("价格"));
    const QRectF at(third + 5 + t + 3, y, w_ - 12 - third - t - 3, 20);
    if (best > 0)
      price(at, kAlignLeft, best);
    else
      text(at, kAlignLeft, kTxt, CPTMMPanel::tr("--"));
  }
  // `rows` rows of four entries from row `first` on, the first at `y`.
  void queueRows(double y, int rows, int first, const OrderQueueItem* queue, int count, const QString& color) {
    // Bounds the count before it limits the index, so a bad count cannot lead past the queue's
    // end.
    count = std::clamp(count, 0, CPTMMPanel::kQueueCapacity);
    const double c = (w_ - 10) / 4;
    for (int j = 0; j < rows; ++j)
      for (int m = 0; m < 4; ++m) {
        // `first` counts rows, not entries: with first = 2 the top row shows entries 8 to 11.
        const int entry = m + 4 * (first + j);
        // Entries only grow from here on, so the first one past the end finishes the whole block.
        if (entry >= count)
          return;
        text(QRectF(m * c, y + 20 * j, c, 20), kAlignRight, color, QString::number(queue[entry].volume, 'f', 0));
      }
  }

 private:
  OrvexSkin::CSkinImplement& skin_;
  QPainter& p_;
  double w_;
  int decimals_;
  double reference_;
};

}  // namespace

// Lays the board out from top to bottom, each block starting where the one above ends, so the
// level count moves everything below it. With ten levels the asks end at 242, the totals start at
// 447 and the queues at 487.
void CPTMMPanel::DrawBig(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // During a paint in the after-hours period this may be the substituted record, since paintEvent
  // swaps it in before calling the layout.
  const CurrStockDataEx& s = snapshot_;
  const int n = m_nLevelCount;
  const double w = width(), h = height();
  const double a = w - 12, l = w - 2;
  Big big(*skin, p, w, stkInfo_.precise, referencePrice_);

  big.separator(20);
  // Leaves 20 pixels free at the right edge, where makeDetailButton places its button.
  const bool narrow = HasKind(stockType_, 1) || HasKind(stockType_, 4);
  const QRectF head(5, 0, a - (narrow ? 20 : 0), 20);
  big.text(head, kVCentre, kTxt, tr("总卖: %1档").arg(s.sellPriceCount));
  big.text(head, kAlignRight, kTxt, tr("总买: %1档").arg(s.buyPriceCount));

  const mm::Imbalance im = mm::imbalanceOf(s);
  const QRectF row(5, 21, a, 20);
  const double t = big.text(row, kVCentre, kName, tr("委比: "));
  const QRectF ratio(t + 5, 21, a - t, 20);
  double t2 = 0;
  // ratio() divides by the sum of both sides, so it may be called only when there is some volume.
  if (im.any()) {
    skin->drawPrice(p, ratio, kVCentre, im.color(), kFont, im.ratio(), 2, true, false);
    t2 = big.text(row, kAlignRight, im.color(), MakeVol2(im.diff()));
  } else {
    big.text(ratio, kVCentre, kTxt, tr("--"));
    t2 = big.text(row, kAlignRight, kTxt, tr("--"));
  }
  // Drawn after the value because it needs the value's width: the caption is right-aligned to end
  // just where the value begins.
  big.text(QRectF(5, 21, a - t2, 20), kAlignRight, kName, tr("委差: "));
  big.separator(41);

  mm::LadderRow ladder;
  ladder.labelColor = QStringLiteral("BigPankouBSName");
  ladder.labelFont = kFont;
  ladder.labelAlign = kCentred;
  ladder.priceAlign = kCentred;
  ladder.volumeColor = kTxt;
  ladder.volumeFont = kFont;
  const double yE = 42 + 20.0 * n;
  for (int side = 0; side < 2; ++side) {
    const bool ask = side == 0;
    ladder.badgeColor = ask ? QStringLiteral("PanKouSellNum") : QStringLiteral("PanKouBuyNum");
    for (int k = 1; k <= n; ++k) {
      // Level 1 of both sides lies next to the bar. With n = 10, ask 1 is at 222 and ask 10 at 42,
      // while bid 1 is at 247 and the bids run downwards.
      const double y = ask ? 42 + 20.0 * (n - k) : yE + 5 + 20.0 * (k - 1);
      ladder.label = QRectF(6, y + 2, a / 6, 16);
      // The price cell overlaps the volume cell on purpose of centring: with a = 240 the cells
      // span 6 to 46, 46 to 206 and 166 to 246, which puts the price at the middle of the row.
      ladder.price = QRectF(a / 6 + 6, y + 2, 2 * a / 3, 16);
      ladder.volume = QRectF(2 * a / 3 + 6, y + 2, a / 3, 16);
      ladder.labelText = (ask ? tr("卖%1") : tr("买%1")).arg(k);
      const double price = (ask ? s.sellPriceArray : s.buyPriceArray)[k - 1];
      const double volume = (ask ? s.sellVolumeArray : s.buyVolumeArray)[k - 1];
      // No frame colour is set on this ladder, so the mouse position is never consulted and an
      // empty point will do.
      mm::drawLadderRow(*skin, p, ladder, price, price > 0, volume, volume > 0, referencePrice_, stkInfo_.precise,
                        QPointF());
    }
  }
  // The bid share of the ten levels fills the bar from the left.
  const double b = im.any() ? im.buy * l / (im.buy + im.sell) : 0;
  skin->fillRect(p, QRectF(1, yE + 1, b, 3), QStringLiteral("MMFillBuyColor"));
  skin->fillRect(p, QRectF(b + 1, yE + 1, l - b, 3), QStringLiteral("MMFillSellColor"));

  const double yB = yE + 5 + 20.0 * n;
  big.separator(yB);
  struct Total {
    QString label;
    double average;
    QString totalLabel;
    double total;
  };
  const Total totals[2] = {{tr("卖均: "), s.sellAveragePrice, tr("总卖:"), s.totalSellVolume},
                           {tr("买均: "), s.buyAveragePrice, tr("总买:"), s.totalBuyVolume}};
  for (int i = 0; i < 2; ++i) {
    const QRectF left(6, yB + 20 * i, l / 2 - 10, 20), right(l / 2 + 6, yB + 20 * i, l / 2 - 10, 20);
    big.text(left, kAlignLeft, kTxt, totals[i].label);
    // A zero average or total leaves its caption without a figure instead of printing 0.
    if (!IsDoubleZero(totals[i].average))
      big.price(left, kAlignRight, totals[i].average);
    big.text(right, kAlignLeft, kTxt, totals[i].totalLabel);
    if (!IsDoubleZero(totals[i].total))
      big.text(right, kAlignRight, kTxt, MakeVol(totals[i].total));
  }

  const double yQ = yB + 40;
  big.separator(yQ);
  big.queueHeader(yQ, tr("卖一"), int(s.sellOrderCount), s.sellPriceArray[0]);
  // Each queue gets half of the remaining height less its 20-pixel header: with h = 687 and yQ =
  // 487 that is (100 - 20) / 20 = 4 rows, or 16 entries. On a short panel the result would be
  // negative, and the lower bound turns it into no rows.
  const int rows = std::max(0, int(std::trunc(((h - yQ) / 2 - 20) / 20)));
  big.queueRows(yQ + 20, rows, m_nSellQueueRow, s.sellQueue, s.sellQueueCount, QStringLiteral("DOWN"));
  const double yL = yQ + 40 + 20.0 * rows;
  big.separator(yL);
  big.queueHeader(yL, tr("买一"), int(s.buyOrderCount), s.buyPriceArray[0]);
  // Both queues use the same row count but scroll separately, each from its own first row.
  big.queueRows(yL + 20, rows, m_nBuyQueueRow, s.buyQueue, s.buyQueueCount, QStringLiteral("UP"));
}

}  // namespace Orvex
