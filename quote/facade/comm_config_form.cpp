/*
 * Builds the dialog's widgets and layouts in code and leaves the widget pointers in members that
 * the dialog class inherits. setupUi works in a fixed order: caption bar, tab widget, the three
 * pages, the buttons, then retranslateUi for the texts. The page functions rely on tabWidget being
 * set, and addProxyRow on proxy. Widgets end up with Qt parents that free them, so nothing is
 * deleted here.
 */
#include "quote/facade/comm_config_form.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

// Expanding spacers on both sides keep the widgets in the middle. The row has no parent yet: the
// caller must pass it to addLayout, which takes ownership.
QHBoxLayout* centredRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout();
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  for (QWidget* w : widgets)
    row->addWidget(w);
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  return row;
}

QTableWidget* table(QWidget* page, const char* name) {
  auto* t = new QTableWidget(page);
  t->setObjectName(name);
  t->setFrameShape(QFrame::NoFrame);
  return t;
}

}  // namespace

void Ui_CCommConfigDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName("CCommConfigDlg");
  dialog->resize(438, 416);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setSpacing(6);
  // No top or side margin, so the caption bar reaches the dialog's edges.
  verticalLayout->setContentsMargins(0, 0, 0, 13);

  caption = new CCaptionBar(dialog);
  caption->setObjectName("caption");
  caption->setMinimumHeight(30);
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  verticalLayout->addWidget(caption);

  tabWidget = new QTabWidget(dialog);
  tabWidget->setObjectName("tabWidget");
  setupQuotePage();
  setupAuthPage();
  setupProxyPage();
  verticalLayout->addWidget(tabWidget);

  pushButton_ok = new QPushButton(dialog);
  pushButton_ok->setObjectName("pushButton_ok");
  pushButton_cancel = new QPushButton(dialog);
  pushButton_cancel->setObjectName("pushButton_cancel");
  verticalLayout->addLayout(centredRow({pushButton_ok, pushButton_cancel}));

  // Comes after the pages and buttons are built, since it uses their pointers unchecked.
  retranslateUi(dialog);
  tabWidget->setCurrentIndex(0);
}

void Ui_CCommConfigDlg::setupQuotePage() {
  // Created without a parent; addTab gives it to the tab widget. The title stays empty until
  // retranslateUi finds the tab by this pointer.
  quote = new QWidget();
  quote->setObjectName("quote");
  auto* layout = new QVBoxLayout(quote);
  ServerList = table(quote, "ServerList");
  layout->addWidget(ServerList);
  pushButton_TestSpeed = new QPushButton(quote);
  pushButton_TestSpeed->setObjectName("pushButton_TestSpeed");
  layout->addLayout(centredRow({pushButton_TestSpeed}));
  tabWidget->addTab(quote, QString());
}

void Ui_CCommConfigDlg::setupAuthPage() {
  auth = new QWidget();
  auth->setObjectName("auth");
  auto* layout = new QVBoxLayout(auth);
  AuthList = table(auth, "AuthList");
  layout->addWidget(AuthList);
  tabWidget->addTab(auth, QString());
}

QLabel* Ui_CCommConfigDlg::addProxyRow(QGridLayout* grid, int row, const char* name,
                                       QWidget* field) {
  auto* l = new QLabel(proxy);
  l->setObjectName(name);
  l->setMinimumWidth(50);
  grid->addWidget(l, row, 0);
  grid->addWidget(field, row, 1);
  return l;
}

void Ui_CCommConfigDlg::setupProxyPage() {
  proxy = new QWidget();
  proxy->setObjectName("proxy");
  auto* grid = new QGridLayout(proxy);
  const auto lineEdit = [this](const char* name) {
    auto* e = new QLineEdit(proxy);
    e->setObjectName(name);
    return e;
  };
  comboBox_ServelCategory = new Orvex::CStyleComboBox(proxy);
  comboBox_ServelCategory->setObjectName("comboBox_ServelCategory");
  comboBox_ServelCategory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  lineEdit_ProxyAddr = lineEdit("lineEdit_ProxyAddr");
  lineEdit_ProxyPort = lineEdit("lineEdit_ProxyPort");
  checkAuth = new QCheckBox(proxy);
  checkAuth->setObjectName("checkAuth");
  checkAuth->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  lineEdit_ProxyUser = lineEdit("lineEdit_ProxyUser");
  lineEdit_ProxyPassword = lineEdit("lineEdit_ProxyPassword");
  // Masks the display only: text() still returns the real characters, which the dialog copies into
  // its proxy record.
  lineEdit_ProxyPassword->setEchoMode(QLineEdit::Password);

  label_4 = addProxyRow(grid, 0, "label_4", comboBox_ServelCategory);
  label_5 = addProxyRow(grid, 1, "label_5", lineEdit_ProxyAddr);
  label_6 = addProxyRow(grid, 2, "label_6", lineEdit_ProxyPort);
  label = addProxyRow(grid, 3, "label", checkAuth);
  label_7 = addProxyRow(grid, 4, "label_7", lineEdit_ProxyUser);
  label_8 = addProxyRow(grid, 5, "label_8", lineEdit_ProxyPassword);
  // The label of row 3 is left out: it stays empty beside the check box, which carries its own
  // text.
  for (QLabel* l : {label_4, label_5, label_6, label_7, label_8})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Row 6 holds nothing and takes the spare height, keeping rows 0 to 5 together at the top. A
  // further field in row 6 needs this index moved down.
  grid->setRowStretch(6, 1);
  tabWidget->addTab(proxy, QString());
}

// Can run again after a language change, but the combo box items and table headers are set by the
// dialog and are not renewed here. translate returns the source text when it finds no translation.
void Ui_CCommConfigDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("CCommConfigDlg", text);
  };
  dialog->setWindowTitle(tr("通讯设置"));
  pushButton_TestSpeed->setText(tr("网络测速"));
  tabWidget->setTabText(tabWidget->indexOf(quote), tr("  行情设置  "));
  tabWidget->setTabText(tabWidget->indexOf(auth), tr("  认证设置  "));
  label_4->setText(tr("类型"));
  label_5->setText(tr("地址"));
  label_6->setText(tr("端口"));
  label->setText(QString());
  checkAuth->setText(tr("需要认证"));
  label_7->setText(tr("用户"));
  label_8->setText(tr("密码"));
  tabWidget->setTabText(tabWidget->indexOf(proxy), tr("  代理设置  "));
  pushButton_ok->setText(tr("确定"));
  pushButton_cancel->setText(tr("取消"));
}
