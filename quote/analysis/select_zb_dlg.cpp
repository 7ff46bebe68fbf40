#include "quote/analysis/select_zb_dlg.h"

#include <QCoreApplication>
#include <QHash>

#include "common/dialogs/message_box.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/formular_c.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/analysis/select_zb_form.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"

namespace {

QWidget* formRow(QDialog* dialog, const char* name, const QRect& geometry, QHBoxLayout*& layout,
                 const char* layoutName) {
  auto* widget = new QWidget(dialog);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  layout = new QHBoxLayout(widget);
  layout->setObjectName(QString::fromLatin1(layoutName));
  layout->setSpacing(6);
  layout->setContentsMargins(0, 0, 0, 0);
  return widget;
}

QLabel* rowLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  label->setMaximumWidth(90);
  return label;
}

}  // namespace

void Ui_CSelectZbDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CSelectZbDlg"));
  dialog->resize(591, 444);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setGeometry(QRect(0, 0, 591, 30));
  ZBTree = new QTreeWidget(dialog);
  ZBTree->setObjectName(QStringLiteral("ZBTree"));
  ZBTree->setGeometry(QRect(10, 40, 271, 391));
  ZBTree->setColumnCount(1);
  ZBTree->headerItem()->setText(0, QStringLiteral("1"));
  ZBTree->setHeaderHidden(true);
  frame = new QFrame(dialog);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setGeometry(QRect(290, 40, 291, 101));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  frame->setStyleSheet(QStringLiteral("border:none;background:transparent;color:#ffffff;"));
  pushButton_reset = new QPushButton(dialog);
  pushButton_reset->setObjectName(QStringLiteral("pushButton_reset"));
  pushButton_reset->setGeometry(QRect(390, 150, 85, 30));
  horizontalLayoutWidget =
      formRow(dialog, "horizontalLayoutWidget", QRect(290, 200, 291, 31), horizontalLayout, "horizontalLayout");
  label = rowLabel(horizontalLayoutWidget, "label");
  horizontalLayout->addWidget(label);
  comboBox_period = new QComboBox(horizontalLayoutWidget);
  comboBox_period->setObjectName(QStringLiteral("comboBox_period"));
  horizontalLayout->addWidget(comboBox_period);
  horizontalLayoutWidget_2 =
      formRow(dialog, "horizontalLayoutWidget_2", QRect(290, 250, 291, 31), horizontalLayout_2, "horizontalLayout_2");
  label_2 = rowLabel(horizontalLayoutWidget_2, "label_2");
  horizontalLayout_2->addWidget(label_2);
  comboBox_zbLine = new QComboBox(horizontalLayoutWidget_2);
  comboBox_zbLine->setObjectName(QStringLiteral("comboBox_zbLine"));
  comboBox_zbLine->setEditable(false);
  horizontalLayout_2->addWidget(comboBox_zbLine);
  horizontalLayoutWidget_3 =
      formRow(dialog, "horizontalLayoutWidget_3", QRect(290, 300, 291, 31), horizontalLayout_3, "horizontalLayout_3");
  label_3 = rowLabel(horizontalLayoutWidget_3, "label_3");
  horizontalLayout_3->addWidget(label_3);
  lineEdit_zbName = new QLineEdit(horizontalLayoutWidget_3);
  lineEdit_zbName->setObjectName(QStringLiteral("lineEdit_zbName"));
  horizontalLayout_3->addWidget(lineEdit_zbName);
  pushButton_ok = new QPushButton(dialog);
  pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
  pushButton_ok->setGeometry(QRect(350, 400, 75, 30));
  pushButton_cancel = new QPushButton(dialog);
  pushButton_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
  pushButton_cancel->setGeometry(QRect(440, 400, 75, 30));
  retranslateUi(dialog);
}

void Ui_CSelectZbDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CSelectZbDlg", text); };
  dialog->setWindowTitle(tr("选择指标"));
  pushButton_reset->setText(tr("恢复默认"));
  label->setText(tr("分析周期: "));
  label_2->setText(tr("指标线: "));
  label_3->setText(tr("指标名称: "));
  pushButton_ok->setText(tr("确定"));
  pushButton_cancel->setText(tr("取消"));
}

