#pragma once
// The one implementation of QelmTrade::IRequest. It keeps its parameters
// as a JSON object, the request text (the styled writer's text of all
// parameters, rebuilt on every SetParam) and the body text (one
// "name=value&" per parameter set without the header flag, in order; the
// answer cache's key). It owns the answer attached by SetResponse.
// It declares no signals or slots of its own: its meta-object is IRequest's.

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/controls/trade_interface.h"
#include "trade/zocomm_global.h"

class ZOCOMM_EXPORT CRtsRequest : public QelmTrade::IRequest {
 public:
  CRtsRequest();
  ~CRtsRequest() override;

  bool IsAutoDelete() const override;
  void SetAutoDelete(bool on) override;
  const void* GetRequest() const override;
  QelmTrade::IResponse* GetResponse() const override;
  void SetParam(const char* name, int value, bool header) override;
  void SetParam(const char* name, std::map<std::string, std::string> value, bool header) override;
  void SetParam(const char* name, double value, bool header) override;
  void SetParam(const char* name, const char* value, bool header) override;
  int GetIntParam(const char* name, int def) const override;
  double GetDoubleParam(const char* name, double def) const override;
  const char* GetStringParam(const char* name, const char* def) const override;

  const std::string& GetRequestBody() const;
  // Nanoseconds of the trade clock (steady unless a test sets one) at the
  // last MarkSendTime; 0 before.
  void MarkSendTime();
  int64_t SendTime() const;
  // Takes ownership of `rsp` (deleting an earlier answer) and emits
  // OnResponse with it on the calling thread.
  void SetResponse(QelmTrade::IResponse* rsp);

 private:
  // Stores the member, appends the body piece unless `header`, rewrites the text.
  void store(const char* name, Json::Value value, bool header, const std::string& piece);
  const Json::Value* param(const char* name) const;

  std::atomic<bool> autoDelete_{true};
  std::atomic<int64_t> sendTime_{0};
  Json::Value params_;
  std::string request_;
  std::string body_;
  std::unique_ptr<QelmTrade::IResponse> response_;
};
