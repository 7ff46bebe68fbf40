// The login button of the main frame: binding a phone, buying Level-2 and
// unbinding.
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "app/shell/binding_account_dlg.h"
#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/user_login.h"
#include "app/shell/web_pages.h"
#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/main_helpers.h"

namespace {

// After the quote user changed: the views' schemes of the first frame are
// the new user's. (Page templates follow once user pages exist.)
void reloadUserSchemes() {
  // Without a first frame there are no views to reload.
  if (!CMainFrame::m_pFirstFrame)
    return;
  CMainFrame::m_pFirstFrame->views()->loadPageTemplates(false);
  CMainFrame::m_pFirstFrame->views()->loadSchemeConfigure();
}

}  // namespace

// Without a current user the button opens the binding dialog; with one it offers the menu.
void CMainFrame::OnClickButtonLogin() {
  if (!g_config || g_config->getCurrentUserName().isEmpty()) {
    Login();
    return;
  }
  auto* menu = new QMenu(this);
  // popup() returns at once, so the menu lives on the heap and deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(tr("购买Level 2"), this, &CMainFrame::OnBuyLevel2, QKeySequence());
  menu->addAction(tr("注销"), this, &CMainFrame::Logout, QKeySequence());
  menu->popup(m_btnLogin->mapToGlobal(m_btnLogin->rect().bottomLeft()));
}

// State and user are noted before the modal dialog runs, so that afterwards a change can be told
// from a plain confirmation. True means the dialog was accepted, even if neither changed.
bool CMainFrame::Login() {
  const int state = m_nLoginState;
  const QString user = g_config ? g_config->getCurrentUserName() : QString();
  CBindingAccountDlg dialog(state, this);
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  dialog.move((area.width() - dialog.width()) / 2, (area.height() - dialog.height()) / 2);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  if (g_config && g_config->getCurrentUserName() != user)
    reloadUserSchemes();
  // Reconnects just on the step into state 3, the Level-2 state: going from 0 to 3 does so,
  // staying at 3 does not. The flag blocks a second reconnect while one is under way.
  if (m_nLoginState == 3 && state != 3 && !m_bConnectingQuote) {
    m_bConnectingQuote = true;
    m_facade.Disconnect();
    m_facade.Connect(QString(), 2);
  }
  return true;
}

// False if the user declines the question or no user could be removed.
bool CMainFrame::Logout() {
  if (m_nLoginState == 3) {
    const QString text = tr("当前正在使用Level 2行情，注销将会切换至普通行情") +
                         QLatin1Char('\n') + tr("是否注销？");
    if (CMessageBox::question(this, QMessageBox::Warning, text) != QMessageBox::Yes)
      return false;
    // Back to ordinary quotes: Connect gets 1 here, where Login passes 2 for Level-2.
    m_facade.Disconnect();
    m_facade.Connect(QString(), 1);
  }
  // Taken before removeUser, as the log line below still needs the number.
  const QString user = g_config ? g_config->getCurrentUserName() : QString();
  if (!g_config || !g_config->removeUser(user))
    return false;
  ChangeLoginState(0);
  qInfo().noquote() << tr("成功解绑手机号:") + maskPhoneNumber(user);
  // Comes after the removal, so that the schemes are no longer read for the user who left.
  reloadUserSchemes();
  UserLogout();
  return true;
}

void CMainFrame::OnBuyLevel2() {
  if (!g_config)
    return;
  const Orvex::WebFuncInfo func = g_config->getWebFunction(QStringLiteral("Buy Level2"));
  if (func.url.isEmpty())
    return;
  QUrl url;
  Orvex::ParseWebUrl(func, url);
  // Any value but 2 opens the popup, unlike openWebFunction, where other values lead to a web
  // view.
  if (func.open == 2)
    QDesktopServices::openUrl(url);
  else
    openPopupWebUrl(this, url, QString(), 800, 600);
}
