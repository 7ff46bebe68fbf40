// The grid's mouse input: the hit test, selection with Ctrl and Shift,
// title clicks, column resizing, the watch list's row drag and the double
// click that opens a stock.
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/grid_records.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {

namespace {

constexpr int kBorderZone = 3;       // px either side of a title border
constexpr short kCompanionField = 152;  // drawn as a part of its left neighbour
constexpr int kWatchList = 9002;

QPointF rounded(const QMouseEvent* event) { return QPointF(event->localPos().toPoint()); }

// Two records count as the same stock when their keys match, whatever their other fields hold.
bool sameStock(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b) {
  return a.nkey == b.nkey;
}

}  // namespace

// Returns 1 for a cell, 2 for a title, 3 for a title border that can be dragged and 0 for the
// rest. `row` counts from the top of the page and is -1 on the titles. It is set before the
// columns are tried, so a point beside the last column returns 0 but still names its row, which
// OnMouseMove and dropRow use.
int CReportGrid::HitTest(QPointF point, int& row, int& column) {
  row = -1;
  column = -1;
  const double x = point.x(), y = point.y();
  const double top = m_gridRect.top() + m_column.title + m_column.category;
  if (y > top) {
    // With 20 px cells and an offset of -40, a point 25 px below the titles gives 65 / 20 = 3. If
    // the first visible row is 2, this is row 1 of the page. The lower bound of 1 avoids a
    // division by zero.
    const int r = int(y - top - m_vOffset) / std::max(1, m_column.cell);
    if (r >= GetTotalRow())
      return 0;
    row = r - GetFirstVisibleRow();
  }
  for (int i = 0; i < GetTotalColumn() && i < m_columnOffsets.size(); ++i) {
    const double left = GetCellRect(-1, i).left();
    const double width = m_columnOffsets[i].width;
    if (!(x > left && x < left + width))
      continue;
    // A hit on the companion field is reported as its left neighbour, so clicks on either part
    // select the same column.
    column = m_columnOffsets[i].id == kCompanionField && i > 0 ? i - 1 : i;
    if (row >= 0)
      return 1;
    if (x > left + kBorderZone && x < left + width - kBorderZone)
      return 2;
    // For a title from 100 to 160 the right border zone starts at 157. The last column's right
    // border counts as plain title, so it starts no resize.
    if (x >= left + width - kBorderZone)
      return i == GetTotalColumn() - 1 ? 2 : 3;
    if (column == 0)
      return 2;
    // The left border zone belongs to the column before it, because dragging that border changes
    // the width of the column on its left.
    column -= 1;
    return 3;
  }
  return 0;
}

bool CReportGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    OnLButtonDown(rounded(event), event->modifiers());
  else if (event->button() == Qt::RightButton)
    OnRButtonDown(rounded(event));
  return true;
}

bool CReportGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    OnLButtonUp(rounded(event));
    return true;
  }
  if (event->button() == Qt::RightButton)
    return OnRButtonUp(rounded(event));
  return false;
}

bool CReportGrid::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(rounded(event));
  return false;
}

bool CReportGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  return event->button() == Qt::LeftButton && OnLButtonDbClk(rounded(event));
}

void CReportGrid::OnRButtonDown(QPointF point) {
  m_rowDrag = false;
  m_columnResize = false;
  resetCursor();
  int row = -1;
  // The column is kept so that OnRButtonUp can open the column menu only when press and release
  // hit the same title.
  HitTest(point, row, m_curColumn);
}

void CReportGrid::OnLButtonDown(QPointF point) {
  OnLButtonDown(point, QGuiApplication::keyboardModifiers());
}

void CReportGrid::OnLButtonDown(QPointF point, Qt::KeyboardModifiers modifiers) {
  int row = -1, column = -1;
  switch (HitTest(point, row, column)) {
    case 1:
      cellPress(GetFirstVisibleRow() + row, modifiers);
      break;
    case 2:
      m_curColumn = column;
      // Sorting waits for the release: OnLButtonUp compares its own column with this one, so
      // sliding to another title before letting go sorts nothing.
      break;
    case 3:
      m_curColumn = column;
      m_dragStartX = point.x();
      m_dragState = qint64(point.y());
      m_columnResize = true;
      m_column.adjust = false;
      break;
    default:
      break;
  }
}

