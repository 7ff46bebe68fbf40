// The credit account's securities and details as a user meets them: the
// demo account logs in, the credit tab's tree opens the collateral
// securities (then "加载更多" until there is no more), the underlying
// securities searched for 600000, the contracts, the guarantee balance and
// today's capital and debt movements. Seen from outside: the program's log
// (one line per request the pages send), the screen.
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

class CreditSecInfoFlow : public HostFlow {
 protected:
  std::optional<VirtualDesktop::Window> startAndLogIn() {
    if (!host.startLikeMakeRun()) return std::nullopt;
    auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) return std::nullopt;
    if (!orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                   kStartMs, 40))
      return std::nullopt;
    const QImage before = desktop.waitForStill(tradeArea(*frame), 500, kReactMs);
    if (!desktop.key(QStringLiteral("F12"))) return std::nullopt;
    const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
    if (!login || !desktop.waitForFocus(login->id, kReactMs)) return std::nullopt;
    desktop.waitForStill(login->geometry, 500, kReactMs);
    desktop.type(QString::fromLatin1(SignOnNames::kPlain));
    desktop.key(QStringLiteral("Tab"));
    desktop.waitForStill(login->geometry, 800, kReactMs);
    desktop.type(QString::fromLatin1(SignOnNames::kPassword));
    desktop.key(QStringLiteral("Return"));
    if (!desktop.waitForNoWindow(kLoginTitle, kStartMs)) return std::nullopt;
    desktop.waitForChange(tradeArea(*frame), before, kStartMs);
    // The tree's rows need the maximised frame.
    auto full = desktop.waitForWindow(mainFrameTitle(), 3000, desktop.size());
    if (!full) {
      desktop.click(fromRight(*frame, 33, 19));
      full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
    }
    if (full) desktop.waitForStill(tradeArea(*full), 800, kReactMs);
    return full;
  }
  static QRect tradeArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.center().y(), frame.geometry.width(),
                 frame.geometry.height() / 2 - 40);
  }
  static QRect pageArea(const VirtualDesktop::Window& frame) {
    return QRect(fromLeft(frame, 230, 545), fromRight(frame, 110, 960));
  }
  static QPoint rowAt(const VirtualDesktop::Window& frame, int index) {
    return fromLeft(frame, 60, 559 + index * 23);
  }
  int lines(const QString& text) const { return host.log().count(text); }
  // Waits until the log holds `text` `n` times.
  bool waitForLines(const QString& text, int n) const {
    return orvex::testing::waitUntil([&] { return lines(text) >= n; }, kReactMs, 40);
  }
  // Clicks `at` and waits until the page area changed and is still again.
  void clickAndSettle(const VirtualDesktop::Window& frame, QPoint at) {
    const QImage before = desktop.waitForStill(pageArea(frame), 300, kReactMs);
    ASSERT_TRUE(desktop.click(at));
    desktop.waitForChange(pageArea(frame), before, kReactMs);
    desktop.waitForStill(pageArea(frame), 800, kReactMs);
  }
  // A tree row that opens a page: one more "credit 2" and the request line.
  void openPage(const VirtualDesktop::Window& frame, int row, const QString& request, int requests,
                const QString& shot) {
    const int made = lines(QStringLiteral("credit 2"));
    const int sent = lines(request);
    clickAndSettle(frame, rowAt(frame, row));
    ASSERT_TRUE(waitForLines(QStringLiteral("credit 2"), made + 1)) << qPrintable(shot);
    ASSERT_TRUE(waitForLines(request, sent + requests)) << qPrintable(shot) << qPrintable(host.log().right(3000));
    desktop.waitForStill(pageArea(frame), 800, kReactMs);
    desktop.saveScreenshot(shot);
  }
};

}  // namespace

TEST_F(CreditSecInfoFlow, SecuritiesContractsAndDetailsShowTheBook) {
  const auto frame = startAndLogIn();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000));
  const QRect tree(frame->geometry.left(), frame->geometry.center().y() + 30, 215, 440);
  QImage before = desktop.waitForStill(tree, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 209, 533)));
  ASSERT_TRUE(desktop.waitForChange(tree, before, kReactMs)) << "the credit tree shows";
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);

  // "合约与证券": its group row, then 担保证券.
  before = desktop.waitForStill(tree, 300, kReactMs);
  ASSERT_TRUE(desktop.click(rowAt(*frame, 8)));
  ASSERT_TRUE(desktop.waitForChange(tree, before, kReactMs));
  const QString backed = QStringLiteral("sendQueryBacked:420902");
  openPage(*frame, 14, backed, 1, QStringLiteral("e2e_credit_secinfo_collateral"));
  if (HasFatalFailure()) return;
  // "加载更多" under the grid: the book's last 240 securities, then no more.
  const QPoint more = fromLeft(*frame, 700, 975);
  clickAndSettle(*frame, more);
  ASSERT_TRUE(waitForLines(backed, 2)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_secinfo_collateral_no_more"));
  ASSERT_TRUE(desktop.click(more));
  orvex::testing::settle(1000);
  EXPECT_EQ(lines(backed), 2) << "the button is closed once there is no more";

  // 标的证券: the whole list, then 600000 typed into the code edit and 查询.
  const QString underlying = QStringLiteral("sendQueryFundReq:420903");
  openPage(*frame, 13, underlying, 1, QStringLiteral("e2e_credit_secinfo_underlying"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 389, 595)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  clickAndSettle(*frame, fromLeft(*frame, 492, 595));
  ASSERT_TRUE(waitForLines(underlying, 2)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_secinfo_underlying_600000"));

  // 合约查询, then the group closes.
  openPage(*frame, 11, QStringLiteral("sendRequest:420928"), 1, QStringLiteral("e2e_credit_secinfo_contract"));
  if (HasFatalFailure()) return;
  before = desktop.waitForStill(tree, 300, kReactMs);
  ASSERT_TRUE(desktop.click(rowAt(*frame, 8)));
  ASSERT_TRUE(desktop.waitForChange(tree, before, kReactMs));

  // "当日查询": 保证金可用, and the two detail lists, each walked in two pages.
  before = desktop.waitForStill(tree, 300, kReactMs);
  ASSERT_TRUE(desktop.click(rowAt(*frame, 7)));
  ASSERT_TRUE(desktop.waitForChange(tree, before, kReactMs));
  openPage(*frame, 11, QStringLiteral("sendQueryFundReq:420911"), 1, QStringLiteral("e2e_credit_secinfo_margin"));
  if (HasFatalFailure()) return;
  openPage(*frame, 12, QStringLiteral("sendRequest:410523"), 2, QStringLiteral("e2e_credit_secinfo_capital"));
  if (HasFatalFailure()) return;
  openPage(*frame, 13, QStringLiteral("sendRequest:420924"), 2, QStringLiteral("e2e_credit_secinfo_debt"));
  if (HasFatalFailure()) return;

  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}
