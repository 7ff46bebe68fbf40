// The credit grid over its model: model indexes in its signals, display
// order after a sort, best fit (bounded, refit after every publish), column
// editors, the cell button and the decimal text it draws.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "common/controls/zo_trade_page.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"

// The factory is declared by hand. With C linkage its name carries no parameter types, so the
// linker would not notice a mismatch: this line has to be kept equal to the definition.
extern "C" CZoTradePage* CreateModuleWidget(QString type, QString params, QelmTrade::ITrade* trade);

namespace {

using CreditGrid::GridView;
using orvex::testing::RecordingDevice;

const QList<CreditGrid::DataType> kTypes{CreditGrid::CheckType, CreditGrid::TextType, CreditGrid::DecimalType};

// A model and a view over it, joined the way a page does it. The view is declared last, so it is
// destroyed before the model it shows.
struct Grid {
  Grid() {
    model.setHeaderList({"选择", "证券名称", "价格"}, Qt::Horizontal);
    model.setDataType(kTypes);
    view.setDataModel(&model, kTypes);
    view.resize(420, 260);
  }
  // Replaces the rows instead of adding to them: setting the count to 0 makes addDeqeue() start
  // again at the first row, and updateGrid() publishes the result. An empty list therefore leaves
  // an empty grid.
  void fill(const QList<QStringList>& rows) {
    model.m_rowCount = 0;
    for (const QStringList& row : rows) model.addDeqeue(row);
    model.updateGrid();
  }
  // Takes a row as displayed, not a model row. After a sort the two differ.
  QPoint cellCentre(int viewRow, int column) {
    return view.visualRect(view.model()->index(viewRow, column)).center();
  }
  ComDataModel model;
  GridView view;
};

// The texts a delegate draws for one view cell.
QStringList drawnTexts(GridView& view, const QModelIndex& viewIndex, int width = 200) {
  RecordingDevice device(QSize(width, 40));
  QPainter painter(&device);
  QStyleOptionViewItem option;
  // initFrom() sets the rectangle to that of the whole view and leaves the font of an item option
  // alone, so both are set afterwards.
  option.initFrom(&view);
  option.rect = QRect(0, 0, width, 30);
  option.font = view.font();
  option.fontMetrics = view.fontMetrics();
  view.itemDelegate()->paint(&painter, option, viewIndex);
  painter.end();
  QStringList texts;
  for (const auto& record : device.recordsOf(RecordingDevice::Kind::Text)) texts << record.text;
  return texts;
}

TEST(GridView, DecimalsAreDrawnWithTheirDecimalsWithoutExponentOrRounding) {
  Grid grid;
  grid.fill({{"0", "a", "1234567.89"}, {"0", "b", "0.000125"}, {"0", "c", "12.50"}, {"0", "d", "1e21"},
             {"0", "e", "9440"}, {"0", "f", "--"}});
  // The index comes from the view's own model, and the delegate draws into a rectangle `width`
  // wide. Too narrow a width would give an elided text instead of the number.
  const auto drawn = [&](int row, int width = 200) {
    return drawnTexts(grid.view, grid.view.model()->index(row, 2), width);
  };
  EXPECT_EQ(drawn(0), QStringList{"1234567.89"});
  EXPECT_EQ(drawn(2), QStringList{"12.50"});
  // 1e21 is written out as a 1 with 21 zeros and two decimals, 25 characters in all, which is why
  // it gets a width of 400.
  EXPECT_EQ(drawn(3, 400), QStringList{"1000000000000000000000.00"});
  EXPECT_EQ(drawn(4), QStringList{"9440.00"});
  EXPECT_EQ(drawn(5), QStringList{"--"});
  // 0.000125 needs six decimals. Row 1 is checked only now, when the column allows that many.
  grid.model.setDecimals(2, 6);
  EXPECT_EQ(drawn(1), QStringList{"0.000125"});

  // Sorted by value, not by the text drawn; a text that is no number after
  // every number.
  grid.fill({{"0", "a", "9440.00"}, {"0", "b", "100.00"}, {"0", "c", "--"}, {"0", "d", "1000"}});
  grid.view.column(2)->setSortOrder(CreditGrid::SortAscending);
  // 100 (row 1), 1000 (row 3), 9440 (row 0), then "--" (row 2). By character code "--" would come
  // first, since '-' sorts before the digits. Descending turns the whole order round, so there
  // "--" leads.
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{1, 3, 0, 2}));
  grid.view.column(2)->setSortOrder(CreditGrid::SortDescending);
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{2, 0, 3, 1}));
}

