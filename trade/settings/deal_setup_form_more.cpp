// The order-split pages and the shortcut-key pages of the settings form.
#include "trade/settings/deal_setup_form.h"
#include "trade/settings/form_builder.h"

using formbuilder::T;

namespace {

// Builds the two order-split pages and the three shortcut-key pages. The split pages are laid out
// row by row through formbuilder::Page, with splitEdit and riseRow adding what a plain row lacks:
// a named label, or a percent sign and a button. The shortcut pages share one shape, made by
// tablePage. Both setup methods need the stacks from setupFrame, and the lists and tables they
// create are still empty when they return.
constexpr int kSplitControlX = 135;
constexpr int kGridStep = 24 + 15;  // rows of 24 with vertical spacing 15

// Names the label only when the caller passes both a place for it and a name. The lower-limit and
// decrement rows do so, which lets other code reach the label together with its field.
QLineEdit* splitEdit(formbuilder::Page& page, const char* label, const char* name,
                     QLabel** labelOut = nullptr, const char* labelName = nullptr) {
  QLineEdit* edit = page.edit(label, name, labelOut);
  if (labelOut && labelName) (*labelOut)->setObjectName(labelName);
  return edit;
}

// "label [list] % [修改]" on one row.
QComboBox* riseRow(QWidget* page, formbuilder::Page& rows, const char* label, const char* listName,
                   QPushButton*& button, const char* buttonName) {
  auto* list = new QComboBox(page);
  list->setObjectName(listName);
  rows.row(label, list, 80);
  // Taken after row() has placed the list, because the sign and the button are positioned from it.
  // QRect::right() is x + width - 1: a list at x 290 and 80 wide has right() 369, so the sign
  // starts at 374 and the button at 394, 4 pixels past the sign's end.
  const QRect g = list->geometry();
  auto* percent = new QLabel("%", page);
  percent->setGeometry(g.right() + 5, g.y(), 16, g.height());
  button = new QPushButton(T("修改"), page);
  button->setObjectName(buttonName);
  button->setGeometry(g.right() + 25, g.y(), 60, g.height());
  return list;
}

// Uses layouts instead of fixed positions, so the table grows with the page. The new table goes
// into the caller's field through the reference.
QWidget* tablePage(QStackedWidget* stack, const char* name, const char* title, QTableWidget*& table,
                   const char* tableName) {
  QWidget* page = formbuilder::addPage(stack, name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(8);
  auto* head = new QHBoxLayout;
  auto* label = new QLabel(T(title), page);
  label->setFont(formbuilder::font(true));
  head->addWidget(label);
  auto* line = new QFrame(page);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(1);
  // The stretch makes the line fill the title row to the right of the text.
  head->addWidget(line, 1);
  layout->addLayout(head);
  table = new QTableWidget(page);
  table->setObjectName(tableName);
  layout->addWidget(table, 1);
  return page;
}

}  // namespace

void Ui_CDealSetupWidget::setupSplitPages() {
  using formbuilder::Page;
  page_8 = formbuilder::addPage(stackedWidget_trade, "page_8");
  Page stock(page_8, kSplitControlX);
  stock.heading("分仓设置");
  checkBox_trade_fc = stock.check("启用股票自动分仓", "checkBox_trade_fc");
  lineEdit_trade_baseCount = splitEdit(stock, "基量：", "lineEdit_trade_baseCount");
  comboBox_trade_split = stock.combo("拆单策略：", "comboBox_trade_split");
  lineEdit_trade_high = splitEdit(stock, "单笔上限：", "lineEdit_trade_high");
  lineEdit_trade_low = splitEdit(stock, "单笔下限：", "lineEdit_trade_low", &label_trade_low,
                                 "label_trade_low");
  lineEdit_trade_desc = splitEdit(stock, "递减数量：", "lineEdit_trade_desc", &label_trade_desc,
                                  "label_trade_desc");

  page_9 = formbuilder::addPage(stackedWidget_trade, "page_9");
  Page kc(page_9, kSplitControlX, kGridStep);
  kc.heading("科创板自动分仓");
  checkBox_trade_kc_fc = kc.check("启用科创板股票自动分仓", "checkBox_trade_kc_fc");
  lineEdit_trade_kc_baseCount = splitEdit(kc, "基量：", "lineEdit_trade_kc_baseCount");
  comboBox_trade_kc_split = kc.combo("拆单策略：", "comboBox_trade_kc_split");
  lineEdit_trade_kc_high = splitEdit(kc, "单笔上限：", "lineEdit_trade_kc_high");
  lineEdit_trade_kc_low = splitEdit(kc, "单笔下限：", "lineEdit_trade_kc_low", &label_trade_kc_low,
                                    "label_trade_kc_low");
  lineEdit_trade_kc_desc = splitEdit(kc, "递减数量：", "lineEdit_trade_kc_desc",
                                     &label_trade_kc_desc, "label_trade_kc_desc");
  // A second column layout over the same page: its labels are longer, so the controls start at 290
  // instead of 135. It has its own row position, independent of kc.
  Page rise(page_9, 290, kGridStep);
  // Moves the new layout below the rows kc has placed; without it both would start at the top and
  // overlap. If kc.y() were 300 and rise.y() 20, the skip would be 274, which puts the heading at
  // 294, 6 pixels closer than a normal row.
  rise.skip(kc.y() - rise.y() - 6);
  rise.heading("科创板保护价");
  comboBox_trade_kc_buyRise = riseRow(page_9, rise, "科创板买入保护价默认值最新价上浮：",
                                      "comboBox_trade_kc_buyRise", pushButton_kc_buyRise,
                                      "pushButton_kc_buyRise");
  comboBox_trade_kc_sellRise = riseRow(page_9, rise, "科创板卖出保护价默认值最新价上浮：",
                                       "comboBox_trade_kc_sellRise", pushButton_kc_sellRise,
                                       "pushButton_kc_sellRise");
}

void Ui_CDealSetupWidget::setupShortcutPages() {
  // Page numbers do not follow stack order: page_16, the stock keys, is added first, then page_10
  // and page_11.
  page_16 = tablePage(stackedWidget_shortcut, "page_16", "普通交易快捷键", tableWidget_shortcut,
                      "tableWidget_shortcut");
  page_10 = tablePage(stackedWidget_shortcut, "page_10", "信用交易快捷键", tableWidget_credit,
                      "tableWidget_credit");
  page_11 = tablePage(stackedWidget_shortcut, "page_11", "交易全局快捷键", tableWidget_whole,
                      "tableWidget_whole");
}
