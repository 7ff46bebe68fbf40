// The K-line chart's indicator combinations with their list dialog, its
// overlaid stocks, and the custom K-line name dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/load_zh_dlg.h"
#include "quote/kline/pt_custom_kline_dlg.h"
#include "quote/kline/pt_custom_kline_form.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/dialog_responder.h"
#include "testing/menu_responder.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::DialogResponder;
using orvex::testing::RecordingDialog;

namespace {

// Builds a combination in memory. Window ids in the entries and `current` count from 1, unlike the
// chart's region indexes, and count grows with each entry copied into wins, so the list must fit
// that array. useTimes starts at 1, so a test that reads 2 later has seen exactly one counted use.
ZBZHInfo combination(const QString& name, int windows, int period, std::initializer_list<ZBZHInfo::Window> entries,
                     int current = 1) {
  ZBZHInfo z;
  z.name = name;
  z.winNum = windows;
  z.period = period;
  z.curWin = current;
  z.useTimes = 1;
  for (const ZBZHInfo::Window& w : entries)
    z.wins[z.count++] = w;
  return z;
}

class KLineCombos : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    // Three windows take the main indicator and the first two favourites: MA, VOL, MACD. The third
    // favourite, DMI, has no window left, which is why the saving test expects exactly three
    // entries.
    context->zbWinNum(0) = 3;
    context->zbMain(0) = IndicatorEntry{"MA", 0};
    context->zbFav(0, 0) = IndicatorEntry{"VOL", 0};
    context->zbFav(0, 1) = IndicatorEntry{"MACD", 0};
    context->zbFav(0, 2) = IndicatorEntry{"DMI", 0};
    make(2);
    show(1, "600000");
    orvex::testing::registerAnalysisDialogStandIns();
    // The recordings are shared by all tests through static calls, so they are cleared here and
    // again in TearDown. Otherwise openings().first() could return a dialog from an earlier test.
    RecordingDialog::reset();
  }
  void TearDown() override { RecordingDialog::reset(); }
  // A reference into the configuration, not a copy: tests assign the whole list through it and
  // later read back what the commands changed, such as useTimes.
  QVector<ZBZHInfo>& list() { return context->config().getAllZbZh(); }
  // Runs the list dialog with row `row` chosen.
  static void choose(DialogResponder& responder, int row) {
    // Only queues the action; it runs once a dialog opens, so choose() must come before the
    // command that opens the list. The ASSERT inside leaves just this lambda, not the test that
    // called choose().
    responder.act([row](QDialog* d) {
      auto* dialog = qobject_cast<CLoadZHDlg*>(d);
      ASSERT_NE(dialog, nullptr);
      dialog->table()->selectRow(row);
      dialog->OnDone();
    });
  }
};

