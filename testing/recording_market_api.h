#pragma once
// A market-data API stand-in that writes each call as a line into a list
// the test owns ("Init", "RegisterServer <address>", "SwitchServer
// <address>|null", "SetProxy <type> <ip> <port> <user> <password>",
// "Start", "Subscribe <type> <op> <codes>", "Release") and starts as told.
// Release deletes it. For code that owns an API object (the trade pages'
// quote manager); calls come from the test's thread only.

#include <QString>
#include <QStringList>

#include "marketdata/client/market_api.h"

namespace orvex::testing {

class RecordingMarketApi final : public HQAPI::CMarketApi {
 public:
  // `calls` null: records nothing.
  explicit RecordingMarketApi(QStringList* calls = nullptr, bool starts = true) : calls_(calls), starts_(starts) {}

  void Init(HQAPI::CMarketSpi*) override { add("Init"); }
  bool Start() override {
    add("Start");
    return starts_;
  }
  void Release() override {
    add("Release");
    delete this;
  }
  void RegisterServer(const char* address) override { add(QString("RegisterServer ") + address); }
  void SwitchServer(const char* address) override { add(QString("SwitchServer ") + (address ? address : "null")); }
  int SetProxy(HQAPI::PROXYTYPE type, const char* ip, short port, const char* user, const char* password) override {
    add(QString("SetProxy %1 %2 %3 %4 %5").arg(type).arg(ip).arg(port).arg(user, password));
    return 0;
  }
  bool IsConnected() override { return starts_; }
  int SubscribeMarketData(HQAPI::BUSITYPE type, HQAPI::OPTYPE op, const char* codes) override {
    add(QString("Subscribe %1 %2 %3").arg(type).arg(op).arg(codes));
    return 0;
  }
  int SubscribeMarketData(HQAPI::BUSITYPE, HQAPI::OPTYPE, long long) override { return -1; }
  int Request(HQAPI::BUSITYPE, const void*, int&) override { return -1; }

 private:
  ~RecordingMarketApi() = default;
  void add(const QString& line) {
    if (calls_) calls_->append(line);
  }
  QStringList* calls_;
  bool starts_;
};

}  // namespace orvex::testing
