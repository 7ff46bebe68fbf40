// The panel host: creating panels by kind, the order in which groups and
// attributes reach a new panel, stored attributes, event forwarding and the
// caption bar.
#include "quote/facade/host/orvex_widget.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTouchDevice>
#include <QTouchEvent>

#include "quote/facade/host/tests/host_fixture.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using hosttest::probe;
using hosttest::ProbeKind;
using orvex::testing::RecordingDevice;

namespace {

class PanelHost : public hosttest::HostFixture {
 protected:
  // deleteLater() only posts an event. Sending just the DeferredDelete events, for all receivers,
  // destroys the waiting objects without letting paints or other queued work run in between.
  static void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QJsonObject stock(int setcode, const char* code) {
    return {{"setcode", setcode}, {"code", code}};
  }
  // Sent synchronously, so the panel's handler has finished when this returns. The pressed-buttons
  // argument is empty because at a release the button is already up.
  static void release(QWidget& w) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  }
};

}  // namespace

TEST_F(PanelHost, AsConstructed) {
  QWidget view;
  COrvexWidget host(*context, &view, &view);
  EXPECT_EQ(host.parentWidget(), &view);
  EXPECT_EQ(host.host(), &view);
  EXPECT_TRUE(host.hasMouseTracking());
  EXPECT_EQ(host.focusPolicy(), Qt::ClickFocus);
  EXPECT_TRUE(host.styleSheet().contains("QLabel")) << "the skin's style sheet";
  EXPECT_EQ(host.panel(), nullptr);
  EXPECT_EQ(host.panelType(), 0);
  EXPECT_EQ(host.panelStyle(), 0);
  EXPECT_EQ(host.captionBar(), nullptr);
  // Without a panel there is nobody to ask, so a null event is accepted here and the answer is
  // false.
  EXPECT_FALSE(host.preEvent(nullptr));
  // Attributes are refused while there is no panel and are not kept for a later one, unlike
  // groups. The empty attribute set at the end confirms it.
  EXPECT_FALSE(host.setPanelAttribute(4004, 5));
  EXPECT_FALSE(host.setPanelAttributes({{4004, 5}}));
  EXPECT_TRUE(host.panelAttributes().isEmpty());
}

TEST_F(PanelHost, EveryListedKindBuildsItsClass) {
  COrvexWidget host(*context, nullptr, nullptr);
  // Pins the size of the table, so adding or dropping a kind has to be acknowledged here.
  ASSERT_EQ(PanelKinds().size(), 42);
  for (const PanelKind& kind : PanelKinds()) {
    SCOPED_TRACE(kind.className);
    ASSERT_TRUE(host.createPanel(kind.type, 3, nullptr));
    EXPECT_EQ(host.panelType(), kind.type);
    EXPECT_EQ(host.panelStyle(), 3);
    EXPECT_EQ(host.panel()->parent(), &host);
    EXPECT_EQ(host.panel()->host(), &host);
    // Until its class lands, a kind is built by the stand-in for that class.
    ASSERT_NE(standIn(host), nullptr);
    EXPECT_EQ(standIn(host)->standsFor(), QString(kind.className));
    EXPECT_TRUE(host.panelAttributes().isEmpty());
  }
  // Each round replaces the panel of the round before, so 41 of the 42 are still children of the
  // host, waiting for deletion. Without this call findChildren would count them as well.
  runDeferredDeletes();
  EXPECT_EQ(host.findChildren<CBasePanel*>().size(), 1) << "replaced panels are gone";
}

TEST_F(PanelHost, UnlistedKindsBuildNothingAndDropTheOldPanel) {
  COrvexWidget host(*context, nullptr, nullptr);
  // Zero, a negative number and values that fall in gaps of the table. Each round first builds a
  // kind 8 panel, so there is something to lose when the second call is refused.
  for (PanelType type : {11, 0, -1, 13, 44, 91, 641}) {
    SCOPED_TRACE(type);
    const PanelAttibutes attributes{{4004, 5}};
    ASSERT_TRUE(host.createPanel(8, 0, &attributes));
    // QPointer turns null when its object is destroyed, which lets the check after the deferred
    // deletes tell deletion from mere detachment.
    QPointer<CBasePanel> old = host.panel();
    EXPECT_FALSE(host.createPanel(type, 0, &attributes));
    EXPECT_EQ(host.panel(), nullptr);
    EXPECT_EQ(host.panelType(), 0);
    EXPECT_TRUE(host.panelAttributes().isEmpty());
    EXPECT_FALSE(host.setPanelAttribute(4004, 6));
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull());
  }
}

