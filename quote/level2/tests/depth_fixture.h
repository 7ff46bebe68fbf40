#pragma once
// The Level-2 depth tests (ladder, book, order-queue dialog): the stream
// fixture on a Level-2 connection with a book and a queue the test can
// script in place of the loopback market's, mouse clicks, the first bus
// message an action sends, and the fills and texts of one paint.

#include <QByteArray>
#include <QJsonObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <mutex>

#include "quote/comm/quote_records.h"
#include "quote/level2/tests/level2_fixture.h"
#include "testing/recording_painter.h"

namespace level2test {

// A level of `price` with `volume` and `orders`.
Orvex::PKData pk(double price, double volume, int orders = 0);
// The body of a 1730 answer.
QByteArray bookBody(const QVector<Orvex::PKData>& bids, const QVector<Orvex::PKData>& asks);

class DepthFixture : public Level2StreamFixture {
 protected:
  // From now on 1730 is answered with `body`.
  void scriptBook(const QByteArray& body);
  void scriptBook(const QVector<Orvex::PKData>& bids, const QVector<Orvex::PKData>& asks) {
    scriptBook(bookBody(bids, asks));
  }
  // From now on 1735 is answered with `body`.
  void scriptQueue(const QByteArray& body);

  // A left or right press at `at`; the handler's result.
  static bool press(Orvex::CBasePanel& panel, Qt::MouseButton button, QPointF at);
  // The first message on `group`/`topic` that `act` sends; empty when none
  // came within `waitMs`.
  QJsonObject sent(const QByteArray& group, const QByteArray& topic, const std::function<void()>& act,
                   int waitMs = 3000);

 private:
  // Shared with the server's handlers, which may outlive the fixture's members.
  struct Script {
    std::mutex mutex;
    QByteArray body;
  };
  void serve(qint16 type, std::shared_ptr<Script>& script, const QByteArray& body);
  std::shared_ptr<Script> book_, queue_;
};

}  // namespace level2test
