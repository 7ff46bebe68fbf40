#pragma once
// The outside push library "SubCloudMessage" as the built-in connections
// bind it: loaded by absolute path from the application folder (never
// through the loader's search path) and its five entry points resolved by
// name. A library that fails to load, or lacks one of the five, leaves the
// binding unusable and is tried again on the next load. Never unloaded.
//
// Threads: load from the connection's receive thread; the entries are read
// by any thread once load returned true.

#include <quote/comm/cloud_message/cloud_message.h>
#include <quote/orvex_global.h>

#include <QLibrary>
#include <QString>

#include <atomic>
#include <mutex>

namespace Orvex {

class ORVEX_EXPORT CPushLibrary {
 public:
  using CreateFunc = void* (*)(const char* address, int port, int, int);
  using RegisterFunc = int (*)(void* handle, CloudMessageFunc callback, void* user);
  using StateFunc = int (*)(void* handle);
  using SubscribeFunc = int (*)(void* handle, int kind, const long long* keys, int bytes);
  using CloseFunc = int (*)(void* handle);

  // The file the application folder holds.
  static QString fileName() { return QStringLiteral("libSubCloudMessage.so"); }

  bool load();
  bool loaded() const { return loaded_; }

  CreateFunc create = nullptr;
  RegisterFunc registerFunc = nullptr;
  StateFunc state = nullptr;
  SubscribeFunc subscribe = nullptr;
  CloseFunc close = nullptr;

 private:
  std::mutex mutex_;
  QLibrary library_;
  std::atomic<bool> loaded_{false};
};

}  // namespace Orvex
