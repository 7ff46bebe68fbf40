// Export runs over the scripted trader: the requests, the file as laid out,
// paging, the maximum, the intermediate writes, and every way a run stops.
#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>

#include "testing/full_disk.h"
#include "testing/iconv_reference.h"
#include "testing/log_capture.h"
#include "testing/test_files.h"
#include "testing/wait.h"
#include "trade/credit/queries/tests/export_fixture.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using exporttest::ExportFixture;
using exporttest::fileLines;
using exporttest::historyParams;
using exporttest::readAll;
using exporttest::tradeLine;
using exporttest::trades;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The titles of exporttest::kColumns without their types, in the same order. The two have to
// change together.
const char kHeader[] = "成交日期,证券代码,证券名称,成交数量,成交价格,定位串";

// Most tests script the answers, start a run, wait for its end and then read the file, the
// requests and the message box. The answer scripted last goes on serving later requests, so one
// answer can feed several ranges.
class ExportRun : public ExportFixture {
 protected:
  // Waits until the run is idle again (the export button enabled) or
  // `sent` requests went out and were answered.
  bool finished() {
    // Call it after the run has begun, since the button is enabled before that too. A run ended by
    // a gateway error leaves the button disabled; those tests wait for the message instead.
    return waitUntil([&] { return worker->form().exportBtn->isEnabled(); });
  }
  bool answeredAll() {
    // sentCount() is read afresh at each look, so a request sent while waiting has to be answered
    // as well. That lets a test prove that nothing more went out after a failure.
    return waitUntil([&] { return trade.answered() == trade.sentCount(); }) &&
           trade.waitForAnswers(trade.sentCount());
  }
  QStringList entries() const {
    // Hidden entries are included, so that a leftover working file can't go unnoticed.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // The lines of the run's file beside out.csv, not yet in its place.
  QStringList linesBeside() const {
    // The pattern wants something after "out.csv.", so the finished file itself doesn't match.
    // With no match or several, the result is one placeholder line, which fails a check for 5001
    // lines and reads clearly in the output.
    const QStringList beside = entries().filter(QRegExp(QStringLiteral("^out\\.csv\\..+")));
    return beside.size() == 1 ? fileLines(dir.filePath(beside[0])) : QStringList{QStringLiteral("<none>")};
  }
};

TEST_F(ExportRun, EveryRequestCarriesTheMapButColumnsAndHeader) {
  ExportWorker::Params p = historyParams();
  p.insert("printflag", "0");
  p.insert("digestid", "");
  // "header" and "columns" serve the export alone and must not reach the gateway. The other two
  // added keys must, the empty "digestid" included.
  p.insert("header", "never");
  make(p);
  // Six days across a month's end. A run asks month by month, so this makes two ranges: 31 March
  // alone, then 1 to 5 April.
  worker->form().startDateDedt->setDate(QDate(2024, 3, 31));
  worker->form().endDateDedt->setDate(QDate(2024, 4, 5));
  worker->form().queryorder_cbx->setCurrentIndex(1);
  worker->form().stockCodeLedt->setText("60000");
  trade.answer("411513", trades(2));
  start();
  ASSERT_TRUE(finished());
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 2);
  const char* const ranges[2][2] = {{"20240331", "20240331"}, {"20240401", "20240405"}};
  for (int i = 0; i < 2; ++i) {
    const ScriptedTrade::Sent& s = sent[i];
    EXPECT_EQ(s.funcid, "411513");
    EXPECT_EQ(s.kind, 2);
    // The page size replaces the empty "count" of the map.
    EXPECT_EQ(s.param("count"), "500");
    EXPECT_EQ(s.param("title"), QStringLiteral("历史成交"));
    EXPECT_EQ(s.param("server_columns"), QString::fromUtf8(exporttest::kServerColumns));
    EXPECT_EQ(s.param("strdate"), QLatin1String(ranges[i][0]));
    EXPECT_EQ(s.param("enddate"), QLatin1String(ranges[i][1]));
    EXPECT_EQ(s.param("qryflag"), "0");
    EXPECT_EQ(s.param("stkcode"), "") << "five characters send no code";
    EXPECT_EQ(s.param("poststr"), "");
    EXPECT_EQ(s.param("custid"), "c1");
    EXPECT_EQ(s.param("fundid"), "880001");
    EXPECT_EQ(s.param("printflag"), "0");
    // Looked up by name, because the value is empty and what matters is that the key is sent at
    // all.
    EXPECT_TRUE(s.names().contains("digestid"));
    EXPECT_TRUE(s.names().contains("bankcode"));
    EXPECT_FALSE(s.names().contains("columns"));
    EXPECT_FALSE(s.names().contains("header"));
  }
  // The bar counts finished ranges, not requests or records. The label beside it counts records:
  // two ranges of two make 4.
  EXPECT_EQ(worker->form().datePb->value(), 2);
  EXPECT_EQ(worker->form().datePb->maximum(), 2);
  EXPECT_EQ(worker->form().cntShowLbl->text(), "4");
  EXPECT_FALSE(worker->form().datePb->isHidden());
  EXPECT_TRUE(queryControlsEnabled());
  EXPECT_EQ(messages(), QString());
}

