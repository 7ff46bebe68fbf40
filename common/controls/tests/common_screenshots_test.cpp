// Renders the chrome in both shipped skins to PNG files in the build folder
// (tests/screenshots) for a look by eye, and checks the painted colours.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "common/controls/caption_bar.h"
#include "common/controls/common_dlg.h"
#include "common/controls/switch_ex.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"

using OrvexSkin::CSkin;

namespace {

QImage shoot(QWidget& w, const QString& name) {
  QDir().mkpath(SCREENSHOT_DIR);
  // The grabbed image is returned as it is in memory, so the colour checks do not depend on the
  // PNG being written.
  const QImage image = w.grab().toImage();
  image.save(QString(SCREENSHOT_DIR) + "/" + name + ".png");
  return image;
}

}  // namespace

TEST(Screenshots, ChromeInBothSkins) {
  ASSERT_TRUE(CSkin::Instance()->Load(orvex::platform::applicationDirPath() + "/skin"));
  // The widgets are built anew after each skin change, so a pass never checks a widget that was
  // created under the other skin.
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));

    CCommonDlg dlg;
    dlg.setWindowTitle(QStringLiteral("闪电下单"));
    dlg.setCaptionHeight(30);
    dlg.setCentralWidget(new QWidget(&dlg));
    dlg.resize(320, 120);
    dlg.show();
    const QImage frame = shoot(dlg, QString("common_dlg_%1").arg(skin));
    // Row 3 lies within the 30-pixel caption set above, so the pixel shows the caption's fill.
    EXPECT_EQ(frame.pixelColor(150, 3), CSkin::Instance()->GetColor("PopupCaption")) << skin;

    CMessageBox box(nullptr, QMessageBox::Warning,
                    QStringLiteral("委托数量超过可用数量，是否继续？"), "Orvex",
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    const QImage message = shoot(box, QString("message_box_%1").arg(skin));
    // Column 1 at half height samples the left border, away from the corners.
    EXPECT_EQ(message.pixelColor(1, message.height() / 2),
              CSkin::Instance()->GetColor("PopupBorder"))
        << skin;

    CSwitchEx bar(nullptr);
    bar.resize(420, 30);
    bar.show();
    bar.changeMode(CSwitchEx::ModeNavButton);
    SwitchItem* first = nullptr;
    for (const QString& label :
         {QStringLiteral("买入"), QStringLiteral("卖出"), QStringLiteral("撤单"),
          QStringLiteral("持仓"), QStringLiteral("成交"), QStringLiteral("资金股份")}) {
      SwitchItem* item = bar.AddNormalSwitch(label, nullptr);
      if (!first) first = item;
    }
    bar.SetCurSel(first, false);
    const QImage nav = shoot(bar, QString("switch_nav_%1").arg(skin));
    // Only the x of the centre is used; the row is fixed at 27, near the bottom of the 30-pixel
    // bar, where the selected item's line is drawn.
    const QPointF line = first->rect.center();
    EXPECT_EQ(nav.pixelColor(int(line.x()), 27), CSkin::Instance()->GetColor("SwitchSelLine"))
        << skin;
  }
}