// Rows from the anchor to `row`, both included.
static QVector<tagCodeWithMultiNames> rowRange(const QVector<tagCodeWithMultiNames>& rows,
                                               int anchor, int row) {
  // The anchor may be -1 or lie beyond a list that has become shorter. The list must not be empty,
  // which cellPress ensures by checking `row` first. Anchor 5 and row 2 give the four rows 2 to 5.
  anchor = std::clamp(anchor, 0, int(rows.size()) - 1);
  return rows.mid(std::min(anchor, row), std::abs(anchor - row) + 1);
}

// Updates only the multiple selection and the anchor; the current row changes in OnLButtonUp. A
// plain press drops the selection, Ctrl toggles one stock and Shift takes a range. With both keys
// held Ctrl decides, but the anchor stays.
void CReportGrid::cellPress(int row, Qt::KeyboardModifiers modifiers) {
  // A subclass may count rows it keeps elsewhere.
  if (row < 0 || row >= m_rows.size())
    return;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const tagCodeWithMultiNames stock = m_rows[row];
  if (ctrl) {
    if (!m_multiSelect) {
      // A new selection starts with the current stock (a stale list of an
      // earlier selection is not taken over).
      m_multiSel.clear();
      if (stock_.nkey != context().invalidStock().nkey)
        m_multiSel.append(stock_);
      // The current stock is already in the list, so Ctrl on it must not add it a second time.
      if (!sameStock(stock, stock_))
        m_multiSel.append(stock);
    } else {
      const int before = m_multiSel.size();
      m_multiSel.erase(std::remove_if(m_multiSel.begin(), m_multiSel.end(),
                                      [&](const tagCodeWithMultiNames& s) { return sameStock(s, stock); }),
                       m_multiSel.end());
      // An unchanged size means that the stock was not selected, so the press adds it; otherwise
      // the removal above was the toggle.
      if (m_multiSel.size() == before)
        m_multiSel.append(stock);
    }
    m_multiSelect = true;
    if (!shift)
      m_anchorRow = row;
  } else if (shift) {
    // The anchor is not moved, so a further Shift press builds a new range from the same row.
    m_multiSel = rowRange(m_rows, m_anchorRow, row);
    m_multiSelect = true;
  } else {
    m_multiSel.clear();
    m_multiSelect = false;
    m_anchorRow = row;
  }
  // Only arms the drag. It starts in OnMouseMove, so a press and release without a move remains a
  // plain click.
  m_rowDrag = !ctrl && !shift && m_domain == kWatchList;
}

void CReportGrid::OnLButtonUp(QPointF point) {
  m_rowDrag = false;
  if (m_columnResize) {
    // The last stretch of the drag is added before the offsets are computed, since these are built
    // from the widths.
    resizeCurrentColumn(point.x());
    m_columnResize = false;
    resetCursor();
    RecalcColunmOffset();
    refreshHScrollBar();
  } else {
    int row = -1, column = -1;
    switch (HitTest(point, row, column)) {
      case 2:
        if (column == m_curColumn && m_column.sortEnabled) {
          ChangeSortColunm(column);
          refreshVScrollBar();
        }
        break;
      case 1:
        m_curColumn = column;
        m_curRow = GetFirstVisibleRow() + row;
        notifyCurrentSelectRowChanged(true);
        break;
      case 0:
        m_curColumn = -1;
        clearCurrentSelectRow();
        break;
      default:
        break;
    }
  }
  host()->update();
}

void CReportGrid::resizeCurrentColumn(double x) {
  if (m_curColumn < 0 || m_curColumn >= m_visibleColumns.size())
    return;
  // m_curColumn counts the visible columns; this list gives the matching entry in
  // m_column.columns, where the width is stored.
  const int item = m_visibleColumns[m_curColumn];
  if (item < 0 || item >= m_column.columns.size())
    return;
  GridColumnItem& column = m_column.columns[item];
  // A column dragged past its left edge keeps no negative width.
  column.width = std::max(0, int(column.width + x - m_dragStartX));
}

void CReportGrid::OnMouseMove(QPointF point) {
  if (m_rowDrag) {
    int source = -1, column = -1;
    HitTest(point, source, column);
    if (source >= 0) {
      auto* mime = new QMimeData;
      // The data is empty because only the type matters: takeCodeMove looks for it, and the row
      // itself is known here as `source`.
      mime->setData(MIME_TYPE_CODE, QByteArray());
      auto* drag = new QDrag(this);
      drag->setMimeData(mime);
      host()->setCursor(Qt::DragMoveCursor);
      // exec returns only when the drag has ended and does not tell where, so the drop point is
      // read from the cursor and converted to the grid's coordinates.
      if (drag->exec(Qt::MoveAction) == Qt::MoveAction)
        dropRow(source, QPointF(host()->mapFromGlobal(QCursor::pos())) - topLeft());
    }
    resetCursor();
    host()->releaseMouse();
    // Without this, the next mouse move would start another drag.
    m_rowDrag = false;
    return;
  }
  if (m_columnResize) {
    resizeCurrentColumn(point.x());
    RecalcColunmOffset();
    m_dragStartX = point.x();
    m_dragState = qint64(point.y());
    refreshHScrollBar();
    return;
  }
  int row = -1, column = -1;
  if (HitTest(point, row, column) == 3)
    host()->setCursor(Qt::SplitHCursor);
  else
    resetCursor();
}

