// The subscription page's form: quota row and order panel on the left, the
// switch bar with the three grids on the right.
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/controls/switch_ex.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/common/wrap_row_layout.h"

namespace {

// Builds the page's widget tree in code and stores each control in a member pointer for the rest
// of the page to use. setupUi goes left column first, then right, and gets its two date-range tabs
// from queryPage, which hands the new controls back through reference parameters. The small
// helpers give controls their object name and the shared font. retranslateUi runs last, since it
// writes text into controls that must exist by then. No signals are connected here.
const char kBuyStyle[] =
    "QPushButton{background-color:#F24950;\n\t\t\tcolor:white;\n\t\t\tborder-radius:2px;\n\t\t\tborder-width:0px;}\n"
    "QPushButton:hover{background-color:rgba(242,73,80,150);border-radius:2px;\n\t\t\tborder-width:0px;color:white}\n"
    "QPushButton:disabled{background-color:#6E6F75;color:#B4B4B4;}";
// Outlined, where the single-order button is filled; the disabled rule greys the border along with
// the text, or the blue frame would remain.
const char kBuysStyle[] =
    "QPushButton{color:#4A90E2;border-radius:2px;\nborder-width:1px;border-color:#4A90E2; border-style: solid}\n"
    "QPushButton:disabled{color:#8A8A8A;border-color:#8A8A8A;}";

// The parent owns the label, so callers keep the pointer without deleting it. The size is 11
// points unless a caller asks for another.
QLabel* label(QWidget* parent, const char* name, int points = 11) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setFont(CreditGlobal::cjkFont(points));
  return l;
}

QLabel* quotaValue(QWidget* parent, const char* name) {
  QLabel* l = label(parent, name);
  l->setStyleSheet(QStringLiteral("color:rgb(255, 0, 0);"));
  return l;
}

QPushButton* queryButton(QWidget* parent, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setFont(CreditGlobal::cjkFont(11));
  b->setFixedWidth(80);
  b->setMaximumHeight(25);
  return b;
}

QDateEdit* dateEdit(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setFont(CreditGlobal::cjkFont(11));
  d->setMinimumWidth(130);
  return d;
}

CreditGrid::GridView* grid(QWidget* parent, const char* name) {
  auto* g = new CreditGrid::GridView(parent);
  g->setObjectName(QLatin1String(name));
  g->setFont(CreditGlobal::cjkFont(11));
  return g;
}

// One result tab: the date row above its grid.
QWidget* queryPage(QStackedWidget* stack, const char* name, QLabel*& startLabel, QDateEdit*& start,
                   QLabel*& endLabel, QDateEdit*& end, QPushButton*& query, CreditGrid::GridView*& table,
                   const char* names[6]) {
  // The controls below get this page as parent, so they are shown, hidden and destroyed along with
  // the tab.
  auto* page = new QWidget(stack);
  page->setObjectName(QLatin1String(name));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  // Each date beside its label; in a narrow page the end date and the
  // button go below.
  auto* row = new WrapRowLayout(6, 4);
  // The pointers are references to the caller's members and are set here. names must keep this
  // order: start label, start date, end label, end date, button, grid.
  startLabel = label(page, names[0]);
  start = dateEdit(page, names[1]);
  endLabel = label(page, names[2]);
  endLabel->setAlignment(Qt::AlignCenter);
  end = dateEdit(page, names[3]);
  query = queryButton(page, names[4]);
  // The pairs copy the pointers, so all four controls must have been created before this loop.
  for (const auto& [text, date] : {std::make_pair(startLabel, start), std::make_pair(endLabel, end)}) {
    auto* pair = new QHBoxLayout;
    pair->setSpacing(6);
    pair->addWidget(text);
    pair->addWidget(date);
    row->addRow(pair);
  }
  row->addWidget(query);
  column->addLayout(row);
  table = grid(page, names[5]);
  // Only the grid has a stretch factor, so it takes the height the date row leaves.
  column->addWidget(table, 1);
  // The order of the addWidget calls gives the stack index: today's grid is added first as 0, then
  // the two calls of queryPage make 1 and 2.
  stack->addWidget(page);
  return page;
}

}  // namespace

