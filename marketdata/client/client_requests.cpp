// Request traffic over the session: ids and the pending table, the send
// thread, reading and dispatch of envelopes, time-out passes and the
// blocking request.
#include "marketdata/client/client_impl.h"

#include "marketdata/client/client_log.h"
#include "marketdata/client/marketdata_settings.h"
#include "marketdata/schema/RequestData.pb.h"
#include "marketdata/schema/ResponseData.pb.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>

#include <algorithm>
#include <cstring>

namespace fmdc {

namespace net = boost::asio;

namespace {

constexpr const char* kSocketClosed = "socket is closed, try later.";

// The leading decimal digits of an envelope's reqid; 0 without any, and a
// value beyond the 32-bit ids for one too long to be ours.
int64_t reqidValue(const std::string& text) {
  // The cap on each step keeps the value at 2147483648 at most, so the multiplication cannot
  // overflow however long the text is. "12a" gives 12, "" and "-5" give 0, and "99999999999" gives
  // 2147483648, which handle_message finds no entry for.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t(INT32_MAX) + 1);
  }
  return value;
}

}  // namespace

// Built in the same serialized form as a server answer, so sync_request parses one format whether
// its promise was met by the reader or by a time-out pass.
std::string client_impl::timeout_envelope() {
  station::message::ResponseData answer;
  answer.set_errorcode(-1);
  answer.set_data("request timeout");
  return answer.SerializeAsString();
}

// The id is chosen and entered in one hold of the lock, so two callers cannot get the same one.
// The time kept is that of queueing, not of the write: time spent in the send queue counts towards
// the time-out.
int32_t client_impl::gen_request_id(std::shared_ptr<std::promise<std::string>> waiter) {
  const int64_t now = marketDataSettings().nowSeconds();
  std::lock_guard<std::mutex> lock(pending_mutex_);
  const int32_t id = next_free_id(request_seq_.load(), [this](int32_t c) { return pending_.count(c) != 0; });
  request_seq_ = id;
  pending_[id] = response{std::move(waiter), now};
  return id;
}

int32_t client_impl::async_request(int32_t funcid, const std::string& params) {
  if (!socket_open_) {
    QUORIN_INFO("client_impl::async_request", "{}", kSocketClosed);
    event(-1, kSocketClosed);
    return -1;
  }
  if (!connected_) {
    QUORIN_INFO("client_impl::async_request", "websocket is closed,try later.");
    return -1;
  }
  // Without a waiter the answer, or the time-out, reaches the caller through message_cb_.
  return queue_request(funcid, params, nullptr);
}

int32_t client_impl::async_request(int32_t funcid, const char* data, int16_t len) {
  if (len <= 0 || !data) return -1;
  return async_request(funcid, std::string(data, std::size_t(len)));
}

int32_t client_impl::queue_request(int32_t funcid, const std::string& params,
                                   std::shared_ptr<std::promise<std::string>> waiter) {
  station::message::RequestData envelope;
  envelope.set_requestparam(params);
  envelope.set_funcid(funcid);
  // The entry exists before the envelope can be sent, so even the fastest answer finds it.
  const int32_t id = gen_request_id(std::move(waiter));
  envelope.set_reqid(std::to_string(id));
  timeout_queue_.enqueue(id);
  std::string payload;
  if (!envelope.SerializeToString(&payload)) return -1;  // a later pass gives the id up
  send_queue_.enqueue(SENDMSGINFO{id, std::move(payload)});
  return id;
}

// Blocks the calling thread. Answers are read on the strand, so a call made from message_cb_ holds
// up its own answer until the time-out. `outlen` is the capacity of `out` on entry and the
// answer's size on return. A time-out also returns 0, with errorcode -1 and the text "request
// timeout".
int32_t client_impl::sync_request(int32_t funcid, const char* data, int16_t len, int32_t& errorcode, char* out,
                                  int16_t& outlen) {
  if (len <= 0 || !data) return -1;
  auto waiter = std::make_shared<std::promise<std::string>>();
  std::future<std::string> delivered = waiter->get_future();
  const int32_t id = queue_request(funcid, std::string(data, std::size_t(len)), waiter);
  if (id < 0) return -1;
  // Passes run only while a session is up: the waiter keeps its own bound.
  std::string envelope;
  if (delivered.wait_for(request_timeout_ * marketDataSettings().requestSecond) == std::future_status::ready) {
    envelope = delivered.get();
  } else {
    bool givenUp;
    {
      // Whoever removes the entry settles the request. If the erase succeeds here, nobody else
      // will fulfil the promise and the time-out envelope is made locally; if it finds nothing,
      // the value is set already or about to be, so get() returns soon.
      std::lock_guard<std::mutex> lock(pending_mutex_);
      givenUp = pending_.erase(id) > 0;
    }
    // Not given up here: the reader or a pass took the entry and delivers.
    envelope = givenUp ? timeout_envelope() : delivered.get();
  }
  station::message::ResponseData answer;
  answer.ParseFromString(envelope);
  const std::string& bytes = answer.data();
  // With room for 10 bytes, an answer of 12 returns -1 and leaves errorcode, out and outlen as
  // they were.
  if (outlen < 0 || bytes.size() > std::size_t(outlen)) {
    QUORIN_INFO("client_impl::sync_request", "answer of {} bytes does not fit {} bytes, reqid={}", bytes.size(),
                outlen, id);
    return -1;
  }
  errorcode = answer.errorcode();
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  outlen = int16_t(bytes.size());
  return 0;
}

