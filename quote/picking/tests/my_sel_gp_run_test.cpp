// The stock-picking run of the dialog over the loopback market: refusals,
// the download step, the evaluation into block 9999 with the view command,
// stopping and closing mid-run, and the index bars fetched at opening.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <mutex>

#include "common/controls/caption_bar.h"
#include "common/dialogs/image_button.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "quote/comm/user_block.h"
#include "quote/picking/change_domain_dlg.h"
#include "quote/picking/download_dlg.h"
#include "quote/picking/tests/download_fixture.h"
#include "quote/picking/tests/sel_gp_fixture.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/stock_domain.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using Orvex::CMySelGpDlg;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;

namespace {

// This is the date of the fixture's clock and a Friday, so dayBars puts its last bar on this very
// day.
const QDate kLastBar(2024, 3, 1);

// Each test starts with 400 stocks in one user block and a calendar stored for 000001. The helpers
// queue their dialog reactions on the responder before the click that opens the dialogs, because
// that click returns only when the dialogs, and the run behind them, are done. The queue is used
// up in order, so the order of the helper calls must match the order of the dialogs.
class SelGpRun : public selgptest::SelGpFixture {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which copies the value when it builds the market; set
    // later, the 603xxx stocks would be too few.
    extra = 400;
    ASSERT_NO_FATAL_FAILURE(SelGpFixture::SetUp());
    // The reference calendar of the runs.
    ASSERT_NO_FATAL_FAILURE(storeBars(stock(1, "000001"), dayBars(60, kLastBar, 3000)));
    block = extraStocks(400);
    ASSERT_EQ(block.size(), 400);
    for (const Orvex::tagCodeWithMultiNames& s : block)
      ASSERT_NE(s.nkey, 0);
    // A position in the block list, not the block's id: chooseBlock compares it with the index of
    // a domain row.
    blockAt = makeBlock("四百", block);
    ASSERT_GE(blockAt, 0);
  }

