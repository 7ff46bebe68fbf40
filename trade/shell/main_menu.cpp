/*
 * Connects the menu's eight buttons to their commands, most of which are passed on to the window
 * given by setMainWnd. Account names and the configuration come from the trader of the CVantro
 * singleton, which may be null and is tested before it is dereferenced. The settings button takes
 * its widget from a shared library and shows it in a dialog of its own.
 */
#include "trade/shell/main_menu.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QLibrary>
#include <QMenu>
#include <QPointer>
#include <QtDebug>

#include <map>
#include <memory>

#include "common/controls/common_dlg.h"
#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace {

using CreateSettingsWidget = QWidget* (*)(QelmTrade::ITrade* trader);

QelmTrade::ITrade* trader() { return CVantro::Instance()->getTrader(); }

QIcon image(const QString& name) { return QIcon(QStringLiteral(":/images/images/%1.png").arg(name)); }

// In the same order as the buttons arrays in the constructor and in eventFilter, which are matched
// by index: entry 4, "trader", belongs to ui.split. A new button has to be added in all three
// places.
const char* const kImages[] = {"menu_user", "menu_refresh", "setting", "min",
                               "trader",    "lock",         "add_account", "quit"};

// Kept loaded for the life of the process, one object per file.
QLibrary* settingsLibrary() {
  static std::map<QString, std::unique_ptr<QLibrary>> libraries;
  const QString path =
      QDir(orvex::platform::applicationDirPath()).filePath(QStringLiteral("libdealSetup.so"));
  // The first call for a path creates an empty entry that the next line fills; later calls return
  // the same object. The map keeps ownership.
  std::unique_ptr<QLibrary>& library = libraries[path];
  if (!library) library = std::make_unique<QLibrary>(path);
  return library.get();
}

}  // namespace

MainMenu::MainMenu(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  QToolButton* buttons[] = {ui.user, ui.refresh, ui.setting, ui.min, ui.split, ui.lock, ui.login, ui.logout};
  for (int i = 0; i < 8; ++i) buttons[i]->setIcon(image(QString::fromLatin1(kImages[i])));
  ui.refresh->setText(tr("刷新"));
  ui.setting->setText(tr("设置"));
  ui.min->setText(tr("最小化"));
  ui.split->setText(tr("独立交易"));
  ui.lock->setText(tr("锁屏"));
  ui.login->setText(tr("添加账户"));
  ui.logout->setText(tr("退出"));
  // The filter swaps the icons while the mouse is over a button.
  for (QToolButton* button : findChildren<QToolButton*>()) button->installEventFilter(this);
  connect(ui.user, &QToolButton::clicked, this, &MainMenu::showAccountList);
  connect(ui.refresh, &QToolButton::clicked, this, &MainMenu::OnclickedRefreshBtn);
  connect(ui.setting, &QToolButton::clicked, this, &MainMenu::OnclickedConfigBtn);
  connect(ui.min, &QToolButton::clicked, this, &MainMenu::minWindows);
  connect(ui.split, &QToolButton::clicked, this, &MainMenu::dl);
  connect(ui.lock, &QToolButton::clicked, this, &MainMenu::lock);
  connect(ui.login, &QToolButton::clicked, this, &MainMenu::addAccount);
  connect(ui.logout, &QToolButton::clicked, this, &MainMenu::logout);
  // An independent window has nothing to dock into or shrink to.
  if (trader() && trader()->GetConfig() && trader()->GetConfig()->wtMode == 2) {
    ui.split->hide();
    ui.min->hide();
  }
}

void MainMenu::setMainWnd(CTradeMainWnd* window) {
  window_ = window;
  connect(window, &CTradeMainWnd::setText, this, &MainMenu::setDlText);
}

void MainMenu::setCurrentAccount(QString custid) {
  // Stored before the session is looked up, so currentAccount() gives the new id even when the
  // button keeps its former name.
  account_ = custid;
  QelmTrade::ILoginSession* session = trader() ? trader()->GetSession(custid.toUtf8().constData()) : nullptr;
  if (!session) return;
  const QString name = QString::fromStdString(session->GetUserInfo()->custname);
  ui.user->setText(name);
  ui.user->setToolTip(name);
  fitUserName();
}

// The button's width is fixed: a longer name gets a smaller font, down to
// 9 points, before the button would cut it.
void MainMenu::fitUserName() {
  QFont font = ui.user->font();
  // Starts from the full size each time, so that a short name following a long one grows back.
  font.setPointSize(kMenuPointSize);
  // Keeps 6 pixels of the width free of text.
  const int room = ui.user->maximumWidth() - 6;
  // At most five steps, from 14 to 9 points; at 9 it stops even if the text is still too wide.
  while (font.pointSize() > kSmallestPointSize &&
         QFontMetrics(font).horizontalAdvance(ui.user->text()) > room)
    font.setPointSize(font.pointSize() - 1);
  ui.user->setFont(font);
}

