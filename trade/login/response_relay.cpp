#include "trade/login/response_relay.h"

#include <QMetaMethod>
#include <QThread>

namespace zocore {

ResponseRelay::ResponseRelay(QObject* context, ResponseHandler handler)
    : context_(context), handler_(std::move(handler)) {}

// The handler may run an event loop (a modal box) in which the request and
// with it this relay go: everything it needs is taken off the relay first,
// and the relay is not touched once the handler runs.
void ResponseRelay::deliver(const QelmTrade::IResponse* answer) {
  if (delivered_) return;
  delivered_ = true;
  const ResponseHandler handler = std::move(handler_);
  const QPointer<QObject> context = context_;
  deleteLater();
  if (context && handler) handler(answer);
}

bool onResponse(QelmTrade::IRequest* request, QObject* context, ResponseHandler handler) {
  if (!request || !context) return false;
  qRegisterMetaType<const QelmTrade::IResponse*>("const QelmTrade::IResponse*");
  const QMetaObject* sender = request->metaObject();
  const int signal = sender->indexOfSignal("OnResponse(const QelmTrade::IResponse*)");
  if (signal < 0) return false;
  auto* relay = new ResponseRelay(context, std::move(handler));
  if (relay->thread() != context->thread()) relay->moveToThread(context->thread());
  const QMetaObject* own = relay->metaObject();
  const QMetaMethod slot = own->method(own->indexOfMethod("deliver(const QelmTrade::IResponse*)"));
  QObject::connect(request, sender->method(signal), relay, slot, Qt::AutoConnection);
  QObject::connect(request, &QObject::destroyed, relay, &QObject::deleteLater);
  return true;
}

}  // namespace zocore
