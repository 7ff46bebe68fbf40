// The query caption above the credit grids: result texts, order of added
// widgets, the refresh button, and gateway texts shown as written.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <QApplication>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"

namespace {

// The count picks the text: -3 shows the caller's message, -2 the querying notice, -1 the timeout,
// and the other values tried go into the count sentence with the passed text ignored. Even -4
// lands there, so only those three negatives are codes. One caption serves all cases, so each call
// must also replace the previous text.
TEST(CCreditCaption, ResultTextsByCount) {
  CCreditCaption caption(nullptr, true);
  EXPECT_EQ(caption.form().queryResult->text(), "");
  struct Case {
    int count;
    const char* text;
    const char* shown;
  } const cases[] = {
      {0, "anything", "查询结果：共「0」条记录"}, {25, "", "查询结果：共「25」条记录"},
      {-4, "x", "查询结果：共「-4」条记录"},     {-3, "x", "x"},
      {-2, "x", "正在查询..."},                 {-1, "x", "请求超时..."},
  };
  for (const Case& c : cases) {
    caption.setQueryCounts(c.count, c.text);
    EXPECT_EQ(caption.form().queryResult->text(), QString::fromUtf8(c.shown)) << c.count;
  }
  // A gateway text with markup is shown as written.
  caption.setQueryCounts(-3, "<a href=\"x\">y</a>");
  // A QLabel left on its automatic format would take this text for rich text and draw a link, so
  // the format is checked beside the text.
  EXPECT_EQ(caption.form().queryResult->textFormat(), Qt::PlainText);
  EXPECT_EQ(caption.form().queryResult->text(), "<a href=\"x\">y</a>");
  EXPECT_EQ(caption.form().titleLbl->textFormat(), Qt::PlainText);
}

TEST(CCreditCaption, FormTitleAndHiddenResult) {
  CCreditCaption untitled(nullptr, false);
  // isHidden tells an explicit hide apart from a widget not yet shown; isVisible would be false
  // for both here.
  EXPECT_TRUE(untitled.form().titleLbl->isHidden());
  EXPECT_EQ(untitled.form().queryResult->text(), "查询结果 --");
  EXPECT_EQ(untitled.minimumHeight(), 30);
  EXPECT_EQ(untitled.maximumHeight(), 30);
  EXPECT_EQ(untitled.font().pointSize(), 11);
  EXPECT_EQ(untitled.objectName(), "CCreditCaption");
  EXPECT_EQ(untitled.form().titleLbl->maximumSize(), QSize(250, 30));
  EXPECT_EQ(untitled.form().mainHLayout->spacing(), 10);

  CCreditCaption titled;
  EXPECT_EQ(titled.parent(), nullptr);
  EXPECT_FALSE(titled.form().titleLbl->isHidden());
  titled.setTitle("信用-当日委托");
  EXPECT_EQ(titled.form().titleLbl->text(), "信用-当日委托");
  // The label is hidden before the caption is shown and before a count arrives, as either step
  // could bring it back. Its text is still updated while it is hidden.
  titled.hideRstLbl();
  titled.show();
  titled.setQueryCounts(3);
  EXPECT_FALSE(titled.form().queryResult->isVisible()) << "stays hidden";
  EXPECT_EQ(titled.form().queryResult->text(), "查询结果：共「3」条记录");
}

// A gateway message of 300 and more characters in a caption on the screen:
// the row shows its start and "…" beside 刷新, the tooltip the whole text,
// escaped and wrapped within the screen; a text that fits has no tooltip.
TEST(CCreditCaption, ALongMessageIsWholeInTheTooltip) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new CCreditCaption(&host, true);
  layout->addWidget(caption);
  caption->setTitle("信用-标的证券");
  QPushButton* refresh = caption->addRefreshBtn();
  // The caption fills the host's 640 px, far too little for the message built below, so the row
  // has to cut it.
  host.resize(640, 30);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, orvex::testing::kEventMs));
  // The opening is 12 characters and each round adds 15, so the loop stops at 327. The leading tag
  // gives the escaping checks below something to find.
  QString message = QStringLiteral("<b>查询失败</b>：");
  while (message.size() < 320) message += QStringLiteral("柜台返回了一段很长的错误说明，");
  caption->setQueryCounts(-3, message);
  auto* label = caption->form().queryResult;
  const QChar ellipsis(0x2026);
  // The cut depends on the laid-out width and may come after setQueryCounts has returned, so the
  // test waits for it.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return label->text().endsWith(ellipsis); }))
      << qPrintable(label->text());
  // With the ellipsis taken off, what remains must be an unchanged beginning of the message.
  EXPECT_TRUE(message.startsWith(label->text().chopped(1)));
  EXPECT_LE(label->geometry().right(), refresh->geometry().left()) << "beside 刷新, not under it";
  const QString tip = label->toolTip();
  EXPECT_TRUE(tip.contains(message.toHtmlEscaped())) << "the whole text";
  EXPECT_FALSE(tip.contains("<b>")) << "never read as markup";

  // The tooltip is really shown, because its wrapping can be measured only on the widget Qt makes
  // for it. That widget is private to Qt, so it is looked up by class name among the top-level
  // windows.
  QToolTip::showText(label->mapToGlobal(QPoint(4, 4)), tip, label);
  QWidget* shown = nullptr;
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->inherits("QTipLabel") && w->isVisible()) shown = w;
        return shown != nullptr;
      }));
  const QRect screen = label->screen()->geometry();
  EXPECT_LE(shown->width(), screen.width()) << "wrapped, not cut at the screen's edge";
  EXPECT_GT(shown->height(), 2 * label->fontMetrics().height()) << "on several lines";
  QToolTip::hideText();

  // Texts that fit are shown whole, without a tooltip.
  for (const int count : {12, 0, 123456, -1, -2}) {
    // The first round follows the long message, so it also proves that the old tooltip is cleared.
    caption->setQueryCounts(count);
    // A wrong late cut gives no event to wait for, so a short pause lets it happen before the
    // checks.
    orvex::testing::settle(30);
    EXPECT_FALSE(label->text().endsWith(ellipsis)) << qPrintable(label->text());
    EXPECT_TRUE(label->toolTip().isEmpty()) << count;
  }
  EXPECT_EQ(label->text(), "正在查询...");
}

