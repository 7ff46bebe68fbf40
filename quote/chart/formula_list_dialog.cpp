// The formula list dialog with its form, and the usage dialog.
#include "quote/chart/formula_list_dialog.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMetaObject>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/formula_list_form.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"

// Lets the user pick a formula from a table, look at its parameters and read its usage text. The
// form class creates the widgets, and the dialog fills the table from the catalogue or from the
// configured special formulas. A hidden third column holds each row's catalogue index, through
// which clicks, the usage button and OK find the record again. The dialog owns one calculation
// kernel and lends it to the parameter panel, so the two must be separated before the kernel is
// deleted. OK leaves the index in chosen_.
void Ui_CAllZSDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CAllZSDlg"));
  dialog->resize(604, 366);
  buttonDesc = new QPushButton(dialog);
  buttonDesc->setObjectName(QStringLiteral("buttonDesc"));
  buttonDesc->setGeometry(QRect(510, 160, 75, 23));
  buttonOk = new QPushButton(dialog);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setGeometry(QRect(510, 220, 75, 23));
  buttonCancel = new QPushButton(dialog);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  buttonCancel->setGeometry(QRect(510, 280, 75, 23));
  tableZb = new QTableWidget(dialog);
  tableZb->setColumnCount(2);
  // The header items must exist before retranslateUi() runs, which sets their text without a null
  // check.
  tableZb->setHorizontalHeaderItem(0, new QTableWidgetItem());
  tableZb->setHorizontalHeaderItem(1, new QTableWidgetItem());
  tableZb->setObjectName(QStringLiteral("tableZb"));
  tableZb->setGeometry(QRect(7, 43, 330, 315));
  tableZb->setFixedSize(330, 315);
  frame = new QFrame(dialog);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setGeometry(QRect(340, 43, 145, 315));
  frame->setFixedSize(145, 315);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Raised);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setGeometry(QRect(0, 0, 600, 30));
  caption->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
  retranslateUi(dialog);
  // Matches slots to widgets by object name, so it has to follow the setObjectName() calls.
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_CAllZSDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CAllZSDlg", text); };
  dialog->setWindowTitle(tr("CAllZSDlg"));
  buttonDesc->setText(tr("用法注释"));
  buttonOk->setText(tr("确定"));
  buttonCancel->setText(tr("取消"));
  tableZb->horizontalHeaderItem(0)->setText(tr("名称"));
  tableZb->horizontalHeaderItem(1)->setText(tr("说明"));
}

namespace Orvex {

namespace {

constexpr int kRowHeight = 16;
// Bit of ndrawmode that a formula needs to be offered for overlaying.
constexpr uint32_t kMainChartFormula = 0x1;

}  // namespace

CAllZSDlg::CAllZSDlg(QWidget* parent) : CAllZSDlg(COrvexGlobal::Instance(), parent) {}

CAllZSDlg::CAllZSDlg(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context), ui_(std::make_unique<Ui_CAllZSDlg>()), kernel_(NewCalcKernel()) {
  // Creates the widgets that the rest of the constructor works on, so it comes first.
  ui_->setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

  QTableWidget* table = ui_->tableZb;
  table->horizontalHeader()->setStretchLastSection(true);
  // Adds the column for the catalogue index to the form's two; it is hidden below because it
  // serves only as a lookup key.
  table->setColumnCount(3);
  table->setColumnWidth(0, 100);
  table->setColumnWidth(1, 200);
  table->setColumnHidden(2, true);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table, &QTableWidget::cellClicked, this, &CAllZSDlg::onListItemClicke);

  // Being a child of the frame, the panel is deleted by Qt along with the widgets, not by this
  // class.
  panel_ = new CDescFormDlg(context_, ui_->frame);
  panel_->setGeometry(0, 0, ui_->frame->width(), ui_->frame->height());
  panel_->SetKernel(kernel_);
  panel_->SetStatus(nullptr, slot_, readOnly_);

