/*
 * Reads members by checking their kind first; the typed readers build on jsonMember, so a missing
 * member ends as empty text or 0.
 */
#include "trade/session/json_read.h"

#include <cstdlib>
#include <cstring>

namespace zocomm {

const Json::Value* jsonMember(const Json::Value& object, const char* name) {
  if (!object.isObject())
    return nullptr;
  return object.find(name, name + std::strlen(name));
}

std::string jsonText(const Json::Value& object, const char* name) {
  const Json::Value* v = jsonMember(object, name);
  return v && v->isString() ? v->asString() : std::string();
}

// Text "-5" gives -5; an absent member gives 0, just like a real 0.
int jsonCode(const Json::Value& object, const char* name) {
  const Json::Value* v = jsonMember(object, name);
  if (v && v->isInt())
    return v->asInt();
  return std::atoi(jsonText(object, name).c_str());
}

uint64_t jsonSynid(const Json::Value& object, const char* name) {
  return std::strtoull(jsonText(object, name).c_str(), nullptr, 10);
}

}  // namespace zocomm
