// The similar-K page (kind 28) and its result grid against the loopback
// similar-K web functions: list answers, the refresh chain and its one-at-a-
// time rule, cells, frame and title drawing, layout, opening stocks from the
// search, the wizard, Enter and the double click, deletion while an answer
// is held back, and a screenshot.
#include <QDir>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

#include "quote/facade/config.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/similark/intelligent_k_panel.h"
#include "quote/panels/similark/similar_k_data.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/keyguy/key_guy.h"
#include "skin/skin_implement.h"
#include "quote/services/context/stock_json.h"
#include "testing/log_capture.h"
#include "testing/recording_painter.h"
#include "testing/similar_k_web.h"
#include "testing/wait.h"

#include "common/dialogs/image_button.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::LogCapture;
using orvex::testing::RecordingDevice;
using orvex::testing::SimilarKWeb;
using Kind = RecordingDevice::Kind;

namespace {

// Builds one line of a list answer, with defaults for what a case does not care about. The row's
// own period is fixed at 20240105 to 20240210 and differs from the default matched period, so a
// mix-up of the two would show.
QByteArray line(const char* stock, const char* matched, double zaf = 0.05, double rate = 0.5,
                int matchStart = 20230105, int matchEnd = 20230210, double match = 0.9) {
  return SimilarKWeb::listLine(stock, matched, matchStart, matchEnd, match, 20240105, 20240210, zaf, rate);
}

// Comparing rectangles as text prints their coordinates when a check fails, and lets a QRect be
// compared with a QRectF.
std::string text(const QRectF& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The length is bounded by the array because a code that fills it would have no terminating zero.
QString codeOf(const tagCode& s) { return QString::fromLatin1(s.code, int(qstrnlen(s.code, sizeof s.code))); }

// The parser reads a line only if it has its line end, keeps at most ten matches, and counts in
// `skipped` the complete lines it turned down. Lines beyond the tenth match do not count as
// skipped, and neither does an unfinished tail.
TEST(SimilarKAnswer, ListLines) {
  // The codes run from 000001 to 000009 and then start again, so the tenth line carries 000001
  // once more. The last check of this test relies on that.
  QByteArray twelve;
  for (int i = 0; i < 12; ++i)
    twelve += line(QByteArray("SZ00000" + QByteArray::number(i % 9 + 1)).constData(), "SH600000");
  const struct {
    const char* name;
    QByteArray answer;
    int matches;
    int skipped;
  } cases[] = {
      {"twelve valid lines keep ten", twelve, 10, 0},
      {"unknown market prefix", line("XX000001", "SH600000") + line("SZ000002", "QQ600000"), 0, 2},
      {"market without a code", line("SZ", "SH600000"), 0, 1},
      {"eight fields", "SZ000001,SH600000,20230105,20230210,0.9,20240105,20240210,0.05\r\n", 0, 1},
      {"text after the last line end", line("SZ000001", "SH600000") + "SZ000002,SH600000,1,2,3,4,5,6,7", 1, 0},
      {"no line end at all", "SZ000001,SH600000,1,2,3,4,5,6,7", 0, 0},
      {"empty answer", "", 0, 0},
  };
  for (const auto& c : cases) {
    const SKMatchParse p = ParseSKMatchList(c.answer);
    EXPECT_EQ(p.matches.size(), c.matches) << c.name;
    EXPECT_EQ(p.skipped, c.skipped) << c.name;
  }

  // Fields in order; bad numbers read 0; lower-case prefixes count.
  const SKMatchParse p = ParseSKMatchList("sz000001,SH600036,2023x105,20230210,nan,20240105,abc,-0.25,1.2\r\n");
  // A field that is not wholly a number reads 0, so "2023x105" does not become 2023, and "nan"
  // does not get through as a number either. The rate of 1.2 is kept as sent; only the cell limits
  // what is shown. The two origin dates have no field in the answer and stay 0.
  ASSERT_EQ(p.matches.size(), 1);
  const SKMatchData& m = p.matches[0];
  EXPECT_EQ(int(m.code.setcode), 0);
  EXPECT_EQ(codeOf(m.code), "000001");
  EXPECT_EQ(int(m.match_code.setcode), 1);
  EXPECT_EQ(codeOf(m.match_code), "600036");
  EXPECT_EQ(int(m.match_start), 0);
  EXPECT_EQ(int(m.match_end), 20230210);
  EXPECT_EQ(double(m.match), 0);
  EXPECT_EQ(int(m.start), 20240105);
  EXPECT_EQ(int(m.end), 0);
  EXPECT_EQ(int(m.origin_start), 0);
  EXPECT_EQ(int(m.origin_end), 0);
  EXPECT_DOUBLE_EQ(double(m.zaf), -0.25);
  EXPECT_DOUBLE_EQ(double(m.rate), 1.2);
  // The ten kept are the first ten, in order.
  const SKMatchParse first = ParseSKMatchList(twelve);
  EXPECT_EQ(codeOf(first.matches[9].code), "000001");
}

// A connected page in a host of 1000 x 700 in screen group "screen", its
// web functions on the loopback server, after its first refresh.
class IntelligentK : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // The settings are shared by the whole process, so they are copied before the changes below
    // and put back in TearDown().
    settings = similarKSettings();
    similarKSettings().timeout = std::chrono::milliseconds(3000);
    // The first refresh starts almost at once, so SetUp() can wait for it, and the next one is an
    // hour away. A test that needs another chain starts it itself, which keeps the request counts
    // exact.
    similarKSettings().firstRefresh = std::chrono::milliseconds(1);
    similarKSettings().refreshInterval = std::chrono::hours(1);
    similarKSettings().openDelay = std::chrono::milliseconds(10);
    // The web functions' addresses are written before the base set-up runs. A test that rewrites
    // this file later has to call load() on the configuration itself.
    writeApp("config/addr.xml", "<config><menu title=\"root\"/><web>" + web.webXml() +
                                    "</web><rights/><special/></config>");
    PanelFixture::SetUp();
    connectMarket();
    // The page shows its three lists with these three column sets, one each, so they are stored
    // before the page is created.
    for (int id : {9100, 9101, 9102})
      context->config().saveReportGridColumn(id, columns(id));
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(1000, 700);
    ASSERT_TRUE(host->createPanel(28, 0, nullptr));
    page = dynamic_cast<CIntelligentKPanel*>(host->panel());
    ASSERT_NE(page, nullptr);
    host->setScreenGroup("screen");
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    // Every test starts with one finished chain behind it: each of the three list functions has
    // been asked once, and the grid shows the list of item 0.
    ASSERT_TRUE(waitForChain(1));
  }
  void TearDown() override {
    // The page goes while the context it uses is still there, and before the shared settings
    // change back.
    host.reset();
    similarKSettings() = settings;
    PanelFixture::TearDown();
  }

