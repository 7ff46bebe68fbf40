/*
 * Drives the terminal on a virtual desktop against a quote server in the test's own process. SetUp
 * starts the server and puts its address into the host's environment; a test then starts the host,
 * finds windows by title or by what is new, clicks at fixed offsets, and reads the outcome from
 * pixels, the log or the host's output. The market, the server and the walk that moves the prices
 * are replaced together in serve(), which keeps the port so that the address given to the host
 * stays valid.
 */
#include "testing/host_flow.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "testing/wait.h"

namespace orvex::testing {

HostFlow::HostFlow(VirtualDesktop::WindowManager manager)
    : desktop(manager),
      host(desktop),
      market_([] {
        // As make run's server serves it.
        auto market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
        market->countIndexBreadth();
        return market;
      }()) {}

void HostFlow::SetUp() {
  ASSERT_TRUE(desktop.isReady()) << qPrintable(desktop.error());
  // Comes before the address is set, because serve() stores the port that the address needs.
  restartQuoteServer();
  host.setEnvironment(QStringLiteral("ORVEX_QUOTE_ADDR"),
                      QStringLiteral("127.0.0.1:%1").arg(port_));
}

QString HostFlow::switchLine(int type, int param1, const QString& setcode, const QString& code) {
  // The two texts go in with one arg call, so a "%1" inside setcode would not be filled in by
  // code.
  return QStringLiteral("SwitchView:class=CLayoutView,type=%1,param1=%2,setcode=%3,code=%4")
      .arg(type)
      .arg(param1)
      .arg(setcode, code);
}

void HostFlow::chooseSkin(const QString& skin) {
  QDir(host.home()).mkpath(QStringLiteral("userdata"));
  QFile custom(host.home() + QStringLiteral("/userdata/custom.xml"));
  ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
  // Replaces the whole file. The name goes into the attribute as it stands, so it must hold no
  // quote, ampersand or angle bracket.
  custom.write("<config><Soft skin=\"" + skin.toUtf8() + "\" style=\"blue\"/></config>");
}

namespace {

// Hands the window on unchanged, so an empty result stays empty and takes no picture. The outcome
// of the wait is not checked: a window that keeps changing is still photographed once the time is
// up.
std::optional<VirtualDesktop::Window> stillWithPicture(const VirtualDesktop& desktop,
                                                       const std::optional<VirtualDesktop::Window>& window,
                                                       const QString& shot) {
  if (window) {
    desktop.waitForStill(window->geometry, 300, HostFlow::kReactMs);
    desktop.saveScreenshot(shot, window->geometry);
  }
  return window;
}

}  // namespace

std::optional<VirtualDesktop::Window> HostFlow::open(const QString& title, const QString& shot) const {
  return stillWithPicture(desktop, desktop.waitForWindow(title, kReactMs), shot);
}

std::optional<VirtualDesktop::Window> HostFlow::openFormulaManager(const VirtualDesktop::Window& frame,
                                                                 const QString& shot) const {
  // The click into the frame comes first so that the shortcut reaches it.
  if (!desktop.click(fromLeft(frame, 500, 400)) || !desktop.key(QStringLiteral("ctrl+f"))) return std::nullopt;
  return open(QStringLiteral("^公式管理器$"), shot);
}

// The list must be taken before the action that opens the window; otherwise the new window counts
// as an old one and the wait runs out.
std::optional<VirtualDesktop::Window> HostFlow::openAfter(const QList<unsigned long>& before,
                                                          const QString& shot) const {
  return stillWithPicture(desktop, desktop.waitForNewWindow(before, kReactMs), shot);
}

QPoint HostFlow::fromLeft(const VirtualDesktop::Window& frame, int x, int y) {
  return frame.geometry.topLeft() + QPoint(x, y);
}

// QRect::right() is the last column inside the frame: with left 100 and width 1000 it is 1099, so
// x = 17 gives 1082.
QPoint HostFlow::fromRight(const VirtualDesktop::Window& frame, int x, int y) {
  return QPoint(frame.geometry.right() - x, frame.geometry.top() + y);
}

// The pixel's alpha is masked off but the given colours are not, so they must be plain 0xRRGGBB
// values; one made with qRgb has its alpha set and would not match. A colour listed twice counts
// twice.
int HostFlow::pixelsOf(const QImage& image, std::initializer_list<QRgb> colours) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      for (QRgb c : colours)
        n += (image.pixel(x, y) & 0xFFFFFF) == c;
  return n;
}

