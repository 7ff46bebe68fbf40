// The transport's life (construction, init, start, stop, join) and the
// operations callers use to steer the session.
#include "marketdata/client/client_impl.h"

#include "marketdata/client/client_log.h"
#include "marketdata/client/marketdata_settings.h"

#include <boost/asio/post.hpp>

#include <cctype>
#include <ctime>

namespace fmdc {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;

std::vector<std::string> split_server_list(const std::string& text) {
  auto separator = [](char c) { return c == ',' || std::isspace(static_cast<unsigned char>(c)); };
  std::vector<std::string> entries;
  std::size_t i = 0;
  if (!text.empty() && separator(text[0])) entries.emplace_back();
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i > start) entries.push_back(text.substr(start, i - start));
  }
  return entries;
}

client_impl::client_impl()
    : strand_(net::make_strand(ioc_)),
      heartbeat_timer_(strand_),
      req_timeout_timer_(strand_),
      close_timer_(strand_) {
  work_.emplace(ioc_.get_executor());
  renew_stream();
}

client_impl::~client_impl() { shutdown_now(); }

// The owner let go without stop and join: end everything here. Handlers
// left in the context are destroyed with it.
void client_impl::shutdown_now() {
  stopping_ = true;
  pause_cv_.notify_all();
  if (send_thread_.joinable()) {
    send_queue_.enqueue(SENDMSGINFO{});
    if (send_thread_.get_id() == std::this_thread::get_id())
      send_thread_.detach();
    else
      send_thread_.join();
  }
  ioc_.stop();
  for (std::thread& t : io_threads_) {
    if (!t.joinable()) continue;
    if (t.get_id() == std::this_thread::get_id())
      t.detach();
    else
      t.join();
  }
}

bool client_impl::init(const std::string& servers, int32_t request_timeout, uint32_t second_time,
                       event_callback on_event, message_callback on_message) {
  event_cb_ = std::move(on_event);
  message_cb_ = std::move(on_message);
  {
    std::lock_guard<std::mutex> lock(servers_mutex_);
    servers_ = split_server_list(servers);
  }
  if (servers_.empty()) {
    event(-1, "server list is empty");
    QUORIN_ERROR("client_impl::init", "{}", "server list is empty");
    return false;
  }
  pick_random_server();
  if (request_timeout <= 0) {
    const std::string text =
        "request_timeout off limit, must > 0 ,but provided:" + std::to_string(request_timeout);
    event(1002, text);
    QUORIN_ERROR("client_impl::init", "{}", text);
    return false;
  }
  request_timeout_ = request_timeout;
  second_time_ = second_time;
  return do_async_connect();
}

void client_impl::start() {
  std::minstd_rand seed(unsigned(std::time(nullptr)));
  request_seq_ = int32_t(seed() % 100) + 1;
  for (int n = 1; n <= 2; ++n) {
    io_threads_.emplace_back([this] {
      for (;;) {
        try {
          ioc_.run();
          return;
        } catch (const std::exception& e) {
          QUORIN_ERROR("client_impl::worker_thread", "{}", e.what());
        }
      }
    });
    QUORIN_INFO("client_impl::create thread pool", "t{} threadid={} threadpool size={}", n,
                static_cast<unsigned long>(io_threads_.back().native_handle()), 2);
  }
  send_thread_ = std::thread([this] { send_loop(); });
}

void client_impl::set_proxy(uint16_t kind, const std::string& addr, uint32_t port, const std::string& user,
                            const std::string& password) {
  auto proxy = std::make_shared<CBProxy>(this);
  proxy->SetProxyAddr(kind, addr, uint16_t(port & 0xffff), user, password);
  {
    std::lock_guard<std::mutex> lock(proxy_mutex_);
    proxy_ = std::move(proxy);
  }
  proxy_enabled_ = true;
}

void client_impl::reset_proxy() {
  {
    std::lock_guard<std::mutex> lock(proxy_mutex_);
    proxy_.reset();
  }
  proxy_enabled_ = false;
}

std::shared_ptr<CBProxy> client_impl::current_proxy() {
  std::lock_guard<std::mutex> lock(proxy_mutex_);
  return proxy_;
}