TEST_F(PanelHost, NothingIsBuiltBeforeTheStartUpHasFinished) {
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(1, 0, nullptr));
  // Switched off with a panel already present: the refused call still takes the old panel away, so
  // a caller cannot count on keeping it.
  quotes->setInitialized(false);
  EXPECT_FALSE(host.createPanel(1, 0, nullptr));
  EXPECT_EQ(host.panel(), nullptr);
  quotes->setInitialized(true);
  EXPECT_TRUE(host.createPanel(1, 0, nullptr));
}

TEST_F(PanelHost, TheStockArrivesOnlyAfterCreateSucceeded) {
  COrvexWidget host(*context, nullptr, nullptr);
  // The stock is one of four attributes. The other three must arrive before create and take
  // journal places 0 to 2, create takes place 3, and the stock follows at place 4. The order among
  // the first three is left open.
  const PanelAttibutes given{{6001, stock(1, "600000")}, {4004, 5}, {3005, true}, {1000, 0x123456}};
  ASSERT_TRUE(host.createPanel(8, 0, &given));
  const QStringList journal = standIn(host)->journal();
  ASSERT_EQ(journal.size(), 5) << journal.join(' ').toStdString();
  EXPECT_EQ(journal.indexOf("create"), 3);
  EXPECT_EQ(journal.last(), QString("attr:6001"));
  EXPECT_EQ(standIn(host)->deliveries().last().value.toString(), QString("1:600000"));
  // What is stored is the JSON as given, the stock included, not the converted values the panel
  // received.
  EXPECT_EQ(host.panelAttributes(), given);
  EXPECT_EQ(host.panelAttribute(6001), QJsonValue(stock(1, "600000")));
}

TEST_F(PanelHost, ANullStockIsNeitherDeliveredNorKept) {
  COrvexWidget host(*context, nullptr, nullptr);
  const PanelAttibutes given{{6001, QJsonValue()}, {4004, 5}};
  ASSERT_TRUE(host.createPanel(8, 0, &given));
  EXPECT_EQ(standIn(host)->journal(), QStringList({"attr:4004", "create"}));
  EXPECT_FALSE(host.panelAttributes().contains(6001));
}

TEST_F(PanelHost, AFailedCreateLeavesNothing) {
  ProbeKind kind(90);
  // Makes the probe's create() report failure, so the host has to undo a panel that was already
  // given its attributes.
  probe.create = false;
  COrvexWidget host(*context, nullptr, nullptr);
  const PanelAttibutes given{{4004, 7}, {6001, stock(1, "600000")}};
  EXPECT_FALSE(host.createPanel(90, 0, &given));
  // No deferred deletes are run here: a panel that failed to create goes immediately, whereas a
  // replaced one waits for the event loop.
  EXPECT_EQ(probe.alive, 0) << "deleted at once";
  // The integer arrived before create, as usual, but the stock is held back until create succeeds
  // and so was not delivered at all.
  EXPECT_EQ(probe.seen, QStringList({"int:4004=7", "create"}));
  EXPECT_EQ(host.panel(), nullptr);
  EXPECT_TRUE(host.panelAttributes().isEmpty());
}

TEST_F(PanelHost, AColourAttributeIsOpaqueRgb) {
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(2, 0, nullptr));
  // The number is read as 0xRRGGBB: 0x12 red, 0x34 green, 0x56 blue. It carries no alpha, and the
  // panel still gets 255, not a transparent colour.
  ASSERT_TRUE(host.setPanelAttribute(1000, 0x123456));
  const auto& d = standIn(host)->deliveries().last();
  EXPECT_EQ(d.id, 1000);
  EXPECT_EQ(d.value.value<QColor>(), QColor(0x12, 0x34, 0x56, 255));
  EXPECT_EQ(host.panelAttribute(1000), QJsonValue(0x123456));
}

