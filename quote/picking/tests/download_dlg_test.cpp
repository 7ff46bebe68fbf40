// The download dialog's form, categories, stock list and date checks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/picking/tests/download_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/log_capture.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

using namespace downloadtest;
using Orvex::CDownloadDlg;
using orvex::testing::RecordingDialog;

namespace {

// A cell without an item gives a null string instead of being skipped, so the result has one entry
// per row and comparing it with a literal list checks the row count too.
QStringList column(const QTableWidget& table, int c) {
  QStringList out;
  for (int r = 0; r < table.rowCount(); ++r)
    out << (table.item(r, c) ? table.item(r, c)->text() : QString());
  return out;
}

// The parameter type lets callers pass a braced list, even an empty one, and still get a variant
// that holds this vector type.
QVariant stockList(const QVector<Orvex::tagCodeWithMultiNames>& stocks) { return QVariant::fromValue(stocks); }

}  // namespace

class DownloadForm : public DownloadFixture {};

TEST_F(DownloadForm, BuildsTheFormIdleWithTheDefaultDates) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  EXPECT_EQ(dialog->size(), QSize(682, 395));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("数据下载"));
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_NE(dialog->findChild<CCaptionBar*>("caption"), nullptr);
  // Widgets are found by object name and their text is read as a property, so labels, buttons,
  // check boxes and radio buttons share one loop.
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"label", "选择时间段"},        {"label_2", " ~ "},          {"label_3", "选择要下载的数据"},
               {"label_state", "就绪"},        {"pushButton_add", "添加品种"}, {"pushButton_del", "移去品种"},
               {"pushButton_clear", "清空品种"}, {"pushButton_ok", "开始下载"},  {"pushButton_cancel", "取消下载"},
               {"checkBox_day", "日线"},       {"checkBox_hq", "实时行情"},    {"checkBox_5min", "5分钟线"},
               {"checkBox_1min", "1分钟线"},   {"radioButton_kline", "K线"},   {"radioButton_money", "资金"}};
  for (const auto& t : texts) {
    QWidget* w = dialog->findChild<QWidget*>(t.name);
    // The next line dereferences the widget, so a missing one has to end the test here; the
    // streamed name tells which entry failed.
    ASSERT_NE(w, nullptr) << t.name;
    EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(t.text)) << t.name;
  }
  EXPECT_TRUE(ui.label_4->text().startsWith(QStringLiteral("注意：\n")));
  EXPECT_TRUE(ui.checkBox_day->isChecked());
  EXPECT_FALSE(ui.checkBox_hq->isChecked() || ui.checkBox_5min->isChecked() || ui.checkBox_1min->isChecked());
  EXPECT_TRUE(ui.radioButton_kline->isChecked());
  // isHidden() is used rather than isVisible() because a child of a window that is not on screen
  // is invisible even when nobody hid it.
  EXPECT_TRUE(ui.radioButton_money->isHidden());
  EXPECT_TRUE(ui.pushButton_cancel->isHidden());
  EXPECT_FALSE(ui.pushButton_ok->isEnabled());
  EXPECT_FALSE(ui.pushButton_add->isEnabled() || ui.pushButton_del->isEnabled() || ui.pushButton_clear->isEnabled());
  EXPECT_EQ(ui.progressBar->value(), 0);
  EXPECT_TRUE(ui.startDate->calendarPopup());
  EXPECT_EQ(ui.startDate->displayFormat(), QStringLiteral("yyyy年MM月dd日"));
  // No download recorded yet: from the last day of 2018 to the market's
  // trading date.
  EXPECT_EQ(ui.startDate->date(), QDate(2018, 12, 31));
  EXPECT_EQ(ui.endDate->date(), market->tradingDate);
  const QStringList categories = [&] {
    QStringList out;
    for (int i = 0; i < ui.comboBox_type->count(); ++i) out << ui.comboBox_type->itemText(i);
    return out;
  }();
  // The order matters as much as the texts: the other tests select by index, with 1 for 所有市场, 3
  // for 上海, 4 for 北京, 5 for 沪深A股 and the last entry for 自定义.
  EXPECT_EQ(categories, (QStringList{"请选择分类", "所有市场", "深圳", "上海", "北京", "沪深A股", "自定义"}));
  EXPECT_EQ(ui.codelist->columnCount(), 2);
  EXPECT_EQ(ui.codelist->horizontalHeaderItem(0)->text(), QStringLiteral("品种代码"));
  EXPECT_EQ(ui.codelist->horizontalHeaderItem(1)->text(), QStringLiteral("品种名称"));
  EXPECT_TRUE(ui.codelist->verticalHeader()->isHidden());
  // The dialog is listed for creation by class name.
  EXPECT_TRUE(Orvex::COrvexGlobal::layoutDialogClasses().contains(&CDownloadDlg::staticMetaObject));
}

