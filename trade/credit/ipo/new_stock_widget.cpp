/*
 * Builds the one-click subscription dialog, fills its grid and turns the ticked rows into a single
 * signal. SetMoney has to run before SetTableData, because the default quantities are worked out
 * from the stored quotas while the rows are added and are not worked out again. The grid model is
 * the shared state: cell clicks, the two selection buttons and the quantity editor change it, and
 * OnclickBuy reads ticks, names and quantities back. Columns are addressed by literal numbers, so
 * the header list, the type list and those numbers must change together.
 */
#include "trade/credit/ipo/new_stock_widget.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/func.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// Inclusive limit: 50 ticked rows pass and 51 are refused. The message in OnclickBuy spells the
// number out, so change both together.
constexpr int kMaxBatch = 50;
// Compared inclusively with the height of the press below pos(): a press at 44 still drags, one at
// 45 does not.
constexpr int kDragBand = 44;

// The text is looked up in the translation context of CNewStockWidget, although this is a free
// function. A null style sets no style sheet of its own.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text, const char* style = nullptr) {
  auto* l = new QLabel(CNewStockWidget::tr(text), parent);
  l->setObjectName(QLatin1String(name));
  l->setFont(CreditGlobal::cjkFont(11));
  if (style) l->setStyleSheet(QLatin1String(style));
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(CNewStockWidget::tr(text), parent);
  b->setObjectName(QLatin1String(name));
  b->setFont(CreditGlobal::cjkFont(11));
  return b;
}

}  // namespace

QString NewStockAmountDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  // Exact to the last digit; what is no number shows as written ("--").
  if (value.userType() == QMetaType::QString) return credit::displayAmount(value.toString(), 2);
  return QStyledItemDelegate::displayText(value, locale);
}

// The base class fills the option from the model and sets the check feature where the model
// reports a check state. Clearing it therefore has to come after the base call; otherwise a check
// box could be drawn beside the amount.
void NewStockAmountDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

// Everything is created under the given widget, so Qt's parent-child ownership deletes it; the
// struct only keeps pointers, which are null until this has run.
void Ui_CNewStockWidget::setupUi(QWidget* widget) {
  const char kRed[] = "color:rgb(255, 0, 0);";
  widget->setObjectName(QStringLiteral("CNewStockWidget"));
  widget->resize(866, 396);
  widget->setMinimumHeight(396);
  widget->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(widget);
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  horizontalLayout_2 = new QHBoxLayout;
  horizontalLayout_2->setSpacing(2);
  // The quota and the hint keep clear of the frame's edges, as its buttons do.
  horizontalLayout_2->setContentsMargins(8, 4, 8, 0);
  label_limit = makeLabel(widget, "label_limit", "额度：");
  label_hu = makeLabel(widget, "label_hu", "沪");
  label_hu_v = makeLabel(widget, "label_hu_v", "0", kRed);
  label_shen = makeLabel(widget, "label_shen", "深");
  label_shen_v = makeLabel(widget, "label_shen_v", "0", kRed);
  label_ke = makeLabel(widget, "label_ke", "科");
  label_ke_v = makeLabel(widget, "label_ke_v", "0", kRed);
  label_2 = makeLabel(widget, "label_2", "委托数量为最小申购单位的整数倍", kRed);
  for (QLabel* v : {label_hu_v, label_shen_v, label_ke_v}) v->setMinimumWidth(60);
  for (QLabel* l : {label_limit, label_hu, label_hu_v, label_shen, label_shen_v, label_ke, label_ke_v})
    horizontalLayout_2->addWidget(l);
  horizontalLayout_2->addStretch(1);
  horizontalLayout_2->addWidget(label_2);
  verticalLayout->addLayout(horizontalLayout_2);
  newStockTable = new CreditGrid::GridView(widget);
  newStockTable->setObjectName(QStringLiteral("newStockTable"));
  newStockTable->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  verticalLayout->addWidget(newStockTable);
  horizontalLayout_3 = new QHBoxLayout;
  horizontalLayout_3->setSpacing(6);
  horizontalLayout_3->setContentsMargins(6, 0, 6, 6);
  pushButton_all = button(widget, "pushButton_all", "全选(A)");
  pushButton_notall = button(widget, "pushButton_notall", "反选(U)");
  pushButton_buy = button(widget, "pushButton_buy", "一键申购");
  label = makeLabel(widget, "label", "没有时间每天打新,预约打新来帮您>>", "color:rgb(0, 0, 255);");
  horizontalLayout_3->addWidget(pushButton_all);
  horizontalLayout_3->addWidget(pushButton_notall);
  // The free width is shared 2 to 3 around the buy button: of 500 spare pixels, 200 go to its left
  // and 300 to its right.
  horizontalLayout_3->addStretch(2);
  horizontalLayout_3->addWidget(pushButton_buy);
  horizontalLayout_3->addStretch(3);
  horizontalLayout_3->addWidget(label);
  verticalLayout->addLayout(horizontalLayout_3);
}

