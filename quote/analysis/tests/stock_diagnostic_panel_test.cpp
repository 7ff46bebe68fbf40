// The stock diagnosis panel (kind 64) against the loopback quote server:
// the score request, the answer rows and their drawing (bars, grades,
// places, the no-data text), the industry grid, the stock changes it
// follows, the view switch, answers of an earlier stock, input forwarding
// and screenshots in both skins.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/analysis/stock_diagnostic_panel.h"
#include "quote/facade/config.h"
#include "quote/grid/report_grid.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Each pair becomes 12 bytes without padding: the double as the host stores it, then the place as
// a little-endian 32-bit number. Going through a char array keeps the compiler from padding the
// record to 16 bytes, so seven rows make exactly 84.
QByteArray rowsOf(const QVector<QPair<double, int>>& rows) {
  QByteArray out;
  for (const auto& r : rows) {
    char bytes[12];
    std::memcpy(bytes, &r.first, 8);
    const qint32 place = qToLittleEndian(qint32(r.second));
    std::memcpy(bytes + 8, &place, 4);
    out += QByteArray(bytes, 12);
  }
  return out;
}

// Only the first score varies. The other six scores and all places are fixed, so a test can tell
// the first row by its score and still find texts such as the third or sixtieth place.
QVector<QPair<double, int>> seven(double first) {
  return {{first, 3}, {60, 10}, {70, 20}, {80, 30}, {90, 40}, {10, 50}, {20, 60}};
}

// The payload here begins with the two-byte market, so the code starts at offset 2. It is read up
// to its NUL, or for the full 32 bytes when there is none.
QByteArray codeOfPayload(const QuoteRequestFrame& r) {
  return QByteArray(r.payload.constData() + 2, int(qstrnlen(r.payload.constData() + 2, 32)));
}

