#include "trade/gateway/mv_key_settings.h"

#include <cctype>
#include <cstring>
#include <string>

#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"

namespace zocomm {

namespace {

constexpr size_t kCoordinateChars = 64;

bool isCoordinate(const std::string& text) {
  if (text.size() != kCoordinateChars) return false;
  for (unsigned char c : text)
    if (!std::isxdigit(c)) return false;
  return true;
}

// The value of `key`, or false when the file or key is absent.
bool value(const char* path, const char* key, std::string& out) {
  char buffer[512] = {};
  if (GetKeyValue(path, "Keys", key, "c", buffer) != 0) return false;
  out = buffer;
  std::memset(buffer, 0, sizeof buffer);
  return true;
}

}  // namespace

int mv2018_load_key_settings(const char* path, GatewaySettings& settings) {
  struct Coordinate {
    const char* key;
    std::string GatewaySettings::*field;
  } const coordinates[] = {{"CaPublicKeyX", &GatewaySettings::caPublicKeyX},
                           {"CaPublicKeyY", &GatewaySettings::caPublicKeyY},
                           {"GatewayPublicKeyX", &GatewaySettings::gatewayPublicKeyX},
                           {"GatewayPublicKeyY", &GatewaySettings::gatewayPublicKeyY}};
  GatewaySettings read = settings;
  for (const Coordinate& c : coordinates) {
    std::string text;
    if (!value(path, c.key, text)) continue;
    if (!isCoordinate(text)) {
      write_log("mvapi", __LINE__, "key setting %s is not 64 hexadecimal characters\n", c.key);
      return -1;
    }
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    read.*c.field = text;
  }
  std::string password;
  if (value(path, "ContainerPassword", password)) {
    if (password.empty()) {
      write_log("mvapi", __LINE__, "key setting %s is empty\n", "ContainerPassword");
      return -1;
    }
    read.containerPassword = password;
  }
  settings.caPublicKeyX = read.caPublicKeyX;
  settings.caPublicKeyY = read.caPublicKeyY;
  settings.gatewayPublicKeyX = read.gatewayPublicKeyX;
  settings.gatewayPublicKeyY = read.gatewayPublicKeyY;
  settings.containerPassword = read.containerPassword;
  return 0;
}

}  // namespace zocomm
