// Every quote panel kind of the shipped tool box, placed on a user page by
// its tile and fed by the loopback market: each comes up as its own class
// (no stand-in), asks the market for its data (for the page's stock where
// it shows one stock) and draws what the answers carry. And the stock typed
// over a page reaching its panels by link group.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "app/views/pages/grid_widget.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/panel_editor.h"
#include "app/views/pages/panel_tool_box.h"
#include "app/views/pages/tests/pages_fixture.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/base/base_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "testing/image_colours.h"
#include "testing/wait.h"

namespace {

using orvex::testing::colourCount;
using orvex::testing::QuoteRequestFrame;

const QJsonObject kStock{{"setcode", 1}, {"code", "600000"}};

// One tile of the tool box: its label, its panel kind, whether it shows one
// stock (then it takes the page's and its requests name it), whether it asks
// the market itself (else it draws from the start-up's data), and the
// request types of which one carries its data (any request naming the
// stock when empty).
struct TileCase {
  const char* label;
  int kind;
  int oneStock;  // 2: given the page's stock, shows it among others
  bool asks;
  QList<qint16> requests;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.kind; }

class PagePanels : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    quoteLevel = 2;  // the Level-2 kinds get their depth and streams
    PanelFixture::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::copy(SHIPPED_TOOLBOX, folders.appFile("config/toolbox.json")));
    connectMarket();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pagestest::setUpPageEditor(*context));
    page = std::make_unique<CLayoutEditWidget>(QByteArrayLiteral("screen"), nullptr);
    page->resize(1400, 900);
    page->createEmpty();
    page->show();
    toolBox.loadToolbox();
    toolBox.setRelatePanel(page.get());
  }
  void TearDown() override {
    page.reset();
    pagestest::tearDownPageEditor();
    PanelFixture::TearDown();
  }

  // The tile of that label in any tab of the tool box.
  CGridItem* tile(const QString& label) const {
    QTabWidget* tabs = toolBox.tabWidget();
    for (int i = 0; i < tabs->count(); ++i)
      if (auto* grid = qobject_cast<CGridWidget*>(tabs->widget(i)))
        if (CGridItem* item = grid->getItemByLabel(label))
          return item;
    return nullptr;
  }
  // Clicks the tile and returns the frame it placed (null when none).
  CPanelEditor* place(const QString& label) {
    CGridItem* item = tile(label);
    if (!item)
      return nullptr;
    const int before = page->editors().size();
    emit item->clicked();
    const QList<CPanelEditor*> frames = page->editors();
    return frames.size() == before + 1 ? frames.last() : nullptr;
  }
  static Orvex::COrvexWidget* hostOf(CPanelEditor* frame) {
    return frame ? qobject_cast<Orvex::COrvexWidget*>(frame->panelWidget()) : nullptr;
  }
  // The requests that came after the first `from`, of one of the types,
  // naming the code when it is not empty.
  QList<QuoteRequestFrame> requestsSince(int from, const QList<qint16>& types,
                                         const QByteArray& code) const {
    QList<QuoteRequestFrame> out;
    const QList<QuoteRequestFrame> all = server.requests();
    for (int i = from; i < all.size(); ++i)
      if ((types.isEmpty() || types.contains(all[i].type)) &&
          (code.isEmpty() || all[i].payload.contains(code)))
        out.append(all[i]);
    return out;
  }
  QString typesSince(int from) const {
    QSet<qint16> seen;
    const QList<QuoteRequestFrame> all = server.requests();
    for (int i = from; i < all.size(); ++i)
      seen.insert(all[i].type);
    QStringList out;
    for (qint16 t : seen)
      out << QString::number(t);
    return out.join(',');
  }

  CPanelToolBox toolBox;
  std::unique_ptr<CLayoutEditWidget> page;
};


class EveryTile : public PagePanels, public ::testing::WithParamInterface<TileCase> {};