TEST_F(DownloadForm, StartsFromTheRecordedDateAndNeverAfterTheEnd) {
  // The recorded date is one decimal number, year then month then day, so 20261101 reads back as 1
  // November 2026. It is stored before the dialog is built because the start date is checked
  // straight after construction.
  context->config().setLastDownloadDate(20261101);
  EXPECT_EQ(makeDialog()->form().startDate->date(), QDate(2026, 11, 1));
  // A recorded date after the trading date starts at the trading date.
  context->config().setLastDownloadDate(20270105);
  // A second dialog is built so that the newly recorded date goes through construction again; the
  // first one was a temporary and is already gone.
  auto dialog = makeDialog();
  EXPECT_EQ(dialog->form().startDate->date(), market->tradingDate);
  EXPECT_EQ(dialog->form().endDate->date(), market->tradingDate);
}

TEST_F(DownloadForm, CategoriesFillTheListAndAnEmptyOneKeepsIt) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  QVector<Orvex::tagCodeWithMultiNames> all, shanghai, beijing, ashares;
  // The expected lists come from the quote link instead of fixed counts, so the checks follow
  // whatever stocks the fixture gave the market.
  context->quoteLink().GetAllStockCode(all);
  context->quoteLink().FilterStockCode(short(1), shanghai);
  context->quoteLink().FilterStockCode(short(2), beijing);
  // Besides proving that the list is long, this makes the later shanghai.first() valid, since
  // first() must not be called on an empty vector.
  ASSERT_GT(shanghai.size(), 200);

  ui.comboBox_type->setCurrentIndex(1);
  EXPECT_EQ(dialog->stocks().size(), all.size());
  EXPECT_EQ(ui.codelist->rowCount(), all.size());
  EXPECT_TRUE(ui.pushButton_ok->isEnabled());
  ui.comboBox_type->setCurrentIndex(3);  // 上海
  EXPECT_EQ(dialog->stocks().size(), shanghai.size());
  EXPECT_EQ(column(*ui.codelist, 0).first(), QString::fromLatin1(shanghai.first().code));
  EXPECT_EQ(column(*ui.codelist, 1).first(), Orvex::GetStockNameByLocale(shanghai.first(), QLocale()));
  ui.comboBox_type->setCurrentIndex(5);  // 沪深A股: Shenzhen and Shanghai shares only
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(dialog->stocks().isEmpty());
  for (const auto& s : dialog->stocks()) EXPECT_TRUE(s.setcode == 0 || s.setcode == 1) << s.code;
  EXPECT_LT(dialog->stocks().size(), all.size());
  const int ashareCount = dialog->stocks().size();
  // 请选择分类 keeps the list; a choice without stocks too.
  ui.comboBox_type->setCurrentIndex(0);
  EXPECT_EQ(dialog->stocks().size(), ashareCount);
  // The preset must be in place before the index changes, because selecting the last entry opens
  // the chooser within that call. Here the chooser is accepted but returns no stocks, which must
  // leave the list as it was.
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted,
                          {{"selectedStocks", stockList({})}});
  ui.comboBox_type->setCurrentIndex(ui.comboBox_type->count() - 1);
  EXPECT_EQ(dialog->stocks().size(), ashareCount);
  EXPECT_EQ(ui.codelist->rowCount(), ashareCount);
  ui.comboBox_type->setCurrentIndex(4);  // 北京
  // The market may hold no Beijing stocks. An empty category keeps the previous list, so the
  // expected size is then still that of 沪深A股.
  EXPECT_EQ(dialog->stocks().size(), beijing.isEmpty() ? ashareCount : beijing.size());
}

TEST_F(DownloadForm, CustomListComesFromTheChooserAndAddsNoStockTwice) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  const auto three = extraStocks(3);
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted, {{"selectedStocks", stockList(three)}});
  ui.comboBox_type->setCurrentIndex(ui.comboBox_type->count() - 1);  // 自定义
  // One selection must open the chooser exactly once; the assertion also guards the indexing of
  // the first opening below.
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  EXPECT_EQ(RecordingDialog::openings()[0].inputs.value("purpose"), QVariant(0));
  EXPECT_EQ(RecordingDialog::openings()[0].inputs.value("multiSelect"), QVariant(true));
  EXPECT_EQ(column(*ui.codelist, 0), (QStringList{"603000", "603001", "603002"}));
  EXPECT_TRUE(ui.pushButton_add->isEnabled() && ui.pushButton_del->isEnabled() && ui.pushButton_clear->isEnabled());

  // 603001 is already listed and 603004 is new, so three rows become four: the known stock is
  // dropped and the new one goes to the end.
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted,
                          {{"selectedStocks", stockList({three[1], extraStocks(5)[4]})}});
  ui.pushButton_add->click();
  EXPECT_EQ(column(*ui.codelist, 0), (QStringList{"603000", "603001", "603002", "603004"}));
  // Of the eight stocks 603000 to 603007, four are not in the list yet. If the rejected result
  // were used, the size would grow from 4 to 8, so staying at 4 shows that it was ignored.
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Rejected, {{"selectedStocks", stockList(extraStocks(8))}});
  ui.pushButton_add->click();
  EXPECT_EQ(dialog->stocks().size(), 4);

  // Removal works on the current row; row 1 holds 603001, and the rows around it keep their order.
  ui.codelist->setCurrentCell(1, 0);
  ui.pushButton_del->click();
  EXPECT_EQ(column(*ui.codelist, 0), (QStringList{"603000", "603002", "603004"}));
  ui.pushButton_clear->click();
  EXPECT_TRUE(dialog->stocks().isEmpty());
  EXPECT_EQ(ui.codelist->rowCount(), 0);
  // Clearing takes away the rows but must leave the two columns for the next fill.
  EXPECT_EQ(ui.codelist->columnCount(), 2);
  // The list went, not the enabled start: it sends nothing and stays idle.
  EXPECT_TRUE(ui.pushButton_ok->isEnabled());
  ui.pushButton_ok->click();
  EXPECT_FALSE(dialog->isDownloading());
  // Absence can't be checked at once, as a request sent by the click would reach the server a
  // little later; the pause gives it time to show up.
  orvex::testing::settle(100);
  EXPECT_TRUE(requestsOf(1367).isEmpty());
  EXPECT_TRUE(responder->seen().isEmpty());
  // 请选择分类 leaves the list but disables its buttons.
  ui.comboBox_type->setCurrentIndex(0);
  EXPECT_FALSE(ui.pushButton_add->isEnabled());
}

