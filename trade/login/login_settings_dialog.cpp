#include "trade/login/login_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkProxyFactory>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/login_trader.h"

namespace {

const char kEditStyle[] =
    "QLineEdit,QComboBox{background:white;color:black;padding-left:5px;border-radius:3px;"
    "border:1px solid rgb(209,209,209);}"
    "QLineEdit:hover,QComboBox:hover{border:1px solid rgb(21,131,221);}"
    "QComboBox::drop-down{border:none;}"
    "QComboBox::down-arrow{image:url(:/images/images/combobox_down.png);}"
    "QComboBox::down-arrow:on{image:url(:/images/images/combobox_up.png);}";

const char kButtonStyle[] =
    "QPushButton{background:white;border-radius:5px;border:1px solid rgb(209,209,209);}"
    "QPushButton:hover{background:rgb(135,206,250);}"
    "QPushButton:pressed{background:rgb(14,135,228);color:white;}";

QString confFolder() {
  const QString folder = orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("rts/conf");
  QDir().mkpath(folder);
  return folder;
}

// The settings file, made empty when missing; true when it existed.
bool localFile(QString* path) {
  *path = confFolder() + QStringLiteral("/mv_local.ini");
  if (orvex::platform::plainFileAt(*path, "login settings")) return true;
  if (orvex::platform::pathKind(*path) != orvex::platform::PathKind::Missing) return false;
  QFile file(*path);
  orvex::platform::openPlainFile(file, QIODevice::WriteOnly, "login settings");
  return false;
}

QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  return l;
}

QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setGeometry(x, y, w, h);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(x, y, w, h);
  return b;
}

}  // namespace

