// Panel frames: building from panel items and writing them back, moving by
// the caption, resizing by the border, docking, link groups over the bus
// and the trade lock.
#include "app/views/pages/panel_editor.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include <mutex>

#include "app/shell/color_button.h"
#include "app/shell/lock_widget.h"
#include "app/views/pages/panel_caption_bar.h"
#include "app/views/pages/tests/pages_fixture.h"
#include "common/dialogs/image_button.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using orvex::testing::waitUntil;

namespace pagestest {
namespace {

class PanelFrame : public PagesFixture {
 protected:
  // The base comes first, since the page's panels need the context, the configuration and the
  // trade module entry it sets up.
  void SetUp() override {
    PagesFixture::SetUp();
    page = std::make_unique<CLayoutEditWidget>(QByteArray("{screen}"), nullptr);
    page->resize(1400, 900);
  }
  void TearDown() override {
    // The page goes before the base teardown, which clears the panel context and deletes the
    // configuration while frames would still be using them.
    page.reset();
    PagesFixture::TearDown();
  }
  CPanelEditor* add(const QJsonObject& item) { return page->createWidget(item, false); }
  // Offers a mouse event at a point of the page surface to the frame.
  bool border(CPanelEditor* frame, QEvent::Type type, QPoint at) {
    // Qt reports in buttons() the state after the event, so a release carries none. Moves carry
    // the left button even when a test means a plain hover.
    QMouseEvent e = mouse(type, page->surface(), at,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    // The event goes straight to the frame, without the page's own dispatch; the result tells
    // whether the frame took it.
    return frame->handleMouseEvent(page->surface(), &e);
  }
  std::unique_ptr<CLayoutEditWidget> page;
};

TEST_F(PanelFrame, PanelTypeIgnoresLetterCase) {
  for (const char* kind : {"Quote", "quote", "QUOTE"}) {
    QJsonObject item = quoteItem(8, 0, 0, 300, 200);
    item["PanelType"] = kind;
    CPanelEditor* frame = add(item);
    ASSERT_NE(frame, nullptr) << kind;
    EXPECT_EQ(frame->panelKind(), CPanelEditor::QuotePanel);
    EXPECT_EQ(panelClassOf(frame), "CPTChart");
  }
  // This frame is built directly and not through the page, so it does not count among the page's
  // editors at the end of the test.
  CPanelEditor trade(page.get(), nullptr);
  EXPECT_TRUE(trade.createWidget({{"PanelType", "tRaDe"}, {"module", "credit"}, {"type", "buy"}}));
  EXPECT_EQ(trade.panelKind(), CPanelEditor::TradePanel);
  // One item for each way to fail: an unknown PanelType, none at all, a quote type without a
  // panel, and a trade type for which makeTradePage returns null because "sell" does not contain
  // "buy". The frame must then be left with no kind and no widget.
  for (const QJsonObject& bad :
       {QJsonObject{{"PanelType", "Chart"}, {"type", 8}}, QJsonObject{{"type", 8}},
        QJsonObject{{"PanelType", "Quote"}, {"type", 11}},  // no such panel kind
        QJsonObject{{"PanelType", "Trade"}, {"module", "credit"}, {"type", "sell"}}}) {
    CPanelEditor frame(page.get(), nullptr);
    EXPECT_FALSE(frame.createWidget(bad));
    EXPECT_EQ(frame.panelKind(), CPanelEditor::NoPanel);
    EXPECT_EQ(frame.panelWidget(), nullptr);
  }
  // A failed frame is not left on the page.
  EXPECT_EQ(add({{"PanelType", "Chart"}}), nullptr);
  EXPECT_EQ(page->editors().size(), 3);  // the three quote frames
}

TEST_F(PanelFrame, ConfigureWritesTheStateAndKeepsEverythingElse) {
  QJsonObject item = quoteItem(7, 10, 20, 300, 200, "5");
  item["style"] = 2;
  item["attributes"] = QJsonArray{QJsonObject{{"key", 4004}, {"value", 5}}};
  item["object"] = "chart";
  item["title"] = "分时";
  // The event text is split at commas and the empty part is dropped, so it becomes "a" and "b".
  item["event"] = "a,,b";
  item["extra"] = QJsonObject{{"kept", true}};
  CPanelEditor* frame = add(item);
  ASSERT_NE(frame, nullptr);
  QWidget* panel = frame->panelWidget();
  EXPECT_EQ(panel->objectName(), "chart");
  EXPECT_EQ(panel->property("__panel_title__").toString(), "分时");
  EXPECT_EQ(panel->property("__group_name__").toString(), "5");
  EXPECT_EQ(panel->property("__event__").toStringList(), QStringList({"a", "b"}));
  EXPECT_EQ(panel->property("__configure__").toJsonObject(), item);
  // The message group is the identity of this page, while the screen group is the id the page was
  // made with. Two pages may share a screen id, so link messages are kept apart by the identity.
  EXPECT_EQ(panel->property("__message_group__").toByteArray(), page->identity());
  EXPECT_EQ(panel->property("__screen_group__").toByteArray(), "{screen}");
  EXPECT_EQ(panel->property("__outer_group__").toByteArray(), "5");

  // From here the live state differs from the item: configure() must report the new rectangle
  // instead of 10, 20, 300, 200, and an empty group must remove the key rather than write an empty
  // string.
  frame->setGeometry(40, 50, 320, 210);
  frame->setGroup(QByteArray());
  const QJsonObject out = frame->configure();
  EXPECT_FALSE(out.contains("group"));
  EXPECT_EQ(out.value("x").toInt(), 40);
  EXPECT_EQ(out.value("y").toInt(), 50);
  EXPECT_EQ(out.value("w").toInt(), 320);
  EXPECT_EQ(out.value("h").toInt(), 210);
  EXPECT_EQ(out.value("type").toInt(), 7);
  EXPECT_EQ(out.value("style").toInt(), 2);
  EXPECT_EQ(out.value("attributes").toArray(),
            (QJsonArray{QJsonObject{{"key", 4004}, {"value", 5}}}));
  // Keys the state does not change come back as they were given, including "extra", an object made
  // up for this test.
  for (const char* key : {"extra", "object", "title", "event", "policy", "PanelType"})
    EXPECT_EQ(out.value(key), item.value(key)) << key;
}

TEST_F(PanelFrame, TradeParamsComeFromThePageAsAnObject) {
  CPanelEditor* frame = add({{"PanelType", "Trade"}, {"module", "credit"}, {"type", "panel_buy"},
                             {"params", QJsonObject{{"custid", "7"}}}, {"group", "3"}});
  ASSERT_NE(frame, nullptr);
  // A static_cast is needed because TestTradePage has no Q_OBJECT, which qobject_cast requires. It
  // holds because makeTradePage creates this very class.
  auto* trade = static_cast<TestTradePage*>(frame->panelWidget());
  // The params object reaches the trade module as compact JSON text. On the way back configure()
  // asks the page for its element info, so custid is the page's "8001" and not the "7" passed in.
  EXPECT_EQ(trade->GetParams(), "{\"custid\":\"7\"}");
  EXPECT_EQ(trade->GetMessageGroup(), page->identity());
  EXPECT_EQ(trade->getScreenId(), "{screen}");
  EXPECT_EQ(trade->getGroupTopic(), "3");
  EXPECT_EQ(frame->configure().value("params").toObject().value("custid").toString(), "8001");
  // Element info that does not parse gives an empty params object; the rest of the item is still
  // written.
  trade->info = "not json";
  EXPECT_EQ(frame->configure().value("params").toObject(), QJsonObject());
  EXPECT_EQ(frame->configure().value("type").toString(), "panel_buy");
}

TEST_F(PanelFrame, GeometryAndPolicyFromTheItem) {
  // A missing y counts as 0, and a width of 0 does not keep the position from being applied.
  CPanelEditor* moved = add({{"PanelType", "Quote"}, {"type", 8}, {"x", 30}, {"w", 0}});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->pos(), QPoint(30, 0));
  CPanelEditor* placed = add({{"PanelType", "Quote"}, {"type", 8}});
  const QRect before = placed->geometry();
  // Zero x and y without w or h change nothing: a missing size is not taken as a size of zero.
  CPanelEditor::readGeometryAttribute({{"x", 0}, {"y", 0}}, placed);
  EXPECT_EQ(placed->geometry(), before);