TEST_F(KLineCombos, SavingHandsTheDialogTheWindowsIndicators) {
  // Region 1 counts from 0, while the saved curWin counts from 1, hence the 2 expected below.
  kline->selectedRegion = 1;
  RecordingDialog::preset("Orvex::CSaveZHDlg", QDialog::Accepted);
  kline->OnCommandSaveZBZH();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  const QVariant given = RecordingDialog::openings().first().inputs.value("combination");
  ASSERT_TRUE(given.canConvert<ZBZHInfo>());
  const ZBZHInfo z = given.value<ZBZHInfo>();
  EXPECT_TRUE(z.name.isEmpty());
  EXPECT_EQ(z.winNum, 3);
  EXPECT_EQ(z.curWin, 2);
  EXPECT_EQ(z.period, int(PERIOD_DAY));
  EXPECT_EQ(z.useTimes, 1);
  ASSERT_EQ(z.count, 3);
  const QPair<int, QString> want[] = {{1, "MA"}, {2, "VOL"}, {3, "MACD"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(z.wins[i].id, want[i].first) << i;
    EXPECT_EQ(z.wins[i].name, want[i].second) << i;
  }
}

TEST_F(KLineCombos, ApplyingSetsPeriodWindowsIndicatorsAndTheCurrentWindow) {
  // A has two entries for window 2: KDJ is applied, and the unknown NOSUCH after it must not clear
  // it. Its current window 2 becomes region 1.
  list() = {combination("A", 2, PERIOD_WEEK, {{1, "MA"}, {2, "KDJ"}, {2, "NOSUCH"}}, 2),
            combination("B", 4, PERIOD_DAY, {{3, "SUB"}, {0, "MA"}}, 0)};
  kline->OnCommandSetZbzh(0);
  EXPECT_EQ(kline->currentCombination, 0);
  EXPECT_EQ(kline->period, PERIOD_WEEK);
  EXPECT_EQ(kline->regionCount, 2);
  EXPECT_TRUE(kcodes(0).contains("MA")) << "a shown main indicator stays";
  EXPECT_EQ(kcodes(1), QStringList{"KDJ"}) << "an unknown name leaves its window";
  EXPECT_EQ(kline->selectedRegion, 1);
  // Choosing from the menu leaves the counter at its starting 1; only the list dialog raises it,
  // as the loading test shows.
  EXPECT_EQ(list()[0].useTimes, 1) << "applied from the menu";

  // B places SUB by id 3 in region 2, and its current window 0 must end as region 0, not as 0 - 1
  // = -1.
  kline->OnCommandSetZbzh(1);
  EXPECT_EQ(kline->regionCount, 4);
  EXPECT_EQ(kcodes(2), QStringList{"SUB"});
  EXPECT_TRUE(kcodes(0).contains("MA")) << "id 0 counts as the main window";
  EXPECT_EQ(kline->selectedRegion, 0);

  // The indexes just outside a list of two. Both must be ignored, leaving B, index 1, as the
  // current combination.
  for (const int bad : {-1, 2}) {
    kline->OnCommandSetZbzh(bad);
    EXPECT_EQ(kline->currentCombination, 1);
  }
}

// A combination read from a file may claim more windows than there are,
// and windows past its count: twelve windows at most, entries past the
// count skipped.
TEST_F(KLineCombos, StoredCountsAreClampedAndEntriesBeyondThemSkipped) {
  // Claims 40 windows and 40 entries, though only twelve entries are filled. They run backwards: i
  // = 0 names window 12 and i = 11 names window 1, so region 11 is filled by the first entry and
  // region 1 by the eleventh.
  ZBZHInfo wide = combination("W", 40, PERIOD_DAY, {});
  for (int i = 0; i < 12; ++i)
    wide.wins[i] = ZBZHInfo::Window{12 - i, QStringLiteral("SUB")};
  wide.count = 40;
  // The entry for window 5 lies outside the two windows and comes first, so skipping it must not
  // end the loop: KDJ for window 2 still has to be applied.
  ZBZHInfo past = combination("P", 2, PERIOD_DAY, {{5, "SUB"}, {2, "KDJ"}});
  list() = {wide, past};
  kline->OnCommandSetZbzh(0);
  EXPECT_EQ(kline->regionCount, 12);
  EXPECT_EQ(kcodes(11), QStringList{"SUB"});
  EXPECT_EQ(kcodes(1), QStringList{"SUB"});
  kline->OnCommandSetZbzh(1);
  EXPECT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kcodes(1), QStringList{"KDJ"});
  // Going from twelve windows to two must also empty the regions no longer shown, or the SUB
  // objects of the previous combination would remain in them.
  for (int i = 2; i < CBaseChartPanel::kMaxRegions; ++i)
    EXPECT_EQ(kline->regions[i].objectCount, 0) << i;
}

TEST_F(KLineCombos, LoadingByTheDialogCountsTheUseDeletingConfirms) {
  list() = {combination("A", 2, PERIOD_DAY, {{2, "KDJ"}}), combination("B", 3, PERIOD_DAY, {{3, "SUB"}})};
  DialogResponder responder;
  // Row 1 is B, so only its counter may go from 1 to 2.
  choose(responder, 1);
  kline->OnCommandLoadZbzh();
  EXPECT_EQ(list()[1].useTimes, 2);
  EXPECT_EQ(list()[0].useTimes, 1);
  EXPECT_EQ(kline->currentCombination, 1);
  EXPECT_EQ(kcodes(2), QStringList{"SUB"});

  // Cancelling the list must not count as a use: B stays at 2.
  responder.answer(QDialog::Rejected);
  kline->OnCommandLoadZbzh();
  EXPECT_EQ(list()[1].useTimes, 2);

  // Two answers in the order they are needed: the first picks row 0 in the list dialog, the second
  // closes the success message that follows. pending() being 0 at the end shows that both were
  // used up.
  choose(responder, 0);
  responder.answer(QMessageBox::Ok);
  kline->OnCommandDelZbzh();
  ASSERT_EQ(list().size(), 1);
  EXPECT_EQ(list()[0].name, QStringLiteral("B"));
  EXPECT_EQ(responder.seen().last().text, QStringLiteral("删除成功!"));
  EXPECT_EQ(responder.pending(), 0);
}