namespace {

const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CSelectZbDlg>();
const int kFormulaType = qRegisterMetaType<SelfIndex*>("SelfIndex*");

}  // namespace

namespace Orvex {

const QVector<int>& CSelectZbDlg::listedPeriods() {
  static const QVector<int> periods{PERIOD_MIN5,  PERIOD_MIN15, PERIOD_MIN30,   PERIOD_MIN60, PERIOD_DAY,
                                    PERIOD_WEEK,  PERIOD_MONTH, PERIOD_QUARTER, PERIOD_YEAR};
  return periods;
}

CSelectZbDlg::CSelectZbDlg(QWidget* parent) : CSelectZbDlg(contextFor(parent), false, parent) {}

CSelectZbDlg::CSelectZbDlg(bool modify, QWidget* parent) : CSelectZbDlg(contextFor(parent), modify, parent) {}

CSelectZbDlg::CSelectZbDlg(COrvexGlobal& context, bool modify, QWidget* parent)
    : CMovableUI<QDialog>(parent), context_(context), ui_(std::make_unique<Ui_CSelectZbDlg>()), modify_(modify) {
  (void)registered;
  (void)kFormulaType;
  ui_->setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui_->caption->setTitle(windowTitle());
  kernel_ = NewCalcKernel();
  ui_->ZBTree->setHeaderHidden(true);
  const char* periods[] = {"5分钟", "15分钟", "30分钟", "60分钟", "日线", "周线", "月线", "季线", "年线"};
  for (const char* p : periods)
    ui_->comboBox_period->addItem(tr(p));
  InitZbTree();
  panel_ = new CDescFormDlg(context_, this);
  panel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  panel_->setGeometry(ui_->frame->geometry());
  panel_->SetKernel(kernel_);
  connect(panel_, &CDescFormDlg::dynChangeZbParam, this, &CSelectZbDlg::dynChangeZbParam);
  connect(ui_->pushButton_ok, &QPushButton::clicked, this, &CSelectZbDlg::OnOk);
  connect(ui_->pushButton_cancel, &QPushButton::clicked, this, &CSelectZbDlg::OnCancel);
  connect(ui_->pushButton_reset, &QPushButton::clicked, this, &CSelectZbDlg::OnReset);
  connect(ui_->ZBTree, &QTreeWidget::itemClicked, this, &CSelectZbDlg::OnTreeItemClicked);
  connect(ui_->comboBox_zbLine, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CSelectZbDlg::lineChanged);
  connect(ui_->comboBox_period, QOverload<int>::of(&QComboBox::activated), this, &CSelectZbDlg::periodPicked);
}

CSelectZbDlg::~CSelectZbDlg() {
  delete panel_;
  if (kernel_)
    DelCalcKernel(kernel_);
}

bool CSelectZbDlg::Init(SelfIndex* formula, Period period, int line, QString name) {
  formula_ = formula;
  if (!formula)
    return false;
  period_ = period;
  output_ = line;
  name_ = std::move(name);
  applied_ = false;
  return true;
}

void CSelectZbDlg::InitZbTree() {
  QTreeWidget* tree = ui_->ZBTree;
  tree->clear();
  auto* root = new QTreeWidgetItem(tree, QStringList{tr("技术指标")});
  QHash<uint32_t, QTreeWidgetItem*> groups;
  int count = 0;
  const FGroupInfo* list = GetGroupInfo(0, &count);
  for (int i = 0; list && i < count; ++i) {
    const uint32_t key = list[i].nkey;  // packed record
    if (groups.contains(key))
      continue;
    groups.insert(key, new QTreeWidgetItem(root, QStringList{fromGBK(list[i].szgrp)}));
  }
  ISelfFace* face = context_.SelfFace();
  const int n = face ? face->GetSelfNum(0) : 0;
  for (int i = 0; i < n; ++i) {
    SelfIndex* f = face->GetIndexInfo(0, i);
    const uint32_t key = f ? uint32_t(f->ngrp) : 0;
    QTreeWidgetItem* group = f ? groups.value(key) : nullptr;
    if (!group)
      continue;
    auto* item = new QTreeWidgetItem(group, QStringList{fromGBK(f->code) + QLatin1Char(' ') + fromGBK(f->name)});
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(f)));
  }
  tree->expandItem(root);
}

