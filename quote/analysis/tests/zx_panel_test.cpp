// The news list panel: page rows, the scroll column and rows' width,
// dates against the server date, the empty modes, line scrolling, the
// arrow zones and the thumb drag, selection by press and double click.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstring>

#include "quote/analysis/zx_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/panels/tests/panel_fixture.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// The item is zeroed and at most one byte less than the field is copied, so the title always ends
// in a NUL and a longer one is cut. The time is a decimal number of the form YYYYMMDDhhmmss.
InfoItem_t news(const char* title, qint64 time) {
  InfoItem_t item{};
  std::strncpy(item.title, title, sizeof item.title - 1);
  item.time = time;
  return item;
}

// Tests fill the list, give it a rectangle, then send presses or paint. The order matters: items
// added to the list count only after UpdateItemInfo, and the scroll column is placed only by
// painting.
class NewsList : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(600, 400);
    // Made on the host and not deleted by the fixture, which resets only the host. The pointer
    // must not be used after that.
    list = new CZxPanel(host.get());
    ASSERT_TRUE(list->create());
  }
  void TearDown() override {
    host.reset();
    PanelFixture::TearDown();
  }
  // `n` news items of the server's day at 09:30:05, 09:31:05, ...
  void fill(int n, int mode = 0) {
    list->newsItems().clear();
    // Comes before the items are added, because setting the code can empty the list, as it does in
    // mode 1.
    list->SetCurrentCode(stock(0, "000001"), mode);
    const qint64 day = comm().GetServerDate();
    // Each step of 100 adds a minute to the decimal time without a carry: i = 1 gives 09:31:05 and
    // i = 29 gives 09:59:05, so times stay valid for up to 30 items.
    for (int i = 0; i < n; ++i)
      list->newsItems() << news(QByteArray("新闻" + QByteArray::number(i)).constData(), day * 1000000 + 93005 + i * 100);
    list->UpdateItemInfo(false);
  }
  QVector<RecordingDevice::Record> paint() {
    RecordingDevice device(host->size());
    QPainter painter(&device);
    list->paintEvent(painter);
    painter.end();
    return device.records();
  }
  QStringList texts() {
    QStringList out;
    for (const auto& r : paint())
      if (r.kind == Kind::Text)
        out << r.text;
    return out;
  }

  std::unique_ptr<COrvexWidget> host;
  CZxPanel* list = nullptr;
};

TEST_F(NewsList, PageRowsAndTheScrollColumn) {
  const struct {
    int items;
    bool scroll;
    double rowWidth;
  } cases[] = {{10, true, 300 - 14}, {3, false, 300}, {4, false, 300}, {5, true, 300 - 14}};
  for (const auto& c : cases) {
    fill(c.items);
    list->SetRect(20, 10, 300, 100);
    // A row is 26 high, and 100 / 26 = 3.85 is rounded up, so a partly visible row counts. Four
    // items therefore need no scroll column and five do.
    EXPECT_EQ(list->pageRows(), 4);
    int inverse = 0;
    QVector<QRectF> rows;
    // Selecting the first row gives it a highlight, and that rectangle shows how wide the rows are
    // drawn.
    list->OnLButtonDown(QPointF(40, 15));  // the first row
    for (const auto& r : paint())
      if (r.kind == Kind::Rect && r.brush.color() == context->skin()->GetColor("INVERSE")) {
        ++inverse;
        rows << r.rect;
      }
    ASSERT_EQ(inverse, 1) << c.items;
    EXPECT_DOUBLE_EQ(rows[0].width(), c.rowWidth) << c.items;
    EXPECT_EQ(rows[0], QRectF(20, 10, c.rowWidth, 26)) << c.items;
    EXPECT_EQ(list->scrollRect().isNull(), !c.scroll) << c.items;
    if (c.scroll) {
      // The column takes the last 14 pixels before the right edge at 320. It starts one pixel
      // below the top and ends at the bottom: 11 + 99 = 110.
      EXPECT_EQ(list->scrollRect(), QRectF(320 - 14, 11, 14, 99));
    }
    // Only the visible rows: four titles at most.
    EXPECT_EQ(texts().filter("新闻").size(), std::min(c.items, 4)) << c.items;
  }
}

TEST_F(NewsList, DatesAgainstTheServerDate) {
  const qint64 today = comm().GetServerDate();
  // Makes sure that the server's date has arrived. With a date of zero the three items below would
  // not stand for before, on and after the day.
  ASSERT_GT(today, 20200000);
  list->SetCurrentCode(stock(0, "000001"), 0);
  // An item from an earlier day shows its date; one from the server's day, or even from a later
  // day, shows its time.
  list->newsItems() << news("old", 20211208101500) << news("today", today * 1000000 + 93005)
                    << news("later", (today + 1) * 1000000 + 235959);
  list->UpdateItemInfo(false);
  list->SetRect(0, 0, 400, 100);
  const QStringList t = texts();
  EXPECT_EQ(t, (QStringList{"old", "2021年12月08日", "today", "09:30:05", "later", "23:59:59"}));
}