  // The code of a shipped formula drawn over the price chart.
  const char* pricedFormula() const {
    // Takes the first of three candidates whose draw mode is 1 or 4, so the tests don't hang on
    // one particular formula being drawn over the prices. With no match the result is null, which
    // closeAbove turns into a failure.
    for (const char* code : {"MA", "BOLL", "EXPMA"}) {
      const int i = formulaIndex(0, code);
      const SelfIndex* f = i >= 0 ? context->SelfFace()->GetIndexInfo(0, i) : nullptr;
      if (f && (f->ndrawmode == 1 || f->ndrawmode == 4))
        return code;
    }
    return nullptr;
  }
  // 收盘价 大于 `value` of the priced formula, dated 2024-03-01.
  void closeAbove(CMySelGpDlg& d, const QString& value) {
    // Picks its choices by position in the combo boxes, so a reordered list breaks it. The count
    // at the end holds only for a dialog that had no condition before. Its assertions leave just
    // this helper, hence the ASSERT_NO_FATAL_FAILURE around the calls.
    const char* code = pricedFormula();
    ASSERT_NE(code, nullptr);
    QTreeWidgetItem* item = leaf(d, 0, formulaIndex(0, code));
    ASSERT_NE(item, nullptr);
    d.OnTreeItemClicked(item, 0);
    d.form().comboBox_mainLine->setCurrentIndex(3);
    d.form().comboBox_proc->setCurrentIndex(1);
    d.form().comboBox_ortherline->setEditText(value);
    d.form().addConditionBtn->click();
    ASSERT_EQ(d.conditionCount(), 1);
  }
  // Works on top-level node 1 and finds the item by its text. It doesn't check the condition
  // count, so callers may use it on a dialog that has held conditions before.
  void dataItem(CMySelGpDlg& d, const QString& name, int op, const QString& operand) {
    QTreeWidgetItem* item = leaf(d, 1, name);
    ASSERT_NE(item, nullptr);
    d.OnTreeItemClicked(item, 0);
    d.form().comboBox_proc->setCurrentIndex(op);
    d.form().comboBox_ortherline->setEditText(operand);
    d.form().addConditionBtn->click();
  }
  // The index bars asked for at opening have reached the server.
  void waitForPrefetch() {
    // Counts from mark, the end of SetUp. A test that later expects no 1367 requests has to wait
    // here before it takes its own starting count, or a late index request would be taken for one
    // of the run.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1367, mark).size() >= 2; }));
  }
  // The domain becomes the user block at `position` alone.
  void chooseBlock(CMySelGpDlg& d, int position) {
    // Runs while the chooser is open, which the click further down brings about.
    responder->act([position](QDialog* shown) {
      auto* chooser = qobject_cast<Orvex::CChangeDomainDlg*>(shown);
      ASSERT_NE(chooser, nullptr);
      for (int row = 0; row < chooser->m_nRowNum; ++row) {
        const Orvex::GpDomain_Struct r = chooser->rowDomain(row);
        const bool wanted = r.kind == 5 && r.index == position;
        // A click flips a row, so only rows in the wrong state are clicked: a preselected row is
        // switched off, the wanted one on, and a wanted row that is already on stays untouched.
        if (bool(chooser->m_rowSel[row]) != wanted) {
          chooser->form().domainlist->setCurrentRow(row);
          chooser->OnListItemClicked(chooser->form().domainlist->item(row));
        }
      }
      chooser->OnOk();
    });
    d.form().changDomainBtn->click();
    ASSERT_EQ(d.domains().size(), 1);
  }
  // The question answered No, then the snapshot refresh, which ends by
  // itself.
  void expectDownloadOffer() {
    // Uses two responder entries, so a run started after this call adds two dialogs to the seen
    // list; expectRefresh alone adds one.
    responder->answer(QMessageBox::No);
    expectRefresh();
  }
  void expectRefresh() {
    responder->act([](QDialog* shown) { EXPECT_NE(qobject_cast<Orvex::CDownloadDlg*>(shown), nullptr); });
  }
  void prefill9999(int n) {
    // Emptied first, so that the block holds exactly n stocks, from 603000 up. The codes read back
    // into `before` are what the tests of refused or broken-off runs compare with.
    comm().DeleteZXG(CMySelGpDlg::kResultBlock);
    QVector<Orvex::tagCodeWithMultiNames> some = extraStocks(n);
    ASSERT_TRUE(comm().AddZXG(some.constData(), some.size(), CMySelGpDlg::kResultBlock));
    before = resultCodes();
    ASSERT_EQ(before.size(), n);
  }
  // Clicks `button` from the run's event round after `value` stocks.
  static void clickDuring(CMySelGpDlg& d, int value, std::function<void()> act) {
    // The flag is shared because the slot is a copy of the lambda; it keeps act from being started
    // twice if the bar reports the same value again.
    auto done = std::make_shared<bool>(false);
    QObject::connect(d.form().progressBar, &QProgressBar::valueChanged, &d, [done, value, act](int v) {
      if (v == value && !*done) {
        *done = true;
        // Posted instead of called, so act runs when the run next handles events and not inside
        // the progress bar's own signal.
        QTimer::singleShot(0, act);
      }
    });
  }

  QVector<Orvex::tagCodeWithMultiNames> block;
  int blockAt = -1;
  QStringList before;
};

}  // namespace

