// The string table of the selection dialog: columns from specifications,
// sorting by type word, single selection, colours, time texts and the
// export, whose file is replaced only by a complete write.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

#include "trade/credit/common/x_table_model.h"

namespace {

using Rows = XTableModel::Rows;

// Runs XTableModel over rows that each test owns and hands over by pointer. Sorting, checking and
// time formatting change those rows in place, so the tests mostly read the results from the rows
// with this helper and not through the model. Column specifications of the form "header:type"
// decide how a column sorts and formats, and SP_COLUMN constants mark the special ones. Signal
// spies confirm that views are told of a change, and only when there was one.
QVector<QString> column(const Rows& rows, int c) {
  QVector<QString> out;
  for (const auto& row : rows) out << row.at(c);
  return out;
}

TEST(XTableModel, ColumnsComeFromTheSpecifications) {
  QVector<QString> specs{SP_COLUMN::CHECK_COLUMN, "证券代码:string", "证券名称:string", "市场:string"};
  Rows rows{{"0", "600000", "浦发银行", "SH"}};
  XTableModel model(specs, &rows);
  // Checks the model against the rules of QAbstractItemModel while it is used; in Fatal mode a
  // violation ends the test program.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.getCheckColumn(), 0);
  EXPECT_EQ(model.getBSColumn(), -1);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "证券代码");
  EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
  // 132 is Qt::AlignCenter: vertical centre 128 plus horizontal centre 4.
  EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), 132);
  QVector<QString> none;
  XTableModel later(none, &rows);
  // Headers and types follow the new specifications, but the check column keeps the value found in
  // the constructor, which saw no columns here.
  later.setHeaders(specs);
  EXPECT_EQ(later.columnCount(), 4);
  EXPECT_EQ(later.getType(0), "check");
  EXPECT_EQ(later.getCheckColumn(), -1) << "not recomputed by setHeaders";
}

TEST(XTableModel, SortsByTypeWordStableAscendingAndReversedDescending) {
  // Each type shows an order that plain text comparison would not give or that needs a rule. As
  // int, 9 comes before 10. An empty percent ranks above every number, so it is last ascending.
  // Strings compare by character code, B (66) before a (97). A time that cannot be read ranks
  // below the real ones.
  struct Case {
    const char* type;
    QVector<QString> texts, ascending, descending;
  } const cases[] = {
      {"int", {"10", "9", "100"}, {"9", "10", "100"}, {"100", "10", "9"}},
      {"percent", {"5%", "", "-2%"}, {"-2%", "5%", ""}, {"", "5%", "-2%"}},
      {"string", {"a", "B", "a"}, {"B", "a", "a"}, {"a", "a", "B"}},
      {"double", {"1.5", "-2", "0.25"}, {"-2", "0.25", "1.5"}, {"1.5", "0.25", "-2"}},
      {"time", {"10:00:00", "bad", "09:30:00"}, {"bad", "09:30:00", "10:00:00"}, {"10:00:00", "09:30:00", "bad"}},
  };
  for (const Case& c : cases) {
    QVector<QString> specs{QStringLiteral("键:") + c.type, "序:int"};
    Rows rows;
    for (int i = 0; i < c.texts.size(); ++i) rows.append({c.texts.at(i), QString::number(i)});
    XTableModel model(specs, &rows);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(column(rows, 0), c.ascending) << c.type;
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(column(rows, 0), c.descending) << c.type;
    // One dataChanged for each sort, whatever the number of rows that moved.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.sortColumn(), 0);
    // 1 is the value of Qt::DescendingOrder, the last order asked for.
    EXPECT_EQ(model.sortOrder(), 1);
  }
  // Equal keys keep their order ascending and swap descending.
  QVector<QString> specs{"键:string", "序:int"};
  // Both keys are equal, so only the second column shows their order. Descending is the exact
  // reverse of the ascending result, which turns 0, 1 into 1, 0. Here the column is chosen by its
  // header text, not its index.
  Rows rows{{"x", "0"}, {"x", "1"}};
  XTableModel model(specs, &rows);
  model.sort("键", Qt::AscendingOrder);
  EXPECT_EQ(column(rows, 1), (QVector<QString>{"0", "1"}));
  model.sort("键", Qt::DescendingOrder);
  EXPECT_EQ(column(rows, 1), (QVector<QString>{"1", "0"}));
}

TEST(XTableModel, AColumnThatDoesNotSortChangesNothing) {
  QVector<QString> specs{"序:int", SP_COLUMN::BS_COLUMN};
  Rows rows{{"2", "b"}, {"1", "a"}};
  XTableModel model(specs, &rows);
  EXPECT_EQ(model.getBSColumn(), 1);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Asking for this column moves no row, sends no signal and does not count as a sort: sortColumn
  // still has its initial -1.
  model.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(column(rows, 1), (QVector<QString>{"b", "a"}));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(model.sortColumn(), -1);
  // With sorting switched off, even the int column, which could sort, keeps 2 before 1.
  model.setSortAble(false);
  model.sort(0, Qt::AscendingOrder);
  EXPECT_EQ(column(rows, 0), (QVector<QString>{"2", "1"}));
}

