// The strategy centre (kind 32), the strategy stock pools (kind 39) and the
// strategy holdings grid (kind 35) over the loopback quote server's
// strategy service: what they ask, what they read from answers (also
// answers whose counts run past their bodies), what they tell the linked
// panels, and what they draw.
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tinyxml.h>

#include "quote/comm/wire_protocol.h"
#include "quote/facade/xml_io.h"
#include "quote/panels/profit/his_profit_info_dlg.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/strategy/stk_pool.h"
#include "quote/strategy/tests/strategy_answers.h"
#include "quote/strategy/stra_grid.h"
#include "quote/strategy/strategy_center_panel.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingDevice;

namespace {

// Runs three strategy panels inside a host widget against a loopback quote server and checks four
// things: the requests the server recorded, the records a panel keeps, the messages on the bus and
// the drawing calls caught by a recording device. Answers come either from the server, where a
// test has to wait for them, or as hand-built bytes given straight to takeAnswer, which can be
// checked at once. The fixtures build on each other: the base one brings up market, bus and host,
// and a derived one makes its panel and waits for or prepares the data its tests start from.
// Request and message counts only grow during a test, so a test notes the count before an action
// and compares afterwards.
constexpr int kTradingDate = 20261216;  // the loopback market's

using strategytest::bytesAt;
using strategytest::idAt;
using strategytest::stored;

// Builds an answer body: a four-byte count, then the raw records. With claimed left at -1 the
// count is true; a larger value lies about it, as 50 claimed over three records, to test that a
// reader stops at the end of the bytes.
template <class Record>
QByteArray countedBody(const QVector<Record>& records, int claimed = -1) {
  QByteArray body(4, '\0');
  const qint32 n = claimed < 0 ? records.size() : claimed;
  std::memcpy(body.data(), &n, 4);
  for (const Record& r : records)
    body += QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
  return body;
}

// The record starts zeroed, so every figure a test does not set reads 0. A text as long as its
// field gets no closing zero from strncpy.
StrategyBS_List_AnsInfo strategy(const char* id, const char* name) {
  StrategyBS_List_AnsInfo s{};
  std::strncpy(s.id, id, sizeof s.id);
  std::strncpy(s.name, name, sizeof s.name);
  return s;
}

// The shared ground of the panel tests. A derived SetUp sets marketChange first, then calls this
// SetUp, then make(); in that order the market is altered before it serves and the bus listens
// before the panel sends its first message.
class StrategyPanels : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // The hook must be in place before the base SetUp below. It looks at marketChange only when it
    // runs, so a fixture without changes can leave that empty.
    adjustMarket = [this](orvex::testing::QuoteMarket& m) {
      if (marketChange)
        marketChange(m);
    };
    PanelFixture::SetUp();
    connectMarket();
    bus = std::make_unique<orvex::testing::BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe("view", QByteArray("in")));
    // Subscribing alone is not enough: a message published before the subscription takes effect
    // would be lost, and a test waiting for it would time out.
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "view", "in"));
  }
  void TearDown() override {
    // The host is built on the context, so it goes before the base fixture is torn down.
    host.reset();
    bus.reset();
    PanelFixture::TearDown();
  }
  // A host of `kind` named `name` in group "view", inner topic "in".
  CBasePanel* make(PanelType kind, const char* name, QSize size) {
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    // The name comes back as the sender of the panel's messages, and the inner group is the topic
    // that SetUp subscribed to. All of it is set before createPanel, since a panel may ask and
    // send while it is being made.
    host->setObjectName(name);
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->resize(size);
    host->show();
    if (!host->createPanel(kind, 0, nullptr))
      return nullptr;
    return host->panel();
  }
  // Returns every recorded request of the type since the server began, oldest first, including
  // those sent while the panel was created.
  QList<QuoteRequestFrame> requests(qint16 type) const {
    QList<QuoteRequestFrame> out;
    for (const QuoteRequestFrame& r : server.requests())
      if (r.type == type)
        out << r;
    return out;
  }
  // The "AttributeChanged" messages of `key` that reached the inner group.
  QList<QJsonObject> attributes(int key) const {
    // Messages of other topics, commands and keys are skipped. A message that is not a JSON object
    // parses to an empty one and drops out the same way.
    QList<QJsonObject> out;
    for (const auto& m : bus->messages()) {
      const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
      if (m.topic == "in" && o.value("cmd").toString() == "AttributeChanged" && o.value("key").toInt() == key)
        out << o;
    }
    return out;
  }
  // Calls the panel's paintEvent directly, without the event loop. Each call replaces the device,
  // so texts() and filledRects() see the latest paint only, and both need one paint before them.
  void paint(CBasePanel* panel) {
    device = std::make_unique<RecordingDevice>(host->size());
    QPainter painter(device.get());
    panel->paintEvent(painter);
  }
  // The texts drawn, in drawing order, optionally only those starting in `area`.
  QStringList texts(const QRectF& area = QRectF()) const {
    // A text counts by the point where its baseline starts, not by its extent: one that begins
    // inside the area and runs out of it is still listed. A null area takes every text.
    QStringList out;
    for (const auto& r : device->records())
      if (r.kind == RecordingDevice::Kind::Text && (area.isNull() || area.contains(r.position)))
        out << r.text;
    return out;
  }
  QColor colour(const char* key) const { return context->skin()->GetColor(key); }
  // The key is looked up in the skin of the moment, so the skin must not change between the paint
  // and the count. Outlines without a brush are left out, and a rectangle belongs to the area that
  // holds its centre.
  int filledRects(const char* key, const QRectF& within) const {
    int n = 0;
    for (const auto& r : device->records())
      if (r.kind == RecordingDevice::Kind::Rect && r.brush.style() != Qt::NoBrush && r.brush.color() == colour(key) &&
          within.contains(r.rect.center()))
        ++n;
    return n;
  }

  std::function<void(orvex::testing::QuoteMarket&)> marketChange;
  std::unique_ptr<orvex::testing::BusObserver> bus;
  std::unique_ptr<COrvexWidget> host;
  std::unique_ptr<RecordingDevice> device;
};

