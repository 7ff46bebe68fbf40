// The one-key strategies (kind 29) and their pick-result grid (kind 31)
// over the loopback quote server's one-key service: what they ask, what
// they read from answers (also answers whose counts run past their
// bodies), what they tell the linked panels of their inner group, and
// what they draw.
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>
#include <optional>

#include <tinyxml.h>

#include "quote/comm/wire_protocol.h"
#include "quote/facade/xml_io.h"
#include "quote/panels/profit/his_profit_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/strategy/strategy_center_records.h"
#include "quote/strategy/xg_grid.h"
#include "quote/strategy/tests/strategy_answers.h"
#include "quote/strategy/yjxg_strategy_panel.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// Dates are plain yyyymmdd integers, in the requests as well as in the bus messages; this one is
// drawn as 12月16日.
constexpr int kTradingDate = 20261216;  // the loopback market's

using strategytest::bytesAt;
using strategytest::stored;

// Builds an answer body: a 32-bit record count, then the raw bytes of the records one after
// another. A claimed value replaces the true count, so that a test can announce more or fewer
// records than the body holds.
template <class Record>
QByteArray counted(const QVector<Record>& records, std::optional<int> claimed = std::nullopt) {
  QByteArray body(4, '\0');
  const qint32 n = claimed.value_or(records.size());
  std::memcpy(body.data(), &n, 4);
  for (const Record& r : records)
    body += QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
  return body;
}

// Builds one strategy record. The value-initialised record and strncpy leave the unused bytes of
// the text fields zero. The pick type is the same for each record and comes back in the detail
// area as 形态选股.
StrategyOnekey_Result strategy(const char* code, const char* name, int rising, int falling, int picked,
                               double dayReturn = 0.01) {
  StrategyOnekey_Result r{};
  std::strncpy(r.code, code, sizeof r.code);
  std::strncpy(r.name, name, sizeof r.name);
  std::strncpy(r.pickType, "形态", sizeof r.pickType);
  r.dayReturn = dayReturn;
  r.rising = rising;
  r.falling = falling;
  r.picked = picked;
  r.pickDate = kTradingDate;
  return r;
}

// Record i has code c<i>, name 策略<i>, i rising stocks, 1 falling and i + 1 picked, so a test can
// tell from a name or code which record was used, and the counts add up.
QVector<StrategyOnekey_Result> numbered(int n) {
  QVector<StrategyOnekey_Result> out;
  for (int i = 0; i < n; ++i) {
    const QByteArray code = "c" + QByteArray::number(i);
    out << strategy(code.constData(), ("策略" + QString::number(i)).toUtf8().constData(), i, 1, i + 1);
  }
  return out;
}

tagCode codeOf(int setcode, const char* code) {
  tagCode c{};
  c.setcode = int8_t(setcode);
  std::strncpy(c.code, code, sizeof c.code);
  return c;
}

// Common ground of the one-key tests: a loopback market, the shipped column set, a bus observer on
// the inner topic, and helpers that make hosts, read back requests and messages, and record what a
// panel paints.
class OneKeyPanels : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // The hook is set before the base SetUp runs. It reads countsPastBody only when it is called,
    // so a derived fixture has to set that flag before it calls this SetUp.
    adjustMarket = [this](orvex::testing::QuoteMarket& m) {
      m.strategyCountsPastBody = countsPastBody;
    };
    PanelFixture::SetUp();
    connectMarket();
    // The shipped column set of the picks.
    QFile file(QStringLiteral(SHIPPED_SYSTEM_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TiXmlDocument doc;
    ASSERT_EQ(xmlio::parse(doc, file.readAll()), xmlio::Parsed::Ok);
    QHash<int, GridColumn> sets;
    context->config().loadColunmConfig(doc.RootElement(), sets);
    // Column set 6 is the one the pick grid reports as its gridId, so it must be in the
    // configuration before a grid is made.
    ASSERT_TRUE(sets.contains(6));
    context->config().saveReportGridColumn(6, sets.value(6));
    bus = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe("view", QByteArray("in")));
    // The observer has to be listening before a panel exists: a one-key panel announces its first
    // strategy without being asked, and the tests count those messages.
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "view", "in"));
  }
  void TearDown() override {
    // The hosts go before the view. A host with a parent is owned both by this vector and by Qt's
    // parent link; deleting the view first would delete its hosts, and the vector would then
    // delete them a second time.
    hosts.clear();
    view.reset();
    bus.reset();
    PanelFixture::TearDown();
  }
  // A host of `kind` named `name` in group "view", inner topic "in",
  // taking the senders `linked`.
  COrvexWidget* make(PanelType kind, const char* name, QSize size, const QStringList& linked, int style = 0,
                     QWidget* parent = nullptr) {
    auto host = std::make_unique<COrvexWidget>(*context, parent, nullptr);
    // The object name is also the sender name in the messages the panel publishes, and the name
    // other hosts list to receive them.
    host->setObjectName(name);
    host->setProperty("__event__", linked);
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->resize(size);
    // A host with a parent becomes visible together with that parent, so only top-level hosts are
    // shown here.
    if (!parent)
      host->show();
    // This comes after the name, the links, the groups and the size, because a panel can ask the
    // server and publish as soon as it is created. On failure the host is destroyed and the caller
    // gets null.
    if (!host->createPanel(kind, PanelStyle(style), nullptr))
      return nullptr;
    // The vector owns the host. The pointer handed back is only borrowed and stays valid until
    // TearDown.
    hosts.push_back(std::move(host));
    return hosts.back().get();
  }
  // Returns a copy of the requests so far, so a wait has to call this again on each round to see
  // new ones.
  QList<QuoteRequestFrame> requests(qint16 type) const {
    QList<QuoteRequestFrame> out;
    for (const QuoteRequestFrame& r : server.requests())
      if (r.type == type)
        out << r;
    return out;
  }
  // The messages of the inner group, in arrival order.
  QList<QJsonObject> inner() const {
    // A message that is not a JSON object is listed as an empty object, so it still counts.
    QList<QJsonObject> out;
    for (const auto& m : bus->messages())
      if (m.topic == "in")
        out << QJsonDocument::fromJson(m.msg).object();
    return out;
  }
  // The three selection messages of `code` / `name` on `date` from "onekey".
  static QList<QJsonObject> selection(const char* code, const QString& name, int date) {
    // The first message carries the code as group together with the date; key 5002 carries the
    // name and key 5003 the code. Comparing lists checks the order of the messages, while the
    // order of keys inside an object does not matter.
    return {QJsonObject{{"cmd", "GetStrategyOneKeyResult"}, {"date", date}, {"group", code}, {"sender", "onekey"}},
            QJsonObject{{"cmd", "AttributeChanged"}, {"key", 5002}, {"value", name}, {"sender", "onekey"}},
            QJsonObject{{"cmd", "AttributeChanged"}, {"key", 5003}, {"value", code}, {"sender", "onekey"}}};
  }
  void send(const QJsonObject& o) {
    ASSERT_TRUE(bus->endpoint().sendMessage("view", "in", QJsonDocument(o).toJson(QJsonDocument::Compact)));
  }
  void paint(CBasePanel* panel, QSize size) {
    // Each call starts a fresh recording, so the text and colour helpers see the latest painting
    // only.
    device = std::make_unique<RecordingDevice>(size);
    QPainter painter(device.get());
    panel->paintEvent(painter);
  }
  // Without an area all texts are returned. With one, the position of a text decides, not how far
  // its letters reach.
  QStringList texts(const QRectF& area = QRectF()) const {
    QStringList out;
    for (const auto& r : device->records())
      if (r.kind == RecordingDevice::Kind::Text && (area.isNull() || area.contains(r.position)))
        out << r.text;
    return out;
  }
  // The pen colour of the first text `text` drawn.
  QColor colourOf(const QString& text) const {
    for (const auto& r : device->records())
      if (r.kind == RecordingDevice::Kind::Text && r.text == text)
        return r.pen.color();
    // A text that was not drawn gives an invalid colour, which differs from any valid skin colour.
    return {};
  }
  QColor skinColour(const char* key) const { return context->skin()->GetColor(key); }

  bool countsPastBody = false;
  std::unique_ptr<orvex::testing::BusObserver> bus;
  std::vector<std::unique_ptr<COrvexWidget>> hosts;
  std::unique_ptr<QWidget> view;  // a parent of hosts, deleted after them
  std::unique_ptr<RecordingDevice> device;
};

