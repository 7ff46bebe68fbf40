// The transfer page's form: two transfer forms on the left, the result
// pages on the right.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/controls/switch_ex.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/credit_func.h"

namespace {

// Builds the widget tree of the transfer page and writes its captions. setupUi makes a left column
// with one stacked page per transfer direction, then a right column with the result tabs, their
// caption and the three result pages, and ends by calling retranslateUi. The helpers before it
// give widgets a name, a font and, where wanted, a fixed size. The object names carry meaning:
// retranslateUi finds the form labels by them, since no member points to those. Signals and grid
// models are not set up here.
const char kComboStyle[] = "QComboBox{combobox-popup:0;}";
// Hover keeps the blue and lowers its alpha to 150 of 255, so the background shows through by
// about 41 percent.
const char kTransferButtonStyle[] =
    "QPushButton{background-color:rgb(14,150,254);border-radius:2px;border:none;color:white;}"
    "QPushButton:hover{background-color:rgba(14, 150, 254,150);}"
    "QPushButton:disabled{background-color:rgba(170, 170, 255,150);}";

// Neither the helpers nor the Ui struct is a QObject with a tr of its own, so the context is named
// by hand. It has to stay the page's class name, or the texts would be looked up beside the page's
// translations.
QString tr(const char* text) { return QCoreApplication::translate("CBankTransfer", text); }

// The default size is Qt's invalid one, -1 by -1, and leaves the widget to its layout; a size
// passed in pins both width and height.
template <typename W>
W* make(QWidget* parent, const char* name, QSize size = QSize()) {
  auto* w = new W(parent);
  w->setObjectName(QLatin1String(name));
  w->setFont(CreditGlobal::cjkFont(11));
  if (size.isValid()) w->setFixedSize(size);
  return w;
}

QComboBox* combo(QWidget* parent, const char* name) {
  auto* c = make<QComboBox>(parent, name, QSize(174, 23));
  // With combobox-popup:0 Qt opens a plain list under the box instead of a menu laid over it, so
  // the limit on visible items is kept.
  c->setStyleSheet(QLatin1String(kComboStyle));
  return c;
}

// The label gets no text here, and the two forms drop the returned pointer. Its name must have an
// entry in the table of retranslateUi, or the row stays without a caption.
QLabel* label(QWidget* parent, QGridLayout* grid, int row, const char* name) {
  auto* l = make<QLabel>(parent, name, QSize(71, 23));
  grid->addWidget(l, row, 0);
  return l;
}

QPushButton* transferButton(QWidget* parent, const char* name) {
  auto* b = make<QPushButton>(parent, name, QSize(173, 23));
  b->setStyleSheet(QLatin1String(kTransferButtonStyle));
  return b;
}

QLabel* hint(QWidget* parent, const char* name) {
  auto* l = make<QLabel>(parent, name);
  // The column is 320 wide and has no horizontal scroll bar, so a long hint has to break into
  // lines to be read whole.
  l->setWordWrap(true);
  return l;
}

// Installs its own layout on the page, so the page must not have one yet: Qt refuses a second. The
// history page, which needs a row of dates above its grid, is therefore put together by hand in
// setupUi.
CreditGrid::GridView* grid(QWidget* page, const char* name) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* g = new CreditGrid::GridView(page);
  g->setObjectName(QLatin1String(name));
  layout->addWidget(g);
  return g;
}

// Made without the make helper because the font is 9 rather than 11 and only the height is fixed;
// the width follows the date text.
QDateEdit* dateEdit(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setFont(CreditGlobal::cjkFont(9));
  d->setFixedHeight(24);
  CreditFunc::typeIntoSections(d);
  return d;
}

}  // namespace

