#pragma once
// HostFlow: the fixture of end-to-end tests, each one flow a user goes
// through in the running program. Every test gets its own virtual desktop
// (with the openbox window manager unless the test's fixture asks for
// none), the loopback quote server with the standard market on a fixed
// port for the test's life, moving on as make run's does (MarketWalk)
// unless the test keeps it still, and host pointed at it
// (ORVEX_QUOTE_ADDR).
// Screenshots go to build/tests/screenshots/.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <sys/types.h>

#include <initializer_list>
#include <memory>
#include <optional>

#include "testing/host_session.h"
#include "testing/quote_market.h"
#include "testing/quote_market_walk.h"
#include "testing/quote_server.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"

namespace orvex::testing {

class HostFlow : public ::testing::Test {
 public:
  // How long the program may take to come up (sanitizer builds on a loaded
  // machine) and to answer an input.
  static constexpr int kStartMs = 90000;
  static constexpr int kReactMs = kEventMs;

  // The frame's log line for a switch to a market view.
  static QString switchLine(int type, int param1, const QString& setcode = QString(),
                            const QString& code = QString());
  // Places on the maximised frame, from its left or right edge.
  static QPoint fromLeft(const VirtualDesktop::Window& frame, int x, int y);
  static QPoint fromRight(const VirtualDesktop::Window& frame, int x, int y);
  // The pixels of the image that have one of the colours (0xRRGGBB).
  static int pixelsOf(const QImage& image, std::initializer_list<QRgb> colours);

 protected:
  explicit HostFlow(VirtualDesktop::WindowManager manager = VirtualDesktop::WindowManager::Openbox);
  void SetUp() override;

  // The main frame's title, as a window title pattern.
  static QString mainFrameTitle();
  // Starts host and waits for its main frame, which shows once the quote
  // link is up and the start-up chain has run. Fails the test (and returns
  // an empty window) when it does not come within the bound.
  VirtualDesktop::Window startToMainFrame();
  // The skin the program starts in, as it saved the user's choice at its
  // last end (call before the start).
  void chooseSkin(const QString& skin);

  // The window of the title (a pattern), once it is still; its screenshot
  // is `shot`. Empty when it does not come.
  std::optional<VirtualDesktop::Window> open(const QString& title, const QString& shot) const;
  // The first window that was not among `before`, likewise.
  std::optional<VirtualDesktop::Window> openAfter(const QList<unsigned long>& before, const QString& shot) const;
  // 公式管理器 through Ctrl+F over the frame's grid, as open() gives it.
  std::optional<VirtualDesktop::Window> openFormulaManager(const VirtualDesktop::Window& frame,
                                                           const QString& shot) const;

  // The process id make run's peer of that label ("trading gateway",
  // "quote server", ...) printed as it came up; 0 before.
  pid_t peerPid(const char* label) const;
  pid_t gatewayPid() const { return peerPid("trading gateway"); }
  // Gone, or a zombie its parent has not reaped yet.
  static bool processEnded(pid_t pid);

  // The buttons of one of the program's message boxes, left to right, as
  // the screen shows them: a box is as wide as its text, so its buttons
  // move with it. Empty when none is seen.
  QList<QRect> boxButtons(const VirtualDesktop::Window& box) const;
  // Clicks the box's `index`-th button (0 the leftmost); false when the box
  // shows fewer.
  bool clickBoxButton(const VirtualDesktop::Window& box, int index) const;

  // The frame's close button, then 是 in the question it asks; false when
  // the question did not come. Its screenshot is "e2e_close_question".
  bool quitThroughQuestion(const VirtualDesktop::Window& frame);
  // Clicks the top-level menu item at `x` of the caption bar and waits
  // until the second-level bar under it has changed and is still; false
  // when it does not change.
  bool openTopMenu(const VirtualDesktop::Window& frame, int x) const;
  // Types `text` over the frame, waits for the keyboard wizard and takes
  // its first row with Return; false when the wizard does not come.
  bool chooseInWizard(const QString& text) const;

  // The data download (".933") of 沪深A股 run to its end and closed: the day
  // bars of those stocks are on this computer then. Fails the test when a
  // step does not come.
  void downloadAShares(const VirtualDesktop::Window& frame);
  // Waits until the program found its quote link gone, from log position
  // `from` on; false when it does not within the bound.
  bool waitForQuoteLinkLost(int from) const;
  // The first value the program logs for a formula cell of the stock from
  // log position `from` on; empty when none comes within kReactMs.
  std::optional<double> waitForFormulaCell(qint64 stockKey, int from) const;

  // The quote server goes (connections closed, port closed) and comes back
  // on the same port with an empty request log, its market where the walk
  // had taken it.
  void stopQuoteServer();
  void restartQuoteServer();
  // The same with `market` from now on (e.g. one whose trading went on),
  // from its own clock.
  void restartQuoteServer(const QuoteMarket& market);
  // The market stands still from here on (and after restarts), the quote
  // server of a start like make run's too: for flows that compare what
  // they see with market() or with an earlier screen. Call before the
  // program starts: the server starts again.
  void keepMarketStill();
  LoopbackQuoteServer* quoteServer() const { return server_.get(); }
  // The market the server started from, and the walk over it.
  const QuoteMarket& market() const { return *market_; }
  MarketWalk& walk() const { return *walk_; }

  VirtualDesktop desktop;
  HostSession host;

 private:
  void serve(int firstStep);

  std::shared_ptr<const QuoteMarket> market_;
  std::unique_ptr<LoopbackQuoteServer> server_;
  std::unique_ptr<MarketWalk> walk_;
  bool still_ = false;
  int stepReached_ = 0;  // while the server is away
  quint16 port_ = 0;
};

// The same on a desktop without a window manager: nothing gives a new
// window the keyboard focus unless the program asks for it.
class BareHostFlow : public HostFlow {
 protected:
  BareHostFlow() : HostFlow(VirtualDesktop::WindowManager::None) {}
};

}  // namespace orvex::testing
