// The credit grids' item model: staging and publishing rows with exactly
// the notifications views rely on, typed roles, flags, the colour rules and
// the numeric editors it gives a grid.
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSignalSpy>

#include <memory>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"

namespace {

using CreditGrid::DataType;

const QStringList kHeaders{"选择", "证券代码", "成交价格", "数量"};
const QList<DataType> kTypes{CreditGrid::CheckType, CreditGrid::TextType, CreditGrid::DecimalType,
                             CreditGrid::IntegerType};

// The four columns have four different types, in the order of kTypes, so one model covers check,
// text, decimal and integer cells.
std::unique_ptr<ComDataModel> makeModel() {
  auto model = std::make_unique<ComDataModel>();
  model->setHeaderList(kHeaders, Qt::Horizontal);
  model->setDataType(kTypes);
  return model;
}

// Setting m_rowCount to 0 makes the new rows overwrite the held ones from the top; rows beyond
// them stay held until updateGrid. Row 2 staged with tag B holds "0", "B2", "2.5" and "200".
// Publishing is left to the caller, so a test can look at the state between.
void stage(ComDataModel& model, int rows, const QString& tag) {
  model.m_rowCount = 0;
  for (int r = 0; r < rows; ++r)
    model.addDeqeue({"0", QString("%1%2").arg(tag).arg(r), QString::number(r + 0.5), QString::number(r * 100)});
}

// Every notification the model sends, in order, as one line each.
struct Journal {
  // The lambdas keep a pointer to this journal and have no receiver object that would end the
  // connections. The journal therefore must not be moved, and the model may send none of these
  // signals after it is destroyed.
  explicit Journal(QAbstractItemModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int f, int l) {
      lines << QString("insert %1..%2").arg(f).arg(l);
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int f, int l) {
      lines << QString("remove %1..%2").arg(f).arg(l);
    });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [this](const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles) {
                       lines << QString("data (%1,%2)-(%3,%4) roles %5")
                                    .arg(tl.row()).arg(tl.column()).arg(br.row()).arg(br.column())
                                    .arg(roles.size());
                     });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { lines << "layout"; });
    QObject::connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, [this] { lines << "about layout"; });
  }
  // Hands the lines over and leaves the journal empty, so that each comparison sees only what was
  // sent since the one before.
  QStringList take() { return std::exchange(lines, {}); }
  QStringList lines;
};

TEST(ComDataModel, PublishesOnlyTheDifferenceUnderTheModelTester) {
  auto model = makeModel();
  // The tester checks the model's rules while the signals arrive, and Fatal stops the program at
  // the first broken one.
  QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  Journal journal(*model);

  stage(*model, 5, "A");
  EXPECT_EQ(model->rowCount(), 5) << "staged rows count before updateGrid";
  EXPECT_TRUE(journal.lines.isEmpty());
  model->updateGrid();
  // The new rows are inserted before their data is announced. "roles 0" is an empty role list,
  // which by Qt's convention means that any role may have changed.
  EXPECT_EQ(journal.take(), (QStringList{"insert 0..4", "data (0,0)-(4,3) roles 0", "layout"}));

  stage(*model, 3, "B");
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->getData(4, 1), "A4") << "held until updateGrid trims it";
  model->updateGrid();
  // A publication with fewer rows sends only the removal, without the data and layout signals that
  // follow when the count stays the same or grows.
  EXPECT_EQ(journal.take(), (QStringList{"remove 3..4"}));
  EXPECT_EQ(model->heldRows(), 3);
  EXPECT_EQ(model->getData(2, 1), "B2");
  EXPECT_EQ(model->getData(3, 1), "");

  stage(*model, 3, "C");
  model->updateGrid();
  EXPECT_EQ(journal.take(), (QStringList{"data (0,0)-(2,3) roles 0", "layout"}));
  EXPECT_EQ(model->data(model->index(1, 1)).toString(), "C1");

  stage(*model, 6, "D");
  model->updateGrid();
  // Only the three additional rows are inserted, but the data signal covers all six, since the
  // first three were overwritten as well.
  EXPECT_EQ(journal.take(), (QStringList{"insert 3..5", "data (0,0)-(5,3) roles 0", "layout"}));

  stage(*model, 0, "");
  model->updateGrid();
  EXPECT_EQ(journal.take(), (QStringList{"remove 0..5"}));
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(model->heldRows(), 0);
}