void Ui_CNewStock::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CNewStock"));
  page->setMinimumWidth(610);
  page->resize(1019, 495);
  page->setFont(CreditGlobal::cjkFont(11));
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFrameShape(QFrame::NoFrame);
  // With both bars off and the widget resizable, the contents follow the size of the viewport and
  // the user gets no bar to scroll with.
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setWidgetResizable(true);
  scrollArea->setMinimumWidth(390);
  scrollArea->setMaximumWidth(3900);
  scrollArea->setFont(CreditGlobal::cjkFont(11));
  outer->addWidget(scrollArea);
  // Made without a parent: setWidget at the end hands it to the scroll area. The controls below
  // are its children and so go with it.
  scrollAreaWidgetContents = new QWidget;
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  auto* columns = new QHBoxLayout(scrollAreaWidgetContents);
  columns->setSpacing(2);
  columns->setContentsMargins(0, 0, 0, 0);

  // Left column.
  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  auto* title = new QHBoxLayout;
  label_title = label(scrollAreaWidgetContents, "label_title", 12);
  label_title->setFixedHeight(30);
  teachBtn = new QPushButton(scrollAreaWidgetContents);
  teachBtn->setObjectName(QStringLiteral("teachBtn"));
  title->addWidget(label_title);
  // The stretch takes the spare width and pushes the help button to the right edge.
  title->addStretch(1);
  title->addWidget(teachBtn);
  left->addLayout(title);

  auto* quota = new QHBoxLayout;
  quota->setContentsMargins(6, 0, 0, 0);
  label_limit = label(scrollAreaWidgetContents, "label_limit");
  label_hu = label(scrollAreaWidgetContents, "label_hu");
  label_hu_v = quotaValue(scrollAreaWidgetContents, "label_hu_v");
  label_shen = label(scrollAreaWidgetContents, "label_shen");
  label_shen_v = quotaValue(scrollAreaWidgetContents, "label_shen_v");
  label_ke = label(scrollAreaWidgetContents, "label_ke");
  label_ke_v = quotaValue(scrollAreaWidgetContents, "label_ke_v");
  // Paired by index with quotaLabels, so a label added to one array needs an entry in the other
  // and a new loop bound. The factors add up to 24: each quota figure is given 6/24, a quarter of
  // the row, and each market name 1/24, as far as their minimum widths allow.
  const int stretch[] = {3, 1, 6, 1, 6, 1, 6};
  QLabel* quotaLabels[] = {label_limit, label_hu, label_hu_v, label_shen, label_shen_v, label_ke, label_ke_v};
  for (int i = 0; i < 7; ++i) quota->addWidget(quotaLabels[i], stretch[i]);
  left->addLayout(quota);

  auto* input = new QGridLayout;
  input->setHorizontalSpacing(2);
  input->setVerticalSpacing(5);
  input->setContentsMargins(4, 6, 6, 6);
  label_code = label(scrollAreaWidgetContents, "label_code");
  lineEdit_code = new QLineEdit(scrollAreaWidgetContents);
  lineEdit_code->setObjectName(QStringLiteral("lineEdit_code"));
  label_name = label(scrollAreaWidgetContents, "label_name");
  comboBox_name = new QComboBox(scrollAreaWidgetContents);
  comboBox_name->setObjectName(QStringLiteral("comboBox_name"));
  // Makes the drop-down a plain scrolling list under styles that would otherwise open it like a
  // menu over the box.
  comboBox_name->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
  label_price = label(scrollAreaWidgetContents, "label_price");
  lineEdit_price = new QLineEdit(scrollAreaWidgetContents);
  lineEdit_price->setObjectName(QStringLiteral("lineEdit_price"));
  // The price belongs to the chosen issue and is filled in by code; the field still takes focus,
  // which the Return key path relies on.
  lineEdit_price->setReadOnly(true);
  label_maxcanbuy = label(scrollAreaWidgetContents, "label_maxcanbuy", 9);
  label_maxcanbuy_v = label(scrollAreaWidgetContents, "label_maxcanbuy_v", 9);
  label_vol = label(scrollAreaWidgetContents, "label_vol");
  spinBox = new QSpinBox(scrollAreaWidgetContents);
  spinBox->setObjectName(QStringLiteral("spinBox"));
  label_total_vol = label(scrollAreaWidgetContents, "label_total_vol");
  pushButton_buy = new QPushButton(scrollAreaWidgetContents);
  pushButton_buy->setObjectName(QStringLiteral("pushButton_buy"));
  // The disabled rule stands last in the sheet: it weighs the same as the hover rule, and the
  // later one wins when both match.
  pushButton_buy->setStyleSheet(QLatin1String(kBuyStyle));
  pushButton_buys = new QPushButton(scrollAreaWidgetContents);
  pushButton_buys->setObjectName(QStringLiteral("pushButton_buys"));
  pushButton_buys->setStyleSheet(QLatin1String(kBuysStyle));
  for (QLabel* l : {label_code, label_name, label_price}) l->setMaximumWidth(50);
  label_vol->setMaximumWidth(35);
  // One fixed width for four different kinds of control, so the input column keeps a straight
  // right edge.
  for (QWidget* w : std::initializer_list<QWidget*>{lineEdit_code, comboBox_name, lineEdit_price, spinBox}) {
    w->setFixedWidth(173);
    w->setFont(CreditGlobal::cjkFont(11));
  }
  for (QPushButton* b : {pushButton_buy, pushButton_buys}) {
    // A range of 170 to 173 for both; the single-order button is then pinned to 173, while the
    // batch button may still give up 3 pixels.
    b->setMinimumWidth(170);
    b->setMaximumWidth(173);
    b->setFont(CreditGlobal::cjkFont(11));
  }
  // As wide as the fields above it.
  pushButton_buy->setMinimumWidth(173);
  auto* maxRow = new QHBoxLayout;
  maxRow->addWidget(label_maxcanbuy);
  maxRow->addWidget(label_maxcanbuy_v, 1);
  // Column 0 holds the captions and column 1 the inputs. Rows 4 and 5 are left empty, so the
  // quantity follows at row 6.
  input->addWidget(label_code, 0, 0);
  input->addWidget(lineEdit_code, 0, 1);
  input->addWidget(label_name, 1, 0);
  input->addWidget(comboBox_name, 1, 1);
  input->addWidget(label_price, 2, 0);
  input->addWidget(lineEdit_price, 2, 1);
  input->addLayout(maxRow, 3, 1);
  input->addWidget(label_vol, 6, 0);
  input->addWidget(spinBox, 6, 1);
  input->addWidget(label_total_vol, 7, 1);
  // The two buttons side by side; in a narrow page one above the other.
  auto* buttons = new WrapRowLayout(2, 5);
  buttons->addWidget(pushButton_buy);
  buttons->addWidget(pushButton_buys);
  // Row 8, column 1, spanning one row and two columns: the wrapping row may reach into column 2,
  // past the inputs, before it has to break.
  input->addLayout(buttons, 8, 1, 1, 2);
  left->addLayout(input);
  // Keeps the panel at the top; without the stretch the spare height would be spread among the
  // rows.
  left->addStretch(1);
  columns->addLayout(left);

  // Right column.
  auto* right = new QVBoxLayout;
  right->setSpacing(1);
  // The status goes below the switch bar where it has no room beside it.
  auto* bar = new WrapRowLayout(1, 1);
  switchEx = new CSwitchEx(scrollAreaWidgetContents, Qt::Horizontal);
  switchEx->setObjectName(QStringLiteral("switchEx"));
  // The same fixed height as the status label, so the two line up when they share a row.
  switchEx->setFixedHeight(30);
  switchEx->setMaximumWidth(3000);
  resultLbl = new CResultLabel(scrollAreaWidgetContents);
  resultLbl->setObjectName(QStringLiteral("resultLbl"));
  resultLbl->setFont(CreditGlobal::cjkFont(11));
  resultLbl->setFixedHeight(30);
  bar->addWidget(switchEx);
  bar->addWidget(resultLbl);
  right->addLayout(bar);
  tabWidget = new QStackedWidget(scrollAreaWidgetContents);
  tabWidget->setObjectName(QStringLiteral("tabWidget"));
  tabWidget->setMinimumWidth(200);
  stackedWidgetPage1 = new QWidget(tabWidget);
  stackedWidgetPage1->setObjectName(QStringLiteral("stackedWidgetPage1"));
  auto* todayColumn = new QVBoxLayout(stackedWidgetPage1);
  todayColumn->setContentsMargins(0, 0, 0, 0);
  todayTable = grid(stackedWidgetPage1, "todayTable");
  todayColumn->addWidget(todayTable);
  tabWidget->addWidget(stackedWidgetPage1);
  // The order is the one queryPage reads. These become object names, which findChild and style
  // sheets go by, so a change here can break a lookup elsewhere.
  const char* selectNames[6] = {"label_1", "dateEdit_start", "label_2", "dateEdit_end", "pushButton_query",
                                "selectTable"};
  stackedWidgetPage2 = queryPage(tabWidget, "stackedWidgetPage2", label_1, dateEdit_start, label_2, dateEdit_end,
                                 pushButton_query, selectTable, selectNames);
  const char* winNames[6] = {"label_3", "dateEdit_start_win", "label_4", "dateEdit_end_win",
                             "pushButton_query_win", "winingTable"};
  stackedWidgetPage3 = queryPage(tabWidget, "stackedWidgetPage3", label_3, dateEdit_start_win, label_4,
                                 dateEdit_end_win, pushButton_query_win, winingTable, winNames);
  right->addWidget(tabWidget, 1);
  // The left column was added without a stretch factor, so extra width goes to the grids and the
  // order panel keeps its size.
  columns->addLayout(right, 1);
  // Called once the contents have their layout: a scroll area does not show a widget properly if
  // its layout is added after this call.
  scrollArea->setWidget(scrollAreaWidgetContents);

  // Each call places its second widget after its first, so the chain has to be built front to
  // back; swapping calls changes the resulting order.
  QWidget::setTabOrder(lineEdit_code, comboBox_name);
  QWidget::setTabOrder(comboBox_name, lineEdit_price);
  QWidget::setTabOrder(lineEdit_price, spinBox);
  QWidget::setTabOrder(spinBox, pushButton_buy);
  QWidget::setTabOrder(pushButton_buy, pushButton_buys);
  QWidget::setTabOrder(pushButton_buys, tabWidget);
  QWidget::setTabOrder(tabWidget, dateEdit_start);
  QWidget::setTabOrder(dateEdit_start, dateEdit_end);
  QWidget::setTabOrder(dateEdit_end, pushButton_query);
  QWidget::setTabOrder(pushButton_query, dateEdit_start_win);
  QWidget::setTabOrder(dateEdit_start_win, dateEdit_end_win);
  QWidget::setTabOrder(dateEdit_end_win, pushButton_query_win);
  retranslateUi(page);
}

