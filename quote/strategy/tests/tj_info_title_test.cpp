// The stage-statistics strip: attribute 6015, its text and its drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QTest>

#include "quote/strategy/tj_info_title.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using Orvex::TJInfo;
using Orvex::TJInfoTitle;
using orvex::testing::RecordingDevice;

namespace {

// Counts the paint events of the object it is installed on. Returning false lets the event go on,
// so the widget still paints as usual.
struct PaintCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    return false;
  }
};

// Puts the strip into a host of 800 by 30 pixels on a connected market. Tests feed it through
// setPanelAttributeValue and read back either its accessors or the records of draw().
class TitleFixture : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // A fatal failure inside a called function only leaves that function; the wrapper stops SetUp
    // here as well, before the host is built on a half-made context.
    ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(connectMarket());
    host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
    ASSERT_TRUE(host->createPanel(TJInfoTitle::kKind, 0, nullptr));
    host->resize(800, 30);
    panel = dynamic_cast<TJInfoTitle*>(host->panel());
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    // The host was built on the fixture's context, so it goes before the base class cleans up.
    host.reset();
    PanelFixture::TearDown();
  }
  // Paints straight into a recording device, so no window need be shown. The strip's paint event
  // count is not touched by this path.
  QVector<RecordingDevice::Record> draw() {
    RecordingDevice device(QSize(800, 30));
    QPainter painter(&device);
    panel->paintEvent(painter);
    // Painting is finished before the records are read from the device.
    painter.end();
    return device.records();
  }
  // One stock under key 7 is enough for a test to see that the statistics arrive along with the
  // name and the span.
  TJInfo info(const QString& name, QDate start = QDate(2019, 1, 2), QDate end = QDate(2019, 3, 29)) {
    TJInfo i;
    i.name = name;
    i.start = start;
    i.end = end;
    Orvex::TJStock s;
    s.name = QStringLiteral("平安银行");
    i.stocks.insert(7, s);
    return i;
  }

  std::unique_ptr<Orvex::COrvexWidget> host;
  // Taken from the host in SetUp and not deleted here; not to be used once the host is reset.
  TJInfoTitle* panel = nullptr;
};

}  // namespace

TEST_F(TitleFixture, StripNamesTheRangeAndTheSpan) {
  EXPECT_TRUE(draw().isEmpty()) << "nothing before the first attribute";
  const TJInfo a = info(QStringLiteral("沪深Ａ股"));
  panel->setPanelAttributeValue(6015, &a);
  EXPECT_EQ(panel->titleText(), QStringLiteral("  沪深Ａ股 (2019.01.02-2019.03.29)阶段统计结果"));
  EXPECT_EQ(panel->statistics().size(), 1);
  EXPECT_EQ(panel->statistics().value(7).name, QStringLiteral("平安银行"));

  OrvexSkin::CSkinImplement* skin = context->skin();
  ASSERT_NE(skin, nullptr);
  // Has to outlive the three pointers below, which point into it. They keep the first rectangle,
  // the first text run and the last line.
  const QVector<RecordingDevice::Record> records = draw();
  const RecordingDevice::Record* fill = nullptr;
  const RecordingDevice::Record* text = nullptr;
  const RecordingDevice::Record* line = nullptr;
  QString drawn;  // the text arrives in runs of one script each
  for (const RecordingDevice::Record& r : records) {
    if (r.kind == RecordingDevice::Kind::Rect && !fill) fill = &r;
    if (r.kind == RecordingDevice::Kind::Text) {
      if (!text) text = &r;
      drawn += r.text;
    }
    if (r.kind == RecordingDevice::Kind::Line) line = &r;
  }
  const double w = panel->width();
  ASSERT_GT(w, 500);
  ASSERT_TRUE(fill && text && line);
  EXPECT_EQ(fill->rect, QRectF(0, 0, w, 30));
  EXPECT_EQ(fill->brush.color(), skin->GetColor(QStringLiteral("GRIDTITLEBACK")));
  EXPECT_EQ(drawn, panel->titleText());
  EXPECT_EQ(text->pen.color(), skin->GetColor(QStringLiteral("GRIDTITLETEXT")));
  EXPECT_GE(text->position.x(), 0);
  // The strip is 30 high and its border runs along y = 29, so the text's baseline must stay above
  // that.
  EXPECT_LT(text->position.y(), 29);
  ASSERT_EQ(line->lines.size(), 1);
  EXPECT_EQ(line->lines[0], QLineF(0, 29, w, 29));
  EXPECT_EQ(line->pen.color(), skin->GetColor(QStringLiteral("BORDER")));
}