TEST_F(SelGpRun, RefusalsStopBeforeAnyEvaluation) {
  auto d = makeDialog();
  prefill9999(2);
  responder->answer(QMessageBox::Ok);
  d->form().executeBtn->click();
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("请设定选股条件!"));

  ASSERT_NO_FATAL_FAILURE(closeAbove(*d, QStringLiteral("0")));
  // A condition exists now, so the refusal comes from the period alone. One answer is queued per
  // round: a download offer in place of the refusal would show in the text.
  for (int period : {0, 3, 7, 8, 10, 12}) {
    d->form().comboBox_period->setCurrentIndex(period);
    responder->answer(QMessageBox::Ok);
    d->form().executeBtn->click();
    EXPECT_EQ(responder->seen().last().text, QStringLiteral("本周期的本地数据不全,无法选股!")) << period;
  }

  // An empty block as domain: nothing to refresh, then the refusal.
  d->form().comboBox_period->setCurrentIndex(4);
  const int empty = makeBlock("空", {});
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, empty));
  // No goes to the download offer and Ok to the refusal. No refresh is queued between them, since
  // a domain without stocks has no snapshots to fetch.
  responder->answer(QMessageBox::No);
  responder->answer(QMessageBox::Ok);
  d->form().executeBtn->click();
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("请选定选品种!"));
  // The refusals must leave the two prefilled stocks in place and the dialog ready for another
  // run.
  EXPECT_EQ(resultCodes(), before);
  EXPECT_TRUE(d->isIdle());
  EXPECT_EQ(d->form().closeBtn->text(), QStringLiteral("关闭"));
}

TEST_F(SelGpRun, ThreePicksOfFourHundredFillBlock9999AndSwitchTheView) {
  // Only these three get day bars. Their closes start at 10, so they pass a test against 0, while
  // the other 397 have no bars to compare. They stand in block order, which the comparisons below
  // rely on.
  const QVector<Orvex::tagCodeWithMultiNames> picked{block[5], block[100], block[250]};
  for (const Orvex::tagCodeWithMultiNames& s : picked)
    ASSERT_NO_FATAL_FAILURE(storeBars(s, dayBars(60, kLastBar, 10)));
  // 603000 to 603003, none of them a pick, so a stock left over from the old contents would show
  // in the result.
  prefill9999(4);
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(waitForPrefetch());
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, blockAt));
  EXPECT_EQ(d->form().totalGPNum->text(), QStringLiteral("400"));
  ASSERT_NO_FATAL_FAILURE(closeAbove(*d, QStringLiteral("0")));

  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // The subscription has to be known to the router before the run, or the one message could be
  // sent before anyone listens.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  const int seen = responder->seen().size();
  const int served = server.requests().size();
  expectDownloadOffer();
  d->form().executeBtn->click();
  ASSERT_EQ(responder->seen().size(), seen + 2);
  EXPECT_EQ(responder->seen()[seen].text, QStringLiteral("本周期的本地数据不全，是否下载数据?"));
  // No: the snapshots of the domain were refreshed, no bars fetched.
  QSet<QByteArray> refreshed;
  for (const QuoteRequestFrame& r : requestsOf(1728, served))
    for (const QByteArray& code : downloadtest::snapshotCodes(r)) refreshed << code;
  // One request can carry several codes, so they are gathered in a set: 400 different codes mean
  // that the whole domain was refreshed.
  EXPECT_EQ(refreshed.size(), 400);
  EXPECT_TRUE(requestsOf(1367, served).isEmpty());

  // 3 of 400 is 0.75 percent, shown with one decimal as 0.8.
  EXPECT_EQ(d->form().selectedGPNum->text(), QStringLiteral("3/0.8%"));
  EXPECT_EQ(codes(d->resultStocks()), codes(picked));
  EXPECT_EQ(resultCodes(), codes(picked)) << "9999 holds exactly the picks, in order";
  EXPECT_EQ(d->form().label_status->text(), QStringLiteral("选股完毕. "));
  EXPECT_EQ(d->form().progressBar->value(), 400);
  EXPECT_EQ(d->form().closeBtn->text(), QStringLiteral("关闭"));
  EXPECT_TRUE(d->form().executeBtn->isEnabled());
  EXPECT_TRUE(d->isIdle());
  EXPECT_FALSE(d->isRunning());
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
  // Whole objects are compared, so an additional key fails as well as a wrong value.
  EXPECT_EQ(sent, (QJsonObject{{"type", 33}, {"param1", 9999}, {"param2", 0}, {"param3", 1}}));
}

