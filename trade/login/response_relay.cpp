#include "trade/login/response_relay.h"

#include <QMetaMethod>
#include <QThread>

namespace zocore {

ResponseRelay::ResponseRelay(QObject* context, ResponseHandler handler)
    : context_(context), handler_(std::move(handler)) {}

void ResponseRelay::deliver(const QelmTrade::IResponse* answer) {
  if (delivered_) return;
  delivered_ = true;
  if (context_ && handler_) handler_(answer);
  deleteLater();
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
