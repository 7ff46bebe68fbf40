// The session: connection attempts with fail-over, the upgrade hand-shake,
// pings and reconnection. Everything here runs on the strand.
#include "marketdata/client/client_impl.h"

#include "marketdata/client/client_log.h"
#include "marketdata/client/marketdata_settings.h"

#include <boost/asio/post.hpp>

#include <poll.h>

#include <cctype>
#include <cerrno>
#include <cstring>

// An attempt's own lines: only the first failed attempt of a run writes them.
#define ATTEMPT_LOG(level, where, ...)         \
  do {                                         \
    if (!quiet_) QUORIN_LOG(level, where, __VA_ARGS__); \
  } while (0)

namespace fmdc {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;

namespace {

std::string errorText(const boost::system::error_code& ec) {
  return std::to_string(ec.value()) + ":" + ec.message();
}

struct Entry {
  std::string host;
  unsigned long port = 0;
  boost::asio::ip::address_v4 address;
  boost::system::error_code error;  // set when the entry is not "a.b.c.d:port"
};

Entry parseEntry(const std::string& text) {
  Entry e;
  const std::size_t colon = text.find(':');
  e.host = text.substr(0, colon);
  std::size_t i = colon == std::string::npos ? text.size() : colon + 1;
  const std::size_t digits = i;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && e.port <= 65535; ++i)
    e.port = e.port * 10 + unsigned(text[i] - '0');
  e.address = boost::asio::ip::make_address_v4(e.host, e.error);
  if (!e.error && (colon == std::string::npos || i == digits || e.port == 0 || e.port > 65535))
    e.error = make_error_code(boost::system::errc::invalid_argument);
  return e;
}

}  // namespace

// Posting instead of calling lets other threads start an attempt and keeps a long run of retries
// from nesting calls. The result says only that an attempt was queued.
bool client_impl::do_async_connect() {
  net::post(strand_, [self = shared_from_this()] { self->attempt(); });
  return true;
}

// The pause comes before the post, so it holds up the caller, here the strand. A socket left open
// by the failed attempt is closed at the start of the next one.
void client_impl::retry_after(std::chrono::milliseconds wait) {
  quiet_ = true;
  pause(wait);
  do_async_connect();
}

void client_impl::retry_now() {
  quiet_ = true;
  do_async_connect();
}

// Each connection gets a new stream, since a websocket stream is not reusable after a failed or
// ended session; its options therefore have to be set again. Only the hand-shake has a time limit
// here: idle time is unlimited and automatic pings are off, as the heartbeat timer sends its own.
void client_impl::renew_stream() {
  ws_ = std::make_unique<ws_stream>(strand_);
  const MarketDataSettings& settings = marketDataSettings();
  ws_->read_message_max(settings.maxMessageBytes);
  ws_->auto_fragment(false);
  ws_->set_option(websocket::stream_base::timeout{settings.handshakeTimeout, websocket::stream_base::none(), false});
  socket_open_ = false;
}

// Errors do not matter here, as the peer may have closed first. Closing makes an outstanding read
// complete with an error, and the cleared flag makes async_request refuse at once.
void client_impl::close_socket() {
  error_code ignored;
  ws_->next_layer().shutdown(tcp::socket::shutdown_both, ignored);
  ws_->next_layer().close(ignored);
  socket_open_ = false;
}

int client_impl::socket_handle() const { return ws_ ? int(ws_->next_layer().native_handle()) : -1; }

