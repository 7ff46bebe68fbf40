#pragma once
// Shared set-up of the gateway fuzzers: a quiet process (standard output
// and Qt's messages dropped), zero waits, the curve group, an 8-slot link table with one
// client link holding fixed secrets, and a socket pair that delivers the
// fuzzer's bytes to the link and swallows what the link writes.

#include <cstddef>
#include <cstdint>

namespace zocomm::fuzzing {

// Once per process; returns the link's slot.
int setUpLink(int argc, char** argv);
// Restores the link's fixed secrets and peer random for `state`.
void armLink(int slot, int32_t state);

// A socket pair: `link` is the link's end, readable with `bytes` and then
// the end of the stream; the other end swallows the link's writes.
class Feed {
 public:
  Feed(const uint8_t* bytes, size_t size);
  ~Feed();
  int link() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace zocomm::fuzzing
