// The filter panel: its menu, the conditions' widgets, the indicator
// chooser, the run in batches with the download offer, the published
// result and cancelling.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

#include "formula/compiler/formula_records.h"
#include "quote/comm/quote_records.h"
#include "quote/facade/config.h"
#include "quote/picking/tests/filter_fixture.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "testing/menu_responder.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

using Orvex::CFilterPanel;
using Orvex::tagCodeWithMultiNames;
using orvex::testing::MenuResponder;
using orvex::testing::RecordingDialog;
using orvex::testing::waitUntil;

namespace {

constexpr char kChooser[] = "Orvex::CSelectZbDlg";

// Collects the texts of the status field, through which a run reports its progress, and offers one
// complete run as a single call.
class FilterPanelTest : public filtertest::FilterFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FilterFixture::SetUp());
    // The connection belongs to the panel made during setup. After a further makePanel() the list
    // would no longer grow.
    QObject::connect(panel->statusEdit(), &QLineEdit::textChanged,
                     [this](const QString& t) { statuses << t; });
  }
  // A run: no download question (the dates are current), the snapshot
  // refresh, the batches; waits until the run is no longer running.
  void runToEnd() {
    // A date beyond any real one, so the local data never counts as out of date.
    context->config().setLastDownloadDate(99991231);
    // Must come before the click: the refresh dialog is modal and needs its handler when it opens.
    expectRefresh();
    panel->filterButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !panel->running(); }, 60000));
  }
  // The snapshot requests the panel sent since `from`: their code counts.
  QList<int> batchSizes(int from) const {
    // One number per request, in the order sent. The argument is an index into the server's
    // request list, so a size taken beforehand limits the result to later requests.
    QList<int> out;
    for (const auto& r : requestsOf(1728, from))
      out << downloadtest::snapshotCodes(r).size();
    return out;
  }
  QStringList statuses;
};

TEST_F(FilterPanelTest, TheMenuOffersTheQuoteConditionsAndAConditionIsListedOnce) {
  MenuResponder menus;
  // Chosen in advance, because the menu opens and is answered within the click.
  menus.choose({"添加行情条件", "代码"});
  panel->settingButton()->click();
  ASSERT_EQ(menus.seen().size(), 1);
  const MenuResponder::Menu& first = menus.seen().first();
  EXPECT_EQ(first.texts(), QStringList({"保存过滤条件", "添加行情条件", "添加指标条件"}));
  const MenuResponder::Entry* quotes = first.find({"添加行情条件"});
  ASSERT_NE(quotes, nullptr);
  int separators = 0, conditions = 0;
  // The conditional picks the counter itself, and the increment then applies to it.
  for (const MenuResponder::Entry& e : quotes->submenu)
    (e.separator ? separators : conditions) += 1;
  EXPECT_EQ(conditions, 52);
  EXPECT_EQ(separators, 2);
  // Index 26 counts separators too: entries 0 to 25 come before it, and the next group starts at
  // 27.
  EXPECT_EQ(quotes->submenu[26].separator, true) << "after 跌停";
  EXPECT_EQ(quotes->submenu[27].text, "买一价");
  EXPECT_EQ(quotes->submenu.last().text, "流通市值");

  // The same choice a second time must leave a single entry in the list.
  menus.choose({"添加行情条件", "代码"});
  panel->settingButton()->click();
  ASSERT_EQ(panel->conditionList().size(), 1u);
  EXPECT_EQ(panel->conditionList()[0].id, 2001);
  EXPECT_EQ(panel->conditionList()[0].name, "代码");
  // The current conditions can be removed from the menu now.
  menus.choose({"删除过滤条件", "代码"});
  panel->settingButton()->click();
  // The recorded menu shows the state when it was opened, so the condition is still offered there
  // although the choice has since removed it.
  EXPECT_NE(menus.seen().last().find({"删除过滤条件", "代码"}), nullptr);
  EXPECT_EQ(menus.seen().last().find({"加载过滤器"}), nullptr) << "no saved filters";
  EXPECT_TRUE(panel->conditionList().empty());
  EXPECT_TRUE(panel->controls().isEmpty());
}