  // The order of the items fixes the column positions that the tests use: 3 is the matched stock,
  // 4 the period, 5 the similarity, 6 the later rise and 7 the rate. The title is 32 pixels high
  // and a row 40, which the layout and painting checks count on.
  static GridColumn columns(int id) {
    GridColumn set;
    set.id = id;
    set.name = QStringLiteral("similar %1").arg(id);
    set.title = 32;
    set.cell = 40;
    const struct {
      int field, width, align;
      const char* title;
    } items[] = {{151, 36, 0, "序号"},    {0, 64, -1, "代码"},    {1, 84, -1, "名称"},
                 {290, 64, -1, "匹配"},   {291, 176, 0, "区间"},  {292, 125, 1, "相似度"},
                 {340, 125, 1, "后期涨幅"}, {289, 125, 1, "上涨概率"}};
    for (const auto& i : items) {
      GridColumnItem c;
      c.id = i.field;
      c.width = i.width;
      c.align = i.align;
      c.title = QString::fromUtf8(i.title);
      set.columns << c;
    }
    return set;
  }

  // Until `n` chains have asked the last list and no chain runs.
  bool waitForChain(int n) {
    // Both conditions are needed. The request count alone is reached while the last answer is
    // still on its way, and step 0 alone also holds before a chain has begun.
    return orvex::testing::waitUntil(
        [&] { return web.requests(SimilarKWeb::BestMatched).size() >= n && page->refreshStep() == 0; });
  }
  // Gives the grid's rows in their order as "setcode:code", for example "1:600519" for a Shanghai
  // stock and "0:002594" for a Shenzhen one.
  QStringList rowCodes() const {
    QStringList out;
    for (const tagCodeWithMultiNames& s : page->grid()->GetAllGP())
      out << QStringLiteral("%1:%2").arg(s.setcode).arg(codeOf(s));
    return out;
  }
  // Listens for "SwitchView" in the screen group.
  void listen() {
    bus = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe("screen", "SwitchView"));
    // A message sent before the subscription has reached the router would be missed, so a test
    // calls listen() before it does anything that sends.
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "screen", "SwitchView"));
  }
  BusObserver& observer() { return *bus; }
  // With no message yet the index is -1, and value() then gives a default message with an empty
  // body instead of failing.
  QByteArray lastMessage() const { return bus->messages().value(bus->count() - 1).msg; }
  // The messages are compared byte by byte, so the keys stand in the sorted order in which Qt
  // writes a JSON object: "attrs" before "type", "code" before "setcode".
  static QByteArray openMessage(int setcode, const char* code) {
    return QByteArray(R"({"attrs":[{"key":6001,"value":{"code":")") + code + R"(","setcode":)" +
           QByteArray::number(setcode) + "}}],\"type\":20}";
  }
  // The device is larger than the 1000 x 700 host, so the whole page fits. The painter is ended
  // before the records are read.
  QVector<RecordingDevice::Record> record(const std::function<void(QPainter&)>& draw) {
    RecordingDevice device(QSize(1200, 800));
    QPainter painter(&device);
    draw(painter);
    painter.end();
    return device.records();
  }
  QColor color(const char* key) const { return context->skin()->GetColor(key); }

  SimilarKSettings settings;
  // The web server is declared before the host, so it outlives the page even if a test ends early
  // and the members' destructors do the cleaning up.
  SimilarKWeb web;
  std::unique_ptr<BusObserver> bus;
  std::unique_ptr<COrvexWidget> host;
  // This points to the panel that the host owns. After host.reset() it dangles until a test sets
  // it again.
  CIntelligentKPanel* page = nullptr;
};