TEST_F(ExportRun, NewestFirstQueriesTheLatestMonthFirst) {
  make();
  worker->form().startDateDedt->setDate(QDate(2024, 3, 31));
  worker->form().endDateDedt->setDate(QDate(2024, 4, 5));
  // Index 0 is newest first. It turns the order of the ranges round and sends "qryflag" 1, where
  // index 1 sends 0.
  worker->form().queryorder_cbx->setCurrentIndex(0);
  worker->form().stockCodeLedt->setText("600000");
  trade.answer("411513", trades(1));
  start();
  ASSERT_TRUE(finished());
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].param("strdate"), "20240401");
  EXPECT_EQ(sent[1].param("enddate"), "20240331");
  for (const auto& s : sent) {
    EXPECT_EQ(s.param("qryflag"), "1");
    EXPECT_EQ(s.param("stkcode"), "600000");
  }
}

TEST_F(ExportRun, AHiddenCodeRowSendsTheCallersCode) {
  ExportWorker::Params p = historyParams();
  p.remove("stkcode");
  make(p);
  oneMonth();
  trade.answer("411513", trades(1));
  start();
  ASSERT_TRUE(finished());
  ASSERT_EQ(trade.sent().size(), 1);
  // A key the page never gave isn't added by the dialog.
  EXPECT_FALSE(trade.sent()[0].names().contains("stkcode"));
  p.insert("stkcode", "000001");
  // Replaces the first worker, so the form is new and the dates have to be set again. The scripted
  // trader stays, with its answers and the requests sent so far.
  make(p);
  worker->form().stockCodeLedt->setText("600000");
  worker->form().stockCodeLbl->hide();
  worker->form().stockCodeLedt->hide();
  oneMonth();
  start("second.csv");
  ASSERT_TRUE(finished());
  EXPECT_EQ(trade.sent().last().param("stkcode"), "000001") << "a hidden row leaves the caller's code";
}