// A walk's second publication that shows far fewer rows than the first
// trims the rest at once for views, and frees them a share per turn of the
// event loop; a model destroyed meanwhile frees what is left.
TEST(ComDataModel, TrimmedRowsAreFreedOverLaterTurns) {
  constexpr int kRows = 30000;
  auto model = makeModel();
  stage(*model, kRows, "A");
  model->updateGrid();
  // Cells held here too: the model's copy is gone once the row is freed
  // (the rows go from the last one back).
  QString last = model->getData(kRows - 1, 1), first = model->getData(2, 1);
  ASSERT_EQ(first, "A2");
  // isDetached is false as long as another QString shares the same text. These two copies
  // therefore show, without looking into the model, when its own copy of a row is destroyed.
  EXPECT_FALSE(last.isDetached());
  EXPECT_FALSE(first.isDetached());

  stage(*model, 2, "B");
  model->updateGrid();
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->heldRows(), 2);
  EXPECT_EQ(model->getData(1, 1), "B1");
  EXPECT_EQ(model->getData(2, 1), "");
  EXPECT_FALSE(last.isDetached()) << "freed while the views were told";
  QCoreApplication::processEvents();
  EXPECT_TRUE(last.isDetached());
  // Row 2 is the first one trimmed and, as rows go from the last one back, the last to be freed.
  // It still being shared after one turn proves that work is left.
  EXPECT_FALSE(first.isDetached()) << "one turn frees a share, not every row";
  // The limit of 100 turns makes the test fail rather than hang if the freeing ever stops.
  for (int turn = 0; turn < 100 && !first.isDetached(); ++turn) QCoreApplication::processEvents();
  EXPECT_TRUE(first.isDetached()) << "the trimmed rows were never freed";

  stage(*model, kRows, "C");
  model->updateGrid();
  QString held = model->getData(kRows - 1, 1);
  stage(*model, 0, "");
  model->updateGrid();
  EXPECT_EQ(model->heldRows(), 0);
  // No events run between the trim and this reset, so the rows are still waiting to be freed and
  // the model's destruction has to release them.
  model.reset();
  EXPECT_TRUE(held.isDetached());
}

TEST(ComDataModel, AnEmptyPublishStillSignalsWithInvalidCorners) {
  auto model = makeModel();
  QSignalSpy data(model.get(), &QAbstractItemModel::dataChanged);
  QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
  // Going from no rows to no rows counts as an unchanged number, so the data and layout signals
  // are sent although there is no cell for their corners to name.
  model->updateGrid();
  ASSERT_EQ(data.count(), 1);
  EXPECT_FALSE(data.at(0).at(0).toModelIndex().isValid());
  EXPECT_FALSE(data.at(0).at(1).toModelIndex().isValid());
  EXPECT_EQ(layout.count(), 1);
}

TEST(ComDataModel, CellsOutOfRangeAreIgnored) {
  auto model = makeModel();
  stage(*model, 2, "A");
  model->updateGrid();
  // One step past each edge: row -1, row 2 of two rows and column 4 of four. None may write
  // anywhere, and reading such a cell gives an empty text.
  model->setData(-1, 1, "x");
  model->setData(2, 1, "x");
  model->setData(0, 4, "x");
  EXPECT_EQ(model->getData(0, 4), "");
  EXPECT_EQ(model->getData(2, 0), "");
  EXPECT_EQ(model->getData(0, 1), "A0");
  model->setData(1, 1, "changed");
  EXPECT_EQ(model->getData(1, 1), "changed");
  // A short row grows to hold the cell.
  model->m_rowCount = 0;
  // The row has one cell. Writing column 3 extends it to four, and the cells in between, such as
  // column 2, become empty texts.
  model->addDeqeue({"1"});
  model->updateGrid();
  model->setData(0, 3, "700");
  EXPECT_EQ(model->getData(0, 3), "700");
  EXPECT_EQ(model->getData(0, 2), "");
  EXPECT_FALSE(model->setData(model->index(0, 4), "x"));
  EXPECT_FALSE(model->index(0, 4).isValid());
  // The model is a flat table: a cell is no parent, so it has no rows, no children and no valid
  // index below it.
  EXPECT_FALSE(model->index(0, 0, model->index(0, 0)).isValid());
  EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
  EXPECT_FALSE(model->hasChildren(model->index(0, 0)));
  EXPECT_TRUE(model->hasChildren());
}

