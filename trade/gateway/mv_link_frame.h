#pragma once
// Frames on a link: an SM3 digest of the outer item F7 followed by that
// item (padded to 16 bytes), all under the link cipher; nothing separates
// frames. Senders build a frame with FrameBuilder and write it whole under
// the link's wire lock. The receive side reads a 64-byte head, learns the
// length from the outer item, then reads and deciphers the rest.
//
// Link sockets are non-blocking: reads and writes wait for the socket with
// the bounds of the gateway settings instead of spinning.

#include <memory>
#include <vector>

namespace zocomm {

constexpr int kFrameLimit = 61888;      // longest frame a sender writes
constexpr int kMessageFrameLimit = 61920;  // longest message frame accepted
constexpr int kFrameHead = 64;
constexpr int kItemCapacity = 8887;
constexpr int kOuterCapacity = 61887;
constexpr unsigned char kTagOuter = 0xF7;

class FrameBuilder {
 public:
  FrameBuilder();
  ~FrameBuilder();  // wipes what was written
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  // Appends one item with a one-byte tag, built in an area of `capacity`
  // bytes; false when it cannot be built (empty value, no room).
  bool add(unsigned char tag, const void* value, int length, int capacity = kItemCapacity);
  // Wraps the items into F7 behind its digest; the frame length, or -1.
  int finish();
  const unsigned char* frame() const { return frame_.get(); }
  int length() const { return length_; }

 private:
  // Not zero-filled: only the bytes written are read, and only they are wiped.
  std::unique_ptr<unsigned char[]> items_;
  std::unique_ptr<unsigned char[]> frame_;
  int used_ = 0;
  int length_ = -1;
};

// Enciphers the frame under the link's key block and writes it whole.
// 0; -1 when it is longer than 61888 bytes (nothing sent), the link has no
// socket or the write fails.
int mv2018_snd_a_msg_ex(int slot, const unsigned char* frame, int length);
// Builds and sends; 0, or the builder's -1 / the send's -1.
int mv2018_send_frame(int slot, FrameBuilder& frame);

// Reads the raw 64-byte head into `buffer` (at least 64 bytes) and sets
// `rest` to the bytes still to read. 0, or -1 (read error, random bytes,
// tag, or an outer item shorter than 32 or longer than 61888 bytes).
int mv2018_recv_rand_head(int slot, unsigned char* buffer, int size, int& rest);

// Reads the rest behind a head into `frame` (head and rest, deciphered in
// one call). 0; -1 when the rest cannot be read; -2 when the frame passes
// `limit` or its outer item fails the item check.
int mv2018_read_frame_rest(int slot, const unsigned char* head, int rest, int limit,
                           std::vector<unsigned char>& frame);

// The value of the first item `tag` in the outer item of a deciphered frame
// when it is present and not empty, else null.
const unsigned char* mv2018_frame_item(const std::vector<unsigned char>& frame, unsigned char tag,
                                       int* length);

}  // namespace zocomm
