// The frame of the settings form and the pages of plain settings.
#include "trade/settings/deal_setup_form.h"
#include "trade/settings/form_builder.h"

using formbuilder::T;

// Creates every widget of the settings form and stores the pointers in the public fields, which
// the header leaves without initial values. setupFrame must run first: it makes the three inner
// page stacks that the later steps add their pages to. The trade and split steps share
// stackedWidget_trade, so their order here is the order in which their pages reach it. Lists and
// tables are created without entries, and CDealSetupWidget fills them afterwards through the same
// fields.
void Ui_CDealSetupWidget::setupUi(QWidget* form) {
  setupFrame(form);
  setupSystemPages();
  setupTradePages();
  setupSplitPages();
  setupShortcutPages();
}

namespace {

// One group: the navigation list on the left, the page stack on the right.
QWidget* groupPage(QStackedWidget* parent, const char* name, CNavWidget*& nav, const char* navName,
                   QStackedWidget*& stack, const char* stackName) {
  // The page is created without a parent; addWidget at the end hands it to the stack, which owns
  // it from then on. nav and stack are references to pointers, so the assignments below fill the
  // form's own fields.
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QHBoxLayout(page);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  nav = new CNavWidget(page);
  nav->setObjectName(navName);
  // An equal minimum and maximum pin the list at 120 pixels, and the page stack gets the rest of
  // the width.
  nav->setMinimumWidth(120);
  nav->setMaximumWidth(120);
  layout->addWidget(nav);
  stack = new QStackedWidget(page);
  stack->setObjectName(stackName);
  layout->addWidget(stack);
  parent->addWidget(page);
  return page;
}

}  // namespace

// Stacks strip, pages, line and button row from top to bottom. Only the page stack is added with a
// stretch factor, so it takes the extra height when the form grows.
void Ui_CDealSetupWidget::setupFrame(QWidget* form) {
  // A name the caller has already set is kept.
  if (form->objectName().isEmpty()) form->setObjectName("CDealSetupWidget");
  form->resize(659, 641);
  form->setFont(formbuilder::font(false));
  // A click on a bare part of the form takes the keyboard focus, so a field being edited loses it.
  form->setFocusPolicy(Qt::ClickFocus);
  verticalLayout = new QVBoxLayout(form);
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(1, 1, 1, 1);

  widget = new QWidget(form);
  widget->setObjectName("widget");
  widget->setMinimumHeight(60);
  verticalLayout->addWidget(widget);

  stackedWidget = new QStackedWidget(form);
  stackedWidget->setObjectName("stackedWidget");
  // The order of these calls gives the group indexes: 0 system, 1 trade, 2 shortcut. Code that
  // selects a group by number depends on it.
  page = groupPage(stackedWidget, "page", widget_system, "widget_system", stackedWidget_system,
                   "stackedWidget_system");
  page_2 = groupPage(stackedWidget, "page_2", widget_trade, "widget_trade", stackedWidget_trade,
                     "stackedWidget_trade");
  page_14 = groupPage(stackedWidget, "page_14", widget_shortcut, "widget_shortcut",
                      stackedWidget_shortcut, "stackedWidget_shortcut");
  verticalLayout->addWidget(stackedWidget, 1);

  line_16 = new QFrame(form);
  line_16->setObjectName("line_16");
  line_16->setFrameShape(QFrame::HLine);
  line_16->setFrameShadow(QFrame::Sunken);
  line_16->setFixedHeight(1);
  verticalLayout->addWidget(line_16);

  widget_2 = new QWidget(form);
  widget_2->setObjectName("widget_2");
  auto* buttons = new QHBoxLayout(widget_2);
  buttons->setSpacing(6);
  // Read before it is overwritten, so that the bottom margin stays as the style sets it while the
  // other three become 9.
  const QMargins d = buttons->contentsMargins();
  buttons->setContentsMargins(9, 9, 9, d.bottom());
  buttons->addStretch();
  pushButton_cancle = new QPushButton(T("取消"), widget_2);
  pushButton_cancle->setObjectName("pushButton_cancle");
  pushButton_cancle->setMinimumSize(75, 25);
  buttons->addWidget(pushButton_cancle);
  pushButton_confirm = new QPushButton(T("确定"), widget_2);
  pushButton_confirm->setObjectName("pushButton_confirm");
  pushButton_confirm->setMinimumSize(75, 25);
  buttons->addWidget(pushButton_confirm);
  verticalLayout->addWidget(widget_2);
}

