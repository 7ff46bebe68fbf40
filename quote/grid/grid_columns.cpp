// Column sets: loading and saving, column placement, the scroll bars and
// scrolling to a row or a column.
#include <QDebug>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "formula/compiler/selfface.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"

namespace Orvex {

bool CReportGrid::LoadGridConfig(int gridId) {
  m_column = context().config().getReportGridColumn(gridId);
  m_gridId = gridId;
  m_visibleColumns.clear();
  m_exFields.clear();
  m_hOffset = 0;
  m_vOffset = 0;
  // The extended bytes are laid out for the previous set's fields, so they can't be read with the
  // new one.
  for (RowData_t& data : m_rowData) {
    data.exBytes.clear();
    data.exFieldPos.clear();
  }
  m_zbKeys.clear();
  {
    // m_zbParams and m_liveKeys are guarded by this mutex, and the version changes together with
    // the parameters.
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    m_zbParams.clear();
    ++m_zbParamsVersion;
    m_liveKeys.clear();
  }
  m_exFieldSize = 0;
  if (m_column.columns.isEmpty()) {
    qCritical().noquote() << QStringLiteral("行情报价加载表格配置错误:domain=%1").arg(gridId);
    // No offsets of the previous set may outlive it.
    RecalcColunmOffset();
    return false;
  }
  ISelfFace* formulas = context().SelfFace();
  for (int i = 0; i < m_column.columns.size(); ++i) {
    const GridColumnItem& item = m_column.columns[i];
    m_visibleColumns.append(i);
    if (item.id == kFormulaColumnId) {
      const QByteArray code = toGBK(item.name);
      // A formula that can't be found keeps its column but gets no key, and fillQuoteCell then
      // leaves the cell's default text.
      if (SelfIndex* formula = formulas ? formulas->GetIt(short(item.nset), code.constData()) : nullptr) {
        const calc_key key{formula, item.period, item.nout, i};
        m_zbKeys.insert(i, key);
        std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
        m_liveKeys.insert(key);
      }
    } else if (IsExField(short(item.id))) {
      // The order of this list fixes the byte layout of an extended record. Ids 155 and 156 take 2
      // and 6 bytes, so they start at 0 and 2 and the size is 8.
      m_exFields.append(short(item.id));
      m_exFieldSize += GetFieldDataSize(short(item.id));
    }
  }
  // Stored as a field id; loaded, the sort column is a display position.
  const int sortField = m_column.sort;
  // Stays -1, no sort column, when the stored field is not among the columns.
  m_column.sort = -1;
  for (int p = 0; sortField >= 0 && p < m_visibleColumns.size(); ++p) {
    if (m_column.columns[m_visibleColumns[p]].id == sortField) {
      m_column.sort = p;
      break;
    }
  }
  RecalcColunmOffset();
  refreshHScrollBar();
  refreshVScrollBar();
  MergeRequest();
  host()->update();
  return true;
}

bool CReportGrid::SaveGridConfig() {
  if (m_visibleColumns.isEmpty()) {
    qCritical().noquote() << QStringLiteral("行情报价保存表格配置错误:domain=%1").arg(m_domain);
    return false;
  }
  QVector<GridColumnItem> shown;
  shown.reserve(m_visibleColumns.size());
  // Rebuilds the items in display order and drops those not shown; {2, 0} becomes the former items
  // 2 and 0 at indexes {0, 1}.
  for (int item : qAsConst(m_visibleColumns))
    shown.append(m_column.columns.value(item));
  m_column.columns = shown;
  for (int p = 0; p < m_visibleColumns.size(); ++p)
    m_visibleColumns[p] = p;
  RecalcColunmOffset();
  GridColumn stored = m_column;
  // Only the stored copy carries the field id; the live set goes on using the display position.
  stored.sort = m_column.sort >= 0 ? GetColumn(m_column.sort).id : -1;
  return context().config().saveReportGridColumn(m_gridId, stored);
}

void CReportGrid::RecalcColunmOffset() {
  m_columnOffsets.resize(m_visibleColumns.size());
  m_totalWidth = 0;
  int fixedWidth = 0;
  for (int p = 0; p < m_visibleColumns.size(); ++p) {
    const GridColumnItem item = GetColumn(p);
    const int32_t width = std::max<int32_t>(item.width, m_fitWidths.value(item.id, 0));
    // Records the width of all columns before this one and that of the fixed ones alone. After two
    // fixed columns of 60 and 80 and a free one of 100, the next gets 240 and 140.
    m_columnOffsets[p] = GridColumnOffset{item.id, m_totalWidth, fixedWidth, width, item.fixed};
    m_totalWidth += width;
    if (item.fixed)
      fixedWidth += width;
  }
}

void CReportGrid::needWidth(int column, double width) {
  const GridColumnItem item = GetColumn(column);
  const int32_t needed = int32_t(std::ceil(width));
  // Fitted widths only grow here and are kept by field id, so they follow a column that moves. The
  // offsets are not recomputed at this point; m_fitGrew records the growth.
  if (item.id < 0 || needed <= std::max<int32_t>(item.width, m_fitWidths.value(item.id, 0)))
    return;
  m_fitWidths[item.id] = needed;
  m_fitGrew = true;
}

// A position outside the set yields a placeholder with id -1 and width 0, so callers may read the
// result without a check.
GridColumnItem CReportGrid::GetColumn(int column) {
  if (column >= 0 && column < GetTotalColumn()) {
    const int item = m_visibleColumns[column];
    if (item >= 0 && item < m_column.columns.size())
      return m_column.columns[item];
  }
  GridColumnItem none;
  none.id = -1;
  none.width = 0;
  none.align = 1;
  none.fixed = false;
  none.nset = 0;
  none.period = 4;
  none.nout = 0;
  return none;
}

void CReportGrid::createVerticalScrollBar() {
  m_vScrollBar = new QScrollBar(Qt::Vertical, host());
  connect(m_vScrollBar, &QScrollBar::valueChanged, this, &CReportGrid::OnVscrollBarMoved);
}

void CReportGrid::createHorizontalScrollBar() {
  m_hScrollBar = new QScrollBar(Qt::Horizontal, host());
  connect(m_hScrollBar, &QScrollBar::valueChanged, this, &CReportGrid::OnHscrollBarMoved);
}

namespace {

// The bar follows the offsets; only the user's moves of it come back to
// the grid (a value the range clamps leaves the offset alone).
void setRange(QScrollBar* bar, double upper, double page, int value) {
  const QSignalBlocker quiet(bar);
  bar->setRange(0, std::max(0, int(upper)));
  bar->setPageStep(int(page));
  bar->setValue(value);
}

}  // namespace

void CReportGrid::refreshVScrollBar() {
  if (!m_vScrollBar)
    return;
  m_vScrollBar->setVisible(m_rows.size() > m_fullRows);
  const double gridHeight = m_gridRect.height();
  // The scroll offset is negative, the bar's value positive. With title 30, cell 20, 100 rows and
  // height 430 the upper end is 1600 and the page 400.
  setRange(m_vScrollBar, m_column.title - gridHeight + double(m_rows.size()) * m_column.cell,
           gridHeight - m_column.title, -m_vOffset);
  host()->update();
}

void CReportGrid::refreshHScrollBar() {
  if (!m_hScrollBar)
    return;
  setRange(m_hScrollBar, m_totalWidth - m_gridRect.width(), m_gridRect.width(), -m_hOffset);
  host()->update();
}

void CReportGrid::ToSomeRow(int row) {
  // Limits the top row so that the end of the list stays within the page: 100 rows and 20 per page
  // give at most 81. A short list gives a negative target, which means the top.
  const int target = std::min(row, int(m_rows.size()) + 1 - m_pageRows);
  moveVertically(target < 0 ? 0 : -(m_column.cell * target));
}

void CReportGrid::ToSomeCol(int position) {
  if (position < 0 || position >= GetTotalColumn() || position >= m_columnOffsets.size())
    return;
  moveHorizontally(-m_columnOffsets[position].left);
}

void CReportGrid::ToSomeColById(int fieldId) {
  for (const GridColumnOffset& offset : qAsConst(m_columnOffsets)) {
    if (offset.id == fieldId) {
      m_hOffset = -offset.left;
      refreshHScrollBar();
      host()->update();
      return;
    }
  }
}

}  // namespace Orvex
