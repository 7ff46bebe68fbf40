// Every reachable page of the settings window, a refused split field with
// its tip, the stock table with a red row and the window in the side
// menu's 660 x 660 dialog, in both shipped skins, to tests/screenshots.
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "common/controls/common_dlg.h"
#include "common/controls/switch_ex.h"
#include "common/dialogs/trade_config.h"
#include "skin/skin.h"
#include "trade/settings/table_line_edit.h"
#include "trade/settings/tests/deal_setup_fixture.h"
#include "trade/settings/tip_label.h"

namespace dealsetup_test {
namespace {

using OrvexSkin::CSkin;

QImage shoot(QWidget& widget, const QString& name) {
  QDir().mkpath(SCREENSHOT_DIR);
  // Lets pending layout and paint events run first, so the grab shows the settled window.
  QCoreApplication::processEvents();
  const QImage image = widget.grab().toImage();
  EXPECT_TRUE(image.save(QString(SCREENSHOT_DIR) + "/" + name + ".png"));
  return image;
}

// Pixels in the rectangle that are clearly red.
int redPixels(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // A pixel of (200, 50, 50) counts; white does not, since its green and blue are far above
      // 90.
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
    }
  return n;
}

void pressRow(CNavWidget* nav, int row) {
  // Rows are 50 pixels high and the press lands in the middle of one: row 2 is pressed at y 125.
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(30, row * 50 + 25), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(nav, &e);
}

class DealSetupScreenshots : public DealSetupTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin")); }
};

TEST_F(DealSetupScreenshots, EveryReachablePageInBothSkins) {
  // Mode 2 gives the system list its third entry, so that page is pictured as well.
  trade.GetConfig()->wtMode = 2;
  trade.GetConfig()->shortcutStock.sBuy = "F1";
  trade.GetConfig()->shortcutStock.sSell = "F2";
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    // The widget is built anew after each skin change, so nothing drawn under the previous skin is
    // carried over.
    CDealSetupWidget& w = open();
    w.show();
    const auto& f = w.form();
    CNavWidget* navs[] = {f.widget_system, f.widget_trade, f.widget_shortcut};
    for (int group = 0; group < 3; ++group) {
      // The bar has to switch the group first, as the navigation list pressed below lies on that
      // group's page.
      w.switchBar()->SetCurSel(w.switchBar()->GetItemsLeft().at(group), true);
      for (int row = 0; row < navs[group]->count(); ++row) {
        pressRow(navs[group], row);
        const QImage image = shoot(w, QString("deal_setup_%1_%2_%3").arg(group).arg(row).arg(skin));
        EXPECT_EQ(image.size(), QSize(659, 641));
      }
    }
  }
}

TEST_F(DealSetupScreenshots, RefusedFieldWithItsTipAndARedTableRow) {
  trade.GetConfig()->iAutoFc = 1;
  trade.GetConfig()->shortcutStock.sBuy = "F1";
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    CDealSetupWidget& w = open();
    w.show();
    w.SetCurrentIndex(1);
    // The stack has four pages but the list has two entries, so the page is set directly.
    w.form().stackedWidget_trade->setCurrentIndex(2);  // not offered by the list
    leave(w.form().lineEdit_trade_baseCount, "99");
    const QImage split = shoot(w, QString("deal_setup_split_refused_%1").arg(skin));
    // The tip's geometry serves as a rectangle of the image without mapping, which holds only
    // while the tip is a direct child of the settings widget.
    EXPECT_GT(redPixels(split, w.tipLabel()->geometry()), 10) << "the tip is drawn in red";

    w.SetCurrentIndex(2);
    QTableWidget* table = w.form().tableWidget_shortcut;
    // F1 already belongs to the stock buy key, so giving it to row 3 makes a duplicate and turns
    // the status in column 2 red.
    QTest::keyClick(table->cellWidget(3, 1), Qt::Key_F1);
    const QImage keys = shoot(w, QString("deal_setup_shortcut_red_%1").arg(skin));
    const QRect status = table->visualItemRect(table->item(3, 2));
    // visualItemRect answers in viewport coordinates, while the image is in those of the whole
    // widget; without the mapping the wrong area would be counted.
    const QPoint origin = table->viewport()->mapTo(&w, status.topLeft());
    EXPECT_GT(redPixels(keys, QRect(origin, status.size())), 10) << "the status text is red";
  }
}

TEST_F(DealSetupScreenshots, WidgetInTheSideMenuDialog) {
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    CCommonDlg dialog;
    dialog.setWindowTitle("参数设置");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProperty("answersItself", true);
    // Created without a parent because setCentralWidget hands it to the dialog, which then deletes
    // it.
    auto* w = new CDealSetupWidget(&trade);
    dialog.setCentralWidget(w);
    dialog.resize(660, 660);
    dialog.show();
    EXPECT_EQ(w->parentWidget(), &dialog);
    const QImage image = shoot(dialog, QString("deal_setup_dialog_%1").arg(skin));
    EXPECT_EQ(image.size(), QSize(660, 660));
    // Cancel inside the widget has to close the dialog around it and leave the trader's save count
    // at 0.
    w->form().pushButton_cancle->click();
    EXPECT_FALSE(dialog.isVisible()) << "取消 closes the dialog";
    EXPECT_EQ(trade.saves, 0);
  }
}

}  // namespace
}  // namespace dealsetup_test