void Ui_CDealSetupWidget::setupSystemPages() {
  using namespace formbuilder;
  page_3 = addPage(stackedWidget_system, "page_3");
  // The helper lives only during this function, while the controls stay with the page. 230 is the
  // x of the control column and leaves room for the labels on its left.
  Page general(page_3, 230);
  general.heading("委托时输入");
  // The list stays empty until FillChoices adds its entries; their order there defines the index
  // kept in the record.
  comboBox_system_buy_type = general.combo("买入时委托输入：", "comboBox_system_buy_type");
  general.note(comboBox_system_buy_type, "(修改后重启生效)");
  comboBox_system_sell_type = general.combo("卖出时委托输入：", "comboBox_system_sell_type");
  general.note(comboBox_system_sell_type, "(修改后重启生效)");
  general.heading("默认页面");
  comboBox_system_defaultView = general.combo("登录后默认页面：", "comboBox_system_defaultView");
  general.heading("锁屏和解锁");
  // A free text field for minutes; WritePlainParm turns the text into a number with toInt.
  lineEdit_system_lockTime = general.edit("界面不操作超过多久锁屏(分)：", "lineEdit_system_lockTime");
  // Unlike the other headings here, this one hands back its label and line. With label_9 and
  // label_22 they let code outside the form reach the whole section, not just its lists.
  label_8 = general.heading("买卖方式", &line_5);
  label_8->setObjectName("label_8");
  line_5->setObjectName("line_5");
  comboBox_system_buyType = general.combo("默认买入方式：", "comboBox_system_buyType", &label_9);
  label_9->setObjectName("label_9");
  comboBox_system_sellType = general.combo("默认卖出方式：", "comboBox_system_sellType", &label_22);
  label_22->setObjectName("label_22");

  page_4 = addPage(stackedWidget_system, "page_4");
  Page linkage(page_4, 230);
  linkage.heading("行情代码联动");
  comboBox_system_hqLink = linkage.combo("行情代码跟随委托代码：", "comboBox_system_hqLink");
  comboBox_system_hqLink2 = linkage.combo("委托代码跟随行情代码：", "comboBox_system_hqLink2", &label_11);
  label_11->setObjectName("label_11");

  page_5 = addPage(stackedWidget_system, "page_5");
  Page iface(page_5, 230);
  iface.heading("行情交易界面");
  // The scale takes the first row: the font and language rows stay hidden.
  spinBox_scale = new QSpinBox(page_5);
  spinBox_scale->setObjectName("spinBox_scale");
  // The arrows go 100, 105, 110 and so on. A value set from code is clamped to the range, so 90
  // becomes 100, and value() gives the number without the suffix: 125 for "125%".
  spinBox_scale->setRange(100, 300);
  spinBox_scale->setSingleStep(5);
  spinBox_scale->setSuffix("%");
  iface.row("交易界面缩放比例：", spinBox_scale);
  comboBox_system_fontSize = iface.combo("行情交易界面字体：", "comboBox_system_fontSize", &label_14);
  label_14->setObjectName("label_14");
  comboBox_system_language = iface.combo("行情交易界面言语：", "comboBox_system_language", &label_15);
  label_15->setObjectName("label_15");
}

void Ui_CDealSetupWidget::setupTradePages() {
  using namespace formbuilder;
  page_6 = addPage(stackedWidget_trade, "page_6");
  Page deflt(page_6, 230);
  deflt.heading("买入卖出");
  comboBox_trade_buyPrice = deflt.combo("默认买入价格：", "comboBox_trade_buyPrice");
  comboBox_trade_buyCount = deflt.combo("默认买入数量：", "comboBox_trade_buyCount");
  comboBox_trade_sellPrice = deflt.combo("默认卖出价格：", "comboBox_trade_sellPrice");
  comboBox_trade_sellCount = deflt.combo("默认卖出数量：", "comboBox_trade_sellCount");
  deflt.heading("买卖后界面");
  comboBox_trade_wt = deflt.combo("买卖后界面设置：", "comboBox_trade_wt");
  deflt.heading("响应点击");
  checkBox_trade_pk = deflt.check("响应点击买卖盘数量", "checkBox_trade_pk");
  deflt.heading("买卖输入框");
  comboBox_trade_lineEdit = deflt.combo("买卖页面输入框默认状态：", "comboBox_trade_lineEdit");

  // The boxes on this page, like checkBox_trade_pk above, are tied to record fields by kChecks. A
  // new box needs a row there to be loaded and saved with them.
  page_7 = addPage(stackedWidget_trade, "page_7");
  Page notify(page_7, 230);
  notify.heading("提示框");
  checkBox_trade_cancle = notify.check("撤单前需要确认", "checkBox_trade_cancle");
  checkBox_trade_wt = notify.check("委托前需要确认", "checkBox_trade_wt");
  checkBox_trade_wtDlg = notify.check("委托成功后弹出提示对话框", "checkBox_trade_wtDlg");
}
