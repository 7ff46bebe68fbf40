// The bid/ask board's small layouts: the default one and those of skin
// stock-info styles 1 (QVR), 2 (WBN) and 3 (YRK). Rows of H / (2n + 1):
// asks from level n down to level 1, then bids from level 1 to level n.
#include <QPainter>

#include <algorithm>

#include "quote/boards/board_cells.h"
#include "quote/boards/mm_draw.h"
#include "quote/boards/mm_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kStock = QStringLiteral("Stock");
const QString kStockText = QStringLiteral("StockText");
const QString kStockPrice = QStringLiteral("StockPrice");
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

void line(OrvexSkin::CSkinImplement& skin, QPainter& p, const QString& color, QPointF from, QPointF to) {
  skin.drawLine(p, color, from, to, Qt::SolidLine, 1.0);
}

// The imbalance header: labels at the left and values at the right of
// two cells `margin` in from each half's edges.
void imbalanceHeader(OrvexSkin::CSkinImplement& skin, QPainter& p, const CurrStockDataEx& s, double w, double r,
                     double margin, const QString& ratioLabel, const QString& diffLabel) {
  // Label and value share one cell and are kept apart by their alignment. With w = 200 and a
  // margin of 4 the cells span 4 to 96 and 104 to 196.
  const QRectF left(margin, 0, w / 2 - 2 * margin, r), right(w / 2 + margin, 0, w / 2 - 2 * margin, r);
  const QString name = QStringLiteral("PankouName");
  skin.drawText(p, left, kAlignLeft, name, kStock, ratioLabel);
  skin.drawText(p, right, kAlignLeft, name, kStock, diffLabel);
  const mm::Imbalance im = mm::imbalanceOf(s);
  // With nothing to compare, both values become dashes in the plain text colour, and ratio() and
  // diff() are not asked.
  if (!im.any()) {
    const QString dash = CPTMMPanel::tr("--");
    skin.drawText(p, left, kAlignRight, QStringLiteral("TXT"), kStock, dash);
    skin.drawText(p, right, kAlignRight, QStringLiteral("TXT"), kStock, dash);
    return;
  }
  // Ratio and difference take their colour from the same call, so the two can't disagree.
  skin.drawText(p, left, kAlignRight, im.color(), kStockPrice,
                QString::number(im.ratio(), 'f', 2) + CPTMMPanel::tr("%"));
  skin.drawText(p, right, kAlignRight, im.color(), kStockPrice, MakeVol2(im.diff()));
}

// Ask row of level k at `askTop(k)`, bid row at `bidTop(k)`; `cells`
// places a row's label, price and volume cells from its top.
template <class Tops, class Cells>
void ladders(OrvexSkin::CSkinImplement& skin, QPainter& p, const CurrStockDataEx& s, int n, mm::LadderRow row,
             const QString& sellColor, const QString& buyColor, const QString& sellFrame, const QString& buyFrame,
             const QString* labels, double reference, int decimals, QPointF mouse, Tops tops, Cells cells) {
  // `row` is the caller's template, taken by value. Fonts, alignments and the label colour stay as
  // given, while side colours, cells and texts are overwritten on the way. An empty frame colour
  // is passed on as it is.
  for (int side = 0; side < 2; ++side) {
    const bool ask = side == 0;
    row.volumeColor = ask ? sellColor : buyColor;
    row.frameColor = ask ? sellFrame : buyFrame;
    for (int i = 0; i < n; ++i) {
      const int k = ask ? n - i : i + 1;
      // `tops` turns side and level into a y position and `cells` turns that into rectangles; both
      // must have run before the row is drawn.
      cells(row, tops(ask, k));
      // `labels` holds five ask names, then five bid names: bid 2 reads entry 5 + 2 - 1 = 6. A
      // caller that passes names must therefore keep n at 5 or less; a null pointer gives plain
      // level numbers.
      row.labelText = labels ? labels[(ask ? 0 : 5) + k - 1] : QString::number(k);
      const double price = (ask ? s.sellPriceArray : s.buyPriceArray)[k - 1];
      const double volume = (ask ? s.sellVolumeArray : s.buyVolumeArray)[k - 1];
      // A price or volume of zero or less is flagged as not to be shown, on both sides alike.
      mm::drawLadderRow(skin, p, row, price, price > 0, volume, volume > 0, reference, decimals, mouse);
    }
  }
}

}  // namespace

