// CMySelGpDlg: a condition made from the chosen tree item and the entered
// values, checked and appended to the plan; and its removal.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QRadioButton>

#include <cmath>

#include "formula/compiler/formula_records.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "quote/services/text_codec.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"
#include "quote/strategy/pick_clock.h"

namespace Orvex {

namespace {

// Size of the buffer that GetCurrData fills; the counts passed to `joined` are kept within it.
constexpr int kParameterLines = 32;
constexpr int kMaxConditionParameters = 6;

// Digits, at most one '-' and at most one '.'; empty passes.
bool numberLike(const QString& text) {
  int minus = 0, dots = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('-'))
      ++minus;
    else if (c == QLatin1Char('.'))
      ++dots;
    else if (!c.isDigit())
      return false;
  }
  return minus <= 1 && dots <= 1;
}

// The cast drops the fraction, so 5.0005 passes as whole and 5.01 does not.
bool integral(const QString& text) {
  const double v = text.toDouble();
  return std::fabs(v - double(static_cast<long long>(v))) <= 0.001;
}

// `op` is the row of comboBox_proc. Rows 3 to 5 need a whole number as operand and enter the
// condition as a sort condition of the plan.
bool ranking(int op) { return op >= 3 && op <= 5; }

CalcLine line(int type, int index, double value) {
  CalcLine l;
  l.sType = int16_t(type);
  l.sIndex = int16_t(index);
  l.dValue = value;
  return l;
}