TEST(GridView, ClicksCarryModelIndexesAndSortingKeepsTheMapping) {
  Grid grid;
  // The tester watches the model the view really uses, not ComDataModel directly. It checks that
  // model at each signal, and Fatal ends the process at the first inconsistency, so the sorts and
  // publishes below are covered too.
  QAbstractItemModelTester tester(grid.view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  grid.fill({{"0", "丙", "3.5"}, {"0", "甲", "10"}, {"0", "乙", "-2"}, {"0", "丁", "3.5"}});
  grid.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view, orvex::testing::kEventMs));
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{0, 1, 2, 3}));

  // A click on the price caption sorts ascending, numerically, equal rows in model order.
  QHeaderView* header = grid.view.horizontalHeader();
  const QPoint caption(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
  EXPECT_GT(header->height(), grid.view.fontMetrics().height()) << "captions answered for every role";
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, caption);
  // The prices are 3.5, 10, -2 and 3.5 for rows 0 to 3. Ascending gives -2 (2), 3.5 (0), 3.5 (3),
  // 10 (1). Descending is not the plain reverse: the equal rows 0 and 3 keep their order, where a
  // reversal would give 1, 3, 0, 2.
  const QVector<int> ascending{2, 0, 3, 1};
  const QVector<int> descending{1, 0, 3, 2};
  const QVector<int> shown = grid.view.displayedRows();
  ASSERT_TRUE(shown == ascending || shown == descending) << "sorted by price";
  // Either direction is accepted from the first click; a second click is sent only if it was
  // descending, and has to turn the order round.
  if (shown != ascending) QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, caption);
  EXPECT_EQ(grid.view.displayedRows(), ascending);
  grid.view.column(2)->setSortOrder(CreditGrid::SortDescending);
  EXPECT_EQ(grid.view.displayedRows(), descending) << "equal prices keep their model order";
  // The clicks below need a display order that differs from the model order, or a view index in a
  // signal would go unnoticed.
  grid.view.column(2)->setSortOrder(CreditGrid::SortAscending);

  QSignalSpy clicked(&grid.view, &GridView::cellClicked);
  QSignalSpy doubled(&grid.view, &GridView::cellDoubleClicked);
  // The first row on screen is model row 2 in this order. The index in the signal has to name that
  // row and belong to ComDataModel, so a slot can use it on the model without mapping.
  QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellCentre(0, 1));
  ASSERT_EQ(clicked.count(), 1);
  const QModelIndex first = clicked.at(0).at(0).toModelIndex();
  EXPECT_EQ(first.model(), &grid.model);
  EXPECT_EQ(first.row(), 2);
  EXPECT_EQ(first.column(), 1);
  EXPECT_EQ(grid.model.getData(first.row(), 1), "乙");
  QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellCentre(3, 2));
  // The last displayed row holds the highest price, 10, which is model row 1.
  QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellCentre(3, 2));
  ASSERT_GE(doubled.count(), 1);
  EXPECT_EQ(doubled.last().at(0).toModelIndex().row(), 1);

  // Publishing keeps the order by the new values; fewer rows are sorted afresh.
  grid.fill({{"0", "x", "9"}, {"0", "y", "1"}, {"0", "z", "5"}, {"0", "w", "7"}, {"0", "v", "0"}});
  // The sort by price is still on and is applied to the new values: 0 (row 4), 1 (row 1), 5 (row
  // 2), 7 (row 3), 9 (row 0).
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{4, 1, 2, 3, 0}));
  // Going from five rows to two must not leave the old order with rows 2 to 4 in it. The new order
  // is 2 (row 1), 8 (row 0).
  grid.fill({{"0", "y", "8"}, {"0", "x", "2"}});
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{1, 0}));
  EXPECT_EQ(grid.view.model()->index(0, 1).data().toString(), "x");
  // Without a sort the view goes back to the model order.
  grid.view.column(2)->setSortOrder(CreditGrid::SortNone);
  EXPECT_EQ(grid.view.displayedRows(), (QVector<int>{0, 1}));
  grid.fill({});
  EXPECT_TRUE(grid.view.displayedRows().isEmpty());
}