// One attempt, up to the start of the asynchronous connect. `stopping_` is tested again after the
// pauses because a stop may come during them. Failures that do not pass through check_error_code,
// such as a proxy or open error, retry without moving to the next entry.
void client_impl::attempt() {
  if (stopping_) return;
  const MarketDataSettings& settings = marketDataSettings();
  if (connect_times_ >= settings.manyFailures) {
    pause(settings.manyFailuresWait);
    if (stopping_) return;
  }
  const Entry entry = parseEntry(current_entry());
  ATTEMPT_LOG(info, "client_impl::do_async_connect", "server addr[{}:{}] connect times[{}]", entry.host, entry.port,
              connect_times_.load());
  if (entry.error) {
    // Not an IPv4 address, a colon and a port: this attempt fails and the
    // next entry follows.
    check_error_code(entry.error);
    // check_error_code has already raised the count, so the pause is chosen for the new number of
    // failures.
    retry_after(settings.failurePause(connect_times_));
    return;
  }

  if (proxy_enabled_) {
    ATTEMPT_LOG(info, "client_impl::do_async_connect", "connect proxy server ...");
    ProxyStatus status{1, "no proxy connector"};
    // Without a connector the preset status remains and the attempt is treated as a proxy failure.
    if (std::shared_ptr<CBProxy> proxy = current_proxy()) {
      proxy->ResetConnectFlag();
      if (!ws_->next_layer().is_open()) renew_stream();
      status = proxy->AsyncConnectProxyServer(ws_->next_layer(), entry.host, uint16_t(entry.port));
      // The connector works on this stream's own socket, so the flag is read back from it
      // afterwards. A code of 0 ends the attempt here without a retry.
      socket_open_ = ws_->next_layer().is_open();
      if (status.code == 0) return;
    }
    event(1003, "connect proxy:" + status.message);
    ATTEMPT_LOG(error, "client_impl::do_async_connect", "connect proxy error:{}", status.message);
    retry_after(settings.failurePause(connect_times_));
    return;
  }

  if (ws_->next_layer().is_open()) {
    ATTEMPT_LOG(info, "client_impl::do_async_connect", "socket has connected,would being close ...");
    error_code ec;
    ws_->next_layer().shutdown(tcp::socket::shutdown_both, ec);
    // `ec` is overwritten, so only the result of the close counts; a shutdown fails on a socket
    // that was never connected.
    ws_->next_layer().close(ec);
    if (ec) {
      QUORIN_ERROR("client_impl::do_async_connect", "socket close error! errcode:{} errmsg:{}  try again...",
                   ec.value(), ec.message());
      pause(settings.closeRetryPause);
      ws_->next_layer().close(ec);
    }
    socket_open_ = false;
    if (stopping_) return;
    pause(settings.failurePause(connect_times_));
    if (stopping_) return;
  }
  renew_stream();
  tcp::socket& socket = ws_->next_layer();
  error_code ec;
  // Opened explicitly, because the non-blocking mode can be set only on an open socket.
  // async_connect then uses the socket as it is.
  socket.open(tcp::v4(), ec);
  if (ec) {
    event(-1, errorText(ec));
    ATTEMPT_LOG(warn, "client_impl::do_async_connect", "open socket error:{}", errorText(ec));
    retry_after(settings.failurePause(connect_times_));
    return;
  }
  // Set once the socket exists, well before the session does: `connected_` follows only after the
  // hand-shake. That is why async_request tests both.
  socket_open_ = true;
  socket.non_blocking(true, ec);
  if (ec) {
    event(-1, errorText(ec));
    ATTEMPT_LOG(warn, "client_impl::do_async_connect", "set noblocking error:{}", errorText(ec));
    retry_after(settings.failurePause(connect_times_));
    return;
  }
  ATTEMPT_LOG(info, "client_impl::do_async_connect", "step1.connect ...");
  // The host is copied into the handler, since `entry` is gone by the time the connect completes.
  socket.async_connect(tcp::endpoint(entry.address, uint16_t(entry.port)),
                       [self = shared_from_this(), host = entry.host](const error_code& e) {
                         self->on_connect(host.c_str(), e);
                       });
}