// To be called once, on a page without a layout. Widgets created without a parent are adopted when
// they are added to their stack or set into the scroll area, so the page ends up owning the whole
// tree.
void Ui_CBankTransfer::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CBankTransfer"));
  page->resize(1023, 541);
  horizontalLayout = new QHBoxLayout(page);
  horizontalLayout->setSpacing(6);
  horizontalLayout->setContentsMargins(1, 1, 1, 1);

  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setFixedWidth(320);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the content grow to the height of the area; without it widget_2 would stay at its own
  // size and the stretches below would have nothing to fill.
  scrollArea->setWidgetResizable(true);
  widget_2 = new QWidget();
  widget_2->setObjectName(QStringLiteral("widget_2"));
  widget_2->setFixedWidth(320);
  auto* left = new QVBoxLayout(widget_2);
  label_16 = make<QLabel>(widget_2, "label_16");
  left->addWidget(label_16);
  switchEx = new CSwitchEx(widget_2, Qt::Horizontal, QMargins(0, 0, 0, 0));
  switchEx->setObjectName(QStringLiteral("switchEx"));
  switchEx->setMinimumHeight(30);
  left->addWidget(switchEx);
  tabWidget_transfer = new QStackedWidget(widget_2);
  tabWidget_transfer->setObjectName(QStringLiteral("tabWidget_transfer"));
  // The stretch gives all spare height to the forms and keeps the title and the direction switch
  // at the top.
  left->addWidget(tabWidget_transfer, 1);

  // Bank to securities.
  stackedWidget_transferPage1 = new QWidget();
  stackedWidget_transferPage1->setObjectName(QStringLiteral("stackedWidget_transferPage1"));
  auto* page1 = new QVBoxLayout(stackedWidget_transferPage1);
  auto* grid1 = new QGridLayout();
  page1->addLayout(grid1);
  QWidget* p1 = stackedWidget_transferPage1;
  // The row number ties a caption in column 0 to its field in column 1, so both calls have to
  // change together when a row is inserted.
  label(p1, grid1, 0, "label_fundid1");
  comboBox_bank_fundid = combo(p1, "comboBox_bank_fundid");
  grid1->addWidget(comboBox_bank_fundid, 0, 1);
  label(p1, grid1, 1, "label_money1");
  comboBox_bank_moneytype = combo(p1, "comboBox_bank_moneytype");
  grid1->addWidget(comboBox_bank_moneytype, 1, 1);
  label(p1, grid1, 2, "label_into1");
  comboBox_bank_into = combo(p1, "comboBox_bank_into");
  grid1->addWidget(comboBox_bank_into, 2, 1);
  label(p1, grid1, 3, "label_amount1");
  lineEdit_bank_money = make<QLineEdit>(p1, "lineEdit_bank_money", QSize(174, 23));
  grid1->addWidget(lineEdit_bank_money, 3, 1);
  label(p1, grid1, 4, "label_balance");
  // As large as the input fields, so the form does not shift when a balance replaces the dashes.
  availableLbl = make<QLabel>(p1, "availableLbl", QSize(174, 23));
  grid1->addWidget(availableLbl, 4, 1);
  queryBtn = make<QPushButton>(p1, "queryBtn");
  queryBtn->setMaximumWidth(60);
  grid1->addWidget(queryBtn, 4, 2);
  pushButton_bank_transfer = transferButton(p1, "pushButton_bank_transfer");
  grid1->addWidget(pushButton_bank_transfer, 5, 1);
  label_7 = hint(p1, "label_7");
  page1->addWidget(label_7);
  // Takes the height left over, which keeps the fields together at the top instead of spread over
  // the page.
  page1->addStretch(1);
  tabWidget_transfer->addWidget(stackedWidget_transferPage1);

  // Securities to bank.
  stackedWidget_transferPage2 = new QWidget();
  stackedWidget_transferPage2->setObjectName(QStringLiteral("stackedWidget_transferPage2"));
  auto* page2 = new QVBoxLayout(stackedWidget_transferPage2);
  auto* grid2 = new QGridLayout();
  page2->addLayout(grid2);
  QWidget* p2 = stackedWidget_transferPage2;
  label(p2, grid2, 0, "label_fundid2");
  comboBox_security_fundid = combo(p2, "comboBox_security_fundid");
  grid2->addWidget(comboBox_security_fundid, 0, 1);
  label(p2, grid2, 1, "label_money2");
  comboBox_security_moneytype = combo(p2, "comboBox_security_moneytype");
  grid2->addWidget(comboBox_security_moneytype, 1, 1);
  label(p2, grid2, 2, "label_into2");
  comboBox_security_into = combo(p2, "comboBox_security_into");
  grid2->addWidget(comboBox_security_into, 2, 1);
  label(p2, grid2, 3, "label_amount2");
  lineEdit_security_money = make<QLineEdit>(p2, "lineEdit_security_money", QSize(174, 23));
  grid2->addWidget(lineEdit_security_money, 3, 1);
  label(p2, grid2, 4, "label_fundpwd");
  lineEdit_security_passwd = make<QLineEdit>(p2, "lineEdit_security_passwd", QSize(174, 23));
  grid2->addWidget(lineEdit_security_passwd, 4, 1);
  // Shows a picture and no text, which is why retranslateUi has no caption for it.
  pushButton_security_keybord = new QPushButton(p2);
  pushButton_security_keybord->setObjectName(QStringLiteral("pushButton_security_keybord"));
  pushButton_security_keybord->setStyleSheet(
      QStringLiteral("QPushButton{border-image:url(:/images/images/keybord.png)}"));
  pushButton_security_keybord->setMaximumSize(25, 14);
  grid2->addWidget(pushButton_security_keybord, 4, 2);
  label(p2, grid2, 5, "label_bankpwd");
  // Enabled or not is decided later by fillBankCombos from the bank card's flag; while it is
  // disabled, a transfer sends an empty bank password.
  secToBankPwdLedt = make<QLineEdit>(p2, "secToBankPwdLedt", QSize(174, 23));
  grid2->addWidget(secToBankPwdLedt, 5, 1);
  pushButton_security_transfer = transferButton(p2, "pushButton_security_transfer");
  grid2->addWidget(pushButton_security_transfer, 6, 1);
  label_8 = hint(p2, "label_8");
  page2->addWidget(label_8);
  page2->addStretch(1);
  tabWidget_transfer->addWidget(stackedWidget_transferPage2);
  tabWidget_transfer->setCurrentIndex(0);
  // Comes after the layout of widget_2 is in place: Qt does not show content whose layout is added
  // after this call.
  scrollArea->setWidget(widget_2);
  horizontalLayout->addWidget(scrollArea);

  // Results.
  widget = new QWidget(page);
  widget->setObjectName(QStringLiteral("widget"));
  auto* right = new QVBoxLayout(widget);
  right->setContentsMargins(0, 0, 0, 0);
  resultHead = new QGridLayout();
  resultHead->setHorizontalSpacing(6);
  resultHead->setVerticalSpacing(1);
  switchex2 = new CSwitchEx(widget, Qt::Horizontal, QMargins(0, 0, 0, 0));
  switchex2->setObjectName(QStringLiteral("switchex2"));
  switchex2->setMinimumHeight(30);
  resultHead->addWidget(switchex2, 0, 0);
  label_result = make<CResultLabel>(widget, "label_result");
  label_result->setMinimumHeight(30);
  resultHead->addWidget(label_result, 0, 1);
  // The caption's column takes the width the tabs leave over, while the tabs keep to their own.
  resultHead->setColumnStretch(1, 1);
  right->addLayout(resultHead);
  tabWidget_query = new QStackedWidget(widget);
  tabWidget_query->setObjectName(QStringLiteral("tabWidget_query"));
  stackedWidget_queryPage1 = new QWidget();
  stackedWidget_queryPage1->setObjectName(QStringLiteral("stackedWidget_queryPage1"));
  fundTable = grid(stackedWidget_queryPage1, "fundTable");
  tabWidget_query->addWidget(stackedWidget_queryPage1);
  stackedWidget_queryPage2 = new QWidget();
  stackedWidget_queryPage2->setObjectName(QStringLiteral("stackedWidget_queryPage2"));
  todayTable = grid(stackedWidget_queryPage2, "todayTable");
  tabWidget_query->addWidget(stackedWidget_queryPage2);

  // The third page in spite of the 4 in its name: its index is 2, the value of HistoryPage.
  stackedWidget_queryPage4 = new QWidget();
  stackedWidget_queryPage4->setObjectName(QStringLiteral("stackedWidget_queryPage4"));
  auto* history = new QVBoxLayout(stackedWidget_queryPage4);
  history->setContentsMargins(0, 0, 0, 0);
  auto* dates = new QHBoxLayout();
  label_98 = make<QLabel>(stackedWidget_queryPage4, "label_98");
  dates->addWidget(label_98);
  dateEdit_bank_start = dateEdit(stackedWidget_queryPage4, "dateEdit_bank_start");
  dates->addWidget(dateEdit_bank_start);
  label_99 = make<QLabel>(stackedWidget_queryPage4, "label_99");
  dates->addWidget(label_99);
  dateEdit_bank_end = dateEdit(stackedWidget_queryPage4, "dateEdit_bank_end");
  dates->addWidget(dateEdit_bank_end);
  pushButton_bank_query = make<QPushButton>(stackedWidget_queryPage4, "pushButton_bank_query");
  dates->addWidget(pushButton_bank_query);
  dates->addStretch(1);
  history->addLayout(dates);
  transferTable = new CreditGrid::GridView(stackedWidget_queryPage4);
  transferTable->setObjectName(QStringLiteral("transferTable"));
  history->addWidget(transferTable, 1);
  // The order of the three addWidget calls must match QueryPage, 0 to 2, because showResult
  // compares the current index with it. Swapped pages would show each other's status text.
  tabWidget_query->addWidget(stackedWidget_queryPage4);
  right->addWidget(tabWidget_query, 1);
  horizontalLayout->addWidget(widget, 1);
  // Has to be last: findChild reaches the form labels only once widget_2 hangs under the page, and
  // the members it writes to must exist.
  retranslateUi(page);
}

