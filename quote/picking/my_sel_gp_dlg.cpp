// CMySelGpDlg: construction, the condition tree and the condition inputs
// that follow the chosen tree item and operator.
#include "quote/picking/my_sel_gp_dlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "common/dialogs/message_box.h"
#include "common/platform/program_ending.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/formular_c.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/facade/config.h"
#include "quote/picking/condition_load_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/text_codec.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"
#include "quote/strategy/pick_clock.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Builds the stock-picking dialog and keeps its condition inputs in step with the chosen tree item
// and operator. The constructor makes the kernel first, then the panel that borrows it, the tree
// and the plan, and connects the signals last. A click on a tree leaf stores a kind and an index,
// loads a formula into the kernel if the leaf is one, and rebuilds the combo boxes from the
// kernel's outputs. When the catalogue changes, the selection is found again by formula code.
// Closing is put off while a run is active and otherwise passes the question about unsaved
// conditions.
const bool registered = COrvexGlobal::registerDialog<CMySelGpDlg>();

constexpr int kPeriods = 13;
// A row of the period box: row p is filled with Period(p), so the row number is passed on as the
// period without a lookup.
constexpr int kDayPeriod = 4;
constexpr int kDefaultCategory = 6;
constexpr int kStartDays = 300;
constexpr int kParameterLines = 32;

const char* const kPrices[] = {"最高价", "开盘价", "最低价", "收盘价"};
// The position is the meaning: 0 to 2 compare, 3 to 5 rank, 6 and 7 cross, 8 to 11 take no
// operand. FillConInfo offers data items the first six, and OnSelChangeProcCombo tests these
// numbers, so a new order needs changes in both.
const char* const kOperators[] = {"等于", "大于", "小于", "排名为", "排名前", "排名后",
                                  "上穿", "下破", "上涨", "下跌", "上拐", "下拐"};

}  // namespace

CMySelGpDlg::CMySelGpDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : CMySelGpDlg(COrvexGlobal::Instance(), std::move(screenGroup), std::move(msgGroup), parent) {}

