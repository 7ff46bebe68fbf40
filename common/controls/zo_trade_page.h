#pragma once
// CZoTradePage: base of every trade page. Hosts drive pages only through
// the virtual operations below and the signal signal_HqData. Each page owns
// a bus endpoint joined to the bus of the application folder; the host
// assigns its groups and topics. The trader is not owned and is forgotten
// when the page closes. GUI thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/controls/trade_interface.h"
#include "common/controls/vantro_global.h"

namespace LocalCommunication {
class EndPoint;
}

class VANTRO_EXPORT CZoTradePage : public QWidget {
  Q_OBJECT
 public:
  // `parent` is not used: the host places the page. params is a JSON object
  // text whose "custid" picks the session looked up at construction.
  CZoTradePage(QelmTrade::ITrade* trader, QString params, QWidget* parent = nullptr);
  ~CZoTradePage() override;

  virtual void RefreshFormInfo() {}
  virtual void ClearFormInfo() {}
  virtual void TradeInputValue(QString value) {}
  virtual void PutFocus() {}
  virtual QWidget* GetCaption() { return nullptr; }
  virtual QString GetElementInfo() { return QString(); }
  virtual void SetElementInfo(QString info) {}
  virtual bool setScreenGroup(QByteArray group);
  virtual bool setMessageGroup(QByteArray group);
  // Each drops its previous subscription first; false when the new one
  // failed (the page then has none).
  virtual bool setMultiTopic(QByteArray topic);
  virtual bool setGroupTopic(QByteArray topic);
  // Looks the session up again; refreshes with one, clears without.
  virtual void setCurrCustId(QString custId);
  virtual QString getCurrCustId();
  virtual void setAccountsList(QStringList accounts);
  virtual QStringList getAccountsList();
  virtual void Init() {}

  // True at most once per refresh interval (10 s).
  bool RefreshTimeOut();
  LocalCommunication::EndPoint* getLEndPoint() const { return endpoint_; }
  QByteArray getGroupTopic() const { return groupTopic_; }
  QByteArray getScreenId() const { return screenGroup_; }
  QString GetParams() const { return params_; }
  QByteArray GetMessageGroup() const { return messageGroup_; }

  // Seconds since 1970; tests replace it.
  void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
  qint64 clockSeconds() const { return clock_ ? clock_() : 0; }

 signals:
  void siganl_setCaptionBarEnable(bool);
  void signal_HqData(int busiType, QByteArray data);

 protected:
  void closeEvent(QCloseEvent* event) override;

  QelmTrade::ITrade* m_pTrade = nullptr;
  QelmTrade::ILoginSession* m_pSession = nullptr;

 private:
  bool resubscribe(QByteArray& stored, const QByteArray& topic);

  QByteArray screenGroup_;
  QByteArray messageGroup_;
  QByteArray multiTopic_;
  QByteArray groupTopic_;
  LocalCommunication::EndPoint* endpoint_ = nullptr;
  int refreshInterval_ = 10;
  qint64 lastRefresh_ = -1;
  QString custId_;
  QStringList accounts_;
  QString params_;
  std::function<qint64()> clock_;
};
