// Navigation and commands: the two bars built from the menu tree, the
// dispatcher of command texts (an entry that opens nothing says so), the
// navigation following the active view, and the caption's settings menu.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

#include "app/shell/about_dlg.h"
#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/web_pages.h"
#include "app/views/widget_helpers.h"
#include "common/controls/caption_bar.h"
#include "quote/facade/address_records.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/facade/widgets/switch_ex.h"

namespace {

constexpr int kSeparatorExtent = 1;
// Web functions: a web dialog, the system browser, else a web view.
constexpr int kOpenPopup = 1;
constexpr int kOpenBrowser = 2;

// A menu title in the frame's own translation context.
QString frameTitle(const QByteArray& title) {
  // Looks up the title as a source text of CMainFrame; without a translation Qt returns the title
  // itself.
  return QCoreApplication::translate("CMainFrame", title.constData());
}

}  // namespace

// Rebuilds both bars from the menu tree. With a missing or empty tree it returns before touching
// anything, so the present bars stay. Two maps keyed by node tie the tree to the widgets:
// m_subNavigates holds the second-level bar of a top-level node, m_menuItems the switch of a node
// on either level.
void CMainFrame::loadMenuConfig() {
  Orvex::MenuItemConfig* root = g_config ? g_config->getMenuConfig() : nullptr;
  if (!root || root->children.isEmpty())
    return;
  m_topNavigate->ClearAll();
  for (Orvex::CSwitchEx* bar : qAsConst(m_subNavigates)) {
    // removeWidget() takes the bar out of the stack without deleting it, hence the explicit
    // delete. Both maps are cleared before they are filled again, since their values point to
    // switches that are gone.
    m_client->sub_navigate->removeWidget(bar);
    delete bar;
  }
  m_client->sub_navigate->hide();
  m_subNavigates.clear();
  m_menuItems.clear();

  for (Orvex::MenuItemConfig* node : qAsConst(root->children)) {
    if (node->separator) {
      m_topNavigate->AddSeparator(kSeparatorExtent);
      continue;
    }
    // The action keeps a bare pointer to the node, so the menu tree has to outlive the bars built
    // from it.
    m_menuItems.insert(node, m_topNavigate->AddNormalSwitch(
                                 frameTitle(node->title), [this, node] { doClickMenuItem(node); },
                                 node->faraway));
    // A leaf gets no bar; doClickMenuItem takes the absence from the map as the sign to hide the
    // second row.
    if (node->children.isEmpty())
      continue;
    auto* bar = new Orvex::CSwitchEx(m_facade.context(), nullptr, Qt::Horizontal, QMargins());
    bar->changeMode(Orvex::CSwitchEx::ModeNavButton);
    m_subNavigates.insert(node, bar);
    for (Orvex::MenuItemConfig* child : qAsConst(node->children)) {
      if (child->separator) {
        bar->AddSeparator(kSeparatorExtent);
        continue;
      }
      // Second-level labels are shown as configured, without the translation that top-level titles
      // get.
      const QString label = QString::fromUtf8(child->title);
      auto action = [this, child] { doClickMenuItem(child); };
      m_menuItems.insert(child, child->image.isEmpty()
                                    ? bar->AddNormalSwitch(label, action, child->faraway)
                                    : bar->AddImageSwitch(label, QString::fromUtf8(child->image),
                                                          QString::fromUtf8(child->active),
                                                          action, child->faraway));
    }
    // The stack becomes the bar's parent. The row itself stays hidden until a top-level item with
    // children is chosen.
    m_client->sub_navigate->addWidget(bar);
  }
  // Done after the items are in, because the width comes from them. The height equals the
  // caption's minimum of 40.
  m_topNavigate->setFixedSize(static_cast<int>(m_topNavigate->GetMaximumSize()), 40);
  if (m_client->caption->layout())
    m_client->caption->layout()->update();

  // sel counts from 1: sel = 2 picks children.at(1), and 0 or a number past the end selects
  // nothing. A separator has no entry in m_menuItems and is passed over too. Unlike in
  // followViewInMenu, the item's action is meant to run, hence true.
  const int sel = root->sel;
  if (sel >= 1 && sel <= root->children.size())
    if (Orvex::SwitchItem* item = m_menuItems.value(root->children.at(sel - 1)))
      m_topNavigate->SetCurSel(item, true);
}

// A top-level node first sets up the second row, then runs its own command; a deeper node just
// runs the command.
bool CMainFrame::doClickMenuItem(Orvex::MenuItemConfig* node) {
  if (!node)
    return false;
  Orvex::MenuItemConfig* root = g_config ? g_config->getMenuConfig() : nullptr;
  if (root && node->parent == root) {
    if (Orvex::CSwitchEx* bar = m_subNavigates.value(node)) {
      m_client->sub_navigate->show();
      m_client->sub_navigate->setCurrentWidget(bar);
      // Brings the last view with a view type back to the front, so a web or user page gives way
      // even if the node's own command opens nothing.
      if (m_currentView)
        setCurrentView(m_currentView);
    } else {
      m_client->sub_navigate->hide();
    }
  }
  return executeCommand(QString::fromUtf8(node->cmd), QString::fromUtf8(node->title));
}