bool client_impl::disconnect() {
  struct Outcome {
    error_code ec;
    bool socketClose = false;
    int handle = -1;
  };
  auto outcome = std::make_shared<std::promise<Outcome>>();
  net::post(strand_, [self = shared_from_this(), outcome] {
    const int handle = self->socket_handle();
    QUORIN_INFO("client_impl::disconnect", "call disconnect. socket:{}", handle);
    error_code ec;
    self->ws_->next_layer().close(ec);
    self->socket_open_ = false;
    if (ec) {
      outcome->set_value({ec, true, handle});
      return;
    }
    // The socket beneath is gone, so this close fails: the outstanding read
    // fails with it and the next ping rebuilds the session.
    self->ws_->async_close(websocket::close_code::try_again_later,
                           [outcome, handle](const error_code& e) { outcome->set_value({e, false, handle}); });
  });
  std::future<Outcome> result = outcome->get_future();
  if (result.wait_for(marketDataSettings().closeTimeout) != std::future_status::ready) return true;
  const Outcome done = result.get();
  if (!done.ec) return true;
  QUORIN_ERROR("client_impl::disconnect", "socket close error! errcode:{} errmsg:{}  try again... socket:{}",
               done.ec.value(), done.ec.message(), done.handle);
  pause(marketDataSettings().disconnectPause);
  if (done.socketClose) {
    net::post(strand_, [self = shared_from_this()] {
      error_code ignored;
      self->ws_->next_layer().close(ignored);
    });
  }
  return true;
}

bool client_impl::do_async_connect_fixed_addr(const char* entry) {
  if (entry && *entry) {
    std::lock_guard<std::mutex> lock(servers_mutex_);
    std::size_t i = 0;
    while (i < servers_.size() && servers_[i] != entry) ++i;
    if (i == servers_.size()) servers_.emplace_back(entry);
    server_index_ = i;
    fixed_server_ = true;
  } else {
    pick_random_server();
    fixed_server_ = false;
  }
  net::post(strand_, [self = shared_from_this()] {
    if (self->ws_->is_open()) self->ws_->async_close(websocket::close_code::normal, [self](const error_code&) {});
  });
  return true;
}

void client_impl::failover() {
  if (!fixed_server_) {
    std::lock_guard<std::mutex> lock(servers_mutex_);
    server_index_ = (server_index_ + 1) % servers_.size();
    QUORIN_INFO("client_impl::failover", "{}", server_index_);
  }
  do_async_connect();
}

void client_impl::stop() {
  if (stopping_.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(pause_mutex_);
  }
  pause_cv_.notify_all();
  if (send_thread_.joinable()) {
    send_queue_.enqueue(SENDMSGINFO{});  // wakes the send thread
    if (send_thread_.get_id() == std::this_thread::get_id())
      send_thread_.detach();
    else
      send_thread_.join();
  }
  net::post(strand_, [self = shared_from_this()] {
    self->heartbeat_timer_.cancel();
    self->req_timeout_timer_.cancel();
    if (self->closed_) return;  // `join` runs what is left: the socket is closed already
    // A peer that never answers the close does not hold `join` beyond the bound.
    self->close_timer_.expires_after(marketDataSettings().closeTimeout);
    self->close_timer_.async_wait([self](const error_code& ec) {
      if (!ec) self->on_close();
    });
    self->ws_->async_close(websocket::close_code::normal, [self](const error_code&) { self->on_close(); });
  });
}

void client_impl::on_close() {
  if (closed_) return;
  closed_ = true;
  close_timer_.cancel();
  QUORIN_INFO("client_impl::on_close", "");
  work_.reset();
  ioc_.stop();
}

void client_impl::join() {
  QUORIN_INFO("client_impl::join", "...");
  bool onIoThread = false;
  for (std::thread& t : io_threads_) {
    if (!t.joinable()) continue;
    if (t.get_id() == std::this_thread::get_id()) {
      onIoThread = true;
      t.detach();
    } else {
      t.join();
    }
  }
  if (onIoThread) return;
  // The I/O threads are gone: drop the session and run what is left here,
  // so every pending handler lets go of its share.
  close_socket();
  heartbeat_timer_.cancel();
  req_timeout_timer_.cancel();
  close_timer_.cancel();
  closed_ = true;
  work_.reset();
  ioc_.restart();
  ioc_.run_for(marketDataSettings().closeTimeout);
}

void client_impl::pause(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(pause_mutex_);
  pause_cv_.wait_for(lock, wait, [this] { return stopping_.load(); });
}

void client_impl::event(int code, const std::string& text) {
  if (event_cb_ && !stopping_) event_cb_(code, text.c_str());
}

std::string client_impl::current_entry() {
  std::lock_guard<std::mutex> lock(servers_mutex_);
  return servers_.empty() ? std::string() : servers_[server_index_ % servers_.size()];
}

void client_impl::pick_random_server() {
  std::lock_guard<std::mutex> lock(servers_mutex_);
  random_.seed(unsigned(std::time(nullptr)));
  server_index_ = servers_.empty() ? 0 : random_() % servers_.size();
}

}  // namespace fmdc
