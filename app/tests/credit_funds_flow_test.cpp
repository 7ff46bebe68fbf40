// The credit funds pages as a user meets them after make run: the demo
// account logs in with its credit account, the credit tab's tree opens the
// asset-liability sheet (filled from the loopback gateway's credit book)
// and the short-selling reservation, where a reservation of 600000 typed
// in is declined once (the gateway hears nothing) and then confirmed (the
// gateway files it). Both shipped skins.
#include <QElapsedTimer>
#include <QImage>

#include <optional>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");
const QString kConfirmTitle = QStringLiteral("^委托确认$");
const QString kNoticeTitle = QStringLiteral("^提示$");
const QString kReserved = QStringLiteral("reservation 600000 600");
// The reservation page's fields, from the page area's top left.
constexpr int kCodeX = 258, kCodeY = 86;
constexpr int kStatementX = 114, kStatementY = 377;
constexpr int kConfirmX = 258, kConfirmY = 431;

class CreditFundsFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  std::optional<VirtualDesktop::Window> startAsMakeRun() {
    if (!host.startLikeMakeRun()) return std::nullopt;
    const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) return std::nullopt;
    if (!orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                   kStartMs, 40))
      return std::nullopt;
    return frame;
  }

  static QRect tradeArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.center().y(), frame.geometry.width(),
                 frame.geometry.height() / 2 - 40);
  }

  // F12, the demo fund account, its password; done once the trade window
  // changed the frame's lower half.
  void logIn(const VirtualDesktop::Window& frame) {
    const QImage before = desktop.waitForStill(tradeArea(frame), 500, kReactMs);
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
    ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
    desktop.waitForStill(login->geometry, 800, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kStartMs))
        << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    QElapsedTimer clock;
    clock.start();
    QImage after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    while (after == before && clock.elapsed() < kStartMs &&
           desktop.waitForChange(tradeArea(frame), before, int(kStartMs - clock.elapsed())))
      after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    ASSERT_NE(after, before) << "the trade window docks in the frame" << qPrintable(host.log().right(8000));
  }

  // The tree's row `index` from its top, on the maximised frame.
  QPoint treeRow(const VirtualDesktop::Window& frame, int index) const {
    return fromLeft(frame, 60, 559 + index * 23);
  }

  // Clicks a row that makes a page; true once the page was made.
  bool openPage(const VirtualDesktop::Window& frame, int row) {
    const int made = host.log().count(QStringLiteral("credit 2"));
    if (!desktop.click(treeRow(frame, row))) return false;
    return orvex::testing::waitUntil([&] { return host.log().count(QStringLiteral("credit 2")) > made; }, kReactMs,
                                     40);
  }
};

}  // namespace

TEST_P(CreditFundsFlow, TheSheetShowsTheBookAndAConfirmedReservationReachesTheGateway) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  // The tree's rows need the maximised frame.
  auto full = desktop.waitForWindow(mainFrameTitle(), 3000, desktop.size());
  if (!full) {
    ASSERT_TRUE(desktop.click(fromRight(*frame, 33, 19)));
    full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
  }
  ASSERT_TRUE(full) << qPrintable(desktop.describeWindows());
  frame = full;
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  const QRect treeArea(frame->geometry.left(), frame->geometry.center().y() + 30, 215, 440);
  const QRect pageArea(frame->geometry.left() + 220, frame->geometry.center().y() + 10,
                       frame->geometry.width() - 230, frame->geometry.height() / 2 - 60);

  // The credit tab, then 当日查询 > 资产负债 (the group's third item).
  QImage before = desktop.waitForStill(treeArea, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 209, 533)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "the credit tree shows";
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  before = desktop.grab(treeArea);
  ASSERT_TRUE(desktop.click(treeRow(*frame, 7)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "当日查询 opens";
  desktop.waitForStill(treeArea, 300, kReactMs);
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 10)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryBalanceSheetReq fundid 120000889"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_balance_" + skin, tradeArea(*frame));
  before = desktop.grab(treeArea);
  ASSERT_TRUE(desktop.click(treeRow(*frame, 7)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "当日查询 closes";
  desktop.waitForStill(treeArea, 300, kReactMs);

  // 预约与展期 > 预约融券.
  before = desktop.grab(treeArea);
  ASSERT_TRUE(desktop.click(treeRow(*frame, 10)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "预约与展期 opens";
  desktop.waitForStill(treeArea, 300, kReactMs);
  ASSERT_TRUE(openPage(*frame, 11)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pageArea, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_" + skin, tradeArea(*frame));

  // The code: 420421 and 420903 answer; the focus moves to the quantity.
  const QPoint page = pageArea.topLeft();
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(page + QPoint(kCodeX, kCodeY)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryUnderlying funcid 420903"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("600")));
  ASSERT_TRUE(desktop.click(page + QPoint(kStatementX, kStatementY)));
  desktop.waitForStill(pageArea, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_filled_" + skin, tradeArea(*frame));

  // Declined: nothing reaches the gateway.
  ASSERT_TRUE(desktop.click(page + QPoint(kConfirmX, kConfirmY)));
  auto confirm = desktop.waitForWindow(kConfirmTitle, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_confirm_" + skin, confirm->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(kConfirmTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  orvex::testing::settle(1500);
  EXPECT_FALSE(host.output().contains(QStringLiteral("reservation "))) << qPrintable(host.output().right(2000));

  // Confirmed: the gateway files it and the serial number shows.
  ASSERT_TRUE(desktop.click(page + QPoint(kConfirmX, kConfirmY)));
  confirm = desktop.waitForWindow(kConfirmTitle, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(kReserved); }, kReactMs, 40))
      << qPrintable(host.output().right(3000));
  EXPECT_EQ(host.output().count(QStringLiteral("reservation ")), 1);
  const auto notice = desktop.waitForWindow(kNoticeTitle, kReactMs);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_done_" + skin, notice->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(kNoticeTitle, kReactMs)) << qPrintable(desktop.describeWindows());

  const auto again = desktop.waitForWindow(mainFrameTitle(), kReactMs);
  ASSERT_TRUE(again);
  EXPECT_TRUE(quitThroughQuestion(*again)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditFundsFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