TEST_F(IntelligentK, TheRefreshChainFillsTheListsInOrder) {
  // Only the first function gets top=10; the others go as configured.
  ASSERT_EQ(web.requests(SimilarKWeb::MostSimilar).size(), 1);
  // The target is only the path and query of the request, which is enough for QUrl to pick out the
  // parameters.
  const QUrlQuery query(QUrl::fromEncoded(web.requests(SimilarKWeb::MostSimilar)[0].target).query());
  EXPECT_EQ(query.queryItemValue("top"), "10");
  EXPECT_EQ(query.queryItems().size(), 1);
  for (auto f : {SimilarKWeb::MostLikely, SimilarKWeb::BestMatched}) {
    ASSERT_EQ(web.requests(f).size(), 1);
    EXPECT_FALSE(web.requests(f)[0].target.contains('?')) << web.requests(f)[0].target.constData();
  }
  EXPECT_EQ(page->mostSimilar().size(), 3);
  EXPECT_EQ(page->mostLikely().size(), 3);
  EXPECT_EQ(page->bestMatched().size(), 2);
  // Item 0 is shown again with the new list.
  EXPECT_EQ(page->grid()->gridId(), 9100);
  // The domain is 9102 whichever list is shown; only the grid id tells the lists apart.
  EXPECT_EQ(page->grid()->GetDomain(), 9102);
  EXPECT_EQ(rowCodes(), (QStringList{"1:600519", "0:002594", "1:601398"}));
  EXPECT_DOUBLE_EQ(page->grid()->maxZaf(), 0.12);

  // The switch items show their lists under domain 9102.
  const struct {
    int item, grid;
    QStringList rows;
  } items[] = {{1, 9101, {"0:000333", "1:600900"}},
               {2, 9102, {"0:000001", "1:600000", "0:300750"}},
               {0, 9100, {"1:600519", "0:002594", "1:601398"}}};
  for (const auto& i : items) {
    // Item 0 comes last on purpose: it was already shown at the start, so this proves that the
    // page can go back to it. It also leaves grid 9100 for the check after the loop.
    ASSERT_TRUE(page->switchBar()->SetCurSel(i.item, true));
    EXPECT_EQ(page->grid()->gridId(), i.grid);
    EXPECT_EQ(page->grid()->GetDomain(), 9102);
    EXPECT_EQ(rowCodes(), i.rows) << i.item;
  }
  // A number without an item must leave the grid as it is and not clear it.
  page->OnSwitchItemChanged(3);  // no such item
  EXPECT_EQ(page->grid()->gridId(), 9100);
}

TEST_F(IntelligentK, AFailingRequestEndsTheChainAndTheGridKeepsItsList) {
  const QStringList shown = rowCodes();
  // The counts add up over the cases, starting from the 1, 1, 1 of the first chain. A failure of
  // the first function adds one request to it alone: 2, 1, 1. A failure of the second adds one to
  // the first two: 3, 2, 1. A failure of the third adds one to each: 4, 3, 2.
  const struct {
    SimilarKWeb::Function failing;
    int similar, likely, best;  // requests after the chain
  } cases[] = {{SimilarKWeb::MostSimilar, 2, 1, 1}, {SimilarKWeb::MostLikely, 3, 2, 1},
               {SimilarKWeb::BestMatched, 4, 3, 2}};
  for (const auto& c : cases) {
    // New answers everywhere; the failing one answers 500.
    for (auto f : {SimilarKWeb::MostSimilar, SimilarKWeb::MostLikely, SimilarKWeb::BestMatched})
      web.setAnswer(f, line("SZ000858", "SZ000002"));
    web.setAnswer(c.failing, "", 500);
    // The count is taken before the chain starts, so the wait cannot be satisfied by requests from
    // an earlier case.
    const int before = web.requests(c.failing).size();
    page->ReqData();
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] { return web.requests(c.failing).size() > before && page->refreshStep() == 0; }));
    EXPECT_EQ(web.requests(SimilarKWeb::MostSimilar).size(), c.similar) << c.failing;
    EXPECT_EQ(web.requests(SimilarKWeb::MostLikely).size(), c.likely) << c.failing;
    EXPECT_EQ(web.requests(SimilarKWeb::BestMatched).size(), c.best) << c.failing;
    // The grid was not shown again: it keeps the first chain's list, even
    // where lists behind it were replaced.
    EXPECT_EQ(rowCodes(), shown) << c.failing;
    web.setAnswer(c.failing, line("SZ000858", "SZ000002"));
  }
  // The lists behind the grid were replaced step by step as their answers came in. The most-likely
  // list got its new single row in the last case, when only the third function failed.
  EXPECT_EQ(page->mostLikely().size(), 1);
  EXPECT_EQ(codeOf(page->mostSimilar()[0].code), "000858");
}

