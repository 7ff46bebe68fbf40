#include "marketdata/client/client.h"

#include "marketdata/client/client_impl.h"
#include "marketdata/client/client_log.h"

namespace fmdc {

client::client() : impl_(std::make_shared<client_impl>()) {}

client::~client() {
  impl_->stop();
  impl_->join();
}

bool client::init(const char* servers, int32_t request_timeout, uint32_t second_time, event_callback on_event,
                  message_callback on_message) {
  Logger::GetInstance()->GetLogger()->info("[=>client::init] begin...");
  if (impl_->init(servers ? servers : "", request_timeout, second_time, std::move(on_event),
                  std::move(on_message))) {
    impl_->start();
    Logger::GetInstance()->GetLogger()->info("[=>client::init] end...OK!");
    return true;
  }
  Logger::GetInstance()->GetLogger()->info("[=>client::init] error!");
  return false;
}

int32_t client::async_request(int32_t funcid, const char* data, int16_t len) {
  return impl_->async_request(funcid, data, len);
}

int32_t client::sync_request(int32_t funcid, const char* data, int16_t len, int32_t& errorcode, char* out,
                             int16_t& outlen) {
  return impl_->sync_request(funcid, data, len, errorcode, out, outlen);
}

void client::set_proxy(int64_t kind, const char* addr, uint32_t port, const char* user, const char* password) {
  impl_->set_proxy(uint16_t(kind & 0xffff), addr ? addr : "", port, user ? user : "", password ? password : "");
  // The password is never logged.
  Logger::GetInstance()->GetLogger()->info("[=>client::proxy] type={} ip={} port={},username={}", kind,
                                           addr ? addr : "", port, user ? user : "");
}

void client::stop() {
  impl_->stop();
  Logger::GetInstance()->GetLogger()->info("[=>client::stop] stopping...");
}

}  // namespace fmdc
