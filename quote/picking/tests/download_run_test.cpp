// The download's run against the loopback server: the order of requests,
// paging, the minute range, completion, cancel, a lost server and an
// unanswered request.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <cstring>
#include <map>

#include "quote/comm/comm_settings.h"
#include "quote/facade/config.h"
#include "quote/picking/tests/download_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/recording_dialog.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using namespace downloadtest;
using Orvex::CDownloadDlg;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingDialog;

namespace {

// Packs a date into the decimal number that day-bar requests and the recorded dates use:
// 2026-12-16 gives 20261216. Minute bars need the other packing, CDownloadDlg::minuteTime.
int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Finds the opening Download tag by plain text search instead of parsing the XML. An unreadable
// file and an absent tag both give an empty array, so a comparison of before and after also works
// when no dates have been written yet.
QByteArray recordedDownload(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray text = f.readAll();
  const int at = text.indexOf("<Download");
  // The + 1 takes in the closing bracket: a tag starting at 10 with its bracket at 40 gives 31
  // bytes.
  return at < 0 ? QByteArray() : text.mid(at, text.indexOf('>', at) - at + 1);
}

// The stocks' bars of the period as the history store holds them, one
// line per bar, by the sqlite3 tool.
QByteArray storedBars(const QString& history, const char* table) {
  // The fixed sort order and the hex form of the blob make the text comparable byte for byte
  // between two calls.
  return orvex::testing::sqliteOutput(
      history, QStringLiteral("SELECT setcode, code, time, hex(data) FROM %1 ORDER BY setcode, code, time;").arg(table));
}

}  // namespace

class DownloadRun : public DownloadFixture {
 protected:
  // The user's own list through the chooser and "自定义".
  void chooseList(CDownloadDlg& dialog, const QVector<Orvex::tagCodeWithMultiNames>& stocks) {
    // The chooser's answer has to be in place before the index changes, because choosing the last
    // entry of the box is what opens the chooser.
    RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted,
                            {{"selectedStocks", QVariant::fromValue(stocks)}});
    dialog.form().comboBox_type->setCurrentIndex(dialog.form().comboBox_type->count() - 1);
    // A failed ASSERT leaves only this helper, not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(dialog.stocks().size(), stocks.size());
  }
};

// Condition mode from start to end: DoConditionSelect begins the download itself, without a click
// on the OK button, and reports the end by signal. The test then rebuilds the run from the
// requests the server read.
TEST_F(DownloadRun, WithHistoryAsksDayBarsThenSnapshotsByEightyAndSignals) {
  auto dialog = makeDialog();
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  const QByteArray before = recordedDownload(customXml());
  const auto stocks = extraStocks(200);
  dialog->DoConditionSelect(stocks, QStringLiteral("x"), true, false);
  // isVisible() is false for a child of a dialog that is not shown, so the button's state counts
  // only once the dialog is visible. The next check uses isVisibleTo(), which does not depend on
  // the dialog being shown.
  EXPECT_TRUE(dialog->form().pushButton_cancel->isVisible() || !dialog->isVisible());
  EXPECT_FALSE(dialog->form().pushButton_ok->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->form().comboBox_type->currentText(), QStringLiteral("x"));
  ASSERT_TRUE(waitIdle(*dialog));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(dialog->form().label_state->text(), QStringLiteral("下载完毕!"));
  EXPECT_EQ(dialog->form().progressBar->value(), 200);
  EXPECT_TRUE(responder->seen().isEmpty()) << "no box in condition mode";

  const auto bars = requestsOf(1367);
  ASSERT_EQ(bars.size(), 200);
  const int from = yyyymmdd(dialog->form().startDate->date()), to = yyyymmdd(dialog->form().endDate->date());
  for (int i = 0; i < bars.size(); ++i) {
    const BarsAsked asked = barsAsked(bars[i]);
    // Request i has to carry code 603000 + i. With 200 requests for 200 stocks this proves both
    // the list order and that each stock needed a single page.
    EXPECT_EQ(asked.code, QByteArray::number(603000 + i));
    EXPECT_EQ(asked.period, 4);
    EXPECT_EQ(asked.multiplier, 1);
    EXPECT_EQ(asked.from, quint32(from));
    EXPECT_EQ(asked.to, quint32(to));
  }
  const auto snapshots = requestsOf(1728);
  // 200 stocks in batches of 80 make 80 + 80 + 40. The second batch therefore starts at index 80,
  // code 603080, and the third ends at index 199, code 603199.
  ASSERT_EQ(snapshots.size(), 3);
  EXPECT_EQ(snapshotCodes(snapshots[0]).size(), 80);
  EXPECT_EQ(snapshotCodes(snapshots[1]).size(), 80);
  EXPECT_EQ(snapshotCodes(snapshots[2]).size(), 40);
  EXPECT_EQ(snapshotCodes(snapshots[1]).first(), "603080");
  EXPECT_EQ(snapshotCodes(snapshots[2]).last(), "603199");
  // The first snapshot request arrives after the last bar request, so the two phases do not
  // overlap.
  EXPECT_GT(snapshots[0].arrived, bars.last().arrived);
  EXPECT_EQ(recordedDownload(customXml()), before) << "record dates was false";
  // The bars reached the history store.
  EXPECT_EQ(orvex::testing::sqliteOutput(historyFile(), "SELECT count(DISTINCT code) FROM kline_day WHERE code >= '603000';"),
            "200\n");
}

