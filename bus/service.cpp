/*
 * Serves one named request/reply service over an NNG reply socket. The deferred receive loop
 * passes each request to recvmsg(), which unpacks the frame, calls the current handler and sends
 * the result through response() before the loop arms the next receive. That order matters because
 * a reply socket answers the request it received last. The handler can be swapped from another
 * thread, so it is read and written under handlerLock_.
 */
#include "bus/service.h"

#include <nng/protocol/reqrep0/rep.h>

#include <QDebug>

#include "bus/bus_log.h"
#include "bus/endpoint_interface.h"
#include "bus/hash.h"
#include "bus/owned_bytes.h"
#include "bus/topic_frame.h"

namespace LocalCommunication {

CService::CService(const QByteArray& name, const QByteArray& address, ServiceHandler handler,
                   EndPointInterface* transport)
    : QObject(transport),
      transport_(transport),
      key_(Hash64(name)),
      handler_(std::move(handler)),
      name_(ownedBytes(name)),
      address_(address) {
  nng_rep0_open(&socket_);
  listening_ = nng_listen(socket_, address_.constData(), nullptr, 0) == 0;
  loop_.start(socket_, [this](nng_msg* m) { recvmsg(m); }, true);
  qCDebug(lcBus) << static_cast<void*>(transport_->endpoint()) << " register service:" << name_;
}

CService::~CService() {
  // The loop has to end first: a handler still running sends its reply on this socket.
  loop_.stop();
  closeSocket(socket_);
  qCDebug(lcBus) << static_cast<void*>(transport_->endpoint()) << " close service:" << name_;
}

void CService::setCallback(ServiceHandler handler) {
  std::lock_guard<std::mutex> lock(handlerLock_);
  handler_ = std::move(handler);
}

void CService::recvmsg(nng_msg* msg) {
  auto* endpoint = static_cast<void*>(transport_->endpoint());
  auto frame = ReadTopicFrame(msg, false);
  const size_t length = nng_msg_len(msg);
  nng_msg_free(msg);
  QByteArray reply;
  if (!frame) {
    qCWarning(lcBus) << endpoint << "service:name=" << name_ << " request to small,size=" << length;
  } else {
    qCDebug(lcBus) << endpoint << " service:name=" << name_ << ",recv request:size=" << frame->payload.size();
    // The handler is called on a copy, outside the lock, so setCallback() does not wait for a slow
    // handler and a handler may call it itself. A call already running finishes with the old
    // handler.
    ServiceHandler handler;
    {
      std::lock_guard<std::mutex> lock(handlerLock_);
      handler = handler_;
    }
    if (handler) reply = handler(name_, frame->payload);
    if (reply.isEmpty())
      qCWarning(lcBus) << endpoint << "service:name=" << name_
                 << " response is empty,request=size:" << frame->payload.size();
  }
  // A malformed request or a missing handler is answered too, with an empty reply, so the
  // requester need not wait for its time-out.
  response(reply);
}

void CService::response(const QByteArray& reply) {
  qCDebug(lcBus) << static_cast<void*>(transport_->endpoint()) << "service:name=" << name_
           << ",send response=size:" << reply.size();
  SendTopicMessage(socket_, name_, key_, reply);
}

}  // namespace LocalCommunication
