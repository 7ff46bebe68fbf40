// The panel base's touch translation: synthetic touch sequences and the
// mouse, wheel and zoom calls they end in, seen through the host's own
// event handlers.
#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include "quote/panels/base/base_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "testing/wait.h"

using namespace Orvex;

namespace {

// Shared by the whole file because the host creates the probes itself. The order of entries is
// part of what the tests compare, and the list has to be cleared before each sequence.
QStringList seen;

// Whole coordinates print without decimals, so 100.0 gives "100" while 113.6 stays "113.6". The
// expected strings rely on this.
QString at(QPointF p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

// A move has no button of its own and gives "-".
QString buttonName(Qt::MouseButton b) {
  return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "-";
}

// Records what reaches it through the host, and the zoom calls.
class TouchProbe : public panelstest::BareProbe<CBasePanel> {
 public:
  using BareProbe::BareProbe;
  bool mousePressEvent(QMouseEvent* e) override { return record("press", e); }
  bool mouseReleaseEvent(QMouseEvent* e) override { return record("release", e); }
  bool mouseDoubleClickEvent(QMouseEvent* e) override { return record("double", e); }
  bool mouseMoveEvent(QMouseEvent* e) override { return record("move", e); }
  // The order in the entry is angle delta, pixel delta, position.
  bool wheelEvent(QWheelEvent* e) override {
    seen << QStringList{"wheel", at(e->angleDelta()), at(e->pixelDelta()), at(e->position())}.join(' ');
    return false;
  }
  // Only the first point and the first factor are recorded, and the other two arguments are
  // ignored.
  void touchZoom(QPointF pos, QPointF, double scale, double) override {
    seen << QStringLiteral("zoom %1 %2").arg(scale).arg(at(pos));
  }

 private:
  // An entry holds the kind, the button, the mask of held buttons, and the local and screen
  // positions, as in "press L 1 (100,100) (1100,600)". A right button gives "R 2".
  bool record(const char* what, QMouseEvent* e) {
    seen << QStringList{what, buttonName(e->button()), QString::number(int(e->buttons())), at(e->localPos()),
                        at(e->screenPos())}
                .join(' ');
    return false;
  }
};

// Start, previous and current position of one touch point. Scrolling is tested with a previous
// position that differs from the start.
struct Finger {
  QPointF start, last, now;
  Qt::TouchPointState state = Qt::TouchPointMoved;
};

Finger down(QPointF p) { return {p, p, p, Qt::TouchPointPressed}; }
Finger moved(QPointF from, QPointF last, QPointF now) { return {from, last, now, Qt::TouchPointMoved}; }

struct Step {
  QEvent::Type type;
  QVector<Finger> fingers;
};

// lastResult is what touchEvent() returns for the final step only. The expected entries are
// compared after the delayed clicks have had time to arrive.
struct TouchCase {
  const char* name;
  QVector<Step> steps;
  bool lastResult;
  QStringList expected;
};

// Screen positions are the local ones moved by (1000, 500).
const QPointF kScreen(1000, 500);

// Calls touchEvent() directly, without Qt's own dispatch, so a sequence may start with an update
// and needs no real touch device.
bool deliver(CBasePanel& panel, const Step& step) {
  QList<QTouchEvent::TouchPoint> points;
  Qt::TouchPointStates states;
  // Ids follow the position in the step, so a finger keeps its id across steps only if it is
  // listed at the same place each time.
  int id = 0;
  for (const Finger& f : step.fingers) {
    QTouchEvent::TouchPoint p(id++);
    p.setStartPos(f.start);
    p.setLastPos(f.last);
    p.setPos(f.now);
    p.setScreenPos(f.now + kScreen);
    p.setState(f.state);
    // The event carries the union of its points' states, for instance stationary and pressed
    // together when a second finger is added.
    states |= f.state;
    points << p;
  }
  QTouchEvent event(step.type, nullptr, Qt::NoModifier, states, points);
  return panel.touchEvent(&event);
}

class Touch : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    // The interval belongs to the whole application, so the old value is kept and put back in
    // TearDown(). The short one keeps the delayed clicks quick to test.
    oldInterval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(kInterval);
    seen.clear();
  }
  void TearDown() override {
    QApplication::setDoubleClickInterval(oldInterval);
    PanelFixture::TearDown();
  }
  static constexpr int kInterval = 120;
  int oldInterval = 0;
  panelstest::PanelKindScope<TouchProbe> kind{panelstest::kProbeKind};
};

}  // namespace

