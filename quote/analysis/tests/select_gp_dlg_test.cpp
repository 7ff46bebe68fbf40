// The stock chooser over the loopback market's code list and blocks.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>

#include "quote/analysis/select_gp_dlg.h"
#include "quote/analysis/select_gp_form.h"
#include "quote/analysis/tests/analysis_fixture.h"
#include "quote/facade/config.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/keyguy/key_guy.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::DialogResponder;

namespace {

// Each test makes its own chooser, because the purpose and the selection mode are fixed at
// construction. The helpers act on the lists as a user would and compare stocks by code.
class StockChooserTest : public analysistest::AnalysisFixture {
 protected:
  std::unique_ptr<CSelectGPDlg> make(int type, bool single) {
    auto d = std::make_unique<CSelectGPDlg>(*context, type, single, nullptr);
    d->show();
    return d;
  }
  static void click(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Item views lay out lazily, so the layout is forced before the item's rectangle is read. That
    // rectangle is in viewport coordinates, which is why the click goes to the viewport and not to
    // the list.
    list->doItemsLayout();
    const QRect at = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at.center());
  }
  static int rowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text)
        return i;
    return -1;
  }
  // Keeps the order, so comparing two results checks the order of the stocks as well as their
  // presence.
  static QStringList codes(const QVector<tagCodeWithMultiNames>& stocks) {
    QStringList out;
    for (const tagCodeWithMultiNames& s : stocks)
      out << QString::fromLatin1(s.code);
    return out;
  }
};

TEST_F(StockChooserTest, TitlesAndSelectionModes) {
  const struct {
    int type;
    // 9 is no known purpose and gets the same title as 0.
    const char* title;
  } titles[] = {{3, "选择板块品种"}, {2, "选择基准品种"}, {1, "选择叠加的品种"}, {0, "选择品种"}, {9, "选择品种"}};
  for (const auto& t : titles) {
    auto d = make(t.type, false);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8(t.title)) << t.type;
    // A caption without a title label falls back to the window title, which the line above has
    // already checked.
    EXPECT_EQ(d->form().caption->titleLabel() ? d->form().caption->titleLabel()->text() : d->windowTitle(),
              QString::fromUtf8(t.title));
  }
  auto single = make(1, true);
  EXPECT_TRUE(single->form().buttonAllSel->isHidden());
  EXPECT_EQ(single->form().label->text(), "仅单选，可用键盘精灵选择");
  EXPECT_EQ(single->form().listStock->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(single->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(single->form().editStock->isHidden());
  auto several = make(0, false);
  EXPECT_FALSE(several->form().buttonAllSel->isHidden());
  EXPECT_EQ(several->form().label->text(), "按Ctrl多选，可用键盘精灵选择");
  EXPECT_EQ(several->form().listStock->selectionMode(), QAbstractItemView::ExtendedSelection);
  const StockCodeType filter = several->form().editStock->property("filter").value<StockCodeType>();
  // 0x32 sets bits 1, 4 and 5 of the first word; the other two words have one bit each, 40 and 33.
  // The wizard's filter has to match all three words exactly.
  EXPECT_EQ(filter.words[0], 0x32u);
  EXPECT_EQ(filter.words[1], 1ull << 40);
  EXPECT_EQ(filter.words[2], 1ull << 33);
  EXPECT_TRUE(screenshots(several.get(), "analysis_select_gp"));
}

// The category and block names stand whole under their icons, apart from
// their neighbours in the row.
TEST_F(StockChooserTest, TypeLabelsStayWholeAndApart) {
  auto d = make(0, false);
  d->show();
  QListWidget* list = d->form().listType;
  ASSERT_GT(list->count(), 5);
  const QFontMetrics metrics(list->font());
  QRect before;
  double beforeRight = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QRect cell = list->visualRect(list->model()->index(i, 0));
    const int width = metrics.horizontalAdvance(list->item(i)->text());
    EXPECT_GE(cell.width(), width) << qPrintable(list->item(i)->text());
    EXPECT_GE(cell.height(), list->iconSize().height() + metrics.height()) << qPrintable(list->item(i)->text());
    // The name is taken as centred under its icon: a cell centred at x 50 with a name 40 wide
    // covers 30 to 70.
    const double left = cell.center().x() - width / 2.0;
    // Only cells with the same top are neighbours; the first cell of a row has nothing to its left
    // to compare with.
    if (i > 0 && cell.top() == before.top()) {
      EXPECT_GE(left - beforeRight, 8) << qPrintable(list->item(i)->text()) << " runs into its neighbour";
    }
    before = cell;
    beforeRight = cell.center().x() + width / 2.0;
  }
}

