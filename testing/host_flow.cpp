#include "testing/host_flow.h"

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

void HostFlow::stopQuoteServer() { server_.reset(); }

void HostFlow::restartQuoteServer() {
  server_.reset();
  server_ = std::make_unique<LoopbackQuoteServer>(port_);
  port_ = server_->port();
  serveMarket(*server_, market_);
}

}  // namespace orvex::testing