TEST_P(EveryTile, ComesUpAsItsClassAndFillsFromTheMarket) {
  const TileCase& c = GetParam();
  const int mark = server.requests().size();
  CPanelEditor* frame = place(QString::fromUtf8(c.label));
  Orvex::COrvexWidget* host = hostOf(frame);
  ASSERT_NE(host, nullptr) << "no frame for the tile";
  ASSERT_NE(host->panel(), nullptr);
  const Orvex::PanelKind* kind = Orvex::FindPanelKind(c.kind);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(host->panelType(), c.kind);
  EXPECT_EQ(QString::fromLatin1(host->panel()->metaObject()->className()).section("::", -1),
            QString::fromLatin1(kind->className));
  if (c.oneStock) {
    EXPECT_GE(page->followStock(kStock), 1);
  }
  const QByteArray code = c.oneStock ? QByteArrayLiteral("600000") : QByteArray();
  int colours = 0;
  const bool filled = orvex::testing::waitUntil(
      [&] {
        if (c.oneStock == 1 && QByteArray(host->panel()->currentStock().code) != code)
          return false;
        // Requests of a listed type need not carry the code as text.
        if (c.asks &&
            requestsSince(mark, c.requests, c.requests.isEmpty() ? code : QByteArray()).isEmpty())
          return false;
        colours = colourCount(host->grab().toImage());
        return colours > 3;
      },
      orvex::testing::kEventMs, 50);
  EXPECT_TRUE(filled) << "asked: " << qPrintable(typesSince(mark)) << "; colours " << colours
                      << "; stock " << host->panel()->currentStock().code;
}

// The kinds a page hosts, as the shipped tool box offers them ("自选股" is
// the quote list of "行情报价" on the watch list).
INSTANTIATE_TEST_SUITE_P(
    ShippedToolBox, EveryTile,
    ::testing::Values(TileCase{"K线", 8, true, true, {20201}},
                      TileCase{"分时", 7, true, true, {}},
                      TileCase{"分笔", 5, true, true, {4069}},
                      TileCase{"逐笔", 6, true, true, {}},
                      TileCase{"五档盘口", 3, true, true, {134, 135}},
                      TileCase{"十档盘口", 4, true, true, {134, 135}},
                      TileCase{"行情报价", 1, false, true, {1727}},
                      TileCase{"基本面", 17, true, false, {}},
                      TileCase{"个股报价", 2, true, true, {134, 135}},
                      TileCase{"迷你盘口", 41, true, true, {134, 135}},
                      TileCase{"分价表", 9, true, true, {1365}},
                      TileCase{"分时明细", 10, true, true, {134, 135}},
                      TileCase{"指数行情", 23, false, true, {134}},
                      TileCase{"千档盘口", 40, true, true, {}},
                      TileCase{"资金地图", 36, false, true, {2015, 2008}},
                      TileCase{"市场全景", 640, false, true, {1733}},
                      TileCase{"综合排名", 26, false, true, {1205}},
                      TileCase{"相似K线", 28, true, false, {}},
                      TileCase{"多股同列", 33, 2, true, {1369, 1370}},
                      TileCase{"多周期同列", 34, true, true, {}},
                      TileCase{"个股诊断", 64, true, true, {20150}}));

}  // namespace

namespace {

// A panel that hosts panels of its own (several stocks side by side) is
// taken down once: closing its frame leaves the cells to their panel.
TEST_F(PagePanels, ClosingAFrameWhosePanelHasCellsFreesEachOnce) {
  CPanelEditor* frame = place(QStringLiteral("多股同列"));
  ASSERT_NE(frame, nullptr);
  ASSERT_GE(frame->findChildren<Orvex::COrvexWidget*>().size(), 2) << "the panel's cells";
  page->followStock(kStock);
  QPointer<CPanelEditor> closed(frame);
  frame->clickClose();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  EXPECT_TRUE(page->editors().isEmpty());
}

}  // namespace

namespace {

// One page with one of each tile the tool box gained, for a look by eye
// (tests/screenshots/page_new_tiles.png).
TEST_F(PagePanels, APageOfEveryNewTileDraws) {
  const QStringList labels{"个股报价", "迷你盘口", "分价表",   "分时明细", "指数行情",
                           "千档盘口", "资金地图", "市场全景", "综合排名", "相似K线",
                           "多股同列", "多周期同列"};
  page->resize(2000, 1500);
  page->followStock(kStock);
  QList<Orvex::COrvexWidget*> hosts;
  for (int i = 0; i < labels.size(); ++i) {
    CPanelEditor* frame = place(labels[i]);
    ASSERT_NE(frame, nullptr) << qPrintable(labels[i]);
    frame->setGeometry((i % 4) * 500, (i / 4) * 500, 495, 495);
    hosts << hostOf(frame);
  }
  for (int i = 0; i < hosts.size(); ++i)
    EXPECT_TRUE(orvex::testing::waitUntil(
        [&] { return colourCount(hosts[i]->grab().toImage()) > 3; }, orvex::testing::kEventMs, 50))
        << qPrintable(labels[i]);
  orvex::testing::settle(500);
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(page->surface()->grab().save(QStringLiteral(SCREENSHOT_DIR "/page_new_tiles.png")));
}

}  // namespace