void Ui_LoginSettings::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("LoginSettings"));
  dialog->setFixedSize(400, 450);
  dialog->setAutoFillBackground(true);
  label = ::label(dialog, "label", 0, 0, 400, 25);
  label->setFixedSize(400, 25);
  label->setStyleSheet(QStringLiteral(
      "QLabel{font-family:'Noto Sans CJK SC';font-size:8pt;background:rgb(245,245,245);"
      "border:1px solid rgb(209,209,209);padding-left:6px;}"));
  pushButton_close = button(dialog, "pushButton_close", 380, 10, 10, 10);
  pushButton_close->setFixedSize(10, 10);
  pushButton_close->setStyleSheet(QStringLiteral(
      "QPushButton{border-image:url(:/images/images/x.png)}"
      "QPushButton:hover{border-image:url(:/images/images/x_hover.png)}"
      "QPushButton:pressed{border-image:url(:/images/images/x_press.png)}"));
  label_tab1 = ::label(dialog, "label_tab1", 20, 30, 90, 20);
  label_tab2 = ::label(dialog, "label_tab2", 110, 30, 90, 20);
  for (QLabel* l : {label_tab1, label_tab2}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
  }
  tabWidget = new QTabWidget(dialog);
  tabWidget->setObjectName(QStringLiteral("tabWidget"));
  tabWidget->setGeometry(20, 50, 360, 371);
  tabWidget->setStyleSheet(QStringLiteral("QTabWidget{font-size:8pt;}"));

  tab = new QWidget();
  tab->setObjectName(QStringLiteral("tab"));
  QFont pageFont(QStringLiteral("Noto Sans CJK SC"));
  pageFont.setPointSize(9);
  tab->setFont(pageFont);
  tab->setAutoFillBackground(true);
  tab->setStyleSheet(QStringLiteral("QWidget#tab{background:rgb(245,245,245);}") + QLatin1String(kEditStyle));
  checkBox_tab1_force = new QCheckBox(tab);
  checkBox_tab1_force->setObjectName(QStringLiteral("checkBox_tab1_force"));
  checkBox_tab1_force->setGeometry(10, 40, 341, 31);
  label_tab1_IP1 = ::label(tab, "label_tab1_IP1", 20, 90, 54, 31);
  lineEdit_tab1_IP1 = edit(tab, "lineEdit_tab1_IP1", 120, 90, 221, 31);
  label_tab1_IP2 = ::label(tab, "label_tab1_IP2", 20, 130, 54, 31);
  lineEdit_tab1_IP2 = edit(tab, "lineEdit_tab1_IP2", 120, 130, 221, 31);
  label_tab1_HQIP = ::label(tab, "label_tab1_HQIP", 20, 170, 54, 31);
  lineEdit_tab1_HQIP = edit(tab, "lineEdit_tab1_HQIP", 120, 170, 221, 31);
  for (QLabel* l : {label_tab1_IP1, label_tab1_IP2, label_tab1_HQIP})
    l->setStyleSheet(QStringLiteral("font-size:14px;"));
  label_tab1_moreinfo = ::label(tab, "label_tab1_moreinfo", 80, 210, 271, 131);
  label_tab1_moreinfo->setWordWrap(true);
  label_tab1_moreinfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Sized so that each of the text's lines fits the label's width.
  label_tab1_moreinfo->setStyleSheet(QStringLiteral("QLabel{color:gray;font-size:11px;}"));
  tabWidget->addTab(tab, QString());

  tab_2 = new QWidget();
  tab_2->setObjectName(QStringLiteral("tab_2"));
  tab_2->setStyleSheet(QLatin1String(kEditStyle));
  label_tab2_proxy = ::label(tab_2, "label_tab2_proxy", 20, 20, 131, 31);
  comboBox_tab2_proxy = new QComboBox(tab_2);
  comboBox_tab2_proxy->setObjectName(QStringLiteral("comboBox_tab2_proxy"));
  comboBox_tab2_proxy->setGeometry(160, 20, 171, 31);
  frame_proxy = new QFrame(tab_2);
  frame_proxy->setObjectName(QStringLiteral("frame_proxy"));
  frame_proxy->setGeometry(0, 70, 351, 211);
  frame_proxy->setFrameShape(QFrame::StyledPanel);
  frame_proxy->setFrameShadow(QFrame::Raised);
  label_tab2_ip_ = ::label(frame_proxy, "label_tab2_ip_", 20, 10, 111, 31);
  lineEdit_tab2_ip = edit(frame_proxy, "lineEdit_tab2_ip", 160, 10, 171, 31);
  label_tab2_port = ::label(frame_proxy, "label_tab2_port", 20, 50, 111, 31);
  lineEdit_tab2_port = edit(frame_proxy, "lineEdit_tab2_port", 160, 50, 171, 31);
  checkBox_tab_check = new QCheckBox(frame_proxy);
  checkBox_tab_check->setObjectName(QStringLiteral("checkBox_tab_check"));
  checkBox_tab_check->setGeometry(20, 90, 331, 31);
  label_tab2_user = ::label(frame_proxy, "label_tab2_user", 20, 130, 54, 31);
  lineEdit_tab2_user = edit(frame_proxy, "lineEdit_tab2_user", 90, 130, 121, 31);
  label_tab2_passwd = ::label(frame_proxy, "label_tab2_passwd", 20, 170, 54, 31);
  lineEdit_tab2_passwd = edit(frame_proxy, "lineEdit_tab2_passwd", 90, 170, 121, 31);
  lineEdit_tab2_passwd->setEchoMode(QLineEdit::Password);
  pushButton_tab2_IE = button(frame_proxy, "pushButton_tab2_IE", 220, 130, 121, 31);
  pushButton_tab_test = button(frame_proxy, "pushButton_tab_test", 230, 170, 101, 31);
  tabWidget->addTab(tab_2, QString());

  pushButton_close2 = button(dialog, "pushButton_close2", 220, 424, 75, 23);
  pushButton_save = button(dialog, "pushButton_save", 310, 424, 75, 23);
  for (QPushButton* b : {pushButton_tab2_IE, pushButton_tab_test, pushButton_close2, pushButton_save})
    b->setStyleSheet(QLatin1String(kButtonStyle));
  for (QCheckBox* c : {checkBox_tab1_force, checkBox_tab_check}) c->setStyleSheet(QStringLiteral("color:black;"));

  retranslateUi(dialog);
  tabWidget->setCurrentIndex(0);
  QWidget::setTabOrder(pushButton_close, tabWidget);
  QWidget::setTabOrder(tabWidget, checkBox_tab1_force);
  QWidget::setTabOrder(checkBox_tab1_force, lineEdit_tab1_IP1);
  QWidget::setTabOrder(lineEdit_tab1_IP1, lineEdit_tab1_IP2);
  QWidget::setTabOrder(lineEdit_tab1_IP2, lineEdit_tab1_HQIP);
  QWidget::setTabOrder(lineEdit_tab1_HQIP, pushButton_close2);
  QWidget::setTabOrder(pushButton_close2, pushButton_save);
  QWidget::setTabOrder(pushButton_save, comboBox_tab2_proxy);
  QWidget::setTabOrder(comboBox_tab2_proxy, lineEdit_tab2_ip);
  QWidget::setTabOrder(lineEdit_tab2_ip, lineEdit_tab2_port);
  QWidget::setTabOrder(lineEdit_tab2_port, checkBox_tab_check);
  QWidget::setTabOrder(checkBox_tab_check, lineEdit_tab2_user);
  QWidget::setTabOrder(lineEdit_tab2_user, pushButton_tab2_IE);
  QWidget::setTabOrder(pushButton_tab2_IE, lineEdit_tab2_passwd);
  QWidget::setTabOrder(lineEdit_tab2_passwd, pushButton_tab_test);
}