TEST_F(ExportRun, TheFileAsLaidOut) {
  make();
  oneMonth();
  ScriptedTrade::Answer answer = trades(3);
  QJsonObject comma = exporttest::tradeRow(3);
  comma.insert("stkname", "A,B");
  answer.rows.append(comma);
  trade.answer("411513", answer);
  // Has to exist before the run starts, or the line about the saved records would be missed.
  orvex::testing::LogCapture log;
  start();
  ASSERT_TRUE(finished());
  const QByteArray bytes = readAll(path());
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
  EXPECT_FALSE(bytes.contains('\r'));
  EXPECT_TRUE(bytes.endsWith('\n'));
  // The system's iconv reads it as UTF-8 unchanged.
  EXPECT_EQ(orvex::testing::iconvBytes(bytes, "UTF-8", "UTF-8"), bytes);
  const QStringList lines = fileLines(path());
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QString::fromUtf8(kHeader));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[1 + i], tradeLine(i));
  EXPECT_TRUE(lines[1].contains(",-12.50,")) << "a double as it came";
  // Values are not quoted: "A,B" makes two fields.
  EXPECT_EQ(lines[4].split(',').size(), 7);
  // A string value ends in a tab. Cutting the name at its comma leaves that tab on the second
  // piece.
  EXPECT_EQ(lines[4].split(',').mid(2, 2), QStringList({"A", "B\t"}));
  // The log tells how many records went out, never what they hold.
  EXPECT_TRUE(log.contains(QtDebugMsg, "ExportWorker::saveFile 4 records"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(log.contains(QtDebugMsg, tradeLine(i))) << i;
  EXPECT_EQ(messages(), QString());
}

TEST_F(ExportRun, TheExportListChoosesAndOrdersTheColumns) {
  make();
  oneMonth();
  const Ui_ExportWorker& f = worker->form();
  // 成交价格 first, 证券名称 and 定位串 left out, 成交日期 last.
  f.includeList->setCurrentRow(2);
  worker->onDeleteClicked();  // 证券名称
  // The deletion moved the later rows up by one, so the last title is now at 4 instead of 5.
  f.includeList->setCurrentRow(4);
  worker->onDeleteClicked();  // 定位串
  // Four titles are left and 成交价格 is the last. The selection follows the title as it moves, so
  // three presses take it from row 3 to row 0.
  f.includeList->setCurrentRow(3);
  for (int i = 0; i < 3; ++i) worker->onUpClicked();  // 成交价格 to the top
  f.includeList->setCurrentRow(1);
  // From row 1 of four, two presses reach the end. The third has nowhere to go and must change
  // nothing.
  for (int i = 0; i < 3; ++i) worker->onDownClicked();  // 成交日期 to the end
  trade.answer("411513", trades(1));
  start();
  ASSERT_TRUE(finished());
  EXPECT_EQ(fileLines(path()), QStringList({QStringLiteral("成交价格,证券代码,成交数量,成交日期"),
                                            QStringLiteral("-12.50,600000\t,100,20240105\t")}));
}

TEST_F(ExportRun, ColumnsWithoutAnswerFieldsExportEmptyValues) {
  ExportWorker::Params p = historyParams();
  p.insert("columns", "选择:check,证券代码:string,备注:string");
  // Titles and answer fields are paired by position. The first field name is empty and the third
  // title has none, so only 证券代码 gets a value.
  p.insert("server_columns", ",stkcode");
  make(p);
  oneMonth();
  trade.answer("411513", trades(1));
  start();
  ASSERT_TRUE(finished());
  // The check column is left quite empty, while the string column without a value still gets its
  // tab.
  EXPECT_EQ(fileLines(path()), QStringList({QStringLiteral("选择,证券代码,备注"), QStringLiteral(",600000\t,\t")}));
}

TEST_F(ExportRun, TwoSpecsSharingATitleGiveTwoColumns) {
  ExportWorker::Params p = historyParams();
  p.insert("columns", "名称:string,代码:string,名称:int");
  p.insert("server_columns", "a,b,c");
  make(p);
  oneMonth();
  // Takes the second 名称 off the list. The first one still stands for both specs of that title, so
  // the row holds "x" from field a and "7" from field c before 代码. The header names the title
  // once.
  worker->form().includeList->setCurrentRow(2);
  worker->onDeleteClicked();
  trade.answer("411513", ScriptedTrade::rows({QJsonObject{{"a", "x"}, {"b", "y"}, {"c", "7"}}}));
  start();
  ASSERT_TRUE(finished());
  EXPECT_EQ(fileLines(path()), QStringList({QStringLiteral("名称,代码"), QStringLiteral("x\t,7,y\t")}));
}

TEST_F(ExportRun, WithoutColumnsEveryRecordIsAnEmptyLine) {
  ExportWorker::Params p = historyParams();
  p.remove("columns");
  make(p);
  oneMonth();
  trade.answer("411513", trades(2));
  start();
  ASSERT_TRUE(finished());
  // One line for the header and one for each of the two records, all without text.
  EXPECT_EQ(readAll(path()), QByteArray("\n\n\n"));
}

TEST_F(ExportRun, TheChosenNameGetsItsExtensionAndIsReplaced) {
  make();
  oneMonth();
  trade.answer("411513", trades(1));
  {
    // This is the name the run ends up with, not the one chosen. "report.CSV" isn't there, so the
    // save dialog has nothing to ask about.
    QFile old(path("report.CSV.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\n");
  }
  start("report.CSV");
  ASSERT_TRUE(finished());
  // The extension is matched with its case: ".CSV" doesn't count as ".csv", so a second one is
  // added.
  EXPECT_EQ(worker->savePath(), path("report.CSV.csv"));
  EXPECT_FALSE(QFile::exists(path("report.CSV")));
  EXPECT_EQ(fileLines(path("report.CSV.csv")), QStringList({QString::fromUtf8(kHeader), tradeLine(0)}));
  // The next run proposes that file's folder; ".csv" stays single.
  QString proposed;
  choose("second.csv", &proposed);
  worker->onExportClicked();
  ASSERT_TRUE(finished());
  EXPECT_EQ(proposed, QDir(dir.path()).absolutePath());
  EXPECT_TRUE(QFile::exists(path("second.csv")));
  EXPECT_FALSE(QFile::exists(path("second.csv.csv")));
}

TEST_F(ExportRun, TheFirstSaveDialogOpensInTheHomeFolder) {
  make();
  oneMonth();
  trade.answer("411513", trades(1));
  QString proposed;
  choose("out.csv", &proposed);
  worker->onExportClicked();
  ASSERT_TRUE(finished());
  EXPECT_EQ(proposed, QDir::home().absolutePath());
}

TEST_F(ExportRun, CancellingTheSaveDialogTouchesNothing) {
  make();
  oneMonth();
  {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\n");
  }
  // The message box is emptied when a run begins. A cancelled dialog begins none, so the earlier
  // text has to stay.
  worker->form().errorMsgTb->append("earlier");
  cancelSaveDialog();
  worker->onExportClicked();
  EXPECT_EQ(readAll(path()), QByteArray("kept\n"));
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(messages(), "earlier");
  EXPECT_TRUE(queryControlsEnabled());
  EXPECT_TRUE(worker->form().datePb->isHidden());
}

TEST_F(ExportRun, AFullLastPageCostsOneMoreRequest) {
  make();
  oneMonth();
  // A page of 500 is as long as the page asked for, so it can't be told from one with more behind
  // it. The run asks again from the last row's position, P000499, and the empty answer ends the
  // range.
  trade.answer("411513", trades(500));
  trade.answer("411513", trades(0));
  start();
  ASSERT_TRUE(finished());
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].param("poststr"), QStringLiteral("P000499"));
  EXPECT_EQ(sent[1].param("strdate"), sent[0].param("strdate"));
  EXPECT_EQ(fileLines(path()).size(), 501);
  // Two requests but one range, so the bar stands at 1.
  EXPECT_EQ(worker->form().datePb->value(), 1);
}

