// The strategy history profit panel over the loopback quote server: the
// messages that set its strategy, the answer it reads, the scale, where
// the days sit, the hover popup, and the popup's two modes.
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

#include "quote/panels/profit/his_profit_info_dlg.h"
#include "quote/panels/profit/his_profit_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// An answer body: the records as the server sends them, newest first.
QByteArray answerBody(const QVector<StrategyOnekey_Profit>& newestFirst) {
  // The body opens with a four-byte record count, and the raw bytes of the records follow without
  // separators. An empty list gives just those four bytes with the count 0.
  QByteArray body(4, '\0');
  const qint32 n = newestFirst.size();
  std::memcpy(body.data(), &n, 4);
  for (const StrategyOnekey_Profit& p : newestFirst)
    body += QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
  return body;
}

// The defaults build the message that sets strategy S1 through key 5003; key 5002 sets the popup's
// title name instead.
QByteArray message(const char* cmd, const char* sender, int key = 5003, const char* value = "S1") {
  return QJsonDocument(QJsonObject{{"cmd", cmd}, {"sender", sender}, {"key", key}, {"value", value}})
      .toJson(QJsonDocument::Compact);
}

// The host owns the panel, so `panel` is a plain pointer that is valid only until host.reset().
// Tests look at the panel in two ways: through its accessors, and through the drawing calls that
// paint() records in `device`.
class HisProfitPanel : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName("profit");
    host->setProperty("__event__", QStringList{"strategyList"});
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->resize(470, 250);  // the chart: 400 x 200 from (60, 20)
    host->show();
    ASSERT_TRUE(host->createPanel(30, 0, nullptr));
    panel = qobject_cast<CHisProfitPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    // The host goes first, and the panel with it, because both were built on the context that
    // belongs to the base fixture.
    host.reset();
    PanelFixture::TearDown();
  }
  QList<orvex::testing::QuoteRequestFrame> profitRequests() const {
    QList<orvex::testing::QuoteRequestFrame> out;
    for (const auto& r : server.requests())
      if (r.type == 20105)
        out << r;
    return out;
  }
  // The server answers 20105 with `newestFirst`; the panel asks and reads it.
  void answerWith(const QVector<StrategyOnekey_Profit>& newestFirst) {
    // The handler below stays registered after this function returns, so it captures its own copy
    // of the body.
    const QByteArray body = answerBody(newestFirst);
    server.onRequest(20105, [body](const orvex::testing::QuoteRequestFrame& r) {
      return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
    // Counting the earlier requests first makes the wait below see only the new one, so a test can
    // call this helper more than once.
    const int asked = profitRequests().size();
    panel->setPanelAttributeValue(5003, QStringLiteral("S1"));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return profitRequests().size() > asked; }));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->profits().size() == newestFirst.size(); }));
    orvex::testing::settle(20);
  }
  void paint() {
    device = std::make_unique<RecordingDevice>(host->size());
    QPainter painter(device.get());
    panel->paintEvent(painter);
  }
  // The event goes straight to the panel's handler, so no real pointer is involved. The paint
  // afterwards lets a test check the state once both the handler and the drawing have run.
  void moveTo(QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, host->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    EXPECT_TRUE(panel->mouseMoveEvent(&e));
    paint();
  }
  // With several equal texts this gives the first one drawn, or with `lowest` the one with the
  // largest y. The result points into the current device's records, so it must not be used after
  // the next paint(), which replaces the device.
  const RecordingDevice::Record* textRecord(const QString& text, bool lowest = false) const {
    const RecordingDevice::Record* found = nullptr;
    for (const auto& r : device->records())
      if (r.kind == RecordingDevice::Kind::Text && r.text == text &&
          (!found || (lowest && r.position.y() > found->position.y())))
        found = &r;
    return found;
  }

  std::unique_ptr<COrvexWidget> host;
  CHisProfitPanel* panel = nullptr;
  std::unique_ptr<RecordingDevice> device;
};

}  // namespace