// The same download started by the user's click: it ends with a message box in place of the
// signal, and it records its dates.
TEST_F(DownloadRun, AllFourKindsRunPhaseByPhaseAndTheUserIsTold) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  ASSERT_NO_FATAL_FAILURE(chooseList(*dialog, extraStocks(200)));
  // One trading day: the minute bars of a stock fit one page.
  dialog->SetStartAndEndDate(market->tradingDate.addDays(-1), market->tradingDate);
  for (QCheckBox* box : {ui.checkBox_day, ui.checkBox_hq, ui.checkBox_5min, ui.checkBox_1min}) box->setChecked(true);
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  // Queued before the click, so that the box at the end of the run finds its answer waiting.
  responder->answer(QMessageBox::Ok);
  ui.pushButton_ok->click();
  ASSERT_TRUE(dialog->isDownloading());
  EXPECT_FALSE(ui.startDate->isEnabled() || ui.comboBox_type->isEnabled() || ui.checkBox_hq->isEnabled());
  EXPECT_TRUE(ui.pushButton_add->isEnabled()) << "the list buttons stay";
  ASSERT_TRUE(waitIdle(*dialog, 120000));
  // The download can count as ended while its closing box is still open, so the test also waits
  // until the queued answer has been used.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return responder->pending() == 0; }));
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen()[0].text, QStringLiteral("下载完毕!"));
  EXPECT_EQ(finished.count(), 0);

  // Phases in order: each period's 200 stocks, the snapshots between day and
  // 5-minute bars.
  std::map<int, int> perPeriod;
  QList<int> order;
  // Skips the requests served before the test's own; the fixture counted them in mark.
  for (const QuoteRequestFrame& r : server.requests().mid(mark)) {
    // Bar requests are told apart by their period. 100 is only this test's marker for snapshots,
    // chosen apart from the periods 4, 0 and 7, and -1 drops other request types.
    int kind = r.type == 1728 ? 100 : r.type == 1367 ? barsAsked(r).period : -1;
    if (kind < 0) continue;
    ++perPeriod[kind];
    // Adds a kind only when it differs from the one before, so 200 requests of one period collapse
    // into one entry. Phases that mixed would leave a longer list than the four entries expected
    // below.
    if (order.isEmpty() || order.last() != kind) order << kind;
  }
  EXPECT_EQ(order, (QList<int>{4, 100, 0, 7}));
  EXPECT_EQ(perPeriod[4], 200);
  EXPECT_EQ(perPeriod[100], 3);
  EXPECT_EQ(perPeriod[0], 200);
  EXPECT_EQ(perPeriod[7], 200);
  const BarsAsked minute = barsAsked(requestsOf(1367).last());
  // Minutes count from midnight, so the range runs from minute 0 of the first day to 1439, which
  // is 23:59, of the last.
  EXPECT_EQ(minute.from, CDownloadDlg::minuteTime(market->tradingDate.addDays(-1), 0));
  EXPECT_EQ(minute.to, CDownloadDlg::minuteTime(market->tradingDate, 1439));
  // Started by the user: the dates are recorded.
  EXPECT_EQ(context->config().getLastDownloadDate(), yyyymmdd(market->tradingDate));
  EXPECT_EQ(context->config().getLastDownloadStartDate(), yyyymmdd(market->tradingDate.addDays(-1)));
  EXPECT_TRUE(ui.pushButton_ok->isEnabled() && ui.startDate->isEnabled());
}