void Ui_LoginSettings::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("LoginSettings", text); };
  dialog->setWindowTitle(tr("登录设置"));
  label->setText(QStringLiteral("<p>%1</p>").arg(tr("登录设置")));
  label_tab1->setText(QStringLiteral("<p align=\"center\">%1</p>").arg(tr("主站设置")));
  label_tab2->setText(QStringLiteral("<p align=\"center\">%1</p>").arg(tr("代理服务器")));
  checkBox_tab1_force->setText(tr("强制使用以下本地服务器"));
  label_tab1_IP1->setText(tr("IP1:"));
  label_tab1_IP2->setText(tr("IP2:"));
  label_tab1_HQIP->setText(tr("HQIP:"));
  label_tab1_moreinfo->setText(tr("该功能适用于只能访问本地IP的用户。例如只能访\n问本地的包月上网卡，或只能访问本地小区用户。\n"
                                  "可以正常浏览各地互联网的用户不必填写。"));
  tabWidget->setTabText(0, tr("主站设置"));
  label_tab2_proxy->setText(tr("选择代理服务器："));
  label_tab2_ip_->setText(tr("代理服务器地址："));
  label_tab2_port->setText(tr("代理服务器端口："));
  checkBox_tab_check->setText(tr("代理服务器需要身份验证"));
  label_tab2_user->setText(tr("用户名："));
  label_tab2_passwd->setText(tr("密码："));
  // The desktop's proxy settings, not another program's.
  pushButton_tab2_IE->setText(tr("读系统代理配置"));
  pushButton_tab_test->setText(tr("测试"));
  tabWidget->setTabText(1, tr("代理服务器"));
  pushButton_close2->setText(tr("取消"));
  pushButton_save->setText(tr("保存"));
}

LoginSettings::LoginSettings(QWidget* parent) : QDialog(parent) {
  setProperty("__disable_style_sheet__", true);
  ui.setupUi(this);
  ui.label_tab1->installEventFilter(this);
  ui.label_tab2->installEventFilter(this);
  initVal();
  init();
  initWidget();
  initConnect();
  setStyleSheet(QStringLiteral("QLabel{color:#000;}"));
  m_tabLine1->show();
}

LoginSettings::~LoginSettings() = default;

void LoginSettings::initVal() {
  m_selectedPalette.setColor(QPalette::WindowText, Qt::blue);
  m_normalPalette.setColor(QPalette::WindowText, Qt::black);
}

void LoginSettings::init() {
  int x = 20;
  for (QFrame** line : {&m_tabLine1, &m_tabLine2}) {
    *line = new QFrame(this);
    (*line)->setFrameShape(QFrame::HLine);
    (*line)->setGeometry(x, 50, 90, 1);
    (*line)->setStyleSheet(QStringLiteral("border-top: 1px solid blue; background-color: blue;"));
    (*line)->raise();
    (*line)->hide();
    x += 90;
  }
}

void LoginSettings::controlWidget() {
  ui.label_tab1->setPalette(m_normalPalette);
  ui.label_tab2->setPalette(m_normalPalette);
  m_tabLine1->hide();
  m_tabLine2->hide();
}

QString LoginSettings::hqFilePath() const {
  return orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("wt/wt_hq.ini");
}

