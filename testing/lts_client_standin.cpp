// A stand-in of the outside LTS client "api_c" for tests of its binding:
// create gives a handle (null while LTS_STANDIN_FAIL_CREATE=1 is set);
// async_request hands out increasing ids and answers each from a thread of
// its own through the message callback with status 0 and a JSON body
// {"key_error_code":"0","key_error_msg":"ok","id":"<id>","rows":[{"length":<n>}]};
// sync_request writes the same body for id 0 into the answer buffer; stop
// joins the answer threads. The handle remembers the server address and
// the certificate name so that tests can read them back (standin_last_address).
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using EventCallback = void (*)(int, char*);
using MessageCallback = void (*)(long long, unsigned, int, char*, unsigned);

struct Client {
  std::string address;
  MessageCallback messages = nullptr;
  std::atomic<int> nextId{1};
  std::mutex mutex;
  std::vector<std::thread> threads;
};

std::mutex g_mutex;
std::string g_lastAddress;
std::string g_lastCertificate;

std::string body(long long id, unsigned length) {
  return "{\"key_error_code\":\"0\",\"key_error_msg\":\"ok\",\"id\":\"" + std::to_string(id) +
         "\",\"rows\":[{\"length\":" + std::to_string(length) + "}]}";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* create(const char* address, int, int, int,
                                                    const char* certificate, EventCallback,
                                                    MessageCallback messages) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lastAddress = address ? address : "";
    g_lastCertificate = certificate ? certificate : "";
  }
  const char* fail = std::getenv("LTS_STANDIN_FAIL_CREATE");
  if (fail && std::strcmp(fail, "1") == 0)
    return nullptr;
  auto* client = new Client;
  client->address = address ? address : "";
  client->messages = messages;
  return client;
}

__attribute__((visibility("default"))) int async_request(void* handle, int, const char* text,
                                                         unsigned length) {
  auto* client = static_cast<Client*>(handle);
  if (!client || !text)
    return -1;
  const int id = client->nextId++;
  std::lock_guard<std::mutex> lock(client->mutex);
  client->threads.emplace_back([client, id, length] {
    std::string answer = body(id, length);
    if (client->messages)
      client->messages(id, 0, 0, answer.data(), static_cast<unsigned>(answer.size()));
  });
  return id;
}

__attribute__((visibility("default"))) int sync_request(void* handle, int, const char* text,
                                                        unsigned length, char* answer,
                                                        int* answerLength) {
  if (!handle || !text || !answer)
    return -1;
  const std::string reply = body(0, length);
  std::memcpy(answer, reply.c_str(), reply.size() + 1);
  if (answerLength)
    *answerLength = static_cast<int>(reply.size());
  return 0;
}

__attribute__((visibility("default"))) void stop(void* handle) {
  auto* client = static_cast<Client*>(handle);
  if (!client)
    return;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(client->mutex);
    threads.swap(client->threads);
  }
  for (std::thread& t : threads)
    t.join();
  delete client;
}

// For tests: what the last create was given.
__attribute__((visibility("default"))) const char* standin_last_address() {
  std::lock_guard<std::mutex> lock(g_mutex);
  static std::string copy;
  copy = g_lastAddress + "|" + g_lastCertificate;
  return copy.c_str();
}

}  // extern "C"
