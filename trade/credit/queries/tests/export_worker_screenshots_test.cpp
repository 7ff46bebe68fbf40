// The export dialog as the user meets it, on a desktop of its own, in both
// shipped skins: the query page running with its progress, the column
// page, a failed page's message in red, and a file the disk refused. Saved to tests/screenshots as
// credit_export_<name>_<skin>.png.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFileDialog>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "common/controls/common_dlg.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/full_disk.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/queries/export_worker.h"
#include "trade/credit/queries/tests/export_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::ScriptedTrade;

// These names must match the shoot() calls in shootSkin, because the parent process builds its
// list of screenshots from this array.
const char* const kShots[] = {"running", "columns", "error", "full_disk"};

// For "running" and "dark" the file is credit_export_running_dark.png. The test at the end repeats
// this pattern without the extension, so the two must change together.
QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/credit_export_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// The dialog as Export makes it, shown without its own event loop.
struct Shown {
  Shown(ScriptedTrade* trade, const ExportWorker::Params& params) : dialog(new CCommonDlg) {
    worker = new ExportWorker(trade, params);
    dialog->setWindowTitle(QStringLiteral("数据批量导出"));
    dialog->resize(580, 380);
    dialog->setCentralWidget(worker);
    CSkin::Instance()->setStyleSheet(dialog.get());
    dialog->show();
    // The worker fills in dates counted from today, so fixed ones are set after it is built. They
    // give three month ranges, from 10 January to 20 March 2024, whatever day the test runs.
    worker->form().startDateDedt->setDate(QDate(2024, 1, 10));
    worker->form().endDateDedt->setDate(QDate(2024, 3, 20));
  }
  void start(orvex::testing::DialogResponder& responder, const QString& path) {
    // The answer must be in place before onExportClicked(), since the file dialog comes up during
    // that call.
    responder.act([path](QDialog* d) {
      auto* files = qobject_cast<QFileDialog*>(d);
      // A failed ASSERT leaves only this lambda; start() itself carries on.
      ASSERT_NE(files, nullptr);
      files->selectFile(path);
      // accept() is protected in QFileDialog, so it is called by name through the meta-object
      // system.
      QMetaObject::invokeMethod(files, "accept");
    });
    worker->onExportClicked();
  }
  void shoot(const QString& name, const QString& skin) {
    // Runs the event loop for a moment so that pending layout and paint events are handled before
    // the grab.
    QTest::qWait(150);
    EXPECT_TRUE(dialog->grab().save(shotPath(name, skin))) << name.toStdString();
  }
  std::unique_ptr<CCommonDlg> dialog;
  ExportWorker* worker;
};

// Takes the four pictures of one skin, each in a block with its own trade and dialog so that no
// queued answer or form state carries over. The trade is declared before Shown in every block and
// so outlives the dialog that uses it. A failed ASSERT skips the remaining pictures of this skin
// only.
void shootSkin(const QString& skin) {
  QTemporaryDir dir;
  orvex::testing::DialogResponder responder;
  {
    ScriptedTrade trade;
    trade.login("c1", "880001");
    // Held answers stay back until releaseHeld(), which lets the run be stopped at a known point.
    trade.setDelivery(ScriptedTrade::Delivery::Held);
    // 500 rows fill a page, so the same month is asked for again; the 120 rows that follow are a
    // short page and end that month.
    trade.answer("411513", exporttest::trades(500));
    trade.answer("411513", exporttest::trades(120, 500));
    Shown shown(&trade, exporttest::historyParams());
    shown.worker->form().queryorder_cbx->setCurrentIndex(1);
    shown.start(responder, dir.filePath("running.csv"));
    // Each round waits for the request before releasing its answer, and for the answer before the
    // next round, so the count of requests stays in step.
    for (int answers = 1; answers <= 2; ++answers) {
      ASSERT_TRUE(trade.waitForSent(answers));
      trade.releaseHeld();
      ASSERT_TRUE(trade.waitForAnswers(answers));
    }
    // The third request is the second month's and is never released. One finished month puts the
    // bar at 1, and the picture shows the run under way.
    ASSERT_TRUE(trade.waitForSent(3));
    EXPECT_EQ(shown.worker->form().datePb->value(), 1);
    shown.shoot("running", skin);
  }
  {
    ScriptedTrade trade;
    trade.login("c1", "880001");
    Shown shown(&trade, exporttest::historyParams());
    shown.worker->form().customBtn->click();
    shown.worker->form().includeList->setCurrentRow(2);
    shown.worker->onDeleteClicked();
    // Removing row 2 (证券名称) moves the later rows up by one, so row 3 is now 成交价格, which was row 4.
    shown.worker->form().includeList->setCurrentRow(3);
    shown.worker->onDeleteClicked();
    shown.worker->form().excludeList->setCurrentRow(0);
    shown.shoot("columns", skin);
  }
  {
    ScriptedTrade trade;
    trade.login("c1", "880001");
    trade.answer("411513", exporttest::trades(30));
    // Answers are used in the order they are queued: 30 rows finish the first month, and the
    // request after it gets this error.
    trade.answer("411513", ScriptedTrade::error(-150, QStringLiteral("系统繁忙，请稍后再试")));
    Shown shown(&trade, exporttest::historyParams());
    shown.start(responder, dir.filePath("error.csv"));
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] { return !shown.worker->form().errorMsgTb->toPlainText().isEmpty(); }));
    shown.shoot("error", skin);
  }
  {
    ScriptedTrade trade;
    trade.login("c1", "880001");
    trade.answer("411513", exporttest::trades(30));
    Shown shown(&trade, exporttest::historyParams());
    {
      // The full disk must end with this block, because shoot() below has to write a picture to
      // disk itself.
      orvex::testing::FullDisk full;
      shown.start(responder, dir.filePath("full.csv"));
      ASSERT_TRUE(orvex::testing::waitUntil(
          [&] { return shown.worker->form().errorMsgTb->toPlainText().startsWith(QStringLiteral("导出失败：")); }));
    }
    shown.shoot("full_disk", skin);
  }
}

TEST(CreditExportScreenshots, TheDialogInBothSkins) {
  // The test runs twice. The parent only starts it again on a new desktop and returns; the child
  // gets past this block and takes the pictures.
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    for (const char* skin : {"dark", "light"})
      for (const char* shot : kShots) run.screenshots << QString("credit_export_%1_%2").arg(shot, skin);
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1000, 700), run);
    return;
  }
  // The child must really be on the X11 platform; on another one it stops before any picture is
  // taken.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credittest::shootInBothSkins([&](const char* skin) { shootSkin(skin); });
}

}  // namespace