// Values are rounded to no decimals: 5 and 10 give "(5,10)", and 12.6 is written as 13.
QString joined(const double* values, int n) {
  QStringList parts;
  for (int i = 0; i < n; ++i)
    parts << QString::number(values[i], 'f', 0);
  return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

// For kind 0 the panel knows how many parameters there are; for other kinds the kernel is asked.
// `out` stays empty when there are none, and the result is true either way.
bool CMySelGpDlg::parameterText(int kind, QString& out) {
  double values[kParameterLines] = {};
  out.clear();
  if (kind == 0) {
    panel_->GetCurrData(values);
    if (panel_->paramCount() > 0)
      out = joined(values, std::min(panel_->paramCount(), kParameterLines));
    return true;
  }
  int n = 0;
  if (kernel_ && formula_) {
    // The formula must be made current first, because GetRegPara takes no formula and reports on
    // the one selected.
    kernel_->ChangeFormular(formula_->nset, formula_->code);
    kernel_->GetRegPara(n);
  }
  // A count of 0, also the case without kernel or formula, or one above 6 leaves the text without
  // parameters.
  if (n >= 1 && n <= kMaxConditionParameters) {
    panel_->GetCurrData(values);
    out = joined(values, n);
  }
  return true;
}

// Every refusal comes before the list, the plan or ConditionNum is touched, so a refused condition
// leaves all three as they were.
void CMySelGpDlg::OnAddcondition() {
  // An operand the operator does not take (the box is hidden) is none.
  const bool operandShown = !ui.comboBox_ortherline->isHidden();
  const QString v = operandShown ? ui.comboBox_ortherline->currentText() : QString();
  if (operandShown)
    lastOperand_ = v;
  // An operand may be the name of a line instead of a number; an exact match in the box exempts it
  // from the number test.
  const bool namesLine = operandShown && ui.comboBox_ortherline->count() > 0 &&
                         ui.comboBox_ortherline->findText(v, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
  if (!namesLine && !numberLike(v)) {
    refuse(tr("条件设置有误，请重新设置!"));
    return;
  }
  if (selKind_ < 0 || selIndex_ < 0)
    return;
  if (ConditionNum >= kMaxConditions) {
    refuse(tr("条件太多，不能再加入!"));
    return;
  }
  // numberLike lets an empty text pass, for operators that take no operand, so a visible but empty
  // box is caught here.
  if (operandShown && v.isEmpty()) {
    refuse(tr("条件设置有误，请重新设置!"));
    return;
  }
  const QDateTime d = ui.dateTimeEdit->dateTime();
  // The time must lie strictly before PickNow; an equal one is refused.
  if (!(d < PickNow())) {
    refuse(tr("时间设置有误，请重新设置!"));
    return;
  }
  const QString prefix = d.date().toString(QStringLiteral("yyyy-MM-dd "));
  QString text = prefix;
  const int op = ui.comboBox_proc->currentIndex();
  if (selKind_ == 0 && formula_) {
    QString p;
    parameterText(0, p);
    if (ranking(op) && !integral(v)) {
      refuse(tr("条件设置有误，请重新设置!"));
      return;
    }
    // Code MA with parameters 5 and 10 gives "MA(5,10):", followed by the line name, the operator
    // and the operand.
    text += fromGBK(formula_->code) + p + QLatin1Char(':') + ui.comboBox_mainLine->currentText() +
            ui.comboBox_proc->currentText() + v;
  } else if (selKind_ == 2) {
    const CustCon* item = FindCustCon(selIndex_);
    if (item) {
      if (ranking(op) && !integral(v)) {
        refuse(tr("条件设置有误，请重新设置!"));
        return;
      }
      text += item->name + ui.comboBox_proc->currentText() + v + unit_;
    }
  } else if (selKind_ == 1 && formula_) {
    QString p;
    parameterText(1, p);
    text += fromGBK(formula_->code) + QLatin1Char(' ') + p;
  }
  // Nothing was added after the date, as when the formula is null or FindCustCon finds no item.
  if (text == prefix) {
    refuse(tr("条件设置有误，请重新设置!"));
    return;
  }
  // Duplicates are recognised by the whole text, date included, so the same condition on another
  // day is accepted.
  if (plan_->CompCurCon(text)) {
    refuse(tr("添加条件重复，请重新设置!"));
    return;
  }
  ui.list_conditon->addItem(text);
  // The date is packed into one integer: month 3 and day 5 add 305 to the year times 10000. This
  // runs before ConditionNum grows, because fillScratch uses the old count as the new condition's
  // index.
  fillScratch(text, d.date().year() * 10000 + d.date().month() * 100 + d.date().day(), v.toDouble(), v);
  plan_->AddSingleCon(*scratch_);
  ++ConditionNum;
  conditionsChanged_ = true;
  refreshKeptCopy();
  ui.list_conditon->setCurrentRow(ui.list_conditon->count() - 1);
  if (ConditionNum > 1) {
    ui.radioButton_and->setEnabled(true);
    ui.radioButton_or->setEnabled(true);
  }
}

void CMySelGpDlg::fillScratch(const QString& text, int date, double value, const QString& operand) {
  SingleCon& c = *scratch_;
  c.strText = text;
  c.nKind = selKind_;
  c.nCode = selIndex_;
  c.nDate = date;
  // The scratch record is reused, so operands of the previous condition would otherwise remain.
  c.otherLines.clear();
  const int op = ui.comboBox_proc->currentIndex();
  if (selKind_ == 0) {
    c.sProc = int16_t(op);
    const bool p = priced();
    // When priced() holds, the first four rows are type 0 and the rest are type 1 counted from 0:
    // row 2 gives (0, 2) and row 5 gives (1, 1). Otherwise row 5 gives (1, 5).
    auto lineAt = [p](int k) { return line(p && k < 4 ? 0 : 1, p && k >= 4 ? k - 4 : k, 0); };
    c.mainLine = lineAt(ui.comboBox_mainLine->currentIndex());
    if (ranking(op)) {
      c.otherLines.append(line(4, 0, value));
      sortFlag_ = true;
      // With two conditions already in the plan ConditionNum is 2, the zero-based index of the one
      // being added.
      plan_->AddSortCon(ConditionNum);
    } else {
      // A line name is tried first, then a constant of type 4. An empty operand, from a hidden
      // box, makes the main line its own operand.
      const int k = ui.comboBox_mainLine->findText(operand, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (k >= 0)
        c.otherLines.append(lineAt(k));
      else if (!operand.isEmpty())
        c.otherLines.append(line(4, 0, value));
      else
        c.otherLines.append(c.mainLine);
    }
  } else if (selKind_ == 2) {
    c.sProc = int16_t(op);
    c.mainLine = line(2, 0, 0);
    c.otherLines.append(line(4, 0, value));
    if (ranking(op)) {
      sortFlag_ = true;
      plan_->AddSortCon(ConditionNum);
    }
  } else {
    // This kind has no operator and no operand: sProc is -1 and otherLines stays empty.
    c.sProc = -1;
    c.mainLine = line(1, 0, 0);
  }
}

void CMySelGpDlg::OnDelCondition() {
  const int row = ui.list_conditon->currentRow();
  if (row < 0)
    return;
  // takeItem hands the item over to the caller, hence the delete. The same row indexes the plan,
  // so list and plan must keep the same order.
  delete ui.list_conditon->takeItem(row);
  plan_->DelSingleCon(row);
  // Asked of the plan again, since another sort condition may remain after this one is gone.
  sortFlag_ = plan_->HasSortCon();
  --ConditionNum;
  conditionsChanged_ = true;
  refreshKeptCopy();
  if (ConditionNum <= 1) {
    ui.radioButton_and->setEnabled(false);
    ui.radioButton_or->setEnabled(false);
  }
  // Deleting row 3 selects row 2; deleting row 0 selects the new first row.
  if (ui.list_conditon->count() > 0)
    ui.list_conditon->setCurrentRow(row > 0 ? row - 1 : 0);
}

}  // namespace Orvex