// Moves the row at `source` on the page to the place of the row under `at`, in the block first and
// then on screen. Dropping a row on itself changes nothing, not even the selection.
void CReportGrid::dropRow(int source, QPointF at) {
  int target = -1, column = -1;
  HitTest(at, target, column);
  if (target == source)
    return;
  const int first = GetFirstVisibleRow();
  // A drop on the titles leaves the target at -1, which becomes the page's first row.
  target = std::clamp(target, 0, std::max(0, GetTotalRow() - first - 1));
  CQuoteComm* comm = communicator();
  const int from = first + source, to = first + target;
  if (comm && hasStkInfo_ && from < m_rows.size() && to < m_rows.size()) {
    // The keys are noted before the call because the rows may be replaced while it runs. The swap
    // below is done only if both rows still hold these stocks; otherwise it would disturb an order
    // that is already new. If the call fails, the old sort column comes back.
    const qint64 moved = m_rows[from].nkey, onto = m_rows[to].nkey;
    // The list is no longer sorted; the block's change notice may show it
    // again (in the block's order) while the block is rearranged.
    const int sort = m_column.sort;
    m_column.sort = -1;
    if (!comm->ArrangeBlockCode(m_domain, m_rows[from], m_rows[to]))
      m_column.sort = sort;
    else if (m_rows.value(from).nkey == moved && m_rows.value(to).nkey == onto)
      std::swap(m_rows[from], m_rows[to]);
  }
  m_curColumn = column;
  m_curRow = first + target;
  notifyCurrentSelectRowChanged(true);
}

// Drag enter and move events are drop events too.
static void takeCodeMove(QDropEvent* event) {
  if (event->mimeData()->hasFormat(MIME_TYPE_CODE) && event->dropAction() == Qt::MoveAction)
    event->acceptProposedAction();
  else
    event->ignore();
}

void CReportGrid::dragEnterEvent(QDragEnterEvent* event) { takeCodeMove(event); }
void CReportGrid::dragMoveEvent(QDragMoveEvent* event) { takeCodeMove(event); }
// Accepting is all that happens here. The accepted move makes exec return MoveAction in
// OnMouseMove, and that calls dropRow.
void CReportGrid::dropEvent(QDropEvent* event) { takeCodeMove(event); }

bool CReportGrid::OnLButtonDbClk(QPointF point) {
  m_rowDrag = false;
  // The list itself is left as it is; cellPress empties it when the next Ctrl selection begins.
  m_multiSelect = false;
  m_columnResize = false;
  resetCursor();
  int row = -1, column = -1;
  if (HitTest(point, row, column) != 1)
    return false;
  m_curRow = GetFirstVisibleRow() + row;
  m_curColumn = column;
  notifyCurrentSelectRowChanged(false);
  return openRow(m_curRow);
}

// Records the stock as visited and asks for a view switch, sending the stock together with the
// grid's whole list in its present order. False means a row outside the list or a message that was
// not delivered.
bool CReportGrid::openRow(int row) {
  if (row < 0 || row >= m_rows.size())
    return false;
  const tagCodeWithMultiNames stock = m_rows[row];
  context().visitStock(stock);
  const QJsonArray attrs{BuildPanelAttibute(kAttributeStock, BuildStock(stock)),
                         BuildPanelAttibute(kAttributeStockList, BuildStockArray(m_rows))};
  return sendSwitchView(QJsonObject{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), attrs}});
}

bool CReportGrid::sendSwitchView(const QJsonObject& message) {
  return endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                                QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CReportGrid::resetCursor() { host()->unsetCursor(); }

void CReportGrid::clearCurrentSelectRow() {
  m_curRow = -1;
  m_multiSelect = false;
  m_multiSel.clear();
  // The invalid stock stands for no selection; cellPress compares stock_ with the same value
  // before adding it to a new selection.
  fillStockData(context().invalidStock());
  host()->update();
}

}  // namespace Orvex
