#pragma once
// The rights client: signs the user in to the rights service, keeps the
// sign-in alive and reports what the service granted.
//
// All calls belong to the thread that created the client (it needs that
// thread's event loop). Text results are UTF-8, owned by the client and valid
// until the value is next replaced (the next answer, or the next `login` for
// the error text), at most until the client is destroyed. The order of the
// virtual functions is part of the library's binary interface.

#include <cstdint>

#include "rights/auth_global.h"

class IAuthInterFace {
 public:
  virtual ~IAuthInterFace() {}
  // Signs in to the first configured server that answers; waits (running
  // the thread's events) until an answer came or every server stayed silent.
  // Null texts count as empty; customId is accepted and not used. Returns
  // the signed-in flag; *error (when error is not null) receives error().
  virtual bool login(const char* id, const char* password, const char* campaignId,
                     const char* customId, const char** error) = 0;
  // Sends "logout" when signed in on a connected socket; true when sent.
  virtual bool logout() = 0;
  // The signed-in flag: false before an accepted sign-in and after the
  // service ended the session.
  virtual bool unique() = 0;
  virtual const char* error() = 0;
  virtual const char* nickname() = 0;
  virtual const char* token() = 0;
  virtual int32_t level() = 0;
  // "flag,start,end" entries separated by "|", as the service sent them.
  virtual const char* rightInfo() = 0;
  // Seconds since 1970-01-01 00:00 UTC; 0 while no valid date was received.
  virtual int64_t registerDate() = 0;
  virtual int64_t expiredDate() = 0;
};

extern "C" {
// Creates a client from the INI file at iniPath (UTF-8; null means
// "auth.ini" in the application folder). Null when the file is missing or
// names no server. Return it with DestroyAuthInterFace.
AUTH_EXPORT IAuthInterFace* CreateAuthInterFace(const char* iniPath);
// Signs out when online and destroys the client; null is ignored.
AUTH_EXPORT void DestroyAuthInterFace(IAuthInterFace* client);
}
