#pragma once
// The credit flows' common steps over HostFlow: make run up to both
// gateway links, the demo account's trade login, the maximised frame, the
// credit tab and its tree's rows. Each flow is a test of its own program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <csignal>
#include <memory>
#include <optional>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

namespace credittest {

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

class CreditTabFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  ~CreditTabFlow() override {
    // A held peer would never hear the script's SIGTERM.
    if (heldGateway_ > 0) ::kill(heldGateway_, SIGCONT);
    if (!again_) return;
    again_->terminate();
    if (!again_->waitForFinished(5000)) again_->kill();
    again_->waitForFinished(5000);
  }

  // The client's links find a new gateway: a few tries of its own.
  static constexpr int kLinkBackMs = 90000;

  // The port make run's gateway serves on, from the script's line.
  int gatewayPort() const {
    const QRegularExpression line(QStringLiteral("trading gateway [0-9]+ serves on 127\\.0\\.0\\.1:([0-9]+)"));
    const QRegularExpressionMatch match = line.match(host.output());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
  }

  // make run's gateway's port and program, for another one like it later.
  void noteGateway() {
    port_ = gatewayPort();
    ASSERT_GT(port_, 0) << qPrintable(host.output().right(3000));
    program_ = QFileInfo(QStringLiteral("/proc/%1/exe").arg(gatewayPid())).symLinkTarget();
    ASSERT_FALSE(program_.isEmpty());
  }