// Column widths have to follow the texts at each publish, both when the row count falls and when
// it stays the same, and shrink again when a long text has gone.
TEST(GridView, RefitsAfterEveryPublishAndRemovalAndPaintsTheNewTexts) {
  Grid grid;
  grid.fill({{"0", "a", "1"}, {"0", "b", "1"}, {"0", "c", "1"}, {"0", "d", "1"}, {"0", "e", "1"}});
  grid.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view, orvex::testing::kEventMs));
  const int narrow = grid.view.columnWidth(1);
  const QString wide = QStringLiteral("中国石油天然气股份有限公司长名称");
  // Three rows restaged: only a removal is signalled, the view refits on it.
  grid.fill({{"0", wide, "1"}, {"0", "b", "1"}, {"0", "c", "1"}});
  EXPECT_EQ(grid.view.model()->rowCount(), 3);
  const int fitted = grid.view.columnWidth(1);
  EXPECT_GE(fitted, grid.view.fontMetrics().horizontalAdvance(wide));
  EXPECT_GT(fitted, narrow);
  RecordingDevice device(grid.view.size());
  // Only the viewport is rendered. The header is a widget of its own, so no caption gets among the
  // texts. The long name is found whole because the column was widened for it, and "d" went with
  // the removed rows.
  grid.view.viewport()->render(&device);
  QStringList texts;
  for (const auto& record : device.recordsOf(RecordingDevice::Kind::Text)) texts << record.text;
  EXPECT_TRUE(texts.contains(wide)) << texts.join("|").toStdString();
  EXPECT_FALSE(texts.contains("d"));

  // The same count: data and layout change, refit again.
  grid.fill({{"0", "a", "1"}, {"0", "b", "1"}, {"0", "c", "1"}});
  EXPECT_LT(grid.view.columnWidth(1), fitted);
  // The contents alone would now ask for less than `fitted`. The minimum set here is larger, so
  // best fit has to stop at exactly that width.
  grid.view.column(1)->setMinimumWidth(fitted + 40);
  grid.view.bestFit();
  EXPECT_EQ(grid.view.columnWidth(1), fitted + 40);
}

// The model has four times as many rows as a best fit may measure. A wide text at three times the
// bound must leave the width alone, and one at half the bound must widen the column.
TEST(GridView, BestFitMeasuresABoundedNumberOfRows) {
  QStandardItemModel model(CreditGrid::kFitRows * 4, 2);
  model.setHorizontalHeaderLabels({"代码", "名称"});
  for (int r = 0; r < model.rowCount(); ++r) {
    model.setItem(r, 0, new QStandardItem("1"));
    model.setItem(r, 1, new QStandardItem("x"));
  }
  GridView view;
  // No column types are given here, and a plain QStandardItemModel serves as well as ComDataModel.
  view.setDataModel(&model);
  // Taken while each cell in the column holds a single "x", as the width to compare with.
  const int base = view.columnWidth(1);
  const QString wide(12, QChar('W'));
  model.item(CreditGrid::kFitRows * 3, 1)->setText(wide);
  view.column(1)->bestFit();
  EXPECT_EQ(view.columnWidth(1), base) << "a row past the bound is not measured";
  model.item(CreditGrid::kFitRows / 2, 1)->setText(wide);
  view.column(1)->bestFit();
  EXPECT_GE(view.columnWidth(1), view.fontMetrics().horizontalAdvance(wide));
}