// Checks the packed minute times against literal values, since the other tests compare them only
// with minuteTime's own result.
TEST_F(DownloadRun, MinuteRangeStartsIn2004AndEndsAtTheLastMinute) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  ASSERT_NO_FATAL_FAILURE(chooseList(*dialog, extraStocks(1)));
  dialog->SetStartAndEndDate(QDate(2003, 5, 1), QDate(2024, 5, 10));
  ui.checkBox_day->setChecked(false);
  ui.checkBox_5min->setChecked(true);
  responder->answer(QMessageBox::Ok);
  ui.pushButton_ok->click();
  ASSERT_TRUE(waitIdle(*dialog));
  const auto bars = requestsOf(1367);
  ASSERT_FALSE(bars.isEmpty());
  // The start of 2003-05-01 is raised to 2004-01-01. The values here fit a high half of (year -
  // 2004) * 2048 + month * 100 + day and a low half of minutes: 0 + 101 is 0x65, with minute 0
  // below it.
  EXPECT_EQ(barsAsked(bars[0]).from, 6619136u);
  EXPECT_EQ(barsAsked(bars[0]).from, 0x00650000u);
  // By the same sum 2024-05-10 gives 20 * 2048 + 510 = 41470, which is 0xA1FE, and minute 1439 is
  // 0x059F.
  EXPECT_EQ(barsAsked(bars[0]).to, 0xA1FE059Fu);
  EXPECT_EQ(barsAsked(bars[0]).period, 0);
  EXPECT_EQ(ui.startDate->date(), QDate(2003, 5, 1)) << "the edit keeps what the user chose";
  // Both dates before 2004: the whole range is its first day.
  EXPECT_EQ(CDownloadDlg::minuteTime(QDate(2001, 7, 3), 1439), 0x0065059Fu);
}

// Runs the four combinations of the two flags. The dates are written only when history and record
// are both true; a snapshot-only refresh leaves them alone even with record set.
TEST_F(DownloadRun, WithoutHistoryAsksSnapshotsOnlyAndRecordsDatesOnlyWhenAsked) {
  const struct {
    bool history, record, recorded;
  } cases[] = {{false, true, false}, {false, false, false}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "history " << c.history << " record " << c.record);
    // A known older date is put back before each round, so "not recorded" shows as this value and
    // not as what the round before left.
    context->config().setLastDownloadDate(20260101);
    // The four rounds share one server, so each counts only the requests that came after its own
    // start.
    const int first = server.requests().size();
    auto dialog = makeDialog();
    QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
    dialog->DoConditionSelect(extraStocks(3), QStringLiteral("条件股"), c.history, c.record);
    EXPECT_EQ(dialog->windowTitle(), c.history ? QStringLiteral("数据下载") : QStringLiteral("刷新当前行情数据"));
    ASSERT_TRUE(waitIdle(*dialog));
    EXPECT_EQ(finished.count(), 1);
    // Three stocks need one bar page each, and they fit into a single snapshot batch of at most
    // 80.
    EXPECT_EQ(requestsOf(1367, first).size(), c.history ? 3 : 0);
    EXPECT_EQ(requestsOf(1728, first).size(), 1);
    // The expected text stops after the date's digits, so the tag's remaining content is not
    // compared.
    const QByteArray expected =
        "<Download date=\"" + QByteArray::number(c.recorded ? yyyymmdd(market->tradingDate) : 20260101);
    EXPECT_TRUE(recordedDownload(customXml()).startsWith(expected)) << recordedDownload(customXml()).constData();
  }
}