CNewStockWidget::CNewStockWidget(QWidget* parent) : QDialog(parent) {
  using CreditGrid::DataType;
  ui.setupUi(this);
  ui.label->hide();
  // Both shortcuts are set after the button texts, because QPushButton::setText resets the
  // shortcut to the mnemonic in the text, and these texts have none.
  ui.pushButton_all->setShortcut(QKeySequence(Qt::Key_A));
  ui.pushButton_notall->setShortcut(QKeySequence(Qt::Key_U));

  // Created without a parent, so the destructor has to delete it.
  m_pModel = new ComDataModel;
  m_pModel->setHeaderList({tr("选择"), tr("股票代码"), tr("股票名称"), tr("申购上限"), tr("申购价格"), tr("申购委托数量"),
                           tr("计划申购资金量"), tr("最小申购单位"), tr("股东账号"), tr("类别"), tr("备注")},
                          Qt::Horizontal);
  // One type for each header above, in the same order. The price is a text column, while the
  // planned amount is a decimal one.
  const QList<DataType> types = {DataType::IntegerType, DataType::TextType,    DataType::TextType,
                                 DataType::IntegerType, DataType::TextType,    DataType::IntegerType,
                                 DataType::DecimalType, DataType::IntegerType, DataType::TextType,
                                 DataType::TextType,    DataType::TextType};
  m_pModel->setDataType(types);
  m_pModel->setEditCols({5});

  CreditGrid::GridView* view = ui.newStockTable;
  view->setDataModel(m_pModel, types);
  view->setEnabled(true);
  view->setAlternatingRowColors(false);
  CreditGrid::GridColumn* tick = view->column(0);
  tick->setEditorType(CreditGrid::EditorType::DelegateAdapter);
  tick->setDelegate(new CheckDelegate(view), 0);
  connect(view, &CreditGrid::GridView::editorCreated, this, &CNewStockWidget::editorCreated);
  CreditGrid::GridColumn* quantity = view->column(5);
  connect(quantity, &CreditGrid::GridColumn::buttonClicked, this, &CNewStockWidget::buttonClicked);
  quantity->setEditorType(CreditGrid::EditorType::Numeric);
  CreditGrid::NumericEditorSettings& numeric = quantity->editorRepository();
  numeric.decimals = 0;
  // Only a starting value: editorCreated replaces the step with the row's own unit each time a
  // quantity editor opens.
  numeric.step = 100;
  numeric.minimum = 0;
  numeric.maximum = 100000000;
  numeric.selectAllOnOpen = true;
  quantity->addButton(QIcon(QStringLiteral(":/tradeEdit")));
  view->column(10)->setMinimumWidth(50);
  // The remarks take what is left of the width, elided there with a tooltip.
  view->horizontalHeader()->setStretchLastSection(true);
  view->column(6)->setDelegate(new NewStockAmountDelegate(view), QVariant());

  connect(ui.pushButton_all, &QPushButton::clicked, this, &CNewStockWidget::OnclickedAll);
  connect(ui.pushButton_notall, &QPushButton::clicked, this, &CNewStockWidget::OnclickedNotAll);
  connect(ui.pushButton_buy, &QPushButton::clicked, this, &CNewStockWidget::OnclickBuy);
  connect(view, &CreditGrid::GridView::cellClicked, this, &CNewStockWidget::onCellClicked);
}

CNewStockWidget::~CNewStockWidget() {
  // The table is a child widget and outlives this body, as QWidget deletes children later. It has
  // to let go of the model first, or it would hold a dangling pointer.
  ui.newStockTable->setDataModel(nullptr);
  delete m_pModel;
}

// The labels show the texts as formatted, while the numbers only feed quotaOf. Rows already in the
// grid keep the quantities they were filled with.
void CNewStockWidget::SetMoney(QString shanghai, QString shenzhen, QString star) {
  ui.label_hu_v->setText(MoneyDigitalFormat(shanghai));
  ui.label_shen_v->setText(MoneyDigitalFormat(shenzhen));
  ui.label_ke_v->setText(MoneyDigitalFormat(star));
  m_shLimit = shanghai.toInt();
  m_szLimit = shenzhen.toInt();
  m_kcLimit = star.toInt();
}

