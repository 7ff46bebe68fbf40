#pragma once
// CCreditPage: the base of this library's pages over CZoTradePage. It
// hears the library's shared endpoint (group "Global", topics "Stock" and
// "AccountChanged") on the GUI thread through onGlobalMessage, and gives
// the page editor a caption: the account caption bar (CZoCaptionBar),
// owned by the caller. GUI thread only.

#include <QByteArray>
#include <QString>

#include "common/controls/zo_trade_page.h"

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
};