// Gives each stock more day bars than one answer holds, so that a download needs several requests
// per stock. The fault tests build on the same numbers.
class DownloadPaging : public DownloadRun {
 protected:
  // The market is fixed when the base SetUp runs, so the extra count and the adjustment have to be
  // set before that call.
  void SetUp() override {
    extra = 3;
    adjustMarket = [](orvex::testing::QuoteMarket& m) {
      const orvex::testing::QuoteMarket more = orvex::testing::QuoteMarket::withExtraStocks(3);
      // withExtraStocks returns the standard stocks with the extra ones behind them. mid() skips
      // the standard part, which would otherwise be in the market twice.
      m.stocks += more.stocks.mid(orvex::testing::QuoteMarket::standard().stocks.size());
      m.dayBarCount = 650;  // three pages of at most 300
    };
    DownloadRun::SetUp();
  }
  // Starts a condition-mode download with history and without recording dates. The start date lies
  // before the first of the 650 bars, so the range cuts none of them off.
  void startDays(CDownloadDlg& dialog, int stocks) {
    dialog.SetStartAndEndDate(QDate(2020, 1, 1), market->tradingDate);
    dialog.DoConditionSelect(extraStocks(stocks), QStringLiteral("x"), true, false);
  }
};

// Follows the paging of one stock. The next request starts at the time of the last bar received,
// so neighbouring pages share one bar: bars 0-299, 299-598 and 598-649.
TEST_F(DownloadPaging, AFlaggedPageGoesOnFromItsLastBarAndAnEndedOneMovesOn) {
  auto dialog = makeDialog();
  startDays(*dialog, 2);
  ASSERT_TRUE(waitIdle(*dialog));
  const auto bars = requestsOf(1367);
  ASSERT_EQ(bars.size(), 6);
  const QVector<orvex::testing::CodedBar> days = market->dayBars(*market->find(1, "603000"));
  ASSERT_EQ(days.size(), 650);
  const quint32 end = quint32(yyyymmdd(market->tradingDate));
  // Indexes of the bars where the pages start: the second begins at 299, the last of the first
  // 300, and the third at 299 + 299 = 598.
  const quint32 starts[] = {20200101, days[299].time, days[598].time};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(barsAsked(bars[i]).code, "603000");
    EXPECT_EQ(barsAsked(bars[i]).from, starts[i]) << i;
    EXPECT_EQ(barsAsked(bars[i]).to, end);
    EXPECT_EQ(barsAsked(bars[i]).period, 4);
  }
  EXPECT_EQ(barsAsked(bars[3]).code, "603001");
  EXPECT_EQ(barsAsked(bars[3]).from, 20200101u);
  // The pages deliver 300 + 300 + 52 = 652 bars. The two shared ones are stored once, which leaves
  // 650.
  EXPECT_EQ(orvex::testing::sqliteOutput(historyFile(), "SELECT count(*) FROM kline_day WHERE code = '603000';"),
            "650\n");
}