CMySelGpDlg::CMySelGpDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : QDialog(parent), context_(context), screenGroup_(std::move(screenGroup)), msgGroup_(std::move(msgGroup)) {
  // The constant exists for the side effect of its initialiser, the registration of the class;
  // naming it here avoids a warning about an unused variable.
  Q_UNUSED(registered);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.label_status->setText(tr("选股在盘后下载的日线数据中进行,请确保数据完整."));
  ui.progressBar->setValue(0);

  allFlag_ = false;
  selKind_ = selIndex_ = -1;
  sortFlag_ = false;
  kernel_ = NewCalcKernel();

  domains_ = {GpDomain_Struct{0, kDefaultCategory, context_.config().getGPType().value(kDefaultCategory)}};
  SetDomainStr();
  refreshDomainStocks();

  // Inside the group's frame and under its title, with the margins of the
  // form's other groups.
  paramFrame_ = new QFrame(ui.groupBox_param);
  paramFrame_->setObjectName(QStringLiteral("paramFrame"));
  paramFrame_->setFrameShape(QFrame::NoFrame);
  // The group's size must already be set by setupUi. A group of 300 x 200, for instance, gives a
  // frame at (10, 30) of 280 x 160.
  paramFrame_->setGeometry(QRect(QPoint(0, 0), ui.groupBox_param->size()).adjusted(10, 30, -10, -10));
  panel_ = new CDescFormDlg(context_, paramFrame_);
  panel_->setGeometry(QRect(QPoint(0, 0), paramFrame_->size()));
  panel_->SetKernel(kernel_);
  paramFrame_->hide();
  connect(panel_, &CDescFormDlg::dynChangeZbParam, this, &CMySelGpDlg::dynChangeZbParam);

  ShowTypeInfo();
  FillTree();
  // Needed before the connections below: followFormulaStore and refreshKeptCopy both use the plan.
  plan_ = std::make_unique<MyStrategy>(&context_);
  scratch_ = std::make_unique<SingleCon>();

  for (int p = 0; p < kPeriods; ++p)
    ui.comboBox_period->addItem(context_.config().getPeriodString(Period(p)));
  ui.comboBox_period->setCurrentIndex(kDayPeriod);

  ConditionNum = 0;
  ui.radioButton_and->setEnabled(false);
  ui.radioButton_or->setEnabled(false);
  ui.groupBox_explain->hide();
  ui.useExplainBtn->hide();
  ui.label_date->hide();
  ui.dateTimeEdit->hide();
  ui.dateTimeEdit->setEnabled(false);
  ui.ZBTree->setHeaderHidden(true);

  // Neither lambda looks at the checked state. With exclusive buttons Qt unchecks the old one
  // before the new one reports its own toggle, so the newly checked button writes allFlag_ last
  // and its value stays.
  connect(ui.radioButton_and, &QRadioButton::toggled, this, [this] { allFlag_ = true; });
  connect(ui.radioButton_or, &QRadioButton::toggled, this, [this] { allFlag_ = false; });
  const QDateTime now = PickNow();
  ui.dateTimeEdit->setDateTime(now);
  calcEnd_ = now;
  calcStart_ = now.addDays(-kStartDays);
  running_ = false;
  idle_ = true;
  connect(ui.addConditionBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnAddcondition);
  connect(ui.delConditionBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnDelCondition);
  connect(ui.loadConditionBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnLoadCondition);
  connect(ui.saveConditionBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnSaveCondition);
  connect(ui.useExplainBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnIndexInfomation);
  connect(ui.changDomainBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnChangeDomain);
  connect(ui.comboBox_proc, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CMySelGpDlg::OnSelChangeProcCombo);
  connect(ui.closeBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnCancel);
  connect(ui.executeBtn, &QPushButton::clicked, this, &CMySelGpDlg::OnExecute);
  connect(ui.ZBTree, &QTreeWidget::itemClicked, this, &CMySelGpDlg::OnTreeItemClicked);
  connect(&context_, &COrvexGlobal::formulaStoreChanged, this, &CMySelGpDlg::followFormulaStore);
  // The explanation text is part of the plan's bytes, so typing in it outdates the kept copy just
  // as a changed condition does.
  connect(ui.textEdit_explain, &QTextEdit::textChanged, this, &CMySelGpDlg::refreshKeptCopy);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);

  downloadZSKLineData();
}

CMySelGpDlg::~CMySelGpDlg() {
  // The copy is registered under this pointer; left in place, it could still be written after the
  // dialog is gone.
  orvex::KeptCopies::shared().drop(this);
  // The panel borrows the kernel: it goes first.
  delete paramFrame_;
  plan_.reset();
  scratch_.reset();
  DelCalcKernel(kernel_);
}

QString CMySelGpDlg::planFolder() const { return CConditionLoadDlg::planFolder(context_).path(); }