// Lays out the default style: the imbalance header, a 20-pixel column with the side names, and the
// ladders to its right. This layout passes frame colours and the mouse position to drawLadderRow.
void CPTMMPanel::DrawSmall(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int n = m_nLevelCount;
  const double w = width(), h = height();
  const double r = h / (2 * n + 1);
  // What the side column leaves, split 1/6, 1/2 and 1/3 into label, price and volume: w = 200
  // gives 30, 90 and 60.
  const double b = w - 20;
  imbalanceHeader(*skin, p, snapshot_, w, r, 4, tr("委比:"), tr("委差:"));
  line(*skin, p, QStringLiteral("AXIS"), QPointF(0, r), QPointF(w, r));
  line(*skin, p, QStringLiteral("AXIS"), QPointF(x() + 20, r), QPointF(x() + 20, y() + h));
  const QString txt = QStringLiteral("PanKouTXT");
  // The side name is centred over the n rows of its ladder, and the line breaks in the text spread
  // it vertically.
  skin->drawText(p, QRectF(0, r, 20, n * r), kCentred, txt, kStock, tr("卖\n \n盘"));
  mm::LadderRow row;
  row.labelColor = txt;
  row.labelFont = kStockText;
  row.labelAlign = kAlignLeft;
  row.priceAlign = kAlignRight;
  // Row 0 belongs to the header. With n = 10 and r = 20, ask 10 is at 20, ask 1 at 200 and bid 1
  // at 220, where the separator is drawn too.
  auto tops = [&](bool ask, int k) { return ask ? r * (n - k + 1) : r * (n + k); };
  auto cells = [&](mm::LadderRow& c, double top) {
    c.label = QRectF(20, top, b / 6, r);
    c.price = QRectF(20 + b / 6, top, b / 2, r);
    c.volume = QRectF(20 + 2 * b / 3, top, b / 3, r);
  };
  // The separator and the bid side label sit between the ladders; nothing
  // overlaps, so they are drawn after both.
  ladders(*skin, p, snapshot_, n, row, QStringLiteral("PanKouVolSell"), QStringLiteral("PanKouVolBuy"),
          QStringLiteral("KN"), QStringLiteral("KP"), nullptr, referencePrice_, stkInfo_.precise, m_ptMouse,
          tops, cells);
  line(*skin, p, QStringLiteral("AXIS"), QPointF(0, r * (n + 1)), QPointF(w, r * (n + 1)));
  skin->drawText(p, QRectF(0, r * (n + 1), 20, n * r), kCentred, txt, kStock, tr("买\n \n盘"));
}

void CPTMMPanel::DrawSmall_QVR(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // There are five names per side, and ladders() would read the wrong one or run past the array
  // with more levels. The row height uses the capped number, so five levels still fill the panel.
  const int n = std::min(m_nLevelCount, 5);
  const double w = width(), h = height();
  const double r = h / (2 * n + 1);
  const QString name = QStringLiteral("PankouName");
  line(*skin, p, QStringLiteral("BORDER"), QPointF(0, r), QPointF(w, r));
  imbalanceHeader(*skin, p, snapshot_, w, r, 5, tr("委比: "), tr("委差: "));
  const QString labels[10] = {tr("卖一"), tr("卖二"), tr("卖三"), tr("卖四"), tr("卖五"),
                              tr("买一"), tr("买二"), tr("买三"), tr("买四"), tr("买五")};
  mm::LadderRow row;
  row.labelColor = name;
  row.labelFont = kStock;
  row.labelAlign = kAlignLeft;
  row.priceAlign = kAlignRight;
  auto tops = [&](bool ask, int k) { return ask ? r * (n - k + 1) : r * (n + k); };
  auto cells = [&](mm::LadderRow& c, double top) {
    // Label and volume share the full width and the price ends at two thirds of it, so the three
    // need no columns of their own. With w = 310 the cell runs from 5 to 305 and the price ends at
    // 205.
    c.label = QRectF(5, top, w - 10, r);
    c.price = QRectF(5, top, 2 * (w - 10) / 3, r);
    c.volume = c.label;
  };
  const QString vol = QStringLiteral("PanKouVol");
  // Both sides use one volume colour and no frame, and prices are compared with the previous
  // close, not with referencePrice_ as in DrawSmall.
  ladders(*skin, p, snapshot_, n, row, vol, vol, QString(), QString(), labels, snapshot_.preClosePrice,
          stkInfo_.precise, m_ptMouse, tops, cells);
  line(*skin, p, QStringLiteral("BORDER"), QPointF(5, r * (n + 1)), QPointF(w - 5, r * (n + 1)));
}