// A text wider than a best fit gives a column is elided in its cell and
// shown whole as the cell's tooltip; a text that fits has none.
TEST(GridView, ALongTextIsElidedWithATooltipAndTheCaptionStaysWhole) {
  Grid grid;
  const QString remark = QString("目前未盈利,存在投票权差异,具有协议控制架构,注册制").repeated(2);
  grid.fill({{"0", remark, "1"}, {"0", "短", "2"}});
  grid.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view, orvex::testing::kEventMs));
  EXPECT_EQ(grid.view.columnWidth(1), CreditGrid::kMaxFitWidth) << "capped for the long text";
  EXPECT_GE(grid.view.columnWidth(2), grid.view.horizontalHeader()->sectionSizeHint(2)) << "the caption whole";
  // Drawn at the width the column really got, so the ellipsis (U+2026) comes from the cap and not
  // from a width chosen by the test.
  const QString drawn = drawnTexts(grid.view, grid.view.model()->index(0, 1), grid.view.columnWidth(1)).join("");
  EXPECT_TRUE(drawn.contains(QChar(0x2026))) << qPrintable(drawn);
  EXPECT_LT(drawn.size(), remark.size());

  // The tooltip event of a cell: whether the grid took it.
  const auto asked = [&](int row) {
    // The event carries the position twice, in viewport and in screen coordinates. It goes to the
    // viewport because an item view receives its tooltip events there, and sendEvent() returns
    // only after it was handled, so the answer can be read at once.
    const QRect cell = grid.view.visualRect(grid.view.model()->index(row, 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.view.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(grid.view.viewport(), &help);
    return help.isAccepted();
  };
  EXPECT_TRUE(asked(0));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), remark);
  EXPECT_FALSE(asked(1)) << "a text that fits has no tooltip";
}

TEST(GridView, ColumnsFoundHiddenAndShown) {
  Grid grid;
  grid.fill({{"0", "a", "1"}});
  EXPECT_EQ(grid.view.columnByCaption("价格"), grid.view.column(2));
  EXPECT_EQ(grid.view.column(2)->caption(), "价格");
  EXPECT_EQ(grid.view.columnByCaption("没有"), nullptr);
  // A column number below zero gives null rather than a column, and a type asked for past the last
  // column falls back to text.
  EXPECT_EQ(grid.view.column(-1), nullptr);
  EXPECT_EQ(grid.view.dataType(2), CreditGrid::DecimalType);
  EXPECT_EQ(grid.view.dataType(7), CreditGrid::TextType);
  grid.view.column(1)->setVisible(false);
  // The state is read from the table view as well as from the column object, since both have to
  // agree.
  EXPECT_TRUE(grid.view.isColumnHidden(1));
  EXPECT_FALSE(grid.view.column(1)->isVisible());
  grid.view.column(1)->setVisible(true);
  EXPECT_FALSE(grid.view.isColumnHidden(1));
}

// Runs the steps a page takes: a click on the cell's button gives a model index, and the page
// opens the editor with it. The button and the editor share the cell, so the editor must stop
// short of the button.
TEST(GridView, NumericEditorCellButtonAndCellFocus) {
  Grid grid;
  // Marks the price column as editable before the editor is asked for.
  grid.model.setEditCols({2});
  grid.fill({{"0", "a", "100"}, {"0", "b", "250"}});
  CreditGrid::GridColumn* quantity = grid.view.column(2);
  quantity->setEditorType(CreditGrid::EditorType::Numeric);
  CreditGrid::NumericEditorSettings& editor = quantity->editorRepository();
  // With no decimals, the 250 of row 1 is shown as a whole number, and an arrow key or click
  // changes it by 100.
  editor.decimals = 0;
  editor.step = 100;
  editor.maximum = 100000000;
  editor.selectAllOnOpen = true;
  quantity->addButton(QIcon(":/tradeEdit"));
  grid.view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid.view, orvex::testing::kEventMs));

  QSignalSpy pressed(quantity, &CreditGrid::GridColumn::buttonClicked);
  QSignalSpy created(&grid.view, &GridView::editorCreated);
  const QRect cell = grid.view.visualRect(grid.view.model()->index(1, 2));
  // buttonRect() works out the button's place from the cell's rectangle, so the click is aimed
  // through the same calculation that the last check of this test uses.
  QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, quantity->buttonRect(cell).center());
  ASSERT_EQ(pressed.count(), 1);
  const QModelIndex at = pressed.at(0).at(0).toModelIndex();
  EXPECT_EQ(at.model(), &grid.model);
  EXPECT_EQ(at.row(), 1);
  EXPECT_EQ(created.count(), 0) << "the button does not open the editor by itself";

  // The row and column of the signal are passed on as they are, so setCellFocus() takes model
  // positions, not displayed ones.
  grid.view.setCellFocus(at.row(), at.column(), true);
  ASSERT_EQ(created.count(), 1);
  // The signal carries the editor first and the index second.
  EXPECT_EQ(created.at(0).at(1).toModelIndex().row(), 1);
  auto* spin = qobject_cast<QDoubleSpinBox*>(created.at(0).at(0).value<QWidget*>());
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->value(), 250);
  EXPECT_EQ(spin->singleStep(), 100);
  EXPECT_EQ(spin->decimals(), 0);
  EXPECT_EQ(spin->maximum(), 100000000);
  auto* text = spin->findChild<QLineEdit*>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->selectedText(), text->text()) << "the whole text is selected";
  // currentIndex() belongs to the view's own model. The model index has to go through toView()
  // before the two can be equal.
  EXPECT_EQ(grid.view.currentIndex(), grid.view.toView(grid.model.index(1, 2)));
  EXPECT_LT(spin->geometry().right(), quantity->buttonRect(cell).left()) << "the button stays visible";
}