// More than a test: a failure is counted, reported and moves the client to the next entry. The
// event is sent before the index moves, so it names the entry that failed. On success nothing
// changes; the count is reset by on_handshake.
bool client_impl::check_error_code(const error_code& ec) {
  if (!ec) return true;
  event(ec.value(), "connect failed:" + current_entry() + "," + ec.message());
  ATTEMPT_LOG(error, "client_impl::check_error_code", "connect failed:{}", ec.message());
  const int32_t failures = ++connect_times_;
  std::size_t count;
  {
    std::lock_guard<std::mutex> lock(servers_mutex_);
    count = servers_.size();
  }
  // With 3 servers this holds at failures 3, 6 and 9, once per full round. The size was copied
  // under the lock so that the pause runs without holding it.
  if (count && failures % int32_t(count) == 0) {
    event(-1, "connect to all hq host failed.");
    ATTEMPT_LOG(info, "client_impl::check_error_code", "connect to all hq host failed!");
    pause(marketDataSettings().allFailedPause);
  }
  if (!fixed_server_) {
    std::lock_guard<std::mutex> lock(servers_mutex_);
    server_index_ = (server_index_ + 1) % servers_.size();
  }
  return false;
}

void client_impl::on_connect(const char* host, const error_code& ec) {
  if (stopping_) return;
  // After a failure current_entry() already names the next server, so the message uses the host
  // passed in.
  const std::string hostText = host;
  if (!check_error_code(ec)) {
    const std::string text = "connect " + hostText + " timeout, now switch to next..";
    event(-1, text);
    ATTEMPT_LOG(warn, "client_impl::on_connect", ":{} errcode:{} errmsg:{}", text, ec.value(), ec.message());
    retry_now();
    return;
  }
  tcp::socket& socket = ws_->next_layer();
  pollfd p{socket.native_handle(), POLLOUT, 0};
  // Blocks the strand for at most writableWait milliseconds. 0 means the time ran out and a
  // negative result means poll itself failed; both start the next attempt without another pause.
  const int ready = ::poll(&p, 1, int(marketDataSettings().writableWait.count()));
  if (ready <= 0) {
    const std::string text =
        ready == 0 ? "socket not writable within " + std::to_string(marketDataSettings().writableWait.count()) + " ms"
                   : std::to_string(errno) + ":" + std::strerror(errno);
    event(-1, text);
    ATTEMPT_LOG(warn, "client_impl::on_connect", "select error:{}", text);
    retry_now();
    return;
  }
  error_code e;
  socket.set_option(tcp::no_delay(true), e);
  if (e) {
    event(-1, errorText(e));
    ATTEMPT_LOG(warn, "client_impl::on_connect", "set no_delay error:{}", errorText(e));
    retry_now();
    return;
  }
  // Takes back the mode set in attempt(). Asynchronous operations do not depend on it.
  socket.non_blocking(false, e);
  if (e) {
    event(-1, errorText(e));
    ATTEMPT_LOG(warn, "client_impl::on_connect", "set noblocking error:{}", errorText(e));
    retry_now();
    return;
  }
  ATTEMPT_LOG(info, "client_impl::on_connect", "step2.websocket handshake...");
  // The target carries the access token: it is never logged.
  const std::string& token = marketDataSettings().accessToken;
  // A token "abc" gives "/ws?token=abc&len=3". The token is inserted as it is, so it must hold
  // only characters allowed in a query.
  const std::string target = "/ws?token=" + token + "&len=" + std::to_string(token.size());
  ws_->async_handshake(hostText, target,
                       [self = shared_from_this(), entry = current_entry()](const error_code& result) {
                         self->on_handshake(result, entry);
                       });
}

