#include "trade/session/rts_request.h"

#include <cstring>

#include "trade/module/trade_helpers.h"
#include "trade/module/trade_settings.h"
#include "trade/session/json_text.h"

CRtsRequest::CRtsRequest() {
  static const int registered = qRegisterMetaType<const QelmTrade::IResponse*>();
  Q_UNUSED(registered);
}

CRtsRequest::~CRtsRequest() = default;

bool CRtsRequest::IsAutoDelete() const { return autoDelete_.load(); }

void CRtsRequest::SetAutoDelete(bool on) { autoDelete_.store(on); }

const void* CRtsRequest::GetRequest() const { return &request_; }

QelmTrade::IResponse* CRtsRequest::GetResponse() const { return response_.get(); }

void CRtsRequest::store(const char* name, Json::Value value, bool header, const std::string& piece) {
  params_[name] = std::move(value);
  if (!header)
    body_ += piece;
  request_ = zocomm::styledJson(params_);
}

void CRtsRequest::SetParam(const char* name, int value, bool header) {
  store(name, Json::Value(value), header, format("%s=%d&", name, value));
}

void CRtsRequest::SetParam(const char* name, std::map<std::string, std::string> value, bool header) {
  Json::Value object(Json::objectValue);
  for (const auto& [key, text] : value)
    object[key] = text;
  const std::string styled = zocomm::styledJson(object);
  store(name, Json::Value(styled), header, format("%s=%s&", name, styled.c_str()));
}

void CRtsRequest::SetParam(const char* name, double value, bool header) {
  store(name, Json::Value(value), header, format("%s=%f&", name, value));
}

void CRtsRequest::SetParam(const char* name, const char* value, bool header) {
  const char* text = value ? value : "";
  store(name, Json::Value(text), header, format("%s=%s&", name, text));
}

const Json::Value* CRtsRequest::param(const char* name) const {
  if (!params_.isObject())
    return nullptr;
  return params_.find(name, name + std::strlen(name));
}

int CRtsRequest::GetIntParam(const char* name, int def) const {
  const Json::Value* v = param(name);
  return v && v->isInt() ? v->asInt() : def;
}

double CRtsRequest::GetDoubleParam(const char* name, double def) const {
  const Json::Value* v = param(name);
  return v && v->isNumeric() ? v->asDouble() : def;
}

const char* CRtsRequest::GetStringParam(const char* name, const char* def) const {
  const Json::Value* v = param(name);
  return v && v->isString() ? v->asCString() : def;
}

const std::string& CRtsRequest::GetRequestBody() const { return body_; }

void CRtsRequest::MarkSendTime() {
  sendTime_.store(zocomm::tradeClockNanos());
}

int64_t CRtsRequest::SendTime() const { return sendTime_.load(); }

void CRtsRequest::SetResponse(QelmTrade::IResponse* rsp) {
  response_.reset(rsp);
  emit OnResponse(rsp);
}
