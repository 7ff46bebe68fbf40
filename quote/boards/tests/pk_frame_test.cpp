// The main quote board's frame against the loopback quote server: the
// push subscriptions that follow its stock, the after-hours polling and
// strip of STAR-market stocks with their answer checks, visibility of
// paired boards, stock changes from the bus and the disclaimer.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "quote/boards/tests/board_fixture.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_request.h"
#include "quote/services/number_format.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::BoardProbe;
using boardstest::Drawn;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// The stock key as the loopback market computes it, so the sets expected below compare directly
// with the keys read out of the frames.
qint64 key(qint16 setcode, const char* code) { return orvex::testing::QuoteMarket::stockKey(setcode, code); }

// Builds a stock from market and code alone. The struct starts zeroed and at most sizeof code - 1
// bytes are copied, so the code stays NUL-terminated however long it is. The key has to belong to
// the same market and code, since the subscription checks compare keys.
tagCodeWithMultiNames anyStock(qint16 setcode, const char* code) {
  tagCodeWithMultiNames s{};
  s.setcode = int8_t(setcode);
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.nkey = key(setcode, code);
  return s;
}

// Four bytes in the machine's own byte order: the record count that leads an after-hours body.
QByteArray i32(qint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// One after-hours record as its raw struct bytes. Fields other than key, volume and amount stay
// zero; the key is what makes a record foreign to the board's stock.
QByteArray record(qint64 nkey, double volume, double amount) {
  KCBDataEx r{};
  r.nkey = nkey;
  r.volume = volume;
  r.amount = amount;
  return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace

// Reads the board's behaviour from two sides: the frames the loopback server logged and the
// board's own state. Tests note server.requests().size() before an action and pass it as `from`,
// so that earlier traffic does not count.
class PKFrame : public boardstest::BoardFixture {
 protected:
  // Keys of the subscription (134) or unsubscription (135) frames from `from` on.
  QSet<qint64> keysSent(qint16 type, int from = 0) const {
    // A set drops order and repeats: a key sent twice looks the same as one sent once.
    QSet<qint64> out;
    const QList<QuoteRequestFrame> frames = server.requests();
    for (int i = from; i < frames.size(); ++i) {
      if (frames[i].type != type)
        continue;
      // The payload is a 2-byte count followed by 8-byte keys, so four keys take 2 + 8 * 4 = 34
      // bytes. The loop also stops at the payload's end, so a count larger than the body reads
      // nothing beyond it.
      qint16 n = 0;
      std::memcpy(&n, frames[i].payload.constData(), 2);
      for (int k = 0; k < n && 2 + 8 * (k + 1) <= frames[i].payload.size(); ++k) {
        qint64 v = 0;
        std::memcpy(&v, frames[i].payload.constData() + 2 + 8 * k, 8);
        out.insert(v);
      }
    }
    return out;
  }
  QList<QuoteRequestFrame> afterHoursAsks(int from = 0) const {
    QList<QuoteRequestFrame> out;
    const QList<QuoteRequestFrame> frames = server.requests();
    for (int i = from; i < frames.size(); ++i)
      if (frames[i].type == 10032)
        out << frames[i];
    return out;
  }
  // Every 10032 gets `body` from now on.
  void answerAfterHours(const QByteArray& body) {
    server.onRequest(10032, [body](const QuoteRequestFrame& r) {
      return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
  }
  // Waits until `n` more after-hours requests were answered and handled.
  void waitForPolls(int n) {
    // Counted from the moment of the call, so a body installed just before it answers the requests
    // waited for.
    const int from = afterHoursAsks().size();
    // A failed ASSERT leaves this helper but not the test that called it; the test runs on to its
    // own checks.
    ASSERT_TRUE(waitUntil([&] { return afterHoursAsks().size() >= from + n; }));
    // The server logging a request does not mean the board has its answer yet; the pause gives the
    // last one time to be handled.
    orvex::testing::settle(100);
  }
  // The strip is recognised by its leading label; a null string means none was drawn.
  static QString stripText(const QVector<Drawn>& drawn) {
    for (const Drawn& d : drawn)
      if (d.text.startsWith(QStringLiteral("盘后交易量")))
        return d.text;
    return QString();
  }
  // Hands the press straight to the board instead of going through Qt's event delivery. The board
  // is expected to accept a left press wherever it lands, so a click that should do nothing is
  // checked by its effects, not by the return value.
  void click(COrvexWidget& host, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, host.mapToGlobal(at.toPoint()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(board(host).mousePressEvent(&press));
  }
};

// The steps form a chain: what one step subscribes is what the next must unsubscribe. The index
// 000300 of market 1 brings three leading indices, four keys in all; 399006 of market 0 brings
// that market's three; the market 12 stock and the share 600000 bring none besides themselves.
TEST_F(PKFrame, TheSubscriptionFollowsTheStockWithItsMarketsLeadingIndices) {
  COrvexWidget& host = addBoard(1);
  BoardProbe& b = board(host);
  struct Step {
    tagCodeWithMultiNames stock;
    QSet<qint64> subscribed;
    QSet<qint64> unsubscribed;
  };
  const QSet<qint64> sh = {key(1, "000001"), key(1, "000002"), key(1, "000003")};
  const QSet<qint64> sz = {key(0, "399001"), key(0, "399002"), key(0, "399003")};
  const Step steps[] = {
      {anyStock(1, "000300"), sh + QSet<qint64>{key(1, "000300")}, {}},
      {anyStock(0, "399006"), sz + QSet<qint64>{key(0, "399006")}, sh + QSet<qint64>{key(1, "000300")}},
      {anyStock(12, "HXZS001"), {key(12, "HXZS001")}, sz + QSet<qint64>{key(0, "399006")}},
      {stock(1, "600000"), {key(1, "600000")}, {key(12, "HXZS001")}},
  };
  for (const Step& s : steps) {
    const int from = server.requests().size();
    b.setPanelAttributeValue(kAttributeStock, s.stock);
    ASSERT_TRUE(waitUntil([&] { return keysSent(134, from) == s.subscribed; })) << s.stock.code;
    // The first step has nothing to let go of, so there is no frame to wait for.
    if (!s.unsubscribed.isEmpty()) {
      ASSERT_TRUE(waitUntil([&] { return keysSent(135, from) == s.unsubscribed; })) << s.stock.code;
    }
    // The wait above ends as soon as the set matches. Looking again after a pause catches a
    // surplus key subscribed late.
    orvex::testing::settle(50);
    EXPECT_EQ(keysSent(134, from), s.subscribed) << s.stock.code;
  }
  // The same stock again: nothing is sent and no timer starts.
  const int from = server.requests().size();
  b.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  orvex::testing::settle(150);
  EXPECT_EQ(server.requests().size(), from);
  EXPECT_FALSE(b.afterHoursTimer()->isActive());
}

// Its market's leading indices go with its own key: nothing it subscribed
// is pushed on for a board that is gone.
TEST_F(PKFrame, TheBoardLetsGoOfEverythingItSubscribedWhenItDies) {
  COrvexWidget& host = addBoard(1);
  board(host).setPanelAttributeValue(kAttributeStock, anyStock(1, "000300"));
  const QSet<qint64> held = {key(1, "000300"), key(1, "000001"), key(1, "000002"), key(1, "000003")};
  ASSERT_TRUE(waitUntil([&] { return keysSent(134) == held; }));
  const int from = server.requests().size();
  // Destroys the board. The references `host` and the board behind it are dead from here on, so
  // the checks below use the server and the comm service.
  hosts.clear();
  ASSERT_TRUE(waitUntil([&] { return keysSent(135, from) == held; })) << keysSent(135, from).size();
  // Besides the frames on the wire, the comm service's own count of holders has to fall to zero
  // for the four keys.
  for (qint64 k : held)
    EXPECT_EQ(comm().PushHolders(k), 0);
}

TEST_F(PKFrame, AStarStockIsPolledAtOnceAndEverySecondWhateverTheStyle) {
  COrvexWidget& host = addBoard(1);  // not the strip's style: it polls all the same
  BoardProbe& b = board(host);
  // The vector is shared with the slot, which keeps its own reference, so it lives as long as the
  // connection does.
  const int from = server.requests().size();
  // The poll timer's ticks, to tell the first ask from theirs.
  auto ticks = std::make_shared<std::vector<std::chrono::steady_clock::time_point>>();
  ASSERT_TRUE(b.afterHoursTimer());
  // Connected before the stock is set; otherwise the first tick could pass unrecorded and the
  // comparison below would prove nothing.
  QObject::connect(b.afterHoursTimer(), &QTimer::timeout, &b,
                   [ticks] { ticks->push_back(std::chrono::steady_clock::now()); });
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  ASSERT_TRUE(waitUntil([&] { return !afterHoursAsks(from).isEmpty(); }));
  const QuoteRequestFrame first = afterHoursAsks(from).first();
  // With no tick yet the request cannot have come from the timer; if one has fired meanwhile, the
  // request must have arrived before it.
  EXPECT_TRUE(ticks->empty() || first.arrived < ticks->front()) << "at once, not on the timer's first tick";
  qint16 market = -1;
  // The request starts with the market in two bytes, then the code. Building the QByteArray from a
  // char pointer stops at the first NUL, so the padding after the code does not enter the
  // comparison.
  std::memcpy(&market, first.payload.constData(), 2);
  EXPECT_EQ(market, 1);
  EXPECT_EQ(QByteArray(first.payload.constData() + 2), QByteArray("688001"));
  ASSERT_TRUE(waitUntil([&] { return afterHoursAsks(from).size() == 2; }));
  // The second on a tick a second on (a loaded machine may fire it late,
  // never early).
  EXPECT_GE(afterHoursAsks(from)[1].arrived - first.arrived, std::chrono::milliseconds(900));
  ASSERT_FALSE(ticks->empty());
  EXPECT_TRUE(b.afterHoursTimer()->isActive());
  EXPECT_EQ(b.afterHoursTimer()->interval(), 1000);
  // Records have to be there before the stock changes, or the check that they are forgotten would
  // pass on a list that was empty all along.
  ASSERT_TRUE(waitUntil([&] { return !b.afterHoursRecords().isEmpty(); }));

  // Another stock stops the polling and forgets the records.
  b.setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
  // Checked with no wait in between: the timer stops and the records go within the call that sets
  // the stock.
  EXPECT_FALSE(b.afterHoursTimer()->isActive());
  EXPECT_TRUE(b.afterHoursRecords().isEmpty());
}

TEST_F(PKFrame, TheStripShowsTheLastRecordAndKeepsItAgainstEmptyForeignAndBrokenAnswers) {
  // Unanswered, foreign and broken answers are asked again quickly, and
  // the tries outlast the test (their end is the faults test's).
  CommSettings& settings = commSettings();
  // With 300 ms of waiting and a 50 ms pause, 1000 tries come to nearly six minutes.
  settings.panelAnswerWait = std::chrono::milliseconds(300);
  settings.panelRetryPause = std::chrono::milliseconds(50);
  settings.panelRetries = 1000;
  // An empty list means the server stays silent. This must be in place before the stock is set,
  // because the board asks at once.
  server.onRequest(10032, [](const QuoteRequestFrame&) { return QList<QuoteAnswerFrame>{}; });
  COrvexWidget& host = addBoard(11);
  BoardProbe& b = board(host);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  ASSERT_TRUE(waitUntil([&] { return afterHoursAsks().size() >= 1; }));

  // Before any answer: the dashes under the layout, no link, clicks open nothing.
  QVector<Drawn> drawn = paint(host);
  const Drawn* strip = find(drawn, QStringLiteral("盘后交易量 -- 额 --"));
  ASSERT_NE(strip, nullptr);
  // The layout ends at 200, and the strip's text has to sit within the 20 pixels below it.
  EXPECT_GT(strip->at.y(), 200);
  EXPECT_LT(strip->at.y(), 220);
  EXPECT_EQ(b.layoutBottom(), 200);
  EXPECT_TRUE(b.afterHoursLink().isNull());
  orvex::testing::DialogResponder responder;  // any popup would fail the test
  // The very spot where the link appears later: x = width - 10 lies between width - 16 and width -
  // 4, and y = 210 between 204 and 216. What is missing here is the link, not the aim.
  click(host, QPointF(host.width() - 10, 210));

  // The market's own records: the last one's volume and amount.
  const QByteArray all = market->afterHoursRecords();
  KCBDataEx last{};
  // The last 900-byte record of the market's data. The cast to void* tells the compiler that
  // writing raw bytes over the struct is intended.
  std::memcpy(static_cast<void*>(&last), all.constData() + all.size() - 900, 900);
  // Asks the market for the body it would give a real request: market 1 in two bytes, the six
  // characters of the code, zeros up to 34 bytes. The literal is split so that the digits of the
  // code are not read as part of the \x00 escape, and the length 8 is given because a NUL sits
  // inside.
  answerAfterHours(market->afterHours(QByteArray("\x01\x00" "688001", 8).leftJustified(34, '\0')));
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursRecords().size() == all.size() / 900; }));
  drawn = paint(host);
  const QString shown = QStringLiteral("盘后交易量 %1 额 %2").arg(MakeVol2(last.volume), MakeVol2(last.amount));
  EXPECT_EQ(stripText(drawn), shown);
  EXPECT_EQ(b.afterHoursLink(), QRectF(host.width() - 16, 204, 12, 12));
  orvex::testing::RecordingDevice device(host.size());
  {
    // The inner scope ends the painter before the device's records are read.
    QPainter painter(&device);
    b.paintEvent(painter);
  }
  const auto images = device.recordsOf(orvex::testing::RecordingDevice::Kind::Image);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].rect, QRectF(host.width() - 16, 204, 12, 12));

  // Count 0, records of another stock, a count the body cannot hold: kept.
  const QVector<KCBDataEx> kept = b.afterHoursRecords();
  // The volumes 999 and 777 serve as markers: if a rejected body got through, they would show up
  // in the records and in the strip. The last body announces five records but carries one, and
  // that one belongs to the right stock, so the count alone has to get it refused.
  const QByteArray bodies[] = {i32(0), i32(1) + record(key(1, "600000"), 999, 999),
                               i32(5) + record(key(1, "688001"), 777, 777)};
  for (const QByteArray& body : bodies) {
    answerAfterHours(body);
    // Two polls, so that at least one answer with the new body has been handled even if an older
    // one was still on its way.
    waitForPolls(2);
    ASSERT_EQ(b.afterHoursRecords().size(), kept.size()) << body.size();
    EXPECT_EQ(b.afterHoursRecords().last().volume, kept.last().volume);
    EXPECT_EQ(stripText(paint(host)), shown);
  }
}

