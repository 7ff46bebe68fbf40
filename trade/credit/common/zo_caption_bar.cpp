/*
 * Heads a credit page with its title, an account box and a refresh button, and keeps the box and
 * the page's current customer in step. The box lists the accounts that have a credit fund,
 * followed by an entry that opens the login. A user's choice goes to the page and then to its
 * group through the page's own endpoint; group messages come back the same way, while new account
 * lists arrive on the global endpoint. A group message can also lock the box, with a timer to
 * release it.
 */
#include "trade/credit/common/zo_caption_bar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "bus/endpoint.h"
#include "common/controls/zo_trade_page.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"

namespace {

QByteArray jsonText(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Malformed text gives an empty object just as "{}" does; only ok tells the two apart.
QJsonObject jsonObject(const QByteArray& text, bool* ok = nullptr) {
  const QJsonDocument doc = QJsonDocument::fromJson(text);
  if (ok) *ok = doc.isObject();
  return doc.object();
}

}  // namespace

void Ui_CZoCaptionBar::setupUi(QWidget* bar) {
  bar->setObjectName(QStringLiteral("CZoCaptionBar"));
  bar->resize(843, 32);
  bar->setWindowTitle(QStringLiteral("CZoCaptionBar"));
  horizontalLayout = new QHBoxLayout(bar);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(2);
  horizontalLayout->setContentsMargins(1, 0, 1, 0);
  title = new QLabel(bar);
  title->setObjectName(QStringLiteral("title"));
  horizontalLayout->addWidget(title);
  // The stretch takes the spare width, keeping the title at the left and the account box and
  // button at the right.
  horizontalLayout->addStretch(1);
  accounts = new QComboBox(bar);
  accounts->setObjectName(QStringLiteral("accounts"));
  // Tall enough for its 9-pt text and the list's entries whole.
  accounts->setMinimumSize(90, 20);
  accounts->setMaximumHeight(20);
  accounts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  accounts->setFont(CreditGlobal::cjkFont(9));
  accounts->setIconSize(QSize(9, 9));
  horizontalLayout->addWidget(accounts);
  pushButton_refresh = new QPushButton(bar);
  pushButton_refresh->setObjectName(QStringLiteral("pushButton_refresh"));
  pushButton_refresh->setFixedSize(16, 16);
  pushButton_refresh->setStyleSheet(
      QStringLiteral("QPushButton{border-image:url(:/images/images/refresh.png)}\n"
                     "QPushButton:hover{border-image:url(:/images/images/refresh_hover.png)}"));
  horizontalLayout->addWidget(pushButton_refresh);
}

CZoCaptionBar::CZoCaptionBar(QelmTrade::ITrade* trade, CZoTradePage* page)
    : QWidget(nullptr), m_pPage(page), m_pTrade(trade) {
  // The order matters: the widgets and the timer must exist, and the box be filled, before
  // InitConnect lets messages in.
  ui.setupUi(this);
  InitVal();
  InitWidget();
  InitConnect();
  bool isObject = false;
  const QJsonObject params = jsonObject(page ? page->GetParams().toUtf8() : QByteArray(), &isObject);
  // Parameters that are a JSON object without needRefresh hide the button; parameters that are no
  // object leave it visible.
  if (isObject) ui.pushButton_refresh->setVisible(params.value(QStringLiteral("needRefresh")).toBool(false));
}

void CZoCaptionBar::InitVal() {
  m_pTimer = new QTimer(this);
  // The timer repeats by nature; OnTimeOut stops it, so each lock is released once.
  m_pTimer->setInterval(credit::creditSettings().relockMs);
  connect(m_pTimer, &QTimer::timeout, this, &CZoCaptionBar::OnTimeOut);
}

void CZoCaptionBar::InitWidget() {
  const QStringList ids = m_pTrade ? m_pTrade->GetAccountsList() : QStringList();
  if (fillAccounts(ids) > 0) {
    // The add-user entry is always last, so the last account is at count - 2: three accounts make
    // four entries, and index 2 is chosen.
    const int last = ui.accounts->count() - 2;
    if (m_pPage) m_pPage->setCurrCustId(ui.accounts->itemData(last).toString());
    ui.accounts->setCurrentIndex(last);
  }
  if (!m_pPage) return;
  ui.title->setText(m_pPage->windowTitle());
  ui.title->setToolTip(m_pPage->windowTitle());
}

void CZoCaptionBar::InitConnect() {
  if (!m_pPage) return;
  CZoTradePage* page = m_pPage;
  // The page is the connection's context, so the lambda is dropped when the page is destroyed.
  connect(ui.pushButton_refresh, &QPushButton::clicked, page, [page] { page->RefreshFormInfo(); });
  connect(page, &QWidget::windowTitleChanged, ui.title, &QLabel::setText);
  // activated fires only for the user's choice, so the setCurrentIndex calls in this class never
  // run clickItem or send a message.
  connect(ui.accounts, QOverload<int>::of(&QComboBox::activated), this, &CZoCaptionBar::clickItem);
  // Both endpoints emit on the bus thread: queued to the bar's thread.
  if (g_endpoint)
    connect(g_endpoint, &LocalCommunication::EndPoint::messageReceived, this,
            [this](QByteArray topic, QByteArray message, QByteArray) {
              onModuleMessage(QString::fromUtf8(topic), message);
            });
  if (LocalCommunication::EndPoint* own = m_pPage->getLEndPoint())
    connect(own, &LocalCommunication::EndPoint::messageReceived, this,
            [this](QByteArray topic, QByteArray message, QByteArray) {
              onModuleMessageL(QString::fromUtf8(topic), message);
            });
}

void CZoCaptionBar::OnTimeOut() {
  // Ends a lock that no HolderRequest with a true status has lifted in time.
  m_pTimer->stop();
  if (!ui.accounts->isEnabled()) ui.accounts->setEnabled(true);
}

// An empty result means no session, no user information or no credit fund. Callers use it as the
// test for whether an account belongs in the box.
QString CZoCaptionBar::creditFund(const QString& custId) const {
  if (!m_pTrade || custId.isEmpty()) return QString();
  QelmTrade::ILoginSession* session = m_pTrade->GetSession(custId.toUtf8().constData());
  const QelmTrade::UserInfo* info = session ? session->GetUserInfo() : nullptr;
  return info ? QString::fromStdString(info->credit_fundid) : QString();
}

// Returns the number of accounts added, without counting the add-user entry, so 0 means that none
// has a credit fund. Each account carries its customer id as item data.
int CZoCaptionBar::fillAccounts(const QStringList& ids) {
  int entries = 0;
  for (const QString& id : ids) {
    const QString fund = creditFund(id);
    if (fund.isEmpty()) continue;
    ui.accounts->addItem(fund + tr("(信)"), id);
    ++entries;
  }
  ui.accounts->addItem(tr("添加用户"));
  return entries;
}

void CZoCaptionBar::selectAccountOf(const QString& custId) {
  // Searches by the visible text, which must be composed exactly as in fillAccounts. An unknown
  // customer matches no entry and leaves the selection alone.
  const int found = ui.accounts->findText(creditFund(custId) + tr("(信)"));
  if (found >= 0) ui.accounts->setCurrentIndex(found);
}

void CZoCaptionBar::clickItem(int index) {
  if (!m_pPage || index < 0) return;
  if (index == ui.accounts->count() - 1) {
    QByteArray screen = m_pPage->getScreenId();
    const int zero = screen.indexOf('\0');
    // Cuts the screen id at its first zero byte, so padding behind it does not get into the JSON
    // text.
    if (zero >= 0) screen.truncate(zero);
    if (g_endpoint)
      g_endpoint->sendMessage("Global", "Trade",
                              jsonText({{"cmd", "openLogin"}, {"screenId", QString::fromUtf8(screen)}}));
    // The click has already moved the box to the add-user entry; this puts it back on the page's
    // account.
    const QString current = m_pPage->getCurrCustId();
    if (!current.isEmpty()) selectAccountOf(current);
    return;
  }
  const QString id = ui.accounts->itemData(index).toString();
  m_pPage->setCurrCustId(id);
  // A page without a group topic changes only itself.
  if (!m_pPage->getGroupTopic().isEmpty()) sendPanelMessage(id);
}

void CZoCaptionBar::onModuleMessage(QString topic, QByteArray message) {
  if (topic != QLatin1String("AccountChanged")) return;
  bool isObject = false;
  const QJsonObject object = jsonObject(message, &isObject);
  // A broken message stops here; passed on as an empty list it would clear the account box.
  if (!isObject) return;
  QStringList ids;
  for (const QJsonValue& id : object.value(QStringLiteral("accountList")).toArray())
    ids << id.toVariant().toString();
  addAccounts(ids);
}

void CZoCaptionBar::onModuleMessageL(QString topic, QByteArray message) {
  // Other groups' messages are ignored; only this page's group may change its account or lock its
  // box.
  if (!m_pPage || topic != QString::fromUtf8(m_pPage->getGroupTopic())) return;
  const QJsonObject object = jsonObject(message);
  const QString cmd = object.value(QStringLiteral("cmd")).toString();
  if (cmd.compare(QLatin1String("AccountChanged"), Qt::CaseInsensitive) == 0) {
    const QString current = object.value(QStringLiteral("currentAccount")).toVariant().toString();
    // Checked before anything changes, so an account without a credit fund here leaves both box
    // and page as they were.
    if (creditFund(current).isEmpty()) return;
    selectAccountOf(current);
    // Sets the page directly and sends nothing on, so panels of one group do not echo each other's
    // changes.
    m_pPage->setCurrCustId(current);
  } else if (cmd.compare(QLatin1String("HolderRequest"), Qt::CaseInsensitive) == 0) {
    // A missing status counts as false and locks the box.
    const bool status = object.value(QStringLiteral("status")).toBool(false);
    ui.accounts->setEnabled(status);
    if (status && m_pTimer->isActive()) m_pTimer->stop();
    // A running timer is not restarted, so repeated lock requests do not extend the wait.
    if (!status && !m_pTimer->isActive()) m_pTimer->start();
  }
}

void CZoCaptionBar::addAccounts(const QStringList& accounts) {
  if (!m_pPage) return;
  m_pPage->setAccountsList(accounts);
  ui.accounts->clear();
  if (fillAccounts(accounts) == 0) {
    // With no credit account left the page gets an empty customer id, and the box holds only the
    // add-user entry.
    m_pPage->setCurrCustId(QString());
    return;
  }
  if (!accounts.isEmpty() && accounts.last() == m_pPage->getCurrCustId()) return;
  const int last = ui.accounts->count() - 2;
  m_pPage->setCurrCustId(ui.accounts->itemData(last).toString());
  ui.accounts->setCurrentIndex(last);
}

// Tells the page's group about the new account. The command and key names are those
// onModuleMessageL reads in the receiving bars, so change both sides together.
void CZoCaptionBar::sendPanelMessage(QString account) {
  if (!m_pPage || !m_pPage->getLEndPoint()) return;
  m_pPage->getLEndPoint()->sendMessage(m_pPage->GetMessageGroup(), m_pPage->getGroupTopic(),
                                       jsonText({{"cmd", "AccountChanged"}, {"currentAccount", account}}));
}
