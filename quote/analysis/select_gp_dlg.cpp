#include "quote/analysis/select_gp_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>

#include "quote/facade/host/dialog_context.h"
#include "quote/analysis/select_gp_form.h"
#include "quote/facade/config.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/icon_grid.h"
#include "quote/services/keyguy/key_guy.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

void Ui_CSelectGPDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CSelectGPDlg"));
  dialog->resize(606, 431);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
  caption->setMinimumHeight(30);
  verticalLayout->addWidget(caption);
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  listClassify = new QListWidget(dialog);
  listClassify->setObjectName(QStringLiteral("listClassify"));
  listClassify->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
  listClassify->setMaximumWidth(120);
  horizontalLayout_2->addWidget(listClassify);
  verticalLayout_2 = new QVBoxLayout();
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  listType = new QListWidget(dialog);
  listType->setObjectName(QStringLiteral("listType"));
  listType->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
  listType->setMaximumHeight(140);
  verticalLayout_2->addWidget(listType);
  listStock = new QListWidget(dialog);
  listStock->setObjectName(QStringLiteral("listStock"));
  verticalLayout_2->addWidget(listStock);
  horizontalLayout_2->addLayout(verticalLayout_2);
  verticalLayout->addLayout(horizontalLayout_2);
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_3->setSpacing(8);
  horizontalLayout_3->setContentsMargins(8, 4, 8, 6);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  horizontalLayout_3->addWidget(label);
  editStock = new QLineEdit(dialog);
  editStock->setObjectName(QStringLiteral("editStock"));
  editStock->setEnabled(true);
  editStock->hide();
  horizontalLayout_3->addWidget(editStock);
  horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout_3->addItem(horizontalSpacer);
  buttonAllSel = new QPushButton(dialog);
  buttonAllSel->setObjectName(QStringLiteral("buttonAllSel"));
  horizontalLayout_3->addWidget(buttonAllSel);
  buttonOK = new QPushButton(dialog);
  buttonOK->setObjectName(QStringLiteral("buttonOK"));
  horizontalLayout_3->addWidget(buttonOK);
  buttonCancel = new QPushButton(dialog);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  horizontalLayout_3->addWidget(buttonCancel);
  verticalLayout->addLayout(horizontalLayout_3);
  retranslateUi(dialog);
}

void Ui_CSelectGPDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CSelectGPDlg", text); };
  dialog->setWindowTitle(tr("Form"));
  buttonAllSel->setText(tr("全选"));
  buttonOK->setText(tr("确定"));
  buttonCancel->setText(tr("取消"));
}

namespace {

const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CSelectGPDlg>();

// The type list shows this many rows of icons whole; more scroll, and the
// stock list below keeps the rest of the height.
constexpr int kTypeRows = 3;

// The security kinds the wizard offers (bits of GetStockType).
Orvex::StockCodeType wizardKinds() {
  Orvex::StockCodeType kinds{{0, 0, 0}};
  kinds.words[0] = (1ull << 1) | (1ull << 4) | (1ull << 5);
  kinds.words[1] = 1ull << 40;
  kinds.words[2] = 1ull << 33;
  return kinds;
}

// The item is complete before the list takes it: one insertion, no change
// notice per field.
QListWidgetItem* row(QListWidget* list, const QIcon& icon, const QString& text, int data) {
  auto* item = new QListWidgetItem(icon, text);
  item->setData(Qt::UserRole, data);
  list->addItem(item);
  return item;
}

}  // namespace

