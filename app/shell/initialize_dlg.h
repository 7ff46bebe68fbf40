#pragma once
// CInitializeDlg: the frameless start-up window that main runs modally after
// the rights sign-in and before the first main frame. It connects the quote
// servers through the facade (Level-2 when the login state is 3, else
// Level-1), shows the facade's progress as "<text>(<n>%)" with a bar, and is
// accepted when the facade reports that the quote side is ready. A failed
// connection, or an attempt that reaches no quote server within
// shellSettings().quoteConnectWaitMs, is retried twice at once; the third
// failure in a row asks whether to retry, and No rejects the dialog, as
// does its close button. GUI thread only.

#include <QDialog>
#include <QString>

class CImageButton;
class QLabel;
class QProgressBar;
class QTimer;

namespace Orvex {
class COrvexConnection;
}

class CInitializeDlg : public QDialog {
  Q_OBJECT
 public:
  // Shows the dialog and starts connecting.
  explicit CInitializeDlg(Orvex::COrvexConnection& facade, QWidget* parent = nullptr);

  void onSetting();
  void initializeProgress(QString text, int total, int step);
  void complete(bool success);

  // Failed connection attempts in a row, shared by every dialog.
  static int error_times;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A finished dialog stops listening to the facade: later drops belong to
  // the main frames.
  void done(int result) override;

 private:
  void setupUi();
  void connectQuotes();
  void connectWaitEnded();

  Orvex::COrvexConnection& m_facade;
  CImageButton* m_setting = nullptr;
  CImageButton* m_close = nullptr;
  QProgressBar* m_progress = nullptr;
  QLabel* m_status = nullptr;
  QTimer* m_connectWait = nullptr;
};