// In market "1" the kinds "5" and "6" draw on the STAR quota and the other kinds on the Shanghai
// one; market "2" has a single quota. For another market -1 says that there is none, which differs
// from a quota of 0.
int CNewStockWidget::quotaOf(const QMap<QString, QString>& issue) const {
  const QString market = issue.value(QStringLiteral("market"));
  const QString kind = issue.value(QStringLiteral("substktype"));
  if (market == QLatin1String("1"))
    return kind == QLatin1String("5") || kind == QLatin1String("6") ? m_kcLimit : m_shLimit;
  if (market == QLatin1String("2")) return m_szLimit;
  return -1;
}

void CNewStockWidget::SetTableData(const QList<QMap<QString, QString>>& issues) {
  m_pModel->m_rowCount = 0;
  for (const QMap<QString, QString>& issue : issues) {
    const int maxqty = issue.value(QStringLiteral("maxqty")).toInt();
    const int quota = quotaOf(issue);
    // A limit of 500 under a quota of 300 gives 300, and a limit of 200 under a quota of 500 gives
    // 200. Without a quota the row is still listed, with quantity 0.
    const int qty = quota < 0 ? 0 : std::min(maxqty, quota);
    const QString price = issue.value(QStringLiteral("price"));
    // The values follow the header order. Column 3 keeps the issue's limit as it came, even where
    // the quota cut the quantity. The amount is worked out here only, so a later edit of the
    // quantity leaves it alone; without a price it reads "--".
    m_pModel->addDeqeue({QStringLiteral("0"), issue.value(QStringLiteral("stkcode")),
                         issue.value(QStringLiteral("stkname")), issue.value(QStringLiteral("maxqty")), price,
                         QString::number(qty), credit::amountText(credit::productOf(price, QString::number(qty)), 2),
                         issue.value(QStringLiteral("newminqty")), issue.value(QStringLiteral("secuid")),
                         issue.value(QStringLiteral("stktype")), issue.value(QStringLiteral("ps"))});
  }
  m_pModel->updateGrid();
  ui.newStockTable->bestFit();
}

// Fits the remarks and the name to their contents. Both widths count in missingWidth, so call this
// before measuring.
void CNewStockWidget::adjustTable() {
  ui.newStockTable->column(10)->bestFit();
  ui.newStockTable->column(2)->bestFit();
}

// Compares the summed column widths with the visible width: 900 in a viewport of 700 gives 200,
// and columns that fit give 0. Although const, it lays out a hidden table and delivers events to
// it.
int CNewStockWidget::missingWidth() const {
  CreditGrid::GridView* table = ui.newStockTable;
  if (!table->isVisible()) {
    // A hidden list has its size from its frame's layout, but its own
    // layout and the table's viewport wait for the show: lay both out now.
    if (layout()) layout()->activate();
    // Qt holds back the resize event of a hidden widget until it is shown, so one is sent by hand
    // with the size the table already has.
    QResizeEvent resized(table->size(), table->size());
    QCoreApplication::sendEvent(table, &resized);
    // That resize shows or hides the scroll bars by the ranges the table
    // had at its old size (a skin's style sheet arriving recomputes them
    // there: in a viewport 1 px high one of two rows fits, so a vertical
    // bar). Recompute them at this size and run the bars' queued show or
    // hide until the viewport holds still.
    for (int pass = 0; pass < 3; ++pass) {
      const QSize before = table->viewport()->size();
      // Called by name because updateGeometries is a protected slot of Qt's item views.
      QMetaObject::invokeMethod(table, "updateGeometries");
      QCoreApplication::sendPostedEvents(table, QEvent::MetaCall);
      if (table->viewport()->size() == before) break;
    }
  }
  return std::max(0, table->horizontalHeader()->length() - table->viewport()->width());
}

void CNewStockWidget::onCellClicked(const QModelIndex& index) {
  // Sent for a click in any column and before the tick changes, so a directly connected slot still
  // reads the old tick.
  emit cellClicked(index.row(), index.column());
  if (index.column() != 0) return;
  const QString now = m_pModel->getData(index.row(), 0);
  m_pModel->setData(m_pModel->index(index.row(), 0), now == QLatin1String("1") ? "0" : "1", Qt::EditRole);
}

void CNewStockWidget::OnclickedAll() {
  for (int r = 0; r < m_pModel->rowCount(); ++r) m_pModel->setData(r, 0, QStringLiteral("1"));
  m_pModel->updateGrid();
}

