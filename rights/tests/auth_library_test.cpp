// libauth as its callers see it: the exported C functions, the interface's
// slot order and a whole sign-in through the shared library.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rights/auth_interface.h"
#include "testing/rights_peer.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"

namespace {

using orvex::testing::RightsServicePeer;

static_assert(std::is_same_v<decltype(&CreateAuthInterFace), IAuthInterFace* (*)(const char*)>);
static_assert(std::is_same_v<decltype(&DestroyAuthInterFace), void (*)(IAuthInterFace*)>);
static_assert(std::is_same_v<decltype(&IAuthInterFace::login),
                             bool (IAuthInterFace::*)(const char*, const char*, const char*, const char*, const char**)>);
static_assert(std::is_same_v<decltype(&IAuthInterFace::level), int32_t (IAuthInterFace::*)()>);
static_assert(std::is_same_v<decltype(&IAuthInterFace::registerDate), int64_t (IAuthInterFace::*)()>);
static_assert(std::is_polymorphic_v<IAuthInterFace> && std::is_abstract_v<IAuthInterFace>);

// Vtable index of a virtual function (Itanium C++ ABI: the pointer holds
// one plus the byte offset into the vtable).
template <typename F>
std::ptrdiff_t slotOf(F f) {
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } raw;
  static_assert(sizeof f == sizeof raw);
  std::memcpy(&raw, &f, sizeof raw);
  return std::ptrdiff_t(raw.ptr - 1) / std::ptrdiff_t(sizeof(void*));
}

TEST(AuthLibrary, VirtualSlotsAreInTheDesignedOrder) {
  // The virtual destructor takes the first two entries.
  EXPECT_EQ(slotOf(&IAuthInterFace::login), 2);
  EXPECT_EQ(slotOf(&IAuthInterFace::logout), 3);
  EXPECT_EQ(slotOf(&IAuthInterFace::unique), 4);
  EXPECT_EQ(slotOf(&IAuthInterFace::error), 5);
  EXPECT_EQ(slotOf(&IAuthInterFace::nickname), 6);
  EXPECT_EQ(slotOf(&IAuthInterFace::token), 7);
  EXPECT_EQ(slotOf(&IAuthInterFace::level), 8);
  EXPECT_EQ(slotOf(&IAuthInterFace::rightInfo), 9);
  EXPECT_EQ(slotOf(&IAuthInterFace::registerDate), 10);
  EXPECT_EQ(slotOf(&IAuthInterFace::expiredDate), 11);
}

QString libraryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CreateAuthInterFace), &info) || !info.dli_fname)
    return {};
  return QString::fromLocal8Bit(info.dli_fname);
}

TEST(AuthLibrary, ExportsOnlyTheTwoCFunctions) {
  const QString lib = libraryPath();
  ASSERT_TRUE(lib.endsWith("libauth.so")) << qPrintable(lib);
  QProcess nm;
  nm.start("nm", {"-D", "--defined-only", lib});
  ASSERT_TRUE(nm.waitForFinished(10000));
  QStringList functions;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    // Weak symbols are the standard library's template instances, which keep
    // their default visibility; the library's own functions are strong.
    if (f.size() == 3 && f[1] == "T" && f[2] != "_init" && f[2] != "_fini")
      functions << QString::fromLatin1(f[2]);
  }
  functions.sort();
  EXPECT_EQ(functions, QStringList({"CreateAuthInterFace", "DestroyAuthInterFace"}));
}

TEST(AuthLibrary, SignsInAndOutThroughTheLibrary) {
  // The library's own switch for plain test servers, read at first use.
  qputenv("ORVEX_AUTH_PLAIN_WS", "1");
  orvex::testing::TempFolders folders;
  RightsServicePeer peer;
  QDir().mkpath(folders.app());
  QFile ini(folders.appFile("auth.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QStringLiteral("[Auth]\nTotal=1\nServer1=%1\n").arg(peer.url()).toUtf8());
  ini.close();

  EXPECT_EQ(CreateAuthInterFace(folders.appFile("nothing.ini").toUtf8().constData()), nullptr);
  IAuthInterFace* client = CreateAuthInterFace(nullptr);
  ASSERT_NE(client, nullptr);
  const char* error = nullptr;
  EXPECT_TRUE(client->login("u", "p", "", "", &error));
  EXPECT_TRUE(client->unique());
  EXPECT_EQ(client->level(), 2);
  EXPECT_STREQ(client->token(), "tok-1");
  DestroyAuthInterFace(client);
  EXPECT_TRUE(peer.waitForCommands("logout", 1));
  DestroyAuthInterFace(nullptr);
  qunsetenv("ORVEX_AUTH_PLAIN_WS");
}

}  // namespace
