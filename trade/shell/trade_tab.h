#pragma once
// CTradeTab: one customer's account tab in a trade window. This bare form
// shows the customer and keeps what the window and the shell asked of it;
// the function tabs, trees and pages come with the trade-pad description.

#include <QKeySequence>
#include <QLabel>
#include <QString>
#include <QWidget>

class CTradeMainWnd;

class CTradeTab : public QWidget {
  Q_OBJECT
 public:
  CTradeTab(CTradeMainWnd* window, QString screenId, QString custid);

  QString custid() const { return custid_; }
  void changeFuncTab(QString funcTabId, QString custid);
  void refreshCurrentWidget();
  void switchTo(QString funcid, QString clientId, QString jsonCmd);
  bool isLocked() const { return false; }
  // Presses the current tree's item bound to `keys`; false when none is.
  bool pressShortcut(const QKeySequence& keys);

  int refreshes() const { return refreshes_; }
  QString funcTabId() const { return funcTabId_; }
  QStringList lastSwitch() const { return lastSwitch_; }

 private:
  QString screenId_;
  QString custid_;
  QString funcTabId_ = QStringLiteral("0");
  QStringList lastSwitch_;
  int refreshes_ = 0;
  QLabel* label_;
};
