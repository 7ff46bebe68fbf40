// The seven answer parsers. The gateway's own answers carry code, msg,
// synid, funcid and data; LTS answers key_error_code and their lists at the
// top; the micro-services wrap their lists as JSON text inside "data".
#include <QtDebug>

#include <cstdlib>

#include "trade/session/json_read.h"
#include "trade/session/json_text.h"
#include "trade/session/rts_response.h"

using zocomm::jsonCode;
using zocomm::jsonMember;
using zocomm::jsonSynid;
using zocomm::jsonText;

namespace {

enum class ErrorTest { CallStatusFalse, ErrCodeText, ErrCodeNumber };
enum class Extra { None, UcOrigin, JzqsEnd, JyztOrigin };

constexpr int kTimeoutCode = -9999;

// The message of an answer the session made itself (no answer in time, or
// the session stopping): the user's words, never the answer's text.
std::string ownAnswerMessage(const Json::Value& root) {
  if (jsonText(root, "msg") == "network error!") return QelmTrade::kLinkLostMessage;
  return QelmTrade::kTimedOutMessage;
}

// The kind's "type": an integer, or a text holding one; 0 when absent.
int kindType(const Json::Value& kind) {
  const Json::Value* v = jsonMember(kind, "type");
  if (v && v->isInt())
    return v->asInt();
  return std::atoi(jsonText(kind, "type").c_str());
}

// The kind's "synid" as a 64-bit integer (number or text); 0 when absent.
uint64_t kindSynid(const Json::Value& kind) {
  const Json::Value* v = jsonMember(kind, "synid");
  if (v && v->isUInt64())
    return v->asUInt64();
  return jsonSynid(kind, "synid");
}

// A text or integer member as text (LTS error codes come either way).
std::string codeText(const Json::Value& object, const char* name) {
  const Json::Value* v = jsonMember(object, name);
  if (v && v->isIntegral())
    return v->isInt64() ? std::to_string(v->asInt64()) : std::to_string(v->asUInt64());
  return jsonText(object, name);
}

}  // namespace

struct CRtsResponse::Service {
  const char* start;    // debug line at the start
  const char* failure;  // debug line for text that does not parse
  ErrorTest errorTest;
  const char* messageMember;
  const char* listMember;
  Extra extra;
};

namespace {

const CRtsResponse::Service* serviceOf(int type);

}  // namespace

CRtsResponse::CRtsResponse(const std::string& text, const std::string& kind) {
  Json::Value kindValue;
  zocomm::parseStrictJson(kind, kindValue);
  const int type = kindType(kindValue);
  if (type == 6)
    parseLts(text, kindValue);
  else if (const Service* service = serviceOf(type))
    parseService(text, *service);
  else
    parseRts(text);
}

bool CRtsResponse::begin(const std::string& text, Json::Value& root, const char* failure) {
  if (text.empty()) {
    qDebug("CRtsResponse: json is empty");
    return false;
  }
  success_ = zocomm::parseStrictJson(text, root);
  errorCode_ = -1;
  errorMsg_ = text;
  syn_ = 0;
  isArray_ = false;
  // A list or a plain value on top is no answer of these services.
  if (success_ && !root.isObject())
    success_ = false;
  if (!success_) {
    qDebug("%s", failure);
    // Never the answer's own bytes on screen.
    errorMsg_ = "应答数据无法识别";
  }
  return success_;
}

void CRtsResponse::readIds(const Json::Value& root) {
  syn_ = jsonSynid(root, "synid");
  funcIdText_ = jsonText(root, "funcid");
}

void CRtsResponse::logSummary(const char* parser) const {
  qDebug("CRtsResponse %s: code %d msg %s funcid %s synid %llu", parser, errorCode_,
         errorMsg_.c_str(), funcIdText_.c_str(), static_cast<unsigned long long>(syn_));
}

void CRtsResponse::parseRts(const std::string& text) {
  Json::Value root;
  if (!begin(text, root, "解析RTS返回的JSON数据失败"))
    return;
  errorCode_ = jsonCode(root, "code");
  if (errorCode_ == kTimeoutCode) {
    errorMsg_ = ownAnswerMessage(root);
    success_ = false;
    return;
  }
  errorMsg_ = jsonText(root, "msg");
  readIds(root);
  funcId_ = std::atoi(funcIdText_.c_str());
  if (errorCode_ != 0) {
    success_ = false;
    return;
  }
  success_ = true;
  // The parsed text is ours: move its data instead of copying the rows.
  if (jsonMember(root, "data"))
    data_.swap(root["data"]);
  isArray_ = data_.isArray() || data_.isNull();
}