TEST_F(FilterPanelTest, ConditionWidgetsFollowTheirKind) {
  panel->AddFilterElem(2001, "代码");
  panel->AddFilterElem(2045, "涨幅");
  panel->AddFilterElem(2057, "涨停");
  panel->AddFilterElem(2007, "最新");
  // The three kinds differ in which slots are filled: a text condition has a label and one field,
  // a range has a field on both sides, and a flag has just a checkbox in the label slot.
  const Orvex::FilterControl code = control(2001), rise = control(2045), flag = control(2057);
  EXPECT_EQ(qobject_cast<QLabel*>(code.label)->text(), "代码=");
  EXPECT_EQ(code.right, nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(rise.label)->text(), "<=涨幅(%)<=");
  EXPECT_EQ(qobject_cast<QLabel*>(control(2007).label)->text(), "<=最新<=");
  EXPECT_EQ(rise.left->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(rise.left->minimumWidth(), 70);
  // Minimum checked on one field and maximum on the other: both edges are meant to be 70 wide.
  EXPECT_EQ(rise.right->maximumWidth(), 70);
  auto* box = qobject_cast<QCheckBox*>(flag.label);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "涨停");
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(flag.left, nullptr);
  // Removed and added again, a condition goes to the end of the row.
  panel->DelFilterElem(2045);
  EXPECT_FALSE(panel->controls().contains(2045));
  panel->AddFilterElem(2045, "涨幅");
  ASSERT_EQ(panel->conditionList().size(), 4u);
  EXPECT_EQ(panel->conditionList().back().id, 2045);
  // Fetched anew, because rise still points at the widgets of the removed condition.
  const Orvex::FilterControl again = control(2045);
  EXPECT_GT(again.left->geometry().x() + 1, 0);
  host->show();
  ASSERT_TRUE(waitUntil([&] { return again.left->isVisible(); }));
  // Positions mean something only after the layout has run. Showing the host and activating the
  // layout makes the comparison of x values below valid.
  host->layout()->activate();
  EXPECT_GT(again.left->x(), control(2007).right->x()) << "after 最新";
  // An id outside the table gets no widgets.
  panel->AddFilterElem(1999, "x");
  EXPECT_FALSE(panel->controls().contains(1999));
  QImage image(host->size(), QImage::Format_ARGB32);
  host->render(&image);
  image.save(QString(SCREENSHOT_DIR) + "/filter_panel_strip.png");
  EXPECT_TRUE(screenshotsInBothSkins(host.get(), SCREENSHOT_DIR, "filter_panel"));
}

TEST_F(FilterPanelTest, IndicatorConditionsComeFromTheChooser) {
  SelfIndex* ma = movingAverage();
  ASSERT_NE(ma, nullptr);
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(ma)}, {"period", 5}, {"output", 1}, {"name", "MA.MA2"}});
  panel->OnAddZBCondition();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  // The chooser is told that this is a new condition and not a change to an existing one.
  EXPECT_EQ(RecordingDialog::openings().first().inputs.value("modify"), QVariant(false));
  ASSERT_EQ(panel->conditionList().size(), 1u);
  EXPECT_EQ(panel->conditionList()[0].id, 4001);
  EXPECT_EQ(panel->conditionList()[0].name, "MA.MA2");
  const Orvex::zbElem z = panel->indicators().value(4001);
  EXPECT_EQ(panel->formulaOf(z), ma);
  EXPECT_EQ(z.period, 5);
  EXPECT_EQ(z.nout, 1);
  EXPECT_EQ(qobject_cast<QLabel*>(control(4001).label)->text(), "<=MA.MA2<=");
  // The next one takes the next free id, also after a removal.
  panel->DelFilterElem(4001);
  // Ids are given out by these entries and not by the visible row. That is why the next indicator
  // gets 4002 although 4001 has left the row.
  EXPECT_TRUE(panel->indicators().contains(4001)) << "entries stay";
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(ma)}, {"period", 4}, {"output", 0}, {"name", "MA.MA1"}});
  panel->OnAddZBCondition();
  EXPECT_EQ(panel->conditionList().back().id, 4002);
  // Cancelled: nothing; accepted without a formula: a warning.
  RecordingDialog::preset(kChooser, QDialog::Rejected);
  panel->OnAddZBCondition();
  // The type is spelled out so that the variant holds a null SelfIndex pointer, the same type as
  // in a normal choice.
  RecordingDialog::preset(kChooser, QDialog::Accepted, {{"formula", QVariant::fromValue<SelfIndex*>(nullptr)}});
  responder->answer(QMessageBox::Ok);
  panel->OnAddZBCondition();
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen().first().text, "未选择指标");
  // Left over are condition 4002 in the row and the entries 4001 and 4002; neither the cancelled
  // nor the empty choice added to them.
  EXPECT_EQ(panel->conditionList().size(), 1u);
  EXPECT_EQ(panel->indicators().size(), 2);
}

