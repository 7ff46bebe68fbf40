#pragma once
// The market-data transport: one WebSocket session with one server out of a
// list ("a.b.c.d:port" entries), directly or through a proxy connector,
// kept alive with pings and rebuilt after a lost session; request
// envelopes go out through one send thread and answers come back matched
// to their request ids.
//
// Threads: two I/O threads run every completion handler on one strand (the
// connect, hand-shake, read, write, ping, close and timer completions, and
// the proxy connector's hand-shakes); the send thread writes the queued
// envelopes; callers' threads run the public operations, which hand their
// work on the session to the strand. The callbacks run on the I/O threads.
// No callback runs while `pending_mutex_` is held; request operations never
// take `callback_mutex_`, so callbacks may issue requests.
//
// Always held by a shared owner: every asynchronous operation holds a share
// until its handler has run. Call `stop` and then `join` before releasing
// the last share; the object is not restarted after `stop`.

#include "marketdata/client/cbproxy.h"
#include "marketdata/client/client_types.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <concurrentqueue/blockingconcurrentqueue.h>
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fmdc {

// A request sent and not yet answered or given up. `waiter` receives the
// whole answer envelope of a synchronous request.
struct response {
  std::shared_ptr<std::promise<std::string>> waiter;
  int64_t sent_at = 0;  // seconds since the epoch
};

// One envelope waiting for the send thread.
struct SENDMSGINFO {
  int32_t req_id = 0;
  std::string payload;
};

// The id after `last`, wrapping from the largest 32-bit value to 1 and
// skipping every id for which `taken` holds.
template <class Taken>
int32_t next_free_id(int32_t last, Taken taken) {
  int32_t id = last;
  do {
    id = id >= INT32_MAX || id < 0 ? 1 : id + 1;
  } while (taken(id));
  return id;
}

// The entries of a server list: runs of blanks and commas separate them;
// a separator at the start gives an empty first entry, at the end none.
std::vector<std::string> split_server_list(const std::string& text);

class client_impl : public std::enable_shared_from_this<client_impl> {
 public:
  using tcp = boost::asio::ip::tcp;
  using ws_stream = boost::beast::websocket::stream<tcp::socket>;
  using error_code = boost::system::error_code;

  client_impl();
  ~client_impl();
  client_impl(const client_impl&) = delete;
  client_impl& operator=(const client_impl&) = delete;

  // Stores the callbacks and the server list, picks a random start entry
  // and starts the first attempt (it runs once the I/O threads do). False,
  // with event 1002, for a time-out of 0 or less; false for an empty list.
  bool init(const std::string& servers, int32_t request_timeout, uint32_t second_time, event_callback on_event,
            message_callback on_message);
  // Seeds the request ids (the first is 2 to 101) and starts the threads.
  void start();

  // Queues one request: its id, or -1 when no session is up or the bytes
  // cannot be sent. Never waits for the network.
  int32_t async_request(int32_t funcid, const std::string& params);
  int32_t async_request(int32_t funcid, const char* data, int16_t len);
  // Sends one request and waits for its answer, at most the request
  // time-out. `outlen` carries the capacity of `out` in and the length of
  // the answer's data out; 0 on success (the data, or -1 and "request
  // timeout" when unanswered), -1 for no parameter bytes or an answer that
  // does not fit (then nothing is written).
  int32_t sync_request(int32_t funcid, const char* data, int16_t len, int32_t& errorcode, char* out,
                       int16_t& outlen);

  // Kind 0 HTTP CONNECT, 1 SOCKS4, 2 SOCKS5; from the next attempt on.
  void set_proxy(uint16_t kind, const std::string& addr, uint32_t port, const std::string& user,
                 const std::string& password);
  void reset_proxy();
  // Breaks the session so that it is rebuilt; returns after the close and
  // its pause.
  bool disconnect();
  // Connects to `entry` from now on (appended when not in the list), or
  // back to the list at a random entry for null; ends the session.
  bool do_async_connect_fixed_addr(const char* entry);
  void failover();
  void stop();
  void join();
  bool is_stop() const { return stopping_; }
  // A run of failed attempts is under way and its first attempt was logged:
  // the attempts that follow log nothing until a hand-shake succeeds.
  bool quiet() const { return quiet_; }

  // One connection attempt, on the strand.
  bool do_async_connect();
  // Completion of the TCP connect (or of the proxy's tunnel, with
  // "address:port" as host).
  void on_connect(const char* host, const error_code& ec);

  // Issues the next free id and files it as pending.
  int32_t gen_request_id(std::shared_ptr<std::promise<std::string>> waiter);
  // Dispatches one received message (the read path after the read).
  void handle_message(const std::string& message);
  // Sleeps on the calling thread; `stop` ends the sleep at once.
  void pause(std::chrono::milliseconds wait);

 private:
  using strand_type = boost::asio::strand<boost::asio::io_context::executor_type>;

  // Session (client_session.cpp).
  void attempt();
  // The next attempt after a failed one (quiet from now on), after `wait`
  // or at once.
  void retry_after(std::chrono::milliseconds wait);
  void retry_now();
  bool check_error_code(const error_code& ec);
  void on_handshake(const error_code& ec, const std::string& entry);
  void arm_heartbeat(std::chrono::milliseconds after);
  void heartbeat(const error_code& ec, uint64_t session);
  void on_ping(const error_code& ec, uint64_t session);
  void reconnect();
  void on_read_failure(const error_code& ec, std::size_t transferred);
  void on_close();
  void close_socket();
  void renew_stream();
  void event(int code, const std::string& text);
  std::string current_entry();
  void pick_random_server();
  std::shared_ptr<CBProxy> current_proxy();
  int socket_handle() const;
  void shutdown_now();

  // Requests (client_requests.cpp).
  int32_t queue_request(int32_t funcid, const std::string& params,
                        std::shared_ptr<std::promise<std::string>> waiter);
  void send_loop();
  void on_write(int32_t id, const std::shared_ptr<std::promise<void>>& done, const error_code& ec,
                std::size_t written);
  void start_read();
  void on_read(const error_code& ec, std::size_t transferred, uint64_t session);
  void request_timeout_check(const error_code& ec, uint64_t session);
  void schedule_timeout_pass(std::chrono::steady_clock::time_point at);
  static std::string timeout_envelope();

  event_callback event_cb_;
  message_callback message_cb_;
  uint64_t server_index_ = 0;
  int32_t request_timeout_ = 0;
  std::atomic<int32_t> connect_times_{0};
  std::vector<std::string> servers_;
  std::mutex pending_mutex_;
  std::map<int32_t, response> pending_;
  std::atomic<int32_t> request_seq_{1};
  moodycamel::ConcurrentQueue<int32_t> timeout_queue_{192};
  std::vector<std::thread> io_threads_;
  boost::asio::io_context ioc_;
  strand_type strand_;
  std::unique_ptr<ws_stream> ws_;
  boost::beast::flat_buffer read_buffer_;
  std::mutex callback_mutex_;
  boost::asio::steady_timer heartbeat_timer_;
  boost::asio::steady_timer req_timeout_timer_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> proxy_enabled_{false};
  std::shared_ptr<CBProxy> proxy_;
  std::atomic<bool> fixed_server_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> quiet_{false};
  moodycamel::BlockingConcurrentQueue<SENDMSGINFO> send_queue_{192};
  std::thread send_thread_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;

  uint32_t second_time_ = 0;      // stored, without effect
  std::mutex servers_mutex_;      // servers_, server_index_, random_
  std::minstd_rand random_;
  std::mutex proxy_mutex_;        // proxy_
  std::atomic<bool> socket_open_{false};  // the session's TCP socket is open
  boost::asio::steady_timer close_timer_;  // bounds `stop`'s closing hand-shake
  bool closed_ = false;                    // `on_close` ran (strand)
  // Number of the current session (strand): handlers of an ended session
  // find another number and do nothing.
  uint64_t session_ = 0;
  std::mutex pause_mutex_;
  std::condition_variable pause_cv_;
};

}  // namespace fmdc