TEST_F(PanelHost, LinkedStockListsReachThePanelAsTheStockList) {
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(1, 0, nullptr));
  const QJsonArray earlier{stock(1, "600519")};
  ASSERT_TRUE(host.setPanelAttribute(6003, earlier));
  const QJsonArray linked{stock(1, "600000"), stock(0, "000001")};
  // Sent as 6006 but delivered under 6003, so a panel needs to handle only one id for stock lists.
  // Storage keeps the two apart: the earlier 6003 value is still there afterwards.
  ASSERT_TRUE(host.setPanelAttribute(6006, linked));
  const auto& d = standIn(host)->deliveries().last();
  EXPECT_EQ(d.id, 6003);
  EXPECT_EQ(d.value.toString(), QString("1:600000,0:000001"));
  EXPECT_EQ(host.panelAttribute(6006), QJsonValue(linked));
  EXPECT_EQ(host.panelAttribute(6003), QJsonValue(earlier));
}

TEST_F(PanelHost, UnknownIdsAreKeptButReachNoOverload) {
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(1, 0, nullptr));
  // True means the value was stored, not that a panel used it. Callers cannot detect an
  // unsupported id from the result.
  EXPECT_TRUE(host.setPanelAttribute(4050, 1));
  EXPECT_EQ(host.panelAttribute(4050), QJsonValue(1));
  EXPECT_TRUE(standIn(host)->deliveries().isEmpty());
  EXPECT_TRUE(host.panelAttribute(4051).isNull());
}

TEST_F(PanelHost, SetAttributesMergesAndDeliversEachGivenOne) {
  COrvexWidget host(*context, nullptr, nullptr);
  const PanelAttibutes first{{4004, 1}, {5002, "title"}};
  ASSERT_TRUE(host.createPanel(8, 0, &first));
  // 4004 changes from 1 to 2, 3005 is new, and 5002 stays as it was without being sent again. That
  // makes two deliveries from createPanel and two from here.
  ASSERT_TRUE(host.setPanelAttributes({{4004, 2}, {3005, true}}));
  EXPECT_EQ(host.panelAttributes(),
            (PanelAttibutes{{4004, 2}, {5002, "title"}, {3005, true}}));
  const auto deliveries = standIn(host)->deliveries();
  ASSERT_EQ(deliveries.size(), 4);
  // Compared as a set because the order within one call is not promised.
  QSet<int> lastTwo{deliveries[2].id, deliveries[3].id};
  EXPECT_EQ(lastTwo, QSet<int>({4004, 3005}));
}

TEST_F(PanelHost, GroupsSetBeforehandReachTheNewPanelInOrder) {
  COrvexWidget host(*context, nullptr, nullptr);
  // Set while there is no panel, so the host has to remember the groups, which it does in its own
  // dynamic properties.
  EXPECT_TRUE(host.setInnerGroup("inner-1"));
  EXPECT_TRUE(host.setScreenGroup("screen-1"));
  EXPECT_TRUE(host.setMessageGroup("message-1"));
  EXPECT_EQ(host.property(PROPERTY_INNER_GROUP.constData()).toByteArray(), QByteArray("inner-1"));
  ASSERT_TRUE(host.createPanel(7, 0, nullptr));
  // The order is fixed by the host and not by the calls above: inner was set first but arrives
  // last. No outer group was set, so none is delivered, and create comes after the groups so that
  // it can rely on them.
  EXPECT_EQ(standIn(host)->journal(),
            QStringList({"screen:screen-1", "message:message-1", "inner:inner-1", "create"}));
  CBasePanel* panel = host.panel();
  EXPECT_EQ(panel->innerGroup(), QByteArray("inner-1")) << "subscribed on the panel's endpoint";

  // With a panel present the group is passed on at once, and the host's property is updated as
  // well.
  EXPECT_TRUE(host.setOuterGroup("outer-1"));
  EXPECT_EQ(standIn(host)->journal().last(), QString("outer:outer-1"));
  EXPECT_EQ(panel->outerGroup(), QByteArray("outer-1"));
  EXPECT_EQ(host.property(PROPERTY_OUTER_GROUP.constData()).toByteArray(), QByteArray("outer-1"));
  // An empty inner group leaves the panel without one.
  EXPECT_TRUE(host.setInnerGroup(""));
  EXPECT_TRUE(panel->innerGroup().isEmpty());
}

