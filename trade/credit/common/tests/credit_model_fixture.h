/*
 * Lets a test drive the two base models through a cycle of request, answer and next page, and look
 * at the state in between. Each model lists its columns in the constructor before initGridModle(),
 * then sends with a position text and takes the answer in its own handler, which may lead to the
 * next send. Counters and setters bring out state the bases keep. The free functions play the
 * other two sides: a user closing a notice, and the JSON rows of an answer.
 */
#pragma once
// Models written as credit pages write theirs, for the base models' tests:
// today's orders (420510, paged on "poststr", optionally answered from the
// cache) and a date-range history query (411513) with a check column.

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include "testing/dialog_responder.h"

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/common_date_query_model.h"
#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/credit_global.h"

namespace credittest {

namespace F = CreditGlobal::RTSKeyField;

class OrdersModel : public CommonTradeModel {
 public:
  OrdersModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool cached = false)
      : CommonTradeModel(trade, session, nullptr), cached_(cached) {
    // Both lists run in parallel, eight captions with their type after the colon and eight field
    // keys. The converters below go by the same positions counted from 0, so a column inserted
    // before "市场" moves them too.
    m_vecHeadNames = {"委托号:string", "证券代码:string", "证券名称:string", "市场:string",
                      "委托状态:string", "委托数量:int", "委托价格:double", "备注:string"};
    m_vecFieldNames = {F::ORDERSNO, F::STKCODE, F::STKNAME, F::MARKET, F::ORDERSTATUS, F::ORDERQTY, F::ORDERPRICE,
                       F::DONOTEXISTED};
    initGridModle();
    setConverter(3, &CommonTradeModel::parseMarket);
    setConverter(4, &CommonTradeModel::parseOrderStatus);
  }

  void sendRequest() override { query(QString()); }
  void query(const QString& poststr) {
    Request r;
    r.funcid = "420510";
    r.params = {{"market", ""}, {"stkcode", ""}, {"qryflag", "1"}, {"count", "200"}, {"poststr", poststr}};
    r.firstPage = poststr.isEmpty();
    r.cachedAnswer = cached_;
    // Noted before sendCycle, because a cached answer can run onAnswer inside that call. lastSend
    // is then assigned after the handler has finished, and after any further page the handler
    // asked for.
    statusAtSend << m_nQueryStatus;
    lastSend = sendCycle(r, &OrdersModel::onAnswer);
  }
  void onAnswer(const QelmTrade::IResponse* response) {
    ++answers;
    statusInHandler = m_nQueryStatus;
    if (!response->success()) {
      handleRspErr(response, QString());
      return;
    }
    // The staged row count decides whether another page follows; these rows are published before
    // the next query goes out.
    const int rows = stageRows(response);
    publishRows();
    if (pagedAnswer(rows)) query(lastPostStr(response));
  }
  void setStatus(int status) { m_nQueryStatus = status; }
  void setSpecs(QVector<QString> specs, QVector<const char*> fields) {
    m_vecHeadNames = specs;
    m_vecFieldNames = fields;
  }

  int lastSend = 0;
  QList<int> statusAtSend;
  int answers = 0;
  int statusInHandler = -1;

 private:
  bool cached_;
};

class HistoryModel : public CommonDateQueryModel {
 public:
  HistoryModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool checkColumn = true)
      : CommonDateQueryModel(trade, session, nullptr) {
    // The check column takes index 0 and moves the date to 1; without it column0() returns the
    // dates.
    if (checkColumn) addHeadName("选择:check", F::DONOTEXISTED);
    addHeadName("成交日期:date", F::BIZDATE);
    addHeadName("证券代码:string", F::STKCODE);
    addHeadName("定位串:string", F::POSTSTR);
    initGridModle();
  }
  void sendRequest(QString key) override {
    ++sends;
    sendPage("411513", key, {{"market", ""}}, &HistoryModel::handleResponse);
  }
  void handleResponse(const QelmTrade::IResponse* response) override {
    handlePage(response, [this] { sendRequest(QString()); });
  }
  void setStatus(int status) { m_nQueryStatus = status; }
  // Starts the model's own time-out timer.
  void startTimeOut(int ms) { m_nTimerId = startTimer(ms); }
  // Rows as staged cells, for setting check states.
  void stage(const QList<QStringList>& rows) {
    getGridModel()->m_rowCount = 0;
    for (const QStringList& row : rows) getGridModel()->addDeqeue(row);
    getGridModel()->updateGrid();
  }
  QStringList column0() const {
    QStringList cells;
    for (int r = 0; r < getGridModel()->rowCount(); ++r) cells << getGridModel()->getData(r, 0);
    return cells;
  }
  int sends = 0;
};

// Answers the next notice, keeping its title and text.
struct Notice {
  QString title, text;
};
// `seen` is held by pointer and filled when the dialog appears, so the list must outlive the
// notice.
inline void answerNotice(orvex::testing::DialogResponder& responder, QList<Notice>* seen) {
  responder.act([seen](QDialog* dialog) {
    const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
    seen->append({dialog->windowTitle(), text ? text->text() : QString()});
    dialog->accept();
  });
}

// An order row of the scripted answers.
inline QJsonObject orderRow(int i, const QString& status = "8") {
  // i = 7 gives order number "1007" and position "P0007", zero-filled to four digits.
  return QJsonObject{{"ordersno", QString::number(1000 + i)}, {"stkcode", "600000"}, {"stkname", "浦发银行"},
                     {"market", "1"}, {"orderstatus", status}, {"orderqty", "100"}, {"orderprice", "9.800"},
                     {"poststr", QString("P%1").arg(i, 4, 10, QChar('0'))}};
}

}  // namespace credittest
