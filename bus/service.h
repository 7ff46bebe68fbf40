#pragma once
// CService: a request/reply service of the in-process bus. Its reply
// socket listens on "inproc://service_<name>"; each request frame is
// answered with one reply frame carrying the handler's result. The
// handler runs on an NNG callback thread, one request at a time. Owned by
// its transport; the destructor waits for a running handler call.

#include <nng/nng.h>

#include <QByteArray>
#include <QObject>

#include <mutex>

#include "bus/endpoint.h"
#include "bus/nng_support.h"

namespace LocalCommunication {

class EndPointInterface;

class CService : public QObject {
  Q_OBJECT
 public:
  CService(const QByteArray& name, const QByteArray& address, ServiceHandler handler,
           EndPointInterface* transport);
  ~CService() override;

  void setCallback(ServiceHandler handler);
  QByteArray name() const { return name_; }
  quint64 key() const { return key_; }
  // False when another endpoint already serves the address.
  bool listening() const { return listening_; }
  void response(const QByteArray& reply);

 private:
  void recvmsg(nng_msg* msg);

  EndPointInterface* transport_;
  quint64 key_;
  std::mutex handlerLock_;
  ServiceHandler handler_;
  QByteArray name_;
  QByteArray address_;
  nng_socket socket_ = NNG_SOCKET_INITIALIZER;
  ReceiveLoop loop_;
  bool listening_ = false;
};

}  // namespace LocalCommunication