// Starts each test with the first strategy fully loaded. The three waits cover the list, the
// profit series and the success figures, so no answer from creation is left to arrive later and
// overwrite one that a test passes in by hand.
class StrategyCentre : public StrategyPanels {
 protected:
  void SetUp() override {
    StrategyPanels::SetUp();
    panel = qobject_cast<CStrategyCenterPanel*>(make(32, "centre", QSize(1000, 600)));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->strategies().size() == 5; }));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->profits().size() == 30; }));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->success()[0].days == 3; }));
  }
  // The profit chart drawn from `series` in a profit area `width` wide.
  void chartOf(const QVector<StrategyBS_Profit>& series, int width) {
    host->resize(int(CStrategyCenterPanel::kListWidth) + width, 600);
    // The length is the header, the count and 20 bytes for each record: two points make 44 bytes
    // after the header. The temporary answer lives until the end of this statement, long enough
    // for the call.
    panel->takeAnswer(stored(20101, countedBody(series)).constData(), kAnswerHeaderSize + 4 + series.size() * 20);
    paint(panel);
  }
  // The eleven value labels, bottom first.
  QStringList valueLabels() const {
    // The strip is 54 wide at the left edge. It begins 31 below the top, which keeps higher texts
    // out, and ends 2 below the plot, so that the lowest label, level with the plot's bottom,
    // still counts.
    const QRectF p = panel->profitArea();
    const QRectF plot = CStrategyCenterPanel::plotArea(p);
    return texts(QRectF(p.x(), p.y() + 31, 54, plot.bottom() + 2 - (p.y() + 31)));
  }
  // Dates are told from the other texts of the profit area by the character 年 and stay in drawing
  // order.
  QStringList dateLabels() const {
    QStringList out;
    for (const QString& t : texts(panel->profitArea()))
      if (t.contains(QStringLiteral("年")))
        out << t;
    return out;
  }
  // Every date label whole inside the profit area and apart from the others.
  void expectWholeDates() const {
    const QRectF area = panel->profitArea();
    QVector<QRectF> boxes;
    for (const auto& r : device->records()) {
      if (r.kind != RecordingDevice::Kind::Text || !r.text.contains(QStringLiteral("年")) || !area.contains(r.position))
        continue;
      const QFontMetricsF m(r.font);
      // The recorded position is on the baseline, so the box begins one ascent higher. Each box is
      // compared with those before it, which covers every pair once.
      const QRectF box(r.position.x(), r.position.y() - m.ascent(), m.horizontalAdvance(r.text), m.height());
      EXPECT_TRUE(area.contains(box)) << qPrintable(r.text) << " cut at " << area.right();
      for (const QRectF& other : boxes)
        EXPECT_FALSE(other.intersects(box)) << qPrintable(r.text);
      boxes.append(box);
    }
  }
  // Hands the event straight to the panel. The panel must report it as handled even when the click
  // selects nothing, as with the right button or beside the rows.
  void click(QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, pos, host->mapToGlobal(pos.toPoint()), button, button, Qt::NoModifier);
    EXPECT_TRUE(panel->mousePressEvent(&e));
  }
  // A delta of -120 is one notch towards the user and moves the list one row down.
  void wheel(int delta) {
    QWheelEvent e(QPointF(100, 100), host->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    panel->wheelEvent(&e);
  }

  CStrategyCenterPanel* panel = nullptr;
};

}  // namespace

TEST_F(StrategyCentre, CreateAsksTheListAndTheFirstAnswerSelectsRowZero) {
  const QList<QuoteRequestFrame> lists = requests(20100);
  // One list request, and below one of each follow-up: the first answer must select row zero once,
  // not once for every row it brings.
  ASSERT_EQ(lists.size(), 1);
  ASSERT_EQ(lists[0].payload.size(), 68);  // 70 with the type
  EXPECT_EQ(lists[0].payload.left(64), QByteArray("StrategyBS").leftJustified(64, '\0'));
  EXPECT_EQ(bytesAt<qint32>(lists[0].payload, 64), kTradingDate);

  const QList<QuoteRequestFrame> profits = requests(20101), success = requests(20102);
  ASSERT_EQ(profits.size(), 1);
  ASSERT_EQ(profits[0].payload.size(), 72);
  EXPECT_EQ(idAt(profits[0].payload), "S1");
  EXPECT_EQ(bytesAt<qint32>(profits[0].payload, 64), kTradingDate);
  EXPECT_EQ(bytesAt<qint32>(profits[0].payload, 68), 0);
  ASSERT_EQ(success.size(), 1);
  EXPECT_EQ(success[0].payload.size(), 64);
  EXPECT_EQ(idAt(success[0].payload), "S1");
  EXPECT_EQ(panel->selectedRow(), 0);

  // The message travels over the bus and can arrive after the requests were recorded, hence the
  // wait.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !attributes(5003).isEmpty(); }));
  EXPECT_EQ(attributes(5003).first(), (QJsonObject{{"cmd", "AttributeChanged"}, {"key", 5003}, {"value", "S1"},
                                                  {"sender", "centre"}}));
}

TEST_F(StrategyCentre, RowsScrollOneNotchAtATimeAndOnlyALeftClickOnARowSelects) {
  host->resize(1000, 450);  // three whole rows
  // A row is 140 high, so 450 holds three whole ones. With five strategies the top row can go from
  // 0 to 5 - 3 = 2, which is the bar's maximum.
  ASSERT_EQ(panel->visibleRows(), 3);
  EXPECT_EQ(panel->scrollBar()->minimum(), 0);
  EXPECT_EQ(panel->scrollBar()->maximum(), 2);
  wheel(-120);
  EXPECT_EQ(panel->topRow(), 1);
  panel->OnVscrollBarMoved(2);
  EXPECT_EQ(panel->topRow(), 2);
  wheel(-120);
  EXPECT_EQ(panel->topRow(), 2) << "no row below the last";
  // The slot is called past the scroll bar, which would have held the value to its range; the
  // panel has to refuse 3 by itself.
  panel->OnVscrollBarMoved(3);
  EXPECT_EQ(panel->topRow(), 2) << "past the range";
  wheel(120);
  EXPECT_EQ(panel->topRow(), 1);

  const int asked = requests(20101).size();
  click(QPointF(50, 160), Qt::RightButton);
  EXPECT_EQ(panel->selectedRow(), 0);
  click(QPointF(330, 160));  // beside the rows, on the scroll bar's column
  EXPECT_EQ(panel->selectedRow(), 0);
  // 160 / 140 is visible row 1, and the top row is 1, which gives index 2.
  click(QPointF(50, 160));  // the second visible row: strategy 3 (index 2)
  EXPECT_EQ(panel->selectedRow(), 2);
  // One request more than before the three clicks: the right click and the one beside the rows
  // asked for nothing.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requests(20101).size() == asked + 1; }));
  EXPECT_EQ(idAt(requests(20101).last().payload), "S3");

  host->resize(1000, 900);  // room for six: a click below the fifth selects nothing
  // At 900 six rows fit and there are only five, so the list goes back to its top. The click below
  // lands at 720, in row 5, where the last index is 4.
  EXPECT_EQ(panel->topRow(), 0);
  click(QPointF(50, 5 * 140 + 20));
  EXPECT_EQ(panel->selectedRow(), 2);

  const QRectF before = panel->profitArea();
  // The six rows and the chart's place from the height of 900 stay, although 80 would not hold a
  // single row.
  host->resize(1000, 80);  // lower than 100: the layout stays
  EXPECT_EQ(panel->profitArea(), before);
  EXPECT_EQ(panel->visibleRows(), 6);
}