void client_impl::send_loop() {
  const MarketDataSettings& settings = marketDataSettings();
  int written = 0;
  while (!stopping_) {
    SENDMSGINFO record;
    // This wait has no limit, so the loop notices `stopping_` only once some record arrives. A
    // record with id 0 wakes it without sending anything.
    send_queue_.wait_dequeue(record);
    if (stopping_) break;
    if (record.req_id == 0) continue;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The handlers share ownership of the payload and the promise: the buffer must live until the
    // write completes, even if this loop has returned by then.
    auto payload = std::make_shared<std::string>(std::move(record.payload));
    const int32_t id = record.req_id;
    net::post(strand_, [self = shared_from_this(), id, payload, done] {
      // Tested on the strand, where the stream is used. The failure goes through on_write as well,
      // because the loop waits for `done`.
      if (!self->ws_->is_open()) {
        self->on_write(id, done, net::error::not_connected, 0);
        return;
      }
      self->ws_->async_write(net::buffer(*payload), [self, id, payload, done](const error_code& ec, std::size_t n) {
        self->on_write(id, done, ec, n);
      });
    });
    // One write outstanding: the next envelope waits for this one.
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      // Waiting in slices of 50 ms lets the thread leave at a stop even when the write never
      // completes.
      if (stopping_) return;
    }
    // With sendPauseEvery at 100 the thread sleeps after the 100th, 200th and so on; 0 or less
    // turns the pauses off.
    if (settings.sendPauseEvery > 0 && ++written % settings.sendPauseEvery == 0)
      std::this_thread::sleep_for(settings.sendPause);
  }
}

// A failed write leaves the request in the pending table, so it ends later by time-out. `done` is
// set on both paths, or send_loop would not go on.
void client_impl::on_write(int32_t id, const std::shared_ptr<std::promise<void>>& done, const error_code& ec,
                           std::size_t written) {
  if (ec) {
    const std::string text = "send request failed,reqid:" + std::to_string(id) +
                             " errorcode:" + std::to_string(ec.value()) + ", msg:" + ec.message();
    event(-1, text);
    QUORIN_INFO("client_impl::on_write", "err {} socket:{}", text, socket_handle());
  } else {
    QUORIN_INFO("client_impl::on_write", "send data success! reqid={} size={},socket:{}", id, written,
                socket_handle());
  }
  if (done) done->set_value();
}

void client_impl::start_read() {
  // The session number is captured by value, so a completion that arrives after a reconnect can be
  // told from one of the current session.
  ws_->async_read(read_buffer_, [self = shared_from_this(), session = session_](const error_code& ec, std::size_t n) {
    self->on_read(ec, n, session);
  });
}

void client_impl::on_read(const error_code& ec, std::size_t transferred, uint64_t session) {
  if (session != session_) return;  // a read of an ended session
  if (ec) {
    if (!stopping_) on_read_failure(ec, transferred);
    return;
  }
  // The text is copied out before the buffer is emptied; without the consume the next message
  // would be appended to this one. The next read starts only after the message is handled, which
  // keeps messages in order and makes a slow callback delay reading.
  const std::string message = boost::beast::buffers_to_string(read_buffer_.data());
  read_buffer_.consume(read_buffer_.size());
  QUORIN_INFO("client_impl::on_read", "mid2 size={} ans={} trans={} cap={} socket:{}", read_buffer_.size(),
              message.size(), transferred, read_buffer_.capacity(), socket_handle());
  handle_message(message);
  start_read();
}