void Ui_CNewStock::retranslateUi(QWidget* page) {
  // Hides the form's own lookup: the texts are translated in the context of CNewStock, where the
  // page's other texts are found too.
  auto tr = [](const char* text) { return CNewStock::tr(text); };
  page->setWindowTitle(tr("新股申购"));
  label_title->setText(tr("今日申购"));
  label_limit->setText(tr("额度："));
  label_hu->setText(tr("沪"));
  // The three quotas and the total below are values, not captions: calling this again on a live
  // page puts them back to 0 until they are next filled.
  label_hu_v->setText(QStringLiteral("0"));
  label_shen->setText(tr("深"));
  label_shen_v->setText(QStringLiteral("0"));
  label_ke->setText(tr("科"));
  label_ke_v->setText(QStringLiteral("0"));
  label_code->setText(tr("代码:"));
  label_name->setText(tr("名称:"));
  label_price->setText(tr("价格:"));
  label_maxcanbuy->setText(tr("最大可申购"));
  label_vol->setText(tr("数量："));
  label_total_vol->setText(tr("0股"));
  pushButton_buy->setText(tr("申购"));
  pushButton_buys->setText(tr("批量申购"));
  label_1->setText(tr("起始日期"));
  label_2->setText(tr("结束日期"));
  label_3->setText(tr("起始日期"));
  label_4->setText(tr("结束日期"));
  pushButton_query->setText(tr("查询"));
  pushButton_query_win->setText(tr("查询"));
}