void CNewStockWidget::OnclickedNotAll() {
  // Whatever is not "1" counts as unticked and becomes "1". The grid is refreshed once, after the
  // loop.
  for (int r = 0; r < m_pModel->rowCount(); ++r)
    m_pModel->setData(r, 0, m_pModel->getData(r, 0) == QLatin1String("1") ? "0" : "1");
  m_pModel->updateGrid();
}

// A row with unit 500 steps by 500; a unit that is no positive number gives a step of 1. The step
// acts on the arrows and keys only, so a typed quantity need not be a multiple of it.
void CNewStockWidget::editorCreated(QWidget* editor, const QModelIndex& index) {
  auto* spin = qobject_cast<QDoubleSpinBox*>(editor);
  if (!spin || index.column() != 5) return;
  const int unit = m_pModel->getData(index.row(), 7).toInt();
  spin->setSingleStep(unit > 0 ? unit : 1);
}

void CNewStockWidget::buttonClicked(const QModelIndex& index) {
  ui.newStockTable->setCellFocus(index.row(), index.column(), true);
}

// Collects the ticked rows in one pass, refuses none or too many, then asks twice. Every early
// return leaves the ticks as they are and sends no signal.
void CNewStockWidget::OnclickBuy() {
  QHash<QString, int> codes;
  QString summary;
  bool star = false, chiNext = false;
  int n = 0;
  for (int i = 0; i < m_pModel->rowCount(); ++i) {
    if (m_pModel->getData(i, 0) != QLatin1String("1")) continue;
    const QString name = m_pModel->getData(i, 2);
    if (name.contains(QLatin1Char('('))) {
      // Takes what follows the first bracket: "甲(科CDR)" gives "科CDR)". The same characters outside
      // brackets do not count, and a mark holding both counts as 科, which is tested first.
      const QString mark = name.section(QLatin1Char('('), 1, 1);
      if (mark.contains(tr("科")))
        star = true;
      else if (mark.contains(tr("创")))
        chiNext = true;
    }
    // Keyed by code, so of two ticked rows with the same code the later quantity stays.
    codes.insert(m_pModel->getData(i, 1), m_pModel->getData(i, 5).toInt());
    // Goes by the row's place in the grid, not by how many are chosen: rows 0 and 3 start a new
    // line, while rows 1, 2 and 4 stay together.
    if (i % 3 == 0) summary += QLatin1Char('\n');
    summary += name + QStringLiteral(" [") + m_pModel->getData(i, 5) + QStringLiteral("]  ");
    ++n;
  }
  if (n == 0) {
    CZoDialog::information(tr("确认一键申购"), tr("请选择至少一只股票"), tr("确定"), nullptr);
    return;
  }
  if (n > kMaxBatch) {
    CZoDialog::information(tr("确认一键申购"), tr("单次批量申购笔不能超过50笔,请重新选择"), tr("确定"), this);
    return;
  }
  summary += QStringLiteral("\n\n") + tr("每只股票只能成功申购一次,重复申购无效\n\n") +
             tr("小提示：申购中签后为保证缴款顺利,缴款日日初将冻结中签金额。\n您可在缴款日日中对冻结资金解冻,系统将会在缴款日日终清算时再次\n扣款中签余额。") +
             tr("是否确认申购 %1 只股票？\n").arg(n);
  if (star && chiNext)
    summary += QStringLiteral("\n\n") + tr("小提示：您申购的新股包含注册制创业板和科创板标的，请注意投资风险");
  else if (star)
    summary += QStringLiteral("\n\n") + tr("小提示：您申购的新股包含科创板标的，请注意投资风险");
  else if (chiNext)
    summary += QStringLiteral("\n\n") + tr("小提示：您申购的新股包含注册制创业板标的，请注意投资风险");
  if (!CZoDialog::question(tr("确认一键申购"), tr("一键申购"), summary, 3, tr("确定"), tr("取消"))) return;
  if (!CZoDialog::question(tr("再次确认一键申购"), tr("一键申购"), summary, 3, tr("确定"), tr("取消"))) return;
  emit SendCodeBuy(codes);
}

void CNewStockWidget::mousePressEvent(QMouseEvent* event) {
  m_pressPos = pos();
  m_pressGlobal = event->globalPos();
  // The distance from pos() to the press is fixed here once; mouseMoveEvent subtracts it from the
  // pointer, so the grabbed point stays under the mouse.
  m_dragOffset = m_pressGlobal - m_pressPos;
  QDialog::mousePressEvent(event);
}

void CNewStockWidget::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragOffset.y() <= kDragBand) move(event->globalPos() - m_dragOffset);
  QDialog::mouseMoveEvent(event);
}
