#pragma once
// EndPointIPC: the loopback TCP transport, selected by the endpoint's
// "__for_ipc__" property. One forwarding core on two ports (derived from
// the path's last byte) serves every group; the group travels in the
// frame's topic field as "topic\x01group". Payloads are read as
// zero-terminated text. No services.

#include <nng/nng.h>

#include <QByteArray>

#include <map>
#include <mutex>

#include "bus/endpoint_interface.h"
#include "bus/nng_support.h"

namespace LocalCommunication {

class EndPointIPC : public EndPointInterface {
  Q_OBJECT
 public:
  explicit EndPointIPC(EndPoint* owner);
  ~EndPointIPC() override;

  bool connect(const QByteArray& path) override;
  bool subscribe(const QByteArray& group, const QByteArray& topic) override;
  bool unsubscribe(const QByteArray& group) override;
  bool unsubscribe(const QByteArray& group, const QByteArray& topic) override;
  bool subscribeAllGroup(const QByteArray& topic) override;
  bool unsubscribeAllGroup() override;
  bool unsubscribeAllGroup(const QByteArray& topic) override;
  bool sendMessage(const QByteArray& group, const QByteArray& topic, const QByteArray& msg) override;
  bool sendMessageToAll(const QByteArray& topic, const QByteArray& msg) override;
  bool registerService(const QByteArray& name, ServiceHandler handler) override;
  QByteArray request(const QByteArray& name, const QByteArray& payload) override;

  void closeAll();
  static quint16 firstPort(const QByteArray& path);

 private:
  void coremsg(nng_msg* msg);
  void recvmsg(nng_msg* msg);
  bool addKey(const QByteArray& key, const QByteArray& group);
  bool dropKey(const QByteArray& key);

  QByteArray inputAddress_;
  QByteArray outputAddress_;
  nng_socket coreSub_ = NNG_SOCKET_INITIALIZER;
  nng_socket corePub_ = NNG_SOCKET_INITIALIZER;
  ReceiveLoop coreLoop_;
  nng_socket memberPub_ = NNG_SOCKET_INITIALIZER;
  nng_socket memberSub_ = NNG_SOCKET_INITIALIZER;
  ReceiveLoop memberLoop_;
  std::recursive_mutex lock_;
  std::map<QByteArray, QByteArray> keys_;  // subscription key -> group ("" = all groups)
};

}  // namespace LocalCommunication