// A one-key panel on its own, 320 by 700, already past its first answer. The host lists picks as a
// linked sender though no such panel exists, which lets the tests send messages under that name.
class OneKeyPanel : public OneKeyPanels {
 protected:
  void SetUp() override {
    OneKeyPanels::SetUp();
    host = make(29, "onekey", QSize(320, 700), {"picks"});
    ASSERT_NE(host, nullptr);
    panel = qobject_cast<CYJXGStrategyPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->strategies().size() == 7; }));
    // Waiting for the three messages of the first selection as well keeps them from arriving after
    // a test has cleared the bus or taken a count.
    ASSERT_TRUE(waitUntil([&] { return inner().size() == 3; }));
  }
  // Takes a hand-made answer and waits for the selection it sends.
  void take(const QVector<StrategyOnekey_Result>& list, std::optional<int> claimed = std::nullopt) {
    // The count is taken before the answer goes in, because the messages may arrive at any moment
    // after it.
    const int before = bus->count();
    const QByteArray a = stored(20104, counted(list, claimed));
    // The answer is handed straight to the panel without the server, so its bytes can be anything
    // a test needs.
    panel->takeAnswer(a.constData(), a.size());
    // An empty list selects nothing and sends nothing; waiting for three messages would run into
    // the timeout.
    if (!panel->strategies().isEmpty()) {
      ASSERT_TRUE(bus->waitForCount(before + 3));
    }
  }
  // Clicks and, when the click selects, waits for its three messages.
  void select(QPointF pos) {
    const int before = bus->count();
    click(pos);
    ASSERT_TRUE(bus->waitForCount(before + 3));
  }
  // The panel has to report each press as handled, including presses that select nothing.
  void click(QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, pos, host->mapToGlobal(pos.toPoint()), button, button, Qt::NoModifier);
    EXPECT_TRUE(panel->mousePressEvent(&e));
  }
  // Gives back whether the panel took the key; an arrow key at the end of the scroll range is not
  // taken.
  bool key(int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    return panel->keyPressEvent(&e);
  }
  // Row k of the drawn list.
  static QPointF rowPoint(int k) { return QPointF(40, 13 + k * CYJXGStrategyPanel::kRowPitch + 25); }
  // The stars drawn in the k-th row as 'f' (full), 'h' (half), 'g' (grey),
  // told apart by the colours of the image's left and right halves.
  QString stars(int k) const {
    const QImage full = context->skin()->GetBitmap("star_selected").toImage();
    const QImage grey = context->skin()->GetBitmap("greystar").toImage();
    // Inside the star on either side of its middle.
    const int cy = 7, lx = 5, rx = 9;
    // The same pixel of the two skin images supplies the reference colours: gold from the full
    // star, dull from the grey one.
    const QRgb gold = full.pixel(lx, cy), dull = grey.pixel(lx, cy);
    QString out;
    const double top = 13 + k * CYJXGStrategyPanel::kRowPitch;
    for (const auto& r : device->records()) {
      // Keeps the images whose top lies in the 50 pixels of row k. Anything wider than 20 pixels
      // is not a star.
      if (r.kind != RecordingDevice::Kind::Image || r.rect.top() < top || r.rect.top() >= top + 50 ||
          r.rect.width() > 20)
        continue;
      // Brought to the format of the reference image, so that equal colours compare equal as pixel
      // values.
      const QImage im = r.image.convertToFormat(full.format());
      const QRgb left = im.pixel(lx, cy), right = im.pixel(rx, cy);
      // A half star is gold on the left and dull on the right. Any other mix with a gold left
      // half, or an unknown colour on the left, gives a question mark and fails the comparison
      // with the expected string.
      out += left == gold && right == gold ? 'f' : left == gold && right == dull ? 'h' : left == dull ? 'g' : '?';
    }
    return out;
  }

  COrvexWidget* host = nullptr;
  CYJXGStrategyPanel* panel = nullptr;
};

}  // namespace