// The pick line of a strategy: its date when it has a real one, else what
// it picked; never "0-0".
TEST_F(StrategyCentre, APickLineWithoutARealDateShowsNoDate) {
  // Month 13 of 20241399 shows that a date is tested for being real, not just for being nonzero.
  // Without a date the count decides between the two wordings, and a real date is written without
  // leading zeros, 0305 as 3-5.
  const struct {
    qint32 date, count;
    const char* line;
  } cases[] = {{0, 0, "暂无入选"}, {0, 5, "入选5只"}, {20241399, 3, "入选3只"}, {20240305, 12, "3-5 入选12只"}};
  QVector<StrategyBS_List_AnsInfo> rows;
  for (const auto& c : cases) {
    rows.append(strategy("X9", "新策略"));
    rows.last().pickDate = c.date;
    rows.last().pickCount = c.count;
  }
  const QByteArray answer = stored(20100, countedBody(rows));
  panel->takeAnswer(answer.constData(), answer.size());
  // Makes 573, just over four rows, so that every case is visible and is drawn without scrolling.
  host->resize(1000, 4 * 140 + 13);
  paint(panel);
  for (int k = 0; k < 4; ++k) {
    const QStringList list = texts(QRectF(0, k * 140, 322, 140));
    EXPECT_TRUE(list.contains(QString::fromUtf8(cases[k].line))) << k << qPrintable(list.join('|'));
    for (const QString& text : list)
      EXPECT_FALSE(text.contains("0-0")) << qPrintable(text);
  }
}

// At the design size every text of a row stays whole inside its row and
// apart from the others, the rise and its label inside the ring: also
// with long values and the taller "--" of a missing stop level.
TEST_F(StrategyCentre, RowTextsStayWholeInsideTheirRowsAndTheRingInBothSkins) {
  // The wide record carries the longest values: -1.0 is drawn as a percentage with two decimals,
  // and the zero levels turn into dashes. It stands both above and below the plain one, so a text
  // leaving its row would be caught on either side.
  StrategyBS_List_AnsInfo wide = strategy("X1", "量价共振增强策略");
  wide.strategyRise = -1.0;
  wide.todayRise = -0.1234;
  wide.successRate = 1.0;
  wide.stopProfit = 0;
  wide.stopLoss = 0;
  wide.pickDate = 20261216;
  wide.pickCount = 120;
  StrategyBS_List_AnsInfo plain = strategy("X2", "稳健");
  plain.strategyRise = 0.352;
  plain.todayRise = 0.0123;
  plain.successRate = 0.62;
  plain.stopProfit = 0.1;
  plain.stopLoss = 0.05;
  plain.pickDate = 20261216;
  plain.pickCount = 12;
  const QByteArray answer = stored(20100, countedBody(QVector<StrategyBS_List_AnsInfo>{wide, plain, wide}));
  panel->takeAnswer(answer.constData(), answer.size());
  host->resize(1280, 954);  // the view at 1280 x 1024, under the caption and menus
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin)) << skin;
    paint(panel);
    for (int k = 0; k < 3; ++k) {
      const QRectF row(0, k * 140, 322, 140);
      // The ring's box is 102 square and its centre lies at (56, 70) within the row, half the
      // row's height.
      const QRectF ring(5, k * 140 + 19, 102, 102);
      QVector<QRectF> boxes;
      for (const auto& r : device->records()) {
        if (r.kind != RecordingDevice::Kind::Text || !row.contains(r.position))
          continue;
        const QFontMetricsF m(r.font);
        const QRectF box(r.position.x(), r.position.y() - m.ascent(), m.horizontalAdvance(r.text), m.height());
        // Half a pixel is allowed for rounding in the font's measures.
        EXPECT_TRUE(row.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) << skin << k << qPrintable(r.text);
        if (ring.contains(box.center())) {
          // The ink counts here, not the font's full height, which would put empty corners outside
          // the circle. All four corners must lie within 50 of the centre, one less than half the
          // box.
          const QRectF inked = m.tightBoundingRect(r.text).translated(r.position);
          for (const QPointF& corner : {inked.topLeft(), inked.topRight(), inked.bottomLeft(), inked.bottomRight()})
            EXPECT_LE(QLineF(corner, ring.center()).length(), 50.0) << skin << k << qPrintable(r.text) << " leaves the ring";
        }
        // What shows of two texts never meets.
        const QRectF inked = m.tightBoundingRect(r.text).translated(r.position);
        for (const QRectF& other : boxes)
          EXPECT_FALSE(other.intersects(inked)) << skin << k << qPrintable(r.text) << " runs into another text";
        boxes.append(inked);
      }
      // Guards the checks above: had the row drawn nothing, they would all have passed without
      // testing anything.
      EXPECT_GE(boxes.size(), 10) << skin << k;
    }
  }
}

