#include "trade/session/json_text.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace zocomm {

namespace {

Json::CharReaderBuilder strictBuilder() {
  Json::CharReaderBuilder builder;
  // The old reader's strict features: no comments, an object or array on
  // top, no dropped values, no numeric keys; trailing text is not checked.
  builder["allowComments"] = false;
  builder["strictRoot"] = true;
  builder["allowDroppedNullPlaceholders"] = false;
  builder["allowNumericKeys"] = false;
  return builder;
}

}  // namespace

bool parseStrictJson(const std::string& text, Json::Value& out) {
  static const Json::CharReaderBuilder builder = strictBuilder();
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  out = Json::Value();
  if (reader->parse(text.data(), text.data() + text.size(), &out, &errors))
    return true;
  out = Json::Value();
  return false;
}

std::string styledJson(const Json::Value& value) {
  // The styled writer is deprecated in favour of the stream writers, whose
  // text differs; callers and the answer cache's keys want this text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Json::StyledWriter writer;
  return writer.write(value);
#pragma GCC diagnostic pop
}

}  // namespace zocomm
