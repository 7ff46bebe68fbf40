/*
 * Feeds a trade page from two sources: bus messages, which reach the virtual handler and then the
 * signal's listeners, and a timer that compares the gateway link with what the last look found. A
 * query that could not go leaves a mark on the outermost page, and a later look with the link
 * ready turns that mark, or the link's return, into one refresh. Account moves take the same route
 * when their refresh cannot go.
 */
#include "trade/credit/common/credit_page.h"

#include <QTimer>
#include <QtDebug>

#include <utility>

#include "bus/endpoint.h"
#include "trade/credit/common/account_moves.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/request_link.h"
#include "trade/credit/common/zo_caption_bar.h"

CCreditPage::CCreditPage(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CZoTradePage(trade, params, parent) {
  if (m_pTrade) {
    // Seeded here so that a link already ready does not count as a return at the first look.
    m_linkUp = credit::requestsCanGo(m_pTrade);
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
            // The page's session is read when the move arrives, not when the page subscribed, so
            // moves of another session are ignored.
            if (!session || session != m_pSession || !m_pTrade) return;
            // It could not go now: the page asks again once the link is ready.
            if (!credit::requestsCanGo(m_pTrade)) {
              askWhenLinked(this);
              return;
            }
            refresh();
          });
}

void CCreditPage::askWhenLinked(QObject* context) {
  CCreditPage* outermost = nullptr;
  // Climbs to the top without stopping at the first page found, as a page inside another does not
  // refresh itself.
  for (QObject* up = context; up; up = up->parent())
    if (auto* page = qobject_cast<CCreditPage*>(up)) outermost = page;
  if (outermost) outermost->m_owed = true;
}

bool CCreditPage::lookAtLink() {
  const bool up = credit::requestsCanGo(m_pTrade);
  const bool back = up && !m_linkUp;
  if (!up && m_linkUp)
    for (CCreditCaption* caption : findChildren<CCreditCaption*>()) caption->markOld();
  m_linkUp = up;
  if (!up) return false;
  // Cleared before the refresh, so a query refused during it can set the mark again for the next
  // look.
  const bool owed = std::exchange(m_owed, false);
  if ((!back && !owed) || !m_pSession || embedded()) return back;
  if (back)
    qInfo("credit page asks again: the gateway link is back");
  else
    qInfo("credit page asks again: a query waited for the gateway link");
  emit askingForLink();
  for (CCreditPage* inner : findChildren<CCreditPage*>()) emit inner->askingForLink();
  RefreshFormInfo();
  return back;
}

bool CCreditPage::embedded() const {
  for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const CCreditPage*>(up)) return true;
  return false;
}