TEST_F(NewsList, ATitleFillingItsWholeFieldEndsThere) {
  list->SetCurrentCode(stock(0, "000001"), 0);
  InfoItem_t item{};
  // With no NUL in the field, a plain C-string read would run on into whatever follows the title.
  // The expected length of 136 is the whole field.
  std::memset(item.title, 'A', sizeof item.title);  // no NUL
  item.time = 20211208101500;
  list->newsItems() << item;
  list->UpdateItemInfo(false);
  list->SetRect(0, 0, 2000, 30);  // wide enough for the whole title
  const QStringList t = texts();
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[0], QString(136, QLatin1Char('A')));
}

TEST_F(NewsList, ModesWithoutItemsShowThePlaceholder) {
  for (int mode : {2, 3}) {
    fill(0, mode);
    // The item is really in the list, so the count of 0 comes from the mode and not from an empty
    // list.
    list->newsItems() << news("kept out", 20211208101500);
    list->UpdateItemInfo(false);
    list->SetRect(0, 0, 300, 100);
    EXPECT_EQ(list->itemCount(), 0) << mode;
    EXPECT_EQ(texts(), QStringList{"暂无数据"}) << mode;
    list->newsItems().clear();
  }
  // Research reports in mode 1: the news list is emptied.
  fill(3, 1);
  EXPECT_EQ(list->itemCount(), 0);
  EXPECT_TRUE(list->newsItems().isEmpty());
  // The invalid stock empties both lists.
  list->researchItems() << ResearchItem_t{};
  list->SetCurrentCode(context->invalidStock(), 0);
  EXPECT_TRUE(list->researchItems().isEmpty());
  // Nothing without a size, or hidden.
  fill(3);
  // A width of zero is enough to suppress the drawing, though the height is valid.
  list->SetRect(0, 0, 0, 100);
  EXPECT_TRUE(paint().isEmpty());
  // The size is valid again here, so the empty drawing that follows is due to the hidden state
  // alone.
  list->SetRect(0, 0, 300, 100);
  list->SetVisible(false);
  EXPECT_TRUE(paint().isEmpty());
}

TEST_F(NewsList, LineScrollingStopsAtBothEnds) {
  fill(10);
  list->SetRect(0, 0, 300, 100);
  // Twenty steps are far more than the six possible ones, so the surplus steps test the stop at
  // the end.
  for (int i = 0; i < 20; ++i)
    list->LineDown(0);
  EXPECT_EQ(list->firstRow(), 6);  // items 6 to 9 fill the four rows
  EXPECT_EQ(texts().filter("新闻").last(), "新闻9");
  for (int i = 0; i < 20; ++i)
    list->LineUp(0);
  EXPECT_EQ(list->firstRow(), 0);

  // A taller rectangle after scrolling to the end fills its last page.
  for (int i = 0; i < 20; ++i)
    list->LineDown(0);
  // 200 / 26 rounds up to 8 rows. The first row was 6 and has to drop to 10 - 8 = 2, or the lower
  // half of the page would stay empty.
  list->SetRect(0, 0, 300, 200);  // 8 rows
  EXPECT_EQ(list->firstRow(), 2);
}

