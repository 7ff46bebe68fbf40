#include "trade/gateway/mv_log.h"

#include "trade/gateway/gateway_settings.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace zocomm {
namespace {

constexpr const char* kLogFolder = "rts/mvlog/";
constexpr int kMaxMessage = 4000;

size_t keptTimeChars(int mode) {
  switch (mode) {
    case LOG_FILE_PER_MINUTE: return 12;
    case LOG_FILE_PER_HOUR: return 10;
    case LOG_FILE_PER_MONTH: return 6;
    default: return 8;
  }
}

struct tm localNow() {
  time_t now = gatewaySettings().clock();
  struct tm parts {};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

int mv2018_make_log_folder() {
  for (const char* folder : {"rts", kLogFolder}) {
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) {
      printf("the log_file_path:%s cannot be made!\n", folder);
      return -1;
    }
  }
  return 0;
}

int init_log_file_handle(int mode) {
  if (access(kLogFolder, F_OK) != 0) {
    printf("the log_file_path:%s is not access!\n", kLogFolder);
    return -1;
  }
  struct tm parts = localNow();
  char stamp[64] = {0};
  strftime(stamp, sizeof stamp, "%Y%m%d%H%M%s", &parts);
  std::string path = std::string(kLogFolder) + std::string(stamp, keptTimeChars(mode)) + ".txt";
  // The log is private to the user: 0600, never executable.
  int fd = open(path.c_str(), O_CREAT | O_APPEND | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    printf("open file:%s error!\n", path.c_str());
    return -1;
  }
  return fd;
}

int write_log(const char* module, int number, const char* format, ...) {
  char message[kMaxMessage + 2];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (length < 0) return -1;
  if (length > kMaxMessage) {
    printf("the log is too long length:%ld\n", static_cast<long>(length));
    return -1;
  }
  int fd = init_log_file_handle(LOG_FILE_PER_DAY);
  if (fd < 0) return -1;

  struct tm parts = localNow();
  char stamp[40];
  strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S] ", &parts);
  char where[160];
  snprintf(where, sizeof where, "[file:%s line:%d] ", module ? module : "", number);
  std::string line = std::string(stamp) + where + message;

  ssize_t written = ::write(fd, line.data(), line.size());
  printf("%s\n", line.c_str());
  int result = 0;
  if (written != static_cast<ssize_t>(line.size())) {
    printf("write log %s error\n", line.c_str());
    result = -1;
  }
  close(fd);
  return result;
}

int write_log_cmd(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  return 0;
}

}  // namespace zocomm
