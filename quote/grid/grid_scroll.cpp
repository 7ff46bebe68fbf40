// The grid's keys, wheel and touch scrolling, the scroll bars and the
// row keys.
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"

namespace Orvex {

namespace {

constexpr short kCompanionField = 152;
// A usual wheel notch of 120 thus moves eight rows.
constexpr int kWheelStep = 15;     // angle delta per scrolled row
constexpr int kTouchSlack = 10;    // px of a leftward pan that do not scroll

}  // namespace

// Accepts the event and returns true only for a key it used. Enter or F5 with the current row off
// the page, and Delete outside a user-defined list, are left unaccepted.
bool CReportGrid::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_A:
      if (!ctrl)
        return false;
      OnSelectAll();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
      if (!currentRowOnPage())
        return false;
      openRow(m_curRow);
      break;
    case Qt::Key_Delete:
      if (!IsUserDefined(m_domain))
        return false;
      OnDelFromCurBlock();
      break;
    case Qt::Key_Home:
      OnHome();
      break;
    case Qt::Key_End:
      OnEnd();
      break;
    case Qt::Key_Left:
      ctrl ? OnCtrlLeft() : OnLeft();
      break;
    case Qt::Key_Right:
      ctrl ? OnCtrlRight() : OnRight();
      break;
    case Qt::Key_Up:
      OnUp();
      break;
    case Qt::Key_Down:
      OnDown();
      break;
    case Qt::Key_PageUp:
      OnPageUp();
      break;
    case Qt::Key_PageDown:
      OnPageDown();
      break;
    default:
      return false;
  }
  event->accept();
  return true;
}

bool CReportGrid::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Division truncates towards zero, so a delta of 40 gives 2 rows and -40 gives -2; less than a
  // step moves nothing. Sideways an event moves one column however large its delta.
  const int lines = delta.y() / kWheelStep;
  if (delta.y() >= kWheelStep)
    OnLineUp(lines);
  else if (delta.y() <= -kWheelStep)
    OnLineDown(-lines);
  if (delta.x() >= kWheelStep)
    OnLeft();
  else if (delta.x() <= -kWheelStep)
    OnRight();
  event->accept();
  return true;
}

// A downward pan, with positive y, shows earlier rows. Only leftward pans have slack: -10 moves
// nothing, -11 moves the full 11 px.
void CReportGrid::touchWheel(QPointF, QPointF, QPoint delta) {
  if (delta.y() > 0)
    OnScrollUp(delta.y());
  else if (delta.y() < 0)
    OnScrollDown(-delta.y());
  if (delta.x() > 0)
    OnScrollLeft(delta.x());
  else if (delta.x() < -kTouchSlack)
    OnScrollRight(-delta.x());
}

bool CReportGrid::currentRowOnPage() const {
  const int first = GetFirstVisibleRow();
  return m_curRow >= first && m_curRow < GetTotalRow() && m_curRow < m_rows.size() &&
         m_curRow < first + m_pageRows;
}

void CReportGrid::selectRow(int row, bool outer) {
  m_curRow = row;
  notifyCurrentSelectRowChanged(outer);
  host()->update();
}

void CReportGrid::OnUp() {
  if (!m_column.scrollEnabled || m_rows.isEmpty())
    return;
  const int first = GetFirstVisibleRow();
  // With the current row out of view, the selection enters at the page's last row; OnDown enters
  // at its first.
  if (!currentRowOnPage()) {
    const int last = std::min(first + m_pageRows, GetTotalRow()) - 1;
    if (last >= 0)
      selectRow(last, true);
  } else if (m_curRow > first) {
    selectRow(m_curRow - 1, true);
  } else if (first > 0) {
    selectRow(m_curRow - 1, true);
    OnLineUp(1);
  }
}

void CReportGrid::OnDown() {
  if (!m_column.scrollEnabled || m_rows.isEmpty())
    return;
  const int first = GetFirstVisibleRow();
  const int end = first + m_pageRows;
  if (!currentRowOnPage()) {
    if (first < GetTotalRow())
      selectRow(first, true);
  } else if (m_curRow < std::min(end, GetTotalRow()) - 1) {
    selectRow(m_curRow + 1, true);
  } else if (m_curRow == end - 1 && end < GetTotalRow()) {
    // On the page's last row the selection moves on and the page follows: with first 10 and 20
    // rows a page, row 29 leads to row 30 and a scroll of one.
    selectRow(m_curRow + 1, true);
    OnLineDown(1);
  }
}

// The offset at which the last row ends at the grid's bottom edge. With title 30, height 430 and
// 50 rows of 20 it is -(30 - 430 + 1000) = -600. A list that fits with room to spare gives a
// positive number; an offset of 0 is then already below it, and the downward moves do nothing.
int CReportGrid::bottomLimit() const {
  return int(-(m_column.title - m_gridRect.height() + double(GetTotalRow()) * m_column.cell));
}

