// The stand-in push library: handles with a delivery thread each, packets
// queued by the test entries, every call recorded.
#include "quote/comm/cloud_message/cloud_message.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define CLOUD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Starting state of a new handle and the value CloudMessageTestReset puts back as the default;
// ConnectionState reports it as not connected yet.
constexpr int kNotConnectedYet = 1;

struct Packet {
  unsigned char kind;
  std::string bytes;
};

// One live connection. `mutex` guards the fields from `queue` to `state`. Where both locks are
// needed the library's is taken first and this one second, so code holding this lock must not
// reach for the library's.
struct Handle {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Packet> queue;
  bool delivering = false;
  bool stopping = false;
  bool detached = false;  // closed from its own callback: the thread frees it
  CloudMessageFunc callback = nullptr;
  void* user = nullptr;
  int state = kNotConnectedYet;
  std::thread thread;

  void run();
};

struct Library {
  std::mutex mutex;  // the handle list, the record and the defaults
  std::condition_variable idle;
  std::vector<Handle*> handles;
  std::string calls;
  int defaultState = kNotConnectedYet;
  int subscribeResult = 1;
};

// Allocated once and never deleted: a delivery thread may still use the mutex and `idle` while
// static objects are being destroyed at exit.
Library& library() {
  static Library* lib = new Library;  // outlives every handle's thread
  return *lib;
}

// Takes the library lock itself, so it must not be called with that lock held. Entries that
// already hold it append to `calls` directly.
void record(const std::string& line) {
  Library& lib = library();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.calls += line;
  lib.calls += '\n';
}

// The handle if it is live; the caller holds the library lock.
Handle* find(void* handle) {
  Library& lib = library();
  // Compares addresses only and does not dereference `handle`, so a pointer that was already
  // closed is simply not found.
  auto it = std::find(lib.handles.begin(), lib.handles.end(), static_cast<Handle*>(handle));
  return it == lib.handles.end() ? nullptr : *it;
}

void Handle::run() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    // Stopping is tested before the queue, so packets still waiting when the handle is closed are
    // dropped, not delivered.
    if (stopping) return;
    Packet packet = std::move(queue.front());
    queue.pop_front();
    // Set under the same lock as the pop. Otherwise `busy` could see an empty queue and no
    // delivery in the moment before the callback starts.
    delivering = true;
    CloudMessageFunc fn = callback;
    void* u = user;
    // The callback runs with no lock held, so it may itself register, query or close this handle.
    // The copied `fn` and `u` keep the pair consistent if another thread registers a new one
    // meanwhile; that one applies from the next packet.
    lock.unlock();
    if (fn) fn(this, packet.kind, packet.bytes.data(), int(packet.bytes.size()), u);
    lock.lock();
    delivering = false;
    lock.unlock();
    // Through the library lock, so a waiter that saw the packet busy is
    // already waiting when told.
    { std::lock_guard<std::mutex> libLock(library().mutex); }
    library().idle.notify_all();
    lock.lock();
  }
}

bool busy(Handle* h) {
  std::lock_guard<std::mutex> lock(h->mutex);
  return h->delivering || !h->queue.empty();
}

}  // namespace

CLOUD_EXPORT void* CreateCloudMessage(const char* address, int port, int, int) {
  auto* h = new Handle;
  Library& lib = library();
  {
    std::lock_guard<std::mutex> lock(lib.mutex);
    h->state = lib.defaultState;
    lib.handles.push_back(h);
  }
  // Who frees the handle depends on how it was closed. After a close from its own callback nobody
  // can join this thread, so it deletes the handle itself; otherwise CloseCloudMessage joins and
  // deletes. The inner block releases the mutex before the object holding it is destroyed.
  h->thread = std::thread([h] {
    h->run();
    bool last;
    {
      std::lock_guard<std::mutex> lock(h->mutex);
      last = h->detached;
    }
    if (last) delete h;
  });
  record("create " + std::string(address ? address : "") + " " + std::to_string(port));
  return h;
}

CLOUD_EXPORT int RegisterMessageFunc(void* handle, CloudMessageFunc callback, void* user) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  Handle* h = find(handle);
  if (!h) return 0;
  {
    std::lock_guard<std::mutex> lock(h->mutex);
    h->callback = callback;
    h->user = user;
  }
  lib.calls += "register\n";
  return 1;
}

CLOUD_EXPORT int ConnectionState(void* handle) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  Handle* h = find(handle);
  if (!h) return 0;
  std::lock_guard<std::mutex> lock(h->mutex);
  return h->state;
}