// The type list of every category shows its icons in whole rows, as many
// as it has up to three (more scroll), at the dialog's width and wider.
TEST_F(StockChooserTest, TheTypeListShowsWholeRowsOfIcons) {
  auto d = make(0, false);
  // Until the window is exposed the viewport may not have its final size, and the row count
  // depends on it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get(), orvex::testing::kEventMs));
  QListWidget* list = d->form().listType;
  const struct {
    const char* name;
    void (CSelectGPDlg::*show)();
  } categories[] = {{"分类", &CSelectGPDlg::OnClickedClassify},
                    {"地域板块", &CSelectGPDlg::OnClickedArea},
                    {"行业板块", &CSelectGPDlg::OnClickedIndustry},
                    {"概念板块", &CSelectGPDlg::OnClickedConcept}};
  // Both widths are computed before the loop starts, so the second is the original width plus 300
  // even though the first pass resizes the dialog.
  for (int width : {d->width(), d->width() + 300}) {
    d->resize(width, d->height());
    for (const auto& c : categories) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
      (d.get()->*c.show)();
      // Delivers the pending resize and layout events first, so the forced layout below works with
      // the new width.
      QCoreApplication::processEvents();
      list->doItemsLayout();
      // The loopback configuration has categories but not every kind of block.
      if (c.show == &CSelectGPDlg::OnClickedClassify) {
        ASSERT_GT(list->count(), 6);
      }
      const QRect shown = list->viewport()->rect();
      // Rows are counted by the distinct tops of their cells, so several icons side by side count
      // once.
      QSet<int> rows, wholeRows;
      for (int i = 0; i < list->count(); ++i) {
        const QRect cell = list->visualItemRect(list->item(i));
        rows << cell.top();
        // A cell that is not wholly visible must start at or below the viewport's foot; one that
        // starts higher would be an icon cut in half.
        if (shown.contains(cell))
          wholeRows << cell.top();
        else
          EXPECT_GE(cell.top(), shown.bottom()) << qPrintable(list->item(i)->text()) << " cut at the foot";
      }
      // With five rows of icons three must be whole, with two rows both, and an empty list expects
      // none.
      EXPECT_EQ(wholeRows.size(), std::min(rows.size(), 3)) << list->count() << " icons";
    }
  }
}

TEST_F(StockChooserTest, TheClassificationListsTheCategoryTable) {
  auto d = make(0, false);
  QListWidget* types = d->form().listType;
  EXPECT_EQ(d->form().listClassify->count(), 4);
  EXPECT_EQ(d->form().listClassify->item(2)->text(), "行业板块");
  EXPECT_EQ(types->count(), context->config().getGPType().size());
  EXPECT_EQ(types->currentRow(), 0);
  // The stock list holds the first type's stocks.
  QVector<tagCodeWithMultiNames> expected;
  // In this category an item's user data is the domain number that FilterCode() takes.
  FilterCode(*context, types->item(0)->data(Qt::UserRole).toInt(), expected);
  EXPECT_EQ(codes(d->stockList()), codes(expected));
  // A type with stocks, clicked: its stocks, row 0 current.
  int withStocks = -1;
  // The loop stops at the first type with stocks, before expected is cleared again, so expected
  // still holds that type's stocks for the checks below.
  for (int row = 0; row < types->count() && withStocks < 0; ++row) {
    expected.clear();
    FilterCode(*context, types->item(row)->data(Qt::UserRole).toInt(), expected);
    if (!expected.isEmpty())
      withStocks = row;
  }
  // Without one type that has stocks the click would prove nothing, so the test ends here.
  ASSERT_GE(withStocks, 0);
  click(types, withStocks);
  EXPECT_EQ(codes(d->stockList()), codes(expected));
  EXPECT_EQ(d->form().listStock->count(), expected.size());
  EXPECT_EQ(d->form().listStock->currentRow(), 0);
  // Category 4 (no control reaches it): all codes of the two exchanges.
  d->OnClickedAllCode();
  EXPECT_EQ(types->count(), 0);
  FilterCode(*context, 10, expected);
  EXPECT_EQ(codes(d->stockList()), codes(expected));
}

