#pragma once
// Delivers a request's OnResponse to a function on a context object's
// thread. The request's meta-object is read at run time, so the login
// library needs no link to the library that defines it. The relay lives on
// the context's thread: an answer emitted on another thread arrives queued
// and never blocks the emitter; the trader deletes an auto-delete request
// later on that same thread, so the answer stays valid during the call.
// Nothing is called once the context is gone; the relay goes with the
// request or after its one delivery, and never touches itself once the
// handler runs (the handler may run an event loop that deletes it).

#include <QObject>
#include <QPointer>

#include <functional>

#include "common/controls/trade_interface.h"

namespace zocore {

using ResponseHandler = std::function<void(const QelmTrade::IResponse*)>;

// False when the request has no OnResponse signal (nothing connected).
bool onResponse(QelmTrade::IRequest* request, QObject* context, ResponseHandler handler);

class ResponseRelay : public QObject {
  Q_OBJECT
 public:
  ResponseRelay(QObject* context, ResponseHandler handler);

  Q_INVOKABLE void deliver(const QelmTrade::IResponse* answer);

 private:
  QPointer<QObject> context_;
  ResponseHandler handler_;
  bool delivered_ = false;
};

}  // namespace zocore
