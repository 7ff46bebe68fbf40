// The tile grid: row layout, tiles by label, the button bar of editable
// tiles and a tile's click.
#include "app/views/pages/grid_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include "common/dialogs/image_button.h"

namespace {

CGridItem* tile(const QString& label, bool editable = false) {
  return new CGridItem(QStringLiteral("EmptyView"), label, label + "-tip", false, editable);
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST(GridWidget, FillsRowsFromTheTopLeft) {
  const struct {
    int width, height, tiles;
    int columns, containerHeight;
  } cases[] = {
      {1000, 300, 9, 4, 480},  // 40 pixels free at the right; 3 rows
      {1000, 600, 9, 4, 600},  // the grid is higher than the rows
      {200, 100, 3, 1, 480},   // narrower than a tile: one column
      {240, 100, 2, 1, 320},
  };
  for (const auto& c : cases) {
    CGridWidget grid;
    grid.resize(c.width, c.height);
    grid.setItemSize(QSize(240, 160));
    for (int i = 0; i < c.tiles; ++i) grid.addWidget(tile(QString::number(i)));
    for (int k = 0; k < c.tiles; ++k)
      EXPECT_EQ(grid.items().at(k)->geometry(),
                QRect((k % c.columns) * 240, (k / c.columns) * 160, 240, 160))
          << c.width << " tile " << k;
    EXPECT_EQ(grid.container()->size(), QSize(c.width, c.containerHeight)) << c.width;
  }
}

TEST(GridWidget, UnsetItemSizeLeavesTilesAndTheContainerAtTheGridSize) {
  CGridWidget grid;
  grid.resize(500, 300);
  CGridItem* a = tile("a");
  a->setGeometry(7, 9, 50, 50);
  grid.addWidget(a);
  EXPECT_EQ(a->geometry(), QRect(7, 9, 50, 50));
  EXPECT_EQ(grid.container()->size(), QSize(500, 300));
  grid.setItemSize(QSize(100, 100));
  EXPECT_EQ(a->geometry(), QRect(0, 0, 100, 100));
  grid.removeAll();
  EXPECT_TRUE(grid.items().isEmpty());
  EXPECT_EQ(grid.container()->size(), QSize(500, 300));
  flushDeletes();
}

TEST(GridWidget, AddingATileTwiceAndLabelsActOnTheLaterTile) {
  CGridWidget grid;
  grid.resize(1000, 400);
  grid.setItemSize(QSize(240, 160));
  CGridItem* first = tile("same");
  CGridItem* second = tile("same");
  grid.addWidget(first);
  grid.addWidget(first);
  grid.addWidget(second);
  ASSERT_EQ(grid.items().size(), 2);
  EXPECT_EQ(first->parentWidget(), grid.container());
  EXPECT_EQ(grid.getItemByLabel("same"), second);
  grid.renameWidget("same", "renamed");
  EXPECT_EQ(second->getLabel(), "renamed");
  EXPECT_EQ(second->text(), "renamed");
  EXPECT_EQ(first->getLabel(), "same");
  QPointer<CGridItem> gone = first;
  grid.removeWidget(QStringLiteral("same"));
  EXPECT_EQ(grid.items(), QList<QWidget*>{second});
  EXPECT_EQ(second->geometry().topLeft(), QPoint(0, 0));  // laid out again
  grid.removeWidget(QStringLiteral("nothing"));
  EXPECT_EQ(grid.items().size(), 1);
  flushDeletes();
  EXPECT_TRUE(gone.isNull());
}

TEST(GridItem, ButtonBarOnlyOnEditableTilesTallerThan80) {
  CGridItem plain(QStringLiteral("EmptyView"), "p", "", false, false);
  EXPECT_EQ(plain.getCaption(), nullptr);
  plain.showCloseBtn();  // nothing to show

  CGridItem low(QStringLiteral("EmptyView"), "l", "", false, true);
  low.resize(240, 80);
  ASSERT_NE(low.getCaption(), nullptr);
  low.showCloseBtn();
  EXPECT_TRUE(low.getCaption()->isHidden());

  CGridItem high(QStringLiteral("EmptyView"), "h", "tip", false, true);
  high.resize(240, 160);
  high.show();
  EXPECT_EQ(high.toolTip(), "tip");
  EXPECT_TRUE(high.getCaption()->isHidden());
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&high, &enter);
  EXPECT_FALSE(high.getCaption()->isHidden());
  EXPECT_EQ(high.getCaption()->geometry(), QRect(10, 10, 220, 40));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&high, &leave);
  EXPECT_TRUE(high.getCaption()->isHidden());

  QSignalSpy deleted(&high, &CGridItem::onDeleteClicked);
  QSignalSpy edited(&high, &CGridItem::onEditClicked);
  QSignalSpy exported(&high, &CGridItem::onExportClicked);
  high.getCaption()->getDeleteBtn()->click();
  high.getCaption()->getEditBtn()->click();
  high.getCaption()->getExportBtn()->click();
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted.at(0).at(0).toString(), "h");
  EXPECT_EQ(deleted.at(0).at(1).value<QWidget*>(), &high);
  EXPECT_EQ(edited.size(), 1);
  EXPECT_EQ(exported.size(), 1);
}

TEST(GridItem, ClickNeedsAPressOnTheTileButNotARelease) {
  CGridItem item(QStringLiteral("EmptyView"), "t", "", false, false);
  item.resize(100, 100);
  QSignalSpy clicked(&item, &CGridItem::clicked);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&item, &release);
  EXPECT_EQ(clicked.size(), 0);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&item, &press);
  QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(500, 500), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&item, &outside);
  EXPECT_EQ(clicked.size(), 1);
  item.iconButton()->click();  // the picture is part of the tile
  EXPECT_EQ(clicked.size(), 2);
}
