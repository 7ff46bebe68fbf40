/*
 * Keeps one process-wide asynchronous log and moves it to a new file when the local date advances.
 * Callers go through GetInstance and GetLogger; the latter compares the clock with the stored
 * start of the next day and, once that is reached, has switchDay build a new logger. One mutex
 * guards the instance pointer, and a recursive one guards the logger, its level and the day
 * fields. The thread pool has to exist before the first logger is made.
 */
#include "marketdata/client/logger.h"

#include "common/platform/apphome.h"
#include "marketdata/client/marketdata_settings.h"

#include <boost/locale/encoding.hpp>
#include <spdlog/async.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr std::size_t kQueueEntries = 20480;
constexpr std::size_t kFileBytes = 104857600;
constexpr std::size_t kFiles = 100;
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [thread %t] [%^%5l%$] %v";

std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}

std::tm localDay(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Puts the date in one number that grows with the calendar, so days compare with a plain >=: 2
// January 2024 gives 20240102.
int64_t dateNumber(const std::tm& tm) {
  return int64_t(tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The home folder is UTF-8 and so are file names here: the path stays UTF-8.
std::string logPath(const std::tm& day) {
  char date[21];
  std::strftime(date, sizeof date, "%Y-%m-%d", &day);
  return std::string(orvex::platform::applicationHomePathText()) + "/Log/quorin-" + date + ".log";
}

// The first second of the local day after `day`.
std::time_t dayAfter(std::tm day) {
  // mktime normalises the overflow, so 32 January becomes 1 February; tm_isdst = -1 makes it work
  // out daylight saving itself, which keeps days of 23 or 25 hours right.
  day.tm_mday += 1;
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  return std::mktime(&day);
}

std::string loggerName(int32_t seq) { return "spdlog" + std::to_string(seq); }

}  // namespace

Logger* Logger::g_logger = nullptr;

Logger* Logger::GetInstance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  // The constructor runs under this non-recursive mutex, so nothing it calls may ask for the
  // instance.
  if (!g_logger) g_logger = new Logger;
  return g_logger;
}

void Logger::Release() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  if (!g_logger) return;
  if (auto current = g_logger->GetLogger()) current->flush();
  delete g_logger;
  g_logger = nullptr;
}

Logger::Logger() {
  spdlog::init_thread_pool(kQueueEntries, 1);
  const std::time_t now = std::chrono::system_clock::to_time_t(fmdc::marketDataSettings().clock());
  const std::tm day = localDay(now);
  currentDate = dateNumber(day);
  nextDay_ = dayAfter(day);
  CreateLogger(logPath(day).c_str(), false);
}

Logger::~Logger() {
  spdlog::drop_all();
  spdlog::shutdown();
  logger.reset();
}

std::shared_ptr<spdlog::logger> Logger::GetLogger() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Locks mutex_ a second time on this thread, as CreateLogger may do once more below it; hence
  // the recursive mutex.
  UpdateFileName();
  return logger;
}

void Logger::SetLogLevel(int level) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  level_ = level;
  if (logger) logger->set_level(spdlog::level::level_enum(level));
}

void Logger::UpdateFileName() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::time_t now = std::chrono::system_clock::to_time_t(fmdc::marketDataSettings().clock());
  // Cheap test first: the local date can only have gone forward once the
  // first second of the next day is reached.
  if (now < nextDay_) return;
  switchDay(now);
}

void Logger::switchDay(std::time_t now) {
  const std::tm day = localDay(now);
  const int64_t number = dateNumber(day);
  nextDay_ = dayAfter(day);
  // A date that is not later keeps the current file; only the next check time has been renewed.
  if (currentDate >= number) return;
  CreateLogger(logPath(day).c_str(), true);
  currentDate = number;
}

void Logger::CreateLogger(const char* path, bool replace) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (!std::filesystem::exists(file, ec) && !std::filesystem::is_directory(file, ec))
    std::filesystem::create_directories(file.parent_path(), ec);

  std::vector<spdlog::sink_ptr> sinks;
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kFiles);
    sink->set_level(spdlog::level::debug);
    sink->set_pattern(kPattern);
    sinks.push_back(sink);
  } catch (const spdlog::spdlog_ex& e) {
    // With no sink the logger is still built below: its lines go nowhere, but callers get a usable
    // object.
    std::printf("%s:%d error: %s\n", "src/logger", __LINE__, e.what());
  }

  // Taken before loggerSeq advances: on the first change of day this is "spdlog1" while the new
  // logger becomes "spdlog2".
  const std::string oldName = loggerName(loggerSeq.load());
  // A name some other logger holds is skipped for the next number; the
  // other logger stays registered.
  for (int tries = 0;; ++tries) {
    const std::string name = loggerName(++loggerSeq);
    logger = std::make_shared<spdlog::async_logger>(name, sinks.begin(), sinks.end(), spdlog::thread_pool(),
                                                    spdlog::async_overflow_policy::block);
    try {
      spdlog::register_logger(logger);
      break;
    } catch (const spdlog::spdlog_ex& e) {
      std::printf("%s:%d error: %s\n", "src/logger", __LINE__, e.what());
      if (tries >= 1000) break;  // keep the unregistered logger
    }
  }
  // Only the registry's reference goes; a caller still holding the old shared_ptr can finish its
  // line.
  if (replace) spdlog::drop(oldName);
  // A new logger starts at spdlog's default level, so the stored one is applied again.
  logger->set_level(spdlog::level::level_enum(level_));
  logger->flush_on(spdlog::level::info);
  spdlog::flush_every(fmdc::marketDataSettings().logFlushInterval);
}

std::string UTF8toGBK(const std::string& text) {
  try {
    return boost::locale::conv::from_utf(text, "GBK", boost::locale::conv::skip);
  } catch (const std::exception&) {
    return text;
  }
}
