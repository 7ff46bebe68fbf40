#pragma once
// The frame of the quote protocol: every request is a 29-byte request
// header and a payload that begins with the 16-bit request type; every
// answer is a 37-byte answer header and a body, zlib-compressed when the
// header says so. All integers are little-endian; there is no magic number,
// checksum or delimiter, so the stream stays aligned only by its lengths.

#include <quote/orvex_global.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Records are copied to and from the wire as they lie in memory.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the quote protocol is little-endian");

namespace Orvex {

#pragma pack(push, 1)

struct tagReqHeader {
  char zero1[4];
  uint8_t marker;          // kRequestMarker in every request
  char zero2[7];
  uint32_t requestId;
  uint32_t subIndex;       // 0 for the first sub-request
  uint32_t payloadLength;  // bytes after the header, the request type included
  uint32_t payloadLength2; // the same value again
  char zero3;
};

struct tagAnsHeader {
  char unused1[8];
  uint32_t bodyLength;  // bytes after the header on the wire
  uint32_t rawLength;   // body length after inflating
  char unused2;
  uint8_t compressed;   // non-zero: the body is a zlib stream
  char unused3[6];
  uint32_t requestId;   // 0 in answers no request asked for
  uint32_t subIndex;
  char unused4;
  int32_t type;
};

// The body of answer type 21.
struct monitorinfo {
  int32_t users;     // connected now
  int32_t maxUsers;
  char unused1[6];
  uint8_t ready;     // non-zero when the server accepts work
  char unused2[412];
};

#pragma pack(pop)

static_assert(sizeof(tagReqHeader) == 29 && offsetof(tagReqHeader, marker) == 4 &&
                  offsetof(tagReqHeader, requestId) == 12 && offsetof(tagReqHeader, subIndex) == 16 &&
                  offsetof(tagReqHeader, payloadLength) == 20 &&
                  offsetof(tagReqHeader, payloadLength2) == 24,
              "tagReqHeader layout");
static_assert(sizeof(tagAnsHeader) == 37 && offsetof(tagAnsHeader, bodyLength) == 8 &&
                  offsetof(tagAnsHeader, rawLength) == 12 && offsetof(tagAnsHeader, compressed) == 17 &&
                  offsetof(tagAnsHeader, requestId) == 24 && offsetof(tagAnsHeader, subIndex) == 28 &&
                  offsetof(tagAnsHeader, type) == 33,
              "tagAnsHeader layout");
static_assert(sizeof(monitorinfo) == 427 && offsetof(monitorinfo, ready) == 14, "monitorinfo layout");

constexpr uint8_t kRequestMarker = 0x0C;
constexpr int16_t kMonitorType = 21;
constexpr int kRequestHeaderSize = int(sizeof(tagReqHeader));
constexpr int kAnswerHeaderSize = int(sizeof(tagAnsHeader));

// Fills a sub-request header at `header` (29 bytes, zeroed first).
ORVEX_EXPORT void FillRequestHeader(char* header, uint32_t requestId, uint32_t subIndex,
                                    uint32_t payloadLength);

// The 31-byte monitor request: id 0, index 0, payload length 2, type 21.
// Sent on a fresh connection as the server probe.
ORVEX_EXPORT QByteArray MakeMonitorRequest();

// Inflates a zlib stream (the format of compress/uncompress) into exactly
// outLength bytes; false when zlib fails or yields another length.
ORVEX_EXPORT bool InflateBody(const char* in, size_t inLength, char* out, size_t outLength);

// The prober's check of a monitor answer: type 21 and a body of exactly 427
// bytes, or a compressed body that inflates to exactly 427 bytes, the
// uncompressed length. A wire body longer than 427 bytes fails.
ORVEX_EXPORT bool ReadMonitorAnswer(const tagAnsHeader& header, const char* body, monitorinfo& out);

}  // namespace Orvex