void client_impl::on_handshake(const error_code& ec, const std::string& entry) {
  if (stopping_) return;
  if (!check_error_code(ec)) {
    const std::string text = "handshake failed:" + ec.message() + ", addr:" + entry;
    event(ec.value(), text);
    ATTEMPT_LOG(warn, "client_impl::on_handshake", " {}", text);
    retry_now();
    return;
  }
  // Raised before the timers and the read are started, as each of them captures the number and its
  // handler ignores any other session.
  ++session_;
  QUORIN_INFO("client_impl::on_handshake", "connect ws success! socket:{}", socket_handle());
  if (quiet_) QUORIN_INFO("client_impl::on_handshake", "after {} failed attempts", connect_times_.load());
  quiet_ = false;
  // Reset only after a full hand-shake, so a server that accepts connections but refuses the
  // upgrade still counts as failing.
  connect_times_ = 0;
  ws_->binary(true);
  if (!ws_->is_open()) QUORIN_INFO("client_impl::on_handshake", "ws_.is_open  false!");
  const MarketDataSettings& settings = marketDataSettings();
  arm_heartbeat(settings.firstPing);
  req_timeout_timer_.expires_after(settings.firstTimeoutPass);
  req_timeout_timer_.async_wait([self = shared_from_this(), session = session_](const error_code& e) {
    self->request_timeout_check(e, session);
  });
  start_read();
  // Set before the event, so a listener that sends requests on code 1000 is not turned away.
  connected_ = true;
  event(1000, "connect ws success.");
}

void client_impl::arm_heartbeat(std::chrono::milliseconds after) {
  // Setting a new expiry cancels a wait still outstanding, whose handler then sees
  // operation_aborted and stops.
  heartbeat_timer_.expires_after(after);
  heartbeat_timer_.async_wait([self = shared_from_this(), session = session_](const error_code& e) {
    self->heartbeat(e, session);
  });
}

void client_impl::heartbeat(const error_code& ec, uint64_t session) {
  std::lock_guard<std::mutex> lock(callback_mutex_);
  if (ec == net::error::operation_aborted) {
    QUORIN_INFO("client_impl::heartbeat", "heartbeat_timer has been canceled.");
    return;
  }
  if (session != session_ || stopping_) return;
  // The timer is not armed again here but in on_ping, so a second ping cannot start before the
  // first has completed.
  ws_->async_ping({}, [self = shared_from_this(), session](const error_code& e) { self->on_ping(e, session); });
}

// A ping counts once written; pongs are neither awaited nor checked.
void client_impl::on_ping(const error_code& ec, uint64_t session) {
  if (session != session_ || stopping_) return;
  if (!ec) {
    arm_heartbeat(marketDataSettings().pingInterval);
    return;
  }
  std::lock_guard<std::mutex> lock(callback_mutex_);
  event(1001, "ping failed, " + current_entry());
  QUORIN_INFO("client_impl::on_ping", "error {}", ec.message());
  reconnect();
}

void client_impl::reconnect() {
  QUORIN_INFO("client_impl::reconnect", "...");
  // Raised first: closing the socket and cancelling the timers complete their handlers, and a
  // handler already queued escapes the cancel. The new number makes them all stale.
  ++session_;
  // The stream has failed already (a ping could not be written), so no
  // closing hand-shake is tried: the socket is closed.
  close_socket();
  heartbeat_timer_.cancel();
  req_timeout_timer_.cancel();
  connected_ = false;
  if (!fixed_server_) pick_random_server();
  // The pending table is left alone, so unanswered requests are carried over and given up by the
  // passes of the next session.
  do_async_connect();
}

void client_impl::on_read_failure(const error_code& ec, std::size_t transferred) {
  const std::string text = errorText(ec);
  event(-1, text);
  QUORIN_INFO("client_impl::on_read", "err {} socket:{}", text, socket_handle());
  QUORIN_INFO("client_impl::on_read", "err  size={} trans={}", read_buffer_.size(), transferred);
  // Bytes of a half-read message are dropped so that they cannot precede the first message of the
  // next session. The heartbeat timer keeps running; its next ping fails on the closed socket, and
  // on_ping then reconnects.
  read_buffer_.consume(read_buffer_.size());
  // No further read; `connected_` stays set until the next ping fails.
  close_socket();
}

}  // namespace fmdc
