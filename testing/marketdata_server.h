#pragma once
// A market-data service on 127.0.0.1 for tests and local runs, written with
// Qt's QWebSocketServer and the wire schema's generated messages only.
//
// Connections reach a small front on the listening port that records each
// upgrade request byte for byte, and passes the session on to the WebSocket
// server unless told to refuse it (403) or to stay silent; on the way in it
// counts the client's pings and can drop its pings or its closing frames.
// Each binary message is read as a `RequestData` envelope and recorded; the
// answer comes from a table keyed by function id (an error answer for a
// function without an entry) and carries the request's reqid. Knobs make
// the answers late, absent, addressed to an unknown reqid or replaced by
// bytes that are no envelope; pushes and raw bytes go out on command, and
// sessions close with or without the closing hand-shake.
//
// It runs on its own thread, started by the constructor and joined by the
// destructor. All functions may be called from any thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QThread>

#include "testing/quote_market.h"

#include <functional>
#include <memory>
#include <mutex>

#include "testing/wait.h"

class QObject;
class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace orvex::testing {

class MarketDataServer {
 public:
  struct Upgrade {
    int connection = 0;  // 1 for the first connection accepted, and so on
    QByteArray request;  // every byte up to and including the blank line
    QByteArray method;
    QByteArray target;
    QByteArray version;  // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;  // in order, as sent
    // The value of the first header named `name` (any case); null when absent.
    QByteArray header(const QByteArray& name) const;
  };
  struct Request {
    int connection = 0;
    bool envelope = false;  // the message parsed as a RequestData
    qint32 funcid = 0;
    QByteArray param;
    QByteArray reqid;
    QByteArray raw;
    qint64 atMs = 0;  // since the server started
  };
  struct Answer {
    Answer() = default;
    Answer(qint32 errorcode, QByteArray data, QByteArray errormsg = QByteArray())
        : errorcode(errorcode), data(std::move(data)), errormsg(std::move(errormsg)) {}
    qint32 errorcode = 0;
    QByteArray data;
    QByteArray errormsg;
    qint32 funcid = 0;  // the answer's function id; 0: the request's
    // Sent to the same session right after the answer, as pushes.
    QList<QPair<qint32, QByteArray>> pushes;
  };
  using Answerer = std::function<Answer(const Request&)>;
  enum class Reply {
    Answer,        // from the table
    Never,         // nothing
    UnknownReqid,  // the table's answer under a reqid nobody asked
    NotEnvelope,   // bytes that are no envelope
  };

  // port 0: an ephemeral port.
  explicit MarketDataServer(quint16 port = 0);
  ~MarketDataServer();
  MarketDataServer(const MarketDataServer&) = delete;
  MarketDataServer& operator=(const MarketDataServer&) = delete;

  quint16 port() const { return port_; }
  // "127.0.0.1:<port>": a server entry.
  QString entry() const;

  // The answer table.
  void setAnswer(qint32 funcid, const Answer& answer);
  void setAnswerer(qint32 funcid, Answerer answerer);
  void setReply(Reply reply);
  void setAnswerDelay(int ms);
  // Answers to one function late (ms), or never (-1); 0 back to the rest's.
  void setFunctionDelay(qint32 funcid, int ms);

  void setRefuse(bool on);       // answer upgrades with 403
  void setSilent(bool on);       // never answer upgrades
  void setIgnorePings(bool on);  // drop the client's pings
  void setNeverClose(bool on);   // drop the client's closing frames

  // An envelope to every open session; reqid "" or "0" marks a push.
  void push(qint32 funcid, const QByteArray& data, const QByteArray& reqid = QByteArray(), qint32 errorcode = 0,
            const QByteArray& errormsg = QByteArray());
  // `count` copies of one push in a row (streams for benchmarks).
  void pushBurst(qint32 funcid, const QByteArray& data, int count);
  // Bytes as one binary message to every open session.
  void sendRaw(const QByteArray& bytes);
  // Ends every session, with the closing hand-shake or by dropping the TCP
  // connection.
  void closeSessions(bool withHandshake);

  QList<Upgrade> upgrades() const;
  QList<Request> requests() const;
  int connections() const;  // TCP connections accepted so far
  int openSessions() const;
  int pings() const;        // pings received (dropped ones included)

  // Wait (running the caller's events) until the condition holds.
  bool waitForUpgrades(int n, int timeoutMs = kEventMs) const;
  bool waitForRequests(int n, int timeoutMs = kEventMs) const;
  bool waitForSessions(int n, int timeoutMs = kEventMs) const;
  bool waitForPings(int n, int timeoutMs = kEventMs) const;