bool HostFlow::openTopMenu(const VirtualDesktop::Window& frame, int x) const {
  const QRect subBar(frame.geometry.left(), frame.geometry.top() + 41, 400, 28);
  // The picture has to be taken before the click, as the menu counts as open when this strip
  // differs from it. A click that leaves the strip unchanged gives false after the wait.
  const QImage before = desktop.grab(subBar);
  if (!desktop.click(fromLeft(frame, x, 21)) || !desktop.waitForChange(subBar, before, kReactMs))
    return false;
  desktop.waitForStill(subBar, 300, kReactMs);
  return true;
}

bool HostFlow::chooseInWizard(const QString& text) const {
  if (!desktop.type(text) || !desktop.waitForWindow(QStringLiteral("^CKeyGuyDialog$"), kReactMs))
    return false;
  settle(300);  // the rows of the last key
  return desktop.key(QStringLiteral("Return"));
}

QString HostFlow::mainFrameTitle() { return QStringLiteral("^行情分析系统$"); }

// ASSERT macros need a void function, so failures are recorded with ADD_FAILURE and an empty
// window is returned. The caller must check for a failure before clicking relative to the frame.
VirtualDesktop::Window HostFlow::startToMainFrame() {
  if (!host.start()) {
    ADD_FAILURE() << "host did not start";
    return {};
  }
  // The start-up window carries the same title; the frame is far larger.
  const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  if (!frame) {
    ADD_FAILURE() << "no main frame; host wrote:\n" << qPrintable(host.output());
    return {};
  }
  return *frame;
}

// True means that the first button of the question was clicked, not that the program has ended.
bool HostFlow::quitThroughQuestion(const VirtualDesktop::Window& frame) {
  // The close button at the caption bar's right end.
  if (!desktop.click(QPoint(frame.geometry.right() - 17, frame.geometry.top() + 19)))
    return false;
  // The question carries the program's name, as the frame does.
  std::optional<VirtualDesktop::Window> question;
  // Title alone cannot tell the question from the frame, so the frame's id is left out of the
  // search.
  waitUntil(
      [&] {
        for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
          if (w.id != frame.id) question = w;
        return question.has_value();
      },
      kReactMs, 40);
  if (!question)
    return false;
  desktop.waitForStill(question->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_close_question"), question->geometry);
  return clickBoxButton(*question, 0);  // 是
}

// The buttons sit in a row near the box's foot on the box's own background:
// runs of other colours along that row (a button's text leaves short gaps
// in its fill) at least a button's width long.
QList<QRect> HostFlow::boxButtons(const VirtualDesktop::Window& box) const {
  constexpr int kRowFromFoot = 27, kMinWidth = 40, kMaxGap = 12, kHeight = 20;
  const QImage image = desktop.grab(box.geometry);
  QList<QRect> buttons;
  const int y = image.height() - kRowFromFoot;
  if (image.width() < 8 || y < 0)
    return buttons;
  // Column 3 stands for the background, so it must lie clear of the box's border and its buttons.
  const QRgb background = image.pixel(3, y);
  int start = -1, lastOther = -1;
  // Ends the current run and keeps it if it is wide enough. The width reaches to the last
  // differing pixel, not into the gap: from 50 to 109 makes 60, which passes the minimum of 40.
  auto close = [&] {
    if (start >= 0 && lastOther - start + 1 >= kMinWidth)
      buttons << QRect(box.geometry.left() + start, box.geometry.top() + y - kHeight / 2, lastOther - start + 1, kHeight);
    start = -1;
  };
  for (int x = 3; x < image.width() - 3; ++x) {
    if (image.pixel(x, y) == background) {
      // Up to 12 background pixels are bridged: after a last other pixel at 109, columns 110 to
      // 121 keep the run open and 122 closes it.
      if (start >= 0 && x - lastOther > kMaxGap)
        close();
      continue;
    }
    if (start < 0)
      start = x;
    lastOther = x;
  }
  // A run that reaches the right end has met no closing gap yet.
  close();
  return buttons;
}

// The index counts from the left, starting at 0. The buttons are looked up in a fresh picture, so
// the box should be fully drawn by now.
bool HostFlow::clickBoxButton(const VirtualDesktop::Window& box, int index) const {
  const QList<QRect> buttons = boxButtons(box);
  if (index < 0 || index >= buttons.size()) {
    ADD_FAILURE() << "the box shows " << buttons.size() << " buttons, not button " << index;
    return false;
  }
  return desktop.click(buttons[index].center());
}

// A failed ASSERT leaves only this function, so a caller has to check for a fatal failure before
// going on.
void HostFlow::downloadAShares(const VirtualDesktop::Window& frame) {
  ASSERT_TRUE(chooseInWizard(QStringLiteral(".933")));
  const auto download = desktop.waitForWindow(QStringLiteral("^数据下载$"), kReactMs, QSize(600, 300));
  ASSERT_TRUE(download) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(download->geometry, 500, kReactMs);
  // 沪深A股: the sixth category of its list.
  ASSERT_TRUE(desktop.click(download->geometry.topLeft() + QPoint(460, 55)));
  settle(500);
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Down Down Down Return")));
  settle(500);
  // Marks the end of the log before the click, so that the line of an earlier download is not
  // taken for this one.
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(download->geometry.topLeft() + QPoint(616, 367)));  // 开始下载
  ASSERT_TRUE(host.waitForLog(QStringLiteral("download finished:stocks="), 120000, mark))
      << qPrintable(host.log().mid(mark));
  // Both known windows are excluded, which leaves the message box as the new one.
  const auto box = desktop.waitForNewWindow({frame.id, download->id}, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));  // 下载完毕!
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据下载$"), kReactMs));
}