TEST_F(KLineCombos, TheListDialogShowsEveryCombinationAndWantsARow) {
  list() = {combination("日线组合", 3, PERIOD_DAY, {{1, "MA"}, {2, "VOL"}, {3, "MACD"}}),
            combination("周线", 2, PERIOD_WEEK, {{2, "KDJ"}})};
  // The second argument selects the mode: false loads a combination, true deletes one, as with
  // `remover` below.
  CLoadZHDlg dialog(*context, false, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("指标组合"));
  EXPECT_EQ(dialog.size(), QSize(450, 310));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.captionBar()->geometry(), QRect(0, 0, 450, 30));
  EXPECT_EQ(dialog.actionButton()->text(), QStringLiteral("加载组合"));
  EXPECT_EQ(dialog.actionButton()->geometry(), QRect(270, 280, 70, 22));
  EXPECT_EQ(dialog.cancelButton()->geometry(), QRect(360, 280, 70, 22));
  QTableWidget* table = dialog.table();
  EXPECT_EQ(table->geometry(), QRect(0, 40, 450, 230));
  // Name, window count and twelve indicators make 14 columns, so column c from 2 on holds
  // indicator c - 1 and column 13 is headed 指标12.
  ASSERT_EQ(table->columnCount(), 14);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("组合名称"));
  EXPECT_EQ(table->horizontalHeaderItem(13)->text(), QStringLiteral("指标12"));
  EXPECT_EQ(table->columnWidth(5), 80);
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(table->verticalHeader()->isVisible());
  ASSERT_EQ(table->rowCount(), 2);
  // Column 5 is past the three indicators, yet its text is read directly, so the table must hold
  // an item with empty text there, not a null one.
  QStringList row0;
  for (int c = 0; c < 6; ++c)
    row0 << table->item(0, c)->text();
  EXPECT_EQ(row0, QStringList({"日线组合", "3", "MA", "VOL", "MACD", ""}));
  EXPECT_EQ(table->rowHeight(1), 16);
  // KDJ belongs to window 2 but stands in the first indicator column: the columns follow the order
  // of the entries, not their window ids.
  EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("KDJ"));
  EXPECT_TRUE(table->item(1, 0)->textAlignment() & Qt::AlignRight);

  dialog.show();
  // Saving an image does not create folders, so the directory has to exist first.
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/kline_load_combination.png")));

  // No row: a warning, and the dialog stays.
  DialogResponder responder;
  // The answer is queued before OnDone because the warning box is modal and would otherwise wait
  // for a click.
  responder.answer(QMessageBox::Ok);
  dialog.OnDone();
  EXPECT_EQ(responder.seen().last().text, QStringLiteral("没有选择要装入的组合!"));
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.chosenRow(), -1);
  table->selectRow(1);
  dialog.OnDone();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenRow(), 1);
  EXPECT_EQ(dialog.chosen().name, QStringLiteral("周线"));
  // No chart takes part here, so the use is counted by the dialog's own OnDone.
  EXPECT_EQ(list()[1].useTimes, 2);

  CLoadZHDlg remover(*context, true, nullptr);
  EXPECT_EQ(remover.actionButton()->text(), QStringLiteral("删除组合"));
  responder.answer(QMessageBox::Ok);
  remover.OnDone();
  EXPECT_EQ(responder.seen().last().text, QStringLiteral("没有选择要装入的组合!"));
  EXPECT_EQ(list().size(), 2);
  // With a row selected, OnDone itself removes the entry from the configuration and from the
  // table, then accepts.
  remover.table()->selectRow(0);
  responder.answer(QMessageBox::Ok);
  remover.OnDone();
  EXPECT_EQ(list().size(), 1);
  EXPECT_EQ(remover.table()->rowCount(), 1);
  EXPECT_EQ(remover.result(), QDialog::Accepted);
}

