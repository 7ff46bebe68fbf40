#include "trade/credit/common/credit_page.h"

#include <QTimer>
#include <QtDebug>

#include "bus/endpoint.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/zo_caption_bar.h"

CCreditPage::CCreditPage(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CZoTradePage(trade, params, parent) {
  if (m_pTrade) {
    m_linkUp = m_pTrade->CheckConnect(0);
    m_linkWatch = new QTimer(this);
    connect(m_linkWatch, &QTimer::timeout, this, &CCreditPage::lookAtLink);
    m_linkWatch->start(credit::creditSettings().linkPollMs);
  }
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

void CCreditPage::followAccountMoves(std::function<void()> refresh) {
  credit::AccountMoves* moves = credit::AccountMoves::instance();
  if (!moves || !refresh) return;
  connect(moves, &credit::AccountMoves::moved, this,
          [this, refresh = std::move(refresh)](QelmTrade::ILoginSession* session) {
            // Without a link it could not go; the page asks again once the link is back.
            if (!session || session != m_pSession || !m_pTrade || !m_pTrade->CheckConnect(0)) return;
            refresh();
          });
}

bool CCreditPage::lookAtLink() {
  const bool up = m_pTrade && m_pTrade->CheckConnect(0);
  const bool back = up && !m_linkUp;
  if (!up && m_linkUp)
    for (CCreditCaption* caption : findChildren<CCreditCaption*>()) caption->markOld();
  m_linkUp = up;
  if (!back || !m_pSession || embedded()) return back;
  qInfo("credit page asks again: the gateway link is back");
  RefreshFormInfo();
  return back;
}

bool CCreditPage::embedded() const {
  for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const CCreditPage*>(up)) return true;
  return false;
}
