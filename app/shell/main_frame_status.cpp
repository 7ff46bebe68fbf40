// The quote connection button of the status bar, the quote level notices,
// the end of a Level-2 reconnect and the pop-up notices.
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QUrl>

#include <chrono>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/shell/web_pages.h"
#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/services/http_fetch.h"

QString quoteConnectedTip(const Orvex::QuoteServerInfo& info, const QString& quoteState) {
  return CMainFrame::tr("%1\n行情主站：%2:%3  %4")
      .arg(QString::fromUtf8(info.name), QString::fromUtf8(info.address))
      .arg(info.port)
      .arg(quoteState);
}

QString quoteTableTip(const Orvex::QuoteServerInfo& info, const QString& quoteState,
                      const QString& pushState, bool brackets) {
  const QString text =
      brackets ? CMainFrame::tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td>"
                                "<td>[%4]</td></tr><tr><td>推送服务：</td><td>%5:%6</td>"
                                "<td>[%7]</td></tr></table>")
               : CMainFrame::tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td>"
                                "<td>%4</td></tr><tr><td>推送服务：</td><td>%5:%6</td>"
                                "<td>%7</td></tr></table>");
  return text.arg(QString::fromUtf8(info.name), QString::fromUtf8(info.address))
      .arg(info.port)
      .arg(quoteState, QString::fromUtf8(info.pushAddress))
      .arg(info.pushPort)
      .arg(pushState);
}

namespace {

QString quoteState(const Orvex::COrvexConnection& facade) {
  if (facade.IsPushDegraded())
    return CMainFrame::tr("行情推送异常");
  return facade.IsConnected() ? CMainFrame::tr("已连接") : CMainFrame::tr("未连接");
}

QString pushState(const Orvex::COrvexConnection& facade) {
  if (!g_config || !g_config->isOpenPush())
    return CMainFrame::tr("未开启");
  return facade.IsPushConnected() ? CMainFrame::tr("已连接") : CMainFrame::tr("未连接");
}

// Green while the link serves, amber while its pushes keep failing.
QString linkImage(const Orvex::COrvexConnection& facade) {
  if (!facade.IsConnected())
    return QStringLiteral("disconnect");
  return facade.IsPushDegraded() ? QStringLiteral("ConnectDegraded") : QStringLiteral("Connect");
}

}  // namespace

void CMainFrame::OnQuoteConnected() {
  showQuoteTip(quoteConnectedTip(m_facade.GetConnectionInfo(), quoteState(m_facade)));
}

// The reason of a disconnect is not shown.
void CMainFrame::OnQuoteDisconnected(QString) {
  showQuoteTip(quoteTableTip(m_facade.GetConnectionInfo(), quoteState(m_facade),
                             pushState(m_facade), true));
}

void CMainFrame::OnPushServerStateUpdate() {
  showQuoteTip(quoteTableTip(m_facade.GetConnectionInfo(), quoteState(m_facade),
                             pushState(m_facade), false));
}

// The image follows the facade's state at this moment, not the signal that
// arrived.
void CMainFrame::showQuoteTip(const QString& tip) {
  if (!m_btnQuoteConnection)
    return;
  m_btnQuoteConnection->setSingleImage(linkImage(m_facade), CImageButton::One);
  m_btnQuoteConnection->setToolTip(tip);
  m_btnQuoteConnection->update();
}

void CMainFrame::OnClickQuoteConnection() {
  if (m_facade.IsConnected())
    return;
  if (!m_facade.Connect(QString(), m_nLoginState == 3 ? 2 : 1))
    CMessageBox::message(this, QMessageBox::Warning, m_facade.errorMsg(), QMessageBox::Ok);
}

// A failed initialisation in state 3 holds further Level-2 reconnects back
// until one succeeds.
void CMainFrame::OnQuoteComplete(bool success) {
  if (success)
    m_bConnectingQuote = false;
  else if (m_nLoginState == 3 && !m_bConnectingQuote)
    m_bConnectingQuote = true;
}

void CMainFrame::OnQuoteTypeChanged(int type) {
  const int previous = m_nQuoteSource;
  if (type == 1 && previous == 2)
    PopMsgNotify(tr("Level 2极速行情已断开\n已为你切换普通行情"), QStringLiteral("HqDisconnect"));
  else if (type == 2 && previous == 1)
    PopMsgNotify(tr("Level 2极速行情已连接"), QStringLiteral("HqConnect"));
  m_nQuoteSource = type;
}

// The newest unshown pop-up: marked shown before it is fetched. Its page
// opens only when the service names an https page on a trusted host.
void CMainFrame::OnNewInfoNotify(InfoProviderNotifyType type) {
  CInfoProvider* provider = CInfoProvider::Instance();
  if (type != NotifyPopup || !provider->HasPopup() || !g_config)
    return;
  const QString base = g_config->getPopupWebUrl();
  const QByteArray id = provider->GetLastPopupID();
  provider->ClickPopup(id);
  const QUrl url(base + QStringLiteral("?id=") + QString::fromUtf8(id));
  QByteArray answer;
  if (!Orvex::GetFileByUrl(url, answer, std::chrono::milliseconds(shellSettings().popupWaitMs)))
    return;
  const QJsonDocument doc = QJsonDocument::fromJson(answer);
  if (!doc.isObject())
    return;
  const QString content = doc.object().value(QStringLiteral("content")).toString();
  if (!isTrustedServerUrl(content)) {
    qWarning("a pop-up notice names a page that is not trusted; it is not opened");
    return;
  }
  openPopupWebUrl(this, QUrl(content), QString(), 800, 600);
}
