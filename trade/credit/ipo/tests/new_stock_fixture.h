#pragma once
// The subscription page over the scripted trader: a customer "c1" with the
// credit fund account "880001", credit holder accounts "E1" (Shanghai) and
// "S1" (Shenzhen), and the answer rows the tests start from.

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>
#include <ostream>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/common/zo_dialog.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace newstocktest {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

inline QJsonObject issue(const QString& code, const QString& name, const QString& market,
                         const QString& substktype, const QString& price, const QString& sbstatus = "0") {
  return QJsonObject{{"stkcode", code},       {"stkname", name},      {"market", market},
                     {"substktype", substktype}, {"fixprice", price}, {"sbstatus", sbstatus},
                     {"newmaxqty", "5000"},   {"newminqty", "500"}};
}

// What one CZoDialog showed.
struct Shown {
  QString title, op, msg;
};

class NewStockPage {
 public:
  NewStockPage() : session(trade.login("c1", "880001", "770001")) {
    session->SetCreditGdInfo("1", "E1");
    session->SetCreditGdInfo("2", "S1");
    session->GetUserInfo()->bankcode = "B01";
    newStockSettings().requeryMs = 50;
    newStockSettings().selectMs = 1;
  }
  ~NewStockPage() { newStockSettings() = NewStockSettings(); }

  CNewStock* make() {
    page = std::make_unique<CNewStock>(&trade, QStringLiteral(R"({"custid":"c1"})"));
    return page.get();
  }
  // Two issues of today: a STAR issue first, then a ChiNext issue.
  void scriptTwoIssues() {
    trade.answer("410225", ScriptedTrade::rows({issue("787001", "科创新材", "1", "5", "32.50"),
                                                issue("301101", "创业智能", "2", "7", "18.88", "1")}));
  }
  // Records the next CZoDialog and ends it with `result`.
  void answerZo(Shown& shown, int result) {
    responder.act([&shown, result](QDialog* d) {
      auto* dialog = qobject_cast<CZoDialog*>(d);
      ASSERT_TRUE(dialog);
      shown = {dialog->windowTitle(), dialog->form()->op_lbl->text(), dialog->form()->msg_lbl->text()};
      dialog->done(result);
    });
  }
  QList<ScriptedTrade::Sent> sentOf(const QString& funcid) const {
    QList<ScriptedTrade::Sent> out;
    for (const auto& s : trade.sent())
      if (s.funcid == funcid) out << s;
    return out;
  }
  Ui_CNewStock* ui() { return page->form(); }
  // Parameters as "name=value", in the order set.
  static QStringList flat(const ScriptedTrade::Sent& sent) {
    QStringList out;
    for (const auto& p : sent.params) out << p.first + "=" + p.second;
    return out;
  }

  DialogResponder responder;
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session;
  std::unique_ptr<CNewStock> page;
};

}  // namespace newstocktest
