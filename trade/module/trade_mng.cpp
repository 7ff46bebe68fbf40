#include "trade/module/trade_mng.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "trade/module/plugin_mng.h"
#include "trade/module/window_shell.h"
#include "trade/session/rts_trader.h"

namespace {

const QByteArray kGlobal = QByteArrayLiteral("Global");

}  // namespace

CTradeMng* CTradeMng::GetInstance() {
  static CTradeMng manager;
  return &manager;
}

CTradeMng::CTradeMng() { connect(this, &CTradeMng::accountsChanged, this, &CTradeMng::accountsUpdate); }

CTradeMng::~CTradeMng() {
  delete endpoint_;
  delete trader_;
}

void CTradeMng::SetTrader(QelmTrade::ITrade* trader) {
  if (trader_ == trader) return;
  if (trader_) {
    trader_->Uninit();
    delete trader_;
  }
  trader_ = trader;
}

bool CTradeMng::Init() {
  if (!trader_) trader_ = new CRtsTrader();
  callPlugin(QStringLiteral("load"));
  if (!endpoint_) {
    endpoint_ = new LocalCommunication::EndPoint();
    endpoint_->connect(orvex::platform::applicationDirPath());
    connect(endpoint_, &LocalCommunication::EndPoint::messageReceived, this,
            &CTradeMng::onModuleMessage);
    endpoint_->subscribe(kGlobal, QByteArrayLiteral("Trade"));
  }
  const QStringList skins = OrvexSkin::CSkin::Instance()->SupportSkinTypes();
  for (int i = 0; i < skins.size(); ++i) skinNames_[i] = skins[i];
  return trader_->Init();
}

bool CTradeMng::UnInit() {
  delete endpoint_;
  endpoint_ = nullptr;
  if (!trader_) return true;
  if (!trader_->Uninit()) return false;
  delete trader_;
  trader_ = nullptr;
  return true;
}

int64_t CTradeMng::GetSynID() { return ++synCounter_; }

int CTradeMng::callPlugin(const QString& stage) { return CPluginMng::Instance()->callPlugin(stage); }

bool CTradeMng::sendMessage(const QByteArray& topic, const QJsonObject& object) {
  if (!endpoint_) return false;
  return endpoint_->sendMessage(kGlobal, topic, QJsonDocument(object).toJson());
}

void CTradeMng::notifyUserLogin(QString custid, QString fundid) {
  accounts_.append(custid);
  sendMessage(QByteArrayLiteral("USERLOGIN"), {{"custid", custid}, {"fundId", fundid}});
}

void CTradeMng::accountsUpdate(QStringList list) {
  accounts_ = list;
  sendMessage(QByteArrayLiteral("AccountChanged"),
              {{"cmd", "AccountChanged"}, {"accountList", QJsonArray::fromStringList(list)}});
  if (!accounts_.isEmpty()) return;
  const QJsonObject close{{"cmd", "CloseTrade"}};
  qDebug().noquote() << "CloseTrade: " + QString::fromUtf8(QJsonDocument(close).toJson(QJsonDocument::Compact));
  sendMessage(QByteArrayLiteral("CloseTrade"), close);
  zocomm::windowShell().closeMainWnd();
}

void CTradeMng::clearAcount() {
  if (!trader_) return;
  for (const QString& custid : accounts_) trader_->Logout(custid.toLocal8Bit().constData());
}

// Commands of Global/"Trade" belong to the trade window shell; the manager
// only logs them. In particular an order ("Entrust", also with "fill") is
// never sent from here: only the order form sends, after the user confirms.
// The line names the command and the size, never the message's values.
void CTradeMng::onModuleMessage(QByteArray, QByteArray message, QByteArray) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  const QJsonObject object = doc.object();
  qDebug().noquote() << QStringLiteral("CTradeMng:onModuleMessage: cmd=%1 screenId=%2 (%3 bytes)%4")
                            .arg(object.value("cmd").toString(), object.value("screenId").toString())
                            .arg(message.size())
                            .arg(doc.isObject() ? "" : " not a JSON object, dropped");
}

CTradeMainWnd* CTradeMng::getMainWnd(QString screenId) const { return screenWindows_.value(screenId); }

bool CTradeMng::addMainWnd(QString screenId, CTradeMainWnd* window) {
  if (screenWindows_.contains(screenId)) return false;
  screenWindows_.insert(screenId, window);
  return true;
}

bool CTradeMng::removeMainWnd(QString screenId) { return screenWindows_.remove(screenId) > 0; }
