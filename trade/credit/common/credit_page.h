#pragma once
// CCreditPage: the base of this library's pages over CZoTradePage. It
// hears the library's shared endpoint (group "Global", topics "Stock" and
// "AccountChanged") on the GUI thread through onGlobalMessage, and gives
// the page editor a caption: the account caption bar (CZoCaptionBar),
// owned by the caller.
//
// A page that is no part of another credit page looks every linkPollMs
// whether the trader can take its requests (credit::requestsCanGo: the
// gateway link that carries them is ready, not merely one of the other
// unit, which after a reconnect may come back first); when they can go
// again after a look found they could not, a page with a session asks its
// queries again (RefreshFormInfo), and so does a page owed a query that
// could not go (askWhenLinked) at the first look that finds they can.
// While they cannot, the captions of its lists say that their rows are
// old. A page that shows balances names what asks for them again after an
// account move (followAccountMoves). GUI thread only.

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

  // A query of `context` (a page or an object within one) was not asked
  // because the link was not ready: the page, or the outermost credit page
  // around it, asks its queries again once the link is ready.
  static void askWhenLinked(QObject* context);
  // One look at the link (the timer's); true when it has come back.
  bool lookAtLink();
  // What the last look found: the trader can take the page's requests.
  bool linkReady() const { return m_linkUp; }

 signals:
  // A message of the shared endpoint, after onGlobalMessage.
  void globalMessage(QString topic, QByteArray message);
  // The page asks again for the link's return: emitted by the page that
  // refreshes, for itself and for every credit page within, before it asks.
  void askingForLink();

 protected:
  // A message of the shared endpoint; "cmd" names the command.
  virtual void onGlobalMessage(const QString& topic, const QByteArray& message) {}
  // `refresh` runs after an action moved money or securities of this
  // page's account (credit::AccountMoves).
  void followAccountMoves(std::function<void()> refresh);

 private:
  // Within another credit page, which refreshes it.
  bool embedded() const;

  QTimer* m_linkWatch = nullptr;
  bool m_linkUp = false;
  // A query could not go: asked again at the first look with the link ready.
  bool m_owed = false;
};