TEST_F(IntelligentK, AnEmptyFunctionUrlEndsTheChainWithoutARequest) {
  // The page from SetUp() has to go before the addresses change, so that it cannot send a request
  // that would be counted here.
  host.reset();
  writeApp("config/addr.xml", "<config><menu title=\"root\"/><web><url title=\"今日最相似\" web=\"\"/>"
                              "</web><rights/><special/></config>");
  // The new file lists only the first function, with an empty address, and takes effect through
  // this load().
  ASSERT_TRUE(context->config().load());
  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  ASSERT_TRUE(host->createPanel(28, 0, nullptr));
  page = static_cast<CIntelligentKPanel*>(host->panel());
  // The count is taken before the settle, so it covers both the new page's own first refresh, due
  // after 1 ms, and the direct call of ReqData() below.
  const int before = web.server().requests().size();
  orvex::testing::settle(50);
  page->ReqData();
  EXPECT_EQ(page->refreshStep(), 0);
  EXPECT_EQ(web.server().requests().size(), before);
  EXPECT_TRUE(page->mostLikely().isEmpty());
}

TEST_F(IntelligentK, CellsShowTheRowsMatch) {
  // Three rows with two different stocks: SZ000001 comes first and last with different matches, so
  // the cells can show which of the two is used. The largest rise, 0.08, is that of the middle
  // row.
  QVector<SKMatchData> list;
  for (const QByteArray& l : {line("SZ000001", "SH600036", 0.04, 1.2, 20230105, 20230210, 0.5),
                              line("SH600000", "SZ000002", 0.08, 0.25, 20230105, 20230210, 0),
                              line("SZ000001", "SZ000651", 0.02, 0.6, 20210101, 20210202, 0.75)})
    list += ParseSKMatchList(l).matches;
  CIntelligentKGrid& grid = *page->grid();
  grid.SetDomain(list, 9102);
  ASSERT_EQ(rowCodes(), (QStringList{"0:000001", "1:600000", "0:000001"}));
  EXPECT_DOUBLE_EQ(grid.maxZaf(), 0.08);

  // The cell is looked up by stock and not by row, which is why a stock listed twice gives the
  // same cell for both of its rows.
  const auto cell = [&](const tagCodeWithMultiNames& s, int position) {
    CReportGrid::RowData_t data;
    return grid.FillCellData(s, 0, data, position);
  };
  const tagCodeWithMultiNames twice = stock(0, "000001");
  const tagCodeWithMultiNames other = stock(1, "600000");
  // A stock listed twice shows its later match.
  EXPECT_EQ(cell(twice, 3).text, "000651");
  EXPECT_EQ(cell(twice, 3).colorKey, "IKGRIDCODE");
  // The period is the one of the matched stock, 20210101 to 20210202, and not the row's own, which
  // is in 2024.
  EXPECT_EQ(cell(twice, 4).text, "2021.01.01-2021.02.02");
  EXPECT_EQ(cell(other, 4).text, "2023.01.05-2023.02.10");
  EXPECT_EQ(cell(other, 4).colorKey, "IKGRIDOTHER");
  EXPECT_EQ(cell(twice, 5).text, "75.00%");
  // A similarity of 0 counts as no value: the cell gets neither a text nor a bar, instead of
  // "0.00%".
  EXPECT_EQ(cell(other, 5).text, "");  // match 0
  EXPECT_FALSE(cell(other, 5).draw);
  EXPECT_EQ(cell(other, 6).text, "8.00%");
  EXPECT_EQ(cell(other, 7).text, "25.00%");
  // Other fields keep the grid's own cell.
  EXPECT_EQ(cell(other, 2).text, "浦发银行");

  // A rate of 1.2 shows 99.00% with a 99 % bar.
  list[0].rate = 1.2;
  // With a single row in the grid, the cell below belongs to row 0 without doubt, and the bar can
  // be measured against that row's rectangle.
  grid.SetDomain(QVector<SKMatchData>{list[0]}, 9102);
  const CReportGrid::CellData_t rate = cell(twice, 7);
  EXPECT_EQ(rate.text, "99.00%");
  ASSERT_TRUE(rate.draw);
  const QRectF r = grid.GetCellRect(0, 7);
  const auto drawn = record([&](QPainter& p) { rate.draw(p, 0, 7); });
  // The filled part and the background of the bar are told apart only by their brush colours.
  QVector<QRectF> up, back;
  QStringList texts;
  for (const auto& d : drawn) {
    if (d.kind == Kind::Rect && d.brush.style() != Qt::NoBrush && d.brush.color() == color("IKGRIDUP"))
      up << d.rect;
    if (d.kind == Kind::Rect && d.brush.style() != Qt::NoBrush && d.brush.color() == color("IKGRIDBACK"))
      back << d.rect;
    if (d.kind == Kind::Text)
      texts << d.text;
  }
  ASSERT_EQ(up.size(), 1);
  ASSERT_FALSE(back.isEmpty());
  // The first background rectangle spans the full length of the bar, so the filled width divided
  // by it gives the share shown: 0.99, and not the 1.2 of the data.
  const double barWidth = back.first().width();
  EXPECT_NEAR(up[0].width() / barWidth, 0.99, 0.01);
  EXPECT_GE(up[0].left(), r.left());
  EXPECT_EQ(texts, QStringList{"99.00%"});
  // A zaf bar is the row's share of the largest.
  grid.SetDomain(list, 9102);
  const CReportGrid::CellData_t zaf = cell(twice, 6);
  // The text is the row's own rise of 0.02, whatever length the bar gets from comparing it with
  // the largest, 0.08.
  EXPECT_EQ(zaf.text, "2.00%");
  // A fall below a positive largest rise keeps its text and an empty bar.
  list[1].zaf = -0.04;
  // The largest rise is now the 0.04 of the first row, since the 0.08 has become -0.04. It is
  // still positive, so the column keeps its bars.
  grid.SetDomain(list, 9102);
  const CReportGrid::CellData_t fall = cell(other, 6);
  EXPECT_EQ(fall.text, "-4.00%");
  ASSERT_TRUE(fall.draw);
  // Every segment stays inside the bar (10 px in from the left, ending
  // 80 px before the right), and the rise fills none of it.
  const QRectF fallCell = grid.GetCellRect(1, 6);
  // Widths are summed over the rectangles in the rise colour, so a rectangle of zero width would
  // be allowed but a visible one would not.
  double filledRise = 0;
  for (const auto& d : record([&](QPainter& p) { fall.draw(p, 1, 6); })) {
    if (d.kind != Kind::Rect || d.brush.style() == Qt::NoBrush)
      continue;
    // A negative share could give a rectangle with a negative width. Normalizing it turns that
    // into the area it really covers, so a bar that runs out to the left is caught by the bounds.
    const QRectF r = d.rect.normalized();
    EXPECT_GE(r.left(), fallCell.left() + 10 - 0.5) << text(d.rect);
    EXPECT_LE(r.right(), fallCell.right() - 80 + 0.5) << text(d.rect);
    if (d.brush.color() == color("IKGRIDZF"))
      filledRise += r.width();
  }
  EXPECT_EQ(filledRise, 0);

  // Without a positive zaf there are no zaf bars.
  for (SKMatchData& m : list)
    m.zaf = -std::fabs(m.zaf);
  // The rises are now -0.04, 0 and -0.02, so the largest is exactly 0 and there is nothing to
  // measure a share against. Unlike the fall above, the cells then lose their text as well as the
  // bar.
  list[1].zaf = 0;
  grid.SetDomain(list, 9102);
  EXPECT_EQ(grid.maxZaf(), 0);
  for (const auto& s : {twice, other}) {
    EXPECT_FALSE(cell(s, 6).draw);
    EXPECT_EQ(cell(s, 6).text, "");
  }
}