// Only the cell (0, 0) gets an item; the other three have no data at all. The default therefore
// shows at (1, 0), in the adapted column, while (1, 1) stays invalid and (0, 0) keeps its own "1".
TEST(GridView, AnAdaptedDelegateWithADefaultEditValue) {
  QStandardItemModel model(2, 2);
  model.setItem(0, 0, new QStandardItem("1"));
  GridView view;
  view.setDataModel(&model, {CreditGrid::CheckType, CreditGrid::TextType});
  CheckDelegate check;
  view.column(0)->setEditorType(CreditGrid::EditorType::DelegateAdapter);
  view.column(0)->setDelegate(&check, 0);
  EXPECT_EQ(view.model()->index(1, 0).data(Qt::EditRole), QVariant(0)) << "the default where the model has none";
  EXPECT_EQ(view.model()->index(0, 0).data(Qt::EditRole).toString(), "1");
  EXPECT_FALSE(view.model()->index(1, 1).data(Qt::EditRole).isValid()) << "only in the adapted column";
  // The adapted delegate paints the cell: a picture, no text.
  RecordingDevice device(QSize(60, 30));
  QPainter painter(&device);
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 60, 30);
  // The view's single delegate is asked to paint, and it passes the cell on to the check delegate
  // set for column 0.
  view.itemDelegate()->paint(&painter, option, view.model()->index(0, 0));
  painter.end();
  EXPECT_EQ(device.recordsOf(RecordingDevice::Kind::Image).size(), 1);
  EXPECT_TRUE(device.recordsOf(RecordingDevice::Kind::Text).isEmpty());
}

// The order matters, since a loaded language stays until the next one: English first, so that the
// Chinese texts can only come from the second load, and the unknown "xx" last, which must leave
// them in place. A key without a translation is returned as it is.
TEST(GridView, ItsTextsInChineseAndEnglish) {
  EXPECT_TRUE(CreditGrid::loadTranslation("en"));
  EXPECT_EQ(CreditGrid::text("Sort Ascending"), "Sort Ascending");
  EXPECT_TRUE(CreditGrid::loadTranslation("cn"));
  EXPECT_EQ(CreditGrid::text("Sort Ascending"), "升序排序");
  EXPECT_EQ(CreditGrid::text("Best Fit"), "最佳列宽");
  EXPECT_FALSE(CreditGrid::loadTranslation("xx"));
  EXPECT_EQ(CreditGrid::text("Sort Descending"), "降序排序") << "an unknown language changes nothing";
  EXPECT_EQ(CreditGrid::text("not a grid text"), "not a grid text");
}

// The factory's first set-up step loads them: a process of its own, as
// the set-up runs once per process.
TEST(GridView, TheFactoryLoadsTheChineseTexts) {
  // In this style the child starts the test program afresh instead of going on from a fork, so no
  // set-up done by earlier tests is carried into it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // English is loaded first, so a Chinese text afterwards can only come from the factory. The exit
  // code tells the failures apart: 1 for no page, 2 for a text that is not the Chinese one, 0 when
  // both are right. std::_Exit() ends the child at once, without running destructors.
  EXPECT_EXIT(
      {
        CreditGrid::loadTranslation("en");
        std::unique_ptr<CZoTradePage> page(
            CreateModuleWidget("margin_buy", R"({"custid":"120000888"})", nullptr));
        std::_Exit(!page ? 1 : CreditGrid::text("Sort Ascending") != QStringLiteral("升序排序") ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