  QWidget w;
  // The first policy name is horizontal, the second vertical. A Fixed direction ignores its
  // limits, so minw 50 and maxw 60 leave Qt's defaults, while the Expanding height takes 70 and
  // 80.
  CPanelEditor::readPolicyAttribute(
      {{"policy", "Fixed,Expanding"}, {"minw", 50}, {"maxw", 60}, {"minh", 70}, {"maxh", 80}}, &w);
  EXPECT_EQ(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(w.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(w.minimumWidth(), 0);
  EXPECT_EQ(w.maximumWidth(), QWIDGETSIZE_MAX);
  EXPECT_EQ(w.minimumHeight(), 70);
  EXPECT_EQ(w.maximumHeight(), 80);
  QWidget one;
  // A single name serves both directions and its letter case does not matter. A minw that is not a
  // number does not stop the policy from being set.
  CPanelEditor::readPolicyAttribute({{"policy", "minimum"}, {"minw", "x"}}, &one);
  EXPECT_EQ(one.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
  EXPECT_EQ(one.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

TEST_F(PanelFrame, DockingSnapsNextToOrAlignedWithTheNearestNeighbour) {
  CPanelEditor* g = add(quoteItem(8, 0, 0, 200, 200));
  CPanelEditor* h = add(quoteItem(8, 400, 0, 200, 200));
  CPanelEditor* moving = add(quoteItem(8, 700, 500, 100, 100));
  ASSERT_TRUE(g && h && moving);
  // G covers x 0 to 199 and H starts at 400, so docking right of G means x = 201 and docking left
  // of H means x = 398 - width. With x 203 and width 194, G offers 201 (2 away) and H offers 204
  // (1 away), so H wins. With width 193, H offers 205, also 2 away, and G wins as the neighbour
  // added first. The y of 50 is too far from any edge to snap.
  const struct {
    QRect rect;
    QPoint expected;
  } cases[] = {
      {{205, 50, 100, 100}, {201, 50}},  // right of G: one free pixel
      {{295, 50, 100, 100}, {298, 50}},  // left of H: two free pixels
      {{203, 50, 194, 100}, {204, 50}},  // both offer: the smaller offset wins
      {{203, 50, 193, 100}, {201, 50}},  // equal offsets: the first neighbour
      {{250, 300, 50, 50}, {250, 300}},  // near nobody
  };
  for (const auto& c : cases) EXPECT_EQ(moving->dockablePos(c.rect), c.expected) << c.rect.x();

  // The rectangle covers y -6 to 3, just above G's new top at 5. Whatever docking does there, a
  // negative y is raised to 0, while x stays at 20.
  g->move(0, 5);
  EXPECT_EQ(moving->dockablePos(QRect(20, -6, 100, 10)), QPoint(20, 0));  // never negative
}

TEST_F(PanelFrame, CaptionDragMovesTheFrameBeyondTheStartDistance) {
  // The start distance belongs to the whole application, so the old value is kept here and put
  // back at the end. With 10 set, the moves of 3 and 11 pixels fall on either side of it.
  const int saved = QApplication::startDragDistance();
  QApplication::setStartDragDistance(10);
  CPanelEditor* frame = add(quoteItem(8, 300, 300, 200, 100));
  CPanelEditor* other = add(quoteItem(8, 600, 300, 100, 100));
  ASSERT_TRUE(frame && other);
  CPanelCaptionBar* caption = frame->captionBar();
  const QPoint start = caption->mapToGlobal(QPoint(50, 10));
  auto send = [caption](QEvent::Type type, QPoint global) {
    // The caption travels with the frame during the drag, so the local point is worked out afresh
    // from the screen position for each event.
    const QPoint local = caption->mapFromGlobal(global);
    QMouseEvent e(type, local, global, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caption, &e);
  };
  send(QEvent::MouseButtonPress, start);
  send(QEvent::MouseMove, start + QPoint(3, 0));
  EXPECT_EQ(frame->pos(), QPoint(300, 300));
  send(QEvent::MouseMove, start + QPoint(11, 0));
  // Once the drag starts, the frame follows the full distance from the press: 300 + 11, with the
  // start distance not taken off.
  EXPECT_EQ(frame->pos(), QPoint(311, 300));
  // Within 10 pixels of the neighbour the frame docks to its left.
  send(QEvent::MouseMove, start + QPoint(95, 0));
  // The pointer alone would give x = 395, with the right edge just short of the neighbour at 600.
  // Docking leaves two free pixels: 600 - 2 - 200 = 398.
  EXPECT_EQ(frame->pos(), QPoint(398, 300));
  send(QEvent::MouseButtonRelease, start + QPoint(95, 0));
  send(QEvent::MouseMove, start + QPoint(150, 0));  // no drag after the release
  EXPECT_EQ(frame->pos(), QPoint(398, 300));
  QApplication::setStartDragDistance(saved);
}

TEST_F(PanelFrame, BorderDragResizesAndSnapsTheDraggedEdge) {
  CPanelEditor* frame = add(quoteItem(8, 300, 300, 200, 100));
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(border(frame, QEvent::MouseButtonPress, {400, 350}));  // inside: not taken
  border(frame, QEvent::MouseButtonRelease, {400, 350});
  // Without a press on the border before it, the move just sets the cursor. The frame covers x 300
  // to 499, so 500 lies one pixel outside its right edge and still counts as border.
  border(frame, QEvent::MouseMove, {500, 350});
  EXPECT_EQ(frame->cursor().shape(), Qt::SizeHorCursor);
  ASSERT_TRUE(border(frame, QEvent::MouseButtonPress, {500, 350}));  // right edge
  EXPECT_TRUE(border(frame, QEvent::MouseMove, {530, 350}));
  // The edge moves by the pointer's travel, 530 - 500, so the width grows from 200 to 230 while
  // the left edge stays.
  EXPECT_EQ(frame->geometry(), QRect(300, 300, 230, 100));
  // The release ends the drag but is not reported as taken, unlike the press and the move.
  EXPECT_FALSE(border(frame, QEvent::MouseButtonRelease, {530, 350}));
  EXPECT_FALSE(frame->isDragging());

  CPanelEditor* neighbour = add(quoteItem(8, 540, 300, 100, 100));
  ASSERT_NE(neighbour, nullptr);
  ASSERT_TRUE(border(frame, QEvent::MouseButtonPress, {530, 350}));
  border(frame, QEvent::MouseMove, {535, 350});
  // Following the pointer by 5 would put the right edge at 534; the neighbour at 540 draws it to
  // 537, which makes the frame 238 wide.
  EXPECT_EQ(frame->geometry().right(), 537);  // two free pixels left of the neighbour
  border(frame, QEvent::MouseButtonRelease, {535, 350});

  ASSERT_TRUE(border(frame, QEvent::MouseButtonPress, {300, 300}));  // top-left corner
  border(frame, QEvent::MouseMove, {280, 290});
  // The corner moves by -20 and -10 while the right and bottom edges stay, so the width becomes
  // 238 + 20 = 258 and the height 100 + 10 = 110.
  EXPECT_EQ(frame->geometry(), QRect(280, 290, 258, 110));
  // This drops a drag without a release; later moves must neither be taken nor change the
  // geometry.
  frame->resetStatus();
  EXPECT_FALSE(frame->isDragging());
  EXPECT_FALSE(border(frame, QEvent::MouseMove, {200, 200}));
  EXPECT_EQ(frame->geometry(), QRect(280, 290, 258, 110));
}

TEST_F(PanelFrame, FixedFramesCannotBeResizedButCanBeMoved) {
  QJsonObject item = quoteItem(8, 300, 300, 200, 100);
  item["policy"] = "Fixed";
  CPanelEditor* frame = add(item);
  ASSERT_NE(frame, nullptr);
  border(frame, QEvent::MouseMove, {500, 350});
  // Qt sets this attribute when a widget is given a cursor of its own, so false means no resize
  // cursor was offered.
  EXPECT_FALSE(frame->testAttribute(Qt::WA_SetCursor));
  border(frame, QEvent::MouseButtonPress, {500, 350});
  border(frame, QEvent::MouseMove, {560, 400});
  EXPECT_EQ(frame->geometry(), QRect(300, 300, 200, 100));
  border(frame, QEvent::MouseButtonRelease, {560, 400});
  // The position is set directly through dockablePos(), without caption events. No neighbour is on
  // the page, so the 25 pixels are kept as they are.
  frame->move(frame->dockablePos(frame->geometry().translated(25, 0)));
  EXPECT_EQ(frame->pos(), QPoint(325, 300));
}

// Records what a panel's own endpoint receives (queued to the GUI thread).
struct Inbox {
  explicit Inbox(CPanelEditor* frame) {
    QObject::connect(&PagesFixture::panelOf(frame)->endpoint(), &LocalCommunication::EndPoint::messageReceived,
                     &context, [this](QByteArray topic, QByteArray msg, QByteArray) {
                       topics.append(topic);
                       messages.append(msg);
                     });
  }
  // The connection's receiver: the handler runs in the thread this object lives in, and destroying
  // it cuts the connection, so no late message reaches a dead inbox.
  QObject context;
  QList<QByteArray> topics;
  QList<QByteArray> messages;
};

TEST_F(PanelFrame, LinkGroupsPassTheStockBetweenLinkedPanelsOnly) {
  CPanelEditor* a = add(quoteItem(8, 0, 0, 200, 200, "5"));
  CPanelEditor* b = add(quoteItem(7, 210, 0, 200, 200, "5"));
  CPanelEditor* c = add(quoteItem(3, 420, 0, 200, 200, "7"));
  CPanelEditor* d = add(quoteItem(5, 630, 0, 200, 200));
  // This page has the same screen id as the fixture's but its own identity, so its group "5" must
  // not hear the first page's group "5".
  CLayoutEditWidget otherPage("{screen}", nullptr);
  CPanelEditor* e = otherPage.createWidget(quoteItem(8, 0, 0, 200, 200, "5"), false);
  ASSERT_TRUE(a && b && c && d && e);
  Inbox inB(b), inC(c), inD(d), inE(e), inA(a);
  const QByteArray stock = R"({"cmd":"StockChanged","stock":{"setcode":1,"code":"600000"}})";
  // The page identity is the bus group and the link group number is the topic; a panel has to
  // match both to hear the message.
  ASSERT_TRUE(panelOf(a)->endpoint().sendMessage(page->identity(), "5", stock));
  ASSERT_TRUE(waitUntil([&] { return inB.messages.size() == 1; }));
  EXPECT_EQ(inB.messages.first(), stock);
  // A later message of group 7 arrives after the stock would have.
  ASSERT_TRUE(panelOf(a)->endpoint().sendMessage(page->identity(), "7", "marker"));
  ASSERT_TRUE(waitUntil([&] { return inC.messages.size() == 1; }));
  // The marker's topic is the single one C received, so the stock sent to group 5 did not reach
  // it. With the marker in, the empty inboxes below mean something; silence alone could just be a
  // message still on its way.
  EXPECT_EQ(inC.topics, QList<QByteArray>{"7"});
  EXPECT_TRUE(inD.messages.isEmpty());
  EXPECT_TRUE(inE.messages.isEmpty());  // same group number on another page
  EXPECT_TRUE(inA.messages.isEmpty());  // the sender hears nothing of its own

  // The chooser puts D into group 7: now it hears C.
  d->clickGroup(QPoint(0, 0));
  // clickGroup() returns with the chooser still open, so the test can press its buttons from here.
  EXPECT_TRUE(d->groupDialog()->isVisible());
  // Index 6 is the button for group "7".
  d->groupDialog()->buttons().at(6)->click();
  EXPECT_FALSE(d->groupDialog()->isVisible());
  EXPECT_EQ(d->group(), "7");
  EXPECT_EQ(d->configure().value("group").toString(), "7");
  EXPECT_EQ(d->captionBar()->groupButton()->text(), "7");
  // D's endpoint joined the group just now: like any subscriber it hears
  // what is sent once its link to the group is up, so C sends until it does.
  ASSERT_TRUE(waitUntil([&] {
    // Each round sends once and waits up to 250 ms. Several copies may therefore arrive at D,
    // which is why just the first one is compared below. C does not hear its own messages, so its
    // inbox still holds the one marker.
    EXPECT_TRUE(panelOf(c)->endpoint().sendMessage(page->identity(), "7", stock));
    return waitUntil([&] { return !inD.messages.isEmpty(); }, 250);
  }));
  EXPECT_EQ(inD.messages.first(), stock);

  // Clearing the group ("/") drops it from the item and from the bus.
  b->clickGroup(QPoint(0, 0));
  b->groupDialog()->buttons().at(12)->click();
  EXPECT_FALSE(b->configure().contains("group"));
  ASSERT_TRUE(panelOf(a)->endpoint().sendMessage(page->identity(), "5", stock));
  ASSERT_TRUE(panelOf(a)->endpoint().sendMessage(page->identity(), "7", "marker"));
  // C's count goes from 1 to 2 with this second marker, sent after the stock by the same endpoint.
  // Once it is there, B would have had the stock too, so B's unchanged count shows that it left
  // the group.
  ASSERT_TRUE(waitUntil([&] { return inC.messages.size() == 2; }));
  EXPECT_EQ(inB.messages.size(), 1);
}

TEST_F(PanelFrame, TradeFramesFollowTheTradeLock) {
  // The lock is set before the frame is built, so the frame has to start locked without
  // lockAllTrade(). The flag is static; the fixture's teardown sets it back to false.
  CMainFrame::m_bTradeLocked = true;
  CPanelEditor* locked = add({{"PanelType", "Trade"}, {"module", "credit"}, {"type", "buy"}});
  CPanelEditor* quote = add(quoteItem(8, 300, 0, 200, 200));
  ASSERT_TRUE(locked && quote);
  // The page is never shown, so the checks use isHidden(), which reports each widget's own state.
  EXPECT_TRUE(locked->captionBar()->isHidden());
  EXPECT_TRUE(locked->panelWidget()->isHidden());
  EXPECT_FALSE(locked->lockWidget()->isHidden());
  EXPECT_FALSE(quote->captionBar()->isHidden());  // quote frames never lock
  page->unlockAllTrade();
  EXPECT_FALSE(locked->captionBar()->isHidden());
  EXPECT_FALSE(locked->panelWidget()->isHidden());
  EXPECT_TRUE(locked->lockWidget()->isHidden());
  page->lockAllTrade();
  EXPECT_TRUE(locked->panelWidget()->isHidden());

  // The overlay's button asks the trade side to show itself.
  orvex::testing::BusObserver bus(QCoreApplication::applicationDirPath());
  // The observer listens on the screen id rather than the page identity, and subscribes before the
  // click so that the message is not missed.
  ASSERT_TRUE(bus.endpoint().subscribe("{screen}", "Trade"));
  locked->lockWidget()->findChild<CImageButton*>()->click();
  ASSERT_TRUE(bus.waitForCount(1));
  EXPECT_EQ(bus.messages().first().msg, "{\"cmd\":\"showTrade\"}");
}

TEST_F(PanelFrame, ClosingAFrameTakesItOffThePage) {
  CPanelEditor* keep = add(quoteItem(8, 0, 0, 200, 200));
  QPointer<CPanelEditor> closing = add(quoteItem(7, 300, 0, 200, 200));
  ASSERT_TRUE(keep && closing);
  closing->captionBar()->closeButton()->click();
  // The page must leave the frame out at once, while the object itself still waits for its
  // deferred deletion. Deleting it on the spot would destroy the close button in the middle of its
  // own click signal.
  const QJsonArray items = page->configure().value("items").toArray();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items.at(0).toObject().value("type").toInt(), 8);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
}

}  // namespace
}  // namespace pagestest