// The request is a 64-byte group id padded with zeros, followed by the date as a 32-bit integer at
// offset 64: 64 + 4 = 68 bytes. Kind 0 asks for the group xt. Once the answer is in, row 0 is
// selected and announced without a click.
TEST_F(OneKeyPanel, CreateAsksTheFormGroupOfTheTradingDateAndAnnouncesTheFirstStrategy) {
  const QList<QuoteRequestFrame> asked = requests(20104);
  ASSERT_EQ(asked.size(), 1);
  ASSERT_EQ(asked[0].payload.size(), 68);  // 70 with the type
  EXPECT_EQ(asked[0].payload.left(64), QByteArray("xt").leftJustified(64, '\0'));
  EXPECT_EQ(bytesAt<qint32>(asked[0].payload, 64), kTradingDate);
  EXPECT_EQ(panel->date(), kTradingDate);
  EXPECT_EQ(panel->kind(), 0);
  EXPECT_EQ(panel->selectedRow(), 0);
  EXPECT_EQ(panel->recordCount(), 7);
  EXPECT_EQ(fieldText(panel->strategies()[0].name), QStringLiteral("倒锤线"));
  EXPECT_EQ(inner(), selection("S1", QStringLiteral("倒锤线"), kTradingDate));
  EXPECT_EQ(panel->kindSwitch(), nullptr) << "the kind switch is made only on demand";
}

// Attribute 4029 sets the kind and 4014 the date. A new kind goes back to row 0 and keeps the
// date; a new date keeps the kind.
TEST_F(OneKeyPanel, KindAndDateAttributes) {
  bus->clear();
  // Kinds 4 and -1 lie outside the range and must neither ask nor change the kind.
  panel->setPanelAttributeValue(4029, 4);
  panel->setPanelAttributeValue(4029, -1);
  panel->setPanelAttributeValue(4014, 0);  // no request; the selection again with the old date
  ASSERT_TRUE(waitUntil([&] { return inner().size() == 3; }));
  EXPECT_EQ(inner(), selection("S1", QStringLiteral("倒锤线"), kTradingDate));
  // Still only the request made at creation.
  EXPECT_EQ(requests(20104).size(), 1);
  EXPECT_EQ(panel->kind(), 0);

  bus->clear();
  // Moves the selection off row 0 first, so that the return to row 0 on the change of kind can be
  // seen.
  select(rowPoint(2));
  ASSERT_EQ(panel->selectedRow(), 2);
  panel->setPanelAttributeValue(4029, 2);  // "bd" from row 0
  ASSERT_TRUE(waitUntil([&] { return requests(20104).size() == 2; }));
  EXPECT_EQ(strategytest::idAt(requests(20104).last().payload), "bd");
  EXPECT_EQ(bytesAt<qint32>(requests(20104).last().payload, 64), kTradingDate);
  EXPECT_EQ(panel->selectedRow(), 0);
  ASSERT_TRUE(waitUntil([&] { return panel->strategies().size() == 3; }));
  EXPECT_EQ(fieldText(panel->strategies()[0].name), QStringLiteral("多空能量"));
  // Three messages come from the click above and three from the new answer. The last one is the
  // code message of the new first strategy.
  ASSERT_TRUE(waitUntil([&] { return inner().size() >= 6 && inner().last().value("value") == "bd1"; }));

  bus->clear();
  panel->setPanelAttributeValue(4014, 20261201);
  ASSERT_TRUE(waitUntil([&] { return requests(20104).size() == 3; }));
  EXPECT_EQ(strategytest::idAt(requests(20104).last().payload), "bd");
  EXPECT_EQ(bytesAt<qint32>(requests(20104).last().payload, 64), 20261201);
  ASSERT_TRUE(waitUntil([&] { return inner().size() >= 3; }));
  // Only the first three are compared, because the answer to the new request may add another
  // selection.
  EXPECT_EQ(inner().mid(0, 3), selection("bd1", QStringLiteral("多空能量"), 20261201));

  panel->setPanelAttributeValue(5002, 3);  // not an attribute of this panel
  EXPECT_EQ(panel->kind(), 2);
}

TEST_F(OneKeyPanel, ADateFromALinkedSenderAsksAgainOthersAreIgnored) {
  bus->clear();
  // All three messages carry the same date, so the number of requests tells whether the first two
  // were dropped: one from creation and one from the last message make 2.
  send({{"cmd", "AttributeChanged"}, {"key", 4014}, {"value", 20261130}, {"sender", "stranger"}});
  send({{"cmd", "AttributeChanged"}, {"key", 4014}, {"value", "20261130"}, {"sender", "picks"}});
  send({{"cmd", "AttributeChanged"}, {"key", 4014}, {"value", 20261130}, {"sender", "picks"}});
  ASSERT_TRUE(waitUntil([&] { return requests(20104).size() == 2; }));
  EXPECT_EQ(bytesAt<qint32>(requests(20104).last().payload, 64), 20261130);
  EXPECT_EQ(panel->date(), 20261130);
  // The new date goes out with the selection.
  ASSERT_TRUE(waitUntil([&] {
    for (const QJsonObject& o : inner())
      if (o.value("cmd") == "GetStrategyOneKeyResult" && o.value("date").toInt() == 20261130)
        return true;
    return false;
  }));
  EXPECT_EQ(requests(20104).size(), 2) << "the sender that is not listed and the text value asked nothing";
}

