// NNG's hand-overs between threads, made visible to ThreadSanitizer (make
// tsan), as testing/tsan_qt.cpp does for Qt. Debian's NNG is not built with
// it and orders its threads partly with atomics of its own, so its internal
// accesses are left unchecked (testing/tsan.supp) and its order is told to
// TSan here instead, at the entry points our code calls: each one releases
// one address before it runs and acquires it after, and every completion
// callback acquires it before our code runs and releases it after.
#include <nng/nng.h>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

char nngOrder;  // the one address of every hand-over through NNG

template <typename Fn>
Fn real(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    std::fprintf(stderr, "tsan_nng: %s not found in NNG\n", name);
    std::abort();
  }
  return reinterpret_cast<Fn>(symbol);
}

// Runs one call of NNG between a release and an acquire.
template <typename Fn, typename... Args>
auto ordered(Fn fn, Args... args) {
  struct Acquire {
    ~Acquire() { __tsan_acquire(&nngOrder); }
  } after;
  __tsan_release(&nngOrder);
  return fn(args...);
}

// Seen by the libraries: this program's definition comes first.
#define INTERPOSE extern "C" __attribute__((visibility("default")))

#define FORWARD(ret, name, params, ...)                   \
  INTERPOSE ret name params {                             \
    static const auto next = real<ret(*) params>(#name); \
    return ordered(next, __VA_ARGS__);                    \
  }

struct Callback {
  void (*fn)(void*);
  void* arg;
};

std::mutex callbacksLock;
std::unordered_map<nng_aio*, Callback*>& callbacks() {
  static std::unordered_map<nng_aio*, Callback*> map;
  return map;
}

void completion(void* arg) {
  auto* callback = static_cast<Callback*>(arg);
  __tsan_acquire(&nngOrder);
  callback->fn(callback->arg);
  __tsan_release(&nngOrder);
}

}  // namespace

INTERPOSE int nng_aio_alloc(nng_aio** aio, void (*fn)(void*), void* arg) {
  static const auto next = real<int (*)(nng_aio**, void (*)(void*), void*)>("nng_aio_alloc");
  if (!fn) return next(aio, fn, arg);
  auto* callback = new Callback{fn, arg};
  const int rv = next(aio, &completion, callback);
  if (rv != 0) {
    delete callback;
    return rv;
  }
  std::lock_guard<std::mutex> hold(callbacksLock);
  callbacks()[*aio] = callback;
  return rv;
}

INTERPOSE void nng_aio_free(nng_aio* aio) {
  static const auto next = real<void (*)(nng_aio*)>("nng_aio_free");
  ordered(next, aio);  // waits for a callback still running
  std::lock_guard<std::mutex> hold(callbacksLock);
  auto it = callbacks().find(aio);
  if (it == callbacks().end()) return;
  delete it->second;
  callbacks().erase(it);
}

FORWARD(void, nng_aio_stop, (nng_aio * aio), aio)
FORWARD(int, nng_aio_result, (nng_aio * aio), aio)
FORWARD(nng_msg*, nng_aio_get_msg, (nng_aio * aio), aio)
FORWARD(void, nng_aio_set_msg, (nng_aio * aio, nng_msg* msg), aio, msg)
FORWARD(void, nng_recv_aio, (nng_socket s, nng_aio* aio), s, aio)
FORWARD(void, nng_sleep_aio, (nng_duration ms, nng_aio* aio), ms, aio)
FORWARD(int, nng_sendmsg, (nng_socket s, nng_msg* msg, int flags), s, msg, flags)
FORWARD(int, nng_send, (nng_socket s, void* data, size_t size, int flags), s, data, size, flags)
FORWARD(int, nng_recvmsg, (nng_socket s, nng_msg** msg, int flags), s, msg, flags)
FORWARD(int, nng_close, (nng_socket s), s)
FORWARD(int, nng_dial, (nng_socket s, const char* url, nng_dialer* dialer, int flags), s, url, dialer,
        flags)
FORWARD(int, nng_listen, (nng_socket s, const char* url, nng_listener* listener, int flags), s, url,
        listener, flags)
FORWARD(void, nng_msg_free, (nng_msg * msg), msg)