// The ids run from 4001 to 4498, which makes 498. Once they are used up, a further choice must
// change neither the row nor the entries.
TEST_F(FilterPanelTest, WithEveryIndicatorIdInUseNothingIsAdded) {
  SelfIndex* ma = movingAverage();
  ASSERT_NE(ma, nullptr);
  for (int i = CFilterPanel::kFirstIndicator; i <= CFilterPanel::kLastIndicator; ++i) {
    RecordingDialog::preset(kChooser, QDialog::Accepted,
                            {{"formula", QVariant::fromValue(ma)}, {"period", 4}, {"output", 0}, {"name", "MA"}});
    panel->OnAddZBCondition();
    // Keeps the row empty while the entry, and with it the id, stays taken. It relies on the ids
    // being handed out in rising order without gaps.
    panel->DelFilterElem(i);
  }
  EXPECT_EQ(panel->indicators().size(), 498);
  RecordingDialog::preset(kChooser, QDialog::Accepted,
                          {{"formula", QVariant::fromValue(ma)}, {"period", 4}, {"output", 0}, {"name", "MA"}});
  panel->OnAddZBCondition();
  EXPECT_EQ(panel->indicators().size(), 498);
  EXPECT_TRUE(panel->conditionList().empty());
  EXPECT_FALSE(panel->indicators().contains(4499));
}

TEST_F(FilterPanelTest, A450StockRunGoesInBatchesAndPublishesTheResult) {
  // 450 candidates; the last one's code is longer than six characters.
  QVector<tagCodeWithMultiNames> all = extraStocks(200);
  // A reference to the panel's own list: what is appended here is what the run will filter.
  QVector<tagCodeWithMultiNames>& candidates = panel->candidates();
  while (candidates.size() < 449)
    candidates << all[candidates.size() % all.size()];
  tagCodeWithMultiNames longer = stock(1, "600000");
  qstrcpy(longer.code, "60000012");
  candidates << longer;
  panel->AddFilterElem(2007, "最新");
  // An empty upper field leaves the range open above, so any price from 0 up passes.
  setRange(2007, "0", "");
  runToEnd();
  const int firstFilterRequest = [&] {
    // The refresh's own snapshot batches (80 each) come first.
    const QList<int> sizes = batchSizes(0);
    // Counted from the end, since the number of refresh requests before them is not the point
    // here. The run itself needs three: 200 + 200 + 50 = 450.
    return sizes.size() - 3;
  }();
  const QList<int> sizes = batchSizes(0);
  // With fewer than three requests the index would be negative and mid() would not mean the last
  // three.
  ASSERT_GE(firstFilterRequest, 0);
  EXPECT_EQ(sizes.mid(firstFilterRequest), QList<int>({200, 200, 50}));
  const QList<QByteArray> lastCodes = downloadtest::snapshotCodes(requestsOf(1728).last());
  EXPECT_EQ(lastCodes.last(), "600000") << "cut to six characters";

  const QStringList want = {"正在过滤(200/450)", "过滤200/450", "正在过滤(400/450)", "过滤400/450",
                            "正在过滤(450/450)", "过滤450/450"};
  // Each batch reports twice, before and after its filtering, with the end position of the batch.
  // Just the last six texts are compared, which leaves out anything shown earlier.
  EXPECT_EQ(statuses.mid(statuses.size() - 6), want);
  // After a finished run the button still offers to cancel, because the results stay until a click
  // clears them.
  EXPECT_EQ(panel->filterButton()->text(), "取消");
  EXPECT_EQ(panel->results().size(), 450);
  ASSERT_TRUE(bus->waitForCount(1));
  // The first message on the bus need not be the result, so the wait continues until one with the
  // result key is there.
  ASSERT_TRUE(waitUntil([this] { return !published().isEmpty(); }));
  const QJsonObject sent = published().last();
  EXPECT_EQ(sent.value("sender").toString(), "filter");
  EXPECT_EQ(sent.value("value").toArray(), Orvex::BuildStockArray(panel->results()));

  // The first click clears, the second starts again.
  panel->filterButton()->click();
  EXPECT_EQ(panel->filterButton()->text(), "过滤");
  EXPECT_TRUE(panel->results().isEmpty());
  EXPECT_TRUE(panel->statusEdit()->text().isEmpty());
  EXPECT_FALSE(panel->running());
  EXPECT_EQ(published().size(), 1) << "cancelling sends nothing";
}

