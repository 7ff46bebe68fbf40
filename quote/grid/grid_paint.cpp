// Painting of the grid: background, title band, grid lines, selection,
// rows of prepared cells and the short flash of a changed price or volume.
// Cells are formatted when filled; painting formats only the row number.
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr double kMinGridWidth = 40;
constexpr double kFlashOpacity = 0.3;
constexpr int kFlashRepaint = 1000;  // ms after the last flash

int alignFlags(int align) {
  const int h = align < 0 ? Qt::AlignLeft : align == 0 ? Qt::AlignHCenter : Qt::AlignRight;
  return h | Qt::AlignVCenter | Qt::TextSingleLine;
}

// The value a flashing field shows now and the one it showed when last
// drawn; null for the other fields.
double* remembered(CReportGrid::RowData_t& data, int field, double& current) {
  const CurrStockDataEx& q = data.quote;
  // The cases are field ids as in GridColumnItem::id, not column positions. The pointer leads into
  // data itself, so flashCell can store the new value through it.
  switch (field) {
    case 6: current = q.nowPrice; return &data.prevLast;
    case 7: current = q.buyPriceArray[0]; return &data.prevBid1;
    case 8: current = q.sellPriceArray[0]; return &data.prevAsk1;
    case 9: current = q.volume; return &data.prevVolume;
    case 14: current = data.changePct; return &data.prevChangePct;
    case 16: current = data.avgPrice; return &data.prevAvgPrice;
    case 35: current = data.volumeRatio; return &data.prevVolumeRatio;
    default: return nullptr;
  }
}

}  // namespace

// Works from back to front: background, border, title, grid lines, highlights, then the row texts,
// so that a later layer lies over the earlier ones.
void CReportGrid::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  if (!m_transparent)
    skin->fillRect(painter, *this, QStringLiteral("GRIDBACK"));
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1);
  if (m_gridRect.width() < kMinGridWidth || m_column.columns.isEmpty())
    return;
  painter.save();
  painter.setClipRect(m_gridRect);
  DrawTitle(painter);
  // Replaces the clip of the last title column that DrawTitle leaves behind. Starting below the
  // title band, it cuts a partly scrolled first row instead of letting it run over the titles.
  painter.setClipRect(QRectF(m_gridRect.x(), m_gridRect.y() + m_column.title, m_gridRect.width(),
                             m_gridRect.height() - m_column.title));
  if (m_pageFailed) {
    // No row of values the refresh could not load.
    drawLoadFailed(painter, QRectF(m_gridRect.x(), m_gridRect.y() + m_column.title, m_gridRect.width(),
                                   m_gridRect.height() - m_column.title));
    painter.restore();
    return;
  }
  if (m_drawGridLines)
    DrawGridLine(painter);
  if (m_column.hitite)
    DrawHighLine(painter);
  // Negative when the first visible row lies past the end; the loop then draws nothing.
  const int rows = std::min(GetTotalRow() - GetFirstVisibleRow(), m_pageRows);
  for (int i = 0; i < rows; ++i)
    DrawRow(painter, i);
  painter.restore();
  // A text that did not fit widens its column: laid out again and painted
  // once more.
  if (m_fitGrew) {
    // Cleared before the repaint is asked for, so that a further round comes only if the flag is
    // set again.
    m_fitGrew = false;
    RecalcColunmOffset();
    refreshHScrollBar();
    host()->update();
  }
}

// row counts from the first visible row, with a negative one meaning the title band; a negative or
// unknown column gives the full grid width. With first visible row 2, cell 20, title 30 and
// m_vOffset -50, row 0 starts at 2 * 20 + 30 - 50 = 20 px below the grid's top, so its upper 10 px
// lie behind the title band.
QRectF CReportGrid::GetCellRect(int row, int column) {
  QRectF r = m_gridRect;
  if (row < 0) {
    r.setTop(m_gridRect.top() + 1);
    r.setHeight(m_column.title - 1);
  } else {
    r.moveTop(m_gridRect.top() + double(GetFirstVisibleRow() + row) * m_column.cell + m_column.title +
              m_vOffset);
    r.setHeight(m_column.cell);
  }
  if (column < 0 || column >= m_columnOffsets.size())
    return r;
  // Column offsets count from the grid area's left edge.
  const GridColumnOffset& c = m_columnOffsets[column];
  const double x = m_gridRect.x() + m_hOffset + c.left;
  // A fixed column stops at its fixedLeft while the others scroll on: in a grid at x 0, with left
  // and fixedLeft 60 and m_hOffset -100, x would be -40 and becomes 60.
  r.setLeft(c.fixed ? std::max<double>(x, m_gridRect.x() + c.fixedLeft) : x);
  // setLeft keeps the right edge and so changes the width; the width has to be set after it.
  r.setWidth(c.width);
  return r;
}