TEST_F(PKFrame, TheLinkOpensTheAfterHoursChartOfTheStock) {
  COrvexWidget& host = addBoard(11);
  BoardProbe& b = board(host);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  // Without records the link is null and its centre would be no place to click, so the test waits
  // for the answer and paints before reading it.
  ASSERT_TRUE(waitUntil([&] { return !b.afterHoursRecords().isEmpty(); }));
  paint(host);
  orvex::testing::DialogResponder responder;
  // Prepared before the click, so that the dialog is closed as soon as it opens and the click can
  // return.
  responder.answer(QDialog::Rejected);
  click(host, b.afterHoursLink().center());
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_TRUE(responder.seen()[0].title.contains(QStringLiteral("(688001) 盘后交易图")));
  // Elsewhere, or with another button: nothing.
  click(host, QPointF(10, 10));
  // Right on the link, so it is the button that makes the difference. The press is accepted all
  // the same, and the count of dialogs stays at one.
  QMouseEvent right(QEvent::MouseButtonPress, b.afterHoursLink().center(), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  EXPECT_TRUE(b.mousePressEvent(&right));
  EXPECT_EQ(responder.seen().size(), 1);
}

// Both boards get the same stock in turn. The style 11 board shows for 688001 and the style 1
// board for the two 600 codes; the third case goes back, proving that a hidden board still follows
// its stock and can reappear.
TEST_F(PKFrame, OfTwoAutoHidingBoardsExactlyOneShows) {
  COrvexWidget& plain = addBoard(1);
  COrvexWidget& star = addBoard(11);
  for (COrvexWidget* h : {&plain, &star}) {
    h->show();
    // Attribute 3010 switches the auto-hiding on, as the autoHide() check confirms.
    board(*h).setPanelAttributeValue(3010, true);
    EXPECT_TRUE(board(*h).autoHide());
  }
  struct Case {
    const char* code;
    bool plainShown;
  };
  for (const Case c : {Case{"600000", true}, Case{"688001", false}, Case{"600519", true}}) {
    for (COrvexWidget* h : {&plain, &star})
      board(*h).setPanelAttributeValue(kAttributeStock, stock(1, c.code));
    EXPECT_EQ(plain.isVisible(), c.plainShown) << c.code;
    EXPECT_EQ(star.isVisible(), !c.plainShown) << c.code;
  }
  // Without the flag a board is shown by the rule but never hidden.
  COrvexWidget& third = addBoard(11);
  third.show();
  // 600000 is the kind of stock that hid the style 11 board above; without the flag it stays
  // visible.
  board(third).setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  EXPECT_TRUE(third.isVisible());
}

// Adds a second party on the context's message bus, through which the tests send stock changes as
// another window would.
class PKBus : public PKFrame {
 protected:
  void SetUp() override {
    PKFrame::SetUp();
    observer = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
  }
  void TearDown() override {
    // Goes before the base fixture, in the reverse order of SetUp, because it is attached to the
    // router of that fixture's context.
    observer.reset();
    PKFrame::TearDown();
  }
  COrvexWidget& linked(const QVariant& listeners) {
    COrvexWidget& host = addBoard(1);
    // An invalid variant leaves the property unset, which is a different case from an empty list.
    // It is set before the host joins its groups.
    if (listeners.isValid())
      host.setProperty("__event__", listeners);
    host.setMessageGroup("view");
    host.setInnerGroup("in");
    host.setOuterGroup("out");
    return host;
  }
  void send(const QByteArray& topic, const char* code, const QString& sender) {
    QJsonObject m{{"cmd", "StockChanged"},
                  {"stock", QJsonObject{{"setcode", 1}, {"code", code}}}};
    // A null sender leaves the field out of the message; an empty but non-null one would be sent
    // as an empty name.
    if (!sender.isNull())
      m.insert("sender", sender);
    observer->endpoint().sendMessage("view", topic, QJsonDocument(m).toJson(QJsonDocument::Compact));
  }
  // Sends until the board took it (its endpoint's pipes connect in the background).
  bool arrives(COrvexWidget& host, const QByteArray& topic, const char* code, const QString& sender) {
    // Sends again on each try, so the board may get the same change several times; a repeat of the
    // current stock has no further effect. It proves something only if the board shows another
    // stock beforehand.
    return waitUntil([&] {
      send(topic, code, sender);
      orvex::testing::settle(20);
      return QByteArray(board(host).currentStock().code) == code;
    });
  }
  std::unique_ptr<orvex::testing::BusObserver> observer;
};

TEST_F(PKBus, InnerChangesComeOnlyFromListedSendersOuterOnesFromAny) {
  COrvexWidget& host = linked(QStringList{"grid", ""});
  // Makes sure that the connection stands and the listed sender gets through before single
  // messages are sent; otherwise a lost message would look like a refused one.
  ASSERT_TRUE(arrives(host, "in", "600000", "grid"));
  struct Case {
    QByteArray topic;
    const char* code;
    QString sender;
    bool applies;
  };
  const Case cases[] = {
      {"in", "600036", "other", false},
      {"in", "600104", "Grid", false},  // case-sensitive
      {"in", "600519", QString(), true},  // no sender: matches the listed empty name
      {"out", "600900", "anyone", true},
      {"side", "601318", "grid", false},
  };
  for (const Case& c : cases) {
    const int from = server.requests().size();
    send(c.topic, c.code, c.sender);
    if (c.applies) {
      EXPECT_TRUE(waitUntil([&] { return QByteArray(board(host).currentStock().code) == c.code; })) << c.code;
      continue;
    }
    // A change that applies after it shows that the one before was handled.
    ASSERT_TRUE(arrives(host, "out", "601398", "x")) << c.code;
    // The board has moved on to 601398, so its current stock no longer tells. A refused code must
    // have left no subscription behind, and that trace stays in the log.
    EXPECT_FALSE(keysSent(134, from).contains(key(1, c.code))) << c.code;
    // Back to 600000, so that 601398 is a real change again when the next refused case uses it as
    // its marker.
    ASSERT_TRUE(arrives(host, "out", "600000", "x"));
  }
}

TEST_F(PKBus, AHostWithoutListenersIgnoresEveryInnerChange) {
  COrvexWidget& host = linked(QVariant());
  // The outer topic is used to see that the bus works, since no inner change would apply here.
  ASSERT_TRUE(arrives(host, "out", "600000", "x"));
  const int from = server.requests().size();
  send("in", "600036", "grid");
  send("in", "600104", QString());
  ASSERT_TRUE(arrives(host, "out", "600519", "x"));
  EXPECT_FALSE(keysSent(134, from).contains(key(1, "600036")));
  EXPECT_FALSE(keysSent(134, from).contains(key(1, "600104")));
  // Not JSON, or not an object: nothing.
  observer->endpoint().sendMessage("view", "out", "{broken");
  observer->endpoint().sendMessage("view", "out", "[1]");
  ASSERT_TRUE(arrives(host, "out", "600900", "x"));
}

// Notes the text of every tooltip shown (the offscreen platform hides a
// tooltip again as soon as its window appears).
class TooltipWatch : public QObject {
 public:
  // Installed on the application, the filter sees the events of all widgets, including the tooltip
  // label that Qt creates by itself.
  TooltipWatch() { qApp->installEventFilter(this); }
  ~TooltipWatch() override { qApp->removeEventFilter(this); }
  QStringList shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt names its tooltip label qtooltip_label. The text is taken at the Show event, while it is
    // still set.
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("qtooltip_label"))
      shown << QToolTip::text();
    // Watches without swallowing: the event goes on to its receiver.
    return false;
  }
};

