// The stock domain dialog: rows of categories and blocks, toggling, the
// selection handed back, and lists longer than the designed arrays.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "quote/comm/user_block.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/picking/change_domain_dlg.h"
#include "quote/picking/tests/sel_gp_fixture.h"
#include "quote/services/context/stock_domain.h"

using Orvex::CChangeDomainDlg;
using Orvex::GpDomain_Struct;

namespace {

// Drives the chooser of stock categories and blocks through its members, slots and buttons,
// without real mouse input. A test sets m_domain, m_nDomainNum and any flags first, since
// FillDomain builds the rows and marks from them; clicks then toggle marks, and OnOk writes the
// marked rows back to the same two members. click() performs one toggle and selectedRows() reads
// the marks from the icons shown. Later tests open the chooser from the stock-picking dialog with
// a very long list and measure the label layout.
class DomainDialog : public selgptest::SelGpFixture {
 protected:
  // Rows whose icon is the selected one.
  static QList<int> selectedRows(const CChangeDomainDlg& d) {
    QList<int> out;
    QListWidget* list = d.form().domainlist;
    for (int i = 0; i < list->count(); ++i) {
      // QIcon has no equality operator; copies of one icon share their cache key, so the key
      // identifies the icon.
      if (list->item(i)->icon().cacheKey() == d.m_iconBlockSel.cacheKey())
        out << i;
    }
    return out;
  }
  static void click(CChangeDomainDlg& d, int row) {
    QListWidgetItem* item = d.form().domainlist->item(row);
    // A fatal assertion leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_NE(item, nullptr) << row;
    d.form().domainlist->setCurrentItem(item);
    d.OnListItemClicked(item);
  }
};

}  // namespace

TEST_F(DomainDialog, RowsFollowTheConfigurationAndTheCallersSelection) {
  const Orvex::CConfig& config = context->config();
  ASSERT_FALSE(config.getAllIndustryBlock().isEmpty());
  CChangeDomainDlg d(*context);
  EXPECT_EQ(d.size(), QSize(370, 313));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("改变范围"));
  EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(d.m_iconBlock.isNull());
  EXPECT_FALSE(d.m_iconBlockSel.isNull()) << "both skins ship block_sel";
  EXPECT_EQ(d.form().domainlist->viewMode(), QListView::IconMode);
  EXPECT_EQ(d.form().domainlist->count(), 0);

  // Kind 0 goes by category id and kind 2 by position among the industry blocks. The match needs
  // kind and index, as TestSelected does below, so the name "x" does no harm.
  d.m_domain = {GpDomain_Struct{0, 0, "上证Ａ股"}, GpDomain_Struct{2, 1, "x"}};
  d.m_nDomainNum = 2;
  d.FillDomain();
  // Categories 0-15 with a name (12 has none), then the blocks.
  QList<int> ids;
  // Collects the ids independently of the dialog, so that its rows can be checked against the
  // configuration.
  for (int id = 0; id <= 15; ++id)
    if (!config.getGPType().value(id).isEmpty()) ids << id;
  ASSERT_FALSE(ids.contains(12));
  const int areas = config.getAllAreaBlock().size(), industries = config.getAllIndustryBlock().size();
  const int concepts = config.getAllConceptBlock().size();
  QVector<Orvex::UserBlock> users;
  comm().GetBlock(users);
  EXPECT_EQ(d.m_nTypeNum, ids.size());
  EXPECT_EQ(d.m_nRowNum, ids.size() + areas + industries + concepts + users.size());
  EXPECT_EQ(d.form().domainlist->count(), d.m_nRowNum);
  for (int row = 0; row < d.m_nRowNum; ++row)
    EXPECT_EQ(d.form().domainlist->item(row)->data(Qt::UserRole).toInt(), row);
  // Exactly the two chosen rows are marked.
  const int industryRow = ids.size() + areas + 1;
  // Rows run through categories, areas, industries, concepts and user blocks, so industry 1 sits
  // one past the first industry row.
  EXPECT_EQ(selectedRows(d), (QList<int>{0, industryRow}));
  EXPECT_EQ(d.m_rowSel[0], 1);
  EXPECT_EQ(d.m_rowSel[industryRow], 1);

  // Rows map to their domains; after the gap at 12 the ids go on right.
  for (int row = 0; row < ids.size(); ++row) {
    EXPECT_EQ(d.rowDomain(row).kind, 0);
    EXPECT_EQ(d.rowDomain(row).index, ids[row]) << row;
    EXPECT_EQ(d.rowDomain(row).name, config.getGPType().value(ids[row]));
  }
  // Rows 0 to 11 equal their ids; id 12 has no row, so from here on the id is one more than the
  // row.
  EXPECT_EQ(d.rowDomain(12).index, 13);
  EXPECT_EQ(d.rowDomain(ids.size() + areas + industries).kind, 3);
  EXPECT_EQ(d.rowDomain(ids.size() + areas + industries).index, 0);
  EXPECT_TRUE(d.TestSelected(2, 1));
  EXPECT_FALSE(d.TestSelected(2, 0));

  // Toggling: a row clicked twice is as it was; OK hands the rows back in
  // row order.
  ASSERT_NO_FATAL_FAILURE(click(d, 12));
  ASSERT_NO_FATAL_FAILURE(click(d, 3));
  ASSERT_NO_FATAL_FAILURE(click(d, 3));
  ASSERT_NO_FATAL_FAILURE(click(d, 0));
  // Row 0 came in marked, so its single click cleared it; row 12 was added, row 3 is back to
  // unmarked, and the industry row was never touched.
  EXPECT_EQ(selectedRows(d), (QList<int>{12, industryRow}));
  QSignalSpy finished(&d, &QDialog::finished);
  d.form().pushButton_ok->click();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), 1);
  ASSERT_EQ(d.m_nDomainNum, 2);
  EXPECT_EQ(d.m_domain[0].kind, 0);
  // The domain holds the id 13, not the row number 12.
  EXPECT_EQ(d.m_domain[0].index, 13);
  EXPECT_EQ(d.m_domain[0].name, QStringLiteral("创业板"));
  EXPECT_EQ(d.m_domain[1].kind, 2);
  EXPECT_EQ(d.m_domain[1].index, 1);
}