void client_impl::handle_message(const std::string& message) {
  station::message::ResponseData envelope;
  if (!envelope.ParseFromString(message)) {
    event(-1, "convert to pb failed:");
    QUORIN_INFO("client_impl::on_read", "{}", "convert to pb failed:");
    return;
  }
  try {
    const std::string& data = envelope.data();
    const int64_t id = reqidValue(envelope.reqid());
    // No usable id means a push: it is handed on with request id 0 and does not touch the pending
    // table.
    if (id < 1) {
      std::lock_guard<std::mutex> lock(callback_mutex_);
      if (message_cb_) message_cb_(0, envelope.funcid(), envelope.errorcode(), data.data(), unsigned(data.size()));
      return;
    }
    std::unique_lock<std::mutex> lock(pending_mutex_);
    // The range test comes before the narrowing, since 2147483648 does not fit the 32-bit key.
    const auto it = id <= INT32_MAX ? pending_.find(int32_t(id)) : pending_.end();
    if (it == pending_.end()) {
      lock.unlock();
      event(-1, "server return, but client not found req_id:" + envelope.reqid() + ",throw msg:" + message);
      return;
    }
    if (it->second.waiter) {
      // The waiter gets the whole raw message, as sync_request parses it itself. The value is set
      // while the lock is held, so a sync_request that finds its entry gone finds the answer
      // ready.
      it->second.waiter->set_value(message);
      pending_.erase(it);
      return;
    }
    // Removed and unlocked before the callback runs, because message_cb_ may send a new request
    // and that takes pending_mutex_. A second answer with the same id is then reported as not
    // found.
    pending_.erase(it);
    lock.unlock();
    std::lock_guard<std::mutex> callbackLock(callback_mutex_);
    if (message_cb_) message_cb_(int(id), envelope.funcid(), envelope.errorcode(), data.data(), unsigned(data.size()));
  } catch (const std::exception& e) {
    event(-1, e.what());
    QUORIN_INFO("client_impl::on_read", "catch exception {}", e.what());
  }
}

void client_impl::request_timeout_check(const error_code& ec, uint64_t session) {
  if (ec == net::error::operation_aborted) {
    QUORIN_INFO("client_impl::request_timeout_check", "req_timeout_timer has been canceled.");
    return;
  }
  if (session != session_ || stopping_) return;
  // Returning here ends the chain of passes; on_handshake starts a new one for the next session.
  if (!connected_) {
    QUORIN_INFO("client_impl::request_timeout_check", "current status is disconnected.");
    return;
  }
  const int64_t now = marketDataSettings().nowSeconds();
  int64_t next = 0;
  // The queue's size is only an estimate while other threads add to it, so the vector is cut to
  // the count really taken. Ids missed now are seen by the next pass.
  std::vector<int32_t> ids(timeout_queue_.size_approx());
  ids.resize(timeout_queue_.try_dequeue_bulk(ids.begin(), ids.size()));
  std::vector<int32_t> waiting;
  for (int32_t id : ids) {
    std::unique_lock<std::mutex> lock(pending_mutex_);
    const auto it = pending_.find(id);
    if (it == pending_.end()) continue;  // answered
    // Strictly greater: with a time-out of 10 and a request queued at 100, it still waits at 110
    // and is given up at 111.
    if (now - it->second.sent_at > request_timeout_) {
      // Taking the entry out under the lock makes this pass the only one to settle the request;
      // the delivery itself happens after the unlock.
      const response given = std::move(it->second);
      pending_.erase(it);
      lock.unlock();
      if (given.waiter) {
        given.waiter->set_value(timeout_envelope());
      } else {
        std::lock_guard<std::mutex> callbackLock(callback_mutex_);
        if (message_cb_) message_cb_(id, -1, -1, "timeout", 7);
      }
    } else {
      // Sent at 100 with a time-out of 10, a request seen at 104 gives 6 seconds. The minimum caps
      // the result at one whole time-out should `sent_at` lie after `now`.
      next = std::min<int64_t>(request_timeout_, it->second.sent_at + request_timeout_ - now);
      waiting.push_back(id);
    }
  }
  timeout_queue_.enqueue_bulk(waiting.begin(), waiting.size());
  const int64_t delay = next >= 1 ? next : request_timeout_;
  // Counted from the timer's last expiry rather than from now, so the time a pass takes does not
  // add up from pass to pass.
  schedule_timeout_pass(req_timeout_timer_.expiry() + delay * marketDataSettings().requestSecond);
}

void client_impl::schedule_timeout_pass(std::chrono::steady_clock::time_point at) {
  req_timeout_timer_.expires_at(at);
  req_timeout_timer_.async_wait([self = shared_from_this(), session = session_](const error_code& e) {
    self->request_timeout_check(e, session);
  });
}

}  // namespace fmdc
