#pragma once
// The tests of the smaller boards (compact board, rankings, index list,
// status strip, day board, caption bar): the boards' loopback fixture with
// hosts of any kind in screen group "screen", message group "msg" with
// topics "in" and "out", what one paint of a host's panel draws (texts,
// filled and outlined rectangles), and a bus observer on those groups.

#include <QMouseEvent>
#include <QRectF>
#include <QSet>

#include "quote/boards/tests/board_fixture.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"

namespace boardstest {

// One rectangle a paint filled or outlined.
struct Box {
  QRectF rect;
  QColor color;
  bool filled;
};

struct Painted {
  QVector<Drawn> texts;
  QVector<Box> boxes;
  // The texts drawn within `area`.
  QVector<Drawn> within(const QRectF& area) const;
};

class StripFixture : public BoardFixture {
 protected:
  void TearDown() override;
  // A host of `size` showing a new panel of `type`.
  Orvex::COrvexWidget& addPanel(Orvex::PanelType type, QSize size, Orvex::PanelStyle style = 0);
  template <class Panel>
  static Panel& panelOf(Orvex::COrvexWidget& host) {
    return *static_cast<Panel*>(host.panel());
  }
  Painted paintPanel(Orvex::COrvexWidget& host) const;
  // A new observer listening to `topic` of `group`.
  orvex::testing::BusObserver& listen(const QByteArray& group, const QByteArray& topic);
  // Keys of the subscription (134) or unsubscription (135) frames from
  // request `from` on.
  QSet<qint64> keysSent(qint16 type, int from = 0) const;
  // A mouse event of `type` at `at` with `button` (host coordinates).
  static QMouseEvent mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton);

  std::vector<std::unique_ptr<orvex::testing::BusObserver>> observers;
};

}  // namespace boardstest
