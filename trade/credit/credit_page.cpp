/*
 * Links a page to the shared endpoint at construction and builds its caption bar; each message
 * reaches the page's own override before the signal goes out.
 */
#include "trade/credit/credit_page.h"

#include "bus/endpoint.h"
#include "trade/credit/credit_module.h"
#include "trade/credit/zo_caption_bar.h"

CCreditPage::CCreditPage(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CZoTradePage(trade, params, parent) {
  // Without an endpoint the page still opens but hears no messages.
  if (!g_endpoint) return;
  // Emitted on a bus thread: queued to this page's thread.
  connect(g_endpoint, &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message, QByteArray) {
            const QString name = QString::fromUtf8(topic);
            onGlobalMessage(name, message);
            emit globalMessage(name, message);
          });
}

QWidget* CCreditPage::GetCaption() { return new CZoCaptionBar(m_pTrade, this); }