TEST_F(HisProfitPanel, OnlyAListedSenderOnTheInnerGroupSetsTheStrategy) {
  // The first four entries each differ from the accepted message in one part: the sender, its
  // case, the group or the command. The last two are not JSON objects: one is plain text, the
  // other an array.
  const struct {
    const char* topic;
    QByteArray msg;
  } ignored[] = {
      {"in", message("AttributeChanged", "someoneElse")},
      {"in", message("AttributeChanged", "StrategyList")},  // names compare case-sensitively
      {"out", message("AttributeChanged", "strategyList")},
      {"in", message("StockChanged", "strategyList")},
      {"in", "not json"},
      {"in", R"(["AttributeChanged"])"},
  };
  for (const auto& m : ignored)
    panel->onModuleMessage(m.topic, m.msg);
  // Proving that nothing was sent needs some time in which a wrong request could still arrive.
  orvex::testing::settle(100);
  EXPECT_TRUE(profitRequests().isEmpty());

  panel->onModuleMessage("in", message("AttributeChanged", "strategyList"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return profitRequests().size() == 1; }));
  // The request holds the strategy in a field of 64 bytes, then two 32-bit integers: the start at
  // offset 64 and the count at 68. The name is read with a bounded length because it may fill its
  // field.
  const QByteArray payload = profitRequests().first().payload;
  EXPECT_EQ(QByteArray(payload.constData(), int(qstrnlen(payload.constData(), 64))), "S1");
  qint32 start = -1, count = -1;
  std::memcpy(&start, payload.constData() + 64, 4);
  std::memcpy(&count, payload.constData() + 68, 4);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 20);

  panel->onModuleMessage("in", message("AttributeChanged", "strategyList", 5002, "稳健策略"));
  EXPECT_EQ(panel->popup()->titleName(), "稳健策略");
}

TEST_F(HisProfitPanel, TheMessageArrivesOverTheBus) {
  orvex::testing::BusObserver sender(context->RouterName());
  // A message sent before the panel's subscription is in place would be lost, so it is sent again,
  // with up to 100 ms for a request to show after each try.
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    sender.endpoint().sendMessage("view", "in", message("AttributeChanged", "strategyList"));
    return orvex::testing::waitUntil([&] { return !profitRequests().isEmpty(); }, 100);
  }));
}

TEST_F(HisProfitPanel, TheAnswerIsShownOldestFirstFromT19On) {
  answerWith({{20261216, 0.01}, {20261215, -0.03}, {20261214, 0.002}, {20261211, -0.01}, {20261210, 0.0}});
  ASSERT_EQ(panel->profits().size(), 5);
  // The unary plus makes a temporary value, so EXPECT_EQ binds its reference to that and not to
  // the record's field.
  EXPECT_EQ(+panel->profits().first().date, 20261210) << "the answer's last record first";
  EXPECT_EQ(+panel->profits().last().date, 20261216);
  // The scale is in percent and follows the largest return by size, whatever its sign: here -0.03
  // gives 3.
  EXPECT_DOUBLE_EQ(panel->scaleRange(), 3);
  paint();

  // Returns of -3 % to +1 %: eleven labels 0.60 apart, the lower half in
  // "DOWN" with its minus signs.
  for (const char* label : {"0.00%", "0.60%", "1.20%", "1.80%", "2.40%", "3.00%", "-0.60%", "-1.20%", "-1.80%",
                            "-2.40%", "-3.00%"})
    EXPECT_NE(textRecord(label), nullptr) << label;
  // Eleven lines over 200 pixels are 20 apart, from 3.00% at y = 20 down to -3.00% at y = 220.
  const RecordingDevice::Record* bottom = textRecord("-3.00%", true);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->pen.color(), context->skin()->GetColor("DOWN"));
  EXPECT_NEAR(bottom->position.y(), 220, 6) << "just above the bottom line";
  ASSERT_NE(textRecord("3.00%"), nullptr);
  EXPECT_EQ(textRecord("3.00%")->pen.color(), context->skin()->GetColor("UP")) << "the top line";
  EXPECT_LT(textRecord("3.00%", true)->position.y(), bottom->position.y() - 100) << "only the top line reads 3.00%";

  // The chart area in "STBorder" with eleven dash-dot lines across.
  const QColor border = context->skin()->GetColor("STBorder");
  // One record can hold several lines, so the lines are summed and not the records.
  int dashDot = 0, frames = 0;
  for (const auto& r : device->records()) {
    if (r.pen.color() != border)
      continue;
    if (r.kind == RecordingDevice::Kind::Line && r.pen.style() == Qt::DashDotLine)
      dashDot += r.lines.size();
    if (r.kind == RecordingDevice::Kind::Rect && r.rect == QRectF(60, 20, 400, 200))
      ++frames;
  }
  EXPECT_EQ(dashDot, 11);
  EXPECT_EQ(frames, 1);

  // The five days sit at the labels of 19 to 15 days before.
  for (int j = 0; j < 5; ++j) {
    // Index 0 is the oldest of the five days and belongs to T-19; index 4 belongs to T-15. The
    // slots up to T stay empty.
    const RecordingDevice::Record* label = textRecord(QStringLiteral("T-%1").arg(19 - j));
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(panel->pointOf(j, 3).x(), label->position.x(), 0.5) << j;
  }
  EXPECT_NE(textRecord("T"), nullptr);
  // Index 3 is 20261215 with -3 %, a full scale below the middle: 120 + 100 = 220. Index 0 is
  // 20261210 with 0 %, so it stays at 120.
  EXPECT_DOUBLE_EQ(panel->pointOf(3, 3).y(), 220) << "-3 % on the bottom line";
  EXPECT_DOUBLE_EQ(panel->pointOf(0, 3).y(), 120) << "0 % on the middle line";

  // No records: an empty chart with a zero scale.
  answerWith({});
  EXPECT_TRUE(panel->profits().isEmpty());
}