TEST(XTableModel, SingleSelectionAndTheCheckedRow) {
  QVector<QString> specs{SP_COLUMN::CHECK_COLUMN, "代码:string"};
  Rows rows{{"0", "a"}, {"1", "b"}, {"1", "c"}};
  XTableModel model(specs, &rows);
  // Rows 1 and 2 are both checked at the start; the first of them is reported.
  EXPECT_EQ(model.getCheckRow(0), 1);
  model.setSingleSelect(true);
  // Checking row 2 clears the check of row 1. Unchecking it afterwards is allowed too and leaves
  // no row chosen, which getCheckRow reports as -1.
  EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(column(rows, 0), (QVector<QString>{"0", "0", "1"}));
  EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(column(rows, 0), (QVector<QString>{"0", "0", "0"}));
  EXPECT_EQ(model.getCheckRow(0), -1);
  EXPECT_FALSE(model.setData(model.index(1, 1), "x", Qt::EditRole));
  EXPECT_EQ(rows[1][1], "b");
}

TEST(XTableModel, RedGreenColumnsAndDecimalTexts) {
  QVector<QString> specs{"涨幅:double", "操作:string", "其他:double"};
  // Numbers are coloured by sign: -0.5 green, 1.2% red in spite of its percent sign, 0 not at all.
  // Words are coloured by meaning: 买入 red, 卖出 blue, 撤单 not at all. The third column has numbers of
  // both signs but is never named, so it stays plain.
  Rows rows{{"-0.5", "买入", "-1"}, {"1.2%", "卖出", "1"}, {"0", "撤单", "0"}, {".75", "", ".5"}};
  XTableModel model(specs, &rows);
  const auto colour = [&](int r, int c) { return model.data(model.index(r, c), Qt::ForegroundRole); };
  EXPECT_FALSE(colour(0, 0).isValid()) << "off until columns are named";
  model.setRedGreenColumns({"涨幅", "操作"});
  EXPECT_EQ(colour(0, 0).value<QColor>(), QColor(0, 255, 0));
  EXPECT_EQ(colour(1, 0).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(colour(2, 0).isValid());
  EXPECT_EQ(colour(0, 1).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(colour(1, 1).value<QColor>(), QColor(48, 151, 255));
  EXPECT_FALSE(colour(2, 1).isValid());
  EXPECT_FALSE(colour(0, 2).isValid()) << "a column not named";
  EXPECT_EQ(model.data(model.index(3, 0)).toString(), "0.75");
  // The leading zero is in the caller's row as well, not just in the displayed text.
  EXPECT_EQ(rows[3][0], "0.75");
}

TEST(XTableModel, TimeTextsAreFormattedByUpdateData) {
  QVector<QString> specs{"时间:time"};
  // Eight digits count as a time without its leading zero: 93015120 is read as 09 30 15 120. Six
  // digits have no milliseconds but still get the dot, a text that already has colons is left
  // alone, and an empty one becomes a single dot.
  Rows rows{{"93015120"}, {"093015"}, {"09:30:15"}, {""}};
  XTableModel model(specs, &rows);
  QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
  model.updateData();
  EXPECT_EQ(column(rows, 0), (QVector<QString>{"09:30:15.120", "09:30:15.", "09:30:15", "."}));
  EXPECT_EQ(layout.count(), 1);
}

TEST(XTableModel, TheExportLeavesTheChoiceOutAndReplacesOnlyWholeFiles) {
  QVector<QString> specs{SP_COLUMN::CHECK_COLUMN, "代码:string", "名称:string"};
  Rows rows{{"1", "600000", "浦发银行"}, {"0", "000001", "平安银行"}};
  XTableModel model(specs, &rows);
  const QString text = model.exportText();
  // Each cell has a tab before it and a comma after it. Line breaks stand between rows, with none
  // after the last.
  EXPECT_EQ(text, QString::fromUtf8("\t代码,\t名称,\n\t600000,\t浦发银行,\n\t000001,\t平安银行,"));
  QTemporaryDir dir;
  const QString path = dir.filePath("out.csv");
  ASSERT_TRUE(XTableModel::writeExport(path, text));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), text);
  file.close();
  // A write that cannot finish (the file-size limit stands for a full
  // disk) leaves the earlier file byte for byte.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // Only the soft limit is lowered; an ordinary process may raise that again up to the hard limit,
  // which the restore below relies on. The 200 characters written are well over these 16 bytes.
  small.rlim_cur = 16;
  // By default SIGXFSZ ends the process. Ignored, it lets the oversized write return an error that
  // writeExport can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool wrote = XTableModel::writeExport(path, QString(200, QLatin1Char('x')));
  // Limit and handler are put back before the result is checked, so that test output and later
  // tests can write files again.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(wrote);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), text);
}

}  // namespace