// The cases fit this rule: take the rising share in percent, add 10, round, drop the last digit
// and stay within 0 and 10. For 45 of 100 that is 55, so 5; for 100 of 100 it is 110, held at 10;
// for -3 of 10 it is -20, held at 0.
TEST_F(OneKeyPanel, StarScoresInHalfStars) {
  struct Case {
    int rising, picked, score;
  };
  const Case cases[] = {
      {0, 0, 1},      // nothing picked: half a star
      {0, 10, 1},     {45, 100, 5},    {89, 100, 9},  {894, 1000, 9},  // 99.4 rounds to 99
      {9, 10, 10},    {90, 100, 10},   {95, 100, 10}, {100, 100, 10},
      {85, 1000, 1},  // 18.5 rounds to the even 18
      {95, 1000, 2},  // 19.5 rounds to the even 20
      {-3, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CYJXGStrategyPanel::starScore(c.rising, c.picked), c.score) << c.rising << "/" << c.picked;
}

TEST_F(OneKeyPanel, RowsDrawStarsReturnsAndTheDetailsOfTheSelection) {
  // The scores of the four records are 1, 5, 9 and 10 half stars. That gives one half star, two
  // and a half, four and a half, and five full ones.
  take({strategy("a", "无选股", 0, 0, 0, 0.0), strategy("b", "四成半", 45, 55, 100, -0.0075),
        strategy("c", "八成九", 894, 106, 1000, 0.0123), strategy("d", "九成", 9, 0, 10, 0.05)});
  paint(panel, host->size());
  EXPECT_EQ(stars(0), "hgggg");
  EXPECT_EQ(stars(1), "ffhgg");
  EXPECT_EQ(stars(2), "ffffh");
  EXPECT_EQ(stars(3), "fffff");
  // The lowest 200 pixels of the panel are the details of the selected row, so in a host 700 high
  // the list ends at 500.
  const QStringList list = texts(QRectF(0, 0, 320, 500));
  for (const char* t : {"无选股", "0.00%", "四成半", "-0.75%", "八成九", "1.23%", "九成", "5.00%"})
    EXPECT_TRUE(list.contains(QString::fromUtf8(t))) << t;
  // Returns are fractions drawn as percent with two decimals, -0.0075 as -0.75%, and the sign
  // picks the colour.
  EXPECT_EQ(colourOf("-0.75%"), skinColour("DOWN"));
  EXPECT_EQ(colourOf("1.23%"), skinColour("UP"));

  const QRectF detail(0, 500, 320, 200);
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("指标详情")));
  // Row 0: nothing picked, so no rising share.
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("无选股")));
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("12月16日")));
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("形态选股")));
  // With no stock picked there is no share to divide out, so two dashes in the plain text colour
  // stand in place of a percentage.
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("--")));
  EXPECT_EQ(colourOf("--"), skinColour("TXT"));

  click(rowPoint(3));
  // The recording holds the earlier painting until the panel is painted again, so each selection
  // needs its own paint call.
  paint(panel, host->size());
  const QStringList d = texts(detail);
  // Record d has 9 rising of 10 picked and none falling, hence 9, 0 and 90.00%.
  for (const char* t : {"九成", "选股类型:", "日收益率:", "上 涨 数:", "下 跌 数:", "上 涨 率:", "5.00%", "9", "0", "90.00%"})
    EXPECT_TRUE(d.contains(QString::fromUtf8(t))) << t;
  EXPECT_EQ(colourOf("9"), skinColour("UP"));
  EXPECT_EQ(colourOf("0"), skinColour("LEVEL")) << "no falling stock is drawn level";
  EXPECT_EQ(colourOf("90.00%"), skinColour("KP"));

  click(rowPoint(1));
  paint(panel, host->size());
  EXPECT_EQ(colourOf("55"), skinColour("DOWN"));
  EXPECT_TRUE(texts(detail).contains(QStringLiteral("45.00%")));
}

TEST_F(OneKeyPanel, TwelveStrategiesInSevenRowsScrollFromZeroToFive) {
  // The height is set before the answer so that the scroll range fits seven rows. The list gets
  // 620 - 200 = 420 pixels, and 12 records less 7 rows leave a last top row of 5.
  host->resize(320, 620);  // (420 - 13) / 55: seven rows
  take(numbered(12));
  ASSERT_EQ(panel->visibleRows(), 7);
  EXPECT_EQ(panel->scrollBar()->minimum(), 0);
  EXPECT_EQ(panel->scrollBar()->maximum(), 5);
  // The bar is 18 wide at the right edge, 320 - 18 = 302, and as high as the list without the
  // detail area.
  EXPECT_EQ(panel->scrollBar()->geometry(), QRect(302, 0, 18, 420));
  EXPECT_FALSE(key(Qt::Key_Up)) << "already at the top";
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(panel->topRow(), i);
  }
  EXPECT_FALSE(key(Qt::Key_Down));
  EXPECT_EQ(panel->topRow(), 5);
  EXPECT_EQ(panel->scrollBar()->value(), 5);
  EXPECT_TRUE(key(Qt::Key_Left)) << "other keys are taken and change nothing";
  EXPECT_EQ(panel->topRow(), 5);

  panel->OnVscrollBarMoved(6);
  EXPECT_EQ(panel->topRow(), 5) << "past the range";
  // Moving the bar itself has to move the list too, and the next key press goes on from there: 2,
  // then 1.
  panel->scrollBar()->setValue(2);
  EXPECT_EQ(panel->topRow(), 2);
  EXPECT_TRUE(key(Qt::Key_Up));
  EXPECT_EQ(panel->topRow(), 1);
}