TEST_F(DomainDialog, CancelKeepsTheSelectionAndAnEmptyOkGivesNone) {
  CChangeDomainDlg d(*context);
  d.m_domain = {GpDomain_Struct{0, 6, "沪深Ａ股"}};
  d.m_nDomainNum = 1;
  d.FillDomain();
  ASSERT_NO_FATAL_FAILURE(click(d, 1));
  QSignalSpy finished(&d, &QDialog::finished);
  d.form().pushButton_cancel->click();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().first().toInt(), 0);
  // The click on row 1 changed the marks alone; m_domain is written on OK, so cancelling leaves id
  // 6 in place.
  ASSERT_EQ(d.m_nDomainNum, 1);
  EXPECT_EQ(d.m_domain[0].index, 6);

  d.FillDomain();
  // Refilling rebuilds the marks from m_domain, which drops the cancelled click on row 1.
  ASSERT_EQ(selectedRows(d), QList<int>{6});
  ASSERT_NO_FATAL_FAILURE(click(d, 6));
  d.OnOk();
  // The only mark was cleared, and an OK without marks must replace the old selection with none,
  // not keep it.
  EXPECT_EQ(d.m_nDomainNum, 0);

  // Kept as it was when asked to.
  d.m_domain = {GpDomain_Struct{0, 9, "沪深基金"}};
  d.m_nDomainNum = 1;
  // With this flag OK leaves m_domain alone: row 2 is marked below, yet id 9 is still there
  // afterwards.
  d.m_bKeepDomain = true;
  d.FillDomain();
  ASSERT_NO_FATAL_FAILURE(click(d, 2));
  d.OnOk();
  ASSERT_EQ(d.m_nDomainNum, 1);
  EXPECT_EQ(d.m_domain[0].index, 9);

  // Categories only.
  CChangeDomainDlg types(*context);
  // Has to be set before FillDomain, which decides the rows. The list then ends at id 11, without
  // the 13 that the full list shows, and every row is a category.
  types.m_bTypeOnly = true;
  types.FillDomain();
  EXPECT_EQ(types.m_nRowNum, 12) << "ids 0-11; 12 has no name";
  EXPECT_EQ(types.m_nTypeNum, 12);
}

