// The login side's dialogs and the saved-account rows in both shipped
// skins, saved to tests/screenshots for a look by eye.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/login/account_item.h"
#include "trade/login/chooseyyb.h"
#include "trade/login/show_yyb.h"
#include "common/dialogs/keybord.h"
#include "testing/fake_trade.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/login_dlg.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/login_manager.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_settings_dialog.h"
#include "trade/login/login_trader.h"
#include "trade/login/saved_logins.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <atomic>
#include <cstring>

using OrvexSkin::CSkin;

namespace {

// Shows the widget and handles the pending events first, so that layout and style are settled when
// it is grabbed. The image is also returned, for checks of size and colour. The widget stays
// visible, so a caller can change it and shoot it again.
QImage shoot(QWidget& w, const QString& name) {
  w.show();
  QCoreApplication::processEvents();
  QDir().mkpath(SCREENSHOT_DIR);
  const QImage image = w.grab().toImage();
  image.save(QString(SCREENSHOT_DIR) + "/" + name + ".png");
  return image;
}

TEST(Screenshots, LoginDialogsInBothSkins) {
  const QString skins = orvex::platform::applicationDirPath() + "/skin";
  orvex::testing::TempFolders folders;
  QDir().mkpath(folders.homeFile("wt"));
  // The branch list goes into the temporary home before a dialog is built; the picker below takes
  // its three rows from there.
  ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_YYB), folders.homeFile("wt/mv_yyb.ini")));
  ASSERT_TRUE(CSkin::Instance()->Load(skins));
  QList<QImage> searches;
  for (const char* skin : {"dark", "light"}) {
    // The skin is changed before the widgets are built, and they are built anew in each round, so
    // none carries over the look of the other skin.
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));

    ShowYYB search({"110000801,北京营业部,普", "110000802,上海营业部,信", "110000803,深圳营业部,普"}, nullptr);
    searches << shoot(search, QString("show_yyb_%1").arg(skin));
    // "bj" are the initials of the pinyin for 北京, so one of the three branches is left. The filter
    // works at once, without a wait.
    search.findChild<QLineEdit*>("lineEdit")->setText("bj");
    const QImage filtered = shoot(search, QString("show_yyb_search_%1").arg(skin));
    EXPECT_EQ(search.findChild<QListWidget*>("listWidget")->count(), 1) << skin;
    EXPECT_EQ(filtered.size(), QSize(400, 300));

    Chooseyyb picker(nullptr);
    const QImage chooser = shoot(picker, QString("chooseyyb_%1").arg(skin));
    EXPECT_EQ(picker.findChild<QListWidget*>("listWidget")->count(), 3) << skin;
    EXPECT_EQ(chooser.size(), QSize(332, 260));

    QListWidget saved;
    // Room for three rows of 40 pixels and 4 pixels to spare, 124 in all, so all three rows are in
    // the picture.
    saved.resize(260, 3 * 40 + 4);
    for (int i = 0; i < 3; ++i) {
      // The row has no parent at first; setItemWidget hands it to the list, which deletes it. The
      // item joins the list through its constructor.
      auto* row = new AccountItem(QStringLiteral("1100****%1\n北京营业部").arg(801 + i), nullptr);
      row->setAccountIndex(i);
      auto* item = new QListWidgetItem(&saved);
      item->setSizeHint(QSize(250, 40));
      saved.setItemWidget(item, row);
    }
    const QImage rows = shoot(saved, QString("account_items_%1").arg(skin));
    // A point halfway down the first row, which has to be white in both skins.
    EXPECT_EQ(rows.pixelColor(120, 20), QColor(Qt::white)) << skin;
  }
  // Only the unfiltered picture of each skin was kept, so the two show the same content and can
  // differ only by the skin.
  EXPECT_NE(searches.at(0), searches.at(1)) << "the skins colour the dialog";
}

