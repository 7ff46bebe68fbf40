#pragma once
// A full disk for tests, without root: while a FullDisk lives, no file of
// the process may grow past `room` bytes (RLIMIT_FSIZE, for every thread)
// and SIGXFSZ is ignored, so a write past it fails with EFBIG as a write
// to a full disk fails with ENOSPC.
//
//   EXPECT_TRUE(refusedOnFullDisk(path, [&] { return store.save(); }));

#include <QString>

#include <sys/resource.h>

#include <functional>

#include <gtest/gtest.h>

namespace orvex::testing {

class FullDisk {
 public:
  explicit FullDisk(rlim_t room = 0);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = nullptr;
};

// Runs `save` on a disk with `room` bytes per file: a success when it
// reports the failure (returns false), the file at `path` holds what it held
// before byte for byte (or is still missing), and nothing else appeared in
// or left its folder.
::testing::AssertionResult refusedOnFullDisk(const QString& path, const std::function<bool()>& save,
                                             rlim_t room = 0);

}  // namespace orvex::testing
