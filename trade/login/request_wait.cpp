#include "trade/login/request_wait.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include "trade/login/login_trader.h"

namespace zocore {

bool requestWaiting(QObject* owner, QelmTrade::IRequest* request) {
  QPointer<QObject> alive(owner);
  if (!g_pTrader || !request) return !alive.isNull();
  // The trader deletes an auto-delete request when it is answered; from the
  // worker that deletion would reach the loop below. It is done here instead.
  const bool autoDelete = request->IsAutoDelete();
  request->SetAutoDelete(false);
  QEventLoop loop;
  QThread* worker = QThread::create([request] { g_pTrader->Request(request); });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
  delete worker;
  request->SetAutoDelete(autoDelete);
  if (autoDelete) request->deleteLater();
  return !alive.isNull();
}

}  // namespace zocore
