#pragma once
// The market-data client's log: one file per local day,
// "<home>/Log/quorin-<yyyy-mm-dd>.log", written asynchronously through
// spdlog (one worker thread, a queue of 20480 lines that blocks the caller
// when full, size rotation at 100 MiB over 100 files, flushed after every
// line of level info or higher and every second). The first logger is
// registered as "spdlog1"; the first log call after local midnight (by
// the settings' clock) moves to the new day's file under the next number.
//
// Every call is safe from any thread. `Release` must not race with callers
// that still hold the instance.

#include "marketdata/quorin_global.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

class QUORIN_EXPORT Logger {
 public:
  // The instance, created with the day's file on the first call.
  static Logger* GetInstance();
  // Flushes and destroys the instance; the next GetInstance starts anew.
  static void Release();

  // The current logger, after moving to a new file when the day changed.
  std::shared_ptr<spdlog::logger> GetLogger();
  // spdlog's numbering: 0 trace … 6 off. The file itself takes debug and up.
  // The level is kept across the change of day.
  void SetLogLevel(int level);
  // Makes and registers a logger on a new file at `path` (UTF-8);
  // `replace` drops the previous logger's name from the registry.
  void CreateLogger(const char* path, bool replace);
  // Moves to the file of the current day when the day went forward.
  void UpdateFileName();

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

 private:
  Logger();
  ~Logger();
  void switchDay(std::time_t now);

  int64_t currentDate = 0;  // yyyymmdd of the current file
  std::atomic<int32_t> loggerSeq{0};
  std::shared_ptr<spdlog::logger> logger;

  std::recursive_mutex mutex_;  // the day check, the logger and its level
  std::time_t nextDay_ = 0;     // first second after the current file's day
  int level_ = spdlog::level::info;

  static Logger* g_logger;
};

// UTF-8 text in GBK; characters GBK lacks are dropped, and the text comes
// back unchanged when the conversion itself fails.
QUORIN_EXPORT std::string UTF8toGBK(const std::string& text);
