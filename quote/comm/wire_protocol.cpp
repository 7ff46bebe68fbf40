#include "quote/comm/wire_protocol.h"

#include <zlib.h>

#include <cstring>

namespace Orvex {

void FillRequestHeader(char* header, uint32_t requestId, uint32_t subIndex, uint32_t payloadLength) {
  tagReqHeader h;
  std::memset(&h, 0, sizeof h);
  h.marker = kRequestMarker;
  h.requestId = requestId;
  h.subIndex = subIndex;
  h.payloadLength = payloadLength;
  h.payloadLength2 = payloadLength;
  std::memcpy(header, &h, sizeof h);
}

QByteArray MakeMonitorRequest() {
  QByteArray request(kRequestHeaderSize, '\0');
  FillRequestHeader(request.data(), 0, 0, 2);
  return request.append(reinterpret_cast<const char*>(&kMonitorType), sizeof kMonitorType);
}

bool InflateBody(const char* in, size_t inLength, char* out, size_t outLength) {
  uLongf produced = outLength;
  int rc = ::uncompress(reinterpret_cast<Bytef*>(out), &produced,
                        reinterpret_cast<const Bytef*>(in), uLong(inLength));
  return rc == Z_OK && produced == outLength;
}

bool ReadMonitorAnswer(const tagAnsHeader& header, const char* body, monitorinfo& out) {
  if (header.type != kMonitorType || header.bodyLength > sizeof out) return false;
  if (!header.compressed) {
    if (header.bodyLength != sizeof out) return false;
    std::memcpy(&out, body, sizeof out);
    return true;
  }
  return header.rawLength == sizeof out &&
         InflateBody(body, header.bodyLength, reinterpret_cast<char*>(&out), sizeof out);
}

}  // namespace Orvex