TEST_F(KLineCombos, TheCustomKLineNameDialogWantsAName) {
  PTCustomKLineDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("自定义K线"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.size(), QSize(330, 72));
  Ui_PTCustomKLine* form = dialog.form();
  EXPECT_EQ(form->mCustomKLineLabel->text(), QStringLiteral("K线名称："));
  EXPECT_EQ(form->mOkPushButton->text(), QStringLiteral("确定"));
  EXPECT_EQ(form->mCancelPushButton->text(), QStringLiteral("取消"));
  EXPECT_EQ(form->mOkPushButton->nextInFocusChain(), form->mCancelPushButton);
  dialog.show();
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/kline_custom_name.png")));

  DialogResponder responder;
  // The name field is still empty, so OK must warn and leave the dialog open for another try.
  responder.answer(QMessageBox::Ok);
  form->mOkPushButton->click();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().title, QStringLiteral("警告"));
  EXPECT_EQ(responder.seen().first().text, QStringLiteral("自定义K线名称不能为空！"));
  EXPECT_TRUE(dialog.isVisible());
  form->mCustomKLineLineEdit->setText(QStringLiteral("三日"));
  form->mOkPushButton->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The accepted name is handed back as the dialog's objectName; a caller reads it from there.
  EXPECT_EQ(dialog.objectName(), QStringLiteral("三日"));
}

// Fixture for stocks laid over the chart's own. pick() decides what the selection dialog returns,
// add() runs the whole command with its message boxes answered, and shown() reads the result from
// the chart objects rather than from the overlay counter.
class KLineOverlays : public KLineCombos {
 protected:
  void pick(short setcode, const char* code) {
    const QVector<tagCodeWithMultiNames> chosen{stockOf(setcode, code)};
    RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted,
                            {{"selectedStocks", QVariant::fromValue(chosen)}});
  }
  // True if any day bars come back. add() uses it to foresee the warning about missing local data.
  bool localBars(short setcode, const char* code) {
    std::vector<AnalyData> out;
    context->communication().GetAnalyData(stockOf(setcode, code), PERIOD_DAY, out, 1);
    return !out.empty();
  }
  // Adds a stock answering every box with `answer`; the texts shown.
  QStringList add(short setcode, const char* code, int answer = QMessageBox::Yes, int axisAnswer = QMessageBox::Yes) {
    // A new responder for each call, so the texts returned belong to this one addition.
    DialogResponder responder;
    pick(setcode, code);
    // Answers are queued in the order the boxes appear: missing bars, confirmation, axis. The last
    // is asked only after a Yes and off the percentage axis (mode 2), so queuing it in other cases
    // would leave an answer unused.
    if (!localBars(setcode, code))
      responder.answer(QMessageBox::Ok);
    responder.answer(answer);
    if (answer == QMessageBox::Yes && kline->axisMode != 2)
      responder.answer(axisAnswer);
    kline->OverlapGP();
    QStringList texts;
    for (const auto& seen : responder.seen())
      texts << seen.text;
    return texts;
  }
  QStringList shown() const {
    QStringList out;
    const ChartRegion& main = kline->regions[0];
    // Starts at 1, passing over the region's first object. type() is tested before the
    // static_cast, which checks nothing itself. The stock string carries the market in its first
    // byte and the code after it, giving for example "1:600036".
    for (int j = 1; j < main.objectCount; ++j) {
      auto* f = main.objects[j]->type() == 0 ? static_cast<CChartSelfIndexObject*>(main.objects[j]) : nullptr;
      if (f && f->isOverlapObject())
        out << QStringLiteral("%1:%2").arg(int(f->stock()[0])).arg(QString::fromLatin1(f->stock() + 1));
    }
    return out;
  }
};

TEST_F(KLineOverlays, AddingAsksTwiceAndMayMoveToThePercentageAxis) {
  const QStringList first = add(1, "600036");
  // Only the last two texts are compared, since a warning about missing local bars may come before
  // them.
  EXPECT_EQ(first.mid(first.size() - 2), QStringList({"是否确认添加?", "是否换成百分比坐标 ?"}));
  EXPECT_EQ(shown(), QStringList{"1:600036"});
  EXPECT_EQ(kline->axisMode, 2);
  EXPECT_EQ(kline->overlayCount, 1);
  EXPECT_TRUE(kline->hasOverlapedStock);
  EXPECT_EQ(kline->overlays[0].market, 1);
  EXPECT_STREQ(kline->overlays[0].code, "600036");
  const auto props = RecordingDialog::openings().first().inputs;
  EXPECT_EQ(props.value("purpose").toInt(), 1);
  EXPECT_TRUE(props.value("multiSelect").toBool());

  // On the percentage axis only the confirmation.
  const QStringList second = add(0, "000001");
  EXPECT_EQ(second.last(), QStringLiteral("是否确认添加?"));
  EXPECT_FALSE(second.contains("是否换成百分比坐标 ?"));
  EXPECT_EQ(shown(), QStringList({"1:600036", "0:000001"})) << "Shanghai over Shenzhen";

  // No to the axis: added on the axis in force; No to the confirmation:
  // nothing.
  kline->axisMode = 0;
  add(1, "600519", QMessageBox::Yes, QMessageBox::No);
  EXPECT_EQ(kline->axisMode, 0);
  EXPECT_EQ(shown().size(), 3);
  // Only the confirmation is answered, as a No must end the command before the axis question.
  add(1, "601398", QMessageBox::No);
  EXPECT_EQ(shown().size(), 3);
  EXPECT_EQ(kline->overlayCount, 3);
}