QTreeWidgetItem* CSelectZbDlg::rowOf(const SelfIndex* formula) const {
  if (!formula)
    return nullptr;
  for (QTreeWidgetItemIterator it(ui_->ZBTree); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).value<void*>() == formula)
      return *it;
  }
  return nullptr;
}

void CSelectZbDlg::OnTreeItemClicked(QTreeWidgetItem* item, int) {
  auto* f = item ? static_cast<SelfIndex*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
  if (f)
    showFormula(f);
}

void CSelectZbDlg::showFormula(SelfIndex* f) {
  if (!kernel_)
    return;
  kernel_->ChangeFormular(f->nset, f->code);
  panel_->HideSelf();
  panel_->SetStatus(f, period_, false);
  int n = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(n);
  QComboBox* lines = ui_->comboBox_zbLine;
  filling_ = true;
  lines->clear();
  for (int i = 0; outputs && i < n; ++i) {
    // Outputs with a positive draw kind are not drawn as lines. The kernel
    // keeps names in lower case; the language ignores case.
    if (static_cast<int8_t>(outputs[i].cDrawKind) <= 0)
      lines->addItem(fromGBK(outputs[i].szName).toUpper(), i);
  }
  filling_ = false;
  if (f == formula_) {
    lines->setCurrentIndex(lines->findData(output_));
  } else {
    formula_ = f;
    output_ = lines->count() > 0 ? lines->itemData(0).toInt() : 0;
    lines->setCurrentIndex(lines->count() > 0 ? 0 : -1);
  }
}

void CSelectZbDlg::lineChanged(int row) {
  if (filling_)
    return;
  const QVariant data = row >= 0 ? ui_->comboBox_zbLine->itemData(row) : QVariant();
  output_ = data.isValid() ? data.toInt() : 0;
}

void CSelectZbDlg::periodPicked(int row) {
  if (row < 0 || row >= listedPeriods().size())
    return;
  period_ = Period(listedPeriods()[row]);
  if (formula_) {
    panel_->HideSelf();
    panel_->SetStatus(formula_, period_, false);
  }
}

void CSelectZbDlg::applyPresets() {
  if (applied_)
    return;
  applied_ = true;
  ui_->comboBox_period->setCurrentIndex(listedPeriods().indexOf(period_));
  ui_->lineEdit_zbName->setText(name_);
  if (!formula_)
    return;
  if (QTreeWidgetItem* item = rowOf(formula_)) {
    ui_->ZBTree->setCurrentItem(item);
    ui_->ZBTree->scrollToItem(item);
  }
  showFormula(formula_);
}

void CSelectZbDlg::showEvent(QShowEvent* event) {
  applyPresets();
  CMovableUI<QDialog>::showEvent(event);
}

void CSelectZbDlg::OnOk() {
  if (formula_ && ui_->comboBox_zbLine->count() == 0) {
    CMessageBox::message(this, QMessageBox::Warning, tr("该指标没有可选的指标线!"));
    return;
  }
  name_ = ui_->lineEdit_zbName->text();
  if (name_.isEmpty() && formula_)
    name_ = fromGBK(formula_->code) + QLatin1Char('.') + ui_->comboBox_zbLine->currentText();
  if (formula_) {
    QVector<double> values(kParams, 0.0);
    panel_->GetCurrData(values.data());
    params_ = values;
  }
  accept();
}

void CSelectZbDlg::OnCancel() { reject(); }

void CSelectZbDlg::OnReset() {
  if (!formula_ || !kernel_)
    return;
  int n = 0;
  ParamInfoEx** records = kernel_->GetRegPara(n);
  for (int i = 0; records && i < n; ++i) {
    records[i]->dValue = records[i]->dDefault;
    if (period_ >= 0 && period_ < int(sizeof records[i]->dValues / sizeof(double)))
      records[i]->dValues[period_] = records[i]->dDefault;
  }
  // The panel merges the stored values first: the defaults are stored.
  if (records && n > 0)
    WriteParamToDB(formula_->nset, formula_->code, n, records);
  panel_->HideSelf();
  panel_->SetStatus(formula_, period_, false);
}

}  // namespace Orvex