TEST_F(ExportRun, PagesAndRangesFollowEachOther) {
  make();
  worker->form().startDateDedt->setDate(QDate(2024, 1, 10));
  worker->form().endDateDedt->setDate(QDate(2024, 2, 20));
  worker->form().queryorder_cbx->setCurrentIndex(1);
  // The first range takes a full page and a short one of 20, which ends it; the second takes 7
  // records. The rows are numbered on through all three answers, so a lost, repeated or misplaced
  // record shows up as a wrong line.
  trade.answer("411513", trades(500, 0));
  trade.answer("411513", trades(20, 500));
  trade.answer("411513", trades(7, 520));
  start();
  ASSERT_TRUE(finished());
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[1].param("poststr"), "P000499");
  EXPECT_EQ(sent[1].param("enddate"), "20240131");
  EXPECT_EQ(sent[2].param("poststr"), "") << "a new range starts afresh";
  EXPECT_EQ(sent[2].param("strdate"), "20240201");
  const QStringList lines = fileLines(path());
  // 500 + 20 + 7 records and the header.
  ASSERT_EQ(lines.size(), 528);
  for (int i = 0; i < 527; ++i) ASSERT_EQ(lines[1 + i], tradeLine(i)) << i;
  EXPECT_EQ(worker->form().cntShowLbl->text(), "527");
}

TEST_F(ExportRun, TheMaximumStopsTheRunAfterItsPage) {
  make();
  worker->form().startDateDedt->setDate(QDate(2024, 1, 10));
  worker->form().endDateDedt->setDate(QDate(2024, 3, 20));
  worker->form().queryorder_cbx->setCurrentIndex(1);
  // The full page is answered again for the second request, so 1000 records are reached inside the
  // first of three ranges. The other two must not be asked for.
  worker->form().maxCountSpbox->setValue(1000);
  trade.answer("411513", trades(500));
  start();
  ASSERT_TRUE(finished());
  EXPECT_EQ(trade.sentCount(), 2);
  EXPECT_EQ(fileLines(path()).size(), 1001);
  EXPECT_EQ(messages(), QStringLiteral("已达到最大请求数量。"));
  EXPECT_TRUE(queryControlsEnabled());

  // A refused range afterwards queries none of the ranges left.
  worker->form().startDateDedt->setDate(QDate(2021, 1, 1));
  start("again.csv");
  ASSERT_TRUE(finished());
  // Gives a request left over from the stopped run the time to show itself before the count is
  // checked.
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount(), 2);
  EXPECT_EQ(messages(), QStringLiteral("数据导出仅支持最近两年的历史数据\n无可用数据"));
  EXPECT_FALSE(QFile::exists(path("again.csv")));
  EXPECT_TRUE(queryControlsEnabled());
}

TEST_F(ExportRun, AMaximumOfZeroWritesTheFirstPage) {
  make();
  oneMonth();
  // The maximum is checked after a page has come in, not before the first request. Zero therefore
  // still yields one page: three records and the header.
  worker->form().maxCountSpbox->setValue(0);
  trade.answer("411513", trades(3));
  start();
  ASSERT_TRUE(finished());
  EXPECT_EQ(trade.sentCount(), 1);
  EXPECT_EQ(fileLines(path()).size(), 4);
  EXPECT_EQ(messages(), QStringLiteral("已达到最大请求数量。"));
}

