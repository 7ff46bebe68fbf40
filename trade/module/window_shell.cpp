#include "trade/module/window_shell.h"

namespace zocomm {

void WindowShell::setTrader(QelmTrade::ITrade*) {}

QWidget* WindowShell::getMainWnd(const QString&, bool, int) { return nullptr; }

QString WindowShell::getWndCurCustid(const QString&) { return QString(); }

void WindowShell::showAccount(const QString&, const QString&) {}

bool WindowShell::closeMainWnd() { return false; }

QWidget* WindowShell::LoadModuleWidget(const QString&, const QString&, const QString&) {
  return nullptr;
}

namespace {

WindowShell* g_installed = nullptr;

}  // namespace

WindowShell& windowShell() {
  static WindowShell none;
  return g_installed ? *g_installed : none;
}

void setWindowShell(WindowShell* shell) { g_installed = shell; }

}  // namespace zocomm