TEST_F(PanelHost, APanelMayReplaceItselfFromItsOwnHandler) {
  ProbeKind kind(8);
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  // The replacement happens while the old panel's release handler is still on the stack. Deleting
  // it on the spot would leave that handler running in a destroyed object; the "alive" entry shows
  // it could still work afterwards.
  probe.onRelease = [](COrvexWidget* h) { EXPECT_TRUE(h->createPanel(7, 0, nullptr)); };
  release(host);
  EXPECT_EQ(probe.seen.mid(1), QStringList({"release", "alive"}));
  EXPECT_EQ(host.panelType(), 7);
  // The new panel is of kind 7, which is not a probe, so the one counted here is the old panel
  // waiting for deletion.
  EXPECT_EQ(probe.alive, 1) << "deleted later, not under its own feet";
  runDeferredDeletes();
  EXPECT_EQ(probe.alive, 0);
}

TEST_F(PanelHost, KeysStayWithTheHost) {
  // Qt passes a key event that a widget ignores on to its parent, so a count above zero would mean
  // the host had let the key go.
  struct Parent : QWidget {
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    int keys = 0;
  } parent;
  ProbeKind kind(8);
  COrvexWidget host(*context, &parent, &parent);
  // The panel's answer makes no difference to where the key ends up: both rounds must leave the
  // parent's count at zero.
  for (bool handled : {false, true}) {
    ASSERT_TRUE(host.createPanel(8, 0, nullptr));
    probe.handled = handled;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&host, &key);
    EXPECT_TRUE(probe.seen.contains("key:a"));
    EXPECT_EQ(parent.keys, 0);
  }
  // Without a panel too.
  ASSERT_FALSE(host.createPanel(11, 0, nullptr));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  QCoreApplication::sendEvent(&host, &key);
  EXPECT_EQ(parent.keys, 0);
}

TEST_F(PanelHost, TouchTheHostDeclinesFallsBackToTheWidget) {
  ProbeKind kind(8);
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  QTouchDevice device;
  QTouchEvent::TouchPoint point(1);
  point.setPos(QPointF(3, 3));
  point.setState(Qt::TouchPointPressed);
  for (bool taken : {true, false}) {
    probe.touch = taken;
    QTouchEvent touch(QEvent::TouchBegin, &device, Qt::NoModifier, Qt::TouchPointPressed, {point});
    // Starts out ignored, so an accepted state afterwards must come from the panel's answer.
    touch.setAccepted(false);
    // event() is protected in QWidget but public in QObject, hence the cast. It returns true in
    // both rounds, so the accepted flag is what separates a taken touch from a declined one.
    EXPECT_TRUE(static_cast<QObject&>(host).event(&touch));
    EXPECT_EQ(touch.isAccepted(), taken);
  }
  EXPECT_EQ(probe.seen.count("touch"), 2);
}

TEST_F(PanelHost, RepaintsWhenAHandlerAsks) {
  ProbeKind kind(8);
  COrvexWidget host(*context, nullptr, nullptr);
  host.resize(200, 100);
  host.show();
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return probe.seen.contains("paint"); }));
  orvex::testing::settle(100);  // exposure may paint once more
  const auto paints = [] { return probe.seen.count("paint"); };
  // Taken after the paints caused by showing the window have settled, otherwise a late one would
  // look like an answer to the mouse move.
  const int before = paints();
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&host, &move);
  orvex::testing::settle(50);
  EXPECT_EQ(paints(), before) << "the panel did not ask";
  // From here on the probe reports events as handled, which is how a panel asks its host for a
  // repaint.
  probe.handled = true;
  QCoreApplication::sendEvent(&host, &move);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return paints() > before; }));
}

