#pragma once
// Secrets the user asked the program to remember (remembered passwords),
// kept by the operating system's credential store and never in our own
// files. An entry is named by a kind ("quote-user", "proxy", ...) and an
// account within that kind.
//
// The system store is the Secret Service (libsecret) of the session; when
// none answers, the store fails closed: nothing is stored, nothing is found,
// and no other place is ever used. Calls block the calling thread on the
// session bus (bounded by the bus's own call time-out); a locked keyring may
// ask the user to unlock it. Implementations are safe to call from any
// thread.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orvex::platform {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // True when a backend answers; when false every other call fails.
  virtual bool available() = 0;
  // Stores or replaces the secret of (kind, account); false when not stored.
  virtual bool store(const QString& kind, const QString& account, const QByteArray& secret) = 0;
  // The stored secret; nullopt when there is none or the store cannot answer.
  virtual std::optional<QByteArray> lookup(const QString& kind, const QString& account) = 0;
  // Removes the entry; true when no such entry remains.
  virtual bool remove(const QString& kind, const QString& account) = 0;
};

// The Secret Service when one answers on the session bus, else a store that
// refuses everything.
std::unique_ptr<CredentialStore> createSystemCredentialStore();

// Entries held in process memory only (tests, and callers that must not
// touch the user's keyring).
std::unique_ptr<CredentialStore> createMemoryCredentialStore();

}  // namespace orvex::platform