TEST_F(FilterPanelTest, AfterAParameterErrorTheNextRunPublishesNoStaleStocks) {
  QVector<tagCodeWithMultiNames>& candidates = panel->candidates();
  // 200 + 100 stocks give a first batch of 200 and a second of 100.
  candidates = extraStocks(200) + extraStocks(200).mid(0, 100);  // 300, in two batches
  panel->AddFilterElem(2007, "最新");
  setRange(2007, "0", "");
  // The second batch meets a broken bound typed during the run.
  bool broken = false;
  QObject::connect(panel->statusEdit(), &QLineEdit::textChanged, [this, &broken](const QString& t) {
    // textChanged is delivered directly inside the change of the status text, so the bound becomes
    // invalid after the second batch is announced and before it is filtered. The flag limits this
    // to one time: the second run shows the same text and would otherwise fail as well.
    if (t == "正在过滤(300/300)" && !broken) {
      broken = true;
      control(2007).left->setText("abc");
    }
  });
  runToEnd();
  EXPECT_EQ(panel->statusEdit()->text(), "最新参数错误");
  // Unlike after a complete run, the button is back at its start text, so the next click begins a
  // run and does not merely clear.
  EXPECT_EQ(panel->filterButton()->text(), "过滤");
  EXPECT_TRUE(published().isEmpty());
  EXPECT_EQ(panel->results().size(), 200) << "the first batch passed";

  setRange(2007, "0", "");
  runToEnd();
  ASSERT_TRUE(waitUntil([this] { return !published().isEmpty(); }));
  const QJsonArray sent = published().last().value("value").toArray();
  // 300 and not 500: the 200 results left by the failed run must be dropped before the new ones
  // are collected.
  EXPECT_EQ(sent.size(), 300);
  EXPECT_EQ(panel->results().size(), 300);
}

TEST_F(FilterPanelTest, WithoutCandidatesNothingIsRequestedOrSent) {
  panel->AddFilterElem(2007, "最新");
  setRange(2007, "0", "");
  context->config().setLastDownloadDate(99991231);
  const int before = server.requests().size();
  panel->filterButton()->click();
  // Gives queued events a chance to run, so that a request or message sent with a delay would be
  // noticed.
  QCoreApplication::processEvents();
  EXPECT_EQ(batchSizes(before), QList<int>());
  EXPECT_EQ(panel->filterButton()->text(), "过滤");
  EXPECT_TRUE(published().isEmpty());
  // No answer was prepared for a dialog either; the run has to end before it would open one.
  EXPECT_EQ(responder->seen().size(), 0) << "nothing to refresh: no dialog ran";
}

TEST_F(FilterPanelTest, TheDomainAttributeAddsCandidates) {
  QVector<tagCodeWithMultiNames> aShares, shanghai;
  Orvex::FilterCode(*context, 6, aShares);
  Orvex::FilterCode(*context, 0, shanghai);
  // Guards the size checks below, which would prove nothing with empty domains.
  ASSERT_GT(aShares.size(), 200);
  ASSERT_GT(shanghai.size(), 0);
  host->setPanelAttribute(CFilterPanel::kDomainAttribute, 6);
  EXPECT_EQ(panel->candidates().size(), aShares.size());
  host->setPanelAttribute(CFilterPanel::kDomainAttribute, 0);
  // The list grows by the full size of the second domain, with no merging of stocks that occur in
  // both.
  EXPECT_EQ(panel->candidates().size(), aShares.size() + shanghai.size()) << "the list is never emptied";
}

TEST_F(FilterPanelTest, TheDownloadQuestionAndTheStoredDate) {
  panel->candidates() = extraStocks(10);
  panel->AddFilterElem(2007, "最新");
  setRange(2007, "0", "");
  // A date long past makes the run ask before it starts.
  context->config().setLastDownloadDate(20200101);
  // No: the candidates' snapshots only, and the date stays.
  responder->answer(QMessageBox::No);
  expectRefresh();
  panel->filterButton()->click();
  ASSERT_TRUE(waitUntil([this] { return !panel->running(); }, 60000));
  ASSERT_GE(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen().first().text, "本周期的本地数据不全，是否下载数据?");
  EXPECT_EQ(context->config().getLastDownloadDate(), 20200101);
  EXPECT_EQ(panel->results().size(), 10);
  panel->filterButton()->click();  // clears

  // Yes, then the download is cancelled: no date is stored and no batch runs.
  const int before = server.requests().size();
  responder->answer(QMessageBox::Yes);
  QVector<tagCodeWithMultiNames> aShares;
  Orvex::FilterCode(*context, 6, aShares);
  int offered = -1;
  responder->act([&offered](QDialog* shown) {
    auto* download = qobject_cast<Orvex::CDownloadDlg*>(shown);
    // On failure this returns from the lambda only; offered then stays -1 and the comparison below
    // fails too.
    ASSERT_NE(download, nullptr);
    offered = download->stocks().size();
    emit download->cancleDownload();
  });
  panel->filterButton()->click();
  // Checked right after the click without waiting: the question and the download are modal and are
  // over when it returns.
  EXPECT_EQ(context->config().getLastDownloadDate(), 20200101);
  EXPECT_TRUE(panel->results().isEmpty());
  EXPECT_EQ(panel->filterButton()->text(), "过滤");
  // The download covers all A shares even though the run has just ten candidates.
  EXPECT_EQ(offered, aShares.size()) << "the A shares' history and snapshots";
  EXPECT_EQ(batchSizes(before).size(), 0) << "the download was cancelled before its first batch";
}

}  // namespace
