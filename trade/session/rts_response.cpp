#include "trade/session/rts_response.h"

#include <climits>

#include "trade/session/json_read.h"
#include "trade/session/json_text.h"

using zocomm::jsonMember;

CRtsResponse::~CRtsResponse() = default;

QelmTrade::IResponse* CRtsResponse::clone() const { return new CRtsResponse(*this); }
bool CRtsResponse::success() const { return success_; }
const char* CRtsResponse::errmsg() const { return errorMsg_.c_str(); }
bool CRtsResponse::is_array() const { return isArray_; }
int CRtsResponse::funcid() const { return funcId_; }
const char* CRtsResponse::sfuncid() const { return funcIdText_.c_str(); }
int CRtsResponse::errorcode() const { return errorCode_; }
uint64_t CRtsResponse::syn() const { return syn_; }
void CRtsResponse::setSyn(uint64_t syn) { syn_ = syn; }

std::string CRtsResponse::tooLargeText(uint64_t synid) {
  std::string text = "{\"code\":" + std::to_string(QelmTrade::kAnswerTooLargeCode) +
                     ",\"success\":false,\"msg\":\"应答数据过大，请缩小查询范围\"";
  if (synid != 0) text += ",\"synid\":\"" + std::to_string(synid) + "\"";
  return text + "}";
}
std::string CRtsResponse::errorAnswerText(uint64_t synid, const std::string& gatewayText) {
  Json::Value root;
  if (!zocomm::parseStrictJson(gatewayText, root) || !root.isObject()) root = Json::Value(Json::objectValue);
  if (zocomm::jsonCode(root, "code") >= 0) root["code"] = -1;
  root["success"] = false;
  if (zocomm::jsonText(root, "msg").empty()) root["msg"] = "柜台拒绝了该请求";
  if (synid != 0) root["synid"] = std::to_string(synid);
  return zocomm::styledJson(root);
}
std::string CRtsResponse::ToString() const { return zocomm::styledJson(data_); }

int CRtsResponse::GetIntField(const char* name, int def) const {
  const Json::Value* v = jsonMember(data_, name);
  return v && v->isInt() ? v->asInt() : def;
}

double CRtsResponse::GetDoubleField(const char* name, double def) const {
  const Json::Value* v = jsonMember(data_, name);
  return v && v->isNumeric() ? v->asDouble() : def;
}

const char* CRtsResponse::GetStringField(const char* name, const char* def) const {
  const Json::Value* v = jsonMember(data_, name);
  return v && v->isString() ? v->asCString() : def;
}

const char* CRtsResponse::GetOriginStringField(const char* name, const char* def) const {
  const Json::Value* v = jsonMember(origin_, name);
  return v && v->isString() ? v->asCString() : def;
}

bool CRtsResponse::GetBoolField(const char* name, bool def) const {
  const Json::Value* v = jsonMember(origin_, name);
  return v && v->isBool() ? v->asBool() : def;
}

int CRtsResponse::GetStringChildSize(const char* name) const {
  const Json::Value* v = jsonMember(origin_, name);
  return v && v->isArray() ? static_cast<int>(v->size()) : 0;
}

const Json::Value* CRtsResponse::child(const char* name, const char* child, int index,
                                       bool& list) const {
  const Json::Value* v = jsonMember(origin_, name);
  list = v && v->isArray();
  if (!list || index < 0 || index >= static_cast<int>(v->size()))
    return nullptr;
  return jsonMember((*v)[static_cast<Json::ArrayIndex>(index)], child);
}

// Absent elements and children read as zero (the text getter: the default);
// a child that does not convert to the wanted type gives the default.
const char* CRtsResponse::GetStringChildField(const char* name, const char* child, int index,
                                              const char* def) const {
  bool list = false;
  const Json::Value* v = this->child(name, child, index, list);
  return v && v->isString() ? v->asCString() : def;
}

namespace {

// A child of `type` read with `as`: zero when absent, the default when it
// does not convert or there is no list.
template <typename T>
T childAs(const Json::Value* v, bool list, T def, Json::ValueType type, T (Json::Value::*as)() const) {
  if (!list)
    return def;
  if (!v)
    return T();
  return v->isConvertibleTo(type) ? (v->*as)() : def;
}

}  // namespace

int CRtsResponse::GetIntChildField(const char* name, const char* child, int index, int def) const {
  bool list = false;
  const Json::Value* v = this->child(name, child, index, list);
  return childAs<int>(v, list, def, Json::intValue, &Json::Value::asInt);
}

long CRtsResponse::GetLongChildField(const char* name, const char* child, int index, long def) const {
  bool list = false;
  const Json::Value* v = this->child(name, child, index, list);
  if (!list)
    return def;
  if (!v || v->isNull())
    return 0;
  if (v->isInt64())
    return static_cast<long>(v->asInt64());
  if (v->isBool())
    return v->asBool() ? 1 : 0;
  if (v->isDouble() && v->asDouble() >= static_cast<double>(LONG_MIN) &&
      v->asDouble() < static_cast<double>(LONG_MAX))
    return static_cast<long>(v->asDouble());
  return def;
}

double CRtsResponse::GetDoubleChildField(const char* name, const char* child, int index,
                                         double def) const {
  bool list = false;
  const Json::Value* v = this->child(name, child, index, list);
  return childAs<double>(v, list, def, Json::realValue, &Json::Value::asDouble);
}

bool CRtsResponse::GetBoolChildField(const char* name, const char* child, int index, bool def) const {
  bool list = false;
  const Json::Value* v = this->child(name, child, index, list);
  return childAs<bool>(v, list, def, Json::booleanValue, &Json::Value::asBool);
}

int CRtsResponse::GetArraySize() const {
  return isArray_ && data_.isArray() ? static_cast<int>(data_.size()) : 0;
}

const Json::Value* CRtsResponse::record(int index) const {
  if (index < 0 || index >= GetArraySize())
    return nullptr;
  return &data_[static_cast<Json::ArrayIndex>(index)];
}

int CRtsResponse::GetArrayIntField(int index, const char* name, int def) const {
  const Json::Value* r = record(index);
  const Json::Value* v = r ? jsonMember(*r, name) : nullptr;
  return v && v->isInt() ? v->asInt() : def;
}

double CRtsResponse::GetArrayDoubleField(int index, const char* name, double def) const {
  const Json::Value* r = record(index);
  const Json::Value* v = r ? jsonMember(*r, name) : nullptr;
  return v && v->isNumeric() ? v->asDouble() : def;
}

const char* CRtsResponse::GetArrayStringField(int index, const char* name, const char* def) const {
  const Json::Value* r = record(index);
  const Json::Value* v = r ? jsonMember(*r, name) : nullptr;
  return v && v->isString() ? v->asCString() : def;
}
