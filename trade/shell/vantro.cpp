#include "trade/shell/vantro.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "common/platform/apphome.h"
#include "trade/shell/shell_settings.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tradepad_module.h"
#include "trade/shell/vantro_private.h"

namespace vantro {

ShellSettings& shellSettings() {
  static ShellSettings settings;
  return settings;
}

}  // namespace vantro

CVantroPrivate::CVantroPrivate() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  lockTimer_ = new QTimer(this);
  connect(lockTimer_, &QTimer::timeout, this, &CVantroPrivate::lockAll);
  endpoint_ = new LocalCommunication::EndPoint();
  endpoint_->connect(orvex::platform::applicationDirPath());
  connect(endpoint_, &LocalCommunication::EndPoint::messageReceived, this,
          &CVantroPrivate::onModuleMessage);
  endpoint_->subscribe(QByteArrayLiteral("Global"),
                       QList<QByteArray>{"Vantro", "FROMQVR", "Trade"});
}

// The endpoint goes too: nothing may deliver to a shell that is gone.
CVantroPrivate::~CVantroPrivate() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  delete endpoint_;
}

void CVantroPrivate::shutdown() {
  for (const QPointer<CTradeMainWnd>& window : guardedWindows()) delete window.data();
  windows_.clear();
  // The page libraries are forgotten here; they stay mapped until the
  // process ends, as what their pages made may outlive the shell.
  CTradepadModule::Instance()->Cleanup();
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  delete lockTimer_;
  lockTimer_ = nullptr;
  delete endpoint_;
  endpoint_ = nullptr;
  trader_ = nullptr;
}

void CVantroPrivate::restartLockTimer() {
  if (!lockTimer_ || !trader_ || !trader_->GetConfig()) return;
  const int minutes = trader_->GetConfig()->isLockTime;
  if (minutes > 0) lockTimer_->start(minutes * vantro::shellSettings().lockMinuteMs);
}

bool CVantroPrivate::addMainWnd(QString id, CTradeMainWnd* window) {
  restartLockTimer();
  if (windows_.contains(id)) return false;
  windows_.insert(id, window);
  return true;
}

// Lock, unlock and close may run nested loops (password dialogs) in which
// windows come and go: walk a guarded copy in ascending screen id.
QList<QPointer<CTradeMainWnd>> CVantroPrivate::guardedWindows() const {
  QList<QPointer<CTradeMainWnd>> list;
  for (CTradeMainWnd* window : windows_) list << window;
  return list;
}

bool CVantroPrivate::removeMainWnd(QString id) { return windows_.remove(id) > 0; }

void CVantroPrivate::lockAll() {
  if (windows_.isEmpty()) return;
  qDebug() << "触发锁屏!";
  locked_ = true;
  for (const QPointer<CTradeMainWnd>& window : guardedWindows())
    if (window) window->lock();
}

void CVantroPrivate::unlockAll() {
  for (const QPointer<CTradeMainWnd>& window : guardedWindows())
    if (window && window->unlock()) locked_ = false;
  restartLockTimer();
}

bool CVantroPrivate::eventFilter(QObject* watched, QEvent* event) {
  if (trader_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        restartLockTimer();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

// The line names the command and the size: orders carry prices and volumes.
void CVantroPrivate::onModuleMessage(QByteArray topic, QByteArray msg, QByteArray group) {
  const QJsonDocument doc = QJsonDocument::fromJson(msg);
  const QJsonObject object = doc.object();
  const QString cmd = object.value("cmd").toString();
  qDebug().noquote() << QStringLiteral("CVantro:onModuleMessage: cmd=%1 (%2 bytes)")
                            .arg(cmd)
                            .arg(msg.size());
  if (!doc.isObject()) return;
  const QString funcTabId = object.value("funcTabId").toString();
  const QString custid = object.value("custid").toString();
  const QString screenId = object.value("screenId").toString();
  if (cmd.compare(QLatin1String("changeFuncTab"), Qt::CaseInsensitive) == 0)
    changeFuncTab(funcTabId, custid);
  else if (cmd.compare(QLatin1String("accountLogined"), Qt::CaseInsensitive) == 0)
    accountLogined(custid);
  else if (cmd.compare(QLatin1String("openLogin"), Qt::CaseInsensitive) == 0)
    openTrade(screenId, true, 0);
  else if (cmd.compare(QLatin1String("Entrust"), Qt::CaseInsensitive) == 0)
    entrust(screenId, object);
}

void CVantroPrivate::changeFuncTab(const QString& funcTabId, const QString& custid) {
  for (CTradeMainWnd* window : windows_.values()) {
    if (window->getCurrentCustid() != custid) continue;
    if (CTradeTab* tab = window->getTradeTab(custid)) tab->changeFuncTab(funcTabId, custid);
  }
}

void CVantroPrivate::accountLogined(const QString& custid) {
  for (CTradeMainWnd* window : windows_.values())
    if (window->getCurrentCustid() == custid) window->addAccount(custid);
}

void CVantroPrivate::entrust(const QString& screenId, const QJsonObject& order) {
  if (!trader_ || trader_->GetAccountsList().isEmpty()) {
    openTrade(screenId, true, 0);
    return;
  }
  if (CTradeMainWnd* window = windows_.value(screenId)) window->showFastEntrust(order);
}

CVantro::CVantro() : d(new CVantroPrivate) {}

CVantro::~CVantro() { delete d; }

CVantro* CVantro::Instance() {
  static CVantro instance;
  return &instance;
}

CTradeMainWnd* CVantro::getMainWnd(QString id, bool create, int mode) {
  if (CTradeMainWnd* window = d->window(id)) return window;
  if (!create) return nullptr;
  auto* window = new CTradeMainWnd(id, mode, nullptr);
  d->addMainWnd(id, window);
  return window;
}

void CVantro::showAccount(QString id, QString custid) {
  if (CTradeMainWnd* window = d->window(id)) window->showAccount(custid);
}

void CVantro::setTrader(QelmTrade::ITrade* trader) { d->setTrader(trader); }

QelmTrade::ITrade* CVantro::getTrader() { return d->trader(); }

CVantroPrivate* CVantro::getVantroPrivate() { return d; }

bool CVantro::showUnlockDialog(QString id) {
  CTradeMainWnd* window = d->window(id);
  if (!d->isLocked() || !window) return false;
  window->lock();
  if (!window->showUnlockDialog()) return false;
  d->unlockAll();
  return true;
}

bool CVantro::isLocked() { return d->isLocked(); }

void CVantro::shutdown() { d->shutdown(); }

bool CVantro::closeMainWnd() {
  for (const QPointer<CTradeMainWnd>& window : d->guardedWindows())
    if (window) window->close();
  return true;
}

QString CVantro::getWndCurCustid(QString id) {
  CTradeMainWnd* window = d->window(id);
  return window ? window->getCurrentCustid() : QString();
}

CZoTradePage* CVantro::LoadModuleWidget(QString module, QString type, QString params) {
  return CTradepadModule::Instance()->LoadModuleWidget(module, type, params);
}