// Two answers that could keep the paging loop on one stock forever. Either one has to end that
// stock's turn without ending the download.
TEST_F(DownloadPaging, EmptyAndStalledFlaggedPagesMoveOnToTheNextStock) {
  // 603000's pages are flagged but empty; 603001's never get past the
  // first page's last bar.
  auto m = market;
  QMap<QByteArray, QByteArray> firstPage;
  std::mutex lock;
  server.onRequest(1367, [m, &firstPage, &lock](const QuoteRequestFrame& r) {
    const BarsAsked asked = barsAsked(r);
    QByteArray body = m->barsBetween(r.payload);
    if (asked.code == "603000") {
      // 49 bytes leave no room for a bar. Byte 46 keeps the page flagged as having more to come,
      // and the two zeroed bytes after it make it empty.
      body.truncate(49);
      body[46] = char(255);
      body[47] = body[48] = 0;
    } else if (asked.code == "603001") {
      std::lock_guard<std::mutex> hold(lock);
      // Keeps the first page and sends it again whatever start was asked for, so the second
      // request brings nothing later than the first.
      if (!firstPage.contains(asked.code)) firstPage.insert(asked.code, body);
      body = firstPage.value(asked.code);
    }
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
  });
  auto dialog = makeDialog();
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  startDays(*dialog, 3);
  ASSERT_TRUE(waitIdle(*dialog));
  EXPECT_EQ(finished.count(), 1);
  QStringList codes;
  for (const QuoteRequestFrame& r : requestsOf(1367)) codes << QString::fromLatin1(barsAsked(r).code);
  // One request for the empty stock, two for the stalled one, where the second shows no progress,
  // and the usual three pages for 603002.
  EXPECT_EQ(codes, (QStringList{"603000", "603001", "603001", "603002", "603002", "603002"}));
}

// Both answers to the cancel question, each given while a request is still unanswered.
TEST_F(DownloadPaging, CancelYesStopsAndDropsTheLateAnswerNoGoesOn) {
  auto m = market;
  server.onRequest(1367, [m](const QuoteRequestFrame& r) {
    QuoteAnswerFrame answer = orvex::testing::answerTo(r, m->barsBetween(r.payload));
    // The delay keeps the answer in flight long enough for the test to click cancel before it
    // arrives.
    answer.delayMs = 400;
    return QList<QuoteAnswerFrame>{answer};
  });
  auto dialog = makeDialog();
  QSignalSpy cancelled(dialog.get(), &CDownloadDlg::cancleDownload);
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  startDays(*dialog, 3);
  ASSERT_TRUE(server.waitForRequests(mark + 1));
  // The stock's name right-aligned in 32 characters.
  EXPECT_EQ(dialog->form().label_state->text(),
            QStringLiteral("正在下载") + QString(29, ' ') + QStringLiteral("测试0  20200101-20261216日线数据(0/3)..."));
  responder->answer(QMessageBox::No);
  dialog->form().pushButton_cancel->click();
  // Checked directly after the click, so the question has been shown and answered by the time
  // click() returns.
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen()[0].text, QStringLiteral("是否取消下载!"));
  EXPECT_TRUE(dialog->isDownloading());
  // A second request can only follow the first answer, so it proves that No left the download
  // running.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1367).size() >= 2; }));

  responder->answer(QMessageBox::Yes);
  dialog->form().pushButton_cancel->click();
  EXPECT_FALSE(dialog->isDownloading());
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_EQ(dialog->form().label_state->text(), QStringLiteral("用户取消下载"));
  EXPECT_EQ(dialog->form().progressBar->value(), 0);
  EXPECT_TRUE(dialog->form().pushButton_ok->isVisibleTo(dialog.get()));
  // Counted after the cancel; the late answer must not lead to a further request. The wait of 900
  // ms is longer than the 400 ms delay.
  const int asked = requestsOf(1367).size();
  orvex::testing::settle(900);  // the answer in flight comes late
  EXPECT_EQ(requestsOf(1367).size(), asked);
  EXPECT_EQ(dialog->form().label_state->text(), QStringLiteral("用户取消下载"));
  EXPECT_EQ(finished.count(), 0);
}