TEST(ComDataModel, RolesGiveTypedValuesFlagsAndHeaders) {
  auto model = makeModel();
  model->setEditCols({3});
  model->m_rowCount = 0;
  model->addDeqeue({"1", "600000", "12.50", "300"});
  // This row has no number in its decimal and integer columns, to set the shown text apart from
  // the roles that need a value.
  model->addDeqeue({"0", "000001", "--", "abc"});
  model->updateGrid();
  struct Case {
    int row, col, role;
    QVariant expected;
  } const cases[] = {
      {0, 0, Qt::DisplayRole, true},       {1, 0, Qt::DisplayRole, false},
      // A cell that holds no number shows as written, never as a zero.
      {0, 2, Qt::DisplayRole, "12.50"},    {0, 2, Qt::EditRole, 12.5},
      {1, 2, Qt::DisplayRole, "--"},       {1, 2, Qt::EditRole, QStringLiteral("--")},
      {0, 2, CreditGrid::SortRole, 12.5},  {1, 2, CreditGrid::SortRole, QVariant()},
      {0, 3, Qt::DisplayRole, 300},        {1, 3, Qt::DisplayRole, QStringLiteral("abc")},
      {1, 1, Qt::DisplayRole, "000001"},   {0, 1, Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter)},
      {0, 0, Qt::CheckStateRole, 1},       {1, 0, Qt::CheckStateRole, 0},
      {0, 1, Qt::CheckStateRole, QVariant()}, {0, 1, Qt::DecorationRole, QVariant()},
      {0, 1, Qt::ForegroundRole, QVariant()},
  };
  for (const Case& c : cases) {
    const QVariant got = model->data(model->index(c.row, c.col), c.role);
    EXPECT_EQ(got, c.expected) << c.row << "," << c.col << " role " << c.role;
    // The type is compared on its own because QVariant's comparison may convert: 300 and "300"
    // could pass as equal although a view treats them differently.
    EXPECT_EQ(got.userType(), c.expected.userType()) << c.row << "," << c.col << " role " << c.role;
  }
  // 35 is selectable (1), editable (2) and enabled (32). Only column 3 was given to setEditCols,
  // so column 1 has 33, the same without editable.
  EXPECT_EQ(int(model->flags(model->index(0, 3))), 35);
  EXPECT_EQ(int(model->flags(model->index(0, 1))), 33);
  EXPECT_EQ(int(model->flags(QModelIndex())), 0);
  // The vertical orientation answers from the list that was set for the horizontal one.
  EXPECT_EQ(model->headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), "数量");
  // Alignment does not depend on the section existing: section 9 of four still gives 2,
  // Qt::AlignRight, while the text of section 4 below is invalid.
  EXPECT_EQ(model->headerData(9, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 2);
  EXPECT_FALSE(model->headerData(4, Qt::Horizontal).isValid());
  // A column past the type list is text.
  model->setDataType({CreditGrid::CheckType});
  EXPECT_EQ(model->data(model->index(0, 2)).toString(), "12.50");

  QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
  // The number arrives as an int and is stored as the text "450". One signal is sent whose two
  // corners are both this cell, so views repaint nothing else.
  EXPECT_TRUE(model->setData(model->index(1, 3), 450, Qt::EditRole));
  EXPECT_EQ(model->getData(1, 3), "450");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(1, 3));
  EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model->index(1, 3));
}