TEST_F(IntelligentK, LayoutFollowsTheSize) {
  // The grid keeps 100 pixels free on either side, so its width is that of the host less 200. The
  // switch bar has the same width and ends where the grid begins, at 240 + 22 = 262.
  const struct {
    int w, h;
    QRectF grid;
  } sizes[] = {{1000, 700, {100, 262, 800, 433}},
               {800, 500, {100, 262, 600, 234}},   // (500 - 253) / 40 = 6 rows
               {700, 653, {100, 262, 500, 394}}};  // exactly 10 rows
  for (const auto& s : sizes) {
    host->resize(s.w, s.h);
    EXPECT_EQ(text(*page->grid()), text(s.grid)) << s.w << "x" << s.h;
    EXPECT_EQ(text(page->switchBar()->geometry()), text(QRect(100, 240, s.w - 200, 22)));
    EXPECT_EQ(page->edit()->size(), QSize(460, 38));
    EXPECT_EQ(page->searchButton()->size(), QSize(98, 38));
  }
  host->resize(1000, 700);
  // Cells start at the grid area's left edge.
  EXPECT_EQ(text(page->grid()->GetCellRect(0, 0)), text(QRectF(100, 262 + 32, 36, 40)));
  // Row -1 is the title. Column 2 starts after the widths of the first two: 100 + 36 + 64 = 200.
  EXPECT_EQ(text(page->grid()->GetCellRect(-1, 2)), text(QRectF(200, 263, 84, 31)));
  // The edit and the button are centred as a pair with one pixel between them: 220 to 680 and 681
  // to 779, which leaves 220 pixels on the left and 221 on the right of 1000.
  EXPECT_EQ(page->edit()->pos(), QPoint(220, 182));
  EXPECT_EQ(page->searchButton()->pos(), QPoint(681, 182));
  EXPECT_EQ(page->edit()->placeholderText(), "请输入代码/简称");
  // Too small: nothing moves.
  for (QSize small : {QSize(599, 700), QSize(1000, 299)}) {
    // One side being too small is enough. Both sizes keep the places worked out for 1000 x 700,
    // since that was the last size that was laid out.
    host->resize(small);
    EXPECT_EQ(text(*page->grid()), text(QRectF(100, 262, 800, 433)));
    EXPECT_EQ(page->edit()->pos(), QPoint(220, 182));
  }
}