// Destroys the dialog while its request is open. The answer, and later the loss of the link, must
// not reach the deleted object.
TEST_F(DownloadPaging, ADialogDeletedMidDownloadHearsNoMoreAnswers) {
  auto m = market;
  server.onRequest(1367, [m](const QuoteRequestFrame& r) {
    QuoteAnswerFrame answer = orvex::testing::answerTo(r, m->barsBetween(r.payload));
    answer.delayMs = 300;
    return QList<QuoteAnswerFrame>{answer};
  });
  auto dialog = makeDialog();
  startDays(*dialog, 3);
  ASSERT_TRUE(server.waitForRequests(mark + 1));
  dialog.reset();
  orvex::testing::settle(700);  // the answer comes to nobody
  // Still the one request from before the deletion: nobody took the answer and asked for the next
  // page.
  EXPECT_EQ(requestsOf(1367).size(), 1);
  // A lost link after it reaches no dialog either.
  server.dropClients();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !comm().IsConnected(); }));
  orvex::testing::settle(100);
}

// Keeps the paging market, so a stock again has 650 bars in three pages.
class DownloadFaults : public DownloadPaging {};

// Requests expire sooner; set before the communicator's threads start (the
// panel fixture restores the settings after they ended).
class DownloadSilence : public DownloadPaging {
 protected:
  void SetUp() override {
    // Two seconds keep the expiry far inside the 60 seconds that waitIdle allows.
    Orvex::commSettings().requestTimeout = std::chrono::milliseconds(2000);
    DownloadPaging::SetUp();
  }
};

// Three stages on one history store: an answer that is cut, a link dropped in the middle of a
// download, and full downloads afterwards that fill the gaps. Each stage uses a new dialog.
TEST_F(DownloadFaults, ALostServerStopsTheDownloadAndLeavesWholePages) {
  const QByteArray beforeDates = recordedDownload(customXml());
  // The second page of the first stock is cut and the link closes.
  orvex::testing::QuoteFaultPlan plan;
  auto dialog = makeDialog();
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  QSignalSpy cancelled(dialog.get(), &CDownloadDlg::cancleDownload);
  plan.add(1367, orvex::testing::QuoteFault::Drop, 1);
  server.setFaults(plan);
  startDays(*dialog, 3);
  ASSERT_TRUE(waitIdle(*dialog));
  EXPECT_EQ(dialog->form().label_state->text(), QStringLiteral("服务器断开连接!"));
  EXPECT_EQ(server.damagedAnswers(1367), 1);
  // A lost server is neither a completion nor a cancel by the user, so neither signal is sent; the
  // state label alone tells what happened.
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(cancelled.count(), 0);
  EXPECT_EQ(recordedDownload(customXml()), beforeDates);
  EXPECT_EQ(orvex::testing::sqliteOutput(historyFile(), "PRAGMA integrity_check;"), "ok\n");

  // The communicator connects again by itself. A download mid-way is cut by the server going away:
  // every stock holds whole pages only.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return comm().IsConnected(); }));
  const int first = server.requests().size();
  auto again = makeDialog();
  startDays(*again, 3);
  // A stock takes three pages, so a fourth request means the first stock is done and the second
  // has begun when the link is dropped.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1367, first).size() >= 4; }));
  server.dropClients();
  ASSERT_TRUE(waitIdle(*again));
  EXPECT_EQ(again->form().label_state->text(), QStringLiteral("服务器断开连接!"));
  EXPECT_EQ(orvex::testing::sqliteOutput(historyFile(), "PRAGMA integrity_check;"), "ok\n");
  const QByteArray counts = orvex::testing::sqliteOutput(
      historyFile(), "SELECT count(*) FROM kline_day WHERE code >= '603000' GROUP BY code;");
  // The output ends with a newline, so split() leaves an empty last piece that has to be skipped.
  for (const QByteArray& line : counts.split('\n'))
    if (!line.isEmpty()) {
      // Row counts after one, two and three pages: 300, then 299 new ones because a bar is shared,
      // then 51 more. Another number would mean a page stored in part.
      EXPECT_TRUE(line == "300" || line == "599" || line == "650") << line.constData();
    }

  // Downloading again leaves the rows of an uninterrupted download.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return comm().IsConnected(); }));
  auto third = makeDialog();
  QSignalSpy done(third.get(), &CDownloadDlg::downloadFinished);
  startDays(*third, 3);
  ASSERT_TRUE(waitIdle(*third));
  ASSERT_EQ(done.count(), 1);
  const QByteArray repaired = storedBars(historyFile(), "kline_day");
  // The reference: the same download once more changes nothing.
  auto fourth = makeDialog();
  startDays(*fourth, 3);
  ASSERT_TRUE(waitIdle(*fourth));
  EXPECT_EQ(storedBars(historyFile(), "kline_day"), repaired);
  // Three stocks of 650 bars each, with no row doubled by the repeated downloads.
  EXPECT_EQ(orvex::testing::sqliteOutput(historyFile(), "SELECT count(*) FROM kline_day WHERE code >= '603000';"),
            "1950\n");
}

