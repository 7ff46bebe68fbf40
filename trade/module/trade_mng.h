#pragma once
// CTradeMng: the trade module's manager. It owns the trader and the
// module's bus endpoint, keeps the account list as the trader last
// reported it, hands out synchronisation ids, runs plug-in stages and
// announces logins and account changes on group "Global" of the local bus
// (indented UTF-8 JSON). Built on first use, on the GUI thread, and lives
// until process exit. GUI thread only, except GetSynID (any thread).

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace QelmTrade {
class ITrade;
}
namespace LocalCommunication {
class EndPoint;
}
class CTradeMainWnd;

class CTradeMng : public QObject {
  Q_OBJECT
 public:
  static CTradeMng* GetInstance();

  // Takes ownership; an earlier trader is stopped and deleted.
  void SetTrader(QelmTrade::ITrade* trader);
  // Makes the trader when there is none, runs stage "load", connects the
  // endpoint once, reads the skin names; the trader's Init result.
  bool Init();
  // Deletes the endpoint, stops and deletes the trader; false (trader kept)
  // when it refuses to stop.
  bool UnInit();
  QelmTrade::ITrade* trader() const { return trader_; }
  QelmTrade::ITrade* operator->() const { return trader_; }
  LocalCommunication::EndPoint* endpoint() const { return endpoint_; }

  // 1, 2, 3, ... for the life of the process; any thread.
  int64_t GetSynID();
  // The number of plug-ins run at `stage`.
  int callPlugin(const QString& stage);
  // Publishes `object` under `topic` in group "Global"; false without an
  // endpoint.
  bool sendMessage(const QByteArray& topic, const QJsonObject& object);
  void notifyUserLogin(QString custid, QString fundid);
  void accountsUpdate(QStringList list);
  void clearAcount();
  QString getVistorCustid() const { return QStringLiteral("*"); }
  QStringList accounts() const { return accounts_; }

  CTradeMainWnd* getMainWnd(QString screenId) const;
  bool addMainWnd(QString screenId, CTradeMainWnd* window);
  bool removeMainWnd(QString screenId);
  QMap<int, QString> getSkinIdtoName() const { return skinNames_; }

 signals:
  void accountLogined(QString custid, QString fundid);
  void accountsChanged(QStringList custids_);
  void configChanged();
  void changeFuncTab(QString funcName, QString custid);

 private:
  CTradeMng();
  ~CTradeMng() override;
  void onModuleMessage(QByteArray topic, QByteArray message, QByteArray group);

  QStringList accounts_;
  QelmTrade::ITrade* trader_ = nullptr;
  LocalCommunication::EndPoint* endpoint_ = nullptr;
  std::atomic<int64_t> synCounter_{0};
  QMap<QString, CTradeMainWnd*> screenWindows_;
  QMap<int, QString> skinNames_;
};
