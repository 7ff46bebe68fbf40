#pragma once
// The calls several stand-ins saw, in one list, so a test can check the
// order in which its subject called them. Any thread.

#include <QString>
#include <QStringList>

#include <mutex>

namespace orvex::testing {

class CallJournal {
 public:
  void add(const QString& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.append(call);
  }
  QStringList calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }

 private:
  mutable std::mutex mutex_;
  QStringList calls_;
};

}  // namespace orvex::testing
