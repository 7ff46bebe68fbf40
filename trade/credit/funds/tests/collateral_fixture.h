#pragma once
// The collateral and securities repayment page over the scripted trader:
// customer 120000888 with its ordinary and credit fund accounts and the
// credit holder accounts of the credit book (two in Shanghai "1", one in
// Shenzhen "2"); answers of the page's requests and the notices it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/x_line_edit.h"

namespace collateraltest {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

struct Shown {
  QString title, text;
};

class CollateralFixture : public ::testing::Test {
 protected:
  CollateralFixture() {
    session = trade.login("120000888", "120000889", "120000888");
    session->SetCreditGdInfo("1", "E018880001");
    session->SetCreditGdInfo("1", "E018880002");
    session->SetCreditGdInfo("2", "0608880001");
  }
  ~CollateralFixture() override { page.reset(); }

  void open(const QString& mode) {
    page = std::make_unique<CCollateralAndRepaymentView>(&trade, R"({"custid":"120000888"})", mode);
    page->resize(900, 400);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
  }
  const Ui_CCollateralAndRepaymentView& ui() const { return page->form(); }

  // The next dialog: kept, then accepted (or rejected).
  void expectDialog(bool accept = true) {
    responder.act([this, accept](QDialog* dialog) {
      const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
      shown.append({dialog->windowTitle(), text ? text->text() : QString()});
      accept ? dialog->accept() : dialog->reject();
    });
  }
  // The next dialog is the selection dialog: its rows kept, `row` chosen.
  void chooseInDialog(int row) {
    responder.act([this, row](QDialog* dialog) {
      auto* select = qobject_cast<XSelectDialog*>(dialog);
      ASSERT_TRUE(select);
      selectRows = select->rows();
      QTableView* table = select->form().tableView;
      // A first current row moves no check; the second does.
      table->selectionModel()->setCurrentIndex(table->model()->index(row == 0 ? 1 : 0, 1),
                                               QItemSelectionModel::ClearAndSelect);
      table->selectionModel()->setCurrentIndex(table->model()->index(row, 1), QItemSelectionModel::ClearAndSelect);
      select->onConfirmClicked();
    });
  }
  // The code completed in the edit, and the answers its requests draw.
  void enterCode(const QString& code, int answers) {
    const int before = trade.answered();
    ui().stkCodeLedt->setText(code);
    ASSERT_TRUE(trade.waitForAnswers(before + answers));
  }
  QList<ScriptedTrade::Sent> sentOf(const QString& funcid) const {
    QList<ScriptedTrade::Sent> found;
    for (const ScriptedTrade::Sent& s : trade.sent())
      if (s.funcid == funcid) found << s;
    return found;
  }
  // Quantity typed and the confirm button clicked.
  void confirm(const QString& quantity) {
    ui().numberLedt->setText(quantity);
    ui().confirmBtn->click();
  }

  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session = nullptr;
  std::unique_ptr<CCollateralAndRepaymentView> page;
  DialogResponder responder;
  QList<Shown> shown;
  QVector<QVector<QString>> selectRows;
};

inline QJsonObject stockRow(const QString& market = "1", const QString& avl = "1000",
                            const QString& code = "600036", const QString& name = "招商银行") {
  return {{"stkcode", code}, {"stkname", name}, {"market", market}, {"stkavl", avl}};
}

}  // namespace collateraltest
