// The data download dialog in the running program, in both shipped skins:
// ".933" and Return open it, "沪深A股" fills its list, "开始下载" runs the
// download against the loopback server and "下载完毕!" ends it.
#include <QDir>
#include <QFile>

#include <memory>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteMarket;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

const QString kDialog = QStringLiteral("^数据下载$");

}  // namespace

class DownloadFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(DownloadFlow, KeyboardCommandOpensTheDialogAndDownloadsTheAShares) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  // Each K-line page comes a little late, so the download can be seen.
  auto market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
  quoteServer()->onRequest(1367, [market](const QuoteRequestFrame& r) {
    QuoteAnswerFrame answer = orvex::testing::answerTo(r, market->barsBetween(r.payload));
    answer.delayMs = 150;
    return QList<QuoteAnswerFrame>{answer};
  });
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  if (skin != QLatin1String("dark")) {
    ASSERT_TRUE(host.log().contains("ChangeSkin:from=dark,to=" + skin) || host.log().contains("to=" + skin))
        << qPrintable(host.log().right(3000));
  }

  ASSERT_TRUE(chooseInWizard(QStringLiteral(".933")));
  const auto dialog = desktop.waitForWindow(kDialog, kReactMs, QSize(600, 300));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  EXPECT_EQ(dialog->geometry.size(), QSize(682, 395));
  EXPECT_FALSE(host.log().contains("entry opens nothing: 盘后数据下载"));
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_download_" + skin + "_opened", dialog->geometry);

  // 沪深A股: the sixth category (after 请选择分类, 所有市场 and the three markets).
  ASSERT_TRUE(desktop.click(fromLeft(*dialog, 460, 55)));
  orvex::testing::settle(500);
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Down Down Down Return")));
  orvex::testing::settle(500);
  const int mark = host.log().size();
  const int asked = quoteServer()->requests().size();
  ASSERT_TRUE(desktop.click(fromLeft(*dialog, 616, 367)));  // 开始下载
  ASSERT_TRUE(host.waitForLog(QStringLiteral("download started:stocks="), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  orvex::testing::settle(1200);
  EXPECT_FALSE(desktop.saveScreenshot("e2e_download_" + skin + "_running", dialog->geometry).isEmpty());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("download finished:stocks="), 120000, mark))
      << qPrintable(host.log().mid(mark));

  // 下载完毕! in a box over the dialog.
  const auto box = desktop.waitForNewWindow({frame.id, dialog->id}, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_download_" + skin + "_finished", box->geometry.united(dialog->geometry));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));

  // One day K-line request per A share of the market, each of period 4.
  int dayRequests = 0;
  for (const QuoteRequestFrame& r : quoteServer()->requests().mid(asked))
    if (r.type == 1367) ++dayRequests;
  const QString started = host.log().mid(mark);
  const int from = started.indexOf("stocks=") + 7;
  const int stocks = started.mid(from, started.indexOf(',', from) - from).toInt();
  EXPECT_GT(stocks, 10);
  EXPECT_EQ(dayRequests, stocks);

  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForNoWindow(kDialog, kReactMs));
  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, DownloadFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