// A trader whose gate reports the scripted connection state.
class StatusTrade : public orvex::testing::FakeTrade {
 public:
  // Tests change this from 1 to 0 while a dialog is open and wait for its label to follow. It is
  // atomic so that the change needs no lock, whichever thread asks.
  std::atomic<int> status{1};  // 1: no usable link
  bool requestZocomm(char* command, void* out, int size) override {
    // Another command, a null one or a buffer with less than four bytes gets false, and the buffer
    // is left untouched. The four bytes are the size of the int copied below.
    if (!command || std::strcmp(command, "CONNECTION_STATUS") != 0 || size < 4) return false;
    const int value = status.load();
    std::memcpy(out, &value, sizeof value);
    return true;
  }
};

// The dialog with its keypad window painted where it stands.
template <class Dialog>
QImage withKeypad(Dialog& dialog) {
  // The keypad is a window of its own, so a grab of the dialog does not contain it. It is drawn at
  // its distance from the dialog's corner, and what lies beyond the dialog's edge is cut off. The
  // keypad must have been opened before, as its pointer is used unchecked.
  QImage image = dialog.grab().toImage();
  QPainter painter(&image);
  KeyBord* keypad = dialog.keypad();
  painter.drawPixmap(keypad->pos() - dialog.pos(), keypad->grab());
  return image;
}