// A click gives a place on the screen; the record is that place plus the top row, 3 + 2 = 5 after
// scrolling by two.
TEST_F(OneKeyPanel, AClickOnARowSendsItsThreeMessagesInOrder) {
  take(numbered(12));
  bus->clear();
  click(rowPoint(3));
  EXPECT_EQ(panel->selectedRow(), 3);
  ASSERT_TRUE(waitUntil([&] { return inner().size() == 3; }));
  EXPECT_EQ(inner(), selection("c3", QStringLiteral("策略3"), kTradingDate));

  // Scrolled by two: the same place is record 5.
  ASSERT_TRUE(key(Qt::Key_Down));
  ASSERT_TRUE(key(Qt::Key_Down));
  bus->clear();
  click(rowPoint(3));
  EXPECT_EQ(panel->selectedRow(), 5);
  ASSERT_TRUE(waitUntil([&] { return inner().size() == 3; }));
  EXPECT_EQ(inner()[0].value("group"), "c5");

  // The detail area, the gap between rows, the right button and a click
  // outside the panel select nothing.
  bus->clear();
  // In turn: y 600 lies in the details below 500; y 66 is 3 pixels under the first row, which
  // covers 13 to 63; the right button on a valid row; and x 400, past the width of 320.
  click(QPointF(40, 600));
  click(QPointF(40, 13 + 50 + 3));
  click(rowPoint(1), Qt::RightButton);
  click(QPointF(400, 40));
  EXPECT_EQ(panel->selectedRow(), 5);
  // Silence can only be shown by letting the whole 300 ms pass.
  EXPECT_FALSE(waitUntil([&] { return bus->count() > 0; }, 300)) << "nothing was sent";
}

TEST_F(OneKeyPanel, AShorterAnswerKeepsTheSelectionInsideTheList) {
  take(numbered(12));
  // Scrolled by four, the fifth visible row is record 4 + 4 = 8, which the next answer of two
  // records no longer has.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(key(Qt::Key_Down));
  select(rowPoint(4));
  ASSERT_EQ(panel->selectedRow(), 8);
  bus->clear();
  take(numbered(2));
  EXPECT_EQ(panel->selectedRow(), 1) << "the last record";
  ASSERT_TRUE(waitUntil([&] { return inner().size() == 3; }));
  EXPECT_EQ(inner(), selection("c1", QStringLiteral("策略1"), kTradingDate));
  EXPECT_EQ(panel->topRow(), 0) << "the shorter list is shown from its first row";
  // Painting shows that the list is really drawn from record 0 again and not from the old scroll
  // position.
  paint(panel, host->size());
  EXPECT_TRUE(texts().contains(QStringLiteral("策略0")));

  // No record: nothing sent, the list empty, the selection kept for later.
  bus->clear();
  take({});
  EXPECT_EQ(panel->recordCount(), 0);
  EXPECT_TRUE(panel->strategies().isEmpty());
  // With a filled list a date of 0 sends the selection once more; with an empty one there is
  // nothing to send.
  panel->setPanelAttributeValue(4014, 0);
  EXPECT_FALSE(waitUntil([&] { return bus->count() > 0; }, 300));
}

// The number of records read is limited by the bytes that follow the count, whatever the count
// says. The kept total follows the records read, 3 and not 1000, and a negative count reads as
// none.
TEST_F(OneKeyPanel, CountsPastTheBodyReadOnlyWholeRecords) {
  take(numbered(3), 1000);
  EXPECT_EQ(panel->strategies().size(), 3);
  EXPECT_EQ(panel->recordCount(), 3);
  take(numbered(3), -5);
  EXPECT_TRUE(panel->strategies().isEmpty());
  // A record cut short is not read.
  QByteArray body = counted(numbered(2));
  // Ten bytes less leave the second record incomplete while the count still says 2, so one record
  // is read.
  body.chop(10);
  const QByteArray a = stored(20104, body);
  panel->takeAnswer(a.constData(), a.size());
  EXPECT_EQ(panel->strategies().size(), 1);
  // Another answer type changes nothing.
  const QByteArray other = stored(20106, counted(numbered(5)));
  panel->takeAnswer(other.constData(), other.size());
  EXPECT_EQ(panel->strategies().size(), 1);
}

// The selection is a record number, so it may lie outside the visible rows; only a new list may
// pull it back.
TEST_F(OneKeyPanel, AResizeNeverMovesTheSelection) {
  take(numbered(12));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(key(Qt::Key_Down));
  click(rowPoint(5));
  ASSERT_EQ(panel->selectedRow(), 8);
  // The list keeps 330 - 200 = 130 pixels, room for two rows below the margin of 13.
  host->resize(320, 330);  // two rows
  EXPECT_EQ(panel->visibleRows(), 2);
  EXPECT_EQ(panel->selectedRow(), 8);
  host->resize(320, 90);  // lower than 100: the layout stays
  EXPECT_EQ(panel->visibleRows(), 2);
  host->resize(320, 150);  // a list shorter than its margin has no row
  EXPECT_EQ(panel->visibleRows(), 0);
  // With no visible row nothing is taken off the total, so the range runs to 12 - 0.
  EXPECT_EQ(panel->scrollBar()->maximum(), 12);
  EXPECT_EQ(panel->selectedRow(), 8);
}

TEST_F(OneKeyPanel, TheKindSwitchAsksItsGroup) {
  // The switch does not exist until this call, and its first item is kind 0, so the group xt is
  // asked a second time.
  panel->InitSwich();
  ASSERT_NE(panel->kindSwitch(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return requests(20104).size() == 2; })) << "making it runs its first item";
  EXPECT_EQ(strategytest::idAt(requests(20104).last().payload), "xt");
  panel->OnLeftSwitch(3);
  ASSERT_TRUE(waitUntil([&] { return requests(20104).size() == 3; }));
  EXPECT_EQ(strategytest::idAt(requests(20104).last().payload), "qs");
  ASSERT_TRUE(waitUntil([&] { return panel->strategies().size() == 2; }));
  // An item past the last, a kind below the first and a date of 0 are each refused before a
  // request is made, and the kind stays 3.
  panel->OnLeftSwitch(7);
  panel->OnSendXGReq(-1, kTradingDate);
  panel->OnSetDate(0);
  EXPECT_FALSE(waitUntil([&] { return requests(20104).size() > 3; }, 300));
  EXPECT_EQ(panel->kind(), 3);
}

