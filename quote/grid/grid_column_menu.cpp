// The column menu of a title: formula columns through the indicator
// chooser, deleting, restoring, saving and exchanging columns.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QVariant>
#include <QVector>

#include <algorithm>

#include "common/dialogs/message_box.h"
#include "formula/compiler/formula_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr const char* kChooser = "Orvex::CSelectZbDlg";

// The chooser's parameter values; false unless it gave all 32 numbers.
bool chosenParams(const CDialogOpener& opener, _cal_param& out) {
  const QVariant v = opener.result("params");
  if (!v.canConvert<QVector<double>>())
    return false;
  const QVector<double> values = v.value<QVector<double>>();
  // The copy takes its length from the list, so a longer one would overrun the target and a
  // shorter one would leave values unset.
  if (values.size() != 32)
    return false;
  std::copy(values.begin(), values.end(), out.values);
  return true;
}

// Null when the dialog's result holds no formula pointer; OnModifyColunm relies on that to keep
// the present formula.
SelfIndex* chosenFormula(const CDialogOpener& opener) {
  return opener.result("formula").value<SelfIndex*>();
}

}  // namespace

void CReportGrid::PopColunmMenu(QPointF position, int column) {
  if (column < 0 || column >= GetTotalColumn() || GetColumn(column).fixed)
    return;
  // The slots take no arguments, so the clicked position reaches them through this member.
  m_menuColumn = column;
  QMenu menu(host());
  const struct {
    const char* text;
    void (CReportGrid::*slot)();
  } entries[] = {
      {QT_TR_NOOP("新增指标列"), &CReportGrid::OnAddZBColunm},
      {QT_TR_NOOP("调整指标"), &CReportGrid::OnModifyColunm},
      {QT_TR_NOOP("重新计算"), &CReportGrid::RecalcZb},
      {QT_TR_NOOP("删除当前列"), &CReportGrid::OnDeleteColunm},
      {QT_TR_NOOP("还原默认表列"), &CReportGrid::OnRestoreColunm},
      {QT_TR_NOOP("存为默认表列"), &CReportGrid::OnSaveColunm},
  };
  for (const auto& e : entries)
    connect(menu.addAction(tr(e.text)), &QAction::triggered, this, e.slot);
  menu.addSeparator();
  for (int p = 0; p < GetTotalColumn(); ++p) {
    const GridColumnItem item = GetColumn(p);
    if (p == column || item.fixed || item.id == 152 || item.id == 253)
      continue;
    // The field id is captured instead of the position, and OnExchangeColunmItem looks the
    // position up again when the action fires.
    const int field = item.id;
    connect(menu.addAction(item.title), &QAction::triggered, this,
            [this, field] { OnExchangeColunmItem(field); });
  }
  menu.exec(host()->mapToGlobal(position.toPoint()));
}

void CReportGrid::OnAddZBColunm() {
  CDialogOpener opener(kChooser);
  if (opener.exec({{QStringLiteral("modify"), false}}) == QDialog::Accepted) {
    CheckDownloadData();
    _cal_param params;
    // params is left unset unless this is true, which is why addZbColumn gets a null pointer
    // otherwise.
    const bool hasParams = chosenParams(opener, params);
    const QByteArray title = opener.result("name").toString().toUtf8();
    addZbColumn(chosenFormula(opener), m_menuColumn, false,
                Period(opener.result("period").toInt()), opener.result("output").toInt(),
                title.constData(), hasParams ? &params : nullptr);
  }
  host()->update();
}

