#pragma once
// The transport behind an EndPoint: in-process (EndPointInproc) or loopback
// TCP (EndPointIPC). Owned by its endpoint, which is its QObject parent.

#include <QByteArray>
#include <QObject>

#include "bus/endpoint.h"

namespace LocalCommunication {

class ENDPOINT_EXPORT EndPointInterface : public QObject {
  Q_OBJECT
 public:
  explicit EndPointInterface(EndPoint* owner);
  ~EndPointInterface() override;

  virtual bool connect(const QByteArray& path) = 0;
  virtual bool subscribe(const QByteArray& group, const QByteArray& topic) = 0;
  virtual bool unsubscribe(const QByteArray& group) = 0;
  virtual bool unsubscribe(const QByteArray& group, const QByteArray& topic) = 0;
  virtual bool subscribeAllGroup(const QByteArray& topic) = 0;
  virtual bool unsubscribeAllGroup() = 0;
  virtual bool unsubscribeAllGroup(const QByteArray& topic) = 0;
  virtual bool sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg) = 0;
  virtual bool sendMessageToAll(const QByteArray& topic, const QByteArray& msg) = 0;
  virtual bool registerService(const QByteArray& name, ServiceHandler handler) = 0;
  virtual QByteArray request(const QByteArray& name, const QByteArray& payload) = 0;

  EndPoint* endpoint() const { return owner_; }
  // Hash64 of a fresh UUID's text: the sender id of every frame sent here.
  quint64 id() const { return id_; }

 private:
  EndPoint* owner_;
  quint64 id_;
};

}  // namespace LocalCommunication