TEST_F(IntelligentK, PaintingDrawsTheBackgroundThenTheGridFrame) {
  host->resize(1000, 700);
  auto drawn = record([&](QPainter& p) { page->paintEvent(p); });
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_EQ(drawn.first().kind, Kind::Image);
  EXPECT_EQ(drawn.first().rect, QRectF(0, 0, 1000, 700));
  // Three rows outlined in the grid-line colour; the title's text in its
  // colour; the frame is filled first.
  int outlines = 0;
  // The titles are collected in drawing order and compared as a list, so a missing, doubled or
  // misplaced title fails the test.
  QStringList titles;
  for (const auto& d : drawn) {
    if (d.kind == Kind::Rect && d.pen.style() != Qt::NoPen && d.pen.color() == color("IKGRIDLINE") &&
        d.rect.width() == 800)
      ++outlines;
    if (d.kind == Kind::Text && d.pen.color() == color("GRIDTITLETEXT"))
      titles << d.text;
  }
  EXPECT_EQ(outlines, 3);
  // A line at the left edge of every column but the first, over the rows.
  QVector<double> lefts, expected;
  for (const auto& d : drawn)
    if (d.kind == Kind::Line && d.pen.color() == color("IKGRIDLINE"))
      for (const QLineF& l : d.lines)
        if (l.x1() == l.x2() && l.y1() == 294 && l.y2() == 294 + 3 * 40)
          lefts << l.x1();
  // The left edges come to 136, 200, 284, 348, 524, 649 and 774. The lines run from 294, just
  // below the title, to 294 + 3 * 40 = 414, so they end with the last filled row and not with the
  // grid area.
  for (int i = 1; i < 8; ++i)
    expected << page->grid()->GetCellRect(-1, i).left();
  EXPECT_EQ(lefts, expected);
  EXPECT_EQ(expected.value(0), 136);
  EXPECT_EQ(titles, (QStringList{"序号", "代码", "名称", "匹配", "区间", "相似度", "后期涨幅", "上涨概率"}));

  // At a width that is not laid out, nothing is drawn at all, not even the background.
  host->resize(599, 700);
  EXPECT_TRUE(record([&](QPainter& p) { page->paintEvent(p); }).isEmpty());
}