// WBN and YRK share their ladders: side labels in a 20-pixel column and the
// level number left of the price. `top` is 0 without a header row.
static void sideLadders(CPTMMPanel& panel, OrvexSkin::CSkinImplement& skin, QPainter& p, const CurrStockDataEx& s,
                        int n, double r, double top, const QString& labelColor, int decimals) {
  const double w = panel.width(), h = panel.height();
  line(skin, p, QStringLiteral("BORDER"), QPointF(20, top), QPointF(20, panel.y() + h));
  skin.drawText(p, QRectF(0, top, 20, n * r), kCentred, labelColor, kStock, CPTMMPanel::tr("卖\n \n盘"));
  mm::LadderRow row;
  row.labelColor = labelColor;
  row.labelFont = kStockText;
  row.labelAlign = kAlignLeft;
  row.priceAlign = kAlignRight;
  // `top` is where ask n starts, so the header adds no row here. With n = 5 and r = 20, WBN's top
  // of 20 puts ask 1 at 100 and bid 1 at 120; YRK's top of 0 puts them at 80 and 100.
  auto tops = [&](bool ask, int k) { return ask ? top + r * (n - k) : top + r * (n + k - 1); };
  auto cells = [&](mm::LadderRow& c, double y) {
    // The cell starts 4 pixels after the side column and ends 4 before the right edge. With w =
    // 228 it spans 24 to 224 and the price ends at 174.
    c.label = QRectF(24, y, w - 28, r);
    c.price = QRectF(24, y, 3 * (w - 28) / 4, r);
    c.volume = c.label;
  };
  // An empty point goes in place of the mouse position, so these two styles don't follow the
  // mouse.
  ladders(skin, p, s, n, row, QStringLiteral("PanKouVolSell"), QStringLiteral("PanKouVolBuy"), QString(), QString(),
          nullptr, s.preClosePrice, decimals, QPointF(), tops, cells);
  // The bid ladder begins here, so the separator, the bid side name and the top of bid 1 share
  // this position.
  const double mid = top + n * r;
  line(skin, p, QStringLiteral("BORDER"), QPointF(panel.x(), mid), QPointF(panel.x() + w, mid));
  skin.drawText(p, QRectF(0, mid, 20, n * r), kCentred, labelColor, kStock, CPTMMPanel::tr("买\n \n盘"));
}

void CPTMMPanel::DrawSmall_WBN(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int n = m_nLevelCount;
  const double w = width(), h = height();
  const double r = h / (2 * n + 1);
  line(*skin, p, QStringLiteral("BORDER"), QPointF(0, r), QPointF(w, r));
  imbalanceHeader(*skin, p, snapshot_, w, r, 4, tr("委比: "), tr("委差: "));
  // The ladders start at r, right below the header.
  sideLadders(*this, *skin, p, snapshot_, n, r, r, QStringLiteral("PankouName"), stkInfo_.precise);
}

void CPTMMPanel::DrawSmall_YRK(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int n = m_nLevelCount;
  // The height is divided as if there were a header, although the ladders start at 0, so one row
  // stays free at the bottom: h = 220 and n = 5 give rows of 20 that end at 200. levelAt makes the
  // same allowance for skin style 3; change both together.
  const double r = height() / (2 * n + 1);
  sideLadders(*this, *skin, p, snapshot_, n, r, 0, QStringLiteral("PanKouTXT"), stkInfo_.precise);
}

}  // namespace Orvex
