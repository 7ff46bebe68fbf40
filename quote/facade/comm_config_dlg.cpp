/*
 * Fills a settings form from the store and collects proxy edits in a working copy until the user
 * accepts. The constructor builds the form, connects the signals, then calls InitData, which fills
 * both tables and copies the store's proxy record into proxy_. onChangeComboType shows that copy
 * in the fields, while updateProxy and OnCheckAuth carry the user's typing and clicks back into
 * it. OnOk gives proxy_ to the store. Speed-test answers arrive by signal and overwrite two cells
 * of a server row.
 */
#include "quote/facade/comm_config_dlg.h"

#include <QFile>
#include <QHeaderView>
#include <QtDebug>

#include "quote/facade/config.h"
#include "quote/facade/speed_test.h"
#include "quote/facade/xml_io.h"
#include "common/platform/file_kind.h"

namespace Orvex {

namespace {

void prepareTable(QTableWidget* table, const QStringList& headers, int columnWidth) {
  // The columns come before the labels, because QTableWidget labels just the columns it already
  // has.
  table->setColumnCount(headers.size());
  table->setHorizontalHeaderLabels(headers);
  table->horizontalHeader()->setDefaultSectionSize(columnWidth);
  table->horizontalHeader()->setSectionsClickable(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace

CCommConfigDlg::CCommConfigDlg(CConfig& config, QWidget* parent)
    : QDialog(parent), config_(config), speedTest_(new CSpeedTest(this)) {
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  for (QWidget* w : std::initializer_list<QWidget*>{lineEdit_ProxyAddr, lineEdit_ProxyPort,
                                                    lineEdit_ProxyUser, lineEdit_ProxyPassword,
                                                    checkAuth})
    w->setEnabled(false);
  // The item's position becomes proxy_.type, so this order has to match the PROXY_ constants:
  // SOCKS5, the fourth item, is stored as 3. Adding the items before currentIndexChanged is
  // connected keeps onChangeComboType from running on an unfilled proxy_.
  comboBox_ServelCategory->addItems({tr("不使用代理"), tr("SOCKS4"), tr("SOCKS4A"), tr("SOCKS5"),
                                     tr("HTTP"), tr("使用系统代理设置")});

  connect(pushButton_TestSpeed, &QPushButton::clicked, this, &CCommConfigDlg::OnTestSpeed);
  connect(checkAuth, &QCheckBox::clicked, this, &CCommConfigDlg::OnCheckAuth);
  connect(pushButton_ok, &QPushButton::clicked, this, &CCommConfigDlg::OnOk);
  connect(pushButton_cancel, &QPushButton::clicked, this, &CCommConfigDlg::OnCancel);
  connect(comboBox_ServelCategory, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CCommConfigDlg::onChangeComboType);
  // textEdited fires for typing but not for setText or clear, so filling or blanking the fields
  // from code does not flow back into proxy_. The check box uses clicked for the same reason.
  for (QLineEdit* e :
       {lineEdit_ProxyAddr, lineEdit_ProxyPort, lineEdit_ProxyUser, lineEdit_ProxyPassword})
    connect(e, &QLineEdit::textEdited, this, &CCommConfigDlg::updateProxy);

  // row is used as the table row, so it has to be the server's index in the list given to start. A
  // time of 12.5 shows as "12.50ms".
  connect(speedTest_, &CSpeedTest::answered, this, [this](int row, double ms, int maxUsers) {
    setTextCell(ServerList, row, 3, QString("%1ms").arg(ms, 0, 'f', 2));
    setTextCell(ServerList, row, 4, QString::number(maxUsers));
  });
  connect(speedTest_, &CSpeedTest::finished, this,
          [this] { pushButton_TestSpeed->setEnabled(true); });
  InitData();
}

CCommConfigDlg::~CCommConfigDlg() = default;

void CCommConfigDlg::InitData() {
  fillServerList();
  fillAuthList();
  proxy_ = config_.getProxyInfo();
  // The handler is called by hand with signals held back: setCurrentIndex emits nothing when the
  // index stays the same, as with type 0 on a fresh combo box, yet the fields still need filling.
  const QSignalBlocker quiet(comboBox_ServelCategory);
  comboBox_ServelCategory->setCurrentIndex(proxy_.type);
  onChangeComboType();
}

void CCommConfigDlg::setTextCell(QTableWidget* table, int row, int column, const QString& text) {
  // A row outside the table is dropped; otherwise the table owns the new item and deletes the one
  // it replaces.
  if (row < 0 || row >= table->rowCount())
    return;
  table->setItem(row, column, new QTableWidgetItem(text));
}

void CCommConfigDlg::fillServerList() {
  prepareTable(ServerList, {tr("名称"), tr("地址"), tr("端口"), tr("网速"), tr("最大用户量")}, 80);
  const QVector<QuoteServerInfo>& servers = config_.getAllQuoteServerInfo();
  ServerList->setRowCount(servers.size());
  for (int i = 0; i < servers.size(); ++i) {
    const QuoteServerInfo& s = servers[i];
    const QString cells[] = {QString::fromUtf8(s.name), QString::fromUtf8(s.address),
                             QString::number(s.port), tr("--"), tr("--")};
    for (int c = 0; c < 5; ++c)
      setTextCell(ServerList, i, c, cells[c]);
  }
}

void CCommConfigDlg::fillAuthList() {
  prepareTable(AuthList, {tr("认证地址")}, 400);
  LoadAuthCfg(config_.systemConfigPath().filePath("auth.xml"));
  AuthList->setRowCount(authList_.size());
  for (int i = 0; i < authList_.size(); ++i)
    setTextCell(AuthList, i, 0, authList_[i]);
}

void CCommConfigDlg::LoadAuthCfg(const QString& path) {
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "address list"))
    return;
  TiXmlDocument doc;
  QString why;
  if (xmlio::parse(doc, file.readAll(), &why) != xmlio::Parsed::Ok || !doc.RootElement()) {
    if (!why.isEmpty()) qWarning().noquote() << "config:" << path << "refused:" << why;
    return;
  }
  // Cleared after a successful parse, not before, so a refused file cannot empty the list. An
  // element without "url" adds nothing.
  authList_.clear();
  xmlio::forEach(doc.RootElement(), "Auth", [this](const TiXmlElement* e) {
    if (xmlio::has(e, "url"))
      authList_ << QString::fromUtf8(xmlio::text(e, "url"));
  });
}

void CCommConfigDlg::OnTestSpeed() {
  pushButton_TestSpeed->setEnabled(false);
  // The test uses the stored proxy, not proxy_: edits count once OK has handed them over.
  speedTest_->start(config_.getAllQuoteServerInfo(), config_.getProxyInfo());
}

void CCommConfigDlg::enableAuthFields(bool on) {
  lineEdit_ProxyUser->setEnabled(on);
  lineEdit_ProxyPassword->setEnabled(on);
  if (on) {
    lineEdit_ProxyUser->setText(QString::fromUtf8(proxy_.username));
    lineEdit_ProxyPassword->setText(QString::fromUtf8(proxy_.password));
  } else {
    lineEdit_ProxyUser->clear();
    lineEdit_ProxyPassword->clear();
  }
}

void CCommConfigDlg::onChangeComboType() {
  proxy_.type = comboBox_ServelCategory->currentIndex();
  // Types in this range have an address of their own. For the others the fields go blank while
  // proxy_ keeps ip, port and need_auth, so switching back shows them again.
  const bool direct = proxy_.type >= PROXY_SOCKS4 && proxy_.type <= PROXY_HTTP;
  lineEdit_ProxyAddr->setEnabled(direct);
  lineEdit_ProxyPort->setEnabled(direct);
  checkAuth->setEnabled(direct);
  if (direct) {
    lineEdit_ProxyAddr->setText(QString::fromUtf8(proxy_.ip));
    lineEdit_ProxyPort->setText(QString::number(proxy_.port));
    checkAuth->setChecked(proxy_.need_auth);
  } else {
    lineEdit_ProxyAddr->clear();
    lineEdit_ProxyPort->clear();
    checkAuth->setChecked(false);
  }
  // Without a proxy of its own nothing is authenticated here; the working
  // copy keeps user and password for a switch back.
  enableAuthFields(direct && proxy_.need_auth);
}

void CCommConfigDlg::OnCheckAuth() {
  proxy_.need_auth = checkAuth->isChecked();
  lineEdit_ProxyUser->setEnabled(proxy_.need_auth);
  lineEdit_ProxyPassword->setEnabled(proxy_.need_auth);
  // Unticking drops the credentials from the working copy, unlike a change of type, so ticking
  // again starts with empty fields.
  if (!proxy_.need_auth) {
    proxy_.username.clear();
    proxy_.password.clear();
    lineEdit_ProxyUser->clear();
    lineEdit_ProxyPassword->clear();
  }
}

void CCommConfigDlg::updateProxy() {
  // All four fields are copied, whichever one was edited. Port text "1080" gives 1080; empty text
  // or "80a" fails the conversion and gives 0.
  proxy_.ip = lineEdit_ProxyAddr->text().toUtf8();
  proxy_.username = lineEdit_ProxyUser->text().toUtf8();
  proxy_.password = lineEdit_ProxyPassword->text().toUtf8();
  bool ok = false;
  const int port = lineEdit_ProxyPort->text().toInt(&ok, 10);
  proxy_.port = ok ? port : 0;
}

void CCommConfigDlg::OnOk() {
  config_.setProxyInfo(proxy_);
  accept();
}

void CCommConfigDlg::OnCancel() { reject(); }

// The store's entry to the dialog lives here, beside the widgets.
bool CConfig::openConfigDialog(QWidget* parent) {
  // exec blocks until the dialog closes, and OnOk stores the proxy before accept, so on true the
  // store already holds it.
  CCommConfigDlg dialog(*this, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace Orvex
