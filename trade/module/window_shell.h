#pragma once
// The trade window shell as the trade module calls it: one interface over
// the shell's facade, so the module builds and runs before the shell is
// bound. The default shell does nothing and answers null, false or empty.
// The installed shell is not owned; install it before the module starts
// and remove it (null) after it stopped. GUI thread only.

#include <QString>

class QWidget;

namespace QelmTrade {
class ITrade;
}

namespace zocomm {

class WindowShell {
 public:
  virtual ~WindowShell() = default;
  virtual void setTrader(QelmTrade::ITrade* trader);
  // The trade window of a screen id; with `create`, made in `mode` when
  // there is none.
  virtual QWidget* getMainWnd(const QString& screenId, bool create, int mode);
  virtual QString getWndCurCustid(const QString& screenId);
  virtual void showAccount(const QString& screenId, const QString& custId);
  // Closes every trade window.
  virtual bool closeMainWnd();
  // Ends the shell: every trade window deleted, its timers and endpoint
  // gone. Called once, by the module's shutdown.
  virtual void shutdown();
  virtual QWidget* LoadModuleWidget(const QString& module, const QString& type,
                                    const QString& custId);
};

// The installed shell, or the shell library's.
WindowShell& windowShell();
// Installs `shell` (not owned); null restores the default.
void setWindowShell(WindowShell* shell);

}  // namespace zocomm