// Dispatches on the start of the text, ignoring case. Trade and about return early, so they leave
// the trade pad as it is; the others end by hiding it, and so does an empty or unknown text, which
// counts as done. False comes from a web entry without a URL, and then the pad stays too.
bool CMainFrame::executeCommand(const QString& cmd, const QString& title) {
  if (cmd.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive)) {
    Orvex::ViewCommand command;
    // A text that cannot be parsed opens nothing and gives no notice.
    if (parseMenuViewCommand(cmd.toUtf8(), command))
      runViewCommand(command, title);
  } else if (cmd.startsWith(QLatin1String("web"), Qt::CaseInsensitive)) {
    // The web function is looked up by the entry's title; what follows "web" in the command is not
    // used.
    if (!openWebFunction(title))
      return false;
  } else if (cmd.startsWith(QLatin1String("trade"), Qt::CaseInsensitive)) {
    openTrade();
    return true;
  } else if (cmd.startsWith(QLatin1String("custom"), Qt::CaseInsensitive)) {
    if (m_views->switchToCustomView(QJsonObject(), true))
      SaveCurrentScheme();
    else
      NoticeNothingOpened(this, title);
  } else if (cmd.startsWith(QLatin1String("about"), Qt::CaseInsensitive)) {
    onAbout();
    return true;
  }
  hideTrade();
  return true;
}

// Saves the scheme after a successful switch and shows a notice after a failed one. A dialog does
// not change the view stack, so type 0 saves nothing.
void CMainFrame::runViewCommand(const Orvex::ViewCommand& command, const QString& title) {
  switch (command.type) {
    case 0:
      if (QWidget* dialog = m_views->openDialog(command.param1, {}))
        dialog->show();
      else
        NoticeNothingOpened(this, title);
      return;
    case 6:
      if (m_views->switchToF10(true))
        SaveCurrentScheme();
      else
        NoticeNoF10Page(this);
      return;
    case 16:  // reserved: a menu's type 16 opens nothing
      return;
    default:
      if (m_views->switchToView(command))
        SaveCurrentScheme();
      else
        NoticeNothingOpened(this, title);
      return;
  }
}

// False when the web function has no URL.
bool CMainFrame::openWebFunction(const QString& title) {
  if (!g_config)
    return false;
  const Orvex::WebFuncInfo function = g_config->getWebFunction(title);
  if (function.url.isEmpty())
    return false;
  QUrl url;
  Orvex::ParseWebUrl(m_facade.context(), function, url);
  // An unlisted value falls through to a web view. The result is true even if that view could not
  // be opened, as false is kept for a missing URL.
  if (function.open == kOpenPopup) {
    openPopupWebUrl(this, url, QString(), 800, 600);
  } else if (function.open == kOpenBrowser) {
    QDesktopServices::openUrl(url);
  } else if (QWidget* web = m_views->openWebView(QJsonObject(), true)) {
    m_views->loadWebUrl(web, url.toString());
  }
  return true;
}

// Selects the menu items of a market view's command without running them:
// the top-level item, and for a deeper node its second-level bar and item.
void CMainFrame::followViewInMenu(const Orvex::ViewCommand& command) {
  Orvex::MenuItemConfig* root = g_config ? g_config->getMenuConfig() : nullptr;
  Orvex::MenuItemConfig* node = m_mapMenuCommand.value(command, nullptr);
  // Another market's quote list belongs under 沪深Ａ股; any other view the
  // menu does not run (a pick result, stage statistics) is none of its
  // items, so none stays marked.
  if (!node && command.type == 1)
    node = m_mapMenuCommand.value(Orvex::ViewCommand{1, 6, 14, 1, 0}, nullptr);
  // The second-level bars are cleared as well, or a hidden one would show an old mark when its row
  // comes back.
  if (!node) {
    m_topNavigate->ClearCurSel();
    for (Orvex::CSwitchEx* bar : qAsConst(m_subNavigates))
      bar->ClearCurSel();
    return;
  }
  if (!root)
    return;
  QList<Orvex::MenuItemConfig*> path{node};  // the node up to its top-level ancestor
  while (path.last()->parent && path.last()->parent != root)
    path.append(path.last()->parent);
  // The chain ended at a node outside the current tree, so the marks are left as they are.
  if (path.last()->parent != root)
    return;
  Orvex::MenuItemConfig* top = path.last();
  // False selects the item without its action; running it would switch the view again while this
  // function is following a switch.
  if (Orvex::SwitchItem* item = m_menuItems.value(top))
    m_topNavigate->SetCurSel(item, false);
  if (path.size() < 2)
    return;
  Orvex::CSwitchEx* bar = m_subNavigates.value(top);
  if (!bar)
    return;
  m_client->sub_navigate->setCurrentWidget(bar);
  m_client->sub_navigate->show();
  // The path runs from the node upwards, so the second level is next to last: {C, B, A} has size 3
  // and gives index 1, B; {B, A} gives index 0, B itself.
  if (Orvex::SwitchItem* item = m_menuItems.value(path.at(path.size() - 2)))
    bar->SetCurSel(item, false);
}

// Works just as a slot: sender() is null on a direct call, and then nothing opens.
void CMainFrame::onClickButtonSetting() {
  auto* button = qobject_cast<QPushButton*>(sender());
  if (!button)
    return;
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("settingMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(tr("行情设置"), this, &CMainFrame::onQuoteSetting, QKeySequence());
  menu->addAction(tr("关于本系统"), this, &CMainFrame::onAbout, QKeySequence());
  // geometry() is in the parent's coordinates, so the parent has to map the corner. A button at
  // (700, 5) of 30 by 30 has bottom 5 + 30 - 1 = 34, and the menu opens at (700, 34) of the
  // parent.
  const QRect area = button->geometry();
  const QPoint corner(area.left(), area.bottom());
  QWidget* parent = button->parentWidget();
  menu->popup(parent ? parent->mapToGlobal(corner) : corner);
}

void CMainFrame::onQuoteSetting() {
  if (g_config)
    g_config->openConfigDialog(this);
}

void CMainFrame::onAbout() {
  // show() returns at once, so the dialog is on the heap and frees itself on closing. Being
  // window-modal it blocks this frame but not an unrelated window.
  auto* about = new CAboutDlg(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->setWindowModality(Qt::WindowModal);
  about->show();
}