// Tests set the server's answer first, then create the panel with make(), then judge it by the
// recorded drawing. Tests that need an empty first answer, or must act before the first answer is
// in, build the host themselves, because make() waits for rows.
class Diagnosis : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    // The columns are saved under the id the panel's grid uses before any panel exists. The title
    // height of 28 and the cell height of 20 also fix where the mouse test has to click.
    GridColumn set;
    set.id = CStockDiagnosticPanel::kGridId;
    set.name = QStringLiteral("industry");
    set.title = 28;
    set.cell = 20;
    const struct {
      int field, width, align;
      const char* title;
    } items[] = {{151, 40, 0, "序号"}, {0, 66, -1, "代码"}, {1, 80, -1, "名称"}, {14, 72, 1, "涨幅%"}, {6, 76, 1, "现价"}};
    for (const auto& i : items) {
      GridColumnItem item;
      item.id = i.field;
      item.width = i.width;
      item.align = i.align;
      item.title = QString::fromUtf8(i.title);
      set.columns << item;
    }
    context->config().saveReportGridColumn(set.id, set);
  }
  // The host and the observer were built on the fixture's context, so both go while the base
  // fixture is still up. The panel pointer is dangling from the first reset on.
  void TearDown() override {
    host.reset();
    bus.reset();
    PanelFixture::TearDown();
  }
  // Answers 20150 with `rows` for every stock.
  void answerRows(const QVector<QPair<double, int>>& rows) {
    const QByteArray body = rowsOf(rows);
    // The handler runs at later requests, after this function has returned, so it captures the
    // body by value. A further call of answerRows puts a new answer in place of the old one.
    server.onRequest(20150, [body](const QuoteRequestFrame& r) {
      return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
  }
  // Counts over everything the server has recorded since the test began, so tests note the number
  // before a step and compare with it afterwards.
  int levelRequests() const {
    int n = 0;
    for (const QuoteRequestFrame& r : server.requests())
      n += r.type == 20150;
    return n;
  }
  // A panel of 1200 x 800 in screen group "screen", message group "msg",
  // inner group "inner", its first answer in.
  void make() {
    // This function returns void because gtest's ASSERT macros can only be used in such functions.
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName("diagnosis");
    host->resize(1200, 800);
    host->setScreenGroup("screen");
    host->setMessageGroup("msg");
    host->setInnerGroup("inner");
    // Lists the senders whose stock changes the panel follows: "chart" is obeyed, "other" is not.
    host->setProperty("__event__", QStringList{"chart"});
    // Noted before the panel is created, because creation already sends the first request and a
    // later count could include it.
    const int before = levelRequests();
    ASSERT_TRUE(host->createPanel(64, 0, nullptr));
    panel = dynamic_cast<CStockDiagnosticPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
    // The host is not shown here, so the panel is handed its resize directly. The layout the tests
    // measure comes from this 1200 x 800 size.
    QResizeEvent resize(host->size(), host->size());
    panel->resizeEvent(&resize);
    // Both conditions are needed: a request newer than the noted count, and rows that have come
    // in. With an empty answer this wait would run out and fail.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() > before && !panel->rows().isEmpty(); }));
  }
  // Draws into a device that records each command, so tests can compare exact rectangles, brushes
  // and texts rather than pixels. The painter is ended before the records are read.
  QVector<RecordingDevice::Record> paint() {
    RecordingDevice device(host->size());
    QPainter painter(&device);
    panel->paintEvent(painter);
    painter.end();
    return device.records();
  }
  // Paints anew at each call, so the list shows the panel's state at that moment. Keep the result
  // when several checks are to look at the same drawing.
  QStringList texts() {
    QStringList out;
    for (const auto& r : paint())
      if (r.kind == Kind::Text)
        out << r.text;
    return out;
  }
  // The bars: the left halves of their mirrored gradients (from the
  // track's left edge, in the bar colours), doubled.
  QVector<QRectF> bars() {
    const QColor barColour = context->skin()->GetColor("StockDiagColor1");
    QVector<QRectF> out;
    for (const auto& r : paint()) {
      const QGradient* g = r.brush.gradient();
      // The track starts at x = 155, so a bar with some width matches once, by its left half. A
      // score of 50 is drawn 52.75 wide there and comes back as 105.5. The tolerance absorbs
      // floating-point error in the position.
      if (r.kind == Kind::Rect && g && !g->stops().isEmpty() && g->stops().first().second == barColour &&
          std::abs(r.rect.x() - 155) < 0.01)
        out << QRectF(r.rect.x(), r.rect.y(), 2 * r.rect.width(), r.rect.height());
    }
    return out;
  }
  // Replaces any earlier observer together with the messages it had collected, and returns only
  // once the subscription is live. Without that wait a message sent right afterwards could be
  // missed.
  void listen(const QByteArray& group, const QByteArray& topic) {
    bus = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe(group, topic));
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), group, topic));
  }
  // Sends through the observer's endpoint, so listen() has to come first. The group is "msg" and
  // the market is 1 in each message; topic, sender, code and command are what the tests vary.
  void publish(const QByteArray& topic, const QByteArray& sender, const char* code, const char* cmd = "StockChanged") {
    const QJsonObject message{{"cmd", cmd}, {"sender", QString::fromLatin1(sender)},
                              {"stock", QJsonObject{{"setcode", 1}, {"code", code}}}};
    bus->endpoint().sendMessage("msg", topic, QJsonDocument(message).toJson(QJsonDocument::Compact));
  }

  std::unique_ptr<BusObserver> bus;
  std::unique_ptr<COrvexWidget> host;
  // Borrowed from the host and valid only until the host is reset.
  CStockDiagnosticPanel* panel = nullptr;
};

TEST_F(Diagnosis, ANewPanelAsksForTheScoresOf000001) {
  make();
  EXPECT_EQ(QString::fromLatin1(panel->currentStock().code), "000001");
  EXPECT_EQ(int(panel->currentStock().setcode), 0);
  // The loop overwrites this at each match, so it ends up holding the latest score request.
  QuoteRequestFrame asked;
  for (const QuoteRequestFrame& r : server.requests())
    if (r.type == 20150)
      asked = r;
  // The 36-byte payload: type, market, code NUL-padded.
  ASSERT_EQ(asked.raw.size(), 29 + 36);
  // The body follows 29 leading bytes and is 2 + 2 + 32 = 36 bytes long. Unlike the payload used
  // by codeOfPayload, it still has the type in front, so the code starts at offset 4.
  const QByteArray payload = asked.raw.mid(29);
  EXPECT_EQ(qFromLittleEndian<qint16>(payload.constData()), 20150);
  EXPECT_EQ(qFromLittleEndian<qint16>(payload.constData() + 2), 0);
  // Six characters and 26 NULs fill the 32-byte field. Comparing the whole field also catches
  // stray bytes after the code.
  EXPECT_EQ(payload.mid(4), QByteArray("000001") + QByteArray(26, '\0'));
  // The loopback market's seven rows; 000001's industry with its members.
  EXPECT_EQ(panel->rows().size(), 7);
  EXPECT_EQ(panel->industryBlock().index, 0);
  EXPECT_EQ(panel->industryStocks().size(), 4);
  ASSERT_NE(panel->grid(), nullptr);
  EXPECT_EQ(panel->grid()->GetDomain(), 200);
  EXPECT_EQ(panel->grid()->GetAllGP().size(), 4);
  EXPECT_EQ(bars().size(), 7);
}

