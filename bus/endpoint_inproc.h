#pragma once
// EndPointInproc: the in-process transport. Endpoints connected with one
// path share the bus "inproc://<md5 hex of path>"; the first one listens
// there (the core), later ones dial it. The shared table (bus_table.h)
// says which groups and services exist and where they listen; groups and
// services carry the traffic on sockets of their own.

#include <nng/nng.h>

#include <QByteArray>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "bus/endpoint_interface.h"
#include "bus/nng_support.h"

namespace LocalCommunication {

class BusTable;
class CGroup;
class CService;

constexpr int kMaxNameSize = 102;  // longest group or service name

class EndPointInproc : public EndPointInterface {
  Q_OBJECT
 public:
  explicit EndPointInproc(EndPoint* owner);
  ~EndPointInproc() override;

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
  CGroup* checkGroup(const QByteArray& name);
  CGroup* findGroup(quint64 key);
  CGroup* createGroup(const QByteArray& name);
  CService* findService(quint64 key);
  CService* createService(const QByteArray& name, ServiceHandler handler);
  bool connectservice(const QByteArray& name, nng_socket* socket);
  bool requestUpdate();
  bool notifychanged();

  bool isCore() const { return isCore_; }
  static QByteArray busAddress(const QByteArray& path);
  // The shared table of the bus, or null while unconnected.
  BusTable* table() const { return table_.get(); }

 private:
  void coremsg(nng_msg* msg);
  bool fail(const QByteArray& path, const char* stage, int rv, bool withCode);

  std::atomic<bool> isCore_{false};
  nng_socket bus_ = NNG_SOCKET_INITIALIZER;
  ReceiveLoop busLoop_;
  QByteArray address_;
  std::shared_ptr<BusTable> table_;
  std::recursive_mutex groupLock_;
  std::map<quint64, CGroup*> groups_;
  std::recursive_mutex serviceLock_;
  std::map<quint64, CService*> services_;
  std::map<quint64, bool> ownsServiceEntry_;  // guarded by serviceLock_
};

}  // namespace LocalCommunication