namespace Orvex {

CSelectGPDlg::CSelectGPDlg(QWidget* parent) : CSelectGPDlg(contextFor(parent), 0, false, parent) {}

CSelectGPDlg::CSelectGPDlg(int type, bool single, QWidget* parent)
    : CSelectGPDlg(contextFor(parent), type, single, parent) {}

CSelectGPDlg::CSelectGPDlg(COrvexGlobal& context, int type, bool single, QWidget* parent)
    : QDialog(parent), context_(context), ui_(std::make_unique<Ui_CSelectGPDlg>()) {
  (void)registered;
  ui_->setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setPurpose(type);
  setMultiSelect(!single);
  ui_->editStock->hide();
  ui_->editStock->setProperty("filter", QVariant::fromValue(wizardKinds()));
  keyguy_ = new CKeyGuy(context_, this);
  keyguy_->bindEdit(ui_->editStock, KEYGUY_TOP);
  connect(keyguy_, &CKeyGuy::keyguyFinished, this, &CSelectGPDlg::keyguyFinished);
  qApp->installEventFilter(this);
  InitCtrl();
  FillTypeList();
  connect(ui_->buttonAllSel, &QPushButton::clicked, this, &CSelectGPDlg::OnClickedAllSel);
  connect(ui_->buttonOK, &QPushButton::clicked, this, &CSelectGPDlg::OnClickedOK);
  connect(ui_->buttonCancel, &QPushButton::clicked, this, &CSelectGPDlg::OnClickedCancel);
  connect(ui_->listType, &QListWidget::itemClicked, this, &CSelectGPDlg::OnListTypeClicked);
  connect(ui_->listStock, &QListWidget::itemClicked, this, &CSelectGPDlg::OnListStockClicked);
  connect(ui_->listStock, &QListWidget::itemDoubleClicked, this, &CSelectGPDlg::OnListStockDbClicked);
  connect(ui_->listClassify, &QListWidget::itemClicked, this, &CSelectGPDlg::OnListClassifyClicked);
}

CSelectGPDlg::~CSelectGPDlg() {
  qApp->removeEventFilter(this);
  delete keyguy_;
}

void CSelectGPDlg::setPurpose(int type) {
  type_ = type;
  switch (type) {
    case 3:
      setWindowTitle(tr("选择板块品种"));
      break;
    case 2:
      setWindowTitle(tr("选择基准品种"));
      break;
    case 1:
      setWindowTitle(tr("选择叠加的品种"));
      break;
    default:
      setWindowTitle(tr("选择品种"));
      break;
  }
  ui_->caption->setTitle(windowTitle());
}

void CSelectGPDlg::setMultiSelect(bool on) {
  single_ = !on;
  ui_->buttonAllSel->setVisible(on);
  ui_->label->setText(on ? tr("按Ctrl多选，可用键盘精灵选择") : tr("仅单选，可用键盘精灵选择"));
  ui_->listStock->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void CSelectGPDlg::InitCtrl() {
  if (OrvexSkin::CSkinImplement* skin = context_.skin()) {
    blockIcon_ = skin->GetIcon(QStringLiteral("block"), false);
    stockIcon_ = skin->GetIcon(QStringLiteral("stock"), false);
  }
  // Buttons as wide as their text with room either side.
  for (QPushButton* button : {ui_->buttonAllSel, ui_->buttonOK, ui_->buttonCancel}) {
    button->ensurePolished();
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
  }
  for (QListWidget* list : {ui_->listType, ui_->listStock}) {
    list->setViewMode(QListView::IconMode);
    // Rows wrap with the list's width and follow its resizing.
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
  }
  const QStringList names{tr("分类"), tr("地域板块"), tr("行业板块"), tr("概念板块")};
  for (int i = 0; i < names.size(); ++i)
    row(ui_->listClassify, blockIcon_, names[i], i);
}

void CSelectGPDlg::DeleteListAllItem(QListWidget* list) {
  while (list->count() > 0)
    delete list->takeItem(0);
}

void CSelectGPDlg::FillTypeList() {
  QListWidget* list = ui_->listType;
  DeleteListAllItem(list);
  const CConfig& config = context_.config();
  if (category_ == Classify) {
    const QHash<int, QString>& kinds = config.getGPType();
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it)
      row(list, blockIcon_, it.value(), it.key());
  } else if (category_ >= Area && category_ <= Concept) {
    const QVector<BlockData>& blocks = category_ == Area       ? config.getAllAreaBlock()
                                       : category_ == Industry ? config.getAllIndustryBlock()
                                                               : config.getAllConceptBlock();
    for (int i = 0; i < blocks.size(); ++i)
      row(list, blockIcon_, GetStockNameByLocale(blocks[i].stock, QLocale()), i);
  }
  FitIconGrid(list);
  FitIconRows(list, kTypeRows);
  typeRow_ = 0;
  if (list->count() > 0)
    list->setCurrentRow(0);
  FillStockList();
}

// A category without type rows lists no stocks.
void CSelectGPDlg::FillStockList() {
  QListWidget* list = ui_->listStock;
  DeleteListAllItem(list);
  stocks_.clear();
  const QListWidgetItem* type = ui_->listType->item(typeRow_);
  const CConfig& config = context_.config();
  if (category_ == AllCodes) {
    FilterCode(context_, 10, stocks_);
  } else if (type && category_ == Classify) {
    FilterCode(context_, type->data(Qt::UserRole).toInt(), stocks_);
  } else if (type) {
    const QVector<BlockData>& blocks = category_ == Area       ? config.getAllAreaBlock()
                                       : category_ == Industry ? config.getAllIndustryBlock()
                                                               : config.getAllConceptBlock();
    const int index = type->data(Qt::UserRole).toInt();
    if (index >= 0 && index < blocks.size())
      stocks_ = blocks[index].members;
  }
  const QLocale locale;
  list->setUpdatesEnabled(false);
  for (int i = 0; i < stocks_.size(); ++i)
    row(list, stockIcon_, GetStockNameByLocale(stocks_[i], locale), i);
  FitIconGrid(list);
  list->setUpdatesEnabled(true);
  if (list->count() > 0)
    list->setCurrentRow(0);
}

void CSelectGPDlg::showCategory(int category) {
  category_ = category;
  FillTypeList();
}

void CSelectGPDlg::OnListClassifyClicked(QListWidgetItem*) {
  const int current = ui_->listClassify->currentRow();
  if (current >= Classify && current <= Concept)
    showCategory(current);
}

void CSelectGPDlg::OnListTypeClicked(QListWidgetItem*) {
  typeRow_ = ui_->listType->currentRow();
  FillStockList();
}

void CSelectGPDlg::OnListStockClicked(QListWidgetItem*) {}

void CSelectGPDlg::OnListStockDbClicked(QListWidgetItem* item) {
  const int i = item ? item->data(Qt::UserRole).toInt() : -1;
  if (i < 0 || i >= stocks_.size())
    return;
  selection_ = {stocks_[i]};
  accept();
}

void CSelectGPDlg::OnClickedOK() {
  selection_.clear();
  for (const QListWidgetItem* item : ui_->listStock->selectedItems()) {
    const int i = item->data(Qt::UserRole).toInt();
    if (i >= 0 && i < stocks_.size())
      selection_.append(stocks_[i]);
  }
  accept();
}

void CSelectGPDlg::OnClickedCancel() { reject(); }

void CSelectGPDlg::OnClickedAllSel() { ui_->listStock->selectAll(); }

void CSelectGPDlg::OnClickedClassify() { showCategory(Classify); }
void CSelectGPDlg::OnClickedArea() { showCategory(Area); }
void CSelectGPDlg::OnClickedIndustry() { showCategory(Industry); }
void CSelectGPDlg::OnClickedConcept() { showCategory(Concept); }
void CSelectGPDlg::OnClickedAllCode() { showCategory(AllCodes); }

void CSelectGPDlg::keyguyFinished(QJsonObject content) {
  if (content.value(QStringLiteral("content_type")).toInt() != 3)
    return;
  tagCodeWithMultiNames stock;
  ParseStock(context_, content, stock);
  selection_ = {stock};
  accept();
}

void CSelectGPDlg::openEdit(const QString& text, bool append) {
  QLineEdit* edit = ui_->editStock;
  edit->show();
  edit->setText(append ? edit->text() + text : text);
  edit->setFocus();
}

void CSelectGPDlg::keyPressEvent(QKeyEvent* event) {
  QDialog::keyPressEvent(event);
  if (!IsCharFastKey(event))
    return;
  QLineEdit* edit = ui_->editStock;
  if (edit->isVisible() && edit->hasFocus())
    return;
  openEdit(event->text(), false);
  event->accept();
}

bool CSelectGPDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsCharFastKey(key)) {
      openEdit(key->text(), true);
      key->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace Orvex
