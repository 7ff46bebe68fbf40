// The user pages as a new user reaches them: "行情" > "自定义面板" opens
// the page container with its template gallery; the "个股分析" template's
// four panels follow a code typed over the page; the tool box adds a quote
// list and the money-flow map, which fill from the market; the page comes
// back on the same stock after the program is started again.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include "testing/host_flow.h"
#include "testing/image_colours.h"
#include "testing/wait.h"

using orvex::testing::colourCount;
using orvex::testing::HostFlow;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

const QString kPagesSwitch = QStringLiteral("SwitchView:class=CLayoutEditView");
const QString kWizard = QStringLiteral("^CKeyGuyDialog$");
const QString kToolBox = QStringLiteral("^工具箱$");

// Requests after the first `from` of one of the types, naming `code` when
// it is not empty.
int asked(const QList<QuoteRequestFrame>& all, int from, std::initializer_list<qint16> types,
          const QByteArray& code = QByteArray()) {
  int n = 0;
  for (int i = from; i < all.size(); ++i)
    for (qint16 t : types)
      n += all[i].type == t && (code.isEmpty() || all[i].payload.contains(code));
  return n;
}


// Whether a scheme.json under the home holds the page container with the
// money-flow map (kind 36) and the stock 600000.
bool schemeHoldsThePage(const QString& home) {
  QDirIterator it(home, {QStringLiteral("scheme.json")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = file.readAll();
    if (text.contains("CLayoutEditView") && text.contains("600000") &&
        QRegularExpression(QStringLiteral("\"type\":\\s*36\\b")).match(QString::fromUtf8(text)).hasMatch())
      return true;
  }
  return false;
}

}  // namespace

TEST_F(HostFlow, UserPagesFromTheMenuFollowTheStockAndComeBack) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=1,param1=9002"), kReactMs));

  // "行情" is the first top item; its bar's third item opens the pages.
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 210, 55)));
  ASSERT_TRUE(host.waitForLog(kPagesSwitch, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_pages_gallery"), frame.geometry);

  // The gallery's second tile is the "个股分析" template.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 410, 240)));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  mark = host.log().size();
  int from = quoteServer()->requests().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.waitForWindow(kWizard, kReactMs)) << qPrintable(desktop.describeWindows());
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("page stock:setcode=1,code=600000,panels=4"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  // Each of the four asks for 600000: the K-line's bars, the intraday
  // chart's minutes, the board's snapshot and the trade list's trades.
  for (qint16 type : {qint16(20201), qint16(1366), qint16(1728), qint16(4069)})
    EXPECT_TRUE(orvex::testing::waitUntil(
        [&] { return asked(quoteServer()->requests(), from, {type}, "600000") > 0; }, kReactMs, 50))
        << "no request " << type << " for 600000";
  desktop.waitForStill(frame.geometry, 1000, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_pages_template"), frame.geometry).isEmpty());

  // The tool box: its button is the second in front of the tabs.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 63, 77)));
  const auto box = desktop.waitForWindow(kToolBox, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  // "行情报价" in the first tab, then the tab "分析" and its "资金地图".
  from = quoteServer()->requests().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 41, 232)));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return asked(quoteServer()->requests(), from, {1727}) > 0; }, kReactMs, 50))
      << "the quote list asks for its page";
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  from = quoteServer()->requests().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 41, 93)));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return asked(quoteServer()->requests(), from, {2015, 2008}) > 0; }, kReactMs, 50))
      << "the money-flow map asks for its blocks";
  desktop.waitForStill(frame.geometry, 1000, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_pages_toolbox_tiles")).isEmpty());
  // Both drew: the list's rows and the map's blocks are many colours.
  EXPECT_GT(colourCount(desktop.grab(QRect(fromLeft(frame, 5, 120), QSize(15, 400)))), 4)
      << "the quote list's left column";
  EXPECT_GT(colourCount(desktop.grab(QRect(fromLeft(frame, 30, 160), QSize(700, 300)))), 8)
      << "the money-flow map";

  // The scheme is written a second after the last change; then quit.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return schemeHoldsThePage(host.home()); }, kReactMs, 100))
      << "the user's scheme.json lacks the page";
  ASSERT_TRUE(desktop.click(QPoint(frame.geometry.right() - 17, frame.geometry.top() + 19)));
  std::optional<VirtualDesktop::Window> question;
  orvex::testing::waitUntil(
      [&] {
        for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
          if (w.id != frame.id) question = w;
        return question.has_value();
      },
      kReactMs, 40);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 300, kReactMs);
  ASSERT_TRUE(clickBoxButton(*question, 0));  // 是
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output());

  // Started again: the page container comes back in front with the page,
  // whose panels ask for 600000 again.
  from = quoteServer()->requests().size();
  const VirtualDesktop::Window again = startToMainFrame();
  ASSERT_FALSE(again.geometry.isEmpty());
  EXPECT_TRUE(host.waitForLog(kPagesSwitch, kReactMs)) << qPrintable(host.log());
  for (qint16 type : {qint16(20201), qint16(1366), qint16(4069)})
    EXPECT_TRUE(orvex::testing::waitUntil(
        [&] { return asked(quoteServer()->requests(), from, {type}, "600000") > 0; }, kReactMs, 50))
        << "no request " << type << " for 600000 after the restart";
  desktop.waitForStill(again.geometry, 1000, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_pages_restarted"), again.geometry).isEmpty());
}