TEST_F(Diagnosis, DrawsBarsGradesAndPlaces) {
  answerRows(seven(50));
  make();
  const QVector<QRectF> drawn = bars();
  ASSERT_EQ(drawn.size(), 7);
  EXPECT_DOUBLE_EQ(drawn[0].width(), 105.5);  // 50 of 211
  EXPECT_DOUBLE_EQ(drawn[0].y(), 179);
  // Rows are 38 pixels apart, so the seventh bar starts at 179 + 228 = 407.
  EXPECT_DOUBLE_EQ(drawn[6].y(), 179 + 6 * 38);
  const QStringList t = texts();
  EXPECT_TRUE(t.contains("50.00"));
  EXPECT_TRUE(t.contains("第3名"));
  EXPECT_TRUE(t.contains("第60名"));
  EXPECT_TRUE(t.contains("综    合:"));
  EXPECT_TRUE(t.contains("主力动向:"));
  EXPECT_EQ(t.filter("业行业,共4支股票)").size(), 1);
  EXPECT_TRUE(t.contains("60"));
  EXPECT_EQ(t.count("E"), 2);  // the grade, twice

  // The cases sit on the edges of the bands: 95 is still B and 95.01 is A, while 20 is still G.
  // NaN falls into the lowest grade.
  const struct {
    double score;
    const char* grade;
  } grades[] = {{95, "B"}, {95.01, "A"}, {20, "G"}, {85.5, "B"}, {std::numeric_limits<double>::quiet_NaN(), "G"}};
  for (const auto& g : grades) {
    answerRows(seven(g.score));
    // Setting the stock the panel already shows still makes it ask again, which is how the new
    // answer gets in.
    panel->setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
    ASSERT_TRUE(orvex::testing::waitUntil([&] {
      const double s = panel->rows().value(0).score;
      // NaN is not equal to itself, so a plain comparison would never end the wait for that case.
      return std::isnan(g.score) ? std::isnan(s) : s == g.score;
    })) << g.score;
    // The fixed rows hold a score of 20 as well, which would be a G, yet the count stays at two.
    // The letters therefore come from the first row alone.
    EXPECT_EQ(texts().count(g.grade), 2) << g.score;
  }
  // NaN draws as 0: no bar width, the value from the track's left edge.
  EXPECT_DOUBLE_EQ(bars()[0].width(), 0);
  EXPECT_TRUE(texts().contains("0.00"));
}

// A score's value is drawn at its bar, whether it fits inside the bar
// (right-aligned there) or not (from the track's left edge): its ink lies
// within the bar's height.
TEST_F(Diagnosis, EachValueLiesAtItsBar) {
  answerRows(seven(50));
  make();
  // The scores cover both placements of the text: 100 fills the whole 211-pixel track, while 3
  // gives a bar of only 6.33 pixels, too narrow for its own value.
  for (double score : {12.12, 50.0, 3.0, 0.0, 100.0, 7.5}) {
    answerRows(seven(score));
    panel->setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->rows().value(0).score == score; })) << score;
    const QString value = QString::number(score, 'f', 2);
    // This is the full track, not the filled part, since a value that doesn't fit into its bar is
    // drawn past the bar's end.
    const QRectF bar(155, 179, 211, 18);  // the first row's track
    int found = 0;
    for (const auto& r : paint()) {
      // The same text further down belongs to something else. The cut is at 197 + 20 = 217, which
      // is where the second row's bar begins.
      if (r.kind != Kind::Text || r.text != value || orvex::testing::inkBox(r).top() > bar.bottom() + 20)
        continue;
      ++found;
      const QRectF ink = orvex::testing::renderedInkBox(r);
      EXPECT_GE(ink.top(), bar.top()) << qPrintable(value);
      EXPECT_LE(ink.bottom(), bar.bottom()) << qPrintable(value);
      EXPECT_GE(ink.left(), bar.left()) << qPrintable(value);
    }
    // Without this count a value that was not drawn at all would pass, because the loop would have
    // nothing to check.
    EXPECT_EQ(found, 1) << qPrintable(value);
  }
}