CLOUD_EXPORT int SubscribeCloudMessage(void* handle, int kind, const long long* keys, int bytes) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  if (!find(handle)) return 0;
  std::string line = "subscribe " + std::to_string(kind) + " ";
  // A trailing partial key is ignored: 20 bytes give 2 keys. A null pointer or a count of zero or
  // less gives none, and the call is still recorded.
  const int n = keys && bytes > 0 ? bytes / 8 : 0;
  for (int i = 0; i < n; ++i) {
    long long key;
    // Copied bytewise, so `keys` need not be aligned for a long long.
    std::memcpy(&key, reinterpret_cast<const char*>(keys) + 8 * i, sizeof key);
    line += (i ? "," : "") + std::to_string(key);
  }
  lib.calls += line + "\n";
  return lib.subscribeResult;
}

CLOUD_EXPORT int CloseCloudMessage(void* handle) {
  Library& lib = library();
  Handle* h = nullptr;
  {
    std::lock_guard<std::mutex> libLock(lib.mutex);
    h = find(handle);
    if (!h) return 0;
    // Leaving the list comes first, under the library lock, so a second close of the same handle
    // finds nothing and returns 0, and no other entry can pick the handle up while it is being
    // torn down.
    lib.handles.erase(std::find(lib.handles.begin(), lib.handles.end(), h));
    lib.calls += "close\n";
  }
  const bool own = h->thread.get_id() == std::this_thread::get_id();
  if (own) h->thread.detach();  // closed from its own callback: it ends once the call returns
  {
    // `stopping` and `detached` change together under the lock, so the thread cannot leave `run`
    // on the first and still read the old value of the second.
    std::lock_guard<std::mutex> lock(h->mutex);
    h->stopping = true;
    h->detached = own;
  }
  h->wake.notify_all();
  if (own) return 1;
  h->thread.join();
  delete h;
  // Waiters look only at listed handles. Removing a busy one can make the rest idle, so they are
  // told to check again.
  lib.idle.notify_all();
  return 1;
}

CLOUD_EXPORT void CloudMessageTestSetState(void* handle, int state) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  if (!handle) lib.defaultState = state;
  for (Handle* h : lib.handles) {
    if (handle && h != handle) continue;
    std::lock_guard<std::mutex> lock(h->mutex);
    h->state = state;
  }
}

CLOUD_EXPORT int CloudMessageTestInject(void* handle, unsigned char kind, const char* data, int length) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  int queued = 0;
  for (Handle* h : lib.handles) {
    if (handle && h != handle) continue;
    {
      std::lock_guard<std::mutex> lock(h->mutex);
      // Null data or a length of zero or less queues an empty packet, which is still delivered
      // with length 0. The length decides the copy, so NUL bytes inside the data survive.
      h->queue.push_back({kind, std::string(data ? data : "", data && length > 0 ? size_t(length) : 0)});
    }
    h->wake.notify_all();
    ++queued;
  }
  return queued;
}

CLOUD_EXPORT int CloudMessageTestWaitIdle(int ms) {
  Library& lib = library();
  std::unique_lock<std::mutex> libLock(lib.mutex);
  // With no live handles this returns 1 at once. Called from a callback it cannot succeed while
  // that handle is listed, because its own packet still counts as being delivered.
  return lib.idle.wait_for(libLock, std::chrono::milliseconds(ms), [&] {
    return std::none_of(lib.handles.begin(), lib.handles.end(), busy);
  }) ? 1 : 0;
}

CLOUD_EXPORT void CloudMessageTestSetSubscribeResult(int result) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  lib.subscribeResult = result;
}

CLOUD_EXPORT int CloudMessageTestHandles() {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  return int(lib.handles.size());
}

CLOUD_EXPORT int CloudMessageTestCalls(char* out, int size, int clear) {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  const int length = int(lib.calls.size());
  if (out && size > 0) {
    // One byte is kept for the NUL: with size 5 and the record "close\n", `out` gets "clos" and
    // the result is 6, which tells the caller that the text was cut.
    const size_t n = std::min(size_t(size - 1), lib.calls.size());
    std::memcpy(out, lib.calls.data(), n);
    out[n] = '\0';
  }
  if (clear) lib.calls.clear();
  return length;
}

CLOUD_EXPORT void CloudMessageTestReset() {
  Library& lib = library();
  std::lock_guard<std::mutex> libLock(lib.mutex);
  lib.calls.clear();
  lib.defaultState = kNotConnectedYet;
  lib.subscribeResult = 1;
}
