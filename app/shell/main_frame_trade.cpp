// The trade pad: the trade module's window for this frame's screen group,
// docked under the views, shown, hidden, restored and closed.
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStackedWidget>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/product_info.h"
#include "common/dialogs/message_box.h"

namespace {

// An ordinary opening: mode 3 would be a guest session.
constexpr int kOpenMode = 0;

}  // namespace

// The screen id as the trade module keys its windows: the group's bytes up
// to the first zero byte, as UTF-8.
QString CMainFrame::tradeScreenId() const {
  const int end = m_screenGroup.indexOf('\0');
  return QString::fromUtf8(end < 0 ? m_screenGroup : m_screenGroup.left(end));
}

bool CMainFrame::sendTradeMessage(const QByteArray& cmd, const QString& version) {
  QJsonObject message{{QStringLiteral("cmd"), QString::fromLatin1(cmd)}};
  if (cmd == "QueryVersion")
    message.insert(QStringLiteral("version_info"), version);
  return m_endpoint.sendMessage(m_screenGroup, QByteArrayLiteral("Trade"),
                                QJsonDocument(message).toJson(QJsonDocument::Compact));
}

bool CMainFrame::openTrade() {
  if (m_currentView) {
    setCurrentView(m_currentView);
    SaveCurrentScheme();
  }
  if (!m_tradeMainWindow) {
    if (!m_pfn_WT_FUNC_OPEN) {
      CMessageBox::message(this, QMessageBox::Critical,
                           tr("加载交易模块失败:%1").arg(m_libWtDll.errorString()),
                           QMessageBox::Ok);
      return false;
    }
    m_tradeMainWindow = m_pfn_WT_FUNC_OPEN(tradeScreenId(), false, kOpenMode);
    if (!m_tradeMainWindow)
      return false;
    sendTradeMessage("QueryVersion", storedProductVersion());
  }
  if (m_client->tradepad->isVisible()) {
    hideTrade();
    return true;
  }
  return showTrade();
}

bool CMainFrame::showTrade() {
  if (!m_bTradeLocked) {
    m_client->tradepad->show();
    m_btnTradeShow->hide();
  }
  return sendTradeMessage("showTrade");
}

bool CMainFrame::hideTrade() {
  m_client->tradepad->hide();
  if (m_tradeMainWindow && m_btnTradeShow)
    m_btnTradeShow->show();
  if (layout())
    layout()->update();
  return true;
}

// Every connection of the dying window is cut first, so none of its
// signals reaches the frame.
bool CMainFrame::closeTrade() {
  if (m_tradeMainWindow) {
    QWidget* window = m_tradeMainWindow;
    window->disconnect();
    window->deleteLater();
    m_tradeMainWindow = nullptr;
  }
  m_client->tradepad->hide();
  if (layout())
    layout()->update();
  return true;
}

void CMainFrame::OnClickTradeShow() {
  if (m_tradeMainWindow && m_client->tradepad->isHidden())
    showTrade();
}