  // Replaces the 604 by 366 size set by the form.
  setFixedSize(590, 360);
  connect(ui_->buttonDesc, &QPushButton::clicked, this, &CAllZSDlg::OnDescbtn);
  connect(ui_->buttonOk, &QPushButton::clicked, this, &CAllZSDlg::OnOk);
  connect(ui_->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The panel outlives this body, since child widgets go only in the QWidget destructor. It must let
// go of the kernel before the kernel is deleted.
CAllZSDlg::~CAllZSDlg() {
  panel_->SetKernel(nullptr);
  if (kernel_)
    DelCalcKernel(kernel_);
}

// Sets what to list and rebuilds the table at once. The slot is handed to the panel with the next
// clicked formula.
void CAllZSDlg::Init(int kind, int slot, QString currentName, bool overlay) {
  kind_ = kind;
  slot_ = slot;
  currentName_ = std::move(currentName);
  overlay_ = overlay;
  FillUIContent();
}

// Any kind other than 0, or an overlay choice, lists the catalogue; kind 0 without overlay lists
// the special formulas named in the configuration.
void CAllZSDlg::FillUIContent() {
  QTableWidget* table = ui_->tableZb;
  ISelfFace* face = context_.SelfFace();
  table->clearContents();
  // The index is the formula's place in the catalogue, which differs from the row as soon as an
  // entry has been skipped.
  const auto fill = [table](int row, const SelfIndex& record, int index) {
    table->setRowHeight(row, kRowHeight);
    table->setItem(row, 0, new QTableWidgetItem(fromGBK(record.code)));
    table->setItem(row, 1, new QTableWidgetItem(fromGBK(record.name)));
    table->setItem(row, 2, new QTableWidgetItem(QString::number(index)));
  };
  if (kind_ != 0 || overlay_) {
    const int n = face ? face->GetSelfNum(short(kind_)) : 0;
    table->setRowCount(std::max(n, 0));
    int row = 0;
    for (int i = 0; i < n; ++i) {
      const SelfIndex* record = face->GetIndexInfo(short(kind_), i);
      // Kind 0 gets here only for overlays, so only then are formulas filtered by their draw mode.
      if (!record || (kind_ == 0 && !(uint32_t(record->ndrawmode) & kMainChartFormula)))
        continue;
      fill(row++, *record, i);
    }
    switch (kind_) {
      case 0:
        setWindowTitle(tr("请选择可叠加的指标公式"));
        break;
      case 2:
        setWindowTitle(tr("交易系统指示"));
        break;
      case 3:
        setWindowTitle(tr("五彩K线指示"));
        break;
      default:
        setWindowTitle(QString());
        break;
    }
    return;
  }
  const QStringList& titles = context_.config().getAllSpecialZBTitle();
  table->setRowCount(titles.size());
  int row = 0;
  for (const QString& title : titles) {
    // The configuration holds the key in UTF-8, while the catalogue is searched in GBK.
    const QByteArray key = toGBK(QString::fromUtf8(context_.config().getSpecialZB(title).key));
    SelfIndex* record = face ? face->GetIt(0, key.constData()) : nullptr;
    if (!record)
      continue;
    // The extra zero byte terminates a code that fills its whole field.
    char code[sizeof record->code + 1] = {};
    std::memcpy(code, record->code, sizeof record->code);
    // Looked up in set 0, which matches kind_ in this branch, so GetIndexInfo() with kind_ later
    // finds the same record.
    fill(row++, *record, face->GetIndexNo(0, code));
  }
}

// Gives -1 when no row is selected, or when the row has no index item or no number in it; callers
// test for a negative index.
int CAllZSDlg::GetCurZBIndex(int row, int) const {
  const QTableWidgetItem* item = row >= 0 ? ui_->tableZb->item(row, 2) : nullptr;
  bool ok = false;
  const int index = item ? item->text().toInt(&ok) : -1;
  return ok ? index : -1;
}

void CAllZSDlg::onListItemClicke(int row, int col) {
  if (row < 0)
    return;
  const int index = GetCurZBIndex(row, col);
  ISelfFace* face = context_.SelfFace();
  SelfIndex* record = index >= 0 && face ? face->GetIndexInfo(short(kind_), index) : nullptr;
  if (!record || !kernel_)
    return;
  // The kernel is switched to the clicked formula before the panel receives it and shows the
  // record's status.
  kernel_->ChangeFormular(record->nset, record->code);
  panel_->SetKernel(kernel_);
  panel_->HideSelf();
  panel_->SetStatus(record, slot_, readOnly_);
}

void CAllZSDlg::OnDescbtn() {
  const int index = GetCurZBIndex(ui_->tableZb->currentRow(), 0);
  ISelfFace* face = context_.SelfFace();
  const SelfIndex* record = index >= 0 && face ? face->GetIndexInfo(short(kind_), index) : nullptr;
  if (!record)
    return;
  CDescZBDlg dialog(context_, nullptr);
  // Passes set and code rather than the record; the usage dialog looks the formula up itself.
  dialog.Init(record->nset, record->code);
  dialog.exec();
}

// Without a usable row OK acts like cancel, and chosen_ is then -1.
void CAllZSDlg::OnOk() {
  chosen_ = GetCurZBIndex(ui_->tableZb->currentRow(), 0);
  if (chosen_ >= 0)
    accept();
  else
    reject();
}

CDescZBDlg::CDescZBDlg(QWidget* parent) : CDescZBDlg(COrvexGlobal::Instance(), parent) {}

// The caption's 42 pixels and the text's 234 add up to the fixed height of 276.
CDescZBDlg::CDescZBDlg(COrvexGlobal& context, QWidget* parent) : QDialog(parent), context_(context) {
  setFixedSize(372, 276);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  caption_ = new CCaptionBar(this);
  caption_->setGeometry(0, 0, 372, 42);
  text_ = new QTextEdit(this);
  text_->setReadOnly(true);
  text_->setGeometry(0, 42, 372, 234);
}

// A null code, an unknown formula or one without a description leaves the text empty; the title is
// set regardless.
void CDescZBDlg::Init(int set, const char* code) {
  ISelfFace* face = context_.SelfFace();
  const SelfIndex* record = face && code ? face->GetIt(short(set), code) : nullptr;
  text_->setText(record && record->introdue ? fromGBK(record->introdue) : QString());
  setWindowTitle(fromGBK(code ? code : "") + tr(" 指标用法"));
}

}  // namespace Orvex