TEST_F(StrategyCentre, RowsShowLevelsPicksAndTextsWithinTheirFields) {
  StrategyBS_List_AnsInfo first = strategy("X1", "稳健");
  first.stopProfit = 0;
  first.stopLoss = 0.05;
  first.strategyRise = 0.352;
  first.pickDate = 20240305;
  first.pickCount = 12;
  // An id and a name that fill their fields without a closing zero.
  StrategyBS_List_AnsInfo full{};
  // Both fields are filled to the last byte, so a reader that looks for a closing zero would run
  // on into the bytes behind them.
  std::memset(full.id, 'a', sizeof full.id);
  std::memset(full.name, 'b', sizeof full.name);
  full.pickDate = 20261216;
  const QByteArray answer = stored(20100, countedBody(QVector<StrategyBS_List_AnsInfo>{first, full}));
  panel->takeAnswer(answer.constData(), answer.size());
  ASSERT_EQ(panel->strategies().size(), 2);
  paint(panel);
  const QStringList list = texts(QRectF(0, 0, 322, 600));
  EXPECT_TRUE(list.contains("3-5 入选12只"));
  EXPECT_TRUE(list.contains("12-16 入选0只"));
  EXPECT_TRUE(list.contains("35.20%"));
  EXPECT_TRUE(list.contains("5.00%"));
  EXPECT_EQ(list.count("--"), 3) << "the first row's stop profit, the second row's two levels";
  // The name fills its field: read within it (the list may elide it).
  const auto name = std::find_if(list.begin(), list.end(), [](const QString& t) { return t.startsWith("bbb"); });
  ASSERT_NE(name, list.end());
  EXPECT_LE(name->count('b'), 32);

  panel->OnClickItem(1);
  // Any match will do, because the message for S1 from the start may be in the list as well.
  EXPECT_TRUE(orvex::testing::waitUntil([&] {
    const QList<QJsonObject> sent = attributes(5003);
    return std::any_of(sent.begin(), sent.end(),
                       [](const QJsonObject& o) { return o.value("value").toString() == QString(64, 'a'); });
  })) << "the whole field, no more";
  // last() needs a non-empty list; SetUp has already waited for a 20102 answer, so at least one
  // request is there.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return idAt(requests(20102).last().payload).size() == 63; }))
      << "the builder sends at most 63 characters";
}

TEST_F(StrategyCentre, ProfitChartScaleLabelsAndDates) {
  // All returns positive: the labels start at 0.00 %.
  chartOf({{20261214, 0.01, 0.005}, {20261215, 0.02, 0.01}}, 500);
  QStringList labels = valueLabels();
  ASSERT_EQ(labels.size(), 11);
  EXPECT_EQ(labels.first(), "0.00%");
  // Eleven labels from 0 to 2.50 % are 0.25 % apart. The largest return, 2 %, is eight steps up,
  // which leaves two steps free above the curve.
  EXPECT_EQ(labels.last(), "2.50%");
  ASSERT_EQ(panel->strategyCurve().size(), 2);
  const QRectF plot = CStrategyCenterPanel::plotArea(panel->profitArea());
  // The first return of 1 % is 1 / 0.25 = 4 steps of a tenth of the plot above the bottom. The
  // panel keeps whole pixels, so the expected value is truncated too.
  EXPECT_EQ(panel->strategyCurve()[0].y(), std::trunc(plot.bottom() - 1 * (plot.height() / 10) / 0.25));
  EXPECT_EQ(panel->strategyCurve()[1].x(), std::trunc(plot.right()));

  // All negative: label 8 reads 0.00 %.
  chartOf({{20261214, -0.01, -0.02}, {20261215, -0.04, -0.01}}, 500);
  labels = valueLabels();
  ASSERT_EQ(labels.size(), 11);
  EXPECT_EQ(labels[8], "0.00%");
  // From -4.00 % at label 0 to zero at label 8 a step is 0.5 %; the two labels above zero are the
  // free ones again.
  EXPECT_EQ(labels[0], "-4.00%");

  // Every return zero: flat curves on the zero line, every label 0.00 %.
  chartOf({{20261214, 0, 0}, {20261215, 0, 0}, {20261216, 0, 0}}, 500);
  EXPECT_EQ(valueLabels().count("0.00%"), 11);
  // The returns span nothing, so no step can be derived from them. Both curves must still get
  // usable points, here on the plot's bottom line.
  for (const QPointF& p : panel->strategyCurve() + panel->indexCurve())
    EXPECT_EQ(p.y(), std::trunc(CStrategyCenterPanel::plotArea(panel->profitArea()).bottom()));

  // Date labels by width: none below 100 px, one (the last point's) below 200.
  const QVector<StrategyBS_Profit> week = {{20261210, 0.01, 0.0}, {20261211, 0.02, 0.01}, {20261214, 0.03, 0.01},
                                           {20261215, 0.02, 0.02}, {20261216, 0.04, 0.02}};
  chartOf(week, 99);
  EXPECT_TRUE(dateLabels().isEmpty());
  chartOf(week, 150);
  EXPECT_EQ(dateLabels(), QStringList{"2026年12月16日"});
  chartOf(week, 300);
  EXPECT_EQ(dateLabels().last(), "2026年12月16日");
  expectWholeDates();
  chartOf(week, 1280 - 340);  // the design size
  // 1280 less the list leaves 940, wide enough for at least four of the five dates; the last
  // point's date must be among them and come last.
  EXPECT_GE(dateLabels().size(), 4);
  EXPECT_EQ(dateLabels().last(), "2026年12月16日");
  expectWholeDates();

  // One point: frame, grid and legend, no scale, curves or dates.
  chartOf({{20261216, 0.01, 0.02}}, 500);
  EXPECT_TRUE(valueLabels().isEmpty());
  EXPECT_TRUE(panel->strategyCurve().isEmpty());
  EXPECT_TRUE(dateLabels().isEmpty());
  const QStringList drawn = texts(panel->profitArea());
  EXPECT_TRUE(drawn.contains("策略收益率"));
  EXPECT_TRUE(drawn.contains("沪深300"));
  // Counts single lines, not records, since one drawing call may carry several. The ten grid lines
  // are there even though one point gives no scale.
  int dotted = 0;
  for (const auto& r : device->records())
    if (r.kind == RecordingDevice::Kind::Line && r.pen.style() == Qt::DotLine && panel->profitArea().contains(r.lines[0].p1()))
      dotted += r.lines.size();
  EXPECT_EQ(dotted, 10);
}