TEST_F(SelGpRun, DataItemPlansAskNothingAndAnEmptyResultEmptiesTheBlock) {
  prefill9999(3);
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(waitForPrefetch());
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, blockAt));
  // No stock has this many shares.
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("999999999")));
  ASSERT_EQ(d->conditionCount(), 1);
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  const int seen = responder->seen().size();
  const int served = server.requests().size();
  expectRefresh();
  d->form().executeBtn->click();
  // With a data item as the only condition the run needs no bars, so the offer is left out and one
  // dialog is seen instead of two.
  ASSERT_EQ(responder->seen().size(), seen + 1) << "no question, only the refresh";
  EXPECT_FALSE(requestsOf(1728, served).isEmpty());
  EXPECT_TRUE(requestsOf(1367, served).isEmpty());
  EXPECT_TRUE(resultCodes().isEmpty()) << "an empty result empties 9999";
  EXPECT_EQ(d->form().selectedGPNum->text(), QStringLiteral("0"));
  EXPECT_EQ(d->form().label_status->text(), QStringLiteral("选股完毕. "));
  // Waits 300 ms for a message that must not come; a check without the wait could pass too early.
  EXPECT_FALSE(observer.waitForCount(1, 300)) << "and sends nothing";

  // Every stock of the market holds more than 10,000 (10^4 shares); those
  // with day bars in the span are picked.
  for (const Orvex::tagCodeWithMultiNames& s : block.mid(10, 10))
    ASSERT_NO_FATAL_FAILURE(storeBars(s, dayBars(60, kLastBar, 10)));
  // The row is made current before the delete button is pressed. Without the removal the
  // impossible condition would still stand beside the new one.
  d->form().list_conditon->setCurrentRow(0);
  d->form().delConditionBtn->click();
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("10000")));
  expectRefresh();
  d->form().executeBtn->click();
  // The stocks 603010 to 603019 have bars: 10 of 400 is 2.5 percent. The prefilled 603000 to
  // 603002 aren't among them.
  EXPECT_EQ(d->form().selectedGPNum->text(), QStringLiteral("10/2.5%"));
  EXPECT_EQ(resultCodes(), codes(block.mid(10, 10)));
  // The first run sent nothing, so a count of one belongs to this run.
  ASSERT_TRUE(observer.waitForCount(1));
}

TEST_F(SelGpRun, ACancelledDownloadLeaves9999AsItWas) {
  prefill9999(2);
  // The snapshots never come: the user cancels the refresh.
  orvex::testing::QuoteFaultPlan faults;
  // Every 1728 request stays unanswered, so the refresh can't end by itself and is still open when
  // the responder presses cancel.
  faults.add(1728, orvex::testing::QuoteFault::Silent, orvex::testing::QuoteFaultPlan::kEvery);
  server.setFaults(faults);
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, blockAt));
  ASSERT_NO_FATAL_FAILURE(closeAbove(*d, QStringLiteral("0")));
  responder->answer(QMessageBox::No);
  // The cancel click opens the confirming question while this reaction is still running; the Yes
  // queued after it answers that question.
  responder->act([](QDialog* shown) {
    auto* download = qobject_cast<Orvex::CDownloadDlg*>(shown);
    ASSERT_NE(download, nullptr);
    download->form().pushButton_cancel->click();
  });
  responder->answer(QMessageBox::Yes);  // 是否取消下载!
  d->form().executeBtn->click();
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("是否取消下载!"));
  EXPECT_EQ(resultCodes(), before);
  // A bar at 0 and no picks show that the evaluation didn't begin after the cancelled refresh.
  EXPECT_EQ(d->form().progressBar->value(), 0);
  EXPECT_TRUE(d->resultStocks().isEmpty());
  EXPECT_TRUE(d->isIdle());
}