void LoginSettings::initWidget() {
  controlWidget();
  ui.tabWidget->tabBar()->hide();
  ui.tabWidget->setDocumentMode(true);
  ui.comboBox_tab2_proxy->addItem(tr("不使用代理"));
  ui.comboBox_tab2_proxy->addItem(tr("HTTP代理"));
  ui.comboBox_tab2_proxy->addItem(tr("SOCKS代理"));

  QString value;
  if (ReadIniFile(QStringLiteral("DIVEZ"), QStringLiteral("UseLocalIP"), value) && value == QLatin1String("Yes")) {
    ui.checkBox_tab1_force->setChecked(true);
    if (ReadIniFile(QStringLiteral("DIVEZ"), QStringLiteral("IP.0"), value) && !value.isEmpty())
      ui.lineEdit_tab1_IP1->setText(value);
    if (ReadIniFile(QStringLiteral("web"), QStringLiteral("IP.1"), value) && !value.isEmpty())
      ui.lineEdit_tab1_IP2->setText(value);
  }
  if (orvex::platform::plainFileAt(hqFilePath(), "login settings")) {
    QSettings hq(hqFilePath(), QSettings::IniFormat);
    if (hq.value(QStringLiteral("HQIP/UseLocalIP")).toString() == QLatin1String("Yes"))
      ui.lineEdit_tab1_HQIP->setText(hq.value(QStringLiteral("HQIP/LocalIP")).toString());
  }
  openOrCloseTab1(ui.checkBox_tab1_force->isChecked());

  if (ReadIniFile(QStringLiteral("Main"), QStringLiteral("UseProxy"), value) && value == QLatin1String("Yes")) {
    if (ReadIniFile(QStringLiteral("Main"), QStringLiteral("Proxy.0.Type"), value)) {
      if (value == QLatin1String("SOCKS5")) {
        ui.comboBox_tab2_proxy->setCurrentIndex(2);
        ui.frame_proxy->show();
      } else if (value == QLatin1String("HTTP")) {
        ui.comboBox_tab2_proxy->setCurrentIndex(1);
        ui.frame_proxy->show();
      }
    }
    if (ReadIniFile(QStringLiteral("Main"), QStringLiteral("Proxy.0"), value)) ui.lineEdit_tab2_ip->setText(value);
    if (ReadIniFile(QStringLiteral("Main"), QStringLiteral("Proxy.0.Port"), value))
      ui.lineEdit_tab2_port->setText(value);
    if (ReadIniFile(QStringLiteral("Main"), QStringLiteral("Proxy.0.User"), value) && !value.isEmpty()) {
      ui.checkBox_tab_check->setChecked(true);
      ui.lineEdit_tab2_user->setText(value);
      // The password is kept by the credential store, never in the file.
      ui.lineEdit_tab2_passwd->setText(QString::fromStdString(zocomm::tradeProxyPassword()));
    }
  } else {
    ui.comboBox_tab2_proxy->setCurrentIndex(0);
    ui.frame_proxy->hide();
  }
  openOrCloseTab2(ui.checkBox_tab_check->isChecked());
  ui.lineEdit_tab2_passwd->setEchoMode(QLineEdit::Password);
}

void LoginSettings::initConnect() {
  connect(ui.pushButton_close, &QPushButton::clicked, this, &QDialog::close);
  connect(ui.pushButton_close2, &QPushButton::clicked, this, &QDialog::close);
  connect(ui.checkBox_tab1_force, &QCheckBox::clicked, this, &LoginSettings::openOrCloseTab1);
  connect(ui.comboBox_tab2_proxy, QOverload<int>::of(&QComboBox::activated), this, &LoginSettings::famreStatus);
  connect(ui.checkBox_tab_check, &QCheckBox::clicked, this, &LoginSettings::openOrCloseTab2);
  connect(ui.pushButton_save, &QPushButton::clicked, this, &LoginSettings::saveInfo);
  connect(ui.pushButton_tab_test, &QPushButton::clicked, this, &LoginSettings::isWebOk);
  connect(ui.pushButton_tab2_IE, &QPushButton::clicked, this, &LoginSettings::readIE);
}

