// The security selection dialog: the check follows the current row, the
// dialog closes only after a confirmation, and getValue's answer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "testing/dialog_responder.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

using orvex::testing::DialogResponder;

// All three rows share one code, so the code cannot identify the choice and getValue has to answer
// with a row number. Column 0 is the check mark.
QVector<QVector<QString>> candidates() {
  return {{"0", "600000", "浦发银行", "上海"}, {"0", "600000", "浦发转债", "深圳"}, {"0", "600000", "浦发优1", "北京"}};
}

// Reads column 0 of each row, "1" for checked and "0" for not, so one list shows the state of the
// whole table.
QStringList checks(const XSelectDialog& dialog) {
  QStringList out;
  for (const auto& row : dialog.rows()) out << row.at(0);
  return out;
}

// The notice text of the next CZoDialog, accepted.
void expectNotice(DialogResponder& responder, QStringList& notices) {
  // Has to be registered before the action that raises the notice, as the responder acts on the
  // next dialog to appear. The caller's list is held by reference and must outlive that dialog.
  responder.act([&notices](QDialog* d) {
    auto* dialog = qobject_cast<CZoDialog*>(d);
    ASSERT_TRUE(dialog);
    notices << dialog->form()->msg_lbl->text();
    dialog->accept();
  });
}

TEST(XSelectDialog, TheCheckFollowsTheCurrentRowAndConfirms) {
  XSelectDialog dialog(false);
  EXPECT_TRUE(dialog.form().rejectBtn->isHidden());
  EXPECT_EQ(dialog.windowTitle(), "选择证券代码");
  EXPECT_EQ(dialog.form().tableView->objectName(), "select");
  EXPECT_EQ(dialog.form().tableView->model()->columnCount(), 4);
  EXPECT_EQ(dialog.form().tableView->model()->headerData(3, Qt::Horizontal).toString(), "市场");
  auto rows = candidates();
  dialog.setData(rows);
  // setData itself checks the first row, which is why confirming without any selection gives row
  // 0.
  EXPECT_EQ(checks(dialog), (QStringList{"1", "0", "0"}));
  EXPECT_EQ(rows[0][0], "0") << "the caller's rows are not changed";

  QItemSelectionModel* selection = dialog.form().tableView->selectionModel();
  QAbstractItemModel* model = dialog.form().tableView->model();
  // A first current row, with no previous one, moves nothing.
  selection->setCurrentIndex(model->index(1, 1), QItemSelectionModel::ClearAndSelect);
  // With no previous index the handler neither clears row 0 nor checks row 1, so the marks stay as
  // setData left them.
  EXPECT_EQ(checks(dialog), (QStringList{"1", "0", "0"}));
  selection->setCurrentIndex(model->index(2, 1), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(checks(dialog), (QStringList{"1", "0", "1"})) << "previous row 1 off, row 2 on";
  // Back to row 0: row 2 goes off and row 0 stays on. The next move then has row 0 as its previous
  // row and clears it, leaving only row 2 checked.
  selection->setCurrentIndex(model->index(0, 1), QItemSelectionModel::ClearAndSelect);
  selection->setCurrentIndex(model->index(2, 1), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(checks(dialog), (QStringList{"0", "0", "1"}));

  dialog.show();
  dialog.onConfirmClicked();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.getValue(), 2);
}

TEST(XSelectDialog, ConfirmingAtOnceGivesTheFirstRow) {
  XSelectDialog dialog(false);
  auto rows = candidates();
  dialog.setData(rows);
  // Queued with a zero delay so that the click runs inside the event loop of exec(), which does
  // not return until the dialog closes.
  QTimer::singleShot(0, &dialog, [&] { dialog.form().confirmBtn->click(); });
  dialog.exec();
  EXPECT_EQ(dialog.getValue(), 0);
}

TEST(XSelectDialog, NoCloseBeforeAConfirmation) {
  DialogResponder responder;
  QStringList notices;
  XSelectDialog dialog(true);
  auto rows = candidates();
  dialog.setData(rows);
  dialog.show();
  expectNotice(responder, notices);
  dialog.form().rejectBtn->click();
  EXPECT_TRUE(dialog.isVisible()) << "refused";
  expectNotice(responder, notices);
  // Closing the window takes another way than the button, and must be refused with the same
  // notice.
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(notices, (QStringList{"请选择一个股票代码", "请选择一个股票代码"}));
  // Rejected (Escape) without a confirmation: the first row, from then on.
  dialog.reject();
  EXPECT_EQ(dialog.getValue(), 0);
  EXPECT_EQ(dialog.getValue(), 0);

  // An empty list checks nothing and keeps showing the notice.
  XSelectDialog empty(false);
  QVector<QVector<QString>> none;
  empty.setData(none);
  empty.show();
  expectNotice(responder, notices);
  empty.onConfirmClicked();
  EXPECT_TRUE(empty.isVisible());
  EXPECT_EQ(notices.size(), 3);
  // Neither confirming nor closing can end an empty dialog, so reject() is the way out; the answer
  // is still 0 although there is no row 0, so a caller must check its list itself.
  empty.reject();
  EXPECT_EQ(empty.getValue(), 0);
}

TEST(XSelectDialog, HoldingsColumnsAndTheNotice) {
  XSelectDialog dialog(false);
  // Each header is "title:type", and only the part before the colon is shown: "可用数量:int" appears
  // as "可用数量".
  QVector<QString> holdings{"选择:check", "证券代码:string", "证券名称:string", "可用数量:int"};
  dialog.setHeaders(holdings);
  dialog.setNotifyInfo("<b>请选择股东账户</b>");
  // With automatic detection Qt would take the tags for rich text; plain format shows the notice
  // exactly as it was given.
  EXPECT_EQ(dialog.form().notifyInfoLbl->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog.form().notifyInfoLbl->text(), "<b>请选择股东账户</b>");
  EXPECT_EQ(dialog.form().tableView->model()->headerData(3, Qt::Horizontal).toString(), "可用数量");
  // The notice stands clear of the dialog's left edge, as in the other boxes.
  dialog.show();
  QLabel* notice = dialog.form().notifyInfoLbl;
  // Measured from the label's contents rectangle, so a margin inside the label counts as distance
  // too. The dialog is shown first, so that its layout has placed the label.
  EXPECT_GE(notice->mapTo(&dialog, notice->contentsRect().topLeft()).x(), 8);
}

}  // namespace
