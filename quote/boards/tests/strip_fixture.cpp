/*
 * Sets up hosts with panels and turns what they draw and send into plain data for the tests. A
 * test adds a panel, lets it talk to the loopback server, then either paints it into a recording
 * device and reads texts and boxes, or checks subscription keys and bus messages. Hosts and
 * observers are owned by the fixture, so the references it hands out hold until teardown.
 */
#include "quote/boards/tests/strip_fixture.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>

#include "testing/wait.h"

namespace boardstest {

using orvex::testing::RecordingDevice;

// Goes by the position a text was drawn at, so a text that starts outside the area and runs into
// it is not included. The drawing order is kept.
QVector<Drawn> Painted::within(const QRectF& area) const {
  QVector<Drawn> out;
  for (const Drawn& d : texts)
    if (area.contains(d.at))
      out.append(d);
  return out;
}

void StripFixture::TearDown() {
  // Hosts are built on the context and observers on its router, so both go before the base fixture
  // is torn down.
  hosts.clear();
  observers.clear();
  BoardFixture::TearDown();
}

Orvex::COrvexWidget& StripFixture::addPanel(Orvex::PanelType type, QSize size, Orvex::PanelStyle style) {
  // The vector holds pointers, so references to earlier hosts stay valid when it grows.
  hosts.push_back(std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr));
  Orvex::COrvexWidget& host = *hosts.back();
  host.setObjectName(QStringLiteral("stripHost"));
  host.resize(size);
  // The groups are set before createPanel(), so the panel finds them in place from the start.
  host.setScreenGroup("screen");
  host.setMessageGroup("msg");
  host.setInnerGroup("in");
  host.setOuterGroup("out");
  EXPECT_TRUE(host.createPanel(type, style, nullptr));
  return host;
}

Painted StripFixture::paintPanel(Orvex::COrvexWidget& host) const {
  RecordingDevice device(host.size());
  {
    // The inner scope ends the painter before the records are read.
    QPainter painter(&device);
    host.panel()->paintEvent(painter);
  }
  Painted out;
  for (const RecordingDevice::Record& r : device.records()) {
    // A text takes the pen's colour. A rectangle with a brush counts as filled and takes the
    // brush's colour, otherwise the pen's.
    if (r.kind == RecordingDevice::Kind::Text)
      out.texts.append({r.text, r.pen.color(), r.position});
    else if (r.kind == RecordingDevice::Kind::Rect)
      out.boxes.append({r.rect, r.brush.style() != Qt::NoBrush ? r.brush.color() : r.pen.color(),
                        r.brush.style() != Qt::NoBrush});
  }
  return out;
}

orvex::testing::BusObserver& StripFixture::listen(const QByteArray& group, const QByteArray& topic) {
  observers.push_back(std::make_unique<orvex::testing::BusObserver>(context->RouterName()));
  orvex::testing::BusObserver& observer = *observers.back();
  EXPECT_TRUE(observer.endpoint().subscribe(group, topic));
  // Returns once the subscription works, so a message published right afterwards is not lost.
  EXPECT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), group, topic));
  return observer;
}

QSet<qint64> StripFixture::keysSent(qint16 type, int from) const {
  QSet<qint64> out;
  const QList<orvex::testing::QuoteRequestFrame> frames = server.requests();
  for (int i = from; i < frames.size(); ++i) {
    if (frames[i].type != type)
      continue;
    const QByteArray& p = frames[i].payload;
    qint16 n = 0;
    std::memcpy(&n, p.constData(), 2);
    // A 2-byte count is followed by 8-byte keys. The bound also stops at the payload's end: a
    // count of 3 in 20 bytes yields two keys, as the third would need 26.
    for (int k = 0; k < n && 2 + 8 * (k + 1) <= p.size(); ++k) {
      qint64 v = 0;
      std::memcpy(&v, p.constData() + 2 + 8 * k, 8);
      out.insert(v);
    }
  }
  return out;
}

QMouseEvent StripFixture::mouse(QEvent::Type type, QPointF at, Qt::MouseButton button) {
  // Local and global position are the same point, as no window is involved.
  return QMouseEvent(type, at, at, button, button, Qt::NoModifier);
}

}  // namespace boardstest
