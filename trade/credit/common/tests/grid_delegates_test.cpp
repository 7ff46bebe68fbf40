// The special cells' delegates: the check picture, the spin box, the two
// text buttons and the style check box, on recorded paints and sent events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>

#include "testing/recording_painter.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/x_table_model.h"

namespace {

using orvex::testing::RecordingDevice;

// No widget is set on the option, so a delegate painting or hit-testing with it has only the
// rectangle and the enabled flag to go by.
QStyleOptionViewItem cellAt(const QRect& rect) {
  QStyleOptionViewItem option;
  option.rect = rect;
  option.state = QStyle::State_Enabled;
  return option;
}

// QRect::right() and bottom() name the last pixel inside, so the cell (10, 20, 60, 30) ends at 69
// and 49 and gets a device of 89 x 69. The spare pixels keep the whole cell on the device wherever
// it starts. The painter is ended before the records are read.
QVector<RecordingDevice::Record> paintOnce(QAbstractItemDelegate& delegate, const QRect& cell,
                                           const QModelIndex& index) {
  RecordingDevice device(QSize(cell.right() + 20, cell.bottom() + 20));
  QPainter painter(&device);
  delegate.paint(&painter, cellAt(cell), index);
  painter.end();
  return device.records();
}

// Qt's buttons() leaves out the button that a release has just let go, so a release carries
// NoButton there while button() still says left.
QMouseEvent mouse(QEvent::Type type, QPoint at) {
  return QMouseEvent(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                     Qt::NoModifier);
}

// Each column holds one kind of value: -1 for no picture, 0 for the unchecked one, and 1, true and
// 2 for the checked one. Anything but -1 and 0 here counts as checked, whether it is stored as int
// or bool.
TEST(CheckDelegate, DrawsTheCentredPictureOrNothingAndNeverWrites) {
  QStandardItemModel model(1, 5);
  const QVariant values[] = {-1, 0, 1, true, 2};
  for (int c = 0; c < 5; ++c) model.setData(model.index(0, c), values[c]);
  const QImage unchecked(":/images/images/saveCk.png");
  const QImage checked(":/images/images/saveCk_press.png");
  // Two images that failed to load would compare equal, and the picture checks below would then
  // prove nothing. The resources must therefore load and differ before going on.
  ASSERT_FALSE(unchecked.isNull());
  ASSERT_FALSE(checked.isNull());
  ASSERT_NE(unchecked, checked);

  CheckDelegate delegate;
  const QRect cell(10, 20, 60, 30);
  EXPECT_TRUE(paintOnce(delegate, cell, model.index(0, 0)).isEmpty()) << "-1 draws nothing at all";
  const QRect box = CheckDelegate::CheckBoxRect(cellAt(cell));
  // QRect::center() rounds to whole pixels: this cell spans x 10 to 69 and y 20 to 49, so its
  // centre is (39, 34). A box of odd or even size may land one pixel off, hence the tolerance.
  EXPECT_NEAR(box.center().x(), cell.center().x(), 1);
  EXPECT_NEAR(box.center().y(), cell.center().y(), 1);
  for (int c = 1; c < 5; ++c) {
    const auto records = paintOnce(delegate, cell, model.index(0, c));
    ASSERT_EQ(records.size(), 1) << c;
    EXPECT_EQ(records.at(0).kind, RecordingDevice::Kind::Image);
    EXPECT_EQ(records.at(0).rect, QRectF(box)) << c;
    const QImage& expected = c == 1 ? unchecked : checked;
    // Equality of QImage also depends on the pixel format, and painting may have converted the
    // picture, so both sides are brought to ARGB32 first.
    EXPECT_EQ(records.at(0).image.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32))
        << c;
  }

  // A real grid model now, to see that the delegate leaves data alone. The spy is attached after
  // updateGrid(), so the signals of the first publish are not counted. Checking the text alone
  // would miss a delegate that writes the same "1" back; the count of dataChanged catches that.
  ComDataModel grid;
  grid.setHeaderList({"选择"}, Qt::Horizontal);
  grid.addDeqeue({"1"});
  grid.updateGrid();
  QSpinBox editor;
  QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
  delegate.setEditorData(&editor, grid.index(0, 0));
  delegate.setModelData(&editor, &grid, grid.index(0, 0));
  EXPECT_EQ(grid.getData(0, 0), "1");
  EXPECT_EQ(changed.count(), 0);
}