TEST_F(ExportRun, NothingAnsweredSaysSoAndWritesNoFile) {
  make();
  oneMonth();
  trade.answer("411513", trades(0));
  start();
  ASSERT_TRUE(finished());
  EXPECT_EQ(messages(), QStringLiteral("无可用数据"));
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ExportRun, EveryFiveThousandRecordsAreWrittenBeforeTheRunEnds) {
  make();
  oneMonth();
  // Answers wait until released, so the folder can be looked at between any two pages.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  for (int page = 0; page < 10; ++page) trade.answer("411513", trades(500, page * 500));
  trade.answer("411513", trades(7, 5000));
  start();
  for (int page = 0; page < 10; ++page) {
    ASSERT_TRUE(trade.waitForSent(page + 1));
    // The tenth answer is released after the loop, because it completes 5000 records and what is
    // expected of the folder changes with it.
    if (page == 9) break;
    EXPECT_FALSE(QFile::exists(path())) << "nothing written after page " << page;
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(trade.waitForAnswers(page + 1));
  }
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(10));
  // The next request going out shows that the tenth page has been dealt with, so the working file
  // can be read now.
  ASSERT_TRUE(trade.waitForSent(11));
  EXPECT_EQ(linesBeside().size(), 5001) << "the 10th full page is written while the 11th is out";
  EXPECT_FALSE(QFile::exists(path())) << "in its place only when the run ends";
  EXPECT_EQ(worker->pendingRecords(), 0);
  EXPECT_FALSE(worker->form().exportBtn->isEnabled());
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(finished());
  EXPECT_EQ(entries(), QStringList{"out.csv"});
  const QStringList lines = fileLines(path());
  ASSERT_EQ(lines.size(), 5008);
  EXPECT_EQ(lines.count(QString::fromUtf8(kHeader)), 1) << "one header";
  // The header has index 0, so record 4999 is at index 5000. This record and the next lie on
  // either side of the intermediate write.
  EXPECT_EQ(lines[5000], tradeLine(4999));
  EXPECT_EQ(lines[5007], tradeLine(5006));
}

TEST_F(ExportRun, AFailedPageStopsTheRunAndWritesNothing) {
  make();
  oneMonth();
  for (int page = 0; page < 10; ++page) trade.answer("411513", trades(500, page * 500));
  // The run fails with 5000 records in the working file and 500 more in memory. Neither part may
  // end up in the folder.
  trade.answer("411513", trades(500, 5000));
  trade.answer("411513", ScriptedTrade::error(-150, QStringLiteral("系统繁忙")));
  start();
  ASSERT_TRUE(waitUntil([&] { return messages() == QStringLiteral("导出失败：系统繁忙（错误代码：-150）"); }));
  ASSERT_TRUE(answeredAll());
  EXPECT_EQ(trade.sentCount(), 12);
  EXPECT_FALSE(worker->form().exportBtn->isEnabled()) << "stopped";
  EXPECT_TRUE(queryControlsEnabled());
  EXPECT_EQ(entries(), QStringList()) << "no half export, in its place or beside it";
}

TEST_F(ExportRun, AFailedThirdPageWritesNothing) {
  make();
  worker->form().startDateDedt->setDate(QDate(2024, 1, 10));
  worker->form().endDateDedt->setDate(QDate(2024, 3, 20));
  worker->form().queryorder_cbx->setCurrentIndex(1);
  // Pages of 10 are short, so each one ends its range. The third request belongs to the third
  // range, and its failure leaves the bar at the two finished ones.
  trade.answer("411513", trades(10));
  trade.answer("411513", trades(10, 10));
  trade.answer("411513", ScriptedTrade::error(-150, QStringLiteral("系统繁忙")));
  start();
  ASSERT_TRUE(waitUntil([&] { return messages() == QStringLiteral("导出失败：系统繁忙（错误代码：-150）"); }));
  EXPECT_EQ(trade.sentCount(), 3);
  EXPECT_FALSE(worker->form().exportBtn->isEnabled());
  EXPECT_TRUE(queryControlsEnabled());
  EXPECT_EQ(worker->form().datePb->value(), 2);
  EXPECT_FALSE(QFile::exists(path()));
}

