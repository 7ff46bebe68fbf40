#pragma once
// The trader's two clients. RtsDo wraps the gateway client's MV_ functions
// with the trader's handle, fixed arguments and debug lines; LtsDo binds the
// outside LTS client "api_c" (loaded by absolute path from the application
// folder only). Both have only static members. The statics are written at
// start-up (initMorvane, initLts) on the thread that builds the trader and
// read afterwards; request blocks its caller up to the gateway's answer wait.

#include <QLibrary>

#include <string>

// Callbacks handed to the LTS client: events, and answers (id, unused,
// status, data, length) on the client's own thread.
typedef void (*LtsEventCallback)(int code, char* text);
typedef void (*LtsMessageCallback)(long long id, unsigned reserved, int status, char* data,
                                   unsigned length);

class RtsDo {
 public:
  RtsDo() = delete;

  // The gateway user handle of synchronous requests; -1 until started.
  static int m_app_handle;

  // MV_init_run and MV_zo_login: 0, -1 for a negative handle, or the start-up code.
  static int initMorvane();
  static int cleanMorvane();
  // 1-based index of a ready link whose service occurs in `services`, or 0.
  static int checkConnection(char* services);
  // 1-based index of a ready link that carries requests for `service` (a
  // unit whose aliases name it, as sending chooses), or 0.
  static int checkServiceLink(const char* service);
  static int disconnectAllConnection(char* services);
  static int disconnectOneConnection(char* services);
  static int reconnectAllConnection(char* services);
  static int getLinkIp(char* services, char* out, int size);
  static int setAsysHandle(void* callback);
  // Sends `text` and waits for the answer on the trader's handle: 0 with the
  // answer (empty when none came in time), -1 when sending failed (the
  // answer then stays as it was).
  static int request(char* service, char* text, int length, std::string& answer);
  // Sends through the asynchronous user; the answer reaches the callback.
  // -1 without a ready DIVEZ or RUZUR link or when sending failed.
  static int requestAsyn(char* service, char* text, int length);
  static int rtsdo_mv_sm3_file(char* path, char* out, int size);
  static int rtsdo_mv_sm3_buf(char* buffer, int length, char* out, int size);
};

class LtsDo {
 public:
  LtsDo() = delete;

  using CreateFn = void* (*)(const char* address, int, int, int, const char* certificate,
                             LtsEventCallback, LtsMessageCallback);
  using SyncRequestFn = int (*)(void* handle, int, const char* text, unsigned length, char* answer,
                                int* answerLength);
  using AsyncRequestFn = int (*)(void* handle, int, const char* text, unsigned length);
  using StopFn = void (*)(void* handle);

  static QLibrary m_libLts;
  static void* m_hLtsInitHandle;
  static CreateFn lts_create;
  static SyncRequestFn lts_sync_request;
  static AsyncRequestFn lts_async_request;
  static StopFn lts_stop;

  // Loads and binds the client and creates its handle with the LTS server
  // address setting: 0 once bound (also when create gave no handle), -1 otherwise.
  static int initLts(void* eventCallback, void* messageCallback);
  // create again with the same arguments; true when a handle came back.
  static bool connectLts(void* eventCallback, void* messageCallback);
  // Stops the handle, clears the entry points and drops the client (it
  // stays mapped); 0.
  static int clearLts();
  // Synchronous request into a 10240-byte answer; 0, -1 when not bound.
  static int request(char* text, int length, std::string& answer);
  // The id the answer will come back under; -1 when the client is not bound.
  static int requestAsyn(char* service, char* text, int length);
};