TEST_F(Touch, SequencesBecomeClicksMovesWheelStepsAndZooms) {
  const QPointF a(100, 100);
  // Tap distance is the sum of both axes: from (100,100), (110,109) is 10 + 9 = 19 and still a
  // double click, while (110,110) is 20 and is not. The scroll moves by (0.4, 3.6) since the last
  // position, which rounds to (0,4), and the pixel delta is eight times that. In the pinch the
  // fingers go from 20 to 40 apart on each axis, so the scale is 2. Fingers starting at one point
  // have distance 0, which gives no ratio.
  const TouchCase cases[] = {
      {"a tap clicks one interval later",
       {{QEvent::TouchBegin, {down(a)}}, {QEvent::TouchEnd, {{a, a, a, Qt::TouchPointReleased}}}},
       true,
       {"press L 1 (100,100) (1100,600)", "release L 1 (100,100) (1100,600)"}},
      {"two taps 19 apart are one double click",
       {{QEvent::TouchBegin, {down(a)}},
        {QEvent::TouchEnd, {{a, a, a, Qt::TouchPointReleased}}},
        {QEvent::TouchBegin, {down({110, 109})}}},
       true,
       {"double L 1 (110,109) (1110,609)"}},
      {"two taps 20 apart click the second only",
       {{QEvent::TouchBegin, {down(a)}},
        {QEvent::TouchEnd, {{a, a, a, Qt::TouchPointReleased}}},
        {QEvent::TouchBegin, {down({110, 110})}}},
       true,
       {"press L 1 (110,110) (1110,610)", "release L 1 (110,110) (1110,610)"}},
      {"a tap then a move moves without buttons",
       {{QEvent::TouchBegin, {down(a)}}, {QEvent::TouchUpdate, {moved(a, a, {104, 103})}}},
       true,
       {"move - 0 (104,103) (1104,603)"}},
      {"a cancelled tap does nothing",
       {{QEvent::TouchBegin, {down(a)}}, {QEvent::TouchCancel, {}}},
       true,
       {}},
      {"two fingers down right-click at the first",
       {{QEvent::TouchBegin, {down(a), down({200, 100})}}},
       true,
       {"press R 2 (100,100) (1100,600)", "release R 2 (100,100) (1100,600)"}},
      {"a finger added right-clicks",
       {{QEvent::TouchBegin, {down(a)}},
        {QEvent::TouchUpdate, {{a, a, a, Qt::TouchPointStationary}, down({200, 100})}}},
       true,
       {"press R 2 (100,100) (1100,600)", "release R 2 (100,100) (1100,600)"}},
      {"two fingers the same way scroll",
       {{QEvent::TouchUpdate,
         {moved(a, {100, 110}, {100.4, 113.6}), moved({200, 100}, {200, 110}, {200.4, 113.6})}}},
       true,
       {"wheel (0,4) (0,32) (100.4,113.6)"}},
      {"a pinch zooms by the ratio of the distances",
       {{QEvent::TouchUpdate,
         {moved({140, 140}, {140, 140}, {130, 130}), moved({160, 160}, {160, 160}, {170, 170})}}},
       true,
       {"zoom 2 (130,130)"}},
      {"a pinch from one point does not zoom",
       {{QEvent::TouchUpdate,
         {moved({150, 150}, {150, 150}, {140, 140}), moved({150, 150}, {150, 150}, {160, 160})}}},
       true,
       {}},
      {"three fingers do nothing",
       {{QEvent::TouchUpdate,
         {moved(a, a, {90, 90}), moved({200, 100}, {200, 100}, {210, 90}),
          moved({150, 200}, {150, 200}, {150, 220})}}},
       true,
       {}},
      {"a tap on a child widget is left to the widgets",
       {{QEvent::TouchBegin, {down({10, 10})}}},
       false,
       {}},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own host and panel, so a tap still waiting from one sequence cannot turn
    // into a double click in the next.
    COrvexWidget host(*context, nullptr, nullptr);
    host.resize(400, 300);
    auto* child = new QWidget(&host);
    // Covers (0,0) to (39,39), so the tap at (10,10) lands on the child while the other cases
    // touch the bare panel.
    child->setGeometry(0, 0, 40, 40);
    host.show();
    ASSERT_TRUE(host.createPanel(panelstest::kProbeKind, 0, nullptr));
    // Drops whatever showing the host and creating the panel may have recorded.
    seen.clear();
    bool result = false;
    for (const Step& step : c.steps)
      result = deliver(*host.panel(), step);
    EXPECT_EQ(result, c.lastResult);
    // Two intervals and a margin, 290 ms in all. That is long enough for a delayed click to
    // arrive, and for an unwanted one to show up in the cases that expect nothing.
    orvex::testing::settle(kInterval * 2 + 50);
    EXPECT_EQ(seen, c.expected);
  }
}

// A second tap after the interval is a tap of its own.
TEST_F(Touch, TapsFurtherApartInTimeAreTwoClicks) {
  COrvexWidget host(*context, nullptr, nullptr);
  host.resize(400, 300);
  ASSERT_TRUE(host.createPanel(panelstest::kProbeKind, 0, nullptr));
  // A press alone is enough for a tap, as no release is ever delivered here.
  const Step tap{QEvent::TouchBegin, {down({50, 60})}};
  ASSERT_TRUE(deliver(*host.panel(), tap));
  // One click is two entries, press and release. Waiting for both proves the first tap is finished
  // before the second one starts.
  ASSERT_TRUE(orvex::testing::waitUntil([] { return seen.size() == 2; }));
  ASSERT_TRUE(deliver(*host.panel(), tap));
  ASSERT_TRUE(orvex::testing::waitUntil([] { return seen.size() == 4; }));
  EXPECT_EQ(seen.filter("double"), QStringList());
  EXPECT_EQ(seen.filter("press").size(), 2);
}