// The position must be taken from the log before the link is broken, or the message may lie in
// front of it and be missed.
bool HostFlow::waitForQuoteLinkLost(int from) const {
  // Found gone either on its own or when no server answers.
  return waitUntil(
      [&] {
        const QString since = host.log().mid(from);
        return since.contains(QStringLiteral("disconnect to ip=127.0.0.1")) ||
               since.contains(QStringLiteral("all server are broken"));
      },
      kEventMs, 100);
}

// Returns the first value logged for the stock after the given position, whatever its column:
// "formula cell:column=3,stock=7,value=-1.25" gives -1.25 for stock 7. Empty when none appears in
// time.
std::optional<double> HostFlow::waitForFormulaCell(qint64 stockKey, int from) const {
  const QRegularExpression cell(QStringLiteral("formula cell:column=\\d+,stock=%1,value=(-?[0-9.]+)").arg(stockKey));
  std::optional<double> shown;
  waitUntil(
      [&] {
        const QRegularExpressionMatch m = cell.match(host.log().mid(from));
        if (m.hasMatch())
          shown = m.captured(1).toDouble();
        return shown.has_value();
      },
      kReactMs, 40);
  return shown;
}

// Saves the step before the walk goes, so that a later restart continues there. The walk works on
// the server and is therefore destroyed first. A second call finds no walk and keeps the saved
// step.
void HostFlow::stopQuoteServer() {
  if (walk_)
    stepReached_ = walk_->step();
  walk_.reset();
  server_.reset();
}

void HostFlow::restartQuoteServer(const QuoteMarket& market) {
  market_ = std::make_shared<QuoteMarket>(market);
  serve(0);
}

// The step is read before serve() drops the walk; after stopQuoteServer the saved one is used.
void HostFlow::restartQuoteServer() { serve(walk_ ? walk_->step() : stepReached_); }

// The restart replaces a walk that is already moving. The flag is not cleared here, so servers
// started later stand still as well.
void HostFlow::keepMarketStill() {
  still_ = true;
  host.setEnvironment(QStringLiteral("ORVEX_QUOTE_WALK_MS"), QStringLiteral("0"));  // make run's server too
  restartQuoteServer();
}

void HostFlow::serve(int firstStep) {
  stepReached_ = firstStep;
  walk_.reset();
  // The old server must release the port before the new one takes it, hence the reset ahead of
  // make_unique.
  server_.reset();
  server_ = std::make_unique<LoopbackQuoteServer>(port_);
  port_ = server_->port();
  walk_ = std::make_unique<MarketWalk>(*server_, *market_,
                                       still_ ? std::chrono::milliseconds(0) : MarketWalk::kDefaultInterval, firstStep);
}

// The label becomes part of the pattern, so it must hold no special characters. The first match in
// the output wins. A result of 0 means no match and must not reach kill(), where 0 addresses the
// caller's whole process group.
pid_t HostFlow::peerPid(const char* label) const {
  const QRegularExpressionMatch peer =
      QRegularExpression(QStringLiteral("%1 (\\d+) serves").arg(QLatin1String(label))).match(host.output());
  return peer.hasMatch() ? pid_t(peer.captured(1).toLongLong()) : 0;
}

// A zombie counts as ended, since it has exited and only waits to be reaped; a missing stat file
// means the process is gone altogether.
bool HostFlow::processEnded(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The name in parentheses may itself contain ")", so the last one is sought: in "42 (a) b) Z 1"
  // the state stands two places after it. No ")" at all, as in an empty read, counts as ended.
  const int end = line.lastIndexOf(')');
  return end < 0 || line.mid(end + 2, 1) == "Z";
}

}  // namespace orvex::testing