// The value makes a round trip: 150 in the model is clamped to 99 by the spin box, and
// setModelData() then stores 99, as an int, in place of the 150.
TEST(SpinBoxDelegate, KeepsTheDefaultRangeAndWritesWhatItShows) {
  QStandardItemModel model(1, 1);
  model.setData(model.index(0, 0), 150);
  SpinBoxDelegate delegate;
  // The editor becomes a child of this widget, which deletes it at the end of the test.
  QWidget parent;
  QWidget* editor = delegate.createEditor(&parent, cellAt(QRect(0, 0, 80, 24)), model.index(0, 0));
  auto* spin = qobject_cast<QSpinBox*>(editor);
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->parent(), &parent);
  EXPECT_FALSE(spin->hasFrame());
  EXPECT_EQ(spin->minimum(), 0);
  EXPECT_EQ(spin->maximum(), 99);
  delegate.setEditorData(spin, model.index(0, 0));
  EXPECT_EQ(spin->value(), 99);
  delegate.setModelData(spin, &model, model.index(0, 0));
  EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole), QVariant(99));
  delegate.updateEditorGeometry(spin, cellAt(QRect(5, 6, 70, 22)), model.index(0, 0));
  EXPECT_EQ(spin->geometry(), QRect(5, 6, 70, 22));
}

// The delegate keeps a pair of buttons for each index, made when that cell is painted. The test
// follows this order: events before any paint, one paint, then presses and releases on the stored
// pair.
TEST(XButtonDelegate, PlacesTwoButtonsAndReportsTheReleasedOne) {
  QStandardItemModel model(2, 1);
  XButtonDelegate delegate;
  QSignalSpy left(&delegate, &XButtonDelegate::leftClicked);
  QSignalSpy right(&delegate, &XButtonDelegate::rightClicked);
  const QRect cell(0, 0, 100, 30);
  const QModelIndex index = model.index(0, 0);

  // Never painted: nothing reacts.
  auto press = mouse(QEvent::MouseButtonPress, QPoint(20, 15));
  delegate.editorEvent(&press, &model, cellAt(cell), index);
  auto release = mouse(QEvent::MouseButtonRelease, QPoint(20, 15));
  delegate.editorEvent(&release, &model, cellAt(cell), index);
  EXPECT_EQ(left.count() + right.count(), 0);
  EXPECT_EQ(delegate.buttons(index), nullptr);

  const auto records = paintOnce(delegate, cell, index);
  QStringList texts;
  for (const auto& r : records)
    if (r.kind == RecordingDevice::Kind::Text) {
      texts << r.text;
      EXPECT_TRUE(r.font.underline()) << r.text.toStdString();
    }
  EXPECT_EQ(texts, (QStringList{"卖出", "买入"}));
  // This pointer is read again after the events below without another lookup, so they have to
  // change the stored pair in place.
  const XButtonDelegate::ButtonPair* pair = delegate.buttons(index);
  ASSERT_TRUE(pair);
  // The cell covers 0 to 99 by 0 to 29. A margin of 4 leaves 4 to 95 by 4 to 25, and the two
  // buttons share it without a gap: x 4 to 45 for sell, 46 to 95 for buy. The rectangles are built
  // from corner points, both of which belong to them.
  EXPECT_EQ(pair->first.rect, QRect(QPoint(4, 4), QPoint(45, 25)));
  EXPECT_EQ(pair->second.rect, QRect(QPoint(46, 4), QPoint(95, 25)));
  // Sell is blue and buy is red. The colours are looked up in the inactive and disabled groups, so
  // setting only the active group would not pass.
  EXPECT_EQ(pair->first.palette.color(QPalette::Inactive, QPalette::ButtonText), QColor(0, 0, 255));
  EXPECT_EQ(pair->second.palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(255, 0, 0));

  // Pressed on sell, released on buy: a buy, and sell stays sunken.
  auto onSell = mouse(QEvent::MouseButtonPress, QPoint(10, 10));
  delegate.editorEvent(&onSell, &model, cellAt(cell), index);
  EXPECT_TRUE(pair->first.state & QStyle::State_Sunken);
  // A release is judged by where it lands, not by where the press was. It also lifts only the
  // button under it, which is why sell is still sunken after the buy signal.
  auto offBuy = mouse(QEvent::MouseButtonRelease, QPoint(60, 10));
  delegate.editorEvent(&offBuy, &model, cellAt(cell), index);
  ASSERT_EQ(right.count(), 1);
  EXPECT_EQ(right.at(0).at(0).toModelIndex(), index);
  EXPECT_EQ(left.count(), 0);
  EXPECT_TRUE(pair->first.state & QStyle::State_Sunken);
  // (45, 25) is the last pixel of the sell button, and it still counts as inside. No new press
  // comes before it: the release alone gives the signal and clears the sunken state.
  auto offSell = mouse(QEvent::MouseButtonRelease, QPoint(45, 25));
  delegate.editorEvent(&offSell, &model, cellAt(cell), index);
  EXPECT_EQ(left.count(), 1);
  EXPECT_FALSE(pair->first.state & QStyle::State_Sunken);
  // The margins belong to neither button.
  auto edge = mouse(QEvent::MouseButtonRelease, QPoint(97, 10));
  // x = 97 lies in the cell but past 95, where the buy button ends, so the total stays at the two
  // clicks already counted.
  delegate.editorEvent(&edge, &model, cellAt(cell), index);
  EXPECT_EQ(left.count() + right.count(), 2);
  // Another cell has buttons of its own.
  EXPECT_EQ(delegate.buttons(model.index(1, 0)), nullptr);
}