TEST_F(TitleFixture, EmptyNameNullDatesAndOtherAttributes) {
  // Null dates turn into empty text on both sides of the hyphen, which leaves "(-)".
  const TJInfo undated = info(QStringLiteral("银行"), QDate(), QDate());
  panel->setPanelAttributeValue(6015, &undated);
  EXPECT_EQ(panel->titleText(), QStringLiteral("  银行 (-)阶段统计结果"));

  // Another attribute or a null record changes nothing and asks no repaint.
  PaintCounter paints;
  host->installEventFilter(&paints);
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), orvex::testing::kEventMs));
  QCoreApplication::processEvents();
  // Showing the window paints it too. The count restarts after those events are handled, so what
  // follows is due to the attributes alone.
  paints.count = 0;
  const TJInfo other = info(QStringLiteral("其他"));
  panel->setPanelAttributeValue(6016, &other);
  // The cast keeps the argument a record pointer; a bare nullptr has a type of its own.
  panel->setPanelAttributeValue(6015, static_cast<const TJInfo*>(nullptr));
  // A repaint request is only posted, so the queue has to run before a count of 0 means anything.
  QCoreApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(panel->name(), QStringLiteral("银行"));
  panel->setPanelAttributeValue(6015, &other);
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, orvex::testing::kEventMs)) << "6015 repaints";
  EXPECT_EQ(panel->name(), QStringLiteral("其他"));

  // An empty name is accepted, unlike a null record: it replaces the name before, and the strip
  // then draws nothing.
  const TJInfo unnamed = info(QString());
  panel->setPanelAttributeValue(6015, &unnamed);
  EXPECT_TRUE(panel->name().isEmpty());
  EXPECT_TRUE(draw().isEmpty());
}

TEST_F(TitleFixture, LongNameIsElidedAt500Pixels) {
  const TJInfo a = info(QString(80, QChar(0x884c)));
  panel->setPanelAttributeValue(6015, &a);
  QString drawn;
  double right = 0;
  for (const RecordingDevice::Record& r : draw()) {
    if (r.kind != RecordingDevice::Kind::Text)
      continue;
    drawn += r.text;
    // The text comes in several runs, so its right edge is the largest of start plus advance over
    // them, each measured in its own font.
    right = std::max(right, r.position.x() + QFontMetricsF(r.font).horizontalAdvance(r.text));
  }
  EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
  // Only the drawing is shortened; titleText() keeps the full name.
  EXPECT_LT(drawn.size(), panel->titleText().size());
  // The half pixel allows for fractional advances.
  EXPECT_LE(right, 500.5);
}

