/*
 * Routes the trade module's window calls to an installed shell or, with none installed, to one
 * that forwards to CVantro's instance. The base class bodies are neutral answers, so a substitute
 * overrides just the calls it cares about. windowShell() chooses the target anew on each call.
 */
#include "trade/module/window_shell.h"

#include "common/controls/zo_trade_page.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/vantro.h"

namespace zocomm {

void WindowShell::setTrader(QelmTrade::ITrade*) {}

QWidget* WindowShell::getMainWnd(const QString&, bool, int) { return nullptr; }

QString WindowShell::getWndCurCustid(const QString&) { return QString(); }

void WindowShell::showAccount(const QString&, const QString&) {}

bool WindowShell::closeMainWnd() { return false; }

void WindowShell::shutdown() {}

QWidget* WindowShell::LoadModuleWidget(const QString&, const QString&, const QString&) {
  return nullptr;
}

namespace {

// The shell library's facade.
class VantroShell : public WindowShell {
 public:
  // The instance is looked up inside each call and not kept, so constructing this object does not
  // touch CVantro.
  void setTrader(QelmTrade::ITrade* trader) override { CVantro::Instance()->setTrader(trader); }
  QWidget* getMainWnd(const QString& screenId, bool create, int mode) override {
    return CVantro::Instance()->getMainWnd(screenId, create, mode);
  }
  QString getWndCurCustid(const QString& screenId) override {
    return CVantro::Instance()->getWndCurCustid(screenId);
  }
  void showAccount(const QString& screenId, const QString& custId) override {
    CVantro::Instance()->showAccount(screenId, custId);
  }
  bool closeMainWnd() override { return CVantro::Instance()->closeMainWnd(); }
  void shutdown() override { CVantro::Instance()->shutdown(); }
  QWidget* LoadModuleWidget(const QString& module, const QString& type,
                            const QString& params) override {
    return CVantro::Instance()->LoadModuleWidget(module, type, params);
  }
};

WindowShell* g_installed = nullptr;

}  // namespace

// A reference obtained earlier does not follow a later setWindowShell(); callers should fetch it
// again rather than hold it across a change of shell.
WindowShell& windowShell() {
  static VantroShell shell;
  return g_installed ? *g_installed : shell;
}

void setWindowShell(WindowShell* shell) { g_installed = shell; }

}  // namespace zocomm
