#pragma once
// TimerWorker: the trader's worker thread. It gathers the terminal
// information on its own thread, then every refresh interval (180000 ms by
// default) asks the gateway for the server id of each session's ordinary
// and credit fund account and stores the answers in the sessions.
// The object belongs to the thread that made it (the GUI thread): the
// refresh passes and the answer handler run there, where the trader
// delivers the answers of the requests made there. Made, started, stopped
// and deleted by the trader.

#include <QThread>

#include <string>

class CRtsSession;
class CRtsTrader;

namespace QelmTrade {
class IResponse;
}

class TimerWorker : public QThread {
 public:
  explicit TimerWorker(CRtsTrader* trader);
  ~TimerWorker() override;

  static void loadPcInfo();
  void updateAllServerId();
  void updateServerIdAyn(CRtsSession* session);
  void OnMessage(const QelmTrade::IResponse* answer);
  // The program-version request (801) once a link is ready (-1 when none
  // is within the request time-out); not run by the loop.
  int getRTSInfo();

 protected:
  void run() override;

 private:
  void sendServerIdQuery(CRtsSession* session, int serverType, const std::string& fundid);

  CRtsSession* session_;
  CRtsTrader* trader_;
  int refreshMs_;  // read where the worker is made
};
