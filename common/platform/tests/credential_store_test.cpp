// The credential store: the in-memory backend, the closed store when no
// Secret Service answers, and (under testing/with_keyring.sh) the libsecret
// backend against a real keyring daemon on a private session bus.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "common/platform/credential_store.h"

using orvex::platform::CredentialStore;

namespace {

// Exercises the contract every backend that answers must keep.
void checkWorkingStore(CredentialStore& store) {
  ASSERT_TRUE(store.available());
  EXPECT_FALSE(store.lookup("quote-user", "13800000000").has_value());

  const QByteArray secret("pa\0ss \xE5\xAF\x86\xE7\xA0\x81", 13);  // NUL and UTF-8 kept
  ASSERT_TRUE(store.store("quote-user", "13800000000", secret));
  ASSERT_TRUE(store.store("quote-user", "13900000000", "other"));
  ASSERT_TRUE(store.store("proxy", "13800000000", "proxy-secret"));
  EXPECT_EQ(store.lookup("quote-user", "13800000000"), std::optional<QByteArray>(secret));
  EXPECT_EQ(store.lookup("quote-user", "13900000000"), std::optional<QByteArray>("other"));
  EXPECT_EQ(store.lookup("proxy", "13800000000"), std::optional<QByteArray>("proxy-secret"));

  ASSERT_TRUE(store.store("quote-user", "13800000000", "replaced"));
  EXPECT_EQ(store.lookup("quote-user", "13800000000"), std::optional<QByteArray>("replaced"));

  EXPECT_TRUE(store.remove("quote-user", "13800000000"));
  EXPECT_FALSE(store.lookup("quote-user", "13800000000").has_value());
  EXPECT_TRUE(store.remove("quote-user", "13800000000"));  // nothing left: still true
  EXPECT_EQ(store.lookup("quote-user", "13900000000"), std::optional<QByteArray>("other"));
  EXPECT_TRUE(store.remove("quote-user", "13900000000"));
  EXPECT_TRUE(store.remove("proxy", "13800000000"));
}

// True when some file below `root` holds `needle` in plain.
bool anyFileHolds(const QString& root, const QByteArray& needle) {
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
      return true;
  }
  return false;
}

}  // namespace

TEST(MemoryCredentialStore, StoresReplacesAndRemovesPerKindAndAccount) {
  auto store = orvex::platform::createMemoryCredentialStore();
  checkWorkingStore(*store);
}

TEST(SystemCredentialStore, FailsClosedWithoutSecretServiceAndWritesNoFile) {
  QTemporaryDir home;
  const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home.filePath("nobus")));
  qputenv("HOME", QFile::encodeName(home.path()));

  auto store = orvex::platform::createSystemCredentialStore();
  EXPECT_FALSE(store->available());
  EXPECT_FALSE(store->store("quote-user", "u", "plain-secret-value"));
  EXPECT_FALSE(store->lookup("quote-user", "u").has_value());
  EXPECT_FALSE(store->remove("quote-user", "u"));
  EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .isEmpty());

  qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
  qputenv("HOME", oldHome);
}

// Runs only under testing/with_keyring.sh, which gives a private bus and
// keyring: never the keyring of the person running the tests.
TEST(KeyringCredentialStore, KeepsSecretsInTheSecretService) {
  if (qEnvironmentVariableIsEmpty("ORVEX_TEST_KEYRING"))
    GTEST_SKIP() << "needs testing/with_keyring.sh";
  auto store = orvex::platform::createSystemCredentialStore();
  checkWorkingStore(*store);

  const QByteArray marker("keyring-marker-4711");
  ASSERT_TRUE(store->store("quote-user", "marker", marker));
  // A second store object (another run of the program) finds it.
  auto again = orvex::platform::createSystemCredentialStore();
  EXPECT_EQ(again->lookup("quote-user", "marker"), std::optional<QByteArray>(marker));
  // The keyring keeps it encrypted: no file of the home holds it in plain.
  EXPECT_FALSE(anyFileHolds(qEnvironmentVariable("HOME"), marker));
  EXPECT_TRUE(again->remove("quote-user", "marker"));
}