// Left widgets go in at the front, so the last one added comes first: B, then A. Right widgets and
// refresh buttons are appended behind the spacer in the order of the calls. That makes 2 left,
// title, result, spacer, R and 2 buttons: 8 items.
TEST(CCreditCaption, WidgetsAtBothEndsAndRefreshButtons) {
  CCreditCaption caption;
  QLabel a("A"), b("B"), r("R");
  caption.addLeft(&a);
  caption.addLeft(&b);
  caption.addRight(&r);
  QPushButton* refresh = caption.addRefreshBtn();
  QPushButton* second = caption.addRefreshBtn();
  QHBoxLayout* row = caption.form().mainHLayout;
  // Fatal, because itemAt returns null past the end and the checks below dereference it.
  ASSERT_EQ(row->count(), 8);
  EXPECT_EQ(row->itemAt(0)->widget(), &b);
  EXPECT_EQ(row->itemAt(1)->widget(), &a);
  EXPECT_EQ(row->itemAt(2)->widget(), caption.form().titleLbl);
  EXPECT_EQ(row->itemAt(3)->widget(), caption.form().queryResult);
  EXPECT_TRUE(row->itemAt(4)->spacerItem());
  EXPECT_EQ(row->itemAt(5)->widget(), &r);
  EXPECT_EQ(row->itemAt(6)->widget(), refresh);
  EXPECT_EQ(row->itemAt(7)->widget(), second);
  EXPECT_EQ(row->itemAt(5)->alignment(), Qt::AlignRight);
  EXPECT_EQ(refresh->text(), "刷新");
  EXPECT_EQ(refresh->width(), 60);
  EXPECT_EQ(refresh->styleSheet(), CreditGlobal::Style::REFRESH_BUTTON);
  EXPECT_EQ(refresh->parent(), &caption);
  // With two buttons added, the getter gives the latest one.
  EXPECT_EQ(caption.refreshButton(), second);
  // Removed again before the labels on the stack go.
  row->removeWidget(&a);
  row->removeWidget(&b);
  row->removeWidget(&r);
  a.setParent(nullptr);
  b.setParent(nullptr);
  r.setParent(nullptr);

  QSignalSpy clicked(&caption, &CCreditCaption::clicked);
  caption.resize(600, 30);
  caption.show();
  // Qt Test sends the press and release to the caption itself, and the pair must give one signal,
  // not two.
  QTest::mouseClick(&caption, Qt::LeftButton, Qt::NoModifier, QPoint(300, 15));
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
