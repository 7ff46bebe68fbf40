#pragma once
// CommonTradeModel: the base of every credit page model. It holds the
// trading interface and the account's session (neither owned), the page as
// parent of the dialogs it shows (not owned), the column layout (one spec
// "title:type" and one answer field per column) and the grid model built
// from it (owned). Subclasses send their queries through the request cycle
// below and report through dataUpdated (rows shown; -1 time-out; -2
// querying; -3 show the text) and noMore.
//
// Request cycle: sendCycle refuses without trader or session or while the
// status is 1, empties the grid for a first page, prepares the request with
// kind 2, sets "custid" and "fundid" of the user record before the query's
// own parameters, connects OnResponse once and hands the request over. A
// request that cannot be sent leaves status 0, says "请求失败!" in the
// caption and in a box.
//
// No rows stand under a failure: whenever the model reports a time-out
// (-1) or a message (-3 with a text), it resets its query (resetQuery: the
// paging starts from the top) and its grid is emptied, so what a caption
// calls failed is never shown beside the rows of an earlier answer as if
// they were its own. An answer handler reports its rows with reportRows,
// which says nothing while the caption shows a failure: a handler that
// asked for its next page and was refused must not replace the refusal
// by a count.
// stageRows reads an answer column by column into the grid; pagedAnswer
// asks for the next page after a full one. Answer texts are UTF-8.
//
// GUI thread only; answers from another thread arrive queued.

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "common/controls/trade_interface.h"

class ComDataModel;
class QWidget;

class CommonTradeModel : public QObject {
  Q_OBJECT
 public:
  CommonTradeModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
  ~CommonTradeModel() override;

  void initGridModle();
  ComDataModel* getGridModel() const { return m_pGridModel; }
  // Compares untranslated titles; -1 when none matches.
  int getColumnIndexByName(const QString& title) const;
  // The untranslated title; "" outside the columns.
  QString getColumnNameByIndex(int index) const;
  // Translated title, ":" and type word, per column.
  QStringList getAllColumns() const;
  // The answer field of each column ("" for a column without one).
  QStringList getAllServerColumns() const;
  int getQueryStatus() const { return m_nQueryStatus; }

  // A null session returns the status to 0 and, unless keepRows, clears
  // the caption's text and empties the grid.
  void changeSession(QelmTrade::ILoginSession* session, bool keepRows);
  virtual void handleRspErr(const QelmTrade::IResponse* response, const QString& tag);
  // A query the trader would not take: "请求失败!" in the caption (never a
  // count of rows it did not bring), no rows, and the box. The caller
  // resets its query status.
  void reportRefusal();
  void checkRspStatus(const QelmTrade::IResponse* response, QString tag);
  void logRequest(const QelmTrade::IRequest* request, QString tag);
  void logResponse(const QelmTrade::IResponse* response, QString tag);
  void enableRecordSynIDFlag() { m_bRecordSynId = true; }
  // Ids of 0 and below are ignored.
  void setMinSynID(int id);
  // The market code the answer's securities stand for, asking the user
  // when there are several; "" for an answer without rows.
  QString selectMarket(const QelmTrade::IResponse* response);

  static QString parseMarket(const QString& market);
  static QString parseMoneyType(const QString& type);
  static QString parseOrderStatus(const QString& status);
  static QString parseTradeStatus(const QString& status);
  static QString getDefaultData(const QString& type);
  static QString parseCtrl(const QString& flag);
  static QString parseDecimal(const QString& number);
  static QString parseBSFlag(const QString& flag);
  static QString parseTradeDigest(char code);
  static QString parseTradeType(const QString& type);
  static QString parseMatchType(const QString& type);
  static QString parseMatchStatus(const QString& status);
  static QString marketCodeHostToTrade(const int& market);
  static int marketCodeTradeToHost(const QString& market);

  // The page size of the paged queries.
  static constexpr int kPageSize = 200;

 public slots:
  virtual void resetQuery() {}
  virtual void sendRequest() {}

 signals:
  void dataUpdated(int cnt, QString msg);
  void noMore();

 protected:
  using Params = QVector<QPair<QByteArray, QString>>;
  // One request of the cycle. cachedAnswer: the trade module may answer
  // it during the hand-over (420510, 420503), so status 1 and -2 come
  // first and an answer handled meanwhile keeps the status it set.
  struct Request {
    const char* funcid = nullptr;
    Params params;
    bool firstPage = false;
    bool cachedAnswer = false;
  };
  // A column's converter of one answer text; null keeps the text.
  using Converter = std::function<QString(const QString&)>;

  // The whole cycle with `handler` as the answer's slot: the hand-over's
  // result, or 0 when refused before a request was made.
  template <class Model>
  int sendCycle(const Request& request, void (Model::*handler)(const QelmTrade::IResponse*)) {
    QelmTrade::IRequest* prepared = beginRequest(request);
    if (!prepared) return 0;
    connect(prepared, &QelmTrade::IRequest::OnResponse, static_cast<Model*>(this), handler,
            Qt::UniqueConnection);
    return handOver(prepared, request);
  }
  // Steps before the connection: refusals, first page, parameters.
  QelmTrade::IRequest* beginRequest(const Request& request);
  int handOver(QelmTrade::IRequest* prepared, const Request& request);
  // Stages every answer row (converted per column) without publishing;
  // the number of rows read.
  int stageRows(const QelmTrade::IResponse* response, int firstRow = 0);
  // An answer text as UTF-8; "" for null.
  static QString answerText(const QelmTrade::IResponse* response, int row, const char* field);
  // Reports the staged rows' count, unless a failure is shown (a refusal
  // of a next page asked meanwhile).
  void reportRows();
  // Publishes the staged rows and reports their count (reportRows).
  void publishRows();
  // After a page of `rows` rows: a full page sets status 2 and returns
  // true (the caller asks for the next page); else status 0 and noMore.
  bool pagedAnswer(int rows);
  void setConverter(int column, Converter converter);
  // The "poststr" of the last row of an answer; "" without rows.
  static QString lastPostStr(const QelmTrade::IResponse* response);

  QelmTrade::ITrade* m_pTrade;
  QelmTrade::ILoginSession* m_pSession;
  QWidget* m_pParent;
  int m_nQueryStatus = 0;
  int m_nMinSynId = -1;
  bool m_bRecordSynId = false;
  QVector<QString> m_vecHeadNames;
  QVector<const char*> m_vecFieldNames;
  ComDataModel* m_pGridModel = nullptr;

 private:
  void dropRowsOfAFailure(int count, const QString& text);

  QVector<Converter> m_converters;
  // The caption shows a failure (until the next report of another kind).
  bool m_failure = false;
};