void CReportGrid::OnModifyColunm() {
  const GridColumnItem item = GetColumn(m_menuColumn);
  if (item.id != kFormulaColumnId) {
    host()->update();
    return;
  }
  SelfIndex* current = formulaOf(item);
  QVariantMap inputs{{QStringLiteral("modify"), true},
                     {QStringLiteral("formula"), QVariant::fromValue(current)},
                     {QStringLiteral("period"), item.period},
                     {QStringLiteral("output"), item.nout},
                     {QStringLiteral("name"), item.title}};
  {
    // The scope ends the lock before the dialog opens; held across exec, it would block other
    // threads that need the parameters for as long as the dialog stays up.
    std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
    const auto found = m_zbParams.constFind(m_menuColumn);
    if (found != m_zbParams.constEnd())
      inputs.insert(QStringLiteral("params"),
                    QVariant::fromValue(QVector<double>(found->values, found->values + 32)));
  }
  CDialogOpener opener(kChooser);
  if (opener.exec(inputs) == QDialog::Accepted) {
    SelfIndex* chosen = chosenFormula(opener);
    const int period = opener.result("period").toInt();
    const int output = opener.result("output").toInt();
    _cal_param params;
    const bool hasParams = chosenParams(opener, params);
    const bool otherFormula = chosen && chosen != current;
    // A new formula, period or output means building the column's calculation anew. Anything else,
    // such as changed parameters alone or no formula chosen, keeps the column and only
    // recalculates it.
    if (otherFormula || (chosen && (period != item.period || output != item.nout))) {
      // Another formula takes its code as title; the same one keeps it.
      const QByteArray title = item.title.toUtf8();
      ClearZbResult(m_menuColumn);
      addZbColumn(chosen, m_menuColumn, true, Period(period), output,
                  otherFormula ? nullptr : title.constData(), hasParams ? &params : nullptr);
    } else {
      if (hasParams) {
        std::lock_guard<std::recursive_mutex> lock(m_zbMutex);
        m_zbParams.insert(m_menuColumn, params);
        // Raised under the same lock as the insert, so a reader holding the lock sees parameters
        // and version in step.
        ++m_zbParamsVersion;
      }
      CalcZbField(m_menuColumn);
    }
  }
  host()->update();
}

void CReportGrid::OnDeleteColunm() {
  const int column = m_menuColumn;
  // The position dates from the opening of the menu, so it is checked again before it indexes the
  // list.
  if (column < 0 || column >= m_visibleColumns.size())
    return;
  const int index = m_visibleColumns[column];
  // m_visibleColumns holds indexes into m_column.columns, and those above the removed item move
  // down by one. Deleting position 2 of {0, 3, 1, 2} removes item 1 and leaves {0, 2, 1}.
  for (int& shown : m_visibleColumns) {
    if (shown > index)
      --shown;
  }
  // Runs while the position still names the column being deleted; the mapping for followColumns
  // then sends 2 to -1 and 3 to 2 when position 2 goes.
  ClearZbResult(column);
  followColumns([column](int p) { return p == column ? -1 : p > column ? p - 1 : p; });
  m_visibleColumns.remove(column);
  m_column.columns.remove(index);
  RecalcColunmOffset();
  refillMovedFormulaCells();
  refreshHScrollBar();
  host()->update();
}

void CReportGrid::OnRestoreColunm() {
  // Reloading replaces the whole column set, so changes not stored by SaveGridConfig are lost.
  LoadGridConfig(m_gridId);
  refreshHScrollBar();
  host()->update();
}

void CReportGrid::OnSaveColunm() {
  const int answer = CMessageBox::question(
      host(), QMessageBox::Question, tr("保存为默认配置将会覆盖原有设置，是否继续？"));
  if (answer == QMessageBox::Yes)
    SaveGridConfig();
}

void CReportGrid::OnExchangeColunmItem(int fieldId) {
  const int column = m_menuColumn;
  if (column < 0 || column >= m_visibleColumns.size())
    return;
  int found = -1;
  for (int p = 0; p < m_visibleColumns.size() && found < 0; ++p) {
    if (GetColumn(p).id == fieldId)
      found = p;
  }
  if (found < 0 || found == column)
    return;
  // Only the display order changes; the items stay where they are in m_column.columns, so the
  // stored indexes remain valid.
  std::swap(m_visibleColumns[found], m_visibleColumns[column]);
  followColumns([column, found](int p) { return p == column ? found : p == found ? column : p; });
  ChangeSortColunm(column);
  RecalcColunmOffset();
  refillMovedFormulaCells();
  host()->update();
}

}  // namespace Orvex