// Each stop before a request leaves the dialog as the state table says.
TEST_F(ExportRun, StopsBeforeARequest) {
  struct Case {
    const char* name;
    std::function<void(ExportWorker::Params&, ScriptedTrade&)> prepare;
    const char* message;
    // False for the check made before the save dialog opens; that stop leaves the dialog usable.
    // The other stops come after a file was chosen and lock it.
    bool savesFirst;
  } cases[] = {
      {"empty custid", [](ExportWorker::Params& p, ScriptedTrade&) { p.insert("custid", ""); },
       "用户代码为空，无法查询数据！", false},
      {"no funcid", [](ExportWorker::Params& p, ScriptedTrade&) { p.remove("funcid"); }, "funcid 不存在或为空！",
       true},
      {"empty funcid", [](ExportWorker::Params& p, ScriptedTrade&) { p.insert("funcid", ""); },
       "funcid 不存在或为空！", true},
      {"no session", [](ExportWorker::Params& p, ScriptedTrade&) { p.insert("custid", "nobody"); }, "session 为空！",
       true},
      {"refused", [](ExportWorker::Params&, ScriptedTrade& t) { t.refuseNext(); }, "请求失败！", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportWorker::Params p = historyParams();
    c.prepare(p, trade);
    make(p);
    oneMonth();
    // The trader is shared by the cases, so requests are counted from here. A refused request
    // counts as sent, though no answer follows.
    const int before = trade.sentCount();
    if (c.savesFirst) choose("out.csv");
    worker->onExportClicked();
    // Read straight after the click: these stops happen inside it, so there is nothing to wait
    // for.
    EXPECT_EQ(messages(), QString::fromUtf8(c.message));
    if (!c.savesFirst) {
      EXPECT_TRUE(queryControlsEnabled());
      EXPECT_TRUE(worker->form().exportBtn->isEnabled());
      continue;
    }
    // Locked: nothing can be pressed until the dialog closes.
    EXPECT_TRUE(queryControlsDisabled());
    EXPECT_FALSE(worker->form().exportBtn->isEnabled());
    EXPECT_EQ(trade.sentCount(), before + (std::string(c.name) == "refused" ? 1 : 0));
    orvex::testing::settle(20);
  }
}

TEST_F(ExportRun, AnUnknownExportColumnStopsBeforeAnyRequest) {
  make();
  oneMonth();
  // The titles of the list are looked up among the map's columns, so a title changed here can't be
  // found.
  worker->form().includeList->item(0)->setText("无此列");
  start();
  EXPECT_EQ(messages(), QStringLiteral("无法找到列 无此列 的下标值！"));
  EXPECT_TRUE(queryControlsDisabled());
  EXPECT_TRUE(worker->form().exportBtn->isEnabled());
  EXPECT_EQ(trade.sentCount(), 0);
}

// The chosen file is there again at the first write, as when its deletion
// failed: the run's file holds this run's lines only.
TEST_F(ExportRun, AFileLeftFromBeforeIsNotAppendedTo) {
  make();
  oneMonth();
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("411513", trades(2));
  start();
  // Waiting for the request puts the file there after the run has begun and before its first
  // write.
  ASSERT_TRUE(trade.waitForSent(1));
  {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old,contents\nof,another run\n");
  }
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(finished());
  EXPECT_EQ(fileLines(path()), QStringList({QString::fromUtf8(kHeader), tradeLine(0), tradeLine(1)}));
  EXPECT_EQ(messages(), QString());
}

// An earlier export at the chosen name stays byte for byte through every
// run that does not end well, and the dialog says why.
enum class Ending {
  Success,
  FullDiskMidway,    // the write after 5000 records
  FullDiskAtTheEnd,  // the run's only write
  GatewayFails,      // after 5000 records were written
  DialogClosed,      // with 5000 records written and a request out
  FolderAtTheStart,
  FolderMadeMidway,
};

struct KeepCase {
  const char* name;
  Ending ending;
  const char* message;  // the message box (nullptr: no dialog left)
  bool fileFailure;     // the message is a prefix the reason follows
  int lines;            // of the new file when it took the old one's place; -1 none
};

// GoogleTest finds this by its argument's type and prints the name in place of the raw bytes. It
// has to stay in the namespace of KeepCase to be found.
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// Its header and its row differ from anything these runs write, so a file that was touched can't
// pass for it.
const QByteArray kEarlier = "成交日期,证券代码\n20231229\t,600000\t\n";

class EarlierExport : public ExportRun, public ::testing::WithParamInterface<KeepCase> {
 protected:
  // Ten full pages (an intermediate write) and a short one.
  void answerTenPagesAndMore() {
    for (int page = 0; page < 10; ++page) trade.answer("411513", trades(500, page * 500));
    trade.answer("411513", trades(7, 5000));
  }
};

TEST_P(EarlierExport, StaysUnlessTheRunEndsWell) {
  const KeepCase& c = GetParam();
  make();
  oneMonth();
  // Tells the checks at the end whether out.csv is a folder or a file. A folder is made by writing
  // a file inside it, which must survive.
  const bool folder = c.ending == Ending::FolderAtTheStart || c.ending == Ending::FolderMadeMidway;
  if (c.ending == Ending::FolderAtTheStart)
    orvex::testing::writeFile(path() + "/inner", "kept");
  else
    orvex::testing::writeFile(path(), kEarlier);
  // The save dialog asks before a file is replaced; a folder is chosen by
  // the name the extension is added to.
  const auto begin = [&] {
    if (c.ending == Ending::FolderAtTheStart) {
      start("out");
      return;
    }
    chooseReplacing("out.csv");
    worker->onExportClicked();
  };
  switch (c.ending) {
    case Ending::Success:
      answerTenPagesAndMore();
      begin();
      ASSERT_TRUE(finished());
      break;
    case Ending::FullDiskMidway: {
      answerTenPagesAndMore();
      // Set up before the run starts and kept for the whole case by the braces, so it covers the
      // run to its end.
      orvex::testing::FullDisk full(20000);
      begin();
      ASSERT_TRUE(finished());
      EXPECT_EQ(trade.sentCount(), 10) << "nothing asked for after the failure";
      break;
    }
    case Ending::FullDiskAtTheEnd: {
      trade.answer("411513", trades(3));
      orvex::testing::FullDisk full(0);
      begin();
      // After a failed write the dialog is idle again, so finished() works here, unlike after a
      // gateway error.
      ASSERT_TRUE(finished());
      break;
    }
    case Ending::GatewayFails:
      for (int page = 0; page < 10; ++page) trade.answer("411513", trades(500, page * 500));
      trade.answer("411513", ScriptedTrade::error(-150, QStringLiteral("系统繁忙")));
      begin();
      // The export button stays disabled after a gateway error, so the message is the sign that
      // the run has stopped.
      ASSERT_TRUE(waitUntil([&] { return !messages().isEmpty(); }));
      ASSERT_TRUE(answeredAll());
      break;
    case Ending::DialogClosed:
      answerTenPagesAndMore();
      trade.setDelivery(ScriptedTrade::Delivery::Held);
      begin();
      for (int page = 0; page < 10; ++page) {
        ASSERT_TRUE(trade.waitForSent(page + 1));
        ASSERT_EQ(trade.releaseHeld(), 1);
        ASSERT_TRUE(trade.waitForAnswers(page + 1));
      }
      ASSERT_TRUE(trade.waitForSent(11));
      EXPECT_EQ(linesBeside().size(), 5001);
      EXPECT_EQ(orvex::testing::readFile(path()), kEarlier) << "mid-run";
      // Destroys the worker while the eleventh request is out, then lets the answer come. It must
      // find no one to handle it and write nothing.
      worker.reset();
      ASSERT_EQ(trade.releaseHeld(), 1);
      ASSERT_TRUE(trade.waitForAnswers(11));
      break;
    case Ending::FolderAtTheStart:
      trade.answer("411513", trades(3));
      begin();
      // The failure comes inside the click, so there is nothing to wait for. The scripted answer
      // stays unused.
      EXPECT_EQ(trade.sentCount(), 0) << "nothing asked for";
      break;
    case Ending::FolderMadeMidway:
      trade.answer("411513", trades(3));
      trade.setDelivery(ScriptedTrade::Delivery::Held);
      begin();
      ASSERT_TRUE(trade.waitForSent(1));
      // The file was there when the run started. Putting a folder in its place while the answer is
      // held makes the last step fail, when the finished file should take its name.
      ASSERT_TRUE(QFile::remove(path()));
      orvex::testing::writeFile(path() + "/inner", "kept");
      ASSERT_EQ(trade.releaseHeld(), 1);
      ASSERT_TRUE(finished());
      break;
  }
  // Holds for all endings: the name is taken by a file or a folder, and the working file beside it
  // is gone.
  EXPECT_EQ(entries(), QStringList{"out.csv"}) << "nothing left beside it";
  if (c.lines >= 0)
    EXPECT_EQ(fileLines(path()).size(), c.lines);
  else if (folder)
    EXPECT_EQ(orvex::testing::readFile(path() + "/inner"), "kept");
  else
    EXPECT_EQ(orvex::testing::readFile(path()), kEarlier);
  // With the dialog closed there is no worker, and messages() would reach through a null pointer.
  if (!c.message) return;
  const QString message = QString::fromUtf8(c.message);
  // These messages are compared whole, the empty one of a good run included. The return also skips
  // the idle checks below, which don't hold after a gateway error.
  if (!c.fileFailure) {
    EXPECT_EQ(messages(), message);
    return;
  }
  EXPECT_TRUE(messages().startsWith(message)) << messages().toStdString();
  // The reason comes from the system and can differ, so it is enough that some text follows the
  // prefix.
  EXPECT_GT(messages().size(), message.size()) << "the reason follows";
  EXPECT_TRUE(worker->form().exportBtn->isEnabled()) << "idle: the user can try again";
  EXPECT_TRUE(queryControlsEnabled());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. The 5008 lines are the header, ten pages of 500 and the last 7 records.
INSTANTIATE_TEST_SUITE_P(
    Endings, EarlierExport,
    ::testing::Values(KeepCase{"Success", Ending::Success, "", false, 5008},
                      KeepCase{"FullDiskMidway", Ending::FullDiskMidway, "导出失败：", true, -1},
                      KeepCase{"FullDiskAtTheEnd", Ending::FullDiskAtTheEnd, "导出失败：", true, -1},
                      KeepCase{"GatewayFails", Ending::GatewayFails, "导出失败：系统繁忙（错误代码：-150）", false, -1},
                      KeepCase{"DialogClosed", Ending::DialogClosed, nullptr, false, -1},
                      KeepCase{"FolderAtTheStart", Ending::FolderAtTheStart, "文件打开失败 ", true, -1},
                      KeepCase{"FolderMadeMidway", Ending::FolderMadeMidway, "导出失败：", true, -1}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST_F(ExportRun, ARunStartsAfresh) {
  make();
  oneMonth();
  trade.answer("411513", trades(2));
  start();
  ASSERT_TRUE(finished());
  worker->form().errorMsgTb->append("old message");
  // The first run left out.csv in place, so the save dialog now asks before replacing it.
  chooseReplacing("out.csv");
  worker->onExportClicked();
  ASSERT_TRUE(finished());
  EXPECT_EQ(messages(), QString()) << "the message box is emptied";
  EXPECT_EQ(fileLines(path()).size(), 3) << "the file is rebuilt, not appended to";
  // Starts from zero again; counting on from the first run would give 4.
  EXPECT_EQ(worker->form().cntShowLbl->text(), "2");
}

TEST_F(ExportRun, AnAnswerDuringTheHandOverIsHandled) {
  make();
  worker->form().startDateDedt->setDate(QDate(2024, 1, 10));
  worker->form().endDateDedt->setDate(QDate(2024, 2, 20));
  // Answers arrive inside the call that sends the request, so the next request is sent from within
  // the handling of the last. The whole run is over when start() returns, which is why nothing is
  // waited for before the checks.
  trade.setDelivery(ScriptedTrade::Delivery::During);
  trade.answer("411513", trades(4));
  start();
  EXPECT_TRUE(worker->form().exportBtn->isEnabled()) << "finished inside the hand-overs";
  EXPECT_EQ(trade.sentCount(), 2);
  orvex::testing::settle(20);
  // Two ranges of four records and one header.
  EXPECT_EQ(fileLines(path()).size(), 9);
}

TEST_F(ExportRun, TheDialogCanCloseWithARequestOut) {
  make();
  oneMonth();
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("411513", trades(3));
  orvex::testing::LogCapture log;
  start();
  ASSERT_TRUE(trade.waitForSent(1));
  // The answer is still held, so it is released to a worker that no longer exists. Nothing had
  // been received, so there is nothing to write either.
  worker.reset();
  EXPECT_TRUE(log.contains(QtDebugMsg, "ExportWorker::~ExportWorker()"));
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_FALSE(QFile::exists(path())) << "nothing pending was written";
}

TEST(ExportDialog, ExportRunsTheWorkerInAFramelessWindowModalDialog) {
  ScriptedTrade trade;
  // The login has to match the "custid" of historyParams(), or no session would be found.
  trade.login("c1", "880001");
  QWidget parent;
  orvex::testing::DialogResponder responder;
  QString title;
  QSize size;
  Qt::WindowModality modality = Qt::NonModal;
  QPointer<QDialog> shown;
  // Export() doesn't return until the dialog is done, so the dialog is examined from this action.
  // The 7 passed to done() comes back as the result of Export().
  responder.act([&](QDialog* d) {
    shown = d;
    title = d->windowTitle();
    size = d->size();
    modality = d->windowModality();
    EXPECT_NE(d->findChild<ExportWorker*>(), nullptr);
    d->done(7);
  });
  orvex::testing::LogCapture log;
  EXPECT_EQ(ExportWorker::Export(&trade, historyParams(), &parent), 7);
  EXPECT_EQ(title, QStringLiteral("数据批量导出"));
  // Asked for 580 x 380; the form's second row needs more width at this
  // screen's font sizes, and the layout keeps that minimum.
  EXPECT_EQ(size.height(), 380);
  EXPECT_GE(size.width(), 580);
  EXPECT_EQ(modality, Qt::WindowModal);
  // No event loop runs here to carry out a deferred deletion, so it is forced. After it the
  // QPointer reads null, and the worker inside the dialog has gone with it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull()) << "deleted on close";
  EXPECT_TRUE(log.contains(QtDebugMsg, "ExportWorker::~ExportWorker()"));
}

}  // namespace
