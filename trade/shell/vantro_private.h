#pragma once
// The shell's state behind CVantro: the window registry by screen id, the
// trader, the lock of all windows with its idle timer, and the endpoint
// that takes the shell's commands from group "Global". Windows are not
// owned: each enters on construction and leaves on destruction.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

namespace LocalCommunication {
class EndPoint;
}
namespace QelmTrade {
class ITrade;
}
class CTradeMainWnd;
class QJsonObject;
class QTimer;

class CVantroPrivate : public QObject {
 public:
  CVantroPrivate();
  ~CVantroPrivate() override;

  // Restarts the idle timer; false (registry unchanged) when id is taken.
  bool addMainWnd(QString id, CTradeMainWnd* window);
  bool removeMainWnd(QString id);
  void lockAll();
  void unlockAll();
  // Deletes every registered window, stops the idle timer, drops the
  // endpoint and the input filter; nothing of the shell runs afterwards.
  void shutdown();
  bool isLocked() const { return locked_; }
  void onModuleMessage(QByteArray topic, QByteArray msg, QByteArray group);
  bool eventFilter(QObject* watched, QEvent* event) override;

  CTradeMainWnd* window(const QString& id) const { return windows_.value(id); }
  QList<QPointer<CTradeMainWnd>> guardedWindows() const;
  QelmTrade::ITrade* trader() const { return trader_; }
  void setTrader(QelmTrade::ITrade* trader) { trader_ = trader; }
  QTimer* lockTimer() const { return lockTimer_; }

 private:
  void restartLockTimer();
  void changeFuncTab(const QString& funcTabId, const QString& custid);
  void accountLogined(const QString& custid);
  void entrust(const QString& screenId, const QJsonObject& order);

  std::atomic<bool> locked_{false};
  QTimer* lockTimer_ = nullptr;
  QMap<QString, CTradeMainWnd*> windows_;
  QelmTrade::ITrade* trader_ = nullptr;
  LocalCommunication::EndPoint* endpoint_ = nullptr;
};