TEST_F(IntelligentK, ADoubleClickOpensTheRowInTheSimilarKView) {
  listen();
  host->resize(1000, 700);
  const QPointF row = page->grid()->GetCellRect(1, 2).center();  // 000002... second row
  // Qt delivers a press and a release before the double click, so the test plays the same order.
  QMouseEvent press(QEvent::MouseButtonPress, row, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  page->mousePressEvent(&press);
  QMouseEvent release(QEvent::MouseButtonRelease, row, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  page->mouseReleaseEvent(&release);
  QMouseEvent twice(QEvent::MouseButtonDblClick, row, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(page->mouseDoubleClickEvent(&twice));
  ASSERT_TRUE(observer().waitForCount(1));
  // The second row of the list at item 0 is 0:002594. A stock goes out as its code and setcode
  // under key 6001.
  EXPECT_EQ(lastMessage(), openMessage(0, "002594"));
  EXPECT_EQ(observer().messages()[0].group, "screen");

  // Outside the cells nothing is sent.
  QMouseEvent above(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(page->mouseDoubleClickEvent(&above));
  orvex::testing::settle(50);
  EXPECT_EQ(observer().count(), 1);
}

TEST_F(IntelligentK, EnterOpensTheWizardsStockOrTheHighlightedRow) {
  listen();
  host->resize(1000, 700);
  // This makes 000858 the wizard's stock. It is on no row of the grid, so the message shows which
  // of the two sources Enter has used.
  page->fillStockData(stock(0, "000858"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);

  // The wizard's visibility decides what Enter opens: its own stock while it is shown, the grid's
  // highlighted row once it is hidden.
  page->keyGuy()->show();
  ASSERT_TRUE(page->keyGuy()->isVisible());
  EXPECT_TRUE(page->preEvent(&enter));
  ASSERT_TRUE(observer().waitForCount(1));
  EXPECT_EQ(lastMessage(), openMessage(0, "000858"));

  page->keyGuy()->hide();
  // The grid's highlighted row: the third of the most-likely list.
  QMouseEvent press(QEvent::MouseButtonPress, page->grid()->GetCellRect(2, 2).center(), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  page->mousePressEvent(&press);
  QMouseEvent release(QEvent::MouseButtonRelease, press.localPos(), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  page->mouseReleaseEvent(&release);
  // This confirms the highlight before the key is sent, so a failure further down cannot come from
  // the click.
  EXPECT_EQ(codeOf(page->grid()->GetCurrentGPInfo()).toStdString(), "601398");
  EXPECT_FALSE(page->keyGuy()->isVisible());
  EXPECT_TRUE(page->preEvent(&enter));
  ASSERT_TRUE(observer().waitForCount(2));
  EXPECT_EQ(lastMessage(), openMessage(1, "601398"));
  // Each opening asked the similar-K search for its stock.
  const auto searches = web.requests(SimilarKWeb::Matches);
  // There is one search for each opening. The symbol is the code with the market prefix in lower
  // case: setcode 0 gives "sz000858" and setcode 1 gives "sh601398".
  ASSERT_EQ(searches.size(), 2);
  EXPECT_TRUE(searches[0].target.endsWith("?symbol=sz000858")) << searches[0].target.constData();
  EXPECT_TRUE(searches[1].target.endsWith("?symbol=sh601398")) << searches[1].target.constData();
  EXPECT_TRUE(web.requests(SimilarKWeb::Counts)[1].target.endsWith("?symbol=sh601398"));
}

TEST_F(IntelligentK, KeysGoToTheEdit) {
  // Keys reach the page through preEvent(). Its result tells whether the page took the key: true
  // for digits and Backspace; false for a key with Ctrl, for F5 and for a key release.
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
  QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
  EXPECT_TRUE(page->preEvent(&six));
  EXPECT_TRUE(page->preEvent(&zero));
  EXPECT_EQ(page->edit()->text(), "60");
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  // A new key event starts out accepted. Clearing that first lets the check below show that the
  // page deletes the character but leaves the event unaccepted, even though it returns true.
  back.ignore();
  EXPECT_TRUE(page->preEvent(&back));
  EXPECT_FALSE(back.isAccepted());
  EXPECT_EQ(page->edit()->text(), "6");
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier, "6");
  EXPECT_FALSE(page->preEvent(&ctrl));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  EXPECT_FALSE(page->preEvent(&f5));
  QKeyEvent released(QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, "6");
  EXPECT_FALSE(page->preEvent(&released));
  // The three refused keys must not have changed the text either.
  EXPECT_EQ(page->edit()->text(), "6");
}

TEST_F(IntelligentK, SearchingOpensTheFirstStockThatIsNotAnIndex) {
  listen();
  LogCapture log;
  // "000001" is an index in Shanghai and a bank in Shenzhen.
  page->edit()->setText("000001");
  // The same code exists in both markets; setcode 0 in the message shows that the Shenzhen stock
  // was taken and the index passed over.
  page->OnSearch();
  ASSERT_TRUE(observer().waitForCount(1));
  EXPECT_EQ(lastMessage(), openMessage(0, "000001"));
  // Only indices, or nothing: no search at all.
  const int searches = web.requests(SimilarKWeb::Matches).size();
  for (const char* text : {"399001", "123456", ""}) {
    page->edit()->setText(text);
    page->OnSearch();
  }
  orvex::testing::settle(50);
  EXPECT_EQ(web.requests(SimilarKWeb::Matches).size(), searches);
  EXPECT_EQ(observer().count(), 1);

  // A search without an answer logs the warning and sends nothing.
  for (auto f : {SimilarKWeb::Matches, SimilarKWeb::Counts}) {
    // Both functions get a good answer again in each round, and then one of them is made to fail.
    // This shows that a missing answer from either one is enough to stop the opening.
    web.setAnswer(SimilarKWeb::Matches, "sz000002,1,2,0.9,1,2,0,0|1|1|1\r\n");
    web.setAnswer(SimilarKWeb::Counts, "4,0,4\r\n");
    web.setAnswer(f, "", 404);
    log.clear();
    page->edit()->setText("600036");
    page->OnSearch();
    // The log can be checked right away because OnSearch() returns only after the search has
    // ended.
    EXPECT_TRUE(log.contains(QtWarningMsg, "没有匹配品种")) << f;
  }
  web.setAnswer(SimilarKWeb::Counts, "\r\n");  // a line end at 0 is no answer
  log.clear();
  // The edit still holds 600036 and the matches function still has its good answer from the last
  // round, so the blank count line is the only thing wrong.
  page->OnSearch();
  EXPECT_TRUE(log.contains(QtWarningMsg, "没有匹配品种"));
  orvex::testing::settle(50);
  EXPECT_EQ(observer().count(), 1);
}

TEST_F(IntelligentK, TheWizardsStockOpensAfterTheOpenDelay) {
  listen();
  QJsonObject chosen = BuildStock(stock(1, "600036"));
  // Content type 3 marks a stock. With type 4, further down, the same kind of object is ignored.
  chosen.insert("content_type", 3);
  page->keyguyFinished(chosen);
  EXPECT_EQ(page->edit()->text(), "600036");
  EXPECT_FALSE(page->keyGuy()->isVisible());
  EXPECT_EQ(codeOf(page->currentStock()), "600036");
  // The timer still runs here because no events have been handled since the call. The message can
  // only go out once the wait below lets its 10 ms pass.
  EXPECT_TRUE(page->openTimer()->isActive());
  ASSERT_TRUE(observer().waitForCount(1));
  EXPECT_EQ(lastMessage(), openMessage(1, "600036"));

  // Anything but a stock is ignored.
  QJsonObject block = BuildStock(stock(1, "880380"));
  block.insert("content_type", 4);
  page->keyguyFinished(block);
  // The earlier stock stays current, and the timer is not started again, so nothing more is
  // opened.
  EXPECT_EQ(codeOf(page->currentStock()), "600036");
  EXPECT_FALSE(page->openTimer()->isActive());
}

TEST_F(IntelligentK, OneChainAtATimeAndDeletionWhileAnAnswerIsHeld) {
  web.hold(SimilarKWeb::MostSimilar, true);
  // A tick every 5 ms replaces the hour from SetUp(). The first tick starts a chain, which stays
  // at step 1 while its answer is held.
  page->refreshTimer()->start(5);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return web.heldCount() == 1; }));
  EXPECT_EQ(page->refreshStep(), 1);
  // Ticks while the answer is held start nothing.
  orvex::testing::settle(100);
  // About twenty ticks fall into the 100 ms, and each must find the chain still running and leave
  // it alone.
  EXPECT_EQ(web.requests(SimilarKWeb::MostSimilar).size(), 2);  // the first chain's and this one
  // The page goes with its request; the late answer reaches nobody.
  host.reset();
  // The answer is let go only after the page is deleted. The test passes if handling it touches
  // nothing of the page that is gone.
  web.release();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return web.heldCount() == 0; }));
  orvex::testing::settle(50);
}

