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
#include "trade/login/account_item.h"
#include "trade/login/chooseyyb.h"
#include "trade/login/show_yyb.h"

using OrvexSkin::CSkin;

namespace {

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
  ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_YYB), folders.homeFile("wt/mv_yyb.ini")));
  ASSERT_TRUE(CSkin::Instance()->Load(skins));
  QList<QImage> searches;
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));

    ShowYYB search({"110000801,北京营业部,普", "110000802,上海营业部,信", "110000803,深圳营业部,普"}, nullptr);
    searches << shoot(search, QString("show_yyb_%1").arg(skin));
    search.findChild<QLineEdit*>("lineEdit")->setText("bj");
    const QImage filtered = shoot(search, QString("show_yyb_search_%1").arg(skin));
    EXPECT_EQ(search.findChild<QListWidget*>("listWidget")->count(), 1) << skin;
    EXPECT_EQ(filtered.size(), QSize(400, 300));

    Chooseyyb picker(nullptr);
    const QImage chooser = shoot(picker, QString("chooseyyb_%1").arg(skin));
    EXPECT_EQ(picker.findChild<QListWidget*>("listWidget")->count(), 3) << skin;
    EXPECT_EQ(chooser.size(), QSize(332, 260));

    QListWidget saved;
    saved.resize(260, 3 * 40 + 4);
    for (int i = 0; i < 3; ++i) {
      auto* row = new AccountItem(QStringLiteral("1100****%1\n北京营业部").arg(801 + i), nullptr);
      row->setAccountIndex(i);
      auto* item = new QListWidgetItem(&saved);
      item->setSizeHint(QSize(250, 40));
      saved.setItemWidget(item, row);
    }
    const QImage rows = shoot(saved, QString("account_items_%1").arg(skin));
    EXPECT_EQ(rows.pixelColor(120, 20), QColor(Qt::white)) << skin;
  }
  EXPECT_NE(searches.at(0), searches.at(1)) << "the skins colour the dialog";
}

}  // namespace
