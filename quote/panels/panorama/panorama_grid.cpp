// The panorama's grid: its geometry from the record count and the panel
// size, and its painting with the legend.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/comm/panel_load.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/panorama/panorama_gps.h"

#include "quote/comm/panel_load.h"
#include "quote/panels/panorama/location_gegu.h"
#include "quote/panels/panorama/panorama_node.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// n must be at least 1, so the square root gives at least one column and reLayout can divide by
// the result. Up to 200 records the grid is near square: 200 gives 14 columns and 15 rows. Above
// that fixed steps apply, up to 80 columns by 50 rows at kMaxCells.
int columnsFor(int n) {
  const int m = std::min(n, CPanoramaGPS::kMaxCells);
  if (m > 3000)
    return 80;
  if (m > 2000)
    return 60;
  if (m > 1200)
    return 50;
  if (m > 600)
    return 40;
  if (m > 300)
    return 30;
  if (m > 200)
    return 20;
  return int(std::sqrt(double(n)));
}

}  // namespace

// Works out the cell size, then builds one node for each cell, row by row. Records fill the first
// cells and the end of the last row stays empty: 250 records make 20 columns and 13 rows, leaving
// 10 empty cells.
void CPanoramaGPS::reLayout() {
  const double w = width(), h = height();
  const int n = records_.size();
  int neededRows = 0;
  // Without records, as many empty cells of 200 by 170 as fit are laid out; neededRows stays 0,
  // which turns off the cap below.
  if (n <= 0) {
    cellWidth_ = 200;
    cellHeight_ = 170;
    columns_ = int(w / 200);
  } else {
    const int m = std::min(n, kMaxCells);
    columns_ = columnsFor(n);
    neededRows = (m + columns_ - 1) / columns_;
    cellWidth_ = w / columns_;
    // 57 is kGridTop plus the bar's 20. The row count below uses 2 pixels more, so rounding in the
    // division cannot drop the last row: at 657 high, 13 rows are 46.15 each and 602 / 46.15 gives
    // 13.04.
    cellHeight_ = (h - 57) / neededRows;
  }
  ResetData();
  // A panel no higher than 57 pixels has no room for a row (and a cell
  // height of zero or less); a short one gets no more rows than the
  // records need, so the cells stay within kMaxCells.
  rows_ = cellHeight_ > 0 ? int((h - 35 - 20) / cellHeight_) : 0;
  // At a height of 107 with 4000 records a cell is 1 pixel high, so the division gives 52 rows and
  // this brings it back to 50.
  if (neededRows > 0)
    rows_ = std::min(rows_, neededRows);
  columns_ = std::max(columns_, 0);
  int next = 0;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      auto* node = next < n ? new CPanoramaNode(this, records_[next++], column_) : new CPanoramaNode(this);
      node->m_rect = QRectF(c * cellWidth_, r * cellHeight_ + kGridTop, cellWidth_, cellHeight_);
      nodes_.append(node);
    }
  if (selected_ != -1)
    drawGeguPanel(selected_);
  // The bar leaves the right 520 pixels to the legend under the same width test that paintEvent
  // makes before painting it.
  const int barWidth = w > kLegendWidth ? int(w - kLegendWidth) : int(w);
  switch_->setGeometry(0, int(h - 20), barWidth, 20);
  repaint();
}

void CPanoramaGPS::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (load_->isFailed()) {
    drawLoadFailed(painter, QRectF(x(), y() + kGridTop, width(), std::max(0.0, height() - kGridTop - 20)));
    return;
  }
  if (nodes_.isEmpty())
    return;
  for (CPanoramaNode* node : nodes_)
    node->paint(painter);
  // Marked cells come after all the others because an enlarged one overlaps its neighbours, which
  // would otherwise paint over it.
  for (int index : marked_)
    if (index >= 0 && index < nodes_.size())
      nodes_[index]->paint(painter, QStringLiteral("BLUE"), QStringLiteral("WHITE"), QStringLiteral("BLUE"),
                           watchMode_);
  if (width() > kLegendWidth)
    paintLegend(painter);
  paintGrid(painter);
}

void CPanoramaGPS::paintLegend(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  static const char* const labels[7] = {QT_TR_NOOP("10%至5%"),  QT_TR_NOOP("5%至2%"),   QT_TR_NOOP("2%至0%"),
                                        QT_TR_NOOP("0%"),       QT_TR_NOOP("0%至-2%"), QT_TR_NOOP("-2%至-5%"),
                                        QT_TR_NOOP("-5%至-10%")};
  const QString font = QStringLiteral("StockAxis");
  const double left = x() + width() - kLegendWidth, top = y() + height() - 20;
  skin->fillRect(painter, QRectF(left, top, kLegendWidth, 20), QStringLiteral("NavSwitchBgNormal"));
  skin->drawText(painter, QRectF(left, top, 65, 20), Qt::AlignCenter, QStringLiteral("TXT"), font, tr("涨跌幅:"));
  // The caption and seven colours fill eight slots of 65 pixels, 520 in all. The keys run down
  // from 7 to 1, the steps CPanoramaNode uses for a change, so k = 3 is step 4, no change.
  for (int k = 0; k < 7; ++k) {
    const QRectF cell(left + 65 * (k + 1), top, 65, 20);
    skin->fillRect(painter, cell, QStringLiteral("MoneyMapColor%1").arg(7 - k));
    skin->drawText(painter, cell, Qt::AlignCenter, QStringLiteral("WHITE"), font, tr(labels[k]));
  }
}

void CPanoramaGPS::paintGrid(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString line = QStringLiteral("MoneyMapBorder");
  const double bottom = y() + height() - 20;
  for (int r = 0; r < rows_; ++r) {
    const double at = r * cellHeight_ + kGridTop;
    skin->drawLine(painter, line, QPointF(x(), at), QPointF(x() + width(), at), Qt::SolidLine, 1);
  }
  for (int c = 0; c < columns_; ++c) {
    const double at = x() + c * cellWidth_;
    skin->drawLine(painter, line, QPointF(at, kGridTop), QPointF(at, bottom), Qt::SolidLine, 1);
  }
  const QString border = QStringLiteral("SwitchBorder");
  skin->drawLine(painter, border, QPointF(x() + width() - kLegendWidth, bottom), QPointF(x() + width(), bottom),
                 Qt::SolidLine, 1);
  skin->drawRect(painter, QRectF(x(), y(), width() - 1, height() - 1), border, Qt::SolidLine, 1);
}

}  // namespace Orvex