TEST(Screenshots, TradingLoginDialogsInBothSkins) {
  const QString skins = orvex::platform::applicationDirPath() + "/skin";
  orvex::testing::TempFolders folders;
  QDir().mkpath(folders.homeFile("wt"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_YYB), folders.homeFile("wt/mv_yyb.ini")));
  // Keeps the credentials of the test in memory and out of the system's store.
  zocomm::setTradeCredentialStore(orvex::platform::createMemoryCredentialStore());
  ASSERT_TRUE(CSkin::Instance()->Load(skins));
  StatusTrade trade;
  g_pTrader = &trade;
  // A semicolon ends each saved row and commas part its fields.
  zocore::SavedLoginFile().writeList("1100,1,11000801,北京营业部;1200,1,12000802,上海营业部;");
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    {
      // Set again in each round, because the round before leaves the link at 0 and the connecting
      // state would not be seen.
      trade.status = 1;
      LoginDlgPro dialog;
      dialog.show();
      // The wait keeps the event loop running, so the dialog can ask for the state and update its
      // label. The leading space belongs to the text.
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.form().label_connect->text() == " 连接中..."; }, orvex::testing::kEventMs));
      const QImage connecting = shoot(dialog, QString("login_dlg_pro_connecting_%1").arg(skin));
      EXPECT_EQ(connecting.size(), QSize(700, 425));
      // Of a 700 by 425 dialog this point lies near the lower right corner, on the plain
      // background; the next one lies in the picture on the left.
      EXPECT_EQ(connecting.pixelColor(680, 400), QColor(Qt::white));
      EXPECT_NE(connecting.pixelColor(130, 100), QColor(Qt::white)) << "the left picture is drawn";
      trade.status = 0;
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.form().label_connect->text() == " 联机"; }, orvex::testing::kEventMs));
      shoot(dialog, QString("login_dlg_pro_connected_%1").arg(skin));
      dialog.form().pushButton_down->click();
      shoot(dialog, QString("login_dlg_pro_list_%1").arg(skin));
      // The second click closes the list again, so that it is not in the keypad picture.
      dialog.form().pushButton_down->click();
      dialog.form().pushButton_keybord->click();
      ASSERT_NE(dialog.keypad(), nullptr);
      // Lets the keypad finish its layout before it is grabbed.
      QCoreApplication::processEvents();
      withKeypad(dialog).save(QString(SCREENSHOT_DIR) + QString("/login_dlg_pro_keypad_%1.png").arg(skin));
    }
    {
      // The stock-account dialog: saved rows open, logging in, the keypad.
      zocore::SavedLoginFile().writeList("1300,1,120000888,深圳营业部,3;1100,1,110101199001011234,北京营业部,3;");
      trade.status = 0;
      LoginDlg dialog;
      dialog.show();
      ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.form().label_connect->text() == " 联机"; }, orvex::testing::kEventMs));
      const QImage connected = shoot(dialog, QString("login_dlg_connected_%1").arg(skin));
      // The path of the button's picture holds the skin's name, so this fails if the dialog still
      // uses the other skin's picture.
      EXPECT_TRUE(dialog.form().pushButton_down->styleSheet().contains(QString(":/%1/trade_down_normal.png").arg(skin)));
      EXPECT_EQ(connected.size(), QSize(700, 425));
      EXPECT_EQ(connected.pixelColor(680, 400), QColor(Qt::white));
      EXPECT_NE(connected.pixelColor(130, 100), QColor(Qt::white)) << "the left picture is drawn";
      dialog.form().pushButton_down->click();
      shoot(dialog, QString("login_dlg_list_%1").arg(skin));
      dialog.form().pushButton_down->click();
      dialog.form().lineEdit_password->setText("123456");
      // Shows the look of a running login without sending one. The controls are unlocked again
      // before the next click, since click() does nothing on a disabled button.
      dialog.lockControl();
      shoot(dialog, QString("login_dlg_logging_in_%1").arg(skin));
      dialog.unlockControl();
      dialog.form().pushButton_keybord->click();
      ASSERT_NE(dialog.keypad(), nullptr);
      QCoreApplication::processEvents();
      withKeypad(dialog).save(QString(SCREENSHOT_DIR) + QString("/login_dlg_keypad_%1.png").arg(skin));
      // The branch choice of an account in several branches.
      ShowYYB choice({"北京营业部", "上海营业部", "深圳营业部(外汇)"}, &dialog);
      // show() returns at once where exec() would block the test.
      choice.show();
      shoot(choice, QString("login_dlg_branch_choice_%1").arg(skin));
    }
    {
      LoginSettings settings;
      // The flags are set before the first show, because setWindowFlags hides a widget that is
      // already visible.
      settings.setWindowFlags(Qt::FramelessWindowHint);
      shoot(settings, QString("login_settings_page1_%1").arg(skin));
      // The tab is a label and has no click(), so a mouse event is sent to it. form() gives
      // read-only access, hence the cast.
      QTest::mouseClick(const_cast<QLabel*>(settings.form().label_tab2), Qt::LeftButton);
      settings.form().comboBox_tab2_proxy->setCurrentIndex(1);
      settings.famreStatus(1);
      const QImage page2 = shoot(settings, QString("login_settings_page2_%1").arg(skin));
      EXPECT_EQ(page2.size(), QSize(400, 450));
    }
    {
      // This MAC is too short for a key, so the fallback key applies, and the number stored below
      // is enciphered with that key.
      zocore::loginSideSettings().macText = [] { return QStringLiteral("0011"); };
      zocore::loginSideSettings().localIpText = [] { return QStringLiteral("192.168.1.10"); };
      // The round before has written a login into this file; without the removal the second skin
      // would open on the logout page and not on the number page.
      QFile::remove(CLoginManager::memoryFilePath());
      CLoginManager mobile(&trade, nullptr);
      const QImage page1 = shoot(mobile, QString("mobile_login_page1_%1").arg(skin));
      EXPECT_EQ(page1.size(), QSize(700, 430));
      QDir().mkpath(folders.homeFile("conf"));
      {
        // The block ends before the next dialog is built, so the number is on disk when that
        // dialog looks for a login.
        QSettings memory(CLoginManager::memoryFilePath(), QSettings::IniFormat);
        memory.setValue("Main/M.CODE1", "9D8624E10635D49EE0FDFB6C7936BD5C");
      }
      CLoginManager loggedIn(&trade, nullptr);
      EXPECT_EQ(loggedIn.form().tabWidget->currentIndex(), 1);
      shoot(loggedIn, QString("mobile_login_page2_%1").arg(skin));
      zocore::resetLoginSideSettings();
    }
  }
  // The trader is a local object, so the global pointer is cleared before it goes. The dialogs
  // that used it ended with their blocks.
  g_pTrader = nullptr;
  zocomm::setTradeCredentialStore(nullptr);
}

}  // namespace
