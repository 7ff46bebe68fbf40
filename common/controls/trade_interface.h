#pragma once
// What trade pages use of the trading interface: looking up the login
// session of a customer. The trader owns its sessions; pages keep plain
// pointers and look them up again when the customer changes.

namespace QelmTrade {

class ILoginSession {
 public:
  virtual ~ILoginSession() = default;
};

class ITrade {
 public:
  virtual ~ITrade() = default;
  // With an id (UTF-8): the session registered by that customer's login,
  // or null. With null: a new unregistered session the caller owns.
  virtual ILoginSession* GetSession(const char* custId) = 0;
};

}  // namespace QelmTrade