TEST_F(DownloadForm, WithoutTheChooserCustomSaysSoAndKeepsTheList) {
  auto& classes = Orvex::COrvexGlobal::layoutDialogClasses();
  // The reference above is to the shared registry itself, while this is a copy of it. The registry
  // is put back right after the selection and before the expectations, so later tests in the same
  // process still find the chooser.
  const auto saved = classes;
  classes.removeAll(Orvex::CDialogOpener::find("Orvex::CSelectGPDlg"));
  // Capturing has to start before the selection, which is what writes the warning.
  orvex::testing::LogCapture log;
  auto dialog = makeDialog();
  dialog->form().comboBox_type->setCurrentIndex(dialog->form().comboBox_type->count() - 1);
  classes = saved;
  EXPECT_TRUE(log.contains(QtWarningMsg, "dialog class Orvex::CSelectGPDlg is not registered"));
  EXPECT_TRUE(dialog->stocks().isEmpty());
  EXPECT_FALSE(dialog->form().pushButton_add->isEnabled());
}

TEST_F(DownloadForm, WrongDatesAndNoKindWarnAndStayIdle) {
  auto dialog = makeDialog();
  const Orvex::Ui_CDownloadDlg& ui = dialog->form();
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted, {{"selectedStocks", stockList(extraStocks(2))}});
  ui.comboBox_type->setCurrentIndex(ui.comboBox_type->count() - 1);

  // The answer is queued before the date changes because the message box comes up inside
  // setDate(); the next line already counts it.
  responder->answer(QMessageBox::Ok);
  // The dates in this test rely on the market's trading date, which is the end date, being no
  // earlier than 1 December 2026 and before 20 December 2026.
  ui.startDate->setDate(QDate(2026, 12, 20));  // after the end
  ASSERT_EQ(responder->seen().size(), 1);
  EXPECT_EQ(responder->seen()[0].text, QStringLiteral("请选择正确的日期范围!"));
  EXPECT_EQ(ui.startDate->date(), QDate(2026, 12, 20));  // nothing corrected
  responder->answer(QMessageBox::Ok);
  ui.pushButton_ok->click();
  ASSERT_EQ(responder->seen().size(), 2);
  EXPECT_EQ(responder->seen()[1].text, QStringLiteral("请选择合理的时间范围!"));

  // The range has to be valid again before the next check, or the start would stop at the date
  // warning and never reach the one about the kinds.
  ui.startDate->setDate(QDate(2026, 12, 1));
  EXPECT_EQ(responder->seen().size(), 2) << "a valid range warns no more";
  // 日线 is the one kind ticked by default, so unticking it leaves none.
  ui.checkBox_day->setChecked(false);
  responder->answer(QMessageBox::Ok);
  ui.pushButton_ok->click();
  ASSERT_EQ(responder->seen().size(), 3);
  EXPECT_EQ(responder->seen()[2].text, QStringLiteral("至少需要选择一个周期进行下载!"));
  EXPECT_FALSE(dialog->isDownloading());
  orvex::testing::settle(100);
  EXPECT_TRUE(requestsOf(1367).isEmpty());

  // K线 ticks the day K-lines alone again.
  ui.checkBox_hq->setChecked(true);
  // The radio button is already checked, so setChecked(true) would change nothing and emit no
  // signal; click() still emits clicked().
  ui.radioButton_kline->click();
  EXPECT_TRUE(ui.checkBox_day->isChecked());
  EXPECT_FALSE(ui.checkBox_hq->isChecked());
  EXPECT_TRUE(ui.checkBox_hq->isEnabled() && ui.checkBox_5min->isEnabled());
}