// A decimal column shows the decimals of its field: a price those of the
// row's security (by its code and market), any other number two; a text
// that is no number stays as it is. Edit and sort roles give the number.
TEST(ComDataModel, DecimalColumnsShowTheDecimalsOfTheirField) {
  struct Case {
    const char* field;
    const char* code;
    const char* market;
    const char* text;
    const char* shown;
  } const cases[] = {
      {"orderprice", "600000", "1", "9.8", "9.80"},
      {"matchprice", "600000", "1", "10.236", "10.24"},
      {"matchprice", "510050", "1", "2.5", "2.500"},
      {"matchprice", "159915", "2", "1.2", "1.200"},
      {"matchprice", "900901", "D", "0.35", "0.350"},
      {"lastprice", "00700", "5", "350.2", "350.200"},
      {"orderprice", "", "", "9.8", "9.80"},
      {"profcostprice", "300750", "2", " 101.5 ", "101.50"},
      {"matchamt", "600000", "1", "9440", "9440.00"},
      {"matchamt", "510050", "1", "9440.00", "9440.00"},
      {"fundeffect", "600000", "1", "-100", "-100.00"},
      {"fundbal", "", "", "123456789.5", "123456789.50"},
      {"fundbal", "", "", "1e3", "1000.00"},
      {"matchamt", "600000", "1", "--", "--"},
      {"matchamt", "600000", "1", "", ""},
      {"orderprice", "600000", "1", "abc", "abc"},
      // Exact: doubles show 24691357802469134336.00 and 10.28 (10.285 is
      // 10.28499999… as a double); halves away from zero.
      {"matchamt", "", "", "24691357802469135780", "24691357802469135780.00"},
      {"matchprice", "600000", "1", "10.285", "10.29"},
      {"fundbal", "", "", "-0.125", "-0.13"},
      {"fundbal", "", "", "-0.001", "0.00"},
      // No finite number: no figure at all.
      {"matchamt", "600000", "1", "nan", "--"},
      {"matchamt", "600000", "1", "-inf", "--"},
      {"fundbal", "", "", "1e999", "--"},
  };
  for (const Case& c : cases) {
    ComDataModel model;
    model.setHeaderList({"证券代码", "市场", "数值"}, Qt::Horizontal);
    model.setDataType({CreditGrid::TextType, CreditGrid::TextType, CreditGrid::DecimalType});
    // The names stand in column order and also tell the model where the code and the market are;
    // both decide the decimals of a price. So 2.5 shows as 2.500 for 510050 but 9440 as 9440.00,
    // since matchamt is no price.
    model.setFieldDecimals({"stkcode", "market", QString::fromLatin1(c.field)});
    model.m_rowCount = 0;
    model.addDeqeue({c.code, c.market, QString::fromUtf8(c.text)});
    model.updateGrid();
    const QModelIndex cell = model.index(0, 2);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
    EXPECT_EQ(model.displayText(0, 2), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
    bool number = false;
    const double value = QString::fromUtf8(c.text).trimmed().toDouble(&number);
    number = number && std::isfinite(value);
    EXPECT_EQ(cell.data(CreditGrid::SortRole), number ? QVariant(value) : QVariant()) << c.text;
    EXPECT_DOUBLE_EQ(cell.data(Qt::EditRole).toDouble(), number ? value : 0.0) << c.text;
    EXPECT_EQ(model.getData(0, 2), QString::fromUtf8(c.text)) << "the cell keeps its text";
  }
}

// Without a field list a decimal column shows two decimals; a price column
// without a code column too; set counts are kept within 0 to 10.
TEST(ComDataModel, DecimalsWithoutFieldsAndSetByHand) {
  ComDataModel model;
  model.setHeaderList({"金额", "价格", "比例", "名称"}, Qt::Horizontal);
  model.setDataType({CreditGrid::DecimalType, CreditGrid::DecimalType, CreditGrid::DecimalType,
                     CreditGrid::TextType});
  // Two names for four columns: the last two have no field. Column 2 takes its decimals from
  // setDecimals, and column 3 is text, which no decimals apply to.
  model.setFieldDecimals({"amount", "price"});
  model.setDecimals(2, 4);
  model.m_rowCount = 0;
  model.addDeqeue({"100", "3.1", "0.0860", "9.5"});
  model.updateGrid();
  EXPECT_EQ(model.index(0, 0).data().toString(), "100.00");
  EXPECT_EQ(model.index(0, 1).data().toString(), "3.10") << "no code column: two";
  EXPECT_EQ(model.index(0, 2).data().toString(), "0.0860");
  EXPECT_EQ(model.index(0, 3).data().toString(), "9.5") << "a text column as written";
  // 99 is cut to 10, so 0.0860 is filled up to ten digits; below, -3 is raised to 0 and the same
  // value rounds to "0".
  model.setDecimals(2, 99);
  EXPECT_EQ(model.index(0, 2).data().toString(), "0.0860000000");
  model.setDecimals(2, -3);
  EXPECT_EQ(model.index(0, 2).data().toString(), "0");
}

TEST(ComDataModel, ColourRulesWithAndWithoutAFunction) {
  const QColor up(255, 0, 0), level(128, 128, 128), down(0, 160, 0);
  auto model = makeModel();
  model->m_rowCount = 0;
  // Column 1 decides the colour: 买入 and a number above zero give the up colour, 卖出 and one below
  // zero the down colour, and 0 gives none, not even the level colour.
  for (const char* side : {"买入", "-3.2", "0", "卖出", "2"}) model->addDeqeue({"0", side, "1.5", "100"});
  model->updateGrid();
  auto colour = [&](int row, int col) { return model->data(model->index(row, col), Qt::ForegroundRole); };
  EXPECT_FALSE(colour(0, 1).isValid()) << "no rule, no colour";

  model->setColorBase(1, up, level, down, true, nullptr);
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(colour(0, col), QVariant(up)) << "whole row, column " << col;
    EXPECT_EQ(colour(1, col), QVariant(down)) << col;
    EXPECT_FALSE(colour(2, col).isValid()) << col;
    EXPECT_EQ(colour(3, col), QVariant(down)) << col;
    EXPECT_EQ(colour(4, col), QVariant(up)) << col;
  }
  // A second rule clears whole-row mode, even when it asks for it.
  model->setColorBase(1, up, level, down, true, nullptr);
  EXPECT_EQ(colour(0, 1), QVariant(up));
  EXPECT_FALSE(colour(0, 2).isValid());

  auto functional = makeModel();
  functional->m_rowCount = 0;
  for (int r = 0; r < 3; ++r) functional->addDeqeue({"0", "x", "1", "1"});
  functional->updateGrid();
  // Only the sign of the result counts: -1 gives the down colour, 0 none, and 7 the same up colour
  // as 1 would.
  const int results[] = {-1, 0, 7};
  int calls = 0;
  // The rule refers to results and calls by reference, so the model may ask for colours only while
  // both exist.
  functional->setColorBase(2, up, level, down, false, [&](int row) {
    ++calls;
    return results[row];
  });
  auto fcolour = [&](int row, int col) { return functional->data(functional->index(row, col), Qt::ForegroundRole); };
  EXPECT_EQ(fcolour(0, 2), QVariant(down));
  EXPECT_FALSE(fcolour(1, 2).isValid());
  EXPECT_EQ(fcolour(2, 2), QVariant(up));
  EXPECT_FALSE(fcolour(0, 1).isValid()) << "only the rule's column";
  // Shows that the function was used at all; how often it is called for one cell is left open.
  EXPECT_GT(calls, 0);
}