double CReportGrid::fixedLeftOf(int column) const {
  return column >= 0 && column < m_columnOffsets.size() ? m_columnOffsets[column].fixedLeft : 0;
}

// Tells the column loops whether to skip a column or to stop. A column at or beyond the right edge
// ends the loop; one covered by the fixed columns is only skipped, since later ones may still
// show. With the grid at x 0 and fixedLeft 100, a cell ending at 80 is covered.
bool CReportGrid::hiddenOrPast(int column, const QRectF& cell, bool& past) const {
  past = cell.left() >= m_gridRect.right() || column >= m_columnOffsets.size();
  return past || m_gridRect.x() + fixedLeftOf(column) >= cell.right();
}

// Keeps a scrolled cell from painting over the fixed columns to its left. It replaces the
// painter's clip, so top must itself keep row cells out of the title band.
void CReportGrid::clipScrolled(QPainter& painter, int column, double top, int inset) const {
  const double fixedLeft = fixedLeftOf(column);
  painter.setClipRect(QRectF(m_gridRect.x() + fixedLeft + inset, top,
                             m_gridRect.width() - fixedLeft - inset,
                             m_gridRect.bottom() - top));
}

void CReportGrid::DrawTitle(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QRectF band(m_gridRect.x() + 1, m_gridRect.y(), m_gridRect.width() - 1, m_column.title);
  // Grids in this id range use the skin's title colour even when m_titleBgColor is set.
  const bool fixedKey = m_gridId >= 9200 && m_gridId <= 9450;
  skin->fillRect(painter, band,
                 fixedKey || m_titleBgColor.isEmpty() ? QStringLiteral("GRIDTITLEBACK") : m_titleBgColor);
  const bool selectColumn = skin->GridDrawSelectColumn();
  if (selectColumn && m_column.sort >= 0) {
    const QRectF sorted = GetCellRect(-1, m_column.sort);
    if (sorted.width() > 0 && sorted.height() > 0)
      skin->fillRect(painter, sorted, QStringLiteral("GRIDHIGHLINE"));
  }
  if (selectColumn)
    skin->drawLine(painter, QStringLiteral("GRIDTITLESPLITLINE"), band.bottomLeft(), band.bottomRight());
  skin->drawLine(painter, QStringLiteral("GRIDTITLELINE"), band.topLeft(), band.topRight());
  skin->drawLine(painter, QStringLiteral("GRIDBORDER"), band.bottomLeft(), band.bottomRight());
  const bool lines = skin->GridDrawGridLine();
  for (int i = 0; i < GetTotalColumn(); ++i) {
    const QRectF r = GetCellRect(-1, i);
    bool past = false;
    if (hiddenOrPast(i, r, past)) {
      if (past)
        break;
      continue;
    }
    clipScrolled(painter, i, m_gridRect.y(), 0);
    QRectF text = r.adjusted(1, 1, -1, -1);
    if (text.width() > 8)
      text.adjust(4, 0, -4, 0);
    const GridColumnItem item = GetColumn(i);
    const QString titleFont = QStringLiteral("GridTitle");
    // 10 is what the text rectangle loses: 1 + 4 px on each side.
    double titleWidth = skin->textSize(host(), titleFont, item.title).width() + 10;
    // Room for the arrow and its gap of 2 px, which is taken off the text's right edge below.
    if (m_drawGridLines && i == m_column.sort)
      titleWidth += skin->textSize(host(), titleFont, tr("↓")).width() + 2;
    needWidth(i, titleWidth);
    if (m_drawGridLines && i == m_column.sort) {
      // ascend puts the larger value first, as in CompareDouble, so the arrow down marks a list
      // falling from top to bottom.
      const QString arrow = m_column.ascend ? tr("↓") : tr("↑");
      const QSizeF drawn = skin->drawText(painter, text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                                          QStringLiteral("GRIDTITLEARROW"), QStringLiteral("GridTitle"), arrow);
      text.setRight(text.right() - drawn.width() - 2);
    }
    skin->drawText(painter, text, alignFlags(item.align), QStringLiteral("GRIDTITLETEXT"),
                   QStringLiteral("GridTitle"), item.title);
    if (lines)
      skin->drawLine(painter, QStringLiteral("GRIDHEADLINE"), r.topRight(), r.bottomRight());
  }
}

