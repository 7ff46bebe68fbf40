/*
 * Keeps secrets under a pair of kind and account behind one interface with three backends: process
 * memory, the session's Secret Service, and one that refuses. createSystemCredentialStore probes
 * the service once and so fixes the backend of the object it returns. The service backend keeps no
 * state of its own: each operation turns the pair into schema attributes, runs a blocking
 * libsecret call and passes its error through consume, which logs and frees it.
 */
#include "common/platform/credential_store.h"

#include <QHash>
#include <QPair>

#include <mutex>

// libsecret's headers declare a member named "signals", which Qt defines
// away; keep Qt's keywords out of this file's view of them.
#undef signals
#include <libsecret/secret.h>

namespace orvex::platform {
namespace {

// One mutex guards the table, so calls may come from different threads. A second store under the
// same pair replaces the first secret.
class MemoryCredentialStore final : public CredentialStore {
 public:
  bool available() override { return true; }
  bool store(const QString& kind, const QString& account, const QByteArray& secret) override {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.insert({kind, account}, secret);
    return true;
  }
  std::optional<QByteArray> lookup(const QString& kind, const QString& account) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.constFind({kind, account});
    if (it == entries_.constEnd())
      return std::nullopt;
    return *it;
  }
  bool remove(const QString& kind, const QString& account) override {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.remove({kind, account});
    return true;
  }

 private:
  std::mutex mutex_;
  QHash<QPair<QString, QString>, QByteArray> entries_;
};

// Every operation refuses: the state when no Secret Service answers.
class ClosedCredentialStore final : public CredentialStore {
 public:
  bool available() override { return false; }
  bool store(const QString&, const QString&, const QByteArray&) override { return false; }
  std::optional<QByteArray> lookup(const QString&, const QString&) override {
    return std::nullopt;
  }
  bool remove(const QString&, const QString&) override { return false; }
};

// Store, lookup and remove must pass this same schema, since its name and the two attributes are
// what an entry is matched by. The static keeps the pointer valid for every call.
const SecretSchema* schema() {
  static const SecretSchema s = {
      ORVEX_BUNDLE_ID ".Credential",
      SECRET_SCHEMA_NONE,
      {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Logs nothing of the secret: libsecret's messages name the bus, not values.
bool consume(GError* error) {
  if (!error)
    return true;
  qWarning("credential store: %s", error->message);
  g_error_free(error);
  return false;
}

class SecretServiceStore final : public CredentialStore {
 public:
  bool available() override { return true; }

  bool store(const QString& kind, const QString& account, const QByteArray& secret) override {
    const QByteArray k = kind.toUtf8(), a = account.toUtf8();
    // The label is for people looking through their keyring; entries are found by the attributes
    // alone. Kind "proxy" and account "desk" give the bundle id followed by "proxy desk".
    const QByteArray label = QByteArray(ORVEX_BUNDLE_ID " ") + k + ' ' + a;
    SecretValue* value = secret_value_new(secret.constData(), secret.size(), "text/plain");
    GError* error = nullptr;
    const gboolean ok = secret_password_store_binary_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), value, nullptr, &error,
        "kind", k.constData(), "account", a.constData(), nullptr);
    secret_value_unref(value);
    // consume comes first so that an error is freed even when ok is false.
    return consume(error) && ok;
  }

  std::optional<QByteArray> lookup(const QString& kind, const QString& account) override {
    const QByteArray k = kind.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(
        schema(), nullptr, &error, "kind", k.constData(), "account", a.constData(), nullptr);
    // Null without an error means there is no such entry; it gives nullopt as a failure does, but
    // logs nothing.
    if (!consume(error) || !value)
      return std::nullopt;
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    // Copied by length, so zero bytes survive, and before the unref that may free the data.
    QByteArray result(data, int(length));
    secret_value_unref(value);
    return result;
  }

  bool remove(const QString& kind, const QString& account) override {
    const QByteArray k = kind.toUtf8(), a = account.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "kind", k.constData(), "account",
                               a.constData(), nullptr);
    // The call's own result is false when nothing matched, so only the error decides: removing an
    // absent entry succeeds.
    return consume(error);
  }
};

// A Secret Service answers when a session with it can be opened.
bool secretServiceAnswers() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    if (error) {
      qInfo("credential store: no Secret Service (%s)", error->message);
      g_error_free(error);
    }
    return false;
  }
  g_object_unref(service);
  return true;
}

}  // namespace

std::unique_ptr<CredentialStore> createSystemCredentialStore() {
  if (secretServiceAnswers())
    return std::make_unique<SecretServiceStore>();
  return std::make_unique<ClosedCredentialStore>();
}

std::unique_ptr<CredentialStore> createMemoryCredentialStore() {
  return std::make_unique<MemoryCredentialStore>();
}

}  // namespace orvex::platform