TEST_F(Diagnosis, FewerThanTwoRowsShowNoData) {
  for (int rows : {0, 1}) {
    QVector<QPair<double, int>> r = seven(70);
    // Cuts the seven rows down to none or to the first one.
    r.resize(rows);
    answerRows(r);
    // The previous round's host goes before the count is taken, so the next request can only come
    // from the new panel.
    host.reset();
    const int before = levelRequests();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(1200, 800);
    ASSERT_TRUE(host->createPanel(64, 0, nullptr));
    panel = dynamic_cast<CStockDiagnosticPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
    QResizeEvent resize(host->size(), host->size());
    panel->resizeEvent(&resize);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() > before; }));
    // An empty answer leaves the rows as they were, so there is no change to wait for. After the
    // request is seen, a fixed pause gives the answer time to arrive.
    orvex::testing::settle(300);
    EXPECT_EQ(panel->rows().size(), rows);
    const QStringList t = texts();
    // The whole list is compared: the message replaces captions, grades and places alike. A single
    // row is received and kept, as the size check shows, but is not drawn.
    EXPECT_EQ(t, QStringList{"000001无评级数据!"}) << rows;
    EXPECT_TRUE(bars().isEmpty());
  }
}

TEST_F(Diagnosis, AShortAnswerShowsTheMissingRowsCaptionOnly) {
  answerRows({{80, 1}, {70, 2}, {60, 3}});
  make();
  EXPECT_EQ(bars().size(), 3);
  const QStringList t = texts();
  EXPECT_TRUE(t.contains("主力动向:"));
  // The pattern is anchored at both ends, so only texts that are a place and nothing else are
  // counted: one for each of the three rows received.
  EXPECT_EQ(t.filter(QRegularExpression("^第\\d+名$")).size(), 3);
}

TEST_F(Diagnosis, AStockOfNoKindAsksNothing) {
  make();
  const int before = levelRequests();
  // Has to be in place before the stock is set. The message box is answered inside that call, as
  // the check directly after it already finds the dialog seen.
  orvex::testing::DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  panel->setPanelAttributeValue(kAttributeStock, context->invalidStock());
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, "未找到指定品种!");
  orvex::testing::settle(100);
  // The refused stock sends no request, and the grid keeps the domain and the four members of the
  // stock before it.
  EXPECT_EQ(levelRequests(), before);
  EXPECT_EQ(panel->grid()->GetDomain(), 200);
  EXPECT_EQ(panel->industryStocks().size(), 4);
}

TEST_F(Diagnosis, FollowsStockChangesOfListedSenders) {
  make();
  listen("msg", "inner");
  const int before = levelRequests();
  // Another sender, another topic, another command: nothing.
  publish("inner", "other", "600519");
  publish("outer", "chart", "600519");
  publish("inner", "chart", "600519", "PanelChanged");
  // That nothing happens can't be waited for, so the messages get a fixed time to arrive before
  // the count is checked.
  orvex::testing::settle(200);
  EXPECT_EQ(levelRequests(), before);
  EXPECT_EQ(QString::fromLatin1(panel->currentStock().code), "000001");

  publish("inner", "chart", "600519");
  // The wait is for exactly one more request, so a late reaction to one of the three ignored
  // messages would not go unnoticed.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() == before + 1; }));
  EXPECT_EQ(QString::fromLatin1(panel->currentStock().code), "600519");
  EXPECT_EQ(panel->grid()->GetDomain(), 201);
  EXPECT_EQ(panel->industryStocks().size(), 2);
  EXPECT_EQ(codeOfPayload(server.requests().last()), "600519");

  // A stock in no industry: the block and domain stay, no members.
  publish("inner", "chart", "688001");
  // The request for the scores goes out even though the stock has no industry. The count still
  // runs from the start of the test, hence plus 2.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() == before + 2; }));
  EXPECT_EQ(panel->grid()->GetDomain(), 201);
  EXPECT_EQ(panel->industryStocks().size(), 0);
  EXPECT_TRUE(texts().filter("业行业,共0支股票)").size() == 1);
}

TEST_F(Diagnosis, TheWizardAndOnLook) {
  make();
  const int before = levelRequests();
  // This choice carries a complete stock and differs from the next one in its content type too:
  // type 2 is ignored, type 3 is taken.
  panel->keyguyFinished({{"content_type", 2}, {"setcode", 1}, {"code", "600519"}});
  orvex::testing::settle(100);
  EXPECT_EQ(levelRequests(), before);
  panel->keyguyFinished({{"content_type", 3}, {"setcode", 1}, {"code", "600036"}});
  // The stock changes within the call itself, so it is checked before any waiting. Only the
  // request needs time to reach the server.
  EXPECT_EQ(QString::fromLatin1(panel->currentStock().code), "600036");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() == before + 1; }));

  // The subscription has to stand before OnLook publishes, or the message would have no receiver.
  listen("screen", "SwitchView");
  panel->OnLook();
  ASSERT_TRUE(bus->waitForCount(1));
  // The exact text can be compared because QJsonObject keeps its keys sorted, so "code" comes
  // before "setcode" and "attrs" before "type".
  EXPECT_EQ(bus->messages()[0].msg, R"({"attrs":[{"key":6001,"value":{"code":"600036","setcode":1}}],"type":2})");
}

