#pragma once
// CCreditPage: the base of this library's pages over CZoTradePage. It
// hears the library's shared endpoint (group "Global", topics "Stock" and
// "AccountChanged") on the GUI thread through onGlobalMessage, and gives
// the page editor a caption: the account caption bar (CZoCaptionBar),
// owned by the caller.
//
// A page that is no part of another credit page looks every linkPollMs
// whether the trader has a gateway link; when one comes back after none,
// a page with a session asks its queries again (RefreshFormInfo); while it
// is gone, the captions of its lists say that their rows are old. A page
// that shows balances names what asks for them again after an account
// move (followAccountMoves). GUI thread only.

#include <QByteArray>
#include <QString>

#include <functional>

#include "common/controls/zo_trade_page.h"

class QTimer;

class CCreditPage : public CZoTradePage {
  Q_OBJECT
 public:
  CCreditPage(QelmTrade::ITrade* trade, QString params, QWidget* parent = nullptr);

  QWidget* GetCaption() override;

 signals:
  // A message of the shared endpoint, after onGlobalMessage.
  void globalMessage(QString topic, QByteArray message);

 protected:
  // A message of the shared endpoint; "cmd" names the command.
  virtual void onGlobalMessage(const QString& topic, const QByteArray& message) {}
  // `refresh` runs after an action moved money or securities of this
  // page's account (credit::AccountMoves).
  void followAccountMoves(std::function<void()> refresh);
  // One look at the link (the timer's); true when it has come back.
  bool lookAtLink();

 private:
  // Within another credit page, which refreshes it.
  bool embedded() const;

  QTimer* m_linkWatch = nullptr;
  bool m_linkUp = false;
};
