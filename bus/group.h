#pragma once
// CGroup: one publish/subscribe group of the in-process bus, as joined by
// one transport. The creator of a group also runs its core, a forwarder
// listening on "<address>_sub" and "<address>_pub"; every member dials both.
// Owned by its transport; callbacks run on NNG threads and end before the
// destructor returns.

#include <nng/nng.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <map>
#include <mutex>

#include "bus/nng_support.h"

namespace LocalCommunication {

class EndPointInterface;

class CGroup : public QObject {
  Q_OBJECT
 public:
  CGroup(const QByteArray& name, const QByteArray& address, EndPointInterface* transport);
  ~CGroup() override;

  bool create();   // become the group core
  bool open();     // join as member
  bool close();    // leave as member, dropping every topic
  bool destroy();  // stop being the group core

  bool subscribe(const QByteArray& topic);
  bool unsubscribe();
  bool unsubscribe(const QByteArray& topic);
  QList<QByteArray> topics() const;
  QByteArray name() const { return name_; }
  quint64 key() const { return key_; }
  bool sendMessage(const QByteArray& topic, const QByteArray& msg);

 private:
  void coremsg(nng_msg* msg);
  void recvmsg(nng_msg* msg);
  bool subscribed(const QByteArray& topic) const;

  EndPointInterface* transport_;
  quint64 key_;
  nng_socket memberPub_ = NNG_SOCKET_INITIALIZER;
  nng_socket memberSub_ = NNG_SOCKET_INITIALIZER;
  nng_socket corePub_ = NNG_SOCKET_INITIALIZER;
  nng_socket coreSub_ = NNG_SOCKET_INITIALIZER;
  ReceiveLoop memberLoop_;
  QByteArray name_;
  QByteArray subAddress_;
  QByteArray pubAddress_;
  ReceiveLoop coreLoop_;
  mutable std::recursive_mutex topicLock_;
  std::map<QByteArray, QByteArray> topics_;
};

}  // namespace LocalCommunication
