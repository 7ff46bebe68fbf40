// The credit pages' dialogs as the user meets them, on a desktop of their
// own, in both shipped skins: notice, question, order confirmation red and
// blue, the count-down notice, balloons in four directions, the selection
// dialog, captions with a count and with an error, the result box folded
// and unfolded. Saved to tests/screenshots as credit_dialog_<name>_<skin>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/virtual_desktop.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::DialogResponder;

// The ten names double as the list of expected pictures, so each must match the name passed to
// shotPath or shootNext below.
const char* const kShots[] = {"notice", "question", "confirm_red", "confirm_blue", "toast", "balloons",
                              "select", "captions", "result_unfolded", "result_folded"};

// For "notice" and "dark" the file is credit_dialog_notice_dark.png. The test body builds the same
// name without folder and ending, so both patterns must change together.
QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/credit_dialog_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// Saves the next modal dialog as `name`, then ends it.
void shootNext(DialogResponder& responder, const QString& name, const QString& skin) {
  // The action runs later, from inside the dialog's own event loop, so name and skin are captured
  // by value.
  responder.act([=](QDialog* dialog) {
    // The dialog is created inside the static CZoDialog call, so this is the first chance to give
    // it the skin.
    CSkin::Instance()->setStyleSheet(dialog);
    QTest::qWait(150);
    EXPECT_TRUE(dialog->grab().save(shotPath(name, skin))) << name.toStdString();
    // Ending the dialog lets the blocked CZoDialog call return, so that the next picture can be
    // set up.
    dialog->done(QDialog::Accepted);
  });
}

// Each shootNext has to come before its dialog call: the call blocks until the dialog ends, and
// nothing else here would end it.
void shootDialogs(const QString& skin) {
  DialogResponder responder;
  shootNext(responder, "notice", skin);
  CZoDialog::information("提示", "委托失败-150[906]{可用资金不足} <a href=\"x\">y</a>", "确定", nullptr);
  shootNext(responder, "question", skin);
  CZoDialog::question("撤单确认", "确定撤销选中的3笔委托吗？", "确定", "取消");
  shootNext(responder, "confirm_red", skin);
  // The number after the order text, 1 here and 3 in the next order, is what sets the red
  // confirmation apart from the blue one.
  CZoDialog::question("委托确认", "融资买入", "证券代码：600000\n证券名称：浦发银行\n委托价格：10.25\n委托数量：1000",
                      1, "确定", "取消");
  shootNext(responder, "confirm_blue", skin);
  CZoDialog::question("委托确认", "卖券还款", "证券代码：688001\n委托价格：45.60\n委托数量：200", 3, "确定", "取消");
  shootNext(responder, "toast", skin);
  CZoDialog::toast("提示", "委托已提交，合同序号：1001", 5, "确定");
}

void shootWidgets(const QString& skin) {
  QWidget balloons;
  balloons.resize(520, 360);
  CSkin::Instance()->setStyleSheet(&balloons);
  auto* target = new QLabel("目标", &balloons);
  target->setAlignment(Qt::AlignCenter);
  target->setStyleSheet("background:#888;");
  // The target's centre is (240 + 20, 170 + 10) = (260, 180), the middle of the 520 by 360 window,
  // so all four balloons have equal room.
  target->setGeometry(240, 170, 40, 20);
  const char* texts[] = {"左侧提示", "右侧提示：可用资金不足20%", "上方提示", "下方提示 <a href=\"x\">y</a>"};
  // Balloons of 120-px labels: their parent is 170 px wide.
  QWidget narrow(&balloons);
  narrow.setGeometry(0, 0, 170, 10);
  for (int k = 0; k < 4; ++k) {
    // The index is cast to the direction, so the order of the texts has to follow the
    // enumeration's values.
    auto* tip = new CTooltip(&narrow, target, texts[k], CTooltip::Direction(k), 60);
    // Moved out of the 10 px high parent, which would clip it. Changing the parent hides a widget,
    // so show has to come after.
    tip->setParent(&balloons);
    tip->show();
  }
  balloons.show();
  QTest::qWait(150);
  EXPECT_TRUE(balloons.grab().save(shotPath("balloons", skin)));

  XSelectDialog select(true);
  // Both rows carry the same code on different markets, the case in which the user has to choose.
  QVector<QVector<QString>> rows{{"0", "600000", "浦发银行", "上海"}, {"0", "600000", "浦发转债", "深圳"}};
  select.setData(rows);
  CSkin::Instance()->setStyleSheet(&select);
  select.show();
  QTest::qWait(150);
  EXPECT_TRUE(select.grab().save(shotPath("select", skin)));
  select.onConfirmClicked();

  QWidget captions;
  auto* column = new QVBoxLayout(&captions);
  auto* counted = new CCreditCaption(&captions, true);
  counted->setTitle("信用-当日委托");
  counted->setQueryCounts(12);
  counted->addRefreshBtn();
  auto* failed = new CCreditCaption(&captions, true);
  failed->setTitle("信用-历史成交");
  // The markup must appear in the picture as plain characters, not as red text.
  failed->setQueryCounts(-3, "查询失败：<font color=red>系统忙</font>");
  auto* untitled = new CCreditCaption(&captions, false);
  column->addWidget(counted);
  column->addWidget(failed);
  column->addWidget(untitled);
  CSkin::Instance()->setStyleSheet(&captions);
  captions.resize(640, 120);
  captions.show();
  QTest::qWait(150);
  EXPECT_TRUE(captions.grab().save(shotPath("captions", skin)));

  CTradeMessageBox box("批量委托");
  // Three results are announced and two delivered, one success and one failure, so the box is
  // pictured in the middle of a batch.
  box.SetTotalCounts(3);
  CSkin::Instance()->setStyleSheet(&box);
  box.show();
  box.SetMessages("委托成功，合同序号：1001");
  box.SetMessages("委托失败-150[906]：可用资金不足 <a href=\"x\">y</a>");
  QTest::qWait(150);
  EXPECT_TRUE(box.grab().save(shotPath("result_unfolded", skin)));
  // Folding comes after the first picture, since both states are taken from the same box.
  box.HideTextBrowser();
  QTest::qWait(150);
  EXPECT_TRUE(box.grab().save(shotPath("result_folded", skin)));
  box.OnclickedCloseBtn();
}

// The test runs twice. The outer run only lists the pictures and starts the same test on a new
// desktop; the inner run finds inChild true and does the drawing.
TEST(CreditDialogScreenshots, DialogsInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    // Ten shots in two skins give 20 expected names. The skin names here must be those
    // shootInBothSkins passes on, since they become part of the file names.
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QString("credit_dialog_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1000, 700), run);
    return;
  }
  // Stops the run unless the windows are on a real X11 display, as another Qt platform would draw
  // them differently.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credittest::shootInBothSkins([&](const char* skin) {
    shootDialogs(skin);
    shootWidgets(skin);
  });
}

}  // namespace