TEST_F(StrategyCentre, HoveringAPointShowsItsDayInThePopupAndMarksBothCurves) {
  chartOf({{20261214, 0.01, 0.005}, {20261215, 0.02, 0.01}, {20261216, 0.03, 0.0}}, 500);
  const QPointF middle = panel->strategyCurve()[1];
  // The pointer is 2 to the right of the point and 7 below it: the day is found near the point,
  // without an exact hit.
  QMouseEvent move(QEvent::MouseMove, middle + QPointF(2, 7), host->mapToGlobal(middle.toPoint()), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mouseMoveEvent(&move));
  // The markers belong to the drawing, so the chart is painted again after the move; the device
  // still held the paint from before it.
  paint(panel);
  EXPECT_TRUE(panel->popup()->isVisible());
  // The plus makes a plain value of the field, so EXPECT_EQ holds no reference into the record.
  EXPECT_EQ(+panel->popup()->bsProfitInfo().date, 20261215);
  int markers = 0;
  for (const auto& r : device->records())
    if (r.kind == RecordingDevice::Kind::Path && r.brush.color() == colour("STYellow"))
      ++markers;
  EXPECT_EQ(markers, 2);

  // This point lies in the strategy list, away from the chart. The popup must go with the move
  // itself, without another paint.
  QMouseEvent away(QEvent::MouseMove, QPointF(10, 10), host->mapToGlobal(QPoint(10, 10)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  panel->mouseMoveEvent(&away);
  EXPECT_FALSE(panel->popup()->isVisible());
}

TEST_F(StrategyCentre, SuccessTableBarsLegendAndHorizonNamesByWidth) {
  paint(panel);
  const QRectF s = panel->successArea();
  QStringList table = texts(QRectF(s.x(), s.y() + 50, s.width(), 120));
  EXPECT_TRUE(table.contains("3")) << qPrintable(table.join(' '));
  EXPECT_TRUE(table.contains("2.00%"));
  EXPECT_TRUE(table.contains("45.00%"));
  EXPECT_GT(filledRects("STRed", s), 0);

  // All zero: "--" for every value, no bars, every axis label 0.00 %.
  const QByteArray zero = stored(20102, QByteArray(80, '\0'));
  panel->takeAnswer(zero.constData(), zero.size());
  // The widths sit in pairs on either side of two limits: the legend appears from 593 on, the
  // names under the bars from 261 on.
  for (int width : {592, 593, 260, 261}) {
    SCOPED_TRACE(width);
    host->resize(int(CStrategyCenterPanel::kListWidth) + width, 600);
    paint(panel);
    const QRectF area = panel->successArea();
    table = texts(QRectF(area.x(), area.y() + 50, area.width(), 120));
    EXPECT_EQ(table.count("--"), 12);
    // Looks from 175 below the area's top, which leaves out whatever the table fills in red. Zero
    // rates draw no bars, so any red rectangle left is the legend's.
    EXPECT_EQ(filledRects("STRed", QRectF(area.x(), area.y() + 175, area.width(), area.height())), width > 592 ? 1 : 0)
        << "only the legend's square";
    EXPECT_EQ(filledRects("STYellow", area), width > 592 ? 1 : 0);
    // The left axis's labels start left of the area.
    const QStringList all = texts(area.adjusted(-16, 0, 0, 0));
    if (width > 500) {
      EXPECT_EQ(all.count("选股成功率"), width > 592 ? 2 : 1) << "header, legend";
    }
    // The table names the horizon at every width; the second 5日 is the one under the bars and
    // needs more than 260.
    EXPECT_EQ(all.count("5日"), width > 260 ? 2 : 1) << "table, bar names";
    EXPECT_EQ(all.count("0.00%"), 14);
  }

  // A short body: the horizons it does not hold are zero.
  StrategyBS_Success_Ans one{7, 0.1, 0.5};
  const QByteArray shortAnswer = stored(20102, QByteArray(reinterpret_cast<const char*>(&one), sizeof one));
  panel->takeAnswer(shortAnswer.constData(), shortAnswer.size());
  // The first horizon comes from the one record sent. The second must read 0 and not keep the
  // figure of an earlier answer.
  EXPECT_EQ(panel->success()[0].days, 7);
  EXPECT_EQ(panel->success()[1].days, 0);
}

TEST_F(StrategyCentre, CountsPastTheBodyReadOnlyWholeRecords) {
  QVector<StrategyBS_Profit> three{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  QByteArray body = countedBody(three, 50);
  // The body is now 4 + 3 x 20 - 5 = 59 bytes. After the count 55 remain, which hold two whole
  // records, whatever the 50 claims.
  body.chop(5);  // the last record cut
  const QByteArray profits = stored(20101, body);
  panel->takeAnswer(profits.constData(), profits.size());
  EXPECT_EQ(panel->profits().size(), 2);
  // A count of 0 is a valid answer, not a failed one: the two records kept above have to go.
  const QByteArray empty = stored(20101, countedBody(QVector<StrategyBS_Profit>{}));
  panel->takeAnswer(empty.constData(), empty.size());
  EXPECT_TRUE(panel->profits().isEmpty()) << "an empty series replaces the last strategy's";

  QVector<StrategyBS_List_AnsInfo> two{strategy("A", "a"), strategy("B", "b")};
  // 1000 are claimed and two are there, both whole, so both are kept.
  const QByteArray list = stored(20100, countedBody(two, 1000));
  panel->takeAnswer(list.constData(), list.size());
  EXPECT_EQ(panel->strategies().size(), 2);
}

// Through the real communicator: an empty profit answer reaches the panel.
TEST_F(StrategyCentre, AStrategyWithoutHistoryClearsTheCurves) {
  panel->OnClickItem(3);  // S4 has no history
  // Starts from the 30 points that SetUp waited for, so an empty series can only come from the new
  // answer.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->profits().isEmpty(); }));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->success()[0].days == 0; }));
}

namespace {

// Makes the pools panel over a market whose Shanghai index has 1200 rising and 800 falling stocks.
// SetUp does not wait for the first pool answer; a test that needs the pools calls answerPool().
class StockPools : public StrategyPanels {
 protected:
  void SetUp() override {
    // Assigned before the base SetUp, which brings up the market and runs the hook during that
    // time.
    marketChange = [this](orvex::testing::QuoteMarket& m) {
      m.indexBreadth[orvex::testing::QuoteMarket::stockKey(1, "000001")] = {1200, 800};
      m.strategyCountsPastBody = countsPastBody;
    };
    StrategyPanels::SetUp();
    panel = qobject_cast<CStkPool*>(make(39, "pools", QSize(600, 500)));
    ASSERT_NE(panel, nullptr);
  }
  void answerPool() {
    // Asks again for the date already shown and waits for that request, then for a filled first
    // pool. The request from creation may still be under way, so the short settling lets its
    // answer and message come in before a test starts counting.
    const int asked = requests(20107).size();
    panel->onTimeChanged(panel->dateEditor()->date());
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return requests(20107).size() > asked; }));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->pool(0).isEmpty(); }));
    orvex::testing::settle(50);  // both answers in
  }
  CStkPool* panel = nullptr;
  // The market is set before its server serves: the server thread reads it.
  bool countsPastBody = false;
};

