/*
 * Loads four public key coordinates and a container password from the configuration file into the
 * gateway settings, and moves a password found there into the credential store. Values are first
 * gathered in a copy of the settings, so a malformed one leaves the caller's object untouched.
 * Only after the settings are filled is the password stored and its line taken out of the file.
 * Trouble in that last part is logged but does not change the result.
 */
#include "trade/gateway/mv_key_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/trade_secrets.h"
#include "common/platform/file_kind.h"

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
  // GetKeyValue writes up to 511 characters and a zero, which is exactly what this buffer holds.
  char buffer[512] = {};
  if (GetKeyValue(path, "Keys", key, "c", buffer) != 0) return false;
  out = buffer;
  std::memset(buffer, 0, sizeof buffer);
  return true;
}

std::string trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Rewrites `path` without the lines of `key` in `section` (as the reader
// finds them: comments after ';' or '#'), through a file beside it with the
// same permissions, renamed over it. The old text is wiped from memory.
bool removeKey(const char* path, const char* section, const char* key) {
  std::vector<std::string> lines;
  {
    std::FILE* in = orvex::platform::openPlainFile(path, "rb", "key settings");
    if (!in) return false;
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
      if (c != '\n') {
        line += char(c);
        continue;
      }
      lines.push_back(std::move(line));
      line.clear();
    }
    // A last line without a newline is kept too; the rewrite ends it with one.
    if (!line.empty()) lines.push_back(std::move(line));
    std::fclose(in);
  }
  std::string kept;
  bool inSection = false;
  for (std::string& line : lines) {
    // Only the part before a comment decides what a line is, as in GetLine. The untouched line is
    // what gets copied, so comments survive the rewrite.
    const std::string code = trimmed(line.substr(0, line.find_first_of(";#")));
    if (!code.empty() && code.front() == '[' && code.find(']') != std::string::npos) {
      // Blanks inside the brackets are ignored: "[ Keys ]" gives "Keys". Any other header switches
      // the flag off again.
      inSection = trimmed(code.substr(1, code.find(']') - 1)) == section;
    } else if (inSection && trimmed(code.substr(0, code.find('='))) == key && code.find('=') != std::string::npos) {
      mv2018_wipe(&line[0], line.size());
      continue;
    }
    kept += line;
    kept += '\n';
    if (!line.empty()) mv2018_wipe(&line[0], line.size());
  }
  struct stat st {};
  // The permissions of the present file carry over; 0600 applies when they cannot be read.
  const mode_t mode = ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0600;
  const std::string next = std::string(path) + ".next";
  // The mode given to open is narrowed by the umask and ignored for a file that already exists, so
  // fchmod sets it again.
  const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ::fchmod(fd, mode);
  // The data is synced before the rename, so the name never points at a file whose content has not
  // reached the disk. On failure the new file is removed and the old one stays as it was.
  const bool written = ::write(fd, kept.data(), kept.size()) == static_cast<ssize_t>(kept.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(next.c_str(), path) != 0) {
    std::remove(next.c_str());
    return false;
  }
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
  // Starting from the present settings lets an absent key keep its value.
  GatewaySettings read = settings;
  for (const Coordinate& c : coordinates) {
    std::string text;
    if (!value(path, c.key, text)) continue;
    if (!isCoordinate(text)) {
      write_log("mvapi", __LINE__, "key setting %s is not 64 hexadecimal characters\n", c.key);
      return -1;
    }
    // Both letter cases are accepted, but the settings hold upper case only.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    read.*c.field = text;
  }
  // The container password belongs in the credential store: one found in
  // the file is moved there (the file then no longer holds it); without a
  // store that answers it stays in the file and is used from there.
  std::string password;
  // A value in the file wins over the stored one, which is asked for only when the key is absent.
  // This is how a new password replaces an old one.
  const bool inFile = value(path, "ContainerPassword", password);
  if (inFile) {
    // A key with nothing behind '=' is an error and does not fall back to the store.
    if (password.empty()) {
      write_log("mvapi", __LINE__, "key setting %s is empty\n", "ContainerPassword");
      return -1;
    }
    read.containerPassword = password;
  } else {
    password = tradeContainerPassword();
    if (!password.empty()) read.containerPassword = password;
  }
  // The fields are copied one by one, so a new key needs a line here as well as in the table
  // above.
  settings.caPublicKeyX = read.caPublicKeyX;
  settings.caPublicKeyY = read.caPublicKeyY;
  settings.gatewayPublicKeyX = read.gatewayPublicKeyX;
  settings.gatewayPublicKeyY = read.gatewayPublicKeyY;
  settings.containerPassword = read.containerPassword;
  if (!read.containerPassword.empty()) mv2018_wipe(&read.containerPassword[0], read.containerPassword.size());
  if (inFile) {
    QByteArray secret = QByteArray::fromStdString(password);
    // The password is stored first and removed from the file second. If storing fails the file is
    // not touched, so at least one copy remains.
    if (!storeTradeContainerPassword(secret))
      write_log("mvapi", __LINE__, "key setting %s stays in %s: no credential store answers\n", "ContainerPassword",
                path);
    else if (!removeKey(path, "Keys", "ContainerPassword"))
      write_log("mvapi", __LINE__, "key setting %s is stored, but %s could not be rewritten without it\n",
                "ContainerPassword", path);
    else
      write_log("mvapi", __LINE__, "key setting %s moved from %s to the credential store\n", "ContainerPassword",
                path);
    mv2018_wipe(secret.data(), static_cast<unsigned long>(secret.size()));
  }
  if (!password.empty()) mv2018_wipe(&password[0], password.size());
  return 0;
}

}  // namespace zocomm
