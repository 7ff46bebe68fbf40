#pragma once
// Reading members of answers: nothing here throws, whatever the value's type.

#include <json/value.h>

#include <cstdint>
#include <string>

namespace zocomm {

// `object`'s member `name`, or null when `object` is no object or lacks it.
const Json::Value* jsonMember(const Json::Value& object, const char* name);
// A text member as its text; absent or of another kind: empty.
std::string jsonText(const Json::Value& object, const char* name);
// "code": an integer member as itself, else its text through atoi.
int jsonCode(const Json::Value& object, const char* name);
// "synid": its text as an unsigned decimal (strtoull).
uint64_t jsonSynid(const Json::Value& object, const char* name);

}  // namespace zocomm
