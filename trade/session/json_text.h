#pragma once
// jsoncpp as the trade session reads and writes JSON: strict reading (no
// comments, the top level an object or an array) and the styled writer's
// text (members in key order, one a line, three-space indentation).

#include <json/value.h>

#include <string>

namespace zocomm {

// Parses `text` into `out`; false (and `out` null) when it is no strict JSON.
bool parseStrictJson(const std::string& text, Json::Value& out);
// The styled writer's text of `value`.
std::string styledJson(const Json::Value& value);

}  // namespace zocomm