TEST_F(SelGpRun, StopMidRunLeaves9999AndEmptiesTheLabels) {
  // The first 80 stocks all meet the condition, so there are picks when the stop comes at 30 and
  // their number tells how far the run got.
  for (const Orvex::tagCodeWithMultiNames& s : block.mid(0, 80))
    ASSERT_NO_FATAL_FAILURE(storeBars(s, dayBars(60, kLastBar, 10)));
  prefill9999(2);
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, blockAt));
  ASSERT_NO_FATAL_FAILURE(closeAbove(*d, QStringLiteral("0")));
  // Filled by the reaction in the middle of the run and read after the execute click has returned.
  QString during;
  CMySelGpDlg* dialog = d.get();
  d->show();
  // While a run is going on the close button carries the stop text and ends the run, not the
  // dialog; the other controls are locked.
  clickDuring(*d, 30, [this, dialog, &during] {
    during = dialog->form().closeBtn->text();
    EXPECT_TRUE(screenshots(dialog, QStringLiteral("condition_picking_running")));
    EXPECT_FALSE(dialog->form().executeBtn->isEnabled());
    EXPECT_FALSE(dialog->form().ZBTree->isEnabled());
    dialog->form().closeBtn->click();
  });
  expectDownloadOffer();
  d->form().executeBtn->click();
  EXPECT_EQ(during, QStringLiteral("停止选股"));
  // Picks found before the stop are dropped: the block is written only by a run that goes to its
  // end.
  EXPECT_EQ(resultCodes(), before);
  EXPECT_TRUE(d->form().selectedGPNum->text().isEmpty());
  EXPECT_TRUE(d->form().label_status->text().isEmpty());
  EXPECT_EQ(d->form().progressBar->value(), 0);
  EXPECT_LE(d->resultStocks().size(), 40) << "stopped within 20 stocks of the press";
  EXPECT_TRUE(d->isIdle());
  EXPECT_EQ(d->form().closeBtn->text(), QStringLiteral("关闭"));
}

TEST_F(SelGpRun, ClosingThroughTheCaptionMidRunEndsTheRunFirst) {
  for (const Orvex::tagCodeWithMultiNames& s : block.mid(0, 80))
    ASSERT_NO_FATAL_FAILURE(storeBars(s, dayBars(60, kLastBar, 10)));
  prefill9999(2);
  // As a view holds it: deleted when it closes.
  QPointer<CMySelGpDlg> d = makeDialog().release();
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*d, blockAt));
  ASSERT_NO_FATAL_FAILURE(closeAbove(*d, QStringLiteral("0")));
  CImageButton* close = d->form().caption->closeButton();
  ASSERT_NE(close, nullptr);
  // The close request arrives while the run is still on the call stack, so the dialog may not be
  // deleted before the run has returned.
  clickDuring(*d, 30, [close] { close->click(); });
  expectDownloadOffer();
  // Queued after the offer and the refresh, because the question about saving comes last.
  responder->answer(QMessageBox::No);  // its condition is not saved: asked once the run ended
  d->form().executeBtn->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return d.isNull(); })) << "closed once the run ended";
  EXPECT_EQ(resultCodes(), before);
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("选股条件已修改\n是否保存修改?"));

  // Escape mid-run: the same.
  QPointer<CMySelGpDlg> e = makeDialog().release();
  e->setAttribute(Qt::WA_DeleteOnClose);
  e->show();
  ASSERT_NO_FATAL_FAILURE(chooseBlock(*e, blockAt));
  ASSERT_NO_FATAL_FAILURE(closeAbove(*e, QStringLiteral("0")));
  CMySelGpDlg* raw = e.data();
  // The key goes straight to the dialog with sendEvent, which delivers it at once, so the event
  // may live on the stack and focus plays no part.
  clickDuring(*e, 30, [raw] {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(raw, &escape);
  });
  expectDownloadOffer();
  responder->answer(QMessageBox::No);
  e->form().executeBtn->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return e.isNull(); }));
  EXPECT_EQ(resultCodes(), before);
  EXPECT_EQ(responder->seen().last().text, QStringLiteral("选股条件已修改\n是否保存修改?"));
}