void LoginSettings::openOrCloseTab1(bool on) {
  ui.lineEdit_tab1_IP1->setEnabled(on);
  ui.lineEdit_tab1_IP2->setEnabled(on);
  ui.lineEdit_tab1_HQIP->setEnabled(on);
}

void LoginSettings::openOrCloseTab2(bool on) {
  ui.lineEdit_tab2_user->setEnabled(on);
  ui.lineEdit_tab2_passwd->setEnabled(on);
}

void LoginSettings::famreStatus(int index) { ui.frame_proxy->setVisible(index != 0); }

void LoginSettings::inform(const QString& text) {
  CMessageBox::message(this, QMessageBox::Information, text, windowTitle());
}

void LoginSettings::sendCommand(const QByteArray& command) {
  if (!g_pTrader) return;
  QByteArray text = command;
  g_pTrader->requestZocomm(text.data(), nullptr, 0);
}

// Every setting goes into the files in one write each, before anything is
// sent or the dialog closes: a save that fails keeps the dialog and what
// was typed in it.
void LoginSettings::saveInfo() {
  Edits local, quote;
  QList<QByteArray> commands;
  const QStringList links = {QStringLiteral("DIVEZ"), QStringLiteral("RUZUR"), QStringLiteral("web")};
  if (ui.checkBox_tab1_force->isChecked()) {
    const QString first = ui.lineEdit_tab1_IP1->text();
    if (first.isEmpty()) {
      inform(tr("IP1不能为空，请重新输入。"));
      return;
    }
    for (const QString& section : links) local.append({section, QStringLiteral("UseLocalIP"), QStringLiteral("Yes")});
    for (const QString& section : links) local.append({section, QStringLiteral("IP.0"), first});
    local.append({QStringLiteral("web"), QStringLiteral("IP.1"), ui.lineEdit_tab1_IP2->text()});
    const QString address = ui.lineEdit_tab1_HQIP->text();
    quote.append({QStringLiteral("HQIP"), QStringLiteral("UseLocalIP"),
                  address.isEmpty() ? QStringLiteral("No") : QStringLiteral("Yes")});
    quote.append({QStringLiteral("HQIP"), QStringLiteral("LocalIP"), address});
    commands << QJsonDocument(QJsonObject{{"cmd", "Hq_Switch_Server"}, {"path", address}}).toJson(QJsonDocument::Compact);
  } else {
    const QStringList all = {QStringLiteral("DIVEZ"), QStringLiteral("TA"), QStringLiteral("RUZUR"),
                             QStringLiteral("web")};
    for (const QString& section : all) local.append({section, QStringLiteral("UseLocalIP"), QStringLiteral("No")});
    for (const QString& section : all) local.append({section, QStringLiteral("IP.0"), QString()});
    local.append({QStringLiteral("web"), QStringLiteral("IP.1"), QString()});
    local.append({QStringLiteral("web"), QStringLiteral("IP.2"), QString()});
  }

  const int kind = ui.comboBox_tab2_proxy->currentIndex();
  const QString password = ui.lineEdit_tab2_passwd->text();
  if (kind == 0) {
    local.append({QStringLiteral("Main"), QStringLiteral("UseProxy"), QStringLiteral("No")});
  } else {
    const QString address = ui.lineEdit_tab2_ip->text();
    const QString portText = ui.lineEdit_tab2_port->text();
    const QString user = ui.lineEdit_tab2_user->text();
    QJsonObject command{{"cmd", "Hq_SetProxy"},
                        {"ip", address},
                        {"port", portText.toInt()},
                        {"user", user},
                        {"passwd", password}};
    local.append({QStringLiteral("Main"), QStringLiteral("Proxy.0.Type"),
                  kind == 1 ? QStringLiteral("HTTP") : QStringLiteral("SOCKS5")});
    command.insert(QStringLiteral("type"), kind == 1 ? QStringLiteral("http") : QStringLiteral("socket"));
    commands << QJsonDocument(command).toJson(QJsonDocument::Compact);
    local.append({QStringLiteral("Main"), QStringLiteral("UseProxy"), QStringLiteral("Yes")});
    local.append({QStringLiteral("Main"), QStringLiteral("Proxy.0"), address});
    local.append({QStringLiteral("Main"), QStringLiteral("Proxy.0.Port"), portText});
    local.append({QStringLiteral("Main"), QStringLiteral("Proxy.0.User"), user});
    // The file keeps its key, empty; the password goes to the credential store.
    local.append({QStringLiteral("Main"), QStringLiteral("Proxy.0.PassWd"), QString()});
  }
  QString path, error;
  localFile(&path);
  if (!writeEdits(path, local, &error) || (!quote.isEmpty() && !writeEdits(hqFilePath(), quote, &error))) {
    CMessageBox::message(this, QMessageBox::Warning, tr("设置保存失败：%1").arg(error), windowTitle());
    return;
  }
  for (const QByteArray& command : commands) sendCommand(command);
  if (kind != 0 && !zocomm::storeTradeProxyPassword(password.toUtf8()))
    qWarning("LoginSettings: the credential store did not keep the proxy password");
  sendCommand(QByteArrayLiteral("DISCONNECT_AND_RECONNECT"));
  close();
}