TEST_F(KLineOverlays, RefusedRepeatedAndReturningStocks) {
  // Another market of the futures type: refused before any question.
  {
    pick(2, "430047");
    DialogResponder responder;
    responder.answer(QMessageBox::Ok);
    kline->OverlapGP();
    // Exactly one box: the refusal comes without a confirmation or an axis question.
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().first().text, QStringLiteral("不同市场的品种不能叠加"));
    EXPECT_TRUE(shown().isEmpty());
  }

  // No local day bars: a warning, and the stock is added all the same.
  ASSERT_FALSE(localBars(1, "601318"));
  const QStringList texts = add(1, "601318");
  EXPECT_EQ(texts.first(), QStringLiteral("叠加品种本地K线数据不足,显示可能不准确!"));
  EXPECT_EQ(shown(), QStringList{"1:601318"});

  // The same stock again: silently nothing.
  pick(1, "601318");
  // No responder is in scope here, so the repeat has to return without opening a message box.
  kline->OverlapGP();
  EXPECT_EQ(shown(), QStringList{"1:601318"});
  // The chart's own stock is accepted.
  add(1, "600000");
  EXPECT_EQ(shown(), QStringList({"1:601318", "1:600000"}));

  // Removed, it may come back; removing all goes to the equal-ratio axis.
  kline->axisMode = 1;
  // The axis was set to logarithmic just before, so the expected 3 proves that the removal changed
  // it.
  kline->DelOverStk();
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(kline->overlayCount, 0);
  EXPECT_FALSE(kline->hasOverlapedStock);
  EXPECT_EQ(kline->axisMode, 3);
  // The check for repeats must go by the overlays present now, not by those once added.
  add(1, "601318");
  EXPECT_EQ(shown(), QStringList{"1:601318"});

  // Deleting one selected overlay lowers the count.
  const ChartRegion& main = kline->regions[0];
  // The newest overlay is the region's last object. The object and its region are set together, as
  // a selection on the chart, for OnCommandDelZb to act on.
  kline->selectedObject = main.objects[main.objectCount - 1];
  kline->selectedObjectRegion = 0;
  kline->OnCommandDelZb();
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_EQ(kline->overlayCount, 0);
  add(1, "601318");
  EXPECT_EQ(shown(), QStringList{"1:601318"});
}

TEST_F(KLineOverlays, TheNinthIsRefusedBeforeAnyDialog) {
  // Eight different codes reach the limit exactly. The count is asserted before the ninth attempt,
  // so a failed addition cannot pass for a refusal.
  const char* codes[] = {"600036", "600519", "601398", "601318", "600028", "600104", "600900", "601857"};
  for (const char* code : codes)
    add(1, code);
  ASSERT_EQ(kline->overlayCount, 8);
  EXPECT_EQ(shown().size(), 8);
  // The selection dialog was opened by each earlier addition, so only an unchanged number shows
  // that the refusal came first.
  const int opened = RecordingDialog::openings().size();
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  kline->OverlapGP();
  EXPECT_EQ(RecordingDialog::openings().size(), opened);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, QStringLiteral("叠加品种个数已达到上限!"));
}

TEST_F(KLineOverlays, TheMenuHangsBelowTheBar) {
  kline->host()->show();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->host()->isVisible(); }));
  orvex::testing::MenuResponder menus;
  // Queued before the menu opens, like the dialog answers.
  menus.choose({"删除叠加"});
  // There are no overlays here; the axis going from 0 to 3 is the visible sign that the chosen
  // entry ran the removal.
  kline->axisMode = 0;
  kline->OnMenuOverlap();
  ASSERT_EQ(menus.seen().size(), 1);
  EXPECT_EQ(menus.seen().first().texts(), QStringList({"品种叠加", "删除叠加"}));
  orvex::testing::settle(50);
  EXPECT_EQ(kline->axisMode, 3);
}

}  // namespace
