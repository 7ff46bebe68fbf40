// The transfer page as the user meets it, on a desktop of its own, in both
// shipped skins: both forms, today's transfers and the history, the soft
// keyboard and a confirmation. Saved to tests/screenshots as
// bank_transfer_<name>_<skin>.png.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "common/controls/switch_ex.h"
#include "common/dialogs/keybord.h"
#include "skin/skin.h"
#include "testing/fake_trade.h"
#include "testing/virtual_desktop.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::ScriptedTrade;

// Walks a transfer page through its states with scripted answers and saves a picture of each one,
// once per skin. The test first starts itself again on a new desktop and tells that run which
// pictures to expect; the child run does the drawing. Inside shoot() the order of steps matters:
// the waits use a running total of answers, and text typed early is still in the form for later
// pictures. The names here must match those handed to shotPath, or the expected pictures are not
// found.
const char* const kShots[] = {"form_bank", "form_security", "today", "history", "keyboard", "confirm"};

QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/bank_transfer_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// The index varies the rows: every third one, starting at 0, has status "3" and a bank message,
// and the direction alternates. Row 0 is thus a status "3" row with banktranid "1", and row 1 a
// status "2" row with banktranid "2".
QJsonObject transferRow(int i) {
  return QJsonObject{{"sno", QString::number(500001 + i)}, {"fundid", "880001"},      {"bankcode", "3004"},
                     {"banktranid", i % 2 ? "2" : "1"},    {"moneytype", "0"},        {"fundeffect", "100.00"},
                     {"operdate", "20240105"},             {"opertime", "10150000"},  {"status", i % 3 ? "2" : "3"},
                     {"bankmsg", i % 3 ? "" : "银行账户余额不足"}, {"poststr", QString::number(i)}};
}

void shoot(const QString& skin) {
  ScriptedTrade trade;
  trade.login("c1", "880001");
  trade.answer("420530", ScriptedTrade::rows({transfertest::fundRow("880001", "0", "0"),
                                              transfertest::fundRow("880001", "1", "1", "中国银行", "3005")}));
  trade.answer("410601", ScriptedTrade::rows({transfertest::bankRow("880001", "工商银行", "3004", "0")}));
  trade.answer("410608", ScriptedTrade::generated(6, transferRow));
  trade.answer("410609", ScriptedTrade::generated(12, transferRow));
  CBankTransfer page(&trade, R"({"custid":"c1"})");
  CSkin::Instance()->setStyleSheet(&page);
  page.show();
  // Two answers are due: the fund list and the bank list that the page asks for after it.
  ASSERT_TRUE(trade.waitForAnswers(2));
  QTest::qWait(200);
  EXPECT_TRUE(page.grab().save(shotPath("form_bank", skin)));

  page.form().switchEx->SetCurSel(page.form().switchEx->GetItemsLeft().at(1), true);
  page.form().lineEdit_security_money->setText("2000");
  page.form().lineEdit_security_passwd->setText("135790");
  page.form().switchex2->SetCurSel(page.todayItem(), true);
  ASSERT_TRUE(trade.waitForAnswers(3));
  QTest::qWait(150);
  EXPECT_TRUE(page.grab().save(shotPath("today", skin)));
  page.form().switchex2->SetCurSel(page.historyItem(), true);
  ASSERT_TRUE(trade.waitForAnswers(4));
  QTest::qWait(150);
  EXPECT_TRUE(page.grab().save(shotPath("history", skin)));
  page.form().switchex2->SetCurSel(page.fundItem(), true);
  ASSERT_TRUE(trade.waitForAnswers(6));
  QTest::qWait(150);
  EXPECT_TRUE(page.grab().save(shotPath("form_security", skin)));

  page.OnclickedKeyBordBtn();
  CSkin::Instance()->setStyleSheet(page.keyBord());
  QTest::qWait(200);
  // The field's rectangle is in its own coordinates and has to be moved to screen coordinates
  // before it can be united with the keyboard's frame. The grab then adds 20 pixels on each side,
  // hence the 40 on width and height.
  const QRect around = page.keyBord()->frameGeometry().united(page.form().lineEdit_security_passwd->rect().translated(
      page.form().lineEdit_security_passwd->mapToGlobal(QPoint())));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0, around.x() - 20, around.y() - 20, around.width() + 40,
                                                           around.height() + 40).save(shotPath("keyboard", skin)));
  page.keyBord()->close();

  orvex::testing::DialogResponder responder;
  // The handler is queued before the click that opens the confirmation. It declines the dialog
  // after the grab, so no transfer request follows.
  responder.act([&](QDialog* dialog) {
    CSkin::Instance()->setStyleSheet(dialog);
    QTest::qWait(150);
    EXPECT_TRUE(dialog->grab().save(shotPath("confirm", skin)));
    dialog->done(QDialog::Rejected);
  });
  page.form().pushButton_security_transfer->click();
}

TEST(BankTransferScreenshots, ThePageInBothSkins) {
  // The parent process only starts the child and returns; without this branch the pictures would
  // be taken on the current desktop.
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    // Two skins times the six names above make twelve expected pictures.
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QString("bank_transfer_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1200, 800), run);
    return;
  }
  credittest::shootInBothSkins([&](const char* skin) { shoot(skin); });
}

}  // namespace