TEST_F(Diagnosis, AnAnswerOfAnEarlierStockIsDropped) {
  // 000001's answer comes late; 600519's at once.
  server.onRequest(20150, [](const QuoteRequestFrame& r) {
    const bool late = codeOfPayload(r) == "000001";
    // The first score tells whose answer is shown: 11 for 000001, 77 for 600519.
    QuoteAnswerFrame a = orvex::testing::answerTo(r, rowsOf(seven(late ? 11 : 77)));
    a.delayMs = late ? 600 : 0;
    return QList<QuoteAnswerFrame>{a};
  });
  // Built by hand because make() would wait for the rows of 000001, and the late answer would then
  // no longer be late.
  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  host->resize(1200, 800);
  ASSERT_TRUE(host->createPanel(64, 0, nullptr));
  panel = dynamic_cast<CStockDiagnosticPanel*>(host->panel());
  ASSERT_NE(panel, nullptr);
  // The stock is switched while the first request is still unanswered, so two answers are under
  // way and the older one arrives last.
  panel->setPanelAttributeValue(kAttributeStock, stock(1, "600519"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->rows().isEmpty(); }));
  EXPECT_EQ(panel->rows()[0].score, 77);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return levelRequests() == 2; }));
  orvex::testing::settle(900);  // A's answer has come and gone
  EXPECT_EQ(panel->rows()[0].score, 77);
}

TEST_F(Diagnosis, TheGridTakesTheLeftButtonOnly) {
  make();
  const QRectF grid = QRectF(*panel->grid());
  EXPECT_EQ(grid, QRectF(526, 209, 625, 262));
  // The point is at y = 209 + 28 + 40 + 10 = 287, the middle of the third 20-pixel row.
  const QPointF row(600, grid.top() + 28 + 20 * 2 + 10);  // below the title, the third row
  QMouseEvent right(QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mousePressEvent(&right));
  QMouseEvent rightUp(QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mouseReleaseEvent(&rightUp));
  // Taken after the right button's events, so the comparison at the end measures the left click
  // alone.
  const tagCodeWithMultiNames before = panel->grid()->currentStock();
  QMouseEvent left(QEvent::MouseButtonPress, row, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  panel->mousePressEvent(&left);
  QMouseEvent leftUp(QEvent::MouseButtonRelease, row, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  panel->mouseReleaseEvent(&leftUp);
  EXPECT_NE(panel->grid()->currentStock().nkey, before.nkey);
}

TEST_F(Diagnosis, BelowSixHundredPixelsNothingIsDrawn) {
  make();
  // One pixel under the limit. Only the panel is told of the new width; the recording device keeps
  // the host's 1200 x 800, so an empty record means the panel itself drew nothing.
  QResizeEvent narrow(QSize(599, 800), host->size());
  panel->resizeEvent(&narrow);
  EXPECT_TRUE(paint().isEmpty());
  // The grid keeps the rectangle of the last layout that was wide enough.
  EXPECT_EQ(QRectF(*panel->grid()), QRectF(526, 209, 625, 262));
}

TEST_F(Diagnosis, TheValuationTable) {
  make();
  RecordingDevice device(host->size());
  QPainter painter(&device);
  // Called directly with a rectangle of its own, so the records hold this table and nothing else
  // of the panel.
  panel->DrawXDGZGrid(painter, QRectF(10, 20, 500, 130));
  painter.end();
  QStringList t;
  int lines = 0;
  for (const auto& r : device.records()) {
    if (r.kind == Kind::Text && !r.text.trimmed().isEmpty())
      t << r.text;
    // The comparison adds 1 for a line and 0 for anything else.
    lines += r.kind == Kind::Line;
  }
  EXPECT_EQ(lines, 8);
  EXPECT_EQ(t, (QStringList{"市盈率", "市净值", "市现值", "市销值", "个股", "行业", "市场"}));
}

TEST_F(Diagnosis, Screenshots) {
  make();
  // QImage::save does not create missing directories.
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    return !panel->grid()->GetAllGP().isEmpty();
  }));
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    orvex::testing::settle(200);
    const QImage image = host->grab().toImage();
    // The point lies in the gap between the end of the bar tracks at 155 + 211 = 366 and the
    // grid's left edge at 526, so it has to show the bare background of the current skin.
    EXPECT_EQ(image.pixelColor(500, 300), context->skin()->GetColor("BACK")) << skin;
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/stock_diagnostic_panel_%1.png").arg(skin))) << skin;
  }
}

}  // namespace