void CRtsResponse::parseLts(const std::string& text, const Json::Value& kind) {
  qDebug("CRtsResponse LTS end");
  Json::Value root;
  if (!begin(text, root, "解析LTS返回的JSON数据失败"))
    return;
  syn_ = kindSynid(kind);
  const std::string code = codeText(root, "key_error_code");
  if (!code.empty() && code != "0") {
    errorMsg_ = jsonText(root, "key_error_msg");
    success_ = false;
    qDebug("CRtsResponse LTS: key_error_code %s msg %s synid %llu", code.c_str(), errorMsg_.c_str(),
           static_cast<unsigned long long>(syn_));
    return;
  }
  success_ = true;
  origin_ = root;
  // Members come in ascending name order: the last list wins.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it->isArray()) {
      data_ = *it;
      isArray_ = true;
    }
  }
  qDebug("CRtsResponse LTS: key_error_code %s synid %llu", code.c_str(),
         static_cast<unsigned long long>(syn_));
}

namespace {

const CRtsResponse::Service kServices[] = {
    {"CRtsResponse WfwUC end", "解析微服务UC返回的JSON数据失败", ErrorTest::CallStatusFalse,
     "errorInfo", "reponseListFirst", Extra::UcOrigin},
    {"CRtsResponse WfwJzqs end", "解析微服务UC返回的JSON数据失败", ErrorTest::ErrCodeText, "errInfo",
     "resultListStr", Extra::JzqsEnd},
    {"CRtsResponse WfwZHLC end", "解析微服务综合理财返回的JSON数据失败", ErrorTest::CallStatusFalse,
     "errorInfo", "reponseListFirst", Extra::None},
    {"CRtsResponse WfwSFCG end", "解析微服务三方返回的JSON数据失败", ErrorTest::ErrCodeText, "errInfo",
     "resultListStr", Extra::None},
    {"CRtsResponse WfwJYZT end", "解析微服务交易中台返回的JSON数据失败", ErrorTest::ErrCodeNumber,
     "errInfo", "result", Extra::JyztOrigin},
};

const CRtsResponse::Service* serviceOf(int type) {
  if (type < 101 || type > 105)
    return nullptr;
  return &kServices[type - 101];
}

bool serviceError(const Json::Value& data, ErrorTest test) {
  switch (test) {
    case ErrorTest::CallStatusFalse: {
      const Json::Value* v = jsonMember(data, "callStatus");
      return v && v->isBool() && !v->asBool();
    }
    case ErrorTest::ErrCodeText: {
      const Json::Value* v = jsonMember(data, "errCode");
      return v && v->isString() && v->asString() != "null";
    }
    case ErrorTest::ErrCodeNumber: {
      const Json::Value* v = jsonMember(data, "errCode");
      return v && v->isInt() && v->asInt() != 0;
    }
  }
  return false;
}

// UC's second list comes as JSON text; the parsed value replaces it.
Json::Value ucOrigin(const Json::Value& data) {
  Json::Value origin = data;
  const Json::Value* second = jsonMember(data, "reponseListSecond");
  Json::Value parsed;
  if (second && second->isString() && zocomm::parseStrictJson(second->asString(), parsed))
    origin["reponseListSecond"] = parsed;
  return origin;
}

// One record with "nextqueryindex" "-1" only marks the end of a query.
bool jzqsEndMarker(const Json::Value& list) {
  return list.isArray() && list.size() == 1 && jsonText(list[0u], "nextqueryindex") == "-1";
}

}  // namespace

void CRtsResponse::parseService(const std::string& text, const Service& service) {
  const bool jzqs = service.extra == Extra::JzqsEnd;
  qDebug("%s", service.start);
  Json::Value root;
  if (!begin(text, root, service.failure))
    return;
  if (jzqs)
    qDebug("parseWfwJzqs 1");
  errorCode_ = jsonCode(root, "code");
  errorMsg_ = jsonText(root, "msg");
  if (errorCode_ == kTimeoutCode) {
    errorMsg_ = ownAnswerMessage(root);
    success_ = false;
    logSummary("service");
    return;
  }
  readIds(root);
  success_ = errorCode_ == 0;
  if (jzqs)
    qDebug("parseWfwJzqs 2");
  const Json::Value* found = jsonMember(root, "data");
  const Json::Value data = found ? *found : Json::Value();
  if (service.extra == Extra::UcOrigin)
    origin_ = ucOrigin(data);
  if (!data.isObject()) {
    logSummary("service");
    return;
  }
  const Json::Value* result = jsonMember(data, "result");
  if (result && result->isInt() && result->asInt() == 0) {
    errorMsg_ = jsonText(data, "msg");
    success_ = false;
  } else if (serviceError(data, service.errorTest)) {
    errorMsg_ = jsonText(data, service.messageMember);
    success_ = false;
  } else if (const Json::Value* list = jsonMember(data, service.listMember);
             !list || !list->isString()) {
    success_ = false;
  } else {
    // An error code stays a failure even when the list reads.
    success_ = zocomm::parseStrictJson(list->asString(), data_) && success_;
    isArray_ = data_.isArray() || data_.isNull();
    if (jzqs)
      qDebug("parseWfwJzqs 9");
    if (jzqs && jzqsEndMarker(data_))
      data_ = Json::Value(Json::arrayValue);
    if (service.extra == Extra::JyztOrigin && !data_.isArray())
      origin_ = data_;
  }
  if (jzqs)
    qDebug("parseWfwJzqs 10");
  logSummary("service");
}
