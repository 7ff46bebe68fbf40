#pragma once
// A small disk for tests that need the system's own "No space left on
// device": while a SmallDisk lives, a tmpfs of `kilobytes` is mounted at
// `folder` (made when missing), holding copies of the files that were in
// it; fill() then takes what room is left. Unmounted at the end, the folder
// shows what it held before. Needs root; isMounted() says whether it came
// (a test skips without it). The mount is the whole process's.

#include <QString>

namespace orvex::testing {

class SmallDisk {
 public:
  explicit SmallDisk(const QString& folder, int kilobytes = 256);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool isMounted() const { return mounted_; }
  QString error() const { return error_; }
  // Writes a file "<folder>/.fill" until the disk is full: the next byte
  // any file needs fails with ENOSPC (an empty new file can still be made).
  bool fill();

 private:
  QString folder_;
  QString error_;
  bool mounted_ = false;
};

}  // namespace orvex::testing