// The model works on the caller's rows through a pointer, so each toggle can be read straight from
// `rows` without asking the model.
TEST(XCheckBoxDelegate, TogglesInsideTheBoxOnlyAndSkipsHiddenBoxes) {
  QVector<QString> specs{"选择:check", "证券代码:string"};
  XTableModel::Rows rows{{"0", "600000"}, {"-1", "000001"}};
  XTableModel model(specs, &rows);
  XCheckBoxDelegate delegate;
  const QRect cell(0, 0, 80, 30);
  const QPoint inside = XCheckBoxDelegate::checkBoxRect(cellAt(cell)).center();
  // Only the row and column vary. The cell rectangle is the same for each index, so a different
  // outcome at the same point comes from the data or the column spec, not from geometry.
  auto send = [&](QEvent::Type type, QPoint at, int row, int col = 0) {
    auto event = mouse(type, at);
    return delegate.editorEvent(&event, &model, cellAt(cell), model.index(row, col));
  };
  EXPECT_TRUE(send(QEvent::MouseButtonPress, inside, 0));
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_TRUE(send(QEvent::MouseButtonPress, inside, 0));
  EXPECT_EQ(rows[0][0], "0");
  send(QEvent::MouseButtonPress, QPoint(2, 2), 0);
  EXPECT_EQ(rows[0][0], "0") << "outside the box";
  send(QEvent::MouseButtonRelease, inside, 0);
  EXPECT_EQ(rows[0][0], "0") << "a release is no press";
  // Qt delivers the second press of a fast pair as a double click. Were it ignored, two quick
  // clicks would toggle the box once instead of twice.
  EXPECT_TRUE(send(QEvent::MouseButtonDblClick, inside, 0));
  EXPECT_EQ(rows[0][0], "1");
  // -1 hides the box: the press is refused and the value stays, instead of turning into 0 or 1.
  EXPECT_FALSE(send(QEvent::MouseButtonPress, inside, 1));
  EXPECT_EQ(rows[1][0], "-1");
  send(QEvent::MouseButtonPress, inside, 0, 1);
  EXPECT_EQ(rows[0][1], "600000") << "not a check column";

  // Painted: the text by the base, a box over it unless hidden.
  auto kinds = [&](int row) {
    const auto records = paintOnce(delegate, cell, model.index(row, 0));
    QStringList texts;
    int other = 0;
    // The casts to void give both branches one type, which the conditional operator needs here.
    for (const auto& r : records)
      r.kind == RecordingDevice::Kind::Text ? void(texts << r.text) : void(++other);
    return std::make_pair(texts, other);
  };
  // The clicks above have left row 0 at "1", while row 1 still holds the -1 of a hidden box.
  const auto shown = kinds(0);
  const auto hidden = kinds(1);
  EXPECT_EQ(shown.first, QStringList{"1"});
  EXPECT_EQ(hidden.first, QStringList{"-1"});
  // How many primitives a check box takes is up to the style, so the two counts are compared
  // rather than fixed.
  EXPECT_GT(shown.second, hidden.second) << "the box is drawn only where it is not hidden";
}

}  // namespace