// The list below the strip shows another category or block: the strip
// names it and keeps the span its figures cover.
TEST_F(TitleFixture, TheNameFollowsTheDomainOfTheList) {
  const int user = comm().CreateBlock("我的板块", "wdbk");
  ASSERT_GT(user, 9999);
  // Attribute 4008 carries the domain of the list. It renames the strip only after a 6015 has
  // brought a name.
  panel->setPanelAttributeValue(4008, 6);
  EXPECT_TRUE(panel->name().isEmpty()) << "nothing to head before a calculation";
  EXPECT_TRUE(draw().isEmpty());

  const TJInfo a = info(QStringLiteral("沪深Ａ股"));
  panel->setPanelAttributeValue(6015, &a);
  struct Case {
    int domain;
    QString name;  // empty: the name before stays
  };
  // The order matters, as each case starts from the name the one before left: the three domains
  // without a name come after 9002 and must keep 自选股.
  QVector<Case> cases{{user, QStringLiteral("我的板块")}, {0, QStringLiteral("上证Ａ股")},
                      {9002, QStringLiteral("自选股")}, {user + 1, {}}, {5000, {}}, {-1, {}}};
  const QVector<Orvex::BlockData>& areas = context->config().getAllAreaBlock();
  // An area block's domain is 100 plus its index. The case is added only if the configuration has
  // such blocks.
  if (!areas.isEmpty())
    cases.append({100 + areas.first().index, Orvex::GetStockNameByLocale(areas.first().stock, QLocale())});
  QString before = panel->name();
  for (const Case& c : cases) {
    panel->setPanelAttributeValue(4008, c.domain);
    const QString expected = c.name.isEmpty() ? before : c.name;
    EXPECT_EQ(panel->name(), expected) << c.domain;
    // The dates stay those of the last 6015 whatever the domain.
    EXPECT_EQ(panel->titleText(), QStringLiteral("  %1 (2019.01.02-2019.03.29)阶段统计结果").arg(expected)) << c.domain;
    before = panel->name();
  }
  // A new calculation names its own range again.
  panel->setPanelAttributeValue(6015, &a);
  EXPECT_EQ(panel->name(), QStringLiteral("沪深Ａ股"));
}

// The list tells its linked panels its domain when the user moves it to
// another block; the strip takes it from the senders its host lists only.
TEST_F(TitleFixture, TheListsDomainMessageRenamesTheStrip) {
  const int user = comm().CreateBlock("银行股", "yhg");
  ASSERT_GT(user, 9999);
  host->setObjectName(QStringLiteral("tjtitle"));
  // Lists the object names whose messages the strip accepts; the two groups set below are the
  // group and topic that send() uses by default.
  host->setProperty("__event__", QStringList{QStringLiteral("grid")});
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  const TJInfo a = info(QStringLiteral("沪深Ａ股"));
  panel->setPanelAttributeValue(6015, &a);

  orvex::testing::BusObserver sender(context->RouterName());
  auto send = [&](const QJsonObject& o, const QByteArray& topic = "in") {
    sender.endpoint().sendMessage("view", topic, QJsonDocument(o).toJson(QJsonDocument::Compact));
  };
  // The defaults give a message the strip accepts, so each refused one below departs from it in a
  // single respect.
  auto domain = [](int value, const char* from, const char* cmd = "AttributeChanged", int key = 4008) {
    return QJsonObject{{"cmd", cmd}, {"key", key}, {"value", value}, {"sender", from}};
  };
  // Sends again on each try, since a message sent before the link is up could be lost. Repeating
  // the same domain does no harm.
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    send(domain(user, "grid"));
    return panel->name() == QStringLiteral("银行股");
  })) << qPrintable(panel->name());
  EXPECT_EQ(panel->titleText(), QStringLiteral("  银行股 (2019.01.02-2019.03.29)阶段统计结果"));

  // An unlisted sender (names compare with case), another command or key,
  // another topic, a text that is no JSON object: nothing.
  send(domain(0, "Grid"));
  // Domain 0 has a name of its own, 上证Ａ股, so any of these messages would show in the strip if it
  // were taken.
  send(domain(0, "other"));
  send(domain(0, "grid", "Changed"));
  send(domain(0, "grid", "AttributeChanged", 4009));
  send(domain(0, "grid"), "out");
  // An array with the right key and value, but not an object.
  sender.endpoint().sendMessage("view", "in", "[4008, 0]");
  // There is no event to wait for when nothing should happen, so the messages get a fixed time to
  // arrive before the name is checked.
  orvex::testing::settle(300);
  EXPECT_EQ(panel->name(), QStringLiteral("银行股"));
  // Sent once only, as the link is known to work by now.
  send(domain(9002, "grid"));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return panel->name() == QStringLiteral("自选股"); }))
      << "the list's next message still arrives";
}
