#pragma once
// The order entry's tests: a scripted credit account "c1" (credit fund
// account 880001) with two Shanghai credit holder accounts A100 and A200
// and one Shenzhen account B300, stock-information rows to change field by
// field, and the order history in a home folder of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QTableView>

#include <initializer_list>
#include <memory>
#include <utility>

#include "common/dialogs/trade_config.h"
#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/common/ini_manager.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/select_dialog.h"

namespace entrusttest {

using orvex::testing::ScriptedTrade;

using Fields = std::initializer_list<std::pair<const char*, const char*>>;

// A stock-information row of 600000 on the Shanghai main board, changed by `changes`.
inline QJsonObject stockRow(Fields changes = {}) {
  QJsonObject row{{"market", "1"},          {"submkttype", "0001"},  {"stkcode", "600000"},
                  {"stkname", "浦发银行"},  {"last_price", "10.000"}, {"lastprice", "10.000"},
                  {"upprice", "11.000"},    {"downprice", "9.000"},  {"close_price", "9.900"},
                  {"open_price", "9.950"},  {"stkavl", "0"},         {"fundavl", "100000.00"},
                  {"bondintr", ""},         {"stkrzrqflag", "0"},    {"stk300flag", "0"},
                  {"stktype", "0"},         {"cxcyflag", ""},        {"phytime", "10000000"},
                  {"phmatchqty", "0"},      {"phmatchamt", "0"},     {"maxriserate", "10"}};
  for (int level = 1; level <= 5; ++level) {
    row.insert(QString("buy_price%1").arg(level), QString::number(10.0 - 0.01 * level, 'f', 3));
    row.insert(QString("sale_price%1").arg(level), QString::number(10.0 + 0.01 * level, 'f', 3));
    row.insert(QString("buy_amount%1").arg(level), QString::number(1000 * level));
    row.insert(QString("sale_amount%1").arg(level), QString::number(2000 * level));
  }
  for (const auto& change : changes) row.insert(QString::fromUtf8(change.first), QString::fromUtf8(change.second));
  return row;
}

class EntrustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniManager::resetForTests();
    IniManager::setFilePath(folders.homeFile("history_data.ini"));
    session = trade.login("c1", "880001", "770001");
    session->SetCreditGdInfo("1", "A100");
    session->SetCreditGdInfo("1", "A200");
    session->SetCreditGdInfo("2", "B300");
  }
  void TearDown() override { IniManager::resetForTests(); }
  QelmTrade::MyConfig& config() { return *trade.GetConfig(); }

  orvex::testing::TempFolders folders;
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session = nullptr;
};

// A shown form of the scripted account, the library set up once.
class FormTest : public EntrustTest {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }

  std::unique_ptr<CEntrustView> form(int bs = 0, int creditType = 1, bool batch = false) {
    auto view = std::make_unique<CEntrustView>(&trade, R"({"custid":"c1"})", bs, creditType, batch);
    view->show();
    QApplication::setActiveWindow(view.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), orvex::testing::kEventMs));
    return view;
  }
  // Types the code and waits for its scripted stock information.
  void load(CEntrustView& view, QJsonObject row, const QString& code = "600000") {
    trade.answer("420421", ScriptedTrade::rows({row}));
    const int before = trade.answered();
    view.form().stockCodeLedt->setText(code);
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
  }
  int sent(const char* funcid) { return trade.sentCount(funcid); }
};

// Answers the next notice with OK, keeping its title and text.
struct Notice {
  QString title, text;
};
inline void answerNotice(orvex::testing::DialogResponder& responder, QList<Notice>* seen) {
  responder.act([seen](QDialog* dialog) {
    const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
    seen->append({dialog->windowTitle(), text ? text->text() : QString()});
    dialog->accept();
  });
}

// Confirms row `row` of a running selection dialog.
inline void chooseRow(QDialog* dialog, int row) {
  auto* select = qobject_cast<XSelectDialog*>(dialog);
  ASSERT_TRUE(select);
  QTableView* table = select->form().tableView;
  // A first current row moves no check; the second does.
  table->selectionModel()->setCurrentIndex(table->model()->index(row == 0 ? 1 : 0, 1),
                                           QItemSelectionModel::ClearAndSelect);
  table->selectionModel()->setCurrentIndex(table->model()->index(row, 1), QItemSelectionModel::ClearAndSelect);
  select->onConfirmClicked();
}

}  // namespace entrusttest