class OneKeyCountsPastBody : public OneKeyPanels {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which passes the flag on to the market.
    countsPastBody = true;
    OneKeyPanels::SetUp();
  }
};

// Here the oversized counts come over the real connection, while the other tests feed hand-made
// bytes straight to a panel.
TEST_F(OneKeyCountsPastBody, BothPanelsReadOnlyTheRecordsTheServerSent) {
  // The grid is made first so that it is already listening when the strategy panel announces its
  // first strategy; that message is what makes the grid ask for picks.
  COrvexWidget* picks = make(31, "picks", QSize(700, 400), {"onekey"});
  COrvexWidget* onekey = make(29, "onekey", QSize(320, 700), {"picks"});
  auto* panel = qobject_cast<CYJXGStrategyPanel*>(onekey->panel());
  auto* grid = qobject_cast<CXGGrid*>(picks->panel());
  ASSERT_TRUE(waitUntil([&] { return panel->strategies().size() == 7; }));
  ASSERT_TRUE(waitUntil([&] { return grid->picks().size() == 2; }));
  EXPECT_EQ(panel->recordCount(), 7);
  // Waits for a wrong state on purpose: the lists must not grow past the real records later on
  // either.
  EXPECT_FALSE(waitUntil([&] { return panel->strategies().size() > 7 || grid->picks().size() > 2; }, 300));
}

namespace {

// The pick grid without a strategy panel. The tests play the sender onekey over the bus or hand
// answers in directly.
class PickGrid : public OneKeyPanels {
 protected:
  void SetUp() override {
    OneKeyPanels::SetUp();
    host = make(31, "picks", QSize(700, 400), {"onekey"}, style);
    ASSERT_NE(host, nullptr);
    grid = qobject_cast<CXGGrid*>(host->panel());
    ASSERT_NE(grid, nullptr);
  }
  void command(const QJsonObject& o) {
    send(o);
  }
  void take(const QVector<tagCode>& codes, std::optional<int> claimed = std::nullopt) {
    const QByteArray a = stored(20106, counted(codes, claimed));
    grid->takeAnswer(a.constData(), a.size());
  }
  // Writes each row as setcode:code, for example 1:600000, so that a failed comparison is
  // readable.
  static QStringList codesOf(const QVector<tagCodeWithMultiNames>& rows) {
    QStringList out;
    for (const tagCodeWithMultiNames& s : rows)
      out << QStringLiteral("%1:%2").arg(s.setcode).arg(QString::fromLatin1(s.code));
    return out;
  }

  // Read by SetUp when the host is made, so a derived fixture has to set it before calling the
  // base SetUp.
  int style = 0;
  COrvexWidget* host = nullptr;
  CXGGrid* grid = nullptr;
};

}  // namespace

TEST_F(PickGrid, CreateLoadsTheResultColumnsWithBothScrollBarsAndADateEdit) {
  // The same number under which the fixture saved the shipped columns.
  EXPECT_EQ(grid->gridId(), 6);
  EXPECT_NE(grid->verticalScrollBar(), nullptr);
  EXPECT_NE(grid->horizontalScrollBar(), nullptr);
  ASSERT_NE(grid->dateEdit(), nullptr);
  EXPECT_EQ(grid->dateEdit()->date(), QDate::currentDate());
  EXPECT_EQ(grid->dateEdit()->displayFormat(), "yyyy-MM-dd");
  EXPECT_TRUE(grid->dateEdit()->calendarPopup());
  // At least 110 px wide, as wide as the whole date needs, at the right end.
  const int w = std::max(110, grid->dateEdit()->sizeHint().width());
  EXPECT_EQ(grid->dateEdit()->geometry(), QRect(700 - w, 6, w, 20));
  // The top 32 pixels are the header band with the date edit; the grid has the rest, 400 - 32 =
  // 368.
  EXPECT_EQ(QRectF(*grid), QRectF(0, 32, 700, 368));
  host->resize(800, 500);
  EXPECT_EQ(QRectF(*grid), QRectF(0, 32, 800, 468));
  // After a resize the date edit keeps its width and moves along with the right edge.
  EXPECT_EQ(grid->dateEdit()->geometry(), QRect(800 - w, 6, w, 20));
  EXPECT_TRUE(grid->picks().isEmpty());
  EXPECT_TRUE(requests(20106).isEmpty()) << "nothing is asked before a command";
}

// Sender and command names are compared with exact case, the topic must be the inner one, and the
// message must be an object. The five refused messages go out before the valid one, so a wrong
// request would raise the count above 1.
TEST_F(PickGrid, OnlyCommandsOfListedSendersAsk) {
  command({{"cmd", "GetStrategyOneKeyResult"}, {"date", 20261201}, {"group", "S1"}, {"sender", "stranger"}});
  command({{"cmd", "GetStrategyOneKeyResult"}, {"date", 20261201}, {"group", "S1"}, {"sender", "OneKey"}});
  command({{"cmd", "getStrategyOneKeyResult"}, {"date", 20261201}, {"group", "S1"}, {"sender", "onekey"}});
  ASSERT_TRUE(bus->endpoint().sendMessage("view", "out",
                                          R"({"cmd":"GetStrategyOneKeyResult","group":"S1","sender":"onekey"})"));
  ASSERT_TRUE(bus->endpoint().sendMessage("view", "in", "[1,2]"));
  command({{"cmd", "GetStrategyOneKeyResult"}, {"group", "xt3"}, {"sender", "onekey"}});
  ASSERT_TRUE(waitUntil([&] { return requests(20106).size() == 1; }));
  const QByteArray p = requests(20106)[0].payload;
  // 64 bytes of id, the date at offset 64 and one more 32-bit value at offset 68 make 72.
  ASSERT_EQ(p.size(), 72);  // 74 with the type
  EXPECT_EQ(strategytest::idAt(p), "xt3");
  EXPECT_EQ(bytesAt<qint32>(p, 64), 0) << "a command without a date asks date 0";
  EXPECT_EQ(bytesAt<qint32>(p, 68), 20);
  // Gives a late request for one of the refused messages time to show up.
  EXPECT_FALSE(waitUntil([&] { return requests(20106).size() > 1; }, 300));
}

