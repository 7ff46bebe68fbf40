#pragma once
// LocalCommunication::EndPoint: the process-wide message bus as seen by one
// window, panel or module.
//
// connect(path) joins the bus named by the path (all endpoints of a process
// pass the application folder, so they meet on one bus). Messages are byte
// arrays published under a group and a topic; subscribers receive them
// through `messageReceived`, which is emitted on a bus worker thread (use an
// automatic or queued connection from GUI objects). A sender never receives
// its own messages. `registerService`/`request` offer synchronous
// request/reply by name; handlers run on a bus worker thread and `request`
// blocks the caller for at most BusSettings::requestTimeoutMs.
//
// Create, connect, use and delete an endpoint on one thread. Without a
// successful first connect every operation logs "<op> fail:miss implement"
// and returns false (request: an empty array).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "bus/endpoint_global.h"

namespace LocalCommunication {

using ServiceHandler = std::function<QByteArray(const QByteArray& name, const QByteArray& payload)>;

class EndPointInterface;

ENDPOINT_EXPORT extern const char for_ipc[];  // "__for_ipc__"

class ENDPOINT_EXPORT EndPoint : public QObject {
  Q_OBJECT
 public:
  explicit EndPoint(QObject* parent = nullptr);
  ~EndPoint() override;

  bool connect(const QString& path);
  bool disconnect();

  bool subscribe(const QByteArray& group, const QByteArray& topic);
  bool subscribe(const QByteArray& group, const QList<QByteArray>& topics);
  bool unsubscribe(const QByteArray& group);
  bool unsubscribe(const QByteArray& group, const QByteArray& topic);
  bool unsubscribe(const QByteArray& group, const QList<QByteArray>& topics);
  bool subscribeAllGroup(const QByteArray& topic);
  bool subscribeAllGroup(const QList<QByteArray>& topics);
  bool unsubscribeAllGroup();
  bool unsubscribeAllGroup(const QByteArray& topic);
  bool unsubscribeAllGroup(const QList<QByteArray>& topics);

  bool registerService(const QByteArray& name, ServiceHandler handler);
  QByteArray request(const QByteArray& name, const QByteArray& payload);

  bool sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg);
  bool sendMessageToAll(const QByteArray& topic, const QByteArray& msg);

 signals:
  void messageReceived(QByteArray topic, QByteArray msg, QByteArray group);

 private:
  EndPointInterface* transport(const char* failText) const;
};

// The transport of an endpoint (its only EndPointInterface child), or null.
ENDPOINT_EXPORT EndPointInterface* getInterface(const EndPoint* endpoint);

}  // namespace LocalCommunication