  // A new gateway process on the noted port, with `knobs` (its
  // ORVEX_GATEWAY_ variables) set; true once it listens.
  bool startGatewayAgain(const QStringList& knobs = {}) {
    again_ = std::make_unique<QProcess>();
    again_->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& knob : knobs) environment.insert(knob.section('=', 0, 0), knob.section('=', 1));
    again_->setProcessEnvironment(environment);
    again_->start(program_, {QString::number(port_)});
    if (!again_->waitForStarted(kReactMs)) return false;
    return orvex::testing::waitUntil([&] { return gatewayOutput().contains(QStringLiteral("port ")); }, kStartMs, 40);
  }

  // Once the new gateway's link is up, the page asks again by itself, the
  // typed code's stock information included.
  void waitForTheCodeAskedAgain(const QString& code, int mark) {
    ASSERT_TRUE(host.waitForLog(QStringLiteral("credit page asks again: the gateway link is back"), kLinkBackMs, mark))
        << qPrintable(host.log().mid(mark)) << qPrintable(host.output().right(3000));
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] { return gatewayOutput().contains(QStringLiteral("stock info ") + code); }, kReactMs, 40))
        << qPrintable(gatewayOutput());
  }

  // The order button, its "委托" confirmation (shot as `shot`) taken; the
  // new gateway's line of the order, or empty if none came.
  QString orderToTheNewGateway(const QPoint& button, const QString& code, const QString& shot) {
    if (!desktop.click(button)) return {};
    const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
    EXPECT_TRUE(confirm) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
    if (!confirm) return {};
    desktop.waitForStill(confirm->geometry, 300, kReactMs);
    desktop.saveScreenshot(shot, confirm->geometry);
    if (!desktop.key(QStringLiteral("Return"))) return {};
    const QString line = QStringLiteral("credit order ") + code;
    if (!orvex::testing::waitUntil([&] { return gatewayOutput().contains(line); }, kReactMs, 40)) return {};
    const QString out = gatewayOutput();
    return out.mid(out.indexOf(line)).section('\n', 0, 0).trimmed();
  }

  // Closes every notice ("提示", an order's "委托" result) that comes within
  // `ms`, one after the other.
  void closeNotices(int ms) {
    while (const auto notice = desktop.waitForWindow(QStringLiteral("^(提示|委托)$"), ms)) {
      desktop.waitForStill(notice->geometry, 300, kReactMs);
      ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
      ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs)) << qPrintable(desktop.describeWindows());
    }
  }

  // What the gateway started again printed so far.
  QString gatewayOutput() {
    if (again_) seen_ += QString::fromUtf8(again_->readAll());
    return seen_;
  }
  // make run's gateway held (SIGSTOP): its links stay open, nothing is
  // answered; released again, or at the end.
  void holdGateway() {
    heldGateway_ = gatewayPid();
    ASSERT_GT(heldGateway_, 0) << qPrintable(host.output());
    ASSERT_EQ(::kill(heldGateway_, SIGSTOP), 0);
  }
  void releaseGateway() {
    if (heldGateway_ > 0) ::kill(heldGateway_, SIGCONT);
    heldGateway_ = 0;
  }
  // The held gateway ends: its links close and the client finds no other.
  void loseHeldGateway() {
    const pid_t peer = heldGateway_;
    const int out = host.output().size();
    ASSERT_GT(peer, 0);
    ASSERT_EQ(::kill(peer, SIGKILL), 0);
    heldGateway_ = 0;
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return processEnded(peer); }, kReactMs, 40));
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] { return host.output().mid(out).contains(QStringLiteral("connect_withtimeout error")); }, kReactMs, 40))
        << qPrintable(host.output().mid(out));
  }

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
    const QString loginTitle = QStringLiteral("^登录$");
    const QImage before = desktop.waitForStill(tradeArea(frame), 500, kReactMs);
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    const auto login = desktop.waitForWindow(loginTitle, kReactMs);
    ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
    desktop.waitForStill(login->geometry, 800, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForNoWindow(loginTitle, kStartMs))
        << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    QElapsedTimer clock;
    clock.start();
    QImage after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    while (after == before && clock.elapsed() < kStartMs &&
           desktop.waitForChange(tradeArea(frame), before, int(kStartMs - clock.elapsed())))
      after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    ASSERT_NE(after, before) << "the trade window docks in the frame" << qPrintable(host.log().right(8000));
  }

  // A user page ("行情" > "自定义面板", the gallery's "个股分析"), then the
  // tool box over it, still.
  std::optional<VirtualDesktop::Window> openToolBox(const VirtualDesktop::Window& frame) {
    const int mark = host.log().size();
    if (!desktop.click(fromLeft(frame, 210, 55))) return std::nullopt;
    if (!host.waitForLog(QStringLiteral("SwitchView:class=CLayoutEditView"), kReactMs, mark)) return std::nullopt;
    desktop.waitForStill(frame.geometry, 500, kReactMs);
    if (!desktop.click(fromLeft(frame, 410, 240))) return std::nullopt;
    desktop.waitForStill(frame.geometry, 800, kReactMs);
    if (!desktop.click(fromLeft(frame, 63, 77))) return std::nullopt;
    const auto box = desktop.waitForWindow(QStringLiteral("^工具箱$"), kReactMs);
    if (box) desktop.waitForStill(box->geometry, 500, kReactMs);
    return box;
  }

  // The frame maximised (the tree's rows need it), then the credit tab.
  void openCreditTab(std::optional<VirtualDesktop::Window>& frame) {
    auto full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
    if (!full) {
      ASSERT_TRUE(desktop.click(fromRight(*frame, 33, 19)));
      full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
    }
    ASSERT_TRUE(full) << qPrintable(desktop.describeWindows());
    frame = full;
    desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
    const QImage before = desktop.waitForStill(treeArea(*frame), 500, kReactMs);
    ASSERT_TRUE(desktop.click(fromLeft(*frame, 209, 533)));
    ASSERT_TRUE(desktop.waitForChange(treeArea(*frame), before, kReactMs)) << "the credit tree shows";
    desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  }

  // Started as `make run`, the demo logged in, the maximised frame on the
  // credit tab; empty after a failure, which says why.
  std::optional<VirtualDesktop::Window> startInCreditTab() {
    auto frame = startAsMakeRun();
    EXPECT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
    if (!frame) return frame;
    logIn(*frame);
    if (!HasFatalFailure()) openCreditTab(frame);
    if (HasFatalFailure()) return std::nullopt;
    return frame;
  }

  static QRect treeArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.center().y() + 30, 215, 440);
  }
  // Right of the tree, where the pages show.
  static QRect pageArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left() + 220, frame.geometry.center().y() + 10, frame.geometry.width() - 230,
                 frame.geometry.height() / 2 - 60);
  }

  // The query pages' grid with its buttons, on the maximised frame.
  static QRect pageBody(const VirtualDesktop::Window& frame) {
    return QRect(fromLeft(frame, 230, 545), fromRight(frame, 110, 960));
  }

  // The tree's row `index` from its top, on the maximised frame.
  static QPoint treeRow(const VirtualDesktop::Window& frame, int index) {
    return fromLeft(frame, 60, 559 + index * 23);
  }

  // Opens or closes a group row; true once the tree changed.
  bool toggleGroup(const VirtualDesktop::Window& frame, int row) {
    const QImage before = desktop.waitForStill(treeArea(frame), 300, kReactMs);
    if (!desktop.click(treeRow(frame, row))) return false;
    const bool changed = desktop.waitForChange(treeArea(frame), before, kReactMs);
    desktop.waitForStill(treeArea(frame), 300, kReactMs);
    return changed;
  }

  // Clicks a row that makes a page; true once the page was made.
  bool openPage(const VirtualDesktop::Window& frame, int row) {
    const int made = host.log().count(QStringLiteral("credit 2"));
    if (!desktop.click(treeRow(frame, row))) return false;
    return orvex::testing::waitUntil([&] { return host.log().count(QStringLiteral("credit 2")) > made; }, kReactMs,
                                     40);
  }

  // Opens the group at row `group`, then the page at `row` below it; done
  // once the page was made and its area stood still for `stillMs`.
  void openGroupPage(const VirtualDesktop::Window& frame, int group, int row, int stillMs = 800) {
    ASSERT_TRUE(toggleGroup(frame, group)) << "the group at row " << group << " opens";
    ASSERT_TRUE(openPage(frame, row)) << qPrintable(host.log().right(3000));
    desktop.waitForStill(pageArea(frame), stillMs, kReactMs);
  }

  // The first state of a query caption other than "querying" (-2) logged
  // after `mark`: a count, -1 or -3; empty when none comes in time.
  QString captionAfter(int mark, int timeoutMs = kReactMs) {
    QString state;
    orvex::testing::waitUntil(
        [&] {
          QRegularExpressionMatchIterator it =
              QRegularExpression(QStringLiteral("credit caption result (-?[0-9]+)")).globalMatch(host.log().mid(mark));
          while (it.hasNext()) {
            const QString count = it.next().captured(1);
            if (count != QLatin1String("-2")) {
              state = count;
              return true;
            }
          }
          return false;
        },
        timeoutMs, 40);
    return state;
  }

  // 标的证券's code field and 查询, on the maximised frame.
  static QPoint underlyingCodeField(const VirtualDesktop::Window& frame) { return fromLeft(frame, 389, 595); }
  static QPoint underlyingQueryButton(const VirtualDesktop::Window& frame) { return fromLeft(frame, 492, 595); }
  // 标的证券 asked: `code` typed over whatever the field held (none when
  // empty), then `button`; the log position before, once the request is
  // logged.
  int askUnderlying(const VirtualDesktop::Window& frame, const QString& code, QPoint button) {
    const int mark = host.log().size();
    EXPECT_TRUE(desktop.click(underlyingCodeField(frame)));
    EXPECT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
    EXPECT_TRUE(desktop.key(QStringLiteral("BackSpace")));
    if (!code.isEmpty()) {
      EXPECT_TRUE(desktop.type(code));
    }
    EXPECT_TRUE(desktop.key(QStringLiteral("Escape")));
    EXPECT_TRUE(desktop.click(button));
    EXPECT_TRUE(host.waitForLog(QStringLiteral("sendQueryFundReq:420903"), kReactMs, mark))
        << qPrintable(host.log().mid(mark));
    return mark;
  }

  // Waits until the program's output from `from` on holds `text`.
  bool outputSays(const QString& text, int from = 0, int timeoutMs = kReactMs) {
    return orvex::testing::waitUntil([&] { return host.output().mid(from).contains(text); }, timeoutMs, 40);
  }

  // The 买入 page's fields and its order button, on the maximised frame.
  struct BuyForm {
    QPoint code, price, quantity, order;
  };
  static BuyForm buyForm(const VirtualDesktop::Window& frame) {
    const QPoint at = tradeArea(frame).topLeft();
    return {at + QPoint(297, 85), at + QPoint(360, 180), at + QPoint(360, 224), at + QPoint(368, 317)};
  }
  // "买入", the tree's first row and the tab's first page (or the order
  // page of row `treeIndex`: "卖出" is 1), then its form filled as a user
  // does: the code (until its stock information came), the price, the
  // quantity; the trade window still.
  void fillBuyForm(const VirtualDesktop::Window& frame, const QString& code, const QString& price,
                   const QString& quantity, int treeIndex = 0) {
    const QRect trade = tradeArea(frame);
    const BuyForm form = buyForm(frame);
    ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, 0)) << qPrintable(host.log().right(3000));
    ASSERT_TRUE(desktop.click(treeRow(frame, treeIndex)));
    desktop.waitForStill(pageArea(frame), 1500, kReactMs);
    const int out = host.output().size();
    ASSERT_TRUE(desktop.click(form.code));
    ASSERT_TRUE(desktop.type(code));
    ASSERT_TRUE(outputSays(QStringLiteral("stock info ") + code, out)) << qPrintable(host.output().right(2000));
    desktop.waitForStill(trade, 800, kReactMs);
    ASSERT_TRUE(desktop.click(form.price));
    ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(desktop.type(price));
    ASSERT_TRUE(desktop.click(form.quantity));
    ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(desktop.type(quantity));
    desktop.waitForStill(trade, 500, kReactMs);
  }

  // The form's order button pressed; its confirmation "委托" shown and
  // still, or empty when none came.
  std::optional<VirtualDesktop::Window> askToOrder(const VirtualDesktop::Window& frame) {
    if (!desktop.click(buyForm(frame).order)) return std::nullopt;
    const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
    if (confirm) desktop.waitForStill(confirm->geometry, 300, kReactMs);
    return confirm;
  }

  // The form's order confirmed while the gateway is held; gone once the
  // order is out. Returns the log's size before the order went.
  int orderWithTheGatewayLost(const VirtualDesktop::Window& frame) {
    int mark = host.log().size();
    EXPECT_TRUE(desktop.click(buyForm(frame).order));
    const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
    EXPECT_TRUE(confirm) << qPrintable(desktop.describeWindows());
    if (!confirm) return mark;
    desktop.waitForStill(confirm->geometry, 300, kReactMs);
    holdGateway();
    if (HasFatalFailure()) return mark;
    mark = host.log().size();
    EXPECT_TRUE(desktop.key(QStringLiteral("Return")));
    EXPECT_TRUE(host.waitForLog(QStringLiteral("Request:sendEntrustReq420411"), kReactMs, mark))
        << "the order went out before the link was given up" << qPrintable(host.log().mid(mark));
    EXPECT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
    loseHeldGateway();
    return mark;
  }

  void quit() {
    const auto again = desktop.waitForWindow(mainFrameTitle(), kReactMs);
    ASSERT_TRUE(again);
    EXPECT_TRUE(quitThroughQuestion(*again)) << qPrintable(desktop.describeWindows());
    EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
    EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
  }

 private:
  pid_t heldGateway_ = 0;
  std::unique_ptr<QProcess> again_;
  int port_ = 0;
  QString program_;
  QString seen_;
};

}  // namespace credittest