TEST_F(NewsList, ArrowZonesAndTheThumb) {
  fill(10);
  // 105 / 26 rounds up to 5 rows, half of the ten items, and leaves a column 104 high, which gives
  // round numbers for the thumb.
  list->SetRect(0, 0, 300, 105);
  paint();  // places the scroll column: (286, 1, 14, 104)
  const QRectF s = list->scrollRect();
  ASSERT_EQ(s, QRectF(286, 1, 14, 104));
  // y = 100 is within the lowest 12 pixels of the column, which ends at 105. The up arrow's zone
  // is likewise the top 12 pixels, from 1 to 13.
  EXPECT_TRUE(list->OnLButtonDown(QPointF(290, s.bottom() - 5)));  // down arrow
  EXPECT_EQ(list->firstRow(), 1);
  EXPECT_TRUE(list->OnLButtonDown(QPointF(290, 5)));  // up arrow
  EXPECT_EQ(list->firstRow(), 0);
  EXPECT_TRUE(list->OnLButtonDown(QPointF(290, 5)));
  EXPECT_EQ(list->firstRow(), 0);

  // Thumb: top 1 + 12, length (104 - 24) x 5 / 10 = 40. Pressed 10 below
  // its top and dragged 40 down: half the track, five rows.
  EXPECT_EQ(list->pageRows(), 5);
  // The thumb covers 13 to 53, so 60 is on the bare track. The press is taken, but no drag starts
  // and the list doesn't page.
  EXPECT_TRUE(list->OnLButtonDown(QPointF(290, 60)));  // below the thumb: nothing
  EXPECT_EQ(list->dragOffset(), -1);
  EXPECT_EQ(list->firstRow(), 0);
  EXPECT_TRUE(list->OnLButtonDown(QPointF(290, 23)));
  // 23 - 13 = 10. The offset is kept through the drag so that the thumb doesn't jump to the
  // pointer.
  EXPECT_EQ(list->dragOffset(), 10);
  EXPECT_TRUE(list->OnMouseMove(QPointF(290, 23 + 40)));
  EXPECT_EQ(list->firstRow(), 5);
  EXPECT_TRUE(list->OnMouseMove(QPointF(290, 23 + 20)));
  EXPECT_EQ(list->firstRow(), 2);  // 20 x 10 / 80, truncated
  // The pointer may leave the column during a drag. The raw result, 377 x 10 / 80 = 47, is held to
  // the last page at 5.
  EXPECT_TRUE(list->OnMouseMove(QPointF(290, 400)));
  EXPECT_EQ(list->firstRow(), 5);  // at most the last page
  EXPECT_TRUE(list->OnMouseMove(QPointF(290, -50)));
  EXPECT_EQ(list->firstRow(), 0);
  EXPECT_TRUE(list->OnLButtonUp(QPointF(290, 0)));
  EXPECT_EQ(list->dragOffset(), -1);
  // After the release a move is no longer taken, so the list stays where the drag left it.
  EXPECT_FALSE(list->OnMouseMove(QPointF(290, 60)));
  EXPECT_EQ(list->firstRow(), 0);
}

TEST_F(NewsList, PressesAndDoubleClicks) {
  fill(3);
  list->SetRect(10, 10, 300, 130);
  EXPECT_FALSE(list->OnLButtonDown(QPointF(5, 20)));  // outside
  // The row is counted from the top of the rectangle: (39 - 10) / 26 gives 1.
  EXPECT_TRUE(list->OnLButtonDown(QPointF(50, 10 + 26 + 3)));
  EXPECT_EQ(list->selectedRow(), 1);
  // Below the last item: the row index is kept, nothing is highlighted.
  EXPECT_TRUE(list->OnLButtonDown(QPointF(50, 10 + 26 * 4 + 3)));
  // (117 - 10) / 26 gives 4, although the last of the three items is row 2. Code that uses the
  // selected row has to compare it with the item count first.
  EXPECT_EQ(list->selectedRow(), 4);
  for (const auto& r : paint())
    EXPECT_FALSE(r.kind == Kind::Rect && r.brush.color() == context->skin()->GetColor("INVERSE"));
  EXPECT_TRUE(list->OnLButtonDbClk(QPointF(50, 10 + 3)));
  EXPECT_EQ(list->selectedRow(), 0);
  // x = 400 is beyond the right edge at 310.
  EXPECT_FALSE(list->OnLButtonDbClk(QPointF(400, 20)));
}

TEST_F(NewsList, Screenshots) {
  fill(0);
  const qint64 today = comm().GetServerDate();
  const char* titles[] = {"平安银行:关于召开年度股东大会的通知", "平安银行:董事会决议公告", "深市融资余额增加",
                          "银行板块午后走强", "平安银行:2021年度报告摘要", "平安银行:关于高管变动的公告",
                          "机构调研纪要", "平安银行:第三季度报告"};
  // The first three items are of today, ten minutes apart. The others go back a day per step, from
  // 5 December 2021 to 1 December, so both forms of the date column are in the picture.
  for (int i = 0; i < 8; ++i)
    list->newsItems() << news(titles[i], i < 3 ? today * 1000000 + 93005 + i * 1000 : 20211208101500 - i * 1000000);
  list->UpdateItemInfo(false);
  list->SetRect(10, 10, 420, 150);
  // y = 41 falls into the second row, which starts at 10 + 26 = 36.
  list->OnLButtonDown(QPointF(50, 10 + 26 + 5));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    // The list is painted straight into an image, in a margin of background colour. The same list
    // is painted for both skins, so its colours have to be looked up at each painting.
    QImage image(440, 170, QImage::Format_ARGB32);
    image.fill(context->skin()->GetColor("BACK"));
    QPainter painter(&image);
    list->paintEvent(painter);
    painter.end();
    // Two pixels below the selected row's top edge, so that the highlight is read and not the
    // title's text.
    EXPECT_EQ(image.pixelColor(20, 10 + 26 + 2), context->skin()->GetColor("INVERSE")) << skin;
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/zx_panel_%1.png").arg(skin))) << skin;
  }
}

}  // namespace