// Sets the flag in the constructor, which GoogleTest runs before SetUp; a SetUp of its own would
// have to do it ahead of the base call.
class StockPoolsCountedPastTheBody : public StockPools {
 protected:
  StockPoolsCountedPastTheBody() { countsPastBody = true; }
};

}  // namespace

TEST_F(StockPools, LayoutOfA600PixelPanel) {
  EXPECT_EQ(panel->columnWidth(), 199);
  EXPECT_EQ(panel->boardBox(0).x(), 20);
  // The first two sub-pools share one column, while the third is checked by height only: under the
  // second and above the list.
  EXPECT_EQ(panel->poolBox(0).x(), 327);
  EXPECT_EQ(panel->poolBox(1).x(), 327);
  EXPECT_GT(panel->poolBox(2).y(), panel->poolBox(1).bottom()) << "the third sub-pool lies below";
  EXPECT_GT(panel->listArea().y(), panel->poolBox(2).bottom());
  EXPECT_EQ(panel->dateEditor()->geometry().topLeft(),
            QPoint(65 + panel->listArea().x(), panel->listArea().y() - 24));
}

TEST_F(StockPools, NoQuoteYetShowsZerosAndTheIndicesCountsArriveWithTheirSnapshots) {
  paint(panel);  // before the pool's answer and any snapshot
  EXPECT_EQ(texts().count("0"), 3 * 4 + 3);
  EXPECT_EQ(texts().count("0.00%"), 3);

  // A pushed snapshot of the Shanghai index carries its rising and falling stocks.
  tagCodeWithMultiNames index = stock(1, "000001");
  // Takes just the plain code for the request; the full one is still needed below to look up the
  // number of stocks.
  tagCode code = index;
  Orvex::CQuoteRequest* request = comm().GetMultiQuote(1, &code);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(comm().SendRequest(request));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->board(0).rising == 1200; }));
  EXPECT_EQ(panel->board(0).falling, 800);
  EXPECT_EQ(panel->board(0).count, GetZsGPNum(*context, index));
  paint(panel);
  // Rising and falling make 1200 + 800 = 2000; what remains of the index's stocks has not moved,
  // and its number must be drawn.
  const int level = GetZsGPNum(*context, index) - 2000;
  EXPECT_TRUE(texts().contains(QString::number(level)));
}

TEST_F(StockPools, APoolAnswerFillsTheSubPoolsAndSendsTheShownOne) {
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requests(20107).size() == 1; })) << "asked when made";
  answerPool();
  const QByteArray payload = requests(20107).last().payload;
  EXPECT_EQ(payload.size(), 72);
  EXPECT_EQ(idAt(payload), "dxpool");
  // The date goes out as one number, so 16 December 2026 is 20261216.
  EXPECT_EQ(bytesAt<qint32>(payload, 64), panel->dateEditor()->date().toString("yyyyMMdd").toInt());
  EXPECT_EQ(bytesAt<qint32>(payload, 68), 20);
  EXPECT_EQ(panel->pool(0).size(), 2);
  EXPECT_EQ(panel->pool(1).size(), 3);
  EXPECT_EQ(panel->pool(2).size(), 4);
  EXPECT_EQ(fieldText(panel->head(1).name), "潜力股池");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !attributes(6014).isEmpty(); }));
  const QJsonObject sent = attributes(6014).last();
  EXPECT_EQ(sent.value("sender").toString(), "pools");
  // The message must carry the first sub-pool, the one shown at the start, whose two stocks tell
  // it from the others with three and four.
  ASSERT_EQ(sent.value("value").toArray().size(), 2);
  EXPECT_EQ(sent.value("value").toArray()[0].toObject().value("code").toString(),
            QString::fromLatin1(panel->pool(0)[0].stock.code));

  // A click outside the sub-pools sends nothing; on the second one, its list.
  const int before = attributes(6014).size();
  QMouseEvent outside(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
  panel->mousePressEvent(&outside);
  const QPointF inside = QRectF(panel->poolBox(1)).center();
  QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  panel->mousePressEvent(&press);
  EXPECT_EQ(panel->shownPool(), 1);
  // Waits for one more message than before both clicks. Three stocks in it show that it came from
  // the second sub-pool and not from the click outside.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return attributes(6014).size() == before + 1; }));
  EXPECT_EQ(attributes(6014).last().value("value").toArray().size(), 3);

  // The working list: the shown pool's stocks by today's rise, rising.
  panel->Change();
  ASSERT_EQ(panel->workingList().size(), 3);
  for (int i = 1; i < 3; ++i)
    EXPECT_LE(panel->workingList()[i - 1].rise, panel->workingList()[i].rise);
}

TEST_F(StockPools, AnswersWithoutThreeSubPoolsOrWithCountsPastTheBody) {
  answerPool();
  QByteArray body(4, '\0');
  // An answer that announces two sub-pools is not read as pools at all: the lists are emptied and
  // the heads from the good answer are kept.
  const qint32 two = 2;
  std::memcpy(body.data(), &two, 4);
  body += QByteArray(200, '\0');
  const int before = attributes(6014).size();
  const QByteArray answer = stored(20107, body);
  panel->takeAnswer(answer.constData(), answer.size());
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(panel->pool(k).isEmpty());
  EXPECT_EQ(fieldText(panel->head(0).name), "强势股池") << "the heads stay";
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return attributes(6014).size() == before + 1; }));
  // An empty list is sent on purpose, so that the linked panels drop the stocks of the previous
  // answer.
  EXPECT_EQ(attributes(6014).last().value("value").toArray(), QJsonArray());

  // Head counts far past the body: only the records inside it.
  StrategyPool_Head heads[3] = {};
  heads[0].count = 1;
  heads[1].count = 100000;
  heads[2].count = 5;
  StrategyPool_list stocks[2] = {};
  stocks[0].stock.setcode = 1;
  std::strcpy(stocks[0].stock.code, "600000");
  stocks[1].stock.setcode = 1;
  std::strcpy(stocks[1].stock.code, "600036");
  QByteArray big(4, '\0');
  const qint32 three = 3;
  std::memcpy(big.data(), &three, 4);
  big += QByteArray(reinterpret_cast<const char*>(heads), sizeof heads);
  big += QByteArray(reinterpret_cast<const char*>(stocks), sizeof stocks);
  // Two stocks are sent and the second loses its last ten bytes. The first sub-pool takes the one
  // whole record its count asks for; nothing whole is left for the second, whatever its 100000
  // says, nor for the third.
  big.chop(10);  // the second stock cut
  const QByteArray cut = stored(20107, big);
  panel->takeAnswer(cut.constData(), cut.size());
  EXPECT_EQ(panel->pool(0).size(), 1);
  EXPECT_TRUE(panel->pool(1).isEmpty());
  EXPECT_TRUE(panel->pool(2).isEmpty());
}

