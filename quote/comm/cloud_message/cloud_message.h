#pragma once
// The push library's C interface, as the built-in quote connections bind
// it by name ("SubCloudMessage", loaded by absolute path from the
// application folder). This folder builds a stand-in of our own: it keeps
// no link to any server and opens no socket; each handle has a delivery
// thread that hands queued packets to the registered callback. Tests set a
// handle's state and queue packets through the test entries below.

#ifdef __cplusplus
extern "C" {
#endif

// The callback: handle, packet kind, data (valid during the call), length,
// the user pointer given at registration. Called on the handle's thread.
typedef void (*CloudMessageFunc)(void* handle, unsigned char kind, const char* data, int length, void* user);

// A new handle for the push address; the two further arguments are unused.
void* CreateCloudMessage(const char* address, int port, int reserved1, int reserved2);
// Later packets of the handle go to `callback` with `user`. 1, or 0 for an
// unknown handle.
int RegisterMessageFunc(void* handle, CloudMessageFunc callback, void* user);
// 2 connected, 5 or 6 link lost, anything else not connected yet.
int ConnectionState(void* handle);
// Subscribes (134, 144) or unsubscribes (135, 145) the keys; `bytes` is 8
// per key. The low byte of the result is 1 on success.
int SubscribeCloudMessage(void* handle, int kind, const long long* keys, int bytes);
// Stops the handle's thread (a packet being delivered is finished first)
// and releases the handle. 1, or 0 for an unknown handle.
int CloseCloudMessage(void* handle);

// Test entries. A null handle means every live handle; SetState with a
// null handle also sets the state of handles created later.
void CloudMessageTestSetState(void* handle, int state);
// Queues a packet (copied) for delivery on the handle's thread; the number
// of handles it was queued for.
int CloudMessageTestInject(void* handle, unsigned char kind, const char* data, int length);
// Waits up to `ms` until every queued packet was delivered; 1 when so.
int CloudMessageTestWaitIdle(int ms);
// The result the next SubscribeCloudMessage calls give (1 by default).
void CloudMessageTestSetSubscribeResult(int result);
// Live handles.
int CloudMessageTestHandles(void);
// The calls so far, one line each ("create <address> <port>", "register",
// "subscribe <kind> <key>,<key>...", "close"), into `out` (NUL-ended,
// truncated to `size`); the full length. `clear` empties the record.
int CloudMessageTestCalls(char* out, int size, int clear);
// Forgets the calls and the default state and result; closes nothing.
void CloudMessageTestReset(void);

#ifdef __cplusplus
}
#endif
