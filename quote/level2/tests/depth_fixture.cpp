/*
 * Supplies scripted book and queue answers, mouse presses and the capture of a bus message. Each
 * scripted request type has one shared script, which the server's handler reads at every request,
 * so a test can change the answer midway without registering a handler again.
 */
#include "quote/level2/tests/depth_fixture.h"

#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "quote/panels/base/base_panel.h"
#include "testing/bus_observer.h"

namespace level2test {

Orvex::PKData pk(double price, double volume, int orders) { return Orvex::PKData{price, volume, orders}; }

QByteArray bookBody(const QVector<Orvex::PKData>& bids, const QVector<Orvex::PKData>& asks) {
  // The body is two 4-byte counts, bids first, followed by the bid records and then the ask
  // records, without padding between them.
  const qint32 b = qint32(bids.size()), a = qint32(asks.size());
  QByteArray out(reinterpret_cast<const char*>(&b), 4);
  out.append(reinterpret_cast<const char*>(&a), 4);
  out.append(reinterpret_cast<const char*>(bids.constData()), int(bids.size() * sizeof(Orvex::PKData)));
  out.append(reinterpret_cast<const char*>(asks.constData()), int(asks.size() * sizeof(Orvex::PKData)));
  return out;
}

void DepthFixture::serve(qint16 type, std::shared_ptr<Script>& script, const QByteArray& body) {
  if (!script) {
    script = std::make_shared<Script>();
    server.onRequest(type, [script](const orvex::testing::QuoteRequestFrame& r) {
      // The handler copies the body under the same lock that serve() holds while replacing it, so
      // an answer is never half old and half new.
      std::lock_guard<std::mutex> lock(script->mutex);
      return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, script->body)};
    });
  }
  std::lock_guard<std::mutex> lock(script->mutex);
  script->body = body;
}

void DepthFixture::scriptBook(const QByteArray& body) { serve(1730, book_, body); }

void DepthFixture::scriptQueue(const QByteArray& body) { serve(1735, queue_, body); }

bool DepthFixture::press(Orvex::CBasePanel& panel, Qt::MouseButton button, QPointF at) {
  QMouseEvent event(QEvent::MouseButtonPress, at, panel.host()->mapToGlobal(at.toPoint()), button, button,
                    Qt::NoModifier);
  return panel.mousePressEvent(&event);
}

QJsonObject DepthFixture::sent(const QByteArray& group, const QByteArray& topic, const std::function<void()>& act,
                               int waitMs) {
  orvex::testing::BusObserver observer(context->RouterName());
  // Subscribing and waiting for the route come before act(); a message sent earlier would be
  // missed.
  EXPECT_TRUE(observer.endpoint().subscribe(group, topic));
  EXPECT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), group, topic));
  act();
  if (!observer.waitForCount(1, waitMs))
    return {};
  return QJsonDocument::fromJson(observer.messages().first().msg).object();
}

}  // namespace level2test