TEST_F(PanelHost, ResizeGivesThePanelItsNewSize) {
  COrvexWidget host(*context, nullptr, nullptr);
  host.resize(120, 80);
  ASSERT_TRUE(host.createPanel(2, 0, nullptr));
  // A panel can be read as a rectangle. It gets the host's size at creation, without waiting for a
  // resize event.
  EXPECT_EQ(static_cast<QRectF&>(*host.panel()), QRectF(0, 0, 120, 80));
  // Sending the event by hand does not change the widget's geometry, so 300 x 200 can only have
  // been taken from the event itself.
  QResizeEvent resize(QSize(300, 200), QSize(120, 80));
  QCoreApplication::sendEvent(&host, &resize);
  EXPECT_EQ(static_cast<QRectF&>(*host.panel()), QRectF(0, 0, 300, 200));
}

TEST_F(PanelHost, TheStandInDrawsAFrameWithItsClassName) {
  COrvexWidget host(*context, nullptr, nullptr);
  host.resize(240, 120);
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  RecordingDevice device(host.size());
  // Draws the hidden host straight into the recorder. The paint count of one at the end shows that
  // no other paint took part.
  host.render(&device);
  const auto texts = device.recordsOf(RecordingDevice::Kind::Text);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0].text, QString("CPTChart"));
  EXPECT_EQ(texts[0].pen.color(), QColor(0xD0, 0xD4, 0xDC)) << "the dark skin's text";
  bool framed = false;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Rect))
    framed |= r.pen.style() != Qt::NoPen && r.pen.color() == context->skin()->GetColor("Grid");
  EXPECT_TRUE(framed);
  EXPECT_EQ(standIn(host)->paints(), 1);
}

TEST_F(PanelHost, CaptionBarsAreReplacedAndDropped) {
  ProbeKind kind(8);
  COrvexWidget host(*context, nullptr, nullptr);
  EXPECT_EQ(host.createCaptionBar(), nullptr) << "no panel";
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  QPointer<QWidget> first = host.createCaptionBar();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(host.captionBar(), first.data());
  // The host switches to the new bar at once, while the first one lives on until the deferred
  // deletes run.
  QPointer<QWidget> second = host.createCaptionBar();
  EXPECT_EQ(host.captionBar(), second.data());
  runDeferredDeletes();
  EXPECT_TRUE(first.isNull());
  // A caption bar belongs to the panel it was made for. Replacing the panel, even by one of the
  // same kind, drops the bar and no new one is made.
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  EXPECT_EQ(host.captionBar(), nullptr);
  runDeferredDeletes();
  EXPECT_TRUE(second.isNull());
}

TEST_F(PanelHost, PreEventAsksThePanel) {
  ProbeKind kind(8);
  COrvexWidget host(*context, nullptr, nullptr);
  ASSERT_TRUE(host.createPanel(8, 0, nullptr));
  QEvent e(QEvent::User);
  EXPECT_FALSE(host.preEvent(&e));
  probe.handled = true;
  EXPECT_TRUE(host.preEvent(&e));
  EXPECT_EQ(probe.seen.count("pre"), 2);
}

TEST_F(PanelHost, DestroyingTheHostDeletesItsPanel) {
  ProbeKind kind(8);
  // Held by pointer so that the host can be destroyed in the middle of the test and the probe
  // count read afterwards.
  auto host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  ASSERT_TRUE(host->createPanel(8, 0, nullptr));
  ASSERT_TRUE(host->createPanel(8, 0, nullptr));  // one waiting for deletion
  EXPECT_EQ(probe.alive, 2);
  // Both the current panel and the one waiting are destroyed with the host. No event loop is
  // needed, so closing a window leaves no panel behind that still points to it.
  host.reset();
  EXPECT_EQ(probe.alive, 0);
}
