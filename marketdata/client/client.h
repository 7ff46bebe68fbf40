#pragma once
// The transport on its own, for programs that exchange raw request and
// answer envelopes with the market-data service through their own
// callbacks. `create_client` makes one; the caller owns it and deletes it,
// which stops the transport and waits for its threads (not from inside a
// callback).

#include "marketdata/client/client_types.h"
#include "marketdata/quorin_global.h"

#include <cstdint>
#include <memory>

namespace fmdc {

class client_impl;

class QUORIN_EXPORT client {
 public:
  client();
  ~client();
  client(const client&) = delete;
  client& operator=(const client&) = delete;

  // Connects to one of the servers ("a.b.c.d:port" entries separated by
  // commas or blanks) and keeps reconnecting by itself. False for a request
  // time-out of 0 or less (event 1002).
  bool init(const char* servers, int32_t request_timeout, uint32_t second_time, event_callback on_event,
            message_callback on_message);
  // The request id, or -1.
  int32_t async_request(int32_t funcid, const char* data, int16_t len);
  // 0, or -1; `outlen` carries the capacity of `out` in and the length out.
  int32_t sync_request(int32_t funcid, const char* data, int16_t len, int32_t& errorcode, char* out,
                       int16_t& outlen);
  // Kind 0 HTTP CONNECT, 1 SOCKS4, 2 SOCKS5; used from the next attempt on.
  void set_proxy(int64_t kind, const char* addr, uint32_t port, const char* user, const char* password);
  void stop();

 private:
  std::shared_ptr<client_impl> impl_;
};

}  // namespace fmdc

// A new transport facade; `level` is the client log's level (0 trace … 6 off).
extern "C" QUORIN_EXPORT fmdc::client* create_client(int32_t level);