// Unlike the hand-built answers above, this one comes from the server through the real
// communicator, with the overstated counts switched on by the fixture.
TEST_F(StockPoolsCountedPastTheBody, TheServersCountsPastTheBodyAreNotRead) {
  answerPool();
  EXPECT_EQ(panel->pool(2).size(), 4) << "three more claimed, four there";
}

namespace {

// Makes the holdings grid with the shipped columns. The three column sets are saved before the
// grid is created, because cell() finds a field by looking through the columns the grid has.
class HoldingsGrid : public StrategyPanels {
 protected:
  void SetUp() override {
    StrategyPanels::SetUp();
    // The shipped column sets of the three tabs.
    QFile file(QStringLiteral(SHIPPED_SYSTEM_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TiXmlDocument doc;
    ASSERT_EQ(xmlio::parse(doc, file.readAll()), xmlio::Parsed::Ok);
    QHash<int, GridColumn> sets;
    context->config().loadColunmConfig(doc.RootElement(), sets);
    for (int id : {9410, 9411, 9412}) {
      ASSERT_TRUE(sets.contains(id));
      context->config().saveReportGridColumn(id, sets.value(id));
    }
    grid = qobject_cast<CStraGrid*>(make(35, "holdings", QSize(800, 400)));
    ASSERT_NE(grid, nullptr);
  }
  // Waits for `n` requests of `type`; the last one's payload.
  QByteArray waitFor(qint16 type, int n) {
    // A timeout is only recorded as a failure and the test goes on, so the line below avoids
    // last() on an empty list and returns an empty payload.
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return requests(type).size() >= n; })) << type;
    return requests(type).isEmpty() ? QByteArray() : requests(type).last().payload;
  }
  // The text of field `field` in the row of `stock`.
  QString cell(const tagCodeWithMultiNames& stock, int field) {
    // Searches the columns of the tab on show; the right tab must be chosen first. A field it
    // lacks gives a text naming the field, which makes the failed comparison readable.
    for (int column = 0; column < grid->GetTotalColumn(); ++column) {
      if (grid->GetColumn(column).id != field)
        continue;
      CReportGrid::RowData_t data;
      CurrStockDataEx quote{};
      // With no quote yet, the row's data goes without one. The precision of 2 set below is why
      // prices read 10.25 or 37.50.
      if (comm().GetCurrStockDataEx(stock.nkey, quote))
        data.quote = quote;
      data.precision = 2;
      return grid->FillCellData(stock, 0, data, column).text;
    }
    return QStringLiteral("<no column %1>").arg(field);
  }
  CStraGrid* grid = nullptr;
};

}  // namespace

TEST_F(HoldingsGrid, TheDefaultStrategysChangesOfTheTradingDayThenTheChosenOnes) {
  QByteArray payload = waitFor(20111, 1);
  EXPECT_EQ(payload.size(), 68);
  EXPECT_EQ(idAt(payload), "dd9d1475e1154a6799fbde31549f62d2");
  EXPECT_EQ(bytesAt<qint32>(payload, 64), kTradingDate);
  const int asked = requests(20111).size();
  grid->setPanelAttributeValue(5003, QStringLiteral("S1"));
  // A repeat of the default strategy's request may come first.
  EXPECT_TRUE(orvex::testing::waitUntil([&] {
    const QList<QuoteRequestFrame> sent = requests(20111);
    // Both conditions are needed: the count alone could be met by a repeat for the default
    // strategy.
    return sent.size() > asked && idAt(sent.last().payload) == "S1";
  }));
  payload = waitFor(20111, asked + 1);
  EXPECT_EQ(idAt(payload), "S1");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->changes().size() == 4; }));
  EXPECT_EQ(grid->GetDomain(), 9410);

  grid->OnSwitchChanged(2);
  // Changing the tab asks by itself for the strategy chosen earlier; the attribute is not
  // delivered again.
  payload = waitFor(20113, 1);
  EXPECT_EQ(idAt(payload), "S1");
  EXPECT_EQ(bytesAt<qint32>(payload, 64), 20);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->bestStocks().size() == 4; }));
  EXPECT_FALSE(grid->dateEditor()->isVisible());

  // A new strategy on tab 2: tabs 0 and 1 keep the old records.
  grid->setPanelAttributeValue(5003, QStringLiteral("S2"));
  payload = waitFor(20113, 2);
  EXPECT_EQ(idAt(payload), "S2");
  // S2 was asked for on tab 2 only, so the changes kept for the first tab are still the four of
  // S1.
  EXPECT_EQ(grid->changes().size(), 4);
  EXPECT_TRUE(grid->changes().contains(stock(1, "600000").nkey)) << "S1's first stock";
}

TEST_F(HoldingsGrid, CellsOfTheThreeTabs) {
  grid->setPanelAttributeValue(5003, QStringLiteral("S1"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->changes().size() == 4; }));
  const tagCodeWithMultiNames first = stock(1, "600000");
  EXPECT_EQ(cell(first, 324), "调入");
  EXPECT_EQ(cell(first, 325), "09:30:00");
  EXPECT_EQ(cell(first, 326), "10.25");
  const tagCodeWithMultiNames second = stock(1, "600028");
  EXPECT_EQ(cell(second, 324), "调出");
  EXPECT_EQ(cell(second, 325), "09:31:00");
  EXPECT_EQ(cell(second, 327), "--") << "a zero price keeps the grid's text";

  grid->OnSwitchChanged(1);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->positions().size() == 4; }));
  auto date = [](const QDate& d) { return d.toString("yyyyMMdd"); };
  EXPECT_EQ(cell(first, 329), date(market->earlierDays(1).first()));
  // A base price of 10 and a current price of 11 show 10 %.
  StrategyBS_Dqcc_Ans r{};
  r.stock.setcode = 1;
  std::strcpy(r.stock.code, "600000");
  CurrStockDataEx quote{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(first.nkey, quote));
  // The base is worked out from the live price, so the return is 1.1 - 1 = 10 % whatever price the
  // loopback market gives.
  r.basePrice = quote.nowPrice / 1.1;
  StrategyBS_Dqcc_Ans noBase = r;
  std::strcpy(noBase.stock.code, "600036");
  // A return cannot be worked out over a base of 0; the cell shows dashes in place of a number.
  noBase.basePrice = 0;
  const QByteArray answer = stored(20112, countedBody(QVector<StrategyBS_Dqcc_Ans>{r, noBase}));
  grid->takeAnswer(answer.constData(), answer.size());
  EXPECT_EQ(cell(first, 331), "10.00%");
  const tagCodeWithMultiNames third = stock(1, "600036");
  EXPECT_EQ(cell(third, 331), "--");
  // Sorting by the return: the one without a base comes after, both ways.
  for (bool ascend : {true, false}) {
    grid->ChangeSortColunm(331, ascend);
    // Negative means that the first stock goes before the third. The sign must not turn with the
    // direction, or the stock without a return would come first in one of the two orders. The
    // swapped call makes sure both ways of asking agree.
    EXPECT_LT(grid->CompareExField(first, third, 331), 0) << ascend;
    EXPECT_GT(grid->CompareExField(third, first, 331), 0) << ascend;
  }

  grid->OnSwitchChanged(2);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->bestStocks().size() == 4; }));
  EXPECT_EQ(cell(first, 334), date(market->earlierDays(20).first()));
  EXPECT_EQ(cell(first, 338), "37.50");
}