TEST_F(IntelligentK, APageDeletedDuringTheSearchSendsNothing) {
  listen();
  // The held answer keeps OpenSimilK() waiting, which gives the timer below its chance to run
  // inside that call.
  web.hold(SimilarKWeb::Matches, true);
  QTimer closer;
  closer.callOnTimeout([&] {
    // The page must not go before the search has really reached the server, so the timer looks
    // every millisecond until one request is held. It then deletes the host first and releases the
    // answer second.
    if (web.heldCount() == 1) {
      host.reset();  // the view closes while the search waits
      web.release();
      closer.stop();
    }
  });
  closer.start(1);
  // Events are handled while this call waits, so the page is deleted in the middle of its own
  // member function. When the wait ends, the function has to return without using its members or
  // sending the message.
  page->OpenSimilK(stock(0, "000002"));
  // This makes sure the page was in fact deleted during the call; otherwise the count of 0 below
  // would prove nothing.
  EXPECT_EQ(host, nullptr);
  orvex::testing::settle(50);
  EXPECT_EQ(observer().count(), 0);
}

TEST_F(IntelligentK, Screenshot) {
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    host->resize(1000, 700);
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    // Item 2 is the list whose cells include the "95.00%" that the wait below looks for.
    ASSERT_TRUE(page->switchBar()->SetCurSel(2, true));
    // Rows show their cells once their quotes are in.
    ASSERT_TRUE(orvex::testing::waitUntil([&] {
      // The page is painted into a recording device on each try, so the wait ends when the text is
      // really drawn and not just when the data has arrived.
      for (const auto& d : record([&](QPainter& p) { page->paintEvent(p); }))
        if (d.kind == Kind::Text && d.text == "95.00%")
          return true;
      return false;
    }));
    orvex::testing::settle(100);
    // The picture is taken from the real widget, after the recorded paintings have shown that the
    // rows are filled.
    const QImage image = host->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/similar_k_page_%1.png").arg(skin)));
    // The page's background image shows outside the grid.
    EXPECT_NE(QColor(image.pixel(20, 20)), QColor(Qt::black)) << skin;
  }
}

}  // namespace
