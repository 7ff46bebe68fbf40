// The credit grids as a page shows them, on a desktop of their own, in
// both shipped skins: a grid with its check column, decimals, rows coloured
// by side and a numeric editor open, and the selection dialog's string
// table. Saved to tests/screenshots as credit_grid_<skin>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "skin/skin.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/x_table_model.h"

namespace {

using OrvexSkin::CSkin;

// Pixels close to `colour` (anti-aliased text reaches it only in its cores).
int pixelsNear(const QImage& image, const QColor& colour) {
  // Closeness is the sum of the three channel differences, which must stay under 40. Against (48,
  // 151, 255), a pixel of (60, 160, 250) differs by 12 + 9 + 5 = 26 and counts; (48, 151, 200)
  // differs by 55 and does not.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
              std::abs(p.blue() - colour.blue()) < 40)
        ++n;
    }
  return n;
}

// One entry for each caption set in Page, in the same order. The model and the view are both given
// this list, so a change of columns has to touch the captions, the list and the rows together.
const QList<CreditGrid::DataType> kTypes{CreditGrid::TextType, CreditGrid::TextType, CreditGrid::TextType,
                                         CreditGrid::TextType, CreditGrid::DecimalType, CreditGrid::IntegerType,
                                         CreditGrid::DecimalType};

// Builds both tables in one dialog. The constructor reads its colours from the current skin, so a
// Page must be made after ChangeSkin() and made anew for each skin.
struct Page {
  Page() {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("信用-当日委托")));
    model.setHeaderList({"选择", "证券代码", "证券名称", "买卖方向", "委托价格", "委托数量", "成交金额"},
                        Qt::Horizontal);
    model.setDataType(kTypes);
    // Column 5, the order quantity, is the one whose editor the test opens.
    model.setEditCols({5});
    const QColor up = CSkin::Instance()->GetColor("UP");
    const QColor level = CSkin::Instance()->GetColor("LEVEL");
    const QColor down = CSkin::Instance()->GetColor("DOWN");
    // Column 3 holds the side of the order, the text by which the rows are coloured. The sample
    // rows contain buys and sells, so both the up and the down colour have to turn up in the
    // picture.
    model.setColorBase(3, up, level, down, true, nullptr);
    const QStringList rows[] = {
        {"1", "600000", "浦发银行", "融资买入", "10.25", "1000", "1234567.89"},
        {"0", "688001", "华兴源创", "卖券还款", "45.6", "200", "9120"},
        {"-1", "300750", "宁德时代", "担保品买入", "201.33", "300", "60399"},
        {"0", "510050", "上证50ETF", "融券卖出", "2.716", "5000", "13580"},
    };
    // Rows are only staged here; updateGrid() further down publishes them, once the columns and
    // the view are set up.
    for (const QStringList& row : rows) model.addDeqeue(row);
    grid.setDataModel(&model, kTypes);
    grid.setAlternatingRowColors(false);
    // Column 0 hands its painting to the check delegate. The 0 is the edit value used for a cell
    // where the model has none.
    grid.column(0)->setEditorType(CreditGrid::EditorType::DelegateAdapter);
    grid.column(0)->setDelegate(&check, 0);
    grid.column(5)->setEditorType(CreditGrid::EditorType::Numeric);
    // A QDoubleSpinBox by itself stops at 99.99, below each quantity in the sample rows, so the
    // column brings a maximum of its own.
    grid.column(5)->editorRepository().maximum = 100000000;
    grid.column(5)->editorRepository().step = 100;
    grid.column(5)->addButton(QIcon(":/tradeEdit"));
    model.setView(&grid);
    model.updateGrid();
    layout->addWidget(&grid);

    layout->addWidget(new QLabel(QStringLiteral("选择证券")));
    QVector<QString> specs{SP_COLUMN::CHECK_COLUMN, "证券代码:string", "证券名称:string", "涨幅:double",
                           "方向:string"};
    // The change column mixes a percent text, a plain negative number and a zero, and the
    // direction column ends with a "-" that is neither buy nor sell.
    rowsOfTable = {{"1", "600000", "浦发银行", "1.2%", "买入"},
                   {"0", "600000", "浦发转债", "-0.5", "卖出"},
                   {"0", "600000", "浦发优1", "0", "-"}};
    // The table works on `rowsOfTable` through a pointer, so that member has to outlive it.
    table = std::make_unique<XTableModel>(specs, &rowsOfTable);
    table->setRedGreenColumns({"涨幅", "方向"});
    tableView.setModel(table.get());
    // The view does not take ownership of a delegate, so this one object can serve both tables and
    // stays a member of Page.
    tableView.setItemDelegateForColumn(0, &check);
    tableView.verticalHeader()->hide();
    tableView.resizeColumnsToContents();
    layout->addWidget(&tableView);
    CSkin::Instance()->setStyleSheet(&dialog);
    dialog.resize(760, 420);
  }
  // Members are destroyed in reverse order, so the dialog has to come first. The layout makes
  // `grid` and `tableView` its children, and they must be gone before it: a dialog that went first
  // would delete widgets that are members, not heap objects. In the same way `table` follows the
  // rows it points to, and `tableView` follows its model.
  QDialog dialog;
  ComDataModel model;
  CreditGrid::GridView grid;
  CheckDelegate check;
  XTableModel::Rows rowsOfTable;
  std::unique_ptr<XTableModel> table;
  QTableView tableView;
};

// The test body runs in two processes. The first one only starts the test again on a new desktop
// of 1000 x 700 and returns; inside that child inChild() is true and the pictures are taken.
TEST(CreditGridScreenshots, GridsInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    // These names must match the files saved below, credit_grid_ followed by the skin's name.
    run.screenshots = QStringList{"credit_grid_dark", "credit_grid_light"};
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1000, 700), run);
    return;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ASSERT_TRUE(CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  // QImage::save() does not create missing directories.
  QDir().mkpath(SCREENSHOT_DIR);
  QRgb grounds[2] = {0, 0};
  int n = 0;
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    Page page;
    page.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.dialog, orvex::testing::kEventMs));
    // Row 1, column 5 holds the quantity 200. The last argument asks for the editor to open, which
    // the search for the spin box below relies on.
    page.grid.setCellFocus(1, 5, true);
    QTest::qWait(50);
    QApplication::processEvents();
    const QImage image = page.dialog.grab().toImage();
    EXPECT_TRUE(image.save(QString("%1/credit_grid_%2.png").arg(SCREENSHOT_DIR, skin)));
    // The colours are counted in a picture of the grid alone, so nothing else in the dialog can
    // add to them.
    const QImage gridImage = page.grid.grab().toImage();
    EXPECT_GT(pixelsNear(gridImage, CSkin::Instance()->GetColor("UP")), 20) << skin << ": buy rows in the up colour";
    EXPECT_GT(pixelsNear(gridImage, CSkin::Instance()->GetColor("DOWN")), 20) << skin << ": sell rows down";
    EXPECT_GT(pixelsNear(page.tableView.grab().toImage(), QColor(48, 151, 255)), 10) << skin << ": 卖出 in blue";
    // An item view makes its cell editors children of the viewport, so the search starts there.
    auto* editor = page.grid.viewport()->findChild<QDoubleSpinBox*>();
    EXPECT_TRUE(editor && editor->isVisible()) << skin << ": the numeric editor is open";
    // Two pixels in from the bottom right corner is the dialog's own margin, outside both tables.
    // It shows the skin's background, compared after the loop.
    grounds[n++] = image.pixel(image.width() - 2, image.height() - 2);
  }
  EXPECT_NE(grounds[0], grounds[1]) << "the skins differ";
}

}  // namespace