// Every stock name of the three tabs is drawn whole inside its cell from
// the first paint on, in both skins: the ink of the glyphs stays within
// the cell's text area (a name's ideographs reach a full em, top and
// bottom) and so does the advance of the text; nothing is cut short with
// "…".
TEST_F(HoldingsGrid, NamesAreDrawnWholeOnEveryTabInBothSkins) {
  grid->setPanelAttributeValue(5003, QStringLiteral("S1"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->changes().size() == 4; })) << "today's changes";
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin)) << skin;
    for (int tab : {0, 1, 2}) {
      grid->OnSwitchChanged(tab);
      // The rows of a tab come with its own answer, so painting waits until all four are there.
      ASSERT_TRUE(orvex::testing::waitUntil([&] { return grid->GetTotalRow() == 4; })) << "the rows of tab " << tab;
      // The name column is looked up again for each tab, since every tab has its own column set
      // and the place may differ.
      int column = -1;
      for (int c = 0; c < grid->GetTotalColumn(); ++c)
        if (grid->GetColumn(c).id == 1)
          column = c;
      ASSERT_GE(column, 0) << tab;
      paint(grid);
      QStringList names;
      for (int row = 0; row < grid->GetTotalRow(); ++row) {
        // This rectangle hides the fixture's cell() method inside the loop.
        const QRectF cell = grid->GetCellRect(row, column);
        // The text area the grid draws a cell's text in.
        const QRectF area = cell.adjusted(2, 1, -2, -1).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const auto& r : device->records()) {
          if (r.kind != RecordingDevice::Kind::Text || !cell.contains(r.position))
            continue;
          // Measured for the recording device, so that the metrics match the drawing and not the
          // screen.
          const QFontMetricsF m(r.font, device.get());
          const QRectF ink = m.tightBoundingRect(r.text).translated(r.position);
          const std::string what = std::string(skin) + " tab " + std::to_string(tab) + " " + r.text.toStdString();
          EXPECT_TRUE(area.contains(ink)) << what << ": ink " << ink.top() << ".." << ink.bottom() << " x "
                                          << ink.left() << ".." << ink.right() << " in " << area.top() << ".."
                                          << area.bottom() << " x " << area.left() << ".." << area.right();
          EXPECT_LE(r.position.x() + m.horizontalAdvance(r.text), area.right()) << what;
          names << r.text;
        }
      }
      // One name for each of the four rows; with none found, the checks in the loop would have
      // passed unseen.
      EXPECT_EQ(names.size(), 4) << skin << tab;
      EXPECT_TRUE(names.contains(QStringLiteral("中国石化"))) << skin << tab << qPrintable(names.join('|'));
      for (const QString& name : names)
        EXPECT_FALSE(name.contains(QChar(0x2026))) << skin << tab << qPrintable(name);
    }
  }
}

TEST_F(HoldingsGrid, ADateAfterTheTradingDateIsRefused) {
  // Two requests go out for the default strategy at the start. Counting before the second would
  // mix it up with the one the date change sends.
  waitFor(20111, 2);
  const int asked = requests(20111).size();
  // The refusal opens a message box that waits for a button; without the responder the test would
  // stand still here.
  orvex::testing::DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  // One day past the trading date of 20261216, the nearest date that must be refused.
  grid->OnDateChanged(QDate(2026, 12, 17));
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, "日期设置错误!");
  grid->OnDateChanged(QDate(2026, 12, 10));
  EXPECT_EQ(grid->changeDate(), 20261210);
  const QByteArray payload = waitFor(20111, asked + 1);
  EXPECT_EQ(bytesAt<qint32>(payload, 64), 20261210);
  // Gives a late request time to arrive, as the wait above ends with the first new one.
  orvex::testing::settle(50);
  EXPECT_EQ(requests(20111).size(), asked + 1) << "the refused date asked nothing";
}

TEST_F(HoldingsGrid, AnIdFillingItsFieldIsSentWithinIt) {
  grid->setPanelAttributeValue(5003, QString(70, 'z'));
  // 70 characters are cut to the 64 of the field. The request then carries 63 of them, which
  // leaves its last byte for the closing zero.
  EXPECT_EQ(grid->strategyId(), QByteArray(64, 'z'));
  // The third request: the two for the default strategy come first.
  const QByteArray payload = waitFor(20111, 3);
  EXPECT_EQ(idAt(payload), QByteArray(63, 'z'));
}

// The attribute delivered before create asks with the change date not yet
// known.
TEST_F(StrategyPanels, AStrategyDeliveredBeforeCreateAsksWithNoDate) {
  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  // Constructed directly and not through createPanel, so the grid has its host but has not been
  // created yet. The test uses the base fixture for that reason; HoldingsGrid would have created
  // the grid in SetUp.
  auto* grid = new CStraGrid(host.get());
  grid->setPanelAttributeValue(5003, QStringLiteral("S1"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !requests(20111).isEmpty(); }));
  // -1 goes out as the date while none is known.
  EXPECT_EQ(bytesAt<qint32>(requests(20111).first().payload, 64), -1);
  // Deleted while the host still stands, since the host is only released in TearDown.
  delete grid;
}