// Can run again after a language change, but it also puts the balance back to dashes and the
// caption to its opening text, whatever they showed.
void Ui_CBankTransfer::retranslateUi(QWidget* page) {
  label_16->setText(tr("银证转账"));
  const struct {
    const char* name;
    const char* text;
  } labels[] = {{"label_fundid1", "资金账号："}, {"label_money1", "资金币种："}, {"label_into1", "转入账号："},
                {"label_amount1", "转账金额："}, {"label_balance", "银行余额:"},   {"label_fundid2", "资金账号："},
                {"label_money2", "资金币种："},  {"label_into2", "转入账号："},   {"label_amount2", "转账金额："},
                {"label_fundpwd", "资金密码："}, {"label_bankpwd", "银行密码："}};
  // A name that finds no label is skipped without a word, so a misspelt entry shows up as a blank
  // caption.
  for (const auto& l : labels)
    if (auto* w = page->findChild<QLabel*>(QLatin1String(l.name))) w->setText(tr(l.text));
  // The same placeholder on_queryAvlBtn_clicked puts back before it asks; it is not translated in
  // either place.
  availableLbl->setText(QStringLiteral("--"));
  queryBtn->setText(tr("查询"));
  pushButton_bank_transfer->setText(tr("转账"));
  pushButton_security_transfer->setText(tr("转账"));
  label_7->setText(tr("提示：从银行账户转账资金至证券保证金账户。"));
  label_8->setText(tr("提示：从证券保证金账户转账资金至银行账户。"));
  label_result->setText(tr("查询结果"));
  label_98->setText(tr("起始日期"));
  label_99->setText(tr("结束日期"));
  pushButton_bank_query->setText(tr("查询"));
}
