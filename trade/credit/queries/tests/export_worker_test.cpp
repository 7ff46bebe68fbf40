// The export dialog before a run: its form and hidden rows, the month
// ranges, the column page and the query parameters taken from the form.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBrowser>

#include "testing/log_capture.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/queries/tests/export_fixture.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using exporttest::ExportFixture;
using exporttest::historyParams;
using Range = ExportWorker::Range;

// Returns the entries from top to bottom, so comparing with it checks the order as well as the
// content.
QStringList texts(const QListWidget* list) {
  QStringList all;
  for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
  return all;
}

using ExportForm = ExportFixture;

// The aliases of ExportFixture in this file give each group of tests its own suite name while they
// share one fixture class.
TEST_F(ExportForm, ConstructionFillsTheFormAndTheMap) {
  ExportWorker* w = make();
  const Ui_ExportWorker& f = w->form();
  EXPECT_EQ(f.titleLbl->text(), QStringLiteral("历史成交"));
  EXPECT_EQ(f.endDateDedt->date(), QDate::currentDate());
  // addMonths() falls back to the last day of a shorter month: six months before 31 August is the
  // end of February.
  EXPECT_EQ(f.startDateDedt->date(), QDate::currentDate().addMonths(-6));
  EXPECT_EQ(f.maxCountSpbox->minimum(), 0);
  EXPECT_EQ(f.maxCountSpbox->maximum(), 200000);
  EXPECT_EQ(f.maxCountSpbox->value(), 50000);
  EXPECT_EQ(f.maxCountSpbox->singleStep(), 500);
  // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
  // whenever the window around it is not shown.
  EXPECT_TRUE(f.datePb->isHidden());
  EXPECT_TRUE(f.cntLbl->isHidden());
  EXPECT_TRUE(f.cntShowLbl->isHidden());
  EXPECT_FALSE(f.customBtn->isHidden());
  EXPECT_EQ(f.stackedWidget->currentWidget(), f.page);
  // An entry shows only the title of its column spec, the part before the colon, in the order of
  // the "columns" value.
  EXPECT_EQ(texts(f.includeList), QStringList({"成交日期", "证券代码", "证券名称", "成交数量", "成交价格", "定位串"}));
  EXPECT_EQ(f.excludeList->count(), 0);
  EXPECT_EQ(f.errorMsgTb->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
  EXPECT_EQ(f.stockCodeLedt->placeholderText(), QStringLiteral("不限"));
  // The first entry stands for no limit; VisibleControlsWriteTheMap shows what each of the three
  // writes to the map.
  EXPECT_EQ(f.marketCbx->count(), 3);
  EXPECT_EQ(f.secuidCbx->count(), 1);
  EXPECT_EQ(f.queryorder_cbx->itemText(0), QStringLiteral("由近至远"));
  EXPECT_EQ(w->font().family(), CreditGlobal::cjkFont(11).family());
  // The map: "count" forced, "columns" gone, the rest as given.
  EXPECT_EQ(w->params().value("count"), "500");
  EXPECT_FALSE(w->params().contains("columns"));
  EXPECT_EQ(w->params().value("server_columns"), QString::fromUtf8(exporttest::kServerColumns));
}

TEST_F(ExportForm, TheCodeEditTakesSixLettersOrDigits) {
  XLineEdit* code = make()->form().stockCodeLedt;
  ASSERT_NE(code->validator(), nullptr);
  // Intermediate means too short but still open to more typing, as with five digits. Invalid input
  // cannot become right by adding to it: seven characters, or a dash.
  struct Case {
    const char* text;
    QValidator::State state;
  } cases[] = {{"600000", QValidator::Acceptable}, {"60000", QValidator::Intermediate},
               {"abc12Z", QValidator::Acceptable}, {"6000001", QValidator::Invalid},
               {"60-000", QValidator::Invalid}};
  for (const Case& c : cases) {
    // validate() takes both arguments by non-const reference, so they have to be named variables.
    QString text = QLatin1String(c.text);
    int pos = 0;
    EXPECT_EQ(code->validator()->validate(text, pos), c.state) << c.text;
  }
}

// Five missing keys hide eleven widgets: "strdate" accounts for both date rows with four,
// "market", "secuid" and "stkcode" for a label and an edit or box each, and "columns" for the
// button to the column page.
TEST_F(ExportForm, MissingKeysHideTheirRows) {
  ExportWorker::Params p = historyParams();
  for (const char* key : {"strdate", "market", "secuid", "stkcode", "columns"}) p.remove(QLatin1String(key));
  const Ui_ExportWorker& f = make(p)->form();
  // The casts give the braced list a single element type; the loop could not deduce one from a mix
  // of label, edit and button pointers.
  for (QWidget* w : {static_cast<QWidget*>(f.startDateLbl), static_cast<QWidget*>(f.startDateDedt),
                     static_cast<QWidget*>(f.endDateLbl), static_cast<QWidget*>(f.endDateDedt),
                     static_cast<QWidget*>(f.marketLbl), static_cast<QWidget*>(f.marketCbx),
                     static_cast<QWidget*>(f.secuidLbl), static_cast<QWidget*>(f.secuidCbx),
                     static_cast<QWidget*>(f.stockCodeLbl), static_cast<QWidget*>(f.stockCodeLedt),
                     static_cast<QWidget*>(f.customBtn)})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  // The row limit and the order do not depend on any of the removed keys, so they stay.
  EXPECT_FALSE(f.maxCountSpbox->isHidden());
  EXPECT_FALSE(f.queryorder_cbx->isHidden());
  // With no "columns" value there are no entries to choose from.
  EXPECT_EQ(f.includeList->count(), 0);
}

using DateRanges = ExportFixture;

// A range is one calendar month cut to the chosen dates: 15 January to 2 March gives 15 to 31
// January, all of February, and 1 to 2 March. The order setting turns the list of ranges round but
// never the two dates inside a range. A start after the end gives no ranges and no message.
TEST_F(DateRanges, MonthChunksInEitherOrder) {
  // The cases sit on month edges. 31 March to 5 April is six days but two ranges, and February
  // 2024 ends on the 29th. From 20 January to 1 March, stepping a month at a time from the start
  // day would go from 20 February to 20 March and miss the range for 1 March.
  struct Case {
    QDate start, end;
    int order;  // 0 newest first, 1 oldest first
    QVector<Range> ranges;
  } cases[] = {
      {{2024, 3, 31}, {2024, 4, 5}, 1, {{"20240331", "20240331"}, {"20240401", "20240405"}}},
      {{2024, 3, 31}, {2024, 4, 5}, 0, {{"20240401", "20240405"}, {"20240331", "20240331"}}},
      {{2024, 2, 10}, {2024, 2, 10}, 0, {{"20240210", "20240210"}}},
      {{2024, 1, 20}, {2024, 3, 1}, 1,
       {{"20240120", "20240131"}, {"20240201", "20240229"}, {"20240301", "20240301"}}},
      {{2024, 1, 15}, {2024, 3, 2}, 1,
       {{"20240115", "20240131"}, {"20240201", "20240229"}, {"20240301", "20240302"}}},
      {{2024, 1, 15}, {2024, 3, 2}, 0,
       {{"20240301", "20240302"}, {"20240201", "20240229"}, {"20240115", "20240131"}}},
      {{2023, 12, 5}, {2024, 1, 3}, 1, {{"20231205", "20231231"}, {"20240101", "20240103"}}},
      {{2024, 3, 2}, {2024, 3, 1}, 1, {}},
  };
  // One worker serves all the cases, so each call must replace the ranges of the call before it.
  ExportWorker* w = make();
  for (const Case& c : cases) {
    w->form().startDateDedt->setDate(c.start);
    w->form().endDateDedt->setDate(c.end);
    w->form().queryorder_cbx->setCurrentIndex(c.order);
    // generateDateList() reads the dates and the order from the form, so all three are set first.
    w->generateDateList();
    EXPECT_EQ(w->dateRanges(), c.ranges) << c.start.toString().toStdString() << " order " << c.order;
  }
  EXPECT_EQ(messages(), QString());
}

// The limit is on the dates, not on the number of ranges. A start on 14 March 2022 would touch the
// same 25 calendar months as the 15th, yet it is refused.
TEST_F(DateRanges, TwentyFourMonthsAtMost) {
  ExportWorker* w = make();
  w->form().queryorder_cbx->setCurrentIndex(1);
  w->form().endDateDedt->setDate(QDate(2024, 3, 15));
  w->form().startDateDedt->setDate(QDate(2022, 3, 15));
  w->generateDateList();
  // From March 2022 to March 2024 is 24 months and one more, because both end months are only
  // partly covered and each takes a range.
  ASSERT_EQ(w->dateRanges().size(), 25) << "exactly 24 months back is taken";
  EXPECT_EQ(w->dateRanges().first(), Range("20220315", "20220331"));
  EXPECT_EQ(messages(), QString());
  // A day further back is refused, and the earlier ranges go too.
  w->form().startDateDedt->setDate(QDate(2022, 3, 14));
  w->generateDateList();
  EXPECT_TRUE(w->dateRanges().isEmpty());
  EXPECT_EQ(messages(), QStringLiteral("数据导出仅支持最近两年的历史数据"));
}

using ColumnPage = ExportFixture;

// The steps build on one another, so their order matters. B starts in row 1 and is followed up,
// down, out to the other list and back, with both lists compared after each click.
TEST_F(ColumnPage, ButtonsMoveTheCurrentEntryAndKeepItCurrent) {
  ExportWorker::Params p = historyParams();
  p.insert("columns", "A:string,B:string,C:int");
  p.insert("server_columns", "a,b,c");
  const Ui_ExportWorker& f = make(p)->form();
  f.customBtn->click();
  EXPECT_EQ(f.stackedWidget->currentWidget(), f.page_2);
  struct Step {
    QPushButton* button;
    // Empty where the entry has changed lists; the check of the current entry is then skipped.
    const char* current;  // after the step, in the list it is in
    QStringList include, exclude;
  } steps[] = {
      {f.upBtn, "B", {"B", "A", "C"}, {}},        // from row 1
      {f.upBtn, "B", {"B", "A", "C"}, {}},        // not past the first place
      {f.downBtn, "B", {"A", "B", "C"}, {}},
      {f.downBtn, "B", {"A", "C", "B"}, {}},
      {f.downBtn, "B", {"A", "C", "B"}, {}},      // not past the last
      {f.deleteBtn, "", {"A", "C"}, {"B"}},       // 左移
      {f.addBtn, "", {"A", "C", "B"}, {}},        // 右移
  };
  f.includeList->setCurrentRow(1);
  for (const Step& s : steps) {
    // The add button moves the current entry of the exclude list, so one has to be chosen before
    // the click.
    if (s.button == f.addBtn) f.excludeList->setCurrentRow(0);
    s.button->click();
    EXPECT_EQ(texts(f.includeList), s.include) << s.button->text().toStdString();
    EXPECT_EQ(texts(f.excludeList), s.exclude) << s.button->text().toStdString();
    if (*s.current) {
      ASSERT_NE(f.includeList->currentItem(), nullptr);
      EXPECT_EQ(f.includeList->currentItem()->text(), QLatin1String(s.current));
    }
  }
  // Nothing current or nothing there: nothing moves.
  f.includeList->setCurrentRow(-1);
  f.deleteBtn->click();
  f.upBtn->click();
  f.addBtn->click();
  EXPECT_EQ(texts(f.includeList), QStringList({"A", "C", "B"}));
  EXPECT_EQ(f.excludeList->count(), 0);
  f.confirmBtn->click();
  EXPECT_EQ(f.stackedWidget->currentWidget(), f.page);
}

TEST_F(ColumnPage, WithoutColumnsTheButtonsDoNothing) {
  ExportWorker::Params p = historyParams();
  p.remove("columns");
  const Ui_ExportWorker& f = make(p)->form();
  EXPECT_TRUE(f.customBtn->isHidden());
  // click() works on a hidden button too, so staying on the first page shows more than that the
  // button is out of sight.
  f.customBtn->click();
  EXPECT_EQ(f.stackedWidget->currentWidget(), f.page) << "the column page is not connected";
}

// Two of the three specs share the title 名称, so a title alone does not name a single column.
// getColumnsIndex() must accept that and fail only for a title that no spec has.
TEST_F(ColumnPage, ExportTitlesResolveToEverySpecOfThatTitle) {
  ExportWorker::Params p = historyParams();
  p.insert("columns", "名称:string,代码:string,名称:int");
  p.insert("server_columns", "a,b,c");
  ExportWorker* w = make(p);
  // Two entries "名称" give two columns each; with one left, two in all.
  w->form().includeList->setCurrentRow(2);
  w->onDeleteClicked();
  ASSERT_TRUE(w->getColumnsIndex());
  // Changing the text of row 1 is enough to break the lookup, since entries are matched to the
  // specs by their title.
  w->form().includeList->item(1)->setText("无此列");
  // Capture starts only now, so the log line checked below cannot come from the successful call
  // above.
  orvex::testing::LogCapture log;
  EXPECT_FALSE(w->getColumnsIndex());
  EXPECT_EQ(messages(), QStringLiteral("无法找到列 无此列 的下标值！"));
  EXPECT_TRUE(log.contains(QtDebugMsg, "ExportWorker::getColumnsIndex 2"));
}

using QueryParams = ExportFixture;

// The flag runs against the box index: newest first is index 0 and writes "1", oldest first is
// index 1 and writes "0". A code of five characters is written as empty instead of as a partial
// filter, and since 600000 came just before it, this also shows that the old value is overwritten.
// Letters keep their case.
TEST_F(QueryParams, VisibleControlsWriteTheMap) {
  struct Case {
    int market;
    const char* code;
    int order;
    const char *marketOut, *codeOut, *flagOut;
  } cases[] = {{0, "", 0, "", "", "1"},
               {1, "600000", 1, "1", "600000", "0"},
               {2, "00001", 0, "2", "", "1"},
               {2, "a0000B", 1, "2", "a0000B", "0"}};
  ExportWorker* w = make();
  for (const Case& c : cases) {
    w->form().marketCbx->setCurrentIndex(c.market);
    w->form().stockCodeLedt->setText(QLatin1String(c.code));
    w->form().queryorder_cbx->setCurrentIndex(c.order);
    // fixParams() copies the form into the map, so it has to follow the three settings.
    w->fixParams();
    EXPECT_EQ(w->params().value("market"), QLatin1String(c.marketOut)) << c.code;
    EXPECT_EQ(w->params().value("stkcode"), QLatin1String(c.codeOut)) << c.code;
    EXPECT_EQ(w->params().value("qryflag"), QLatin1String(c.flagOut)) << c.code;
    EXPECT_EQ(w->params().value("secuid"), QString()) << "不限";
  }
}

// A hidden row must not touch the map: the code is typed into a hidden edit and still no key
// appears. The order row is visible, so "qryflag" is written, and a key the form does not know
// passes through.
TEST_F(QueryParams, HiddenRowsKeepTheCallersValues) {
  ExportWorker::Params p = historyParams();
  p.remove("market");
  p.remove("stkcode");
  p.remove("secuid");
  p.insert("extra", "kept");
  ExportWorker* w = make(p);
  w->form().stockCodeLedt->setText("600000");
  w->fixParams();
  EXPECT_FALSE(w->params().contains("market"));
  EXPECT_FALSE(w->params().contains("stkcode"));
  EXPECT_EQ(w->params().value("qryflag"), "1");
  EXPECT_EQ(w->params().value("extra"), "kept");
}

}  // namespace