TEST_F(DomainDialog, SixHundredBlocksAreListedAndTheDialogKeepsAHundred) {
  for (int i = 0; i < 600; ++i) {
    const QByteArray name = "块" + QByteArray::number(i);
    ASSERT_GT(comm().CreateBlock(name.constData(), QByteArray("k" + QByteArray::number(i)).constData()), 9999) << i;
  }
  CChangeDomainDlg d(*context);
  d.FillDomain();
  // At least, not exactly, because the configured areas, industries and concepts add rows of their
  // own.
  ASSERT_GE(d.m_nRowNum, 600 + d.m_nTypeNum);
  // Nothing was selected beforehand, so one click on each row marks them all.
  for (int row = 0; row < d.m_nRowNum; ++row)
    ASSERT_NO_FATAL_FAILURE(click(d, row));
  d.OnOk();
  EXPECT_EQ(d.m_nDomainNum, d.m_nRowNum);
  // Entries come back in row order and user blocks are listed last, so the final entry is the last
  // block created.
  const GpDomain_Struct last = d.m_domain[d.m_nDomainNum - 1];
  EXPECT_EQ(last.kind, 5);
  EXPECT_EQ(last.name, QStringLiteral("块599"));

  // The stock-picking dialog takes the first hundred.
  auto dialog = makeDialog();
  // Queued before the button is clicked, because the chooser opens and is answered within that
  // click.
  responder->act([](QDialog* shown) {
    auto* chooser = qobject_cast<CChangeDomainDlg*>(shown);
    ASSERT_NE(chooser, nullptr);
    for (int row = 0; row < chooser->m_nRowNum; ++row) {
      // The chooser may open with rows already marked, and clicking those would clear them.
      if (!chooser->m_rowSel[row]) {
        chooser->form().domainlist->setCurrentRow(row);
        chooser->OnListItemClicked(chooser->form().domainlist->item(row));
      }
    }
    chooser->OnOk();
  });
  dialog->form().changDomainBtn->click();
  ASSERT_EQ(dialog->domains().size(), Orvex::CMySelGpDlg::kMaxDomains);
  QVector<Orvex::tagCodeWithMultiNames> expected;
  // Filtering the shortened list gives the expected stocks, so the stocks and total shown must
  // follow the domains kept and not all the rows marked.
  Orvex::FiltMulGpDomain(*context, dialog->domains().constData(), dialog->domains().size(), expected);
  EXPECT_EQ(codes(dialog->domainStocks()), codes(expected));
  EXPECT_EQ(dialog->form().totalGPNum->text(), QString::number(expected.size()));
  EXPECT_TRUE(dialog->form().lineEdit_domain->text().startsWith(QStringLiteral("上证Ａ股 上证Ｂ股")));
}

// Each label whole under its icon and apart from its neighbours in the row.
TEST_F(DomainDialog, LabelsStayWholeAndApart) {
  CChangeDomainDlg d(*context);
  d.FillDomain();
  // Shown before measuring, so that the list has laid out its items at their real size.
  d.show();
  QListWidget* list = d.form().domainlist;
  ASSERT_GT(list->count(), 10);
  const QFontMetrics metrics(list->font());
  struct Label {
    QRect cell;
    double left, right;
  };
  QVector<Label> labels;
  for (int i = 0; i < list->count(); ++i) {
    const QRect cell = list->visualRect(list->model()->index(i, 0));
    const int width = metrics.horizontalAdvance(list->item(i)->text());
    EXPECT_GE(cell.width(), width) << qPrintable(list->item(i)->text());
    // Takes the text as centred in its cell, so it reaches half its width to either side of the
    // centre.
    labels.append({cell, cell.center().x() - width / 2.0, cell.center().x() + width / 2.0});
  }
  for (int i = 1; i < labels.size(); ++i) {
    // Only labels with the same top share a row; the last of one row and the first of the next are
    // not neighbours.
    if (labels[i].cell.top() == labels[i - 1].cell.top()) {
      // At least 8 pixels must separate two texts: with both 60 wide, centres 70 apart leave 10
      // and pass, while 66 apart leave 6 and fail.
      EXPECT_GE(labels[i].left - labels[i - 1].right, 8) << qPrintable(list->item(i)->text()) << " runs into "
                                                         << qPrintable(list->item(i - 1)->text());
    }
  }
}

TEST_F(DomainDialog, Screenshots) {
  CChangeDomainDlg d(*context);
  // One category and one industry block, so the picture shows marks on both sorts of row.
  d.m_domain = {GpDomain_Struct{0, 6, "沪深Ａ股"}, GpDomain_Struct{2, 0, "x"}};
  d.m_nDomainNum = 2;
  d.FillDomain();
  d.show();
  EXPECT_TRUE(screenshots(&d, QStringLiteral("condition_domain_dialog")));
}