void CMySelGpDlg::closeEvent(QCloseEvent* event) {
  // The run's loop is still on the stack: stop it and close once it ended.
  if (running_ || !idle_) {
    running_ = false;
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  // For a visible dialog QDialog calls reject() from here and ignores the event if the dialog is
  // still visible afterwards, so the question about unsaved conditions also covers closing the
  // window.
  QDialog::closeEvent(event);
}

void CMySelGpDlg::reject() {
  if (running_ || !idle_) {
    running_ = false;
    closeAfterRun_ = true;
    return;
  }
  if (!mayDropConditions())
    return;
  QDialog::reject();
}

bool CMySelGpDlg::mayDropConditions() {
  if (orvex::keptWithoutAsking(*this))
    return true;  // nobody to ask
  // An emptied plan counts as nothing to save, even though deleting its conditions changed it, and
  // a hidden dialog does not ask.
  if (!conditionsChanged_ || ConditionNum == 0 || !isVisible())
    return true;
  // Every loop ends after the answer of a closing program: no staying.
  const bool closing = orvex::programClosing();
  const int answer = CMessageBox::message(this, QMessageBox::Warning, tr("选股条件已修改\n是否保存修改?"), tr("选股器"),
                                          closing ? QMessageBox::Yes | QMessageBox::No
                                                  : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) {
    OnSaveCondition();
    if (closing && conditionsChanged_)
      keepUnsavedWork();  // the name was not given
    // OnSaveCondition clears conditionsChanged_ once the file is written. A cancelled name prompt
    // or a failed write leaves it set, so outside a closing program the dialog stays open with its
    // conditions.
    return closing || !conditionsChanged_;
  }
  return closing || answer == QMessageBox::No;
}

void CMySelGpDlg::refuse(const QString& text) { CMessageBox::message(this, QMessageBox::Critical, text); }

void CMySelGpDlg::SetDomainStr() {
  QStringList names;
  for (const GpDomain_Struct& d : domains_)
    names << d.name;
  ui.lineEdit_domain->setText(names.join(QLatin1Char(' ')));
}

// domainStocks_ and the total shown are derived from domains_, so this has to follow each change
// of domains_.
void CMySelGpDlg::refreshDomainStocks() {
  FiltMulGpDomain(context_, domains_.constData(), domains_.size(), domainStocks_);
  ui.totalGPNum->setText(QString::number(domainStocks_.size()));
}

// Leaves carry the formula set and the index within it, the pair OnTreeItemClicked reads back.
// Group nodes carry groupKind, 10000 or more, which no leaf kind reaches.
void CMySelGpDlg::fillFormulaNode(QTreeWidgetItem* node, short set, int groupKind) {
  ISelfFace* face = context_.SelfFace();
  int count = 0;
  const FGroupInfo* groups = GetGroupInfo(set, &count);
  QHash<uint32_t, QTreeWidgetItem*> byKey;
  QTreeWidgetItem* fallback = nullptr;
  if (groups && count > 0) {
    for (int i = 0; i < count; ++i) {
      // Copied to a local because the hash takes its key by reference, and a reference to a packed
      // member could be misaligned.
      const uint32_t key = groups[i].nkey;  // packed record
      // On a repeated key the first name wins; a second node would stay empty, since formulas find
      // their group through the hash.
      if (byKey.contains(key))
        continue;
      auto* item = new QTreeWidgetItem(node, QStringList{fromGBK(groups[i].szgrp)});
      item->setData(0, Qt::UserRole, groupKind);
      item->setData(0, Qt::UserRole + 1, qint64(key));
      byKey.insert(key, item);
    }
    // A group of the catalogue with this key serves as the fallback, so a second one is not added
    // beside it.
    fallback = byKey.value(uint32_t(kOtherGroup));
    if (!fallback) {
      fallback = new QTreeWidgetItem(node, QStringList{tr("其他")});
      fallback->setData(0, Qt::UserRole, groupKind);
      fallback->setData(0, Qt::UserRole + 1, kOtherGroup);
    }
  }
  const int n = face ? face->GetSelfNum(set) : 0;
  for (int i = 0; i < n; ++i) {
    const SelfIndex* f = face->GetIndexInfo(set, i);
    // Hidden formulas are skipped but still counted by i, so the index stored in a leaf remains
    // the catalogue's index and not the row in the tree.
    if (!f || f->level < 0)
      continue;
    const uint32_t group = f->ngrp;  // packed record
    // An unknown group key leads to the fallback group. Without a group table there is no
    // fallback, and the formulas hang directly under the top node.
    QTreeWidgetItem* parent = fallback ? byKey.value(group, fallback) : node;
    auto* leaf = new QTreeWidgetItem(parent, QStringList{fromGBK(f->code) + QLatin1Char(' ') + fromGBK(f->name)});
    leaf->setData(0, Qt::UserRole, int(set));
    leaf->setData(0, Qt::UserRole + 1, i);
  }
}

void CMySelGpDlg::FillTree() {
  QTreeWidget* tree = ui.ZBTree;
  // Deletes the old items, so no item pointer may be kept across a refill; the selection survives
  // in selKind_, selIndex_ and selCode_.
  tree->clear();
  auto top = [tree](const QString& text, int kind) {
    auto* node = new QTreeWidgetItem(tree, QStringList{text});
    node->setData(0, Qt::UserRole, kind);
    return node;
  };
  fillFormulaNode(top(tr("指标选股"), 0), 0, kGroupKind);
  QTreeWidgetItem* finance = top(tr("财务选股"), 1);
  QTreeWidgetItem* quotes = top(tr("行情选股"), 2);  // the quote items: 现价 to 量比
  for (const CustCon& item : g_nCustCon) {
    QTreeWidgetItem* parent = item.cls == 0 ? finance : item.cls == 1 ? quotes : nullptr;
    if (!parent)
      continue;
    auto* leaf = new QTreeWidgetItem(parent, QStringList{item.name});
    // Both branches use kind 2: from here on the id alone tells the items apart, and DynaShow
    // looks it up with FindCustCon.
    leaf->setData(0, Qt::UserRole, 2);
    leaf->setData(0, Qt::UserRole + 1, int(item.id));
  }
  // The top node's kind is 3, but its leaves get kind 1 from the set passed here; clicks on the
  // top node itself are ignored.
  fillFormulaNode(top(tr("条件选股"), 3), 1, kGroupKind + 1);
}

void CMySelGpDlg::OnTreeItemClicked(QTreeWidgetItem* item, int) {
  if (!item || !item->parent())
    return;
  selKind_ = short(item->data(0, Qt::UserRole).toInt());
  selIndex_ = short(item->data(0, Qt::UserRole + 1).toLongLong());
  ui.useExplainBtn->setEnabled(true);
  ui.dateTimeEdit->setEnabled(true);
  // The kind has to be tested too: a group key is cut to a short above and may get either sign.
  // The fallback key 2093844373, for example, becomes -30827, while another key could come out
  // positive.
  const bool leaf = selKind_ <= 9999 && selIndex_ >= 0;
  ui.dateTimeEdit->setVisible(leaf);
  ui.useExplainBtn->setVisible(leaf);
  ui.label_date->setVisible(leaf);
  ui.comboBox_ortherline->clear();
  ui.comboBox_mainLine->clear();
  unit_.clear();
  ui.label_dyna->setText(unit_);
  if (selKind_ == 2) {
    ui.label_date->hide();
    ui.dateTimeEdit->hide();
    ui.useExplainBtn->hide();
    DynaShow();
  } else if (selKind_ == 0 || selKind_ == 1) {
    ISelfFace* face = context_.SelfFace();
    formula_ = face ? face->GetIndexInfo(selKind_, selIndex_) : nullptr;
    // Keeps the code beside the pointer, because formula_ refers to a catalogue record that has to
    // be looked up again after a change. qstrnlen stops at the field's size when the code fills it
    // without a terminator.
    selCode_ = formula_ ? QByteArray(formula_->code, int(qstrnlen(formula_->code, sizeof formula_->code))) : QByteArray();
    // Must come before ShowConInfo and FillConInfo, which list the outputs of the formula the
    // kernel holds.
    if (formula_ && kernel_)
      kernel_->ChangeFormular(formula_->nset, formula_->code);
  }
  // The order matters: hide the inputs, show those that fit the kind, then fill them. ShowConInfo
  // hides no combo box itself, so without the first step those of the previous item would stay.
  ShowTypeInfo();
  ShowConInfo();
  FillConInfo();
}

void CMySelGpDlg::followFormulaStore() {
  ISelfFace* face = context_.SelfFace();
  if ((selKind_ == 0 || selKind_ == 1) && !selCode_.isEmpty() && face) {
    // A copy, since data() hands out a writable buffer and selCode_ must keep its value for the
    // next lookup.
    QByteArray code = selCode_;
    selIndex_ = short(face->GetIndexNo(selKind_, code.data()));
    formula_ = selIndex_ >= 0 ? face->GetIndexInfo(selKind_, selIndex_) : nullptr;
    if (!formula_) {
      selCode_.clear();
      paramFrame_->hide();
    }
    // The parameter panel stores its values under its record's code: it
    // takes the record where it now is, or none.
    panel_->SetStatus(formula_, ui.comboBox_period->currentIndex(), false);
  }
  // Refilled even when nothing is selected: the leaves store catalogue indexes, which may have
  // shifted.
  FillTree();
  const QStringList gone = plan_->followFormulaStore();
  for (const QString& text : gone)
    qWarning().noquote() << QStringLiteral("stock picking condition %1: its formula is no longer in the catalogue").arg(text);
  // The status line has room for one name and takes the first; the log above gets each text in
  // gone.
  const QStringList without = plan_->conditionsWithoutFormula();
  if (!without.isEmpty())
    ui.label_status->setText(tr("%1的公式已被删除").arg(without.first()));
}

void CMySelGpDlg::ShowTypeInfo() {
  paramFrame_->hide();
  ui.comboBox_mainLine->hide();
  ui.comboBox_proc->hide();
  ui.comboBox_ortherline->hide();
}

void CMySelGpDlg::ShowConInfo() {
  if (selKind_ == 0 || selKind_ == 1) {
    paramFrame_->show();
    panel_->show();
    panel_->SetKernel(kernel_);
    panel_->HideSelf();
    panel_->SetStatus(formula_, ui.comboBox_period->currentIndex(), false);
  }
  // A data item is itself the left side of the condition, so the main line box stays hidden.
  if (selKind_ == 2) {
    ui.comboBox_proc->show();
    ui.comboBox_ortherline->show();
  }
  if (selKind_ == 0 && kernel_) {
    int n = 0;
    const OutVarInfo* outputs = kernel_->GetOutPut(n);
    bool visible = false;
    // The cast makes the test independent of whether plain char is signed: a kind stored as 0xFF
    // counts as -1 and therefore as visible.
    for (int i = 0; outputs && i < n; ++i)
      visible |= int8_t(outputs[i].cDrawKind) <= 0;
    if (visible) {
      ui.comboBox_mainLine->show();
      ui.comboBox_proc->show();
      ui.comboBox_ortherline->show();
    }
  }
}

// For these draw modes addLineEntries puts the four price names ahead of the formula's outputs.
bool CMySelGpDlg::priced() const { return formula_ && (formula_->ndrawmode == 1 || formula_->ndrawmode == 4); }

// Fills both the main and the other box, so their texts are spelled alike and RefreshOther can
// find the main line by an exact, case-sensitive match.
void CMySelGpDlg::addLineEntries(QComboBox* box) const {
  if (priced()) {
    for (const char* price : kPrices)
      box->addItem(tr(price));
  }
  int n = 0;
  const OutVarInfo* outputs = kernel_ ? kernel_->GetOutPut(n) : nullptr;
  // The kernel keeps names in lower case; the language ignores case.
  for (int i = 0; outputs && i < n; ++i) {
    if (int8_t(outputs[i].cDrawKind) <= 0)
      box->addItem(fromGBK(outputs[i].szName).toUpper());
  }
}

void CMySelGpDlg::FillConInfo() {
  const bool dataItem = selKind_ == 2;
  const bool indicator = selKind_ == 0 && formula_;
  // A condition formula, kind 1, stands on its own: it gets no operator and no lines.
  if (!dataItem && !indicator)
    return;
  ui.comboBox_proc->clear();
  const int operators = dataItem ? 6 : 12;
  for (int i = 0; i < operators; ++i)
    ui.comboBox_proc->addItem(tr(kOperators[i]));
  if (indicator) {
    ui.comboBox_mainLine->clear();
    addLineEntries(ui.comboBox_mainLine);
  }
  ui.comboBox_mainLine->setCurrentIndex(ui.comboBox_mainLine->count() > 0 ? 0 : -1);
  ui.comboBox_proc->setCurrentIndex(0);
  // Adding the first operator to the empty box already selected row 0 and ran RefreshOther, before
  // the main line was refilled. Selecting row 0 again sends no signal, so the operand list has to
  // be rebuilt here.
  RefreshOther();
}

void CMySelGpDlg::RefreshOther() {
  if (selKind_ != 0 && selKind_ != 1)
    return;
  const QString main = ui.comboBox_mainLine->currentText();
  QComboBox* other = ui.comboBox_ortherline;
  other->clear();
  addLineEntries(other);
  // Takes the main line out of the operands, so that a line is not compared with itself.
  const int same = other->findText(main, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (same >= 0)
    other->removeItem(same);
  // Keeps the last operand where possible. With outputs DIF and DEA and last operand DEA, main
  // line DIF selects DEA; main line DEA has removed it, so the first entry, DIF, is taken. A last
  // operand foreign to this formula leaves nothing selected.
  const int last = other->findText(lastOperand_, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (last >= 0)
    other->setCurrentIndex(last);
  else if (lastOperand_ == main && other->count() > 0)
    other->setCurrentIndex(0);
  else
    other->setCurrentIndex(-1);
}

void CMySelGpDlg::DynaShow() {
  if (selKind_ != 2)
    return;
  const CustCon* item = FindCustCon(selIndex_);
  unit_ = item ? item->unit : QString();
  ui.label_dyna->setText(unit_);
}

void CMySelGpDlg::OnSelChangeProcCombo(int index) {
  if (index >= 0 && index <= 7)
    ui.comboBox_ortherline->show();
  // Coming back from a ranking operator, the lines and the unit it cleared are put back. Clearing
  // the operator box sends index -1, which matches no branch.
  if ((index >= 0 && index <= 2) || index == 6 || index == 7) {
    RefreshOther();
    DynaShow();
  } else if (index >= 3 && index <= 5) {
    // A ranking condition takes a bare count.
    ui.comboBox_ortherline->clear();
    unit_.clear();
    ui.label_dyna->setText(unit_);
  } else if (index >= 8 && index <= 11) {
    ui.comboBox_ortherline->hide();
  }
}

void CMySelGpDlg::EnableOther() {
  // Keep this list equal to the one in DisableOther, or a control stays disabled after a run.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.ZBTree, ui.dateTimeEdit, ui.addConditionBtn, ui.delConditionBtn, ui.loadConditionBtn,
           ui.saveConditionBtn, ui.radioButton_and, ui.radioButton_or, ui.changDomainBtn, ui.comboBox_period,
           ui.executeBtn})
    w->setEnabled(true);
  ShowConInfo();
  ui.label_dyna->show();
  ui.closeBtn->setText(tr("关闭"));
}

// The close button is left out on purpose of the list: it turns into the stop button, and OnCancel
// then clears running_.
void CMySelGpDlg::DisableOther() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.ZBTree, ui.dateTimeEdit, ui.addConditionBtn, ui.delConditionBtn, ui.loadConditionBtn,
           ui.saveConditionBtn, ui.radioButton_and, ui.radioButton_or, ui.changDomainBtn, ui.comboBox_period,
           ui.executeBtn})
    w->setEnabled(false);
  ShowTypeInfo();
  ui.label_dyna->hide();
  ui.closeBtn->setText(tr("停止选股"));
}

void CMySelGpDlg::OnCancel() {
  // Unlike reject(), this does not set closeAfterRun_: the stop button ends the run and leaves the
  // dialog open.
  if (running_ || !idle_) {
    running_ = false;
    return;
  }
  reject();
}

}  // namespace Orvex