// The label names what a click will do, so a floating window offers to dock.
void MainMenu::setDlText(bool floating) { ui.split->setText(floating ? tr("融合交易") : tr("独立交易")); }

// Padded on the left, never cut; joined part after part so that a "%1" in a
// name stays text.
QString MainMenu::accountRow(const QString& name, const QString& branch, const QString& fund,
                             const QString& credit) {
  // A name of two characters gets four spaces in front, and one of eight stays whole.
  return name.rightJustified(6) + ' ' + branch.rightJustified(15) + ' ' + fund + ' ' + credit;
}

void MainMenu::showAccountList() {
  if (!window_ || !trader()) return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* current = nullptr;
  for (const QString& custid : trader()->GetAccountsList()) {
    QelmTrade::ILoginSession* session = trader()->GetSession(custid.toUtf8().constData());
    // An account without a session gets no row.
    if (!session) continue;
    const QelmTrade::UserInfo* info = session->GetUserInfo();
    const QString row = accountRow(QString::fromStdString(info->custname), QString::fromStdString(info->branch_name),
                                   QString::fromStdString(info->fundid), QString::fromStdString(info->credit_fundid));
    QAction* action = menu->addAction(row);
    // popup() returns at once, so the window may be gone by the time a row is chosen. The guarded
    // pointer turns null then and the choice does nothing.
    QPointer<CTradeMainWnd> window(window_);
    connect(action, &QAction::triggered, this, [window, custid] {
      if (window) window->showAccount(custid);
    });
    if (custid == window_->getCurrentCustid()) current = action;
  }
  QPoint point = mapToGlobal(ui.user->pos());
  // The width is needed before the menu is shown, so the layout is forced here. With the button at
  // x 500 and a menu 180 wide, the menu opens at x 320, to the left of the button.
  menu->adjustSize();
  point.rx() -= menu->width();
  menu->popup(point);
  // Highlights the row of the current account; a null action means no highlight.
  menu->setActiveAction(current);
}

void MainMenu::addAccount() {
  if (window_) openTrade(window_->screenId(), true, 0);
}

void MainMenu::logout() {
  if (!window_) return;
  // Read before the removal, since the window's current account may differ afterwards and the log
  // still needs this one.
  const QString custid = window_->getCurrentCustid();
  window_->removeAccount(custid);
  qDebug().noquote() << "MainMenu::logout(): " + custid;
}

void MainMenu::lock() { CVantro::Instance()->getVantroPrivate()->lockAll(); }

void MainMenu::dl() {
  if (window_) window_->dockOrFloat();
}

void MainMenu::minWindows() {
  if (window_) window_->minWindows();
}

void MainMenu::OnclickedRefreshBtn() {
  if (window_) window_->refreshCurrentWidget();
}

// The plug-in file of the application folder only; a file without the
// export counts as one that does not load.
void MainMenu::OnclickedConfigBtn() {
  QLibrary* library = settingsLibrary();
  // resolve runs only after a successful load. The cast cannot check the signature, so the export
  // has to match CreateSettingsWidget exactly.
  auto create = orvex::platform::loadKept(*library)
                    ? reinterpret_cast<CreateSettingsWidget>(library->resolve("CreateModuleWidget"))
                    : nullptr;
  if (!create) {
    qDebug() << "open DealSetup.dll failed";
    return;
  }
  QWidget* widget = create(trader());
  // Tested before the dialog is made, so a null widget opens no empty window.
  if (!widget) return;
  auto* dialog = new CCommonDlg(this);
  dialog->setWindowTitle(tr("参数设置"));
  dialog->captionBar()->setTitle(tr("参数设置"));
  // A new dialog is made on each click and deletes itself when closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFixedSize(660, 660);
  dialog->setCentralWidget(widget);
  dialog->setWindowModality(Qt::ApplicationModal);
  // show() returns at once; the modality set above is what keeps the other windows from taking
  // input meanwhile.
  dialog->show();
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
  QToolButton* buttons[] = {ui.user, ui.refresh, ui.setting, ui.min, ui.split, ui.lock, ui.login, ui.logout};
  for (int i = 0; i < 8; ++i) {
    if (watched != buttons[i]) continue;
    const QString name = QString::fromLatin1(kImages[i]);
    // The highlighted picture has the same name with a prefix, so "setting" becomes "sel_setting".
    if (event->type() == QEvent::Enter) buttons[i]->setIcon(image(QStringLiteral("sel_") + name));
    if (event->type() == QEvent::Leave) buttons[i]->setIcon(image(name));
  }
  // The event is not consumed here, so the button still handles Enter and Leave itself.
  return QObject::eventFilter(watched, event);
}
