#pragma once
// The framing of the receive loop: reads one answer at a time from a byte
// source, inflates zlib bodies and hands the answer on as one contiguous
// buffer (header, then body). The two buffers grow to the largest answer
// seen, never past the body limit of CommSettings, and are reused, so steady
// reception allocates nothing. One reader per connection, used by its
// receive thread only.

#include <quote/comm/vsocket.h>
#include <quote/comm/wire_protocol.h>
#include <quote/orvex_global.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvex {

// Where answers come from: a socket, or memory in tests and benchmarks.
class ORVEX_EXPORT IAnswerSource {
 public:
  virtual ~IAnswerSource();
  // Exactly length bytes, or false (closed, failed or timed out).
  virtual bool readExact(char* buffer, size_t length) = 0;
  // Reads and drops exactly length bytes.
  virtual bool skip(size_t length) = 0;
};

// Answers from a connected socket.
class ORVEX_EXPORT CSocketAnswerSource : public IAnswerSource {
 public:
  explicit CSocketAnswerSource(VSocket& socket) : socket_(socket) {}
  bool readExact(char* buffer, size_t length) override;
  bool skip(size_t length) override;

 private:
  VSocket& socket_;
};

// Answers from bytes in memory (a recorded stream); not owned, must outlive
// the source.
class ORVEX_EXPORT CBufferAnswerSource : public IAnswerSource {
 public:
  CBufferAnswerSource(const char* data, size_t size) : data_(data), size_(size) {}
  bool readExact(char* buffer, size_t length) override;
  bool skip(size_t length) override;
  void rewind() { pos_ = 0; }
  size_t position() const { return pos_; }

 private:
  const char* data_;
  size_t size_;
  size_t pos_ = 0;
};

class ORVEX_EXPORT CAnswerReader {
 public:
  enum class Result {
    Answer,        // a good answer with its body
    HeaderOnly,    // a zero length field: the header alone (an announced body was dropped)
    BadBody,       // did not inflate to its uncompressed length: dropped, the link stays
    BadLength,     // uncompressed, but the two lengths differ: dropped, the link stays
    HeaderFailed,  // the header could not be read: the link ends
    BodyFailed,    // the body could not be read: the link ends
    TooLarge,      // a length over the limit: the link ends, nothing was read past the header
  };

  explicit CAnswerReader(uint32_t maxBody);
  CAnswerReader();  // the limit of commSettings()

  Result next(IAnswerSource& source);

  // The last answer (Answer or HeaderOnly): the header, then rawLength body
  // bytes (none for HeaderOnly). Valid until the next call.
  const tagAnsHeader* answer() const { return answer_; }
  size_t answerSize() const { return answerSize_; }
  // The request id of the last header read, whatever became of its body;
  // 0 before the first.
  uint32_t lastRequestId() const { return lastRequestId_; }

  // Whether the connection goes on reading after this result.
  static bool keepsLink(Result result);
  // The text a connection reports for a failed result (UTF-8, untranslated;
  // the connection translates it), null for Answer and HeaderOnly.
  static const char* errorText(Result result);

 private:
  Result readBody(IAnswerSource& source, const tagAnsHeader& header);

  uint32_t maxBody_;
  std::vector<char> wire_;      // header copy + body as received
  std::vector<char> inflated_;  // header copy + inflated body
  const tagAnsHeader* answer_ = nullptr;
  size_t answerSize_ = 0;
  uint32_t lastRequestId_ = 0;
};

}  // namespace Orvex