// The vertical moves end here. An unchanged offset returns early and so leaves a request under way
// alone. Otherwise the offset is stored first, as the calls after it serve the new page, and the
// old request is cancelled before another is asked for.
void CReportGrid::moveVertically(int offset) {
  if (offset == m_vOffset)
    return;
  m_vOffset = offset;
  fillPageFormulaCells();
  CancelRequest();
  MergeRequest();
  refreshVScrollBar();
  host()->update();
}

void CReportGrid::OnLineUp(int rows) {
  if (!m_column.scrollEnabled)
    return;
  const int cell = m_column.cell;
  // Offsets run from zero downwards. With cell 20, m_vOffset -50 and first row 2, aligned is -40:
  // one row up gives -40, three rows give -40 + 2 * 20 = 0.
  const int aligned = -(GetFirstVisibleRow() * cell);
  // A partly hidden first row: showing it whole counts as the first row.
  const int offset = m_vOffset < aligned ? aligned + (rows - 1) * cell : m_vOffset + rows * cell;
  moveVertically(std::min(offset, 0));
}

void CReportGrid::OnLineDown(int rows) {
  const int limit = bottomLimit();
  if (!m_column.scrollEnabled || m_vOffset <= limit)
    return;
  const int cell = m_column.cell;
  const int aligned = -(GetFirstVisibleRow() * cell);
  const int offset = m_vOffset < aligned ? aligned - (rows - 1) * cell : m_vOffset - rows * cell;
  moveVertically(std::max(offset, limit));
}

void CReportGrid::OnScrollUp(int pixels) {
  if (m_column.scrollEnabled && m_vOffset < 0)
    moveVertically(std::min(m_vOffset + pixels, 0));
}

void CReportGrid::OnScrollDown(int pixels) {
  const int limit = bottomLimit();
  if (m_column.scrollEnabled && m_vOffset > limit)
    moveVertically(std::max(m_vOffset - pixels, limit));
}

void CReportGrid::OnHome() {
  if (m_column.scrollEnabled)
    moveVertically(0);
}

void CReportGrid::OnEnd() {
  const int limit = bottomLimit();
  if (m_column.scrollEnabled && m_vOffset > limit)
    moveVertically(limit);
}

void CReportGrid::OnPageUp() { OnLineUp(m_fullRows); }

void CReportGrid::OnPageDown() { OnLineDown(m_fullRows); }

void CReportGrid::OnVscrollBarMoved(int value) { moveVertically(-value); }

// Asks for no data, unlike moveVertically: the same rows stay in view.
void CReportGrid::moveHorizontally(int offset) {
  if (offset == m_hOffset)
    return;
  m_hOffset = offset;
  refreshHScrollBar();
  host()->update();
}

// A field-152 column is drawn as part of its left neighbour: a step never
// stops on it, unless it has no neighbour on that side.
void CReportGrid::OnLeft() {
  if (m_hOffset >= 0)
    return;
  // Searched from the right, the first column that starts left of the view's edge is the nearest
  // one: with lefts 0, 60 and 140, an m_hOffset of -140 or -100 goes to -60.
  for (int i = m_columnOffsets.size() - 1; i >= 0; --i) {
    if (m_columnOffsets[i].left >= -m_hOffset)
      continue;
    if (m_columnOffsets[i].id == kCompanionField && i > 0)
      --i;
    moveHorizontally(-m_columnOffsets[i].left);
    return;
  }
}

void CReportGrid::OnRight() {
  const double width = m_gridRect.width();
  // Nothing to do when all columns fit or the right end is already in view: with width 500 and
  // total 800, that is from -300 on.
  if (width >= m_totalWidth || width - m_totalWidth >= m_hOffset)
    return;
  for (int i = 0; i < m_columnOffsets.size(); ++i) {
    if (m_columnOffsets[i].left <= -m_hOffset)
      continue;
    if (m_columnOffsets[i].id == kCompanionField && i + 1 < m_columnOffsets.size())
      ++i;
    moveHorizontally(-m_columnOffsets[i].left);
    return;
  }
}

void CReportGrid::OnCtrlLeft() { OnScrollLeft(int(m_gridRect.width())); }

void CReportGrid::OnCtrlRight() { OnScrollRight(int(m_gridRect.width())); }

void CReportGrid::OnScrollLeft(int pixels) {
  if (m_hOffset < 0)
    moveHorizontally(std::min(m_hOffset + pixels, 0));
}

void CReportGrid::OnScrollRight(int pixels) {
  if (m_hOffset > m_gridRect.width() - m_totalWidth)
    moveHorizontally(std::max(m_hOffset - pixels, -m_totalWidth));
}

void CReportGrid::OnHscrollBarMoved(int value) { moveHorizontally(-value); }

void CReportGrid::OnSelectAll() {
  const int first = GetFirstVisibleRow();
  m_multiSelect = true;
  // Takes the rows of the page, not the whole list, and holds them as stocks, so the selection
  // outlasts a new order. max keeps the length from going negative, as mid takes -1 for everything
  // up to the end.
  m_multiSel = m_rows.mid(first, std::max(0, std::min(m_pageRows, GetTotalRow() - first)));
  host()->update();
}

}  // namespace Orvex