TEST(ComDataModel, SetViewGivesEveryDecimalColumnTheNumericEditor) {
  auto model = makeModel();
  model->setDataType({CreditGrid::DecimalType, CreditGrid::TextType, CreditGrid::DecimalType, CreditGrid::IntegerType});
  model->setEditCols({0, 1, 2, 3});
  // A null view has to be accepted and must not disturb the real call further down.
  model->setView(nullptr);
  stage(*model, 1, "A");
  model->updateGrid();

  CreditGrid::GridView view;
  view.setDataModel(model.get(), {CreditGrid::DecimalType, CreditGrid::TextType, CreditGrid::DecimalType,
                                   CreditGrid::IntegerType});
  // Taking the types from setDataModel is not enough for the numeric editor; only the model's
  // setView, called next, puts it on the decimal columns.
  EXPECT_EQ(view.column(0)->editorType(), CreditGrid::EditorType::Default) << "before setView";
  model->setView(&view);
  QList<QWidget*> editors;
  QObject::connect(&view, &CreditGrid::GridView::editorCreated,
                   [&](QWidget* editor, const QModelIndex&) { editors << editor; });
  view.resize(400, 200);
  view.show();
  for (int col : {0, 2}) {
    EXPECT_EQ(view.column(col)->editorType(), CreditGrid::EditorType::Numeric);
    // Focusing the cell with true opens its editor, which editorCreated reports into the list. The
    // check that follows guards takeLast, which must not be called on an empty list.
    view.setCellFocus(0, col, true);
    ASSERT_FALSE(editors.isEmpty()) << col;
    // Taking the editor out of the list makes sure that column 2 is judged by its own editor and
    // not by the one left from column 0.
    auto* spin = qobject_cast<QDoubleSpinBox*>(editors.takeLast());
    ASSERT_TRUE(spin) << col;
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 1000000000);
    EXPECT_EQ(spin->decimals(), 3);
    // The value goes back as a plain decimal text.
    spin->setValue(1234567.125);
    // The test emits the two delegate signals itself, as happens when a user finishes editing: the
    // first makes the view write the value to the model, the second closes the editor.
    emit view.itemDelegate()->commitData(spin);
    emit view.itemDelegate()->closeEditor(spin);
    // The value needs ten digits. A conversion with the usual six significant digits would store
    // 1.23457e+06 instead.
    EXPECT_EQ(model->getData(0, col), "1234567.125") << col;
  }
  // The text and integer columns keep the default editor although setEditCols made them editable
  // as well: the type decides, not the right to edit.
  EXPECT_EQ(view.column(1)->editorType(), CreditGrid::EditorType::Default);
  EXPECT_EQ(view.column(3)->editorType(), CreditGrid::EditorType::Default);
}

}  // namespace