// A request that gets no answer ends the whole run: no retry, no move to the second stock, and no
// dates recorded although the call asks for it.
TEST_F(DownloadSilence, AnUnansweredRequestEndsWithTheTimeOutAndNoSignal) {
  // An older date as the starting value, so an unwanted recording would show.
  context->config().setLastDownloadDate(20260101);
  orvex::testing::QuoteFaultPlan plan;
  plan.add(1367, orvex::testing::QuoteFault::Silent, 1);
  server.setFaults(plan);
  auto dialog = makeDialog();
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  dialog->DoConditionSelect(extraStocks(2), QStringLiteral("x"), true, true);
  ASSERT_TRUE(waitIdle(*dialog));
  EXPECT_EQ(dialog->form().label_state->text(), QStringLiteral("等待服务器应答超时,下载中止!"));
  EXPECT_EQ(finished.count(), 0);
  EXPECT_EQ(requestsOf(1367).size(), 1);
  EXPECT_EQ(context->config().getLastDownloadDate(), 20260101);
}

// More stocks than a 16-bit index holds (the code list's own counts are
// 16-bit, so the list is made here).
TEST_F(DownloadRun, FortyThousandStocksNeitherCrashNorWrap) {
  QVector<Orvex::tagCodeWithMultiNames> many;
  for (int i = 0; i < 40000; ++i) {
    Orvex::tagCodeWithMultiNames s{};
    s.setcode = 1;
    const QByteArray code = QByteArray::number(603000 + i);
    // Copies the six digits without a terminator; the zero-initialised struct supplies it. The key
    // on the next line is made from this text, so the code has to be filled in first.
    std::memcpy(s.code, code.constData(), size_t(code.size()));
    s.nkey = Orvex::GetNKey(1, s.code);
    many << s;
  }
  auto dialog = makeDialog();
  QSignalSpy finished(dialog.get(), &CDownloadDlg::downloadFinished);
  // Without history only snapshots are asked for, which keeps the run at 40000 / 80 = 500
  // requests.
  dialog->DoConditionSelect(many, QStringLiteral("所有"), false, false);
  ASSERT_TRUE(waitIdle(*dialog, 300000));
  ASSERT_EQ(finished.count(), 1);
  const auto batches = requestsOf(1728);
  ASSERT_EQ(batches.size(), 500);
  int codes = 0;
  for (const QuoteRequestFrame& r : batches) codes += snapshotCodes(r).size();
  EXPECT_EQ(codes, 40000);
  // Batch 410 starts at index 410 * 80 = 32800, just above 32767, the largest signed 16-bit value.
  // An index that wrapped would not give 603000 + 32800 = 635800.
  EXPECT_EQ(snapshotCodes(batches[410]).first(), "635800") << "the batch at 32800";
  EXPECT_EQ(snapshotCodes(batches.last()).last(), "642999");
  EXPECT_EQ(dialog->form().progressBar->maximum(), 40000);
  EXPECT_EQ(dialog->form().progressBar->value(), 40000);
  EXPECT_EQ(dialog->form().codelist->rowCount(), 40000);
}