TEST_F(PKFrame, TheDisclaimerShowsAfterTheBoardRests200Ms) {
  COrvexWidget& host = addBoard(1);
  host.show();
  board(host).setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  const QPoint at(40, 50);
  QCursor::setPos(host.mapToGlobal(at));
  // Lets events caused by placing the cursor pass before the watch begins.
  orvex::testing::settle(50);
  TooltipWatch watch;
  QMouseEvent move(QEvent::MouseMove, at, host.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Taken before the event is delivered, so the measured time cannot come out shorter than the
  // board's own delay; the 5 ms below 200 allow for timer rounding.
  const auto moved = std::chrono::steady_clock::now();
  // False: the board notes the move but leaves the event to others.
  EXPECT_FALSE(board(host).mouseMoveEvent(&move));
  ASSERT_TRUE(waitUntil([&] { return !watch.shown.isEmpty(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - moved, std::chrono::milliseconds(195));
  EXPECT_EQ(watch.shown.first(),
            QStringLiteral("<h4 style='background-color:#ccc'>免责声明：</h4><p>本程序竭力追求盘口数据准确，"
                           "<br/>为您提供极致专业的服务体验。<br/>但因数据源、计算口径、网络传输等原因，"
                           "<br/>可能与其他平台数据存在差异，请您理解。</p>"));
  // A rest outside the board shows nothing.
  watch.shown.clear();
  const QPoint outside(450, 50);
  QCursor::setPos(host.mapToGlobal(outside));
  QMouseEvent away(QEvent::MouseMove, outside, host.mapToGlobal(outside), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  EXPECT_FALSE(board(host).mouseMoveEvent(&away));
  // Twice the 200 ms of rest, enough for a tooltip to appear if one were coming.
  orvex::testing::settle(400);
  EXPECT_TRUE(watch.shown.isEmpty());
}