TEST_F(StockChooserTest, AWizardKeyAnywhereOpensTheCodeEdit) {
  auto d = make(1, true);
  // The key goes to the stock list, yet the hidden code edit must appear and receive it.
  QTest::keyClick(d->form().listStock, Qt::Key_6, Qt::NoModifier);
  EXPECT_TRUE(d->form().editStock->isVisible());
  EXPECT_EQ(d->form().editStock->text(), "6");
  // One key to another list and one to the edit itself: both append, so "6" becomes "600" wherever
  // the focus is.
  QTest::keyClick(d->form().listClassify, Qt::Key_0);
  QTest::keyClick(d->form().editStock, Qt::Key_0);
  EXPECT_EQ(d->form().editStock->text(), "600");
  // The wizard looked the text up.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return d->keyGuy()->itemModel()->rowCount() > 0; }));
  // Ctrl keys are no wizard keys.
  QTest::keyClick(d->form().listStock, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(d->form().editStock->text(), "600");
  EXPECT_TRUE(screenshots(d.get(), "analysis_select_gp_wizard"));
}

TEST_F(StockChooserTest, AnIndustryBlocksStockByDoubleClick) {
  auto d = make(1, true);
  click(d->form().listClassify, 2);
  const QVector<BlockData>& blocks = context->config().getAllIndustryBlock();
  // Block 1 is the one clicked below; choosing it over block 0 shows that the click changed the
  // list.
  ASSERT_GE(blocks.size(), 2);
  QListWidget* types = d->form().listType;
  ASSERT_EQ(types->count(), blocks.size());
  // For blocks the user data is the index into the configuration's list, not a domain number as in
  // the classification.
  for (int i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(types->item(i)->data(Qt::UserRole).toInt(), i);
  click(types, 1);
  EXPECT_EQ(codes(d->stockList()), codes(blocks[1].members));
  QListWidget* list = d->form().listStock;
  ASSERT_GE(list->count(), 2);
  click(list, 1);
  // The double click alone accepts the dialog, without the OK button. Row 1 of the list is member
  // 1 of the block.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(codes(d->GetSelectGP()), QStringList{QString::fromLatin1(blocks[1].members[1].code)});
}

TEST_F(StockChooserTest, CtrlClicksAllAndNone) {
  auto d = make(0, false);
  click(d->form().listClassify, 2);
  click(d->form().listType, 0);
  QListWidget* list = d->form().listStock;
  ASSERT_GE(list->count(), 4);
  click(list, 0);
  // Ctrl adds to the selection where a plain click would replace it, so rows 0, 2 and 3 end up
  // selected and row 1 is skipped.
  click(list, 2, Qt::ControlModifier);
  click(list, 3, Qt::ControlModifier);
  d->form().buttonOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const QVector<tagCodeWithMultiNames>& members = d->stockList();
  // Both sides are sorted because the order of the selected stocks is not part of what is checked.
  QStringList three = codes(d->GetSelectGP());
  three.sort();
  QStringList expected{members[0].code, members[2].code, members[3].code};
  expected.sort();
  EXPECT_EQ(three, expected);

  // The accepted dialog is only hidden, so it can be shown again with the same list for the next
  // case.
  d->show();
  d->form().buttonAllSel->click();
  d->form().buttonOK->click();
  EXPECT_EQ(d->GetSelectGP().size(), list->count());

  d->show();
  // OK with nothing selected still accepts; callers must be ready for an empty choice.
  list->clearSelection();
  d->form().buttonOK->click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(d->GetSelectGP().isEmpty());
}

TEST_F(StockChooserTest, AWizardPickIsTheOnlyStock) {
  auto d = make(0, false);
  click(d->form().listClassify, 2);
  // Everything is selected first, so a single stock in the result shows that the wizard's pick
  // replaces the selection and isn't added to it.
  d->form().buttonAllSel->click();
  // Something other than a stock is ignored.
  d->keyguyFinished(QJsonObject{{"content_type", 1}, {"code", "880471"}});
  EXPECT_TRUE(d->isVisible());
  d->keyguyFinished(QJsonObject{{"content_type", 3}, {"setcode", 1}, {"code", "600036"}});
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(codes(d->GetSelectGP()), QStringList{"600036"});
  // The message names only the market and the code; the key must have been looked up for the
  // result to equal the market's own stock.
  EXPECT_EQ(d->GetSelectGP().first().nkey, stock(1, "600036").nkey);
}

// The market has no area blocks: that category lists no types and no
// stocks.
TEST_F(StockChooserTest, ACategoryWithoutTypesListsNoStocks) {
  // The test rests on the loopback market having no area blocks, so it stops here if that changes.
  ASSERT_TRUE(context->config().getAllAreaBlock().isEmpty());
  auto d = make(0, false);
  click(d->form().listClassify, 1);
  EXPECT_EQ(d->category(), CSelectGPDlg::Area);
  EXPECT_EQ(d->form().listType->count(), 0);
  EXPECT_EQ(d->form().listStock->count(), 0);
  d->form().buttonOK->click();
  // Accepting with empty lists gives an empty choice, as there is no current row to fall back on.
  EXPECT_TRUE(d->GetSelectGP().isEmpty());
}

// As the charts open it: by class name; "multiSelect" false is single.
TEST_F(StockChooserTest, TheChartsOpenerChoosesOneStock) {
  DialogResponder responder;
  QString title;
  bool allHidden = false;
  // Runs while exec() is blocking. The title and the button's state are copied out here and
  // checked after exec() returns, and the wizard pick at the end is what closes the dialog.
  responder.act([&](QDialog* shown) {
    auto* d = qobject_cast<CSelectGPDlg*>(shown);
    // A failed ASSERT returns from this lambda only, not from the test.
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    allHidden = d->form().buttonAllSel->isHidden();
    d->keyguyFinished(QJsonObject{{"content_type", 3}, {"setcode", 1}, {"code", "600036"}});
  });
  CDialogOpener opener("Orvex::CSelectGPDlg");
  EXPECT_EQ(opener.exec({{"purpose", 1}, {"multiSelect", false}}, host.get()), QDialog::Accepted);
  EXPECT_EQ(title, "选择叠加的品种");
  EXPECT_TRUE(allHidden);
  // The choice comes back through the opener's named result, so the caller needs no pointer to the
  // dialog.
  const auto chosen = opener.result("selectedStocks").value<QVector<tagCodeWithMultiNames>>();
  EXPECT_EQ(codes(chosen), QStringList{"600036"});
}

}  // namespace