bool LoginSettings::writeEdits(const QString& path, const Edits& edits, QString* error) {
  const bool written = orvex::platform::editUserSettings(
      path,
      [&edits](QSettings& settings) {
        for (const Edit& e : edits) {
          settings.beginGroup(e.section);
          settings.remove(e.key);
          settings.setValue(e.key, e.value);
          settings.endGroup();
        }
      },
      error);
  if (!written) qWarning().noquote() << "LoginSettings:" << path << "not written:" << *error;
  return written;
}

void LoginSettings::isWebOk() {
  const QString address = ui.lineEdit_tab2_ip->text();
  const QString portText = ui.lineEdit_tab2_port->text();
  if (address.isEmpty() && portText.isEmpty()) {
    inform(tr("地址和端口不能为空!"));
    return;
  }
  const quint16 port = static_cast<quint16>(portText.toInt() & 0xFFFF);
  QTcpSocket socket;
  socket.abort();
  socket.connectToHost(address, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
  if (socket.waitForConnected(1000))
    inform(tr("代理服务器工作正常!"));
  else
    inform(tr("无法连接到代理服务器!"));
}

void LoginSettings::readIE() {
  const QList<QNetworkProxy> proxies =
      QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://gateway.invalid/"))));
  for (const QNetworkProxy& proxy : proxies) {
    if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy) continue;
    if (proxy.hostName().isEmpty()) continue;
    ui.comboBox_tab2_proxy->setCurrentIndex(1);
    ui.lineEdit_tab2_ip->setText(proxy.hostName());
    ui.lineEdit_tab2_port->setText(proxy.port() > 0 ? QString::number(proxy.port()) : QString());
    return;
  }
}

bool LoginSettings::ReadIniFile(QString section, QString key, QString& value) {
  value.clear();
  QString path;
  if (!localFile(&path)) {
    qDebug("Just now ini file is not exist");
    return false;
  }
  QSettings settings(path, QSettings::IniFormat);
  const QString name = section + QLatin1Char('/') + key;
  if (!settings.contains(name)) {
    qDebug().noquote() << name + " is not exist";
    return false;
  }
  value = settings.value(name).toString();
  return true;
}

bool LoginSettings::WriteIniFile(QString section, QString key, QString value) {
  QString path, error;
  localFile(&path);
  return writeEdits(path, {{section, key, value}}, &error);
}

bool LoginSettings::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == ui.label_tab1 || watched == ui.label_tab2) && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    controlWidget();
    auto* pressed = static_cast<QLabel*>(watched);
    pressed->setPalette(m_selectedPalette);
    const bool first = watched == ui.label_tab1;
    ui.tabWidget->setCurrentIndex(first ? 0 : 1);
    (first ? m_tabLine1 : m_tabLine2)->show();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void LoginSettings::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ui.pushButton_save->click();
}

void LoginSettings::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_dragging = true;
    m_pressPos = event->pos();
  }
  QDialog::mousePressEvent(event);
}

void LoginSettings::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging && m_pressPos.x() > 0 && m_pressPos.x() < 400 && m_pressPos.y() > 0 && m_pressPos.y() < 25)
    move(pos() + event->pos() - m_pressPos);
  QDialog::mouseMoveEvent(event);
  event->accept();
}

void LoginSettings::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragging = false;
  QDialog::mouseReleaseEvent(event);
}

void LoginSettings::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 399, 449);
}
