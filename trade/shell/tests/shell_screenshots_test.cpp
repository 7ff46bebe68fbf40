// Renders the trade window's states, its frame dialog, the fast order
// dialogs and the unlock dialog with its keypad in both shipped skins to
// tests/screenshots for a look by eye, and checks what the skin paints.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/controls/common_dlg.h"
#include "common/dialogs/keybord.h"
#include "common/dialogs/trade_config.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "common/controls/zo_trade_page.h"
#include "trade/shell/unlock_dialog.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {
namespace {

using OrvexSkin::CSkin;

QImage shoot(QWidget& widget, const QString& name) {
  QDir().mkpath(SCREENSHOT_DIR);
  const QImage image = widget.grab().toImage();
  image.save(QString(SCREENSHOT_DIR) + "/" + name + ".png");
  return image;
}

class ShellScreenshots : public ShellTest {};

TEST_F(ShellScreenshots, TradeWindowInBothSkins) {
  ASSERT_TRUE(CSkin::Instance()->Load(QString::fromUtf8(ORVEX_BIN_DIR) + "/skin"));
  logIn("C1");
  logIn("C2", "310002");
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    CTradeMainWnd* window = makeWindow("S1");
    layout->addWidget(window);
    host.resize(800, 420);
    host.show();
    const QImage accounts = shoot(host, QString("trade_window_%1").arg(skin));
    const QImage hide = window->form().hideMenu->grab().toImage();
    EXPECT_EQ(hide.size(), QSize(8, window->form().hideMenu->height()));
    window->showMenu();
    const QImage show = window->form().hideMenu->grab().toImage();
    EXPECT_NE(hide, show) << "the button's image follows the menu";
    window->showMenu();

    window->minWindows();
    shoot(host, QString("trade_window_min_%1").arg(skin));
    window->maxWindows();
    CVantro::Instance()->getVantroPrivate()->lockAll();
    shoot(host, QString("trade_window_locked_%1").arg(skin));
    trade.GetConfig()->wtMode = 0;
    CVantro::Instance()->getVantroPrivate()->unlockAll();

    window->dockOrFloat();
    ASSERT_NE(window->frameDialog(), nullptr);
    const QImage frame = shoot(*window->frameDialog(), QString("trade_window_floating_%1").arg(skin));
    EXPECT_EQ(frame.size(), QSize(1000, 420));
    window->dockOrFloat();

    qputenv("ORVEX_PAGE_JOURNAL", "");
    window->showFastEntrust(QJsonDocument::fromJson(R"({"bs":1,"code":"600000","price":10.5})").object());
    window->showFastEntrust(QJsonDocument::fromJson(R"({"bs":0,"code":"000001","price":12.3})").object());
    for (bool buy : {true, false}) {
      CCommonDlg* dialog = window->fastDialog(buy);
      dialog->adjustSize();
      const QImage image = shoot(*dialog, QString("fast_%1_%2").arg(buy ? "buy" : "sell", skin));
      EXPECT_EQ(image.width(), 236);
    }

    CUnLockDialog unlock(window, "C1");
    unlock.show();
    unlock.form().keybord->click();
    QImage both(420, 420, QImage::Format_ARGB32);
    both.fill(Qt::white);
    {
      QPainter painter(&both);
      painter.drawImage(0, 0, unlock.grab().toImage());
      painter.drawImage(182, 186, unlock.keypad()->grab().toImage());
    }
    both.save(QString(SCREENSHOT_DIR) + QString("/unlock_dialog_%1.png").arg(skin));
    const QImage dialog = unlock.grab().toImage();
    EXPECT_EQ(dialog.pixelColor(40, 225), QColor(14, 150, 254)) << "the unlock button";
    EXPECT_NE(dialog.pixelColor(112, 55), dialog.pixelColor(5, 5)) << "the lock title picture";
  }
}

// A tab built from the shipped description, its tree labelled with keys and
// a stand-in page shown, and the account pop-up, in both skins.
TEST_F(ShellScreenshots, AccountTabAndAccountPopUpInBothSkins) {
  ASSERT_TRUE(CSkin::Instance()->Load(QString::fromUtf8(ORVEX_BIN_DIR) + "/skin"));
  QFile shipped(QString::fromUtf8(ORVEX_BIN_DIR) + "/wt/mv_tradepad.json");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  writeTradepad(shipped.readAll());
  QelmTrade::MyConfig* config = trade.GetConfig();
  config->stock = "0";
  config->credit = "1";
  config->shortcutStock.sBuy = "F2";
  config->shortcutStock.sSell = "F3";
  config->shortcutStock.sFundStock = "F4";
  logIn("C1")->GetUserInfo()->credit_fundid = "510001";
  logIn("C2", "310002");
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    CTradeMainWnd* window = makeWindow("S1");
    layout->addWidget(window);
    host.setGeometry(300, 40, 900, 560);
    host.show();
    CTradeTab* tab = window->getTradeTab("C1");
    ASSERT_NE(tab, nullptr);
    QTreeWidget* tree = tab->getCurrentTreeWidget();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "买入(F2)");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "卖出(F3)");
    tree->topLevelItem(4)->setExpanded(true);
    EXPECT_EQ(tab->form().nav_widget->GetItemsLeft().size(), 2);
    EXPECT_NE(qobject_cast<CZoTradePage*>(tab->getCurrentWidget()), nullptr) << "a stand-in page";
    QCoreApplication::processEvents();
    const QImage image = shoot(host, QString("trade_tab_%1").arg(skin));
    EXPECT_NE(image.pixelColor(200, 10), image.pixelColor(5, 300)) << "the bar's second tab above the tree";

    window->form().mainMenu->showAccountList();
    QMenu* popup = window->form().mainMenu->findChild<QMenu*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->actions().size(), 2);
    shoot(*popup, QString("account_popup_%1").arg(skin));
    popup->close();
    delete window;
  }
}

}  // namespace
}  // namespace vantro_test
