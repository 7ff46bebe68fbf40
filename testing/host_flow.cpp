#include "testing/host_flow.h"

#include "testing/wait.h"

namespace orvex::testing {

HostFlow::HostFlow(VirtualDesktop::WindowManager manager)
    : desktop(manager),
      host(desktop),
      market_(std::make_shared<QuoteMarket>(QuoteMarket::standard())) {}

void HostFlow::SetUp() {
  ASSERT_TRUE(desktop.isReady()) << qPrintable(desktop.error());
  restartQuoteServer();
  host.setEnvironment(QStringLiteral("ORVEX_QUOTE_ADDR"),
                      QStringLiteral("127.0.0.1:%1").arg(port_));
}

QString HostFlow::mainFrameTitle() { return QStringLiteral("^行情分析系统$"); }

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

bool HostFlow::quitThroughQuestion(const VirtualDesktop::Window& frame) {
  // The close button at the caption bar's right end.
  if (!desktop.click(QPoint(frame.geometry.right() - 17, frame.geometry.top() + 19)))
    return false;
  // The question carries the program's name, as the frame does.
  std::optional<VirtualDesktop::Window> question;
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
  return desktop.click(question->geometry.topLeft() + QPoint(105, 144));  // 是
}

void HostFlow::stopQuoteServer() { server_.reset(); }

void HostFlow::restartQuoteServer() {
  server_.reset();
  server_ = std::make_unique<LoopbackQuoteServer>(port_);
  port_ = server_->port();
  serveMarket(*server_, market_);
}

}  // namespace orvex::testing