// First the whole way over the server, then answers handed in directly. Both the pick list and the
// rows of the grid must follow each answer.
TEST_F(PickGrid, AnAnswerReplacesTheRowsUnknownCodesAreTheInvalidStock) {
  command({{"cmd", "GetStrategyOneKeyResult"}, {"date", kTradingDate}, {"group", "S1"}, {"sender", "onekey"}});
  ASSERT_TRUE(waitUntil([&] { return grid->picks().size() == 2; }));
  EXPECT_EQ(grid->GetDomain(), 9011);
  EXPECT_EQ(grid->GetAllGP().size(), 2);
  for (const tagCodeWithMultiNames& s : grid->picks())
    EXPECT_NE(s.nkey, context->invalidStock().nkey);

  take({codeOf(0, "000001"), codeOf(1, "999999"), codeOf(1, "600000")});
  ASSERT_EQ(grid->picks().size(), 3);
  EXPECT_EQ(codesOf(grid->picks())[0], "0:000001");
  // An unknown code keeps its row and shows the invalid stock, so the rows after it stay in the
  // order of the answer.
  EXPECT_EQ(grid->picks()[1].nkey, context->invalidStock().nkey);
  EXPECT_EQ(grid->picks()[1].setcode, context->invalidStock().setcode);
  EXPECT_EQ(codesOf(grid->picks())[2], "1:600000");
  EXPECT_EQ(grid->GetAllGP().size(), 3);

  take({codeOf(0, "000001"), codeOf(1, "600000")}, 40);  // past the body
  EXPECT_EQ(grid->picks().size(), 2);
  take({}, 0);
  EXPECT_TRUE(grid->picks().isEmpty());
  EXPECT_TRUE(grid->GetAllGP().isEmpty()) << "count 0 empties the grid";
  EXPECT_EQ(grid->GetDomain(), 9011);

  // The grid is empty at this point, so a single record read from the wrong answer type would be
  // noticed.
  const QByteArray other = stored(20104, counted(QVector<tagCode>{codeOf(0, "000001")}));
  grid->takeAnswer(other.constData(), other.size());
  EXPECT_TRUE(grid->picks().isEmpty());
}

TEST_F(PickGrid, ADateChosenGoesToTheInnerGroupAsYyyymmdd) {
  bus->clear();
  // Month and day have one digit here, so the expected number shows that they take two places
  // each: 2026 * 10000 + 3 * 100 + 5 = 20260305.
  grid->dateEdit()->setDate(QDate(2026, 3, 5));
  ASSERT_TRUE(waitUntil([&] { return inner().size() == 1; }));
  EXPECT_EQ(inner()[0], (QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4014}, {"value", 20260305},
                                     {"sender", "picks"}}));
  // The grid only tells the date. It asks for picks when a strategy panel answers with a new
  // command.
  EXPECT_TRUE(requests(20106).isEmpty()) << "the grid asks nothing itself";
}

TEST_F(PickGrid, TheHeaderShowsTheTitleAndTheDateLabel) {
  // Key 5002, the strategy name, becomes the title; key 5003, the code, must leave it alone.
  grid->setPanelAttributeValue(5002, QStringLiteral("倒锤线"));
  grid->setPanelAttributeValue(5003, QStringLiteral("ignored"));
  EXPECT_EQ(grid->title(), QStringLiteral("倒锤线"));
  paint(grid, host->size());
  const QStringList band = texts(QRectF(0, 0, 700, 32));
  EXPECT_TRUE(band.contains(QStringLiteral("倒锤线")));
  EXPECT_TRUE(band.contains(QStringLiteral("选股日期")));
  EXPECT_FALSE(band.contains(QStringLiteral("选股结果")));
  EXPECT_EQ(colourOf(QStringLiteral("倒锤线")), skinColour("YJXGDetailName"));
  for (const auto& r : device->records())
    if (r.kind == RecordingDevice::Kind::Text && r.text == QStringLiteral("选股日期")) {
      // The inked part of the label is measured, not its layout box: it has to end between 2 and
      // 12 pixels left of the date edit.
      const QRectF ink = orvex::testing::inkBox(r);
      EXPECT_LT(ink.right(), grid->dateEdit()->x() - 2) << "the label ends before the date edit";
      EXPECT_GT(ink.right(), grid->dateEdit()->x() - 12);
    }
}