int CReportGrid::drawnRows() const {
  return std::max(0, std::min(GetTotalRow() - GetFirstVisibleRow(), m_pageRows));
}

void CReportGrid::DrawGridLine(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin->GridDrawGridLine() || m_transparent)
    return;
  const int n = drawnRows();
  // Without rows n - 1 would be -1, which GetCellRect takes for the title band.
  if (n == 0)
    return;
  const double top = GetCellRect(0, -1).top();
  const double bottom = GetCellRect(n - 1, -1).bottom();
  for (int i = 0; i < n; ++i)
    skin->drawRect(painter, GetCellRect(i, -1), m_gridLineColor);
  for (int i = 1; i < GetTotalColumn(); ++i) {
    const QRectF r = GetCellRect(-1, i);
    if (r.left() >= m_gridRect.right())
      break;
    if (GetColumn(i).id == 152 || m_gridRect.x() + fixedLeftOf(i) > r.right())
      continue;
    skin->drawLine(painter, m_gridLineColor, QPointF(r.right(), top), QPointF(r.right(), bottom));
  }
}

void CReportGrid::DrawHighLine(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int first = GetFirstVisibleRow();
  // The range ends with the page or the list: first 5, m_pageRows 10 and 12 rows give min(14, 11)
  // = 11, so v runs from 0 to 6.
  const int last = std::min(first + m_pageRows - 1, GetTotalRow() - 1);
  if (skin->GridDrawSelectColumn() && m_column.sort >= 0 && last >= first) {
    const QRectF r = GetCellRect(0, m_column.sort).adjusted(0, 1, 0, 0);
    if (r.width() > 0 && r.height() > 0)
      skin->fillRect(painter, QRectF(r.topLeft(), QPointF(r.right(), GetCellRect(last - first, -1).bottom())),
                     QStringLiteral("GRIDHIGHLINE"));
  }
  const bool fill = skin->GridDrawFullSelectRow();
  const double numberWidth =
      !m_column.columns.isEmpty() && m_column.columns.first().id == 151 ? m_column.columns.first().width : 0;
  for (int v = 0; v <= last - first; ++v) {
    if (!IsSelRow(v))
      continue;
    const QRectF r = GetCellRect(v, -1).adjusted(0, 1, 0, 0);
    if (fill)
      skin->fillRect(painter, r, QStringLiteral("GRIDSELLINE"));
    else
      skin->drawLine(painter, QStringLiteral("GRIDSELLINE"), QPointF(r.left() + numberWidth, r.bottom()),
                     r.bottomRight());
  }
}