TEST_F(HisProfitPanel, TheLaterOfTwoNearPointsShowsItsPopupUntilAnotherIsHovered) {
  // The chart is 70 pixels narrower than the host, hence 130, and twenty days leave 19 gaps: 130 /
  // 19 = 6.84.
  host->resize(200, 250);  // the chart is 130 wide: days 6.84 pixels apart
  ASSERT_EQ(panel->chartArea().width(), 130);
  answerWith({{20261216, 0.01}, {20261215, 0.01}, {20261214, 0.01}});
  const QPointF first = panel->pointOf(0, panel->scaleRange());
  const QPointF second = panel->pointOf(1, panel->scaleRange());
  ASSERT_LT(second.x() - first.x(), 10);

  // Equal returns put both points at the same height, so halfway between them the mouse is equally
  // far from each, about 3.4 pixels across. The tie must go to the later day.
  moveTo(QPointF((first.x() + second.x()) / 2, first.y() + 1));
  // The popup is 180 pixels wide in a host of 200, so it has no room to the right of the point.
  // Its left edge is set 190 back, which is its width and a gap of 10.
  CHisProfitInfoDlg* popup = panel->popup();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(+popup->profitInfo().date, +panel->profits()[1].date);
  // Too close to the right edge for the popup: it opens to the left.
  EXPECT_EQ(popup->pos(), QPoint(int(second.x() - 190), int(second.y())));

  const QPointF kept = panel->mousePoint();
  moveTo(QPointF(5, 240));  // outside the chart area
  EXPECT_EQ(panel->mousePoint(), kept);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(+popup->profitInfo().date, +panel->profits()[1].date);

  moveTo(QPointF(first.x(), first.y() + 40));  // inside, near no point
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(HisProfitPanel, TheLoopbackStrategyHasTwentyDays) {
  panel->setPanelAttributeValue(5003, QStringLiteral("S1"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->profits().size() == 20; }));
  // The strict comparison also rules out two records for the same day.
  for (int j = 1; j < 20; ++j)
    EXPECT_LT(+panel->profits()[j - 1].date, +panel->profits()[j].date);
  EXPECT_LE(panel->scaleRange(), 3);
}

TEST_F(HisProfitPanel, ThePopupDrawsEitherMode) {
  // The popup is a child of the host but lives on the stack. That works because it is destroyed at
  // the end of the test body, before TearDown() deletes the host and the children it still has.
  CHisProfitInfoDlg popup(*context, host.get());
  EXPECT_EQ(popup.size(), QSize(180, 80));
  EXPECT_EQ(popup.windowType(), Qt::Widget) << "a child of the host";
  EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(+popup.profitInfo().date, 20190117);
  popup.SetInfoMode(7);
  EXPECT_EQ(popup.infoMode(), 0) << "no such mode";
  popup.SetTitleName("稳健策略");
  popup.SetProfitInfo({20261216, -0.0125});
  // Rendering into a recording device gives the texts in the order they are drawn, so the
  // comparisons below check the order as well as the wording.
  const auto texts = [&] {
    RecordingDevice d(popup.size());
    popup.render(&d);
    QStringList out;
    for (const auto& r : d.recordsOf(RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  };
  EXPECT_EQ(texts(), QStringList({"稳健策略", "时间", "20261216", "日收益率", "-1.25%"}));
  popup.SetInfoMode(1);
  // The second member is the strategy's return and the third the index's, but the index is drawn
  // first: -0.004 reads -0.40%, then 0.031 reads 3.10%.
  popup.SetBsProfit({20261215, 0.031, -0.004});
  EXPECT_EQ(texts(), QStringList({"20261215", "沪深300", "-0.40%", "策略收益率", "3.10%"}));
}