 private:
  struct Link;
  void runOnServer(const std::function<void()>& work) const;
  void acceptFront();
  void fromClient(Link* link);
  void upgradeComplete(Link* link);
  void forwardFrames(Link* link);
  void dropLink(Link* link);
  void acceptSession();
  void received(QWebSocket* socket, const QByteArray& message);
  void reply(QWebSocket* socket, const Request& request);
  int connectionOf(QWebSocket* socket) const;
  template <class T>
  void setLocked(T& field, T value);

  QElapsedTimer clock_;
  QThread thread_;
  QObject* anchor_ = nullptr;           // lives on thread_, owns the server objects
  QTcpServer* front_ = nullptr;         // server thread only
  QWebSocketServer* sessions_ = nullptr;
  QList<Link*> links_;                  // server thread only
  QMap<QWebSocket*, int> sockets_;      // server thread only: open sessions and their connection
  quint16 port_ = 0;

  mutable std::mutex mutex_;  // guards everything below
  QMap<qint32, Answerer> answers_;
  Reply reply_ = Reply::Answer;
  int delayMs_ = 0;
  QMap<qint32, int> functionDelayMs_;
  bool refuse_ = false;
  bool silent_ = false;
  bool ignorePings_ = false;
  bool neverClose_ = false;
  QList<Upgrade> upgrades_;
  QList<Request> requests_;
  int accepted_ = 0;
  int open_ = 0;
  int pings_ = 0;
};

// The service's deterministic market: the stocks of a QuoteMarket (the
// loopback quote server's market, so both services tell the same story)
// written as the service's messages with the schema's classes. Every
// value derives from the market, so tests compute what the client must
// show from the same QuoteMarket. Safe from any thread.
class MarketDataFeed {
 public:
  explicit MarketDataFeed(QuoteMarket market = QuoteMarket::standard());

  QuoteMarket market() const;
  // infdate is the trading date, infhms a market's `stamp`, ti_hour and
  // ti_min the server clock.
  void setMarket(const QuoteMarket& market);
  // `rows` more securities per market in code-chain answers ("900000" up).
  void setCodeChainExtraRows(int rows);

  // "SZ" for 0, "SH" for 1, "BJ" for 2: the market's `id`.
  QByteArray marketText(qint16 setcode) const;
  // The stocks a request names: "stkcode" as "SZ000001,SH600000," or
  // "market" as "SZ" or "SZ,SH".
  QVector<MarketStock> named(const QByteArray& stkcode, const QByteArray& markets) const;

  // Messages, each a serialized schema message.
  QByteArray snapshot(const MarketStock& s) const;                 // SubHq, 10001
  QByteArray deepMarket(const MarketStock& s) const;               // PBDeepMarketData, 10002
  QByteArray lastPrices(const QVector<MarketStock>& list) const;   // PBLastPrice, 10003
  QByteArray kcb(const MarketStock& s) const;                      // PBKcbDataEx, 10004
  QByteArray stockDataEx(const MarketStock& s) const;              // CurrStockDataEx, 10005
  QByteArray stockDataExList(const QVector<MarketStock>& list) const;  // 41007
  QByteArray timeChart(const MarketStock& s, int days) const;      // TimeChart, 41001
  QByteArray hisTimeChart(const MarketStock& s, qint32 date) const;  // TimeChart, 41002
  QByteArray auction(const MarketStock& s) const;                  // AuctionData, 41008
  QByteArray priceVolumes(const MarketStock& s) const;             // PBFjbAns, 41009
  QByteArray ticks(const MarketStock& s, int start, int num) const;  // PBFbbAns, 41010
  QByteArray codeChain(const QByteArray& markets) const;           // PBCodeAns, 61002
  QByteArray marketInfo(const QByteArray& markets) const;          // HostmoreList, 61003
  QByteArray kline(const MarketStock& s) const;                    // KLine, 20001

  // Values behind the messages, for tests.
  static constexpr int kMinutesPerDay = 241;
  static constexpr int kTicksPerDay = 120;
  qint64 volumeOf(const MarketStock& s) const;  // shares traded today
  // The last tick key of a page that ends before tick `end`.
  static qint64 tickKey(int end) { return 700000 + end; }
  // Securities of a market in a code-chain answer, extra rows included.
  QVector<MarketStock> chainOf(const QByteArray& market) const;

  // The answer to a request, as the service gives it: function id plus
  // 1000, and for subscriptions ("add", "reset") a push per security.
  MarketDataServer::Answer answer(const MarketDataServer::Request& request) const;

 private:
  mutable std::mutex mutex_;
  QuoteMarket market_;
  int extraRows_ = 0;
};

// Answers every function id of the market-data service from `feed`:
// subscriptions 10001-10005, queries 40001, 40002, 40007-40010, 60002 and
// 60003. Tests override single functions with setAnswer afterwards.
void serveMarketData(MarketDataServer& server, std::shared_ptr<MarketDataFeed> feed);

}  // namespace orvex::testing