void CReportGrid::DrawRow(QPainter& painter, int i) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int index = GetFirstVisibleRow() + i;
  // paintEvent counts rows by GetTotalRow(); this guards the access to m_rows itself.
  if (index < 0 || index >= m_rows.size())
    return;
  const tagCodeWithMultiNames stock = m_rows[index];
  RowData_t& data = m_rowData[stock.nkey];
  const double rowTop = m_gridRect.y() + m_column.title;
  for (int c = 0; c < GetTotalColumn(); ++c) {
    const QRectF r = GetCellRect(i, c);
    bool past = false;
    if (hiddenOrPast(c, r, past)) {
      if (past)
        break;
      continue;
    }
    const GridColumnItem item = GetColumn(c);
    // As long as the quote has no key, only these columns are drawn.
    if (data.quote.nkey == 0 && item.id != 0 && item.id != 1 && item.id != 151)
      continue;
    CellData_t cell = GetCellData(data, cellKey(c));
    clipScrolled(painter, c, rowTop, 1);
    if (cell.draw) {
      cell.draw(painter, i, c);
      continue;
    }
    const double textWidth = skin->textSize(host(), cell.fontKey, item.id == 151 ? QString::number(index + 1) : cell.text).width();
    // The text rectangle takes 4 px, so a column widened to this leaves spare at 2: a text 50 wide
    // asks for 56, and 56 - 50 - 4 = 2.
    needWidth(c, textWidth + 6);
    const double spare = r.width() - textWidth - 4;
    int flags = alignFlags(item.align);
    // The flash covers the text, not the cell, unless the text does not fit. In a cell at x 100,
    // 80 wide, a text of 40 leaves spare 36: centred, the flash starts at 118 and is 44 wide;
    // right-aligned, it starts at 136 and is 43 wide.
    QRectF flash = r;
    // A text that is too long is set left, so that its beginning shows and its end is cut.
    if (spare <= 0)
      flags = alignFlags(-1);
    else if (item.align == 0)
      flash = QRectF(r.x() + spare / 2, r.y() + 1, r.width() - spare, r.height() - 2);
    else if (item.align > 0)
      flash = QRectF(r.x() + spare, r.y() + 1, r.width() - spare - 1, r.height() - 2);
    else
      flash = QRectF(r.x() + 1, r.y() + 1, r.width() - spare - 1, r.height() - 2);
    if (item.id == 151)
      cell.text = QString::number(index + 1);
    else
      flashCell(painter, data, item.id, flash);
    skin->drawText(painter, r.adjusted(2, 1, -2, -1), flags, cell.colorKey, cell.fontKey, cell.text);
  }
}

// Compares the value with the one last drawn and then remembers it, so a change flashes in one
// painting and the next finds both equal. A cell out of view is not compared until it is drawn
// again.
void CReportGrid::flashCell(QPainter& painter, RowData_t& data, int field, const QRectF& rect) {
  double current = 0;
  double* prev = remembered(data, field, current);
  if (!prev)
    return;
  // A remembered zero counts as nothing drawn yet, so a first value does not flash.
  if (!IsDoubleZero(*prev) && !IsEquals(*prev, current)) {
    // Field 9, the volume, flashes in the up colours whichever way it moved. For a price, 10.50
    // followed by 10.48 takes the down branch.
    if (field == 9 || *prev < current)
      DrawFlashRect(painter, rect, QStringLiteral("GRIDUPFLASHBg"), QStringLiteral("GRIDUPFLASHBorder"),
                    kFlashOpacity);
    else if (*prev > current)
      DrawFlashRect(painter, rect, QStringLiteral("GRIDDOWNFLASHBg"), QStringLiteral("GRIDDOWNFLASHBorder"),
                    kFlashOpacity);
  }
  *prev = current;
}

void CReportGrid::DrawFlashRect(QPainter& painter, QRectF rect, QString backgroundKey, QString borderKey,
                                double opacity) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  skin->fillRectAlpha(painter, rect, backgroundKey, opacity);
  skin->drawRect(painter, rect, borderKey, Qt::SolidLine, 1);
  // Starting a running QTimer begins its interval again, so one timeout follows a burst of
  // flashes, 1000 ms after the last.
  m_repaintTimer->start(kFlashRepaint);
}

// A single selection is a position and stays there when rows change order; a multiple selection is
// a set of stock keys and moves with its stocks.
bool CReportGrid::IsSelRow(int v) {
  const int index = GetFirstVisibleRow() + v;
  if (!m_multiSelect)
    return m_curRow == index;
  if (index < 0 || index >= m_rows.size())
    return false;
  const qint64 key = m_rows[index].nkey;
  return std::any_of(m_multiSel.cbegin(), m_multiSel.cend(),
                     [key](const tagCodeWithMultiNames& s) { return s.nkey == key; });
}

QString CReportGrid::GetTitleLine() {
  QStringList titles;
  for (int c = 0; c < GetTotalColumn(); ++c)
    titles << GetColumn(c).title;
  return titles.join(QLatin1Char(','));
}

// row counts from the start of the list, not from the first visible row as in DrawRow. The texts
// follow the column order of GetTitleLine.
QString CReportGrid::GetRowLine(int row) {
  if (row < 0 || row >= m_rows.size())
    return QString();
  RowData_t& data = m_rowData[m_rows[row].nkey];
  QStringList texts;
  for (int c = 0; c < GetTotalColumn(); ++c)
    texts << GetCellData(data, cellKey(c)).text;
  return texts.join(QLatin1Char(','));
}

}  // namespace Orvex