TEST_F(SelGpRun, IndexBarsAreFetchedAtOpeningOnlyWhenMissing) {
  // Taken before the dialog is made, as its constructor may already start the requests.
  const int server0 = server.requests().size();
  auto d = makeDialog();
  const int date = comm().GetServerDate();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1367, server0).size() >= 2; }));
  const auto asked = requestsOf(1367, server0);
  QStringList seen;
  // Only the first request for each index is looked at. Market and code are joined to one string,
  // so market 1 with 000001 reads 1000001.
  for (const QuoteRequestFrame& r : asked.mid(0, 2)) {
    const downloadtest::BarsAsked a = downloadtest::barsAsked(r);
    seen << QString::number(a.setcode) + QString::fromLatin1(a.code);
    EXPECT_EQ(a.from, 20000101u);
    EXPECT_EQ(a.to, quint32(date));
    EXPECT_EQ(a.period, 4);
    EXPECT_EQ(a.multiplier, 1);
  }
  EXPECT_EQ(seen, (QStringList{"1000001", "0399001"}));

  // Bars over the whole span: nothing is asked.
  const QDate last(date / 10000, date / 100 % 100, date % 100);
  for (const auto& [setcode, code] : {std::pair<qint16, const char*>{1, "000001"}, {0, "399001"}}) {
    // Three bars at the end and one on 2000-01-03, the first weekday of the span, are enough: the
    // check below shows that they count as covering it.
    std::vector<Orvex::AnalyData> bars = dayBars(3, last, 3000);
    Orvex::AnalyData first = bars.front();
    first.time = 20000103;
    bars.insert(bars.begin(), first);
    ASSERT_NO_FATAL_FAILURE(storeBars(stock(setcode, code), bars));
    Orvex::tagCodeWithNkey s{};
    ASSERT_TRUE(comm().GetStock(comm().GetNKey(setcode, code), s));
    ASSERT_TRUE(Orvex::TestLocalKLine(s, 20000101, date)) << code;
  }
  // Lets the first dialog's traffic die down, so that none of it is counted against the second
  // one.
  orvex::testing::settle(300);
  const int server1 = server.requests().size();
  auto again = makeDialog();
  orvex::testing::settle(300);
  EXPECT_TRUE(requestsOf(1367, server1).isEmpty());
}

TEST_F(SelGpRun, FlaggedIndexPagesGoOnUntilEmptyOrStalled) {
  // 000001's pages are flagged and repeat the first page; 399001's are
  // flagged but empty after the first.
  auto m = market;
  QMap<QByteArray, QByteArray> firstPage;
  // Guards firstPage, which the handler reads and changes for both indexes.
  std::mutex lock;
  server.onRequest(1367, [m, &firstPage, &lock](const QuoteRequestFrame& r) {
    const downloadtest::BarsAsked asked = downloadtest::barsAsked(r);
    QByteArray body = m->barsBetween(r.payload);
    std::lock_guard<std::mutex> hold(lock);
    if (asked.code == "000001") {
      if (!firstPage.contains(asked.code)) firstPage.insert(asked.code, body);
      // Replays the stored page whatever was asked, so paging gets no further: the stalled case.
      body = firstPage.value(asked.code);
    } else if (firstPage.contains(asked.code)) {
      // The empty page: the answer is cut to 49 bytes and the last two are set to zero.
      body.truncate(49);
      body[47] = body[48] = 0;
    } else {
      firstPage.insert(asked.code, body);
    }
    // The flag is set on every answer, the empty one too, so the client can't end its paging by
    // the flag alone.
    if (body.size() > 46) body[46] = char(255);
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
  });
  const int served = server.requests().size();
  auto d = makeDialog();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1367, served).size() >= 4; }));
  // Four requests are the expected number; the extra wait gives a wrong fifth one time to appear.
  orvex::testing::settle(500);
  QStringList codes;
  for (const QuoteRequestFrame& r : requestsOf(1367, served)) codes << QString::fromLatin1(downloadtest::barsAsked(r).code);
  // The requests of the two indexes may interleave, so only the number for each code is compared.
  codes.sort();
  // Each index: its first page and one more, then the paging ends.
  EXPECT_EQ(codes, (QStringList{"000001", "000001", "399001", "399001"}));
}