// The grid reports domain 9011 while the watch list is read from 9002. The stock is put in both,
// so a delete that reached the watch list would be seen.
TEST_F(PickGrid, DeleteLeavesTheWatchListAsItWas) {
  const tagCodeWithMultiNames first = stock(0, "000001");
  ASSERT_TRUE(comm().AddZXG(&first, 1, -1));
  QVector<long long> before;
  comm().GetZXG(9002, before);
  ASSERT_TRUE(before.contains(first.nkey));

  take({codeOf(0, "000001"), codeOf(1, "600000")});
  EXPECT_EQ(grid->GetDomain(), 9011);
  const QPointF row0 = grid->GetCellRect(0, 0).center();
  QMouseEvent press(QEvent::MouseButtonPress, row0, host->mapToGlobal(row0.toPoint()), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // Press and release on the first cell make its stock the current one, the row a delete key would
  // act on.
  grid->mousePressEvent(&press);
  QMouseEvent release(QEvent::MouseButtonRelease, row0, host->mapToGlobal(row0.toPoint()), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  grid->mouseReleaseEvent(&release);
  // Without a current row the delete key would have nothing to act on and the test would prove
  // nothing.
  ASSERT_EQ(QString::fromLatin1(grid->GetCurrentGPInfo().code), "000001");
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  grid->keyPressEvent(&del);
  QVector<long long> after;
  comm().GetZXG(9002, after);
  // Comparing the whole lists also catches a changed order or another stock gone.
  EXPECT_EQ(after, before);
}

namespace {

class PickGridStyle3 : public PickGrid {
 protected:
  void SetUp() override {
    // The style has to be set first, because the base SetUp already creates the panel with it.
    style = 3;
    PickGrid::SetUp();
  }
};

class PickGridStyle1 : public PickGrid {
 protected:
  void SetUp() override {
    style = 1;
    PickGrid::SetUp();
  }
};

}  // namespace

TEST_F(PickGridStyle3, ShowsTheResultCaptionAndNoDateEdit) {
  EXPECT_EQ(grid->dateEdit(), nullptr);
  grid->setPanelAttributeValue(5002, QStringLiteral("倒锤线"));
  paint(grid, host->size());
  const QStringList band = texts(QRectF(0, 0, 700, 32));
  // The whole band is compared, so neither the strategy name set above nor the date label may
  // appear beside the fixed caption.
  EXPECT_EQ(band, QStringList{QStringLiteral("选股结果")});
}

TEST_F(PickGridStyle1, ShowsOnlyTheEmptyBand) {
  EXPECT_EQ(grid->dateEdit(), nullptr);
  grid->setPanelAttributeValue(5002, QStringLiteral("倒锤线"));
  paint(grid, host->size());
  // The name is set first to show that this style does not draw it.
  EXPECT_TRUE(texts(QRectF(0, 0, 700, 32)).isEmpty());
}

// The three panels of the view, linked as the shipped layout links them.
TEST_F(OneKeyPanels, ASelectionFillsTheGridAndTheProfitCurveADateAsksAgain) {
  view = std::make_unique<QWidget>();
  view->resize(1100, 700);
  auto* row = new QHBoxLayout(view.get());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  auto* right = new QVBoxLayout;
  // The grid and the profit panel come before the strategy panel, so both hear the announcement of
  // its first strategy, which fills them without a click.
  COrvexWidget* picks = make(31, "picks", QSize(779, 420), {"onekey"}, 0, view.get());
  COrvexWidget* profit = make(30, "profit", QSize(779, 279), {"onekey"}, 0, view.get());
  COrvexWidget* onekey = make(29, "onekey", QSize(320, 700), {"picks"}, 0, view.get());
  onekey->setFixedWidth(320);
  row->addWidget(onekey);
  // The stretch of 3 to 2 shares the height left after the 1 pixel gap, about 420 and 279 pixels,
  // and 320 + 1 + 779 fill the width of 1100.
  right->addWidget(picks, 3);
  right->addWidget(profit, 2);
  row->addLayout(right, 1);
  view->show();
  auto* panel = qobject_cast<CYJXGStrategyPanel*>(onekey->panel());
  auto* grid = qobject_cast<CXGGrid*>(picks->panel());
  auto* curve = qobject_cast<CHisProfitPanel*>(profit->panel());
  ASSERT_TRUE(panel && grid && curve);

  // One selection feeds both panels: two picks from the grid's request and twenty history values
  // from that of the profit panel.
  ASSERT_TRUE(waitUntil([&] { return grid->picks().size() == 2 && curve->profits().size() == 20; }));
  EXPECT_EQ(grid->title(), QStringLiteral("倒锤线"));
  EXPECT_EQ(strategytest::idAt(requests(20105).last().payload), "S1");

  // The third strategy: its picks and title; no history of its own.
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(40, 13 + 2 * 56 + 25), QPointF(), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  panel->mousePressEvent(&e);
  ASSERT_TRUE(waitUntil([&] { return grid->picks().size() == 4 && grid->title() == QStringLiteral("钳子底"); }));
  EXPECT_EQ(strategytest::idAt(requests(20106).last().payload), "xt3");
  // An answer without history has to clear the curve of the strategy selected before.
  ASSERT_TRUE(waitUntil([&] { return curve->profits().isEmpty(); }));

  // A date chosen in the grid reaches the strategies, which ask again and
  // tell the grid the new date.
  grid->dateEdit()->setDate(QDate(2026, 12, 1));
  // The date goes round in a circle: the grid publishes it, the strategy panel takes it from its
  // linked sender picks, asks its own list again and sends its selection, and that command makes
  // the grid ask with the new date.
  ASSERT_TRUE(waitUntil([&] { return bytesAt<qint32>(requests(20104).last().payload, 64) == 20261201; }));
  ASSERT_TRUE(waitUntil([&] { return bytesAt<qint32>(requests(20106).last().payload, 64) == 20261201; }));
  EXPECT_EQ(panel->date(), 20261201);
  // Unlike a change of kind, a new date keeps the selected row.
  EXPECT_EQ(panel->selectedRow(), 2);

  // Back to the first for the pictures.
  QMouseEvent first(QEvent::MouseButtonPress, QPointF(40, 13 + 25), QPointF(), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  panel->mousePressEvent(&first);
  ASSERT_TRUE(waitUntil([&] { return curve->profits().size() == 20 && grid->title() == QStringLiteral("倒锤线"); }));
  ASSERT_TRUE(waitUntil([&] { return grid->picks().size() == 2; }));
  // The condition is never true, so this simply keeps events running for 300 ms; the result is not
  // needed.
  waitUntil([] { return false; }, 300);  // the grid's quotes
  EXPECT_TRUE(screenshotsInBothSkins(view.get(), QStringLiteral(SCREENSHOT_DIR), QStringLiteral("onekey_view"), true));
}
